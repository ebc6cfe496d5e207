// The editor's job on the headless kit: load, save and reload through the engine's reader and
// writer, the signs the writer needs kept, failures that leave the open job and the disk as they
// were, the check for a control file rewritten by another program, the status bar and the
// command line.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/process_limit.h"
#include "common/work_dir.h"
#include "lodsen/lodsen_session.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/base/run_lock.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using lodsen_tests::Box_Texts;
using lodsen_tests::Copy_Example;
using lodsen_tests::Start;
using bremtok_test::Write_File;

// The integer in column k (1-based, blank-separated) of the line after the first line that
// begins with head.
int Value_Under(const std::string& pcr, const std::string& head, int k)
{
    const std::string w = lodsen_tests::Word_Under(pcr, head, k);
    return w.empty() ? 999 : std::stoi(w);
}

void Shift_Time(const std::string& file, int seconds)
{
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
}

TEST(EditorJob, LoadSaveSaveWritesOneFileTheRefinementProgramRuns)
{
    Work_Dir dir("lodsen_job_save");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_EQ(Job().Flags.N_Patterns, 1);
    EXPECT_EQ(kit::Status_Bar_Text(1), "nacl");
    EXPECT_EQ(kit::Status_Bar_Text(2), "Profiles:  1");
    EXPECT_EQ(kit::Status_Bar_Text(3), "Phases:  1");
    EXPECT_EQ(kit::WMenuGetState(res::Menu_Save, kit::Item_Enabled), 1);
    EXPECT_FALSE(State().saved);
    EXPECT_FALSE(Job_Modified(State()));
    ASSERT_TRUE(Save_Job(State()));
    EXPECT_TRUE(State().saved);
    const std::string first = Read_File("nacl.pcr");
    ASSERT_TRUE(Save_Job(State()));
    EXPECT_EQ(Read_File("nacl.pcr"), first);
    // The editor's scratch file is never left beside the job.
    EXPECT_FALSE(fs::exists("Unsaved.pcr"));
    // The file saved is one the refinement program reads and refines.
    bremtok_test::Process_Options options;
    options.timeout_seconds = 120;
    const auto run = bremtok_test::Run_Process({BREMTOK_BRK2K, "nacl"}, options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos);
}

// File, Save of a job whose run is working (the run's lock held, here as brk2k holds it): the job
// is saved, and a box says that the run keeps the save and writes its refined file to code.new.
// With no run working the save says nothing.
TEST(EditorJob, ASaveWhileTheJobsRunWorksSaysWhatBecomesOfIt)
{
    Work_Dir dir("lodsen_job_save_during_run");
    Start();
    Copy_Example("nacl");
    const std::string file = (dir.path() / "nacl.pcr").string();
    const auto menu = [](int command) {
        kit::Message m;
        m.value1 = command;
        Serve_Message(kit::Menu_Select, m);
    };
    kit::script::Answer(kit::Common_OK, file);
    menu(res::Menu_Open);
    ASSERT_TRUE(State().job_open) << testing::PrintToString(Box_Texts());
    halvane::io::Run_Lock run = halvane::io::Take_Run_Lock("nacl.pcr");
    ASSERT_GE(run.descriptor, 0);
    Job().Flags.NCY = 7;
    menu(res::Menu_Save);
    EXPECT_EQ(Value_Under(Read_File("nacl.pcr"), "!NCY", 1), 7);
    const std::string code = (dir.path() / "nacl").string();
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"A run is working on the job nacl (" + file +
                                                    " is locked by it). The file is saved, and the run keeps it: at its "
                                                    "end the run writes its refined control file to " + code +
                                                    ".new instead of replacing " + file + "."});
    halvane::io::Release_Run_Lock(run);
    Job().Flags.NCY = 8;
    menu(res::Menu_Save);
    EXPECT_EQ(Value_Under(Read_File("nacl.pcr"), "!NCY", 1), 8);
    EXPECT_EQ(Box_Texts().size(), 1u);
}

