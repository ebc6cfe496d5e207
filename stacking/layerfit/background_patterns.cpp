// The background patterns of a refinement, one column per pattern, and the reflections of the
// phases whose patterns name a reflection file, each file read whole through the reading layer:
// a missing, unreadable or short file, or a value that is no number of its field, stops the run
// naming the file and the line.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "stacking/layerfit/experimental.h"
#include "stacking/layerfit/lfit_input.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace reading = halvane::reading;

namespace {

bool Say_Failed(std::string_view what, std::string_view name, const std::string& refusal = {},
                const reading::Text_File* file = nullptr)
{
    io::Write_Record(io::Console_Out, " => ERROR " + std::string(what) + std::string(name) + (refusal.empty() ? "" : ": " + refusal));
    if (file)
        if (const std::string cut = reading::Cut_Note(*file); !cut.empty()) io::Write_Record(io::Console_Out, " => " + cut);
    return false;
}

// A file read whole whose last line has no line end: taken as written, and said so.
void Warn_If_Unended(const reading::Text_File& file)
{
    if (file.unended && !file.lines.empty() && !tx::Is_Blank(file.lines.back()))
        io::Write_Record(io::Console_Out, " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
}

// The values of a background pattern, list-directed: they run on from line to line, the head
// (the first and last angle and the step) and then one value an observed point.
bool Read_Pattern_Values(const reading::Text_File& file, std::span<float> values, std::string& refusal)
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < file.lines.size() && k < values.size(); ++i) {
        const reading::Record r = reading::Line_Of(file, i);
        for (const reading::Word& w : reading::Words(r.text, {.comment = "!"})) {
            if (k >= values.size()) break;
            if (std::string why = reading::Number_Problem(w.text, values[k]); !why.empty()) {
                refusal = reading::Refusal(r, static_cast<int>(k) + 1, k < 3 ? "head" : "background", w.text, why);
                return false;
            }
            ++k;
        }
    }
    if (k == values.size()) return true;
    refusal = reading::Where(file.name, static_cast<int>(file.lines.size())) + " ends before value " + std::to_string(k + 1) +
              " of the " + std::to_string(values.size()) + " (the head and one for each observed point)";
    return false;
}

}  // namespace

bool Read_Background_Patterns(Lfit_State& s, int n_obs)
{
    const int np = std::min<int>({s.n_bgr_patt, static_cast<int>(s.bg_patt_file.size()), static_cast<int>(s.bg_hkl_file.size())});
    std::vector<reading::Text_File> hkl_files(static_cast<std::size_t>(np));
    bool reflections = false;
    for (int i = 0; i < np; ++i) {
        const std::string hkl(tx::Trimmed(s.bg_hkl_file[i]));
        if (hkl.empty()) continue;
        if (const std::string refusal = reading::Read_Text_File(hkl, hkl_files[i]); !refusal.empty())
            return Say_Failed("opening the reflection file ", hkl, refusal);
        if (hkl_files[i].lines.size() < 3) return Say_Failed("reading the reflection file (fewer than 3 lines) ", hkl, {}, &hkl_files[i]);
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
        reading::Text_File pattern;
        if (const std::string refusal = reading::Read_Text_File(name, pattern); !refusal.empty())
            return Say_Failed("opening the background pattern file ", name, refusal);
        std::vector<float> values(3 + static_cast<std::size_t>(std::max(n_obs, 0)));
        std::string refusal;
        if (!Read_Pattern_Values(pattern, values, refusal))
            return Say_Failed("reading the background pattern file (fewer values than observed points) ", name, refusal, &pattern);
        for (int j = 1; j <= n_obs; ++j) s.bgr_patterns(j, i) = values[static_cast<std::size_t>(j + 2)];
        Warn_If_Unended(pattern);

        const std::string hkl(tx::Trimmed(s.bg_hkl_file[i - 1]));
        if (!reflections || hkl.empty()) continue;
        const reading::Text_File& file = hkl_files[static_cast<std::size_t>(i - 1)];
        const std::size_t n = file.lines.size() - 3;
        std::vector<float>& pos = s.bgr_refl_pos[i - 1];
        std::vector<std::array<int, 3>>& h = s.bgr_refl_hkl[i - 1];
        pos.assign(n, 0.0f), h.assign(n, {0, 0, 0});
        // After three lines of heading, one reflection a line: h k l, two values passed over, the position.
        for (std::size_t j = 0; j < n; ++j) {
            int skip_i = 0;
            float skip_r = 0;
            const reading::Range index{-1000, 1000, "-1000 to 1000"};
            if (std::string why = reading::Read_Items(reading::Line_Of(file, j + 3), {{h[j][0], "h", index}, {h[j][1], "k", index},
                                                                                     {h[j][2], "l", index}, {skip_i, ""}, {skip_r, ""},
                                                                                     {pos[j], "position"}});
                !why.empty())
                return Say_Failed("reading the reflection file ", hkl, why, &file);
        }
        Warn_If_Unended(file);
    }
    return true;
}

}  // namespace bremtok::layerfit
