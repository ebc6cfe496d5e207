// The peak and background lists line for line: the plain list, the Propfind input with its
// keywords from the title and the x-space and its date text, the DICVOL06, ITO15 and TREOR90
// inputs with their proposed values, the refusals, and the background points.
#include <sstream>
#include <vector>

#include "files_session.h"
#include "halvane/base/sysutil.h"
#include "plotter/core/win_root.h"
#include "plotter/core/peak_lists.h"
#include "resources/pendrake/menu_30001.h"
#include "plotter/plot/peak_detection.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Puts one loaded pattern and a list of two peaks into the program's global state, from which the
// writers take their header, title, wavelength and positions. Tests change that state after
// construction to reach other branches.
struct Peaks_Session : Files_Session {
    Peaks_Session()
    {
        pd::Diffraction_Pattern_Type p = Pattern("2theta", {10, 20}, 1.54056f);
        p.Title = "PbSO4 at room temperature";
        p.Instrument_Text = "D2B";
        pd::Profile_Info info = Info("run.1.dat");
        info.Directory = "/data";
        Load(p, info);
        pd::Plot_State().XSpace = "2theta";
        pd::Peak_List& k = pd::Peaks();
        k.npeaks = 2;
        k.peak_x = {20.5f, 31.25f};
        k.peak_y = {1500.0f, 820.5f};
        k.peak_bg = {100.0f, 95.25f};
        // The file headers carry the date and time, so the clock is fixed to make them comparable.
        // These values appear as "17/12/2026 at 13: 4: 9", blank-padded and not zero-padded.
        halvane::sysutil::Set_Clock([] { return halvane::sysutil::Date_Time{2026, 12, 17, 13, 4, 9, 0}; });
        // Accepts a format's dialog with its proposed values. A test that installs its own steps
        // replaces these, and so has to press a button itself.
        pd::Set_File_Dialog_Steps([](int dialog) { Press(dialog, 1); });
    }
    // The clock override outlives the session object, so it is taken away here; otherwise later
    // tests would see the fixed date.
    ~Peaks_Session() { halvane::sysutil::Set_Clock({}); }
    struct Result {
        // Starts at a value that is neither 0 nor -1, the two outcomes the tests expect, so a
        // status that was never set shows up.
        int status = 5;
        // The text results start as blank-filled strings, and Save trims them after the call so
        // that they compare with plain literals.
        std::string message = std::string(500, ' ');
        std::string file = std::string(1024, ' ');
    };
    // The selector answered with name in the session's directory.
    Result Save(std::string_view format, const std::string& name)
    {
        Result r;
        // The answer has to be queued before the call, because the selector opens and takes it
        // while Write_Peak_List is running.
        kit::script::Answer(kit::Common_OK, Path(name));
        pd::Write_Peak_List(format, r.status, r.message, &r.file);
        r.message = std::string(text::Trimmed(r.message));
        r.file = std::string(text::Trimmed(r.file));
        return r;
    }
};

