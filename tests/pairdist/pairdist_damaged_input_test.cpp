// Pairdist on damaged copies of a job: a NaN or an infinity, which the list-directed reading
// takes as written, is refused with its line, status 1 and the earlier results as they were;
// a Qmax beyond anything the grid holds cuts nothing, as no Qmax does.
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
        {"qmax_nan", {{"cu.kvf", Edit("PHASE_1 1\n", "QMAX nan\nPHASE_1 1\n")}}, {"cu", "calc"},
         " => Line 5 holds a value that is not a finite number: nan"},
        {"cell_infinity", {{"cu.kvf", Edit("Cell 3.615 3.615", "Cell 3.615 Infinity")}}, {"cu", "calc"},
         " => Line 7 holds a value that is not a finite number: Infinity"},
        {"occupancy_too_large", {{"cu.kvf", Edit("0.5 1.0", "0.5 1e39")}}, {"cu", "calc"},
         " => Line 9 holds a value that is not a finite number: 1e39"},
        {"range_minus_inf", {{"cu.kvf", Edit("PDF_RANGE 1 0.01 20", "PDF_RANGE 1 0.01 -inf")}}, {"cu", "calc"},
         " => Line 4 holds a value that is not a finite number: -inf"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_PAIRDIST, c,
                                        {{"cu_pdf.out", "good listing\n"}, {"cu.prf", "good profile\n"},
                                         {"cu_pairs.lst", "good pairs\n"}});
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
    const std::string jobs[2] = {Cu_Job, Edit("PHASE_1 1\n", "QMAX 1e38\nPHASE_1 1\n")};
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
