// Generators closed into the reduced operator table in twelfths.
#include "halvane/symmetry/operator_closure.h"

#include <algorithm>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

namespace {


// Closes a few generators into a table of 4x4 integer matrices, with the rotation in the upper 3x3
// block and the translation, in twelfths of the cell, in the last column. The identity is entered
// first, then the generators, then the powers of each, and at last products of pairs until a pass
// appends nothing. Products are folded into one cell, reduced by a centring translation where one
// fits, and compared with the entries of the same rotation. The table and its count grow together
// and are the only state; an overflow sets the symmetry error and stops with what was entered so
// far.
std::array<int, 3> Translation(const Seitz_Matrix& m) { return {m[0][3], m[1][3], m[2][3]}; }

void Set_Translation(Seitz_Matrix& m, const std::array<int, 3>& t)
{
    for (std::size_t i = 0; i < 3; ++i) m[i][3] = t[i];
}

bool Same_Rotation(const Seitz_Matrix& a, const Seitz_Matrix& b)
{
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            if (a[i][j] != b[i][j]) return false;
    return true;
}

math3d::Mat3_I Rotation(const Seitz_Matrix& m)
{
    math3d::Mat3_I r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = m[i][j];
    return r;
}

// Rotation period of a generator: the power that gives the identity rotation.
int Period(const Seitz_Matrix& g)
{
    // Odd orders with inversion need twice the power: the cube of -3 is the inversion, not the
    // identity, so its period is 6, and that of -1 is 2. For -2, -4 and -6 the size alone is the
    // period.
    const int v = Signed_Rotation_Order(Rotation(g));
    if (v == -3) return 6;
    if (v == -1) return 2;
    return v < 0 ? -v : v;
}

// The components a discarded power must have left zero.
bool Reduced_To_Zero(int lattice, const std::array<int, 3>& t)
{
    switch (lattice) {
        case 2: return t[1] == 0 && t[2] == 0;
        case 3: return t[0] == 0 && t[2] == 0;
        case 4: return t[0] == 0 && t[1] == 0;
        case 5: case 6: case 7: return t[0] == 0 && t[1] == 0 && t[2] == 0;
        default: return false;
    }
}

}  // namespace

Seitz_Matrix Seitz_Product(const Seitz_Matrix& a, const Seitz_Matrix& b)
{
    Seitz_Matrix c{};
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            for (std::size_t k = 0; k < 4; ++k) c[i][j] += a[i][k] * b[k][j];
    // Only the translations are folded (6 + 9 = 15 becomes 3); the rotation entries stay exact.
    // The last row stays 0,0,0,1 as long as both factors have it.
    for (std::size_t i = 0; i < 3; ++i) c[i][3] = Mod12(c[i][3]);
    return c;
}

void Reduce_Twelfths(std::array<int, 3>& t)
{
    for (int& x : t) x = Mod12(x);
}

// Takes away at most one centring translation and tells whether it did. Components must already
// lie in 0..11, since the tests are plain comparisons. The result is no unique representative:
// with lattice 7, (6,0,0) and (0,6,0) differ by a centring and both stay as they are, so equality
// after reduction does not settle whether two translations are equivalent.
bool Reduce_Lattice_Translation(int lattice, std::array<int, 3>& t)
{
    const auto pair = [&t](std::size_t i, std::size_t j) {
        if (t[i] >= 6 && t[j] >= 6) {
            t[i] -= 6;
            t[j] -= 6;
            return true;
        }
        return false;
    };
    switch (lattice) {
        case 2: return pair(1, 2);
        case 3: return pair(0, 2);
        case 4: return pair(0, 1);
        case 5:
            if (t[0] >= 6 && t[1] >= 6 && t[2] >= 6) {
                for (int& x : t) x -= 6;
                return true;
            }
            return false;
        case 6:
            // Only a whole centring translation, (8,4,4) or (4,8,8), is taken away.
            if (t[0] >= 8 && t[1] >= 4 && t[2] >= 4) {
                t = {t[0] - 8, t[1] - 4, t[2] - 4};
                return true;
            }
            if (t[0] >= 4 && t[1] >= 8 && t[2] >= 8) {
                t = {t[0] - 4, t[1] - 8, t[2] - 8};
                return true;
            }
            return false;
        case 7:
            // The || stops at the first pair that fits, so just one translation is subtracted:
            // (6,6,6) becomes (6,0,0). With t[1] below 6 only the pair of the first and third
            // components can fit.
            if (t[1] >= 6) return pair(1, 2) || pair(0, 1);
            return pair(0, 2);
        default: return false;
    }
}

bool Is_Lattice_Twelfths(int lattice, const std::array<int, 3>& x)
{
    const auto pair = [&x](std::size_t i, std::size_t j) {
        return (x[i] == 0 && x[j] == 0) || (x[i] == 6 && x[j] == 6);
    };
    switch (lattice) {
        case 2: return pair(1, 2);
        case 3: return pair(0, 2);
        case 4: return pair(0, 1);
        case 5: return x == std::array<int, 3>{0, 0, 0} || x == std::array<int, 3>{6, 6, 6};
        case 6:
            return x == std::array<int, 3>{0, 0, 0} || x == std::array<int, 3>{8, 4, 4} ||
                   x == std::array<int, 3>{4, 8, 8};
        case 7: return pair(1, 2) || pair(0, 2) || pair(0, 1);
        // Lattice 1 ends here and gets false even for a zero vector, so a caller has to test for
        // equal translations itself.
        default: return false;
    }
}

