// Apparent size and strain along every direction of a one-degree grid, and their maps.
#include "refinement/engine/output/size_strain_files.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/microstructure_map.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/reflections/preferred_orientation.h"
#include "refinement/engine/reflections/size_broadening.h"
#include "refinement/engine/reflections/strain_broadening.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace mathgen = halvane::mathgen;

namespace {

// Tabulates the apparent size or strain of a phase over a grid of directions. Each direction goes
// through the same chain: unit vector, real-valued h k l, anisotropic model, Gaussian and
// Lorentzian widths, TCH width and mixing, then the result with its first-order deviation. Slot_Of
// draws the parameters from the shared Job() state, and the model deviations are collected once
// before the loops. The text records and the value table grow in memory side by side, and
// Write_Table_Files puts out both only when the scan is complete.
constexpr Integer File_Unit = 29;

// The defaults are what an unrefined parameter prints: deviation 0 and a name of 20 blanks.
struct Slot {
    Real value = 0.0f, sigma = 0.0f;
    std::string name = std::string(20, ' ');
};

// The value is read in every case, while the deviation and the name are looked up under the
// parameter's number in the refinement.
Slot Slot_Of(Integer iph, Integer j, Integer n)
{
    const Job_Model& m = Job();
    Slot s;
    s.value = m.Phase_Params.Phase_Par(iph, j, n);
    const Integer p = m.Phase_Params.Phase_Par_Number(iph, j, n);
    // The number is a 1-based index into SVALX, so a number below 1, an unallocated array or a
    // number past its end leaves the deviation at 0. NAMPAR is checked separately because its
    // bounds need not match.
    if (p >= 1 && m.Refined.SVALX.allocated() && p <= m.Refined.SVALX.upper(1)) {
        s.sigma = m.Refined.SVALX(p);
        if (m.Refined.NAMPAR.allocated() && p <= m.Refined.NAMPAR.upper(1)) s.name = m.Refined.NAMPAR(p).value;
    }
    return s;
}

// Looks at the parameter number alone, so the answer can be true while Slot_Of still gives a
// deviation of 0.
bool Refined(Integer iph, Integer j, Integer n) { return Job().Phase_Params.Phase_Par_Number(iph, j, n) >= 1; }

using Mat = std::array<std::array<Real, 3>, 3>;

// Cartesian to reciprocal components: GD times Orth_Cr_cel of the phase.
Mat Cartesian_To_Reciprocal(Integer iph)
{
    const halvane::cells::Cell_Type& c = Job().Phases.Phase_Cell(iph);
    // The braces zero the matrix, which the triple loop then accumulates into.
    Mat M{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) M[i][j] += c.GD[i][k] * c.Orth_Cr_cel[k][j];
    return M;
}

void Common_Head(Integer iph, Integer n, std::vector<std::string>& out)
{
    const auto& cell = Job().Phase_Params.Cell_Pattern;
    out.emplace_back("  ");
    out.emplace_back(" => Unit cell parameters: ");
    out.push_back(io::Format("(6f10.4)", {cell(1, iph, n), cell(2, iph, n), cell(3, iph, n), cell(4, iph, n),
                                          cell(5, iph, n), cell(6, iph, n)}));
}

// The printed number counts from 1 whatever the slot: for size, slots 51 to 59 appear as P(1) to
// P(9), and for strain, slots 18 to 32 as P(1) to P(15).
void Parameter_Lines(Integer iph, Integer n, Integer first_slot, Integer count, std::vector<std::string>& out)
{
    for (Integer k = 1; k <= count; ++k) {
        const Slot s = Slot_Of(iph, first_slot + k - 1, n);
        out.push_back(io::Format("(a,i2,a,f12.6,a,f12.6,a)",
                                 {"             P(", k, ")  : ", s.value, "   +/-", s.sigma, "    " + s.name}));
    }
}

void Matrix_Lines(const Mat& M, std::vector<std::string>& out)
{
    out.emplace_back("");
    out.emplace_back("    Matrix converting Cartesian to Reciprocal components :");
    for (int i = 0; i < 3; ++i) out.push_back(io::Format("(5x,3f14.6)", {M[i][0], M[i][1], M[i][2]}));
}

// The TCH width and mixing of the two widths, with their partial derivatives by them.
struct Width {
    Real H = 0.0f, eta = 0.0f, dH_dHG = 0.0f, dH_dHL = 0.0f, deta_dHG = 0.0f, deta_dHL = 0.0f;
};

Width TCH_Width(Real HG, Real HL)
{
    Width w;
    // Two vanishing widths return all zeros without entering the TCH routines. The callers rely on
    // H = 0 here: the size becomes 99999 and the strain 0.
    if (std::abs(HG) + std::abs(HL) < 1.0e-6f) return w;
    TCH_FWHM_Eta(HG, HL, w.H, w.eta);
    // Takes the H that the call above has just set, so the two calls must stay in this order.
    TCH_Derivatives(HG, HL, w.H, w.dH_dHG, w.dH_dHL, w.deta_dHG, w.deta_dHL);
    return w;
}

// d(eta / pi + (1 - eta) / 2.128934) / d eta.
constexpr Real Df_Deta = -0.15140873f;

std::string Direction_Line(Integer t, Integer p, Real value, Real sigma, const std::array<Real, 3>& hkl,
                           const std::array<Real, 3>& u)
{
    return io::Format("(2f8.2,2f10.4,3f8.3,6x,3f9.5)",
                      {Real(t), Real(p), value, sigma, hkl[0], hkl[1], hkl[2], u[0], u[1], u[2]});
}

// Writes the records and the map; reports a failed open or write.
void Write_Table_Files(Integer iph, const std::string& root, const char* extension, const char* kind,
                       const std::vector<std::string>& records, std::vector<Real>& table, Real largest)
{
    const std::string file = root + extension;
    // A failed open or write is reported but does not return: the map below is written all the
    // same.
    if (io::Open_Whole_File(File_Unit, file) != 0) {
        Write_Message(" => Error opening file: " + file);
    } else if (Write_Records_And_Close(File_Unit, records) != 0) {
        Report_Write_Failure(file);
    }
    // Scales the table in place so that its largest entry becomes 1/1.05 = 0.952. The records were
    // formatted earlier and keep the unscaled values. A table without a positive entry is left
    // alone, which avoids a division by 0.
    if (largest > 0.0f)
        for (Real& v : table) v /= 1.05f * largest;
    Write_Microstructure_Map(iph, table, root, kind);
}

// t is the angle from z and p the angle from x in the xy plane, both in degrees: t = 90, p = 0
// gives (1, 0, 0). At t = 0 every p gives (0, 0, 1), so the first row of the grid repeats one
// direction.
std::array<Real, 3> Unit_Vector(Integer t, Integer p)
{
    const Real st = mathgen::Sind_SP(Real(t));
    return {mathgen::Cosd_SP(Real(p)) * st, mathgen::Sind_SP(Real(p)) * st, mathgen::Cosd_SP(Real(t))};
}

std::array<Real, 3> Times(const Mat& M, const std::array<Real, 3>& u)
{
    return {M[0][0] * u[0] + M[0][1] * u[1] + M[0][2] * u[2], M[1][0] * u[0] + M[1][1] * u[1] + M[1][2] * u[2],
            M[2][0] * u[0] + M[2][1] * u[1] + M[2][2] * u[2]};
}

// The deviations that multiply the model's derivatives: those of the refined anisotropic
// parameters, 0 for the rest.
Model_Derivatives Model_Sigmas(Integer iph, Integer n, Integer first_slot, Integer count)
{
    // Zero-filled over its whole length, so entries beyond count add nothing in Model_Variance.
    Model_Derivatives s{};
    for (Integer k = 1; k <= count; ++k) s[static_cast<std::size_t>(k - 1)] = Slot_Of(iph, first_slot + k - 1, n).sigma;
    return s;
}

// Sums (derivative x deviation) squared, without covariances between parameters. Derivatives 2 and
// 1 with deviations 0.1 and 0.3 give 0.04 + 0.09 = 0.13. The result is a variance, to be added to
// other squares before the root is taken.
Real Model_Variance(const Model_Derivatives& d, const Model_Derivatives& s)
{
    Real v = 0.0f;
    for (std::size_t k = 0; k < d.size(); ++k) v += d[k] * s[k] * d[k] * s[k];
    return v;
}

}  // namespace

