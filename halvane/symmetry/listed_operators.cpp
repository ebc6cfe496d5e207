// Operator lists of files against groups.
#include "halvane/symmetry/listed_operators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/kept_spacegroups.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/setting_change.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/wyckoff_positions.h"

namespace halvane::symmetry {

namespace {

bool Whole(float d) { return std::fabs(d - std::round(d)) < 1.0e-3f; }

bool Same(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b)
{
    return a.Rot == b.Rot && Whole(a.Tr[0] - b.Tr[0]) && Whole(a.Tr[1] - b.Tr[1]) && Whole(a.Tr[2] - b.Tr[2]);
}

bool Listed(std::span<const Symmetry_Operator_Type> ops, const Symmetry_Operator_Type& op)
{
    return std::any_of(ops.begin(), ops.end(), [&](const Symmetry_Operator_Type& o) { return Same(o, op); });
}

// a after b: (Ra Rb, Ra tb + ta).
Symmetry_Operator_Type Product(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b)
{
    Symmetry_Operator_Type c;
    for (int i = 0; i < 3; ++i) {
        float t = a.Tr[i];
        for (int k = 0; k < 3; ++k) t += static_cast<float>(a.Rot[i][k]) * b.Tr[k];
        c.Tr[i] = t;
        for (int j = 0; j < 3; ++j) {
            int r = 0;
            for (int k = 0; k < 3; ++k) r += a.Rot[i][k] * b.Rot[k][j];
            c.Rot[i][j] = r;
        }
    }
    return c;
}

// Operators in exact form: rotation entries and translations in 24ths modulo 1, packed into one
// key. An operator takes this form only when each translation lies within Grid_Tolerance of a
// 24th and each rotation row is small, so that for listed operators and their products key
// equality is exactly Same: equal 24ths differ by well under 1e-3 (rows of at most Max_Row_Sum
// spread the listed errors), different ones by nearly 1/24. Rows of a trigonal or hexagonal
// group on axes sheared by a coefficient 2 ("x+2*y,y,z") sum to 11, with entries up to 8.
constexpr float Grid_Tolerance = 5.0e-5f;
constexpr int Max_Row_Sum = 12;
constexpr std::size_t Not_Found = static_cast<std::size_t>(-1);

bool Exact_Form(const Symmetry_Operator_Type& op, Exact_Operator& e)
{
    for (int i = 0; i < 3; ++i) {
        int row = 0;
        for (int k = 0; k < 3; ++k) {
            row += std::abs(op.Rot[i][k]);
            e.r[static_cast<std::size_t>(3 * i + k)] = op.Rot[i][k];
        }
        if (row > Max_Row_Sum) return false;
        const float t = op.Tr[i];
        if (!(std::fabs(t) < 8.0f)) return false;
        // |s| < 192: rounded half away from zero by hand, as the library call cost more than the
        // rest of the form; a k within the tolerance is the nearest integer either way.
        const float s = 24.0f * t, k = static_cast<float>(static_cast<int>(s < 0.0f ? s - 0.5f : s + 0.5f));
        if (std::fabs(s - k) > 24.0f * Grid_Tolerance) return false;
        const int m = static_cast<int>(k) % 24;
        e.t[static_cast<std::size_t>(i)] = m < 0 ? m + 24 : m;
    }
    return true;
}

// False when an entry does not fit (no operator in exact form has one).
bool Key(const Exact_Operator& e, std::uint64_t& key)
{
    key = 0;
    for (const int r : e.r) {
        if (r < -16 || r > 15) return false;
        key = key << 5 | static_cast<std::uint64_t>(r + 16);
    }
    for (const int t : e.t) key = key << 5 | static_cast<std::uint64_t>(t);
    return true;
}

// a after b, exactly.
Exact_Operator Product(const Exact_Operator& a, const Exact_Operator& b)
{
    Exact_Operator c;
    for (std::size_t i = 0; i < 3; ++i) {
        int t = a.t[i];
        for (std::size_t k = 0; k < 3; ++k) t += a.r[3 * i + k] * b.t[k];
        const int m = t % 24;
        c.t[i] = m < 0 ? m + 24 : m;
        for (std::size_t j = 0; j < 3; ++j) {
            int r = 0;
            for (std::size_t k = 0; k < 3; ++k) r += a.r[3 * i + k] * b.r[3 * k + j];
            c.r[3 * i + j] = r;
        }
    }
    return c;
}

// The sorted keys of ops (with each key's position in ops); false when one has no exact form.
bool Exact_Keys(std::span<const Symmetry_Operator_Type> ops, std::vector<Exact_Operator>* exact,
                std::vector<std::pair<std::uint64_t, std::size_t>>& keys)
{
    keys.resize(ops.size());
    if (exact) exact->resize(ops.size());
    for (std::size_t k = 0; k < ops.size(); ++k) {
        Exact_Operator e;
        if (!Exact_Form(ops[k], e) || !Key(e, keys[k].first)) return false;
        keys[k].second = k;
        if (exact) (*exact)[k] = e;
    }
    std::sort(keys.begin(), keys.end());
    return true;
}

// The keys alone, sorted; false when an operator has no exact form.
bool Sorted_Keys(std::span<const Symmetry_Operator_Type> of, std::vector<std::uint64_t>& keys)
{
    keys.resize(of.size());
    for (std::size_t k = 0; k < of.size(); ++k) {
        Exact_Operator e;
        if (!Exact_Form(of[k], e) || !Key(e, keys[k])) return false;
    }
    std::sort(keys.begin(), keys.end());
    return true;
}

// The position in ops of the operator of key, or Not_Found.
std::size_t Find_Key(const std::vector<std::pair<std::uint64_t, std::size_t>>& keys, std::uint64_t key)
{
    const auto at = std::lower_bound(keys.begin(), keys.end(), std::pair<std::uint64_t, std::size_t>{key, 0});
    return at != keys.end() && at->first == key ? at->second : Not_Found;
}

// The keys' positions by open addressing, for the closure's look-up of every product.
struct Key_Positions {
    explicit Key_Positions(const std::vector<std::pair<std::uint64_t, std::size_t>>& keys)
    {
        std::size_t size = 16;
        shift_ = 60;
        while (size < 4 * keys.size()) {
            size *= 2;
            --shift_;
        }
        mask_ = size - 1;
        slots_.assign(size, {Empty, 0});
        for (const auto& k : keys) {
            std::size_t s = Slot(k.first);
            while (slots_[s].first != Empty) s = (s + 1) & mask_;
            slots_[s] = k;
        }
    }

