// Latview's electron-diffraction planes and their spots.
#include "recipview/ed_planes.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/structure/rotations.h"

namespace bremtok::latview {

namespace {

namespace io = halvane::io;
namespace mg = halvane::mathgen;
namespace reading = halvane::reading;
namespace text = halvane::text;

constexpr std::size_t Label_Length = 80;
// Nodes of one plane's index box beyond any measured section: such a plane is refused.
constexpr double Largest_Plane_Box = 100000.0;

void Console(const std::string& line) { io::Write_Record(6, line); }

// A keyword's value after it through the reading layer, nothing more; the program's own words,
// then the layer's refusal, when it does not hold.
template <typename T>
std::string Read_Value(const reading::Record& r, std::string_view value, const char* name, T& target, const reading::Range& range)
{
    // The value is read into a copy that starts as the present one, and target is written only
    // when the read succeeds; a refused line leaves the setting as it was.
    T v = target;
    const std::string why = reading::Read_Items({r.file, r.line, value}, {{v, name, range}}, {.comment = "!"}, true);
    if (why.empty()) {
        target = v;
        return {};
    }
    return std::string(" => Error reading ") + name + ", line-> " + std::string(text::Trimmed(r.text)) + "\n" + why;
}

// The file's keywords, in the lower case it is read in.
constexpr std::string_view ED_Keywords[] = {"max_unindexed", "camera_constant", "angular_tolerance", "reciprocal_length_tolerance",
                                            "reciprocal_bases", "end_reciprocal_bases"};

// The plane lines after a reciprocal_bases line, each "u1 u2 angle [tilt [letter]] [! label]":
// the block ends at a blank line, a comment, a keyword's line (its end_reciprocal_bases) or the
// end of the records; any other line is a plane's. "" when it read, else the refusal of the
// line that did not.
std::string Read_Plane_Block(std::string_view file, const std::vector<std::string>& records, std::size_t& next)
{
    ED_State& e = ED();
    // The count starts again at zero, so a later block in the same file replaces the planes of an
    // earlier one.
    e.N_ED_Planes = 0;
    // Ten below zero, so that the first plane without a tilt gets 0. Each further one gets the
    // angle before it plus 10: tilts given as none, none, 35, none become 0, 10, 35, 45.
    float t = -10.0f;
    // The lower bound 0x1p-126 is the smallest normal positive float, which shuts out zero; the
    // angle stays short of 180 degrees, where the two vectors would be parallel.
    constexpr reading::Range length{0x1p-126, reading::Default_Bound, "above 0"}, angle{0x1p-126, 179.999, "above 0 and below 180 degrees"},
        tilt{-360.0, 360.0, "-360 to 360 degrees"};
    for (int count = 0; count < Max_ED_Planes && next < records.size(); ++count) {
        const std::string& line = records[next];
        const reading::Record r{file, static_cast<int>(next) + 1, line};
        // The line that ends the block is the block's: an end_reciprocal_bases is not read again.
        ++next;
        const std::string first = halvane::strings::L_Case(reading::First_Word(line));
        if (first.empty() || first[0] == '!' || first[0] == '#' ||
            std::find(std::begin(ED_Keywords), std::end(ED_Keywords), first) != std::end(ED_Keywords))
            return {};
        // N_ED_Planes is raised only after the line has read, so n is the number of the plane
        // being tried and is the one named in the refusal.
        const int n = e.N_ED_Planes + 1;
        ED_Plane& p = e.ED_Planes[static_cast<std::size_t>(n - 1)];
        float a = 0, b = 0, c = 0, u = t + 10.0f;
        std::string centring;
        if (std::string why = reading::Read_Items(r, {{a, "u1", length}, {b, "u2", length}, {c, "angle", angle},
                                                      {u, "reference angle", tilt, true}, {centring, "centring", {}, true}},
                                                  {.comment = "!"}, true);
            !why.empty())
            return " => Error reading the plane line " + std::to_string(n) + " of the reciprocal_bases block\n" + why;
        t = u;
        char letter = centring.empty() ? 'P' : centring[0];
        e.N_ED_Planes = n;
        const std::size_t bang = line.find('!');
        std::string& label = e.ED_Plane_Labels[static_cast<std::size_t>(n - 1)];
        if (bang != std::string::npos) {
            // Everything after the exclamation mark is the label, trimmed first and then cut to
            // Label_Length, so leading blanks do not use up its room.
            label = std::string(text::Trimmed(line.substr(bang + 1)));
            label = label.substr(0, std::min(label.size(), Label_Length));
        } else {
            label = " Input plane number: " + io::Format("(i3)", {n});
        }
        switch (letter) {
        case 'P':
        case 'p':
            p.U1_Length = a, p.U2_Length = b, p.Angle = c;
            break;
        case 'C':
        case 'c':
            // The two axes of a centred net are taken as perpendicular and changed to a primitive
            // pair, 2a and the centring vector; the typed angle is not used. With a 3 and b 4 the
            // lengths are 6 and 5 and the angle is 53.13 degrees.
            p.U1_Length = 2.0f * a, p.U2_Length = std::sqrt(a * a + b * b), p.Angle = mg::Atand_SP(b / a);
            letter = 'P';
            break;
        case 'L':
        case 'l':
            // Here the first length alone is doubled, and the angle stays as typed. The letter
            // becomes P, as for C, because the stored vectors already account for the centring.
            p.U1_Length = 2.0f * a, p.U2_Length = b, p.Angle = c;
            letter = 'P';
            break;
        default: break;
        }
        p.Reference_Angle = t;
        p.Centring = letter;
    }
    return {};
}

// Planes 1..n put in the order of the index (1-based), their labels with them.
void Reorder(const std::vector<int>& index)
{
    ED_State& e = ED();
    // Full copies are needed: writing in place would overwrite planes that a later index still
    // refers to. Places beyond the index's length keep what they hold.
    const auto planes = e.ED_Planes;
    const auto labels = e.ED_Plane_Labels;
    for (std::size_t j = 0; j < index.size(); ++j) {
        e.ED_Planes[j] = planes[static_cast<std::size_t>(index[j] - 1)];
        e.ED_Plane_Labels[j] = labels[static_cast<std::size_t>(index[j] - 1)];
    }
}

// Ascending u1 lengths, and the leading run of equal ones by u2.
void Sort_Planes()
{
    ED_State& e = ED();
    const int n = e.N_ED_Planes;
    if (n < 2) return;
    std::vector<float> key(static_cast<std::size_t>(n));
    std::vector<int> index(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) key[static_cast<std::size_t>(j)] = e.ED_Planes[static_cast<std::size_t>(j)].U1_Length;
    mg::SORT_R(key, n, index);
    Reorder(index);
    int run = 1;
    // Neighbours are compared, which works only once the planes are in order of u1. Lengths within
    // 1e-5 count as equal, and a single plane makes a run of 1 that needs no second sort.
    while (run < n && std::fabs(e.ED_Planes[static_cast<std::size_t>(run)].U1_Length -
                                e.ED_Planes[static_cast<std::size_t>(run - 1)].U1_Length) <= 1e-5f)
        ++run;
    if (run < 2) return;
    key.resize(static_cast<std::size_t>(run));
    // The index is shortened to the run, so the second Reorder moves those leading planes and
    // leaves the rest where the first sort put them.
    index.assign(static_cast<std::size_t>(run), 0);
    for (int j = 0; j < run; ++j) key[static_cast<std::size_t>(j)] = e.ED_Planes[static_cast<std::size_t>(j)].U2_Length;
    mg::SORT_R(key, run, index);
    Reorder(index);
}

// The loop bound nint(s / (|u| sin g)); false for a length or angle that gives none.
bool Node_Bound(double s, float length, double sin_g, int& m)
{
    // The product |u| sin g is the spacing of the rows of nodes, so this is how many rows fit
    // within radius s: s 2, length 0.5 and a right angle give 4. A zero length yields no finite
    // number and is caught by the next test.
    const double x = s / (static_cast<double>(length) * sin_g);
    // The tests are written as negations so that a value that is not a number fails them. The size
    // limit also keeps x well within an int before it is rounded.
    if (!(length > 0.0f) || !std::isfinite(length) || !(sin_g > 1e-6) || !std::isfinite(x) || x > Largest_Plane_Box)
        return false;
    m = static_cast<int>(std::lround(x));
    return true;
}

}  // namespace

ED_State& ED()
{
    static ED_State state;
    return state;
}

std::string Read_ED_Lines(const std::vector<std::string>& records, std::string_view file)
{
    ED_State& e = ED();
    std::size_t next = 0;
    std::string refusal;
    while (next < records.size() && refusal.empty()) {
        const reading::Record r{file, static_cast<int>(next) + 1, records[next++]};
        const std::string_view first = reading::First_Word(r.text);
        if (first.empty() || first[0] == '!' || first[0] == '#') continue;
        const std::string keyword = halvane::strings::L_Case(first);
        std::string_view value;
        // The word is passed as it was typed, not in lower case, and value receives what follows
        // it on the line.
        reading::Is_Keyword(r.text, first, &value);
        if (keyword == "max_unindexed") refusal = Read_Value(r, value, "max_unindexed", e.Max_Unindexed, reading::Non_Negative_Range);
        else if (keyword == "camera_constant") refusal = Read_Value(r, value, "camera_constant", e.Camera_Constant, reading::Positive_Range);
        else if (keyword == "angular_tolerance")
            refusal = Read_Value(r, value, "angular_tolerance", e.Angular_Tolerance, {0.0, 180.0, "0 to 180 degrees"});
        else if (keyword == "reciprocal_length_tolerance")
            refusal = Read_Value(r, value, "reciprocal_length_tolerance", e.Reciprocal_Length_Tolerance, reading::Non_Negative_Range);
        else if (keyword == "end_reciprocal_bases") break;
        else if (keyword == "reciprocal_bases") refusal = Read_Plane_Block(file, records, next);
    }
    // A block that does not read gives no plane: none half read is ever used.
    if (!refusal.empty()) {
        e.N_ED_Planes = 0;
        return refusal;
    }
    // Scaling waits until all the lines are read, so camera_constant may stand before or after the
    // block. With a constant of 0.02 a measured length of 15 becomes 0.3.
    for (int j = 0; j < e.N_ED_Planes; ++j) {
        ED_Plane& p = e.ED_Planes[static_cast<std::size_t>(j)];
        p.U1_Length *= e.Camera_Constant;
        p.U2_Length *= e.Camera_Constant;
    }
    // Sorted after the scaling, so the tolerance for equal u1 applies to the scaled lengths.
    Sort_Planes();
    for (int j = 0; j < e.N_ED_Planes; ++j) e.ED_Planes[static_cast<std::size_t>(j)].Used = true;
    return {};
}

std::string Read_ED_File(const std::string& name)
{
    reading::Text_File file;
    if (std::string refusal = reading::Read_Text_File(name, file); !refusal.empty()) return refusal;
    // A refusal leaves before the model is touched, so ED_Loaded and Geometry_Code change only for
    // a file that read completely. A note on a cut file, if there is one, is added to the message.
    if (std::string refusal = Read_ED_Lines(file.lines, file.name); !refusal.empty()) {
        const std::string cut = reading::Cut_Note(file);
        return refusal + (cut.empty() ? "" : "\n" + cut);
    }
    const ED_State& e = ED();
    if (file.unended) Console(" => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
    Console(" => List of processed Electron Diffraction reciprocal experimental planes");
    Console("   u1-Module    u2-Module (u1^u2)Angle    Ref.Angle    Cent.Type");
    for (int j = 0; j < e.N_ED_Planes; ++j) {
        const ED_Plane& p = e.ED_Planes[static_cast<std::size_t>(j)];
        // Centring is a single character with no terminator, so it is passed as a view of length
        // 1.
        Console(io::Format("(4f13.4,10x,a)", {p.U1_Length, p.U2_Length, p.Angle, p.Reference_Angle,
                                              std::string_view(&p.Centring, 1)}));
    }
    Visualiser_Model& m = Model();
    m.ED_Loaded = true;
    m.Geometry_Code = 5;
    return {};
}

bool In_View_Box(const Vec3_SP& v)
{
    const auto& box = Model().View_Box;
    // Entries 0 to 2 of the box are the lower bounds and 3 to 5 the upper ones, both included. The
    // negated test also puts a coordinate that is not a number outside.
    for (std::size_t i = 0; i < 3; ++i)
        if (!(box[i] <= v[i] && v[i] <= box[i + 3])) return false;
    return true;
}

void Generate_ED_Spots(std::span<ED_Plane> planes, int n_planes, float d_min, const Mat3_SP* orientation)
{
    Visualiser_Model& m = Model();
    const double s = 1.0 / d_min;
    // The count is held between 0 and the size of the span, so a negative or too large n_planes
    // cannot index beyond it.
    const std::size_t n = static_cast<std::size_t>(std::clamp(n_planes, 0, static_cast<int>(planes.size())));
    // Zero means no such spot. It is set for the unused planes too, since their old numbers would
    // refer to the table about to be cleared.
    for (std::size_t p = 0; p < n; ++p) planes[p].First_U1_Spot = planes[p].First_U2_Spot = 0;
    m.Spot_Table.clear();
    m.Spot_In_Box.clear();
    for (std::size_t p = 0; p < n; ++p) {
        ED_Plane& plane = planes[p];
        if (!plane.Used) continue;
        const double sin_g = mg::Sind_DP(plane.Angle);
        int m1 = 0, m2 = 0;
        // The bounds are filled from left to right, and the product is reached only when both
        // hold. The loops below run over 2m + 3 values each: 156 for both bounds gives 315
        // squared, 99225, which passes, while 157 gives 100489 and is refused. Doubles keep the
        // product from overflowing.
        if (!(s > 0.0) || !std::isfinite(s) || !Node_Bound(s, plane.U1_Length, std::fabs(sin_g), m1) ||
            !Node_Bound(s, plane.U2_Length, std::fabs(sin_g), m2) ||
            (2.0 * m1 + 3.0) * (2.0 * m2 + 3.0) > Largest_Plane_Box) {
            Console(" => Plane #" + io::Format("(i3)", {static_cast<int>(p + 1)}) +
                    " gives no spots: a basis vector of no length, parallel basis vectors or too many nodes");
            continue;
        }
        // One more than the rounded bound: 4.4 was rounded to 4, and index 5 covers it. The extra
        // nodes are dropped by the test against the sphere.
        const int r1 = m1 + 1, r2 = m2 + 1;
        // In the plane's own frame u1 lies along x and u2 in the xy plane. Turning about x by the
        // reference angle therefore leaves u1 in place, as the axis the planes share.
        const float a1x = plane.U1_Length;
        const float a2x = plane.U2_Length * mg::Cosd_SP(plane.Angle), a2y = plane.U2_Length * mg::Sind_SP(plane.Angle);
        const Mat3_SP r = halvane::geometry::Rotation_Matrix_X(plane.Reference_Angle, "D");
        const float s2 = static_cast<float>(s * s);
        for (int i1 = -r1; i1 <= r1; ++i1)
            for (int i2 = -r2; i2 <= r2; ++i2) {
                // The origin is no spot, and its spacing would be a division by zero.
                if (i1 == 0 && i2 == 0) continue;
                const float x = i1 * a1x + i2 * a2x, y = i2 * a2y;
                const float q = x * x + y * y;
                // Beyond the sphere, or a node whose coordinates overflowed to no number.
                if (!(q > 0.0f && q <= s2)) continue;
                const Vec3_SP v = halvane::math3d::Matrix_Times_Vector_SP(r, {x, y, 0.0f});
                // The fourth value marks the plane as ten times its number, 30 for the third; the
                // fifth is the spacing, the inverse of the distance from the origin: a distance of
                // 0.5 gives 2.
                m.Spot_Table.push_back({v[0], v[1], v[2], 10.0f * static_cast<float>(p + 1), 1.0f / std::sqrt(q)});
                m.Spot_In_Box.push_back(In_View_Box(v));
                // Spot numbers count from 1 over all the planes together. A basis vector longer
                // than the sphere's radius makes no spot, and its number stays 0.
                const int k = static_cast<int>(m.Spot_Table.size());
                if (i1 == 0 && i2 == 1) plane.First_U2_Spot = k;
                if (i1 == 1 && i2 == 0) plane.First_U1_Spot = k;
            }
    }
    // The optional matrix turns the three coordinates of the finished table; the plane mark and
    // the spacing in the other two columns are left as they are.
    if (orientation && !m.Spot_Table.empty())
        for (auto& row : m.Spot_Table) {
            const Vec3_SP v = halvane::math3d::Matrix_Times_Vector_SP(*orientation, {row[0], row[1], row[2]});
            row[0] = v[0], row[1] = v[1], row[2] = v[2];
        }
    m.N_Spots = static_cast<int>(m.Spot_Table.size());
    // One zero triple per spot, so the indices match the new table in length and none from the
    // former spots remain.
    m.Spot_Indices.assign(m.Spot_Table.size(), Vec3_I{});
    Console(io::Format("(a,f8.3,a,i6)", {" => D_min=", d_min, "   N_refobs=", m.N_Spots}));
}

}  // namespace bremtok::latview
