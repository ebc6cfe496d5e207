// G(r) of one phase without derivatives, its pair codes and histogram.
#include "pairdist/phase_pdf.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <complex>
#include <limits>
#include <ctime>
#include <utility>
#include <vector>

#include "halvane/base/vector_exp.h"
#include "halvane/base/fft.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/units.h"
#include "pairdist/lattice_translations.h"
#include "pairdist/pair_peaks.h"
#include "pairdist/spherical_envelope.h"

namespace bremtok::pairdist {

namespace m3 = halvane::math3d;
namespace io = halvane::io;

namespace {

// The unit of the last report: the module keeps it between reports.
std::string Time_Unit = " seconds";

// Processor time, not elapsed time; its callers use differences between two readings.
float Cpu_Seconds() { return static_cast<float>(std::clock()) / static_cast<float>(CLOCKS_PER_SEC); }

// The pairs of one calculation, in seven parallel arrays.
struct Pair_Arrays {
    // Entry u of the seven arrays describes one peak, so they must grow together, as Placer::Peak
    // does. i, j and t are stored from 1, d and h are the distance and width of the peak, and the
    // order is that of the pair loop until Sort_By_Distance supplies another.
    std::vector<float> d, h;
    std::vector<int> mult, kind, i, j, t;
    void reserve(std::size_t n)
    {
        for (auto* v : {&d, &h}) v->reserve(n);
        for (auto* v : {&mult, &kind, &i, &j, &t}) v->reserve(n);
    }
};

// Merges close distances of the same kind into one record with summed multiplicity. It relies on
// ascending order: order[q] leads to the pair arrays, whereas codes is already sorted and is read
// at q itself. The caller passes codes from inside out, so out must not be reset as a whole here.
void Build_Histogram(const PDF_Phase& phase, float rstep, const Pair_Arrays& pairs, const std::vector<int>& order,
                     const std::vector<std::int64_t>& codes, Pairs_PDF_Type& out)
{
    out.Num_Kinds = phase.Num_Pair_Kinds;
    out.Kinds.assign(static_cast<std::size_t>(std::max(out.Num_Kinds, 0)), Kind_Histogram_Type{});
    // Distances are compared as whole numbers of 0.0001, and tau is half a step in that unit:
    // Rstep 0.02 gives 100, or 0.01 in r. If tau rounds to 0, even equal distances stay apart.
    const long tau = std::lround(5000.0f * rstep);
    for (int m = 1; m <= out.Num_Kinds; ++m) {
        Kind_Histogram_Type& rec = out.Kinds[static_cast<std::size_t>(m - 1)];
        rec.Kind = m;
        long first = 0;
        bool open = false;
        for (std::size_t q = 0; q < order.size(); ++q) {
            const auto u = static_cast<std::size_t>(order[q]);
            if (pairs.kind[u] != m) continue;
            const long delta = std::lround(pairs.d[u] * 10000.0f);
            // The comparison is with the first distance of the open record, not the latest, so a
            // dense run of distances cannot stretch a record without end. With tau 100, 2.5000 and
            // 2.5099 merge, but 2.5100 opens a new record. The record keeps the code, distance and
            // width of its first member.
            if (open && std::labs(first - delta) < tau) {
                rec.Mult.back() += pairs.mult[u];
                continue;
            }
            open = true;
            first = delta;
            rec.Mult.push_back(pairs.mult[u]);
            rec.Code.push_back(codes[q]);
            rec.Distance.push_back(static_cast<float>(delta) / 10000.0f);
            rec.Fwhm.push_back(pairs.h[u]);
        }
        rec.Num_Distances = static_cast<std::int32_t>(rec.Mult.size());
    }
}

// The positions (from 0) of the distances in ascending order, equal distances in the order the
// loop made them, each with its code: a least-significant-digit radix sort on the bits of the
// float above the least of them, in as few passes of at most 14 bits as the spread needs.
// Distances are not negative, and -0 counts as 0.
void Sort_By_Distance(const std::vector<float>& d, std::vector<int>& order, std::vector<std::int64_t>& codes)
{
    const std::size_t n = d.size();
    std::vector<std::uint32_t> key(n), key2(n);
    std::vector<int> order2(n);
    std::vector<std::int64_t> codes2(n);
    order.resize(n);
    std::uint32_t low = ~0u, high = 0;
    for (std::size_t q = 0; q < n; ++q) {
        // The comparison with 0 holds for -0 too and replaces it by +0, whose bits sort lowest
        // among the distances.
        const std::uint32_t b = std::bit_cast<std::uint32_t>(d[q] == 0.0f ? 0.0f : d[q]);
        // Bits of non-negative floats rise with their value. Setting the top bit for these and
        // inverting negative ones gives unsigned keys in numerical order.
        key[q] = (b & 0x80000000u) != 0 ? ~b : b | 0x80000000u;
        low = std::min(low, key[q]);
        high = std::max(high, key[q]);
        order[q] = static_cast<int>(q);
    }
    for (std::uint32_t& k : key) k -= low;
    // Subtracting the least key leaves just the bits in which the distances differ. For an empty
    // input low and high still hold their start values, so 0 bits are set directly. Equal
    // distances also give 0 bits, and the loop order stands without a pass.
    const int bits = n == 0 ? 0 : std::bit_width(high - low);
    const int passes = (bits + 13) / 14;
    // The bits are shared evenly among the passes, both divisions rounding up. Distances from 1 to
    // 16 differ by 2^25 in their keys, which needs 26 bits: 39 / 14 gives 2 passes, and 27 / 2
    // gives 13 bits for each.
    const int width = passes == 0 ? 0 : (bits + passes - 1) / passes;
    const std::uint32_t mask = (1u << width) - 1u;
    std::vector<std::size_t> start(static_cast<std::size_t>(mask) + 2);
    for (int shift = 0; shift < bits; shift += width) {
        std::fill(start.begin(), start.end(), 0);
        // Counts go one place higher than their digit, so after the running sum start[b] is the
        // first output place for digit b. This is why start has mask + 2 entries.
        for (std::size_t q = 0; q < n; ++q) ++start[((key[q] >> shift) & mask) + 1];
        for (std::uint32_t b = 0; b <= mask; ++b) start[b + 1] += start[b];
        // Going forward through the input keeps equal digits in their order. The later passes
        // depend on that, and it also leaves equal distances in loop order.
        for (std::size_t q = 0; q < n; ++q) {
            const std::size_t at = start[(key[q] >> shift) & mask]++;
            key2[at] = key[q];
            order2[at] = order[q];
            codes2[at] = codes[q];
        }
        key.swap(key2);
        order.swap(order2);
        codes.swap(codes2);
    }
}

}  // namespace

void Choose_Time_Unit(float seconds, float& factor, std::string& unit)
{
    // The choice is made on rounded seconds: 59.4 stays in seconds, 59.6 rounds to 60 and is shown
    // as 0.99 minutes, 3600 is 60 minutes and 3601 is in hours.
    const long q = std::lround(seconds);
    std::string_view text;
    if (q < 60) {
        factor = 1.0f;
        text = " seconds";
    } else if (q > 3600) {
        factor = 0.00027777778f;
        text = " hours";
    } else {
        factor = 0.016666668f;
        text = " minutes";
    }
    // Eight places hold the longest of the three texts; a unit that is not empty keeps its
    // contents until the assignment.
    if (unit.empty()) unit.assign(8, ' ');
    halvane::text::Assign(unit, text);
}

void Report_CPU_Time(std::string_view message, float seconds)
{
    float factor = 1.0f;
    Choose_Time_Unit(seconds, factor, Time_Unit);
    io::Write_Record(io::Console_Out, std::string(message) + io::Format("(f10.2)", {seconds * factor}) + Time_Unit);
}

// Packs one peak into 54 bits, from the lowest: 10 for j, 10 for i, 20 for t and 14 for k. j = 3,
// i = 2, t = 1, k = 1 give 3 + 2048 + 1048576 + 2^40. A value wider than its field keeps its low
// bits, so j = 1024 packs as 0. Note that j comes before i in the arguments.
void Pack_Pair_Codes(std::span<std::int64_t> codes, std::span<const int> j, std::span<const int> i,
                     std::span<const int> t, std::span<const int> k)
{
    const std::size_t n = std::min({codes.size(), j.size(), i.size(), t.size(), k.size()});
    for (std::size_t m = 0; m < n; ++m) {
        const auto u = [](int v, int bits) { return static_cast<std::int64_t>(static_cast<std::uint32_t>(v) & ((1u << bits) - 1u)); };
        codes[m] = u(j[m], 10) | (u(i[m], 10) << 10) | (u(t[m], 20) << 20) | (u(k[m], 14) << 40);
    }
}

std::int64_t Termination_Cut(double c, std::int64_t points)
{
    // Written so that NaN and values beyond the range are caught before the conversion to integer,
    // which would be undefined for them. points + 1 means no cut: Terminate_Transform then gets a
    // lower bound above its upper one and clears nothing.
    if (!(c <= static_cast<double>(points))) return points + 1;
    return c < 0.0 ? 0 : static_cast<std::int64_t>(c);
}

// Removes the high frequencies of g in place. The curve is extended with zeros to 2n - 1 points,
// transformed, cleared in the middle and transformed back. With n = 5 and cut = 4, elements 4 to 7
// of 9 are cleared; 1 to 3, 8 and 9 remain.
void Terminate_Transform(std::span<float> g, std::int64_t cut)
{
    const auto n = static_cast<std::int64_t>(g.size());
    if (n < 1) return;
    const std::int64_t m = 2 * n - 1;
    std::vector<halvane::fft::Complex> w(static_cast<std::size_t>(m));
    for (std::int64_t k = 0; k < n; ++k) w[static_cast<std::size_t>(k)] = {g[static_cast<std::size_t>(k)], 0.0f};
    w = halvane::fft::FFT_1D(w);
    // Elements cut .. 2n - cut + 1 (from 1), kept inside the vector.
    const std::int64_t lo = std::max<std::int64_t>(cut, 1), hi = std::min<std::int64_t>(2 * n - cut + 1, m);
    for (std::int64_t k = lo; k <= hi; ++k) w[static_cast<std::size_t>(k - 1)] = 0.0f;
    w = halvane::fft::FFT_1D(w, std::nullopt, true);
    // The kept elements form mirrored pairs, as the transform of real data does, so the imaginary
    // parts hold nothing but rounding and can be dropped.
    for (std::int64_t k = 0; k < n; ++k) g[static_cast<std::size_t>(k)] = w[static_cast<std::size_t>(k)].real();
}

using halvane::vector_exp::Exp_Minus;

// Adds one peak to out. The height goes with 1 / h and the exponent with 1 / h^2, so the area
// depends on amp and not on the width. h must not be 0.
BREMTOK_CLONES void Add_Gaussian_Window(std::span<const float> r, long i1, long i2, float d, float h, float amp, std::span<float> out)
{
    const float c1 = amp * Gauss_Norm / h, c2 = Gauss_Exp / (h * h);
    // i1 and i2 count from 1 and include both ends; lo counts from 0 and hi is one past the last
    // point. A window from -3 to 5 becomes points 0 to 4. An empty window must return before its
    // ends are read below.
    const long lo = std::max(i1, 1L) - 1;
    const long hi = std::min<long>(i2, static_cast<long>(std::min(r.size(), out.size())));
    const float* rr = r.data();
    float* o = out.data();
    if (lo >= hi) return;
    // The window's far ends bound the exponent; a window reaching below e^-87 (a peak far
    // narrower than the step) takes the library's exp.
    const float far = std::max(std::fabs(rr[lo] - d), std::fabs(rr[hi - 1] - d));
    if (c2 * far * far <= 87.0f) {
        for (long k = lo; k < hi; ++k) {
            const float x = rr[k] - d;
            o[k] += c1 * Exp_Minus(c2 * x * x);
        }
    } else {
        // e^-104 rounds to 0 in single precision, and adding 0 changes nothing.
        for (long k = lo; k < hi; ++k) {
            const float x = rr[k] - d;
            const float a = c2 * x * x;
            if (a < 104.0f) o[k] += c1 * std::exp(-a);
        }
    }
}

m3::Mat3_SP Pair_Displacement_Tensor(const halvane::cells::Cell_Type& cell, const halvane::atoms::Tensor6_SP& u_i,
                                     const halvane::atoms::Tensor6_SP& u_j)
{
    // The two tensors are added, as for atoms that move independently of each other.
    const halvane::atoms::Tensor6_SP s{u_i[0] + u_j[0], u_i[1] + u_j[1], u_i[2] + u_j[2],
                                       u_i[3] + u_j[3], u_i[4] + u_j[4], u_i[5] + u_j[5]};
    const auto& n = cell.Recip_Lengths;
    m3::Mat3_SP nun{};
    // Maps a matrix place to the six stored components, the diagonal first and then 12, 13 and 23;
    // row 0, column 2 takes component 4. Both halves read the same component, so the matrix is
    // symmetric.
    const int idx[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            nun[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
                n[static_cast<std::size_t>(a)] * s[static_cast<std::size_t>(idx[a][b])] * n[static_cast<std::size_t>(b)];
    return m3::Matrix_Product_SP(m3::Matrix_Product_SP(cell.GD, nun), cell.GD);
}

// Projects the tensor of Pair_Displacement_Tensor on the direction of the pair, as u M u. distance
// must be the length that belongs to delta, and not 0, since the components are divided by it.
float Pair_Mean_Square(const m3::Mat3_SP& m, const m3::Vec3_SP& delta, float distance)
{
    const m3::Vec3_SP u{delta[0] / distance, delta[1] / distance, delta[2] / distance};
    return m3::Dot_Product_SP(u, m3::Matrix_Times_Vector_SP(m, u));
}

// f counts from 1. The supercell is taken when the list reaches that phase, otherwise the plain
// cell. The result refers into the job, so changing the size of these lists invalidates it.
const halvane::cells::Cell_Type& Pair_Cell(int f)
{
    const PDF_Job& job = Job();
    const auto fi = static_cast<std::size_t>(f - 1);
    return job.Supercells.size() > fi ? job.Supercells[fi] : job.Cells[fi];
}

std::vector<float> Translation_Lengths(const halvane::cells::Cell_Type& cell, std::span<const m3::Vec3_SP> list)
{
    std::vector<float> len(list.size());
    for (std::size_t t = 0; t < list.size(); ++t) len[t] = m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, list[t]));
    return len;
}

// Besides returning the lengths, this refills job.Translations and Num_Translations for phase f.
// Phase_Pair_Input reads that list, so this call must come first, and entry t of the lengths
// belongs to translation t.
std::vector<float> Phase_Translations(int f, const Translation_Shell& shell)
{
    PDF_Job& job = Job();
    const auto fi = static_cast<std::size_t>(f - 1);
    const halvane::cells::Cell_Type& cell = Pair_Cell(f);
    const halvane::atoms::Atom_List_Type& asym = job.Asym_Atoms[fi];
    const halvane::atoms::Atom_List_Type& atoms = job.Cell_Atoms[fi];
    const auto& mc = job.Phases[fi].Supercell;
    float spread = 0.0f;
    for (int i = 0; i < std::min<int>(asym.Num_Atoms, static_cast<int>(asym.Atoms.size())); ++i) {
        const m3::Vec3_SP& x = asym.Atoms[static_cast<std::size_t>(i)].X;
        // Dividing by the supercell multiples turns fractions of the plain cell into fractions of
        // the supercell, as the cell atoms use: 0.5 along an axis doubled in length becomes 0.25.
        const m3::Vec3_SP xi{x[0] / static_cast<float>(mc[0]), x[1] / static_cast<float>(mc[1]), x[2] / static_cast<float>(mc[2])};
        for (int j = 0; j < std::min<int>(atoms.Num_Atoms, static_cast<int>(atoms.Atoms.size())); ++j)
            spread = std::max(spread, m3::Norm_SP(m3::Matrix_Times_Vector_SP(
                                          cell.Cr_Orth_cel, m3::Difference_SP(atoms.Atoms[static_cast<std::size_t>(j)].X, xi))));
    }
    // The list spans r_min - D .. r_max + D.
    const float diagonal = Widened_Shell(cell, 0.0f, 0.0f).Diagonal;
    // A pair distance differs from the length of its translation by at most the spread, so the
    // spread replaces the diagonal as the margin. With a spread of 6 and a diagonal of 8 the lower
    // limit rises by 2 and the upper falls by 2, which shortens the list.
    Get_Lattice_Translations(cell, shell.R_Low - spread + diagonal, shell.R_High + spread - diagonal, job.Num_Translations,
                             job.Translations);
    return Translation_Lengths(cell, job.Translations);
}

// Fills the input of the pair loop mostly with pointers and views. The job's lists must not change
// size, and the caller's translation lengths must stay alive, while it is in use.
Pair_Loop_Input Phase_Pair_Input(int p, int f, const PDF_Pattern& pattern, const Translation_Shell& shell,
                                 std::span<const float> translation_length)
{
    PDF_Job& job = Job();
    const auto fi = static_cast<std::size_t>(f - 1);
    const auto pi = static_cast<std::size_t>(p - 1);
    Pair_Loop_Input in;
    in.cell = &Pair_Cell(f);
    in.asym = &job.Asym_Atoms[fi];
    in.cell_atoms = &job.Cell_Atoms[fi];
    in.ops = &job.Supercell_Op[fi];
    // A null pointer marks that no weights are held for this pattern and phase.
    in.weights = pi < job.Pair_Weights.size() && fi < job.Pair_Weights[pi].size() ? &job.Pair_Weights[pi][fi] : nullptr;
    in.phase = &job.Phases[fi];
    in.phase_number = f;
    in.multiplicity = job.Space_Groups[fi].Multiplicity;
    in.translations = job.Translations;
    in.translation_length = translation_length;
    in.low2 = shell.R_Low * shell.R_Low;
    in.high2 = shell.R_High * shell.R_High;
    in.reach = shell.R_High;
    in.rmin = pattern.Rmin;
    in.rstep = pattern.Rstep;
    in.qbroad = pattern.Qbroad;
    in.points = static_cast<long>(std::min(pattern.R.size(), static_cast<std::size_t>(std::max(pattern.Num_Points, 0))));
    // True if sharpening is given in any slot of the list, not just that of phase f.
    for (bool g : job.Sharpening_Given) in.any_sharpening = in.any_sharpening || g;
    in.exponent_model = job.Sharpening_Model[static_cast<std::size_t>(f)] == "EXPONENT";
    return in;
}

// Sums the Gaussian peaks of phase f on the grid of the pattern, turns the sum into G(r), and
// leaves the pair codes in job.Pairs_PDF. p and f count from 1. With no points G_Calc ends up
// empty, but the peaks are still collected and counted.
void Compute_Phase_PDF(int p, int f, PDF_Pattern& pattern)
{
    const float t0 = Cpu_Seconds();
    PDF_Job& job = Job();
    const auto fi = static_cast<std::size_t>(f - 1);
    PDF_Phase& phase = job.Phases[fi];
    const halvane::cells::Cell_Type& cell = Pair_Cell(f);

    const std::size_t n = std::min(pattern.R.size(), static_cast<std::size_t>(std::max(pattern.Num_Points, 0)));
    pattern.G_Calc.assign(n, 0.0f);
    const std::vector<float>& r = pattern.R;
    std::vector<float> damping(n, 1.0f), sum(n, 0.0f), envelope(n, 1.0f);
    if (pattern.Qdamp > 0.0f)
        for (std::size_t k = 0; k < n; ++k) {
            const float q = pattern.Qdamp * r[k];
            // Qdamp 0.05 at r = 20 gives q = 1 and a factor of exp(-0.5), about 0.61. If Qdamp is
            // 0 the factors stay 1.
            damping[k] = std::exp(-(q * q) / 2.0f);
        }
    job.Num_Gaussians = 0;
    if (phase.Particle_Size > 0.001f)
        Spherical_Envelope(std::span<const float>(r.data(), n), phase.Particle_Size, phase.Envelope_Terms, envelope);

    const Translation_Shell shell = Widened_Shell(cell, pattern.Rmin, pattern.Rmax);
    const std::vector<float> t_length = Phase_Translations(f, shell);
    const Pair_Loop_Input in = Phase_Pair_Input(p, f, pattern, shell, t_length);

    struct Placer {
        std::span<const float> r;
        std::span<float> sum;
        Pair_Arrays pairs;
        int mult = 0;
        const halvane::atoms::Atom_List_Type* asym = nullptr;
        // The multiplicity set here is stored with the peaks that follow, so Pair has to run
        // before the peaks of its pair.
        void Pair(const Pair_Start& start) { mult = asym->Atoms[start.i].Mult; }
        void Peak(const Pair_Peak& pk)
        {
            if (!r.empty()) Add_Gaussian_Window(r, pk.i1, pk.i2, pk.d, pk.h, pk.amp, sum);
            pairs.d.push_back(pk.d);
            pairs.mult.push_back(mult);
            pairs.h.push_back(pk.h);
            pairs.kind.push_back(pk.kind);
            pairs.i.push_back(static_cast<int>(pk.i + 1));
            pairs.j.push_back(static_cast<int>(pk.j + 1));
            pairs.t.push_back(static_cast<int>(pk.t + 1));
        }
    } placer{std::span<const float>(r.data(), n), sum, {}, 0, in.asym};
    // The product of atoms, cell atoms and translations is taken in double because it can pass the
    // range of int. Below 1e7 the arrays get their room at once; at that size they would take
    // about 280 MB, so larger cases grow as peaks arrive.
    const double most = static_cast<double>(std::max(in.asym->Num_Atoms, 0)) *
                        static_cast<double>(std::max(in.cell_atoms->Num_Atoms, 0)) * static_cast<double>(t_length.size());
    if (most < 1.0e7) placer.pairs.reserve(static_cast<std::size_t>(most));
    For_Each_Pair_Peak(in, placer, true);
    const Pair_Arrays& pairs = placer.pairs;
    job.Num_Gaussians += static_cast<int>(pairs.d.size());
    const float rstep = pattern.Rstep;

    // An empty cell and the point r = 0 give 0 rather than a division by zero.
    const int n_b = Atoms_Per_Cell(f);
    const float factor = phase.Concentration * pattern.Scale;
    const double rho = phase.Number_Density;
    for (std::size_t k = 0; k < n; ++k) {
        float gf = 0.0f;
        // G(r) is the sum per atom over r, less 4 pi r rho. With a sum of 40, 4 atoms, r = 2 and
        // rho = 0.05 this is 5 - 1.257 = 3.743, before damping, scale and envelope.
        if (n_b > 0 && r[k] != 0.0f) {
            const float pair_term = sum[k] / static_cast<float>(n_b) / r[k];
            gf = static_cast<float>(static_cast<double>(pair_term) - static_cast<double>(r[k]) * Four_Pi * rho);
        }
        pattern.G_Calc[k] = damping[k] * factor * gf * envelope[k];
    }

    if (pattern.Qmax_Termination && n > 0) {
        const float m = static_cast<float>(2 * n - 1);
        // Element k of the transform, from 0, stands for Q = 2 pi k / (m Rstep). Qmax 20, Rstep
        // 0.02 and n = 1000 give m = 1999 and 799.6 / 2 pi = 127.3, so the cut is 128. The highest
        // Q kept is that of k = 126, about 19.8.
        const float qrm = pattern.Qmax * pattern.Rstep * m;
        Terminate_Transform(pattern.G_Calc, Termination_Cut(std::ceil(static_cast<double>(qrm) / Two_Pi),
                                                            static_cast<std::int64_t>(2 * n - 1)));
    }

    const float t1 = Cpu_Seconds();
    Report_CPU_Time(" => CPU-time used to calculate PDF: ", t1 - t0);

    // The codes in the loop's order, then carried by the sort.
    std::vector<std::int64_t> codes(pairs.d.size(), 0);
    Pack_Pair_Codes(codes, pairs.j, pairs.i, pairs.t, pairs.kind);
    std::vector<int> order;
    Sort_By_Distance(pairs.d, order, codes);
    // After the move the local codes are no longer usable; Build_Histogram reads the sorted ones
    // from the job.
    job.Pairs_PDF.Pair_Codes = std::move(codes);

    // Without Write_Pairs the codes are new but the histogram records in job.Pairs_PDF stay as
    // they were. The time reported runs from t1, so it includes packing and sorting.
    if (phase.Write_Pairs) {
        Build_Histogram(phase, rstep, pairs, order, job.Pairs_PDF.Pair_Codes, job.Pairs_PDF);
        Report_CPU_Time(" => CPU-time used to construct Pairs_PDF histogram: ", Cpu_Seconds() - t1);
    }
}

}  // namespace bremtok::pairdist
