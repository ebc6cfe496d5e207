// The suite's help pages as a program's Help item opens them: the page found in the documents'
// folders shown in the kit's help window or the settings' viewer, a missing page or a viewer
// that cannot start said in a box, and every program of the suite given its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "halvane/base/fixed_text.h"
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
    // Every row of the table, as a Help item or the launcher opens it: the page shown, no box.
    kit_tests::Start_Kit();
    kit::Window_Options o;
    kit::WindowOpen(o);
    for (const kit::Program_Page& row : kit::Program_Pages) {
        SCOPED_TRACE(std::string(row.program));
        const std::string file = suite::Find_Document(row.page);
        ASSERT_FALSE(file.empty()) << row.page;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        kit::script::Reset();
        EXPECT_TRUE(kit::Show_Program_Help(row.program));
        EXPECT_TRUE(kit::script::Box_Texts().empty()) << testing::PrintToString(kit::script::Box_Texts());
    }
    kit::script::Reset();
    // Pendrake's Help menu opens these pages of its own.
    for (std::string_view page : {"docs/control-file.md", "README.md", "docs/programs/vistrom.md", "docs/programs/pendrake.md"})
        EXPECT_FALSE(suite::Find_Document(page).empty()) << page;
}

// The documents' markdown files: the README, docs/ and the examples' README.
std::vector<fs::path> Markdown_Files()
{
    const fs::path top(suite::Build_Documents_Directory);
    std::vector<fs::path> files = {top / "README.md", top / "examples" / "README.md"};
    for (const auto& f : fs::recursive_directory_iterator(top / "docs"))
        if (f.path().extension() == ".md") files.push_back(f.path());
    return files;
}

std::string Text_Of(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A page's headings as the help window shows them: code marks dropped.
std::vector<std::string> Headings_Of(const fs::path& file)
{
    std::vector<std::string> headings;
    std::istringstream in(Text_Of(file));
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) fenced = !fenced;
        if (fenced || !line.starts_with('#')) continue;
        std::erase(line, '`');
        headings.push_back(line.substr(line.find_first_not_of("# ")));
    }
    return headings;
}

TEST(HelpPagesOfTheBuild, TheDocumentsNamePagesAndSectionsTheyHold)
{
    // A page named in backquotes (`docs/x.md`), a section after it (`docs/x.md`, "Heading") and a
    // link's target ([text](file)) are all there.
    const fs::path top(suite::Build_Documents_Directory);
    const std::regex page(R"re(`((?:docs/[^`\s]*|README)\.md)`(?:, "([^"]+)")?)re");
    const std::regex link(R"(\]\(([^)#\s]+)\))");
    int pages = 0;
    for (const fs::path& md : Markdown_Files()) {
        SCOPED_TRACE(md.string());
        const std::string text = Text_Of(md);
        for (std::sregex_iterator it(text.begin(), text.end(), page), end; it != end; ++it) {
            ++pages;
            const fs::path named = top / (*it)[1].str();
            ASSERT_TRUE(fs::is_regular_file(named)) << (*it)[0];
            if (!(*it)[2].matched) continue;
            std::string section = (*it)[2];
            std::erase(section, '`');
            const std::vector<std::string> headings = Headings_Of(named);
            EXPECT_NE(std::find(headings.begin(), headings.end(), section), headings.end()) << (*it)[0];
        }
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            if (!(*it)[1].str().starts_with("http")) {
                EXPECT_TRUE(fs::exists(md.parent_path() / (*it)[1].str())) << (*it)[0];
            }
        }
    }
    EXPECT_GE(pages, 20);
}

TEST(HelpPagesOfTheBuild, EveryProgramTheReadmeListsHasItsPage)
{
    // The rows of the README's table of programs: "| `name` | ...".
    std::istringstream in(Text_Of(fs::path(suite::Build_Documents_Directory) / "README.md"));
    bool in_table = false;
    std::vector<std::string> programs;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) in_table = line == "## The programs";
        if (!in_table || !line.starts_with("| `")) continue;
        programs.push_back(line.substr(3, line.find('`', 3) - 3));
    }
    EXPECT_GE(programs.size(), 28u);
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::string_view page = kit::Program_Help_Page(program);
        ASSERT_FALSE(page.empty());
        EXPECT_FALSE(suite::Find_Document(page).empty()) << page;
    }
    // The README says docs/programs has a page for every program of the table: its own
    // (docs/programs/<name>.md), or a section "## name" of the page its Help opens there (a front
    // end beside the program it runs). brk2k's page is docs/control-file.md, as the README says.
    const fs::path docs = fs::path(suite::Build_Documents_Directory) / "docs";
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        if (program == "brk2k") {
            EXPECT_TRUE(fs::is_regular_file(docs / "control-file.md"));
            continue;
        }
        std::string lower = program;
        for (char& c : lower) c = halvane::text::To_Lower(c);
        if (fs::is_regular_file(docs / "programs" / (lower + ".md"))) continue;
        const fs::path shared = fs::path(suite::Build_Documents_Directory) / kit::Program_Help_Page(program);
        const std::vector<std::string> headings =
            shared.parent_path() == docs / "programs" ? Headings_Of(shared) : std::vector<std::string>{};
        EXPECT_NE(std::find(headings.begin(), headings.end(), program), headings.end())
            << "no docs/programs/" << lower << ".md, nor a section \"## " << program << "\" in " << shared;
    }
}

}  // namespace
