// Heatwalk's own keywords: column 1 only, any case, the first line wins (WEIGHT: the last
// before PROFILE-OBS), comments cut, names in the case written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "optimiser/kvf_keywords.h"
#include "optimiser/observations.h"
#include "optimiser/optimiser_files.h"

namespace {

namespace opt = bremtok::optimiser;
using optimiser_test::Lines;

TEST(KvfKeywords, FoundFromColumnOneInAnyCaseFirstLineWins)
{
    struct Case {
        std::vector<std::string> lines;
        int found;
    } cases[] = {
        {{"HKL-OBS a.hkl"}, 1},
        {{" HKL-OBS a.hkl"}, 0},                       // indented: not a keyword line
        {{"hkl-obs a.hkl", "HKL-OBS b.hkl"}, 1},       // case ignored, the first wins
        {{"! HKL-OBS a.hkl", "Hkl-Obs b.hkl"}, 2},
        {{"HKL-OB"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(opt::Find_Keyword(Lines(c.lines), "HKL-OBS"), c.found) << c.lines.size();
}

TEST(KvfKeywords, FileNamesKeepTheirCaseAndLoseTheComment)
{
    const auto f = Lines({" HKL-OBS skipped.hkl", "hkl-obs  Obs_File.Hkl  ! the data", "HKL-OBS second.hkl",
                          "RESTR_FILE Restr.Txt!cut", "RESTR_FILE other.txt", "PROFILE-OBS  Prof.spr ! p"});
    EXPECT_EQ(opt::Hkl_Obs_File(f).value_or("?"), "Obs_File.Hkl");
    EXPECT_EQ(opt::Restraint_File(f).value_or("?"), "Restr.Txt");
    EXPECT_EQ(opt::Profile_Obs_File(f).value_or("?"), "Prof.spr");
    EXPECT_FALSE(opt::Hkl_Obs_File(Lines({"HKLOBS x"})).has_value());
}

TEST(KvfKeywords, CodeIsCutBeforeLowerCaseKvf)
{
    struct Case {
        const char* word;
        const char* code;
    } cases[] = {{"xx", "xx"}, {"xx.kvf", "xx"}, {"XX.KVF", "XX.KVF"}, {"a.kvf.kvf", "a"}, {"dir/x.kvf  ", "dir/x"},
                 {"xx  ", "xx"}};
    for (const auto& c : cases) EXPECT_EQ(opt::Code_From_Word(c.word), c.code) << c.word;
}

TEST(KvfKeywords, WeightIsTheLastLineBeforeTheProfile)
{
    struct Case {
        std::vector<std::string> lines;
        bool given;
        int scheme;
    } cases[] = {
        {{"WEIGHT 2", "weight 3", "PROFILE-OBS p.spr", "WEIGHT 5"}, true, 3},
        {{"WEIGHT 2", "WEIGHT x", "PROFILE-OBS p.spr"}, true, 0},
        {{"PROFILE-OBS p.spr", "WEIGHT 5"}, false, 0},
        {{" WEIGHT 4", "PROFILE-OBS p.spr"}, false, 0},
        {{"WEIGHT 7"}, true, 7},
    };
    for (const auto& c : cases) {
        opt::Weight_Given = false;
        opt::Weight_Scheme = 0;
        opt::Profile_Obs_File(Lines(c.lines));
        EXPECT_EQ(opt::Weight_Given, c.given) << c.lines[0];
        EXPECT_EQ(opt::Weight_Scheme, c.scheme) << c.lines[0];
    }
}

TEST(KvfKeywords, NumbersOfTheirLines)
{
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"MIN-DSPACING 1.25", "MIN-DSPACING 2"})), 1.25f);
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"min-dspacing 0.8"})), 0.8f);
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"MIN-DSPACING abc"})), 0.0f);
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"MIN-DSPACING"})), 0.0f);
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({})), 0.0f);

    EXPECT_EQ(opt::BVS_Restraint_Flags(Lines({"BVS_RESTR 1 0 1 ! O free"}), 3).value_or(std::vector<int>{}),
              (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(opt::BVS_Restraint_Flags(Lines({"BVS_RESTR 1 0 ! short"}), 3).has_value());
    EXPECT_FALSE(opt::BVS_Restraint_Flags(Lines({" BVS_RESTR 1 0 1"}), 3).has_value());

    // Every VSR_CMD line counts, none left out.
    EXPECT_EQ(opt::VSR_Command_Text(Lines({"VSR_CMD pdb; bonds Ti O 2.1 ! view", "x", "VSR_CMD other"})).value_or("?"),
              "pdb; bonds Ti O 2.1;other");
    EXPECT_FALSE(opt::VSR_Command_Text(Lines({"vsr-cmd x"})).has_value());
    EXPECT_TRUE(opt::Local_Opt_Given(Lines({"x", "local_opt"})));
    EXPECT_FALSE(opt::Local_Opt_Given(Lines({" LOCAL_OPT"})));
}

}  // namespace
