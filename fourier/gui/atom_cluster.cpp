// The atom cluster of the isosurface view, on the map model and the view state.
#include "fourier/gui/atom_cluster.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

namespace {

// One line of the cluster file after decoding. atom and op are 1-based; neighbours holds entry
// numbers as the file counts them, skipped entries included, until Read_Cluster_Lines renumbers
// them. A fault drops this entry alone, whereas a refusal from Decode rejects the whole file.
struct Entry {
    int atom = 0, op = 0;
    std::vector<int> neighbours;
    std::string fault;  // why it is skipped, empty when kept
};

namespace rd = halvane::reading;

// An entry's atom, operator, count of neighbours and the neighbours, each a whole number; why
// the line is no entry (a value that is none, or left out) in refusal, which refuses the file.
Entry Decode(const rd::Record& r, int entries_in_file, std::string& refusal)
{
    Entry e;
    const std::vector<rd::Word> w = rd::Words(r.text);
    std::vector<int> numbers;
    // Each word is converted before any count is checked, so one that is not a whole number
    // refuses the line wherever it stands.
    for (std::size_t k = 0; k < w.size(); ++k) {
        int v = 0;
        if (std::string why = rd::Number_Problem(w[k].text, v); !why.empty()) {
            refusal = rd::Refusal(r, static_cast<int>(k) + 1, "", w[k].text, why);
            return e;
        }
        numbers.push_back(v);
    }
    static constexpr std::string_view Names[] = {"atom", "operator", "neighbours"};
    // The count so far picks the name of the missing item: "5 2" has two numbers, so item 3,
    // "neighbours", is reported.
    if (numbers.size() < 3) {
        refusal = rd::Missing_Item_Refusal(r, static_cast<int>(numbers.size()) + 1, Names[numbers.size()]);
        return e;
    }
    const Map_Model& m = Model();
    // The smaller of the two counts bounds e.op, because Read_Cluster_Lines later indexes Ops with
    // op - 1.
    const int operators = std::min<int>(m.SpG.Multiplicity, static_cast<int>(m.SpG.Ops.size()));
    e.atom = numbers[0], e.op = numbers[1];
    const int n = numbers[2];
    // The length is compared only when the neighbour count is in range; an impossible count
    // becomes a fault below instead. "5 2 3 1 4" announces three neighbours but has five numbers,
    // so item 6 is missing. "5 2 1 3 4" announces one, so its fifth word is refused as surplus.
    if (n >= 0 && n <= Cluster_Max_Neighbours && 3 + static_cast<std::size_t>(n) != numbers.size()) {
        refusal = numbers.size() < 3 + static_cast<std::size_t>(n)
                      ? rd::Missing_Item_Refusal(r, static_cast<int>(numbers.size()) + 1, "neighbour")
                      : rd::Refusal(r, 4 + n, "", w[static_cast<std::size_t>(3 + n)].text,
                                    "stands past the " + std::to_string(n) + " neighbours the entry gives");
        return e;
    }
    // The first failing check gives the reason. The atom limit, like the operator limit, keeps
    // later indexing within the list actually held.
    if (e.atom < 1 || e.atom > std::min<int>(m.Map_Atoms.Num_Atoms, static_cast<int>(m.Map_Atoms.Atoms.size())))
        e.fault = "no atom " + std::to_string(e.atom);
    else if (e.op < 1 || e.op > operators)
        e.fault = "no operator " + std::to_string(e.op);
    else if (n < 0 || n > Cluster_Max_Neighbours)
        e.fault = std::to_string(n) + " neighbours";
    // Reading at 3 + k is in range because the length was matched above. Neighbours are checked
    // against all entries of the file, since it is not yet known which of them will be skipped.
    for (int k = 0; e.fault.empty() && k < n; ++k) {
        const int j = numbers[static_cast<std::size_t>(3 + k)];
        if (j < 1 || j > entries_in_file) e.fault = "no entry " + std::to_string(j);
        e.neighbours.push_back(j);
    }
    return e;
}

}  // namespace

