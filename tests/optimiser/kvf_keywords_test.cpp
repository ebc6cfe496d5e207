// Heatwalk's own keywords: a line's first whole word, any case, the first line wins (WEIGHT: the
// last before PROFILE-OBS), comments cut, names in the case written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "optimiser/kvf_keywords.h"
#include "optimiser/observations.h"
#include "optimiser/optimiser_files.h"
#include "optimiser/program_state.h"

namespace {

namespace opt = bremtok::optimiser;
using optimiser_test::Lines;

// Find_Keyword gives the line's number counted from 1, and 0 when no line has the word. The
// commented first line below still counts, so the match after it is 2.
TEST(KvfKeywords, FoundAsTheFirstWordInAnyCaseFirstLineWins)
{
    struct Case {
        std::vector<std::string> lines;
        int found;
    } cases[] = {
        {{"HKL-OBS a.hkl"}, 1},
        {{" HKL-OBS a.hkl"}, 1},                       // indented: the first word all the same
        {{"TITLE data of HKL-OBS a.hkl"}, 0},          // a title's text is never scanned
        {{"HKL-OBSERVED a.hkl"}, 0},                   // the word whole
        {{"hkl-obs a.hkl", "HKL-OBS b.hkl"}, 1},       // case ignored, the first wins
        {{"! HKL-OBS a.hkl", "Hkl-Obs b.hkl"}, 2},
        {{"HKL-OB"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(opt::Find_Keyword(Lines(c.lines), "HKL-OBS"), c.found) << c.lines.size();
}

TEST(KvfKeywords, FileNamesKeepTheirCaseAndLoseTheComment)
{
    // The title comes first and names the keyword, so a search through its text would return
    // skipped.hkl. In Restr.Txt!cut the comment starts with no blank before it and must still be
    // cut.
    const auto f = Lines({"TITLE HKL-OBS skipped.hkl", "hkl-obs  Obs_File.Hkl  ! the data", "HKL-OBS second.hkl",
                          "RESTR_FILE Restr.Txt!cut", "RESTR_FILE other.txt", "PROFILE-OBS  Prof.spr ! p"});
    // A missing name becomes "?", which fails the comparison with a readable text.
    EXPECT_EQ(opt::Hkl_Obs_File(f).value_or("?"), "Obs_File.Hkl");
    EXPECT_EQ(opt::Restraint_File(f).value_or("?"), "Restr.Txt");
    EXPECT_EQ(opt::Profile_Obs_File(f).value_or("?"), "Prof.spr");
    EXPECT_FALSE(opt::Hkl_Obs_File(Lines({"HKLOBS x"})).has_value());
}

// Only the lower-case ending goes, even when doubled, as a.kvf.kvf gives a. Trailing blanks go
// too, while a directory in front stays.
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
    // In the first case 2 is replaced by 1, and the 0 after PROFILE-OBS comes too late. In the
    // second the unreadable x still replaces the 2: the weight counts as given, with scheme 0.
    // Without a PROFILE-OBS line the search runs to the end, as the last case shows.
    struct Case {
        std::vector<std::string> lines;
        bool given;
        int scheme;
    } cases[] = {
        {{"WEIGHT 2", "weight 1", "PROFILE-OBS p.spr", "WEIGHT 0"}, true, 1},
        {{"WEIGHT 2", "WEIGHT x", "PROFILE-OBS p.spr"}, true, 0},
        {{"PROFILE-OBS p.spr", "WEIGHT 1"}, false, 0},
        {{" WEIGHT 2", "PROFILE-OBS p.spr"}, true, 2},
        {{"WEIGHT 7"}, true, 0},  // no scheme: refused
    };
    for (const auto& c : cases) {
        // Both are globals that outlive a call. Without the reset the third case, which expects no
        // weight, would see the true left by the second.
        opt::Weight_Given = false;
        opt::Weight_Scheme = 0;
        // Called for what it stores in the two globals; the file name it returns is not needed.
        opt::Profile_Obs_File(Lines(c.lines));
        EXPECT_EQ(opt::Weight_Given, c.given) << c.lines[0];
        // Scheme 0 is also the value after a refused line, so the flag above is what tells that
        // from no line at all.
        EXPECT_EQ(opt::Weight_Scheme, c.scheme) << c.lines[0];
    }
}

TEST(KvfKeywords, NumbersOfTheirLines)
{
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"MIN-DSPACING 1.25", "MIN-DSPACING 2"})), 1.25f);
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"min-dspacing 0.8"})), 0.8f);
    // A value that does not read, or none, is said with the file's line, the item and the word.
    opt::Code = "j";
    opt::Kvf_Keyword_Error.clear();
    // The value returned is 0 for an unreadable number, a missing one and no line alike; the error
    // text tells them apart.
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"MIN-DSPACING abc"})), 0.0f);
    EXPECT_EQ(opt::Kvf_Keyword_Error, "The MIN-DSPACING line does not read: j.kvf, line 1, item 1 (minimum d-spacing): \"abc\" is not a number");
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({"MIN-DSPACING"})), 0.0f);
    // Nothing is cleared since the previous message, so the exact match shows that a new error
    // replaces the old one.
    EXPECT_EQ(opt::Kvf_Keyword_Error, "The MIN-DSPACING line does not read: j.kvf, line 1: \"\" ends before item 1 (minimum d-spacing)");
    opt::Kvf_Keyword_Error.clear();
    EXPECT_FLOAT_EQ(opt::Min_Dspacing(Lines({})), 0.0f);

    // The second argument is the number of flags wanted. The comment is cut before counting, and
    // two flags where three are wanted give no list at all, not a padded one.
    EXPECT_EQ(opt::BVS_Restraint_Flags(Lines({"BVS_RESTR 1 0 1 ! O free"}), 3).value_or(std::vector<int>{}),
              (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(opt::BVS_Restraint_Flags(Lines({"BVS_RESTR 1 0 ! short"}), 3).has_value());
    EXPECT_TRUE(opt::BVS_Restraint_Flags(Lines({" BVS_RESTR 1 0 1"}), 3).has_value());

    // Every VSR_CMD line counts, none left out.
    EXPECT_EQ(opt::VSR_Command_Text(Lines({"VSR_CMD pdb; bonds Ti O 2.1 ! view", "x", "VSR_CMD other"})).value_or("?"),
              "pdb; bonds Ti O 2.1;other");
    // Case is ignored but the hyphen is not: the keyword has an underscore.
    EXPECT_FALSE(opt::VSR_Command_Text(Lines({"vsr-cmd x"})).has_value());
    EXPECT_TRUE(opt::Local_Opt_Given(Lines({"x", "local_opt"})));
    EXPECT_TRUE(opt::Local_Opt_Given(Lines({" LOCAL_OPT"})));
    EXPECT_FALSE(opt::Local_Opt_Given(Lines({"TITLE LOCAL_OPT"})));
}

}  // namespace
