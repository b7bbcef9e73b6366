#include "request/document/RequestStore.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/HospitalInfo.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "db/Connection.h"
#include "request/document/Numbering.h"

#include <QString>
#include <algorithm>

namespace request::document {

namespace {

constexpr const char* saveSource = "prjInventoryRequest.frmMain.saveData";
// Held by every saver for its whole transaction on SQL Server; the embedded server's write lock does the same.
constexpr const char* saveLock = "INVENTORY.tbInvWithdrawRequest";

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

std::string withoutApostrophes(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
    return text;
}

std::string withoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

// A quantity or cost goes into the statement unquoted, so it must be a number: written plainly, never as typed.
std::string numberLiteral(const std::string& text, const std::string& itemId)
{
    if (!core::isNumeric(text))
        throw db::Error(db::vbObjectError + 100, saveSource,
            "The line of item " + itemId + " holds \"" + text + "\" where a number belongs.");
    return core::numberText(core::toNumber(text));
}

// '08/14/2024 10:59:00 PM': the server's date as the hospital information last read it.
std::string transDateLiteral()
{
    const auto date = core::parseDateTime(app::state().ServerDate);
    if (!date)
        throw db::Error(db::vbObjectError + 100, saveSource,
            "The server's date \"" + app::state().ServerDate + "\" cannot be read.");
    return "'" + core::formatDateTime(*date, "MM/dd/yyyy HH:mm:ss AMPM") + "'";
}

/** One save: the statements of saveData in their order, on one connection inside one transaction. */
class Save {
public:
    Save(db::Connection& connection, const RequestDocument& document, const Verification& verification)
        : m_db(connection)
        , m_document(document)
        , m_verification(verification)
        , m_table(document.consolidation ? "tbInvWithdrawRequestConsolidation" : "tbInvWithdrawRequest")
    {
    }

    SavedDocument run();

    int step() const { return m_step; }

private:
    void drawNumbers();
    void writeLines();
    void writeRequestOrder();
    void writeHeaderColumns();
    void verify();
    std::string where() const { return "WHERE DocumentNumber = '" + app::sqlText(m_number) + "'"; }

