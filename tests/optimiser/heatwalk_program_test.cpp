// Heatwalk as a process: the code from the command line or the prompt, the listing of the
// start, and every fatal stop with its message, its status and the prompt at end of input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "optimiser/optimiser_files.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
using optimiser_test::Has;
using optimiser_test::Run_Heatwalk;

// The tests want this as the very last text of the output, with no newline after it.
constexpr const char* Prompt_End = " => Press <Enter> to finish ...";

bool Ends_With_Prompt(const std::string& out)
{
    // The length is compared first: for an output shorter than the prompt the subtraction would
    // wrap round to a huge position and compare would throw. An empty output thus gives false.
    return out.size() >= std::string(Prompt_End).size() &&
           out.compare(out.size() - std::string(Prompt_End).size(), std::string::npos, Prompt_End) == 0;
}

// Holds no cell and no atoms, so it is used only behind optimiser_test::Rutile.
const std::string Instructions = "opti dis-restr 1 bond-valence 2 anti_bump 1\n"
                                 "damin Ti Ti 3.0 6\n"
                                 "dfix 1.95 0.02 Ti O\n"
                                 "vary xyz\n"
                                 "VSR_CMD bonds; ! not a command\n"
                                 "LOCAL_OPT\n" +
                                 optimiser_test::Sim_Ann;

TEST(HeatwalkProgram, StartListingFromTheCommandLine)
{
    bremtok_test::Work_Dir dir("heatwalk_start");
    Write_File("rut.kvf", optimiser_test::Rutile + Instructions);
    // The ending is given here, yet the results below are named rut.out and rut_sol.kvf: the code
    // is what is left once .kvf is cut.
    const auto r = Run_Heatwalk({"rut.kvf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "                                         H E A T W A L K")) << r.out;
    EXPECT_TRUE(Ends_With_Prompt(r.out)) << r.out;
    const std::string out = Read_File("rut.out");
    // The listed weights are shares of the sum of those on the opti line: 1 + 2 + 1 = 4, so
    // dis-restr shows 1/4 = 0.2500 and bond-valence 2/4 = 0.5000. The anti-bump row repeats the
    // damin line, distance 3.0 and power 6.
    for (const char* part : {"                                         H E A T W A L K",
                             "= Cost functions to be minimized =",
                             "  => Cost(dis-restr): Optimization of C2=Sum{w(dobs-dcal)^2}, w=1/var(d),with weight:   0.2500",
                             "  => Cost(bond-valence): Optimization of C5=Sum{|q-BVS|/tot_Atoms}, with weight:   0.5000",
                             "\n =>   Anti-Bump relations:     1\n => Repulsion of the form: (dmin/d)**power \n \n"
                             "   N.A-Bump   Minimal-Distance   Power    Species1  Species2\n"
                             " ===========================================================\n"
                             "      1          3.0000          6         Ti         Ti\n",
                             " => Refinable Parameters:"})
        EXPECT_TRUE(Has(out, part)) << part << "\n" << out;
    // No temporary file is left beside the results.
    EXPECT_EQ(bremtok_test::Directory_Names(),
              (std::vector<std::string>{"rut.kvf", "rut.out", "rut.vesta", "rut_gen.cif", "rut_sol.kvf",
                                        "summary.bvs"}));
}

TEST(HeatwalkProgram, CodeAtThePrompt)
{
    bremtok_test::Work_Dir dir("heatwalk_prompt");
    Write_File("rut.kvf", optimiser_test::Rutile + "opti dis-restr\nvary x_O 0.2 0.4 0.01\n" + optimiser_test::Sim_Ann);
    // With no word on the command line the code is read from the input. Its first line answers
    // that question, and the empty second line is there for the closing prompt.
    auto r = Run_Heatwalk({}, "rut.kvf\n\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, " => Code of the file xx.kvf (give xx): ")) << r.out;
    // A typed ending is cut as on the command line, or the listing would not be called rut.out.
    EXPECT_TRUE(fs::exists("rut.out"));
    // A blank answer ends the program at once.
    r = Run_Heatwalk({}, "\n");
    // Unlike the stops in FatalStops, this one fails without showing the closing prompt.
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(Has(r.out, Prompt_End));
}

TEST(HeatwalkProgram, FatalStops)
{
    bremtok_test::Work_Dir dir("heatwalk_stops");
    // The restraint file is left out on purpose. The same job runs again further down once that
    // file is written, so its absence alone accounts for the first failure.
    Write_File("rut.kvf", optimiser_test::Rutile + "opti dis-restr 1\nRESTR_FILE Missing.Restr ! the restraints\n" +
                              "vary x_O 0.2 0.4 0.01\n" + optimiser_test::Sim_Ann);
    Write_File("ba.kvf", optimiser_test::Rutile + "opti bond-valence\n");
    // Two of the six cell values and no atom line.
    Write_File("bad.kvf", "CELL 4.5 4.5\nSPGR P 42/m n m\n");
    // This file does exist, so the second case can fail only on the name built from the word.
    Write_File("XX.KVF", optimiser_test::Rutile);
    struct Case {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"none"}, " File: none.cif (or .kvf) does'nt exist!"},
        // Not cut: the program looks for XX.KVF.kvf.
        {{"XX.KVF"}, " File: XX.KVF.cif (or .kvf) does'nt exist!"},
        {{"rut"}, "The file Missing.Restr does not exist"},
    };
    // The message may stand anywhere in the output, but the prompt must close it, and the status
    // need only differ from 0.
    for (const auto& c : cases) {
        const auto r = Run_Heatwalk(c.words);
        EXPECT_NE(r.status, 0) << c.message;
        EXPECT_TRUE(Has(r.out, c.message)) << r.out;
        EXPECT_TRUE(Ends_With_Prompt(r.out)) << r.out;
    }
    // A stopped run leaves no listing of its own.
    EXPECT_FALSE(std::filesystem::exists("none.out"));
    // The restraint file is named as written, in its own case.
    Write_File("Missing.Restr", "dfix 1.95 0.02 Ti O\n");
    // Must come after the loop, whose last case needs Missing.Restr to be absent.
    auto r = Run_Heatwalk({"rut"});
    EXPECT_EQ(r.status, 0) << r.out;

    // No message is pinned for the short cell, just the failing status and the prompt.
    r = Run_Heatwalk({"bad"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Ends_With_Prompt(r.out)) << r.out;
}

}  // namespace
