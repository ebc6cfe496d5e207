// The viewer's atoms in file order, each with its orbit and its own display list of spheres
// inside the box, and the combined list of the shown atoms that the scene calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/positions.h"

namespace bremtok::vistrom {

struct Atom_Store {
    std::vector<Viewer_Atom_Type> Atoms;  // file order; dialogs address them from 1
    kit::gl::List Atoms_List;
};
Atom_Store& Atom_List();

void Add_Atom(std::string_view label, std::string_view species, const math3d::Vec3_SP& position,
              float atom_parameter, float radius, bool hidden, std::optional<Rgba> colour = std::nullopt);
// Rebuilds the combined list at once, so that it never calls the freed list number.
void Delete_Atom(int n);
void Clear_Atoms();
void Draw_Atoms();
void Build_Atom_List(Viewer_Atom_Type& atom);
void Rebuild_Atoms_List();
void Set_Atoms_Hidden(bool hidden);
void Set_Hydrogens_Hidden(bool hidden);

struct Atom_Fields {
    std::string Label = "???";
    std::string Species = "??";
    math3d::Vec3_SP Position{};
    float Atom_Parameter = 0.0f;
    float Radius = 1.0f;
    bool Hidden = false;
    Rgba Colour{};
    int Multiplicity = 0;
    bool Species_Colour_Used = true;
};
// The n-th atom's fields, or those of a new atom.
Atom_Fields Get_Atom(int n);

struct Atom_Changes {
    std::optional<std::string> Label;
    std::optional<std::string> Species;
    std::optional<float> Atom_Parameter;
    std::optional<bool> Hidden;
    std::optional<float> Radius;
    std::optional<math3d::Vec3_SP> Position;
    std::optional<Rgba> Colour;
    bool Species_Colour = false;  // wins over a colour given in the same call
};
void Set_Atom(int n, const Atom_Changes& changes);

// Copies of the matching atoms (their display lists stay with the originals).
using Found_Atom = Atom_Data;
std::vector<Found_Atom> Find_Atoms_By_Label(std::string_view label, bool& found);
std::vector<Found_Atom> Find_Atoms_By_Species(std::string_view species, bool& found);
// "species label" per atom, then "-New atom-", 13 characters each.
std::vector<std::string> Atom_Name_List();
void Write_Atoms(int unit);

}  // namespace bremtok::vistrom
