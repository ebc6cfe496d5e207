// Latview's input file: every message of the reader as a table (the box shown, Reader_Status
// -1, what was read before kept), the keywords' defaults and rules, the reflection, observed-
// point and angle files, what carries over from the file before, the index limits.
#include <gtest/gtest.h>

#include "latview_session.h"
#include "recipview/input_file.h"

namespace {

namespace lv = bremtok::latview;
using latview_test::Session;
using latview_test::Write_Text;

constexpr const char* Cubic = "TITLE test file\nCELL 5.0 5.0 5.0 90 90 90\nSPGR P m -3 m\n";
// One iron atom at the origin with temperature factor 0.5 and occupancy 1. At the origin its phase
// is the same for every reflection, so ratios of calculated values can be worked out by hand.
constexpr const char* Atom = "ATOM Fe1 Fe 0.0 0.0 0.0 0.5 1.0\n";

// Sets the name in the shared model and runs the reader on it. Nothing is cleared here, so two
// calls within one session show what the second file resets and what it inherits from the first.
void Read(const std::string& name)
{
    lv::Model().Input_File_Name = name;
    lv::Read_Visualiser_Input();
}

// Each case adds lines to a good header and expects exactly one box. A message about a value names
// the file that holds it: the job file for a keyword, the named data file for its contents.
TEST(LatviewInputFile, EveryReaderErrorIsShownAndStopsTheRead)
{
    struct Case {
        std::string lines, message;
    };
    // The geometry decides how many angles a line must hold: three for codes 0 and 3, four for 1,
    // 2 and 4. For 0 and 3 a fourth value is an error, and for the others a third without a fourth
    // is.
    const Case cases[] = {
        {"CELL 5 5 5 90 90\n",
         "The number of items for defining the Cell Parameters is wrong\njob.kvf, line 4: \"5 5 5 90 90\" ends before item 6 (gamma)"},
        {"WAVE 1.5 0.7\n", "Error reading the Wavelength\njob.kvf, line 4, item 2: \"0.7\" stands past the 1 values the line holds"},
        {"WAVE half\n", "Error reading the Wavelength\njob.kvf, line 4, item 1 (wavelength): \"half\" is not a number"},
        {"HKLFIL missing.hkl\n", "Reflection file not found. Please check it!\nFile: missing.hkl"},
        {"HKLFIL empty.hkl\n", "No lines could be read for empty.hkl"},
        {"REFFIL missing.ref\n", "Reflection file not found. Please check it!\nFile: missing.ref"},
        {"REFFIL three.ref\n", "Error reading the observed points of three.ref\nthree.ref, line 1: \"1 2 3\" ends before item 4 (intensity)"},
        {"REFFIL words.ref\n", "No valid reflections information could be read for words.ref"},
        {"DETSAMP 1 2\n", "Error reading the Distance between Detector and Sample\njob.kvf, line 4, item 2: \"2\" stands past the 1 values the line holds"},
        {"DIFGEOM 1 2\n", "Error reading the Diffractometer Geometry\njob.kvf, line 4, item 2: \"2\" stands past the 1 values the line holds"},
        {"DIFGEOM 9\n", "Error reading the Diffractometer Geometry\njob.kvf, line 4, item 1 (geometry): \"9\" is outside its range 0 to 5"},
        {"ELDFIL missing.eld\n", "Electron diffraction file not found. Please check it!\nFile: missing.eld"},
        {"ANGFIL missing.ang\n", "Reflection file not found. Please check it!\nFile: missing.ang"},
        {"ANGFIL three.ref\n", "Diffractometer Geometry not known!"},
        {"DIFGEOM 0\nANGFIL four.ang\n", "Error reading the angles for (bisecting geometry)\nfour.ang, line 1, item 4: \"40\" stands past the 3 values the line holds"},
        {"DIFGEOM 1\nANGFIL three.ref\n", "Error reading the angles for (4C+0D)\nthree.ref, line 1: \"1 2 3\" ends before item 4 (phi)"},
        {"DIFGEOM 2\nANGFIL three.ref\n", "Error reading the angles for (4C+2D)\nthree.ref, line 1: \"1 2 3\" ends before item 4 (phi)"},
        {"DIFGEOM 3\nANGFIL four.ang\n", "Error reading the angles for (NB+0D)\nfour.ang, line 1, item 4: \"40\" stands past the 3 values the line holds"},
        {"DIFGEOM 4\nANGFIL three.ref\n", "Error reading the angles for (NB+2D)\nthree.ref, line 1: \"1 2 3\" ends before item 4 (x)"},
        {"DIFGEOM 0\nANGFIL cut.ang\n", "Error reading the angles for (bisecting geometry)\ncut.ang, line 2: \"11.5 -2.0\" ends before item 3 (phi)"},
        {"D_MIN 0\n", "The minimum d-spacing must be a positive number\njob.kvf, line 4, item 1 (d_min): \"0\" is outside its range above 0, at most 1E6"},
        {"HKLFIL bad.hkl\n", "Error reading the reflection file bad.hkl\nbad.hkl, line 2, item 4 (F): \"10.0x\" is not a number"},
        {"ELDFIL bad.eld\n", " => Error reading the plane line 1 of the reciprocal_bases block\nbad.eld, line 2, item 3 (angle): \"half\" is not a number"},
        {std::string(Atom) + "D_MIN 0.01\n", "Too many reflections to generate up to the minimum d-spacing"},
        {"ATOM Q1 Qz 0.0 0.0 0.0 0.5 1.0\n", "The Species qz   was not found"},  // the library's text
    };
    for (const Case& c : cases) {
        Session session("latview_reader_errors", false);
        Write_Text("empty.hkl", "");
        // One file serves two readers: three numbers are too few for an observed point, which
        // needs an intensity as its fourth, and too few for the four-angle geometries.
        Write_Text("three.ref", "1 2 3\n4 5 6\n");
        Write_Text("four.ang", "10 20 30 40\n");
        Write_Text("cut.ang", "10.5 -1.0 170\n11.5 -2.0");
        // Lines of words alone are not an error in themselves, since a title is passed over in
        // points.ref below. What fails here is that no point is left at the end of the file.
        Write_Text("words.ref", "a title\nmore words\n");
        Write_Text("bad.hkl", "1 0 0 10.0 1.0\n1 1 0 10.0x 1.0\n");
        Write_Text("bad.eld", "reciprocal_bases\n0.25 0.2 half\n");
        Write_Text("job.kvf", std::string(Cubic) + c.lines);
        Read("job.kvf");
        EXPECT_EQ(lv::Model().Reader_Status, -1) << c.lines;
        // The whole list is compared, so a second box after the first error fails the case just as
        // a wrong text does.
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{c.message}) << c.lines;
        EXPECT_EQ(lv::Model().Title, "test file") << "what was read before the error stays";
    }
}

