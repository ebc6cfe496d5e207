// Gransim's job file on kit calls (its choosers and boxes) and the library's structure readers.
#include "tools/gransim/job_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/words.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "kit/kit.h"
#include "resources/gransim/dialogs.h"

namespace bremtok::gransim {

namespace io = halvane::io;
namespace reading = halvane::reading;
namespace text = halvane::text;
namespace res = bremtok::resources::gransim;
using halvane::message_boxes::Error_Message;

namespace {

// The first n characters of the upper-cased, left-adjusted line, trailing blanks off.
std::string Key(std::string_view line, std::size_t n)
{
    const std::string left = halvane::strings::U_Case(text::Adjust_Left(line));
    return Cut(left, n);
}

// A chosen name as the kvf file a job is written to: ".kvf" in place of another extension (a
// CIF chosen is never overwritten by a job file) or added; a name so made that is an existing
// file is replaced only when the user says so. The chosen folder becomes the working directory,
// where the job's pattern and report go too.
bool Take_Job_Path(const Gransim_State& s, std::string_view chosen, std::string& file)
{
    const std::string path(text::Trimmed(chosen));
    const std::size_t sep = path.rfind(s.Sep);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    const std::string dir = sep == std::string::npos ? std::string() : path.substr(0, std::max<std::size_t>(sep, 1));
    if (name.empty()) return false;
    const std::size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : halvane::strings::L_Case(name.substr(dot + 1));
    if (ext != "kvf") {
        if (ext == "cif") name.erase(dot);
        name += ".kvf";
        const std::string full = dir.empty() ? name : dir + std::string(1, s.Sep) + name;
        if (kit::IOsFileSize(full) >= 0) {
            kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2, "The file " + full + " exists: replace it by this job?",
                             res::Chooser_Title);
            if (kit::Exit_State() != kit::Common_Yes) return false;
        }
    }
    if (!dir.empty()) kit::IOsDirChange(dir);
    file = name;
    return true;
}

bool Write_Lines(const std::string& file, const std::vector<std::string>& lines)
{
    if (io::Write_Whole_File(file, lines, io::Whole_Kind::Users_File) == 0) return true;
    Error_Message(io::Write_Failure_Message(file));
    return false;
}

// The structure reader's own words; its bare "Error reading atoms" says why.
std::string Read_Failure_Text(bool cif)
{
    namespace sf = halvane::structure_files;
    std::string message(text::Trimmed(text::Adjust_Left(sf::Structure_File_Message.str())));
    if (message == "Error reading atoms")
        message += cif ? ": the file holds no loop of _atom_site_fract_x, _atom_site_fract_y and _atom_site_fract_z"
                       : ": the file holds no Atom line that can be read";
    return message;
}

}  // namespace

namespace {

// A line's first word, upper-cased, and the text after it.
struct Keyword_Line {
    std::string word;
    std::string_view rest;
};
Keyword_Line Split_Keyword(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t b = 0;
    while (b < line.size() && blank(line[b])) ++b;
    std::size_t e = b;
    while (e < line.size() && !blank(line[e])) ++e;
    return {halvane::strings::U_Case(line.substr(b, e - b)), line.substr(e)};
}

constexpr std::array<std::string_view, 11> Gransim_Keywords = {"TITLE",   "JOBTYPE", "LAMBDA", "UVWX",    "PATTERN", "BACKGD",
                                                               "SIZE_LG", "REFLIST", "SUPCEL", "RANDOMB", "POWFILE"};
// What the structure reader takes from the same lines, by their first letters as it reads them.
constexpr std::array<std::string_view, 6> Structure_Keywords = {"CELL", "SPGR", "SPACEG", "GEN", "SYMM", "PHASE_"};

bool Names_A_Keyword(const Keyword_Line& k)
{
    if (k.word.empty() || k.word[0] == '!' || k.word[0] == '#') return true;  // blank or a comment
    if (std::find(Gransim_Keywords.begin(), Gransim_Keywords.end(), k.word) != Gransim_Keywords.end()) return true;
    return std::any_of(Structure_Keywords.begin(), Structure_Keywords.end(),
                       [&k](std::string_view w) { return k.word.starts_with(w); });
}

bool Atom_Line(std::string_view line) { return Key(line, 4) == "ATOM"; }

}  // namespace

