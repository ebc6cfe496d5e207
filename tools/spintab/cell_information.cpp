// The cell listing of the symmetry calculators.
#include "tools/spintab/cell_information.h"

#include <array>
#include <string_view>

#include "halvane/base/reading.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_error.h"
#include "halvane/crystal/cell_transformations.h"
#include "tools/spintab/magnetic_listings.h"

namespace bremtok::spintab {

namespace {

namespace cells = halvane::cells;
using halvane::math3d::Mat3_SP;

// Turns typed axes and angles into a crystal cell, moves a cell to another setting, and lists its
// metrics as text. The first two steps hand refusals back as words instead of showing them, and
// take the cell module's verdict from its shared Cell_Error flag straight after the library call.
// The listing replaces the answer text and then appends to it row by row, so the order of the
// calls is the order on the screen.
void Line(Output_Text& out, std::string_view format, std::initializer_list<halvane::io::Out_Item> items)
{
    Append_Line(out, halvane::io::Format(format, items));
}

// Three rows of two matrices side by side.
void Matrix_Pair(Output_Text& out, std::string_view format, const Mat3_SP& left, const Mat3_SP& right)
{
    // The format must take exactly seven items: three reals, the six blanks between the matrices,
    // three reals.
    for (int i = 0; i < 3; ++i)
        Line(out, format, {left[i][0], left[i][1], left[i][2], "      ", right[i][0], right[i][1], right[i][2]});
}

// A field's three values, typed: each whole within its range, none left out and none more; the
// refusal names the field, the item and the word as typed.
std::string Read_Three(std::string_view field, std::string_view t, std::array<float, 3>& v, std::array<std::string_view, 3> names,
                       const halvane::reading::Range& range)
{
    // The values land in v; an empty return means that all three were accepted, which is what both
    // callers test.
    return halvane::reading::Read_Items({field, 0, t}, {{v[0], names[0], range}, {v[1], names[1], range}, {v[2], names[2], range}}, {},
                                        true);
}

}  // namespace

std::optional<cells::Cell_Type> Cell_From_Fields(std::string_view axes, std::string_view angles, std::string& message)
{
    // Cleared first, so that the silent return for blank angles cannot hand back words left from
    // an earlier call.
    message.clear();
    std::array<float, 3> abc{}, ang{};
    // 0x1p-126 is the smallest positive normal float, so a lower bound of this size shuts out zero
    // and negative values while admitting any ordinary length.
    constexpr halvane::reading::Range length{0x1p-126, 1000.0, "above 0, at most 1000 A"}, angle{0x1p-126, 179.999, "above 0 and below 180 degrees"};
    if (const std::string why = Read_Three("the field a b c", axes, abc, {"a", "b", "c"}, length); !why.empty()) {
        message = "Bad unit cell parameters!\n" + why;
        return std::nullopt;
    }
    // Tested after the axes, so bad axes are reported even when no angles were typed.
    if (halvane::text::Is_Blank(angles)) return std::nullopt;
    if (const std::string why = Read_Three("the field alpha beta gamma", angles, ang, {"alpha", "beta", "gamma"}, angle); !why.empty()) {
        message = "Bad unit cell angles!\n" + why;
        return std::nullopt;
    }
    cells::Cell_Type cell;
    cells::Set_Crystal_Cell({abc[0], abc[1], abc[2]}, {ang[0], ang[1], ang[2]}, cell);
    // The ranges above look at each angle alone. Angles can pass them and still close no cell, as
    // 30, 30 and 90, where 90 exceeds 30 + 30; nothing here tests for that.
    if (cells::Cell_Error) {
        message = halvane::text::Trimmed(cells::Cell_Error_Message.str());
        return std::nullopt;
    }
    return cell;
}

// The result reads the other way round from Cell_From_Fields: nullopt is success, a text is the
// refusal. Only the matrix of the setting is used, since an origin shift changes no length or
// angle.
std::optional<std::string> Cell_In_Setting(std::string_view setting, cells::Cell_Type& cell)
{
    std::string why;
    const std::optional<Setting> t = Read_Setting(setting, why);
    if (!t) return why;
    cells::Cell_Type changed;
    // The flag is shared by all cell calls; without this an earlier failure would be taken for one
    // of this transformation.
    cells::Clear_Cell_Error();
    cells::Transform_Cell(cell, t->matrix, changed);
    if (cells::Cell_Error) return std::string(halvane::text::Trimmed(cells::Cell_Error_Message.str()));
    // Assigned only after the flag is tested, which keeps the caller's cell whole on a refusal.
    cell = changed;
    return std::nullopt;
}

void Write_Cell_Information(const halvane::cells::Cell_Type& cell, Output_Text& out)
{
    const auto& l = cell.Cell_Lengths;
    const auto& a = cell.Cell_Angles;
    const auto& rl = cell.Recip_Lengths;
    const auto& ra = cell.Recip_Angles;
    Set_Text(out, " => Direct cell parameters:");
    Append(out, CR_LF);
    Line(out, "(3(a,f12.4))", {"         a = ", l[0], "      b = ", l[1], "      c = ", l[2]});
    Line(out, "(3(a,f12.3))", {"     alpha = ", a[0], "   beta = ", a[1], "  gamma = ", a[2]});
    Line(out, "(a,f12.4)", {"                        Direct Cell Volume = ", cell.Volume});
    Append(out, CR_LF);
    Append_Line(out, " => Reciprocal cell parameters:");
    Line(out, "(3(a,f12.6))", {"         a*= ", rl[0], "      b*= ", rl[1], "      c*= ", rl[2]});
    Line(out, "(3(a,f12.3))", {"     alpha*= ", ra[0], "   beta*= ", ra[1], "  gamma*= ", ra[2]});
    Line(out, "(a,f12.8)", {"                    Reciprocal Cell Volume = ", cell.Recip_Volume});
    Append(out, CR_LF);
    Append_Line(out, " => Direct and Reciprocal Metric Tensors:");
    Append_Line(out, "                   GD                                       GR");
    // The reciprocal side gets six decimals against four, because its entries shrink as the axes
    // grow.
    Matrix_Pair(out, "(3f12.4,a,3f12.6)", cell.GD, cell.GR);
    Append(out, CR_LF);
    // Any letter other than 'A' gives the second sentence.
    Append_Line(out, cell.Frame_Letter[0] == 'A'
                         ? " =>  Cartesian frame: x // a; y is in the ab-plane; z is x ^ y   "
                         : " =>  Cartesian frame: z // c; y is in the bc-plane; x is y ^ z   ");
    Append_Line(out, "     Crystal_to_Orthonormal_Matrix              Orthonormal_to_Crystal Matrix");
    Append_Line(out, "              Cr_Orth_cel                               Orth_Cr_cel  ");
    Matrix_Pair(out, "(3f12.4,a,3f12.6)", cell.Cr_Orth_cel, cell.Orth_Cr_cel);
    Append(out, CR_LF);
    Append_Line(out, "     Busing-Levy B-matrix: Hc=B.H            Inverse of the Busing-Levy B-matrix");
    Append_Line(out, "                BL_M                                      BL_Minv  ");
    // The decimals change sides here: BL_M, on the left, is the reciprocal one.
    Matrix_Pair(out, "(3f12.6,a,3f12.4)", cell.BL_M, cell.BL_Minv);
}

}  // namespace bremtok::spintab
