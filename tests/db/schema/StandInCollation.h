/*
 * Registers a TSQL_CI collation on a raw SQLite handle. It compares UTF-8 text byte by byte after
 * dropping trailing blanks, upper-casing each byte with std::toupper, so tables that declare the
 * collation can be created and queried.
 */
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

namespace schematest {

/** Case-insensitive, trailing-blank-ignoring comparison, standing in for the dialect's TSQL_CI in these tests. */
inline int compareLikeServer(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    auto trimmed = [](const char* text, int length) {
        while (length > 0 && text[length - 1] == ' ')
            --length;
        return length;
    };
    const auto* x = static_cast<const char*>(a);
    const auto* y = static_cast<const char*>(b);
    const int n = trimmed(x, lengthA);
    const int m = trimmed(y, lengthB);
    for (int i = 0; i < std::min(n, m); ++i) {
        const int d = std::toupper(static_cast<unsigned char>(x[i])) - std::toupper(static_cast<unsigned char>(y[i]));
        if (d != 0)
            return d;
    }
    // If one trimmed text is a prefix of the other, the shorter sorts first: "ab" against "abc "
    // gives 2 - 3 = -1.
    return n - m;
}

inline void registerCollation(sqlite3* db)
{
    sqlite3_create_collation(db, "TSQL_CI", SQLITE_UTF8, nullptr, compareLikeServer);
}

} // namespace schematest
