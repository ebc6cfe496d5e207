// The shipped example control files read back field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/pcr_test_file.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
namespace io = halvane::io;

// Reads an example control file as the job driver does: unit 1 on the file, the code set.
Job_Model& Read_Example(const std::string& path, const std::string& code)
{
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, std::string(BREMTOK_EXAMPLES) + "/" + path,
                            {io::Open_Status::Old, io::Open_Action::Read}),
              0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    return m;
}

TEST(Examples, NaClReadsBack)
{
    const Job_Model& m = Read_Example("nacl/nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    const Job_Flags& f = m.Flags;
    const Pattern_Setup& p = m.Patterns;
    EXPECT_TRUE(f.Single_Pattern_Layout);
    EXPECT_EQ(f.N_Patterns, 1);
    EXPECT_EQ(f.Nph, 1);
    EXPECT_FLOAT_EQ(f.Start_Chi2, 1.0f);
    EXPECT_EQ(p.Job(1), 0);
    EXPECT_EQ(p.Npr(1), 7);
    EXPECT_EQ(p.Ins(1), 10);
    EXPECT_EQ(p.Ls2(1), 4);
    EXPECT_FLOAT_EQ(p.Lambda1(1), 1.54056f);
    EXPECT_FLOAT_EQ(p.Lambda2(1), 1.54439f);
    EXPECT_FLOAT_EQ(p.Lambda_Weight(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(p.Wdt(1), 10.0f);
    EXPECT_FLOAT_EQ(p.Cthm(1), 0.8f);
    EXPECT_EQ(f.NCY, 15);
    EXPECT_FLOAT_EQ(p.Thmin(1), 20.0f);
    EXPECT_FLOAT_EQ(p.Step(1), 0.02f);
    EXPECT_FLOAT_EQ(p.Thmax(1), 120.0f);
    EXPECT_EQ(f.N_Refined_Params, 8);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par(14, 1), 120.0f);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par_Code(14, 1), 11.0f);

    const Phase_Setup& ph = m.Phases;
    EXPECT_EQ(ph.Phase_Name(1), "NaCl");
    EXPECT_EQ(ph.Nat(1), 2);
    EXPECT_EQ(ph.Spg(1).Spg_Number, 225);
    EXPECT_EQ(ph.Npr(1, 1), 7);
    EXPECT_FLOAT_EQ(ph.ATZ(1), 233.771f);

    const Phase_Atoms& a = m.Atoms;
    EXPECT_EQ(a.Atom(1), "Na");
    EXPECT_EQ(a.Typ(2), "CL-1");
    EXPECT_FLOAT_EQ(a.Atom_Par(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(a.Atom_Par(1, 4), 1.2f);
    EXPECT_FLOAT_EQ(a.Atom_Code(1, 4), 31.0f);
    EXPECT_FLOAT_EQ(a.Atom_Par(2, 5), 0.02083f);

    const Phase_Pattern_Params& pp = m.Phase_Params;
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 1, 1), 0.0028f);  // started off the simulation's values
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 1, 1), 21.0f);
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 3, 1), 0.004133f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 5, 1), 71.0f);
    // Cubic: the cell became its metric, 1/a^2 on the diagonal, b and c tied to a.
    EXPECT_NEAR(pp.Phase_Par(1, 6, 1), 1.0 / (5.638 * 5.638), 1e-8);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 7, 1), 81.0f);
    EXPECT_NEAR(pp.Phase_Par(1, 11, 1), 0.0, 1e-12);
    EXPECT_FLOAT_EQ(pp.Cell_Pattern(1, 1, 1), 5.638f);

    EXPECT_EQ(f.Pattern_To_Plot, 1);
    EXPECT_FLOAT_EQ(p.Plot_Min(1), 20.0f);
}

