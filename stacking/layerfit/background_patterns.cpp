// The background patterns of a refinement, one column per pattern, and the reflections of the
// phases whose patterns name a reflection file. Every open and read is checked: a missing or
// short file stops the run with its name.
#include <algorithm>
#include <array>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/units.h"
#include "stacking/layerfit/experimental.h"
#include "stacking/layerfit/lfit_input.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace hs = halvane::strings;

namespace {

bool Say_Failed(std::string_view what, std::string_view name)
{
    io::Write_Record(io::Console_Out, " => ERROR " + std::string(what) + std::string(name));
    return false;
}

int Open_Old(std::string_view name)
{
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0) return -1;
    io::Open_Options o;
    o.status = io::Open_Status::Old;
    o.action = io::Open_Action::Read;
    o.position = io::Open_Position::Rewind;
    return io::Open_Unit(unit, name, o) == 0 ? unit : -1;
}

// Lines of a file that exists, -1 otherwise.
int Lines_Of(const std::string& name)
{
    const int unit = Open_Old(name);
    if (unit < 0) return -1;
    io::Close_Unit(unit);
    int n = 0;
    hs::Count_File_Lines(name, n);
    return n;
}

}  // namespace

bool Read_Background_Patterns(Lfit_State& s, int n_obs)
{
    const int np = std::min<int>({s.n_bgr_patt, static_cast<int>(s.bg_patt_file.size()), static_cast<int>(s.bg_hkl_file.size())});
    std::vector<int> lines(np, 0);
    bool reflections = false;
    for (int i = 0; i < np; ++i) {
        const std::string hkl(tx::Trimmed(s.bg_hkl_file[i]));
        if (hkl.empty()) continue;
        lines[i] = Lines_Of(hkl);
        if (lines[i] < 0) return Say_Failed("opening the reflection file ", hkl);
        if (lines[i] < 3) return Say_Failed("reading the reflection file (fewer than 3 lines) ", hkl);
        reflections = true;
    }
    s.bgr_patterns.deallocate();
    s.bgr_patterns.allocate(std::max(n_obs, 0), np);
    s.bgr_patterns.fill(0.0f);
    // Only when a pattern names a reflection file; a pattern without one has none.
    s.bgr_refl_pos.clear();
    s.bgr_refl_hkl.clear();
    if (reflections) s.bgr_refl_pos.resize(np), s.bgr_refl_hkl.resize(np);
    for (int i = 1; i <= np; ++i) {
        const std::string name(tx::Trimmed(s.bg_patt_file[i - 1]));
        const int unit = Open_Old(name);
        if (unit < 0) return Say_Failed("opening the background pattern file ", name);
        float head[3] = {};
        std::vector<io::In_Item> items;
        for (int j = 1; j <= n_obs; ++j) items.emplace_back(s.bgr_patterns(j, i));
        const bool ok = io::Read_List(unit, {head[0], head[1], head[2]}) == 0 &&
                        io::Read_List(unit, std::span<const io::In_Item>(items)) == 0;
        io::Close_Unit(unit);
        if (!ok) return Say_Failed("reading the background pattern file (fewer values than observed points) ", name);

        const std::string hkl(tx::Trimmed(s.bg_hkl_file[i - 1]));
        if (!reflections || hkl.empty()) continue;
        const int n = lines[i - 1] - 3;
        std::vector<float>& pos = s.bgr_refl_pos[i - 1];
        std::vector<std::array<int, 3>>& h = s.bgr_refl_hkl[i - 1];
        pos.assign(n, 0.0f), h.assign(n, {0, 0, 0});
        const int u = Open_Old(hkl);
        if (u < 0) return Say_Failed("opening the reflection file ", hkl);
        std::string text;
        bool good = true;
        for (int j = 0; j < 3 && good; ++j) good = io::Read_Record(u, text) == 0;
        for (int j = 0; j < n && good; ++j) {
            int skip_i = 0;
            float skip_r = 0;
            good = io::Read_Record(u, text) == 0 &&
                   io::Read_List_Internal(text, {h[j][0], h[j][1], h[j][2], skip_i, skip_r, pos[j]}) == 0;
        }
        io::Close_Unit(u);
        if (!good) return Say_Failed("reading the reflection file ", hkl);
    }
    return true;
}

}  // namespace bremtok::layerfit
