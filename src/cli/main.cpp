#include <iostream>

#include "cli/calc_cli.h"
#include "shell/app_state.h"

int main(int argc, char** argv) {
    AppState state;
    locateDataFolders(state, executableDirectory());
    return runCalc(state, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
