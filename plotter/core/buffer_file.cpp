// Buffer files, written whole and read line by line, and the opening of a file by its extension.
#include "plotter/core/buffer_file.h"

#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/pattern_file.h"
#include "kit/kit.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace patterns = halvane::patterns;
using halvane::message_boxes::Error_Message;

namespace {

// Text shown and pattern, parted by a bar; the save and the load selector of this file both use
// it.
constexpr std::string_view Buffer_Filter = "Buffer Data File (*.buf)|*.buf|";

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }
// At most the first n characters; a shorter text comes back whole.
std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }

// A text shorter than the word compares unequal, so a short or empty line simply does not match.
bool Starts(const std::string& s, std::string_view word) { return s.compare(0, word.size(), word) == 0; }

}  // namespace

// Lists the loaded profiles in their loaded order, one path a line. The name starts empty, so the
// selector has nothing to propose, and a cancel or a No leaves before anything is gathered or
// written.
void Write_Buffer_File()
{
    std::string name;
    if (!Choose_Output_File(Buffer_Filter, "Save Buffer Data File", name, "Over Write BUF file?")) return;
    const Loaded_Profiles& l = Loaded();
    const std::string sep(1, Start_Config().Separator);
    std::vector<std::string> lines;
    for (int k = 0; k < l.nperfiles; ++k) {
        const Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(k)];
        // Read_Buffer_File registers its own profiles with this kind, so a list that was read can
        // be saved again. Profiles of another kind are left out.
        if (info.File_Kind == "DATA") lines.push_back(Trim(info.Directory) + sep + Trim(info.File_Name.str()));
    }
    if (io::Write_Whole_File(name, lines) != 0) Error_Message("Unable to write buffer file!\n" + io::Write_Failure_Message(name));
}

