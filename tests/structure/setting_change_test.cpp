// Labelled points and atom orbits in new cells: supercells against ase make_supercell for random
// integral matrices, orbits and multiplicities in new settings against cctbx (fixtures of
// scripts/make_export_fixtures.py), labels, the debug file, capacities and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/math3d_state.h"
#include "halvane/crystal/cell_atoms.h"
#include "halvane/structure/atom_orbits.h"
#include "halvane/structure/labelled_points.h"
#include "halvane/symmetry/orbits.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::geometry;
using math3d::Mat3_SP;
using math3d::Vec3_SP;
using structure_fixture::Atom;
using structure_fixture::Atoms;
using structure_fixture::Cell;

namespace {

using Point = std::pair<std::string, Vec3_SP>;

// Compares fractional coordinates up to whole cell translations, by the distance of each
// difference from its nearest integer. 0.99995 and 0 agree, as 1 - 0.99995 = 0.00005 is below tol,
// which a comparison after reduction into the cell would miss.
bool Same_Modulo_Cell(const Vec3_SP& a, const Vec3_SP& b, double tol = 2e-4)
{
    for (int i = 0; i < 3; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        if (std::fabs(d - std::round(d)) > tol) return false;
    }
    return true;
}

// Builds a list with places for room points or for the given ones, whichever is more. Points({},
// 4) is an empty list with four free places, as the transformations need for their output.
Labelled_Points_Type Points(const std::vector<Point>& p, int room = 0)
{
    Labelled_Points_Type l;
    int status = 0;
    Allocate_Labelled_Points(std::max<int>(room, static_cast<int>(p.size())), l, status);
    EXPECT_EQ(status, 0);
    for (std::size_t n = 0; n < p.size(); ++n) {
        // The list counts points and coordinates from 1, the vectors from 0.
        const int k = static_cast<int>(n) + 1;
        l.Point_Labels(k) = p[n].first;
        for (int i = 1; i <= 3; ++i) l.Point_Coords(i, k) = p[n].second[static_cast<std::size_t>(i - 1)];
    }
    // Point_Count is the number of places in use and is set apart from the allocated size.
    l.Point_Count = static_cast<int>(p.size());
    return l;
}

// Coordinates of point k, counted from 1, as a vector counted from 0.
Vec3_SP At(const Labelled_Points_Type& l, int k) { return {l.Point_Coords(1, k), l.Point_Coords(2, k), l.Point_Coords(3, k)}; }

// Reads a matrix row by row from the first nine numbers; v must hold at least nine, as the index
// is not checked.
Mat3_SP Rows(const std::vector<double>& v)
{
    Mat3_SP m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = static_cast<float>(v[static_cast<std::size_t>(3 * i + j)]);
    return m;
}

// Reads up to the end of the line or the first text that is no number. It uses up the stream, so
// keys, labels and counts must be read before it.
std::vector<double> Numbers(std::istringstream& in)
{
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// One new cell: the matrix m to it, its determinant det and the points expected in it.
struct Supercell_Case {
    int det = 0;
    Mat3_SP m{};
    std::vector<Point> images;
};

// The points are stored once and are put through the matrix of each case.
struct Supercells {
    std::vector<Point> points;
    std::vector<Supercell_Case> cases;
};

// Sorts the fixture's lines by their first word. A CASE line opens a new case and the M and IMAGE
// lines after it fill the last one opened, so they must not come before the first CASE; POINT
// lines stand outside the cases.
Supercells Read_Supercells()
{
    Supercells s;
    for (const std::string& line : bremtok_test::Fixture_Lines("setting_supercells.txt")) {
        std::istringstream in(line);
        std::string key, label;
        in >> key;
        if (key == "POINT" || key == "IMAGE") {
            in >> label;
            const std::vector<double> x = Numbers(in);
            const Point p{label, {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])}};
            (key == "POINT" ? s.points : s.cases.back().images).push_back(p);
        } else if (key == "CASE") {
            s.cases.emplace_back();
            in >> s.cases.back().det;
        } else if (key == "M") {
            s.cases.back().m = Rows(Numbers(in));
        }
    }
    return s;
}

