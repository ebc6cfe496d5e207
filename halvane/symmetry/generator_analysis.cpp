// First stage of the generator analysis: pairs, centring translations, lattice and inversion.
#include "halvane/symmetry/generator_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "halvane/base/integer_arith.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/reduced_closure.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

namespace {

// Sorts a mixed list of symmetry operators into a lattice, an inversion and the remaining
// generators, then passes these to Close_Reduced_Operators. Each stage works on local copies and
// marks an operator it has used up with the zero rotation. Pairing comes first because it turns
// operators into the translations and inversions that the next two stages collect; the lattice
// must be settled before the inversion can be placed. Translations are compared as whole twelfths,
// which makes equality exact. The shared Current_Lattice is reset and set again on the way, and
// Symmetry_Error ends the work early.
constexpr math3d::Mat3_I Zero_Rotation{};

// A symmetry rotation has determinant 1 or -1, so the zero matrix cannot be mistaken for a real
// operator.
bool Is_Null(const math3d::Mat3_I& r) { return r == Zero_Rotation; }
// Pure translations need no pairing; two inversions are paired like any two operators, so
// that the translation between them joins the centring translations.
bool Skipped(const math3d::Mat3_I& r) { return Is_Null(r) || r == Identity_Rotation; }

math3d::Vec3_SP From_Twelfths(const Twelfths& t)
{
    return {static_cast<float>(t[0]) / 12.0f, static_cast<float>(t[1]) / 12.0f, static_cast<float>(t[2]) / 12.0f};
}

struct Conventional_Lattice {
    char letter;
    // Counts the vectors beyond the zero translation, so F has 3 here for four lattice points.
    // Entries of the array past this count are filler.
    int points;
    std::array<math3d::Vec3_SP, 3> vectors;
};

constexpr float Third = 1.0f / 3.0f;
constexpr float Two_Thirds = 2.0f / 3.0f;

// By Lattice_Number - 1: the centring vectors the decision writes.
constexpr std::array<Conventional_Lattice, 7> Conventional = {{
    {'P', 0, {}},
    {'A', 1, {{{0.0f, 0.5f, 0.5f}}}},
    {'B', 1, {{{0.5f, 0.0f, 0.5f}}}},
    {'C', 1, {{{0.5f, 0.5f, 0.0f}}}},
    {'I', 1, {{{0.5f, 0.5f, 0.5f}}}},
    {'R', 2, {{{Two_Thirds, Third, Third}, {Third, Two_Thirds, Two_Thirds}}}},
    {'F', 3, {{{0.5f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}}}},
}};

// The string has the same order as the Conventional table: R is found at index 5, gives 6, and
// Conventional[5] is the R entry. A letter outside the string, such as Z for explicit centring,
// gives 8.
int Number_Of_Letter(char c)
{
    static constexpr std::string_view Letters = "PABCIRF";
    const std::size_t p = Letters.find(c);
    return p == std::string_view::npos ? 8 : static_cast<int>(p) + 1;
}

bool Is_Twelfths(const math3d::Vec3_SP& v)
{
    // The difference is measured in twelfths, so the tolerance is scaled by 12 as well. A
    // component of 0.25 gives exactly 3, while 0.2 gives 2.4, which is 0.4 from a whole number.
    for (float c : v)
        if (std::fabs(12.0f * c - static_cast<float>(mathgen::Nint(12.0f * c))) > 12.0f * Eps_Symm) return false;
    return true;
}

}  // namespace

