// The dimension-file editor through dialog 101: brk2k's own values without a file, an OK without
// a change writing nothing, edits that rewrite only their line and that the refinement program's
// own reader takes back, the layouts it refuses, long files kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/model.h"
#include "launcher/commands.h"
#include "launcher/dimension_file.h"
#include "launcher/main_window.h"
#include "launcher_session.h"
#include "refinement/engine/job/dimensions.h"
#include "refinement/gui/start_up.h"
#include "resources/tvk/dialogs.h"
#include "resources/tvk/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using bremtok_test::Write_File;
using tvk_test::Launcher_Test;

// Types the values into the dialog the command opens and presses a button (OK or Cancel).
void Answer_Dialog(Launcher_State& s, const std::vector<std::string>& values, int button)
{
    const Dimension_Values shown = Open_Dimensions_Dialog(s);
    const int fields[] = {res::Dim_Points, res::Dim_Reflections, res::Dim_Parameters, res::Dim_Overlaps, res::Dim_Shorten};
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (values[k].empty()) continue;
        if (k == 4) {
            kit::script::Type(res::Dialog_Dimensions, fields[k], values[k]);
            continue;
        }
        // A spin field steps from what it shows to the value.
        int on_show = 0;
        kit::WDialogGetInteger(fields[k], on_show);
        kit::script::Step_Spinner(res::Dialog_Dimensions, fields[k], std::stoi(values[k]) - on_show);
    }
    kit::script::Click(res::Dialog_Dimensions, button);
    kit::script::Click(res::Dialog_Dimensions, 2);  // leaves a dialog a refusal kept open
    Serve_Dimensions_Dialog(s, shown);
    kit::script::Settle();
}

// What the dialog shows: the numbers, and the fraction's text.
std::vector<std::string> Shown_Texts(Launcher_State& s)
{
    Open_Dimensions_Dialog(s);
    std::vector<std::string> texts;
    for (int field : {res::Dim_Points, res::Dim_Reflections, res::Dim_Parameters, res::Dim_Overlaps}) {
        int n = 0;
        kit::WDialogGetInteger(field, n);
        texts.push_back(std::to_string(n));
    }
    texts.emplace_back();
    kit::WDialogGetString(res::Dim_Shorten, texts.back());
    kit::WDialogUnload(res::Dialog_Dimensions);
    return texts;
}

TEST(Tvk_Dimensions, WithoutAFileTheDialogShowsTheRefinementProgramsOwnValues)
{
    Launcher_Test t("tvk_dimensions_defaults");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    ASSERT_EQ(s.Dim_File, t.Suite() + "/bremtok.dim");
    ASSERT_FALSE(fs::exists(s.Dim_File));
    // brk2k's reader, without a file, adopts the very sizes the dialog shows, and wbrk2k's its
    // fraction of the screen.
    fs::current_path(t.Root());
    bremtok::engine::Read_Dim_File();
    const auto& d = bremtok::engine::Job().Dimensions;
    const std::vector<std::string> engine = {std::to_string(d.MaxPOINT), std::to_string(d.MaxREFLX),
                                             std::to_string(d.MaxPARAM), std::to_string(d.MaxOVERL)};
    EXPECT_EQ(engine, (std::vector<std::string>{"70000", "20000", "500", "2024"}));
    std::vector<std::string> shown = Shown_Texts(s);
    ASSERT_EQ(shown.size(), 5u);
    const float window_share = bremtok::gui::Read_Shorten(s.Dim_File, bremtok::gui::Default_Shorten);
    EXPECT_FLOAT_EQ(std::stof(shown.back()), window_share);
    EXPECT_FLOAT_EQ(window_share, 0.7f);
    shown.pop_back();
    EXPECT_EQ(shown, engine);
    // An OK without a change writes nothing, as Cancel.
    for (int button : {1, 2}) {
        Answer_Dialog(s, {}, button);
        EXPECT_FALSE(fs::exists(s.Dim_File)) << button;
    }
    // The fraction shows as the file writes it.
    for (const char* fraction : {"0.700", "0.65", "1"}) {
        Write_File(s.Dim_File, "MaxPOINT  =  60000    ! p\nMaxREFLX  = 20000 ! r\nMaxPARAM  =   500 ! q\nMaxOVERL  =  2024 ! o\n"
                               "shorten   =  " + std::string(fraction) + "    ! s\n");
        EXPECT_EQ(Shown_Texts(s).back(), fraction);
        EXPECT_FLOAT_EQ(bremtok::gui::Read_Shorten(s.Dim_File, -1), std::stof(fraction));
    }
}

