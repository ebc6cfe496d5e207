// Lodsen's menu and tool bar walked on the headless kit from its own start: bare, with a job
// named on the command line, and with that job's file changed since by another program. Every
// item gives the kind of outcome its command is for: its dialog, its selector, the view of the
// job's file, the job saved or reloaded, the box its command table names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "common/work_dir.h"
#include "halvane/base/sysutil.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "editor/settings.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/resolution_dialogs.h"
#include "resources/lodsen/template_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using namespace bremtok_test;
using Walk = std::vector<Menu_Walk_Item>;

// With the job nacl open: the views in the outside editor (the stand-in), the refinement program
// on the job, the conversions' and templates' dialogs.
constexpr Expected_Outcome Job_Rows[] = {
    View_Changed(res::Menu_New),
    Selector(res::Menu_Open, "file Bremtok Files (PCR)"),
    View_Changed(res::Menu_Close),
    Writes(res::Menu_Save, "nacl.pcr"),
    Selector(res::Menu_Save_As, "file Bremtok Files (PCR)"),
    Idle(res::Menu_Reload).Known("the file is as it was loaded: reading it again changes nothing to see"),
    Selector(res::Menu_Print, "file Print Bremtok Files"),
    Ends(res::Menu_Exit),
    Ends(res::Menu_Exit_2),
    Starts(res::Menu_View_Pcr, "kit_argv_stub", "nacl.pcr"),
    Starts(res::Menu_View_Dat, "kit_argv_stub", "nacl.dat"),
    // nacl has no files of these kinds beside it.
    Greyed(res::Menu_View_Irf),
    Greyed(res::Menu_View_Shp),
    Greyed(res::Menu_View_Cor),
    Greyed(res::Menu_View_Mic),
    Greyed(res::Menu_View_Out),
    Greyed(res::Menu_View_Sum),
    Greyed(res::Menu_View_Bac),
    Greyed(res::Menu_View_Sub),
    Greyed(res::Menu_View_Hkl),
    Greyed(res::Menu_View_Int),
    Greyed(res::Menu_View_Sym),
    Greyed(res::Menu_View_Atm),
    Greyed(res::Menu_View_Dis),
    Greyed(res::Menu_View_Inp),
    Starts(res::Menu_View_Unsaved, "kit_argv_stub", "Unsaved.pcr"),
    // Nothing is named for these two to start: the command table gives them the apology box.
    Box(res::Menu_Keltam, Apology),
    Box(res::Menu_Sarlind, Apology),
    Not_In_Suite(res::Menu_Modegen, "gmodegen"),
    Starts(res::Menu_Quenmap, "Quenmap"),
    Starts(res::Menu_Run, "brk2k", "nacl"),
    Selector(res::Menu_Ins_To_Pcr, "file SHX Files"),
    Selector(res::Menu_Cif_To_Pcr, "file CIF Files"),
    Greyed(res::Menu_Tool_Empty),
    Dialog(res::Menu_Resolution_File, res::Dialog_Resolution),
    Dialog(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template),
    Help(res::Menu_Manual, "control-file.md"),
    Dialog(res::Menu_About, res::Dialog_About),
};

// Bare, the commands of a job wait for one.
constexpr Expected_Outcome Bare_Rows[] = {
    Greyed(res::Menu_Close),
    Greyed(res::Menu_Save),
    Greyed(res::Menu_Save_As),
    Greyed(res::Menu_Reload),
    Greyed(res::Menu_Print),
    Greyed(res::Menu_View_Pcr),
    Greyed(res::Menu_View_Dat),
    Greyed(res::Menu_Run),
    Greyed(res::Menu_View_Unsaved),  // no job to write
};

// The job's file changed by another program since it was loaded: Reload reads it.
constexpr Expected_Outcome Changed_Rows[] = {View_Changed(res::Menu_Reload)};

enum class Start { Bare, Job, Job_Changed_Outside };

TEST(Lodsen_Menu_Walk, EveryItemAndButtonGivesTheOutcomeOfItsKind)
{
    Work_Dir dir("lodsen_menu_walk");
    setenv("HOME", dir.path().c_str(), 1);  // no user's settings
    // The status bar shows the clock: a second passing between two looks is no item's doing.
    halvane::sysutil::Set_Clock([] { return halvane::sysutil::Date_Time{2027, 1, 2, 10, 20, 30, 0}; });
    // The refinement program and Quenmap as stand-ins, found on PATH.
    fs::create_directories(dir.path() / "bin");
    for (const char* program : {"brk2k", "Quenmap"}) fs::create_symlink(KIT_ARGV_STUB, dir.path() / "bin" / program);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((dir.path() / "bin").string() + ":" + path).c_str(), 1);
    bool ended = false;
    const auto serve_queued = [&] {
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) ended = !Serve_Message(kind, m) || ended;
    };
    const auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        serve_queued();
        if (ended) walk_detail::Loop_Ended() = true;
    };
    const auto program_state = [&] {
        const Editor_State& s = State();
        return std::to_string(ended) + s.code + std::to_string(s.saved) + std::to_string(s.new_job) +
               std::to_string(s.job_open) + s.written;
    };
    std::vector<kit::Menu_Item_Template> buttons;
    for (int command : res::Tool_Bar_Commands)
        if (command != 0) buttons.push_back({command, "button", 0});
    for (const Start start : {Start::Bare, Start::Job, Start::Job_Changed_Outside}) {
        const auto prepare = [&] {
            fs::current_path(dir.path());
            lodsen_tests::Fresh_Program();
            kit::model::S().arguments = {"Lodsen"};
            if (start != Start::Bare) {
                lodsen_tests::Copy_Example("nacl");
                kit::model::S().arguments.push_back("nacl");
            }
            Start_Editor();
            // The views go to an outside editor, as the settings may ask: the window's own editor
            // waits for a close box the headless kit has no one to click.
            Settings().editor = "\"" + std::string(KIT_ARGV_STUB) + "\" \"" + (dir.path() / "views.log").string() + "\"";
            if (start == Start::Job_Changed_Outside) {
                // Another program retitles the job; asked whether to read it again, the user says no.
                const std::string pcr = Read_File("nacl.pcr");
                Write_File("nacl.pcr", "NaCl retitled elsewhere\n" + pcr.substr(pcr.find('\n') + 1));
                fs::last_write_time("nacl.pcr", fs::file_time_type::clock::now() + std::chrono::hours(1));
                kit::script::Answer(kit::Common_No);
                kit::script::Queue(kit::Expose, kit::Message{});
                serve_queued();
            }
            kit::script::Settle();
            ended = false;
        };
        Walk walked = Walk_Menu(res::Menu_30001_Items, prepare, choose, dir.path(), program_state);
        const Walk bar = Walk_Menu(buttons, prepare, choose, dir.path(), program_state);
        walked.insert(walked.end(), bar.begin(), bar.end());
        const std::vector<Expected_Outcome> table = start == Start::Bare  ? With_Rows(Job_Rows, Bare_Rows)
                                                    : start == Start::Job ? std::vector<Expected_Outcome>(std::begin(Job_Rows), std::end(Job_Rows))
                                                                          : With_Rows(Job_Rows, Changed_Rows);
        Expect_Outcomes("Lodsen",
                        start == Start::Bare  ? "bare"
                        : start == Start::Job ? "nacl open"
                                              : "nacl open, its file changed elsewhere",
                        walked, table);
    }
    setenv("PATH", path.c_str(), 1);
    halvane::sysutil::Set_Clock({});
}

}  // namespace
