/*
 * Runs the command-line import of a request. The file is read with readImportFile, then the user's
 * right to act for the unit and the source location are checked. Each line then passes through
 * LineImport, which repeats the code button's look-up and the OK checks of item entry with nobody
 * there to answer. Accepted lines go into one RequestDocument saved through saveRequest. Refused
 * lines and warnings are written to out, and failures that save nothing are written to err. The
 * exit code tells whether all lines were saved, some were refused or nothing was saved.
 */
#include "request/document/ImportRequest.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/HospitalInfo.h"
#include "app/ItemBarcode.h"
#include "app/ProgramOptions.h"
#include "app/UserLocations.h"
#include "core/Convert.h"
#include "records/clsItem.h"
#include "records/clsLocation.h"
#include "request/document/EnteredItem.h"
#include "request/document/EntryRules.h"
#include "request/document/ImportFile.h"
#include "request/document/ItemFigures.h"
#include "request/document/LineChecks.h"
#include "request/document/RequestStore.h"

#include <QString>
#include <iostream>
#include <ostream>

namespace request::document {

namespace {

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

/** Builds the request's lines from the file's, as item entry would, refusing those the screen would refuse. */
class LineImport {
public:
    // The import is always a request (requestMode true), with the document and request-order
    // numbers left at "NEW".
    LineImport(const ImportOptions& options, std::ostream& out)
        : m_place{true, options.unitID, options.sourceID}
        , m_out(out)
    {
        clsLocation unit;
        unit.LoadLocation(options.unitID, app::InvConnection());
        // The flag is read once from the unit, and every accepted line carries the same value.
        m_forRetail = unit.IsDispensingArea || unit.IsWareHouse ? "Y" : "N";
    }

    /** The line as the request keeps it; nothing, after saying why, when it is refused. */
    std::optional<RequestLine> accept(const FileLine& line);
    int refused() const { return m_refused; }

private:
    std::optional<RequestLine> refuse(const FileLine& line, const std::string& message);

    const EntryPlace m_place;
    std::ostream& m_out;
    std::string m_forRetail;
    std::vector<std::string> m_codes;
    int m_refused = 0;
};

std::optional<RequestLine> LineImport::refuse(const FileLine& line, const std::string& message)
{
    m_out << "line " << line.number << ": " << line.code << ": " << message << "\n";
    ++m_refused;
    return std::nullopt;
}

std::optional<RequestLine> LineImport::accept(const FileLine& line)
{
    // The text refusal found while reading the file is checked first, before any database work.
    if (!line.refusal.empty())
        return refuse(line, line.refusal);
    // The look-up of the code button, with no lookup window to pick from, and the same figures and unit cost.
    const std::string code = modInventory::GetItemIDByBarcode(line.code);
    db::Connection& connection = app::InvConnection();
    clsItem item;
    if (const auto refusal = loadEnteredItem(connection, item, code, m_place))
        return refuse(line, refusal->text);
    // Which of a kit's items to take is asked on the screen; nobody is here to answer.
    if (isKit(connection, item.ItemID))
        return refuse(line, "Item is a Kit: list the items located in the Kit instead.");
    clsItemMaster& master = item.ItemMaster();
    LineEntry entry = enteredLine(connection, m_place, item, line.quantity, offeredUnitCost(item));
    // m_codes holds the item IDs accepted so far, so checkLine can refuse a second line of the
    // same item. A refused line is never added and does not block a later line.
    entry.enteredCodes = m_codes;
    const LineVerdict verdict = checkLine(entry);
    // Warnings do not stop the line: they are printed and the checks go on.
    for (const Notice& warning : verdict.warnings)
        m_out << "line " << line.number << ": " << line.code << ": " << warning.text << "\n";
    // A question has nobody to answer it here: the line stays off the request.
    if (verdict.question)
        return refuse(line, verdict.question->text);
    if (verdict.refused()) {
        std::string message;
        for (const Notice& notice : verdict.messages)
            message += (message.empty() ? "" : " ") + notice.text;
        return refuse(line, message);
    }
    m_codes.push_back(item.ItemID);
    RequestLine accepted;
    accepted.itemId = item.ItemID;
    accepted.description = trimmed(master.ItemName) + " " + master.ItemDesc;
    accepted.quantity = entry.quantity;
    accepted.unitCost = entry.unitCost;
    accepted.totalCost = lineTotal(entry.quantity, entry.unitCost);
    accepted.forRetail = m_forRetail;
    accepted.isADS = item.IsADSStock ? "Y" : "N";
    accepted.onHand = entry.onHand;
    accepted.remarks = line.remarks;
    return accepted;
}

} // namespace

ImportResult importRequest(const ImportOptions& options, std::ostream& out, std::ostream& err)
{
    std::string malformed;
    const std::vector<FileLine> lines = readImportFile(options.file, malformed);
    if (!malformed.empty()) {
        err << options.file << ": " << malformed << " Nothing was imported.\n";
        return kImportNothingSaved;
    }
    clsLocation source;
    // Asked before the lines are looked at; the save asks again in its transaction.
    if (!app::actsForLocation(app::InvConnection(), app::state().CurrentUser->Employeecode(), options.unitID)) {
        err << "User not Authorized for this Location. (" << options.unitID << ")\n";
        return kImportNothingSaved;
    }
    // A source equal to the unit, or one that cannot be loaded, is refused before any line is
    // checked.
    if (options.sourceID == options.unitID || !source.LoadLocation(options.sourceID, app::InvConnection())) {
        err << "The source location " << options.sourceID << " cannot supply the unit " << options.unitID << ".\n";
        return kImportNothingSaved;
    }
    LineImport import(options, out);
    RequestDocument document;
    document.locationId = options.sourceID;
    document.targetLocationId = options.unitID;
    for (const FileLine& line : lines)
        if (auto accepted = import.accept(line))
            document.lines.push_back(std::move(*accepted));
    // When every line is refused, nothing is saved and the exit code is 1 rather than 2.
    if (document.lines.empty()) {
        err << "No line was accepted; nothing was saved.\n";
        return kImportNothingSaved;
    }
    const SavedDocument saved = saveRequest(document, {});
    out << "Document number: " << saved.documentNumber << "\n";
    // The result is kImportSomeRefused (2) when at least one line was refused, else
    // kImportAllSaved (0).
    return import.refused() > 0 ? kImportSomeRefused : kImportAllSaved;
}

int runImportRequest(const app::ProgramOptions& options)
{
    try {
        return importRequest(
            {options.importFile.toStdString(), options.unit.toStdString(), options.source.toStdString()}, std::cout,
            std::cerr);
    } catch (const std::exception& error) {
        // Any std::exception thrown by the reading, the checks or the save ends here, with its
        // description printed and exit code 1.
        std::cerr << app::errorDescription(error) << "\n";
        return kImportNothingSaved;
    }
}

} // namespace request::document
