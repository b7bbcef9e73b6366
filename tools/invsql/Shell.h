#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace invsql {

/** Where the program reads from when neither -Q nor -i is given, and what its standard streams are. */
struct Console {
    std::istream* input = nullptr; ///< a script of batches; null when there is nothing to read
    bool inputIsTerminal = false; ///< the input is a person at a terminal: the interactive shell
    bool outputIsTerminal = false; ///< results go to a terminal: an aligned table unless told otherwise
};

/** Checks the embedded server in folder and says in plain words on out whether it is sound; returns 0 when it is,
 *  1 when it is not or cannot be opened (the reason on err). */
int checkServer(const std::string& folder, std::ostream& out, std::ostream& err);

/** The whole program: returns the exit code (0 done, 1 a batch or file failed or the checked folder is not
 *  sound, 64 bad usage). */
int runProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, Console console = {});

} // namespace invsql
