#pragma once

#include "RZ470Api.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

class UnitTable;

// Who changed a channel, as events name it.
namespace changedby {
inline const QString kPanel = QStringLiteral("panel");
inline const QString kScript = QStringLiteral("script");
inline const QString kUnit = QStringLiteral("unit");
}  // namespace changedby

// The events scripts receive: what the panel holds of the unit against what was last reported,
// each difference told once and put down to the panel, a script or the unit. It only reads the
// table; its owner calls it at the session's moments (a tick starting, values read, a switch
// asked, the unit lost) and around a script's acts.
class ChangeEvents : public QObject {
    Q_OBJECT

public:
    static constexpr int kChannels = 9;
    // Switches asked for and never read back are forgotten after this many reads.
    static constexpr int kReadsToFollow = 4;
    // Bits of the unit's status word that are its own alarms.
    static constexpr uint16_t kUnitAlarmBits =
        rz470::UnitStatus::AlarmActive | rz470::UnitStatus::NvmFailure | rz470::UnitStatus::PerformanceAlarm;

    explicit ChangeEvents(const UnitTable& table, QObject* parent = nullptr);

    // Whether a unit was found and not lost since.
    bool connected() const { return connected_; }
    bool demoLoopRunning() const { return demoLoop_; }
    // While set, switches asked are the script's.
    void SetActing(bool acting) { acting_ = acting; }

    // What is known now against what was last reported: the differences are reported as by's.
    void Observe(const QString& by);
    // A tick begins: the demo loop's state as it is now, then what changed since the last tick,
    // which was done on the panel (script acts are reported as they run, the unit's at its reads).
    void TickStarting(bool demoLoopRunning);
    void ValuesRead();
    // channel is the unit's index.
    void SwitchAsked(size_t channel, bool on);
    void Lost();

signals:
    void ChannelChanged(int channel, bool on, int level, const QString& name, const QString& by);
    // channel 0: the unit's own bits
    void AlarmChanged(int channel, bool raised, uint bits);
    void UnitFound();
    void UnitLost();
    // Anything a read returns may differ now.
    void StateChanged();
    void DemoLoopChanged(bool running);

private:
    struct Seen {
        bool on = false;
        int level = -1;
        QString name;
        uint alarm = 0;
    };
    // A switch asked for and not yet read back, and who asked.
    struct AskedSwitch {
        bool pending = false;
        bool on = false;
        QString by;
        int readsLeft = 0;
    };

    size_t IndexOf(int channel) const;
    Seen SeenNow(int channel) const;

    const UnitTable& table_;
    bool demoLoop_ = false;
    bool connected_ = false;
    bool acting_ = false;
    uint unitAlarm_ = 0;
    uint16_t unitStatus_ = 0;
    std::array<Seen, kChannels> seen_{};
    std::array<AskedSwitch, kChannels> asked_{};
};
