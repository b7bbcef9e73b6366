#pragma once

#include <string>

namespace modEncryption {

/** The key every stored supervisor password is scrambled with. */
inline const std::string kPasswordKey = "ZEPHYRWOLDANE";

/** Scrambles (mode "E") or unscrambles (mode "D") a text with a key; any other mode, lower case included, gives "".
 *  The scrambled form is "5B" followed by two upper-case hexadecimal characters per source character, a single
 *  digit preceded by a blank. Texts are UTF-8 and are scrambled as Windows-1252 bytes: a character outside that
 *  code page, or a scrambled text that is not hexadecimal, throws core::ConversionError. */
std::string EncryptDecrypt(const std::string& mode, const std::string& key, const std::string& source);

} // namespace modEncryption
