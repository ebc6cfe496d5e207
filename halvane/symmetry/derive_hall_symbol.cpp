// Hall symbols derived from operator lists.
#include "halvane/symmetry/derive_hall_symbol.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/integer_arith.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/hall_interpreter.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/laue_class.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/spacegroup_table.h"

namespace halvane::symmetry {

namespace {

using Twelfths = std::array<int, 3>;


// One rotation with the name a symbol gives it. The characters ' and " name the two kinds of face
// diagonal, with reference_axis the cell axis perpendicular to them; * is the body diagonal. For
// other axes reference_axis is blank.
struct Reference {
    int order;
    math3d::Mat3_I rot;
    char axis;
    char reference_axis;
};

// The positive rotations about the axes the symbol can name.
constexpr std::array<Reference, 19> References = {{
    {2, Rotation_Of_Xyz("x,-y,-z"), 'x', ' '},   {2, Rotation_Of_Xyz("-x,y,-z"), 'y', ' '},
    {2, Rotation_Of_Xyz("-x,-y,z"), 'z', ' '},   {2, Rotation_Of_Xyz("-x,-z,-y"), '\'', 'x'},
    {2, Rotation_Of_Xyz("-z,-y,-x"), '\'', 'y'}, {2, Rotation_Of_Xyz("-y,-x,-z"), '\'', 'z'},
    {2, Rotation_Of_Xyz("-x,z,y"), '"', 'x'},    {2, Rotation_Of_Xyz("z,-y,x"), '"', 'y'},
    {2, Rotation_Of_Xyz("y,x,-z"), '"', 'z'},    {3, Rotation_Of_Xyz("x,-z,y-z"), 'x', ' '},
    {3, Rotation_Of_Xyz("-x+z,y,-x"), 'y', ' '}, {3, Rotation_Of_Xyz("-y,x-y,z"), 'z', ' '},
    {3, Rotation_Of_Xyz("z,x,y"), '*', ' '},     {4, Rotation_Of_Xyz("x,-z,y"), 'x', ' '},
    {4, Rotation_Of_Xyz("z,y,-x"), 'y', ' '},    {4, Rotation_Of_Xyz("-y,x,z"), 'z', ' '},
    {6, Rotation_Of_Xyz("x,y-z,y"), 'x', ' '},   {6, Rotation_Of_Xyz("z,y,-x+z"), 'y', ' '},
    {6, Rotation_Of_Xyz("x-y,x,z"), 'z', ' '},
}};

struct Letter {
    char c;
    Twelfths v;
};
// In twelfths of the cell edges. The order is significant because Letters_Of takes the first
// letter that fits: with n in front, (6, 6, 6) is written "n" and not "abc".
constexpr std::array<Letter, 8> Translation_Letters = {{{'n', {6, 6, 6}}, {'a', {6, 0, 0}}, {'b', {0, 6, 0}},
                                                       {'c', {0, 0, 6}}, {'d', {3, 3, 3}}, {'u', {3, 0, 0}},
                                                       {'v', {0, 3, 0}}, {'w', {0, 0, 3}}}};

// The identity and the inversion are not in the table, nor are the inverses of its three-, four-
// and six-folds, so one of each such pair is enough to represent the axis.
bool Is_Reference(const math3d::Mat3_I& r)
{
    const math3d::Mat3_I n = Negated(r);
    return std::any_of(References.begin(), References.end(),
                       [&](const Reference& ref) { return ref.rot == r || ref.rot == n; });
}

// At most three letters whose vectors, taken away in turn, leave no negative component.
std::string Letters_Of(Twelfths t)
{
    std::string out;
    // (6, 0, 6) is too small for n, gives a and leaves (0, 0, 6), which gives c: "ac". A remainder
    // no letter fits is dropped, as with (0, 0, 8), which gives c and leaves 2; Reads_Back detects
    // the loss for acentric groups.
    for (int pass = 0; pass < 3; ++pass) {
        if (t == Twelfths{0, 0, 0}) break;
        for (const Letter& l : Translation_Letters) {
            if (t[0] >= l.v[0] && t[1] >= l.v[1] && t[2] >= l.v[2]) {
                out += l.c;
                for (std::size_t i = 0; i < 3; ++i) t[i] -= l.v[i];
                break;
            }
        }
    }
    return out;
}


// A chosen operator on its way into the symbol: order is negative for an improper one, and
// translation holds a screw digit, translation letters or both.
struct Generator {
    int order = 0;
    char axis = ' ';
    char reference_axis = ' ';
    std::string translation;
};

// What the derivation reads of a group: its reduced operators, centring kind, inversion centre
// and lattice letter.
struct Group_View {
    std::vector<Symmetry_Operator_Type> ops;
    // 1 is acentric, 2 has an inversion centre at the origin, and 0 has one at centre, which is
    // read for that kind alone.
    int kind = 1;
    math3d::Vec3_SP centre{};
    std::string letter;
};

// An order of 0 marks an operator the symbol cannot name; it is left out of the kept entries.
struct Work_Entry {
    math3d::Mat3_I rot{};
    math3d::Vec3_SP tr{};
    int order = 0;
};

// Selects generators from the kept operators, which Build_Symbol passes to Choose one at a time.
// The counts c2 to c6 are taken by absolute order and must be complete, like k and diagonal_z,
// before the first call. c3 is set to 0 when six-folds are present.
struct Choice {
    int k = 0, c2 = 0, c3 = 0, c4 = 0, c6 = 0;
    // Points to the list of Build_Symbol and is not owned; it may already hold the generator -1
    // when Choose starts.
    std::vector<Generator>* list = nullptr;
    bool overflow = false;
    bool diagonal_z = false;  // the kept entries hold a face-diagonal two-fold of reference axis z

