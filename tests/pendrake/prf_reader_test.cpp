// The profile-file reader: the engine's own files (Prf 1, 3 and -3 of the PbSO4 example, two
// phases, a propagation vector) against an independent parse, generated files of every layout,
// positions against gemmi's d-spacings, and the cases of each layout as one table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "plotter/core/prf_reader.h"
#include "refinement/engine/job/irefs.h"

namespace {

namespace pd = bremtok::pendrake;
namespace io = halvane::io;
namespace fs = std::filesystem;
using bremtok::engine::Unpack_Irefs;

// The directory comes from the BREMTOK_FIXTURES macro, which the build must define for this source
// to compile.
const fs::path Fixtures = fs::path(BREMTOK_FIXTURES) / "prf";

struct Read {
    pd::Diffraction_Pattern_Type p;
    pd::Profile_Info info;
    bool failed = false;
    // The reader never lengthens this string, so its size limits how much of a failure can be
    // compared. The longest message expected here, the one quoting the 268-character line, takes
    // 343 characters and fits in the 600.
    std::string message = std::string(600, ' ');  // as File > Open gives it
    // Takes off the padding left after a shorter message, so that a test can compare with the bare
    // text.
    std::string why() const { return std::string(halvane::text::Trimmed(message)); }
};

// Builds a new Read for each call, so nothing of one file's pattern or profile data can reach the
// next reading. It checks nothing itself: callers look at failed first and print why() when a
// reading they need has failed.
Read Read_File(const std::string& name)
{
    Read r;
    pd::Read_Prf_File(name, r.p, r.info, r.failed, r.message);
    return r;
}

// The expected values the fixture script wrote beside each file.
struct Expected {
    int points = 0, refl = 0, phases = 0;
    std::string var;
    std::vector<float> x, y, yc, pos;
    // For the pairs file, h holds the whole reflection code instead of a Miller index, and the
    // comparison treats it so.
    std::vector<int> h, k, l, phase;
};

// Reads words separated by blanks: w swallows the label before each of the four header values,
// then come the point rows and the reflection rows, in that order. The variable's name must
// therefore be one word. If the file cannot be opened the counts stay 0, and the caller's check of
// the point count fails for any pattern that has points.
Expected Load_Expected(const fs::path& path)
{
    Expected e;
    std::ifstream in(path);
    std::string w;
    in >> w >> e.points >> w >> e.refl >> w >> e.phases >> w >> e.var;
    for (int i = 0; i < e.points; ++i) {
        float a, b, c;
        in >> a >> b >> c;
        e.x.push_back(a);
        e.y.push_back(b);
        e.yc.push_back(c);
    }
    for (int i = 0; i < e.refl; ++i) {
        int h, k, l, ph;
        float p;
        in >> h >> k >> l >> ph >> p;
        e.h.push_back(h);
        e.k.push_back(k);
        e.l.push_back(l);
        e.phase.push_back(ph);
        e.pos.push_back(p);
    }
    return e;
}

TEST(Pendrake_Prf_Reader, FilesAgainstTheirIndependentParse)
{
    const std::vector<std::string> files = {
        "pbso4_prf1.prf",     "pbso4_prf3.prf",      "pbso4_prfm3.prf",      "pbso4_two_prf1.prf",
        "pbso4_two_prf3.prf", "mn_cone_prf1.prf",    "mn_cone_prf3.prf",     "ten_phases_prf1.prf",
        "ten_phases_prf3.prf", "peaks.pkl",          "mono_column.prf",      "pdf_fit.prf"};
    // The pairs files are named relative to the working directory.
    const fs::path previous = fs::current_path();
    fs::current_path(Fixtures);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const Read r = Read_File(f);
        ASSERT_FALSE(r.failed) << r.why();
        const Expected e = Load_Expected(fs::path(f).replace_extension(".expected"));
        // The two counts are asserted, not just expected, because the loops below use them to
        // index both the reader's arrays and the expected vectors.
        ASSERT_EQ(r.p.Num_Points, e.points);
        ASSERT_EQ(r.info.Num_Refl, e.refl);
        EXPECT_EQ(r.info.Num_Phases, e.phases);
        EXPECT_EQ(r.p.Scattering_Variable.trimmed(), e.var);
        for (int i = 0; i < e.points; ++i) {
            const auto j = static_cast<std::size_t>(i);
            EXPECT_FLOAT_EQ(r.p.X[j], e.x[j]) << "point " << i + 1;
            EXPECT_FLOAT_EQ(r.p.Y[j], e.y[j]) << "point " << i + 1;
            EXPECT_FLOAT_EQ(r.p.Ycalc[j], e.yc[j]) << "point " << i + 1;
        }
        const bool pairs = f == "pdf_fit.prf";
        for (int i = 1; i <= e.refl; ++i) {
            // The reader's reflection accessors count from 1, while the expected vectors and the
            // point arrays count from 0.
            const auto j = static_cast<std::size_t>(i - 1);
            const auto hkl = Unpack_Irefs(r.info.Refl_Code(i));
            // A pairs file has no h, k, l to unpack, so its code is compared as one number. The
            // unpacked fields are ignored for it.
            if (pairs) {
                EXPECT_EQ(r.info.Refl_Code(i), e.h[j]) << "reflection " << i;
            } else {
                EXPECT_EQ(hkl.h, e.h[j]) << "reflection " << i;
                EXPECT_EQ(hkl.k, e.k[j]) << "reflection " << i;
                EXPECT_EQ(hkl.l, e.l[j]) << "reflection " << i;
                // The phase must also survive packing. In the ten-phase files the code of
                // reflection 10, divided by 2^27, gives -2, and unpacking it must still return the
                // phase in the expected file.
                EXPECT_EQ(hkl.Phase, e.phase[j]) << "reflection " << i;
            }
            // The phase is also kept apart from the code, so it is checked for the pairs file too.
            EXPECT_EQ(r.info.Refl_Phase(i), e.phase[j]) << "reflection " << i;
            EXPECT_FLOAT_EQ(r.info.Refl_Pos(i), e.pos[j]) << "reflection " << i;
        }
        // Phase 10 takes the code 8 - 10 in the phase bits.
        if (f.starts_with("ten_phases")) { EXPECT_EQ(r.info.Refl_Code(10) / (1 << 27), -2); }
    }
    fs::current_path(previous);
}

