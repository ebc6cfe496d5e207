// The fit job and its .pik job file: the vector layout of both kinds with its names, the file
// lines and names each writer makes, write-read-write identity (150 background points too), the
// reader's rules (kind from line 2, counts, defaults) and every refusal with its message.
#include <vector>

#include "files_session.h"
#include "plotter/fitting/fit_job.h"

namespace {

using namespace pendrake_test;

// A files session that starts from a blank fit job. The job, its conditions and its parameter
// vector are reached through functions that return shared objects, so values set by one test would
// still be there for the next unless the constructor replaced them. The background and peak tables
// are left alone here: Fill writes them and Read clears them.
struct Job_Session : Files_Session {
    Job_Session()
    {
        pd::Job() = pd::Fit_Job{};
        pd::Fit_Conditions() = halvane::lsq::LSQ_Conditions_Type{};
        pd::Fit_Vector() = halvane::lsq::LSQ_State_Vector_Type{};
        kit::script::Reset();
    }
    // A job of nbac background points from x0 on and three peaks, the second unticked.
    void Fill(bool cw, int nbac, float x0, float step)
    {
        // Each field gets its own recognisable value, so that a swapped column or flag shows up in
        // the expected file lines. The vector is built last, since it is laid out from the job,
        // background and peaks set before it.
        pd::Fit_Job& j = pd::Job();
        j.lambda = {1.5406f, 1.5444f};
        j.ratio = 0.5f;
        j.ratio_code = 1;
        j.asym = {0.0123f, -0.004f};
        j.asym_code = {1, 0};
        // The same six slots serve both kinds. In the constant-wavelength file they come out as U,
        // V, W, Z, Eta0 and X; in the time-of-flight file they run from Global-Alpha to Eta.
        j.glob = cw ? std::array{0.02f, -0.01f, 0.005f, 0.0f, 0.4f, 0.001f}
                    : std::array{0.7f, 0.3f, 12.5f, 3.6067f, 0.25f, 0.1f};
        j.glob_code = {1, 1, 1, 0, 1, 0};
        j.d2tof = 5021.37f;
        j.nbac = nbac;
        pd::Background_Points& b = pd::Background();
        b.nbkg = nbac;
        for (int i = 0; i < nbac; ++i) {
            b.bkg_x[i] = x0 + step * static_cast<float>(i);
            b.bkg_y[i] = 100.0f + 0.25f * static_cast<float>(i);
            // Flags alternate 0, 1, 0, 1 along the points, so a flag written beside the wrong
            // point is noticed.
            j.bg_code[i] = i % 2;
        }
        pd::Fit_Peak_Table& t = pd::Fit_Peaks();
        // The range ends are exactly the first and last background points. The reader widens a
        // range to its background, so this choice leaves the range unchanged when the file is read
        // back.
        t.region.xl_fit = x0;
        t.region.xr_fit = x0 + step * static_cast<float>(nbac - 1);
        t.npeaks_fit = 3;
        for (int k = 0; k < 3; ++k) {
            pd::Fit_Peak& p = t.peaks[k];
            p = pd::Fit_Peak{};
            // Peaks stand 1.5, 2.5 and 3.5 steps after x0. With x0 = 20 and step 10 they are at
            // 35, 45 and 55, the last two height multiples being 2469 and 3703.5. With two
            // background points they lie beyond the range's end at 30 and are still written.
            p.x = x0 + step * (1.5f + static_cast<float>(k));
            p.height = 1234.5f * static_cast<float>(k + 1);
            p.fwhm = 0.01f * static_cast<float>(k);
            p.eta = -0.02f;
            // These two reach only the time-of-flight file, as its alpha and beta shifts (0.0030
            // and -0.5000). A constant-wavelength peak line has just position, intensity, width
            // shift and eta shift.
            p.x_half = 0.003f;
            p.y_half = -0.5f;
            // The fourth and sixth flags are set here and the others stay as a default Fit_Peak
            // has them, which the time-of-flight line shows as 1 1 1 1 0 1.
            p.code_4 = 1;
            p.code_6 = 1;
            p.use = k == 1 ? 0 : 1;
        }
        pd::Fit_Conditions().Maxfun = 25;
        pd::Fit_Conditions().Weight = 0;
        pd::Fit_Conditions().Corrmax = 40;
        pd::Fit_Conditions().Constr = true;
        // Percent is written as a whole number: 12.6 appears in the counts line as 13.
        pd::Fit_Conditions().Percent = 12.6f;
        if (cw)
            pd::Set_Fit_Vector_CW();
        else
            pd::Set_Fit_Vector_TOF();
    }
    // Reads the file into a cleared job and tables; the boxes it showed.
    std::vector<std::string> Read(const std::string& file, bool expect_error)
    {
        // Only the tables are cleared here. The job and the fit conditions keep what they held, so
        // a caller that wants a blank job assigns one first, and a condition set before the call
        // can be checked for surviving it.
        pd::Background() = pd::Background_Points{};
        pd::Fit_Peaks() = pd::Fit_Peak_Table{};
        pd::Peaks() = pd::Peak_List{};
        // Resetting the script just before the read leaves only this read's boxes to return.
        kit::script::Reset();
        bool error = false;
        pd::Read_Pik_File(file, error);
        EXPECT_EQ(error, expect_error) << file;
        return kit::script::Box_Texts();
    }
};

// Splits the file at newlines. A newline at the very end adds no empty last entry, so the line
// count equals the number of written lines.
std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> lines;
    std::istringstream in(Text_Of(file));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(Fit_Job, Vector_Layout_Skips_Unticked_Peaks_And_Numbers_Names_By_Used_Peaks)
{
    Job_Session s;
    s.Fill(true, 3, 20.0f, 1.0f);
    const auto& v = pd::Fit_Vector();
    // Nine leading entries (the ratio, two asymmetries, six globals), three background points and
    // four entries for each of the two ticked peaks make 20.
    EXPECT_EQ(v.Num_Par, 9 + 3 + 2 * 4);
    // Entries are numbered from 1: globals fill 1 to 9, background 10 to 12, the first used peak
    // 13 to 16 and the second 17 to 20. Entry 21 must be blank, which shows that nothing was laid
    // out for the unticked peak.
    const std::vector<std::pair<int, std::string>> names = {
        {1, "Ka2/Ka1-ratio"}, {3, "Asym-2(D_L)"}, {9, "X-PV"}, {10, "background_1"}, {12, "background_3"},
        {13, "Bragg_Pos_1"}, {17, "Bragg_Pos_2"}, {18, "Intensity_2"}, {19, "Shf_Gamma_2"}, {20, "Shf_EtaPV_2"}, {21, ""}};
    for (const auto& [k, name] : names) EXPECT_EQ(v.Param_Name[k - 1].trimmed(), name) << k;
    EXPECT_FLOAT_EQ(v.Value[16], 20.0f + 3.5f);  // the third peak, second used
    EXPECT_FLOAT_EQ(v.Value[17], 3 * 1234.5f);
    // Entries 2 and 3 are the asymmetries, whose flags Fill sets to 1 and 0.
    EXPECT_EQ(v.Code[1], 1);
    EXPECT_EQ(v.Code[2], 0);
    s.Fill(false, 2, 5000.0f, 100.0f);
    // Time of flight has no ratio or asymmetry entries but six per peak, so the total is again 20.
    // As the count cannot tell the two layouts apart, the names below do: v refers to the shared
    // vector and sees the second Fill.
    EXPECT_EQ(v.Num_Par, 6 + 2 + 2 * 6);
    const std::vector<std::pair<int, std::string>> tof = {
        {1, "Global-alpha"}, {6, "Global-eta"}, {8, "background_2"}, {9, "TOF___Pos_1"}, {12, "Shf_Alpha_1"},
        {13, "Shf__Beta_1"}, {20, "Shf___Eta_2"}, {21, ""}};
    for (const auto& [k, name] : tof) EXPECT_EQ(v.Param_Name[k - 1].trimmed(), name) << k;
}

TEST(Fit_Job, Constant_Wavelength_File_Lines)
{
    Job_Session s;
    s.Fill(true, 2, 20.0f, 10.0f);
    const pd::Pik_Written w = pd::Write_Pik_CW(1.234567f, s.Path("pbso4.dat"), "PbSO4 room temperature   ");
    ASSERT_TRUE(w.written) << w.message;
    // The range ends are named in tenths of a degree with four digits: 20.0 gives 0200 and 30.0
    // gives 0300.
    EXPECT_EQ(w.file, s.Path("pbso4-0200-0300.pik"));
    // The title loses its trailing blanks, and the peak count is 2 because the unticked peak at 45
    // is neither counted nor listed.
    const std::vector<std::string> expected = {
        "PbSO4 room temperature",
        "! Ang_init   Ang_fin  Nbac Npeak  Ncyc   Inte  Inst  Jobt  Cont Weight Corr Constr   Percent",
        "   20.0000   30.0000     2     2    25     0     0     0     0    40     1    13",
        "    1.540600    1.544400  <=  Lambda1 & Lambda2",
        "!  Global Profile Parameters:",
        "      0.500000     1      <= Kalph2/Kalph1 ratio  &  Flag ",
        "      0.012300     1      <= Asymmetry-1(S_L)     &    '  ",
        "     -0.004000     0      <= Asymmetry-2(D_L)     &    '  ",
        "      0.020000     1      <= Parameter  U         &    '  ",
        "     -0.010000     1      <= Parameter  V         &    '  ",
        "      0.005000     1      <= Parameter  W         &    '  ",
        "      0.000000     0      <= Parameter  Z         &    '  ",
        "      0.400000     1      <= Parameter Eta0       &    '  ",
        "      0.001000     0      <= Parameter  X         &    '  ",
        "!  Background Parameters:",
        "!     2Theta        Background   Flag ",
        "       20.0000      100.0000     0",
        "       30.0000      100.2500     1",
        "!  Reflection Parameters:",
        "!       2Theta     Intensity    Shift-FWHM     Shift-Eta    Flags ",
        "     35.000000      1234.500      0.000000     -0.020000  1  1  1  1",
        "     55.000000      3703.500      0.020000     -0.020000  1  1  1  1",
        "!  Chi2 =       1.234567"};
    EXPECT_EQ(Lines(w.file), expected);
}

TEST(Fit_Job, Time_Of_Flight_File_Lines_And_Names_Until_Stem_99)
{
    Job_Session s;
    s.Fill(false, 2, 5000.0f, 100.0f);
    const pd::Pik_Written w = pd::Write_Pik_TOF(2.5f, s.Path("run.x.gss"), "bank 1");
    ASSERT_TRUE(w.written) << w.message;
    // Only the last extension is dropped, so the inner dot of run.x stays.
    EXPECT_EQ(w.file, s.Path("run.x.pik"));
    const std::vector<std::string> lines = Lines(w.file);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[2], "      5000.0000      5100.0000     2     2    25     0     0     0     0    40     1    13");
    EXPECT_EQ(lines[3], "   5021.370117  <=  d to T.O.F. coefficient");
    EXPECT_EQ(lines[5], "        0.7000     1      <= Global-Alpha &  Flag ");
    EXPECT_EQ(lines[10], "        0.1000     0      <= Eta          &       ");
    EXPECT_EQ(lines[16], "!    TOF-Bragg     Intensity   Shift-sigma   Shift-alpha    Shift-beta    Shift-eta   Flags");
    EXPECT_EQ(lines[17], "     5150.0000     1234.5000        0.0000        0.0030       -0.5000       -0.0200   1 1 1 1 0 1");
    EXPECT_EQ(lines[19], "!  Chi2 =       2.500000");
    // A name already taken is not overwritten: the same call now moves on to _01, then to _02.
    EXPECT_EQ(pd::Write_Pik_TOF(2.5f, s.Path("run.x.gss"), "bank 1").file, s.Path("run.x_01.pik"));
    EXPECT_EQ(pd::Write_Pik_TOF(2.5f, s.Path("run.x.gss"), "bank 1").file, s.Path("run.x_02.pik"));
    // Empty files are enough to occupy the remaining numbers, since the writer looks at whether a
    // name exists and not at its content.
    for (int k = 3; k <= 99; ++k) s.Write("run.x_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".pik", "");
    const pd::Pik_Written full = pd::Write_Pik_TOF(2.5f, s.Path("run.x.gss"), "bank 1");
    EXPECT_FALSE(full.written);
    EXPECT_EQ(full.message, "No free job file name left: " + s.Path("run.x") + "_01.pik to " + s.Path("run.x") +
                                "_99.pik exist");
}

TEST(Fit_Job, Constant_Wavelength_Names_Follow_The_Last_Background_Point)
{
    struct Case {
        std::string source;
        float xl, last_bkg;
        std::string file;
    };
    // The factor hangs on the last background point and not on the range's end: up to 180.0 the
    // ends are multiplied by 10, while at 180.1 they are taken as whole degrees, 180.5 giving
    // 0180. Fractions are cut, so 5.55 becomes 55.5 and then 0055. A number that does not fit four
    // digits, such as -10 or 10000, becomes four asterisks. A leading dot does not start an
    // extension.
    const std::vector<Case> cases = {
        {"a.dat", 10.0f, 180.0f, "a-0100-1805.pik"},   // the range end 180.5 under factor 10
        {"a.dat", 10.0f, 180.1f, "a-0010-0180.pik"},
        {"b", 5.55f, 100.0f, "b-0055-1005.pik"},       // no extension
        {".hidden", -1.0f, 100.0f, ".hidden-****-1005.pik"},
        {"c.d.xy", 1000.0f, 100.0f, "c.d-****-1005.pik"}};
    for (const Case& c : cases) {
        Job_Session s;
        s.Fill(true, 2, c.xl, 1.0f);
        // Set after Fill, which would otherwise place the second point one step after xl. With two
        // points, index 1 is the last.
        pd::Background().bkg_x[1] = c.last_bkg;
        pd::Fit_Peaks().region.xr_fit = 100.5f;
        if (c.last_bkg >= 180.0f) pd::Fit_Peaks().region.xr_fit = 180.5f;
        EXPECT_EQ(pd::Write_Pik_CW(1.0f, s.Path(c.source), "t").file, s.Path(c.file)) << c.source;
    }
}

TEST(Fit_Job, Files_Read_Back_And_Write_Again_Byte_For_Byte)
{
    struct Case {
        bool cw;
        int nbac;
    };
    for (const Case& c : std::vector<Case>{{true, 4}, {false, 4}, {true, 150}, {false, 150}}) {
        Job_Session s;
        s.Fill(c.cw, c.nbac, c.cw ? 20.0f : 5000.0f, c.cw ? 0.5f : 50.0f);
        // Both writes use the same chi-square and title, so a difference in the text can come only
        // from what was read back.
        const auto write = [&] {
            return c.cw ? pd::Write_Pik_CW(3.5f, s.Path("p.dat"), "title") : pd::Write_Pik_TOF(3.5f, s.Path("p.dat"), "title");
        };
        const pd::Pik_Written first = write();
        ASSERT_TRUE(first.written);
        // The text is taken before the second write, so the comparison holds even if that write
        // reuses the file name.
        const std::string text = Text_Of(first.file);
        // With the job blanked, its wavelengths, globals and flags in the second file must have
        // come from the first.
        pd::Job() = pd::Fit_Job{};
        EXPECT_TRUE(s.Read(first.file, false).empty());
        // Two and not three: the unticked peak never reached the file. The reader fills the plain
        // peak list with the same two.
        EXPECT_EQ(pd::Fit_Peaks().npeaks_fit, 2);
        EXPECT_EQ(pd::Peaks().npeaks, 2);
        EXPECT_EQ(pd::Background().nbkg, c.nbac);
        EXPECT_TRUE(pd::Job().from_pik);
        EXPECT_EQ(pd::Job().title.trimmed(), "title");
        if (c.cw) {
            EXPECT_FLOAT_EQ(pd::Job().lambda[1], 1.5444f);  // a doublet stays a doublet
            // The vector is rebuilt from the tables just read before writing again, as Fill did
            // before the first write.
            pd::Set_Fit_Vector_CW();
        } else {
            pd::Set_Fit_Vector_TOF();
        }
        const pd::Pik_Written second = write();
        ASSERT_TRUE(second.written);
        EXPECT_EQ(Text_Of(second.file), text) << c.cw << " " << c.nbac;
    }
}

TEST(Fit_Job, Reader_Rules_For_Kind_Range_And_Conditions)
{
    Job_Session s;
    // Set after the session's constructor, which blanks the conditions, so that the check below
    // can tell an indicator of 0 from a cleared one.
    pd::Fit_Conditions().Constr = true;
    // A comment above the header is taken as line 2, which lacks "Ang_init": a time-of-flight job,
    // its line 4 giving d2tof alone.
    const std::string tof = s.Write("k.pik",
                                    "t\n! a comment above the header\n! Ang_init\n 10.0 50.0 2 1 7 0 1 0 2 0 0 5.0\n"
                                    " 1.54 1.54\n"
                                    "0.7 1\n0.3 1\n1 0\n2 0\n3 0\n0.1 0\n"
                                    "5.0 10 1\n60.0 12 0\n"
                                    "30.0, 100.0, 0 0 0 0 1 1 1 1 0 1 trailing words\n");
    EXPECT_TRUE(s.Read(tof, false).empty());
    const pd::Fit_Job& j = pd::Job();
    EXPECT_FLOAT_EQ(j.d2tof, 1.54f);
    EXPECT_EQ(j.jobt, 1);
    EXPECT_EQ(pd::Fit_Conditions().Maxfun, 7);
    EXPECT_EQ(pd::Fit_Conditions().Weight, 2);
    EXPECT_EQ(pd::Fit_Conditions().Corrmax, 50);   // below 1 becomes 50
    EXPECT_TRUE(pd::Fit_Conditions().Constr);      // indicator 0 does not clear it
    EXPECT_FLOAT_EQ(pd::Fit_Conditions().Percent, 5.0f);
    // The header gives 10 to 50 while the background points are at 5 and 60, so both ends move
    // outwards.
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().region.xl_fit, 5.0f);  // widened to the background
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().region.xr_fit, 60.0f);
    // The peak line holds six values and then six flags. Commas separate items as blanks do, and
    // the words after the twelfth item are ignored.
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().peaks[0].y_half, 0.0f);
    EXPECT_EQ(pd::Fit_Peaks().peaks[0].code_5, 0);
    EXPECT_EQ(pd::Fit_Peaks().peaks[0].code_6, 1);
    EXPECT_EQ(j.bg_code[1], 0);
    // No background: the range stays as written.
    const std::string none = s.Write("n.pik", "t\n!\n 10.0 50.0 0 0 7 0 1 0 2 0 0 5.0\n 2000\n1 0\n1 0\n1 0\n1 0\n1 0\n1 0\n");
    // With zero points and zero peaks the file may end right after its six globals.
    EXPECT_TRUE(s.Read(none, false).empty());
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().region.xl_fit, 10.0f);
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().region.xr_fit, 50.0f);
}

