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
constexpr std::size_t BatchOutputBuffer = 1 << 16; // bytes
} // namespace

int main(int argc, char** argv) {
    using namespace varenzo;
    chooseLanguage();
    const std::string directory = executableDirectory();
    // Pictures need Qt Gui, whose libraries take longer to load than a calculation takes:
    // the picture program beside this one draws them, with this same command line.
    if (argc > 1 && drawsWithQt(argv[1])) {
        const std::string program = directory + PictureProgram;
        execv(program.c_str(), argv);
        std::cerr << text(TextId::ProgramNotStarted) << program << ": " << systemErrorText(errno)
                  << '\n';
        return 1;
    }
    // A batch writes a line a row: written as they come to a terminal, that is a system call
    // each. Whatever standard output is, it goes out in large blocks.
    if (argc > 1 && std::strcmp(argv[1], "batch") == 0) {
        std::setvbuf(stdout, nullptr, _IOFBF, BatchOutputBuffer);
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
