// The phases Phasemill writes, read back by the engine's reader and checked against gemmi's
// reading of the same CIF files; the phase import's own rules in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/job_phase_reference.h"
#include "halvane/base/units.h"
#include "phasemill/phasemill_files.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_model.h"
#include "tools/phasemill/phase_import.h"
#include "tools/phasemill/phasemill_run.h"

namespace {

namespace eng = bremtok::engine;
namespace pm = bremtok::phasemill;
using bremtok_test::Copy_Structures;
using bremtok_test::Read_Back;
using bremtok_test::Read_File;
using bremtok_test::Run_Phasemill;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

using Ref_Atom = bremtok_test::Job_Atom_Reference;

struct Ref_Phase {
    std::string file;
    std::array<double, 6> cell{};
    std::set<bremtok_test::Job_Operator> ops;
    std::vector<Ref_Atom> atoms;
};

std::vector<Ref_Phase> References()
{
    std::vector<Ref_Phase> v;
    std::istringstream in(Read_File(std::string(BREMTOK_FIXTURES) + "/phasemill_references.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        bremtok_test::Read_Job_Phase_Line(v, tag, s);
    }
    return v;
}

const Ref_Phase& Reference(const std::string& file)
{
    static const std::vector<Ref_Phase> refs = References();
    for (const Ref_Phase& r : refs)
        if (r.file == file) return r;
    ADD_FAILURE() << "no reference for " << file;
    return refs.front();
}

// Phase ph of the model read back, its atoms from slot first + 1, against the reference.
void Expect_Phase(const eng::Job_Model& m, int ph, int first, const Ref_Phase& r)
{
    SCOPED_TRACE(r.file + " as phase " + std::to_string(ph));
    EXPECT_EQ(m.Phases.Phase_Name(ph).trimmed(), r.file);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(m.Phase_Params.Cell_Pattern(k + 1, ph, 1), r.cell[static_cast<std::size_t>(k)], 1e-4);
    EXPECT_EQ(bremtok_test::Job_Phase_Operators(m, ph), r.ops);
    ASSERT_EQ(m.Phases.Nat(ph), static_cast<int>(r.atoms.size()));
    for (std::size_t i = 0; i < r.atoms.size(); ++i)
        bremtok_test::Expect_Job_Atom(m, first + static_cast<int>(i) + 1, r.atoms[i]);
}

TEST(PhasemillImport, SingleFilesMatchGemmi)
{
    for (const std::string file : {"Cod_2100513.cif", "garnet.cif", "cif_implicit_hydrogens_cod_1011130.cif",
                                   "Cod_4115344.cif"}) {
        Work_Dir dir("phasemill_single");
        Copy_Structures({file});
        const auto p = Run_Phasemill({file});
        ASSERT_EQ(p.status, 0) << p.out;
        const std::string code = file.substr(0, file.find(".cif"));
        const eng::Job_Model& m = Read_Back(code);
        EXPECT_EQ(m.Flags.Nph, 1);
        Expect_Phase(m, 1, 0, Reference(file));
    }
}

// A missing second file is an error after every file has been tried: no control file is written.
TEST(PhasemillImport, ListWithMissingSecondFile)
{
    Work_Dir dir("phasemill_list_missing");
    Copy_Structures({"Cod_2100513.cif", "garnet.cif", "cif_implicit_hydrogens_cod_1011130.cif"});
    Write_File("three.buf", "Cod_2100513.cif\nmissing.cif\ngarnet.cif\ncif_implicit_hydrogens_cod_1011130.cif\n");
    const auto p = Run_Phasemill({"three.buf"});
    ASSERT_EQ(p.status, 1) << p.out;
    EXPECT_NE(p.out.find(" => ERROR: The file missing.cif does not exist"), std::string::npos) << p.out;
    EXPECT_EQ(p.out.find(" => ERROR: ", p.out.find(" => ERROR: ") + 1), std::string::npos) << p.out;
    EXPECT_NE(p.out.find(" => No control file has been written"), std::string::npos) << p.out;
    EXPECT_FALSE(std::filesystem::exists("three.pcr"));

    // Without it, each phase's atoms follow those of the phases before.
    Write_File("three.buf", "Cod_2100513.cif\ngarnet.cif\ncif_implicit_hydrogens_cod_1011130.cif\n");
    ASSERT_EQ(Run_Phasemill({"three.buf"}).status, 0);
    const eng::Job_Model& m = Read_Back("three");
    ASSERT_EQ(m.Flags.Nph, 3);
    const Ref_Phase& first = Reference("Cod_2100513.cif");
    Expect_Phase(m, 1, 0, first);
    const int after_first = static_cast<int>(first.atoms.size());
    Expect_Phase(m, 2, after_first, Reference("garnet.cif"));
    Expect_Phase(m, 3, after_first + static_cast<int>(Reference("garnet.cif").atoms.size()),
                 Reference("cif_implicit_hydrogens_cod_1011130.cif"));
}

// A control file and an SHX file in one list; then a list naming its own output, which is
// still read as it was before the run.
TEST(PhasemillImport, ControlFileAndShxPhases)
{
    Work_Dir dir("phasemill_pcr_shx");
    Copy_Structures({"garnet.cif", "thpp.ins"});
    ASSERT_EQ(Run_Phasemill({"garnet.cif"}).status, 0);
    Write_File("mix.buf", "garnet.pcr\nthpp.ins\n");
    const auto p = Run_Phasemill({"mix.buf"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(p.out.find(" => ERROR: "), std::string::npos) << p.out;
    const eng::Job_Model& m = Read_Back("mix");
    ASSERT_EQ(m.Flags.Nph, 2);
    const Ref_Phase& garnet = Reference("garnet.cif");
    Ref_Phase from_pcr = garnet;
    from_pcr.file = "garnet.pcr";
    Expect_Phase(m, 1, 0, from_pcr);
    const int n = m.Phases.Nat(2);
    EXPECT_GT(n, 10);
    EXPECT_EQ(m.Phases.Phase_Name(2).trimmed(), "thpp.ins");
    int aniso = 0;
    for (int s = 5; s < 5 + n; ++s) aniso += m.Atoms.N_t(s) == 2;
    EXPECT_GT(aniso, 0);

    // The list names the file it replaces: garnet.pcr is read whole, then rewritten.
    Write_File("garnet.buf", "garnet.pcr\n");
    const std::string before = Read_File("garnet.pcr");
    ASSERT_EQ(Run_Phasemill({"garnet.buf"}).status, 0);
    const eng::Job_Model& self = Read_Back("garnet");
    Expect_Phase(self, 1, 0, from_pcr);
    EXPECT_NE(Read_File("garnet.pcr"), before);  // the title now names garnet.buf
}

// In process: the thermal rule, labels, unknown extensions and the atom slots of the model.
class PhasemillImportRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::New_Job_Model();
        eng::Init_Job();
        pm::Set_Start_Values(state);
    }
    pm::Phasemill_State state;
};

std::string P1_Cif(const std::vector<std::string>& atom_rows)
{
    std::string s = "data_t\n_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n_cell_angle_alpha 90\n"
                    "_cell_angle_beta 100\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\n"
                    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                    "_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_B_iso_or_equiv\n";
    for (const std::string& r : atom_rows) s += r + "\n";
    return s;
}

TEST_F(PhasemillImportRules, ThermalRuleAndLabels)
{
    Work_Dir dir("phasemill_rules");
    Write_File("t.CIF", P1_Cif({"Fe1long Fe3+ 0.1 0.2 0.3 1 0.0", "O1 O2- 0.4 0.5 0.6 0.5 0.005",
                                "Mn1 Mn 0.7 0.8 0.9 1 -0.2", "C1 C 0 0 0 1 2.5", "V1 V4+ 0.5 0 0 1 1"}));
    pm::Import_Phase(1, "t.CIF", state);
    ASSERT_FALSE(state.Import_Error) << state.Import_Error_Text;
    const eng::Job_Model& m = eng::Job();
    ASSERT_EQ(m.Phases.Nat(1), 5);
    EXPECT_EQ(m.Atoms.Atom(1).trimmed(), "Fe1lon");
    // The file's ions as the scattering tables name them; one they lack is its atom, said.
    EXPECT_EQ(m.Atoms.Typ(1).trimmed(), "Fe+3");
    EXPECT_EQ(m.Atoms.Typ(2).trimmed(), "O-2");
    EXPECT_EQ(m.Atoms.Typ(3).trimmed(), "Mn");
    EXPECT_EQ(m.Atoms.Typ(5).trimmed(), "V");
    EXPECT_EQ(state.Neutral_Atom_Note[1], "V4+ (V1) taken as the neutral atom V: the scattering tables have no such ion");
    // Each Biso as the file gives it, 0 and a negative one too.
    const std::array<float, 4> biso{0.0f, 0.005f, -0.2f, 2.5f};
    for (int s = 1; s <= 4; ++s) {
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(s, 4), biso[static_cast<std::size_t>(s - 1)]) << s;
        EXPECT_EQ(m.Atoms.N_t(s), 0);
    }
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(2, 5), 0.5f);
    EXPECT_EQ(m.Phases.Spg_Symbol(1).trimmed(), "P 1");
    EXPECT_FLOAT_EQ(m.Phase_Params.Cell_Pattern(5, 1, 1), 100.0f);
}

