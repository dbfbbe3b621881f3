/*
 * Tests the number-entry and text-entry dialogs, the error popup, and both prompt implementations:
 * the scripted double and the one that runs real modal dialogs. Most tests set a dialog's public
 * fields directly and open it. They then drive it with simulated keys and clicks through typeInto
 * and closeWith, and check the fields it leaves behind and any messages the prompts recorded.
 * Tests of modal prompts queue their steps with whenModal before the blocking call, so each step
 * runs inside the dialog's own event loop. Nested whenModal calls follow a stack of dialogs opened
 * one inside another.
 */
#include "CError.h"
#include "CTextEntry.h"
#include "LedName.h"
#include "NumberEntry.h"
#include "QtPrompts.h"
#include "ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLinkButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// Four ways to end a dialog: the rows expect OkButton and EnterKey to accept, and CancelButton and
// EscapeKey to reject.
enum class Close { OkButton, EnterKey, CancelButton, EscapeKey };

// Notes whether the entry dialog was still on screen when its error message came up.
class WatchingPrompts : public ScriptedPrompts {
public:
    // Widget whose visibility is sampled on each message; while null, every sample is false.
    QWidget* watched = nullptr;
    // One sample per message call, in call order, so a test can compare it to the messages it
    // expects.
    QList<bool> watchedVisible;

    // The sample is taken before delegating, so it shows whether the entry was still on screen
    // when the message was raised, not after it was answered.
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon) override {
        watchedVisible.append(watched && watched->isVisible());
        return ScriptedPrompts::message(text, title, buttons, icon);
    }
};

// Types into the field as a user would: the opening text is selected, so typing replaces it and
// an empty text is a Backspace over the selection.
void typeInto(QLineEdit* field, const QString& typed) {
    // A single Backspace clears the field only because the opening text is selected, as
    // numberEntryLooksAsAsked checks.
    if (typed.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    // Going by code point sends a character outside the basic plane as one event, not as two
    // surrogate halves.
    for (const char32_t c : typed.toUcs4()) {
        // For ASCII, keyClick with a char derives both the key code and the text, and sends a
        // press and a release.
        if (c < 0x80) {
            QTest::keyClick(field, static_cast<char>(c));
        } else {
            // Key events carry other characters only as their text, the way an input method sends them.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
            // Only a press is sent, synchronously; the field takes the text from the event as it
            // would from an input method.
            QApplication::sendEvent(field, &press);
        }
    }
}

// Enter is sent to the field so the dialog's default-button handling decides the outcome; Escape
// is sent to the dialog itself.
void closeWith(QDialog& dialog, QLineEdit* field, QPushButton* ok, QPushButton* cancel, Close close) {
    switch (close) {
        case Close::OkButton:
            QTest::mouseClick(ok, Qt::LeftButton);
            break;
        case Close::EnterKey:
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case Close::CancelButton:
            QTest::mouseClick(cancel, Qt::LeftButton);
            break;
        case Close::EscapeKey:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
    }
}

// Runs body once the next modal dialog is up, inside its loop. A dialog the body fails to close
// is ended after a while, so the test fails instead of hanging.
void whenModal(std::function<void(QWidget*)> body) {
    // A zero-delay timer fires only once events are processed, which happens inside the modal loop
    // the caller enters next, so activeModalWidget is then the newest dialog.
    QTimer::singleShot(0, [body] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            // The watchdog is parented to the dialog, so it is dropped if the dialog goes first;
            // done(-1) ends the loop with result -1, which no test expects.
            QTimer::singleShot(5000, modal, [modal] {
                if (modal->isVisible()) {
                    static_cast<QDialog*>(modal)->done(-1);
                }
            });
        }
        // The body gets null when no modal widget is up, as in the test that expects nothing to
        // show.
        body(modal);
    });
}

// The expected message texts come from NumberEntry's own constants, so the rows compare against
// exactly what the dialog raises.
const QString kInvalidCharacter = QString::fromLatin1(NumberEntry::kInvalidCharacterText);
const QString kInvalidLength = QString::fromLatin1(NumberEntry::kInvalidLengthText);

}  // namespace

// Both types must be registered before QTest::addColumn and QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(Close)
Q_DECLARE_METATYPE(Prompts::FavouriteOption)

class EntryDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // In decimal mode the stored value is shown with one decimal place and all of it selected, so
    // typing replaces it; OK is the default, so Enter accepts.
    void numberEntryLooksAsAsked() {
        ScriptedPrompts prompts;
        NumberEntry dialog(prompts);
        dialog.m_decimalMode = 1;
        dialog.m_decimalValue = 55.5f;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Entry"));
        QVERIFY(dialog.findChild<QLabel*>()->text() == QStringLiteral("Enter a Number:"));
        QCOMPARE(dialog.valueEdit()->text(), QStringLiteral("55.5"));
        QCOMPARE(dialog.valueEdit()->selectedText(), QStringLiteral("55.5"));
        QVERIFY(dialog.okButton()->isDefault());
        QVERIFY(!dialog.cancelButton()->isDefault());
    }

    // In these rows a typed decimal is stored 0.05 higher: 37.3 becomes 37.35, a retyped 55.5
    // becomes 55.55, and an empty field becomes 0.05. A value the row's mode does not edit stays
    // at its opening value.
    void numberEntryTyped_data() {
        QTest::addColumn<bool>("decimalMode");
        // A null string means no keys at all; an empty string means one Backspace that clears the
        // field.
        QTest::addColumn<QString>("typed");  // null: nothing typed
        QTest::addColumn<Close>("close");
        QTest::addColumn<int>("result");
        QTest::addColumn<float>("decimalValue");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("entryVisibleDuringMessage");

        const int ok = QDialog::Accepted;
        const int cancelled = QDialog::Rejected;
        // Every row opens with 55.5 and 1234.
        QTest::newRow("37.3, OK") << true << "37.3" << Close::OkButton << ok << 37.35f << 1234 << true << ""
                                  << false;
        QTest::newRow("37.3, Enter") << true << "37.3" << Close::EnterKey << ok << 37.35f << 1234 << true
                                     << "" << false;
        QTest::newRow("37.3, Cancel")
            << true << "37.3" << Close::CancelButton << cancelled << 55.5f << 1234 << false << "" << false;
        QTest::newRow("37.3, Escape")
            << true << "37.3" << Close::EscapeKey << cancelled << 55.5f << 1234 << false << "" << false;
        // The number shown may be out of date by the time OK is pressed: nothing is entered.
        QTest::newRow("unchanged, OK")
            << true << QString() << Close::OkButton << ok << 55.5f << 1234 << false << "" << false;
        // Integer mode with nothing typed: Enter accepts, but neither value changes and nothing
        // counts as entered.
        QTest::newRow("unchanged, Enter, integer")
            << false << QString() << Close::EnterKey << ok << 55.5f << 1234 << false << "" << false;
        // Typing the shown digits again counts as an entry, unlike leaving them untouched.
        QTest::newRow("the same digits typed again, OK")
            << true << "55.5" << Close::OkButton << ok << 55.55f << 1234 << true << "" << false;
        QTest::newRow("empty, OK") << true << "" << Close::OkButton << ok << 0.05f << 1234 << true << ""
                                   << false;
        // 70000 is above what the integer value holds, and the row expects 65535 to be kept.
        QTest::newRow("70000, OK: the largest number")
            << false << "70000" << Close::OkButton << ok << 55.5f << 65535 << true << "" << false;
        // A minus sign is an invalid character: the dialog is rejected, nothing changes, and the
        // error comes after the entry has closed.
        QTest::newRow("-5, OK") << true << "-5" << Close::OkButton << cancelled << 55.5f << 1234 << false
                                << kInvalidCharacter << false;
        // A trailing space is refused as an invalid character too, even though the digit before it
        // is valid.
        QTest::newRow("'5 ', Enter") << false << "5 " << Close::EnterKey << cancelled << 55.5f << 1234
                                     << false << kInvalidCharacter << false;
        // Twenty digits raise the length message while the entry is still on screen. The result is
        // still Accepted, but nothing is entered.
        QTest::newRow("20 characters, OK") << false << "12345678901234567890" << Close::OkButton << ok
                                           << 55.5f << 1234 << false << kInvalidLength << true;
    }

    // open() rather than exec() keeps the dialog non-blocking, so the test can type and close it
    // directly.
    void numberEntryTyped() {
        QFETCH(bool, decimalMode);
        QFETCH(QString, typed);
        QFETCH(Close, close);
        QFETCH(int, result);
        QFETCH(float, decimalValue);
        QFETCH(int, value);
        QFETCH(bool, entered);
        QFETCH(QString, message);
        QFETCH(bool, entryVisibleDuringMessage);

        WatchingPrompts prompts;
        NumberEntry dialog(prompts);
        // Pointing the prompts at the dialog lets each message record whether the entry was
        // visible when it came up.
        prompts.watched = &dialog;
        dialog.m_decimalMode = decimalMode ? 1 : 0;
        dialog.m_decimalValue = 55.5f;
        dialog.m_value = 1234;
        // Preset to true so that rows expecting false prove that the dialog clears it.
        dialog.m_entered = true;  // from an earlier opening
        dialog.open();

        // Null skips typing, while an empty string still sends the clearing Backspace.
        if (!typed.isNull()) {
            typeInto(dialog.valueEdit(), typed);
        }
        closeWith(dialog, dialog.valueEdit(), dialog.okButton(), dialog.cancelButton(), close);

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.m_decimalValue, decimalValue);
        QCOMPARE(int(dialog.m_value), value);
        QCOMPARE(dialog.m_entered, entered);
        // An empty expected message means the prompts must have recorded no message at all.
        if (message.isEmpty()) {
            QVERIFY(prompts.shown.isEmpty());
        } else {
            QCOMPARE(prompts.shown.size(), 1);
            QCOMPARE(prompts.shown[0].text, message);
            QCOMPARE(prompts.shown[0].title, QStringLiteral("Error"));
            QCOMPARE(prompts.watchedVisible, QList<bool>{entryVisibleDuringMessage});
        }
    }

    // On reopening, the field shows the text that was typed, 37.3, not the stored 37.35.
    void numberEntryReopensWithWhatWasTyped() {
        ScriptedPrompts prompts;
        NumberEntry dialog(prompts);
        dialog.m_decimalMode = 1;
        dialog.m_decimalValue = 55.5f;
        dialog.open();
        typeInto(dialog.valueEdit(), QStringLiteral("37.3"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

        dialog.open();
        QCOMPARE(dialog.valueEdit()->text(), QStringLiteral("37.3"));
        // Rejecting closes the second opening so the dialog is not left on screen.
        dialog.reject();
    }

    // Below unit version 140 the caption is fixed; from 140 on, it shows m_rangeLow and
    // m_rangeHigh as a wavelength range.
    void textEntryCaption_data() {
        QTest::addColumn<int>("unitVersion");
        QTest::addColumn<QString>("caption");

        QTest::newRow("version 139") << 139 << "Text Entry";
        QTest::newRow("version 140") << 140 << "WaveLength Range: 450-490nm";
        QTest::newRow("version 141") << 141 << "WaveLength Range: 450-490nm";
    }

    void textEntryCaption() {
        QFETCH(int, unitVersion);
        QFETCH(QString, caption);

        CTextEntry dialog;
        dialog.m_name = QStringLiteral("Blue");
        dialog.m_rangeLow = 450;
        dialog.m_rangeHigh = 490;
        dialog.m_unitVersion = static_cast<uint16_t>(unitVersion);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("Enter LED Text Name:"));
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("Blue"));
        QCOMPARE(dialog.useWavelengthButton()->text(), QStringLiteral("Use Wavelength as Name"));
        QVERIFY(dialog.okButton()->isDefault());
    }

    // Opening name, whether the wavelength button is clicked first, keys typed, how the dialog
    // closes, and the name and entered flag expected after it.
    void textEntryTyped_data() {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<bool>("useWavelength");
        QTest::addColumn<QString>("typed");  // null: nothing typed
        QTest::addColumn<Close>("close");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("entered");

        const int ok = QDialog::Accepted;
        const int cancelled = QDialog::Rejected;
        // Ten letters typed leave eight, because the field refuses each key past the eighth.
        QTest::newRow("ten letters, OK")
            << "Blue" << false << "ABCDEFGHIJ" << Close::OkButton << ok << "ABCDEFGH" << true;
        QTest::newRow("ten letters, Cancel")
            << "Blue" << false << "ABCDEFGHIJ" << Close::CancelButton << cancelled << "Blue" << false;
        // Escape keeps a name longer than eight untouched.
        QTest::newRow("long unit name, Cancel")
            << "LONGUNITNAME" << false << "" << Close::EscapeKey << cancelled << "LONGUNITNAME" << false;
        // Cut to eight it would be another name: an unchanged name is not entered.
        QTest::newRow("long unit name, OK unchanged")
            << "Violet 405" << false << QString() << Close::OkButton << ok << "Violet 405" << false;
        QTest::newRow("unchanged, Enter")
            << "Blue" << false << QString() << Close::EnterKey << ok << "Blue" << false;
        // Typing the same name again counts as entered, matching the number entry.
        QTest::newRow("the same name typed again, OK")
            << "Blue" << false << "Blue" << Close::OkButton << ok << "Blue" << true;
        // The button fills the field with m_wavelength plus "nm": 405 becomes "405nm".
        QTest::newRow("wavelength, OK")
            << "Blue" << true << QString() << Close::OkButton << ok << "405nm" << true;
        // Enter after the wavelength button still means OK.
        QTest::newRow("wavelength, Enter")
            << "Blue" << true << QString() << Close::EnterKey << ok << "405nm" << true;
        // Pressing the button counts as an entry even when the name already equals the wavelength
        // text.
        QTest::newRow("wavelength on a name that is the wavelength, OK")
            << "405nm" << true << QString() << Close::OkButton << ok << "405nm" << true;
        QTest::newRow("wavelength, Cancel")
            << "Blue" << true << QString() << Close::CancelButton << cancelled << "Blue" << false;
        QTest::newRow("empty, OK") << "Blue" << false << "" << Close::OkButton << ok << "" << true;
        // The u-umlaut arrives as a text-only key event and is kept; of the nine characters, eight
        // remain.
        QTest::newRow("Latin-1, OK") << "Blue" << false << QString::fromUtf8("Gr\xC3\xBCn-nine")
                                     << Close::OkButton << ok << QString::fromUtf8("Gr\xC3\xBCn-nin") << true;
    }

    // m_wavelength is fixed at 405 for every row, which gives the "405nm" expected in the
    // wavelength rows.
    void textEntryTyped() {
        QFETCH(QString, opening);
        QFETCH(bool, useWavelength);
        QFETCH(QString, typed);
        QFETCH(Close, close);
        QFETCH(int, result);
        QFETCH(QString, name);
        QFETCH(bool, entered);

        CTextEntry dialog;
        dialog.m_name = opening;
        dialog.m_wavelength = 405;
        dialog.m_entered = true;  // from an earlier opening
        dialog.open();

        // The button only fills the field; the dialog stays open until OK, Enter or Cancel.
        if (useWavelength) {
            QTest::mouseClick(dialog.useWavelengthButton(), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("405nm"));
        }
        if (!typed.isNull()) {
            typeInto(dialog.nameEdit(), typed);
        }
        // After a click on the wavelength button, Enter goes to that button.
        if (useWavelength && close == Close::EnterKey) {
            // The Return key is sent to the button itself, which has focus after the click, rather
            // than to the field.
            QTest::keyClick(dialog.useWavelengthButton(), Qt::Key_Return);
        } else {
            closeWith(dialog, dialog.nameEdit(), dialog.okButton(), dialog.cancelButton(), close);
        }

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.m_name, name);
        QCOMPARE(dialog.m_entered, entered);
    }

    // What the panel cannot keep as written is not taken: OK says why under the field and leaves
    // the dialog open with the name as it was; put right, the text is taken.
    void textEntryRefusesWhatThePanelCannotKeep_data() {
        // Each row gives the text, whether it is set directly as if pasted, and the refusal
        // expected under the field.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("refusal");

        // The placeholder takes the first offending code point written as U+XXXX.
        const QString control =
            QStringLiteral("a name cannot hold control, line-break or text-direction characters (%1)");
        // Omega is outside Latin-1, so it is refused by name along with its code point.
        QTest::newRow("Greek typed") << QString::fromUtf8("\xCE\xA9mega") << false
                                     << QString::fromUtf8(
                                            "a name can hold only Latin-1 characters, not "
                                            "\"\xCE\xA9\" (U+03A9)");
        // A text-direction override mixed into otherwise plain letters is still refused.
        QTest::newRow("right-to-left override typed")
            << "ab" + QString(QChar(0x202E)) + "cd" << false << control.arg("U+202E");
        // The "pasted" rows use setText, which places line breaks and escape characters in the
        // field without per-key filtering.
        QTest::newRow("lines pasted") << "a\nok\nb" << true << control.arg("U+000A");
        QTest::newRow("escape sequence pasted") << "\x1b[31mX" << true << control.arg("U+001B");
    }

    // The field takes at most eight characters as they are typed or pasted: a ninth is refused
    // at once, never taken and then cut on OK. A longer name the unit gave may be edited down.
    void textEntryTakesEightCharactersAsTyped_data() {
        // Opening name, the keys or clipboard text, whether it is pasted, and the field text
        // expected, which OK must then take unchanged.
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("shown");
        // Twelve keys typed one by one leave the first eight.
        QTest::newRow("ninth letter typed") << "" << "ABCDEFGHIJKL" << false << "ABCDEFGH";
        QTest::newRow("Greek past the eighth character")
            << "" << QString::fromUtf8("ABCDEFGH\xCE\xA9") << false << "ABCDEFGH";
        // A twelve-character paste is refused whole, so the field stays empty rather than keeping
        // a cut prefix.
        QTest::newRow("twelve pasted") << "" << "ABCDEFGHIJKL" << true << "";
        // Each "\b" is a Backspace: two of them shorten "Violet 405" to exactly eight characters.
        QTest::newRow("long unit name shortened") << "Violet 405" << "\b\b" << false << "Violet 4";
    }

    void textEntryTakesEightCharactersAsTyped() {
        QFETCH(QString, opening);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, shown);
        CTextEntry dialog;
        dialog.m_name = opening;
        dialog.open();
        // An empty opening clears the field; otherwise moving to the end without selecting makes
        // Backspace delete from the end instead of clearing the selection.
        if (opening.isEmpty()) {
            dialog.nameEdit()->clear();
        } else {
            dialog.nameEdit()->end(false);
        }
        if (pasted) {
            // Pasting from the clipboard goes through the field's own input handling, unlike the
            // setText used in the refusal test.
            QApplication::clipboard()->setText(typed);
            dialog.nameEdit()->paste();
        } else {
            // Characters are sent one by one so that a "\b" marker becomes a Backspace key.
            for (const QChar c : typed) {
                if (c == QLatin1Char('\b')) {
                    QTest::keyClick(dialog.nameEdit(), Qt::Key_Backspace);
                } else {
                    typeInto(dialog.nameEdit(), QString(c));
                }
            }
        }
        // The field must already hold the limited text before OK, and OK then stores exactly that.
        QCOMPARE(dialog.nameEdit()->text(), shown);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.m_name, shown);
    }

    void textEntryRefusesWhatThePanelCannotKeep() {
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(QString, refusal);

        CTextEntry dialog;
        dialog.m_name = QStringLiteral("Blue");
        dialog.open();
        // The refusal label starts hidden.
        QVERIFY(!dialog.refusalLabel()->isVisible());
        if (pasted) {
            dialog.nameEdit()->setText(text);
        } else {
            typeInto(dialog.nameEdit(), text);
        }
        // The text is accepted into the field unchanged; it is checked only when OK is pressed.
        QCOMPARE(dialog.nameEdit()->text(), text);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // An empty refusal means OK closes the dialog and stores the name as LedName::Cut makes
        // it.
        if (refusal.isEmpty()) {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.m_name, LedName::Cut(text));
            return;
        }
        // On refusal the dialog stays open and m_name keeps its opening value.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.m_name, QStringLiteral("Blue"));
        QVERIFY(dialog.refusalLabel()->isVisible());
        QCOMPARE(dialog.refusalLabel()->text(), refusal);
        // The whole message shows.
        QVERIFY(dialog.size().height() >= dialog.sizeHint().height());
        QVERIFY(dialog.refusalLabel()->height() >=
                dialog.refusalLabel()->heightForWidth(dialog.refusalLabel()->width()));

        // Replacing the text with a valid name and pressing Enter accepts it with no further
        // refusal.
        dialog.nameEdit()->setText(QStringLiteral("Green"));
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.m_name, QStringLiteral("Green"));
        // Opened again, the dialog starts without the message.
        dialog.open();
        QVERIFY(!dialog.refusalLabel()->isVisible());
        dialog.reject();
    }

    // What the panel does with a name after the dialog: the 8-bit field holds the typed name or,
    // when the name cannot be stored, keeps what it had.
    void textEntryIntoChannelField_data() {
        // Each row scripts one text entry and gives the bytes the 8-bit field is expected to hold
        // afterwards.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("field");

        // The e-acute characters are stored as the single Latin-1 byte E9 each.
        QTest::newRow("Latin-1, OK") << QString::fromUtf8("\xC3\xA9t\xC3\xA9") << true
                                     << QByteArray("\xE9t\xE9");
        // Never "?A?BCDEF": what cannot be kept is not taken.
        QTest::newRow("Greek and a pair, OK") << QString::fromUtf8(
                                                     "\xCE\xA9"
                                                     "A\xF0\x9F\x98\x80"
                                                     "BCDEFGH")
                                              << true << QByteArray("LONGUNITNAME");
        // Cancel leaves the field with the name it had, even though that name is longer than
        // eight.
        QTest::newRow("Cancel keeps the long unit name") << "XYZ" << false << QByteArray("LONGUNITNAME");
    }

    void textEntryIntoChannelField() {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QByteArray, field);

        // The buffer begins with a twelve-character name, longer than the dialog's eight.
        char channelName[50] = "LONGUNITNAME";
        ScriptedPrompts prompts;
        // One scripted entry: the row's text and OK flag, with the third flag false.
        prompts.entries.append({typed, ok, false});
        CTextEntry dialog;
        dialog.m_name = LedName::FromNarrow(channelName);
        prompts.runTextEntry(dialog);
        // Storing writes the dialog's name back into the buffer, and the rows expect the old bytes
        // kept when the name cannot be stored.
        LedName::Store(dialog.m_name, channelName);
        QCOMPARE(QByteArray(channelName), field);
    }

    // The double runs the dialogs' own OK code, so panel tests see the same fields and messages.
    void scriptedPromptsRunTheDialogsCode() {
        // Entries are used in order, one per run: the first accepts 37.3, the second "-5" gets
        // rejected, the third has no text and ends with the wavelength name, and the fourth is
        // cancelled.
        ScriptedPrompts prompts;
        prompts.entries = {{QStringLiteral("37.3"), true, false},
                           {QStringLiteral("-5"), true, false},
                           {std::nullopt, true, true},
                           {QStringLiteral("ABCDEFGHIJ"), false, false}};

        NumberEntry number(prompts);
        number.m_decimalMode = 1;
        number.m_decimalValue = 55.5f;
        prompts.runNumberEntry(number);
        // The scripted 37.3 goes through the dialog's own conversion and is stored as 37.35, as in
        // the dialog tests.
        QCOMPARE(number.m_decimalValue, 37.35f);
        QCOMPARE(number.result(), int(QDialog::Accepted));
        prompts.runNumberEntry(number);
        // The rejected "-5" leaves the earlier value and records a single invalid-character
        // message.
        QCOMPARE(number.m_decimalValue, 37.35f);
        QCOMPARE(number.result(), int(QDialog::Rejected));
        QCOMPARE(prompts.texts(), QStringList{kInvalidCharacter});

        CTextEntry text;
        text.m_name = QStringLiteral("Blue");
        text.m_wavelength = 470;
        text.m_unitVersion = 140;
        text.m_rangeLow = 460;
        text.m_rangeHigh = 480;
        prompts.runTextEntry(text);
        // The third entry, with no text and its last flag set, ends with "470nm", built from
        // m_wavelength 470.
        QCOMPARE(text.m_name, QStringLiteral("470nm"));
        prompts.runTextEntry(text);
        // The cancelled fourth entry keeps the name from the third.
        QCOMPARE(text.m_name, QStringLiteral("470nm"));
        QCOMPARE(text.result(), int(QDialog::Rejected));

        // Nothing scripted: cancelled untouched.
        prompts.runNumberEntry(number);
        QCOMPARE(number.m_decimalValue, 37.35f);
        QCOMPARE(number.result(), int(QDialog::Rejected));

        // Every run is recorded, the unscripted one included, with the caption and field text it
        // opened with. The second shows 37.3, the text typed before, and the text entry at version
        // 140 shows the 460-480 range.
        QCOMPARE(prompts.entriesShown.size(), 5);
        QCOMPARE(prompts.entriesShown[0].caption, QStringLiteral("Entry"));
        QCOMPARE(prompts.entriesShown[0].fieldText, QStringLiteral("55.5"));
        QCOMPARE(prompts.entriesShown[1].fieldText, QStringLiteral("37.3"));
        QCOMPARE(prompts.entriesShown[2].caption, QStringLiteral("WaveLength Range: 460-480nm"));
        QCOMPARE(prompts.entriesShown[2].fieldText, QStringLiteral("Blue"));
        QCOMPARE(prompts.entriesShown[3].fieldText, QStringLiteral("470nm"));

        CError popup;
        // Showing an error records its code and sets the popup's message code.
        prompts.showError(popup, 1);
        QCOMPARE(prompts.errors, QList<uint8_t>{1});
        QCOMPARE(int(popup.m_messageCode), 1);
    }

    // The real prompts block in each dialog's modal loop, so each step is queued with whenModal
    // before the call that opens the dialog.
    void qtPromptsRunTheRealDialogsModally() {
        QtPrompts prompts;

        NumberEntry number(prompts);
        number.m_decimalMode = 0;
        number.m_value = 7;
        QString shown;
        whenModal([&shown](QWidget* modal) {
            auto* dialog = qobject_cast<NumberEntry*>(modal);
            QVERIFY(dialog);
            // The field text is read before typing, to check that the opening value 7 is shown.
            shown = dialog->valueEdit()->text();
            // Typing replaces the selected "7"; the keypad Enter accepts, as Return does.
            QTest::keyClicks(dialog->valueEdit(), QStringLiteral("300"));
            QTest::keyClick(dialog->valueEdit(), Qt::Key_Enter);
        });
        prompts.runNumberEntry(number);
        QCOMPARE(shown, QStringLiteral("7"));
        QCOMPARE(number.result(), int(QDialog::Accepted));
        QCOMPARE(int(number.m_value), 300);

        CTextEntry text;
        text.m_name = QStringLiteral("Blue");
        text.m_wavelength = 590;
        // A wavelength of 590 makes the button produce "590nm", which OK then stores.
        whenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<CTextEntry*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->useWavelengthButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        prompts.runTextEntry(text);
        QCOMPARE(text.result(), int(QDialog::Accepted));
        QCOMPARE(text.m_name, QStringLiteral("590nm"));

        CError popup;
        whenModal([](QWidget* modal) {
            auto* shownPopup = qobject_cast<CError*>(modal);
            QVERIFY(shownPopup);
            QCOMPARE(int(shownPopup->m_messageCode), 1);
            // A click at this point inside the popup closes it, and the test expects a Rejected
            // result.
            QTest::mouseClick(shownPopup, Qt::LeftButton, {}, QPoint(200, 166));
        });
        prompts.showError(popup, 1);
        QCOMPARE(popup.result(), int(QDialog::Rejected));
        QVERIFY(!popup.isVisible());
    }

    // When the unit goes, whatever is open closes, innermost first, each as if dismissed: nothing
    // the user typed or chose comes back. Later questions still show, until closed for good.
    void qtPromptsCloseEveryOpenDialogUnapplied() {
        QWidget window;
        QtPrompts prompts(&window);
        QDialog outer(&window);
        NumberEntry number(prompts, &window);
        number.m_decimalMode = 0;
        number.m_value = 7;
        // Counted while the whole stack is open; the test expects five visible top-level widgets.
        int openWhenClosing = 0;
        std::optional<Prompts::FavouriteOption> option;
        std::optional<QString> path;
        std::optional<Prompts::Answer> answer;
        whenModal([&](QWidget*) {
            whenModal([&](QWidget* entry) {
                QTest::keyClicks(static_cast<NumberEntry*>(entry)->valueEdit(), QStringLiteral("300"));
                whenModal([&](QWidget*) {
                    whenModal([&](QWidget*) {
                        whenModal([&](QWidget*) {
                            for (QWidget* widget : QApplication::topLevelWidgets()) {
                                openWhenClosing += widget->isVisible() ? 1 : 0;
                            }
                            // KeepAsking closes the whole stack, and each blocking call returns as
                            // if dismissed: No, an empty path, Cancel and Rejected.
                            prompts.closeOpenDialogs(Prompts::Closing::KeepAsking);
                        });
                        answer = prompts.message(QStringLiteral("Keep it?"), QStringLiteral("Question"),
                                                 Prompts::Buttons::YesNo, Prompts::Icon::Question);
                    });
                    path = prompts.saveFileName(QStringLiteral("Text (*.txt)"));
                });
                option = prompts.favouriteOptions();
            });
            prompts.runNumberEntry(number);
        });
        QCOMPARE(prompts.runModal(outer), int(QDialog::Rejected));

        QCOMPARE(openWhenClosing, 5);
        QCOMPARE(answer, std::optional<Prompts::Answer>(Prompts::Answer::No));
        QCOMPARE(path, std::optional<QString>(QString()));
        QCOMPARE(option, std::optional<Prompts::FavouriteOption>(Prompts::FavouriteOption::Cancel));
        QCOMPARE(number.result(), int(QDialog::Rejected));
        // The "300" typed into the entry is discarded, so the value stays 7.
        QCOMPARE(int(number.m_value), 7);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // The message about it and the save question still come.
        whenModal([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QCOMPARE(prompts.message(QStringLiteral("Save?"), QStringLiteral("Save"), Prompts::Buttons::YesNo,
                                 Prompts::Icon::Question),
                 Prompts::Answer::Yes);

        // Once the panel has ended, nothing shows any more.
        prompts.closeOpenDialogs(Prompts::Closing::ForGood);
        bool shown = false;
        whenModal([&shown](QWidget* modal) { shown = modal != nullptr; });
        QCOMPARE(prompts.message(QStringLiteral("Late"), QStringLiteral("Late"), Prompts::Buttons::YesNo,
                                 Prompts::Icon::Question),
                 Prompts::Answer::No);
        // The value is reset so that a changed value would show if the entry ran after ForGood.
        number.m_value = 7;
        prompts.runNumberEntry(number);
        QCOMPARE(number.result(), int(QDialog::Rejected));
        QCOMPARE(prompts.openFileName(QStringLiteral("Text (*.txt)")), QString());
        // The wait lets the queued timer fire, so shown reflects that no modal widget came up.
        QTest::qWait(20);
        QVERIFY(!shown);
    }

    // A key held down repeats into whichever window has the keyboard next: in a dialog, a key's
    // repeats act only when it went down there; a fresh press acts as always.
    void heldKeysRepeatOnlyWhereTheyWentDown() {
        QtPrompts prompts;
        NumberEntry number(prompts);
        number.m_decimalMode = 0;
        QStringList texts;
        bool stillOpen = false;
        whenModal([&](QWidget* modal) {
            auto* entry = qobject_cast<NumberEntry*>(modal);
            QVERIFY(entry);
            QWindow* window = entry->windowHandle();
            // Each event goes to the window handle, as a platform key event would, with an
            // explicit timestamp, and the field text is recorded after each one.
            const auto key = [&](QEvent::Type type, int code, const char* text, bool repeat, ulong time) {
                QKeyEvent event(type, code, Qt::NoModifier, QString::fromLatin1(text), repeat);
                event.setTimestamp(time);
                QGuiApplication::sendEvent(window, &event);
                texts << entry->valueEdit()->text();
            };
            entry->valueEdit()->setText(QStringLiteral("12345"));
            // Escape went down in the panel and repeats here, marked or not: the entry stays.
            key(QEvent::KeyPress, Qt::Key_Escape, "", true, 0);
            // A release and a press at the same time are taken as a repeat without the repeat
            // flag, so this Escape is ignored as well.
            key(QEvent::KeyRelease, Qt::Key_Escape, "", false, 500);
            key(QEvent::KeyPress, Qt::Key_Escape, "", false, 500);
            // A marked repeat of a key that did not go down here is ignored, so no 6 is typed.
            key(QEvent::KeyPress, Qt::Key_6, "6", true, 520);
            // Backspace pressed here repeats here, marked or only by its time.
            key(QEvent::KeyPress, Qt::Key_Backspace, "", false, 600);
            key(QEvent::KeyPress, Qt::Key_Backspace, "", true, 640);
            key(QEvent::KeyRelease, Qt::Key_Backspace, "", false, 680);
            key(QEvent::KeyPress, Qt::Key_Backspace, "", false, 680);
            // Sampled before the fresh Escape, to prove the ignored Escapes left the entry open.
            stillOpen = entry->isVisible();
            // A fresh Escape closes it.
            key(QEvent::KeyPress, Qt::Key_Escape, "", false, 900);
        });
        prompts.runNumberEntry(number);
        QVERIFY(stillOpen);
        QCOMPARE(texts, (QStringList{"12345", "12345", "12345", "12345", "1234", "123", "123", "12", "12"}));
        QCOMPARE(number.result(), int(QDialog::Rejected));
    }

    // Each row names the command link to click, or is empty to press Escape, and gives the answer
    // expected.
    void qtPromptsAskTheFavouriteOptions_data() {
        QTest::addColumn<QString>("link");  // empty: Escape
        QTest::addColumn<Prompts::FavouriteOption>("answer");
        QTest::newRow("Save") << "Save" << Prompts::FavouriteOption::Save;
        QTest::newRow("Load") << "Load" << Prompts::FavouriteOption::Load;
        QTest::newRow("Delete") << "Delete" << Prompts::FavouriteOption::Delete;
        QTest::newRow("Cancel") << "Cancel" << Prompts::FavouriteOption::Cancel;
        QTest::newRow("Escape") << "" << Prompts::FavouriteOption::Cancel;
    }

    // Title, instruction and content, then the four command links in their order.
    void qtPromptsAskTheFavouriteOptions() {
        QFETCH(QString, link);
        QFETCH(Prompts::FavouriteOption, answer);
        QWidget window;
        QtPrompts prompts(&window);
        QStringList texts;
        whenModal([&](QWidget* modal) {
            QVERIFY(modal);
            // The options dialog must be parented to the window the prompts were given.
            QCOMPARE(modal->parentWidget(), &window);
            texts << modal->windowTitle();
            for (const QLabel* label : modal->findChildren<QLabel*>()) {
                texts << label->text();
            }
            QCommandLinkButton* chosen = nullptr;
            for (QCommandLinkButton* button : modal->findChildren<QCommandLinkButton*>()) {
                texts << button->text();
                // Every link shows whole: none cut off at the dialog's bottom edge.
                QVERIFY2(modal->rect().contains(button->geometry()),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                        .arg(button->text())
                                        .arg(button->x())
                                        .arg(button->y())
                                        .arg(button->width())
                                        .arg(button->height())
                                        .arg(modal->width())
                                        .arg(modal->height())));
                if (button->text() == link) {
                    chosen = button;
                }
            }
            // With no link chosen, Escape must give Cancel, the same as the Cancel link.
            if (chosen) {
                QTest::mouseClick(chosen, Qt::LeftButton);
            } else {
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        QCOMPARE(prompts.favouriteOptions(), answer);
        // The expected order is the title, the two labels, then the links Save, Load, Delete and
        // Cancel.
        QCOMPARE(texts, (QStringList{"Options", "Please Save/Load/Delete", "Select Option", "Save", "Load",
                                     "Delete", "Cancel"}));
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need; the moc include is required
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(EntryDialogsTest)
#include "tst_entrydialogs.moc"
