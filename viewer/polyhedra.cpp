// Polyhedra from the bond lists of their label and of its element, hulls compiled once per
// central position and placed by lattice translations only.
#include "viewer/polyhedra.h"

#include <algorithm>

#include "halvane/base/format.h"
#include "halvane/base/vector3d.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/hull.h"
#include "viewer/scene.h"

namespace bremtok::vistrom {

namespace gl = kit::gl;
using math3d::Vec3_SP;

// Turns the bonds around the atoms of one label into hulls and draws them wherever a centre falls
// inside the box. Adding a group builds the hulls, then compiles a group list that places them,
// then a master list that calls the groups not hidden. Lists call one another by number, so a
// group can be recompiled under its number while the master list stays as it is. Adding or
// deleting a group changes the set of numbers, and the master list is then rebuilt.
Polyhedra_Store& Polyhedra() {
    static Polyhedra_Store s;
    return s;
}

// Gathers the bonds of the label and of each atom's element, then gives every orbit position the
// far ends of the segments that start at it. Returns an empty list when no atom or no bond list
// matches. The value of found follows the last position handled, so ligands at earlier positions
// alone do not set it.
std::vector<Polyhedron_Type> Build_Polyhedra(std::string_view label, bool& found, bool edges_on,
                                             const std::array<float, 3>& edge_colour, float edge_width,
                                             std::optional<Rgba> colour) {
    found = false;
    bool any = false;
    const std::vector<Found_Atom> atoms = Find_Atoms_By_Label(label, any);
    if (!any) return {};
    bool have = false;
    std::vector<Bond_Type> bonds = Get_Bonds_Of_Atom(label, have);
    for (const Found_Atom& a : atoms) {
        bool of_element = false;
        auto more = Get_Bonds_Of_Atom(std::string(std::string_view(a.Species)) + "        ", of_element);
        bonds.insert(bonds.end(), more.begin(), more.end());
        have = have || of_element;
    }
    if (!have) return {};
    std::vector<Polyhedron_Type> out;
    std::size_t last = 0;
    for (const Found_Atom& a : atoms) {
        Polyhedron_Type& p = out.emplace_back();
        p.Centres = a.Orbit;
        p.Edges_On = edges_on;
        p.Edge_Colour = edge_colour;
        p.Edge_Width = edge_width;
        p.Colour = colour ? *colour : a.Colour;
        for (const Vec3_SP& centre : p.Centres) {
            std::vector<Vec3_SP>& ligands = p.Ligands.emplace_back();
            // Only the first end of a segment is compared, in fractional units. Orbit positions
            // may be raised by up to 1e-4 off the cell faces, more than the 1e-5 allowed here, so
            // a segment must start from the same raised position to match.
            for (const Bond_Type& b : bonds)
                for (const auto& s : b.Segments)
                    if (math3d::Norm_SP(math3d::Difference_SP(centre, {s[0], s[1], s[2]})) < 1e-5f)
                        ligands.push_back({s[3], s[4], s[5]});
            gl::List& list = p.Lists.emplace_back();
            gl::New_List(list.Id());
            chull3D(To_Cartesian_List(ligands), p.Colour, edges_on, edge_colour, edge_width);
            gl::End_List();
            last = ligands.size();
        }
    }
    found = last >= 1;
    return out;
}

void Compile_Polyhedron_Group(Polyhedron_Group_Type& group) {
    if (!Scene().Box_Limits) Reset_Box();
    const auto& b = *Scene().Box_Limits;
    gl::New_List(group.Group_List.Id());
    // Box_Cell cuts towards zero, so one cell more is tried below. With limits -0.15 and 1.15, t1
    // runs from -1 to 1: a centre at 0.95 is placed at -0.05 and 0.95, and 1.95 fails the box
    // test.
    for (int t1 = Box_Cell(b[0]) - 1; t1 <= Box_Cell(b[1]); ++t1)
        for (int t2 = Box_Cell(b[2]) - 1; t2 <= Box_Cell(b[3]); ++t2)
            for (int t3 = Box_Cell(b[4]) - 1; t3 <= Box_Cell(b[5]); ++t3) {
                const Vec3_SP t{static_cast<float>(t1), static_cast<float>(t2), static_cast<float>(t3)};
                for (Polyhedron_Type& p : group.Polyhedra)
                    for (std::size_t m = 0; m < p.Centres.size(); ++m) {
                        const Vec3_SP& c = p.Centres[m];
                        if (!Is_Inside_Box({c[0] + t[0], c[1] + t[1], c[2] + t[2]})) continue;
                        // The hull is already Cartesian at its own centre, so only the lattice
                        // translation is converted.
                        const Vec3_SP shift = To_Cartesian(t);
                        gl::Push_Matrix();
                        gl::Translate(shift[0], shift[1], shift[2]);
                        gl::Call_List(p.Lists[m].Id());
                        gl::Pop_Matrix();
                    }
            }
    gl::End_List();
}

void Compile_All_Polyhedron_Groups() {
    for (Polyhedron_Group_Type& g : Polyhedra().Groups) Compile_Polyhedron_Group(g);
}

void Rebuild_Polyhedra_Master_List() {
    std::vector<int> shown;
    for (Polyhedron_Group_Type& g : Polyhedra().Groups)
        if (!g.Hidden) shown.push_back(g.Group_List.Id());
    // With groups present but all hidden, the list is compiled empty and draws nothing.
    Compile_Combined_List(Polyhedra().Master_List, !Polyhedra().Groups.empty(), shown);
}

void Add_Polyhedron_Group(std::string_view label, bool hidden, std::optional<Rgba> colour, bool edges_on,
                          std::array<float, 3> edge_colour, float edge_width) {
    bool found = false;
    std::vector<Polyhedron_Type> polyhedra = Build_Polyhedra(label, found, edges_on, edge_colour, edge_width, colour);
    // Returning before the store is touched leaves no half-made group behind.
    if (!found) return;
    Polyhedron_Group_Type& g = Polyhedra().Groups.emplace_back();
    g.Label = label;
    g.Hidden = hidden;
    g.Polyhedra = std::move(polyhedra);
    // Compiled even when hidden, so that showing the group later needs only a new master list.
    Compile_Polyhedron_Group(g);
    Rebuild_Polyhedra_Master_List();
}

void Delete_Polyhedron_Group(int n) {
    auto& groups = Polyhedra().Groups;
    if (n < 1 || n > static_cast<int>(groups.size())) return;
    groups.erase(groups.begin() + (n - 1));
    Rebuild_Polyhedra_Master_List();
}

void Clear_Polyhedra() {
    Polyhedra().Groups.clear();
    Polyhedra().Master_List.Release();
}

void Draw_Polyhedra() {
    const Scene_State& s = Scene();
    // Placement depends on the box and the cell, so a change recompiles the groups before the
    // master list is called.
    if (s.Box_Changed || s.Cell_Changed || s.Group_Changed) Compile_All_Polyhedron_Groups();
    if (Polyhedra().Master_List.Held()) gl::Call_List(Polyhedra().Master_List.Held());
}

int Write_Poly_Lines(int unit) {
    int status = 0;
    for (const Polyhedron_Group_Type& g : Polyhedra().Groups) {
        // A line builds the group of every atom of its label: one line a group. Its colour is
        // written when the polyhedra share one; otherwise each takes its atom's again.
        std::string label(text::Trimmed(g.Label));
        // At least one blank follows the label: Fe1 is padded to 10 characters, a label of 12 to
        // 13.
        label.resize(std::max<std::size_t>(label.size() + 1, 10), ' ');
        std::string line = "POLY " + label;
        const bool shared = !g.Polyhedra.empty() && std::all_of(g.Polyhedra.begin(), g.Polyhedra.end(), [&](const Polyhedron_Type& p) {
            return p.Colour == g.Polyhedra.front().Colour;
        });
        if (shared) {
            const Rgba& c = g.Polyhedra.front().Colour;
            // Each value takes six characters with three decimals, so 0.5 becomes 0.500 after a
            // blank.
            line += halvane::io::Format("(a,4f6.3)", {" COLOR", c[0], c[1], c[2], c[3]});
        }
        // Build_Polyhedra gives all polyhedra of a group the same edge settings, so the first
        // speaks for them.
        if (!g.Polyhedra.empty() && g.Polyhedra.front().Edges_On) {
            const Polyhedron_Type& p = g.Polyhedra.front();
            line += halvane::io::Format("(a,3f5.2,a,f5.2)", {" EDGE EDGECOL ", p.Edge_Colour[0], p.Edge_Colour[1], p.Edge_Colour[2],
                                                             " RADIUS ", p.Edge_Width});
        }
        line += g.Hidden ? " NODISPLAY" : "          ";
        const int written = halvane::io::Write_Formatted(unit, "(a)", {line});
        // The first non-zero status is kept, and the remaining lines are still tried.
        if (status == 0) status = written;
    }
    return status;
}

}  // namespace bremtok::vistrom
