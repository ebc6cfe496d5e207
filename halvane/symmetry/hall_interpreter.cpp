// Positional reading of Hall symbols into generators, closed into the reduced operator table.
#include "halvane/symmetry/hall_interpreter.h"

#include <array>
#include <optional>
#include <string>

#include "halvane/base/strings.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/crystal_system.h"
#include "halvane/symmetry/operator_closure.h"

namespace halvane::symmetry {

namespace {

// Reads a Hall symbol by character position and turns its rotation tokens into up to four
// generators. The leading sign or a closing -1 term settles the inversion first, because that may
// shorten the part left to scan. The token loop then looks up a matrix by order and axis, gathers
// translations in integer twelfths, and applies a final origin shift to the generators read so
// far. Close_Operator_Table expands them, and the result is copied out as fractions before the
// crystal system and the current lattice are set.
constexpr std::string_view Lattice_Letters = "PABCIRF";
constexpr std::string_view Order_Symbols = "12346";
// The 1-based position in this string is the axis number used by Hall_Matrix and the token loop,
// so the order of the characters is fixed.
constexpr std::string_view Axis_Symbols = "XYZ'\"*";
constexpr std::string_view Hall_Translation_Symbols = "ABCNUVWD";
// Vectors in twelfths, in the order of the letters above: B adds (0,6,0), half of b, and D adds
// (3,3,3).
constexpr std::array<std::array<int, 3>, 8> Hall_Translation_Vectors = {
    {{6, 0, 0}, {0, 6, 0}, {0, 0, 6}, {6, 6, 6}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {3, 3, 3}}};

constexpr int Order_Value[5] = {1, 2, 3, 4, 6};

using Rotation = math3d::Mat3_I;
constexpr Rotation Zero{};

// Matrices by order (1..5 for 1, 2, 3, 4, 6) and axis x, y, z, *; a zero matrix marks none.
constexpr std::array<std::array<Rotation, 4>, 5> Hall_Rotation_Matrices = {{
    {{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      Zero}},
    {{{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
      {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, Zero}},
    {{{{{1, 0, 0}, {0, 0, -1}, {0, 1, -1}}}, {{{-1, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
      {{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}}, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}}},
    {{{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      Zero}},
    {{{{{1, 0, 0}, {0, 1, -1}, {0, 1, 0}}}, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 1}}}, {{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      Zero}},
}};

// The face-diagonal 2-folds ' and " by the axis of the first generator (x, y, z, *).
constexpr std::array<std::array<Rotation, 2>, 4> Face_Diagonal_Twofolds = {{
    {{{{{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}}, {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}}},
    {{{{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}}, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}}},
    {{{{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}}},
    {{{{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, Zero}},
}};

// Axis numbers 1..6 are x, y, z, ', ", *; the first generator's axis picks the ' and " pair.
std::optional<Rotation> Hall_Matrix(int order_index, int axis, int first_axis)
{
    Rotation r = Zero;
    if (axis >= 1 && axis <= 3) {
        r = Hall_Rotation_Matrices[static_cast<std::size_t>(order_index - 1)][static_cast<std::size_t>(axis - 1)];
    } else if (axis == 6) {
        // Along * the table holds a matrix for order 3 alone; other orders find the zero matrix
        // and give no result.
        r = Hall_Rotation_Matrices[static_cast<std::size_t>(order_index - 1)][3];
    } else if ((axis == 4 || axis == 5) && order_index == 2) {
        // Row 4 serves a first axis of *. A first axis of ' or " has no row, so f becomes 0 and
        // the lookup fails.
        const int f = first_axis == 6 ? 4 : (first_axis <= 3 ? first_axis : 0);
        if (f >= 1) {
            r = Face_Diagonal_Twofolds[static_cast<std::size_t>(f - 1)][static_cast<std::size_t>(axis - 4)];
        }
    }
    if (r == Zero) return std::nullopt;
    return r;
}

std::size_t Find(std::string_view set, char c)
{
    const std::size_t p = set.find(c);
    return p == std::string_view::npos ? 0 : p + 1;
}

}  // namespace

void Interpret_Hall_Symbol(int& system, int& centring_kind, int& ibravl, int& n_ops,
                           std::span<math3d::Mat3_I> rotations, std::span<math3d::Vec3_SP> translations,
                           text::Fixed_Text<2>& lattice_symbol, math3d::Vec3_SP& centre, int& n_generators,
                           std::string_view symbol)
{
    // system is not reset here, so after an error in the symbol text it still holds the caller's
    // value, while n_ops is 0.
    centring_kind = 1;
    ibravl = 0;
    n_ops = 0;
    for (auto& r : rotations) r = {};
    for (auto& t : translations) t = {};
    lattice_symbol = "  ";
    centre = {0.0f, 0.0f, 0.0f};
    n_generators = 1;
    Clear_Symmetry_Error();

    // Positions below are 1-based in the work copy, as the symbol is written.
    std::string copy = text::Pad(symbol, 16);
    strings::U_Case_In_Place(copy);
    // The cut to 16 characters comes before this shift, so leading blanks use up part of the 16.
    copy = text::Adjust_Left(copy);
    int length = static_cast<int>(text::Len_Trim(copy));
    const auto at = [&copy](int position) { return copy[static_cast<std::size_t>(position - 1)]; };

    int lattice_position = 1;
    if (copy[0] == '-') {
        centring_kind = 2;
        lattice_position = 2;
    } else {
        const int q = static_cast<int>(text::Index(copy, "("));
        // The search for -1 stops at the opening parenthesis; otherwise the shift in P 61 2 (0 0
        // -1) would be taken for an inversion.
        const std::string_view searched = std::string_view(copy).substr(0, static_cast<std::size_t>(q == 0 ? length : q));
        const int r = static_cast<int>(text::Index(searched, "-1", true));
        if (r > 0) {
            std::array<int, 3> sum{};
            for (int j = r + 2; j <= length; ++j) {
                const std::size_t k = Find(Hall_Translation_Symbols, at(j));
                if (k == 0) continue;
                for (std::size_t c = 0; c < 3; ++c) sum[c] += Hall_Translation_Vectors[k - 1][c];
            }
            Reduce_Twelfths(sum);
            // The sum is the inversion's translation in twelfths and the centre lies at half of
            // it, hence 24. For -1cd the letters add to (3,3,9), which puts the centre at
            // (1/8,1/8,3/8).
            for (std::size_t c = 0; c < 3; ++c) centre[c] = static_cast<float>(sum[c]) / 24.0f;
            if (sum == std::array<int, 3>{0, 0, 0}) {
                centring_kind = 2;
            } else {
                centring_kind = 0;
                // Cuts off the -1 term and the blank before it, so the token loop does not read it
                // as a rotation.
                length = r - 2;
            }
        }
    }

    const char lattice_letter = lattice_position <= length ? at(lattice_position) : ' ';
    ibravl = static_cast<int>(Find(Lattice_Letters, lattice_letter));
    if (ibravl == 0) return Set_Symmetry_Error(" IBRAVL is Equal Zero");

    std::array<Seitz_Matrix, 4> generators{};
    for (auto& g : generators) {
        g = {};
        g[3][3] = 1;
    }
    std::array<int, 4> orders{}, axes{};
    char first_order = ' ';
    int ngen = 0;

    int p = lattice_position + 2;
    while (p <= length) {
        const int r = static_cast<int>(text::Index(std::string_view(copy).substr(static_cast<std::size_t>(p - 1),
                                                                               static_cast<std::size_t>(length - p + 1)),
                                                   " "));
        // e is the token's last position: with p = 3 in P 61 2, the blank is found at r = 3 and e
        // becomes 4. A blank at p itself, from two blanks in a row, ends in the order error below.
        const int e = r == 0 ? length : (r == 1 ? p : p + r - 2);
        std::array<int, 3> t{};
        // The first rotation defaults to z; for later ones 0 means that no axis has been seen yet.
        int axis = ngen == 0 ? 3 : 0;

        if (at(p) == '(') {
            // Origin shift: single signed digits in twelfths; nothing after it is read.
            std::array<int, 3> v{};
            int component = 0;
            int sign = 1;
            for (int j = p + 1; j <= length - 1; ++j) {
                const char c = at(j);
                if (c == ' ') continue;
                if (c == '-') {
                    sign = -1;
                    continue;
                }
                if (++component > 3) {
                    return Set_Symmetry_Error(" Interpret_Hall_Symbol: origin shift with more than three components");
                }
                if (c >= '1' && c <= '5') {
                    v[static_cast<std::size_t>(component - 1)] = sign * (c - '0');
                    sign = 1;
                }
            }
            for (int g = 0; g < ngen; ++g) {
                Seitz_Matrix& m = generators[static_cast<std::size_t>(g)];
                for (std::size_t i = 0; i < 3; ++i) {
                    int rv = 0;
                    for (std::size_t j = 0; j < 3; ++j) rv += m[i][j] * v[j];
                    // Moving the origin by v adds v - Rv to the translation. With v = (0,0,-1),
                    // the 2 of P 61 2 (0 0 -1) turns z over, so its translation changes by -2
                    // twelfths, while the 61 along z keeps its own.
                    m[i][3] += v[i] - rv;
                }
            }
            break;
        }

        int sign = 1;
        int order_position = p;
        if (at(p) == '-') {
            sign = -1;
            order_position = p + 1;
        }
        const int order_index =
            order_position <= length ? static_cast<int>(Find(Order_Symbols, at(order_position))) : 0;
        if (order_index == 0) return Set_Symmetry_Error("");
        const int n_fold = Order_Value[order_index - 1];
        if (ngen == 4) return Set_Symmetry_Error(" Interpret_Hall_Symbol: more than four rotations in the symbol");

        // A token that is just an order still gets one pass, on the order character itself, so
        // that a default axis is chosen. The test of e against order_position below then keeps
        // that character from being read as a screw digit.
        const int first_j = order_position + 1 < e ? order_position + 1 : e;
        for (int j = first_j; j <= e; ++j) {
            const char c = at(j);
            if (const std::size_t a = Find(Axis_Symbols, c); a != 0) axis = static_cast<int>(a);
            if (axis == 0) {
                // A 2 after a 3 or 6 lies along ' by default, and a 3 as third rotation along *;
                // the other later rotations default to x.
                if (ngen == 1) axis = (n_fold == 2 && (orders[0] == 3 || orders[0] == 6)) ? 4 : 1;
                else if (ngen == 2) axis = n_fold == 3 ? 6 : 1;
                else axis = 1;
            }
            if (e <= order_position) continue;
            if (const std::size_t k = Find(Hall_Translation_Symbols, c); k != 0) {
                // Letters add up, so 2ac collects (6,0,0) and (0,0,6) into (6,0,6).
                for (std::size_t i = 0; i < 3; ++i) t[i] += Hall_Translation_Vectors[k - 1][i];
            } else if (c >= '1' && c <= '5') {
                if (n_fold != 3 && n_fold != 4 && n_fold != 6) return Set_Symmetry_Error("");
                if (axis > 3) {
                    return Set_Symmetry_Error(" Interpret_Hall_Symbol: a screw digit on a diagonal axis");
                }
                // A screw digit replaces the translation gathered so far, and letters after it add
                // to it. The division is exact for orders 3, 4 and 6: 61 gives 12 * 1 / 6 = 2
                // twelfths along the axis.
                t = {0, 0, 0};
                t[static_cast<std::size_t>(axis - 1)] = 12 * (c - '0') / n_fold;
            }
        }

        const std::optional<Rotation> rot = Hall_Matrix(order_index, axis, ngen == 0 ? axis : axes[0]);
        if (!rot) return Set_Symmetry_Error("");
        Seitz_Matrix& g = generators[static_cast<std::size_t>(ngen)];
        for (std::size_t i = 0; i < 3; ++i) {
            // The sign inverts the rotation part alone; the translation stands as written.
            for (std::size_t j = 0; j < 3; ++j) g[i][j] = sign * (*rot)[i][j];
            g[i][3] = t[i];
        }
        orders[static_cast<std::size_t>(ngen)] = n_fold;
        axes[static_cast<std::size_t>(ngen)] = axis;
        if (ngen == 0) first_order = at(order_position);
        ++ngen;
        p = e + 2;
    }

    // A symbol with just a lattice letter arrives here without generators, and n_generators is
    // then 0, not the 1 set at the start.
    n_generators = ngen;
    int count = 0;
    Seitz_Table table{};
    Close_Operator_Table(generators, ngen, first_order, ibravl, count, table);
    if (Symmetry_Error) return;

    // Tested before any operator is written, so on this error n_ops stays 0 and the arrays stay
    // zeroed.
    if (count > static_cast<int>(rotations.size()) || count > static_cast<int>(translations.size())) {
        return Set_Symmetry_Error(" Interpret_Hall_Symbol: the operator arrays are too small for the group");
    }
    n_ops = count;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j) rotations[k][i][j] = table[k][i][j];
            translations[k][i] = static_cast<float>(table[k][i][3]) / 12.0f;
        }
    }

    char family = ' ';
    Crystal_System_From_Rotations(n_ops, rotations, system, family);
    // A failure here leaves the operators and n_ops filled in but lattice_symbol blank.
    if (Symmetry_Error) return;
    const char letter = Lattice_Letters[static_cast<std::size_t>(ibravl - 1)];
    lattice_symbol[0] = family;
    lattice_symbol[1] = letter;
    Set_Lattice_From_Symbol(std::string(1, letter));
}

}  // namespace halvane::symmetry
