// Tables of initial atom parameters: the nuclear table of an example phase with its site
// multiplicities, the site blocks of the symmetry file, the magnetic, nuclear-magnetic,
// modulated and rigid-body tables, the betas, form-factor, harmonics and density lines, the
// transformation matrix, the angle conversion of rigid groups and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/setup/setup_phase.h"

using namespace bremtok::engine;
using namespace bremtok_test;
namespace io = halvane::io;

namespace {

using Lines = std::vector<std::string>;

// Column headings shared by the nuclear tables. The lines are compared whole, so the blanks
// between the names matter.
const std::string Nuclear_Header =
    " Atom    Ntyp                  X         Y         Z         B         occ.         in  fin  Spc  Mult";
// The expected table has this line even though no atom of the example lists betas, so the first
// atom row sits at index 4.
const std::string Beta_Header = "                             B11       B22       B33       B12       B13       B23";

// The example control file read as the job driver reads it, the set-up's units open.
Job_Model& Read_Example(const std::string& path)
{
    // Frees the unit in case an earlier test left it open, since the next statement opens it
    // again.
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, std::string(BREMTOK_EXAMPLES) + "/" + path, {io::Open_Status::Old, io::Open_Action::Read}),
              0);
    // The model is made anew and the file names are set before reading, because the control file
    // is read into the current model.
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "job";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    // Opened after the control file is read; the listing calls of the tests then write to these
    // units, 7 for the tables and 3 for the symmetry file.
    Open_Setup_Units();
    return m;
}

// Reads a real control file and compares the whole table, so a changed width, order or count of
// lines shows. A zero codeword marks a fixed value, such as y = 0.25 of the atoms on the mirror
// plane.
TEST(AtomTables, NuclearTableOfTheExample)
{
    Work_Dir dir("atom_tables_pbso4");
    Job_Model& m = Read_Example("pbso4/pbso4.pcr");
    List_Initial_Atom_Parameters(1);
    EXPECT_EQ(Unit_Lines(7),
              (Lines{"", " => Initial parameters ==>", Nuclear_Header, Beta_Header,
                     " Pb     PB                 0.18820   0.25000   0.16700   0.79000   0.50000           0    0    0    4",
                     "                 Codes:   71.00000   0.00000  81.00000  91.00000   0.00000",
                     " S      S                  0.06300   0.25000   0.68600   0.79000   0.50000           0    0    0    4",
                     "                 Codes:  101.00000   0.00000 111.00000 121.00000   0.00000",
                     " O1     O                 -0.09500   0.25000   0.60000   0.79000   0.50000           0    0    0    4",
                     "                 Codes:  131.00000   0.00000 141.00000 151.00000   0.00000",
                     " O2     O                  0.18100   0.25000   0.54300   0.79000   0.50000           0    0    0    4",
                     "                 Codes:  161.00000   0.00000 171.00000 151.00000   0.00000",
                     " O3     O                  0.08500   0.02600   0.80600   0.79000   1.00000           0    0    0    8",
                     "                 Codes:  181.00000 191.00000 201.00000 151.00000   0.00000"}));
    // Mirror-plane sites 4c and the general position 8d of P n m a; occupancy x 8 / m is 1.
    for (int a = 1; a <= 5; ++a) {
        // Atom 5 is O3, the one atom in a general position.
        EXPECT_EQ(m.Atoms.Atom_Mult(a), a == 5 ? 8 : 4) << a;
        // Pb has occupancy 0.5 on a site of multiplicity 4, giving 0.5 x 8 / 4 = 1; O3 has 1.0 x 8
        // / 8 = 1.
        EXPECT_FLOAT_EQ(m.Setup_Work.Occ_Ratio(a), 1.0f) << a;
    }
    EXPECT_TRUE(Unit_Lines(3).empty());  // Sym 0: no site blocks
}

