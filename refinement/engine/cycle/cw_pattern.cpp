// The constant-wavelength pair: each reflection prepared once with its profile over its window,
// each point summed from the prepared reflections, with the derivatives by the chain rule.
#include "refinement/engine/cycle/cw_pattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <unordered_map>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/vector_exp.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/bragg_r_factors.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/normal_equations.h"
#include "refinement/engine/cycle/point_weight.h"
#include "refinement/engine/cycle/profile_derivatives.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/peak_shapes/float_lanes.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/reflections/bragg_shift.h"
#include "refinement/engine/reflections/intensity_correction.h"
#include "refinement/engine/reflections/preferred_orientation.h"
#include "refinement/engine/reflections/size_broadening.h"
#include "refinement/engine/reflections/strain_broadening.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace {

using R = Param_Role;

constexpr Real Deg = 57.29578f;
constexpr Real Fixed_Width = 1.0e-10f;

// What the points need of one prepared reflection, in its ring slot.
struct Ring_Slot {
    Integer k = 0, n = 0;         // the reflection held; 0: nothing to sum
    Integer lo = 1, hi = 0;       // the points of its window
    Real area = 0.0f;             // FF CORR Scale REFS(k, 3)
    std::uint32_t stride = 1;     // factors a point in g: g0, then those of the roles kept
    std::uint32_t d_size = 0;
    // The window's arrays, one block of the window arena (chunk -1: none). Per point of the
    // window, stride factors in g; value is g0 per point, apart: the sums read only it, and the
    // lanes write it.
    Real* g = nullptr;
    Real* value = nullptr;
    unsigned char* inside = nullptr;
    Real* d = nullptr;            // DERSTO times REFS(k, 3), zeros after them to whole lanes
    // Per lane of d: the place in a point's g of its parameter's factor; 0 (g0) for the
    // intensity kind, whose extra term is then exactly 0.
    std::int32_t* lane_role = nullptr;
    std::int32_t chunk = -1;
};

std::vector<Ring_Slot>& Ring()
{
    static std::vector<Ring_Slot> ring;
    return ring;
}

// The windows' arrays are blocks cut in claim order from chunks (64 KB, more for windows of many
// points), a chunk used again once no block lives in it: the ring has a slot per reflection of
// most jobs, and arrays kept by each (or regrown as the windows widen with angle) would take
// fresh memory, page faults, in the first cycles, for what the windows alive at once hold.
struct Window_Arena {
    static constexpr std::size_t Chunk_Bytes = 65536, Line = 64;
    struct Free_Lines {
        void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t{Line}); }
    };
    struct Chunk {
        std::unique_ptr<std::byte[], Free_Lines> data;
        std::size_t size = 0, used = 0, live = 0;
    };
    std::vector<Chunk> chunks;
    std::vector<std::int32_t> spare;  // the chunks no block lives in
    std::int32_t current = -1;        // the chunk blocks are cut from

    Chunk& At(std::int32_t c) { return chunks[static_cast<std::size_t>(c)]; }
    // A block of `bytes` (whole lines), which chunk it is in.
    std::byte* Take(std::size_t bytes, std::int32_t& chunk)
    {
        if (current < 0 || At(current).used + bytes > At(current).size) {
            if (current >= 0 && At(current).live == 0) spare.push_back(current);
            current = -1;
            for (std::size_t i = spare.size(); i-- > 0;)
                if (At(spare[i]).size >= bytes) {
                    current = spare[i];
                    spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            if (current < 0) {
                // Left as it comes: a page is taken only when a window first reaches it. A chunk
                // holds two blocks at least, four of a window of many points, in a power of two:
                // a spare chunk then fits the wider windows at higher angles.
                Chunk c;
                c.size = 2 * bytes <= Chunk_Bytes ? Chunk_Bytes : std::bit_ceil(4 * bytes);
                c.data.reset(static_cast<std::byte*>(::operator new[](c.size, std::align_val_t{Line})));
                chunks.push_back(std::move(c));
                current = static_cast<std::int32_t>(chunks.size() - 1);
            }
            At(current).used = 0;
        }
        Chunk& c = At(current);
        std::byte* const at = c.data.get() + c.used;
        c.used += bytes;
        ++c.live;
        chunk = current;
        return at;
    }
    void Give_Back(std::int32_t chunk)
    {
        Chunk& c = At(chunk);
        if (--c.live > 0) return;
        if (chunk == current) c.used = 0;
        else spare.push_back(chunk);
    }
    // Every chunk free: the ring that held the blocks is gone.
    void Clear()
    {
        spare.clear();
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            chunks[i].live = chunks[i].used = 0;
            spare.push_back(static_cast<std::int32_t>(i));
        }
        current = -1;
    }
};

struct Window_Pool {
    struct Held {
        std::size_t slot;
        Integer k;  // the reflection the block was cut for
    };
    std::vector<Held> held;            // the blocks, in the order cut
    std::size_t first = 0;             // held before it have been given back
    Window_Arena arena;
    Integer last_point = 0;            // the point last summed in this pass over the pattern
    // What one reflection's preparation works in, kept for the next.
    std::vector<Real> d;
    std::vector<std::int32_t> lane_role;
    std::vector<Role_Entry> entries;
    std::vector<Param_Role> roles;     // the roles kept, in the order of g
};

Window_Pool& Pool()
{
    static Window_Pool pool;
    return pool;
}

void Give_Back_Window(Ring_Slot& slot)
{
    if (slot.chunk < 0) return;
    Pool().arena.Give_Back(slot.chunk);
    slot.chunk = -1;
    slot.g = slot.value = slot.d = nullptr;
    slot.inside = nullptr;
    slot.lane_role = nullptr;
}

// Slot s, just claimed for reflection k of pattern n: its block, and those of the slots read no
// more, go back. The points are summed in increasing order within a pass, which begins at
// reflection 1: a slot whose window ends at or before the last point summed (or that holds
// nothing of this pass) is read no more. The windows end nearly in the order claimed, so only
// the oldest are tested.
void Release_Windows(std::vector<Ring_Slot>& ring, std::size_t s, Integer k, Integer n)
{
    Window_Pool& pool = Pool();
    if (k == 1) pool.last_point = 0;
    Give_Back_Window(ring[s]);
    for (; pool.first < pool.held.size(); ++pool.first) {
        const Window_Pool::Held h = pool.held[pool.first];
        Ring_Slot& r = ring[h.slot];
        if (r.chunk < 0 || r.k != h.k) continue;  // given back when its slot was claimed again
        // At a new pass all go back.
        const bool passed = k == 1 || r.n != n || r.hi <= pool.last_point;
        if (!passed) break;
        Give_Back_Window(r);
    }
    if (pool.first > 64 && 2 * pool.first > pool.held.size()) {
        pool.held.erase(pool.held.begin(), pool.held.begin() + static_cast<std::ptrdiff_t>(pool.first));
        pool.first = 0;
    }
}

// Slot s's block for reflection k's window of count points: g when the points form derivatives
// (a whole lane past the last point's factors: the point sums read a row eight at a time),
// value to whole lanes, inside cleared, then d and lane_role from the preparation's own. Each
// array starts on a line.
void Take_Window(Ring_Slot& slot, std::size_t s, Integer k, std::size_t count, bool point_derivs)
{
    Window_Pool& pool = Pool();
    auto whole = [](std::size_t bytes) { return (bytes + Window_Arena::Line - 1) / Window_Arena::Line * Window_Arena::Line; };
    const std::size_t g = point_derivs ? whole((count * slot.stride + lanes::Lanes) * sizeof(Real)) : 0;
    const std::size_t value = whole((count + lanes::Lanes - 1) / lanes::Lanes * lanes::Lanes * sizeof(Real));
    const std::size_t inside = whole(count), d = whole(pool.d.size() * sizeof(Real));
    static_assert(sizeof(Real) == sizeof(std::int32_t));
    std::byte* const at = pool.arena.Take(g + value + inside + 2 * d, slot.chunk);
    pool.held.push_back({s, k});
    slot.g = point_derivs ? reinterpret_cast<Real*>(at) : nullptr;
    slot.value = reinterpret_cast<Real*>(at + g);
    slot.inside = reinterpret_cast<unsigned char*>(at + g + value);
    std::memset(slot.inside, 0, count);
    slot.d_size = static_cast<std::uint32_t>(pool.d.size());
    slot.d = slot.d_size > 0 ? reinterpret_cast<Real*>(at + g + value + inside) : nullptr;
    slot.lane_role = reinterpret_cast<std::int32_t*>(at + g + value + inside + d);
    if (slot.d_size == 0) return;
    std::memcpy(slot.d, pool.d.data(), pool.d.size() * sizeof(Real));
    std::memcpy(slot.lane_role, pool.lane_role.data(), pool.lane_role.size() * sizeof(std::int32_t));
}

// What the points read of a ring slot, packed beside the ring: the reflection (k 0: none), the
// first and last points inside its window (gappy: points between them lie outside), and the
// slot's arrays. Emptied when the slot is claimed, written once its reflection is prepared.
struct Slot_Line {
    Integer k = 0, n = 0, lo = 1, hi = 0, window_lo = 1;
    bool gappy = false;
    Real area = 0.0f;
    std::uint32_t stride = 1, d_size = 0;
    const Real* g = nullptr;
    const Real* value = nullptr;
    const unsigned char* inside = nullptr;
    const Real* d = nullptr;
    const std::int32_t* lane_role = nullptr;
};

std::vector<Slot_Line>& Slot_Lines()
{
    static std::vector<Slot_Line> lines;
    return lines;
}

// What the search of a point's reflections reads of each line, packed apart (16 bytes a slot,
// where a line takes 80): the reflection, its points inside, its pattern and whether it is gappy.
struct Slot_Span {
    Integer k = 0, lo = 1, hi = 0;
    std::int32_t n_gappy = 0;  // 2 n + gappy
};

std::vector<Slot_Span>& Slot_Spans()
{
    static std::vector<Slot_Span> spans;
    return spans;
}

// Reflection k's ring slot, claimed for it (index s), and the blocks read no more given back.
// The spans are made whole for MaxOVERL slots (the search of a point's reflections steps round
// them); the ring and the lines grow to the highest slot claimed, so that a job of fewer
// reflections takes the pages of its own slots only.
Ring_Slot& Claim_Slot(Integer k, Integer n, Integer& s)
{
    Integer slots = 0;
    s = Ring_Slot_Index(k, slots);
    std::vector<Ring_Slot>& ring = Ring();
    std::vector<Slot_Line>& lines = Slot_Lines();
    std::vector<Slot_Span>& spans = Slot_Spans();
    if (static_cast<Integer>(spans.size()) != slots) {
        // A ring made anew holds no blocks.
        ring = {};
        ring.reserve(static_cast<std::size_t>(slots));
        lines = {};
        lines.reserve(static_cast<std::size_t>(slots));
        spans.assign(static_cast<std::size_t>(slots), Slot_Span{});
        Window_Pool& pool = Pool();
        pool.held.clear();
        pool.first = 0;
        pool.arena.Clear();
    }
    const std::size_t at = static_cast<std::size_t>(s - 1);
    if (ring.size() <= at) {
        ring.resize(at + 1);
        lines.resize(at + 1);
    }
    lines[at] = Slot_Line{};
    spans[at] = Slot_Span{};
    Ring_Slot& slot = ring[at];
    slot.k = 0;
    Release_Windows(ring, at, k, n);
    return slot;
}

