// The .gdf reader over the format's example and a table of edge cases: what each file gives
// (kind, counts, names, points, style switches) or the one message it fails with; and a failed
// read from disk shows its box and leaves the state as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generic_session.h"
#include "plotter/generic/gdf_reader.h"

namespace {

using namespace pendrake_test;
using G = pd::Generic_Graph_State;

// Reads the example straight into a local state, without a window or a file on disk, and compares
// each part. The data arrays count from 1 and take the point first, then the set; the lists of
// names, counts and switches count from 0, so set 2 is (i, 2) in the one and [1] in the other.
TEST(Pendrake_Gdf, TheExampleFile)
{
    G g;
    std::string message;
    ASSERT_TRUE(pd::Read_Generic_Lines_Into(As_File(Example_Gdf), g, message)) << message;
    EXPECT_EQ(g.GraphTitle.trimmed(), "Lattice parameter against temperature");
    EXPECT_EQ(g.LegendXText.trimmed(), "T (K)");
    EXPECT_EQ(g.LegendYText.trimmed(), "a (A)");
    EXPECT_EQ(g.PlotKind, "polyl");
    EXPECT_EQ(g.CurveCount, 2);
    EXPECT_EQ(g.PointCounts[0], 3);
    EXPECT_EQ(g.PointCounts[1], 2);
    EXPECT_EQ(g.CurveNames[0].trimmed(), "heating");
    EXPECT_EQ(g.CurveNames[1].trimmed(), "cooling");
    // These two stop the test when the sizes differ, since the checks below index up to point 3 of
    // set 2.
    ASSERT_EQ(g.XValues.extent(1), 3);
    ASSERT_EQ(g.XValues.extent(2), 2);
    const float x1[] = {10, 100, 200}, y1[] = {5.4301f, 5.4310f, 5.4335f}, e1[] = {0.0002f, 0.0002f, 0.0003f};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(g.XValues(i, 1), x1[i - 1]);
        EXPECT_FLOAT_EQ(g.YValues(i, 1), y1[i - 1]);
        EXPECT_FLOAT_EQ(g.ErrValues(i, 1), e1[i - 1]);
    }
    EXPECT_FLOAT_EQ(g.XValues(2, 2), 50);
    EXPECT_FLOAT_EQ(g.YValues(2, 2), 5.4305f);
    // The arrays are as long as the longest set, 3 points. Set 2 has only 2, so its third place is
    // filler and must stay 0.
    EXPECT_EQ(g.XValues(3, 2), 0) << "past a set's count";
    // The switches belong to one set each: set 1 has error bars and no markers, set 2 has markers
    // and keeps its line.
    EXPECT_TRUE(g.ErrorBarFlags[0]);
    EXPECT_FALSE(g.MarkerFlags[0]);
    EXPECT_TRUE(g.MarkerFlags[1]);
    EXPECT_FALSE(g.NoLineFlags[1]);
    EXPECT_FALSE(g.LegendFlags[0] || g.LegendFlags[1]);
    EXPECT_EQ(g.LineCount, static_cast<int>(Example_Gdf.size()));
}

// A file made of a head and blocks.
std::vector<std::string> File(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& blocks)
{
    std::vector<std::string> f = head;
    for (const auto& b : blocks) {
        f.push_back("{/ set");
        f.insert(f.end(), b.begin(), b.end());
        f.push_back("/}");
    }
    return f;
}

