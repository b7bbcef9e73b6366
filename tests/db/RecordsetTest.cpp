/*
 * Checks the Recordset cursor and column lookup. A shared two-row fixture, with an empty and a
 * repeated column name, is walked with the move methods and bof/eof. It is also searched by name
 * and index, and copied to show that each copy keeps its own cursor.
 */
#include "db/Recordset.h"

#include "db/Error.h"

#include <gtest/gtest.h>

namespace {

using db::Column;
using db::Recordset;
using db::Value;
using db::ValueType;

Recordset twoRows()
{
    // The second row's Double is null, so field(1) reports isNull after one moveNext. Both ItemID
    // columns are kept, and the one of index 0 wins a name lookup.
    return Recordset({{"ItemID", ValueType::Text}, {"", ValueType::Double}, {"ItemID", ValueType::Integer}},
        {{Value("001"), Value(1.5), Value(int64_t{7})}, {Value("002"), Value(), Value(int64_t{8})}});
}

TEST(Recordset, walksRowsWithBofAndEof)
{
    Recordset rs = twoRows();
    ASSERT_EQ(rs.recordCount(), 2u);
    EXPECT_FALSE(rs.eof());
    // Asking for "itemid" finds "ItemID": names are expected to match in any case.
    EXPECT_EQ(rs.field("itemid").toText(), "001");
    rs.moveNext();
    EXPECT_TRUE(rs.field(1).isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // A moveNext past the end is expected to leave eof set rather than throw.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_EQ(rs.field(0).toText(), "001");
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
}

TEST(Recordset, emptyResultIsAtBothEnds)
{
    Recordset rs({{"A", ValueType::Text}}, {});
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    // With no rows the cursor stands on no record, so reading a field is expected to throw.
    EXPECT_THROW(rs.field("A"), db::Error);
}

TEST(Recordset, namesKeepEmptyAndDuplicateColumns)
{
    const Recordset rs = twoRows();
    ASSERT_EQ(rs.fieldCount(), 3u);
    EXPECT_EQ(rs.column(1).name, "");
    EXPECT_EQ(rs.fieldIndex("ITEMID"), 0);
    EXPECT_EQ(rs.column(2).name, "ItemID");
    EXPECT_EQ(rs.fieldIndex("Missing"), -1);
    EXPECT_THROW(rs.field("Missing"), db::Error);
}

TEST(Recordset, copiesShareRowsButNotTheCursor)
{
    Recordset first = twoRows();
    Recordset second = first;
    second.moveNext();
    EXPECT_EQ(first.field(0).toText(), "001");
    EXPECT_EQ(second.field(0).toText(), "002");
}

} // namespace
