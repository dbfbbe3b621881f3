#pragma once

class ProfileStore;
class Prompts;
class QObject;

// Tells the user when the settings file held lines that could not be read: which lines, where the
// file as found is kept, and that the panel goes on with the rest. Told once the window's loop
// runs, not in the middle of the start.
class StoreDamageNotice {
public:
    StoreDamageNotice(ProfileStore& profile, Prompts& prompts, QObject& context);
    ~StoreDamageNotice();
    StoreDamageNotice(const StoreDamageNotice&) = delete;
    StoreDamageNotice& operator=(const StoreDamageNotice&) = delete;

private:
    ProfileStore& profile_;
};
