#pragma once

#include "FixtureServer.h"

namespace requesttest {

/** The hospital most screen tests start from: user 1001 (CRUZ, ANA; password DEMO1234) acts for wards A (30) and
 *  B (31), user 1002 (REYES, JOSE; SUPER123) for ward C (32); the central warehouse (20) issues. */
inline void wards(testing_support::FixtureServer& server)
{
    server.user("1001", "CRUZ", "ANA", "DEMO1234");
    server.user("1002", "REYES", "JOSE", "SUPER123");
    server.location("20", "CENTRAL WAREHOUSE", true, false);
    server.location("30", "WARD A");
    server.location("31", "WARD B");
    server.location("32", "WARD C");
    server.assign("1001", "30");
    server.assign("1001", "31");
    server.assign("1002", "32");
}

} // namespace requesttest
