// Reader of a phase's block in each pattern: scale, widths, cell, orientation, asymmetry, size,
// strain, shifts, further parameters and special reflections, then the propagation vectors.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/propagation_vectors.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Slots of the record (see Phase_Pattern_Params).
constexpr int Last_Fixed_Slot = 97;   // the further parameters and special reflections follow
// Direction d keeps its ratio in slot 83 + 2d and its fraction in slot 84 + 2d, so five directions
// fill slots 85 to 94. A sixth would land on 95 and 96, which belong to the phase-shift pair.
constexpr int Max_PO_Directions = 5;

// Both accessors hand out references into the job's shared tables, so a line read through them
// changes the job at once, even when a later line of the block fails.
Real& Value(int ph, int s, int m) { return Job().Phase_Params.Phase_Par(ph, s, m); }
Real& Code(int ph, int s, int m) { return Job().Phase_Params.Phase_Par_Code(ph, s, m); }

// The layout decides what a slot means: slot 17 is Shape1 in the powder layout but Ext5 here. The
// scale, width and layout readers all ask this one test, so that they agree on the lines to
// expect.
bool Integrated_Layout(int ph, int m)
{
    return std::abs(Job().Phases.Irf(ph, m)) == 4 || Job().Flags.Cry == 4;
}

// One line of reals into the values, or the codewords, of the slots in order; the line holds
// the first `required` of them at least (-1: all).
bool Read_Slot_Line(int ph, int m, std::span<const int> slots, bool codes, int required = -1)
{
    // The items refer to the table entries themselves and the format gets one 'f' per slot, so the
    // order of `slots` is the order of the numbers on the line.
    std::vector<io::In_Item> items;
    items.reserve(slots.size());
    for (int s : slots) items.emplace_back(codes ? Code(ph, s, m) : Value(ph, s, m));
    return Read_Pcr_Values(std::string(slots.size(), 'f'), items, {.required = required});
}

// A braced list does not convert to a span, hence this overload. The list lives until the caller's
// full expression ends, which covers the read.
bool Read_Slot_Line(int ph, int m, std::initializer_list<int> slots, bool codes, int required = -1)
{
    return Read_Slot_Line(ph, m, std::span<const int>(slots.begin(), slots.size()), codes, required);
}

// A value line and the code line of the same slots.
bool Read_Slot_Pair(int ph, int m, std::initializer_list<int> slots, int values = -1, int codes = -1)
{
    // The && keeps file order: the code line is consumed only after the value line was read.
    return Read_Slot_Line(ph, m, slots, false, values) && Read_Slot_Line(ph, m, slots, true, codes);
}

// Both ends are included: 21 to 26 means six numbers on the value line and six on the code line.
// Joining two neighbouring ranges into one call would ask for two longer lines instead of four
// short ones.
bool Read_Slot_Range_Pair(int ph, int m, int first, int last, int values = -1, int codes = -1)
{
    std::vector<int> slots;
    for (int s = first; s <= last; ++s) slots.push_back(s);
    return Read_Slot_Line(ph, m, slots, false, values) && Read_Slot_Line(ph, m, slots, true, codes);
}

// The items of a line pair of nd domain fractions from fraction `from` on, as they are written:
// a last group holds the fractions left (its last one has no code: it is one less the others).
struct Pair_Items {
    int values = 6, codes = 6;
};
// For 14 domains the group from 6 is full (14 > 12), six values and six codes; the group from 12
// needs 14 - 12 + 1 = 3 values, fractions 12 to 14, and 2 codes.
Pair_Items Domain_Group(int nd, int from)
{
    const int to = from + 5;
    if (from < 18 && nd > to + 1) return {};
    return {std::min(nd - from + 1, 6), from == 18 ? 6 : nd - from};
}

// ---- Scale, extinction and widths -------------------------------------------------------

