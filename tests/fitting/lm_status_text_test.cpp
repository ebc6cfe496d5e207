// The texts of the Levenberg-Marquardt drivers against gfortran's records of their layouts
// (fixtures/lm_status_texts.txt, made by scripts/make_lm_status_fixture.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/lsq/lm_steps.h"

namespace {

using namespace halvane::lsq;

// Compares the messages of the fitting drivers with recorded texts. Records turns the fixture into
// pairs of header words and expected text, and each test selects its records by the first header
// word. Two tests call the text functions directly; the other two run the drivers on input they
// must refuse, with models that only count their calls, and also check what the refusal does to
// the caller's data. The drivers share the global Free_Names, which the last test uses to detect
// unwanted writes.
struct Record {
    std::vector<std::string> head;  // the words of the line before the record
    std::string text;
};

std::vector<Record> Records()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/lm_status_texts.txt");
    std::vector<Record> records;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '>') {
            // Drops the first and last characters, which delimit the text, so blanks just inside
            // them survive: a line of five characters keeps its middle three. A header line must
            // come first, because the text goes into the latest record.
            records.back().text = line.substr(1, line.size() - 2);
            continue;
        }
        Record r;
        std::istringstream words(line);
        for (std::string w; words >> w;) r.head.push_back(w);
        records.push_back(r);
    }
    return records;
}

// Neither helper reports an error: a word that does not start with a number becomes 0.
float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
int I(const std::string& s) { return std::atoi(s.c_str()); }

TEST(LmStatusText, EveryStatusOfEveryDriverAsGfortranWritesIt)
{
    int seen = 0;
    for (const Record& r : Records()) {
        if (r.head[0] != "status") continue;
        // Any word other than "der" and "reg" selects the Dif driver.
        const detail::Driver d = r.head[1] == "der"   ? detail::Driver::Der
                                 : r.head[1] == "reg" ? detail::Driver::Der_Regularized
                                                      : detail::Driver::Dif;
        const std::string got = detail::LM_Status_Text(d, I(r.head[2]), F(r.head[3]), F(r.head[4]), I(r.head[5]));
        EXPECT_EQ(got, r.text) << r.head[1] << " " << r.head[2];
        ++seen;
    }
    // Without this check a fixture with no status records would pass, as the loop would compare
    // nothing.
    EXPECT_GT(seen, 0);
}

TEST(LmStatusText, SingularParameterLine)
{
    for (const Record& r : Records()) {
        if (r.head[0] == "singular") {
            EXPECT_EQ(detail::Singular_Parameter_Text(I(r.head[1])), r.text);
        }
    }
}

// The improper-input line of each driver, and the refused-codes line, written by the drivers
// themselves; neither evaluates the model.
TEST(LmStatusText, RefusalLinesOfTheDrivers)
{
    int calls = 0;
    const LM_Der_Model der = [&](int, int, std::span<const float>, std::span<float>, halvane::mathgen::Matrix_Ref<float>,
                                 int&) { ++calls; };
    const LM_Dif_Model dif = [&](int, int, std::span<const float>, std::span<float>, int&) { ++calls; };
    for (const Record& r : Records()) {
        if (r.head[0] != "improper" && r.head[0] != "codes") continue;
        const int n = I(r.head[1]);
        LSQ_Conditions_Type c;
        c.Num_Free = n;
        auto vs = std::make_unique<LSQ_State_Vector_Type>();
        int m = 0;
        if (r.head[0] == "improper") {
            m = I(r.head[2]);
            c.Tol = F(r.head[3]);
            // Num_Par is capped so that the loop below sets at most Max_Free_Par codes, while
            // c.Num_Free keeps the full n from the record. A zero or negative n sets no codes.
            vs->Num_Par = std::min(n, Max_Free_Par);
            for (int j = 0; j < vs->Num_Par; ++j) vs->Code[j] = 1;
        } else {
            // n free parameters but Num_Par codes, all of them 1: too many or too few
            vs->Num_Par = I(r.head[2]);
            // More points than parameters and a positive tolerance leave the codes as the reason
            // for the refusal.
            m = n + 10;
            c.Tol = 1e-5f;
            for (int j = 0; j < std::min(vs->Num_Par, Max_Free_Par); ++j) vs->Code[j] = 1;
            // A count equal to n within the limit is neither too many nor too few, so such a
            // record is passed over.
            if (vs->Num_Par <= Max_Free_Par && n <= Max_Free_Par && vs->Num_Par == n) continue;
        }
        // Keeps at least one element: a negative n converted to a vector size would ask for an
        // enormous allocation.
        std::vector<float> x(std::max(n, 1)), sx(std::max(n, 1));
        for (int driver = 0; driver < 3; ++driver) {
            if (driver == 1 && r.head[0] == "codes") continue;  // no codes on plain arrays
            SCOPED_TRACE(r.head[0] + " " + r.head[1] + " driver " + std::to_string(driver));
            // The filler is not blank, so any part of the buffer the driver fails to overwrite
            // survives trimming and breaks the comparison. The size check below also requires the
            // length to stay at 256.
            std::string text(256, 'x');
            float chi2 = 0.0f;
            // Set again for each driver, since c is shared by the three runs; the check for false
            // then proves that this run cleared it.
            c.Reached = true;
            if (driver == 0)
                LM_Der(der, m, c, *vs, chi2, true, text);
            else if (driver == 1)
                LM_Der_Regularized(der, m, c, x, sx, chi2, true, text);
            else
                LM_Dif(dif, m, c, *vs, chi2, text);
            EXPECT_EQ(text.size(), 256u);
            EXPECT_EQ(halvane::text::Trimmed(text), r.text);
            // chi2 started at 0, so this value must have been written by the refusing driver.
            EXPECT_EQ(chi2, 1.0e35f);
            EXPECT_FALSE(c.Reached);
        }
    }
    EXPECT_EQ(calls, 0);
}

