/*
 * Saves a request document, and at Q7XB its request order, in one transaction. saveRequest refuses
 * a missing requesting unit and bad lines before touching the database, then opens the
 * transaction, takes the exclusive lock and runs a Save. Save::run keeps a fixed order: rights,
 * the stale-document check, the numbers, the delete and reinsert of the lines, the request order,
 * the header columns, verification, and the TOA flag, then reads the stored rows back for the next
 * save to compare against. m_step records the stage reached, so a failure other than SaveRefused
 * is wrapped with that step; a refusal passes through as it was thrown.
 */
#include "request/document/RequestStore.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/HospitalInfo.h"
#include "app/SqlText.h"
#include "app/UserLocations.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "db/Connection.h"
#include "request/document/Numbering.h"
#include "request/document/StoredRows.h"

#include <QString>
#include <algorithm>

namespace request::document {

namespace {

// The source named in every error the save raises or wraps.
constexpr const char* saveSource = "prjInventoryRequest.frmMain.saveData";
// Held by every saver for its whole transaction on SQL Server; the embedded server's write lock does the same.
constexpr const char* saveLock = "INVENTORY.tbInvWithdrawRequest";

// Blanks at both ends are stripped through QString.
std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// Used on the remarks written to the request order, where an apostrophe is dropped instead of
// going through sqlText.
std::string withoutApostrophes(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
    return text;
}

// "1,234.50" becomes "1234.50" before it is written as quoted text in the request order.
std::string withoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

// A quantity or cost goes into the statement unquoted: written plainly, never as typed (checkLines saw a number).
std::string numberLiteral(const std::string& text) { return core::numberText(core::toNumber(text)); }

std::string lineName(std::size_t index, const RequestLine& line)
{
    return "Line " + std::to_string(index + 1) + ", item " + trimmed(line.itemId) + ", cannot be stored: ";
}

// Every line is checked before the save deletes anything, so that a line it could not write never costs the stored
// ones. A row without a code is the grid's empty row, not a line.
void checkLines(const RequestDocument& document)
{
    const auto& lines = document.lines;
    bool anyLine = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const RequestLine& line = lines[index];
        // Same test as writeLines, so exactly the rows checked here are the rows written.
        if (trimmed(line.itemId).empty())
            continue;
        anyLine = true;
        // An empty description is how a line whose item the reader could not join shows up.
        if (trimmed(line.description).empty())
            throw SaveRefused(lineName(index, line)
                + "it has no description, so its item is missing from the item master or has no name. Remove the "
                  "line or have the item mended. Nothing was saved.");
        // Both values go into the INSERT unquoted, so text that is not a number is refused here
        // rather than breaking the statement.
        for (const auto& [text, what] : {std::pair{&line.quantity, "quantity"}, std::pair{&line.unitCost, "unit cost"}})
            if (!core::isNumeric(*text))
                throw SaveRefused(
                    lineName(index, line) + "its " + what + " \"" + *text + "\" is not a number. Nothing was saved.");
    }
    // At Q7XB a request order may travel without request lines.
    const auto& orders = document.requestOrderLines;
    // Refused only when neither grid holds a coded line.
    if (!anyLine && std::none_of(orders.begin(), orders.end(), [](const RequestOrderLine& line) {
            return !trimmed(line.itemId).empty();
        }))
        throw SaveRefused("The request has no lines. Nothing was saved.");
}

// '08/14/2024 10:59:00 PM': the server's date as the hospital information last read it.
std::string transDateLiteral()
{
    // ServerDate is refreshed by LoadHospitalInfo just before this call in run.
    const auto date = core::parseDateTime(app::state().ServerDate);
    if (!date)
        throw db::Error(db::vbObjectError + 100, saveSource,
            "The server's date \"" + app::state().ServerDate + "\" cannot be read.");
    return "'" + core::formatDateTime(*date, "MM/dd/yyyy HH:mm:ss AMPM") + "'";
}

// The rows are compared before the editable flag, so a document another user changed is reported
// as changed even when it is also closed.
void refuseChanged(const std::string& document, const StoredRows& stored, const std::string& opened)
{
    if (stored.text != opened)
        throw SaveRefused(
            document + " was changed by another user since you opened it. Open it again to see the changes.");
    if (!stored.editable)
        throw SaveRefused(document
            + " is already verified, processed, posted or deleted and can no longer be changed. Nothing was saved.");
}

/** One save: the statements of saveData in their order, on one connection inside one transaction. */
class Save {
public:
    // The table is fixed once from the consolidation flag and used by every statement of this
    // save; the document is held by reference and must outlive the Save.
    Save(db::Connection& connection, const RequestDocument& document, const Verification& verification)
        : m_db(connection)
        , m_document(document)
        , m_verification(verification)
        , m_table(requestTable(document.consolidation))
    {
    }

