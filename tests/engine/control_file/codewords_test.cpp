// Refinement codewords: the encoding, decoding of numbered jobs, automatic numbering in its
// order, the closing of gaps, excluded patterns and phases, helix moments, domains, the
// re-encoding, and the refusals.
#include "refinement/engine/control_file/codewords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "halvane/base/trig.h"
#include "refinement/engine/job/job_model.h"

using namespace bremtok::engine;
namespace mathgen = halvane::mathgen;

namespace {

constexpr Integer Max_Param = 50;

// A job of patterns x phases, every phase in every pattern, every pattern refined; phase ph
// has nat[ph - 1] atoms.
Job_Model& Model(int patterns, int phases, std::initializer_list<int> nat = {})
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPARAM = Max_Param;
    m.Flags.N_Patterns = patterns;
    m.Flags.Nph = phases;
    for (int p = 1; p <= patterns; ++p) {
        m.Flags.Pattern_Flag(p) = 1;
        for (int ph = 1; ph <= phases; ++ph) m.Phases.Contributes(ph, p) = 1;
    }
    int ph = 1;
    for (int n : nat) m.Phases.Nat(ph++) = n;
    m.Refined.VALX.allocate(Bounds{0, Max_Param});
    m.Error.Read_Error_Code = 0;
    return m;
}

struct Slot {
    Real& value;
    Real& code;
    Integer& number;
};

Slot Atom(Job_Model& m, int i, int s) { return {m.Atoms.Atom_Par(i, s), m.Atoms.Atom_Code(i, s), m.Atoms.Atom_Par_Number(i, s)}; }
Slot Phase_Slot(Job_Model& m, int ph, int s, int p)
{
    return {m.Phase_Params.Phase_Par(ph, s, p), m.Phase_Params.Phase_Par_Code(ph, s, p),
            m.Phase_Params.Phase_Par_Number(ph, s, p)};
}
Slot Global(Job_Model& m, int s, int p)
{
    return {m.Globals.Pattern_Par(s, p), m.Globals.Pattern_Par_Code(s, p), m.Globals.Pattern_Par_Number(s, p)};
}
Slot Vector(Job_Model& m, int ph, int v, int c)
{
    return {m.Phases.Kvec(ph, v, c), m.Phases.Kvec_Code(ph, v, c), m.Phases.Kvec_Number(ph, v, c)};
}

void Set(Slot s, Real value, Real code)
{
    s.value = value;
    s.code = code;
}

}  // namespace

TEST(Codewords, EncodingAndDecodingTable)
{
    struct Case {
        Real c;
        Integer n;
        Real m;
    };
    const Case cases[] = {{21.00f, 2, 1.0f},  {-30.50f, 3, -0.5f}, {0.0f, 0, 0.0f},   {1.00f, 0, 1.0f},
                          {-0.5f, 0, -0.5f},  {10.0f, 1, 0.0f},    {123.25f, 12, 3.25f}, {-10.0f, 1, -0.0f},
                          {9.5f, 0, 9.5f},    {4990.0f, 499, 0.0f}};
    for (const Case& k : cases) {
        const Codeword_Parts d = Decode_Codeword(k.c);
        EXPECT_EQ(d.number, k.n) << k.c;
        EXPECT_EQ(d.multiplier, k.m) << k.c;
        if (k.m != 0.0f) {
            EXPECT_EQ(Encode_Codeword(d.number, d.multiplier), k.c) << k.c;
        }
    }
    EXPECT_EQ(Encode_Codeword(7, 0.0f), 70.0f);
    EXPECT_EQ(Encode_Codeword(0, -0.25f), -0.25f);
    // Codewords no table can hold name the limit, so that sums of numbers stay in range.
    EXPECT_EQ(Decode_Codeword(1.0e12f).number, Codeword_Number_Limit);
    EXPECT_EQ(Decode_Codeword(std::numeric_limits<float>::quiet_NaN()).number, Codeword_Number_Limit);
    EXPECT_EQ(Decode_Codeword(-std::numeric_limits<float>::infinity()).number, Codeword_Number_Limit);
}