bool Read_Scale_Lines(int ph, int m)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    const int npr = job.Phases.Npr(ph, m);
    auto v = [&](int s) -> Real& { return Value(ph, s, m); };

    if (Integrated_Layout(ph, m)) {
        // The scale line of this layout has no Strain-Model field. The model is held per phase and
        // steers the strain lines later in the block, so a value left by another pattern must not
        // survive.
        pp.Strain_Model(ph) = 0;
        const int domains = job.Phases.N_Domains(ph);
        // Without domains six scale factors and their count; with them the scale and up to five
        // fractions of domains with their codes, the sixth fraction without one.
        if (domains == 0) {
            // The writer leaves the count out when it is 0.
            pp.Num_ScaleFact(ph, m) = 0;
            if (!Read_Pcr_Values("ffffffi", {v(1), v(2), v(3), v(4), v(5), v(12), pp.Num_ScaleFact(ph, m)},
                                 {.required = 6, .names = "Sc1 Sc2 Sc3 Sc4 Sc5 Sc6 Num_ScaleFact"}))
                return false;
        } else if (!Read_Slot_Line(ph, m, {1, 2, 3, 4, 5, 12}, false, std::min(domains + 1, 6))) {
            return false;
        }
        // Three domains give four values (scale and three fractions) and three codes, the last
        // fraction having none. From six domains on the last fraction is not on this line, so all
        // six numbers have codes.
        if (!Read_Slot_Line(ph, m, {1, 2, 3, 4, 5, 12}, true, domains == 0 || domains >= 6 ? 6 : domains)) return false;
    } else {
        if (!Read_Pcr_Values("ffffffi", {v(1), v(17), v(2), v(18), v(19), v(20), pp.Strain_Model(ph)},
                             {.names = "Scale Shape1 Bov Str1 Str2 Str3 Strain-Model"}))
            return false;
        // Profiles below 4 and profile 7 drop whatever shape was written; profile 5 holds it at
        // 0.00001 or more, so a written 0 becomes 0.00001.
        if (npr < 4 || npr == 7)
            v(17) = 0.0f;
        else if (npr == 5)
            v(17) = std::max(v(17), 1.0e-5f);
        if (!Read_Slot_Line(ph, m, {1, 17, 2, 18, 19, 20}, true)) return false;
        // Cleared after the code line is read, since the read would otherwise put the file's
        // codewords back. The line must still be present in the file.
        if (npr < 4)
            for (int s = 17; s <= 20; ++s) Code(ph, s, m) = 0.0f;
    }

    const int nsf = pp.Num_ScaleFact(ph, m);
    const int nd = job.Phases.N_Domains(ph);
    // Entries that do not fit the first line go on in groups of six: slots 20 to 25, 26 to 31,
    // then 32 to 34 and 36 to 38, with 35 left out. The count of scale factors opens these groups
    // in either layout, the count of domains only when Irf is 4 or -4.
    if (nsf > 6 || (nd > 6 && std::abs(job.Phases.Irf(ph, m)) == 4)) {
        // More than six scale factors make each group full; otherwise its length follows from the
        // number of domains.
        const auto group = [&](int from) { return nsf > 6 ? Pair_Items{} : Domain_Group(nd, from); };
        if (!Read_Slot_Range_Pair(ph, m, 20, 25, group(6).values, group(6).codes)) return false;
        if ((nsf > 12 || nd > 12) && !Read_Slot_Range_Pair(ph, m, 26, 31, group(12).values, group(12).codes)) return false;
        if ((nsf > 18 || nd > 18) && !Read_Slot_Pair(ph, m, {32, 33, 34, 36, 37, 38}, group(18).values, group(18).codes))
            return false;
    }
    return true;
}

bool Read_Width_Lines(int ph, int m)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    auto v = [&](int s) -> Real& { return Value(ph, s, m); };

    if (Integrated_Layout(ph, m)) {
        // No Size-Model field exists on the extinction line. With 0 here, Read_Size_Model_Lines
        // later consumes nothing for this phase.
        pp.Size_Model(ph) = 0;
        if (!Read_Pcr_Values("fffffffi", {v(13), v(14), v(15), v(16), v(17), v(18), v(19), pp.Ext_Model(ph)},
                             {.names = "Ext1 Ext2 Ext3 Ext4 Ext5 Ext6 Ext7 Ext-Model"}))
            return false;
        if (!Read_Slot_Line(ph, m, {13, 14, 15, 16, 17, 18, 19}, true)) return false;
        // A codeword on Ext1 asks for an extinction refinement, so a missing model becomes 1: code
        // 21.0 with model 0 gives model 1. The code line has to be read before this test.
        if (std::fabs(Code(ph, 13, m)) > 0.001f && pp.Ext_Model(ph) == 0) pp.Ext_Model(ph) = 1;
        return true;
    }
    if (!Read_Pcr_Values("fffffffi", {v(3), v(4), v(5), v(15), v(16), v(34), v(51), pp.Size_Model(ph)},
                         {.names = "U V W X Y GauSiz LorSiz Size-Model"}))
        return false;
    Real sum = 0.0f;
    // Magnitudes are added because terms of opposite sign would cancel: U = 0.1 and V = -0.1 give
    // 0.2, which passes, where a plain sum would give 0 and refuse the phase.
    for (int s : {3, 4, 5, 15, 16, 34, 51}) sum += std::fabs(v(s));
    // Widths that are all zero are accepted when the pattern has a resolution setting (Res not 0);
    // without one the phase would have no peak width at all.
    if (sum < 1.0e-6f && job.Patterns.Res(m) == 0) {
        Set_Pcr_Error({io::Format("(a,i2,a)", {" Zero half-width parameters for phase", ph,
                                               " and NO resolution-file provided! "}),
                       " Please provide a resolution file (Res/=0) or give appropriate values for U,V,W,X,Y .."});
        return false;
    }
    return Read_Slot_Line(ph, m, {3, 4, 5, 15, 16, 34, 51}, true);
}

// ---- Cell, asymmetry and preferred orientation ------------------------------------------

