// Numor files: the data-tree rule, the numor-retrieval command line, a range of R7M numors read
// through dialog 182 plain and compressed (the committed .Z fixtures, expanded by gzip in a
// private directory, the originals unchanged even when TMPDIR is the data directory), the
// loaded profiles kept until a numor has been read, and the header viewer's listing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "halvane/patterns/numor_directories.h"
#include "kit/model.h"
#include "plotter/core/numor_files.h"
#include "r7m_numor.h"
#include "resources/pendrake/window_dialogs.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// While the registration of a read profile is not built here, it refuses each numor and takes
// the profile back; the numor is still read into its slot.

std::string Bytes(const fs::path& p)
{
    // Opened in binary so that compressed numors compare byte for byte. A file that cannot be
    // opened gives an empty string, the same as an empty file.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Pendrake_Numor_Files, TheInstrumentFollowsTheDataTreesComponent)
{
    Window_Session w("tree");
    // The component after a folder that starts with "data", or whose name is three digits, names
    // the instrument. It is cut to four characters, so Sunbeamtracer gives "Sunb". Case counts
    // ("Data" does not match), 000 and the four-digit 1034 do not match, and a path ending at the
    // data folder itself gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/x/data/r7m/", "r7m"}, {"/x/103/h6w", "h6w"}, {"/x/data-1/M73/cycle", "M73"}, {"/x/data/Sunbeamtracer", "Sunb"},
        {"/scans/", ""},         {"/x/Data/r7m", ""},   {"/x/000/r7m", ""},            {"/x/1034/r7m", ""},
        {"/x/data", ""},
    };
    for (const auto& [path, instrument] : cases) EXPECT_EQ(pd::Instrument_From_Path(path), instrument) << path;
}

TEST(Pendrake_Numor_Files, TheCommandLineTakesEachChosenPiece)
{
    Window_Session w("pullscan");
    // The first numor is padded to eight columns, hence five blanks between 100 and 120. The
    // spaced directory stays one argument because it is quoted.
    pd::Pullscan_Options blocks{.instrument = "M73", .directory = "D:\\nrf data", .first = 100, .last = 120,
                                .monitor = 10000.0f, .add_mode = 2, .block = 3};
    EXPECT_EQ(pd::Pullscan_Command_Line(blocks), "-ins M73 -dir \"D:\\nrf data\" -num 100     120 -nor 10000.00 -fmt 1 -add N 3");
    // The opposite choices: a monitor of 99 leaves -nor out, xy_sigma false turns -fmt 1 into -fmt
    // 2, and add mode 4 writes the interval with three decimals.
    pd::Pullscan_Options rest{.instrument = "R7M", .directory = "/d", .first = 5, .last = 7, .monitor = 99.0f,
                              .xy_sigma = false, .code_on = true, .code = "pbso4", .temperature_label = true,
                              .add_mode = 4, .interval = 0.5f};
    EXPECT_EQ(pd::Pullscan_Command_Line(rest), "-ins R7M -dir \"/d\" -num 5       7 -fmt 2 -cod \"pbso4\" -lab T -add T 0.500");
    // Mode 3 writes a bare -add: the interval of 0.5 is still set in the options but must not
    // appear.
    rest.add_mode = 3;
    EXPECT_EQ(pd::Pullscan_Command_Line(rest), "-ins R7M -dir \"/d\" -num 5       7 -fmt 2 -cod \"pbso4\" -lab T -add");
    // Names are zero-padded to six digits. A seventh digit has no valid name, so 1000000 gives an
    // empty path instead of a longer one.
    EXPECT_EQ(pd::Numor_Path("/d", 5, false), "/d/000005");
    EXPECT_EQ(pd::Numor_Path("/d", 123456, true), "/d/123456.Z");
    EXPECT_EQ(pd::Numor_Path("/d", 1000000, false), "");
}

