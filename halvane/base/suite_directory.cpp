// The suite directory of the running program.
#include "halvane/base/suite_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "halvane/base/fixed_text.h"

#ifndef BREMTOK_BUILD_SUITE_DIR
#define BREMTOK_BUILD_SUITE_DIR ""
#endif

namespace halvane::suite {

std::string Build_Suite_Directory = BREMTOK_BUILD_SUITE_DIR;

std::string Installed_Suite_Directory()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    const fs::path dir = exe.parent_path().parent_path() / "share" / "bremtok";
    if (!fs::is_directory(dir, ec)) return {};
    return dir.string();
}

std::string Suite_Directory()
{
    if (const char* e = std::getenv("BREMTOK"); e && !text::Is_Blank(e)) return std::string(text::Trimmed(e));
    if (std::string dir = Installed_Suite_Directory(); !dir.empty()) return dir;
    if (text::Is_Blank(Build_Suite_Directory)) return {};
    return std::string(text::Trimmed(Build_Suite_Directory));
}

}  // namespace halvane::suite
