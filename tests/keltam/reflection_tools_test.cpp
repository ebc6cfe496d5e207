// The reflection tools against cctbx: the unique-reflection file, absences, multiplicities and
// the equivalents with their phases; then the tools' own edge cases.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "keltam/keltam_session.h"
#include "tools/keltam/reflection_tools.h"

namespace {

namespace fs = std::filesystem;
using keltam_test::Lines_Of;
using keltam_test::Run_Session;
using Hkl = std::array<int, 3>;

// One set of equivalent reflections. The orbit holds its members, so a test can accept whichever
// member the tool chose to list.
struct Unique_Entry {
    Hkl h{};
    int m = 0;
    double inv_d = 0.0;
    std::vector<Hkl> orbit;
};
struct Reference_Reflection {
    Hkl h{};
    bool absent = false;
    int m = 0;
    std::map<Hkl, double> phases;  // equivalent -> phase of the typed phase 30
};
struct Reflection_Group {
    std::string symbol, cell;
    std::vector<Unique_Entry> unique;
    std::vector<Reference_Reflection> reflections;
};

// The "cell", "unique" and "refl" lines are added to the last group read, so a "group" line has to
// come before them in the fixture.
std::vector<Reflection_Group> Read_Reflection_Groups()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/reflection_tools.txt");
    std::vector<Reflection_Group> groups;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string key;
        s >> key;
        // The symbol is cut from the line itself because it may hold blanks: reading "P 21/c" from
        // the stream would stop at "P".
        if (key == "group") groups.push_back({line.substr(6), "", {}, {}});
        else if (key == "cell") groups.back().cell = line.substr(5);
        else if (key == "unique") {
            Unique_Entry u;
            std::string bar;
            // bar takes up the separator word between the fixed fields and the list; without it
            // the first index of the orbit would fail to parse and the orbit would stay empty.
            s >> u.h[0] >> u.h[1] >> u.h[2] >> u.m >> u.inv_d >> bar;
            // The list has no count: triples are read until the line runs out, and an incomplete
            // last triple is not stored.
            for (Hkl h; s >> h[0] >> h[1] >> h[2];) u.orbit.push_back(h);
            groups.back().unique.push_back(u);
        } else if (key == "refl") {
            Reference_Reflection r;
            int absent = 0;
            std::string bar;
            s >> r.h[0] >> r.h[1] >> r.h[2] >> absent >> r.m >> bar;
            r.absent = absent != 0;
            Hkl h;
            // Four values per equivalent, the indices and then the phase. The map is keyed by the
            // indices, so a test can look up a listed reflection whatever the order of the list.
            for (double phase; s >> h[0] >> h[1] >> h[2] >> phase;) r.phases[h] = phase;
            groups.back().reflections.push_back(r);
        }
    }
    return groups;
}

std::string Hkl_Text(const Hkl& h)
{
    return std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]);
}

// The answers of a transcript, cut at each prompt of the tool.
std::vector<std::string> Answers(const std::string& text, const std::string& prompt)
{
    // Text before the first prompt is dropped and the last part runs to the end of the transcript.
    // There is one part per prompt, so the size of the result also tells how often the tool asked:
    // two prompts give two parts, even if nothing follows the second.
    std::vector<std::string> parts;
    for (std::size_t at = text.find(prompt); at != std::string::npos;) {
        const std::size_t next = text.find(prompt, at + prompt.size());
        parts.push_back(text.substr(at + prompt.size(), next == std::string::npos ? std::string::npos : next - at - prompt.size()));
        at = next;
    }
    return parts;
}