// The Pnma images of a point, reduced into the cell: the group's eight operators.
std::set<std::array<long, 3>> Pnma_Orbit(double x, double y, double z)
{
    // Written out by hand so that the expected orbit does not come from the code under test. The
    // second row holds the inverses of the first.
    const double ops[8][3] = {{x, y, z},         {-x + 0.5, -y, z + 0.5}, {-x, y + 0.5, -z}, {x + 0.5, -y + 0.5, -z + 0.5},
                              {-x, -y, -z},      {x + 0.5, y, -z + 0.5},  {x, -y + 0.5, z}, {-x + 0.5, y + 0.5, z + 0.5}};
    std::set<std::array<long, 3>> points;
    for (const auto& p : ops) {
        std::array<long, 3> q{};
        // Coordinates become whole numbers of 1e-5, so that images equal within rounding merge in
        // the set. The remainder turns a value that rounds up to 100000 back into 0. For Pb with y
        // = 0.25, x,-y+1/2,z falls on x,y,z, and the eight images merge into four points.
        for (int j = 0; j < 3; ++j) q[j] = std::lround((p[j] - std::floor(p[j])) * 1e5) % 100000;
        points.insert(q);
    }
    return points;
}

// Follows the block of one atom in the symmetry file from its heading through the site operators
// and codewords to the orbit. Pb covers the special position, and O3, the last atom, the general
// one.
TEST(AtomTables, SiteBlocksInTheSymmetryFile)
{
    Work_Dir dir("atom_tables_sites");
    Job_Model& m = Read_Example("pbso4/pbso4.pcr");
    // Turns the site blocks on; with Sym 0 the previous test finds the symmetry file empty.
    m.Flags.Sym = 1;
    m.Flags.Aut = true;
    List_Initial_Atom_Parameters(1);
    const Lines sym = Unit_Lines(3);
    // Pb on the mirror y = 1/4: one operator besides the identity, the codewords, four points.
    ASSERT_GE(sym.size(), 12u);
    EXPECT_EQ(sym[0], "");
    EXPECT_EQ(sym[1], "  -> Information on Atom: Pb     at position:    0.18820   0.25000   0.16700  Multiplicity:   4");
    EXPECT_EQ(sym[2], "     List of symmetry operators and symmetry elements of the site point group:");
    // The line is checked by columns: the heading fills 19 characters, the operator text starts at
    // 19 and the symbol of the symmetry element at 49.
    EXPECT_EQ(sym[3].substr(0, 19), "     Operator  2:  ");
    EXPECT_EQ(sym[3].substr(19, 10), "x,-y+1/2,z");
    EXPECT_EQ(sym[3][48], ' ');
    EXPECT_EQ(sym[3].substr(49, 1), "m");
    // The codewords keep x and z free under their own numbers, while y stays at zero because the
    // mirror fixes it.
    EXPECT_EQ(sym[4], "     Codes for atom coordinates  (Automatic Constraints):   71.0000    0.0000   81.0000");
    EXPECT_EQ(sym[5], "     Codes for anisotropic betas (Automatic Constraints):    0.0000    0.0000    0.0000    0.0000"
                      "    0.0000    0.0000");
    EXPECT_EQ(sym[6], "");
    EXPECT_EQ(sym[7], "     --> Complete orbit of the atom: Pb    ");
    EXPECT_EQ(sym[8], "");
    // A set, because the order of the images is not part of the check. It also catches a repeated
    // image, since the set would then hold fewer than four points.
    std::set<std::array<long, 3>> listed;
    for (int k = 0; k < 4; ++k) {
        const std::string& l = sym[9 + static_cast<std::size_t>(k)];
        EXPECT_EQ(l.substr(0, 16), "         Pb(  " + std::to_string(k + 1) + ")");
        // Cuts the three coordinates out of the line, between the numbered label and the operator
        // text that starts at column 46.
        std::istringstream in(l.substr(19, 27));
        std::array<double, 3> x{};
        in >> x[0] >> x[1] >> x[2];
        // Uses the same whole numbers of 1e-5 as Pnma_Orbit, so printed decimals and computed
        // doubles can be compared exactly.
        listed.insert({std::lround(x[0] * 1e5) % 100000, std::lround(x[1] * 1e5) % 100000, std::lround(x[2] * 1e5) % 100000});
    }
    EXPECT_EQ(listed, Pnma_Orbit(0.1882, 0.25, 0.167));
    // The first point listed is the atom itself, under the identity operator.
    EXPECT_EQ(sym[9].substr(46), "    x,y,z");

    // O3 in the general position: the general-position line, whatever Aut says, and eight points.
    const auto o3 = std::find(sym.begin(), sym.end(),
                              "  -> Information on Atom: O3     at position:    0.08500   0.02600   0.80600  Multiplicity:   8");
    // The iterator is used with offsets below, so a missing block has to end the test here.
    ASSERT_NE(o3, sym.end());
    EXPECT_EQ(*(o3 + 1), "     The above atom is in a general position (no constraints in atom positions)");
    // After the heading come the general-position line, a blank, the orbit heading and another
    // blank. The points start at o3 + 5, and as O3 is the last atom, they run to the end of the
    // file.
    EXPECT_EQ(sym.end() - (o3 + 5), 8);
}