TEST(Codewords, NumberedJobSharedParametersAndValx)
{
    Job_Model& m = Model(1, 1, {2});
    m.Flags.N_Refined_Params = 7;
    Set(Atom(m, 1, 1), 0.25f, -71.0f);  // parameter 7, multiplier -1
    Set(Atom(m, 2, 1), 0.30f, 71.0f);   // parameter 7, multiplier +1
    Set(Atom(m, 1, 2), 0.10f, 30.5f);
    Set(Atom(m, 2, 2), 0.20f, -30.25f);
    Set(Atom(m, 1, 3), 0.40f, 1.0f);  // number 0: fixed in a numbered job
    Set(Phase_Slot(m, 1, 1, 1), 2.5f, 11.0f);
    Set(Global(m, 1, 1), -0.02f, 21.0f);
    m.Refined.VALX(3) = 9.0f;  // kept: only numbers still at 0 take a value
    Decode_Codes();
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_TRUE(m.Flags.Codes_Decoded);
    EXPECT_EQ(Atom(m, 1, 1).number, 7);
    EXPECT_EQ(Atom(m, 1, 1).code, -1.0f);
    EXPECT_EQ(Atom(m, 2, 1).number, 7);
    EXPECT_EQ(m.Refined.VALX(7), 0.30f);
    EXPECT_EQ(Atom(m, 1, 2).code, 0.5f);
    EXPECT_EQ(Atom(m, 2, 2).code, -0.25f);
    EXPECT_EQ(m.Refined.VALX(3), 9.0f);
    EXPECT_EQ(Atom(m, 1, 3).number, 0);
    EXPECT_EQ(Atom(m, 1, 3).code, 1.0f);
    EXPECT_EQ(Phase_Slot(m, 1, 1, 1).number, 1);
    EXPECT_EQ(m.Refined.VALX(1), 2.5f);
    EXPECT_EQ(Global(m, 1, 1).number, 2);
    EXPECT_EQ(m.Refined.VALX(2), -0.02f);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 7);
    EXPECT_EQ(m.Flags.N_Refined_Params, 7);
    EXPECT_FALSE(m.Flags.Aut);

    // Encoding back gives the codewords read; the unnumbered one is dropped with Aut off.
    Sync_Codewords();
    EXPECT_FALSE(m.Flags.Codes_Decoded);
    EXPECT_EQ(Atom(m, 1, 1).code, -71.0f);
    EXPECT_EQ(Atom(m, 2, 2).code, -30.25f);
    EXPECT_EQ(Atom(m, 1, 3).code, 0.0f);
    EXPECT_EQ(Global(m, 1, 1).code, 21.0f);
}

TEST(Codewords, NumberBeyondMaxParamStopsDecoding)
{
    Job_Model& m = Model(1, 1, {1});
    Set(Atom(m, 1, 1), 0.1f, 21.0f);
    Set(Atom(m, 1, 2), 0.2f, 511.0f);
    Set(Atom(m, 1, 3), 0.3f, 31.0f);
    m.Flags.Maximum_Lcode = 4;
    Decode_Codes();
    EXPECT_EQ(m.Error.Read_Error_Code, 100);
    ASSERT_EQ(m.Error.N_Error_Lines, 2);
    EXPECT_EQ(m.Error.Error_Lines(1).trimmed(), "                        Error in a code:       511.00");
    EXPECT_EQ(m.Error.Error_Lines(2).trimmed(), "    The maximum number of parameters is:   50");
    EXPECT_TRUE(m.Flags.Codes_Decoded);
    EXPECT_EQ(Atom(m, 1, 1).code, 1.0f);   // decoded before the error
    EXPECT_EQ(Atom(m, 1, 2).code, 511.0f);  // left as read
    EXPECT_EQ(Atom(m, 1, 3).code, 31.0f);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 4);
}

