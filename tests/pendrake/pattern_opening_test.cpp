// Opening files into the loaded profiles: the name order and the one format of a selection, the
// format by extension or dialog 104, the library formats against xyconv's points, the checks of
// the registration, the profile limit, one refinement profile at a time, the recent-files list.
#include <algorithm>
#include <sstream>
#include <vector>

#include "files_session.h"
#include "halvane/patterns/pattern_file.h"
#include "plotter/core/main_program.h"
#include "plotter/core/raw_two_axis.h"
#include "resources/pendrake/menu_30001.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

const pd::Diffraction_Pattern_Type& Slot(int k) { return pd::Loaded().Profiles[static_cast<std::size_t>(k - 1)]; }
const pd::Profile_Info& Info_Of(int k) { return pd::Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)]; }

// The selector's answer in another order than its list: the files load by name.
TEST(Pendrake_Opening, SelectionInNameOrderInOneFormat)
{
    Files_Session s;
    const std::string a = s.Write("a.xy", Xy_Text({10, 11, 12}));
    const std::string b = s.Write("b.xy", Xy_Text({20, 21}));
    const std::string c = s.Write("c.xy", Xy_Text({30, 31, 32, 33}));
    kit::script::Answer_Files({c, a, b});
    pd::Open_Data_Files("");
    ASSERT_EQ(pd::Loaded().nperfiles, 3);
    EXPECT_TRUE(kit::script::Boxes().empty());
    const char* order[] = {"a.xy", "b.xy", "c.xy"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Name_Of(k), order[k - 1]);
        EXPECT_EQ(Info_Of(k).Directory, s.dir.string());
        EXPECT_EQ(Info_Of(k).Format_Name, "XYSIGMA");
        EXPECT_EQ(Info_Of(k).File_Kind, "DATA");
        EXPECT_EQ(Info_Of(k).Refl_Pos.size(), 0u);
    }
    EXPECT_EQ(pd::Openers().Data_Format_Index, 9);
    EXPECT_TRUE(pd::Openers().Uniform_Profiles);
    EXPECT_EQ(pd::Start_Config().Recent_Files[0], c);
    EXPECT_EQ(pd::Start_Config().Recent_Files[2], a);
    // One more file clears the uniform flag; the last listed decides the format of a mixed pair.
    s.Write("d.dat", Xy_Text({40, 41}));
    const std::string e = s.Write("e.xy", Xy_Text({50, 51}));
    kit::script::Answer_Files({s.Path("d.dat"), e});
    pd::Open_Data_Files("");
    EXPECT_EQ(pd::Loaded().nperfiles, 5);
    EXPECT_EQ(Info_Of(5).Format_Name, "XYSIGMA");
    EXPECT_FALSE(pd::Openers().Uniform_Profiles);
}

TEST(Pendrake_Opening, OneFileIntoAnEmptyWindowIsNotUniform)
{
    Files_Session s;
    pd::Openers().Uniform_Profiles = true;
    pd::Open_Data_Files(s.Write("one.xye", Xy_Text({1, 2})));
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_FALSE(pd::Openers().Uniform_Profiles);
}