// Atom 1 of a phase of one atom, its slots 1 to 64 set to 0.01 s and its codewords to 10 s + 1.
Job_Model& One_Atom_Phase(const std::string& dir, Integer jbt, const std::string& typ, Integer nt)
{
    // Static, so the directory outlives this function and the caller can still read the units
    // written there. The reset comes first: a plain assignment would create the new directory
    // object before destroying the old one.
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Jbt(1) = jbt;
    m.Phases.Nat(1) = 1;
    Set_Phase_Symmetry_And_Cell(1, "P -1", {5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f});
    Phase_Atoms& at = m.Atoms;
    at.Atom(1) = "Fe1";
    at.Typ(1) = typ;
    at.N_t(1) = nt;
    at.Mag(1) = 3;
    at.Vek(1) = 1;
    for (int s = 1; s <= NAT_P; ++s) {
        at.Atom_Par(1, s) = 0.01f * static_cast<float>(s);
        // Values that tell their own slot: slot 13 holds 0.13 with codeword 131, so a misplaced
        // column is recognised at once.
        at.Atom_Code(1, s) = 10.0f * static_cast<float>(s) + 1.0f;
    }
    // Replaces the slot-based values of the loop, and Values applies the same exception for k up
    // to 3. In P -1 a general position has multiplicity 2, the Mult of the expected rows.
    at.Atom_Par(1, 1) = 0.1f;  // a general position of P -1
    at.Atom_Par(1, 2) = 0.2f;
    at.Atom_Par(1, 3) = 0.3f;
    return m;
}

// Builds the expected row for slots first to last of One_Atom_Phase, either the values or the
// codewords, in columns of ten. Values("Codes: ", 1, 2, true) gives 17 blanks, the lead, then
// 11.00000 and 21.00000. The longer lead "Mag Par " is passed with 16 blanks, so its numbers start
// in the same column.
std::string Values(std::string_view lead, int first, int last, bool codes, int decimals = 5, int lead_blanks = 17)
{
    std::string s = std::string(static_cast<std::size_t>(lead_blanks), ' ') + std::string(lead);
    for (int k = first; k <= last; ++k) {
        const double v = codes ? 10.0 * k + 1.0 : (k <= 3 ? 0.1 * k : 0.01 * k);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%10.*f", decimals, v);
        s += buf;
    }
    return s;
}

