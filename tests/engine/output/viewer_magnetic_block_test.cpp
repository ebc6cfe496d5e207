// The magnetic block of the viewer structure files: symmetry lines (stored, inverted, with time reversal), moments of each description, duplicate sites, envelopes, basis functions and the conical block, checked record by record.
#include "refinement/engine/output/viewer_magnetic_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/output/magnetic_operator_text.h"
#include "refinement/engine/output/viewer_file.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Opened and closed by Records alone; the linked-file test at the end goes through the final pass
// instead.
constexpr int Block_Unit = 41;

// The defaults describe an ordinary magnetic atom with moment number 1 on propagation vector 1,
// which the nuclear atom of the combined test sets to zero.
struct Mag_Atom {
    std::string label, typ, info;
    Real x, y, z;
    Integer n_t = 1, mag = 1, vek = 1;
    // For stored components, par holds three real parts, three imaginary parts and the phase, in
    // Atom_Par 6 to 12. Other descriptions give the same places other meanings, such as moduli and
    // angles.
    std::vector<Real> par;  // Atom_Par 6 on
};

// Phase 1 of a fresh job: a cubic cell of side 4 (so the moment conversions are the identity
// times 4/4), the given code and symbol, and the atoms.
void Magnetic_Phase(Integer jbt, const std::vector<Mag_Atom>& atoms, const std::string& symbol = "P 1")
{
    // Each call starts a new job, so settings such as Cen, Hel, Kvec or Time_Rev have to be made
    // after it; made before, they would be lost.
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    Phase_Setup& ph = m.Phases;
    ph.Jbt(1) = jbt;
    ph.Phase_Name(1) = "mag";
    ph.Spg_Symbol(1) = symbol;
    ph.Nat(1) = static_cast<Integer>(atoms.size());
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, 1, 1) = k <= 3 ? 4.0f : 90.0f;
    // The cell is stored twice, as pattern parameters above and as the phase's cell object here.
    // Both must hold the same values.
    halvane::cells::Set_Crystal_Cell({4.0f, 4.0f, 4.0f}, {90.0f, 90.0f, 90.0f}, ph.Phase_Cell(1));
    // The symbol's text and the operators derived from it are separate fields, and both are filled
    // from the same argument.
    halvane::symmetry::Set_SpaceGroup(symbol, ph.Spg(1));
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const Integer a = static_cast<Integer>(i) + 1;
        Phase_Atoms& at = m.Atoms;
        at.Atom(a) = atoms[i].label;
        at.Typ(a) = atoms[i].typ;
        at.Atom_Comment(a) = atoms[i].info;
        at.Atom_Par(a, 1) = atoms[i].x;
        at.Atom_Par(a, 2) = atoms[i].y;
        at.Atom_Par(a, 3) = atoms[i].z;
        at.N_t(a) = atoms[i].n_t;
        at.Mag(a) = atoms[i].mag;
        at.Vek(a) = atoms[i].vek;
        // A short par leaves the remaining parameters as the new job has them, which the tests
        // expect to come out as zeros.
        for (std::size_t k = 0; k < atoms[i].par.size(); ++k) at.Atom_Par(a, 6 + static_cast<Integer>(k)) = atoms[i].par[k];
    }
}

void Store_Lines(const std::vector<std::string>& lines)
{
    Phase_Setup& ph = Job().Phases;
    // The count has to match the stored lines, which are numbered from 1. Magnetic_Phase must have
    // run before, as it replaces the job.
    ph.N_Mag_Group_Lines(1) = static_cast<Integer>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) Store_Mag_Group_Line(1, static_cast<int>(k) + 1, lines[k]);
}

