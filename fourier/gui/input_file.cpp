// The command file as Quenmap writes and reads it.
#include "fourier/gui/input_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <filesystem>

#include "fourier/console/fourier_job.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/text_lines.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t Title_Length = 80;
constexpr std::size_t Symbol_Length = 20;
constexpr std::string_view Empty_Title = " !****  Fourier Maps Calculations Program ****!";

// The two-character names of Column_Order's quantities, in its order.
constexpr std::array<std::string_view, 9> Column_Names = {"h ", "k ", "l ", "fo", "fc", "si", "ph", "a ", "b "};
constexpr std::array<std::string_view, 6> Kind_Lines = {" Fourier fobs", " Fourier fcalc", " Fourier difference",
                                                        " Fourier patterson fosq", " Fourier patterson fcsq", " Fourier aabb"};

std::string Padded(std::string_view s, std::size_t width)
{
    std::string t(s.substr(0, std::min(width, s.size())));
    t.resize(width, ' ');
    return t;
}

std::string Relative_Name(std::string_view name, std::string_view dir)
{
    const std::string trimmed(text::Trimmed(name));
    const fs::path p(trimmed);
    if (dir.empty() || !p.is_absolute()) return trimmed;
    const fs::path r = p.lexically_relative(fs::path(std::string(dir)));
    return r.empty() ? trimmed : r.string();
}

std::string Column_Text(const std::array<int, 9>& order)
{
    std::string t(Name_Length, ' ');
    std::size_t at = 0;
    for (int p = 1; p <= 9; ++p)
        for (std::size_t q = 0; q < Column_Names.size(); ++q)
            if (order[q] == p) {
                t.replace(at, 2, Column_Names[q]);
                at += Column_Names[q][1] == ' ' ? 2 : 3;
            }
    const std::string_view trimmed = text::Trimmed(t);
    return trimmed.empty() ? "h k l fo fc phase" : std::string(trimmed);
}

// A number as the line's format writes it, with the decimals that give it back.
std::string Given_Number(float v, int width, int decimals)
{
    std::string text = io::Format(Kept_Number_Format(v, width, decimals), {v});
    if (text.find('*') != std::string::npos) text = " " + Left_Adjusted(io::Format(Kept_Number_Format(v, width + 12, decimals), {v}));
    return text.starts_with(' ') ? text : " " + text;
}

std::string Given_Numbers(std::span<const float> values, int width, int decimals)
{
    std::string t;
    for (float v : values) t += Given_Number(v, width, decimals);
    return t;
}

// ---- Reading

using fourier::Take_Word;

// The first four characters of a word in lower case, blank-padded.
std::string Key_Of(std::string_view word) { return strings::L_Case(Padded(word, 4)); }

// The numbers of a line as fourier's own reader takes them.
using Numbers = fourier::Line_Numbers;
Numbers Numbers_Of(std::string_view rest) { return fourier::Read_Numbers(rest); }

void Reset_Input_Fields(Map_Model& m)
{
    m.Cell.Cell_Lengths = {};
    m.Cell.Cell_Angles = {};
    m.Spg_Symbol.clear();
    m.Fourier_Kind = 1;
    m.Grid = {};
    m.F000 = 0.0f;
    m.Scale = 1.0f;
    m.S_Min = m.S_Max = m.Sigma_Cut = 0.0f;
    m.Column_Order = {};
    m.List_Mode = 0;
    m.List_Dist = {};
    m.List_Dist_Given = 3;
    m.N_Peaks = 0;
    m.Reflection_File.clear();
    m.Atom_File.clear();
    m.Binary_File.clear();
    m.Binary_Output = false;
}

constexpr std::array<std::string_view, 13> Keys = {"titl", "cell", "f000", "spgr", "atom", "four", "tran",
                                                  "refl", "grid", "form", "file", "scan", "list"};

class Reader {
public:
    Reader(std::span<const std::string> lines, Map_Model& m) : lines_(lines), m_(m) {}