std::string Size_Strain_Root(Integer iph, Integer n, bool size)
{
    const Job_Model& m = Job();
    std::string root = std::string(m.Patterns.Data_File_Name(0).trimmed()) + (size ? "_size_" : "_strain_") +
                       std::to_string(iph);
    // With code abc, phase 2 and pattern 1 of 3, the size root is abc_size_2_1; with a single
    // pattern it is abc_size_2.
    if (m.Flags.N_Patterns > 1) root += "_" + std::to_string(n);
    return root;
}

void Write_Size_File(Integer iph, Integer n)
{
    Job_Model& m = Job();
    // Written as a negated comparison so that a NaN wavelength is turned away too. The conversion
    // factor c below divides by this value.
    if (m.Patterns.Uni(n) != 0 || !(m.Patterns.Lambda1(n) > 0.0f)) {
        Write_Message(io::Format("(a,i3,a)", {" => Apparent-size files need a wavelength: pattern", n,
                                              " has none, no size file is written"}));
        return;
    }
    const Slot G = Slot_Of(iph, 34, n), Y = Slot_Of(iph, 16, n);
    std::vector<std::string> out;
    out.emplace_back("  FILE containing size/correlation length (Angstroms) along any direction in space");
    out.push_back("  " + std::string(80, '-'));
    Common_Head(iph, n, out);
    out.emplace_back(" => Size parameters:  ");
    out.push_back(io::Format("(a,f10.6,a,f10.6)", {"        Isotropic   Gaussian size parameter: ", G.value, "   +/-", G.sigma}));
    out.push_back(io::Format("(a,f10.6,a,f10.6)", {"        Isotropic Lorentzian size parameter: ", Y.value, "   +/-", Y.sigma}));
    out.emplace_back("    Anisotropic size parameters  : ");
    Parameter_Lines(iph, n, 51, 9, out);
    const Mat M = Cartesian_To_Reciprocal(iph);
    Matrix_Lines(M, out);
    out.emplace_back("");
    out.emplace_back("  Theta     Phi    Size       Sigma      h       k       l             Hc       Kc       Lc");
    out.push_back(" " + std::string(92, '-'));

    const Quadratic_Form metric = Metric_Form(iph, n);
    // The slot range must match the one printed above and the order in which the model fills d,
    // since Model_Variance pairs deviation k with derivative k.
    const Model_Derivatives s = Model_Sigmas(iph, n, 51, 9);
    const Real c = 0.008726646f / m.Patterns.Lambda1(n);
    // The Gaussian parameter is a squared width, unlike the Lorentzian one, which is added
    // directly. A negative value is taken as 0 to keep the root real.
    const Real rootG = std::sqrt(std::max(0.0f, G.value));
    // The deviation of a square root is sigma / (2 root): G = 0.04 with deviation 0.004 gives HG =
    // 0.2 and sHG = 0.01. A root that is practically 0 gets deviation 0 instead of a division by
    // it.
    const Real HG = rootG, sHG = rootG > 1.0e-9f ? 0.5f * G.sigma / rootG : 0.0f;
    std::vector<Real> table(static_cast<std::size_t>(Direction_Thetas * Direction_Phis), 0.0f);
    // last_good starts at 10, the width used if the model is negative before any usable direction
    // has been met.
    Real largest = 0.0f, last_good = 10.0f;
    for (Integer t = 0; t < Direction_Thetas; ++t)
        for (Integer p = 0; p < Direction_Phis; ++p) {
            // The h k l here are real components of a direction and are not rounded to a
            // reflection.
            const std::array<Real, 3> u = Unit_Vector(t, p), hkl = Times(M, u);
            Real v = 0.0f;
            Model_Derivatives d{};
            Size_Broadening(n, 1, 1, hkl[0], hkl[1], hkl[2], iph, v, 1.0f, metric, &d);
            // A negative model width is replaced by the latest non-negative one in scan order,
            // which carries over from one t row to the next.
            if (v < 0.0f) v = last_good;
            else last_good = v;
            const Real HL = v + Y.value;
            const Width w = TCH_Width(HG, HL);
            // For eta from 0 to 1, f falls from 1/2.128934 = 0.4697 to 1/pi = 0.3183, so it is not
            // 0 where it divides.
            const Real f = w.eta / 3.1415927f + (1.0f - w.eta) / 2.128934f;
            Real size = 99999.0f, sigma = 0.0f;
            // The tested quantity is 1/size, so any size above 100000, including the infinite one
            // of H = 0, is listed as 99999 with deviation 0. Otherwise, with wavelength 1.54, H =
            // 0.1 and eta = 0, c is 0.005667 and the size 0.4697 / 0.0005667 = 829.
            if (!(w.H * c / f < 1.0e-5f)) {
                size = f / (c * w.H);
                // H and eta move together with each width: the size by each width, then the
                // independent parameters behind the widths.
                const Real dy_dH = -f / (c * w.H * w.H), dy_deta = Df_Deta / (c * w.H);
                const Real dy_dHG = dy_dH * w.dH_dHG + dy_deta * w.deta_dHG;
                const Real dy_dHL = dy_dH * w.dH_dHL + dy_deta * w.deta_dHL;
                // HL is the plain sum of the model width and Y, so both variances enter with the
                // same derivative.
                const Real var = dy_dHG * dy_dHG * sHG * sHG + dy_dHL * dy_dHL * (Model_Variance(d, s) + Y.sigma * Y.sigma);
                sigma = std::sqrt(std::max(0.0f, var));
            }
            out.push_back(Direction_Line(t, p, size, sigma, hkl, u));
            table[Direction_Index(t, p)] = size;
            largest = std::max(largest, size);
        }
    Write_Table_Files(iph, Size_Strain_Root(iph, n, true), ".siz", "size", out, table, largest);
}

