/*
 * Turns the demo loop's dialog boxes, stored defaults and settings file into DemoLoopSettings'
 * fields, and back again. Validate builds the step order from the order boxes in scratch arrays
 * and commits it only when every box passes. The time boxes are clamped through an atoi-like
 * leading integer. The file is three lines of number lists: FileText writes them, and ReadFileText
 * feeds each line through ApplyStored as one partial list, so absent entries keep their values.
 */
#include "DemoLoopSettings.h"

#include "NumberList.h"
#include "PanelSettings.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int kTimes = 2;

// The leading integer the way atoi reads it: none gives 0, and a number beyond the 32-bit range
// saturates.
int64_t LeadingInteger(const QString& text) {
    int at = 0;
    const int64_t number = settings::ScanInteger(text, at).value_or(0);
    // Example: digits beyond 2147483647 read as 2147483647, which the callers then clamp to
    // kMaxTime.
    return std::clamp<int64_t>(number, std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max());
}

// An order box's step number: the whole box is one decimal integer, or there is none.
std::optional<int> StepNumber(const QString& text) {
    bool ok = false;
    // toInt fails on any character left after trimming, so "2a" is no step while " 2 " is step 2.
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QByteArray NumbersLine(const std::vector<int>& numbers) {
    return settings::NumberList(numbers, true).toLatin1() + "\r\n";
}

template <size_t N>
std::vector<int> AsNumbers(const std::array<uint8_t, N>& values) {
    return std::vector<int>(values.begin(), values.end());
}

// The next line, at most kFileLineLength characters of it: a longer line is still one line, its
// excess dropped rather than read as the lines after it. Nothing at the end of the text.
std::optional<QByteArray> NextLine(const QByteArray& text, int& at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    const int from = at;
    int end = static_cast<int>(text.indexOf('\n', from));
    end = end < 0 ? static_cast<int>(text.size()) : end;
    // at moves past the newline, or one past the end when there is none, so the next call returns
    // nothing.
    at = end + 1;
    // Example: a 150-character line yields its first 99 characters, and the next call starts after
    // its newline.
    QByteArray line = text.mid(from, std::min(end - from, DemoLoopSettings::kFileLineLength));
    // The line is a C string: a NUL ends it.
    const int nul = static_cast<int>(line.indexOf('\0'));
    if (nul >= 0) {
        line.truncate(nul);
    }
    return line;
}

}  // namespace

bool DemoLoopSettings::IsSelected(int position) const {
    return position >= 0 && position < kPositions && m_selected[static_cast<size_t>(position)] != 0;
}

std::array<uint8_t, DemoLoopSettings::kPositions> DemoLoopSettings::LoopPositions() const {
    std::array<uint8_t, kPositions> positions{};
    // Only the first m_loopCount slots count; m_loopCount is 0 until Validate sets it, so before
    // that the loop has no positions.
    for (int step = 0; step < m_loopCount && step < kPositions; ++step) {
        const uint8_t position = m_loopOrder[static_cast<size_t>(step)];
        if (position < kPositions) {
            positions[position] = 1;
        }
    }
    return positions;
}

int DemoLoopSettings::SelectedCount() const {
    return static_cast<int>(
        std::count_if(m_selected.begin(), m_selected.end(), [](uint8_t s) { return s != 0; }));
}

DemoLoopSettings::Verdict DemoLoopSettings::Validate(const OrderTexts& orderTexts) {
    // Scratch arrays, so an invalid order returns before m_loopOrder or m_loopCount changes.
    std::array<uint8_t, kPositions> order{};
    std::array<int, kPositions> steps{};
    int count = 0;
    for (int i = 0; i < kPositions; ++i) {
        const QString& text = orderTexts[static_cast<size_t>(i)];
        if (!IsSelected(i)) {
            if (!text.trimmed().isEmpty()) {
                return Verdict::InvalidOrder;
            }
            continue;
        }
        const std::optional<int> step = StepNumber(text);
        if (!step || *step < 1 || *step > kPositions) {
            return Verdict::InvalidOrder;
        }
        // A slot holding 0 is free, even when CH1 took it.
        uint8_t& slot = order[static_cast<size_t>(*step - 1)];
        // Example: CH1 typed 2 leaves slot 1 holding 0, so CH2 also typed 2 is accepted and takes
        // the slot.
        if (slot != 0) {
            return Verdict::InvalidOrder;
        }
        slot = static_cast<uint8_t>(i);
        steps[static_cast<size_t>(i)] = *step;
        ++count;
    }
    // No selected step may exceed the number of selected positions. Example: three selected
    // positions numbered 1, 2 and 4 fail here; unselected entries stay 0 and never trip it.
    if (std::any_of(steps.begin(), steps.end(), [count](int step) { return step > count; })) {
        return Verdict::InvalidOrder;
    }
    m_loopCount = static_cast<uint8_t>(count);
    m_loopOrder = order;

    int hdSelected = 0;
    for (int i = kFirstHd; i <= kLastHd; ++i) {
        hdSelected += IsSelected(i) ? 1 : 0;
    }
    // Example: positions 3 and 5 selected with an on time of 200 ms fail, since 200 <
    // kHdMinOnTime.
    if (hdSelected >= 2 && (m_onTime < kHdMinOnTime || m_offTime < kHdMinOffTime)) {
        return Verdict::HdTimesTooShort;
    }
    return Verdict::Valid;
}