    // False when a malformed line ends the reading.
    bool Run()
    {
        while (next_ < lines_.size()) {
            // Whole lines, as fourier reads them: a file name deeper than a line of 120 stays whole.
            std::string line = Left_Adjusted(lines_[next_++]);
            if (line.empty() || line[0] == '!') continue;
            const std::string key = Key_Of(line);
            if (key == "end ") return true;
            if (std::find(Keys.begin(), Keys.end(), key) != Keys.end()) ++commands;
            Take_Word(line);
            line = std::string(text::Trimmed(line));
            if (!Command(key, line)) {
                failed_line = next_;
                return false;
            }
        }
        return true;
    }

    std::vector<halvane::atoms::Atom_Type> atoms;
    int commands = 0;             // lines of a keyword fourier knows
    std::size_t failed_line = 0;  // from 1, the malformed line that ended the reading

private:
    bool Command(const std::string& key, std::string& rest)
    {
        const Numbers n = Numbers_Of(rest);
        if (key == "titl") m_.Title = rest.empty() ? std::string(Empty_Title) : std::string(text::Trimmed(Padded(rest, Title_Length)));
        else if (key == "cell") {
            if (n.count == 6)
                for (int i = 0; i < 3; ++i) {
                    m_.Cell.Cell_Lengths[i] = n.value[i];
                    m_.Cell.Cell_Angles[i] = n.value[i + 3];
                }
        } else if (key == "f000") {
            if (n.count <= 2) {
                m_.F000 = n.count >= 1 ? n.value[0] : 0.0f;
                if (n.count == 2) m_.Scale = n.value[1];
            }
        } else if (key == "spgr") m_.Spg_Symbol = std::string(text::Trimmed(Padded(rest, Symbol_Length)));
        else if (key == "atom") return Atom(rest);
        else if (key == "four") Fourier(rest);
        else if (key == "tran") return Transform(rest);
        else if (key == "refl") return Limits(rest);
        else if (key == "grid") {
            if (n.count != 3) return false;
            for (int i = 0; i < 3; ++i) m_.Grid[i] = n.ivalue[i];
        } else if (key == "form") return Form(rest);
        else if (key == "file") File(rest);
        else if (key == "scan") {
            if (n.count != 1) return false;
            m_.N_Peaks = n.ivalue[0];
        } else if (key == "list") return List(rest);
        return true;
    }

    bool Atom(std::string& rest)
    {
        const std::string label = Take_Word(rest).substr(0, 4);
        const Numbers n = Numbers_Of(rest);
        if (Numbers_Of(label).count > 0 || n.count < 3) return false;
        if (atoms.size() >= static_cast<std::size_t>(Max_Input_Atoms)) return true;
        halvane::atoms::Atom_Type a;
        halvane::atoms::Init_Atom(a);
        a.Label = label;
        std::string symbol(2, ' ');
        halvane::scattering::Get_Chemical_Symbol(label, symbol);
        a.Chem_Symbol = symbol;
        for (int i = 0; i < 3; ++i) a.X[i] = n.value[i];
        a.Active = true;
        if (n.count == 3) a.Occ = 0.0f;
        if (n.count == 4) a.Occ = n.value[3];
        atoms.push_back(a);
        return true;
    }

    void Fourier(std::string& rest)
    {
        const std::string word = Key_Of(Take_Word(rest));
        if (word == "fobs") m_.Fourier_Kind = 1;
        else if (word == "fcal") m_.Fourier_Kind = 2;
        else if (word == "diff") m_.Fourier_Kind = 3;
        else if (word == "aabb" || word == "user") m_.Fourier_Kind = 6;
        else if (word == "patt") {
            const std::string second = Key_Of(Take_Word(rest));
            if (second == "fosq") m_.Fourier_Kind = 4;
            if (second == "fcsq") m_.Fourier_Kind = 5;
        }
    }