// The cell written on the second line of a phase's reflection file ("CELL:" and six numbers)
// replaces the control file's when the two differ by more than 4 in all.
bool Check_Cell_In_Reflection_File(int ph, int m)
{
    const std::string name(text::Trimmed(Job().Phases.Hkl_File(ph, m).value));
    std::vector<std::string> head;
    std::string refusal;
    // Failure comes in two forms: a false return for a file that does not open, and a filled
    // `refusal` for one whose lines are not accepted.
    if (!Read_Head_Lines(name, 2, head, refusal)) {
        Set_Pcr_Error({" => Error opening the file " + name + " when checking cell parameters"});
        return false;
    }
    if (!refusal.empty()) {
        Set_Pcr_Error({" => The reflection file of phase " + std::to_string(ph) + " cannot be read", " " + refusal});
        return false;
    }
    // A file with fewer than two lines, or without the CELL: mark, is no error: the control file's
    // cell stands.
    if (head.size() < 2) return true;
    const std::string& second = head[1];
    // Index counts from 1 and gives 0 for no match. With CELL: starting at the third character i
    // is 3, and the numbers begin at offset 3 - 1 + 5 = 7, just past the colon.
    const std::size_t i = text::Index(second, "CELL:");
    if (i == 0) return true;
    std::array<float, 6> c{};
    // The numbers start right after the colon ("CELL:5.50" is 5.50); the six are held as a
    // control file's, a cell written there being the file's own.
    const std::string_view numbers = std::string_view(second).substr(i - 1 + 5);
    // The lower limit is the smallest normal single-precision number, which turns away 0 and
    // negative values; a zero length or angle gives no cell.
    const halvane::reading::Range length{0x1p-126, halvane::reading::Default_Bound, "above 0"};
    const halvane::reading::Range angle{0x1p-126, 180.0, "above 0 and at most 180"};
    refusal =
        halvane::reading::Read_Items({name, 2, numbers}, {{c[0], "a", length}, {c[1], "b", length}, {c[2], "c", length},
                                                         {c[3], "alpha", angle}, {c[4], "beta", angle}, {c[5], "gamma", angle}});
    if (!refusal.empty()) {
        Set_Pcr_Error({" => The cell on the second line of the reflection file of phase " + std::to_string(ph) + " cannot be read",
                       " " + refusal});
        return false;
    }
    Real diff = 0.0f;
    // Lengths and angles are summed together. An a of 5.60 against 5.50 gives 0.1 and changes
    // nothing; a gamma of 120 against 90 gives 30, and all six numbers are replaced, not just
    // gamma.
    for (int k = 1; k <= 6; ++k) diff += std::fabs(Value(ph, 5 + k, m) - c[k - 1]);
    if (diff > 4.0f)
        for (int k = 1; k <= 6; ++k) Value(ph, 5 + k, m) = c[k - 1];
    return true;
}

// Fills slots 6 to 11 with a, b, c, alpha, beta, gamma. They keep that meaning until
// Apply_Cell_Constraints overwrites them with metric terms, so a comparison with another cell has
// to happen here.
bool Read_Cell_Lines(int ph, int m)
{
    Job_Model& job = Job();
    auto v = [&](int s) -> Real& { return Value(ph, s, m); };
    if (!Read_Pcr_Data_Line("ffffff") ||
        !Read_Pcr_Line_Values({v(6), v(7), v(8), v(9), v(10), v(11)}, {.names = "a b c alpha beta gamma"}))
        return false;
    // The remark after the numbers is kept once per phase, from pattern 1, with its '#': a line
    // ending in "#box" stores "#box". It is taken before the code line is read, while FMT_Line
    // stands for the cell line.
    if (m == 1) {
        const std::string& line = job.Flags.FMT_Line.value;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) job.Phase_Params.Cell_Info(ph) = std::string_view(line).substr(hash);
    }
    // The check may replace the values, but the codewords still come from the control file, on the
    // line read next.
    if (std::abs(job.Phases.Jbt(ph)) == 3 && !job.Phases.Hkl_File(ph, m).blank() && !Check_Cell_In_Reflection_File(ph, m))
        return false;
    return Read_Slot_Line(ph, m, {6, 7, 8, 9, 10, 11}, true);
}

// Nor 1 has no lines of its own and uses slot 12 from the layout lines, so this must run after
// them. Nor 2 and 3 read a count and one line per direction; other models read nothing.
bool Read_Preferred_Orientation_Model(int ph, int m)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    const int nor = job.Patterns.Nor(m);
    if (nor == 1) {
        if (Value(ph, 12, m) < 1.0e-5f) Value(ph, 12, m) = 1.0f;
        return true;
    }
    if (nor != 2 && nor != 3) return true;

    Integer& naxes = pp.PO_Naxes(ph, m);
    // The integration steps belong to the Wright model (Nor 3) alone.
    if (!Read_Pcr_Values("ii", {naxes, pp.PO_Int_Steps(ph, m)}, {.required = nor == 3 ? 2 : 1, .names = "Naxes N_Int_steps"}))
        return false;
    if (pp.PO_Int_Steps(ph, m) == 0 && nor == 3) pp.PO_Int_Steps(ph, m) = 20;
    // Both limits are tested before the loop, because the count drives the slot numbers and the
    // direction index written there.
    if (naxes > Max_PO_Directions) {
        Set_Pcr_Error(-2, {"  Maximum 5 preferred orientation directions"});
        return false;
    }
    if (naxes < 0) {
        Set_Pcr_Error({" Negative number of preferred orientation directions (naxes): " + std::to_string(naxes),
                       Pcr_Line_Report()});
        return false;
    }
    // A line holds the direction's three indices, then ratio and code, then fraction and code.
    // Direction 2 uses slots 87 and 88. A ratio below 0.00001, negative ones included, becomes 1.
    for (int d = 1; d <= naxes; ++d) {
        const int ratio = 83 + 2 * d, fraction = 84 + 2 * d;
        if (!Read_Pcr_Values("fffffff", {pp.PO_Direction(1, d, ph, m), pp.PO_Direction(2, d, ph, m),
                                          pp.PO_Direction(3, d, ph, m), Value(ph, ratio, m), Code(ph, ratio, m),
                                          Value(ph, fraction, m), Code(ph, fraction, m)}))
            return false;
        if (Value(ph, ratio, m) < 1.0e-5f) Value(ph, ratio, m) = 1.0f;
        if (d == 1) {
            // Direction 1 is the phase line's preferred-orientation vector.
            job.Phases.Pr1(ph, m) = pp.PO_Direction(1, 1, ph, m);
            job.Phases.Pr2(ph, m) = pp.PO_Direction(2, 1, ph, m);
            job.Phases.Pr3(ph, m) = pp.PO_Direction(3, 1, ph, m);
        }
    }
    // The last direction's fraction carries no codeword: with three directions slot 90 is cleared,
    // with one slot 86. The test for at least one direction matters, since with none this would
    // clear slot 84, a shift-model term.
    if (naxes >= 1) Code(ph, 84 + 2 * naxes, m) = 0.0f;
    return true;
}