    std::size_t Find(std::uint64_t key) const
    {
        for (std::size_t s = Slot(key);; s = (s + 1) & mask_) {
            if (slots_[s].first == key) return slots_[s].second;
            if (slots_[s].first == Empty) return Not_Found;
        }
    }

    static constexpr std::uint64_t Empty = ~std::uint64_t{0};  // keys use 51 bits
    std::size_t Slot(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    int shift_ = 60;
    std::size_t mask_ = 0;
    std::vector<std::pair<std::uint64_t, std::size_t>> slots_;
};

// Closure in exact form: the semigroup generated by operators picked from the list until it holds
// them all, each element multiplied by each generator. Every product of two listed operators is
// a word in the generators, so the list is closed exactly when no such product leaves it; the
// work is the list's length times the generators' count (a group's at most log2 of its order + 1).
bool Exact_Closure(const std::vector<Exact_Operator>& ops, const std::vector<std::pair<std::uint64_t, std::size_t>>& keys)
{
    const Key_Positions positions(keys);
    const std::size_t n = ops.size();
    std::vector<char> reached(n, 0);
    std::vector<std::size_t> words, generators;
    words.reserve(n);
    constexpr Exact_Operator identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    for (std::size_t next = 0; next < n; ++next) {
        if (reached[next]) continue;
        if (ops[next].r == identity.r && ops[next].t == identity.t) {
            // Times a generator it gives the generator, a word already: no generator of its own.
            reached[next] = 1;
            words.push_back(next);
            continue;
        }
        const std::size_t done = words.size();  // the words each multiplied by every earlier generator
        generators.push_back(next);
        reached[next] = 1;
        words.push_back(next);
        for (std::size_t p = 0; p < words.size(); ++p)
            for (std::size_t g = p < done ? generators.size() - 1 : 0; g < generators.size(); ++g) {
                std::uint64_t key = 0;
                if (!Key(Product(ops[words[p]], ops[generators[g]]), key)) return false;
                const std::size_t at = positions.Find(key);
                if (at == Not_Found) return false;
                if (!reached[at]) {
                    reached[at] = 1;
                    words.push_back(at);
                }
            }
    }
    return true;
}

// Each operator of ops is in the set of keys.
bool All_Keyed(const std::vector<std::pair<std::uint64_t, std::size_t>>& of,
               const std::vector<std::pair<std::uint64_t, std::size_t>>& in)
{
    return std::all_of(of.begin(), of.end(),
                       [&](const auto& k) { return Find_Key(in, k.first) != Not_Found; });
}

Symmetry_Operator_Type Operator_Of(const Exact_Operator& e)
{
    Symmetry_Operator_Type op;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < 3; ++k) op.Rot[i][k] = e.r[3 * i + k];
        op.Tr[i] = static_cast<float>(e.t[i]) / 24.0f;
    }
    return op;
}

// The rotations of a list, each once, sorted.
std::vector<std::array<int, 9>> Rotations_Of(const std::vector<Exact_Operator>& ops)
{
    std::vector<std::array<int, 9>> r;
    r.reserve(ops.size());
    for (const Exact_Operator& e : ops) r.push_back(e.r);
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// Origin shifts in 24ths, each component in -11..12, the smallest first (by the sum of the
// components' sizes, then by their order), so that the shift found is the one a reader expects.
const std::vector<std::array<int, 3>>& Shift_Candidates()
{
    static const std::vector<std::array<int, 3>> shifts = [] {
        std::vector<std::array<int, 3>> v;
        for (int a = -11; a <= 12; ++a)
            for (int b = -11; b <= 12; ++b)
                for (int c = -11; c <= 12; ++c) v.push_back({a, b, c});
        const auto size = [](const std::array<int, 3>& s) { return std::abs(s[0]) + std::abs(s[1]) + std::abs(s[2]); };
        std::stable_sort(v.begin(), v.end(), [&](const auto& x, const auto& y) { return size(x) < size(y); });
        return v;
    }();
    return shifts;
}

// The operators of a list whose rotation is not the identity: they alone constrain a shift.
std::vector<const Exact_Operator*> Moving(const std::vector<Exact_Operator>& ops)
{
    std::vector<const Exact_Operator*> moving;
    for (const Exact_Operator& e : ops)
        if (e.r != std::array<int, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}) moving.push_back(&e);
    return moving;
}

// The translations of the list (identity rotation) are all in the group: no shift changes them.
bool Translations_In(const std::vector<Exact_Operator>& ops, const std::unordered_set<std::uint64_t>& group)
{
    for (const Exact_Operator& e : ops) {
        if (e.r != std::array<int, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}) continue;
        std::uint64_t key = 0;
        if (!Key(e, key) || !group.contains(key)) return false;
    }
    return true;
}

