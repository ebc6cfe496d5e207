// The operator line in several notations.
#include "halvane/symmetry/operator_notations.h"

#include <string>

#include "halvane/base/format.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/rotation_tables.h"
#include "halvane/symmetry/seitz_symbols.h"

namespace halvane::symmetry {

// Names one rotation by looking it up in the cubic or hexagonal set, then uses the table row found
// to gather its symbol, label, Seitz text and moment form. The x,y,z text is built from the matrix
// itself, so it needs no row.
void Write_Symmetry_Operator_Line(int unit, int n, const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr,
                                  float phase, bool magnetic)
{
    Clear_Symmetry_Error();
    int c = 0;
    if (Hexagonal_Flag)
        Find_Rotation_Index(rot, 25, 36, c);
    else
        Find_Rotation_Index(rot, 1, 24, c);
    const int k = Rotation_Table_Row(c);
    // Build_Xyz_String keeps the size it is given, so the text must be sized beforehand: an empty
    // string would stay empty.
    std::string xyz(35, ' ');
    Build_Xyz_String(rot, tr, xyz);
    std::string symbol, label, seitz, moment;
    // Rows count from 1 and the arrays from 0; without a positive row the four texts stay empty.
    if (k > 0) {
        const auto r = static_cast<std::size_t>(k - 1);
        symbol = Hexagonal_Flag ? Hex_Geometric_Symbols[r].trimmed() : Cubic_Geometric_Symbols[r].trimmed();
        label = Hexagonal_Flag ? Hex_Rotation_Labels[r].trimmed() : Cubic_Rotation_Labels[r].trimmed();
        seitz.assign(40, ' ');
        Build_Seitz_Text(k, tr, seitz);
        seitz = std::string(text::Trimmed(seitz));
        moment = Hexagonal_Flag ? Hex_Moment_Forms[r].str() : Cubic_Moment_Forms[r].str().substr(0, 13);
    }
    // The eight texts after n match 8a, separators included.
    io::Write_Formatted(unit, "(i4,8a)",
                        {n, " :: ", symbol, " :: ", label, " :: ", text::Trimmed(xyz), " :: ", seitz});
    if (magnetic) io::Write_Formatted(unit, "(a,i2,2a,f12.4)", {"      (", n, "): ", moment + " MPhas: ", phase});
}

}  // namespace halvane::symmetry