TEST(Codewords, AutomaticNumberingFollowsTheFamilyOrder)
{
    // Two patterns, two phases: the globals of both patterns come first, then phase by phase
    // its slots in both patterns, its vectors, its domains and its atoms.
    Job_Model& m = Model(2, 2, {1, 1});
    m.Flags.Aut = true;
    m.Phases.Nvk(1) = 1;
    m.Phases.Mag_Domain_Index(2) = 1;
    Magnetic_Domain_Type& d = m.Phases.Mag_Domains(1);
    d.nd = 2;
    d.Chir = true;
    d.Pop[0] = {0.6f, 0.4f};
    d.Mpop[0] = {1.0f, 0.0f};
    Set(Atom(m, 2, 5), 0.9f, 2.0f);            // atom of phase 2: 7
    Set(Atom(m, 1, 1), 0.11f, 1.5f);           // atom of phase 1: 4
    Set(Vector(m, 1, 1, 3), 0.5f, -1.0f);      // vector of phase 1: 3
    Set(Phase_Slot(m, 2, 6, 1), 5.43f, 1.0f);  // phase 2, pattern 1: 5
    Set(Phase_Slot(m, 1, 1, 2), 0.7f, 1.0f);   // phase 1, pattern 2: 2
    Set(Global(m, 9, 2), 1.54f, 1.0f);         // pattern 2 global: 1
    Decode_Codes();
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_EQ(Global(m, 9, 2).number, 1);
    EXPECT_EQ(Phase_Slot(m, 1, 1, 2).number, 2);
    EXPECT_EQ(Vector(m, 1, 1, 3).number, 3);
    EXPECT_EQ(Vector(m, 1, 1, 3).code, -1.0f);
    EXPECT_EQ(Atom(m, 1, 1).number, 4);
    EXPECT_EQ(Phase_Slot(m, 2, 6, 1).number, 5);
    EXPECT_EQ(d.Domain_Number[0][0], 6.0f);
    EXPECT_EQ(Atom(m, 2, 5).number, 7);
    // 2.0 and 1.5 ask with multipliers 1 and 0.5.
    EXPECT_EQ(Atom(m, 2, 5).code, 1.0f);
    EXPECT_EQ(Atom(m, 1, 1).code, 0.5f);
    EXPECT_EQ(m.Refined.VALX(1), 1.54f);
    EXPECT_EQ(m.Refined.VALX(6), 0.6f);
    EXPECT_EQ(m.Refined.VALX(7), 0.9f);
    EXPECT_EQ(m.Flags.N_Refined_Params, 7);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 0);
    EXPECT_TRUE(m.Flags.Aut);

    // Under Aut an unnumbered codeword keeps its multiplier when encoded.
    Atom(m, 1, 2).code = 0.0f;
    Atom(m, 1, 3).code = 0.25f;
    Sync_Codewords();
    EXPECT_EQ(Atom(m, 2, 5).code, 71.0f);
    EXPECT_EQ(Atom(m, 1, 1).code, 40.5f);
    EXPECT_EQ(Vector(m, 1, 1, 3).code, -31.0f);
    EXPECT_EQ(d.Mpop[0][0], 61.0f);
    EXPECT_EQ(Atom(m, 1, 3).code, 0.25f);
}

