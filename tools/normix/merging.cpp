// Normix's merging of equivalents: the sorted list walked once, each reference scanning the
// 0.2 window after it, with the arms of the star tested first in propagation-vector mode.
#include "tools/normix/merging.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/symmetry_state.h"

namespace bremtok::normix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace mg = halvane::mathgen;
namespace refl = halvane::reflections;
using halvane::math3d::Mat3_I;

Vec3_SP As_Real(const Vec3_I& h)
{
    return {static_cast<float>(h[0]), static_cast<float>(h[1]), static_cast<float>(h[2])};
}

// The first arm l (from 1) for which h - k_l is integral, with its integer indices; 0 and the
// nearest integers of h when none fits.
int Arm_Of(const Vec3_SP& h, const halvane::kvectors::Propagation_Vector_Group_Type& gk, Vec3_I& integer)
{
    for (int l = 1; l <= gk.Num_Arms; ++l) {
        const Vec3_SP& k = gk.Star_Arms[static_cast<std::size_t>(l - 1)];
        const Vec3_SP d{h[0] - k[0], h[1] - k[1], h[2] - k[2]};
        if (mg::Is_Integer_Vector(d)) {
            integer = Nearest_Integers(d);
            return l;
        }
    }
    integer = Nearest_Integers(h);
    return 0;
}

// The equivalence test of the integer mode as a comparison of orbit keys: the rotations the
// test runs over (the reduced operators, with the inverted ones of a centrosymmetric group),
// with their negatives when Friedel mates are merged, form a group, so h2 is an image of h1 when
// both have the same least image. An index within Hkl_Eps of no integer matches no image. Usable
// only when the rotations close into a group and every index is small enough for exact floats;
// otherwise the test runs as written.
constexpr std::uint64_t No_Key = ~std::uint64_t{0};

struct Orbit_Keys {
    bool usable = false;
    std::vector<std::uint64_t> reference;  // least image of the nearest integers, packed
    std::vector<unsigned char> off;        // 1 when farther than Hkl_Eps from them
    // The key as a candidate: No_Key for an index off the integers.
    std::uint64_t Candidate(std::size_t i) const { return off[i] ? No_Key : reference[i]; }
};

// Three components below 2^20 in magnitude in 21 bits each.
std::uint64_t Packed(const Vec3_I& h)
{
    constexpr std::int64_t Offset = std::int64_t{1} << 20;
    return static_cast<std::uint64_t>(h[0] + Offset) << 42 | static_cast<std::uint64_t>(h[1] + Offset) << 21 |
           static_cast<std::uint64_t>(h[2] + Offset);
}

// The packed key of the least image (h, then k, then l): packing keeps that order for
// components below 2^20, so the least key is the key of the least image. Packing is linear in
// the components and an image is linear in h, so the key of an image is Packed({0, 0, 0}) plus
// h's components times the packed rows of the rotation, in arithmetic modulo 2^64 whose result
// lies below 2^63.
using Packed_Rows = std::array<std::uint64_t, 3>;

Packed_Rows Rows_Of(const Mat3_I& r)
{
    Packed_Rows p{};
    for (int a = 0; a < 3; ++a)
        p[a] = static_cast<std::uint64_t>(std::int64_t{r[a][0]}) * (std::uint64_t{1} << 42) +
               static_cast<std::uint64_t>(std::int64_t{r[a][1]}) * (std::uint64_t{1} << 21) +
               static_cast<std::uint64_t>(std::int64_t{r[a][2]});
    return p;
}

std::uint64_t Least_Image_Key(const Vec3_I& h, const std::vector<Packed_Rows>& rows)
{
    const std::uint64_t origin = Packed({0, 0, 0});
    const std::uint64_t h0 = static_cast<std::uint64_t>(std::int64_t{h[0]}), h1 = static_cast<std::uint64_t>(std::int64_t{h[1]}),
                        h2 = static_cast<std::uint64_t>(std::int64_t{h[2]});
    std::uint64_t best = No_Key;
    for (const Packed_Rows& p : rows) best = std::min(best, origin + h0 * p[0] + h1 * p[1] + h2 * p[2]);
    return best;
}