// (h k l, phase) pairs of the equivalents lines of tool [4].
std::vector<std::pair<Hkl, double>> Listed_Equivalents(const std::string& answer)
{
    std::vector<std::pair<Hkl, double>> list;
    static const std::regex entry(R"(([ -]*\d+)([ -]*\d+)([ -]*\d+) *(-?\d+\.\d))");
    for (const std::string& line : Lines_Of(answer)) {
        // Only lines with five leading blanks and a decimal point, which the phases have, can be
        // equivalents; prompts, headings and blank lines are passed over.
        if (line.rfind("     ", 0) != 0 || line.find('.') == std::string::npos) continue;
        // A line holds entries of 20 columns, the first at column 5 and the next 30 further on, at
        // 35. Each is three indices of width 4 and a phase of width 8. Cutting by column also
        // works where wide negative indices leave no blank between them. The bound takes only
        // whole entries, so a line with a single one ends the loop after it.
        for (std::size_t at = 5; at + 20 <= line.size(); at += 30) {
            const std::string field = line.substr(at, 20);
            Hkl h{std::stoi(field.substr(0, 4)), std::stoi(field.substr(4, 4)), std::stoi(field.substr(8, 4))};
            list.emplace_back(h, std::stod(field.substr(12, 8)));
        }
    }
    return list;
}

class KeltamReflectionFiles : public keltam_test::Working_Dir_Test {
protected:
    KeltamReflectionFiles() : Working_Dir_Test("keltam_reflections_") {}
    std::vector<std::string> File_Lines(const std::string& name)
    {
        std::ifstream in(dir_ / name);
        std::stringstream s;
        s << in.rdbuf();
        return Lines_Of(s.str());
    }
    // The reflection lines, after the rule under the heading.
    std::vector<std::string> Reflection_Lines(const std::string& name)
    {
        const auto lines = File_Lines(name);
        const auto rule = std::find(lines.begin(), lines.end(), "   ================================");
        // EXPECT records the failure but goes on, so the return below it is what keeps the end
        // iterator from being dereferenced.
        EXPECT_NE(rule, lines.end()) << name;
        if (rule == lines.end()) return {};
        EXPECT_EQ(*(rule - 1), "   h   k   l    m     1/d         #");
        return {rule + 1, lines.end()};
    }
};

// The tool may list any member of a set of equivalents, so the lines are not compared with fixed
// indices. Each line is traced to its set through orbit_of. Equal counts, together with no set
// seen twice, mean that every set of the fixture is listed exactly once.
TEST_F(KeltamReflectionFiles, UniqueListIsTheSetOfCctbx)
{
    const auto groups = Read_Reflection_Groups();
    // Without this check a fixture that is missing or empty would let the loop run zero times and
    // the test pass.
    ASSERT_EQ(groups.size(), 3u);
    for (const auto& g : groups) {
        // The answers in order: group, cell, interval, file name, and 0 0 at the next interval
        // prompt to leave.
        const auto r = Run_Session(g.symbol + "\n" + g.cell + "\n0.05 0.40\nunique.txt\n0 0\n",
                                   bremtok::keltam::Unique_Reflections_File_Tool);
        const auto lines = Reflection_Lines("unique.txt");
        ASSERT_EQ(lines.size(), g.unique.size()) << g.symbol;
        std::map<Hkl, std::size_t> orbit_of;
        for (std::size_t i = 0; i < g.unique.size(); ++i)
            for (const Hkl& h : g.unique[i].orbit) orbit_of[h] = i;
        std::set<std::size_t> seen;
        double last = 0.0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // The widths are 4 + 4 + 4 for the indices, 5 for the multiplicity, 10 for 1/d and 8
            // for the running number, 35 in all. The substr calls below rely on them.
            ASSERT_EQ(line.size(), 35u) << line;
            const Hkl h{std::stoi(line.substr(0, 4)), std::stoi(line.substr(4, 4)), std::stoi(line.substr(8, 4))};
            const auto found = orbit_of.find(h);
            ASSERT_NE(found, orbit_of.end()) << g.symbol << " " << line;
            // insert returns false in second when the set already has a line, which is how a
            // repeated set shows.
            EXPECT_TRUE(seen.insert(found->second).second) << g.symbol << " two members of one set: " << line;
            const Unique_Entry& u = g.unique[found->second];
            EXPECT_EQ(std::stoi(line.substr(12, 5)), u.m) << g.symbol << " " << line;
            const double inv_d = std::stod(line.substr(17, 10));
            EXPECT_NEAR(inv_d, u.inv_d, 2e-5) << g.symbol << " " << line;
            // The slack of 1e-5 allows for rounding in the printed values, so neighbours with
            // equal 1/d do not fail the order check.
            EXPECT_GE(inv_d, last - 1e-5) << "sorted by increasing 1/d";
            last = inv_d;
            EXPECT_EQ(std::stoi(line.substr(27, 8)), static_cast<int>(i + 1));
        }
        const auto file = File_Lines("unique.txt");
        EXPECT_EQ(file[0], "    LIST OF UNIQUE REFLECTIONS");
        EXPECT_NE(std::find(file.begin(), file.end(), " => List of reflections within:   0.0500  0.4000 1/Ang"), file.end());
        EXPECT_EQ(r.text.find("Press <enter>"), std::string::npos) << "the file is written without a pause";
    }
}