// A value of the file that does not read keeps brk2k's on the dialog, and the box before it
// says which file, line, item and word (the dialog showed brk2k's values in silence); a file
// of no text, one cut short and one without its last line end say so too.
TEST(Tvk_Dimensions, AValueThatDoesNotReadKeepsBrk2ksAndTheBoxSaysWhich)
{
    Launcher_Test t("tvk_dimensions_damaged");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    const std::string tail = "MaxPARAM  =   500 ! q\nMaxOVERL  =  2024 ! o\n";
    struct Case {
        std::string text, shown, said;
    };
    const std::vector<Case> cases = {
        {"MaxPOINT  =  7000x ! p\nMaxREFLX  = 20000 ! r\n" + tail, "70000",
         s.Dim_File + ", line 1, item 1 (MaxPOINT): \"7000x\" is not a number: brk2k's 70000 is shown in its place"},
        {"MaxPOINT  =  60000 ! p\nMaxREFLX  = 2147483648 ! r\n" + tail, "60000",
         s.Dim_File + ", line 2, item 1 (MaxREFLX): \"2147483648\" is too large for an integer: brk2k's 20000 is shown in its place"},
        {"MaxPOINT  =  60000 ! p\nMaxREFLX  = 20000 30 ! r\n" + tail, "60000",
         s.Dim_File + ", line 2, item 2: \"30\" stands past the 1 values the line holds: brk2k's 20000 is shown in its place"},
        {std::string("MaxPOINT  =  60000 ! p\nMax\x01REFLX = 20000\n", 42) + tail, "70000",
         "The file " + s.Dim_File + " is not a text file (line 2 holds the byte 0x01, of no text): brk2k's values are shown"},
        {"MaxPOINT  =  60000 ! p\nMaxREF", "70000",
         s.Dim_File + " holds 2 of the 4 lines of brk2k's sizes: brk2k's values are shown\nThe file " + s.Dim_File +
             " ends inside its line 2, \"MaxREF\", which has no line end: the file was cut"},
        {"MaxPOINT  =  60000 ! p\nMaxREFLX  = 20000 ! r\n" + tail.substr(0, tail.size() - 1), "60000",
         s.Dim_File + ", line 4 has no line end: read as written (a file cut there would end on a shorter value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const std::size_t before = kit::script::Boxes().size();
        Write_File(s.Dim_File, c.text);
        EXPECT_EQ(Shown_Texts(s)[0], c.shown);
        const std::vector<std::string> boxes = kit::script::Box_Texts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(before), boxes.end()), std::vector<std::string>{c.said});
    }
}

