// Latview's electron-diffraction planes and their spots.
#include "recipview/ed_planes.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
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
namespace text = halvane::text;

constexpr std::size_t Line_Length = 132;
constexpr std::size_t Label_Length = 80;
// Nodes of one plane's index box beyond any measured section: such a plane is refused.
constexpr double Largest_Plane_Box = 100000.0;

std::string Cut(const std::string& record) { return record.substr(0, std::min(record.size(), Line_Length)); }

void Console(const std::string& line) { io::Write_Record(6, line); }

template <typename T>
void Read_Value(const std::string& value, const std::string& line, const char* name, T& target, T fallback)
{
    T v = target;
    if (io::Read_List_Internal(value, {v}) == 0) {
        target = v;
        return;
    }
    Console(std::string(" => Error reading ") + name + ", line-> " + std::string(text::Trimmed(line)));
    target = fallback;
}

// The numbers of a plane line in up to three tries; false when none reads.
bool Plane_Numbers(const std::string& line, float& a, float& b, float& c, float& t, char& letter)
{
    const std::size_t bang = line.find('!');
    const std::string before = bang == std::string::npos ? line : line.substr(0, bang);
    float x = 0, y = 0, z = 0, u = t;
    std::string l(1, ' ');
    if (io::Read_List_Internal(before, {x, y, z, u, l}) == 0) {
        a = x, b = y, c = z, t = u, letter = l[0];
        return true;
    }
    u = t;
    if (io::Read_List_Internal(line, {x, y, z, u}) == 0) {
        a = x, b = y, c = z, t = u, letter = 'P';
        return true;
    }
    if (io::Read_List_Internal(line, {x, y, z}) == 0) {
        a = x, b = y, c = z, t += 10.0f, letter = 'P';
        return true;
    }
    return false;
}

// Reads the plane lines after a reciprocal_bases line; false when the records ran out.
bool Read_Plane_Block(const std::vector<std::string>& records, std::size_t& next)
{
    ED_State& e = ED();
    e.N_ED_Planes = 0;
    float t = -10.0f;
    for (int count = 0; count < Max_ED_Planes; ++count) {
        if (next >= records.size()) return false;
        const std::string line = Cut(records[next++]);
        const int n = e.N_ED_Planes + 1;
        ED_Plane& p = e.ED_Planes[static_cast<std::size_t>(n - 1)];
        float a = 0, b = 0, c = 0;
        char letter = 'P';
        if (!Plane_Numbers(line, a, b, c, t, letter)) return true;
        e.N_ED_Planes = n;
        const std::size_t bang = line.find('!');
        std::string& label = e.ED_Plane_Labels[static_cast<std::size_t>(n - 1)];
        if (bang != std::string::npos) {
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
            p.U1_Length = 2.0f * a, p.U2_Length = std::sqrt(a * a + b * b), p.Angle = mg::Atand_SP(b / a);
            letter = 'P';
            break;
        case 'L':
        case 'l':
            p.U1_Length = 2.0f * a, p.U2_Length = b, p.Angle = c;
            letter = 'P';
            break;
        default: break;
        }
        p.Reference_Angle = t;
        p.Centring = letter;
    }
    return true;
}

// Planes 1..n put in the order of the index (1-based), their labels with them.
void Reorder(const std::vector<int>& index)
{
    ED_State& e = ED();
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
    while (run < n && std::fabs(e.ED_Planes[static_cast<std::size_t>(run)].U1_Length -
                                e.ED_Planes[static_cast<std::size_t>(run - 1)].U1_Length) <= 1e-5f)
        ++run;
    if (run < 2) return;
    key.resize(static_cast<std::size_t>(run));
    index.assign(static_cast<std::size_t>(run), 0);
    for (int j = 0; j < run; ++j) key[static_cast<std::size_t>(j)] = e.ED_Planes[static_cast<std::size_t>(j)].U2_Length;
    mg::SORT_R(key, run, index);
    Reorder(index);
}

// The loop bound nint(s / (|u| sin g)); false for a length or angle that gives none.
bool Node_Bound(double s, float length, double sin_g, int& m)
{
    const double x = s / (static_cast<double>(length) * sin_g);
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

void Read_ED_Lines(const std::vector<std::string>& records)
{
    ED_State& e = ED();
    std::size_t next = 0;
    while (next < records.size()) {
        const std::string line = halvane::strings::L_Case(Cut(records[next++]));
        if (text::Is_Blank(line) || line[0] == '!' || line[0] == '#') continue;
        const std::size_t blank = line.find(' ');
        const std::string keyword = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank);
        if (keyword == "max_unindexed") Read_Value(value, line, "max_unindexed", e.Max_Unindexed, 0);
        else if (keyword == "camera_constant") Read_Value(value, line, "camera_constant", e.Camera_Constant, 1.0f);
        else if (keyword == "angular_tolerance") Read_Value(value, line, "angular_tolerance", e.Angular_Tolerance, 3.0f);
        else if (keyword == "reciprocal_length_tolerance")
            Read_Value(value, line, "reciprocal_length_tolerance", e.Reciprocal_Length_Tolerance, 0.002f);
        else if (keyword == "end_reciprocal_bases") break;
        else if (keyword == "reciprocal_bases" && !Read_Plane_Block(records, next)) break;
    }
    for (int j = 0; j < e.N_ED_Planes; ++j) {
        ED_Plane& p = e.ED_Planes[static_cast<std::size_t>(j)];
        p.U1_Length *= e.Camera_Constant;
        p.U2_Length *= e.Camera_Constant;
    }
    Sort_Planes();
    for (int j = 0; j < e.N_ED_Planes; ++j) e.ED_Planes[static_cast<std::size_t>(j)].Used = true;
}

