#pragma once
// What the fuzz targets share: a scratch folder removed at exit, a sink that keeps messages,
// and a stop that libFuzzer reports as a finding.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/user_interface.h"

namespace varenzo::fuzz {

// A folder of its own under the system's temporary folder, made at the first call and removed
// with what is in it when the program ends.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varenzo-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A program directory string, as ProgramFiles wants it: with its trailing separator.
inline std::string scratchDirectory() {
    return scratchFolder().string() + "/";
}

// Empties the scratch folder, so that one input leaves nothing for the next.
inline void clearScratch() {
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder())) {
        std::filesystem::remove_all(entry.path());
    }
}

class KeptMessages : public MessageSink {
  public:
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

// A broken promise: libFuzzer keeps the input that led here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

} // namespace varenzo::fuzz
