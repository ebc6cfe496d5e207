// Latview's cell search through the program's own road: the tilt series of electron-diffraction
// planes opened from its file gives the cell of cctbx, its lattice system and the zones of the
// planes, also after a zoom of the view; the spots of bisecting angles give cctbx's Niggli and
// conventional cells of a monoclinic crystal; a primitive cubic lattice gives its cell with no
// misfit; the failures leave cell 1 alone; many spots stay in bounded memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"

#include "common/capture.h"
#include "halvane/fitting/message_boxes.h"
#include "latview_reference.h"
#include "recipview/cell_search.h"
#include "recipview/ed_planes.h"
#include "recipview/latview_state.h"
#include "resources/latview/menu_30001.h"

namespace {

namespace lv = bremtok::latview;
using latview_test::Session;
namespace res = bremtok::resources::latview;

// Compares three lengths, then three angles, each group with its own tolerance. The size check
// comes first because the loops index ref up to 5; when it fails it leaves this helper only, and
// the calling test goes on.
void Expect_Cell(const std::array<float, 6>& p, const std::vector<double>& ref, double length_tol, double angle_tol,
                 const std::string& what)
{
    ASSERT_EQ(ref.size(), 6u) << what;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(p[i], ref[i], length_tol) << what << " length " << i;
    for (std::size_t i = 3; i < 6; ++i) EXPECT_NEAR(p[i], ref[i], angle_tol) << what << " angle " << i;
}

// Puts a program cell into the order of Found_Cell::Parameters, so that Expect_Cell serves both.
std::array<float, 6> Parameters(const halvane::cells::Cell_Type& c)
{
    return {c.Cell_Lengths[0], c.Cell_Lengths[1], c.Cell_Lengths[2], c.Cell_Angles[0], c.Cell_Angles[1], c.Cell_Angles[2]};
}

// Zone [0vw] of the plane, or its opposite, on the found cell's axes, whose b and c may point
// either way (signs sb, sc).
bool Same_Zone(const halvane::math3d::Vec3_I& z, const std::vector<double>& zones, std::size_t p, int sb, int sc)
{
    // The zones lie flat, three numbers a plane, so plane p starts at 3p. Only v and w take the
    // signs. For zone [0 1 2] with sb = 1 and sc = -1 the accepted answers are (0, 1, -2) and (0,
    // -1, 2).
    const int u = static_cast<int>(zones[3 * p]), v = sb * static_cast<int>(zones[3 * p + 1]),
              w = sc * static_cast<int>(zones[3 * p + 2]);
    return (z[0] == u && z[1] == v && z[2] == w) || (z[0] == -u && z[1] == -v && z[2] == -w);
}

// The label of the plane holds its zone as the script wrote it: "[0 v w]".
std::size_t Zone_Of_Label(const std::string& label, const std::vector<double>& zones)
{
    // The closing bracket is part of the tag, so that [0 1 1] is not found inside [0 1 12].
    for (std::size_t p = 0; p < zones.size() / 3; ++p) {
        const std::string tag = "[" + std::to_string(static_cast<int>(zones[3 * p])) + " " +
                                std::to_string(static_cast<int>(zones[3 * p + 1])) + " " +
                                std::to_string(static_cast<int>(zones[3 * p + 2])) + "]";
        if (label.find(tag) != std::string::npos) return p;
    }
    // Means not found: the count of numbers is above every plane index, and the caller tests for
    // exactly this bound.
    return zones.size();
}

// Runs the search on the program's present state and checks the returned list, the installed cell
// and the zones. It opens nothing itself, so the test can call it again after changing the view.
void Expect_Tilt_Series_Cell(const std::string& what)
{
    bool ok = false;
    std::vector<lv::Found_Cell> found;
    lv::Determine_Cell(ok, &found);
    ASSERT_TRUE(ok) << what;
    ASSERT_FALSE(found.empty());
    // The same reference is applied twice: to the first candidate of the returned list and to cell
    // 1 of the model, where the search must have installed it.
    Expect_Cell(found[0].Parameters, latview_test::Reference("tilt_cell").values, 0.02, 0.3, what);
    Expect_Cell(Parameters(lv::Model().Cells[0]), latview_test::Reference("tilt_cell").values, 0.02, 0.3, what + " installed");
    EXPECT_LE(found[0].RFactor, 0.05) << what;
    EXPECT_NE(found[0].Cell_Type_Text.find(latview_test::Reference("tilt_system").words.at(0)), std::string::npos)
        << what << ": " << found[0].Cell_Type_Text;
    const std::vector<double> zones = latview_test::Reference("tilt_zones").values;
    const lv::ED_State& e = lv::ED();
    ASSERT_EQ(e.N_ED_Planes, static_cast<int>(zones.size() / 3));
    // Maps each plane of the program to its plane in the reference through the label, so the check
    // doesn't depend on the two orders being equal.
    std::vector<std::size_t> zone_of(static_cast<std::size_t>(e.N_ED_Planes));
    for (int p = 0; p < e.N_ED_Planes; ++p) {
        zone_of[static_cast<std::size_t>(p)] = Zone_Of_Label(e.ED_Plane_Labels[static_cast<std::size_t>(p)], zones);
        ASSERT_LT(zone_of[static_cast<std::size_t>(p)], zones.size())
            << "the label followed its plane: " << e.ED_Plane_Labels[static_cast<std::size_t>(p)];
    }
    // The signs of b and c belong to the cell and not to a plane, so a single pair (sb, sc) has to
    // fit all planes at once. If one plane fitted only with sc = 1 and another only with sc = -1,
    // the test would fail.
    bool all = false;
    for (int sb : {1, -1})
        for (int sc : {1, -1}) {
            bool every = true;
            for (int p = 0; p < e.N_ED_Planes; ++p)
                every = every && Same_Zone(e.ED_Plane_Zone[static_cast<std::size_t>(p)], zones, zone_of[static_cast<std::size_t>(p)], sb, sc);
            all = all || every;
        }
    EXPECT_TRUE(all) << what << ": every plane's zone is its +-[0vw] on the found axes";
}

TEST(LatviewCellSearch, TiltSeriesGivesItsCellSystemAndZones)
{
    Session session("latview_tilt_series");
    bremtok_test::Console_Capture console;
    latview_test::Open_Fixtures(session, "tilt.kvf", "tilt.eld");
    kit::Message message;
    // The reader's status and the two flags are preconditions: without the planes loaded the
    // search below would not be the one under test.
    ASSERT_EQ(lv::Model().Reader_Status, 0);
    ASSERT_TRUE(lv::View().Mode_3D);
    ASSERT_TRUE(lv::Model().ED_Loaded);
    Expect_Tilt_Series_Cell("menu");
    const std::string out = console.text();
    EXPECT_NE(out.find(" => List of processed Electron Diffraction reciprocal experimental planes"), std::string::npos);
    EXPECT_NE(out.find(" => Printing the list of distinct cells"), std::string::npos);
    EXPECT_NE(out.find(" -> Cell #   1: "), std::string::npos) << out;
    EXPECT_NE(out.find("  Reciprocal plane #  1  basis indices: ("), std::string::npos);
    // The same listing in the information window.
    ASSERT_TRUE(halvane::message_boxes::Info_Window_Open());
    const std::string shown = kit::Edit_Text(halvane::message_boxes::Info_Window_Handle());
    EXPECT_NE(shown.find(" => Printing the list of distinct cells"), std::string::npos);
    EXPECT_NE(shown.find(" -> Cell #   1: "), std::string::npos);

    // A zoom of the view (a drag upwards in the zoom mode) scales the spots; the search divides
    // it out.
    latview_test::Command(res::Cmd_Zoom);
    // Press at y 200, move to 190, release there: ten pixels upwards, which must give the factor
    // 1.1 checked below.
    for (const auto& [kind, y] : {std::pair{kit::Mouse_Button_Down, 200}, std::pair{kit::Mouse_Move, 190},
                                  std::pair{kit::Mouse_Button_Up, 190}}) {
        kit::script::Mouse(0, kind, 200, y, 1);
        // Empties the queue after each mouse event, so that the program has handled the press
        // before the move arrives, and the move before the release.
        for (int got = 0; kit::WMessagePeek(got, message);) lv::Serve_Message(got, message);
    }
    // Proves that the drag reached the zoom; otherwise the second search would only repeat the
    // first one.
    ASSERT_FLOAT_EQ(lv::View().Zoom_Factor, 1.1f);
    ASSERT_FALSE(lv::View().Dragging);
    Expect_Tilt_Series_Cell("after a zoom of 1.1");
}

// The spots of the nodes of a cell (its reciprocal basis as columns) up to 1/d_min, all in the box.
void Set_Lattice_Spots(const halvane::math3d::Mat3_SP& basis, float d_min, int m)
{
    // The node h, k, l is h times the first column of the basis plus k and l times the others. The
    // range m must reach the sphere of radius 1/d_min along each axis, or nodes inside it are
    // missed: with axes of 0.25 and d_min 1 the index goes up to 4, so m = 5 is enough.
    lv::Visualiser_Model& model = lv::Model();
    model.D_Min = d_min;
    const float s = 1.0f / d_min;
    model.View_Box = {-s, -s, -s, s, s, s};
    model.Spot_Table.clear();
    for (int h = -m; h <= m; ++h)
        for (int k = -m; k <= m; ++k)
            for (int l = -m; l <= m; ++l) {
                // The origin has no d-spacing; it would divide by zero below.
                if (h == 0 && k == 0 && l == 0) continue;
                std::array<float, 3> v{};
                for (std::size_t r = 0; r < 3; ++r) v[r] = basis[r][0] * h + basis[r][1] * k + basis[r][2] * l;
                const float q = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                // A row holds the vector, the tag 100 and the d-spacing, as the program's own spot
                // table does.
                if (q <= s) model.Spot_Table.push_back({v[0], v[1], v[2], 100.0f, 1.0f / q});
            }
    // The count, the box flags and the indices run parallel to the table and must be sized with
    // it.
    model.N_Spots = static_cast<int>(model.Spot_Table.size());
    model.Spot_In_Box.assign(model.Spot_Table.size(), true);
    model.Spot_Indices.assign(model.Spot_Table.size(), {});
}

TEST(LatviewCellSearch, BisectingAnglesGiveTheMonoclinicCellOfCctbx)
{
    Session session("latview_bisecting");
    bremtok_test::Console_Capture console;
    latview_test::Open_Fixtures(session, "mono.kvf", "mono.ang");
    const lv::Visualiser_Model& m = lv::Model();
    ASSERT_EQ(m.Reader_Status, 0) << (kit::script::Boxes().empty() ? "" : kit::script::Boxes()[0].text);
    ASSERT_TRUE(lv::View().Mode_3D);
    // The entry's first value is its own number of rows, so it is looked up once for that number
    // and again with it.
    const latview_test::Reference_Entry d = latview_test::Reference("mono_d", static_cast<int>(latview_test::Reference("mono_d").values.at(0)));
    ASSERT_EQ(static_cast<std::size_t>(m.N_Spots), d.rows.size());
    // The spots are compared row by row, so they must keep the order of the angle file. The
    // tolerance is relative, one part in ten thousand of d.
    for (std::size_t i = 0; i < d.rows.size(); ++i) EXPECT_NEAR(m.Spot_Table[i][4], d.rows[i][3], 1e-4 * d.rows[i][3]) << i;
    bool ok = false;
    std::vector<lv::Found_Cell> found;
    lv::Determine_Cell(ok, &found);
    ASSERT_TRUE(ok);
    Expect_Cell(found[0].Parameters, latview_test::Reference("mono_conventional").values, 0.01, 0.1, "conventional");
    EXPECT_NE(found[0].Cell_Type_Text.find(latview_test::Reference("mono_system").words.at(0)), std::string::npos)
        << found[0].Cell_Type_Text;
    // The Niggli cell of the first candidate is listed.
    const std::string out = console.text();
    const std::size_t at = out.find("Niggli Cell: ");
    ASSERT_NE(at, std::string::npos);
    // Skips the 13 characters of the heading and reads six numbers from the 60 that follow. A
    // number that can't be read leaves zeros in p, which the comparison then rejects.
    std::istringstream niggli(out.substr(at + 13, 60));
    std::array<float, 6> p{};
    for (float& x : p) niggli >> x;
    Expect_Cell(p, latview_test::Reference("mono_niggli").values, 0.01, 0.1, "Niggli");
    // Every spot is indexed by the cell: its indices give back its length.
    const auto& cell = m.Cells[0];
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
        const auto& h = m.Spot_Indices[i];
        const halvane::math3d::Vec3_SP hr = {static_cast<float>(h[0]), static_cast<float>(h[1]), static_cast<float>(h[2])};
        // The length of h, k, l in the reciprocal metric is 1/d. A spot left at 0, 0, 0 would have
        // length zero and so an infinite d, and would fail here.
        const float q = halvane::mathgen::Metric_Modulus_R(hr, cell.GR);
        EXPECT_NEAR(1.0f / q, d.rows[i][3], 1e-3 * d.rows[i][3]) << i;
    }
}