// Each library format through the opener equals xyconv's points (the fixtures of the pattern
// readers' tests); a format the extension does not name comes from dialog 104.
TEST(Pendrake_Opening, LibraryFormatsEqualXyconv)
{
    Files_Session s;
    const std::string patterns = std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/patterns/";
    struct Case {
        const char* file;
        int button;  // 0: by its extension
        const char *xy, *format;
        double x_tolerance;  // the UXD points stand at the constant step, xyconv at the rounded column
    } cases[] = {
        {"BT86_.UXD", 0, "BT86_UXD.xy", "SOCABIM", 6e-3},
        {"empyrean.xrdml", 0, "empyrean.xy", "PANALYTICAL", 1e-4},
        {"PSI_DMC.dat", 1008, "PSI_DMC.xy", "DMC", 1e-4},
    };
    for (const Case& c : cases) {
        pd::Clear_All_Profiles();
        pd::Plot_State() = pd::Plot_State_Type{};
        if (c.button) Choose_In(res::Dialog_Data_Format, c.button);
        pd::Open_Data_Files(patterns + c.file);
        pd::Set_File_Dialog_Steps({});
        ASSERT_EQ(pd::Loaded().nperfiles, 1) << c.file;
        EXPECT_EQ(Info_Of(1).Format_Name, c.format);
        std::ifstream in(patterns + c.xy);
        std::vector<std::pair<double, double>> points;
        for (double x, y; in >> x >> y;) points.emplace_back(x, y);
        const pd::Diffraction_Pattern_Type& p = Slot(1);
        ASSERT_EQ(p.Num_Points, static_cast<int>(points.size())) << c.file;
        for (std::size_t i = 0; i < points.size(); ++i) {
            ASSERT_NEAR(p.X[i], points[i].first, c.x_tolerance) << c.file << " " << i;
            ASSERT_NEAR(p.Y[i], points[i].second, 1e-3 * std::max(1.0, points[i].second)) << c.file << " " << i;
        }
    }
    // GSAS by the dialog: the lead example's grid and its largest count.
    pd::Clear_All_Profiles();
    pd::Plot_State() = pd::Plot_State_Type{};
    Choose_In(res::Dialog_Data_Format, 1011);
    pd::Open_Data_Files(std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/PBSO4.XRA");
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const pd::Diffraction_Pattern_Type& p = Slot(1);
    EXPECT_EQ(p.Num_Points, 6001);
    EXPECT_NEAR(p.X[0], 10.0, 1e-4);
    EXPECT_NEAR(p.X[1] - p.X[0], 0.025, 1e-4);
    EXPECT_FLOAT_EQ(*std::max_element(p.Y.begin(), p.Y.begin() + p.Num_Points), 15702.0f);
    EXPECT_EQ(pd::Openers().Data_Format_Index, 10);
}

TEST(Pendrake_Opening, FormatDialogCancelledReadsNothing)
{
    Files_Session s;
    const std::string dat = s.Write("a.dat", "");
    Press(res::Dialog_Data_Format, 2);
    pd::Open_Data_Files(dat);
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
    EXPECT_EQ(pd::Openers().Data_Format_Index, 0);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Data_Format));
    // The selector cancelled: nothing either.
    kit::script::Answer(kit::Exit_Cancelled);
    pd::Open_Data_Files("");
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
}

TEST(Pendrake_Opening, RegistrationChecksInOrder)
{
    Files_Session s;
    struct Case {
        std::vector<float> x;
        float xmin, xmax;
        int npts;
        std::string message;  // empty: registered
    } cases[] = {
        {{1, 2}, 2, 2, 2, "ERROR Opening file: f.dat\rxmin value >= xmax value"},
        {{}, 1, 2, 0, "ERROR in file: f.dat\rnpts<1"},
        {{2, 1}, 1, 2, 2, "ERROR Opening file: f.dat\rx(1)>=x(npts)"},
        {{1, 2, 3, 4}, 1, 3, 3, ""},
    };
    for (const Case& c : cases) {
        kit::script::Reset();
        pd::Loaded().nperfiles = 1;
        pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
        p = Pattern("2theta", {});
        p.X = c.x;
        p.Y = c.x;
        p.X_Allocated = p.Y_Allocated = true;
        p.X_Min = c.xmin;
        p.X_Max = c.xmax;
        p.Num_Points = c.npts;
        const bool kept = pd::Register_Profile("f.dat", "ERROR in file: ", "f.dat", "/d", "DATA", "FreeFormat");
        EXPECT_EQ(kept, c.message.empty()) << c.message;
        EXPECT_EQ(pd::Loaded().nperfiles, kept ? 1 : 0);
        EXPECT_EQ(kit::script::Box_Texts(), c.message.empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.message});
        if (kept) {
            EXPECT_EQ(p.X.size(), 3u);  // trimmed to its points
        }
    }
}

