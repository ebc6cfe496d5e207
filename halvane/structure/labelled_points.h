// A counted list of labelled fractional points, which the setting-change and orbit routines
// transform and tag.
#pragma once

#include <cstdint>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::geometry {

// Points 1..Point_Count are in use. Point_Coords(i, p) is coordinate i of point p.
struct Labelled_Points_Type {
    std::int32_t Point_Count = 0;
    arrays::Array<text::Fixed_Text<12>, 1> Point_Labels;
    arrays::Array<std::int32_t, 1> Point_Tags;   // an orbit number, for instance
    arrays::Array<float, 2> Point_Coords;        // (3, n)
};

// n < 1: status 1 and nothing else. Otherwise each array not yet allocated is allocated for n
// points (one already allocated keeps its size), then every label is blank, every tag and
// coordinate 0 and Point_Count 0; status 0, or 2 when an allocation failed (the arrays that
// were obtained are cleared all the same).
void Allocate_Labelled_Points(int n, Labelled_Points_Type& points, int& status);

// Frees whichever arrays are allocated; Point_Count becomes 0.
void Deallocate_Labelled_Points(Labelled_Points_Type& points);

// Every distinct image of the input points inside the new cell whose basis vectors are the rows
// of m (old fractional components) and whose origin is given in old fractional coordinates:
// x_new = (m^T)^-1 (x_old + t - origin) reduced into [0, 1), over the lattice translations t that
// reach the new cell's corners; an image a whole new-cell translation from one kept is dropped.
// Output point n is labelled <input label>_n (cut to 12 characters); its tags are not touched.
// Status 0; 1 for a singular m (the 3D error pair set); 2 when the points do not fit the
// output's arrays, a number is not finite, or the translations are beyond any cell (the
// geometry error pair set). Whenever the status is not 0 the output is left as it was.
void Transform_Labelled_Points(const math3d::Mat3_SP& m, const math3d::Vec3_SP& origin,
                               const Labelled_Points_Type& in, Labelled_Points_Type& out, int& status);

// Point_Tags (all of it) numbers the orbits under the group 1, 2, ... in the order of each
// orbit's first point; points whose difference from an image is a lattice vector of the group
// share a tag. A list or group holding fewer entries than its counts sets the geometry error
// pair and leaves the tags as they were.
void Set_Point_Orbits(const symmetry::Space_Group_Type& group, Labelled_Points_Type& points);

}  // namespace halvane::geometry