// Indices below this in magnitude: their images under rotations of entries of at most 4 are
// exact in single precision and stay below 2^20.
constexpr float Largest_Small = 5.0e4f;

// Nint of |x| < 2^23, in line (a call costs more than the rounding): the truncation and the
// remainder are exact, halves go away from zero.
[[gnu::always_inline]] inline int Nearest_Small(float x)
{
    const int t = static_cast<int>(x);
    const float rest = x - static_cast<float>(t);
    return rest >= 0.5f ? t + 1 : (rest <= -0.5f ? t - 1 : t);
}

// Nearest_Integers of indices the orbit keys took (each below 5E4).
[[gnu::always_inline]] inline Vec3_I Nearest_Small(const Vec3_SP& h)
{
    return {Nearest_Small(h[0]), Nearest_Small(h[1]), Nearest_Small(h[2])};
}

// Each index within Hkl_Eps of an integer.
bool On_Integers(const Vec3_SP& h)
{
    const Vec3_I m = Nearest_Integers(h);
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(static_cast<float>(m[a]) - h[a]) <= refl::Hkl_Eps)) return false;
    return true;
}

std::vector<Mat3_I> Equivalence_Rotations(const halvane::symmetry::Space_Group_Type& spg, bool friedel)
{
    int n = spg.Num_Reduced_Ops;
    if (refl::Is_Centrosymmetric(spg)) n = std::min(2 * n, std::max(spg.Multiplicity, n));
    if (n <= 0 || static_cast<std::size_t>(n) > spg.Ops.size()) return {};
    std::vector<Mat3_I> rots;
    const auto add = [&](const Mat3_I& r) {
        if (std::find(rots.begin(), rots.end(), r) == rots.end()) rots.push_back(r);
    };
    for (int i = 0; i < n; ++i) {
        const Mat3_I& r = spg.Ops[static_cast<std::size_t>(i)].Rot;
        add(r);
        if (friedel) {
            Mat3_I m{};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) m[a][b] = -r[a][b];
            add(m);
        }
    }
    for (const Mat3_I& r : rots)
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (std::abs(r[a][b]) > 4) return {};
    // Closed under products: then the images of h form its orbit.
    for (const Mat3_I& x : rots)
        for (const Mat3_I& y : rots) {
            Mat3_I p{};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) p[a][b] = x[a][0] * y[0][b] + x[a][1] * y[1][b] + x[a][2] * y[2][b];
            if (std::find(rots.begin(), rots.end(), p) == rots.end()) return {};
        }
    return rots;
}

Orbit_Keys Make_Orbit_Keys(const Observations& o, const halvane::symmetry::Space_Group_Type& spg, bool friedel)
{
    Orbit_Keys k;
    const std::vector<Mat3_I> rots = Equivalence_Rotations(spg, friedel);
    if (rots.empty()) return k;
    std::vector<Packed_Rows> rows;
    for (const Mat3_I& r : rots) rows.push_back(Rows_Of(r));
    const int n = o.size();
    // Filled in order, not cleared first: fresh pages are touched once.
    k.reference.reserve(static_cast<std::size_t>(n));
    k.off.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vec3_SP& h = o.hkl[static_cast<std::size_t>(i)];
        for (float c : h)
            if (!(std::fabs(c) < Largest_Small)) return Orbit_Keys{};
        // Each component in a scalar of its own: through the array they went by memory.
        const int m0 = Nearest_Small(h[0]), m1 = Nearest_Small(h[1]), m2 = Nearest_Small(h[2]);
        const auto near = [](int m, float c) { return !(std::fabs(static_cast<float>(m) - c) > refl::Hkl_Eps); };
        const bool on = near(m0, h[0]) & near(m1, h[1]) & near(m2, h[2]);
        const std::uint64_t key = Least_Image_Key({m0, m1, m2}, rows);
        k.reference.push_back(key);
        k.off.push_back(on ? 0 : 1);
    }
    k.usable = true;
    return k;
}

