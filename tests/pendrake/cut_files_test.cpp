// Files cut short or damaged, opened from the File menu: a pattern file holding fewer points than
// its header gives, or a value that is not a finite number, and a profile file that is empty,
// binary or cut short, are each refused with a box naming the file and the line, and nothing is
// plotted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/pendrake/fitting_dialogs.h"
#include "resources/pendrake/file_dialogs.h"
#include "resources/pendrake/menu_30001.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

constexpr int Gsas_Button = 1011;

std::string Head(const std::string& file, std::size_t bytes) { return Text_Of(file).substr(0, bytes); }

std::size_t Lines_In(const std::string& text)
{
    const auto n = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return n + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::vector<std::string> Boxes_After(std::size_t before)
{
    const std::vector<std::string> all = kit::script::Box_Texts();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
}

TEST(Pendrake_Cut_Files, AGsasFileCutShortIsRefusedWithItsLine)
{
    User_Session u("cut_gsas");
    const std::string cut = Head(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", 5000);
    const std::string path = (u.Window().Dir() / "trunc.dat").string();
    std::ofstream(path, std::ios::binary) << cut;
    const std::size_t before = kit::script::Box_Texts().size();
    u.Open_Pattern(path, Gsas_Button);
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
    // A title and the BANK record, then ten channels a record (the last one cut in its middle): the
    // refusal of the line after the last whole one, and the note of the line cut.
    const std::size_t lines = Lines_In(cut);
    const std::string last = cut.substr(cut.rfind('\n') + 1);
    const std::string trimmed = last.substr(last.find_first_not_of(' '));
    EXPECT_EQ(Boxes_After(before),
              std::vector<std::string>{"ERROR in file: trunc.dat\r Error in Intensity file, check your instr parameter!\n => " + path +
                                       ", line " + std::to_string(lines + 1) + ": the file ends before this line, before the 6001 points "
                                       "its header gives (" + std::to_string(10 * (lines - 2)) + " read)\n => The file " + path +
                                       " ends inside its line " + std::to_string(lines) + ", \"" +
                                       trimmed.substr(0, trimmed.find_last_not_of(" \r") + 1) + "\", which has no line end: the file was cut"});
    // The whole file opens.
    u.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", Gsas_Button);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_EQ(pd::Loaded().Profiles[0].Num_Points, 6001);
}

TEST(Pendrake_Cut_Files, ColumnFilesWithANonFiniteValueAreRefusedWithItsLine)
{
    // The format's words, then the layer's refusal: the file, the line, the item and the word.
    const std::string xy = " Error reading X,Y, Sigma Ycalc in profile DATA file";
    struct Case {
        const char* name;
        const char* text;
        std::string words, where;
    } cases[] = {
        {"nan.xy", "10.0 100 10\n10.1 nan 10\n10.2 120 10\n", xy, ", line 2, item 2 (intensity): \"nan\" is not a finite number"},
        {"inf.xy", "! head\n10.0 100 10\n10.1 110 10\n10.2 inf 10\n", xy,
         ", line 4, item 2 (intensity): \"inf\" is not a finite number"},
        {"huge.xy", "10.0 100 10\n10.1 1e39 10\n10.2 120 10\n", xy, ", line 2, item 2 (intensity): \"1e39\" is past the range of a real"},
        {"nan.uxd", "_2THETA=10\n_STEPSIZE=0.1\n_COUNTS\n 100 110\n 120 NaN\n",
         " Error on Socabim UXD Intensity file, check your instr parameter!", ", line 5, item 2 (count): \"NaN\" is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User_Session u(std::string("nonfinite_") + c.name);
        const std::string path = (u.Window().Dir() / c.name).string();
        std::ofstream(path, std::ios::binary) << c.text;
        const std::size_t before = kit::script::Box_Texts().size();
        u.Open_Pattern(path);
        EXPECT_EQ(pd::Loaded().nperfiles, 0);
        EXPECT_EQ(Boxes_After(before),
                  std::vector<std::string>{"ERROR in file: " + std::string(c.name) + "\r" + c.words + "\n => " + path + c.where});
    }
}

TEST(Pendrake_Cut_Files, AnEmptyBinaryOrCutProfileFileNamesTheFileAndTheLine)
{
    const std::string prf3 = Text_Of(std::string(BREMTOK_SOURCE) + "/tests/pendrake/fixtures/prf/pbso4_prf3.prf");
    std::string junk(300, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 37 + 11) % 256);
    struct Case {
        const char* name;
        std::string text;
        std::string reason_start;  // after the line naming the file
    } cases[] = {
        {"empty.prf", "", ":\rthe file is empty"},
        {"junk.prf", junk, " is not a text file"},
        {"cut.prf", prf3.substr(0, 400), ", line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User_Session u(std::string("cut_") + c.name);
        const std::string path = (u.Window().Dir() / c.name).string();
        std::ofstream(path, std::ios::binary) << c.text;
        const std::size_t before = kit::script::Box_Texts().size();
        kit::script::Answer(kit::Common_OK, path);
        Menu(res::Cmd_Open_Prf);
        EXPECT_EQ(pd::Loaded().nperfiles, 0);
        EXPECT_EQ(pd::Main_Plot().mode, "none");
        const std::vector<std::string> boxes = Boxes_After(before);
        ASSERT_EQ(boxes.size(), 1u);
        // Bytes of no text are told before any line is read, in the reading layer's words.
        const std::string head = (c.name == std::string("junk.prf") ? "The file " : "ERROR in file ") + path + c.reason_start;
        EXPECT_EQ(boxes[0].substr(0, head.size()), head) << boxes[0];
    }
}

}  // namespace

namespace {

// An empty file and a folder, opened from the File menu in any format, say what is wrong with
// them; a column file with a line wider than its first data line names both lines.
TEST(Pendrake_Cut_Files, EmptyFilesFoldersAndWideLinesAreSaidWithTheirPlace)
{
    User_Session u("cut_empty");
    const std::string empty = (u.Window().Dir() / "empty.dat").string();
    std::ofstream(empty).close();
    const std::string folder = (u.Window().Dir() / "folder.xy").string();
    std::filesystem::create_directories(folder);
    for (const int button : res::Data_Format_Buttons) {
        const std::size_t before = kit::script::Box_Texts().size();
        u.Open_Pattern(empty, button);
        u.Open_Pattern(folder, button);
        EXPECT_EQ(Boxes_After(before), (std::vector<std::string>{"ERROR in file: empty.dat\rThe file " + empty + " is empty",
                                                                 "ERROR in file: folder.xy\r" + folder + " is a directory, not a file"}))
            << button;
        EXPECT_EQ(pd::Loaded().nperfiles, 0);
    }
    const std::string wide = (u.Window().Dir() / "wide.xy").string();
    std::ofstream(wide) << "XYDATA\n! a\n! b\n! c\n! d\n! e\n10.0 100 10\n10.1 120 11 4 5\n10.2 100 10\n";
    const std::size_t before = kit::script::Box_Texts().size();
    u.Open_Pattern(wide);
    EXPECT_EQ(Boxes_After(before), std::vector<std::string>{"ERROR in file: wide.xy\r Error in Intensity file, check your instr parameter!\n => " +
                                                            wide + ", line 8, item 4: \"4\" stands past the 3 values of the first point (line 7)"});
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
}

// A job file cut short, loaded from Profile fitting: the box names the file and where it ends,
// then the load is refused and no set-up opens.
TEST(Pendrake_Cut_Files, ACutJobFileIsSaidWithWhereItEnds)
{
    User_Session u("cut_pik");
    u.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", Gsas_Button);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Menu(res::Cmd_Fit_Enable);
    const std::string pik = (u.Window().Dir() / "cut.pik").string();
    std::ofstream(pik) << "PbSO4\n! Ang_init   Ang_fin  Nbac Npeak  Ncyc   Inte  Inst  Jobt  Cont Weight Corr Constr   Percent\n"
                          "   28.9125   30.4875     2     1    30     0     0     0     0     50     0     0\n"
                          "    1.540560    1.544390  <=  Lambda1 & Lambda2\n!  Global Profile Parameters:\n"
                          "      0.500000     0     <= Kalph2/Kalph1 ratio  &  Flag \n";
    const std::size_t before = kit::script::Box_Texts().size();
    kit::script::Answer(kit::Common_OK, pik);
    Menu(res::Cmd_Fit_Load_Pik);
    EXPECT_EQ(Boxes_After(before), (std::vector<std::string>{" => Error at reading asymmetry parameter:\r" + pik + " ends after line 6",
                                                             "Error Reading the PIK file!"}));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(bremtok::resources::pendrake::Dialog_Setup_CW));
    EXPECT_FALSE(pd::Main_Plot().fit_shown);
}

}  // namespace
