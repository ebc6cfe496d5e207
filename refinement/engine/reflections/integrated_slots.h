// Where the integrated observations of a pattern stand in its reflection arrays, and the rules
// every integrated-intensity pass shares: the phase blocks, the lambda/2 partners, the scale
// sets and domain fractions, the magnetic part of F^2 of each slot and the observation groups.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The slots of phase p in pattern n: the first line read stands in `last`, the phase's block
// runs down to `first`; an empty block has first = last + 1. Phases follow each other
// downward from MaxREFLX.
struct Integrated_Block {
    Integer first = 1, last = 0;
};
Integrated_Block Integrated_Phase_Block(Integer n, Integer p);

// The slots of pattern n used before phase p: integrated observations and powder reflections.
struct Slots_Before {
    Integer integrated = 0, powder = 0;
};
Slots_Before Slots_Before_Phase(Integer n, Integer p);

// The counts and sums of the integrated data of phase p in pattern n, cleared before a reader
// forms them.
void Clear_Integrated_Sums(Integer n, Integer p);

// The integrated observations of all phases of pattern n.
Integer Integrated_Total(Integer n);

// The slot of the k-th lambda/2 partner (k from 1) of phase p in pattern n. The partners lie
// below all phase blocks, each phase in a range of its own as long as its block; 0 when the
// arrays have no room for it.
Integer Half_Lambda_Slot(Integer n, Integer p, Integer k);

// Makes slot j of pattern n the lambda/2 partner of observation h of phase p (integer indices
// ih, s2 = (sin theta/lambda)^2 of h): doubled indices, no propagation vector, the
// observation's partner set in IWW, half its own wavelength, twice its sin theta/lambda and
// its q2 (the doubled scattering vector keeps its direction). The partner has no code of its
// own, except under flipping ratios, whose structure factor takes its magnetic scale from the
// code: there it keeps the observation's scale set. Flipping ratios whose nuclear structure
// factors come from the data file stop the run: the file gives none for the partners.
void Prepare_Half_Lambda_Partner(Integer n, Integer p, Integer h, Integer j, const std::array<Integer, 3>& ih, Real s2);

// The slot of the k-th lambda/2 partner of phase p in pattern n; a partner with no room left
// stops the run.
Integer Half_Lambda_Partner_Slot(Integer n, Integer p, Integer k);

// True when the lambda/2 contamination (slot 35) of phase p in pattern n is refined or above 1e-4.
bool Half_Lambda_Active(Integer n, Integer p);

// The phase-pattern slot of scale set c (its magnitude): 0 and 1 give 1, 2..5 give 2..5, 6
// gives 12, 7..21 give 20..34, 22..24 give 36..38; 1 beyond 24.
Integer Scale_Slot(Integer c);

// The fraction of domain d (1..N_Domains) of phase p in pattern n: domains 1..N-1 take the
// values of the slots of scale sets 2..N, the last 1 minus their sum; 0 for d outside 1..N.
Real Domain_Fraction(Integer n, Integer p, Integer d);

// The scale set of the lambda/2 partner of slot k of pattern n (IWW, kept in a point column):
// 0 for a slot beyond the column, which no reader fills.
Integer Partner_Set(Integer k, Integer n);

// The magnetic part of F^2 of slot k of pattern n as its last calculation left it (0 and
// nothing stored for a slot out of range). Its own store: the tail of the background column
// would collide with the background and index below 1 when MaxREFLX >= MaxPOINT.
Real& Magnetic_F2(Integer k, Integer n);

// Empties that store, where a job's run starts: a job reads no magnetic part an earlier job of
// the same program left.
void Reset_Magnetic_F2();

// The observation groups of integrated data. An observation with a negative observed value
// joins the group of the next one processed (when grouping, as for twins, powder clusters and
// Laue spots); a group is closed by an observation of non-negative value, observed when it
// reaches rmub times its sigma, dropped with what it gathered below that.
enum class Group_Step { Member, Observed, Dropped };
Group_Step Classify_Group_Step(Real iobs, Real sigma, Real rmub, bool grouping);

// True when the integrated data of phase p in pattern n join negative observations to groups:
// Laue patterns and ipow other than 0.
bool Integrated_Grouping(Integer n, Integer p);

}  // namespace bremtok::engine
