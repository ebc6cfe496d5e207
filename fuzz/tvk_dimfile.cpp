// Fuzz target: the launcher's dimension-file editor on a file's lines. Input: the first 5 bytes
// pick the values (scaled, some too wide), the rest is the file; the dialog shows the file's own
// values. The values read back from a rewritten file are the ones written; a refused rewrite
// leaves the lines as they were; every line is kept.
//
// Damage table: tvk's dimension file (bremtok.dim) in its BRK Dimensions dialog
//   run: tvk_dimensions_read bremtok.dim
//   fixture: tvk_dimensions
//   damage: bremtok.dim
//   kept: defaults
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "launcher/dimension_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::launcher;
    using bremtok_fuzz::Check;
    if (size < 5) return 0;
    Dimension_Values v;
    int* fields[] = {&v.points, &v.reflections, &v.parameters, &v.overlaps};
    for (int k = 0; k < 4; ++k) *fields[k] = (data[k] - 128) * (data[k] % 2 ? 1 : 99991);
    v.shorten = (data[4] - 100) * 0.013;
    std::vector<std::string> lines;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data + 5, size - 5))) lines.emplace_back(l);
    if (lines.size() < 4) lines = Dimension_Template();
    const std::vector<std::string> original = lines;
    if (Rewrite_Dimension_Lines(lines, v, Dimension_Values_Of(original))) {
        Check(lines == original, "a refused rewrite changed the lines");
        return 0;
    }
    Check(lines.size() == original.size(), "the rewrite lost or added lines");
    const Dimension_Values again = Dimension_Values_Of(lines);
    Check(again.points == v.points && again.reflections == v.reflections && again.parameters == v.parameters &&
              again.overlaps == v.overlaps,
          "the written values read back differently");
    return 0;
}