// The asymmetry, time-of-flight shift, phase-shift and preferred-orientation lines of the
// powder layout; in the integrated-intensity layout the x-Lambda/2 pair instead.
bool Read_Layout_Lines(int ph, int m)
{
    Job_Model& job = Job();
    if (Integrated_Layout(ph, m)) {
        // The cell codes just read by Read_Cell_Lines are dropped, so the cell is not refined from
        // integrated intensities. It also keeps the gamma code test in Apply_Cell_Constraints from
        // changing the Laue class.
        for (int s = 6; s <= 11; ++s) Code(ph, s, m) = 0.0f;
        return Read_Slot_Range_Pair(ph, m, 35, 39);
    }
    const int npr = job.Phases.Npr(ph, m);
    const bool tof = job.Patterns.Uni(m) == 1;
    if (npr == 7) {
        if (!Read_Slot_Pair(ph, m, {12, 13, 14, 35, 36, 37, 41, 42})) return false;
        // The eight-number lines are consumed as for other data, but of a time-of-flight pattern
        // only slots 12 and 13 keep what was read.
        if (tof)
            for (int s : {14, 35, 36, 37, 41, 42}) Value(ph, s, m) = Code(ph, s, m) = 0.0f;
    } else if (!Read_Slot_Pair(ph, m, {12, 13, 14, 35, 36, 37})) {
        return false;
    }
    if (tof && npr == 10) {
        // A line of six fields of which the first four are the thermal shape terms.
        auto v = [&](int s) -> Real& { return Value(ph, s, m); };
        auto c = [&](int s) -> Real& { return Code(ph, s, m); };
        if (!Read_Pcr_Values("ffffff", {v(60), v(61), v(62), v(63)}) ||
            !Read_Pcr_Values("ffffff", {c(60), c(61), c(62), c(63)}))
            return false;
    }
    if (job.Phases.Ph_Shift(ph, m) != 0 && !Read_Slot_Pair(ph, m, {95, 96, 97})) return false;
    return Read_Preferred_Orientation_Model(ph, m);
}

// ---- Shifts, size, strain and further parameters ----------------------------------------

// The D2 and D4 terms of the shift models of a crystal class (ModS 101 to 114, -102).
bool Read_Shift_Class_Lines(int ph, int m, int mods)
{
    // A run is one inclusive slot range with its own value line and code line. The second set
    // starts at slot 70 whatever the length of the first: class 103 reads 64 to 66, then 70 to 75,
    // four lines in all.
    struct Run {
        int first, last;
    };
    std::vector<Run> runs;
    if (mods == 101)
        runs = {{64, 69}, {70, 74}, {75, 79}, {80, 84}};
    else if (mods == 102 || mods == -102)
        runs = {{64, 67}, {70, 74}, {75, 78}};
    else if (mods == 103)
        runs = {{64, 66}, {70, 75}};
    else if (mods >= 104 && mods <= 107)
        runs = {{64, 65}, {70, 73}};
    else if (mods >= 108 && mods <= 112)
        runs = {{64, 65}, {70, 72}};
    else if (mods == 113 || mods == 114)
        runs = {{64, 64}, {70, 71}};
    for (const Run& r : runs)
        if (!Read_Slot_Range_Pair(ph, m, r.first, r.last)) return false;
    return true;
}

