// The mag_structure block reader: keywords, groups of lines, the centric completion and the
// centring; domains, the Shubnikov line, the refusals; and the listing of what it read.
#include "halvane/magnetic/magnetic_block_reader.h"

#include <gtest/gtest.h>

#include "halvane/magnetic/magnetic_model_listing.h"
#include "halvane/magnetic/magnetic_state.h"
#include "magnetic_support.h"

namespace mag = halvane::magnetic;
using halvane::structure_files::File_Lines_Type;

namespace {

// Every line is brought to exactly 256 characters with trailing blanks; resize would also cut a
// longer one. Num_Lines has to follow the vector's size, since the two are separate fields.
File_Lines_Type Lines(const std::vector<std::string>& v)
{
    File_Lines_Type f;
    for (const auto& l : v) {
        std::string s = l;
        s.resize(256, ' ');
        f.Lines.push_back(s);
    }
    f.Num_Lines = static_cast<int>(f.Lines.size());
    return f;
}

// The order of the lines is part of the test. The comment line between the first two kvect lines
// must not end their group, while the third kvect line, after the operators, comes too late to
// count. The two magdom lines differ in their number of populations.
const std::vector<std::string> Block = {
    "title before the block",
    "mag_structure",
    "  MAGMOD Fe_AFM",
    "lattice -P",
    "kvect 0.5 0 0",
    "! a comment inside the group",
    "kvect 0 0 0.5",
    "symm x,y,z",
    "msym u,v,w,0.0",
    "symm -x+1/2,y,-z",
    "msym -u,v,-w,0.5",
    "kvect 1 1 1",
    "matom Fe1 MFE3 0.1 0.2 0.3 0.5 1.0",
    "skp 1 1 1.0 2.0 3.0 0.0 0.0 0.0 0.25",
    "skp 2 1 0.0 1.0 0.0 0.5 0.0 0.0 0.0",
    "chi 1 1 1 0 0 0",
    "magdom -u,v,-w,0.5: 0.6 0.4",
    "magdom u,v,w,0.0: 0.3",
    "end_mag",
};

}  // namespace

