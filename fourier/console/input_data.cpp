// Atom and reflection input and the choice of the grid.
#include "fourier/console/input_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "halvane/base/fixed_text.h"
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

// A line as a message shows it after its place: " (the line)", trimmed, each control character
// (a NUL among them) as '?'; nothing for a blank line.
std::string Shown(std::string_view line)
{
    std::string shown(text::Trimmed(text::Adjust_Left(line)));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return shown.empty() ? shown : " (" + shown + ")";
}

bool Is_Atom_File_Heading(std::string_view word)
{
    const std::string w = strings::U_Case(word);
    return w == "TITLE" || w == "CELL" || w == "SPGR";
}

void Read_Atom_File(Fourier_Job& job)
{
    job.Atoms.Num_Atoms = 0;
    if (job.Atom_Open) {
        for (std::size_t at = 0; at < job.Atom_Lines.size(); ++at) {
            const std::string& raw = job.Atom_Lines[at];
            const std::string where = " in line " + std::to_string(at + 1) + " of the atom file " +
                                      std::string(text::Trimmed(job.Atom_File)) + Shown(raw);
            if (Has_Infinite_Number(raw)) return Job_Error(job, "Number out of range" + where);
            if (Has_Broken_Number(raw, 1)) return Job_Error(job, "A number is not written whole" + where);
            std::string line = text::Adjust_Left(raw);
            std::string word(line.size(), ' ');
            strings::Cut_String(line, nullptr, &word);
            std::string label(text::Trimmed(word));
            // The heading the refinement program writes before the atoms of its .atm file.
            if (Is_Atom_File_Heading(label)) continue;
            if (label.size() > 10) label.resize(10);
            if (Read_Numbers(label).count >= 1) return Job_Error(job, "Name of the atom not found" + where);
            const Numbers n = Read_Numbers(line);
            if (n.count < 3) return Job_Error(job, "In coordinates of the atom" + where);
            for (int a = 0; a < 3; ++a)
                if (!(std::fabs(n.value[a]) <= Max_Coordinate)) return Job_Error(job, "Coordinate of the atom beyond 1000" + where);
            Append_Atom(job, label, n, "You have exceeded the maximum number of atoms");
        }
        job.Atom_Open = false;
    }
    job.Given[Given_Atom] = 1;
}

// Words of a line, separated by blanks, tabs or commas as the number reader separates them.
int Word_Count(std::string_view line)
{
    int count = 0;
    bool in_word = false;
    for (const char c : line) {
        const bool separator = c == ' ' || c == '\t' || c == ',';
        if (!separator && !in_word) ++count;
        in_word = !separator;
    }
    return count;
}

// A line whose first word only is no number, the rest as many numbers as a reflection holds:
// a reflection whose index was damaged (NaN, a word), not a heading to pass over.
bool Damaged_First_Word(std::string_view line, int columns)
{
    const std::size_t start = line.find_first_not_of(" \t,");
    if (start == std::string_view::npos) return false;
    const std::size_t end = std::min(line.find_first_of(" \t,", start), line.size());
    const Numbers rest = Read_Numbers(line.substr(end));
    strings::Clear_String_Error();
    return rest.count >= columns - 1 && Word_Count(line) == rest.count + 1;
}

