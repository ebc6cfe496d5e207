// Bond rules and their cylinder lists: two half cylinders per copy, each in its atom's colour.
#include "viewer/bonds.h"

#include "viewer/atoms.h"
#include "viewer/bond_search.h"
#include "viewer/positions.h"
#include "viewer/primitives.h"
#include "viewer/scene.h"

namespace bremtok::vistrom {

namespace gl = kit::gl;
using math3d::Vec3_SP;

// Turns pairs of atom names with a distance window into drawn bonds. Adding a rule finds the
// matching atoms, searches their bonds and compiles them into the rule's own display list; the
// combined list then calls the lists of the rules not hidden. A rule's list must therefore be
// compiled before Rebuild_Bonds_List runs. Draw_Bond_Rules repeats both search and compiling after
// a cell or group change, but only the compiling after a box change. The functions share the
// single store returned here.
Bond_Rule_Store& Bond_Rules() {
    static Bond_Rule_Store s;
    return s;
}

namespace {

void Add_Rule(std::string_view name1, std::string_view name2, float dmin, float dmax, float radius, bool hidden,
              std::optional<Rgba> colour, bool by_species) {
    bool found1 = false, found2 = false;
    const auto set1 = by_species ? Find_Atoms_By_Species(name1, found1) : Find_Atoms_By_Label(name1, found1);
    const auto set2 = by_species ? Find_Atoms_By_Species(name2, found2) : Find_Atoms_By_Label(name2, found2);
    // Only the names decide whether a rule is added: if both match but no distance falls in the
    // window, the rule is stored with zero segments.
    if (!found1 || !found2) return;
    std::vector<Bond_Type> bonds = Search_Bonds(set1, set2, dmin, dmax, by_species, colour);
    auto& rules = Bond_Rules().Rules;
    if (rules.empty() && !Primitives().Cylinder_List.Held()) Build_Bond_Cylinder_List();
    Bond_Rule_Type& r = rules.emplace_back();
    r.Label1 = by_species ? std::string(text::Fixed_Text<2>(name1)) : std::string(name1);
    r.Label2 = by_species ? std::string(text::Fixed_Text<2>(name2)) : std::string(name2);
    r.Dmin = dmin;
    r.Dmax = dmax;
    r.By_Species = by_species;
    r.Colour_Given = colour.has_value();
    r.Radius = radius;
    r.Bonds = std::move(bonds);
    r.Hidden = hidden;
    Build_Bond_Rule_List(r);
    Rebuild_Bonds_List();
}

// The rule's bonds among the atoms as they stand now, in the colour the rule gave them.
void Search_Rule_Again(Bond_Rule_Type& r) {
    bool found1 = false, found2 = false;
    const std::string name1(r.Label1.trimmed()), name2(r.Label2.trimmed());
    const auto set1 = r.By_Species ? Find_Atoms_By_Species(name1, found1) : Find_Atoms_By_Label(name1, found1);
    const auto set2 = r.By_Species ? Find_Atoms_By_Species(name2, found2) : Find_Atoms_By_Label(name2, found2);
    std::optional<Rgba> colour;
    // Search_Bonds wrote the given colour into both halves of every entry, so the first one still
    // holds it. Pairs without a bond have an entry too, which carries the colour through a search
    // that finds nothing in the window. Without a given colour the halves take the atoms' present
    // colours.
    if (r.Colour_Given && !r.Bonds.empty()) colour = r.Bonds.front().Colour1;
    r.Bonds = found1 && found2 ? Search_Bonds(set1, set2, r.Dmin, r.Dmax, r.By_Species, colour) : std::vector<Bond_Type>{};
}

void Half(const Vec3_SP& from, const Vec3_SP& angles, const Rgba& colour, float radius) {
    const float c[4] = {colour[0], colour[1], colour[2], colour[3]};
    gl::Push_Matrix();
    gl::Translate(from[0], from[1], from[2]);
    // Transforms reach the cylinder in reverse order: it is stretched, tilted by angles[2], turned
    // about z by angles[1], then moved to its start. The x factor is half the bond's length, 1.2
    // for a bond of 2.4, which leaves the rest to the other half.
    gl::Rotate(angles[1], 0, 0, 1);
    gl::Rotate(-angles[2], 0, 1, 0);
    gl::Material(gl::Front_And_Back, gl::Ambient, c);
    gl::Material(gl::Front_And_Back, gl::Diffuse, c);
    gl::Scale(angles[0] / 2, radius, radius);
    gl::Call_List(Primitives().Cylinder_List.Id());
    gl::Pop_Matrix();
}

}  // namespace

void Add_Bond_Rule_By_Labels(std::string_view label1, std::string_view label2, float dmin, float dmax, float radius,
                             bool hidden, std::optional<Rgba> colour) {
    Add_Rule(label1, label2, dmin, dmax, radius, hidden, colour, false);
}

void Add_Bond_Rule_By_Species(std::string_view species1, std::string_view species2, float dmin, float dmax,
                              float radius, bool hidden, std::optional<Rgba> colour) {
    Add_Rule(species1, species2, dmin, dmax, radius, hidden, colour, true);
}

void Build_Bond_Rule_List(Bond_Rule_Type& rule) {
    if (!Scene().Box_Limits) Reset_Box();
    const auto& b = *Scene().Box_Limits;
    gl::New_List(rule.Rule_List.Id());
    for (const Bond_Type& bond : rule.Bonds)
        for (int i = Box_Cell(b[0]) - 1; i <= Box_Cell(b[1]); ++i)
            for (int j = Box_Cell(b[2]) - 1; j <= Box_Cell(b[3]); ++j)
                for (int k = Box_Cell(b[4]) - 1; k <= Box_Cell(b[5]); ++k)
                    for (const auto& s : bond.Segments) {
                        const Vec3_SP t{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
                        const Vec3_SP p1{t[0] + s[0], t[1] + s[1], t[2] + s[2]};
                        const Vec3_SP p2{t[0] + s[3], t[1] + s[4], t[2] + s[5]};
                        // Both ends must lie in the box, so a bond that crosses its edge is left
                        // out whole. The zero segment of a pair without a bond gives p1 == p2 in
                        // each cell and is dropped here, before a direction is taken from a zero
                        // vector.
                        if (!Is_Inside_Box(p1) || !Is_Inside_Box(p2) || p1 == p2) continue;
                        const Vec3_SP c1 = To_Cartesian(p1), c2 = To_Cartesian(p2);
                        const Vec3_SP m{(c1[0] + c2[0]) / 2, (c1[1] + c2[1]) / 2, (c1[2] + c2[2]) / 2};
                        const Vec3_SP angles = Vector_To_Spherical({c2[0] - c1[0], c2[1] - c1[1], c2[2] - c1[2]});
                        Half(c1, angles, bond.Colour1, rule.Radius);
                        Half(m, angles, bond.Colour2, rule.Radius);
                    }
    gl::End_List();
}

void Rebuild_Bonds_List() {
    Bond_Rule_Store& s = Bond_Rules();
    gl::New_List(s.Bonds_List.Id());
    for (const Bond_Rule_Type& r : s.Rules)
        if (!r.Hidden) gl::Call_List(r.Rule_List.Held());
    gl::End_List();
}

void Delete_Bond_Rule(int n) {
    auto& rules = Bond_Rules().Rules;
    if (n < 1 || n > static_cast<int>(rules.size())) return;
    rules.erase(rules.begin() + (n - 1));
    Rebuild_Bonds_List();
}

void Set_Bond_Rules_Hidden(bool hidden) {
    for (Bond_Rule_Type& r : Bond_Rules().Rules) r.Hidden = hidden;
    Rebuild_Bonds_List();
}

void Draw_Bond_Rules() {
    const Scene_State& s = Scene();
    // A new cell or group moves the atoms: which pairs are bonds is asked again.
    const bool moved = s.Cell_Changed || s.Group_Changed;
    if ((s.Box_Changed || moved) && !Bond_Rules().Rules.empty())
        for (Bond_Rule_Type& r : Bond_Rules().Rules) {
            // The search reads the orbits stored in the atoms. After a group change
            // Build_Atom_List renews those, so Draw_Atoms has to run before this function.
            // Compiling comes after the search because it draws the bonds just found.
            if (moved) Search_Rule_Again(r);
            Build_Bond_Rule_List(r);
        }
    if (Bond_Rules().Bonds_List.Held()) gl::Call_List(Bond_Rules().Bonds_List.Held());
}

void Clear_Bond_Rules() {
    Bond_Rules().Rules.clear();
    // With the list released, Draw_Bond_Rules finds nothing held and draws nothing until the list
    // is built again.
    Bond_Rules().Bonds_List.Release();
}

std::vector<Bond_Type> Get_Bonds_Of_Atom(std::string_view label, bool& found) {
    std::vector<Bond_Type> out;
    found = false;
    const text::Fixed_Text<20> l = label;
    for (const Bond_Rule_Type& r : Bond_Rules().Rules)
        if (text::Equal(r.Label1, l) && !text::Equal(r.Label2, l) && r.Dmin < Settings().Max_Conn_Distance) {
            // Tells that a rule matched, not that a bond exists: the copied entries may hold only
            // zero segments.
            found = true;
            out.insert(out.end(), r.Bonds.begin(), r.Bonds.end());
        }
    return out;
}

std::vector<std::string> List_Bond_Rules() {
    std::vector<std::string> out;
    for (const Bond_Rule_Type& r : Bond_Rules().Rules)
        out.emplace_back(std::string_view(text::Fixed_Text<22>(std::string(text::Trimmed(r.Label1)) + "--" +
                                                               std::string(text::Trimmed(r.Label2)))));
    // With 4 rules this is entry 5, and Get_Bond_Rule(5) returns the defaults of a new rule.
    out.emplace_back(std::string_view(text::Fixed_Text<22>("-New bond-")));
    return out;
}

Bond_Rule_Fields Get_Bond_Rule(int n) {
    const auto& rules = Bond_Rules().Rules;
    if (n < 1 || n > static_cast<int>(rules.size())) return {};
    const Bond_Rule_Type& r = rules[static_cast<std::size_t>(n - 1)];
    // Bonds is empty after a repeated search in which one of the names matched no atom; white is
    // then reported.
    return {std::string(std::string_view(r.Label1)), std::string(std::string_view(r.Label2)), r.Dmin, r.Dmax, r.Radius,
            r.By_Species, r.Colour_Given, r.Hidden, r.Bonds.empty() ? Rgba{1, 1, 1, 1} : r.Bonds.front().Colour1};
}

}  // namespace bremtok::vistrom
