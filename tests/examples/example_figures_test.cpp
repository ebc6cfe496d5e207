// The figures examples/README.md quotes are those of a run: the three shipped refinements run
// afresh give the README's blocks, each figure to its last digit (one apart where another build's
// sums put it across a rounding edge; tests/examples/update_example_figures writes them after a
// change that moves a figure).
#include <gtest/gtest.h>

#include "common/example_figures.h"

TEST(ExampleFigures, ReadmeQuotesTheFiguresOfARun)
{
    namespace fs = std::filesystem;
    const bremtok_test::Figure_Runs runs = bremtok_test::Example_Figure_Blocks(
        BREMTOK_EXAMPLES, fs::path(bremtok_test::Temp_Dir()) / "example_figures", BREMTOK_BRK2K);
    ASSERT_EQ(runs.failure, "");
    const auto readme = bremtok_test::Figure_Blocks_Of(bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "README.md"));
    ASSERT_EQ(readme.size(), runs.blocks.size());
    for (const auto& [name, text] : runs.blocks) {
        ASSERT_TRUE(readme.count(name)) << name;
        EXPECT_TRUE(bremtok_test::Same_Figures(readme.at(name), text))
            << name << ": run build/tests/update_example_figures to write the run's figures\n"
            << readme.at(name) << "\n" << text;
    }
}
