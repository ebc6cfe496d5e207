// The engine's molecule record of rigid-body phases: sizing, Z-matrix to Cartesian and
// fractional coordinates and back, connectivity, listing, and the exchange with the library's
// molecule record.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "halvane/base/error_pair.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/molecule_type.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

using halvane::math3d::Mat3_SP;
using halvane::math3d::Vec3_SP;

// Angles in degrees. Per-atom arrays hold Mol_Natoms elements or none; element k-1 is atom k.
struct Rb_Molecule {
    Text<80> Mol_Name;
    Integer Mol_Natoms = 0;
    Logical Mol_Euler_Set;            // Mol_Euler holds the orientation
    Logical Mol_Conn_Set;             // At_Conn is a valid connectivity
    Text<4> Mol_Coor_Kind;            // C, F, S or Z (either case), then T, L, S or "ISO"
    Vec3_SP Mol_Centre{};             // fractional origin of the molecule frame
    Vec3_SP Mol_Orient{};             // PHI, THE, CHI
    std::array<Real, 6> Mol_T{}, Mol_L{};  // 11, 22, 33, 12, 13, 23
    Mat3_SP Mol_S{};
    Mat3_SP Mol_Euler{};              // molecule frame to the crystal's Cartesian frame
    std::vector<Text<6>> At_Name;
    std::vector<Text<4>> At_Type;
    std::vector<Vec3_SP> At_Coor;     // Z-matrix: distance, bond angle, torsion
    std::vector<Real> At_Biso, At_Occ;
    std::vector<std::array<Integer, 3>> At_Conn;  // N1, N2, N3
};

// The module's error pair: set on failure, cleared by none of its routines.
inline bool Rb_Mol_Error = false;
inline halvane::Error_Message Rb_Mol_Error_Text;
inline void Clear_Rb_Mol_Error() { halvane::Clear_Error(Rb_Mol_Error, Rb_Mol_Error_Text); }

// Everything blank, false or 0, then Rb_Allocate_Molecule(n).
void Rb_Init_Molecule(Rb_Molecule& mol, Integer n);

// Releases the atom arrays; n > 0 gives n atoms (blank names, zero numbers) and Mol_Natoms n,
// otherwise Mol_Natoms is kept.
void Rb_Allocate_Molecule(Rb_Molecule& mol, Integer n);

// Z-matrix to Cartesian in place (atom 1 at the origin, 2 on +x, 3 in the xy plane); an atom
// from the fourth on with a zero reference keeps its numbers. Refused (false, the pair set, the
// record unchanged): fewer than three atoms, references outside 0 .. i-1, coincident or
// collinear reference atoms.
bool Rb_Zmatrix_to_Cartesian(Rb_Molecule& mol);

// x = Mol_Centre + Orth_Cr_cel Mol_Euler x for every atom, in place.
void Rb_Cartesian_to_Fractional(Rb_Molecule& mol, const halvane::cells::Cell_Type& cell);

// At_Conn of every atom from the bonds dmin <= d <= dmax (0.6 and 3.0 when absent) of a
// Cartesian record, two atoms named "H" never bonded. False when this call set the pair.
bool Connectivity(Rb_Molecule& mol, std::optional<Real> dmin = std::nullopt, std::optional<Real> dmax = std::nullopt);

// Cartesian to Z-matrix in the frame of atoms 1 to 3, the frame and centre moved so that every
// atom keeps its place in the crystal. Connectivity runs first unless Mol_Conn_Set. False on
// failure, with the pair set and the record unchanged but for At_Conn.
bool Cartesian_to_Zmatrix(Rb_Molecule& mol, const halvane::cells::Cell_Type& cell,
                          std::optional<Real> dmin = std::nullopt, std::optional<Real> dmax = std::nullopt);

// The record as a block of text on the unit (6 when absent).
void Rb_Write_Molecule(const Rb_Molecule& mol, std::optional<int> unit = std::nullopt);

// To and from the library's molecule record (polar orientation, the molecule in the crystal).
void Rb_To_Molecule(const Rb_Molecule& mol, halvane::molecules::Molecule_Type& out);
void Rb_From_Molecule(const halvane::molecules::Molecule_Type& in, Rb_Molecule& mol);

}  // namespace bremtok::engine
