// A query read as it is shown (Plan::FirstRows) walks its first table in display order when an index gives that
// order: the join after that table is written CROSS JOIN, which SQLite keeps as the outer loop, and read INDEXED BY
// the index when the ORDER BY columns follow columns the WHERE clause sets equal to a text. The rows are the same
// either way: the tables check where the plan is asked for, and the request list is run both ways and compared.
#include "BatchRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace db::embedded::tsql::test {

namespace {

class FirstRows : public testing::Test {
protected:
    void SetUp() override
    {
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbItem (ItemID varchar(10) COLLATE TSQL_CI PRIMARY KEY, "
                           "ItemName varchar(50) COLLATE TSQL_CI, ItemDesc varchar(50) COLLATE TSQL_CI)");
        m_runner.runSqlite("CREATE INDEX INVENTORY.ixItemName ON tbItem (ItemName, ItemDesc)");
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbStock (ItemID varchar(10) COLLATE TSQL_CI, "
                           "LocationID varchar(4) COLLATE TSQL_CI, OnHand float)");
    }

    bool drivesFromTheFirstTable(const std::string& statement, Plan plan)
    {
        return m_runner.translator().translate(statement, plan).translation->steps.back().sql.find(" CROSS JOIN ")
            != std::string::npos;
    }

    BatchRunner m_runner;
};

struct Case {
    const char* statement;
    bool ordered;
};

const Case cases[] = {
    {"SELECT A.ItemID FROM tbItem A INNER JOIN tbStock D ON A.ItemID = D.ItemID AND D.LocationID = '30' "
     "ORDER BY A.ItemName, A.ItemDesc",
        true},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemName DESC", true},
    {"SELECT A.ItemID FROM tbItem A LEFT JOIN tbStock D ON A.ItemID = D.ItemID WHERE D.OnHand > 0 "
     "ORDER BY A.ItemName",
        true},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemDesc", false},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemName, A.ItemDesc DESC", false},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY D.OnHand", false},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY ItemName", false},
    {"SELECT A.ItemID FROM tbItem A LEFT JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemName", false},
    {"SELECT A.ItemID FROM tbItem A ORDER BY A.ItemName", false},
};

TEST_F(FirstRows, aQueryReadAsItIsShownWalksItsFirstTableInDisplayOrder)
{
    for (const Case& c : cases) {
        EXPECT_EQ(drivesFromTheFirstTable(c.statement, Plan::FirstRows), c.ordered) << c.statement;
        EXPECT_FALSE(drivesFromTheFirstTable(c.statement, Plan::WholeResult)) << c.statement;
    }
}

// The stock requests as the server keeps them: one row per line, the header repeated; the status index holds the
// lines that have a status, in date order.
class RequestListFirstRows : public testing::Test {
protected:
    void SetUp() override
    {
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbRequest (DocumentNumber varchar(20) COLLATE TSQL_CI, "
                           "ItemID varchar(15) COLLATE TSQL_CI, Quantity float, UnitCost money, "
                           "LocationID varchar(4) COLLATE TSQL_CI, TargetLocationID varchar(4) COLLATE TSQL_CI, "
                           "TransDate datetime, UserID varchar(10) COLLATE TSQL_CI, "
                           "VerifiedBy varchar(10) COLLATE TSQL_CI, Status varchar(1) COLLATE TSQL_CI)");
        m_runner.runSqlite(
            "CREATE INDEX INVENTORY.ixRequestDoc ON tbRequest (DocumentNumber, ItemID, Quantity, UnitCost)");
        m_runner.runSqlite("CREATE INDEX INVENTORY.ixRequestTarget ON tbRequest (TargetLocationID, Status, TransDate)");
        m_runner.runSqlite("CREATE INDEX INVENTORY.ixRequestStatus ON tbRequest (Status, TransDate, TargetLocationID) "
                           "WHERE Status IS NOT NULL");
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbUserLocation (UserID varchar(10) COLLATE TSQL_CI, "
                           "LocationID varchar(4) COLLATE TSQL_CI)");
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbLocation (LocationID varchar(4) COLLATE TSQL_CI PRIMARY KEY, "
                           "Location varchar(50) COLLATE TSQL_CI)");
        m_runner.runSqlite("CREATE TABLE PASSWORD.tbUser (EmployeeID varchar(10) COLLATE TSQL_CI PRIMARY KEY, "
                           "LastName varchar(30) COLLATE TSQL_CI, FirstName varchar(30) COLLATE TSQL_CI)");
        m_runner.runSqlite("INSERT INTO INVENTORY.tbUserLocation VALUES ('U1', '2'), ('U1', '3'), ('U2', '4')");
        m_runner.runSqlite("INSERT INTO INVENTORY.tbLocation VALUES ('2', 'WARD'), ('3', 'ICU'), ('4', 'ER'), "
                           "('20', 'WAREHOUSE')");
        m_runner.runSqlite("INSERT INTO PASSWORD.tbUser VALUES ('E1', 'CRUZ', 'ANA'), ('E2', 'REYES', 'BEN')");
        // Documents of two units of U1 and one of U2 in every state, several on the same date (ties), some without a
        // date or a verifier, a status in lower case, a document number in another case on one of its lines.
        const char* documents[][6] = {
            {"1", "2", "2024-01-05 08:00:00", "E1", "V", "A"},
            {"2", "3", "2024-01-05 08:00:00", "E2", "V", "A"},
            {"3", "2", "2024-01-03 09:00:00", "E1", "V", "a"},
            {"4", "3", nullptr, "E1", "V", "A"},
            {"5", "4", "2024-01-04 10:00:00", "E2", "V", "A"},
            {"6", "2", "2024-01-05 08:00:00", "E2", "", "A"},
            {"7", "3", "2024-01-02 07:00:00", "E1", nullptr, "A"},
            {"8", "2", "2024-01-06 11:00:00", "E1", "V", "P"},
            {"9", "3", "2024-01-06 11:00:00", "E2", "V", "P"},
            {"10", "2", "2024-01-01 12:00:00", "E1", "V", "C"},
            {"11", "3", "2024-01-07 13:00:00", "E1", "V", ""},
            {"12", "2", "2024-01-07 13:00:00", "E2", nullptr, nullptr},
            {"13", "3", "2024-01-08 14:00:00", "E1", "V", nullptr},
            {"X9", "2", "2024-01-05 08:00:00", "E1", "V", "A"},
        };
        // The n-th document's lines hold n, 2n and 3n at 1.25, 2.5 and 3.75: its total is 17.5 n.
        int n = 0;
        for (const auto& d : documents) {
            ++n;
            for (int line = 1; line <= 3; ++line) {
                auto text = [](const char* value) { return value ? "'" + std::string(value) + "'" : "NULL"; };
                const std::string number = line == 3 && d[0][0] == 'X' ? "x9" : d[0];
                m_runner.runSqlite("INSERT INTO INVENTORY.tbRequest VALUES ('" + number + "', 'I" + std::to_string(line)
                    + "', " + std::to_string(line * n) + ", " + std::to_string(line * 1.25) + ", '20', '" + d[1] + "', "
                    + text(d[2]) + ", '" + d[3] + "', " + text(d[4]) + ", " + text(d[5]) + ")");
            }
        }
        m_runner.runSqlite("ANALYZE INVENTORY");
    }

