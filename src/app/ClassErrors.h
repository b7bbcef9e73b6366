#pragma once

#include "db/Error.h"

#include <cstdint>
#include <exception>
#include <string>

namespace modInventory {

/** The message text for an application error number. The program's message table holds no entries, so every
 *  number gives "An unknown error has occurred!". */
std::string GetErrorText(int32_t number);

/** Raises application error base + number (a db::Error) with the source and GetErrorText's description. The record
 *  classes raise 9999 with a source such as "clsItemClass:LoadItemClass Method". */
[[noreturn]] void RaiseClassError(int32_t number, const std::string& source);

} // namespace modInventory

namespace app {

/** The number the record classes raise their errors with. */
inline constexpr int32_t kRecordClassError = 9999;
/** The number the shared classes (switches, location record) raise caught errors with: the base plus 100. */
inline constexpr int32_t kSharedClassError = db::vbObjectError + 100;

/** The description of a caught error: db::Error's own description, or the exception's text. */
std::string errorDescription(const std::exception& error);

/** The error a shared class raises in place of one it caught: number base + 100, the class's source (such as
 *  "prjInventory.clsInvSwitches.load"), and the caught description followed by a line break,
 *  "in " + source + " " and "at line " + line; a failed statement's text goes with it, for the log. */
db::Error sharedClassError(const std::exception& caught, const std::string& source, int line);

} // namespace app
