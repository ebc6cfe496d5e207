// Form factors of atoms with a shape and of user objects: the shape functions in double
// precision (their closed forms cancel badly near the origin), results in single precision.
#include "refinement/engine/structure_factors/form_factor_objects.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/harmonics.h"
#include "halvane/base/special_functions.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_tests.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr int Listing = 7;
constexpr Real Four_Pi = 12.566371f;
constexpr Real Four_Pi_Over_3 = 4.1887903f;
constexpr double Sqrt_Four_Pi = 3.5449077018110318;  // sqrt(4 pi)
// One threshold for quantities of different scale: arguments, lengths, sines and squared sines.
// Against a squared sine it means an angle of about 1e-4 rad.
constexpr double Tiny = 1e-8;

// Kept in double because Sphere_Profile asks for up to 21!, about 5.1e19, which a 64-bit integer
// cannot hold.
double Factorial(int n)
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

// G(x) and dG/dx of the two solid-sphere profiles: model 1, 3 (sin x - x cos x)/x^3 (the
// spheroid factor too); model 2, 60 (2x + x cos x - 3 sin x)/x^5. Both are 1 at 0; near the
// origin their power series stand in for the closed forms.
void Sphere_Profile(int model, double x, double& g, double& dg)
{
    // The lower powers cancel exactly, so the series starts at the first surviving one. Model 1 at
    // k = 1: -(1/6 - 1/2) = 1/3, times 3 gives 1. Model 2 has nothing at k = 1 (1/2 - 3/6 = 0) and
    // at k = 2 gives 1/24 - 3/120 = 1/60, times 60 again 1.
    if (std::abs(x) < 0.5) {
        // G = scale * sum over k of (-1)^k c_k x^(2 (k - first)).
        const int first = model == 1 ? 1 : 2;
        const double scale = model == 1 ? 3.0 : 60.0;
        g = 0.0;
        dg = 0.0;
        for (int k = first; k < first + 9; ++k) {
            const double c = model == 1 ? 1.0 / Factorial(2 * k + 1) - 1.0 / Factorial(2 * k)
                                        : 1.0 / Factorial(2 * k) - 3.0 / Factorial(2 * k + 1);
            const double term = ((k % 2 == 0) ? 1.0 : -1.0) * c;
            const int power = 2 * (k - first);
            g += term * std::pow(x, power);
            // The constant term has no derivative, and at x = 0 the expression would be 0 times an
            // infinite pow(0, -1), a NaN.
            if (power > 0) dg += term * power * std::pow(x, power - 1);
        }
        g *= scale;
        dg *= scale;
        return;
    }
    const double s = std::sin(x), c = std::cos(x);
    if (model == 1) {
        g = 3.0 * (s - x * c) / (x * x * x);
        dg = 3.0 * (x * x * s - 3.0 * (s - x * c)) / (x * x * x * x);
    } else {
        const double n = 2.0 * x + x * c - 3.0 * s;
        // Derivative of n: the cosine of the product x cos x and the -3 cos x of the sine term add
        // to -2 cos x.
        const double dn = 2.0 - 2.0 * c - x * s;
        g = 60.0 * n / std::pow(x, 5);
        dg = 60.0 * (dn * x - 5.0 * n) / std::pow(x, 6);
    }
}

// sin(x)/x and its derivative.
void Sinc(double x, double& g, double& dg)
{
    // At x = 1e-3 the difference cos x - g is only about -3.3e-7, so the closed derivative would
    // lose some six digits; at 0 both closed forms are 0/0.
    if (std::abs(x) < 1e-3) {
        g = 1.0 - x * x / 6.0 + x * x * x * x / 120.0;
        dg = -x / 3.0 + x * x * x / 30.0;
        return;
    }
    g = std::sin(x) / x;
    dg = (std::cos(x) - g) / x;
}

// The derivative columns are filled only when parameters are being refined, |Cry| is below 2 and
// the phase has atom codes. Callers test their output pointers themselves.
bool Derivatives_Formed(const Job_Model& m, Integer phase)
{
    return m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2 && !m.Phases.No_Atom_Codes(phase);
}

// A null pointer means the caller wants no derivatives.
void Clear(Atom_Derivatives* d)
{
    if (d) d->fill(0.0f);
}