// mode chooses the layout: Vsr_Magnetic or Vsr_Combined. Phase 1 is the only phase, so the atom
// offset is 0.
std::vector<std::string> Records(Integer mode)
{
    Work_Dir dir(std::string("magblock_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    EXPECT_EQ(io::Open_Unit(Block_Unit, "m.vsr", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_TRUE(Write_Phases_VSR(1, 0, Block_Unit, mode));
    io::Close_Unit(Block_Unit);
    return Lines_Of(Read_File("m.vsr"));
}

// The records from the block opener on.
std::vector<std::string> Block_Of(const std::vector<std::string>& r)
{
    // The opener is a pair of records, a single blank and "{". The result includes both, so index
    // 2 is the lattice and index 3 the first K record. Comparing i + 1 with the size also copes
    // with an empty list, where size() - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
        if (r[i] == " " && r[i + 1] == "{") return {r.begin() + static_cast<long>(i), r.end()};
    // ADD_FAILURE does not leave the function. The empty list returned makes the callers' size
    // assertions stop before they index into it.
    ADD_FAILURE() << "no magnetic block";
    return {};
}

// The trailing blank matters: envelope text, where there is some, follows it directly.
const std::string Matom_Tail = "  SCALE 1.0 GROUP ";

// A moment line: its head and two integers in columns 1-18, then the seven numbers (a tiny
// negative rounding writes "-0.00000", so the numbers are compared, not the text).
void Expect_Moment(const std::string& line, Integer first, Integer second, const std::vector<double>& numbers,
                   const std::string& what)
{
    // Twelve characters of head and two integers of width three make the 18.
    EXPECT_EQ(line.substr(0, 18), io::Format("(a,2i3)", {"SKP         ", first, second})) << what;
    std::istringstream in(line.substr(18));
    for (double expected : numbers) {
        // If the line ends before the expected list does, the read leaves v at 1e30, so a missing
        // number fails even where zero is expected.
        double v = 1e30;
        in >> v;
        EXPECT_NEAR(v, expected, 1e-5) << what << ": " << line;
    }
}

}  // namespace

// A moment is an axial vector: an improper rotation multiplies it by the determinant -1, and time
// reversal by a further -1.
TEST(MagneticOperatorText, RotationTimesTimeReversalAndDeterminant)
{
    struct Case {
        const char* op;
        int t;
        const char* uvw;
    };
    // For x,-y,z the determinant is -1, so u,-v,w turns into -u,v,-w. For -y,x-y,z it is +1, and
    // the time reversal alone turns -v,u-v,w into v,-u+v,-w. Translations drop out, as the 1/2
    // terms show.
    const Case cases[] = {
        {"x,y,z", 1, "u,v,w"},          {"x,y,z", -1, "-u,-v,-w"},    {"-x,-y,-z", 1, "u,v,w"},
        {"-x,-y,-z", -1, "-u,-v,-w"},   {"-x,-y,z", 1, "-u,-v,w"},    {"-x+1/2,y,-z+1/2", 1, "-u,v,-w"},
        {"x,-y,z", 1, "-u,v,-w"},       {"-y,x-y,z", -1, "v,-u+v,-w"},
    };
    for (const Case& c : cases) {
        halvane::symmetry::Symmetry_Operator_Type op;
        halvane::symmetry::Read_Xyz_Operator(c.op, 1, op.Rot, &op.Tr);
        // The text is written into a string that already has its length, so the blanks left over
        // are trimmed before comparing. n counts the written characters alone.
        std::string t(20, ' ');
        const int n = Magnetic_Operator_Text(op, c.t, t);
        EXPECT_EQ(std::string(text::Trimmed(t)), c.uvw) << c.op << " " << c.t;
        EXPECT_EQ(n, static_cast<int>(std::string(c.uvw).size()));
    }
}

TEST(ViewerMagneticBlock, MagneticLayoutStoredAndInvertedLinesAndDuplicateSites)
{
    // Two moments of one site (two propagation vectors), Vek 0 and -2, and a second site.
    Magnetic_Phase(1, {{"Fe1", "MFE3", "", 0.0f, 0.0f, 0.0f, 1, 1, 0, {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.5f, 0.25f}},
                       {"Fe2", "MFE3", "", 0.0f, 0.0f, 0.0005f, 1, 2, -2, {0.0f, 0.0f, 1.0f}},
                       {"V1", "MV3", "# red one", 0.5f, 0.5f, 0.5f, 1, 1, 1, {-1.5f}}},
                   "P 1 21/c 1");
    Phase_Setup& ph = Job().Phases;
    // With Cen 2 every stored operator is followed by its inverted one. From -x,y+1/2,-z comes
    // x,-y-1/2,z, written with +1/2 because a whole cell makes no difference, and the moment text
    // stays u,v,w.
    ph.Cen(1) = 2;
    // With the negative vectors flagged, the count of 4 covers two vectors and their opposites,
    // and only two K records are written.
    ph.Nvk(1) = 4;
    ph.Nvk_Negative(1) = "Y";
    ph.Kvec(1, 1, 1) = 0.5f;
    ph.Kvec(1, 2, 3) = 0.25f;
    // The irregular blanks are deliberate: the file has them removed, with one blank after the
    // keyword.
    Store_Lines({"  SYMM -x, y+1/2, -z", "MSYM  u, v ,w, 0.0"});
    const std::vector<std::string> r = Records(Vsr_Magnetic);
    ASSERT_GE(r.size(), 6u);
    // The magnetic layout's space group is the lattice in P 1 when the phase is centric only
    // through its stored lines (Cen 2 here: the full symbol).
    EXPECT_EQ(r[2], "SPACEG " + text::Pad("P 1 21/c 1", 20));
    // Fe2 lies 0.0005 from Fe1 along z and counts as the same site, so it adds a moment line but
    // no MATOM. The first SKP integer is the vector, with Vek 0 written as 1 and -2 as 2; the
    // second is Mag.
    const std::vector<std::string> expected = {
        " ",
        "{",
        "LATTICE P",
        "K     0.50000   0.00000   0.00000",
        "K     0.00000   0.00000   0.25000",
        "SYMM -x,y+1/2,-z",
        "MSYM u,v,w,0.0",
        "SYMM x,-y+1/2,z",
        "MSYM u,v,w,0.0",
        "MATOM Fe1     Fe      0.00000  0.00000  0.00000" + Matom_Tail,
        "SKP           1  1  1.00000  2.00000  3.00000    0.00000  0.00000  0.50000    0.25000  ",
        "SKP           2  2  0.00000  0.00000  1.00000    0.00000  0.00000  0.00000    0.00000  ",
        "MATOM V1      V       0.50000  0.50000  0.50000" + Matom_Tail,
        "SKP           1  1 -1.50000  0.00000  0.00000    0.00000  0.00000  0.00000    0.00000   red one",
        "}",
    };
    EXPECT_EQ(Block_Of(r), expected);
}

TEST(ViewerMagneticBlock, AcentricMagneticLayoutWritesTheLatticeInP1AndTheIdentity)
{
    // The same symbol as in the test before, so the changed SPACEG record comes from the centring
    // flag and not from the text.
    Magnetic_Phase(1, {{"Mn", "MMN2", "", 0.1f, 0.2f, 0.3f, 1, 1, 1, {0.0f, 0.0f, 4.0f}}}, "P 1 21/c 1");
    Job().Phases.Cen(1) = 1;
    const std::vector<std::string> r = Records(Vsr_Magnetic);
    EXPECT_EQ(r[2], "SPACEG P 1");
    const std::vector<std::string> b = Block_Of(r);
    // Two opener records, lattice, one K, SYMM, MSYM, MATOM, SKP and the closing brace. Without a
    // propagation vector set, a K record of zeros is still written.
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[3], "K     0.00000   0.00000   0.00000");
    EXPECT_EQ(b[4], "SYMM  x,y,z");
    EXPECT_EQ(b[5], "MSYM  u,v,w,0.0");
    EXPECT_EQ(b[6], "MATOM Mn      Mn      0.10000  0.20000  0.30000" + Matom_Tail);
}

