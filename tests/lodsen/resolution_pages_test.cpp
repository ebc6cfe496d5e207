// The resolution-file dialog on the headless kit: the files it writes byte for byte, the pages a
// kind and a count open, what a load shows; every kind saved, loaded and saved again unchanged,
// then read by the engine's reader and by the peak fitting's reader with the values it holds;
// saves that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/text_edits.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/resolution_geometry.h"
#include "editor/main_program.h"
#include "resources/lodsen/menu_30001.h"
#include "editor/dialogs/resolution_pages.h"
#include "editor/job_files.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "plotter/core/irf_fit_reader.h"
#include "refinement/engine/data_files/resolution_file.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/resolution_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Edited;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
using lodsen_tests::Box_Texts;

// The dialog shown, filled by what fill types, then its Save and Exit pressed.
template <typename Fill>
void Save_Through_Dialog(const std::string& name, const std::string& title, int ireso, Fill&& fill)
{
    // The page runner gets the whole visit as callbacks: show, serve, what to type while the
    // dialog is up, and the two buttons to press in that order. Save must come before Exit,
    // because Exit ends the dialog and with it the form that Save reads.
    lodsen_tests::Start();
    lodsen_tests::Run_Page(
        [] { Show_Resolution_Dialog(); }, [] { Serve_Resolution_Dialog(); }, res::Dialog_Resolution,
        [&] {
            // The put calls below carry no dialog id and act on the selected dialog. Name, title
            // and kind are therefore typed before fill runs, since the fills select pages of their
            // own and leave them selected.
            kit::WDialogSelect(res::Dialog_Resolution);
            kit::WDialogPutString(res::Irf_Name, name);
            kit::WDialogPutString(res::Irf_Title, title);
            kit::WDialogPutInteger(res::Irf_Kind, ireso);
            fill();
        },
        {res::Irf_Save, res::Irf_Exit});
}

// Reads the kind spinner and leaves the main dialog selected, so a test that goes on to read a
// page's field has to select that page again.
int Kind_Shown()
{
    int v = 0;
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogGetInteger(res::Irf_Kind, v);
    return v;
}

// Selects the page before it ticks the box, and leaves that page selected. The fills rely on this:
// their Put_Cells and put calls after a Tick name no page.
void Tick(int page, int box) { kit::WDialogSelect(page), kit::WDialogPutCheckBox(box, true); }

// Types cells from column 1 rightwards into one row; rows and columns count from 1. A short list
// leaves the remaining columns alone: four cells in a table row fill its first point and leave
// columns 5 to 8 as they were.
void Put_Cells(int grid, int row, const std::vector<std::string>& cells)
{
    for (std::size_t c = 0; c < cells.size(); ++c) kit::WGridPutCellString(grid, static_cast<int>(c) + 1, row, cells[c]);
}

// The heading and the row that several cases below expect. The row is what the typed cells 0.0040,
// -0.0050, 0.0030, 0.0, 0.0300 and 0.0 turn into: five decimals, right-aligned in fields of twelve
// characters. Kind -1 has another heading over the same row.
const std::string Uvw_Comment = "!    U-inst      V-inst      W-inst      X-inst     Y-inst     Z-inst";
const std::string Uvw_Line = "     0.00400    -0.00500     0.00300     0.00000     0.03000     0.00000";
const std::string Prof_Comment = "!      Profile      Shape_1     Shape_2     Shape_3";

// One dialog visit and the whole file it must leave. fill is a plain function pointer, so the
// lambdas given for it cannot capture anything. lines holds the complete text without line ends;
// the test adds one to each line.
struct Written_Case {
    const char* what;
    std::string title;
    int ireso;
    void (*fill)();
    std::vector<std::string> lines;
};

