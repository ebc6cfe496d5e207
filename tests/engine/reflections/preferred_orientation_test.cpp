// The per-reflection correction: March-Dollase averaged over the equivalents and normalised to
// 1 over the sphere, the number of equivalents, the exponential and multi-axial models, the
// cone average, the derivatives against differences, the time-of-flight absorption and
// extinction, and the illegal models.
#include "refinement/engine/reflections/preferred_orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "halvane/base/program.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/reflections/cylinder_transmission.h"

using namespace bremtok::engine;
using Vec = std::array<Real, 3>;

namespace {

constexpr double Pi = 3.14159265358979323846;

halvane::cells::Cell_Type The_Cell;

// One phase in one pattern with the reflection arrays, the group and cell given, the metric
// form in slots 6 to 11 and preferred-orientation axis 1 along u (reciprocal-lattice units).
Job_Model& Start(const char* group, Vec lengths, Vec angles, Vec u, Integer nor)
{
    // The dimensions have to be in place before Allocate_Job_Arrays, which takes no arguments and
    // so depends on what the job already holds. MaxPARAM = 12 also bounds the parameter numbers a
    // test may hand out; the highest used below is 7.
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = 4;
    m.Dimensions.MaxPOINT = 4;
    m.Dimensions.MaxPARAM = 12;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    Allocate_Job_Arrays();
    halvane::symmetry::Set_SpaceGroup(group, m.Phases.Spg(1));
    halvane::cells::Set_Crystal_Cell(lengths, angles, The_Cell);
    const auto& G = The_Cell.GR;
    // Cross terms are stored doubled, in the order 23, 13, 12, so that a sum over i <= j gives the
    // whole quadratic form. Code that needs the metric coefficient itself must halve the
    // off-diagonal entries again.
    const float slots[] = {G[0][0], G[1][1], G[2][2], 2 * G[1][2], 2 * G[0][2], 2 * G[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 6 + i, 1) = slots[i];
    m.Patterns.Nor(1) = nor;
    m.Patterns.Lambda_Weight(1, 1) = 1.0f;
    // All five axes get the direction u, but with squared length 0. Only axis 1 receives its true
    // length below, so a test that uses a further axis must call Set_Axis for it.
    for (Integer j = 1; j <= 5; ++j) {
        for (int i = 0; i < 3; ++i) m.Phase_Params.PO_Direction(i + 1, j, 1, 1) = u[i];
        m.Phase_Params.PO_Direction(4, j, 1, 1) = 0.0f;
    }
    // Taken only now because the metric form comes from slots 6 to 11, which were filled just
    // above. Element 4 of the direction holds the squared length of u in this metric.
    const Quadratic_Form M = Metric_Form(1, 1);
    float u2 = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) u2 += M[i][j] * u[i] * u[j];
    m.Phase_Params.PO_Direction(4, 1, 1, 1) = u2;
    return m;
}

// Replaces axis j together with its squared length; the two must change together, since cos^2 to
// the axis is normalised by that length. Call it after Start, which supplies the metric.
void Set_Axis(Integer j, Vec u)
{
    const Quadratic_Form M = Metric_Form(1, 1);
    float u2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        Job().Phase_Params.PO_Direction(i + 1, j, 1, 1) = u[i];
        for (int k = i; k < 3; ++k) u2 += M[i][k] * u[i] * u[k];
    }
    Job().Phase_Params.PO_Direction(4, j, 1, 1) = u2;
}

// Returns a reference, so tests can set a parameter and the derivative check can keep its address
// and shift it in place.
float& Slot(Integer s) { return Job().Phase_Params.Phase_Par(1, s, 1); }

// CORR of a reflection of real indices h for the constant-wavelength variant (T = sin^2 theta).
float Corr_CW(const Vec& h, float T = 0.3f, Integer G = 1, Integer deriv = 0)
{
    const Quadratic_Form M = Metric_Form(1, 1);
    float h2 = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) h2 += M[i][j] * h[i] * h[j];
    // Starting from 1 makes the value handed back the bare factor, which must then equal the one
    // stored in CORR(1,1). Each call through this helper repeats that comparison.
    Real out = 1.0f;
    Preferred_Orientation_CW(1, G, 1, 1, h2, h2 / 4.0f, h, M, T, out, deriv);
    EXPECT_FLOAT_EQ(out, Job().Reflections.CORR(1, 1));
    return out;
}