std::string Unknown_Keyword_Line(std::string_view file, std::span<const std::string> lines)
{
    // A line before the atoms that names nothing would drop a condition in silence.
    for (std::size_t n = 0; n < lines.size() && !Atom_Line(lines[n]); ++n)
        if (!Names_A_Keyword(Split_Keyword(lines[n])))
            return reading::Where(file, static_cast<int>(n) + 1) + ": \"" + std::string(text::Trimmed(lines[n])) +
                   "\" names no keyword of a Gransim job";
    return {};
}

namespace {

// The values a keyword's line holds after it, by name and range; every one is needed (a
// SupCel's answer aside), and a word after them is refused: a value left out would take the
// next. A "!" begins a comment.
struct Value_Rule {
    std::string_view key;
    std::array<std::string_view, 4> names;
    std::size_t count;
    reading::Range range;
};
constexpr std::array<Value_Rule, 7> Value_Rules = {{
    {"LAMBDA", {"wavelength"}, 1, {0.01, 100.0, "0.01 to 100"}},
    {"UVWX", {"U", "V", "W", "X"}, 4, {-100.0, 100.0, "-100 to 100"}},
    {"PATTERN", {"Thmin", "Step", "Thmax"}, 3, {0.0, 180.0, "0 to 180"}},
    {"BACKGD", {"background"}, 1, {-1.0e6, 1.0e6, "-1E6 to 1E6"}},
    {"SIZE_LG", {"Ls", "Gs"}, 2, {1.0, 1.0e7, "1 to 1E7"}},
    {"RANDOMB", {"box side"}, 1, {0.0, 100.0, "0 to 100"}},
    {"SUPCEL", {"N1", "N2", "N3"}, 3, {1.0, 999.0, "1 to 999"}},
}};

// The keyword's values read into v (whole numbers for SupCel, and its answer), or the refusal
// naming the file, the line, the item and the word as written.
std::string Read_Rule_Values(const Value_Rule& rule, const reading::Record& r, std::vector<double>& v, std::string& answer)
{
    v.assign(rule.count, 0.0);
    std::array<int, 3> whole{};
    std::vector<reading::Item> items;
    for (std::size_t k = 0; k < rule.count; ++k) {
        if (rule.key == "SUPCEL") items.push_back({whole[k], rule.names[k], rule.range});
        else items.push_back({v[k], rule.names[k], rule.range});
    }
    answer.clear();
    if (rule.key == "SUPCEL") items.push_back({answer, "atom list (Y or N)", {}, true});
    const std::string refusal = reading::Read_Items(r, items, {.comment = "!"}, true);
    if (rule.key == "SUPCEL")
        for (std::size_t k = 0; k < 3; ++k) v[k] = whole[k];
    return refusal;
}

}  // namespace

std::string Scan_Job_Keywords(std::string_view file, std::span<const std::string> lines, Gransim_State& s)
{
    Pattern_Conditions& c = s.Cond;
    bool title_read = false;
    // The conditions stand before the atoms; the pattern's name, which names no condition, is
    // read wherever it stands.
    bool atoms_begun = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (Atom_Line(line)) atoms_begun = true;
        // Named, not bound: clang 14 does not capture a structured binding.
        const auto split = Split_Keyword(line);
        const std::string& key = split.word;
        const std::string_view rest = split.rest;
        if (atoms_begun && key != "POWFILE") continue;
        std::vector<double> v;
        std::string answer;
        const auto rule = std::find_if(Value_Rules.begin(), Value_Rules.end(), [&key](const Value_Rule& r) { return r.key == key; });
        if (rule != Value_Rules.end())
            if (std::string why = Read_Rule_Values(*rule, {file, static_cast<int>(n) + 1, rest}, v, answer); !why.empty())
                return why;
        const auto f = [&v](std::size_t k) { return static_cast<float>(v[k]); };
        if (key == "TITLE") {
            c.Title = Cut(text::Adjust_Left(rest), Title_Length);
            title_read = true;
        } else if (key == "JOBTYPE") {
            const std::string w = Cut(text::Adjust_Left(rest), 80);
            c.Job = !w.empty() && (w[0] == 'N' || w[0] == 'n') ? 1 : 0;
        } else if (key == "LAMBDA") {
            c.Lambda = f(0);
        } else if (key == "UVWX") {
            c.U = f(0), c.V = f(1), c.W = f(2), c.X = f(3);
        } else if (key == "PATTERN") {
            c.Thmin = f(0), c.Step = f(1), c.Thmax = f(2);
        } else if (key == "BACKGD") {
            c.Background = f(0);
        } else if (key == "SIZE_LG") {
            c.Ls = f(0), c.Gs = f(1);
        } else if (key == "REFLIST") {
            s.Reflection_List = true;
        } else if (key == "SUPCEL") {
            s.Supercell = true;
            s.N1 = static_cast<int>(v[0]), s.N2 = static_cast<int>(v[1]), s.N3 = static_cast<int>(v[2]);
            if (!answer.empty() && (answer[0] == 'Y' || answer[0] == 'y')) s.Atom_List = true;
        } else if (key == "RANDOMB") {
            s.Box_Side = f(0);
        } else if (key == "POWFILE") {
            // A file's name whole, as written: one longer than the field is refused, never cut.
            const std::string name(text::Trimmed(text::Adjust_Left(rest)));
            if (std::string why = reading::Name_Problem({file, static_cast<int>(n) + 1, line}, "pattern file", name, Name_Length);
                !why.empty())
                return why;
            s.Output_File = name.empty() ? Default_Pattern_File(s.Code) : name;
        }
    }
    // A default title names the job's radiation, as the form's buttons keep it.
    if (!title_read && (c.Title == Default_Title(true) || c.Title == Default_Title(false)))
        c.Title = Default_Title(c.Job != 0);
    return {};
}

