// The kvf file of the front end: names from a chosen file, the structure read by the library and
// the instructions by the keyword table, lines the model has no place for kept, and the writer.
#include "tools/glinkval/kvf_file.h"

#include <algorithm>
#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "kit/kit.h"
#include "resources/glinkval/dialogs.h"

namespace bremtok::glinkval {

namespace res = resources::glinkval;
namespace text = halvane::text;
namespace io = halvane::io;
namespace sf = halvane::structure_files;
namespace mb = halvane::message_boxes;

namespace {

// Keyword lines are searched in an upper-case copy of at most this many characters; values taken
// from the original line are cut only by their own field's length.
constexpr std::size_t Scan_Length = 140;
// An angle of 100 or more keeps a blank before it, so the two numbers read back apart.
constexpr std::string_view Dmax_Format = "(2f8.3)";
constexpr std::string_view Tol_Format = "(f8.3)";
constexpr std::string_view Restda_Format = "(2f8.3)";

// These headings are both written and recognised: Own_Comment compares lines with the same
// constants, so after a rewording, files saved with the old text have that heading kept as a
// foreign line beside the new one.
constexpr std::string_view Cell_Comment = "!   Unit cell parameters:  a, b, c, Alpha, Beta, Gamma";
constexpr std::string_view Symm_Comment = "!     Symmetry operators";
constexpr std::string_view Spgr_Comment = "!     Space Group";
constexpr std::string_view Atom_Comment = "!  Atom-strings in the order: Label, Species, x, y, z, Biso, Occ [,2*Spin, charge]";
constexpr std::string_view Instructions_Comment = "!   Linkval instructions ";
constexpr std::string_view Map_Comment =
    "!   Nx, Ny, Nz, Species, Dmax, Delta(v.u.): Nominal+/-Delta values are output in the map and used for fractional "
    "volume estimation";
constexpr std::string_view Bvel_Comment =
    "!   Nx, Ny, Nz, Species, Dmax, Delta(eV): Values within Emin+delta are counted for fractional volume estimation";

// The writer's own comment lines: read back, they are not kept, so a file saved twice stays the same.
bool Own_Comment(std::string_view line)
{
    for (std::string_view c : {Cell_Comment, Symm_Comment, Spgr_Comment, Atom_Comment, Instructions_Comment,
                               Map_Comment, Bvel_Comment})
        if (text::Equal(line, c)) return true;
    return false;
}

// Characters from the 1-based column on, left-adjusted and cut to length.
std::string From_Column(std::string_view line, std::size_t column, std::size_t length)
{
    // The size test comes first because substr throws when it starts past the end. A bare "ATOM"
    // read from column 5 has 4 characters, so 4 < 4 fails and the result is empty.
    const std::string_view rest = column - 1 < line.size() ? line.substr(column - 1) : std::string_view();
    return Cut(text::Adjust_Left(rest), length);
}

// A keyword with nothing after it gives an empty text, which still takes a row of its list.
std::string After_First_Blank(std::string_view line, std::size_t length)
{
    const std::size_t b = line.find(' ');
    return b == std::string_view::npos ? std::string() : Cut(text::Adjust_Left(line.substr(b + 1)), length);
}

// Free-format numbers from the column on; the defaults when they cannot all be read.
std::string Numbers_Text(std::string_view upper, std::size_t column, std::string_view format,
                         std::initializer_list<float> defaults)
{
    const std::string rest = column - 1 < upper.size() ? std::string(upper.substr(column - 1)) : std::string();
    float v[2] = {0.0f, 0.0f};
    // v has room for two numbers, so the list of defaults may hold one or two; its size also
    // decides how many numbers are read and formatted.
    std::copy(defaults.begin(), defaults.end(), v);
    int status = 0;
    if (defaults.size() == 2)
        status = io::Read_List_Internal(rest, {v[0], v[1]});
    else
        status = io::Read_List_Internal(rest, {v[0]});
    // A read that fails on the second number may already have changed the first, so both go back
    // to their defaults and the pair is never half read.
    if (status != 0) std::copy(defaults.begin(), defaults.end(), v);
    return defaults.size() == 2 ? io::Format(format, {v[0], v[1]}) : io::Format(format, {v[0]});
}

// Keywords whose lines the library's structure reader takes (the group from its symbol,
// generators or operators): the writer writes the group its own way.
bool Structure_Keyword(std::string_view word)
{
    // Lines matching here are not kept, since Kvf_Records writes the group again from Spgr_Text or
    // the operator list; keeping them as well would write the group twice.
    return word == "TITLE" || word == "CELL" || word == "SPGR" || word == "ATOM" || word.starts_with("SPACEG") ||
           word.starts_with("GEN") || word.starts_with("SYMM");
}

// "/" counts as a separator even where the system's own is another character.
bool Is_Dir_Separator(char c) { return c == Settings().Path_Sep || c == '/'; }

}  // namespace

// Works from the structure reader's shared error state, so call it before another structure read
// replaces the message. The file's name is put in front only when the message does not already
// contain it.
std::string Read_Failure_Text(std::string_view file, bool cif)
{
    const std::string name(text::Trimmed(file));
    const std::string message(text::Trimmed(text::Adjust_Left(sf::Structure_File_Message.str())));
    if (sf::Structure_File_Error && !message.empty())
        return message.find(name) != std::string::npos ? message : "The file " + name + ": " + message;
    return "The file " + name + " gives no atom: " + (cif ? "no _atom_site loop could be read" : "no ATOM line could be read");
}

// Returns false in every case, so that a reader can report and leave in one return statement.
bool Report_Read_Failure(std::string_view file, bool cif)
{
    mb::Error_Message(Read_Failure_Text(file, cif));
    return false;
}

void Enter_Folder_Of(const std::string& name)
{
    const std::size_t p = name.find_last_of(std::string{Settings().Path_Sep, '/'});
    // For a name directly under the root, such as "/job.kvf", the separator is itself the folder;
    // cutting at position 0 would give an empty name. A name without a separator leaves the
    // current directory alone.
    if (p != std::string::npos) kit::IOsDirChange(p == 0 ? name.substr(0, 1) : name.substr(0, p));
}

// For "/a.b/job.v2.kvf" the last dot gives base path "/a.b/job.v2" and code "job.v2", the first
// dot gives "/a.b/job" and "job". For "/a.b/job" the last dot, at 2, lies before the name's start
// at 5, so nothing is cut.
void Derive_Names(std::string_view name, bool first_dot, std::string& base_path, std::string& code)
{
    const std::string n(text::Trimmed(name));
    // A dot inside a folder's name is no extension's.
    std::size_t start = 0;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (Is_Dir_Separator(n[i])) start = i + 1;
    const std::size_t dot = first_dot ? n.find('.', start) : n.rfind('.');
    base_path = dot == std::string::npos || dot < start ? n : n.substr(0, dot);
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < base_path.size(); ++i)
        if (Is_Dir_Separator(base_path[i])) last = i;
    code = last == std::string::npos ? base_path : base_path.substr(last + 1);
}

