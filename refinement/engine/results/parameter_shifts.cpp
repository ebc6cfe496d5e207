// The shift rule of the cycle results, the box limits and their report.
#include "refinement/engine/results/parameter_shifts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// A parameter number the refined-parameter arrays hold.
bool In_Arrays(const Refined_Parameters& r, Integer k) { return k >= 1 && r.VX.allocated() && k <= r.VX.upper(1); }

}  // namespace

// Every later helper of the call relies on the state set here: Record_Slot on the cleared
// Recorded, Apply_Shift_In_Limits on the cleared IANA and the event count of 0. Calling it once
// per call, before the first slot is moved, keeps results of the previous cycle out of the new
// one.
void Start_Cycle_Results(Cycle_Results_State& s, bool listing, bool last)
{
    Job_Model& m = Job();
    s.Listing = listing;
    s.Last = last;
    for (Integer n = 1; n <= NPATT; ++n) {
        // Patterns above N_Patterns and patterns flagged 0 fall back to "L.S.", so the whole table
        // is defined up to NPATT and Iwg is read only for patterns in use.
        const bool in_use = n <= m.Flags.N_Patterns && m.Flags.Pattern_Flag(n) != 0;
        s.Weighting_Tag(n) = in_use && m.Patterns.Iwg(n) == 1 ? "M.L." : "L.S.";
    }
    // Parameter numbers above the arrays never occur after the decoding; the flags still cover MPAR.
    const Integer top = std::max<Integer>(MPAR, m.Refined.VX.allocated() ? m.Refined.VX.upper(1) : 0);
    // The extra element lets a parameter number index the vector directly; element 0 stays unused.
    s.Recorded.assign(static_cast<std::size_t>(top) + 1, 0);
    s.Limit_Events = 0;
    const Integer np = m.Flags.N_Refined_Params;
    if (m.Flags.Nre != 0 && np > 0 && m.Refined.IANA.allocated())
        for (Integer k = 1; k <= std::min<Integer>(np, static_cast<Integer>(m.Refined.IANA.upper(1))); ++k) m.Refined.IANA(k) = 0;
}

Slot_Change Slot_Shift_Of(Integer k, Real m, Real relaxation)
{
    const Refined_Parameters& r = Job().Refined;
    Slot_Change c;
    if (k == 0 || !In_Arrays(r, k)) return c;
    // The inner abs keeps a negative diagonal term from giving NaN, the outer one keeps sigma
    // positive for a negative multiplier: RJAC 0.0004 and m = -0.5 give 0.02 x 0.5 = 0.01. The
    // shift below keeps the sign of m.
    c.sigma = std::abs(std::sqrt(std::abs(r.RJAC(k, k))) * m);
    c.shift = relaxation * m * r.VX(k);
    return c;
}

Slot_Change Shift_Slot(Real& value, Integer k, Real m, Real relaxation, Cycle_Results_State& s)
{
    Job_Model& job = Job();
    Slot_Change c = Slot_Shift_Of(k, m, relaxation);
    // Slot_Shift_Of has then returned zeros as well, so the value stays untouched and the caller
    // gets an empty change.
    if (k == 0 || !In_Arrays(job.Refined, k)) return c;
    const Real before = value;
    if (job.Flags.Nre != 0 && k <= job.Flags.N_Refined_Params) {
        Apply_Shift_In_Limits(value, c.shift, m, k, s.Limit_Events);
        c.limited = true;
    } else {
        value += c.shift;
    }
    // Measured on the stored value, so it differs from c.shift when the move was clipped at a
    // limit or rounded away.
    c.applied = value - before;
    return c;
}

void Record_Slot(Integer k, Real m, Real value, const Slot_Change& c, Cycle_Results_State& s)
{
    Refined_Parameters& r = Job().Refined;
    if (k == 0 || !In_Arrays(r, k) || static_cast<std::size_t>(k) >= s.Recorded.size()) return;
    // A slot with a multiplier of zero or below leaves k free for a later slot. The negated
    // comparison turns away a NaN multiplier too.
    if (s.Recorded[static_cast<std::size_t>(k)] || !(m > 0.0f)) return;
    r.VALX(k) = value;
    r.SVALX(k) = c.sigma;
    r.DVX(k) = c.applied;
    s.Recorded[static_cast<std::size_t>(k)] = 1;
}