TEST(Codewords, GapsAreClosedFromTheTop)
{
    {
        // Numbers 1, 2 and 5 in use, none asked for: 5 becomes 3.
        Job_Model& m = Model(1, 1, {2});
        m.Flags.Aut = true;
        Set(Atom(m, 1, 1), 0.1f, 11.0f);
        Set(Atom(m, 1, 2), 0.2f, 21.0f);
        Set(Atom(m, 1, 3), 0.3f, 51.0f);
        Set(Atom(m, 2, 3), 0.35f, -51.0f);
        Decode_Codes();
        EXPECT_EQ(m.Flags.N_Refined_Params, 3);
        EXPECT_EQ(Atom(m, 1, 3).number, 3);
        EXPECT_EQ(Atom(m, 2, 3).number, 3);
        EXPECT_EQ(m.Refined.VALX(3), 0.3f);  // the positive multiplier gives the value
        EXPECT_EQ(m.Flags.Maximum_Lcode, 5);
    }
    {
        // Numbers 1 and 4 in use and one codeword asking: it takes 2, and 4 moves to 3.
        Job_Model& m = Model(1, 1, {1});
        m.Flags.Aut = true;
        Set(Global(m, 1, 1), 0.01f, 41.0f);
        Set(Atom(m, 1, 1), 0.1f, 11.0f);
        Set(Atom(m, 1, 4), 0.5f, 1.0f);
        Decode_Codes();
        EXPECT_EQ(Atom(m, 1, 4).number, 2);
        EXPECT_EQ(Global(m, 1, 1).number, 3);
        EXPECT_EQ(m.Refined.VALX(2), 0.5f);
        EXPECT_EQ(m.Refined.VALX(3), 0.01f);
        EXPECT_EQ(m.Flags.N_Refined_Params, 3);
    }
    {
        // No free number below the highest: new ones follow it.
        Job_Model& m = Model(1, 1, {1});
        m.Flags.Aut = true;
        Set(Atom(m, 1, 1), 0.1f, 11.0f);
        Set(Atom(m, 1, 2), 0.2f, 21.0f);
        Set(Atom(m, 1, 3), 0.3f, -1.0f);
        Decode_Codes();
        EXPECT_EQ(Atom(m, 1, 3).number, 3);
        EXPECT_EQ(Atom(m, 1, 3).code, -1.0f);
        EXPECT_EQ(m.Flags.N_Refined_Params, 3);
        EXPECT_EQ(m.Flags.Maximum_Lcode, 2);
    }
}

TEST(Codewords, ExcludedPatternsAndPhases)
{
    // Pattern 2 excluded; phase 2 contributes only to it. Aut comes on for the numbering and,
    // with no refined count on entry, goes off again.
    Job_Model& m = Model(2, 2, {1, 1});
    m.Flags.Pattern_Flag(2) = 0;
    m.Phases.Contributes(2, 1) = 0;
    m.Phases.Nvk(2) = 1;
    Set(Atom(m, 1, 1), 0.1f, 11.0f);
    Set(Phase_Slot(m, 1, 1, 2), 1.0f, 21.0f);
    Set(Global(m, 1, 1), 0.02f, 31.0f);
    Set(Atom(m, 2, 1), 0.4f, 41.0f);
    Set(Vector(m, 2, 1, 1), 0.5f, 51.0f);
    Decode_Codes();
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_FALSE(m.Phases.Phase_Excluded(1));
    EXPECT_TRUE(m.Phases.Phase_Excluded(2));
    EXPECT_EQ(Phase_Slot(m, 1, 1, 2).code, 0.0f);
    EXPECT_EQ(Phase_Slot(m, 1, 1, 2).number, 0);
    EXPECT_EQ(Atom(m, 2, 1).code, 0.0f);
    EXPECT_EQ(Vector(m, 2, 1, 1).code, 0.0f);
    EXPECT_EQ(Vector(m, 2, 1, 1).number, 0);
    // The numbers left, 1 and 3, close up to 1 and 2.
    EXPECT_EQ(Atom(m, 1, 1).number, 1);
    EXPECT_EQ(Global(m, 1, 1).number, 2);
    EXPECT_FALSE(m.Flags.Aut);
    EXPECT_EQ(m.Flags.N_Refined_Params, 0);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 3);  // the excluded codes were zeroed before they were met

    // With a refined count on entry Aut stays on.
    Job_Model& k = Model(2, 1, {1});
    k.Flags.Pattern_Flag(2) = 0;
    k.Flags.N_Refined_Params = 4;
    Set(Atom(k, 1, 1), 0.1f, 21.0f);
    Decode_Codes();
    EXPECT_TRUE(k.Flags.Aut);
    EXPECT_EQ(k.Flags.N_Refined_Params, 1);
    EXPECT_EQ(Atom(k, 1, 1).number, 1);
}

