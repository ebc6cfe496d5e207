// Latview's unit-cell search.
#include "recipview/cell_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/sorting.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/conventional_cells.h"
#include "halvane/crystal/niggli.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "recipview/ed_planes.h"

namespace bremtok::latview {

namespace {

namespace io = halvane::io;
namespace m3 = halvane::math3d;
namespace mg = halvane::mathgen;
namespace cells = halvane::cells;

constexpr float Shortest = 0.008f;      // 1/angstrom: shorter vectors, and length spreads, are noise
constexpr float Parallel = 5.0f;        // degrees
constexpr float Antiparallel = 175.0f;  // degrees
// Limits on the direct cell's volume, the inverse of the determinant of the reciprocal basis:
// determinants from 1/8000 = 0.000125 to 1/40 = 0.025 pass.
constexpr float Smallest_Volume = 40.0f, Largest_Volume = 8000.0f;
constexpr float Same_Volume = 5.0f;  // percent
// Compared with the misfit per direction, which adds up three indices: 0.2 allows about 0.07 of an
// index on average.
constexpr float Largest_Misfit = 0.2f;
constexpr int Max_Candidates = 50;
// The vectors kept are at most the shortest this many (and their ties): beyond it the pairs of
// many spots would fill the memory, and the directions they add are long ones the bases never use.
constexpr std::size_t Max_Vectors = 200000;

// The search's listing: on the console as it goes, and whole in the information window at the
// end, where it shows unwrapped in a fixed font.
std::string Listing;

// Adds the line to the shared Listing as well, with a line break before each line but the first,
// so the text has no empty line at its start or end.
void Console(const std::string& line)
{
    io::Write_Record(6, line);
    Listing += (Listing.empty() ? "" : "\r\n") + line;
}

// Ties the listing to a scope. The destructor shows it on whichever return Determine_Cell takes,
// so a search that finds no cell still tells how far it came. Clearing at both ends keeps one
// search's lines out of the next.
struct Listing_To_Window {
    Listing_To_Window() { Listing.clear(); }
    ~Listing_To_Window()
    {
        if (!Listing.empty()) halvane::message_boxes::Write_Info_Window(Listing);
        Listing.clear();
    }
};

struct Vector {
    Vec3_SP v{};
    float length = 0.0f;
};

// The mean of vectors that are nearly parallel and nearly equal in length. The length is the mean
// of the members' lengths, not the length of the mean vector, which is slightly shorter when the
// members spread in angle.
struct Direction {
    Vec3_SP mean{};
    float length = 0.0f;
    int members = 0;
};

// The three directions are held as numbers counted from 1, as Basis expects them.
struct Candidate {
    std::array<int, 3> directions{};
    float volume = 0.0f;
};

// Rounding that never meets a value beyond the integers.
int Nearest(float x) { return std::isfinite(x) && std::fabs(x) < 1.0e9f ? static_cast<int>(std::lround(x)) : 0; }

// The vectors in the order they are met, held to the shortest Max_Vectors once they grow past
// twice that; the window's upper end then comes down to the longest kept.
class Vector_List {
public:
    explicit Vector_List(float longest) : longest_(longest) {}
    void Add(const Vec3_SP& v)
    {
        const float length = m3::Norm_SP(v);
        // Written as a negated range so that a length that is not a number is refused too. The
        // lower bound also keeps zero vectors out, on which the division in Angle depends.
        if (!(length >= Shortest && length <= longest_)) return;
        list_.push_back({v, length});
        // Waiting for twice the limit spreads the cost of pruning over many additions instead of
        // paying it at each one.
        if (list_.size() >= 2 * Max_Vectors) Prune();
    }
    std::vector<Vector> Take()
    {
        if (list_.size() > Max_Vectors) Prune();
        return std::move(list_);
    }
    bool Pruned() const { return pruned_; }

private:
    void Prune()
    {
        std::vector<float> lengths(list_.size());
        for (std::size_t i = 0; i < list_.size(); ++i) lengths[i] = list_[i].length;
        // Places the 200000th shortest length at index 199999 without a full sort. Only strictly
        // longer vectors are erased next, so ties with it stay and the list can end slightly above
        // the limit.
        std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(Max_Vectors - 1), lengths.end());
        // Lowering the bound makes Add refuse later vectors longer than this at once; they could
        // not be among the shortest kept.
        longest_ = lengths[Max_Vectors - 1];
        std::erase_if(list_, [this](const Vector& x) { return x.length > longest_; });
        pruned_ = true;
    }
    float longest_;
    std::vector<Vector> list_;
    bool pruned_ = false;
};

// Gathers the spots' own vectors and the differences between spots, then sorts them by length.
// Differences matter because they can show a lattice repeat that no single spot does. Four spots
// in the box give at most 4 + 6 = 10 vectors. The flags must be as many as the spots.
std::vector<Vector> Collect_Vectors(const std::vector<Vec3_SP>& spots, const std::vector<bool>& in_box, float r_max)
{
    Vector_List list(r_max);
    for (std::size_t i = 0; i < spots.size(); ++i)
        if (in_box[i]) list.Add(spots[i]);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        if (!in_box[i]) continue;
        // Each pair is taken once, in one sense only; Merge_Directions treats opposite vectors as
        // one direction, so the reverse difference would add nothing new.
        for (std::size_t j = i + 1; j < spots.size(); ++j)
            if (in_box[j]) list.Add(m3::Difference_SP(spots[i], spots[j]));
    }
    const bool pruned = list.Pruned();
    std::vector<Vector> vectors = list.Take();
    Console(io::Format("(a,i6)", {" => Number of spot + inter-spot vectors: ", vectors.size()}));
    if (pruned)
        Console(io::Format("(a,i8,a)", {" => Only the ", vectors.size(), " shortest vectors are kept"}));
    if (vectors.empty()) return vectors;
    std::vector<float> key(vectors.size());
    for (std::size_t i = 0; i < vectors.size(); ++i) key[i] = vectors[i].length;
    std::vector<int> order(vectors.size());
    mg::SORT_R(key, static_cast<int>(key.size()), order);
    std::vector<Vector> sorted(vectors.size());
    // The order holds positions counted from 1, hence the - 1. Merge_Directions needs the shortest
    // first, so that the vector that opens a group is its shortest.
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = vectors[static_cast<std::size_t>(order[i] - 1)];
    return sorted;
}