// Whether the shift s (24ths) moves the operator e into the group of keys.
bool Shifted_In(const Exact_Operator& e, const std::unordered_set<std::uint64_t>& group, const std::array<int, 3>& s)
{
    Exact_Operator m = e;
    for (std::size_t i = 0; i < 3; ++i) {
        int t = e.t[i] + s[i];
        for (std::size_t k = 0; k < 3; ++k) t -= e.r[3 * i + k] * s[k];
        m.t[i] = ((t % 24) + 24) % 24;
    }
    std::uint64_t key = 0;
    return Key(m, key) && group.contains(key);
}

// Whether the shift s (24ths) moves each operator of moving into the group of keys.
bool Shift_Fits(const std::vector<const Exact_Operator*>& moving, const std::unordered_set<std::uint64_t>& group,
                const std::array<int, 3>& s)
{
    return std::all_of(moving.begin(), moving.end(), [&](const Exact_Operator* e) { return Shifted_In(*e, group, s); });
}

// The smallest shift (24ths) that moves every listed operator into the group of keys, if any.
bool Shift_Into(const std::vector<Exact_Operator>& ops, const std::unordered_set<std::uint64_t>& group,
                std::array<int, 3>& found)
{
    if (!Translations_In(ops, group)) return false;
    const std::vector<const Exact_Operator*> moving = Moving(ops);
    for (const std::array<int, 3>& s : Shift_Candidates())
        if (Shift_Fits(moving, group, s)) {
            found = s;
            return true;
        }
    return false;
}

// The group test of a list with an operator off the grid of 24ths, in floating point.
bool Float_Group(std::span<const Symmetry_Operator_Type> ops)
{
    for (std::size_t i = 0; i < ops.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Same(ops[i], ops[j])) return false;
    for (const Symmetry_Operator_Type& a : ops)
        for (const Symmetry_Operator_Type& b : ops)
            if (!Listed(ops, Product(a, b))) return false;
    return true;
}

}  // namespace

bool Read_Listed_Operators(std::span<const std::string> texts, std::vector<Symmetry_Operator_Type>& ops)
{
    ops.assign(texts.size(), Symmetry_Operator_Type{});
    for (std::size_t k = 0; k < texts.size(); ++k) {
        Read_File_Operator(texts[k], ops[k].Rot, ops[k].Tr);
        if (Symmetry_Error) {
            ops.resize(k);
            return false;
        }
    }
    return true;
}

bool Rotations_In_Reach(std::span<const Symmetry_Operator_Type> ops)
{
    Exact_Operator e;
    return std::all_of(ops.begin(), ops.end(), [&](const Symmetry_Operator_Type& op) {
        Symmetry_Operator_Type rotation = op;
        rotation.Tr = {};
        std::uint64_t key = 0;
        return Exact_Form(rotation, e) && Key(e, key);
    });
}

std::vector<std::size_t> Drop_Repeated_Operators(std::vector<Symmetry_Operator_Type>& ops)
{
    // Operators in exact form are told apart by their keys, sorted once: comparing every pair of
    // a 192-operator list, or a hash set of their keys, cost more than reading it. Key equality
    // is Same for them; from the first operator that has no exact form on, each is compared with
    // those kept.
    thread_local std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
    thread_local std::vector<char> repeated;
    keyed.clear();
    repeated.assign(ops.size(), 0);
    for (std::size_t k = 0; k < ops.size(); ++k) {
        Exact_Operator e;
        std::uint64_t key = 0;
        if (!(Exact_Form(ops[k], e) && Key(e, key))) break;
        keyed.emplace_back(key, k);
    }
    // Sorted by key, then place: the first of each run of one key is the operator kept.
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t r = 1; r < keyed.size(); ++r)
        if (keyed[r].first == keyed[r - 1].first) repeated[keyed[r].second] = 1;
    std::vector<std::size_t> first;
    first.reserve(ops.size());
    std::size_t kept = 0;
    for (std::size_t k = 0; k < ops.size(); ++k) {
        const bool is_repeat = k < keyed.size() ? repeated[k] != 0
                                                : Listed(std::span<const Symmetry_Operator_Type>(ops).first(kept), ops[k]);
        if (is_repeat) continue;
        first.push_back(k);
        if (kept != k) ops[kept] = ops[k];
        ++kept;
    }
    ops.resize(kept);
    return first;
}

bool Operators_Form_Group(std::span<const Symmetry_Operator_Type> ops) { return Operator_List(ops).Forms_Group(); }

bool Group_Holds_Operators(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops)
{
    std::vector<std::pair<std::uint64_t, std::size_t>> group, listed;
    if (Exact_Keys(spg.Ops, nullptr, group) && Exact_Keys(ops, nullptr, listed)) return All_Keyed(listed, group);
    return std::all_of(ops.begin(), ops.end(), [&](const Symmetry_Operator_Type& op) { return Listed(spg.Ops, op); });
}

bool Group_Is_Listed(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops)
{
    if (spg.Ops.size() != ops.size()) return false;
    std::vector<std::pair<std::uint64_t, std::size_t>> group, listed;
    if (Exact_Keys(spg.Ops, nullptr, group) && Exact_Keys(ops, nullptr, listed))
        return All_Keyed(listed, group) && All_Keyed(group, listed);
    return Group_Holds_Operators(spg, ops) &&
           std::all_of(spg.Ops.begin(), spg.Ops.end(), [&](const Symmetry_Operator_Type& op) { return Listed(ops, op); });
}

