// varenzo-calc's command line on any arguments (one a line), with a program directory of the
// delivered archives: it ends with 0, 1 and a message, or 2 and the usage. Files it writes go
// to a scratch folder, and arguments holding a '/' are skipped so that none goes elsewhere.
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "cli/calc_cli.h"
#include "fuzz_support.h"

using namespace varenzo;

namespace {

const std::filesystem::path& workFolder() {
    static const std::filesystem::path work = [] {
        const std::filesystem::path program = fuzz::scratchFolder() / "program";
        std::filesystem::create_directory(program);
        for (const auto& entry : std::filesystem::directory_iterator(VARENZO_DATA_DIR)) {
            std::filesystem::copy_file(entry.path(), program / entry.path().filename());
        }
        const std::filesystem::path folder = fuzz::scratchFolder() / "work";
        std::filesystem::create_directory(folder);
        if (::chdir(folder.c_str()) != 0) {
            fuzz::fail("chdir to the scratch folder");
        }
        return folder;
    }();
    return work;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find('/') != std::string_view::npos) {
        return -1; // kept out of the corpus
    }
    std::vector<std::string> args;
    for (std::size_t start = 0; start < text.size() && args.size() < 24;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::filesystem::path& work = workFolder();
    AppState state;
    state.ProgramDirectory = (fuzz::scratchFolder() / "program").string() + "/";
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCalc(state, args, out, err);
    fuzz::check(status == 0 || status == 1 || status == 2, "an exit status of the three");
    fuzz::check(status != 1 || !err.str().empty(), "a refusal says why");
    fuzz::check(status != 2 || err.str().find("usage: varenzo-calc") != std::string::npos,
                "a wrong command line gets the usage");
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
        std::filesystem::remove_all(entry.path());
    }
    return 0;
}
