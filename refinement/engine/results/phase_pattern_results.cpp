// The profile-and-phase section of the cycle results: the shifts of the 1,800 slots of a phase
// in a pattern, the repairs of values out of range, the direct cell with its deviations and
// the phase's blocks of the listing, summary and results files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/names/profile_codewords.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

using Items = std::vector<io::Out_Item>;

// The direct cell (a, b, c, alpha, beta, gamma) and its standard deviations.
struct Direct_Cell {
    std::array<Real, 6> Cell{}, Sigma{};
};

// What the sections of one call share: shift and deviation of every slot, and the cell.
struct Work {
    Integer n = 0, v = 0;  // pattern, phase
    // Indexed by slot number, with entry 0 unused. First_Pass fills both arrays; First_Pass_Repair
    // may then replace a deviation, and Cell_Update replaces the shifts of slots 6 to 11.
    std::array<Real, MPAR + 1> Shift{};
    std::array<Real, MPAR + 1> Sigma{};
    Direct_Cell Cell;
    // The cell before the shifts of this call: the state Cell_Update goes back to, and the base
    // from which it takes the listed cell shifts.
    std::array<Real, 6> Previous_Cell{};
    // The first index is the vector number from 1, the second the component from 0, so loops over
    // components 1 to 3 subtract one.
    std::array<std::array<Real, 3>, N_EQ + 1> K_Shift{}, K_Sigma{};  // of the propagation vectors
};

// Declared ahead because Profile_Summary writes the vectors between the cell and the profile
// block.
void Vector_Summary(const Work& w);

// Both helpers return references into the job model. A const Work therefore protects the shifts
// and deviations, but not the parameters themselves.
Real& Value(const Work& w, Integer slot) { return Job().Phase_Params.Phase_Par(w.v, slot, w.n); }
Real& Multiplier(const Work& w, Integer slot) { return Job().Phase_Params.Phase_Par_Code(w.v, slot, w.n); }

// Halves the multiplier after a repair.
void Halve(const Work& w, Integer slot) { Multiplier(w, slot) *= 0.5f; }

// Repairs made right after a slot's shift (never on a value the box limits set).
void First_Pass_Repair(Work& w, Integer f)
{
    const Job_Model& m = Job();
    const Integer npr = m.Phases.Npr(w.v, w.n), uni = m.Patterns.Uni(w.n);
    Real& x = Value(w, f);
    // Sets the value, halves the multiplier and replaces the deviation, so that First_Pass records
    // the repaired value with the repaired deviation. The same text goes to the console and the
    // listing.
    auto fix = [&](Real value, Real sigma, const char* text) {
        x = value;
        Halve(w, f);
        w.Sigma[static_cast<std::size_t>(f)] = sigma;
        Report_Repair(text, text);
    };
    // The three slots get a small positive value instead of going back to the previous one, and a
    // deviation of 1.0 that is set and not computed.
    if ((npr == 4 || npr == 7) && x < 0.0f) {
        if (f == 15) return fix(0.0001f, 1.0f, " WARNING, parameter X < 0, fixed to 0.0001: Multiplier divided by 2");
        if (f == 33)
            return fix(0.00001f, 1.0f, " WARNING, parameter L_Aniso_Strain < 0, fixed to 0.00001: Multiplier divided by 2");
        if (f == 16) return fix(0.0001f, 1.0f, " WARNING, parameter Y < 0, fixed to 0.0001: Multiplier divided by 2");
    }
    if (uni != 1 || !(x < 0.0f)) return;
    // Only slots that did not go through the box limits come here, so the shift in w is the one
    // that was added, and subtracting it gives the previous value up to rounding.
    const Real previous = x - w.Shift[static_cast<std::size_t>(f)];
    if (f == 4 && m.Patterns.Res(w.n) == 0)
        return fix(previous, 0.0f, " WARNING, Gaussian sigma-1 < 0, fixed to previous value: Multiplier divided by 2");
    if (f == 47 && m.Patterns.Res(w.n) == 0)
        return fix(previous, 0.0f, " WARNING, Lorentzian gamma-1 < 0, fixed to previous value: Multiplier divided by 2");
    if (f == 41 && m.Patterns.Iabscor(w.n) == 4)
        return fix(0.0001f, 1.0f, " WARNING, Absorption parameter < 0, fixed to 0.0001: Multiplier divided by 2");
}

void First_Pass(Work& w, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    Phase_Pattern_Params& pp = m.Phase_Params;
    // Has to be saved before the loop, which moves the cell in place.
    for (Integer q = 1; q <= 6; ++q) w.Previous_Cell[static_cast<std::size_t>(q - 1)] = pp.Cell_Pattern(q, w.v, w.n);
    for (Integer f = 1; f <= MPAR; ++f) {
        const Integer k = pp.Phase_Par_Number(w.v, f, w.n);
        // Slots 6 to 11 refine the direct cell; their coefficients follow it in Cell_Update.
        Real& value = f >= 6 && f <= 11 ? pp.Cell_Pattern(f - 5, w.v, w.n) : pp.Phase_Par(w.v, f, w.n);
        // Shift_Slot is called without recording, because a repair may still change the value and
        // its deviation. Record_Slot follows once both are final for this pass, which
        // Apply_Shift_Rule could not do.
        const Slot_Change c = Shift_Slot(value, k, Multiplier(w, f), m.Flags.R_pr, s);
        w.Shift[static_cast<std::size_t>(f)] = c.shift;
        w.Sigma[static_cast<std::size_t>(f)] = c.sigma;
        // A slot that is not refined keeps its value and has zero shift and deviation. It is
        // neither repaired nor recorded here; Scale_And_Orientation_Repairs may still correct it.
        if (k == 0) continue;
        if (!c.limited) First_Pass_Repair(w, f);
        Slot_Change recorded = c;
        // The deviation is read back from w because First_Pass_Repair may have replaced it. The
        // value needs no such step, being a reference to the stored one.
        recorded.sigma = w.Sigma[static_cast<std::size_t>(f)];
        Record_Slot(k, Multiplier(w, f), value, recorded, s);
    }
}