TEST(Pendrake_Gdf, EdgeCases)
{
    // The message also decides the outcome expected: blank means the file must be read, and then
    // check looks at the state. Rows that must fail leave check at its default, which does
    // nothing.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string message;  // blank: read
        std::function<void(const G&)> check = [](const G&) {};
    };
    const std::vector<std::string> one = {"N_POINTS 1", "1 2"};
    // One set more than the 40 a file may hold.
    std::vector<std::vector<std::string>> forty_one(41, one);
    // The count agrees with the 41 point lines added below, so it is the limit on slices that
    // refuses this file and not a mismatch in its length.
    std::vector<std::string> pie = {"PLOT_TYPE piechart", "N_PLOTS 1", "{/ pie", "N_POINTS 41"};
    for (int i = 0; i < 41; ++i) pie.push_back("1 2 slice");
    pie.push_back("/}");
    // Rows that File cannot build, such as a block left open or an end before any start, write out
    // their lines in full. In the block without its end, three starts agree with N_PLOTS 3 but
    // only two ends follow.
    const Case cases[] = {
        {"Histogram selects histo", File({"N_PLOTS 1", "PLOT_TYPE Histogram"}, {one}), "",
         [](const G& g) { EXPECT_EQ(g.PlotKind, "histo"); }},
        {"bars is kept as the kind", File({"N_PLOTS 1", "PLOT_TYPE bars"}, {one}), "",
         [](const G& g) { EXPECT_EQ(g.PlotKind, "bars"); }},
        {"no PLOT_TYPE keeps the kind", File({"N_PLOTS 1"}, {one}), "",
         [](const G& g) { EXPECT_EQ(g.PlotKind, "polyl"); }},
        {"N_PLOTS with two numbers", File({"N_PLOTS 1 2"}, {one}), "Error reading the number of Plots!"},
        {"no N_PLOTS", File({"TITLE x"}, {one}), "Error reading the number of Plots!"},
        {"N_PLOTS 0", File({"N_PLOTS 0"}, {one}), "Number of plots to draw is zero!"},
        {"a block without its end", {"N_PLOTS 3", "{/ a", "N_POINTS 1", "1 2", "/}", "{/ b", "N_POINTS 1", "1 2",
                                     "{/ c", "N_POINTS 1", "1 2", "/}"},
         "Plot information incompatible with the number of curves!"},
        {"N_POINTS 0 beside 5", File({"N_PLOTS 2"}, {{"N_POINTS 0"}, {"N_POINTS 5", "1", "2", "3", "4", "5"}}), "",
         [](const G& g) {
             // A count of 0 is accepted as long as another set has points. The arrays take their
             // length from the largest count, 5, and the empty set's column stays 0.
             EXPECT_EQ(g.PointCounts[0], 0);
             EXPECT_EQ(g.PointCounts[1], 5);
             EXPECT_EQ(g.XValues.extent(1), 5);
             EXPECT_EQ(g.XValues(1, 1), 0);
         }},
        {"no positive N_POINTS", File({"N_PLOTS 1"}, {{"N_POINTS 0"}}), "Error reading the maximum points for curves!"},
        {"a block without N_POINTS", File({"N_PLOTS 2"}, {one, {"1 2"}}), "Error in the number of points for this data set"},
        {"X alone", File({"N_PLOTS 1"}, {{"N_POINTS 1", "1.5"}}), "",
         [](const G& g) {
             // A point line may hold X alone, and Y then stays 0. The pie's point without Y,
             // further down, is refused.
             EXPECT_FLOAT_EQ(g.XValues(1, 1), 1.5f);
             EXPECT_EQ(g.YValues(1, 1), 0);
         }},
        {"two words no numbers", File({"N_PLOTS 1"}, {{"N_POINTS 1", "a b"}}), "Error reading data!"},
        {"a comment among the points", File({"N_PLOTS 1"}, {{"N_POINTS 2", "1 2", "! no", "3 4"}}), "Error reading data!"},
        {"style words", File({"N_PLOTS 4"}, {{" Marker ", "N_POINTS 1", "1 2"}, {"markers", "N_POINTS 1", "1 2"},
                                             {"scatterplot", "N_POINTS 1", "1 2"}, {"LEGEND x", "N_POINTS 1", "1 2"}}),
         "",
         [](const G& g) {
             // Blanks around the word and capitals do not matter, but "markers" is not taken for
             // "marker". The scatter word sets two switches, markers on and line off, and words
             // after "LEGEND" do not stop it from counting.
             EXPECT_TRUE(g.MarkerFlags[0]);
             EXPECT_FALSE(g.MarkerFlags[1]);
             EXPECT_TRUE(g.MarkerFlags[2] && g.NoLineFlags[2]);
             EXPECT_TRUE(g.LegendFlags[3]);
         }},
        {"a commented N_POINTS", File({"N_PLOTS 1"}, {{"! N_POINTS 7", "N_POINTS 1", "1 2"}}), "",
         [](const G& g) { EXPECT_EQ(g.PointCounts[0], 1); }},
        // A keyword is a line's first whole word: SUBTITLE is none, and no title's text is scanned.
        {"the keyword inside a word", File({"SUBTITLE x", "N_PLOTS 1"}, {one}), "",
         [](const G& g) { EXPECT_EQ(g.GraphTitle.trimmed(), ""); }},
        {"a title holding a keyword", File({"TITLE N_PLOTS 7", "N_PLOTS 1"}, {one}), "",
         [](const G& g) {
             // The title keeps its text whole, and the count of 1 comes from the real N_PLOTS line
             // after it, not from the 7 in the title.
             EXPECT_EQ(g.GraphTitle.trimmed(), "N_PLOTS 7");
             EXPECT_EQ(g.CurveCount, 1);
         }},
        {"a pie's labels", {"PLOT_TYPE piechart", "N_PLOTS 1", "{/ pie", "N_POINTS 2", "1 30 iron", "2 70", "/}"}, "",
         [](const G& g) {
             // For a pie the names hold one label for each slice, not for each set, so this single
             // set fills two of them. A slice without a label gets a blank name.
             EXPECT_EQ(g.PlotKind, "piech");
             EXPECT_EQ(g.CurveNames[0].trimmed(), "iron");
             EXPECT_EQ(g.CurveNames[1].trimmed(), "");
             EXPECT_FLOAT_EQ(g.YValues(2, 1), 70);
         }},
        {"a pie's point without Y", {"PLOT_TYPE piechart", "N_PLOTS 1", "{/ pie", "N_POINTS 1", "1 iron", "/}"},
         "Error reading data!"},
        {"an empty file", {}, "No lines could be read"},
        // Beyond what the format holds: a failed read with a message.
        {"41 blocks", File({"N_PLOTS 41"}, forty_one), "More than 40 data sets in the file!"},
        {"an end before any start", {"/}", "N_PLOTS 1", "{/ a", "N_POINTS 1", "1 2", "/}"},
         "A data set is closed by \"/}\" before any \"{/\" opens one!"},
        {"41 pie slices", pie, "A pie chart has at most 40 labelled slices!"},
        {"points past the end", {"N_PLOTS 1", "{/ a", "N_POINTS 3", "1 2", "/}"},
         "The data lines of a set run past the end of the file!"},
        {"a huge count", {"N_PLOTS 1", "{/ a", "N_POINTS 2000000000", "1 2", "/}"},
         "The data lines of a set run past the end of the file!"},
    };
    // What the layer names under the system's message: the file, the line, the item and the word.
    const struct {
        std::vector<std::string> lines;
        std::string said;
    } named[] = {
        {File({"N_PLOTS 1 2"}, {one}), "Error reading the number of Plots!\rt.gdf, line 1, item 2: \"2\" stands past the 1 values the line holds"},
        {File({"N_PLOTS 1"}, {{"N_POINTS 2", "1 2", "3 NaN"}}), "Error reading data!\rt.gdf, line 5, item 2 (Y): \"NaN\" is not a finite number"},
        {File({"N_PLOTS 1"}, {{"N_POINTS 1", "1 2 3 4"}}), "Error reading data!\rt.gdf, line 4, item 4: \"4\" stands past the 3 values the line holds"},
        {File({"N_PLOTS 1"}, {{"N_POINTS half", "1 2"}}),
         "Error in the number of points for this data set\rt.gdf, line 3, item 1 (N_POINTS): \"half\" is not a number"},
    };
    for (const auto& c : named) {
        G g;
        std::string message;
        EXPECT_FALSE(pd::Read_Generic_Lines_Into(As_File(c.lines), g, message));
        EXPECT_EQ(message, c.said);
    }
    for (const Case& c : cases) {
        // A new state for each row keeps one file's values out of the next; the row without
        // PLOT_TYPE relies on this to find the default kind.
        G g;
        std::string message;
        const bool read = pd::Read_Generic_Lines_Into(As_File(c.lines), g, message);
        // A read must succeed exactly when the row's message is blank. The next check cuts the
        // message at the carriage return; without one, find gives npos and the whole text is
        // compared.
        EXPECT_EQ(read, c.message.empty()) << c.what << ": " << message;
        // The system's message, the reading layer's refusal under it.
        EXPECT_EQ(message.substr(0, message.find('\r')), c.message) << c.what;
        // After a failed read there are no values to look at, and the checks index into the
        // arrays.
        if (read) c.check(g);
    }
}

