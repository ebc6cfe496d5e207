// The shift, strain and size blocks of a phase in the cycle results: the Laue-class tables of
// labels and slots, the layouts written out by hand, and the conditions that choose each block.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/results/cycle_results.h"

using namespace bremtok::engine;

namespace {

// Checks the text that the shift, strain, size and special-reflection listings write for a phase.
// Phase_Job fills the parameter slots with values derived from their slot number, and Run_Block
// calls one listing function with captured outputs and returns what it wrote. A printed number
// therefore shows which slot it came from: 0.64 is the value of slot 64. Tests change the model
// numbers of the shared job between runs, so settings from one step stay in force for the next
// unless they are overwritten.
struct Outputs {
    std::string out, sum, rpa;
};

// Slot q of the phase holds 0.01 q, its shift 0.001 q and its sigma 0.0001 q.
struct Slots {
    // Both arrays are indexed by the slot number itself, hence the extra element; element 0 is
    // never filled.
    std::array<Real, MPAR + 1> shift{}, sigma{};
};

Job_Model& Phase_Job(Slots& w)
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 1);
    j.Flags.Rpa = 1;
    // With this value the strain listing has no mixing parameter; tests that want it set 7.
    j.Phases.Npr(1, 1) = 5;
    // Slots above 100 are not filled here, so a test that uses higher ones has to set them itself.
    for (int q = 1; q <= 100; ++q) {
        j.Phase_Params.Phase_Par(1, q, 1) = 0.01f * static_cast<Real>(q);
        w.shift[static_cast<std::size_t>(q)] = 0.001f * static_cast<Real>(q);
        w.sigma[static_cast<std::size_t>(q)] = 0.0001f * static_cast<Real>(q);
    }
    return j;
}

template <class F>
Outputs Run_Block(const Slots& w, F block)
{
    bremtok_test::Unit_Capture out(7), sum(8), rpa(2);
    Cycle_Results_State s;
    Start_Cycle_Results(s, true, true);
    // The slot work holds pointers to the caller's arrays, not copies, so w has to outlive the
    // call. Pattern 1 and phase 1 are fixed here.
    block(Phase_Slot_Work{1, 1, &w.shift, &w.sigma}, s);
    return {out.text(), sum.text(), rpa.text()};
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches would be counted
    // too.
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Value, shift and sigma of slot q as F8.4 fields.
std::string Triple(int q)
{
    char b[64];
    // Three fields of eight characters and the terminator need 25 bytes, well within the buffer.
    std::snprintf(b, sizeof b, "%8.4f%8.4f%8.4f", 0.01 * q, 0.001 * q, 0.0001 * q);
    return b;
}

}  // namespace

