// The result listings byte for byte against gfortran's records of their layouts
// (fixtures/lsq_listings.txt, scripts/make_lsq_listing_fixture.sh), and the point file LM_fit.xy.
#include "halvane/fitting/lsq/lsq_listings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"

namespace {

using namespace halvane::lsq;
namespace fs = std::filesystem;

// Writes result listings to temporary files and compares them line by line with named blocks of a
// fixture. Listing_Of opens a unit, lets the test's writer fill it, closes it and reads the file
// back; Block supplies the expected lines. State and Set_Workspace prepare the input, partly in
// the global Free_Names, Curvature_Matrix and Correlation_Matrix. Those keep their contents from
// test to test, so each test sets the entries it needs before it writes. One test also covers the
// point file and a unit the caller already holds.
std::map<std::string, std::vector<std::string>> Listing_Blocks()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/lsq_listings.txt");
    std::map<std::string, std::vector<std::string>> blocks;
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        // Only a hash followed by a blank marks a comment. Empty lines inside a block are kept,
        // because they belong to the listing.
        if (line.rfind("# ", 0) == 0) continue;
        if (line.rfind("== ", 0) == 0) {
            // A repeated block name continues the earlier block. Lines before the first "== "
            // header are dropped, as current is still null.
            current = &blocks[line.substr(3)];
            continue;
        }
        if (current) current->push_back(line);
    }
    return blocks;
}

const std::vector<std::string>& Block(const std::string& name)
{
    // The fixture is read once, on first use, and the returned references stay valid for the rest
    // of the run. An unknown name throws from at() and fails the test instead of comparing against
    // an empty block.
    static const auto blocks = Listing_Blocks();
    return blocks.at(name);
}

// A file that cannot be opened gives an empty list, so it shows up as a mismatch and not as an
// error of its own.
std::vector<std::string> Read_Lines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Deletes what an earlier run left under this name, so an old report cannot be mistaken for a new
// one and the file count in the point file test starts from zero.
fs::path Temp_Dir(const std::string& name)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    fs::path dir = fs::path(tmp ? tmp : "/tmp") / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

template <class F>
std::vector<std::string> Listing_Of(const fs::path& path, F body)
{
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    EXPECT_EQ(halvane::io::Open_Unit(unit, path.string(), {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}),
              0);
    body(unit);
    // Must come before the read, so that output still buffered on the unit has reached the file.
    halvane::io::Close_Unit(unit);
    return Read_Lines(path);
}

// Unit curvature diagonal, so the correlation matrix given is listed as it stands, times 100.
void Set_Workspace(const std::vector<float>& curvature_diagonal, const std::vector<std::vector<float>>& c)
{
    // Writes only the leading block of c.size() rows and columns. Entries beyond it, and curvature
    // entries off the diagonal, keep their earlier values. curvature_diagonal needs at least
    // c.size() elements.
    for (std::size_t i = 0; i < c.size(); ++i) {
        Curvature_Matrix()(i, i) = curvature_diagonal[i];
        for (std::size_t j = 0; j < c.size(); ++j) Correlation_Matrix()(i, j) = c[i][j];
    }
}

// Besides the state vector this fills Free_Names, and the four lists must be equally long. Free
// names are packed in list order, not by code value, so codes should rise along the list: codes 1,
// 0, 2, 3, 4 put the first, third, fourth and fifth names into slots 0 to 3.
std::unique_ptr<LSQ_State_Vector_Type> State(const std::vector<std::string>& names, const std::vector<std::int16_t>& codes,
                                             const std::vector<float>& values, const std::vector<float>& sd)
{
    auto vs = std::make_unique<LSQ_State_Vector_Type>();
    vs->Num_Par = static_cast<int>(names.size());
    std::size_t j = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        vs->Param_Name[k] = names[k];
        vs->Code[k] = codes[k];
        vs->Value[k] = values[k];
        vs->Std_Dev[k] = sd[k];
        if (codes[k] != 0) Free_Names[j++] = names[k];
    }
    return vs;
}

