// The import command's work: a file of request lines checked as item entry checks them and saved as one request.
#include "request/document/ImportRequest.h"
#include "DocumentServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

namespace {

using namespace request::document;
using requesttest::DocumentServer;

/** The fixture's hospital with stock at the warehouse 20 (1001: 100, 1002: 5, 1003 inactive there), the ward 30
 *  stocking all three, and 0001 acting for the ward. */
class ImportRequest : public DocumentServer {
protected:
    // Warehouse stock: 1001 has 100 on hand, 1002 has 5, and 1003 has 40 but status 1, which makes
    // it inactive there.
    void SetUp() override
    {
        DocumentServer::SetUp();
        server().exec("UPDATE INVENTORY..tbInvMaster SET ListCost = 1.5, IsSeniorDiscounted = 0");
        for (const char* stock : {"'1001', 100, 0", "'1002', 5, 0", "'1003', 40, 1"})
            server().exec("INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES ("
                + std::string(stock).insert(7, "'20', ") + ")");
        server().exec("INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES "
                      "('1001', '30', 0, 0), ('1002', '30', 0, 0), ('1003', '30', 0, 0)");
    }

    /** Imports these lines for the ward from the warehouse; what it printed goes to out and err. */
    ImportResult import(const std::string& lines, const std::string& unit = "30")
    {
        // Every call rewrites the same file path, so each import reads only the lines given to
        // that call.
        const QString path = m_files.filePath("lines.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(lines.data(), static_cast<qint64>(lines.size()));
        file.close();
        // Both streams are emptied, so each call's checks see only what that import printed.
        out.str({});
        err.str({});
        // unit is the requesting ward and "20" is the warehouse it draws from.
        return importRequest({path.toStdString(), unit, "20"}, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;

private:
    QTemporaryDir m_files;
};

TEST_F(ImportRequest, acceptedLinesAreSavedAsOneRequestWithTheirRemarks)
{
    // The blank line between the two items still counts as a file line and is skipped; 2.6 is
    // stored as 3, as on the screen; missing remarks are stored empty; the quoted comma stays in
    // the remarks.
    EXPECT_EQ(import("1001,4,\"FOR THE O'NEIL WARD, BED 3\"\r\n\r\n1002,2.6\r\n"), kImportAllSaved);
    EXPECT_EQ(out.str(), "Document number: 1\n");
    EXPECT_EQ(rowsOf("SELECT DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, LocationID, TargetLocationID, "
                     "UserID, Remarks FROM INVENTORY..tbInvWithdrawRequest ORDER BY ItemID"),
        "1|1001|4|1.5|N|20|30|0001|FOR THE O'NEIL WARD, BED 3;1|1002|3|1.5|N|20|30|0001|");
}

TEST_F(ImportRequest, eachRefusedLineIsReportedAndTheRestIsSaved)
{
    // Lines are numbered from 1 in file order, and each refusal names the line, its code and the
    // screen's own message.
    const std::string file = "1001,4\n"
                             "9999,1\n"
                             "1003,1\n"
                             "1002,0\n"
                             "1002,-3\n"
                             "1001,2\n"
                             "1002,50\n";
    EXPECT_EQ(import(file), kImportSomeRefused);
    EXPECT_EQ(out.str(),
        "line 2: 9999: Item not found.\n"
        "line 3: 1003: TAPE 1IN is inactive.\n"
        "line 4: 1002: Please enter a value for Quantity.\n"
        "line 5: 1002: Quantity must not be lesser than zero.\n"
        "line 6: 1001: Item is already entered.  Please select another item.\n"
        "line 7: 1002: Quantity is greater than current stock.  Do you want to continue?\n"
        "Document number: 1\n");
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity FROM INVENTORY..tbInvWithdrawRequest"), "1001|4");
}

TEST_F(ImportRequest, whatChangesNothing)
{
    // In the cases below, the NUL text is built with an explicit length of 18 so the zero byte is
    // kept, and "1002,1,000,q" has four fields because the unquoted comma in 1,000 splits the
    // field.
    const struct {
        const char* name;
        std::string lines;
        std::string unit;
        std::string error;
    } cases[] = {
        {"every line refused", "9999,1\n1003,2\n", "30", "No line was accepted; nothing was saved.\n"},
        {"a quantity that is no number", "1001,4\n1002,TWO\n", "30", "line 2: the quantity \"TWO\" is not a number."},
        {"a missing quantity", "1001,4\n1002\n", "30", "line 2: an item code and a quantity are needed."},
        {"a missing code", ",4\n", "30", "line 1: an item code and a quantity are needed."},
        {"more fields than a line holds", "1001,4\n1002,1,000,q\n", "30",
            "line 2: 4 fields, where a line holds an item code, a quantity and remarks"},
        {"a quote left open", "1001,4,\"BED 3\n1002,1\n", "30", "line 1: a quote is opened and never closed."},
        {"text after a closing quote", "1001,4\n1002,1,\"BED\" 3\n", "30", "line 2: text follows a closing quote"},
        {"bytes that are not UTF-8", "1001,4\n1002,1,CAF\xC9\n", "30", "line 2 is not UTF-8 text"},
        {"a NUL byte", std::string("1001,4\n1002,1,A\0B\n", 18), "30", "line 2 holds a NUL byte"},
        {"an empty file", "\n", "30", "holds no line."},
        {"a unit the user does not act for", "1001,4\n", "20", "User not Authorized for this Location. (20)\n"},
    };
    // All cases run in one fixture, so each must leave the request table empty and the counter as
    // seeded; otherwise the next case would start from changed data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(c.lines, c.unit), kImportNothingSaved);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        // Only "every line refused" gets as far as checking lines; the file and unit errors stop
        // the import before any line is checked, so nothing is printed to out.
        EXPECT_EQ(out.str(),
            c.name == std::string("every line refused") ? "line 1: 9999: Item not found.\n"
                                                          "line 2: 1003: TAPE 1IN is inactive.\n"
                                                        : "");
        EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM INVENTORY..tbInvWithdrawRequest"), "0");
        // 14 is the seeded request-order counter; finding it unchanged shows that no number was
        // drawn when nothing was saved.
        EXPECT_EQ(rowsOf("SELECT RONumber FROM INVENTORY..tbInvCANumber"), "14");
    }
}

// Fields as spreadsheets write CSV: quotes keep commas, blanks and doubled quotes in a field, and only there.
TEST_F(ImportRequest, readsFieldsAsSpreadsheetsQuoteThem)
{
    const struct {
        const char* name;
        std::string lines;
        std::string stored; ///< ItemID|Quantity|Remarks
    } cases[] = {
        {"commas in quotes", "1001,4,\"FOR WARD 3, BED 1\"\n", "1001|4|FOR WARD 3, BED 1"},
        {"doubled quotes", "1001,4,\"5\"\" TUBE, \"\"SOFT\"\"\"\n", "1001|4|5\" TUBE, \"SOFT\""},
        {"blanks kept inside quotes", "1001 , 4 ,  \"  BED 1 \"  \n", "1001|4|  BED 1 "},
        {"quoted code and quantity", "\"1001\",\"4\",\"\"\n", "1001|4|"},
        {"a byte-order mark and CRLF",
            "\xEF\xBB\xBF"
            "1001,4,A\r\n\r\n",
            "1001|4|A"},
        {"letters of the code page", "1001,4,CAF\xC3\x89 \xC3\x91\n", "1001|4|CAF\xC3\x89 \xC3\x91"},
    };
    // Unquoted fields lose their blanks ("1001 " becomes "1001") while quoted fields keep them; a
    // byte-order mark and CRLF endings are dropped; UTF-8 letters that Windows-1252 holds, such as
    // É and Ñ, are stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(c.lines), kImportAllSaved) << err.str() << out.str();
        EXPECT_EQ(rowsOf("SELECT ItemID, Quantity, Remarks FROM INVENTORY..tbInvWithdrawRequest"), c.stored);
        // The rows are deleted after each case, so the next case's query sees only its own line.
        server().exec("DELETE FROM INVENTORY..tbInvWithdrawRequest");
    }
}

// The checks a typed text gets: a line whose text the screen would refuse is refused, naming the line; the rest
// is saved.
TEST_F(ImportRequest, refusesTextsTheScreenRefusesNamingTheLine)
{
    const std::string file = "1001,4,\"\xE6\xB1\x89\xE5\xAD\x97\"\n" // Chinese letters
                             "1001,4,\xF0\x9F\x98\x80\n" // an emoji
                             "1001,4,"
        + std::string(256, 'A')
        + "\n"
          "1001,4,\"TAB\tHERE\"\n"
          "1001,4,\"TWO\nLINES\"\n"
          "\"10\t01\",4\n"
          "1002,1,OK\n";
    // The 256 letters go one past the 255-character limit for remarks.
    EXPECT_EQ(import(file), kImportSomeRefused);
    EXPECT_EQ(out.str(),
        "line 1: 1001: The remarks cannot be stored. The character \"\xE6\xB1\x89\" is outside the Windows-1252 code "
        "page and cannot be used here.\n"
        "line 2: 1001: The remarks cannot be stored. The character \"\xF0\x9F\x98\x80\" is outside the Windows-1252 "
        "code page and cannot be used here.\n"
        "line 3: 1001: The remarks may hold at most 255 characters; it has 256.\n"
        "line 4: 1001: The remarks cannot hold a control character (a tab, a line break and the like).\n"
        "line 5: 1001: The remarks cannot hold a control character (a tab, a line break and the like).\n"
        "line 7: 10\t01: The item code cannot hold a control character (a tab, a line break and the like).\n"
        "Document number: 1\n");
    // Only the last line passes every text check.
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity, Remarks FROM INVENTORY..tbInvWithdrawRequest"), "1002|1|OK");
}

} // namespace
