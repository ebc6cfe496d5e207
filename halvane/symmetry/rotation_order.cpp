// Signed rotation order and the search of the standard rotations.
#include "halvane/symmetry/rotation_order.h"

#include <string>
#include <string_view>

namespace halvane::symmetry {

namespace {


// Positions are part of the interface, so the order must not change. Four rotations appear in both
// the cubic and the hexagonal part: entries 1 and 25, 2 and 28, 13 and 31, 14 and 34.
constexpr std::string_view Standard_Rotation_Texts[36] = {
    "x,y,z",     "-x,-y,z",  "-x,y,-z",  "x,-y,-z",   "z,x,y",     "z,-x,-y",    "-z,-x,y",   "-z,x,-y",
    "y,z,x",     "-y,z,-x",  "y,-z,-x",  "-y,-z,x",   "y,x,-z",    "-y,-x,-z",   "y,-x,z",    "-y,x,z",
    "x,z,-y",    "-x,z,y",   "-x,-z,-y", "x,-z,y",    "z,y,-x",    "z,-y,x",     "-z,y,x",    "-z,-y,-x",
    "x,y,z",     "-y,x-y,z", "-x+y,-x,z", "-x,-y,z",  "y,-x+y,z",  "x-y,x,z",    "y,x,-z",    "x-y,-y,-z",
    "-x,-x+y,-z", "-y,-x,-z", "-x+y,y,-z", "x,x-y,-z"};

constexpr std::array<math3d::Mat3_I, 36> Build_Standard_Rotations()
{
    std::array<math3d::Mat3_I, 36> table{};
    for (std::size_t k = 0; k < 36; ++k) table[k] = Rotation_Of_Xyz(Standard_Rotation_Texts[k]);
    return table;
}

bool Equal_Signed(const math3d::Mat3_I& a, const math3d::Mat3_I& b, int sign)
{
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            if (sign * b[i][j] != a[i][j]) return false;
    return true;
}

}  // namespace

// The builder is constexpr with constant input, so the table is filled before any dynamic
// initialization that might read it.
const std::array<math3d::Mat3_I, 36> Standard_Rotations = Build_Standard_Rotations();

int Signed_Rotation_Order(const math3d::Mat3_I& rot)
{
    // Determinant and trace do not depend on the basis, so cubic and hexagonal axes share one
    // table. For -y,x-y,z the determinant is 1 and the trace 0 - 1 + 1 = 0, giving order 3; its
    // negative has determinant -1 and trace 0, giving -3.
    const int d = math3d::Determinant_3x3_I(rot);
    const int t = rot[0][0] + rot[1][1] + rot[2][2];
    if (d == 1) {
        switch (t) {
            case 3: return 1;
            case 2: return 6;
            case 1: return 4;
            case 0: return 3;
            case -1: return 2;
            default: return 0;
        }
    }
    if (d == -1) {
        switch (t) {
            case 1: return -2;
            case 0: return -3;
            case -1: return -4;
            case -2: return -6;
            case -3: return -1;
            default: return 0;
        }
    }
    return 0;
}

void Find_Rotation_Index(const math3d::Mat3_I& rot, int first, int last, int& index)
{
    Clear_Symmetry_Error();
    const int lo = first < 1 ? 1 : first;
    const int hi = last > 36 ? 36 : last;
    // All entries are tried as they stand before any is negated. x,y,-z is minus entry 2 and gives
    // -2. A rotation listed twice gives the lower position within the range.
    for (int sign : {1, -1}) {
        for (int i = lo; i <= hi; ++i) {
            if (Equal_Signed(rot, Standard_Rotations[static_cast<std::size_t>(i - 1)], sign)) {
                index = sign * i;
                return;
            }
        }
    }
    index = 0;
    // The text follows the range as passed, not as clamped: 0..24 searches the same entries as
    // 1..24 but reports both groups.
    std::string_view ending = " identical to a S.O. of the space group P m -3 m or P 6/m m m";
    if (first == 1 && last == 24) ending = " identical to a S.O. of the space group P m -3 m";
    if (first == 25 && last == 36) ending = " identical to a S.O. of the space group P 6/m m m";
    Set_Symmetry_Error(std::string(" Try to re-write your S.O. using a rotational part") + std::string(ending));
}

}  // namespace halvane::symmetry
