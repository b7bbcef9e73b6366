/*
 * Decides whether a folder can be opened as a server before SQLite touches it, and builds the
 * paths and URIs that open its database files. checkServerFolder checks in order that the folder
 * exists and is a readable directory, that it lies on a local file system, and that each database
 * file exists and starts with the SQLite header. It throws at the first failure with a message
 * naming the folder or file, then gives ReadOnly if the folder or any file cannot be written.
 * readOnlyUri turns a file path into an escaped file: URI and picks its read mode by whether a
 * shared-memory file sits beside it.
 */
#include "db/embedded/ServerFolder.h"

#include "db/embedded/LocalFolder.h"
#include "db/embedded/SqliteSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace db::embedded {

namespace {

/** Every SQLite database file starts with these 16 bytes. */
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

[[noreturn]] void refuse(const std::string& description) { throw serverError(SQLITE_CANTOPEN, description); }

std::string quotedPath(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string reason(int error)
{
    // Permission errors get plain wording; any other error keeps the system's text.
    return error == EACCES || error == EPERM ? "this account has no permission to read it" : std::strerror(error);
}

void checkFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // A missing folder is tested before the error code so that it gets its own message instead of
    // the generic read failure.
    if (status.type() == std::filesystem::file_type::not_found)
        refuse("The server folder " + quotedPath(folder) + " does not exist.");
    if (error)
        refuse("The server folder " + quotedPath(folder) + " cannot be read: " + reason(error.value()) + ".");
    if (!std::filesystem::is_directory(status))
        refuse(quotedPath(folder)
            + " is a file, not a server folder: a server is a folder holding INVENTORY.db, "
              "PASSWORD.db, PATIENT_DATA.db and Build_File.db.");
    // Both read and search permission are needed to list the folder and to reach the files inside
    // it.
    if (access(folder.c_str(), R_OK | X_OK) != 0)
        refuse("The server folder " + quotedPath(folder) + " cannot be read: " + reason(errno) + ".");
}

// Reads the file's first bytes without creating, locking or changing anything.
void checkDatabaseFile(const std::filesystem::path& folder, std::string_view database)
{
    const auto file = databaseFile(folder, database);
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    const std::string name(database);
    if (status.type() == std::filesystem::file_type::not_found)
        refuse("The database " + name + " is missing: there is no file " + quotedPath(file) + ".");
    if (std::filesystem::is_directory(status))
        refuse(quotedPath(file) + " is a folder, not the database " + name + ".");
    // No O_CREAT is passed, so a missing file is never made.
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        refuse("The database file " + quotedPath(file) + " cannot be read: " + reason(errno) + ".");
    std::array<char, kSqliteHeader.size()> header{};
    const ssize_t length = read(descriptor, header.data(), header.size());
    // errno is saved before close, which may overwrite it.
    const int readError = errno;
    close(descriptor);
    if (length < 0)
        refuse("The database file " + quotedPath(file) + " cannot be read: " + reason(readError) + ".");
    const std::string notServer = ", so " + quotedPath(folder) + " is not a server folder.";
    if (length == 0)
        refuse("The file " + quotedPath(file) + " is empty: it is not the database " + name + notServer);
    // A file shorter than 16 bytes compares as a shorter view and so fails as "not a database".
    if (std::string_view(header.data(), static_cast<std::size_t>(length)) != kSqliteHeader)
        refuse("The file " + quotedPath(file) + " is not a database: it is not the database " + name + notServer);
}

bool writable(const std::filesystem::path& path) { return access(path.c_str(), W_OK) == 0; }

} // namespace

std::filesystem::path databaseFile(const std::filesystem::path& folder, std::string_view database)
{
    // Absolute, so that SQLite never reads a folder named like "file:x?mode=memory" as a URI.
    return std::filesystem::absolute(folder) / (std::string(database) + ".db");
}

FolderAccess checkServerFolder(const std::filesystem::path& folder, std::span<const std::string_view> databases)
{
    checkFolder(folder);
    requireLocalFolder(folder);
    // Once false, readWrite stays false and writable is no longer called, but every database file
    // is still checked.
    bool readWrite = writable(folder);
    for (auto database : databases) {
        checkDatabaseFile(folder, database);
        readWrite = readWrite && writable(databaseFile(folder, database));
    }
    return readWrite ? FolderAccess::ReadWrite : FolderAccess::ReadOnly;
}

std::string readOnlyUri(const std::filesystem::path& file)
{
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(file).string()) {
        // These three characters would be read as an escape, the query start or a fragment; for
        // example, '?' is 0x3F and is written as "%3F".
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    // A writer of the folder keeps a shared-memory file beside the database; without one nobody writes it now, and
    // SQLite reads a write-ahead database in a folder it cannot write only when told the file will not change.
    std::error_code error;
    // If the check fails, the file counts as absent, and the URI asks for immutable=1.
    const bool shared = std::filesystem::exists(file.string() + "-shm", error);
    return uri + (shared ? "?mode=ro" : "?immutable=1");
}

} // namespace db::embedded
