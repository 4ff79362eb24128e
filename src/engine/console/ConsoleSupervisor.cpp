/*
 * Runs the game as a child process and relays console lines to it over two pipes, so the console
 * outlives a crash or restart of the game. Handle sends "restart" to Restart and other commands to
 * Forward, which starts a child when there is none and reaps it when a pipe fails. StartLife sets
 * the process id and pipe ends, and EndLife resets them. The last clock value a child reported is
 * handed to the next one through --clock-at.
 */
#include "engine/console/ConsoleSupervisor.h"

#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/core/Debuger.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

namespace {

std::string ErrorLine(const std::string& message) {
    return Console::Dump(nlohmann::ordered_json{{"ok", false}, {"error", message}});
}

// A write may take only part of the data or be interrupted by a signal, so this goes on from the
// bytes already sent. False means the pipe failed.
bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The "now" field of an answer, when it has one.
bool ReadNow(const std::string& answer, double* now) {
    // The false argument makes a parse error return a discarded value instead of throwing.
    auto json = nlohmann::json::parse(answer, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("now") || !json["now"].is_number()) return false;
    *now = json["now"].get<double>();
    return true;
}

}  // namespace

ConsoleSupervisor::ConsoleSupervisor(std::vector<std::string> childArgs, double startClock)
    : m_childArgs(std::move(childArgs)), m_clock(startClock) {
    ::signal(SIGPIPE, SIG_IGN);  // a dead child shows up as a failed write, not a signal
}

ConsoleSupervisor::~ConsoleSupervisor() { EndLife(); }

bool ConsoleSupervisor::StartLife(std::string* error) {
    int in[2], out[2];
    // Close-on-exec leaves the child only the copies made by dup2. If it kept the write end of its
    // own input, closing ours would not give it an end of file.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        *error = std::string("cannot make pipes: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> args = m_childArgs;
    args.push_back("--clock-at");
    args.push_back(std::to_string(m_clock));
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must not change or go away before execvp.
    // The list is built before fork, so the child has no memory to allocate.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        *error = std::string("cannot start the game: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // With the child's ends closed on this side, a read reports end of file once the child is
    // gone.
    m_pid = pid;
    m_toChild = in[1];
    m_fromChild = out[0];
    m_readBuffer.clear();
    return true;
}

void ConsoleSupervisor::EndLife() {
    // The pipes are closed before waiting, as end of input is the child's cue to quit. It then
    // gets 300 polls of 10 ms, about 3 s, before it is killed and reaped.
    if (m_toChild >= 0) ::close(m_toChild);
    if (m_fromChild >= 0) ::close(m_fromChild);
    m_toChild = m_fromChild = -1;
    if (m_pid > 0) {
        int status = 0;
        // Closing its input asks the child to quit as the application would.
        for (int i = 0; i < 300; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            ::usleep(10000);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        Debuger::LogError("the game did not quit in time and was stopped");
    }
    m_pid = -1;
}

bool ConsoleSupervisor::ReadAnswer(std::string* answer) {
    while (true) {
        // One read may bring part of a line or more than one, so bytes after the newline stay in
        // the buffer for the next call.
        auto nl = m_readBuffer.find('\n');
        if (nl != std::string::npos) {
            *answer = m_readBuffer.substr(0, nl);
            m_readBuffer.erase(0, nl + 1);
            return true;
        }
        char buf[65536];
        ssize_t n = ::read(m_fromChild, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        m_readBuffer.append(buf, static_cast<std::size_t>(n));
    }
}

std::string ConsoleSupervisor::Forward(const std::string& line, bool* lifeEnded) {
    *lifeEnded = false;
    if (m_pid < 0) {
        std::string error;
        if (!StartLife(&error)) return ErrorLine(error);
    }
    std::string answer;
    if (!WriteAll(m_toChild, line + "\n") || !ReadAnswer(&answer)) {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // The child is already reaped, so clearing the id first makes EndLife close the pipes
        // without waiting for that process again.
        m_pid = -1;
        EndLife();
        *lifeEnded = true;
        // A failed execvp shows up here as "exit 127".
        const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                    : "exit " + std::to_string(WEXITSTATUS(status));
        return ErrorLine("the game stopped (" + how + ")");
    }
    // An answer without a numeric "now" leaves m_clock unchanged.
    ReadNow(answer, &m_clock);
    return answer;
}

std::string ConsoleSupervisor::Restart(const std::string& args) {
    double away = 0;
    auto words = ConsoleArgs::Words(args);
    try {
        if (words.size() > 1) throw ConsoleError{"usage: restart [S]"};
        if (!words.empty()) away = ConsoleArgs::ParseDouble(words[0]);
    } catch (const ConsoleError& e) {
        return ErrorLine(e.message);
    }
    // Arguments are checked before the running child is touched, so a bad restart leaves the game
    // as it was.
    if (away < 0) return ErrorLine("restart takes a time of zero or more seconds");
    if (m_pid >= 0) {
        bool ended = false;
        std::string answer = Forward("quit", &ended);
        if (ended) return answer;
        EndLife();
    }
    // Added after the old life has ended, so the time away counts from its last reported clock: at
    // 100, "restart 60" starts the new life at 160.
    m_clock += away;
    std::string error;
    if (!StartLife(&error)) return ErrorLine(error);
    bool ended = false;
    // The new life's first answer tells where its clock stands.
    std::string answer = Forward("clock +0", &ended);
    if (ended) return answer;
    return Console::Dump(nlohmann::ordered_json{{"ok", true}, {"now", m_clock}, {"away", away}});
}

std::string ConsoleSupervisor::Handle(const std::string& line) {
    auto [name, args] = Console::SplitCommand(line);
    // An empty string stands for no answer, and Run prints nothing for it.
    if (name.empty() || name[0] == '#') return "";
    if (line.size() > Console::kMaxLineLength) return ErrorLine("line too long");
    if (name == "restart") return Restart(args);
    bool ended = false;
    std::string answer = Forward(line, &ended);
    // If the child died instead of answering, the supervisor keeps running and the next command
    // starts a new life.
    if (name == "quit" && !ended) {
        EndLife();
        m_stopped = true;
    }
    return answer;
}

int ConsoleSupervisor::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!m_stopped && std::getline(in, line)) {
        std::string answer = Handle(line);
        if (answer.empty()) continue;
        out << answer << '\n';
        out.flush();
    }
    // Input that ends without "quit" still shuts the child down; the destructor's later call then
    // finds nothing left to do.
    EndLife();
    return 0;
}