// The list is not cut at 10,000: P 1 in a cell of 20 angstrom holds about 29,000 up to s = 0.6.
TEST_F(KeltamReflectionFiles, LongListIsWhole)
{
    Run_Session("P 1\n20 20 20 90 90 90\n0.01 0.6\nlong.txt\n0 0\n", bremtok::keltam::Unique_Reflections_File_Tool);
    const auto lines = Reflection_Lines("long.txt");
    // Points of the sphere 0.02 < 1/d <= 1.2, halved by Friedel's law, counted here.
    int expected = 0;
    // The upper limit s = 0.6 means 1/d = 1.2, and with an axis of 20 no index can exceed 1.2 * 20
    // = 24. A range of 25 therefore holds the whole sphere.
    for (int h = -25; h <= 25; ++h)
        for (int k = -25; k <= 25; ++k)
            for (int l = -25; l <= 25; ++l) {
                // s is half of 1/d, and in this cubic cell 1/d is the length of (h k l) divided by
                // 20. The reflection 24 0 0 gives 12 / 20 = 0.6, just on the limit, and is
                // counted. The origin gives 0 and falls below 0.01.
                const double s = 0.5 * std::sqrt(h * h + k * k + l * l) / 20.0;
                if (s >= 0.01 && s <= 0.6) ++expected;
            }
    // The range is symmetric and leaves out the origin, so the points come in pairs h and -h. The
    // count is even and the halving exact.
    EXPECT_EQ(static_cast<int>(lines.size()), expected / 2);
}

TEST_F(KeltamReflectionFiles, IntervalsAndFileNames)
{
    // A name that is already taken by a directory, for the first of the two refusals.
    fs::create_directory(dir_ / "adir");
    // b.txt exists beforehand with other text, so its comparison with a.txt further down also
    // shows that the old contents were replaced.
    std::ofstream(dir_ / "b.txt") << "old contents\nthat are longer than the new ones\n";
    // One visit: group and cell once; 0.5 0 then 0 0.5; names that cannot be written, each said
    // with its reason and followed by the pause and the next interval (a name is asked once per
    // list: the line after a refused one is never taken for a name), then b.txt.
    const auto r = Run_Session(
        "P 21/c\n5 6 7 90 100 90\n0.5 0\na.txt\n0 0.5\nadir\n\n0 0.5\nno/such/dir/x.txt\n\n0 0.5\nb.txt\n-1 -2\n",
        bremtok::keltam::Unique_Reflections_File_Tool);
    EXPECT_EQ(Answers(r.text, " => Space Group (HM/Hall/Num): ").size(), 1u);
    EXPECT_EQ(Answers(r.text, " Unit Cell Parameters").size(), 1u);
    // The five intervals are 0.5 0, three times 0 0.5, and -1 -2. The last one leaves the tool
    // without asking for a name, hence one name prompt fewer.
    EXPECT_EQ(Answers(r.text, " INTERVAL in Sin_Theta/Lambda (0 0 for exit): ").size(), 5u);
    EXPECT_EQ(Answers(r.text, " Name of the output file: ").size(), 4u);
    EXPECT_NE(r.text.find(" => adir is a directory, not a file\n \n => Press <enter> to continue ..."), std::string::npos)
        << r.text;
    EXPECT_NE(r.text.find(" => Error writing file: no/such/dir/x.txt (No such file or directory; the file is left as it was)\n"),
              std::string::npos)
        << r.text;
    const auto a = Reflection_Lines("a.txt");
    EXPECT_FALSE(a.empty());
    // a.txt was made with the limits typed as 0.5 0 and b.txt with 0 0.5: equal lists show that
    // the order of the limits does not matter.
    EXPECT_EQ(a, Reflection_Lines("b.txt"));
    EXPECT_EQ(File_Lines("b.txt")[0], "    LIST OF UNIQUE REFLECTIONS");
    // The file was written beside and renamed: nothing else is left in the directory.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "adir", "b.txt", "bin"}));
    // Two zeros leave too; an empty interval writes the heading and the rule only.
    Run_Session("P 1\n5 5 5 90 90 90\n0.001 0.002\nc.txt\n0 0\n", bremtok::keltam::Unique_Reflections_File_Tool);
    // With axes of 5 the smallest possible s is 0.5 / 5 = 0.1, far above 0.002, so the interval
    // holds no reflection.
    EXPECT_TRUE(Reflection_Lines("c.txt").empty());
}

