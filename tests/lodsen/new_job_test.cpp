// What a new job starts as and becomes through File > New and the pages a user fills in: a
// pattern given its data is a refinement of its radiation, which brk2k then refines over the
// cycles a new job is given; a calculation saved with refinement codes says they refine nothing;
// widths given by a resolution file are saved with that file's name.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/dialogs/phase_pattern_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "lodsen/new_job_walk.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/pattern_dialogs.h"
#include "resources/lodsen/phase_pattern_dialogs.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using lodsen_tests::Box_Texts;
using lodsen_tests::Word_Under;
using lodsen_walk::Menu;

constexpr int Radio_Xray = 1153, Radio_Calculation_Xray = 1156, Radio_Calculation_Neutron_Cw = 1157, Radio_Format_Xy = 1152;

// The data-file page of pattern 1 opened, acted on, and closed by its OK.
template <typename Act>
void On_Data_File_Page(Act&& act)
{
    Show_Data_File_Page(1);
    kit::script::Settle();
    act();
    kit::script::Click(res::Dialog_Data_File, 1);
    Serve_Data_File_Page(1);
}

// The radio the radiation page shows selected.
int Radio_Shown()
{
    kit::WDialogSelect(res::Page_Radiation);
    int radio = 0;
    kit::WDialogGetRadioButton(res::Job_Radios[0].radio, radio);
    return radio;
}

// The job kind the radiation page shows for pattern 1 (its radio's value), the page cancelled.
int Kind_Shown()
{
    Show_Data_File_Page(1);
    kit::script::Settle();
    const int radio = Radio_Shown();
    kit::WDialogUnload(res::Dialog_Data_File);
    for (const res::Radio_Value& r : res::Job_Radios)
        if (r.radio == radio) return r.value;
    return -99;
}

// The scale and the cell's a ticked for refinement on the profile page, the scale typed first.
void Tick_Scale_And_Cell(const char* scale)
{
    Show_Profile_Page(1, 1);
    kit::script::Settle();
    kit::script::Type_Cell(res::Dialog_Profile, res::Factors_Grid, 1, 1, scale);
    kit::script::Click_Cell(res::Dialog_Profile, res::Factors_Grid, 2, 1);
    kit::script::Click_Cell(res::Dialog_Profile, res::Profile_Cell_Grid, 2, 1);
    kit::script::Click(res::Dialog_Profile, 1);
    Serve_Profile_Page(1, 1);
}

void Save_As(const fs::path& pcr)
{
    kit::script::Answer(kit::Common_OK, pcr.string());
    Menu(res::Menu_Save_As);
}

// A new job's pattern given the NaCl data by name, its scale and a ticked, is saved as an X-ray
// refinement: brk2k reads the file named and refines over twenty cycles, moving the scale.
TEST(NewJob, ADataFileNamedMakesTheCalculationARefinementThatBrk2kRuns)
{
    Work_Dir dir("lodsen_new_job_refines");
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat", "nacl.dat");
    lodsen_tests::Start();
    ASSERT_TRUE(lodsen_walk::New_Job_Given({}));
    EXPECT_EQ(Kind_Shown(), 2);  // "Pattern Calculation (X-Ray)" while there are no data
    On_Data_File_Page([] {
        kit::script::Type(res::Page_Data_Format, res::Data_File_Field, "nacl.dat");
        kit::script::Click(res::Page_Data_Format, Radio_Format_Xy);
    });
    EXPECT_EQ(Kind_Shown(), 0);  // "X-Ray"
    Tick_Scale_And_Cell("0.002");
    Save_As(dir.path() / "fresh.pcr");
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    const std::string saved = Read_File("fresh.pcr");
    EXPECT_EQ(Word_Under(saved, "!Job", 1), "0");
    EXPECT_EQ(Word_Under(saved, "!NCY", 1), "20");
    EXPECT_EQ(Word_Under(saved, "!File names of data", 1), "nacl.dat");

    const auto run = lodsen_tests::Run_Refinement_Program("fresh");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("CYCLE:       2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Reading intensity file of pattern"), std::string::npos) << run.out;
    const std::string out = Read_File("fresh.out");
    EXPECT_NE(out.find(" => Number of cycles:   20"), std::string::npos);
    // The refined file brk2k writes back holds a scale other than the one saved.
    const std::string scale = Word_Under(Read_File("fresh.pcr"), "!  Scale", 1);
    ASSERT_FALSE(scale.empty());
    EXPECT_GT(std::fabs(std::stod(scale) - 0.002), 1.0e-5) << scale;
}

