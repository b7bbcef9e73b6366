#pragma once

#include <optional>
#include <string>
#include <vector>

namespace request::document {

/** One line of the detail grid, as its cells hold it. */
struct RequestLine {
    std::string itemId; ///< the code; a line without one is an empty line and is not stored
    std::string description;
    std::string unitOfMeasure;
    std::string quantity; ///< numeric text
    std::string unitCost; ///< numeric text
    std::string totalCost;
    std::string forRetail = "Y"; ///< "Y" or "N"
    std::string isADS = "N"; ///< "Y" or "N"
    std::string onHand;
    std::string lotNumber;
    /// Stored with this line in place of the document's purpose: an imported line's own, blank ones too.
    std::optional<std::string> remarks;
};

/** One line of the request-order grid. */
struct RequestOrderLine {
    std::string itemId;
    std::string description; ///< a line without one is not stored
    std::string unitOfMeasure;
    std::string quantity;
    std::string unitCost;
    std::string totalCost;
};

/** A request (or return) document: its header fields and lines. LocationID and TargetLocationID are those of the
 *  request table, already swapped for a return. */
struct RequestDocument {
    std::string documentNumber = "NEW"; ///< "NEW" or blank until a number is drawn
    std::string documentTag; ///< the number as the site keys it (Docnum at TZRA)
    bool isRequest = true; ///< False for a return
    bool consolidation = false; ///< stored in the consolidation table
    bool isTOA = false; ///< a transfer of accountability (TZRA)
    std::string locationId;
    std::string targetLocationId;
    std::string remarks;
    std::string transDate; ///< as read; a save stores the server's date
    std::string userId; ///< who first saved it
    std::string approvingOfficerId; ///< TZRA header fields
    std::string department; ///< its ID
    std::string section; ///< its ID
    std::string departmentName; ///< as read, for the screen
    std::string sectionName; ///< as read, for the screen
    std::string requestedBy;
    std::vector<RequestLine> lines;
    /// The stored rows as they were when the document was opened (StoredRows::text; empty for a new document): a
    /// save refuses when the stored rows are no longer these.
    std::string openedRows;

    std::string requestOrderNumber = "NEW"; ///< "NEW" or blank until a number is drawn
    int requestOrderKind = 0; ///< 0 RO, 1 consignment order, 2 RJEP, 3 order form
    std::vector<RequestOrderLine> requestOrderLines;
    std::string openedRequestOrderRows; ///< as openedRows, for the request order's rows
};

/** Whether a number field still waits for its number: "NEW" or blank. */
bool isUnnumbered(const std::string& number);

} // namespace request::document