// These tests look at the stored value whether or not the slot is refined, so they also correct a
// bad starting value. The deviations in w stay as First_Pass left them, since w is const here.
void Scale_And_Orientation_Repairs(const Work& w)
{
    const Job_Model& m = Job();
    const Integer uni = m.Patterns.Uni(w.n);
    const char* scale_fix = " Program is fixing SCALE to 1.E-10 and dividing by 2 the multiplier of shifts";
    const char* scale_out = " WARNING, Scale factor <0, fixed to 1.E-10: Multiplier divided by 2";
    auto simple = [&](Integer f, Real value, const char* text) {
        Value(w, f) = value;
        Halve(w, f);
        Report_Repair(text, text);
    };
    // With Irf of 4 or -4 the slots hold up to 24 scale factors in place of profile terms. The
    // return after the loop keeps the profile, extinction and orientation tests below from acting
    // on slots with another meaning.
    if (std::abs(m.Phases.Irf(w.v, w.n)) == 4) {
        // The scale factor slots of an integrated-intensity phase, in the order they are tested.
        for (Integer sc = 1; sc <= 24; ++sc) {
            const Integer f = Scale_Factor_Slot(sc);
            if (!(Value(w, f) < 0.0f)) continue;
            Value(w, f) = 1.0e-10f;
            Halve(w, f);
            // Slot 12 holds the sixth scale factor, as the first row of Groups shows, so 12 is
            // reported as 6.
            Write_Message_Value(" WARNING, Negative Scale factor number:", f == 12 ? 6 : f, 0.0f, 1);
            Report_Repair(scale_fix, scale_out);
        }
        return;
    }
    // Zero is left alone; only a negative scale is lifted to 1.E-10. The small positive value
    // keeps the phase in the model with almost no weight.
    if (Value(w, 1) < 0.0f) {
        Value(w, 1) = 1.0e-10f;
        Halve(w, 1);
        Write_Message_Value(" WARNING, Negative Scale factor for phase:", w.v, 0.0f, 1);
        Report_Repair(scale_fix, scale_out);
    }
    if (uni == 1 && Value(w, 17) < 0.0f) {
        Value(w, 17) = 0.0001f;
        Halve(w, 17);
        Write_Message_Value(" WARNING, Negative Extinction for phase:", w.v, 0.0f, 1);
        Report_Repair(" Program is fixing Extinction to 0.0001 and dividing by 2 the multiplier of shifts",
                      " WARNING, Extinction <0, fixed to 0.0001: Multiplier divided by 2");
    }
    // First_Pass_Repair makes the same repair for a refined slot without limits. This test also
    // covers a negative value in a slot that is not refined or that went through the box limits.
    if (uni == 1 && m.Patterns.Iabscor(w.n) == 4 && Value(w, 41) < 0.0f) {
        Value(w, 41) = 0.0001f;
        Halve(w, 41);
        Report_Repair(" WARNING, Absorption parameter < 0, fixed to 0.0001: Multiplier divided by 2",
                      " WARNING, Absorption <0, fixed to 0.0001: Multiplier divided by 2");
    }
    // Slot 13 is a fraction and is held between 0 and 1. The two tests cannot both act in one
    // call, because the first leaves 0.0.
    if (Value(w, 13) < 0.0f) simple(13, 0.0f, " WARNING, Pref. Or. parameter < 0, fixed to 0.0: Multiplier divided by 2");
    if (Value(w, 13) > 1.0f)
        simple(13, 1.0f, " WARNING, Fraction Pref. Or. parameter > 1, fixed to 1.0: Multiplier divided by 2");
    // Only for Nor 1. A negative value is reset to 1.0 and not to the nearest bound of 0.
    if (m.Patterns.Nor(w.n) == 1 && Value(w, 12) < 0.0f)
        simple(12, 1.0f, " WARNING, M-D Pref. Or. parameter < 0, fixed to 1.0: Multiplier divided by 2");
}

