#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

#include <cstdint>

// The panel's log in the user's state folder: every message of the rz470.* categories (and Qt's
// own warnings) also goes to a file, so that a lab can send what happened. Bounded: at maxBytes
// the file moves to .1 (and .1 to .2 …), keepFiles old files kept. Nothing is written unless a
// message comes, so an idle panel writes nothing.
class LogFile {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kKeepFiles = 3;

    explicit LogFile(const QString& path, qint64 maxBytes = kMaxBytes, int keepFiles = kKeepFiles);

    // Appends one line, moving the files on when this one is full; false when it cannot write.
    bool Append(const QString& line);
    const QString& path() const { return path_; }

    // Where the panel keeps its log: $XDG_STATE_HOME/rz470-control-panel/panel.log (else
    // ~/.local/state/…), or %LOCALAPPDATA%\rz470-control-panel\panel.log on Windows.
    static QString DefaultPath();
    // Sends every message to file as well as where Qt sends it; none (nullptr) stops that.
    static void Install(LogFile* file);

private:
    void Rotate();

    QString path_;
    qint64 maxBytes_;
    int keepFiles_;
    QFile file_;
    QMutex mutex_;
};