// The widths of the reflection as prepared: which of them were repaired.
struct Width_State {
    bool hg_fixed = false, hl_fixed = false, hr_fixed = false;
    TCH_Peak_Widths tch;
};

Integer Atom_Offset(Integer p)
{
    Integer offset = 0;
    for (Integer q = 1; q < p; ++q) offset += Job().Phases.Nat(q);
    return offset;
}

bool Has_Magnetic_Atoms(Integer p)
{
    const Job_Model& m = Job();
    const Integer offset = Atom_Offset(p);
    for (Integer a = 1; a <= m.Phases.Nat(p); ++a)
        if (offset + a <= NATS && m.Atoms.Mag(offset + a) != 0) return true;
    return false;
}

// The formulas a point's role factors share with the eight-point windows (T = Real or V8): the
// position and width slopes of a single-width shape from its value omega and omega times its
// logarithmic slope, and the width factor gH2.
template <class T>
struct Width_Slopes {
    T dpos, dH;
};
// The divisions by the peak's constants are products with inv_H = 1 / H, formed once a window
// in the lanes (within an ulp or two of the quotients).
template <class T>
[[gnu::always_inline]] inline Width_Slopes<T> Single_Width_Slopes(T omega, T omega_pd, T delta, T xr, Real inv_H)
{
    return {omega_pd * 2.0f * delta * (inv_H * inv_H), (2.0f * omega_pd * xr - omega) * inv_H};
}
template <class T>
[[gnu::always_inline]] inline T Width_Factor_Of(bool fixed, T a, T dH, T omega, T da_h, Real inv_H)
{
    return fixed ? T{} : (a * dH + omega * da_h) * (0.5f * inv_H);
}

// The role factors of a shape of Profile_Function other than the axial-divergence ones, from its
// value, its logarithmic derivative pd and, for the three-peak shape, its own derivatives.
Role_Factors Other_Role_Factors(Integer n, const CW_Peak_Shape& sh, Real omega, Real pd, Real xr, Real delta,
                                const Asymmetry_Terms& as, Real xi, const Width_State& ws)
{
    Role_Factors g{};
    const Integer code = sh.code;
    const Real a = as.a, H = sh.H;
    const bool right = code == 11 && delta > 0.0f;
    Real dpos = 0.0f, dH = 0.0f, dHR = 0.0f, deta = 0.0f, detaR = 0.0f, dwp = 0.0f, dwm = 0.0f, doff = 0.0f;
    switch (code) {
        case 4: {
            // The three peaks move and widen together: their own sums, before the division by H.
            Real d = 0.0f;
            Profile_Code4_Derivative(n, 5, d);
            dpos = d / H;
            Profile_Code4_Derivative(n, 6, d);
            dH = d / H - omega / H;
            Profile_Code4_Derivative(n, 1, d);
            deta = d / H;
            Profile_Code4_Derivative(n, 2, d);
            dwp = d / H;
            Profile_Code4_Derivative(n, 3, d);
            dwm = d / H;
            Profile_Code4_Derivative(n, 4, d);
            doff = d / H;
            break;
        }
        case 11: {
            // Each half has its own width and mixing; the normalisation holds both.
            const Real hs = right ? sh.HR : H;
            const Real dx = omega * pd;  // -d Omega / d xr
            dpos = dx * 2.0f * delta / (hs * hs);
            const Real dside = dx * 2.0f * xr / hs;
            dH = (right ? 0.0f : dside) - omega * 0.25f * (1.0126586f * sh.eta + 2.128934f) / sh.norm;
            dHR = (right ? dside : 0.0f) - omega * 0.25f * (1.0126586f * sh.eta_right + 2.128934f) / sh.norm;
            const Real dmix = PV_Unit_Height_dEta(xr) / sh.norm;
            deta = (right ? 0.0f : dmix) - omega * 0.25f * 1.0126586f * H / sh.norm;
            detaR = (right ? dmix : 0.0f) - omega * 0.25f * 1.0126586f * sh.HR / sh.norm;
            dH += xi * deta;  // the left eta grows with LorStr H
            break;
        }
        case 9:
        case 10:
        case 13: break;  // time-of-flight shapes: nothing of a 2theta peak to move
        default: {
            const Width_Slopes<Real> sl = Single_Width_Slopes(omega, omega * pd, delta, xr, 1.0f / H);
            dpos = sl.dpos;
            dH = sl.dH;
            if (code == 5) {
                deta = PV_Unit_Area_dEta(xr) / H;
                dH += xi * deta;
            } else if (code == 6) {
                const Pearson_VII_Constants& c = Job().Profile_Args.PVII(sh.phase, n);
                const Real w = 1.0f + c.PVII_4W2 * xr;
                deta = omega * (xr * c.PVII_DMCOEF / w + c.PVII_DLNC - std::log(w));
            }
            break;
        }
    }
    const Asymmetry_Paths<Real> ap = Asymmetry_Paths_Of(as.floored, as.dA_dz, as.z, H);
    const Real da_pos = ap.da_pos, da_h = ap.da_h;
    const Real gH2 = Width_Factor_Of(ws.hg_fixed, a, dH, omega, da_h, 1.0f / H);
    const Real gHR2 = code != 11 || ws.hr_fixed ? 0.0f : a * dHR / (2.0f * sh.HR);
    Factor(g, R::Intensity) = omega * a;
    Factor(g, R::Width_UVW) = Factor(g, R::Width_Lam2) = gH2;
    Factor(g, R::Strain) = Factor(g, R::G_Size) = gH2 + gHR2;
    Factor(g, R::Width_Right) = gHR2;
    Factor(g, R::Cell) = Factor(g, R::Wavelength) = Factor(g, R::Position) = a * dpos + omega * da_pos;
    Factor(g, R::Eta) = Factor(g, R::Lor_Str) = a * deta;
    Factor(g, R::X_Tan) = code == 4 ? a * dwp : a * deta;
    Factor(g, R::Y_Cos) = code == 4 ? a * dwm : a * deta;
    Factor(g, R::Eta_Right) = Factor(g, R::X_Right) = a * detaR;
    Factor(g, R::Param_41) = code == 4 ? a * doff * sh.tan_theta * Deg : gH2;
    Factor(g, R::Param_42) = code == 4 ? a * dwm * sh.tan_theta : gHR2;
    Factor(g, R::Asym_Fa) = Asymmetry_Factor_Of(as.floored, omega, as.Fa);
    Factor(g, R::Asym_Fb) = Asymmetry_Factor_Of(as.floored, omega, as.Fb);
    return g;
}

// PV_Unit_Area(eta, xr) / ph at the abscissae of x, in place, eight at a time, and which of
// the count points lie inside the window (xr <= wdt2). x holds size, whole lanes.
BREMTOK_WIDE_CLONES
void PV_Window(Real* x, std::size_t size, std::size_t count, unsigned char* inside, Real pos, Real H, Real wdt2,
               Real eta, Real ph)
{
    using namespace lanes;
    const Real H2 = H * H;
    for (std::size_t j = 0; j < size; j += Lanes) {
        const V8 delta = Load8(&x[j]) - pos;
        const V8 xr = delta * delta / H2;
        const V8 G = halvane::vector_exp::Exp_Minus<halvane::vector_exp::Beyond::Zero>(2.7725887f * xr);
        const V8 v = PV_Area_Of(eta, G, Lorentz_Of(xr)) / ph;
        std::memcpy(&x[j], &v, sizeof v);
        const I8 in = xr <= wdt2;
        for (std::size_t l = 0; l < Lanes && j + l < count; ++l) inside[j + l] = in[l] != 0;
    }
}

// The quantities one point of the fused paths forms, of which each kept factor is one.
enum Point_Quantity : unsigned char {
    Q_Intensity,
    Q_Width,      // gHG of the two-width shape, gH2 of the pseudo-Voigt
    Q_Width_Sum,  // gH2 + gHR2 (the pseudo-Voigt's strain and size factor)
    Q_Lor,        // gHL
    Q_Strain,
    Q_Lor_Str,
    Q_Eta,
    Q_Position,
    Q_P41,
    Q_P42,
    Q_Fa,
    Q_Fb,
    Q_A_Zero,  // a 0: the right-hand mixing the pseudo-Voigt has not
    Q_Zero,
    Q_Wavelength,
    Q_Cell,
    N_Point_Quantities
};

// The quantity of each role on the Thompson-Cox-Hastings path (TCH_Role_Factors, then the angle
// chain) and on the pseudo-Voigt's (Other_Role_Factors of code 5): the same factors, role by role.
Point_Quantity Role_Quantity(Integer code, Param_Role role, bool chained)
{
    switch (role) {
        case R::Intensity: return Q_Intensity;
        case R::Width_UVW:
        case R::Width_Lam2: return Q_Width;
        case R::G_Size: return code == 7 ? Q_Width : Q_Width_Sum;
        case R::Strain: return code == 7 ? Q_Strain : Q_Width_Sum;
        case R::X_Tan:
        case R::Y_Cos: return code == 7 ? Q_Lor : Q_Eta;
        case R::Size: return code == 7 ? Q_Lor : Q_Zero;
        case R::Eta: return code == 7 ? Q_Zero : Q_Eta;
        case R::Lor_Str: return code == 7 ? Q_Lor_Str : Q_Eta;
        case R::Position: return Q_Position;
        case R::Cell: return chained ? Q_Cell : Q_Position;
        case R::Wavelength: return chained ? Q_Wavelength : Q_Position;
        case R::Param_41: return code == 7 ? Q_P41 : Q_Width;
        case R::Param_42: return code == 7 ? Q_P42 : Q_Zero;
        case R::Asym_Fa: return Q_Fa;
        case R::Asym_Fb: return Q_Fb;
        case R::Eta_Right:
        case R::X_Right: return code == 7 ? Q_Zero : Q_A_Zero;
        default: return Q_Zero;
    }
}

// What the points of one window share on the fused paths: where each kept factor comes from, and
// the strain coefficients of TCH_Role_Factors.
struct Fused_Setup {
    bool chained = false;  // the angle chain is read
    std::array<unsigned char, N_Param_Roles> src{};
    std::size_t kept = 0, stride = 1;
    TCH_Strain strain;
};

Fused_Setup Setup_Fused(const Ring_Slot& slot, std::span<const Param_Role> roles, Integer code, Real xi,
                        const TCH_Peak_Widths& w, bool angle_paths)
{
    Fused_Setup f;
    for (const Param_Role r : roles) f.chained |= angle_paths && (r == R::Cell || r == R::Wavelength);
    f.kept = roles.size();
    f.stride = slot.stride;
    // The places past the kept roles read Q_Zero, so that a block's columns need no test.
    f.src.fill(Q_Zero);
    for (std::size_t r = 0; r < f.kept; ++r) f.src[r] = Role_Quantity(code, roles[r], f.chained);
    if (code == 7) f.strain = TCH_Strain_Of(w, xi);  // only the two-width shape reads them
    return f;
}

