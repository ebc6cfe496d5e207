// glinkval driven as its user drives it, on the headless kit: started with a file, fields typed,
// the checks failing, Run with a stand-in for Linkval that records how it was started, Run-VESTA
// with a stand-in reached through paths with blanks and quotes, the grids resized by their
// spinners, the settings file read and left alone, the result views and the real Linkval run on
// an imported job.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "halvane/base/suite_directory.h"
#include "kit/help_pages.h"
#include "common/menu_walk.h"
#include "common/process_limit.h"
#include "glinkval_session.h"
#include "spintab/form_walk.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "resources/glinkval/dialogs.h"
#include "resources/glinkval/menu_30001.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/kvf_file.h"
#include "tools/glinkval/main_window.h"
#include "tools/glinkval/runs.h"

namespace {

namespace gl = bremtok::glinkval;
namespace res = bremtok::resources::glinkval;
namespace fs = std::filesystem;
using glinkval_test::Box_Texts;
using glinkval_test::Session;
using Lines = std::vector<std::string>;

const std::string Job =
    "Title  Rock salt\nCell 5.6402 5.6402 5.6402 90 90 90\nSpgr F m -3 m\n"
    "Atom Na Na+1 0.0 0.0 0.0 1.0 1.0\nAtom Cl Cl-1 0.5 0.5 0.5 1.0 1.0\nDISTANCE\nVDIST\n";

std::string Field(int field)
{
    kit::WDialogSelect(res::Dialog_Main);
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

std::string Cell(int grid, int row)
{
    kit::WDialogSelect(res::Dialog_Main);
    std::string t;
    kit::WGridGetCellString(grid, 1, row, t);
    return t;
}

void Write_Settings(const Session& s, const std::string& text)
{
    fs::create_directories(fs::path(s.Home()) / ".bks");
    glinkval_test::Write_Text(fs::path(s.Home()) / ".bks" / "tvk.set", text);
}

// The test's own standard input a file for its lifetime, so that a child's /dev/null is its own.
class Stdin_From_File {
public:
    explicit Stdin_From_File(const std::string& file) : saved_(dup(0))
    {
        const int fd = open(file.c_str(), O_RDONLY);
        dup2(fd, 0);
        close(fd);
    }
    ~Stdin_From_File()
    {
        dup2(saved_, 0);
        close(saved_);
    }

private:
    int saved_;
};

bool Edited(const std::string& file)
{
    for (const std::string& c : kit::script::Calls())
        if (c == "edit " + file) return true;
    return false;
}

TEST(Glinkval_Session, StartsOnTheCommandLineFileCutAtItsFirstDot)
{
    Session s("glinkval_start");
    glinkval_test::Write_Text("job.kvf", Job);
    glinkval_test::Start_Up({"job.old.cif"});
    EXPECT_EQ(Box_Texts(), Lines{});
    EXPECT_EQ(gl::Model().Code, "job");
    EXPECT_EQ(Field(res::Field_Code), "job");
    EXPECT_EQ(Field(res::Field_Title), "Rock salt");
    EXPECT_EQ(Field(res::Field_Work_Dir), s.Work().string());
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Atoms), 2);
    EXPECT_EQ(Cell(res::Grid_Atoms, 2), "Cl Cl-1 0.5 0.5 0.5 1.0 1.0");
    kit::WDialogSelect(res::Dialog_Main);
    bool on = false;
    kit::WDialogGetCheckBox(res::Box_Distances, on);
    EXPECT_TRUE(on);
    EXPECT_EQ(kit::Field_State(res::Grid_Bvpar), kit::Field_Disabled);
    // A name whose kvf file is missing.
    kit::script::Close_Window(0);
    EXPECT_FALSE(glinkval_test::Serve_Queued());
    kit::script::Reset();
    glinkval_test::Start_Up({"test.cif"});
    EXPECT_EQ(Box_Texts(), Lines{"The file test.kvf does not exist"});
}

TEST(Glinkval_Session, AViewerAndAHomeDeeperThanTheSettingsLineAreFound)
{
    // The settings file's name and its lines were taken to 150 characters.
    Session s("glinkval_deep_viewer");
    const fs::path home = s.Root() / std::string(150, 'h'), viewer = s.Root() / std::string(150, 'v') / "view it";
    fs::create_directories(home / ".bks");
    fs::create_directories(viewer.parent_path());
    fs::create_symlink(GLINKVAL_PROGRAM_STUB, viewer);
    setenv("HOME", home.c_str(), 1);
    // As the launcher writes it.
    glinkval_test::Write_Text(home / ".bks" / "tvk.set", "! Executable VESTA program\n  VESTA = " + viewer.string() + "\n \n");
    glinkval_test::Write_Text("job.kvf", Job);
    glinkval_test::Write_Text("job_str.vesta", "a structure file\n");
    const Stdin_From_File stdin_a_file("job.kvf");
    glinkval_test::Start_Up({"job.kvf"});
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Run_Viewer, kit::Item_Enabled), 1);
    kit::script::Choose_Menu(res::Cmd_Run_Viewer);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    for (int i = 0; i < 500 && glinkval_test::Starts(s).empty(); ++i) usleep(10000);
    EXPECT_EQ(glinkval_test::Starts(s), (Lines{"stdin=other|view it|job_str.vesta"}));
    setenv("HOME", s.Home().c_str(), 1);
}

