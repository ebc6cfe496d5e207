// Chief header of the general mathematics module: its state and every concept header.
//
// Layout: vectors are std::span; general matrices are mathgen::Matrix (row, column), stored
// column by column, read through mathgen::Matrix_View (see tolerance.h).
#pragma once

#include "halvane/base/math_state.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/special_functions.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/base/matrix_ref.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/sorting.h"
#include "halvane/base/swaps.h"
#include "halvane/base/lu.h"
#include "halvane/base/gauss_jordan.h"
#include "halvane/base/svd.h"
#include "halvane/base/linear_dependence.h"
#include "halvane/base/eigen.h"
#include "halvane/base/segment.h"
