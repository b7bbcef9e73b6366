/*
 * Checks clsGeneric's error on a failed load and colGeneric's keyed collection. A
 * FailingConnection over a FakeConnection fails the first statement, and LoadGeneric must raise it
 * as error number -2147211505 with a source naming the class and method. The collection keeps
 * insertion order, finds and removes by key or by 1-based position, and iterates in that order. It
 * refuses a duplicate key without adding it, and it also refuses unknown keys and positions.
 */
#include "FailingConnection.h"
#include "FakeConnection.h"
#include "records/clsGeneric.h"
#include "records/colGeneric.h"

#include <gtest/gtest.h>

namespace {

using testing_support::FailingConnection;
using testing_support::FakeConnection;

// Loading itself is tested on the server (RecordsOnServerTest).
TEST(clsGenericTest, ErrorsAreRaisedAs9999)
{
    FakeConnection server;
    FailingConnection db(server, 1);
    clsGeneric generic;
    generic.ActiveConnection(&db);
    try {
        generic.LoadGeneric("G1");
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), -2147211505);
        EXPECT_EQ(error.source(), "clsGeneric:LoadGeneric Method");
    }
}

/** Adds a record with only its name and key set. */
GenericObject& add(colGeneric& collection, const std::string& name, const std::string& key)
{
    // Every other field gets the same fixed value, so UOM reads BOX and SSL 6 for any record.
    return collection.Add(name, "GL", core::DateTime{2024, 5, 1}, 10, 1, 2, 3, 4, "BOX", "3", 9.5, true, 5, 6, key);
}

TEST(colGenericTest, KeepsInsertionOrderAndFindsByKeyOrPosition)
{
    colGeneric collection;
    add(collection, "A", "a");
    add(collection, "B", "");
    add(collection, "C", "");
    GenericObject& d = add(collection, "D", "d");
    EXPECT_EQ(d.UOM, "BOX");
    EXPECT_DOUBLE_EQ(d.SSL, 6);
    EXPECT_EQ(collection.Count(), 4);
    EXPECT_EQ(collection.Item(1).GenericName, "A");
    EXPECT_EQ(&collection.Item("d"), &d);

    collection.Remove("a");
    // After A is removed by key, B is first, so position 1 removes B.
    collection.Remove(1);
    std::vector<std::string> names;
    for (const GenericObject& record : collection)
        names.push_back(record.GenericName);
    EXPECT_EQ(names, (std::vector<std::string>{"C", "D"}));
}

TEST(colGenericTest, RefusesADuplicateKeyAndUnknownKeysOrPositions)
{
    colGeneric collection;
    add(collection, "A", "a");
    EXPECT_THROW(add(collection, "again", "a"), colGeneric::Error);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_THROW(collection.Item("zz"), colGeneric::Error);
    EXPECT_THROW(collection.Item(2), colGeneric::Error);
    // Positions start at 1, so with one record both 0 and 2 are out of range.
    EXPECT_THROW(collection.Item(0), colGeneric::Error);
    EXPECT_THROW(collection.Remove(""), colGeneric::Error);
}

} // namespace
