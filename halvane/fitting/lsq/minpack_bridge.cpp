// The float models on MINPACK through its user pointer, and the easy drivers lmder1 and lmdif1.
#include "halvane/fitting/lsq/minpack_bridge.h"

#include <algorithm>
#include <cstddef>
#include <exception>

#include <cminpack.h>

namespace halvane::lsq {
namespace detail {

// Runs single-precision models on the double-precision MINPACK routines lmder and lmdif. The easy
// drivers lmder1 and lmdif1 check their input, widen x into a Minpack_Arrays and call Run_Lmder or
// Run_Lmdif. These hand MINPACK a C callback and a bridge object as its user pointer; the callback
// converts between the doubles and the bridge's float arrays around each model call. An exception
// from the model is kept in the bridge and thrown again once MINPACK has returned, and otherwise
// the results are narrowed back to float.
Minpack_Arrays::Minpack_Arrays(int m_, int n_)
    : m(m_), n(n_), x(static_cast<std::size_t>(n_)), fvec(static_cast<std::size_t>(m_)),
      fjac(static_cast<std::size_t>(m_) * static_cast<std::size_t>(n_)), ipvt(static_cast<std::size_t>(n_))
{
}

// The runs clear ipvt first and MINPACK numbers its pivots from 1, so a remaining 0 means that no
// factorisation was completed.
bool Minpack_Arrays::Factored() const
{
    return std::none_of(ipvt.begin(), ipvt.end(), [](int p) { return p == 0; });
}

namespace {

// The model's own single-precision arrays, which MINPACK's doubles are copied into and out of.
struct Bridge {
    int m;
    int n;
    std::vector<float> x;
    std::vector<float> fvec;
    std::vector<float> fjac;
    // Set when the model throws; the exception must not unwind through the C library's frames.
    std::exception_ptr failure;

    Bridge(int m_, int n_)
        : m(m_), n(n_), x(static_cast<std::size_t>(n_)), fvec(static_cast<std::size_t>(m_)),
          fjac(static_cast<std::size_t>(m_) * static_cast<std::size_t>(n_))
    {
    }
    void Take_X(const double* xd)
    {
        for (int j = 0; j < n; ++j) x[j] = static_cast<float>(xd[j]);
    }
};

void To_Float(const double* from, std::vector<float>& to)
{
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = static_cast<float>(from[i]);
}

void To_Double(const std::vector<float>& from, double* to)
{
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = from[i];
}

struct Der_Bridge : Bridge {
    // A reference, so the model must outlive the bridge; both last for the whole of the Run call.
    const LM_Der_Model& model;
    Der_Bridge(const LM_Der_Model& f, int m_, int n_) : Bridge(m_, n_), model(f) {}
};

struct Dif_Bridge : Bridge {
    const LM_Dif_Model& model;
    Dif_Bridge(const LM_Dif_Model& f, int m_, int n_) : Bridge(m_, n_), model(f) {}
};

// iflag 1 asks for fvec, 2 for fjac, and 0 is the print call, where the model is shown the current
// arrays and nothing is copied back. p must really point to a Der_Bridge, as the cast is
// unchecked.
int Der_Callback(void* p, int m, int n, const double* x, double* fvec, double* fjac, int ldfjac, int iflag)
{
    auto& b = *static_cast<Der_Bridge*>(p);
    b.Take_X(x);
    if (iflag == 0) {
        To_Float(fvec, b.fvec);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) b.fjac[i + static_cast<std::size_t>(j) * m] = static_cast<float>(fjac[i + static_cast<std::size_t>(j) * ldfjac]);
    } else if (iflag == 2) {
        // A model that writes only the non-zero derivatives finds the rest 0.
        std::fill(b.fjac.begin(), b.fjac.end(), 0.0f);
    }
    int flag = iflag;
    try {
        b.model(m, n, b.x, b.fvec, mathgen::Matrix_Ref<float>(std::span<float>(b.fjac), m, n, m), flag);
    } catch (...) {
        b.failure = std::current_exception();
        // A negative return makes MINPACK stop at once.
        return -1;
    }
    if (iflag == 1) {
        To_Double(b.fvec, fvec);
    } else if (iflag == 2) {
        // Both arrays are column-major but may differ in leading dimension: ldfjac on MINPACK's
        // side, m on the model's.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) fjac[i + static_cast<std::size_t>(j) * ldfjac] = b.fjac[i + static_cast<std::size_t>(j) * m];
    }
    // A negative flag set by the model ends the run and comes back as info; other values are
    // reduced to 0 so that they do not disturb MINPACK.
    return flag < 0 ? flag : 0;
}

int Dif_Callback(void* p, int m, int n, const double* x, double* fvec, int iflag)
{
    auto& b = *static_cast<Dif_Bridge*>(p);
    b.Take_X(x);
    if (iflag == 0) To_Float(fvec, b.fvec);
    int flag = iflag;
    try {
        b.model(m, n, b.x, b.fvec, flag);
    } catch (...) {
        b.failure = std::current_exception();
        return -1;
    }
    // Apart from the print call, each call wants function values, since lmdif forms the Jacobian
    // from differences of them.
    if (iflag != 0) To_Double(b.fvec, fvec);
    return flag < 0 ? flag : 0;
}

// Scratch arrays in the sizes MINPACK requires: wa4 has one element per observation, the others
// one per parameter.
struct Work {
    std::vector<double> diag, qtf, wa1, wa2, wa3, wa4;
    Work(int m, int n)
        : diag(static_cast<std::size_t>(n)), qtf(static_cast<std::size_t>(n)), wa1(static_cast<std::size_t>(n)),
          wa2(static_cast<std::size_t>(n)), wa3(static_cast<std::size_t>(n)), wa4(static_cast<std::size_t>(m))
    {
    }
};

// In mode 1 MINPACK chooses the scaling in diag itself, so diag needs no starting values.
constexpr int Scaling_Mode = 1;
constexpr double Step_Bound = 100.0;

}  // namespace

int Run_Lmder(const LM_Der_Model& model, Minpack_Arrays& a, double tol, int maxfev, int nprint)
{
    std::fill(a.ipvt.begin(), a.ipvt.end(), 0);
    Der_Bridge bridge(model, a.m, a.n);
    Work w(a.m, a.n);
    int nfev = 0, njev = 0;
    // tol serves as both the Chi2 and the step tolerance, while the gradient tolerance is 0.
    const int info = ::lmder(Der_Callback, &bridge, a.m, a.n, a.x.data(), a.fvec.data(), a.fjac.data(), a.m, tol,
                             tol, 0.0, maxfev, w.diag.data(), Scaling_Mode, Step_Bound, nprint, &nfev, &njev,
                             a.ipvt.data(), w.qtf.data(), w.wa1.data(), w.wa2.data(), w.wa3.data(), w.wa4.data());
    if (bridge.failure) std::rethrow_exception(bridge.failure);
    return info;
}

int Run_Lmdif(const LM_Dif_Model& model, Minpack_Arrays& a, double tol, int maxfev, int nprint)
{
    std::fill(a.ipvt.begin(), a.ipvt.end(), 0);
    Dif_Bridge bridge(model, a.m, a.n);
    Work w(a.m, a.n);
    int nfev = 0;
    // The difference step must suit float: one based on double precision, about 1.5e-8 of x, would
    // be lost when x is rounded to float, and the derivatives would come out 0.
    const int info = ::lmdif(Dif_Callback, &bridge, a.m, a.n, a.x.data(), a.fvec.data(), tol, tol, 0.0, maxfev,
                             Float_Epsfcn, w.diag.data(), Scaling_Mode, Step_Bound, nprint, &nfev, a.fjac.data(),
                             a.m, a.ipvt.data(), w.qtf.data(), w.wa1.data(), w.wa2.data(), w.wa3.data(),
                             w.wa4.data());
    if (bridge.failure) std::rethrow_exception(bridge.failure);
    return info;
}

}  // namespace detail

