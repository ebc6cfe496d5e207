// Latview's unit-cell search: short reciprocal vectors of the spots and their differences merged
// into directions, triples of directions tried as reciprocal bases, the bases that index every
// direction reduced to their Niggli and conventional cells and ranked by their misfit; the best
// installed as cell 1, every spot and the bases of the planes indexed with it, all listed on the
// console.
#pragma once

#include <string>

#include "recipview/latview_state.h"

namespace bremtok::latview {

// A cell found: the conventional parameters, its misfit per direction, the matrix that turns a
// Cartesian reciprocal vector into its indices, and the cell-type text.
struct Found_Cell {
    std::array<float, 6> Parameters{};
    float RFactor = 0.0f;
    Mat3_SP Indexing{};
    std::string Cell_Type_Text;
};

// The search on the spot table (divided by Zoom_Factor); ok true when a cell was installed as
// cell 1 with Spot_Indices and the planes' indices and zones filled. The found cells, best first,
// go to found when given.
void Determine_Cell(bool& ok, std::vector<Found_Cell>* found = nullptr);

// The conventional cell of three reciprocal vectors given by their lengths (1/angstrom), angles
// (degrees: the third vector's with x and y, the first two's) and integer indices; the matrix from
// the indices of the basis to the conventional cell's.
void Conventional_Cell_From_Basis(const Vec3_SP& lengths, const Vec3_SP& angles, const std::array<Vec3_I, 3>& h,
                                  halvane::cells::Cell_Type& cell, Mat3_SP& matrix, bool& ok, std::string& cell_type);

}  // namespace bremtok::latview