void Read_Job_File(Gransim_State& s)
{
    s.Status = 0;
    if (text::Is_Blank(s.Input_File)) {
        s.Status = -1;
        return;
    }
    std::string name(text::Trimmed(s.Input_File));
    std::string kind;
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        const std::string ext = halvane::strings::L_Case(name.substr(dot + 1, 3));
        if (ext == "cif" || ext == "kvf") kind = ext;
    } else {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const char* ext : {"cif", "kvf"})
            if (fs::is_regular_file(name + "." + ext, ec)) {
                kind = ext;
                name += std::string(".") + ext;
                break;
            }
    }
    if (kind.empty()) {
        Error_Message("Extention file unknown!");
        s.Status = 1;
        return;
    }
    const auto refuse = [&s, &name](std::string_view why) {
        Error_Message("The file " + name + " cannot be read. " + std::string(why));
        s.Status = 1;
    };
    // Text told from bytes before anything is read: a binary file is no job, and its bytes are
    // never shown.
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty()) return refuse(refusal);
    const std::string cut = reading::Cut_Note(file);
    const std::string under_cut = cut.empty() ? "" : "\n" + cut;
    // Read into copies: a refused file leaves the state as it was.
    namespace sf = halvane::structure_files;
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    sf::Read_Structure_File(name, cell, spg, atoms, kind == "cif" ? "CIF" : "KVF");
    // The reader's refusal names a cut line itself; its bare "no atoms" takes the note of one.
    if (sf::Structure_File_Error) {
        const std::string why = Read_Failure_Text(kind == "cif");
        return refuse(why + (why.find(" ends inside its line ") == std::string::npos ? under_cut : ""));
    }
    if (kind == "kvf") {
        if (const std::string unknown = Unknown_Keyword_Line(file.name, file.lines); !unknown.empty())
            return refuse(unknown + under_cut);
        // The conditions too: a value that does not read refuses the file, the form keeps its job.
        Gransim_State next = s;
        if (const std::string refusal = Scan_Job_Keywords(file.name, file.lines, next); !refusal.empty())
            return refuse(refusal + under_cut);
        s = std::move(next);
    }
    s.Input_File = name;
    s.Cell = cell;
    s.Spg = spg;
    s.Atoms = std::move(atoms);
    s.Cond.Stl_Max = Stl_Maximum(s.Cond.Thmax, s.Cond.Lambda);
    // A whole job whose last line has no line end is read, and the user is told where a cut
    // would have fallen.
    if (file.unended)
        halvane::message_boxes::Info_Message(reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
}