// Each found point matches one expected image of its label, and the counts agree.
void Expect_Same_Points(const std::vector<Point>& found, const std::vector<Point>& expected)
{
    // The assertion leaves only this helper; the calling test goes on with its next statement.
    ASSERT_EQ(found.size(), expected.size());
    // An expected point can be claimed once. With equal counts this makes the match one to one: a
    // point found twice fails at its second appearance instead of hiding a missing one.
    std::vector<bool> used(expected.size(), false);
    for (const Point& f : found) {
        bool matched = false;
        for (std::size_t e = 0; e < expected.size() && !matched; ++e)
            if (!used[e] && f.first == expected[e].first && Same_Modulo_Cell(f.second, expected[e].second))
                used[e] = matched = true;
        EXPECT_TRUE(matched) << f.first << " " << f.second[0] << " " << f.second[1] << " " << f.second[2];
    }
}

// An orbit in the new cell with its positions written out, so that any member can stand for it.
struct Orbit {
    std::string label;
    int mult = 0;
    std::vector<Vec3_SP> positions;
};

// One change of setting: the cell and atoms belong to old_group, m and origin lead to the new
// setting, and orbits lists what new_group makes of the atoms there.
struct Orbit_Case {
    std::string name, old_group, new_group;
    std::array<float, 6> cell{};
    atoms::Atom_List_Type atoms;
    Mat3_SP m{};
    Vec3_SP origin{};
    std::vector<Orbit> orbits;
};

std::vector<Orbit_Case> Read_Orbit_Cases()
{
    std::vector<Orbit_Case> out;
    // Collects the atoms of the current case; the case's own list is built anew from it after each
    // ATOM line, and a CASE line empties it.
    std::vector<atoms::Atom_Type> atoms;
    for (const std::string& line : bremtok_test::Fixture_Lines("setting_orbits.txt")) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "CASE") {
            out.emplace_back();
            in >> out.back().name;
            atoms.clear();
            // CASE is dealt with before the reference c is taken: out is empty until the first
            // case, and adding a case may move the stored ones.
            continue;
        }
        Orbit_Case& c = out.back();
        if (key == "OLD" || key == "NEW") {
            // Group symbols such as F m -3 m contain blanks, so the rest of the line is taken,
            // without its leading blanks.
            std::getline(in >> std::ws, key == "OLD" ? c.old_group : c.new_group);
        } else if (key == "CELL") {
            const auto v = Numbers(in);
            for (int i = 0; i < 6; ++i) c.cell[static_cast<std::size_t>(i)] = static_cast<float>(v[static_cast<std::size_t>(i)]);
        } else if (key == "ATOM") {
            std::string label;
            in >> label;
            const auto v = Numbers(in);
            atoms.push_back(Atom(label, {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}));
            c.atoms = Atoms(atoms);
        } else if (key == "M") {
            c.m = Rows(Numbers(in));
        } else if (key == "ORIGIN") {
            const auto v = Numbers(in);
            c.origin = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        } else if (key == "ORBIT") {
            Orbit o;
            in >> o.label >> o.mult;
            const auto v = Numbers(in);
            // Three numbers make a position. Writing the limit as i + 2 < size avoids the unsigned
            // wrap of size - 2 for an empty list.
            for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                o.positions.push_back({static_cast<float>(v[i]), static_cast<float>(v[i + 1]), static_cast<float>(v[i + 2])});
            // Catches a fixture line whose stated multiplicity does not fit the positions it
            // lists.
            EXPECT_EQ(static_cast<int>(o.positions.size()), o.mult);
            c.orbits.push_back(o);
        }
    }
    return bremtok_test::Expect_Cases(out, 6, "setting_orbits.txt");
}

// The orbit (index into c.orbits) of the label holding x; -1 when none does.
int Orbit_Of(const Orbit_Case& c, const std::string& label, const Vec3_SP& x)
{
    // The label is compared before the position, so an orbit of another atom is not taken even if
    // it holds the same point.
    for (std::size_t o = 0; o < c.orbits.size(); ++o) {
        if (c.orbits[o].label != label) continue;
        for (const Vec3_SP& p : c.orbits[o].positions)
            if (Same_Modulo_Cell(x, p)) return static_cast<int>(o);
    }
    return -1;
}

