// The space-group test behind Sgprobe's Run button and its listing.
#include "tools/sgprobe/space_group_test.h"

#include <algorithm>
#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"

namespace bremtok::sgprobe {

namespace io = halvane::io;
namespace text = halvane::text;
namespace symtab = halvane::symtab;
namespace symmetry = halvane::symmetry;
namespace reflections = halvane::reflections;
namespace cells = halvane::cells;
namespace mb = halvane::message_boxes;

namespace {

// Finds which space groups of the chosen crystal system agree with a list of measured reflections.
// Test_Space_Groups reads the file and hands the data to Probe_Space_Groups, which marks the good
// reflections, turns the percentage into an intensity and tries the system's table rows one after
// another. A group that forbids a good reflection above that intensity is rejected; the others are
// ranked by merit for powder data and by absences for a single crystal. The results travel back as
// lines of text with a stop or error message, and only Test_Space_Groups shows and writes them.
constexpr float Threshold_Factor = 0.01f;
// With fewer good reflections than this the test stops before any group is tried.
constexpr int Min_Good = 5;
// The lower end of the sin(theta)/lambda range in which reflections are generated.
constexpr float S_Min = 0.01f;
// Widens only the estimate that sizes the list in Peak_Count, not the range generated, so that the
// list has room to spare.
constexpr float S_Margin = 0.1f;
// Neighbouring reflections closer than this in sin(theta)/lambda count as one peak.
constexpr float S_Distinct = 0.0001f;
// Beyond this many generated reflections for one group the merit is not computed: a wavelength
// far too short for the cell would ask for more memory than the machine has.
constexpr int Max_Generated = 4000000;

constexpr std::string_view Dashes =
    "   ----------------------------------------------------------------------- ";
constexpr std::string_view Table_Dashes =
    "     ---------------------------------------------------------------------";

// Ties a system's letter to its name in the listing and its rows in the space-group table; the
// first and the last row both belong to it.
struct System_Row {
    char letter;
    std::string_view name;
    symtab::Row_Range rows;
};
// The letters are the six that Read_Input_Lines accepts; a letter added there needs its row here,
// or its groups are never tested.
constexpr System_Row Systems[] = {
    {'M', "Monoclinic", symtab::Monoclinic_Rows},     {'O', "Orthorhombic", symtab::Orthorhombic_Rows},
    {'T', "Tetragonal", symtab::Tetragonal_Rows},     {'R', "Trigonal", symtab::Trigonal_Rows},
    {'H', "Hexagonal", symtab::Hexagonal_Rows},       {'C', "Cubic", symtab::Cubic_Rows},
};

// Pads the name so that the tail ends at column 75: the tail has 32 characters, so the line is
// first brought to 43.
std::string Credit_Line()
{
    const std::string_view tail = "(version 0.01, based on Halvane)";
    std::string line = "                  Bremtok engineers ";
    line.resize(75 - tail.size(), ' ');
    return line + std::string(tail);
}

// Builds the group of one table row from its Hall symbol, which also fixes the setting. The error
// flag is shared, so it is cleared first; false means that spg must not be used.
bool Build_Group(const symtab::SpaceGroup_Entry_Type& e, symmetry::Space_Group_Type& spg)
{
    symmetry::Clear_Symmetry_Error();
    symmetry::Set_SpaceGroup(e.Hall_Symbol.value.substr(0, 15), spg, std::nullopt, std::nullopt, std::nullopt, "y");
    return !symmetry::Symmetry_Error;
}

// Distinct allowed sin(theta)/lambda of the group up to s_max; -1 when too many to generate.
int Peak_Count(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float s_max)
{
    // The estimate is made before anything is allocated, so a range with far too many reflections
    // is refused without taking the memory.
    const std::int32_t n = reflections::Estimate_Num_Reflections(s_max + S_Margin, cell.Volume, std::nullopt,
                                                                 spg.Multiplicity);
    if (n > Max_Generated) return -1;
    // At least one element is reserved, even for an estimate of 0.
    std::vector<reflections::Reflection_Entry_Type> list(static_cast<std::size_t>(std::max(n, 1)));
    int count = 0;
    reflections::Generate_Sorted_Hkl_Entries(cell, spg, true, S_Min, s_max, "s", count, list);
    // Starts at 1, so even an empty or single-entry list gives 1 and the merit never divides by 0.
    // The list is sorted by sin(theta)/lambda, so each entry needs comparing only with the one
    // before: 0.20000, 0.20005 and 0.20030 make two peaks.
    int peaks = 1;
    for (int j = 1; j < count; ++j)
        if (list[static_cast<std::size_t>(j)].Stl - list[static_cast<std::size_t>(j - 1)].Stl >= S_Distinct) ++peaks;
    return peaks;
}

}  // namespace

// Keeps the lattice letter as it is and puts the rest in small letters, so "P 21/C" is listed as
// "P 21/c". The padding to 12 keeps the columns in line.
std::string Listed_Symbol(std::string_view hm)
{
    std::string s = text::Pad(text::Adjust_Left(hm), 12);
    for (std::size_t k = 1; k < s.size(); ++k) s[k] = text::To_Lower(s[k]);
    return s;
}

namespace {

// The listing's table of the rejected groups: each with the number of good reflections above
// the threshold that it forbids, and the weakest five of them.
void Write_Rejected_Groups(Test_Output& out, const Reflection_Data& d)
{
    // Without a rejected group the listing gets neither table nor heading.
    if (out.Rejected.empty()) return;
    out.Listing.push_back("");
    out.Listing.push_back(io::Format("(a,i3,a)", {" => LIST OF REJECTED SPACE GROUPS, a total of ", static_cast<int>(out.Rejected.size()),
                                                  " groups: the good reflections above the minimum that each forbids"}));
    out.Listing.push_back(std::string(Table_Dashes));
    out.Listing.push_back("     Rejected(IT)    Hermann-Mauguin Symbol     Hall Symbol      Forbidden   The weakest (h k l: I)");
    out.Listing.push_back(std::string(Table_Dashes));
    for (const Rejected_Group& r : out.Rejected) {
        // Entry is a row of the space-group table, not the group's number in the first column,
        // which comes from the row itself.
        const symtab::SpaceGroup_Entry_Type& e = symtab::SpaceGroup_Row(static_cast<std::size_t>(r.Entry));
        std::string line = io::Format("(i10,a,a,a,a,i8,a)", {e.IT_Number, std::string(19, ' '), Listed_Symbol(e.HM_Symbol.value),
                                                             std::string(10, ' '), e.Hall_Symbol.value.substr(0, 15), r.Forbidden, "  "});
        // Weakest holds positions in the reflection arrays, weakest first, so d must be the same
        // data that the test ran on.
        for (const int i : r.Weakest) {
            const std::size_t k = static_cast<std::size_t>(i);
            const auto& h = d.Hkl[k];
            line += "  " + std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]) + ": " +
                    std::string(text::Trimmed(text::Adjust_Left(io::Format("(f12.2)", {d.Intensity[k]})))) + ";";
        }
        out.Listing.push_back(line);
    }
}

}  // namespace

