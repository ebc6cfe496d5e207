/*
 * Deals the numors of a run out to output files numbered from 1 and builds the name of each file.
 * Group_Numors takes the first rule that applies: one file per numor, blocks, a single sum, then
 * temperature windows. The caller keeps its lists in the order of temps, because file_of is
 * matched to them by index alone.
 */
#include "tools/pullscan/pullscan_groups.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"

namespace bremtok::pullscan {

namespace io = halvane::io;

Grouping Group_Numors(const Run_Settings& s, std::span<const float> temps)
{
    Grouping g;
    const int k = static_cast<int>(temps.size());
    g.file_of.assign(temps.size(), 0);
    g.temperature.assign(temps.size(), 0.0f);
    if (k == 0) return g;
    if (!s.add) {
        for (int j = 0; j < k; ++j) g.file_of[static_cast<std::size_t>(j)] = j + 1;
        g.n_files = k;
    } else if (s.add_block >= 1) {
        // Integer division numbers the blocks: with add_block 3, indexes 0 to 2 give file 1 and 3
        // to 5 give file 2.
        for (int j = 0; j < k; ++j) g.file_of[static_cast<std::size_t>(j)] = j / s.add_block + 1;
        g.n_files = k / s.add_block;
    } else if (s.delta_t <= 0.0f) {
        std::fill(g.file_of.begin(), g.file_of.end(), 1);
        g.n_files = 1;
    } else {
        const float dt = s.delta_t;
        const float t_min = *std::min_element(temps.begin(), temps.end());
        const float t_max = *std::max_element(temps.begin(), temps.end());
        int f = 1;
        // Centres from their index, so that long runs gather no rounding.
        for (int w = 0;; ++w) {
            const float r = t_min + 2.0f * dt * static_cast<float>(w);
            bool caught = false;
            for (int j = 0; j < k; ++j) {
                const float t = temps[static_cast<std::size_t>(j)];
                // The test for 0 leaves a numor with the first window that caught it.
                if (g.file_of[static_cast<std::size_t>(j)] == 0 && t >= r - dt && t < r + dt) {
                    g.file_of[static_cast<std::size_t>(j)] = f;
                    g.temperature[static_cast<std::size_t>(j)] = t;
                    caught = true;
                }
            }
            // Empty windows keep their centre but use no file number, so window_centres can be
            // longer than n_files.
            g.window_centres.push_back(r);
            if (caught) ++f;
            const float next = t_min + 2.0f * dt * static_cast<float>(w + 1);
            // A window whose lower edge a temperature reaches is still looked at.
            if (!(t_max >= next - dt)) break;
        }
        g.n_files = f - 1;
    }
    return g;
}

std::string Output_File_Name(const Run_Settings& s, int file, int numor, float temperature, std::string& previous)
{
    std::string name;
    const std::string code(halvane::text::Trimmed(s.code));
    if (s.temperature_label) {
        // Code "run", numor 1234 and 25.5 K give "run_001234_25p5K" once the last point is a p and
        // the padding blanks are gone.
        name = io::Format("(a,i6.6,a,f6.1,a1)", {code + "_", numor, "_", temperature, "K"});
        if (const auto dot = name.rfind('.'); dot != std::string::npos) name[dot] = 'p';
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        if (name == previous) name += 'p';
        // Kept before the detector suffix and extension are added, so the comparison is between
        // bare labels.
        previous = name;
    } else if (s.add) {
        name = io::Format("(a,i3.3)", {code + "_", file});
    } else {
        name = io::Format("(a,i6.6)", {code + "_", numor});
    }
    if (s.detector >= 1) name += io::Format("(a,i4.4)", {"_Det_", s.detector});
    if (!s.format_given || s.format == 1) name += ".xys";
    else if (s.format == 0 || s.format == 2) name += ".dat";
    return name;
}

}  // namespace bremtok::pullscan