TEST(EditorJob, NegativeBackgroundCountAndMinusKAreKeptThroughSaves)
{
    Work_Dir dir("lodsen_job_signs");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    // The job made so through the model, written by the engine: Nba -2 (a Fourier window)
    // and one propagation vector with its negative (Nvk -1).
    auto& job = Job();
    job.Patterns.Nba(1) = -2;
    job.Patterns.Bkg_Sign(1) = -1;
    job.Patterns.Bkg_Window(1) = 30.0f;
    job.Phases.Nvk(1) = 2;
    job.Phases.Nvk_Negative(1) = "Y";
    for (int c = 1; c <= 3; ++c) {
        job.Phases.Kvec(1, 1, c) = c == 1 ? 0.5f : 0.0f;
        job.Phases.Kvec(1, 2, c) = c == 1 ? -0.5f : 0.0f;
    }
    ASSERT_TRUE(Save_Job(State()));
    EXPECT_EQ(Job().Patterns.Nba(1), -2);
    EXPECT_EQ(Job().Phases.Nvk(1), 2);
    auto check = [](const std::string& pcr) {
        EXPECT_EQ(Value_Under(pcr, "!Job Npr Nba", 3), -2);
        EXPECT_EQ(Value_Under(pcr, "!Nat Dis Ang Jbt", 9), -1);
        EXPECT_EQ(pcr.find("Propagation Vector  2"), std::string::npos);
    };
    check(Read_File("nacl.pcr"));
    // Read back, the job holds them as it did; saved twice, the file stays the same.
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    EXPECT_EQ(Job().Patterns.Nba(1), -2);
    EXPECT_EQ(Job().Phases.Nvk(1), 2);
    EXPECT_FLOAT_EQ(Job().Phases.Kvec(1, 2, 1), -0.5f);
    ASSERT_TRUE(Save_Job(State()));
    const std::string first = Read_File("nacl.pcr");
    check(first);
    ASSERT_TRUE(Save_Job(State()));
    EXPECT_EQ(Read_File("nacl.pcr"), first);
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    ASSERT_TRUE(Save_Job(State()));
    EXPECT_EQ(Read_File("nacl.pcr"), first);
}

TEST(EditorJob, AFailedReadKeepsTheOpenJobAndSaysWhy)
{
    Work_Dir dir("lodsen_job_broken");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    const std::string good = Read_File("nacl.pcr");
    std::string broken = good;
    broken.resize(broken.find("!Nat Dis"));
    Write_File("broken.pcr", broken);
    Write_File("broken.dat", Read_File("nacl.dat"));
    EXPECT_FALSE(Load_Job(State(), "broken"));
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_FALSE(kit::script::Boxes()[0].text.empty());
    // A file that ends early: the file and where it ends (the reader's unit number says nothing).
    const std::vector<std::string> head = bremtok_test::Lines_Of(good);
    Write_File("short.pcr", head[0] + "\n" + head[1] + "\n" + head[2] + "\n" + head[3] + "\n");
    EXPECT_FALSE(Load_Job(State(), "short"));
    EXPECT_EQ(Box_Texts().back(), "short.pcr: the file ends after line 4, before the job is complete");
    EXPECT_EQ(State().code, "nacl");
    EXPECT_EQ(Job().Flags.Nph, 1);
    EXPECT_EQ(std::string(Job().Patterns.Data_File_Name(0).trimmed()), "nacl");

    // A missing file says so.
    EXPECT_FALSE(Load_Job(State(), "absent"));
    EXPECT_EQ(Box_Texts().back(), "The required input file wasn't found\rabsent.pcr: No such file or directory");

    // An engine stop (arrays it cannot allocate) during a read: the old job stays, the box says why.
    // The Jacobian of 50000 x 50000 is refused by its size, before any memory is asked for.
    Write_File("bremtok.dim", "MaxPOINT = 100 !\nMaxREFLX = 100 !\nMaxPARAM = 50000 !\nMaxOVERL = 10 !\n");
    EXPECT_FALSE(Load_Job(State(), "nacl"));
    EXPECT_NE(Box_Texts().back().find("Error allocating"), std::string::npos) << Box_Texts().back();
    EXPECT_EQ(State().code, "nacl");
    EXPECT_EQ(Job().Flags.Nph, 1);
    EXPECT_FALSE(Reload_Job(State()));
    EXPECT_NE(Box_Texts().back().find("Error allocating"), std::string::npos);
    fs::remove("bremtok.dim");

    // Nothing of it touched the disk: the open job is written as it was read.
    EXPECT_EQ(Read_File("nacl.pcr"), good);
    EXPECT_EQ(Read_File("broken.pcr"), broken);
    ASSERT_TRUE(Save_Job(State()));
    EXPECT_TRUE(Reload_Job(State()));
    EXPECT_EQ(Job().Flags.Nph, 1);
}

