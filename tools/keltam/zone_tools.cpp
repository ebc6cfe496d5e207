// The tools of the Geometry menu on zones and faces: the zone axis of two planes, the planes of a
// zone with their angles, the planes meeting a plane at a zone axis and the edges of a trapezoid or a polygon.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_vectors.h"
#include "tools/keltam/geometry.h"
#include "tools/keltam/menus.h"
#include "tools/keltam/plane_vectors.h"

namespace bremtok::keltam {

namespace io = halvane::io;
namespace cells = halvane::cells;
namespace mg = halvane::mathgen;
namespace m3 = halvane::math3d;

namespace {

constexpr std::string_view Indices_Retry = " -> Error in the indices ... retry!";

// A list longer than this would make the pair and quadrilateral searches run for hours.
constexpr int Max_Plane_Vectors = 200;
// The index box of the zone-range search, beyond which it would run for more than seconds.
constexpr double Max_Zone_Box_Points = 3.0e7;

std::string Triple_I(std::string_view format, const Vec3_I& v) { return io::Format(format, {v[0], v[1], v[2]}); }

bool Is_Zero(const Vec3_I& v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

// Three integers at a line prompt: Leave for a blank line, Again (after the retry message and the
// pause) for a bad or, when zero_refused, a zero triple.
enum class Answer { Leave, Again, Done };
// The result steers the calling loop: the tools return on Leave and start again from the screen on
// Again, so v is meant to be used only after Done.
Answer Ask_Indices(Console& con, std::string_view prompt, Vec3_I& v, bool zero_refused)
{
    const auto line = Ask_Line(con, prompt);
    if (!line) return Answer::Leave;
    // The order matters: v is tested for zero only once it has been read.
    if (!Read_Numbers(*line, v) || (zero_refused && Is_Zero(v))) {
        Refuse(con, Indices_Retry);
        return Answer::Again;
    }
    return Answer::Done;
}

// One real at a line prompt, with its retry message.
Answer Ask_Real(Console& con, std::string_view prompt, std::string_view retry, float& x)
{
    // A one-element span lets the reader of number lists fill a single variable. Sign and range
    // are not tested here and are left to the callers.
    const auto line = Ask_Line(con, prompt);
    if (!line) return Answer::Leave;
    if (!Read_Numbers(*line, std::span<float>(&x, 1))) {
        Refuse(con, retry);
        return Answer::Again;
    }
    return Answer::Done;
}

// One integer at a line prompt, with its retry message.
Answer Ask_Count(Console& con, std::string_view prompt, std::string_view retry, int& n)
{
    // Zero and negative counts are accepted as read: Zone_Planes_And_Special_Angles takes them as
    // no special angles, Index_Polygon_Edges as a wish to leave.
    const auto line = Ask_Line(con, prompt);
    if (!line) return Answer::Leave;
    if (!Read_Numbers(*line, std::span<int>(&n, 1))) {
        Refuse(con, retry);
        return Answer::Again;
    }
    return Answer::Done;
}

// The tolerance: a blank answer leaves; what does not read is 1 degree; never below 1.
std::optional<float> Ask_Tolerance(Console& con)
{
    const auto line = Ask_Line(con, " => Angular tolerance in degrees (<cr> for exit): ");
    if (!line) return std::nullopt;
    float tol = 1.0f;
    // Written as !(tol >= 1) rather than tol < 1 so that a NaN is replaced as well. An entry of
    // 0.2 becomes 1.
    if (!Read_Numbers(*line, std::span<float>(&tol, 1)) || !(tol >= 1.0f)) tol = 1.0f;
    return tol;
}

// Cart, Moduli and Indices run in parallel, so one position addresses the same vector in all
// three. The angle is in degrees, and callers subtract it from 180.
float Vector_Angle(const Plane_Vector_List_Type& list, std::size_t i, std::size_t j)
{
    return Angle_From_Moduli(list.Cart[i], list.Moduli[i], list.Cart[j], list.Moduli[j]);
}

std::string Pair_Line(const Plane_Vector_List_Type& list, std::size_t i, std::size_t j)
{
    return "    " + Triple_I("(3i4)", list.Indices[i]) + "    " + Triple_I("(3i4)", list.Indices[j]);
}

// The basis search of a plane scans an index box that the axis and the limit set; past
// Max_Zone_Box_Points (or an axis too large for its box to be counted) it would run for hours.
bool Basis_Search_Too_Long(const Vec3_I& axis, float limit, cells::Zone_Lattice lattice)
{
    // Converting to double before taking the absolute value avoids the overflow that the most
    // negative int would cause.
    const double mx = std::max({std::fabs(double(axis[0])), std::fabs(double(axis[1])), std::fabs(double(axis[2]))});
    if (3.0 * mx > double(std::numeric_limits<int>::max())) return true;
    // A zero, negative, infinite or NaN limit gives no usable reach, so no estimate is made and
    // the caller goes on to the basis search.
    if (!(limit > 0.0f) || !std::isfinite(limit)) return false;
    const auto& l = Current_Cell.Cell_Lengths;
    // The number of steps the limit allows: in the direct lattice its length over the shortest
    // edge, in the reciprocal one the longest edge over the smallest d-spacing. Both choices of
    // edge give the largest count.
    const double reach = lattice == cells::Zone_Lattice::Direct ? limit / std::min({l[0], l[1], l[2]})
                                                                 : std::max({l[0], l[1], l[2]}) / limit;
    // The smaller bound is the half-width n of a box of (2n+1)^2 points. With axis [3 2 1],
    // shortest edge 4 and a direct limit of 20, reach is 5 and n = min(9, 6) = 6, or 169 points.
    // The largest n let through is 2738.
    const double n = std::min(3.0 * mx, std::round(reach + 1.0));
    return (2.0 * n + 1.0) * (2.0 * n + 1.0) > Max_Zone_Box_Points;
}

// The direct lattice vectors of the face (hkl) up to dmax, after its basis lines: the trapezoid
// tool writes them once the basis is found, the polygon tool before. Nothing (after the message
// and the pause) without a basis or with a list too long to search.
enum class Basis_Lines { Before_Test, After_Test };
std::optional<Plane_Vector_List_Type> Face_Vectors(Console& con, const Vec3_I& hkl, float dmax, Basis_Lines lines)
{
    // This estimate has to come before the basis search, whose running time it limits.
    if (Basis_Search_Too_Long(hkl, dmax, cells::Zone_Lattice::Direct)) {
        Refuse(con, " -> Error in n_max ... retry!");
        return std::nullopt;
    }
    cells::Zone_Basis_Type zone;
    bool ok = false;
    cells::Get_Basis_From_Uvw(dmax, hkl, Current_Cell, zone, ok, cells::Zone_Lattice::Direct);
    // In this mode the basis is shown even when the search reports failure, as ok is tested only
    // afterwards.
    if (lines == Basis_Lines::Before_Test) {
        con.Line("  a1: " + Triple_I("(3i4)", zone.Basis_1));
        con.Line("  a2: " + Triple_I("(3i4)", zone.Basis_2));
    }
    if (!ok) {
        Refuse(con, " => Problem in getting the basis in the direct plane perpendicular to [" + Triple_I("(3i3)", hkl) + "]*");
        return std::nullopt;
    }
    if (lines == Basis_Lines::After_Test) {
        con.Line("");
        con.Line("    Basis vector-a1: [" + Triple_I("(3i4)", zone.Basis_1) + " ]");
        con.Line("    Basis vector-a2: [" + Triple_I("(3i4)", zone.Basis_2) + " ]");
    }
    Plane_Vector_List_Type list;
    // On failure the message has been shown already, so a caller that receives nothing only has to
    // start its loop again.
    if (!Get_Plane_Lattice_Vectors(zone.Basis_1, zone.Basis_2, dmax, Current_Cell, list, "R", Max_Plane_Vectors)) {
        Refuse(con, " -> Error in n_max ... retry!");
        return std::nullopt;
    }
    return list;
}

// Two vectors of the in-plane list whose angle matched measured angle k (0-based).
struct Edge_Pair_Match {
    // Positions in the list of in-plane vectors, with first < second.
    std::size_t first, second;
    // The computed angle itself, even when its complement made the match.
    float angle;
    int k;
};

// The pairs i < j whose angle, or with complements its complement to 180, lies strictly within
// tol of a measured angle; a pair is stored once, with the first angle it matches.
std::vector<Edge_Pair_Match> Match_Edge_Pairs(const Plane_Vector_List_Type& list, std::span<const float> angles, float tol,
                                              bool complements)
{
    std::vector<Edge_Pair_Match> pairs;
    const auto& ix = list.Indices;
    // Compares index triples rather than positions, in either order, so a vector listed twice
    // would not add the same pair again.
    auto stored = [&](std::size_t i, std::size_t j) {
        return std::any_of(pairs.begin(), pairs.end(), [&](const Edge_Pair_Match& c) {
            return (ix[c.first] == ix[i] && ix[c.second] == ix[j]) || (ix[c.first] == ix[j] && ix[c.second] == ix[i]);
        });
    };
    const std::size_t nv = ix.size();
    // Written as i + 1 < nv because nv - 1 would wrap round for an empty list, the size being
    // unsigned.
    for (std::size_t i = 0; i + 1 < nv; ++i) {
        for (std::size_t j = i + 1; j < nv; ++j) {
            const float theta = Vector_Angle(list, i, j);
            // The measured angles are tried in their order and the first hit ends the search. With
            // angles 120 and 60, a tolerance of 1 and complements allowed, a pair at 59.6 is
            // stored under 120, since 180 - 59.6 = 120.4.
            for (std::size_t k = 0; k < angles.size(); ++k) {
                const bool match =
                    std::fabs(theta - angles[k]) < tol || (complements && std::fabs(180.0f - theta - angles[k]) < tol);
                if (!match) continue;
                if (!stored(i, j)) pairs.push_back({i, j, theta, static_cast<int>(k)});
                break;
            }
        }
    }
    return pairs;
}

}  // namespace

void Zone_Axis_Of_Two_Planes(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{" ", "        GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                                            "          Zone axis common to two planes",
                                                            "    ===========================================", " ", " "};
    for (;;) {
        Show_Screen(con, screen);
        Vec3_I h1{}, h2{};
        Answer a = Ask_Indices(con, " => Enter the indices (hkl) of the  first plane (3 integers or <cr> for exit): ", h1, false);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        a = Ask_Indices(con, " => Enter the indices (hkl) of the second plane (3 integers or <cr> for exit): ", h2, false);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        // A plane (hkl) belongs to the zone [uvw] when hu + kv + lw = 0, so the cross product of
        // the two index triples is the direction common to both planes; no cell is needed. (1 0 0)
        // and (0 1 0) give [0 0 1]. The same plane entered twice, or a triple 0 0 0, gives [0 0
        // 0], which names no axis.
        const Vec3_I z = m3::Cross_Product_I(h1, h2);
        con.Line("    (Indices) Plane1  (Indices) Plane2    [Zone Axis]   ");
        con.Line("     ==============    ==============     ============ ");
        con.Line("      " + Triple_I("(3i4)", h1) + "      " + Triple_I("(3i4)", h2) + "      " + Triple_I("(3i4)", z));
        con.Line("");
        con.Pause();
    }
}

void Zone_Planes_And_Special_Angles(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "                   GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
        "      Zone axis: list of zone planes and angles, special angles",
        " ====================================================================", " ", " "};
    // first and second are positions in the vector list, special is a position among the entered
    // angles. angle is the one between the faces, not between their normals.
    struct Match {
        float angle;
        std::size_t first, second, special;
    };
    for (;;) {
        Show_Screen(con, screen);
        if (!Cell_Is_Given(con)) return;
        Vec3_I uvw{};
        Answer a = Ask_Indices(con, " => Enter the [uvw] indices of direction (<cr> for exit): ", uvw, true);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        int n = 0;
        a = Ask_Count(con, " => Enter the number of special inter-face angles to match (<cr> for exit): ", " -> Error in n_angles ... retry!", n);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        // The clamp keeps a negative count from turning into a huge unsigned size and limits the
        // questions that follow to 1000.
        std::vector<float> special(static_cast<std::size_t>(std::clamp(n, 0, 1000)));
        float tol = 1.0f;
        // Without special angles the tolerance has no use, so it is not asked for.
        if (n > 0) {
            for (std::size_t k = 0; k < special.size(); ++k)
                con.Ask_List(io::Format("(a,i2,a)", {" => Enter the special angle : ", int(k + 1), ": "}), {special[k]});
            const auto t = Ask_Tolerance(con);
            if (!t) return;
            tol = *t;
        }
        float dmin = 0.0f;
        a = Ask_Real(con, " => Enter the minimum d-spacing of planes (<cr> for exit): ", " -> Error in dmin ... retry!", dmin);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        // The guard is told Reciprocal because the basis sought here lies in the reciprocal plane
        // perpendicular to [uvw], whereas Face_Vectors works in the direct lattice. The guard and
        // the search after it have to agree on this.
        if (Basis_Search_Too_Long(uvw, dmin, cells::Zone_Lattice::Reciprocal)) {
            Refuse(con, " -> Error in dmin ... retry!");
            continue;
        }
        cells::Zone_Basis_Type zone;
        bool ok = false;
        cells::Get_Basis_From_Uvw(dmin, uvw, Current_Cell, zone, ok);
        if (!ok) {
            Refuse(con, " => Problem in getting the basis in the reciprocal plane perpendicular to [" + Triple_I("(3i3)", uvw) + "]");
            continue;
        }
        Plane_Vector_List_Type list;
        if (!Get_Plane_Lattice_Vectors(zone.Basis_1, zone.Basis_2, dmin, Current_Cell, list, std::nullopt, Max_Plane_Vectors)) {
            Refuse(con, " -> Error in dmin ... retry!");
            continue;
        }
        con.Line("    Face indices    Face indices     Normal Angle     Face Angle");
        con.Line("    ============    ============     ============     ==========");
        // One pair may match several special angles: the table grows.
        std::vector<Match> matches;
        const std::size_t nv = list.Indices.size();
        for (std::size_t i = 0; i + 1 < nv; ++i) {
            for (std::size_t j = i + 1; j < nv; ++j) {
                const float normal = Vector_Angle(list, i, j);
                // The angle between two faces is the supplement of the angle between their
                // normals: normals 70 degrees apart belong to faces that meet at 110. The special
                // angles are compared with this value.
                const float face = 180.0f - normal;
                // Each pair is printed as it is computed, while the matches wait in their own list
                // so that they can follow as a second table.
                con.Line(Pair_Line(list, i, j) + io::Format("(6x,f10.4,6x,f10.4)", {normal, face}));
                for (std::size_t k = 0; k < special.size() && n > 0; ++k)
                    if (std::fabs(face - special[k]) < tol) matches.push_back({face, i, j, k});
            }
        }
        if (n > 0) {
            con.Line("");
            con.Line("    Special angles to compare with calculations");
            con.Line("    ============    ============     ==============     ================");
            con.Line("    Face indices    Face indices     Observed Angle     Calculated Angle");
            con.Line("    ============    ============     ==============     ================");
            for (const Match& m : matches)
                con.Line(Pair_Line(list, m.first, m.second) + io::Format("(7x,f10.4,7x,f10.4)", {special[m.special], m.angle}));
        }
        con.Line("");
        con.Pause();
    }
}

void List_Planes_In_Zone_Range(Console& con)
{
    static constexpr std::array<std::string_view, 8> screen{
        " ", "                  GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
        "    List of planes intersecting a given one at a particular Zone Axis",
        "   Forming an angle with the given plane within the interval [ang1,ang2]",
        "    =================================================================", " ", " "};
    for (;;) {
        Show_Screen(con, screen);
        // Without a cell every angle is undefined: refused as by the other cell tools.
        if (!Cell_Is_Given(con)) return;
        Vec3_I h0{}, uvw{};
        Answer a = Ask_Indices(con, " => Enter the (hkl) indices of the     Plane (<cr> for exit): ", h0, false);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        a = Ask_Indices(con, " => Enter the [uvw] indices of the Zone Axis (<cr> for exit): ", uvw, true);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        const auto range_line = Ask_Line(con, " => Enter the angular range to consider (<cr> for exit): ");
        if (!range_line) return;
        std::array<float, 2> range{};
        if (!Read_Numbers(*range_line, range)) {
            Refuse(con, " -> Error in ang1-ang2 ... retry!");
            continue;
        }
        float dmin = 0.0f;
        a = Ask_Real(con, " => Enter the minimum d-spacing of planes (<cr> for exit): ", " -> Error in dmin ... retry!", dmin);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        // A d-spacing of 0 or less has no finite bound: no triple is visited.
        int hmax = -1, lmax = -1;
        if (dmin > 0.0f) {
            const double hb = std::round(double(Current_Cell.Cell_Lengths[1]) / dmin + 1.0);
            const double lb = std::round(double(Current_Cell.Cell_Lengths[2]) / dmin + 1.0);
            // The product counts the triples of the three loops below, with h from 0 and with k
            // and l of both signs. It is formed in double before the casts to int, so an enormous
            // bound is refused instead of overflowing. Bounds of 100 give 101*201*201 = 4,080,501
            // triples and pass; bounds of 200 give 32,321,001 and do not.
            if ((hb + 1.0) * (2.0 * hb + 1.0) * (2.0 * lb + 1.0) > Max_Zone_Box_Points) {
                Refuse(con, " -> Error in dmin ... retry!");
                continue;
            }
            hmax = static_cast<int>(hb);
            lmax = static_cast<int>(lb);
        }
        // Worked out once before the loops, as the given plane is the same for each candidate.
        const Vec3_SP q0 = cells::Get_Cartesian_Vector("R", {float(h0[0]), float(h0[1]), float(h0[2])}, Current_Cell);
        const float n0 = m3::Norm_SP(q0);
        con.Line("");
        con.Line(" => List of planes intersecting (" + Triple_I("(3i3)", h0) + ") at the zone axis: [" + Triple_I("(3i3)", uvw) + "]");
        int count = 0;
        // With h starting at 0, the opposite of a plane with h > 0 is not visited; for h = 0 both
        // signs of k and l are. A bound left at -1 makes the loop empty.
        for (int h = 0; h <= hmax; ++h) {
            for (int k = hmax; k >= -hmax; --k) {
                for (int l = lmax; l >= -lmax; --l) {
                    const Vec3_I hkl{h, k, l};
                    // A triple with a common factor has the same normal direction as the reduced
                    // one, (2 2 0) as (1 1 0), and would only repeat its angle. The zero triple
                    // has no direction and is dropped first.
                    if (Is_Zero(hkl) || !mg::Is_Coprime(hkl)) continue;
                    // Keeps the planes whose intersection with the given one runs along the zone
                    // axis. For (1 0 0) and [0 0 1], the plane (1 1 0) gives the cross product
                    // (0,0,1) and stays, while (1 0 1) gives (0,-1,0) and is dropped.
                    if (!mg::Is_Collinear_I(m3::Cross_Product_I(h0, hkl), uvw, 3)) continue;
                    const Vec3_SP q = cells::Get_Cartesian_Vector("R", {float(h), float(k), float(l)}, Current_Cell);
                    // Rounding can push the cosine of nearly parallel normals just outside [-1,1],
                    // where the arc cosine is undefined.
                    const float c = std::clamp(m3::Dot_Product_SP(q0, q) / n0 / m3::Norm_SP(q), -1.0f, 1.0f);
                    // The supplement of the angle between the normals, the same convention as the
                    // face angle in Zone_Planes_And_Special_Angles.
                    const float angle = 180.0f - mg::Acosd_SP(c);
                    // Both ends belong to the range; limits entered in descending order match
                    // nothing.
                    if (range[0] <= angle && angle <= range[1]) {
                        ++count;
                        con.Line(io::Format("(a,i5,a,3i4,a,f9.3,a)", {"    #", count, "  (hkl):", h, k, l, "  Angle:", angle, " degrees"}));
                    }
                }
            }
        }
        con.Free(" ");
        con.Pause();
    }
}

void Index_Trapezoid_Edges(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{" ", "        GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                                            "          Indexing edges of trapezoids",
                                                            " ===============================================", " ", " "};
    for (;;) {
        Show_Screen(con, screen);
        if (!Cell_Is_Given(con)) return;
        Vec3_I hkl{};
        Answer a = Ask_Indices(con, " => Enter the (hkl) indices of plane (<cr> for exit): ", hkl, true);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        std::array<float, 4> ang{};
        for (int e = 0; e < 3; ++e)
            con.Ask_List(io::Format("(a,i2,a,i2,a)", {" => Enter the angle between edge: ", e + 1, " and edge ", e + 2, ": "}), {ang[e]});
        // The angles of a quadrilateral add up to 360, so the last one is derived instead of
        // asked: 80, 100 and 60 leave 120. It lies between edges 4 and 1.
        ang[3] = 360.0f - ang[0] - ang[1] - ang[2];
        float dmax = 0.0f;
        a = Ask_Real(con, " => Enter the maximun distance in angstrom for n_uvw (<cr> for exit): ", " -> Error in n_max ... retry!", dmax);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        const auto t = Ask_Tolerance(con);
        if (!t) return;
        const float tol = *t;
        const auto face = Face_Vectors(con, hkl, dmax, Basis_Lines::After_Test);
        if (!face) continue;
        const Plane_Vector_List_Type& list = *face;
        std::vector<Edge_Pair_Match> cands;
        // Fewer than three vectors leave cands empty, which ends in the message that there is no
        // solution.
        if (list.Indices.size() >= 3) cands = Match_Edge_Pairs(list, ang, tol, false);
        struct Edge_Pair {
            std::size_t first, second;
            float angle;
        };
        // solutions numbers each quadrilateral found, best_number is the number of the best so
        // far, and equivalents counts later ones that are as good.
        int solutions = 0, best_number = 0, equivalents = 0;
        float best_r = 999999.0f;
        std::array<Edge_Pair, 4> best{};
        auto pair_text = [&](const Edge_Pair& p) {
            return Triple_I("(3i3)", list.Indices[p.first]) + " --- " + Triple_I("(3i3)", list.Indices[p.second]);
        };
        // m supplies the angle between edges 1 and 2, p the opposite one between edges 3 and 4.
        // The two remaining angles must then arise where the pairs are joined.
        for (const Edge_Pair_Match& m : cands) {
            if (m.k != 0) continue;
            for (const Edge_Pair_Match& p : cands) {
                if (p.k != 2) continue;
                // Stored pairs have no direction, so it is open which vector of m adjoins which
                // vector of p. The angles of e3 with e1 and with e2 are compared with the second
                // and fourth measured angles to decide.
                const std::size_t e1 = m.first, e2 = m.second, e3 = p.first, e4 = p.second;
                const float t12 = Vector_Angle(list, e1, e2), alpha = Vector_Angle(list, e1, e3), beta = Vector_Angle(list, e2, e3);
                const bool a2 = std::fabs(alpha - ang[1]) < tol, a4 = std::fabs(alpha - ang[3]) < tol;
                const bool b2 = std::fabs(beta - ang[1]) < tol, b4 = std::fabs(beta - ang[3]) < tol;
                if (!(a2 || a4 || b2 || b4)) continue;
                const float t34 = Vector_Angle(list, e3, e4);
                Edge_Pair second{}, fourth{};
                bool complete = false;
                // When e1 and e3 make the second angle, e2 and e4 are left to make the fourth; the
                // other branches exchange these roles. Only the first branch that fits is
                // followed, and complete then tests the one angle not yet checked.
                if (a2) {
                    second = {e1, e3, alpha};
                    fourth = {e2, e4, Vector_Angle(list, e4, e2)};
                    complete = std::fabs(fourth.angle - ang[3]) < tol;
                } else if (a4) {
                    second = {e2, e4, Vector_Angle(list, e4, e2)};
                    fourth = {e1, e3, alpha};
                    complete = std::fabs(second.angle - ang[1]) < tol;
                } else if (b2) {
                    second = {e2, e3, beta};
                    fourth = {e1, e4, Vector_Angle(list, e4, e1)};
                    complete = std::fabs(fourth.angle - ang[3]) < tol;
                } else {
                    second = {e1, e4, Vector_Angle(list, e4, e1)};
                    fourth = {e2, e3, beta};
                    complete = std::fabs(second.angle - ang[1]) < tol;
                }
                if (!complete) continue;
                ++solutions;
                // Kept in the order of the measured angles, so that sol[k] belongs to ang[k] in
                // the sum and in the final table.
                const std::array<Edge_Pair, 4> sol{{{e1, e2, t12}, second, {e3, e4, t34}, fourth}};
                float r = 0.0f;
                for (int k = 0; k < 4; ++k) r += std::fabs(sol[k].angle - ang[k]);
                // The sum of the absolute deviations as a percentage of the full 360 degrees:
                // deviations adding up to 1.8 give 0.5.
                r = 100.0f * r / 360.0f;
                // An improvement has to exceed 0.001, so rounding does not turn an equal solution
                // into a new best. A new best restarts the count of equivalents, since those
                // counted so far were equal to the former one. Only new bests are printed here, so
                // the numbers shown may have gaps.
                if (r < best_r - 0.001f) {
                    best_r = r;
                    best_number = solutions;
                    equivalents = 0;
                    best = sol;
                    con.Line("");
                    con.Line(io::Format("(a,i5)", {"   Sol# ", solutions}) + "    " + pair_text(sol[0]) +
                             io::Format("(f10.3,a,f7.3)", {sol[0].angle, "   R-factor(%)=", r}));
                    for (int k = 1; k < 4; ++k)
                        con.Line("        " + std::string(9, ' ') + pair_text(sol[k]) + io::Format("(f10.3)", {sol[k].angle}));
                } else if (std::fabs(r - best_r) < 0.001f) {
                    ++equivalents;
                }
            }
        }
        // Going back to the questions here ensures that the table below is printed only when there
        // is a solution to show.
        if (solutions == 0) {
            Refuse(con, " => NO solution! ... increase tolerance?");
            continue;
        }
        con.Line("");
        con.Line(io::Format("(a,i3,a,f7.3)", {" -> The best solution is that of number: ", best_number, " of R-Factor(%)=", best_r}));
        con.Line(io::Format("(a,i2,a)", {"    and ", equivalents, " additional equivalent solutions"}));
        con.Line("");
        con.Line("           u  v  w  ---  u  v  w   Angle(Obs)  Angle(Cal)    Obs-Cal");
        con.Line("");
        for (int k = 0; k < 4; ++k)
            con.Line("   " + std::string(6, ' ') + pair_text(best[k]) +
                     io::Format("(3f12.3)", {ang[k], best[k].angle, ang[k] - best[k].angle}));
        con.Free(" ");
        con.Pause();
    }
}

namespace {

// Closed chains of matched pairs around a polygon of angles.size() edges: each pair shares an edge
// with the next, the angles follow the measured ones in turn and the last pair closes on the
// first edge. A chain visits an edge once and a polygon is kept once, whichever pair it was
// reached from.
class Chain_Search {
public:
    // Extensions tried before the search gives up: wide tolerances on long lists would make the
    // number of open chains grow without bound.
    static constexpr long Max_Steps = 200000;

