// The demo loop's rules without a window: the order check, the time boxes, the order boxes, the
// settings file and stored defaults, the steps on a fake clock and the alarm that stops them.
#include "DemoAlarmStop.h"
#include "DemoLoopSequence.h"
#include "DemoLoopSettings.h"
#include "FakeDemoClock.h"
#include "PanelSettings.h"

#include <QtTest>

using Flags = std::array<uint8_t, 9>;
using Texts = DemoLoopSettings::OrderTexts;
// QFETCH and addColumn carry each column through QVariant, so every custom column type must be
// declared as a metatype; the aliases also keep the comma inside std::array<uint8_t, 9> out of the
// macro's argument list.
Q_DECLARE_METATYPE(DemoLoopSettings::Verdict)
Q_DECLARE_METATYPE(Flags)
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(demoalarm::StartBlock)

namespace {

// Order boxes from "1,,2,,…": one entry per position, empty between commas.
Texts Boxes(const QString& list) {
    // Positions the list does not reach keep a default-constructed entry, so a short list leaves
    // its tail empty.
    Texts texts;
    // Split keeps empty parts, so ",1,2" gives "", "1", "2" and position 0 stays empty; the
    // trailing comma of ",1,2,,3,,,4," makes a tenth, empty part.
    const QStringList parts = list.split(QLatin1Char(','));
    // The bound of nine drops that tenth part and anything after it.
    for (int i = 0; i < parts.size() && i < 9; ++i) {
        texts[static_cast<size_t>(i)] = parts[i];
    }
    return texts;
}

// Entries after the given values stay zero: Numbers({2, 1}) is {2, 1, 0, 0, 0, 0, 0, 0, 0}, which
// is how the order columns write a loop shorter than nine slots.
Flags Numbers(std::initializer_list<int> values) {
    Flags flags{};
    size_t i = 0;
    for (const int v : values) {
        flags[i++] = static_cast<uint8_t>(v);
    }
    return flags;
}

// A default-constructed DemoLoopSettings is expected to hold these: positions 1, 2, 4 and 7
// selected and looped in that order, with unused order slots zero.
const Flags kDefaultSelection = Numbers({0, 1, 1, 0, 1, 0, 0, 1, 0});
const Flags kDefaultOrder = Numbers({1, 2, 4, 7, 0, 0, 0, 0, 0});

// The loop's output on the fake clock's time line: "10 on 1", "210 off", tiles kept apart.
class RecordingOutput : public DemoLoopOutput {
public:
    // Only a reference to the clock is kept, so the clock must outlive the recorder; RecordedLoop
    // meets this by declaring its clock first.
    explicit RecordingOutput(const FakeDemoClock& clock) : clock_(clock) {}
    void SwitchOn(int position) override {
        // Stamps each event with the fake clock's time at the moment the sequence calls, so the
        // event lists also check timing.
        events << QStringLiteral("%1 on %2").arg(clock_.now()).arg(position);
    }
    void SwitchAllOff() override { events << QStringLiteral("%1 off").arg(clock_.now()); }
    // Only the latest tile per position is kept, so tests see the state after the last change.
    void ShowTile(int position, Tile tile) override { tiles[static_cast<size_t>(position)] = tile; }

    QStringList events;
    std::array<Tile, 9> tiles{};

private:
    const FakeDemoClock& clock_;
};

// A sequence over the settings given, on a fake clock, with what it switches and shows recorded.
struct RecordedLoop {
    // Members are built in declaration order (clock, output, sequence), so both references handed
    // on here point to members already built. shortenedLoopStaysInsideTheSlots expects the
    // sequence to see later edits to this settings object.
    explicit RecordedLoop(const DemoLoopSettings& settings)
        : output(clock), sequence(settings, clock, output) {
        // Every timer the fake clock fires reaches the sequence by its id; the lambda holds this,
        // so the RecordedLoop must stay where it was built while the clock can fire.
        clock.fire = [this](int id) { sequence.OnTimer(id); };
    }
    FakeDemoClock clock;
    RecordingOutput output;
    DemoLoopSequence sequence;
};

}  // namespace