// N_t decides which extra rows follow an atom: 2 adds the betas of slots 13 to 18, and 4 adds the
// form-factor slots 19 to 32 in two rows of seven. Type SASH adds its harmonics record after them.
TEST(AtomTables, BetasAndFormFactorRowsOfNuclearAtoms)
{
    One_Atom_Phase("atom_tables_betas", 0, "FE", 2);
    List_Initial_Atom_Parameters(1);
    Lines lines = Unit_Lines(7);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4], " Fe1    FE                 0.10000   0.20000   0.30000   0.04000   0.05000           0    0    0    2");
    EXPECT_EQ(lines[5], Values("Codes: ", 1, 5, true));
    EXPECT_EQ(lines[6], Values("Betas: ", 13, 18, false));
    EXPECT_EQ(lines[7], Values("Codes: ", 13, 18, true));

    Job_Model& m = One_Atom_Phase("atom_tables_sash", 0, "SASH", 4);
    // Spc picks the record in the table of harmonics, so the term filled below has to be number 2
    // as well.
    m.Atoms.Spc(1) = 2;
    Sash_Term& t = m.Atoms.Sash_Terms(2);
    t.Type = "klj";
    // Two index triples are in use. For the type klj, two numbers of a triple are printed, l and
    // j, and the third is left out.
    t.N = 2;
    t.Indices[0] = {3, 1, 0};
    t.Indices[1] = {2, 2, 0};
    // The inner lists are columns, while the listing prints rows. The second column (0, 0, 1) and
    // the third (0, -1, 0) therefore appear as the rows 0 0 -1 and 0 1 0.
    t.Matrix = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};  // columns
    List_Initial_Atom_Parameters(1);
    lines = Unit_Lines(7);
    // Skips the four heading lines, the atom row and its codewords, which the first half has
    // already compared.
    EXPECT_EQ(Lines(lines.begin() + 6, lines.end()),
              (Lines{Values("Formf: ", 19, 25, false), Values("Codes: ", 19, 25, true), Values("Formf: ", 26, 32, false),
                     Values("Codes: ", 26, 32, true),
                     "  Symmetry Adapted Spherical Harmonics: klj    Number of coefficients:   2",
                     "  Transformation matrix to local cartesian axes: ",
                     "                   1.0000    0.0000    0.0000", "                   0.0000    0.0000   -1.0000",
                     "                   0.0000    1.0000    0.0000", "  Indices of Klj (l,j):   3  1    2  2"}));
}

// The layout of the rows is the same in the five cases; Jbt, Isy and Hel change the headings and
// the lead of the second row.
TEST(AtomTables, MagneticTables)
{
    struct Case {
        Integer jbt, isy, hel;
        // Expected texts: the title, the two heading lines, and the seven characters in front of
        // the second value row.
        std::string first, columns, second, lead;
    };
    const Case cases[] = {
        {1, 0, 0, " => Initial parameters ==>",
         " Atom    Ntyp   R-Mag          x         y         z         B      occ.      Mxr       Myr       Mzr",
         "                             Mxi       Myi       Mzi       b11       b22      b33    Magnetic Phase", " Imm-> "},
        {1, -2, 0, " => Initial parameters (Ci-> Coefficients of basis vectors) ==>",
         " Atom    Ntyp   R-Mag          x         y         z         B      occ.       C1        C2        C3 ",
         "                              C4        C5        C6        C7        C8       C9     MagPhase", "       "},
        {-1, 0, 2, " => Initial parameters ==>",
         " Atom    Ntyp   R-Mag          x         y         z         B      occ.       Mr        Mi        Chi",
         "                            Phi       Theta    unused       b11       b22      b33    Mag-Phase", "       "},
        {-1, 0, 0, " => Initial parameters ==>",
         " Atom    Ntyp   R-Mag          x         y         z         B      occ.      Momr     Phir     Thetr",
         "                             Moi       Phi       Thi       b11       b22      b33    Magnetic Phase", " Imm-> "},
        {-5, 0, 0, " => Initial parameters ==>",
         " Atom   Ntyp   R-Mag          x         y         z         B      occ.       Mom     Theta     Phase  ",
         "                            THETA       PHI       P11       P13       P14       P15       P12", "P9-15->"},
    };
    for (const Case& c : cases) {
        // Makes a new directory and model for this case, so unit 7 holds a single table.
        Job_Model& m = One_Atom_Phase("atom_tables_magnetic", c.jbt, "MFE3", 1);
        m.Phases.Isy(1) = c.isy;
        m.Phases.Hel(1) = c.hel;
        List_Initial_Atom_Parameters(1);
        std::string slots9, codes9;
        // Slot 12, the magnetic phase, is printed last, after slots 13 to 15. The row therefore
        // reads 0.09, 0.10, 0.11, 0.13, 0.14, 0.15, 0.12, matching the headings that end with the
        // phase.
        for (int s : {9, 10, 11, 13, 14, 15, 12}) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%10.5f", 0.01 * s);
            slots9 += buf;
            std::snprintf(buf, sizeof buf, "%10.5f", 10.0 * s + 1.0);
            codes9 += buf;
        }
        // The 3 and 1 after the type are Mag and Vek. The first codeword row has two decimals and
        // the second has five.
        EXPECT_EQ(Unit_Lines(7),
                  (Lines{"", c.first, c.columns, c.second,
                         " Fe1    MFE3      3   1    0.10000   0.20000   0.30000   0.04000   0.05000   0.06000   0.07000   0.08000",
                         Values("Codes: ", 1, 8, true, 2), "                 " + c.lead + slots9,
                         "                 Codes: " + codes9}))
            << c.jbt << " " << c.isy << " " << c.hel;
    }
}