TEST(LatviewCellSearch, PrimitiveCubicLatticeHasNoMisfit)
{
    Session session("latview_cubic");
    bremtok_test::Console_Capture console;
    // Axes of 0.25 in reciprocal space are a cubic cell of 1 / 0.25 = 4 A.
    Set_Lattice_Spots({{{0.25f, 0, 0}, {0, 0.25f, 0}, {0, 0, 0.25f}}}, 1.0f, 5);
    bool ok = false;
    std::vector<lv::Found_Cell> found;
    lv::Determine_Cell(ok, &found);
    ASSERT_TRUE(ok);
    Expect_Cell(found[0].Parameters, {4, 4, 4, 90, 90, 90}, 1e-3, 1e-2, "cubic");
    // Exact equality is possible because 0.25 and its small multiples are exact in a float, so the
    // spots themselves carry no rounding.
    EXPECT_EQ(found[0].RFactor, 0.0f);
    EXPECT_NE(found[0].Cell_Type_Text.find("Cubic"), std::string::npos) << found[0].Cell_Type_Text;
    // The three shortest directions lie along the axes, each 0.25 long.
    std::istringstream out(console.text());
    int along_axes = 0;
    // A listed direction begins with its number in six columns and has its length at column 12.
    // The three prefixes differ in their last character, so a line is counted once at most.
    for (std::string line; std::getline(out, line);)
        for (const char* d : {"     1", "     2", "     3"})
            if (line.rfind(d, 0) == 0 && line.find("    0.2500: [") == 12) ++along_axes;
    EXPECT_EQ(along_axes, 3);
}

