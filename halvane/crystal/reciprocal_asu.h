// The reciprocal-space asymmetric unit of a group's Laue class: whether a reflection or its
// Friedel mate lies in it, and an equivalent of any reflection that does.
//
// Friedel's law is always assumed. Each region holds exactly one member of every set of
// reflections equivalent under the Laue class; trigonal and hexagonal classes use hexagonal
// indices, and a rhombohedral class on rhombohedral axes is tested through the obverse
// hexagonal indices (h-k, k-l, h+k+l) of the reflection.
#pragma once

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::reflections {

// The region a group's record selects: by Spg_Number within 1..230 (with the unique axis of a
// monoclinic Setting_Choice; a trigonal group is on rhombohedral axes when Laue_Class reads
// "-3 R" or "-3m R" or a reduced operator permutes the axes cyclically), else by the text of
// Laue_Class. None when the class is not recognised.
enum class Laue_Region {
    None,
    Triclinic,
    Monoclinic_b,
    Monoclinic_c,
    Monoclinic_a,
    Orthorhombic,
    Tetragonal_4m,
    Tetragonal_4mmm,
    Trigonal_3,
    Trigonal_3m1,
    Trigonal_31m,
    Rhombohedral_3,
    Rhombohedral_3m,
    Hexagonal_6m,
    Hexagonal_6mmm,
    Cubic_m3,
    Cubic_m3m,
};

Laue_Region Laue_Region_Of(const symmetry::Space_Group_Type& spg);

// h when h lies in the region, -h when -h does, 0 0 0 otherwise (always for 0 0 0 and for an
// unrecognised class).
math3d::Vec3_I Select_Asu_Hkl(const math3d::Vec3_I& h, const symmetry::Space_Group_Type& spg);

// The same test in a region found once (Laue_Region_Of), for callers that test many reflections.
math3d::Vec3_I Select_In_Region(const math3d::Vec3_I& h, Laue_Region region);

// The first image h Rot (over the reduced operators, in order) whose Select_Asu_Hkl is not
// 0 0 0, as Select_Asu_Hkl gives it; when none passes, the last image (h with no operators).
math3d::Vec3_I Get_Asu_Hkl(const math3d::Vec3_I& h, const symmetry::Space_Group_Type& spg);

}  // namespace halvane::reflections
