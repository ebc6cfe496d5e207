// The magnetic (Shubnikov) space-group record and its moment operators, as the magnetic
// builders fill them and the reflection generators and other areas read them.
//
// Layout: as in the space-group record (halvane/symmetry/spacegroup_type.h). A moment matrix is
// math3d::Mat3_I indexed [row][col]; a centring, anti-centring or propagation vector is one
// math3d::Vec3_SP, element 0 of Centring_Vectors the origin. Entry i of Ops, Op_Symbols, MOps and
// MOp_Symbols describe the same operator; each of the four holds Multiplicity entries.
#pragma once

#include <cstdint>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::magnetic {

// The action of one operator on a magnetic moment (components along the cell axes), time
// reversal included; Phase repeats the time reversal as +1 or -1 in a magnetic space group and
// holds the operator's phase in the propagation-vector description.
struct Magnetic_Operator_Type {
    math3d::Mat3_I Rot{};
    float Phase = 0.0f;
};

inline constexpr std::size_t Mag_Op_Symbol_Length = 40;

struct Magnetic_Space_Group_Type {
    std::int32_t Shubnikov_Number = 0;       // 1..1651 in the database numbering; 0 not given
    text::Fixed_Text<15> BNS_Number;
    text::Fixed_Text<15> OG_Number;
    text::Fixed_Text<34> BNS_Symbol;
    text::Fixed_Text<34> OG_Symbol;
    std::int32_t Mag_Type = 0;               // 1 no time reversal, 2 grey, 3 primed rotations, 4 anti-translations
    std::int32_t Parent_Number = 0;
    text::Fixed_Text<20> Parent_Symbol;
    bool Standard_Setting = false;
    bool MxMyMz_Notation = false;
    bool Magnetic_Cell = true;
    bool Constraints_Given = false;
    text::Fixed_Text<40> Trn_From_Parent;    // "a,b,c;0,0,0" form
    text::Fixed_Text<40> Trn_To_Standard;
    text::Fixed_Text<40> Trn_From_Standard;
    text::Fixed_Text<12> Crystal_System;
    text::Fixed_Text<3> Lattice_Letter;
    text::Fixed_Text<4> Lattice_Symbol;
    std::int32_t Num_Centring = 0;           // the origin included
    std::int32_t Num_Anti_Centring = 0;
    std::vector<math3d::Vec3_SP> Centring_Vectors;
    std::vector<math3d::Vec3_SP> Anti_Centring_Vectors;
    text::Fixed_Text<80> Centre_Text;
    std::int32_t Centring_Kind = 0;          // numbered by the builder that filled the record
    math3d::Vec3_SP Centre_Coord{};
    std::int32_t Num_Reduced_Ops = 0;
    std::int32_t Multiplicity = 0;
    std::int32_t Num_Generators = 0;
    std::int32_t Num_Kvec = 0;
    std::int32_t Num_Irreps = 0;
    std::vector<std::int32_t> Irrep_Dim;
    std::vector<std::int32_t> Small_Irrep_Dim;
    std::vector<std::int32_t> Irrep_Modes_Number;
    std::vector<text::Fixed_Text<15>> Irrep_Id;
    std::vector<text::Fixed_Text<20>> Irrep_Direction;
    std::vector<text::Fixed_Text<20>> Irrep_Action;
    std::vector<text::Fixed_Text<15>> Kvec_Label;
    std::vector<math3d::Vec3_SP> Kvec;
    std::vector<text::Fixed_Text<Mag_Op_Symbol_Length>> Op_Symbols;
    std::vector<symmetry::Symmetry_Operator_Type> Ops;
    std::vector<text::Fixed_Text<Mag_Op_Symbol_Length>> MOp_Symbols;
    std::vector<Magnetic_Operator_Type> MOps;
};

// Labels, flags, transformations, Multiplicity and Num_Kvec back to their reset values, with
// MxMyMz_Notation true and Magnetic_Cell false; the lists and every other field are kept.
void Reset_Magnetic_Space_Group(Magnetic_Space_Group_Type& g);

}  // namespace halvane::magnetic