// The records of one unit written in blocks: a listing of hundreds of thousands of lines spends
// its time formatting, not passing lines one by one. A failed write stays on the unit, whose
// close then fails.
struct Listing {
    io::Record_Blocks blocks;

    explicit Listing(int u) { blocks.unit = u; }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() { Flush(); }
    void Add(std::string_view format, std::initializer_list<io::Out_Item> items)
    {
        io::Format_Append(blocks.block, format, items);
        blocks.End_Record();
    }
    void Flush() { blocks.Finish(); }
};

void Write_Member(Listing& out, const Normix_Job& job, int i, const Vec3_I& h, int ivk)
{
    const Observations& o = job.obs;
    const std::size_t k = static_cast<std::size_t>(i - 1);
    // The gaps as skips, not blank texts: a line of hundreds of thousands takes an item fewer.
    if (job.settings.kvec_given)
        out.Add("(i8,3f8.4,18x,2f12.3,3x,3i4,i5,i12,f10.4)", {i, o.hkl[k][0], o.hkl[k][1], o.hkl[k][2], o.inten[k], o.sigma[k],
                                                              h[0], h[1], h[2], ivk, o.numor[k], o.angles[k][0]});
    else
        out.Add("(i8,3i4,18x,2f12.3,i12,f10.4)", {i, h[0], h[1], h[2], o.inten[k], o.sigma[k], o.numor[k], o.angles[k][0]});
}

// A group's sum of weights 1/sigma^2 (inverse: each member's, in member order), weighted mean,
// sigma and whether a member strays from the mean, in a call of its own so that the sums stay
// in registers.
struct Moments {
    float weight = 0.0f, mean = 0.0f, sig = 0.0f;
    int dubious = 0;
};

[[gnu::noinline]] Moments Group_Moments(const Observations& o, std::span<const int> members, std::span<const float> inverse,
                                         const Normix_Settings& s)
{
    Moments r;
    float ssum = inverse[0];
    for (std::size_t a = 1; a < inverse.size(); ++a) ssum += inverse[a];
    r.weight = ssum;
    float mean = 0.0f;
    for (std::size_t a = 0; a < members.size(); ++a) {
        const std::size_t k = static_cast<std::size_t>(members[a] - 1);
        mean += inverse[a] / ssum * o.inten[k];
    }
    float var = 0.0f, sig2 = 0.0f, sig1 = 0.0f;
    for (std::size_t a = 0; a < members.size(); ++a) {
        const std::size_t k = static_cast<std::size_t>(members[a] - 1);
        const float w = inverse[a] / ssum;
        if (mean != 0.0f && std::fabs(mean - o.inten[k]) / mean > s.warn_frac) r.dubious = 1;
        var += w * (o.inten[k] - mean) * (o.inten[k] - mean);
        sig2 += o.sigma[k] * o.sigma[k];
        sig1 += o.sigma[k];
    }
    const float ne = static_cast<float>(members.size());
    const float sig_exp = std::sqrt(var);
    const float sig_prop = std::sqrt(sig2) / ne;
    const float sig_mean = sig1 / ne;
    r.mean = mean;
    r.sig = s.stati ? sig_prop : std::max(sig_mean, sig_exp);
    return r;
}

}  // namespace

std::string_view Dubious_Marker(int dubious) { return dubious == 1 ? " <- Dubious reflection" : ""; }

