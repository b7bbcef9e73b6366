#pragma once

#include <cstddef>
#include <string_view>

namespace db {

/** Where the part of an ODBC connection string that starts at start ends: the index of the ';' after its value,
 *  or the size of the text. A braced value is read two ways by the drivers in use: by ODBC's rule it ends at a '}'
 *  that is not doubled ("}}" stands for '}'); FreeTDS ends it at the first "};", or at the end of the text, and
 *  keeps "}}" as typed. The later end is taken, so that a value read either way, a password above all, lies wholly
 *  inside the part: a reader that masks or drops the part leaves none of it behind. */
std::size_t connectionPartEnd(std::string_view text, std::size_t start);

} // namespace db