namespace {

// Written so that a NaN tol fails as well. It requires at least as many observations as
// parameters.
bool Easy_Input_Fits(int m, int n, std::size_t x_size, std::size_t fvec_size, float tol)
{
    return n > 0 && m >= n && tol >= 0.0f && x_size >= static_cast<std::size_t>(n) &&
           fvec_size >= static_cast<std::size_t>(m);
}

void Copy_Out(const detail::Minpack_Arrays& a, std::span<float> x, std::span<float> fvec)
{
    for (int j = 0; j < a.n; ++j) x[j] = static_cast<float>(a.x[j]);
    for (int i = 0; i < a.m; ++i) fvec[i] = static_cast<float>(a.fvec[i]);
}

}  // namespace

// Refused input returns info 0 with the caller's arrays untouched. If the model throws, the
// exception leaves before anything is copied out.
void lmder1(const LM_Der_Model& fcn, int m, int n, std::span<float> x, std::span<float> fvec,
            mathgen::Matrix_Ref<float> fjac, float tol, int nprint, int& info, std::span<int> ipvt)
{
    info = 0;
    if (!Easy_Input_Fits(m, n, x.size(), fvec.size(), tol) || fjac.rows < static_cast<std::size_t>(m) ||
        fjac.cols < static_cast<std::size_t>(n) || ipvt.size() < static_cast<std::size_t>(n))
        return;
    detail::Minpack_Arrays a(m, n);
    for (int j = 0; j < n; ++j) a.x[j] = x[j];
    // The call limit grows with the parameters: 3 of them allow 400 evaluations.
    info = detail::Run_Lmder(fcn, a, tol, 100 * (n + 1), nprint);
    // With a gradient tolerance of 0, code 8 means the residuals are orthogonal to the Jacobian to
    // machine precision, which the easy drivers report as 4.
    if (info == 8) info = 4;
    Copy_Out(a, x, fvec);
    // On return MINPACK has the triangular factor R in the upper part of fjac, with columns
    // permuted, so it is usable together with ipvt and not as the plain Jacobian.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) fjac(i, j) = static_cast<float>(a.fjac[i + static_cast<std::size_t>(j) * m]);
    std::copy(a.ipvt.begin(), a.ipvt.end(), ipvt.begin());
}

void lmdif1(const LM_Dif_Model& fcn, int m, int n, std::span<float> x, std::span<float> fvec, float tol,
            int nprint, int& info)
{
    info = 0;
    if (!Easy_Input_Fits(m, n, x.size(), fvec.size(), tol)) return;
    detail::Minpack_Arrays a(m, n);
    for (int j = 0; j < n; ++j) a.x[j] = x[j];
    // Twice the allowance of lmder1, 800 calls for 3 parameters, because each difference Jacobian
    // costs n further evaluations.
    info = detail::Run_Lmdif(fcn, a, tol, 200 * (n + 1), nprint);
    if (info == 8) info = 4;
    Copy_Out(a, x, fvec);
}

}  // namespace halvane::lsq
