// A counted list of labelled fractional points, which the setting-change and orbit routines
// transform and tag.
#pragma once

#include <cstdint>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"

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

}  // namespace halvane::geometry