// TCH_Role_Factors and the angle chain at one point or eight (T = Real or V8), from the profile's
// derivatives as Profile_Function leaves them, the asymmetry factor aa, the asymmetry terms of
// the width and position paths and the asymmetry factors fa and fb.
template <class T>
[[gnu::always_inline]] inline void TCH_Quantities(const Fused_Setup& f, const TCH_Peak_Widths& w, const Angle_Chain& c, T omega, T aa, T d_pos,
                    T d_h, T d_eta, T d_sl, T d_dl, T da_h, T da_pos, T fa, T fb, T (&q)[N_Point_Quantities])
{
    const TCH_Factors<T> t = TCH_Factors_Of(f.strain, w, omega, aa, d_pos, d_h, d_eta, d_sl, d_dl, da_h, da_pos);
    const T gHG = t.gHG, gHL = t.gHL;
    q[Q_Intensity] = t.intensity;
    q[Q_Width] = gHG;
    q[Q_Lor] = gHL;
    q[Q_Strain] = t.strain;
    q[Q_Lor_Str] = t.lor_str;
    q[Q_Position] = t.position;
    q[Q_P41] = t.p41;
    q[Q_P42] = t.p42;
    q[Q_Fa] = fa;
    q[Q_Fb] = fb;
    q[Q_Zero] = T{};
    if (f.chained) {
        const T zero{};
        const T v = Chain_Sum(c, q[Q_Position], gHG, gHL, zero, zero, zero, fa, fb, q[Q_P41], gHL);
        q[Q_Wavelength] = v + c.lp * q[Q_Intensity];
        q[Q_Cell] = v + (c.f2 + c.lp) * q[Q_Intensity];
    }
}

// One point's factors into its row of the window, from q of one point or lane l of eight: g0,
// then the kept roles' quantities.
[[gnu::always_inline]] inline Real Lane(const Real& v, std::size_t) { return v; }
[[gnu::always_inline]] inline Real Lane(const lanes::V8& v, std::size_t l) { return v[l]; }  // read from memory
template <class T>
[[gnu::always_inline]] inline void Keep_Point(Ring_Slot& slot, const Fused_Setup& f, std::size_t j,
                                              const T (&q)[N_Point_Quantities], std::size_t l,
                                              std::int64_t& profile_points)
{
    slot.inside[j] = 1;
    ++profile_points;
    Real* kept = &slot.g[j * f.stride];
    kept[0] = Lane(q[Q_Intensity], l);
    for (std::size_t r = 0; r < f.kept; ++r) kept[r + 1] = Lane(q[f.src[r]], l);
    slot.value[j] = Lane(q[Q_Intensity], l);
}

// Lanes of a and b (0-7 a's, 8-15 b's) by constant indices.
template <int... Ix>
[[gnu::always_inline]] inline lanes::V8 Shuffle2(lanes::V8 a, lanes::V8 b)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, b, Ix...);
#else
    return __builtin_shuffle(a, b, lanes::I8{Ix...});
#endif
}

// Keep_Point for the points of mask in a block of eight from j0 (nl of them in the window), when
// a row has at most eight factors: the columns of factors transposed into the eight rows, each
// row stored whole in order, so that its tail is overwritten by the rows after it (the tail of
// the last lands in the lane past the rows; a point outside keeps what the rows before it left,
// which no sum reads).
[[gnu::always_inline]] inline void Keep_Block(Ring_Slot& slot, const Fused_Setup& f, std::size_t j0,
                                              const lanes::V8 (&q)[N_Point_Quantities], unsigned mask, std::size_t nl,
                                              std::int64_t& profile_points)
{
    using namespace lanes;
    V8 c[Lanes];
    c[0] = q[Q_Intensity];
#pragma GCC unroll 8
    for (std::size_t r = 0; r + 1 < Lanes; ++r) c[r + 1] = q[f.src[r]];
    const V8 t0 = Shuffle2<0, 8, 1, 9, 4, 12, 5, 13>(c[0], c[1]), t1 = Shuffle2<2, 10, 3, 11, 6, 14, 7, 15>(c[0], c[1]);
    const V8 t2 = Shuffle2<0, 8, 1, 9, 4, 12, 5, 13>(c[2], c[3]), t3 = Shuffle2<2, 10, 3, 11, 6, 14, 7, 15>(c[2], c[3]);
    const V8 t4 = Shuffle2<0, 8, 1, 9, 4, 12, 5, 13>(c[4], c[5]), t5 = Shuffle2<2, 10, 3, 11, 6, 14, 7, 15>(c[4], c[5]);
    const V8 t6 = Shuffle2<0, 8, 1, 9, 4, 12, 5, 13>(c[6], c[7]), t7 = Shuffle2<2, 10, 3, 11, 6, 14, 7, 15>(c[6], c[7]);
    const V8 u0 = Shuffle2<0, 1, 8, 9, 4, 5, 12, 13>(t0, t2), u1 = Shuffle2<2, 3, 10, 11, 6, 7, 14, 15>(t0, t2);
    const V8 u2 = Shuffle2<0, 1, 8, 9, 4, 5, 12, 13>(t1, t3), u3 = Shuffle2<2, 3, 10, 11, 6, 7, 14, 15>(t1, t3);
    const V8 u4 = Shuffle2<0, 1, 8, 9, 4, 5, 12, 13>(t4, t6), u5 = Shuffle2<2, 3, 10, 11, 6, 7, 14, 15>(t4, t6);
    const V8 u6 = Shuffle2<0, 1, 8, 9, 4, 5, 12, 13>(t5, t7), u7 = Shuffle2<2, 3, 10, 11, 6, 7, 14, 15>(t5, t7);
    const V8 rows[Lanes] = {Shuffle2<0, 1, 2, 3, 8, 9, 10, 11>(u0, u4),     Shuffle2<0, 1, 2, 3, 8, 9, 10, 11>(u1, u5),
                            Shuffle2<0, 1, 2, 3, 8, 9, 10, 11>(u2, u6),     Shuffle2<0, 1, 2, 3, 8, 9, 10, 11>(u3, u7),
                            Shuffle2<4, 5, 6, 7, 12, 13, 14, 15>(u0, u4), Shuffle2<4, 5, 6, 7, 12, 13, 14, 15>(u1, u5),
                            Shuffle2<4, 5, 6, 7, 12, 13, 14, 15>(u2, u6), Shuffle2<4, 5, 6, 7, 12, 13, 14, 15>(u3, u7)};
    // The slot's arrays held in locals: a store through the byte flags may alias anything, which
    // would have the vectors' pointers loaded again at every row.
    Real* const g = slot.g + j0 * f.stride;
    unsigned char* const inside = slot.inside + j0;
    Real* const value = slot.value + j0;
    const std::size_t stride = f.stride;
    if (mask == (1u << Lanes) - 1u) {
#pragma GCC unroll 8
        for (std::size_t l = 0; l < Lanes; ++l) std::memcpy(g + l * stride, &rows[l], sizeof rows[l]);
        std::memset(inside, 1, Lanes);
        std::memcpy(value, &q[Q_Intensity], sizeof q[Q_Intensity]);
    } else {
        for (std::size_t l = 0; l < nl; ++l) {
            if (!(mask >> l & 1u)) continue;
            std::memcpy(g + l * stride, &rows[l], sizeof rows[l]);
            inside[l] = 1;
            value[l] = q[Q_Intensity][l];
        }
    }
    profile_points += __builtin_popcount(mask);
}

// The window of a reflection of code 7 with point derivatives, the asymmetry on and the profile
// without the axial divergence: the profile, its asymmetry and only the kept factors of each point, written
// straight into the kept rows, with the arithmetic of Profile_Function, CW_Asymmetry,
// TCH_Role_Factors and Apply_Angle_Chain.
[[gnu::noinline]] void Fused_Window(Ring_Slot& slot, Integer n, const CW_Peak_Shape& shape, Real H, Real wdt2, Real xi,
                                   const Width_State& ws, bool angle_paths, const Angle_Chain& c,
                                   std::int64_t& profile_points)
{
    Job_Model& m = Job();
    Profile_Arguments& a = m.Profile_Args;
    const Fused_Setup f = Setup_Fused(slot, Pool().roles, shape.code, xi, ws.tch, angle_paths);
    for (Integer i = slot.lo; i <= slot.hi; ++i) {
        const std::size_t j = static_cast<std::size_t>(i - slot.lo);
        const Real x = m.Points.TXV(i, n);
        const Real delta = x - shape.pos;
        const Real xr = delta * delta / (H * H);
        if (!(xr <= wdt2)) continue;
        a.Prof_Delta = delta;
        a.Prof_X = x;
        const Real omega = Profile_Function(n, shape.code, xr, shape.pos);
        const Asymmetry_Terms as = CW_Asymmetry(shape, delta);
        const Asymmetry_Paths<Real> ap = Asymmetry_Paths_Of(as.floored, as.dA_dz, as.z, H);
        Real q[N_Point_Quantities];
        TCH_Quantities<Real>(f, ws.tch, c, omega, as.a, a.Prof_dPos, a.Prof_dH, a.Prof_dEta, a.Prof_dSL, a.Prof_dDL,
                             ap.da_h, ap.da_pos, Asymmetry_Factor_Of(as.floored, omega, as.Fa),
                             Asymmetry_Factor_Of(as.floored, omega, as.Fb), q);
        Keep_Point(slot, f, j, q, 0, profile_points);
    }
}

// exp(-g) of the window's lanes: the vector exponential, and between exp(-87) and exp(-104), where
// it gives 0 but expf a subnormal, exp(-(g - 25 ln 2)) 2^-25 in lanes too (exact but for the
// subnormal's rounding and the float of 25 ln 2, a far tail either way), so that no point of the
// window loses its profile. Past 104 both give +0.
[[gnu::always_inline]] inline lanes::V8 Exp_Minus_Tail(lanes::V8 g)
{
    using namespace lanes;
    namespace ve = halvane::vector_exp;
    const V8 v = ve::Exp_Minus<ve::Beyond::Zero>(g);
    const I8 tail = (g >= 87.0f) & (g <= 104.0f);
    if (!Any(tail)) return v;
    return tail ? ve::Exp_Minus<ve::Beyond::Zero>(g - 17.32868f) * 0x1p-25f : v;
}
struct Tail_Exp_Minus {
    [[gnu::always_inline]] lanes::V8 operator()(lanes::V8 g) const { return Exp_Minus_Tail(g); }
};

