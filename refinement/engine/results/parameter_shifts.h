// The shifts of a least-squares cycle on the refinable slots of the job model: relaxation,
// multipliers, box limits, the recorded value, deviation and shift of each parameter, and the
// out-of-limits report.
#pragma once

#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

// The results file (.rpa) of the run; the listing and summary units are the set-up's.
inline constexpr int Results_Unit = 2;

// What one call of the cycle results shares between its sections; every call starts it afresh.
struct Cycle_Results_State {
    bool Listing = false;            // the listing file (unit 7) gets its blocks
    bool Last = false;               // last call: the summary (8) and results (2) files too
    std::vector<char> Recorded;      // by parameter number: VALX, SVALX, DVX filled in this call
    Integer Limit_Events = 0;        // entries of JPOUT made in this call
    Table<Text<4>, 1> Weighting_Tag{NPATT};  // "L.S." or "M.L." (Iwg 1), by pattern
};

// The state of a new call: flags as given, tags by the weighting of each pattern in use, nothing
// recorded, no limit event, and the limit bookkeeping IANA cleared when the job has limits.
void Start_Cycle_Results(Cycle_Results_State& s, bool listing, bool last);

// Shift and standard deviation of one slot in this call (both 0 for an unrefined slot).
struct Slot_Change {
    Real shift = 0.0f;
    Real sigma = 0.0f;
    bool limited = false;  // the value went through the box-limit bookkeeping
    // What the stored value moved by: 0 when the shift is below half its spacing (a single-
    // precision value keeps its bits) or the slot was not moved.
    Real applied = 0.0f;
};

// Shift and standard deviation of a slot of parameter k (0: not refined) and multiplier m
// without moving it: for a value listed in several places but moved in one.
Slot_Change Slot_Shift_Of(Integer k, Real m, Real relaxation);

// Moves the value of a slot of parameter k (0: not refined) and multiplier m by
// relaxation x m x VX(k); sigma = |sqrt(|RJAC(k,k)|) x m|. With limits in the job (Nre not 0)
// and k <= Np the move goes through Apply_Shift_In_Limits. Records nothing.
Slot_Change Shift_Slot(Real& value, Integer k, Real m, Real relaxation, Cycle_Results_State& s);

// The first slot of k with a positive multiplier in a call gives VALX(k), SVALX(k) and DVX(k),
// the shift as applied to the value.
void Record_Slot(Integer k, Real m, Real value, const Slot_Change& c, Cycle_Results_State& s);

// After a call's shifts: a recorded parameter whose value moved by no more than one place of it
// (DVX against the spacing of VALX) has VX 0, the shift left by the update: strong data give
// sigmas of a few units of the last place of a single-precision value, and a shift the
// convergence test still finds above Eps sigma then only hops between two neighbouring values
// or leaves the value as it was.
void Clear_Unresolved_Shifts(const Cycle_Results_State& s);

// Shift_Slot then Record_Slot with the moved value.
Slot_Change Apply_Shift_Rule(Real& value, Integer k, Real m, Real relaxation, Cycle_Results_State& s);

// The move of a slot of parameter k within its box [VLIM1(k), VLIM2(k)] (NUMPAR(k) not 0): the
// first slot of k in the call is clipped at the limit it would cross (an event in JPOUT: -k
// below, k above) and its applied shift kept in SHF(k); later slots of k move by SHF(k) x m.
// Without limits the value simply takes the shift.
void Apply_Shift_In_Limits(Real& value, Real shift, Real m, Integer k, Integer& events);

// A value repaired after its shift: the console line (through Write_Message), then the listing
// line with (A), whatever the listing flag.
void Report_Repair(std::string_view console, std::string_view listing);

// The events of the call in the listing (and on the last call the summary): each parameter
// with the limit it was fixed to.
void Report_Out_Of_Limits(bool last, Integer events, Integer np);

}  // namespace bremtok::engine
