// The parameter vector into the records, on random codes and multipliers: "V" twice equals
// once, "s" twice adds the shifts twice, deviations are multiplier x sigma, only the set of
// Num_Kvec moves, the spherical arrays under Spherical_Frame, and the stop at a bad code.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "code_tables_fixture.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/vector_to_records.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/molecule_type.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Fresh_Tables;

namespace {

// Length of the parameter vector the tests work on, and the largest code that Code draws. Codes
// count from 1, so P + 1 = 21 is the smallest code the routines must refuse.
constexpr int P = 20;

// Each test starts from tables filled anew by SetUp. The helpers draw records from the same
// generator, so adding or moving a draw changes all the data after it in that test.
class VectorToRecords : public ::testing::Test {
protected:
    // The fixed seed makes a failure repeatable. gtest builds a new fixture object for each test,
    // so the sequence starts again whatever the order in which the tests run.
    std::mt19937 rng{2026};

    // Fills entries 1 to P of the three tables. Sigma lies between 0.3 and 0.7 and so is never
    // zero, while values and shifts take both signs.
    void SetUp() override
    {
        Fresh_Tables(P);
        Param_Count = P;
        std::uniform_real_distribution<float> u(-2.0f, 2.0f);
        for (int k = 1; k <= P; ++k) {
            Param_Value(k) = u(rng);
            Param_Shift(k) = u(rng);
            Param_Sigma(k) = 0.5f + u(rng) * 0.1f;
        }
    }

    // A code of 0..P (0 one time in three) and a multiplier in [-1, 1].
    void Code(std::int32_t& c, float& m)
    {
        // Repeated codes are allowed, so several quantities can follow one parameter. The
        // multiplier is drawn for code 0 as well: a routine that used it without looking at the
        // code would be caught.
        c = std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? 0 : std::uniform_int_distribution<int>(1, P)(rng);
        m = std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng);
    }
    template <std::size_t N>
    void Codes(std::array<std::int32_t, N>& c, std::array<float, N>& m)
    {
        for (std::size_t i = 0; i < N; ++i) Code(c[i], m[i]);
    }
    float Value() { return std::uniform_real_distribution<float>(-5.0f, 5.0f)(rng); }

    // Values, codes and multipliers are random. The deviations stay as the allocation leaves them,
    // so the tests compare with a copy taken before the call and not with a fixed number.
    atoms::Atom_List_Type Atoms(int n)
    {
        atoms::Atom_List_Type l;
        atoms::Allocate_Atom_List(n, l);
        for (auto& a : l.Atoms) {
            for (float& x : a.X) x = Value();
            for (float& x : a.U) x = Value();
            a.Biso = Value();
            a.Occ = Value();
            Codes(a.X_Codes, a.X_Mult);
            Codes(a.U_Codes, a.U_Mult);
            Code(a.Biso_Code, a.Biso_Mult);
            Code(a.Occ_Code, a.Occ_Mult);
        }
        return l;
    }
};

// The expected value and deviation of one quantity after one call.
struct Expect {
    // 'v' replaces the value, 's' adds to it, and any other character expects the value unchanged
    // while the deviation is still written.
    char mode;
    // q0 and s0 are from before the call, q and s from after it. With m = 0.5, a value of 1.2
    // gives 0.6 under 'v', and a shift of 0.4 takes q0 = 2 to 2.2 under 's'. The comparison is
    // exact, so the expected value must be computed in the same float steps as the routine's. Pass
    // writes_std as false where the deviation must stay at s0.
    void operator()(float q0, float s0, std::int32_t c, float m, float q, float s, bool writes_std = true) const
    {
        // Code 0 marks a quantity that is not refined: neither its value nor its deviation may
        // move, whatever its multiplier.
        if (c == 0) {
            EXPECT_EQ(q, q0);
            EXPECT_EQ(s, s0);
            return;
        }
        EXPECT_EQ(q, mode == 'v' ? m * Param_Value(c) : mode == 's' ? q0 + m * Param_Shift(c) : q0);
        EXPECT_EQ(s, writes_std ? m * Param_Sigma(c) : s0);
    }
};

