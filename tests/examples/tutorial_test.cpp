// The tutorial (docs/tutorial.md) run as a user runs it: its console steps give the figures it
// quotes to the character, the staged refinement comes back to the simulated values, the
// difference map is flat, and the files its window steps open are there.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "common/tutorial_run.h"

namespace fs = std::filesystem;

TEST(Tutorial, ConsoleStepsGiveTheFiguresItQuotes)
{
    const bremtok_test::Tutorial_Run run =
        bremtok_test::Run_Tutorial(BREMTOK_EXAMPLES, fs::path(bremtok_test::Temp_Dir()) / "tutorial",
                                   {BREMTOK_PROG_PHASEMILL, BREMTOK_BRK2K, BREMTOK_PROG_FOURIER});
    ASSERT_EQ(run.figures.failure, "");
    const auto doc = bremtok_test::Figure_Blocks_Of(
        bremtok_test::Read_File(fs::path(BREMTOK_SOURCE) / "docs" / "tutorial.md"));
    EXPECT_EQ(doc.size(), run.figures.blocks.size());
    for (const auto& [name, text] : run.figures.blocks) {
        ASSERT_TRUE(doc.count(name)) << name;
        EXPECT_EQ(doc.at(name), text) << name << ": run build/tests/update_example_figures to write the run's figures";
    }

    // Phasemill's X-ray file leaves the polarisation out until Cthm is set, and says so.
    EXPECT_NE(run.phasemill_pcr.find(" 1.540560 1.544390  0.50000   40.000 15.0000  0.0000"), std::string::npos);

    // Every refined value within three standard deviations of the simulation's.
    ASSERT_EQ(run.refined.size(), 15u);
    for (const auto& [k, truth] : bremtok_test::Tutorial_Truths()) {
        const auto& [value, sigma] = run.refined.at(k);
        EXPECT_LT(std::abs(value - truth.second), 3.0 * sigma) << truth.first << " " << value << " +- " << sigma;
    }

    // The difference map of a model that fits: no peak of an atom's size (O has 8 electrons).
    std::istringstream peaks(run.figures.blocks.at("fourier"));
    int rows = 0;
    for (std::string line; std::getline(peaks, line);) {
        if (line.rfind("       Pk_", 0) != 0) continue;
        std::istringstream words(line);
        std::string label;
        double x, y, z, occ, density;
        ASSERT_TRUE(words >> label >> x >> y >> z >> occ >> density) << line;
        EXPECT_LT(std::abs(density), 1.5) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 5);

    // The files the window steps open: Pendrake the profile, Quenmap the map, Vistrom the structure.
    for (const char* f : {"rutile.prf", "rutile.bin", "rutile1.vsr"}) EXPECT_GT(fs::file_size(run.dir / f), 0u) << f;
}
