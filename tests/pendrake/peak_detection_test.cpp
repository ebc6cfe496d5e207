// Peak and background detection against scipy: the resampling against a clamped CubicSpline, a
// generated Cu pattern of known peaks and background, and the most prominent peaks that
// find_peaks sees in two measured patterns; the files written, the failure table, the doublet
// step and the exchange sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/patterns/pattern_file.h"
#include "patterns/pattern_test_files.h"
#include "plotter/plot/peak_detection.h"

namespace {

namespace pd = bremtok::pendrake;
namespace fs = std::filesystem;
using halvane::patterns::Diffraction_Pattern_Type;

std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/detection/" + name; }

// Extraction stops at the first token that is not a number, and whatever follows it on the line is
// dropped without notice. An empty line gives an empty vector, so callers check sizes themselves.
std::vector<float> Numbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<float> v;
    for (double d; in >> d;) v.push_back(static_cast<float>(d));
    return v;
}

// The point count comes from x alone, so y must have the same length. Members not set here keep
// their defaults; a test that needs Ycalc or Background fills them in afterwards.
Diffraction_Pattern_Type Pattern_Of(const std::vector<float>& x, const std::vector<float>& y)
{
    Diffraction_Pattern_Type p;
    p.X = x;
    p.Y = y;
    p.Num_Points = static_cast<int>(x.size());
    p.File_Path = "/data/test.dat";
    return p;
}

// The error flag and text are globals that the next run overwrites. Copying them beside the result
// lets a test hold several runs at once and still report the right message for each.
struct Outcome {
    pd::Detected_Peaks result;
    bool error = false;
    std::string text;
};

// Puts the global detection parameters back to their defaults before setting peak_type, so a
// threshold changed by an earlier test cannot leak in. A test that needs its own bkg_threshold
// must therefore call Detect_Peaks_Background directly, since setting it before this helper has no
// effect.
Outcome Detect(const Diffraction_Pattern_Type& p, float lo, float hi, std::string_view mode, int peak_type = 1)
{
    pd::Detection() = pd::Detection_Parameters{};
    pd::Detection().peak_type = peak_type;
    Outcome r;
    pd::Detect_Peaks_Background(p, lo, hi, mode, r.result);
    r.error = pd::Detect_Error;
    r.text = std::string(pd::Detect_Error_Text.str());
    return r;
}

// Distance from x to the nearest of the positions.
float Nearest(const std::vector<float>& positions, float x)
{
    // With no positions the result stays 1e30, so an upper-bound check against an empty list fails
    // as it should, while a check that nothing is near passes.
    float d = 1e30f;
    for (float p : positions) d = std::min(d, std::abs(p - x));
    return d;
}