// The shifted direct cell, its shifts and deviations, the metric coefficients it gives, the
// volume record and the rebuilt cell record. A shift that leaves no cell is undone.
void Cell_Update(Work& w)
{
    Job_Model& m = Job();
    Phase_Pattern_Params& pp = m.Phase_Params;
    Phase_Setup& ph = m.Phases;
    auto& cell = w.Cell.Cell;
    auto& sig = w.Cell.Sigma;
    // Single-precision values near 90 and 120 lie about 7.6E-6 apart, so the tolerance covers two
    // steps: an angle of 89.99999 becomes exactly 90. This has to come before Set_Cell_Metric, so
    // that the metric is built from the exact angle.
    for (Integer q = 4; q <= 6; ++q) {
        Real& angle = pp.Cell_Pattern(q, w.v, w.n);
        if (std::fabs(angle - 90.0f) < 2.0e-5f) angle = 90.0f;
        if (std::fabs(angle - 120.0f) < 2.0e-5f) angle = 120.0f;
    }
    const bool built = Set_Cell_Metric(w.v, w.n);
    Refined_Parameters& r = m.Refined;
    // All six cell values go back together, since a cell is valid only as a whole. VALX is put
    // back for the slots with a positive multiplier, the condition under which Record_Slot may
    // have stored the rejected value there.
    if (!built)
        for (Integer q = 1; q <= 6; ++q) {
            const Real before = w.Previous_Cell[static_cast<std::size_t>(q - 1)];
            pp.Cell_Pattern(q, w.v, w.n) = before;
            const Integer k = pp.Phase_Par_Number(w.v, 5 + q, w.n);
            if (k >= 1 && r.VALX.allocated() && k <= r.VALX.upper(1) && Multiplier(w, 5 + q) > 0.0f) r.VALX(k) = before;
        }
    // The cell is read back from the model and its shift taken as the difference from the saved
    // cell. The listed shift thus includes a clip at a limit and the rounding of angles above, and
    // is zero for a cell that was put back, whose deviations are set to zero as well.
    for (std::size_t q = 0; q < 6; ++q) {
        cell[q] = pp.Cell_Pattern(static_cast<Integer>(q) + 1, w.v, w.n);
        w.Shift[6 + q] = cell[q] - w.Previous_Cell[q];
        sig[q] = built ? w.Sigma[6 + q] : 0.0f;
    }
    const Real ca = halvane::mathgen::Cosd_SP(cell[3]), cb = halvane::mathgen::Cosd_SP(cell[4]),
               cg = halvane::mathgen::Cosd_SP(cell[5]);
    // The general triclinic volume. With all angles at 90 the cosines vanish and the root is 1:
    // edges of 4, 4 and 4 give 64.
    const Real volume = cell[0] * cell[1] * cell[2] * std::sqrt(1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg);
    ph.Cell_Volume(w.v, w.n) = volume;
    auto rel = [&](std::size_t q) { return sig[q] / cell[q]; };
    // Only the relative deviations of the lengths enter; those of the angles and the correlations
    // are left out. For edges of 4 with deviations of 0.001 the three squares sum to 1.875E-7, and
    // times 64 squared the variance is 7.68E-4, a deviation of about 0.028.
    ph.Cell_Volume_Variance(w.v, w.n) = volume * volume * (rel(0) * rel(0) + rel(1) * rel(1) + rel(2) * rel(2));
    // A variance, so the square of the deviation of slot 1. First_Pass has to have filled w.Sigma
    // before this point.
    ph.Scale_Variance(w.v, w.n) = w.Sigma[1] * w.Sigma[1];
    // Without a new cell the cell record of the phase stays as it was. The volume and variances
    // above are renewed all the same, from the restored cell.
    if (!built) return;
    halvane::cells::Cell_Type record;
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, record, "A");
    // The record is built in a local variable and copied only after this test, so an error does
    // not replace the cell the phase already has.
    if (halvane::cells::Cell_Error) return;
    record.Cell_Lengths_Std = {sig[0], sig[1], sig[2]};
    record.Cell_Angles_Std = {sig[3], sig[4], sig[5]};
    // Indexed by phase alone while the cell is kept per pattern, so with several patterns the last
    // one handled gives the record.
    ph.Phase_Cell(w.v) = record;
}

// Value, shift and deviation of slots (the listing) or value and deviation (the summary).
void Values(const Work& w, Items& items, std::initializer_list<Integer> slots, bool shifts)
{
    for (Integer f : slots) {
        items.emplace_back(Value(w, f));
        if (shifts) items.emplace_back(w.Shift[static_cast<std::size_t>(f)]);
        items.emplace_back(w.Sigma[static_cast<std::size_t>(f)]);
    }
}

// Domain fractions of an integrated-intensity phase: 23 in slots, the last one derived.
struct Fractions {
    // Entries 1 to 24 are the fractions and entry 0 is unused. S holds the matching deviations.
    std::array<Real, 25> F{}, S{};
};
Fractions Domain_Fractions(const Work& w, Integer count)
{
    // The slot of each fraction in order; fraction 5 is in slot 12 and fraction 6 in slot 20. Slot
    // 35 is passed over because Integrated_Listing uses it for the Lambda/2 parameter. The order
    // has to agree with the domain rows of Groups.
    static constexpr std::array<Integer, 23> Slots{2, 3, 4, 5, 12, 20, 21, 22, 23, 24, 25, 26,
                                                   27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38};
    Fractions d;
    for (std::size_t j = 0; j < Slots.size(); ++j) {
        d.F[j + 1] = Value(w, Slots[j]);
        d.S[j + 1] = w.Sigma[static_cast<std::size_t>(Slots[j])];
    }
    // The clamp keeps n inside the arrays. A count of 1 leaves the loop below empty and gives a
    // single fraction of 1 with a deviation of 0.
    const Integer n = std::clamp<Integer>(count, 1, 24);
    Real sum = 0.0f, var = 0.0f;
    for (Integer j = 1; j < n; ++j) {
        sum += d.F[static_cast<std::size_t>(j)];
        var += d.S[static_cast<std::size_t>(j)] * d.S[static_cast<std::size_t>(j)];
    }
    // The fractions sum to 1, so the last follows from the others: 0.5 and 0.3 out of three leave
    // 0.2. Its variance is the sum of theirs, without correlations: deviations of 0.01 and 0.02
    // give about 0.022. Entry n is overwritten in the result only; the slots of the model stay
    // unchanged.
    d.F[static_cast<std::size_t>(n)] = 1.0f - sum;
    d.S[static_cast<std::size_t>(n)] = std::sqrt(var);
    return d;
}

