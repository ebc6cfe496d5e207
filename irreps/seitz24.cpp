// Seitz matrices in 24ths and the cyclic extension of a group by one generator.
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "irreps/seitz24.h"

#include <algorithm>
#include <cstdlib>

#include <cmath>

namespace bremtok::irreps {

// Handles symmetry operators as 4 x 4 integer matrices, with the rotation in the upper left 3 x 3
// block and the translation in 24ths in the last column, so that products stay exact. Products and
// inverses leave translations unreduced; bringing them into 0 .. 23 is a separate step. A group
// grows in a table counted from 1, with the identity first, by adding one generator at a time, and
// membership is decided by the rotation alone. The last function writes an operator as a short
// symbol.
Seitz24 Seitz24_Product(const Seitz24& a, const Seitz24& b)
{
    Seitz24 c{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            int s = 0;
            for (int l = 0; l < 4; ++l) s += a[i][l] * b[l][j];
            c[i][j] = s;
        }
    }
    return c;
}

// The inverse of (W, t) is (W^-1, -W^-1 t): a twofold rotation about z with shift (0, 0, 12) gives
// the same rotation with (0, 0, -12). The integer division by det is exact for determinants 1 and
// -1; a zero determinant gives a zero rotation block.
Seitz24 Invert_Operator(const Seitz24& a)
{
    const auto& r = a;
    const int det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                    r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    Seitz24 inv{};
    // Adjugate: cofactor (j, i) at (i, j).
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically builds the sign of the cofactor into the minor, so no
            // alternating factor is needed.
            const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
            const int cof = r[r1][c1] * r[r2][c2] - r[r1][c2] * r[r2][c1];
            inv[i][j] = det != 0 ? cof / det : 0;
        }
    }
    for (int i = 0; i < 3; ++i) {
        int s = 0;
        for (int l = 0; l < 3; ++l) s += inv[i][l] * a[l][3];
        inv[i][3] = -s;
    }
    inv[3] = {0, 0, 0, 1};
    return inv;
}

bool Same_Leading_Block(int n, const Seitz24& a, const Seitz24& b)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (a[i][j] != b[i][j]) return false;
    return true;
}

Seitz24 Seitz24_From(const halvane::math3d::Mat3_I& rot, const halvane::math3d::Vec3_SP& tr)
{
    Seitz24 s = Seitz24_Identity;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) s[i][j] = rot[i][j];
        // Rounding, not truncation, keeps thirds exact: 0.3333 * 24 = 7.9992 becomes 8.
        s[i][3] = static_cast<int>(std::lround(24.0f * tr[i]));
    }
    return s;
}

halvane::math3d::Mat3_I Seitz24_Rotation(const Seitz24& a)
{
    halvane::math3d::Mat3_I r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][j];
    return r;
}

halvane::math3d::Vec3_SP Seitz24_Translation(const Seitz24& a)
{
    return {static_cast<float>(a[0][3]) / 24.0f, static_cast<float>(a[1][3]) / 24.0f,
            static_cast<float>(a[2][3]) / 24.0f};
}

// Adds the powers of the generator, each followed by its products with the elements already
// present, until a power has the rotation of an earlier entry. next then points to the first free
// position, where that repeated power was left. With {1, a} in the table and next = 3, a twofold b
// goes to 3 and b*a to 4; b*b at 5 repeats the identity, so next stays 5 and the order is 4.
bool Extend_By_Generator(Seitz24_Table& table, int gen_position, int& next, int first_new)
{
    const int n = next;
    const int c = first_new;
    if (n < 1 || n > Max_Table_Positions) return false;
    // The generator is copied first because a group that fills the table overwrites the end
    // positions where it was stored.
    table[static_cast<std::size_t>(n)] = table[static_cast<std::size_t>(gen_position)];
    int i = n;
    for (;;) {
        const int p = ((i - 1) % Max_Table_Positions) + 1;
        if (p != i) {
            // Wrapped: a complete group's last power is the identity, which stays in position 1.
            return Same_Leading_Block(3, Seitz24_Product(table[n], table[i - c + 1]), table[1]);
        }
        // Position i - c + 1 holds the previous power, one block of c - 1 elements back.
        if (p != n) table[p] = Seitz24_Product(table[n], table[i - c + 1]);
        for (int l = 1; l <= i - 1; ++l)
            if (Same_Leading_Block(3, table[p], table[l])) return true;
        ++i;
        if (c >= 3) {
            for (int l = 2; l <= c - 1; ++l) {
                if (i > Max_Table_Positions) return false;
                table[i] = Seitz24_Product(table[p], table[l]);
                ++i;
            }
        }
        next = i;
        if (i - c + 1 > Max_Table_Positions) return false;
    }
}

