// Pairdist on damaged copies of a job, the cases the one damage table does not hold: a Qmax past
// its range, an observed curve in the plain-column layout or a restraint file that cannot be read
// or holds no data where data stand, each refused with its file and line, status 1 and the earlier
// results as they were; the largest Qmax cuts nothing, as no Qmax does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"

namespace {

const std::string Cu_Job = "PATTERN_1 1\nJOBTYPE X\nPDFGETFILE cu.gr\nPDF_RANGE 1 0.01 20\nPHASE_1 1\nTITLE copper\n"
                           "Cell 3.615 3.615 3.615 90 90 90\nSpgr F m -3 m\nAtom Cu1 Cu 0 0 0 0.5 1.0\n";

std::string Edit(const std::string& from, const std::string& to) { return bremtok_test::Edited(Cu_Job, {{from, to}}); }

TEST(PairdistDamagedInput, ValuesThatAreNoNumberAreRefusedWithTheirLine)
{
    const std::vector<bremtok_test::Damaged_Case> cases = {
        // A Qmax is of 1/A: none is 1e38.
        {"qmax_past_its_range", {{"cu.kvf", Edit("PHASE_1 1\n", "QMAX 1e38\nPHASE_1 1\n")}}, {"cu", "calc"},
         " => Error reading the QMAX line: cu.kvf, line 5, item 1 (Qmax): \"1e38\" is outside its range 0 to 1000 1/A"},
        // A word in Biso or Occ ended the atom's numbers, and the field took its default in silence.
        {"biso_a_word", {{"cu.kvf", Edit("0 0 0 0.5 1.0", "0 0 0 x 1.0")}}, {"cu", "calc"},
         "cu.kvf, line 9, item 7 (Biso): \"x\" is not a number"},
        {"occupancy_a_letter_for_a_digit", {{"cu.kvf", Edit("0 0 0 0.5 1.0", "0 0 0 0.5 O.60")}}, {"cu", "calc"},
         "cu.kvf, line 9, item 8 (Occ): \"O.60\" is not a number"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_PAIRDIST, c,
                                        {{"cu_pdf.out", "good listing\n"}, {"cu.prf", "good profile\n"},
                                         {"cu_pairs.lst", "good pairs\n"}});
}

// r and G(r) of a short curve, one point a line.
std::string Curve()
{
    std::string text = "# r G\n";
    for (int k = 0; k < 40; ++k) text += std::to_string(1.0 + 0.05 * k) + " " + std::to_string(0.1 * (k % 7)) + "\n";
    return text;
}

// Without calc the job fits its structure to cu.gr.
const std::string& Fit_Job = Cu_Job;

std::string With_Line(int line, const std::string& text)
{
    std::vector<std::string> lines = bremtok_test::Lines_Of(Curve());
    lines[static_cast<std::size_t>(line - 1)] = text;
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The observed curve, the job and its restraint file when they cannot be read, or hold a line
// that is no data: each refused with its file and line, never skipped or read for ever.
TEST(PairdistDamagedInput, ColumnFilesAndRestraintsAreRefusedWithTheirLine)
{
    using bremtok_test::As_Directory;
    using bremtok_test::Failing_On_Read;
    const std::string restrained = Fit_Job + "RESTR_FILE r.txt\n";
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"nan_as_first_word", {{"cu.kvf", Fit_Job}, {"cu.gr", With_Line(4, "nan 1")}}, {"cu"},
         "Error: cu.gr, line 4, item 1 (column 1): \"nan\" is not a finite number"},
        {"inf_as_first_word", {{"cu.kvf", Fit_Job}, {"cu.gr", With_Line(7, "inf 2")}}, {"cu"},
         "Error: cu.gr, line 7, item 1 (column 1): \"inf\" is not a finite number"},
        {"nan_in_g", {{"cu.kvf", Fit_Job}, {"cu.gr", With_Line(5, "5.93 nan")}}, {"cu"},
         "Error: cu.gr, line 5, item 2 (column 2): \"nan\" is not a finite number"},
        {"g_beyond_single_precision", {{"cu.kvf", Fit_Job}, {"cu.gr", With_Line(5, "5.93 1e308")}}, {"cu"},
         "Error: cu.gr, line 5, item 2 (column 2): \"1e308\" is past the range of a real"},
        {"curve_is_a_directory", {{"cu.kvf", Fit_Job}, {"cu.gr", As_Directory}}, {"cu"},
         " => Error opening the file: cu.gr (cu.gr is a directory, not a file)"},
        {"curve_fails_on_read", {{"cu.kvf", Fit_Job}, {"cu.gr", Failing_On_Read}}, {"cu"},
         " => Error opening the file: cu.gr (The file cu.gr cannot be read (Input/output error))"},
        {"job_is_a_directory", {{"cu.kvf", As_Directory}}, {"cu"}, " => cu.kvf is a directory, not a file"},
        {"job_fails_on_read", {{"cu.kvf", Failing_On_Read}}, {"cu"}, "The file cu.kvf cannot be read (Input/output error)"},
        {"restraint_refused", {{"cu.kvf", restrained}, {"cu.gr", Curve()}, {"r.txt", "DFIX 2.55 0.02 Cu1 Cu1\nDFIX 2.5 0.02 Cu1 Zn9\n"}},
         {"cu"}, " => Line 2 of the restraint file r.txt: "},
        {"restraint_file_fails_on_read", {{"cu.kvf", restrained}, {"cu.gr", Curve()}, {"r.txt", Failing_On_Read}}, {"cu"},
         "The file r.txt cannot be read (Input/output error)"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_PAIRDIST, c,
                                        {{"cu_pdf.out", "good listing\n"}, {"cu.prf", "good profile\n"},
                                         {"cu_pairs.lst", "good pairs\n"}, {"cu.cif", "good structure\n"}});
}

// A calculation grid finer than the program calculates is said with its line.
TEST(PairdistDamagedInput, AFinerStepThanTheGridTakesIsSaid)
{
    bremtok_test::Work_Dir dir("pairdist_damaged_step");
    bremtok_test::Write_File("cu.kvf", Edit("PDF_RANGE 1 0.01 20", "PDF_RANGE 1 0.001 20"));
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_PAIRDIST, "cu", "calc"}, {dir.path().string(), "", {}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string note = " => The PDF_RANGE step in line 4 is below 0.005: a calculated G(r) takes the step 0.01";
    EXPECT_NE(r.out.find(note), std::string::npos) << r.out;
    EXPECT_NE(bremtok_test::Read_File("cu_pdf.out").find(note), std::string::npos);
    EXPECT_EQ(bremtok_test::Lines_Of(bremtok_test::Read_File("cu.prf")).size(), 6u + 1901u);
}

// An atom line without its occupancy takes the full site's (the file's scale), and says so; one
// that gives it says nothing. A file whose last line has no line end is read when that line is
// whole, and said; one cut inside the line's values is refused as cut.
TEST(PairdistDamagedInput, AnAtomWithoutItsOccupancyIsSaidAndACutOneRefused)
{
    bremtok_test::Work_Dir dir("pairdist_damaged_occupancy");
    const std::string note = " => Occ of a full site taken for Cu1: cu.kvf gives no occupancy for it";
    for (const std::string& job : {Cu_Job, Edit("0 0 0 0.5 1.0", "0 0 0 0.5")}) {
        bremtok_test::Write_File("cu.kvf", job);
        const auto r = bremtok_test::Run_Process_Limited({BREMTOK_PAIRDIST, "cu", "calc"}, {dir.path().string(), "", {}});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find(note) != std::string::npos, job != Cu_Job) << r.out;
    }
    bremtok_test::Write_File("cu.kvf", Cu_Job.substr(0, Cu_Job.size() - 3));
    const auto whole = bremtok_test::Run_Process_Limited({BREMTOK_PAIRDIST, "cu", "calc"}, {dir.path().string(), "", {}});
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_NE(whole.out.find(" => cu.kvf, line 9 has no line end: read as written"), std::string::npos) << whole.out;
    bremtok_test::Write_File("cu.kvf", Cu_Job.substr(0, Cu_Job.find("0 0 0.5 1.0")));
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_PAIRDIST, "cu", "calc"}, {dir.path().string(), "", {}});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("The file cu.kvf ends inside its line 9, \"Atom Cu1 Cu 0\", which has no line end: the file was cut"),
              std::string::npos)
        << r.out;
}

