// Pendrake on damaged files, each opened the user's way (File/Open answered in its selector, the
// command line, the recent-files list read at the start): a profile file holding a value that
// is not a finite number, or of 1E+30 or more, is refused naming the file, the line and the
// line; a missing or unopenable file gives the Part's text, then the name and the reason; a
// file of an extension Pendrake does not read gets a box; the recent-files list reads bare
// carriage returns as line ends and leaves out a line with another control character.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/model.h"
#include "plotter/core/main_program.h"
#include "plotter/core/start_config.h"
#include "resources/pendrake/menu_30001.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

const std::string Fixtures = std::string(BREMTOK_SOURCE) + "/tests/pendrake/fixtures/prf/";

std::vector<std::string> Lines_Of(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The fixture with its line n (1-based) replaced, written into the session's folder.
std::string Damaged_Copy(const Window_Session& w, const std::string& fixture, int n, const std::string& line,
                         const std::string& name)
{
    std::vector<std::string> lines = Lines_Of(Fixtures + fixture);
    lines.at(static_cast<std::size_t>(n - 1)) = line;
    const std::string path = (w.Dir() / name).string();
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << '\n';
    return path;
}

std::size_t Start_Boxes = 0;

// Pendrake started with no file; the boxes shown after its start.
void Start(const Window_Session& w)
{
    setenv("HOME", w.Dir().c_str(), 1);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    Start_Boxes = kit::script::Boxes().size();
}

std::vector<kit::script::Box_Shown> Boxes()
{
    const auto& all = kit::script::Boxes();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(Start_Boxes, all.size())), all.end()};
}

std::vector<std::string> Box_Texts()
{
    std::vector<std::string> texts;
    for (const auto& b : Boxes()) texts.push_back(b.text);
    return texts;
}

void Open_Prf_From_Menu(const std::string& path)
{
    kit::script::Answer(kit::Common_OK, path);
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = res::Cmd_Open_Prf});
}

