// The structure reader of the general input file.
#include "halvane/structure/kvf_structure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/keywords.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/kvf_lines.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::structure_files {

namespace {

// One entry more than the phases allowed: phase p runs from start[p-1] to start[p], so phase 20
// needs start[20].
constexpr int Phase_Table_Size = Max_KVF_Phases + 1;
constexpr std::size_t Max_Operator_Lines = 192;

std::string Lower_Left(std::string_view s) { return strings::L_Case(text::Adjust_Left(s)); }

// The text of a line from column `column` of its left-adjusted form, left-adjusted and cut to 40.
std::string Operator_Text(std::string_view line, std::size_t column)
{
    // column counts from 1 and is the first one after the keyword and its blank: 5 for GEN, 6 for
    // SYMM. "SYMM x,y,z" gives "x,y,z", and a line with nothing there gives 40 blanks.
    const std::string left = text::Adjust_Left(line);
    const std::string tail = left.size() >= column ? left.substr(column - 1) : std::string();
    return text::Pad(text::Adjust_Left(tail), 40);
}

}  // namespace

bool Get_KVF_Phase_Range(std::span<const std::string> lines, int n, int phase, int& first, int& last)
{
    const int nl = std::min<long>(n, static_cast<long>(lines.size()));
    std::array<int, Phase_Table_Size> start;
    start.fill(nl);
    // Holds when there is no phase_ line. The first one found overwrites it, so lines above that
    // one belong to no phase.
    start[0] = 1;
    int count = 0;
    for (int i = 1; i <= nl; ++i) {
        if (!Lower_Left(lines[static_cast<std::size_t>(i - 1)]).starts_with("phase_")) continue;
        // Tested before the store: 21 phase_ lines fill the table and the next one is refused,
        // whichever phase was asked for.
        if (count == Phase_Table_Size) {
            Set_Structure_File_Error(" => Too many phase_ blocks in this file (more than 21)");
            return false;
        }
        start[static_cast<std::size_t>(count++)] = i;
    }
    // Keeps both phase - 1 and phase inside the table for the two reads below.
    if (phase < 1 || phase > Max_KVF_Phases) {
        Set_Structure_File_Error(" => Phase number out of the range 1 to 20");
        return false;
    }
    first = start[static_cast<std::size_t>(phase - 1)];
    last = start[static_cast<std::size_t>(phase)];
    if (nl == 0) first = 1;  // no lines: an empty range
    return true;
}