TEST(Examples, PbSO4ReadsBack)
{
    const Job_Model& m = Read_Example("pbso4/pbso4.pcr", "pbso4");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    const Pattern_Setup& p = m.Patterns;
    EXPECT_EQ(p.Ins(1), 12);
    EXPECT_FLOAT_EQ(p.Thmin(1), 10.0f);
    EXPECT_FLOAT_EQ(p.Step(1), 0.025f);
    EXPECT_FLOAT_EQ(p.Thmax(1), 160.0f);
    EXPECT_EQ(m.Flags.N_Refined_Params, 28);
    EXPECT_EQ(m.Flags.Ias, 1);  // the peak windows follow the widths every cycle
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par_Code(1, 1), 11.0f);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par_Code(18, 1), 61.0f);

    const Phase_Setup& ph = m.Phases;
    EXPECT_EQ(ph.Nat(1), 5);
    EXPECT_EQ(ph.Spg(1).Spg_Number, 62);
    EXPECT_EQ(ph.Spg(1).Multiplicity, 8);

    // Atom entries: Pb, S, O1, O2, O3; O3 on the general position.
    const Phase_Atoms& a = m.Atoms;
    EXPECT_EQ(a.Atom(5), "O3");
    EXPECT_FLOAT_EQ(a.Atom_Par(5, 2), 0.026f);
    EXPECT_FLOAT_EQ(a.Atom_Code(5, 2), 191.0f);
    EXPECT_FLOAT_EQ(a.Atom_Code(4, 4), 151.0f);  // one Biso for the three oxygens
    EXPECT_FLOAT_EQ(a.Atom_Par(1, 5), 0.5f);

    // Orthorhombic: the metric has no cross terms and each length its own code.
    const Phase_Pattern_Params& pp = m.Phase_Params;
    EXPECT_NEAR(pp.Phase_Par(1, 6, 1), 1.0 / (8.48 * 8.48), 1e-8);
    EXPECT_NEAR(pp.Phase_Par(1, 7, 1), 1.0 / (5.398 * 5.398), 1e-8);
    EXPECT_NEAR(pp.Phase_Par(1, 8, 1), 1.0 / (6.958 * 6.958), 1e-8);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 8, 1), 261.0f);
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 41, 1), 0.02f);    // S_L
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 41, 1), 281.0f);  // S_L refined
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 42, 1), 0.0f);    // D_L fixed
}

TEST(Examples, PbSO4JointXrayNeutronReadsBack)
{
    // The data-file lines of the multi-pattern layout are checked against the files beside it.
    std::filesystem::current_path(std::string(BREMTOK_EXAMPLES) + "/pbso4");
    const Job_Model& m = Read_Example("pbso4/pbso4_xn.pcr", "pbso4_xn");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    const Job_Flags& f = m.Flags;
    const Pattern_Setup& p = m.Patterns;
    EXPECT_FALSE(f.Single_Pattern_Layout);
    EXPECT_EQ(f.N_Patterns, 2);
    EXPECT_FLOAT_EQ(f.W_PAT(1), 0.5f);
    EXPECT_FLOAT_EQ(f.W_PAT(2), 0.5f);
    EXPECT_EQ(p.Data_File_Name(2), "pbso4_neutron");
    EXPECT_EQ(p.Data_File_Ext(2), ".dat");
    EXPECT_FALSE(p.Neutron_Pattern(1));
    EXPECT_TRUE(p.Neutron_Pattern(2));
    EXPECT_FLOAT_EQ(p.Lambda1(2), 1.909f);
    EXPECT_FLOAT_EQ(p.Step(2), 0.05f);
    EXPECT_FLOAT_EQ(p.Thmax(2), 155.9f);
    EXPECT_EQ(f.N_Refined_Params, 41);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par_Code(1, 2), 71.0f);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par(9, 2), 1.912956f);  // the neutron wavelength, refined
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par_Code(9, 2), 371.0f);

    const Phase_Setup& ph = m.Phases;
    EXPECT_EQ(ph.Contributes(1, 1), 1);
    EXPECT_EQ(ph.Contributes(1, 2), 1);
    EXPECT_EQ(ph.Jtyp(1, 2), 1);
    const Phase_Pattern_Params& pp = m.Phase_Params;
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 1, 2), 1.4287f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 1, 2), 331.0f);
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 3, 2), 0.150785f);
    // One cell for both patterns: the same codes in each.
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 6, 2), pp.Phase_Par_Code(1, 6, 1));
    EXPECT_NEAR(pp.Phase_Par(1, 6, 2), 1.0 / (8.482 * 8.482), 1e-8);
}

}  // namespace
