// A job saved from the editor's File menu runs as saved: a control file opened without its data
// files beside it keeps their names as written, in both layouts, and brk2k refines the saved
// file once the data are copied in.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/dialogs/phase_pages.h"
#include "editor/dialogs/phase_pattern_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "lodsen/new_job_walk.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/pattern_dialogs.h"
#include "resources/lodsen/phase_dialogs.h"
#include "resources/lodsen/phase_pattern_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using lodsen_tests::Box_Texts;

using lodsen_walk::Main_Button;
using lodsen_walk::Menu;

// The control file copied alone into the folder, opened and saved through the File menu.
void Open_And_Save_Alone(const fs::path& pcr)
{
    lodsen_tests::Start();
    fs::copy_file(pcr, pcr.filename());
    fs::permissions(pcr.filename(), fs::perms::owner_write, fs::perm_options::add);
    kit::script::Answer(kit::Common_OK, (fs::current_path() / pcr.filename()).string());
    Menu(res::Menu_Open);
    Menu(res::Menu_Save);
}

// The lines that follow the data-file heading of a file in the layout that names them.
std::vector<std::string> Data_File_Lines(const std::string& pcr, int count)
{
    const std::vector<std::string> lines = Lines_Of(pcr);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with("!File names of data"))
            return {lines.begin() + static_cast<long>(i) + 1,
                    lines.begin() + static_cast<long>(std::min(lines.size(), i + 1 + static_cast<std::size_t>(count)))};
    return {};
}

struct Saved_Job {
    const char* pcr;                  // under the source tree
    std::vector<const char*> data;    // copied in after the save, each under the name given
    std::vector<const char*> names;   // the data-file lines the saved file holds
};

// The shipped examples, and the single-pattern powder files of the control-file corpus given the
// example's pattern under their own code.
const Saved_Job Saved_Jobs[] = {
    {"examples/nacl/nacl.pcr", {"examples/nacl/nacl.dat"}, {"nacl"}},
    {"examples/pbso4/pbso4.pcr", {"examples/pbso4/pbso4.dat"}, {"pbso4"}},
    {"examples/pbso4/pbso4_xn.pcr", {"examples/pbso4/pbso4.dat", "examples/pbso4/pbso4_neutron.dat"},
     {"pbso4.dat", "pbso4_neutron.dat"}},
    {"fuzz/corpus/control_file/nacl.pcr", {"examples/nacl/nacl.dat"}, {"nacl"}},
    {"fuzz/corpus/control_file/pbso4.pcr", {"examples/pbso4/pbso4.dat"}, {"pbso4"}},
    {"fuzz/corpus/control_file/magnetic_atoms.pcr", {"examples/nacl/nacl.dat"}, {"magnetic_atoms"}},
    {"fuzz/corpus/control_file/modulated_atoms.pcr", {"examples/nacl/nacl.dat"}, {"modulated_atoms"}},
    {"fuzz/corpus/control_file/nuclear_magnetic_group.pcr", {"examples/nacl/nacl.dat"}, {"nuclear_magnetic_group"}},
    {"fuzz/corpus/control_file/objects_soft_constraints.pcr", {"examples/nacl/nacl.dat"}, {"objects_soft_constraints"}},
    {"fuzz/corpus/control_file/rigid_body.pcr", {"examples/nacl/nacl.dat"}, {"rigid_body"}},
    {"fuzz/corpus/control_file/symmetry_modes.pcr", {"examples/nacl/nacl.dat"}, {"symmetry_modes"}},
};