TEST(Magnetic_Block_Reader, Reads_A_Block_Of_Operators_Atoms_And_Domains)
{
    const auto f = Lines(Block);
    int n_ini = 0, n_end = 0;
    mag::Magnetic_Symmetry_Type ms;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Magnetic_Domain_Type dom;
    // The null pointer stands in the place of the Shubnikov group, so the reader asks for no
    // shubnikov line. The cell argument is left out, which is allowed here because the block has
    // no spherical keyword.
    mag::Read_Magnetic_Structure(f, n_ini, n_end, ms, atoms, nullptr, &dom);
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    // Line numbers are counted from 1: mag_structure is the second entry of the block and end_mag
    // the nineteenth.
    EXPECT_EQ(n_ini, 2);
    EXPECT_EQ(n_end, 19);
    // The model name comes back in lower case, whereas the atom label and the form-factor symbol
    // checked below keep the case of the file.
    EXPECT_EQ(ms.Model_Name.trimmed(), "fe_afm");
    // The minus sign of "lattice -P" gives the value 2 and is not part of the lattice letter.
    EXPECT_EQ(ms.Centring_Kind, 2);
    EXPECT_EQ(ms.Lattice_Letter.trimmed(), "P");
    EXPECT_EQ(ms.Num_Kvec, 2);  // the kvect line after the group is ignored
    EXPECT_FLOAT_EQ(ms.Kvec[1][2], 0.5f);
    EXPECT_EQ(ms.Num_Reduced_Ops, 2);
    EXPECT_EQ(ms.Num_MOps_Per_Op, 1);
    // Two listed operators, doubled by the inversion, times one lattice point of P: 2 x 2 x 1 = 4.
    EXPECT_EQ(ms.Multiplicity, 4);
    ASSERT_EQ(ms.Ops.size(), 4u);
    // Operator 4 is operator 2 times the inversion, its magnetic operator negated.
    const halvane::math3d::Mat3_I r4{{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    // The diagonal (-1,1,-1) of operator 2 changes sign to (1,-1,1), while its translation of 1/2
    // along x is kept.
    EXPECT_EQ(ms.Ops[3].Rot, r4);
    EXPECT_FLOAT_EQ(ms.Ops[3].Tr[0], 0.5f);
    EXPECT_EQ(ms.Op_Symbols[3].trimmed(), "x+1/2,-y,z");
    // Both parts of the magnetic operator change sign: the phase 0.5 becomes -0.5, and the -1 that
    // -u puts in the first element becomes 1.
    EXPECT_FLOAT_EQ(ms.MOps[3][0].Phase, -0.5f);
    EXPECT_EQ(ms.MOps[3][0].Rot[0][0], 1);
    ASSERT_EQ(atoms.Num_Atoms, 1);
    const auto& a = atoms.Atoms[0];
    EXPECT_EQ(a.Label.trimmed(), "Fe1");
    EXPECT_EQ(a.Sfac_Symbol.trimmed(), "MFE3");
    EXPECT_GT(a.Ind[1], 0);
    // Two skp lines give two coefficients. Their numbers are the propagation vector, the magnetic
    // matrix, three real parts, three imaginary parts and the phase, so 0.25 closes the first line
    // and the imaginary 0.5 belongs to the second.
    EXPECT_EQ(a.Num_Kvec, 2);
    EXPECT_FLOAT_EQ(a.Mphas[0], 0.25f);
    EXPECT_FLOAT_EQ(a.SkR[0][2], 3.0f);
    EXPECT_FLOAT_EQ(a.SkI[1][0], 0.5f);
    // Three equal diagonal terms and zeros elsewhere are classed as isotropic; the tensor 1, 2, 3,
    // 0.1 of the applied-field test below is classed as anisotropic.
    EXPECT_EQ(a.Chi_Kind.trimmed(), "isotr");
    // The count is one per magdom line, not one per population.
    EXPECT_EQ(dom.Num_Domains, 2);
    EXPECT_FALSE(dom.Chirality);  // the last domain line decides
    EXPECT_FLOAT_EQ(dom.Population[0][1], 0.4f);
    // Labels are numbered straight through the domains and their chirality partners. The first
    // domain uses up 01 and 02, so the second one starts at 03.
    EXPECT_EQ(dom.Dom_Label[0][0].trimmed(), "magdom01");
    EXPECT_EQ(dom.Dom_Label[0][1].trimmed(), "magdom02");
    EXPECT_EQ(dom.Dom_Label[1][0].trimmed(), "magdom03");
    EXPECT_EQ(dom.Dom_Matrix[0][0][0], -1);

    // The listing goes to a unit number. Unit_Output supplies one to the callback and hands back
    // the text as a string, so the expected pieces below can span several lines.
    const std::string out = bremtok_test::Unit_Output([&](int u) { mag::Write_Magnetic_Model_Info(u, ms, atoms, &dom); });
    EXPECT_NE(out.find(" => Magnetic  model name: fe_afm\n"), std::string::npos);
    EXPECT_NE(out.find(" => The magnetic structure is anti-centric  \n"), std::string::npos);
    EXPECT_NE(out.find(" => Propagation vectors # 1 = (  0.5000  0.0000  0.0000 )\n"), std::string::npos);
    // The operator texts keep the blank after their keyword.
    EXPECT_NE(out.find(" => SYMM(  2):  -x+1/2,y,-z                      Symbol: 2 1/4,y,0\n    MSYMM( 2, 1):  -u,v,-w,0.5\n"),
              std::string::npos);
    // k = (1/2,0,0) is equivalent to -k: the short form.
    EXPECT_NE(out.find("     Sk( 1) =  (    1.00000    2.00000    3.00000)  -> MagMatrix #   1\n"), std::string::npos);
    // In the primitive cell: exp(-2 pi i 0.25) (1,2,3) under the first operator, then under the
    // second -x+1/2,y,-z with its phase 1/2 and matrix -u,v,-w.
    EXPECT_NE(out.find(" =>  Atom Fe1       ( 1) : 0.10000 0.20000 0.30000\n"
                       "     Sk( 1) = 1/2 {(   0.00000   0.00000   0.00000) + i (  -1.00000  -2.00000  -3.00000)}\n"),
              std::string::npos);
    // The position is -0.1 + 1/2 = 0.4 in x and stays at -0.3 in z, not moved into the cell. The
    // phases 0.25 and 0.5 add to 0.75, and exp(-2 pi i 0.75) = i multiplies (-1,2,-3), which
    // leaves the real part zero. The signs of the printed zeros are compared too.
    EXPECT_NE(out.find(" =>  Atom Fe1       ( 2) : 0.40000 0.20000-0.30000\n"
                       "     Sk( 1) = 1/2 {(  -0.00000   0.00000  -0.00000) + i (  -1.00000   2.00000  -3.00000)}\n"),
              std::string::npos);
    // With a single population in the last domain line, the listing uses the singular word and one
    // column; the applied-field test covers the form with two.
    EXPECT_NE(out.find("      Matrix of Magnetic Domain #: 2 -> Population:       0.3000\n"), std::string::npos);
}

TEST(Magnetic_Block_Reader, Refusals)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* error;
        // Tells whether a Shubnikov group is passed. Passing one makes a shubnikov line
        // compulsory: the third case is refused although it has a symm line.
        bool shub;
    };
    std::vector<std::string> many{"mag_structure", "matom Fe1 MFE3 0 0 0 0 1"};
    // Thirteen coefficient lines whose vector number stops at 12: i = 12 and i = 13 both write
    // "skp 12". The number on the line stays within 12, so it is the count of lines that goes over
    // the limit.
    for (int i = 1; i <= 13; ++i) many.push_back("skp " + std::to_string(std::min(i, 12)) + " 1 1 0 0 0 0 0 0");
    many.push_back("end_mag");
    // The first case holds a complete block, but the end_mag ahead of it is enough for the reader
    // to report no magnetic phase. The last one fails because the conversion from spherical
    // components needs a cell and the loop passes none.
    const std::vector<Case> cases = {
        {"end before start", {"end_mag", "mag_structure", "end_mag"}, " No magnetic phase found in file!", false},
        {"no block", {"symm x,y,z"}, " No magnetic phase found in file!", false},
        {"no shubnikov", {"mag_structure", "symm x,y,z", "end_mag"}, " Shubnikov Group has not been provided ", true},
        {"bare shubnikov", {"mag_structure", "shubnikov", "end_mag"}, " Error reading symmetry:  No Shubnikov symbol given", true},
        {"bad kvect", {"mag_structure", "kvect 0.5 a 0", "end_mag"}, " Error reading propagation vectors", false},
        {"bad symm", {"mag_structure", "symm x,y,q", "msym u,v,w,0", "end_mag"}, " Error reading symmetry: ", false},
        {"bad atom", {"mag_structure", "matom Fe1 MFE3 0 0", "end_mag"}, " Error reading magnetic atom #   1", false},
        {"thirteen coefficients", many, " Too many Fourier Coefficients, the maximum allowed is 12! ", false},
        {"spherical without cell", {"mag_structure", "spherical", "end_mag"},
         " Cell argument is needed when Spherical components are used for Fourier Coefficients!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = Lines(c.lines);
        int n_ini = 0, n_end = 0;
        // Fresh objects for each case, so that nothing read by one case can influence the next.
        mag::Magnetic_Symmetry_Type ms;
        halvane::atoms::Magnetic_Atom_List_Type atoms;
        mag::Shubnikov_Group_Type shub;
        mag::Read_Magnetic_Structure(f, n_ini, n_end, ms, atoms, c.shub ? &shub : nullptr);
        EXPECT_TRUE(mag::Mag_Error);
        // A position of 0 means that the message begins with the expected text. Whatever the
        // reader adds after it, such as the offending line, is left open.
        EXPECT_EQ(mag::Mag_Error_Message.value.find(c.error), 0u) << mag::Mag_Error_Message.trimmed();
    }
}

TEST(Magnetic_Block_Reader, A_Shubnikov_Line_Resets_The_Model)
{
    // The name and the propagation vector come before the shubnikov line and the operator after
    // it, so that the effect on both sides of the line can be seen.
    const auto f = Lines({"mag_structure", "magmod named", "kvect 0 0 0", "shubnikov P n' m a'", "symm x,y,z", "end_mag"});
    int n_ini = 0, n_end = 0;
    mag::Magnetic_Symmetry_Type ms;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Shubnikov_Group_Type shub;
    mag::Read_Magnetic_Structure(f, n_ini, n_end, ms, atoms, &shub);
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    // The name given by magmod is lost: the model falls back to its default name when the
    // shubnikov line is met.
    EXPECT_EQ(ms.Model_Name.trimmed(), "Unnamed Model");
    EXPECT_EQ(ms.Num_Kvec, 1);       // the count kept by the reader is stored again
    EXPECT_EQ(ms.Num_Reduced_Ops, 0);  // the symm line after it is ignored
    EXPECT_EQ(shub.Space_Group.Multiplicity, 8);
    int primed = 0;
    // The comparison adds 1 for each operator with time reversal -1. In P n' m a' half of the 8
    // operators are primed, hence 4.
    for (int t : shub.Time_Reversal) primed += t == -1;
    EXPECT_EQ(primed, 4);
}

TEST(Magnetic_Block_Reader, Reset_Keeps_The_Operator_Lists)
{
    mag::Magnetic_Symmetry_Type ms;
    // Everything starts from values other than the defaults, so that a field the reset leaves
    // alone can be told from one it sets.
    ms.Ops.resize(3);
    ms.Ops[2].Tr = {0.5f, 0.0f, 0.0f};
    ms.Num_Reduced_Ops = 3;
    ms.Num_MOps_Per_Op = 1;
    ms.Multiplicity = 6;
    ms.Centring_Vectors[1] = {0.5f, 0.5f, 0.5f};
    ms.Num_Centring = 2;
    mag::Reset_Magnetic_Symmetry(ms);
    // Operators outlive the reset with their contents. After it the counts say what is valid, and
    // the size of Ops must not be used for that.
    ASSERT_EQ(ms.Ops.size(), 3u);
    EXPECT_FLOAT_EQ(ms.Ops[2].Tr[0], 0.5f);
    EXPECT_EQ(ms.Num_Reduced_Ops, 0);
    EXPECT_EQ(ms.Num_MOps_Per_Op, 0);
    EXPECT_EQ(ms.Multiplicity, 0);
    // The count goes back to 1, not 0, because the zero translation is always one of the lattice
    // points.
    EXPECT_EQ(ms.Num_Centring, 1);
    EXPECT_FLOAT_EQ(ms.Centring_Vectors[1][0], 0.0f);
    // Here the raw value is compared, with its two trailing blanks: the field is 15 characters
    // wide, the length of "Spherical_Frame".
    EXPECT_EQ(ms.Fourier_Frame.value, "Crystal_Frame  ");
}

TEST(Magnetic_Block_Reader, Representations_And_Basis_Functions)
{
    // The irreps line gives two representations with 1 and -2 basis functions. After every symm
    // line come the basr line of the first and then a basr and a basi line of the second. A basr
    // or basi line holds three numbers per function, hence six for the second representation.
    const auto f = Lines({"mag_structure", "lattice I", "kvect 0 0 0.3", "irreps 2 1 -2", "icomp 0", "icomp 0 1",
                          "symm x,y,z", "basr 1 0 0", "basr 1 0 0 0 1 0", "basi 0 0 0 0 0 1", "symm -x,-y,z",
                          "basr -1 0 0", "basr -1 0 0 0 -1 0", "basi 0 0 0 0 0 1", "matom Co1 MCO2 0 0 0 0.5 1",
                          "bfcoef 1 1 2.0 0.0", "bfcoef 2 2 1.0 0.5 0.25", "end_mag"});
    int n_ini = 0, n_end = 0;
    mag::Magnetic_Symmetry_Type ms;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Read_Magnetic_Structure(f, n_ini, n_end, ms, atoms);
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    EXPECT_EQ(ms.Num_Irreps, 2);
    // The sign of the count is kept as read, and the listing prints -2 as well. In this block the
    // negative count goes with the representation that has basi lines.
    EXPECT_EQ(ms.Num_Basis[1], -2);
    EXPECT_EQ(ms.Icomp[1][1], 1);
    EXPECT_EQ(ms.Num_Centring, 2);
    EXPECT_FLOAT_EQ(ms.Centring_Vectors[1][2], 0.5f);
    // Two operators times the two lattice points of I; without a minus sign before the letter no
    // inversion is added.
    EXPECT_EQ(ms.Multiplicity, 4);
    // Second function of the second representation under operator 2: real part (0,-1,0) and
    // imaginary part (0,0,1) combine to (0,-1,i). These two checks read its second and third
    // components.
    EXPECT_EQ(ms.Basis_Functions[1][1][1][1], std::complex<float>(-1.0f, 0.0f));
    EXPECT_EQ(ms.Basis_Functions[1][1][1][2], std::complex<float>(0.0f, 1.0f));
    const auto& a = atoms.Atoms[0];
    // The two bfcoef lines are counted, although the block has a single kvect line. The last
    // number of such a line is the phase, so "2 2 1.0 0.5 0.25" holds the coefficients 1.0 and
    // 0.5.
    EXPECT_EQ(a.Num_Kvec, 2);
    EXPECT_EQ(a.Mag_Matrix_Index[1], 2);
    EXPECT_FLOAT_EQ(a.Coef_BasF[1][1], 0.5f);
    EXPECT_FLOAT_EQ(a.Mphas[1], 0.25f);
    const std::string out = bremtok_test::Unit_Output([&](int u) { mag::Write_Magnetic_Model_Info(u, ms, atoms); });
    EXPECT_NE(out.find(" => Number of basis functions of Irreducible Representation #  2 : -2  Indicators for real(0)/imaginary(1):  0 1\n"),
              std::string::npos);
    EXPECT_NE(out.find("    BASR( 2, 2):   -1.0000   0.0000   0.0000     0.0000  -1.0000   0.0000\n"
                       "    BASI( 2, 2):    0.0000   0.0000   0.0000     0.0000   0.0000   1.0000\n"),
              std::string::npos);
    EXPECT_NE(out.find("  Coef_BasF( 2) = 1/2 {(    1.00000    0.50000)}  exp { -2pi i   0.25000}  -> Irrep #   2\n"),
              std::string::npos);
    // The image under operator 2 is the atom itself: listed once. Under operator 1 the
    // coefficients 1 and 0.5 (imaginary) of (1,0,0) and (0,1,i), times exp(-pi i/2).
    EXPECT_EQ(out.find(" =>  Atom Co1       ( 2)"), std::string::npos);
    // The second coefficient is imaginary: (1,0,0) + 0.5i (0,1,i) = (1, 0.5i, -0.5). Multiplied by
    // exp(-pi i/2) = -i this is (-i, 0.5, 0.5i), which splits into the two printed triples.
    EXPECT_NE(out.find("     Sk( 2) = 1/2 {(    0.00000    0.50000   -0.00000) + i (   -1.00000    0.00000    0.50000)}\n"),
              std::string::npos);
}

TEST(Magnetic_Block_Reader, Applied_Field_Takes_The_Space_Group_Of_The_File)
{
    // The block has no symm line; the operators come from the spgr line in front of it.
    const auto f = Lines({"spgr P 4/m m m", "mag_structure", "mag_field 2.0 0 0 1", "matom Dy1 JDY3 0 0 0 0.5 1",
                          "chi 1.0 2.0 3.0 0.1 0 0", "magdomt x,y,z+1/2,0.5: 0.3 0.2", "end_mag"});
    int n_ini = 0, n_end = 0;
    mag::Magnetic_Symmetry_Type ms;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Magnetic_Domain_Type dom;
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({4.0f, 4.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, cell);
    mag::Read_Magnetic_Structure(f, n_ini, n_end, ms, atoms, nullptr, &dom, &cell);
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    EXPECT_TRUE(atoms.Field_Applied);
    EXPECT_EQ(ms.Centring_Kind, 2);
    EXPECT_EQ(ms.Num_Reduced_Ops, 8);
    // 8 operators, doubled by the inversion, in a primitive lattice.
    EXPECT_EQ(ms.Multiplicity, 16);
    EXPECT_EQ(ms.Op_Symbols[1].trimmed(), "-y,x,z");
    // The magnetic operators are derived from the space group: the rotation of -y,x,z is repeated
    // in u,v,w with phase zero.
    EXPECT_EQ(ms.MOp_Symbols[1][0].trimmed(), "-v,u,w, 0.0");
    EXPECT_EQ(atoms.Atoms[0].Chi_Kind.trimmed(), "aniso");
    EXPECT_TRUE(dom.With_Translations);
    // Two populations on the domain line mean chirality domains, as in the first test; the z+1/2
    // is kept apart from the matrix as a translation.
    EXPECT_TRUE(dom.Chirality);
    EXPECT_FLOAT_EQ(dom.Dom_Translation[0][2], 0.5f);
    EXPECT_FLOAT_EQ(dom.Population[0][1], 0.2f);
    // The field of 2.0 along c is divided by the axis length 5, giving 0.4. The third term of the
    // tensor, 3.0, turns this into the listed moment of 1.2.
    const std::string out =
        bremtok_test::Unit_Output([&](int u) { mag::Write_Magnetic_Model_Info(u, ms, atoms, &dom, &cell); });
    // H = (0, 0, 0.4) in crystal components; the moment under the identity is chi H.
    EXPECT_NE(out.find(" =>  Atom Dy1       ( 1) :    0.00000    0.00000    0.00000   Induced moment: [    0.00000    0.00000    1.20000 ]\n"),
              std::string::npos);
    EXPECT_NE(out.find("    Chirality domains are also present                     Chir-1      Chir-2\n"
                       "      Matrix of Magnetic Domain #: 1 -> Populations:       0.3000      0.2000\n"),
              std::string::npos);
    // A field of 0.0001 counts as none. The same atom list is read into again on purpose: its flag
    // is still true from the first read and must be set back.
    const auto weak = Lines({"mag_structure", "mag_field 0.0001 0 0 1", "end_mag"});
    mag::Read_Magnetic_Structure(weak, n_ini, n_end, ms, atoms);
    EXPECT_FALSE(atoms.Field_Applied);
}

TEST(Magnetic_Block_Reader, Spherical_Coefficients_In_Crystal_Components)
{
    const auto f = Lines({"mag_structure", "spherical", "matom Fe1 MFE3 0 0 0 0.5 1", "skp 1 1 2.0 90.0 90.0 1.0 0.0 0.0 0.0",
                          "end_mag"});
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({4.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, cell);
    int n_ini = 0, n_end = 0;
    mag::Magnetic_Symmetry_Type ms;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    // The cell is the last argument, behind the unused Shubnikov group and domains.
    mag::Read_Magnetic_Structure(f, n_ini, n_end, ms, atoms, nullptr, nullptr, &cell);
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    EXPECT_EQ(ms.Fourier_Frame.trimmed(), "Spherical_Frame");
    const auto& a = atoms.Atoms[0];
    // Modulus 2 at phi 90, theta 90: along y, so 2 along b in an orthogonal cell; modulus 1 at
    // theta 0: along z.
    EXPECT_NEAR(a.SkR[0][0], 0.0f, 1e-5f);
    // The component is a length along b, 2 and not 2/5. A small tolerance is needed because the
    // cosine of 90 degrees is not exactly zero in single precision.
    EXPECT_NEAR(a.SkR[0][1], 2.0f, 1e-5f);
    EXPECT_NEAR(a.SkI[0][2], 1.0f, 1e-5f);
    // The spherical values are kept as read beside the converted ones: the second number is still
    // the angle in degrees.
    EXPECT_FLOAT_EQ(a.Spher_SkR[0][1], 90.0f);
}