TEST_F(PhasemillImportRules, NamesOfNoKnownKind)
{
    Work_Dir dir("phasemill_kinds");
    Write_File("t.cif", P1_Cif({"Fe1 Fe 0.1 0.2 0.3 1 0.5"}));
    pm::Import_Phase(1, "t.cif", state);
    ASSERT_FALSE(state.Import_Error);
    // No reader runs for these: the phase stays empty, whatever the previous reading left.
    for (const std::string name : {"", "noextension", "t.xyz", "dir.d/file"}) {
        pm::Import_Phase(2, name, state);
        EXPECT_TRUE(state.Import_Error) << name;
        EXPECT_EQ(state.Import_Error_Text, "Impossible to detect the type of atoms data") << name;
        EXPECT_EQ(eng::Job().Phases.Nat(2), 0) << name;
        EXPECT_TRUE(eng::Job().Phases.Spg_Symbol(2).blank()) << name;
    }
    const std::vector<std::pair<std::string, std::string>> modes{
        {"a.kvf", "kvf"}, {"a.CIF", "cif"}, {"a.Pcr", "pcr"}, {"a.ins", "shx"}, {"a.RES", "shx"},
        {"a.b.cifx", "cif"}, {"a.cf", ""}, {"dir.d/x", ""}, {"dir.res/x", "shx"}};
    for (const auto& [name, mode] : modes) EXPECT_EQ(pm::Structure_Mode(name), mode) << name;
}

