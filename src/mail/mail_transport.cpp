#include "mail/mail_transport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varenzo {

namespace {

using Clock = std::chrono::steady_clock;

void closeBoth(const int (&fds)[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
}

// Milliseconds left until `deadline`, for poll(); 0 once it has passed.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()))
                    : 0;
}

// Writes everything before `deadline`; false when the reader went away, the write failed or
// time ran out. send() with MSG_NOSIGNAL, because a sendmail that quits early must not raise
// SIGPIPE in the program; the socket does not block, so a sendmail that stops reading cannot
// hold the program past the deadline.
bool sendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        pollfd writable{fd, POLLOUT, 0};
        const int wait = millisecondsLeft(deadline);
        if (wait == 0 || (::poll(&writable, 1, wait) < 0 && errno != EINTR)) {
            return false;
        }
    }
    return true;
}

// The child's exit status once it has ended before `deadline`; past it, the child's process
// group (a script's own children with it) is killed and nothing is returned.
std::optional<int> waitUntil(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (true) {
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            return status;
        }
        if (waited < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (Clock::now() >= deadline) {
            break;
        }
        ::poll(nullptr, 0, 10); // most sendmails are done within a few of these
    }
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

} // namespace

bool sendWithSendmail(const std::string& program, std::string_view message,
                      std::chrono::milliseconds timeLimit) {
    const Clock::time_point deadline = Clock::now() + timeLimit;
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
        // Only async-signal-safe calls from here: the parent may have other threads. A group
        // of its own, so that a time-out also ends what a sendmail script started.
        ::setpgid(0, 0);
        if (::dup2(input[1], STDIN_FILENO) >= 0) {
            ::execvp(argv[0], argv);
        }
        int err = errno;
        [[maybe_unused]] ssize_t ignored = ::write(execReport[1], &err, sizeof err);
        ::_exit(127);
    }
    ::setpgid(pid, pid); // also here, so the group exists whichever runs first

    ::close(input[1]);
    ::close(execReport[1]);
    int execError = 0;
    ssize_t n = 0;
    do {
        n = ::read(execReport[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    ::close(execReport[0]);

    bool delivered = n == 0 && sendAll(input[0], message, deadline);
    ::close(input[0]); // end of the message for the child

    const std::optional<int> status = waitUntil(pid, deadline);
    return delivered && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

} // namespace varenzo
