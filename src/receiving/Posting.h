#pragma once

#include "db/Connection.h"

#include <string>
#include <vector>

/** The postings of an acknowledged transfer, without widgets: the tagged lines received as pieces, one at a time,
 *  and the header's posting, which runs in one transaction only while the header is still waiting ('F'). */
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

/** Posts one tagged item line into pieces and marks it posted, both or neither; False when that failed. */
bool SaveStock(db::Connection& connection, const PieceLine& line);
/** The same for a tagged kit line. */
bool SaveStockKit(db::Connection& connection, const PieceLine& line);

/** What the acknowledgement needs to know of the user and the site. */
struct Acknowledger {
    std::string employeeCode; ///< who acknowledges (the RT posting's user)
    std::string serverDate; ///< the server's date when the program started, as regional text
    std::string site; ///< the site code
};

enum class HeaderPosting {
    Posted, ///< numbered if it was "NEW", issued, received, the plan lowered (Q7XB), status 'P'
    NotFound, ///< no header waiting with that record number and a known target location: nothing posted
    AlreadyAcknowledged, ///< someone acknowledged it first: nothing posted
};

struct PostedHeader {
    HeaderPosting result = HeaderPosting::NotFound;
    std::string transferNumber; ///< the transfer number after numbering
};

/** Posts the transfer's header in one transaction: numbering of a "NEW" transfer, the issue (WD), the receipt (RT)
 *  when the target keeps stock (a warehouse or a dispensing area), the Q7XB plan reduction and status 'P'. Only a
 *  header still 'F' is posted, so two acknowledgers never post one transfer twice. A failing statement throws
 *  db::Error and leaves everything as it was. */
PostedHeader postHeader(
    db::Connection& connection, const std::string& record, const std::string& piecesFlag, const Acknowledger& user);

} // namespace receiving