TEST_F(VectorToRecords, AtomsInEveryMode)
{
    // Only the first letter counts, in either case. "x" and the empty text select neither values
    // nor shifts, yet the deviations are still expected.
    for (const char* mode : {"V", "values", "S", "shifts", "x", ""}) {
        const atoms::Atom_List_Type before = Atoms(4);
        atoms::Atom_List_Type after = before;
        Vector_To_Atom_Parameters(after, std::string_view(mode));
        ASSERT_FALSE(Codes_Error);
        // For the empty text *mode is the terminating null character, which falls through to '-'.
        const char m = *mode == 'V' || *mode == 'v' ? 'v' : *mode == 'S' || *mode == 's' ? 's' : '-';
        const Expect e{m};
        for (std::size_t k = 0; k < 4; ++k) {
            const auto& a0 = before.Atoms[k];
            const auto& a = after.Atoms[k];
            for (std::size_t i = 0; i < 3; ++i) e(a0.X[i], a0.X_Std[i], a0.X_Codes[i], a0.X_Mult[i], a.X[i], a.X_Std[i]);
            for (std::size_t i = 0; i < 6; ++i) e(a0.U[i], a0.U_Std[i], a0.U_Codes[i], a0.U_Mult[i], a.U[i], a.U_Std[i]);
            e(a0.Biso, a0.Biso_Std, a0.Biso_Code, a0.Biso_Mult, a.Biso, a.Biso_Std);
            e(a0.Occ, a0.Occ_Std, a0.Occ_Code, a0.Occ_Mult, a.Occ, a.Occ_Std);
        }
    }
}

// Values are assigned, so a repeated call changes nothing, but shifts accumulate, so a caller must
// apply them once per cycle.
TEST_F(VectorToRecords, ValuesTwiceAsOnceShiftsTwiceAddTwice)
{
    const atoms::Atom_List_Type start = Atoms(5);
    atoms::Atom_List_Type once = start, twice = start;
    Vector_To_Atom_Parameters(once, "V");
    Vector_To_Atom_Parameters(twice, "V");
    Vector_To_Atom_Parameters(twice, "v");
    EXPECT_EQ(once.Atoms, twice.Atoms);

    atoms::Atom_List_Type shifted = start;
    // Called without a mode: the sum expected below holds only if the default adds the shifts, as
    // "s" does.
    Vector_To_Atom_Parameters(shifted);
    Vector_To_Atom_Parameters(shifted, "s");
    for (std::size_t k = 0; k < 5; ++k)
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& a = start.Atoms[k];
            const int c = a.X_Codes[i];
            const float m = a.X_Mult[i];
            // The shift is added in two steps, not as 2 * m * shift, to round as two calls do.
            // With x = 1, m = 0.5 and shift 0.2 the result is 1 + 0.1 + 0.1 = 1.2.
            EXPECT_EQ(shifted.Atoms[k].X[i], c == 0 ? a.X[i] : a.X[i] + m * Param_Shift(c) + m * Param_Shift(c));
        }
}

TEST_F(VectorToRecords, StopsAtTheFirstCodeBeyondParamCount)
{
    atoms::Atom_List_Type l = Atoms(2);
    for (auto& a : l.Atoms) {
        // The bad code stands between two good ones, which shows where the routine stops: the
        // first component is written, while the third keeps its value although code 1 is valid.
        a.X_Codes = {P, P + 1, 1};
        a.X_Mult = {1.0f, 1.0f, 1.0f};
    }
    // Copied after the codes are set, since the second atom is compared below as a whole record,
    // codes included.
    const atoms::Atom_List_Type before = l;
    Vector_To_Atom_Parameters(l, "v");
    EXPECT_TRUE(Codes_Error);
    EXPECT_EQ(Codes_Error_Message.trimmed(), "Number of Refinable parameters is wrong");
    EXPECT_EQ(l.Atoms[0].X[0], Param_Value(P));
    EXPECT_EQ(l.Atoms[0].X[2], before.Atoms[0].X[2]);
    // The stop ends the whole list and not just the atom at fault. What was written before it is
    // not undone.
    EXPECT_EQ(l.Atoms[1], before.Atoms[1]);
    // An empty list changes nothing and clears the error.
    atoms::Atom_List_Type empty;
    Vector_To_Atom_Parameters(empty, "v");
    EXPECT_FALSE(Codes_Error);
}

