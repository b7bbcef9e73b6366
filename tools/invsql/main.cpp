#include "invsql/Shell.h"

#include <iostream>

int main(int argc, char* argv[])
{
    return invsql::runProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
