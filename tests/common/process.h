// Test helper: runs a program from an argument vector (no shell) and collects its exit status and output.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace bremtok_test {

struct Process_Result {
    int status = -1;  // the exit status; 128 + the signal when a signal ended it; -1 when it did not start
    std::string out;
    std::string err;
};

struct Process_Options {
    std::string directory;                                   // working directory ("" = the current one)
    std::string input;                                       // standard input (then end of file)
    std::map<std::string, std::optional<std::string>> env;   // overrides; nullopt removes the variable
    int timeout_seconds = 0;                                 // > 0: a child still running then is killed
    // A limit on the size of the files the child writes (RLIMIT_FSIZE), with SIGXFSZ ignored in
    // it (a write past the limit fails with EFBIG) or at its default (it kills a program that
    // does not catch it). The test's own process is held to neither.
    std::optional<rlim_t> file_size_limit = std::nullopt;
    bool file_size_signal_ignored = false;
    // The child's signals as a shell hands them on. With plain_signals, those a program's end
    // depends on are at their defaults and none is blocked, whatever the test's own process
    // inherited (a start in the background or under nohup ignores some); those named in
    // signals_ignored are then ignored, as such a start leaves them (INT and QUIT, HUP). Else the
    // child inherits the test's.
    bool plain_signals = false;
    std::vector<int> signals_ignored = {};
};

// The signals a program's end depends on: plain_signals starts a child with them at their defaults.
inline constexpr int Ending_Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGCHLD, SIGALRM};

inline Process_Result Run_Process(const std::vector<std::string>& argv, const Process_Options& options = {})
{
    Process_Result result;
    int in[2], out[2], err[2];
    // Close-on-exec: a child started at the same time from another thread must not hold these
    // ends open (the reader would wait for an end of file that never comes); dup2 clears it on 0-2.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;

    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv(*e);
        const std::size_t eq = kv.find('=');
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : options.env) {
        if (v) env[k] = *v;
        else env.erase(k);
    }
    std::vector<std::string> env_text;
    for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
    std::vector<char*> envp, args;
    for (auto& s : env_text) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& s : argv_copy) args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    if (!options.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());

    // The child takes the limit and the signal's disposition as the spawn copies this process:
    // set here for the spawn only (it returns once the child runs its program).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    short flags = 0;
    if (options.plain_signals) {
        for (const int s : Ending_Signals) sigaddset(&defaults, s);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        flags |= POSIX_SPAWN_SETSIGMASK;
    }
    // An ignored signal cannot be asked of the spawn: this process ignores it while the spawn
    // copies it.
    std::vector<std::pair<int, struct sigaction>> ignored_before;
    for (const int s : options.signals_ignored) {
        sigdelset(&defaults, s);
        struct sigaction ignore{}, before{};
        ignore.sa_handler = SIG_IGN;
        sigaction(s, &ignore, &before);
        ignored_before.emplace_back(s, before);
    }
    rlimit limit_before{};
    struct sigaction signal_before{};
    if (options.file_size_limit) {
        getrlimit(RLIMIT_FSIZE, &limit_before);
        rlimit limit = limit_before;
        limit.rlim_cur = *options.file_size_limit;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (options.file_size_signal_ignored) {
            struct sigaction ignore{};
            ignore.sa_handler = SIG_IGN;
            sigaction(SIGXFSZ, &ignore, &signal_before);
            sigdelset(&defaults, SIGXFSZ);
        } else {
            sigaddset(&defaults, SIGXFSZ);
        }
    }
    if (!sigisemptyset(&defaults)) {
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        flags |= POSIX_SPAWN_SETSIGDEF;
    }
    posix_spawnattr_setflags(&attributes, flags);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    if (options.file_size_limit) {
        setrlimit(RLIMIT_FSIZE, &limit_before);
        if (options.file_size_signal_ignored) sigaction(SIGXFSZ, &signal_before, nullptr);
    }
    for (const auto& [s, before] : ignored_before) sigaction(s, &before, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return result;
    }

    // Feed the input while draining both outputs, so that no pipe fills up and blocks the child.
    signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    int in_fd = in[1];
    if (options.input.empty()) {
        close(in_fd);
        in_fd = -1;
    } else {
        fcntl(in_fd, F_SETFL, O_NONBLOCK);
    }
    bool out_open = true, err_open = true;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
    bool killed = false;
    while (out_open || err_open) {
        int wait_ms = -1;
        if (options.timeout_seconds > 0 && !killed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                // A program that waits for input it will never get must not hang the test.
                kill(pid, SIGKILL);
                killed = true;
            } else {
                wait_ms = static_cast<int>(left.count());
            }
        }
        pollfd fds[3];
        int n = 0;
        if (out_open) fds[n++] = {out[0], POLLIN, 0};
        if (err_open) fds[n++] = {err[0], POLLIN, 0};
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (poll(fds, n, wait_ms) < 0 && errno != EINTR) break;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == in_fd) {
                const ssize_t w = write(in_fd, options.input.data() + written, options.input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                if (w < 0 || written == options.input.size()) {
                    close(in_fd);
                    in_fd = -1;
                }
                continue;
            }
            const ssize_t r = read(fds[i].fd, buf, sizeof buf);
            if (r > 0) {
                (fds[i].fd == out[0] ? result.out : result.err).append(buf, static_cast<std::size_t>(r));
            } else {
                (fds[i].fd == out[0] ? out_open : err_open) = false;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    close(out[0]);
    close(err[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus)) result.status = 128 + WTERMSIG(wstatus);
    return result;
}

// The program run as a careless user's damaged input would run it, through the shell with a
// limit on its address space (KiB, as ulimit -v counts) and on its processor time (seconds),
// so that a run which would grow or go on without end is stopped by a signal instead. The
// sanitizer build reserves far more address space than any such limit: there only the time
// is limited.
inline Process_Result Run_Process_Limited(const std::vector<std::string>& argv, const Process_Options& options = {},
                                          long memory_kib = 1048576, int cpu_seconds = 2)
{
#if defined(__SANITIZE_ADDRESS__)
    const bool limit_memory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    const bool limit_memory = false;
#else
    const bool limit_memory = true;
#endif
#else
    const bool limit_memory = true;
#endif
    std::string script = "ulimit -t " + std::to_string(cpu_seconds) + "; ";
    if (limit_memory) script += "ulimit -v " + std::to_string(memory_kib) + "; ";
    script += "exec \"$0\" \"$@\"";
    std::vector<std::string> shell{"/bin/sh", "-c", script};
    shell.insert(shell.end(), argv.begin(), argv.end());
    return Run_Process(shell, options);
}

}  // namespace bremtok_test