bool Set_Job_Symmetry(Normix_Job& job, std::string& message)
{
    Normix_Settings& s = job.settings;
    if (s.trans_given) {
        io::Write_Formatted(job.out, "(a)", {" => Input indices trasformed with matrix: "});
        const char* left[3] = {"         (Hnew)     (", "         (Knew)  =  (", "         (Lnew)     ("};
        const char* right[3] = {" )   (Hold)", " )   (Kold)", " )   (Lold)"};
        for (int r = 0; r < 3; ++r)
            io::Write_Formatted(job.out, "(a,3f7.2,a)", {left[r], s.trans[r][0], s.trans[r][1], s.trans[r][2], right[r]});
        if (s.kvec_given) {
            s.kvec = halvane::math3d::Matrix_Times_Vector_SP(s.trans, s.kvec);
            io::Write_Formatted(job.out, "(a,3f8.4)", {" => Transformed propagation vector: ", s.kvec[0], s.kvec[1], s.kvec[2]});
        }
    }
    if (!s.control_mode) {
        io::Write_Text(io::Console_Out, " => Give the symbol (H-M,Hall,number) of the space group: ");
        io::Flush_Unit(io::Console_Out);
        std::string answer;
        if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
        s.spg_symbol = std::string(text::Trimmed(text::Adjust_Left(answer))).substr(0, 20);
    }
    io::Write_Formatted(job.out, "(/,a,a)", {" => Input Space Group Symbol: ", text::Trimmed(s.spg_symbol)});
    halvane::symmetry::Clear_Symmetry_Error();
    halvane::symmetry::Set_SpaceGroup(s.spg_symbol, job.spg);
    if (halvane::symmetry::Symmetry_Error) {
        message = " => " + std::string(text::Trimmed(text::Adjust_Left(halvane::symmetry::Symmetry_Error_Message.value))) +
                  " (space group: " + s.spg_symbol + ")";
        return false;
    }
    halvane::symmetry::Write_SpaceGroup_Info(job.spg, job.out);
    if (s.cell_given) halvane::cells::Write_Crystal_Cell(s.cell, job.out);
    if (s.twin) {
        if (!Write_Twin_Law(s.twin_law, job.out, s.cell_given ? &s.cell : nullptr, message)) return false;
        if (!Set_Twin_Space_Group(s.twin_law, job.out, message)) return false;
    }
    if (job.spg.Centring_Kind == 1 && !s.control_mode) {
        io::Write_Text(io::Console_Out, " => Non-centrosymmetric group, is the Friedel law obeyed? (y/n): ");
        io::Flush_Unit(io::Console_Out);
        std::string answer;
        if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
        if (!answer.empty() && (answer[0] == 'n' || answer[0] == 'N')) s.friedel = false;
    }
    if (s.kvec_given) {
        halvane::kvectors::Set_Group_Of_K(s.kvec, job.spg, job.gk);
        halvane::kvectors::Write_Group_Of_K(job.gk, job.out);
    }
    return true;
}

