// Fuzz target: Latview's input file (Read_Visualiser_Input) with the files it names.
// Input: the kvf file, then after lines "%%" the reflection file data.hkl, the observed-point file
// data.ref and the angle file data.ang, written in a scratch directory of the target's own (the
// kvf may name them, or not). The read ends with status 0 or -1 and one error box at most;
// after a complete read the index limits hold every reflection and the layers lie within them.
//
// Damage table: Latview's input file (kvf: the structure and Latview's keyword lines)
//   run: latview_open job.kvf
//   fixture: latview
//   damage: job.kvf
//   texts: 1 3
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "recipview/input_file.h"
#include "recipview/latview_state.h"

namespace lv = bremtok::latview;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path& dir = [] () -> const fs::path& {
        kit::WInitialise();
        return bremtok_fuzz::Scratch_Directory("bremtok_fuzz_latview_input");
    }();
    fs::current_path(dir);
    kit::script::Reset();
    const std::string_view text = bremtok_fuzz::As_Text(data, size);
    const char* names[] = {"job.kvf", "data.hkl", "data.ref", "data.ang"};
    std::size_t start = 0;
    for (std::size_t part = 0; part < 4; ++part) {
        std::size_t end = text.find("\n%%\n", start);
        if (end == std::string_view::npos || part == 3) end = text.size();
        Write(dir / names[part], start < text.size() ? text.substr(start, end - start) : std::string_view{});
        start = std::min(text.size(), end + 4);
    }
    lv::Model() = {};
    lv::Reset_Program_State();
    lv::Model().Input_File_Name = "job.kvf";
    lv::Read_Visualiser_Input();
    const lv::Visualiser_Model& m = lv::Model();
    bremtok_fuzz::Check(m.Reader_Status == 0 || m.Reader_Status == -1, "a status other than 0 or -1");
    bremtok_fuzz::Check(kit::script::Boxes().size() <= 1, "more than one error box");
    bremtok_fuzz::Check((m.Reader_Status == -1) == (kit::script::Boxes().size() == 1), "an error without its box");
    if (m.Reader_Status == 0) {
        lv::Set_Reflection_Index_Limits();
        for (const auto& r : m.Model_Reflections.Ref)
            for (std::size_t a = 0; a < 3; ++a)
                bremtok_fuzz::Check(m.Index_Limits[2 * a] <= r.Hkl[a] && r.Hkl[a] <= m.Index_Limits[2 * a + 1], "an index outside the limits");
        for (std::size_t a = 0; a < 3; ++a)
            bremtok_fuzz::Check(m.Model_Reflections.Ref.empty() || m.Layer_Index[a] <= std::max(0, m.Index_Limits[2 * a + 1]),
                                "a layer beyond the limits");
        bremtok_fuzz::Check(m.D_Min > 0.0f, "a minimum d-spacing that is not positive");
    }
    return 0;
}
