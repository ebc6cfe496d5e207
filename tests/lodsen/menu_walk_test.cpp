// Lodsen's menu and tool bar walked on the headless kit from its own start: bare, with a job
// named on the command line, and with that job's file changed since by another program. Every
// item acts, is greyed, or shows the box its command table names for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "common/work_dir.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "editor/settings.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using Walk = std::vector<bremtok_test::Menu_Walk_Item>;

// The two programs still to come: the command table gives them the apology box.
bool Apology_Is_Named(int command) { return command == res::Menu_Keltam || command == res::Menu_Sarlind; }

// The known findings of this walk: items that only apologise or repaint where they should act.
constexpr std::array<bremtok_test::Known_Finding, 0> Lodsen_Findings{};

enum class Start { Bare, Job, Job_Changed_Outside };

TEST(Lodsen_Menu_Walk, EveryItemAndButtonActsIsGreyedOrShowsItsNamedBox)
{
    bremtok_test::Work_Dir dir("lodsen_menu_walk");
    setenv("HOME", dir.path().c_str(), 1);  // no user's settings
    bool ended = false;
    const auto serve_queued = [&] {
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) ended = !Serve_Message(kind, m) || ended;
    };
    const auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        serve_queued();
    };
    const auto program_state = [&] {
        const Editor_State& s = State();
        return std::to_string(ended) + s.code + std::to_string(s.saved) + std::to_string(s.new_job) +
               std::to_string(s.job_open) + s.written;
    };
    std::vector<Walk> walks;
    for (const Start start : {Start::Bare, Start::Job, Start::Job_Changed_Outside}) {
        SCOPED_TRACE(static_cast<int>(start));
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
                const std::string pcr = bremtok_test::Read_File("nacl.pcr");
                bremtok_test::Write_File("nacl.pcr", "NaCl retitled elsewhere\n" + pcr.substr(pcr.find('\n') + 1));
                fs::last_write_time("nacl.pcr", fs::file_time_type::clock::now() + std::chrono::hours(1));
                kit::script::Answer(kit::Common_No);
                kit::script::Queue(kit::Expose, kit::Message{});
                serve_queued();
            }
            kit::script::Settle();
            ended = false;
        };
        Walk walked = bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, dir.path(), program_state);
        std::vector<kit::Menu_Item_Template> buttons;
        for (int command : res::Tool_Bar_Commands)
            if (command != 0) buttons.push_back({command, "button", 0});
        const Walk bar = bremtok_test::Walk_Menu(buttons, prepare, choose, dir.path(), program_state);
        walked.insert(walked.end(), bar.begin(), bar.end());
        for (bremtok_test::Menu_Walk_Item& w : walked) {
            if (!Apology_Is_Named(w.command) || w.greyed) continue;
            EXPECT_EQ(w.instead, "the apology box") << w.text;
            w.acted = true;
        }
        walks.push_back(walked);
    }
    bremtok_test::Expect_Known_Findings(bremtok_test::Findings(walks), Lodsen_Findings);
    // Bare, the commands of a job wait for one; the user tools none defines stand greyed.
    std::vector<int> greyed = bremtok_test::Greyed_Items(walks[0]);
    EXPECT_NE(std::find(greyed.begin(), greyed.end(), res::Menu_Tool_Empty), greyed.end());
    EXPECT_NE(std::find(greyed.begin(), greyed.end(), res::Menu_Reload), greyed.end());
    // Reload reads the file the other program changed.
    const auto reload = std::find_if(walks[2].begin(), walks[2].end(), [](const auto& w) { return w.command == res::Menu_Reload; });
    ASSERT_NE(reload, walks[2].end());
    EXPECT_TRUE(reload->acted);
}

}  // namespace
