// The pair-distribution input and run: the atoms panel's splitter over every line end, the panel
// read as a structure and its refusals, the KVF file of the resource's values, CIF imports read
// back against gemmi's cell and atoms, what the dialog keeps, and the run on a KVF file against
// the recording stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "plotter/tools/pdf_input.h"
#include "resources/pendrake/run_dialogs.h"
#include "run_session.h"

namespace {

using namespace pendrake_test;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
namespace res = bremtok::resources::pendrake;
namespace sf = halvane::structure_files;

// The shared data beside the checkout, or where the machine keeps it.
std::string Shared_Data()
{
    // Only the sibling directory is tested for existence. The fixed path is returned as it stands,
    // so a caller on a machine without either gets a name that opens nothing.
    const fs::path beside = fs::path(BREMTOK_SOURCE).parent_path() / "shared" / "data";
    return fs::exists(beside) ? beside.string() : "/work/shared/data";
}

// Each case compares trimmed lines, because the splitter hands back every line at a width of 132;
// the width itself is checked before trimming. The second half tests the limit on the number of
// lines.
TEST(Pendrake_Pdf_Input, AtomsPanelSplitterOverEveryLineEnd)
{
    struct Split_Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;  // trimmed
    };
    // Lines that are empty or hold only blanks are dropped, so "\n  \r\nAtom a\n\n" gives one
    // line. A line of 140 characters is cut to 132 and the other 8 are lost, not carried to a line
    // of their own.
    const Split_Case cases[] = {
        {"CR LF", "Atom a O 0.5\r\nAtom b O 0.25\r\n", {"Atom a O 0.5", "Atom b O 0.25"}},
        {"LF", "Atom a O 0.5\nAtom b O 0.25\n", {"Atom a O 0.5", "Atom b O 0.25"}},
        {"no last LF", "Atom a O 0.5\r\nAtom b O 0.25", {"Atom a O 0.5", "Atom b O 0.25"}},
        {"blank lines", "\n  \r\nAtom a\n\n", {"Atom a"}},
        {"long line", std::string(140, 'x'), {std::string(132, 'x')}},
        {"empty", "", {}},
    };
    for (const Split_Case& c : cases) {
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(pd::Split_Atoms_Panel(c.text, lines, error)) << c.name;
        std::vector<std::string> trimmed;
        for (const std::string& l : lines) {
            EXPECT_EQ(l.size(), 132u) << c.name;
            trimmed.emplace_back(text::Trimmed(l));
        }
        EXPECT_EQ(trimmed, c.lines) << c.name;
    }
    // 400 lines, each closed by its line feed, just fit: the end of the text after the last feed
    // does not count as one more line.
    std::string many;
    for (int i = 0; i < 400; ++i) many += "Atom a O 0 0 0\n";
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(pd::Split_Atoms_Panel(many, lines, error));
    EXPECT_EQ(lines.size(), 400u);
    EXPECT_FALSE(pd::Split_Atoms_Panel(many + "Atom z", lines, error));
    EXPECT_EQ(error, "The atoms panel holds more than 400 lines");
}

TEST(Pendrake_Pdf_Input, PanelReadAsStructureAndItsRefusals)
{
    // The columns after the keyword are label, element, x, y, z, Biso and occupancy: for Pb that
    // is Biso 1.0 and occupancy 0.5, which the checks below read back. The lines are joined by a
    // bare LF, with none after O1.
    const std::string three = "Atom Pb Pb 0.1882 0.25 0.167 1.0 0.5\nAtom S S 0.063 0.25 0.686 0.8 1\nAtom O1 O -0.095 0.25 0.6 1.2 1";
    pd::Pdf_Input_State s;
    std::string error;
    ASSERT_TRUE(pd::Read_Structure_Panel("8.48 5.398 6.958 90 90 90", "P n m a", three, s, error)) << error;
    ASSERT_EQ(s.atoms.Num_Atoms, 3);  // the last line without its line feed counts
    EXPECT_EQ(s.atoms.Atoms[0].Label.trimmed(), "Pb");
    EXPECT_FLOAT_EQ(s.atoms.Atoms[2].X[0], -0.095f);
    EXPECT_FLOAT_EQ(s.atoms.Atoms[0].Biso, 1.0f);
    EXPECT_FLOAT_EQ(s.atoms.Atoms[0].Occ, 0.5f);  // LF-only ends keep every character
    EXPECT_EQ(s.spg.Crystal_System.trimmed(), "Orthorhombic");
    struct Refusal {
        const char* cell;
        const char* group;
        std::string atoms;
        const char* error;
    };
    // Five numbers, a word in place of the sixth and a negative length share one message. The
    // group is quoted as typed, so an empty one leaves two blanks in a row in the text. Each row
    // spoils one argument and keeps the others good, so the message can come from that argument
    // alone.
    const Refusal refusals[] = {
        {"8.48 5.398 6.958 90 90", "P n m a", three, "The cell needs six numbers: a b c alpha beta gamma"},
        {"8.48 5.398 6.958 90 90 x", "P n m a", three, "The cell needs six numbers: a b c alpha beta gamma"},
        {"8.48 -5 6.958 90 90 90", "P n m a", three, "The cell needs six numbers: a b c alpha beta gamma"},
        {"8.48 5.398 6.958 90 90 90", "Q 9 9", three, "The space group Q 9 9 is not known"},
        {"8.48 5.398 6.958 90 90 90", "", three, "The space group  is not known"},
        {"8.48 5.398 6.958 90 90 90", "P n m a", "Atom Pb Pb x y z", "Error reading the atoms panel!"},
    };
    for (const Refusal& r : refusals) {
        // A fresh state for each row, so the zero atom count below shows that this refusal stored
        // nothing. The error string is shared, so every refusal has to overwrite the text of the
        // one before.
        pd::Pdf_Input_State t;
        ASSERT_FALSE(pd::Read_Structure_Panel(r.cell, r.group, r.atoms, t, error)) << r.error;
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(t.atoms.Num_Atoms, 0);
    }
}

