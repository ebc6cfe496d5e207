// The atom blocks of the other phase kinds as the writer puts them: read, write, read, write
// gives the model first read and the same bytes twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/pcr_fragment.h"
#include "engine/pcr_model_compare.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/pcr_writer_lines.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;

// Splits at newlines and drops the newline itself. Text after the last newline is not returned, so
// "a\nb" gives just "a"; the text split here ends in a newline. After the move, clear() puts line
// into a known empty state for the next characters.
std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> v;
    std::string line;
    for (char ch : text) {
        if (ch == '\n') v.push_back(std::move(line)), line.clear();
        else line += ch;
    }
    return v;
}

// What the phase header would have set before the atom lines.
struct Kind {
    // The order of the members counts, since the tests fill the struct by position: {1, 2, -2} is
    // Jbt 1, Nvk 2, Isy -2, and {-1, 2, 0, 2} is Jbt -1, Nvk 2, Isy 0, Hel 2. Members left out
    // stay 0.
    int jbt = 0, nvk = 0, isy = 0, hel = 0, extra = 0;
};

// Sets the header values of phase 1. It is called after the fragment is opened and before
// Read_Phase_Atoms, which is not told the kind and must find it in the job model; nat must be the
// number of atoms in the text.
void Set_Kind(const Kind& k, int nat)
{
    Phase_Setup& p = Job().Phases;
    p.Jbt(1) = k.jbt;
    p.Nat(1) = nat;
    p.Nvk(1) = k.nvk;
    p.Isy(1) = k.isy;
    p.Hel(1) = k.hel;
    p.Atom_Extra_Lines(1) = k.extra;
}

// Gives an empty text when no error line was recorded, so it can be printed in a failed assertion
// without a check.
std::string First_Error() { return Error_Lines().empty() ? "" : Error_Lines()[0]; }

// Writes the atoms of phase 1 from the current job model and joins the records with newlines, so
// the result can be opened again as a fragment. The two counters start at 0 at each call and reach
// the writer as pointers to locals, so one writing carries no numbers over into the next.
std::string Write_Atoms(int nat)
{
    Pcr_Lines out;
    int counter = 0, orbitals = 0;
    Phase_Writer_State s;
    s.Orbital_Counter = &orbitals;
    s.Phase = 1;
    s.Atom_Count = nat;
    s.Coord_Factor.fill(1.0f);
    s.Multipole_Counter = &counter;
    Write_Phase_Atoms(out, s);
    std::string text;
    for (const std::string& r : out.records) text += r + "\n";
    return text;
}

