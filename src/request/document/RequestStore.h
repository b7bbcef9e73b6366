#pragma once

#include "request/document/RequestDocument.h"

#include <stdexcept>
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
    std::string storedRows; ///< the document's rows as the save left them (StoredRows::text), to save it again
    std::string storedRequestOrderRows; ///< the same of its request order (Q7XB)
};

/** A save refused before anything was stored, with the message the user reads. */
class SaveRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/** The user ID a document keeps: the one stored with its first save, else the current user. */
std::string getOrigUserID(db::Connection& connection, const std::string& documentNumber);

/** Saves a request document on the current user's connection: draws its numbers when it has none, deletes its
 *  stored rows and writes them again with the site's and switches' further columns, its request order at Q7XB and
 *  its verification. Before anything is deleted it throws SaveRefused, storing nothing, when a line cannot be
 *  stored (no description, a quantity or cost that is no number), when the document has no line, when the current
 *  user does not act for its unit (tbInvUserLocation, read in the transaction), when the stored
 *  rows are no longer those it was opened with (another user changed, verified or deleted it), when the stored
 *  document is no longer pending and unverified, or when a drawn number is already taken. Everything runs in one
 *  transaction, which on SQL Server first takes the application lock "INVENTORY.tbInvWithdrawRequest" so that
 *  savers draw numbers one after the other: a failure leaves the stored documents and the counters as they were and
 *  throws the error saveData passes on (base + 100, source "prjInventoryRequest.frmMain.saveData", the statement's
 *  number). The document needs a TargetLocationID; dialogs that belong to the save are shown by the caller before
 *  or after, never during it. */
SavedDocument saveRequest(const RequestDocument& document, const Verification& verification);

} // namespace request::document