// Works in stages: the name, the one format used for every listed file, the whole text, the
// heading lines, then the file names up to the first blank line. Profiles are added behind those
// already loaded, and no slot is touched until the buffer's text has been read and a first file
// name found.
void Read_Buffer_File(std::string_view name)
{
    Loaded_Profiles& l = Loaded();
    const char sep = Start_Config().Separator;
    // The number of profiles present before this buffer: a failed file rolls back to it, and the
    // closing tests measure against it.
    const int before = l.nperfiles;
    // Whole names and lines: Pendrake and Pullscan write them whole, deep folders among them.
    std::string buffer = Trim(name);
    if (buffer.empty()) {
        kit::WSelectFile(Buffer_Filter, kit::Load_Dialog, buffer, "Load Buffer Data File");
        if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(buffer)) return;
        buffer = Trim(buffer);
    }
    if (!File_Exists(buffer)) {
        kit::WMessageBox(kit::Box_OK_Cancel, kit::Icon_Question, 2, "File doesn't exist...", "File doesn't exist");
        if (kit::Exit_State() != kit::Common_OK) return;
    }
    Add_Recent_File(buffer);
    Update_Recent_Files_Menu();
    int index = 0;
    if (!Choose_Data_Format(index)) return;
    // The index counts formats from 1 and 0 falls back to the first. Without this, index - 1 below
    // would wrap to a huge subscript; index 3 picks entry 2 of the names.
    if (index == 0) index = 1;
    Openers().Data_Format_Index = index;
    const std::string_view format = Data_Format_Names[static_cast<std::size_t>(index - 1)];
    // The folder stands without its closing separator: with '/' as separator, "/data/run/list.buf"
    // gives "/data/run". A bare name gives an empty folder.
    const std::size_t last = buffer.rfind(sep);
    const std::string directory = last == std::string::npos ? std::string() : buffer.substr(0, last);
    // Told from bytes before a name is taken; a last line cut there may name another file.
    halvane::reading::Text_File f;
    if (const std::string why = halvane::reading::Read_Text_File(buffer, f); !why.empty()) {
        Error_Message("Unable to read buffer file \r" + why);
        return;
    }
    const std::string cut = halvane::reading::Cut_Note(f);
    std::vector<std::string> lines;
    // Shifted left so that the tests of the first character and of the keywords below also hold
    // for indented lines.
    for (const std::string& record : f.lines) lines.push_back(text::Adjust_Left(record));
    std::size_t next = 0;
    // Passes the heading only: marked comments and title lines are consumed until the first line
    // that is neither, which is the first file name. From there on a line is no longer tested for
    // these marks.
    for (; next < lines.size() && !text::Is_Blank(lines[next]); ++next) {
        const std::string& line = lines[next];
        if (line[0] == '!' || line[0] == '#') continue;
        // The column where the title text begins, one past the keyword and the character after it:
        // 7 + 1 for COMMENT, 5 + 1 for TITLE, so "TITLE Sample A" gives "Sample A". 0 means no
        // keyword.
        const std::size_t column = Starts(line, "COMMENT") ? 8 : Starts(line, "TITLE") ? 6 : 0;
        if (column == 0) break;
        // A line holding the keyword alone is shorter than the column, where substr would throw;
        // it gives an empty title instead. Of several title lines the last one stands.
        Preferences().G2D_Title_Multi = Cut(line.size() > column ? std::string_view(line).substr(column) : "", 50);
    }
    if (next >= lines.size() || text::Is_Blank(lines[next]))
        return Error_Message("Unable to read buffer file \r" + f.name + " names no data file" + (cut.empty() ? "" : "\r" + cut));
    for (; next < lines.size() && !text::Is_Blank(lines[next]); ++next) {
        const std::string& line = lines[next];
        // Tested before the slot is taken, so the subscript below stays inside the array. The
        // files read up to here remain loaded.
        if (l.nperfiles + 1 > Max_Profiles) {
            Error_Message("The maximum number of profiles has been attained!");
            return;
        }
        // Counted before the reading: the new profile's subscript is nperfiles - 1, and the
        // rollback below then frees the failed slot together with the earlier ones of this buffer.
        ++l.nperfiles;
        const std::size_t at = line.rfind(sep);
        const std::string line_directory = at == std::string::npos ? std::string() : line.substr(0, at);
        const std::string file_name = Trim(text::Adjust_Left(at == std::string::npos ? line : line.substr(at + 1)));
        // A bare name stands in the buffer's folder: the working one when the buffer was named bare.
        const std::string file = !text::Is_Blank(line_directory) ? Trim(line)
                                 : text::Is_Blank(directory)       ? file_name
                                                                   : Trim(directory) + std::string(1, sep) + file_name;
        io::Write_Formatted(6, "(2a)", {" Reading file: ", file});
        Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(l.nperfiles - 1)];
        p = Diffraction_Pattern_Type{};  // the reader sets only what the file gives
        // Cleared for each file, so that the test after the reading speaks of this file alone.
        patterns::Clear_Patterns_Error();
        patterns::Read_Pattern_File(file, p, format);
        if (patterns::Patterns_Error) {
            // The note on a cut last line is added only when the failing name is that last line.
            Error_Message("ERROR Opening file: " + file_name + "\r" + Trim(patterns::Patterns_Error_Message.str()) +
                          (cut.empty() || next + 1 != lines.size() ? "" : "\r" + cut));
            // The earlier buffers' profiles are no part of this failure.
            for (; l.nperfiles > before; --l.nperfiles) {
                Free_Profile_Data(l.Profiles[static_cast<std::size_t>(l.nperfiles - 1)]);
                Free_Profile_Info(l.Profile_Infos[static_cast<std::size_t>(l.nperfiles - 1)]);
            }
            // Leaves the loop rather than the routine: with nperfiles back at before,
            // Uniform_Profiles becomes false and the warning below is not shown.
            break;
        }
        // Text after "COMM" in a profile's title replaces the plot title, including one taken from
        // the buffer's heading; comm + 4 steps over the word itself.
        if (const std::size_t comm = p.Title.str().find("COMM"); comm != std::string::npos)
            Preferences().G2D_Title_Multi = text::Adjust_Left(std::string_view(p.Title.str()).substr(comm + 4));
        patterns::Purge_Diffraction_Pattern(p, "DATA");
        Register_Profile(file_name, "ERROR Opening file: ", file_name, line_directory, "DATA", "");
    }
    // True only for a buffer of two or more files loaded into an empty plot; profiles already
    // present may have come from elsewhere.
    Openers().Uniform_Profiles = before == 0 && l.nperfiles >= 2;
    if (!cut.empty() && l.nperfiles > before)
        halvane::message_boxes::Warning_Message(halvane::reading::Unended_Line_Warning(buffer, static_cast<int>(lines.size())));
}

// Chooses the opener by the extension alone and hands it the trimmed name; the contents are not
// looked at here.
void Open_File_By_Extension(std::string_view name)
{
    const std::string trimmed = Trim(name);
    if (trimmed.empty()) return Error_Message("Bad name: len_trim=0");
    // The file's own name holds the extension: a folder such as "v1.2/" has none to give.
    const std::size_t point = halvane::strings::Extension_Dot(trimmed);
    if (point == std::string::npos) return Error_Message("Bad name: without extension");
    // The point is kept, as the names compared below begin with it.
    const std::string extension = Cut(std::string_view(trimmed).substr(point), 10);
    // Compares whole extensions, as listed or in upper case: ".dat" and ".DAT" match, ".Dat" does
    // not.
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (extension == n || extension == halvane::strings::U_Case(n)) return true;
        return false;
    };
    if (is({".buf"}))
        Read_Buffer_File(trimmed);
    else if (is({".dat", ".xy", ".xys", ".bac", ".gss"}))
        Open_Data_Files(trimmed);
    else if (is({".prf"}))
        Open_Prf_File(trimmed);
    else
        Error_Message("Unknown file extension \r" + trimmed);
}

}  // namespace bremtok::pendrake
