// Writes the figures of a run into examples/README.md and docs/tutorial.md (the blocks the tests
// ExampleFigures and Tutorial check):   build/tests/update_example_figures
#include <cstdio>
#include <fstream>

#include "common/tof_starts.h"
#include "common/tutorial_run.h"

// Runs the examples, then the tutorial, and puts the figures they produced into the blocks of
// README.md and tutorial.md. If either run fails, its message is printed and 1 is returned before
// a page is touched.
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
    const fs::path doc = fs::path(BREMTOK_SOURCE) / "docs" / "tutorial.md";
    const bremtok_test::Tutorial_Run tutorial = bremtok_test::Run_Tutorial(
        doc, BREMTOK_EXAMPLES, fs::temp_directory_path() / "bremtok_tutorial_figures",
        {BREMTOK_PROG_PHASEMILL, BREMTOK_BRK2K, BREMTOK_PROG_FOURIER});
    if (!tutorial.figures.failure.empty()) {
        std::fprintf(stderr, "%s", tutorial.figures.failure.c_str());
        return 1;
    }
    std::map<std::string, std::string> page_blocks = tutorial.figures.blocks;
    // The tutorial's blocks were copied so that this one, made by a separate call, can join them
    // under its own key.
    page_blocks["tof_starts"] = bremtok_test::Tof_Starts_Block(doc, BREMTOK_EXAMPLES,
                                                                fs::temp_directory_path() / "bremtok_tof_starts", BREMTOK_BRK2K);
    for (const auto& [file, blocks] : {std::pair{readme, runs.blocks}, std::pair{doc, page_blocks}}) {
        const std::string text = bremtok_test::With_Figure_Blocks(bremtok_test::Read_File(file), blocks);
        const fs::path temp = file.string() + ".new";
        // The text goes to a file beside the page first, so a failed write leaves the page as it
        // was. The stream is a temporary that closes with the condition, before the rename.
        if (!(std::ofstream(temp, std::ios::binary) << text)) return 1;
        fs::rename(temp, file);
        std::printf("%s: the figures of the run written\n", file.c_str());
    }
    return 0;
}
