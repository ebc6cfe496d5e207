// Chief header of the 3D module: its state and every 3D concept header.
//
// Layout shared by the whole 3D module and its callers: a 3-vector is std::array<T, 3>
// (Vec3<T>), a 3x3 matrix is std::array<std::array<T, 3>, 3> (Mat3<T>) indexed m[row][col],
// 0-based, so m[i][j] is element (i+1, j+1). General-mathematics routines that take a matrix
// (mathgen::Matrix_View) accept a Mat3 directly. Suffixes: _I int32, _SP float, _DP double,
// _C_SP std::complex<float>, _C_DP std::complex<double>.
#pragma once

#include "halvane/base/math3d_state.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/small_solvers.h"
#include "halvane/base/polyhedra.h"
