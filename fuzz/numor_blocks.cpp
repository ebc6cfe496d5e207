// Fuzz entry of the numor block layout: the input as the lines of a numor; every block the
// table holds is read by its type's reader, and every first line as a block of each type.
//
// Damage table: the numor block layout: every numor's blocks are read by it
//   table: numor_r7m_reader
#include "fuzz/numor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    std::vector<std::string> lines;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size)))
        lines.push_back(halvane::text::Pad(l.substr(0, 80), 80));
    const int n = static_cast<int>(lines.size());
    pt::Count_Numor_Blocks(lines, n);
    pt::Locate_Numor_Blocks(lines, n);
    for (int t = pt::Block_R; t <= pt::Block_V; ++t) {
        const auto type = static_cast<pt::Numor_Block>(t);
        for (int k = 1; k <= pt::Block_Counts[static_cast<std::size_t>(t - 1)] + 1; ++k) {
            pt::Read_Numor_Block(lines, type, k);
            bremtok_fuzz::Check(pt::Block_Ints.size() == static_cast<std::size_t>(pt::N_Block_Ints) || pt::Numor_Error,
                                "integer count beside the values");
            bremtok_fuzz::Check(pt::Block_Text.size() == static_cast<std::size_t>(pt::N_Block_Text), "text count");
        }
    }
    // Blocks asked for at any line, the last line before the first.
    for (int first = 1; first <= std::min(n, 8); ++first) {
        pt::Read_F_Type_Block(lines, first, first - 1);
        pt::Read_V_Type_Block(lines, first, n + 3);
        int c = 0;
        std::string text(300, ' ');
        pt::Read_A_Type_Block(lines, first, n, c, text);
        bremtok_fuzz::Check(text.size() == 300, "the A text changed its length");
    }
    return 0;
}