bool Lists_Whole_Group(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops)
{
    return Operator_List(ops).Against(spg).whole;
}

std::optional<math3d::Vec3_SP> New_Lattice_Translation(std::span<const Symmetry_Operator_Type> group,
                                                       std::span<const Symmetry_Operator_Type> allowed)
{
    static constexpr math3d::Mat3_I Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // A translation in 24ths, modulo whole cells.
    const auto twenty_fourths = [](const math3d::Vec3_SP& t) {
        std::array<long, 3> k{};
        for (int a = 0; a < 3; ++a) k[a] = ((std::lround(24.0 * t[a]) % 24) + 24) % 24;
        return k;
    };
    std::vector<std::array<long, 3>> known{{0, 0, 0}};
    for (const Symmetry_Operator_Type& op : allowed)
        if (op.Rot == Identity && std::find(known.begin(), known.end(), twenty_fourths(op.Tr)) == known.end())
            known.push_back(twenty_fourths(op.Tr));
    // A rotation of the group takes a centring to another (an A centring under the cubic 3-fold
    // gives F), and two centrings give their sum, modulo cells.
    const std::size_t listed = known.size();
    for (const Symmetry_Operator_Type& op : group)
        for (std::size_t k = 1; k < listed; ++k) {
            std::array<long, 3> turned{};
            for (int a = 0; a < 3; ++a) {
                long v = 0;
                for (int b = 0; b < 3; ++b) v += op.Rot[a][b] * known[k][b];
                turned[a] = ((v % 24) + 24) % 24;
            }
            if (std::find(known.begin(), known.end(), turned) == known.end()) known.push_back(turned);
        }
    for (std::size_t i = 0; i < known.size(); ++i)
        for (std::size_t j = 0; j <= i && known.size() <= 24 * 24 * 24; ++j) {
            std::array<long, 3> sum{};
            for (int a = 0; a < 3; ++a) sum[a] = (known[i][a] + known[j][a]) % 24;
            if (std::find(known.begin(), known.end(), sum) == known.end()) known.push_back(sum);
        }
    for (const Symmetry_Operator_Type& op : group)
        if (op.Rot == Identity && std::find(known.begin(), known.end(), twenty_fourths(op.Tr)) == known.end()) return op.Tr;
    return std::nullopt;
}

bool Close_Listed_Operators(std::span<const Symmetry_Operator_Type> generators, std::size_t limit,
                            std::vector<Symmetry_Operator_Type>& group)
{
    group.clear();
    std::vector<Exact_Operator> gens(generators.size());
    for (std::size_t k = 0; k < generators.size(); ++k)
        if (!Exact_Form(generators[k], gens[k])) return false;
    std::vector<Exact_Operator> elements{Exact_Operator{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}};
    std::unordered_set<std::uint64_t> keys;
    std::uint64_t key = 0;
    Key(elements[0], key);
    keys.insert(key);
    for (std::size_t p = 0; p < elements.size(); ++p)
        for (const Exact_Operator& g : gens) {
            const Exact_Operator e = Product(elements[p], g);
            if (!Key(e, key)) return false;
            if (!keys.insert(key).second) continue;
            if (elements.size() == limit) return false;
            elements.push_back(e);
        }
    group.reserve(elements.size());
    for (const Exact_Operator& e : elements) group.push_back(Operator_Of(e));
    return true;
}

namespace {

// A table row's operators in exact form, kept per thread: the searches below try every row for
// every file, and building a group each time would cost more than the search.
struct Row_Operators {
    bool built = false, usable = false;
    std::vector<Exact_Operator> ops;
    std::unordered_set<std::uint64_t> keys;
    std::vector<std::array<int, 9>> rotations;
    int number = 0;
};

const Row_Operators& Row_Of(std::size_t r)
{
    thread_local std::vector<Row_Operators> rows(symtab::Num_SpaceGroup_Rows + 1);
    Row_Operators& row = rows[r];
    if (row.built) return row;
    row.built = true;
    const auto& entry = symtab::Compiled_SpaceGroup_Rows()[r - 1];
    row.number = entry.IT_Number;
    Clear_Symmetry_Error();
    const Space_Group_Type* setting = Kept_SpaceGroup(entry.Hall_Symbol.str(), "HAL");
    row.usable = setting != nullptr;
    if (setting) {
        row.ops.resize(setting->Ops.size());
        for (std::size_t k = 0; k < row.ops.size() && row.usable; ++k) {
            std::uint64_t key = 0;
            row.usable = Exact_Form(setting->Ops[k], row.ops[k]) && Key(row.ops[k], key);
            row.keys.insert(key);
        }
        row.rotations = Rotations_Of(row.ops);
    }
    Clear_Symmetry_Error();
    return row;
}

// The table's extra origins of groups International Tables draws about one origin only ("P B N M:1",
// "B M M B:1" ...) carry no origin-choice code: no other program reads their symbols, so a list is
// named by the tables' own setting about its origin instead.
bool Extra_Origin(const symtab::SpaceGroup_Entry_Type& e)
{
    return e.HM_Symbol.trimmed().ends_with(":1") && e.Setting_Code.blank();
}

// The rows to try: those of `number` first (when given), then all others, the extra origins left
// out; each order made once per thread, as the table does not change.
const std::vector<std::size_t>& Row_Order(int number)
{
    // A number no row has orders the rows as 0 does: all of them in table order.
    thread_local std::array<std::vector<std::size_t>, 256> orders;
    const std::size_t slot = number >= 1 && number < static_cast<int>(orders.size()) ? static_cast<std::size_t>(number) : 0;
    std::vector<std::size_t>& order = orders[slot];
    if (!order.empty()) return order;
    const auto& table = symtab::Compiled_SpaceGroup_Rows();
    const std::size_t n = std::min(table.size(), symtab::Num_SpaceGroup_Rows);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t r = 1; r <= n; ++r)
            if ((table[r - 1].IT_Number == number) == (pass == 0) && (number >= 1 || pass == 1) && !Extra_Origin(table[r - 1]))
                order.push_back(r);
    return order;
}

