// Reciprocal-lattice nodes and frames for Latview's views: the Cartesian frame of a pair of
// reciprocal vectors, the nodes of a section through the origin, the nodes of the whole lattice
// within the resolution sphere, and the reciprocal axes of the cells.
#pragma once

#include "recipview/latview_state.h"

namespace bremtok::latview {

// M maps a vector in reciprocal-lattice units to Cartesian coordinates (1/angstrom): x along u1,
// y in the plane of u1 and u2, z normal to it, right-handed. Sets Symbol_Unit to 0.7 |u1|.
void Plane_Frame(const Vec3_SP& u1, const Vec3_SP& u2, const halvane::cells::Cell_Type& cell, Mat3_SP& m);

// The nodes i1 U1 + i2 U2 (not the origin) with d >= d_min, each with its indices rounded, its
// d-spacing in Stl and its coordinates in the frame of U1, U2 (cell 1). Vectors of no length,
// or collinear ones, give "Number of estimated reflections was zero!" and Reader_Status -1.
void Generate_Plane_Points(const Vec3_SP& u1, const Vec3_SP& u2, float d_min);

// Every node of cell 1 with d >= D_Min, its reciprocal length in Stl, coordinates in the frame
// of a*, b*.
void Generate_Lattice_Points();

// Cell_Frames and Current_Frames of cells 1..N_Cells, Frame_Inverse of cell 1.
void Set_Cell_Axes();

}  // namespace bremtok::latview