// Compares the whole file text, so a changed space, a missing heading or an extra line at the end
// fails as surely as a wrong number.
TEST(ResolutionDialog, TheDialogWritesTheLinesOfEachCaseByteForByte)
{
    // The first line of each file shows how the title is treated. The kind is appended as "ireso"
    // and a number five characters wide, unless the title already holds that word in lower case:
    // "a title with ireso inside" is written as typed, "IRESO upper case" still gets "ireso   -1"
    // after it.
    const Written_Case cases[] = {
        {"pseudo-Voigt and one UVW row", "D1B", 1,
         [] {
             Tick(res::Page_Irf_Angle, res::Irf_Prof_Box);
             // The option chosen is not the number written. Option 7 gives PROF 5 here, and option
             // 10 in the next case gives PROF 7.
             kit::WDialogPutOption(res::Irf_Prof, 7);
             Put_Cells(res::Irf_Shapes, 1, {"0.5", "0", "0"});
             Tick(res::Page_Irf_Angle, res::Irf_Uvw_Box);
             Put_Cells(res::Irf_Uvw, 1, {"0.0040", "-0.0050", "0.0030", "0.0", "0.0300", "0.0"});
         },
         {"D1B ireso    1", Prof_Comment, "PROF      5         0.5000      0.0000      0.0000", Uvw_Comment, Uvw_Line}},
        {"Thompson-Cox-Hastings keeps no shapes", "a title with ireso inside", 2,
         [] {
             Tick(res::Page_Irf_Angle, res::Irf_Prof_Box);
             kit::WDialogPutOption(res::Irf_Prof, 10);
             // These three shapes are typed only to show that they are not written for this
             // profile: the line expected below has three zeros.
             Put_Cells(res::Irf_Shapes, 1, {"0.7", "0.1", "0.2"});
         },
         {"a title with ireso inside", Prof_Comment, "PROF      7         0.0000      0.0000      0.0000"}},
        {"transmission geometry, a full second UVW row, the -1 heading", "IRESO upper case", -1,
         [] {
             Tick(res::Page_Irf_Angle, res::Irf_Geom_Box);
             kit::WDialogPutOption(res::Irf_Geom, 6);
             kit::WDialogPutString(res::Irf_Geom_Value, "0.35");
             Tick(res::Page_Irf_Angle, res::Irf_Uvw_Box);
             Put_Cells(res::Irf_Uvw, 1, {"0.0040", "-0.0050", "0.0030", "0.0", "0.0300", "0.0"});
             // The second row has all its cells, so it follows the first in the file. Compare the
             // case after this one, where the row's first cell is empty.
             Put_Cells(res::Irf_Uvw, 2, {"1", "2", "3", "4", "5", "6"});
         },
         {"IRESO upper case ireso   -1", "!   Geometry Type", "GEOM TRMF       0.3500",
          "!    U-inst      V-inst      W-inst      Eta-inst   X-inst", Uvw_Line,
          "     1.00000     2.00000     3.00000     4.00000     5.00000     6.00000"}},
        {"a second UVW row whose first cell is empty, the job and the rest", "CW", 3,
         [] {
             Tick(res::Page_Irf_Angle, res::Irf_Jobt_Box);
             kit::WDialogPutOption(res::Irf_Jobt, 4);
             for (int b : {res::Irf_Wave_Box, res::Irf_Thrg_Box, res::Irf_Cthm_Box, res::Irf_Rkk_Box, res::Irf_Asym_Box,
                           res::Irf_Uvw_Box})
                 Tick(res::Page_Irf_Angle, b);
             Put_Cells(res::Irf_Wave, 1, {"1.5406", "1.5444", "0.5"});
             Put_Cells(res::Irf_Thrg, 1, {"5", "0.02", "120"});
             kit::WDialogPutString(res::Irf_Cthm, "0.8");
             // Text that is no number is written as zero, without a box: "x" becomes RKK 0.0000.
             kit::WDialogPutString(res::Irf_Rkk, "x");
             Put_Cells(res::Irf_Asym, 1, {"0.02", "0.03"});
             Put_Cells(res::Irf_Uvw, 1, {"0.0040", "-0.0050", "0.0030", "0.0", "0.0300", "0.0"});
             // An empty first cell drops the whole second row, although the other five cells hold
             // numbers. The expected file ends with the first row.
             Put_Cells(res::Irf_Uvw, 2, {"", "2", "3", "4", "5", "6"});
         },
         {"CW ireso    3", "!       JOBT", "JOBT NEUC", "!         Lambda_1    Lambda_2    Ratio",
          "WAVE       1.5406      1.5444      0.5000", "!         Th_min       Step        Th_max",
          "THRG       5.0000      0.0200    120.0000", "!       Cos(TwoThetaMonochromator)^2", "CTHM       0.8000",
          "!     Polarization factor", "RKK       0.0000", "!         S_L         S_D",
          "ASYM       0.0200      0.0300", Uvw_Comment, Uvw_Line}},
        {"a table of five points", "table", 4,
         [] {
             kit::WDialogSelect(res::Page_Irf_Table);
             kit::WDialogPutInteger(res::Irf_Points, 5);
             // A table row holds two points of four cells: a running number, the position and two
             // widths. The running number is not written. With a count of 5, the sixth point typed
             // in row 3 stays out of the file.
             Put_Cells(res::Irf_Table, 1, {"1", "10", "0.1", "0.01", "2", "20", "0.2", "0.02"});
             Put_Cells(res::Irf_Table, 2, {"3", "30", "0.3", "0.03", "4", "40", "0.4", "0.04"});
             Put_Cells(res::Irf_Table, 3, {"5", "50", "0.5", "0.05", "6", "60", "0.6", "0.06"});
         },
         {"table ireso    4", "!   Points", "   5", "!     2-Theta     Gaussian-HW   Lorentzian-HW",
          "        10.0000       0.100000       0.010000", "        20.0000       0.200000       0.020000",
          "        30.0000       0.300000       0.030000", "        40.0000       0.400000       0.040000",
          "        50.0000       0.500000       0.050000"}},
        {"time of flight with two D2TOF values", "tof", 5,
         [] {
             for (int b : {res::Irf_Twoth_Box, res::Irf_D2tof_Box, res::Irf_Sigma_Box, res::Irf_Alfbe_Box})
                 Tick(res::Page_Irf_Tof, b);
             kit::WDialogPutString(res::Irf_Twoth, "145");
             Put_Cells(res::Irf_D2tof, 1, {"6000", "-1.2"});
             Put_Cells(res::Irf_Sigma, 1, {"10", "20", "0"});
             Put_Cells(res::Irf_Alfbe, 1, {"0.1", "0.02", "0.3", "0.004"});
         },
         {"tof ireso    5", "!     TwoThetaBank", "TWOTH      145.00000", "!      Dtt1_i         Dtt2_i",
          "D2TOF     6000.00000      -1.20000", "!      Sig2_i        Sig1_i        Sig0_i",
          "SIGMA       10.00000      20.00000       0.00000", "!      Alpha0_i      Beta0_i       Alfa1_i       Beta1_i",
          "ALFBE        0.10000       0.02000       0.30000       0.00400"}},
        {"time of flight of kind 6 writes one D2TOF value", "tof", 6,
         [] {
             Tick(res::Page_Irf_Tof, res::Irf_D2tof_Box);
             // The same two cells as in the kind 5 case. For kind 6 both the second value and its
             // name in the heading are left out.
             Put_Cells(res::Irf_D2tof, 1, {"6000", "-1.2"});
         },
         {"tof ireso    6", "!      Dtt1_i", "D2TOF     6000.00000"}},
    };
    for (const Written_Case& c : cases) {
        // A new directory for each case, so the inst.irf read below can only be the one this case
        // saved.
        Work_Dir dir("lodsen_irf_written");
        Save_Through_Dialog("inst", c.title, c.ireso, c.fill);
        EXPECT_TRUE(Box_Texts().empty()) << c.what;
        // The lambda is called on the spot to join the expected lines. Its result is compared with
        // the complete file, line ends included.
        EXPECT_EQ(Read_File("inst.irf"), [&] {
            std::string t;
            for (const std::string& l : c.lines) t += l + "\n";
            return t;
        }()) << c.what;
    }
}