// A newline at the end of the file adds no empty entry, so these comparisons do not show whether
// the last line is terminated.
std::vector<std::string> Lines(const std::string& file)
{
    std::istringstream in(Text_Of(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(Pendrake_Peak_Lists, PlainListAndBackground)
{
    Peaks_Session s;
    const auto r = s.Save("FreeFormat", "peak.aps");
    ASSERT_EQ(r.status, 0) << r.message;
    // On success the message carries the path of the written file, not a sentence.
    EXPECT_EQ(r.message, s.Path("peak.aps"));
    EXPECT_EQ(kit::script::Selectors().size(), 0u);
    EXPECT_EQ(Lines(s.Path("peak.aps")), (std::vector<std::string>{
                                             "! Data file : /data/run.1.dat", "! Format    : D2B",
                                             "! peak_position   peak_intensity    peak_background",
                                             "       20.50000     1500.00000      100.00000",
                                             "       31.25000      820.50000       95.25000"}));
    pd::Background().nbkg = 1;
    pd::Background().bkg_x[0] = 12.5f;
    pd::Background().bkg_y[0] = -3.0f;
    int status = 5;
    std::string message(500, ' ');
    kit::script::Answer(kit::Common_OK, s.Path("b.bgr"));
    pd::Write_Background_Points(status, message);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Lines(s.Path("b.bgr")), (std::vector<std::string>{"! Data file : /data/run.1.dat", "! Format    : D2B",
                                                                "! Position      Background_value",
                                                                "       12.50000       -3.00000"}));
    // The count alone decides: bkg_x[0] still holds 12.5, but with nbkg at zero the list is
    // refused with status -1.
    pd::Background().nbkg = 0;
    pd::Write_Background_Points(status, message);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(text::Trimmed(message), "No background points has been selected");
}

TEST(Pendrake_Peak_Lists, PropfindKeywordsFromTitleAndXSpace)
{
    Peaks_Session s;
    // The CELL and SPGR texts are cut out of the title and become keyword lines of their own,
    // leaving "Sample A" for TITLE. The file has SPGR first although the title names the cell
    // first.
    pd::Loaded().Profiles[0].Title = "Sample A CELL: 5.1 5.1 7.2 90 90 120 SPGR: P 63/m";
    // The x-space selects the keyword above the peaks: d-space gives D_LIST followed by the peak
    // count. The 1.54056 on the CWTOL line is the wavelength of the loaded pattern.
    pd::Plot_State().XSpace = "d-space";
    const auto r = s.Save("propfindFormat", "p.sat");
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.file, s.Path("p.sat"));
    EXPECT_EQ(Lines(s.Path("p.sat")), (std::vector<std::string>{
                                          "! Input file for Propfind",
                                          "! created by Pendrake-2006:17/12/2026 at 13: 4: 9",
                                          "! Data file : /data/run.1.dat",
                                          "TITLE Sample A",
                                          "SPGR     P 63/m",
                                          "CELL     5.1 5.1 7.2 90 90 120",
                                          "SHORT-OUTPUT",
                                          "CWTOL        1.54056    0.300",
                                          "K_RANGE    0.0  0.5    0.0  0.5    0.0  0.5",
                                          "K_DIV         100         100         100",
                                          "! peak_position  peak_intensity  peak_background",
                                          "D_LIST      2",
                                          "       20.50000     1500.00000      100.00000",
                                          "       31.25000      820.50000       95.25000"}));
    // Another variable: no tolerance line; an x-space outside the table: no keyword line.
    pd::Loaded().Profiles[0].Scattering_Variable = "Energy";
    pd::Plot_State().XSpace = "Lambda";
    pd::Set_File_Dialog_Steps([](int dialog) {
        kit::script::Click(dialog, res::Propfind_Output[2]);
        kit::script::Click(dialog, res::Propfind_Special_K);
        Press(dialog, 1);
    });
    ASSERT_EQ(s.Save("propfindFormat", "q.sat").status, 0);
    const std::vector<std::string> lines = Lines(s.Path("q.sat"));
    // The first file had 14 lines. CWTOL and the list keyword go, K_COMMENSURATE is added, which
    // makes 13, and the first peak therefore stands at index 11.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[6], "NO-OUTPUT");
    EXPECT_EQ(lines[7], "K_COMMENSURATE");
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(lines[8].rfind("K_RANGE", 0), 0u);
    EXPECT_EQ(lines[11], "       20.50000     1500.00000      100.00000");
}

TEST(Pendrake_Peak_Lists, DicvolInput)
{
    Peaks_Session s;
    // With this peak type the copper doublet goes into the WAVE header, and the wavelength line
    // shows 1.54060 where the pattern itself has 1.54056.
    pd::Detection().peak_type = 2;
    pd::Set_File_Dialog_Steps([](int dialog) {
        // Asks for 20 lines while there are just two peaks; the N written in the file is 2, so the
        // request is limited to what the list holds.
        kit::script::Type(dialog, res::Dicvol_Lines, "20");
        Press(dialog, 1);
    });
    const auto r = s.Save("DicvolFormat", "run.1.dic");
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(Lines(s.Path("run.1.dic")),
              (std::vector<std::string>{
                  "# Input file for WDICVOL06", "# created by Pendrake-2006:17/12/2026 at 13: 4: 9",
                  "! DATA FILE: run.1.dat", "! INSTRM: D2B", "! WAVE:   1.54060  1.54439  0.50000",
                  " PbSO4 at room temperature",
                  "   2   2   1   1   1   1   0   0                      ! N,ITYPE,JC,JT,JH,JO,JM,JTR",
                  "  25.0  25.0  25.0      0.0   2500.0  90.0 125.0      ! AMAX,BMAX,CMAX,VOLMIN,VOLMAX,BEMIN,BEMAX",
                  "  1.54060    0.000    0.000    0.000                  ! WAVE,POIMOL,DENS,DELDEN",
                  "    0.030   10.000   0   0   1   0   2                ! EPS,FOM, N_IMP, ZERO_search, "
                  "ZERO_refinement, DICVOL06_OPTION, ISUP",
                  "      20.50000        1500.000         100.000", "      31.25000         820.500          95.250"}));
}

// Save peaks > Dicvol Format from the menu, a name typed without its extension and a title of
// 59 characters: the file gets ".dic", and the title line holds the whole title.
TEST(Pendrake_Peak_Lists, ADicvolInputNamedWithoutExtensionGetsItAndKeepsItsTitle)
{
    Peaks_Session s;
    const std::string title = "PbSO4 anglesite, Cu K-alpha, room temperature, 10-160 degr.";
    // Keeps the test meaningful if the title is ever edited: a short one would not reveal that the
    // dialog or the file cuts it off.
    ASSERT_GT(title.size(), 30u);
    pd::Set_File_Dialog_Steps([&title](int dialog) {
        kit::script::Type(dialog, res::Dicvol_Title, title);
        Press(dialog, 1);
    });
    // Answers are used in the order they are queued: first the file selector, then the question
    // that follows the writing. Swapping these two lines would answer the wrong prompt.
    kit::script::Answer(kit::Common_OK, s.Path("pbso4_dv"));
    kit::script::Answer(kit::Common_No);  // no DICVOL06 run
    ASSERT_TRUE(pd::Dispatch_Command(res::Cmd_Save_Peaks_Dicvol));
    // The extension must be part of the name that is opened, so nothing may be left under the bare
    // name.
    EXPECT_FALSE(fs::exists(s.Path("pbso4_dv")));
    const std::vector<std::string> lines = Lines(s.Path("pbso4_dv.dic"));
    ASSERT_GE(lines.size(), 6u);
    // The writer puts one blank before the title, which is why the expected line starts with it.
    EXPECT_EQ(lines[5], " " + title);
}

TEST(Pendrake_Peak_Lists, ItoInput)
{
    Peaks_Session s;
    pd::Set_File_Dialog_Steps([](int dialog) {
        // An empty title is replaced by "ITO input parameters" on the first line. The wavelength
        // typed below is rounded to five decimals, 1.540599 becoming 1.54060.
        kit::script::Type(dialog, res::Ito_Title, "");
        kit::script::Type(dialog, res::Ito_Wavelength, "1.540599");
        Press(dialog, 1);
    });
    ASSERT_EQ(s.Save("ItoFormat", "a.ito").status, 0);
    EXPECT_EQ(Lines(s.Path("a.ito")), (std::vector<std::string>{
                                          "ITO input parameters", "00 4 0 0 0 3.00 4.50   1.54060 000 3 6 6 6 0",
                                          "   0.00000   4.00000  14.00000   0.00000", "  20.50000", "  31.25000",
                                          "0.0 ", "END"}));
    pd::Set_File_Dialog_Steps([](int dialog) {
        kit::script::Type(dialog, res::Ito_Wavelength, "0");
        Press(dialog, 1);
    });
    ASSERT_EQ(s.Save("ItoFormat", "b.ito").status, 0);
    // A zero wavelength leaves just "9" on the second line in place of the parameters. Using at()
    // makes a file that is too short throw instead of reading past the end.
    EXPECT_EQ(Lines(s.Path("b.ito")).at(1), "9");
}

TEST(Pendrake_Peak_Lists, TreorInput)
{
    Peaks_Session s;
    pd::Detection().peak_type = 2;
    ASSERT_EQ(s.Save("TreorFormat", "t.inp").status, 0);
    EXPECT_EQ(Lines(s.Path("t.inp")),
              (std::vector<std::string>{"! DATA FILE: run.1.dat", "! INSTRM: D2B", "! WAVE:   1.54060  1.54439  0.50000",
                                        "PbSO4 at room temperature", "      20.50000    1500.00000     100.00000",
                                        "      31.25000     820.50000      95.25000", " ", "  CHOICE=3,",
                                        "  WAVE= 1.54060,", "  MONO=125.00,", "  VOL=  1500.,", "  CEM=  20.,",
                                        "  MERIT=  10.,", "  END*"}));
    // The x-space sets the CHOICE value: 2theta gave 3 above, and d-space gives 4.
    pd::Plot_State().XSpace = "d-space";
    pd::Set_File_Dialog_Steps([](int dialog) {
        // Zeros act differently by field: a zero beta removes the MONO line and a zero merit
        // removes MERIT, but a zero cell edge still writes CEM as 20.
        kit::script::Type(dialog, res::Treor_Beta, "0");
        kit::script::Type(dialog, res::Treor_Merit, "0");
        kit::script::Type(dialog, res::Treor_Cell_Edge, "0");
        Press(dialog, 1);
    });
    ASSERT_EQ(s.Save("TreorFormat", "u.inp").status, 0);
    const std::vector<std::string> lines = Lines(s.Path("u.inp"));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"  CHOICE=4,", "  WAVE= 1.54060,", "  VOL=  1500.,", "  CEM=  20.,", "  END*"}));
}

