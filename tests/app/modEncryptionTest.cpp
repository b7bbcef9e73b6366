/*
 * Checks modEncryption::EncryptDecrypt, which scrambles text into hex digits under a key in mode
 * "E" and turns them back in mode "D". Fixed examples pin the exact stored output in both
 * directions. A sweep over character codes 1 to 254 checks the round trip, and the remaining tests
 * show that other modes give empty text. Text that cannot pass through Windows-1252, unreadable
 * hex and an empty key raise ConversionError.
 */
#include "app/modEncryption.h"

#include "app/CodePage1252.h"
#include "core/Convert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using modEncryption::EncryptDecrypt;
using modEncryption::kPasswordKey;

struct ScrambleCase {
    std::string key;
    std::string plain;
    std::string scrambled;
};

// Stored passwords depend on every character here: upper-case digits, the blank before a single digit, the key
// cycle and the modulo 255.
const ScrambleCase kCases[] = {
    {kPasswordKey, "", "5B"},
    {kPasswordKey, "A", "5BC6"},
    {kPasswordKey, "\x01", "5B 6"},
    {kPasswordKey, "demo", "5BE5 E2BD2"},
    {kPasswordKey, "PASSWORD", "5B7407DE57517BFA74"},
    {kPasswordKey, "O'Neil", "5BF05DFB29CB6A"},
    {kPasswordKey, "12345678901234", "5BD64C2F2B393D2314 175E754C2AC"},
    {kPasswordKey, "abcdefghijklmnopq", "5BE6 C3FEB 83CF41237E51032DA13C76891"},
    {kPasswordKey, "Se\xC3\xB1or", "5BF41F41F832"},
    {kPasswordKey, "\xE2\x82\xACuro", "5B81B376AD"},
    {"AB", "ABCDE", "5BDD62E46BF1"},
};

TEST(modEncryption, scramblesAndUnscramblesThePasswordExamples)
{
    // Each example runs both ways, so decryption must give back the UTF-8 plain text exactly,
    // including characters beyond ASCII.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(EncryptDecrypt("E", c.key, c.plain), c.scrambled);
        EXPECT_EQ(EncryptDecrypt("D", c.key, c.scrambled), c.plain);
    }
}

TEST(modEncryption, unscramblingInvertsScramblingForEveryCodeFrom1To254)
{
    std::string bytes;
    for (int code = 1; code <= 254; ++code)
        bytes += static_cast<char>(code);
    // The bytes are read as Windows-1252, so the text holds only characters the scrambler accepts,
    // each with a distinct single-byte code.
    const std::string text = app::fromCodePage1252(bytes);
    EXPECT_EQ(EncryptDecrypt("D", kPasswordKey, EncryptDecrypt("E", kPasswordKey, text)), text);
}

TEST(modEncryption, otherModesGiveEmptyText)
{
    // Modes are exact single capital letters. Anything else returns empty text rather than
    // throwing.
    for (const std::string mode : {"e", "d", "", "X", "ED"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(EncryptDecrypt(mode, kPasswordKey, "demo"), "");
    }
}

TEST(modEncryption, refusesWhatItCannotScrambleFaithfully)
{
    // Characters outside Windows-1252 would otherwise be stored as something else.
    EXPECT_THROW(EncryptDecrypt("E", kPasswordKey, "\xC4\x80"), core::ConversionError); // Ā
    EXPECT_THROW(EncryptDecrypt("E", kPasswordKey, "\xF0\x9F\x98\x80"), core::ConversionError); // emoji
    EXPECT_THROW(EncryptDecrypt("E", kPasswordKey, "\xC3"), core::ConversionError); // cut UTF-8
    // Z is not a hex digit, so decryption cannot read the code and refuses.
    EXPECT_THROW(EncryptDecrypt("D", kPasswordKey, "5BZZ"), core::ConversionError);
    // An empty key is refused rather than used.
    EXPECT_THROW(EncryptDecrypt("E", "", "demo"), core::ConversionError);
}

} // namespace
