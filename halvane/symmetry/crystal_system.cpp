// Crystal system from rotation counts and lattice letter from centring vectors.
#include "halvane/symmetry/crystal_system.h"

#include <vector>

#include "halvane/base/mathgen.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

// Tallies the rotations by absolute order, improper ones with their proper partners, and compares
// the tallies with those of the systems. An n of zero or less tallies nothing and gives triclinic.
void Crystal_System_From_Rotations(int n, std::span<const math3d::Mat3_I> rotations, int& number, char& letter)
{
    if (n > static_cast<int>(rotations.size())) {
        return Set_Symmetry_Error(" Crystal_System_From_Rotations: more rotations requested than given");
    }
    int n2m = 0, n3 = 0, n4 = 0, n6 = 0;
    for (int i = 0; i < n; ++i) {
        const math3d::Mat3_I& r = rotations[static_cast<std::size_t>(i)];
        // The kind of operation follows from trace and determinant, as the signed order tells it.
        const int order = Signed_Rotation_Order(r);
        if (order == 0) return Set_Symmetry_Error(" Axes rotation wrong");
        switch (order) {
            case 2: case -2: ++n2m; break;
            case 3: case -3: ++n3; break;
            case 4: case -4: ++n4; break;
            case 6: case -6: ++n6; break;
            // Identity and inversion are not counted, as they do not tell systems apart.
            default: break;
        }
    }
    // The order of the tests matters, since higher systems contain the lower rotations. Point
    // group 6 has two six-folds and also two three-folds, so six-folds come first; point group 4
    // has n4 = 2 and n2m = 1 and would pass for monoclinic if the two-folds were tested earlier.
    if (n3 == 8) { number = 7; letter = 'c'; }
    else if (n6 == 2) { number = 6; letter = 'h'; }
    else if (n3 == 2) { number = 5; letter = 'h'; }
    else if (n4 == 2) { number = 4; letter = 't'; }
    else if (n2m == 3) { number = 3; letter = 'o'; }
    else if (n2m == 1) { number = 2; letter = 'm'; }
    else { number = 1; letter = 'a'; }
}

void Crystal_System_From_Xyz_Operators(int n, std::span<const std::string> operators, int& number, char& letter)
{
    if (n > static_cast<int>(operators.size())) {
        return Set_Symmetry_Error(" Crystal_System_From_Xyz_Operators: more operators requested than given");
    }
    // The readings are not checked; the first reader error is left in the pair.
    std::vector<math3d::Mat3_I> rotations(n > 0 ? static_cast<std::size_t>(n) : 0);
    // The first reader message is kept aside, because later readings or the classification may
    // change the pair.
    bool read_error = false;
    Error_Message read_message;
    for (std::size_t i = 0; i < rotations.size(); ++i) {
        Read_Xyz_Operator(operators[i], 1, rotations[i]);
        if (Symmetry_Error && !read_error) {
            read_error = true;
            read_message = Symmetry_Error_Message;
        }
    }
    Crystal_System_From_Rotations(n, rotations, number, letter);
    // Put back only when the pair carries no error, so an error of the classification has
    // precedence.
    if (read_error && !Symmetry_Error) Set_Symmetry_Error(read_message.str());
}

void Lattice_Letter_From_Centring_Vectors(int n, std::span<const math3d::Vec3_SP> vectors, char& letter)
{
    // Tested before the length of the span, so a list of more than three gives "Z" without an
    // error.
    if (n > 3) {
        letter = 'Z';
        return;
    }
    if (n <= 0) {
        letter = 'P';
        return;
    }
    if (n > static_cast<int>(vectors.size())) {
        Set_Symmetry_Error(" Lattice_Letter_From_Centring_Vectors: more vectors requested than given");
        letter = 'Z';
        return;
    }
    bool a = false, b = false, c = false, i = false, r = false, p = false, f = false;
    for (int k = 0; k < n; ++k) {
        std::array<int, 3> t;
        for (std::size_t j = 0; j < 3; ++j) {
            // Rounding to twelfths absorbs float error, and the second remainder makes negatives
            // positive: -1/3 gives -4 and then 8, so (-1/3, 1/3, 1/3) matches the R vector (8, 4,
            // 4).
            const int twelfths = mathgen::Nint(12.0f * vectors[static_cast<std::size_t>(k)][j]);
            t[j] = ((twelfths % 12) + 12) % 12;
        }
        char found = ' ';
        for (const Standard_Centring& s : Standard_Centring_Vectors) {
            if (s.twelfths == t) {
                found = s.letter;
                break;
            }
        }
        switch (found) {
            case 'A': a = true; break;
            case 'B': b = true; break;
            case 'C': c = true; break;
            case 'I': i = true; break;
            case 'R': r = true; break;
            // A zero vector also ends here, as it is not in the standard list.
            default: letter = 'Z'; return;
        }
    }
    // Two different face centrings generate the third, so the pair already means F.
    if ((a && b) || (a && c) || (b && c)) {
        f = true;
        a = b = c = i = false;
    } else {
        p = true;
    }
    // Later assignments overwrite earlier ones: P is a mere starting value and F, written last,
    // wins.
    if (p) letter = 'P';
    if (a) letter = 'A';
    if (b) letter = 'B';
    if (c) letter = 'C';
    if (i) letter = 'I';
    if (r) letter = 'R';
    if (f) letter = 'F';
}

}  // namespace halvane::symmetry