// Expands the case's atoms by the old group; these images are the input from which
// Transform_Atom_Orbits forms the orbits of the new setting.
atoms::Atom_Images_List_Type Images(const Orbit_Case& c, const symmetry::Space_Group_Type& old_group)
{
    atoms::Atom_Images_List_Type images;
    atoms::Get_Atoms_In_Conventional_Cell(old_group, Cell(c.cell), c.atoms, images);
    EXPECT_FALSE(atoms::Atom_Error);
    return images;
}

// Single images per point, as an orbit list of group P 1 gives them.
atoms::Atom_Images_List_Type Single_Images(const std::vector<Point>& points)
{
    // Mult has to agree with the number of labels and coordinates, one each here; a larger Mult is
    // refused, as AtomOrbitRefusals shows.
    atoms::Atom_Images_List_Type l;
    for (const Point& p : points) {
        atoms::Atom_Images_Type a;
        a.Mult = 1;
        a.Labels = {p.first};
        a.Coords = {p.second};
        l.Atoms.push_back(a);
    }
    l.Num_Atoms = static_cast<int>(points.size());
    return l;
}

const Mat3_SP Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The error flags are global and keep their value from call to call, so they are cleared before
// each test; otherwise a refusal provoked in one test would fail the next.
struct Setting_Test : ::testing::Test {
    void SetUp() override
    {
        Clear_Geometry_Error();
        math3d::Clear_3D_Error();
    }
};

}  // namespace