// Jbt and Hel together choose how the parameters are read, and all three descriptions must end in
// the same real and imaginary vectors.
TEST(ViewerMagneticBlock, MomentsByDescription)
{
    struct Case {
        const char* what;
        Integer jbt, hel;
        std::vector<Real> par;
        Real r[3], i[3];
    };
    const Real c30 = std::cos(30.0f * 3.14159265f / 180.0f), s30 = 0.5f;
    const Real c60 = 0.5f, s60 = std::sin(60.0f * 3.14159265f / 180.0f);
    // With Phi 30 and Theta 60 the helix has R = (0.866, 0.5, -1.732) and I = (-1.5, 2.598, 0).
    // The spherical modulus 2 at the same angles gives (1.5, 0.866, 1).
    const Case cases[] = {
        // Helix, Chi 0: R along (cos Phi cos Theta, sin Phi cos Theta, -sin Theta), I along (-sin Phi, cos Phi, 0).
        {"helix", 1, 2, {2.0f, 3.0f, 0.0f, 30.0f, 60.0f},
         {2 * c30 * c60, 2 * s30 * c60, -2 * s60}, {-3 * s30, 3 * c30, 0.0f}},
        // Spherical: modulus, phi, theta of the real and the imaginary part.
        {"spherical", -1, 0, {2.0f, 30.0f, 60.0f, 1.0f, 0.0f, 0.0f},
         {2 * s60 * c30, 2 * s60 * s30, 2 * c60}, {0.0f, 0.0f, 1.0f}},
        {"stored", 1, 0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}},
    };
    for (const Case& c : cases) {
        Magnetic_Phase(c.jbt, {{"M1", "MCO2", "", 0.0f, 0.0f, 0.0f, 1, 1, 1, c.par}});
        // Hel is set between building the phase and writing it, because Magnetic_Phase would
        // discard an earlier value.
        Job().Phases.Hel(1) = c.hel;
        const std::vector<std::string> b = Block_Of(Records(Vsr_Magnetic));
        ASSERT_EQ(b.size(), 9u) << c.what;
        Expect_Moment(b[7], 1, 1, {c.r[0], c.r[1], c.r[2], c.i[0], c.i[1], c.i[2], 0.0}, c.what);
        // Seven numbers of nine characters in groups of three, three and one, each group followed
        // by two blanks: 87 with the head and an empty comment.
        EXPECT_EQ(b[7].size(), 18u + 27u + 2u + 27u + 2u + 9u + 2u) << c.what;
    }
}