TEST(Pendrake_Opening, ProfileLimitStopsTheSelection)
{
    Files_Session s;
    const std::string a = s.Write("a.xy", Xy_Text({1, 2}));
    const std::string b = s.Write("b.xy", Xy_Text({1, 2}));
    pd::Loaded().nperfiles = pd::Max_Profiles - 1;
    pd::Plot_State().XSpace = "2theta";
    kit::script::Answer_Files({b, a});
    pd::Open_Data_Files("");
    EXPECT_EQ(pd::Loaded().nperfiles, pd::Max_Profiles);
    EXPECT_EQ(Name_Of(pd::Max_Profiles), "a.xy");
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The maximum number of profiles has been attained!"});
    pd::Loaded().nperfiles = 0;
}

TEST(Pendrake_Opening, ReaderErrorNamesTheFile)
{
    Files_Session s;
    const std::string missing = s.Path("none.xy");
    pd::Open_Data_Files(missing);
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text.rfind("ERROR in file: none.xy\r", 0), 0u) << kit::script::Boxes()[0].text;
}

TEST(Pendrake_Opening, OneRefinementProfileAtATime)
{
    Files_Session s;
    const std::string prf = std::string(BREMTOK_FIXTURES) + "/prf/pbso4_prf3.prf";
    pd::Open_Prf_File(prf);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_TRUE(pd::Main_Plot().PRF_loaded);
    EXPECT_EQ(pd::Start_Config().Recent_Files[0], prf);
    pd::Loaded().ProfilePRFactive = 1;  // as the plot rebuild records it
    pd::Loaded().Profile_Infos[0].File_Name = "old.prf";
    kit::script::Answer(kit::Common_No);
    pd::Open_Prf_File(prf);
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_EQ(Name_Of(1), "old.prf");
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text,
              "The main window contain a PRF profile:\r\rold.prf\r\rDo you want overwrite this profile?");
    EXPECT_EQ(kit::script::Boxes()[0].title, "Warning");
    EXPECT_EQ(kit::script::Boxes()[0].default_button, 2);
    kit::script::Answer(kit::Common_Yes);
    pd::Open_Prf_File(prf);
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_NE(Name_Of(1), "old.prf");
    // A flag without a recorded profile refuses the file with the fault; the program goes on.
    pd::Loaded().ProfilePRFactive = 0;
    kit::script::Reset();
    pd::Open_Prf_File(prf);
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_NE(kit::script::Boxes()[0].text.find(prf + "\rFault /pdrk_io_files/Open_Prf_File/37"), std::string::npos);
    // Several names, and a reader's refusal, give the slot back.
    kit::script::Reset();
    pd::Open_Prf_File(std::string("a.prf") + '\0' + "b.prf");
    pd::Open_Raw_Data_File(std::string("/d") + '\0' + "a.h93" + '\0' + "b.h93");
    pd::Open_Prf_File(s.Path("missing.prf"));
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    const std::vector<std::string> texts = kit::script::Box_Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Trying to select more than one file!");
    EXPECT_EQ(texts[1], "Trying to select more than one file!");
}

