// Starting other programs: an argument vector through posix_spawnp, never a shell.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "halvane/base/suite_directory.h"
#include "kit/model.h"

extern char** environ;

namespace kit {

using namespace model;

namespace {

void Nap_Milliseconds(int ms) {
    timespec t{0, ms * 1000000L};
    nanosleep(&t, nullptr);
}

// The children started without waiting: each has a watcher thread blocked in its waitpid, which
// reaps it the moment it ends and keeps its status. Never destroyed: a watcher may outlive main.
struct Children {
    std::mutex lock;
    std::set<pid_t> running;
    std::map<pid_t, int> ended;  // exit status, -1 when killed
    pid_t last = 0;
};

Children& Unwaited() {
    static Children* children = new Children;
    return *children;
}

void Watch(pid_t pid) {
    Children& c = Unwaited();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        c.running.insert(pid);
        c.ended.erase(pid);  // a number the system gave again
        c.last = pid;
    }
    auto reap = [pid] {
        int status = 0;
        pid_t r = 0;
        do r = waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        Children& k = Unwaited();
        std::lock_guard<std::mutex> hold(k.lock);
        k.running.erase(pid);
        k.ended[pid] = r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        reap();  // no thread to spare: the start waits for this child instead
    }
}

// A Process_Console child's streams: input from /dev/null, output and errors into an unnamed
// file of ours when it is waited for (to nowhere when not).
class Console_Capture {
public:
    Console_Capture(bool on, bool keep) : on_(on) {
        if (!on_) return;
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        file_ = keep ? std::tmpfile() : nullptr;
        if (file_) {
            posix_spawn_file_actions_adddup2(&actions_, fileno(file_), 1);
            posix_spawn_file_actions_adddup2(&actions_, fileno(file_), 2);
        } else {
            posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_adddup2(&actions_, 1, 2);
        }
    }
    ~Console_Capture() {
        if (file_) std::fclose(file_);
        if (on_) posix_spawn_file_actions_destroy(&actions_);
    }
    Console_Capture(const Console_Capture&) = delete;
    Console_Capture& operator=(const Console_Capture&) = delete;
    const posix_spawn_file_actions_t* Actions() const { return on_ ? &actions_ : nullptr; }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        if (!file_) return lines;
        std::rewind(file_);
        std::string l;
        bool open = false;
        for (int c; (c = std::fgetc(file_)) != EOF;) {
            open = c != '\n';
            if (open) {
                l += static_cast<char>(c);
                continue;
            }
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(std::move(l));
            l.clear();
        }
        if (open) lines.push_back(std::move(l));
        return lines;
    }

private:
    bool on_;
    posix_spawn_file_actions_t actions_{};
    std::FILE* file_ = nullptr;
};

}  // namespace

namespace {

// The program of a start that failed with the system's error, and where it was looked for.
std::string Start_Failure_Text(const std::string& program, int error) {
    const State& s = S();
    if (error == ENOENT && program == s.suite_miss_name) return program + " was not found " + s.suite_miss_places;
    if (error == ENOENT && program.find('/') == std::string::npos) {
        const char* path = std::getenv("PATH");
        return program + " was not found on PATH (" + (path ? path : "") + ")";
    }
    return program + " could not be started: " + std::strerror(error);
}

}  // namespace

void IOsCommand(std::span<const std::string> argv, int flags, int timeout_ms) {
    State& s = S();
    s.last_exit_status = -1;
    s.last_start_failure.clear();
    if (argv.empty() || argv[0].empty()) {
        s.last_start_failure = "No program was named to start";
        return Set_Error(Err_OS_Command);
    }
    if (flags & Process_Interpreter) {
        s.last_start_failure = argv[0] + " was not started: nothing runs through a shell";
        return Set_Error(Err_OS_Command);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    s.last_console.clear();
    pid_t pid = 0;
    Console_Capture console(flags & Process_Console, flags & Process_Wait);
    if (const int error = posix_spawnp(&pid, args[0], console.Actions(), nullptr, args.data(), environ); error != 0) {
        s.last_start_failure = Start_Failure_Text(argv[0], error);
        return Set_Error(Err_OS_Command);
    }
    Record("command " + argv[0]);
    s.started.emplace_back(argv.begin(), argv.end());
    if (!(flags & Process_Wait)) return Watch(pid);
    int status = 0;
    int waited = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) return;
        if (timeout_ms > 0 && waited >= timeout_ms) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            Serve_Repaints();
            return;
        }
        Serve_Repaints();
        Nap_Milliseconds(2);
        waited += 2;
    }
    Serve_Repaints();
    s.last_exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    s.last_console = console.Lines();
}

