// The atom cluster of the isosurface view, on the map model and the view state.
#include "fourier/gui/atom_cluster.h"

#include <algorithm>
#include <array>

#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_error.h"
#include "halvane/base/words.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

namespace {

constexpr std::size_t Line_Length = 150;
constexpr int Numbers_Per_Line = 25;

struct Entry {
    int atom = 0, op = 0;
    std::vector<int> neighbours;
    std::string fault;  // why it is skipped, empty when kept
};

Entry Decode(const std::string& line, int entries_in_file)
{
    namespace s = halvane::strings;
    Entry e;
    std::array<float, Numbers_Per_Line> values{};
    std::array<int, Numbers_Per_Line> numbers{};
    int count = 0;
    s::GETNUM(line, values, numbers, count);
    if (s::String_Error || count < 3) {
        e.fault = "not three numbers or more";
        return e;
    }
    const Map_Model& m = Model();
    const int operators = std::min<int>(m.SpG.Multiplicity, static_cast<int>(m.SpG.Ops.size()));
    e.atom = numbers[0], e.op = numbers[1];
    const int n = numbers[2];
    if (e.atom < 1 || e.atom > std::min<int>(m.Map_Atoms.Num_Atoms, static_cast<int>(m.Map_Atoms.Atoms.size())))
        e.fault = "no atom " + std::to_string(e.atom);
    else if (e.op < 1 || e.op > operators)
        e.fault = "no operator " + std::to_string(e.op);
    else if (n < 0 || n > Cluster_Max_Neighbours || 3 + n > count)
        e.fault = std::to_string(n) + " neighbours";
    for (int k = 0; e.fault.empty() && k < n; ++k) {
        const int j = numbers[static_cast<std::size_t>(3 + k)];
        if (j < 1 || j > entries_in_file) e.fault = "no entry " + std::to_string(j);
        e.neighbours.push_back(j);
    }
    return e;
}

}  // namespace

void Read_Cluster_Lines(const std::vector<std::string>& lines, const std::string& file)
{
    std::vector<std::string> entry_lines;
    for (const std::string& line : lines) {
        const std::string left = halvane::text::Adjust_Left(line.substr(0, std::min(line.size(), Line_Length)));
        if (left.empty() || left.find_first_not_of(' ') == std::string::npos || left[0] == '!') continue;
        entry_lines.push_back(left);
    }
    const int in_file = static_cast<int>(entry_lines.size());
    std::vector<Entry> entries;
    std::vector<int> renumbered(static_cast<std::size_t>(in_file) + 1, 0);
    int skipped = 0;
    std::string first_fault;
    for (int k = 1; k <= in_file; ++k) {
        Entry e = Decode(entry_lines[static_cast<std::size_t>(k - 1)], in_file);
        if (!e.fault.empty()) {
            if (skipped++ == 0) first_fault = "entry " + std::to_string(k) + ": " + e.fault;
            continue;
        }
        entries.push_back(std::move(e));
        renumbered[static_cast<std::size_t>(k)] = static_cast<int>(entries.size());
    }
    if (skipped > 0)
        halvane::message_boxes::Error_Message(std::to_string(skipped) + (skipped == 1 ? " entry of " : " entries of ") + file +
                                              " skipped; the first, " + first_fault);

    View_State& v = View();
    const Map_Model& m = Model();
    v.Cluster_Count = static_cast<int>(entries.size());
    v.Cluster_Links.assign(entries.size(), {});
    v.Cluster_Frac.assign(entries.size(), {});
    v.Cluster_Cart.assign(entries.size(), {});
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        auto& links = v.Cluster_Links[k];
        links[0] = e.atom;
        int n = 0;
        for (int j : e.neighbours)
            if (const int to = renumbered[static_cast<std::size_t>(j)]; to > 0) links[static_cast<std::size_t>(2 + n++)] = to;
        links[1] = n;
        v.Cluster_Frac[k] = halvane::symmetry::Apply_Symmetry_Operator(m.SpG.Ops[static_cast<std::size_t>(e.op - 1)],
                                                                      m.Map_Atoms.Atoms[static_cast<std::size_t>(e.atom - 1)].X);
    }
    v.Cluster_Loaded = v.Cluster_Count > 0;
    if (v.Cluster_Loaded) Place_Cluster();
}