// The SASH and local-frame records, which the model comparison leaves out.
std::string Object_Records_Diff(const Job_Model& a, const Job_Model& b)
{
    const Phase_Atoms& x = a.Atoms;
    const Phase_Atoms& y = b.Atoms;
    std::string d;
    // A different count is reported by name, and the loops below stop at the smaller count, so no
    // record is looked up that just one of the models has.
    if (x.N_Sash != y.N_Sash) d += " N_Sash";
    if (x.N_Local_Frame != y.N_Local_Frame) d += " N_Local_Frame";
    for (int k = 1; k <= std::min(x.N_Sash, y.N_Sash); ++k) {
        const Sash_Term& p = x.Sash_Terms(k);
        const Sash_Term& q = y.Sash_Terms(k);
        if (p.Type.value != q.Type.value || p.N != q.N || p.Matrix != q.Matrix || p.Indices != q.Indices)
            d += " Sash_Terms(" + std::to_string(k) + ")";
    }
    for (int k = 1; k <= std::min(x.N_Local_Frame, y.N_Local_Frame); ++k) {
        const Local_Frame& p = x.Local_Frames(k);
        const Local_Frame& q = y.Local_Frames(k);
        if (p.Form != q.Form || p.Text_Line.value != q.Text_Line.value || p.Exponents != q.Exponents ||
            p.Angle != q.Angle || p.Axis != q.Axis)
            d += " Local_Frames(" + std::to_string(k) + ")";
    }
    // Four slots are compared whatever N_Amp says, four being the largest count the tests give; a
    // flag or value that turns up in an unused slot is reported too.
    for (int k = 1; k <= 4; ++k)
        if (x.Amp_Select(k, 1) != y.Amp_Select(k, 1) || x.Amp_Name(k, 1).value != y.Amp_Name(k, 1).value ||
            x.Amp_Value(k, 1) != y.Amp_Value(k, 1) || x.Amp_Code(k, 1) != y.Amp_Code(k, 1))
            d += " Amplitude(" + std::to_string(k) + ")";
    if (x.N_Amp(1) != y.N_Amp(1) || x.N_Mag_Amp(1) != y.N_Mag_Amp(1) || x.N_vector_modes(1) != y.N_vector_modes(1) ||
        x.N_Mag_Modes(1) != y.N_Mag_Modes(1) || x.Max_Amplitude_Given(1) != y.Max_Amplitude_Given(1) ||
        x.Max_Amplitude(1) != y.Max_Amplitude(1) || x.Mag_Max_Amplitude_Given(1) != y.Mag_Max_Amplitude_Given(1) ||
        x.Mag_Max_Amplitude(1) != y.Mag_Max_Amplitude(1))
        d += " mode counts";
    // Takes Pol_Vector and Mag_Pol_Vector of a through the same loop body; comparing the pointer
    // picks the partner array of b. An array that was not allocated has no vectors to compare and
    // is passed over.
    for (const auto* t : {&x.Pol_Vector, &x.Mag_Pol_Vector}) {
        const auto& u = t == &x.Pol_Vector ? y.Pol_Vector : y.Mag_Pol_Vector;
        if (!t->allocated()) continue;
        for (int i = 1; i <= t->extent(1); ++i) {
            const Mode_Vector& p = (*t)(i, 1);
            const Mode_Vector& q = u(i, 1);
            if (p.Nm != q.Nm || p.Atm.value != q.Atm.value || p.Irrep.value != q.Irrep.value || p.V != q.V ||
                p.Coeff != q.Coeff)
                d += " mode vector(" + std::to_string(i) + ")";
        }
    }
    return d;
}

// first is written from the model read from the test's own text, second from the model read back
// from first. diff names the fields in which those two models differ and is empty when they agree.
struct Block_Trip {
    std::string first, second, diff;
};

// The error codes are checked with EXPECT, so a failed reading still goes on to fill the result,
// with the text printed beside the error lines. On return Job() holds the model read back, which
// several tests look at.
Block_Trip Trip(const std::string& fragment, int nat, const Kind& kind)
{
    Block_Trip t;
    Open_Pcr_Fragment("block.pcr", fragment);
    Set_Kind(kind, nat);
    Read_Phase_Atoms(1, nat);
    EXPECT_EQ(Job().Error.Read_Error_Code, 0) << testing::PrintToString(Error_Lines()) << "\n" << fragment;
    // The copy is taken before the first writing and before the next reading, so the comparison is
    // with the model as it was read, not with what the writer may have left behind.
    const auto before = bremtok_test::Copy_Read_Model(Job());
    t.first = Write_Atoms(nat);
    Open_Pcr_Fragment("block.new", t.first);
    // The header values are set again, so that both readings start from the same kind.
    Set_Kind(kind, nat);
    Read_Phase_Atoms(1, nat);
    EXPECT_EQ(Job().Error.Read_Error_Code, 0) << testing::PrintToString(Error_Lines()) << "\n" << t.first;
    t.diff = bremtok_test::Compare_Read_Models(*before, Job()) + Object_Records_Diff(*before, Job());
    t.second = Write_Atoms(nat);
    return t;
}

