#pragma once
// A file system of a few kilobytes, mounted for one test, on which a write soon finds the disk
// full. Mounting needs root, as CI runs the tests; elsewhere the test skips itself.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace varenzo {

class SmallFileSystem {
  public:
    explicit SmallFileSystem(int kilobytes) {
        std::string name =
            (std::filesystem::temp_directory_path() / "varenzo-full-XXXXXX").string();
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            return;
        }
        path_ = buffer.data();
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        mounted_ = ::geteuid() == 0 &&
                   ::mount("varenzo-full", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
        if (!path_.empty()) {
            ::rmdir(path_.c_str());
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Empty when it could not be mounted (the test then skips).
    std::string whyNot() const { return mounted_ ? "" : "needs root to mount a small tmpfs"; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  private:
    std::string path_;
    bool mounted_ = false;
};

} // namespace varenzo
