// Inversion and symmetric diagonalisation of normal-matrix sized problems, beside the reference LAPACK.
//
// Invert_Matrix_LU is timed against dgetrf + dgetri and Diagonalize_SYMM (with vectors) against
// dsyev on the same matrices (widened to double for LAPACK), at orders 100, 500 and 2000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "halvane/base/eigen.h"
#include "halvane/base/lu.h"
#include "bench/benchmark_main.h"

#ifdef BREMTOK_HAVE_LAPACK
extern "C" {
// The Fortran interface takes every argument by address, scalars included, so n, lda and lwork
// must be named variables in the callers.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
// The two lengths at the end are the hidden sizes that Fortran compilers append for the character
// arguments, passed by value. Both are 1 here, for "V" and "L".
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w, double* work,
            const int* lwork, int* info, std::size_t jobz_len, std::size_t uplo_len);
}
#endif

namespace {

using halvane::mathgen::Matrix;

// A normal-equations-like matrix: symmetric, positive definite, moderately conditioned.
Matrix<float> Normal_Matrix(int n)
{
    // The order is the seed, so every benchmark of one order works on the same matrix and their
    // times can be compared.
    std::mt19937 gen(static_cast<unsigned>(n));
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Matrix<float> a(n, n);
    // One draw fills both triangles. Division by sqrt(n) keeps the spread of the eigenvalues
    // independent of the order: the elements have variance 1/(3n), which puts the eigenvalues
    // roughly within +-1.15.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) a(i, j) = a(j, i) = u(gen) / std::sqrt(static_cast<float>(n));
    // Shifts that spectrum to about 0.85 to 3.15, so the matrix stays positive definite, with a
    // condition number near 4.
    for (int i = 0; i < n; ++i) a(i, i) += 2.0f;
    return a;
}

// The matrix is symmetric, so it reads the same to LAPACK whether the storage runs by rows or by
// columns.
std::vector<double> Widened(const Matrix<float>& a) { return std::vector<double>(a.data.begin(), a.data.end()); }

void BM_Invert_Matrix_LU(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Matrix<float> a = Normal_Matrix(n);
    Matrix<float> b(n, n);
    for (auto _ : state) {
        // Starts as true, so a call that never reports success counts as a failure.
        bool singular = true;
        halvane::mathgen::Invert_Matrix_LU(a, b, singular);
        benchmark::DoNotOptimize(b.data.data());
        if (singular) state.SkipWithError("singular");
    }
}

void BM_Diagonalize_SYMM(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Matrix<float> a = Normal_Matrix(n);
    std::vector<float> values(n);
    Matrix<float> v(n, n);
    for (auto _ : state) {
        halvane::mathgen::Diagonalize_SYMM(a, n, values, v);
        benchmark::DoNotOptimize(v.data.data());
    }
}

#ifdef BREMTOK_HAVE_LAPACK
void BM_LAPACK_dgetrf_dgetri(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a = Widened(Normal_Matrix(n));
    std::vector<double> w = a;
    std::vector<int> ipiv(n);
    int info = 0;
    int lwork = -1;
    double query = 0;
    // With lwork = -1 this is a workspace query: the best size comes back in query and nothing is
    // inverted, so the unset ipiv does no harm.
    dgetri_(&n, w.data(), &n, ipiv.data(), &query, &lwork, &info);
    lwork = static_cast<int>(query);
    std::vector<double> work(static_cast<std::size_t>(lwork));
    for (auto _ : state) {
        // dgetrf and dgetri work in place, so the input is restored for each pass. The copy is
        // timed, but it is n^2 work beside n^3.
        w = a;
        dgetrf_(&n, &n, w.data(), &n, ipiv.data(), &info);
        dgetri_(&n, w.data(), &n, ipiv.data(), work.data(), &lwork, &info);
        benchmark::DoNotOptimize(w.data());
        // This info is dgetri's. An exactly zero pivot left by dgetrf still shows here, because
        // dgetri reports it too.
        if (info != 0) state.SkipWithError("dgetri failed");
    }
}

void BM_LAPACK_dsyev(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a = Widened(Normal_Matrix(n));
    std::vector<double> w = a;
    std::vector<double> values(n);
    int info = 0;
    int lwork = -1;
    double query = 0;
    dsyev_("V", "L", &n, w.data(), &n, values.data(), &query, &lwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(static_cast<std::size_t>(lwork));
    for (auto _ : state) {
        // dsyev replaces the matrix by its eigenvectors, hence the fresh copy.
        w = a;
        dsyev_("V", "L", &n, w.data(), &n, values.data(), work.data(), &lwork, &info, 1, 1);
        benchmark::DoNotOptimize(w.data());
        if (info != 0) state.SkipWithError("dsyev failed");
    }
}
#endif

void Small_Orders(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Arg(100)->Arg(500); }
// Order 2000 takes seconds per call: one timed call.
void Large_Order(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Arg(2000)->Iterations(1); }

}  // namespace

BENCHMARK(BM_Invert_Matrix_LU)->Apply(Small_Orders);
BENCHMARK(BM_Diagonalize_SYMM)->Apply(Small_Orders);
// A separate registration, because Iterations(1) applies to all the orders of the registration it
// is set on.
BENCHMARK(BM_Invert_Matrix_LU)->Apply(Large_Order);
BENCHMARK(BM_Diagonalize_SYMM)->Apply(Large_Order);
#ifdef BREMTOK_HAVE_LAPACK
BENCHMARK(BM_LAPACK_dgetrf_dgetri)->Apply(Small_Orders);
BENCHMARK(BM_LAPACK_dsyev)->Apply(Small_Orders);
BENCHMARK(BM_LAPACK_dgetrf_dgetri)->Apply(Large_Order);
BENCHMARK(BM_LAPACK_dsyev)->Apply(Large_Order);
#endif

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
