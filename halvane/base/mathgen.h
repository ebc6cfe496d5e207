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