// Bit l set where lane l of m is: a tree of shuffles, no branch on each lane.
[[gnu::always_inline]] inline unsigned Lane_Mask(lanes::I8 m)
{
    using lanes::I8;
    I8 b = m & I8{1, 2, 4, 8, 16, 32, 64, 128};
#if defined(__clang__)
    b |= __builtin_shufflevector(b, b, 4, 5, 6, 7, 0, 1, 2, 3);
    b |= __builtin_shufflevector(b, b, 2, 3, 0, 1, 6, 7, 4, 5);
    b |= __builtin_shufflevector(b, b, 1, 0, 3, 2, 5, 4, 7, 6);
#else
    b |= __builtin_shuffle(b, I8{4, 5, 6, 7, 0, 1, 2, 3});
    b |= __builtin_shuffle(b, I8{2, 3, 0, 1, 6, 7, 4, 5});
    b |= __builtin_shuffle(b, I8{1, 0, 3, 2, 5, 4, 7, 6});
#endif
    return static_cast<unsigned>(b[0]);
}

// CW_Asymmetry at the eight points of delta, its formulas in lanes (z by the reciprocal of H, the
// exponential Exp_Minus_Tail's); the lanes outside mask take the terms of an asymmetry factor of 1.
struct Asymmetry_Lanes {
    lanes::V8 a, Fa, Fb, dz, z;
    lanes::I8 floored;
};
[[gnu::always_inline]] inline Asymmetry_Lanes CW_Asymmetry_Lanes(const CW_Peak_Shape& s, lanes::V8 delta, unsigned mask,
                                                                 Real inv_H)
{
    using namespace lanes;
    const I8 in = (I8{1, 2, 4, 8, 16, 32, 64, 128} & static_cast<int>(mask)) != 0;
    const V8 zero = Splat(0.0f);
    const V8 z = delta * inv_H, z2 = z * z;
    const V8 e = Exp_Minus_Tail(z2);
    const V8 Fa = 2.0f * z * e, Fb = (4.0f * z2 - 3.0f) * Fa;
    const Real ca = 1.0f / s.tan_theta, cb = 1.0f / s.tan_2theta;
    const V8 A = (s.asym[0] * Fa + s.asym[1] * Fb) * ca + (s.asym[2] * Fa + s.asym[3] * Fb) * cb;
    const V8 a = 1.0f - A;
    const I8 floored = in & (a <= 0.0f);
    const V8 dFa = 2.0f * e * (1.0f - 2.0f * z2);
    const V8 dFb = 8.0f * z * Fa + (4.0f * z2 - 3.0f) * dFa;
    const V8 dz = (s.asym[0] * dFa + s.asym[1] * dFb) * ca + (s.asym[2] * dFa + s.asym[3] * dFb) * cb;
    return {in ? (floored ? Splat(1.0e-4f) : a) : Splat(1.0f), in ? Fa : zero, in ? Fb : zero,
            (in & ~floored) ? dz : zero, in ? z : zero, floored};
}

// Fused_Window eight points at a time, for the peaks that are a plain pseudo-Voigt at each point
// (code 5, and code 7 beyond the asymmetry limit: PseudoVoigt_With_Derivs) and for code 7 with
// the axial divergence (Axial_Asymmetry_PseudoVoigt_Points, the same numbers as point by point). Each lane computes
// what the scalar path does (CW_Asymmetry too) but for the exponential (Exp_Minus_Tail, within 1 ulp of
// expf down to exp(-87)) and the divisions by the peak's constants, which are products with their reciprocals.
BREMTOK_WIDE_CLONES
void Fused_Window_Lanes(Ring_Slot& slot, Integer n, const CW_Peak_Shape& shape, Real H, Real wdt2, Real xi,
                        const Width_State& ws, bool angle_paths, const Angle_Chain& c, std::int64_t& profile_points)
{
    using namespace lanes;
    Job_Model& m = Job();
    Profile_Arguments& a = m.Profile_Args;
    const bool tch = shape.code == 7, axial = tch && a.Prof_Asym_On;
    const Fused_Setup f = Setup_Fused(slot, Pool().roles, shape.code, xi, ws.tch, angle_paths);
    // The pseudo-Voigt's chain has terms of its position, width, mixing and asymmetry only: their
    // sum as a tree, not a chain of ten multiply-adds.
    const bool pv_chain = c.hl == 0.0f && c.hr2 == 0.0f && c.eta_r == 0.0f && c.off4 == 0.0f && c.wm4 == 0.0f;
    const Real eta = a.ETA_CUR(a.Prof_Phase, n), h = a.Prof_H;
    // The window's divisions by its constants are products with their reciprocals: a point within
    // an ulp of the window's edge may fall on the other side, where the profile is a far tail.
    const Real inv_H2 = 1.0f / (H * H), inv_h = 1.0f / h, inv_H = 1.0f / H;
    // The terms of an asymmetry factor of 1 (CW_Asymmetry without the asymmetry on).
    const Asymmetry_Terms plain{};
    const Asymmetry_Paths<V8> plain_paths = Asymmetry_Paths_Of(plain.floored, Splat(plain.dA_dz), Splat(plain.z), H);
    const Asymmetry_Lanes plain_lanes{Splat(plain.a), Splat(plain.Fa), Splat(plain.Fb), Splat(plain.dA_dz), Splat(plain.z), I8{}};
    const V8 zero = Splat(0.0f);
    const std::size_t count = slot.hi >= slot.lo ? static_cast<std::size_t>(slot.hi - slot.lo + 1) : 0;
    V8 q[N_Point_Quantities];
    alignas(32) float xs[Lanes];
    std::size_t last = count;
    // What the last block with points inside leaves in the profile's arguments, taken out of its
    // lanes once after the loop: a lane read back at every block stalls on the vector's store.
    struct Axial_Left {
        Real pos, h, eta, sl, dl;
        bool set;
    } left{};
    struct PV_Left {
        V8 pos, h, eta;
        std::size_t top;
    } left_pv{zero, zero, zero, Lanes};
    struct Dlog_Left {
        V8 neg_dx, v;
        std::size_t top;
    } left_pd{zero, zero, Lanes};
    const Real* tx = count > 0 ? &m.Points.TXV(slot.lo, n) : nullptr;  // the abscissae lie in a row
    for (std::size_t j0 = 0; j0 < count; j0 += Lanes) {
        const std::size_t nl = std::min(Lanes, count - j0);
        V8 x;
        if (nl == Lanes) {
            x = Load8(tx + j0);
        } else {
            for (std::size_t l = 0; l < Lanes; ++l) xs[l] = l < nl ? tx[j0 + l] : shape.pos;
            x = Load8(xs);
        }
        const V8 delta = x - shape.pos;
        const V8 xr = delta * delta * inv_H2;
        const I8 in = xr <= wdt2;
        const unsigned mask = Lane_Mask(in) & ((2u << (nl - 1)) - 1u);
        if (mask == 0) continue;
        const std::size_t top = static_cast<std::size_t>(31 - __builtin_clz(mask));
        last = j0 + top;
        const Asymmetry_Lanes as = shape.asym_on ? CW_Asymmetry_Lanes(shape, delta, mask, inv_H) : plain_lanes;
        const V8 aa = as.a, Fa = as.Fa, Fb = as.Fb, dz = as.dz, z = as.z;
        const I8 floored = as.floored;
        const Asymmetry_Paths<V8> ap = shape.asym_on ? Asymmetry_Paths_Of(floored, dz, z, H) : plain_paths;
        if (tch && axial) {
            // Axial_Asymmetry_PseudoVoigt, as Profile_Function calls it.
            alignas(32) float xl[Lanes];
            std::memcpy(xl, &x, sizeof xl);
            Axial_Point_Terms t[Lanes];
            Axial_Asymmetry_PseudoVoigt_Points(eta, h, a.Prof_SL, a.Prof_DL, xl, Lanes, a.Prof_Pos,
                                               static_cast<bool>(a.Prof_Asym_Mode), t);
            V8 omega, d_pos, d_h, d_eta, d_sl, d_dl;
            for (std::size_t l = 0; l < Lanes; ++l) {
                omega[l] = t[l].P;
                d_pos[l] = t[l].dP_dx0;
                d_h[l] = t[l].dP_dH;
                d_eta[l] = t[l].dP_deta;
                d_sl[l] = t[l].dP_dSL;
                d_dl[l] = t[l].dP_dDL;
            }
            TCH_Quantities<V8>(f, ws.tch, c, omega, aa, d_pos, d_h, d_eta, d_sl, d_dl, ap.da_h, ap.da_pos,
                               Asymmetry_Factor_Of(floored, omega, Fa), Asymmetry_Factor_Of(floored, omega, Fb), q);
            left = {t[top].dP_dx0, t[top].dP_dH, t[top].dP_deta, t[top].dP_dSL, t[top].dP_dDL, true};
        } else if (tch) {
            // PseudoVoigt_With_Derivs.
            const Pseudo_Voigt_Terms<V8> pv = PV_Terms(delta, eta, H, Tail_Exp_Minus{});
            const V8 omega = pv.P;
            TCH_Quantities<V8>(f, ws.tch, c, omega, aa, pv.dP_dx0, pv.dP_dH, pv.dP_deta, zero, zero, ap.da_h, ap.da_pos,
                               Asymmetry_Factor_Of(floored, omega, Fa), Asymmetry_Factor_Of(floored, omega, Fb), q);
            left_pv = {pv.dP_dx0, pv.dP_dH, pv.dP_deta, top};
        } else {
            // Profile_Function of code 5 and Other_Role_Factors.
            const V8 G = Exp_Minus_Tail(2.7725887f * xr);
            const V8 L = Lorentz_Of(xr);
            const V8 v = PV_Area_Of(eta, G, L), neg_dx = PV_Area_Neg_dX_Of(eta, G, L);
            const V8 omega = v * inv_h;
            // omega times the logarithmic slope neg_dx / v, without its division.
            const V8 omega_pd = v != 0.0f ? neg_dx * inv_h : zero;
            const Width_Slopes<V8> sl = Single_Width_Slopes(omega, omega_pd, delta, xr, inv_H);
            const V8 deta = PV_Area_dEta_Of(G, L) * inv_H;
            const V8 dH = sl.dH + xi * deta;
            const V8 gH2 = Width_Factor_Of(ws.hg_fixed, aa, dH, omega, ap.da_h, inv_H);
            const V8 e = aa * deta, a0 = aa * 0.0f;
            q[Q_Intensity] = omega * aa;
            q[Q_Width] = gH2;
            q[Q_Width_Sum] = gH2 + 0.0f;
            q[Q_Eta] = e;
            q[Q_Position] = aa * sl.dpos + omega * ap.da_pos;
            q[Q_Fa] = Asymmetry_Factor_Of(floored, omega, Fa);
            q[Q_Fb] = Asymmetry_Factor_Of(floored, omega, Fb);
            q[Q_A_Zero] = a0;
            q[Q_Zero] = zero;
            if (f.chained) {
                const V8 w = pv_chain ? (c.pos * q[Q_Position] + c.hg2 * gH2) + (c.eta * e + (c.fa * q[Q_Fa] + c.fb * q[Q_Fb]))
                                      : Chain_Sum(c, q[Q_Position], gH2, e, zero, e, a0, q[Q_Fa], q[Q_Fb], gH2, e);
                q[Q_Wavelength] = w + c.lp * q[Q_Intensity];
                q[Q_Cell] = w + (c.f2 + c.lp) * q[Q_Intensity];
            }
            left_pd = {neg_dx, v, top};
        }
        if (f.stride <= Lanes) {
            Keep_Block(slot, f, j0, q, mask, nl, profile_points);
        } else {
            for (std::size_t l = 0; l < nl; ++l)
                if (mask >> l & 1u) Keep_Point(slot, f, j0 + l, q, l, profile_points);
        }
    }
    if (left.set) {
        a.Prof_dPos = left.pos;
        a.Prof_dH = left.h;
        a.Prof_dEta = left.eta;
        a.Prof_dSL = left.sl;
        a.Prof_dDL = left.dl;
    }
    if (left_pv.top < Lanes) {
        a.Prof_dPos = left_pv.pos[left_pv.top];
        a.Prof_dH = left_pv.h[left_pv.top];
        a.Prof_dEta = left_pv.eta[left_pv.top];
    }
    if (left_pd.top < Lanes) {
        const Real v = left_pd.v[left_pd.top];
        a.Prof_Dlog = v != 0.0f ? left_pd.neg_dx[left_pd.top] / v : 0.0f;
    }
    if (last < count) {
        // The block as the last point's evaluation left it.
        a.Prof_X = m.Points.TXV(slot.lo + static_cast<Integer>(last), n);
        a.Prof_Delta = a.Prof_X - shape.pos;
        if (tch) a.Prof_Dlog = 0.0f;
        if (tch && !axial) a.Prof_dSL = a.Prof_dDL = 0.0f;
    }
}

