// The spin-density map file of a flipping-ratio phase.
#include "refinement/engine/output/spin_density.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/fft_3d.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/structure/export_writers.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/structure_factors/orbital_structure_factors.h"

namespace bremtok::engine {

namespace {

using Complex = std::complex<float>;

// Makes a real-space map by Fourier synthesis: reflections are generated and given structure
// factors, their symmetry images fill a complex grid, and the transformed grid is exported. The
// reflections must come first, because their largest indices set the grid divisions. Wrap folds an
// index of either sign into 0 to n - 1, so -3 on 8 divisions lands at 5. A failed allocation or
// transform returns with a message before the export is reached.
Integer Wrap(Integer h, Integer n) { return ((h % n) + n) % n; }

}  // namespace

std::array<Integer, 3> Spin_Density_Grid(Integer phase, const std::array<Integer, 3>& hmax)
{
    const Phase_Setup& ph = Job().Phases;
    const auto& cell = ph.Phase_Cell(phase);
    Real step = 0.2f;
    // The huge starting step lets the first positive NN_GRID value take over; zero entries are
    // passed by. Lengths 10 and 12 with 40 and 60 divisions give min(0.25, 0.2) = 0.2.
    if (ph.NN_Grid(1, phase) + ph.NN_Grid(2, phase) + ph.NN_Grid(3, phase) != 0) {
        step = 1.0e30f;
        for (int i = 0; i < 3; ++i)
            if (ph.NN_Grid(i + 1, phase) > 0) step = std::min(step, cell.Cell_Lengths[i] / static_cast<Real>(ph.NN_Grid(i + 1, phase)));
    }
    std::array<Integer, 3> N{};
    for (int i = 0; i < 3; ++i) {
        Integer n = static_cast<Integer>(cell.Cell_Lengths[i] / step + 0.5f);
        // At least 2 hmax + 1 divisions are needed for indices h and -h up to hmax to fall on
        // different grid points.
        if (2 * hmax[static_cast<std::size_t>(i)] >= n) n = 2 * hmax[static_cast<std::size_t>(i)] + 1;
        // Takes the first power of two that holds n: a length of 10 at step 0.2 gives 50, raised
        // to 64. An n above 2^20 passes through unchanged and is turned away later by the status
        // of the transform.
        for (int k = 3; k <= 20; ++k)
            if ((1 << k) >= n) {
                n = 1 << k;
                break;
            }
        N[static_cast<std::size_t>(i)] = n;
    }
    return N;
}

bool Spin_Density_Asked(Integer phase)
{
    const Job_Model& m = Job();
    return m.Patterns.Fou(1) == 4 && m.Xtal.Phase_itypd(phase, 1) == 2;
}

void Write_Spin_Density(Integer pattern, Integer phase, Integer offset, Integer nat)
{
    Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const auto& cell = ph.Phase_Cell(phase);
    const auto& spg = ph.Spg(phase);

    // 1-2. The reflections and their structure factors.
    std::vector<halvane::reflections::Reflection_Type> list(static_cast<std::size_t>(std::max(m.Dimensions.MaxREFLX, 1)));
    // The list is sized to its capacity, so count, not the list size, bounds the loops over
    // reflections.
    int count = 0;
    halvane::reflections::Generate_Sorted_Reflections(cell, spg, true, 0.0f, 1.0f, "s", count, list);
    std::array<Integer, 3> hmax{};
    for (int r = 0; r < count; ++r) {
        auto& ref = list[static_cast<std::size_t>(r)];
        const std::array<Real, 3> h{static_cast<Real>(ref.Hkl[0]), static_cast<Real>(ref.Hkl[1]), static_cast<Real>(ref.Hkl[2])};
        std::array<Real, 2> fm{}, ab{};
        Spin_Density_Structure_Factor(pattern, phase, ph.Nsym(phase), nat, offset, ph.Cen(phase), h, ref.Stl * ref.Stl, fm, &ab);
        ref.F_Real = ab[0];
        ref.F_Imag = ab[1];
        // Absolute values, since negative indices need as much room on the grid as positive ones.
        for (int i = 0; i < 3; ++i) hmax[static_cast<std::size_t>(i)] = std::max(hmax[static_cast<std::size_t>(i)], std::abs(ref.Hkl[i]));
    }

    // 3-4. The grids.
    const auto N = Spin_Density_Grid(phase, hmax);
    halvane::arrays::Array<float, 3> rho;
    if (!rho.allocate(N[0], N[1], N[2])) {
        Write_Message(" => Error Allocating memory for RHO array");
        return;
    }
    halvane::arrays::Array<Complex, 3> grid;
    if (!grid.allocate(N[0], N[1], N[2])) {
        Write_Message(" => Error Allocating memory for Re[RHO]: no spin-density file written");
        return;
    }

    // 5. Every image of every reflection, F' = F exp(-2 pi i h.t) at h' = h R and its conjugate at -h'.
    const Real V = cell.Volume;
    // Bounded by the stored operators as well as the multiplicity, so Ops is not read past its
    // end.
    const std::size_t nops = std::min<std::size_t>(static_cast<std::size_t>(std::max(spg.Multiplicity, 0)), spg.Ops.size());
    for (int r = 0; r < count; ++r) {
        const auto& ref = list[static_cast<std::size_t>(r)];
        const Complex F = Complex{ref.F_Real, ref.F_Imag} / V;
        for (std::size_t s = 0; s < nops; ++s) {
            const auto& op = spg.Ops[s];
            std::array<Integer, 3> h{};
            // h is a row vector multiplied from the left, so the sum runs over the rows of Rot;
            // using its columns would apply the transposed rotation.
            for (int j = 0; j < 3; ++j)
                h[static_cast<std::size_t>(j)] = ref.Hkl[0] * op.Rot[0][j] + ref.Hkl[1] * op.Rot[1][j] + ref.Hkl[2] * op.Rot[2][j];
            // The translation only turns the phase: h.t = 1/2 gives exp(-pi i) = -1, so F changes
            // sign.
            const double ht = ref.Hkl[0] * op.Tr[0] + ref.Hkl[1] * op.Tr[1] + ref.Hkl[2] * op.Tr[2];
            Complex Fp = F * std::polar(1.0f, static_cast<float>(-6.283185307179586 * ht));
            // Brings each image into one half of reciprocal space, so (1, 0, -2) becomes (-1, 0,
            // 2). The conjugate goes with the sign change because F(-h) is the conjugate of F(h)
            // for a real density.
            if (h[2] < 0 || (h[2] == 0 && h[0] < 0) || (h[2] == 0 && h[0] == 0 && h[1] < 0)) {
                for (auto& v : h) v = -v;
                Fp = std::conj(Fp);
            }
            // Assigned, not added: an image reached by several operators must count once. The + 1
            // turns the wrapped index into the array's 1-based one.
            grid(Wrap(h[0], N[0]) + 1, Wrap(h[1], N[1]) + 1, Wrap(h[2], N[2]) + 1) = Fp;
            // Storing the conjugate at -h makes the synthesis real, which is why only the real
            // part is kept afterwards.
            grid(Wrap(-h[0], N[0]) + 1, Wrap(-h[1], N[1]) + 1, Wrap(-h[2], N[2]) + 1) = std::conj(Fp);
        }
    }

    // 6-7. The synthesis rho(x) = sum F exp(-2 pi i h.x).
    int status = 0;
    halvane::fft::FFT_3D(halvane::fft::Column_Major_3D(grid.data(), N[0], N[1], N[2]), -1, status);
    if (status != 0) {
        Write_Message(" => The spin-density grid cannot be Fourier-transformed (an axis beyond 2^20 points): "
                      "no spin-density file written");
        return;
    }
    // The sum above has no division by the number of points, and this factor brings the
    // transform's result to that scale; on a 64 x 64 x 64 grid it is 262144.
    const float total = static_cast<float>(N[0]) * static_cast<float>(N[1]) * static_cast<float>(N[2]);
    for (Integer k = 1; k <= N[2]; ++k)
        for (Integer j = 1; j <= N[1]; ++j)
            for (Integer i = 1; i <= N[0]; ++i) rho(i, j, k) = grid(i, j, k).real() * total;
    // rho now holds all that the export needs, so the larger complex grid is released first.
    grid.deallocate();

    // 8. The file.
    const std::string code(m.Patterns.Data_File_Name(0).trimmed());
    halvane::exports::Write_Binary_Grid(halvane::exports::View_Of(rho), cell, "Spin Density Generated by Bremtok",
                                        code + "_dens", "P");
    // The export reports through a shared flag. The text has to be read before the flag is
    // cleared, and clearing it keeps this failure from being seen by a later export.
    if (halvane::exports::Export_Error) {
        Write_Message(halvane::exports::Export_Error_Text.trimmed());
        halvane::exports::Clear_Export_Error();
    }
}

}  // namespace bremtok::engine
