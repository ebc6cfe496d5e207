// The one pair loop of the G(r) calculations: every pair of an asymmetric-unit atom with a cell
// atom under a lattice translation whose distance lies in a pattern's shell becomes a Gaussian
// peak; the caller's visitor places it (and, for the fit, differentiates it).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "halvane/base/vector3d.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "pairdist/lattice_translations.h"
#include "pairdist/pdf_job.h"
#include "pairdist/phase_pdf.h"

namespace bremtok::pairdist {

inline constexpr float Gauss_Norm = 0.93943727f;    // 2 sqrt(ln 2 / pi)
inline constexpr float Gauss_Exp = 2.7725887f;      // 4 ln 2
inline constexpr float Fwhm_Of_Sigma = 2.35482f;
inline constexpr float Inverse_8_Pi2 = 0.012665148f;
inline constexpr double Four_Pi = 12.566370614359172;
inline constexpr double Two_Pi = 6.283185307179586;
inline constexpr float Window_Fwhm = 2.15f;

// Nearest integer, halves away from zero, without a library call; values beyond the long range
// are clamped.
inline long Nint(float v)
{
    if (!(std::fabs(v) < 1.0e18f)) return v > 0.0f ? std::numeric_limits<long>::max() / 2 : std::numeric_limits<long>::min() / 2;
    long r = static_cast<long>(v);
    const float frac = v - static_cast<float>(r);
    if (frac >= 0.5f) ++r;
    else if (frac <= -0.5f) --r;
    return r;
}

// What one phase and one pattern give the loop. cell is the cell in which the cell atoms are
// fractions (the super-cell); low2 and high2 bound the squared distances, reach the largest.
struct Pair_Loop_Input {
    const halvane::cells::Cell_Type* cell = nullptr;
    halvane::atoms::Atom_List_Type* asym = nullptr;
    const halvane::atoms::Atom_List_Type* cell_atoms = nullptr;
    const std::vector<std::int32_t>* ops = nullptr;
    const Pair_Weight_Set* weights = nullptr;
    const PDF_Phase* phase = nullptr;
    int phase_number = 0;
    int multiplicity = 1;
    std::span<const halvane::math3d::Vec3_SP> translations;
    std::span<const float> translation_length;
    float low2 = 0.0f, high2 = 0.0f, reach = 0.0f;
    float rmin = 0.0f, rstep = 1.0f, qbroad = 0.0f;
    long points = 0;
    bool any_sharpening = false, exponent_model = false;
    // Half the window in widths; unclamped, a window that misses the grid is empty rather than
    // its end point.
    float window = Window_Fwhm;
    bool clamp_window = true;
};

// One peak: atoms i (asymmetric unit) and j (cell atom, parent p) from 0, translation t from 0,
// delta the fractional difference in the loop's cell.
struct Pair_Peak {
    std::size_t i = 0, j = 0, t = 0;
    int parent = 0, kind = 0;
    bool iso = true, sharpened = false, cut = false;
    halvane::math3d::Vec3_SP delta{};
    float d = 0.0f, d2 = 0.0f;
    float s = 1.0f, e = 0.0f;        // sharpening factor; exp(-Sharpf d) for "EXPONENT"
    float sigma2 = 0.0f, width = 0.0f;  // mean-square displacement along the pair; F
    float h = 0.0f;                  // full width at half maximum
    float amp = 0.0f;                // the pair weight
    long i1 = 1, i2 = 0;             // the window, from 1, clipped to the grid
};

// The pair of atoms before its translations.
struct Pair_Start {
    std::size_t i = 0, j = 0;
    int parent = 0;
    bool iso = true;
};

// The cell of phase f's cell atoms (its super-cell), and the lengths of translations in it.
const halvane::cells::Cell_Type& Pair_Cell(int f);
std::vector<float> Translation_Lengths(const halvane::cells::Cell_Type& cell,
                                       std::span<const halvane::math3d::Vec3_SP> list);

// Replaces the job's translations by those that can join a pair of phase f at a distance in
// shell, and gives their lengths. The cell atoms are not reduced into the cell, so a pair's
// difference can be longer than the body diagonal Get_Lattice_Translations allows for: the list
// reaches the phase's longest difference beyond the shell.
std::vector<float> Phase_Translations(int f, const Translation_Shell& shell);

// The loop's input for pattern p and phase f (from 1) over the job's translations, whose
// lengths are given, with the distances of shell.
Pair_Loop_Input Phase_Pair_Input(int p, int f, const PDF_Pattern& pattern, const Translation_Shell& shell,
                                 std::span<const float> translation_length);

// visitor.Pair(const Pair_Start&) before the translations of each pair, visitor.Peak(const
// Pair_Peak&) for each peak. Stores Mult/Multiplicity in each asymmetric atom's Occ_Mult only
// when store_site_share is set.
template <class Visitor>
void For_Each_Pair_Peak(const Pair_Loop_Input& in, Visitor& visitor, bool store_site_share)
{
    namespace m3 = halvane::math3d;
    const halvane::cells::Cell_Type& cell = *in.cell;
    halvane::atoms::Atom_List_Type& list_a = *in.asym;
    const halvane::atoms::Atom_List_Type& list_b = *in.cell_atoms;
    const std::vector<std::int32_t>& ops = *in.ops;
    const PDF_Phase& phase = *in.phase;
    const PDF_Job& job = Job();
    const auto& mcell = phase.Supercell;
    const auto na = static_cast<std::size_t>(std::max(list_a.Num_Atoms, 0));
    const auto nb = static_cast<std::size_t>(std::max(list_b.Num_Atoms, 0));
    const std::size_t nt = std::min(in.translations.size(), in.translation_length.size());
    const long last = in.points;
    for (std::size_t i = 0; i < na; ++i) {
        halvane::atoms::Atom_Type& ai = list_a.Atoms[i];
        const float si = static_cast<float>(ai.Mult) / static_cast<float>(in.multiplicity);
        if (store_site_share) ai.Occ_Mult = si;
        const float oi = ai.Occ / si;
        const m3::Vec3_SP xi{ai.X[0] / static_cast<float>(mcell[0]), ai.X[1] / static_cast<float>(mcell[1]),
                             ai.X[2] / static_cast<float>(mcell[2])};
        for (std::size_t j = 0; j < nb; ++j) {
            const halvane::atoms::Atom_Type& aj = list_b.Atoms[j];
            const int parent = Parent_Atom(aj);
            if (parent < 1 || static_cast<std::size_t>(parent) > na || !in.weights) continue;
            Pair_Peak pk;
            pk.i = i;
            pk.j = j;
            pk.parent = parent;
            pk.kind = in.weights->Pair_Index[static_cast<std::size_t>(parent - 1)][i];
            const float wk = pk.kind >= 1 && static_cast<std::size_t>(pk.kind) <= in.weights->Pair_Weight.size()
                                 ? in.weights->Pair_Weight[static_cast<std::size_t>(pk.kind - 1)]
                                 : 0.0f;
            pk.amp = static_cast<float>(ai.Mult) * oi * wk * aj.Occ;
            pk.iso = ai.Thermal_Kind == "isotr" && aj.Thermal_Kind == "isotr";
            const float iso_s2 = (ai.Biso + aj.Biso) * Inverse_8_Pi2;
            const m3::Mat3_SP mt = pk.iso ? m3::Mat3_SP{} : Pair_Displacement_Tensor(cell, ai.U, aj.U);
            const m3::Vec3_SP dx = m3::Difference_SP(aj.X, xi);
            visitor.Pair(Pair_Start{i, j, parent, pk.iso});
            // No later translation can come nearer than |T| - |xj - xi|.
            const float reach = in.reach + m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, dx));
            const bool sharpen_j = in.any_sharpening && j < ops.size() && ops[j] == 1 &&
                                   job.Sharpened_Pairs(static_cast<int>(j + 1), static_cast<int>(i + 1), in.phase_number);
            for (std::size_t t = 0; t < nt; ++t) {
                if (in.translation_length[t] > reach) break;
                const m3::Vec3_SP& tt = in.translations[t];
                const m3::Vec3_SP delta{tt[0] + dx[0], tt[1] + dx[1], tt[2] + dx[2]};
                const m3::Vec3_SP v = m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, delta);
                const float d2 = m3::Dot_Product_SP(v, v);
                if (!(d2 >= in.low2 && d2 <= in.high2)) continue;
                const float d = std::sqrt(d2);
                pk.sharpened = t == 0 && sharpen_j;
                pk.s = 1.0f;
                pk.e = 0.0f;
                if (pk.sharpened) {
                    if (in.exponent_model) {
                        pk.e = std::exp(-phase.Sharpening * d);
                        pk.s = 1.0f - pk.e;
                    } else {
                        pk.s = phase.Sharpening;
                    }
                }
                const float s2 = pk.iso ? iso_s2 : Pair_Mean_Square(mt, delta, d);
                if (s2 < 0.0f) continue;
                const float w = 1.0f - phase.Delta1 / d - phase.Delta2 / d2 + in.qbroad * in.qbroad * d2;
                if (w < 0.0f) continue;
                float h = Fwhm_Of_Sigma * std::sqrt(pk.s * pk.s * s2 * w);
                pk.cut = d < phase.Rcut;
                if (pk.cut) h *= phase.Sratio;
                long i1 = std::max(Nint((d - in.window * h - in.rmin) / in.rstep + 1.0f), 1L);
                long i2 = std::min(Nint((d + in.window * h - in.rmin) / in.rstep + 1.0f), last);
                if (in.clamp_window) {
                    i1 = std::min(i1, last);
                    i2 = std::max(i2, 1L);
                }
                pk.t = t;
                pk.delta = delta;
                pk.d = d;
                pk.d2 = d2;
                pk.sigma2 = s2;
                pk.width = w;
                pk.h = h;
                pk.i1 = i1;
                pk.i2 = i2;
                visitor.Peak(pk);
            }
        }
    }
}

}  // namespace bremtok::pairdist