// Atom_Lines must already have its final size, as that is the bound for the atoms stored. The
// three lists are emptied, but a text or flag whose keyword is absent keeps the value m came with,
// so opening another job calls Reset_Input_Model first.
int Read_Instruction_Lines(std::span<const std::string> lines, Input_Model& m)
{
    m.Kept_Lines.clear();
    m.Bvpar_Lines.clear();
    m.Vsr_Cmd_Lines.clear();
    int atom = 0, extra = 0;
    bool in_atoms = false;  // the last line read was an atom's (or a line kept after one)
    for (const std::string& raw : lines) {
        const std::string line = text::Adjust_Left(raw);
        if (text::Is_Blank(line)) continue;
        std::string upper = halvane::strings::U_Case(line.substr(0, std::min(line.size(), Scan_Length)));
        const std::string word = upper.substr(0, upper.find(' '));
        // A kept line stays with the atom line it follows; the writer's own comments end the atoms.
        const auto keep = [&](bool in_place) {
            if (Own_Comment(line)) {
                in_atoms = false;
                return;
            }
            // A line after the third atom gets 3, and so does a second one right behind it. Before
            // any atom it gets -1; once another keyword has closed the atom block it gets 0.
            const int after = !in_place ? 0 : in_atoms ? atom : atom == 0 ? -1 : 0;
            m.Kept_Lines.push_back({std::string(text::Trimmed(line)), after});
        };
        if (upper[0] == '!' || upper[0] == '#') {
            keep(true);
            // Skipping the assignment at the loop's end leaves in_atoms as it is, so several kept
            // lines in a row stay with the same atom.
            continue;
        }
        bool atom_line = false;
        if (word == "TITLE") {
            m.Title = From_Column(line, 6, Title_Length);
        } else if (word == "CELL") {
            m.Cell_Text = From_Column(upper, 5, Text_Length);
        } else if (word == "SPGR") {
            m.Spgr_Text = From_Column(line, 6, Title_Length);
        } else if (word == "ATOM") {
            // Atoms past the held ones are counted too, so a line kept after one carries a number
            // above the atoms held; Kvf_Records writes such a line at the end.
            ++atom;
            atom_line = true;
            if (atom <= static_cast<int>(m.Atom_Lines.size()))
                m.Atom_Lines[static_cast<std::size_t>(atom - 1)] = From_Column(line, 5, Text_Length);
            else
                ++extra;
        } else if (word == "BVPARM" || word == "VSR_CMD") {
            auto& list = word == "BVPARM" ? m.Bvpar_Lines : m.Vsr_Cmd_Lines;
            // A line past the 15 rows of its list is written back after the list, as it was.
            if (list.size() < static_cast<std::size_t>(res::Max_Lines))
                list.push_back(After_First_Blank(word == "BVPARM" ? upper : line, List_Line_Length));
            else
                keep(false);
        } else if (word == "DMAX") {
            // "DMAX 3.5 110" becomes "   3.500 110.000", eight characters for each number.
            m.Dmax_Text = Numbers_Text(upper, 5, Dmax_Format, {3.2f, 0.0f});
        } else if (word == "TOL") {
            // Linkval's own default, so that an unreadable value means the same to both.
            m.Tol_Text = Numbers_Text(upper, 4, Tol_Format, {30.0f});
        } else if (word == "DIST" || word == "DISTANCE") {
            m.Distances = true;
        } else if (word == "RESTRAINTS") {
            m.Restraints = true;
        } else if (word == "RESTR_FILE") {
            m.Restr_File = From_Column(line, 11, Text_Length);
        } else if (word == "RESTDA") {
            m.Restda_Text = Numbers_Text(upper, 7, Restda_Format, {2.5f, 45.0f});
        } else if (word == "SOFTBVS") {
            m.Soft_Bvs = true;
        } else if (word == "MAP") {
            // MAP and BVEL share Map_Kind and Map_Text, so when a file has both, the later line
            // wins.
            m.Map_Kind = 1;
            m.Map_Text = From_Column(line, 4, Text_Length);
        } else if (word == "OUTMAP") {
            m.Map_Output = upper.find("QNMP") != std::string::npos ? 3 : 2;
        } else if (word == "BVEL") {
            m.Map_Kind = 2;
            m.Map_Text = From_Column(line, 6, Text_Length);
        } else if (!Structure_Keyword(word)) {
            keep(true);
            continue;
        }
        // Any other recognised keyword, structure keywords included, ends the atom block; only an
        // ATOM line opens it again.
        in_atoms = atom_line;
    }
    // Without an atom line held there is no atom block to stand before.
    if (m.Atom_Lines.empty())
        for (Kept_Line& l : m.Kept_Lines)
            if (l.After_Atom < 0) l.After_Atom = 0;
    m.Num_Bvpar = static_cast<int>(m.Bvpar_Lines.size());
    m.Num_Vsr_Cmd = static_cast<int>(m.Vsr_Cmd_Lines.size());
    if (m.Num_Bvpar > 0) m.Has_Bvpar = true;
    if (m.Num_Vsr_Cmd > 0) m.Has_Vsr_Cmd = true;
    return extra;
}