// Goes through the extra rows that N_t asks for in a phase with Jbt 10 or -10: magnetic parameters
// for 1, betas with form factors for 5, and form factors with a local frame for 4.
TEST(AtomTables, NuclearMagneticTable)
{
    const std::string header =
        " Atom    Ntyp  Imag  Ikv      x         y         z         B         occ.     Icod  Spc  Mult";
    const std::string row = " Fe1    MFE3      3   1    0.10000   0.20000   0.30000   0.04000   0.05000";
    One_Atom_Phase("atom_tables_nucmag", 10, "MFE3", 1);
    List_Initial_Atom_Parameters(1);
    // The atom row ends with N_t 1, Spc 0 and multiplicity 2.
    EXPECT_EQ(Unit_Lines(7),
              (Lines{"", " => Initial parameters ==>", header, row + "       1    0    2", Values("Codes: ", 1, 5, true, 2),
                     Values("Mag Par ", 6, 12, false, 5, 16), Values("Codes: ", 6, 12, true, 2)}));

    One_Atom_Phase("atom_tables_nucmag_betas", -10, "FE", 5);
    List_Initial_Atom_Parameters(1);
    Lines lines = Unit_Lines(7);
    // Compares from the sixth line, past the blank, the title, the headings, the atom row and its
    // codewords.
    EXPECT_EQ(Lines(lines.begin() + 5, lines.end()),
              (Lines{Values("Betas: ", 13, 18, false), Values("Codes: ", 13, 18, true, 2), Values("Formf: ", 19, 25, false),
                     Values("Codes: ", 19, 25, true), Values("Formf: ", 26, 32, false), Values("Codes: ", 26, 32, true)}));

    // A multipole atom: five row pairs, the coefficient names and the local axes by a rotation.
    Job_Model& mp = One_Atom_Phase("atom_tables_multipole", 10, "MULT", 4);
    // Number of the local-frame record, the same index as in Local_Frames(1) below.
    mp.Atoms.Spc(1) = 1;
    Local_Frame& f = mp.Atoms.Local_Frames(1);
    f.Exponents = {4, 4, 4, 4, 4, 4};
    // An angle and an axis describe the rotation, and the listing prints both instead of a matrix.
    f.Angle = 30.0f;
    f.Axis = {0.0f, 0.0f, 1.0f};
    List_Initial_Atom_Parameters(1);
    lines = Unit_Lines(7);
    // Five lines up to the codewords, ten for the five row pairs of slots 19 to 53, and ten of
    // explanation. The fifth value row is thus at 5 + 4 x 2 = 13.
    ASSERT_EQ(lines.size(), 5u + 10u + 10u);
    EXPECT_EQ(lines[13], Values("Formf: ", 47, 53, false));
    EXPECT_EQ(Lines(lines.begin() + 15, lines.end()),
              (Lines{"   Scattering density approximated by multipolar development ", "   List of 32 coefficients read:",
                     "       A(00+), Zed(s1), B(00+), Zed(s2), A(11+), A(11-), A(10+)",
                     "       Zed(1),  A(22+), A(22-),  A(21+), A(21-), A(20+), Zed(2)",
                     "       A(33+),  A(33-), A(32+),  A(32-), A(31+), A(31-), A(30-)",
                     "       Zed(3),  A(44+), A(44-),  A(43+), A(43-), A(42+), A(42-)",
                     "       A(41+),  A(41-), A(40+),  Zed(4)",
                     "   Exponents of Slater Functions (ns1,ns2,n1,n2,n3,n4):  4  4  4  4  4  4",
                     "   Rotation to local cartesian axes: ",
                     "                -> Angle:  30.0000    -> Axis:   0.0000  0.0000  1.0000"}));

    // An orbital atom whose axes are given by atoms.
    Job_Model& d = One_Atom_Phase("atom_tables_dipole", 10, "DISP", 4);
    d.Atoms.Spc(1) = 3;
    // With Form -1 the axes are not given as numbers: the text line is listed as it stands.
    d.Atoms.Local_Frames(3).Form = -1;
    d.Atoms.Local_Frames(3).Text_Line = "1 2 Fe1 O1 O2 O3";
    // The listing of this type shows the first two exponents, as np and ns.
    d.Atoms.Local_Frames(3).Exponents = {2, 1, 0, 0, 0, 0};
    List_Initial_Atom_Parameters(1);
    lines = Unit_Lines(7);
    EXPECT_EQ(Lines(lines.end() - 7, lines.end()),
              (Lines{"   Scattering density from a hybrid sp-orbital ", "   List of 8+1 coefficients read:",
                     "            Occ,  A(11+),   A(11-), Phi(11-),   A(10+), Phi(10+),   A(00+)",
                     "       Phi(00+), Zeff(p),  Zeff(s)", "   Radial Model (np, ns):  2  1",
                     "   Local cartesian axes obtained from the following info: ",
                     "   -> V1 V2  Atoms 1->4 : 1 2 Fe1 O1 O2 O3"}));
}