void Clear_Unresolved_Shifts(const Cycle_Results_State& s)
{
    Refined_Parameters& r = Job().Refined;
    constexpr float Up = std::numeric_limits<float>::infinity();
    for (Integer k = 1; k <= Job().Flags.N_Refined_Params; ++k) {
        if (!In_Arrays(r, k) || static_cast<std::size_t>(k) >= s.Recorded.size() || !s.Recorded[static_cast<std::size_t>(k)])
            continue;
        const float v = r.VALX(k);
        // At a power of two the gap below is half the gap above, so the larger one counts: at 1.0
        // they are about 6.0E-8 and 1.2E-7, and 1.2E-7 is used.
        const float spacing = std::max(std::nextafter(v, Up) - v, v - std::nextafter(v, -Up));
        if (std::abs(r.DVX(k)) <= spacing) r.VX(k) = 0.0f;
    }
}

Slot_Change Apply_Shift_Rule(Real& value, Integer k, Real m, Real relaxation, Cycle_Results_State& s)
{
    const Slot_Change c = Shift_Slot(value, k, m, relaxation, s);
    Record_Slot(k, m, value, c, s);
    return c;
}

void Apply_Shift_In_Limits(Real& value, Real shift, Real m, Integer k, Integer& events)
{
    Refined_Parameters& r = Job().Refined;
    // A number outside the limit tables has no box.
    const bool boxed = k >= 1 && r.NUMPAR.allocated() && k <= r.NUMPAR.upper(1) && k <= r.IANA.upper(1) &&
                       k <= r.SHF.upper(1) && k <= r.VLIM1.upper(1) && k <= r.VLIM2.upper(1);
    if (!boxed || r.NUMPAR(k) == 0) {
        value += shift;
        return;
    }
    // IANA(k) is 1 once a slot of k has moved in this call. Later slots follow the shift that was
    // really applied to the first, so tied values stay in step after a clip; they are not tested
    // against the box themselves.
    if (r.IANA(k) == 1) {
        value += r.SHF(k) * m;
        return;
    }
    r.IANA(k) = 1;
    const Real moved = value + shift;
    // One event per parameter and call, so the events never outnumber the parameters.
    if (moved < r.VLIM1(k)) {
        r.JPOUT(++events) = -k;
        r.SHF(k) = r.VLIM1(k) - value;
        value = r.VLIM1(k);
    } else if (moved > r.VLIM2(k)) {
        r.JPOUT(++events) = k;
        r.SHF(k) = r.VLIM2(k) - value;
        value = r.VLIM2(k);
    } else {
        value = moved;
        r.SHF(k) = shift;
    }
}

void Report_Repair(std::string_view console, std::string_view listing)
{
    Write_Message(console);
    io::Write_Formatted(Listing_Unit, "(A)", {listing});
}

void Report_Out_Of_Limits(bool last, Integer events, Integer)
{
    const Refined_Parameters& r = Job().Refined;
    const char* warning = " => WARNING!! the following parameters have gone out of limits!";
    io::Write_Formatted(Listing_Unit, "(/,A,/)", {warning});
    if (last) io::Write_Formatted(Summary_Unit, "(/,A,/)", {warning});
    for (Integer i = 1; i <= events; ++i) {
        const Integer k = std::abs(r.JPOUT(i));
        // The sign stored with the event picks the limit: positive for the upper one, negative for
        // the lower.
        const Real limit = r.JPOUT(i) > 0 ? r.VLIM2(k) : r.VLIM1(k);
        if (last) io::Write_Formatted(Summary_Unit, "(A,I3,A,F10.4)", {"  -> Parameter no.: ", k, " Fixed to: ", limit});
        io::Write_Formatted(Listing_Unit, "(A,I3,A,F10.4)", {"  -> Parameter no.: ", k, " Fixed to: ", limit});
    }
    io::Write_Record(Listing_Unit, " ");
    if (last) io::Write_Record(Summary_Unit, " ");
}

}  // namespace bremtok::engine
