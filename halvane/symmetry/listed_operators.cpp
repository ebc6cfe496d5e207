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

#include "halvane/symmetry/kept_spacegroups.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"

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
// spread the listed errors), different ones by nearly 1/24.
constexpr float Grid_Tolerance = 5.0e-5f;
constexpr int Max_Row_Sum = 6;
constexpr std::size_t Not_Found = static_cast<std::size_t>(-1);

struct Exact_Operator {
    std::array<int, 9> r{};
    std::array<int, 3> t{};  // 24ths, 0..23
};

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
        const float s = 24.0f * t, k = std::round(s);
        if (std::fabs(s - k) > 24.0f * Grid_Tolerance) return false;
        e.t[static_cast<std::size_t>(i)] = ((static_cast<int>(k) % 24) + 24) % 24;
    }
    return true;
}

// False when an entry does not fit (no operator in exact form has one).
bool Key(const Exact_Operator& e, std::uint64_t& key)
{
    key = 0;
    for (const int r : e.r) {
        if (r < -8 || r > 7) return false;
        key = key << 4 | static_cast<std::uint64_t>(r + 8);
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

// The shift (24ths) that moves every listed operator into the group of keys, if any.
bool Shift_Into(const std::vector<Exact_Operator>& ops, const std::unordered_set<std::uint64_t>& group,
                std::array<int, 3>& found)
{
    // Operators with a rotation other than the identity constrain the shift; translations do not.
    std::vector<const Exact_Operator*> moving;
    for (const Exact_Operator& e : ops) {
        if (e.r != std::array<int, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}) {
            moving.push_back(&e);
            continue;
        }
        std::uint64_t key = 0;
        if (!Key(e, key) || !group.contains(key)) return false;
    }
    for (const std::array<int, 3>& s : Shift_Candidates()) {
        bool all = true;
        for (const Exact_Operator* e : moving) {
            Exact_Operator m = *e;
            for (std::size_t i = 0; i < 3; ++i) {
                int t = e->t[i] + s[i];
                for (std::size_t k = 0; k < 3; ++k) t -= e->r[3 * i + k] * s[k];
                m.t[i] = ((t % 24) + 24) % 24;
            }
            std::uint64_t key = 0;
            if (!Key(m, key) || !group.contains(key)) {
                all = false;
                break;
            }
        }
        if (all) {
            found = s;
            return true;
        }
    }
    return false;
}

// The rows of a crystal system's name; all rows for a name the table does not use.
symtab::Row_Range Rows_Of_System(std::string_view system)
{
    static constexpr std::pair<std::string_view, symtab::Row_Range> systems[] = {
        {"Triclinic", symtab::Triclinic_Rows},       {"Monoclinic", symtab::Monoclinic_Rows},
        {"Orthorhombic", symtab::Orthorhombic_Rows}, {"Tetragonal", symtab::Tetragonal_Rows},
        {"Trigonal", symtab::Trigonal_Rows},         {"Rhombohedral", symtab::Trigonal_Rows},
        {"Hexagonal", symtab::Hexagonal_Rows},       {"Cubic", symtab::Cubic_Rows}};
    for (const auto& e : systems)
        if (e.first == system) return e.second;
    return {1, symtab::Num_SpaceGroup_Rows};
}

}  // namespace

bool Read_Listed_Operators(std::span<const std::string> texts, std::vector<Symmetry_Operator_Type>& ops)
{
    ops.assign(texts.size(), Symmetry_Operator_Type{});
    for (std::size_t k = 0; k < texts.size(); ++k) {
        Read_Xyz_Operator(texts[k], 1, ops[k].Rot, &ops[k].Tr);
        if (Symmetry_Error) {
            ops.resize(k);
            return false;
        }
    }
    return true;
}

bool Operators_Form_Group(std::span<const Symmetry_Operator_Type> ops)
{
    if (ops.empty()) return false;
    std::vector<Exact_Operator> exact;
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    if (Exact_Keys(ops, &exact, keys)) {
        for (std::size_t k = 1; k < keys.size(); ++k)
            if (keys[k].first == keys[k - 1].first) return false;
        return Exact_Closure(exact, keys);
    }
    for (std::size_t i = 0; i < ops.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Same(ops[i], ops[j])) return false;
    for (const Symmetry_Operator_Type& a : ops)
        for (const Symmetry_Operator_Type& b : ops)
            if (!Listed(ops, Product(a, b))) return false;
    return true;
}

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