TEST(Codewords, ExtraAtomLinesAndProfileMatchingPhases)
{
    Job_Model& m = Model(1, 3, {2, 1, 1});
    m.Atoms.N_t(1) = 2;
    m.Atoms.N_t(2) = 0;
    m.Atoms.Atom_Par(2, 10) = 0.5f;  // a value in slots 9 to 11 of a phase other than Jbt 4
    m.Phases.Jbt(2) = 4;
    m.Atoms.Atom_Par(3, 10) = 0.5f;  // not counted there
    m.Phases.Jbt(3) = -2;
    m.Phases.Atom_Extra_Lines(3) = 3;
    Set(Atom(m, 4, 1), 0.1f, 11.0f);
    Decode_Codes();
    EXPECT_EQ(m.Phases.Atom_Extra_Lines(1), 2);
    EXPECT_EQ(m.Phases.Atom_Extra_Lines(2), 1);
    // Profile-matching phases are skipped for atoms: codes stay encoded.
    EXPECT_EQ(m.Phases.Atom_Extra_Lines(3), 3);
    EXPECT_EQ(Atom(m, 4, 1).code, 11.0f);
    EXPECT_EQ(Atom(m, 4, 1).number, 0);

    m.Atoms.N_t(1) = 5;
    Sync_Codewords();
    Decode_Codes();
    EXPECT_EQ(m.Phases.Atom_Extra_Lines(1), 3);
}

TEST(Codewords, HelixMomentsStayPerpendicular)
{
    // Jbt 1: real part (Rx, Ry, Rz) in slots 6-8, imaginary part in 9-11, perpendicular in the
    // metric of unit axes with the phase's angles.
    Job_Model& m = Model(1, 1, {1});
    m.Phases.Jbt(1) = 1;
    m.Phases.Hel(1) = 1;
    const Real angles[3] = {80.0f, 100.0f, 120.0f};
    for (int k = 0; k < 3; ++k) m.Phase_Params.Phase_Par(1, 9 + k, 1) = angles[k];
    const Real r[3] = {1.0f, 2.0f, 2.5f}, im[3] = {2.0f, -1.0f, 7.0f};
    for (int k = 0; k < 3; ++k) {
        Set(Atom(m, 1, 6 + k), r[k], 11.0f + 10.0f * k);
        Set(Atom(m, 1, 9 + k), im[k], 41.0f + 10.0f * k);
    }
    Decode_Codes();
    const double ca = mathgen::Cosd_DP(80), cb = mathgen::Cosd_DP(100), cg = mathgen::Cosd_DP(120);
    const double g[3][3] = {{1, cg, cb}, {cg, 1, ca}, {cb, ca, 1}};
    double dot = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) dot += r[i] * g[i][j] * Atom(m, 1, 9 + j).value;
    EXPECT_NEAR(dot, 0.0, 1e-5);
    EXPECT_EQ(Atom(m, 1, 11).number, 0);
    EXPECT_EQ(Atom(m, 1, 11).code, 0.0f);
    EXPECT_EQ(Atom(m, 1, 10).number, 5);

    // Jbt -1: modulus, phi, theta of the real part then of the imaginary part, in degrees.
    auto unit = [](double phi, double theta) {
        return std::array<double, 3>{mathgen::Sind_DP(theta) * mathgen::Cosd_DP(phi),
                                     mathgen::Sind_DP(theta) * mathgen::Sind_DP(phi), mathgen::Cosd_DP(theta)};
    };
    Job_Model& s = Model(1, 1, {1});
    s.Phases.Jbt(1) = -1;
    s.Phases.Hel(1) = 1;
    Set(Atom(s, 1, 7), 30.0f, 21.0f);   // phi of the real part
    Set(Atom(s, 1, 8), 60.0f, 31.0f);   // theta of the real part
    Set(Atom(s, 1, 10), 0.0f, 41.0f);   // phi of the imaginary part: derived
    Set(Atom(s, 1, 11), 100.0f, 0.0f);  // theta of the imaginary part
    Decode_Codes();
    const auto a = unit(30, 60), b = unit(Atom(s, 1, 10).value, 100);
    EXPECT_NEAR(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], 0.0, 1e-5);
    EXPECT_EQ(Atom(s, 1, 10).number, 0);
    // Thetas more than 90 apart: phi follows and theta of the imaginary part is set.
    Sync_Codewords();
    Set(Atom(s, 1, 8), 10.0f, 31.0f);
    Set(Atom(s, 1, 11), 150.0f, 0.0f);
    Set(Atom(s, 1, 10), 5.0f, 41.0f);
    Decode_Codes();
    EXPECT_EQ(Atom(s, 1, 10).value, 30.0f);
    EXPECT_EQ(Atom(s, 1, 11).value, 100.0f);
}