    // The matrix is checked and dropped: the model keeps none.
    bool Transform(std::string& rest)
    {
        if (Key_Of(Take_Word(rest)) != "matr") return true;
        int more = 0;
        switch (Numbers_Of(rest).count) {
        case 9: return true;
        case 3: more = 2; break;
        case 0: more = 3; break;
        default: return true;
        }
        for (; more > 0; --more) {
            if (next_ >= lines_.size()) return false;
            if (Numbers_Of(Padded(lines_[next_++], Input_Line_Length)).count != 3) return false;
        }
        return true;
    }

    bool Limits(std::string& rest)
    {
        const std::string word = Key_Of(Take_Word(rest));
        const Numbers n = Numbers_Of(rest);
        if (word == "sran") {
            if (n.count != 2) return false;
            m_.S_Max = std::max(n.value[0], n.value[1]);
            m_.S_Min = std::min(n.value[0], n.value[1]);
        } else if (word == "smax" || word == "smin" || word == "sigm") {
            if (n.count != 1) return false;
            (word == "smax" ? m_.S_Max : word == "smin" ? m_.S_Min : m_.Sigma_Cut) = n.value[0];
        }
        return true;
    }

    bool Form(const std::string& rest)
    {
        std::array<std::string, 15> words;
        for (std::string& w : words) w.assign(5, ' ');
        int count = 0;
        strings::Split_Words(rest, words, count);
        count = std::min(count, static_cast<int>(words.size()));
        if (count <= 0) return false;
        m_.Column_Order = {};
        for (int i = 0; i < count; ++i) {
            const std::string name = strings::L_Case(words[i].substr(0, 2));
            for (std::size_t q = 0; q < Column_Names.size(); ++q)
                if (name == Column_Names[q]) m_.Column_Order[q] = i + 1;
        }
        return true;
    }

    void File(std::string& rest)
    {
        const std::string word = Key_Of(Take_Word(rest));
        const std::string name = fourier::File_Name_Of(rest);
        if (word == "bin ") {
            if (!name.empty()) {
                m_.Binary_File = name;
                if (m_.Binary_File.find('.') == std::string::npos) m_.Binary_File += ".bin";
            }
            m_.Binary_Output = true;
        } else if (word == "fou ") m_.Reflection_File = name;
        else if (word == "atom") m_.Atom_File = name;
    }

    bool List(std::string& rest)
    {
        const std::string word = Key_Of(Take_Word(rest));
        if (word == "atom") m_.List_Mode |= 1;
        else if (word == "dist") {
            m_.List_Mode |= 2;
            const Numbers n = Numbers_Of(rest);
            const float low = std::min(n.value[0], n.value[1]), high = std::max(n.value[0], n.value[1]);
            if (n.count == 2) m_.List_Dist = {low, high, high};
            else if (n.count == 3) m_.List_Dist = {low, high, n.value[2]};
            else if (n.count != 0) return false;
            m_.List_Dist_Given = n.count;
        }
        return true;
    }

    std::span<const std::string> lines_;
    Map_Model& m_;
    std::size_t next_ = 0;
};

}  // namespace

std::string Kept_Number_Format(float v, int width, int decimals)
{
    std::string format;
    for (int d = decimals; d <= 9; ++d) {
        format = "(f" + std::to_string(width + d - decimals) + "." + std::to_string(d) + ")";
        // Given back by either reader: fourier's may land a bit beside strtof's.
        const std::string text = io::Format(format, {v});
        const Numbers n = Numbers_Of(text);
        if (std::strtof(text.c_str(), nullptr) == v || (n.count == 1 && n.value[0] == v)) break;
    }
    return format;
}