TEST_F(Setting_Test, SupercellsAgainstAse)
{
    const Supercells s = Read_Supercells();
    ASSERT_EQ(s.cases.size(), 10u);
    const Labelled_Points_Type in = Points(s.points);
    std::set<int> dets;
    for (const Supercell_Case& c : s.cases) {
        SCOPED_TRACE("det " + std::to_string(c.det));
        dets.insert(c.det);
        // Each point yields det images, so this is room for three input points; a list that is too
        // small gives status 2.
        Labelled_Points_Type out = Points({}, 3 * c.det);
        // A value that is no result, so that a status left unset shows.
        int status = -1;
        Transform_Labelled_Points(c.m, {0, 0, 0}, in, out, status);
        ASSERT_EQ(status, 0);
        std::vector<Point> found;
        for (int k = 1; k <= out.Point_Count; ++k) {
            const std::string label(out.Point_Labels(k).trimmed());
            // The suffix is the running number of the point in the output, not of the image of its
            // atom. The search stops at the first underscore, so the fixture's own labels must not
            // contain one.
            EXPECT_EQ(label.substr(label.find('_') + 1), std::to_string(k));
            found.push_back({label.substr(0, label.find('_')), At(out, k)});
            // The output is reduced to 0 <= x < 1, with 1 itself excluded.
            for (float x : found.back().second) EXPECT_TRUE(x >= 0.0f && x < 1.0f);
        }
        Expect_Same_Points(found, c.images);

        // The same cell through the atom-orbit route, with the group of P 1 in the new cell.
        atoms::Atom_List_Type atoms_out;
        // P 1 has no symmetry beyond the lattice translations, so each image is an orbit of its
        // own, with multiplicity 1 and occupancy 1 / 1, and can be matched against the same
        // expected points.
        Transform_Atom_Orbits(bremtok_test::Group("P 1"), Single_Images(s.points), c.m, {0, 0, 0}, atoms_out);
        ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
        found.clear();
        for (int k = 0; k < atoms_out.Num_Atoms; ++k) {
            const atoms::Atom_Type& a = atoms_out.Atoms[static_cast<std::size_t>(k)];
            // This route adds a letter from the second orbit of an atom on, so only the first two
            // characters are compared; that needs fixture labels of two characters.
            found.push_back({std::string(a.Label.trimmed()).substr(0, 2), a.X});
            EXPECT_EQ(a.Mult, 1);
            EXPECT_FLOAT_EQ(a.Occ, 1.0f);
        }
        Expect_Same_Points(found, c.images);
    }
    // Makes sure that the ten cases really cover the determinants 1 to 4.
    EXPECT_EQ(dets, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(Setting_Test, LabelsNumberTheOutputPoints)
{
    struct Case {
        Mat3_SP m;
        std::vector<Point> in;
        std::vector<Point> out;
    };
    // In the first case a doubled axis halves x: 0.25 / 2 = 0.125 and (0.25 + 1) / 2 = 0.625. In
    // the second 1.25 and -0.5 are brought into the cell as 0.25 and 0.5. In the third B is A
    // moved by (1, 0, -1); the repeated position is dropped, whatever its label, and the first
    // label stays.
    const std::vector<Case> cases = {
        {{{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {{"Fe", {0.25f, 0, 0}}}, {{"Fe_1", {0.125f, 0, 0}}, {"Fe_2", {0.625f, 0, 0}}}},
        {Identity, {{"O1", {0.1f, 0.2f, 0.3f}}, {"O2", {1.25f, -0.5f, 0}}}, {{"O1_1", {0.1f, 0.2f, 0.3f}}, {"O2_2", {0.25f, 0.5f, 0}}}},
        {Identity, {{"A", {0.1f, 0.2f, 0.3f}}, {"B", {1.1f, 0.2f, -0.7f}}}, {{"A_1", {0.1f, 0.2f, 0.3f}}}},
    };
    for (const Case& c : cases) {
        Labelled_Points_Type out = Points({}, 4);
        int status = -1;
        Transform_Labelled_Points(c.m, {0, 0, 0}, Points(c.in), out, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(out.Point_Count, static_cast<int>(c.out.size()));
        for (int k = 1; k <= out.Point_Count; ++k) {
            EXPECT_EQ(out.Point_Labels(k).trimmed(), c.out[static_cast<std::size_t>(k - 1)].first);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(At(out, k)[i], c.out[static_cast<std::size_t>(k - 1)].second[i], 1e-6);
        }
    }
    // Ten and more images: two-digit suffixes, and labels cut to 12 characters.
    Labelled_Points_Type out = Points({}, 12);
    int status = -1;
    // The label has 11 characters, so with the underscore it fills the 12 and the number is lost,
    // from the first image on.
    Transform_Labelled_Points({{{12, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0.5f, 0, 0}, Points({{"ABCDEFGHIJK", {0.1f, 0, 0}}}), out,
                              status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(out.Point_Count, 12);
    EXPECT_EQ(out.Point_Labels(9).trimmed(), "ABCDEFGHIJK_");
    EXPECT_EQ(out.Point_Labels(1).trimmed(), "ABCDEFGHIJK_");
    EXPECT_EQ(out.Point_Tags(1), 0);  // tags are not touched
    Transform_Labelled_Points({{{10, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, Points({{"X", {0.1f, 0, 0}}}), out, status);
    EXPECT_EQ(out.Point_Labels(10).trimmed(), "X_10");
    // The tenth image is the point moved by nine old cells: (0.1 + 9) / 10 = 0.91. The order of
    // the translations therefore matters to the label numbers.
    EXPECT_NEAR(out.Point_Coords(1, 10), 0.91f, 1e-6);
}

TEST_F(Setting_Test, SingularMatricesAndFullListsLeaveTheOutput)
{
    const Labelled_Points_Type in = Points({{"Fe", {0.25f, 0, 0}}});
    // The list starts with a point of its own, which shows whether a refused call has changed it.
    Labelled_Points_Type out = Points({{"keep", {0.5f, 0.5f, 0.5f}}});
    int status = -1;
    // The second row is twice the first, so the determinant is 0. This refusal has status 1 and is
    // reported through the math3d error state, while the next one has status 2 and sets
    // Geometry_Error.
    Transform_Labelled_Points({{{1, 0, 0}, {2, 0, 0}, {0, 0, 1}}}, {0, 0, 0}, in, out, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(math3d::Error_3D);
    EXPECT_EQ(math3d::Error_3D_Message.trimmed(), "Singular Matrix: inversion imposible");
    EXPECT_EQ(out.Point_Count, 1);
    EXPECT_EQ(out.Point_Labels(1).trimmed(), "keep");
    // A doubled cell yields two points; the list holds one.
    Transform_Labelled_Points({{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, in, out, status);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(out.Point_Labels(1).trimmed(), "keep");
    // A cell beyond any search, and a list claiming more points than it holds.
    Clear_Geometry_Error();
    Labelled_Points_Type big = Points({}, 8);
    Transform_Labelled_Points({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1.0e6f}}}, {0, 0, 0}, in, big, status);
    EXPECT_EQ(status, 2);
    Labelled_Points_Type lying = in;
    // The copy has a place for one point only, so reading up to its stated count would run past
    // the storage. The input in stays intact for the call after it.
    lying.Point_Count = 5;
    Transform_Labelled_Points(Identity, {0, 0, 0}, lying, big, status);
    EXPECT_EQ(status, 2);
    Transform_Labelled_Points(Identity, {NAN, 0, 0}, in, big, status);
    EXPECT_EQ(status, 2);
    // None of the three refused calls has added a point.
    EXPECT_EQ(big.Point_Count, 0);
}

TEST_F(Setting_Test, PointOrbitsAgainstCctbx)
{
    for (const Orbit_Case& c : Read_Orbit_Cases()) {
        SCOPED_TRACE(c.name);
        const auto group = bremtok_test::Group(c.new_group);
        std::vector<Point> points;
        // The orbit that each point was taken from, in step with points.
        std::vector<std::size_t> orbit_of;
        for (std::size_t o = 0; o < c.orbits.size(); ++o)
            for (const Vec3_SP& x : c.orbits[o].positions) {
                points.push_back({"p", x});
                orbit_of.push_back(o);
            }
        Labelled_Points_Type l = Points(points, static_cast<int>(points.size()) + 3);
        // Three spare places and a tag of 7 everywhere show that Set_Point_Orbits writes to the
        // whole tag array: points get their orbit's number and places beyond Point_Count get 0.
        l.Point_Tags.fill(7);
        Set_Point_Orbits(group, l);
        ASSERT_FALSE(Geometry_Error);
        // Tags number the orbits in the order of their first points.
        int next = 1;
        std::map<std::size_t, int> tag_of;
        for (std::size_t p = 0; p < points.size(); ++p) {
            const int t = l.Point_Tags(static_cast<int>(p) + 1);
            // The first point met of an orbit must carry the next unused number; later ones must
            // repeat it, which fails if an orbit is split or two are merged.
            if (!tag_of.count(orbit_of[p])) {
                EXPECT_EQ(t, next++);
                tag_of[orbit_of[p]] = t;
            }
            EXPECT_EQ(t, tag_of[orbit_of[p]]);
        }
        for (int p = l.Point_Count + 1; p <= l.Point_Tags.size(); ++p) EXPECT_EQ(l.Point_Tags(p), 0);
    }
    // Centring images share a tag.
    Labelled_Points_Type l = Points({{"a", {0.1f, 0.2f, 0.3f}}, {"b", {0.6f, 0.7f, 0.8f}}, {"c", {0.3f, 0.2f, 0.1f}}});
    // The centring adds (1/2, 1/2, 1/2), which takes a to b. Point c has the coordinates of a in
    // reverse order, and I 2 2 2 changes signs but does not exchange axes, so c starts a second
    // orbit.
    Set_Point_Orbits(bremtok_test::Group("I 2 2 2"), l);
    EXPECT_EQ(l.Point_Tags(1), 1);
    EXPECT_EQ(l.Point_Tags(2), 1);
    EXPECT_EQ(l.Point_Tags(3), 2);
}

TEST_F(Setting_Test, AtomOrbitsInNewSettingsAgainstCctbx)
{
    for (const Orbit_Case& c : Read_Orbit_Cases()) {
        SCOPED_TRACE(c.name);
        const auto old_group = bremtok_test::Group(c.old_group);
        const auto new_group = bremtok_test::Group(c.new_group);
        atoms::Atom_List_Type out;
        Transform_Atom_Orbits(new_group, Images(c, old_group), c.m, c.origin, out);
        ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
        // With equal counts, and no orbit met twice below, each expected orbit is found exactly
        // once.
        ASSERT_EQ(out.Num_Atoms, static_cast<int>(c.orbits.size()));
        std::set<int> seen;
        std::set<std::string> bases;
        // Labels as the fixture gives them, used to tell a plain base name from one with an added
        // letter. No base name may equal another one plus a letter, or the two would be confused.
        for (const Orbit& o : c.orbits) bases.insert(o.label);
        std::map<std::string, char> next_letter;
        for (int k = 0; k < out.Num_Atoms; ++k) {
            const atoms::Atom_Type& a = out.Atoms[static_cast<std::size_t>(k)];
            const std::string label(a.Label.trimmed());
            // The first orbit of an atom keeps its base name, the others add a, b, ...
            const bool first = bases.count(label) > 0;
            // Exactly one character is cut off, as a further orbit adds a single letter.
            const std::string base = first ? label : label.substr(0, label.size() - 1);
            if (first) {
                // The plain name must come once for an atom and before its lettered orbits; the
                // letters then have to follow without a gap.
                EXPECT_FALSE(next_letter.count(base)) << label;
                next_letter[base] = 'a';
            } else {
                EXPECT_EQ(label.back(), next_letter[base]++) << label;
            }
            // The new atom's position may be any member of its orbit, so it is looked up among the
            // positions instead of compared with the first.
            const int o = Orbit_Of(c, base, a.X);
            ASSERT_GE(o, 0) << label << " " << a.X[0] << " " << a.X[1] << " " << a.X[2];
            EXPECT_TRUE(seen.insert(o).second) << label;
            EXPECT_EQ(a.Mult, c.orbits[static_cast<std::size_t>(o)].mult) << label;
            // Occupancy is the orbit's share of the group's multiplicity: 4 positions in a group
            // of 192 give 4 / 192 = 0.0208.
            EXPECT_FLOAT_EQ(a.Occ, static_cast<float>(a.Mult) / static_cast<float>(new_group.Multiplicity));
        }
    }
}

TEST_F(Setting_Test, FurtherOrbitsTakeLettersAndSameSettingsKeepMultiplicities)
{
    // 28 positions along a in P 1: the base name, a .. z, then a again.
    atoms::Atom_List_Type out;
    // The base name is the part of the label before the underscore, so Fe1_3 counts as Fe1.
    Transform_Atom_Orbits(bremtok_test::Group("P 1"), Single_Images({{"Fe1_3", {0.1f, 0.2f, 0.3f}}}),
                          {{{28, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, out);
    ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
    ASSERT_EQ(out.Num_Atoms, 28);
    EXPECT_EQ(out.Atoms[0].Label.trimmed(), "Fe1");
    EXPECT_EQ(out.Atoms[1].Label.trimmed(), "Fe1a");
    EXPECT_EQ(out.Atoms[26].Label.trimmed(), "Fe1z");
    // The letter follows from the orbit's index k as (k - 1) modulo 26: 26 gives z and 27 gives a.
    // With more than 27 orbits of an atom the labels are no longer unique.
    EXPECT_EQ(out.Atoms[27].Label.trimmed(), "Fe1a");
    // Untouched fields keep the values of a new atom record.
    EXPECT_EQ(out.Atoms[5].Biso, atoms::Atom_Type{}.Biso);

    // A determinant of 1.0001 adds no translations; 1.003 does, and the image shifted by
    // (1, 1, 1) lies 0.003 (summed) from the first.
    for (auto [m, count] : {std::pair{Mat3_SP{{{1.0001f, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 1},
                            std::pair{Mat3_SP{{{1.001f, 0, 0}, {0, 1.001f, 0}, {0, 0, 1.001f}}}, 2}}) {
        Transform_Atom_Orbits(bremtok_test::Group("P 1"), Single_Images({{"X", {0.3f, 0.2f, 0.1f}}}), m, {0, 0, 0}, out);
        // 1.001 cubed is 1.003003. A shift by one old cell becomes 1 / 1.001 = 0.999, short of a
        // full new cell by 0.001 on each axis, so the shifted image counts as a second position.
        EXPECT_EQ(out.Num_Atoms, count) << m[0][0];
    }
}

TEST_F(Setting_Test, DebugFileListsEveryPosition)
{
    // The debug file has a fixed name without a directory, so the test works in a directory of its
    // own.
    bremtok_test::Work_Dir dir("similar_debug");
    atoms::Atom_List_Type out;
    // The text argument, here xx, has the debug file written; the calls in the other tests leave
    // it out or pass nullopt.
    Transform_Atom_Orbits(bremtok_test::Group("P 1"), Single_Images({{"Sr_1", {0, 0, 0}}, {"Ti", {1.5f, 0.5f, 0.5f}}}),
                          {{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, out, std::string_view("xx"), false);
    ASSERT_FALSE(Geometry_Error);
    const std::vector<std::string> lines = bremtok_test::Split(bremtok_test::Read_File("similar_debug.lis"), '\n');
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "  Debugging SIMILAR calculations  ");
    EXPECT_EQ(lines[1], "  ============================== ");
    EXPECT_EQ(lines[2], "");
    // Labels appear without their suffix, Sr for Sr_1, and the number at the start counts the
    // images of one atom, beginning again at 1 for the next.
    EXPECT_EQ(lines[3], "   1  Atom: Sr           at (  0.0000  0.0000  0.0000) trasform to (  0.0000  0.0000  0.0000)");
    EXPECT_EQ(lines[4], "   2  Atom: Sr           at (  0.0000  0.0000  0.0000) trasform to (  0.5000  0.0000  0.0000)");
    // The untranslated image is shown before it is brought into the cell.
    EXPECT_EQ(lines[5], "   1  Atom: Ti           at (  1.5000  0.5000  0.5000) trasform to (  0.7500  0.5000  0.5000)");
    // The translated image is shown inside the cell: (1.5 + 1) / 2 = 1.25 becomes 0.25.
    EXPECT_EQ(lines[6], "   2  Atom: Ti           at (  1.5000  0.5000  0.5000) trasform to (  0.2500  0.5000  0.5000)");
    EXPECT_EQ(out.Num_Atoms, 4);
}

TEST_F(Setting_Test, AtomOrbitRefusals)
{
    bremtok_test::Work_Dir dir("similar_refusals");
    // The list starts with an atom because a refusal has to empty it, unlike
    // Transform_Labelled_Points, which leaves its output alone.
    atoms::Atom_List_Type out = Atoms({Atom("old", {0, 0, 0})});
    Transform_Atom_Orbits(bremtok_test::Group("P 1"), atoms::Atom_Images_List_Type{}, Identity, {0, 0, 0}, out);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " Error allocating PL for        0 values");
    EXPECT_EQ(out.Num_Atoms, 0);
    Clear_Geometry_Error();
    // Two equal rows make the matrix singular, and the failed inversion is reported in the
    // geometry error text.
    Transform_Atom_Orbits(bremtok_test::Group("P 1"), Single_Images({{"X", {0, 0, 0}}}),
                          {{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, out, std::nullopt, true);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), "Inversion Matrix Failed on: Change_Setting_SG");
    EXPECT_FALSE(std::filesystem::exists("similar_debug.lis"));
    // Counts beyond what the orbit list holds.
    Clear_Geometry_Error();
    atoms::Atom_Images_List_Type lying = Single_Images({{"X", {0, 0, 0}}});
    // Claims four images although a single label and position are stored; the count must be
    // refused before the missing ones are read.
    lying.Atoms[0].Mult = 4;
    Transform_Atom_Orbits(bremtok_test::Group("P 1"), lying, Identity, {0, 0, 0}, out);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(out.Num_Atoms, 0);
}

TEST_F(Setting_Test, SmallerCellsKeepEveryUntranslatedImage)
{
    // A face-centred cell onto its primitive cell: |det P| = 1/4, so the 192 images of a general
    // position outnumber trunc(2 * 192 / 4) = 96 positions; they all fit, in 48 orbits of P 1.
    const auto fm3m = bremtok_test::Group("F m -3 m");
    std::vector<Vec3_SP> orbit(192);
    int n = 0;
    // The coordinates are distinct and on no symmetry element, so the orbit has its full 192
    // points, and the vector must have room for them beforehand.
    symmetry::Get_Point_Orbit({0.11f, 0.23f, 0.37f}, fm3m, n, orbit);
    ASSERT_EQ(n, 192);
    atoms::Atom_Images_List_Type images;
    images.Num_Atoms = 1;
    images.Atoms.resize(1);
    images.Atoms[0].Mult = n;
    images.Atoms[0].Labels.assign(192, "X");
    images.Atoms[0].Coords = orbit;
    atoms::Atom_List_Type out;
    // The determinant is 2 * 0.5 * 0.5 * 0.5 = 1/4. The centring shifts become whole translations
    // of the new cell, so images fall together in fours and 192 / 4 = 48 positions remain.
    Transform_Atom_Orbits(bremtok_test::Group("P 1"), images, {{{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}}},
                          {0, 0, 0}, out);
    ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
    EXPECT_EQ(out.Num_Atoms, 48);
}