TEST(Glinkval_Session, AJobNamedByItsFullPathInADeepFolderLoadsAndRunsThere)
{
    // As Pendrake starts it on its last job: the argument was taken to 250 characters, the job's
    // path to 150 and the working folder, shown in its field and read back for the run, to 256.
    Session s("glinkval_deep_job");
    const fs::path deep = s.Root() / std::string(200, 'd') / std::string(80, 'e');
    fs::create_directories(deep);
    glinkval_test::Write_Text(deep / "job.kvf", Job);
    fs::current_path(deep);
    const Stdin_From_File stdin_a_file((deep / "job.kvf").string());
    glinkval_test::Start_Up({(deep / "job.kvf").string()});
    EXPECT_EQ(Box_Texts(), Lines{});
    EXPECT_EQ(Field(res::Field_Title), "Rock salt");
    EXPECT_EQ(Field(res::Field_Work_Dir), deep.string());
    kit::script::Choose_Menu(res::Cmd_Run);
    glinkval_test::Close_Next_Viewer();
    EXPECT_TRUE(glinkval_test::Serve_Queued());
    EXPECT_EQ(Box_Texts(), Lines{});
    for (int i = 0; i < 500 && glinkval_test::Starts(s).empty(); ++i) usleep(10000);
    EXPECT_EQ(glinkval_test::Starts(s), (Lines{"stdin=null|Linkval|job"}));
    EXPECT_EQ(fs::current_path(), deep);
}

TEST(Glinkval_Session, EditsRunAndTheViewerThroughTheLoop)
{
    Session s("glinkval_script");
    glinkval_test::Write_Text("job.kvf", Job);
    glinkval_test::Write_Text("edited_str.vesta", "a structure file\n");
    fs::create_directories(s.Root() / "my viewer");
    fs::create_symlink(GLINKVAL_PROGRAM_STUB, s.Root() / "my viewer" / "view it");
    Write_Settings(s, "! the launcher's settings\nvesta=/no/such/program\nVESTA = " + (s.Root() / "my viewer" / "view it").string() + "\n");
    const auto settings_time = fs::last_write_time(fs::path(s.Home()) / ".bks" / "tvk.set");
    glinkval_test::Start_Up({"job.kvf"});
    const Stdin_From_File stdin_a_file("job.kvf");
    kit::script::Type(res::Dialog_Main, res::Field_Title, "Rock salt, edited");
    kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Vsr, 1);
    kit::script::Choose_Menu(res::Cmd_Run);  // fails: the new viewer row is empty
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    kit::script::Type(res::Dialog_Main, res::Field_Code, "edited");
    kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Vsr, -1);
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Choose_Menu(res::Cmd_Run);  // runs again: the listing's viewer stands beside the form
    kit::script::Close_Window(1);            // the viewer's close box
    kit::script::Choose_Menu(res::Cmd_Run_Viewer);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    for (int i = 0; i < 500 && glinkval_test::Starts(s).size() < 3; ++i) usleep(10000);
    EXPECT_EQ(Box_Texts(), Lines{"Maybe some cells of the VSR commands grids are not defined"});
    EXPECT_EQ(glinkval_test::Starts(s), (Lines{"stdin=null|Linkval|edited", "stdin=null|Linkval|edited",
                                               "stdin=other|view it|edited_str.vesta"}));
    EXPECT_FALSE(kit::Window_Is_Open(1));
    EXPECT_TRUE(Edited("edited.bvs"));
    // The run wrote the code's file from the dialog and reloaded it; the first file is as it was.
    const Lines written = glinkval_test::Read_Lines("edited.kvf");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front(), "Title Rock salt, edited");
    EXPECT_EQ(std::count(written.begin(), written.end(), "VDIST"), 1);
    EXPECT_EQ(glinkval_test::Read_Text("job.kvf"), Job);
    EXPECT_EQ(gl::Model().Title, "Rock salt, edited");
    EXPECT_EQ(Field(res::Field_Code), "edited");
    kit::script::Close_Window(0);
    EXPECT_FALSE(glinkval_test::Serve_Queued());
    EXPECT_EQ(fs::last_write_time(fs::path(s.Home()) / ".bks" / "tvk.set"), settings_time);
}

