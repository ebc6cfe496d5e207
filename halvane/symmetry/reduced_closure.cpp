// The closure of user generators into the reduced operator list, in twelfths.
#include "halvane/symmetry/reduced_closure.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/crystal_system.h"
#include "halvane/symmetry/operator_closure.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

namespace {

// The reduced list holds at most 24 operators; the work table has room for the whole point
// group, so that generators which make the inversion only through their products (m-3m from
// z,x,y; -y,x,z; -x,y,z) still close, and the proper half is kept afterwards.
constexpr int Table_Size = 48;

struct Seitz {
    math3d::Mat3_I r{};
    Twelfths t{};
    bool operator==(const Seitz&) const = default;
};



// The rotations of a finite group have small entries in any basis a user writes; generators
// that make an infinite group (a rotation that is no point operation, two axes that belong to
// no common lattice) give products whose entries only grow. Past this bound the closure stops
// before the integer arithmetic could overflow.
constexpr std::int64_t Entry_Bound = std::int64_t{1} << 20;
constexpr const char* Infinite_Group = " The generators do not close into a finite group";

bool Bounded(const math3d::Mat3_I& r)
{
    for (const auto& row : r)
        for (const int e : row)
            if (e > Entry_Bound || e < -Entry_Bound) return false;
    return true;
}

// c = a.b; false when an entry of the rotation passes Entry_Bound (c is then not to be used).
bool Product(const Seitz& a, const Seitz& b, Seitz& c)
{
    c = {};
    for (std::size_t i = 0; i < 3; ++i) {
        std::int64_t s = a.t[i];
        for (std::size_t j = 0; j < 3; ++j) {
            std::int64_t e = 0;
            for (std::size_t k = 0; k < 3; ++k) e += std::int64_t{a.r[i][k]} * b.r[k][j];
            if (e > Entry_Bound || e < -Entry_Bound) return false;
            c.r[i][j] = static_cast<int>(e);
            s += std::int64_t{a.r[i][j]} * b.t[j];
        }
        c.t[i] = Mod12(static_cast<int>(s % 12));
    }
    return true;
}

// Power count of a generator: the exponent that gives the identity rotation.
int Period(const math3d::Mat3_I& r)
{
    const int v = Signed_Rotation_Order(r);
    if (v == -3) return 6;
    if (v == -1) return 2;
    return v < 0 ? -v : v;
}

bool Is_Zero(const Twelfths& t) { return t[0] == 0 && t[1] == 0 && t[2] == 0; }

// The representative the closure keeps of a translation modulo the lattice; true when it moved.
// For the conventional lattices a centring translation is taken away while every component it
// touches stays in 0..11; for explicit centring the representative of smallest component sum.
bool Reduce_By_Lattice(const Twelfths_Lattice& lattice, Twelfths& t)
{
    if (lattice.number >= 1 && lattice.number <= 7) return Reduce_Lattice_Translation(lattice.number, t);
    if (lattice.number != 8) return false;
    Twelfths best = t;
    int best_sum = t[0] + t[1] + t[2];
    for (const Twelfths& c : lattice.translations) {
        const Twelfths d = {Mod12(t[0] - c[0]), Mod12(t[1] - c[1]), Mod12(t[2] - c[2])};
        const int s = d[0] + d[1] + d[2];
        if (s < best_sum || (s == best_sum && d < best)) {
            best = d;
            best_sum = s;
        }
    }
    const bool moved = best != t;
    t = best;
    return moved;
}

// A power that the reduction turned into a lattice translation of its rotation is left to the
// products: the components the reduction looks at are all zero.
bool Reduced_To_Zero(int lattice, const Twelfths& t)
{
    switch (lattice) {
        case 2: return t[1] == 0 && t[2] == 0;
        case 3: return t[0] == 0 && t[2] == 0;
        case 4: return t[0] == 0 && t[1] == 0;
        case 5: case 6: case 7: case 8: return Is_Zero(t);
        default: return false;
    }
}

struct Table {
    std::array<Seitz, Table_Size> e{};
    int count = 0;
};

// Held: an entry with the same rotation whose translation differs by a lattice translation.
bool Held(const Twelfths_Lattice& lattice, const Table& table, const Seitz& p)
{
    for (int k = 0; k < table.count; ++k) {
        const Seitz& q = table.e[static_cast<std::size_t>(k)];
        if (q.r != p.r) continue;
        if (Is_Lattice_Twelfths_Vector(lattice, {p.t[0] - q.t[0], p.t[1] - q.t[1], p.t[2] - q.t[2]})) return true;
    }
    return false;
}

std::string Overflow_II(int count)
{
    return std::string(" Dimension of Table exceeded (II): ") + io::Format("(i5)", {count});
}

// Products G(i).G(j), i <= j, pass by pass until a pass adds nothing; then every ordered pair is
// checked as well, so the table is closed even where the i <= j passes alone would stop short.
bool Close_Products(const Twelfths_Lattice& lattice, Table& table)
{
    bool all_pairs = false;
    for (;;) {
        bool added = false;
        const int m = table.count;
        for (int i = 0; i < m; ++i) {
            for (int j = all_pairs ? 0 : i; j < m; ++j) {
                Seitz p;
                if (!Product(table.e[static_cast<std::size_t>(i)], table.e[static_cast<std::size_t>(j)], p)) {
                    Set_Symmetry_Error(Infinite_Group);
                    return false;
                }
                Reduce_By_Lattice(lattice, p.t);
                if (Held(lattice, table, p)) continue;
                if (table.count == Table_Size) {
                    Set_Symmetry_Error(Overflow_II(table.count + 1));
                    return false;
                }
                table.e[static_cast<std::size_t>(table.count++)] = p;
                added = true;
            }
        }
        if (added) {
            all_pairs = false;
        } else if (all_pairs) {
            return true;
        } else {
            all_pairs = true;
        }
    }
}

}  // namespace

