// The job's model G(r) and its basic form against numpy direct pair sums, every column of both
// Jacobians against central differences through the refinement vectors (fcc Cu; monoclinic with
// every U free; two phases on two patterns with envelopes, both sharpening models, a super-cell
// and Qdamp < 0), and the update of the model from the vectors with its cell rules.
#include "pairdist/model_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/base/matrix_ref.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "pairdist/lattice_translations.h"
#include "pairdist/pair_peaks.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_parameter_update.h"
#include "pairdist/phase_pdf.h"
#include "pairdist/sharpened_pairs.h"
#include "pdf_test_job.h"

using namespace bremtok::pairdist;
namespace cd = halvane::codes;

namespace {

// One fcc copper phase, to be appended after a PHASE_n line. It ends in a line break, so further
// input can follow it. The one atom at the origin stands for four in the cell.
const std::string Cu_Phase =
    "Cell 3.615 3.615 3.615 90 90 90\nSpgr F m -3 m\nDELTAS 0.4 0.3\nRCUT 3.0\nSRATIO 0.7\nAtom Cu1 Cu 0 0 0 0.55 1.0\n";

// Number of codes handed out since the last Load_Job. Vary and Vary_Atom raise it, and
// Start_Vectors sizes the vectors from it, so every code must be given before Start_Vectors runs.
int Codes = 0;

// The job with its sharpened pairs and its parameters listed without codes.
bool Load_Job(const std::string& name, const std::string& kvf)
{
    // A failed load returns before the reset below, so Codes and the vectors would still be those
    // of the previous job. The tests therefore assert the result.
    if (!bremtok_test::Load_PDF_Job("pairdist_model_pdf_" + name, kvf)) return false;
    PDF_Job& job = Job();
    Mark_Sharpened_Distances(job.Sharpening_Pairs, "job", false);
    auto& list = job.PDF_Parameters;
    // Three elements for each pattern come first, then eleven for each phase: two patterns and two
    // phases make 28. Rebuilding the list also drops the codes of an earlier load.
    list.Num_Params = 3 * job.Num_Patterns + 11 * job.Num_Phases;
    list.Params.assign(static_cast<std::size_t>(list.Num_Params), {});
    for (int i = 0; i < job.Num_Patterns; ++i) {
        const PDF_Pattern& p = job.Patterns[static_cast<std::size_t>(i)];
        list.Params[static_cast<std::size_t>(3 * i)].Value = p.Scale;
        list.Params[static_cast<std::size_t>(3 * i + 1)].Value = p.Qdamp;
        list.Params[static_cast<std::size_t>(3 * i + 2)].Value = p.Qbroad;
    }
    for (int k = 1; k <= job.Num_Phases; ++k) {
        const PDF_Phase& ph = job.Phases[static_cast<std::size_t>(k - 1)];
        const auto& cell = job.Cells[static_cast<std::size_t>(k - 1)];
        // The order must be that of the phase offsets: fraction, delta1, delta2, a, b, c, alpha,
        // beta, gamma, size, sharpening.
        const float v[11] = {ph.Concentration, ph.Delta1, ph.Delta2, cell.Cell_Lengths[0], cell.Cell_Lengths[1],
                             cell.Cell_Lengths[2], cell.Cell_Angles[0], cell.Cell_Angles[1], cell.Cell_Angles[2],
                             ph.Particle_Size, ph.Sharpening};
        // Here q counts from 0 in the vector, while Element counts from 1. The fraction at q = 0
        // is therefore Element(base + 1), and a at q = 3 is Element(base + 4).
        for (int q = 0; q < 11; ++q) list.Params[static_cast<std::size_t>(Phase_Parameter_Base(k) + q)].Value = v[q];
    }
    Codes = 0;
    cd::Allocate_Parameter_Vectors(0);
    cd::Param_Count = 0;
    return true;
}

// Elements count from 1: 1, 2 and 3 are scale, Qdamp and Qbroad of the first pattern, and 5 is
// Qdamp of the second.
cd::NonAtomic_Parameter_Type& Element(int e) { return Job().PDF_Parameters.Params[static_cast<std::size_t>(e - 1)]; }

// Element e follows a new code (or code) with multiplier mult.
int Vary(int e, float mult = 1.0f, int code = 0)
{
    // Passing an existing code ties this element to it and uses up no new one. Codes then stays
    // equal to the number of distinct codes, which Start_Vectors relies on.
    Element(e).Code = code > 0 ? code : ++Codes;
    Element(e).Mult = mult;
    return Element(e).Code;
}

int Vary_Atom(std::int32_t& code, float& mult, float m = 1.0f)
{
    // Atom parameters cannot be tied through this helper: each call takes a new code. The
    // references write straight into the atom, so the change is seen by the next Start_Vectors.
    code = ++Codes;
    mult = m;
    return code;
}

// Phase k and atom a both count from 1. This is the asymmetric unit, which carries the codes; the
// atoms of the full cell are refreshed from it by Vector_To_PDF_Model.
halvane::atoms::Atom_Type& Asym(int k, int a) { return Job().Asym_Atoms[static_cast<std::size_t>(k - 1)].Atoms[static_cast<std::size_t>(a - 1)]; }

// The vectors from the current values (first carrier of each code), then the model on them.
void Start_Vectors(int extra = 0)
{
    // With extra = 1 the last code belongs to no parameter. Expect_Columns_Match_Differences stops
    // one code short of Param_Count, so it needs this spare one to reach the last real code.
    const int n = Codes + extra;
    cd::Allocate_Parameter_Vectors(n);
    cd::Param_Count = n;
    // Indexed by the code itself, so slot 0 stays unused.
    std::vector<bool> set(static_cast<std::size_t>(n + 1), false);
    const auto take = [&](int code, float mult, float value) {
        // Code 0 means the parameter is not refined. A code already set keeps its first value, and
        // a zero multiplier would divide by zero below.
        if (code < 1 || set[static_cast<std::size_t>(code)] || mult == 0.0f) return;
        set[static_cast<std::size_t>(code)] = true;
        // A parameter is its multiplier times the vector entry, so the entry is the quotient: 0.13
        // with multiplier -1 starts at -0.13, and 1.0 with multiplier 2 starts at 0.5.
        cd::Param_Value(code) = value / mult;
    };
    // The list goes before the atoms and in element order, so for a cell with a, b and c on one
    // code the entry comes from a.
    for (const auto& e : Job().PDF_Parameters.Params) take(e.Code, e.Mult, e.Value);
    for (const auto& list : Job().Asym_Atoms)
        for (int a = 0; a < list.Num_Atoms; ++a) {
            const auto& at = list.Atoms[static_cast<std::size_t>(a)];
            for (int c = 0; c < 3; ++c) take(at.X_Codes[c], at.X_Mult[c], at.X[c]);
            take(at.Occ_Code, at.Occ_Mult, at.Occ);
            take(at.Biso_Code, at.Biso_Mult, at.Biso);
            for (int c = 0; c < 6; ++c) take(at.U_Codes[c], at.U_Mult[c], at.U[c]);
        }
    // Mode "v" takes the values as they stand, without adding shifts. The call also brings
    // everything derived from the parameters into step before the first model run.
    Vector_To_PDF_Model("v");
}

using Model = void (*)(std::optional<halvane::mathgen::Matrix_Ref<float>>);

// Lets one test body run on both forms of the model. Where they differ by design, the tests look
// at basic to choose what to expect.
struct Model_Case {
    const char* name;
    Model model;
    bool basic;
};
const Model_Case Models[] = {{"live", Calc_Model_PDF, false}, {"basic", Model_PDF_With_Deriv_Basic, true}};

std::vector<float> All_G()
{
    // The patterns are joined in order, so entry q belongs to row q of the Jacobian: the rows of
    // the second pattern follow all those of the first.
    std::vector<float> g;
    for (const PDF_Pattern& p : Job().Patterns) g.insert(g.end(), p.G_Calc.begin(), p.G_Calc.end());
    return g;
}

// Every column of model against central differences through Vector_To_PDF_Model, within tol of
// the column's norm; names[c - 1] names code c in the messages. The codes in still move nothing
// and their columns are zero.
void Expect_Columns_Match_Differences(const std::vector<std::string>& names, Model model = Calc_Model_PDF,
                                      const std::vector<int>& still = {}, double tol = 1e-2)
{
    // This count includes the spare code from Start_Vectors(1).
    const int nc = cd::Param_Count;
    std::size_t rows = 0;
    for (const PDF_Pattern& p : Job().Patterns) rows += p.R.size();
    // Two rows beyond the points and one column beyond the codes stay as they were.
    std::vector<float> storage((rows + 2) * static_cast<std::size_t>(nc + 1), 7.0f);
    halvane::mathgen::Matrix_Ref<float> jac(storage, rows + 2, static_cast<std::size_t>(nc + 1));
    model(jac);
    const std::vector<float> g0 = All_G();
    model(std::nullopt);
    // Asking for derivatives must not change G by a single bit, so the comparison is exact. The
    // differences below rest on it, as they run the model without a Jacobian.
    EXPECT_EQ(All_G(), g0);
    EXPECT_EQ(jac(rows, 0), 7.0f);
    EXPECT_EQ(jac(rows + 1, static_cast<std::size_t>(nc - 1)), 7.0f);
    // An assertion that stops at the first failure, so an overwritten column does not print one
    // message for each row.
    for (std::size_t q = 0; q < rows; ++q) ASSERT_EQ(jac(q, static_cast<std::size_t>(nc)), 7.0f);
    // Codes 1 to nc - 1 are the real ones. Code nc is the spare and has no column to compare.
    for (int c = 1; c < nc; ++c) {
        SCOPED_TRACE(static_cast<std::size_t>(c) <= names.size() ? names[static_cast<std::size_t>(c - 1)] : std::to_string(c));
        const float x = cd::Param_Value(c);
        // Steps h and h/2 combined to cancel the h^2 term: (4 D(h/2) - D(h)) / 3.
        const auto difference = [&](float h) {
            std::vector<double> d;
            cd::Param_Value(c) = x + h;
            Vector_To_PDF_Model("v");
            model(std::nullopt);
            const std::vector<float> gp = All_G();
            cd::Param_Value(c) = x - h;
            Vector_To_PDF_Model("v");
            model(std::nullopt);
            const std::vector<float> gm = All_G();
            // x + h and x - h are rounded to float before the model sees them, so the divisor is
            // the distance really travelled and not 2h.
            const double step = static_cast<double>(x + h) - static_cast<double>(x - h);
            for (std::size_t q = 0; q < rows; ++q) d.push_back((gp[q] - gm[q]) / step);
            return d;
        };
        // The step follows the size of the value: 3.615 gives about 0.022. The floor of 0.05 gives
        // 3e-4 for small values such as a U of 0.011, and keeps the step from vanishing at zero.
        const float h = 6e-3f * std::max(std::fabs(x), 0.05f);
        const std::vector<double> d1 = difference(h), d2 = difference(h / 2);
        // The vector and the model must be back at the starting point before the next column,
        // since the Jacobian was taken there once for all columns.
        cd::Param_Value(c) = x;
        Vector_To_PDF_Model("v");
        std::vector<double> fd(rows);
        for (std::size_t q = 0; q < rows; ++q) fd[q] = (4.0 * d2[q] - d1[q]) / 3.0;
        // The windows end at +-2.15 widths: a point entering one makes a step of a few 1e-6 of
        // the peak, which the difference divides by 2h. The column as a whole decides.
        double big = 0.0, worst = 0.0, norm = 0.0, miss = 0.0;
        std::size_t at = 0;
        for (std::size_t q = 0; q < rows; ++q) {
            const double e = std::fabs(jac(q, static_cast<std::size_t>(c - 1)) - fd[q]);
            big = std::max(big, std::fabs(fd[q]));
            norm += fd[q] * fd[q];
            miss += e * e;
            if (e > worst) {
                worst = e;
                at = q;
            }
        }
        // For these codes G must be bit-identical on both sides of the step, so the difference is
        // exactly zero.
        if (std::find(still.begin(), still.end(), c) != still.end()) {
            EXPECT_EQ(big, 0.0);
        } else {
            // Without this a code that reaches nothing would pass unnoticed, as a zero column
            // agrees with a zero difference.
            EXPECT_GT(big, 0.0);
        }
        // For a still code the norm is 0, so the bound becomes 0 and the column itself has to be
        // exactly zero.
        EXPECT_LE(std::sqrt(miss), tol * std::sqrt(norm));
        // A single point may be off by five times more than the column as a whole: with tol =
        // 1e-2, by 5 % of the largest derivative. This leaves room for the window steps described
        // above.
        EXPECT_LE(worst, 5.0 * tol * big) << "row " << at << " of " << rows << ", column "
                                          << jac(at, static_cast<std::size_t>(c - 1)) << " against "
                                          << fd[at];
    }
}

// G_Calc of every pattern within 2e-4 max|G| of the fixture's lines "pattern r G".
void Expect_Patterns_Match(const std::string& fixture)
{
    std::vector<std::vector<double>> ref(Job().Patterns.size());
    for (const std::string& line : bremtok_test::Fixture_Lines(fixture)) {
        const auto w = bremtok_test::Words(line);
        // Pattern numbers in the fixture count from 1, and at() throws on one the job does not
        // have. The r column is not compared; only the number and order of the points tie a value
        // to its place.
        ref.at(static_cast<std::size_t>(std::stoi(w[0]) - 1)).push_back(std::stod(w[2]));
    }
    for (std::size_t i = 0; i < ref.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const PDF_Pattern& p = Job().Patterns[i];
        ASSERT_EQ(p.G_Calc.size(), ref[i].size());
        double gmax = 0.0, worst = 0.0;
        for (double v : ref[i]) gmax = std::max(gmax, std::fabs(v));
        for (std::size_t k = 0; k < ref[i].size(); ++k) worst = std::max(worst, std::fabs(p.G_Calc[k] - ref[i][k]));
        // The comparison is strict, so a fixture holding nothing but zeros would fail and not pass
        // emptily.
        EXPECT_LT(worst, 2e-4 * gmax);
    }
}

TEST(PairdistModelPdf, CopperOnTwoPatternsMatchesADirectPairSum)
{
    // The two patterns have different ranges and steps, and only the first has DAMP and QMAX, so a
    // setting carried over from one pattern to the other would show up.
    ASSERT_TRUE(Load_Job("cu_sum", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.01 10.0\nDAMP 0.03\nBROAD 0.01\nQMAX 25\n"
                                   "PATTERN_2 1.0\nJOBTYPE X-rays\nPDF_RANGE 0.5 0.02 6.0\nBROAD 0.01\n"
                                   "PHASE_1 1.0\nTITLE Cu\nSPHSIZE 5 20\n" + Cu_Phase));
    Calc_Model_PDF();
    Expect_Patterns_Match("cu_model_pdf.txt");
    EXPECT_GT(Job().Num_Gaussians, 0);
}

TEST(PairdistModelPdf, BasicCopperOnTwoPatternsMatchesADirectPairSum)
{
    // The envelope and the sharpening factor are the live model's alone.
    ASSERT_TRUE(Load_Job("cu_basic", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.01 10.0\nDAMP 0.03\nBROAD 0.01\nQMAX 25\n"
                                     "PATTERN_2 1.0\nJOBTYPE X-rays\nPDF_RANGE 0.5 0.02 6.0\nBROAD 0.01\n"
                                     "PHASE_1 1.0\nTITLE Cu\nSPHSIZE 5 20\nSHARPF 0.5\nMODEL_SHARPF FACTOR ALL_DIST\n" +
                                     Cu_Phase));
    // A marker value: the basic form must leave the count of Gaussians alone, whereas the live
    // form sets it.
    Job().Num_Gaussians = 12345;
    Model_PDF_With_Deriv_Basic();
    EXPECT_EQ(Job().Num_Gaussians, 12345);
    Expect_Patterns_Match("cu_basic_model_pdf.txt");
}

// The generated atoms keep the coordinates the operators give, beyond the cell: the pairs found
// must not depend on where the file puts an atom.
TEST(PairdistModelPdf, AnAtomShiftedByALatticeTranslationGivesTheSameG)
{
    // "phase" runs Compute_Phase_PDF for one phase on one pattern, and the other two run the
    // whole-job models.
    for (const char* name : {"phase", "live", "basic"}) {
        SCOPED_TRACE(name);
        std::vector<float> g[2];
        for (int k = 0; k < 2; ++k) {
            // Both settings are the same crystal, since 0.9 - 1 = -0.1 and so on. The inversion
            // puts the second atom at -0.9 or at 0.1, so the pair differs by 1.8 or by -0.2 along
            // x: the translations needed for equal distances are two cells apart on each axis.
            const std::string x = k == 0 ? "0.9 0.85 0.8" : "-0.1 -0.15 -0.2";
            ASSERT_TRUE(Load_Job("shifted", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 8.0 0.02 12.0\nPHASE_1 1.0\n"
                                            "Cell 4 4.2 4.4 90 90 90\nSpgr P -1\nAtom Fe1 Fe " + x + " 0.5 1.0\n"));
            if (name[0] == 'p') {
                bremtok_test::Console_Capture console;
                Compute_Phase_PDF(1, 1, Job().Patterns[0]);
            } else {
                (name[0] == 'l' ? Calc_Model_PDF : Model_PDF_With_Deriv_Basic)(std::nullopt);
            }
            g[k] = All_G();
        }
        ASSERT_EQ(g[0].size(), g[1].size());
        double big = 0.0, worst = 0.0;
        for (std::size_t q = 0; q < g[0].size(); ++q) {
            big = std::max(big, static_cast<double>(std::fabs(g[1][q])));
            worst = std::max(worst, static_cast<double>(std::fabs(g[0][q] - g[1][q])));
        }
        // Makes sure there is a real signal on the grid; two flat curves would agree just as well.
        EXPECT_GT(big, 0.5);
        EXPECT_LT(worst, 1e-4 * big);
    }
}

TEST(PairdistModelPdf, CopperColumnsMatchCentralDifferences)
{
    for (const Model_Case& m : Models) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(Load_Job("cu_columns", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.5 0.02 8.0\nSCALE_FACTOR 1.3\n"
                                           "DAMP 0.03\nBROAD 0.02\nQMAX 22\nPHASE_1 1.0\nTITLE Cu\nSPHSIZE 5 25\n" + Cu_Phase));
        // The three lengths share one code, so the first column is the derivative for a change of
        // all three together. The names passed below must follow the order in which the codes are
        // handed out here.
        const int cell = Vary(Phase_Parameter_Base(1) + Cell_A_Offset);
        Vary(Phase_Parameter_Base(1) + Cell_A_Offset + 1, 1.0f, cell);
        Vary(Phase_Parameter_Base(1) + Cell_A_Offset + 2, 1.0f, cell);
        Vary(1);
        Vary(2);
        Vary(3);
        Vary(Phase_Parameter_Base(1) + Delta1_Offset);
        Vary(Phase_Parameter_Base(1) + Delta2_Offset);
        // The code is kept because the basic form has no envelope: there the size must leave G
        // unchanged and its column zero.
        const int size = Vary(Phase_Parameter_Base(1) + Size_Offset);
        Vary_Atom(Asym(1, 1).Biso_Code, Asym(1, 1).Biso_Mult);
        // A multiplier other than 1 and Mult/Multiplicity: the model leaves it as the codes set it.
        Vary_Atom(Asym(1, 1).Occ_Code, Asym(1, 1).Occ_Mult, 2.0f);
        Start_Vectors(1);
        Expect_Columns_Match_Differences({"Cell", "Scalef", "Qdamp", "Qbroad", "delta1", "delta2", "Size", "Biso", "Occ"},
                                         m.model, m.basic ? std::vector<int>{size} : std::vector<int>{});
        EXPECT_EQ(Asym(1, 1).Occ_Mult, 2.0f);
    }
}

