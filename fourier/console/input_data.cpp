// Atom and reflection input and the choice of the grid.
#include "fourier/console/input_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/base/words.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace bremtok::fourier {

namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

using Numbers = Line_Numbers;

namespace reading = halvane::reading;

constexpr reading::Word_Rules Data_Rules{};

bool Is_Atom_File_Heading(std::string_view word)
{
    const std::string w = strings::U_Case(word);
    return w == "TITLE" || w == "CELL" || w == "SPGR";
}

// A refusal of a data file's line, with the note of a file cut in its last line under it when
// that is the line refused.
void Data_Refused(Fourier_Job& job, std::string_view words, const std::string& refusal, const std::string& file,
                  const std::vector<std::string>& lines, bool unended, std::size_t at)
{
    Job_Error(job, std::string(words) + ": " + refusal);
    if (unended && at + 1 == lines.size()) Job_Note(job, reading::Cut_Refusal(file, static_cast<int>(lines.size()), lines.back()));
}

// A file read whole without its last line end: said, as every reader of the suite says it.
void Unended_Warning(Fourier_Job& job, const std::string& file, const std::vector<std::string>& lines, bool unended)
{
    if (unended && !lines.empty() && !text::Is_Blank(lines.back()))
        Job_Warning(job, reading::Unended_Line_Warning(file, static_cast<int>(lines.size())));
}

void Read_Atom_File(Fourier_Job& job)
{
    job.Atoms.Num_Atoms = 0;
    if (job.Atom_Open) {
        const std::string file(text::Trimmed(job.Atom_File));
        for (std::size_t at = 0; at < job.Atom_Lines.size(); ++at) {
            const std::string& raw = job.Atom_Lines[at];
            const std::string_view first = reading::First_Word(raw);
            // The heading the refinement program writes before the atoms of its .atm file.
            if (first.empty() || Is_Atom_File_Heading(first)) continue;
            const reading::Record r{file, static_cast<int>(at) + 1, raw};
            std::string label;
            Numbers n;
            if (const std::string refusal = Read_Atom_Record(r, label, n); !refusal.empty())
                return Data_Refused(job, refusal.find("(label)") != std::string::npos ? "Name of the atom not found" : "In coordinates of the atom",
                                    refusal, file, job.Atom_Lines, job.Atom_Unended, at);
            Append_Atom(job, label, n, "You have exceeded the maximum number of atoms");
        }
        Unended_Warning(job, file, job.Atom_Lines, job.Atom_Unended);
        job.Atom_Open = false;
    }
    job.Given[Given_Atom] = 1;
}

// The name of a column of the reflection file, by the form's order.
std::string_view Column_Name(const std::array<int, 9>& col, int column)
{
    static constexpr std::array<std::string_view, 9> Names{"h", "k", "l", "Fo", "Fc", "sigma", "phase", "A", "B"};
    for (std::size_t c = 0; c < col.size(); ++c)
        if (col[c] == column) return Names[c];
    return "";
}

// Value of a column of the line's numbers (0 for an absent column).
float Column_Value(const Numbers& n, int column) { return column > 0 ? n.value[column - 1] : 0.0f; }

// A line above the first reflection that is a heading: its first word no number, and not a
// reflection whose first number was damaged (the rest as many numbers as a reflection holds).
bool Is_Heading(const std::vector<reading::Word>& words, int columns)
{
    if (reading::Meant_As_Number(words[0].text)) return false;
    const bool numbers_after = std::all_of(words.begin() + 1, words.end(), [](const reading::Word& w) { return reading::Meant_As_Number(w.text); });
    return !(numbers_after && static_cast<int>(words.size()) - 1 >= columns - 1);
}