// A session with one profile, kept.prf, already loaded and a data/r7m folder ready for numors. The
// tests tell a replaced profile from a kept one by that name and by nperfiles, which starts at 1.
struct Numor_Job {
    // Must be declared before data: members are initialised in this order, and data is built from
    // w.Dir().
    Window_Session w;
    fs::path data;
    explicit Numor_Job(const std::string& name) : w(name), data(w.Dir() / "data" / "r7m")
    {
        fs::create_directories(data);
        Load(Pattern("2theta", {10, 20, 30}), Info("kept.prf"));
    }
    void Write_Plain()
    {
        // Each temporary stream closes at the end of its statement, so the files are complete on
        // disk before any load reads them.
        for (int n : {5, 6, 7}) std::ofstream(pd::Numor_Path(data.string(), n, false)) << R7M_Numor_Text(n);
    }
    void Copy_Compressed()
    {
        // Working on copies keeps the committed fixtures out of reach of the load. copy_file
        // throws if the target already exists, so this runs once per job.
        for (const char* f : {"000005.Z", "000006.Z", "000007.Z"})
            fs::copy_file(fs::path(BREMTOK_FIXTURES) / "numors" / f, data / f);
    }
    // Dialog 182 on the range, OK, and the load.
    void Load_Range(const std::string& first, const std::string& last, bool compressed)
    {
        // The dialog is opened before input is scripted for it. Serve_Numors_Dialog then turns
        // that input into the request r, and Load_Instrument_Numors acts on r alone.
        pd::Open_Numors_Dialog();
        kit::script::Type(res::Dialog_Numors, res::Numors_Directory, data.string());
        kit::script::Type(res::Dialog_Numors, res::Numors_First, first);
        kit::script::Type(res::Dialog_Numors, res::Numors_Last, last);
        if (compressed) kit::script::Click(res::Dialog_Numors, res::Numors_Compressed);
        kit::script::Click(res::Dialog_Numors, kit::Common_OK);
        pd::Numor_Request r;
        pd::Serve_Numors_Dialog(r);
        pd::Load_Instrument_Numors(r);
    }
};

TEST(Pendrake_Numor_Files, ARangeOfNumorsReplacesTheProfilesPlainOrCompressed)
{
    // Outlives the plain session below, so that the compressed runs can be held against exactly
    // the values the plain files gave.
    std::vector<float> plain_y;
    {
        Numor_Job j("plain");
        j.Write_Plain();
        j.Load_Range("5", "7", false);
        EXPECT_TRUE(kit::script::Box_Texts().empty());
        ASSERT_EQ(pd::Loaded().nperfiles, 3) << "the kept profile is replaced by the three numors";
        EXPECT_EQ(pd::Loaded().Profile_Infos[0].File_Name.trimmed().find("kept"), std::string::npos);
        // Numors load in ascending order, so index 2 is numor 7 of the range 5 to 7.
        const pd::Diffraction_Pattern_Type& last = pd::Loaded().Profiles[2];
        ASSERT_EQ(last.Num_Points, 12);
        // A ratio of two counts is unaffected by any common factor applied to the whole profile.
        EXPECT_FLOAT_EQ(last.Y[0] / last.Y[11], 70.0f / 81.0f) << "numor 7's counts, 70 to 81";
        plain_y = last.Y;
    }
    // The second round points TMPDIR at the data folder itself, where expanding in place could
    // overwrite or leave files beside the originals.
    for (bool tmpdir_is_data : {false, true}) {
        SCOPED_TRACE(tmpdir_is_data);
        Numor_Job j(tmpdir_is_data ? "compressed_here" : "compressed");
        j.Copy_Compressed();
        const std::string before = Bytes(j.data / "000006.Z");
        // setenv copies the value, so the path's temporary string may end with this statement.
        setenv("TMPDIR", (tmpdir_is_data ? j.data : j.w.Dir()).c_str(), 1);
        j.Load_Range("5", "7", true);
        // Unset before the checks, because a failing ASSERT returns from the test at once and
        // would leave later tests with this session's folder.
        unsetenv("TMPDIR");
        EXPECT_TRUE(kit::script::Box_Texts().empty());
        ASSERT_EQ(pd::Loaded().nperfiles, 3);
        EXPECT_EQ(pd::Loaded().Profiles[2].Y, plain_y);
        EXPECT_EQ(Bytes(j.data / "000006.Z"), before);
        EXPECT_EQ(Bytes(j.data / "000006.Z"), Bytes(fs::path(BREMTOK_FIXTURES) / "numors" / "000006.Z"));
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(j.data)) left.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"000005.Z", "000006.Z", "000007.Z"})) << "no expanded file stays";
    }
}