void Read_Cluster_File()
{
    const std::string file = std::string(halvane::text::Trimmed(Main_State().Code_Name)) + ".enl";
    int n = 0;
    halvane::strings::Count_File_Lines(file, n);
    if (n < 2) return;
    std::vector<std::string> lines;
    halvane::strings::Read_All_File_Lines(file, Line_Length, lines);
    Read_Cluster_Lines(lines, file);
}

void Place_Cluster()
{
    View_State& v = View();
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, v.Cluster_Count)), v.Cluster_Frac.size());
    if (n == 0) return;
    v.Cluster_Cart.resize(v.Cluster_Frac.size());
    std::array<float, 3> sum{};
    for (std::size_t k = 0; k < n; ++k) {
        v.Cluster_Cart[k] = Map_Frac_To_Cart(v.Cluster_Frac[k]);
        for (int i = 0; i < 3; ++i) sum[i] += v.Cluster_Cart[k][i];
    }
    for (int i = 0; i < 3; ++i) v.Cluster_Centre[i] = sum[i] / static_cast<float>(n);
    float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    for (std::size_t k = 0; k < n; ++k) {
        auto& p = v.Cluster_Cart[k];
        for (int i = 0; i < 3; ++i) p[i] -= v.Cluster_Centre[i];
        x_min = k == 0 ? p[0] : std::min(x_min, p[0]), x_max = k == 0 ? p[0] : std::max(x_max, p[0]);
        y_min = k == 0 ? p[1] : std::min(y_min, p[1]), y_max = k == 0 ? p[1] : std::max(y_max, p[1]);
    }
    v.Box_U_Min = x_min - 0.2f * (x_max - x_min), v.Box_U_Max = x_max + 0.2f * (x_max - x_min);
    v.Box_V_Min = y_min - 0.2f * (y_max - y_min), v.Box_V_Max = y_max + 0.2f * (y_max - y_min);
}

void Rotate_Scene()
{
    View_State& v = View();
    const auto& m = v.Scene_Axis;
    const auto turn = [&](float& x, float& y, float& z) {
        const float a = x, b = y, c = z;
        x = a * m[0][0] + b * m[1][0] + c * m[2][0];
        y = a * m[0][1] + b * m[1][1] + c * m[2][1];
        z = a * m[0][2] + b * m[1][2] + c * m[2][2];
    };
    if (v.Cluster_Loaded)
        for (auto& p : v.Cluster_Cart) turn(p[0], p[1], p[2]);
    const int count = std::clamp(v.Iso_Count, 0, static_cast<int>(v.Iso_Points.size()));
    for (int i = 0; i < count; ++i) {
        auto& p = v.Iso_Points[static_cast<std::size_t>(i)];
        turn(p[0], p[1], p[2]);
    }
}

void Transform_Cluster(const std::function<Point3(const Point3&)>& transform)
{
    View_State& v = View();
    if (!v.Cluster_Loaded) return;
    for (auto& p : v.Cluster_Cart) p = transform(p);
}

void Draw_Cluster_Bonds()
{
    const View_State& v = View();
    const int n = std::min<int>(v.Cluster_Count, static_cast<int>(v.Cluster_Cart.size()));
    if (!v.Cluster_Loaded || n <= 0 || static_cast<int>(v.Cluster_Links.size()) < n) return;
    std::vector<float> depth(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) depth[static_cast<std::size_t>(k)] = v.Cluster_Cart[static_cast<std::size_t>(k)][2];
    std::vector<int> order(static_cast<std::size_t>(n));
    halvane::mathgen::SORT_R(depth, n, order);
    // The drawing's clearing leaves the background colour current: bonds take the foreground.
    kit::IGrColourN(Kit_Colour(Environment().Palette[Palette_Foreground]));
    for (int o : order) {
        const auto k = static_cast<std::size_t>(o - 1);
        const auto& links = v.Cluster_Links[k];
        for (int j = 0; j < std::clamp(links[1], 0, Cluster_Max_Neighbours); ++j) {
            const int to = links[static_cast<std::size_t>(2 + j)];
            if (to < 1 || to > n) continue;
            const auto& a = v.Cluster_Cart[k];
            const auto& b = v.Cluster_Cart[static_cast<std::size_t>(to - 1)];
            if (a[2] > b[2]) continue;
            kit::IGrMoveTo(a[0], a[1]);
            kit::IGrLineTo(b[0], b[1]);
        }
    }
}

}  // namespace bremtok::quenmap