TEST(ViewerMagneticBlock, CombinedLayoutSkipsNuclearAtomsButTheirSitesStillCount)
{
    // O1 and Ni1 share one position. O1 has N_t 0 and gets no magnetic records, yet it claims the
    // site, so Ni1 appears with its SKP line alone while Ni2 gets a MATOM.
    Magnetic_Phase(10, {{"O1", "O", "", 0.25f, 0.25f, 0.25f, 0, 0, 0, {}},
                        {"Ni1", "MNI2", "# COLOR GREEN", 0.25f, 0.25f, 0.25f, 1, 1, 1, {0.0f, 0.0f, 2.0f}},
                        {"Ni2", "MNI2", "", 0.75f, 0.75f, 0.75f, 1, 1, 1, {0.0f, 0.0f, -2.0f}}});
    // The combined layout puts the nuclear records before the block. Its title is not padded,
    // unlike that of the nuclear layout.
    const std::vector<std::string> r = Records(Vsr_Combined);
    // The nuclear lines list every atom, magnetic species by their form-factor name.
    EXPECT_EQ(r[1], "!Title: mag");
    EXPECT_EQ(r[5], "ATOM O1      O       0.25000  0.25000  0.25000  ");
    EXPECT_EQ(r[6], "ATOM Ni1     Ni      0.25000  0.25000  0.25000   COLOR  0.00 1.00 0.00 1.00");
    const std::vector<std::string> b = Block_Of(r);
    const std::vector<std::string> expected = {
        " ", "{", "LATTICE P", "K     0.00000   0.00000   0.00000", "SYMM  x,y,z", "MSYM  u,v,w,0.0",
        "SKP           1  1  0.00000  0.00000  2.00000    0.00000  0.00000  0.00000    0.00000   COLOR  0.00 1.00 0.00 1.00",
        "MATOM Ni2     Ni      0.75000  0.75000  0.75000" + Matom_Tail,
        "SKP           1  1  0.00000  0.00000 -2.00000    0.00000  0.00000  0.00000    0.00000  ",
        "}"};
    EXPECT_EQ(b, expected);
}

TEST(ViewerMagneticBlock, CombinedLayoutWithTimeReversalListsTheReducedOperatorsAndTheirInverses)
{
    // No atoms are needed: the block still lists its operators, and nine records leave none for
    // MATOM or SKP.
    Magnetic_Phase(10, {}, "P -1");
    Phase_Setup& ph = Job().Phases;
    // One sign per operator, in the order of the group's list. Inversion has determinant -1, so
    // its rotation part leaves a moment unchanged, and the sign -1 then gives -u,-v,-w.
    ph.Time_Rev(1, 1) = 1;
    ph.Time_Rev(1, 2) = -1;  // the centre reverses the moments
    const std::vector<std::string> b = Block_Of(Records(Vsr_Combined));
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[4], "SYMM " + text::Pad("x,y,z", 50));
    EXPECT_EQ(b[5], "MSYM u,v,w,0.0");
    EXPECT_EQ(b[6], "SYMM " + text::Pad("-x,-y,-z", 50));
    EXPECT_EQ(b[7], "MSYM -u,-v,-w,0.0");
}