// The groups of six scale factors or domain fractions: label and slots.
struct Group {
    const char* scale_label;
    const char* domain_label;
    Integer above;  // the group is written when the count is above this
    std::array<Integer, 6> slots;
};
// In the first row, slot 1 is scale factor 1 when there are no domains and the common scale factor
// when there are. That is why its domain label counts five and the later domain labels run one
// behind the scale labels.
constexpr std::array<Group, 4> Groups{{
    {" => Scale factors ( 1: 6): ", " => Domain Fractions ( 1: 5): ", 0, {1, 2, 3, 4, 5, 12}},
    {" => Scale factors ( 7:12): ", " => Domain Fractions ( 6:11): ", 6, {20, 21, 22, 23, 24, 25}},
    {" => Scale factors (13:18): ", " => Domain Fractions (12:17): ", 12, {26, 27, 28, 29, 30, 31}},
    {" => Scale factors (19:24): ", " => Domain Fractions (18:23): ", 18, {32, 33, 34, 36, 37, 38}},
}};

// One group row per slot: five blanks and the slot's triple (listing) or pair (summary).
void Group_Rows(const Work& w, Items& items, const Integer* first, std::size_t count, bool shifts)
{
    // The blank item fills the A field that begins each row, so the caller's repeated group needs
    // one A and two or three numbers per slot.
    for (std::size_t j = 0; j < count; ++j) {
        const Integer f = first[j];
        items.emplace_back("     ");
        items.emplace_back(Value(w, f));
        if (shifts) items.emplace_back(w.Shift[static_cast<std::size_t>(f)]);
        items.emplace_back(w.Sigma[static_cast<std::size_t>(f)]);
    }
}

void Integrated_Listing(const Work& w, bool summary)
{
    const Job_Model& m = Job();
    const int unit = summary ? Summary_Unit : Listing_Unit;
    // The number of fields has to agree with the items: Group_Rows adds the shift only when its
    // last argument is true, which is the case for the listing.
    const std::string row = summary ? "2F16.6" : "3F16.6";
    const Integer domains = m.Phases.N_Domains(w.v);
    if (summary) io::Write_Formatted(unit, "(/,A,/,/)", {" ==> OVERALL PARAMETERS:"});
    if (domains == 0) {
        const Integer count = m.Phase_Params.Num_ScaleFact(w.v, w.n);
        for (const Group& g : Groups) {
            // The first group is written even for a count of 0, the others only when the count
            // goes past their start. A count of 8 writes factors 1 to 12, because a group is
            // printed whole.
            if (count <= g.above && g.above > 0) continue;
            Items items{g.scale_label};
            Group_Rows(w, items, g.slots.data(), 6, !summary);
            io::Write_Formatted(unit, "(/,A,/,6(A," + row + ",/))", items);
        }
    } else {
        const Fractions d = Domain_Fractions(w, domains);
        if (summary) {
            io::Write_Formatted(unit, "(/,A,2F16.6,/)", {" => Scale factor           : ", Value(w, 1), w.Sigma[1]});
            // The summary gives one line per fraction with the derived last one included, so it
            // needs no closing line like the listing's.
            for (Integer j = 1; j <= std::min<Integer>(domains, 24); ++j)
                io::Write_Formatted(unit, "(A,I2,A,2F16.6)",
                                    {" => Domain fraction ( ", j, "):  ", d.F[static_cast<std::size_t>(j)],
                                     d.S[static_cast<std::size_t>(j)]});
        } else {
            io::Write_Formatted(unit, "(/,A,3F16.6,/)", {" => Scale factor : ", Value(w, 1), w.Shift[1], w.Sigma[1]});
            Items first{Groups[0].domain_label};
            // Starts one slot later and takes five rows, because slot 1 is the scale factor
            // already written above.
            Group_Rows(w, first, Groups[0].slots.data() + 1, 5, true);
            io::Write_Formatted(unit, "(/,A,/,5(A,3F16.6,/))", first);
            for (std::size_t g = 1; g < Groups.size(); ++g) {
                // With 6 domains only the first group is written, fractions 1 to 5, and the sixth
                // comes in the closing line. With 7 the second group is added, which holds
                // fraction 6.
                if (domains <= Groups[g].above) continue;
                Items items{Groups[g].domain_label};
                Group_Rows(w, items, Groups[g].slots.data(), 6, true);
                io::Write_Formatted(unit, "(/,A,/,6(A,3F16.6,/))", items);
            }
            const Integer n = std::min<Integer>(domains, 24);
            // The last fraction is derived and has no slot that is moved for it, so it is printed
            // without a shift.
            io::Write_Formatted(unit, "(A,I2,A,2F16.6,/)",
                                {" => Domain Fraction  ( ", n, "): ", d.F[static_cast<std::size_t>(n)],
                                 d.S[static_cast<std::size_t>(n)]});
        }
    }
    static constexpr std::array<Integer, 7> Extinction{13, 14, 15, 16, 17, 18, 19};
    Items items{summary ? " => Extinction parameters: " : " => Extinction Parameters: "};
    Group_Rows(w, items, Extinction.data(), 7, !summary);
    io::Write_Formatted(unit, "(/,A,/,7(A," + row + ",/))", items);
    // The Lambda/2 slot is written to the listing only, and not for patterns with Uni 10.
    if (!summary && m.Patterns.Uni(w.n) != 10) {
        io::Write_Formatted(unit, "(/,A)", {" => Lambda/2 param: "});
        io::Write_Formatted(unit, "(A,3F16.6)", {"      ", Value(w, 35), w.Shift[35], w.Sigma[35]});
    }
}