// Every box of the kind's page ticked with values of its own.
void Fill_Every_Keyword(int ireso)
{
    // Kind 4 uses the table page alone. The values follow a rule, point k being 10k, 0.1k and
    // 0.01k, so the test can compute what it expects: point 3 is 30, 0.3 and 0.03. Row 3 holds one
    // point, as the count is odd.
    if (ireso == 4) {
        kit::WDialogSelect(res::Page_Irf_Table);
        kit::WDialogPutInteger(res::Irf_Points, 5);
        Put_Cells(res::Irf_Table, 1, {"1", "10", "0.1", "0.01", "2", "20", "0.2", "0.02"});
        Put_Cells(res::Irf_Table, 2, {"3", "30", "0.3", "0.03", "4", "40", "0.4", "0.04"});
        Put_Cells(res::Irf_Table, 3, {"5", "50", "0.5", "0.05"});
        return;
    }
    // Kinds 5 and 6 share the time-of-flight page. Values differ between the keywords, D2TOF 6000
    // against D2TOT 6100 for instance, so a reader that mixed up two lines would be noticed.
    if (ireso >= 5) {
        for (int b : {res::Irf_Jobt_Box, res::Irf_Twoth_Box, res::Irf_Tofrg_Box, res::Irf_D2tof_Box, res::Irf_Sigma_Box,
                      res::Irf_Gamma_Box, res::Irf_D2tot_Box, res::Irf_Alfbe_Box, res::Irf_Alfbt_Box})
            Tick(res::Page_Irf_Tof, b);
        // The job menu has to suit the kind, or the save is refused with a box. Option 5 goes with
        // the time-of-flight kinds and option 1, used further down, with the angle kinds.
        kit::WDialogPutOption(res::Irf_Jobt, 5);
        kit::WDialogPutString(res::Irf_Twoth, "145");
        Put_Cells(res::Irf_Tofrg, 1, {"1000", "5", "20000"});
        Put_Cells(res::Irf_D2tof, 1, {"6000", "-1.2"});
        Put_Cells(res::Irf_Sigma, 1, {"10", "20", "0.5"});
        Put_Cells(res::Irf_Gamma, 1, {"1", "2", "3"});
        Put_Cells(res::Irf_D2tot, 1, {"6100", "-1.5", "0.4", "0.05"});
        Put_Cells(res::Irf_Alfbe, 1, {"0.1", "0.02", "0.3", "0.004"});
        Put_Cells(res::Irf_Alfbt, 1, {"0.5", "0.06", "0.7", "0.008"});
        return;
    }
    // Kinds -1, 1, 2 and 3 arrive here and share the angle page.
    for (int b : {res::Irf_Jobt_Box, res::Irf_Prof_Box, res::Irf_Wave_Box, res::Irf_Geom_Box, res::Irf_Cthm_Box,
                  res::Irf_Rkk_Box, res::Irf_Thrg_Box, res::Irf_Asym_Box, res::Irf_Uvw_Box})
        Tick(res::Page_Irf_Angle, b);
    kit::WDialogPutOption(res::Irf_Jobt, 1);
    kit::WDialogPutOption(res::Irf_Prof, 7);
    Put_Cells(res::Irf_Shapes, 1, {"0.5", "0.1", "0.2"});
    Put_Cells(res::Irf_Wave, 1, {"1.5406", "1.5444", "0.5"});
    kit::WDialogPutOption(res::Irf_Geom, 3);
    // GEOM gets 0.9 and RKK 0.3 on purpose. For geometry 3 the engine keeps the geometry's number
    // in Rpolarz, where the RKK value also goes; with both lines present the test expects 0.3
    // there, while the plotter's reader returns both numbers.
    kit::WDialogPutString(res::Irf_Geom_Value, "0.9");
    kit::WDialogPutString(res::Irf_Cthm, "0.8");
    kit::WDialogPutString(res::Irf_Rkk, "0.3");
    Put_Cells(res::Irf_Thrg, 1, {"5", "0.02", "120"});
    Put_Cells(res::Irf_Asym, 1, {"0.02", "0.03"});
    Put_Cells(res::Irf_Uvw, 1, {"0.0040", "-0.0050", "0.0030", "0.0", "0.0300", "0.0"});
    // Each non-zero cell differs from the one above it, and the zeros of row 1 are 0.1 and 0.2
    // here, so swapped rows or columns cannot pass.
    Put_Cells(res::Irf_Uvw, 2, {"0.0041", "-0.0051", "0.0031", "0.1", "0.0301", "0.2"});
}

// The engine's reader on pattern 1 of a fresh job that names the file.
void Engine_Reads(const std::string& file, int ireso)
{
    // Starts from a fresh model, so no value of an earlier kind can satisfy a check. The ASSERT
    // macros need a function that returns void; Engine_Values further down returns a vector and
    // uses EXPECT instead.
    ASSERT_EQ(Fresh_Job_Model(), "");
    auto& job = Job();
    job.Flags.N_Patterns = 1;
    job.Flags.Nph = 1;
    // The kind and the type of pattern are set before the read, as a job would give them: kinds 5
    // and 6 as time of flight, the others as constant wavelength.
    job.Patterns.Res(1) = ireso;
    job.Patterns.Uni(1) = ireso >= 5 ? 1 : 0;
    job.Patterns.Job(1) = ireso >= 5 ? -1 : 0;
    job.Patterns.Irf_File(1) = file;
    bremtok::engine::Read_Resolution_File(1);
    ASSERT_FALSE(job.Error.Error_Flag) << job.Error.Error_Text.trimmed();
}

