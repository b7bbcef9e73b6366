/*
 * Checks that networkFileSystemName turns a file system type number into a network file system's
 * name, or an empty string for a type it treats as local. It also checks that requireLocalFolder
 * accepts the system temporary folder.
 */
#include "db/embedded/LocalFolder.h"

#include "db/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using db::embedded::networkFileSystemName;

// An empty expected name marks a type that must count as local.
TEST(LocalFolder, tellsNetworkFileSystemsByTheirType)
{
    const struct {
        unsigned long long type;
        std::string_view name;
    } cases[] = {
        {0x6969, "NFS"}, {0x517B, "SMB"}, {0xFF534D42, "CIFS"}, {0xFE534D42, "SMB2"},
        {0xFFFFFFFFFF534D42ULL, "CIFS"}, // f_type sign-extended from a signed 32-bit word
        {0x00C36400, "Ceph"}, {0x01021997, "9P"}, {0xEF53, ""}, // ext2/3/4
        {0x58465342, ""}, // XFS
        {0x9123683E, ""}, // Btrfs
        {0x01021994, ""}, // tmpfs
        {0x794C7630, ""}, // overlayfs
        {0x65735546, ""}, // FUSE: local as often as remote
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(networkFileSystemName(c.type), c.name);
    }
}

TEST(LocalFolder, acceptsATemporaryFolderOfThisMachine)
{
    // The temporary folder is expected to be local on the machine running the tests, so no error
    // may be thrown.
    EXPECT_NO_THROW(db::embedded::requireLocalFolder(std::filesystem::temp_directory_path()));
}

} // namespace