// The row whose operators are the list's about the smallest origin shift (zero first; rows of
// `number`, then rows in table order, winning ties); 0 when none.
std::size_t Shifted_Row(const std::vector<Exact_Operator>& exact, int number, std::array<int, 3>& shift)
{
    const std::vector<std::array<int, 9>> rotations = Rotations_Of(exact);
    const std::vector<const Exact_Operator*> moving = Moving(exact);
    std::vector<std::size_t> rows;
    for (const std::size_t r : Row_Order(number)) {
        const Row_Operators& row = Row_Of(r);
        if (!row.usable || row.ops.size() != exact.size() || row.rotations != rotations || !Translations_In(exact, row.keys))
            continue;
        // No shift is the first of the shifts tried: the first row that fits unshifted is the answer.
        if (Shift_Fits(moving, row.keys, Shift_Candidates().front())) {
            shift = Shift_Candidates().front();
            return r;
        }
        rows.push_back(r);
    }
    if (rows.empty()) return 0;
    for (const std::array<int, 3>& s : Shift_Candidates())
        for (const std::size_t r : rows)
            if (Shift_Fits(moving, Row_Of(r).keys, s)) {
                shift = s;
                return r;
            }
    return 0;
}

using Real_Matrix = std::array<std::array<double, 3>, 3>;
using Real_Vector = std::array<double, 3>;

double Determinant(const Real_Matrix& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Real_Matrix Inverse(const Real_Matrix& m, double det)
{
    Real_Matrix q{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            q[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                (m[static_cast<std::size_t>(i1)][static_cast<std::size_t>(j1)] * m[static_cast<std::size_t>(i2)][static_cast<std::size_t>(j2)] -
                 m[static_cast<std::size_t>(i1)][static_cast<std::size_t>(j2)] * m[static_cast<std::size_t>(i2)][static_cast<std::size_t>(j1)]) /
                det;
        }
    return q;
}

bool Rounds(double v, int& k)
{
    k = static_cast<int>(std::lround(v));
    return std::fabs(v - k) < 1.0e-6;
}

// Q R P as an integer matrix; false when it is not one.
bool Conjugate(const Real_Matrix& q, const std::array<int, 9>& r, const Real_Matrix& p, std::array<int, 9>& out)
{
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            double v = 0.0;
            for (std::size_t k = 0; k < 3; ++k)
                for (std::size_t l = 0; l < 3; ++l) v += q[i][k] * r[3 * k + l] * p[l][j];
            if (!Rounds(v, out[3 * i + j])) return false;
        }
    return true;
}

// The lattice vectors of the list with components -reach..reach, each plus every centring of the
// list: the table setting's basis vectors in the file's coordinates are among them for the
// changes of basis files use (permuted axes, diagonals of a face: reach 1).
std::vector<Real_Vector> Basis_Candidates(const std::vector<Exact_Operator>& ops, int reach)
{
    std::vector<Real_Vector> centrings;
    for (const Exact_Operator& e : ops)
        if (e.r == std::array<int, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1})
            centrings.push_back({e.t[0] / 24.0, e.t[1] / 24.0, e.t[2] / 24.0});
    std::vector<Real_Vector> v;
    for (const Real_Vector& c : centrings)
        for (int a = -reach; a <= reach; ++a)
            for (int b = -reach; b <= reach; ++b)
                for (int d = -reach; d <= reach; ++d) {
                    const Real_Vector x{c[0] + a, c[1] + b, c[2] + d};
                    if (std::fabs(x[0]) + std::fabs(x[1]) + std::fabs(x[2]) < 1.0e-9) continue;
                    if (std::fabs(x[0]) > reach || std::fabs(x[1]) > reach || std::fabs(x[2]) > reach) continue;
                    v.push_back(x);
                }
    // Short vectors first, so that the change found is the simplest.
    const auto size = [](const Real_Vector& x) { return std::fabs(x[0]) + std::fabs(x[1]) + std::fabs(x[2]); };
    std::stable_sort(v.begin(), v.end(), [&](const Real_Vector& x, const Real_Vector& y) { return size(x) < size(y) - 1e-9; });
    return v;
}

// How many rotations fix v (R v = v).
int Fixing(const std::vector<std::array<int, 9>>& rotations, const Real_Vector& v)
{
    int n = 0;
    for (const auto& r : rotations) {
        bool fixed = true;
        for (std::size_t i = 0; i < 3 && fixed; ++i)
            fixed = std::fabs(r[3 * i] * v[0] + r[3 * i + 1] * v[1] + r[3 * i + 2] * v[2] - v[i]) < 1.0e-9;
        n += fixed ? 1 : 0;
    }
    return n;
}