// The indices of the reciprocal-lattice direction along the Cartesian unit vector q.
Vec Indices_Along(const Vec& q)
{
    // Index i is the dot product of q with column i of the matrix, the cell edge i in Cartesian
    // axes. For a cubic cell of 4.05 the direction (0,0,1) gives h = (0,0,4.05), a real-valued
    // index triple whose reciprocal vector has length 1. The_Cell is whatever the latest Start
    // set.
    const auto& C = The_Cell.Cr_Orth_cel;
    Vec h{};
    for (int i = 0; i < 3; ++i) h[i] = C[0][i] * q[0] + C[1][i] * q[1] + C[2][i] * q[2];
    return h;
}

// Mean of the constant-wavelength factor over all directions of the scattering vector:
// Gauss-Legendre in cos(polar angle), the trapezoid rule in the azimuth.
double Sphere_Mean()
{
    const int n = 64;
    std::vector<double> x(n), w(n);
    for (int i = 0; i < n; ++i) {  // Gauss-Legendre nodes by Newton from the Chebyshev guesses
        double z = std::cos(Pi * (i + 0.75) / (n + 0.5)), dp = 0.0;
        for (int it = 0; it < 100; ++it) {
            // Three-term Legendre recurrence: after the loop p1 is P_n(z) and p0 is P_(n-1)(z),
            // the pair the derivative formula on dp needs. The nodes lie strictly inside (-1, 1),
            // so z * z - 1 does not vanish there.
            double p0 = 1.0, p1 = z;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * z * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (z * p1 - p0) / (z * z - 1.0);
            const double dz = p1 / dp;
            z -= dz;
            if (std::fabs(dz) < 1e-15) break;
        }
        x[i] = z;
        // Standard Gauss-Legendre weight. The weights add up to 2, the length of the interval from
        // -1 to 1.
        w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
    }
    // The azimuth is periodic, so the trapezoid rule is an equal-weight sum over 128 angles, with
    // 2 Pi left out because it repeats angle 0.
    const int m = 128;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double st = std::sqrt(1.0 - x[i] * x[i]);
        for (int j = 0; j < m; ++j) {
            const double phi = 2.0 * Pi * j / m;
            const Vec q{static_cast<float>(st * std::cos(phi)), static_cast<float>(st * std::sin(phi)),
                        static_cast<float>(x[i])};
            sum += w[i] * Corr_CW(Indices_Along(q));
        }
    }
    // Divides by the total weight: for a factor of 1 everywhere the sum is 2 * 128 = 256, and the
    // mean comes out as 1.
    return sum / (2.0 * m);
}

// March-Dollase for one direction, with c = cos^2 of the angle to the axis: g^-3 along the axis,
// g^1.5 across it, and 1 everywhere for g = 1. The absolute value keeps the second term from going
// negative when rounding lifts c slightly above 1.
double March(double g, double c) { return std::pow(g * g * c + std::fabs(1.0 - c) / g, -1.5); }

}  // namespace

TEST(PreferredOrientation, MarchDollaseIsNormalisedOverTheSphere)
{
    struct Case { const char* group; Vec lengths, angles, axis; float g; };
    const Case cases[] = {
        {"P 63/m m c", {3.2f, 3.2f, 5.2f}, {90, 90, 120}, {0, 0, 1}, 0.6f},
        {"P 63/m m c", {3.2f, 3.2f, 5.2f}, {90, 90, 120}, {1, 1, 0}, 1.4f},
        {"P 1 21/c 1", {5.1f, 6.2f, 7.3f}, {90, 101.3f, 90}, {1, 0, 1}, 0.8f},
        {"P -1", {5.0f, 6.0f, 7.0f}, {88, 100, 91}, {1, 2, 3}, 1.25f},
        {"F m -3 m", {4.05f, 4.05f, 4.05f}, {90, 90, 90}, {1, 1, 1}, 0.75f},
    };
    for (const Case& c : cases) {
        Start(c.group, c.lengths, c.angles, c.axis, 1);
        // Coefficients on both sides of 1 are used, so both signs of texture must keep the mean.
        // The sum is in double but each factor is a float, which the tolerance has to allow for.
        Slot(12) = c.g;
        EXPECT_NEAR(Sphere_Mean(), 1.0, 2e-4) << c.group << " g " << c.g;
    }
    // The multi-axial model, a mixture of normalised components.
    Start("P 1 21/c 1", {5.1f, 6.2f, 7.3f}, {90, 101.3f, 90}, {1, 0, 0}, 2);
    // Slots from 85 on alternate coefficient and fraction, one pair per axis. Here the weights are
    // 0.3 and 1 - 0.3 = 0.7; taking the 0.99 from slot 88 instead would give a mean of 0.3 + 0.99
    // = 1.29.
    Job().Phase_Params.PO_Naxes(1, 1) = 2;
    Set_Axis(2, {0, 1, 1});
    Slot(85) = 0.7f;
    Slot(86) = 0.3f;
    Slot(87) = 1.3f;
    Slot(88) = 0.99f;  // the last fraction is 1 minus the others, whatever the slot holds
    EXPECT_NEAR(Sphere_Mean(), 1.0, 2e-4);
}