TEST(Glinkval_Session, FailedChecksWriteAndRunNothingAndKeepTheEdits)
{
    Session s("glinkval_checks");
    gl::Dispatch_Command(res::Cmd_New);
    gl::Dispatch_Command(res::Cmd_Run);
    EXPECT_EQ(Box_Texts(), (Lines{"Codefil is not defined", "Space Group is not defined"}));
    EXPECT_TRUE(fs::is_empty(s.Work()));
    EXPECT_FALSE(fs::exists(s.Log()));
    // One empty cell among filled ones is reported once; the typed title stays in the dialog.
    glinkval_test::Write_Text("job.kvf", Job);
    gl::Model().Base_Path = gl::Model().Code = "job";
    gl::Load_Kvf_File();
    kit::script::Type(res::Dialog_Main, res::Field_Title, "kept");
    kit::script::Settle();
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutInteger(res::Spinner_Atoms, 3);
    gl::Resize_Grids(res::Spinner_Atoms);
    kit::WGridPutCellString(res::Grid_Atoms, 1, 1, "Na Na+1 0 0 0 1 1");
    kit::WGridPutCellString(res::Grid_Atoms, 1, 2, "");
    kit::WGridPutCellString(res::Grid_Atoms, 1, 3, "K K+1 0.25 0.25 0.25 1 1");
    gl::Dispatch_Command(res::Cmd_Run);
    EXPECT_EQ(Box_Texts().back(), "Maybe some cells of the Atom information lines are not defined");
    EXPECT_EQ(Box_Texts().size(), 3u);
    EXPECT_EQ(Field(res::Field_Title), "kept");
    EXPECT_EQ(glinkval_test::Read_Text("job.kvf"), Job);
    EXPECT_FALSE(fs::exists(s.Log()));
}

// Save on a disk that takes no more than 100 bytes a file, then with a control byte typed into an
// atom's cell: each time a box names the file and why, and the file stays as it was.
TEST(Glinkval_Session, ASaveThatCannotBeWholeKeepsTheFileAndSaysWhy)
{
    Session s("glinkval_failed_save");
    glinkval_test::Write_Text("job.kvf", Job);
    glinkval_test::Start_Up({"job.kvf"});
    kit::script::Type(res::Dialog_Main, res::Field_Title, "Rock salt, edited");
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        const bremtok_test::Limit size(RLIMIT_FSIZE, 100);
        kit::script::Choose_Menu(res::Cmd_Save);
        ASSERT_TRUE(glinkval_test::Serve_Queued());
        std::signal(SIGXFSZ, previous);
    }
    kit::script::Type_Cell(res::Dialog_Main, res::Grid_Atoms, 1, 1, "Na\x01 Na+1 0.0 0.0 0.0 1.0 1.0");
    kit::script::Choose_Menu(res::Cmd_Save);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    EXPECT_EQ(Box_Texts(), (Lines{"Error writing file: job.kvf (File too large; the file is left as it was)",
                                  "The file job.kvf is not written: its line 7 would hold a control character"}));
    EXPECT_EQ(glinkval_test::Read_Text("job.kvf"), Job);
    EXPECT_EQ(fs::directory_iterator(s.Work()) == fs::directory_iterator(), false);
    for (const auto& e : fs::directory_iterator(s.Work())) EXPECT_EQ(e.path().filename(), "job.kvf");
}

TEST(Glinkval_Session, AFailedLinkvalIsReportedWithItsLastLineAndNoOldListing)
{
    Session s("glinkval_failed_run");
    glinkval_test::Write_Text("job.kvf", Job);
    glinkval_test::Write_Text("job.bvs", "an old listing\n");
    gl::Model().Base_Path = gl::Model().Code = "job";
    gl::Load_Kvf_File();
    setenv("GLINKVAL_STUB_EXIT", "3", 1);
    const Stdin_From_File stdin_a_file("job.kvf");
    gl::Dispatch_Command(res::Cmd_Run);
    EXPECT_EQ(Box_Texts(), Lines{"Linkval finished with status 3: => The stub was asked to fail"});
    EXPECT_FALSE(Edited("job.bvs"));
    EXPECT_EQ(glinkval_test::Read_Text("job.bvs"), "an old listing\n");
    // A code that a shell would split into two commands is one argument, and runs nothing else.
    unsetenv("GLINKVAL_STUB_EXIT");
    kit::script::Type(res::Dialog_Main, res::Field_Code, "a;touch pwned");
    kit::script::Settle();
    glinkval_test::Close_Next_Viewer();
    gl::Dispatch_Command(res::Cmd_Run);
    EXPECT_TRUE(Edited("a;touch pwned.bvs"));
    EXPECT_EQ(glinkval_test::Starts(s).back(), "stdin=null|Linkval|a;touch pwned");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(s.Root() / "pwned"));
    EXPECT_TRUE(fs::exists("a;touch pwned.kvf"));
}

