#pragma once

class ProfileStore;

// Writes out what the store holds when the process ends through exit() with the panel still
// running, where no destructor of the panel runs: Qt ends the process that way when the X11
// display goes away. Only the thread that made it writes there; one store at a time.
class StoreAtExit {
public:
    explicit StoreAtExit(ProfileStore& store);
    ~StoreAtExit();
    StoreAtExit(const StoreAtExit&) = delete;
    StoreAtExit& operator=(const StoreAtExit&) = delete;
};