// The dialog's values live in pd::Pdf_Input(), which outlasts a test, so it is reset on both sides
// of each one. A test opens the dialog, scripts its typing and presses, then calls Serve to play
// them out.
class Pendrake_Pdf_Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is named after the running test, so tests of this fixture do not share a
        // name. The dialogs are registered here because each test opens one straight away.
        session_ = std::make_unique<Run_Session>(std::string("pendrake_pdf_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        kit::Register_Dialogs(res::Run_Dialogs);
        pd::Pdf_Input() = pd::Pdf_Input_State{};
    }
    void TearDown() override { pd::Pdf_Input() = pd::Pdf_Input_State{}; }
    // Runs the dialog over the presses queued so far and returns the file name and status it ends
    // with. The last press must be one that closes the dialog, as the check for an unloaded dialog
    // shows. Run gives the name with -1, Save the name with 0, Cancel an empty name with 0.
    std::pair<std::string, int> Serve()
    {
        std::string name;
        // 7 is none of the statuses the tests expect, so a call that leaves the status unset fails
        // the comparison.
        int status = 7;
        pd::Serve_Pdf_Input_Dialog(name, status);
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Pdf_Input));
        return {name, status};
    }
    std::unique_ptr<Run_Session> session_;
};

TEST_F(Pendrake_Pdf_Dialog, ResourceValuesWrittenAndKeptForTheNextOpening)
{
    pd::Open_Pdf_Input_Dialog();
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Pdf_Input), kit::Semi_Modeless);
    // Only the cell, the group, the atoms and the radiation are set here; the ranges, QMAX, DAMP,
    // BROAD and the output name in the checks below come from the resource.
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Cell, "5.43 5.43 5.43 90 90 90");
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Space_Group, "F d -3 m");
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Atoms, "Atom Si Si 0.125 0.125 0.125 0.5 1.0\n");
    // The atom strings stand in columns under the heading: a fixed font.
    EXPECT_TRUE(kit::script::Look_At_Field(res::Dialog_Pdf_Input, res::Pdf_Atoms).fixed_pitch);
    kit::script::Click(res::Dialog_Pdf_Input, res::Pdf_X_Rays);
    Press(res::Dialog_Pdf_Input, res::Pdf_Run);
    EXPECT_EQ(Serve(), (std::pair<std::string, int>{"PDF_KVF_File.kvf", -1}));
    const std::vector<std::string> lines = Lines_Of(Read_File("PDF_KVF_File.kvf"));
    ASSERT_GT(lines.size(), 10u);
    // The first nine lines end at the phase heading. The lines after it are not compared one by
    // one, only the last of the file.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"PATTERN_1   1.00", "Title   KVF-file created by Pendrake-2006:",
                                              "!           Rmin    Rstep     Rmax ", "PDF_RANGE    0.5000   0.0100  20.0000",
                                              "QMAX    30.0000", "DAMP     0.0120", "BROAD    0.0200",
                                              "JOBTYPE X-rays", "PHASE_01   1.00"}));
    EXPECT_EQ(lines.back(), "DELTAS   0.1000   0.2000");
    // Opened again: what was saved, the name included.
    pd::Open_Pdf_Input_Dialog();
    std::string t;
    kit::WDialogGetString(res::Pdf_Space_Group, t);
    EXPECT_EQ(text::Trimmed(t), "F d -3 m");
    kit::WDialogGetString(res::Pdf_Output, t);
    EXPECT_EQ(text::Trimmed(t), "PDF_KVF_File.kvf");
    int radio = 0;
    // The call is given the neutron button's identifier but answers with the chosen button of that
    // group, here the X-ray one clicked before the first run.
    kit::WDialogGetRadioButton(res::Pdf_Neutrons, radio);
    EXPECT_EQ(radio, res::Pdf_X_Rays);
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Qmax, "25");
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Output, "second.kvf");
    Press(res::Dialog_Pdf_Input, res::Pdf_Save);
    EXPECT_EQ(Serve(), (std::pair<std::string, int>{"second.kvf", 0}));
    EXPECT_EQ(Lines_Of(Read_File("second.kvf"))[4], "QMAX    25.0000");
    pd::Open_Pdf_Input_Dialog();
    Press(res::Dialog_Pdf_Input, kit::Common_Cancel);
    // Cancel has the same status as Save, so the empty name is what tells a caller that there is
    // no file to use.
    EXPECT_EQ(Serve(), (std::pair<std::string, int>{"", 0}));
    EXPECT_TRUE(kit::script::Box_Texts().empty());
}