// The list in the coordinates x' = Q x (P = Q^-1), with the lattice translations of the new
// cell: the whole group there; false when it is no group of at most limit operators on the grid.
bool Carried_Group(const std::vector<Exact_Operator>& ops, const Real_Matrix& q, std::size_t limit,
                   std::vector<Exact_Operator>& carried)
{
    std::vector<Symmetry_Operator_Type> generators;
    const Real_Matrix p = Inverse(q, Determinant(q));
    for (const Exact_Operator& e : ops) {
        std::array<int, 9> r{};
        if (!Conjugate(q, e.r, p, r)) return false;
        Symmetry_Operator_Type op;
        for (std::size_t i = 0; i < 3; ++i) {
            double t = 0.0;
            for (std::size_t k = 0; k < 3; ++k) {
                op.Rot[i][k] = r[3 * i + k];
                t += q[i][k] * e.t[k] / 24.0;
            }
            op.Tr[i] = static_cast<float>(t - std::floor(t));
        }
        generators.push_back(op);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        Symmetry_Operator_Type op;
        op.Rot = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        for (std::size_t i = 0; i < 3; ++i) {
            const double t = q[i][k];
            op.Tr[i] = static_cast<float>(t - std::floor(t));
        }
        generators.push_back(op);
    }
    std::vector<Symmetry_Operator_Type> group;
    if (!Close_Listed_Operators(generators, limit, group)) return false;
    carried.resize(group.size());
    for (std::size_t k = 0; k < group.size(); ++k)
        if (!Exact_Form(group[k], carried[k])) return false;
    return true;
}

// The table row reached from the list by a change of basis x' = Q x + shift (det Q > 0, so that
// a group never turns into its enantiomorph); 0 when none.
std::size_t Carried_Row(const std::vector<Exact_Operator>& exact, int number, int reach, Real_Matrix& found_q,
                        std::array<int, 3>& shift)
{
    const std::vector<std::array<int, 9>> rotations = Rotations_Of(exact);
    const std::vector<Real_Vector> candidates = Basis_Candidates(exact, reach);
    std::vector<int> fixing(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k) fixing[k] = Fixing(rotations, candidates[k]);
    // The changes of basis onto each rotation set tried, kept for the rows that share it.
    std::vector<std::pair<std::vector<std::array<int, 9>>, std::vector<Real_Matrix>>> tried;
    const auto bases_onto = [&](const std::vector<std::array<int, 9>>& own) -> const std::vector<Real_Matrix>& {
        for (const auto& t : tried)
            if (t.first == own) return t.second;
        std::vector<Real_Matrix> bases;
        const std::vector<std::array<int, 9>> sorted_own = own;
        int need[3];
        for (std::size_t k = 0; k < 3; ++k) {
            Real_Vector e{};
            e[k] = 1.0;
            need[k] = Fixing(own, e);
        }
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (fixing[i] != need[0]) continue;
            for (std::size_t j = 0; j < candidates.size(); ++j) {
                if (fixing[j] != need[1]) continue;
                for (std::size_t k = 0; k < candidates.size(); ++k) {
                    if (fixing[k] != need[2]) continue;
                    Real_Matrix p{};
                    for (std::size_t r = 0; r < 3; ++r) {
                        p[r][0] = candidates[i][r];
                        p[r][1] = candidates[j][r];
                        p[r][2] = candidates[k][r];
                    }
                    const double det = Determinant(p);
                    if (det < 1.0e-6) continue;
                    const Real_Matrix q = Inverse(p, det);
                    bool onto = true;
                    for (const auto& r : rotations) {
                        std::array<int, 9> c{};
                        onto = Conjugate(q, r, p, c) && std::binary_search(sorted_own.begin(), sorted_own.end(), c);
                        if (!onto) break;
                    }
                    if (onto) bases.push_back(q);
                }
            }
        }
        tried.emplace_back(own, std::move(bases));
        return tried.back().second;
    };
    for (const std::size_t r : Row_Order(number)) {
        const Row_Operators& row = Row_Of(r);
        if (!row.usable || row.rotations.size() != rotations.size()) continue;
        for (const Real_Matrix& q : bases_onto(row.rotations)) {
            // The new cell holds |det P| times the list's lattice points.
            const double volume = 1.0 / Determinant(q);
            if (std::fabs(volume * static_cast<double>(exact.size()) - static_cast<double>(row.ops.size())) > 1.0e-6)
                continue;
            std::vector<Exact_Operator> carried;
            if (!Carried_Group(exact, q, row.ops.size(), carried) || carried.size() != row.ops.size()) continue;
            std::array<int, 3> s{};
            if (!Shift_Into(carried, row.keys, s)) continue;
            found_q = q;
            shift = s;
            return r;
        }
    }
    return 0;
}

math3d::Vec3_SP Shift_Of(const std::array<int, 3>& s)
{
    return {static_cast<float>(s[0]) / 24.0f, static_cast<float>(s[1]) / 24.0f, static_cast<float>(s[2]) / 24.0f};
}

bool Take_Row(std::size_t r, Space_Group_Type& spg)
{
    Clear_Symmetry_Error();
    const Space_Group_Type* setting = Kept_SpaceGroup(symtab::Compiled_SpaceGroup_Rows()[r - 1].Hall_Symbol.str(), "HAL");
    Clear_Symmetry_Error();
    if (!setting) return false;
    spg = *setting;
    return true;
}

}  // namespace

bool Listed_Carry::Changes_Basis() const
{
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            if (Basis[i][j] != (i == j ? 1.0f : 0.0f)) return true;
    return false;
}

math3d::Mat3_SP Listed_Carry::Axes() const
{
    const auto& q = Basis;
    const float det = q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
                      q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    math3d::Mat3_SP axes{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            const std::size_t i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            axes[j][i] = (q[i1][j1] * q[i2][j2] - q[i1][j2] * q[i2][j1]) / det;  // P[i][j]
        }
    return axes;
}

