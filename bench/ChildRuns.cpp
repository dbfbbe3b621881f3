/*
 * Runs each start-up, idle and memory figure in a fresh child process of this same program, so no
 * figure inherits another's state. RunInChild, in the parent, starts the program again with
 * --child, a mode and its arguments. It waits up to two minutes and turns what the child printed
 * into numbers. RunChild, in the child, picks the measurement by mode; each measurement prints its
 * figures on one line, space separated, and returns 0. It returns 1 when the panel cannot be
 * bound, painted or set idle, and 2 for an unknown mode.
 */
#include "ChildRuns.h"

#include "Measure.h"
#include "OffscreenPanel.h"
#include "PrivateBus.h"
#include "ScreenState.h"
#include "ScriptSocketServer.h"
#include "SessionBus.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace bench {

namespace {

// The panel's client size, so the empty dialog baseline covers the same pixels.
constexpr int kWidth = CRZ470ControlPanelDlg::kClientWidth;
constexpr int kHeight = CRZ470ControlPanelDlg::kClientHeight;

int StartEmpty() {
    // Started before the dialog is built, so construction, show and the first paint all count.
    QElapsedTimer timer;
    timer.start();
    QDialog dialog;
    dialog.setFixedSize(kWidth, kHeight);
    dialog.show();
    if (!WaitUntilPainted(dialog)) {
        return 1;
    }
    // One number: nanoseconds from start to first paint.
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
    return 0;
}

int StartPanel() {
    QElapsedTimer timer;
    timer.start();
    OffscreenPanel panel(OffscreenPanel::Ticks::UntilShown);
    if (!panel.isBound() || !WaitUntilPainted(panel.dialog())) {
        return 1;
    }
    const qint64 elapsed = timer.nsecsElapsed();
    // Three numbers in this order: nanoseconds to first paint, milliseconds waited and ticks; the
    // parent rejects any other count.
    std::printf("%lld %d %d\n", static_cast<long long>(elapsed), panel.waitedMilliseconds(), panel.ticks());
    return 0;
}

// Counts the poll timer's events on the dialog.
class TimerCount : public QObject {
public:
    // The filter never consumes an event (it returns false), so the dialog still gets every timer
    // event it counts.
    explicit TimerCount(QObject& watched) { watched.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            ++count;
        }
        return false;
    }
};

