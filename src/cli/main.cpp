#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "base/language.h"
#include "base/system_error.h"
#include "base/texts.h"
#include "cli/calc_cli.h"

namespace {
// Standard output's buffer for the commands that write a line a row or a station. The C
// library takes a size only together with the buffer: given none, it keeps its own of a page.
char longOutputBuffer[1 << 16];
} // namespace

int main(int argc, char** argv) {
    using namespace varenzo;
    chooseLanguage();
    const std::string directory = executableDirectory();
    // Pictures need Qt Gui, whose libraries take longer to load than a calculation takes:
    // the picture program beside this one draws them, with this same command line.
    if (drawsWithQt(std::vector<std::string>(argv + 1, argv + argc))) {
        const std::string program = directory + PictureProgram;
        execv(program.c_str(), argv);
        std::cerr << text(TextId::ProgramNotStarted) << program << ": " << systemErrorText(errno)
                  << '\n';
        return 1;
    }
    // A batch writes a line a row and a profile one a station: written as they come to a
    // terminal, that is a system call each. Whatever standard output is, they go out in large
    // blocks.
    if (argc > 1 && (std::strcmp(argv[1], "batch") == 0 || std::strcmp(argv[1], "profile") == 0)) {
        std::setvbuf(stdout, longOutputBuffer, _IOFBF, sizeof longOutputBuffer);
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
