// Cell listing and the stored cell record.
#include "halvane/crystal/cell_listing.h"

#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace halvane::cells {

namespace {

void Line(int unit, std::string_view text) { io::Write_Record(unit, text); }

}  // namespace

// Only reads the cell and recomputes nothing, so the block shows the derived fields as they are
// stored. If lengths or angles were changed without updating the tensors and matrices, the listing
// would show them out of step.
void Write_Crystal_Cell(const Cell_Type& cell, std::optional<int> unit)
{
    const int u = unit.value_or(io::Console_Out);
    const Vec3_SP& l = cell.Cell_Lengths;
    const Vec3_SP& a = cell.Cell_Angles;
    const Vec3_SP& rl = cell.Recip_Lengths;
    const Vec3_SP& ra = cell.Recip_Angles;
    Line(u, "");
    Line(u, "        Metric information:");
    Line(u, "        -------------------");
    Line(u, "");
    Line(u, " => Direct cell parameters:");
    Line(u, "");
    io::Write_Formatted(u, "(a,f12.4,a,f12.4,a,f12.4)", {"         a = ", l[0], "      b = ", l[1], "      c = ", l[2]});
    io::Write_Formatted(u, "(a,f12.3,a,f12.3,a,f12.3)", {"     alpha = ", a[0], "   beta = ", a[1], "  gamma = ", a[2]});
    io::Write_Formatted(u, "(a,f12.4)", {"                        Direct Cell Volume = ", cell.Volume});
    Line(u, "");
    Line(u, " => Reciprocal cell parameters:");
    Line(u, "");
    io::Write_Formatted(u, "(a,f12.6,a,f12.6,a,f12.6)", {"         a*= ", rl[0], "      b*= ", rl[1], "      c*= ", rl[2]});
    io::Write_Formatted(u, "(a,f12.3,a,f12.3,a,f12.3)", {"     alpha*= ", ra[0], "   beta*= ", ra[1], "  gamma*= ", ra[2]});
    io::Write_Formatted(u, "(a,f12.8)", {"                    Reciprocal Cell Volume = ", cell.Recip_Volume});
    Line(u, "");
    Line(u, " => Direct and Reciprocal Metric Tensors:");
    Line(u, "");
    Line(u, "                   GD                                       GR");
    // Each row pairs a direct tensor with its reciprocal one. Reciprocal elements are small for
    // ordinary cells, so they get six decimals where the direct ones get four; the B-matrix rows
    // further down swap the two formats for the same reason.
    for (int i = 0; i < 3; ++i)
        io::Write_Formatted(u, "(3f12.4,a,3f12.6)", {cell.GD[i][0], cell.GD[i][1], cell.GD[i][2], "      ",
                                                     cell.GR[i][0], cell.GR[i][1], cell.GR[i][2]});
    Line(u, "");
    // Only "A" or "a" selects the first description; any other letter, a blank included, is listed
    // as the frame with z along c.
    if (cell.Frame_Letter == "A" || cell.Frame_Letter == "a")
        Line(u, " =>  Cartesian frame: x // a; y is in the ab-plane; z is x ^ y   ");
    else
        Line(u, " =>  Cartesian frame: z // c; y is in the bc-plane; x is y ^ z   ");
    Line(u, "");
    Line(u, "     Crystal_to_Orthonormal_Matrix              Orthonormal_to_Crystal Matrix");
    Line(u, "              Cr_Orth_cel                               Orth_Cr_cel  ");
    for (int i = 0; i < 3; ++i)
        io::Write_Formatted(u, "(3f12.4,a,3f12.6)",
                            {cell.Cr_Orth_cel[i][0], cell.Cr_Orth_cel[i][1], cell.Cr_Orth_cel[i][2], "      ",
                             cell.Orth_Cr_cel[i][0], cell.Orth_Cr_cel[i][1], cell.Orth_Cr_cel[i][2]});
    Line(u, "");
    Line(u, "     Busing-Levy B-matrix: Hc=B.H            Inverse of the Busing-Levy B-matrix");
    Line(u, "                BL_M                                      BL_Minv  ");
    for (int i = 0; i < 3; ++i)
        io::Write_Formatted(u, "(3f12.6,a,3f12.4)", {cell.BL_M[i][0], cell.BL_M[i][1], cell.BL_M[i][2], "      ",
                                                     cell.BL_Minv[i][0], cell.BL_Minv[i][1], cell.BL_Minv[i][2]});
}

