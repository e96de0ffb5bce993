#pragma once
// A scratch folder for a test: made empty, removed with its files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"

namespace varenzo {

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string name = (std::filesystem::temp_directory_path() / "varenzo-XXXXXX").string();
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), name);
        }
        path_ = buffer.data();
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // As ProgramFiles::ProgramDirectory wants it: with its trailing separator.
    std::string directory() const { return path_.string() + "/"; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

    void write(std::string_view name, std::string_view bytes) const {
        if (auto error = writeFileAtomically(file(name), bytes)) {
            ADD_FAILURE() << *error;
        }
    }
    // A fixture of tests/catalogue/fixtures, put here under an archive's name.
    void copyFixture(std::string_view fixture, std::string_view name) const {
        std::filesystem::copy_file(std::filesystem::path(VARENZO_TEST_DIR) / "catalogue" /
                                       "fixtures" / fixture,
                                   path_ / name);
    }
    std::string read(std::string_view name) const {
        return readWholeFile(file(name)).value_or("<unreadable>");
    }

  private:
    std::filesystem::path path_;
};

} // namespace varenzo