TEST(PreferredOrientation, AveragesOverTheEquivalentsOfTheGroup)
{
    // P 1 21/c 1: two reduced operators and the inversion, four equivalents; with the operator
    // list marked as given in full, the constant-wavelength variant takes the two reduced ones.
    struct Case { const char* group; bool fixed; int n_eq; Vec lengths, angles; };
    const Vec a{5.1f, 6.2f, 7.3f}, b{90, 101.3f, 90}, tetragonal{5.1f, 5.1f, 7.3f}, right{90, 90, 90};
    const Case cases[] = {{"P 1 21/c 1", false, 4, a, b}, {"P 1 21/c 1", true, 2, a, b}, {"P 1 21 1", false, 2, a, b},
                          {"P 4 m m", false, 8, tetragonal, right}, {"P 4/m m m", false, 16, tetragonal, right}};
    const Vec axis{1, 0, 1}, h{1, 2, 3};
    for (const Case& c : cases) {
        Job_Model& m = Start(c.group, c.lengths, c.angles, axis, 1);
        m.Phases.Fixed_Operators(1) = c.fixed;
        Slot(12) = 0.7f;
        Slot(13) = 0.2f;
        const auto& ops = m.Phases.Spg(1).Ops;
        const Quadratic_Form M = Metric_Form(1, 1);
        auto dot = [&](const Vec& a, const Vec& b) {
            double s = 0.0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // M carries doubled cross terms in its upper triangle, so a symmetric dot
                    // product needs half of them, read with the smaller index first.
                    const double g = i == j ? M[i][i] : 0.5 * M[std::min(i, j)][std::max(i, j)];
                    s += a[i] * g * b[j];
                }
            return s;
        };
        double P = 0.0;
        // The reference mean runs over the first n_eq operators. Since cos^2 is the same for hk
        // and -hk, adding the inversion doubles the number of terms but leaves the mean unchanged.
        for (int k = 0; k < c.n_eq; ++k) {
            Vec hk{};
            // Indices transform as a row vector, h times Rot, hence the sum over the first index
            // of the matrix. The transposed product would be wrong for operators whose matrix is
            // not symmetric.
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) hk[j] += h[i] * static_cast<float>(ops[k].Rot[i][j]);
            const double cos2 = dot(hk, axis) * dot(hk, axis) / (dot(hk, hk) * dot(axis, axis));
            P += March(0.7, cos2) / c.n_eq;
        }
        // Slot 13 is the untextured fraction: K = (1 - 0.2) P + 0.2.
        EXPECT_NEAR(Corr_CW(h), 0.8 * P + 0.2, 2e-6) << c.group << (c.fixed ? " fixed" : "");
    }
}