float Angle(const Vector& a, const Vector& b)
{
    // Rounding can carry the cosine of two parallel vectors just past 1, where the arc cosine is
    // not a number; the clamp prevents that.
    return mg::Acosd_SP(std::clamp(m3::Dot_Product_SP(a.v, b.v) / (a.length * b.length), -1.0f, 1.0f));
}

// Works in two passes. The first gives a vector without a label its own number and passes that
// number to the later ones within 5 degrees of it, with a minus sign when they point the opposite
// way; 0 means not yet labelled. The second averages each group into one direction. The directions
// come out in the order of their opening vectors, shortest first, which Candidate_Cells uses.
std::vector<Direction> Merge_Directions(const std::vector<Vector>& vectors)
{
    const int n = static_cast<int>(vectors.size());
    std::vector<int> label(vectors.size(), 0);
    std::vector<int> starts;
    for (int i = 1; i < n; ++i) {
        if (label[static_cast<std::size_t>(i - 1)] != 0) continue;
        label[static_cast<std::size_t>(i - 1)] = i;
        starts.push_back(i);
        const Vector& r = vectors[static_cast<std::size_t>(i - 1)];
        for (int j = i + 1; j <= n; ++j) {
            if (label[static_cast<std::size_t>(j - 1)] != 0) continue;
            const float a = Angle(r, vectors[static_cast<std::size_t>(j - 1)]);
            if (a < Parallel) label[static_cast<std::size_t>(j - 1)] = i;
            else if (a > Antiparallel) label[static_cast<std::size_t>(j - 1)] = -i;
        }
    }
    Console(io::Format("(a,i6,a)", {" => There are ", starts.size(), " non-parallel vectors"}));
    std::vector<Direction> directions;
    for (const int r : starts) {
        const float lr = vectors[static_cast<std::size_t>(r - 1)].length;
        Direction d;
        float lengths = 0.0f;
        for (int j = 1; j <= n; ++j) {
            const int l = label[static_cast<std::size_t>(j - 1)];
            const Vector& v = vectors[static_cast<std::size_t>(j - 1)];
            // Only members about as long as the opening vector are averaged, which keeps multiples
            // out. With an opening length of 0.100, members of 0.104 and 0.102 join and give a
            // mean length of 0.102, while one of 0.200 is left out. The opening vector passes its
            // own test, so the member count is never zero.
            if ((l != r && l != -r) || !(std::fabs(v.length - lr) < Shortest)) continue;
            // Opposite members are turned round before they are added; otherwise they would cancel
            // the others in the mean.
            const float sign = l == r ? 1.0f : -1.0f;
            for (std::size_t c = 0; c < 3; ++c) d.mean[c] += sign * v.v[c];
            lengths += v.length;
            ++d.members;
        }
        for (float& c : d.mean) c /= static_cast<float>(d.members);
        d.length = lengths / static_cast<float>(d.members);
        directions.push_back(d);
        Console(io::Format("(2i6,f10.4,a,3f10.4,a)", {static_cast<int>(directions.size()), d.members, d.length, ": [",
                                                      d.mean[0], d.mean[1], d.mean[2], "]"}));
    }
    return directions;
}

