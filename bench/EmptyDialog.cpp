// rz470-empty-dialog [idle-ms]: a plain Qt program showing an empty dialog of the panel's client
// size; idle-ms (default 3000) after its first paint it prints its peak resident memory in kB and
// ends. The baseline the panel's peak memory in a real window is measured against
// (scripts/measure-window-memory.sh). It links Qt Widgets alone, as any small Qt program would.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

class EmptyDialog : public QDialog {
public:
    explicit EmptyDialog(int idleMs) : idleMs_(idleMs) { setFixedSize(1421, 423); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QDialog::paintEvent(event);
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(idleMs_, this, [] {
                QFile status(QStringLiteral("/proc/self/status"));
                if (status.open(QIODevice::ReadOnly)) {
                    for (const QByteArray& line : status.readAll().split('\n')) {
                        if (line.startsWith("VmHWM:")) {
                            std::printf("%s\n", line.mid(6).trimmed().split(' ').first().constData());
                        }
                    }
                }
                QCoreApplication::quit();
            });
        }
    }

private:
    int idleMs_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int idleMs = argc > 1 ? std::max(0, QByteArray(argv[1]).toInt()) : 3000;
    EmptyDialog dialog(idleMs);
    dialog.show();
    return app.exec();
}
