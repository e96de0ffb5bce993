#include <cerrno>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "base/language.h"
#include "base/system_error.h"
#include "base/texts.h"
#include "cli/calc_cli.h"

int main(int argc, char** argv) {
    using namespace varenzo;
    chooseLanguage();
    const std::string directory = executableDirectory();
    // Pictures need Qt Gui, whose libraries take longer to load than a calculation takes:
    // the picture program beside this one draws them, with this same command line.
    if (drawsPicture(std::vector<std::string>(argv + 1, argv + argc))) {
        const std::string program = directory + PictureProgram;
        execv(program.c_str(), argv);
        std::cerr << text(TextId::ProgramNotStarted) << program << ": " << systemErrorText(errno)
                  << '\n';
        return 1;
    }
    AppState state;
    locateDataFolders(state, directory);
    const int status =
        runCalc(state, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    // Closing is the last chance the system has to say the output did not reach its file;
    // a failure runCalc saw it has told already.
    if (std::fclose(stdout) != 0 && status != 2 && std::cout.good()) {
        return reportOutputFailure(std::cerr, errno);
    }
    return status;
}