// Puts the three mean vectors in as columns, so the matrix takes indices to a reciprocal vector
// and its inverse takes a vector to indices. The direction numbers count from 1.
Mat3_SP Basis(const std::vector<Direction>& dirs, const std::array<int, 3>& ijk)
{
    Mat3_SP b{};
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t r = 0; r < 3; ++r) b[r][c] = dirs[static_cast<std::size_t>(ijk[c] - 1)].mean[r];
    return b;
}

// Sum over the directions of the distances of their indices from integers.
float Misfit(const std::vector<Direction>& dirs, const Mat3_SP& to_indices)
{
    float sum = 0.0f;
    for (const Direction& d : dirs) {
        const Vec3_SP h = m3::Matrix_Times_Vector_SP(to_indices, d.mean);
        // Indices of 1.02, -0.97 and 2.10 add 0.02 + 0.03 + 0.10 = 0.15. The callers divide the
        // sum by the number of directions.
        for (float x : h) sum += std::fabs(x - static_cast<float>(Nearest(x)));
    }
    return sum;
}

// Tries triples of directions as reciprocal bases, the first from the four shortest and the second
// from the five after the first, while the third runs over the rest. The tests go from cheap to
// dear: volume, likeness to a cell already found, then the misfit over the directions.
std::vector<Candidate> Candidate_Cells(const std::vector<Direction>& dirs)
{
    const int n = static_cast<int>(dirs.size());
    std::vector<Candidate> found;
    for (int i = 1; i <= std::min(4, n); ++i)
        for (int j = i + 1; j <= std::min(i + 5, n); ++j)
            for (int k = j + 1; j < n && k <= n; ++k) {
                const Mat3_SP b = Basis(dirs, {i, j, k});
                // Three coplanar directions have a determinant of zero and so an infinite volume,
                // which the range test refuses. This must come before the inverse is taken below.
                const float v = 1.0f / std::fabs(m3::Determinant_3x3_R(b));
                if (!(v >= Smallest_Volume && v <= Largest_Volume)) continue;
                // The first accepted triple stands for its volume. After a cell of 1000, one of
                // 1040 is 4 percent off and skipped, while one of 1060 goes on to the misfit test.
                // A triple that fails the misfit is not recorded, so it does not block later ones
                // of like volume.
                if (std::any_of(found.begin(), found.end(),
                                [v](const Candidate& c) { return 100.0f * std::fabs(v - c.volume) / c.volume < Same_Volume; }))
                    continue;
                if (Misfit(dirs, m3::Get_Inverse_3x3_SP(b)) / static_cast<float>(n) > Largest_Misfit) continue;
                found.push_back({{i, j, k}, v});
                if (static_cast<int>(found.size()) == Max_Candidates) return found;
            }
    return found;
}

