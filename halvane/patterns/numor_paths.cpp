/*
 * Turns a numor number and an instrument name into the path of a readable file, and measures the
 * header and frame lengths of a frame numor. The path search tries a given cycle, then two fixed
 * directories, then the cycles backwards in time; a compressed hit is expanded into the temporary
 * directory by a child process. The search and Next_Year_Cycle move the same year and cycle
 * counters, so a search changes where a walk in progress continues. Failures leave a blank path or
 * a numor error.
 */
#include "halvane/patterns/numor_paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "halvane/base/string_basics.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "halvane/patterns/numor_directories.h"
#include "halvane/patterns/numor_reading.h"
#include "halvane/patterns/numor_records.h"

// Handed to posix_spawnp so that the decompressor runs with this process's environment.
extern char** environ;

namespace halvane::patterns {

namespace {

// The year and cycle counters shared by the cycle walk and the path search.
int Cycle_Year = 0;
int Cycle_Number = 7;

// Cycles run from 7 down to 1 within a year, and year 0 is followed by 99: 082 goes to 081, then
// 077, and 001 goes to 997.
void Step_Back_Cycle()
{
    if (Cycle_Number == 1) {
        Cycle_Number = 7;
        Cycle_Year = Cycle_Year == 0 ? 99 : Cycle_Year - 1;
    } else {
        --Cycle_Number;
    }
}

void Restart_Cycles()
{
    Cycle_Year = sysutil::Clock_Date_Time().year % 100;
    Cycle_Number = 7;
}

std::string Cycle_Code(int year, int cycle)
{
    // The double remainder brings a year into 0..99 even when it is negative: 2008 gives 08 and -1
    // gives 99. The cycle must be one digit, which Get_Numor_Path checks for a cycle it is given.
    const int y = ((year % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + y / 10), static_cast<char>('0' + y % 10),
                       static_cast<char>('0' + cycle)};
}

bool File_Exists(const std::string& path)
{
    std::error_code ec;
    // With the error code argument a failing lookup, such as an unreadable directory, counts as
    // not found instead of throwing.
    return std::filesystem::exists(std::string(text::Trimmed(path)), ec);
}

// An instrument name that cannot climb out of the tree.
bool Safe_Name(std::string_view name)
{
    return name.find_first_of("/\\") == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Splits at blanks and tabs and knows no quoting, so a program path or argument that contains a
// blank becomes two words. "7z e -y -so" gives four.
std::vector<std::string> Words(std::string_view command)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
        if (i > start) words.emplace_back(command.substr(start, i - start));
    }
    return words;
}

// Runs the decompressor on the compressed file into target, without a shell; false (and no
// target left behind) when it cannot start, the target cannot be opened safely, or it fails.
bool Expand(const std::string& compressed, const std::string& target)
{
    std::vector<std::string> argv_text = Words(Decompress_Command.trimmed());
    if (argv_text.empty()) return false;
    argv_text.push_back(compressed);
    // The pointers refer to the strings in argv_text, which must not change from here until the
    // spawn; the closing null is how the child finds the end of its arguments.
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Opening fails when the target itself is a symbolic link. An existing file is emptied, so an
    // earlier copy is gone even if the expansion then fails. The child keeps the duplicate on its
    // standard output, while this descriptor closes when the program starts.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
    int status = 0;
    bool ok = started == 0;
    if (ok) {
        // A signal can interrupt the wait, which is then repeated; another error means the exit
        // status is unknown and counts as failure.
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) {
                ok = false;
                break;
            }
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Removes partial output, which a later reader could take for a complete numor.
    if (!ok) ::unlink(target.c_str());
    return ok;
}

}  // namespace

bool Is_Compressed_Numor_Name(std::string_view path)
{
    const std::size_t end = path.find_last_not_of(' ');
    return end != std::string_view::npos && path.substr(0, end + 1).ends_with(".Z");
}

// A blank command is accepted: the default replaces it at the next expansion or path search.
void Set_Decompress_Command(std::string_view command) { Decompress_Command = command; }

bool Expand_Compressed_File(std::string_view compressed, std::string_view target)
{
    if (Decompress_Command.blank()) Decompress_Command = Default_Decompress_Command;
    return Expand(std::string(compressed), std::string(target));
}

// Without restart the walk moves one cycle back; true starts again at cycle 7 of the current year,
// and false reports the present cycle without moving.
void Next_Year_Cycle(std::string& code, std::optional<bool> restart)
{
    if (restart) {
        if (*restart) Restart_Cycles();
    } else {
        Step_Back_Cycle();
    }
    code = Cycle_Year == 72 ? std::string() : Cycle_Code(Cycle_Year, Cycle_Number);
}

