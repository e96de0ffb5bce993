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

#include "base/system_error.h"
#include "base/texts.h"

namespace varenzo {

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = SendmailResult::Outcome;

// The most of a sendmail's standard error kept for the message: its complaint, not a log.
constexpr std::size_t ErrorOutputLimit = 1024;
// How often a wait looks at the cancel flag.
constexpr int CancelCheckMs = 50;

void closeBoth(const int (&fds)[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
}

// One sendmail process and what the parent holds of it.
class SendmailRun {
  public:
    SendmailRun(pid_t pid, int input, int errors, Clock::time_point deadline,
                const std::atomic<bool>* cancel)
        : pid_(pid), input_(input), errors_(errors), deadline_(deadline), cancel_(cancel) {}
    ~SendmailRun() {
        ::close(input_);
        ::close(errors_);
    }
    SendmailRun(const SendmailRun&) = delete;
    SendmailRun& operator=(const SendmailRun&) = delete;

    // Writes the message; false when the reader went away first. Time running out or a cancel
    // leave `stopped_` set.
    bool send(std::string_view bytes) {
        while (!bytes.empty() && !stopped_) {
            // MSG_NOSIGNAL: a sendmail that quits early must not raise SIGPIPE in the program;
            // the socket does not block, so one that stops reading cannot hold it past the
            // deadline.
            const ssize_t n =
                ::send(input_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                return false;
            } else {
                waitFor(input_, POLLOUT);
            }
        }
        return bytes.empty();
    }

    // Ends the message and waits for the program to exit; its wait status, or nothing when it
    // was killed for time or a cancel.
    std::optional<int> finish() {
        ::shutdown(input_, SHUT_WR);
        int status = 0;
        while (!stopped_) {
            const pid_t waited = ::waitpid(pid_, &status, WNOHANG);
            if (waited == pid_) {
                collectErrors(); // what is left in the pipe
                return status;
            }
            if (waited < 0 && errno != EINTR) {
                stopped_ = Outcome::SystemError;
                break;
            }
            waitFor(-1, 0, 10); // most sendmails are done within a few of these
        }
        // Its process group: a script's own children with it.
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        return std::nullopt;
    }

    // Whether the program closed its input with bytes of the message still unread in it.
    bool leftUnread() const {
        int error = 0;
        socklen_t size = sizeof error;
        return ::getsockopt(input_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
               error == ECONNRESET;
    }

    std::optional<Outcome> stopped() const { return stopped_; }
    std::string& errorOutput() { return errorOutput_; }

  private:
    // Waits until `fd` is ready for `events` (none: just waits up to `limitMs`), reading the
    // program's standard error meanwhile; sets `stopped_` at the deadline or on a cancel.
    void waitFor(int fd, short events, int limitMs = CancelCheckMs) {
        if (cancel_ != nullptr && cancel_->load()) {
            stopped_ = Outcome::Cancelled;
            return;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) {
            stopped_ = Outcome::TimedOut;
            return;
        }
        pollfd fds[2] = {{errors_, POLLIN, 0}, {fd, events, 0}};
        const int wait = static_cast<int>(std::min<long long>(left, limitMs));
        if (::poll(fds, fd >= 0 ? 2 : 1, wait) > 0 && fds[0].revents != 0) {
            collectErrors();
        }
    }

    void collectErrors() {
        char chunk[512];
        ssize_t n = 0;
        while ((n = ::read(errors_, chunk, sizeof chunk)) > 0) {
            const std::size_t room =
                ErrorOutputLimit - std::min(ErrorOutputLimit, errorOutput_.size());
            errorOutput_.append(chunk, std::min(room, static_cast<std::size_t>(n)));
        }
    }

    pid_t pid_;
    int input_;
    int errors_;
    Clock::time_point deadline_;
    const std::atomic<bool>* cancel_;
    std::optional<Outcome> stopped_;
    std::string errorOutput_;
};

// The program's complaint on one line, without its trailing blanks.
std::string oneLine(std::string text) {
    std::ranges::replace_if(
        text, [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace

SendmailResult sendWithSendmail(const std::string& program, std::string_view message,
                                std::chrono::milliseconds timeLimit,
                                const std::atomic<bool>* cancel) {
    const Clock::time_point deadline = Clock::now() + timeLimit;
    const auto systemError = [](int error) {
        return SendmailResult{Outcome::SystemError, error, {}};
    };
    // The child's standard input is a socket so that the parent can write without SIGPIPE,
    // and can tell afterwards whether the child left part of it unread.
    int input[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) {
        return systemError(errno);
    }
    // The child writes errno here when exec fails; a successful exec just closes it.
    int execReport[2];
    if (::pipe2(execReport, O_CLOEXEC) != 0) {
        closeBoth(input);
        return systemError(errno);
    }
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        closeBoth(input);
        closeBoth(execReport);
        return systemError(errno);
    }
    std::string path = program;
    char dashT[] = "-t";
    char dashI[] = "-i";
    char* argv[] = {path.data(), dashT, dashI, nullptr};

    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        closeBoth(input);
        closeBoth(execReport);
        closeBoth(errors);
        return systemError(error);
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here: the parent may have other threads. A group
        // of its own, so that a time-out also ends what a sendmail script started.
        ::setpgid(0, 0);
        if (::dup2(input[1], STDIN_FILENO) >= 0 && ::dup2(errors[1], STDERR_FILENO) >= 0) {
            ::execvp(argv[0], argv);
        }
        int err = errno;
        [[maybe_unused]] ssize_t ignored = ::write(execReport[1], &err, sizeof err);
        ::_exit(127);
    }
    ::setpgid(pid, pid); // also here, so the group exists whichever runs first

    ::close(input[1]);
    ::close(execReport[1]);
    ::close(errors[1]);
    ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
    SendmailRun run(pid, input[0], errors[0], deadline, cancel);
    int execError = 0;
    ssize_t n = 0;
    do {
        n = ::read(execReport[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    ::close(execReport[0]);
    if (n > 0) {
        run.finish();
        return {Outcome::NotStarted, execError, {}};
    }

    const bool whole = run.send(message);
    const std::optional<int> status = run.finish();
    SendmailResult result;
    result.errorOutput = oneLine(std::move(run.errorOutput()));
    if (!status) {
        result.outcome = *run.stopped();
    } else if (WIFSIGNALED(*status)) {
        result.outcome = Outcome::Signal;
        result.code = WTERMSIG(*status);
    } else if (WEXITSTATUS(*status) != 0) {
        result.outcome = Outcome::ExitStatus;
        result.code = WEXITSTATUS(*status);
    } else {
        result.outcome = whole && !run.leftUnread() ? Outcome::Sent : Outcome::Unread;
    }
    return result;
}

std::string sendmailFailureText(const std::string& program, const SendmailResult& result) {
    const std::string head = std::string(text(TextId::MailProgram)) + program;
    std::string why;
    switch (result.outcome) {
    case Outcome::Sent:
        return {};
    case Outcome::NotStarted:
        return head + std::string(text(TextId::MailProgramNotStarted)) +
               systemErrorText(result.code);
    case Outcome::SystemError:
        return head + ": " + systemErrorText(result.code);
    case Outcome::Unread:
        return head + std::string(text(TextId::MailProgramUnread));
    case Outcome::TimedOut:
        return head + std::string(text(TextId::MailProgramTimedOut));
    case Outcome::Cancelled:
        return std::string(text(TextId::MailCancelled));
    case Outcome::ExitStatus:
        why = head + std::string(text(TextId::MailProgramExitStatus)) + std::to_string(result.code);
        break;
    case Outcome::Signal:
        why = head + std::string(text(TextId::MailProgramSignal)) + std::to_string(result.code);
        break;
    }
    return result.errorOutput.empty() ? why : why + ": " + result.errorOutput;
}

} // namespace varenzo