// Column p of the cached object values: 19-24 are slots 1-6, 26-31 slots 7-12.
Integer Cache_Slot(Integer p) { return p <= 24 ? p - 18 : p - 19; }

// Column 25 has no slot: Cache_Slot(25) would give 6, which belongs to column 24. Any column read
// through the cache must be in this list.
constexpr std::array<Integer, 12> Cached_Columns{19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31};

// Sets the flag that Setup_Form_Object tests, so a run of its calls writes the heading once.
// Object_Form_Factor clears the flag at each call and writes the heading whenever it has to set an
// object up.
void Write_Object_Header()
{
    Job_Model& m = Job();
    io::Write_List(Listing, {"Form factor option"});
    io::Write_List(Listing, {text::Pad(" Form factors of user objects: spheroids, coaxial cylinders, boxes", 70)});
    io::Write_List(Listing, {std::string(52, '=')});
    m.Form_Factor_Objects.Object_Header_Written = true;
}

// Step 2 of the object path after the header: the limit, the cache, the rotation, the listing.
void Set_Up_Object(Integer row, std::string_view kind)
{
    Job_Model& m = Job();
    Form_Factor_Object_Tables& ft = m.Form_Factor_Objects;
    // The tables have N_Form_Objects rows. Nothing is returned to tell the caller that the row was
    // refused, so a caller that goes on to use the tables must test the row itself, as
    // Object_Form_Factor does.
    if (row > N_Form_Objects) {
        Write_Message_Value("Number of objects greater than the maximum:", N_Form_Objects, 0.0f, 1);
        Error_Stop(" Too many form factors ", true);
        return;
    }
    ft.Object_Ready(row) = true;
    // From here on the object is evaluated from these copies and the rotation below; later changes
    // of Atom_Par are not seen until the object is set up again.
    for (Integer p : Cached_Columns) ft.Object_Values(Cache_Slot(p), row) = m.Atoms.Atom_Par(row, p);
    const double a1 = m.Atoms.Atom_Par(row, 26), a2 = m.Atoms.Atom_Par(row, 27), a3 = m.Atoms.Atom_Par(row, 28);
    const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
    const double c3 = std::cos(a3), s3 = std::sin(a3);
    // Product Rz(a1) Ry(a2) Rz(a3) of the Euler angles in radians. Its third column (c1 s2, s1 s2,
    // c2) is the object's own axis, from which theta is measured. Object_Shape_Factor
    // differentiates this same convention, so the two must change together.
    const double r[3][3] = {{c1 * c2 * c3 - s1 * s3, -c1 * c2 * s3 - s1 * c3, c1 * s2},
                            {s1 * c2 * c3 + c1 * s3, -s1 * c2 * s3 + c1 * c3, s1 * s2},
                            {-s2 * c3, s2 * s3, c2}};
    for (Integer i = 1; i <= 3; ++i)
        for (Integer j = 1; j <= 3; ++j) ft.Object_Rotation(i, j, row) = static_cast<Real>(r[i - 1][j - 1]);
    const std::string k = text::Pad(kind, 4);
    // Other kinds are cached and marked ready all the same; they just get no line in the listing.
    if (k != "ELLI" && k != "CYLI" && k != "PARA") return;
    std::vector<io::Out_Item> items;
    const auto& P = m.Atoms.Atom_Par;
    items.emplace_back(m.Atoms.Atom(row));
    for (Integer p : {1, 2, 3, 19, 20}) items.emplace_back(P(row, p));
    if (k == "ELLI") items.emplace_back(P(row, 21)), items.emplace_back(P(row, 22));
    if (k == "CYLI") items.emplace_back(P(row, 21));
    if (k == "PARA")
        for (Integer p = 21; p <= 24; ++p) items.emplace_back(P(row, p));
    // The listing gives the second Euler angle before the first, unlike the order of the columns.
    for (Integer p : {27, 26, 28}) items.emplace_back(P(row, p));
    items.emplace_back(P(row, 29));
    items.emplace_back(P(row, 30));
    if (k == "ELLI") items.emplace_back(P(row, 31));
    io::Write_List(Listing, items);
}

}  // namespace