// The Niggli cell of six direct parameters and the conventional cell from its two-fold axes:
// the conventional cell, the matrix from the given cell's indices to its own, its type text.
bool Reduce_Cell(const std::array<float, 6>& direct, float twofold_tol, float length_tol, cells::Cell_Type& conventional,
                 Mat3_SP& p, std::string& cell_type, bool list_niggli)
{
    cells::Cell_Parameters parameters = direct;
    cells::Cell_Type niggli;
    Mat3_SP n{};
    // The error flag is shared state of the cell library; a failure left from an earlier candidate
    // would otherwise reject this one.
    cells::Clear_Cell_Error();
    cells::Niggli_Reduce_Parameters(parameters, nullptr, &niggli, &n);
    if (cells::Cell_Error) return false;
    if (list_niggli)
        Console(io::Format("(a,6f10.4)", {"Niggli Cell: ", niggli.Cell_Lengths[0], niggli.Cell_Lengths[1],
                                          niggli.Cell_Lengths[2], niggli.Cell_Angles[0], niggli.Cell_Angles[1],
                                          niggli.Cell_Angles[2]}));
    cells::Twofold_Search_Type twofold;
    cells::Find_Twofold_Axes(niggli, twofold_tol, twofold);
    // Without a two-fold axis there is no higher symmetry to build on, so the Niggli cell and its
    // matrix are the answer and the conventional step is left out.
    if (twofold.Num_Axes == 0) {
        cell_type = "Triclinic cell (Niggli Cell)";
        conventional = niggli;
        p = n;
        return true;
    }
    m3::Mat3_I t{};
    bool ok = false;
    cell_type.clear();
    cells::Get_Conventional_Cell(twofold, conventional, t, cell_type, ok, length_tol);
    if (!ok) return false;
    Mat3_SP tr{};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) tr[r][c] = static_cast<float>(t[r][c]);
    // The right-hand factor acts first: n takes the given cell's indices to the Niggli cell's,
    // then tr takes those to the conventional cell's.
    p = m3::Matrix_Product_SP(tr, n);
    return true;
}

// The columns of b are a reciprocal basis; the result is the direct cell, three lengths and then
// three angles, the order Reduce_Cell takes.
std::array<float, 6> Direct_Cell(const Mat3_SP& b)
{
    halvane::sxtal::Cell_Parameters direct{};
    halvane::sxtal::Get_Cell_From_UB(b, std::nullopt, &direct);
    return direct;
}

std::array<float, 6> Parameters_Of(const cells::Cell_Type& c)
{
    return {c.Cell_Lengths[0], c.Cell_Lengths[1], c.Cell_Lengths[2], c.Cell_Angles[0], c.Cell_Angles[1], c.Cell_Angles[2]};
}

std::vector<Found_Cell> Distinct_Cells(const std::vector<Direction>& dirs, const std::vector<Candidate>& candidates)
{
    std::vector<Found_Cell> cells_found;
    const float n = static_cast<float>(dirs.size());
    for (const Candidate& c : candidates) {
        const Mat3_SP b = Basis(dirs, c.directions);
        cells::Cell_Type conventional;
        Mat3_SP p{};
        std::string text;
        if (!Reduce_Cell(Direct_Cell(b), 5.0f, 0.4f, conventional, p, text, true)) continue;
        // The inverse of b takes a vector to the candidate's indices and p takes those to the
        // conventional cell's, so m indexes a spot vector in one step. It is kept as the found
        // cell's Indexing.
        const Mat3_SP m = m3::Matrix_Product_SP(p, m3::Get_Inverse_3x3_SP(b));
        const float misfit = Misfit(dirs, m) / n;
        // Tested again after the reduction, because a misfit accepted for the candidate's indices
        // can grow when p combines them.
        if (misfit > Largest_Misfit) continue;
        cells_found.push_back({Parameters_Of(conventional), misfit, m, text});
    }
    return cells_found;
}