TEST(Glinkval_Session, TheViewerCommandLine)
{
    const struct {
        const char* path;
        Lines words;
    } cases[] = {
        {"/opt/my viewer/bin/viewer", {"/opt/my viewer/bin/viewer", "job_str.vesta"}},
        {"  /usr/bin/viewer", {"/usr/bin/viewer", "job_str.vesta"}},
        {"\"/opt/my viewer/bin/viewer\" --new", {"/opt/my viewer/bin/viewer", "--new", "job_str.vesta"}},
        {"\"/opt/it's here/viewer\"", {"/opt/it's here/viewer", "job_str.vesta"}},
    };
    for (const auto& c : cases) EXPECT_EQ(gl::Viewer_Command(c.path, "job"), c.words) << c.path;
    Session s("glinkval_viewer");
    fs::create_directories(s.Root() / "a \"quoted\" dir");
    gl::Model().Code = "job";
    gl::Settings().Viewer_Path = "/bin/true";
    gl::Dispatch_Command(res::Cmd_Run_Viewer);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0],
              (kit::script::Box_Shown{kit::Box_OK, kit::Icon_Information, 1, "The file: job_str.vesta does not exist!",
                                      "Info_Message"}));
    glinkval_test::Write_Text("job_str.vesta", "x\n");
    fs::create_directories(s.Root() / "it's here");
    fs::create_symlink(GLINKVAL_PROGRAM_STUB, s.Root() / "it's here" / "viewer");
    gl::Settings().Viewer_Path = "\"" + (s.Root() / "it's here" / "viewer").string() + "\" --new";
    const Stdin_From_File stdin_a_file("job_str.vesta");
    gl::Dispatch_Command(res::Cmd_Run_Viewer);
    gl::Settings().Viewer_Path.clear();
    gl::Dispatch_Command(res::Cmd_Run_Viewer);
    // The viewer is not waited for: its line comes when it has run.
    for (int i = 0; i < 500 && glinkval_test::Starts(s).empty(); ++i) usleep(10000);
    EXPECT_EQ(glinkval_test::Starts(s), Lines{"stdin=other|viewer|--new|job_str.vesta"});
}

TEST(Glinkval_Session, TheSettingsFileAndItsViewerKey)
{
    const struct {
        Lines lines;
        const char* path;
    } cases[] = {
        {{"VESTA=/opt/viewer/run"}, "/opt/viewer/run"},
        {{"   VESTA_PATH =  /opt/viewer/run  "}, "/opt/viewer/run"},
        {{"! VESTA=/commented", "vesta=/lower/case", "VESTA=/taken", "VESTA=/second"}, "/taken"},
        {{"", "Editor=kate", "VESTA /no/equals"}, "VESTA /no/equals"},
        {{"Editor=kate"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(gl::Viewer_Path_From_Lines(c.lines), c.path) << c.lines.back();
    Session s("glinkval_settings");
    EXPECT_EQ(gl::Settings().Settings_File, s.Home() + "/.bks/tvk.set");
    gl::Read_Settings_File();
    EXPECT_EQ(gl::Settings().Viewer_Path, "");
    Write_Settings(s, "VESTA=\"/opt/a b/viewer\"\r\n");
    gl::Read_Settings_File();
    EXPECT_EQ(gl::Settings().Viewer_Path, "\"/opt/a b/viewer\"");
    gl::Settings().Os_Tag = "WIND";
    gl::Settings().Suite_Dir = "C:\\Suite  ";
    gl::Settings().Path_Sep = '\\';
    EXPECT_EQ(gl::Settings_File_Name(""), "C:\\Suite\\tvk.set");
    gl::Settings().Suite_Dir.clear();
    EXPECT_EQ(gl::Settings_File_Name(""), "tvk.set");
}

TEST(Glinkval_Session, TheSpinnersResizeTheGrids)
{
    Session s("glinkval_grids");
    glinkval_test::Write_Text("job.kvf", Job + "BVPARM Na+1 Cl-1 2.15 0.37\n");
    gl::Model().Base_Path = gl::Model().Code = "job";
    gl::Load_Kvf_File();
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Atoms, -2);
    kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Bvpar, -1);
    kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Vsr, 3);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    kit::WDialogSelect(res::Dialog_Main);
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Atoms), 3);
    EXPECT_EQ(kit::Field_State(res::Grid_Atoms), kit::Field_Disabled);
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Bvpar), 2);
    EXPECT_EQ(kit::Field_State(res::Grid_Bvpar), kit::Field_Disabled);
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Vsr), 3);
    EXPECT_EQ(kit::Field_State(res::Grid_Vsr), kit::Field_Enabled);
    EXPECT_EQ(gl::Model().Num_Bvpar, 0);
    EXPECT_EQ(gl::Model().Num_Vsr_Cmd, 3);
    EXPECT_EQ(gl::Row_Label("Vsr", 3, true), "Vsr # 3");
    EXPECT_EQ(gl::Row_Label("Vsr", 15, true), "Vsr #15");
    EXPECT_EQ(gl::Row_Label("Atom", 2), "Atom #           2");
    EXPECT_EQ(gl::Row_Label("Vsr", 2), "Vsr #            2");
    EXPECT_EQ(gl::Row_Label("BVSpar", 12), "BVSpar #          12");
    // With no atoms the written file has no atom lines.
    gl::Collect_Input();
    EXPECT_EQ(gl::Model().Num_Atoms, 0);
    const Lines records = gl::Kvf_Records(gl::Model());
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const std::string& r) { return r.starts_with("Atom "); }), 0);
}