TEST(PreferredOrientation, ModelsAndTheirSpecialCases)
{
    // In the hexagonal cell these lie at 0 and 90 degrees to the axis (0,0,1). The exponential
    // model then gives exactly 1 along it and, with alpha^2 = Pi^2 / 4, 0.9 * exp(-0.740) + 0.1 =
    // 0.529 across it.
    const Vec along{0, 0, 2}, across{1, 0, 0};
    // Exponential model: P = exp(G1 alpha^2), alpha the angle to the axis.
    Job_Model& m = Start("P 63/m m c", {3.2f, 3.2f, 5.2f}, {90, 90, 120}, {0, 0, 1}, 0);
    Slot(12) = -0.3f;
    Slot(13) = 0.1f;
    EXPECT_NEAR(Corr_CW(along), 1.0, 1e-6);
    EXPECT_NEAR(Corr_CW(across), 0.9 * std::exp(-0.3 * Pi * Pi / 4) + 0.1, 1e-6);
    // No orientation parameters, none refined: K = 1 whatever the model and the axis.
    Slot(12) = Slot(13) = 0.0f;
    // A zero squared length would turn cos^2 into a division by zero, so the expected 1 also
    // requires that the axis is not used in this case.
    m.Phase_Params.PO_Direction(4, 1, 1, 1) = 0.0f;
    EXPECT_FLOAT_EQ(Corr_CW(across), 1.0f);
    // Energy variant: the reflection itself, P = G1^-3 along the axis.
    m.Patterns.Nor(1) = 1;
    // Restores the squared length that was zeroed above.
    Set_Axis(1, {0, 0, 1});
    Slot(12) = 0.8f;
    const Quadratic_Form M = Metric_Form(1, 1);
    // Starting from 2 shows that the factor is multiplied into the caller's value: 2 / 0.512 =
    // 3.906.
    Real out = 2.0f;
    Preferred_Orientation_Energy(1, 1, 1, 4.0f * M[2][2], M[2][2], along, M, out, 0);
    EXPECT_NEAR(out, 2.0 / std::pow(0.8, 3), 1e-5);
    // Multi-axial with one axis: its fraction is 1 whatever the slot holds.
    m.Patterns.Nor(1) = 2;
    m.Phase_Params.PO_Naxes(1, 1) = 1;
    // Same coefficient as slot 12, so the multi-axial result must match the single-axis model with
    // no untextured part. If the 0.25 were used as a weight, the two would differ.
    Slot(85) = 0.8f;
    Slot(86) = 0.25f;
    const float one_axis = Corr_CW(across);
    m.Patterns.Nor(1) = 1;
    Slot(13) = 0.0f;
    EXPECT_NEAR(one_axis, Corr_CW(across), 1e-6);
    // The cone average reduces to the plain average at sin^2 theta = 1.
    m.Patterns.Nor(1) = 3;
    m.Phase_Params.PO_Int_Steps(1, 1) = 12;
    m.Patterns.Nor(1) = 2;
    const float plain = Corr_CW({1, 0, 1});
    m.Patterns.Nor(1) = 3;
    EXPECT_NEAR(Corr_CW({1, 0, 1}, 1.0f), plain, 1e-6);
    // The counterpart of the line above: away from sin^2 theta = 1 the cone average must differ
    // visibly, so the agreement cannot come from ignoring T.
    EXPECT_GT(std::fabs(Corr_CW({1, 0, 1}, 0.2f) - plain), 1e-3);
    // A second-wavelength reflection carries the ratio, the overall temperature factor its term.
    m.Patterns.Nor(1) = 1;
    // A coefficient of 1 makes March-Dollase equal to 1 for every reflection, leaving only the
    // wavelength ratio and the temperature term in the factor.
    Slot(12) = 1.0f;
    m.Patterns.Lambda_Weight(2, 1) = 0.5f;
    EXPECT_NEAR(Corr_CW(across, 0.3f, 2), 0.5, 1e-6);
    Slot(2) = 0.8f;
    const float h2 = M[0][0];
    EXPECT_NEAR(Corr_CW(across), std::exp(-2.0 * 0.8 * h2 / 4.0), 1e-6);
}

TEST(PreferredOrientation, IllegalModelsStop)
{
    struct Case { Integer nor; int variant; };  // 0 CW, 1 TOF, 2 energy
    // The legal range depends on the variant: model 3 works for constant wavelength in the test
    // above but must stop in the other two, and model 2 must stop for energy.
    const Case cases[] = {{4, 0}, {-1, 0}, {3, 1}, {5, 1}, {2, 2}, {3, 2}};
    for (const Case& c : cases) {
        Start("P -1", {5, 6, 7}, {90, 90, 90}, {0, 0, 1}, c.nor);
        // Non-zero on purpose: with no orientation parameters the factor is 1 whatever the model,
        // as tested above.
        Slot(12) = 0.5f;
        const Quadratic_Form M = Metric_Form(1, 1);
        Real out = 1.0f;
        const Vec h{1, 0, 0};
        EXPECT_THROW(
            {
                if (c.variant == 0) Preferred_Orientation_CW(1, 1, 1, 1, 0.04f, 0.01f, h, M, 0.1f, out, 0);
                else if (c.variant == 1) Preferred_Orientation_TOF(1, 1, 1, 0.04f, 0.01f, h, M, out, 0);
                else Preferred_Orientation_Energy(1, 1, 1, 0.04f, 0.01f, h, M, out, 0);
            },
            halvane::program::Program_Stop)
            << c.nor << " " << c.variant;
    }
}

