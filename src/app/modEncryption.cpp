/*
 * Scrambles text with a repeating key into hexadecimal and back, chosen by a one-letter mode. Each
 * Windows-1252 byte is added to the previous scrambled value modulo 255, XORed with the next key
 * character from KeyCycle and written as two characters, after the starting offset. unscramble
 * reads the pairs with readHex and reverses the steps with the same offset chain and key order.
 */
#include "app/modEncryption.h"

#include "app/CodePage1252.h"
#include "core/Convert.h"

#include <cctype>
#include <utility>

namespace modEncryption {

namespace {

constexpr int kFirstOffset = 91;

// Walks the key cyclically: the first use takes its first character.
class KeyCycle {
public:
    explicit KeyCycle(std::string key)
        : m_key(std::move(key))
    {
        if (m_key.empty())
            throw core::ConversionError("The scrambling key is empty.");
    }

    int next()
    {
        const auto code = static_cast<unsigned char>(m_key[m_position]);
        // The modulo wraps back to the first character, and the constructor's empty check keeps
        // the divisor above zero.
        m_position = (m_position + 1) % m_key.size();
        return code;
    }

private:
    std::string m_key;
    std::size_t m_position = 0;
};

// Upper-case hexadecimal right-aligned in two characters: 10 gives " A", 171 gives "AB".
std::string twoHexDigits(int value)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(2, ' ');
    if (value >= 16)
        text[0] = kDigits[value / 16];
    text[1] = kDigits[value % 16];
    return text;
}

int readHex(const std::string& scrambled, std::size_t position, std::size_t length)
{
    std::string digits = scrambled.substr(position, length);
    const auto first = digits.find_first_not_of(' ');
    const auto last = digits.find_last_not_of(' ');
    // Blanks from right-aligned single digits are dropped before parsing, so " A" reads as 10.
    digits = first == std::string::npos ? std::string() : digits.substr(first, last - first + 1);
    int value = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw core::ConversionError("The scrambled text \"" + scrambled + "\" is not hexadecimal.");
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    if (digits.empty())
        throw core::ConversionError("The scrambled text \"" + scrambled + "\" is not hexadecimal.");
    return value;
}

std::string scramble(const std::string& key, const std::string& source)
{
    const std::string bytes = app::toCodePage1252(source);
    KeyCycle keys(app::toCodePage1252(key));
    int offset = kFirstOffset;
    std::string result = twoHexDigits(offset);
    for (char byte : bytes) {
        // Worked: byte 65 with offset 91 gives 156; XORed with a key code of 1 it becomes 157,
        // written "9D", which is also the next offset.
        int value = (static_cast<unsigned char>(byte) + offset) % 255;
        value ^= keys.next();
        result += twoHexDigits(value);
        offset = value;
    }
    return result;
}

std::string unscramble(const std::string& key, const std::string& scrambled)
{
    if (scrambled.empty())
        return {};
    KeyCycle keys(app::toCodePage1252(key));
    int offset = readHex(scrambled, 0, 2);
    std::string bytes;
    for (std::size_t i = 2; i < scrambled.size(); i += 2) {
        const int value = readHex(scrambled, i, 2);
        const int unkeyed = value ^ keys.next();
        // Undoes the modulo 255: with offset 91, an unkeyed 156 gives 65, while an unkeyed 40 had
        // wrapped and gives 40 + 255 - 91 = 204.
        const int code = unkeyed <= offset ? unkeyed + 255 - offset : unkeyed - offset;
        bytes += static_cast<char>(code);
        offset = value;
    }
    return app::fromCodePage1252(bytes);
}

} // namespace

std::string EncryptDecrypt(const std::string& mode, const std::string& key, const std::string& source)
{
    if (mode == "E")
        return scramble(key, source);
    if (mode == "D")
        return unscramble(key, source);
    return {};
}

} // namespace modEncryption