    SavedDocument run();

    // Read by saveRequest after a failure, to tell which stage was reached.
    int step() const { return m_step; }

private:
    void checkUnit() const;
    void checkStored() const;
    void drawNumbers();
    void writeLines();
    void writeRequestOrder();
    void writeHeaderColumns();
    void verify();
    // Uses m_number, so it selects the right rows only after drawNumbers has run.
    std::string where() const { return "WHERE DocumentNumber = '" + app::sqlText(m_number) + "'"; }

    db::Connection& m_db;
    const RequestDocument& m_document;
    const Verification& m_verification;
    const std::string m_table;
    // The trimmed document number, replaced by the drawn one when unnumbered.
    std::string m_number;
    std::string m_roNumber;
    std::string m_transDate;
    std::string m_userId;
    bool m_verified = false;
    // Stage reached: 1 checks, 2 and 3 numbers, 4 date, 5 user, 8 delete, 9 lines, 11 order, 12
    // and 13 header columns, 14 verify, 15 TOA.
    int m_step = 0;
};

SavedDocument Save::run()
{
    m_step = 1;
    m_number = trimmed(m_document.documentNumber);
    m_roNumber = m_document.requestOrderNumber;
    // Both checks precede drawNumbers, which advances counters; a refusal still rolls those back
    // with the transaction.
    checkUnit();
    checkStored();
    drawNumbers();
    m_step = 4;
    // Without a hospital row the values loaded at start-up stand; start-up has said so already.
    modInventory::LoadHospitalInfo();
    m_transDate = transDateLiteral();
    m_step = 5;
    // Read before the DELETE: afterwards the stored rows are gone and the current user would be
    // recorded as the one who first saved it.
    m_userId = getOrigUserID(m_db, m_number);
    m_step = 8;
    // Every stored line goes and the grid's lines are written again, so a line removed on screen
    // disappears from the table.
    m_db.execute("DELETE INVENTORY.." + m_table + " " + where());
    m_step = 9;
    writeLines();
    if (app::state().ClientName == "Q7XB") {
        m_step = 11;
        writeRequestOrder();
    }
    // These UPDATEs touch the rows just inserted; run before writeLines they would change nothing.
    writeHeaderColumns();
    m_step = 14;
    // Also after the inserts, for the same reason, and it marks both the request and, at Q7XB, its
    // order.
    verify();
    if (app::state().ClientName == "TZRA" && app::state().IsTOA) {
        m_step = 15;
        m_db.execute(
            "UPDATE INVENTORY..tbInvWithdrawHeader SET isTOA = 1 WHERE TransNum =  '" + app::sqlText(m_number) + "'");
    }
    // Read back inside the transaction, so the caller gets exactly what it committed to compare
    // against on its next save; the last member is filled below, only at Q7XB.
    SavedDocument saved{
        m_number, m_roNumber, m_verified, readStoredRows(m_db, m_document.consolidation, m_number).text, {}};
    if (app::state().ClientName == "Q7XB")
        saved.storedRequestOrderRows = readStoredRequestOrder(m_db, m_roNumber).text;
    return saved;
}

// Inside the transaction, so that rights taken away while the screen was open count: the unit the request is for
// (the returning unit of a return) must be one the user acts for.
void Save::checkUnit() const
{
    // The document already holds the request table's columns, so for a request the unit is the
    // target and for a return it is the source.
    const std::string& unit = m_document.isRequest ? m_document.targetLocationId : m_document.locationId;
    if (!app::actsForLocation(m_db, app::state().CurrentUser->Employeecode(), unit))
        throw SaveRefused("User not Authorized for this Location. (" + trimmed(unit) + ") Nothing was saved.");
}

// Inside the transaction, before the DELETE: the stored document must still be the one the user opened, and one
// that may still change. A new document opened nothing, so its number must still be free.
void Save::checkStored() const
{
    // A new document skips this check; drawNumbers checks that its number is free.
    if (!isUnnumbered(m_number))
        refuseChanged(
            "Request " + m_number, readStoredRows(m_db, m_document.consolidation, m_number), m_document.openedRows);
    if (app::state().ClientName == "Q7XB" && !isUnnumbered(m_roNumber))
        refuseChanged("Request order " + trimmed(m_roNumber), readStoredRequestOrder(m_db, m_roNumber),
            m_document.openedRequestOrderRows);
}

void Save::drawNumbers()
{
    // A drawn number that already holds rows (a counter behind the stored numbers) would have the save replace
    // another document: it is refused.
    const auto refuseTaken = [](const std::string& what, const std::string& number) {
        throw SaveRefused("The number drawn for the new " + what + ", " + number
            + ", is already held by a stored one. Nothing was saved.");
    };
    if (isUnnumbered(m_number)) {
        m_step = 2;
        // At TZRA the procedure supplies the number and the counter is then advanced inside the
        // same transaction.
        m_number = getNewDocNumber(m_db, m_document.consolidation);
        if (app::state().ClientName == "TZRA")
            updateDocumentNumber(m_db);
        if (readStoredRows(m_db, m_document.consolidation, m_number).exists)
            refuseTaken("request", m_number);
    }
    if (isUnnumbered(m_roNumber)) {
        m_step = 3;
        m_roNumber = getNewRONumber(m_db, m_document.requestOrderKind);
        // Only Q7XB writes the request order, so only there can a drawn number clash with stored
        // rows.
        if (app::state().ClientName == "Q7XB" && readStoredRequestOrder(m_db, m_roNumber).exists)
            refuseTaken("request order", m_roNumber);
    }
}

void Save::writeLines()
{
    const std::string into = "INVENTORY.." + m_table;
    for (const RequestLine& line : m_document.lines) {
        if (trimmed(line.itemId).empty())
            continue;
        const std::string item = app::sqlText(line.itemId);
        // Quantity and cost are written as plain numbers; a line without remarks of its own takes
        // the header's remarks.
        m_db.execute("INSERT INTO " + into
            + " (DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, LocationID, TargetLocationID, "
              "TransDate, UserID, Remarks) VALUES ('"
            + app::sqlText(m_number) + "', '" + item + "', " + numberLiteral(line.quantity) + ", "
            + numberLiteral(line.unitCost) + ", '" + app::sqlText(line.forRetail) + "', '"
            + (trimmed(line.isADS) == "Y" ? "1" : "0") + "', '" + app::sqlText(m_document.locationId) + "', '"
            + app::sqlText(m_document.targetLocationId) + "', " + m_transDate + ", '" + app::sqlText(m_userId) + "', '"
            + app::sqlText(line.remarks.value_or(m_document.remarks)) + "')");
        // The lot number is set by document number and item code on the row just inserted.
        if (app::state().InvSwitches.Switch91())
            m_db.execute("UPDATE " + into + " SET LOTNumber = '" + app::sqlText(line.lotNumber) + "' " + where()
                + " AND ItemID = '" + item + "' ");
        if (app::state().ClientName == "TZRA" && app::state().IsTOA)
            m_db.execute("UPDATE " + into + " SET isTOA = 1 WHERE DocumentNumber =  '" + app::sqlText(m_number) + "'");
    }
}

// The request order keeps the screen's two locations as they stand, also for a return. Saved again, it keeps who
// first saved it and the isRequest another program marked it with, which the screen neither shows nor changes.
void Save::writeRequestOrder()
{
    const std::string ofOrder = "WHERE DocumentNumber = '" + app::sqlText(m_roNumber) + "'";
    db::Recordset stored = m_db.open(
        "SELECT TOP 1 ISNULL(UserID, '') AS UserID, isRequest FROM INVENTORY..tbInvRequestOrder " + ofOrder);
    // Whether the order was stored before decides where the user comes from and whether isRequest
    // is restored.
    const bool saved = stored.recordCount() > 0;
    // A stored order keeps its first user; a new one takes the current user.
    const std::string userId = saved ? stored.field("UserID").toText() : app::state().CurrentUser->Employeecode();
    m_db.execute("DELETE INVENTORY..tbInvRequestOrder " + ofOrder);
    const auto& lines = m_document.requestOrderLines;
    // The request-table columns were swapped for a return; picking them by isRequest swaps them
    // back, so the order holds the screen's locations.
    const std::string& source = m_document.isRequest ? m_document.locationId : m_document.targetLocationId;
    const std::string& unit = m_document.isRequest ? m_document.targetLocationId : m_document.locationId;
    for (const RequestOrderLine& line : lines) {
        if (trimmed(line.itemId).empty())
            continue;
        // Quantities and costs go in as quoted text without commas; the kind is clamped, so 7 is
        // stored as '0'.
        m_db.execute("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, "
                     "Qty, UnitCost, TotalCost, UserID, TransDate, Remarks, ReqType) VALUES ('"
            + app::sqlText(m_roNumber) + "', '" + app::sqlText(source) + "', '" + app::sqlText(unit) + "', '"
            + app::sqlText(line.itemId) + "', '" + app::sqlText(withoutCommas(line.quantity)) + "', '"
            + app::sqlText(withoutCommas(line.unitCost)) + "', '" + app::sqlText(withoutCommas(line.totalCost)) + "', '"
            + app::sqlText(userId) + "', " + m_transDate + ", '" + withoutApostrophes(m_document.remarks) + "', '"
            + std::to_string(requestOrderKindIndex(m_document.requestOrderKind)) + "') ");
    }
    // The reinserted rows lose the stored isRequest, so it is written back; a Null one is left as
    // the insert made it.
    if (saved && !stored.field("isRequest").isNull())
        m_db.execute(std::string("UPDATE INVENTORY..tbInvRequestOrder SET isRequest = ")
            + (stored.field("isRequest").toBool() ? "1 " : "0 ") + ofOrder);
}

void Save::writeHeaderColumns()
{
    const std::string table = "INVENTORY.." + m_table;
    if (app::state().InvSwitches.Switch91()) {
        m_step = 12;
        // Here isRequest is written as 'True' or 'False' on every line of the document.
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
    // Without verification on save the document stays unverified and m_verified stays false.
    if (!m_verification.onSave)
        return;
    // At TZRA the saving user verifies; elsewhere the supervisor given with the save does, and a
    // blank one means no verification.
    const std::string verifier = app::state().ClientName == "TZRA" ? app::state().CurrentUser->Employeecode()
                                                                   : trimmed(m_verification.supervisorId);
    if (verifier.empty())
        return;
    m_db.execute("UPDATE INVENTORY.." + m_table + " SET VerifiedBy = '" + app::sqlText(verifier)
        + "', VerifiedDate = GETDATE() " + where());
    if (app::state().ClientName == "Q7XB")
        m_db.execute("UPDATE INVENTORY..tbInvRequestOrder SET VerifiedBy = '" + app::sqlText(verifier)
            + "', VerifiedDate = GETDATE() WHERE DocumentNumber = '" + app::sqlText(trimmed(m_roNumber)) + "'");
    // Reported in the result so the caller knows the verification was stored.
    m_verified = true;
}

} // namespace

// Compared after trimming and case-sensitively: " NEW " is unnumbered, "new" is not.
bool isUnnumbered(const std::string& number)
{
    const std::string text = trimmed(number);
    return text.empty() || text == "NEW";
}

// The current user unless a row is stored; ISNULL makes a stored Null UserID read as "", not as
// the current user.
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
    // Checked before any line or connection, as the first refusal the user can meet.
    if (trimmed(document.targetLocationId).empty())
        throw db::Error(db::vbObjectError + 100, saveSource, "Requesting Unit is required.");
    // Runs before the connection is used, so bad lines cost no transaction.
    checkLines(document);
    db::Connection& connection = app::InvConnection();
    // Built outside the try, so its step is still readable in the catch.
    Save save(connection, document, verification);
    try {
        // The commit follows only a completed run; any throw leaves before it.
        db::Transaction transaction(connection);
        // Taken right after the transaction begins, before any read that the checks rely on.
        connection.lockExclusive(saveLock);
        SavedDocument saved = save.run();
        transaction.commit();
        return saved;
    } catch (const SaveRefused&) {
        throw;
    } catch (const std::exception& error) {
        // Any other failure is wrapped with the source and the step reached.
        throw app::sharedClassError(error, saveSource, save.step());
    }
}

} // namespace request::document
