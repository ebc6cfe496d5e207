// The suite's help pages as a program's Help item opens them: the page found in the documents'
// folders shown in the kit's help window or the settings' viewer, a missing page or a viewer
// that cannot start said in a box, and every program of the suite given its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "halvane/base/suite_directory.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

namespace fs = std::filesystem;
namespace suite = halvane::suite;

class HelpPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        kit::Window_Options o;
        kit::WindowOpen(o);
        kit::script::Settle();
        dir = kit_tests::Test_Directory("kit_help_pages");
        saved = suite::Build_Documents_Directory;
        suite::Build_Documents_Directory = dir.string();
        fs::create_directories(dir / "docs");
        std::ofstream(dir / "docs" / "control-file.md") << "# The control file\n";
    }
    void TearDown() override
    {
        suite::Build_Documents_Directory = saved;
        fs::remove_all(dir);
        kit::script::Reset();
    }
    std::vector<std::string> Help_Calls() const
    {
        std::vector<std::string> calls;
        for (const std::string& c : kit::script::Calls())
            if (c.starts_with("help ")) calls.push_back(c);
        return calls;
    }
    fs::path dir;
    std::string saved;
};

TEST_F(HelpPages, APageOfTheDocumentsOpensInTheKitsHelpWindowWithoutAViewer)
{
    EXPECT_TRUE(kit::Show_Program_Help("Lodsen"));
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    EXPECT_EQ(Help_Calls(), std::vector<std::string>{"help " + (dir / "docs" / "control-file.md").string()});
}

TEST_F(HelpPages, AMissingPageGivesABoxNamingItAndEveryFolderLookedIn)
{
    EXPECT_FALSE(kit::Show_Program_Help("Pendrake"));
    EXPECT_TRUE(Help_Calls().empty());
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    const std::string box = kit::script::Box_Texts().front();
    EXPECT_EQ(box, kit::Missing_Page_Text("docs/programs/pendrake.md", "Pendrake"));
    EXPECT_NE(box.find("docs/programs/pendrake.md"), std::string::npos) << box;
    EXPECT_NE(box.find("Pendrake"), std::string::npos) << box;
    const std::vector<std::string> folders = suite::Documents_Folders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_TRUE(folders.front().ends_with("share/doc/bremtok")) << folders.front();
    for (const std::string& f : folders) EXPECT_NE(box.find(f), std::string::npos) << box;
    EXPECT_EQ(kit::script::Boxes().front().title, "Help");
}

TEST_F(HelpPages, TheSettingsViewerGetsThePageAsItsLastWord)
{
    const fs::path out = dir / "viewer_words.txt";
    const std::string viewer = std::string("'") + KIT_ARGV_STUB + "' '" + out.string() + "'";
    EXPECT_TRUE(kit::Show_Program_Help("lodsen", viewer));
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, (dir / "docs" / "control-file.md").string());
    EXPECT_TRUE(Help_Calls().empty());
    EXPECT_TRUE(kit::script::Box_Texts().empty());
}

TEST_F(HelpPages, AViewerThatCannotStartIsSaidAndThePageStillShows)
{
    EXPECT_TRUE(kit::Show_Suite_Page("docs/control-file.md", "no-such-viewer-of-pages --read"));
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    const std::string box = kit::script::Box_Texts().front();
    EXPECT_NE(box.find("no-such-viewer-of-pages"), std::string::npos) << box;
    EXPECT_NE(box.find("control-file.md"), std::string::npos) << box;
    EXPECT_EQ(Help_Calls().size(), 1u);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
}

TEST_F(HelpPages, EveryProgramOfTheSuiteHasItsPageAndAnUnknownOneABox)
{
    // The suite's programs, as the kit starts them.
    for (std::string_view program : {"brk2k", "wbrk2k", "Pendrake", "Lodsen", "Latview", "Quenmap", "Phasemill",
                                     "Spintab", "Gransim", "Sgprobe", "Heatwalk", "glinkval", "Pairdist", "Layerfit",
                                     "Linkval", "Castplate", "Keltam", "Vistrom", "Symview", "Bodygen", "Pullscan",
                                     "fourier", "Modegen", "Normix", "Shubdex", "gnormix", "tvk", "Propfind"}) {
        SCOPED_TRACE(std::string(program));
        const std::string_view page = kit::Program_Help_Page(program);
        EXPECT_TRUE(page == "README.md" || (page.starts_with("docs/") && page.ends_with(".md"))) << page;
    }
    EXPECT_EQ(kit::Program_Help_Page("LODSEN"), "docs/control-file.md");
    EXPECT_FALSE(kit::Show_Program_Help("Nosuchprogram"));
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_NE(kit::script::Box_Texts().front().find("Nosuchprogram"), std::string::npos);
}

TEST(HelpPagesOfTheBuild, TheSourceTreeHoldsThePagesTheBuildsProgramsOpen)
{
    // A program run in place reads the documents from the source tree, as the install holds them.
    for (std::string_view page : {"README.md", "docs/control-file.md"}) {
        const std::string file = suite::Find_Document(page);
        EXPECT_FALSE(file.empty()) << page;
        EXPECT_TRUE(fs::equivalent(file, fs::path(suite::Build_Documents_Directory) / page)) << file;
    }
    EXPECT_FALSE(suite::Documents_Directory().empty());
}

TEST(HelpPagesOfTheBuild, EveryWindowProgramsHelpOpensAPageTheSourceTreeHolds)
{
    // The window programs whose Help items open their page of the suite (Program_Pages' rows).
    for (std::string_view program : {"wbrk2k", "Lodsen", "tvk", "Pendrake", "Vistrom", "Latview", "Quenmap", "gnormix", "glinkval"}) {
        SCOPED_TRACE(std::string(program));
        const std::string_view page = kit::Program_Help_Page(program);
        ASSERT_FALSE(page.empty());
        EXPECT_FALSE(suite::Find_Document(page).empty()) << page;
    }
    // Pendrake's Help menu opens these pages of its own.
    for (std::string_view page : {"docs/control-file.md", "README.md", "docs/programs/vistrom.md", "docs/programs/pendrake.md"})
        EXPECT_FALSE(suite::Find_Document(page).empty()) << page;
}

}  // namespace
