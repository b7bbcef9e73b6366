#pragma once

#include <filesystem>
#include <string_view>

namespace db::embedded {

/** The name of a network file system by its type (statfs f_type), or empty for a file system on this machine. */
std::string_view networkFileSystemName(unsigned long long type);

/** Throws Error when the server folder lies on a network file system: SQLite's locks do not hold there, so two
 *  workstations writing one folder would corrupt it. A folder whose file system cannot be told is accepted. */
void requireLocalFolder(const std::filesystem::path& folder);

} // namespace db::embedded