TEST(PairdistModelPdf, MonoclinicColumnsWithEveryUFreeMatchCentralDifferences)
{
    for (const Model_Case& m : Models) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(Load_Job("mono", "PATTERN_1 1.0\nJOBTYPE Neutrons\nPDF_RANGE 1.2 0.02 6.0\nBROAD 0.01\n"
                                     "PHASE_1 1.0\nTITLE mono\nCell 5.1 6.2 4.7 90 104.5 90\nSpgr P 1 21/c 1\n"
                                     "DELTAS 0.3 0.2\nAtom Zn1 Zn 0.21 0.13 0.32 0.6 1.0\nAtom O1 O 0.62 0.41 0.18 0.9 1.0\n"));
        // The basic form drops pairs beyond Rmax + 0.5 whole: its peaks are kept narrower than
        // 0.5 / 2.12, so no dropped window reaches the grid.
        const float narrow = m.basic ? 0.5f : 1.0f;
        // The atoms are made anisotropic after loading and before Start_Vectors, which reads the
        // starting U from them. Halving U narrows the thermal part of a peak by a factor of about
        // 0.71.
        for (int a = 1; a <= 2; ++a) {
            auto& at = Asym(1, a);
            at.Thermal_Kind = "aniso";
            at.U = a == 1 ? halvane::atoms::Tensor6_SP{0.011f, 0.008f, 0.013f, 0.002f, 0.003f, -0.001f}
                          : halvane::atoms::Tensor6_SP{0.016f, 0.012f, 0.009f, -0.002f, 0.004f, 0.001f};
            for (float& u : at.U) u *= narrow;
        }
        std::vector<std::string> names;
        // Only a, b, c and beta are varied. The rules of this cell hold alpha and gamma at 90, so
        // a code on them would move nothing.
        for (int q : {0, 1, 2, 4}) {
            Vary(Phase_Parameter_Base(1) + Cell_A_Offset + q);
            names.push_back("cell " + std::to_string(q));
        }
        for (int a = 1; a <= 2; ++a) {
            auto& at = Asym(1, a);
            for (int c = 0; c < 3; ++c) {
                // The -1 on y checks that the column carries the multiplier with its sign: raising
                // the vector entry lowers y.
                Vary_Atom(at.X_Codes[c], at.X_Mult[c], c == 1 ? -1.0f : 1.0f);
                names.push_back("x" + std::to_string(c) + " of " + std::to_string(a));
            }
            for (int c = 0; c < 6; ++c) {
                Vary_Atom(at.U_Codes[c], at.U_Mult[c]);
                names.push_back("U" + std::to_string(c) + " of " + std::to_string(a));
            }
            Vary_Atom(at.Occ_Code, at.Occ_Mult);
            names.push_back("Occ of " + std::to_string(a));
        }
        // There are 4 cell codes and 10 for each of the two atoms, 24 in all, so Param_Count
        // becomes 25 with the spare one.
        Start_Vectors(1);
        Expect_Columns_Match_Differences(names, m.model);
    }
}

