// Files written whole: the temporary beside the target and its rename, and the forms over it.
#include "halvane/base/whole_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "halvane/base/units.h"

namespace halvane::io {

namespace {

// The temporaries being written, for the signal handler: each slot holds a name of its own
// (strdup) or null, so that the handler reads them without a lock or an allocation.
constexpr int Open_Slots = 64;
std::atomic<char*> Open_Temporaries[Open_Slots];
// Temporaries being made right now, their thread's ending signals blocked until they are in a
// slot: a handler run by another thread waits for them.
std::atomic<int> Being_Made{0};

constexpr int Ending_Signals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction Previous_Actions[std::size(Ending_Signals)];

sigset_t Ending_Set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : Ending_Signals) sigaddset(&set, s);
    return set;
}

extern "C" void Remove_Open_Temporaries(int signal_number)
{
    // Bounded: a thread that stopped between the two (a fork's child) never records its own.
    for (int waits = 0; Being_Made.load() != 0 && waits < 100000; ++waits) ::sched_yield();
    for (auto& slot : Open_Temporaries)
        if (const char* name = slot.load()) ::unlink(name);
    // The signal then ends the program as it would have without us.
    for (std::size_t i = 0; i < std::size(Ending_Signals); ++i)
        if (Ending_Signals[i] == signal_number) ::sigaction(signal_number, &Previous_Actions[i], nullptr);
    ::raise(signal_number);
}

// Caught, the signal lets the write that passed the limit fail with EFBIG, which its unit reports.
extern "C" void Let_The_Write_Fail(int) {}

// Sets the handler unless the program was started with the signal ignored (nohup): it stays so.
void Install(int signal_number, void (*handler)(int), struct sigaction& previous)
{
    ::sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction now{};
    now.sa_handler = handler;
    now.sa_mask = Ending_Set();  // one ending signal at a time
    now.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &now, nullptr);
}

// A name of the handler's own in a free slot; false (the name still the caller's) when none is.
bool Hold_Temporary(char* name)
{
    for (auto& slot : Open_Temporaries) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, name)) return true;
    }
    return false;  // more than the slots at once: this one is not removed on a signal
}

void Register_Temporary(const std::string& name)
{
    Install_Ending_Handlers();
    char* copy = ::strdup(name.c_str());
    if (copy && !Hold_Temporary(copy)) std::free(copy);
}

void Forget_Temporary(const std::string& name)
{
    for (auto& slot : Open_Temporaries) {
        char* held = slot.load();
        if (held && name == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

// The target's folder made to hold its new entry on the disk: a sync the file system cannot do
// (it has no such folder sync) leaves the rename as the system keeps it.
void Sync_Folder(const std::string& file)
{
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a name stands for: a symbolic link is followed to the file it names, so that the link
// stays and its file is the one replaced.
std::string Resolved_Target(const std::string& target)
{
    namespace fs = std::filesystem;
    fs::path path(target);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        const fs::path to = fs::read_symlink(path, ec);
        if (ec) break;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path.string();
}

}  // namespace

int Begin_Beside(const std::string& target, std::string& temp)
{
    Install_Ending_Handlers();
    const std::string file = Resolved_Target(target);
    // A file the user made read-only is not replaced behind its back: the rename would.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) return -1;
    // The name is made in the slot's own copy, taken before the signals wait: no allocation
    // stands between the file's creation and its record.
    char* name = ::strdup((file + ".tmpXXXXXX").c_str());
    if (!name) return -1;
    const sigset_t ending = Ending_Set();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
    Being_Made.fetch_add(1);
    const int fd = mkstemp(name);
    const int why = errno;
    const bool held = fd >= 0 && Hold_Temporary(name);
    Being_Made.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd >= 0) temp = name;
    if (!held) std::free(name);
    if (fd < 0) {
        errno = why;
        return -1;
    }
    struct stat st{};
    if (::stat(file.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

int End_Beside(const std::string& temp, const std::string& target, bool commit, Whole_Kind kind,
               std::optional<File_Stamp> only_over)
{
    int status = 0;
    const std::string file = Resolved_Target(target);
    if (commit && only_over && Stamp_Of_File(file) != *only_over) {
        std::remove(temp.c_str());
        status = Iostat_Target_Changed;
    } else if (!commit || std::rename(temp.c_str(), file.c_str()) != 0) {
        const int why = errno;
        std::remove(temp.c_str());
        errno = why;  // the rename's reason, for the caller's message
        status = commit ? Iostat_Write_Failed : 0;
    } else if (kind == Whole_Kind::Users_File) {
        Sync_Folder(file);
    }
    Forget_Temporary(temp);
    return status;
}

void Install_Ending_Handlers()
{
    static const bool installed = [] {
        for (std::size_t i = 0; i < std::size(Ending_Signals); ++i)
            Install(Ending_Signals[i], Remove_Open_Temporaries, Previous_Actions[i]);
        struct sigaction file_size{};
        Install(SIGXFSZ, Let_The_Write_Fail, file_size);
        return true;
    }();
    (void)installed;
}

namespace {

// The unit form on the lowest free unit, with what write puts on it.
template <typename Write>
int Write_On_Free_Unit(std::string_view file_name, Whole_Kind kind, Write write)
{
    const int unit = Lowest_Free_Unit();
    if (unit < 0 || Open_Whole_File(unit, file_name, kind) != 0) return Iostat_Open_Failed;
    const int status = write(unit);
    const int closed = Close_Unit(unit, status != 0);
    return status != 0 ? status : closed;
}

}  // namespace

int Write_Whole_File(std::string_view file_name, std::span<const std::string> records, Whole_Kind kind)
{
    return Write_On_Free_Unit(file_name, kind, [&](int unit) {
        for (const std::string& r : records)
            if (const int status = Write_Record(unit, r); status != 0) return status;
        return 0;
    });
}

int Write_Whole_Bytes(std::string_view file_name, std::span<const unsigned char> bytes, Whole_Kind kind)
{
    return Write_On_Free_Unit(file_name, kind, [&](int unit) { return Write_Bytes(unit, bytes); });
}

bool Write_Beside(const std::string& target, const std::function<bool(const std::string& path)>& write)
{
    const std::string part = Resolved_Target(target) + ".part";
    Register_Temporary(part);
    std::error_code ec;
    const bool whole = write(part) && std::filesystem::file_size(part, ec) != 0 && !ec;
    return End_Beside(part, target, whole) == 0 && whole;
}

}  // namespace halvane::io