TEST(Pendrake_Opening, RecentFilesSwapAndShift)
{
    Files_Session s;
    auto& r = pd::Start_Config().Recent_Files;
    for (const char* f : {"e", "d", "c", "b", "a"}) pd::Add_Recent_File(f);
    EXPECT_EQ((std::vector<std::string>(r.begin(), r.end())), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    struct Case {
        const char* name;
        const char* after;  // the five first letters
    } cases[] = {{"a", "abcde"}, {"d", "dbcae"}, {"f", "fdbca"}, {"f  ", "fdbca"}};
    for (const Case& c : cases) {
        pd::Add_Recent_File(c.name);
        std::string firsts;
        for (const auto& e : r) firsts += e[0];
        EXPECT_EQ(firsts, c.after) << c.name;
    }
    // Written, then two lines read back over "-" entries.
    pd::Write_Recent_Files();
    // With the other settings, not in the start directory.
    EXPECT_EQ(Text_Of((s.settings / "pendrake.mlf").string()), "f\nd\nb\nc\na\n");
    EXPECT_FALSE(fs::exists(s.Path("pendrake.mlf")));
    std::ofstream(s.settings / "pendrake.mlf") << "first\nsecond\n";
    for (auto& e : r) e = "-";
    pd::Read_Recent_Files();
    EXPECT_EQ(r[0], "first");
    EXPECT_EQ(r[1], "second");
    EXPECT_EQ(r[2], "-");
    EXPECT_EQ(r[4], "-");
}

}  // namespace

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Four columns make the fourth the calculated profile: values 2 to 10 above 1e-4 in all make a
// refinement output, drawn with its calculated curve, while at most 20 profiles are loaded.
TEST(Pendrake_Opening, CalculatedProfileMakesRietveldKind)
{
    Files_Session s;
    std::string calculated, zero;
    for (int i = 0; i < 12; ++i) {
        calculated += std::to_string(10 + i) + " 100 10 " + (i == 4 ? "0.001" : "0") + "\n";
        zero += std::to_string(10 + i) + " 100 10 " + (i == 0 || i == 11 ? "5" : "0") + "\n";
    }
    s.Write("calc.xy", calculated);
    s.Write("zero.xy", zero);
    pd::Open_Data_Files(s.Path("zero.xy"));
    pd::Open_Data_Files(s.Path("calc.xy"));
    ASSERT_EQ(pd::Loaded().nperfiles, 2);
    EXPECT_EQ(pd::Loaded().Profile_Infos[0].File_Kind, "DATA");
    EXPECT_EQ(pd::Loaded().Profile_Infos[1].File_Kind, "RIETV");
    EXPECT_FALSE(pd::Main_Plot().ProfileCalcShown[0]);
    EXPECT_TRUE(pd::Main_Plot().ProfileCalcShown[1]);
    pd::Loaded().nperfiles = 20;
    pd::Open_Data_Files(s.Path("calc.xy"));
    EXPECT_EQ(pd::Loaded().Profile_Infos[20].File_Kind, "DATA");
    pd::Loaded().nperfiles = 0;
}

// An ISIS file gives a profile a bank, each named after the file; a reversed bank is dropped
// alone, and a file of more banks than seven is refused and the next file follows.
TEST(Pendrake_Opening, IsisBanksEachAProfile)
{
    Files_Session s;
    s.Write("three.dat", "title\nBANK 1\n1000 1 1\n1010 2 1\nBANK 2\n1020 1 1\n1010 2 1\nBANK 3\n1000 3 1\n1010 4 1\n");
    std::string eight = "title\n";
    for (int b = 1; b <= 8; ++b) eight += "BANK " + std::to_string(b) + "\n1000 1 1\n1010 2 1\n";
    s.Write("eight.dat", eight);
    pd::Plot_State().XSpace = "TOF";
    Choose_In(res::Dialog_Data_Format, 1602);
    kit::script::Answer_Files({s.Path("three.dat"), s.Path("eight.dat")});
    pd::Open_Data_Files("");
    ASSERT_EQ(pd::Loaded().nperfiles, 2) << (kit::script::Box_Texts().empty() ? "" : kit::script::Box_Texts()[0]);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(Name_Of(k), "three.dat");
        EXPECT_EQ(Info_Of(k).Format_Name, "ISIS");
        EXPECT_EQ(Slot(k).File_Name, s.Path("three.dat"));
    }
    EXPECT_EQ(Slot(2).Y[0], 3000.0f);  // the counts scaled as the file's default factor says
    const std::vector<std::string> boxes = kit::script::Box_Texts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("ERROR in file: eight.dat\r", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1], "ERROR Opening file: three.dat\rxmin value >= xmax value");
}