void Repair_Message(std::string_view what, Real tth, Integer p, std::string_view fix)
{
    halvane::io::Write_Formatted(7, "(a,f8.3,a,i4,a)", {what, tth, " for phase no. ", p, fix});
}

}  // namespace

Real Squared_Structure_Factor(Integer k, Integer n, Integer p, const Irefs_Fields& f, const std::array<Real, 3>& h, Real s2)
{
    Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Integer nsym = ph.Nsym(p), nat = ph.Nat(p), off = Atom_Offset(p), cen = ph.Cen(p);
    const Integer ivk = m.Reflections.IHKL(k, n);
    auto keep_magnetic = [&](Real v) { Magnetic_F2(k, n) = v; };
    auto magnetic = [&]() {
        Real v = 0.0f;
        if (ph.Hel(p) == 2) Structure_Factors_Helical(n, k, p, nsym, nat, off, cen, h, s2, v);
        else if (ph.Isy(p) == -2) Structure_Factors_Mag_Basis(n, k, p, nsym, nat, off, cen, h, s2, v);
        else Structure_Factors_Mag(n, k, p, nsym, nat, off, cen, h, s2, v);
        return v;
    };
    Real f2 = 0.0f, mag = 0.0f;
    switch (const Integer jbt = ph.Jbt(p); jbt) {
        case 0: Structure_Factors(n, k, p, nsym, nat, off, cen, h, s2, f2); break;
        case 4: Structure_Factors_Rigid_Body(n, k, p, nsym, nat, off, cen, h, s2, f2); break;
        case 6: Structure_Factors_Modes(n, k, p, nsym, nat, off, cen, h, s2, f2); break;
        case 15:
        case -15:
            Structure_Factors_Modulated(n, k, p, nsym, nat, off, cen, h, s2, f2);
            if (ivk >= 1 && ivk <= N_EQ && m.Atoms.Mag_Vector_Used(p, ivk) != 0 && Has_Magnetic_Atoms(p)) {
                Structure_Factors_Mag(n, k, p, nsym, nat, off, cen, h, s2, mag);
                keep_magnetic(mag);
                f2 += mag;
            }
            break;
        case 10:
        case -10:
            if (ph.Isy(p) == 2) {
                Structure_Factors_Nuc_Mag(n, k, p, nat, off, cen, h, s2, f2, mag);
                keep_magnetic(mag);
                f2 += mag;
            } else if (ivk == 0) {
                Structure_Factors(n, k, p, nsym, nat, off, cen, h, s2, f2);
                if (Has_Magnetic_Atoms(p) && ph.Nvk(p) == 0) {
                    if (ph.Isy(p) == -2) Structure_Factors_Mag_Basis(n, k, p, nsym, nat, off, cen, h, s2, mag);
                    else Structure_Factors_Mag(n, k, p, nsym, nat, off, cen, h, s2, mag);
                    keep_magnetic(mag);
                    f2 += mag;
                }
            } else {
                f2 = magnetic();
                keep_magnetic(f2);
            }
            break;
        case -6:
            Structure_Factors_Mag_Modes(n, k, p, nat, off, cen, h, s2, f2, mag);
            keep_magnetic(mag);
            f2 += mag;
            break;
        case 5:
        case -5: Structure_Factors_Conical(n, k, p, nsym, nat, off, cen, h, {f.h, f.k, f.l}, s2, f2); break;
        case 2:
        case -2:
        case 3:
        case -3: f2 = m.Reflections.FF(k, n); break;
        case 1:
        case -1: f2 = magnetic(); break;
        default: break;
    }
    return f2;
}

Real F2_Slope(Integer k, Integer n, Integer p, const Irefs_Fields& f, const std::array<Real, 3>& h, Real s2)
{
    switch (Job().Phases.Jbt(p)) {
        case 2:
        case -2:
        case 3:
        case -3: return 0.0f;  // F^2 held by profile matching
        default: break;
    }
    // Without refined parameters the routine forms no atom derivatives: cheaper, and DERIV
    // untouched (cleared anyway, for the kinds that might not look).
    Job_Model& m = Job();
    const Integer npar = m.Flags.N_Refined_Params;
    m.Flags.N_Refined_Params = 0;
    const Real e = 0.01f * s2;
    Real up = 0.0f, down = 0.0f;
    if (const Phase_Setup& ph = m.Phases; ph.Jbt(p) == 0) {
        // Both at once: the operator sums do not depend on s2.
        const Real at[2] = {s2 + e, s2 - e};
        Real f2[2] = {0.0f, 0.0f};
        Structure_Factors_Several(n, k, p, ph.Nsym(p), ph.Nat(p), Atom_Offset(p), ph.Cen(p), h, at, f2);
        up = f2[0];
        down = f2[1];
    } else {
        up = Squared_Structure_Factor(k, n, p, f, h, s2 + e);
        down = Squared_Structure_Factor(k, n, p, f, h, s2 - e);
    }
    m.Flags.N_Refined_Params = npar;
    auto& D = m.Refined.DERIV;
    if (D.allocated()) D.fill(0.0f);
    return static_cast<Real>((static_cast<double>(up) - down) / (8.0 * e));  // dQ = 4 ds^2
}

Effective_Reflection Effective_Indices(Integer k, Integer n, Integer p, const Irefs_Fields& f, const Quadratic_Form& M)
{
    const Job_Model& m = Job();
    Effective_Reflection e;
    e.h = {static_cast<Real>(f.h), static_cast<Real>(f.k), static_cast<Real>(f.l)};
    e.ivk = m.Reflections.IHKL(k, n);
    e.satellite = e.ivk >= 1 && e.ivk <= std::min<Integer>(m.Phases.Nvk(p), N_EQ) && !m.Phases.Shubnikov_Group(p);
    auto& h = e.h;
    if (e.satellite)
        for (int c = 0; c < 3; ++c) h[static_cast<std::size_t>(c)] += m.Phases.Kvec(p, e.ivk, c + 1);
    e.Q = M[0][0] * h[0] * h[0] + M[1][1] * h[1] * h[1] + M[2][2] * h[2] * h[2] + M[1][2] * h[1] * h[2] +
          M[0][2] * h[0] * h[2] + M[0][1] * h[0] * h[1];
    return e;
}

Reflection_F2 Reflection_Squared_Structure_Factor(Integer k, Integer n, Integer p, const Irefs_Fields& f,
                                                  const std::array<Real, 3>& h, Real s2, bool slope)
{
    const Real f2_slope = slope ? F2_Slope(k, n, p, f, h, s2) : 0.0f;
    Reflection_F2 r;
    r.F2 = Squared_Structure_Factor(k, n, p, f, h, s2);
    Job().Reflections.FF(k, n) = r.F2;
    r.log_slope = r.F2 > 0.0f ? f2_slope / r.F2 : 0.0f;
    return r;
}

namespace {

// What a first-wavelength reflection's structure factor left, for its second-wavelength twin.
struct Twin_Result {
    Reflection_F2 r2;
    Real asfa = 0.0f, bsfa = 0.0f, fhasen = 0.0f;
    std::vector<Real> d;  // the refined parameters' entries of DERIV
};
struct Twin_Store {
    Integer n = 0;  // 0: no pattern's twins are kept
    std::unordered_map<std::uint64_t, Twin_Result> results;
};
Twin_Store& Twins()
{
    static Twin_Store store;
    return store;
}

// The twin's key: the phase, the indices and the propagation vector; false beyond its bits.
bool Twin_Key(Integer p, const Irefs_Fields& f, Integer ivk, std::uint64_t& key)
{
    constexpr Integer Half = 1 << 13;
    for (const Integer i : {f.h, f.k, f.l})
        if (i <= -Half || i >= Half) return false;
    if (p < 0 || p >= 64 || ivk < 0 || ivk >= 256) return false;
    auto u = [](Integer v) { return static_cast<std::uint64_t>(v + Half); };
    key = static_cast<std::uint64_t>(p) << 50 | static_cast<std::uint64_t>(ivk) << 42 | u(f.h) << 28 | u(f.k) << 14 | u(f.l);
    return true;
}

// The entries of DERIV a structure factor adds to: the refined parameters' (nothing numbers
// another).
std::span<Real> Refined_Derivatives(Table<Real, 1>& D)
{
    if (!D.allocated()) return {};
    const Integer top = std::clamp<Integer>(Job().Flags.N_Refined_Params, 0, static_cast<Integer>(D.extent(1)));
    return {&D(D.lower(1)), static_cast<std::size_t>(top)};
}

// They hold nothing, +0 in every entry (a -0 would not add as +0 does).
bool Derivatives_Clear(std::span<const Real> d)
{
    return std::all_of(d.begin(), d.end(), [](Real v) { return std::bit_cast<std::uint32_t>(v) == 0u; });
}

// Reflection_Squared_Structure_Factor, or its twin's numbers where the twins are kept.
Reflection_F2 Own_Or_Twin_F2(Integer k, Integer n, Integer p, const Irefs_Fields& f, const std::array<Real, 3>& h,
                             Real s2, bool slope)
{
    Job_Model& m = Job();
    Twin_Store& t = Twins();
    const std::span<Real> D = Refined_Derivatives(m.Refined.DERIV);
    Pattern_Reflections& rf = m.Reflections;
    const Integer irf = m.Phases.Irf(p, n), rpa = m.Flags.Rpa;
    const bool phase_kept = m.Patterns.Fou(n) != 0 || rpa == -1 || rpa == -4 || rpa == -5;
    std::uint64_t key = 0;
    const bool kept = t.n == n && n >= 1 && m.Phases.Jbt(p) == 0 && irf != 3 && irf != -4 &&
                      Twin_Key(p, f, rf.IHKL(k, n), key) && Derivatives_Clear(D);
    if (kept && f.Wavelength == 2) {
        if (const auto at = t.results.find(key); at != t.results.end()) {
            const Twin_Result& r = at->second;
            if (r.d.size() != D.size()) return Reflection_Squared_Structure_Factor(k, n, p, f, h, s2, slope);
            std::copy(r.d.begin(), r.d.end(), D.begin());
            rf.FF(k, n) = r.r2.F2;
            rf.ASFA(k, n) = r.asfa;
            rf.BSFA(k, n) = r.bsfa;
            if (phase_kept) rf.FHASEN(k, n) = r.fhasen;
            return r.r2;
        }
    }
    const Reflection_F2 r2 = Reflection_Squared_Structure_Factor(k, n, p, f, h, s2, slope);
    if (kept && f.Wavelength != 2) {
        Twin_Result& r = t.results[key];
        r.r2 = r2;
        r.asfa = rf.ASFA(k, n);
        r.bsfa = rf.BSFA(k, n);
        r.fhasen = phase_kept ? rf.FHASEN(k, n) : 0.0f;
        r.d.assign(D.begin(), D.end());
    }
    return r2;
}

}  // namespace