TEST(Pendrake_Detection, ResamplingMatchesClampedSpline)
{
    std::ifstream in(Fixture("resample.txt"));
    std::string head, xs, ys, fs_line;
    int cases = 0;
    // A case is four lines: a label, x, y and the reference values. An incomplete last group ends
    // the loop uncounted, and a missing file gives no cases at all; the count after the loop
    // catches both.
    while (std::getline(in, head) && std::getline(in, xs) && std::getline(in, ys) && std::getline(in, fs_line)) {
        const std::vector<float> x = Numbers(xs), y = Numbers(ys), ref = Numbers(fs_line);
        const int n = static_cast<int>(x.size());
        std::vector<float> xf, yf;
        pd::Resample_Fine(x, y, xf, yf);
        // n samples must give 2n - 1 fine points, for example 5 give 9. The reference holds one
        // fewer, leaving out the last point, which is compared with the input further down.
        ASSERT_EQ(static_cast<int>(xf.size()), 2 * n - 1) << head;
        ASSERT_EQ(ref.size(), static_cast<std::size_t>(2 * n - 2)) << head;
        // The comparison is by magnitude but the element itself is returned, so scale can be
        // negative; the tolerance takes its absolute value. A largest y of -200 allows a deviation
        // of 0.02.
        const float scale = *std::max_element(y.begin(), y.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
        for (int i = 0; i < 2 * n - 2; ++i) EXPECT_NEAR(yf[i], ref[i], 1e-4 * std::abs(scale)) << head << " point " << i + 1;
        // Exact equality is meant: the end point has to be the input sample itself, with no spline
        // rounding in it.
        EXPECT_EQ(xf.back(), x.back()) << head;
        EXPECT_EQ(yf.back(), y.back()) << head;
        ++cases;
    }
    EXPECT_EQ(cases, 4);
}

// The known truth behind the generated pattern. alpha1[i] and alpha2[i] come from the same line of
// the fixture, so they belong to one doublet, and the background is a quadratic in x - 10.
struct Synthetic {
    Diffraction_Pattern_Type pattern;
    float step = 0, fwhm = 0;
    float c0 = 0, c1 = 0, c2 = 0;
    std::vector<float> alpha1, alpha2;
    float Background_At(float x) const { return c0 + c1 * (x - 10) + c2 * (x - 10) * (x - 10); }
};

// The fixture holds, in order, a line with grid start, step and point count, a word followed by
// three background coefficients, fifteen peak lines, and then the intensities, with any number of
// them to a line.
Synthetic Read_Synthetic()
{
    std::ifstream in(Fixture("synthetic.txt"));
    Synthetic s;
    std::string line;
    std::getline(in, line);
    const std::vector<float> grid = Numbers(line);
    s.step = grid[1];
    std::getline(in, line);
    // Numbers would stop at the leading word and return nothing, so the line is cut at its first
    // blank. A line without a blank makes substr throw.
    const std::vector<float> c = Numbers(line.substr(line.find(' ')));
    s.c0 = c[0], s.c1 = c[1], s.c2 = c[2];
    for (int i = 0; i < 15; ++i) {
        std::getline(in, line);
        const std::vector<float> v = Numbers(line);
        s.alpha1.push_back(v[0]);
        s.alpha2.push_back(v[1]);
        // Overwritten on each pass, so the width of the last peak stands for the whole pattern in
        // the tolerances.
        s.fwhm = v[3];
    }
    std::vector<float> x, y;
    while (std::getline(in, line))
        for (float v : Numbers(line)) {
            // x.size() is the index of the point about to be added. Multiplying it by the step,
            // instead of adding the step repeatedly, keeps rounding errors from building up over
            // thousands of points.
            x.push_back(grid[0] + static_cast<float>(x.size()) * grid[1]);
            y.push_back(v);
        }
    // An ASSERT macro returns without a value and would not compile in a function that returns
    // one, so a wrong count is recorded here and the test goes on.
    EXPECT_EQ(static_cast<int>(y.size()), static_cast<int>(grid[2]));
    s.pattern = Pattern_Of(x, y);
    return s;
}

// Each record is a word that is ignored, a set name, a count and that many positions. Reading ends
// at the first incomplete record header, and a name that occurs twice collects both lists.
std::map<std::string, std::vector<float>> Find_Peaks_Sets()
{
    std::map<std::string, std::vector<float>> sets;
    std::ifstream in(Fixture("find_peaks.txt"));
    std::string word, name;
    int count = 0;
    while (in >> word >> name >> count) {
        std::vector<float>& v = sets[name];
        for (int i = 0; i < count; ++i) {
            double p;
            in >> p;
            v.push_back(static_cast<float>(p));
        }
    }
    return sets;
}

TEST(Pendrake_Detection, GeneratedPatternPeaksAndBackground)
{
    bremtok_test::Work_Dir dir("pendrake_detection_generated");
    const Synthetic s = Read_Synthetic();
    const Outcome single = Detect(s.pattern, 0, 100, " ");
    ASSERT_FALSE(single.error) << single.text;
    const std::vector<float>& found = single.result.Position;
    ASSERT_EQ(single.result.Num, static_cast<int>(found.size()));
    for (float a : s.alpha1) EXPECT_LE(Nearest(found, a), 1.5f * s.step) << "true peak at " << a;
    // Detected peaks may lie at either member of a doublet, so false positives are judged against
    // both lists and with a looser limit than the search for the true peaks.
    std::vector<float> truth = s.alpha1;
    truth.insert(truth.end(), s.alpha2.begin(), s.alpha2.end());
    for (float p : found) EXPECT_LE(Nearest(truth, p), 2 * s.fwhm) << "found at " << p;
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    const auto sets = Find_Peaks_Sets();
    for (float p : sets.at("synthetic")) EXPECT_LE(Nearest(found, p), 1.5f * s.step) << "find_peaks at " << p;

    // Nothing is written unasked.
    EXPECT_FALSE(fs::exists("peak.aps"));

    // The companions resolved as peaks of their own go with the copper doublet step.
    int resolved = 0;
    for (float a2 : s.alpha2) resolved += Nearest(found, a2) <= 1.5f * s.step;
    // Guards the doublet check below. If plain detection never resolved the companions, their
    // absence with peak type 2 would prove nothing.
    EXPECT_GE(resolved, 10);
    const Outcome doublets = Detect(s.pattern, 0, 100, " ", 2);
    ASSERT_FALSE(doublets.error) << doublets.text;
    for (float a : s.alpha1) EXPECT_LE(Nearest(doublets.result.Position, a), 1.5f * s.step) << "true peak at " << a;
    for (float a2 : s.alpha2) EXPECT_GT(Nearest(doublets.result.Position, a2), 1.5f * s.step) << "companion at " << a2;

    const Outcome bkg = Detect(s.pattern, 0, 100, "background");
    ASSERT_FALSE(bkg.error) << bkg.text;
    ASSERT_GE(bkg.result.Num, 20);
    // 7001 points give sqrt = 83.67, so at most 83 background points may come back, one for each
    // segment of the window.
    EXPECT_LE(bkg.result.Num, static_cast<int>(std::sqrt(7001.0)));
    EXPECT_TRUE(bkg.result.Background.empty());
    for (int i = 0; i < bkg.result.Num; ++i) {
        const float b = s.Background_At(bkg.result.Position[i]);
        // sqrt(b) is the standard deviation of a count of b, so the limit is three of them: a
        // background of 100 may be missed by 30.
        EXPECT_NEAR(bkg.result.Intensity[i], b, 3 * std::sqrt(b)) << "at " << bkg.result.Position[i];
    }
    EXPECT_FALSE(fs::exists("background.xy"));
}

TEST(Pendrake_Detection, MeasuredPatternsHoldFindPeaksMostProminent)
{
    bremtok_test::Work_Dir dir("pendrake_detection_measured");
    const auto sets = Find_Peaks_Sets();
    struct Case {
        const char *file, *mode, *set;
    };
    for (const Case& c : {Case{"patterns/D1A5.dat", "H97", "D1A5"}, Case{"pbso4/PBSO4.XRA", "GSAS", "PBSO4"}}) {
        Diffraction_Pattern_Type p;
        halvane::patterns::Read_Pattern_File(bremtok_test::Shared_Data(c.file), p, c.mode);
        ASSERT_GT(p.Num_Points, 100) << c.file;
        // The window's upper end is taken at Num_Points - 1 and not at X.back(), because
        // Num_Points is what says how many entries are in use.
        const Outcome r = Detect(p, p.X.front(), p.X[static_cast<std::size_t>(p.Num_Points - 1)], " ");
        ASSERT_FALSE(r.error) << c.file << r.text;
        const float step = p.X[1] - p.X[0];
        // Without this an empty reference set would let the loop below pass without checking a
        // single peak.
        ASSERT_EQ(sets.at(c.set).size(), 10u);
        for (float x : sets.at(c.set)) EXPECT_LE(Nearest(r.result.Position, x), 2 * step) << c.file << " at " << x;
    }
}

// Two narrow peaks near 30 degrees on a flat background of 10, with the given heights.
Diffraction_Pattern_Type Doublet(float second, float height1, float height2)
{
    std::vector<float> x, y;
    for (int i = 0; i <= 1000; ++i) {
        const float t = 28.0f + 0.004f * static_cast<float>(i);
        x.push_back(t);
        // A Gaussian with a sigma of 0.006, which is 1.5 grid steps. Positions 30.0 and 30.076
        // fall on points 500 and 519, so both maxima are sampled.
        const auto g = [&](float c, float h) { return h * std::exp(-0.5f * std::pow((t - c) / 0.006f, 2.0f)); };
        y.push_back(10.0f + g(30.0f, height1) + g(second, height2));
    }
    return Pattern_Of(x, y);
}

TEST(Pendrake_Detection, DoubletStepByPeakType)
{
    bremtok_test::Work_Dir dir("pendrake_detection_doublets");
    struct Case {
        float net2;
        int peak_type;
        int kept;
    };
    // For copper wavelengths 1.54060 and 1.54439, the companion of a peak at 30.0 degrees falls
    // near 30.0755. A second peak there with net height 50 against 100 is dropped for types 2 to
    // 4, while one of 80 is too strong to be a companion and stays.
    for (const Case& c : {Case{50, 1, 2}, Case{50, 2, 1}, Case{50, 3, 1}, Case{50, 4, 1}, Case{80, 1, 2},
                          Case{80, 2, 2}, Case{80, 3, 2}, Case{80, 4, 2}}) {
        const Outcome r = Detect(Doublet(30.076f, 100, c.net2), 0, 100, " ", c.peak_type);
        ASSERT_FALSE(r.error) << r.text;
        EXPECT_EQ(r.result.Num, c.kept) << "net " << c.net2 << " type " << c.peak_type;
        EXPECT_NEAR(r.result.Position[0], 30.0f, 0.004f);
    }
}

TEST(Pendrake_Detection, FailuresLeaveTheResult)
{
    bremtok_test::Work_Dir dir("pendrake_detection_failures");
    const std::string too_few = " The number of determined background points is too low, peak search impossible!";
    std::vector<float> x, line, tail, zero;
    for (int i = 0; i < 100; ++i) {
        x.push_back(static_cast<float>(i));
        line.push_back(5.0f + 0.5f * static_cast<float>(i));
        tail.push_back(1000.0f * std::exp(-static_cast<float>(i) / 20.0f));
        zero.push_back(0.0f);
    }
    // Y is zero throughout while Ycalc runs from 5 to 54.5, so Ycalc lies above Y at all points.
    Diffraction_Pattern_Type satellites = Pattern_Of(x, zero);
    satellites.Ycalc = line;
    satellites.Background = zero;
    struct Case {
        Diffraction_Pattern_Type pattern;
        float lo, hi;
        const char* mode;
        std::string message;
    };
    const Case cases[] = {
        {Pattern_Of(x, line), 10, 12.5f, " ", too_few},            // three points
        {Pattern_Of(x, line), 10, 10, "background", too_few},      // one point
        {Pattern_Of(x, line), 200, -1, " ", too_few},              // none
        {satellites, 0, 100, "satellites", too_few},               // never positive: R = 0
        {Pattern_Of(x, line), 0, 100, "background", too_few},      // d1 constant: R = 0
        {Pattern_Of(x, tail), 0, 100, " ", " ! No peak detected ! "},
    };
    for (const Case& c : cases) {
        pd::Detected_Peaks before;
        // A marker that a failing run must leave in place. Detect cannot be used here because it
        // starts from an empty result, which would hide an overwrite.
        before.Num = 7;
        const Outcome r = [&] {
            Outcome run;
            run.result = before;
            pd::Detect_Peaks_Background(c.pattern, c.lo, c.hi, c.mode, run.result);
            run.error = pd::Detect_Error;
            run.text = std::string(pd::Detect_Error_Text.trimmed());
            return run;
        }();
        EXPECT_TRUE(r.error) << c.lo << " " << c.hi;
        EXPECT_EQ(r.text, std::string(halvane::text::Trimmed(c.message))) << c.lo << " " << c.hi;
        EXPECT_EQ(r.result.Num, 7);
    }
    EXPECT_FALSE(fs::exists("peak.aps"));
    EXPECT_FALSE(fs::exists("background.xy"));

    // A decaying tail has its background where it flattens; a run that succeeds clears the flag.
    // A window from beyond the last point starts at the first one.
    const Outcome ok = Detect(Pattern_Of(x, tail), 500, 1000, "background");
    ASSERT_FALSE(ok.error);
    ASSERT_GE(ok.result.Num, 2);
    EXPECT_LE(ok.result.Num, 10);
    EXPECT_GT(ok.result.Position.back(), 80.0f);
    // x equals the index in this pattern, so the position serves directly as the subscript. The
    // intensity is a three-point mean compared exactly, so the order of the additions matters.
    const auto k = static_cast<std::size_t>(ok.result.Position[0]);
    EXPECT_EQ(ok.result.Intensity[0], (tail[k] + tail[k - 1] + tail[k + 1]) / 3.0f);
}

TEST(Pendrake_Detection, UnevenSpacingTakesEachBackgroundPointOnce)
{
    bremtok_test::Work_Dir dir("pendrake_detection_uneven");
    // 36 points: 30 in 0..2.9, then a gap to 50..55, so several of the 6 segments hold no point.
    std::vector<float> x, y;
    for (int i = 0; i < 30; ++i) x.push_back(0.1f * static_cast<float>(i));
    for (int i = 0; i < 6; ++i) x.push_back(50.0f + static_cast<float>(i));
    y.assign(x.size(), 20.0f);
    const Outcome r = Detect(Pattern_Of(x, y), 0, 100, "background");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.result.Num, 0);
    // Has to follow the Detect call above, which resets the parameters and would undo it.
    pd::Detection().bkg_threshold = 1e30f;  // everything flat enough
    pd::Detected_Peaks out;
    std::vector<float> yr(x.size());
    // A ripple from 20.00 to 20.04 replaces the constant intensity, which has just been shown to
    // fail.
    for (std::size_t i = 0; i < x.size(); ++i) yr[i] = 20.0f + 0.01f * static_cast<float>(i % 5);
    pd::Detect_Peaks_Background(Pattern_Of(x, yr), 0, 100, "background", out);
    ASSERT_FALSE(pd::Detect_Error) << pd::Detect_Error_Text.str();
    ASSERT_GE(out.Num, 2);
    EXPECT_TRUE(std::adjacent_find(out.Position.begin(), out.Position.end()) == out.Position.end());
}