TEST(EditorJob, AFailedWriteKeepsTheOldFileAndTheJobUnsaved)
{
    Work_Dir dir("lodsen_job_unwritable");
    Start();
    fs::create_directories("ro");
    fs::current_path("ro");
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    const std::string before = Read_File("nacl.pcr");
    // A value the writer cannot fit in its columns: its file would not read, so it never
    // replaces the control file.
    Job().Patterns.Thmin(1) = 1.0e12f;
    EXPECT_FALSE(Save_Job(State()));
    EXPECT_FALSE(State().saved);
    ASSERT_FALSE(kit::script::Boxes().empty());
    EXPECT_NE(Box_Texts().back().find("unreadable"), std::string::npos) << Box_Texts().back();
    EXPECT_EQ(Read_File("nacl.pcr"), before);
    Job().Patterns.Thmin(1) = 20.0f;

    // A folder that takes no file (where the user cannot write into it).
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    const bool refuses = !std::ofstream("probe").is_open();
    if (refuses) {
        const std::size_t boxes = kit::script::Boxes().size();
        EXPECT_FALSE(Save_Job(State()));
        EXPECT_EQ(kit::script::Boxes().size(), boxes + 1);
        EXPECT_EQ(Read_File("nacl.pcr"), before);
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 2);
    }
    fs::permissions(".", fs::perms::owner_all);
    fs::remove("probe");

    // A full disk: no file may grow past 100 bytes.
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        const bremtok_test::Limit size(RLIMIT_FSIZE, 100);
        EXPECT_FALSE(Save_Job(State()));
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_FALSE(State().saved);
    EXPECT_NE(Box_Texts().back().find("Error writing file: nacl.pcr (File too large; the file is left as it was)"),
              std::string::npos) << Box_Texts().back();
    EXPECT_EQ(Read_File("nacl.pcr"), before);
}

TEST(EditorJob, AChangeOnDiskAsksOnceWhenLaterOrOfAnotherSize)
{
    Work_Dir dir("lodsen_job_change");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    const std::string question = "The PCR File was modified by external program\r\nRe-load PCR File?";
    auto questions = [&] {
        int n = 0;
        for (const auto& b : kit::script::Boxes()) n += b.text == question ? 1 : 0;
        return n;
    };
    Check_External_Change(State());
    EXPECT_EQ(questions(), 0);

    // Later: asked once, whatever the answer.
    Shift_Time("nacl.pcr", 10);
    kit::script::Answer(kit::Common_No);
    Check_External_Change(State());
    EXPECT_EQ(questions(), 1);
    Check_External_Change(State());
    EXPECT_EQ(questions(), 1);

    // Earlier (a backup put back): not asked.
    Shift_Time("nacl.pcr", -100);
    Check_External_Change(State());
    EXPECT_EQ(questions(), 1);

    // The same time, another size: asked; Yes reads the file again.
    const auto time = fs::last_write_time("nacl.pcr");
    Write_File("nacl.pcr", Read_File("nacl.pcr") + "\n");
    fs::last_write_time("nacl.pcr", time);
    kit::script::Answer(kit::Common_Yes);
    Check_External_Change(State());
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(State().stamp[0], static_cast<long long>(fs::file_size("nacl.pcr")));

    // An empty file is not a change to ask about.
    Write_File("nacl.pcr", "");
    Check_External_Change(State());
    EXPECT_EQ(questions(), 2);
}

TEST(EditorJob, ModifiedMeansTheWriterWouldWriteAnotherText)
{
    Work_Dir dir("lodsen_job_modified");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    const std::string before = Read_File("nacl.pcr");
    // Closing an unedited job writes nothing.
    Close_Job(State());
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_EQ(Read_File("nacl.pcr"), before);
    EXPECT_EQ(kit::Status_Bar_Text(1), " ");
    EXPECT_EQ(kit::WMenuGetState(res::Menu_Save, kit::Item_Enabled), 0);

    // An edited job asks: closing the box cancels, No drops the edit, Yes saves it.
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    Job().Flags.NCY = 7;
    EXPECT_TRUE(Job_Modified(State()));
    kit::script::Answer(kit::Exit_Cancelled);
    Close_Job(State());
    EXPECT_EQ(State().code, "nacl");
    kit::script::Answer(kit::Common_Yes);
    Close_Job(State());
    EXPECT_EQ(State().code, "");
    EXPECT_NE(Read_File("nacl.pcr"), before);
    EXPECT_EQ(Value_Under(Read_File("nacl.pcr"), "!NCY", 1), 7);
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    Job().Flags.NCY = 9;
    kit::script::Answer(kit::Common_No);
    New_Job(State());
    EXPECT_TRUE(State().new_job);
    EXPECT_EQ(Value_Under(Read_File("nacl.pcr"), "!NCY", 1), 7);
    EXPECT_EQ(kit::Status_Bar_Text(2), "Profiles:  0");
}

