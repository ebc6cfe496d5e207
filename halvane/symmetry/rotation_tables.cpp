// Named point operations of m-3m and 6/mmm and the look-ups of a rotation's texts.
#include "halvane/symmetry/rotation_tables.h"

#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

#include "halvane/symmetry/rotation_tables_data.inc"

namespace {

// Signed standard-rotation index of rot among entries first..last, 0 when absent; the error pair
// is left as Find_Rotation_Index sets it (cleared, or the re-write message of the range).
int Signed_Entry(const math3d::Mat3_I& rot, int first, int last)
{
    int e = 0;
    Find_Rotation_Index(rot, first, last, e);
    return e;
}

int Cubic_Row(int e) { return e > 0 ? e : -e + 24; }
int Hex_Row(int e) { return e > 0 ? e - 24 : -e - 12; }

}  // namespace

int Rotation_Table_Row(int e)
{
    if (e == 0) return 0;
    return Hexagonal_Flag ? Hex_Row(e) : Cubic_Row(e);
}

void Get_Rotation_Geometric_Symbol(const math3d::Mat3_I& rot, std::string& text)
{
    text::Assign(text, "");
    const int e = Hexagonal_Flag ? Signed_Entry(rot, 25, 36) : Signed_Entry(rot, 1, 24);
    if (e == 0) return;
    const auto row = static_cast<std::size_t>(Rotation_Table_Row(e) - 1);
    text::Assign(text, Hexagonal_Flag ? Hex_Geometric_Symbols[row].str() : Cubic_Geometric_Symbols[row].str());
}

void Get_Rotation_Label_Symbol(const math3d::Mat3_I& rot, std::string& text)
{
    text::Assign(text, "");
    const int e = Hexagonal_Flag ? Signed_Entry(rot, 25, 36) : Signed_Entry(rot, 1, 24);
    if (e == 0) return;
    const auto row = static_cast<std::size_t>(Rotation_Table_Row(e) - 1);
    if (Hexagonal_Flag)
        text::Assign(text, Hex_Geometric_Symbols[row].str() + " -> " + Hex_Rotation_Labels[row].str());
    else
        text::Assign(text, Cubic_Geometric_Symbols[row].str() + " -> " + Cubic_Rotation_Labels[row].str());
}

void Get_Rotation_Moment_Text(const math3d::Mat3_I& rot, std::string& text)
{
    text::Assign(text, "");
    const int e = Signed_Entry(rot, 1, 36);
    if (e == 0) return;
    const int a = e > 0 ? e : -e;
    if (a <= 24) {
        text::Assign(text, Cubic_Moment_Forms[static_cast<std::size_t>(Cubic_Row(e) - 1)].str());
    } else if (Hexagonal_Flag) {
        text::Assign(text, Hex_Moment_Forms[static_cast<std::size_t>(Hex_Row(e) - 1)].str());
    } else {
        // No cubic row describes a rotation of the hexagonal set alone.
        Set_Symmetry_Error(" Try to re-write your S.O. using a rotational part identical to a S.O. of the space group "
                           "P m -3 m or P 6/m m m");
    }
}

}  // namespace halvane::symmetry
