/*
 * Expands a seed list into numbers and plays each seed in a child process of the same executable,
 * with a limit on how many run at once. Run fills the free slots through Spawn, keeps a map from
 * pid to seed, and collects children with waitpid until the list is done. Results come back only
 * as files in the folder and as exit statuses; for a failed seed the end of its .err file becomes
 * the error text. The first failure ends the whole batch, and each early return from Run goes
 * through endAll so that the remaining children are ended and collected. The folder has to exist
 * beforehand, as nothing here creates it.
 */
#include "tools/SeedRunner.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Rounds first and splits afterwards: 3725.4 becomes 3725, shown as 1:02:05. Hours are not wrapped
// into days.
std::string Clock(double seconds) {
    const long long s = std::llround(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// With digits only and at most 10 of them, stoull can neither throw nor overflow. 4294967296
// passes the length check and is refused by the comparison; *value is left alone on failure.
bool ParseNumber(const std::string& text, std::uint32_t* value) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long v = std::stoull(text);
    if (v > 4294967295ULL) return false;
    *value = static_cast<std::uint32_t>(v);
    return true;
}

// Keeps the last 600 bytes, where the final message of a failed run stands; a file that cannot be
// opened gives an empty string.
std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s.size() > 600 ? s.substr(s.size() - 600) : s;
}

pid_t Spawn(const SeedRunner::Options& o, std::uint32_t seed, std::string* error) {
    const std::string base = o.folder + "/" + std::to_string(seed);
    std::vector<std::string> args = {"/proc/self/exe", "sim", "--seed", std::to_string(seed), "--csv", base + ".csv"};
    args.insert(args.end(), o.simArgs.begin(), o.simArgs.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete before this loop; a later
    // insertion could move them and leave the pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // These opens take place in the child. Its input is empty, so parallel runs cannot compete for
    // the terminal.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (base + ".txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts with the usual signal handling, whatever the runner set up.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        *error = fmt::format("seed {}: cannot start a run: {}", seed, std::strerror(rc));
        return -1;
    }
    return pid;
}

}  // namespace

// Keeps the order of the text and does not sort. After a failure `seeds` may still hold the items
// before the bad one.
bool SeedRunner::ParseSeeds(const std::string& text, std::vector<std::uint32_t>* seeds, std::string* error) {
    seeds->clear();
    std::set<std::uint32_t> seen;
    std::stringstream parts(text);
    std::string part;
    const auto bad = [&](const std::string& why) {
        *error = "--seeds " + text + ": " + why + " (a range such as 1-64, a list such as 3,5,9, or both: 1-4,10)";
        return false;
    };
    if (text.empty()) return bad("no seeds");
    while (std::getline(parts, part, ',')) {
        std::uint32_t from = 0, to = 0;
        const std::size_t dash = part.find('-');
        if (dash == std::string::npos) {
            if (!ParseNumber(part, &from)) return bad("\"" + part + "\" is not a seed in 0 … 4294967295");
            to = from;
        } else if (!ParseNumber(part.substr(0, dash), &from) || !ParseNumber(part.substr(dash + 1), &to) || to < from) {
            return bad("\"" + part + "\" is not a range FROM-TO of seeds with FROM ≤ TO");
        }
        // Checked before the item is expanded: 1-100000 has a difference of 99999 and passes,
        // 1-100001 does not. The subtraction cannot wrap, as FROM ≤ TO holds here.
        if (to - from >= 100000) return bad("more than 100000 seeds");
        // The counter is 64 bits wide because a 32-bit one would wrap to 0 after 4294967295 and
        // the loop would not end.
        for (std::uint64_t s = from; s <= to; ++s) {
            if (!seen.insert(static_cast<std::uint32_t>(s)).second) return bad(fmt::format("seed {} is given twice", s));
            seeds->push_back(static_cast<std::uint32_t>(s));
        }
    }
    // getline yields no last item after a closing comma, so "1,2," is caught by its final
    // character; "1,,2" has already failed in ParseNumber.
    if (seeds->empty() || text.back() == ',') return bad("an empty item");
    return true;
}

bool SeedRunner::Run(const Options& o, std::string* error) {
    const auto start = std::chrono::steady_clock::now();
    std::map<pid_t, std::uint32_t> running;
    std::size_t next = 0, done = 0;
    const auto report = [&] {
        if (!o.progress) return;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Assumes the remaining seeds take as long as the average so far: 4 of 16 done after 60 s
        // gives 60 / 4 * 12 = 180 s. Nothing is estimated at 0 done, which would divide by zero.
        const std::string left = done == 0 ? "" : ", about " + Clock(elapsed / static_cast<double>(done) *
                                                                        static_cast<double>(o.seeds.size() - done)) + " left";
        std::cerr << fmt::format("\rsim: {}/{} seeds done{}\033[K", done, o.seeds.size(), left) << std::flush;
    };
    const auto endAll = [&] {
        // All are signalled before the first wait, so they wind down together and not one after
        // another.
        for (const auto& [pid, seed] : running) ::kill(pid, SIGTERM);
        for (const auto& [pid, seed] : running) {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        running.clear();
        if (o.progress) std::cerr << '\n';
    };

    report();
    while (done < o.seeds.size()) {
        // At least one slot, whatever `jobs` says: without a child the waitpid below would fail
        // and no seed would finish.
        while (next < o.seeds.size() && static_cast<int>(running.size()) < std::max(1, o.jobs)) {
            const pid_t pid = Spawn(o, o.seeds[next], error);
            if (pid < 0) {
                endAll();
                return false;
            }
            running[pid] = o.seeds[next++];
        }
        if (o.stop && o.stop->load()) {
            endAll();
            *error = fmt::format("interrupted after {} of {} seeds", done, o.seeds.size());
            return false;
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;  // a signal: the loop looks at `stop`
            *error = std::string("waiting for the runs: ") + std::strerror(errno);
            endAll();
            return false;
        }
        const auto it = running.find(pid);
        // waitpid(-1) reports any child of the process, so one that was not started here is passed
        // over.
        if (it == running.end()) continue;
        // Copied before the erase, which invalidates the iterator.
        const std::uint32_t seed = it->second;
        running.erase(it);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            const std::string base = o.folder + "/" + std::to_string(seed);
            *error = fmt::format("seed {} failed ({}): {}", seed,
                                 WIFEXITED(status) ? fmt::format("exit {}", WEXITSTATUS(status))
                                                   : fmt::format("signal {}", WTERMSIG(status)),
                                 Tail(base + ".err"));
            endAll();
            return false;
        }
        ++done;
        report();
    }
    if (o.progress) std::cerr << '\n';
    return true;
}
