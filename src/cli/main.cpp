#include <cstring>
#include <iostream>
#include <unistd.h>

#include "base/language.h"
#include "cli/calc_cli.h"

int main(int argc, char** argv) {
    using namespace varenzo;
    const std::string directory = executableDirectory();
    // Pictures need Qt Gui, whose libraries take longer to load than a calculation takes:
    // the picture program beside this one draws them, with this same command line.
    if (argc > 1 && std::strcmp(argv[1], "plot") == 0) {
        const std::string program = directory + PictureProgram;
        execv(program.c_str(), argv);
        std::cerr << "varenzo-calc: cannot run " << program << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    chooseLanguage();
    AppState state;
    locateDataFolders(state, directory);
    return runCalc(state, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
