#pragma once

#include <iosfwd>
#include <string>

namespace app {
struct ProgramOptions;
}

namespace request::document {

/** What --import-request was given: the file and the location IDs of the requesting unit and the source. */
struct ImportOptions {
    std::string file;
    std::string unitID;
    std::string sourceID;
};

/** Exit codes of the import: everything saved, some lines refused (the rest saved), nothing saved. */
enum ImportResult { kImportAllSaved = 0, kImportNothingSaved = 1, kImportSomeRefused = 2 };

/** Reads lines "item code,quantity[,remarks]" (readImportFile) and puts each through the text checks, the item
 *  look-up and the line checks of the screen (a text the screen refuses, a code that is unknown at the source or an
 *  inactive item is refused; a check that would ask the user refuses the line); the accepted lines are saved as one
 *  new request through the store, remarks with their line. Prints the document number and one line for each
 *  refused row with its message. A malformed file (see readImportFile) or a unit the user does not act for changes
 *  nothing. Needs the current user logged in with the hospital information loaded. */
ImportResult importRequest(const ImportOptions& options, std::ostream& out, std::ostream& err);

/** --import-request of the command line: the import on the standard output and error; a database error is reported
 *  there too, with nothing saved. Gives the exit code. */
int runImportRequest(const app::ProgramOptions& options);

} // namespace request::document
