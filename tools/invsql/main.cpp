#include "db/Secrets.h"
#include "invsql/Shell.h"

#include <iostream>

int main(int argc, char* argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // A password in an odbc: server text should not stay readable in the process list.
    db::hideSecretArguments(argc, argv);
    return invsql::runProgram(arguments, std::cout, std::cerr);
}
