// Operating-system services of the kit: environment, directories, arguments and files.
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fnmatch.h>
#include <algorithm>
#include <system_error>

#include "kit/model.h"

namespace kit {

using namespace model;
namespace fs = std::filesystem;

// Answers the kit's questions to the system: platform, environment, directories, arguments, screen
// and files. The directory calls and copying and deleting use the error_code forms of
// std::filesystem, turn a failure into Err_File and leave the caller to go on; file size and
// attributes report failure by their result alone. Overloads with a length call the plain one and
// then cut the text. The argument calls read the list in the kit's shared state, whose first entry
// is the program itself.
int Info_Op_System() {
#if defined(_WIN32)
    return Os_Windows;
#elif defined(__APPLE__)
    return Os_Mac;
#else
    return Os_Linux;
#endif
}

char Path_Separator() { return Info_Op_System() == Os_Windows ? '\\' : '/'; }

bool IOsVariable(std::string_view name, std::string& value) {
    // A string_view need not end in a zero, so the name is copied for getenv.
    const char* v = std::getenv(std::string(name).c_str());
    // An unset variable and an empty one both give empty text; only the result tells them apart.
    value = v ? v : "";
    return v != nullptr;
}

bool IOsVariable(std::string_view name, std::string& value, int length) {
    const bool set = IOsVariable(name, value);
    Cut_To(value, length);
    return set;
}

void IOsDirName(std::string& directory, int length) {
    IOsDirName(directory);
    Cut_To(directory, length);
}

void IOsDirName(std::string& directory) {
    std::error_code ec;
    directory = fs::current_path(ec).string();
    if (ec) Set_Error(Err_File);
}

bool IOsDirChange(std::string_view directory) {
    std::error_code ec;
    fs::current_path(fs::path(std::string(directory)), ec);
    if (ec) Set_Error(Err_File);
    return !ec;
}

bool IOsDirMake(std::string_view directory) {
    std::error_code ec;
    // A directory that already exists is no error, so the call then returns true; missing parents
    // are made too.
    fs::create_directories(fs::path(std::string(directory)), ec);
    if (ec) Set_Error(Err_File);
    return !ec;
}

// Fills names, sorted, with the entries that match. Dir_Directories lists directories only, any
// other kind everything else. An empty directory means the current one, an empty pattern all
// names.
void IOsDirInfo(std::string_view directory, std::string_view pattern, std::vector<std::string>& names, int kind) {
    names.clear();
    std::error_code ec;
    const std::string pat(pattern.empty() ? "*" : pattern);
    for (fs::directory_iterator it(fs::path(directory.empty() ? "." : std::string(directory)), ec), end;
         !ec && it != end; it.increment(ec)) {
        const bool dir = it->is_directory(ec);
        if ((kind == Dir_Directories) != dir) continue;
        const std::string name = it->path().filename().string();
        // With no flags, a star also matches a leading dot, so hidden names are listed.
        if (fnmatch(pat.c_str(), name.c_str(), 0) == 0) names.push_back(name);
    }
    if (ec) Set_Error(Err_File);
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
}

int IOsDirCount(std::string_view directory, std::string_view pattern, int kind) {
    std::vector<std::string> names;
    IOsDirInfo(directory, pattern, names, kind);
    return static_cast<int>(names.size());
}

// The program's own entry is not counted, and an empty list gives 0 rather than -1.
int IOsArgCount() { return std::max(0, static_cast<int>(S().arguments.size()) - 1); }

std::string IOsArgument(int n) {
    const auto& a = S().arguments;
    // Arguments count from 1; any number outside the list gives empty text.
    return n >= 1 && n < static_cast<int>(a.size()) ? a[n] : std::string();
}

std::string IOsArgument(int n, int length) {
    std::string a = IOsArgument(n);
    Cut_To(a, length);
    return a;
}

std::string Program_Name() {
    const auto& a = S().arguments;
    const std::string started = a.empty() || a.front().empty() ? std::string(program_invocation_short_name) : a.front();
    return std::filesystem::path(started).filename().string();
}

int Screen_Width() {
    int w = 0, h = 0;
    backend::Screen_Size(w, h);
    return w;
}

int Screen_Height() {
    int w = 0, h = 0;
    backend::Screen_Size(w, h);
    return h;
}

long long IOsFileSize(std::string_view name) {
    std::error_code ec;
    const auto size = fs::file_size(fs::path(std::string(name)), ec);
    // -1 marks failure, as 0 is the size of an empty file.
    return ec ? -1 : static_cast<long long>(size);
}

// Fills date with the modification time, local: year, month, day, hour, minute, second. On failure
// date is left untouched.
bool IOsFileAttributes(std::string_view name, int date[6]) {
    struct stat st{};
    if (stat(std::string(name).c_str(), &st) != 0) return false;
    const std::time_t tt = st.st_mtime;
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The C library counts years from 1900 and months from 0: 124 and 5 mean June 2024.
    const int v[6] = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    std::copy(v, v + 6, date);
    return true;
}

bool IOsCopyFile(std::string_view from, std::string_view to) {
    std::error_code ec;
    fs::copy_file(fs::path(std::string(from)), fs::path(std::string(to)), fs::copy_options::overwrite_existing, ec);
    if (ec) Set_Error(Err_File);
    return !ec;
}

bool IOsDeleteFile(std::string_view name) {
    std::error_code ec;
    const bool removed = fs::remove(fs::path(std::string(name)), ec);
    // Tests the result, not ec: a file that wasn't there leaves ec clear but still counts as an
    // error.
    if (!removed) Set_Error(Err_File);
    return removed;
}

}  // namespace kit