// Every derivative term against a central difference of the factor in its parameter.
TEST(PreferredOrientation, DerivativesAgainstDifferences)
{
    // Entry i is compared with DERIV(i + 1), so a list must be ordered by parameter number,
    // starting at 1 without gaps.
    struct Param { const char* name; float* value; Integer number; };
    auto check = [](std::vector<Param> params, auto corr) {
        Job_Model& m = Job();
        m.Flags.N_Refined_Params = static_cast<Integer>(params.size());
        // Each derivative starts at 1, and the call is expected to scale it by the factor and add
        // its own term: DERIV = 1 * f0 + dF/dp. Subtracting f0 afterwards leaves dF/dp. The later
        // calls with 0 must leave DERIV alone, as it is read after them.
        for (std::size_t i = 0; i < params.size(); ++i) m.Refined.DERIV(static_cast<Integer>(i + 1)) = 1.0f;
        const float f0 = corr(1);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const Param& p = params[i];
            const float keep = *p.value;
            // The step is 0.001 for values up to 1 and relative above that, large enough for the
            // difference to stand clear of single-precision rounding.
            const float h = 1e-3f * std::max(1.0f, std::fabs(keep));
            *p.value = keep + h;
            const double up = corr(0);
            *p.value = keep - h;
            const double down = corr(0);
            *p.value = keep;
            const double fd = (up - down) / (2.0 * h);
            EXPECT_NEAR(m.Refined.DERIV(static_cast<Integer>(i + 1)) - f0, fd, 2e-3 * std::max(1.0, std::fabs(fd)))
                << p.name;
        }
    };
    auto numbered = [](Integer slot, Integer number) {
        // A parameter is refined when its slot has a number; a code of 1 leaves the derivative
        // unscaled, so it compares directly with the difference.
        Job().Phase_Params.Phase_Par_Number(1, slot, 1) = number;
        Job().Phase_Params.Phase_Par_Code(1, slot, 1) = 1.0f;
        return &Slot(slot);
    };
    auto global = [](Integer slot, Integer number) {
        Job().Globals.Pattern_Par_Number(slot, 1) = number;
        Job().Globals.Pattern_Par_Code(slot, 1) = 1.0f;
        return &Job().Globals.Pattern_Par(slot, 1);
    };
    const Vec h{1, 2, 1};

    // Constant wavelength, March-Dollase, microabsorption, second wavelength.
    Job_Model& m = Start("P 1 21/c 1", {5.1f, 6.2f, 7.3f}, {90, 101.3f, 90}, {1, 0, 1}, 1);
    m.Patterns.MORE(1) = 1;
    m.Patterns.Lambda_Weight(2, 1) = 0.45f;
    Slot(2) = 0.6f;
    Slot(12) = 0.75f;
    Slot(13) = 0.15f;
    m.Globals.Pattern_Par(10, 1) = 0.05f;
    m.Globals.Pattern_Par(11, 1) = 0.3f;
    m.Globals.Pattern_Par(12, 1) = 0.4f;
    m.Patterns.Lambda_Weight(2, 1) = 0.45f;
    std::vector<Param> cw = {{"Bover", numbered(2, 1), 1},       {"Or1", numbered(12, 2), 2},
                             {"Or2", numbered(13, 3), 3},        {"P0", global(10, 4), 4},
                             {"Cp", global(11, 5), 5},           {"Tau", global(12, 6), 6},
                             {"Lambda_rat", &m.Patterns.Lambda_Weight(2, 1), 7}};
    // The wavelength ratio keeps its value in Lambda_Weight but its number and code in pattern
    // slot 13, so the global helper, which returns the slot's own address, does not fit.
    m.Globals.Pattern_Par_Number(13, 1) = 7;
    m.Globals.Pattern_Par_Code(13, 1) = 1.0f;
    // Wavelength 2 is needed here, since the ratio does not enter the factor of a first-wavelength
    // reflection.
    check(cw, [&](Integer d) { return Corr_CW(h, 0.3f, 2, d); });

    // Multi-axial model.
    m.Patterns.Nor(1) = 2;
    m.Phase_Params.PO_Naxes(1, 1) = 2;
    Set_Axis(2, {0, 1, 0});
    Slot(85) = 0.8f;
    Slot(86) = 0.35f;
    Slot(87) = 1.2f;
    // Numbers 1 to 3 are about to be reused. Without clearing, slots 2, 12 and 13 would still hold
    // them and could add to the same derivatives.
    m.Phase_Params.Phase_Par_Number.fill(0);
    m.Globals.Pattern_Par_Number.fill(0);
    // Moving the first fraction also moves the second, which is 1 minus it, so the Frac1
    // derivative must contain the contributions of both axes.
    check({{"MD1", numbered(85, 1), 1}, {"Frac1", numbered(86, 2), 2}, {"MD2", numbered(87, 3), 3}},
          [&](Integer d) { return Corr_CW(h, 0.3f, 1, d); });

    // Time of flight: absorption of each kind and Sabine extinction on both sides of x = 1.
    for (Integer iabs : {1, 2, 3, 4}) {
        for (float ext : {0.05f, 3.0f}) {
            Job_Model& t = Start("P 1 21/c 1", {5.1f, 6.2f, 7.3f}, {90, 101.3f, 90}, {1, 0, 1}, 1);
            t.Patterns.Uni(1) = 1;
            t.Patterns.Iabscor(1) = iabs;
            t.Globals.Pattern_Par(9, 1) = 2.0f * std::sin(0.5f * 2.53f);  // a bank at 145 degrees
            t.Reflections.REFS(1, 4, 1) = 1.7f;
            t.Reflections.FF(1, 1) = 0.1f;  // Sabine x about 0.05 and 3
            t.Phases.Cell_Volume(1, 1) = 1.0f;
            Slot(12) = 0.9f;
            Slot(41) = 0.6f;
            // The second absorption coefficient is non-zero and refined only for kind 1, matching
            // the extra entry added to the list below.
            Slot(42) = iabs == 1 ? 0.1f : 0.0f;
            Slot(17) = ext;
            const Quadratic_Form M = Metric_Form(1, 1);
            float h2 = 0.0f;
            for (int i = 0; i < 3; ++i)
                for (int j = i; j < 3; ++j) h2 += M[i][j] * h[i] * h[j];
            auto corr = [&](Integer d) {
                Real out = 1.0f;
                Preferred_Orientation_TOF(1, 1, 1, h2, h2 / 4.0f, h, M, out, d);
                return out;
            };
            std::vector<Param> tof = {{"Abs1", numbered(41, 1), 1}, {"Ext", numbered(17, 2), 2}, {"Or1", numbered(12, 3), 3}};
            if (iabs == 1) tof.push_back({"Abs2", numbered(42, 4), 4});
            check(tof, corr);
        }
    }
}

