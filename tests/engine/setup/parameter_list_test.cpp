// The list of the refined parameters with their names and starting values, the cell shown in
// the cell slots, the search names cut before "_ph1", and the walk that names each parameter
// from the first place that carries it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/names/param_names.h"
#include "refinement/engine/setup/setup_phase.h"

using namespace bremtok::engine;
using namespace bremtok_test;
namespace io = halvane::io;

namespace {

using Lines = std::vector<std::string>;

const std::string Dashes = "     " + std::string(62, '-');

std::string Parameter_Line(int i, const std::string& name, const std::string& value)
{
    std::string n = std::string(20 - name.size(), ' ') + name;
    return "      ->  Parameter number " + halvane::io::Format("(i4)", {i}) + "   -> Symbolic Name: " + n + value;
}

TEST(ParameterList, ExampleNamesAndStartingValues)
{
    Work_Dir dir("parameter_list_pbso4");
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(io::Open_Unit(Pcr_Unit, std::string(BREMTOK_EXAMPLES) + "/pbso4/pbso4.pcr",
                            {io::Open_Status::Old, io::Open_Action::Read}),
              0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "pbso4";
    m.Patterns.Data_File_Name(1) = "pbso4";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    Open_Setup_Units();
    Decode_Codes();  // as the set-up leaves the codes before its list
    ASSERT_EQ(m.Flags.N_Refined_Params, 28);

    List_Parameter_Names();
    const Lines lines = Unit_Lines(7);
    ASSERT_EQ(lines.size(), 5u + 28u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              (Lines{"", Dashes, "      SYMBOLIC NAMES AND INITIAL VALUES OF PARAMETERS TO BE VARIED:", Dashes, ""}));
    EXPECT_EQ(lines[5], Parameter_Line(1, "Zero_pat1", "    0.00000000E+00"));  // the zero point
    EXPECT_EQ(lines[5 + 6], Parameter_Line(7, "X_Pb_ph1", "    0.18820000E+00"));
    // One Biso for the three oxygens: named at the first of them.
    EXPECT_EQ(m.Refined.NAMPAR(15), "Biso_O1_ph1");
    EXPECT_EQ(m.Refined.NAMPAR(21), "Scale_ph1_pat1");
    // The cell slots show a, b and c, not the metric the refinement varies.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.Refined.VALX(24 + k), m.Phase_Params.Cell_Pattern(1 + k, 1, 1));
    EXPECT_FLOAT_EQ(m.Refined.VALX(24), 8.48f);
    EXPECT_EQ(lines[5 + 23].substr(0, 67), Parameter_Line(24, "Cell_A_ph1_pat1", "").substr(0, 67));
}

Job_Model& Names_Job(const std::string& dir)
{
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Nat(1) = 2;
    m.Atoms.Atom(1) = "Fe1";
    m.Atoms.Atom(2) = "Fe2";
    return m;
}

TEST(ParameterList, NoRefinedParametersListsNothing)
{
    Job_Model& m = Names_Job("parameter_list_none");
    List_Parameter_Names();
    EXPECT_TRUE(Unit_Lines(7).empty());
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
}

TEST(ParameterList, HexagonalCellsShowOnlyAAndC)
{
    Job_Model& m = Names_Job("parameter_list_hexagonal");
    m.Flags.N_Refined_Params = 2;
    m.Phases.Laue(1) = 12;  // 6/mmm
    Phase_Pattern_Params& pp = m.Phase_Params;
    for (int s : {6, 7, 11}) pp.Phase_Par_Number(1, s, 1) = 1;
    pp.Phase_Par_Number(1, 8, 1) = 2;
    const float cell[] = {3.2094f, 3.2094f, 5.2107f, 90.0f, 90.0f, 120.0f};
    for (int k = 0; k < 6; ++k) pp.Cell_Pattern(k + 1, 1, 1) = cell[k];
    m.Flags.Codes_Decoded = true;
    List_Parameter_Names();
    EXPECT_FLOAT_EQ(m.Refined.VALX(1), 3.2094f);  // not gamma
    EXPECT_FLOAT_EQ(m.Refined.VALX(2), 5.2107f);

    Job_Model& o = Names_Job("parameter_list_orthorhombic");
    o.Flags.N_Refined_Params = 1;
    o.Phases.Laue(1) = 3;  // mmm: every numbered cell slot
    o.Phase_Params.Phase_Par_Number(1, 11, 1) = 1;
    o.Phase_Params.Cell_Pattern(6, 1, 1) = 90.0f;
    o.Flags.Codes_Decoded = true;
    List_Parameter_Names();
    EXPECT_FLOAT_EQ(o.Refined.VALX(1), 90.0f);
}

TEST(ParameterList, SearchJobsCutNamesBeforeThePhase)
{
    Job_Model& m = Names_Job("parameter_list_search");
    m.Flags.Cry = 3;
    m.Flags.N_Refined_Params = 3;
    m.Refined.NAMPAR(1) = "Sc_ph1_pat2";      // no place carries 1 to 3: the names stay
    m.Refined.NAMPAR(2) = "Biso_Fe1_ph1";
    m.Refined.NAMPAR(3) = "Zero_pat1";
    List_Parameter_Names();
    EXPECT_EQ(m.Refined.NAMPAR(1).value, "      Sc" + std::string(12, ' '));
    EXPECT_EQ(m.Refined.NAMPAR(2).value, "Biso_Fe1" + std::string(12, ' '));
    EXPECT_EQ(m.Refined.NAMPAR(3), "Zero_pat1");
    const Lines lines = Unit_Lines(7);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5], Parameter_Line(1, "Sc", "    0.00000000E+00"));
}