// The order of the records matters to the reading back: kept lines find their place by standing
// before, within or after the atom block. Values come from the model's texts, not from the parsed
// cell and atoms, so edits in the dialog are what is written.
std::vector<std::string> Kvf_Records(const Input_Model& m)
{
    std::vector<std::string> r;
    r.push_back("Title " + m.Title);
    r.emplace_back(Cell_Comment);
    r.push_back("Cell  " + m.Cell_Text);
    if (m.Symm_List) {
        r.emplace_back(Symm_Comment);
        const auto& ops = m.Space_Group.Op_Symbols;
        // The smaller of the two counts is used, and a negative multiplicity becomes 0 before the
        // cast, which would otherwise turn it into a huge unsigned number.
        const std::size_t n = std::min(ops.size(), static_cast<std::size_t>(std::max(m.Space_Group.Multiplicity, 0)));
        for (std::size_t i = 0; i < n; ++i) r.push_back("Symm  " + std::string(text::Trimmed(ops[i].str())));
    } else {
        r.emplace_back(Spgr_Comment);
        r.push_back("Spgr  " + m.Spgr_Text);
    }
    const int atoms = Atom_Lines_Held(m);
    const auto kept_after = [&](int k) {
        for (const Kept_Line& l : m.Kept_Lines)
            if (l.After_Atom == k) r.push_back(l.Text);
    };
    if (atoms >= 1) {
        kept_after(-1);
        r.emplace_back(Atom_Comment);
        for (int i = 1; i <= atoms; ++i) {
            r.push_back("Atom " + m.Atom_Lines[static_cast<std::size_t>(i - 1)]);
            kept_after(i);
        }
    }
    r.emplace_back(Instructions_Comment);
    // Distances and restraints are written only when no map is chosen (kind 3); with a map their
    // settings stay in the model but leave no line in the file.
    if (m.Distances && m.Map_Kind == 3) r.emplace_back("DISTANCE ");
    if (m.Restraints && m.Map_Kind == 3) {
        r.emplace_back("RESTRAINTS ");
        r.push_back("RESTR_FILE   " + m.Restr_File);
        r.push_back("RESTDA   " + m.Restda_Text);
    }
    if (m.Map_Kind == 1) {
        // A bond-valence map gets SOFTBVS whatever Soft_Bvs says, and reading the file back then
        // sets that flag; the energy landscape writes it only when the flag is set.
        r.emplace_back("SOFTBVS");
        r.emplace_back(Map_Comment);
        r.push_back("MAP " + m.Map_Text);
    } else if (m.Map_Kind == 2) {
        if (m.Soft_Bvs) r.emplace_back("SOFTBVS");
        r.emplace_back(Bvel_Comment);
        r.push_back("BVEL " + m.Map_Text);
    }
    // Kinds 0 and 1 write no OUTMAP line.
    if (m.Map_Output == 2) r.emplace_back("OUTMAP");
    if (m.Map_Output == 3) r.emplace_back("OUTMAP QNMP");
    // Rows can be held while the flag is off; they are then left out of the file.
    if (m.Has_Bvpar)
        for (int i = 0; i < Bvpar_Lines_Held(m); ++i) r.push_back("BVPARM " + m.Bvpar_Lines[static_cast<std::size_t>(i)]);
    if (m.Map_Kind == 3) {
        // These two keep their trailing blanks: 135 characters each.
        r.push_back("DMAX " + text::Pad(m.Dmax_Text, Text_Length));
        r.push_back("TOL  " + text::Pad(m.Tol_Text, Text_Length));
    }
    if (m.Has_Vsr_Cmd)
        for (int i = 0; i < Vsr_Lines_Held(m); ++i) r.push_back("VSR_CMD " + m.Vsr_Cmd_Lines[static_cast<std::size_t>(i)]);
    // Takes the kept lines not yet written, so each appears once. If the form went from 4 atoms to
    // 3, a line kept after atom 4 lands here; with no atoms, all of them do.
    for (const Kept_Line& l : m.Kept_Lines)
        if (l.After_Atom == 0 || l.After_Atom > atoms || atoms == 0) r.push_back(l.Text);
    return r;
}