TEST(Pendrake_Numor_Files, ProfilesStayUntilANumorIsReadAndLargeNumorsAreRefused)
{
    Numor_Job j("kept");
    // No numor file was written in this test, so numor 8 cannot be found. The box must name it in
    // its six-digit form.
    j.Load_Range("8", "8", false);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_NE(kit::script::Box_Texts()[0].find("000008"), std::string::npos) << kit::script::Box_Texts()[0];
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_EQ(pd::Loaded().Profile_Infos[0].File_Name, "kept.prf");
    // The reset empties the recorded boxes, so each comparison below sees only the message of its
    // own load. The main window is then opened again.
    kit::script::Reset();
    kit::WindowOpen({.menu = res::Menu_Main, .title = "Pendrake"});
    // The range straddles the limit: its first numor is allowed, its last is not. One message
    // refuses the range, with none about 999999 being absent.
    j.Load_Range("999999", "1000000", false);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Numors above 999999 are refused"});
    kit::script::Reset();
    kit::WindowOpen({.menu = res::Menu_Main, .title = "Pendrake"});
    // With first above last the range holds no numor, which is reported and leaves the kept
    // profile loaded.
    j.Load_Range("7", "5", false);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"No Numors for allocating are present!!!"});
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
}

TEST(Pendrake_Numor_Files, TheCommandFileAloneIsWrittenAndNoNumorLoaded)
{
    Numor_Job j("command_file");
    j.Write_Plain();
    pd::Open_Numors_Dialog();
    kit::script::Type(res::Dialog_Numors, res::Numors_Directory, "/nrf data");
    kit::script::Type(res::Dialog_Numors, res::Numors_First, "5");
    kit::script::Type(res::Dialog_Numors, res::Numors_Last, "7");
    kit::script::Click(res::Dialog_Numors, res::Numors_Only_Command_File);
    kit::script::Click(res::Dialog_Numors, res::Numors_Add_Blocks);
    kit::script::Type(res::Dialog_Numors, res::Numors_Block, "3");
    kit::script::Click(res::Dialog_Numors, kit::Common_OK);
    pd::Numor_Request r;
    pd::Serve_Numors_Dialog(r);
    EXPECT_TRUE(r.command_file_only);
    pd::Load_Instrument_Numors(r);
    // The block size typed as 3 gives "-add N 3". The instrument, monitor and format were not
    // touched and show what the dialog proposes.
    const std::string line = "-ins R7M -dir \"/nrf data\" -num 5       7 -nor 10000.00 -fmt 1 -add N 3";
    EXPECT_EQ(Bytes(j.w.Dir() / "job" / "pullscan.inp"), line + "\n");
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Input File for Pullscan: pullscan.inp has been created \r"
                                                                 "The written command line is: \r" + line});
    // Still the one kept profile: writing the command file must not clear what is loaded.
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
}