TEST(EditorJob, SaveAsWritesTheChosenNameAndCancelWritesNothing)
{
    Work_Dir dir("lodsen_job_save_as");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    kit::script::Answer(kit::Exit_Cancelled);
    Save_Job_As(State());
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 2);
    fs::create_directories("out.d");
    kit::script::Answer(kit::Common_OK, (dir.path() / "out.d" / "copy").string());
    Save_Job_As(State());
    EXPECT_TRUE(fs::exists("out.d/copy.pcr"));
    EXPECT_EQ(State().code, (dir.path() / "out.d" / "copy").string());
    EXPECT_EQ(Settings().last_directory, (dir.path() / "out.d").string());
    EXPECT_FALSE(State().saved);
}

TEST(EditorJob, PathsKeepTheirFoldersAndOnlyTheFileNameLosesItsExtension)
{
    EXPECT_EQ(Read_Command_Line("/x/run.1.pcr"), "/x/run.1");
    EXPECT_EQ(Read_Command_Line("run"), "run");
    EXPECT_EQ(Read_Command_Line("run.PCR"), "run.PCR");
    EXPECT_EQ(Read_Command_Line(""), "");
    EXPECT_EQ(Code_Of_Path("/x.d/run", '/'), "/x.d/run");
    EXPECT_EQ(Code_Of_Path("/x.d/run.1.pcr", '/'), "/x.d/run.1");
    EXPECT_EQ(Code_Of_Path("run", '/'), "run");
}

}  // namespace

// A magnetic job whose phase asks for the -k vectors (Nvk -1): opened through the menu it holds
// the vector and its negative; every save writes -1 and the same bytes, and brk2k runs it.
TEST(EditorJob, ANegativeVectorCountOfAMagneticFileIsWrittenBackOnEverySave)
{
    Work_Dir dir("lodsen_job_minus_k");
    fs::copy_file(bremtok_test::Fixture_Path("mn_minus_k.pcr"), "mn_minus_k.pcr");
    fs::permissions("mn_minus_k.pcr", fs::perms::owner_write, fs::perm_options::add);
    const std::string file = (dir.path() / "mn_minus_k.pcr").string();
    const auto menu = [](int command) {
        kit::Message m;
        m.value1 = command;
        Serve_Message(kit::Menu_Select, m);
    };
    Start();
    kit::script::Answer(kit::Common_OK, file);
    menu(res::Menu_Open);
    ASSERT_TRUE(State().job_open) << testing::PrintToString(Box_Texts());
    EXPECT_EQ(Job().Phases.Nvk(1), 2);
    menu(res::Menu_Save);
    const std::string first = Read_File(file);
    EXPECT_EQ(Value_Under(first, "!Nat Dis Ang", 13), -1) << first;
    EXPECT_EQ(Job().Phases.Nvk(1), 2);
    menu(res::Menu_Save);
    EXPECT_EQ(Read_File(file), first);
    kit::script::Answer(kit::Common_OK, file);
    menu(res::Menu_Open);
    menu(res::Menu_Save);
    EXPECT_EQ(Read_File(file), first);
    EXPECT_TRUE(kit::script::Boxes().empty()) << testing::PrintToString(Box_Texts());
    const auto run = lodsen_tests::Run_Refinement_Program("mn_minus_k");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Value_Under(Read_File(file), "!Nat Dis Ang", 13), -1);
}

namespace {

TEST(EditorJobFiles, TheRewriteWithoutTrailingBlanksThatIsRefusedGivesTheSystemsReason)
{
    // A file that reads with padded lines in a folder that takes no new file, whoever runs the
    // test (root too): the process's own memory map.
    const std::string maps = "/proc/self/maps";
    if (!std::filesystem::exists(maps)) GTEST_SKIP() << "no " << maps << " on this system";
    const std::string reason = Drop_Trailing_Blanks(maps);
    EXPECT_NE(reason.find("The control file " + maps + " could not be written"), std::string::npos) << reason;
    EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;
    // A plain file loses its blanks and nothing else.
    Work_Dir dir("lodsen_job_trailing_blanks");
    Write_File("padded.pcr", "COMM padded   \n  \nend\n");
    EXPECT_EQ(Drop_Trailing_Blanks("padded.pcr"), "");
    EXPECT_EQ(Read_File("padded.pcr"), "COMM padded\n\nend\n");
}

}  // namespace