void Write_Strain_File(Integer iph, Integer n)
{
    const Job_Model& m = Job();
    const Integer uni = m.Patterns.Uni(n);
    Slot Gs, Ls;
    Real K = 0.0f, c1 = 0.0f;
    // Uni decides which slots hold the isotropic strains, the factor K from H / f to strain, and
    // the factor c1 on the Gaussian root. For Uni 0, H = 0.1 and eta = 0 give 21.816616 x 0.1 x
    // 2.128934 = 4.64.
    if (uni == 0) {
        Gs = Slot_Of(iph, 3, n);
        K = 21.816616f;
        c1 = 1.0f;
        Ls = Slot_Of(iph, 15, n);
    } else {
        const Slot g1 = Slot_Of(iph, 47, n), l1 = Slot_Of(iph, 49, n);
        Ls.value = g1.value + l1.value;
        // The value is the sum of two slots but the deviation is that of one: slot 49 if refined,
        // else slot 47, else 0.
        Ls.sigma = Refined(iph, 49, n) ? l1.sigma : Refined(iph, 47, n) ? g1.sigma : 0.0f;
        if (uni == 1) {
            Gs = Slot_Of(iph, 4, n);
            K = 1250.0f;
            c1 = 2.35482f;
        }
    }
    const Slot Xi = Slot_Of(iph, 33, n);
    std::vector<std::string> out;
    out.emplace_back("  FILE containing strain along any direction in space");
    out.push_back("  " + std::string(51, '-'));
    Common_Head(iph, n, out);
    out.emplace_back(" => Strain parameters:  ");
    out.push_back(io::Format("(a,f10.6,a,f10.6)", {"        Isotropic   Gaussian strain: ", Gs.value, "   +/-", Gs.sigma}));
    out.push_back(io::Format("(a,f10.6,a,f10.6)", {"        Isotropic Lorentzian strain: ", Ls.value, "   +/-", Ls.sigma}));
    out.push_back(io::Format("(a,f10.6,a,f10.6)", {"    Anisotropic mixing parameter Xi: ", Xi.value, "   +/-", Xi.sigma}));
    out.emplace_back("    Anisotropic strain parameters  : ");
    Parameter_Lines(iph, n, 18, 15, out);
    const Mat M = Cartesian_To_Reciprocal(iph);
    Matrix_Lines(M, out);
    out.emplace_back("");
    out.emplace_back("  Theta     Phi    Strain      Sigma     h       k       l            Hc       Kc       Lc");
    out.push_back(" " + std::string(92, '-'));

    const Quadratic_Form metric = Metric_Form(iph, n);
    const Model_Derivatives s = Model_Sigmas(iph, n, 18, 15);
    // Xi shares the model value between the widths: x goes to the Lorentzian part and 1 - x to the
    // Gaussian part.
    const Real x = Xi.value, x1 = 1.0f - x;
    std::vector<Real> table(static_cast<std::size_t>(Direction_Thetas * Direction_Phis), 0.0f);
    Real largest = 0.0f;
    for (Integer t = 0; t < Direction_Thetas; ++t)
        for (Integer p = 0; p < Direction_Phis; ++p) {
            const std::array<Real, 3> u = Unit_Vector(t, p), hkl = Times(M, u);
            Real v = 0.0f;
            Model_Derivatives d{};
            STRAIN(n, 1, hkl[0], hkl[1], hkl[2], iph, v, 1.0f, metric, &d);
            // The model value v is a squared width, hence the root. With v = 4 and Xi = 0.25 the
            // model adds 0.25 x 2 = 0.5 to HL and 4 x 0.75 x 0.75 = 2.25 under the root of HG. The
            // absolute values keep both roots real when a refined parameter drives the sum
            // negative.
            const Real HL = x * std::sqrt(std::abs(v)) + Ls.value;
            const Real HG = c1 * std::sqrt(std::abs(v * x1 * x1 + Gs.value));
            const Width w = TCH_Width(HG, HL);
            const Real f = w.eta / 3.1415927f + (1.0f - w.eta) / 2.128934f;
            Real strain = 0.0f, sigma = 0.0f;
            // An exact comparison is enough because TCH_Width returns exactly 0 for vanishing
            // widths.
            if (w.H != 0.0f) {
                strain = K * w.H / f;
                // The strain has f in the denominator where the size has it in the numerator,
                // hence the minus sign and the f squared.
                const Real dy_dH = K / f, dy_deta = -Df_Deta * K * w.H / (f * f);
                const Real dy_dHG = dy_dH * w.dH_dHG + dy_deta * w.deta_dHG;
                const Real dy_dHL = dy_dH * w.dH_dHL + dy_deta * w.deta_dHL;
                // Both widths depend on the model value v and on Xi: HL = Xi sqrt(v) + Ls and
                // HG = c1 sqrt(v (1 - Xi)^2 + Gs), so dHG = c1^2 dw / (2 HG).
                const Real rv = std::sqrt(std::abs(v));
                // The derivative of the root is infinite at v = 0; it is set to 0 there, and g
                // below treats HG = 0 the same way.
                const Real dHL_dv = rv > 0.0f ? x / (2.0f * rv) : 0.0f;
                const Real g = HG > 0.0f ? c1 * c1 / (2.0f * HG) : 0.0f;
                // v reaches the strain along two paths, through HL and through HG, and their
                // effects are added before squaring because they come from one source.
                const Real dy_dv = dy_dHL * dHL_dv + dy_dHG * g * x1 * x1;
                // Raising Xi widens HL by sqrt(v) but takes 2 v (1 - Xi) from the sum under the
                // Gaussian root, hence the opposite signs.
                const Real dy_dXi = dy_dHL * rv - dy_dHG * g * 2.0f * v * x1;
                const Real dy_dGs = dy_dHG * g, dy_dLs = dy_dHL;
                // Model, Xi, Gaussian and Lorentzian strains count as independent sources, so
                // their squares add.
                const Real var = dy_dv * dy_dv * Model_Variance(d, s) + dy_dXi * dy_dXi * Xi.sigma * Xi.sigma +
                                 dy_dGs * dy_dGs * Gs.sigma * Gs.sigma + dy_dLs * dy_dLs * Ls.sigma * Ls.sigma;
                sigma = std::sqrt(std::max(0.0f, var));
            }
            out.push_back(Direction_Line(t, p, strain, sigma, hkl, u));
            table[Direction_Index(t, p)] = strain;
            largest = std::max(largest, strain);
        }
    Write_Table_Files(iph, Size_Strain_Root(iph, n, false), ".str", "strain", out, table, largest);
}

}  // namespace bremtok::engine
