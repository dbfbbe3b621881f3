#include "ProfileStore.h"

#include "SettingsKeys.h"
#include "SettingsLog.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// QSettings writes its changes out at the next turn of the event loop by itself; the store
// decides when they go out instead, so a burst is not written once per turn.
class StoreSettings : public QSettings {
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* event) override {
        return event->type() == QEvent::UpdateRequest || QSettings::event(event);
    }
};

const QString kHeldFileName = QStringLiteral("readable.ini");
constexpr int kMaxCopiesADay = 100;

// Beside the file, named with the date; empty when no copy could be kept.
QString KeepCopy(const QString& file) {
    const QFileInfo info(file);
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral(".damaged-") +
                                             QDate::currentDate().toString(Qt::ISODate));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n <= kMaxCopiesADay; ++n) {
        const QString copy = stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffix;
        const QFileInfo taken(copy);
        if (taken.exists() || taken.isSymLink()) {
            continue;
        }
        // QFile::copy never replaces a file: one made meanwhile is passed over like the others.
        if (QFile::copy(file, copy)) {
            return copy;
        }
        if (!QFileInfo::exists(copy)) {
            return {};
        }
    }
    return {};
}

bool Rewrite(const QString& file, const QByteArray& lines) {
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(lines) == lines.size() && out.commit();
}

}  // namespace

ProfileStore::FileStamp ProfileStore::FileStamp::Of(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return {};
    }
    return {true, info.size(), info.lastModified()};
}

ProfileStore::ProfileStore() : userStore_(true) {
#ifndef Q_OS_WIN
    // On Windows the user's store is the registry; elsewhere it is a file, looked through first.
    file_ = QSettings(QSettings::NativeFormat, QSettings::UserScope, settings::kCompanyKey,
                      QCoreApplication::applicationName())
                .fileName();
#endif
    takeInFile();
    settings_ = openSettings();
}

ProfileStore::ProfileStore(const QString& iniFile) : userStore_(false), file_(iniFile) {
    takeInFile();
    settings_ = openSettings();
}

std::unique_ptr<QSettings> ProfileStore::openSettings() const {
    if (held_) {
        return std::make_unique<StoreSettings>(held_->filePath(kHeldFileName), QSettings::IniFormat);
    }
    if (!userStore_) {
        return std::make_unique<StoreSettings>(file_, QSettings::IniFormat);
    }
    auto settings =
        std::make_unique<StoreSettings>(QSettings::NativeFormat, QSettings::UserScope, settings::kCompanyKey,
                                        QCoreApplication::applicationName());
    // Only the program's own key counts: a value found in the company-wide or machine-wide store
    // would show on the panel and reach the unit without this user ever having set it.
    settings->setFallbacksEnabled(false);
    return settings;
}

void ProfileStore::reopen() {
    std::unique_ptr<QSettings> fresh = openSettings();
    for (auto value = unwritten_.cbegin(); value != unwritten_.cend(); ++value) {
        fresh->setValue(value.key(), value.value());
    }
    settings_ = std::move(fresh);
}

void ProfileStore::takeInFile() {
    if (file_.isEmpty() || held_) {
        return;
    }
    const FileStamp stamp = FileStamp::Of(file_);
    if (stamp == seen_) {
        return;
    }
    seen_ = stamp;
    QFile in(file_);
    if (!stamp.isFile || !in.open(QIODevice::ReadOnly)) {
        return;  // QSettings meets the same, and a write tells
    }
    const SettingsFileCheck check(in.read(SettingsFileCheck::kMaxFileBytes + 1));
    in.close();
    if (check.isClean()) {
        return;
    }

    StoreDamage damage{file_, KeepCopy(file_), false, check.findings(), check.unlistedFindings()};
    damage.rewritten = !damage.copy.isEmpty() && Rewrite(file_, check.readableLines());
    qCWarning(lcSettings).noquote() << QStringLiteral("%1: lines that cannot be read; %2")
                                           .arg(file_, damage.copy.isEmpty()
                                                           ? QStringLiteral("no copy could be kept")
                                                           : QStringLiteral("the file as found is in ") +
                                                                 damage.copy);
    for (const SettingsFileCheck::Finding& finding : damage.findings) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("%1:%2: %3").arg(file_).arg(finding.line).arg(finding.reason);
    }
    if (damage.rewritten) {
        seen_ = FileStamp::Of(file_);
    } else {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("%1: left as found; nothing set in this run is written to it").arg(file_);
        holdReadableLines(check.readableLines());
    }
    tell(damage);
}

