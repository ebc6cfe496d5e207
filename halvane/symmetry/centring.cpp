// The current lattice and the naming of centring-vector lists.
#include "halvane/symmetry/centring.h"

#include <cmath>
#include <vector>

#include "halvane/base/mathgen.h"

namespace halvane::symmetry {

namespace {

// The letter of the last call; a symbol without a letter leaves it as it was.
char Work_Letter = '\0';

constexpr float Third = 1.0f / 3.0f;
constexpr float Two_Thirds = 2.0f / 3.0f;

// One row of the lattice table. points counts the origin as well, so only the first points - 1
// entries of vectors are meaningful; the others stay zero.
struct Conventional {
    char letter;
    int code;
    int points;
    std::array<math3d::Vec3_SP, 3> vectors;
};

constexpr std::array<Conventional, 7> Conventional_Lattices = {{
    {'P', 1, 1, {}},
    {'A', 2, 2, {{{0.0f, 0.5f, 0.5f}}}},
    {'B', 3, 2, {{{0.5f, 0.0f, 0.5f}}}},
    {'C', 4, 2, {{{0.5f, 0.5f, 0.0f}}}},
    {'I', 5, 2, {{{0.5f, 0.5f, 0.5f}}}},
    {'R', 6, 3, {{{Two_Thirds, Third, Third}, {Third, Two_Thirds, Two_Thirds}}}},
    {'F', 7, 4, {{{0.5f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}}}},
}};

// Bound on the summed differences of all three components, not on each one. Against (2/3, 1/3,
// 1/3), the rounded (0.6667, 0.3333, 0.3333) is off by 0.0001 and matches; (0.667, 0.333, 0.333)
// is off by 0.001 and does not.
constexpr float Eps_Vector = 6.0e-4f;
// A reduced component above this is taken for a rounded whole number: 3 x 0.3333 = 0.9999 stands
// for 0 of the next cell, yet the reduction leaves it just below 1.
constexpr float Upper_Bound = 0.9994f;

float Abs_Sum(const math3d::Vec3_SP& v) { return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]); }

bool Same(const math3d::Vec3_SP& a, const math3d::Vec3_SP& b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < Eps_Vector;
}

bool Is_Zero(const math3d::Vec3_SP& v) { return Abs_Sum(v) < Eps_Vector; }

// Gives the largest rounded reciprocal of the components, which the completion below uses as the
// highest multiple to try: (1/2, 0, 1/2) gives 2, (2/3, 1/3, 1/3) gives 3 from its thirds, a zero
// vector 0.
int Vector_Order(const math3d::Vec3_SP& v)
{
    int order = 0;
    for (float c : v) {
        // Components near zero are passed over, since their reciprocals would be infinite or huge
        // and so would the loops over the multiples.
        if (std::fabs(c) <= Eps_Vector) continue;
        const int k = mathgen::Nint(1.0f / c);
        if (k > order) order = k;
    }
    return order;
}

// Every vector of the list equals one of the references and the counts agree.
bool Matches(std::span<const math3d::Vec3_SP> list, std::span<const math3d::Vec3_SP> references)
{
    // Only membership is tested here; the callers compare the count first. As their list holds no
    // vector twice, membership then makes the two sets equal in any order.
    for (const auto& v : list) {
        bool found = false;
        for (const auto& r : references) found = found || Same(v, r);
        if (!found) return false;
    }
    return true;
}

}  // namespace

void Set_Lattice_From_Symbol(std::string_view symbol, std::optional<int> count,
                             std::optional<std::span<const math3d::Vec3_SP>> vectors)
{
    Clear_Symmetry_Error();
    bool letter_found = false;
    // Leading minus signs and blanks are skipped, so "-C 2" yields C. Only this one letter is
    // used, and the rest of the symbol is ignored.
    for (char c : symbol) {
        if (c != '-' && c != ' ') {
            Work_Letter = c;
            letter_found = true;
            break;
        }
    }
    Lattice_Type& lat = Current_Lattice;
    // The lattice is cut back to its origin before the letter is judged, so a refused symbol
    // leaves one point and not the centring of an earlier call.
    lat.Num_Lattice_Points = 1;
    lat.Lattice_Translations[0] = {0.0f, 0.0f, 0.0f};
    const char letter = letter_found ? Work_Letter : ' ';
    const char upper = text::To_Upper(letter);

    for (const Conventional& c : Conventional_Lattices) {
        if (upper != c.letter) continue;
        lat.Lattice_Char = c.letter;
        lat.Lattice_Code = c.code;
        lat.Num_Lattice_Points = c.points;
        for (int k = 1; k < c.points; ++k) {
            lat.Lattice_Translations[static_cast<std::size_t>(k)] = c.vectors[static_cast<std::size_t>(k - 1)];
        }
        return;
    }
    lat.Lattice_Char = letter;
    if (upper == 'Z' || upper == 'X') {
        if (!count || !vectors) return Set_Symmetry_Error("Unconventional Lattice Symbol Z needs centring vectors");
        // The limit is one less than Max_Lattice_Points because place 0 belongs to the origin.
        // These tests must precede the copying, which indexes both arrays without checks of its
        // own.
        if (*count < 0 || *count > static_cast<int>(vectors->size()) || *count > Max_Lattice_Points - 1) {
            return Set_Symmetry_Error(
                "Unconventional Lattice Symbol Z: the count of centring vectors is negative, exceeds the vectors "
                "given or the 191 the lattice holds");
        }
        lat.Lattice_Char = 'Z';
        lat.Lattice_Code = 8;
        // Three vectors give four points. The vectors are stored as given, neither reduced into
        // the cell nor completed, and X is recorded as Z.
        lat.Num_Lattice_Points = *count + 1;
        for (int k = 0; k < *count; ++k) {
            lat.Lattice_Translations[static_cast<std::size_t>(k + 1)] = (*vectors)[static_cast<std::size_t>(k)];
        }
        return;
    }
    Set_Symmetry_Error(std::string("Wrong Lattice Symbol ") + (letter_found ? std::string(1, letter) : ""));
}