std::string Indices_Text(const Vec3_I& h) { return io::Format("(3i5)", {h[0], h[1], h[2]}); }

// Reads the indices stored for each plane's two basis spots, so it must run after Determine_Cell
// has filled Spot_Indices. Spot numbers count from 1.
void Index_Planes(const std::vector<Vec3_SP>& spots)
{
    Visualiser_Model& m = Model();
    ED_State& e = ED();
    for (int p = 0; p < std::min(e.N_ED_Planes, Max_ED_Planes); ++p) {
        ED_Plane& plane = e.ED_Planes[static_cast<std::size_t>(p)];
        const int u1 = plane.First_U1_Spot, u2 = plane.First_U2_Spot;
        // A node beyond the resolution sphere has no spot (0): that plane is not indexed.
        if (u1 < 1 || u2 < 1 || static_cast<std::size_t>(std::max(u1, u2)) > spots.size() ||
            !m.Spot_In_Box[static_cast<std::size_t>(u2 - 1)])
            continue;
        plane.U1_Indices = m.Spot_Indices[static_cast<std::size_t>(u1 - 1)];
        plane.U2_Indices = m.Spot_Indices[static_cast<std::size_t>(u2 - 1)];
        Vec3_I& zone = e.ED_Plane_Zone[static_cast<std::size_t>(p)];
        // The zone axis is the cross product brought to lowest terms: (1,0,0) and (0,2,0) give
        // (0,0,2), which becomes (0,0,1).
        zone = mg::Reduce_Common_Factors(m3::Cross_Product_I(plane.U1_Indices, plane.U2_Indices));
        Console("  Reciprocal plane #" + io::Format("(i3)", {p + 1}) + "  basis indices: (" + Indices_Text(plane.U1_Indices) +
                ")  (" + Indices_Text(plane.U2_Indices) + ")    uvw =[" + Indices_Text(zone) + "]");
    }
}

}  // namespace

// Runs the whole search: vectors, merged directions, candidate bases, reduced cells, then a
// ranking by misfit. The best cell goes into cell 1 and indexes the spots. On an early return ok
// stays false, and cell 1, the spot indices and the caller's list are untouched.
void Determine_Cell(bool& ok, std::vector<Found_Cell>* found)
{
    ok = false;
    const Listing_To_Window listing;
    Visualiser_Model& m = Model();
    const ED_State& e = ED();
    // No vector longer than this is collected: a smallest d of 0.8 gives 1.25. With
    // electron-diffraction data the bound comes from a plane instead, the last one or the tenth if
    // there are more.
    float r_max = 1.0f / m.D_Min;
    if (m.ED_Loaded) {
        // Without a plane there is no length to bound the vectors, and no cell.
        if (e.N_ED_Planes < 1) return;
        r_max = e.ED_Planes[static_cast<std::size_t>(std::min(e.N_ED_Planes, 10) - 1)].U2_Length;
    }
    // The spots as generated: a zoom of the view has scaled them.
    const float zoom = View().Zoom_Factor;
    // The count is held to the shorter of the two tables and to zero or more, so the loops over n
    // stay within both.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(m.N_Spots, 0)),
                                                std::min(m.Spot_Table.size(), m.Spot_In_Box.size()));
    std::vector<Vec3_SP> spots(n);
    std::vector<bool> in_box(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& s = m.Spot_Table[i];
        spots[i] = {s[0] / zoom, s[1] / zoom, s[2] / zoom};
        in_box[i] = m.Spot_In_Box[i];
    }
    const std::vector<Direction> dirs = Merge_Directions(Collect_Vectors(spots, in_box, r_max));
    const std::vector<Candidate> candidates = Candidate_Cells(dirs);
    Console(io::Format("(a,i4,a)", {" => A total of ", candidates.size(), " different cells has been found"}));
    if (candidates.empty()) return;
    const std::vector<Found_Cell> distinct = Distinct_Cells(dirs, candidates);
    if (distinct.empty()) return;

    std::vector<float> key(distinct.size());
    // Ranks by misfit, smallest first, so the front of the ranked list is the cell adopted below.
    for (std::size_t i = 0; i < distinct.size(); ++i) key[i] = distinct[i].RFactor;
    std::vector<int> order(distinct.size());
    mg::SORT_R(key, static_cast<int>(key.size()), order);
    std::vector<Found_Cell> ranked;
    Console(" => Printing the list of distinct cells");
    for (std::size_t r = 0; r < order.size(); ++r) {
        const Found_Cell& c = distinct[static_cast<std::size_t>(order[r] - 1)];
        const auto& q = c.Parameters;
        Console(io::Format("(a,i4,a,3f8.3,3f8.2,a,f8.4,a,a)",
                           {" -> Cell #", static_cast<int>(r + 1), ": ", q[0], q[1], q[2], q[3], q[4], q[5], "  RFactor: ",
                            c.RFactor, "  Cell-Type: ", std::string(halvane::text::Trimmed(c.Cell_Type_Text))}));
        ranked.push_back(c);
    }
    const Found_Cell& best = ranked.front();
    cells::Set_Crystal_Cell({best.Parameters[0], best.Parameters[1], best.Parameters[2]},
                            {best.Parameters[3], best.Parameters[4], best.Parameters[5]}, m.Cells[0]);
    m.Spot_Indices.assign(m.Spot_Table.size(), Vec3_I{});
    for (std::size_t i = 0; i < n; ++i) {
        // Uses the vectors with the zoom divided out, the scale on which the Indexing matrix was
        // found; the zoomed table would give indices too large by the zoom factor.
        const Vec3_SP h = m3::Matrix_Times_Vector_SP(best.Indexing, spots[i]);
        m.Spot_Indices[i] = {Nearest(h[0]), Nearest(h[1]), Nearest(h[2])};
    }
    if (m.ED_Loaded) Index_Planes(spots);
    // Done last because best refers into ranked, which is emptied by the move.
    if (found) *found = std::move(ranked);
    ok = true;
}