    /** The list as the main screen composes it, for a user, a status filter and an order. */
    static std::string list(const std::string& user, const std::string& filter, const std::string& order)
    {
        return ";WITH RequestTotal AS (SELECT CAST(SUM(UnitCost * Quantity) AS DECIMAL(16,4)) AS TotalCost, "
               "DocumentNumber FROM INVENTORY..tbRequest GROUP BY DocumentNumber) SELECT DISTINCT A.DocumentNumber, "
               "B.Location, C.Location, A.TransDate, E.TotalCost, (D.LastName + ', ' + D.FirstName) AS [Requesting "
               "User], A.TargetLocationID, A.UserID FROM INVENTORY..tbRequest A INNER JOIN INVENTORY..tbLocation B ON "
               "B.LocationID = A.TargetLocationID INNER JOIN INVENTORY..tbLocation C ON C.LocationID = A.LocationID "
               "INNER JOIN PASSWORD..tbUser D ON D.EmployeeID = A.UserID RIGHT JOIN RequestTotal E ON "
               "E.DocumentNumber = A.DocumentNumber WHERE A.TargetLocationID IN (SELECT LocationID FROM "
               "INVENTORY..tbUserLocation WHERE UserID = '"
            + user + "') " + filter + " AND A.DocumentNumber LIKE '%' ORDER BY " + order;
    }

    bool readThroughTheStatusIndex(const std::string& statement)
    {
        return m_runner.translator()
                   .translate(statement, Plan::FirstRows)
                   .translation->steps.back()
                   .sql.find("INDEXED BY \"ixRequestStatus\" CROSS JOIN")
            != std::string::npos;
    }

    BatchRunner m_runner;
};

/** The rows with each run of equal sort keys (column `key`) in one order: rows that tie may come in any order. */
std::vector<std::vector<std::string>> tiesInOneOrder(std::vector<std::vector<std::string>> rows, size_t key)
{
    for (size_t start = 0; start < rows.size();) {
        size_t end = start;
        while (end < rows.size() && rows[end][key] == rows[start][key]) {
            ++end;
        }
        std::sort(rows.begin() + static_cast<long>(start), rows.begin() + static_cast<long>(end));
        start = end;
    }
    return rows;
}