void ProfileStore::holdReadableLines(const QByteArray& lines) {
    auto held = std::make_unique<QTemporaryDir>();
    if (!held->isValid()) {
        qCWarning(lcSettings) << "no temporary folder for the readable lines:" << held->errorString();
        return;
    }
    QFile out(held->filePath(kHeldFileName));
    if (!out.open(QIODevice::WriteOnly) || out.write(lines) != lines.size()) {
        qCWarning(lcSettings) << "the readable lines could not be held:" << out.errorString();
    }
    out.close();
    held_ = std::move(held);
    if (settings_) {
        reopen();
    }
}

void ProfileStore::tell(const StoreDamage& damage) {
    if (damageHandler_) {
        damageHandler_(damage);
    } else {
        untold_.append(damage);
    }
}

void ProfileStore::setDamageHandler(std::function<void(const StoreDamage& damage)> handler) {
    damageHandler_ = std::move(handler);
    if (!damageHandler_) {
        return;
    }
    for (const StoreDamage& damage : std::exchange(untold_, {})) {
        damageHandler_(damage);
    }
}

ProfileStore::~ProfileStore() {
    flush();
}

QString ProfileStore::key(const QString& section, const QString& name) const {
    return section + QLatin1Char('/') + name;
}

int ProfileStore::readInt(const QString& section, const QString& name, int defaultValue) const {
    const QVariant value = settings_->value(key(section, name));
    if (!value.isValid()) {
        return defaultValue;
    }
    bool isNumber = false;
    // Registry numbers are 32-bit; the INI file holds them as text.
    const qlonglong number = value.toString().trimmed().toLongLong(&isNumber);
    if (!isNumber || number < INT32_MIN || number > UINT32_MAX) {
        return defaultValue;
    }
    return static_cast<int>(static_cast<quint32>(number));
}

QString ProfileStore::readString(const QString& section, const QString& name,
                                 const QString& defaultValue) const {
    const QVariant value = settings_->value(key(section, name));
    if (!value.isValid()) {
        return defaultValue;
    }
    // An INI value edited by hand with commas and no quotes comes back as a list.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(',')).left(settings::kMaxStoredStringLength);
    }
    if (!value.canConvert<QString>()) {
        return defaultValue;
    }
    return value.toString().left(settings::kMaxStoredStringLength);
}

void ProfileStore::writeInt(const QString& section, const QString& name, int value) {
    write(key(section, name), value);
}

void ProfileStore::writeString(const QString& section, const QString& name, const QString& value) {
    write(key(section, name), value);
}

void ProfileStore::write(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
    unwritten_.insert(key, value);
    scheduleWriteOut();
}

void ProfileStore::scheduleWriteOut() {
    if (laterWrite_ && laterWrite_->isActive()) {
        return;
    }
    if (!sinceWriteOut_.isValid() || sinceWriteOut_.hasExpired(kWriteIntervalMs)) {
        writeOut();
        return;
    }
    if (!laterWrite_) {
        laterWrite_ = std::make_unique<QTimer>();
        laterWrite_->setSingleShot(true);
        laterWrite_->callOnTimeout([this] { writeOut(); });
    }
    laterWrite_->start(static_cast<int>(std::max<qint64>(0, kWriteIntervalMs - sinceWriteOut_.elapsed())));
}

void ProfileStore::flush() {
    if (laterWrite_ && laterWrite_->isActive()) {
        writeOut();
    }
}

void ProfileStore::writeOut() {
    if (laterWrite_) {
        laterWrite_->stop();
    }
    sinceWriteOut_.start();
    takeInFile();
    // QSettings keeps the first error it met for good, a line it could not read as much as a
    // write that failed: a fresh one judges this write by its own outcome.
    if (settings_->status() != QSettings::NoError) {
        reopen();
    }
    settings_->sync();
    seen_ = FileStamp::Of(held_ ? QString() : file_);
    if (!held_ && settings_->status() == QSettings::NoError) {
        unwritten_.clear();
        return;
    }
    if (writeFailed_) {
        return;
    }
    writeFailed_ = true;
    qCWarning(lcSettings).noquote() << QStringLiteral("%1: settings not saved").arg(location());
    if (writeFailureHandler_) {
        writeFailureHandler_(location());
    }
}

void ProfileStore::reload() {
    flush();
    takeInFile();
    // Also reads the file again when another writer changed it since.
    settings_->sync();
    seen_ = FileStamp::Of(held_ ? QString() : file_);
}

void ProfileStore::setWriteFailureHandler(std::function<void(const QString& location)> handler) {
    writeFailureHandler_ = std::move(handler);
}

QString ProfileStore::location() const {
    return held_ ? file_ : settings_->fileName();
}