// Finds the conventional cell from three measured vectors, given by lengths and angles, and their
// indices h. The vectors are set up in Cartesian axes and the indices divided out, which leaves
// the reciprocal basis for Reduce_Cell. The three index triples must be linearly independent, or
// the index matrix has no inverse.
void Conventional_Cell_From_Basis(const Vec3_SP& lengths, const Vec3_SP& angles, const std::array<Vec3_I, 3>& h,
                                  cells::Cell_Type& cell, Mat3_SP& matrix, bool& ok, std::string& cell_type)
{
    const float c1 = mg::Cosd_SP(angles[0]), c2 = mg::Cosd_SP(angles[1]);
    const Vec3_SP e1 = {lengths[0], 0.0f, 0.0f};
    // The first vector lies along x and the second in the xy plane, with the third angle between
    // them.
    const Vec3_SP e2 = {lengths[1] * mg::Cosd_SP(angles[2]), lengths[1] * mg::Sind_SP(angles[2]), 0.0f};
    const Vec3_SP e3 = {lengths[2] * c1, lengths[2] * c2, lengths[2] * std::sqrt(std::max(0.0f, 1.0f - c1 * c1 - c2 * c2))};
    const Mat3_SP e = {{{e1[0], e2[0], e3[0]}, {e1[1], e2[1], e3[1]}, {e1[2], e2[2], e3[2]}}};
    Mat3_SP hm{};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) hm[r][c] = static_cast<float>(h[c][r]);
    // The measured vectors are e = b x hm, so b = e x inverse(hm). For triples (2,0,0), (0,1,0),
    // (0,0,1) the first column of b is half the first vector.
    const Mat3_SP b = m3::Matrix_Product_SP(e, m3::Get_Inverse_3x3_SP(hm));
    // Tighter tolerances than in the search. Listing is switched off because no Listing_To_Window
    // is open here to show the lines.
    ok = Reduce_Cell(Direct_Cell(b), 3.0f, 0.3f, cell, matrix, cell_type, false);
}

}  // namespace bremtok::latview
