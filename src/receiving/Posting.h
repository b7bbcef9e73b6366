#pragma once

#include "db/Connection.h"

#include <string>
#include <vector>

/** The posting of an acknowledged transfer, without widgets: its tagged lines received as pieces when the user chose
 *  so, and the header's posting, all in one transaction that runs only while the header is still waiting ('F'). */
namespace receiving {

/** A tagged transfer line to be received as pieces, in the order of the posting procedures' arguments. */
struct PieceLine {
    std::string SourceItem;
    std::string ReceivingItem;
    std::string SourceLocation;
    std::string DocumentNo;
    std::string Transdate;
    double QtyTransferred = 0;
    double QtyReceived = 0;
    double AveCostSource = 0;
    double AveCostRec = 0;
    double ListCostSource = 0;
    double ListCostRec = 0;
    std::string UserID;
    std::string TargetLocation;
};

/** Tagged item lines (received as another item's pieces) or tagged kit lines (received as the kit's components). */
enum class TagKind { Item, Kit };

/** True when the transfer's header has status 'P'. */
bool IsAcknowledged(db::Connection& connection, const std::string& record);

/** True when the transfer, the record number as listed, has tagged lines of the kind, posted or not. */
bool hasTaggedLines(db::Connection& connection, TagKind kind, const std::string& record);

/** The tagged lines of the kind not yet posted, as the details procedure gives them. */
std::vector<PieceLine> taggedLines(db::Connection& connection, TagKind kind, const std::string& record);

/** Posts one tagged item line into pieces and marks it posted; a failure throws db::Error. Runs inside the
 *  acknowledgement's transaction. */
void SaveStock(db::Connection& connection, const PieceLine& line);
/** The same for a tagged kit line. */
void SaveStockKit(db::Connection& connection, const PieceLine& line);

/** Posts every tagged item line not yet posted into pieces; returns how many. Runs inside the acknowledgement's
 *  transaction, as the two that follow. */
std::size_t TransferItemsIntoPieces(db::Connection& connection, const std::string& record);
/** The same for the tagged kit lines. */
std::size_t TransferKitsIntoPieces(db::Connection& connection, const std::string& record);

/** What the acknowledgement needs to know of the user and the site. */
struct Acknowledger {
    std::string employeeCode; ///< who acknowledges: recorded on the header, the RT posting's user
    std::string serverDate; ///< the server's date when the program started, as regional text
    std::string site; ///< the site code
};

/** Which tagged lines the user chose to receive as pieces. */
struct Pieces {
    bool items = false;
    bool kits = false;
};

enum class HeaderPosting {
    Posted, ///< received (pieces, WD, RT), numbered if it was "NEW", the plan lowered (Q7XB), status 'P'
    NotFound, ///< no header waiting with that record number and a known target location: nothing posted
    AlreadyAcknowledged, ///< someone acknowledged it first: nothing posted
    NotAuthorised, ///< the user does not act for its target location: nothing posted
};

struct PostedTransfer {
    HeaderPosting result = HeaderPosting::NotFound;
    std::string transferNumber; ///< the transfer number after numbering
    std::size_t itemLines = 0; ///< tagged item lines received as pieces
    std::size_t kitLines = 0; ///< tagged kit lines received as their components
};

/** Acknowledges the transfer in one transaction: records who acknowledges and when, numbers a "NEW" transfer,
 *  receives the chosen tagged lines as pieces, issues the transfer (WD), receives the rest (RT) when the target
 *  keeps stock (a warehouse or a dispensing area), lowers the Q7XB plan and sets status 'P'. Only a header still
 *  'F' is posted, so two acknowledgers never post one transfer twice, and only by a user who acts for its target
 *  location (tbInvUserLocation, read in the transaction). A failing statement, a piece line's among
 *  them, throws db::Error and leaves everything as it was, so acknowledging again posts the transfer whole. */
PostedTransfer postTransfer(
    db::Connection& connection, const std::string& record, Pieces pieces, const Acknowledger& user);

} // namespace receiving