// A spheroid with semi-axes R, R and nu R scatters like a sphere of radius R sqrt(sin^2 theta +
// nu^2 cos^2 theta). With nu = 2 the argument is 2QR along the axis (theta = 0) and QR across it.
void Spheroid_Factor(Real& F, Real Q, Real R, Real nu, Real theta, Real& dF_dR, Real& dF_dnu, Real& dF_dtheta,
                     bool derivatives)
{
    const double st = std::sin(static_cast<double>(theta)), ct = std::cos(static_cast<double>(theta));
    const double g = st * st + static_cast<double>(nu) * nu * ct * ct;
    const double sg = std::sqrt(g);
    const double x = static_cast<double>(Q) * R * sg;
    dF_dR = dF_dnu = dF_dtheta = 0.0f;
    // The limit value 1 with zero derivatives. Leaving here also keeps sg = 0, as for nu = 0 at
    // theta = 0, out of the divisions below.
    if (std::abs(x) <= Tiny) {
        F = 1.0f;
        return;
    }
    double G = 0.0, dG = 0.0;
    Sphere_Profile(1, x, G, dG);
    F = static_cast<Real>(G);
    if (!derivatives) return;
    // Chain rule through x: each derivative is dG/dx times the derivative of Q R sg. The one for
    // theta carries 1 - nu^2 and so vanishes for a sphere.
    dF_dR = static_cast<Real>(dG * Q * sg);
    dF_dnu = static_cast<Real>(dG * Q * R * nu * ct * ct / sg);
    dF_dtheta = static_cast<Real>(dG * Q * R * (1.0 - static_cast<double>(nu) * nu) * st * ct / sg);
}

void Box_Factor(Real& F, Real Q, Real a, Real b, Real c, Real theta, Real phi, Real& dF_da, Real& dF_db,
                Real& dF_dc, Real& dF_dtheta, Real& dF_dphi, bool derivatives)
{
    dF_da = dF_db = dF_dc = dF_dtheta = dF_dphi = 0.0f;
    const double st = std::sin(static_cast<double>(theta)), ct = std::cos(static_cast<double>(theta));
    const double sp = std::sin(static_cast<double>(phi)), cp = std::cos(static_cast<double>(phi));
    const double q = Q;
    const double den = q * q * q * st * st * ct * std::sin(2.0 * phi);
    if (std::abs(a) < Tiny || std::abs(b) < Tiny || std::abs(c) < Tiny || std::abs(den) < Tiny) {
        F = 1.0f;
        return;
    }
    // The components of Q along the box edges. Their product is den / 2, so none of them is zero
    // in the divisions that follow.
    const double X = q * st * cp, Y = q * st * sp, Z = q * ct;
    // Each factor is half the integral of cos(X t) over t from -a to a, so a, b and c are
    // half-edges and the 8 collects the three factors of 2.
    const double u = std::sin(a * X) / X, v = std::sin(b * Y) / Y, w = std::sin(c * Z) / Z;
    F = static_cast<Real>(8.0 * u * v * w);
    if (!derivatives) return;
    dF_da = static_cast<Real>(8.0 * std::cos(a * X) * v * w);
    dF_db = static_cast<Real>(8.0 * u * std::cos(b * Y) * w);
    dF_dc = static_cast<Real>(8.0 * u * v * std::cos(c * Z));
    // Derivatives of u, v and w with respect to X, Y and Z, to be chained with the derivatives of
    // those components by the angles.
    const double du = (a * X * std::cos(a * X) - std::sin(a * X)) / (X * X);
    const double dv = (b * Y * std::cos(b * Y) - std::sin(b * Y)) / (Y * Y);
    const double dw = (c * Z * std::cos(c * Z) - std::sin(c * Z)) / (Z * Z);
    const double Xt = q * ct * cp, Yt = q * ct * sp, Zt = -q * st;
    // Z does not depend on phi, so the phi derivative has no third term.
    const double Xp = -q * st * sp, Yp = q * st * cp;
    dF_dtheta = static_cast<Real>(8.0 * (du * Xt * v * w + u * dv * Yt * w + u * v * dw * Zt));
    dF_dphi = static_cast<Real>(8.0 * (du * Xp * v * w + u * dv * Yp * w));
}