TEST_F(RequestListFirstRows, theFirstRowsPlanListsTheSameRowsInTheSameOrder)
{
    const std::string verified = "AND A.VerifiedBy IS NOT NULL AND A.VerifiedBy <> ''";
    const struct {
        std::string filter;
        bool statusIndex;
    } filters[] = {
        {"AND A.Status = 'A' " + verified, true},
        {"AND A.Status = 'P' " + verified, true},
        {"AND A.Status = 'C' " + verified, true},
        {"AND A.Status = 'A' AND (A.VerifiedBy = '' OR A.VerifiedBy IS NULL)", true},
        {"AND (A.Status = '' OR A.Status IS NULL) " + verified, false},
        {"AND (A.Status = '' OR A.Status IS NULL) AND (A.VerifiedBy = '' OR A.VerifiedBy IS NULL)", false},
        {"AND A.Status = 'A' AND A.UserID = 'E1'", false},
        {"AND A.Status = 'A' AND A.Quantity = 2", false},
    };
    for (const std::string user : {"U1", "U2"}) {
        for (const auto& filter : filters) {
            for (const std::string order : {"TransDate", "A.TransDate DESC"}) {
                const std::string statement = list(user, filter.filter, order);
                SCOPED_TRACE(statement);
                EXPECT_EQ(readThroughTheStatusIndex(statement), filter.statusIndex);
                ResultRows whole = m_runner.run(statement);
                ResultRows first = m_runner.run(statement, {}, Plan::FirstRows);
                EXPECT_EQ(tiesInOneOrder(first.rows, 3), tiesInOneOrder(whole.rows, 3));
            }
        }
    }
    // What the approved list of U1 holds: its units' verified approved documents, oldest first (no date first),
    // each once with its total; d3's status 'a' is 'A', X9's lines under x9 count in its total.
    ResultRows approved = m_runner.run(list("U1", "AND A.Status = 'A' " + verified, "TransDate"), {}, Plan::FirstRows);
    std::vector<std::string> numbers;
    for (const auto& row : approved.rows) {
        numbers.push_back(row[0] + "=" + row[4]);
    }
    std::sort(numbers.begin() + 2, numbers.end()); // 1, 2 and X9 tie on 2024-01-05 08:00
    EXPECT_EQ(numbers, (std::vector<std::string>{"4=70", "3=52.5", "1=17.5", "2=35", "X9=245"}));
}

TEST_F(RequestListFirstRows, anIndexIsForcedOnlyWhereItGivesTheOrder)
{
    const struct {
        const char* statement;
        bool forced;
    } forcing[] = {
        {"SELECT A.DocumentNumber FROM tbRequest A JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.Status = 'A' ORDER BY A.TransDate",
            true},
        {"SELECT A.DocumentNumber, A.TransDate AS Shown FROM tbRequest A JOIN tbLocation B ON B.LocationID = "
         "A.TargetLocationID WHERE A.Status = 'A' ORDER BY Shown DESC",
            true},
        {"SELECT A.DocumentNumber FROM tbRequest A JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.Status = 'A' ORDER BY A.TransDate, A.TargetLocationID",
            true},
        {"SELECT A.DocumentNumber FROM tbRequest A JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.Status = 'A' ORDER BY A.TransDate, A.DocumentNumber",
            false},
        {"SELECT A.DocumentNumber FROM tbRequest A JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.Status = 'A' AND A.DocumentNumber = '7' ORDER BY A.TransDate",
            false},
        {"SELECT A.DocumentNumber FROM tbRequest A JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.Status = 'A' OR A.Status = 'P' ORDER BY A.TransDate",
            false},
        {"SELECT A.DocumentNumber FROM tbRequest A JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.TargetLocationID = '2' AND A.Status = 'A' ORDER BY A.TransDate",
            true},
        {"SELECT A.DocumentNumber FROM tbRequest A JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.Status = 'A' ORDER BY B.Location",
            false},
        {"SELECT A.DocumentNumber, B.Location AS TransDate FROM tbRequest A JOIN tbLocation B ON B.LocationID = "
         "A.TargetLocationID WHERE A.Status = 'A' ORDER BY TransDate",
            false},
        {"SELECT A.DocumentNumber FROM tbRequest A LEFT JOIN tbLocation B ON B.LocationID = A.TargetLocationID "
         "WHERE A.Status = 'A' ORDER BY A.TransDate",
            false},
    };
    // An index in another collation than the comparison's cannot find the rows by it: forced, it would be walked
    // whole, then sorted.
    m_runner.runSqlite("CREATE TABLE INVENTORY.tbBinary (Status varchar(1), TransDate datetime)");
    m_runner.runSqlite("CREATE INDEX INVENTORY.ixBinary ON tbBinary (Status, TransDate)");
    m_runner.forgetSchema();
    const std::string binary = "SELECT A.Status FROM tbBinary A JOIN tbLocation B ON B.LocationID = A.Status "
                               "WHERE A.Status = 'A' ORDER BY A.TransDate";
    EXPECT_EQ(m_runner.translator().translate(binary, Plan::FirstRows).translation->steps.back().sql.find("INDEXED BY"),
        std::string::npos);
    EXPECT_NO_THROW(m_runner.run(binary, {}, Plan::FirstRows));
    for (const auto& c : forcing) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(m_runner.translator()
                      .translate(c.statement, Plan::FirstRows)
                      .translation->steps.back()
                      .sql.find("INDEXED BY")
                != std::string::npos,
            c.forced);
        EXPECT_EQ(m_runner.translator().translate(c.statement).translation->steps.back().sql.find("INDEXED BY"),
            std::string::npos);
        EXPECT_EQ(m_runner.run(c.statement, {}, Plan::FirstRows).rows.size(), m_runner.run(c.statement).rows.size());
    }
}

} // namespace

} // namespace db::embedded::tsql::test