TEST(Pendrake_Gdf, AFailedReadShowsItsBoxAndKeepsTheState)
{
    Generic_Session s;
    // Starts at a value the checks do not expect, so the 0 below must have been set by the read.
    int failure = -1;
    pd::Read_Generic_Data_File(s.Write("good.gdf", Example_Gdf), failure);
    ASSERT_EQ(failure, 0);
    // The title, the count and the block's start are all well formed and come before the bad
    // point. A reader that wrote into the shared state as it went would already have changed the
    // title when "x y" stopped it.
    pd::Read_Generic_Data_File(s.Write("bad.gdf", {"TITLE other", "N_PLOTS 1", "{/ a", "N_POINTS 1", "x y", "/}"}), failure);
    EXPECT_EQ(failure, 1);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    // The 19 characters of the message and the carriage return, after which the place of the error
    // follows.
    EXPECT_EQ(kit::script::Boxes()[0].text.substr(0, 20), "Error reading data!\r");
    EXPECT_EQ(kit::script::Boxes()[0].title, "Error Message");
    const pd::Generic_Graph_State& g = pd::Generic();
    // The good file's values are still there: the bad one would have given the title "other", one
    // set and one point.
    EXPECT_EQ(g.GraphTitle.trimmed(), "Lattice parameter against temperature");
    EXPECT_EQ(g.CurveCount, 2);
    EXPECT_EQ(g.XValues.extent(1), 3);
    // A file that is not on disk ends with the same message as the empty file in the table above,
    // shown in a box of its own.
    pd::Read_Generic_Data_File((s.dir / "missing.gdf").string(), failure);
    EXPECT_EQ(failure, 1);
    EXPECT_EQ(kit::script::Boxes().back().text.substr(0, 23), "No lines could be read\r");
}

}  // namespace
