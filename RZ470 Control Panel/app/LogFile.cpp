/*
 * Routes Qt messages into a size-bounded file as well as to the handler that was in place before.
 * Install swaps the process-wide handler and records the LogFile in an atomic pointer. Handle
 * formats each message as a UTC timestamp, level word, category and text, and hands it to Append.
 * Append opens the file on first use, rotates it when the next line would pass maxBytes, and
 * flushes after each write. A mutex in each LogFile serialises Append and Rotate.
 */
#include "LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <atomic>

namespace {

// previous holds the handler Qt had before Install, and it is restored by Install(nullptr).
std::atomic<LogFile*> installed{nullptr};
QtMessageHandler previous = nullptr;

const char* LevelWord(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return "debug";
        case QtInfoMsg:
            return "info";
        case QtWarningMsg:
            return "warning";
        case QtCriticalMsg:
            return "critical";
        case QtFatalMsg:
            return "fatal";
    }
    // Reached only for a type outside the listed enumerators.
    return "?";
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (LogFile* file = installed.load()) {
        file->Append(QStringLiteral("%1 %2 %3: %4")
                         .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                              QLatin1String(LevelWord(type)),
                              QLatin1String(context.category != nullptr ? context.category : "default"),
                              message));
    }
    if (previous != nullptr) {
        previous(type, context, message);
    }
}

}  // namespace

// maxBytes is raised to at least 1024 and keepFiles is held to 1..9, so rotated names stay between
// .1 and .9; for example, keepFiles 12 keeps nine.
LogFile::LogFile(const QString& path, qint64 maxBytes, int keepFiles)
    : path_(path), maxBytes_(qMax<qint64>(maxBytes, 1024)), keepFiles_(qBound(1, keepFiles, 9)) {}

QString LogFile::DefaultPath() {
#if defined(Q_OS_WIN)
    const QString base = qEnvironmentVariable("LOCALAPPDATA");
#else
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset or relative XDG_STATE_HOME is ignored.
    if (!QDir::isAbsolutePath(base)) {
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    }
#endif
    return QDir(base).filePath(QStringLiteral("rz470-control-panel/panel.log"));
}

bool LogFile::Append(const QString& line) {
    const QMutexLocker lock(&mutex_);
    if (!file_.isOpen()) {
        // The folder is made before the first open. A failed open returns false and is tried again
        // on the next line.
        QDir().mkpath(QFileInfo(path_).absolutePath());
        file_.setFileName(path_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            return false;
        }
    }
    // One message is one line, whatever it holds.
    QByteArray bytes = line.toUtf8();
    bytes.replace('\n', "\\n");
    bytes.append('\n');
    // An empty file always takes the line, so a line longer than maxBytes is written rather than
    // rotated without end. For example, at 1 MiB, a 900 KiB file followed by a 200 KiB line
    // rotates first.
    if (file_.size() > 0 && file_.size() + bytes.size() > maxBytes_) {
        Rotate();
        if (!file_.isOpen()) {
            return false;
        }
    }
    const bool written = file_.write(bytes) == bytes.size();
    file_.flush();
    return written;
}

void LogFile::Rotate() {
    file_.close();
    // The oldest goes first so that each rename has a free target: with 3 kept, .3 is removed, .2
    // becomes .3, .1 becomes .2, and then the live file becomes .1.
    QFile::remove(path_ + QStringLiteral(".%1").arg(keepFiles_));
    for (int n = keepFiles_ - 1; n >= 1; --n) {
        QFile::rename(path_ + QStringLiteral(".%1").arg(n), path_ + QStringLiteral(".%1").arg(n + 1));
    }
    QFile::rename(path_, path_ + QStringLiteral(".1"));
    file_.setFileName(path_);
    // If this open fails, Append sees the closed file and returns false.
    file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void LogFile::Install(LogFile* file) {
    // Only the first install takes Qt's handler. Swapping one LogFile for another therefore keeps
    // previous pointing at the earlier handler and not at Handle.
    if (file != nullptr && installed.load() == nullptr) {
        previous = qInstallMessageHandler(Handle);
    } else if (file == nullptr && installed.load() != nullptr) {
        qInstallMessageHandler(previous);
        previous = nullptr;
    }
    installed.store(file);
}
