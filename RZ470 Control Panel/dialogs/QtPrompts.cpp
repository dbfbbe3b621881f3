/*
 * Shows the panel's modal questions as Qt dialogs parented to one window: message boxes, number
 * and text entry, error popups, the favourites menu and file choosers. Every dialog goes through
 * run, which lists it in open_ while its exec loop runs and stops a key still held from the window
 * before from answering it. closeOpenDialogs ends each listed dialog as rejected, newest first.
 * After a ForGood close, run refuses every later dialog at once, returning Rejected without
 * showing it.
 */
#include "QtPrompts.h"

#include "CError.h"
#include "CTextEntry.h"
#include "HeldKeyFilter.h"
#include "NumberEntry.h"

#include <QCommandLinkButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Maps the panel's icon kinds onto QMessageBox's; None falls through to NoIcon.
QMessageBox::Icon toQtIcon(Prompts::Icon icon) {
    switch (icon) {
        case Prompts::Icon::Information:
            return QMessageBox::Information;
        case Prompts::Icon::Warning:
            return QMessageBox::Warning;
        case Prompts::Icon::Error:
            return QMessageBox::Critical;
        case Prompts::Icon::Question:
            return QMessageBox::Question;
        case Prompts::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

Prompts::Answer QtPrompts::message(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    QMessageBox box(toQtIcon(icon), title, text,
                    buttons == Buttons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                    parent_);
    const int chosen = run(box);
    // With Buttons::Ok the answer is Ok whatever exec returned, even for a box refused by run;
    // with YesNo anything but Yes, a closed or refused box included, reads as No.
    if (buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPrompts::runNumberEntry(NumberEntry& dialog) {
    run(dialog);
}

void QtPrompts::runTextEntry(CTextEntry& dialog) {
    run(dialog);
}

void QtPrompts::showError(CError& popup, uint8_t code) {
    // The code is stored and a repaint asked for before the popup runs, so it shows this message
    // and not the last one.
    popup.m_messageCode = code;
    popup.update();
    run(popup);
}

Prompts::FavouriteOption QtPrompts::favouriteOptions() {
    struct Link {
        const char* text;
        FavouriteOption option;
    };
    static constexpr Link kLinks[] = {{"Save", FavouriteOption::Save},
                                      {"Load", FavouriteOption::Load},
                                      {"Delete", FavouriteOption::Delete},
                                      {"Cancel", FavouriteOption::Cancel}};

    QDialog dialog(parent_);
    dialog.setWindowTitle(QString::fromLatin1(kOptionsTitle));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(&dialog);
    // Sized to all its rows: a size taken before the links had laid out their two-line height
    // cut off the last of them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* instruction = new QLabel(QString::fromLatin1(kOptionsInstruction), &dialog);
    QFont larger = instruction->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    larger.setBold(true);
    instruction->setFont(larger);
    layout->addWidget(instruction);
    layout->addWidget(new QLabel(QString::fromLatin1(kOptionsContent), &dialog));
    for (const Link& link : kLinks) {
        auto* button = new QCommandLinkButton(QString::fromLatin1(link.text), &dialog);
        const int code = static_cast<int>(link.option);
        // Each link ends the dialog with its option's integer value as the result; the lambda
        // holds the stack dialog by reference, which stays valid because the dialog lives until
        // this function returns.
        QObject::connect(button, &QCommandLinkButton::clicked, &dialog,
                         [&dialog, code] { dialog.done(code); });
        layout->addWidget(button);
    }
    const int chosen = run(dialog);
    // The result is matched against each option's value; a result matching none becomes Cancel.
    for (const Link& link : kLinks) {
        if (chosen == static_cast<int>(link.option)) {
            return link.option;
        }
    }
    return FavouriteOption::Cancel;
}

QString QtPrompts::openFileName(const QString& filters) {
    QFileDialog dialog(parent_, QString(), QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // selectedFiles().value(0) gives an empty string when the list is empty, so a cancelled,
    // refused or empty choice all return an empty name.
    return run(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtPrompts::saveFileName(const QString& filters) {
    QFileDialog dialog(parent_, QString(), QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

int QtPrompts::runModal(QDialog& dialog) {
    return run(dialog);
}

int QtPrompts::run(QDialog& dialog) {
    // Set to rejected as well as returned, so a caller reading dialog.result() sees the same
    // answer as one reading the return value.
    if (closedForGood_) {
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    // open_ holds QPointers, so a dialog destroyed while still listed reads as null in
    // closeOpenDialogs rather than dangling.
    open_.emplace_back(&dialog);
    // Not to be answered by a key still held from the window before it.
    const HeldKeyFilter heldKeys(dialog);
    const int result = dialog.exec();
    // Only this dialog's entry is removed, so nested runs each take out their own entry as their
    // exec returns.
    open_.erase(std::remove(open_.begin(), open_.end(), QPointer<QDialog>(&dialog)), open_.end());
    return result;
}

void QtPrompts::closeOpenDialogs(Closing closing) {
    // ForGood is kept once set: a later ordinary close does not lift the refusal in run.
    closedForGood_ = closedForGood_ || closing == Closing::ForGood;
    // done(), not reject(): a dialog's own reject may ask a question of its own (the demo loop
    // offers to keep its settings). Each loop ends once control is back in it; one already
    // ended but not yet returned is turned to rejected too, so its answer is not applied.
    const std::vector<QPointer<QDialog>> open = open_;
    // Works on a copy because returning exec loops may erase from open_; newest first, so an inner
    // dialog is ended before the one that opened it.
    for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog) {
        if (*dialog != nullptr) {
            (*dialog)->done(QDialog::Rejected);
        }
    }
}