std::vector<std::string> Command_File_Lines(const Map_Model& m, std::string_view dir)
{
    std::vector<std::string> out;
    auto add = [&](std::string line) { out.push_back(std::move(line)); };
    const auto& len = m.Cell.Cell_Lengths;
    const auto& ang = m.Cell.Cell_Angles;
    add(" !---- Title ----!");
    add(" Title  " + Padded(m.Title, Title_Length));
    add(" ");
    add(" !---- Cell Parameters ----!");
    add(" Cell " + Given_Numbers(len, 8, 4) + Given_Numbers(ang, 8, 2));
    add(" ");
    add(" !---- Space Group ----!");
    add(" Spgr " + Padded(m.Spg_Symbol, Symbol_Length));
    add(" ");
    if (!text::Trimmed(m.Atom_File).empty()) {
        add(" !---- Atoms file ----!");
        add(" File atom " + fourier::Written_File_Name(Relative_Name(m.Atom_File, dir)));
        add(" ");
    } else if (m.Atoms.Num_Atoms > 0) {
        add(" !---- Atoms list ----!");
        for (int i = 0; i < m.Atoms.Num_Atoms; ++i) {
            const halvane::atoms::Atom_Type& a = m.Atoms.Atoms[i];
            const std::string label = Padded(a.Label.trimmed(), 4);
            std::string line = " Atom  " + label + Given_Numbers(a.X, 8, 4);
            if (a.Occ > 0.0f) line += Given_Number(a.Occ, 8, 3);
            add(line);
        }
        add(" ");
    }
    add(" !---- Fourier Calculations ----!");
    if (m.Fourier_Kind >= 1 && m.Fourier_Kind <= 6) add(std::string(Kind_Lines[m.Fourier_Kind - 1]));
    if (m.Grid[0] > 0 && m.Grid[1] > 0 && m.Grid[2] > 0) add(io::Format("(a,3i4)", {" Grid ", m.Grid[0], m.Grid[1], m.Grid[2]}));
    add(" F000 " + Given_Number(m.F000, 10, 4) + Given_Number(m.Scale, 10, 4));
    if (std::abs(m.S_Min) > 0.0001f || std::abs(m.S_Max) > 0.0001f)
        add(" Reflec Srange " + Given_Number(m.S_Min, 10, 4) + Given_Number(m.S_Max, 10, 4));
    if (std::abs(m.Sigma_Cut) > 0.0001f) add(" Reflec Sigma " + Given_Number(m.Sigma_Cut, 10, 4));
    add(" ");
    add(" !---- Files Information ----!");
    add(" File fou " + fourier::Written_File_Name(Relative_Name(m.Reflection_File, dir)));
    // The map keeps the name the job gave it, so that the map opened after a run is the one written.
    add(" File bin " + fourier::Written_File_Name(Relative_Name(m.Binary_File, dir)));
    add(" Form " + Column_Text(m.Column_Order));
    add(" ");
    if (m.List_Mode != 0) {
        add(" !---- Additional List ----!");
        if (m.List_Mode == 1 || m.List_Mode == 3) add(" List atom");
        // As many distances as the user gave: fourier's defaults stand for the others.
        if (m.List_Mode == 2 || m.List_Mode == 3)
            add(" List dist " + Given_Numbers(std::span(m.List_Dist).first(static_cast<std::size_t>(std::clamp(m.List_Dist_Given, 0, 3))), 7, 3));
        add(" ");
    }
    if (m.N_Peaks != 0) {
        add(" !---- Search Peaks ----!");
        add(io::Format("(a,i6)", {" Scan ", m.N_Peaks}));
        add(" ");
    }
    add(" !---- End of Directives ----!");
    add(" End ");
    return out;
}

namespace {

// The reading of the lines into the model; the reader that did it, for what it found.
Reader Read_Into(std::span<const std::string> lines, Map_Model& m)
{
    m.Error_Flag = false;
    Reset_Input_Fields(m);
    Reader reader(lines, m);
    m.Error_Flag = !reader.Run();
    halvane::atoms::Allocate_Atom_List(static_cast<std::int32_t>(reader.atoms.size()), m.Atoms);
    if (m.Atoms.Num_Atoms == static_cast<std::int32_t>(reader.atoms.size()))
        std::copy(reader.atoms.begin(), reader.atoms.end(), m.Atoms.Atoms.begin());
    return reader;
}

}  // namespace

void Read_Command_Lines(std::span<const std::string> lines, Map_Model& m) { Read_Into(lines, m); }