TEST(Fit_Job, Reader_Refusals_Name_Their_Place)
{
    const std::string cw = "t\n! Ang_init\n";
    const std::string counts = " 10.0 50.0 1 1 7 0 1 0 2 40 1 5.0\n";
    const std::string lambda = " 1.54 1.544\n";
    const std::string globals = "0.5 1\n0.01 0\n0.02 0\n1 1\n2 1\n3 1\n4 1\n5 1\n6 1\n";
    // "@" stands for the file; each message names the line it failed on with the item or word (a
    // value left out is never taken from the label after it), or where the file ended.
    struct Case {
        std::string name, content, message;
    };
    const std::vector<Case> cases = {
        {"empty", "", "  => Error in pik input file at reading TITLE !\r@ is empty"},
        {"comments", "! a\n! b\n", "  => Error in pik input file at reading TITLE !\r@ ends after line 2"},
        {"title only", "t\n", " => Error at reading: tof/2theta_ini, tof/2theta_fin, n_ba, etc !\r@ ends after line 1"},
        {"short counts", cw + " 10.0 50.0 1 1 7\n",
         " => Error at reading: tof/2theta_ini, tof/2theta_fin, n_ba, etc !\r@, line 3: \"10.0 50.0 1 1 7\" ends before item 6"},
        {"no lambda", cw + counts, " => Error at reading: Lambda1,Lambda2 or d2tof !\r@ ends after line 3"},
        {"bad lambda", cw + counts + " 1.54 x\n", " => Error at reading: Lambda1,Lambda2 or d2tof !\r@, line 4, item 2: \"x\" is not a number"},
        {"301 points", cw + " 10.0 50.0 301 1 7 0 1 0 2 40 1 5.0\n" + lambda, " => Error: too many background parameters !\rLine 3 of @"},
        {"negative points", cw + " 10.0 50.0 -1 1 7 0 1 0 2 40 1 5.0\n" + lambda,
         " => Error: negative number of background parameters !\rLine 3 of @"},
        {"301 peaks", cw + " 10.0 50.0 1 301 7 0 1 0 2 40 1 5.0\n" + lambda, " => Error: too many peak parameters !\rLine 3 of @"},
        {"negative peaks", cw + " 10.0 50.0 1 -2 7 0 1 0 2 40 1 5.0\n" + lambda,
         " => Error: negative number of peak parameters !\rLine 3 of @"},
        {"ratio", cw + counts + lambda + "0.5 x <= ratio\n", " => Error at reading Ka2/Ka1 ratio: 0.5 x <= ratio\r@, line 5, item 2: \"x\" is not a number"},
        {"asymmetry", cw + counts + lambda + "0.5 1\n0.01\n", " => Error at reading asymmetry parameter: 0.01\r@, line 6: \"0.01\" ends before item 2"},
        // Cut short: the message names no line that read well.
        {"global", cw + counts + lambda + "0.5 1\n0.01 0\n0.02 0\n1 1\n", " => Error at reading global parameter:\r@ ends after line 8"},
        {"background", cw + counts + lambda + globals + "10.0 5.0\n",
         " => Error at reading background parameter: 10.0 5.0\r@, line 14: \"10.0 5.0\" ends before item 3"},
        {"peak", cw + counts + lambda + globals + "10.0 5.0 1\n! p\n30.0 100 0 0 1 1\n",
         " => Error at reading peak parameter: 30.0 100 0 0 1 1\r@, line 16: \"30.0 100 0 0 1 1\" ends before item 7"},
        {"no peak", cw + counts + lambda + globals + "10.0 5.0 1\n! p\n", " => Error at reading peak parameter:\r@ ends after line 15"}};
    for (const Case& c : cases) {
        Job_Session s;
        const std::string file = s.Write("f.pik", c.content);
        std::string message = c.message;
        // Replaces each "@" until none is left, which needs a path without that character.
        for (std::size_t at; (at = message.find('@')) != std::string::npos;) message.replace(at, 1, file);
        // The whole list is compared, so a refusal must show exactly one box.
        EXPECT_EQ(s.Read(file, true), std::vector<std::string>{message}) << c.name;
        // A refused count, such as 301 or -2, must not be left in the tables, where it would serve
        // as a loop bound.
        EXPECT_LE(pd::Fit_Peaks().npeaks_fit, pd::Max_Picks);
        EXPECT_GE(pd::Job().nbac, 0);
    }
    Job_Session s;
    // A file that cannot be opened has its own message, with no line or item to name.
    EXPECT_EQ(s.Read(s.Path("missing.pik"), true), std::vector<std::string>{"ERROR opening the file: " + s.Path("missing.pik")});
}

}  // namespace