    // pairs is kept by reference and angles as a view, so both have to outlive the search.
    Chain_Search(const std::vector<Edge_Pair_Match>& pairs, std::span<const float> angles, float tol)
        : pairs_(pairs), angles_(angles), tol_(tol)
    {
    }

    std::vector<std::vector<std::size_t>> Run()
    {
        for (std::size_t s = 0; s < pairs_.size() && !stopped_; ++s) {
            const Edge_Pair_Match& p = pairs_[s];
            // A pair has no direction, so both are tried: the chain grows from open and has to
            // close on start. p.k is the measured angle the pair was stored under, and the next
            // pair must match the angle after it.
            for (const auto& [start, open] : {std::pair{p.first, p.second}, std::pair{p.second, p.first}}) {
                chain_ = {s};
                edges_ = {start, open};
                Extend(start, open, Next(p.k));
            }
        }
        return solutions_;
    }
    bool Stopped() const { return stopped_; }

private:
    const std::vector<Edge_Pair_Match>& pairs_;
    std::span<const float> angles_;
    float tol_;
    // chain_ holds positions in pairs_, edges_ the vectors visited with start in front. On each
    // entry to Extend edges_ is one longer than chain_.
    std::vector<std::size_t> chain_, edges_;
    std::vector<std::vector<std::size_t>> solutions_;
    std::set<std::vector<std::size_t>> seen_;
    // Counts over the whole search; it is not reset for a new starting pair.
    long steps_ = 0;
    bool stopped_ = false;