// A displacement term takes seven slots from 19 on, so the second starts at 26. Its value row ends
// with the Dep and Dvek of the term, while the codeword row has neither.
TEST(AtomTables, ModulatedTable)
{
    Job_Model& m = One_Atom_Phase("atom_tables_modulated", 15, "MFE3", 3);
    // Two terms; the count is also printed in the atom row, between N_t and the multiplicity.
    m.Atoms.Nki(1) = 2;
    m.Atoms.Dep(1, 1) = 1;
    m.Atoms.Dvek(1, 1) = 2;
    m.Atoms.Dep(1, 2) = 0;
    m.Atoms.Dvek(1, 2) = 1;
    List_Initial_Atom_Parameters(1);
    EXPECT_EQ(Unit_Lines(7),
              (Lines{"", " => Initial parameters ==>",
                     " Atom    Ntyp  Imag  Ikv      x         y         z         B         occ.     Icod   Mult ",
                     " Fe1    MFE3      3   1    0.10000   0.20000   0.30000   0.04000   0.05000   3   2    2",
                     Values("Codes: ", 1, 5, true, 2), Values("Mag Par ", 6, 12, false, 5, 16), Values("Codes: ", 6, 12, true, 2),
                     Values("depla: ", 19, 25, false) + "   1   2", Values("Codes: ", 19, 25, true, 2),
                     Values("depla: ", 26, 32, false) + "   0   1", Values("Codes: ", 26, 32, true, 2)}));

    Job_Model& n = One_Atom_Phase("atom_tables_modulated_refused", -15, "MFE3", 0);
    // One more than the limit. Six terms end at slot 19 + 6 x 7 - 1 = 60, whereas a seventh would
    // run to 67, past the 64 slots of an atom.
    n.Atoms.Nki(1) = 7;
    List_Initial_Atom_Parameters(1);
    EXPECT_EQ(n.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(n.Error.Error_Lines(2), " => Terms:     7  (0 to 6)");
}

// Covers a free atom, the first atom of a group and a member. The table shows the angles in
// degrees as given, and the conversion to radians is seen in the model afterwards, so the order of
// listing and converting matters. Limits and steps of parameters named as angles are converted
// along with the values.
TEST(AtomTables, RigidBodyTableAndAngles)
{
    Work_Dir dir("atom_tables_rigid");
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Jbt(1) = 4;
    m.Phases.Nat(1) = 3;
    // Set together with the limits and steps below, which the listing reports as those of
    // simulated annealing.
    m.Flags.Cry = 3;
    Set_Phase_Symmetry_And_Cell(1, "P 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
    Phase_Atoms& at = m.Atoms;
    const char* labels[] = {"Zn", "C1", "C2"};
    for (int a = 1; a <= 3; ++a) {
        at.Atom(a) = labels[a - 1];
        at.Typ(a) = a == 1 ? "ZN" : "C";
        // The value equals the slot number, so the columns of the table show which slot they come
        // from.
        for (int s = 1; s <= 16; ++s) at.Atom_Par(a, s) = static_cast<float>(s);
        at.Vek(a) = a == 1 ? 0 : 1;  // Zn free, C1 opens a group, C2 follows
        at.Mag(a) = 0;               // spherical internal coordinates
    }
    // Two annealing limits on angles, one on a length.
    m.Flags.Nre = 3;
    Refined_Parameters& r = m.Refined;
    // The names decide what counts as an angle: PhiIn and ThRGB1 are converted, and Dist1 is left
    // alone.
    const char* names[] = {"PhiIn", "ThRGB1", "Dist1"};
    for (int t = 1; t <= 3; ++t) {
        r.ILI(t) = t;
        r.NAMPAR(t) = names[t - 1];
        // The range 0 to 180 with step 18 becomes 0.0000, 3.1416 and 0.3142 in the warning lines.
        r.VLIM1(t) = 0.0f;
        r.VLIM2(t) = 180.0f;
        r.DVX(t) = 18.0f;
    }
    List_Initial_Atom_Parameters(1);
    const Lines lines = Unit_Lines(7);
    // Nine heading lines come first, and the rows are then read by fixed index, so the length is
    // asserted beforehand.
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[8], " Atom    Ntyp                  P1        P2        P3        P4        P5        P6        P7    "
                         "    P8     Spc   Mult ");
    EXPECT_EQ(lines[11], " Zn     ZN                 1.00000   2.00000   3.00000   4.00000   5.00000   6.00000   7.00000"
                         "   8.00000    0    1");
    EXPECT_EQ(lines[13], "                  P9-->    9.00000  10.00000  11.00000  12.00000  13.00000  14.00000  15.00000  16.00000");
    // In a group atom the angular slots 7 and 8 are printed with three decimals, in the free atom
    // Zn with five.
    EXPECT_EQ(lines[15], " C1     C                  1.00000   2.00000   3.00000   4.00000   5.00000   6.00000     7.000"
                         "     8.000    0    1");
    // Slots 10 and 11 are angles here because Mag 0 means spherical internal coordinates, while
    // slot 9 is a length and keeps five decimals.
    EXPECT_EQ(lines[17], "                  P9-->    9.00000    10.000    11.000  12.00000  13.00000  14.00000    15.000    16.000");
    // The warnings stand between the rows of C1 and C2, where the first atom of the group has been
    // handled, and there is none for Dist1.
    EXPECT_EQ(lines[19], "WARNING! (Angular parameters changed internally to radians: PhiIn");
    EXPECT_EQ(lines[20], "               Limits and step for Simulated Annealing:     0.0000    3.1416    0.3142");
    EXPECT_EQ(lines[21], "WARNING! (Angular parameters changed internally to radians: ThRGB1");
    EXPECT_EQ(lines[23], " C2     C                  1.00000   2.00000   3.00000   4.00000   5.00000   6.00000     7.000"
                         "     8.000    0    1");
    EXPECT_EQ(lines[26], "                 Codes:       0.00      0.00      0.00      0.00      0.00      0.00      0.00");

    const double rad = 3.14159265358979323846 / 180.0;
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 7), 7.0f);  // free atom: unchanged
    // Slot 10 held 10 degrees and now holds 0.174533. The loop covers the orientation angles 7, 8
    // and 15 and the internal angles 10 and 11.
    for (int s : {7, 8, 15, 10, 11}) EXPECT_FLOAT_EQ(at.Atom_Par(2, s), static_cast<float>(s * rad)) << s;
    EXPECT_FLOAT_EQ(at.Atom_Par(3, 7), 7.0f);  // not the group's first atom: only its coordinates
    EXPECT_FLOAT_EQ(at.Atom_Par(3, 10), static_cast<float>(10 * rad));
    EXPECT_FLOAT_EQ(r.VLIM2(3), 180.0f);
    // The flag marks the parameters whose limits were converted, and the length keeps it unset.
    EXPECT_TRUE(r.VL_Ch(1) && r.VL_Ch(2) && !r.VL_Ch(3));
}

