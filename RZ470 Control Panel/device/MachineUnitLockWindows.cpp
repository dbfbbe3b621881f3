/*
 * Keeps each unit to one process on the machine using a named mutex open to every user, with a
 * note file in the lock folder that tells others who holds it. take derives the mutex name from
 * the unit name and tries it without waiting. When it gets the mutex it writes the note. When
 * another process holds it, take reads that process's note instead. release gives up the mutex and
 * closes its handle but leaves the note file in place. Wide and Narrow carry text between UTF-8
 * and UTF-16 at the system calls.
 */
#include "MachineUnitLockPlatform.h"

#include <windows.h>

#include <cwctype>

namespace unitlock::platform {

namespace {

constexpr DWORD kMaxNote = 4096;
constexpr DWORD kNoteWaitMs = 20;
constexpr int kNoteWaits = 5;

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // The first call only counts the UTF-16 units needed; the second fills a string of exactly
    // that size.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

std::string Narrow(const wchar_t* text) {
    // With a length of -1 the count includes the terminating null, so 1 or less means empty text
    // and the string keeps one character less.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string narrow(static_cast<size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

Attempt Failure(const std::string& what) {
    Attempt attempt;
    attempt.error = what + ": error " + std::to_string(GetLastError());
    return attempt;
}

// Open to every user: another user's panel must wait on the mutex and rewrite the note once it
// holds the unit. Nothing is gained by keeping them out: whoever runs first can hold the unit.
struct OpenToAll {
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes;

    OpenToAll() : descriptor(), attributes() {
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
        // A present but null DACL grants every access to every user, so any panel can open this
        // mutex or note file.
        SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE);
        attributes.nLength = sizeof attributes;
        attributes.lpSecurityDescriptor = &descriptor;
        attributes.bInheritHandle = FALSE;
    }
};

// A folder other than the machine's own (tests) gets mutexes of its own too.
std::wstring MutexName(const NativePath& folder, const std::string& name) {
    std::wstring mutexName = L"Global\\" + Wide(name);
    // Case is folded in both the comparison and the hash, so C:\Locks and c:\locks give the same
    // mutex.
    if (_wcsicmp(folder.c_str(), defaultFolder().c_str()) != 0) {
        unsigned long long hash = 14695981039346656037ULL;  // FNV-1a over the folder's name
        for (wchar_t c : folder) {
            hash = (hash ^ static_cast<unsigned long long>(towlower(c))) * 1099511628211ULL;
        }
        mutexName += L'-';
        // Sixteen hex digits, highest nibble first: shifts 60, 56, and so on down to 0.
        for (int shift = 60; shift >= 0; shift -= 4) {
            mutexName += L"0123456789abcdef"[(hash >> shift) & 0xf];
        }
    }
    return mutexName;
}

std::string ReadNote(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string note(kMaxNote, '\0');
    DWORD got = 0;
    // A single read of at most kMaxNote bytes; a failed read gives an empty note.
    if (!ReadFile(file, &note[0], kMaxNote, &got, nullptr)) {
        got = 0;
    }
    CloseHandle(file);
    note.resize(got);
    return note;
}

void WriteNote(const std::wstring& path, const std::string& note) {
    OpenToAll openToAll;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    &openToAll.attributes, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    if (WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &written, nullptr)) {
        // OPEN_ALWAYS keeps the old contents, so this cuts off the tail of a longer earlier note.
        SetEndOfFile(file);
    }
    CloseHandle(file);
}

}  // namespace

NativePath defaultFolder() {
    wchar_t programData[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ProgramData", programData, MAX_PATH);
    // A result of 0 means the variable is unset, and MAX_PATH or more is the size it would need;
    // both fall back.
    const std::wstring root = length > 0 && length < MAX_PATH ? std::wstring(programData, length)
                                                              : std::wstring(L"C:\\ProgramData");
    return root + L"\\rz470-control-panel";
}

Attempt take(const NativePath& folder, const std::string& name, const std::string& note) {
    const std::wstring notePath = folder + L"\\" + Wide(name) + L".holder";
    OpenToAll openToAll;
    // Not owned at creation: an existing mutex is opened instead, and the zero wait below is what
    // decides ownership.
    HANDLE mutex = CreateMutexW(&openToAll.attributes, FALSE, MutexName(folder, name).c_str());
    if (mutex == nullptr) {
        // Made by a user who left others no access: it exists, so someone holds it.
        if (GetLastError() != ERROR_ACCESS_DENIED) {
            return Failure("cannot make the unit's mutex");
        }
        Attempt held;
        held.result = Attempt::Result::HeldByAnother;
        held.note = ReadNote(notePath);
        return held;
    }
    const DWORD waited = WaitForSingleObject(mutex, 0);
    // Abandoned: its holder ended without letting go, and the unit is free.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        // The folder may not exist yet; a failure because it already exists is harmless and
        // ignored.
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteNote(notePath, note);
        Attempt taken;
        taken.result = Attempt::Result::Taken;
        taken.held.mutex = mutex;
        return taken;
    }
    // Not taken: the handle is closed so this process does not keep the mutex alive.
    CloseHandle(mutex);
    if (waited != WAIT_TIMEOUT) {
        return Failure("cannot wait for the unit's mutex");
    }
    Attempt held;
    held.result = Attempt::Result::HeldByAnother;
    held.note = ReadNote(notePath);
    // Up to five waits of 20 ms, about 100 ms in all, for a holder that took the mutex but has not
    // yet written its note.
    for (int wait = 0; wait < kNoteWaits && held.note.empty(); ++wait) {
        Sleep(kNoteWaitMs);
        held.note = ReadNote(notePath);
    }
    return held;
}

void release(Held& held) {
    if (held.mutex != nullptr) {
        // A mutex is owned by the thread that waited on it, so this must run on the thread that
        // called take.
        ReleaseMutex(held.mutex);
        CloseHandle(held.mutex);
        held.mutex = nullptr;
    }
}

std::string userName() {
    wchar_t name[257];
    DWORD size = sizeof name / sizeof name[0];
    if (GetUserNameW(name, &size)) {
        return Narrow(name);
    }
    return {};
}

}  // namespace unitlock::platform