void Read_Reflections(Fourier_Job& job)
{
    job.Reflections.clear();
    job.Num_Reflections = 0;
    auto& col = job.Column_Order;
    const bool no_fc = col[Col_Fc] == 0;
    const bool no_phase = col[Col_Phase] == 0;
    int counted = 0;
    // Every line of the file holds the numbers of its first reflection line: a line with fewer is
    // cut, one with more another layout.
    int width = 0;
    int headings = 0;  // lines of text above the first reflection
    const int columns = std::max(*std::max_element(col.begin(), col.end()), 5);
    const std::string file(text::Trimmed(job.Reflection_File));
    const auto& lines = job.Reflection_Lines;
    const auto refused = [&](std::string_view words, const std::string& refusal, std::size_t at) {
        Data_Refused(job, words, refusal, file, lines, job.Reflection_Unended, at);
    };
    bool ended = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (!line.empty() && (line[0] == '!' || line[0] == '#')) continue;
        ++counted;
        if (counted >= 6 && reading::First_Word(line) == "Phase") {
            ended = true;
            break;
        }
        const reading::Record r{file, static_cast<int>(at) + 1, line};
        const std::vector<reading::Word> words = reading::Words(line, Data_Rules);
        if (words.empty()) continue;
        if (width == 0 && Is_Heading(words, columns)) {
            if (++headings > 3)
                return refused("In the Reflections File...",
                               reading::Refusal(r, 1, "", words[0].text, "is no number: a fourth line of text before the reflections"), at);
            continue;
        }
        // Every word a number, whole and finite, before the columns are counted.
        for (std::size_t k = 0; k < words.size() && k < static_cast<std::size_t>(Max_Numbers); ++k) {
            float v = 0.0f;
            if (const std::string why = reading::Number_Problem(words[k].text, v); !why.empty())
                return refused("Unreadable reflection",
                               reading::Refusal(r, static_cast<int>(k) + 1, Column_Name(col, static_cast<int>(k) + 1), words[k].text, why), at);
        }
        const int count = static_cast<int>(words.size());
        if (count > Max_Numbers)
            return refused("Unreadable reflection",
                           reading::Refusal(r, Max_Numbers + 1, "", words[Max_Numbers].text,
                                            "is past the " + std::to_string(Max_Numbers) + " numbers a reflection holds"),
                           at);
        if (count < columns)
            return refused("Reflection of " + std::to_string(count) + " numbers where the layout reads " + std::to_string(columns),
                           reading::Missing_Item_Refusal(r, count + 1, Column_Name(col, count + 1)), at);
        // The refinement program's file for this program (Fou 4) holds h k l Fo Fc phase; its
        // other layouts of seven numbers (Fou 1: h k l Fc phi Fo sigma) would give a map of
        // other values.
        if (job.Given[Given_Form] == 0 && count == 7)
            return refused("Reflection of 7 numbers",
                           reading::Where(file, static_cast<int>(at) + 1) +
                               ": not the layout h k l Fo Fc phase read without a form line (the refinement program writes it with Fou 4)",
                           at);
        if (width == 0) width = count;
        if (count != width)
            return refused("Reflection of " + std::to_string(count) + " numbers where the first holds " + std::to_string(width),
                           count < width ? reading::Missing_Item_Refusal(r, count + 1, Column_Name(col, count + 1))
                                         : reading::Refusal(r, width + 1, "", words[static_cast<std::size_t>(width)].text,
                                                            "is past the numbers of the first reflection"),
                           at);
        // Each number whole and finite; the indices whole numbers within 1000.
        Numbers n;
        n.count = count;
        std::vector<reading::Item> items;
        std::array<int, 3> hkl{};
        for (int k = 1; k <= count; ++k) {
            const std::string_view name = Column_Name(col, k);
            if (k == col[Col_H] || k == col[Col_K] || k == col[Col_L]) {
                const int axis = k == col[Col_H] ? 0 : k == col[Col_K] ? 1 : 2;
                items.push_back({hkl[static_cast<std::size_t>(axis)], name, {-Max_Index, Max_Index}});
            } else {
                items.push_back({n.value[static_cast<std::size_t>(k - 1)], name});
            }
        }
        if (const std::string refusal = reading::Read_Items(r, items, Data_Rules, true); !refusal.empty())
            return refused(refusal.find("outside its range") != std::string::npos ? "Miller index beyond " + std::to_string(Max_Index)
                                                                                  : std::string("Unreadable reflection"),
                           refusal, at);
        if (hkl[0] == 0 && hkl[1] == 0 && hkl[2] == 0) {
            ended = true;
            break;
        }
        float fo = Column_Value(n, col[Col_Fo]);
        float fc = Column_Value(n, col[Col_Fc]);
        const float sigma = Column_Value(n, col[Col_Sigma]);
        float phase = Column_Value(n, col[Col_Phase]);
        const float a = Column_Value(n, col[Col_A]);
        const float b = Column_Value(n, col[Col_B]);
        if (no_fc && (a != 0.0f || b != 0.0f)) fc = std::sqrt(a * a + b * b);
        if (no_phase && std::fabs(a) > 0.0f) phase = halvane::mathgen::Atan2d_SP(b, a);
        if (job.MSF_Mode) {
            fc = std::fabs(fo);
            phase = fo >= 0.0f ? 0.0f : 180.0f;
            fo = std::fabs(fo);
        }
        if (job.Num_Reflections >= Max_Reflections) {
            Job_Info(job, "You have more than " + std::to_string(Max_Reflections) + " reflections");
            ended = true;
            break;
        }
        Fourier_Reflection rf;
        rf.HKL = hkl;
        rf.F_Obs = fo;
        rf.F_Calc = fc;
        rf.F_Obs_Std = sigma;
        rf.S = halvane::reflections::Get_Hkl_S_I(hkl, job.Cell);
        rf.Mult = halvane::reflections::Get_Hkl_Multiplicity(hkl, job.SpG, false);
        rf.Weight = 1.0f;
        rf.Phase = std::fmod(phase + 3600.0f, 360.0f);
        if (rf.Phase < 0.0f) rf.Phase += 360.0f;  // phases below -3600
        if (rf.Phase >= 360.0f) rf.Phase = 0.0f;  // -tiny + 360 rounds to 360
        rf.A_Part = a;
        rf.B_Part = b;
        job.Reflections.push_back(rf);
        ++job.Num_Reflections;
    }
    if (!ended) Unended_Warning(job, file, lines, job.Reflection_Unended);
    // An empty list would give an empty map that looks like a result.
    if (job.Num_Reflections == 0 && !job.Run_Error)
        Job_Error(job, "No reflection read from the reflections file " + std::string(text::Trimmed(job.Reflection_File)));
}