// The propagation vector of the Mn cone job and the vector index of each reflection, read from
// the classic and from the general file of the same job.
TEST(Pendrake_Prf_Reader, PropagationVectorsOfBothLayouts)
{
    const Read classic = Read_File((Fixtures / "mn_cone_prf1.prf").string());
    const Read general = Read_File((Fixtures / "mn_cone_prf3.prf").string());
    ASSERT_FALSE(classic.failed) << classic.why();
    ASSERT_FALSE(general.failed) << general.why();
    for (const Read* r : {&classic, &general}) {
        ASSERT_EQ(r->info.Phase_Num_Kvec(1), 1);
        // Component 3 is the 0.5 that the labels below print last in nvk[...]. A half is exact in
        // binary, so plain equality holds for the float.
        EXPECT_EQ(r->info.Phase_Kvec(3, 1, 1), 0.5f);
    }
    ASSERT_EQ(classic.info.Num_Refl, general.info.Num_Refl);
    int magnetic = 0;
    for (int i = 1; i <= classic.info.Num_Refl; ++i) {
        SCOPED_TRACE(i);
        // Compares by position, so both layouts must list the reflections of the job in the same
        // order. Index 0 means a reflection without a propagation vector, and such a reflection is
        // skipped because its label has no nvk part to look for.
        ASSERT_EQ(classic.info.Refl_Kvec(i), general.info.Refl_Kvec(i));
        if (classic.info.Refl_Kvec(i) == 0) continue;
        ++magnetic;
        // The two layouts differ in spacing: the classic label has four blanks before Lambda, the
        // general one two. The searches keep that difference, so making the labels uniform would
        // break one of them.
        EXPECT_NE(classic.info.Refl_Label(i).str().find(", nvk[ 0.0000 0.0000 0.5000]    Lambda:  1"), std::string::npos);
        EXPECT_NE(general.info.Refl_Label(i).str().find(", nvk[ 0.0000 0.0000 0.5000]  Lambda:  1"), std::string::npos);
    }
    // Without this, a reader that returned index 0 for each reflection of both files would pass
    // the loop with no label checked.
    EXPECT_GT(magnetic, 0);
}