// All reflections of a group go through one visit of each tool, and the transcript is cut at the
// prompts so that part i answers reflection i.
TEST(KeltamReflectionTools, AbsencesMultiplicitiesAndPhasesOfCctbx)
{
    for (const auto& g : Read_Reflection_Groups()) {
        // Two scripts, because the third tool reads a phase after the indices. The blank line
        // after each reflection answers the pause; without it the next reflection would be
        // swallowed there.
        std::string input = g.symbol + "\n", phased = g.symbol + "\n";
        for (const auto& ref : g.reflections) {
            input += Hkl_Text(ref.h) + "\n\n";
            phased += Hkl_Text(ref.h) + " 30\n\n";
        }
        input += "0 0 0\n";
        phased += "0 0 0 0\n";
        const auto absences = Answers(Run_Session(input, bremtok::keltam::Systematic_Absence_Tool).text,
                                      "  Reflection hkl (0 0 0 for exit): ");
        const auto multiplicities = Answers(Run_Session(input, bremtok::keltam::Reflection_Multiplicity_Tool).text,
                                            "  Reflection hkl (0 0 0 for exit): ");
        const auto equivalents = Answers(Run_Session(phased, bremtok::keltam::Equivalent_Reflections_Tool).text,
                                         "  Reflection hkl and phase (0 0 0 0 for exit): ");
        // One part more than there are reflections: the last prompt is the one answered with
        // zeros.
        ASSERT_EQ(absences.size(), g.reflections.size() + 1) << g.symbol;
        ASSERT_EQ(multiplicities.size(), g.reflections.size() + 1);
        ASSERT_EQ(equivalents.size(), g.reflections.size() + 1);
        for (std::size_t i = 0; i < g.reflections.size(); ++i) {
            const auto& ref = g.reflections[i];
            const std::string what = g.symbol + " " + Hkl_Text(ref.h);
            EXPECT_NE(absences[i].find(ref.absent ? " This reflexion IS a Systematic Absence\n"
                                                  : " This reflexion IS NOT a Systematic Absence\n"),
                      std::string::npos)
                << what;
            char line[80];
            std::snprintf(line, sizeof line, "      Multiplicity of reflection: %4d%4d%4d : %6d\n", ref.h[0], ref.h[1],
                          ref.h[2], ref.m);
            EXPECT_NE(multiplicities[i].find(line), std::string::npos) << what << multiplicities[i];
            if (ref.absent) continue;  // the phase of an absent reflection depends on the operator
            const auto listed = Listed_Equivalents(equivalents[i]);
            ASSERT_EQ(listed.size(), ref.phases.size()) << what << equivalents[i];
            // The typed reflection itself has to come first in the list.
            EXPECT_EQ(listed.front().first, ref.h);
            for (const auto& [h, phase] : listed) {
                const auto found = ref.phases.find(h);
                ASSERT_NE(found, ref.phases.end()) << what << " " << Hkl_Text(h);
                // remainder brings the difference into -180 to 180, so phases that differ by whole
                // turns agree: 400 against 40 gives 0, and 359.98 against 0 gives -0.02.
                const double diff = std::remainder(phase - found->second, 360.0);
                // Phases are printed with one decimal, so rounding alone can account for 0.05; the
                // remaining 0.001 covers the arithmetic.
                EXPECT_NEAR(diff, 0.0, 0.051) << what << " " << Hkl_Text(h);
            }
        }
    }
}

