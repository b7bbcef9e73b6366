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
        const QString path = m_files.filePath("lines.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(lines.c_str());
        file.close();
        out.str({});
        err.str({});
        return importRequest({path.toStdString(), unit, "20"}, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;

private:
    QTemporaryDir m_files;
};

TEST_F(ImportRequest, acceptedLinesAreSavedAsOneRequestWithTheirRemarks)
{
    EXPECT_EQ(import("1001,4,FOR THE O'NEIL WARD, BED 3\r\n\r\n1002,2.6\r\n"), kImportAllSaved);
    EXPECT_EQ(out.str(), "Document number: 1\n");
    EXPECT_EQ(rowsOf("SELECT DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, LocationID, TargetLocationID, "
                     "UserID, Remarks FROM INVENTORY..tbInvWithdrawRequest ORDER BY ItemID"),
        "1|1001|4|1.5|N|20|30|0001|FOR THE O'NEIL WARD, BED 3;1|1002|3|1.5|N|20|30|0001|");
}

TEST_F(ImportRequest, eachRefusedLineIsReportedAndTheRestIsSaved)
{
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
        {"an empty file", "\n", "30", "holds no line."},
        {"a unit the user does not act for", "1001,4\n", "20", "User not Authorized for this Location. (20)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(c.lines, c.unit), kImportNothingSaved);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_EQ(out.str(),
            c.name == std::string("every line refused") ? "line 1: 9999: Item not found.\n"
                                                          "line 2: 1003: TAPE 1IN is inactive.\n"
                                                        : "");
        EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM INVENTORY..tbInvWithdrawRequest"), "0");
        EXPECT_EQ(rowsOf("SELECT RONumber FROM INVENTORY..tbInvCANumber"), "14");
    }
}

} // namespace