void Select_Kvf_File()
{
    Input_Model& m = Model();
    std::string name;
    kit::WSelectFile(res::Kvf_Filter, kit::Load_Dialog, name, res::Selector_Title);
    // On a cancel the names and the current folder stay untouched.
    if (kit::Exit_State() != kit::Common_OK) return;
    Derive_Names(name, false, m.Base_Path, m.Code);
    // Write_Kvf_Input writes the bare code name into the current directory, so the folder must
    // follow the chosen file for a later save to land beside it.
    Enter_Folder_Of(std::string(text::Trimmed(name)));
}

// An empty list stands for "read the file itself".
bool Read_Kvf_Input(const std::string& file) { return Read_Kvf_Input(file, {}); }

bool Read_Kvf_Input(const std::string& file, const std::vector<std::string>& lines)
{
    // Read into a copy: a file that cannot be read leaves the job shown as it was.
    Input_Model read = Model();
    Input_Model& m = read;
    // Emptied first because the lines given by a caller are appended, and the model copied from
    // may still hold those of the last file.
    m.File_Lines = {};
    if (lines.empty()) {
        sf::File_To_Line_List(file, m.File_Lines);
        if (m.File_Lines.Lines.empty()) return Report_Read_Failure(file, false);
    } else {
        for (const std::string& l : lines) m.File_Lines.Lines.push_back(sf::Whole_Line(l));
    }
    m.File_Lines.Num_Lines = static_cast<std::int32_t>(m.File_Lines.Lines.size());
    // Checked before the structure reader sees the lines, so a binary file is reported as such and
    // not as one without atoms.
    if (const std::string binary = io::Not_Text_Message(m.File_Lines.Lines, file); !binary.empty()) {
        mb::Error_Message(binary);
        return false;
    }
    sf::Read_Structure_File(file, m.Cell, m.Space_Group, m.Atoms, "KVF", std::nullopt, nullptr, &m.File_Lines);
    if (sf::Structure_File_Error || m.Atoms.Num_Atoms <= 0) return Report_Read_Failure(file, false);
    // Lower case lets the search below find "unknown" in any spelling of capitals. Without a
    // usable symbol the writer must list the operators, or the group would be lost on saving.
    const std::string hm = halvane::strings::L_Case(m.Space_Group.HM_Symbol.str());
    if (text::Is_Blank(hm) || hm.find("unknown") != std::string::npos) m.Symm_List = true;
    m.Num_Atoms = m.Atoms.Num_Atoms;
    // Must come before the instruction pass, which stores no more atoms than this size; it also
    // clears the rows of the previous job.
    m.Atom_Lines.assign(static_cast<std::size_t>(m.Num_Atoms), std::string());
    const int extra = Read_Instruction_Lines(m.File_Lines.Lines, m);
    for (int i = 0; i < extra; ++i) mb::Info_Message(Extra_Atom_Message);
    // The only point where the shared model changes; each failure above returns before it.
    Model() = std::move(read);
    return true;
}