void RunEventLoop(int milliseconds) {
    QEventLoop loop;
    // A precise timer, so the loop quits close to the asked span while the panel's own timer runs
    // inside it.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

int Idle(int seconds) {
    // A bus of its own, in place before anything asks for the session bus.
    PrivateBus bus;
    if (!bus.running()) {
        return 1;
    }
    // Settled: the first reads after the start, which take the unit's values in, are done.
    OffscreenPanel panel;
    if (!panel.isBound() || !WaitUntilPainted(panel.dialog()) || !panel.dialog().isPollTimerRunning()) {
        return 1;
    }
    // Idle as a panel is: its script socket listening and its object on the session bus, no client
    // on either.
    QTemporaryDir folder;
    ScriptSocketServer scripts(panel.dialog().scriptCommands());
    if (!scripts.Listen(folder.filePath(QStringLiteral("script")))) {
        return 1;
    }
    ServeOnSessionBus(panel.dialog().scriptCommands(), &panel.dialog());
    // A second on the timer first, so whatever the start left to do is done too.
    RunEventLoop(1000);
    // Counting starts only after the settling second, so the printed ticks and CPU cover just the
    // measured span.
    TimerCount ticks(panel.dialog());
    const int64_t cpuBefore = ProcessCpuNanoseconds();
    QElapsedTimer wall;
    wall.start();
    RunEventLoop(seconds * 1000);
    const int64_t cpu = ProcessCpuNanoseconds() - cpuBefore;
    // Three numbers: CPU nanoseconds of the whole process, wall nanoseconds and timer events
    // counted.
    std::printf("%lld %lld %d\n", static_cast<long long>(cpu), static_cast<long long>(wall.nsecsElapsed()),
                ticks.count);
    return 0;
}

// Same window as StartEmpty, but reports peak resident memory, the baseline for MemoryPanel.
int MemoryEmpty() {
    QDialog dialog;
    dialog.setFixedSize(kWidth, kHeight);
    dialog.show();
    if (!WaitUntilPainted(dialog)) {
        return 1;
    }
    std::printf("%ld\n", PeakResidentKilobytes());
    return 0;
}

int MemoryPanel() {
    OffscreenPanel panel;
    if (!panel.isBound() || !WaitUntilPainted(panel.dialog())) {
        return 1;
    }
    // Every screen once, each painted on the window, then the main screen and a few reads again.
    ScreenRouter& router = panel.dialog().router();
    for (const ScreenState state : {ScreenState::Grouping(0), ScreenState::Trigger(0), ScreenState::Alarms(),
                                    ScreenState::Maintenance(), ScreenState::Main()}) {
        router.ChangeScreen(state);
        WaitUntilPainted(panel.dialog());
    }
    // Twice the countdown after a read, driven by direct calls rather than the timer, so reads run
    // after the screens are shown.
    for (int tick = 0; tick < 2 * UnitSession::kCountdownAfterRead; ++tick) {
        panel.dialog().OnTimer();
    }
    QCoreApplication::processEvents();
    std::printf("%ld\n", PeakResidentKilobytes());
    return 0;
}

int Repaint(ScreenState state, int seconds) {
    OffscreenPanel panel;
    if (!panel.isBound() || !WaitUntilPainted(panel.dialog())) {
        return 1;
    }
    ScreenRouter& router = panel.dialog().router();
    router.ChangeScreen(state);
    QElapsedTimer wall;
    wall.start();
    long long repaints = 0;
    // Repaints back to back until the span ends; for seconds 3 the loop stops once 3000 ms have
    // passed, and the count printed is the figure.
    while (wall.elapsed() < seconds * 1000LL) {
        router.PaintScreen();
        ++repaints;
    }
    std::printf("%lld\n", repaints);
    return 0;
}

}  // namespace

int RunChild(const QString& mode, const QStringList& arguments) {
    if (mode == QLatin1String(child::kStartEmpty)) {
        return StartEmpty();
    }
    if (mode == QLatin1String(child::kStartPanel)) {
        return StartPanel();
    }
    if (mode == QLatin1String(child::kIdle)) {
        // No argument means 10 seconds; a non-number reads as 0 and is raised to 1.
        return Idle(arguments.isEmpty() ? 10 : std::max(1, arguments.first().toInt()));
    }
    if (mode == QLatin1String(child::kMemoryEmpty)) {
        return MemoryEmpty();
    }
    if (mode == QLatin1String(child::kMemoryPanel)) {
        return MemoryPanel();
    }
    // Needs exactly two arguments: the screen number and the seconds.
    if (mode == QLatin1String(child::kRepaint) && arguments.size() == 2) {
        // A number no screen has repaints the main screen.
        return Repaint(ScreenState::FromNumber(arguments[0].toInt()).value_or(ScreenState::Main()),
                       std::max(1, arguments[1].toInt()));
    }
    // Exit code 2 tells an unknown mode apart from a failed measurement, which returns 1.
    std::fprintf(stderr, "unknown child mode %s\n", qPrintable(mode));
    return 2;
}

std::optional<std::vector<double>> RunInChild(const QString& mode, const QStringList& arguments) {
    QProcess process;
    // The child's errors show on ours; only its standard output is kept for parsing.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QStringLiteral("--child"), mode} + arguments);
    // 120000 ms is two minutes; a timeout, a crash or a nonzero exit all give no numbers.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "child %s failed\n", qPrintable(mode));
        return std::nullopt;
    }
    std::vector<double> numbers;
    // simplified() drops the trailing newline and collapses spaces: "812 14 3\n" becomes the words
    // 812, 14 and 3. Empty output leaves one empty word, which fails to parse.
    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    for (const QByteArray& word : words) {
        bool ok = false;
        const double number = word.toDouble(&ok);
        // A single word that is not a number rejects the whole output.
        if (!ok) {
            return std::nullopt;
        }
        numbers.push_back(number);
    }
    return numbers;
}

}  // namespace bench