// Generators wait at the end of the table, the first one in the last position, while the group
// grows from the front. orders receives the group order after each generator, and a generator
// already in the group repeats the previous order. On failure both outputs keep what was built so
// far.
bool Group_From_Generators(std::span<const Seitz24> generators, Seitz24_Table& table, std::vector<int>& orders)
{
    orders.clear();
    table = {};
    const int ngen = static_cast<int>(generators.size());
    if (ngen > Max_Generators) return false;
    for (int h = 1; h <= ngen; ++h) table[static_cast<std::size_t>(Max_Table_Positions + 1 - h)] = generators[static_cast<std::size_t>(h - 1)];
    table[1] = Seitz24_Identity;
    int next = 2;
    for (int h = 1; h <= ngen; ++h) {
        if (!Extend_By_Generator(table, Max_Table_Positions + 1 - h, next, next)) return false;
        orders.push_back(next - 1);
    }
    return true;
}

std::vector<Seitz24> Copy_Operators_Mod24(std::span<const Seitz24> ops)
{
    std::vector<Seitz24> out(ops.begin(), ops.end());
    // The remainder of a negative number is negative in C++, hence the second step: -6 becomes 18.
    for (auto& op : out)
        for (int i = 0; i < 3; ++i) op[static_cast<std::size_t>(i)][3] = ((op[static_cast<std::size_t>(i)][3] % 24) + 24) % 24;
    return out;
}

// For "-x,-y,z+1/2" and the rotation "2z" the result is "{ 2z| 0 0 p}", or "{2z|00p}" without
// blanks. A component missing from the text counts as zero shift.
std::string Simplified_Seitz_Symbol(std::string_view xyz, std::string_view rotation_symbol, bool remove_blanks)
{
    static constexpr std::array<std::pair<int, char>, 11> Codes = {{{12, 'p'}, {8, 'q'}, {16, 'r'}, {6, 's'}, {18, 't'}, {4, 'u'},
                                                                    {20, 'v'}, {3, 'w'}, {9, 'x'}, {15, 'y'}, {21, 'z'}}};
    std::string rot(rotation_symbol.substr(0, rotation_symbol.find_last_not_of(' ') + 1));
    if (rot.find('-') == std::string::npos) rot = " " + rot;
    rot.resize(3, ' ');
    std::string out = "{" + rot + "|";
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = xyz.find(',', start);
        const std::string_view comp = xyz.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        start = comma == std::string_view::npos ? xyz.size() : comma + 1;
        // The constant part of the component in 24ths.
        int shift = 0;
        for (std::size_t p = 0; p < comp.size();) {
            int sign = 1;
            while (p < comp.size() && (comp[p] == '+' || comp[p] == '-' || comp[p] == ' ')) {
                if (comp[p] == '-') sign = -sign;
                ++p;
            }
            const std::size_t b = p;
            while (p < comp.size() && comp[p] != '+' && comp[p] != '-') ++p;
            const std::string term(comp.substr(b, p - b));
            if (term.find_first_of("xyzXYZ") != std::string::npos || term.empty()) continue;
            // The term is a whole number or a fraction p/q of two (an operator's text).
            const std::size_t slash = term.find('/');
            int num = 0, den = 1;
            const std::string numerator(halvane::text::Trimmed(term.substr(0, slash)));
            if (!halvane::reading::Number_Problem(numerator, num).empty()) num = 0;
            if (slash != std::string::npos &&
                (!halvane::reading::Number_Problem(halvane::text::Trimmed(term.substr(slash + 1)), den).empty() || den < 1))
                den = 1;
            // Multiplying by 24 before dividing keeps the fraction: 1 * 24 / 2 = 12, while 1 / 2
            // alone would be 0 in integers.
            shift += sign * num * 24 / den;
        }
        const int m = ((shift % 24) + 24) % 24;
        std::string part = " 0";
        if (m != 0) {
            // A shift is written with the sign it has in the text (-1/2 as "-p", 1/2 as " p").
            const int mag = std::abs(shift) % 24;
            for (const auto& [v, c] : Codes)
                if (v == mag) part = std::string(1, shift < 0 ? '-' : ' ') + c;
        }
        out += part;
    }
    out += "}";
    if (remove_blanks) out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

}  // namespace bremtok::irreps
