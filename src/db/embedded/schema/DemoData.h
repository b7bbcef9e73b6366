#pragma once

#include "core/DateTime.h"
#include "db/embedded/schema/Schema.h"

#include <filesystem>
#include <string>

namespace db::embedded::schema {

/** What kind of demo server to build. */
struct DemoOptions {
    std::string site = "DEMO"; ///< the site code written into the hospital information
    int scale = 1; ///< multiplies items, stock rows, requests and lines (1 gives about 2,000 items)
    core::DateTime today = core::DateTime::now(); ///< requests and transfers are dated up to this day
};

/** The demo account: a head nurse of the medical ward who may verify requests. */
inline constexpr const char* kDemoEmployeeCode = "1001";
inline constexpr const char* kDemoPassword = "DEMO1234";
/** A pharmacy supervisor whose password confirms verifications. */
inline constexpr const char* kSupervisorCode = "1002";
inline constexpr const char* kSupervisorPassword = "SUPER123";
/** The password of every other demo employee. */
inline constexpr const char* kStaffPassword = "WELCOME1";

/** The demo passwords as stored: scrambled with the suite's password key. */
struct ScrambledPasswords {
    const char* demo;
    const char* supervisor;
    const char* staff;
};
const ScrambledPasswords& scrambledPasswords();

/** Builds a new server in folder (see schema::createServer) filled with a believable hospital: locations, items
 *  with stock, users, requests in every state and transfers waiting for acknowledgement. The same options give the
 *  same data. Throws db::Error on failure or when the folder already holds a server. */
void createDemoServer(
    const std::filesystem::path& folder, const DemoOptions& options, const schema::PrepareConnection& prepare);

} // namespace db::embedded::schema