TEST(PairdistModelPdf, TwoPhasesOnTwoPatternsMatchCentralDifferences)
{
    const std::string kvf =
        "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.5 0.02 7.0\nDAMP 0.02\nBROAD 0.015\nQMAX 20\n"
        "PATTERN_2 1.0\nJOBTYPE Neutrons\nPDF_RANGE 1.0 0.03 6.0\nDAMP 0.04\nBROAD 0.01\n"
        "PHASE_1 0.6\nTITLE Cu\nSUPCEL 2 1 1 N\nSHARPF 0.8\nMODEL_SHARPF FACTOR ALL_DIST\nSPHSIZE 5 30\n" + Cu_Phase +
        "PHASE_2 0.4\nTITLE NaCl\nSHARPF 0.3\nMODEL_SHARPF EXPONENT ALL_DIST\nSPHSIZE 4 18\nDNS 2.1\n"
        "Cell 5.64 5.64 5.64 90 90 90\nSpgr F m -3 m\nDELTAS 0.2 0.1\n"
        "Atom Na1 Na 0 0 0 0.9 1.0\nAtom Cl1 Cl 0.5 0.5 0.5 0.7 1.0\n";
    for (const Model_Case& m : Models) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(Load_Job("two", kvf));
        // The list keeps a negative Qdamp; the pattern takes its size.
        Element(5).Value = -0.04f;
        std::vector<std::string> names;
        std::vector<int> still;
        // Adds the name together with the code, so that names[c - 1] stays the name of code c.
        // Elements tied to an existing code go through Vary directly, as they must not add a name.
        const auto vary = [&](int e, const std::string& name, float mult = 1.0f, int code = 0) {
            names.push_back(name);
            return Vary(e, mult, code);
        };
        // Element 5 starts at -0.04, so raising it makes the Qdamp of the second pattern smaller.
        // Its column must therefore have the sign of the listed value, not of the magnitude.
        for (int e : {1, 2, 3, 4, 5, 6}) vary(e, "pattern element " + std::to_string(e));
        // With two patterns the bases are 6 and 17: six pattern elements, then eleven of the first
        // phase.
        const int b1 = Phase_Parameter_Base(1), b2 = Phase_Parameter_Base(2);
        // Only the first fraction has a code. The second phase takes what is left, 1 - 0.6 = 0.4,
        // so this column holds the gain of one phase and the loss of the other.
        vary(b1 + Fraction_Offset, "xfract_01");
        // The basic form has neither sharpening factors nor envelopes.
        for (int e : {b1 + Sharpf_Offset, b2 + Sharpf_Offset, b1 + Size_Offset, b2 + Size_Offset}) {
            const int code = vary(e, "element " + std::to_string(e));
            if (m.basic) still.push_back(code);
        }
        vary(b2 + Delta1_Offset, "delta1_02", -1.0f);
        const int a2 = vary(b2 + Cell_A_Offset, "Cell_02");
        Vary(b2 + Cell_A_Offset + 1, 1.0f, a2);
        Vary(b2 + Cell_A_Offset + 2, 1.0f, a2);
        // The rules of the cubic cell make b and c follow a alone.
        vary(b1 + Cell_A_Offset, "Cell-a_01");
        Vary_Atom(Asym(2, 2).Biso_Code, Asym(2, 2).Biso_Mult), names.push_back("Biso Cl1");
        Vary_Atom(Asym(1, 1).Biso_Code, Asym(1, 1).Biso_Mult), names.push_back("Biso Cu1");
        Vary_Atom(Asym(2, 1).Occ_Code, Asym(2, 1).Occ_Mult), names.push_back("Occ Na1");
        Start_Vectors(1);
        EXPECT_EQ(Job().Patterns[1].Qdamp, 0.04f);
        Expect_Columns_Match_Differences(names, m.model, still);
        // The many updates made for the differences must not replace the listed value by its
        // magnitude.
        EXPECT_EQ(Element(5).Value, -0.04f);
    }
}