// The order of the calls is the file layout and must match Read_Cell_Unformatted item by item. Six
// vectors take 72 bytes, six matrices 216, the two volumes 8 and the letter 1, which makes the 297
// of Stored_Cell_Bytes. Adding or resizing an item means changing the constant and the reader too,
// and makes existing files unreadable.
void Write_Cell_Unformatted(const Cell_Type& cell, int unit, Record_Access access)
{
    io::Binary_Writer w;
    // This sets only the capacity; the record's length comes from the items put into it.
    w.bytes.reserve(Stored_Cell_Bytes);
    w.Put_Array(cell.Cell_Lengths);
    w.Put_Array(cell.Cell_Angles);
    w.Put_Array(cell.Cell_Lengths_Std);
    w.Put_Array(cell.Cell_Angles_Std);
    w.Put_Array(cell.Recip_Lengths);
    w.Put_Array(cell.Recip_Angles);
    w.Put_Matrix(cell.GD);
    w.Put_Matrix(cell.GR);
    w.Put_Matrix(cell.Cr_Orth_cel);
    w.Put_Matrix(cell.Orth_Cr_cel);
    w.Put_Matrix(cell.BL_M);
    w.Put_Matrix(cell.BL_Minv);
    w.Put_Real(cell.Volume);
    w.Put_Real(cell.Recip_Volume);
    w.Put_Text(cell.Frame_Letter.str(), 1);
    io::Write_Stored_Record(unit, w.bytes, access);
}

void Read_Cell_Unformatted(Cell_Type& cell, int unit, bool& ok, Record_Access access)
{
    // Set first, so that each early return below reports failure without further code.
    ok = false;
    std::vector<unsigned char> bytes;
    if (io::Read_Stored_Record(unit, Stored_Cell_Bytes, bytes, access) != 0) return;
    // With finite_reals on, an infinite or undefined number counts as damage, so it cannot reach
    // the cell.
    io::Binary_Reader r{.bytes = bytes, .finite_reals = true};
    // Reading goes into a copy. It starts from the caller's cell so that the Aux fields, which the
    // record does not hold, survive the final assignment, and a failure halfway leaves the
    // caller's cell untouched.
    Cell_Type c = cell;
    r.Get_Array(c.Cell_Lengths);
    r.Get_Array(c.Cell_Angles);
    r.Get_Array(c.Cell_Lengths_Std);
    r.Get_Array(c.Cell_Angles_Std);
    r.Get_Array(c.Recip_Lengths);
    r.Get_Array(c.Recip_Angles);
    r.Get_Matrix(c.GD);
    r.Get_Matrix(c.GR);
    r.Get_Matrix(c.Cr_Orth_cel);
    r.Get_Matrix(c.Orth_Cr_cel);
    r.Get_Matrix(c.BL_M);
    r.Get_Matrix(c.BL_Minv);
    c.Volume = r.Get_Real();
    c.Recip_Volume = r.Get_Real();
    const std::string letter = r.Get_Text(1);
    // On an empty string, letter[0] is the null character, which falls outside the range and is
    // refused. A blank is accepted.
    const bool printable = letter[0] >= ' ' && letter[0] <= '~';
    // The reader is asked once, after the last item, so nothing taken from it may be used for the
    // caller's cell before this line.
    if (r.failed() || !printable) return;
    c.Frame_Letter = letter;
    cell = c;
    ok = true;
}

}  // namespace halvane::cells