// The sign of Jdi picks the convention named in the heading. The same matrix is used for both
// signs, and as it is diagonal, its printed rows are the same either way.
TEST(AtomTables, TransformationMatrixOfMultipleCells)
{
    for (Integer jdi : {2, -2}) {
        Job_Model& m = One_Atom_Phase("atom_tables_multicell", 0, "FE", 0);
        m.Phases.Jdi(1) = jdi;
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 3; ++c) m.Phases.Multicell_Matrix(r, c, 1) = r == c ? 2.0f : 0.0f;
            // The origin is printed as the fourth column: 0.25, 0.50 and 0.75 for the three rows.
            m.Phases.Multicell_Origin(r, 1) = 0.25f * static_cast<float>(r);
        }
        List_Initial_Atom_Parameters(1);
        const Lines lines = Unit_Lines(7);
        // The matrix block comes after the atoms, so it is taken from the end of the listing.
        EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
                  (Lines{" => Transformation Matrix for Multiple Cell coordinate calculations: ",
                         jdi == 2 ? "    International Tables convention :   (a',b',c') = (a, b, c) . M "
                                  : "    Transpose of International Tables convention :   (a',b',c')t = M . (a, b, c)t  ",
                         "   2.0   0.0   0.0 0.25000", "   0.0   2.0   0.0 0.50000", "   0.0   0.0   2.0 0.75000"}));
    }
}