Second_Wavelength_Twins::Second_Wavelength_Twins(Integer n)
{
    Twins().results.clear();
    Twins().n = n;
}

Second_Wavelength_Twins::~Second_Wavelength_Twins()
{
    Twins().results.clear();
    Twins().n = 0;
}

CW_Counts& CW_Pattern_Counts()
{
    static CW_Counts counts;
    return counts;
}

namespace {

void Prepare_Slot(Integer k, Integer n, bool& neg_g, bool& neg_l);

}  // namespace

void Prepare_Reflection_CW(Integer k, Integer n, bool& neg_g, bool& neg_l)
{
    Prepare_Slot(k, n, neg_g, neg_l);  // which claims reflection k's slot first
    const std::vector<Ring_Slot>& ring = Ring();
    std::vector<Slot_Line>& lines = Slot_Lines();
    std::vector<Slot_Span>& spans = Slot_Spans();
    const std::size_t s = static_cast<std::size_t>(k % static_cast<Integer>(spans.size()));
    const Ring_Slot& slot = ring[s];
    Slot_Line line;
    const unsigned char* const in = slot.inside;
    const std::size_t count = slot.k == k && in != nullptr && slot.hi >= slot.lo ? static_cast<std::size_t>(slot.hi - slot.lo + 1) : 0;
    const unsigned char* const first = std::find(in, in + count, 1);
    if (first != in + count) {
        const unsigned char* last = in + count - 1;
        while (*last != 1) --last;
        line.k = k;
        line.n = slot.n;
        line.lo = slot.lo + static_cast<Integer>(first - in);
        line.hi = slot.lo + static_cast<Integer>(last - in);
        line.window_lo = slot.lo;
        line.gappy = std::find(first, last, 0) != last;
        line.area = slot.area;
        line.stride = slot.stride;
        line.d_size = slot.d_size;
        line.g = slot.g;
        line.value = slot.value;
        line.inside = in;
        line.d = slot.d;
        line.lane_role = slot.lane_role;
    }
    lines[s] = line;
    spans[s] = {line.k, line.lo, line.hi, 2 * line.n + (line.gappy ? 1 : 0)};
}