void Group_Observations(Normix_Job& job)
{
    const Normix_Settings& s = job.settings;
    const Observations& o = job.obs;
    Groups& g = job.groups;
    Merge_Statistics& st = job.stats;
    const int n = o.size();
    const bool kmode = s.kvec_given;
    const bool sxd = s.hkl_type == 7;
    job.grp_of.assign(static_cast<std::size_t>(n), 0);
    g = Groups{};
    st = Merge_Statistics{};
    g.members.reserve(static_cast<std::size_t>(n));

    const int step = std::max(100, n / 60);
    int to_report = step;
    float sum_sig = 0.0f;
    std::vector<float> inverse, weight_sum;
    // What each candidate's test needs of it alone, found once instead of once per reference.
    Orbit_Keys keys;
    std::vector<int> arm;
    std::vector<Vec3_I> arm_hkl;
    if (kmode) {
        arm.resize(static_cast<std::size_t>(n));
        arm_hkl.resize(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < arm.size(); ++i) arm[i] = Arm_Of(o.hkl[i], job.gk, arm_hkl[i]);
    } else {
        keys = Make_Orbit_Keys(o, job.spg, s.friedel);
    }
    // The absence test of the small integer indices the keys took, by rotation: their images
    // are exact in single precision, so it gives the test of the indices as reals.
    refl::Absence_Plan absences;
    if (keys.usable) {
        absences = refl::Make_Absence_Plan(job.spg);
        for (const Mat3_I& r : absences.rotations)
            for (const auto& row : r)
                for (int x : row)
                    if (std::abs(x) > 4) keys = Orbit_Keys{};
    }
    // With the keys and an ascending list of finite angles, the candidates of a reference that
    // can pass are the later observations of its key inside the window: each links to the next
    // of its key, and the walk along the links ends where the scan would.
    std::vector<int> next_same;
    if (keys.usable) {
        bool ascending = true;
        for (int i = 0; i < n && ascending; ++i) {
            const float a = o.angles[static_cast<std::size_t>(i)][0];
            ascending = std::isfinite(a) && (i == 0 || o.angles[static_cast<std::size_t>(i - 1)][0] <= a);
        }
        if (ascending) {
            next_same.assign(static_cast<std::size_t>(n), 0);
            // Each observation links to the last one met of its key, walking backwards.
            const auto link = [&](auto&& last_of) {
                for (int i = n; i >= 1; --i) {
                    const std::uint64_t key = keys.Candidate(static_cast<std::size_t>(i - 1));
                    if (key == No_Key) continue;
                    int& last = last_of(key);
                    next_same[static_cast<std::size_t>(i - 1)] = last;
                    last = i;
                }
            };
            // The keys' three packed components span a box; a small box is its own table.
            constexpr std::uint64_t Field_Mask = (std::uint64_t{1} << 21) - 1;
            std::uint64_t lo0 = Field_Mask, lo1 = Field_Mask, lo2 = Field_Mask, hi0 = 0, hi1 = 0, hi2 = 0;
            for (std::size_t i = 0; i < keys.reference.size(); ++i) {
                if (keys.off[i]) continue;
                const std::uint64_t key = keys.reference[i];
                const std::uint64_t v0 = key >> 42, v1 = key >> 21 & Field_Mask, v2 = key & Field_Mask;
                lo0 = std::min(lo0, v0), hi0 = std::max(hi0, v0);
                lo1 = std::min(lo1, v1), hi1 = std::max(hi1, v1);
                lo2 = std::min(lo2, v2), hi2 = std::max(hi2, v2);
            }
            const std::array<std::uint64_t, 3> lo{lo0, lo1, lo2}, hi{hi0, hi1, hi2};
            const std::uint64_t s1 = hi[1] - lo[1] + 1, s2 = hi[2] - lo[2] + 1;
            const std::uint64_t box = lo[0] > hi[0] ? 0 : (hi[0] - lo[0] + 1) * s1 * s2;  // below 2^63
            if (box <= 4 * static_cast<std::uint64_t>(n)) {
                std::vector<int> last(static_cast<std::size_t>(box), 0);
                link([&](std::uint64_t key) -> int& {
                    return last[static_cast<std::size_t>((((key >> 42) - lo[0]) * s1 + ((key >> 21 & Field_Mask) - lo[1])) * s2 +
                                                         ((key & Field_Mask) - lo[2]))];
                });
            } else {
                // An open table at No_Key, at most half full.
                const int bits = std::bit_width(static_cast<unsigned>(2 * n));
                std::vector<std::uint64_t> slot_key(std::size_t{1} << bits, No_Key);
                std::vector<int> slot_last(slot_key.size(), 0);
                const std::size_t mask = slot_key.size() - 1;
                link([&](std::uint64_t key) -> int& {
                    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
                    while (slot_key[at] != No_Key && slot_key[at] != key) at = (at + 1) & mask;
                    slot_key[at] = key;
                    return slot_last[at];
                });
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        const std::size_t ki = static_cast<std::size_t>(i - 1);
        // Every step-th observation, counted down rather than divided for at each one.
        if (--to_report == 0) {
            to_report = step;
            io::Write_Formatted(io::Console_Out, "(a,i10)", {"=> Reflection:", i});
        }
        if (job.grp_of[ki] != 0) continue;
        Vec3_I href{};
        int ivk = 0;
        if (kmode) {
            ivk = arm[ki];
            href = arm_hkl[ki];
        } else {
            href = keys.usable ? Nearest_Small(o.hkl[ki]) : Nearest_Integers(o.hkl[ki]);
            if (keys.usable ? refl::Is_Hkl_Absent_Grouped(href, absences) : refl::Is_Hkl_Absent_R(As_Real(href), job.spg)) {
                ++st.rejected_absences;
                continue;
            }
        }
        const std::size_t first = g.members.size();
        g.ini.push_back(i);
        g.first.push_back(static_cast<int>(first));
        g.ivk.push_back(ivk);
        g.hkl.push_back(href);
        job.grp_of[ki] = i;
        g.members.push_back(i);
        // Each member's 1/sigma^2, formed once for the sums below.
        inverse.clear();
        inverse.push_back(1.0f / (o.sigma[ki] * o.sigma[ki]));
        const std::uint64_t ref_key = keys.usable ? keys.reference[ki] : No_Key;
        // Without a propagation vector, a reference off the integers (an index a transformation
        // left real) is no integer reflection: it gathers none, as it joins none when it is the
        // candidate.
        const bool ref_on = kmode || (keys.usable ? keys.off[ki] == 0 : On_Integers(o.hkl[ki]));

        // The reference's own key links it to the candidates of the walk.
        const bool walk = !next_same.empty() && keys.Candidate(ki) == ref_key;
        const auto next = [&](int j) { return walk ? next_same[static_cast<std::size_t>(j - 1)] : j + 1; };
        for (int j = !ref_on ? 0 : walk ? next_same[ki] : i + 1; j >= 1 && j <= n; j = next(j)) {
            const std::size_t kj = static_cast<std::size_t>(j - 1);
            if (std::fabs(o.angles[kj][0] - o.angles[ki][0]) > 0.2f) break;
            if (sxd && std::fabs(o.lambda[kj] - o.lambda[ki]) > 0.1f) continue;
            bool equivalent = false;
            if (kmode) {
                const int lj = arm[kj];
                if (lj != 0)
                    equivalent = lj == ivk &&
                                 halvane::kvectors::Is_Equivalent_In_Group_Of_K(o.hkl[ki], o.hkl[kj], job.gk, s.friedel);
                else
                    equivalent = ivk == 0 && refl::Is_Hkl_Equivalent_R(o.hkl[ki], o.hkl[kj], job.spg, s.friedel);
            } else if (keys.usable) {
                equivalent = keys.Candidate(kj) == ref_key;
            } else {
                equivalent = refl::Is_Hkl_Equivalent_R(As_Real(href), o.hkl[kj], job.spg, s.friedel);
            }
            if (!equivalent) continue;
            job.grp_of[kj] = i;
            g.members.push_back(j);
            inverse.push_back(1.0f / (o.sigma[kj] * o.sigma[kj]));
        }
        const std::span<const int> members(g.members.data() + first, g.members.size() - first);
        g.fin.push_back(members.back());
        g.neqv.push_back(static_cast<int>(members.size()));
        const Moments m = Group_Moments(o, members, inverse, s);
        const float sig = m.sig;
        g.mean.push_back(m.mean);
        g.sig.push_back(sig);
        g.dubious.push_back(m.dubious);
        weight_sum.push_back(m.weight);
        sum_sig += sig;
    }

    float sum_i = 0.0f, sum_d = 0.0f, num = 0.0f, den = 0.0f;
    for (int gn = 0; gn < g.size(); ++gn) {
        const std::span<const int> members = g.Members(gn);
        if (members.size() < 2) continue;
        // The group's sum of 1/sigma^2, summed in the same order.
        const float c = 1.0f / weight_sum[static_cast<std::size_t>(gn)];
        const float mean = g.mean[static_cast<std::size_t>(gn)];
        for (int m : members) {
            const std::size_t k = static_cast<std::size_t>(m - 1);
            sum_i += o.inten[k];
            sum_d += std::fabs(mean - o.inten[k]);
            num += c * (mean - o.inten[k]) * (mean - o.inten[k]) / (o.sigma[k] * o.sigma[k]);
            den += c * (o.inten[k] / o.sigma[k]) * (o.inten[k] / o.sigma[k]);
            ++st.nobs;
        }
    }
    st.r_internal = 100.0f * sum_d / std::max(sum_i, 1.0f);
    st.r_weighted = 100.0f * std::sqrt(num / std::max(den, 1.0f));
    const int ng = g.size();
    st.average_intensity = ng > 0 ? sum_i / static_cast<float>(ng) : 0.0f;
    st.average_sigma = ng > 0 ? sum_sig / static_cast<float>(ng) : 0.0f;
}

void Write_Merge_Listing(const Normix_Job& job)
{
    const Normix_Settings& s = job.settings;
    const Observations& o = job.obs;
    const Groups& g = job.groups;
    const bool kmode = s.kvec_given;
    if (s.trans_given) {
        io::Write_Formatted(job.out, "(/,a)",
                            {"    DETAILED TREATMENT OF REFLECTIONS USING TRANSFORMED INDICES AS GIVEN ABOVE"});
        io::Write_Formatted(job.out, "(a,/)", {"    " + std::string(74, '=')});
    } else {
        io::Write_Formatted(job.out, "(/,a)", {"    DETAILED TREATMENT OF REFLECTIONS USING INDICES AS IN DATA COLLECTION"});
        io::Write_Formatted(job.out, "(a,/)", {"    " + std::string(69, '=')});
    }
    io::Write_Record(job.out,
                     kmode ? "  No      hr      kr      lr    NEqv   Ini   Fin     <Inten>      Sigma      h   k   l   iv       Numor    2Theta"
                           : "      No   h   k   l  NEqv   Ini   Fin     <Inten>       Sigma       Numor    2Theta");

    Listing out(job.out), rej(job.rej);
    // The indices and arm each observation was grouped with, found again.
    const auto listed = [&](int i, int& ivk) {
        const Vec3_SP& h = o.hkl[static_cast<std::size_t>(i - 1)];
        ivk = 0;
        if (kmode) {
            Vec3_I integer{};
            ivk = Arm_Of(h, job.gk, integer);
            return integer;
        }
        return std::fabs(h[0]) < Largest_Small && std::fabs(h[1]) < Largest_Small && std::fabs(h[2]) < Largest_Small
                   ? Nearest_Small(h)
                   : Nearest_Integers(h);
    };
    const int n = o.size();
    int gn = 0;
    for (int i = 1; i <= n; ++i) {
        const std::size_t ki = static_cast<std::size_t>(i - 1);
        const int ref = job.grp_of[ki];
        if (ref == 0) {
            // Left out as absent.
            int ivk = 0;
            const Vec3_I href = listed(i, ivk);
            rej.Add("(3i4,2f12.3,4f8.2,i12)", {href[0], href[1], href[2], o.inten[ki], o.sigma[ki], o.angles[ki][0],
                                               o.angles[ki][1], o.angles[ki][2], o.angles[ki][3], o.numor[ki]});
            continue;
        }
        if (ref != i) continue;
        const std::size_t gs = static_cast<std::size_t>(gn);
        for (int m : g.Members(gn)) {
            int ivk = 0;
            const Vec3_I h = m == i ? g.hkl[gs] : listed(m, ivk);
            Write_Member(out, job, m, h, m == i ? g.ivk[gs] : ivk);
        }
        const std::string_view marker = text::Trimmed(Dubious_Marker(g.dubious[gs]));
        if (kmode)
            out.Add("(a,3f8.4,3i7,2f12.3,a,/)", {"   =>", o.hkl[ki][0], o.hkl[ki][1], o.hkl[ki][2], g.neqv[gs], g.ini[gs],
                                                 g.fin[gs], g.mean[gs], g.sig[gs], marker});
        else
            out.Add("(a,3i4,i4,2i7,2f12.3,a,/)", {"   =>   ", g.hkl[gs][0], g.hkl[gs][1], g.hkl[gs][2], g.neqv[gs], g.ini[gs],
                                                 g.fin[gs], g.mean[gs], g.sig[gs], marker});
        ++gn;
    }
}

void Merge_Observations(Normix_Job& job)
{
    Group_Observations(job);
    Write_Merge_Listing(job);
}

}  // namespace bremtok::normix