    // Wraps from the last angle to the first, so a chain may begin at any corner: with four
    // angles, one begun at k = 2 goes on with 3, 0 and 1.
    int Next(int k) const { return (k + 1) % static_cast<int>(angles_.size()); }

    bool Matches(const Edge_Pair_Match& p, int k) const
    {
        const float a = angles_[static_cast<std::size_t>(k)];
        // Tests the angle afresh instead of using p.k, because a pair is stored with only the
        // first angle it matches and may fit another corner of the polygon too.
        return std::fabs(p.angle - a) < tol_ || std::fabs(180.0f - p.angle - a) < tol_;
    }

    // Depth-first search: takes each unused pair that contains the open edge and recurses with the
    // pair's other edge as the new open one.
    void Extend(std::size_t start, std::size_t open, int k)
    {
        for (std::size_t t = 0; t < pairs_.size() && !stopped_; ++t) {
            const Edge_Pair_Match& p = pairs_[t];
            if (p.first != open && p.second != open) continue;
            if (std::find(chain_.begin(), chain_.end(), t) != chain_.end()) continue;
            // Counted before the angle test, so pairs that fail that test use up steps too. Once
            // stopped_ is set, each level of the recursion and the loop in Run come to an end.
            if (++steps_ > Max_Steps) {
                stopped_ = true;
                return;
            }
            if (!Matches(p, k)) continue;
            const std::size_t other = p.first == open ? p.second : p.first;
            // The closing pair must come back to start, which is already in edges_, so this test
            // has to stand before the one that refuses visited edges. With four edges it applies
            // once three pairs are in the chain.
            if (chain_.size() + 1 == angles_.size()) {
                if (other == start) Keep(t);
                continue;
            }
            if (std::find(edges_.begin(), edges_.end(), other) != edges_.end()) continue;
            chain_.push_back(t);
            edges_.push_back(other);
            Extend(start, other, Next(k));
            // Undoes both additions, so that the next t extends the same chain as this one did.
            chain_.pop_back();
            edges_.pop_back();
        }
    }