// Three checks on each kind: the dialog reloads its own file and writes the same bytes, the
// plotter's reader returns the values typed, and so does the engine's. The byte check alone would
// miss a value that is lost in the same way on both saves.
TEST(ResolutionDialog, EveryKindSavedLoadedAndSavedAgainIsReadByBothReadersWithItsValues)
{
    // Kind 0 is not in the list because the dialog refuses to save it.
    for (int ireso : {-1, 1, 2, 3, 4, 5, 6}) {
        Work_Dir dir("lodsen_irf_every_kind");
        Save_Through_Dialog("inst", "every keyword", ireso, [&] { Fill_Every_Keyword(ireso); });
        ASSERT_TRUE(Box_Texts().empty()) << ireso;

        // Load into a fresh dialog, save under another name: the same bytes.
        lodsen_tests::Start();
        Show_Resolution_Dialog();
        kit::script::Settle();
        // Field changes must be reported as messages here, since the test has no running dialog
        // loop. Pump hands the waiting messages to answer, which passes them to the dialog's own
        // handler.
        kit::WMessageEnable(kit::Field_Changed, true);
        auto answer = [](int kind, const kit::Message& m) { Answer_Resolution_Dialog(kind, m); };
        kit::WDialogSelect(res::Dialog_Resolution);
        kit::WDialogPutString(res::Irf_Name, "inst");
        kit::script::Click(res::Dialog_Resolution, res::Irf_Load);
        lodsen_tests::Pump(answer);
        EXPECT_EQ(Kind_Shown(), ireso);
        // Kind_Shown has left this dialog selected, but the name is put only after an explicit
        // select, so the step does not depend on the check before it.
        kit::WDialogSelect(res::Dialog_Resolution);
        kit::WDialogPutString(res::Irf_Name, "copy");
        kit::script::Click(res::Dialog_Resolution, res::Irf_Save);
        lodsen_tests::Pump(answer);
        EXPECT_TRUE(Box_Texts().empty()) << ireso;
        // Equal bytes mean that the load put each keyword into its field and ticked its box: a box
        // left clear would drop its lines from the copy.
        EXPECT_EQ(Read_File("copy.irf"), Read_File("inst.irf")) << ireso;

        bremtok::plotter::Irf_Fit_Parameters p;
        std::string message;
        // The plotter's reader takes the name without its extension and returns 0 on success, with
        // the reason in message otherwise. The engine's reader below is given the full file name.
        ASSERT_EQ(bremtok::plotter::Read_IRF_Fit_Parameters("copy", p, message), 0) << message;
        EXPECT_EQ(p.ireso, ireso);
        Engine_Reads("copy.irf", ireso);
        // Taken after Engine_Reads, which builds a fresh job model before it reads.
        const auto& job = Job();
        const auto& r = job.Resolution;
        const auto& ps = job.Patterns;
        if (ireso == 4) {
            // The count is asserted first, so the loop never compares points that were not read.
            // Engine arrays count from 1 and have the pattern as last index; the plotter's count
            // from 0, hence k - 1.
            ASSERT_EQ(r.Irf_Npts(1), 5);
            for (int k = 1; k <= 5; ++k) {
                EXPECT_FLOAT_EQ(r.Irf_Pos(k, 1), 10.0f * k);
                EXPECT_FLOAT_EQ(r.Irf_Sig(k, 1), 0.1f * k);
                EXPECT_FLOAT_EQ(r.Irf_Gam(k, 1), 0.01f * k);
                EXPECT_FLOAT_EQ(p.three[static_cast<std::size_t>(k - 1)][0], 10.0f * k);
                EXPECT_FLOAT_EQ(p.three[static_cast<std::size_t>(k - 1)][2], 0.01f * k);
            }
            // For a table the plotter's reader returns the number of points in single_value.
            EXPECT_EQ(p.single_value, 5);
        } else if (ireso >= 5) {
            EXPECT_EQ(p.job, 5);
            EXPECT_EQ(p.job_flag, 1);
            EXPECT_FLOAT_EQ(r.Bank_Angle_i(1), 145.0f);
            EXPECT_FLOAT_EQ(p.twoth, 145.0f);
            EXPECT_FLOAT_EQ(ps.Thmin(1), 1000.0f);
            EXPECT_FLOAT_EQ(ps.Thmax(1), 20000.0f);
            EXPECT_FLOAT_EQ(p.range[1], 5.0f);
            EXPECT_EQ(p.tofrg_flag, 1);
            EXPECT_EQ(p.d2tof_flag, 1);
            EXPECT_FLOAT_EQ(p.d2tof[0], 6000.0f);
            // Kind 6 takes its constants elsewhere in the engine; kind 5 both from D2TOF.
            if (ireso == 5) {
                EXPECT_FLOAT_EQ(r.Dtt1_i(1), 6000.0f);
                EXPECT_FLOAT_EQ(r.Dtt2_i(1), -1.2f);
            }
            // The plotter's reader takes just the first D2TOF value. Its second slot stays 0 for
            // kind 5 as well, although that file holds -1.2 there and the engine reads it into
            // Dtt2_i.
            EXPECT_FLOAT_EQ(p.d2tof[1], 0.0f);
            const float sigma[] = {10, 20, 0.5f}, gamma[] = {1, 2, 3};
            EXPECT_FLOAT_EQ(r.Sig2_i(1), sigma[0]);
            EXPECT_FLOAT_EQ(r.Sig1_i(1), sigma[1]);
            EXPECT_FLOAT_EQ(r.Sig0_i(1), sigma[2]);
            EXPECT_FLOAT_EQ(r.Gam2_i(1), gamma[0]);
            EXPECT_FLOAT_EQ(r.Gam0_i(1), gamma[2]);
            for (int k = 0; k < 3; ++k) {
                EXPECT_FLOAT_EQ(p.sigma[static_cast<std::size_t>(k)], sigma[k]);
                EXPECT_FLOAT_EQ(p.gamma[static_cast<std::size_t>(k)], gamma[k]);
            }
            EXPECT_FLOAT_EQ(r.Dtt1t_i(1), 6100.0f);
            EXPECT_FLOAT_EQ(r.wcross_i(1), 0.05f);
            EXPECT_FLOAT_EQ(p.d2tot[3], 0.05f);
            EXPECT_FLOAT_EQ(r.Alph0_i(1), 0.1f);
            EXPECT_FLOAT_EQ(r.Beta1_i(1), 0.004f);
            EXPECT_FLOAT_EQ(p.alfbe[2], 0.3f);
            EXPECT_FLOAT_EQ(r.Alph0t_i(1), 0.5f);
            EXPECT_FLOAT_EQ(r.Beta1t_i(1), 0.008f);
            EXPECT_FLOAT_EQ(p.alfbt[1], 0.06f);
            // The sum is 6 when each of the six flags is 1, which shows that their lines were
            // found and not merely that the values happen to agree.
            EXPECT_EQ(p.sigma_flag + p.gamma_flag + p.d2tot_flag + p.alfbe_flag + p.alfbt_flag + p.twoth_flag, 6);
        } else {
            EXPECT_EQ(p.job, 1);
            // The two readers number the job differently: menu option 1 is 1 for the plotter and 0
            // in the engine's Job.
            EXPECT_EQ(ps.Job(1), 0);
            EXPECT_EQ(ps.Npr(1), 5);
            EXPECT_EQ(p.profile, 5);
            // The three shapes do not lie in file order in the engine: the first goes to slot 17,
            // the second to 15 and the third to 16.
            EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 17, 1), 0.5f);
            EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 15, 1), 0.1f);
            EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 16, 1), 0.2f);
            EXPECT_FLOAT_EQ(p.prof[2], 0.2f);
            EXPECT_FLOAT_EQ(ps.Lambda1(1), 1.5406f);
            EXPECT_FLOAT_EQ(ps.Lambda2(1), 1.5444f);
            EXPECT_FLOAT_EQ(ps.Lambda_Weight(2, 1), 0.5f);
            EXPECT_FLOAT_EQ(p.wave[1], 1.5444f);
            EXPECT_EQ(ps.Ilo(1), 3);
            EXPECT_EQ(p.geometry, 3);
            EXPECT_FLOAT_EQ(p.geometry_value, 0.9f);
            EXPECT_FLOAT_EQ(ps.Cthm(1), 0.8f);
            EXPECT_FLOAT_EQ(p.cthm, 0.8f);
            EXPECT_FLOAT_EQ(ps.Rpolarz(1), 0.3f);
            EXPECT_FLOAT_EQ(p.rkk, 0.3f);
            EXPECT_FLOAT_EQ(ps.Thmin(1), 5.0f);
            EXPECT_FLOAT_EQ(ps.Step(1), 0.02f);
            EXPECT_FLOAT_EQ(p.range[2], 120.0f);
            EXPECT_FLOAT_EQ(r.Irf_SL(1, 1), 0.02f);
            EXPECT_FLOAT_EQ(r.Irf_DL(1, 1), 0.03f);
            EXPECT_FLOAT_EQ(p.asym[1], 0.03f);
            const float u[2][6] = {{0.0040f, -0.0050f, 0.0030f, 0.0f, 0.0300f, 0.0f},
                                   {0.0041f, -0.0051f, 0.0031f, 0.1f, 0.0301f, 0.2f}};
            // Asserted before the loop, which reads both rows.
            ASSERT_EQ(p.six_rows, 2);
            for (int row = 0; row < 2; ++row) {
                EXPECT_FLOAT_EQ(r.U_inst(row + 1, 1), u[row][0]);
                EXPECT_FLOAT_EQ(r.V_inst(row + 1, 1), u[row][1]);
                EXPECT_FLOAT_EQ(r.W_inst(row + 1, 1), u[row][2]);
                EXPECT_FLOAT_EQ(r.X_inst(row + 1, 1), u[row][3]);
                EXPECT_FLOAT_EQ(r.Y_inst(row + 1, 1), u[row][4]);
                EXPECT_FLOAT_EQ(r.Z_inst(row + 1, 1), u[row][5]);
                // The plotter's array has the column first and the row second, the reverse of u.
                for (int k = 0; k < 6; ++k)
                    EXPECT_FLOAT_EQ(p.six[static_cast<std::size_t>(k)][static_cast<std::size_t>(row)], u[row][k]);
            }
        }
    }
}

