#pragma once

#include <span>
#include <string_view>

namespace db::embedded::schema::detail {

/** One database's creation script, embedded from NAME.sql at build time. */
struct ScriptEntry {
    std::string_view database;
    std::string_view sql;
};

/** All scripts, in attach order (defined in the generated SchemaScripts.cpp). */
std::span<const ScriptEntry> scripts();

} // namespace db::embedded::schema::detail