Twelfths Reduce_Into_Twelfths(const Twelfths& t) { return {Mod12(t[0]), Mod12(t[1]), Mod12(t[2])}; }

Twelfths To_Twelfths(const math3d::Vec3_SP& t)
{
    return {mathgen::Nint(12.0f * t[0]), mathgen::Nint(12.0f * t[1]), mathgen::Nint(12.0f * t[2])};
}

bool Is_Lattice_Twelfths_Vector(const Twelfths_Lattice& lattice, const Twelfths& t)
{
    const Twelfths x = Reduce_Into_Twelfths(t);
    if (Is_Zero(x)) return true;
    switch (lattice.number) {
        case 2: return x == Twelfths{0, 6, 6};
        case 3: return x == Twelfths{6, 0, 6};
        case 4: return x == Twelfths{6, 6, 0};
        case 5: return x == Twelfths{6, 6, 6};
        case 6: return x == Twelfths{8, 4, 4} || x == Twelfths{4, 8, 8};
        case 7: return x == Twelfths{0, 6, 6} || x == Twelfths{6, 0, 6} || x == Twelfths{6, 6, 0};
        case 8: return std::find(lattice.translations.begin(), lattice.translations.end(), x) != lattice.translations.end();
        default: return false;
    }
}

void Close_Reduced_Operators(const Twelfths_Lattice& lattice, int n, std::span<math3d::Mat3_I> rotations,
                             std::span<math3d::Vec3_SP> translations, int& count, int& centring_kind,
                             math3d::Vec3_SP& centre, int& system, text::Fixed_Text<2>& lattice_symbol,
                             int& n_generators)
{
    n_generators = n;
    const int ng = std::max(n, 0);
    if (ng > static_cast<int>(rotations.size()) || ng > static_cast<int>(translations.size())) {
        return Set_Symmetry_Error(" Close_Reduced_Operators: more generators than the arrays hold");
    }
    if (ng + 1 > Table_Size) return Set_Symmetry_Error(" Dimension of Table exceeded (I)");

    Table table;
    table.e[0] = {Identity_Rotation, {0, 0, 0}};
    table.count = 1;
    for (int k = 0; k < ng; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        if (!Bounded(rotations[uk])) return Set_Symmetry_Error(Infinite_Group);
        table.e[uk + 1] = {rotations[uk], Reduce_Into_Twelfths(To_Twelfths(translations[uk]))};
    }
    table.count = ng + 1;

    // Powers of each generator, in order.
    for (int g = 1; g <= ng; ++g) {
        const Seitz gen = table.e[static_cast<std::size_t>(g)];
        const int p = Period(gen.r);
        Seitz power = {Identity_Rotation, {0, 0, 0}};
        for (int e = 1; e < p; ++e) {
            Seitz next;
            if (!Product(power, gen, next)) return Set_Symmetry_Error(Infinite_Group);
            power = next;
            if (Held(lattice, table, power)) continue;
            Seitz reduced = power;
            if (Reduce_By_Lattice(lattice, reduced.t) && Reduced_To_Zero(lattice.number, reduced.t)) continue;
            if (table.count == Table_Size) return Set_Symmetry_Error(" Dimension of Table exceeded (I)");
            table.e[static_cast<std::size_t>(table.count++)] = reduced;
            power = reduced;
        }
    }

    if (table.count > 1 && !Close_Products(lattice, table)) return;

    // Two operators of one rotation differ by a translation the lattice does not hold.
    for (int i = 0; i < table.count; ++i)
        for (int j = i + 1; j < table.count; ++j)
            if (table.e[static_cast<std::size_t>(i)].r == table.e[static_cast<std::size_t>(j)].r) {
                return Set_Symmetry_Error(
                    " The generators produce a translation that is not a translation of the lattice");
            }

    // The inversion produced by the closure fixes the centre when the first stage found none.
    std::vector<Seitz> list(table.e.begin(), table.e.begin() + table.count);
    Twelfths twice_centre = To_Twelfths({2.0f * centre[0], 2.0f * centre[1], 2.0f * centre[2]});
    const auto inversion = std::find_if(list.begin(), list.end(), [](const Seitz& s) { return s.r == Inversion_Rotation; });
    if (inversion != list.end()) {
        const Twelfths t = inversion->t;
        if (centring_kind == 1) {
            if (Is_Lattice_Twelfths_Vector(lattice, t)) {
                centring_kind = 2;
                centre = {0.0f, 0.0f, 0.0f};
                twice_centre = {0, 0, 0};
            } else {
                centring_kind = 0;
                centre = {static_cast<float>(t[0]) / 12.0f / 2.0f, static_cast<float>(t[1]) / 12.0f / 2.0f,
                          static_cast<float>(t[2]) / 12.0f / 2.0f};
                twice_centre = t;
            }
        } else {
            const Twelfths expected = centring_kind == 2 ? Twelfths{0, 0, 0} : twice_centre;
            if (!Is_Lattice_Twelfths_Vector(lattice, {t[0] - expected[0], t[1] - expected[1], t[2] - expected[2]})) {
                return Set_Symmetry_Error(
                    " The generators produce an inversion centre that contradicts the one given");
            }
        }
    }

    // A centric group keeps the proper operator of each pair g, -g: the improper one is the
    // inversion through the centre applied to it.
    if (centring_kind != 1) {
        if (centring_kind == 2) twice_centre = {0, 0, 0};
        std::vector<Seitz> kept;
        for (const Seitz& s : list) {
            if (math3d::Determinant_3x3_I(s.r) > 0) {
                kept.push_back(s);
                continue;
            }
            const math3d::Mat3_I proper = Negated(s.r);
            if (std::any_of(list.begin(), list.end(), [&proper](const Seitz& q) { return q.r == proper; })) continue;
            Seitz partner = {proper, Reduce_Into_Twelfths({twice_centre[0] - s.t[0], twice_centre[1] - s.t[1],
                                                           twice_centre[2] - s.t[2]})};
            Reduce_By_Lattice(lattice, partner.t);
            kept.push_back(partner);
        }
        list = std::move(kept);
    }

    const int m = static_cast<int>(list.size());
    if (m > 24) return Set_Symmetry_Error(" Dimension of Table exceeded (II): " + io::Format("(i5)", {m}));
    if (m > static_cast<int>(rotations.size()) || m > static_cast<int>(translations.size())) {
        return Set_Symmetry_Error(" Close_Reduced_Operators: the group has more operators than the arrays hold");
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        rotations[k] = list[k].r;
        for (std::size_t i = 0; i < 3; ++i) translations[k][i] = static_cast<float>(list[k].t[i]) / 12.0f;
    }
    count = m;

    char family = ' ';
    int number = 0;
    Crystal_System_From_Rotations(count, rotations, number, family);
    if (Symmetry_Error) return;
    system = number;
    static constexpr std::string_view Letters = "PABCIRFZ";
    const char letter = lattice.number >= 1 && lattice.number <= 8 ? Letters[static_cast<std::size_t>(lattice.number - 1)] : ' ';
    lattice_symbol = std::string{family, letter};
}

}  // namespace halvane::symmetry