// A peak whose window misses the grid: the live loop keeps the end point, the basic one nothing.
TEST(PairdistModelPdf, WindowsOffTheGridAreEmptyOnlyWhenUnclamped)
{
    // A short grid of 17 points from 3.0 to 3.8, so that some neighbour distances of copper fall
    // outside it on either side.
    ASSERT_TRUE(Load_Job("window", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 3.0 0.05 3.8\nPHASE_1 1.0\n" + Cu_Phase));
    const PDF_Pattern& pat = Job().Patterns[0];
    const auto& cell = Pair_Cell(1);
    Get_Lattice_Translations(cell, pat.Rmin, pat.Rmax, Job().Num_Translations, Job().Translations);
    const std::vector<float> len = Translation_Lengths(cell, Job().Translations);
    // The receiver For_Each_Pair_Peak reports to. It keeps the peaks and has nothing to do at the
    // start of a pair.
    struct Windows {
        std::vector<Pair_Peak> peaks;
        void Pair(const Pair_Start&) {}
        void Peak(const Pair_Peak& pk) { peaks.push_back(pk); }
    };
    for (const bool clamp : {true, false}) {
        SCOPED_TRACE(clamp);
        // The shell reaches past the grid on both sides; otherwise the peaks that miss it would
        // not come out of the loop at all.
        Pair_Loop_Input in = Phase_Pair_Input(1, 1, pat, Translation_Shell{0.5f, 2.0f, 4.5f}, len);
        in.window = 2.12f;
        in.clamp_window = clamp;
        Windows w;
        For_Each_Pair_Peak(in, w, false);
        int below = 0, above = 0;
        for (const Pair_Peak& pk : w.peaks) {
            // The grid index, counted from 1, nearest to the left edge of the window: an edge at r
            // = 3.4 gives 0.4 / 0.05 + 1 = 9.
            const long lo = Nint((pk.d - 2.12f * pk.h - pat.Rmin) / pat.Rstep + 1.0f);
            const long hi = Nint((pk.d + 2.12f * pk.h - pat.Rmin) / pat.Rstep + 1.0f);
            // Because of the rounding a window misses the grid when its right edge is below 2.975
            // or its left edge above 3.825, half a step outside the end points.
            if (hi < 1 || lo > pat.Num_Points) {
                (hi < 1 ? below : above) += 1;
                const long end = hi < 1 ? 1 : pat.Num_Points;
                if (clamp) {
                    // A clamped window shrinks to the nearest end point, so the live loop still
                    // visits one point for such a peak.
                    EXPECT_EQ(pk.i1, end);
                    EXPECT_EQ(pk.i2, end);
                } else {
                    // With the first index beyond the last, a loop from i1 to i2 runs no times.
                    EXPECT_GT(pk.i1, pk.i2);
                }
            } else {
                // A window that touches the grid is cut to it in the same way in both modes.
                EXPECT_EQ(pk.i1, std::max(lo, 1L));
                EXPECT_EQ(pk.i2, std::min(hi, static_cast<long>(pat.Num_Points)));
            }
        }
        // Cu: 2.556 below the grid, 3.615 on it, 4.427 above.
        EXPECT_GT(above, 0);
        EXPECT_GT(below, 0);
    }
}

// The update: fraction closure, magnitudes, modes and the cell rules of each crystal system.
TEST(PairdistModelPdf, UpdateClosesFractionsAndKeepsSigns)
{
    ASSERT_TRUE(Load_Job("three", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.05 5.0\nDAMP 0.03\n"
                                  "PHASE_1 0.2\n" + Cu_Phase + "PHASE_2 0.2\n" + Cu_Phase + "PHASE_3 0.6\n" + Cu_Phase));
    // Phases 1 and 2 get codes and the third does not: it has to take the remainder, 1 - 0.5 - 0.3
    // = 0.2.
    const int f1 = Vary(Phase_Parameter_Base(1) + Fraction_Offset);
    const int f2 = Vary(Phase_Parameter_Base(2) + Fraction_Offset);
    const int qd = Vary(2);
    Start_Vectors();
    cd::Param_Value(f1) = 0.5f;
    cd::Param_Value(f2) = 0.3f;
    cd::Param_Value(qd) = -0.05f;
    cd::Param_Sigma(qd) = 0.01f;
    // The upper-case letter must work like "v". The value and its sigma both reach the pattern,
    // the value as a magnitude, while the list keeps its sign.
    Vector_To_PDF_Model("V");
    EXPECT_FLOAT_EQ(Job().Phases[0].Concentration, 0.5f);
    EXPECT_FLOAT_EQ(Job().Phases[1].Concentration, 0.3f);
    EXPECT_FLOAT_EQ(Job().Phases[2].Concentration, 0.2f);
    EXPECT_EQ(Job().Patterns[0].Qdamp, 0.05f);
    EXPECT_EQ(Job().Patterns[0].Qdamp_Std, 0.01f);
    EXPECT_EQ(Element(2).Value, -0.05f);
    // No mode adds the shifts, as "s" does.
    cd::Param_Shift(f1) = 0.1f;
    Vector_To_PDF_Model();
    EXPECT_FLOAT_EQ(Job().Phases[0].Concentration, 0.6f);
    Vector_To_PDF_Model("s");
    EXPECT_FLOAT_EQ(Job().Phases[0].Concentration, 0.7f);
    EXPECT_FLOAT_EQ(Job().Phases[2].Concentration, 0.0f);

    ASSERT_TRUE(Load_Job("one", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.05 5.0\nPHASE_1 0.3\n" + Cu_Phase));
    // Set after loading, so that the 1.0 below can come only from the update: a single phase has
    // the whole fraction, with no code and empty vectors.
    Job().Phases[0].Concentration = 0.3f;
    Vector_To_PDF_Model();
    EXPECT_EQ(Job().Phases[0].Concentration, 1.0f);
}

TEST(PairdistModelPdf, CellRulesFollowTheCrystalSystem)
{
    struct Case {
        const char* system;
        const char* setting;
        bool rhombohedral;
        float want[6];
    };
    // All six values differ, so each wanted value shows which parameter it was taken from or that
    // it was fixed.
    const float given[6] = {4.1f, 4.3f, 5.2f, 91.0f, 95.0f, 118.0f};
    // Tied parameters take the first of their group: a for lengths, alpha for rhombohedral angles.
    // For monoclinic cells the letter of the setting names the free angle, with a leading minus
    // ignored, and an empty setting leaves the cell as given. System names are case-sensitive, so
    // "cubic" applies no rule.
    const Case cases[] = {
        {"Triclinic", "", false, {4.1f, 4.3f, 5.2f, 91.0f, 95.0f, 118.0f}},
        {"Monoclinic", "b1", false, {4.1f, 4.3f, 5.2f, 90.0f, 95.0f, 90.0f}},
        {"Monoclinic", "c2", false, {4.1f, 4.3f, 5.2f, 90.0f, 90.0f, 118.0f}},
        {"Monoclinic", "-a3", false, {4.1f, 4.3f, 5.2f, 91.0f, 90.0f, 90.0f}},
        {"Monoclinic", "", false, {4.1f, 4.3f, 5.2f, 91.0f, 95.0f, 118.0f}},
        {"Orthorhombic", "", false, {4.1f, 4.3f, 5.2f, 90.0f, 90.0f, 90.0f}},
        {"Tetragonal", "", false, {4.1f, 4.1f, 5.2f, 90.0f, 90.0f, 90.0f}},
        {"Trigonal", "H", false, {4.1f, 4.1f, 5.2f, 90.0f, 90.0f, 120.0f}},
        {"Trigonal", "R", true, {4.1f, 4.1f, 4.1f, 91.0f, 91.0f, 91.0f}},
        {"Hexagonal", "", false, {4.1f, 4.1f, 5.2f, 90.0f, 90.0f, 120.0f}},
        {"Cubic", "", false, {4.1f, 4.1f, 4.1f, 90.0f, 90.0f, 90.0f}},
        {"cubic", "", false, {4.1f, 4.3f, 5.2f, 91.0f, 95.0f, 118.0f}},
    };
    ASSERT_TRUE(Load_Job("rules", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.05 5.0\nPHASE_1 1\n"
                                  "Cell 4 4 4 90 90 90\nSpgr P 1\nAtom Cu1 Cu 0 0 0 0.55 1.0\n"));
    const int b = Phase_Parameter_Base(1) + Cell_A_Offset;
    auto& spg = Job().Space_Groups[0];
    // Kept to restore the operators for each case, because the rhombohedral one adds to them.
    const auto p1_ops = spg.Ops;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.setting);
        spg.Crystal_System = c.system;
        spg.Setting_Choice = c.setting;
        spg.Ops = p1_ops;
        if (c.rhombohedral) {
            halvane::symmetry::Symmetry_Operator_Type three;
            // A cyclic exchange of the three axes, the threefold rotation along the body diagonal
            // that makes all lengths and all angles equal.
            three.Rot = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
            spg.Ops.push_back(three);
        }
        for (int q = 0; q < 6; ++q) Element(b + q) = {given[q], 0.01f * (q + 1), 0, 0.0f, {}};
        // Without a cell code nothing is touched.
        const auto before = Job().Cells[0].Cell_Lengths;
        Apply_Cell_Constraints(1);
        EXPECT_EQ(Element(b + 1).Value, given[1]);
        EXPECT_EQ(Job().Cells[0].Cell_Lengths, before);
        // One code on any cell element is what the rules wait for. Here it sits on b, which in
        // most of these cases is itself tied to a.
        Element(b + 1).Code = 1;
        Apply_Cell_Constraints(1);
        for (int q = 0; q < 6; ++q) {
            EXPECT_EQ(Element(b + q).Value, c.want[q]) << q;
            // The rules tie values only. Each standard deviation stays with its own element, so c
            // keeps 0.03 even where its length is copied from a.
            EXPECT_EQ(Element(b + q).Std, 0.01f * (q + 1));
        }
        const auto& cell = Job().Cells[0];
        EXPECT_FLOAT_EQ(cell.Cell_Lengths[1], c.want[1]);
        EXPECT_FLOAT_EQ(cell.Cell_Angles[2], c.want[5]);
        EXPECT_FLOAT_EQ(cell.Cell_Lengths_Std[2], 0.03f);
        // The stored cosines and sines must be renewed along with the angles, since they are kept
        // apart from the cell.
        EXPECT_NEAR(Job().Angle_Cosines[0][2], std::cos(c.want[5] * 3.14159265 / 180.0), 1e-6);
        EXPECT_NEAR(Job().Angle_Sines[0][1], std::sin(c.want[4] * 3.14159265 / 180.0), 1e-6);
        Element(b + 1).Code = 0;
    }
}

TEST(PairdistModelPdf, RhombohedralAxesTieAllLengthsAndAngles)
{
    struct Case {
        const char* symbol;
        bool rhombohedral;
    };
    for (const Case c : {Case{"R -3 m:R", true}, Case{"R -3 m:H", false}, Case{"P -3 m 1", false}}) {
        SCOPED_TRACE(c.symbol);
        halvane::symmetry::Space_Group_Type spg;
        halvane::symmetry::Set_SpaceGroup(c.symbol, spg);
        ASSERT_EQ(spg.Crystal_System.str().substr(0, 8), "Trigonal");
        // Entry [i][j] says that cell parameter i sets parameter j, in the order a, b, c, alpha,
        // beta, gamma.
        const Cell_Drives d = Cell_Parameter_Drives(spg);
        EXPECT_TRUE(d[0][0] && d[0][1]);
        EXPECT_EQ(d[0][2], c.rhombohedral);
        // On hexagonal axes c is free and sets itself; on rhombohedral axes a sets it, so it must
        // not.
        EXPECT_EQ(d[2][2], !c.rhombohedral);
        EXPECT_EQ(d[3][3] && d[3][4] && d[3][5], c.rhombohedral);
        // In a trigonal cell b, beta and gamma are never free, whichever axes are used.
        EXPECT_FALSE(d[1][1] || d[4][4] || d[5][5]);
    }
}

TEST(PairdistModelPdf, DensityFollowsTheStructureUnlessGiven)
{
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        ASSERT_TRUE(Load_Job("density", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.05 5.0\nPHASE_1 1\n" +
                                            std::string(given ? "DNS 8.9\n" : "") + Cu_Phase));
        const float rho = Job().Phases[0].Number_Density;
        if (!given) {
            EXPECT_NEAR(rho, 4.0 / std::pow(3.615, 3), 1e-6);
        }
        const int a = Vary(Phase_Parameter_Base(1) + Cell_A_Offset);
        Vary(Phase_Parameter_Base(1) + Cell_A_Offset + 1, 1.0f, a);
        Vary(Phase_Parameter_Base(1) + Cell_A_Offset + 2, 1.0f, a);
        const int occ = Vary_Atom(Asym(1, 1).Occ_Code, Asym(1, 1).Occ_Mult);
        Start_Vectors();
        cd::Param_Value(a) = 3.7f;
        // The entry is halved and not set to a number, so the test does not depend on the scale at
        // which the vector holds the occupancy.
        cd::Param_Value(occ) *= 0.5f;
        Vector_To_PDF_Model("v");
        EXPECT_FLOAT_EQ(Job().Cells[0].Cell_Lengths[2], 3.7f);
        if (given) {
            // A density given with DNS must stay bit for bit, though both the cell and the
            // occupancy have changed.
            EXPECT_EQ(Job().Phases[0].Number_Density, rho);
        } else {
            // Four half-occupied sites count as two atoms: 2 / 3.7^3 is about 0.0395, against
            // 0.0847 at the start.
            EXPECT_NEAR(Job().Phases[0].Number_Density, 2.0 / std::pow(3.7, 3), 1e-6);
        }
        // The cell atoms follow the atoms.
        EXPECT_FLOAT_EQ(Job().Cell_Atoms[0].Atoms[0].Occ, 0.5f);
    }
}

TEST(PairdistModelPdf, ZeroRadiusAndAShortCutGiveZeros)
{
    for (const Model_Case& m : Models) {
        SCOPED_TRACE(m.name);
        // A grid from r = 0; a Qmax so low that the cut falls below the second component, which
        // clears every component inside the padded vector.
        ASSERT_TRUE(Load_Job("edges", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 0.0 0.05 6.0\nPATTERN_2 1.0\nJOBTYPE X-rays\n"
                                      "PDF_RANGE 1.0 0.05 6.0\nQMAX 3.5\nPHASE_1 1.0\n" + Cu_Phase));
        Job().Patterns[1].Qmax = 0.01f;
        Vary(Phase_Parameter_Base(1) + Cell_A_Offset);
        // No spare code here: the single code on a gives a Jacobian of exactly one column.
        Start_Vectors();
        const std::size_t n1 = Job().Patterns[0].R.size(), n2 = Job().Patterns[1].R.size();
        // Filled with 7 so that a zero found later must have been written by the model.
        std::vector<float> storage(n1 + n2, 7.0f);
        m.model(halvane::mathgen::Matrix_Ref<float>(storage, n1 + n2, 1));
        // At r = 0 both G and its derivative must be plain zeros and not the outcome of a division
        // by r.
        EXPECT_EQ(Job().Patterns[0].G_Calc[0], 0.0f);
        EXPECT_EQ(storage[0], 0.0f);
        // Shows that the column is filled further along the grid, so the zero in its first row is
        // not just an empty column.
        EXPECT_NE(storage[n1 / 2], 0.0f);
        for (std::size_t q = 0; q < n2; ++q) {
            // Close to zero and not exact, since the cut goes through a transform in floating
            // point. The rows of the second pattern begin at n1.
            EXPECT_NEAR(Job().Patterns[1].G_Calc[q], 0.0f, 1e-5f);
            EXPECT_NEAR(storage[n1 + q], 0.0f, 1e-4f);
        }
        // A phase without cell atoms gives zeros too.
        Job().Cell_Atoms[0] = {};
        m.model(std::nullopt);
        EXPECT_EQ(Job().Patterns[0].G_Calc[n1 / 2], 0.0f);
    }
}

}  // namespace