// A damaged or unexpected file opened or imported gets a box naming the file and the reason, and
// the job shown stays as it was: its fields, its model and its folder.
TEST(Glinkval_Session, ADamagedFileKeepsTheJobShown)
{
    Session s("glinkval_damaged");
    glinkval_test::Write_Text("job.kvf", Job);
    kit::script::Answer(kit::Common_OK, (s.Work() / "job.kvf").string());
    gl::Dispatch_Command(res::Cmd_Open);
    ASSERT_EQ(gl::Model().Code, "job");
    ASSERT_TRUE(Box_Texts().empty()) << Box_Texts().front();
    fs::create_directories(s.Root() / "other" / "folder.kvf");
    glinkval_test::Write_Text(s.Root() / "other" / "binary.kvf", std::string("Title b\nCell 5 5 5 90 90 90\n\x01\x02\0\x7f\n", 31));
    glinkval_test::Write_Text(s.Root() / "other" / "cut.kvf", "Title cut\nCell 5.6402 5.64");
    glinkval_test::Write_Text(s.Root() / "other" / "binary.cif", std::string("data_b\n\0\xff\n", 10));
    const std::string other = (s.Root() / "other").string();
    struct Case {
        int command;
        std::string file, box;
    };
    const Case cases[] = {
        {res::Cmd_Open, other + "/binary.kvf", "The file " + other + "/binary.kvf is not a text file (line 3 holds the byte 0x01, of no text)"},
        {res::Cmd_Open, other + "/folder.kvf", other + "/folder.kvf is a directory, not a file"},
        {res::Cmd_Open, other + "/cut.kvf",
         "Bad Cell Parameters... => " + other + "/cut.kvf, line 2: \"Cell 5.6402 5.64\" ends before item 4 (c) => The file " + other +
             "/cut.kvf ends inside its line 2, \"Cell 5.6402 5.64\", which has no line end: the file was cut"},
        {res::Cmd_Import_Cif, other + "/binary.cif", "The file binary.cif is not a text file (line 2 holds the byte 0x00, of no text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::size_t boxes = Box_Texts().size();
        kit::script::Answer(kit::Common_OK, c.file);
        gl::Dispatch_Command(c.command);
        ASSERT_EQ(Box_Texts().size(), boxes + 1);
        EXPECT_EQ(Box_Texts().back(), c.box);
        EXPECT_EQ(gl::Model().Code, "job");
        EXPECT_EQ(gl::Model().Num_Atoms, 2);
        EXPECT_EQ(Field(res::Field_Title), "Rock salt");
        EXPECT_EQ(Field(res::Field_Code), "job");
        EXPECT_EQ(fs::current_path(), s.Work());
    }
}

TEST(Glinkval_Session, BrowseAndTheResultViews)
{
    Session s("glinkval_browse");
    fs::create_directories(s.Root() / "elsewhere");
    gl::Dispatch_Command(res::Cmd_New);
    kit::script::Answer(kit::Common_OK, (s.Root() / "elsewhere").string());
    gl::Serve_Message(kit::Push_Button, res::Dialog_Main, res::Button_Browse, 0);
    EXPECT_EQ(Field(res::Field_Work_Dir), (s.Root() / "elsewhere").string());
    EXPECT_EQ(fs::current_path(), s.Root() / "elsewhere");
    kit::script::Answer(kit::Common_Cancel);
    gl::Serve_Message(kit::Push_Button, res::Dialog_Main, res::Button_Browse, 0);
    EXPECT_EQ(Field(res::Field_Work_Dir), "");
    EXPECT_EQ(fs::current_path(), s.Root() / "elsewhere");
    gl::Model().Code = "job";
    gl::Dispatch_Command(res::Cmd_Summary_File);
    gl::Dispatch_Command(res::Cmd_Restraints_File);
    EXPECT_EQ(Box_Texts(), (Lines{"The file job_sum.bvs does not exist!", "The file HLVN_Restraints.tpcr does not exist!"}));
    // Help, the menu item and the form's button alike, opens the suite's page of the program,
    // or names it in a box when the documents lack it.
    {
        const std::string saved = halvane::suite::Build_Documents_Directory;
        const fs::path docs = s.Root() / "documents";
        fs::create_directories(docs / "docs" / "programs");
        glinkval_test::Write_Text(docs / "docs" / "programs" / "linkval.md", "# Linkval\n");
        halvane::suite::Build_Documents_Directory = docs.string();
        gl::Dispatch_Command(res::Cmd_Help);
        gl::Serve_Message(kit::Push_Button, res::Dialog_Main, res::Button_Help, 0);
        const Lines& calls = kit::script::Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "help " + (docs / "docs" / "programs" / "linkval.md").string()), 2);
        halvane::suite::Build_Documents_Directory = (s.Root() / "no_documents").string();
        const std::size_t boxes = Box_Texts().size();
        gl::Dispatch_Command(res::Cmd_Help);
        ASSERT_EQ(Box_Texts().size(), boxes + 1);
        EXPECT_EQ(Box_Texts().back(), kit::Missing_Page_Text("docs/programs/linkval.md", "glinkval"));
        halvane::suite::Build_Documents_Directory = saved;
    }
    // Save as cancelled writes nothing.
    glinkval_test::Write_Text("job.kvf", Job);
    gl::Model().Base_Path = gl::Model().Code = "job";
    gl::Load_Kvf_File();
    kit::script::Answer(kit::Common_Cancel);
    gl::Dispatch_Command(res::Cmd_Save_As);
    EXPECT_EQ(glinkval_test::Read_Text("job.kvf"), Job);
    kit::script::Answer(kit::Common_OK, (s.Root() / "saved.as.kvf").string());
    gl::Dispatch_Command(res::Cmd_Save_As);
    EXPECT_EQ(gl::Model().Code, "saved.as");
    EXPECT_TRUE(fs::exists(s.Root() / "saved.as.kvf"));
}

