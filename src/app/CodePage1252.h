#pragma once

#include <string>
#include <string_view>

namespace app {

/** UTF-8 text as bytes of the Windows-1252 code page, the single-byte code page of the suite's stored texts.
 *  Throws core::ConversionError for a character that code page cannot hold, or for text that is not UTF-8. */
std::string toCodePage1252(std::string_view utf8);

/** Bytes of the Windows-1252 code page as UTF-8 text. The five codes the code page leaves unassigned
 *  (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number, so every byte round-trips. */
std::string fromCodePage1252(std::string_view bytes);

} // namespace app
