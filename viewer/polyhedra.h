// Coordination polyhedra: per POLY line a group of the atoms of one label, each polyhedron the
// hull of the atoms bonded to its centre, one display list per central position in Cartesian
// coordinates, placed at every lattice translation that brings the centre into the box; the
// master list calls the shown groups.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kit/gl.h"
#include "viewer/model.h"

namespace bremtok::vistrom {

struct Polyhedron_Type {
    Rgba Colour{};
    std::array<float, 3> Edge_Colour{};
    float Edge_Width = 1.0f;
    bool Edges_On = true;
    std::vector<math3d::Vec3_SP> Centres;               // the central atom's positions
    std::vector<std::vector<math3d::Vec3_SP>> Ligands;  // per position, its own ligands (fractional)
    std::vector<kit::gl::List> Lists;                   // per position, its hull
};

struct Polyhedron_Group_Type {
    text::Fixed_Text<20> Label;
    std::vector<Polyhedron_Type> Polyhedra;
    bool Hidden = false;
    kit::gl::List Group_List;
};

struct Polyhedra_Store {
    std::vector<Polyhedron_Group_Type> Groups;  // file order; dialogs address them from 1
    kit::gl::List Master_List;
};
Polyhedra_Store& Polyhedra();

// Adds nothing when the label has no atom, no bond list, or no ligand at the last position.
void Add_Polyhedron_Group(std::string_view label, bool hidden, std::optional<Rgba> colour = std::nullopt,
                          bool edges_on = true, std::array<float, 3> edge_colour = {0, 0, 0}, float edge_width = 1.0f);
std::vector<Polyhedron_Type> Build_Polyhedra(std::string_view label, bool& found, bool edges_on,
                                             const std::array<float, 3>& edge_colour, float edge_width,
                                             std::optional<Rgba> colour);
void Compile_Polyhedron_Group(Polyhedron_Group_Type& group);
void Compile_All_Polyhedron_Groups();
void Rebuild_Polyhedra_Master_List();
// Rebuilds the master list at once, so that it never calls the deleted group's list.
void Delete_Polyhedron_Group(int n);
void Clear_Polyhedra();
void Draw_Polyhedra();
// One POLY line per group: label, COLOR and its four values when its polyhedra share them, the
// edges' colour and width when they are drawn, NODISPLAY when hidden. 0, or the first failed
// write's status.
int Write_Poly_Lines(int unit);

}  // namespace bremtok::vistrom
