// Files written whole: the temporary beside the target and its rename, and the forms over it.
#include "halvane/base/whole_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "halvane/base/units.h"

namespace halvane::io {

int Begin_Beside(const std::string& target, std::string& temp)
{
    // A file the user made read-only is not replaced behind its back: the rename would.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return -1;
    std::string tmpl = target + ".tmpXXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) return -1;
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0) {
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
    if (commit && std::rename(temp.c_str(), target.c_str()) == 0) return 0;
    std::remove(temp.c_str());
    return commit ? Iostat_Write_Failed : 0;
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
    const std::string part = target + ".part";
    std::error_code ec;
    const bool whole = write(part) && std::filesystem::file_size(part, ec) != 0 && !ec;
    return End_Beside(part, target, whole) == 0 && whole;
}

}  // namespace halvane::io