    bool Has_Diagonal() const
    {
        return std::any_of(list->begin(), list->end(), [](const Generator& g) {
            return std::abs(g.order) == 2 && (g.axis == '\'' || g.axis == '"');
        });
    }

    void Add(const Generator& g, bool with_reference)
    {
        // A symbol has at most four generators. A fifth is not stored but sets overflow, on which
        // Build_Symbol gives up.
        if (list->size() == 4) {
            overflow = true;
            return;
        }
        Generator e = g;
        if (!with_reference) e.reference_axis = ' ';
        list->push_back(e);
    }

    // The decision list: which kept operator becomes a generator of the symbol.
    void Choose(const Generator& g)
    {
        const int n = std::abs(g.order);
        const char a = g.axis;
        const char r = g.reference_axis;
        const bool diagonal = a == '\'' || a == '"';
        // A single kept operator is the generator whatever its axis, for instance a two-fold about
        // y.
        if (k == 1) return Add(g, false);
        enum class Stage { T, T_Twofold, R, O };
        Stage stage = Stage::T;
        // Hexagonal groups: the six-fold about z and the face diagonals of reference axis z. Both
        // kinds of diagonal may be added here; Build_Symbol removes one afterwards.
        if (c6 > 0) {
            if (n == 6) {
                if (a == 'z') Add(g, false);
            } else if (n == 2) {
                if (diagonal && r == 'z') Add(g, true);
                stage = c4 > 0 ? Stage::T_Twofold : Stage::R;
            }
        }
        if (stage == Stage::T || stage == Stage::T_Twofold) {
            if (c4 == 0) {
                stage = Stage::R;
            } else {
                // Groups with four-folds: the four-fold about z, the body-diagonal three-fold and
                // the two-fold about x suffice. 422 gives 4 and 2, and 432 gives 4, 3 and 2; the
                // other two-folds are products.
                if (stage == Stage::T) {
                    if (n == 4 && a == 'z') Add(g, false);
                    if (n == 3 && a == '*') Add(g, false);
                }
                if (n == 2 && a == 'x') Add(g, false);
                if (c3 > 0) return;
                stage = Stage::O;
            }
        }
        if (stage == Stage::R) {
            if (c3 == 0) {
                stage = Stage::O;
            } else {
                // Trigonal groups, and cubic ones without four-folds: 23 takes its body-diagonal
                // three-fold and the two-folds about z and x.
                if (c4 != 0) return;
                if (n == 3 && (a == 'z' || a == '*')) Add(g, false);
                if (n == 2 && (a == 'z' || a == 'x')) Add(g, true);
                // One face-diagonal two-fold generates the others with the three-fold; a second
                // would make a symbol that does not read. The one with reference axis z is taken
                // when the group has it, as the three-fold's default diagonal is that one.
                if (n == 2 && diagonal && !Has_Diagonal() && (r == 'z' || !diagonal_z)) Add(g, true);
                return;
            }
        }
        // Only two-folds or mirrors are left. Those about z and x are taken, and the one about y
        // is their product.
        if (c2 > 0 && c3 == 0 && c4 == 0 && c6 == 0 && n == 2) {
            if (a == 'z') Add(g, false);
            if (a == 'x') Add(g, false);
        }
    }
};

// Orders the generators: -1 and 1 last, three-folds behind the other rotations, and of two
// rotations of one order the one about z first.
void Order_Generators(std::vector<Generator>& g)
{
    // Reads the list at the time of the call, so the tests below see the effect of the exchanges
    // before them.
    const auto o = [&g](std::size_t i) { return std::abs(g[i].order); };
    // Puts the higher order first and, at equal order, z first: 2 about x and 2 about z are
    // exchanged. Axis_Implied counts on this, since z is the axis left unwritten in first place.
    const auto two = [&] {
        if (o(0) < o(1) || (o(0) == o(1) && g[1].axis == 'z')) std::swap(g[0], g[1]);
    };
    const auto to_end = [&g](std::size_t i) { std::rotate(g.begin() + static_cast<std::ptrdiff_t>(i), g.begin() + static_cast<std::ptrdiff_t>(i) + 1, g.end()); };
    if (g.size() == 2) {
        two();
    } else if (g.size() == 3) {
        // The generators of 23 arrive as 3, 2, 2 and leave as 2, 2, 3; with an inversion off the
        // origin, -1, 3, 2 becomes 3, 2, -1.
        if (o(0) == 1 || o(0) == 3) to_end(0);
        if (o(1) == 1 || o(1) == 3) std::swap(g[1], g[2]);
        two();
    } else if (g.size() == 4) {
        // For -1, 4, 3, 2 the inversion goes to the end, giving 4, 3, 2, -1, and the exchange of
        // the second and third then gives 4, 2, 3, -1.
        if (o(0) == 1) to_end(0);
        if (o(1) == 1) to_end(1);
        if (o(2) == 1) std::swap(g[2], g[3]);
        if (o(0) == 3) std::rotate(g.begin(), g.begin() + 1, g.begin() + 3);
        if (o(1) == 3) std::swap(g[1], g[2]);
        two();
    }
}

// Whether the axis may be left out of the symbol because the position and the first generator fix
// it. It must be asked after Order_Generators: a second two-fold lies along x after a 2 or 4, but
// along the diagonal ' after a 3 or 6.
bool Axis_Implied(const std::vector<Generator>& g, std::size_t i)
{
    const int n = std::abs(g[i].order);
    switch (i) {
        case 0: return g[i].axis == 'z';
        case 1: {
            if (n == 1) return true;
            if (n != 2) return false;
            const int first = std::abs(g[0].order);
            if (first == 2 || first == 4) return g[i].axis == 'x';
            if (first == 3 || first == 6) return g[i].axis == '\'';
            return true;
        }
        case 2: return n == 1 || n == 3;
        default: return true;
    }
}

}  // namespace

namespace {

// Steps of the derivation up to the minus signs: the symbol of the group's reduced operators,
// false when a fifth generator would be needed.
bool Build_Symbol(const Group_View& view, std::string& symbol)
{
    const int kind = view.kind;
    symbol = (kind == 2 ? "-" : "") + view.letter;

    std::vector<Generator> generators;
    // An inversion through c maps x to 2c - x, so its translation in twelfths is 24 c. A centre at
    // (1/4, 1/4, 1/4) gives (6, 6, 6), the letter n and the generator "-1n".
    if (kind == 0) {
        const Twelfths t = {mathgen::Nint(24.0f * view.centre[0]), mathgen::Nint(24.0f * view.centre[1]),
                            mathgen::Nint(24.0f * view.centre[2])};
        generators.push_back({-1, 'z', ' ', Letters_Of({Mod12(t[0]), Mod12(t[1]), Mod12(t[2])})});
    }

    // Work copy. In a centric group an improper operator stands for its proper partner, the
    // inversion through the centre applied to it, so that the symbol names proper rotations.
    std::vector<Work_Entry> work;
    for (const Symmetry_Operator_Type& op : view.ops) {
        Work_Entry w{op.Rot, op.Tr, 0};
        // Acentric groups skip this: their improper operators stay and appear with a negative
        // order.
        if (kind != 1 && math3d::Determinant_3x3_I(w.rot) < 0) {
            w.rot = Negated(w.rot);
            for (std::size_t c = 0; c < 3; ++c) {
                const float twice = kind == 0 ? 2.0f * view.centre[c] : 0.0f;
                float t = twice - w.tr[c];
                // Reduces t into [0, 1) for values above -10, as the cast truncates: -0.25 gives
                // 9.75, thus 9 - 10 = -1, and t becomes 0.75.
                t -= static_cast<float>(static_cast<int>(t + 10.0f) - 10);
                w.tr[c] = t;
            }
        }
        w.order = Is_Reference(w.rot) ? Signed_Rotation_Order(w.rot) : 0;  // 0: void
        work.push_back(w);
    }

    // Kept entries by decreasing absolute order: each one found is exchanged into the next place.
    std::size_t placed = 0;
    // Sorts in place: entries before placed are settled, and the void ones remain behind them.
    // Higher orders thus reach Choose first.
    for (int n = 6; n >= 1; --n)
        for (std::size_t j = 0; j < work.size(); ++j)
            if (std::abs(work[j].order) == n) std::swap(work[j], work[placed++]);
    const std::vector<Work_Entry> kept(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(placed));

    Choice choice;
    choice.list = &generators;
    choice.k = static_cast<int>(kept.size());
    std::array<int, 7> counts{};
    for (const Work_Entry& w : kept) ++counts[static_cast<std::size_t>(std::abs(w.order))];
    // The square of a six-fold is a three-fold, so beside six-folds the three-folds are redundant;
    // the zero count makes the loop below pass over them.
    if (counts[6] > 0) counts[3] = 0;
    choice.c2 = counts[2];
    choice.c3 = counts[3];
    choice.c4 = counts[4];
    choice.c6 = counts[6];
    // Needs its own pass, because Choose must know of a diagonal with reference axis z before it
    // meets another diagonal.
    for (const Work_Entry& w : kept) {
        const math3d::Mat3_I proper = w.order < 0 ? Negated(w.rot) : w.rot;
        if (std::abs(w.order) == 2 && (proper == Rotation_Of_Xyz("-y,-x,-z") || proper == Rotation_Of_Xyz("y,x,-z"))) {
            choice.diagonal_z = true;
        }
    }
    // Only the identity was present, apart from the centre: the symbol still needs a rotation, as
    // in "P 1" or "-P 1".
    if (kept.empty()) generators.push_back({1, 'z', ' ', ""});

    for (const Work_Entry& w : kept) {
        const int n = std::abs(w.order);
        if (counts[static_cast<std::size_t>(n)] == 0) continue;
        Generator g;
        g.order = w.order;
        const math3d::Mat3_I proper = w.order < 0 ? Negated(w.rot) : w.rot;
        for (const Reference& ref : References) {
            if (ref.order == n && ref.rot == proper) {
                g.axis = ref.axis;
                g.reference_axis = ref.reference_axis;
                break;
            }
        }
        Twelfths t = {Mod12(mathgen::Nint(12.0f * w.tr[0])), Mod12(mathgen::Nint(12.0f * w.tr[1])),
                      Mod12(mathgen::Nint(12.0f * w.tr[2]))};
        // Screw translations of three- and six-folds along a cell axis are written as a digit,
        // since thirds and sixths have no letter.
        if ((n == 3 || n == 6) && (g.axis == 'x' || g.axis == 'y' || g.axis == 'z')) {
            // Turns 'x', 'y', 'z' into the component 0, 1, 2 along the axis.
            const std::size_t along = static_cast<std::size_t>(g.axis - 'x');
            bool across_zero = true;
            for (std::size_t c = 0; c < 3; ++c)
                if (c != along && t[c] != 0) across_zero = false;
            char digit = ' ';
            const int s = t[along];
            if (n == 3) digit = s == 4 ? '1' : s == 8 ? '2' : ' ';
            // A six-fold shifted by 2 twelfths is written 61 and by 4 it is 62. A shift of 6 gets
            // no digit, because the letter c along z expresses it: "6c".
            if (n == 6) digit = s == 2 ? '1' : s == 4 ? '2' : s == 8 ? '4' : s == 10 ? '5' : ' ';
            if (across_zero && digit != ' ') {
                g.translation = std::string(1, digit);
                // Taken out so that Letters_Of does not write the same shift again.
                t[along] = 0;
            }
        }
        g.translation += Letters_Of(t);
        choice.Choose(g);
        if (choice.overflow) return false;
    }

    // The two kinds of diagonal are redundant together. The ' generator stays when its reference
    // axis is z, otherwise the " one does.
    if (generators.size() > 1) {
        int p = -1, q = -1;
        for (std::size_t i = 0; i < generators.size(); ++i) {
            if (generators[i].axis == '\'') p = static_cast<int>(i);
            if (generators[i].axis == '"') q = static_cast<int>(i);
        }
        if (p >= 0 && q >= 0) {
            const int removed = generators[static_cast<std::size_t>(p)].reference_axis == 'z' ? q : p;
            generators.erase(generators.begin() + removed);
        }
    }
    Order_Generators(generators);

    // Two-folds with translations (1/2, 0, 1/2) about z and (1/2, 1/2, 0) about x in a P lattice
    // give "P 2ac 2ab": both axes are implied by their position.
    for (std::size_t i = 0; i < generators.size(); ++i) {
        const Generator& g = generators[i];
        symbol += ' ';
        symbol += std::to_string(g.order);
        if (!Axis_Implied(generators, i)) symbol += g.axis;
        symbol += std::string(text::Trimmed(g.translation));
    }

    // For an inversion at the origin a second minus sign is the inversion's own and goes.
    if (kind == 2 && symbol.size() > 1) {
        const std::size_t last = symbol.rfind('-');
        // A minus at position 0 marks the centric group and is kept.
        if (last != std::string::npos && last > 0) symbol.erase(last, 1);
    }
    return true;
}

// Whether x' = r x + t belongs to the group, up to a lattice translation. In a centric group the
// listed operators are half of it, so the product of each with the inversion, -R and 2c - t, is
// compared too; f drops the centre when it lies at the origin.
bool Is_Element(const Group_View& g, const math3d::Mat3_I& r, const math3d::Vec3_SP& t)
{
    for (const Symmetry_Operator_Type& op : g.ops) {
        if (op.Rot == r && Is_Lattice_Vector({t[0] - op.Tr[0], t[1] - op.Tr[1], t[2] - op.Tr[2]}, g.letter)) return true;
        if (g.kind != 1 && Negated(op.Rot) == r) {
            const float f = g.kind == 0 ? 2.0f : 0.0f;
            const math3d::Vec3_SP u = {f * g.centre[0] - op.Tr[0], f * g.centre[1] - op.Tr[1], f * g.centre[2] - op.Tr[2]};
            if (Is_Lattice_Vector({t[0] - u[0], t[1] - u[1], t[2] - u[2]}, g.letter)) return true;
        }
    }
    return false;
}

// Whether the symbol, read by the Hall interpreter, gives the group back. The lattice and the
// error pair of the module are left as they were.
bool Reads_Back(const Group_View& g, const std::string& symbol)
{
    // The interpreter writes to the module's lattice and error pair, so both are saved here and
    // restored before the return.
    const Lattice_Type lattice = Current_Lattice;
    const bool error = Symmetry_Error;
    const Error_Message message = Symmetry_Error_Message;
    std::array<math3d::Mat3_I, 24> rotations{};
    std::array<math3d::Vec3_SP, 24> translations{};
    int system = 0, kind = 1, ibravl = 0, n = 0, n_generators = 0;
    text::Fixed_Text<2> lattice_symbol;
    math3d::Vec3_SP centre{};
    Interpret_Hall_Symbol(system, kind, ibravl, n, rotations, translations, lattice_symbol, centre, n_generators, symbol);
    // The range test on ibravl stands before its use as an index. Centric lists count double, so
    // groups are compared by their full order; with equal orders it is enough that the operators
    // read back are elements of g.
    bool same = !Symmetry_Error && ibravl >= 1 && ibravl <= 7 && std::string(1, "PABCIRF"[ibravl - 1]) == g.letter &&
                n * (kind == 1 ? 1 : 2) == static_cast<int>(g.ops.size()) * (g.kind == 1 ? 1 : 2);
    for (int k = 0; same && k < n; ++k) {
        same = Is_Element(g, rotations[static_cast<std::size_t>(k)], translations[static_cast<std::size_t>(k)]);
    }
    // The inversion is not among the rotations read, so it is tested by itself with the
    // translation 2c.
    if (same && kind != 1) {
        const float f = kind == 0 ? 2.0f : 0.0f;
        same = Is_Element(g, Negated(Rotation_Of_Xyz("x,y,z")), {f * centre[0], f * centre[1], f * centre[2]});
    }
    Current_Lattice = lattice;
    Symmetry_Error = error;
    Symmetry_Error_Message = message;
    return same;
}

// The symbol with an origin shift (twelfths -5..5, smallest first, z before y before x) of an
// acentric group: that of the group moved by the shift, followed by the shift; the first that
// gives the group back and fits 16 characters, one the table holds when there is one. Blank
// when none does.
std::string Shifted_Symbol(const Group_View& g)
{
    // Holds the 1330 non-zero shifts of an 11 x 11 x 11 grid.
    std::vector<std::array<int, 3>> shifts;
    for (int a = -5; a <= 5; ++a)
        for (int b = -5; b <= 5; ++b)
            for (int c = -5; c <= 5; ++c)
                if (a != 0 || b != 0 || c != 0) shifts.push_back({a, b, c});
    const auto size = [](const std::array<int, 3>& v) { return std::abs(v[0]) + std::abs(v[1]) + std::abs(v[2]); };
    std::stable_sort(shifts.begin(), shifts.end(), [&](const std::array<int, 3>& u, const std::array<int, 3>& v) {
        if (size(u) != size(v)) return size(u) < size(v);
        // Compared from the left: the flags put shifts along z alone ahead of those involving y or
        // x, and the negated values put positive before negative. Size 1 begins (0, 0, 1), (0, 0,
        // -1), (0, 1, 0).
        const auto rank = [](const std::array<int, 3>& w) {
            return std::array<int, 6>{w[0] != 0, w[1] != 0, w[2] != 0, -w[2], -w[1], -w[0]};
        };
        return rank(u) < rank(v);
    });
    std::string first;
    for (const std::array<int, 3>& v : shifts) {
        Group_View moved = g;
        const math3d::Vec3_SP shift = {v[0] / 12.0f, v[1] / 12.0f, v[2] / 12.0f};
        for (Symmetry_Operator_Type& op : moved.ops) {
            math3d::Vec3_SP t{};
            for (std::size_t i = 0; i < 3; ++i) {
                // The translation from the moved origin is t + R s - s. A two-fold across z with t
                // = 8 twelfths and s = 4 gives 8 - 4 - 4 = 0, which needs no letter.
                float s = 0.0f;
                for (std::size_t j = 0; j < 3; ++j) s += static_cast<float>(op.Rot[i][j]) * shift[j];
                t[i] = op.Tr[i] + s - shift[i];
            }
            op.Tr = mathgen::Reduce_Into_Unit_Cell(t);
        }
        std::string symbol;
        if (!Build_Symbol(moved, symbol)) continue;
        symbol = std::string(text::Trimmed(symbol)) + " (" + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                 std::to_string(v[2]) + ")";
        // The length is tested first because it is cheap and Derive_Hall_Symbol stores 16
        // characters. The check reads against g, not moved, as the written shift must undo the
        // move.
        if (symbol.size() > 16 || !Reads_Back(g, symbol)) continue;
        const bool tabulated = std::any_of(symtab::SpaceGroup_Table.begin(), symtab::SpaceGroup_Table.end(),
                                           [&](const symtab::SpaceGroup_Entry_Type& e) { return text::Equal(e.Hall_Symbol.str(), symbol); });
        // A tabulated symbol ends the search even when a smaller shift has already worked; that
        // earlier one is kept in first as the fallback.
        if (tabulated) return symbol;
        if (first.empty()) first = symbol;
    }
    return first;
}

}  // namespace

// Builds the symbol from the reduced operators, looks it up in the table and fills the group's
// descriptive fields from the entry found. Both error returns come before anything is written to
// spg or text.
void Derive_Hall_Symbol(Space_Group_Type& spg, std::string* text)
{
    const int n_ops = spg.Num_Reduced_Ops;
    // 24 is also the size of the arrays in which Reads_Back receives the operators.
    if (n_ops < 0 || n_ops > 24 || n_ops > static_cast<int>(spg.Ops.size())) {
        return Set_Symmetry_Error(" Derive_Hall_Symbol: the reduced operators are more than the group holds or 24");
    }
    Group_View view;
    view.ops.assign(spg.Ops.begin(), spg.Ops.begin() + n_ops);
    view.kind = spg.Centring_Kind;
    view.centre = spg.Centre_Coord;
    view.letter = std::string(spg.Lattice_Letter.trimmed());
    std::string symbol;
    if (!Build_Symbol(view, symbol)) return Set_Symmetry_Error(" Error in generators");
    // Translations that the letters cannot write (a two-fold at height 1/3) need an origin shift;
    // an acentric group whose symbol does not give it back is searched for one.
    if (view.kind == 1 && view.letter.size() == 1 && std::string_view("PABCIRF").find(view.letter[0]) != std::string_view::npos &&
        !Reads_Back(view, symbol)) {
        // When no shift works the blank result is ignored and the unshifted symbol stands.
        const std::string shifted = Shifted_Symbol(view);
        if (!shifted.empty()) symbol = shifted;
    }
    symbol = text::Pad(symbol, 20);

    // The lookup key is taken before a leading blank may be put in front, and has the 16
    // characters that are stored.
    const std::string key = symbol.substr(0, 16);
    const symtab::SpaceGroup_Entry_Type* entry = nullptr;
    for (const symtab::SpaceGroup_Entry_Type& e : symtab::SpaceGroup_Table) {
        if (text::Equal(key, e.Hall_Symbol.str())) {
            entry = &e;
            break;
        }
    }
    // The blank in front of a symbol without "-" is dropped where the symbol would not fit.
    if (symbol[0] != '-' && text::Len_Trim(symbol) < 16) symbol = text::Pad(" " + symbol, 20);
    spg.Hall_Symbol = symbol.substr(0, 16);
    if (entry != nullptr) {
        spg.Spg_Number = entry->IT_Number;
        spg.HM_Symbol = entry->HM_Symbol.str();
        std::string laue = spg.Laue_Class.str();
        Laue_Symbol_Of_Number(entry->Laue_Code, laue);
        spg.Laue_Class = laue;
        std::string point_group = spg.Point_Group.str();
        Point_Group_Symbol_Of_Number(entry->Point_Group_Code, point_group);
        spg.Point_Group = point_group;
        spg.Setting_Choice = entry->Setting_Code.str();
        for (std::size_t i = 0; i < 3; ++i) {
            // The first three limits are the lower bounds and the last three the upper ones, in
            // 24ths of the cell edges: 12 becomes 0.5.
            spg.Asym_Unit[i][0] = static_cast<float>(entry->Asu_Limits[i]) / 24.0f;
            spg.Asym_Unit[i][1] = static_cast<float>(entry->Asu_Limits[i + 3]) / 24.0f;
        }
    } else {
        // Without a table entry the number, Laue class, point group and asymmetric unit keep their
        // earlier values.
        spg.HM_Symbol = "Unknown";
        if (spg.Setting_Type.blank()) spg.Setting_Type = "User-provided generators";
    }
    // The caller's text is assigned from the symbol padded to 20 characters, not from the 16
    // stored in the group.
    if (text != nullptr) text::Assign(*text, symbol);
}

}  // namespace halvane::symmetry