TEST(Tvk_Dimensions, AnEditRewritesOnlyItsLineAndTheEngineReadsItBack)
{
    Launcher_Test t("tvk_dimensions_edit");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    // No file: one edit writes the template, brk2k's values on the lines not edited.
    Answer_Dialog(s, {"", "", "800"}, 1);
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_EQ(bremtok_test::Read_File(s.Dim_File),
              "MaxPOINT  = 70000     ! Maximum number of data points per pattern\n"
              "MaxREFLX  = 20000     ! Maximum number of reflections\n"
              "MaxPARAM  =    800    ! Maximum number of free parameters\n"
              "MaxOVERL  =  2024     ! Maximum number of reflections contributing to a point\n"
              "shorten   =  0.7      ! Control the size of the window corresponding to the wbrk2k program\n");
    // New values, read back by the refinement program's reader from the suite folder.
    Answer_Dialog(s, {"120000", "35000", "1200", "4096", "0.55"}, 1);
    EXPECT_TRUE(kit::script::Boxes().empty());
    fs::current_path(t.Root());
    bremtok::engine::Read_Dim_File();
    const auto& d = bremtok::engine::Job().Dimensions;
    EXPECT_EQ(d.MaxPOINT, 120000);
    EXPECT_EQ(d.MaxREFLX, 35000);
    EXPECT_EQ(d.MaxPARAM, 1200);
    EXPECT_EQ(d.MaxOVERL, 4096);
    const std::vector<std::string> lines = Read_Dimension_Lines(s.Dim_File);
    EXPECT_EQ(lines[0], "MaxPOINT  = 120000    ! Maximum number of data points per pattern");
    EXPECT_EQ(lines[4], "shorten   =  0.550    ! Control the size of the window corresponding to the wbrk2k program");
    // By position: a file with the keys in another order takes the points into its first line;
    // the lines not edited keep their bytes.
    const std::string others = "MaxPOINT = 8000    ! p\nMaxPARAM =  100! q\nMaxOVERL = 50     ! o\nshorten = 0.70 ! s\n";
    Write_File(s.Dim_File, "MaxREFLX = 9000    ! r\n" + others);
    EXPECT_EQ(Dimension_Values_Of(Read_Dimension_Lines(s.Dim_File)).points, 9000);
    Answer_Dialog(s, {"77"}, 1);
    EXPECT_EQ(bremtok_test::Read_File(s.Dim_File), "MaxREFLX =     77  ! r\n" + others);
}

TEST(Tvk_Dimensions, AValueFollowedAtOnceByItsCommentKeepsNoneOfTheOldDigits)
{
    Launcher_Test t("tvk_dimensions_bang");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    Write_File(s.Dim_File, "MaxPOINT  =   50000!\nMaxREFLX  = 20000 ! r\nMaxPARAM  =   500 ! q\nMaxOVERL  =  2024 ! o\n");
    Answer_Dialog(s, {"73"}, 1);
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_EQ(Read_Dimension_Lines(s.Dim_File)[0], "MaxPOINT  =     73 !");
    fs::current_path(t.Root());
    bremtok::engine::Read_Dim_File();
    EXPECT_EQ(bremtok::engine::Job().Dimensions.MaxPOINT, 73);
}

TEST(Tvk_Dimensions, LayoutsThatCannotTakeTheirValuesAreRefusedByLine)
{
    struct Refusal {
        const char* name;
        std::vector<std::string> lines;
        Dimension_Values values;
        std::string message;
    };
    const std::vector<std::string> good = Dimension_Template();
    const Dimension_Values shown = Dimension_Values_Of(good);
    auto with = [&](std::size_t k, const std::string& line) {
        std::vector<std::string> l = good;
        l[k] = line;
        return l;
    };
    auto changed = [&](int Dimension_Values::*field, int value) {
        Dimension_Values v = shown;
        v.*field = value;
        return v;
    };
    Dimension_Values wide_fraction = shown;
    wide_fraction.shorten = 123.0;
    Dimension_Values new_fraction = shown;
    new_fraction.shorten = 0.5;
    const Refusal cases[] = {
        {"no !", with(1, "MaxREFLX  = 20000"), changed(&Dimension_Values::reflections, 1),
         "line 2 of the dimension file has no \"=\" followed by \"!\""},
        {"no =", with(2, "MaxPARAM    300 ! x"), changed(&Dimension_Values::parameters, 1),
         "line 3 of the dimension file has no \"=\" followed by \"!\""},
        {"narrow span", with(3, "MaxOVERL=2000  ! x"), changed(&Dimension_Values::overlaps, 1),
         "line 4 of the dimension file has no room for 7 digits between \"=\" and \"!\""},
        {"too wide", good, changed(&Dimension_Values::points, 123456789),
         "The value 123456789 is too wide for line 1 of the dimension file"},
        {"shorten over a comment", with(4, "shorten =0.7 ! x"), new_fraction,
         "line 5 of the dimension file has no room for the fraction before its \"!\""},
        {"fraction too wide", good, wide_fraction, "The fraction is too wide for line 5 of the dimension file"},
    };
    for (const Refusal& c : cases) {
        std::vector<std::string> lines = c.lines;
        EXPECT_EQ(Rewrite_Dimension_Lines(lines, c.values, shown), c.message) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
        // A line that is not edited is not looked at.
        EXPECT_EQ(Rewrite_Dimension_Lines(lines, shown, shown), std::nullopt) << c.name;
    }
    // Through the dialog: the box names the line and the old file stays.
    Launcher_Test t("tvk_dimensions_refused");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    const std::string old = "MaxPOINT=5 ! p\nMaxREFLX = 9000    ! r\nMaxPARAM = 100    ! q\nMaxOVERL = 50    ! o\n";
    Write_File(s.Dim_File, old);
    Answer_Dialog(s, {"6"}, 1);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text,
              "line 1 of the dimension file has no room for 7 digits between \"=\" and \"!\" (" + s.Dim_File + ")");
    EXPECT_EQ(bremtok_test::Read_File(s.Dim_File), old);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Dimensions));
}