namespace {

void Prepare_Slot(Integer k, Integer n, bool& neg_g, bool& neg_l)
{
    Job_Model& m = Job();
    CW_Counts& counts = CW_Pattern_Counts();
    ++counts.reflections;
    // Only a cycle that goes on to its results has R-factors to feed.
    const Integer job1 = m.Patterns.Job(1);
    if (k == 1 && (std::abs(job1) < 2 || job1 == 4)) Start_Partition_Sums(n);
    Integer s = 0;
    Ring_Slot& slot = Claim_Slot(k, n, s);
    Window_Pool& pool = Pool();
    auto& D = m.Refined.DERIV;

    Pattern_Reflections& rf = m.Reflections;
    const Pattern_Setup& ps = m.Patterns;
    const Irefs_Fields f = Unpack_Irefs(rf.IREFS(k, n));
    const Integer p = f.Phase, w = f.Wavelength == 2 ? 2 : 1;
    if (m.Phases.Contributes(p, n) == 0) return;
    const Integer npar = m.Flags.N_Refined_Params;
    const bool deriv = npar > 0;
    const bool point_derivs = deriv && std::abs(ps.Job(n)) < 2;
    const Phase_Pattern_Params& pp = m.Phase_Params;
    auto par = [&](Integer j) { return pp.Phase_Par(p, j, n); };
    const Integer code = m.Phases.Npr(p, n);
    const Integer su = w == 2 && ps.Ratio_Negative(n) == 1 ? 43 : 3;
    const Real U = par(su), V = par(su + 1), W = par(su + 2), gsize = par(34);
    const Quadratic_Form M = Metric_Form(p, n);

    // The five corrections of a special reflection.
    const Integer K = rf.SPEC_REF(k, n) ? rf.ICOD(k, n) : 0;
    const bool special = K >= 1 && K + 4 <= MPAR;
    const Real sp_hg2 = special ? par(K) : 0.0f, sp_hl = special ? par(K + 1) : 0.0f;
    const Real sp_shift = special ? par(K + 2) : 0.0f, sp_u = special ? par(K + 3) : 0.0f;
    const Real sp_y = special ? par(K + 4) : 0.0f;

    // Effective indices: a satellite adds its propagation vector.
    const Effective_Reflection e = Effective_Indices(k, n, p, f, M);
    std::array<Real, 3> h = e.h;
    const Integer ivk = e.ivk;
    const bool satellite = e.satellite;
    const Real Q = e.Q;
    const Real lambda = w == 2 ? ps.Lambda2(n) : ps.Lambda1(n);
    const Real sin2 = Q * lambda * lambda / 4.0f;
    // Beyond the wavelength's limit (and at theta = 90 degrees) the reflection has no peak.
    if (!(sin2 > 0.0f) || !(sin2 < 1.0f)) return;
    const Real cos2 = 1.0f - sin2, tan2 = sin2 / cos2;
    const Real t = std::sqrt(tan2), c = std::sqrt(cos2), sn = std::sqrt(sin2);
    const Real theta = std::atan(t);
    const Real s2t = 2.0f * sn * c, c2t = 1.0f - 2.0f * sin2;
    const Real T2 = s2t / c2t;
    m.Refined.TANN(s) = t;
    m.Refined.TANN2(s) = T2;

    // Layered structure: broadening of the reflections off the stacking axis.
    Real L = 0.0f;
    if (const Integer axis = m.Phases.Layer_Axis(p); axis >= 1 && axis <= 3) {
        const Integer i1 = axis - 1, i2 = axis % 3, i3 = (axis + 1) % 3;
        const bool off_axis = std::lround(h[static_cast<std::size_t>(i2)]) != 0 || std::lround(h[static_cast<std::size_t>(i3)]) != 0;
        const Real star = m.Phases.Phase_Cell(p).Recip_Lengths[static_cast<std::size_t>(i1)];
        if (off_axis) L = lambda * 114.59155f * (h[static_cast<std::size_t>(i1)] * star * star / std::sqrt(Q)) / c;
    }

    // Microstructure: strain variance, size term, hkl-dependent shift.
    Model_Derivatives Ds{}, Dz{}, Dt{};
    Real S = 0.0f, Ls = 0.0f, ts = 0.0f;
    STRAIN(n, k, h[0], h[1], h[2], p, S, Q, M, deriv ? &Ds : nullptr);
    Size_Broadening(n, k, w, h[0], h[1], h[2], p, Ls, Q, M, deriv ? &Dz : nullptr);
    const Real xi = par(33), X = par(15), Y = par(16);
    const Real ds = std::sqrt(std::abs(S));
    Real Up = U + S, Xp = 0.0f, Yp = 0.0f;
    if (code == 7) {
        m.Refined.HSS(s) = ds;
        Xp = xi * ds + X;
        Yp = sp_y + Ls + Y;
        Up = U + sp_u + S * (1.0f - xi) * (1.0f - xi);
    }
    Bragg_Shift(n, k, w, h[0], h[1], h[2], p, t, ts, Q, M, deriv ? &Dt : nullptr);

    const Real tth = 2.0f * theta * Deg;
    rf.REFS(k, 2, n) = sp_shift + ts + tth;
    rf.REFS(k, 4, n) = 1.0f / std::sqrt(Q);
    const Real P = rf.REFS(k, 2, n);
    // The intensity factor follows the reflection: a refined cell does not keep that of its start.
    Follow_Intensity_Factor(k, n, p, sin2, sn, c, P, w);

    // Widths.
    const Real displaced = P + m.Globals.Pattern_Par(2, n) * (Cos2T_Shift(n) ? c2t : c) + m.Globals.Pattern_Par(3, n) * s2t;
    const bool shp1 = code == 11 && displaced <= 90.0f, shp2 = code == 11 && !shp1;
    Width_State ws;
    Real HG2 = Up * tan2 + V * t + W + rf.GGI(k, n) + sp_hg2 + gsize / cos2 + L * L;
    if (shp1) HG2 += par(41) / tan2;
    if (HG2 < 0.0f) {
        Repair_Message(" => Square of FWHM(G) < 0 at 2theta: ", P, p, " -> Fixing to HG=1.0e-10");
        rf.HALFG(k, n) = Fixed_Width;
        neg_g = ws.hg_fixed = true;
    } else {
        rf.HALFG(k, n) = std::sqrt(HG2);
    }
    Real H = rf.HALFG(k, n);
    if (code == 7) {
        const Real HL = sp_hl + rf.CCI(k, n) + Xp * t + Yp / c;
        if (HL < 0.0f) {
            Repair_Message(" => Lorentzian FWHM < 0 at 2theta: ", P, p, " -> Fixing to HL=1.0e-10");
            rf.HALFL(k, n) = Fixed_Width;
            neg_l = ws.hl_fixed = true;
        } else {
            rf.HALFL(k, n) = HL;
        }
        Real eta = 0.0f;
        TCH_FWHM_Eta(rf.HALFG(k, n), rf.HALFL(k, n), H, eta);
        rf.GAM(k, n) = eta;
    }
    if (code == 11) {
        Real HR2 = (par(46) + S) * tan2 + par(47) * t + par(48) + gsize / cos2;
        if (shp2) HR2 += par(42) / tan2;
        ws.hr_fixed = HR2 < 0.0f;
        rf.HALFL(k, n) = ws.hr_fixed ? Fixed_Width : std::sqrt(HR2);
    }
    rf.REFS(k, 1, n) = H;

    // Intensity.
    const Param_Role_Table& table = Parameter_Roles(p, n);
    const bool angle_paths = point_derivs && table.Angle_Refined;
    const Reflection_F2 r2 = Own_Or_Twin_F2(k, n, p, f, h, Q / 4.0f, angle_paths && table.Cell_Refined);
    Real F2 = r2.F2;
    const Real f2_log_slope = r2.log_slope;
    Preferred_Orientation_CW(n, w, k, p, Q, Q / 4.0f, h, M, sin2, F2, deriv ? 1 : 0);
    const Real I = F2, scale = par(1), IS = I * scale;
    const CW_Peak_Shape shape = Set_CW_Peak_Shape(k, n, t, T2);

    if (deriv) {
        // D(q) = I Scale d(quantity of q's role)/dq, each slot's derivative times its multiplier.
        Reflection_Derivatives rd(npar, p, n, scale, 1.0f);
        const Integer top = rd.Top();
        // Quantities that move the Bragg position also move the displacement terms with it.
        const Real IP = IS * shape.dpos_dtth;
        rd.Slot(1, I);
        if (const Integer model = pp.ModS(p); model == 1 || model == -1 || model == 2) {
            rd.Slot(38, Dt[0] * IP);
        } else if (model != 0) {
            for (Integer j = 1; j <= 21; ++j) rd.Slot(63 + j, Dt[static_cast<std::size_t>(j - 1)] * IP);
        }
        // d(2theta)/dQ in degrees: 57.29578 lambda^2 / (4 sin(theta) cos(theta)).
        const Real fq = IS * Deg * lambda * lambda / (4.0f * sn * c);
        rd.Q_Paths(h, M, satellite, ivk, fq);
        rd.Slot(su, IS * tan2);
        rd.Slot(su + 1, IS * t);
        rd.Slot(su + 2, IS);
        rd.Slot(34, IS / cos2);
        if (code == 7) {
            for (Integer j = 1; j <= 15; ++j) rd.Slot(17 + j, IS * Ds[static_cast<std::size_t>(j - 1)]);
            rd.Slot(33, IS);
            rd.Slot(15, IS * t);
            rd.Slot(16, IS / c);
            for (Integer j = 1; j <= 9; ++j) rd.Slot(50 + j, IS * Dz[static_cast<std::size_t>(j - 1)] / c);
            if (shape.asym_on) {
                rd.Slot(41, IS);
                rd.Slot(42, IS);
            }
        } else {
            for (Integer j = 1; j <= 15; ++j) rd.Slot(17 + j, IS * Ds[static_cast<std::size_t>(j - 1)] * tan2);
            if (code == 11) {
                rd.Slot(46, IS * tan2);
                rd.Slot(47, IS * t);
                rd.Slot(48, IS);
                rd.Slot(49, IS);
                rd.Slot(50, IS * P);
                if (shp1) rd.Slot(41, IS / tan2);
                if (shp2) rd.Slot(42, IS / tan2);
            }
            if (code == 4 || code == 5 || code == 6 || code == 11 || code == 12) rd.Slot(17, IS);
            if (code == 5 || code == 11 || code == 12) rd.Slot(33, IS * H);
            if (code == 4) {
                rd.Slot(15, IS);
                rd.Slot(16, IS);
                rd.Slot(41, IS);
                rd.Slot(42, IS);
            } else if (code == 5 || code == 11 || code == 12) {
                rd.Slot(15, IS * P);
            } else if (code == 6) {
                rd.Slot(15, IS * 100.0f / P);
                rd.Slot(16, IS * 10000.0f / (P * P));
            }
            if (code == 12 && shape.asym_on) {
                rd.Slot(41, IS);
                rd.Slot(42, IS);
            }
        }
        if (special) {
            rd.Slot(K, IS);
            rd.Slot(K + 2, IS * shape.dpos_dtth);
            if (code == 7) {
                rd.Slot(K + 1, IS);
                rd.Slot(K + 3, IS * tan2);
                rd.Slot(K + 4, IS / c);
            }
        }
        rd.Global(1, IS);
        rd.Global(2, IS * shape.disp_cos);
        rd.Global(3, IS * shape.disp_sin);
        rd.Global(9, IS * 114.59155f * t / lambda);
        rd.Slot(95, IS);
        rd.Slot(96, IS * shape.disp_cos);
        rd.Slot(97, IS * shape.disp_sin);
        if (shape.asym_on) {
            rd.Slot(14, -IS / t);
            rd.Slot(35, -IS / t);
            rd.Slot(36, -IS / T2);
            rd.Slot(37, -IS / T2);
        }
        auto& ring_d = m.Refined.DERSTO;
        for (Integer q = 1; q <= top; ++q) ring_d(s, q) = D(q);
    }

    // The profile over the points its window reaches, with the role factors of each.
    const Real refs3 = rf.REFS(k, 3, n);
    slot.area = IS * refs3;
    pool.d.clear();
    pool.entries.clear();
    if (point_derivs) {
        const std::size_t top = static_cast<std::size_t>(std::clamp<Integer>(npar, 0, static_cast<Integer>(D.extent(1))));
        pool.d.assign((top + lanes::Lanes - 1) / lanes::Lanes * lanes::Lanes, 0.0f);
        for (std::size_t q = 1; q <= top; ++q) pool.d[q - 1] = D(static_cast<Integer>(q)) * refs3;
        Special_Roles sr;
        if (special) sr = Special_Reflection_Roles(table, p, n, K, shape.asym_on);
        Reflection_Role_Entries(table, shape.asym_on, special ? &sr : nullptr, std::span<const Real>(pool.d.data(), top),
                                pool.entries);
    }
    // Only the factors the entries read are kept: fewer bytes a point to write and read back.
    std::vector<Param_Role>& roles = pool.roles;
    roles.clear();
    pool.lane_role.assign(pool.d.size(), 0);
    for (const Role_Entry& e : pool.entries) {
        auto at = std::find(roles.begin(), roles.end(), e.role);
        if (at == roles.end()) {
            roles.push_back(e.role);
            at = roles.end() - 1;
        }
        pool.lane_role[static_cast<std::size_t>(e.q - 1)] = static_cast<std::int32_t>(at - roles.begin() + 1);
    }
    slot.stride = static_cast<std::uint32_t>(roles.size() + 1);
    if (code == 7) {
        ws.tch.HG = rf.HALFG(k, n);
        ws.tch.HL = rf.HALFL(k, n);
        ws.tch.HG_fixed = ws.hg_fixed;
        ws.tch.HL_fixed = ws.hl_fixed;
        TCH_Derivatives(ws.tch.HG, ws.tch.HL, H, ws.tch.dH_dHG, ws.tch.dH_dHL, ws.tch.deta_dHG, ws.tch.deta_dHL);
        ws.tch.t = t;
        ws.tch.S = S;
        ws.tch.xi = xi;
    }
    // The paths of the Bragg angle, per degree of 2theta.
    Angle_Chain chain;
    if (angle_paths) {
        constexpr Real r = 1.0f / 114.59155f;  // d theta / d 2theta, theta in radians
        const Real sec2 = 1.0f / cos2;
        chain.pos = shape.dpos_dtth;
        chain.hg2 = r * ((2.0f * Up * t + V) * sec2 + 2.0f * gsize * t / cos2);
        if (shp1) chain.hg2 -= r * 2.0f * par(41) * sec2 / (tan2 * t);
        if (code == 7) chain.hl = r * (Xp * sec2 + Yp * t / c);
        if (code == 11) {
            chain.hr2 = r * ((2.0f * (par(46) + S) * t + par(47)) * sec2 + 2.0f * gsize * t / cos2);
            if (shp2) chain.hr2 -= r * 2.0f * par(42) * sec2 / (tan2 * t);
            chain.eta_r = par(50);
        }
        if (code == 5 || code == 11 || code == 12) chain.eta = X;
        if (code == 6) chain.eta = -100.0f * X / (P * P) - 20000.0f * Y / (P * P * P);
        if (code == 4) {
            chain.off4 = r * par(41) * sec2 / t;  // the offset P41 tan(theta): P41's factor has tan(theta)
            chain.wm4 = r * par(42) * sec2;
        }
        if (shape.asym_on) {
            // A = (A1 Fa + A2 Fb) / tan(theta) + (A3 Fa + A4 Fb) / tan(2theta)
            const Real dct = r / sin2, dc2t = r * 2.0f / (s2t * s2t);
            chain.fa = shape.asym[0] * dct + shape.asym[2] * dc2t;
            chain.fb = shape.asym[1] * dct + shape.asym[3] * dc2t;
        }
        chain.f2 = f2_log_slope * r * 4.0f * s2t / (lambda * lambda);
        chain.lp = Intensity_Correction_Slope(p, n, sin2, P, w);
    }
    const Integer npts = ps.NPTS(n);
    const Real wdt = ps.Wdt(n);
    const Real width_right = code == 11 ? shape.HR : H;
    slot.lo = 1;
    slot.hi = 0;
    if (H > 0.0f && std::isfinite(shape.pos) && npts >= 1) {
        slot.lo = std::clamp<Integer>(Abscissa_To_Point(n, shape.pos - wdt * H) - 1, 1, npts);
        slot.hi = std::clamp<Integer>(Abscissa_To_Point(n, shape.pos + wdt * width_right) + 1, 1, npts);
    }
    const std::size_t count = slot.hi >= slot.lo ? static_cast<std::size_t>(slot.hi - slot.lo + 1) : 0;
    // Only the window's points are read (and only those inside): what a block's memory held
    // before is left, not cleared.
    if (count > 0) Take_Window(slot, static_cast<std::size_t>(s - 1), k, count, point_derivs);
    Profile_Arguments& a = m.Profile_Args;
    const Real wdt2 = wdt * wdt;
    const bool no_asymmetry = !shape.asym_on || std::all_of(std::begin(shape.asym), std::end(shape.asym),
                                                            [](Real v) { return v == 0.0f; });
    if (!point_derivs && code == 5 && no_asymmetry) {
        // A calculated pattern of the plain pseudo-Voigt: the loop below with its constants
        // held (the same numbers: Profile_Value of code 5, an asymmetry factor of 1, which
        // 1 - 0 Fa - 0 Fb is too).
        const Real eta = a.ETA_CUR(a.Prof_Phase, n), ph = a.Prof_H;
        Real* const window = slot.value;
        const std::size_t lanes_count = (count + lanes::Lanes - 1) / lanes::Lanes * lanes::Lanes;
        std::fill(window, window + lanes_count, shape.pos);
        for (std::size_t j = 0; j < count; ++j) window[j] = m.Points.TXV(slot.lo + static_cast<Integer>(j), n);
        PV_Window(window, lanes_count, count, slot.inside, shape.pos, H, wdt2, eta, ph);
        Integer last_inside = 0;
        for (std::size_t j = count; j-- > 0;) {
            if (slot.inside[j]) {
                last_inside = slot.lo + static_cast<Integer>(j);
                break;
            }
        }
        counts.profile_points += std::count(slot.inside, slot.inside + count, 1);
        if (last_inside != 0) {
            a.Prof_X = m.Points.TXV(last_inside, n);
            a.Prof_Delta = a.Prof_X - shape.pos;
            a.Prof_Dlog = 0.0f;
        }
        slot.k = k;
        slot.n = n;
        return;
    }
    if (point_derivs && (code == 5 || (code == 7 && (!shape.asym_on || a.Prof_Asym_On)))) {
        Fused_Window_Lanes(slot, n, shape, H, wdt2, xi, ws, angle_paths, chain, counts.profile_points);
        slot.k = k;
        slot.n = n;
        return;
    }
    if (point_derivs && code == 7) {
        Fused_Window(slot, n, shape, H, wdt2, xi, ws, angle_paths, chain, counts.profile_points);
        slot.k = k;
        slot.n = n;
        return;
    }
    for (Integer i = slot.lo; i <= slot.hi; ++i) {
        const std::size_t j = static_cast<std::size_t>(i - slot.lo);
        const Real x = m.Points.TXV(i, n);
        const Real delta = x - shape.pos;
        const Real hs = code == 11 && delta > 0.0f ? shape.HR : H;
        const Real xr = delta * delta / (hs * hs);
        if (!(xr <= wdt2)) continue;
        slot.inside[j] = 1;
        a.Prof_Delta = delta;
        a.Prof_X = x;
        // Without point derivatives the value alone (the same number, no derivative sums).
        const Real omega = point_derivs ? Profile_Function(n, code, xr, shape.pos) : Profile_Value(n, code, xr, shape.pos);
        ++counts.profile_points;
        const Asymmetry_Terms as = CW_Asymmetry(shape, delta);
        if (!point_derivs) {
            slot.value[j] = omega * as.a;
            continue;
        }
        Role_Factors g;
        if (code == 7 || code == 12) {
            const Peak_Point pt = Block_Peak_Point(a, omega, H, as);
            g = code == 7 ? TCH_Role_Factors(pt, ws.tch) : PV_Role_Factors(pt, xi, ws.hg_fixed);
        } else {
            g = Other_Role_Factors(n, shape, omega, a.Prof_Dlog, xr, delta, as, xi, ws);
        }
        if (angle_paths) Apply_Angle_Chain(g, chain);
        Real* kept = &slot.g[j * slot.stride];
        kept[0] = g[0];
        for (std::size_t r = 0; r < roles.size(); ++r) kept[r + 1] = g[static_cast<std::size_t>(roles[r])];
        slot.value[j] = g[0];
    }
    slot.k = k;
    slot.n = n;
}

}  // namespace