math3d::Vec3_SP Listed_Carry::Origin() const
{
    // x = -P shift.
    const math3d::Mat3_SP axes = Axes();
    math3d::Vec3_SP origin{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < 3; ++k) origin[i] -= axes[k][i] * Shift[k];
        origin[i] += 0.0f;  // no "-0"
    }
    return origin;
}

std::string Listed_Carry::Text() const
{
    std::string change(120, ' ');
    Build_Basis_Text(Axes(), Origin(), change);
    return std::string(text::Trimmed(change));
}

bool Find_Shifted_Setting(std::span<const Symmetry_Operator_Type> ops, int number, Space_Group_Type& spg,
                          math3d::Vec3_SP& shift)
{
    std::vector<Exact_Operator> exact;
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    if (ops.empty() || !Exact_Keys(ops, &exact, keys)) return false;
    std::array<int, 3> s{};
    const std::size_t r = Shifted_Row(exact, number, s);
    if (r == 0 || !Take_Row(r, spg)) return false;
    shift = Shift_Of(s);
    return true;
}

bool Identify_Listed_Group(std::span<const Symmetry_Operator_Type> ops, int number, Space_Group_Type& spg,
                           Listed_Carry& carry)
{
    return Operator_List(ops).Identify(number, spg, carry);
}

Operator_List::Operator_List(std::span<const Symmetry_Operator_Type> ops) : ops_(ops), forms_(ops.size()), keys_(ops.size())
{
    exact_ = true;
    for (std::size_t k = 0; k < ops.size() && exact_; ++k) exact_ = Exact_Form(ops[k], forms_[k]) && Key(forms_[k], keys_[k]);
    if (!exact_) {
        forms_.clear();
        keys_.clear();
    }
    std::sort(keys_.begin(), keys_.end());
    distinct_ = exact_ && std::adjacent_find(keys_.begin(), keys_.end()) == keys_.end();
}

bool Operator_List::Forms_Group() const
{
    if (!group_) {
        if (ops_.empty()) {
            group_ = false;
        } else if (!exact_) {
            group_ = Float_Group(ops_);
        } else if (!distinct_) {
            group_ = false;
        } else {
            // The closure finds each product's position in the list by its key.
            std::vector<std::pair<std::uint64_t, std::size_t>> positions(forms_.size());
            for (std::size_t k = 0; k < forms_.size(); ++k) {
                positions[k].second = k;
                Key(forms_[k], positions[k].first);
            }
            group_ = Exact_Closure(forms_, positions);
        }
    }
    return *group_;
}

Operator_List::Match Operator_List::Against(const Space_Group_Type& spg) const
{
    Match m;
    // The group's keys in storage kept per thread: a read asks this of every block.
    thread_local std::vector<std::uint64_t> group;
    const bool both = Sorted_Keys(spg.Ops, group) && exact_;
    if (!ops_.empty() && spg.Ops.size() == ops_.size()) {
        // The built group's operators are closed: the same set of them is too. Its keys are
        // distinct, so the sorted keys of a list that is the set, each once, are the group's one by one.
        if (both && std::adjacent_find(group.begin(), group.end()) == group.end())
            m.whole = group == keys_;
        else
            m.whole = Forms_Group() && Group_Is_Listed(spg, ops_);
    }
    if (m.whole) {
        m.held = true;
    } else if (both) {
        m.held = std::all_of(keys_.begin(), keys_.end(),
                             [&](std::uint64_t k) { return std::binary_search(group.begin(), group.end(), k); });
    } else {
        m.held = std::all_of(ops_.begin(), ops_.end(), [&](const Symmetry_Operator_Type& op) { return Listed(spg.Ops, op); });
    }
    return m;
}

bool Operator_List::Identify(int number, Space_Group_Type& spg, Listed_Carry& carry) const
{
    return Identify_From(true, number, spg, carry);
}