// A file written as content, then loaded through the dialog's Load button; the dialog stays
// shown for the test to read.
void Load_Through_Dialog(const std::string& content, const std::string& name = "got")
{
    // Empty content means that nothing is written, so the caller can load a file it made itself or
    // one that does not exist. The file written is got.irf whatever name is loaded; a test that
    // passes another name has to create that file.
    if (!content.empty()) Write_File("got.irf", content);
    // A test may call this several times. Each call shows a new form, and the box lists compared
    // afterwards hold the boxes of that load alone.
    lodsen_tests::Start();
    Show_Resolution_Dialog();
    kit::script::Settle();
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogPutString(res::Irf_Name, name);
    kit::script::Click(res::Dialog_Resolution, res::Irf_Load);
    lodsen_tests::Pump([](int kind, const kit::Message& m) { Answer_Resolution_Dialog(kind, m); });
}

// Selects the page itself, so it can follow any other check. It leaves that page selected for the
// field reads after it.
bool Box_Ticked(int page, int box)
{
    bool on = false;
    kit::WDialogSelect(page);
    kit::WDialogGetCheckBox(box, on);
    return on;
}

TEST(ResolutionDialog, ALoadShowsWhatTheFileHoldsWithinTheDialogsRoom)
{
    Work_Dir dir("lodsen_irf_load");
    // The file mixes what must be taken with what must not: the lines starting with # and ! name
    // keywords but must leave their boxes clear, and three rows of six numbers meet a grid that
    // keeps two.
    Load_Through_Dialog("cw ireso    1\nGEOM TRMF       0.3500\n# WAVE 1 2 3\n!ASYM 1 2\n0 0 0 0 0 0\n1 1 1 1 1 1\n"
                        "2 2 2 2 2 2\n");
    EXPECT_EQ(Kind_Shown(), 1);
    EXPECT_EQ(lodsen_tests::Field_Text(res::Irf_Title), "cw ireso    1");
    kit::WDialogSelect(res::Page_Irf_Angle);
    int item = 0;
    kit::WDialogGetMenu(res::Irf_Geom, item);
    EXPECT_EQ(item, 6);
    // The value shows in the form's own format, four decimals in ten characters, and not as the
    // text of the file.
    EXPECT_EQ(lodsen_tests::Field_Text(res::Irf_Geom_Value), "    0.3500");
    EXPECT_EQ(kit::Field_State(res::Irf_Geom_Value), kit::Field_Enabled);
    EXPECT_FALSE(Box_Ticked(res::Page_Irf_Angle, res::Irf_Wave_Box));
    EXPECT_FALSE(Box_Ticked(res::Page_Irf_Angle, res::Irf_Asym_Box));
    EXPECT_TRUE(Box_Ticked(res::Page_Irf_Angle, res::Irf_Uvw_Box));
    float v = 0;
    // The column comes before the row: this is the first cell of row 2, which must hold the 1 of
    // the file's second row.
    kit::WGridGetCellReal(res::Irf_Uvw, 1, 2, v);
    EXPECT_EQ(v, 1.0f);  // the third six-value row was dropped

    Load_Through_Dialog("cw ireso 1\nGEOM TRMB\n");
    kit::WDialogSelect(res::Page_Irf_Angle);
    kit::WDialogGetMenu(res::Irf_Geom, item);
    EXPECT_EQ(item, 5);
    // TRMB takes no number, so the value field beside the menu is disabled, whereas TRMF above
    // left it enabled.
    EXPECT_EQ(kit::Field_State(res::Irf_Geom_Value), kit::Field_Disabled);

    // A single D2TOF value for kind 5 lacks Dtt2: the file is refused naming the value missing,
    // never filled from the next line, and the form stays as it was.
    Load_Through_Dialog("tof ireso 5\nD2TOF 6000.0\nTWOTH 90\n");
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Error reading IRF File!\rgot.irf, line 2: \"D2TOF 6000.0\" ends before item 2"});

    // A table keeps at most 60 points and a count no larger than the points it holds.
    for (const auto& [count, lines, shown] : {std::tuple{70, 70, 60}, std::tuple{5, 3, 3}}) {
        // The announced count and the number of lines are set apart: 70 of 70 must be cut to 60,
        // and a count of 5 with 3 lines must show 3. Each line's position is its own number, so
        // the last point kept tells how many were.
        std::string t = "table ireso 4\n" + std::to_string(count) + "\n";
        for (int k = 1; k <= lines; ++k) t += std::to_string(k) + " 0.1 0.2\n";
        Load_Through_Dialog(t);
        kit::WDialogSelect(res::Page_Irf_Table);
        int points = 0;
        kit::WDialogGetInteger(res::Irf_Points, points);
        EXPECT_EQ(points, shown);
        // Finds the last point shown, two to a row. For 60 that is row 30 and the second half,
        // column 6; for 3 it is row 2 and the first half, column 2.
        const int row = (shown + 1) / 2, column = shown % 2 == 1 ? 2 : 6;
        kit::WGridGetCellReal(res::Irf_Table, column, row, v);
        EXPECT_EQ(v, static_cast<float>(shown));
    }

    // The box names the file and what was wrong with it.
    fs::remove("got.irf");
    Load_Through_Dialog("");
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Error reading IRF File!\rThe file got.irf does not exist"});
    // The empty file is written here directly, because the helper takes empty content to mean that
    // it should write nothing.
    Write_File("got.irf", "");
    Load_Through_Dialog("");
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Error reading IRF File!\rgot.irf: the file is empty"});
}