TEST(ViewerMagneticBlock, EnvelopeTextIsCarriedToLaterAtoms)
{
    // Atom B names no envelope and so shows whether A's text is carried on; C then has to replace
    // it. BLUE stays a word, as no COLOR keyword stands before it.
    Magnetic_Phase(1, {{"A", "MFE3", "# ENVELOP 0.1 BLUE", 0.0f, 0.0f, 0.0f, 1, 1, 1, {}},
                       {"B", "MFE3", "# plain", 0.5f, 0.0f, 0.0f, 1, 1, 1, {}},
                       {"C", "MFE3", "# ENVELOP 2", 0.0f, 0.5f, 0.0f, 1, 1, 1, {}}});
    const std::vector<std::string> b = Block_Of(Records(Vsr_Magnetic));
    // Six records up to MSYM, two for each of the three atoms, and the closing brace.
    ASSERT_EQ(b.size(), 13u);
    EXPECT_EQ(b[6], "MATOM A       Fe      0.00000  0.00000  0.00000" + Matom_Tail + "ENVELOP 0.1 BLUE");
    EXPECT_EQ(b[7].substr(b[7].size() - 2), "  ");  // the moment line of an envelope has no comment
    EXPECT_EQ(b[8], "MATOM B       Fe      0.50000  0.00000  0.00000" + Matom_Tail + "ENVELOP 0.1 BLUE");
    EXPECT_EQ(b[9].substr(b[9].size() - 8), "   plain");
    EXPECT_EQ(b[10], "MATOM C       Fe      0.00000  0.50000  0.00000" + Matom_Tail + "ENVELOP 2");
}

TEST(ViewerMagneticBlock, BasisFunctionsGiveOneAtomLinePerOperator)
{
    // Here par holds coefficients of basis functions, not moment components: 2 for the first
    // function and 1 for the second.
    Magnetic_Phase(1, {{"Fe1", "MFE3", "", 0.1f, 0.2f, 0.3f, 1, 1, 0, {2.0f, 1.0f}}}, "P 2/m");
    Phase_Setup& ph = Job().Phases;
    ph.Isy(1) = -2;
    ph.Nsym(1) = 2;
    // Eleven functions are declared to go past the nine that have coefficients. The value 5 in
    // function 10 would appear as a y component if it were used.
    ph.N_Bas(1) = 11;
    // Function 2 takes part with an imaginary coefficient, so its z component goes into the second
    // group of numbers.
    ph.Bas_Imag_Flag(2, 1) = 1;
    for (Integer j = 1; j <= 2; ++j) {
        // The indices are component, function, atom and operator. Coefficient 2 times -1 makes the
        // x moment -2 for the second operator.
        ph.Bas_Real(1, 1, 1, j) = j == 1 ? 1.0f : -1.0f;  // function 1 along x, reversed by the 2-fold
        ph.Bas_Real(3, 2, 1, j) = 1.0f;                    // function 2 along z, with an imaginary coefficient
        ph.Bas_Real(2, 10, 1, j) = 5.0f;                   // beyond the ninth: no coefficient
    }
    const std::vector<std::string> b = Block_Of(Records(Vsr_Magnetic));
    // The label gains the operator's number, and the position is transformed with it: 0.1, 0.2,
    // 0.3 becomes -0.1, 0.2, -0.3.
    const std::vector<std::string> expected = {
        " ", "{", "LATTICE P", "K     0.00000   0.00000   0.00000", "SYMM  x,y,z", "MSYM  u,v,w,0.0",
        "MATOM Fe1_1       Fe      0.10000  0.20000  0.30000" + Matom_Tail,
        "SKP           1  1  2.00000  0.00000  0.00000    0.00000  0.00000  1.00000    0.00000  ",
        "MATOM Fe1_2       Fe     -0.10000  0.20000 -0.30000" + Matom_Tail,
        "SKP           1  1 -2.00000  0.00000  0.00000    0.00000  0.00000  1.00000    0.00000  ",
        "}"};
    EXPECT_EQ(b, expected);
}

