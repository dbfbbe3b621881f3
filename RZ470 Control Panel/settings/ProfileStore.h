#pragma once

#include "SettingsFileCheck.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QSettings;
class QTemporaryDir;
class QTimer;

// A settings file that held lines the store could not read.
struct StoreDamage {
    QString location;
    // The file as it was found, beside it; empty when no copy could be kept.
    QString copy;
    // The file now holds the lines that could be read. When it could not be rewritten (or no
    // copy was kept), it is left as found and nothing set in this run reaches it.
    bool rewritten = false;
    QList<SettingsFileCheck::Finding> findings;
    int unlistedFindings = 0;
};

// The panel's four profile operations over QSettings. Reading never creates a value; an absent
// or unreadable value yields the caller's default. A write goes out at once, unless the last one
// went out less than kWriteInterval ago: each goes out whole to disk, which takes milliseconds,
// so a burst (a slider dragged, a script setting levels) goes out once the interval is over,
// its last values together. A write that cannot go out (a read-only file, a folder in its place,
// a full disk) is reported once, and the value stays readable for the rest of the run.
//
// A settings file is looked through before QSettings reads it, at the start and whenever another
// writer changed it. When a line cannot be read, the file as found is kept beside it first
// (<name>.damaged-<date>[-n].<suffix>, never over an earlier copy), then rewritten with the lines
// that could be read, so that no write of the store drops the others.
class ProfileStore {
public:
    // The user's store: organisation kCompanyKey, application = the executable's name.
    ProfileStore();
    // A store in one INI file, for tests and tools.
    explicit ProfileStore(const QString& iniFile);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    int readInt(const QString& section, const QString& name, int defaultValue) const;
    QString readString(const QString& section, const QString& name, const QString& defaultValue) const;
    void writeInt(const QString& section, const QString& name, int value);
    void writeString(const QString& section, const QString& name, const QString& value);

    // Where the values live (a file path, or the registry key on Windows).
    QString location() const;

    // Reads again what another writer may have stored since; what is waiting goes out first.
    void reload();
    // What is waiting goes out now: several values that belong together, and at the end.
    void flush();

    static constexpr int kWriteIntervalMs = 200;

    // Called with location() on the first write the store could not keep, and never again.
    void setWriteFailureHandler(std::function<void(const QString& location)> handler);
    bool hasWriteFailed() const { return writeFailed_; }

    // Called for each damaged file found; one found before the handler is set is handed to it
    // when it is set.
    void setDamageHandler(std::function<void(const StoreDamage& damage)> handler);

private:
    struct FileStamp {
        bool isFile = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp& other) const {
            return isFile == other.isFile && size == other.size && modified == other.modified;
        }
        static FileStamp Of(const QString& path);
    };

    QString key(const QString& section, const QString& name) const;
    std::unique_ptr<QSettings> openSettings() const;
    // A fresh QSettings over the same store, with what is not written yet.
    void reopen();
    // Looks through the file when it changed since the store last saw it.
    void takeInFile();
    // Reads and writes the readable lines elsewhere for the rest of the run; the file is left as found.
    void holdReadableLines(const QByteArray& lines);
    void tell(const StoreDamage& damage);
    // Goes out now, or once the interval since the last write-out is over.
    void scheduleWriteOut();
    void writeOut();
    void write(const QString& key, const QVariant& value);

    const bool userStore_;
    QString file_;  // empty when the store is the registry
    std::unique_ptr<QTemporaryDir> held_;
    std::unique_ptr<QSettings> settings_;
    // Set since the last write that went out, to be set again in a fresh QSettings.
    QMap<QString, QVariant> unwritten_;
    FileStamp seen_;
    std::unique_ptr<QTimer> laterWrite_;
    QElapsedTimer sinceWriteOut_;
    std::function<void(const QString&)> writeFailureHandler_;
    bool writeFailed_ = false;
    std::function<void(const StoreDamage&)> damageHandler_;
    QList<StoreDamage> untold_;
};