// A file of no text (a program's bytes named .irf) after a good one: the box says so, and the
// form keeps the good file's title, kind and values, its bytes taken for none of them.
TEST(ResolutionDialog, AFileOfNoTextIsSaidAndLeavesTheForm)
{
    Work_Dir dir("lodsen_irf_binary");
    Write_File("good.irf", "cw ireso 1\nWAVE 1.540560 1.544390 0.5\nTHRG 5.0 0.025 120.0\n");
    // The length is given because the bytes include NULs, at which a plain literal would end. The
    // readable tail names kind 5 and a WAVE line, so a reader that skipped the bytes before it
    // would change the form and fail the checks below.
    Write_File("prog.irf", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0ireso 5\nWAVE 1 2 3\n", 40));
    Load_Through_Dialog("", "good");
    kit::WDialogSelect(res::Dialog_Resolution);
    // The second load happens in the same dialog by hand. Load_Through_Dialog would show a new
    // form, and nothing would be left of the good file to compare.
    kit::WDialogPutString(res::Irf_Name, "prog");
    kit::script::Click(res::Dialog_Resolution, res::Irf_Load);
    lodsen_tests::Pump([](int kind, const kit::Message& m) { Answer_Resolution_Dialog(kind, m); });
    // Asserted, since the next lines index the first box. The start and the end of the text are
    // checked apart, which leaves open what stands before the file name.
    ASSERT_EQ(Box_Texts().size(), 1u);
    EXPECT_EQ(Box_Texts()[0].substr(0, 33), "Error reading IRF File!\rThe file ");
    EXPECT_NE(Box_Texts()[0].find("prog.irf is not a text file"), std::string::npos) << Box_Texts()[0];
    EXPECT_EQ(lodsen_tests::Field_Text(res::Irf_Title), "cw ireso 1");
    EXPECT_EQ(Kind_Shown(), 1);
    // Still the first wavelength of good.irf; the rejected file offered 1 in this cell.
    EXPECT_EQ(kit::script::Cell_Text(res::Page_Irf_Angle, res::Irf_Wave, 1, 1), "    1.54056");
}

TEST(ResolutionDialog, TheKindIsTheOneNumberAfterTheLowerCaseWord)
{
    // The word must be lower case and may be followed by a colon, but not by an equals sign.
    // Exactly one number has to follow: "ireso 4 5" and "ireso x" both give 0, the value for no
    // kind. In the line with both spellings the upper-case word is passed over and the later one
    // counts.
    const std::pair<const char*, int> cases[] = {
        {"D1B ireso    4", 4}, {"run ireso: 4", 4}, {"ireso=4", 0}, {"IRESO 4", 0},
        {"ireso 4 5", 0},      {"no word", 0},      {"IRESO upper ireso   -1", -1}, {"ireso x", 0},
    };
    for (const auto& [line, kind] : cases) {
        EXPECT_EQ(Resolution_Kind_Of(line), kind) << line;
        // The plotter has its own function for this line. It must agree with the dialog's, or one
        // file would be of two kinds.
        EXPECT_EQ(bremtok::plotter::Irf_Kind_Of_Title(line), kind) << line;
    }
}

TEST(ResolutionDialog, SavesThatWriteNothingSayWhyAndLeaveTheOldFile)
{
    struct Case {
        int ireso;
        int page, jobt;
        std::string box;
    };
    // The first case has no page, because kind 0 is refused whatever else is filled in. The other
    // two pair a job option with a kind it does not suit, one on each page.
    const Case cases[] = {
        {0, 0, 0, "IRESO 0 names no kind of resolution: inst.irf is not written"},
        {1, res::Page_Irf_Angle, 5, "JOBT and IRESO are incompatibles!"},
        {6, res::Page_Irf_Tof, 2, "JOBT and IRESO are incompatibles!"},
    };
    for (const Case& c : cases) {
        Work_Dir dir("lodsen_irf_refused");
        // An older file is there before the save, so the test can tell a refused save from one
        // that emptied or replaced it.
        Write_File("inst.irf", "old\n");
        Save_Through_Dialog("inst", "t", c.ireso, [&] {
            if (c.page == 0) return;
            Tick(c.page, res::Irf_Jobt_Box);
            kit::WDialogPutOption(res::Irf_Jobt, c.jobt);
        });
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{c.box}) << c.ireso;
        EXPECT_EQ(Read_File("inst.irf"), "old\n");
        // One entry in the directory means that the refused save left no second file beside
        // inst.irf.
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    }
    Work_Dir dir("lodsen_irf_blank_name");
    // Two spaces count as no name at all.
    Save_Through_Dialog("  ", "t", 1, [] {});
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"You need introduce the name of the IRF file"});
    // The folder does not exist, so the name is accepted and the writing fails. The box shows the
    // name with the extension added.
    Save_Through_Dialog("no_folder/inst", "t", 1, [] {});
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"The file no_folder/inst.irf cannot be written"});
}

TEST(ResolutionDialog, TheKindAndTheCountOpenTheirPages)
{
    Work_Dir dir("lodsen_irf_pages");
    lodsen_tests::Start();
    Show_Resolution_Dialog();
    kit::script::Settle();
    kit::WMessageEnable(kit::Field_Changed, true);
    auto answer = [](int kind, const kit::Message& m) { Answer_Resolution_Dialog(kind, m); };
    // The main dialog is selected on each call because the tab state is asked of the selected
    // dialog, and the checks in between select pages.
    const auto tab = [](int page) {
        kit::WDialogSelect(res::Dialog_Resolution);
        return kit::Tab_State(res::Irf_Tabs, page);
    };
    EXPECT_EQ(tab(res::Page_Irf_Angle), kit::Field_Enabled);
    EXPECT_EQ(tab(res::Page_Irf_Tof), kit::Field_Disabled);
    EXPECT_EQ(tab(res::Page_Irf_Table), kit::Field_Disabled);
    kit::WDialogSelect(res::Page_Irf_Angle);
    // A keyword's fields stay disabled until its box is ticked, and the change is made by the
    // handler when Pump delivers the click.
    EXPECT_EQ(kit::Field_State(res::Irf_Uvw), kit::Field_Disabled);
    kit::script::Click(res::Page_Irf_Angle, res::Irf_Uvw_Box);
    lodsen_tests::Pump(answer);
    kit::WDialogSelect(res::Page_Irf_Angle);
    EXPECT_EQ(kit::Field_State(res::Irf_Uvw), kit::Field_Enabled);

    // A step to 0 is refused with its box and changes no page.
    kit::script::Step_Spinner(res::Dialog_Resolution, res::Irf_Kind, 1);
    kit::script::Step_Spinner(res::Dialog_Resolution, res::Irf_Kind, -1);
    lodsen_tests::Pump(answer);
    // Asserted, because the loop below would pass on an empty list. How many boxes the two steps
    // raise is left open; each one must carry this text.
    ASSERT_FALSE(Box_Texts().empty());
    for (const std::string& t : Box_Texts()) EXPECT_EQ(t, "Zero value is not permitted");
    kit::script::Step_Spinner(res::Dialog_Resolution, res::Irf_Kind, 4);
    lodsen_tests::Pump(answer);
    int page = 0;
    kit::WDialogSelect(res::Dialog_Resolution);
    // The new kind also brings its page to the front, besides enabling that tab and disabling the
    // angle one.
    kit::WDialogGetTab(res::Irf_Tabs, page);
    EXPECT_EQ(page, res::Page_Irf_Table);
    EXPECT_EQ(tab(res::Page_Irf_Angle), kit::Field_Disabled);
    EXPECT_EQ(tab(res::Page_Irf_Table), kit::Field_Enabled);

    // Five points take rows 1 to 3; row 3's second point is cleared and locked, rows past it too.
    kit::WDialogSelect(res::Page_Irf_Table);
    // Typed before the count is raised, into the cell that will belong to the sixth point. With a
    // count of 5 that point is beyond the end, so the text must be gone afterwards.
    kit::WGridPutCellString(res::Irf_Table, 6, 3, "9");
    kit::script::Step_Spinner(res::Page_Irf_Table, res::Irf_Points, 5);
    lodsen_tests::Pump(answer);
    kit::WDialogSelect(res::Page_Irf_Table);
    EXPECT_EQ(kit::Field_State(res::Irf_Table), kit::Field_Enabled);
    for (int r : {1, 2, 3, 4, 30})
        for (int c : {1, 4, 5, 8}) {
            // Row 3 is the half-used one: its columns 1 to 4 hold point 5 and stay open, columns 5
            // to 8 would be point 6. Rows 4 and 30 stand for those past it, 30 being the last of a
            // table of 60 points.
            const bool locked = r > 3 || (r == 3 && c >= 5);
            EXPECT_EQ(kit::WInfoGridCell(res::Irf_Table, c, r), locked ? kit::Field_Read_Only : kit::Field_Enabled)
                << r << " " << c;
        }
    std::string cell;
    kit::WGridGetCellString(res::Irf_Table, 6, 3, cell);
    EXPECT_TRUE(halvane::text::Is_Blank(cell));
    // Back to a count of 0, where the grid as a whole is disabled.
    kit::script::Step_Spinner(res::Page_Irf_Table, res::Irf_Points, -5);
    lodsen_tests::Pump(answer);
    kit::WDialogSelect(res::Page_Irf_Table);
    EXPECT_EQ(kit::Field_State(res::Irf_Table), kit::Field_Disabled);
}

}  // namespace