TEST(AtomBlockWriter, MagneticAtomsEveryHeading)
{
    // The codewords of the first atom differ from one another, from 11 to 151, so two that change
    // places cannot pass as equal. The second atom has zero codewords and whole numbers such as 1
    // and -1 for real values.
    const std::string atoms = "Mn1 MMN3 1 2 0.125 0.25 0.375 0.4 1.0 3.0 -4.0 5.5 # moment\n"
                              " 11 21 31 41 51 61 71 81\n"
                              " 6.0 -7.0 8.0 0.01 0.02 0.03 0.25\n"
                              " 91 101 111 131 141 151 121\n"
                              "Mn2 MMN3 2 1 0.5 0 0 0.6 0.5 1 -1 1\n 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n";
    // Five kinds with two propagation vectors, one of them with Isy -2 and one with Hel 2, and a
    // last kind with none.
    const std::vector<Kind> kinds = {{1, 2}, {1, 2, -2}, {-1, 2, 0, 2}, {-1, 2}, {5, 2}, {1, 0}};
    for (const Kind& k : kinds) {
        const Block_Trip t = Trip(atoms, 2, k);
        EXPECT_EQ(t.diff, "") << k.jbt << " " << k.isy << " " << k.hel << "\n" << t.first;
        EXPECT_EQ(t.first, t.second) << k.jbt;
    }
}

