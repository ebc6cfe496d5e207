// The calculated pattern of a constant-wavelength powder pattern: the per-reflection preparation
// (position, widths, F^2 and correction, the derivatives of the peak quantities) and the per-point
// accumulation (the Bragg sum, its derivatives with the background's, the point's observation
// in the normal equations).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "refinement/engine/cycle/parameter_roles.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/reflections/preferred_orientation.h"

namespace bremtok::engine {

// Reflection k of pattern n, once per cycle before the first point that reaches it: REFS(k, 1),
// REFS(k, 2), REFS(k, 4), HALFG, HALFL, GAM, FF, CORR and the ring slot (TANN, TANN2, HSS, DERSTO
// with the derivatives of the peak quantities, the convention of profile_derivatives.h with I
// times the phase scale). The profile of the reflection is evaluated here over the points its
// window reaches, for the point routine to read. neg_g and neg_l are set (never cleared) when a
// negative Gaussian variance or Lorentzian width was repaired. A reflection of a phase that does
// not contribute, or beyond the wavelength's limit, gives nothing at any point this cycle.
void Prepare_Reflection_CW(Integer k, Integer n, bool& neg_g, bool& neg_l);

// Point i of pattern n at abscissa x: YC(i, n), DERIV(1..NPAR) with the background's derivatives
// and, unless the job only calculates (|Job| >= 2), the point's observation with the weight of the
// pattern's scheme Iwg in the normal equations (with Iwg 1 its variance first becomes the
// calculated value).
void Accumulate_Point_CW(Integer i, Integer n, Real x);

// F^2 of reflection k of pattern n (phase p, decoded code f, effective indices h, s2 =
// (sin(theta)/lambda)^2) by the phase kind, for every pair; a magnetic part the routine
// returns apart is also kept in Magnetic_F2(k, n).
Real Squared_Structure_Factor(Integer k, Integer n, Integer p, const Irefs_Fields& f, const std::array<Real, 3>& h,
                              Real s2);

// d F^2 / dQ (Q = 1/d^2 = 4 s2) by a central difference through the same routine (form factors
// and temperature factors follow it); 0 for profile matching. The derivatives the routine adds
// to DERIV are cleared again: call it before the true F^2.
Real F2_Slope(Integer k, Integer n, Integer p, const Irefs_Fields& f, const std::array<Real, 3>& h, Real s2);

// What every kind of pattern shares in its pair.

// The effective indices of reflection k of phase p (a satellite, not of a magnetic-group phase,
// adds its propagation vector) and Q = h M h = 1/d^2.
struct Effective_Reflection {
    std::array<Real, 3> h{};
    Integer ivk = 0;
    bool satellite = false;
    Real Q = 0.0f;
};
Effective_Reflection Effective_Indices(Integer k, Integer n, Integer p, const Irefs_Fields& f, const Quadratic_Form& M);

// F^2 of reflection k stored in FF(k, n), and d ln F^2 / dQ when the cell paths want it.
struct Reflection_F2 {
    Real F2 = 0.0f, log_slope = 0.0f;
};
Reflection_F2 Reflection_Squared_Structure_Factor(Integer k, Integer n, Integer p, const Irefs_Fields& f,
                                                  const std::array<Real, 3>& h, Real s2, bool slope);

// While one lives (pattern n's reflections prepared in list order, the model unchanged), a
// reflection of the second wavelength takes the structure factor, its slope, its derivatives and
// stored parts from the reflection of the first with the same indices: the same numbers, as they
// depend on the indices alone. Phases of the plain structure-factor kind only.
class Second_Wavelength_Twins {
public:
    explicit Second_Wavelength_Twins(Integer n);
    ~Second_Wavelength_Twins();
    Second_Wavelength_Twins(const Second_Wavelength_Twins&) = delete;
    Second_Wavelength_Twins& operator=(const Second_Wavelength_Twins&) = delete;
};

// The derivative vector of a reflection once its structure-factor derivatives are in: every
// entry times the phase scale; then Add(number, multiplier, v), and Slot and Global with the
// code of phase slot j or pattern slot j, v times `factor`.
class Reflection_Derivatives {
public:
    Reflection_Derivatives(Integer npar, Integer p, Integer n, Real scale, Real factor)
        : m_(Job()), p_(p), n_(n), factor_(factor)
    {
        auto& D = m_.Refined.DERIV;
        top_ = D.allocated() ? std::min<Integer>(npar, static_cast<Integer>(D.extent(1))) : 0;
        d_ = top_ > 0 ? &D(1) : nullptr;
        for (Integer q = 0; q < top_; ++q) d_[q] *= scale;
    }
    void Add(Integer number, Real mult, Real v)
    {
        if (number >= 1 && number <= top_) d_[number - 1] += mult * v;
    }
    void Slot(Integer j, Real v)
    {
        Add(m_.Phase_Params.Phase_Par_Number(p_, j, n_), m_.Phase_Params.Phase_Par_Code(p_, j, n_), v * factor_);
    }
    Integer Top() const { return top_; }
    // What moves Q = h M h moves the reflection: the direct cell of slots 6-11, through the six
    // metric coefficients it gives, and, for a satellite of propagation vector ivk, its
    // components; dQ the derivative per unit Q.
    void Q_Paths(const std::array<Real, 3>& h, const std::array<std::array<Real, 3>, 3>& M, bool satellite,
                 Integer ivk, Real dQ)
    {
        const Cell_Chain& chain = Parameter_Roles(p_, n_).Chain;
        const Real hh[6] = {h[0] * h[0], h[1] * h[1], h[2] * h[2], h[1] * h[2], h[0] * h[2], h[0] * h[1]};
        for (int j = 0; j < 6; ++j) {
            if (m_.Phase_Params.Phase_Par_Number(p_, 6 + j, n_) == 0) continue;
            Real v = 0.0f;
            for (int k = 0; k < 6; ++k) v += hh[k] * chain[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
            Slot(6 + j, v * dQ);
        }
        if (!satellite) return;
        const Real dq[3] = {2.0f * M[0][0] * h[0] + M[0][1] * h[1] + M[0][2] * h[2],
                            M[0][1] * h[0] + 2.0f * M[1][1] * h[1] + M[1][2] * h[2],
                            M[0][2] * h[0] + M[1][2] * h[1] + 2.0f * M[2][2] * h[2]};
        for (int c = 0; c < 3; ++c)
            Add(m_.Phases.Kvec_Number(p_, ivk, c + 1), m_.Phases.Kvec_Code(p_, ivk, c + 1), dq[c] * dQ * factor_);
    }
    void Global(Integer j, Real v)
    {
        Add(m_.Globals.Pattern_Par_Number(j, n_), m_.Globals.Pattern_Par_Code(j, n_), v * factor_);
    }

private:
    Job_Model& m_;
    Integer p_, n_, top_ = 0;
    Real factor_;
    Real* d_ = nullptr;
};

// DERIV(1..NPAR) cleared for a point of pattern n, or null when the point forms no derivatives
// (none refined, or the job only calculates).
inline Real* Cleared_Point_Derivatives(Integer n)
{
    Job_Model& m = Job();
    const Integer npar = m.Flags.N_Refined_Params;
    if (npar <= 0 || std::abs(m.Patterns.Job(n)) >= 2 || !m.Refined.DERIV.allocated()) return nullptr;
    Real* d = &m.Refined.DERIV(1);
    std::fill(d, d + npar, 0.0f);
    return d;
}

// The ring slot index of reflection k, of slots ring slots (MaxOVERL): k mod MaxOVERL + 1;
// DERIV cleared for the reflection's derivatives.
inline Integer Ring_Slot_Index(Integer k, Integer& slots)
{
    Job_Model& m = Job();
    auto& D = m.Refined.DERIV;
    if (D.allocated()) D.fill(0.0f);
    slots = std::max<Integer>(m.Dimensions.MaxOVERL, 1);
    return k % slots + 1;
}

// The ring slot of reflection k (MaxOVERL slots, reflection k in slot index = k mod MaxOVERL +
// 1), emptied for its new reflection; DERIV cleared for the reflection's derivatives.
template <class Slot>
Slot& Claim_Ring_Slot(std::vector<Slot>& ring, Integer k, Integer& index)
{
    Integer maxoverl = 0;
    index = Ring_Slot_Index(k, maxoverl);
    if (static_cast<Integer>(ring.size()) != maxoverl) ring.assign(static_cast<std::size_t>(maxoverl), Slot{});
    Slot& slot = ring[static_cast<std::size_t>(index - 1)];
    slot.k = 0;
    return slot;
}

// What the constant-wavelength pair has done since the counts were last cleared.
struct CW_Counts {
    std::int64_t reflections = 0;         // reflections prepared
    std::int64_t profile_points = 0;      // profile evaluations (reflection and point)
    std::int64_t derivative_points = 0;   // reflection-point derivative distributions
    std::int64_t points = 0;              // points accumulated
};
CW_Counts& CW_Pattern_Counts();

}  // namespace bremtok::engine