TEST_F(Pendrake_Pdf_Dialog, BadPanelKeepsTheDialogAndWritesNothing)
{
    pd::Open_Pdf_Input_Dialog();
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Cell, "5.43 5.43");
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Space_Group, "F d -3 m");
    Press(res::Dialog_Pdf_Input, res::Pdf_Save);
    // The refused Save leaves the dialog open, so a second press is needed to end Serve. The empty
    // name shows that it was Cancel that closed it.
    Press(res::Dialog_Pdf_Input, kit::Common_Cancel);
    EXPECT_EQ(Serve(), (std::pair<std::string, int>{"", 0}));
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The cell needs six numbers: a b c alpha beta gamma"});
    EXPECT_FALSE(fs::exists("PDF_KVF_File.kvf"));
}

TEST_F(Pendrake_Pdf_Dialog, AFileThatCannotBeWrittenIsSaidWithTheSystemsReason)
{
    pd::Open_Pdf_Input_Dialog();
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Cell, "5.43 5.43 5.43 90 90 90");
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Space_Group, "F d -3 m");
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Atoms, "Atom Si Si 0.125 0.125 0.125 0.5 1.0\n");
    // The folder "missing" does not exist, so opening the file fails and the system's own text for
    // that reaches the box. As after a bad panel, the dialog stays open and Cancel ends it.
    kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Output, "missing/out.kvf");
    Press(res::Dialog_Pdf_Input, res::Pdf_Save);
    Press(res::Dialog_Pdf_Input, kit::Common_Cancel);
    EXPECT_EQ(Serve(), (std::pair<std::string, int>{"", 0}));
    EXPECT_EQ(kit::script::Box_Texts(),
              std::vector<std::string>{"The file missing/out.kvf could not be written\rError writing file: missing/out.kvf "
                                       "(No such file or directory; the file is left as it was)"});
}

// The KVF file read back holds the cell and atoms gemmi reads from the imported file.
TEST_F(Pendrake_Pdf_Dialog, CifImportsReadBackAsGemmiReadsThem)
{
    // The first member names both the KVF file written here and the fixture with the expected
    // values, "pbso4_gemmi.txt" for "pbso4".
    const std::pair<std::string, std::string> files[] = {{"pbso4", "/pbso4/PbSO4-Wyckoff.cif"},
                                                         {"cu3182", "/structures/cu3182sup1.cif"}};
    for (const auto& [name, cif] : files) {
        pd::Open_Pdf_Input_Dialog();
        // The selector's answer has to be queued before Serve plays the import press that asks for
        // it.
        kit::script::Answer(kit::Common_OK, Shared_Data() + cif);
        Press(res::Dialog_Pdf_Input, res::Pdf_Import_Cif);
        kit::script::Type(res::Dialog_Pdf_Input, res::Pdf_Output, name + ".kvf");
        Press(res::Dialog_Pdf_Input, res::Pdf_Save);
        ASSERT_EQ(Serve().second, 0) << name;
        ASSERT_TRUE(kit::script::Box_Texts().empty()) << testing::PrintToString(kit::script::Box_Texts());
        EXPECT_EQ(Lines_Of(Read_File(name + ".kvf"))[1], "Title   KVF-file imported from file:" + Shared_Data() + cif);
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        sf::Read_Structure_File(name + ".kvf", cell, spg, atoms, "KVF");
        ASSERT_FALSE(sf::Structure_File_Error) << sf::Structure_File_Message.str();
        // The fixture holds one leading word, which is read and dropped, then three lengths, three
        // angles, and a label with x, y, z and occupancy for each atom up to the end.
        std::ifstream want(fs::path(BREMTOK_FIXTURES) / "pdf" / (name + "_gemmi.txt"));
        std::string word;
        want >> word;
        for (int i = 0; i < 3; ++i) {
            double v = 0;
            want >> v;
            EXPECT_NEAR(cell.Cell_Lengths[i], v, 1e-4) << name;
        }
        for (int i = 0; i < 3; ++i) {
            double v = 0;
            want >> v;
            EXPECT_NEAR(cell.Cell_Angles[i], v, 1e-4) << name;
        }
        int n = 0;
        for (std::string label; want >> label; ++n) {
            double x, y, z, occ;
            want >> x >> y >> z >> occ;
            // Stops the test before the index below could pass the atoms read. It catches too few
            // atoms; the equality after the loop catches too many.
            ASSERT_LT(n, atoms.Num_Atoms) << name;
            const halvane::atoms::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(n)];
            EXPECT_EQ(a.Label.trimmed(), label) << name;
            EXPECT_NEAR(a.X[0], x, 1e-4) << label;
            EXPECT_NEAR(a.X[1], y, 1e-4) << label;
            EXPECT_NEAR(a.X[2], z, 1e-4) << label;
        }
        EXPECT_EQ(atoms.Num_Atoms, n) << name;
    }
}

