#include "mail/mail_transport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varenzo {

namespace {

void closeBoth(const int (&fds)[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
}

// Writes everything; false when the reader went away or the write failed. send() with
// MSG_NOSIGNAL, because a sendmail that quits early must not raise SIGPIPE in the program.
bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool sendWithSendmail(const std::string& program, std::string_view message) {
    // The child's standard input is a socket so that the parent can write without SIGPIPE.
    int input[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) {
        return false;
    }
    // The child writes errno here when exec fails; a successful exec just closes it.
    int execReport[2];
    if (::pipe2(execReport, O_CLOEXEC) != 0) {
        closeBoth(input);
        return false;
    }
    std::string path = program;
    char dashT[] = "-t";
    char dashI[] = "-i";
    char* argv[] = {path.data(), dashT, dashI, nullptr};

    pid_t pid = ::fork();
    if (pid < 0) {
        closeBoth(input);
        closeBoth(execReport);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here: the parent may have other threads.
        if (::dup2(input[1], STDIN_FILENO) >= 0) {
            ::execvp(argv[0], argv);
        }
        int err = errno;
        [[maybe_unused]] ssize_t ignored = ::write(execReport[1], &err, sizeof err);
        ::_exit(127);
    }

    ::close(input[1]);
    ::close(execReport[1]);
    int execError = 0;
    ssize_t n = 0;
    do {
        n = ::read(execReport[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    ::close(execReport[0]);

    bool delivered = n == 0 && sendAll(input[0], message);
    ::close(input[0]); // end of the message for the child

    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return delivered && waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace varenzo