int Last_Exit_Status() { return S().last_exit_status; }

int Last_Started_Child() {
    Children& c = Unwaited();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.last;
}

bool Child_Running(int child) {
    Children& c = Unwaited();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.running.count(child) > 0;
}

int Child_Exit_Status(int child) {
    Children& c = Unwaited();
    std::lock_guard<std::mutex> hold(c.lock);
    const auto it = c.ended.find(child);
    return it == c.ended.end() ? -1 : it->second;
}
std::string Last_Start_Failure() { return S().last_start_failure; }
std::vector<std::string> Last_Console() { return S().last_console; }

namespace {

using Clock = std::chrono::steady_clock;

// When a busy program's windows were last repainted, and how long the next repaint waits.
struct Repaint_Pace {
    bool served = false;
    Clock::time_point last_serve{}, last_step{};
    Clock::duration pause{};
};

Repaint_Pace& Pace() {
    static Repaint_Pace p;
    return p;
}

void Serve_Now(Repaint_Pace& p, Clock::time_point now) {
    backend::Serve_Repaints();
    ++S().repaints_served;
    p.served = true;
    p.last_serve = Clock::now();
    // At most about 30 a second, and a slow repaint (a large drawing) waits longer: repaints
    // take at most a tenth of the program's time.
    p.pause = std::max<Clock::duration>(std::chrono::milliseconds(33), 9 * (p.last_serve - now));
}

void Drop_Served_Messages() {
    auto& q = S().queue;
    for (auto it = q.begin(); it != q.end();) {
        if (it->first == Expose || it->first == Resize) {
            Record("repaint " + std::to_string(it->second.win));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
}

// One repaint at the kit's pace; a step's end (step) repaints at once when steps come more than
// two pauses apart.
void Serve_Paced(bool step) {
    Repaint_Pace& p = Pace();
    const Clock::time_point now = Clock::now();
    bool due = !p.served || now - p.last_serve >= p.pause;
    if (step) {
        due = due || now - p.last_step >= 2 * p.pause;
        p.last_step = now;
    }
    if (due) Serve_Now(p, now);
    Drop_Served_Messages();
}

}  // namespace

// The kit repaints from its display lists; exposes and resizes that came in are served so,
// while clicks and commands wait for the program's loop. A busy program calls this after every
// line it shows: what came after the last repaint shows at the next one, or when the program's
// loop is back.
void Serve_Repaints() { Serve_Paced(false); }

// Steps more than two pauses apart (a slow job's cycles) each show their end at once: the next
// line may be long in coming. With the first line after each step's silence that is still
// about 30 repaints a second at most.
void Serve_Repaints_After_Step() { Serve_Paced(true); }

std::vector<std::string> Split_Command_Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            in_word = true;
        } else if (c == ' ' || c == '\t') {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

std::string Suite_Program(std::string_view start_name) {
    static constexpr std::string_view files[] = {
        "brk2k", "wbrk2k", "Pendrake", "Lodsen", "Latview", "Quenmap", "Phasemill", "Spintab", "Gransim",
        "Sgprobe", "Heatwalk", "glinkval", "Pairdist", "Layerfit", "Linkval", "Castplate", "Keltam",
        "Vistrom", "Symview", "Bodygen", "Pullscan", "fourier", "Modegen", "Normix", "Shubdex", "gnormix",
        "tvk", "Propfind"};
    std::string name(start_name);
    // A start name may carry a year of its version ("pendrake-2006").
    if (auto dash = name.rfind('-'); dash != std::string::npos && dash + 1 < name.size() &&
                                     name.find_first_not_of("0123456789", dash + 1) == std::string::npos)
        name.erase(dash);
    auto lower = [](std::string t) {
        for (char& c : t) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return t;
    };
    for (std::string_view f : files)
        if (lower(std::string(f)) == lower(name)) name = f;
    if (name.find('/') != std::string::npos) return name;  // a path of the user's own
    if (std::string found = halvane::suite::Find_Program(name); !found.empty()) return found;
    State& s = S();
    s.suite_miss_name = name;
    s.suite_miss_places = halvane::suite::Program_Folders_Text();
    return name;
}

std::string Not_In_Suite_Text(std::string_view program) {
    return "The program " + std::string(program) + " is not part of this suite";
}

}  // namespace kit