// The values of the main block: overall and profile slots, in the listing with the cell rows
// between the widths and the orientation; the strain slots only with the strain model.
Items Main_Values(const Work& w, bool summary)
{
    // The order of the items is fixed by the formats of Profile_Listing and Profile_Summary, which
    // name the rows but carry no slot numbers. A slot added or moved here needs the same change in
    // the formats, in the results record and in the place where that record is cut.
    Items items;
    Values(w, items, {1, 17, 2, 3, 4, 5}, !summary);
    // The summary has written the cell before its main block, so only the listing takes it from
    // here.
    if (!summary)
        for (std::size_t q = 0; q < 6; ++q) items.insert(items.end(), {w.Cell.Cell[q], w.Shift[6 + q], w.Cell.Sigma[q]});
    Values(w, items, {12, 13, 14, 35, 36, 37, 15, 16}, !summary);
    if (Job().Phases.Str(w.v) == 0) Values(w, items, {18, 19, 20}, !summary);
    Values(w, items, {34, 51}, !summary);
    return items;
}

// The blocks after the main one: split pseudo-Voigt and time-of-flight Lorentzian terms (with
// the strain model), widths of the second wavelength, further shape or absorption terms.
void Profile_Tail(const Work& w, bool summary)
{
    const Job_Model& m = Job();
    const int unit = summary ? Summary_Unit : Listing_Unit;
    const bool tof = m.Patterns.Uni(w.n) == 1;
    const Integer npr = m.Phases.Npr(w.v, w.n);
    // Collects an optional label and the slots, then writes them at once. The format has to hold
    // three numbers per slot for the listing and two for the summary, hence the pairs of formats
    // below.
    auto block = [&](const char* label, std::initializer_list<Integer> slots, const char* fmt) {
        Items items;
        if (label != nullptr) items.emplace_back(label);
        Values(w, items, slots, !summary);
        io::Write_Formatted(unit, fmt, items);
    };
    // Slots 46 to 49 serve both the split profile and the time-of-flight terms, so their meaning
    // depends on Npr and Uni. With another strain setting neither block is written.
    if (m.Phases.Str(w.v) == 0) {
        if (npr == 11)
            block(nullptr, {46, 47, 48, 49, 50},
                  summary ? "(' => Split PV parameters (Ur,Vr,Wr,ETAr0,Xr): ',5(/27X,2F10.5) )"
                          : "(' => SPLIT PV PARAMS. (UR,VR,WR,ET0R,XR): ',5(/5X,3F12.6))");
        if (tof)
            block(nullptr, {46, 47, 48, 49},
                  summary ? "(/' => T.O.F. FWHM gam-2,1,0: ',2F10.5/2(27X,2F10.5/),' => Strain parameter LSTR: ',2F10.5 )"
                          : "(/' => T.O.F. FWHM: GAM2,GAM1,GAM0: ',/,3(5X,3F12.6,/),' => STRAIN PARAMETER  LSTR : ',/,(5X,3F12.6,/) )");
    }
    if (m.Patterns.Ratio_Negative(w.n) == 1)
        block(summary ? " => U,V,W for Lambda(2)  : " : " => U,V,W for Lambda(2): ", {43, 44, 45},
              summary ? "(A,/,3(27X,2F10.5,/),/)" : "(A,3(/,5X,3F8.5))");
    // Slots 41 and 42 are printed for these profile numbers alone. With time of flight they are
    // absorption parameters, otherwise shape parameters, and the label is chosen to match.
    if (npr == 4 || npr >= 7) {
        const char* label = tof ? " => Absorption parameters: "
                                : (summary ? " => Add. shape parameters: "
                                           : (npr == 7 ? " => Further shape parameters (S_L and D_L): " : " => Further shape parameters : "));
        block(label, {41, 42}, summary ? "(/,A,/,2(27X,2F10.5,/),/)" : "(A,2(/,5X,3F10.6))");
    }
}

// The format is put together from a fixed part, an optional strain part and a size part, following
// the order in which Main_Values collects its items.
void Profile_Listing(const Work& w)
{
    const Job_Model& m = Job();
    const bool tof = m.Patterns.Uni(w.n) == 1;
    const bool strain = m.Phases.Str(w.v) == 0;
    std::string fmt;
    if (tof)
        fmt = "(/' => Overall scale factor: ',3F16.9/' => T.O.F. extinct. parameter : ',3F12.6/"
              "' => Overall tem. factor: ',3f12.6/"
              "' => T.O.F. FWHM: sig2,sig1,sig0: ',/,3(5X,3F12.6,/),"
              "' => Cell parameters: ',/,6(4x,3F12.6,/),"
              "' => Preferred orientation: ',/,2(5X,3F12.6,/),"
              "' => T.O.F. shape a0,b0,a1,b1/kappa: ',/,4(5X,3F12.6,/),"
              "' => Xtof and Ytof parameters: ',/,2(5X,3F12.6,/),";
    else
        fmt = std::string("(/' => Overall scale factor: ',3F16.9/' => Eta(p-Voigt) or m(Pearson VII): ',") +
              (strain ? "3F10.6/" : "3F12.6/") +
              "' => Overall tem. factor: ',3f12.6/"
              "' => Halfwidth parameters: ',/,3(5X,3F12.6,/),"
              "' => Cell parameters: ',/,6(4x,3F12.6,/),"
              "' => Preferred orientation: ',/,2(5X,3F12.6,/),"
              "' => Asymmetry parameters: ',/,4(5X,3F12.6,/),"
              "' => X and Y parameters: ',/,2(5X,3F12.6,/),";
    // Uses the same condition as Main_Values. If the two disagreed, the size values would be
    // printed under the strain label or the other way round.
    if (strain)
        fmt += tof ? "' => Strain parameters s2,s1,s0: ',/,3(5X,3F12.6,/)," : "' => Strain parameters: ',/,3(5x,3F12.6,/),";
    fmt += tof ? "' => Size   parameters z1,z0: ',2(/5X,3F12.6) )" : "' => Size   parameters (G,L): ',2(/5x,3F12.6) )";

    io::Write_Formatted(Listing_Unit, fmt, Main_Values(w, false));

    Profile_Tail(w, false);
}

