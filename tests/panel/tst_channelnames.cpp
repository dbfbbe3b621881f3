// Channel names on every screen that shows them: drawn at once whoever changed them, never over
// a neighbour, and an empty name meaning the unit's own. Real dialog, simulated unit.
#include "MainScreenLayout.h"
#include "OpenedLedStrip.h"
#include "ScriptCommands.h"
#include "SettingsKeys.h"
#include "SimulatedPanelTest.h"

#include <QtTest>

#include <cstring>

class ChannelNamesTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    ScriptCommands& scripts() { return dialog().scriptCommands(); }
    rz470::ChannelRecord& channel(int c) { return panel_->unit().channels[static_cast<size_t>(c)]; }
    QString storedName(int wavelength) {
        return panel_->profile().readString(settings::kNamesSection, QStringLiteral("Name%1").arg(wavelength),
                                            QStringLiteral("<absent>"));
    }
    // Where the name of the panel after LED 4's is written, on the screen shown.
    QRect nextNameArea() {
        if (state().kind() == ScreenState::Kind::Main) {
            const layout::Place field = mainlayout::kNameField.place.movedBy(mainlayout::PanelLeft(4));
            return {field.x, field.y, field.width, field.height};
        }
        const layout::Place box = openedstrip::NameBox(4, state().OpenedLed());
        return {box.x, box.y, box.width, box.height};
    }
    QImage withLed4Named(const QByteArray& name) {
        std::strncpy(channel(3).name, name.constData(), sizeof channel(3).name - 1);
        dialog().router().PaintScreen();
        return surface().copy(nextNameArea());
    }

private slots:
    void screens_data() {
        QTest::addColumn<ScreenState>("screen");
        QTest::newRow("main") << ScreenState::Main();
        QTest::newRow("grouping") << ScreenState::Grouping(0);
        QTest::newRow("trigger") << ScreenState::Trigger(0);
    }

    // Eight wide letters, or the unit's own name of nineteen, stay inside their box and end with
    // an ellipsis: the next LED's name looks as it does beside a short one.
    void longNamesStayInsideTheirBox_data() { screens_data(); }
    void longNamesStayInsideTheirBox() {
        QFETCH(ScreenState, screen);
        dialog().router().ChangeScreen(screen);
        const QImage beside = withLed4Named("B");
        QCOMPARE(withLed4Named("WWWWWWWW"), beside);
        QCOMPARE(withLed4Named("WWWWWWWMMMMMMM@@@@@"), beside);
        // Readers and scripts keep the whole name.
        QCOMPARE(scripts().Channel(4).value.toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("WWWWWWWMMMMMMM@@@@@"));
    }

    // A script's rename shows at once on the screen shown, as a fresh paint of it would.
    void scriptedRenameIsDrawnAtOnce_data() { screens_data(); }
    void scriptedRenameIsDrawnAtOnce() {
        QFETCH(ScreenState, screen);
        dialog().router().ChangeScreen(screen);
        QVERIFY(scripts().Rename(4, QStringLiteral("WWWWWWWW")).ok);
        const QImage drawn = surface().copy();
        dialog().router().PaintScreen();
        QCOMPARE(drawn, surface());
    }

    // An empty name is the unit's own, at once as at the next start, which reads an empty stored
    // name as none.
    void emptyNameIsTheUnitsOwn() {
        QVERIFY(scripts().Rename(4, QStringLiteral("Mine")).ok);
        QCOMPARE(QByteArray(channel(3).name), QByteArray("Mine"));
        QVERIFY(scripts().Rename(4, QString()).ok);
        QCOMPARE(QByteArray(channel(3).name), QByteArray("Blue 470"));
        QCOMPARE(storedName(470), QString());
    }
};

QTEST_MAIN(ChannelNamesTest)
#include "tst_channelnames.moc"