    db::Connection& m_db;
    const RequestDocument& m_document;
    const Verification& m_verification;
    const std::string m_table;
    std::string m_number;
    std::string m_roNumber;
    std::string m_transDate;
    std::string m_userId;
    bool m_verified = false;
    int m_step = 0;
};

SavedDocument Save::run()
{
    m_step = 1;
    m_number = trimmed(m_document.documentNumber);
    m_roNumber = m_document.requestOrderNumber;
    drawNumbers();
    m_step = 4;
    // Without a hospital row the values loaded at start-up stand; start-up has said so already.
    modInventory::LoadHospitalInfo();
    m_transDate = transDateLiteral();
    m_step = 5;
    m_userId = getOrigUserID(m_db, m_number);
    m_step = 8;
    m_db.execute("DELETE INVENTORY.." + m_table + " " + where());
    m_step = 9;
    writeLines();
    if (app::state().ClientName == "Q7XB") {
        m_step = 11;
        writeRequestOrder();
    }
    writeHeaderColumns();
    m_step = 14;
    verify();
    if (app::state().ClientName == "TZRA" && app::state().IsTOA) {
        m_step = 15;
        m_db.execute(
            "UPDATE INVENTORY..tbInvWithdrawHeader SET isTOA = 1 WHERE TransNum =  '" + app::sqlText(m_number) + "'");
    }
    return {m_number, m_roNumber, m_verified};
}

void Save::drawNumbers()
{
    if (isUnnumbered(m_number)) {
        m_step = 2;
        m_number = getNewDocNumber(m_db);
        if (app::state().ClientName == "TZRA")
            updateDocumentNumber(m_db);
    }
    if (isUnnumbered(m_roNumber)) {
        m_step = 3;
        m_roNumber = getNewRONumber(m_db, m_document.requestOrderKind);
    }
}

void Save::writeLines()
{
    const auto& lines = m_document.lines;
    if (lines.empty() || trimmed(lines.front().description).empty())
        return;
    const std::string into = "INVENTORY.." + m_table;
    for (const RequestLine& line : lines) {
        if (trimmed(line.itemId).empty())
            continue;
        const std::string item = app::sqlText(line.itemId);
        m_db.execute("INSERT INTO " + into
            + " (DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, LocationID, TargetLocationID, "
              "TransDate, UserID, Remarks) VALUES ('"
            + app::sqlText(m_number) + "', '" + item + "', " + numberLiteral(line.quantity, line.itemId) + ", "
            + numberLiteral(line.unitCost, line.itemId) + ", '" + app::sqlText(line.forRetail) + "', '"
            + (trimmed(line.isADS) == "Y" ? "1" : "0") + "', '" + app::sqlText(m_document.locationId) + "', '"
            + app::sqlText(m_document.targetLocationId) + "', " + m_transDate + ", '" + app::sqlText(m_userId) + "', '"
            + app::sqlText(line.remarks.empty() ? m_document.remarks : line.remarks) + "')");
        if (app::state().InvSwitches.Switch91())
            m_db.execute("UPDATE " + into + " SET LOTNumber = '" + app::sqlText(line.lotNumber) + "' " + where()
                + " AND ItemID = '" + item + "' ");
        if (app::state().ClientName == "TZRA" && app::state().IsTOA)
            m_db.execute("UPDATE " + into + " SET isTOA = 1 WHERE DocumentNumber =  '" + app::sqlText(m_number) + "'");
    }
}

// The request order keeps the screen's two locations as they stand, also for a return.
void Save::writeRequestOrder()
{
    m_db.execute("DELETE INVENTORY..tbInvRequestOrder WHERE DocumentNumber = '" + app::sqlText(m_roNumber) + "'");
    const auto& lines = m_document.requestOrderLines;
    if (lines.empty() || lines.front().itemId.empty())
        return;
    const std::string& source = m_document.isRequest ? m_document.locationId : m_document.targetLocationId;
    const std::string& unit = m_document.isRequest ? m_document.targetLocationId : m_document.locationId;
    for (const RequestOrderLine& line : lines) {
        if (line.description.empty())
            continue;
        m_db.execute("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, "
                     "Qty, UnitCost, TotalCost, UserID, TransDate, Remarks, ReqType) VALUES ('"
            + app::sqlText(m_roNumber) + "', '" + app::sqlText(source) + "', '" + app::sqlText(unit) + "', '"
            + app::sqlText(line.itemId) + "', '" + app::sqlText(withoutCommas(line.quantity)) + "', '"
            + app::sqlText(withoutCommas(line.unitCost)) + "', '" + app::sqlText(withoutCommas(line.totalCost)) + "', '"
            + app::sqlText(app::state().CurrentUser->Employeecode()) + "', " + m_transDate + ", '"
            + withoutApostrophes(m_document.remarks) + "', '"
            + std::to_string(requestOrderKindIndex(m_document.requestOrderKind)) + "') ");
    }
}

void Save::writeHeaderColumns()
{
    const std::string table = "INVENTORY.." + m_table;
    if (app::state().InvSwitches.Switch91()) {
        m_step = 12;
        m_db.execute("UPDATE " + table + "  SET isRequest = '" + (m_document.isRequest ? "True" : "False")
            + "' WHERE DocumentNumber =  '" + app::sqlText(m_number) + "' ");
    }
    if (app::state().ClientName == "TZRA") {
        m_step = 13;
        m_db.execute("UPDATE " + table + " SET ApprovingOfficerID = '"
            + app::sqlText(trimmed(m_document.approvingOfficerId)) + "', DepartmentID = '"
            + app::sqlText(m_document.department) + "', SectionID = '" + app::sqlText(m_document.section)
            + "', Requestedby = '" + app::sqlText(trimmed(m_document.requestedBy)) + "' WHERE DocumentNumber =  '"
            + app::sqlText(m_number) + "' ");
    }
}

void Save::verify()
{
    if (!m_verification.onSave)
        return;
    const std::string verifier = app::state().ClientName == "TZRA" ? app::state().CurrentUser->Employeecode()
                                                                   : trimmed(m_verification.supervisorId);
    if (verifier.empty())
        return;
    m_db.execute("UPDATE INVENTORY.." + m_table + " SET VerifiedBy = '" + app::sqlText(verifier)
        + "', VerifiedDate = GETDATE() " + where());
    if (app::state().ClientName == "Q7XB")
        m_db.execute("UPDATE INVENTORY..tbInvRequestOrder SET VerifiedBy = '" + app::sqlText(verifier)
            + "', VerifiedDate = GETDATE() WHERE DocumentNumber = '" + app::sqlText(trimmed(m_roNumber)) + "'");
    m_verified = true;
}

} // namespace

bool isUnnumbered(const std::string& number)
{
    const std::string text = trimmed(number);
    return text.empty() || text == "NEW";
}

std::string getOrigUserID(db::Connection& connection, const std::string& documentNumber)
{
    std::string userId = app::state().CurrentUser->Employeecode();
    db::Recordset stored
        = connection.open("SELECT TOP 1 ISNULL(UserID, '') AS UserID FROM INVENTORY..tbInvWithdrawRequest WHERE "
                          "DocumentNumber = '"
            + app::sqlText(documentNumber) + "'");
    if (stored.recordCount() > 0)
        userId = stored.field("UserID").toText();
    return userId;
}

SavedDocument saveRequest(const RequestDocument& document, const Verification& verification)
{
    if (trimmed(document.targetLocationId).empty())
        throw db::Error(db::vbObjectError + 100, saveSource, "Requesting Unit is required.");
    db::Connection& connection = app::InvConnection();
    Save save(connection, document, verification);
    try {
        db::Transaction transaction(connection);
        connection.lockExclusive(saveLock);
        SavedDocument saved = save.run();
        transaction.commit();
        return saved;
    } catch (const std::exception& error) {
        throw app::sharedClassError(error, saveSource, save.step());
    }
}

} // namespace request::document