TEST(ParameterNames, FirstPlaceNamesEachNumber)
{
    // Codeword path: x of Fe1 and Fe2 with codes 21 and 31.
    Job_Model& m = Names_Job("parameter_names_codes");
    m.Atoms.Atom_Code(1, 1) = 21.0f;
    m.Atoms.Atom_Code(2, 1) = 31.0f;
    Parameter_Names(3);
    EXPECT_EQ(m.Refined.NAMPAR(2), "X_Fe1_ph1");
    EXPECT_EQ(m.Refined.NAMPAR(3), "X_Fe2_ph1");

    // The same codeword twice: the first atom names it, the second names nothing.
    Job_Model& t = Names_Job("parameter_names_tied");
    t.Atoms.Atom_Code(1, 1) = 21.0f;
    t.Atoms.Atom_Code(2, 1) = 21.0f;
    t.Refined.NAMPAR(3) = "kept";
    Parameter_Names(3);
    EXPECT_EQ(t.Refined.NAMPAR(2), "X_Fe1_ph1");
    EXPECT_EQ(t.Refined.NAMPAR(3), "kept");

    // Decoded codes: the number tables decide, the codewords are ignored.
    Job_Model& d = Names_Job("parameter_names_numbers");
    d.Flags.Codes_Decoded = true;
    d.Atoms.Atom_Code(1, 4) = -131.5f;
    d.Phases.Nvk(1) = 1;
    d.Phases.Kvec_Number(1, 1, 2) = 13;
    Parameter_Names(13);
    EXPECT_EQ(d.Refined.NAMPAR(13), "Ky_1_ph1");
    d.Flags.Codes_Decoded = false;
    d.Refined.NAMPAR(13) = "";
    Parameter_Names(13);
    EXPECT_EQ(d.Refined.NAMPAR(13), "Biso_Fe1_ph1");

    // Phase-pattern slots before the pattern's globals; domains after the vectors.
    Job_Model& g = Names_Job("parameter_names_order");
    g.Globals.Pattern_Par_Code(1, 1) = 11.0f;
    g.Phase_Params.Phase_Par_Code(1, 1, 1) = 11.0f;
    g.Globals.Pattern_Par_Code(14, 1) = 21.0f;
    g.Phases.Mag_Domain_Index(1) = 1;
    g.Phases.Mag_Domains(1).nd = 2;
    g.Phases.Mag_Domains(1).Mpop[1][0] = 31.0f;
    Parameter_Names(4);
    EXPECT_EQ(g.Refined.NAMPAR(1), "Scale_ph1_pat1");
    EXPECT_EQ(g.Refined.NAMPAR(2), "Bck_0_pat1");
    EXPECT_EQ(g.Refined.NAMPAR(3), "Pop_MagD_2_ph1");
    EXPECT_TRUE(g.Refined.NAMPAR(4).blank());
}

}  // namespace
