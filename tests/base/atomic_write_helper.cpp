// Saves standard input into the file named by the first argument with writeFileAtomically and
// prints the refusal, if any. The atomic-file tests run it as another user. A second argument
// limits the size of the files this process may write (RLIMIT_FSIZE), to make a write fail.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/resource.h>

#include "base/atomic_file.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    if (argc > 2) {
        std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead
        const rlim_t limit = std::strtoull(argv[2], nullptr, 10);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    const std::string bytes((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    if (auto error = varenzo::writeFileAtomically(argv[1], bytes)) {
        std::cout << *error;
        return 1;
    }
    return 0;
}
