// Magnetic atoms in file order: the orbit under the stored magnetic symmetry, the Fourier
// components of the moment carried to every position, and the block of display lists that draws
// the moments (arrows, envelopes, their edges) at every lattice translation inside the box; the
// combined list calls the shown atoms.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "kit/gl.h"
#include "viewer/model.h"

namespace bremtok::vistrom {

using Moment_Coefficients = std::array<std::complex<float>, 3>;  // along the unit cell axes

struct Moment_Component_Type {
    int K_Index = 1;     // into the stored propagation vectors, from 1
    int Msym_Index = 1;  // the moment operator of each operator, from 1
    Moment_Coefficients Coefficient{};
    float Phase = 0.0f;  // cycles, with k times the shift that brought the position into the cell
    std::vector<Moment_Coefficients> Per_Position;
    Rgba Colour{};
    math3d::Vec3_SP K_Stored{};  // the vector when the atom was added
};

struct Mag_Atom_Type {
    text::Fixed_Text<20> Label;
    text::Fixed_Text<2> Species;
    math3d::Vec3_SP Position{};
    std::vector<math3d::Vec3_SP> Orbit;  // centring translations outer, operators inner
    std::vector<Moment_Component_Type> Components;
    bool Hidden = false;
    bool Group = false;
    bool Envelope = false;
    Rgba Envelope_Colour{};
    bool Edge = false;
    Rgba Edge_Colour{};
    float Radius = 1.0f;
    float Scale = 1.0f;
    kit::gl::List_Block Lists;  // 1, n + 1 or 2n + 1 lists
};

struct Magnetic_Atom_Store {
    std::vector<Mag_Atom_Type> Atoms;
    kit::gl::List Moments_List;
};
Magnetic_Atom_Store& Magnetic_Atoms();

// One SKP line as the reader passes it.
struct Moment_Component_Input {
    int K_Index = 1;
    int Msym_Index = 1;
    Moment_Coefficients Coefficient{};
    float Phase = 0.0f;
    Rgba Colour{};
};

struct Envelope_Options {
    std::optional<bool> Envelope;
    std::optional<Rgba> Envelope_Colour;
    std::optional<bool> Edge;
    std::optional<Rgba> Edge_Colour;
    std::optional<float> Radius;
};

// False, and nothing added, for a k or MSYM index outside the stored lists or an operator text
// that does not read.
bool Add_Magnetic_Atom(std::string_view label, std::string_view species, const math3d::Vec3_SP& position,
                       const std::vector<Moment_Component_Input>& components, float scale, bool hidden, bool group,
                       const Envelope_Options& envelope = {});
// Rebuilds the combined list at once, so that it never calls the freed block.
void Delete_Magnetic_Atom(int n);
void Set_Magnetic_Atoms_Hidden(bool hidden);
void Rebuild_Moments_List();
void Refresh_Magnetic_Atom_Lists();
void Build_Magnetic_Atom_List(Mag_Atom_Type& atom);
void Clear_Magnetic_Atoms();
void Draw_Moments();
// The moment of orbit position p (from 0) in the cell of translation t, along the cell axes:
// every component summed, or component c alone.
math3d::Vec3_SP Moment_At(const Mag_Atom_Type& atom, std::size_t p, const math3d::Vec3_SP& t,
                          std::optional<std::size_t> c = std::nullopt);
// The 201 points of position p's envelope, Cartesian, from the atom's centre.
std::vector<math3d::Vec3_SP> Envelope_Points(const Mag_Atom_Type& atom, std::size_t p);

}  // namespace bremtok::vistrom