TEST(MicrostructureResults, ShiftTermsByLaueClass)
{
    struct Case {
        Integer mods;
        int lines;             // header lines of the model
        // The first entry counts the second-order terms, the others the fourth-order terms on each
        // further line; unused entries stay zero.
        std::array<int, 4> n;  // slots per line
    };
    // The negative sign of -102 does not alter the layout: it expects the same lines and terms as
    // 102.
    const Case cases[] = {{113, 2, {1, 2}},     {114, 2, {1, 2}},    {108, 2, {2, 3}}, {112, 2, {2, 3}},
                          {106, 2, {2, 4}},     {104, 2, {2, 4}},    {103, 3, {3, 5, 1}}, {102, 3, {4, 5, 4}},
                          {-102, 3, {4, 5, 4}}, {101, 4, {6, 5, 5, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mods);
        Slots w;
        Job_Model& j = Phase_Job(w);
        j.Phases.Sol(1) = 1;
        j.Phase_Params.ModS(1) = c.mods;
        const Outputs o = Run_Block(w, List_Additional_Shifts);
        EXPECT_EQ(Count(o.out, " =>        D"), static_cast<std::size_t>(c.lines)) << o.out;
        // Each record follows its header: slots packed from 64 (second order) and 70 (fourth).
        int slot4 = 70;
        // The loop starts at the second line because the second-order terms have a numbering of
        // their own, from slot 64. For 103 the fourth-order records are slots 70 to 74 and then
        // slot 75 alone.
        for (int l = 1; l < c.lines; ++l) {
            std::string record = " ";
            for (int q = slot4; q < slot4 + c.n[static_cast<std::size_t>(l)]; ++q) record += (q > slot4 ? " " : "") + Triple(q);
            EXPECT_NE(o.out.find("\n" + record + "\n"), std::string::npos) << record << "\n" << o.out;
            slot4 += c.n[static_cast<std::size_t>(l)];
        }
        // Although this is the last call, the summary receives just the heading of the Laue-class
        // terms, without their values.
        EXPECT_EQ(o.sum, "\n => Additional Shift Parameters\n\n");
    }
    Slots w;
    Job_Model& j = Phase_Job(w);
    j.Phases.Sol(1) = 1;
    j.Phase_Params.ModS(1) = 113;
    EXPECT_EQ(Run_Block(w, List_Additional_Shifts).out,
              "\n\n => Additional Shift Parameters\n\n =>        D2_200\n " + Triple(64) +
                  "\n =>        D4_400                   D4_220\n " + Triple(70) + " " + Triple(71) + "\n\n\n\n");
    // The triclinic second-order terms with three decimals.
    j.Phase_Params.ModS(1) = 101;
    const std::string tri = Run_Block(w, List_Additional_Shifts).out;
    EXPECT_NE(tri.find("D2_110\n   0.640  0.064  0.006   0.650  0.065  0.006   0.660"), std::string::npos) << tri;
}

TEST(MicrostructureResults, ShiftConditionsAndUserShifts)
{
    Slots w;
    Job_Model& j = Phase_Job(w);
    j.Phases.Sol(1) = 1;
    // A small negative ModS selects that many reflection conditions. Condition i uses slot 63 + i,
    // so the third one prints 0.66.
    j.Phase_Params.ModS(1) = -3;
    for (int i = 1; i <= 3; ++i) {
        // The first index picks the coefficient: 1 belongs to H and 4 to n. Row i thus reads iH =
        // 2n.
        j.Phase_Params.Shift_Condition(1, i, 1) = i;
        j.Phase_Params.Shift_Condition(4, i, 1) = 2;
    }
    const Outputs o = Run_Block(w, List_Additional_Shifts);
    EXPECT_NE(o.out.find("     3H +   0K +   0L =   2n +/-   0   Shift-param:     0.66000     0.06600     0.00660\n\n\n"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(Count(o.out, "Shift-param:"), 3u);
    EXPECT_NE(o.sum.find("     1H +   0K +   0L =   2n +/-   0   Shift-param:     0.64000     0.00640\n"), std::string::npos) << o.sum;
    // A small positive ModS selects the user-defined shifts, which come from slots 38 to 40 and
    // not from slot 64 onwards.
    j.Phase_Params.ModS(1) = 2;
    const Outputs u = Run_Block(w, List_Additional_Shifts);
    EXPECT_NE(u.out.find("    Shift1   delta   Sigma   Shift2   delta   Sigma   Shift3   delta   Sigma \n " + Triple(38) + " " +
                         Triple(39) + " " + Triple(40) + "\n"),
              std::string::npos)
        << u.out;
    EXPECT_NE(u.sum.find(std::string(22, ' ') + " Shift1    Shift2    Shift3\n" + std::string(22, ' ') + "   0.38000   0.39000   0.40000\n" +
                         std::string(22, ' ') + "   0.00380   0.00390   0.00400\n"),
              std::string::npos)
        << u.sum;
    // Sol at zero suppresses the block whatever ModS says.
    j.Phases.Sol(1) = 0;
    EXPECT_EQ(Run_Block(w, List_Additional_Shifts).out, "");
}

TEST(MicrostructureResults, StrainTermsByLaueClass)
{
    struct Case {
        Integer model;
        std::size_t records;  // GSTR records
        const char* first_sum_header;
    };
    // Class 3 keeps its six terms in one record, while 2, -2 and 1 break after the fifth term and
    // need further records.
    const Case cases[] = {{14, 1, " =>    S_400       S_220"},
                          {13, 1, " =>    S_400       S_220"},
                          {9, 1, " =>    S_400       S_004       S_112"},
                          {7, 1, " =>    S_400       S_004       S_112       S_211"},
                          {5, 1, " =>    S_400       S_004       S_220       S_202"},
                          {3, 1, " =>    S_400       S_040       S_004       S_220       S_202       S_022"},
                          {2, 2, " =>    S_400       S_040       S_004       S_220       S_202 "},
                          {-2, 2, " =>    S_400       S_040       S_004       S_220       S_202 "},
                          {1, 3, " =>    S_400       S_040       S_004       S_220       S_202 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Slots w;
        Job_Model& j = Phase_Job(w);
        j.Phases.Str(1) = 1;
        j.Phase_Params.Strain_Model(1) = c.model;
        const Outputs o = Run_Block(w, List_Strain_Model);
        EXPECT_EQ(Count(o.rpa, "GSTR "), c.records);
        EXPECT_NE(o.sum.find("\n => Generalized S_HKL strain parameters ==>\n\n" + std::string(c.first_sum_header) + "\n"),
                  std::string::npos)
            << o.sum;
        EXPECT_NE(o.out.find("\n => Generalized S_HKL strain parameters:\n\n"), std::string::npos);
    }
    Slots w;
    Job_Model& j = Phase_Job(w);
    j.Phases.Str(1) = 1;
    j.Phase_Params.Strain_Model(1) = 14;
    // The S_HKL terms start at slot 18, so S_400 prints 0.18 and S_220 prints 0.19.
    const Outputs o = Run_Block(w, List_Strain_Model);
    EXPECT_NE(o.out.find(" =>             S_400                        S_220\n"
                         "     0.180000    0.018000    0.001800     0.190000    0.019000    0.001900\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.sum.find(" =>    S_400       S_220\n    0.180000    0.190000\n    0.001800    0.001900\n"), std::string::npos);
    EXPECT_EQ(o.rpa, "GSTR     0.180000    0.190000\nSIGM     0.001800    0.001900\n");
    EXPECT_EQ(o.out.find("Mixing"), std::string::npos);  // Npr 5
    // The triclinic summary rows change their decimals between groups.
    j.Phase_Params.Strain_Model(1) = 1;
    const Outputs t = Run_Block(w, List_Strain_Model);
    EXPECT_NE(t.sum.find("\n     0.00180     0.00190     0.00200     0.00210     0.00220\n =>    S_022"), std::string::npos) << t.sum;
    EXPECT_NE(t.sum.find(" =>    S_022       S_211       S_121       S_112       S_310\n     0.23000     0.24000"), std::string::npos);
}

TEST(MicrostructureResults, StrainBlocksByStr)
{
    Slots w;
    Job_Model& j = Phase_Job(w);
    j.Phases.Npr(1, 1) = 7;
    // Str 2 with a Laue class: no terms, only the mixing parameter.
    j.Phases.Str(1) = 2;
    // The model names a Laue class, but Str 2 keeps its terms out of the listing. What remains is
    // slot 33, the mixing parameter, hence 0.33 with sigma 0.0033.
    j.Phase_Params.Strain_Model(1) = 5;
    Outputs o = Run_Block(w, List_Strain_Model);
    EXPECT_EQ(o.out, "\n =>   Lorentzian-Anisotropic-Strain Mixing Parameter\n         0.330000    0.033000    0.003300\n");
    EXPECT_EQ(o.sum, "\n =>   Lorentzian-Anisotropic-Strain Mixing Parameter\n         0.330000    0.003300\n");
    // Generalized strain: ten terms in two records each, never the mixing parameter.
    j.Phases.Str(1) = 1;
    // Model 0 replaces the Laue-class terms by ten general ones in slots 18 to 27, so the second
    // record starts at 0.23.
    j.Phase_Params.Strain_Model(1) = 0;
    o = Run_Block(w, List_Strain_Model);
    // With two decimals the shift 0.018 appears as 0.02 and the sigma 0.0018 as 0.00.
    EXPECT_NE(o.out.find("\n\n => Generalized strain parameters:\n\n\n     0.18    0.02    0.00     0.19    0.02    0.00 "), std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("Mixing"), std::string::npos);
    EXPECT_EQ(Count(o.rpa, "GSTR "), 2u);
    EXPECT_NE(o.rpa.find("GSTR    0.23000   0.24000   0.25000   0.26000   0.27000\n"), std::string::npos) << o.rpa;
    // Spherical harmonics: nothing to the results file.
    j.Phases.Str(1) = 4;
    o = Run_Block(w, List_Strain_Model);
    EXPECT_NE(o.out.find(" => Spherical harmonics strain parameters:"), std::string::npos);
    EXPECT_EQ(o.rpa, "");
}

TEST(MicrostructureResults, AdditionalStrainFromClassNine)
{
    Slots w;
    Job_Model& j = Phase_Job(w);
    // Class 9 already uses slots 18 to 20 for its three S_HKL terms, so the additional ones begin
    // at slot 21.
    j.Phase_Params.Strain_Model(1) = 9;
    Outputs o = Run_Block(w, List_Additional_Strain);
    EXPECT_NE(o.out.find("\n\n => Additional strain parameters:\n\n\n     0.21    0.02    0.00     0.22"), std::string::npos) << o.out;
    EXPECT_NE(o.sum.find(" => Additional strain parameters ==>\n\n   0.21000   0.22000   0.23000   0.24000   0.25000\n"),
              std::string::npos);
    // One step below class 9 the block disappears entirely.
    j.Phase_Params.Strain_Model(1) = 8;
    EXPECT_EQ(Run_Block(w, List_Additional_Strain).out, "");
}

TEST(MicrostructureResults, SizeModels)
{
    Slots w;
    Job_Model& j = Phase_Job(w);
    // A negative size model gives the number of conditions. They use the slots from 51 on, so the
    // second prints 0.52.
    j.Phase_Params.Size_Model(1) = -2;
    // The second index is the condition, the first its coefficient: 1 for H and 4 for n. Condition
    // 1 is left at zero and is still listed.
    j.Phase_Params.Size_Condition_Real(1, 2, 1) = 1.0f;
    j.Phase_Params.Size_Condition_Real(4, 2, 1) = 2.0f;
    Outputs o = Run_Block(w, List_Size_Model);
    EXPECT_EQ(o.out, "\n => Size-broadening parameters + hkl-conditions:\n"
                     "     0.00 H +   0.00 K +   0.00 L =   0.00 n +/-   0.00   Size-param:     0.51000     0.05100     0.00510\n"
                     "     1.00 H +   0.00 K +   0.00 L =   2.00 n +/-   0.00   Size-param:     0.52000     0.05200     0.00520\n");
    EXPECT_NE(o.sum.find("   Size-param:     0.52000     0.00520\n"), std::string::npos);
    // These models select no block here: -1 lies next to the -2 that lists conditions, and 14 just
    // below the 15 that lists spherical harmonics.
    for (Integer model : {-1, -10, 14}) {
        j.Phase_Params.Size_Model(1) = model;
        EXPECT_EQ(Run_Block(w, List_Size_Model).out, "") << model;
    }
    j.Phase_Params.Size_Model(1) = 30;
    o = Run_Block(w, List_Size_Model);
    EXPECT_NE(o.out.find(" => Quadratic form coefficients (size): h2  k2  l2  2hk  2hl  2kl\n\n"
                         "       0.510000      0.051000      0.005100       0.520000"),
              std::string::npos)
        << o.out;
    // The summary leaves out the shifts and pairs each value with its sigma, here for slots 57 to
    // 59.
    EXPECT_NE(o.sum.find("\n     0.57000    0.00570     0.58000    0.00580     0.59000    0.00590\n"), std::string::npos) << o.sum;
    j.Phase_Params.Size_Model(1) = 15;
    EXPECT_NE(Run_Block(w, List_Size_Model).out.find(" => Spherical Harmonics coeff.(size):\n"), std::string::npos);
}

TEST(MicrostructureResults, GeneralizedSizeTwiceInTheSummaryWithResults)
{
    Slots w;
    Job_Model& j = Phase_Job(w);
    j.Phases.Str(1) = 2;
    const Outputs o = Run_Block(w, List_Generalized_Size);
    // Slots 51 to 56 with their deviations. The same two lines are expected twice in the summary,
    // so both checks use this one string.
    const std::string record = "    0.510000    0.520000    0.530000    0.540000    0.550000    0.560000\n"
                               "    0.005100    0.005200    0.005300    0.005400    0.005500    0.005600\n";
    EXPECT_EQ(o.sum, "\n => Generalized size parameters ==>\n\n" + record + " \n" + record);
    EXPECT_NE(o.out.find("\n\n => Generalized size parameters ==>\n\n\n"
                         "        0.5100      0.0510      0.0051      0.5200"),
              std::string::npos)
        << o.out;
    // Clearing Rpa removes the second copy of the record from the summary; the first copy and the
    // blank line after it stay.
    j.Flags.Rpa = 0;
    EXPECT_EQ(Run_Block(w, List_Generalized_Size).sum, "\n => Generalized size parameters ==>\n\n" + record + " \n");
}

TEST(MicrostructureResults, PhaseShiftParameters)
{
    Slots w;
    Job_Model& j = Phase_Job(w);
    EXPECT_EQ(Run_Block(w, List_Phase_Shift_Parameters).out, "");
    // This flag alone turns the block on; its three rows come from slots 95, 96 and 97.
    j.Phases.Ph_Shift(1, 1) = 1;
    const Outputs o = Run_Block(w, List_Phase_Shift_Parameters);
    EXPECT_EQ(o.out, "\n\n =>  Phase-dependent shift parameters \n"
                     "       Zero_Ph:       0.950000      0.095000      0.009500\n"
                     "      SyCos_Ph:       0.960000      0.096000      0.009600\n"
                     "      SySin_Ph:       0.970000      0.097000      0.009700\n");
    EXPECT_NE(o.sum.find("      SySin_Ph:       0.970000      0.009700\n"), std::string::npos);
}

// Phase 2 after phase 1's two reflections: its first one uses slots 97 + 10 + 1 to 97 + 10 + 5.
TEST(MicrostructureResults, SpecialReflectionsOfTheSecondPhase)
{
    Slots w;
    Job_Model& j = Phase_Job(w);
    j.Flags.Nph = 2;
    // Each special reflection takes five slots, so the two of phase 1 push the first one of phase
    // 2 on by 10, from 98 to 108.
    j.Phases.Nsp_Ref(1, 1) = 2;
    j.Phases.Nsp_Ref(2, 1) = 1;
    j.Phase_Params.Phase_Par_Base(2) = 97;
    // The table of indices has to be enlarged before it is written to, and the assertion ends the
    // test if that fails.
    ASSERT_TRUE(j.Phase_Params.Special_Hkl.resize(4, 4, 2, 1));
    const std::array<Integer, 4> hkl{1, 1, 0, 0};
    for (int i = 1; i <= 4; ++i) j.Phase_Params.Special_Hkl(i, 1, 2, 1) = hkl[static_cast<std::size_t>(i - 1)];
    // These slots lie above the ones Phase_Job fills. Their shifts and sigmas stay zero apart from
    // the one sigma set next, which shows that each value is paired with the sigma of its own
    // slot.
    for (int q = 108; q <= 112; ++q) j.Phase_Params.Phase_Par(2, q, 1) = 0.5f;
    w.sigma[108] = 0.25f;
    // The second field selects phase 2. Run_Block is tied to phase 1, so this test sets up the
    // capture and the state itself.
    const Phase_Slot_Work slots{1, 2, &w.shift, &w.sigma};
    std::string out;
    {
        bremtok_test::Unit_Capture o(7);
        Cycle_Results_State s;
        Start_Cycle_Results(s, true, false);
        List_Special_Reflections(slots, s);
        // The text has to be copied out before the block ends, because the capture is destroyed
        // there.
        out = o.text();
    }
    EXPECT_EQ(out, "\n\n => Parameters of special reflections selected by the user:\n"
                   "   h   k   l  nvk      D-HG^2      Sigma       D-HL       Sigma       Shift       Sigma"
                   "     Del_U/sig1    Sigma     Del_Y/gam2    Sigma\n"
                   "   1   1   0    0     0.50000     0.25000     0.50000     0.00000     0.50000     0.00000"
                   "     0.50000     0.00000     0.50000     0.00000\n");
}