bool Operator_List::Identify_From(bool try_shift, int number, Space_Group_Type& spg, Listed_Carry& carry) const
{
    carry = Listed_Carry{};
    if (!ops_.empty() && exact_) {
        std::array<int, 3> s{};
        std::size_t r = try_shift ? Shifted_Row(forms_, number, s) : 0;
        Real_Matrix q{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        // Axes with components up to 2 only when the shorter ones reach no setting.
        for (int reach = 1; r == 0 && reach <= 2; ++reach) r = Carried_Row(forms_, number, reach, q, s);
        if (r != 0 && Take_Row(r, spg)) {
            for (std::size_t i = 0; i < 3; ++i)
                for (std::size_t j = 0; j < 3; ++j) carry.Basis[i][j] = static_cast<float>(q[i][j]);
            carry.Shift = Shift_Of(s);
            return true;
        }
    }
    Reset_SpaceGroup(spg);
    return false;
}

bool Operator_List::Holding_Setting(int number, Space_Group_Type& spg, Listed_Carry& carry) const
{
    if (ops_.empty() || !exact_ || number < 1) return false;
    const std::vector<std::array<int, 9>> rotations = Rotations_Of(forms_);
    const std::vector<const Exact_Operator*> moving = Moving(forms_);
    std::vector<std::size_t> rows;
    for (const std::size_t r : Row_Order(number)) {
        const Row_Operators& row = Row_Of(r);
        if (row.number != number) break;  // the rows of number come first
        if (!row.usable || !Translations_In(forms_, row.keys) ||
            !std::all_of(rotations.begin(), rotations.end(), [&](const std::array<int, 9>& m) {
                return std::binary_search(row.rotations.begin(), row.rotations.end(), m);
            }))
            continue;
        rows.push_back(r);
    }
    for (const std::array<int, 3>& s : Shift_Candidates())
        for (const std::size_t r : rows)
            if (Shift_Fits(moving, Row_Of(r).keys, s)) {
                if (!Take_Row(r, spg)) return false;
                carry = Listed_Carry{};
                carry.Shift = Shift_Of(s);
                return true;
            }
    return false;
}

bool Operator_List::Setting_Of_All_But_One(int number, Space_Group_Type& spg, Listed_Carry& carry, std::size_t& odd) const
{
    if (ops_.size() < 2 || !exact_ || number < 1) return false;
    std::vector<std::size_t> rows;
    for (const std::size_t r : Row_Order(number)) {
        const Row_Operators& row = Row_Of(r);
        if (row.number != number) break;  // the rows of number come first
        if (row.usable && 2 * (forms_.size() - 1) >= row.ops.size()) rows.push_back(r);
    }
    for (const std::array<int, 3>& s : Shift_Candidates())
        for (const std::size_t r : rows) {
            const std::unordered_set<std::uint64_t>& keys = Row_Of(r).keys;
            std::size_t misses = 0, miss = 0;
            for (std::size_t k = 0; k < forms_.size() && misses < 2; ++k)
                if (!Shifted_In(forms_[k], keys, s)) {
                    ++misses;
                    miss = k;
                }
            if (misses != 1) continue;
            if (!Take_Row(r, spg)) return false;
            carry = Listed_Carry{};
            carry.Shift = Shift_Of(s);
            odd = miss;
            return true;
        }
    return false;
}

bool Operator_List::Identify_If_Group(int number, Space_Group_Type& spg, Listed_Carry& carry) const
{
    if (!ops_.empty() && distinct_) {
        std::array<int, 3> s{};
        const std::size_t r = Shifted_Row(forms_, number, s);
        if (r != 0) {
            // One shift moves the n distinct operators into the setting's n: onto its group.
            if (!group_) group_ = true;
            carry = Listed_Carry{};
            if (Take_Row(r, spg)) {
                carry.Shift = Shift_Of(s);
                return true;
            }
            Reset_SpaceGroup(spg);
            return false;
        }
        return Forms_Group() && Identify_From(false, number, spg, carry);
    }
    return Forms_Group() && Identify_From(true, number, spg, carry);
}

bool Set_SpaceGroup_From_Generators(std::span<const std::string> texts, Space_Group_Type& spg)
{
    Reset_SpaceGroup(spg);
    std::vector<Symmetry_Operator_Type> generators, group;
    Clear_Symmetry_Error();
    for (const std::string& t : texts) {
        bool valid = false;
        Get_Operator_Type_Xyz(t, valid);
        if (!valid) {
            Set_Symmetry_Error(" The generator " + std::string(text::Trimmed(t)) + " is not a symmetry operator");
            return false;
        }
    }
    if (!Read_Listed_Operators(texts, generators)) return false;
    constexpr std::size_t limit = 192;
    if (!Close_Listed_Operators(generators, limit, group)) {
        Set_Symmetry_Error(" The generators do not close into a space group: more than 192 operators, or translations "
                           "off the grid of 24ths");
        return false;
    }
    Space_Group_Type table;
    Listed_Carry carry;
    if (!Identify_Listed_Group(group, 0, table, carry)) {
        Set_Symmetry_Error(" The group of the generators is that of no table setting");
        return false;
    }
    const bool moved = carry.Changes_Basis() || carry.Shift != math3d::Vec3_SP{0.0f, 0.0f, 0.0f};
    if (!moved) {
        spg = std::move(table);
        return true;
    }
    std::vector<std::string> all(group.size(), std::string(60, ' '));
    for (std::size_t k = 0; k < group.size(); ++k) Build_Xyz_String(group[k].Rot, group[k].Tr, all[k]);
    Clear_Symmetry_Error();
    Set_SpaceGroup(" ", spg, all, static_cast<int>(all.size()), "FIX");
    // A record holds the table's rotations only: other axes are shown in the table setting.
    const bool own_frame = !Symmetry_Error;
    Clear_Symmetry_Error();
    const std::string how = std::string(table.HM_Symbol.trimmed()) + " by " + carry.Text();
    if (own_frame) {
        // Named and answered in the generators' frame: the table setting carried there, as a
        // change of setting names it, with its special positions.
        spg.Spg_Number = table.Spg_Number;
        // A change of frame keeps the group's classes; the list alone does not name them.
        spg.Crystal_System = table.Crystal_System;
        spg.Laue_Class = table.Laue_Class;
        spg.Point_Group = table.Point_Group;
        spg.HM_Symbol = "From:" + std::string(table.HM_Symbol.trimmed());
        spg.Hall_Symbol = "From:" + std::string(table.Hall_Symbol.trimmed());
        math3d::Mat3_SP axes{};  // the generators' axes in the table's, one a row
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) axes[i][j] = carry.Basis[j][i];
        Carry_Wyckoff_Positions(table, axes, carry.Shift, spg);
        if (Symmetry_Error) spg.Wyckoff = Wyckoff_Type{};
        Clear_Symmetry_Error();
    }
    if (!own_frame) {
        spg = std::move(table);
        spg.Setting_Type = "Table setting, from the generators' axes: " + how;
        return true;
    }
    spg.Setting_Type = how;
    return true;
}

}  // namespace halvane::symmetry