// Runs the whole test without touching a file or a window. It also changes its arguments:
// Thre_Percent becomes an intensity, system_name is set, and d.Good is raised for good reflections
// but never lowered, so the flags must come in as 0.
Test_Output Probe_Space_Groups(Sgprobe_Settings& s, Reflection_Data& d, std::string& system_name)
{
    Test_Output out;
    // Listing goes to the file and Info to the information window; lines meant for one of them
    // alone are pushed directly.
    auto both = [&](const std::string& line) {
        out.Listing.push_back(line);
        out.Info.push_back(line);
    };
    // Stays null when the letter is none of the six, for instance the blank of an empty choice;
    // the report is still made, with 0 groups tested.
    const System_Row* system = nullptr;
    for (const System_Row& r : Systems)
        if (r.letter == s.Syst_Letter) system = &r;
    if (system) system_name = std::string(system->name);

    const std::string banner[] = {
        std::string(Dashes),
        "     PROGRAM Sgprobe: attempt to select the possible space groups from ",
        "                          an experimental Powder Diffraction Pattern       ",
        "                          or a single crystal list of structure factors    ",
        std::string(Dashes),
        Credit_Line(),
        std::string(Dashes)};
    std::vector<std::string> conditions = {
        "                Input hkl-file      : " + std::string(text::Trimmed(s.Hkl_File)),
        "                Crystal System      : " + text::Pad(system_name, 12),
        "                Check centred cells?: " + std::string(1, s.Cent_Answer)};
    if (s.Powder_Data) {
        conditions.push_back(io::Format("(a,f8.4)", {"                Maximum angle       : ", s.Ang_Max}));
        conditions.push_back(io::Format("(a,f8.4)", {"                Number of FWHMs     : ", s.Dfwh}));
    }
    conditions.push_back(io::Format("(a,f8.2)", {"                Threshold in %      : ", s.Thre_Percent}));
    const std::string title_line = " => Title of the hkl file: " + std::string(text::Trimmed(s.Title));

    out.Info.push_back("    ");
    for (const std::string& b : banner) both(b);
    both("    ");
    both("   Conditions: ");
    for (const std::string& c : conditions) both(c);
    out.Info.push_back("    ");
    both(title_line);
    out.Info.push_back("    ");
    out.Listing.push_back("");
    out.Listing.push_back(" => List of read reflections:");
    out.Listing.push_back("");

    const int n = d.N_Refl;
    auto row = [&](int i) {
        const auto& h = d.Hkl[static_cast<std::size_t>(i)];
        const std::size_t k = static_cast<std::size_t>(i);
        if (s.Powder_Data)
            out.Listing.push_back(io::Format("(a,3i4,4f12.4,i4)", {"    ", h[0], h[1], h[2], d.Intensity[k], d.Sigma[k],
                                                                   d.Two_Theta[k], d.Fwhm[k], int{d.Good[k]}}));
        else
            out.Listing.push_back(io::Format("(a,3i4,2f12.4,i4)",
                                             {"    ", h[0], h[1], h[2], d.Intensity[k], d.Sigma[k], int{d.Good[k]}}));
    };
    if (s.Powder_Data) {
        out.Listing.push_back("       h   k   l   Intensity       Sigma      2theta       FWHM  Good?");
        if (n >= 1) {
            // The first reflection has no left neighbour to overlap with and is taken as good
            // without a test.
            d.Good[0] = 1;
            out.N_Good = 1;
            row(0);
        }
        // The test reads the neighbours on both sides, so it runs from the second reflection to
        // the last but one.
        for (int i = 1; i + 1 < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            // The distance is Dfwh times the mean width of the three peaks: 1.5 and widths of 0.1
            // give 0.15 degrees. A peak at 20.00 is then good between 19.80 and 20.20, but not
            // with a neighbour at 20.10. The angles must be in rising order.
            const float dist = s.Dfwh * (d.Fwhm[k - 1] + d.Fwhm[k] + d.Fwhm[k + 1]) / 3.0f;
            if (d.Two_Theta[k] - dist > d.Two_Theta[k - 1] && d.Two_Theta[k + 1] - dist > d.Two_Theta[k]) {
                d.Good[k] = 1;
                ++out.N_Good;
            }
            row(i);
        }
    } else {
        out.Listing.push_back("       h   k   l   Intensity       Sigma    Goodness(1: good) ");
        for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            // Strictly above: with N_Sigma 3 and a sigma of 2, an intensity of 6 is not good and
            // 6.1 is.
            if (d.Intensity[k] > s.N_Sigma * d.Sigma[k]) {
                d.Good[k] = 1;
                ++out.N_Good;
            }
            row(i);
        }
    }
    // The lines gathered so far go back with the stop text, so the caller can still show and write
    // the table of reflections. Thre_Percent is still a percentage here.
    if (out.N_Good < Min_Good) {
        const std::string second =
            s.Powder_Data ? io::Format("(a,f8.4)", {"... diminish de value of DFW, now DFW= ", s.Dfwh})
                          : std::string("Humm..., re-measure your crystal!");
        out.Stop = "Too few GOOD reflections! \r\n" + second;
        return out;
    }

    const float threshold = Threshold_Factor * s.Thre_Percent * d.I_Max;
    // From here on the setting holds an intensity: 3 percent of a maximum of 2000 becomes 60. A
    // second test needs the percentage put back first, or it would be scaled twice.
    s.Thre_Percent = threshold;
    if (system) {
        for (std::size_t e = system->rows.first; e <= system->rows.last; ++e) {
            const symtab::SpaceGroup_Entry_Type& entry = symtab::SpaceGroup_Row(e);
            // The table holds several settings of one group. Once one of them is accepted the
            // others are skipped; after a rejection they are still tried.
            const bool seen = std::any_of(out.Groups.begin(), out.Groups.end(), [&](const Possible_Group& g) {
                return symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).IT_Number == entry.IT_Number;
            });
            if (seen) continue;
            // The first letter of the symbol is the lattice: anything but P is centred and is
            // passed over when centred cells are not wanted.
            if (text::Adjust_Left(entry.HM_Symbol.value)[0] != 'P' && !s.Check_Centred) continue;
            symmetry::Space_Group_Type spg;
            if (!Build_Group(entry, spg)) continue;
            // Made once for each group and then used for all its reflections.
            const reflections::Absence_Plan plan = reflections::Make_Absence_Plan(spg);
            int absences = 0;
            std::vector<int> forbidding;
            for (int i = 0; i < n; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                const bool good = d.Good[k] == 1;
                // An overlapped powder peak may owe its intensity to a neighbour, so it is no
                // evidence either way. For a single crystal the weak reflections stay in, as they
                // support an absence.
                if (s.Powder_Data && !good) continue;
                const auto& h = d.Hkl[k];
                if (!reflections::Is_Hkl_Absent_Grouped({h[0], h[1], h[2]}, plan)) continue;
                // Only reflections that the group forbids get here. With a threshold of 60, a good
                // one of 12 counts as an absence found, while a good one of 75 speaks against the
                // group.
                if (!good || d.Intensity[k] < threshold)
                    ++absences;
                else if (d.Intensity[k] > threshold)
                    forbidding.push_back(i);
            }
            // A single good reflection above the threshold is enough to reject the group.
            if (forbidding.empty()) {
                out.Groups.push_back({static_cast<int>(e), absences, 0});
                continue;
            }
            // Stable, so equal intensities keep the order of the file.
            std::stable_sort(forbidding.begin(), forbidding.end(), [&](int a, int b) {
                return d.Intensity[static_cast<std::size_t>(a)] < d.Intensity[static_cast<std::size_t>(b)];
            });
            // Counted before the list is cut to five, since the table shows the full number.
            const int count = static_cast<int>(forbidding.size());
            forbidding.resize(std::min<std::size_t>(forbidding.size(), 5));
            out.Rejected.push_back({static_cast<int>(e), count, forbidding});
        }
        // A group accepted in one setting is not rejected in another.
        std::erase_if(out.Rejected, [&](const Rejected_Group& r) {
            const int it = symtab::SpaceGroup_Row(static_cast<std::size_t>(r.Entry)).IT_Number;
            return std::any_of(out.Groups.begin(), out.Groups.end(), [&](const Possible_Group& g) {
                return symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).IT_Number == it;
            });
        });
    }

    // Counts the system's table rows, settings included, also those skipped above, so it can be
    // larger than accepted and rejected groups together.
    const int tested = system ? static_cast<int>(system->rows.last - system->rows.first + 1) : 0;
    const int n_groups = static_cast<int>(out.Groups.size());
    const std::string summary[] = {
        io::Format("(a,i5)", {" => Number of good reflections  : ", out.N_Good}),
        io::Format("(a,f12.4)", {"    Maximum intensity           : ", d.I_Max}),
        io::Format("(a,f12.4)", {"    Minimum (for observed)      : ", threshold}),
        io::Format("(a,i3)", {"    Number of Space Group tested: ", tested})};
    const std::string total =
        io::Format("(a,i3,a)", {" => LIST OF POSSIBLE SPACE GROUPS, a total of ", n_groups, " groups are possible"});
    out.Info.push_back("   ");
    out.Listing.push_back("");
    for (const std::string& l : summary) both(l);
    out.Info.push_back("   ");
    out.Info.push_back("   ");
    out.Listing.push_back("");
    both(total);

    std::vector<float> merits(out.Groups.size(), 0.0f);
    std::vector<int> keys(out.Groups.size(), 0);
    // Only powder data need the cell and the wavelength: their ranking compares how many separate
    // peaks each group would allow up to the largest angle.
    if (s.Powder_Data) {
        cells::Cell_Type cell;
        cells::Set_Crystal_Cell({s.Cell_Par[0], s.Cell_Par[1], s.Cell_Par[2]},
                                {s.Cell_Par[3], s.Cell_Par[4], s.Cell_Par[5]}, cell);
        if (s.Wavelength <= 0.0f || cells::Cell_Error) {
            out.Error = "No merit list: the wavelength must be positive and the cell parameters must give a cell";
        } else {
            // Ang_Max is 2theta and is therefore halved: 40 degrees at 1.54056 A gives
            // sin(20)/1.54056, about 0.222.
            const float s_max = halvane::mathgen::Sind_SP(0.5f * s.Ang_Max) / s.Wavelength;
            for (Possible_Group& g : out.Groups) {
                symmetry::Space_Group_Type spg;
                // The result needs no test: a group is in this list only because the same row was
                // built above.
                Build_Group(symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)), spg);
                g.Peaks = Peak_Count(cell, spg, s_max);
                // One group with too many reflections drops the ranking for all, since the merits
                // are relative to each other.
                if (g.Peaks < 0) {
                    out.Error = "No merit list: the wavelength is too short for this cell (too many reflections)";
                    break;
                }
            }
        }
        // Ends before the ranked table, so Order stays empty and the rejected groups are not
        // listed either.
        if (!out.Error.empty()) {
            both(" => " + out.Error);
            return out;
        }
        int p_max = 0;
        for (std::size_t k = 0; k < out.Groups.size(); ++k) {
            keys[k] = out.Groups[k].Peaks;
            p_max = std::max(p_max, keys[k]);
        }
        // The group that allows the most peaks gets 1.00 and more restrictive ones get more: with
        // 60 peaks at most, a group with 40 gets 1.50.
        for (std::size_t k = 0; k < out.Groups.size(); ++k)
            merits[k] = static_cast<float>(p_max) / static_cast<float>(out.Groups[k].Peaks);
    } else {
        for (std::size_t k = 0; k < out.Groups.size(); ++k) keys[k] = out.Groups[k].Absences;
    }
    std::vector<int> index(out.Groups.size(), 0);
    // The index counts groups from 1, which is why the table below subtracts 1 from each entry.
    for (std::size_t k = 0; k < index.size(); ++k) index[k] = static_cast<int>(k + 1);
    halvane::mathgen::SORT_I(keys, n_groups, index);
    // Powder keys are peak counts, and the fewest peaks mean the highest merit, so rising order is
    // already best first. Absences must be turned round to put the most first.
    if (!s.Powder_Data) std::reverse(index.begin(), index.end());
    out.Order = index;

    both(std::string(Table_Dashes));
    both(s.Powder_Data ? "     Number(IT)      Hermann-Mauguin Symbol     Hall Symbol         Merit "
                       : "     Number(IT)      Hermann-Mauguin Symbol     Hall Symbol       Absences");
    both(std::string(Table_Dashes));
    for (const int j : index) {
        const Possible_Group& g = out.Groups[static_cast<std::size_t>(j - 1)];
        const symtab::SpaceGroup_Entry_Type& e = symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry));
        const std::string start = io::Format("(i10,a,a,a,a)", {e.IT_Number, std::string(19, ' '), Listed_Symbol(e.HM_Symbol.value),
                                                               std::string(10, ' '), e.Hall_Symbol.value.substr(0, 15)});
        both(s.Powder_Data ? start + io::Format("(f8.2)", {merits[static_cast<std::size_t>(j - 1)]})
                           : start + io::Format("(i8)", {g.Absences}));
    }
    // Only the listing file gets this table; the information window ends with the possible groups.
    Write_Rejected_Groups(out, d);
    return out;
}