TEST(LatviewCellSearch, NoCellLeavesCellOneAlone)
{
    struct Case {
        const char* what;
        int spots;       // nodes along a* only (a line), or none
        bool ed_loaded;  // with no plane read
    };
    // The last two cases have the same spots at 0.2, 0.4 and 0.6 along x, which span no volume;
    // they differ only in the flag that electron-diffraction data are loaded.
    const Case cases[] = {{"no spots", 0, false}, {"spots on one line", 3, false}, {"no electron-diffraction plane", 3, true}};
    for (const Case& c : cases) {
        // A new session for each case: the spots below are appended without clearing the table, so
        // it has to start empty.
        Session session(std::string("latview_no_cell"));
        bremtok_test::Console_Capture console;
        lv::Visualiser_Model& m = lv::Model();
        // A recognisable cell of 3 A, so that any write to cell 1 by the failed search shows.
        halvane::cells::Set_Crystal_Cell({3, 3, 3}, {90, 90, 90}, m.Cells[0]);
        m.D_Min = 1.0f;
        m.View_Box = {-1, -1, -1, 1, 1, 1};
        for (int i = 1; i <= c.spots; ++i) m.Spot_Table.push_back({0.2f * i, 0, 0, 100, 1.0f / (0.2f * i)});
        m.N_Spots = c.spots;
        m.Spot_In_Box.assign(m.Spot_Table.size(), true);
        m.ED_Loaded = c.ed_loaded;
        lv::ED().N_ED_Planes = 0;
        // Starts as true, so the search must report its failure itself.
        bool ok = true;
        lv::Determine_Cell(ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(m.Cells[0].Cell_Lengths[0], 3.0f) << c.what;
    }
}

// The highest resident memory of the process so far, in kB, from Linux's status file. It never
// falls, so the difference of two calls is the growth beyond the earlier peak, including memory
// freed in between. Without the entry it gives -1.
long Peak_Memory_Kb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The bisecting settings of every node of the orthorhombic cell 3, 4, 5 A (a*, b*, c* along x,
// y, z) with d >= d_min, one ANGFIL line each.
int Write_Bisecting_File(const std::string& file, double lambda, double d_min)
{
    std::ofstream out(file);
    const double deg = 180.0 / 3.14159265358979323846;
    int lines = 0;
    // The ranges cover the whole sphere for the d_min used here: 1 / 0.23 = 4.35, which needs h up
    // to 13, k up to 17 and l up to 21.
    for (int h = -15; h <= 15; ++h)
        for (int k = -20; k <= 20; ++k)
            for (int l = -25; l <= 25; ++l) {
                const double z[3] = {h / 3.0, k / 4.0, l / 5.0};
                const double q = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
                if (q == 0.0 || q > 1.0 / d_min) continue;
                // Bragg's law: omega is theta, with sin(theta) = lambda q / 2. The argument must
                // not exceed 1; for lambda 0.4 and d 0.23 it reaches 0.87.
                const double omega = std::asin(lambda * q / 2.0) * deg;
                // Phi and chi bring the node into the bisecting position. For 1 0 0, along x, they
                // are 180 and 0, with omega asin(0.4 / 6) = 3.82 degrees.
                const double phi = std::atan2(-z[1], z[0]) * deg + 180.0;
                const double chi = std::atan2(-z[2], std::hypot(z[0], z[1])) * deg;
                out << halvane::io::Format("(3f14.7)", {omega, chi, phi}) << "\n";
                ++lines;
            }
    return lines;
}

TEST(LatviewCellSearch, TwentyThousandAngleSpotsInBoundedMemory)
{
    Session session("latview_many_spots");
    bremtok_test::Console_Capture console;
    const std::filesystem::path dir = session.Work() / "many";
    std::filesystem::create_directories(dir);
    ASSERT_GE(Write_Bisecting_File((dir / "many.ang").string(), 0.4, 0.23), 20000);
    // The wavelength and d_min must be those the angles were written with, since lengths are
    // computed back from them, and DIFGEOM 0 selects the bisecting geometry.
    latview_test::Write_Text(dir / "many.kvf", "CELL 3 4 5 90 90 90\nSPGR P 1\nWAVE 0.4\nD_MIN 0.23\nDIFGEOM 0\nANGFIL many.ang\n");
    latview_test::Open((dir / "many.kvf").string());
    ASSERT_EQ(lv::Model().Reader_Status, 0);
    ASSERT_GE(lv::Model().N_Spots, 20000);
    // The file already names the expected cell 3 4 5, so cell 1 is cleared; otherwise the
    // comparison could pass without any search.
    lv::Model().Cells[0] = {};
    // Taken after the file is open, so that reading the spots is not charged to the search.
    const long before = Peak_Memory_Kb();
    latview_test::Command(res::Cmd_Determine_Cell);
    Expect_Cell(Parameters(lv::Model().Cells[0]), {3, 4, 5, 90, 90, 90}, 1e-3, 1e-2, "orthorhombic");
    // 20000 spots make about 200 million pairs; at 12 bytes for three floats that is 2.4 GB,
    // against a limit of 100 MB.
    EXPECT_LT(Peak_Memory_Kb() - before, 100 * 1024) << "every pair's vector kept would take gigabytes";
    EXPECT_NE(console.text().find(" shortest vectors are kept"), std::string::npos);
}

TEST(LatviewCellSearch, ConventionalCellFromThreeIndexedVectors)
{
    // The reciprocal axes of a cubic P cell of 4 A, indexed (1,0,0), (0,1,0), (0,0,1).
    halvane::cells::Cell_Type cell;
    halvane::math3d::Mat3_SP matrix{};
    bool ok = false;
    std::string text;
    // Takes lengths and angles of three reciprocal vectors and their indices. With unit indices
    // the vectors are the axes themselves, so 0.25 must come back as 4 A.
    lv::Conventional_Cell_From_Basis({0.25f, 0.25f, 0.25f}, {90, 90, 90}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, cell, matrix, ok,
                                     text);
    ASSERT_TRUE(ok);
    Expect_Cell(Parameters(cell), {4, 4, 4, 90, 90, 90}, 1e-3, 1e-2, "cubic");
    EXPECT_NE(text.find("Cubic"), std::string::npos) << text;
    // A triclinic basis keeps its Niggli cell and its own text.
    lv::Conventional_Cell_From_Basis({0.21f, 0.17f, 0.13f}, {80, 70, 100}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, cell, matrix, ok,
                                     text);
    ASSERT_TRUE(ok);
    // The whole text is compared, because the string still held the cubic description from the
    // call before and must have been replaced.
    EXPECT_EQ(text, "Triclinic cell (Niggli Cell)");
}

}  // namespace