// Works in two stages: all entries are decoded into a local list first, and the view state is
// replaced only once none was refused. False therefore means the earlier cluster is intact. True
// can still mean an empty cluster, when each entry was skipped or none was there.
bool Read_Cluster_Lines(const rd::Text_File& f)
{
    // Blank lines and lines whose first word starts with "!" get no number, so a neighbour number
    // counts entries, not lines.
    std::vector<std::size_t> entry_lines;  // indices of the lines that hold entries
    for (std::size_t k = 0; k < f.lines.size(); ++k) {
        const std::string_view first = rd::First_Word(f.lines[k]);
        if (first.empty() || first[0] == '!') continue;
        entry_lines.push_back(k);
    }
    const int in_file = static_cast<int>(entry_lines.size());
    std::vector<Entry> entries;
    // Maps an entry's number in the file to its number among those kept, both from 1, with 0 for a
    // skipped one. If the second of four entries is skipped, the table reads 0, 1, 0, 2, 3: a link
    // to 4 becomes 3 and a link to 2 disappears.
    std::vector<int> renumbered(static_cast<std::size_t>(in_file) + 1, 0);
    int skipped = 0;
    std::string first_fault;
    for (int k = 1; k <= in_file; ++k) {
        std::string refusal;
        Entry e = Decode(rd::Line_Of(f, entry_lines[static_cast<std::size_t>(k - 1)]), in_file, refusal);
        if (!refusal.empty()) {
            // A damaged entry would renumber the others: the cluster stays as it was.
            const std::string note = rd::Cut_Note(f);
            halvane::message_boxes::Error_Message(refusal + (note.empty() ? "" : "\n" + note));
            return false;
        }
        if (!e.fault.empty()) {
            if (skipped++ == 0) first_fault = "entry " + std::to_string(k) + ": " + e.fault;
            continue;
        }
        entries.push_back(std::move(e));
        renumbered[static_cast<std::size_t>(k)] = static_cast<int>(entries.size());
    }
    if (skipped > 0)
        halvane::message_boxes::Error_Message(std::to_string(skipped) + (skipped == 1 ? " entry of " : " entries of ") + f.name +
                                              " skipped; the first, " + first_fault);

    View_State& v = View();
    const Map_Model& m = Model();
    v.Cluster_Count = static_cast<int>(entries.size());
    v.Cluster_Links.assign(entries.size(), {});
    v.Cluster_Frac.assign(entries.size(), {});
    v.Cluster_Cart.assign(entries.size(), {});
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        // Layout of a link row: atom number, number of neighbours, then the neighbours by their
        // new numbers. The number is stored after the loop because links to skipped entries are
        // left out and lower it.
        auto& links = v.Cluster_Links[k];
        links[0] = e.atom;
        int n = 0;
        for (int j : e.neighbours)
            if (const int to = renumbered[static_cast<std::size_t>(j)]; to > 0) links[static_cast<std::size_t>(2 + n++)] = to;
        links[1] = n;
        v.Cluster_Frac[k] = halvane::symmetry::Apply_Symmetry_Operator(m.SpG.Ops[static_cast<std::size_t>(e.op - 1)],
                                                                      m.Map_Atoms.Atoms[static_cast<std::size_t>(e.atom - 1)].X);
    }
    // With no entry kept, the old cluster is gone and placing is not attempted, so the centre and
    // box keep their earlier values.
    v.Cluster_Loaded = v.Cluster_Count > 0;
    if (v.Cluster_Loaded) Place_Cluster();
    return true;
}

// Looks for the file named after Code_Name in the current directory. Its absence is normal and
// passes without a message.
void Read_Cluster_File()
{
    const std::string file = std::string(halvane::text::Trimmed(Main_State().Code_Name)) + ".enl";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    rd::Text_File f;
    if (const std::string why = rd::Read_Text_File(file, f); !why.empty()) {
        halvane::message_boxes::Error_Message(why);
        return;
    }
    // A file of fewer than two lines leaves the cluster as it was.
    const bool read = f.lines.size() < 2 || Read_Cluster_Lines(f);
    // A file too short to be read also counts as read here, so its unended last line is still
    // warned of; after a refusal this warning is held back.
    if (read && f.unended && !halvane::text::Is_Blank(f.lines.back()))
        halvane::message_boxes::Warning_Message(rd::Unended_Line_Warning(file, static_cast<int>(f.lines.size())));
}