void Get_Numor_Path(int numor, std::string_view instrument, std::string& path, std::optional<int> year,
                    std::optional<int> cycle, std::string* tree_path)
{
    path.clear();
    if (tree_path) tree_path->clear();
    if (!Data_Tree_Dir_OK) Initialize_Data_Directory();
    if (!Data_Tree_Dir_OK || !Temp_Dir_OK) return;
    if (Decompress_Command.blank()) Decompress_Command = Default_Decompress_Command;
    if (numor < 0 || numor > 999999) {
        Set_Numor_Error(" Numor " + std::to_string(numor) + " has no six-digit name");
        return;
    }
    const std::string inst(text::Trimmed(text::Adjust_Left(instrument)));
    if (!Safe_Name(inst)) {
        Set_Numor_Error(" Instrument name refused: " + std::string(inst));
        return;
    }
    const std::string name = Numor_Name(numor);
    const std::string inst_dir = strings::L_Case(inst.substr(0, std::min<std::size_t>(inst.size(), 8)));
    std::string block_dir;
    // These instruments have a further directory level named by the second digit of the numor:
    // 123456 on m73 lies in m73_2.
    for (std::string_view big : {"r7m", "m73", "j7", "j48", "v24", "y83"})
        if (inst_dir == big) block_dir = inst_dir + "_" + name[1] + Path_Separator;
    const std::string tree(Data_Tree_Dir.trimmed());
    auto through = [&](const std::string& cycle_dir) {
        return tree + cycle_dir + Path_Separator + inst_dir + Path_Separator + block_dir + name;
    };
    // Tries the path, then its compressed form; true when one of them is found.
    auto found = [&](const std::string& candidate) {
        if (tree_path) *tree_path = candidate;
        if (File_Exists(candidate)) {
            path = candidate;
            return true;
        }
        const std::string compressed = candidate + ".Z";
        if (!File_Exists(compressed)) return false;
        if (tree_path) *tree_path = compressed;
        // The copy is named by the numor alone, so expanding the same number again, even for
        // another instrument, overwrites it.
        const std::string target = std::string(Temp_Dir.trimmed()) + name;
        if (Expand(compressed, target)) {
            path = target;
        } else {
            if (tree_path) tree_path->clear();
            Set_Numor_Error(" The numor " + compressed + " could not be expanded");
        }
        // True also after a failed expansion: the numor was located, so the search ends with the
        // error set and the path blank.
        return true;
    };
    auto finish = [&] {
        if (path.empty() && tree_path) tree_path->clear();
    };
    // The cycle must fit the single digit of the directory name; outside 0..9 the hint is ignored
    // and the general search follows.
    if (year && cycle && *cycle >= 0 && *cycle <= 9 && found(through(Cycle_Code(*year, *cycle)))) return finish();
    // In these two directories just the plain file is tried, not a ".Z" form.
    for (const char* fixed : {"data", "data-1"}) {
        const std::string candidate = through(fixed);
        if (tree_path) *tree_path = candidate;
        if (File_Exists(candidate)) {
            path = candidate;
            return;
        }
    }
    Restart_Cycles();
    // Year 72 is the end mark and is not searched. Starting in year 24, the walk covers 24 to 0
    // and 99 to 73, which is 52 years or 364 directories.
    while (Cycle_Year != 72) {
        if (found(through(Cycle_Code(Cycle_Year, Cycle_Number)))) return finish();
        Step_Back_Cycle();
    }
    finish();
}

void Get_Numor_Frame_Layout(std::string_view file_name, int& header_lines, int& frame_lines)
{
    Clear_Numor_Error();
    // Starts at 1 to count the marker line itself; a value still at 1 after reading means that no
    // frame was found.
    frame_lines = 1;
    header_lines = 0;
    const std::string name(text::Trimmed(file_name));
    if (!File_Exists(name)) {
        Set_Numor_Error(" The file " + name + " does not exist.");
        return;
    }
    const int unit = numor_detail::Open_Frame_Numor(name);
    if (unit <= 0) {
        Set_Numor_Error(" The file " + name + " cannot be opened.");
        return;
    }
    io::Rewind_Unit(unit);
    auto marker = [](const std::string& line) { return line.compare(0, 10, "SSSSSSSSSS") == 0; };
    std::string line;
    bool at_marker = false;
    while (io::Read_Record(unit, line) == 0) {
        if (marker(line)) {
            at_marker = true;
            break;
        }
        ++header_lines;
    }
    if (header_lines == 0) {
        Set_Numor_Error(" " + name + " has no header.");
        return;
    }
    // Reads on from the line after the first marker to the next marker or the end of the file: a
    // marker followed by three lines gives 4.
    if (at_marker)
        while (io::Read_Record(unit, line) == 0 && !marker(line)) ++frame_lines;
    if (frame_lines == 1) {
        Set_Numor_Error(" " + name + " has no frame.");
        return;
    }
    io::Rewind_Unit(unit);
}

}  // namespace halvane::patterns