TEST_F(VectorToRecords, MagneticSetOfNumKvecOnly)
{
    for (const char* frame : {"Crystal_Frame", "Spherical_Frame"})
        for (const char* mode : {"v", "s", "x"}) {
            atoms::Magnetic_Atom_List_Type l;
            atoms::Allocate_Mag_Atom_List(2, l);
            for (auto& a : l.Atoms) {
                // Num_Kvec picks the one set to be written, here the second, at index 1. Both sets
                // get codes, so a write to the first would show.
                a.Num_Kvec = 2;
                for (std::size_t k = 0; k < 2; ++k) {
                    // One draw goes to all three arrays, so the crystal and spherical real parts
                    // start equal; the frame that was written is told by comparing each with its
                    // own earlier state.
                    for (std::size_t i = 0; i < 3; ++i) a.SkR[k][i] = a.Spher_SkR[k][i] = a.SkI[k][i] = Value();
                    Codes(a.SkR_Codes[k], a.SkR_Mult[k]);
                    Codes(a.SkI_Codes[k], a.SkI_Mult[k]);
                    Codes(a.Coef_BasF_Codes[k], a.Coef_BasF_Mult[k]);
                    Code(a.Mphas_Code[k], a.Mphas_Mult[k]);
                }
            }
            magnetic::Magnetic_Symmetry_Type ms;
            ms.Fourier_Frame = frame;
            magnetic::Magnetic_Domain_Type d;
            d.Num_Domains = 2;
            // Every domain gets codes, also those past Num_Domains, so that the checks on
            // Population can tell a domain left out from one without a code.
            for (auto& pc : d.Pop_Codes) pc = {1, 2};
            for (auto& pm : d.Pop_Mult) pm = {1.0f, 1.0f};
            const atoms::Magnetic_Atom_List_Type before = l;
            Vector_To_Magnetic_Parameters(l, std::string_view(mode), ms, d);
            ASSERT_FALSE(Codes_Error);
            const bool spherical = std::string_view(frame) == "Spherical_Frame";
            const Expect e{mode[0] == 'x' ? '-' : mode[0]};
            // The Fourier components differ from the other quantities here: in mode "x" their
            // deviations stay as they were, while those of Coef_BasF and Mphas are written in
            // every mode.
            const bool fourier_std = mode[0] != 'x';
            for (std::size_t n = 0; n < 2; ++n) {
                const auto& a0 = before.Atoms[n];
                const auto& a = l.Atoms[n];
                // Set 1 and the frame not written keep everything.
                EXPECT_EQ(a.SkR[0], a0.SkR[0]);
                EXPECT_EQ(a.SkR_Std[0], a0.SkR_Std[0]);
                EXPECT_EQ(a.Coef_BasF[0], a0.Coef_BasF[0]);
                EXPECT_EQ(a.Mphas[0], a0.Mphas[0]);
                EXPECT_EQ(spherical ? a.SkR[1] : a.Spher_SkR[1], spherical ? a0.SkR[1] : a0.Spher_SkR[1]);
                // From here on the references name the arrays of the frame in use, so one set of
                // checks serves both frames.
                const auto& r0 = spherical ? a0.Spher_SkR[1] : a0.SkR[1];
                const auto& r = spherical ? a.Spher_SkR[1] : a.SkR[1];
                const auto& rs0 = spherical ? a0.Spher_SkR_Std[1] : a0.SkR_Std[1];
                const auto& rs = spherical ? a.Spher_SkR_Std[1] : a.SkR_Std[1];
                const auto& i0 = spherical ? a0.Spher_SkI[1] : a0.SkI[1];
                const auto& im = spherical ? a.Spher_SkI[1] : a.SkI[1];
                const auto& is0 = spherical ? a0.Spher_SkI_Std[1] : a0.SkI_Std[1];
                const auto& is = spherical ? a.Spher_SkI_Std[1] : a.SkI_Std[1];
                for (std::size_t i = 0; i < 3; ++i) {
                    e(r0[i], rs0[i], a0.SkR_Codes[1][i], a0.SkR_Mult[1][i], r[i], rs[i], fourier_std);
                    e(i0[i], is0[i], a0.SkI_Codes[1][i], a0.SkI_Mult[1][i], im[i], is[i], fourier_std);
                }
                for (std::size_t i = 0; i < 12; ++i)
                    e(a0.Coef_BasF[1][i], a0.Coef_BasF_Std[1][i], a0.Coef_BasF_Codes[1][i], a0.Coef_BasF_Mult[1][i],
                      a.Coef_BasF[1][i], a.Coef_BasF_Std[1][i]);
                e(a0.Mphas[1], a0.Mphas_Std[1], a0.Mphas_Code[1], a0.Mphas_Mult[1], a.Mphas[1], a.Mphas_Std[1]);
            }
            // Without chirality only the first population of each domain.
            if (mode[0] == 'v') {
                EXPECT_EQ(d.Population[1][0], Param_Value(1));
                EXPECT_EQ(d.Population[1][1], 0.0f);
                // Index 2 is a third domain, beyond Num_Domains = 2, and stays at zero in spite of
                // its code.
                EXPECT_EQ(d.Population[2][0], 0.0f);
            }
        }
}