bool Load_Kvf_Path(const std::string& file)
{
    // A missing file, a folder or one that cannot be opened: named, with the reason.
    if (const std::string problem = io::File_Reading_Problem(file); !problem.empty()) {
        mb::Error_Message(problem);
        return false;
    }
    // The reader has already shown its message, so no second box is needed here.
    if (!Read_Kvf_Input(file)) return false;
    Model().Num_Atoms = Model().Atoms.Num_Atoms;
    Show_Input_Model();
    return true;
}

bool Load_Kvf_File()
{
    const Input_Model& m = Model();
    // No name is an ordinary case, as at a start without an argument, and is passed over without a
    // message.
    if (text::Is_Blank(m.Base_Path)) return false;
    return Load_Kvf_Path(m.Base_Path + ".kvf");
}

// Writes the model as it stands, so Collect_Input has to run first for the dialog's edits to be
// included, as Dispatch_Command does.
bool Write_Kvf_Input()
{
    const Input_Model& m = Model();
    const std::string file = m.Code + ".kvf";
    // All records are built and checked before the file is opened for writing, so a refused text
    // leaves an existing file as it was.
    const std::vector<std::string> records = Kvf_Records(m);
    // A control byte typed into a field would give a file that no reading takes back.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (io::Holds_Non_Text_Byte(records[i])) {
            mb::Error_Message("The file " + file + " is not written: its line " + std::to_string(i + 1) +
                              " would hold a control character");
            return false;
        }
    if (io::Write_Whole_File(file, records, io::Whole_Kind::Users_File) != 0) {
        mb::Error_Message(io::Write_Failure_Message(file));
        return false;
    }
    return true;
}

void Save_Kvf_As()
{
    Input_Model& m = Model();
    std::string name = m.Code.empty() ? std::string() : m.Code + ".kvf";
    kit::WSelectFile(res::Kvf_Filter, kit::Save_Dialog, name, res::Selector_Title);
    // A cancelled selector saves nothing.
    if (kit::Exit_State() != kit::Common_OK) return;
    // The extension is cut at the last dot and ".kvf" added on writing, so a typed "job.txt" is
    // saved as "job.kvf".
    Derive_Names(name, false, m.Base_Path, m.Code);
    // Has to precede the write, which goes to the current directory.
    Enter_Folder_Of(std::string(text::Trimmed(name)));
    Write_Kvf_Input();
    Show_Input_Model();
}

}  // namespace bremtok::glinkval