// On entry count is the number of operators given; the closure replaces it with its result.
// centring_kind becomes 1 without an inversion, 2 with one at the origin and 0 with one elsewhere,
// when centre holds its position. The centring vectors are returned if both pointers are given.
void Reduced_Operators_From_Generators(int& system, int& centring_kind, int& lattice, int& count,
                                       std::span<math3d::Mat3_I> rotations, std::span<math3d::Vec3_SP> translations,
                                       text::Fixed_Text<2>& lattice_symbol, math3d::Vec3_SP& centre,
                                       int& n_generators, text::Fixed_Text<20>& lattice_text, int* n_centring,
                                       std::vector<math3d::Vec3_SP>* centring_vectors)
{
    system = 0;
    centring_kind = 1;
    lattice = 0;
    centre = {0.0f, 0.0f, 0.0f};
    lattice_symbol = "";
    lattice_text = "";
    const bool want_centring = n_centring != nullptr && centring_vectors != nullptr;
    if (centring_vectors != nullptr) centring_vectors->clear();
    Current_Lattice.Num_Lattice_Points = 0;
    Current_Lattice.Lattice_Translations.fill({0.0f, 0.0f, 0.0f});

    const int n = std::max(count, 0);
    if (n > static_cast<int>(rotations.size()) || n > static_cast<int>(translations.size())) {
        return Set_Symmetry_Error(" Reduced_Operators_From_Generators: more operators than the arrays hold");
    }
    // Copies, so that the caller's operators stay as given until the generators are written back
    // near the end.
    std::vector<math3d::Mat3_I> rot(rotations.begin(), rotations.begin() + n);
    std::vector<math3d::Vec3_SP> tr(translations.begin(), translations.begin() + n);
    const auto make_null = [&](std::size_t k) {
        rot[k] = Zero_Rotation;
        tr[k] = {0.0f, 0.0f, 0.0f};
    };

    // Pairs: one rotation twice gives the translation between the two operators; opposite
    // rotations give the inversion that maps one onto the other.
    for (std::size_t i = 0; i < rot.size(); ++i) {
        if (Skipped(rot[i])) continue;
        const Twelfths a = To_Twelfths(tr[i]);
        for (std::size_t j = i + 1; j < rot.size(); ++j) {
            if (Skipped(rot[j])) continue;
            const Twelfths b = To_Twelfths(tr[j]);
            if (rot[j] == rot[i]) {
                // Applying one operator after the inverse of the other cancels the rotation and
                // leaves the shift b - a. Translations 0 and (6, 6, 0) twelfths give the C
                // centring (1/2, 1/2, 0); a zero difference means the same operator twice, and the
                // second is dropped.
                const Twelfths d = Reduce_Into_Twelfths({b[0] - a[0], b[1] - a[1], b[2] - a[2]});
                if (d == Twelfths{0, 0, 0}) {
                    make_null(j);
                } else {
                    rot[j] = Identity_Rotation;
                    tr[j] = From_Twelfths(d);
                }
            } else if (rot[j] == Negated(rot[i])) {
                rot[j] = Inversion_Rotation;
                // With rotations R and -R the combination is -x + a + b, hence the sum here where
                // equal rotations take the difference.
                tr[j] = From_Twelfths(Reduce_Into_Twelfths({a[0] + b[0], a[1] + b[1], a[2] + b[2]}));
            }
        }
    }

    // Pure translations: the identity goes, the others are centring translations.
    std::vector<math3d::Vec3_SP> table;
    bool flag_a = false, flag_b = false, flag_c = false, flag_i = false, flag_r = false, non_standard = false;
    for (std::size_t i = 0; i < rot.size(); ++i) {
        if (rot[i] != Identity_Rotation) continue;
        const Twelfths t = Reduce_Into_Twelfths(To_Twelfths(tr[i]));
        // A translation can round to zero twelfths without being zero; the second test keeps it
        // from being discarded as the identity.
        if (t != Twelfths{0, 0, 0} || !Is_Twelfths(tr[i])) {
            // This limit also guarantees that the table fits the work array it is copied into
            // below.
            if (table.size() == static_cast<std::size_t>(Max_Lattice_Points)) {
                return Set_Symmetry_Error(" Reduced_Operators_From_Generators: more than 192 centring translations");
            }
            table.push_back(mathgen::Reduce_Into_Unit_Cell(tr[i]));
            const auto match = std::find_if(Standard_Centring_Vectors.begin(), Standard_Centring_Vectors.end(),
                                            [&t](const Standard_Centring& s) { return s.twelfths == t; });
            if (match == Standard_Centring_Vectors.end() || !Is_Twelfths(tr[i])) {
                non_standard = true;
            } else {
                switch (match->letter) {
                    case 'A': flag_a = true; break;
                    case 'B': flag_b = true; break;
                    case 'C': flag_c = true; break;
                    case 'I': flag_i = true; break;
                    default: flag_r = true; break;
                }
            }
        }
        // Identities and translations both leave the list here, so neither reaches the closure as
        // a generator.
        make_null(i);
    }

    // Lattice decision. Letters that would drop a translation given (I beside A, B, C or F; R
    // beside any other) leave the explicit centring, which keeps every one of them.
    const bool flag_f = (flag_a ? 1 : 0) + (flag_b ? 1 : 0) + (flag_c ? 1 : 0) >= 2;
    const int letters = (flag_f ? 1 : (flag_a ? 1 : 0) + (flag_b ? 1 : 0) + (flag_c ? 1 : 0)) + (flag_i ? 1 : 0) +
                        (flag_r ? 1 : 0);
    if (letters > 1) non_standard = true;
    char letter = 'P';
    if (!non_standard) {
        if (flag_a) letter = 'A';
        if (flag_b) letter = 'B';
        if (flag_c) letter = 'C';
        if (flag_i) letter = 'I';
        if (flag_r) letter = 'R';
        // Must stay last, since it replaces the face letter set above.
        if (flag_f) letter = 'F';
    }
    Twelfths_Lattice closure_lattice;
    std::vector<math3d::Vec3_SP> vectors;
    if (non_standard) {
        std::array<math3d::Vec3_SP, Max_Lattice_Points> work{};
        std::copy(table.begin(), table.end(), work.begin());
        int m = static_cast<int>(table.size());
        const std::string named = Lattice_Symbol_From_Vectors(m, work);
        if (Symmetry_Error || named.empty() || named[0] == ' ') {
            return Set_Symmetry_Error(" Lattice Type couldn't be determined");
        }
        letter = named[0];
        if (letter == 'Z') {
            vectors.assign(work.begin(), work.begin() + m);
            for (const math3d::Vec3_SP& v : vectors) {
                // The closure lattice is held in whole twelfths, so an explicit vector off that
                // grid is refused instead of being rounded to a different lattice.
                if (!Is_Twelfths(v)) return Set_Symmetry_Error(" Lattice Type couldn't be determined");
                closure_lattice.translations.push_back(Reduce_Into_Twelfths(To_Twelfths(v)));
            }
        }
    }
    lattice = Number_Of_Letter(letter);
    // The conventional vectors stand in for those given, which adds the implied ones: A and B
    // alone still yield all three vectors of F. Number 8 keeps the explicit vectors collected
    // above.
    if (lattice <= 7) {
        const Conventional_Lattice& c = Conventional[static_cast<std::size_t>(lattice - 1)];
        vectors.assign(c.vectors.begin(), c.vectors.begin() + c.points);
    }
    closure_lattice.number = lattice;
    lattice_text = std::string(1, letter);

    // The zero translation is not counted: P returns 0 and F returns 3.
    if (want_centring) {
        *n_centring = static_cast<int>(vectors.size());
        *centring_vectors = vectors;
    }
    Set_Lattice_From_Symbol(lattice_text.trimmed(), static_cast<int>(vectors.size()),
                            std::span<const math3d::Vec3_SP>(vectors));
    if (Symmetry_Error) return;

    // The inversion left by the pairs (any other became a translation): at a lattice
    // translation it lies at the origin.
    for (std::size_t i = 0; i < rot.size(); ++i) {
        if (rot[i] != Inversion_Rotation) continue;
        const Twelfths t = To_Twelfths(tr[i]);
        // The inversion -x + t combined with the lattice translation -t is plain -x. Once such an
        // inversion has been found, a later one elsewhere does not move the centre.
        if (Is_Lattice_Twelfths_Vector(closure_lattice, t)) {
            centring_kind = 2;
            centre = {0.0f, 0.0f, 0.0f};
        } else if (centring_kind != 2) {
            centring_kind = 0;
            const math3d::Vec3_SP r = mathgen::Reduce_Into_Unit_Cell(tr[i]);
            // The fixed point of x = t - x is t / 2, so a translation of 1/2 puts the centre at
            // 1/4.
            centre = {r[0] / 2.0f, r[1] / 2.0f, r[2] / 2.0f};
        }
        make_null(i);
    }

    // What is left are the generators, in their order. With the inversion among them an
    // improper generator is replaced by its proper partner (the inversion applied to it), so
    // that the closure works on the proper half of the group, which a table of 24 holds.
    int m = 0;
    for (std::size_t i = 0; i < rot.size(); ++i) {
        if (Is_Null(rot[i])) continue;
        if (centring_kind != 1 && math3d::Determinant_3x3_I(rot[i]) < 0) {
            const float f = centring_kind == 0 ? 2.0f : 0.0f;
            rot[i] = Negated(rot[i]);
            // Since f * centre is the inversion's own translation, a mirror with translation 0 and
            // a centre at 1/4 becomes a twofold axis with translation 1/2. Pairing has already
            // removed opposite rotations, so the change of sign cannot produce a rotation that is
            // present twice.
            tr[i] = mathgen::Reduce_Into_Unit_Cell(
                math3d::Vec3_SP{f * centre[0] - tr[i][0], f * centre[1] - tr[i][1], f * centre[2] - tr[i][2]});
        }
        // The generators are packed to the front; places from m on still hold input operators,
        // which is why m is passed to the closure.
        rotations[static_cast<std::size_t>(m)] = rot[i];
        translations[static_cast<std::size_t>(m)] = tr[i];
        ++m;
    }
    const int given = count;
    Close_Reduced_Operators(closure_lattice, m, rotations, translations, count, centring_kind, centre, system,
                            lattice_symbol, n_generators);
    // Puts back the number given if the closure fails; the earlier error returns have not touched
    // it.
    if (Symmetry_Error) count = given;
}

}  // namespace halvane::symmetry
