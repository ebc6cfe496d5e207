// Files written whole: the temporary beside the target and its rename, and the forms over it.
#include "halvane/base/whole_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "halvane/base/units.h"

namespace halvane::io {

namespace {

// The temporaries being written, for the signal handler: each slot holds a name of its own
// (strdup) or null, so that the handler reads them without a lock or an allocation.
constexpr int Open_Slots = 64;
std::atomic<char*> Open_Temporaries[Open_Slots];

constexpr int Ending_Signals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction Previous_Actions[std::size(Ending_Signals)];

extern "C" void Remove_Open_Temporaries(int signal_number)
{
    for (auto& slot : Open_Temporaries)
        if (const char* name = slot.load()) ::unlink(name);
    // The signal then ends the program as it would have without us.
    for (std::size_t i = 0; i < std::size(Ending_Signals); ++i)
        if (Ending_Signals[i] == signal_number) ::sigaction(signal_number, &Previous_Actions[i], nullptr);
    ::raise(signal_number);
}

void Install_Handlers_Once()
{
    static const bool installed = [] {
        for (std::size_t i = 0; i < std::size(Ending_Signals); ++i) {
            struct sigaction now{};
            ::sigaction(Ending_Signals[i], nullptr, &Previous_Actions[i]);
            // A signal the user's shell ignores (nohup) stays ignored.
            if (Previous_Actions[i].sa_handler == SIG_IGN) continue;
            now.sa_handler = Remove_Open_Temporaries;
            sigemptyset(&now.sa_mask);
            ::sigaction(Ending_Signals[i], &now, nullptr);
        }
        return true;
    }();
    (void)installed;
}

void Register_Temporary(const std::string& name)
{
    Install_Handlers_Once();
    char* copy = ::strdup(name.c_str());
    if (!copy) return;
    for (auto& slot : Open_Temporaries) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy)) return;
    }
    std::free(copy);  // more than the slots at once: this one is not removed on a signal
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
    const std::string file = Resolved_Target(target);
    // A file the user made read-only is not replaced behind its back: the rename would.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) return -1;
    std::string tmpl = file + ".tmpXXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) return -1;
    Register_Temporary(tmpl);
    struct stat st{};
    if (::stat(file.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    temp = tmpl;
    return fd;
}

int End_Beside(const std::string& temp, const std::string& target, bool commit)
{
    int status = 0;
    if (!commit || std::rename(temp.c_str(), Resolved_Target(target).c_str()) != 0) {
        const int why = errno;
        std::remove(temp.c_str());
        errno = why;  // the rename's reason, for the caller's message
        status = commit ? Iostat_Write_Failed : 0;
    }
    Forget_Temporary(temp);
    return status;
}

namespace {

// The unit form on the lowest free unit, with what write puts on it.
template <typename Write>
int Write_On_Free_Unit(std::string_view file_name, Write write)
{
    const int unit = Lowest_Free_Unit();
    if (unit < 0 || Open_Whole_File(unit, file_name) != 0) return Iostat_Open_Failed;
    const int status = write(unit);
    const int closed = Close_Unit(unit, status != 0);
    return status != 0 ? status : closed;
}

}  // namespace

int Write_Whole_File(std::string_view file_name, std::span<const std::string> records)
{
    return Write_On_Free_Unit(file_name, [&](int unit) {
        for (const std::string& r : records)
            if (const int status = Write_Record(unit, r); status != 0) return status;
        return 0;
    });
}

int Write_Whole_Bytes(std::string_view file_name, std::span<const unsigned char> bytes)
{
    return Write_On_Free_Unit(file_name, [&](int unit) { return Write_Bytes(unit, bytes); });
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
