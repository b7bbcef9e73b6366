#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace db::embedded {

/** How this program may use a server folder. */
enum class FolderAccess { ReadWrite, ReadOnly };

/** The file of one database of a server folder, by its absolute path: a plain file name to SQLite, whatever
 *  characters the folder's name holds. */
std::filesystem::path databaseFile(const std::filesystem::path& folder, std::string_view database);

/** Checks, before anything in it is opened or written, that a folder is a server: a folder of this machine that
 *  holds the file of each database, each readable and an SQLite database. Throws Error saying in plain words what
 *  is wrong, naming the folder or the file. A folder or file that this program may not write gives ReadOnly. */
FolderAccess checkServerFolder(const std::filesystem::path& folder, std::span<const std::string_view> databases);

/** The SQLite URI that opens a database file of a read-only server for reading only. */
std::string readOnlyUri(const std::filesystem::path& file);

} // namespace db::embedded
