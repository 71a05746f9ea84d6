/*
 * Makes arbitrary bytes displayable as one row of text. It walks the string one UTF-8 character at
 * a time and keeps printable characters. Control characters, C1 controls, bidirectional controls
 * and invalid bytes become visible escapes, and the result is cut after a character limit with
 * "...".
 */
#include "ShownText.h"

#include "GeneralData.h"

#include <cstdio>

namespace brelloc {

namespace {

std::string Hex(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool ReordersText(unsigned code)
{
    // These are the Unicode bidirectional marks, embeddings, overrides and isolates, which can
    // reorder the text around them.
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

// The length of the UTF-8 sequence at text[at] and its code point, or 0
// when the bytes there are no valid sequence.
std::size_t ReadCharacter(const std::string& text, std::size_t at, unsigned& code)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(at);
    std::size_t length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3
                                          : (first >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // Keeps the payload bits of the lead byte: for two bytes 0x7F >> 2 = 0x1F keeps 5 bits, for
    // three bytes 4 bits and for four bytes 3 bits.
    code = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    static const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (0xC0 0x80 decodes to 0, below 0x80), surrogates and values past
    // U+10FFFF.
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string ShownText(const std::string& text)
{
    return ShownText(text, kRowTextLimit);
}

std::string ShownText(const std::string& text, std::size_t limit)
{
    std::string shown;
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // The limit counts characters and escapes, not bytes, and "..." is added only when text
        // remains.
        if (characters == limit)
            return shown + "...";
        unsigned code = 0;
        const std::size_t length = ReadCharacter(text, at, code);
        if (length == 0) {
            shown += Hex("\\x%02X", static_cast<unsigned char>(text[at]));
            at += 1;
        } else {
            if (code < 0x20 || code == 0x7F)
                shown += Hex("\\x%02X", code);
            else if ((code >= 0x80 && code < 0xA0) || ReordersText(code))
                shown += Hex("\\u%04X", code);
            else
                shown.append(text, at, length);
            at += length;
        }
        ++characters;
    }
    return shown;
}

} // namespace brelloc
