// The phase steps of the set-up run in the driver's order over the shipped examples: the phase
// block of the listing and the summary, the reflections and tables left behind, the second
// decoding and the parameter list, with nothing refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "halvane/base/units.h"
#include "halvane/crystal/anomalous_dispersion.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_run.h"

using namespace bremtok::engine;
using namespace bremtok_test;
namespace io = halvane::io;
namespace sc = halvane::scattering;

namespace {

using Lines = std::vector<std::string>;

// The example read in its directory; tables filled and codes decoded as the set-up's first
// steps leave them; the units opened in the test's directory.
Job_Model& Example_Job(const std::string& path)
{
    // The directory is switched for the time of the read, so that names given relative to the
    // control file resolve beside it. It must be restored before Open_Setup_Units, otherwise the
    // units would open among the examples. The stem names both data file slots: nacl/nacl.pcr
    // gives "nacl".
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path file = std::filesystem::path(BREMTOK_EXAMPLES) / path;
    std::filesystem::current_path(file.parent_path());
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, file.string(), {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = file.stem().string();
    m.Patterns.Data_File_Name(1) = file.stem().string();
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    std::filesystem::current_path(home);
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    sc::Set_Element_Table();
    sc::Set_Dispersion_Table();
    sc::Set_Xray_Form_Factor_Table();
    sc::Set_Magnetic_Form_Factor_Tables();
    Decode_Codes();
    Sync_Codewords();
    // A pattern with Job 0 gets anode index 3 and any other Job gets 0, so in the joint example
    // the X-ray pattern has 3 and the neutron pattern 0, the same values the whole set-up reaches
    // in setup_run_test.
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) m.Patterns.Anode_Index(p) = m.Patterns.Job(p) == 0 ? 3 : 0;
    Open_Setup_Units();
    return m;
}

// The phase loop of the set-up for phase ph, stopping at the first refusal.
void Set_Up_Phase(Integer ph)
{
    // The pattern loops stay separate because the atom parameters and the propagation vectors
    // belong to the phase and are listed once between them. A refusal is tested in each loop
    // condition as well as between the steps, so a failure in pattern 1 keeps pattern 2 from
    // running and later steps from adding lines.
    const Integer np = Job().Flags.N_Patterns;
    List_Phase_Opening(ph);
    for (Integer p = 1; p <= np && !Setup_Failed(); ++p) List_Phase_In_Pattern(ph, p);
    if (!Setup_Failed()) List_Initial_Atom_Parameters(ph);
    for (Integer p = 1; p <= np && !Setup_Failed(); ++p) {
        List_Shape_And_Microstructure(ph, p);
        if (!Setup_Failed()) List_Cell_Constraints_And_Local_Axes(ph, p);
    }
    if (!Setup_Failed()) List_Propagation_Vectors(ph);
    for (Integer p = 1; p <= np && !Setup_Failed(); ++p) {
        Set_Phase_Instrument_Terms(ph, p);
        Obtain_Phase_Reflections(ph, p);
        if (!Setup_Failed()) Set_Phase_Plot_Range_And_Tables(ph, p);
        if (!Setup_Failed()) List_And_Scale_Phase_Reflections(ph, p);
    }
}

// A line that is not found gives lines.size(). Passing that result on as `from` searches an empty
// range and gives lines.size() again, so a miss carries through a chain of searches and shows up
// in the comparison at its end.
std::size_t Index_Of(const Lines& lines, const std::string& line, std::size_t from = 0)
{
    const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), line);
    return static_cast<std::size_t>(it - lines.begin());
}

