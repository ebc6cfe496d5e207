// Inside the fitting area: the single-precision model routines on double-precision MINPACK.
#pragma once

#include <vector>

#include "halvane/fitting/lsq/levenberg_marquardt.h"

namespace halvane::lsq::detail {

// epsfcn of every difference Jacobian: the relative step sqrt(2^-23) of single precision (with
// MINPACK's default the double step, 1.5e-8, is below a float model's resolution).
inline constexpr double Float_Epsfcn = 0x1p-23;

// What MINPACK iterates on, in double: fjac is m x n with leading dimension m; ipvt is 1-based
// and stays 0 until a Jacobian has been factorised.
struct Minpack_Arrays {
    int m = 0;
    int n = 0;
    std::vector<double> x;
    std::vector<double> fvec;
    std::vector<double> fjac;
    std::vector<int> ipvt;

    Minpack_Arrays(int m_, int n_);
    bool Factored() const;
};

// lmder / lmdif with ftol = xtol = tol, gtol 0, mode 1, factor 100; the status as MINPACK gives it.
// A model that throws stops the iteration, and the exception is thrown on from here.
int Run_Lmder(const LM_Der_Model& model, Minpack_Arrays& a, double tol, int maxfev, int nprint);
int Run_Lmdif(const LM_Dif_Model& model, Minpack_Arrays& a, double tol, int maxfev, int nprint);

}  // namespace halvane::lsq::detail
