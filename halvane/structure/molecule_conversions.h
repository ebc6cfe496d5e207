// Conversions of a molecule between coordinate kinds (spherical, fractional and Cartesian to
// Cartesian and Z-matrix) and the rotation matrix of its orientation angles.
//
// Every conversion takes an optional output: without it the molecule is converted in place,
// with it the molecule is left as it was (but for the connectivity Cartesian_to_Zmatrix
// writes into it) and the output receives the result. A failure sets the module's error pair
// (molecule_state.h), never clears it, leaves the molecule unconverted and the output empty.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/crystal/cell_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

// Rz(a) Ry(theta) Rz(c) of angles in degrees: a = phi, c = chi, or for kind "E" (upper case
// only) a = phi + 90 and c = chi - 90. Maps the internal frame onto the crystal's Cartesian one.
void Angles_To_Rotation_Matrix(std::string_view kind, float phi, float theta, float chi, Mat3_SP& mat);

// (r, theta, phi) in degrees about the internal origin to x, y, z.
void Spherical_to_Cartesian(Molecule_Type& in, Molecule_Type* out = nullptr);

// Cartesian to (distance, bond angle, torsion) against each atom's Connect references, in the
// frame of atoms 1 to 3 (1 at the origin, 2 on +x, 3 in the xy plane at positive y). Without
// connectivity, Connectivity (limits dmin, dmax) first runs on the input molecule itself. A
// molecule in the crystal keeps every atom's position: Rotation, Orient (in the convention of
// its Orient_Kind) and, with a cell, Centre are rewritten. Reference atoms that coincide or
// lie on one line, and references outside the molecule, are refused.
void Cartesian_to_Zmatrix(Molecule_Type& in, Molecule_Type* out = nullptr, const cells::Cell_Type* cell = nullptr,
                          std::optional<float> dmin = std::nullopt, std::optional<float> dmax = std::nullopt);

// Fractional to Cartesian: in the crystal, Rotation^T Cr_Orth_cel (f - Centre); otherwise
// Cr_Orth_cel f, then the frame of atoms 1 to 3 (Fix_Orient_Cartesian), whose failure is the
// conversion's.
void Fractional_to_Cartesian(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out = nullptr);

// Z-matrix to Cartesian in the frame of atoms 1 to 3 (1 at the origin, 2 on +x, 3 in the xy
// plane); atom 3 bonded to any atom but 1 is taken as bonded to 2. An atom from the fourth on
// with a zero reference keeps its triple; a reference below 0 or beyond N_Atoms is refused.
void Zmatrix_to_Cartesian(Molecule_Type& in, Molecule_Type* out = nullptr);

// Internal Cartesian x of a molecule in the crystal to Centre + Orth_Cr_cel R x, R built from
// the orientation angles (and stored) unless Has_Rotation.
void Cartesian_to_Fractional(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out = nullptr);

// x, y, z to (r, theta, phi) in degrees about the internal origin.
void Cartesian_to_Spherical(Molecule_Type& in, Molecule_Type* out = nullptr);

// Through the Cartesian form. A failing step delivers nothing: Zmatrix_to_Fractional judges
// its steps by their own failures, so an error pair already set on entry neither stops it nor
// is cleared; the others stop on any set flag after a step, as Spherical_to_ZMatrix does.
void Zmatrix_to_Fractional(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out = nullptr);
void Spherical_to_Fractional(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out = nullptr);
void Zmatrix_to_Spherical(Molecule_Type& in, Molecule_Type* out = nullptr);
void Fractional_to_Spherical(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out = nullptr);
void Fractional_to_Zmatrix(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out = nullptr);

// Spherical to Z-matrix through the Cartesian form.
void Spherical_to_ZMatrix(Molecule_Type& in, Molecule_Type* out = nullptr, const cells::Cell_Type* cell = nullptr);

}  // namespace halvane::molecules