void Fix_Limits(Fourier_Job& job)
{
    for (auto& lim : job.H_Limits) lim = {0, 0};
    float s_lo = std::numeric_limits<float>::max();
    float s_hi = -std::numeric_limits<float>::max();
    for (int i = 0; i < job.Num_Reflections; ++i) {
        const Fourier_Reflection& r = job.Reflections[i];
        for (int a = 0; a < 3; ++a) {
            if (i == 0 || r.HKL[a] < job.H_Limits[a][0]) job.H_Limits[a][0] = r.HKL[a];
            if (i == 0 || r.HKL[a] > job.H_Limits[a][1]) job.H_Limits[a][1] = r.HKL[a];
        }
        s_lo = std::min(s_lo, r.S);
        s_hi = std::max(s_hi, r.S);
    }
    // A limit no refl line set takes the data's value.
    job.S_Min = job.S_Min_Set ? std::max(job.S_Min, s_lo) : s_lo;
    job.S_Max = job.S_Max_Set ? std::min(job.S_Max, s_hi) : s_hi;
}

// Largest |index| on each axis over the list expanded by the whole operator list: an
// asymmetric-unit list reaches further on other axes than its own indices.
std::array<long long, 3> Expanded_Index_Limits(const Fourier_Job& job)
{
    std::array<long long, 3> h{0, 0, 0};
    const auto& ops = job.SpG.Ops;
    const std::size_t n_ops = std::min<std::size_t>(ops.size(), static_cast<std::size_t>(std::max(job.SpG.Multiplicity, 0)));
    for (int i = 0; i < job.Num_Reflections; ++i) {
        const auto& hkl = job.Reflections[i].HKL;
        for (int a = 0; a < 3; ++a) h[a] = std::max(h[a], std::llabs(hkl[a]));
        for (std::size_t o = 0; o < n_ops; ++o) {
            const auto& rot = ops[o].Rot;
            for (int j = 0; j < 3; ++j) {
                long long v = 0;
                for (int k = 0; k < 3; ++k) v += static_cast<long long>(hkl[k]) * rot[k][j];
                h[j] = std::max(h[j], std::llabs(v));
            }
        }
    }
    return h;
}

