// Fix, vary and EQUAL on magnetic atoms and domain populations: a table of instruction lines on
// a magnetic block with two chiral domains (codes, multipliers, names, limits, values), the
// refusals, and the moment codes of the NiO and GdB4 magnetic CIFs against the site symmetry
// that Get_Moment_Constraints finds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/magnetic_instructions.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/magnetic/magnetic_block_reader.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/magnetic/moment_constraints.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Fresh_Tables;
using codes_tables_test::Lines_Of;
using codes_tables_test::Names_Text;

namespace {

std::string Mag_Error_Text() { return Codes_Error ? std::string(Codes_Error_Message.trimmed()) : std::string(); }

struct Magnetic_Record {
    atoms::Magnetic_Atom_List_Type atoms;
    magnetic::Magnetic_Domain_Type domains;
};

// Fe1 with two propagation vectors, Fe2, Fe3 and Fe12345 with one; two domains with their
// chirality partners, magdom01 .. magdom04. Fe1's second vector has spherical components of
// its own and a basis coefficient.
Magnetic_Record Chiral_Record()
{
    const auto block = Lines_Of({"mag_structure", "lattice P", "kvect 0 0 0", "kvect 0.5 0 0", "symm x,y,z",
                                 "msym u,v,w,0.0", "matom Fe1 MFE3 0.1 0.2 0.3 0.5 1.0",
                                 "skp 1 1 1.0 2.0 3.0 0.0 0.0 0.0 0.0", "skp 2 1 4.0 5.0 6.0 0.5 0.6 0.7 0.125",
                                 "matom Fe2 MFE3 0.6 0.2 0.3 0.5 1.0", "skp 1 1 -1.0 -2.0 -3.0 0.1 0.2 0.3 0.0",
                                 "matom Fe3 MFE3 0.6 0.7 0.3 0.5 1.0", "skp 1 1 1.5 2.5 3.5 0.0 0.0 0.0 0.0",
                                 "matom Fe12345 MFE3 0.6 0.7 0.8 0.5 1.0", "skp 1 1 0.5 0.5 0.5 0.0 0.0 0.0 0.0",
                                 "magdom u,v,w,0.5: 0.6 0.4", "magdom -u,v,-w,0.5: 0.3 0.7", "end_mag"});
    Magnetic_Record r;
    magnetic::Magnetic_Symmetry_Type ms;
    int n_ini = 0, n_end = 0;
    magnetic::Read_Magnetic_Structure(block, n_ini, n_end, ms, r.atoms, nullptr, &r.domains);
    EXPECT_FALSE(magnetic::Mag_Error) << magnetic::Mag_Error_Message.trimmed();
    r.atoms.Atoms[0].Spher_SkR[1] = {8.77f, 51.3f, 46.9f};
    r.atoms.Atoms[0].Coef_BasF[1][2] = 0.9f;
    return r;
}

// "Fe1:Rx2=1 Fe2:Iy1=3*-1 magdom01=5 ...": every coded field with its vector, multipliers other
// than 1; then every coded population.
std::string Magnetic_Codes_Text(const Magnetic_Record& r)
{
    static const char* const comp[6] = {"Rx", "Ry", "Rz", "Ix", "Iy", "Iz"};
    std::ostringstream o;
    auto put = [&o](const std::string& what, int code, float mult) {
        if (code == 0) return;
        if (o.tellp() > 0) o << ' ';
        o << what << '=' << code;
        if (mult != 1.0f) o << '*' << mult;
    };
    for (const auto& a : r.atoms.Atoms)
        for (int v = 0; v < a.Num_Kvec && v < atoms::Max_Kvec; ++v) {
            const std::string at = std::string(a.Label.trimmed()) + ":";
            const std::string vn = std::to_string(v + 1);
            for (int i = 0; i < 3; ++i) put(at + comp[i] + vn, a.SkR_Codes[v][i], a.SkR_Mult[v][i]);
            for (int i = 0; i < 3; ++i) put(at + comp[i + 3] + vn, a.SkI_Codes[v][i], a.SkI_Mult[v][i]);
            put(at + "Ph" + vn, a.Mphas_Code[v], a.Mphas_Mult[v]);
            for (int c = 0; c < atoms::Max_Basis_Coef; ++c)
                put(at + "C" + std::to_string(c + 1) + "_" + vn, a.Coef_BasF_Codes[v][c], a.Coef_BasF_Mult[v][c]);
        }
    for (int d = 0; d < r.domains.Num_Domains; ++d)
        for (int c = 0; c < 2; ++c) put(std::string(r.domains.Dom_Label[d][c].trimmed()), r.domains.Pop_Codes[d][c], r.domains.Pop_Mult[d][c]);
    return o.str();
}

// "" when every number 1..Param_Count is carried by a field of the record and none is higher.
std::string Magnetic_Dense_Fault(const Magnetic_Record& r)
{
    std::vector<int> codes;
    for (const auto& a : r.atoms.Atoms)
        for (int v = 0; v < atoms::Max_Kvec; ++v) {
            codes.insert(codes.end(), a.SkR_Codes[v].begin(), a.SkR_Codes[v].end());
            codes.insert(codes.end(), a.SkI_Codes[v].begin(), a.SkI_Codes[v].end());
            codes.push_back(a.Mphas_Code[v]);
            codes.insert(codes.end(), a.Coef_BasF_Codes[v].begin(), a.Coef_BasF_Codes[v].end());
        }
    for (const auto& d : r.domains.Pop_Codes) codes.insert(codes.end(), d.begin(), d.end());
    std::vector<int> carried(static_cast<std::size_t>(Param_Count) + 1);
    std::ostringstream o;
    for (const int c : codes) {
        if (c < 0 || c > Param_Count) o << c << " beyond " << Param_Count << "; ";
        else if (c > 0) ++carried[static_cast<std::size_t>(c)];
    }
    for (int k = 1; k <= Param_Count; ++k)
        if (carried[static_cast<std::size_t>(k)] == 0) o << "nothing carries " << k << "; ";
    return o.str();
}

std::string Values_Text()
{
    std::ostringstream o;
    for (int k = 1; k <= Param_Count; ++k) o << (k > 1 ? " " : "") << Param_Value(k) << '@' << Param_Atom(k);
    return o.str();
}

struct Magnetic_Case {
    std::vector<std::string> lines;
    std::string codes;   // Magnetic_Codes_Text afterwards
    std::string names;   // Names_Text afterwards
    std::string values;  // Values_Text afterwards ("-": not checked)
    std::string error;
    int constraints = 0;
};

TEST(Magnetic_Instructions, Lines_As_A_Table)
{
    const std::string R1 = "Rx_Fe1 Ry_Fe1 Rz_Fe1";
    const Magnetic_Case cases[] = {
        // Codes of Fe1 belong to its second vector, values from it.
        {{"vary rxyz Fe1"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3", R1, "4@1 5@1 6@1", ""},
        // A field already refined keeps its number and limits.
        {{"vary Rx_Fe1", "vary rxyz Fe1 -2 2"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3",
         "Rx_Fe1 Ry_Fe1(-2 2 0 0) Rz_Fe1(-2 2 0 0)", "-", ""},
        {{"vary mxyz"}, "-",
         "Rx_Fe1 Ry_Fe1 Rz_Fe1 Ix_Fe1 Iy_Fe1 Iz_Fe1 Rx_Fe2 Ry_Fe2 Rz_Fe2 Ix_Fe2 Iy_Fe2 Iz_Fe2 Rx_Fe3 Ry_Fe3 Rz_Fe3 "
         "Ix_Fe3 Iy_Fe3 Iz_Fe3 Rx_Fe12345 Ry_Fe12345 Rz_Fe12345 Ix_Fe12345 Iy_Fe12345 Iz_Fe12345",
         "-", ""},
        {{"vary ixyz -2.0 2.0"}, "-",
         "Ix_Fe1(-2 2 0 0) Iy_Fe1(-2 2 0 0) Iz_Fe1(-2 2 0 0) Ix_Fe2(-2 2 0 0) Iy_Fe2(-2 2 0 0) Iz_Fe2(-2 2 0 0) "
         "Ix_Fe3(-2 2 0 0) Iy_Fe3(-2 2 0 0) Iz_Fe3(-2 2 0 0) Ix_Fe12345(-2 2 0 0) Iy_Fe12345(-2 2 0 0) Iz_Fe12345(-2 2 0 0)",
         "0.5@1 0.6@1 0.7@1 0.1@2 0.2@2 0.3@2 0@3 0@3 0@3 0@4 0@4 0@4", ""},
        {{"vary Rx_Fe1 3.0"}, "Fe1:Rx2=1", "Rx_Fe1(3 3 0 0)", "4@1", ""},
        {{"vary Rx_Fe2 -2 2 0.1 1 7"}, "Fe2:Rx1=1", "Rx_Fe2(-2 2 0.1 1)", "-1@2", ""},
        // Rm_ and Rx_ share one code: the first names it and gives its value.
        {{"vary Rm_Fe1", "vary Rx_Fe1"}, "Fe1:Rx2=1", "Rm_Fe1", "8.77@1", ""},
        {{"vary Rx_Fe1", "vary Rm_Fe1 Rphi_Fe1 Ith_Fe1"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Iz2=3", "Rx_Fe1 Rphi_Fe1 Ith_Fe1",
         "4@1 51.3@1 0@1", ""},
        {{"vary MagPh_Fe1 C3_Fe1 C9_Fe2"}, "Fe1:Ph2=1 Fe1:C3_2=2 Fe2:C9_1=3", "MagPh_Fe1 C3_Fe1 C9_Fe2", "0.125@1 0.9@1 0@2",
         ""},
        {{"vary rxyz Fe1 ixyz Fe2"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3 Fe2:Ix1=4 Fe2:Iy1=5 Fe2:Iz1=6",
         R1 + " Ix_Fe2 Iy_Fe2 Iz_Fe2", "-", ""},
        // A keyword that begins a code-named word opens no group.
        {{"vary Rxyz_Fe1"}, "", "", "", "Code-name not found for Rxyz_Fe1"},
        {{"fix Fe1"}, "", "", "", "Option not defined"},
        {{"vary rxyz Fe12345"}, "", "", "", " Atom label not found for Fe12345: \"Fe12345\" is no atom's label"},
        {{"vary rxyz Fe1", "vary Rq_Fe1"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3", R1, "-", "Code-name not found for Rq_Fe1"},
        {{"vary 1 2 3 4 5"}, "", "", "", "Only numbers in 1 2 3 4 5"},
        {{"vary C10_Fe1"}, "", "", "", "Option Not defined by this type of variables"},
        {{"vary C12_Fe1"}, "", "", "", "Option Not defined by this type of variables"},
        {{"vary rxyz Fe1", "fix C10_Fe1"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3", R1, "-",
         "Option not defined for this type of variable"},
        {{"vary rxyz Fe1", "fix C11_Fe1"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3", R1, "-",
         "Option not defined for this type of variable"},
        // Fix gives numbers back; the higher ones move down with their names and values.
        {{"vary rxyz Fe1", "vary ixyz Fe2", "fix Ry_Fe1 Iy_Fe2"}, "Fe1:Rx2=1 Fe1:Rz2=2 Fe2:Ix1=3 Fe2:Iz1=4",
         "Rx_Fe1 Rz_Fe1 Ix_Fe2 Iz_Fe2", "4@1 6@1 0.1@2 0.3@2", ""},
        {{"vary mxyz Fe1", "fix rxyz"}, "Fe1:Ix2=1 Fe1:Iy2=2 Fe1:Iz2=3", "Ix_Fe1 Iy_Fe1 Iz_Fe1", "0.5@1 0.6@1 0.7@1", ""},
        // Domains: in the order of the domains and chiralities, fixed limits, numbers ignored.
        {{"vary magd magdom03 MAGDOM02 0.5 0.9"}, "magdom02=1 magdom03=2", "magdom02(0 1 0.01 1) magdom03(0 1 0.01 1)",
         "0.4@0 0.3@0", ""},
        {{"vary magd"}, "magdom01=1 magdom02=2 magdom03=3 magdom04=4",
         "magdom01(0 1 0.01 1) magdom02(0 1 0.01 1) magdom03(0 1 0.01 1) magdom04(0 1 0.01 1)", "0.6@0 0.4@0 0.3@0 0.7@0",
         ""},
        {{"vary magd", "fix magd magdom02"}, "magdom01=1 magdom03=2 magdom04=3", "-", "0.6@0 0.3@0 0.7@0", ""},
        // Atoms and populations share the tables: a removal from either renumbers both.
        {{"vary magd magdom01", "vary rxyz Fe1", "fix magd magdom01"}, "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3", R1, "4@1 5@1 6@1",
         ""},
        {{"vary rxyz Fe1 magd magdom04", "fix Rx_Fe1"}, "Fe1:Ry2=1 Fe1:Rz2=2 magdom04=3", "Ry_Fe1 Rz_Fe1 magdom04(0 1 0.01 1)",
         "5@1 6@1 0.7@0", ""},
        {{"vary magd magdom01 magdom02 rxyz Fe1", "equal Rx_Fe1 Ry_Fe1", "vary magd magdom03", "equal magdom03 magdom01"},
         "Fe1:Rx2=2 Fe1:Ry2=2 Fe1:Rz2=3 magdom01=4 magdom02=1 magdom03=4", "-", "-", "", 2},
        // EQUAL goes by the kind of the last group read.
        {{"vary rxyz Fe1 magd magdom01 magdom02", "equal magdom01 magdom02 -1"},
         "Fe1:Rx2=1 Fe1:Ry2=2 Fe1:Rz2=3 magdom01=4 magdom02=4*-1", R1 + " magdom01(0 1 0.01 1)", "-", "", 1},
        {{"vary magd magdom01 magdom02 rxyz Fe1", "equal Rx_Fe1 Ry_Fe1 0.5"},
         "Fe1:Rx2=3 Fe1:Ry2=3*0.5 Fe1:Rz2=4 magdom01=1 magdom02=2", "magdom01(0 1 0.01 1) magdom02(0 1 0.01 1) Rx_Fe1 Rz_Fe1",
         "-", "", 1},
        // Numbers the targets had are given back, the reference's moving down with the rest.
        {{"vary rxyz Fe3", "vary rxyz Fe2", "equal Rx_Fe2 Rx_Fe3 0.5 Ry_Fe3"},
         "Fe2:Rx1=2 Fe2:Ry1=3 Fe2:Rz1=4 Fe3:Rx1=2*0.5 Fe3:Ry1=2 Fe3:Rz1=1", "Rz_Fe3 Rx_Fe2 Ry_Fe2 Rz_Fe2",
         "3.5@3 -1@2 -2@2 -3@2", "", 2},
        // A field already tied, or the reference itself, only takes the multiplier.
        {{"vary Rx_Fe2", "equal Rx_Fe2 Rx_Fe2 2 Rx_Fe2 -1"}, "Fe2:Rx1=1*-1", "Rx_Fe2", "-", "", 2},
        // The reference's vector decides; Fe1 (two vectors) takes the tie on its first.
        {{"vary Ry_Fe2", "equal Ry_Fe2 Iz_Fe1"}, "Fe1:Iz1=1 Fe2:Ry1=1", "Ry_Fe2", "-", "", 1},
        {{"vary Rx_Fe1", "equal Rx_Fe1 C9_Fe2"}, "Fe1:Rx2=1", "Rx_Fe1", "-", "Code-name not found for C9_Fe2"},
        {{"vary Rx_Fe1", "equal Rx_Fe1 Rx_Fe2"}, "Fe1:Rx2=1", "Rx_Fe1", "-",
         " Fewer propagation vectors than the first name's atom has for Rx_Fe2"},
        {{"equal Rx_Fe1 Ry_Fe1"}, "", "", "", "No refinable parameter was selected for Rx_Fe1"},
        {{"equal Fe1 Fe2"}, "", "", "", "The name Fe1 does not fit any known code-name of Halvane"},
        {{"equal Rx_Fe1"}, "", "", "", "EQUAL keyword needs two labels: Rx_Fe1"},
        {{"equal C10_Fe1 Rx_Fe2"}, "", "", "", "Incompatible Code-name for parameter name: C10_Fe1"},
        {{"equal Rq_Fe1 Rx_Fe2"}, "", "", "", "Code-name not found for parameter name: Rq_Fe1"},
        {{"equal Rx_Fe9 Rx_Fe2"}, "", "", "", " Atom label not found for Rx_Fe9 Rx_Fe2"},
        {{"vary Rx_Fe2", "equal Rx_Fe2 Ry_Fe9"}, "Fe2:Rx1=1", "Rx_Fe2", "-", " Atom label not found for Ry_Fe9"},
        {{"vary Rx_Fe2", "equal Rx_Fe2 Ry_Fe3 Fe3"}, "Fe2:Rx1=1 Fe3:Ry1=1", "Rx_Fe2", "-",
         "No Halvane code-name was found for Fe3", 1},
        // An EQUAL error ends its line only; the next group clears it.
        {{"equal Rx_Fe1", "vary Rx_Fe1", "! vary Ry_Fe1", "  fix Rx_Fe1"}, "", "", "", ""},
    };
    for (const Magnetic_Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        Fresh_Tables(60);
        Magnetic_Record r = Chiral_Record();
        const auto lines = Lines_Of(c.lines);
        Read_Magnetic_Refinement_Codes(lines, 1, lines.Num_Lines, r.atoms, r.domains);
        if (c.error != "-") {
            EXPECT_EQ(Mag_Error_Text(), c.error);
        }
        if (c.codes != "-") {
            EXPECT_EQ(Magnetic_Codes_Text(r), c.codes);
        }
        if (c.names != "-") {
            EXPECT_EQ(Names_Text(), c.names);
        }
        if (c.values != "-") {
            EXPECT_EQ(Values_Text(), c.values);
        }
        EXPECT_EQ(Constraint_Count, c.constraints);
        EXPECT_EQ(Magnetic_Dense_Fault(r), "");
    }
}

TEST(Magnetic_Instructions, Refusals_Of_The_Assignments)
{
    Fresh_Tables(60);
    Magnetic_Record r = Chiral_Record();
    struct Call {
        int kind;
        const char* mode;
        int atom, index;
        const char* error;
    };
    const Call calls[] = {
        {1, "var", 0, 0, "Number of atom no defined"},
        {1, "var", 5, 0, "Number of atom no defined"},
        {0, "var", 1, 0, "Option not defined"},
        {0, "fix", 1, 26, "Option not defined"},
        {4, "fix", 1, 0, "Incompatible information for this type of variable"},
        {4, "var", 1, 0, "Option Not defined by this type of variables"},
        {9, "var", 1, 0, "Option Not defined by this type of variables"},
        {0, "fix", 1, 24, "Option not defined for this type of variable"},
        {0, "var", 1, 23, "Option Not defined by this type of variables"},
    };
    for (const Call& c : calls) {
        Set_Magnetic_Atom_Code(c.kind, c.mode, c.atom, c.index, 0, 0, 0, 0, r.atoms);
        EXPECT_EQ(Mag_Error_Text(), c.error) << c.kind << c.mode << c.atom << ' ' << c.index;
    }
    Set_Domain_Code(4, "var", 0, 1, 0, 1, 0.01f, 1, r.domains);
    EXPECT_EQ(Mag_Error_Text(), "Number of domains no defined");
    Set_Domain_Code(4, "var", 3, 1, 0, 1, 0.01f, 1, r.domains);
    EXPECT_EQ(Mag_Error_Text(), "Number of domains no defined");
    EXPECT_EQ(Param_Count, 0);

    // A vector count outside 1..12 would put the codes on vector 0 or 13.
    for (const int nk : {0, 13}) {
        r.atoms.Atoms[1].Num_Kvec = nk;
        const auto lines = Lines_Of({"vary rxyz Fe2"});
        Read_Magnetic_Refinement_Codes(lines, 1, 1, r.atoms, r.domains);
        EXPECT_EQ(Mag_Error_Text(), " Number of propagation vectors outside 1 to 12 for the magnetic atom Fe2");
        Read_Magnetic_Equal("Rx_Fe2 Rx_Fe1", r.atoms);
        EXPECT_EQ(Mag_Error_Text(), " Number of propagation vectors outside 1 to 12 for the magnetic atom Fe2");
        EXPECT_EQ(Param_Count, 0);
    }

    // The vectors full: what fits is made, the rest refused, numbers stay dense.
    Fresh_Tables(2);
    r = Chiral_Record();
    const auto lines = Lines_Of({"vary rxyz Fe1"});
    Read_Magnetic_Refinement_Codes(lines, 1, 1, r.atoms, r.domains);
    EXPECT_TRUE(Codes_Error);
    EXPECT_EQ(Magnetic_Codes_Text(r), "Fe1:Rx2=1 Fe1:Ry2=2");
    EXPECT_EQ(Magnetic_Dense_Fault(r), "");
    // Thirty words in a group at most.
    Fresh_Tables(60);
    std::string many = "vary rxyz";
    for (int k = 0; k < 31; ++k) many += " Fe1";
    Read_Magnetic_Refinement_Codes(Lines_Of({many}), 1, 1, r.atoms, r.domains);
    EXPECT_EQ(Mag_Error_Text().substr(0, 32), " More than 30 words in a group: ");
}

TEST(Magnetic_Instructions, Split_Magnetic_Keywords_Groups)
{
    struct Split_Case {
        const char* text;
        std::vector<std::string> groups;
    };
    const Split_Case cases[] = {
        {"Rx_Fe1 Ry_Fe2", {"Rx_Fe1 Ry_Fe2"}},
        {"rxyz Fe1 ixyz Fe2", {"rxyz Fe1", "ixyz Fe2"}},
        {"Rx_Fe1 MXYZ Fe2 magd magdom01", {"Rx_Fe1", "MXYZ Fe2", "magd magdom01"}},
        {"Rxyz_Fe1 ixyz Fe2", {"Rxyz_Fe1", "ixyz Fe2"}},
        // A label beginning with a keyword opens a group of its own.
        {"Rx_Fe1 Rxyz1", {"Rx_Fe1", "Rxyz1"}},
        {"Fe1 rxyz Fe1 ixyz Fe1 mxyz Fe1 magd", {"Fe1", "rxyz Fe1", "ixyz Fe1", "mxyz Fe1", "magd"}},
    };
    for (const Split_Case& c : cases) {
        std::array<std::string, 5> groups;
        int n = 0;
        Clear_Codes_Error();
        Split_Magnetic_Keywords(c.text, groups, n);
        EXPECT_FALSE(Codes_Error) << c.text;
        ASSERT_EQ(n, static_cast<int>(c.groups.size())) << c.text;
        for (int g = 0; g < n; ++g) {
            EXPECT_EQ(groups[g].size(), 132u);
            EXPECT_EQ(text::Trimmed(groups[g]), c.groups[g]) << c.text;
        }
    }
}

// The moment of a special site, refined by lines built from the relations the site imposes,
// ends with as many parameters as Get_Moment_Constraints leaves free, zero components
// unrefined and tied ones sharing a number with the site's multiplier.
TEST(Magnetic_Instructions, Moment_Codes_Of_Magnetic_Cif_Sites)
{
    struct Cif_Case {
        const char* file;
        const char* label;
        int free;  // as the file's constraint label says
    };
    const Cif_Case cases[] = {{"magnetic.example.NiO.mcif", "Ni", 2}, {"magnetic.ncl.example.GdB4.mcif", "Gd1", 1}};
    for (const Cif_Case& c : cases) {
        SCOPED_TRACE(c.file);
        cells::Cell_Type cell;
        magnetic::Magnetic_Space_Group_Type g;
        atoms::Magnetic_Atom_List_Type atoms;
        magnetic::Read_Magnetic_Cif(std::string(BREMTOK_SOURCE) + "/tests/magnetic/fixtures/mcif/" + c.file, cell, g, atoms);
        ASSERT_FALSE(magnetic::Mag_Error) << magnetic::Mag_Error_Message.trimmed();
        const int atom = Find_Magnetic_Atom_Label(atoms, c.label);
        ASSERT_GT(atom, 0);
        auto& a = atoms.Atoms[static_cast<std::size_t>(atom - 1)];
        // The CIF reader leaves the count at 0; a commensurate structure has one vector.
        EXPECT_EQ(a.Num_Kvec, 0);
        for (auto& m : atoms.Atoms) m.Num_Kvec = 1;

        math3d::Vec3_SP moment = a.SkR[0], site{21.0f, 31.0f, 41.0f};
        int count = 0;
        magnetic::Get_Moment_Constraints(a.X, moment, g, count, site);
        // Parameter p of a code +-(10 p + m) and its signed multiplier.
        std::map<int, int> first_of;
        std::vector<std::string> lines = {std::string("vary rxyz ") + c.label};
        const char* comp[3] = {"Rx_", "Ry_", "Rz_"};
        std::vector<float> mult(3);
        for (int i = 0; i < 3; ++i) {
            const float s = site[i];
            const int p = static_cast<int>(std::fabs(s) / 10.0f);
            mult[i] = (s < 0 ? -1.0f : 1.0f) * (std::fabs(s) - 10.0f * static_cast<float>(p));
            if (s == 0.0f) lines.push_back(std::string("fix ") + comp[i] + c.label);
        }
        for (int i = 0; i < 3; ++i) {
            if (site[i] == 0.0f) continue;
            const int p = static_cast<int>(std::fabs(site[i]) / 10.0f);
            if (!first_of.count(p)) {
                first_of[p] = i;
                continue;
            }
            const int f = first_of[p];
            std::ostringstream l;
            l << "equal " << comp[f] << c.label << ' ' << comp[i] << c.label << ' ' << mult[i] / mult[f];
            lines.push_back(l.str());
        }
        EXPECT_EQ(static_cast<int>(first_of.size()), c.free);

        Fresh_Tables(20);
        magnetic::Magnetic_Domain_Type none;
        const auto file = Lines_Of(lines);
        Read_Magnetic_Refinement_Codes(file, 1, file.Num_Lines, atoms, none);
        EXPECT_EQ(Mag_Error_Text(), "");
        EXPECT_EQ(Param_Count, c.free);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a.SkR_Codes[0][i] == 0, site[i] == 0.0f) << i;
            for (int j = 0; j < 3; ++j)
                if (site[i] != 0.0f && site[j] != 0.0f) {
                    const bool same = static_cast<int>(std::fabs(site[i]) / 10.0f) == static_cast<int>(std::fabs(site[j]) / 10.0f);
                    EXPECT_EQ(a.SkR_Codes[0][i] == a.SkR_Codes[0][j], same) << i << j;
                    if (same) {
                        EXPECT_FLOAT_EQ(a.SkR_Mult[0][i] / a.SkR_Mult[0][j], mult[i] / mult[j]) << i << j;
                    }
                }
        }
    }
}

}  // namespace