// The calculated column of a .prf file, after its six heading lines.
std::vector<double> Calculated(const std::string& prf)
{
    std::vector<double> g;
    const std::vector<std::string> lines = bremtok_test::Lines_Of(prf);
    for (std::size_t k = 6; k < lines.size(); ++k) {
        std::istringstream in(lines[k]);
        double r = 0, obs = 0, sigma = 0, calc = 0;
        if (in >> r >> obs >> sigma >> calc) g.push_back(calc);
    }
    return g;
}

TEST(PairdistDamagedInput, QmaxPastTheGridCutsNothing)
{
    bremtok_test::Work_Dir dir("pairdist_damaged_qmax");
    std::vector<double> profiles[2];
    const std::string jobs[2] = {Cu_Job, Edit("PHASE_1 1\n", "QMAX 1000\nPHASE_1 1\n")};
    for (int k = 0; k < 2; ++k) {
        bremtok_test::Write_File("cu.kvf", jobs[k]);
        const auto r = bremtok_test::Run_Process_Limited({BREMTOK_PAIRDIST, "cu", "calc"}, {dir.path().string(), "", {}});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        profiles[k] = Calculated(bremtok_test::Read_File("cu.prf"));
    }
    // The same G(r) but for the rounding of the transform there and back.
    ASSERT_EQ(profiles[0].size(), 1901u);
    ASSERT_EQ(profiles[1].size(), profiles[0].size());
    for (std::size_t k = 0; k < profiles[0].size(); ++k) ASSERT_NEAR(profiles[1][k], profiles[0][k], 1e-4) << k;
}

}  // namespace