TEST(Pendrake_Prf_Reader, PositionsAgreeWithGemmiDSpacings)
{
    const Read r = Read_File((Fixtures / "pbso4_prf1.prf").string());
    ASSERT_FALSE(r.failed) << r.why();
    std::ifstream in(Fixtures / "pbso4_gemmi_positions.txt");
    std::string line;
    // Drops the first line of the list, which is not a reflection.
    std::getline(in, line);
    int i = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        int h, k, l;
        double two_theta;
        s >> h >> k >> l >> two_theta;
        ++i;
        // Stops before the accessors are asked for a reflection past the last. The equality after
        // the loop covers the other direction, a reader that returns more reflections than the
        // list has.
        ASSERT_LE(i, r.info.Num_Refl);
        const auto f = Unpack_Irefs(r.info.Refl_Code(i));
        // Folds the three indices into one number so that a single check covers them: 1 1 0 gives
        // 10100. Different reflections give different numbers as long as k and l stay within -49
        // to 49.
        EXPECT_EQ(f.h * 10000 + f.k * 100 + f.l, h * 10000 + k * 100 + l);
        EXPECT_NEAR(r.info.Refl_Pos(i), two_theta, 2.0e-3) << "reflection " << i;
    }
    EXPECT_EQ(i, r.info.Num_Refl);
}

TEST(Pendrake_Prf_Reader, PositionShift)
{
    // The cosine takes half the angle: 0.05 + 0.1 * cos(20 degrees) = 0.14397, and 40 - 0.14397 =
    // 39.85603. Neighbouring floats near 40 are 3.8e-6 apart, so the tolerance allows little more
    // than one step of rounding.
    EXPECT_NEAR(40.0f - pd::Prf_Position_Shift(40.0f, 0.05f, 0.1f, 0.0f, false), 39.85603f, 5.0e-6f);
    // With the last argument true, the first coefficient alone is the shift. The other two are
    // nonzero here to show that they are ignored.
    EXPECT_EQ(pd::Prf_Position_Shift(40.0f, 0.05f, 0.1f, 0.3f, true), 0.05f);
}