// Six points and four free parameters of five: a correlation equal to the threshold, one of -95 %,
// one of 102 % (listed as 100) and one of 62.5 % (a half, rounded up).
struct Fit_Case {
    std::vector<float> x{1, 2, 3, 4, 5, 6}, y{10, 20, 30, 25, 15, 12.5f}, yc{11, 19, 30.5f, 24, 15.25f, 12},
        w{0.1f, 0.05f, 0.04f, 0.04f, 0.0625f, 0.08f};
    LSQ_Conditions_Type c;
    std::unique_ptr<LSQ_State_Vector_Type> vs = State({"Scale", "Fixed", "Zero_Shift", "Lattice_a", "Eta"}, {1, 0, 2, 3, 4},
                                                      {1.5f, 99.0f, -0.25f, 1234.5678f, 0.001f},
                                                      {0.01f, 0.0f, 0.125f, 3.25f, 0.0001f});
    Fit_Case()
    {
        c.Num_Free = 4;
        // Of the six pairs only the third with the fourth, at 10 %, lies below this threshold.
        c.Corrmax = 50;
        Set_Workspace({1, 1, 1, 1}, {{1.0f, 0.5f, -0.95f, 1.02f},
                                     {0.5f, 1.0f, 0.8f, 0.625f},
                                     {-0.95f, 0.8f, 1.0f, 0.1f},
                                     {1.02f, 0.625f, 0.1f, 1.0f}});
    }
    void Write(int unit, std::optional<bool> point_file = std::nullopt)
    {
        Write_Fit_Results(1.23456f, 0.0001f, 6, x, y, yc, w, unit, c, *vs, point_file);
    }
};

TEST(FitResultsListing, MatchesTheLayouts)
{
    const fs::path dir = Temp_Dir("fit_results_listing");
    Fit_Case fc;
    EXPECT_EQ(Listing_Of(dir / "report.txt", [&](int u) { fc.Write(u); }), Block("fit_results"));
    EXPECT_FALSE(fs::exists("LM_fit.xy"));  // not asked for: nothing written where the test runs
}

