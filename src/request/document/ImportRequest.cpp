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
#include "request/document/ItemFigures.h"
#include "request/document/LineChecks.h"
#include "request/document/RequestStore.h"

#include <QString>
#include <fstream>
#include <iostream>
#include <ostream>

namespace request::document {

namespace {

/** One line of the file. */
struct FileLine {
    int number = 0;
    std::string code;
    std::string quantity;
    std::string remarks;
};

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

/** The file's lines; a message naming the first line that is not "code,quantity[,remarks]" when there is one. */
std::vector<FileLine> readFile(const std::string& path, std::string& malformed)
{
    std::ifstream in(path);
    if (!in) {
        malformed = path + " cannot be read.";
        return {};
    }
    std::vector<FileLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (trimmed(text).empty())
            continue;
        const auto first = text.find(',');
        const auto second = first == std::string::npos ? first : text.find(',', first + 1);
        FileLine line{number, trimmed(text.substr(0, first)),
            first == std::string::npos ? std::string() : trimmed(text.substr(first + 1, second - first - 1)),
            second == std::string::npos ? std::string() : trimmed(text.substr(second + 1))};
        if (line.code.empty() || first == std::string::npos)
            malformed = "line " + std::to_string(number) + ": an item code and a quantity are needed.";
        else if (!core::isNumeric(line.quantity))
            malformed = "line " + std::to_string(number) + ": the quantity \"" + line.quantity + "\" is not a number.";
        if (!malformed.empty())
            return {};
        lines.push_back(std::move(line));
    }
    if (lines.empty())
        malformed = path + " holds no line.";
    return lines;
}

/** Builds the request's lines from the file's, as item entry would, refusing those the screen would refuse. */
class LineImport {
public:
    LineImport(const ImportOptions& options, std::ostream& out)
        : m_place{true, options.unitID, options.sourceID}
        , m_out(out)
    {
        clsLocation unit;
        unit.LoadLocation(options.unitID, app::InvConnection());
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
    entry.enteredCodes = m_codes;
    const LineVerdict verdict = checkLine(entry);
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
    const std::vector<FileLine> lines = readFile(options.file, malformed);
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
    if (document.lines.empty()) {
        err << "No line was accepted; nothing was saved.\n";
        return kImportNothingSaved;
    }
    const SavedDocument saved = saveRequest(document, {});
    out << "Document number: " << saved.documentNumber << "\n";
    return import.refused() > 0 ? kImportSomeRefused : kImportAllSaved;
}

int runImportRequest(const app::ProgramOptions& options)
{
    try {
        return importRequest(
            {options.importFile.toStdString(), options.unit.toStdString(), options.source.toStdString()}, std::cout,
            std::cerr);
    } catch (const std::exception& error) {
        std::cerr << app::errorDescription(error) << "\n";
        return kImportNothingSaved;
    }
}

} // namespace request::document