void Object_Shape_Factor(std::string_view kind, Real a1, Real a2, Real a3, Real Q, const std::array<Real, 6>& sizes,
                         const std::array<Real, 3>& weights, Real theta, Real phi, bool derivatives,
                         const std::array<Real, 3>& v, Real& Or, std::array<Real, 12>& D)
{
    (void)a3;
    // Layout of D: 0-2 the Euler angles (columns 26-28), 3-8 the sizes (columns 19-24), 9-11 the
    // weights (columns 29-31). Object_Form_Factor copies it out by these positions, and entries a
    // shape does not use stay 0.
    D.fill(0.0f);
    const std::string k = text::Pad(kind, 4);
    double dO_dtheta = 0.0, dO_dphi = 0.0;
    bool angles = derivatives;
    if (k == "ELLI") {
        const double nu = sizes[3];
        double sum = 0.0, dsum_dnu = 0.0, dsum_dtheta = 0.0;
        // Three radii share one axis ratio, sizes[3], and one theta. Each adds its weight times
        // R^3 F; the common volume factor 4 pi nu / 3 is applied after the loop. One sphere of R =
        // 10 with weight 1 and F = 1 gives about 4188.79.
        for (int i = 0; i < 3; ++i) {
            Real F, dR, dnu, dth;
            Spheroid_Factor(F, Q, sizes[static_cast<std::size_t>(i)], sizes[3], theta, dR, dnu, dth, derivatives);
            const double R = sizes[static_cast<std::size_t>(i)], w = weights[static_cast<std::size_t>(i)];
            sum += w * R * R * R * F;
            dsum_dnu += w * R * R * R * dnu;
            dsum_dtheta += w * R * R * R * dth;
            if (derivatives) {
                // Product rule: R enters through the volume as R^3 and through the argument of F.
                D[static_cast<std::size_t>(3 + i)] = static_cast<Real>(Four_Pi_Over_3 * nu * w * (3.0 * R * R * F + R * R * R * dR));
                D[static_cast<std::size_t>(9 + i)] = static_cast<Real>(Four_Pi_Over_3 * nu * R * R * R * F);
            }
        }
        Or = static_cast<Real>(Four_Pi_Over_3 * nu * sum);
        // nu scales the volume and also stands in each argument, hence the plain sum beside nu
        // times its derivative.
        if (derivatives) D[6] = static_cast<Real>(Four_Pi_Over_3 * (sum + nu * dsum_dnu));
        dO_dtheta = Four_Pi_Over_3 * nu * dsum_dtheta;
    } else if (k == "CYLI") {
        const double q = Q, st = std::sin(static_cast<double>(theta)), ct = std::cos(static_cast<double>(theta));
        const double s2t = std::sin(2.0 * theta);
        const double K = std::abs(q) <= Tiny ? 0.0 : static_cast<double>(Four_Pi) / (q * q);
        // The two coaxial cylinders share this length; only their radii and weights differ. K
        // depends on neither sizes nor angles and passes through the derivatives as a constant.
        const double L = sizes[2];
        const double S = std::abs(s2t) <= Tiny ? 0.0 : std::sin(q * L * ct) / s2t;
        const double R[2] = {sizes[0], sizes[1]}, w[2] = {weights[0], weights[1]};
        double j1[2], dj1[2], sum = 0.0, dsum_dtheta = 0.0;
        bool args_ok = true;
        for (int i = 0; i < 2; ++i) {
            const double arg = q * R[i] * st;
            if (std::abs(arg) <= Tiny) args_ok = false;
            j1[i] = halvane::mathgen::Bessel_J1(static_cast<float>(arg));
            const double j0 = halvane::mathgen::Bessel_J0(static_cast<float>(arg));
            // J1'(x) = J0(x) - J1(x)/x, whose limit at 0 is 1/2.
            dj1[i] = std::abs(arg) > Tiny ? j0 - j1[i] / arg : 0.5;
            sum += w[i] * R[i] * j1[i];
            dsum_dtheta += w[i] * R[i] * dj1[i] * q * R[i] * ct;
        }
        Or = static_cast<Real>(K * S * sum);
        // The derivatives divide by s2t. When one of these tests fails D stays all zero, the Euler
        // angles included, while Or keeps the value set above.
        angles = derivatives && std::abs(q) > Tiny && std::abs(s2t) > Tiny && args_ok;
        if (angles) {
            for (int i = 0; i < 2; ++i) {
                // Derivative of R J1(q R sin theta) with respect to R: J1 itself plus R times J1'
                // times q sin theta.
                D[static_cast<std::size_t>(3 + i)] = static_cast<Real>(K * S * w[i] * (j1[i] + R[i] * dj1[i] * q * st));
                D[static_cast<std::size_t>(9 + i)] = static_cast<Real>(K * S * R[i] * j1[i]);
            }
            D[5] = static_cast<Real>(K * sum * q * ct * std::cos(q * L * ct) / s2t);
            // Quotient rule for S, which holds theta both in sin(q L cos theta) and in sin(2
            // theta).
            const double dS = (-q * L * st * std::cos(q * L * ct) * s2t - std::sin(q * L * ct) * 2.0 * std::cos(2.0 * theta)) /
                              (s2t * s2t);
            dO_dtheta = K * (dS * sum + S * dsum_dtheta);
        }
    } else if (k == "PARA") {
        Real B[2], da[2], db[2], dc[2], dt[2], dp[2];
        // Box i takes three consecutive sizes, 0-2 and then 3-5, and both boxes share theta and
        // phi. The third weight is not used, so D[11] stays 0.
        for (int i = 0; i < 2; ++i)
            Box_Factor(B[i], Q, sizes[static_cast<std::size_t>(3 * i)], sizes[static_cast<std::size_t>(3 * i + 1)],
                       sizes[static_cast<std::size_t>(3 * i + 2)], theta, phi, da[i], db[i], dc[i], dt[i], dp[i],
                       derivatives);
        Or = weights[0] * B[0] + weights[1] * B[1];
        if (derivatives) {
            for (int i = 0; i < 2; ++i) {
                D[static_cast<std::size_t>(3 + 3 * i)] = weights[static_cast<std::size_t>(i)] * da[i];
                D[static_cast<std::size_t>(4 + 3 * i)] = weights[static_cast<std::size_t>(i)] * db[i];
                D[static_cast<std::size_t>(5 + 3 * i)] = weights[static_cast<std::size_t>(i)] * dc[i];
                D[static_cast<std::size_t>(9 + i)] = B[i];
            }
            dO_dtheta = static_cast<double>(weights[0]) * dt[0] + static_cast<double>(weights[1]) * dt[1];
            dO_dphi = static_cast<double>(weights[0]) * dp[0] + static_cast<double>(weights[1]) * dp[1];
        }
    } else {
        return;  // other codes: Or as given, no derivatives
    }
    if (!angles) return;
    // Partial derivatives of theta and phi with respect to the Euler angles at fixed v.
    const double c1 = std::cos(static_cast<double>(a1)), s1 = std::sin(static_cast<double>(a1));
    // Turning v back by a1 and a2 gives (m1, u2, q3). Then cos theta = q3 / n, and phi is the
    // angle of (m1, u2) less a3. For a1 = a2 = 0 and v = (1, 0, 0) the derivative of theta by a2
    // is -1: tilting the axis towards v lowers theta.
    const double c2 = std::cos(static_cast<double>(a2)), s2 = std::sin(static_cast<double>(a2));
    const double v1 = v[0], v2 = v[1], v3 = v[2];
    const double u1 = c1 * v1 + s1 * v2, u2 = c1 * v2 - s1 * v1, m1 = c2 * u1 - s2 * v3;
    const double n = std::sqrt(v1 * v1 + v2 * v2 + v3 * v3);
    const double q3 = s2 * u1 + c2 * v3;
    const double rho2 = m1 * m1 + u2 * u2;
    double dth1 = 0.0, dth2 = 0.0, dph1 = 0.0, dph2 = 0.0;
    if (n > 0.0) {
        // This is sin^2 theta. With v along the object's axis the angle derivatives have no limit,
        // so they stay 0 there, as do those of phi when rho2 is tiny.
        const double e = 1.0 - (q3 / n) * (q3 / n);
        if (e > Tiny) {
            dth1 = -s2 * u2 / (n * std::sqrt(e));
            dth2 = -m1 / (n * std::sqrt(e));
        }
    }
    if (rho2 > Tiny) {
        dph1 = (s2 * u1 * v3 - c2 * (v1 * v1 + v2 * v2)) / rho2;
        dph2 = u2 * q3 / rho2;
    }
    D[0] = static_cast<Real>(dO_dtheta * dth1 + dO_dphi * dph1);
    D[1] = static_cast<Real>(dO_dtheta * dth2 + dO_dphi * dph2);
    // The third rotation is about the object's own axis: it leaves theta alone and lowers phi by
    // the same amount. That is why the value of a3 is not needed.
    D[2] = static_cast<Real>(-dO_dphi);
}

