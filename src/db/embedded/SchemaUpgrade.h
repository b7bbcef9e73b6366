#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace db::embedded {

/** Throws Error when a database of the server on handle (the four attached) records a newer schema version than
 *  this program's, naming the folder, the database and both versions. */
void refuseNewerSchema(sqlite3* handle, const std::filesystem::path& folder);

/** Whether a database of the server on handle records an older schema version than this program's. */
bool needsUpgrade(sqlite3* handle);

/** Brings each database below this program's schema version up to it, inside the write transaction open on
 *  handle: every index of the database's creation script that it lacks is made on the table it holds, and the
 *  version is recorded. Returns a line per database upgraded, saying what was added; none when another program
 *  upgraded them first. Throws Error naming the rows when stored rows cannot enter a new index (the caller rolls
 *  back, so nothing changes). */
std::vector<std::string> upgradeSchema(sqlite3* handle, const std::filesystem::path& folder);

} // namespace db::embedded
