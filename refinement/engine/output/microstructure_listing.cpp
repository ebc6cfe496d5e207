// One reflection line of the microstructure listing from the refined widths, size and strain.
#include "refinement/engine/output/microstructure_listing.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/reflections/preferred_orientation.h"
#include "refinement/engine/reflections/size_broadening.h"
#include "refinement/engine/reflections/strain_broadening.h"

namespace bremtok::engine {

namespace io = halvane::io;

// The two headings name the columns in the order in which MIC_Reflection_Line fills its items: the
// first runs from s to betaVo, the second from size to beta_tch. A change to the items needs the
// same change here.
const char* const Mic_Heading_1 =
    "!    s=1/d     HGo       HGi       HLo       HLi       betaG     betaL      beta    betaVo";
const char* const Mic_Heading_2 =
    "  App-size Max-strain    h     k     l     twtet/TOF       HpVo     eta     Icalc     Iobs   Beta_TCH";

namespace {

constexpr Integer Mic_Unit = 29;
constexpr Real Pi = 3.1415927f;
constexpr Real Sqrt_Pi_Ln2 = 2.1289341f;  // sqrt(pi / ln 2)
constexpr Real Rad = Pi / 180.0f;

// The integral breadth of a pseudo-Voigt of FWHM h and mixing eta.
Real Breadth(Real h, Real eta) { return 0.5f * h / (eta / Pi + (1.0f - eta) / Sqrt_Pi_Ln2); }

// Two vanishing widths give h = eta = 0 without calling TCH_FWHM_Eta. Breadth then returns 0,
// which the caller's thresholds turn into "no size" or "no strain".
void TCH_Or_Zero(Real hg, Real hl, Real& h, Real& eta)
{
    h = eta = 0.0f;
    if (std::abs(hg) + std::abs(hl) >= 1.0e-6f) TCH_FWHM_Eta(hg, hl, h, eta);
}

}  // namespace

// Ends in one of three ways: a short line for a resolution-limited reflection, an empty string for
// Uni = 1, or the full line. The sums grow only for Uni = 0, and a flag set to 1 tells that the
// reflection added nothing to that average.
std::string MIC_Reflection_Line(Integer n, Integer k, Real calculated, Real observed, Mic_Sums& sums,
                                Integer& no_size, Integer& no_strain)
{
    const Job_Model& m = Job();
    const Pattern_Reflections& rf = m.Reflections;
    const Phase_Pattern_Params& pp = m.Phase_Params;
    const Resolution_Tables& res = m.Resolution;
    no_size = no_strain = 0;
    const Irefs_Fields f = Unpack_Irefs(rf.IREFS(k, n));
    // The clamp keeps the phase number inside the tables indexed by it below.
    const Integer p = std::clamp<Integer>(f.Phase, 1, NPHT);
    std::array<Real, 3> hkl{Real(f.h), Real(f.k), Real(f.l)};
    const Integer ivk = rf.IHKL(k, n);
    const bool satellite = m.Phases.Nvk(p) != 0 && ivk >= 1 && ivk <= std::min<Integer>(m.Phases.Nvk(p), N_EQ);
    // A satellite gets fractional indices: (1, 0, 0) with the vector (0, 0, 0.5) becomes (1, 0,
    // 0.5), which is why its indices are printed as reals.
    if (satellite)
        for (int c = 0; c < 3; ++c) hkl[static_cast<std::size_t>(c)] += m.Phases.Kvec(p, ivk, c + 1);
    auto par = [&](Integer j) { return pp.Phase_Par(p, j, n); };

    const Integer uni = m.Patterns.Uni(n);
    const Real d = rf.REFS(k, 4, n);
    Real HGo = rf.HALFG(k, n), HGi = 0.0f, HLi = 0.0f;
    if (uni == 0) {
        HGi = std::sqrt(std::max(0.0f, rf.GGI(k, n)));
        HLi = rf.CCI(k, n);
    } else if (uni == 1) {
        // For Uni = 1 HALFG is taken as a variance, and 2.35482 = 2 sqrt(2 ln 2) turns its root
        // into a FWHM: 4 gives 4.70964. Negative variances are cut to zero before the root.
        HGo = 2.35482f * std::sqrt(std::max(0.0f, rf.HALFG(k, n)));
        HGi = 2.35482f * std::sqrt(std::max(0.0f, (res.Sig2_i(n) * d * d + res.Sig1_i(n)) * d * d + res.Sig0_i(n)));
        HLi = res.Gam1_i(n) * d + res.Gam0_i(n) + res.Gam2_i(n) * d * d;
    }
    const Real HLo = rf.HALFL(k, n);
    const Real s = d > 0.0f ? 1.0f / d : 0.0f;
    // Gaussian widths subtract as squares, Lorentzian ones directly: HGo = 0.13 and HGi = 0.05
    // leave 0.0144, so HGs0 = 0.12. The absolute value keeps the root defined, as the sign of HG2
    // is tested only later.
    const Real HG2 = HGo * HGo - HGi * HGi, HL = HLo - HLi, HGs0 = std::sqrt(std::abs(HG2));
    const Real H = rf.REFS(k, 1, n), eta = rf.GAM(k, n);
    Real betaVo = Breadth(H, eta);
    Real H_tch = 0.0f, eta_tch = 0.0f;
    TCH_FWHM_Eta(HGs0, HL, H_tch, eta_tch);
    Real beta_tch = Breadth(H_tch, eta_tch);

    // A peak narrower than the instrument in either part has no sample broadening to analyse. The
    // line then shows HG2 and HL themselves, so the negative one can be seen, and returns before
    // the sums are touched.
    if (HG2 < 0.0f || HL < 0.0f) {
        no_size = no_strain = 1;
        return io::Format("(7f8.4,3i6,i6,a)",
                          {s, HGo, HGi, HLo, HLi, HG2, HL, f.h, f.k, f.l, ivk, " <- Resolution limited"});
    }

    const Quadratic_Form metric = Metric_Form(p, n);
    Real dst2 = 0.0f, sz = 0.0f;
    STRAIN(n, k, hkl[0], hkl[1], hkl[2], p, dst2, s * s, metric);
    Size_Broadening(n, k, 1, hkl[0], hkl[1], hkl[2], p, sz, s * s, metric);
    const Integer K = rf.SPEC_REF(k, n) ? rf.ICOD(k, n) : 0;
    // K and K + 1 are read as a pair, so both must lie within the MPAR parameters.
    const bool special = K >= 1 && K + 1 <= MPAR;
    const Real dhg2 = special ? par(K) : 0.0f, dhl = special ? par(K + 1) : 0.0f;

    Real betaG = 0.0f, betaL = 0.0f, beta = 0.0f, size = 0.0f, strain = 0.0f;
    if (uni == 1) {
        no_size = no_strain = 1;
        return {};
    }
    if (uni == 0) {
        const Real theta = 0.5f * rf.REFS(k, 2, n) * Rad;
        const Real c = std::cos(theta), t = std::tan(theta);
        const Real lambda = m.Patterns.Lambda1(n);
        // Since s = 2 sin(theta) / lambda, a breadth in 2theta in radians times cos(theta) /
        // lambda is a breadth in s.
        const Real fac = lambda != 0.0f ? c / lambda : 0.0f;
        const Real lor = par(33), U = par(3), X = par(15), Y = par(16), gsize = par(34);
        // Lor divides the strain between the two shapes: with dst2 = 0.04 and lor = 0.25 the
        // Gaussian part gets 0.5625 * 0.04 = 0.0225 under the root and the Lorentzian part 0.25 *
        // 0.2 = 0.05.
        const Real HGs = t * std::sqrt(std::abs(dhg2 + dst2 * (1.0f - lor) * (1.0f - lor) + U));
        const Real HLs = (X + lor * std::sqrt(std::abs(dst2))) * t;
        const Real HGz = std::sqrt(std::abs(gsize)) / c, HLz = (dhl + sz + Y) / c;
        Real Hs, etas, Hz, etaz;
        TCH_Or_Zero(HGs, HLs, Hs, etas);
        TCH_Or_Zero(HGz, HLz, Hz, etaz);
        // The factors here and in the next line turn a FWHM in degrees into an integral breadth in
        // radians: pi / 2 for the Lorentzian and sqrt(pi / ln 2) / 2 for the Gaussian, each times
        // pi / 180.
        betaL = 0.027415568f * HL * fac;
        betaG = std::sqrt(std::abs(std::pow(0.018578455f * HGo, 2.0f) - std::pow(0.018578455f * HGi, 2.0f))) * fac;
        betaVo *= Rad * fac;
        beta_tch *= Rad * fac;
        // Without a Gaussian part q would divide by zero, so the Lorentzian breadth stands alone.
        // With betaL = 0 the formula gives q = 0 and beta = betaG.
        if (betaG > 1.0e-8f) {
            const Real q = std::abs(betaL / (1.7724539f * betaG));
            beta = betaG / ((-0.88622695f - 0.234f * std::exp(-2.176f * q)) * q + 0.5f * std::sqrt(Pi * q * q + 4.0f));
        } else {
            beta = betaL;
        }
        const Real beta_size = Breadth(Hz, etaz) * Rad * fac, beta_strain = Breadth(Hs, etas) * Rad * fac;
        // A breadth of 0.002 gives a size of 500. Below the threshold the size is printed as 99999
        // and kept out of the sums.
        if (beta_size >= 1.0e-5f) {
            size = 1.0f / beta_size;
            sums.Size += size;
            sums.Size2 += size * size;
        } else {
            size = 99999.0f;
            no_size = 1;
        }
        if (beta_strain >= 1.0e-5f) {
            // For a breadth of 0.001 and d = 2 the result is 10, the strain in units of 0.0001.
            strain = 0.5f * beta_strain * d * 10000.0f;
            sums.Strain += strain;
            sums.Strain2 += strain * strain;
        } else {
            no_strain = 1;
        }
    } else {
        // No wavelength to turn widths into breadths: the reflection adds nothing to the averages.
        no_size = no_strain = 1;
    }
    // Scaled for printing only, after size and strain have been formed from the unscaled breadths.
    betaG *= 1000.0f;
    betaL *= 1000.0f;
    beta *= 1000.0f;
    betaVo *= 1000.0f;
    beta_tch *= 1000.0f;

    std::vector<io::Out_Item> items{s, HGo, HGi, HLo, HLi, betaG, betaL, beta, betaVo, size, strain};
    if (satellite)
        for (Real v : hkl) items.emplace_back(v);
    else
        for (Integer v : {f.h, f.k, f.l}) items.emplace_back(v);
    for (Real v : {rf.REFS(k, 2, n), H, eta, calculated, observed, beta_tch}) items.emplace_back(v);
    // Number and type of the items must match the format: 11 values, three indices and six more.
    // Satellites need f6.2 for their real indices, others i6.
    const char* fmt = uni == 0 ? (satellite ? "(9f10.4,f10.2,f10.4,3f6.2,2x,3f8.4,2f10.2,f10.4)"
                                            : "(9f10.4,f10.2,f10.4,3i6,2x,3f8.4,2f10.2,f10.4)")
                               : (satellite ? "(9f10.4,f10.2,f10.4,3f6.2,2x,f14.4,2f10.4,2f10.2,f10.4)"
                                            : "(9f10.4,f10.2,f10.4,3i6,2x,f14.4,2f10.4,2f10.2,f10.4)");
    return io::Format(fmt, items);
}

void Write_MIC_Reflection(Integer n, Integer k, Real calculated, Real observed, Mic_Sums& sums, Integer& no_size,
                          Integer& no_strain)
{
    const std::string line = MIC_Reflection_Line(n, k, calculated, observed, sums, no_size, no_strain);
    // An empty string means there is no line for this reflection, so not even a blank record is
    // written.
    if (!line.empty()) io::Write_Formatted(Mic_Unit, "(a)", {line});
}

}  // namespace bremtok::engine