TEST(Codewords, MagneticDomainPopulations)
{
    Job_Model& m = Model(1, 1, {0});
    m.Phases.Mag_Domain_Index(1) = 2;
    Magnetic_Domain_Type& d = m.Phases.Mag_Domains(2);
    d.nd = 3;
    for (int k = 0; k < 3; ++k) d.Mpop[k] = {11.0f + 10.0f * k, 41.0f + 10.0f * k};
    Decode_Codes();
    // One population per domain; the last domain's follows from the others.
    EXPECT_EQ(d.Domain_Number[0][0], 1.0f);
    EXPECT_EQ(d.Domain_Number[1][0], 2.0f);
    EXPECT_EQ(d.Mpop[0][0], 1.0f);
    EXPECT_EQ(d.Mpop[2][0], 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d.Mpop[k][1], 0.0f);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 2);

    d.Chir = true;
    for (int k = 0; k < 3; ++k) d.Mpop[k] = {11.0f + 10.0f * k, 41.0f + 10.0f * k};
    d.Domain_Number = {};
    Decode_Codes();
    EXPECT_EQ(d.Domain_Number[2][0], 3.0f);
    EXPECT_EQ(d.Domain_Number[1][1], 5.0f);
    EXPECT_EQ(d.Mpop[2][1], 0.0f);
    EXPECT_EQ(d.Domain_Number[2][1], 0.0f);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 5);
}

TEST(Codewords, HighestNumberOverEveryFamily)
{
    Job_Model& m = Model(2, 2, {1, 1});
    m.Phases.Nvk(2) = 2;
    m.Phases.Mag_Domain_Index(1) = 1;
    m.Phases.Mag_Domains(1).nd = 1;
    struct Case {
        Real* code;
        Real c;
    };
    const Case cases[] = {{&Atom(m, 2, 64).code, -91.0f},
                          {&Vector(m, 2, 2, 3).code, 101.0f},
                          {&m.Phases.Mag_Domains(1).Mpop[0][1], 111.5f},
                          {&Phase_Slot(m, 2, 1800, 2).code, 121.0f},
                          {&Global(m, 300, 2).code, -131.0f}};
    Integer expected = 0;
    for (const Case& k : cases) {
        *k.code = k.c;
        Integer h = -1;
        Highest_Code_Number(h);
        expected = std::max(expected, Decode_Codeword(k.c).number);
        EXPECT_EQ(h, expected);
        EXPECT_EQ(*k.code, k.c);  // nothing decoded
    }
    EXPECT_EQ(expected, 13);
}

TEST(Codewords, PhasesWithoutCodes)
{
    Job_Model& m = Model(1, 4, {1, 1, 1, 1});
    Set(Atom(m, 1, 2), 0.2f, 11.0f);
    m.Phases.Jbt(3) = 4;
    m.Phases.Furth(3) = 2;
    Set(Phase_Slot(m, 3, 99, 1), 0.5f, 21.0f);
    Set(Phase_Slot(m, 2, 99, 1), 0.5f, 31.0f);  // not a further parameter of phase 2
    m.Phases.No_Atom_Codes(4) = true;
    Set(Atom(m, 4, 1), 0.2f, 41.0f);
    Decode_Codes();
    Mark_Phases_Without_Codes();
    EXPECT_FALSE(m.Phases.No_Atom_Codes(1));
    EXPECT_TRUE(m.Phases.No_Atom_Codes(2));
    EXPECT_FALSE(m.Phases.No_Atom_Codes(3));
    EXPECT_TRUE(m.Phases.No_Atom_Codes(4));  // never cleared here
}