// Value of a column of the line's numbers (0 for an absent column).
float Column_Value(const Numbers& n, int column) { return column > 0 ? n.value[column - 1] : 0.0f; }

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
    for (std::size_t at = 0; at < job.Reflection_Lines.size(); ++at) {
        const std::string& line = job.Reflection_Lines[at];
        if (!line.empty() && (line[0] == '!' || line[0] == '#')) continue;
        ++counted;
        if (counted >= 6 && line.find("Phase") != std::string::npos) break;
        const Numbers n = Read_Numbers(line);
        const std::string where = " in line " + std::to_string(at + 1) + " of the reflections file " + file + Shown(line);
        // A word that is no number (nan, 1O.5, a NUL byte) must not leave its column at 0 or drop
        // the line: the map would be of other data.
        const bool infinite = Has_Infinite_Number(line);
        const bool damaged = (strings::String_Error && !infinite) || line.find('\0') != std::string::npos ||
                             Has_Broken_Number(line, 0) ||
                             (n.count > 0 && n.count < Max_Numbers && Word_Count(line) > n.count);
        strings::Clear_String_Error();
        if (text::Is_Blank(line)) continue;
        if (width == 0 && n.count == 0 && !infinite && !Damaged_First_Word(line, columns)) {
            if (++headings > 3) return Job_Error(job, "In the Reflections File..." + where);
            continue;
        }
        if (damaged) return Job_Error(job, "Unreadable reflection" + where);
        if (infinite) return Job_Error(job, "Number out of range" + where);
        if (n.count < columns)
            return Job_Error(job, "Reflection of " + std::to_string(n.count) + " numbers where the layout reads " +
                                      std::to_string(columns) + where);
        // The refinement program's file for this program (Fou 4) holds h k l Fo Fc phase; its
        // other layouts of seven numbers (Fou 1: h k l Fc phi Fo sigma) would give a map of
        // other values.
        if (job.Given[Given_Form] == 0 && n.count == 7)
            return Job_Error(job, "Reflection of 7 numbers" + where +
                                      ": not the layout h k l Fo Fc phase read without a form line (the refinement "
                                      "program writes it with Fou 4)");
        if (width == 0) width = n.count;
        if (n.count != width)
            return Job_Error(job, "Reflection of " + std::to_string(n.count) + " numbers where the first holds " +
                                      std::to_string(width) + where);
        const std::array<int, 3> hkl{n.ivalue[col[Col_H] - 1], n.ivalue[col[Col_K] - 1], n.ivalue[col[Col_L] - 1]};
        for (int index : hkl)
            if (index > Max_Index || index < -Max_Index)
                return Job_Error(job, "Miller index beyond " + std::to_string(Max_Index) + where);
        if (hkl[0] == 0 && hkl[1] == 0 && hkl[2] == 0) break;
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
            break;
        }
        Fourier_Reflection r;
        r.HKL = hkl;
        r.F_Obs = fo;
        r.F_Calc = fc;
        r.F_Obs_Std = sigma;
        r.S = halvane::reflections::Get_Hkl_S_I(hkl, job.Cell);
        r.Mult = halvane::reflections::Get_Hkl_Multiplicity(hkl, job.SpG, false);
        r.Weight = 1.0f;
        r.Phase = std::fmod(phase + 3600.0f, 360.0f);
        if (r.Phase < 0.0f) r.Phase += 360.0f;  // phases below -3600
        if (r.Phase >= 360.0f) r.Phase = 0.0f;  // -tiny + 360 rounds to 360
        r.A_Part = a;
        r.B_Part = b;
        job.Reflections.push_back(r);
        ++job.Num_Reflections;
    }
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

int Round_Grid_Axis(int n)
{
    for (int m = 3; m <= 20; ++m)
        if ((1 << m) >= n) return 1 << m;
    return n;
}

void Read_Input_Data(Fourier_Job& job)
{
    if (job.Given[Given_Cell] == 0) return Job_Error(job, "You must provide cell parameters");
    if (job.Given[Given_Spgr] == 0) return Job_Error(job, "You must provide the symbol of the Space Group");
    if (job.File_State & 2) {
        Read_Atom_File(job);
        if (job.Run_Error) return;
    }
    if (job.Given[Given_Atom] != 0)
        for (int i = 0; i < job.Atoms.Num_Atoms; ++i)
            job.Atoms.Atoms[i].Occ = symmetry::Get_Site_Occupancy_Factor(job.Atoms.Atoms[i].X, job.SpG);
    if (job.Given[Given_Four] == 0) return Job_Error(job, "You need give the type of Fourier synthesis");
    if (job.Density_Import) return;
    if ((job.File_State & 1) == 0) return Job_Error(job, "You must provide a Reflections File");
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