// Reads the shifts and the model number, which then decides what follows: an axis, the terms of a
// crystal class, a list of conditions, or nothing, as for 0 or 2.
bool Read_Shift_Lines(int ph, int m)
{
    Phase_Pattern_Params& pp = Job().Phase_Params;
    Integer& mods = pp.ModS(ph);
    if (!Read_Pcr_Values("fffi", {Value(ph, 38, m), Value(ph, 39, m), Value(ph, 40, m), mods})) return false;
    if (!Read_Slot_Line(ph, m, {38, 39, 40}, true)) return false;

    if (std::abs(mods) == 1)
        return Read_Pcr_Values("fff", {pp.Shift_Axis(1, ph), pp.Shift_Axis(2, ph), pp.Shift_Axis(3, ph)});
    // Tested ahead of the negative models, because -102 would otherwise be taken as a list of 102
    // conditions.
    if (mods == -102 || (mods >= 101 && mods <= 114)) return Read_Shift_Class_Lines(ph, m, mods);
    if (mods < -1) {
        if (std::abs(mods) > N_Cond_Max) {
            Set_Pcr_Error({" Too many shift conditions! "});
            return false;
        }
        // A model of -3 means three condition lines, each with five integers, a value and its
        // code; the values go to slots 64, 65 and 66.
        for (int k = 1; k <= -mods; ++k) {
            auto n = [&](int i) -> Integer& { return pp.Shift_Condition(i, k, ph); };
            if (!Read_Pcr_Values("iiiiiff", {n(1), n(2), n(3), n(4), n(5), Value(ph, 63 + k, m), Code(ph, 63 + k, m)}))
                return false;
        }
    }
    return true;
}

// Models 1 and -1 read a platelet axis, -2 to -9 as many condition lines, and magnitudes from 15
// on the slots from 51. The others read nothing here.
bool Read_Size_Model_Lines(int ph, int m)
{
    Phase_Pattern_Params& pp = Job().Phase_Params;
    const int s = pp.Size_Model(ph);
    if (std::abs(s) == 1)
        return Read_Pcr_Values("fff", {pp.Platelet_Vector(1, ph), pp.Platelet_Vector(2, ph), pp.Platelet_Vector(3, ph)});
    if (s >= -9 && s <= -2) {
        // The model is held per phase while this runs for each contributing pattern, so the count
        // restarts here; otherwise a second pattern would add to the first one's. It counts
        // conditions whose first three reals are all zero.
        pp.N_Size_Zero_Cond(ph) = 0;
        for (int k = 1; k <= -s; ++k) {
            auto n = [&](int i) -> Integer& { return pp.Size_Condition_Int(i, k, ph); };
            auto x = [&](int i) -> Real& { return pp.Size_Condition_Real(i, k, ph); };
            if (!Read_Pcr_Values("iiifffffff",
                                 {n(1), n(2), n(3), x(1), x(2), x(3), x(4), x(5), Value(ph, 50 + k, m), Code(ph, 50 + k, m)}))
                return false;
            if (x(1) == 0.0f && x(2) == 0.0f && x(3) == 0.0f) ++pp.N_Size_Zero_Cond(ph);
        }
        return true;
    }
    // Model 30 is left out because Read_Size_Strain_Lines reads slots 51 to 56 for it; taking it
    // here as well would consume two lines too many.
    if (std::abs(s) >= 15 && s != 30) {
        if (!Read_Slot_Range_Pair(ph, m, 51, 56)) return false;
        const int a = std::abs(s);
        if (a == 15 || a == 16 || a == 21) return Read_Slot_Range_Pair(ph, m, 57, 59);
    }
    return true;
}

// Str and the strain model together fix how many line pairs follow. Models that start at slot 18
// overwrite Str1 to Str3 from the scale line, so this has to come after it.
bool Read_Strain_Model_Lines(int ph, int m)
{
    const Job_Model& job = Job();
    const int str = job.Phases.Str(ph);
    const int t = job.Phase_Params.Strain_Model(ph);
    // Model 0 returns ahead of the Str -1 test, so slots 51 to 56 are read for Str -1 only when a
    // strain model is set.
    if (t == 0) return Read_Slot_Range_Pair(ph, m, 21, 26) && Read_Slot_Range_Pair(ph, m, 27, 32);
    if (str == -1 && !Read_Slot_Range_Pair(ph, m, 51, 56)) return false;
    switch (t) {
        case 1:
            return Read_Slot_Range_Pair(ph, m, 18, 22) && Read_Slot_Range_Pair(ph, m, 23, 27) &&
                   (str == 4 || Read_Slot_Range_Pair(ph, m, 28, 32));
        case 2:
        case -2: return Read_Slot_Range_Pair(ph, m, 18, 22) && Read_Slot_Range_Pair(ph, m, 23, 26);
        case 3: return Read_Slot_Range_Pair(ph, m, 18, 23);
        case 4: case 5: case 6: case 7:
            return Read_Slot_Range_Pair(ph, m, 18, 21) && (str != 4 || Read_Slot_Range_Pair(ph, m, 22, 25));
        case 8: case 9: case 10: case 11: case 12:
            if (str == 4) return Read_Slot_Range_Pair(ph, m, 18, 21) && Read_Slot_Range_Pair(ph, m, 22, 25);
            return Read_Slot_Range_Pair(ph, m, 18, 20);
        case 13:
        case 14: return Read_Slot_Range_Pair(ph, m, 18, 22);
        default: return true;
    }
}

