#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class PanelPainter;

// The four unit indicators along the top edge of every screen, and beside them the notice of
// what the panel did or could not do to the unit (a command the unit refused, LEDs switched off
// for the light guide), which no dialog may tell: a dialog would hold up the poll.
class StatusBar {
public:
    explicit StatusBar(PanelPainter& painter) : painter_(painter) {}

    // The four icons, lit or dim from the unit status word, and the notice.
    void DrawStatusIcons(uint16_t unitStatus);
    // The icons, then their labels.
    void DrawStatusBar(uint16_t unitStatus);

    // Where the notice comes from; none by default.
    void SetNoticeSource(std::function<QString()> source) { noticeSource_ = std::move(source); }
    QString Notice() const { return noticeSource_ ? noticeSource_() : QString(); }
    // Whether the notice differs from the one last drawn.
    bool NoticeChanged() const { return Notice() != shownNotice_; }

    // The notice's texts.
    static QString RefusedText(const QString& call);
    static QString LightGuideOffText();

private:
    void DrawNotice();

    PanelPainter& painter_;
    std::function<QString()> noticeSource_;
    QString shownNotice_;
};