// Files of the table, built from their lines.
std::string Lines(std::initializer_list<std::string> lines)
{
    // The last line gets its line end too, so results can be joined with + to build longer files.
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

std::string Code(int h, int k, int l, int phase, int w = 1)
{
    int code = 0;
    bremtok::engine::Pack_Irefs({.h = h, .k = k, .l = l, .Wavelength = w, .Phase = phase}, code);
    // The fixed width of 10 lets several codes be joined into one line without separators, as the
    // five-phase file does.
    return io::Format("(i10)", {code});
}

// A classic file of one phase, two points from 40 by 10 degrees, one reflection 110.
struct Classic {
    // These texts are pasted together without separators, so a replacement must keep the width: 8
    // characters for thmin and step, 7 for npts, 3 for nph. By default thmin and step give "
    // 40.00010.00000", which can be split only by columns.
    std::string thmin = "  40.000", step = "10.00000", npts = "      2", nph = "  1";
    std::string glb = "   0.05000   0.10000   0.00000";
    // The reflection counts of all phases come first, then their vector counts, 5 columns each.
    // Here one phase has one reflection and no vector.
    std::string counts = "    1    0", y = "  100.0   200.0", yc = "  110.0   190.0";
    std::string codes = Code(1, 1, 0, 1), positions = "  41.000", excl = "       0";
    std::vector<std::string> tail;
    std::string Text() const
    {
        // An emptied field still leaves its line in the file, blank, so the blocks after it keep
        // their places.
        std::string s = Lines({"A classic file", "3111   1.0000   0.0000", "  50.000" + thmin + step + "       8",
                               nph + npts + "   1.54060   1.54440" + glb, counts, y, yc, codes, positions, excl});
        for (const std::string& t : tail) s += t + "\n";
        return s;
    }
};

// A general column file: line 2, the counts, the body (vector and region lines before the
// heading, when given as head) and the heading.
std::string General(const std::string& line2, const std::string& counts, const std::vector<std::string>& body,
                    const std::string& heading = " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tPosr\t(hkl)\tK",
                    const std::vector<std::string>& head = {})
{
    std::string s = Lines({"A general file", line2, counts});
    for (const std::string& h : head) s += h + "\n";
    s += heading + "\n";
    for (const std::string& b : body) s += b + "\n";
    return s;
}

// Repeats the default heading of General by name, because a case that passes head lines has to
// pass the heading before them.
const std::string Heading = " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tPosr\t(hkl)\tK";
const std::string Line2 = "  1      2     1.54060     1.54440     0.00000     0.00000     0.00000    0";
const std::string Point1 = "     20.0000\t   100.0\t   110.0\t   -10.0\t    50.0";
const std::string Point2 = "     30.0000\t  1000.0\t   900.0\t   100.0\t    50.0";
// The blank fields skip the columns between the position and Posr. The offset tells the reader the
// phase. In files without vectors, kvec serves as the contribution kind: 1 gives the label "Mag.",
// 2 gives "Nuc.+Mag.".
std::string Tick(double pos, int offset, int h, int k, int l, int kvec, int w = 1)
{
    return io::Format("(f12.4,a,i8,a,3i3,a,2i3)",
                      {pos, "\t        \t        \t        \t        \t", offset, "\t(", h, k, l, ")\t", kvec, w});
}

// One row of the table: content is written to name before the reading, and empty content means
// that no file is written. A row with a message expects a failure with exactly that text; check
// runs after a successful reading and may be empty.
struct Case {
    const char* what;
    const char* name;
    std::string content;
    // A bare pointer: a text built at run time, such as wide_why, must outlive the table.
    const char* message;  // the failure, or nullptr for a reading
    std::function<void(const Read&)> check;
};

TEST(Pendrake_Prf_Reader, CasesOfEveryLayout)
{
    // 17 + 250 + 1 = 268 characters. The eight values end at column 17 and the last digit stands
    // at 268, so a reader that cut the line at 256 would accept it and lose the 5.
    const std::string wide = "0.1 1 2 3 4 1 0 0" + std::string(250, ' ') + "5";
    const std::string wide_why = "wide.prf, line 3: the line \"" + wide + "\" is longer than the 256 characters it may have";
    bremtok_test::Work_Dir dir("pendrake_prf_cases");
    const std::string one_column = Lines({" Sin(theta)/lambda", "0.10 100 95 10 0.5 1 0 0"});
    Classic ten_regions;
    // One more than the limit of 100. The file has no region lines, so the refusal has to come
    // from the count itself.
    ten_regions.excl = "     101";
    Classic no_refl;
    no_refl.counts = "    0    0";
    // The code and position blocks keep one blank line each even without reflections. The region
    // count is found only if the reader steps over both.
    no_refl.codes = "";
    no_refl.positions = "";
    no_refl.excl = "       2";
    no_refl.tail = {"  19.00   21.00", "  35.00   55.00"};
    Classic negative_excl = no_refl;
    negative_excl.excl = "      -1";
    // Not numbers on purpose: with a count of -1 the reading must succeed, so no region line may
    // be parsed.
    negative_excl.tail = {"ignored line"};
    Classic vector;
    vector.counts = "    1    1";
    // The vector first, then one index per reflection, 3 columns each. The copy below asks for
    // vector 2 of a phase that has one.
    vector.tail = {"   0.50000   0.00000   0.00000", "  1"};
    Classic vector_beyond = vector;
    vector_beyond.tail = {"   0.50000   0.00000   0.00000", "  2"};
    Classic tof;
    // Just above the limit: a start over 180 is taken as TOF, while at_180 stands on the limit and
    // stays 2theta.
    tof.thmin = " 180.500";
    tof.glb = "   0.00000   0.00000   0.00000";
    Classic at_180 = tof;
    at_180.thmin = " 180.000";
    // Copied from tof for its zero shifts: the points stay at exactly 40 and 50, and the region
    // from 45 to 55 covers just the second.
    Classic excluded_peak = tof;
    excluded_peak.thmin = "  40.000";
    excluded_peak.excl = "       1";
    excluded_peak.tail = {"  45.00   55.00"};
    Classic wrong_phase;
    wrong_phase.codes = Code(1, 1, 0, 2);
    Classic seventeen;
    seventeen.nph = " 17";
    // Five phases, the fifth with a vector: every count in 5 columns, as the engine writes them.
    Classic five;
    five.nph = "  5";
    five.counts = "    1    1    1    1    1    0    0    0    0    1";
    five.codes = Code(1, 0, 0, 1) + Code(2, 0, 0, 2) + Code(3, 0, 0, 3) + Code(4, 0, 0, 4) + Code(5, 0, 0, 5);
    five.positions = "  41.000  42.000  43.000  44.000  45.000";
    // The vector belongs to phase 5, and the index line points to it from the fifth reflection
    // alone. The label of reflection 4 must therefore show no nvk part.
    five.tail = {"   0.00000   0.50000   0.00000", "  0  0  0  0  1"};
    Classic npts_zero;
    npts_zero.npts = "      0";
    const std::string pkl_head = Lines({"Fit", "pklt", "line 3", "Number of points: 3", "Number of peaks: 1", "heading"});

    const std::vector<Case> cases = {
        {"a missing file", "absent.prf", "", "ERROR 00: File not found\rThe file absent.prf does not exist", {}},
        {"IGOR in column 1", "igor.prf", "IGOR\nWAVES\n", "ERROR: file type IGOR", {}},
        {"IGOR after blanks is a title", "igor2.prf", " IGOR title\n" + one_column, nullptr,
         [](const Read& r) { EXPECT_EQ(r.p.Title.trimmed(), "IGOR title"); }},
        {"Title: and TEMP:", "title.prf", "Title: Sample A TEMP: 300.5\n" + one_column, nullptr,
         [](const Read& r) {
             // Only the word "Title:" is removed: the blank after it stays, and so does the TEMP:
             // part, although its number also goes to T_Sample.
             EXPECT_EQ(r.p.Title.trimmed(), " Sample A TEMP: 300.5");
             EXPECT_FLOAT_EQ(r.p.T_Sample, 300.5f);
         }},
        {"TEMP: without a number", "temp.prf", "Title TEMP: none\n" + one_column, nullptr,
         [](const Read& r) { EXPECT_EQ(r.p.T_Sample, 0.0f); }},
        {"one-column point, label and code", "mono.prf", "t\n" + one_column, nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.info.File_Kind.trimmed(), "MONO");
             EXPECT_FLOAT_EQ(r.p.Sigma[0], 10.0f);
             EXPECT_EQ(r.info.Refl_Label(1).trimmed(), " (  1  0  0) ph: 1");
             const unsigned c = static_cast<unsigned>(r.info.Refl_Code(1));
             // Phase 1 from bit 27, a 1 from bit 24, then h, k and l in a byte each with 128
             // added, so h = 1 gives 129 and 0 gives 128. The sum is 159481984.
             EXPECT_EQ(c, (1u << 27) + (1u << 24) + (129u << 16) + (128u << 8) + 128u);
         }},
        {"one-column without data", "empty_mono.prf", "t\n Sin\n", nullptr,
         [](const Read& r) {
             // No data is not a failure, but the kind stays PRF instead of MONO, and the variable
             // and range stay unset.
             EXPECT_EQ(r.p.Num_Points, 0);
             EXPECT_EQ(r.info.File_Kind.trimmed(), "PRF");
             EXPECT_TRUE(r.p.Scattering_Variable.blank());
             EXPECT_EQ(r.p.X_Max, 0.0f);
         }},
        {"one-column malformed line", "bad_mono.prf", "t\n Sin\n0.1 1 2 3 4 1 0 0\n\n0.2 x\n",
         "ERROR: Reading numeric line #     2 in one-column file\rbad_mono.prf, line 5, item 2 (Iobs): \"x\" is not a number",
         {}},
        {".pkl forces PKL", "forced.pkl", Lines({"Fit", "any line 2", "l3", "npts: 3", "npeaks: 1", "h"}) + "1 2 3 4 5 20.5 0 1234.5 0.1 0.5\n2 3 4 5 6\n3 4 5 6 7\n", nullptr,
         [](const Read& r) {
             // The label takes words 8 to 10 of the first data line. The file declares one peak,
             // so the other two lines need only their five point values.
             EXPECT_EQ(r.info.Refl_Label(1).trimmed(),
                       " Intensity:    1234.5000  Fwhm:       0.1000  Eta:      0.5000");
             EXPECT_EQ(r.info.Refl_Label(1).trimmed().size(), 62u);
             EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "2Theta");
             EXPECT_FLOAT_EQ(r.p.Background[2], 7.0f);
         }},
        {".PKL needs line 2", "upper.PKL", "Fit\nxx\n", "Error in number of columns", {}},
        {"PKL bad third data line", "bad.pkl", pkl_head + "1 2 3 4 5 20.5 0 1 1 1\n2 3 4 5 6\n3 x\n",
         "ERROR: Reading numeric line #     3 in PKL file", {}},
        {"PKL without points", "none.pkl", Lines({"Fit", "x", "l3", "npts: 0", "npeaks: 0", "h"}),
         "ERROR: PKL file without points", {}},
        {"PKL with more peaks than points", "many.pkl", Lines({"Fit", "x", "l3", "npts: 1", "npeaks: 2", "h"}),
         "ERROR: more peaks than points in PKL file", {}},
        {"PKL line 4 without colon", "colon.pkl", Lines({"Fit", "x", "l3", "npts 1"}),
         "ERROR: Reading npts in PKL file, ':' is missing!", {}},
        {"3111 after a blank is not classic", "blank3111.prf", "t\n 3111\n", "Error in number of columns", {}},
        {"classic label and shift", "classic.prf", Classic{}.Text(), nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.info.Refl_Label(1).trimmed(), " (  1  1  0) ph: 1  Lambda:  1");
             EXPECT_NEAR(r.p.X[0], 39.85603f, 5.0e-6f);
             // In this layout the shift moves the points only: the range start stays at the
             // header's 40 and the reflection at its written 41.
             EXPECT_EQ(r.p.X_Min, 40.0f);
             EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "2theta");
             EXPECT_FLOAT_EQ(r.info.Refl_Pos(1), 41.0f);
         }},
        {"classic vector label", "vector.prf", vector.Text(), nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.info.Refl_Label(1).trimmed(), " (  1  1  0) ph: 1, nvk[ 0.5000 0.0000 0.0000]    Lambda:  1");
         }},
        {"classic vector index beyond its phase", "vector2.prf", vector_beyond.Text(),
         "ERROR: propagation vector index beyond its phase's count", {}},
        {"classic five phases, counts in 5 columns", "five.prf", five.Text(), nullptr,
         [](const Read& r) {
             ASSERT_EQ(r.info.Num_Refl, 5);
             EXPECT_EQ(r.info.Phase_Num_Kvec(5), 1);
             EXPECT_EQ(r.info.Refl_Phase(5), 5);
             EXPECT_EQ(r.info.Refl_Label(5).trimmed(), " (  5  0  0) ph: 5, nvk[ 0.0000 0.5000 0.0000]    Lambda:  1");
             EXPECT_EQ(r.info.Refl_Label(4).trimmed(), " (  4  0  0) ph: 4  Lambda:  1");
         }},
        {"classic npts 0", "npts0.prf", npts_zero.Text(), "ERROR: npts <= 0", {}},
        {"classic 180.5 is TOF", "tof.prf", tof.Text(), nullptr,
         [](const Read& r) { EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "TOF"); }},
        {"classic 180 is 2theta", "at180.prf", at_180.Text(), nullptr,
         [](const Read& r) { EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "2theta"); }},
        {"classic excluded peak", "excl.prf", excluded_peak.Text(), nullptr,
         [](const Read& r) {
             // The region removes the second point, with its 200 and 190, from the limits. The
             // first point leaves 110 calculated and 100 observed.
             EXPECT_EQ(r.p.Y_Max, 110.0f);
             EXPECT_EQ(r.p.Y_Min, 100.0f);
         }},
        {"classic without reflections: one line per block", "norefl.prf", no_refl.Text(), nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.info.Num_Excl, 2);
             // Region limits move like the points, with half their own angle: 55 - 0.05 - 0.1 *
             // cos(27.5 degrees) = 54.8613.
             EXPECT_NEAR(r.info.Excl_Max[1], 55.0f - 0.05f - 0.1f * std::cos(27.5 * 3.14159265358979 / 180), 1e-5);
         }},
        {"classic negative region count", "negexcl.prf", negative_excl.Text(), nullptr,
         [](const Read& r) { EXPECT_EQ(r.info.Num_Excl, -1); }},
        {"classic 101 regions", "regions.prf", ten_regions.Text(), "ERROR: more than 100 excluded regions", {}},
        {"classic 17 phases", "phases.prf", seventeen.Text(), "ERROR: more than 16 phases", {}},
        {"classic code of a phase not in the file", "phase2.prf", wrong_phase.Text(),
         "ERROR: phase of a reflection outside 1 to nphases", {}},
        {"general: 7 words", "g7.prf", "t\n1 2 3 4 5 6 7\n", "Error in number of columns", {}},
        {"general: 10 words", "g10.prf", "t\n1 2 3 4 5 6 7 8 9 10\n", "Error in number of columns", {}},
        {"general: 9 words, flag 1 is TOF", "g9.prf",
         General("  1      2     1.54060     1.54440     5.00000     2.00000     3.00000    1  9", "0 0 0",
                 {Point1, Point2}),
         nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "TOF");
             // For TOF only the first of the three values shifts: 20 - 5 = 15. The second becomes
             // a conversion constant.
             EXPECT_EQ(r.p.X[0], 15.0f);
             EXPECT_EQ(r.p.Conversion_Constants[0], 2.0f);
         }},
        {"general: glb8 10.5 is TOF", "g105.prf",
         General("  1      2     1.54060     1.54440     0.00000    10.50000     3.00000    0", "0 0 0", {Point1, Point2}),
         nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "TOF");
             EXPECT_EQ(r.p.Conversion_Constants[0], 10.5f);
             EXPECT_EQ(r.p.Conversion_Constants[1], 3.0f);
         }},
        {"general: glb8 10 is 2theta, glb1 lowers all", "g10a.prf",
         General("  1      2     1.54060     1.54440     0.10000    10.00000     0.00000    0", "1 0 1",
                 {Point1, Point2, Tick(21.0, 0, 1, 0, 0, 0)}, Heading, {"      25.00000      26.00000"}),
         nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "2theta");
             // The value 10 is still a cosine coefficient, above it the file is TOF: 20 - 0.1 - 10
             // * cos(10 degrees) = 10.0519.
             EXPECT_NEAR(r.p.X[0], 20.0f - 0.1f - 10.0f * std::cos(10.0 * 3.14159265358979 / 180), 1e-4);
         }},
        {"general: shifts by glb1", "gshift.prf",
         General("  1      2     1.54060     1.54440     0.10000     0.00000     0.00000    0", "1 0 1",
                 {Point1, Point2, Tick(21.0, 0, 1, 0, 0, 0)}, Heading, {"      29.00000      31.00000"}),
         nullptr,
         [](const Read& r) {
             EXPECT_FLOAT_EQ(r.p.X[0], 19.9f);
             // Unlike the classic layout, this one moves the reflections along with the points and
             // regions.
             EXPECT_FLOAT_EQ(r.info.Refl_Pos(1), 20.9f);
             EXPECT_FLOAT_EQ(r.info.Excl_Min[0], 28.9f);
             EXPECT_EQ(r.p.Y_Max, 110.0f);  // the peak at 29.9 lies in the region
             EXPECT_EQ(r.p.Y_Min, 100.0f);
         }},
        {"general: r.l.u. with Log", "rlu.prf", General(Line2, "0 0 0", {Point1, Point2}, " r.l.u. Log I"), nullptr,
         [](const Read& r) {
             EXPECT_EQ(r.p.Scattering_Variable.trimmed(), "r.l.u.");
             EXPECT_EQ(r.p.Y_Label.trimmed(), "Log(Intensity)(arb. units)");
             EXPECT_EQ(r.p.X_Label.trimmed(), "Reciprocal Lattice Units (r.l.u.)");
         }},
        {"general: a heading of another length", "head.prf", General(Line2, "0 0 0", {}, " x y"),
         "Error! Prf is not => Prf=+3 or Prf=-3!\rLine read:  x y", {}},
        {"general: tick of phase 2, an unmatched one carried, a contribution", "ticks.prf",
         General("  2      2     1.54060     1.54440     0.00000     0.00000     0.00000    0", "1 2 0 0 0",
                 {Point1, Point2, Tick(21.0, -62, 1, 0, 0, 1), Tick(22.0, -7, 2, 0, 0, 0), Tick(23.0, 0, 3, 0, 0, 2)}),
         nullptr,
         [](const Read& r) {
             // Y_Max 1000: step 62.
             EXPECT_EQ(r.info.Refl_Phase(1), 2);
             // An offset of -7 fits no phase at a step of 62, so the reflection takes the phase of
             // the one before it, here 2.
             EXPECT_EQ(r.info.Refl_Phase(2), 2);
             EXPECT_EQ(r.info.Refl_Phase(3), 1);
             EXPECT_EQ(r.info.Refl_Label(1).trimmed(), " (  1  0  0) ph: 2 ->    Mag.");
             EXPECT_EQ(r.info.Refl_Label(3).trimmed(), " (  3  0  0) ph: 1 -> Nuc.+Mag.");
         }},
        {"general: an unmatched first tick takes phase 1 in a new file", "ticks2.prf",
         General(Line2, "1 0 0", {Point1, Point2, Tick(21.0, -7, 1, 0, 0, 0)}), nullptr,
         [](const Read& r) { EXPECT_EQ(r.info.Refl_Phase(1), 1); }},
        {"general: a contribution kind 3", "kind3.prf",
         General(Line2, "1 0 0", {Point1, Point2, Tick(21.0, 0, 1, 0, 0, 3)}),
         "ERROR: contribution kind other than 1 or 2", {}},
        {"general: Prf -3 drops reflections beyond its points", "m3.prf",
         General(Line2, "3 0 0",
                 {Point1 + "\t     21.0000\t       0\t(  1  0  0)\t  0  1",
                  Point2 + "\t     22.0000\t       0\t(  2  0  0)\t  0  1"},
                 " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tBragg\tPosr\t(hkl)\tK"),
         nullptr,
         [](const Read& r) {
             // Prf -3 puts reflections on the point lines, so two points can carry at most two of
             // the three declared. The arrays must shrink with the count.
             EXPECT_EQ(r.info.Num_Refl, 2);
             EXPECT_EQ(r.info.Refl_Pos.size(), 2);
             EXPECT_FLOAT_EQ(r.info.Refl_Pos(2), 22.0f);
         }},
        {"general: 101 regions", "g101.prf", General(Line2, "0 0 101", {}), "Error: more than 100 excluded regions", {}},
        {"general: 17 phases", "g17.prf", General(" 17      2     1.54060     1.54440     0.00000     0.00000     0.00000    0", "", {}),
         "ERROR Format Special: more than 16 phases", {}},
        {"pair distribution: data stop early, no pairs", "pdf.prf",
         Lines({"Title: G", "# R  G", "NPOINTS: 5", "l1", "l2", "1.0 0.5 0.01 0.4", "1.1 0.6 0.01 0.5", "1.2 x"}), nullptr,
         [](const Read& r) {
             // The unreadable third line ends the data without a failure, and the two points
             // before it replace the declared 5.
             EXPECT_EQ(r.p.Num_Points, 2);
             EXPECT_EQ(r.info.Num_Refl, 0);
             EXPECT_EQ(r.info.Num_Phases, 1);
             // The values are scaled by 1000, so 0.6 is read as 600, while the abscissa stays as
             // written.
             EXPECT_FLOAT_EQ(r.p.Y[1], 600.0f);
             EXPECT_FLOAT_EQ(r.p.X[1], 1.1f);
         }},
        {"pair distribution: no colon", "pdf2.prf", Lines({"T", "# R  G", "NPOINTS 5"}),
         "ERROR: Reading number of points in PRF file, ':' is missing!", {}},
        {"pair distribution: no point", "pdf3.prf", Lines({"T", "# R  G", "NPOINTS: 5", "l1", "l2"}),
         "ERROR: no points in PRF file", {}},
        // A line is never cut to the 256 columns the layouts read: the rest of a value would be lost.
        {"a line past 256 characters", "wide.prf", "t\n Sin\n" + wide + "\n", wide_why.c_str(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read. Binary mode keeps the line ends as given on every system.
        if (!c.content.empty()) std::ofstream(c.name, std::ios::binary) << c.content;
        const Read r = Read_File(c.name);
        if (c.message) {
            EXPECT_TRUE(r.failed);
            EXPECT_EQ(r.why(), c.message);
        } else {
            ASSERT_FALSE(r.failed) << r.why();
            if (c.check) c.check(r);
        }
    }
}