TEST(FitResultsListing, PointFileReplacedAndTheCallersUnit22Kept)
{
    const fs::path dir = Temp_Dir("fit_results_point_file");
    // The unit must be free beforehand, or the open below would not give the test a connection of
    // its own.
    ASSERT_FALSE(halvane::io::Is_Unit_Open(22));
    ASSERT_EQ(halvane::io::Open_Unit(22, (dir / "mine.txt").string(),
                                     {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}),
              0);
    const fs::path here = fs::current_path();
    // The point file has a relative name, so the test moves into its own directory, plants an old
    // file there to be replaced, and returns to the former directory before comparing.
    fs::current_path(dir);
    { std::ofstream old("LM_fit.xy"); old << "old contents\n"; }
    Fit_Case fc;
    Listing_Of(dir / "report.txt", [&](int u) { fc.Write(u, true); });
    EXPECT_TRUE(halvane::io::Is_Unit_Open(22));
    // An open unit alone does not prove that it still leads to the same file; this record must
    // turn up in mine.txt.
    halvane::io::Write_Record(22, "still mine");
    halvane::io::Close_Unit(22);
    EXPECT_EQ(Read_Lines(dir / "mine.txt"), std::vector<std::string>{"still mine"});
    const std::vector<std::string> xy = Read_Lines(dir / "LM_fit.xy");
    fs::current_path(here);
    EXPECT_EQ(xy, Block("lm_fit_xy"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 3u);  // report, mine.txt, LM_fit.xy: no temporary left behind
}

TEST(LmResultsListing, OneParameterAndAThresholdOf100)
{
    const fs::path dir = Temp_Dir("lm_results_one");
    auto vs = State({"Fixed", "Only"}, {0, 1}, {3.0f, -7.5f}, {0.0f, 0.5f});
    // A single free parameter has no pairs, so the correlation part has nothing to list whatever
    // the threshold.
    Set_Workspace({2.0f}, {{0.5f}});
    LSQ_Conditions_Type c;
    c.Num_Free = 1;
    c.Corrmax = 100;
    EXPECT_EQ(Listing_Of(dir / "report.txt", [&](int u) { Write_LM_Results(1.0e-3f, u, c, *vs); }),
              Block("lm_results_one"));
}

TEST(LmResultsListing, UnscaledNormalisedAndRepeatable)
{
    const fs::path dir = Temp_Dir("lm_results_scaled");
    auto vs = State({"A", "B", "C"}, {1, 2, 3}, {1, 2, 3}, {0.1f, 0.2f, 0.3f});
    Set_Workspace({4, 9, 16}, {{1.2f, 0.9f, -0.3f}, {0.9f, 1.1f, 0.2f}, {-0.3f, 0.2f, 1.05f}});
    LSQ_Conditions_Type c;
    c.Num_Free = 3;
    c.Corrmax = 70;
    const auto first = Listing_Of(dir / "first.txt", [&](int u) { Write_LM_Results(12345.6f, u, c, *vs); });
    EXPECT_EQ(first, Block("lm_results_scaled"));
    // The diagonal entry of the second parameter went in as 1.1 and is now 100: the listing writes
    // its normalised percentages back into the shared matrix.
    EXPECT_FLOAT_EQ(Correlation_Matrix()(1, 1), 100.0f);
    // The workspace is deliberately not set again. This call starts from the matrix already in
    // percent and must still produce the same lines.
    const auto second = Listing_Of(dir / "second.txt", [&](int u) { Write_LM_Results(12345.6f, u, c, *vs); });
    EXPECT_EQ(second, first);
}

TEST(LmRegularizedListing, ThresholdOf100AndTheChi2Remark)
{
    const fs::path dir = Temp_Dir("lm_regularized");
    // The first pair is exactly 100 %, equal to the threshold, while the others are at 30 % and 20
    // %.
    Set_Workspace({1, 1, 1}, {{1.0f, 1.0f, 0.3f}, {1.0f, 1.0f, 0.2f}, {0.3f, 0.2f, 1.0f}});
    LSQ_Conditions_Type c;
    c.Num_Free = 3;
    c.Corrmax = 100;
    const std::vector<float> v{0.5f, -1.5f, 2.25f}, sv{0.01f, 0.02f, 0.03f};
    // The names are passed in directly, padded to ten characters, so State is not needed here.
    const std::vector<std::string> names{"alpha     ", "beta      ", "gamma     "};
    EXPECT_EQ(Listing_Of(dir / "report.txt", [&](int u) { Write_LM_Regularized_Results(2.5f, u, c, v, sv, names); }),
              Block("lm_regularized"));
}

TEST(LmResultsListing, MoreThan999PairsCountAsAsterisks)
{
    const fs::path dir = Temp_Dir("lm_many_pairs");
    // The smallest count that passes 999: 46 * 45 / 2 = 1035, while 45 parameters give 990, which
    // still fits three digits.
    const int n = 46;  // 1035 pairs
    std::vector<std::string> names;
    std::vector<std::int16_t> codes;
    std::vector<float> values, sd;
    // Every off-diagonal entry is 90 %, above the threshold of 80, so all the pairs count. The
    // loop below puts the diagonal back to 1.
    std::vector<std::vector<float>> cm(n, std::vector<float>(n, 0.9f));
    for (int i = 0; i < n; ++i) {
        names.push_back("p" + std::to_string(i + 1));
        codes.push_back(static_cast<std::int16_t>(i + 1));
        values.push_back(1.0f);
        sd.push_back(0.1f);
        cm[i][i] = 1.0f;
    }
    auto vs = State(names, codes, values, sd);
    Set_Workspace(std::vector<float>(n, 1.0f), cm);
    LSQ_Conditions_Type c;
    c.Num_Free = n;
    c.Corrmax = 80;
    const auto lines = Listing_Of(dir / "report.txt", [&](int u) { Write_LM_Results(1.0f, u, c, *vs); });
    const std::vector<std::string>& want = Block("many_pairs");
    // The slice below ends at 1040, so fewer lines would put its iterators past the end; the
    // assertion stops the test first.
    ASSERT_GT(lines.size(), 1039u);
    // Compares only the two lines at indices 1038 and 1039; the long list of pairs before them is
    // not checked here.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1038, lines.begin() + 1040), want);
}

}  // namespace