TEST(Pendrake_Damaged_Files, AProfileFileWithADamagedValueIsRefusedWithItsLine)
{
    struct Case {
        const char* fixture;
        int line;
        const char* text;
    } cases[] = {
        {"pbso4_prf3.prf", 6, "     10.0250\t   NaN\t   150.0\t -8310.4\t   112.5"},
        {"pbso4_prf3.prf", 7, "     10.0500\t   165.0\t   -inf\t -8292.4\t   112.5"},
        {"pbso4_prf3.prf", 8, "     10.0750\t   1e38\t   150.0\t -8285.4\t   112.5"},
        {"pbso4_prf3.prf", 9, "     10.1000\t   150.0\t   150.0\t -8285.4\t   1E+30"},
        {"pbso4_prf3.prf", 5, "     1e308\t   179.0\t   150.0\t -8278.4\t   112.5"},
        {"pbso4_prf1.prf", 6, "  179.0   147.0 1.0E+30   172.0   150.0   165.0   150.0   158.0"},
        {"pbso4_prf1.prf", 7, "  179.0   147.0     NaN   172.0   150.0   165.0   150.0   158.0"},
        // A pair-distribution file would stop its reading there in silence.
        {"pdf_fit.prf", 9, "     1.10000    nan    0.010000    0.501000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Window_Session w("damaged");
        Start(w);
        const std::string path = Damaged_Copy(w, c.fixture, c.line, c.text, "damaged.prf");
        Open_Prf_From_Menu(path);
        EXPECT_EQ(pd::Loaded().nperfiles, 0);
        EXPECT_EQ(pd::Main_Plot().mode, "none");
        ASSERT_EQ(Boxes().size(), 1u);
        const std::string line = c.text;
        const std::string head = "ERROR: a value that is not a finite number, or of 1E+30 or more, in line " +
                                 std::to_string(c.line) + " of " + path + ":\r" + line + "\r" + path + ", line " +
                                 std::to_string(c.line) + ": \"";
        EXPECT_EQ(Boxes()[0].text.substr(0, head.size()), head) << Boxes()[0].text;
    }
    // The same file undamaged opens.
    Window_Session w("undamaged");
    Start(w);
    Open_Prf_From_Menu(Fixtures + "pbso4_prf3.prf");
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST(Pendrake_Damaged_Files, AFileThatCannotBeReadGivesThePartsTextThenTheNameAndTheReason)
{
    Window_Session w("unreadable");
    Start(w);
    const std::string missing = (w.Dir() / "missing.prf").string();
    const std::string folder = (w.Dir() / "folder.prf").string();
    std::filesystem::create_directories(folder);
    Open_Prf_From_Menu(missing);
    Open_Prf_From_Menu(folder);
    EXPECT_EQ(Box_Texts(),
              (std::vector<std::string>{"ERROR 00: File not found\rThe file " + missing + " does not exist",
                                        "Error open file\r" + folder + " is a directory, not a file"}));
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
}

TEST(Pendrake_Damaged_Files, AFileOfAnExtensionPendrakeDoesNotReadGetsABox)
{
    Window_Session w("extension");
    const std::string renamed = (w.Dir() / "job" / "pattern.abc").string();
    std::filesystem::copy_file(Fixtures + "pbso4_prf3.prf", renamed);
    setenv("HOME", w.Dir().c_str(), 1);
    kit::model::S().arguments = {"Pendrake", "pattern.abc"};
    pd::Start_Up();
    const std::vector<std::string> texts = kit::script::Box_Texts();
    ASSERT_EQ(texts.size(), 2u);  // after the preferences box
    EXPECT_EQ(texts[1], "ERROR: Unknown Data File format\rpattern.abc: Pendrake reads .prf, .pkl, .dat, .xys, .xy, "
                        ".uxd, .xrdml, .csv, .xye and .udf files");
    EXPECT_EQ(kit::script::Boxes()[1].title, "Pendrake-2006");
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
}

TEST(Pendrake_Damaged_Files, TheRecentFilesListReadsBareCarriageReturnsAndRefusesBytesOfNoText)
{
    struct Case {
        std::string content;
        std::vector<std::string> items;  // the File menu's five recent-files items
        std::string box;
    } cases[] = {
        {"a.prf\rb.prf\rc.prf\rd.prf\r", {"1. a.prf", "2. b.prf", "3. c.prf", "4. d.prf", "5. <Empty>"}, ""},
        // A last name without its line end is taken with the layer's warning; a list of no text
        // gives no name, told before any is taken.
        {"a.prf\r\nb.prf\nc.prf", {"1. a.prf", "2. b.prf", "3. c.prf", "4. <Empty>", "5. <Empty>"},
         "@, line 3 has no line end: read as written (a file cut there would end on a shorter value)"},
        {"a.prf\nb\x01.prf\nc.prf\n\x1b[2J\n",
         {"1. <Empty>", "2. <Empty>", "3. <Empty>", "4. <Empty>", "5. <Empty>"},
         "ERROR in file: @\rThe file @ is not a text file"},
    };
    for (const Case& c : cases) {
        Window_Session w("recent");
        std::filesystem::create_directories(w.Dir() / ".bks");
        std::ofstream(w.Dir() / ".bks" / "pendrake.mlf", std::ios::binary) << c.content;
        setenv("HOME", w.Dir().c_str(), 1);
        kit::model::S().arguments = {"Pendrake"};
        pd::Start_Up();
        std::vector<std::string> items;
        for (const kit::script::Menu_Shown& m : kit::script::Menu_Bar())
            if (std::find(std::begin(res::Cmd_Recent_File), std::end(res::Cmd_Recent_File), m.command) !=
                std::end(res::Cmd_Recent_File))
                items.push_back(m.text);
        EXPECT_EQ(items, c.items);
        std::vector<std::string> texts = kit::script::Box_Texts();
        texts.pop_back();  // the preferences box after it
        if (c.box.empty()) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            std::string box = c.box;
            for (std::size_t at; (at = box.find('@')) != std::string::npos;) box.replace(at, 1, (w.Dir() / ".bks" / "pendrake.mlf").string());
            EXPECT_EQ(texts[0].substr(0, box.size()), box);
        }
    }
}

}  // namespace
