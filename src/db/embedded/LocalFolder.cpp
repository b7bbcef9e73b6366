#include "db/embedded/LocalFolder.h"

#include "db/embedded/SqliteSupport.h"

#include <sys/vfs.h>

#include <array>
#include <utility>

namespace db::embedded {

namespace {

/** The network and cluster file systems of Linux by their magic number (linux/magic.h and the file systems' own
 *  sources). FUSE is not among them: it serves local file systems as often as remote ones. */
constexpr std::array<std::pair<unsigned long long, std::string_view>, 14> networkFileSystems{{
    {0x6969, "NFS"},
    {0x517B, "SMB"},
    {0xFF534D42, "CIFS"},
    {0xFE534D42, "SMB2"},
    {0x5346414F, "AFS"},
    {0x6B414653, "AFS"},
    {0x73757245, "Coda"},
    {0x564C, "NCP"},
    {0x00C36400, "Ceph"},
    {0x01021997, "9P"},
    {0x7461636F, "OCFS2"},
    {0x01161970, "GFS2"},
    {0x0BD00BD0, "Lustre"},
    {0x47504653, "GPFS"},
}};

} // namespace

std::string_view networkFileSystemName(unsigned long long type)
{
    // f_type is a signed word on some architectures: compare its low 32 bits.
    const auto magic = type & 0xFFFFFFFFULL;
    for (const auto& [number, name] : networkFileSystems) {
        if (number == magic)
            return name;
    }
    return {};
}

void requireLocalFolder(const std::filesystem::path& folder)
{
    struct statfs info { };
    if (statfs(folder.c_str(), &info) != 0)
        return;
    const auto name = networkFileSystemName(static_cast<unsigned long long>(info.f_type));
    if (name.empty())
        return;
    throw serverError(SQLITE_CANTOPEN,
        "The server folder '" + folder.string() + "' lies on a network file system (" + std::string(name)
            + "). The embedded server serves one machine: its locks do not hold over a network, and several "
              "workstations writing one folder would damage it. Several workstations share their data through the "
              "suite's SQL Server; keep an embedded server folder on a disk of this machine.");
}

} // namespace db::embedded