TEST(Pendrake_Detection, SegmentsAreTheSquareRootOfTheWindow)
{
    bremtok_test::Work_Dir dir("pendrake_detection_segments");
    // The root is truncated: 100 gives 10 segments, 99 gives 9 (from 9.95), 16 gives 4 and 4 gives
    // 2.
    for (int n : {100, 99, 16, 4}) {
        std::vector<float> x, y;
        for (int i = 0; i < n; ++i) {
            x.push_back(static_cast<float>(i));
            y.push_back(50.0f + static_cast<float>((i * 7) % 5));
        }
        pd::Detection() = pd::Detection_Parameters{};
        pd::Detection().bkg_threshold = 1e30f;  // every candidate flat enough
        pd::Detected_Peaks out;
        pd::Detect_Peaks_Background(Pattern_Of(x, y), 0, 1000, "background", out);
        ASSERT_FALSE(pd::Detect_Error) << n;
        EXPECT_EQ(out.Num, static_cast<int>(std::sqrt(static_cast<double>(n)))) << n;
    }
}

TEST(Pendrake_Detection, PeaksBeforeTheFirstBackgroundPointAreDropped)
{
    bremtok_test::Work_Dir dir("pendrake_detection_first_point");
    std::vector<float> x, y;
    for (int i = 0; i < 400; ++i) {
        x.push_back(0.05f * static_cast<float>(i));
        y.push_back(10.0f + 1000.0f * std::exp(-0.5f * std::pow((x.back() - 0.4f) / 0.1f, 2.0f)));
    }
    pd::Detected_Peaks out;
    out.Num = 4;
    pd::Detection() = pd::Detection_Parameters{};
    pd::Detect_Peaks_Background(Pattern_Of(x, y), 0, 100, " ", out);
    EXPECT_FALSE(pd::Detect_Error) << pd::Detect_Error_Text.str();
    // Dropping the only peak is not an error, yet the result is left as it was, so a caller cannot
    // tell from the flag alone that no list was delivered.
    EXPECT_EQ(out.Num, 4);
    EXPECT_FALSE(fs::exists("peak.aps"));
    // The same peak later in the window is kept.
    std::vector<float> later(y.rbegin(), y.rend());
    // Reversing y moves point i to 399 - i: the maximum goes from index 8 to 391, that is from 0.4
    // to 19.55.
    pd::Detect_Peaks_Background(Pattern_Of(x, later), 0, 100, " ", out);
    ASSERT_FALSE(pd::Detect_Error) << pd::Detect_Error_Text.str();
    ASSERT_EQ(out.Num, 1);
    EXPECT_NEAR(out.Position[0], 19.95f - 0.4f, 0.05f);
    EXPECT_FALSE(fs::exists("peak.aps")) << "written only when the list is saved";
}