// Size lines come first, then strain lines, then the single line of slot 33. With Str 1, size
// model 15, strain model 3 and Npr 7 the pairs are 51 to 56, 57 to 59 and 18 to 23, then slot 33:
// seven lines.
bool Read_Size_Strain_Lines(int ph, int m)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    const int str = job.Phases.Str(ph);
    if (str <= 1 || str == 4) {
        if (!Read_Size_Model_Lines(ph, m)) return false;
        if (str == 0) {
            if (pp.Strain_Model(ph) == 7 &&
                !Read_Pcr_Values("fff", {pp.Strain_Axis(1, ph), pp.Strain_Axis(2, ph), pp.Strain_Axis(3, ph)}))
                return false;
            if (pp.Strain_Model(ph) > 8 && !Read_Slot_Range_Pair(ph, m, 21, 25)) return false;
        }
    }
    if ((str == 2 || pp.Size_Model(ph) == 30) && !Read_Slot_Range_Pair(ph, m, 51, 56)) return false;
    if (std::abs(str) == 1 || str == 4) {
        if (!Read_Strain_Model_Lines(ph, m)) return false;
    } else if (str == 3) {
        if (!Read_Slot_Range_Pair(ph, m, 51, 56) || !Read_Slot_Range_Pair(ph, m, 21, 26) ||
            !Read_Slot_Range_Pair(ph, m, 27, 32))
            return false;
    }
    // Value and code share one line here, unlike the range pairs above. Profiles below 7 do not
    // have the line even with a strain model.
    if (pp.Strain_Model(ph) != 0 && job.Phases.Npr(ph, m) >= 7)
        return Read_Pcr_Values("ff", {Value(ph, 33, m), Code(ph, 33, m)});
    return true;
}

bool Read_Further_Parameters(int ph, int m)
{
    Job_Model& job = Job();
    const int furth = job.Phases.Furth(ph);
    // Checked before the loop, since the count is used directly as an index into the labels and
    // the parameter slots.
    if (furth < 0 || furth > N_Amplitude_Max) {
        Set_Pcr_Error({io::Format("(a,i2,a)", {" Wrong number of further parameters for phase", ph, ": Furth = "}) +
                       std::to_string(furth)});
        return false;
    }
    for (int k = 1; k <= furth; ++k)
        if (!Read_Pcr_Values("9ff", {job.Phase_Params.Furth_Label(k, ph), Value(ph, 97 + k, m), Code(ph, 97 + k, m)}))
            return false;
    // With three further parameters slots 98 to 100 are filled and the base becomes 100.
    // Read_Special_Reflections counts on from this base, so it must run after this.
    job.Phase_Params.Phase_Par_Base(ph) = Last_Fixed_Slot + furth;
    return true;
}

// ---- Cell constraints and the metric ----------------------------------------------------

bool Apply_Cell_Constraints(int ph, int m)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    auto& cell = pp.Cell_Work.Cell;
    // Set_Cell_Constraints works on the shared Cell_Work, so the cell is loaded from the slots
    // first and the constrained cell and its metric are picked up from there right after.
    for (int k = 1; k <= 6; ++k) cell(k) = Value(ph, 5 + k, m);
    if (!Set_Cell_Constraints(ph, m)) {
        Set_Pcr_Error({io::Format("(a,i2,a,i2,a)", {" Bad cell parameters for phase", ph, " in pattern", m,
                                                     ": no cell can be built from them"})});
        return false;
    }
    // Kept by design, but said: the file's value or codeword is not the one refined.
    for (const std::string& note : Take_Cell_Constraint_Notes()) {
        Write_Message(note);
        if (io::Is_Unit_Open(7)) io::Write_Record(7, note);
    }
    // Saved before slots 6 to 11 change meaning below; from then on the lengths and angles of this
    // pattern are found in Cell_Pattern, not in the slots.
    for (int k = 1; k <= 6; ++k) pp.Cell_Pattern(k, ph, m) = cell(k);

    const int jbt = std::abs(job.Phases.Jbt(ph));
    Integer& laue = job.Phases.Laue(ph);
    if ((jbt == 1 || jbt == 5 || jbt == 10 || jbt == 15) && (laue < 8 || laue > 12)) {
        const Real off = std::fabs(cell(4) - 90.0f) + std::fabs(cell(5) - 90.0f) + std::fabs(cell(6) - 120.0f);
        // A cell of 90, 90, 120 gives off = 0; if gamma also has a codeword above 0.5 in
        // magnitude, the Laue class becomes 10. Classes 8 to 12 are left as they are.
        if (off < 0.001f && std::fabs(Code(ph, 11, m)) > 0.5f) laue = 10;
    }

    const auto& g = pp.Cell_Work.Metric;
    const std::array<Real, 6> q{g(1, 1), g(2, 2), g(3, 3), g(2, 3), g(1, 3), g(1, 2)};
    // The codewords of slots 6 to 11 stay in place while the values become the six metric terms,
    // in the order 11, 22, 33, 23, 13, 12.
    for (int k = 1; k <= 6; ++k) Value(ph, 5 + k, m) = q[k - 1];

    // The cross terms enter once, without a factor of 2, so q[3] to q[5] count as full
    // coefficients: (1, 1, 0) gives q[0] + q[1] + q[5].
    auto squared = [&](Real x, Real y, Real z) {
        return q[0] * x * x + q[1] * y * y + q[2] * z * z + q[3] * y * z + q[4] * x * z + q[5] * x * y;
    };
    auto po = [&](int d) {
        pp.PO_Direction(4, d, ph, m) =
            squared(pp.PO_Direction(1, d, ph, m), pp.PO_Direction(2, d, ph, m), pp.PO_Direction(3, d, ph, m));
    };
    auto axis = [&](Table<Real, 2>& v) { v(4, ph) = squared(v(1, ph), v(2, ph), v(3, ph)); };
    // Component 4 of a vector holds its quadratic form in the metric. Direction 1 is done for any
    // Nor because it comes from the phase line; the vectors must have been read by now, hence this
    // step's place late in the block.
    po(1);
    axis(pp.Strain_Axis);
    axis(pp.Platelet_Vector);
    axis(pp.Shift_Axis);
    const int nor = job.Patterns.Nor(m);
    if (nor == 2 || nor == 3)
        for (int d = 1; d <= pp.PO_Naxes(ph, m); ++d) po(d);
    return true;
}

