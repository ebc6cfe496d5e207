// The model G(r) of one phase on the grid of one pattern, without derivatives: its pairs,
// Gaussian peaks, damping, particle envelope and termination; the packed pair codes and the
// per-kind distance histogram; the unit of the CPU-time reports.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "halvane/base/vector3d.h"
#include "halvane/crystal/atom_type.h"
#include "halvane/crystal/cell_type.h"
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

// Fills pattern.G_Calc (on pattern.R) with the G(r) of phase f for pattern p (both from 1) and
// replaces the job's translations, Num_Gaussians and pair codes; the histogram of Pairs_PDF
// only when the phase writes its pairs. Stores s_i = Mult/Multiplicity in each asymmetric
// atom's Occ_Mult. Writes one CPU-time line (two with the histogram).
void Compute_Phase_PDF(int p, int f, PDF_Pattern& pattern);

// codes(m) = j | i << 10 | t << 20 | k << 40, each masked to its 10, 10, 20 and 14 bits.
void Pack_Pair_Codes(std::span<std::int64_t> codes, std::span<const int> j, std::span<const int> i,
                     std::span<const int> t, std::span<const int> k);

// Factor and unit (" seconds", " minutes", " hours", cut or padded to unit's length, 8 when
// empty) of a CPU time, chosen on the time rounded to whole seconds.
void Choose_Time_Unit(float seconds, float& factor, std::string& unit);

// " => ... " + the time in the unit Choose_Time_Unit picks (F10.2) + the unit, on the console.
void Report_CPU_Time(std::string_view message, float seconds);

// Removes from g (n points) the Fourier components of index cut - 1 and above, by the
// transform of g padded with zeros to 2n - 1 points; a cut below 2 removes them all.
void Terminate_Transform(std::span<float> g, std::int64_t cut);

// The cut of Terminate_Transform from its real value c (already rounded) over a transform of
// `points` elements: past its end (or no number at all, from a Qmax no grid reaches) it keeps
// every element, below its start none.
std::int64_t Termination_Cut(double c, std::int64_t points);

// out(k) += amp g(r(k) - d, h) for k = i1 .. i2 (from 1), g the unit-area Gaussian of FWHM h.
void Add_Gaussian_Window(std::span<const float> r, long i1, long i2, float d, float h, float amp, std::span<float> out);

// The tensor GD (N U N) GD of a pair, U the sum of the two atoms' U (11 22 33 12 13 23) and N
// the reciprocal lengths: u^T M u is the mean-square displacement along the pair for u the
// fractional difference over the distance.
halvane::math3d::Mat3_SP Pair_Displacement_Tensor(const halvane::cells::Cell_Type& cell,
                                                  const halvane::atoms::Tensor6_SP& u_i,
                                                  const halvane::atoms::Tensor6_SP& u_j);
float Pair_Mean_Square(const halvane::math3d::Mat3_SP& m, const halvane::math3d::Vec3_SP& delta, float distance);

}  // namespace bremtok::pairdist