void Close_Operator_Table(std::span<const Seitz_Matrix> generators, int n_generators, char first_order,
                          int lattice, int& count, Seitz_Table& table)
{
    // The identity and the count are set before any check, so an early return still leaves a valid
    // table of one entry.
    table[0] = Seitz_Identity;
    count = 1;
    if (lattice < 1 || lattice > 7) {
        return Set_Symmetry_Error(" Close_Operator_Table: lattice number outside 1..7");
    }
    if (n_generators > static_cast<int>(generators.size())) {
        return Set_Symmetry_Error(" Close_Operator_Table: more generators requested than given");
    }
    const int ng = n_generators > 0 ? n_generators : 0;
    // A negative request counts as none. A single generator of order '1' adds nothing to the
    // identity.
    if (ng == 0 || (ng == 1 && first_order == '1')) return;

    // Generators take places 1 to ng in the order given, repeats included, because the loop over
    // powers finds them by index.
    for (int g = 0; g < ng; ++g) {
        if (count == Max_Seitz_Entries) return Set_Symmetry_Error(" Dimension of Table exceeded (I)");
        Seitz_Matrix m = generators[static_cast<std::size_t>(g)];
        for (std::size_t i = 0; i < 3; ++i) m[i][3] = Mod12(m[i][3]);
        // The last row is forced so that whole matrices can be compared with == and products keep
        // the form of a Seitz matrix.
        m[3] = {0, 0, 0, 1};
        table[static_cast<std::size_t>(count++)] = m;
    }

    const auto present = [&table, &count](const Seitz_Matrix& m) {
        for (int k = 0; k < count; ++k)
            if (table[static_cast<std::size_t>(k)] == m) return true;
        return false;
    };

    for (int g = 1; g <= ng; ++g) {
        const Seitz_Matrix gen = table[static_cast<std::size_t>(g)];
        const int p = Period(gen);
        Seitz_Matrix power = Seitz_Identity;
        // The first power is the generator itself and is found present. Power p is left out, as
        // its rotation is the identity again.
        for (int e = 1; e < p; ++e) {
            power = Seitz_Product(power, gen);
            if (present(power)) continue;
            std::array<int, 3> t = Translation(power);
            const bool applied = Reduce_Lattice_Translation(lattice, t);
            // A power dropped here comes back from the pair products. With lattice 5, a fourfold
            // rotation along z with (6,0,3) has a square with (6,6,6), which reduces to zero and
            // is skipped; the generator times itself then appends that twofold rotation with
            // (0,0,0). Here power keeps its unreduced translation for the next turn.
            if (applied && Reduced_To_Zero(lattice, t)) continue;
            if (count == Max_Seitz_Entries) return Set_Symmetry_Error(" Dimension of Table exceeded (I)");
            Set_Translation(power, t);
            table[static_cast<std::size_t>(count++)] = power;
        }
    }

    if (count <= 1) return;
    // A pass multiplies only pairs with an entry the last pass appended: every other pair's
    // product was found or appended then, so the table and its order are as a full pass leaves them.
    bool appended = true;
    int done = 0;
    while (appended) {
        appended = false;
        // The size is fixed for the pass: entries appended meanwhile wait for the next one. If 3
        // entries grow to 5, the next pass takes j from 3 to 4 and i from 0.
        const int m = count;
        for (int i = 0; i < m; ++i) {
            for (int j = std::max(i, done); j < m; ++j) {
                Seitz_Matrix q = Seitz_Product(table[static_cast<std::size_t>(i)], table[static_cast<std::size_t>(j)]);
                std::array<int, 3> tq = Translation(q);
                Reduce_Lattice_Translation(lattice, tq);
                Set_Translation(q, tq);
                bool found = false;
                // Every entry's last row is 0,0,0,1: an entry equal to q has its rotation.
                for (int k = 0; k < count && !found; ++k) {
                    const Seitz_Matrix& tk = table[static_cast<std::size_t>(k)];
                    if (!Same_Rotation(q, tk)) continue;
                    if (Translation(tk) == tq) {
                        found = true;
                    } else {
                        std::array<int, 3> s{}, d{};
                        for (std::size_t c = 0; c < 3; ++c) {
                            s[c] = Mod12(tq[c] + tk[c][3]);
                            d[c] = Mod12(tq[c] - tk[c][3]);
                        }
                        // The reduced forms can differ and still be one operator: with lattice 7,
                        // (6,0,0) against (0,6,0) gives d = (6,6,0), a centring, so q is not
                        // entered again. For lattice 1 both tests are false, and equal rotations
                        // with different translations each keep an entry.
                        found = Is_Lattice_Twelfths(lattice, s) || Is_Lattice_Twelfths(lattice, d);
                    }
                }
                if (found) continue;
                // The check comes before the write, so the table never runs past its end; on this
                // return it is not closed, and the error pair is what tells the caller.
                if (count == Max_Seitz_Entries) return Set_Symmetry_Error(" Dimension of Table exceeded (II)");
                table[static_cast<std::size_t>(count++)] = q;
                appended = true;
            }
        }
        // All pairs below m have now been handled, which lets the next pass start j there.
        done = m;
    }
}

}  // namespace halvane::symmetry