TEST(Pendrake_Prf_Reader, PairsFilesLabelsAndLimits)
{
    bremtok_test::Work_Dir dir("pendrake_prf_pairs");
    const std::string long_label(70, 'L');
    std::ofstream("pairs.lst") << Lines({"Pairs", "kinds: 1", "c", "       1", "k", "  " + long_label + " rest", "h",
                                         "1 2.5 0.01 12"});
    std::string many = Lines({"T", "# R  G"});
    // One line over the limit of 16. The rest of the file is complete, so the number of Pairs
    // lines is the only reason to fail.
    for (int i = 0; i < 17; ++i) many += "Pairs file for phase 'p' : pairs.lst\n";
    std::ofstream("many.prf") << many << "NPOINTS: 1\nl\nl\n1 2 3 4\n";
    EXPECT_EQ(Read_File("many.prf").why(), "ERROR: more than 16 Pairs lines");
    std::ofstream("one.prf") << Lines({"T", "# R  G", "Pairs file : pairs.lst", "NPOINTS: 1", "l", "l", "1 2 3 4"});
    const Read r = Read_File("one.prf");
    ASSERT_FALSE(r.failed) << r.why();
    ASSERT_EQ(r.info.Num_Refl, 1);
    const std::string label = r.info.Refl_Label(1).str();
    // The label is exactly 80 characters: 12 for the distance, 58 left for the name, 10 for the
    // multiplicity. The name gives way so that the multiplicity is not lost.
    EXPECT_EQ(label, " d=  2.5000 " + long_label.substr(0, 58) + " mult=  12");
}

TEST(Pendrake_Prf_Reader, MessageIsCutToTheCallersLength)
{
    pd::Diffraction_Pattern_Type p;
    pd::Profile_Info info;
    bool failed = false;
    std::string message(8, ' ');
    pd::Read_Prf_File("no_such_file.prf", p, info, failed, message);
    EXPECT_TRUE(failed);
    EXPECT_EQ(message, "ERROR 00");
    std::string kept = "kept";
    // The same p and info served the failed reading above, so they must be usable again. A success
    // leaves the message alone, which is why callers must look at failed and not at the text.
    pd::Read_Prf_File((Fixtures / "mono_column.prf").string(), p, info, failed, kept);
    EXPECT_FALSE(failed);
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(info.File_Name.trimmed(), "mono_column.prf");
    EXPECT_EQ(info.Directory, Fixtures.string());
}

}  // namespace
