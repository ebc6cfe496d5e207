// The checked .brk fixtures read by the refinement program's symmetry-block reader (of each file
// the block with the most functions, one with imaginary parts first): the operators, the number
// of functions and their real and imaginary parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pcr_fragment.h"
#include "refinement/engine/control_file/symmetry_block.h"
#include "refinement/engine/job/job_model.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::engine;

// One symmetry block of a .brk file, in two forms: text is handed unchanged to the refinement
// reader, while the numbers parsed from its BASR and BASI lines serve as the expected values. real
// and imag gain one entry per BASR or BASI line in file order, so entry j - 1 belongs to the
// reader's atom j.
struct Block {
    std::string text;  // from the line after the space-group line to the last BASI line
    std::vector<std::vector<float>> real, imag;  // per atom, 3 per function
    int functions = 0;
};

std::vector<float> Numbers(const std::string& line)
{
    // Skips the four-letter keyword, BASR or BASI, which the caller has already matched.
    // Extraction ends at the first word that is not a number, so trailing text closes the list
    // without an error.
    std::istringstream ss(line.substr(4));
    std::vector<float> v;
    for (float x; ss >> x;) v.push_back(x);
    return v;
}

std::vector<Block> Blocks(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<Block> blocks;
    // Null outside a block, so lines there are skipped. A new block can move the earlier ones in
    // memory, hence the pointer is taken afresh after each emplace_back.
    Block* b = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<--Space group symbol for hkl generation") != std::string::npos) {
            blocks.emplace_back();
            b = &blocks.back();
            continue;
        }
        if (!b) continue;
        if (line.rfind(" ----- End-of-block", 0) == 0) {
            b = nullptr;
            continue;
        }
        b->text += line + "\n";
        if (line.rfind("BASR", 0) == 0) b->real.push_back(Numbers(line));
        if (line.rfind("BASI", 0) == 0) b->imag.push_back(Numbers(line));
    }
    // Three components make one function: six numbers on the first BASR line give 2. A block with
    // no BASR line gets 0.
    for (auto& x : blocks) x.functions = x.real.empty() ? 0 : static_cast<int>(x.real[0].size() / 3);
    return blocks;
}

TEST(BrkReadBack, TheRefinementReaderGetsTheFunctionsOfEveryBlock)
{
    int read = 0;
    for (const auto& e : fs::directory_iterator(BREMTOK_FIXTURES)) {
        if (e.path().extension() != ".brk") continue;
        const auto blocks = Blocks(e.path());
        ASSERT_FALSE(blocks.empty()) << e.path();
        // Doubling the count lets imaginary parts decide only between equal counts: 2 functions
        // with imaginary parts weigh 5, 3 purely real ones weigh 6.
        auto weight = [](const Block& x) {
            bool imaginary = false;
            for (const auto& a : x.imag)
                for (float v : a) imaginary = imaginary || v != 0.0f;
            return 2 * x.functions + (imaginary ? 1 : 0);
        };
        std::size_t n = 0;
        // The strict comparison keeps the earliest block among equals.
        for (std::size_t q = 1; q < blocks.size(); ++q)
            if (weight(blocks[q]) > weight(blocks[n])) n = q;
        {
            const Block& b = blocks[n];
            SCOPED_TRACE(e.path().filename().string() + " block " + std::to_string(n + 1));
            bremtok_test::Open_Pcr_Fragment("block.pcr", b.text);
            Phase_Setup& p = Job().Phases;
            // The block's text begins after the space-group line, so the symbol is set by hand
            // before the reader is called.
            p.Jbt(1) = 1;
            p.Isy(1) = -2;
            p.Spg_Symbol(1) = "P -1";
            Read_Symmetry_Block(1, p.Spg_Symbol(1).value);
            ASSERT_EQ(Job().Error.Read_Error_Code, 0) << bremtok_test::Error_Lines()[0];
            const int atoms = static_cast<int>(b.real.size());
            EXPECT_EQ(p.Nsym(1), atoms);
            EXPECT_EQ(p.Total_Ireps, 1);
            // Fatal on a mismatch, because the loops below index the reader's arrays up to
            // b.functions.
            ASSERT_EQ(p.N_Bas(1), b.functions);
            for (int j = 1; j <= atoms; ++j)
                for (int k = 1; k <= b.functions; ++k) {
                    EXPECT_EQ(p.Bas_Imag_Flag(k, 1), 0);
                    for (int c = 1; c <= 3; ++c) {
                        // The reader's arrays count from 1, the parsed lists from 0: function k =
                        // 2, component c = 3 is index 5, the sixth number of the line.
                        const std::size_t i = static_cast<std::size_t>(3 * (k - 1) + c - 1);
                        EXPECT_NEAR(p.Bas_Real(c, k, 1, j), b.real[static_cast<std::size_t>(j - 1)][i], 1e-4f);
                        EXPECT_NEAR(p.Bas_Imag(c, k, 1, j), b.imag[static_cast<std::size_t>(j - 1)][i], 1e-4f);
                    }
                }
            ++read;
        }
    }
    // Catches an empty or incomplete fixture directory, which would otherwise pass unnoticed. The
    // count changes with the number of .brk fixtures.
    EXPECT_EQ(read, 13);
}

}  // namespace