TEST(Codewords, TheOtherEntryPoints)
{
    Job_Model& m = Model(1, 2, {1, 2});
    Set(Atom(m, 2, 1), 0.1f, 71.0f);
    Set(Atom(m, 3, 1), 0.1f, 91.0f);
    Set(Global(m, 2, 1), 0.1f, 41.0f);
    m.Flags.Maximum_Lcode = 3;
    Integer highest = 0;
    Decode_Codes_Max(highest);
    EXPECT_EQ(highest, 9);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 3);
    EXPECT_FALSE(m.Flags.Codes_Decoded);

    Sync_Codewords();
    highest = 2;
    Decode_Phase_Atom_Codes(2, 2, 1, highest, true);  // excluded: the atoms' codes go to 0
    EXPECT_EQ(highest, 2);
    EXPECT_EQ(Atom(m, 2, 1).code, 0.0f);
    EXPECT_EQ(Atom(m, 3, 1).number, 0);

    Job_Model& k = Model(1, 1, {1});
    Set(Atom(k, 1, 1), 0.1f, 11.0f);
    Set(Atom(k, 1, 2), 0.2f, 61.0f);
    Integer h = 0;
    Decode_Codes_Max(h);
    Renumber_Parameters(h);
    EXPECT_EQ(Atom(k, 1, 2).number, 2);
    EXPECT_EQ(k.Flags.N_Refined_Params, 2);
    EXPECT_EQ(k.Flags.Maximum_Lcode, 6);
}

TEST(Codewords, CountsBeyondTheTablesAreRefused)
{
    struct Case {
        const char* what;
        void (*set)(Job_Model&);
    };
    const Case cases[] = {
        {"phases", [](Job_Model& m) { m.Flags.Nph = NPHT + 1; }},
        {"patterns", [](Job_Model& m) { m.Flags.N_Patterns = NPATT + 1; }},
        {"atoms", [](Job_Model& m) { m.Phases.Nat(2) = NATS; }},
        {"vectors", [](Job_Model& m) { m.Phases.Nvk(1) = N_EQ + 1; }},
        {"domain records", [](Job_Model& m) { m.Phases.Mag_Domain_Index(1) = 4; }},
        {"domains", [](Job_Model& m) {
             m.Phases.Mag_Domain_Index(1) = 1;
             m.Phases.Mag_Domains(1).nd = N_Domain_Max + 1;
         }},
    };
    for (const Case& k : cases) {
        Job_Model& m = Model(1, 2, {1, 0});
        Set(Atom(m, 1, 1), 0.1f, 11.0f);
        k.set(m);
        Decode_Codes();
        EXPECT_EQ(m.Error.Read_Error_Code, 100) << k.what;
        EXPECT_EQ(m.Error.N_Error_Lines, 2) << k.what;
        EXPECT_EQ(Atom(m, 1, 1).code, 11.0f) << k.what;
        EXPECT_FALSE(m.Flags.Codes_Decoded) << k.what;
    }

    // Automatic numbering past MaxPARAM.
    Job_Model& m = Model(1, 1, {1});
    m.Dimensions.MaxPARAM = 2;
    m.Flags.Aut = true;
    for (int s = 1; s <= 3; ++s) Set(Atom(m, 1, s), 0.1f, 1.0f);
    Decode_Codes();
    EXPECT_EQ(m.Error.Read_Error_Code, 100);
    EXPECT_EQ(m.Error.Error_Lines(2).trimmed(), "    The maximum number of parameters is:    2");
}