// Three inputs the listing refuses with an error line that names the atom and the phase.
// One_Atom_Phase builds a new model for each, so the messages do not pile up.
TEST(AtomTables, RefusedRecordsAndGroups)
{
    Job_Model& m = One_Atom_Phase("atom_tables_no_group", 0, "FE", 0);
    halvane::symmetry::Space_Group_Type empty;
    // Replaces the P -1 set by the helper with a group that holds no operators, from which no
    // multiplicity can be worked out.
    m.Phases.Spg(1) = empty;
    List_Initial_Atom_Parameters(1);
    EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(m.Error.Error_Lines(1), " => No site multiplicity for atom Fe1 -> Phase#  1");
    // The refusal comes before the headings, so the table unit stays empty.
    EXPECT_TRUE(Unit_Lines(7).empty());

    Job_Model& s = One_Atom_Phase("atom_tables_sash_refused", 0, "SASH", 4);
    // The first index past the end of the harmonics table.
    s.Atoms.Spc(1) = N_Sash_Max + 1;
    List_Initial_Atom_Parameters(1);
    EXPECT_EQ(s.Error.Error_Lines(1), " => The spherical-harmonics record of atom Fe1 lies beyond its table -> Phase#  1");

    Job_Model& f = One_Atom_Phase("atom_tables_frame_refused", 10, "QUAD", 4);
    // Records count from 1, so 0 is refused at the lower end, with the same wording as an index
    // that is too large.
    f.Atoms.Spc(1) = 0;
    List_Initial_Atom_Parameters(1);
    EXPECT_EQ(f.Error.Error_Lines(1), " => The local-frame record of atom Fe1 lies beyond its table -> Phase#  1");
}

}  // namespace