TEST_F(VectorToRecords, MagneticAtomWithoutAValidSetIsRefused)
{
    atoms::Magnetic_Atom_List_Type l;
    atoms::Allocate_Mag_Atom_List(1, l);
    // One above the largest number allowed, 12. The number serves as an index into the sets, so it
    // has to be refused before any of them is touched.
    l.Atoms[0].Num_Kvec = 13;
    magnetic::Magnetic_Symmetry_Type ms;
    magnetic::Magnetic_Domain_Type d;
    d.Num_Domains = 1;
    d.Pop_Codes[0][0] = 1;
    d.Pop_Mult[0][0] = 1.0f;
    Vector_To_Magnetic_Parameters(l, "v", ms, d);
    EXPECT_EQ(Codes_Error_Message.trimmed(), " Magnetic atom 1 has 13 propagation vectors: 1 to 12 are allowed");
    // The domain has a valid code and still keeps zero: the refusal of an atom also ends the call
    // before the populations.
    EXPECT_EQ(d.Population[0][0], 0.0f);
}

TEST_F(VectorToRecords, MoleculesAndNonAtomicParameters)
{
    molecules::Molecule_Type m;
    molecules::Allocate_Molecule(m);
    Codes(m.Centre_Codes, m.Centre_Mult);
    Codes(m.T_Codes, m.T_Mult);
    for (std::size_t i = 0; i < 3; ++i) Codes(m.S_Codes[i], m.S_Mult[i]);
    m.S_Codes[1][1] = P + 1;  // the S tensor row by row: (2,1) written, (2,2) stops
    // Set after the random codes, so that the element just before the stop is certain to have a
    // code and its write can be checked.
    m.S_Codes[1][0] = 3;
    const molecules::Molecule_Type before = m;
    Vector_To_Molecule_Parameters(m, "v");
    EXPECT_TRUE(Codes_Error);
    const Expect e{'v'};
    float none = 0.0f;
    // Zeros stand in for the deviations, so only the values of the centre and of T are checked.
    // Both are written before the S tensor stops the call.
    for (std::size_t i = 0; i < 3; ++i) e(before.Centre[i], 0, before.Centre_Codes[i], before.Centre_Mult[i], m.Centre[i], none, false);
    for (std::size_t i = 0; i < 6; ++i) e(before.T_Tensor[i], 0, before.T_Codes[i], before.T_Mult[i], m.T_Tensor[i], none, false);
    EXPECT_EQ(m.S_Tensor[1][0], m.S_Mult[1][0] * Param_Value(3));
    EXPECT_EQ(m.S_Tensor[2], before.S_Tensor[2]);

    molecules::Molecular_Crystal_Type c;
    c.Free_Atoms = Atoms(2).Atoms;
    c.N_Free = 2;
    const auto free_before = c.Free_Atoms;
    Vector_To_Molecular_Crystal_Parameters(c, "v");
    // The molecule call above left the error set, so this also checks that a new call clears it.
    EXPECT_FALSE(Codes_Error);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(c.Free_Atoms[k].X_Std, free_before[k].X_Std);  // no deviations here
        for (std::size_t i = 0; i < 3; ++i) {
            if (free_before[k].X_Codes[i] > 0) {
                EXPECT_EQ(c.Free_Atoms[k].X[i], free_before[k].X_Mult[i] * Param_Value(free_before[k].X_Codes[i]));
            }
        }
    }

    NonAtomic_Parameter_List_Type n;
    n.Params.resize(3);
    n.Num_Params = 3;
    // Parameters 0 and 2 share code 4 with multipliers 2 and -1: a vector value of 1.5 gives 3 and
    // -1.5. Parameter 1 is given no code and must keep its 7.
    n.Params[0].Code = 4;
    n.Params[0].Mult = 2.0f;
    n.Params[2].Code = 4;
    n.Params[2].Mult = -1.0f;
    n.Params[1].Value = 7.0f;
    // Neither values nor shifts are selected, so the value stays at zero while the deviation
    // becomes 2 * sigma.
    Vector_To_NonAtomic_Parameters(n, "x");
    EXPECT_EQ(n.Params[0].Value, 0.0f);
    EXPECT_EQ(n.Params[0].Std, 2.0f * Param_Sigma(4));
    Vector_To_NonAtomic_Parameters(n, "V");
    EXPECT_EQ(n.Params[0].Value, 2.0f * Param_Value(4));
    EXPECT_EQ(n.Params[2].Value, -Param_Value(4));
    EXPECT_EQ(n.Params[1].Value, 7.0f);
}

}  // namespace
