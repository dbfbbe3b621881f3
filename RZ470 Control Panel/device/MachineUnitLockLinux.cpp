#include "MachineUnitLockPlatform.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace unitlock::platform {

namespace {

constexpr std::size_t kMaxNote = 4096;
// The holder writes its note right after it took the lock; a reader that came in between waits
// this long, a few times, for it.
constexpr long kNoteWaitNs = 20L * 1000 * 1000;
constexpr int kNoteWaits = 5;
// Attempts when the file is removed or replaced between opening and locking it.
constexpr int kOpenAttempts = 5;

Attempt Failure(const std::string& what) {
    Attempt attempt;
    attempt.error = what + ": " + std::strerror(errno);
    return attempt;
}

bool IsSharedFolder(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 01777) == 01777;
}

std::string ReadNote(int fd) {
    std::string note;
    char buffer[512];
    for (off_t offset = 0; note.size() < kMaxNote;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        note.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return note.substr(0, kMaxNote);
}

bool WriteNote(int fd, const std::string& note) {
    if (ftruncate(fd, 0) != 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < note.size()) {
        const ssize_t written = pwrite(fd, note.data() + done, note.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Opens the lock file without following a link someone placed under its name, creating it when
// missing. Every user's panel must be able to lock it and write its note into it, whoever made
// it. writable is false when it could only be opened for reading (made by someone else with
// fewer rights): it can still be locked, but the note stays the old one.
int OpenLockFile(const std::string& path, bool& writable) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        writable = true;
        // Not O_CREAT first: in a sticky folder the system refuses that on another user's file.
        int fd = open(path.c_str(), O_RDWR | kFlags);
        if (fd >= 0) {
            return fd;
        }
        if (errno == ENOENT) {
            fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0644);
            if (fd >= 0) {
                fchmod(fd, 0666);  // the umask would keep other users from writing their note
                return fd;
            }
            if (errno == EEXIST) {
                continue;
            }
            return -1;
        }
        if (errno == EACCES) {
            writable = false;
            return open(path.c_str(), O_RDONLY | kFlags);
        }
        return -1;
    }
    return -1;
}

}  // namespace

NativePath defaultFolder() {
    // /run/lock is meant for this and outlives no boot; /tmp where it is not open to all users.
    return IsSharedFolder("/run/lock") ? "/run/lock" : "/tmp";
}

Attempt take(const NativePath& folder, const std::string& name, const std::string& note) {
    const std::string path = folder + "/" + name + ".lock";
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        bool writable = true;
        const int fd = OpenLockFile(path, writable);
        if (fd < 0) {
            return Failure("cannot open " + path);
        }
        struct stat opened {};
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);
            errno = EINVAL;
            return Failure(path + " is not a plain file");
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                const Attempt failed = Failure("cannot lock " + path);
                close(fd);
                return failed;
            }
            Attempt held;
            held.result = Attempt::Result::HeldByAnother;
            held.note = ReadNote(fd);
            for (int wait = 0; wait < kNoteWaits && held.note.empty(); ++wait) {
                const timespec pause{0, kNoteWaitNs};
                nanosleep(&pause, nullptr);
                held.note = ReadNote(fd);
            }
            close(fd);
            return held;
        }
        // Removed or replaced between open and lock: a panel that opens the new file would lock
        // that one, and both would hold the unit.
        struct stat atPath {};
        if (stat(path.c_str(), &atPath) != 0 || atPath.st_ino != opened.st_ino ||
            atPath.st_dev != opened.st_dev) {
            close(fd);
            continue;
        }
        if (writable) {
            WriteNote(fd, note);
        }
        Attempt taken;
        taken.result = Attempt::Result::Taken;
        taken.held.fd = fd;
        return taken;
    }
    errno = EAGAIN;
    return Failure(path + " keeps being replaced");
}

void release(Held& held) {
    if (held.fd >= 0) {
        // The note stays: it is read only while someone holds the lock, who wrote it anew.
        close(held.fd);
        held.fd = -1;
    }
}

std::string userName() {
    const uid_t uid = geteuid();
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

}  // namespace unitlock::platform
