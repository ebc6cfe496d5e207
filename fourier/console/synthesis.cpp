// Map synthesis. Rho(x) = Scale ((1/V) sum F(h) exp(-2 pi i h.x) + F000/V) over the expanded
// list, with F(hR) = F(h) exp(-2 pi i h.t); Patterson coefficients |F|^2 are invariant under
// the operators and take no phase factor.
#include "fourier/console/synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "halvane/base/fft_3d.h"
#include "halvane/base/trig.h"
#include "halvane/base/vector3d.h"

namespace bremtok::fourier {

namespace {

using halvane::fft::Complex;

// The map coefficient of r (before the division by the volume).
Complex Coefficient(const Fourier_Job& job, const Fourier_Reflection& r)
{
    const int kind = job.Fourier_Kind;
    if (kind == Kind_Patt_Fo) return {r.F_Obs * r.F_Obs, 0.0f};
    if (kind == Kind_Patt_Fc) return {r.F_Calc * r.F_Calc, 0.0f};
    if (kind != Kind_Fo && kind != Kind_Fc && kind != Kind_Diff) return {r.A_Part, r.B_Part};
    const float amplitude = kind == Kind_Fo ? r.Weight * r.F_Obs : kind == Kind_Fc ? r.Weight * r.F_Calc : r.F_Obs - r.F_Calc;
    return {amplitude * halvane::mathgen::Cosd_SP(r.Phase), amplitude * halvane::mathgen::Sind_SP(r.Phase)};
}

// Index of h on an axis of n points, negative indices folded into 0 .. n-1.
inline std::int64_t Fold(std::int64_t h, std::int64_t n)
{
    if ((n & (n - 1)) == 0) return h & (n - 1);
    const std::int64_t m = h % n;
    return m < 0 ? m + n : m;
}

// Translations of the space-group tables are multiples of 1/24: exp(-2 pi i h.t) then comes
// from a table of the 24 roots of unity; other translations are computed.
constexpr int Root_Order = 24;

struct Operator_Phase {
    std::array<int, 3> t24{};
    bool tabulated = false;
};

Operator_Phase Phase_Of(const halvane::math3d::Vec3_SP& t)
{
    Operator_Phase p;
    p.tabulated = true;
    for (int a = 0; a < 3; ++a) {
        const double v = static_cast<double>(t[a]) * Root_Order;
        p.t24[a] = static_cast<int>(std::lround(v));
        if (std::fabs(v - p.t24[a]) > 1e-4) p.tabulated = false;
    }
    return p;
}

// a b as the complex product computes it for finite values, without its checks for infinities
// and NaNs (a branch per product in the expansion's inner loop).
inline Complex Times(Complex a, Complex b)
{
    return Complex(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

using Rotation = halvane::math3d::Mat3_I;

// h R on the indices (row vector times the rotation).
inline std::array<std::int64_t, 3> Rotated(const std::array<int, 3>& h, const Rotation& rot)
{
    std::array<std::int64_t, 3> hp{};
    for (int j = 0; j < 3; ++j)
        hp[j] = static_cast<std::int64_t>(h[0]) * rot[0][j] + static_cast<std::int64_t>(h[1]) * rot[1][j] +
                static_cast<std::int64_t>(h[2]) * rot[2][j];
    return hp;
}

// True when the rotations form a group that maps indices equal on the grid to indices equal on
// the grid. The points one reflection writes are then its orbit on the grid under the rotations
// and -1, so two reflections write the same points or none in common.
bool Orbits_Partition_Grid(const std::vector<Rotation>& rots, const std::array<int, 3>& g)
{
    if (std::min({g[0], g[1], g[2]}) <= 0) return false;
    for (const Rotation& r : rots) {
        if (std::abs(halvane::math3d::Determinant_3x3_I(r)) != 1) return false;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if ((static_cast<std::int64_t>(g[i]) * r[i][j]) % g[j] != 0) return false;
    }
    for (const Rotation& a : rots)
        for (const Rotation& b : rots) {
            Rotation ab{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k) ab[i][j] += a[i][k] * b[k][j];
            if (std::find(rots.begin(), rots.end(), ab) == rots.end()) return false;
        }
    return true;
}

struct Free_Memory {
    void operator()(Complex* p) const noexcept { std::free(p); }
};

// Asks the kernel for huge pages over the whole 2 MiB pages of [p, p + n); only a hint.
void Prefer_Huge_Pages(void* p, std::size_t n)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Huge = std::uintptr_t{1} << 21;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(Huge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

}  // namespace

void Fourier_Synthesis(Fourier_Job& job)
{
    job.Run_Error = false;
    job.N_Used = 0;
    job.X_Lim = job.Y_Lim = job.Z_Lim = {0.0f, 1.0f};
    const std::array<int, 3> g = job.Grid;
    for (int a = 0; a < 3; ++a) job.Step[a] = 1.0f / static_cast<float>(g[a]);
    const float volume = job.Cell.Volume;

    if (job.Rho.allocated()) job.Rho.deallocate();
    if (!job.Rho.allocate(g[0], g[1], g[2])) return Job_Error(job, "Allocating memory for RHO array");
    const std::int64_t nx = g[0], ny = g[1], nz = g[2];
    const std::int64_t n_points = nx * ny * nz;
    // The work array comes zero from calloc: a large one arrives as untouched pages, and with the
    // map it is asked for huge pages, which its first writes would otherwise fault in one by one.
    std::unique_ptr<Complex[], Free_Memory> work(
        static_cast<Complex*>(std::calloc(static_cast<std::size_t>(n_points), sizeof(Complex))));
    if (!work && n_points > 0) {
        // Every point of the map is written from the transform; cleared only when there is none.
        job.Rho.fill(0.0f);
        return Job_Error(job, "Allocating memory for Re[RHO]");
    }
    Prefer_Huge_Pages(work.get(), static_cast<std::size_t>(n_points) * sizeof(Complex));
    Prefer_Huge_Pages(job.Rho.data(), static_cast<std::size_t>(n_points) * sizeof(float));

    const auto& ops = job.SpG.Ops;
    const std::size_t n_ops = std::min<std::size_t>(ops.size(), static_cast<std::size_t>(std::max(job.SpG.Multiplicity, 0)));
    const bool patterson = job.Fourier_Kind == Kind_Patt_Fo || job.Fourier_Kind == Kind_Patt_Fc;
    constexpr double Two_Pi = 6.283185307179586;
    std::array<Complex, Root_Order> roots{};
    for (int m = 0; m < Root_Order; ++m) {
        const double arg = -Two_Pi * m / Root_Order;
        roots[m] = Complex(static_cast<float>(std::cos(arg)), static_cast<float>(std::sin(arg)));
    }
    std::vector<Operator_Phase> phases(n_ops);
    for (std::size_t o = 0; o < n_ops; ++o) {
        phases[o] = Phase_Of(ops[o].Tr);
        for (int& v : phases[o].t24) v = ((v % Root_Order) + Root_Order) % Root_Order;
    }
    // An operator whose rotation a later one repeats (a centring partner) writes the points the
    // later one writes again, before it: only the last of each rotation changes the grid.
    std::vector<std::size_t> last_ops;
    for (std::size_t o = 0; o < n_ops; ++o) {
        bool repeated = false;
        for (std::size_t o2 = o + 1; o2 < n_ops && !repeated; ++o2) repeated = ops[o2].Rot == ops[o].Rot;
        if (!repeated) last_ops.push_back(o);
    }
    std::vector<Rotation> rots;
    for (const std::size_t o : last_ops) rots.push_back(ops[o].Rot);
    auto point = [&](const std::array<std::int64_t, 3>& hp) {
        return Fold(hp[0], nx) + nx * (Fold(hp[1], ny) + ny * Fold(hp[2], nz));
    };
    // Writes the images of r in operator order; marks them in written when given.
    auto expand = [&](const Fourier_Reflection& r, std::vector<std::uint64_t>* written) {
        const Complex f = Coefficient(job, r) / volume;
        // h.t24 modulo 24 from the indices modulo 24 (small non-negative products).
        std::array<int, 3> h24{};
        for (int a = 0; a < 3; ++a) h24[a] = ((r.HKL[a] % Root_Order) + Root_Order) % Root_Order;
        for (const std::size_t o : last_ops) {
            const auto& t = ops[o].Tr;
            const std::array<std::int64_t, 3> hp = Rotated(r.HKL, ops[o].Rot);
            Complex gval = f;
            if (!patterson && phases[o].tabulated) {
                const auto& t24 = phases[o].t24;
                const int m = h24[0] * t24[0] + h24[1] * t24[1] + h24[2] * t24[2];
                gval = Times(f, roots[static_cast<std::size_t>(m % Root_Order)]);
            } else if (!patterson) {
                const double ht = static_cast<double>(r.HKL[0]) * t[0] + static_cast<double>(r.HKL[1]) * t[1] +
                                  static_cast<double>(r.HKL[2]) * t[2];
                const double arg = -Two_Pi * (ht - std::floor(ht));
                gval = Times(f, Complex(static_cast<float>(std::cos(arg)), static_cast<float>(std::sin(arg))));
            }
            const std::int64_t ip = point(hp);
            const std::int64_t im = point({-hp[0], -hp[1], -hp[2]});
            work[static_cast<std::size_t>(ip)] = gval;
            work[static_cast<std::size_t>(im)] = std::conj(gval);
            if (written) {
                (*written)[static_cast<std::size_t>(ip) >> 6] |= std::uint64_t{1} << (ip & 63);
                (*written)[static_cast<std::size_t>(im) >> 6] |= std::uint64_t{1} << (im & 63);
            }
        }
    };
    auto used = [&](const Fourier_Reflection& r) {
        return !(r.S < job.S_Min || r.S > job.S_Max || r.F_Obs < job.Sigma_Cut * r.F_Obs_Std);
    };
    if (!last_ops.empty() && Orbits_Partition_Grid(rots, g)) {
        // Each point keeps the value of the last reflection that writes it. Orbits being the same
        // or disjoint, a reflection whose first image a later one has written is written over
        // whole: from the end, only the first of each orbit is expanded.
        std::vector<std::uint64_t> written(static_cast<std::size_t>(n_points + 63) / 64, 0);
        for (auto it = job.Reflections.rbegin(); it != job.Reflections.rend(); ++it) {
            if (!used(*it)) continue;
            ++job.N_Used;
            const std::int64_t p0 = point(Rotated(it->HKL, ops[last_ops[0]].Rot));
            if (written[static_cast<std::size_t>(p0) >> 6] >> (p0 & 63) & 1) continue;
            expand(*it, &written);
        }
    } else {
        for (const Fourier_Reflection& r : job.Reflections)
            if (used(r)) {
                ++job.N_Used;
                expand(r, nullptr);
            }
    }

    int status = 0;
    halvane::fft::FFT_3D(halvane::fft::Column_Major_3D(work.get(), g[0], g[1], g[2]), -1, status);
    const float n_f = static_cast<float>(n_points);
    const float f000 = job.N_Used >= 1 ? job.F000 / volume : 0.0f;
    float* rho = job.Rho.data();
    for (std::int64_t p = 0; p < n_points; ++p) rho[p] = job.Scale * (n_f * work[static_cast<std::size_t>(p)].real() + f000);
    work.reset();
    maps::Get_Map_Statistics(job.Rho, job.Rho_Max, job.Rho_Min, job.Rho_Average, job.Rho_Sigma);
}

}  // namespace bremtok::fourier