// The real Linkval failing: the box gives its reason, never the results or CPU-time lines that
// follow its end line.
TEST(Glinkval_Session, AFailedRealLinkvalShowsItsReason)
{
    struct Failing {
        const char* name;
        std::string kvf;
        const char* box;
    };
    const Failing cases[] = {
        {"no charges",
         "Title  Rock salt\nCell 5.6402 5.6402 5.6402 90 90 90\nSpgr F m -3 m\n"
         "Atom Na Na 0.0 0.0 0.0 1.0 1.0\nAtom Cl Cl 0.5 0.5 0.5 1.0 1.0\nDISTANCE\n",
         "Linkval finished with status 1: no bond-valence sums: ionic charges must be provided"},
        {"an atom given twice",
         "Title  Rock salt\nCell 5.6402 5.6402 5.6402 90 90 90\nSpgr F m -3 m\n"
         "Atom Na Na+1 0.0 0.0 0.0 1.0 1.0\nAtom Na Na+1 0.0 0.0 0.0 1.0 1.0\nDISTANCE\n",
         "Linkval finished with status 1: => The ATOM line 8 repeats the atom of line 7"},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.name);
        Session s("glinkval_real_failure", BREMTOK_LINKVAL);
        glinkval_test::Write_Text("job.kvf", c.kvf);
        gl::Model().Base_Path = gl::Model().Code = "job";
        gl::Load_Kvf_File();
        glinkval_test::Close_Next_Viewer();
        gl::Dispatch_Command(res::Cmd_Run);
        ASSERT_EQ(Box_Texts().size(), 1u);
        EXPECT_EQ(Box_Texts()[0], c.box);
        EXPECT_EQ(Box_Texts()[0].find("CPU-time"), std::string::npos) << Box_Texts()[0];
        EXPECT_EQ(Box_Texts()[0].find("Global results"), std::string::npos) << Box_Texts()[0];
    }
}

TEST(Glinkval_Session, TheRealLinkvalRunsOnAnImportedJob)
{
    Session s("glinkval_real_run", BREMTOK_LINKVAL);
    fs::copy_file(glinkval_test::Structure_Fixture("garnet.cif"), "garnet.cif");
    kit::script::Answer(kit::Common_OK, (s.Work() / "garnet.cif").string());
    gl::Dispatch_Command(res::Cmd_Import_Cif);
    glinkval_test::Close_Next_Viewer();
    gl::Dispatch_Command(res::Cmd_Run);
    EXPECT_EQ(Box_Texts(), Lines{});
    EXPECT_TRUE(Edited("garnet_kvf.bvs"));
    const std::string listing = glinkval_test::Read_Text("garnet_kvf.bvs");
    EXPECT_NE(listing.find("PROGRAM Linkval"), std::string::npos);
    EXPECT_NE(listing.find("Normal End of: PROGRAM Linkval"), std::string::npos);
    EXPECT_NE(listing.find("Bond-Valence"), std::string::npos);
    EXPECT_EQ(gl::Model().Code, "garnet_kvf");
    EXPECT_TRUE(gl::Model().Distances);
}

