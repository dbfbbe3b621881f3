/*
 * Splits the file's bytes into lines at LF, CR or CRLF and hands each one, numbered from 1, to
 * takeLine. takeLine either drops the line with a reason, or appends its trimmed text, with any
 * trailing comment removed, to the readable copy. Findings are listed in order up to kMaxFindings,
 * and later ones only raise a count. A section header that fails its checks drops every value line
 * after it, until a header that passes.
 */
#include "SettingsFileCheck.h"

#include <QStringDecoder>

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// One line as QSettings' reader sees it: its first '=' and a ';' that starts a comment count only
// outside quotes, and a backslash takes the byte after it along (at the end, the line break).
struct LineScan {
    qsizetype equals = -1;
    qsizetype comment = -1;
    bool quoteOpen = false;
    bool endsInBackslash = false;
};

// Scanning stops at the first ';' outside quotes, so nothing after a comment counts. A backslash
// skips the byte after it, so an escaped quote or ';' changes nothing. Example: a="x;y" ;c gives
// equals 1, comment 8 and quoteOpen false.
LineScan Scan(const QByteArray& line) {
    LineScan scan;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '\\') {
            // Set again at each backslash, so it stays true only when the last byte is a backslash
            // that is not itself escaped.
            scan.endsInBackslash = i + 1 == line.size();
            ++i;
        } else if (c == '"') {
            scan.quoteOpen = !scan.quoteOpen;
        } else if (scan.quoteOpen) {
            continue;
        } else if (c == '=' && scan.equals < 0) {
            scan.equals = i;
        } else if (c == ';') {
            scan.comment = i;
            break;
        }
    }
    return scan;
}

bool IsUtf8(const QByteArray& line) {
    // Stateless, so a sequence cut off at the line's end counts as an error; only the error flag
    // is used.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(line);
    return !decoder.hasError();
}

}  // namespace

SettingsFileCheck::SettingsFileCheck(const QByteArray& contents) {
    if (contents.size() > kMaxFileBytes) {
        drop(0, QStringLiteral("the file is larger than %1 KiB").arg(kMaxFileBytes / 1024));
        return;
    }
    int number = 0;
    qsizetype at = 0;
    while (at < contents.size()) {
        qsizetype end = at;
        while (end < contents.size() && contents.at(end) != '\n' && contents.at(end) != '\r') {
            ++end;
        }
        ++number;
        takeLine(number, contents.mid(at, end - at));
        // A CRLF pair is one break. A lone CR or LF steps over one byte, so CR CR yields an empty
        // line, which takeLine skips.
        const bool crlf =
            end + 1 < contents.size() && contents.at(end) == '\r' && contents.at(end + 1) == '\n';
        at = end + (crlf ? 2 : 1);
    }
}

void SettingsFileCheck::takeLine(int number, QByteArray line) {
    // The line is still checked once the mark is removed; only the note records it.
    if (number == 1 && line.startsWith(kByteOrderMark)) {
        note(number, QStringLiteral("a byte order mark before the text, which is not kept"));
        line.remove(0, kByteOrderMark.size());
    }
    const QByteArray text = line.trimmed();
    if (text.isEmpty()) {
        return;
    }
    const bool header = text.startsWith('[');
    // Set before the header's own checks, and cleared only once they all pass.
    if (header) {
        // Until a header is read, the values below it would land in the section before it.
        unreadableSection_ = number;
    } else if (unreadableSection_ != 0 && !text.startsWith(';') && !text.startsWith('#')) {
        return drop(number,
                    QStringLiteral("below the unreadable section header of line %1").arg(unreadableSection_));
    }
    if (text.contains('\0')) {
        return drop(number, QStringLiteral("a NUL byte"));
    }
    if (!IsUtf8(text)) {
        return drop(number, QStringLiteral("text that is not UTF-8"));
    }
    const LineScan scan = Scan(text);
    if (scan.endsInBackslash) {
        return drop(number, QStringLiteral("a backslash at its end"));
    }
    if (scan.quoteOpen) {
        return drop(number, QStringLiteral("a quote that is not closed"));
    }
    // QSettings takes only ';' for a comment; a '#' line it cannot read at all.
    if (scan.comment == 0 || text.startsWith('#')) {
        return drop(number, QStringLiteral("a comment, which is not kept"));
    }
    // The text before a trailing comment, with the blanks before the ';' trimmed.
    const QByteArray body = scan.comment > 0 ? text.left(scan.comment).trimmed() : text;
    if (header) {
        const qsizetype close = body.indexOf(']');
        if (close < 0) {
            return drop(number, QStringLiteral("a section name with no closing ']'"));
        }
        if (close != body.size() - 1) {
            return drop(number, QStringLiteral("text after the section name"));
        }
        // The name between the brackets must hold more than blanks.
        if (body.mid(1, close - 1).trimmed().isEmpty()) {
            return drop(number, QStringLiteral("an empty section name"));
        }
        unreadableSection_ = 0;
    } else {
        if (scan.equals < 0) {
            return drop(number, QStringLiteral("no '='"));
        }
        const QByteArray name = text.left(scan.equals).trimmed();
        if (name.isEmpty()) {
            return drop(number, QStringLiteral("no value name before '='"));
        }
        if (name.contains('"')) {
            return drop(number, QStringLiteral("a quote in the value name"));
        }
    }
    if (scan.comment > 0) {
        note(number, QStringLiteral("a comment at its end, which is not kept"));
    }
    // Every kept line ends in '\n', whatever break the file used.
    readable_ += body + '\n';
}

void SettingsFileCheck::drop(int number, const QString& reason) {
    // Dropping means only that the caller returns before the line reaches readable_.
    note(number, reason);
}

void SettingsFileCheck::note(int number, const QString& reason) {
    // With kMaxFindings at 10, the eleventh finding and every later one only raise unlisted_.
    if (findings_.size() < kMaxFindings) {
        findings_.append({number, reason});
    } else {
        ++unlisted_;
    }
}
