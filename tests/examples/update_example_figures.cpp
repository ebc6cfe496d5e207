// Writes the figures of a run into examples/README.md (the blocks the test ExampleFigures
// checks):   build/tests/update_example_figures
#include <cstdio>
#include <fstream>

#include "common/example_figures.h"

int main()
{
    namespace fs = std::filesystem;
    const fs::path readme = fs::path(BREMTOK_EXAMPLES) / "README.md";
    const bremtok_test::Figure_Runs runs = bremtok_test::Example_Figure_Blocks(
        BREMTOK_EXAMPLES, fs::temp_directory_path() / "bremtok_example_figures", BREMTOK_BRK2K);
    if (!runs.failure.empty()) {
        std::fprintf(stderr, "%s", runs.failure.c_str());
        return 1;
    }
    const std::string text = bremtok_test::With_Figure_Blocks(bremtok_test::Read_File(readme), runs.blocks);
    const fs::path temp = readme.string() + ".new";
    if (!(std::ofstream(temp, std::ios::binary) << text)) return 1;
    fs::rename(temp, readme);
    std::printf("%s: the figures of the run written\n", readme.c_str());
    return 0;
}