// Each private slot is one test; a slot with a matching _data slot runs once per QTest::newRow
// row, reading that row's columns by name with QFETCH.
class DemoLoopTest : public QObject {
    Q_OBJECT

private slots:
    void validate_data() {
        QTest::addColumn<Flags>("selected");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("onTime");
        QTest::addColumn<int>("offTime");
        QTest::addColumn<DemoLoopSettings::Verdict>("verdict");
        QTest::addColumn<int>("count");
        QTest::addColumn<Flags>("order");

        using V = DemoLoopSettings::Verdict;
        const Flags ch2ch3 = Numbers({0, 1, 1});
        const Flags unchanged = kDefaultOrder;  // an invalid order keeps the loop as it was
        // The boxes number positions 1, 2, 4 and 7 as steps 1 to 4, so the order comes out as {1,
        // 2, 4, 7} with a count of 4.
        QTest::newRow("defaults") << kDefaultSelection << ",1,2,,3,,,4," << 200 << 10 << V::Valid << 4
                                  << kDefaultOrder;
        // Position 2 holds step 1 and position 1 holds step 2, so the order lists 2 before 1.
        QTest::newRow("numbered in reverse")
            << ch2ch3 << ",2,1,,,,,," << 200 << 10 << V::Valid << 2 << Numbers({2, 1});
        // Every selected position needs a step; position 2 is selected but its box is empty.
        QTest::newRow("selected box empty")
            << ch2ch3 << ",1,,,,,,," << 200 << 10 << V::InvalidOrder << 0 << unchanged;
        // Step numbers must lie from 1 to the number of selected positions, here 1 to 2, so 0 and
        // 10 both fail.
        QTest::newRow("step 0") << ch2ch3 << ",0,1,,,,,," << 200 << 10 << V::InvalidOrder << 0 << unchanged;
        QTest::newRow("step 10") << ch2ch3 << ",10,1,,,,,," << 200 << 10 << V::InvalidOrder << 0 << unchanged;
        // Three positions are selected but two share step 2, leaving step 3 unused.
        QTest::newRow("two 2s") << Numbers({0, 1, 1, 1}) << ",1,2,2,,,,," << 200 << 10 << V::InvalidOrder << 0
                                << unchanged;
        QTest::newRow("step beyond the count")
            << ch2ch3 << ",1,3,,,,,," << 200 << 10 << V::InvalidOrder << 0 << unchanged;
        QTest::newRow("not a number")
            << ch2ch3 << ",1,x,,,,,," << 200 << 10 << V::InvalidOrder << 0 << unchanged;
        // The whole box must be a number: "2x" fails here, though the time boxes below accept a
        // leading number such as " 250ms".
        QTest::newRow("number then text")
            << ch2ch3 << ",1,2x,,,,,," << 200 << 10 << V::InvalidOrder << 0 << unchanged;
        // Position 0 is not selected, so any number in its box fails the check even though the
        // selected boxes are fine.
        QTest::newRow("unselected box holds a number")
            << ch2ch3 << "3,1,2,,,,,," << 200 << 10 << V::InvalidOrder << 0 << unchanged;
        // CH1's index 0 is also a free slot's mark, so CH3 may take its step.
        QTest::newRow("CH1 and CH3 both 1, CH2 2")
            << Numbers({1, 1, 1}) << "1,2,1,,,,,," << 200 << 10 << V::Valid << 3 << Numbers({2, 1, 0});
        // Blanks around the digits are ignored, so " 2 " reads as step 2.
        QTest::newRow("blanks around a step")
            << ch2ch3 << ", 2 ,1,,,,,," << 200 << 10 << V::Valid << 2 << Numbers({2, 1});
        // Box i holds 9 - i, so step 1 is position 8 and the order runs 8 down to 0; 2000 and 100
        // are the lowest times the HD rows below accept, so only the order decides this row.
        QTest::newRow("all nine") << Numbers({1, 1, 1, 1, 1, 1, 1, 1, 1}) << "9,8,7,6,5,4,3,2,1" << 2000
                                  << 100 << V::Valid << 9 << Numbers({8, 7, 6, 5, 4, 3, 2, 1, 0});
        // With nothing selected an empty order is valid: the count becomes 0 and every slot 0.
        QTest::newRow("nothing selected") << Flags{} << ",,,,,,,," << 200 << 10 << V::Valid << 0 << Flags{};

        // The HD rule is checked after the order was taken.
        const Flags ch4ch6 = Numbers({0, 0, 0, 1, 0, 1});
        const Flags hdOrder = Numbers({3, 5});
        // 1999 is one under the 2000 on time that the "HD 2000 and 100" row accepts; the next row
        // does the same with 99 against an off time of 100.
        QTest::newRow("HD on 1999") << ch4ch6 << ",,,1,,2,,," << 1999 << 100 << V::HdTimesTooShort << 2
                                    << hdOrder;
        QTest::newRow("HD off 99") << ch4ch6 << ",,,1,,2,,," << 2000 << 99 << V::HdTimesTooShort << 2
                                   << hdOrder;
        QTest::newRow("HD 2000 and 100") << ch4ch6 << ",,,1,,2,,," << 2000 << 100 << V::Valid << 2 << hdOrder;
        // At the same 200 and 10, positions 3 and 4 fail the HD rule while positions 0 and 3 pass,
        // so which positions are looped decides whether the times are checked.
        QTest::newRow("one HD, short times") << Numbers({0, 0, 0, 1, 1}) << ",,,1,2,,,," << 200 << 10
                                             << V::HdTimesTooShort << 2 << Numbers({3, 4});
        QTest::newRow("one HD alone")
            << Numbers({1, 0, 0, 1}) << "1,,,2,,,,," << 200 << 10 << V::Valid << 2 << Numbers({0, 3});
    }