bool Set_SpaceGroup_From_Listed(std::span<const std::string> texts, std::span<const Symmetry_Operator_Type> ops,
                                int number, Space_Group_Type& spg)
{
    // The listed operators' keys once for every setting tried: a group's operators are distinct,
    // so with as many operators the two sorted key lists are equal exactly when each holds the
    // other's operators.
    std::vector<std::pair<std::uint64_t, std::size_t>> listed, group;
    const bool keyed = Exact_Keys(ops, nullptr, listed);
    const auto matches = [&](const Space_Group_Type& g) {
        if (g.Ops.size() != ops.size()) return false;
        if (keyed && Exact_Keys(g.Ops, nullptr, group))
            return std::equal(listed.begin(), listed.end(), group.begin(),
                              [](const auto& a, const auto& b) { return a.first == b.first; });
        return Group_Is_Listed(g, ops);
    };
    if (number >= 1) {
        // The settings are kept builds, so that a file of the same group tries them without
        // building them again.
        for (const auto& e : symtab::Compiled_SpaceGroup_Rows()) {
            if (e.IT_Number != number) continue;
            Clear_Symmetry_Error();
            const Space_Group_Type* setting = Kept_SpaceGroup(e.Hall_Symbol.str(), "HAL");
            if (setting && matches(*setting)) {
                spg = *setting;
                return true;
            }
        }
    }
    Clear_Symmetry_Error();
    Set_SpaceGroup(" ", spg, texts, static_cast<int>(texts.size()), "GEN");
    if (Symmetry_Error || !matches(spg)) {
        Reset_SpaceGroup(spg);
        return false;
    }
    // Without a number, the table setting of the list's crystal system whose operators they are
    // names the group.
    if (number < 1 && spg.Spg_Number < 1) {
        const symtab::Row_Range rows = Rows_Of_System(spg.Crystal_System.trimmed());
        if (rows.last - rows.first + 1 < symtab::Num_SpaceGroup_Rows) {
            Space_Group_Type named;
            for (std::size_t r = rows.first; r <= rows.last; ++r) {
                Clear_Symmetry_Error();
                Set_SpaceGroup(symtab::Compiled_SpaceGroup_Rows()[r - 1].Hall_Symbol.str(), named, std::nullopt, std::nullopt, "HAL");
                if (!Symmetry_Error && named.Multiplicity == spg.Multiplicity && matches(named)) {
                    spg = std::move(named);
                    return true;
                }
            }
            Clear_Symmetry_Error();
        }
    }
    return true;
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

// Find_Shifted_Setting over the table rows of a range.
bool Shifted_Setting_In(std::span<const Symmetry_Operator_Type> ops, int number, symtab::Row_Range rows,
                        Space_Group_Type& spg, math3d::Vec3_SP& shift)
{
    std::vector<Exact_Operator> exact;
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    if (ops.empty() || !Exact_Keys(ops, &exact, keys)) return false;
    const std::vector<std::array<int, 9>> rotations = Rotations_Of(exact);
    const auto& table = symtab::Compiled_SpaceGroup_Rows();
    for (std::size_t r = rows.first; r <= rows.last && r <= table.size(); ++r) {
        const auto& row = table[r - 1];
        if (number >= 1 && row.IT_Number != number) continue;
        Clear_Symmetry_Error();
        const Space_Group_Type* setting = Kept_SpaceGroup(row.Hall_Symbol.str(), "HAL");
        if (!setting || setting->Ops.size() != ops.size()) continue;
        std::vector<Exact_Operator> own(setting->Ops.size());
        std::unordered_set<std::uint64_t> group;
        bool exact_form = true;
        for (std::size_t k = 0; k < own.size() && exact_form; ++k) {
            std::uint64_t key = 0;
            exact_form = Exact_Form(setting->Ops[k], own[k]) && Key(own[k], key);
            group.insert(key);
        }
        if (!exact_form || Rotations_Of(own) != rotations) continue;
        std::array<int, 3> s{};
        if (!Shift_Into(exact, group, s)) continue;
        spg = *setting;
        shift = {static_cast<float>(s[0]) / 24.0f, static_cast<float>(s[1]) / 24.0f, static_cast<float>(s[2]) / 24.0f};
        Clear_Symmetry_Error();
        return true;
    }
    Clear_Symmetry_Error();
    return false;
}

}  // namespace

bool Find_Shifted_Setting(std::span<const Symmetry_Operator_Type> ops, int number, Space_Group_Type& spg,
                          math3d::Vec3_SP& shift)
{
    return Shifted_Setting_In(ops, number, {1, symtab::Num_SpaceGroup_Rows}, spg, shift);
}

bool Identify_Listed_Group(std::span<const std::string> texts, std::span<const Symmetry_Operator_Type> ops,
                           int number, Space_Group_Type& spg, math3d::Vec3_SP& shift)
{
    shift = {};
    const bool generated = Set_SpaceGroup_From_Listed(texts, ops, number, spg);
    if (generated && spg.Spg_Number >= 1) return true;
    // The generated group's crystal system narrows the search; a number the list does not bear
    // out (a symbol of another group) is no guide.
    const symtab::Row_Range rows = Rows_Of_System(generated ? spg.Crystal_System.trimmed() : std::string_view());
    if (number >= 1 && Shifted_Setting_In(ops, number, rows, spg, shift)) return true;
    if (Shifted_Setting_In(ops, 0, rows, spg, shift)) return true;
    if (!generated) Reset_SpaceGroup(spg);
    return generated;
}

}  // namespace halvane::symmetry