namespace {

// What brk2k's reader takes from a file, on a job that first says neutrons (so a JOBT line that
// is dropped shows).
std::vector<float> Engine_Values(const std::string& file, int ireso)
{
    EXPECT_EQ(Fresh_Job_Model(), "");
    auto& job = Job();
    job.Flags.N_Patterns = 1;
    job.Flags.Nph = 1;
    auto& ps = job.Patterns;
    ps.Res(1) = ireso;
    ps.Uni(1) = ireso >= 5 ? 1 : 0;
    // Each starting value differs from what the test files set, so the first number returned shows
    // whether a JOBT line was applied.
    ps.Job(1) = ireso >= 5 ? -3 : 1;
    ps.Irf_File(1) = file;
    bremtok::engine::Read_Resolution_File(1);
    EXPECT_FALSE(job.Error.Error_Flag) << job.Error.Error_Text.trimmed();
    const auto& r = job.Resolution;
    // The order has no meaning beyond being the same in both calls: callers compare two such lists
    // and never pick out an entry.
    std::vector<float> v = {static_cast<float>(ps.Job(1)), ps.Lambda1(1), ps.Lambda2(1), ps.Lambda_Weight(2, 1),
                            ps.Thmin(1), ps.Step(1), ps.Thmax(1), static_cast<float>(ps.Ilo(1)), ps.PSD(1), ps.Rpolarz(1),
                            ps.Cthm(1), static_cast<float>(ps.Npr(1)), r.Bank_Angle_i(1), r.Dtt1_i(1), r.Dtt2_i(1),
                            r.Sig2_i(1), r.Sig1_i(1), r.Sig0_i(1), static_cast<float>(r.Irf_Npts(1))};
    for (int s : {15, 16, 17}) v.push_back(job.Phase_Params.Phase_Par(1, s, 1));
    for (int w = 1; w <= 2; ++w)
        for (const auto* t : {&r.U_inst, &r.V_inst, &r.W_inst, &r.X_inst, &r.Y_inst, &r.Z_inst}) v.push_back((*t)(w, 1));
    // The table points are added by count, so lists from files with different numbers of points
    // differ in length as well as in the count stored above.
    for (int k = 1; k <= r.Irf_Npts(1); ++k) v.insert(v.end(), {r.Irf_Pos(k, 1), r.Irf_Sig(k, 1), r.Irf_Gam(k, 1)});
    v.insert(v.end(), {r.Irf_SL(1, 1), r.Irf_DL(1, 1)});
    return v;
}

// The resolution-file command of the menu on a file: Browse chooses it, Load shows it, Save
// writes it back over itself, Exit closes the dialog.
void Load_And_Save_Through_The_Menu(const std::string& file)
{
    lodsen_tests::Start();
    // The answer to the file chooser must be waiting before Browse is served.
    kit::script::Answer(kit::Common_OK, (fs::current_path() / file).string());
    // The whole visit is queued before the menu command, because the command serves the dialog to
    // its end. The order carries the test: Load needs the name Browse put in, Save the values Load
    // showed, and Exit lets the command return.
    for (int b : {res::Irf_Browse, res::Irf_Load, res::Irf_Save, res::Irf_Exit}) {
        kit::Message m;
        m.win = res::Dialog_Resolution;
        m.value1 = b;
        kit::script::Queue(kit::Push_Button, m);
    }
    kit::Message menu;
    menu.value1 = res::Menu_Resolution_File;
    bremtok::editor::Serve_Message(kit::Menu_Select, menu);
}

}  // namespace