TEST(Pendrake_Peak_Lists, ProposedNamesRefusalsAndCancels)
{
    Peaks_Session s;
    // The selector cancelled.
    kit::script::Answer(kit::Exit_Cancelled);
    std::string message(500, ' ');
    int status = 5;
    pd::Write_Peak_List("DicvolFormat", status, message);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(text::Trimmed(message), "Cancelled");
    // From a TOF, Q or s plot the indexing inputs are refused; the other lists are written.
    for (const char* x : {"TOF", "q-space", "s-space"}) {
        pd::Plot_State().XSpace = x;
        for (const char* f : {"DicvolFormat", "ItoFormat", "TreorFormat"}) {
            const auto r = s.Save(f, "x.dic");
            EXPECT_EQ(r.status, -1);
            EXPECT_EQ(r.message, std::string("The indexing programs take peak positions in 2theta or d-spacing, not in ") + x);
        }
        // Each save queues a selector answer, and a refused one may leave it unused. Clearing the
        // queue keeps "x.dic" from answering the selector of the plain list.
        kit::script::Reset();
        // An existing file brings up the overwrite question, for which no answer is queued here,
        // so the file from the previous pass has to go first.
        fs::remove(s.Path("f.aps"));
        EXPECT_EQ(s.Save("FreeFormat", "f.aps").status, 0);
    }
    EXPECT_FALSE(fs::exists(s.Path("x.dic")));
    // No, an unknown word, no peaks, and the dialog cancelled.
    pd::Plot_State().XSpace = "2theta";
    kit::script::Reset();
    const std::string before = Text_Of(s.Path("f.aps"));
    // The name of the existing file is chosen, and the question about overwriting it is then
    // answered with No. The message is "Cancelled", as for a cancelled selector, and the contents
    // stay the same.
    kit::script::Answer(kit::Common_OK, s.Path("f.aps"));
    kit::script::Answer(kit::Common_No);
    pd::Write_Peak_List("FreeFormat", status, message);
    EXPECT_EQ(text::Trimmed(message), "Cancelled");
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].title, "Over Write this file?");
    EXPECT_EQ(Text_Of(s.Path("f.aps")), before);
    // Format words are matched with their case: "dicvolformat" is unknown although "DicvolFormat"
    // is accepted.
    EXPECT_EQ(s.Save("dicvolformat", "g").message, "File format unknow!");
    pd::Set_File_Dialog_Steps([](int dialog) { Press(dialog, 2); });
    EXPECT_EQ(s.Save("TreorFormat", "g").message, "Cancelled");
    // Cancelling has to unload the dialog as well.
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Treor));
    // As with the background points, the count decides; the position arrays still hold two
    // entries.
    pd::Peaks().npeaks = 0;
    EXPECT_EQ(s.Save("FreeFormat", "g").message, "No peaks has been selected");
    EXPECT_FALSE(fs::exists(s.Path("g")));
}

}  // namespace

