#pragma once

#include "db/Connection.h"
#include "invsql/ResultPrinter.h"
#include "invsql/ScriptReader.h"

#include <iosfwd>

namespace invsql {

/** Runs batches on a connection and prints every result of each, in order, to out: rows in the format asked
 *  for, "(N rows affected)" for each statement that changed rows, a blank line between results. The server's
 *  message of a failing batch goes to err, prefixed by where the batch starts when it comes from a file. With
 *  timing on (--timing, or a batch `SET STATISTICS TIME ON`, which the shell keeps for itself) each batch's
 *  time goes to err. */
class BatchRunner {
public:
    BatchRunner(db::Connection& connection, std::ostream& out, std::ostream& err, PrintSettings settings, bool timing);

    /** Runs the batch `times` times; false when it failed (the later runs are not made). */
    bool run(const Batch& batch, int times);

private:
    bool runOnce(const Batch& batch);
    void report(const Batch& batch, const std::string& message);

    db::Connection& m_connection;
    std::ostream& m_out;
    std::ostream& m_err;
    PrintSettings m_settings;
    bool m_timing;
    bool m_printed = false;
};

} // namespace invsql