TEST(EditorSavedJob, AJobOpenedWithoutItsDataKeepsTheirNamesAndRunsOnceTheyAreCopied)
{
    for (const Saved_Job& job : Saved_Jobs) {
        SCOPED_TRACE(job.pcr);
        Work_Dir dir("lodsen_saved_without_data");
        const fs::path pcr = fs::path(BREMTOK_SOURCE) / job.pcr;
        Open_And_Save_Alone(pcr);
        EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
        ASSERT_TRUE(State().saved);
        const std::string saved = Read_File(pcr.filename());
        std::vector<std::string> names(job.names.begin(), job.names.end());
        EXPECT_EQ(Data_File_Lines(saved, static_cast<int>(names.size())), names);

        // The data come in beside it; brk2k finds them under the names saved.
        std::vector<std::string> copied;
        for (std::size_t k = 0; k < job.data.size(); ++k) {
            copied.push_back(job.names[k] + std::string(fs::path(job.names[k]).has_extension() ? "" : ".dat"));
            fs::copy_file(fs::path(BREMTOK_SOURCE) / job.data[k], copied.back());
        }
        const auto run = lodsen_tests::Run_Refinement_Program(pcr.stem().string());
        EXPECT_EQ(run.out.find("does not exist"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Error opening file"), std::string::npos) << run.out;
        std::vector<std::string> read;
        for (const std::string& line : Lines_Of(run.out))
            if (line.starts_with(" => Reading intensity file of pattern")) read.push_back(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(read, copied) << run.out;
    }
}

// The examples refine as the originals do.
TEST(EditorSavedJob, TheExamplesSavedWithoutTheirDataRefineToTheEnd)
{
    for (const Saved_Job& job : {Saved_Jobs[0], Saved_Jobs[2]}) {
        SCOPED_TRACE(job.pcr);
        Work_Dir dir("lodsen_saved_example_runs");
        const fs::path pcr = fs::path(BREMTOK_SOURCE) / job.pcr;
        Open_And_Save_Alone(pcr);
        for (const char* data : job.data) fs::copy_file(fs::path(BREMTOK_SOURCE) / data, fs::path(data).filename());
        const auto run = lodsen_tests::Run_Refinement_Program(pcr.stem().string());
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("=> END"), std::string::npos) << run.out;
    }
}

// File > New and a pattern added: an X-ray calculation in the Cu tube's two lines, which its
// radiation page shows as the Cu anode's and its OK keeps.
TEST(EditorSavedJob, ANewJobsPatternIsAnXrayCalculationInTheCuLines)
{
    Work_Dir dir("lodsen_saved_new_job");
    lodsen_tests::Start();
    Menu(res::Menu_New);
    Main_Button(res::Button_Patterns, res::Dialog_Patterns, {res::Patterns_Add, 1});
    Show_Data_File_Page(1);
    kit::script::Settle();
    kit::WDialogSelect(res::Page_Radiation);
    int radio = 0, anode = 0;
    kit::WDialogGetRadioButton(res::Job_Radios[0].radio, radio);
    kit::WDialogGetMenu(res::Anode_Combo, anode);
    EXPECT_EQ(radio, 1156);  // "Pattern Calculation (X-Ray)"
    EXPECT_EQ(anode, 4);     // "Cu"
    EXPECT_EQ(lodsen_tests::Field_Text(res::Lambda1_Field), " 1.540560");
    EXPECT_EQ(lodsen_tests::Field_Text(res::Lambda2_Field), " 1.544390");
    kit::script::Click(res::Dialog_Data_File, 1);
    Serve_Data_File_Page(1);

    const auto& p = bremtok::engine::Job().Patterns;
    EXPECT_EQ(p.Job(1), 2);
    EXPECT_FLOAT_EQ(p.Lambda1(1), 1.54056f);
    EXPECT_FLOAT_EQ(p.Lambda2(1), 1.54439f);
    EXPECT_FLOAT_EQ(p.Lambda_Weight(2, 1), 0.5f);
}

// A damaged control file opened through File > Open: one box whose first line names the file and
// why (where a cut file ends), in text a box shows; the open job stays as it was.
TEST(EditorSavedJob, ADamagedControlFileGetsABoxNamingItAndTheOpenJobStays)
{
    Work_Dir dir("lodsen_damaged_open");
    const std::string whole = Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr");
    std::string junk;
    for (int i = 0; i < 600; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    struct Case {
        std::string what, bytes, first_line;
    };
    const std::string file = (dir.path() / "junk.pcr").string();
    const std::vector<Case> cases = {
        {"binary junk", junk, "The control file " + file + " cannot be read:"},
        {"cut after a third", whole.substr(0, whole.size() / 3), file + ": the file ends inside line "},
        {"cut in the phase", whole.substr(0, whole.size() * 3 / 4), file + ": the file ends inside line "},
        {"cut at a line's end", whole.substr(0, whole.find('\n', whole.size() / 2) + 1), file + ": the file ends after line "},
        // The reader tells the bytes before it reads a line, naming the file and the line.
        {"binary, no line's end", std::string("\x7f") + "ELF" + std::string(40, '\0'),
         "The control file " + file + " cannot be read:\r The file " + file + " is not a text file (line 1 holds the byte 0x7f"},
        {"empty", "", "The control file " + file + " cannot be read:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lodsen_tests::Start();
        lodsen_tests::Copy_Example("nacl");
        kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
        Menu(res::Menu_Open);
        ASSERT_TRUE(Box_Texts().empty());
        bremtok_test::Write_File("junk.pcr", c.bytes);
        kit::script::Answer(kit::Common_OK, file);
        Menu(res::Menu_Open);
        ASSERT_EQ(Box_Texts().size(), 1u);
        const std::string box = Box_Texts()[0];
        EXPECT_TRUE(box.starts_with(c.first_line)) << box;
        for (const char ch : box)
            EXPECT_TRUE(ch == '\r' || ch == '\n' || (static_cast<unsigned char>(ch) >= 32 && static_cast<unsigned char>(ch) < 127))
                << static_cast<int>(static_cast<unsigned char>(ch));
        EXPECT_EQ(State().code, (dir.path() / "nacl").string());
        EXPECT_EQ(kit::Status_Bar_Text(1), (dir.path() / "nacl").string());
    }
}

// A phase added to a new job takes its pattern's profile: the profile page's shape grid shows the
// names of its parameters.
TEST(EditorSavedJob, ANewJobsPhaseHasItsPatternsProfileAndNamedShapeColumns)
{
    Work_Dir dir("lodsen_new_job_shapes");
    lodsen_tests::Start();
    Menu(res::Menu_New);
    Main_Button(res::Button_Patterns, res::Dialog_Patterns, {res::Patterns_Add, 1});
    Main_Button(res::Button_Phases, res::Dialog_Phases, {res::Phase_Add, 1});
    const auto& job = bremtok::engine::Job();
    ASSERT_EQ(job.Flags.Nph, 1);
    EXPECT_EQ(job.Phases.Npr(1, 1), job.Patterns.Npr(1));
    Show_Profile_Page(1, 1);
    kit::script::Settle();
    std::vector<std::string> headings;
    for (int c = 1; c <= 6; c += 2) headings.push_back(kit::script::Column_Heading(res::Page_Fwhm, res::Shape_Grid, c));
    EXPECT_EQ(headings, (std::vector<std::string>{"X", "Y", "SZ"}));
    kit::WDialogUnload(res::Dialog_Profile);
}

using lodsen_walk::Given;

// A fresh start, then the walk.
void Start_New_Job(const Given& g)
{
    lodsen_tests::Start();
    ASSERT_TRUE(lodsen_walk::New_Job_Given(g));
}

void Save_As(const fs::path& pcr)
{
    kit::script::Answer(kit::Common_OK, pcr.string());
    Menu(res::Menu_Save_As);
}

// A new job given its group, cell, widths and one atom is saved by File > Save As and brk2k runs
// it as saved: exit 0, its listing and summary whole, and the Na sites of F m -3 m at a = 5.64
// give (111) where Bragg's law puts it for Cu Ka1.
TEST(EditorSavedJob, ANewJobGivenItsGroupCellWidthsAndAnAtomIsSavedAndRunByBrk2k)
{
    Work_Dir dir("lodsen_new_job_runs");
    Start_New_Job({});
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    Save_As(dir.path() / "fresh.pcr");
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    ASSERT_TRUE(fs::exists("fresh.pcr"));
    EXPECT_FALSE(fs::exists("fresh.new"));
    EXPECT_EQ(State().code, (dir.path() / "fresh").string());

    const auto run = lodsen_tests::Run_Refinement_Program("fresh");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos) << run.out;
    // The listing and the summary end with the run's last line; the profile file names the phase.
    const std::string out = Read_File("fresh.out"), sum = Read_File("fresh.sum");
    for (const std::string* file : {&out, &sum}) {
        const std::vector<std::string> lines = Lines_Of(*file);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().starts_with(" => Run finished at:")) << lines.back();
    }
    EXPECT_NE(Read_File("fresh.prf").find("SPGR: F m -3 m"), std::string::npos);
    const double two_theta = 2.0 * std::asin(1.54056 / (2.0 * 5.64 / std::sqrt(3.0))) * 180.0 / std::acos(-1.0);
    bool found = false;
    for (const std::string& line : Lines_Of(out)) {
        std::istringstream in(line);
        int n = 0, phase = 0, h = 0, k = 0, l = 0, mult = 0;
        double hw = 0, tth = 0;
        if (in >> n >> phase >> h >> k >> l >> mult >> hw >> tth && h == 1 && k == 1 && l == 1)
            found = std::fabs(tth - two_theta) < 0.002 || found;
    }
    EXPECT_TRUE(found) << "no (111) at " << two_theta << " in\n" << out;
}

// A new job that lacks what brk2k refuses a file without is not saved by Save As or Save, nor
// run: one box names each missing value and where it is given, and no file is written.
TEST(EditorSavedJob, ANewJobLackingWhatBrk2kNeedsIsNotSavedAndTheBoxNamesWhereItIsGiven)
{
    const std::string group = "the space group of phase 1: Phases, \"Symmetry\", \"Spacegroup:\"";
    const std::string cell = "the cell of phase 1: Refinement, \"Phase 1\", \"Profile\", \"Cell Parameters\"";
    const std::string widths = "the peak widths of phase 1: Refinement, \"Phase 1\", \"Profile\", \"FWHM Parameters\" U, V, W "
                               "(or an IRF file: Patterns, \"Geometry/IRF\")";
    const struct {
        const char* what;
        Given given;
        std::vector<std::string> missing;
    } cases[] = {
        {"nothing given", {.pattern = false, .phase = false}, {"a pattern: Patterns, \"Add Pattern\"", "a phase: Phases, \"Add Phase\""}},
        {"a pattern alone", {.phase = false}, {"a phase: Phases, \"Add Phase\""}},
        {"no space group", {.group = false}, {group}},
        {"no cell", {.cell = false}, {cell}},
        {"no widths", {.widths = false}, {widths}},
        {"no group, cell or widths", {.group = false, .cell = false, .widths = false, .atom = false}, {group, cell, widths}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Work_Dir dir("lodsen_new_job_lacks");
        Start_New_Job(c.given);
        std::string box = "The job is not saved: the refinement needs";
        for (const std::string& line : c.missing) box += "\r- " + line;
        for (int command : {res::Menu_Save_As, res::Menu_Save, res::Menu_Run}) {
            // Without a pattern the run asks which control file to run instead.
            if (command == res::Menu_Run && !c.given.pattern) continue;
            kit::script::Reset();
            kit::script::Answer(kit::Common_OK, (dir.path() / "lacks.pcr").string());
            Menu(command);
            EXPECT_EQ(Box_Texts(), std::vector<std::string>{box}) << command;
            EXPECT_TRUE(fs::is_empty(dir.path())) << command;
            EXPECT_TRUE(State().code.empty());
        }
    }
    // A job without atoms is one brk2k runs: it is saved.
    Work_Dir dir("lodsen_new_job_no_atoms");
    Start_New_Job({.atom = false});
    Save_As(dir.path() / "empty.pcr");
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    EXPECT_EQ(lodsen_tests::Run_Refinement_Program("empty").status, 0);
}

// A job the reader refuses for a value no page checks (an orthorhombic cell with b = 0) is not
// saved either: the box gives the reader's reason, and neither the file nor a code.new is written.
TEST(EditorSavedJob, AJobTheReaderRefusesIsNotSavedAndNoNewFileLandsBesideIt)
{
    Work_Dir dir("lodsen_new_job_refused");
    Start_New_Job({});
    Show_Symmetry_Page(1, 0);
    kit::script::Settle();
    kit::script::Type(res::Dialog_Symmetry, res::Symmetry_Symbol, "P m m m");
    kit::script::Click(res::Dialog_Symmetry, 1);
    Serve_Symmetry_Page(1, 0);
    lodsen_tests::Run_Page([] { Show_Profile_Page(1, 1); }, [] { Serve_Profile_Page(1, 1); }, res::Dialog_Profile,
                           [] { kit::script::Type_Cell(res::Dialog_Profile, res::Profile_Cell_Grid, 3, 1, "0"); }, {1});
    ASSERT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    for (int command : {res::Menu_Save_As, res::Menu_Save, res::Menu_Run}) {
        kit::script::Reset();
        kit::script::Answer(kit::Common_OK, (dir.path() / "refused.pcr").string());
        Menu(command);
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{"The job is not saved: the refinement program would find its file unreadable\r"
                                                        "Bad cell parameters for phase 1 in pattern 1: no cell can be built from them"})
            << command;
        EXPECT_TRUE(fs::is_empty(dir.path())) << command;
    }
}

}  // namespace

namespace {

// Every line of the PbSO4 job cut in its middle, opened through File > Open: a refusal names the
// line where the file stops (the reader's own report, or where the file ends).
TEST(EditorSavedJob, AControlFileCutInsideAnyLineIsRefusedWithItsLine)
{
    Work_Dir dir("lodsen_cut_lines");
    const std::string whole = Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.pcr");
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat", dir.path() / "cut.dat");
    const std::string file = (dir.path() / "cut.pcr").string();
    const std::regex names_a_line("line:? *[0-9]+");
    int refused = 0, k = 0;
    for (std::size_t at = 0; at < whole.size(); at = whole.find('\n', at) + 1) {
        ++k;
        const std::size_t length = whole.find('\n', at) - at;
        if (length < 2) continue;
        SCOPED_TRACE("cut inside line " + std::to_string(k));
        lodsen_tests::Start();
        bremtok_test::Write_File("cut.pcr", whole.substr(0, at + length / 2));
        kit::script::Answer(kit::Common_OK, file);
        Menu(res::Menu_Open);
        if (Box_Texts().empty()) continue;
        ++refused;
        EXPECT_TRUE(std::regex_search(Box_Texts()[0], names_a_line)) << Box_Texts()[0];
    }
    EXPECT_GE(refused, 40);
    // The space group's line cut: the reader's reason names no line, the box names where it ends.
    const std::size_t group = whole.find("P n m a");
    lodsen_tests::Start();
    bremtok_test::Write_File("cut.pcr", whole.substr(0, group + 3));
    kit::script::Answer(kit::Common_OK, file);
    Menu(res::Menu_Open);
    const int group_line = static_cast<int>(std::count(whole.begin(), whole.begin() + static_cast<long>(group), '\n')) + 1;
    ASSERT_EQ(Box_Texts().size(), 1u);
    EXPECT_TRUE(Box_Texts()[0].starts_with(file + ": the file ends inside line " + std::to_string(group_line) + " "))
        << Box_Texts()[0];
}

}  // namespace