// Import CIF answers while the viewer is open, and asks before it replaces the file an earlier
// import wrote (the user may have edited it); the run on cubic CaTiO3 gives its regular
// polyhedra no distortion, not float noise below zero.
TEST(Glinkval_Session, AnImportAsksBeforeReplacingItsFileAndAnswersBesideTheViewer)
{
    Session s("glinkval_reimport", BREMTOK_LINKVAL);
    fs::copy_file(std::string(BREMTOK_SOURCE) + "/tests/linkval/fixtures/catio3.cif", "catio3.cif");
    const std::string cif = (s.Work() / "catio3.cif").string();
    kit::script::Answer(kit::Common_OK, cif);
    kit::script::Choose_Menu(res::Cmd_Import_Cif);
    kit::script::Choose_Menu(res::Cmd_Edit_Input);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    ASSERT_EQ(Box_Texts(), Lines{});
    ASSERT_TRUE(kit::Window_Is_Open(1));
    ASSERT_TRUE(Edited("catio3_kvf.kvf"));
    const std::string edited = glinkval_test::Read_Text("catio3_kvf.kvf") + "! the user's note\n";
    glinkval_test::Write_Text("catio3_kvf.kvf", edited);
    const std::string question = "The file catio3_kvf.kvf exists: replace it by the structure of catio3.cif?";
    kit::script::Answer(kit::Common_OK, cif);
    kit::script::Answer(kit::Common_No);
    kit::script::Choose_Menu(res::Cmd_Import_Cif);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    EXPECT_EQ(Box_Texts(), Lines{question});
    EXPECT_EQ(glinkval_test::Read_Text("catio3_kvf.kvf"), edited);
    EXPECT_EQ(gl::Model().Code, "catio3_kvf");
    kit::script::Answer(kit::Common_OK, cif);
    kit::script::Answer(kit::Common_Yes);
    kit::script::Choose_Menu(res::Cmd_Import_Cif);
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Close_Window(1);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    EXPECT_EQ(Box_Texts(), (Lines{question, question}));
    EXPECT_EQ(glinkval_test::Read_Text("catio3_kvf.kvf").find("the user's note"), std::string::npos);
    EXPECT_TRUE(kit::Window_Is_Open(0));
    EXPECT_FALSE(kit::Window_Is_Open(1));
    Lines distortions;
    for (const std::string& l : glinkval_test::Read_Lines("catio3_kvf.bvs"))
        if (const std::size_t at = l.find("Distortion:"); at != std::string::npos) distortions.push_back(l.substr(at));
    EXPECT_EQ(distortions, (Lines{"Distortion:     0.000 xE-04", "Distortion:     0.000 xE-04", "Distortion:   234.120 xE-04"}));
}

// Results > Restraints File stands grey while the job has no restraints file, and acts once a run
// has written it; its viewer opens clear of the main window's title bar and close box, on the screen.
TEST(Glinkval_Session, RestraintsFileIsGreyWithoutItsFileAndTheViewerLeavesTheCloseBoxFree)
{
    Session s("glinkval_restraints");
    glinkval_test::Write_Text("job.kvf", Job);
    glinkval_test::Start_Up({"job.kvf"});
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Restraints_File, kit::Item_Enabled), 0);
    glinkval_test::Write_Text("HLVN_Restraints.tpcr", "restraints\n");  // as a run asking for them writes it
    glinkval_test::Write_Text("job.bvs", "a listing\n");
    kit::script::Choose_Menu(res::Cmd_Run);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Restraints_File, kit::Item_Enabled), 1);
    EXPECT_EQ(Box_Texts(), Lines{});
    ASSERT_TRUE(kit::Window_Is_Open(1)) << "the listing's viewer";
    const kit::model::Window& main = kit::model::S().windows.at(0);
    const kit::model::Window& viewer = kit::model::S().windows.at(1);
    EXPECT_EQ(viewer.title, "Linkval Text Editor");
    // A viewer without a Save takes no typing: the text would be dropped at its close unasked.
    EXPECT_TRUE(kit::script::Editor_Read_Only(1));
    const std::string shown = kit::Edit_Text(1);
    kit::script::Type_In_Editor(1, "typed");
    EXPECT_EQ(kit::Edit_Text(1), shown);
    // The main window's close box stands at the right end of its title bar, over its top edge.
    const int title_bar = 40, close_x = std::max(main.x, 0) + kit::Window_Width(0) - 20;
    const bool covers = viewer.x >= 0 && viewer.y >= 0 && close_x >= viewer.x && close_x <= viewer.x + viewer.width &&
                        std::max(main.y, 0) <= viewer.y + viewer.height && viewer.y - title_bar <= std::max(main.y, 0);
    EXPECT_TRUE(viewer.x >= 0 && viewer.y >= 0) << "placed, not left where the system puts it";
    EXPECT_FALSE(covers) << viewer.x << "," << viewer.y << " " << viewer.width << "x" << viewer.height;
    EXPECT_LE(viewer.x + viewer.width, kit::Screen_Width());
    EXPECT_LE(viewer.y + viewer.height, kit::Screen_Height());
    kit::script::Close_Window(1);
    kit::script::Choose_Menu(res::Cmd_Restraints_File);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    const Lines& calls = kit::script::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "edit HLVN_Restraints.tpcr"), calls.end());
}