// ---- One pattern, the propagation vectors -----------------------------------------------

bool Read_Pattern_Block(int ph, int m)
{
    // The calls follow the order of the lines in the control file, and several of them decide from
    // flags read by earlier ones which lines exist. Moving one would make the readers after it
    // take the wrong lines.
    Job_Model& job = Job();
    Phase_Setup& phs = job.Phases;
    const bool tof = job.Patterns.Uni(m) == 1;
    // Direction 1 of the orientation model is the phase line's vector.
    job.Phase_Params.PO_Direction(1, 1, ph, m) = phs.Pr1(ph, m);
    job.Phase_Params.PO_Direction(2, 1, ph, m) = phs.Pr2(ph, m);
    job.Phase_Params.PO_Direction(3, 1, ph, m) = phs.Pr3(ph, m);

    if (!Read_Scale_Lines(ph, m)) return false;
    // Has to follow the scale lines, which fill slot 17 with the written shape and code.
    if (std::abs(phs.Jbt(ph)) == 2 && tof) Value(ph, 17, m) = Code(ph, 17, m) = 0.0f;
    if (!Read_Width_Lines(ph, m)) return false;
    if (std::abs(phs.Irf(ph, m)) != 4 && (phs.Npr(ph, m) == 11 || tof) && !Read_Slot_Range_Pair(ph, m, 46, 50))
        return false;
    if (!Read_Cell_Lines(ph, m) || !Read_Layout_Lines(ph, m)) return false;
    if (job.Patterns.Ratio_Negative(m) == 1 && !Read_Slot_Range_Pair(ph, m, 43, 45)) return false;
    const int npr = phs.Npr(ph, m);
    // Profile 7 is left out because its slots 41 and 42 were already read with the layout lines.
    if ((npr == 4 || npr > 7) && !Read_Pcr_Values("ffff", {Value(ph, 41, m), Code(ph, 41, m), Value(ph, 42, m), Code(ph, 42, m)}))
        return false;
    if (phs.Sol(ph) == 1 && !Read_Shift_Lines(ph, m)) return false;
    if (!Read_Size_Strain_Lines(ph, m)) return false;
    if (phs.Furth(ph) != 0 && std::abs(phs.Jbt(ph)) == 4 && !Read_Further_Parameters(ph, m)) return false;
    if (!Apply_Cell_Constraints(ph, m)) return false;
    Read_Special_Reflections(ph, m);
    // Read_Special_Reflections returns nothing and reports through the shared error state, so that
    // state is the result of the block.
    return !Pcr_Failed();
}

// Vectors belong to the phase, so they are read once, after the blocks of its patterns. Each takes
// a line of components and a line of codes.
void Read_Propagation_Vectors(int ph)
{
    Job_Model& job = Job();
    Phase_Setup& phs = job.Phases;
    const int nvk = phs.Nvk(ph);
    if (nvk == 0) return;
    if (nvk > N_EQ) {
        Set_Pcr_Error({io::Format("(a,i2,a)", {" Too many propagation vectors for phase", ph, ": Nvk = "}) +
                       std::to_string(nvk) + " (at most 384)"});
        return;
    }
    for (int kv = 1; kv <= nvk; ++kv) {
        if (!Read_Pcr_Values("fff", {phs.Kvec(ph, kv, 1), phs.Kvec(ph, kv, 2), phs.Kvec(ph, kv, 3)})) return;
        if (!Read_Pcr_Values("fff", {phs.Kvec_Code(ph, kv, 1), phs.Kvec_Code(ph, kv, 2), phs.Kvec_Code(ph, kv, 3)}))
            return;
    }
    // A negative Nvk reads no vectors and ends here, as do phases whose Jbt is not 1 or -1; the
    // steps below are for the rest.
    if (nvk < 1 || std::abs(phs.Jbt(ph)) != 1) return;

    Logical& not_equivalent = phs.K_Not_Equivalent(ph);
    not_equivalent = false;
    const std::string lattice = phs.Spg(ph).Lattice_Letter.value;
    for (int kv = 1; kv <= nvk && !not_equivalent; ++kv)
        if (!halvane::kvectors::Is_K_Equivalent_To_Minus_K({phs.Kvec(ph, kv, 1), phs.Kvec(ph, kv, 2), phs.Kvec(ph, kv, 3)},
                                                          lattice))
            not_equivalent = true;

    if (not_equivalent) {
        if (nvk == 1 && phs.Nvk_Negative(ph) == "N") {
            Set_Pcr_Error(-2, {"  K is not equivalent to -K and you have provided only a single vector: put Nvk=-1!"});
            return;
        }
        std::string probe;
        // A line with "Chiral" is optional, so the next line is looked at first. Reaching the end
        // of the file here is no failure, hence the error code is reset. The flag stays true only
        // if the line is found; any other line is stepped back for the next reader.
        if (!Read_Pcr_Raw_Line(probe, false)) {
            job.Error.Read_Error_Code = 0;
            not_equivalent = false;
        } else if (probe.find("Chiral") != std::string::npos) {
            // Read again, now into the debug copy: the probe only looked.
            Step_Back_Pcr_Line();
            Read_Pcr_Raw_Line(probe, true);
            // The Chiral line is followed by one line per pattern, with the value and code of slot
            // 39.
            for (int m = 1; m <= job.Flags.N_Patterns; ++m)
                if (!Read_Pcr_Values("ff", {Value(ph, 39, m), Code(ph, 39, m)})) return;
        } else {
            not_equivalent = false;
            Step_Back_Pcr_Line();
        }
    }
    for (int m = 1; m <= job.Flags.N_Patterns; ++m)
        if (phs.Irf(ph, m) == 0) phs.Irf(ph, m) = -1;
}

}  // namespace

