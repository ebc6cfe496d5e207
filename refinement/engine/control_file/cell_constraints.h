// The symmetry constraints of a phase's Laue class on its cell in one pattern.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Imposes the constraints of Laue(ph) on the work cell (Phase_Params.Cell_Work.Cell: a, b, c,
// alpha, beta, gamma) and on the codewords of slots 6 to 11 of (ph, m): tied lengths and angles
// take the value and the codeword of the first one, fixed angles become 90 or 120 with a
// codeword of 0. For 2/m the unique axis is the setting letter of Spg(ph) (a leading "-"
// skipped); another letter or none leaves the cell as it is.
//
// With a counter (the automatic numbering), a codeword of a (and of alpha for the rhombohedral
// classes) that refines without a parameter number first gets the next number, the counter
// being raised; the cell is then not built. Without one, the constrained cell is built (x along
// a), its reciprocal metric goes into Cell_Work.Metric, and the first cell built for a phase is
// kept as Phase_Cell(ph). False when the cell builder refuses the six values (its error pair
// then holds " Bad cell parameters "; the metric is left zero and nothing is kept).
bool Set_Cell_Constraints(int ph, int m, int* counter = nullptr);

// The cell is refined as the direct values the user codes (a, b, c, alpha, beta, gamma in slots 6
// to 11), while the calculation reads the reciprocal-metric coefficients A = a*^2, B, C,
// D = 2 b*c* cos(alpha*), E = 2 a*c* cos(beta*), F = 2 a*b* cos(gamma*) held in the same slots: a
// fixed angle then stays at its value and tied lengths stay equal, in every crystal system.

// The coefficients A to F of slots 6 to 11 of (ph, m) from its direct cell (Cell_Pattern). False,
// the slots unchanged, when the six values give no cell.
bool Set_Cell_Metric(int ph, int m);

// d(A..F)/d(a, b, c, alpha, beta, gamma) at the cell the coefficients of slots 6 to 11 of (ph, m)
// describe: Chain[k][j] is the derivative of coefficient k by direct value j (lengths in
// angstroms, angles in degrees). All zero when the coefficients are no positive metric.
using Cell_Chain = std::array<std::array<float, 6>, 6>;
Cell_Chain Metric_Chain(int ph, int m);

// The notes of the values and codewords of the file the constraints replaced since the last
// call ("b 5.10000 of the file is refined as 5.00000: the Laue class 4/mmm ties b to a"), in
// order; the list is emptied.
std::vector<std::string> Take_Cell_Constraint_Notes();

// The note of a codeword of its own that a tie or a fixed angle took from parameter `parameter`
// (its number then names nothing else: a hole in the matrix), or an empty text.
std::string Cell_Tie_Note(Integer parameter);

// Forgets the kept cells and the notes, so the next constrained cell of each phase is kept again (at the
// start of every control file).
void Clear_Cell_Markers();

}  // namespace bremtok::engine