// Recomputes the Cartesian positions from the fractional ones, which discards turns made by
// Rotate_Scene or Transform_Cluster. The mean position becomes the origin, so later rotations turn
// the cluster about its own centre.
void Place_Cluster()
{
    View_State& v = View();
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, v.Cluster_Count)), v.Cluster_Frac.size());
    // Leaves centre and box alone and keeps the mean from dividing by zero.
    if (n == 0) return;
    v.Cluster_Cart.resize(v.Cluster_Frac.size());
    std::array<float, 3> sum{};
    for (std::size_t k = 0; k < n; ++k) {
        v.Cluster_Cart[k] = Map_Frac_To_Cart(v.Cluster_Frac[k]);
        for (int i = 0; i < 3; ++i) sum[i] += v.Cluster_Cart[k][i];
    }
    for (int i = 0; i < 3; ++i) v.Cluster_Centre[i] = sum[i] / static_cast<float>(n);
    float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    // Needs a second pass, since the centre is known only after all positions are summed.
    for (std::size_t k = 0; k < n; ++k) {
        auto& p = v.Cluster_Cart[k];
        for (int i = 0; i < 3; ++i) p[i] -= v.Cluster_Centre[i];
        x_min = k == 0 ? p[0] : std::min(x_min, p[0]), x_max = k == 0 ? p[0] : std::max(x_max, p[0]);
        y_min = k == 0 ? p[1] : std::min(y_min, p[1]), y_max = k == 0 ? p[1] : std::max(y_max, p[1]);
    }
    // Adds a fifth of the extent on each side: x from -2 to 3 spans 5, so the box runs from -3 to
    // 4.
    v.Box_U_Min = x_min - 0.2f * (x_max - x_min), v.Box_U_Max = x_max + 0.2f * (x_max - x_min);
    v.Box_V_Min = y_min - 0.2f * (y_max - y_min), v.Box_V_Max = y_max + 0.2f * (y_max - y_min);
}

// Turns cluster and isosurface points together so they stay aligned. The result replaces the
// stored points, so turns accumulate and a second call turns them again.
void Rotate_Scene()
{
    View_State& v = View();
    const auto& m = v.Scene_Axis;
    const auto turn = [&](float& x, float& y, float& z) {
        // The copies are needed because x is overwritten before y and z are computed from it. The
        // point is a row vector times the matrix, so row 0 is where (1, 0, 0) goes: with row 0
        // equal to (0, 1, 0), that point moves to (0, 1, 0).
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

// Changes the cluster's Cartesian positions alone; the isosurface points, the centre and the box
// stay as they are.
void Transform_Cluster(const std::function<Point3(const Point3&)>& transform)
{
    View_State& v = View();
    if (!v.Cluster_Loaded) return;
    for (auto& p : v.Cluster_Cart) p = transform(p);
}

// Draws the bonds as lines in x and y, using z just for the order and for choosing the end to draw
// from.
void Draw_Cluster_Bonds()
{
    const View_State& v = View();
    const int n = std::min<int>(v.Cluster_Count, static_cast<int>(v.Cluster_Cart.size()));
    if (!v.Cluster_Loaded || n <= 0 || static_cast<int>(v.Cluster_Links.size()) < n) return;
    std::vector<float> depth(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) depth[static_cast<std::size_t>(k)] = v.Cluster_Cart[static_cast<std::size_t>(k)][2];
    // Receives 1-based positions from the sort, hence the o - 1 below; depth itself is not read
    // again.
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
            // A bond listed at both ends is drawn from the end with the smaller z: with z of -1
            // and 2, the first atom draws it and the second passes over it. At equal z both draw
            // the same line.
            if (a[2] > b[2]) continue;
            kit::IGrMoveTo(a[0], a[1]);
            kit::IGrLineTo(b[0], b[1]);
        }
    }
}

}  // namespace bremtok::quenmap