// Each list saved from its menu item into a folder that is not there: the box keeps its words and
// names the file and the system's reason, and nothing is made.
TEST(Pendrake_Peak_Lists, AListThatCannotBeWrittenSaysWhy)
{
    Peaks_Session s;
    // Without a point in the list the background command would have nothing to save, and the
    // failure to open the file would not be reached.
    pd::Background().nbkg = 1;
    pd::Background().bkg_x[0] = 12.5f;
    const std::string missing = s.Path("no_such_folder");
    const std::string why = " (No such file or directory; the file is left as it was)";
    const struct {
        int command;
        std::string name, words;
    } cases[] = {
        {res::Cmd_Save_Peaks_Free, "p.aps", "Unable to write peaks data file!"},
        {res::Cmd_Save_Peaks_Dicvol, "p.dic", "Unable to write peaks data file!"},
        {res::Cmd_Save_Peaks_Ito, "p.ito", "Unable to write peaks data file!"},
        {res::Cmd_Save_Peaks_Treor, "p.inp", "Unable to write peaks data file!"},
        {res::Cmd_Save_Peaks_Propfind, "p.sat", "Unable to write Satellites data file!"},
        {res::Cmd_Bkg_Save, "p.bgr", "Unable to write background points data file!"},
    };
    for (const auto& c : cases) {
        // Drops the boxes recorded in the previous pass, so that the comparison below sees those
        // of this command alone.
        kit::script::Reset();
        kit::script::Answer(kit::Common_OK, missing + "/" + c.name);
        ASSERT_TRUE(pd::Dispatch_Command(c.command)) << c.name;
        // The whole list of boxes is compared, so exactly one may appear. After the failed
        // DICVOL06 input, for instance, there is no further question about running the program.
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{c.words + "\nError writing file: " + missing + "/" +
                                                                     c.name + why})
            << c.name;
    }
    // The background list is global and is not restored by the session, so the point is taken out
    // again for the tests that follow.
    pd::Background().nbkg = 0;
    EXPECT_FALSE(fs::exists(missing));
}
