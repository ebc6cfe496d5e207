// The Help menu's documents and the opener each route takes on each system, and the starts of
// the openers that are processes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/suite_directory.h"
#include "kit/script.h"
#include "launcher/commands.h"
#include "launcher/help_commands.h"
#include "launcher_session.h"

namespace {

using namespace bremtok::launcher;
using tvk_test::Argv;
using tvk_test::Launcher_Test;

struct Help_Case {
    int command;
    // Four letters name the system: "WIND" and "LINU" are matched below, and any other value runs
    // as the Mac.
    std::string os;
    Opener opener;
    std::string name;  // after the suite folder "/s/"
};

TEST(Tvk_Help, EachCommandsDocumentAndOpenerBySystem)
{
    // Several commands recur under different systems, because the system can change the opener,
    // the file or both: 40062 is an HTML page in the kit's viewer on Linux, a .chm in the same
    // viewer on Windows, and the HTML page again on the Mac, but through the help opener.
    const Help_Case cases[] = {
        {40062, "LINU", Opener::Kit_Viewer, "Html/fourier.html"},
        {40074, "LINU", Opener::Help_Opener, "Html/modegen.html"},
        {40062, "WIND", Opener::Kit_Viewer, "Help/fourier.chm"},
        {40074, "WIND", Opener::Kit_Viewer, "Help/modegen.chm"},
        {40062, "MACO", Opener::Help_Opener, "Html/fourier.html"},
        {40080, "WIND", Opener::Help_Opener, "Docs/linkval.pdf"},
        {40075, "WIND", Opener::Kit_Viewer, "Docs/normix.pdf"},
        {40075, "MACO", Opener::Help_Opener, "Docs/normix.pdf"},
        {40137, "LINU", Opener::Kit_Viewer, "Docs/Computational_aspects_PDF_refinement.pdf"},
        {40050, "LINU", Opener::Kit_Viewer, "lodsen_htman/index.htm"},
        {40072, "LINU", Opener::Kit_Viewer, "Html/KELTAMc/keltamc.html"},
        {40100, "LINU", Opener::Editor, "Html/KELTAMc/KELTAMC_news.txt"},
        {40097, "WIND", Opener::Editor, "Docs/pendrake.new"},
        {40068, "LINU", Opener::Kit_Viewer, "Docs/pendrake_news.htm"},
    };
    for (const Help_Case& c : cases) {
        Launcher_State s;
        // The separator stays '/' for Windows too, so one "/s/" prefix serves every row: 40062 on
        // "WIND" must give "/s/Help/fourier.chm".
        Set_System(s, c.os == "WIND" ? kit::Os_Windows : c.os == "LINU" ? kit::Os_Linux : kit::Os_Mac, '/');
        Set_Defaults(s, "/s");
        const Help_Open open = Help_Document(s, c.command);
        EXPECT_EQ(open.opener, c.opener) << c.command << c.os;
        EXPECT_EQ(open.name, "/s/" + c.name) << c.command << c.os;
    }
    Launcher_State s;
    Set_System(s, kit::Os_Linux, '/');
    Set_Defaults(s, "/s");
    // Web documents are checked against the state's own site fields, so a changed site address
    // does not break these lines.
    EXPECT_EQ(Help_Document(s, 40016).name, s.Web_Site + "sites/bremtok/php/Bremtok_News.htm");
    EXPECT_EQ(Help_Document(s, 40013).name, s.Web_Site + "sites/bremtok/php/downloads.html");
    EXPECT_EQ(Help_Document(s, 40106).name, s.Calculator_Site + "progs/keltamc/keltamc_main.htm");
    EXPECT_EQ(Help_Document(s, 40106).opener, Opener::Browser);
    // A command with no document gives an empty name.
    EXPECT_TRUE(Help_Document(s, 40014).name.empty());
}

TEST(Tvk_Help, OpenersStartTheirProgramsOnce)
{
    Launcher_Test t("tvk_help_starts");
    Launcher_State& s = t.State();
    s.Editor = "myeditor";
    // Both documents must exist before their commands are dispatched, since a missing one leads to
    // the suite's page or a box instead of a start.
    bremtok_test::Write_File(s.Help_Dir + "modegen.html", "x\n");
    bremtok_test::Write_File(s.Docs_Dir + "brk2k.inf", "x\n");
    Dispatch_Command(s, 40074);
    // Started_After waits for the recorder's line, then empties the log, so each comparison sees
    // just the starts since the one before. Comparing the whole list also catches a second start
    // already logged.
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"xdg-open", s.Help_Dir + "modegen.html"}}));
    Dispatch_Command(s, 40061);
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"myeditor", s.Docs_Dir + "brk2k.inf"}}));
    Dispatch_Command(s, 40016);
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"firefox", s.Web_Site + "sites/bremtok/php/Bremtok_News.htm"}}));
    s.Browser = "";
    Dispatch_Command(s, 40013);
    // No start is expected, so the log is read at once; Started_After(1) would wait for a line
    // that never comes.
    EXPECT_TRUE(t.Started().empty());
}

// A document the suite does not hold: the suite's own page of its program, or, for a program the
// suite has no page of, a box naming the document with its folder. Never silence.
TEST(Tvk_Help, AMissingDocumentOpensTheSuitesPageOrABoxThatNamesIt)
{
    Launcher_Test t("tvk_help_missing");
    Launcher_State& s = t.State();
    namespace suite = halvane::suite;
    const std::string saved = suite::Build_Documents_Directory;
    suite::Build_Documents_Directory = (t.Root() / "docs_tree").string();
    const std::string page = (t.Root() / "docs_tree" / "docs" / "programs" / "modegen.md").string();
    bremtok_test::Write_File(page, "# Modegen\n");
    // The program's HTML page, PDF and .inf file, none of them written here, all fall back to the
    // one modegen.md.
    for (int command : {40074, 40077, 40079}) {
        Dispatch_Command(s, command);
        EXPECT_TRUE(t.Started().empty()) << command;
        ASSERT_FALSE(kit::script::Calls().empty());
        // The page goes to the kit's own viewer, even for 40074, which starts xdg-open when its
        // document is present.
        EXPECT_EQ(kit::script::Calls().back(), "help " + page) << command;
    }
    EXPECT_TRUE(kit::script::Boxes().empty());
    Dispatch_Command(s, 40086);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    // Searching for the full path leaves the rest of the box's wording free to change.
    EXPECT_NE(kit::script::Boxes()[0].text.find(s.Help_Dir + "dicvol06.html"), std::string::npos)
        << kit::script::Boxes()[0].text;
    suite::Build_Documents_Directory = saved;
}

}  // namespace