// Each check before the probe shows its own message and returns, so the information window and the
// listing are touched only once there is a result.
void Test_Space_Groups(Sgprobe_Settings& s)
{
    static std::string system_name;
    const std::string file = Reflection_File_Name(s);
    // A folder or an unreadable file is named as such, not as missing.
    if (const std::string problem = io::File_Reading_Problem(file, "Sorry, not found the reflection file " + file);
        !problem.empty()) {
        mb::Error_Message(problem);
        return;
    }
    // A bare name, so the listing lands in the current folder, the one that the start or Browse
    // entered: code "abc" gives "abc.spg".
    const std::string listing = std::string(text::Trimmed(s.Code)) + ".spg";
    std::vector<std::string> lines;
    std::string why;
    bool unended = false;
    // Told from bytes once and read whole: a file of no text is refused before any line is read.
    if (!Read_Text_Lines(file, lines, why, &unended)) {
        mb::Error_Message(why);
        return;
    }
    Reflection_Data data;
    const std::string error = Read_Reflections(lines, file, s, data, unended);
    // A file that gives no test keeps the listing of the last one.
    if (!error.empty()) {
        mb::Error_Message(error);
        return;
    }
    if (unended && !lines.empty() && !text::Is_Blank(lines.back()))
        mb::Warning_Message(halvane::reading::Unended_Line_Warning(file, static_cast<int>(lines.size())));
    const Test_Output out = Probe_Space_Groups(s, data, system_name);
    for (std::size_t k = 0; k < out.Info.size(); ++k) {
        if (k == 0)
            mb::Write_Info_Window(out.Info[k], 1);
        else
            mb::Write_Info_Window(out.Info[k]);
    }
    // The information window is filled before this, so the result can still be read there when the
    // file cannot be written.
    if (io::Write_Whole_File(listing, out.Listing) != 0)
        mb::Error_Message("The listing file " + listing + " could not be written");
    // Shown last, after the listing is written, so a stopped or unranked test still leaves on file
    // the lines gathered up to that point.
    if (!out.Stop.empty()) mb::Stop_Message(out.Stop);
    if (!out.Error.empty()) mb::Error_Message(out.Error);
}

}  // namespace bremtok::sgprobe