TEST_F(Pendrake_Pdf_Dialog, ImportWithoutAtomsShowsWhyAndKeepsTheFields)
{
    struct Import_Case {
        int button;
        const char* file;
        std::string body;
        const char* box;  // the reader's own message when it has one
    };
    const std::string cell = "_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                             "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\n";
    // Both files give a good cell and group but no atom, so the missing atoms alone cause the
    // refusal. The two readers word it differently, and the box must carry the text of the one
    // that ran.
    const Import_Case cases[] = {
        {res::Pdf_Import_Cif, "empty.cif", "data_x\n" + cell, " Error reading atoms"},
        {res::Pdf_Import_Kvf, "empty.kvf", "Cell 5 5 5 90 90 90\nSpgr P 1\n", "The number of atoms is zero!, Check the KVF file"},
    };
    for (const Import_Case& c : cases) {
        Write_File(c.file, c.body);
        pd::Open_Pdf_Input_Dialog();
        kit::script::Answer(kit::Common_OK, (session_->Root() / c.file).string());
        Press(res::Dialog_Pdf_Input, c.button);
        Press(res::Dialog_Pdf_Input, kit::Common_Cancel);
        Serve();
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{c.box}) << c.file;
        // The file's cell was readable, yet neither it nor any atom reaches the state: an import
        // is taken as a whole or not at all.
        EXPECT_EQ(pd::Pdf_Input().atoms.Num_Atoms, 0);
        EXPECT_TRUE(text::Is_Blank(pd::Pdf_Input().cell_text.str()));
        // Clears the boxes, so the next case compares its own message alone.
        kit::script::Reset();
    }
}

TEST_F(Pendrake_Pdf_Dialog, RunOnTheFileInItsFolderLoadsItsProfile)
{
    struct Run_Case {
        const char* file;
        const char* prf;
    };
    // "run1.kvf" has its extension replaced by .prf, while "bare" has none and gets .prf added.
    for (const Run_Case& c : {Run_Case{"run1.kvf", "run1.prf"}, Run_Case{"bare", "bare.prf"}}) {
        const fs::path dir = session_->Root() / "pdf";
        Write_File(dir / c.file, "x\n");
        setenv("PDRK_STUB_WRITE", c.prf, 1);
        std::string name = (dir / c.file).string();
        // Starts at the failure value, so the 0 below must come from the call; the failing run
        // further down starts at 0 for the same reason.
        int status = -1;
        pd::Run_PDF_Program(name, status);
        EXPECT_EQ(status, 0) << c.file;
        // The full path goes in and the bare file name comes back. The folder becomes the
        // directory the program is started in, which is the first entry of the recorded start.
        EXPECT_EQ(name, c.file);
        EXPECT_EQ(session_->Starts(), (std::vector<Argv>{{dir.string(), "xterm", "-e",
                                                          (session_->Suite() / "Pairdist").string(), c.file, "calcp"}}));
        EXPECT_EQ(pd::Loaded().nperfiles, 1);
        pd::Loaded().nperfiles = 0;
    }
    // No fresh profile: the box, nothing loaded.
    unsetenv("PDRK_STUB_WRITE");
    std::string name = "run1.kvf";
    int status = 0;
    pd::Run_PDF_Program(name, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The program xterm wrote no new profile file run1.prf"});
    // A full store takes nothing more.
    kit::script::Reset();
    setenv("PDRK_STUB_WRITE", "run1.prf", 1);
    pd::Loaded().nperfiles = pd::Max_Profiles;
    pd::Run_PDF_Program(name, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(pd::Loaded().nperfiles, pd::Max_Profiles);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"profile table full"});
    // The count was raised without filling the slots, so it goes back to 0 before later code can
    // take them for loaded profiles.
    pd::Loaded().nperfiles = 0;
}

}  // namespace