    void validate() {
        QFETCH(Flags, selected);
        QFETCH(QString, boxes);
        QFETCH(int, onTime);
        QFETCH(int, offTime);
        QFETCH(DemoLoopSettings::Verdict, verdict);
        QFETCH(int, count);
        QFETCH(Flags, order);

        DemoLoopSettings settings;
        settings.m_selected = selected;
        settings.m_onTime = static_cast<uint16_t>(onTime);
        settings.m_offTime = static_cast<uint16_t>(offTime);
        // Count and order are read back after Validate; InvalidOrder rows expect a count of 0
        // while the order stays at kDefaultOrder.
        QCOMPARE(settings.Validate(Boxes(boxes)), verdict);
        QCOMPARE(int(settings.m_loopCount), count);
        QCOMPARE(settings.m_loopOrder, order);
    }

    // The same text goes to both parsers: the on time has a floor of 10 while the off time has a
    // floor of 0, and both stop at 65535. For example "5" gives 10 and 5, and "-3" gives 10 and 0.
    void timeBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("onTime");
        QTest::addColumn<int>("offTime");
        QTest::newRow("5") << "5" << 10 << 5;
        QTest::newRow("-3") << "-3" << 10 << 0;
        // Beyond 16 bits a time stops at 65535 rather than wrapping to a short one.
        QTest::newRow("70000 stops at 65535") << "70000" << 0xFFFF << 0xFFFF;
        QTest::newRow("65535") << "65535" << 0xFFFF << 0xFFFF;
        // Keeping only the low 16 bits would turn 65545 into 65545 - 65536 = 9, a very short time;
        // the parsers saturate instead.
        QTest::newRow("65545 is not 9") << "65545" << 0xFFFF << 0xFFFF;
        QTest::newRow("empty") << "" << 10 << 0;
        QTest::newRow("0") << "0" << 10 << 0;
        QTest::newRow("2000") << "2000" << 2000 << 2000;
        // Leading blanks are skipped and reading stops at the first non-digit, so " 250ms" yields
        // 250.
        QTest::newRow("leading number") << " 250ms" << 250 << 250;
        QTest::newRow("no number") << "abc" << 10 << 0;
        // Saturation holds even past the range of a 32-bit int, so an overflowing parse does not
        // wrap to a small or negative time.
        QTest::newRow("beyond 32 bits saturates") << "99999999999" << 0xFFFF << 0xFFFF;
        QTest::newRow("65536 is not 0") << "65536" << 0xFFFF << 0xFFFF;
        QTest::newRow("beyond 32 bits below 0") << "-99999999999" << 10 << 0;
    }

    void timeBoxes() {
        QFETCH(QString, text);
        QFETCH(int, onTime);
        QFETCH(int, offTime);
        QCOMPARE(int(DemoLoopSettings::OnTimeFromText(text)), onTime);
        QCOMPARE(int(DemoLoopSettings::OffTimeFromText(text)), offTime);
    }

    // OrderBoxTexts goes the other way from Validate: step k of the order writes k into the box of
    // the position that slot names.
    void orderBoxTexts_data() {
        QTest::addColumn<Flags>("selected");
        QTest::addColumn<Flags>("order");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("defaults") << kDefaultSelection << kDefaultOrder << ",1,2,,3,,,4,";
        // Slot 0 names position 1 and slot 1 names position 0, so position 1 shows 1 and position
        // 0 shows 2; here the 0 counts as a position because position 0 is selected.
        QTest::newRow("slot 0 is CH1 when it is selected")
            << Numbers({1, 1}) << Numbers({1, 0}) << "2,1,,,,,,,";
        // Position 0 is not selected, so the 0 in slot 0 writes nothing; slot 1 still writes 2
        // into position 2's box, keeping its 1-based slot number.
        QTest::newRow("slot 0 is nothing when CH1 is not")
            << Numbers({0, 1, 1}) << Numbers({0, 2}) << ",,2,,,,,,";
        // 200 names no position and is skipped; position 1 is written from slot 1 and shows 2.
        QTest::newRow("slot beyond the positions skipped")
            << Numbers({0, 1, 1}) << Numbers({200, 1}) << ",2,,,,,,,";
        // One position is selected, so only slot 0 is read and the 5 in slot 1 never shows.
        QTest::newRow("only as many steps as selected") << Numbers({0, 1}) << Numbers({1, 5}) << ",1,,,,,,,";
    }

    void orderBoxTexts() {
        QFETCH(Flags, selected);
        QFETCH(Flags, order);
        QFETCH(QString, boxes);
        DemoLoopSettings settings;
        settings.m_selected = selected;
        settings.m_loopOrder = order;
        QCOMPARE(settings.OrderBoxTexts(), Boxes(boxes));
    }

    // The file is three CRLF lines with a comma after every entry: nine selection flags, nine
    // order slots, then the on and off times.
    void savedFileOfTheDefaults() {
        DemoLoopSettings settings;
        QCOMPARE(settings.FileText(), QByteArray("0,1,1,0,1,0,0,1,0,\r\n1,2,4,7,0,0,0,0,0,\r\n200,10,\r\n"));
        // All nine slots are written, whatever the loop's length.
        settings.m_loopOrder = Numbers({8, 7, 6, 5, 4, 3, 2, 1, 0});
        QVERIFY(settings.FileText().contains("\r\n8,7,6,5,4,3,2,1,0,\r\n"));
    }

    // Each row feeds one file to ReadFileText and gives the four fields expected afterwards.
    void readFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Flags>("selected");
        QTest::addColumn<Flags>("order");
        QTest::addColumn<int>("onTime");
        QTest::addColumn<int>("offTime");

        // Rows start from settings that differ from every file value.
        const Flags all = Numbers({1, 1, 1, 1, 1, 1, 1, 1, 1});
        const Flags nines = Numbers({9, 9, 9, 9, 9, 9, 9, 9, 9});
        QTest::newRow("saved defaults")
            << QByteArray("0,1,1,0,1,0,0,1,0,\r\n1,2,4,7,0,0,0,0,0,\r\n200,10,\r\n") << kDefaultSelection
            << kDefaultOrder << 200 << 10;
        QTest::newRow("line feeds only") << QByteArray("0,1,1,0,1,0,0,1,0,\n1,2,4,7,0,0,0,0,0,\n200,10,\n")
                                         << kDefaultSelection << kDefaultOrder << 200 << 10;
        QTest::newRow("no trailing commas or line end")
            << QByteArray("0,1,1,0,1,0,0,1,0\n1,2,4,7,0,0,0,0,0\n200,10") << kDefaultSelection
            << kDefaultOrder << 200 << 10;
        // An empty file leaves all four fields at their starting values.
        QTest::newRow("empty file") << QByteArray() << all << nines << 1234 << 567;
        // Lines are applied one by one, so a file with only the selection line changes nothing
        // else.
        QTest::newRow("first line only")
            << QByteArray("0,0,0,0,0,0,0,0,0,\r\n") << Flags{} << nines << 1234 << 567;
        // A line shorter than its field changes only its first entries: three flags, order slot 0
        // and the on time; the off time keeps 567.
        QTest::newRow("short lines change their first entries")
            << QByteArray("0,0,0\n3\n300\n") << Numbers({0, 0, 0, 1, 1, 1, 1, 1, 1})
            << Numbers({3, 9, 9, 9, 9, 9, 9, 9, 9}) << 300 << 567;
        // A line that does not start with a number, including one that starts with a comma,
        // changes nothing in its field.
        QTest::newRow("text first changes nothing")
            << QByteArray("x0,0,0\nabc\n,5,5\n") << all << nines << 1234 << 567;
        // Within a line reading stops at the first stranger: the ';' keeps two flags, the blank
        // after 2 keeps two order slots, and the x leaves the off time.
        QTest::newRow("reading stops at the first stranger")
            << QByteArray("0,0;0,0\n1,2 ,3\n100,x\n") << Numbers({0, 0, 1, 1, 1, 1, 1, 1, 1})
            << Numbers({1, 2, 9, 9, 9, 9, 9, 9, 9}) << 100 << 567;
        // Unlike the time boxes, the file keeps low bits: in an order slot 257 - 256 = 1 and -1
        // gives 255; as a time 70000 - 65536 = 4464 and -1 gives 65535.
        QTest::newRow("order and times keep their low bits")
            << QByteArray("1,1,1,1,1,1,1,1,1,\n257,-1,0,0,0,0,0,0,0,\n70000,-1,\n") << all
            << Numbers({1, 255, 0, 0, 0, 0, 0, 0, 0}) << 4464 << 0xFFFF;
        // The explicit length keeps the NUL in the data; only the four flags before it are read,
        // and the other five stay 1.
        QTest::newRow("a NUL ends its line") << QByteArray("0,0,0,0\0,0,0,0,0\n", 17)
                                             << Numbers({0, 0, 0, 0, 1, 1, 1, 1, 1}) << nines << 1234 << 567;
        // A line longer than the line buffer is still one line: its excess is dropped, and the
        // lines after it stay in their places.
        QTest::newRow("long first line")
            << (QByteArray("0,0,") + QByteArray(95, ' ') + QByteArray("7,6\n50,60,\n"))
            << Numbers({0, 0, 1, 1, 1, 1, 1, 1, 1}) << Numbers({50, 60, 9, 9, 9, 9, 9, 9, 9}) << 1234 << 567;
        // The 200 blanks end the order after 8, and the rest of that long line does not shift the
        // times line, which still gives 300 and 40.
        QTest::newRow("long order line")
            << (QByteArray("0,0,0,0,0,0,0,0,1,\r\n8,") + QByteArray(200, ' ') +
                QByteArray("3,4,\r\n300,40,\r\n"))
            << Numbers({0, 0, 0, 0, 0, 0, 0, 0, 1}) << Numbers({8, 9, 9, 9, 9, 9, 9, 9, 9}) << 300 << 40;
        // With exactly 99 characters before the line feed, that line end does not count as an
        // extra empty line: "5," still lands in the order.
        QTest::newRow("99 characters and the line end")
            << (QByteArray("0,0,") + QByteArray(95, ' ') + QByteArray("\n5,\n100,20,\n"))
            << Numbers({0, 0, 1, 1, 1, 1, 1, 1, 1}) << Numbers({5, 9, 9, 9, 9, 9, 9, 9, 9}) << 100 << 20;
        // A first number too large for 32 bits ends the line before anything is stored, unlike the
        // low-bit rule for numbers that fit.
        QTest::newRow("number beyond 32 bits")
            << QByteArray("99999999999,0\n") << all << nines << 1234 << 567;
        // Bytes that are not text change nothing, stray carriage returns included.
        QTest::newRow("binary") << QByteArray("\xff\xfe\x01\x02\r\r\n\x80", 8) << all << nines << 1234 << 567;
    }

    void readFile() {
        QFETCH(QByteArray, file);
        QFETCH(Flags, selected);
        QFETCH(Flags, order);
        QFETCH(int, onTime);
        QFETCH(int, offTime);

        DemoLoopSettings settings;
        settings.m_selected = Numbers({1, 1, 1, 1, 1, 1, 1, 1, 1});
        settings.m_loopOrder = Numbers({9, 9, 9, 9, 9, 9, 9, 9, 9});
        settings.m_onTime = 1234;
        settings.m_offTime = 567;
        settings.ReadFileText(file);
        QCOMPARE(settings.m_selected, selected);
        QCOMPARE(settings.m_loopOrder, order);
        QCOMPARE(int(settings.m_onTime), onTime);
        QCOMPARE(int(settings.m_offTime), offTime);
    }

    // Three stored integer lists, for selection, order and times, are applied over the defaults;
    // the expected fields follow them.
    void storedDefaults_data() {
        QTest::addColumn<QVector<int>>("selection");
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QVector<int>>("times");
        QTest::addColumn<Flags>("selected");
        QTest::addColumn<Flags>("loopOrder");
        QTest::addColumn<int>("onTime");
        QTest::addColumn<int>("offTime");
        QTest::newRow("nothing stored keeps the defaults")
            << QVector<int>{} << QVector<int>{} << QVector<int>{} << kDefaultSelection << kDefaultOrder << 200
            << 10;
        // A stored 2 in the last selection entry comes out as 1.
        QTest::newRow("full lists") << QVector<int>{1, 0, 0, 0, 0, 0, 0, 0, 2}
                                    << QVector<int>{0, 8, 0, 0, 0, 0, 0, 0, 0} << QVector<int>{3000, 150}
                                    << Numbers({1, 0, 0, 0, 0, 0, 0, 0, 1}) << Numbers({0, 8}) << 3000 << 150;
        // Short lists replace only their leading entries: {1, 1} adds position 0 to the default
        // selection, {5} turns the default order into {5, 2, 4, 7}, and {500} sets only the on
        // time.
        QTest::newRow("short lists") << QVector<int>{1, 1} << QVector<int>{5} << QVector<int>{500}
                                     << Numbers({1, 1, 1, 0, 1, 0, 0, 1, 0}) << Numbers({5, 2, 4, 7}) << 500
                                     << 10;
    }

    void storedDefaults() {
        QFETCH(QVector<int>, selection);
        QFETCH(QVector<int>, order);
        QFETCH(QVector<int>, times);
        QFETCH(Flags, selected);
        QFETCH(Flags, loopOrder);
        QFETCH(int, onTime);
        QFETCH(int, offTime);

        DemoLoopSettings settings;
        // The QVector columns are copied into std::vector for ApplyStored, in the order selection,
        // order, times.
        settings.ApplyStored({std::vector<int>(selection.begin(), selection.end()),
                              std::vector<int>(order.begin(), order.end()),
                              std::vector<int>(times.begin(), times.end())});
        QCOMPARE(settings.m_selected, selected);
        QCOMPARE(settings.m_loopOrder, loopOrder);
        QCOMPARE(int(settings.m_onTime), onTime);
        QCOMPARE(int(settings.m_offTime), offTime);
    }

    void steps_data() {
        QTest::addColumn<Flags>("selected");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("offTime");
        // Events read "time on position" or "time off"; with an off time of 10 the first row's
        // steps begin 210 apart, at 10, 220, 430 and 640, wrapping to position 1 at 850.
        QTest::addColumn<QStringList>("events");
        // Defaults: positions 1, 2, 4, 7 for 200 ms each.
        QTest::newRow("with an off phase")
            << kDefaultSelection << ",1,2,,3,,,4," << 10
            << QStringList{"10 on 1", "210 off",  "220 on 2", "420 off",  "430 on 4",
                           "630 off", "640 on 7", "840 off",  "850 on 1", "1050 off"};
        // With no off time the next position switches on straight away without an off event, so
        // steps begin 200 apart and the list ends at 1010.
        QTest::newRow("without an off phase")
            << kDefaultSelection << ",1,2,,3,,,4," << 0
            << QStringList{"10 on 1", "210 on 2", "410 on 4", "610 on 7", "810 on 1", "1010 on 2"};
        // The order {2, 1, 0} puts position 2 first and position 0 third, and the loop wraps back
        // to 2 at 640.
        QTest::newRow("CH1 and CH3 both 1, CH2 2: CH3, CH2, CH1")
            << Numbers({1, 1, 1}) << "1,2,1,,,,,," << 10
            << QStringList{"10 on 2", "210 off",  "220 on 1", "420 off",  "430 on 0",
                           "630 off", "640 on 2", "840 off",  "850 on 1", "1050 off"};
    }

    void steps() {
        QFETCH(Flags, selected);
        QFETCH(QString, boxes);
        QFETCH(int, offTime);
        QFETCH(QStringList, events);

        DemoLoopSettings settings;
        settings.m_selected = selected;
        settings.m_offTime = static_cast<uint16_t>(offTime);
        QCOMPARE(settings.Validate(Boxes(boxes)), DemoLoopSettings::Verdict::Valid);
        RecordedLoop loop(settings);

        loop.sequence.Start();
        QVERIFY(loop.sequence.running());
        // 1055 ends just after the 1050 event and before any row's next event.
        loop.clock.advance(1055);
        QCOMPARE(loop.output.events, events);
    }

    void tilesFollowTheLitPosition() {
        DemoLoopSettings settings;
        QCOMPARE(settings.Validate(Boxes(",1,2,,3,,,4,")), DemoLoopSettings::Verdict::Valid);
        RecordedLoop loop(settings);
        using Tile = DemoLoopOutput::Tile;

        loop.sequence.Start();
        // 10 ms in, position 1 is switched on and its tile shows Lit.
        loop.clock.advance(10);
        QCOMPARE(loop.output.tiles[1], Tile::Lit);
        loop.clock.advance(200);  // the on time is over: back to its selection
        QCOMPARE(loop.output.tiles[1], Tile::Selected);
        QVERIFY(loop.clock.isRunning(DemoLoopTimers::kOffTimer));
        QVERIFY(!loop.clock.isRunning(DemoLoopTimers::kOnTimer));
        loop.clock.advance(10);
        QCOMPARE(loop.output.tiles[2], Tile::Lit);
        // The on timer, armed again for position 2, has the on time of 200 as its period.
        QCOMPARE(loop.clock.period(DemoLoopTimers::kOnTimer), 200);
    }

    void stopEndsEverything() {
        DemoLoopSettings settings;
        QCOMPARE(settings.Validate(Boxes(",1,2,,3,,,4,")), DemoLoopSettings::Verdict::Valid);
        RecordedLoop loop(settings);

        loop.sequence.Start();
        // 100 ms is inside position 1's on phase, which began at 10.
        loop.clock.advance(100);
        loop.sequence.Stop();
        QVERIFY(!loop.sequence.running());
        QVERIFY(!loop.clock.isRunning(DemoLoopTimers::kOnTimer));
        QVERIFY(!loop.clock.isRunning(DemoLoopTimers::kOffTimer));
        // Stop itself adds two switch-off events at 100 and nothing more.
        QCOMPARE(loop.output.events, (QStringList{"10 on 1", "100 off", "100 off"}));
        // Every tile falls back to Selected or Unselected according to the settings, so no Lit
        // tile is left.
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(loop.output.tiles[static_cast<size_t>(i)], settings.IsSelected(i)
                                                                    ? DemoLoopOutput::Tile::Selected
                                                                    : DemoLoopOutput::Tile::Unselected);
        }
        // With both timers stopped, a further second of fake time adds no events.
        loop.clock.advance(1000);
        QCOMPARE(loop.output.events.size(), 3);
    }

    // A loop whose length drops under the current step (the order was cleared while it ran)
    // wraps to its start instead of running past the nine slots.
    void shortenedLoopStaysInsideTheSlots() {
        DemoLoopSettings settings;
        // Without an off phase the steps start at 10, 210 and 410, so 410 ms in the loop is on its
        // third step.
        settings.m_offTime = 0;
        QCOMPARE(settings.Validate(Boxes(",1,2,,3,,,4,")), DemoLoopSettings::Verdict::Valid);
        RecordedLoop loop(settings);
        loop.sequence.Start();
        loop.clock.advance(410);
        // step() counts from 0, so 2 is the third step, position 4.
        QCOMPARE(loop.sequence.step(), 2);
        // Clearing the count and filling every slot with 200, which names no position, shrinks the
        // loop under its current step while it runs.
        settings.m_loopCount = 0;
        settings.m_loopOrder.fill(200);
        loop.clock.advance(5000);
        // The step wraps to 0 and no further switch event follows, so the last one is still
        // position 4 at 410.
        QCOMPARE(loop.sequence.step(), 0);
        QCOMPARE(loop.output.events.last(), QStringLiteral("410 on 4"));
    }

    // What stops a running loop, and what keeps it from starting.
    void alarmStop_data() {
        // channelStatus is OR-ed onto the 0x60 every channel gets; positions is the expected
        // AlarmPositions mask with bit n for position n; the last two columns give StopsLoop and
        // BlocksStart for the default selection.
        QTest::addColumn<int>("unitStatus");
        QTest::addColumn<int>("alarmChannel");  // -1: none
        QTest::addColumn<int>("channelStatus");
        QTest::addColumn<int>("positions");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<demoalarm::StartBlock>("start");

        using B = demoalarm::StartBlock;
        constexpr int kAlarm = 0x01;
        constexpr int kGuide = 0x02;
        // A channel's own alarm counts without the unit's word: with one alarm up already, a
        // second does not change it.
        QTest::newRow("no unit alarm") << kGuide << 1 << 0x10 << 0x002 << true << B::ChannelAlarm;
        // With 0x02 clear the light guide counts as out: the mask marks all nine positions, 0x1FF,
        // and the loop stops with LightGuideOut.
        QTest::newRow("light guide out") << kAlarm << -1 << 0 << 0x1FF << true << B::LightGuideOut;
        // The guide bit alone decides this; with no unit alarm at all the result is the same.
        QTest::newRow("light guide out, no unit alarm") << 0 << -1 << 0 << 0x1FF << true << B::LightGuideOut;
        // The unit alarm with no channel reporting one gives an empty mask, so nothing stops.
        QTest::newRow("alarm, no channel says why") << (kAlarm | kGuide) << -1 << 0 << 0 << false << B::None;
        // Channels 1, 2, 4 and 7 are in the default selection, with masks 0x002, 0x004, 0x010 and
        // 0x080; each of the status bits 0x02, 0x04, 0x08, 0x10 and 0x80 stops the loop.
        QTest::newRow("NVM on a looped one")
            << (kAlarm | kGuide) << 1 << 0x02 << 0x002 << true << B::ChannelAlarm;
        QTest::newRow("under-temperature")
            << (kAlarm | kGuide) << 2 << 0x04 << 0x004 << true << B::ChannelAlarm;
        QTest::newRow("type mismatch") << (kAlarm | kGuide) << 4 << 0x08 << 0x010 << true << B::ChannelAlarm;
        QTest::newRow("current") << (kAlarm | kGuide) << 7 << 0x10 << 0x080 << true << B::ChannelAlarm;
        QTest::newRow("over-temperature")
            << (kAlarm | kGuide) << 7 << 0x80 << 0x080 << true << B::ChannelAlarm;
        // Position 0 is not selected by default, so its alarm shows in the mask as 0x001 but
        // neither stops nor blocks the loop.
        QTest::newRow("alarm on one not looped")
            << (kAlarm | kGuide) << 0 << 0x10 << 0x001 << false << B::None;
        // 0x61 adds only 0x01 to the 0x60 every channel carries; none of these raises an alarm, so
        // the mask is 0.
        QTest::newRow("LED on, fitted, present are no alarm")
            << (kAlarm | kGuide) << 1 << 0x61 << 0 << false << B::None;
    }

    void alarmStop() {
        QFETCH(int, unitStatus);
        QFETCH(int, alarmChannel);
        QFETCH(int, channelStatus);
        QFETCH(int, positions);
        QFETCH(bool, stops);
        QFETCH(demoalarm::StartBlock, start);

        std::array<uint16_t, 9> status{};
        status.fill(0x60);  // fitted and present
        if (alarmChannel >= 0) {
            status[static_cast<size_t>(alarmChannel)] = static_cast<uint16_t>(0x60 | channelStatus);
        }
        const auto unit = static_cast<uint16_t>(unitStatus);
        // AlarmPositions is compared only when the unit alarm bit is set, so the positions column
        // goes unchecked in rows without it.
        if (unitStatus & 0x01) {
            QCOMPARE(int(demoalarm::AlarmPositions(unit, status)), positions);
        }
        // Both checks use kDefaultSelection, which the rows' expectations assume.
        QCOMPARE(demoalarm::StopsLoop(unit, status, kDefaultSelection), stops);
        QCOMPARE(demoalarm::BlocksStart(unit, status, kDefaultSelection), start);
    }
};

// Runs the tests under a QCoreApplication without a GUI, as nothing here opens a window.
QTEST_GUILESS_MAIN(DemoLoopTest)
#include "tst_demoloop.moc"
