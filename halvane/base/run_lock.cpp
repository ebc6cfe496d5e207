// The run lock of a job: its file, its taking and giving back, and the look at it.
#include "halvane/base/run_lock.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvane::io {

namespace {

// Every byte of the lock file. Such locks belong to the open file, not the process: a look from
// the holder's own process through another descriptor sees it as any other does.
struct flock Whole_File(short type)
{
    struct flock range{};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

bool Same_File(int descriptor, const std::string& name)
{
    struct stat open{}, named{};
    return ::fstat(descriptor, &open) == 0 && ::stat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

std::string Run_Lock_File(std::string_view control_file)
{
    namespace fs = std::filesystem;
    const fs::path given{std::string(control_file)};
    std::error_code ec;
    fs::path file = fs::weakly_canonical(given, ec);
    if (ec || file.empty()) file = given;
    return (file.parent_path() / ("." + file.filename().string() + ".lock")).string();
}

Run_Lock::Run_Lock(Run_Lock&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), file(std::move(other.file)), held_elsewhere(other.held_elsewhere)
{
}

Run_Lock& Run_Lock::operator=(Run_Lock&& other) noexcept
{
    if (this != &other) {
        Release_Run_Lock(*this);
        descriptor = std::exchange(other.descriptor, -1);
        file = std::move(other.file);
        held_elsewhere = other.held_elsewhere;
    }
    return *this;
}

Run_Lock::~Run_Lock() { Release_Run_Lock(*this); }

Run_Lock Take_Run_Lock(std::string_view control_file)
{
    Run_Lock lock;
    lock.file = Run_Lock_File(control_file);
    // A run ending removes its file after others may have opened it: a lock taken on a file no
    // longer under the name locks nothing the next run looks at, and is taken again.
    for (int tries = 0; tries < 100; ++tries) {
        const int fd = ::open(lock.file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
        if (fd < 0) return lock;
        struct flock range = Whole_File(F_WRLCK);
        int r;
        do r = ::fcntl(fd, F_OFD_SETLK, &range);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            lock.held_elsewhere = errno == EAGAIN || errno == EACCES;
            ::close(fd);
            return lock;
        }
        if (Same_File(fd, lock.file)) {
            lock.descriptor = fd;
            return lock;
        }
        ::close(fd);
    }
    return lock;
}

void Release_Run_Lock(Run_Lock& lock)
{
    if (lock.descriptor < 0) return;
    // Another run's file under the name (ours removed by hand meanwhile) is left to it.
    if (Same_File(lock.descriptor, lock.file)) ::unlink(lock.file.c_str());
    ::close(lock.descriptor);
    lock.descriptor = -1;
}

bool Run_Is_Working(std::string_view control_file)
{
    const std::string file = Run_Lock_File(control_file);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock range = Whole_File(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::string Save_During_Run_Note(std::string_view control_file)
{
    if (!Run_Is_Working(control_file)) return {};
    const std::filesystem::path file{std::string(control_file)};
    const std::string refined = std::filesystem::path(file).replace_extension(".new").string();
    return "A run is working on the job " + file.stem().string() + " (" + file.string() +
           " is locked by it). The file is saved, and the run keeps it: at its end the run writes its refined "
           "control file to " + refined + " instead of replacing " + file.string() + ".";
}

}  // namespace halvane::io
