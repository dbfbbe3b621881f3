/*
 * Keeps a unit's lock for the whole machine through unitlock::platform, in a shared folder. Take
 * names the lock after the unit's identity, writes a note about this process, and remembers the
 * lock and unit when it gets them. When another process holds the lock, Take reads that holder's
 * note back into a UnitLockHolder. Only one unit is held at a time, and the destructor lets it go.
 */
#include "MachineUnitLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcUnitLock, "rz470.device.lock")

QString FromNative(const unitlock::platform::NativePath& path) {
#if defined(_WIN32)
    // On Windows, paths are wide strings; elsewhere they are bytes in the file-system encoding
    // that QFile decodes.
    return QString::fromStdWString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

unitlock::platform::NativePath ToNative(const QString& path) {
#if defined(_WIN32)
    return QDir::toNativeSeparators(path).toStdWString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// Only the serial number and the serial identifier are compared.
bool SameUnit(const UnitIdentity& a, const UnitIdentity& b) {
    return a.serialNumber == b.serialNumber && a.serialIdentifier == b.serialIdentifier;
}

// A note is a few "key=value" lines; the values never hold a line break.
QString OneLine(QString text) {
    // Without this, a line break in a user or program name would start a line that ReadNote takes
    // as another key.
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

}  // namespace

MachineUnitLock::MachineUnitLock(const QString& folder)
    : folder_(folder.isEmpty() ? FromNative(unitlock::platform::defaultFolder()) : folder) {}

MachineUnitLock::~MachineUnitLock() {
    Release();
}

QString MachineUnitLock::LockName(const UnitIdentity& unit) {
    // For example, identifier 0x41 gives 'A' and the name rz470-unit-A-<serial>, while identifier
    // 7 gives x07.
    const char letter = static_cast<char>(unit.serialIdentifier);
    const bool readable = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') ||
                          (letter >= '0' && letter <= '9');
    const QString model = readable
                              ? QString(QLatin1Char(letter))
                              : QStringLiteral("x%1").arg(unit.serialIdentifier, 2, 16, QLatin1Char('0'));
    return QStringLiteral("rz470-unit-%1-%2").arg(model).arg(unit.serialNumber);
}

QString MachineUnitLock::NoteFor(const UnitLockHolder& holder) {
    return QStringLiteral("pid=%1\nuser=%2\nprogram=%3\n")
        .arg(holder.pid)
        .arg(OneLine(holder.user), OneLine(holder.program));
}

UnitLockHolder MachineUnitLock::ReadNote(const QString& note) {
    UnitLockHolder holder;
    for (const QString& line : note.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        // Everything after the first '=' is kept, so a value may itself contain '='. Unknown keys
        // are ignored, and a non-numeric pid reads as 0.
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("pid")) {
            holder.pid = value.toLongLong();
        } else if (key == QLatin1String("user")) {
            holder.user = value;
        } else if (key == QLatin1String("program")) {
            holder.program = value;
        }
    }
    return holder;
}

UnitLock::Outcome MachineUnitLock::Take(const UnitIdentity& unit, UnitLockHolder& holder) {
    if (isHeld_ && SameUnit(unit, heldUnit_)) {
        return Outcome::Taken;
    }
    // Any other held unit is let go first, so at most one lock is held and a failed take leaves
    // none.
    Release();
    // A folder given by the caller may not be there yet; the machine's own always is.
    QDir().mkpath(folder_);
    const QString name = LockName(unit);
    UnitLockHolder self;
    self.pid = QCoreApplication::applicationPid();
    self.user = QString::fromStdString(unitlock::platform::userName());
    self.program = QCoreApplication::applicationName();
    using Result = unitlock::platform::Attempt::Result;
    unitlock::platform::Attempt attempt =
        unitlock::platform::take(ToNative(folder_), name.toStdString(), NoteFor(self).toStdString());
    switch (attempt.result) {
        case Result::Taken:
            held_ = attempt.held;
            isHeld_ = true;
            heldUnit_ = unit;
            qCInfo(lcUnitLock).noquote() << "holding the unit" << name << "in" << folder_;
            return Outcome::Taken;
        case Result::HeldByAnother:
            // holder is written only in this case; otherwise it keeps what the caller passed in.
            holder = ReadNote(QString::fromStdString(attempt.note));
            qCWarning(lcUnitLock).noquote()
                << "the unit" << name << "is held by"
                << (holder.program.isEmpty() ? QStringLiteral("?") : holder.program) << "of user"
                << (holder.user.isEmpty() ? QStringLiteral("?") : holder.user) << "with process id"
                << holder.pid;
            return Outcome::HeldByAnother;
        case Result::Failed:
            break;
    }
    qCWarning(lcUnitLock).noquote() << "the unit" << name << "cannot be kept from other panels:"
                                    << QString::fromStdString(attempt.error);
    return Outcome::Unavailable;
}

void MachineUnitLock::Release() {
    // The guard makes the destructor and repeated calls do nothing when no lock is held.
    if (isHeld_) {
        unitlock::platform::release(held_);
        isHeld_ = false;
    }
}