void Read_ED_Block(int unit)
{
    std::vector<std::string> records;
    std::string record;
    while (io::Read_Record(unit, record) == 0) records.push_back(record);
    Read_ED_Lines(records);
}

bool Read_ED_File(const std::string& name)
{
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    if (io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return false;
    Read_ED_Block(unit);
    io::Close_Unit(unit);
    const ED_State& e = ED();
    Console(" => List of processed Electron Diffraction reciprocal experimental planes");
    Console("   u1-Module    u2-Module (u1^u2)Angle    Ref.Angle    Cent.Type");
    for (int j = 0; j < e.N_ED_Planes; ++j) {
        const ED_Plane& p = e.ED_Planes[static_cast<std::size_t>(j)];
        Console(io::Format("(4f13.4,10x,a)", {p.U1_Length, p.U2_Length, p.Angle, p.Reference_Angle,
                                              std::string_view(&p.Centring, 1)}));
    }
    Visualiser_Model& m = Model();
    m.ED_Loaded = true;
    m.Geometry_Code = 5;
    return true;
}

bool In_View_Box(const Vec3_SP& v)
{
    const auto& box = Model().View_Box;
    for (std::size_t i = 0; i < 3; ++i)
        if (!(box[i] <= v[i] && v[i] <= box[i + 3])) return false;
    return true;
}

void Generate_ED_Spots(std::span<ED_Plane> planes, int n_planes, float d_min, const Mat3_SP* orientation)
{
    Visualiser_Model& m = Model();
    const double s = 1.0 / d_min;
    const std::size_t n = static_cast<std::size_t>(std::clamp(n_planes, 0, static_cast<int>(planes.size())));
    for (std::size_t p = 0; p < n; ++p) planes[p].First_U1_Spot = planes[p].First_U2_Spot = 0;
    m.Spot_Table.clear();
    m.Spot_In_Box.clear();
    for (std::size_t p = 0; p < n; ++p) {
        ED_Plane& plane = planes[p];
        if (!plane.Used) continue;
        const double sin_g = mg::Sind_DP(plane.Angle);
        int m1 = 0, m2 = 0;
        if (!(s > 0.0) || !std::isfinite(s) || !Node_Bound(s, plane.U1_Length, std::fabs(sin_g), m1) ||
            !Node_Bound(s, plane.U2_Length, std::fabs(sin_g), m2) ||
            (2.0 * m1 + 3.0) * (2.0 * m2 + 3.0) > Largest_Plane_Box) {
            Console(" => Plane #" + io::Format("(i3)", {static_cast<int>(p + 1)}) +
                    " gives no spots: a basis vector of no length, parallel basis vectors or too many nodes");
            continue;
        }
        const int r1 = m1 + 1, r2 = m2 + 1;
        const float a1x = plane.U1_Length;
        const float a2x = plane.U2_Length * mg::Cosd_SP(plane.Angle), a2y = plane.U2_Length * mg::Sind_SP(plane.Angle);
        const Mat3_SP r = halvane::geometry::Rotation_Matrix_X(plane.Reference_Angle, "D");
        const float s2 = static_cast<float>(s * s);
        for (int i1 = -r1; i1 <= r1; ++i1)
            for (int i2 = -r2; i2 <= r2; ++i2) {
                if (i1 == 0 && i2 == 0) continue;
                const float x = i1 * a1x + i2 * a2x, y = i2 * a2y;
                const float q = x * x + y * y;
                // Beyond the sphere, or a node whose coordinates overflowed to no number.
                if (!(q > 0.0f && q <= s2)) continue;
                const Vec3_SP v = halvane::math3d::Matrix_Times_Vector_SP(r, {x, y, 0.0f});
                m.Spot_Table.push_back({v[0], v[1], v[2], 10.0f * static_cast<float>(p + 1), 1.0f / std::sqrt(q)});
                m.Spot_In_Box.push_back(In_View_Box(v));
                const int k = static_cast<int>(m.Spot_Table.size());
                if (i1 == 0 && i2 == 1) plane.First_U2_Spot = k;
                if (i1 == 1 && i2 == 0) plane.First_U1_Spot = k;
            }
    }
    if (orientation && !m.Spot_Table.empty())
        for (auto& row : m.Spot_Table) {
            const Vec3_SP v = halvane::math3d::Matrix_Times_Vector_SP(*orientation, {row[0], row[1], row[2]});
            row[0] = v[0], row[1] = v[1], row[2] = v[2];
        }
    m.N_Spots = static_cast<int>(m.Spot_Table.size());
    m.Spot_Indices.assign(m.Spot_Table.size(), Vec3_I{});
    Console(io::Format("(a,f8.3,a,i6)", {" => D_min=", d_min, "   N_refobs=", m.N_Spots}));
}

}  // namespace bremtok::latview
