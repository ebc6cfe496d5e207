// Instrumental widths and shapes of a reflection: the formulas of each resolution kind and the
// look-up in the resolution lists.
#include "refinement/engine/reflections/resolution_terms.h"

#include <algorithm>
#include <cmath>

#include "refinement/engine/peak_shapes/pseudo_voigt.h"

namespace bremtok::engine {

namespace {

// Rows that may be read: the stated count held between 0 and the table's size, so a wrong count
// cannot lead the search past the end.
Integer List_Rows(const Resolution_Tables& t, Integer p)
{
    return std::clamp<Integer>(t.Irf_Npts(p), 0, static_cast<Integer>(t.Irf_Pos.upper(1)));
}

// Where position s falls in the list: row i itself (outside the list), or between rows i and
// i+1. False when the list is empty or its positions do not increase around s.
struct Place {
    Integer i = 0;
    bool between = false;
    Real s = 0.0f;
};

// Finds s by a linear search over rising positions. With positions 10, 20 and 40, s = 25 gives row
// 2 and between, s = 5 gives row 1 alone, and s = 40 gives row 3 alone.
bool Locate(const Resolution_Tables& t, Integer p, Real s, Place& at)
{
    const Integer n = List_Rows(t, p);
    if (n < 1) return false;
    at = {1, false, s};
    if (s < t.Irf_Pos(1, p)) return true;
    at.i = n;
    if (s >= t.Irf_Pos(n, p)) return true;
    for (Integer i = 1; i < n; ++i)
        if (t.Irf_Pos(i, p) <= s && s < t.Irf_Pos(i + 1, p)) {
            at = {i, true, s};
            return true;
        }
    return false;
}

// Linear interpolation at the place Locate found: values 0.1 and 0.3 at positions 20 and 40 give
// 0.15 at s = 25. The divisor is above 0 because Locate sets between only when s lies at or above
// one position and below the next.
Real At(const Resolution_Tables& t, const Table<Real, 2>& column, Integer p, const Place& at)
{
    const Integer i = at.i;
    if (!at.between) return column(i, p);
    return column(i, p) + (column(i + 1, p) - column(i, p)) * (at.s - t.Irf_Pos(i, p)) /
                              (t.Irf_Pos(i + 1, p) - t.Irf_Pos(i, p));
}

}  // namespace

void Resolution_Parameters(Integer pattern, Integer wavelength, Integer reflection, Real s, Real p2, Real p3, Real p4)
{
    Job_Model& m = Job();
    const Resolution_Tables& t = m.Resolution;
    Pattern_Reflections& rf = m.Reflections;
    const Integer p = pattern, c = reflection, g = wavelength == 2 ? 2 : 1;
    const Integer res = m.Patterns.Res(p);
    const Real U = t.U_inst(g, p), V = t.V_inst(g, p), W = t.W_inst(g, p);
    const Real X = t.X_inst(g, p), Y = t.Y_inst(g, p), Z = t.Z_inst(g, p);
    switch (res) {
        case -1: {
            // A negative width polynomial means no instrumental width there, not a NaN.
            const Real fwhm = std::sqrt(std::max(0.0f, U * p2 + V * p3 + W));
            Real hg = 0.0f, hl = 0.0f;
            // Splits the total width, with X + Y s as the mixing, into a Gaussian and a Lorentzian
            // part. GGI holds the square of the Gaussian width and CCI the plain Lorentzian width.
            PV_To_HG_HL(fwhm, X + Y * s, hg, hl);
            rf.GGI(c, p) = hg * hg;
            rf.CCI(c, p) = hl;
            break;
        }
        case 1:
            rf.GGI(c, p) = U * p2 + V * p3 + W;
            rf.CCI(c, p) = X * p3 + Y / p4 + Z;
            break;
        case 2:
            rf.GGI(c, p) = U * p2 + V * p3 + W;
            rf.CCI(c, p) = (X * s + Y) * s + Z;
            break;
        case 3:
            rf.GGI(c, p) = (U * s + V) * s + W;
            rf.CCI(c, p) = (X * s + Y) * s + Z;
            break;
        case 4:
        case 8: {
            Place at;
            if (!Locate(t, p, s, at)) return;
            // The width is interpolated first and squared afterwards: halfway between 0.1 and 0.3
            // it is 0.2, stored as 0.04.
            const Real hg = At(t, t.Irf_Sig, p, at);
            rf.GGI(c, p) = hg * hg;
            rf.CCI(c, p) = At(t, t.Irf_Gam, p, at);
            if (res == 8) {
                rf.SL_I(c, p) = At(t, t.Irf_SL, p, at);
                rf.DL_I(c, p) = At(t, t.Irf_DL, p, at);
            }
            // Leaves before the constant asymmetry below, which would overwrite the interpolated
            // SL_I and DL_I of kind 8 with row 1.
            return;
        }
        default: return;
    }
    if (t.Irf_Asym(p)) {
        rf.SL_I(c, p) = t.Irf_SL(1, p);
        rf.DL_I(c, p) = t.Irf_DL(1, p);
    }
}

void Interpolate_Resolution_Table(Integer pattern, Integer reflection, Real d)
{
    Job_Model& m = Job();
    const Resolution_Tables& t = m.Resolution;
    Pattern_Reflections& rf = m.Reflections;
    const Integer p = pattern, c = reflection;
    Place at;
    if (!Locate(t, p, d, at)) return;
    // One place serves all the groups, since they share the position column. Irf_Sig goes into GGI
    // as listed here, without the squaring that kinds 4 and 8 apply.
    if (t.Sig_Gam_Table(p)) {
        rf.GGI(c, p) = At(t, t.Irf_Sig, p, at);
        rf.CCI(c, p) = At(t, t.Irf_Gam, p, at);
    }
    if (t.Alf_Bet_Table(p)) {
        rf.ALFI(c, p) = At(t, t.Irf_Alf, p, at);
        rf.BETI(c, p) = At(t, t.Irf_Bet, p, at);
    }
    if (t.Irf_Shift_List(p)) rf.SL_I(c, p) = At(t, t.Irf_Shift, p, at);
}

}  // namespace bremtok::engine