long long Rule_Of_Cell(float length, long long h)
{
    // Clamped before the conversion: an absurd cell is refused as too large a grid.
    const float rf = std::min(length / 0.25f + 0.5f, 4.0f * Max_Grid_Axis);
    const long long r = static_cast<long long>(rf);
    return r > 2 * h ? r : 2 * h + 1;
}

void Fix_Grid(Fourier_Job& job)
{
    const std::array<long long, 3> h = Expanded_Index_Limits(job);
    std::array<long long, 3> n{};
    bool by_cell = job.Given[Given_Grid] == 0;
    if (!by_cell) {
        for (int a = 0; a < 3; ++a)
            if (2 * h[a] >= job.Grid[a]) by_cell = true;
        if (by_cell) Job_Info(job, "Modifying your Grid dimensions: Grid > 2 H max");
    }
    for (int a = 0; a < 3; ++a) {
        n[a] = by_cell ? Rule_Of_Cell(job.Cell.Cell_Lengths[a], h[a]) : job.Grid[a];
        if (n[a] > Max_Grid_Axis || n[a] < 0) {
            job.Grid = {0, 0, 0};
            return Job_Error(job, "Grid too large");
        }
        job.Grid[a] = Round_Grid_Axis(static_cast<int>(n[a]));
    }
    // The map and the transform's work array take 12 bytes a point.
    const long long points = static_cast<long long>(job.Grid[0]) * job.Grid[1] * job.Grid[2];
    if (points > Max_Grid_Points) {
        job.Grid = {0, 0, 0};
        return Job_Error(job, "Grid too large");
    }
}

}  // namespace

namespace {

// A command the run needs and the command file lacks: the file named, and a cut last line.
void Missing_Command(Fourier_Job& job, std::string_view words, std::string_view command)
{
    const std::string file(text::Trimmed(job.Input_File));
    Job_Error(job, std::string(words) + (file.empty() ? std::string() : ": no " + std::string(command) + " line in " + file));
    if (!job.Command_Cut.empty()) Job_Note(job, job.Command_Cut);
}

}  // namespace

int Round_Grid_Axis(int n)
{
    for (int m = 3; m <= 20; ++m)
        if ((1 << m) >= n) return 1 << m;
    return n;
}

void Read_Input_Data(Fourier_Job& job)
{
    if (job.Given[Given_Cell] == 0) return Missing_Command(job, "You must provide cell parameters", "cell");
    if (job.Given[Given_Spgr] == 0) return Missing_Command(job, "You must provide the symbol of the Space Group", "spgr");
    if (job.File_State & 2) {
        Read_Atom_File(job);
        if (job.Run_Error) return;
    }
    if (job.Given[Given_Atom] != 0)
        for (int i = 0; i < job.Atoms.Num_Atoms; ++i)
            job.Atoms.Atoms[i].Occ = symmetry::Get_Site_Occupancy_Factor(job.Atoms.Atoms[i].X, job.SpG);
    if (job.Given[Given_Four] == 0) return Missing_Command(job, "You need give the type of Fourier synthesis", "fourier");
    if (job.Density_Import) return;
    if ((job.File_State & 1) == 0) return Missing_Command(job, "You must provide a Reflections File", "file fou");
    if (job.Given[Given_Form] == 0) job.Column_Order = {1, 2, 3, 4, 5, 0, 6, 0, 0};
    if (job.Column_Order[Col_H] == 0 || job.Column_Order[Col_K] == 0 || job.Column_Order[Col_L] == 0)
        return Job_Error(job, "No defined HKL-index");
    Read_Reflections(job);
    job.Reflection_Open = false;
    const bool failed = job.Run_Error;
    const std::string message = job.Last_Message;
    Fix_Limits(job);
    Fix_Grid(job);
    // The reading's own failure is the one the run reports.
    if (failed) {
        job.Run_Error = true;
        job.Last_Message = message;
    }
}

}  // namespace bremtok::fourier