    void Keep(std::size_t last)
    {
        std::vector<std::size_t> chain = chain_;
        chain.push_back(last);
        // One polygon can be reached from different pairs and in both directions; sorting a copy
        // gives all these chains the same key. The solution itself keeps the order in which it was
        // walked, which is the order it is printed in.
        std::vector<std::size_t> key = chain;
        std::sort(key.begin(), key.end());
        if (seen_.insert(key).second) solutions_.push_back(chain);
    }
};

}  // namespace

std::vector<std::string> Solution_Lines(int number, std::span<const int> pairs)
{
    constexpr std::size_t Numbers_Per_Line = 40;
    std::vector<std::string> lines{io::Format("(a,i5,a)", {"    Solutions #", number, ":"})};
    // Continuation lines are indented by the width of the heading, so their numbers stand under
    // those of the first line. A chain of 45 pairs gives a line of 40 numbers and one of 5.
    const std::size_t indent = lines[0].size();
    for (std::size_t q = 0; q < pairs.size(); ++q) {
        if (q > 0 && q % Numbers_Per_Line == 0) lines.emplace_back(indent, ' ');
        lines.back() += io::Format("(i5)", {pairs[q]});
    }
    return lines;
}

void Index_Polygon_Edges(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{" ", "        GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                                            "      Zone axis: list of zone planes and angles",
                                                            " =====================================================", " ", " "};
    for (;;) {
        Show_Screen(con, screen);
        if (!Cell_Is_Given(con)) return;
        Vec3_I hkl{};
        Answer a = Ask_Indices(con, " => Enter the indices of plane (<cr> for exit): ", hkl, true);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        // An empty answer or no edge at all leaves the tool.
        int n = 0;
        a = Ask_Count(con, " => Enter the number of edges (<cr> for exit): ", " -> Error in nedges ... retry!", n);
        if (a == Answer::Leave || (a == Answer::Done && n <= 0)) return;
        if (a == Answer::Again) continue;
        std::vector<float> angles;
        for (int l = 1; l <= n; ++l) {
            float x = 0.0f;
            // The last question closes the polygon: for four edges they are 1-2, 2-3, 3-4 and 4-1.
            // Unlike in the trapezoid tool, no angle is derived from the others.
            con.Ask_List(io::Format("(a,i2,a,i2,a)", {" => Enter the angle between edge: ", l, " and edge ", l == n ? 1 : l + 1, ": "}), {x});
            angles.push_back(x);
        }
        float dmax = 0.0f;
        a = Ask_Real(con, " => Enter the maximun distance in angstrom for n_uvw (<cr> for exit): ", " -> Error in n_max ... retry!", dmax);
        if (a == Answer::Leave) return;
        if (a == Answer::Again) continue;
        const auto t = Ask_Tolerance(con);
        if (!t) return;
        const float tol = *t;
        const auto face = Face_Vectors(con, hkl, dmax, Basis_Lines::Before_Test);
        if (!face) continue;
        const Plane_Vector_List_Type& list = *face;
        con.Line("    Edge indices    Edge indices     Normal Angle    Compl. Angle");
        con.Line("    ============    ============     ============     ===========");
        // Complements are allowed here, unlike in the trapezoid tool: reversing one of two vectors
        // turns their angle theta into 180 - theta, so a pair is accepted whichever sense its
        // vectors have. Chain_Search::Matches applies the same rule, and the two should stay
        // alike.
        const std::vector<Edge_Pair_Match> pairs = Match_Edge_Pairs(list, angles, tol, true);
        // The number after # is the position in pairs plus one, and the solutions below name their
        // pairs by it.
        for (std::size_t p = 0; p < pairs.size(); ++p)
            con.Line(Pair_Line(list, pairs[p].first, pairs[p].second) +
                     io::Format("(6x,f10.4,6x,f10.4,a,i5)", {pairs[p].angle, 180.0f - pairs[p].angle, "  #", int(p + 1)}));
        Chain_Search search(pairs, angles, tol);
        const auto solutions = search.Run();
        con.Line("");
        con.Line("    List of solutions:");
        for (std::size_t s = 0; s < solutions.size(); ++s) {
            std::vector<int> numbers;
            for (std::size_t q : solutions[s]) numbers.push_back(static_cast<int>(q + 1));
            for (const std::string& line : Solution_Lines(static_cast<int>(s + 1), numbers)) con.Line(line);
            for (std::size_t q : solutions[s]) {
                const Edge_Pair_Match& p = pairs[q];
                con.Line(std::string(16, ' ') + Triple_I("(3i3)", list.Indices[p.first]) + " --- " +
                         Triple_I("(3i3)", list.Indices[p.second]) + io::Format("(f10.3)", {p.angle}));
            }
        }
        // The chains completed before the stop have been listed above; after a stop that list may
        // be incomplete.
        if (search.Stopped())
            con.Line(io::Format("(a,i8,a)", {" -> The search of chains stopped after", int(Chain_Search::Max_Steps), " steps"}));
        con.Line("");
        con.Line("    Edge indices      n_uvw(Angstroms)");
        // Lists all vectors of the plane that entered the search, including those that belong to
        // no pair or solution.
        for (std::size_t v = 0; v < list.Indices.size(); ++v)
            con.Line("    " + Triple_I("(3i4)", list.Indices[v]) + "    " + io::Format("(f10.3)", {list.Moduli[v]}));
        con.Line(" ");
        con.Pause();
    }
}

}  // namespace bremtok::keltam