std::vector<std::string> Job_File_Lines(const Gransim_State& s)
{
    const Pattern_Conditions& c = s.Cond;
    const auto& l = s.Cell.Cell_Lengths;
    const auto& a = s.Cell.Cell_Angles;
    std::vector<std::string> out = {
        "Title  " + std::string(text::Trimmed(c.Title)),
        io::Format("(a,3f10.4,3f10.2)", {"Cell ", l[0], l[1], l[2], a[0], a[1], a[2]}),
        "Spgr " + std::string(s.Spg.HM_Symbol.trimmed()),
        c.Job != 0 ? "Jobtype   Neutrons" : "Jobtype   X-rays",
        io::Format("(a,f12.5)", {"Lambda ", c.Lambda}),
        io::Format("(a,4f15.5)", {"UVWX ", c.U, c.V, c.W, c.X}),
        // Four decimals, as the dialog shows the step: two would turn a step of 0.025 into 0.03.
        io::Format("(a,3f12.4)", {"Pattern ", c.Thmin, c.Step, c.Thmax}),
        io::Format("(a,f12.3)", {"Backgd ", c.Background}),
        io::Format("(a,2f10.2)", {"Size_LG ", c.Ls, c.Gs}),
    };
    if (s.Reflection_List) out.push_back("Reflist ");
    if (s.Supercell) {
        out.push_back(io::Format("(a,3i4,a)", {"SupCel ", s.N1, s.N2, s.N3, s.Atom_List ? "    Y" : "    N"}));
        out.push_back(io::Format("(a,f12.3)", {"RandomB ", s.Box_Side}));
    }
    for (int i = 0; i < s.Atoms.Num_Atoms && i < static_cast<int>(s.Atoms.Atoms.size()); ++i) {
        const auto& at = s.Atoms.Atoms[static_cast<std::size_t>(i)];
        out.push_back(io::Format("(a,a8,a4,3f14.4,2f12.4)",
                                 {"Atom ", at.Label.value, std::string(at.Chem_Symbol.trimmed()), at.X[0], at.X[1], at.X[2],
                                  at.Biso, at.Occ}));
    }
    return out;
}

std::vector<std::string> Template_Lines(const Gransim_State& s)
{
    const Pattern_Conditions& c = s.Cond;
    return {
        "Title  Powder diffraction pattern calculation for SrTiO3",
        "Cell     3.900   3.900  3.900   90.0  90.0  90.0",
        "Spgr  P m -3 m",
        "Jobtype   neutrons",
        io::Format("(a,f12.5)", {"Lambda ", c.Lambda}),
        io::Format("(a,4f15.5)", {"UVWX ", c.U, c.V, c.W, c.X}),
        io::Format("(a,3f12.4)", {"Pattern ", c.Thmin, c.Step, c.Thmax}),
        io::Format("(a,f12.3)", {"Backgd ", c.Background}),
        io::Format("(a,2f10.2)", {"Size_LG ", c.Ls, c.Gs}),
        "POWfile " + std::string(text::Trimmed(s.Output_File)),
        "Atom   Sr   Sr   0.5000  0.5000  0.5000  0.4400   1.000",
        "Atom   Ti   Ti   0.0000  0.0000  0.0000  0.3400   1.000",
        "Atom   O    O    0.5000  0.0000  0.0000  0.5300   3.000",
    };
}

void Write_Job_File(Gransim_State& s)
{
    std::string file;
    if (!text::Is_Blank(s.Code)) {
        file = std::string(text::Trimmed(s.Code)) + ".kvf";
    } else {
        std::string name;
        kit::WSelectFile(res::Job_Filter, kit::Save_Dialog, name, res::Chooser_Title);
        if (kit::Exit_State() != kit::Common_OK || !Take_Job_Path(s, name, file)) return;
        s.Input_File = file;
        s.Code = s.Input_File.substr(0, s.Input_File.rfind('.'));
    }
    if (!Write_Lines(file, Job_File_Lines(s))) s.Status = 1;
}

bool Write_Job_Template(Gransim_State& s)
{
    std::string name(res::Template_Name);
    kit::WSelectFile(res::Template_Filter, kit::Save_Dialog, name, res::Template_Title);
    std::string file;
    if (kit::Exit_State() != kit::Common_OK || !Take_Job_Path(s, name, file)) return false;
    s.Input_File = file;
    s.Code = s.Input_File.substr(0, s.Input_File.find('.'));
    s.Output_File = Default_Pattern_File(s.Code);
    if (Write_Lines(file, Template_Lines(s))) return true;
    s.Status = 1;
    return false;
}

}  // namespace bremtok::gransim