// Reads the special reflections of one phase in one pattern: four integers into Special_Hkl and
// five parameters with their codes into the slots after the phase's base.
void Read_Special_Reflections(int ph, int m)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    const int n = job.Phases.Nsp_Ref(ph, m);
    if (n == 0) return;
    int c = 0;
    // Reflections of earlier phases in this pattern shift the slots, so phases do not share slot
    // numbers when their bases are equal. Negative counts add nothing.
    for (int p = 1; p < ph; ++p) c += std::max(0, job.Phases.Nsp_Ref(p, m));
    const int b0 = pp.Phase_Par_Base(ph);
    // With base 97, two reflections in earlier phases and three here, the last slot is 97 + 5 * 5
    // = 122, which must not exceed MPAR. The test comes before any slot is written.
    if (n < 0 || b0 + 5 * (c + n) > MPAR) {
        Set_Pcr_Error({io::Format("(a,i2,a,i2,a)", {" Wrong number of special reflections for phase", ph, " in pattern", m,
                                                     ": Nsp_Ref = "}) +
                       std::to_string(n) + (n < 0 ? "" : ", beyond the parameter slots of the phase")});
        return;
    }

    // Sized once for at least 200 reflections per phase and pattern, grown when one needs more.
    auto& hkl = pp.Special_Hkl;
    const int nph = std::max<int>(job.Flags.Nph, ph);
    const int npat = std::max<int>(job.Flags.N_Patterns, m);
    if (!hkl.allocated() || hkl.extent(2) < n || hkl.extent(3) < nph || hkl.extent(4) < npat) {
        const std::int64_t before = hkl.allocated() ? hkl.size() * 4 : 0;
        // The row count does not shrink when another extent forces the growth, so longer lists of
        // other phases still fit.
        const int rows = std::max<int>(std::max(200, n), hkl.allocated() ? static_cast<int>(hkl.extent(2)) : 0);
        if (!hkl.resize(4, rows, nph, npat)) {
            Set_Pcr_Error({" Not enough memory for the special reflections"});
            return;
        }
        // Only the growth is added, at four bytes an element: a first table of 4 by 200 by 2 by 1
        // has 1600 elements and adds 6400.
        job.Dimensions.Allocated_Memory += hkl.size() * 4 - before;
    }

    for (int r = 1; r <= n; ++r) {
        // In the same example the first reflection has b = 97 + 5 * 2 = 107 and fills slots 108 to
        // 112; the third ends at 122.
        const int b = b0 + 5 * (c + r - 1);
        auto v = [&](int k) -> Real& { return Value(ph, b + k, m); };
        auto cw = [&](int k) -> Real& { return Code(ph, b + k, m); };
        if (!Read_Pcr_Values("iiiiffffffffff", {hkl(1, r, ph, m), hkl(2, r, ph, m), hkl(3, r, ph, m), hkl(4, r, ph, m),
                                                 v(1), cw(1), v(2), cw(2), v(3), cw(3), v(4), cw(4), v(5), cw(5)}))
            return;
    }
}

// Reads the blocks of the patterns the phase contributes to, then its propagation vectors. The
// first failed block ends the reading, as the position in the file is no longer known to match;
// the caller learns of it from the shared error state.
void Read_Phase_Pattern_Params(int ph)
{
    const Job_Model& job = Job();
    const int npat = std::min<int>(job.Flags.N_Patterns, NPATT);
    for (int m = 1; m <= npat; ++m)
        if (job.Phases.Contributes(ph, m) != 0 && !Read_Pattern_Block(ph, m)) return;
    Read_Propagation_Vectors(ph);
}

}  // namespace bremtok::engine
