#pragma once

#include <cstdint>
#include <string>

// The machine-wide lock of one unit as the system keeps it, with no Qt, so the Windows half can be
// compiled and checked on any build machine: an flock()ed file in a folder every user may write
// to on Linux, a mutex in the Global namespace on Windows with the holder's note in a file beside.
namespace unitlock::platform {

#if defined(_WIN32)
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// What keeps a lock while it is held.
struct Held {
#if defined(_WIN32)
    void* mutex = nullptr;
#else
    int fd = -1;
#endif
};

struct Attempt {
    enum class Result { Taken, HeldByAnother, Failed };
    Result result = Result::Failed;
    Held held;          // Taken
    std::string note;   // HeldByAnother: what the holder wrote, as it stands (may be empty)
    std::string error;  // Failed: why, in one line
};

// Where the locks are kept when no folder is given.
NativePath defaultFolder();

// Takes the lock called name in folder without waiting and, once taken, leaves note there for
// others to read.
Attempt take(const NativePath& folder, const std::string& name, const std::string& note);

void release(Held& held);

// The name of the user running this process.
std::string userName();

}  // namespace unitlock::platform
