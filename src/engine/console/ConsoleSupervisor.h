#pragma once
// Runs the console across process lives. Each life of the game is a child process that
// answers console lines on a pipe; the supervisor forwards every command to it, relays
// its one-line answers, and handles `restart [S]` itself: it quits the child (which saves
// as the application would), lets S seconds of the virtual wall clock pass, and starts a
// new child on the same data dir. A life therefore always starts from a clean process,
// exactly as a player's next launch would.
#include <iosfwd>
#include <string>
#include <vector>

class ConsoleSupervisor {
public:
    // `childArgs` start one life (argv[0] is the program, "/proc/self/exe" for this one);
    // the child reads command lines on stdin and writes one answer line each on stdout,
    // and answers `quit` before it exits. The supervisor appends
    // "--clock-at SECONDS" so the virtual wall clock runs on across lives.
    ConsoleSupervisor(std::vector<std::string> childArgs, double startClock);
    ~ConsoleSupervisor();
    ConsoleSupervisor(const ConsoleSupervisor&) = delete;
    ConsoleSupervisor& operator=(const ConsoleSupervisor&) = delete;

    // Reads commands until the input ends or `quit` is answered. Returns the exit code.
    int Run(std::istream& in, std::ostream& out);

    // The answer to one line (empty for blank and comment lines); exposed for tests.
    std::string Handle(const std::string& line);
    bool Stopped() const { return m_stopped; }

private:
    bool StartLife(std::string* error);
    void EndLife();
    std::string Forward(const std::string& line, bool* lifeEnded);
    std::string Restart(const std::string& args);
    bool ReadAnswer(std::string* answer);

    std::vector<std::string> m_childArgs;
    double m_clock;  // virtual wall clock, seconds since the epoch, at the last answer
    int m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_readBuffer;
    bool m_stopped = false;
};
