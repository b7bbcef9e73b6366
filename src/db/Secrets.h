#pragma once

#include <string>
#include <string_view>

namespace db {

/** The text with the value of every PWD= key of an ODBC connection string in it replaced by "****" (any case,
 *  braced values included), so that it can be shown, logged or left in a process list. */
std::string maskPasswords(std::string_view text);

/** Overwrites, in the program's own argument memory, the value after --password and every PWD= value, so that the
 *  process list no longer shows them. Call it once the arguments have been read; the lengths stay the same. */
void hideSecretArguments(int argc, char** argv);

} // namespace db
