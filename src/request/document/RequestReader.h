#pragma once

#include "request/document/RequestDocument.h"

#include <array>
#include <optional>
#include <string>

namespace db {
class Connection;
}

namespace request::document {

/** A stored request order as the header query reads it. */
struct StoredRequestOrder {
    std::string documentNumber;
    int kind = 0;
    std::string locationId;
    std::string targetLocationId;
    std::string transDate;
    std::string remarks;
    std::array<std::string, 3> rjepRemarks;
    std::string supplierId;
};

/** The stored request with this number through sp_Inv_LoadWithdrawalRequest, or the consolidation with it from
 *  its own table: header fields and lines, isRequest Null read as a request; the unit of measure only where the
 *  procedure gives it. Nothing when it has no line; "NEW" asks for the empty document. */
std::optional<RequestDocument> readRequest(
    db::Connection& connection, const std::string& documentNumber, bool consolidation = false);

/** The request-order lines stored under this document number, each with its item's unit. */
std::vector<RequestOrderLine> readRequestOrderLines(db::Connection& connection, const std::string& documentNumber);

/** The first request-order row stored under this number with its locations' names; nothing without one. */
std::optional<StoredRequestOrder> readRequestOrder(db::Connection& connection, const std::string& documentNumber);

} // namespace request::document