// A group of each KIND (first atom, then a member), plain atoms with betas and a SASH object.
TEST(AtomBlockWriter, RigidBodiesByKind)
{
    // Two atoms outside the group: O with N_t 2, whose six betas and six codewords follow, and a
    // SASH object with N_t 4, which takes two pairs of value and codeword lines and then its ylmp
    // record. With C1 and C2 that makes the four atoms passed to Trip.
    const std::string plain = "O O 0.1 0.2 0.3 0.5 1.0 2 0 0 0\n 11 21 31 41 51\n"
                              " 0.01 0.02 0.03 0.004 0.005 0.006\n 61 71 81 91 101 111\n"
                              "Ce SASH 0 0 0.5 0.4 0.5 4 0 0 0\n 0 0 0 0 0\n"
                              " 0.1 0.2 0.3 0.4 0.5 0.6 0.7\n 1 2 3 4 5 6 7\n 0.8 0.9 1.0 1.1 1.2 1.3 1.4\n 8 9 10 11 12 13 14\n"
                              "ylmp 2 0 0 0 0 0 0 0 0 0\n1 2 3 4 5 6\n";
    struct Case {
        int kind;
        std::string internal;  // P9..P11 of the first atom and of the member
    };
    const std::vector<Case> cases = {
        {0, " 1.5 109.5 -60.25"}, {1, " 0.125 -0.25 0.375"}, {2, " 1.25 33.5 0.625"}, {3, " 1.5 120.125 180.0"}};
    for (const Case& c : cases) {
        const std::string k = std::to_string(c.kind);
        // After the three internal coordinates the first atom's line goes on with seven more
        // numbers, of which the ninth in the line is DEG and the tenth KIND; the member repeats
        // just the coordinates. For kind 3 the line begins 1.5 120.125 180.0 and ends 1 3.
        const std::string group = "C1 C 0.25 0.125 0.5 1.5 1.0 4.0 30.5 -45.25 0 # group\n"
                                  " 11 21 31 41 51 61 71 81\n" +
                                  c.internal + " 0.1 0.2 0.3 12.5 2.0 1 " + k + "\n 91 101 111 121 131 141 151\n"
                                  "C2 C 0.3 0.2 0.1 1.5 1.0 0 0 0 0\n 0 0 0 161 0\n" +
                                  c.internal + "\n 171 181 191\n";
        const Block_Trip t = Trip(group + plain, 4, {4});
        EXPECT_EQ(t.diff, "") << c.kind << "\n" << t.first;
        EXPECT_EQ(t.first, t.second) << c.kind;
    }
    // Angles in radians (DEG < 0) and internal coordinates in another form (KIND -1: spherical
    // to Cartesian) are converted once, at reading: what is written reads back as written.
    const std::string radians = "C1 C 0.25 0.125 0.5 1.5 1.0 4.0 0.5 -0.25 0\n 0 0 0 0 0 0 0 0\n"
                                " 1.5 0.5 0.25 0.1 0.2 0.3 1.0 2.0 -1 -1\n 0 0 0 0 0 0 0\n";
    Open_Pcr_Fragment("radians.pcr", radians);
    Set_Kind({4}, 1);
    Read_Phase_Atoms(1, 1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    // 0.5 radians times 57.29578 is 28.6479 degrees. The two flags given as -1 are stored as 1, so
    // the next reading finds nothing left to convert.
    EXPECT_NEAR(Job().Atoms.Atom_Par(1, 7), 28.6479f, 1e-3f);
    EXPECT_EQ(Job().Atoms.Vek(1), 1);
    EXPECT_EQ(Job().Atoms.Mag(1), 1);
    const std::string written = Write_Atoms(1);
    const Block_Trip t = Trip(written, 1, {4});
    // A second conversion would show here: 28.6479 taken for radians again would become about
    // 1641.4.
    EXPECT_EQ(t.first, written);
    EXPECT_EQ(t.first, t.second);
}

// Every N_t, each orbital species with both frame forms, a SASH object and a plain form factor;
// the orbital records run in order of writing.
TEST(AtomBlockWriter, NuclearMagneticAtomsWithOrbitals)
{
    const std::string seven = " 0.1 0.2 0.3 0.4 0.5 0.6 0.7\n 1 2 3 4 5 6 7\n";
    // Builds an atom from its head line, five codewords and then pairs of seven values and seven
    // codewords. The number of pairs depends on the species, from two for DIPO to five for MULT.
    auto object = [&](const std::string& head, int pairs) {
        std::string s = head + "\n 11 21 31 41 51\n";
        for (int i = 0; i < pairs; ++i) s += seven;
        return s;
    };
    const std::string atoms =
        "Fe1 FE 1 1 0.125 0 0 0.4 1 3 2 # both\n 11 21 31 41 51\n"
        " 1 2 3 4 5 6 0.5\n 61 71 81 91 101 111 121\n 0.01 0.02 0.03 0 0 0\n 131 141 151 161 171 181\n"
        "Fe2 FE 1 1 0.25 0 0 0.4 1 1 0\n 0 0 0 0 0\n 1 0 0 0 0 0 0.25\n 0 0 0 0 0 0 0\n"
        "O1 O 0 0 0 0.5 0 0.4 1 2 0\n 0 0 0 0 0\n 0.1 0 0 0 0 0\n 0 0 0 0 0 0\n"
        "O2 O 0 0 0 0 0.5 0.4 1 0 0\n 0 0 0 0 0\n"
        "O3 O 0 0 0.5 0 0 0.4 1 -4 0\n 0 0 0 0 0\n" +
        object("M1 MULT 1 1 0.5 0.5 0 0.4 1 4 0", 5) + "4 4 2 3 4 5\n 30.0 0 0 1\n" +
        object("M2 DIPO 1 1 0.5 0 0.5 0.4 1 5 0", 2) + "3 1 0 0 0 0\n 1 2 Fe1 O1 O2 O3\n"
        " 0.001 0.002 0.003 0 0 0\n 1 2 3 4 5 6\n" +
        object("M3 QUAD 1 1 0 0.5 0.5 0.4 1 4 0", 2) + "3 1 0 0 0 0\n 45 1 0 0\n" +
        object("M4 HXAP 1 1 0.25 0.25 0 0.4 1 -5 0", 3) + "4 2 0 0 0 0\n 0 0 0 0\n" +
        object("M5 DISP 1 1 0.75 0.25 0 0.4 1 4 0", 2) + "2 2 1 0 0 0\n 60 0 1 0\n" +
        object("Ce1 SASH 1 1 0.5 0.5 0.5 0.4 1 4 0", 2) + "klj 2 0 0 0 0 0 0 0 0 0\n3 1 2 2\n" +
        object("Fe3 FE 1 1 0.75 0.75 0.75 0.4 1 4 0", 2);
    const std::vector<Kind> kinds = {{10, 1}, {10, 1, -2}, {-10, 1, 0, 2}, {-10, 1}};
    for (const Kind& k : kinds) {
        const Block_Trip t = Trip(atoms, 12, k);
        EXPECT_EQ(t.diff, "") << k.jbt << "\n" << t.first;
        EXPECT_EQ(t.first, t.second) << k.jbt;
        // Checked on the model read back. The five orbital atoms M1 to M5 have one frame each. The
        // second, of M2, names atoms instead of giving angles and has Form -1; the fourth, of M4,
        // was given as "4 2 0 0 0 0", whose second number is at index 1.
        EXPECT_EQ(Job().Atoms.N_Local_Frame, 5);
        EXPECT_EQ(Job().Atoms.Local_Frames(2).Form, -1);
        EXPECT_EQ(Job().Atoms.Local_Frames(4).Exponents[1], 2);
    }
}

// Each form of the amplitude selection reads back as the flags first read; the magnetic modes
// of a -6 phase follow its nuclear-and-magnetic atoms.
TEST(AtomBlockWriter, SymmetryModesEverySelectionForm)
{
    const std::string atoms = "Pb1 PB 0 0 0.25 0.5 1 0 0 0 0\n 0 0 0 0 0\nO1 O 0.5 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0\n";
    const std::string vectors = "V_MODES 2\n   1  Pb1  GM1+  0.1 0.2 0.3 1.0\n   2  O1  GM4-  0 0 1 0.5\n";
    const std::string amplitudes = "      A1  0.125 21\n      A2  -0.25 0\n      A3  0.5 31\n      A4  0 0\n";
    struct Case {
        std::string selection;
        int n;
        std::vector<int> flags;
    };
    // The first number after A_MODES is the count of amplitudes. In "4 3 1 -2 4" three of the four
    // are listed: A1 and A4 get 1, A2, listed with a minus sign, gets 0, and the unlisted A3 gets
    // -1. A second number equal to the count gives 1 for three or four amplitudes, but "2 2" gives
    // 2 and 0.
    const std::vector<Case> cases = {
        {"A_MODES 3 3", 3, {1, 1, 1}},         {"A_MODES 3 -3", 3, {0, 0, 0}},
        {"A_MODES 3 1 0 1", 3, {1, 0, 1}},     {"A_MODES 3 -2", 3, {-2, 0, 0}},
        {"A_MODES 4 3 1 -2 4", 4, {1, 0, -1, 1}}, {"A_MODES 4 0", 4, {-1, -1, -1, -1}}, {"A_MODES 3 0", 3, {0, 0, 0}},
        {"A_MODES 2 2", 2, {2, 0}},            {"A_MODES 4 4", 4, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::string amps;
        // The number of amplitude lines has to match the count in the selection line, so the first
        // n are taken and their newlines put back.
        for (int i = 0; i < c.n; ++i) amps += Lines_Of(amplitudes)[static_cast<std::size_t>(i)] + "\n";
        const Block_Trip t = Trip(atoms + vectors + c.selection + "\nMax_Amplitude 1.5\n" + amps, 2, {6});
        EXPECT_EQ(t.diff, "") << c.selection << "\n" << t.first;
        EXPECT_EQ(t.first, t.second) << c.selection;
        for (int k = 1; k <= c.n; ++k) EXPECT_EQ(Job().Atoms.Amp_Select(k, 1), c.flags[static_cast<std::size_t>(k - 1)]) << c.selection << k;
    }
    const std::string nuc_mag = "Mn1 MN 1 1 0 0 0 0.5 1 1 0\n 0 0 0 0 0\n 1 2 3 0 0 0 0\n 0 0 0 0 0 0 0\n";
    const Block_Trip t = Trip(nuc_mag + "V_MODES 1\n   1  Mn1  GM1+  0.1 0.2 0.3 1.0\nM_MODES 1\n   1  Mn1  mGM2+  0 0 1 1.0\n"
                              "A_MODES 1 1\n      A1  0.125 21\nMA_MODES 1\nMax_Amplitude 4.0\n      MA1  2.5 41\n",
                              1, {-6, 1});
    EXPECT_EQ(t.diff, "") << t.first;
    EXPECT_EQ(t.first, t.second);
    // The limit 4.0 stands after MA_MODES, so it must be taken for the magnetic modes and not for
    // the A_MODES before them.
    EXPECT_TRUE(Job().Atoms.Mag_Max_Amplitude_Given(1));
}

// A refined amplitude lives in its phase slot: the written file carries the refined value, not
// the one first read.
TEST(AtomBlockWriter, RefinedModeAmplitudesAreWritten)
{
    const std::string block = "Pb1 PB 0 0 0.25 0.5 1 0 0 0 0\n 0 0 0 0 0\n"
                              "V_MODES 1\n   1  Pb1  GM1+  0.1 0.2 0.3 1.0\nA_MODES 1 1\n      A1  0.125 21\n";
    Open_Pcr_Fragment("block.pcr", block);
    Set_Kind({6}, 1);
    Read_Phase_Atoms(1, 1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << testing::PrintToString(Error_Lines());
    // The change goes into Phase_Par and leaves Amp_Value at 0.125, so a writer that took the
    // amplitude from the atom data would print the old number and the last check would fail.
    Job().Phase_Params.Phase_Par(1, First_Amplitude_Slot, 1) = 0.375f;
    const std::string written = Write_Atoms(1);
    Open_Pcr_Fragment("block.new", written);
    Set_Kind({6}, 1);
    Read_Phase_Atoms(1, 1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << written;
    EXPECT_FLOAT_EQ(Job().Atoms.Amp_Value(1, 1), 0.375f) << written;
}

// Modulated atoms with form-factor objects keep their object lines and harmonics.
TEST(AtomBlockWriter, ModulatedAtomsWithObjects)
{
    const std::string seven = " 0.1 0.2 0.3 0.4 0.5 0.6 0.7\n 1 2 3 4 5 6 7\n";
    const std::string harmonic = " 0.01 0.02 0.03 0.04 0.05 0.06 0.07 1 1\n 0 0 0 0 0 0 0\n";
    // N_t 4 brings two pairs of seven, N_t 5 the same and then betas with their codewords. The
    // last number of the head line is 1 for Fe1 and Fe2, which have a harmonic, and 0 for Fe3,
    // which has none.
    const std::string atoms = "Fe1 SASH 1 1 0.1 0.2 0.3 0.5 1 4 1\n 11 21 31 41 51\n" + seven + seven + harmonic +
                              "Fe2 FE 1 1 0.3 0.2 0.1 0.5 1 5 1\n 0 0 0 0 0\n" + seven + seven +
                              " 0.001 0.002 0.003 0 0 0\n 1 2 3 4 5 6\n" + harmonic +
                              "Fe3 FE 1 1 0 0 0 0.5 1 1 0\n 0 0 0 0 0\n 1 2 3 0 0 0 0\n 0 0 0 0 0 0 0\n";
    for (int jbt : {15, -15}) {
        const Block_Trip t = Trip(atoms, 3, {jbt, 1});
        EXPECT_EQ(t.diff, "") << jbt << "\n" << t.first;
        EXPECT_EQ(t.first, t.second) << jbt;
        // 0.7 is the last value of an object line of Fe2; it must still be there after the betas
        // and the harmonic that follow it were read.
        EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(2, 32), 0.7f);
    }
}

}  // namespace