// Hand-written files with more digits than the dialog's formats, a JOBT word brk2k reads as
// X-rays and each geometry word: through the menu's dialog and back, brk2k's reader gets the
// same values, the plotter's reader the same geometry, and the file shows no float noise.
TEST(ResolutionDialog, HandWrittenFilesLoadedAndSavedThroughTheMenuReadTheSameInBrk2k)
{
    Work_Dir dir("lodsen_irf_hand_written");
    struct Case {
        int ireso;
        std::string text;
        std::vector<std::string> saved_lines;
    };
    // saved_lines lists just the lines whose rewritten form is of interest; they are searched for,
    // not compared with the whole file. XRAY and XRD both come back as XR, and 0.0010 in the table
    // becomes 0.001000.
    const Case cases[] = {
        {1,
         "cw ireso 1\nJOBT XRAY\nWAVE 1.540560 1.544390 0.5\nTHRG 5.0 0.025 120.0\nGEOM BRAG\nCTHM 0.7998\n"
         "ASYM 0.0123 0.0234\n 0.004133 -0.007618 0.006255 0.018961 0.000000 0.000000\n",
         {"JOBT XR", "WAVE       1.54056      1.54439      0.5000", "THRG       5.0000      0.0250    120.0000",
          "GEOM BRAG", "     0.004133    -0.007618     0.006255     0.018961     0.00000     0.00000"}},
        {3, "synchrotron ireso 3\nJOBT XRD\nPROF 5 0.55 0.125 0.2\nGEOM SYNC 0.925\nUVW\n",
         {"JOBT XR", "PROF      5         0.5500      0.1250      0.2000", "GEOM SYNC       0.9250"}},
        // A profile without shapes keeps the file's three numbers.
        {1, "tch ireso 1\nPROF 7 0.5000 0.1000 0.2000\nUVW\n", {"PROF      7         0.5000      0.1000      0.2000"}},
        {2, "psd ireso 2\nJOBT NEUT\nGEOM PSD 12.5\nRKK 0.95\nUVW\n", {"JOBT NEUT", "GEOM PSD      12.5000", "RKK       0.9500"}},
        {-1, "transmission ireso -1\nGEOM TRMF 0.35\nUVW\n", {"GEOM TRMF       0.3500"}},
        {1, "flat plate ireso 1\nGEOM TRMB\nUVW\n", {"GEOM TRMB"}},
        {2, "debye ireso 2\nGEOM DEBY\nUVW\n", {"GEOM DEBY"}},
        {4, "table ireso 4\n3\n10.125 0.012345 0.0010\n20.0 0.02 0.002\n30.5 0.0305 0.00305\n",
         {"        10.1250       0.012345       0.001000", "        30.5000       0.030500       0.003050"}},
        {5, "tof ireso 5\nJOBT TOF\nTWOTH 145.123\nTOFRG 1000 2.5 20000\nD2TOF 6000.5 -1.25\nSIGMA 10.5 20.25 0.125\n",
         {"TWOTH      145.12300", "D2TOF     6000.50000      -1.25000", "SIGMA       10.50000      20.25000       0.12500"}},
    };
    // Copied, not referenced, because the text is changed in the loop. A last line "UVW" is a
    // placeholder, replaced by a row of six numbers before the file is written.
    for (Case c : cases) {
        SCOPED_TRACE(c.text);
        if (c.text.ends_with("UVW\n")) c.text = Edited(c.text, {{"UVW\n", "0.004 -0.005 0.003 0.0 0.03 0.0\n"}});
        Write_File("hand.irf", c.text);
        // Has to be read before the menu visit, which saves over the same file.
        const std::vector<float> before = Engine_Values("hand.irf", c.ireso);
        Load_And_Save_Through_The_Menu("hand.irf");
        EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Resolution));
        const std::string saved = Read_File("hand.irf");
        // Looks for the start of a negative exponent, the form a float such as 2.5000000372E-02
        // would take.
        EXPECT_EQ(saved.find("E-0"), std::string::npos) << saved;
        // The line end is part of the search, so extra digits or values after the expected line do
        // not pass.
        for (const std::string& line : c.saved_lines) EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << "\n" << saved;
        // The floats are compared exactly, without a tolerance: the digits written must read back
        // as the very same numbers.
        EXPECT_EQ(Engine_Values("hand.irf", c.ireso), before) << saved;
        // The plotter's reader takes the geometry and its number as the engine does.
        bremtok::plotter::Irf_Fit_Parameters p;
        std::string message;
        ASSERT_EQ(bremtok::plotter::Read_IRF_Fit_Parameters("hand", p, message), 0) << message;
        // This is still the model from the Engine_Values call just made on the saved file, so both
        // readers have read the same text.
        const auto& job = Job();
        if (p.geom_flag == 1) {
            ASSERT_GE(p.geometry, 1);
            // The plotter numbers the geometries from 1 and the shared table counts from 0. The
            // table's ilo is the engine's number for the word, so the two are compared through it.
            EXPECT_EQ(halvane::resolution::Geometry_Words[static_cast<std::size_t>(p.geometry - 1)].ilo, job.Patterns.Ilo(1));
            // The number after the word means different things: the engine keeps it in Rpolarz for
            // geometry 3 and in PSD for 4 and 6. Other geometries are not compared here.
            if (p.geometry == 3) { EXPECT_FLOAT_EQ(p.geometry_value, job.Patterns.Rpolarz(1)); }
            if (p.geometry == 4 || p.geometry == 6) { EXPECT_FLOAT_EQ(p.geometry_value, job.Patterns.PSD(1)); }
        }
    }
}

// A loaded file's values show with their own digits: a step of 0.025 reads 0.0250, not
// 2.5000000372E-02, a wavelength of 1.544390 reads 1.54439.
TEST(ResolutionDialog, ALoadShowsTheFilesDigits)
{
    Work_Dir dir("lodsen_irf_shown_digits");
    Load_Through_Dialog("cw ireso 1\nWAVE 1.540560 1.544390 0.5\nTHRG 5.0 0.025 120.0\n");
    EXPECT_EQ(kit::script::Cell_Text(res::Page_Irf_Angle, res::Irf_Thrg, 2, 1), "    0.0250");
    // Four decimals are shown where they are enough, as in 0.0250 and 0.5000, and a fifth where
    // the value needs it. The trailing zero of 1.544390 is not shown.
    EXPECT_EQ(kit::script::Cell_Text(res::Page_Irf_Angle, res::Irf_Wave, 2, 1), "    1.54439");
    EXPECT_EQ(kit::script::Cell_Text(res::Page_Irf_Angle, res::Irf_Wave, 3, 1), "    0.5000");
}

// The name typed with its extension is the same file: it loads, and a save writes it back.
TEST(ResolutionDialog, ANameTypedWithItsExtensionLoadsAndSavesThatFile)
{
    Work_Dir dir("lodsen_irf_name_with_extension");
    const std::string text = "d5000 ireso 1\nPROF 7 0.5000 0.1000 0.2000\nWAVE 1.540560 1.544390 0.5\n";
    Write_File("d5000.irf", text);
    Load_Through_Dialog("", "d5000.irf");
    // The name field still holds d5000.irf, so the save meets the typed extension as the load did.
    kit::script::Click(res::Dialog_Resolution, res::Irf_Save);
    lodsen_tests::Pump([](int kind, const kit::Message& m) { Answer_Resolution_Dialog(kind, m); });
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
    EXPECT_EQ(Kind_Shown(), 1);
    // An extension added blindly would have made this second file and left the first untouched.
    EXPECT_FALSE(fs::exists("d5000.irf.irf"));
    const std::string saved = Read_File("d5000.irf");
    // The shapes of this profile come back as the file had them, unlike those typed by hand for
    // option 10, which are written as zeros.
    EXPECT_NE(saved.find("PROF      7         0.5000      0.1000      0.2000\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("WAVE       1.54056      1.54439      0.5000\n"), std::string::npos) << saved;
}