TEST(PreferredOrientation, TimeOfFlightAbsorptionForms)
{
    Job_Model& t = Start("P -1", {5, 6, 7}, {90, 90, 90}, {0, 0, 1}, 1);
    t.Patterns.Uni(1) = 1;
    const float two_sin = 2.0f * std::sin(0.5f * 90.0f * 3.14159265f / 180.0f);
    t.Globals.Pattern_Par(9, 1) = two_sin;
    t.Reflections.REFS(1, 4, 1) = 2.0f;  // lambda = 2 two_sin
    Slot(41) = 0.9f;
    const Quadratic_Form M = Metric_Form(1, 1);
    // The absorption argument is coefficient times wavelength, 0.9 * 2 * 1.414 = 2.546 at a 90
    // degree bank. Kind 3 then gives exp(-2.546) = 0.078 and kind 1 gives 0.195.
    const float x = 0.9f * 2.0f * two_sin;
    struct Case { Integer iabs; double expected; };
    // The two cylinder forms take different angle arguments: half of two_sin is sin theta = 0.707,
    // while the low-absorption form gets its square, 0.5. Kind 0 means no absorption, so the
    // factor stays 1.
    const Case cases[] = {{1, (1 - std::exp(-2.0 * x)) / (2.0 * x)},
                          {3, std::exp(-x)},
                          {4, Cylinder_Transmission(x, 0.5f * two_sin)},
                          {2, Low_Absorption_Cylinder_Transmission(x, 0.25f * two_sin * two_sin)},
                          {0, 1.0}};
    for (const Case& c : cases) {
        t.Patterns.Iabscor(1) = c.iabs;
        Real out = 1.0f;
        Preferred_Orientation_TOF(1, 1, 1, 0.04f, 0.01f, {1, 0, 0}, M, out, 0);
        EXPECT_NEAR(out, c.expected, 1e-6) << c.iabs;
    }
}