namespace {

// The command file's lines read into lines, and why they cannot be a job ("" when they can).
std::string Read_Job_Lines(std::string_view file, std::vector<std::string>& lines)
{
    const std::string name(text::Trimmed(file));
    lines.clear();
    const int unit = io::Lowest_Free_Unit();
    int status = -1;
    if (unit >= 0 && io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) == 0) {
        std::string record;
        while ((status = io::Read_Record(unit, record)) == 0) lines.push_back(record);
        io::Close_Unit(unit);
    }
    if (status != io::Iostat_End) {
        const std::string why = io::File_Reading_Problem(name);
        return "Reading instructions on Input File " + name + (why.empty() ? std::string() : "\n" + why);
    }
    for (const std::string& l : lines)
        if (io::Holds_Non_Text_Byte(l)) return "The file " + name + " is not a text file";
    Map_Model scratch;
    const Reader r = Read_Into(lines, scratch);
    if (r.failed_line > 0)
        return "The file " + name + ", line " + std::to_string(r.failed_line) + ": the line cannot be read (" +
               std::string(text::Trimmed(Left_Adjusted(lines[r.failed_line - 1], Input_Line_Length))) + ")";
    if (r.commands == 0) return "The file " + name + " holds no command of fourier";
    return {};
}

}  // namespace

std::string Command_File_Fault(std::string_view file)
{
    std::vector<std::string> lines;
    return Read_Job_Lines(file, lines);
}

void Read_Input_File(std::string_view file)
{
    Map_Model& m = Model();
    std::vector<std::string> lines;
    if (const std::string fault = Read_Job_Lines(file, lines); !fault.empty()) {
        halvane::message_boxes::Error_Message(fault);
        m.Error_Flag = true;
        return;
    }
    Read_Command_Lines(lines, m);
}

bool Read_Job_File(std::string_view file, Map_Model& job)
{
    std::vector<std::string> lines;
    if (!Read_Job_Lines(file, lines).empty()) return false;
    Read_Command_Lines(lines, job);
    return !job.Error_Flag;
}

void Write_Input_File()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    w.Cancel_Flag = false;
    std::string name;
    if (m.Input_Kind == Kind_Command_File) name = m.Input_File;
    else name = With_Extension(m.Input_Kind == Kind_Binary_Map ? m.Binary_File : m.Map_File, "inp", true);
    kit::WSelectFile("Fourier Input File|*.inp|", kit::Save_Dialog, name, "Save Input Data");
    if (kit::Exit_State() != kit::Common_OK) {
        w.Cancel_Flag = true;
        return;
    }
    fs::path chosen(std::string(text::Trimmed(name)));
    if (chosen.filename().string().find('.') == std::string::npos) chosen += ".inp";
    std::string reflections(text::Trimmed(m.Reflection_File));
    if (reflections.empty()) {
        kit::WSelectFile("Fourier Reflections File|*.fou|", kit::Load_Dialog, reflections, "Load Reflections File");
        if (kit::Exit_State() != kit::Common_OK) {
            w.Cancel_Flag = true;
            return;
        }
        reflections = std::string(text::Trimmed(reflections));
        if (fs::path(reflections).filename().string().find('.') == std::string::npos) reflections += ".fou";
    }
    // The job lives where its command file is: fourier runs there and the names are relative to it.
    if (chosen.has_parent_path()) {
        const fs::path dir = fs::absolute(chosen.parent_path()).lexically_normal();
        w.Work_Dir = dir.string();
        kit::IOsDirChange(w.Work_Dir);
        chosen = chosen.filename();
    } else {
        kit::IOsDirName(w.Work_Dir);
    }
    m.Input_File = chosen.string();
    m.Reflection_File = reflections;
    if (io::Write_Whole_File(m.Input_File, Command_File_Lines(m, w.Work_Dir), io::Whole_Kind::Users_File) != 0) {
        halvane::message_boxes::Error_Message(io::Write_Failure_Message(m.Input_File));
        m.Error_Flag = true;
    }
}

}  // namespace bremtok::quenmap