// A job file of other bytes than text is named as such, not taken for bad cell parameters; a
// fault the structure reader finds names the file too.
TEST(LatviewInputFile, ABinaryOrBrokenJobFileIsNamed)
{
    // Both files are read in one session, so the box texts are reset between them; without that
    // the count of one for the second file would include the first file's message.
    Session session("latview_reader_binary", false);
    Write_Text("binary.kvf", std::string("\x7f" "ELF\x02\x01\x01\x00\x00CELL 5 5 5 90 90 90\n", 28));
    Read("binary.kvf");
    EXPECT_EQ(lv::Model().Reader_Status, -1);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The file binary.kvf is not a text file (line 1 holds the byte 0x7f, of no text)"});
    kit::script::Reset();
    Write_Text("cell.kvf", "CELL 5 5 5 90 90 x\nSPGR P 1\n");
    Read("cell.kvf");
    EXPECT_EQ(lv::Model().Reader_Status, -1);
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_NE(kit::script::Box_Texts().front().find("cell.kvf"), std::string::npos) << kit::script::Box_Texts().front();
}

TEST(LatviewInputFile, AFileTheStructureReaderCannotReadIsAnError)
{
    Session session("latview_reader_missing", false);
    // No file of this name is written in the session, so the box must come from the failed opening
    // and not from any keyword.
    Read("nothing.kvf");
    EXPECT_EQ(lv::Model().Reader_Status, -1);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The file nothing.kvf does not exist"});
    // A blank name only writes the banner.
    kit::script::Reset();
    // The status is -1 here too although no box appears, so a caller can't take -1 to mean that
    // the user has been shown a message.
    Read("");
    EXPECT_EQ(lv::Model().Reader_Status, -1);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
}

