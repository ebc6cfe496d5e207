// Merging of equivalent reflections of integrated data: the s-ordered scan, weighted means,
// group deviations, internal agreement, the .mrg listing and the merged files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// One reflection offered to the merge.
struct Merge_Record {
    Integer h = 0, k = 0, l = 0;
    Integer ivk = 0, cod = 0;
    Real Fc = 0.0f, phi = 0.0f;  // calculated value and its phase (Ic for magnetic merging)
    Real Fo = 0.0f, sig = 0.0f, s = 0.0f;
};

// A group: positions Ini..Fin (1-based, in the s-ordered list) of its head and members.
struct Merge_Group {
    Integer Ini = 0, Fin = 0, NEqv = 0;
    Real Fm = 0.0f, Sg = 0.0f;
};

struct Merge_Outcome {
    std::vector<Merge_Record> sorted;  // ascending s; equal s keep their order of input
    std::vector<Integer> idx;          // group head of each position (1-based; 0 for none)
    std::vector<Merge_Group> groups;
    Integer Neq = 0;                   // members of groups of two or more
    Real R_internal = 0.0f, R_weighted = 0.0f, Average_Deviation = 0.0f;
    std::vector<std::string> detail;   // the detailed-treatment lines of the .mrg listing
};

// Whether reflection b (later in s) belongs to the group headed by a.
using Merge_Equivalence = std::function<bool(const Merge_Record& a, const Merge_Record& b)>;

// Groups the records by the scan over ascending s (a later reflection joins the head when its s
// lies within 1e-5 and it is equivalent, whether or not it joined an earlier group), with the
// 1/sig^2-weighted mean, the deviation max(sum of sig over Ini..Fin / max(1, Fin - Ini),
// sqrt(weighted variance)), and the agreement over groups of two or more. with_ivk puts the
// vector number in the listing lines. A record with sig <= 0 (no weight) is refused: false,
// with the message naming it.
bool Merge_Equivalents(const std::vector<Merge_Record>& records, const Merge_Equivalence& equivalent, bool with_ivk,
                       Merge_Outcome& out, std::string& message);

// Merges the records of the Fourier file on `unit` (format (3i4,5f14.6)) by the symmetry of
// `phase` (Friedel mates kept apart for X-ray data), lists the treatment in <code>.mrg and
// rewrites the file with one record per unique reflection. A failure (a record that cannot be
// read, sig 0, a file that cannot be written) is reported and stops the run.
void Merge_Reflections(Integer unit, Integer phase);

// Merges the integrated reflections of magnetic phase `phase` in `pattern` by equal s and equal
// calculated intensity into <code>_<phase>_<pattern>_merged.int (an integrated-intensity file)
// and <code>_<phase>_<pattern>.mrg; rf receives the RF factor (%) of the merged values.
void Merge_Magnetic_Reflections(Integer pattern, Integer phase, Real& rf);

// The file-name stem of the magnetic merge: trim(code) // "_" // phase // "_" // pattern, in
// as many digits as the numbers have.
std::string Magnetic_Merge_Name(Integer phase, Integer pattern);

}  // namespace bremtok::engine
