#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A settings file looked through line by line before QSettings reads it. QSettings' reader drops
// what it cannot read without saying where, and one quote left open takes every line after it
// into a single value; its next write keeps only what it made of them. Here each line stands on
// its own: a line that cannot be read is named with the reason, and the others are kept as found.
class SettingsFileCheck {
public:
    struct Finding {
        int line = 0;  // from 1; 0 for the file as a whole
        QString reason;
    };

    // The panel's file is a few kilobytes; a larger one is not the panel's, and is not read.
    static constexpr qsizetype kMaxFileBytes = 1024 * 1024;
    // Findings beyond these are only counted.
    static constexpr int kMaxFindings = 10;

    explicit SettingsFileCheck(const QByteArray& contents);

    bool isClean() const { return findings_.isEmpty(); }
    const QList<Finding>& findings() const { return findings_; }
    int unlistedFindings() const { return unlisted_; }
    // The lines that can be read, as QSettings reads them; the file holds these once its copy is
    // kept, and they look clean to a further check.
    const QByteArray& readableLines() const { return readable_; }

private:
    void takeLine(int number, QByteArray line);
    // The line is not kept.
    void drop(int number, const QString& reason);
    void note(int number, const QString& reason);

    QList<Finding> findings_;
    int unlisted_ = 0;
    QByteArray readable_;
    int unreadableSection_ = 0;  // the line of the section header the values below it lack
};
