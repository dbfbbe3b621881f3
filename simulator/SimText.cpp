/*
 * Implements the text helpers with standard library calls. parseNumber is the strict base that
 * parseList builds on, trim and splitWords return views into the caller's text, and the Latin-1
 * converters handle the one- and two-byte UTF-8 forms.
 */
#include "SimText.h"

#include <charconv>
#include <cstdio>

namespace simtext {

std::optional<unsigned long> parseNumber(std::string_view text, unsigned long max) {
    int base = 10;
    // The hex prefix counts only with digits after it: "0x1F" gives 31, while "0x" alone stays
    // decimal and fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars accepts a leading '-' for unsigned types on some library versions; refuse it here.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    // The whole text must be consumed and the value must be at most max; an overflow of unsigned
    // long sets ec.
    if (ec != std::errc() || ptr != end || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::vector<unsigned long>> parseList(std::string_view text, size_t count, unsigned long max) {
    std::vector<unsigned long> values;
    while (values.size() < count) {
        const size_t comma = text.find(',');
        // Each item is trimmed, so "1, 2,3" with count 3 gives 1, 2 and 3. "1,2" with count 3
        // stops early and fails the size check.
        const auto value = parseNumber(trim(text.substr(0, comma)), max);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (values.size() != count || text.find(',') != std::string_view::npos)
        return std::nullopt;
    return values;
}

std::string_view trim(std::string_view text) {
    const char* spaces = " \t\r\n";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
        return {};
    // Text made only of spaces returns an empty view.
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < text.size()) {
        // Only spaces and tabs separate words, and runs of them make no empty words.
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        if (end > pos)
            words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

bool isStorableText(std::string_view text, size_t maxLength) {
    if (text.size() > maxLength)
        return false;
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass, so both UTF-8 and Latin-1 text count as storable.
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

std::optional<std::string> latin1FromUtf8(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        // Latin-1 reaches U+00FF: two bytes, the lead C2 or C3. Anything else is beyond it or no
        // UTF-8 at all.
        if ((byte != 0xC2 && byte != 0xC3) || i + 1 >= utf8.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // The lead byte's low two bits and the continuation byte's six give the code: C3 A9
        // becomes (3 << 6) | 0x29 = 0xE9.
        out += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
        ++i;
    }
    return out;
}

std::string utf8FromLatin1(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Bytes from 0x80 up become two UTF-8 bytes: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string hexWord(uint16_t value) {
    char buffer[8];
    // Eight bytes hold "0x", four digits and the NUL: 0x1A prints as "0x001A".
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(value));
    return buffer;
}

}  // namespace simtext
