/*
 * Converts between UTF-8 and Windows-1252 bytes one character at a time. The range 0x80 to 0x9F
 * goes through a 32-entry table, and every other byte equals its Unicode number. toCodePage1252
 * decodes each UTF-8 sequence and looks up its byte, failing on the first character that has none.
 * fromCodePage1252 maps each byte to a character and encodes it back as UTF-8.
 */
#include "app/CodePage1252.h"

#include "core/Convert.h"

#include <array>
#include <cstdint>

namespace app {

namespace {

// Characters of the codes 0x80 to 0x9F; every other code is the Unicode character of the same number.
// clang-format off
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

char32_t characterOf(unsigned char code)
{
    // The index is the code minus 0x80, so code 0x85 reads entry 5 of the table.
    if (code >= 0x80 && code <= 0x9F)
        return kHighControls[code - 0x80];
    return code;
}

bool codeOf(char32_t character, unsigned char& code)
{
    // Codes below 0x80 and from 0xA0 to 0xFF are their own byte. Anything else is searched for in
    // the table, whose index plus 0x80 gives the byte.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        code = static_cast<unsigned char>(character);
        return true;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character) {
            code = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Reads one UTF-8 sequence at position i and moves i past it.
char32_t decodeUtf8(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t character = 0;
    // The lead byte gives the length and its payload bits. For 0xC3 0xA9 the lead keeps 0x03, and
    // 0x03 shifted six left and joined with 0x29 gives 0xE9.
    if (lead < 0x80) {
        length = 1;
        character = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        character = lead & 0x07;
    } else {
        throw core::ConversionError("The text is not valid UTF-8.");
    }
    // A sequence cut short by the end of the text, or a follow byte not of the form 10xxxxxx, is
    // refused rather than read past.
    if (i + length > text.size())
        throw core::ConversionError("The text is not valid UTF-8.");
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            throw core::ConversionError("The text is not valid UTF-8.");
        character = (character << 6) | (next & 0x3F);
    }
    i += length;
    return character;
}

void appendUtf8(std::string& out, char32_t character)
{
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

} // namespace

std::string toCodePage1252(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t character = decodeUtf8(utf8, i);
        unsigned char code = 0;
        // The refused character is encoded back into UTF-8 so the message can show it.
        if (!codeOf(character, code)) {
            std::string shown;
            appendUtf8(shown, character);
            throw core::ConversionError(
                "The character \"" + shown + "\" is outside the Windows-1252 code page and cannot be used here.");
        }
        bytes += static_cast<char>(code);
    }
    return bytes;
}

std::string fromCodePage1252(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    // Every byte maps to some character, so this direction never throws.
    for (char byte : bytes)
        appendUtf8(text, characterOf(static_cast<unsigned char>(byte)));
    return text;
}

} // namespace app