void Profile_Summary(const Work& w)
{
    const Job_Model& m = Job();
    const bool tof = m.Patterns.Uni(w.n) == 1;
    const bool strain = m.Phases.Str(w.v) == 0;
    const bool rpa = m.Flags.Rpa > 0;
    const auto& cell = w.Cell.Cell;
    const auto& sig = w.Cell.Sigma;

    io::Write_Formatted(Summary_Unit, "(/,A)", {" => Cell parameters      :"});
    Items c;
    // Twelve numbers go to a format with two fields. By the Fortran rule the format is used again
    // on a new line for each further pair, which gives six lines.
    for (std::size_t q = 0; q < 6; ++q) c.insert(c.end(), {cell[q], sig[q]});
    io::Write_Formatted(Summary_Unit, "((27X,2F10.5))", c);
    io::Write_Record(Summary_Unit, " ");
    if (rpa) {
        io::Write_Formatted(Results_Unit, "(A,6F10.5)", {"CELL ", cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]});
        io::Write_Formatted(Results_Unit, "(A,6F10.5)", {"SIGM ", sig[0], sig[1], sig[2], sig[3], sig[4], sig[5]});
        io::Write_Formatted(Results_Unit, "(A,I5)", {"NNVK ", m.Phases.Nvk(w.v)});
    }
    // Uses the vector deviations in w, so Vector_Shifts has to run before the summary.
    Vector_Summary(w);

    std::string fmt;
    if (tof)
        fmt = "(' => Overall scale factor : ',2F16.9/,' => T.O.F. extinction    : ',2F10.5/,"
              "' => Overall tem. factor  : ',2F10.5/,"
              "' => T.O.F. FWHM sig-2,1,0: ',2F10.5/2(27X,2F10.5,/),"
              "' => Preferred orientation: ',2F10.5/27X,2F10.5/,"
              "' => T.O.F.   a0,b0,a1,b1 : ',2F10.5/3(27X,2F10.5,/),"
              "' => Xtof and ytof params : ',2F10.5/27X,2F10.5/,";
    else
        fmt = "(' => overall scale factor : ',2F16.9/,' => Eta(p-v) or m(p-vii) : ',2F10.5/,"
              "' => Overall tem. factor  : ',2F10.5/,"
              "' => Halfwidth parameters : ',2F10.5/2(27X,2F10.5,/),"
              "' => Preferred orientation: ',2F10.5/27X,2F10.5/,"
              "' => Asymmetry parameters : ',2F10.5/3(27X,2F10.5,/),"
              "' => X and y parameters   : ',2F10.5/27X,2F10.5/,";
    // Follows the condition on Str in Main_Values, as the listing does: three more pairs of
    // numbers need three more rows in the format.
    if (strain)
        fmt += tof ? "' => Strain par. s2,s1,s0 : ',2F10.5/2(27X,2F10.5/)," : "' => Strain parameters    : ',2F10.5/2(27X,2F10.5,/),";
    fmt += tof ? "' => Size parameters z1,z0: ',2F10.5/27X,2F10.5)" : "' => Size parameters (G,L): ',2F10.5/27X,2F10.5)";
    io::Write_Formatted(Summary_Unit, fmt, Main_Values(w, true));

    if (rpa) {
        // Without the strain model the record ends with its XYPA line.
        std::string record = "('SCAL ',2F14.9/, 'SHAP ',2F9.5/,'BOVE ',2F9.4/, 'HUVW ',6F9.4/, 'PREF ',4F9.4/, "
                             "'ASYM ',8F9.4/,'XYPA ',4F9.4";
        record += strain ? "/, 'STRA ',6F9.4/,'SIZE ',4F9.4)" : ")";
        // The record takes the summary's pairs. Up to XYPA the fields number 2 + 2 + 2 + 6 + 4 + 8
        // + 4 = 28, and STRA and SIZE add 10 to make 38, the full length with strain slots.
        Items r = Main_Values(w, true);
        // The first six slots give 12 numbers and the next eight give 16, so index 28 is the first
        // after Y. What is cut is the pairs of slots 34 and 51, for which the shorter record has
        // no fields.
        if (!strain) r.erase(r.begin() + 28, r.end());  // the pairs up to Y
        io::Write_Formatted(Results_Unit, record, r);
    }
    Profile_Tail(w, true);
}

// The phase's first pattern in use: the one call of a cycle that moves its vectors.
Integer First_Pattern(Integer phase)
{
    // Takes both the pattern flag and the phase's contribution into account. 0 means that no
    // pattern qualifies; as a pattern number starts at 1, the comparison in Vector_Shifts then
    // fails and nothing moves.
    const Job_Model& m = Job();
    for (Integer n = 1; n <= m.Flags.N_Patterns; ++n)
        if (m.Flags.Pattern_Flag(n) != 0 && m.Phases.Contributes(phase, n) != 0) return n;
    return 0;
}

// The clamp to N_EQ keeps the vector loops inside K_Shift and K_Sigma and treats a negative count
// as no vectors.
Integer Vector_Count(const Work& w) { return std::clamp<Integer>(Job().Phases.Nvk(w.v), 0, N_EQ); }