// One scripted visit to a tool with what its transcript must and must not hold. The texts in
// absent are searched for in the whole transcript, without regard to order.
struct Edge_Case {
    const char* name;
    void (*tool)(bremtok::keltam::Console&);
    std::string input;
    std::vector<std::string> present;  // texts of the transcript, in this order
    std::vector<std::string> absent;
    int pauses = -1;                   // when not -1, the number of pauses
};

// GoogleTest finds this by argument lookup and prints the name of the case; otherwise it would
// dump the bytes of the struct.
void PrintTo(const Edge_Case& c, std::ostream* os) { *os << c.name; }

class KeltamReflectionEdges : public testing::TestWithParam<Edge_Case> {};

TEST_P(KeltamReflectionEdges, Transcript)
{
    const Edge_Case& c = GetParam();
    const auto r = Run_Session(c.input, c.tool);
    EXPECT_EQ(r.status, 0);
    std::size_t at = 0;
    for (const std::string& p : c.present) {
        const std::size_t found = r.text.find(p, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: [" << p << "]\n" << r.text;
        // The search goes on behind the text just found, so a text listed twice must occur twice,
        // as ":      2" does in GroupAskedOncePerVisit.
        at = found + p.size();
    }
    for (const std::string& a : c.absent) EXPECT_EQ(r.text.find(a), std::string::npos) << a << "\n" << r.text;
    if (c.pauses >= 0) {
        int n = 0;
        for (std::size_t p = r.text.find("Press <enter>"); p != std::string::npos; p = r.text.find("Press <enter>", p + 1)) ++n;
        EXPECT_EQ(n, c.pauses) << r.text;
    }
}

using namespace bremtok::keltam;
// The typed answer is not part of the transcript, so the cases append the tool's next output
// directly to this prompt.
const std::string Hkl_Phase_Prompt = "  Reflection hkl and phase (0 0 0 0 for exit): ";
const std::string Pause_Text = " => Press <enter> to continue ...";

// Blank lines in an input answer pauses, so a changed number of pauses shifts every later answer.
// In P -1 the typed phase 400 is shown as it is, while its mate is brought into the circle: 400 -
// 360 = 40. The cubic cell of 40 with s up to 0.8 reaches indices of 1.6 * 40 = 64, and half that
// sphere is about 549,000 points, well over 200000. In the last case "1 2" only brings the prompt
// back, commas separate as blanks do, and a fourth number is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeltamReflectionEdges,
    testing::Values(
        Edge_Case{"POneListsTheTypedReflectionOnly", Equivalent_Reflections_Tool, "P 1\n1 2 3 400\n\n0 0 0 7.5\n",
                  {"\n  Space Group: P 1\n", Hkl_Phase_Prompt + "  \n        1   2   3   400.0\n  \n \n" + Pause_Text},
                  {},
                  1},
        Edge_Case{"PBarOneAddsTheFriedelMateInTheCircle", Equivalent_Reflections_Tool, "P -1\n1 2 3 400\n\n0 0 0\n0\n",
                  {"        1   2   3   400.0            -1  -2  -3    40.0\n"},
                  {},
                  1},
        // h k 0 of P m -3 m: 24 equivalents, 12 lines, the page pause, then the last one.
        Edge_Case{"TwentyFourEquivalentsInTwelveLines", Equivalent_Reflections_Tool, "P m -3 m\n1 2 0 0\n\n\n0 0 0 0\n",
                  {"    0.0\n  \n \n" + Pause_Text + "  \n  \n \n" + Pause_Text},
                  {},
                  2},
        Edge_Case{"GroupAskedOncePerVisit", Reflection_Multiplicity_Tool, "P 1\n1 2 3\n\n1 1 1\n\n0 0 0\n",
                  {" Space Group (HM/Hall/Num): ", "  Space Group: P 1\n", ":      2\n", "  Space Group: P 1\n", ":      2\n"},
                  {},
                  2},
        Edge_Case{"UnknownGroupShowsItsMessage", Systematic_Absence_Tool, "Q 9\n\n\n",
                  {" => Space Group (HM/Hall/Num): ", "\n" + Pause_Text, " => Space Group (HM/Hall/Num): "},
                  {"  Space Group:"},
                  1},
        Edge_Case{"ZeroesWithAPhaseLeaveToolTwo", Reflection_To_Asu_Tool, "P 1\n0 0 0 7.5\n", {Hkl_Phase_Prompt}, {}, 0},
        // P 2/m: of 1 2 3 and its images only those in the unit itself are listed, not by their mates.
        Edge_Case{"FriedelMateOnlyIsNotListed", Reflection_To_Asu_Tool, "P 1 2/m 1\n1 2 3 10\n\n0 0 0 0\n",
                  {Hkl_Phase_Prompt + "  \n  \n Reflection in asymmetric unit:    1   2   3    10.0\n  \n \n" + Pause_Text},
                  {"unit:   -1", "unit:    1  -2"},
                  1},
        // Lists too long to hold, or index boxes too large to scan in time, are refused.
        Edge_Case{"TooManyReflectionsRefused", Unique_Reflections_File_Tool,
                  "P 1\n1000 1000 1000 90 90 90\n0.01 1\n\n0 0\n",
                  {" => Too many reflections in this interval (more than 200000): give a narrower one\n \n" + Pause_Text},
                  {"Name of the output file"},
                  1},
        // A list beyond the limit (some 200,000 reflections) is refused before a name is asked.
        Edge_Case{"ListBeyondTheLimitRefused", Unique_Reflections_File_Tool, "P 1\n40 40 40 90 90 90\n0.01 0.8\n\n0 0\n",
                  {" => Too many reflections in this interval (more than 200000): give a narrower one\n \n" + Pause_Text},
                  {"Name of the output file"},
                  1},
        Edge_Case{"RhombohedralListBeyondTheLimitRefused", Unique_Reflections_File_Tool,
                  "R -3 c\n30 30 80 90 90 120\n0.01 2\n\n0 0\n",
                  {" => Too many reflections in this interval (more than 200000): give a narrower one\n \n" + Pause_Text},
                  {"Name of the output file"},
                  1},
        Edge_Case{"NeedleCellRefused", Unique_Reflections_File_Tool, "P 1\n1e8 0.001 0.001 90 90 90\n0 0.5\n\n0 0\n",
                  {" => Too many reflections in this interval (more than 200000): give a narrower one\n"},
                  {"Name of the output file"},
                  1},
        Edge_Case{"AsuTextThenReflectionsOnOneScreen", Reciprocal_Asu_Tool, "P 1\n\n1 2\n1,2,3\n1 2 3 4\n-1 -2 -3\n\n\n",
                  {" Enter a reflection [3 integers] <cr> -> stops:  Enter a reflection",
                   " Input reflection:    1   2   3   Equivalent reflection in A.U.:    1   2   3\n",
                   " Input reflection:    1   2   3   Equivalent reflection in A.U.:    1   2   3\n",
                   " Input reflection:   -1  -2  -3   Equivalent reflection in A.U.:    1   2   3\n"},
                  {},
                  1}),
    [](const testing::TestParamInfo<Edge_Case>& info) { return info.param.name; });

}  // namespace

// A cell of no volume (a NaN, a zero length) is refused where it is typed: no list is written of it.
TEST_F(KeltamReflectionFiles, ACellOfNoVolumeWritesNoList)
{
    // The interval and file name still follow the cell in the input, so a tool that accepted the
    // cell would go on to write none.txt. Its absence is therefore the test of the refusal.
    for (const std::string cell : {"5 nan 7 90 90 90", "5 0 7 90 90 90"}) {
        const auto r = Run_Session("P 1\n" + cell + "\n0.05 0.40\nnone.txt\n0 0\n", bremtok::keltam::Unique_Reflections_File_Tool);
        EXPECT_FALSE(fs::exists(dir_ / "none.txt")) << cell << "\n" << r.text;
    }
}