// The readers hand back betas: taken as they are, they match 2 pi^2 a*_i a*_j U_ij of gemmi
// (a second conversion would scale them by about 2 pi^2 a*_i a*_j again).
TEST_F(PhasemillImportRules, AnisotropicBetasOnce)
{
    Work_Dir dir("phasemill_betas");
    bremtok_test::Copy_Structures({"Cod_4115344.cif"});
    pm::Import_Phase(1, "Cod_4115344.cif", state);
    ASSERT_FALSE(state.Import_Error) << state.Import_Error_Text;
    const eng::Job_Model& m = eng::Job();
    const Ref_Phase& r = Reference("Cod_4115344.cif");
    ASSERT_EQ(m.Phases.Nat(1), static_cast<int>(r.atoms.size()));
    int aniso = 0;
    for (std::size_t i = 0; i < r.atoms.size(); ++i) {
        const int s = static_cast<int>(i) + 1;
        const Ref_Atom& a = r.atoms[i];
        SCOPED_TRACE(a.label);
        EXPECT_EQ(m.Atoms.N_t(s), a.nt);
        if (a.nt != 2) continue;
        ++aniso;
        EXPECT_EQ(m.Atoms.Atom_Par(s, 4), 0.0f);
        for (int c = 0; c < 6; ++c) {
            const double b = a.beta[static_cast<std::size_t>(c)];
            EXPECT_NEAR(m.Atoms.Atom_Par(s, 13 + c), b, 1e-4 * std::abs(b) + 1e-9) << "beta " << c + 1;
        }
    }
    EXPECT_GT(aniso, 20);
}

// Atoms that do not fit in the 830 slots left: reported, the phase left empty.
TEST_F(PhasemillImportRules, AtomSlotsOfTheModel)
{
    Work_Dir dir("phasemill_slots");
    std::vector<std::string> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back("C" + std::to_string(i) + " C " + std::to_string(0.001 * i) + " 0.1 0.2 1 1");
    Write_File("big.cif", P1_Cif(rows));
    pm::Import_Phase(1, "big.cif", state);
    ASSERT_FALSE(state.Import_Error) << state.Import_Error_Text;
    pm::Import_Phase(2, "big.cif", state);
    EXPECT_TRUE(state.Import_Error);
    EXPECT_EQ(state.Import_Error_Text, "The 500 atoms of big.cif do not fit into the 330 atom slots left");
    EXPECT_EQ(eng::Job().Phases.Nat(2), 0);
    EXPECT_TRUE(eng::Job().Phases.Phase_Name(2).blank());
    EXPECT_TRUE(eng::Job().Atoms.Atom(501).blank());
    // The failure is its own phase's only.
    Write_File("small.cif", P1_Cif({"Fe1 Fe 0.1 0.2 0.3 1 0.5"}));
    pm::Import_Phase(3, "small.cif", state);
    EXPECT_FALSE(state.Import_Error);
    EXPECT_EQ(eng::Job().Atoms.Atom(501).trimmed(), "Fe1");
}

}  // namespace