// The vectors belong to the phase: moved once per cycle, listed in every pattern. Their
// sigma carries the multiplier, as every slot's does.
void Vector_Shifts(Work& w, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    // A phase present in patterns 1 and 3 has its vectors moved in the call for 1 only; moving
    // them again in 3 would add the same shift twice. In 3, Slot_Shift_Of still supplies the shift
    // and deviation for the rows.
    const bool moves = First_Pattern(w.v) == w.n;
    for (Integer k = 1; k <= Vector_Count(w); ++k)
        for (Integer c = 1; c <= 3; ++c) {
            const Integer h = ph.Kvec_Number(w.v, k, c);
            const Real mult = ph.Kvec_Code(w.v, k, c);
            Real& value = ph.Kvec(w.v, k, c);
            const Slot_Change d = moves ? Shift_Slot(value, h, mult, m.Flags.R_pr, s) : Slot_Shift_Of(h, mult, m.Flags.R_pr);
            w.K_Shift[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)] = d.shift;
            w.K_Sigma[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)] = d.sigma;
            // Recording goes with the move, because only Shift_Slot fills in the applied shift
            // that Record_Slot stores.
            if (moves) Record_Slot(h, mult, value, d, s);
        }
}

const char* Vector_Remark(const Work& w, Integer k, bool summary)
{
    const Phase_Setup& ph = Job().Phases;
    // The phase types 5 and -5 get no remark; Remark_Field turns the empty text into blanks, so
    // the column keeps its width.
    if (std::abs(ph.Jbt(w.v)) == 5) return "";
    if (!ph.Kvec_Minus_Equiv(w.v, k))
        return summary ? "K non-equivalent to -K (1/2 * Fourier_C)" : " -> K non-equivalent to -K (1/2 * Fourier_C)";
    return summary ? " K equivalent to -K " : " -> K equivalent to -K ";
}

// The remark at its full 50 characters.
std::string Remark_Field(const char* text)
{
    std::string r(text);
    // Pads with blanks, and would also cut a longer text to 50.
    r.resize(50, ' ');
    return r;
}

void Vector_Listing(const Work& w)
{
    const Phase_Setup& ph = Job().Phases;
    const Integer nvk = Vector_Count(w);
    bool first = true;
    for (Integer k = 1; k <= nvk; ++k) {
        // The second half of an augmented set repeats the first when K is equivalent to -K.
        if (k > nvk / 2 && ph.Kvec_Minus_Equiv(w.v, k)) continue;
        // The heading waits for the first vector that is really listed, so a phase without rows
        // gets no heading.
        if (first)
            io::Write_Formatted(Listing_Unit, "(/,35X,A)",
                                {"Kx     dKx     sKx       Ky     dKy     sKy       Kz     dKz     sKz"});
        first = false;
        Items items{" => Propagation Vector", k, " [K]="};
        for (Integer c = 1; c <= 3; ++c)
            items.insert(items.end(), {ph.Kvec(w.v, k, c), w.K_Shift[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)],
                                       w.K_Sigma[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)]});
        const std::string remark = Remark_Field(Vector_Remark(w, k, false));  // outlives the write
        items.emplace_back(remark);
        io::Write_Formatted(Listing_Unit, "(A,I3,A,3(3F8.4,1X),A)", items);
    }
}

void Vector_Summary(const Work& w)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Integer nvk = Vector_Count(w);
    if (nvk == 0) return;
    io::Write_Formatted(Summary_Unit, "(/,A,/)", {" => Propagation vectors [K]:"});
    // Unlike the listing, the summary and the results file get every vector, including those
    // equivalent to an earlier one.
    for (Integer k = 1; k <= nvk; ++k) {
        const auto& sk = w.K_Sigma[static_cast<std::size_t>(k)];
        const std::string remark = Remark_Field(Vector_Remark(w, k, true));
        io::Write_Formatted(Summary_Unit, "(I5,3F10.5,' ->',A,/,5X,3F10.5)",
                            {k, ph.Kvec(w.v, k, 1), ph.Kvec(w.v, k, 2), ph.Kvec(w.v, k, 3), remark, sk[0], sk[1], sk[2]});
        // Each vector is written as two records, its components and then their deviations. No test
        // of the last call is needed, since only Profile_Summary calls this function.
        if (m.Flags.Rpa > 0)
            io::Write_Formatted(Results_Unit, "(A,I2,3F10.5,/,A,3F10.5)",
                                {"VECK", k, ph.Kvec(w.v, k, 1), ph.Kvec(w.v, k, 2), ph.Kvec(w.v, k, 3), "SIGM ", sk[0],
                                 sk[1], sk[2]});
    }
    io::Write_Formatted(Summary_Unit, "(A)", {" "});
}