// The detectors by the name (.h93 70, .9k5p 20, any other 50) and the correction as chosen.
TEST(Pendrake_Opening, RawFilesByTheirName)
{
    Files_Session s;
    const fs::path raw = fs::path(BREMTOK_FIXTURES) / "prf";
    struct Case {
        const char *fixture, *name;
        int button, detectors;
        bool corrected;
    } cases[] = {{"raw.9k5", "run.h93", res::Raw_Correct, 70, true},
                 {"raw.h93", "run.9k5", res::Raw_Do_Not_Correct, 50, false},
                 {"raw.9k5p", "run.9k5p", res::Raw_Correct, 20, true}};
    for (const Case& c : cases) {
        pd::Clear_All_Profiles();
        fs::copy_file(raw / c.fixture, s.dir / c.name, fs::copy_options::overwrite_existing);
        Choose_In(res::Dialog_Raw_Efficiency, c.button);
        pd::Open_Raw_Data_File(s.Path(c.name));
        EXPECT_EQ(pd::Loaded().nperfiles, c.detectors) << c.name;
        EXPECT_EQ(pd::Efficiency_Correction(), c.corrected) << c.name;
        EXPECT_EQ(pd::Start_Config().Recent_Files[0], "-");
    }
}

}  // namespace

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

void Command(int id) { pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = id}); }

TEST(Pendrake_Opening, AnXyFileAfterAUxdScanHasOnlyTheLabelsItGives)
{
    Files_Session s;
    const std::string uxd = s.Write("scan.uxd", "_START=10\n_STEPSIZE=0.5\n_2THETACOUNTS\n10.0 5\n10.5 6\n11.0 7\n");
    const std::string xy = s.Write("plain.xy", Xy_Text({10, 11, 12}));
    // The labels the XY file gives when it is opened first.
    kit::script::Answer(kit::Common_OK, xy);
    Command(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const std::string x_label(Slot(1).X_Label.trimmed()), y_label(Slot(1).Y_Label.trimmed());
    Command(res::Cmd_Reset);
    kit::script::Answer(kit::Common_OK, uxd);
    Command(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_EQ(Slot(1).X_Label.trimmed(), "2theta(degrees)");
    // File/Reset, then the XY file into the slot the scan had.
    Command(res::Cmd_Reset);
    kit::script::Answer(kit::Common_OK, xy);
    Command(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_EQ(Slot(1).X_Label.trimmed(), x_label);
    EXPECT_EQ(Slot(1).Y_Label.trimmed(), y_label);
    EXPECT_TRUE(kit::script::Boxes().empty()) << testing::PrintToString(kit::script::Box_Texts());
}

// A scan whose lines mix tabs and blanks opens with every count at its angle; one with a count
// that is not a number is refused, naming the file, the line and why.
TEST(Pendrake_Opening, AUxdScanOfMixedSeparators)
{
    Files_Session s;
    const std::string head = "_START=10\n_STEPSIZE=0.5\n_2THETACOUNTS\n";
    const std::string mixed = s.Write("mixed.uxd", head + "10.0\t5\n10.5 6\n11.0\t7\n");
    kit::script::Answer(kit::Common_OK, mixed);
    Command(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 1) << testing::PrintToString(kit::script::Box_Texts());
    ASSERT_EQ(Slot(1).Num_Points, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(1).Y[i], static_cast<float>(5 + i));
        EXPECT_FLOAT_EQ(Slot(1).X[i], 10.0f + 0.5f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(Slot(1).X_Max, 11.0f);
    Command(res::Cmd_Reset);
    const std::string nan = s.Write("nan.uxd", head + "10.0\t5\n10.5 nan\n11.0\t7\n");
    kit::script::Answer(kit::Common_OK, nan);
    Command(res::Cmd_Open_Pattern);
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
    const std::vector<std::string> boxes = kit::script::Box_Texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "ERROR in file: nan.uxd\r Error on Socabim UXD Intensity file, check your instr parameter!\n => " + nan +
                            ", line 5, item 2 (count): \"nan\" is not a finite number");
}

}  // namespace