TEST(Pendrake_Detection, SortNeverExchangesEqualPositions)
{
    // Two entries share position 1 and are told apart by their values 10 and 11. After sorting, 10
    // must still come first, and e has to move along with x and v.
    std::vector<float> x = {3, 1, 2, 1}, v = {30, 10, 20, 11}, e = {0.3f, 0.1f, 0.2f, 0.11f};
    std::vector<int> code = {3, 1, 2, 4};
    pd::Sort_Peaks(x, v, 4, std::span<float>(e));
    EXPECT_EQ(x, (std::vector<float>{1, 1, 2, 3}));
    EXPECT_EQ(v, (std::vector<float>{10, 11, 20, 30}));
    EXPECT_EQ(e, (std::vector<float>{0.1f, 0.11f, 0.2f, 0.3f}));
    std::vector<float> x2 = {3, 1}, v2 = {30, 10};
    // The count limits the sort, not the vector size: of the four codes only the first two change
    // places.
    pd::Sort_Peaks(x2, v2, 2, std::span<int>(code));
    EXPECT_EQ(code, (std::vector<int>{1, 3, 2, 4}));
    std::vector<float> one = {5, 4}, vo = {1, 2};
    // A count of 1 leaves even an unordered pair alone; the companion array may be omitted.
    pd::Sort_Peaks(one, vo, 1);
    EXPECT_EQ(one, (std::vector<float>{5, 4}));
}

}  // namespace
