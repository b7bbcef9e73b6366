#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace request::document {

/** Why a typed text cannot be stored in a text column of the suite holding width characters: a character outside
 *  the suite's code page (Windows-1252), which the server would store as another, or more characters than the
 *  column holds, which the server refuses. Nothing when it can be stored. what names the field in the message. */
std::optional<std::string> unstorableText(const std::string& text, std::size_t width, const std::string& what);

} // namespace request::document