void Get_KVF_Cell(std::span<const std::string> lines, int first, int last, cells::Cell_Type& cell,
                  std::optional<std::string_view> frame)
{
    Clear_Structure_File_Error();
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    // Line numbers start at 1, so a smaller first is raised before it is used as k - 1.
    long k = std::max(first, 1);
    while (k <= end && !reading::Is_Keyword(lines[static_cast<std::size_t>(k - 1)], "cell")) ++k;
    if (k > end) return Set_Structure_File_Error(" Bad Cell Parameters... => no line of the phase begins with CELL");
    // The record carries the line number k, so that a refusal can name the line.
    const reading::Record r{Structure_File_Name, static_cast<int>(k), lines[static_cast<std::size_t>(k - 1)]};
    thread_local std::vector<reading::Word> w;
    reading::Split(r.text, {false, true, false, "!#"}, w);
    std::array<float, 6> v{}, s{};
    for (std::size_t c = 0; c < 6; ++c) {
        // Items count from 1 with the keyword as item 1. For beta c is 4, the word is w[5] and the
        // item is 6.
        const int item = static_cast<int>(c) + 2;
        if (c + 1 >= w.size())
            return Set_Structure_File_Error(" Bad Cell Parameters... => " + reading::Missing_Item_Refusal(r, item, Cell_Names[c]));
        double value = 0, sigma = 0;
        const reading::Range& range = c < 3 ? Cell_Length_Range : Cell_Angle_Range;
        if (std::string why = reading::Number_Sigma_Problem(w[c + 1].text, value, sigma, range); !why.empty())
            return Set_Structure_File_Error(" Bad Cell Parameters... => " + reading::Refusal(r, item, Cell_Names[c], w[c + 1].text, why));
        // Values wait in v and s until the six have been read, so a bad word leaves the cell
        // untouched.
        v[c] = static_cast<float>(value);
        s[c] = static_cast<float>(sigma);
    }
    // A seventh number is no cell's; a viewer's words may follow the six (DISPLAY ...).
    if (w.size() > 7 && reading::Meant_As_Number(w[7].text))
        return Set_Structure_File_Error(" Bad Cell Parameters... => " +
                                        reading::Refusal(r, 8, "", w[7].text, "stands past the six cell parameters"));
    cells::Set_Crystal_Cell({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, cell, frame ? *frame : "A",
                            math3d::Vec3_SP{s[0], s[1], s[2]}, math3d::Vec3_SP{s[3], s[4], s[5]});
    // The refusal shows the cell as read, and its line.
    if (Cell_Refused(cell)) {
        // Copied out first, because the next call replaces the message it is read from.
        const std::string message(Structure_File_Message.trimmed());
        Set_Structure_File_Error(" Line " + std::to_string(k) + ":" + message);
    }
}

void Read_KVF_Structure(std::span<const std::string> lines, int n, cells::Cell_Type& cell,
                        symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                        std::optional<std::string_view> frame, std::optional<int> phase, Job_Info_Type* job)
{
    // The resets come before the first step that can fail, so an early return leaves no atoms or
    // group of an earlier read. The cell is not reset here.
    if (job) Reset_Job_Info(*job);
    atoms = atoms::Atom_List_Type{};
    symmetry::Reset_SpaceGroup(spg);
    lines = lines.first(static_cast<std::size_t>(std::clamp<long>(n, 0, static_cast<long>(lines.size()))));

    int first = 1, last = 1;
    if (!Get_KVF_Phase_Range(lines, static_cast<int>(lines.size()), phase.value_or(1), first, last)) return;
    if (job) {
        Clear_Structure_File_Error();
        Read_KVF_Job_Info(lines, first, last, *job);
        if (Structure_File_Error) return;
    }
    // The cell has to come first: the metric check of the group and the conversion to beta both
    // use it.
    Get_KVF_Cell(lines, first, last, cell, frame);
    if (Structure_File_Error) return;

    Clear_Structure_File_Error();
    std::string symbol(20, ' ');
    int i = first;
    strings::Find_Key_Text_Values(lines, i, last, "spgr", symbol);
    // A symbol still blank means nothing was found. The second keyword is tried only then, so spgr
    // wins over spaceg.
    if (text::Is_Blank(symbol)) strings::Find_Key_Text_Values(lines, i, last, "spaceg", symbol);
    if (!text::Is_Blank(symbol)) {
        symmetry::Set_SpaceGroup(symbol, spg);
    } else {
        // Set before the operator lines are tried. With none of them, the return below hands this
        // error to the caller.
        Set_Structure_File_Error(" Problems reading the Space Group symbol/number");
        std::vector<std::string> gens, symms;
        for (int k = first; k <= last; ++k) {
            const std::string& line = lines[static_cast<std::size_t>(k - 1)];
            const std::string low = Lower_Left(line);
            if (low.starts_with("gen")) gens.push_back(Operator_Text(line, 5));
            else if (low.starts_with("symm")) symms.push_back(Operator_Text(line, 6));
        }
        // One GEN line is enough to leave the SYMM lines out: the two lists are not mixed.
        std::vector<std::string>& ops = gens.empty() ? symms : gens;
        if (ops.empty()) return;
        if (ops.size() > Max_Operator_Lines) {
            return Set_Structure_File_Error(" => Too many GEN/SYMM lines (more than 192)");
        }
        symmetry::Set_SpaceGroup(" ", spg, std::span<const std::string>(ops), static_cast<int>(ops.size()),
                                 gens.empty() ? "fix" : "gen");
    }
    // A group that was not built has nothing to compare with the cell, so the check is passed over
    // and the atoms are still read.
    if (spg.Multiplicity > 0 && Metric_Refused(cell, spg)) return;

    // Get_Atoms_From_Lines needs a record ready for each ATOM line, hence the count beforehand.
    // Indented lines count here while that walk takes those in column 1, so the list can be longer
    // than Num_Atoms.
    int count = 0;
    for (int k = first; k <= last; ++k)
        if (Lower_Left(lines[static_cast<std::size_t>(k - 1)]).starts_with("atom")) ++count;
    if (count == 0 || Atom_Count_Refused(count)) return;
    atoms::Allocate_Atom_List(count, atoms);
    Get_Atoms_From_Lines(lines, first, last, atoms);
    if (Structure_File_Error || atoms.Num_Atoms == 0) return;

    // A group that could not be built has no operators: Mult is then 0, and so is Occ.
    const float multiplicity = static_cast<float>(std::max(1, spg.Multiplicity));
    // Built once from the group, then asked for every atom.
    const symmetry::Site_Multiplicities sites(spg);
    for (int k = 0; k < atoms.Num_Atoms; ++k) {
        atoms::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(k)];
        a.Mult = sites.Of(a.X);
        // An occupancy below 1e-5 counts as not given, a written 0 included. Mult must be set
        // first: a site of multiplicity 4 in a group of 8 gets 0.5.
        if (a.Occ < 1.0e-5f) a.Occ = static_cast<float>(a.Mult) / multiplicity;
        // Done last, on the tensor as the line gave it, so that anisotropic atoms leave here with
        // beta values.
        if (a.Thermal_Kind == "aniso") Convert_Tensor_To_Beta(a, cell);
    }
}

}  // namespace halvane::structure_files
