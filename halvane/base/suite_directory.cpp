// The suite directory of the running program.
#include "halvane/base/suite_directory.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "halvane/base/fixed_text.h"

#ifndef BREMTOK_BUILD_SUITE_DIR
// Works out, afresh on each call, where the suite's data, programs and documents lie, from the
// BREMTOK and PATH variables, the location of the running executable and two compiled-in folders
// kept in writable globals. The helpers in the unnamed namespace turn each source into a text or a
// list, empty when the source gives nothing, and the public functions try the sources in a fixed
// order. File-system queries take an error_code, so a failed query counts as "not there" and the
// search moves on.
#define BREMTOK_BUILD_SUITE_DIR ""
#endif
#ifndef BREMTOK_BUILD_DOCS_DIR
#define BREMTOK_BUILD_DOCS_DIR ""
#endif

namespace halvane::suite {

std::string Build_Suite_Directory = BREMTOK_BUILD_SUITE_DIR;
std::string Build_Documents_Directory = BREMTOK_BUILD_DOCS_DIR;

namespace {

namespace fs = std::filesystem;

// The folder of the running program's executable (links resolved); empty when unknown.
fs::path Own_Folder()
{
    // /proc/self/exe is a link kept by Linux; where it cannot be read, ec is set and callers get
    // an empty path to test for.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

std::string Suite_Variable()
{
    // getenv gives null for an unset variable, so e is tested before its text is looked at; unset
    // and blank both end as an empty string.
    const char* e = std::getenv("BREMTOK");
    return e && !text::Is_Blank(e) ? std::string(text::Trimmed(e)) : std::string();
}

std::vector<std::string> Path_Folders()
{
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    if (!path) return folders;
    std::string_view rest(path);
    for (;;) {
        const std::size_t colon = rest.find(':');
        // With no colon left, substr(0, npos) takes the whole remainder, which is the last entry.
        // "/usr/bin::/bin" gives /usr/bin and /bin; the empty entry between them is dropped.
        const std::string folder(rest.substr(0, colon));
        if (!folder.empty()) folders.push_back(folder);
        // This must come before remove_prefix: npos + 1 wraps to 0, nothing would be removed and
        // the loop would not end.
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

}  // namespace

std::string Installed_Suite_Directory()
{
    std::error_code ec;
    const fs::path own = Own_Folder();
    if (own.empty()) return {};
    // parent_path() drops the last component, so a program in /opt/x/bin looks in
    // /opt/x/share/bremtok.
    const fs::path dir = own.parent_path() / "share" / "bremtok";
    if (!fs::is_directory(dir, ec)) return {};
    return dir.string();
}

std::string Suite_Directory()
{
    // A non-blank BREMTOK wins without a check that the folder exists; only the installed
    // directory is tested.
    if (std::string e = Suite_Variable(); !e.empty()) return e;
    if (std::string dir = Installed_Suite_Directory(); !dir.empty()) return dir;
    if (text::Is_Blank(Build_Suite_Directory)) return {};
    return std::string(text::Trimmed(Build_Suite_Directory));
}

std::vector<std::string> Program_Folders()
{
    std::vector<std::string> folders;
    auto add = [&folders](const std::string& f) {
        // Folders are compared as text and the first one stays in place, so "/bin" and "/bin/"
        // count as two.
        if (!f.empty() && std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    };
    add(Suite_Variable());
    add(Own_Folder().string());
    for (const std::string& f : Path_Folders()) add(f);
    return folders;
}

std::string Find_Program(std::string_view file_name)
{
    // A name with a slash is refused because operator/ lets an absolute right-hand path replace
    // the folder.
    if (file_name.empty() || file_name.find('/') != std::string_view::npos) return {};
    for (const std::string& folder : Program_Folders()) {
        const fs::path p = fs::path(folder) / file_name;
        std::error_code ec;
        // access() also grants X_OK for a directory that may be searched, hence the second test.
        if (access(p.c_str(), X_OK) == 0 && !fs::is_directory(p, ec)) return p.string();
    }
    return {};
}

std::string Program_Folders_Text()
{
    std::string t;
    if (const std::string e = Suite_Variable(); !e.empty()) t = "in BREMTOK's folder (" + e + "), ";
    const std::string own = Own_Folder().string();
    t += "beside this program (" + (own.empty() ? std::string("its folder unknown") : own) + ")";
    std::string path;
    // This lists PATH as it stands, so a folder that Program_Folders would merge can appear twice.
    for (const std::string& f : Path_Folders()) path += (path.empty() ? "" : ":") + f;
    return t + (path.empty() ? std::string(" or on PATH (empty)") : " or on PATH (" + path + ")");
}

std::vector<std::string> Documents_Folders()
{
    std::vector<std::string> folders;
    if (const fs::path own = Own_Folder(); !own.empty())
        folders.push_back((own.parent_path() / "share" / "doc" / "bremtok").lexically_normal().string());
    if (!text::Is_Blank(Build_Documents_Directory)) {
        const std::string build(text::Trimmed(Build_Documents_Directory));
        // The compiled-in folder is trimmed but not normalised, so it is recognised as a repeat
        // only when spelt exactly like the first entry.
        if (std::find(folders.begin(), folders.end(), build) == folders.end()) folders.push_back(build);
    }
    return folders;
}

std::string Documents_Directory()
{
    for (const std::string& folder : Documents_Folders()) {
        std::error_code ec;
        if (fs::is_directory(folder, ec)) return folder;
    }
    return {};
}

std::string Find_Document(std::string_view page)
{
    if (page.empty()) return {};
    // The page is tried in each folder in turn, so it may come from a later folder even when
    // Documents_Directory names an earlier one.
    for (const std::string& folder : Documents_Folders()) {
        const fs::path p = fs::path(folder) / page;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string Documents_Folders_Text()
{
    std::string t;
    for (const std::string& folder : Documents_Folders()) t += (t.empty() ? "" : " or ") + folder;
    return t.empty() ? std::string("no folder (this program's own folder is unknown)") : t;
}

}  // namespace halvane::suite
