// The CIF import, Linkval started and waited for (its console kept for the reason of a failure),
// and the structure viewer started on the code's file without waiting.
#include "tools/glinkval/runs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/cif_atom_types.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/kvf_writers.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "kit/kit.h"
#include "resources/glinkval/dialogs.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/kvf_file.h"
#include "tools/linkval/linkval_run.h"

namespace bremtok::glinkval {

namespace res = resources::glinkval;
namespace text = halvane::text;
namespace io = halvane::io;
namespace sf = halvane::structure_files;
namespace mb = halvane::message_boxes;
namespace fs = std::filesystem;

namespace {

// The error_code overloads keep a missing or unreadable file from throwing; such a file gives an
// empty value, which Run_Linkval can tell from a real time when it compares the listing before and
// after a run.
std::optional<fs::file_time_type> Written_At(const std::string& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return t;
}

}  // namespace

// The steps run from names to CIF check, structure, kvf file and last the model. All work goes
// into the copy, and the move into Model() comes after the kvf file is closed, so an earlier
// return simply drops the copy.
bool Import_Cif_File(const std::string& name)
{
    // Read into a copy: a CIF that cannot be imported leaves the job as it was.
    Input_Model read = Model();
    Input_Model& m = read;
    Derive_Names(name, false, m.Base_Path, m.Code);
    const std::string code = m.Code;
    // The CIF that is read is the derived code plus ".cif", not the name as it was passed in.
    const std::string cif = code + ".cif";
    if (const std::string problem = io::File_Reading_Problem(cif); !problem.empty()) {
        mb::Error_Message(problem);
        return false;
    }
    // The lines are read once and used three times: for the test that the file is text, by the
    // structure reader and by Get_Cif_Charges.
    sf::File_Lines_Type lines;
    sf::File_To_Line_List(cif, lines);
    if (const std::string binary = io::Not_Text_Message(lines.Lines, cif); !binary.empty()) {
        mb::Error_Message(binary);
        return false;
    }
    sf::Read_Structure_File(cif, m.Cell, m.Space_Group, m.Atoms, "CIF", std::nullopt, nullptr, &lines);
    // A read that raises no error but yields no atoms counts as a failure too, so no kvf file
    // without atoms is written.
    if (sf::Structure_File_Error || m.Atoms.Num_Atoms <= 0) return Report_Read_Failure(cif, true);
    // The charges Linkval itself takes from a CIF file, so that the imported job gets its
    // bond-valence sums too.
    sf::Get_Cif_Charges(lines.Lines, 1, lines.Num_Lines, m.Atoms);
    m.Num_Atoms = m.Atoms.Num_Atoms;
    const std::string kvf = code + "_kvf.kvf";
    // The file may hold the user's edits since an earlier import.
    std::error_code ec;
    // The question comes before the file is opened for writing; any answer but Yes leaves both the
    // existing kvf file and the model as they were.
    if (fs::exists(kvf, ec)) {
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2, "The file " + kvf + " exists: replace it by the structure of " + cif + "?",
                         "Import CIF");
        if (kit::Exit_State() != kit::Common_Yes) return false;
    }
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    if (io::Open_Whole_File(u, kvf, io::Whole_Kind::Users_File) != 0) {
        mb::Error_Message(io::Write_Failure_Message(kvf));
        return false;
    }
    // The flag gathers the results of the single records. Once one has failed, the && below skips
    // the closing records and Close_Unit is told of the failure.
    bool written = io::Write_Record(u, "Title   KVF-file imported from CIF-file:" + code + ".cif") == 0;
    sf::Write_KVF(u, m.Cell, m.Space_Group, m.Atoms);
    written = written && io::Write_Record(u, "DISTANCE") == 0 && io::Write_Record(u, "DMAX   3.200  0.000") == 0;
    // The close is tested as well, because buffered output may fail only then; the model must not
    // switch to a kvf file that was not completely written.
    if (io::Close_Unit(u, !written) != 0 || !written) {
        mb::Error_Message(io::Write_Failure_Message(kvf));
        return false;
    }
    // With the code "rutile", rutile.cif is read, rutile_kvf.kvf is written and the job becomes
    // "rutile_kvf", so that a following Run_Linkval works on the imported file and looks for
    // rutile_kvf.bvs.
    m.Code = code + "_kvf";
    m.Base_Path = m.Code;
    Model() = std::move(read);
    return true;
}

// A cancelled selector returns before the folder is changed. The folder is entered ahead of the
// import, whose result is passed on unchanged.
bool Import_Cif()
{
    std::string name;
    kit::WSelectFile(res::Cif_Filter, kit::Load_Dialog, name, res::Selector_Title, 250);
    if (kit::Exit_State() != kit::Common_OK) return false;
    const std::string chosen(text::Trimmed(name));
    Enter_Folder_Of(chosen);
    return Import_Cif_File(chosen);
}

