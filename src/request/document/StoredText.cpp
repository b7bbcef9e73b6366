/*
 * Converts the text to Windows-1252 first, so a failed conversion returns the converter's own
 * message, and only the converted length, one byte per character, is measured against width.
 */
#include "request/document/StoredText.h"

#include "app/CodePage1252.h"
#include "core/Convert.h"

namespace request::document {

std::optional<std::string> unstorableText(const std::string& text, std::size_t width, const std::string& what)
{
    std::string stored;
    try {
        stored = app::toCodePage1252(text);
    } catch (const core::ConversionError& error) {
        return "The " + what + " cannot be stored. " + error.what();
    }
    if (stored.size() > width)
        return "The " + what + " may hold at most " + std::to_string(width) + " characters; it has "
            + std::to_string(stored.size()) + ".";
    return std::nullopt;
}

} // namespace request::document
