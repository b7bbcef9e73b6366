#include "db/Secrets.h"
#include "invsql/Shell.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char* argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // A password in an odbc: server text should not stay readable in the process list.
    db::hideSecretArguments(argc, argv);
    const invsql::Console console{&std::cin, isatty(STDIN_FILENO) != 0, isatty(STDOUT_FILENO) != 0};
    return invsql::runProgram(arguments, std::cout, std::cerr, console);
}
