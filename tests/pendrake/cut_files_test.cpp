// Files cut short or damaged, opened from the File menu: a pattern file holding fewer points than
// its header gives, or a value that is not a finite number, and a profile file that is empty,
// binary or cut short, are each refused with a box naming the file and the line, and nothing is
// plotted.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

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
        {"junk.prf", junk, ", line "},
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
        EXPECT_EQ(boxes[0].substr(0, 14 + path.size() + c.reason_start.size()), "ERROR in file " + path + c.reason_start)
            << boxes[0];
    }
}

}  // namespace
