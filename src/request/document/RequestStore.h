#pragma once

#include "request/document/RequestDocument.h"

#include <string>

namespace db {
class Connection;
}

namespace request::document {

/** How a save verifies the document. */
struct Verification {
    bool onSave = false; ///< saved through the verify button
    std::string supervisorId; ///< the confirmed supervisor ("" when none was confirmed; TZRA needs none)
};

/** What a save drew and wrote. */
struct SavedDocument {
    std::string documentNumber;
    std::string requestOrderNumber;
    bool verified = false;
};

/** The user ID a document keeps: the one stored with its first save, else the current user. */
std::string getOrigUserID(db::Connection& connection, const std::string& documentNumber);

/** Saves a request document on the current user's connection: draws its numbers when it has none, deletes its
 *  stored rows and writes them again with the site's and switches' further columns, its request order at Q7XB and
 *  its verification. Everything runs in one transaction, which on SQL Server first takes the application lock
 *  "INVENTORY.tbInvWithdrawRequest" so that savers draw numbers one after the other: a failure leaves the stored
 *  documents and the counters as they were and throws the error saveData passes on (base + 100, source
 *  "prjInventoryRequest.frmMain.saveData", the statement's number). The document needs a TargetLocationID; dialogs
 *  that belong to the save are shown by the caller before or after, never during it. */
SavedDocument saveRequest(const RequestDocument& document, const Verification& verification);

} // namespace request::document