TEST(ViewerMagneticBlock, ConicalBlockWithAndWithoutTheConeAxis)
{
    // Cone along z (phi 0, theta 0): u1 = x, u2 = y, u3 = z; m 2, cone angle 30.
    const std::vector<Mag_Atom> atoms = {{"Co", "MCO2", "# c", 0.5f, 0.0f, 0.0f, 1, 1, 1, {2.0f, 30.0f, 0.1f, 0.0f, 0.0f}}};
    // Irf decides whether the constant part along the cone axis is written. With 0 it needs a zero
    // propagation vector of its own, placed first, and the rotating part then refers to vector 2.
    // With 1 the rotating part stands alone on vector 1.
    for (const Integer irf : {0, 1}) {
        Magnetic_Phase(5, atoms);
        Phase_Setup& ph = Job().Phases;
        ph.Irf(1, 1) = irf;
        ph.Kvec(1, 1, 1) = 0.2f;
        const std::vector<std::string> b = Block_Of(Records(Vsr_Magnetic));
        // The moment 2 splits into 2 sin 30 = 1 across the axis and 2 cos 30 = 1.732 along it.
        const double s = 2.0 * 0.5, c = 2.0 * std::cos(30.0 * 3.14159265358979 / 180.0);
        if (irf == 0) {
            ASSERT_EQ(b.size(), 11u);
            EXPECT_EQ(b[3], "K     0.00000   0.00000   0.00000");
            EXPECT_EQ(b[4], "K     0.20000   0.00000   0.00000");
            Expect_Moment(b[8], 1, 1, {0, 0, c, 0, 0, 0, 0}, "cone axis");
            // The comment goes with the first moment line of the atom, so the rotating line after
            // it has none.
            EXPECT_EQ(b[8].substr(b[8].size() - 3), "  c");
            Expect_Moment(b[9], 2, 1, {s, 0, 0, 0, s, 0, 0.2}, "rotating part");
            EXPECT_EQ(b[9].size(), 18u + 27u + 2u + 27u + 2u + 9u);  // no comment field in the magnetic layout
        } else {
            ASSERT_EQ(b.size(), 9u);
            Expect_Moment(b[7], 1, 1, {s, 0, 0, 0, s, 0, 0.2}, "one line");
            EXPECT_EQ(b[7].substr(b[7].size() - 4), "   c");
        }
    }
}

TEST(ViewerMagneticBlock, AppendedBlockGoesIntoTheLinkedPhaseFile)
{
    Work_Dir dir("magblock_linked");
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 2;
    m.Patterns.Data_File_Name(0) = "job";
    // The blank after magph2 ends the link word; without a link, phase 2 would get a file of its
    // own.
    m.Phases.Phase_Name(1) = "host magph2 ";
    m.Phases.Phase_Name(2) = "spins";
    m.Phases.Spg_Symbol(1) = "P 1";
    m.Phases.Spg_Symbol(2) = "P 1";
    m.Phases.Jbt(2) = 1;
    m.Phases.Nat(1) = 1;
    m.Phases.Nat(2) = 1;
    // Both phases share one atom table: row 1 belongs to the host and row 2 to the magnetic phase.
    m.Atoms.Atom(1) = "Fe";
    m.Atoms.Typ(1) = "FE";
    m.Atoms.Atom(2) = "Fe";
    m.Atoms.Typ(2) = "MFE3";
    // Parameter 8 is the third real component, so the moment is 1 along z.
    m.Atoms.Atom_Par(2, 8) = 1.0f;
    // The conversion of the moments needs the cell of phase 2, which the host's does not stand in
    // for.
    halvane::cells::Set_Crystal_Cell({3.0f, 3.0f, 3.0f}, {90.0f, 90.0f, 90.0f}, m.Phases.Phase_Cell(2));
    EXPECT_TRUE(Write_Final_Viewer_Files());
    EXPECT_FALSE(std::filesystem::exists("job2.vsr"));
    const std::vector<std::string> r = Lines_Of(Read_File("job1.vsr"));
    ASSERT_GE(r.size(), 8u);
    EXPECT_EQ(r[5], "ATOM Fe      Fe      0.00000  0.00000  0.00000  ");
    // The block begins directly after the host's last atom record.
    EXPECT_EQ(r[6], " ");
    EXPECT_EQ(r.back(), "}");
    // Vek and Mag are not set here: a Vek of 0 is written as vector 1, while Mag is written as 0.
    EXPECT_EQ(r[r.size() - 2], "SKP           1  0  0.00000  0.00000  1.00000    0.00000  0.00000  0.00000    0.00000  ");
}