namespace {

// Calls f(k, line, j) for each reflection first..last of the ring whose window holds point i
// inside, in that order (the slot index steps round the ring instead of a division per
// reflection), j the point's place in the window.
template <class F>
void For_Point_Slots(const std::vector<Slot_Line>& lines, Integer first, Integer last, Integer i, Integer n, F&& f)
{
    // The arrays held in locals: the caller's stores of pointers would otherwise have them
    // loaded again at every reflection.
    const Slot_Span* const spans = Slot_Spans().data();
    const Slot_Line* const line = lines.data();
    const std::size_t size = Slot_Spans().size();
    const std::int32_t plain = 2 * n, gappy = 2 * n + 1;
    std::size_t s = static_cast<std::size_t>(first % static_cast<Integer>(size));
    for (Integer k = first; k <= last; ++k) {
        const std::size_t at = s;
        const Slot_Span& sp = spans[at];
        if (++s == size) s = 0;
        if (sp.k != k || i < sp.lo || i > sp.hi || (sp.n_gappy != plain && sp.n_gappy != gappy)) continue;
        const Slot_Line& r = line[at];
        const std::size_t j = static_cast<std::size_t>(i - r.window_lo);
        if (sp.n_gappy == plain || r.inside[j]) f(k, r, j);
    }
}

// A reflection whose window holds the point inside: its line, the point's place in the window, and
// the profile there with the reflection's area, read once.
struct Point_Hit {
    const Slot_Line* line;
    std::uint32_t j;
    Integer k;
    Real value, area;
    const Real* row() const { return line->g + std::size_t{j} * line->stride; }
};

std::vector<Point_Hit>& Point_Hits()
{
    static std::vector<Point_Hit> hits;
    return hits;
}

// The role factors of lanes role of a point's row, in a register when the row fits one.
[[gnu::always_inline]] inline lanes::V8 Row_Factors(lanes::V8 row, lanes::I8 role)
{
#if defined(__clang__)
    // Clang has no shuffle by a run-time mask; lane by lane, with the mask's wrap.
    lanes::V8 g;
    for (std::size_t l = 0; l < lanes::Lanes; ++l) g[l] = row[role[l] & (lanes::Lanes - 1)];
    return g;
#else
    return __builtin_shuffle(row, role);
#endif
}

// G blocks of eight parameters from b on: their sums held in lanes across the hits. The loop over
// the blocks is unrolled, so that the sums stay in registers rather than a chain through memory.
template <std::size_t G>
[[gnu::always_inline]] inline void Sum_Block_Group(const Point_Hit* hits, std::size_t count, Real* deriv,
                                                   std::size_t npar, std::size_t b)
{
    using namespace lanes;
    V8 acc[G];
    for (std::size_t u = 0; u < G; ++u) {
        const std::size_t at = b + u * Lanes, width = std::min(Lanes, npar - at);
        acc[u] = Splat(0.0f);
        std::memcpy(&acc[u], deriv + at, width * sizeof(Real));
    }
    for (std::size_t h = 0; h < count; ++h) {
        const Slot_Line& p = *hits[h].line;
        if (b >= p.d_size) continue;
        const Real* const r = hits[h].row();
        // A row of up to eight factors is permuted in a register; a longer one is gathered.
        const bool in_register = p.stride <= Lanes;
        const V8 row = in_register ? Load8(r) : Splat(0.0f);
#pragma GCC unroll 4
        for (std::size_t u = 0; u < G; ++u) {
            const std::size_t at = b + u * Lanes;
            if (at >= p.d_size) break;
            const V8 d = Load8(p.d + at);
            I8 role;
            std::memcpy(&role, p.lane_role + at, sizeof role);
            V8 g;
            if (in_register) [[likely]] {
                g = Row_Factors(row, role);
            } else {
                for (std::size_t l = 0; l < Lanes; ++l) g[l] = r[role[l]];
            }
            acc[u] += d * g;
        }
    }
    for (std::size_t u = 0; u < G; ++u) {
        const std::size_t at = b + u * Lanes, width = std::min(Lanes, npar - at);
        std::memcpy(deriv + at, &acc[u], width * sizeof(Real));
    }
}

// DERIV(1..npar) += for each hit, d(q) g[role(q)] (g0 for the intensity kind), the sums of up to
// 32 parameters held in lanes across the hits instead of going through memory each time: one
// fused multiply-add a term, where Distribute_Role_Factors rounds its two terms on their own.
BREMTOK_WIDE_CLONES
void Sum_Point_Derivatives(const Point_Hit* hits, std::size_t count, Real* deriv, std::size_t npar)
{
    using namespace lanes;
    for (std::size_t b = 0; b < npar; b += 4 * Lanes) {
        switch ((npar - b + Lanes - 1) / Lanes) {
        case 1: Sum_Block_Group<1>(hits, count, deriv, npar, b); break;
        case 2: Sum_Block_Group<2>(hits, count, deriv, npar, b); break;
        case 3: Sum_Block_Group<3>(hits, count, deriv, npar, b); break;
        default: Sum_Block_Group<4>(hits, count, deriv, npar, b); break;
        }
    }
}

}  // namespace

void Accumulate_Point_CW(Integer i, Integer n, Real x)
{
    Job_Model& m = Job();
    CW_Counts& counts = CW_Pattern_Counts();
    ++counts.points;
    const bool calculate_only = std::abs(m.Patterns.Job(n)) >= 2;
    Real* deriv = Cleared_Point_Derivatives(n);
    const bool derivs = deriv != nullptr;
    m.Profile_Args.Prof_X = x;
    Pool().last_point = i;

    const Integer first = m.Statistics.Refl_First_Cur, last = m.Statistics.Refl_Last_Cur;
    const std::vector<Slot_Line>& ring = Slot_Lines();
    const Integer maxoverl = static_cast<Integer>(Slot_Spans().size());
    Real yc = 0.0f;
    // The hits written through a local pointer into room for every reflection of the point.
    std::vector<Point_Hit>& room = Point_Hits();
    const std::size_t most = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
    if (room.size() < most) room.resize(most);
    Point_Hit* const hit = room.data();
    std::size_t nh = 0;
    Partition_Sums& sums = Kept_Partition_Sums(n);
    if (first != 0 && maxoverl > 0 && !derivs && !sums.kept) {
        // A calculated pattern alone: the sum is all a point needs of its reflections.
        For_Point_Slots(ring, first, last, i, n, [&](Integer, const Slot_Line& r, std::size_t j) { yc += r.area * r.value[j]; });
    } else if (first != 0 && maxoverl > 0) {
        For_Point_Slots(ring, first, last, i, n,
                        [&](Integer k, const Slot_Line& r, std::size_t j) {
                            hit[nh++] = {&r, static_cast<std::uint32_t>(j), k, r.value[j], r.area};
                        });
        // YC in a pass of its own, in four partial sums: the additions need not wait on each other.
        Real part[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::size_t h = 0;
        for (; h + 4 <= nh; h += 4)
            for (std::size_t u = 0; u < 4; ++u) part[u] += hit[h + u].area * hit[h + u].value;
        for (std::size_t u = 0; h < nh; ++h, ++u) part[u] += hit[h].area * hit[h].value;
        yc = (part[0] + part[1]) + (part[2] + part[3]);
        if (derivs) {
            for (const Point_Hit& p : std::span<const Point_Hit>(hit, nh)) counts.derivative_points += p.line->d == nullptr ? 0 : 1;
            Sum_Point_Derivatives(hit, nh, deriv,
                                  static_cast<std::size_t>(m.Flags.N_Refined_Params));
        }
    }
    if (derivs) Add_Background_Derivatives(i, n, x, deriv);
    m.Points.YC(i, n) = yc;
    if (sums.kept && first != 0 && maxoverl > 0) {
        // The R-factors' partition, with the expressions they had when they summed it themselves.
        // The point's share obs / yc divided once for all its reflections.
        const Real step = Point_Step(n, i), obs = m.Points.Y(i, n) - Background_At_Point(i, n);
        const bool divide = std::abs(yc) > 1.0e-6f * m.Patterns.Ymax(n);
        const Real share = divide ? obs / yc : 1.0f;
        for (const Point_Hit& h : std::span<const Point_Hit>(hit, nh)) {
            const std::size_t k = static_cast<std::size_t>(h.k);
            if (k >= sums.omega.size()) continue;  // beyond the pattern's reflections: none read
            const Real omega = step * h.value;
            sums.omega[k] += omega;
            sums.ratio[k] += divide ? omega * share : omega;
        }
    }
    if (calculate_only) return;

    Add_Point_Observation(i, n, yc);
}

}  // namespace bremtok::engine