// The March-Dollase axes (Nor 2 or 3): r in slot 83 + 2d, the fraction in 84 + 2d. A value out
// of range goes back to its value before the cycle with its multiplier halved; the last
// fraction completes the repaired others to 1. The rows show the values as refined.
void Multi_Axial_Orientation(const Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    if (m.Patterns.Nor(w.n) != 2 && m.Patterns.Nor(w.n) != 3) return;
    // At most five axes, because the local arrays hold entries 1 to 5.
    const Integer n = std::clamp<Integer>(m.Phase_Params.PO_Naxes(w.v, w.n), 0, 5);
    std::array<Real, 6> r{}, sr{}, f{}, sf{};
    // Takes the shift back out of the stored value and halves the multiplier. The deviation in w
    // is not changed.
    auto fix = [&](Integer slot, const char* text) {
        Report_Repair(text, text);
        Value(w, slot) -= w.Shift[static_cast<std::size_t>(slot)];
        Halve(w, slot);
    };
    for (Integer d = 1; d <= n; ++d) {
        // Each axis takes two slots: axis 1 has 85 and 86, axis 5 has 93 and 94.
        const Integer rs = 83 + 2 * d, fs = 84 + 2 * d;
        const auto q = static_cast<std::size_t>(d);
        // The four copies are taken before the tests below, which is why the printed rows keep the
        // refined values after a repair.
        r[q] = Value(w, rs);
        sr[q] = w.Sigma[static_cast<std::size_t>(rs)];
        f[q] = Value(w, fs);
        sf[q] = w.Sigma[static_cast<std::size_t>(fs)];
        if (r[q] < 0.0f || r[q] > 3.0f)
            fix(rs, " WARNING, March-Dollase parameter diverging, fixed to previous value: Multiplier divided by 2");
        if (f[q] < 0.0f || f[q] > 1.0f)
            fix(fs, " WARNING, Multi-axial MD fraction parameter diverging, fixed to previous value: Multiplier divided by 2");
    }
    if (n > 0) {
        Real sum = 0.0f;
        // Reads the model and not f, so the sum is made of the repaired fractions.
        for (Integer d = 1; d < n; ++d) sum += Value(w, 84 + 2 * d);
        const Real last = 1.0f - sum;
        // The last fraction is always overwritten, even when its slot was refined: 0.5 and 0.3 for
        // two of three axes leave 0.2. A single axis gets 1. The copy in f is renewed too, so this
        // row shows the derived value.
        Value(w, 84 + 2 * n) = last;
        f[static_cast<std::size_t>(n)] = last;
        if (last < 0.0f) {
            const char* text = " WARNING, Inconsistent Multi-axial MD fraction parameters, fixing all to 1.0/naxes";
            Report_Repair(text, text);
            // Fractions of 0.7 and 0.6 would leave -0.3 for a third axis, so all three become
            // 0.3333 in the model. The copies in f are not changed, and the rows printed below
            // still show what led to the reset.
            for (Integer d = 1; d <= n; ++d) Value(w, 84 + 2 * d) = 1.0f / static_cast<Real>(n);
        }
    }
    // Shared by the listing and the summary, which get the same block. The repairs above do not
    // depend on either being wanted.
    auto write = [&](int unit) {
        io::Write_Formatted(unit, "(/,/,A)", {" =>  March-Dollase multi-axial model for preferred orientation "});
        io::Write_Formatted(unit, "(A,I5)", {"     Number of Preferred Orientation Directions: ", n});
        if (m.Patterns.Nor(w.n) == 3)
            io::Write_Formatted(unit, "(A,I5)",
                                {"     Number of Steps for Integration of cones around (hkl): ", m.Phase_Params.PO_Int_Steps(w.v, w.n)});
        io::Write_Formatted(unit, "(A)", {"     Pref-hkl         March-Dollase(r)          Fraction  "});
        const Phase_Pattern_Params& pp = m.Phase_Params;
        for (Integer d = 1; d <= n; ++d) {
            const auto q = static_cast<std::size_t>(d);
            io::Write_Formatted(unit, "(3F6.2,2(F12.4,F9.4))",
                                {pp.PO_Direction(1, d, w.v, w.n), pp.PO_Direction(2, d, w.v, w.n), pp.PO_Direction(3, d, w.v, w.n),
                                 r[q], sr[q], f[q], sf[q]});
        }
    };
    if (s.Listing) write(Listing_Unit);
    if (s.Last) write(Summary_Unit);
}

}  // namespace

// First_Pass has to come first, as it fills the shifts and deviations that everything after it
// reads. The repairs, the vector shifts and the cell update come before the main blocks are
// written, so these show the final values.
void Phase_Pattern_Results(Integer pattern, Integer phase, Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    Work w;
    w.n = pattern;
    w.v = phase;
    First_Pass(w, s);
    List_Further_Parameters(pattern, phase, w.Shift, w.Sigma, s);

    const bool integrated = m.Phases.Irf(phase, pattern) == 4;
    const char* header = integrated ? " ==> SCALE, EXTINCTION, CELL PARAMETERS FOR PATTERN#" : " ==> PROFILE PARAMETERS FOR PATTERN#";
    if (s.Listing) io::Write_Formatted(Listing_Unit, "(/,A,I3)", {header, pattern});
    if (s.Last) io::Write_Formatted(Summary_Unit, "(/,A,I3)", {header, pattern});
    Scale_And_Orientation_Repairs(w);
    Vector_Shifts(w, s);
    // Also needed when nothing is listed: it rebuilds the metric, volume and cell record from the
    // shifted cell.
    Cell_Update(w);

    // Decides which block is written. The slots of such a phase hold scale factors or domain
    // fractions, so the labels of the profile block would not fit them.
    const bool intensities = std::abs(m.Phases.Irf(phase, pattern)) == 4;
    if (s.Listing) {
        if (intensities) Integrated_Listing(w, false);
        else Profile_Listing(w);
        Vector_Listing(w);
    }
    if (s.Last) {
        if (intensities) Integrated_Listing(w, true);
        else Profile_Summary(w);
    }
    // Holds pointers to the arrays in w and no copies, so it is valid only while w exists and
    // shows the cell shifts as Cell_Update left them.
    const Phase_Slot_Work slots{pattern, phase, &w.Shift, &w.Sigma};
    List_Phase_Shift_Parameters(slots, s);
    // Runs in every call, since it repairs and completes the axis fractions in the model besides
    // writing them.
    Multi_Axial_Orientation(w, s);
    List_Additional_Shifts(slots, s);
    List_Additional_Strain(slots, s);
    List_Size_Model(slots, s);
    List_Strain_Model(slots, s);
    List_Generalized_Size(slots, s);
    List_Special_Reflections(slots, s);
}

}  // namespace bremtok::engine
