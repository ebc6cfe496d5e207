// Refinement codewords: the encoding of parameter number and multiplier, the decoding and the
// automatic numbering of the whole job, and the re-encoding before the control file is written.
//
// A codeword c holds a parameter number n >= 0 and a signed multiplier m: c = sign(m) (10 n + |m|)
// (sign +1 for m >= 0); n = trunc(|c| / 10) in single precision, m = (|c| - 10 n) sign(c). n = 0
// ties the quantity to no parameter. While Codes_Decoded is set the code tables hold m and the
// number tables n.
//
// Every routine here visits the codewords through one walk over the families, in one of two
// orders. Numbering order: the global slots of pattern 1..N_Patterns; then phase by phase the
// phase-pattern slots of pattern 1..N_Patterns, the propagation-vector components, the
// magnetic-domain populations and the atoms of the phase. Decoding order: phase by phase the
// atoms (not for |Jbt| 2 or 3), the vector components and the domain populations; then pattern
// by pattern the phase-pattern slots of every phase and the global slots.
#pragma once

#include <initializer_list>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Numbers that a codeword can name: larger (or not finite) codewords decode to this number,
// so that sums of numbers never overflow; any real MaxPARAM is far below it.
inline constexpr Integer Codeword_Number_Limit = 100000000;

struct Codeword_Parts {
    Integer number = 0;
    Real multiplier = 0.0f;
};

Codeword_Parts Decode_Codeword(Real c);
Real Encode_Codeword(Integer number, Real multiplier);

// Decodes the whole job: Aut is switched on when a pattern is excluded; Phase_Excluded of every
// phase is set; atom, vector, domain, phase-pattern and global codewords are decoded (those of
// excluded phases and patterns zeroed first), VALX of a number still within 1e-6 of 0 takes the
// value of its first slot with a positive multiplier, Atom_Extra_Lines is set and the helix
// moments are made perpendicular. Under Aut the job is then numbered without gaps
// (Refined_Count); otherwise Maximum_Lcode takes the highest number. A job that entered with
// Aut off and Refined_Count 0 leaves with both so again.
// Errors (Read_Error_Code 100 and two Error_Lines; decoding stops where it is, Codes_Decoded
// set): a number above MaxPARAM ("Error in a code: "), automatic numbering beyond MaxPARAM.
// Counts beyond the tables (patterns, phases, atoms, vectors, domains) are refused before
// anything changes.
void Decode_Codes();

// Steps of Decode_Codes without the Aut switch and without numbering: max receives the highest
// number met; Maximum_Lcode, Refined_Count, Aut and Codes_Decoded are left alone.
void Decode_Codes_Max(Integer& max);

// The highest trunc(|c| / 10) over every codeword of the job, read as encoded; changes nothing.
void Highest_Code_Number(Integer& max);

// The atom decoding of one phase: nat atoms after the first offset atoms of the atom table;
// highest is raised to the highest number met. Atoms beyond the table are refused.
void Decode_Phase_Atom_Codes(Integer ph, Integer nat, Integer offset, Integer& highest, bool excluded);

// The automatic numbering alone, on decoded codes whose highest number is highest: unnumbered
// codewords with |m| > 0.001 get the free numbers below highest, then new ones; the numbers are
// then closed up to run 1..Refined_Count; Maximum_Lcode = highest.
void Renumber_Parameters(Integer highest);

// Re-encodes every codeword from its number and multiplier (with Aut off an unnumbered codeword
// becomes 0) and clears Codes_Decoded.
void Sync_Codewords();

// Sets No_Atom_Codes of every phase none of whose atoms has a numbered slot and, for |Jbt| 4 or
// 6 with Furth > 0, none of whose further parameters (slots 98 .. 97 + Furth of pattern 1) has
// a number. Never clears the flag.
void Mark_Phases_Without_Codes();

// The counts of the job (N_Patterns, Nph, Nat, Nvk, the domain records) fit the tables the
// codewords live in; otherwise a reading error naming the count is set and false returned.
bool Code_Counts_Fit();


}  // namespace bremtok::engine
