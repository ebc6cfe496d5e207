// Completion of a magnetic group from the operators of a magnetic CIF.
#include "halvane/magnetic/group_from_mcif_ops.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/base/sorting.h"
#include "halvane/magnetic/magnetic_orbits.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/symmetry/seitz_symbols.h"

namespace halvane::magnetic {
namespace {

using math3d::Mat3_I;
using math3d::Vec3_SP;

const Mat3_I Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Mat3_I Minus_Identity{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

float Norm(const Vec3_SP& t) { return std::fabs(t[0]) + std::fabs(t[1]) + std::fabs(t[2]); }
bool Zero(const Vec3_SP& t) { return Norm(t) < 1.0e-4f; }
int Time_Reversal(const Magnetic_Operator_Type& m) { return static_cast<int>(std::lround(m.Phase)); }

Mat3_I Negated(const Mat3_I& m)
{
    Mat3_I r = m;
    for (auto& row : r)
        for (auto& e : row) e = -e;
    return r;
}

Vec3_SP Reduced(const Vec3_SP& v) { return mathgen::Reduce_Into_Unit_Cell(std::array<float, 3>{v[0], v[1], v[2]}); }

struct Entry {
    symmetry::Symmetry_Operator_Type op;
    Magnetic_Operator_Type mop;
    text::Fixed_Text<Mag_Op_Symbol_Length> sym;
    text::Fixed_Text<Mag_Op_Symbol_Length> msym;
};

// A translation in 24ths of the cell, when it lies within 1e-6 of them and within two cells, and
// the tolerance is 1e-5 to 1e-3: a sum of two such translations, or one turned by a rotation whose
// rows sum to 3 at most in size, or a difference of two, lies within 7e-6 of its 24ths (the file's
// error times the terms and the rounding of five operations below 8), so the tolerance test
// takes it for a whole-cell translation exactly when its 24ths are whole cells. A group's checks
// ask so of the sums of every two of 32 centrings and of every pair of 128 operators: on 24ths
// they cost less than the file's reading; any other list is asked by the tolerance test.
bool In_24ths(const Vec3_SP& t, std::array<int, 3>& g)
{
    if (!(mathgen::Math_Eps >= 9.0e-6f && mathgen::Math_Eps <= 1.0e-3f)) return false;
    for (std::size_t p = 0; p < 3; ++p) {
        const float x = t[p], s = 24.0f * x;
        if (!(std::fabs(x) <= 2.0f)) return false;
        g[p] = static_cast<int>(std::lround(s));
        if (!(std::fabs(s - static_cast<float>(g[p])) <= 24.0e-6f)) return false;
    }
    return true;
}

int Modulo_24(int v) { return ((v % 24) + 24) % 24; }

// The centrings of a list in 24ths, for the test of their closure (In_24ths), when every one and
// every rotation allows it.
class Centring_Grid {
public:
    Centring_Grid(std::span<const Entry> e, std::span<const std::size_t> centrings, std::span<const Entry> rotations,
                  bool anti_given)
    {
        usable_ = true;
        for (const Entry& r : rotations)
            for (const auto& row : r.op.Rot) usable_ = usable_ && std::abs(row[0]) + std::abs(row[1]) + std::abs(row[2]) <= 3;
        for (std::size_t k = 0; k < centrings.size() && usable_; ++k) {
            const Entry& c = e[centrings[k]];
            std::array<int, 3> g{};
            usable_ = In_24ths(c.op.Tr, g);
            tr_.push_back(Time_Reversal(c.mop));
            grid_.push_back(g);
        }
        if (!usable_) return;
        // An integer translation is one of either kind, as the tolerance test takes it (the
        // time-reversed kind only when the list has such centrings).
        plain_.set(0);
        if (anti_given) reversed_.set(0);
        for (std::size_t k = 0; k < grid_.size(); ++k) (tr_[k] == 1 ? plain_ : reversed_).set(Cell(grid_[k]));
    }

    bool Usable() const { return usable_; }

    // Centring a plus centring b (places in the list given) is a centring of their kind.
    bool Sum_In(std::size_t a, std::size_t b) const
    {
        const std::array<int, 3> g{grid_[a][0] + grid_[b][0], grid_[a][1] + grid_[b][1], grid_[a][2] + grid_[b][2]};
        return (tr_[a] * tr_[b] == 1 ? plain_ : reversed_).test(Cell(g));
    }

    // Centring a turned by the rotation is a centring of its kind.
    bool Turned_In(const Mat3_I& r, std::size_t a) const
    {
        std::array<int, 3> g{};
        for (std::size_t p = 0; p < 3; ++p)
            for (std::size_t q = 0; q < 3; ++q) g[p] += r[p][q] * grid_[a][q];
        return (tr_[a] == 1 ? plain_ : reversed_).test(Cell(g));
    }

private:
    static std::size_t Cell(const std::array<int, 3>& g)
    {
        return static_cast<std::size_t>((Modulo_24(g[0]) * 24 + Modulo_24(g[1])) * 24 + Modulo_24(g[2]));
    }

    bool usable_ = false;
    std::vector<std::array<int, 3>> grid_;
    std::vector<int> tr_;
    std::bitset<24 * 24 * 24> plain_, reversed_;
};

// Whether some two entries are one operator modulo whole cells (the rotations and time reversal
// alike, the translations' difference whole cells), told on 24ths from sorted keys (In_24ths);
// nothing when a translation is off them (the pairs are then compared).
std::optional<bool> Repeats_In_24ths(std::span<const Entry> e)
{
    std::vector<std::array<int, 22>> keys(e.size());
    for (std::size_t k = 0; k < e.size(); ++k) {
        std::array<int, 3> g{};
        if (!In_24ths(e[k].op.Tr, g)) return std::nullopt;
        std::array<int, 22>& key = keys[k];
        for (std::size_t p = 0; p < 3; ++p)
            for (std::size_t q = 0; q < 3; ++q) {
                key[3 * p + q] = e[k].op.Rot[p][q];
                key[9 + 3 * p + q] = e[k].mop.Rot[p][q];
            }
        key[18] = Time_Reversal(e[k].mop);
        for (std::size_t p = 0; p < 3; ++p) key[19 + p] = Modulo_24(g[p]);
    }
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

}  // namespace

void Complete_Magnetic_Group_From_Ops(Magnetic_Space_Group_Type& g)
{
    const int n = g.Multiplicity;
    const auto un = static_cast<std::size_t>(std::max(n, 0));
    if (n < 1 || g.Ops.size() < un || g.MOps.size() < un || g.Op_Symbols.size() < un || g.MOp_Symbols.size() < un) {
        Set_Magnetic_Error("The identity operator is not provided in the mCIF file");
        return;
    }
    g.Mag_Type = 1;
    std::vector<float> keys(un);
    for (std::size_t i = 0; i < un; ++i) keys[i] = Norm(g.Ops[i].Tr);
    std::vector<int> index(un);
    mathgen::SORT_R(keys, n, index);
    std::vector<Entry> e(un);
    for (std::size_t i = 0; i < un; ++i) {
        const auto k = static_cast<std::size_t>(index[i] - 1);
        e[i] = {g.Ops[k], g.MOps[k], g.Op_Symbols[k], g.MOp_Symbols[k]};
    }
    // An operator given twice makes the counts below hold for a list that is no group. Only a
    // list that repeats one is gone through pair by pair, for the operator its refusal names.
    const std::optional<bool> repeats = Repeats_In_24ths(e);
    for (std::size_t i = 0; i < un && repeats.value_or(true); ++i)
        for (std::size_t j = i + 1; j < un; ++j) {
            const auto& a = e[i];
            const auto& b = e[j];
            int k = 0;
            if (a.op.Rot == b.op.Rot && a.mop.Rot == b.mop.Rot && Time_Reversal(a.mop) == Time_Reversal(b.mop) &&
                Is_Centring_Translation({b.op.Tr[0] - a.op.Tr[0], b.op.Tr[1] - a.op.Tr[1], b.op.Tr[2] - a.op.Tr[2]}, {}, 0, k)) {
                Set_Magnetic_Error(" The operator " + std::string(b.sym.trimmed()) + " is given twice in the mCIF file");
                return;
            }
        }
    // The identity first, the time-reversed inversion at the origin second.
    if (!(e[0].op.Rot == Identity && Zero(e[0].op.Tr))) {
        std::size_t found = 0;
        for (std::size_t i = 1; i < un; ++i)
            if (e[i].op.Rot == Identity && Zero(e[i].op.Tr)) {
                found = i;
                break;
            }
        if (found == 0) {
            Set_Magnetic_Error("The identity operator is not provided in the mCIF file");
            return;
        }
        std::swap(e[0], e[found]);
        e[0] = {{Identity, {}}, {Identity, 1.0f}, "x,y,z", "mx,my,mz"};
    }
    for (std::size_t i = 1; i < un; ++i) {
        if (e[i].op.Rot == Minus_Identity && Zero(e[i].op.Tr) && e[i].mop.Phase < 0.0f) {
            std::swap(e[1], e[i]);
            e[1] = {{Minus_Identity, {}}, {Minus_Identity, -1.0f}, "-x,-y,-z", "-mx,-my,-mz"};
            break;
        }
    }
    Clear_Magnetic_Error();
    std::vector<bool> done(un, false);
    std::vector<Vec3_SP> lattice, anti;
    for (std::size_t i = 1; i < un; ++i) {
        if (Time_Reversal(e[i].mop) < 0) g.Mag_Type = 3;
        if (e[i].op.Rot == Identity) {
            (Time_Reversal(e[i].mop) == 1 ? lattice : anti).push_back(e[i].op.Tr);
            done[i] = true;
        }
    }
    const int L = static_cast<int>(lattice.size()), A = static_cast<int>(anti.size());
    g.Num_Centring = L + 1;
    g.Centring_Vectors.assign(1, Vec3_SP{});
    g.Centring_Vectors.insert(g.Centring_Vectors.end(), lattice.begin(), lattice.end());
    g.Num_Anti_Centring = 0;
    g.Anti_Centring_Vectors.clear();
    if (A > 0) {
        g.Mag_Type = 4;
        g.Anti_Centring_Vectors = anti;
        g.Num_Anti_Centring = A;
    }
    auto is_lattice = [&](const Vec3_SP& d) {
        int k = 0;
        return Is_Centring_Translation(d, lattice, L, k);
    };
    auto is_anti = [&](const Vec3_SP& d) {
        int k = 0;
        return A > 0 && Is_Centring_Translation(d, anti, A, k);
    };
    // The centre of symmetry.
    std::vector<std::size_t> inversions, anti_inversions;
    for (std::size_t i = 1; i < un; ++i)
        if (e[i].op.Rot == Minus_Identity) (Time_Reversal(e[i].mop) == 1 ? inversions : anti_inversions).push_back(i);
    int f = 1;
    std::size_t centre = 0;
    bool centre_known = false;
    for (auto i : inversions)
        if (Zero(e[i].op.Tr)) {
            f = 2;
            centre = i;
            centre_known = true;
            done[i] = true;
            break;
        }
    if (!centre_known && !inversions.empty()) {
        centre = inversions[0];
        centre_known = true;
    }
    for (auto i : anti_inversions)
        if (!Zero(e[i].op.Tr) && (is_lattice(e[i].op.Tr) || is_anti(e[i].op.Tr))) done[i] = true;
    // Reduction to representatives.
    for (std::size_t i = 1; i + 1 < un; ++i) {
        for (std::size_t j = i + 1; j < un; ++j) {
            if (done[j]) continue;
            const auto& ti = e[i].op.Tr;
            const auto& tj = e[j].op.Tr;
            if (e[j].op.Rot == e[i].op.Rot) {
                const Vec3_SP d{tj[0] - ti[0], tj[1] - ti[1], tj[2] - ti[2]};
                if (is_lattice(d) || is_anti(d)) done[j] = true;
            } else if (f == 2 && e[j].op.Rot == Negated(e[i].op.Rot)) {
                const auto& tc = e[centre].op.Tr;
                const Vec3_SP d{tc[0] - tj[0] - ti[0], tc[1] - tj[1] - ti[1], tc[2] - tj[2] - ti[2]};
                const bool same = Time_Reversal(e[i].mop) == Time_Reversal(e[j].mop);
                if ((same && is_lattice(d)) || (!same && is_anti(d))) done[j] = true;
            }
        }
    }
    std::vector<Entry> reps;
    for (std::size_t i = 0; i < un; ++i)
        if (!done[i]) reps.push_back(e[i]);
    const int m = static_cast<int>(reps.size());
    const int expected = (1 + L + A) * f * m;
    auto write_back = [&](const std::vector<Entry>& list) {
        for (std::size_t i = 0; i < un && i < list.size(); ++i) {
            g.Ops[i] = list[i].op;
            g.MOps[i] = list[i].mop;
            g.Op_Symbols[i] = list[i].sym;
            g.MOp_Symbols[i] = list[i].msym;
        }
    };
    if (expected != n) {
        write_back(e);
        Set_Magnetic_Error(" Warning! Multip=" + io::Format("(i4)", {n}) + " Calculated Multip: " +
                           io::Format("(i4)", {expected}));
        return;
    }
    g.Num_Reduced_Ops = m;
    std::vector<Entry> full = reps;
    if (f == 2) {
        g.Centring_Kind = 2;
        g.Centre_Text = "Centric (-1 at origin)";
        for (int k = 0; k < m; ++k) {
            Entry x = reps[static_cast<std::size_t>(k)];
            x.op.Rot = Negated(x.op.Rot);
            x.op.Tr = Reduced({-x.op.Tr[0], -x.op.Tr[1], -x.op.Tr[2]});
            full.push_back(x);
        }
    } else if (centre_known) {
        g.Centring_Kind = 0;
        g.Centre_Text = "Centric (-1 not at origin)";
        const auto& t = e[centre].op.Tr;
        g.Centre_Coord = {0.5f * t[0], 0.5f * t[1], 0.5f * t[2]};
    } else {
        g.Centring_Kind = 1;
        g.Centre_Text = "Acentric";
    }
    const std::size_t M = full.size();
    for (const auto& a : anti)
        for (std::size_t k = 0; k < M; ++k) {
            Entry x = full[k];
            x.op.Tr = Reduced({x.op.Tr[0] + a[0], x.op.Tr[1] + a[1], x.op.Tr[2] + a[2]});
            x.mop.Rot = Negated(x.mop.Rot);
            x.mop.Phase = -x.mop.Phase;
            full.push_back(x);
        }
    for (const auto& c : lattice)
        for (std::size_t k = 0; k < M; ++k) {
            Entry x = full[k];
            x.op.Tr = Reduced({x.op.Tr[0] + c[0], x.op.Tr[1] + c[1], x.op.Tr[2] + c[2]});
            full.push_back(x);
        }
    if (full.size() != un) {
        write_back(e);
        Set_Magnetic_Error(" => Problem! the multiplicity " + io::Format("(i3)", {n}) +
                           " has not been recovered, value of ng=" + io::Format("(i3)", {static_cast<int>(full.size())}));
        return;
    }
    // The count check does not see a list that is not a group: every operator given must be
    // in the list rebuilt from the representatives, and every product of two of the first M
    // (representatives and their inverses) too, modulo integer translations.
    auto in_full = [&](const Mat3_I& r, const Vec3_SP& t, const Mat3_I& mr, int tr) {
        for (const auto& y : full) {
            if (y.op.Rot != r || y.mop.Rot != mr || Time_Reversal(y.mop) != tr) continue;
            int k = 0;
            if (Is_Centring_Translation({y.op.Tr[0] - t[0], y.op.Tr[1] - t[1], y.op.Tr[2] - t[2]}, {}, 0, k)) return true;
        }
        return false;
    };
    auto not_group = [&](const Entry& x) {
        write_back(e);
        Set_Magnetic_Error(" The operators of the mCIF file do not form a group: " + std::string(x.sym.trimmed()));
    };
    for (const auto& x : e)
        if (!in_full(x.op.Rot, x.op.Tr, x.mop.Rot, Time_Reversal(x.mop))) return not_group(x);
    // Nor the products of the centrings: the translations, plain and time-reversed, must add to
    // one of them and be kept by each operator's rotation, or the list built on them depends on
    // the order they were given in (a file read back in the canonical order then fails).
    auto in_centrings = [&](const Vec3_SP& t, int tr) { return tr == 1 ? is_lattice(t) : is_anti(t); };
    auto sum_in = [&](const Entry& c, const Entry& d) {
        return in_centrings({c.op.Tr[0] + d.op.Tr[0], c.op.Tr[1] + d.op.Tr[1], c.op.Tr[2] + d.op.Tr[2]},
                            Time_Reversal(c.mop) * Time_Reversal(d.mop));
    };
    auto turned_in = [&](const Entry& r, const Entry& c) {
        Vec3_SP t{};
        for (std::size_t p = 0; p < 3; ++p)
            for (std::size_t q = 0; q < 3; ++q) t[p] += static_cast<float>(r.op.Rot[p][q]) * c.op.Tr[q];
        return in_centrings(t, Time_Reversal(c.mop));
    };
    // Each sum is asked once, as it does not depend on the order, and none of the identity's nor
    // any turned by it (each is the centring itself): 32 centrings asked every one cost more than
    // the file's reading. Only a list that fails is gone through in order, for the operator its
    // refusal names.
    std::vector<std::size_t> centrings;
    for (std::size_t k = 1; k < un; ++k)
        if (e[k].op.Rot == Identity) centrings.push_back(k);
    const Centring_Grid grid(e, centrings, std::span<const Entry>(full).first(M), A > 0);
    bool closed = true;
    for (std::size_t a = 0; a < centrings.size() && closed; ++a) {
        const Entry& c = e[centrings[a]];
        for (std::size_t b = a; b < centrings.size() && closed; ++b)
            closed = grid.Usable() ? grid.Sum_In(a, b) : sum_in(c, e[centrings[b]]);
        for (std::size_t i = 0; i < M && closed; ++i)
            closed = full[i].op.Rot == Identity || (grid.Usable() ? grid.Turned_In(full[i].op.Rot, a) : turned_in(full[i], c));
    }
    for (const auto& c : e) {
        if (closed || c.op.Rot != Identity) continue;
        for (const auto& d : e)
            if (d.op.Rot == Identity && !sum_in(c, d)) return not_group(d);
        for (std::size_t i = 0; i < M; ++i)
            if (!turned_in(full[i], c)) return not_group(c);
    }
    for (std::size_t i = 0; i < M; ++i)
        for (std::size_t j = 0; j < M; ++j) {
            const auto& A = full[i];
            const auto& B = full[j];
            Mat3_I r{}, mr{};
            Vec3_SP t = A.op.Tr;
            for (std::size_t p = 0; p < 3; ++p)
                for (std::size_t q = 0; q < 3; ++q) {
                    for (std::size_t k = 0; k < 3; ++k) {
                        r[p][q] += A.op.Rot[p][k] * B.op.Rot[k][q];
                        mr[p][q] += A.mop.Rot[p][k] * B.mop.Rot[k][q];
                    }
                    t[p] += static_cast<float>(A.op.Rot[p][q]) * B.op.Tr[q];
                }
            if (!in_full(r, t, mr, Time_Reversal(A.mop) * Time_Reversal(B.mop))) return not_group(B);
        }
    write_back(full);
    for (std::size_t i = 0; i < un; ++i) {
        std::string t(80, ' ');
        symmetry::Build_Magnetic_Op_String(g.Ops[i].Rot, g.MOps[i].Rot, g.Ops[i].Tr, t, true);
        const auto b = t.find(' ');
        g.Op_Symbols[i] = t.substr(0, b);
        std::string rest = b == std::string::npos ? std::string() : t.substr(b);
        const auto p = rest.find_first_not_of(' ');
        rest = p == std::string::npos ? std::string() : rest.substr(p);
        g.MOp_Symbols[i] = rest.substr(0, rest.find(' '));
    }
}

}  // namespace halvane::magnetic