// Linkval's reason stands before its end line in error, or in that line's parentheses; the
// lines after it (results file, CPU time) say nothing about the failure.
std::string Last_Error_Line(const std::vector<std::string>& console_lines)
{
    // Both the end text and the console lines are compared without their outer blanks, so
    // indentation does not matter.
    const std::string failed(text::Trimmed(text::Adjust_Left(linkval::Failed_End)));
    auto end = console_lines.rend();
    // The search runs from the last line upwards, so the latest end line counts when there are
    // several; rend() stands for none found.
    for (auto it = console_lines.rbegin(); it != console_lines.rend(); ++it)
        if (text::Trimmed(text::Adjust_Left(*it)).starts_with(failed)) {
            end = it;
            break;
        }
    if (end != console_lines.rend()) {
        const std::string line(text::Trimmed(text::Adjust_Left(*end)));
        const std::string rest(text::Trimmed(text::Adjust_Left(std::string_view(line).substr(failed.size()))));
        // An end line followed by "(no cell)" gives "no cell". Empty parentheses have a size of 2
        // and fall through to the search of the lines before.
        if (rest.size() > 2 && rest.front() == '(' && rest.back() == ')') return std::string(rest.substr(1, rest.size() - 2));
    }
    // On a reverse iterator next() moves to the line above the end line. Without an end line the
    // search begins at the console's last line.
    for (auto it = end == console_lines.rend() ? console_lines.rbegin() : std::next(end); it != console_lines.rend(); ++it) {
        const std::string l(text::Trimmed(text::Adjust_Left(*it)));
        if (!l.empty() && !l.starts_with(failed)) return l;
    }
    // An empty result makes Run_Linkval show the exit status alone.
    return {};
}

// The listing's time is taken before the start and compared after a failure. The call blocks until
// Linkval ends, with the status bar, the wait cursor and a modeless box showing that it runs.
bool Run_Linkval(std::string_view program)
{
    const Input_Model& m = Model();
    const std::string run_name(text::Trimmed(text::Is_Blank(m.Code) ? m.Base_Path : m.Code));
    const std::string listing = run_name + ".bvs";
    const auto before = Written_At(listing);
    kit::WCursorShape(kit::Cursor_Wait);
    kit::WindowOutStatusBar(1, "Linkval Program is running...");
    kit::WDialogLoad(res::Dialog_Running);
    kit::WDialogColour(res::Label_Running, res::Running_Colour, -1);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    const std::vector<std::string> argv = {kit::Suite_Program(program), run_name};
    // An error left from an earlier kit call would otherwise be taken for a failed start.
    kit::Clear_Error();
    kit::IOsCommand(argv, kit::Process_Hide | kit::Process_Wait | kit::Process_Console);
    // The start error, the exit status and the console are all fetched before Clear_Error and the
    // further window calls, so that those cannot change what is reported.
    const bool not_started = kit::Info_Error() == kit::Err_OS_Command;
    const int status = kit::Last_Exit_Status();
    const std::vector<std::string> console = kit::Last_Console();
    kit::Clear_Error();
    kit::WDialogUnload(res::Dialog_Running);
    kit::WCursorShape(kit::Cursor_Arrow);
    kit::WindowOutStatusBar(1, " ");
    if (not_started) {
        mb::Error_Message("The program Linkval could not be started (" + kit::Last_Start_Failure() + ")");
        return false;
    }
    // Status 0 returns at once; the listing's time matters only for a failed run.
    if (status == 0) return true;
    std::string box = "Linkval finished with status " + std::to_string(status);
    if (const std::string last = Last_Error_Line(console); !last.empty()) box += ": " + last;
    mb::Error_Message(box);
    // Only a listing this run wrote is shown.
    const auto after = Written_At(listing);
    // No listing before and one after gives true, and so does a changed time. An unchanged time
    // means an old listing, and a missing file has nothing to show; both give false.
    return after && (!before || *after != *before);
}

// A path without quotes stays one word, so "/opt/my viewer/vesta" keeps its blank. The file name
// is added after any splitting and so is one word of its own, whatever it contains.
std::vector<std::string> Viewer_Command(std::string_view viewer_path, std::string_view code)
{
    const std::string path(text::Trimmed(text::Adjust_Left(viewer_path)));
    std::vector<std::string> words = path.find('"') == std::string::npos ? std::vector<std::string>{path}
                                                                          : kit::Split_Command_Words(path);
    words.push_back(std::string(text::Trimmed(code)) + "_str.vesta");
    return words;
}

void Run_Structure_Viewer()
{
    const Input_Model& m = Model();
    const std::string file = std::string(text::Trimmed(m.Code)) + "_str.vesta";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        kit::WMessageBox(kit::Box_OK, kit::Icon_Information, 1, "The file: " + file + " does not exist!", "Info_Message");
        return;
    }
    const std::vector<std::string> argv = Viewer_Command(Settings().Viewer_Path, m.Code);
    // A blank path setting gives an empty first word, and a quoted one that splits into nothing
    // leaves just the file name; neither names a program to start.
    if (argv.size() < 2 || argv[0].empty()) return;
    kit::IOsCommand(argv, 0);
    // An error from the start is dropped here, so that a later test of Info_Error does not read it
    // as its own.
    kit::Clear_Error();
}

}  // namespace bremtok::glinkval