TEST(SetupPhase, NaClThroughThePhaseSteps)
{
    Work_Dir dir("setup_phase_nacl");
    Job_Model& m = Example_Job("nacl/nacl.pcr");
    Console_Capture console;
    Set_Up_Phase(1);
    ASSERT_FALSE(Setup_Failed()) << m.Error.Error_Lines(1).str();
    ASSERT_TRUE(Decode_Codes_After_Phases());
    List_Parameter_Names();
    ASSERT_FALSE(Setup_Failed());

    const Lines out = Unit_Lines(7);
    // The listing's blocks in the order of the steps.
    const std::size_t phase = Index_Of(out, " => Phase  No. 1");
    const std::size_t pattern = Index_Of(out, " =>-------> Pattern#  1", phase);
    const std::size_t atoms = Index_Of(out, " => Initial parameters ==>", pattern);
    const std::size_t shape = Index_Of(out, " => Further shape parameters (S_L and D_L):   0.00000   0.00000", atoms);
    const std::size_t laue = Index_Of(out, " => Cell constraints according to Laue symmetry: m-3m ", shape);
    const std::size_t names = Index_Of(out, "      SYMBOLIC NAMES AND INITIAL VALUES OF PARAMETERS TO BE VARIED:", laue);
    EXPECT_LT(phase, pattern);
    EXPECT_LT(pattern, atoms);
    EXPECT_LT(atoms, shape);
    EXPECT_LT(shape, laue);
    EXPECT_LT(laue, names);
    ASSERT_LT(names, out.size());
    EXPECT_EQ(out[pattern + 1], " => Crystal Structure Refinement");
    EXPECT_EQ(out[pattern + 2], " => Preferred orientation vector:   0.0000  0.0000  1.0000");
    // An atom takes two lines, values and then codes, below a heading of three lines, so the first
    // atom stands at +3 and the second at +5. The occupancy 0.02083 is 4/192, in line with the
    // multiplicity 4 that ends the line.
    EXPECT_EQ(out[atoms + 3], " Na     NA+1               0.00000   0.00000   0.00000   1.20000   0.02083           0    0    0    4");
    EXPECT_EQ(out[atoms + 5], " Cl     CL-1               0.50000   0.50000   0.50000   0.90000   0.02083           0    0    0    4");
    // Checking the exact size shows that the parameter list closes the listing: names + 1 is the
    // dashes, names + 2 the empty line, and names + 3 to names + 10 the parameters.
    EXPECT_EQ(out.size(), names + 3 + 8);  // the dashes, an empty line and eight parameters

    EXPECT_EQ(Unit_Lines(8), (Lines{" =>-------> Pattern#  1", " => Crystal Structure Refinement for phase: 1"}));
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 32);  // as cctbx lists them (phase_reflections_test)
    EXPECT_EQ(m.Scattering.Species_Count(1), 2);
    EXPECT_FLOAT_EQ(m.Patterns.Plot_Min(1), 20.0f);
    EXPECT_FLOAT_EQ(m.Patterns.Plot_Max(1), 120.0f);
    EXPECT_FLOAT_EQ(m.Patterns.Halfwidth_UVW(1, 1, 1), 0.004133f);
    EXPECT_TRUE(m.Flags.Asymmetry_Quadrature_Ready);
    EXPECT_NE(console.text().find(" => Generating reflections for pattern:       1"), std::string::npos);
}

TEST(SetupPhase, JointPatternsListOneCellAndBothPatterns)
{
    Work_Dir dir("setup_phase_pbso4_xn");
    Job_Model& m = Example_Job("pbso4/pbso4_xn.pcr");
    Console_Capture console;
    Set_Up_Phase(1);
    ASSERT_FALSE(Setup_Failed()) << m.Error.Error_Lines(1).str();
    const Lines out = Unit_Lines(7);
    EXPECT_EQ(std::count(out.begin(), out.end(), " =>-------> Pattern#  1"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), " =>-------> Pattern#  2"), 1);
    // The Laue line comes twice because that step runs per pattern even though both patterns share
    // one cell. The symbol is padded to five characters, hence two blanks after mmm and one after
    // m-3m in the test above.
    EXPECT_EQ(std::count(out.begin(), out.end(), " => Cell constraints according to Laue symmetry: mmm  "), 2);
    EXPECT_EQ(std::count(out.begin(), out.end(), " => Different job for phase: 1"), 0);  // Jtyp follows each pattern
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 791);
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 2), 217);
    EXPECT_EQ(m.Scattering.Species_Count(1), 3);
    EXPECT_EQ(m.Scattering.Species_Count(2), 3);
}

}  // namespace