// The radiation chosen stays: a neutron calculation given its data becomes a neutron refinement;
// a file chosen through Browse switches the radio at once; the user's own choice of a
// calculation with the file is kept.
TEST(NewJob, DataNamedRefineTheRadiationChosenUnlessTheUserChoseACalculation)
{
    Work_Dir dir("lodsen_new_job_radiation");
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat", "nacl.dat");
    lodsen_tests::Start();
    ASSERT_TRUE(lodsen_walk::New_Job_Given({}));
    On_Data_File_Page([] { kit::script::Click(res::Page_Radiation, Radio_Calculation_Neutron_Cw); });
    EXPECT_EQ(Kind_Shown(), 3);
    On_Data_File_Page([] { kit::script::Type(res::Page_Data_Format, res::Data_File_Field, "nacl.dat"); });
    EXPECT_EQ(Kind_Shown(), 1);  // "Neutron - CW (Nuclear and Magnetic)"

    // A file chosen through Browse shows the refinement at once; the calculation taken back
    // after it stays; a file typed with a calculation chosen keeps the calculation.
    lodsen_tests::Start();
    ASSERT_TRUE(lodsen_walk::New_Job_Given({}));
    Show_Data_File_Page(1);
    kit::script::Settle();
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.dat").string());
    kit::script::Click(res::Page_Data_Format, res::Data_File_Browse);
    lodsen_tests::Pump([](int kind, const kit::Message& m) { return Data_File_Message(1, kind, m); });
    EXPECT_EQ(Radio_Shown(), Radio_Xray);
    kit::script::Click(res::Page_Radiation, Radio_Calculation_Xray);
    kit::script::Click(res::Dialog_Data_File, 1);
    Serve_Data_File_Page(1);
    EXPECT_EQ(Kind_Shown(), 2);
    On_Data_File_Page([] { kit::script::Click(res::Page_Radiation, Radio_Xray); });
    On_Data_File_Page([] {
        kit::script::Type(res::Page_Data_Format, res::Data_File_Field, "other.dat");
        kit::script::Click(res::Page_Radiation, Radio_Calculation_Xray);
    });
    EXPECT_EQ(Kind_Shown(), 2);
}

// A calculation saved with refinement codes gets the box saying that they refine nothing and
// where a refinement is chosen; without codes, or once it refines, no box.
TEST(NewJob, ACalculationSavedWithRefinementCodesSaysTheyRefineNothing)
{
    Work_Dir dir("lodsen_new_job_codes");
    lodsen_tests::Start();
    ASSERT_TRUE(lodsen_walk::New_Job_Given({}));
    Save_As(dir.path() / "calc.pcr");
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    Tick_Scale_And_Cell("1.0");
    for (int command : {res::Menu_Save_As, res::Menu_Save}) {
        kit::script::Reset();
        kit::script::Answer(kit::Common_OK, (dir.path() / "calc.pcr").string());
        Menu(command);
        EXPECT_EQ(Box_Texts(),
                  std::vector<std::string>{"The job is saved, but its 2 refinement codes refine nothing: its pattern is a "
                                           "\"Pattern Calculation (X-Ray)\"\rA refinement is chosen on Patterns, "
                                           "\"Data file/Peak shape\", \"Refinement / Simulation\": \"X-Ray\""})
            << command;
        EXPECT_EQ(kit::script::Boxes().at(0).icon, kit::Icon_Exclamation);
        EXPECT_EQ(Word_Under(Read_File("calc.pcr"), "!Job", 1), "2");
    }
    On_Data_File_Page([] { kit::script::Click(res::Page_Radiation, Radio_Xray); });
    kit::script::Reset();
    Menu(res::Menu_Save);
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    EXPECT_EQ(Word_Under(Read_File("calc.pcr"), "!Job", 1), "0");
}

// File > New: the refinement dialog offers twenty cycles.
TEST(NewJob, ANewJobRefinesForTwentyCycles)
{
    Work_Dir dir("lodsen_new_job_cycles");
    lodsen_tests::Start();
    ASSERT_TRUE(lodsen_walk::New_Job_Given({}));
    Show_Refinement_Dialog();
    kit::script::Settle();
    kit::WDialogSelect(res::Dialog_Refinement);
    int cycles = 0;
    kit::WDialogGetInteger(res::Refinement_Cycles, cycles);
    EXPECT_EQ(cycles, New_Job_Cycles);
    EXPECT_EQ(New_Job_Cycles, 20);
    // Its first group, spelt right.
    const kit::model::Field& group = kit::model::S().dialogs.at(res::Dialog_Refinement)->fields.at(-1);
    EXPECT_EQ(group.tmpl->caption, "Stop Criterium of Convergence");
    kit::WDialogUnload(res::Dialog_Refinement);
}