// The views of the job's files stand grey on an empty form and while their files are not there
// (BVS Files and View Calculations the listing, Summary File the sums, Edit the .kvf), and act once
// a run wrote them; New greys them again.
TEST(Glinkval_Session, TheViewsAreGreyWhileTheirFilesAreNot)
{
    Session s("glinkval_views_grey");
    const int views[] = {res::Cmd_Bvs_Files, res::Cmd_View_Results, res::Cmd_Summary_File, res::Cmd_Edit_Input};
    const auto states = [&] {
        std::vector<int> v;
        for (int c : views) v.push_back(kit::WMenuGetState(c, kit::Item_Enabled));
        return v;
    };
    glinkval_test::Start_Up({});
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0}));
    glinkval_test::Write_Text("job.kvf", Job);
    glinkval_test::Start_Up({"job.kvf"});
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 1}));
    glinkval_test::Write_Text("job.bvs", "a listing\n");  // as the run writes them
    glinkval_test::Write_Text("job_sum.bvs", "the sums\n");
    kit::script::Choose_Menu(res::Cmd_Run);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    kit::script::Close_Window(1);  // the listing's viewer
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 1, 1}));
    kit::script::Choose_Menu(res::Cmd_New);
    ASSERT_TRUE(glinkval_test::Serve_Queued());
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Box_Texts(), Lines{});
}

// Every menu item and tool-bar button acts or is greyed, chosen on a loaded job, and gives the
// outcome it is for: its selector, the job saved, Linkval run, a view of the job's file, help,
// the end of the program.
TEST(Glinkval_Session, EveryMenuItemAndButtonGivesTheOutcomeOfItsKind)
{
    std::optional<Session> s;
    std::set<int> also_acted;
    fs::path folder;
    const auto prepare = [&] {
        s.reset();
        s.emplace("glinkval_menu_walk");
        folder = s->Work();
        glinkval_test::Write_Text("job.kvf", Job);
        glinkval_test::Write_Text("job.bvs", "a listing\n");
        glinkval_test::Write_Text("job_sum.bvs", "a summary\n");
        glinkval_test::Write_Text("HLVN_Restraints.tpcr", "restraints\n");  // the job's restraints file
        gl::Read_Settings_File();
        gl::Model().Base_Path = gl::Model().Code = "job";
        gl::Load_Kvf_File();
    };
    const auto choose = [&](int command) {
        const std::string shown = form_walk::Shown_Dialogs();
        kit::script::Choose_Menu(command);
        glinkval_test::Close_Next_Viewer();  // a view's window, where one opened
        int kind = 0;
        kit::Message m;
        bool ended = false;
        while (!ended && kit::WMessagePeek(kind, m)) ended = !gl::Serve_Message(kind, m.win, m.value1, m.value2);
        if (ended) bremtok_test::walk_detail::Loop_Ended() = true;
        if (ended || form_walk::Shown_Dialogs() != shown) also_acted.insert(command);
    };
    prepare();
    auto walked = bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, folder);
    for (auto& w : walked) w.acted = w.acted || also_acted.count(w.command);
    EXPECT_EQ(bremtok_test::Idle_Items(walked), std::vector<std::string>{});
    const auto bar = bremtok_test::Walk_Tool_Bar(res::Tool_Bar_30101, prepare, choose, folder);
    // Each gives the outcome it is for: the views show their files in the kit's editor.
    using namespace bremtok_test;
    const Expected_Outcome rows[] = {
        View_Changed(res::Cmd_New),
        Selector(res::Cmd_Open, "file"),
        Selector(res::Cmd_Import_Cif, "file"),
        Writes(res::Cmd_Save, "job.kvf"),
        Selector(res::Cmd_Save_As, "file"),
        Ends(res::Cmd_File_Exit),
        Starts(res::Cmd_Run, "Linkval", "job"),
        Greyed(res::Cmd_Run_Viewer),  // no viewer in the settings
        View_Changed(res::Cmd_Bvs_Files),
        View_Changed(res::Cmd_Restraints_File),
        View_Changed(res::Cmd_Summary_File),
        Help(res::Cmd_Help, "linkval"),
        Ends(res::Cmd_Exit),
        View_Changed(res::Cmd_View_Results),
        View_Changed(res::Cmd_Edit_Input),
    };
    std::vector<Menu_Walk_Item> all = walked;
    all.insert(all.end(), bar.begin(), bar.end());
    Expect_Outcomes("glinkval", "job.kvf loaded", all, rows);
    EXPECT_TRUE(also_acted.count(res::Cmd_Exit) && also_acted.count(res::Cmd_File_Exit));
    // Run-VESTA is greyed with no viewer in the settings, and acts with one.
    const auto vesta = std::find_if(walked.begin(), walked.end(), [](const auto& w) { return w.command == res::Cmd_Run_Viewer; });
    ASSERT_NE(vesta, walked.end());
    EXPECT_TRUE(vesta->greyed);
    Write_Settings(*s, "VESTA=/bin/true\n");
    gl::Read_Settings_File();
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Run_Viewer, kit::Item_Enabled), 1);
    const std::size_t boxes = kit::script::Boxes().size();
    choose(res::Cmd_Run_Viewer);
    EXPECT_EQ(kit::script::Boxes().size(), boxes + 1);  // no job_str.vesta yet: its box
}

}  // namespace