// Numbered codes that break the rules (n 3, Num_Par 5): the line is the one of "codes 3 5", and
// neither the state vector nor the workspace names change.
TEST(LmStatusText, RefusedNumberedCodes)
{
    std::string want;
    for (const Record& r : Records())
        if (r.head[0] == "codes" && r.head[1] == "3" && r.head[2] == "5") want = r.text;
    // Stops here if the fixture lacks the record; otherwise every run below would fail with a
    // misleading text mismatch.
    ASSERT_FALSE(want.empty());
    const std::vector<std::vector<std::int16_t>> bad{
        {1, 2, 4, 0, 0},   // a code above n
        {1, 1, 2, 0, 0},   // 3 carried by no parameter
        {1, 2, 3, -1, 0},  // a negative code
    };
    int calls = 0;
    const LM_Der_Model der = [&](int, int, std::span<const float>, std::span<float>, halvane::mathgen::Matrix_Ref<float>,
                                 int&) { ++calls; };
    const LM_Dif_Model dif = [&](int, int, std::span<const float>, std::span<float>, int&) { ++calls; };
    // Set once and checked after all six runs, three code sets times two drivers, so a write by
    // any of them to this name shows at the end.
    Free_Names[0] = "untouched";
    for (const auto& codes : bad) {
        for (int driver = 0; driver < 2; ++driver) {
            auto vs = std::make_unique<LSQ_State_Vector_Type>();
            vs->Num_Par = 5;
            vs->Numbered_Codes = true;
            for (int j = 0; j < 5; ++j) {
                vs->Code[j] = codes[j];
                // Gives 0, 1.5, 3, 4.5 and 6, all exact in float, so the later equality checks
                // need no tolerance.
                vs->Value[j] = 1.5f * j;
                vs->Std_Dev[j] = -2.0f;
                vs->Multiplier[j] = 1.0f;
            }
            LSQ_Conditions_Type c;
            c.Num_Free = 3;
            c.Tol = 1e-5f;
            std::string text(256, ' ');
            float chi2 = 0.0f;
            if (driver == 0)
                LM_Der(der, 10, c, *vs, chi2, true, text);
            else
                LM_Dif(dif, 10, c, *vs, chi2, text);
            EXPECT_EQ(halvane::text::Trimmed(text), want);
            EXPECT_EQ(chi2, 1.0e35f);
            // The test never sets Maxfun, so zero means that the refused call left no evaluation
            // limit in the caller's conditions.
            EXPECT_EQ(c.Maxfun, 0);
            for (int j = 0; j < 5; ++j) {
                EXPECT_EQ(vs->Value[j], 1.5f * j);
                EXPECT_EQ(vs->Std_Dev[j], -2.0f);
            }
        }
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Free_Names[0].trimmed(), "untouched");
}

}  // namespace