// Reduces the vectors, drops zeros and repeats, completes the set under addition and compares the
// result with the conventional centrings. Both arguments are overwritten: vectors receives the
// completed list and n its length. The error pair is set on failure but not cleared here, so a
// caller that tests it must clear it beforehand.
std::string Lattice_Symbol_From_Vectors(int& n, std::span<math3d::Vec3_SP> vectors)
{
    if (n == 0) return "P";
    if (n < 0 || n > static_cast<int>(vectors.size())) {
        Set_Symmetry_Error(" Lattice_Symbol_From_Vectors: the count of vectors is negative or exceeds the array");
        return "Z";
    }
    // The work goes on in a copy, so that the survivors can be packed to the front of vectors
    // afterwards.
    std::vector<math3d::Vec3_SP> work(vectors.begin(), vectors.begin() + n);
    for (auto& v : work) v = mathgen::Reduce_Into_Unit_Cell(v);
    for (std::size_t i = 0; i + 1 < work.size(); ++i) {
        if (work[i][0] + work[i][1] + work[i][2] < Eps_Vector) continue;
        // A repeat is turned into a zero vector, which the packing below drops: (0.5, 0.5, 0) and
        // (1.5, 0.5, 0) reduce to the same vector and leave m = 1.
        for (std::size_t j = i + 1; j < work.size(); ++j)
            if (Same(work[i], work[j])) work[j] = {0.0f, 0.0f, 0.0f};
    }
    std::size_t m = 0;
    for (const auto& v : work)
        if (!Is_Zero(v)) vectors[m++] = v;

    // The room is the whole span, not the n vectors given: a caller must pass spare places for
    // those the completion adds.
    const std::size_t capacity = vectors.size();
    bool added = true;
    // Passes repeat until one adds nothing, because a new vector can combine with the earlier ones
    // into further ones. The capacity bounds the growth, so the loop ends.
    while (added) {
        added = false;
        const std::size_t pass_count = m;
        for (std::size_t i = 0; i < pass_count; ++i) {
            const std::size_t turn_count = m;
            // Starting at j = i also tries multiples of a single vector: (2/3, 1/3, 1/3) alone
            // gives its double, reduced to (1/3, 2/3, 2/3), and the pair is named R. Likewise A
            // and B add up to C, which makes F.
            for (std::size_t j = i; j < turn_count; ++j) {
                const int oi = Vector_Order(vectors[i]);
                const int oj = Vector_Order(vectors[j]);
                for (int a = 0; a <= oi; ++a) {
                    for (int b = 0; b <= oj; ++b) {
                        math3d::Vec3_SP w;
                        for (std::size_t k = 0; k < 3; ++k)
                            w[k] = static_cast<float>(a) * vectors[i][k] + static_cast<float>(b) * vectors[j][k];
                        w = mathgen::Reduce_Into_Unit_Cell(w);
                        if (Is_Zero(w) || w[0] > Upper_Bound || w[1] > Upper_Bound || w[2] > Upper_Bound) continue;
                        bool present = false;
                        for (std::size_t k = 0; k < m && !present; ++k) present = Same(w, vectors[k]);
                        if (present) continue;
                        if (m == capacity) {
                            // On overflow n reports the full array, whose list is still
                            // incomplete.
                            n = static_cast<int>(m);
                            Set_Symmetry_Error(
                                " Lattice_Symbol_From_Vectors: the completed list of centring vectors exceeds the "
                                "array");
                            return "Z";
                        }
                        vectors[m++] = w;
                        added = true;
                    }
                }
            }
        }
    }
    n = static_cast<int>(m);

    const std::span<const math3d::Vec3_SP> list(vectors.data(), m);
    static const math3d::Vec3_SP I{0.5f, 0.5f, 0.5f}, A{0.0f, 0.5f, 0.5f}, B{0.5f, 0.0f, 0.5f}, C{0.5f, 0.5f, 0.0f};
    static const std::array<math3d::Vec3_SP, 2> R{{{Two_Thirds, Third, Third}, {Third, Two_Thirds, Two_Thirds}}};
    static const std::array<math3d::Vec3_SP, 3> F{{A, B, C}};
    if (m == 1) {
        if (Same(list[0], I)) return "I";
        if (Same(list[0], A)) return "A";
        if (Same(list[0], B)) return "B";
        if (Same(list[0], C)) return "C";
        return "Z";
    }
    // Just this setting of the thirds is R: (1/3, 2/3, 1/3) with its double (2/3, 1/3, 2/3) also
    // makes two vectors but gets Z.
    if (m == 2) return Matches(list, R) ? "R" : "Z";
    if (m == 3) return Matches(list, F) ? "F" : "Z";
    return "Z";
}

}  // namespace halvane::symmetry
