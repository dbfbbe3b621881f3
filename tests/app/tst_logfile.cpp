// The panel's log file: one line a message, bounded by size with a few old files kept.
#include "LogFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {
Q_LOGGING_CATEGORY(lcTest, "rz470.test")

QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
}  // namespace

class LogFileTest : public QObject {
    Q_OBJECT

private slots:
    // Past its size the file moves on to .1, .1 to .2; the oldest beyond the kept ones goes.
    void rotatesAtItsSizeKeepingAFew() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state/panel.log"));
        LogFile log(path, 1024, 2);
        const QString line(99, QLatin1Char('x'));  // 100 bytes with its line end
        for (int i = 0; i < 55; ++i) {
            QVERIFY(log.Append(QString::number(i % 10) + line.mid(1)));
        }
        QVERIFY(QFileInfo(path).size() <= 1024);
        QVERIFY(QFileInfo(path + QStringLiteral(".1")).size() <= 1024);
        QVERIFY(QFile::exists(path + QStringLiteral(".2")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".3")));
        // The newest line is the last of the current file.
        QVERIFY(Lines(path).last().startsWith(QLatin1Char('4')));
    }

    // A message of several lines stays one line, so a reader never mistakes its rest for
    // messages of their own.
    void messagesStayOneLine() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("panel.log"));
        LogFile log(path);
        LogFile::Install(&log);
        qCWarning(lcTest) << "first\nsecond";
        LogFile::Install(nullptr);
        qCWarning(lcTest) << "not kept";
        const QStringList lines = Lines(path);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral(" warning rz470.test: ")), qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(QStringLiteral("first\\nsecond")), qPrintable(lines.first()));
    }

    // A folder the log cannot be written into refuses the line and changes nothing else.
    void unwritableFolderRefusesTheLine() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("state")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LogFile log(dir.filePath(QStringLiteral("state/panel.log")));
        QVERIFY(!log.Append(QStringLiteral("lost")));
    }
};

QTEST_GUILESS_MAIN(LogFileTest)
#include "tst_logfile.moc"