void Setup_Form_Object(Integer row, std::string_view kind)
{
    // Object_Cycle is not set here, so the first evaluation under a different cycle number clears
    // the ready flags and sets the object up again.
    if (!Job().Form_Factor_Objects.Object_Header_Written) Write_Object_Header();
    Set_Up_Object(row, kind);
}

// The factor is sqrt(4 pi) P20 (f + i f'') times the sum of c i^l j_l(Q P19) y(u) over the terms,
// with the coefficients c in the columns from 21 on. A row without a valid definition, or one with
// no terms, keeps the factor 1 + 0i.
void Sash_Form_Factor(Integer pattern, Integer phase, Integer species, Integer row, Real s2,
                      const std::array<Real, 3>& hs, Real& Or, Real& Oi, Atom_Derivatives* dOr,
                      Atom_Derivatives* dOi)
{
    Job_Model& m = Job();
    Or = 1.0f;
    Oi = 0.0f;
    Clear(dOr);
    Clear(dOi);
    const Integer def = m.Atoms.Spc(row);
    if (def < 1 || def > N_Sash_Max) return;
    const Sash_Term& st = m.Atoms.Sash_Terms(def);
    const int nterms = std::clamp<int>(st.N, 0, 12);
    if (nterms == 0) return;
    const Integer sp = std::abs(species);
    const bool electrons = std::abs(m.Phases.Jtyp(phase, pattern)) == 4;
    // The sign of the species is ignored, and an index outside the table leaves the bare shape
    // with f = 1 and f'' = 0.
    const Real f = sp >= 1 && sp <= N_SPE ? Species_Form_Factor(pattern, sp, s2, electrons) : 1.0f;
    const Real fpp = sp >= 1 && sp <= N_SPE ? m.Scattering.Scatt_Imag(sp, pattern) : 0.0f;
    const auto& P = m.Atoms.Atom_Par;
    const std::complex<double> ff(f, fpp);
    const std::complex<double> Pf = Sqrt_Four_Pi * static_cast<double>(P(row, 20)) * ff;
    // s2 is squared sin(theta)/lambda: 0.01 gives Q = 4 pi 0.1 = 1.2566.
    const Real Q = Four_Pi * std::sqrt(s2);
    const halvane::math3d::Vec3_SP uc = halvane::reflections::Get_Hkl_Unit_Vector_R({hs[0], hs[1], hs[2]}, m.Phases.Phase_Cell(phase));
    std::array<float, 3> u{};
    // The matrix is applied transposed: component i of u is the projection of the unit vector on
    // column i.
    for (int i = 0; i < 3; ++i)
        u[static_cast<std::size_t>(i)] = st.Matrix[0][static_cast<std::size_t>(i)] * uc[0] +
                                         st.Matrix[1][static_cast<std::size_t>(i)] * uc[1] +
                                         st.Matrix[2][static_cast<std::size_t>(i)] * uc[2];
    const bool ylmp = text::Equal(st.Type.value, "ylmp");
    // Taken from the last term alone, so the terms must be ordered with their highest l at the
    // end. The clamp in the loop keeps the index inside the Bessel arrays, but it would pair a
    // higher l with the wrong order.
    const int lmax = std::max(0, st.Indices[static_cast<std::size_t>(nterms - 1)][0]);
    std::vector<double> sj(static_cast<std::size_t>(lmax + 2), 0.0), dj(static_cast<std::size_t>(lmax + 2), 0.0);
    int nm = 0;
    const double x = static_cast<double>(Q) * P(row, 19);
    halvane::harmonics::Spherical_Bessel_J(lmax, x, nm, sj, dj);
    const std::complex<double> ipow[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::complex<double> S(0, 0), dS(0, 0);
    std::array<std::complex<double>, 12> term{};
    for (int t = 0; t < nterms; ++t) {
        const auto& ix = st.Indices[static_cast<std::size_t>(t)];
        const int l = std::clamp(ix[0], 0, lmax);
        const float y = ylmp ? halvane::harmonics::Real_Spherical_Harmonic(ix[0], ix[1], ix[2], u)
                             : halvane::harmonics::Cubic_Harmonic(ix[0], ix[1], u);
        // Powers of i repeat after four: l = 6 gives ipow[2] = -1.
        const std::complex<double> il = ipow[l % 4];
        const double c = P(row, 21 + t);
        term[static_cast<std::size_t>(t)] = il * sj[static_cast<std::size_t>(l)] * static_cast<double>(y);
        S += c * term[static_cast<std::size_t>(t)];
        // Derivative by the Bessel argument x; the factor Q that turns it into one by column 19 is
        // applied when it is stored.
        dS += il * c * dj[static_cast<std::size_t>(l)] * static_cast<double>(y);
    }
    const std::complex<double> O = Pf * S;
    Or = static_cast<Real>(O.real());
    Oi = static_cast<Real>(O.imag());
    if (!dOr || !dOi || !Derivatives_Formed(m, phase)) return;
    // Columns without a parameter number keep the 0 set by Clear. Columns count from 1 and the
    // arrays from 0.
    auto put = [&](Integer p, std::complex<double> d) {
        if (m.Atoms.Atom_Par_Number(row, p) == 0) return;
        (*dOr)[static_cast<std::size_t>(p - 1)] = static_cast<Real>(d.real());
        (*dOi)[static_cast<std::size_t>(p - 1)] = static_cast<Real>(d.imag());
    };
    put(19, static_cast<double>(Q) * Pf * dS);
    put(20, Sqrt_Four_Pi * ff * S);
    for (int t = 0; t < nterms; ++t) put(21 + t, Pf * term[static_cast<std::size_t>(t)]);
}

// Works by the atom's type code: shells, anomalous atoms and spheres are formed directly from
// Atom_Par, while the remaining user objects go through the cached set-up and Object_Shape_Factor.
// A code that no branch handles keeps 1 + 0i.
void Object_Form_Factor(Integer pattern, Integer phase, Integer species, Integer row, Real s2,
                        const std::array<Real, 3>& hs, Real& Or, Real& Oi, Atom_Derivatives* dOr,
                        Atom_Derivatives* dOi)
{
    Job_Model& m = Job();
    Form_Factor_Object_Tables& ft = m.Form_Factor_Objects;
    ft.Object_Header_Written = false;
    Or = 1.0f;
    Oi = 0.0f;
    Clear(dOr);
    Clear(dOi);
    const bool deriv = dOr && dOi && Derivatives_Formed(m, phase);
    const Integer sp = std::abs(species);
    const bool have_species = sp >= 1 && sp <= N_SPE;
    const bool electrons = std::abs(m.Phases.Jtyp(phase, pattern)) == 4;
    const auto& P = m.Atoms.Atom_Par;
    const Real Q = Four_Pi * std::sqrt(s2);
    auto put = [&](Atom_Derivatives* d, Integer p, double value) {
        if (deriv && m.Atoms.Atom_Par_Number(row, p) != 0) (*d)[static_cast<std::size_t>(p - 1)] = static_cast<Real>(value);
    };
    const std::string typ = m.Atoms.Typ(row).value;
    const Integer k = Object_Keyword_Index(typ);
    if (typ == "SPHS") {
        const double f = have_species ? Species_Form_Factor(pattern, sp, s2, electrons) : 1.0;
        const double r = P(row, 19), s = P(row, 20);
        // A thin shell of radius r averages the phase factor over its surface to sin(Qr)/(Qr).
        double g, dg;
        Sinc(static_cast<double>(Q) * r, g, dg);
        Or = static_cast<Real>(f * s * g);
        Oi = have_species ? m.Scattering.Scatt_Imag(sp, pattern) : 0.0f;
        put(dOr, 19, r == 0.0 ? 0.0 : f * s * dg * Q);
        put(dOr, 20, f * g);
        return;
    }
    if (typ == "ANOM") {
        Real f = P(row, 19);
        // The Gaussian coefficients lie as a1, b1, .., a4, b4, c, the order in which
        // Fit_Form_Factor_Points stores them, and the exponents multiply s2, not Q^2.
        if (have_species) {
            const auto& c = m.Scattering.Form_Coeff;
            f += c(9, sp, pattern);
            for (Integer j = 0; j < 4; ++j) f += c(2 * j + 1, sp, pattern) * std::exp(-c(2 * j + 2, sp, pattern) * s2);
        }
        Or = f;
        Oi = P(row, 20);
        put(dOr, 19, 1.0);
        put(dOi, 20, 1.0);
        return;
    }
    if (k >= 9) return;  // magnetic and orbital codes: evaluated elsewhere
    if (typ == "SPHE") {
        const int model = static_cast<int>(P(row, 21));
        // Any other model number leaves the factor at 1 with no derivatives.
        if (model != 1 && model != 2) return;
        double g = 1.0, dg = 0.0;
        const double x = static_cast<double>(Q) * P(row, 19);
        // At x = 0 the preset g = 1 and dg = 0 are already the limits.
        if (x != 0.0) Sphere_Profile(model, x, g, dg);
        Or = static_cast<Real>(P(row, 20) * g);
        put(dOr, 19, P(row, 20) * Q * dg);
        put(dOr, 20, g);
        return;
    }
    // User objects.
    if (ft.Object_Cycle != m.Flags.Cycle_Number) {
        ft.Object_Ready.fill(false);
        ft.Object_Cycle = m.Flags.Cycle_Number;
    }
    // The limit is tested first so that the ready flag is not read beyond its table. The test is
    // repeated after the set-up because that returns without filling anything for such a row.
    if (row > N_Form_Objects || !ft.Object_Ready(row)) {
        Write_Object_Header();
        Set_Up_Object(row, typ);
        if (row > N_Form_Objects) return;
    }
    auto value = [&](Integer p) { return ft.Object_Values(Cache_Slot(p), row); };
    const halvane::math3d::Vec3_SP v = halvane::reflections::Get_Hkl_Unit_Vector_R({hs[0], hs[1], hs[2]}, m.Phases.Phase_Cell(phase));
    double q[3];
    // The transposed rotation takes the direction of the reflection into the object's own axes,
    // the third being its symmetry axis.
    for (int i = 0; i < 3; ++i)
        q[i] = static_cast<double>(ft.Object_Rotation(1, i + 1, row)) * v[0] + static_cast<double>(ft.Object_Rotation(2, i + 1, row)) * v[1] +
               static_cast<double>(ft.Object_Rotation(3, i + 1, row)) * v[2];
    const double qn = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    // Rounding can push the cosine slightly past 1, where acos gives NaN; hence the clamp.
    const double theta = (Q > 1e-8f && qn > 0.0) ? std::acos(std::clamp(q[2] / qn, -1.0, 1.0)) : 0.0;
    double phi;
    // atan covers a half turn, so a negative first component adds pi: (-1, 1) gives -pi/4 + pi = 3
    // pi/4. phi therefore runs from -pi/2 to 3 pi/2.
    if (std::abs(q[0]) > Tiny) {
        phi = std::atan(q[1] / q[0]);
        if (q[0] < 0.0) phi += std::numbers::pi;
    } else {
        phi = q[1] > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    }
    const std::array<Real, 6> sizes{value(19), value(20), value(21), value(22), value(23), value(24)};
    const std::array<Real, 3> weights{value(29), value(30), value(31)};
    std::array<Real, 12> D{};
    const bool wanted = m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2;
    Object_Shape_Factor(typ, value(26), value(27), value(28), Q, sizes, weights, static_cast<Real>(theta),
                        static_cast<Real>(phi), wanted, {v[0], v[1], v[2]}, Or, D);
    if (!deriv) return;
    // Moves D to the columns by its layout: column 19 is D[3], columns 26-28 are D[0..2] and
    // columns 29-31 are D[9..11]. Unlike put, this does not look at the parameter numbers. The
    // shapes are real, so dOi stays zero.
    for (Integer p = 19; p <= 24; ++p) (*dOr)[static_cast<std::size_t>(p - 1)] = D[static_cast<std::size_t>(p - 16)];
    for (Integer i = 0; i < 3; ++i) {
        (*dOr)[static_cast<std::size_t>(25 + i)] = D[static_cast<std::size_t>(i)];
        (*dOr)[static_cast<std::size_t>(28 + i)] = D[static_cast<std::size_t>(9 + i)];
    }
}

}  // namespace bremtok::engine