// A new job whose widths come from a resolution file (Patterns, "Geometry/IRF"), none typed,
// is saved by Save As and reads back with that file's name; brk2k runs it on the file's neutron
// job once its data are beside it.
TEST(NewJob, WidthsFromAResolutionFileAreSavedAndReadBackWithItsName)
{
    Work_Dir dir("lodsen_new_job_irf");
    fs::copy_file(fs::path(BREMTOK_SOURCE) / "fuzz" / "corpus" / "resolution_file" / "angle_kind1.irf", "inst.irf");
    lodsen_tests::Start();
    ASSERT_TRUE(lodsen_walk::New_Job_Given({.widths = false}));
    Show_Geometry_Page(1);
    kit::script::Settle();
    kit::script::Click(res::Page_Resolution, 1295);
    lodsen_tests::Pump([](int kind, const kit::Message& m) { return Geometry_Message(1, kind, m); });
    kit::script::Type(res::Page_Resolution, res::Resolution_File, "inst.irf");
    kit::script::Click(res::Dialog_Geometry, 1);
    Serve_Geometry_Page(1);
    ASSERT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    On_Data_File_Page([] { kit::script::Click(res::Page_Data_Format, Radio_Format_Xy); });
    Save_As(dir.path() / "withirf.pcr");
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    ASSERT_TRUE(fs::exists("withirf.pcr"));
    EXPECT_EQ(State().code, (dir.path() / "withirf").string());
    EXPECT_NE(Read_File("withirf.pcr").find("inst.irf"), std::string::npos);

    Menu(res::Menu_New);
    kit::script::Answer(kit::Common_OK, (dir.path() / "withirf.pcr").string());
    Menu(res::Menu_Open);
    const auto& p = bremtok::engine::Job().Patterns;
    EXPECT_EQ(p.Res(1), 1);
    EXPECT_EQ(p.Irf_File(1).trimmed(), "inst.irf");
    // The file's neutron job reads the data brk2k looks for beside the job.
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat", "withirf.dat");
    const auto run = lodsen_tests::Run_Refinement_Program("withirf");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos) << run.out;
}

}  // namespace

namespace {

// The commands of a job's file, greyed after File > New (there is none to reload, print, view or
// run yet); a pattern added makes the job one the run saves first; Save As gives the job its file
// and the rest of them.
TEST(NewJob, TheFileCommandsWaitForTheJobsFile)
{
    Work_Dir dir("lodsen_new_job_menu");
    lodsen_tests::Start();
    const auto enabled = [](int command) { return kit::WMenuGetState(command, kit::Item_Enabled) == 1; };
    const int file_commands[] = {res::Menu_Reload, res::Menu_Print, res::Menu_View_Pcr, res::Menu_View_Out};
    ASSERT_TRUE(lodsen_walk::New_Job_Given({.pattern = false, .phase = false}));
    for (const int c : file_commands) EXPECT_FALSE(enabled(c)) << c;
    EXPECT_FALSE(enabled(res::Menu_Run));
    for (const int c : {res::Menu_Close, res::Menu_Save, res::Menu_Save_As, res::Menu_View_Unsaved}) EXPECT_TRUE(enabled(c)) << c;

    ASSERT_TRUE(lodsen_walk::New_Job_Given({}));
    EXPECT_TRUE(enabled(res::Menu_Run));
    for (const int c : file_commands) EXPECT_FALSE(enabled(c)) << c;
    On_Data_File_Page([] { kit::script::Click(res::Page_Data_Format, Radio_Format_Xy); });
    Save_As(dir.path() / "fresh.pcr");
    ASSERT_TRUE(fs::exists("fresh.pcr"));
    for (const int c : {res::Menu_Reload, res::Menu_Print, res::Menu_View_Pcr, res::Menu_Run}) EXPECT_TRUE(enabled(c)) << c;
    EXPECT_FALSE(enabled(res::Menu_View_Out));  // no run has written one
}

}  // namespace