DemoLoopSettings::OrderTexts DemoLoopSettings::OrderBoxTexts() const {
    OrderTexts texts;
    const int steps = SelectedCount();
    for (int j = 1; j <= steps; ++j) {
        const int position = m_loopOrder[static_cast<size_t>(j - 1)];
        // Slot value 0 counts as CH1 only when CH1 is selected, because 0 is also what an unused
        // slot holds.
        if ((position == 0 && !IsSelected(0)) || position >= kPositions) {
            continue;
        }
        texts[static_cast<size_t>(position)] = QString::number(j);
    }
    return texts;
}

uint16_t DemoLoopSettings::OnTimeFromText(const QString& text) {
    if (text.isEmpty()) {
        return kMinOnTime;
    }
    // Example: "5" gives kMinOnTime (10), and "70000" gives 65535.
    return static_cast<uint16_t>(std::clamp<int64_t>(LeadingInteger(text), kMinOnTime, kMaxTime));
}

uint16_t DemoLoopSettings::OffTimeFromText(const QString& text) {
    if (text.isEmpty()) {
        return 0;
    }
    // A negative number clamps to 0.
    return static_cast<uint16_t>(std::clamp<int64_t>(LeadingInteger(text), 0, kMaxTime));
}

void DemoLoopSettings::Reset() {
    m_selected.fill(0);
    m_loopOrder.fill(0);
}

void DemoLoopSettings::ApplyStored(const StoredDemoLoop& stored) {
    for (size_t i = 0; i < stored.selection.size() && i < m_selected.size(); ++i) {
        m_selected[i] = stored.selection[i] != 0 ? 1 : 0;
    }
    for (size_t i = 0; i < stored.order.size() && i < m_loopOrder.size(); ++i) {
        // Each order entry is cut to its low byte, not clamped: a stored 300 becomes 44.
        m_loopOrder[i] = static_cast<uint8_t>(stored.order[i] & 0xFF);
    }
    if (!stored.times.empty()) {
        m_onTime = static_cast<uint16_t>(stored.times[0] & 0xFFFF);
    }
    // times[1] is the off time; a single stored time sets only the on time.
    if (stored.times.size() >= kTimes) {
        m_offTime = static_cast<uint16_t>(stored.times[1] & 0xFFFF);
    }
}

QByteArray DemoLoopSettings::FileText() const {
    return NumbersLine(AsNumbers(m_selected)) + NumbersLine(AsNumbers(m_loopOrder)) +
           NumbersLine({m_onTime, m_offTime});
}

void DemoLoopSettings::ReadFileText(const QByteArray& bytes) {
    // The file is read as text: CR LF pairs are single line ends.
    QByteArray text = bytes;
    // A bare LF also ends a line; a lone CR stays in the line's text.
    text.replace("\r\n", "\n");
    int at = 0;
    // All three lines are split off before any is applied, and each is applied only if it was
    // present.
    const std::optional<QByteArray> selection = NextLine(text, at);
    const std::optional<QByteArray> order = NextLine(text, at);
    const std::optional<QByteArray> times = NextLine(text, at);
    if (selection) {
        ApplySelection(QString::fromLatin1(*selection));
    }
    if (order) {
        ApplyOrder(QString::fromLatin1(*order));
    }
    if (times) {
        ApplyTimes(QString::fromLatin1(*times));
    }
}

void DemoLoopSettings::ApplySelection(const QString& line) {
    StoredDemoLoop part;
    // At most kPositions numbers are read from the line; a shorter list leaves the later
    // selections as they were.
    part.selection = settings::LeadingNumbers(line, kPositions);
    ApplyStored(part);
}

void DemoLoopSettings::ApplyOrder(const QString& line) {
    StoredDemoLoop part;
    part.order = settings::LeadingNumbers(line, kPositions);
    ApplyStored(part);
}

void DemoLoopSettings::ApplyTimes(const QString& line) {
    StoredDemoLoop part;
    part.times = settings::LeadingNumbers(line, kTimes);
    ApplyStored(part);
}