TEST(Pendrake_Numor_Files, ChosenNumorsTakeTheirInstrumentFromTheTreeOrDialog180)
{
    Numor_Job j("chosen");
    j.Write_Plain();
    // Plain and compressed forms lie side by side, so the chosen name decides for each file
    // whether it is expanded.
    j.Copy_Compressed();
    // Answered last first, they load in their names' order.
    kit::script::Answer_Files({(j.data / "000006.Z").string(), (j.data / "000005").string()});
    pd::Dispatch_Command(res::Cmd_Open_Numors);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    ASSERT_EQ(pd::Loaded().nperfiles, 2);
    // A numor's first count is ten times its number, so 50 and 60 identify which file landed in
    // which slot.
    EXPECT_EQ(pd::Loaded().Profiles[0].Y[0], 50.0f) << "numor 5";
    EXPECT_EQ(pd::Loaded().Profiles[1].Y[0], 60.0f) << "numor 6, expanded";
    // Outside the data tree dialog 180 asks; its first powder instrument cannot read an R7M numor.
    const fs::path scans = j.w.Dir() / "scans";
    fs::create_directories(scans);
    // The same bytes that loaded above, now under a path without a data folder: the refusal can
    // only come from the instrument chosen.
    fs::copy_file(j.data / "000005", scans / "000005");
    kit::script::Reset();
    kit::WindowOpen({.menu = res::Menu_Main, .title = "Pendrake"});
    kit::script::Answer_Files({(scans / "000005").string()});
    // Scripted before the command, since dialog 180 is answered while the command runs.
    Press(res::Dialog_Instrument, kit::Common_OK);
    pd::Dispatch_Command(res::Cmd_Open_Numors);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"This numor does not correspond with W4K Format"});
}

TEST(Pendrake_Numor_Files, AFolderWhoseNameHoldsDotZIsNoCompression)
{
    // The session's name contains ".Z" although the chosen file, 000005, is plain. Compression has
    // to be judged by the file name's ending, not by a search through the whole path.
    Numor_Job j("exp.Zn2");
    j.Write_Plain();
    kit::script::Answer_Files({(j.data / "000005").string()});
    pd::Dispatch_Command(res::Cmd_Open_Numors);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
}

TEST(Pendrake_Numor_Files, HeadersOfChosenNumorsShowInAViewerThatTakesItsListingAlong)
{
    Window_Session w("headers");
    const fs::path data = w.Dir() / "data" / "j7";
    fs::create_directories(data);
    bremtok_test::SXTAL_Numor_File one, two;
    two.numor = 12346;
    two.title = "The same crystal at 10 K";
    std::ofstream(data / "012345") << one.Text(false);
    std::ofstream(data / "012346") << two.Text(false);
    // A user's file of the listing's name stays as it was.
    std::ofstream(w.Dir() / "job" / "headerinfo.tmp") << "mine\n";
    kit::script::Answer_Files({(data / "012345").string(), (data / "012346").string()});
    pd::Dispatch_Command(res::Cmd_View_Numor_Headers);
    // The text after << is evaluated only on failure, when there is a box to index.
    ASSERT_TRUE(kit::script::Boxes().empty()) << kit::script::Box_Texts()[0];
    const int viewer = pd::Numor_Viewer();
    ASSERT_TRUE(kit::Window_Is_Open(viewer));
    EXPECT_EQ(kit::model::S().windows[viewer].title, "Internal Viewer Window");
    // The listing's path and the shown text are taken while the viewer is open, because closing it
    // removes both window and file.
    const std::string listing = kit::model::S().windows[viewer].file;
    const std::string shown = kit::Edit_Text(viewer);
    EXPECT_NE(shown.find("A crystal at 2 K"), std::string::npos);
    EXPECT_NE(shown.find("The same crystal at 10 K"), std::string::npos);
    EXPECT_TRUE(kit::script::Editor_Read_Only(viewer));
    pd::Close_Numor_Viewer();
    EXPECT_FALSE(kit::Window_Is_Open(viewer));
    EXPECT_FALSE(fs::exists(listing));
    // The listing must therefore have been written under another path than this one.
    EXPECT_EQ(Bytes(w.Dir() / "job" / "headerinfo.tmp"), "mine\n");
}

}  // namespace
