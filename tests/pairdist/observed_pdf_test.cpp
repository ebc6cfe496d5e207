// Observed G(r) readers on files generated here: the PDFgui marker forms, the three-column
// reader's header and length rule, every reader's cut to the range, the standard-deviation
// rules, the refusals (nothing kept, one point, sigma not positive), and the numpy Cu G(r)
// written in the PDFgui layout and read back whole.
#include "pairdist/observed_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"

using namespace bremtok::pairdist;

namespace {

enum class Reader { PDFgui, XYSigma, Plain };

struct Observed_Case {
    const char* name;
    Reader reader;
    std::string text;
    float lower, upper;               // the job's range
    bool ok;
    int points;                       // kept points
    float rmin, rmax, rstep;          // after the read
    float gmin, gmax, abs_sum;
    std::vector<float> sigma;         // the first sigmas, or all
    std::vector<std::string> console; // parts of the console output
};

// n lines "r G [sigma]" with r = 1 + 0.1 k and G = k, k = 1 .. n.
std::string Ramp(int n, bool with_sigma)
{
    std::ostringstream s;
    for (int k = 1; k <= n; ++k) {
        s << 1.0 + 0.1 * k << ' ' << k;
        if (with_sigma) s << ' ' << 0.01 * k;
        s << '\n';
    }
    return s.str();
}

std::string Comments(int n)
{
    std::string s;
    for (int k = 0; k < n; ++k) s += "# header line\n";
    return s;
}

struct Outcome {
    bool ok = false;
    PDF_Pattern p;
    std::string console;
};

Outcome Read_Observed(Reader reader, const std::string& text, float lower, float upper)
{
    bremtok_test::Write_File("obs.gr", text);
    Outcome o;
    o.p.Data_File = "obs.gr";
    o.p.Rmin = lower;
    o.p.Rmax = upper;
    o.p.Rstep = -1.0f;
    bremtok_test::Console_Capture console;
    switch (reader) {
    case Reader::PDFgui: Read_PDFgui_File(o.p, lower, upper, o.ok); break;
    case Reader::XYSigma: Read_XYSigma_File(o.p, o.ok); break;
    case Reader::Plain: Read_Plain_Column_File(o.p, o.ok); break;
    }
    o.console = console.text();
    return o;
}

TEST(PairdistObservedReaders, FormsLimitsAndSigmas)
{
    bremtok_test::Work_Dir dir("pairdist_observed_forms");
    const std::string two = "1.0 -1.0\n1.5 2.0\n2.0 3.0\n2.5 -0.5\n";
    const std::string four = "1.0 -1.0 0 0.1\n1.5 2.0 0 0.2\n2.0 3.0 0 0.3\n2.5 -0.5 0 0.4\n";
    // 0.05 (G - (Gmin - 0.01 (Gmax - Gmin))) with Gmin -1, Gmax 3.
    const std::vector<float> rule = {0.002f, 0.152f, 0.202f, 0.027f};
    const float root_first = std::sqrt(0.34f), root_last = std::sqrt(34.34f);  // G 1 .. 35
    const std::vector<Observed_Case> cases = {
        {"marker_first_column", Reader::PDFgui, "[Data]\n#### start data\n#L r G\n" + two, 0, 10, true, 4, 1.0f, 2.5f,
         0.5f, -1, 3, 6.5f, rule, {}},
        {"marker_after_hashes", Reader::PDFgui, "[Data]\n##### start data\n#L r G dr dG\n" + four, 0, 10, true, 4, 1.0f,
         2.5f, 0.5f, -1, 3, 6.5f, {0.1f, 0.2f, 0.3f, 0.4f}, {}},
        {"no_marker", Reader::PDFgui, two, 0, 10, true, 4, 1.0f, 2.5f, 0.5f, -1, 3, 6.5f, rule,
         {"\n    Warning: There is no end in the header!!!\n    Will try to read 2 columns format from file beginning!!!\n"}},
        {"comments_inside_data", Reader::PDFgui, "#### start data\n1.0 -1.0\n# a note\n1.5 2.0\n#\n2.0 3.0\n2.5 -0.5\n", 0,
         10, true, 4, 1.0f, 2.5f, 0.5f, -1, 3, 6.5f, rule, {}},
        // Unread slots (the comment's) count as G = 0 in the two-column limits: Gmin 0.
        {"unread_slots_count", Reader::PDFgui, "#### start data\n#L r G\n1 1\n2 2\n3 3\n", 0, 10, true, 3, 1, 3, 1, 1, 3,
         6, {0.0515f, 0.1015f, 0.1515f}, {}},
        {"limits_equal_to_points", Reader::PDFgui, "#### start data\n" + two, 1.5f, 2.0f, true, 2, 1.5f, 2.0f, 0.5f, 2, 3,
         5, {0.152f, 0.202f}, {}},
        {"low_points_after_kept", Reader::PDFgui, "#### start data\n1.2 1\n1.0 2\n1.3 3\n1.4 4\n9 5\n", 1.1f, 2.0f, true,
         2, 1.3f, 1.4f, 0.1f, 3, 4, 7, {}, {}},
        // Two comment lines after the marker and every data line kept: the capacity follows the lines.
        {"all_data_lines_kept", Reader::PDFgui, "##### start data\n#O0\n#L r G dr dG\n" + four, 0, 10, true, 4, 1.0f, 2.5f,
         0.5f, -1, 3, 6.5f, {0.1f, 0.2f, 0.3f, 0.4f}, {}},
        {"nothing_in_range", Reader::PDFgui, "#### start data\n" + two, 5, 10, false, 0, 5, 10, -1, 3.4028235e38f,
         -3.4028235e38f, 0, {},
         {"    Attempt to allocate PDF_Pattern with 0-dimension ", " => No observed point kept from the file 'obs.gr'"}},
        {"single_point", Reader::PDFgui, "#### start data\n" + two, 1.9f, 2.1f, false, 1, 2, 2, -1, 3, 3, 3, {},
         {" => A single observed point kept from the file 'obs.gr': no step"}},
        {"sigma_zero", Reader::PDFgui, "##### start data\n1 1 0 0.1\n2 2 0 0\n", 0, 10, false, 2, 1, 2, 1, 1, 2, 3, {},
         {" => Standard deviation not positive at r =    2.00000 in the file 'obs.gr'"}},
        // A NaN is refused with its line, before any point is kept.
        {"not_finite", Reader::PDFgui, "##### start data\n1 1 0 0.1\n2 nan 0 0.1\n3 3 0 0.1\n", 0, 10, false, 0, 0, 10, -1,
         0, 0, 0, {}, {" => Unreadable data: obs.gr, line 3, item 2 (G(r)): \"nan\" is not a finite number"}},
        {"xysigma_three_columns", Reader::XYSigma, "! title\n# more\n" + Ramp(35, true), 0.5f, 5.0f, true, 35, 1.1f,
         4.5f, 0.1f, 1, 35, 630, {0.01f, 0.02f}, {" => Numer of lines read in the file 'obs.gr' :    37"}},
        // Cut as the other readers cut: r 1.3 .. 2.0 of 1.1 .. 4.5, the limits those of the kept r.
        {"xysigma_cut_to_range", Reader::XYSigma, "# r G sigma\n" + Ramp(35, true), 1.25f, 2.05f, true, 8, 1.3f, 2.0f,
         0.1f, 3, 10, 52, {0.03f, 0.04f}, {}},
        {"xysigma_nothing_in_range", Reader::XYSigma, "# r G sigma\n" + Ramp(35, true), 10.0f, 20.0f, false, 0, 10.0f,
         20.0f, -1, 3.4028235e38f, -3.4028235e38f, 0, {}, {" => No observed point kept from the file 'obs.gr'"}},
        {"xysigma_two_columns", Reader::XYSigma, "# r G\n" + Ramp(35, false), 0.5f, 5.0f, true, 35, 1.1f, 4.5f, 0.1f, 1,
         35, 630, {root_first}, {}},
        // Two numbers on the first data line: two columns from there on, the later sigmas ignored.
        {"xysigma_two_numbers_first", Reader::XYSigma, "1.0 1\n" + Ramp(34, true), 0, 5, true, 35, 1.0f, 4.4f, 0.1f, 1,
         34, 596, {std::sqrt(0.33f), std::sqrt(0.33f), std::sqrt(1.33f)}, {}},
        {"xysigma_exactly_thirty_after", Reader::XYSigma, "#\n" + Ramp(31, true), 0, 5, true, 31, 1.1f, 4.1f, 0.1f, 1,
         31, 496, {0.01f}, {}},
        {"xysigma_40_lines_from_12", Reader::XYSigma, Comments(11) + Ramp(29, true), 0, 1, false, 0, 0, 1, -1, 0, 0, 0,
         {}, {" => Numer of lines read in the file 'obs.gr' :    40"}},
        {"xysigma_comment_ends_data", Reader::XYSigma, Ramp(3, true) + "# stop\n" + Ramp(30, true), 0, 5, true, 3, 1.1f,
         1.3f, 0.1f, 1, 3, 6, {0.01f, 0.02f, 0.03f}, {}},
        // A negative sigma is no sigma of its column: refused with its line, before any point is kept.
        {"xysigma_sigma_negative", Reader::XYSigma, Ramp(31, true) + "9 9 -1\n", 0, 10, false, 0, 0, 10, -1,
         0, 0, 0, {}, {" => Unreadable data: obs.gr, line 32, item 3 (sigma): \"-1\" is outside its range 0 to 1e6"}},
        {"plain_two_columns", Reader::Plain, "# r G\n0.5 100\n" + Ramp(35, false) + "9 -100\n", 1.1f, 4.5f, true, 35,
         1.1f, 4.5f, 0.1f, 1, 35, 630, {root_first}, {}},
        {"plain_three_columns", Reader::Plain, Ramp(5, true), 1.2f, 1.4f, true, 3, 1.2f, 1.4f, 0.1f, 2, 4, 9,
         {0.02f, 0.03f, 0.04f}, {}},
        {"plain_one_column", Reader::Plain, "1\n2\n3\n", 0, 5, false, 0, 0, 5, -1, 0, 0, 0, {},
         {" => The file 'obs.gr' needs columns r and G(r)"}},
    };
    for (const Observed_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Read_Observed(c.reader, c.text, c.lower, c.upper);
        EXPECT_EQ(o.ok, c.ok) << o.console;
        EXPECT_EQ(o.p.Num_Points, c.points);
        // The four arrays always hold exactly the points.
        const auto n = static_cast<std::size_t>(std::max(o.p.Num_Points, 0));
        EXPECT_EQ(o.p.R.size(), n);
        EXPECT_EQ(o.p.G_Obs.size(), n);
        EXPECT_EQ(o.p.G_Calc.size(), n);
        EXPECT_EQ(o.p.Sigma.size(), n);
        for (const std::string& part : c.console) EXPECT_NE(o.console.find(part), std::string::npos) << part << "\n" << o.console;
        if (c.reader == Reader::XYSigma && !c.ok && c.points == 0) continue;  // refused before any point
        EXPECT_FLOAT_EQ(o.p.Rmin, c.rmin);
        EXPECT_FLOAT_EQ(o.p.Rmax, c.rmax);
        if (c.rstep > 0) {
            EXPECT_NEAR(o.p.Rstep, c.rstep, 1e-6f);
        } else {
            EXPECT_EQ(o.p.Rstep, -1.0f);
        }
        if (std::isnan(c.abs_sum)) {
            EXPECT_TRUE(std::isnan(o.p.G_Obs_Abs_Sum));
        } else {
            EXPECT_FLOAT_EQ(o.p.G_Obs_Min, c.gmin);
            EXPECT_FLOAT_EQ(o.p.G_Obs_Max, c.gmax);
            EXPECT_FLOAT_EQ(o.p.G_Obs_Abs_Sum, c.abs_sum);
        }
        for (std::size_t k = 0; k < c.sigma.size() && k < o.p.Sigma.size(); ++k)
            EXPECT_NEAR(o.p.Sigma[k], c.sigma[k], 1e-6f) << k;
        if (c.name == std::string("xysigma_two_columns") || c.name == std::string("plain_two_columns")) {
            EXPECT_NEAR(o.p.Sigma.back(), root_last, 1e-5f);
        }
    }
}

// A garbled data line is refused with its line number, never the end of the data; blank lines
// between points are passed over.
TEST(PairdistObservedReaders, UnreadableDataLineIsRefusedWithItsLine)
{
    bremtok_test::Work_Dir dir("pairdist_observed_unreadable");
    struct Case {
        Reader reader;
        std::string text, console;
    };
    const std::vector<Case> cases = {
        {Reader::PDFgui, "#### start data\n1 1\n\n2 2\n2.5 1O.5\n3 3\n4 4\n",
         " => Unreadable data: obs.gr, line 5, item 2 (G(r)): \"1O.5\" is not a number"},
        {Reader::XYSigma, Ramp(20, true) + "\n2x.5 7 0.1\n" + Ramp(20, true),
         " => Unreadable data: obs.gr, line 22, item 1 (r): \"2x.5\" is not a number"},
    };
    for (const Case& c : cases) {
        const Outcome o = Read_Observed(c.reader, c.text, 0, 10);
        EXPECT_FALSE(o.ok);
        EXPECT_NE(o.console.find(c.console), std::string::npos) << o.console;
    }
    const Outcome blank = Read_Observed(Reader::PDFgui, "#### start data\n1 1\n\n2 2\n3 3\n", 0, 10);
    EXPECT_TRUE(blank.ok) << blank.console;
    EXPECT_EQ(blank.p.Num_Points, 3);
}

TEST(PairdistObservedReaders, MissingFileStops)
{
    bremtok_test::Work_Dir dir("pairdist_observed_missing");
    for (const Reader reader : {Reader::PDFgui, Reader::XYSigma}) {
        PDF_Pattern p;
        p.Data_File = "absent.gr";
        bool ok = true;
        bremtok_test::Console_Capture console;
        if (reader == Reader::PDFgui) EXPECT_THROW(Read_PDFgui_File(p, 0, 1, ok), halvane::program::Program_Stop);
        else EXPECT_THROW(Read_XYSigma_File(p, ok), halvane::program::Program_Stop);
        EXPECT_NE(console.text().find(" => Error opening the file: absent.gr"), std::string::npos);
        EXPECT_FALSE(ok);
    }
}

TEST(PairdistObservedReaders, AllocationOfPoints)
{
    PDF_Pattern p;
    p.Num_Points = 3;
    Allocate_Pattern_Points(p);
    EXPECT_EQ(p.R, std::vector<float>(3, 0.0f));
    EXPECT_EQ(p.Sigma.size(), 3u);
    bremtok_test::Console_Capture console;
    Allocate_Pattern_Points(p, 0);
    EXPECT_EQ(console.text(), "    Attempt to allocate PDF_Pattern with 0-dimension \n");
    EXPECT_TRUE(p.R.empty() && p.G_Obs.empty() && p.G_Calc.empty() && p.Sigma.empty());
}

// The numpy Cu G(r) written as a PDFgui file with its dG column comes back to its last point.
TEST(PairdistObservedReaders, CopperInThePDFguiLayout)
{
    bremtok_test::Work_Dir dir("pairdist_observed_copper");
    std::vector<std::pair<float, float>> points;
    for (const std::string& line : bremtok_test::Fixture_Lines("cu_pdf.txt")) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        float r = 0, g = 0;
        in >> r >> g;
        points.emplace_back(r, g);
    }
    const std::string text = "[DEFAULT]\nversion = 1.0\n\n[PDF]\nqmax = 25\n\n##### start data\n#O0\n#L r G dr dG\n";
    std::ostringstream data;
    data << std::setprecision(9);
    for (std::size_t k = 0; k < points.size(); ++k)
        data << points[k].first << ' ' << points[k].second << " 0 " << 0.001 * static_cast<double>(k + 1) << '\n';
    const Outcome o = Read_Observed(Reader::PDFgui, text + data.str(), 0.0f, 30.0f);
    ASSERT_TRUE(o.ok) << o.console;
    ASSERT_EQ(static_cast<std::size_t>(o.p.Num_Points), points.size());
    EXPECT_FLOAT_EQ(o.p.Rmin, points.front().first);
    EXPECT_FLOAT_EQ(o.p.Rmax, 20.0f);
    EXPECT_FLOAT_EQ(o.p.G_Obs.back(), points.back().second);
    EXPECT_NEAR(o.p.Sigma.back(), 0.001 * static_cast<double>(points.size()), 1e-6);
    EXPECT_NEAR(o.p.Rstep, 0.01f, 1e-6f);
}

// A real three-line x y sigma file is too short for the three-column reader.
TEST(PairdistObservedReaders, SharedSigmaFileIsTooShort)
{
    const std::filesystem::path beside =
        std::filesystem::path(BREMTOK_SOURCE).parent_path() / "shared" / "data" / "patterns" / "with_sigma.txt";
    const std::string path = std::filesystem::exists(beside) ? beside.string() : "/work/shared/data/patterns/with_sigma.txt";
    PDF_Pattern p;
    p.Data_File = path;
    bool ok = true;
    bremtok_test::Console_Capture console;
    Read_XYSigma_File(p, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.Num_Points, 0);
    EXPECT_NE(console.text().find("' :     3"), std::string::npos) << console.text();
}

}  // namespace
