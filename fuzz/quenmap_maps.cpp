// Fuzz target: what Quenmap reads from outside. Input: the first byte picks the file (0 a binary
// map, 1 a DENSITY_MAP file, 2 quenmap.set, 3 the launcher's tvk.set), the rest is the file,
// written in a scratch directory of the target's own that is also HOME. A map that loads has
// arrays of its grid's extents; settings written from what was read read back the same where
// every value fits its field; a last directory only ever changes into an existing folder.
//
// The structure lines a DENSITY_MAP file begins with are the kvf reader's, whose own table
// reaches their values; its GRID line and densities are this table's.
//
// Damage table: Quenmap's DENSITY_MAP file (.map), converted to its binary map when opened
//   run: quenmap_read map d.map
//   fixture: quenmap_map
//   damage: d.map
//   outputs: d.bin
//   texts: 1-5
//   flowing: 8
//
// Damage table: Quenmap's settings file (quenmap.set), read at the start
//   run: quenmap_read settings quenmap.set
//   fixture: quenmap_settings
//   damage: quenmap.set
//   kept: defaults
//   flowing: 4
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fourier/gui/map_model.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_state.h"
#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"

namespace q = bremtok::quenmap;
namespace fs = std::filesystem;

namespace {

const fs::path& Scratch()
{
    static const fs::path& dir = [] () -> const fs::path& {
        const fs::path& d = bremtok_fuzz::Scratch_Directory("bremtok_fuzz_quenmap");
        setenv("HOME", d.c_str(), 1);
        fs::create_directories(d / ".bks");
        kit::WInitialise();
        return d;
    }();
    fs::current_path(dir);
    return dir;
}

void Load(int kind, const std::string& file)
{
    q::Model().Rho.deallocate();
    q::Model().Work_Map.deallocate();
    q::Model() = {};
    q::Model().Input_Kind = kind;
    (kind == q::Kind_Binary_Map ? q::Model().Binary_File : q::Model().Map_File) = file;
    q::Load_Binary_Map(false);
    const q::Map_Model& m = q::Model();
    if (m.Error_Flag) return;
    bremtok_fuzz::Check(m.Rho.extent(1) == m.Grid[0] && m.Rho.extent(2) == m.Grid[1] && m.Rho.extent(3) == m.Grid[2],
                        "the density's extents differ from its grid");
    bremtok_fuzz::Check(m.Work_Map.extent(1) == m.Grid[0] + 1 && m.Work_Map.extent(3) == m.Grid[2] + 1,
                        "the working map's extents differ from its grid");
}

bool Fits(long long v, long long width) { return v > -width && v < 10 * width; }

void Settings(const std::vector<std::string>& lines)
{
    q::Quenmap_Environment env;
    q::Set_Default_Levels(env);
    q::Apply_Settings_Lines(env, lines);
    bool comparable = Fits(env.Background_RGB, 1000000000LL) && Fits(env.Foreground_RGB, 1000000000LL) &&
                      Fits(env.Level_Colour_Mode, 10) && std::abs(env.Background_RGB) < (1 << 24) &&
                      std::abs(env.Foreground_RGB) < (1 << 24) && env.Browser.find('=') == std::string::npos;
    for (const auto& s : env.Level_Style) comparable = comparable && Fits(s.Line_Type, 1000) && Fits(s.Line_Width, 1000);
    q::Quenmap_Environment again;
    q::Set_Default_Levels(again);
    q::Apply_Settings_Lines(again, q::Settings_Lines(env));
    if (!comparable) return;
    bremtok_fuzz::Check(again.Background_RGB == env.Background_RGB && again.Foreground_RGB == env.Foreground_RGB,
                        "the colours read back differently");
    bremtok_fuzz::Check(again.Level_Colour_Mode == env.Level_Colour_Mode, "the mode read back differently");
    bremtok_fuzz::Check(again.Browser == env.Browser, "the browser read back differently");
    if (env.Level_Colour_Mode >= 1 && env.Level_Colour_Mode <= 3)
        for (std::size_t l = 1; l <= q::Levels; ++l)
            bremtok_fuzz::Check(again.Level_Style[l].Line_Type == env.Level_Style[l].Line_Type &&
                                    again.Level_Style[l].Line_Width == env.Level_Style[l].Line_Width,
                                "a level style read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const fs::path& dir = Scratch();
    kit::script::Reset();
    const std::string_view text = bremtok_fuzz::As_Text(data + 1, size - 1);
    const char* names[] = {"f.bin", "f.map", ".bks/quenmap.set", ".bks/tvk.set"};
    const int kind = data[0] % 4;
    std::ofstream(dir / names[kind], std::ios::binary | std::ios::trunc) << text;
    if (kind == 0) Load(q::Kind_Binary_Map, "f.bin");
    if (kind == 1) Load(q::Kind_Density_Map, "f.map");
    if (kind == 2) {
        std::vector<std::string> lines;
        for (std::string_view l : bremtok_fuzz::Lines(text)) lines.emplace_back(l);
        Settings(lines);
        q::Read_Settings("BREMTOK");
    }
    if (kind == 3) {
        q::Last_Directory();
        bremtok_fuzz::Check(fs::is_directory(fs::current_path()), "the last directory is no folder");
    }
    fs::remove(dir / names[kind]);
    fs::remove(dir / "f.bin");
    return 0;
}