TEST(Tvk_Dimensions, ALongFileKeepsEveryLineAndAShortOneGetsTheTemplate)
{
    Launcher_Test t("tvk_dimensions_long");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    std::string body;
    for (const std::string& l : Dimension_Template()) body += l + "\n";
    for (int k = 6; k <= 40; ++k) body += "! note " + std::to_string(k) + (k == 38 ? std::string(600, 'x') : std::string()) + "\n";
    Write_File(s.Dim_File, body);
    Answer_Dialog(s, {"60000"}, 1);
    const std::vector<std::string> lines = Read_Dimension_Lines(s.Dim_File);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], "MaxPOINT  =  60000    ! Maximum number of data points per pattern");
    EXPECT_EQ(lines[37], "! note 38" + std::string(600, 'x'));
    EXPECT_EQ(lines[39], "! note 40");
    // Three lines: the template is offered and written over them.
    Write_File(s.Dim_File, "MaxPOINT = 1 ! a\nMaxREFLX = 2 ! b\nMaxPARAM = 3 ! c\n");
    EXPECT_EQ(Read_Dimension_Lines(s.Dim_File), Dimension_Template());
}

}  // namespace

namespace {

// The one bremtok.dim the documents name: with BREMTOK unset, BRK Dimensions writes it in the
// working folder tvk works in, and brk2k's reader takes its sizes from there; with BREMTOK set,
// in that folder, which brk2k reads when the working folder has none.
TEST(Tvk_Dimensions, TheFileIsTheWorkingFoldersThatBrk2kReads)
{
    Launcher_Test t("tvk_dimensions_where");
    for (const bool suite : {false, true}) {
        SCOPED_TRACE(suite ? "BREMTOK set" : "BREMTOK unset");
        if (suite) setenv("BREMTOK", t.Suite().c_str(), 1);
        else unsetenv("BREMTOK");
        Launcher_State& s = t.State();
        Load_Settings(s);
        const fs::path written = suite ? fs::path(t.Suite()) / "bremtok.dim" : fs::current_path() / "bremtok.dim";
        EXPECT_EQ(fs::absolute(s.Dim_File), written);
        Open_Main_Window(s);
        Answer_Dialog(s, {suite ? "61000" : "65000"}, 1);
        ASSERT_TRUE(fs::exists(written));
        bremtok::engine::Read_Dim_File();
        EXPECT_EQ(bremtok::engine::Job().Dimensions.MaxPOINT, suite ? 61000 : 65000);
        if (!suite) {
            fs::remove(written);
            continue;
        }
        // A working folder's own file comes first.
        fs::copy_file(written, fs::current_path() / "bremtok.dim");
        Answer_Dialog(s, {"62000"}, 1);
        bremtok::engine::Read_Dim_File();
        EXPECT_EQ(bremtok::engine::Job().Dimensions.MaxPOINT, 61000);
    }
}

}  // namespace