TEST(LatviewInputFile, KeywordsTheirDefaultsAndCells)
{
    // The three files are read in one session, one after another, so the later checks also show
    // that values of the file before are replaced.
    Session session("latview_reader_keywords", false);
    lv::Visualiser_Model& m = lv::Model();
    Write_Text("one.kvf", Cubic);
    Read("one.kvf");
    ASSERT_EQ(m.Reader_Status, 0);
    EXPECT_EQ(m.N_Cells, 1);
    // With no keyword for the resolution D_Min is 1.0, and the view box reaches 1 / D_Min to each
    // side, here from -1 to 1.
    EXPECT_FLOAT_EQ(m.D_Min, 1.0f);
    EXPECT_FLOAT_EQ(m.D_Max, 50.0f);
    EXPECT_EQ(m.View_Box, (std::array<float, 6>{-1, -1, -1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(m.Wavelength, 1.54056f);
    // The codes DIFGEOM accepts run from 0 to 5, so -1 can't be mistaken for a geometry. An angle
    // file read in this state is refused, as the error table shows.
    EXPECT_EQ(m.Geometry_Code, -1);
    EXPECT_FLOAT_EQ(m.Cells[0].Cell_Lengths[0], 5.0f);

    // With the CELL line of the header this file has four cells. The reader keeps the first three,
    // so the 9 9 9 cell is dropped without an error and N_Cells stays at 3.
    Write_Text("four.kvf", std::string(Cubic) + "CELL 4 4 6 90 90 120\nCELL 3 4 5 90 90 90\nCELL 9 9 9 90 90 90\n"
                                                "DMIN 0.5\nLAMBDA 0.71\nDETSAMP 120\nDIFGEOM 1\n");
    Read("four.kvf");
    ASSERT_EQ(m.Reader_Status, 0);
    EXPECT_EQ(m.N_Cells, 3);
    EXPECT_FLOAT_EQ(m.Cells[1].Cell_Angles[2], 120.0f);
    EXPECT_FLOAT_EQ(m.Cells[2].Cell_Lengths[2], 5.0f);
    EXPECT_FLOAT_EQ(m.D_Min, 0.5f);
    // The box follows the new resolution: 1 / 0.5 = 2 to each side.
    EXPECT_EQ(m.View_Box, (std::array<float, 6>{-2, -2, -2, 2, 2, 2}));
    EXPECT_FLOAT_EQ(m.Wavelength, 0.71f);
    EXPECT_FLOAT_EQ(m.Detector_Distance, 120.0f);
    EXPECT_EQ(m.Geometry_Code, 1);

    // D_MIN before DMIN, WAVE before LAMBDA; a keyword is a line's first word, so a title's
    // "wave" and "d_min" are none.
    Write_Text("both.kvf", "TITLE a wave 9 and a d_min 9\nCELL 5.0 5.0 5.0 90 90 90\nSPGR P m -3 m\n"
                           "D_MIN 0.8\nDMIN 0.5\nWAVE 2.4\nLAMBDA 0.71\n");
    Read("both.kvf");
    EXPECT_FLOAT_EQ(m.D_Min, 0.8f);
    EXPECT_FLOAT_EQ(m.Wavelength, 2.4f);
    // The count starts again with each file: the three cells of four.kvf are not added to or kept.
    EXPECT_EQ(m.N_Cells, 1);
}

TEST(LatviewInputFile, RadiationCodesAndWhatCarriesOver)
{
    struct Case {
        std::string radiation, code;
    };
    Session session("latview_reader_radiation", false);
    lv::Visualiser_Model& m = lv::Model();
    // The order matters: the file without a RADIATION line comes right after the electron one, so
    // XRA shows that a file with atoms falls back to the default instead of keeping ELE.
    for (const Case& c : {Case{"RADIATION Neutrons\n", "NUC"}, Case{"RADIATION electrons\n", "ELE"}, Case{"", "XRA"}}) {
        Write_Text("atoms.kvf", std::string(Cubic) + Atom + c.radiation);
        Read("atoms.kvf");
        ASSERT_EQ(m.Reader_Status, 0) << testing::PrintToString(kit::script::Box_Texts());
        EXPECT_EQ(m.Radiation_Code, c.code);
        EXPECT_GT(m.Model_Reflections.Ref.size(), 0u) << "reflections generated for the atoms";
    }
    // Taken after the last file of the loop, whose code is XRA. The next file asks for neutrons
    // but has no atoms, so an unchanged code shows that the keyword takes effect only together
    // with atoms.
    const std::size_t generated = m.Model_Reflections.Ref.size();
    Write_Text("bare.kvf", std::string(Cubic) + "RADIATION neutrons\n");
    Read("bare.kvf");
    EXPECT_EQ(m.Radiation_Code, "XRA") << "no atoms: the code of the file before";
    EXPECT_EQ(m.Model_Reflections.Ref.size(), generated) << "no atoms, no HKLFIL: the reflections before";
}

TEST(LatviewInputFile, ReflectionFileLinesAndTheirCalculatedValues)
{
    Session session("latview_reader_hkl", false);
    lv::Visualiser_Model& m = lv::Model();
    // Five items are h, k, l, F and sigma, so the calculated value has to come from the atoms. Six
    // items carry it between F and sigma, and it is then kept as read: 7.5 for the first
    // reflection.
    Write_Text("five.hkl", "1 0 0 10.0 1.0\n1 1 0 20.0 2.0\n");
    Write_Text("six.hkl", "1 0 0 10.0 7.5 1.0\n1 1 0 20.0 8.5 2.0\n");
    // The first line has five items as in five.hkl, yet with a blank line after it the calculated
    // values stay at 0, as the table below expects.
    Write_Text("blank.hkl", "1 0 0 10.0 1.0\n\n");
    struct Case {
        std::string file;
        bool calculated;
        float first_calc;
    };
    for (const Case& c : {Case{"five.hkl", true, 0}, Case{"six.hkl", false, 7.5f}, Case{"blank.hkl", false, 0.0f}}) {
        // Neutrons are chosen because a nuclear scattering length doesn't fall with the angle.
        // With X-rays the form factor would fall too, and the ratio checked below would not hold.
        Write_Text("job.kvf", std::string(Cubic) + Atom + "RADIATION neutrons\nHKLFIL " + c.file + "\n");
        Read("job.kvf");
        ASSERT_EQ(m.Reader_Status, 0) << c.file;
        ASSERT_EQ(m.Model_Reflections.Ref.size(), 2u);
        const auto& r = m.Model_Reflections.Ref[0];
        EXPECT_EQ(r.Hkl, (halvane::math3d::Vec3_I{1, 0, 0}));
        EXPECT_FLOAT_EQ(r.Fobs, 10.0f);
        // Stl is sin(theta)/lambda = 1 / (2d). For 1 0 0 in a cell of edge 5, d is 5 and the value
        // 0.1.
        EXPECT_NEAR(r.Stl, 0.1f, 1e-6f);
        if (c.calculated) {
            // One Fe at the origin: F^2 falls only with the temperature factor, exp(-2 B s^2).
            EXPECT_GT(r.Fcalc, 0.0f);
            // The squares of Stl are 1/100 = 0.01 for 1 0 0 and 2/100 = 0.02 for 1 1 0, so with B
            // = 0.5 the ratio is exp(-0.01), about 0.990.
            EXPECT_NEAR(m.Model_Reflections.Ref[1].Fcalc / r.Fcalc, std::exp(-2.0f * 0.5f * (0.02f - 0.01f)), 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(r.Fcalc, c.first_calc) << c.file;
        }
    }
    // This looks at what the last case of the loop left in the model, so blank.hkl must stay last
    // in the list.
    EXPECT_EQ(m.Model_Reflections.Ref[1].Hkl, (halvane::math3d::Vec3_I{0, 0, 0})) << "the blank line: a zero reflection";
}

TEST(LatviewInputFile, ObservedPointsAnglesAndIndexLimits)
{
    Session session("latview_reader_points", false);
    lv::Visualiser_Model& m = lv::Model();
    // The title line gives no point and no error, so two points remain of three lines.
    Write_Text("points.ref", "title line\n0.1 0.2 0.3 55\n0.4 0.5 0.6 66\n");
    Write_Text("angles.ang", "10 20 30 40 1 2\n11 21 31 41 3 4\n");
    Write_Text("job.kvf", std::string(Cubic) + "REFFIL points.ref\nDIFGEOM 2\nANGFIL angles.ang\n");
    Read("job.kvf");
    ASSERT_EQ(m.Reader_Status, 0) << testing::PrintToString(kit::script::Box_Texts());
    ASSERT_EQ(m.Observed_Points.size(), 2u);
    // The three coordinates come first and the intensity goes to the last of the seven slots; the
    // three between them are zero.
    EXPECT_EQ(m.Observed_Points[1], (std::array<float, 7>{0.4f, 0.5f, 0.6f, 0, 0, 0, 66}));
    EXPECT_EQ(m.N_Observed, 2);
    EXPECT_TRUE(m.Angles_Loaded);
    // The first number goes to slot 0 and the others to slots 2 to 6. Slot 1 stays zero for this
    // geometry, so a record can't be read back in the file's own order.
    EXPECT_EQ(m.Angle_Records[1], (std::array<float, 10>{11, 0, 21, 31, 41, 3, 4, 0, 0, 0}));
    EXPECT_EQ(kit::Cursor_Shape(), kit::Cursor_Arrow);

    // The limits come from the reflections in the model, so three made by hand replace whatever
    // the read left.
    m.Model_Reflections.Ref.assign(3, {});
    m.Model_Reflections.Ref[0].Hkl = {-2, 3, 1};
    m.Model_Reflections.Ref[1].Hkl = {4, -1, 2};
    m.Model_Reflections.Ref[2].Hkl = {0, 0, 5};
    lv::Set_Reflection_Index_Limits();
    // Stored as lowest and highest for h, k and l in turn. The l values are 1, 2 and 5, so its
    // range begins at 1 and is not widened to take in 0.
    EXPECT_EQ(m.Index_Limits, (std::array<int, 6>{-2, 4, -1, 3, 1, 5}));
    EXPECT_EQ(m.Layer_Index, (std::array<int, 4>{0, 0, 1, 0}));
}

}  // namespace
