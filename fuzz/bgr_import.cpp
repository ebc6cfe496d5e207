// Fuzz target: a background file imported by the editor's background points page. Whatever it
// holds, the points read are at most what a pattern holds, each with a position, a height and a
// codeword, a refused file gives none, and a file with no three-number line gives no codeword.
// A point left without its position begins with a blank, which makes it a remark by the format.
//
// Damage table: Lodsen's background file (.bgr), imported by the background points page
//   run: lodsen_read bgr b.bgr
//   fixture: lodsen_bgr
//   damage: b.bgr
//   texts: 1
//   optional: 2:1 3:1 4:1
#include <cstdint>
#include <string>

#include "editor/dialogs/background_pages.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/job/job_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::editor;
    const std::string file = bremtok_fuzz::Input_File(data, size, ".bgr") + ".bgr";
    const Background_File b = Read_Background_File(file);
    bremtok_fuzz::Check(b.opened || !b.error.empty(), "an existing file did not open, and nothing said why");
    bremtok_fuzz::Check(b.positions.size() <= static_cast<std::size_t>(bremtok::engine::IBACP), "more points than a pattern holds");
    bremtok_fuzz::Check(b.heights.size() == b.positions.size() && b.codes.size() == b.positions.size(),
                        "a point without its height or codeword");
    bremtok_fuzz::Check(b.error.empty() || b.positions.empty(), "a refused file gave points");
    if (!b.any_codes)
        for (float c : b.codes) bremtok_fuzz::Check(c == 0.0f, "a codeword from a two-number line");
    return 0;
}
