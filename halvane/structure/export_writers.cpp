// VTK structured-grid, binary grid and PDB writers for outside viewers.
#include "halvane/structure/export_writers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <string>
#include <vector>

#include "halvane/base/binary_record.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::exports {

namespace {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

// Writes density grids and crystal structures to disk through one path: check the counts, open the
// file, write, then let Finish decide whether the file is kept. The checks come before Open, so
// refused input leaves an existing file of that name alone. The grid writers gather bytes in a
// Binary_Writer and hand them to Flush about every mebibyte, while the PDB writer sends formatted
// lines straight to its unit. In each writer a flag named ok carries the first failed write
// forward: it stops further output and makes Finish drop the file and set the error pair.
constexpr std::int64_t Int32_Max = std::numeric_limits<std::int32_t>::max();
// Bytes gathered before a write: large grids are not held twice in memory.
constexpr std::size_t Flush_Bytes = std::size_t{1} << 20;

void Fail(std::string_view text) { Set_Error(Export_Error, Export_Error_Text, text.substr(0, 132)); }

// The extension is appended whatever the name already ends in: "map  " becomes "map.vts", and
// "map.vts" becomes "map.vts.vts".
std::string File_Name(std::string_view name, std::string_view extension)
{
    return std::string(text::Trimmed(name)) + std::string(extension);
}

// Opens the file for replacement; false with the error pair set when it cannot be.
bool Open(int& unit, const std::string& name)
{
    // A unit below 1 counts as no free unit, and the short circuit then keeps Open_Whole_File from
    // being called with it.
    strings::Get_Free_Unit(unit);
    if (unit < 1 || io::Open_Whole_File(unit, name) != 0) {
        Fail("Error opening the file: " + name);
        return false;
    }
    return true;
}

// Writes what the buffer holds and empties it; false (the file then dropped) on a failed write.
bool Flush(int unit, io::Binary_Writer& w)
{
    const int status = io::Write_Bytes(unit, w.bytes);
    // The bytes go even when the write failed, so a false result cannot be retried and must end
    // the writing.
    w.bytes.clear();
    return status == 0;
}

// Closes the file, keeping it only when every write went through.
void Finish(int unit, bool ok, const std::string& name)
{
    if (ok) {
        // Only a good close returns here. A failed close and an earlier failed write both fall
        // through to the same message.
        if (io::Close_Unit(unit) == 0) return;
    } else {
        io::Close_Unit(unit, true);
    }
    Fail(io::Write_Failure_Message(name));
}

// Extents after clean-up: none is negative, and n is their product or the largest 64-bit value
// when the product is too big. Callers compare n with their own limit before they use it.
struct Extents {
    std::int64_t nx = 0, ny = 0, nz = 0, n = 0;
};

template <class T>
Extents Grid_Extents(const Grid_View<T>& grid)
{
    Extents e;
    // Clamping comes before the product, since two negative extents would otherwise multiply to a
    // positive count: -2 x -3 x 4 gives 24.
    e.nx = std::max<std::int64_t>(grid.extent[0], 0);
    e.ny = std::max<std::int64_t>(grid.extent[1], 0);
    e.nz = std::max<std::int64_t>(grid.extent[2], 0);
    // A product that would not fit 64 bits is beyond every 32-bit count anyway.
    const double n = static_cast<double>(e.nx) * static_cast<double>(e.ny) * static_cast<double>(e.nz);
    // The bound 4.0e18 lies well under the 64-bit limit of about 9.2e18, so rounding in the double
    // cannot let an overflowing product through. Three extents of 3000000 give 2.7e19, hence the
    // largest value, which every caller refuses.
    e.n = n > 4.0e18 ? std::numeric_limits<std::int64_t>::max() : e.nx * e.ny * e.nz;
    // Without data the extents go to 0 as well, so a header never announces values that do not
    // follow.
    if (grid.data == nullptr && e.n > 0) e.nx = e.ny = e.nz = e.n = 0;
    return e;
}

// Every value, first index fastest, until put gives false.
template <class T, class Put>
bool For_Each_Value(const Grid_View<T>& grid, const Extents& e, Put&& put)
{
    if (e.n == 0) return true;  // no loop over the other extents, however long
    for (std::int64_t k = 0; k < e.nz; ++k)
        for (std::int64_t j = 0; j < e.ny; ++j)
            for (std::int64_t i = 0; i < e.nx; ++i)
                if (!put(grid.data[i * grid.stride[0] + j * grid.stride[1] + k * grid.stride[2]])) return false;
    return true;
}

void Put_Line(io::Binary_Writer& w, std::string_view line)
{
    w.Put_Text(line, line.size());
    w.Put_Text("\n", 1);
}

std::string Decimal(std::int64_t v) { return std::to_string(v); }

template <class T>
void Binary_Grid(const Grid_View<T>& grid, const cells::Cell_Type& cell, std::string_view title,
                 std::string_view file_name, std::string_view grid_code)
{
    const Extents e = Grid_Extents(grid);
    const std::string_view code = text::Trimmed(grid_code);
    const bool pgrid = code == "P" || code == "p";
    const std::string name = File_Name(file_name, pgrid ? ".pgrid" : ".ggrid");
    // For a grid with values, n within 32 bits also bounds each extent, as none exceeds the
    // product; the casts in the header below rely on this.
    if (e.n > Int32_Max) {
        Fail("Binary grid refused: more values than a 32-bit count holds for " + name);
        return;
    }
    int unit = 0;
    if (!Open(unit, name)) return;
    io::Binary_Writer w;
    // The header adds up to 152 bytes: 16 for these four integers, 80 for title and newline, 16
    // for the flags, 16 for the extents and count, 24 for the cell. It is the same for float and
    // double values.
    for (std::int32_t v : {3, 0, 0, 0}) w.Put_Int(v);
    w.Put_Text(title, 79);
    w.Put_Text("\n", 1);
    for (std::int32_t v : {pgrid ? 1 : 0, 0, 1, 3}) w.Put_Int(v);
    for (std::int64_t v : {e.nx, e.ny, e.nz, e.n}) w.Put_Int(static_cast<std::int32_t>(v));
    for (float v : cell.Cell_Lengths) w.Put_Real(v);
    for (float v : cell.Cell_Angles) w.Put_Real(v);
    // The lambda gives true until the buffer reaches its limit, then the result of the flush, so a
    // failed write ends the walk over the grid. With float values the first flush comes after
    // 262106 of them, the header filling the other 152 bytes.
    bool ok = For_Each_Value(grid, e, [&](T v) {
        if constexpr (std::is_same_v<T, float>) w.Put_Real(v);
        else w.Put_Double(v);
        return w.bytes.size() < Flush_Bytes || Flush(unit, w);
    });
    // Writes the part-filled last buffer; for an empty grid this is the only write and carries the
    // header alone.
    if (ok) ok = Flush(unit, w);
    Finish(unit, ok, name);
}

// The text right-justified in width columns, or its first width characters when longer.
std::string Right_Justified(std::string_view s, std::size_t width)
{
    if (s.size() >= width) return std::string(s.substr(0, width));
    return std::string(width - s.size(), ' ') + std::string(s);
}

}  // namespace

void Write_Grid_VTS(const Grid_View<float>& grid, const cells::Cell_Type& cell, float x_min, float x_max,
                    float y_min, float y_max, float z_min, float z_max, std::string_view file_name)
{
    const Extents e = Grid_Extents(grid);
    const std::string name = File_Name(file_name, ".vts");
    // Three 4-byte coordinates per point make 12 bytes, and the values' offset adds a 4-byte
    // count. The largest n that passes is 178956970.
    if (e.n > (Int32_Max - 4) / 12) {
        Fail("VTS grid refused: its byte counts do not fit 32 bits for " + name);
        return;
    }
    int unit = 0;
    if (!Open(unit, name)) return;
    // VTK extents name first and last point indices, not counts: 10 points along x are written as
    // "0 9".
    const std::string extent =
        "0 " + Decimal(e.nx - 1) + " 0 " + Decimal(e.ny - 1) + " 0 " + Decimal(e.nz - 1);
    io::Binary_Writer w;
    Put_Line(w, "<?xml version=\"1.0\"?>");
    Put_Line(w, "<VTKFile byte_order=\"LittleEndian\" version=\"0.1\" type=\"StructuredGrid\">");
    Put_Line(w, "<StructuredGrid WholeExtent=\"" + extent + "\">");
    Put_Line(w, "<Piece Extent=\"" + extent + "\">");
    Put_Line(w, "<Points>");
    Put_Line(w, "<DataArray NumberOfComponents=\"3\" offset=\"0\" type=\"Float32\" Name=\"points\" format=\"appended\"/>");
    Put_Line(w, "</Points>");
    Put_Line(w, "<PointData scalars=\"density\">");
    // Offsets count from the byte after the underscore. The values start behind the points' 4-byte
    // count and 12 n bytes, so 1000 points give 12004. Any change to what is written between them
    // must change this number too.
    Put_Line(w, "<DataArray NumberOfComponents=\"1\" offset=\"" + Decimal(12 * e.n + 4) +
                    "\" type=\"Float32\" Name=\"density\" format=\"appended\"/>");
    Put_Line(w, "</PointData>");
    Put_Line(w, "</Piece>");
    Put_Line(w, "</StructuredGrid>");
    Put_Line(w, "<AppendedData encoding=\"raw\">");
    // The underscore marks where raw appended data begins; nothing may stand between it and the
    // count that follows.
    w.Put_Text("_", 1);
    w.Put_Int(static_cast<std::int32_t>(12 * e.n));
    bool ok = true;
    const float rx = x_max - x_min, ry = y_max - y_min, rz = z_max - z_min;
    // Testing e.n spares long empty loops when one extent is 0 and the others are large. It also
    // keeps the divisions below away from a zero extent.
    for (std::int64_t k = 1; ok && e.n > 0 && k <= e.nz; ++k)
        for (std::int64_t j = 1; ok && j <= e.ny; ++j)
            for (std::int64_t i = 1; ok && i <= e.nx; ++i) {
                // The step is the range over the number of points: limits 0 and 1 with nx = 4 give
                // 0, 0.25, 0.5 and 0.75.
                const Vec3_SP f{x_min + static_cast<float>(i - 1) * rx / static_cast<float>(e.nx),
                                y_min + static_cast<float>(j - 1) * ry / static_cast<float>(e.ny),
                                z_min + static_cast<float>(k - 1) * rz / static_cast<float>(e.nz)};
                for (float c : math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, f)) w.Put_Real(c);
                if (w.bytes.size() >= Flush_Bytes) ok = Flush(unit, w);
            }
    // This count must follow the last coordinate directly to land at the offset announced in the
    // XML above.
    if (ok) w.Put_Int(static_cast<std::int32_t>(4 * e.n));
    if (ok) ok = For_Each_Value(grid, e, [&](float v) {
        w.Put_Real(v);
        return w.bytes.size() < Flush_Bytes || Flush(unit, w);
    });
    if (ok) {
        w.Put_Text("\n", 1);
        Put_Line(w, "</AppendedData>");
        Put_Line(w, "</VTKFile>");
        ok = Flush(unit, w);
    }
    Finish(unit, ok, name);
}

// The template lives in the unnamed namespace of this source, so each value type offered to
// callers needs a plain function like this one.
void Write_Binary_Grid(const Grid_View<float>& grid, const cells::Cell_Type& cell, std::string_view title,
                       std::string_view file_name, std::string_view grid_code)
{
    Binary_Grid(grid, cell, title, file_name, grid_code);
}

void Write_Binary_Grid_DP(const Grid_View<double>& grid, const cells::Cell_Type& cell, std::string_view title,
                          std::string_view file_name, std::string_view grid_code)
{
    Binary_Grid(grid, cell, title, file_name, grid_code);
}

void Write_PDB_File(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
                    const atoms::Atom_List_Type& atom_list, std::string_view file_name)
{
    const std::string name = File_Name(file_name, ".pdb");
    // The loop over images reads Ops up to index Multiplicity - 1, so this test is what keeps it
    // inside the array.
    if (group.Multiplicity < 1 || group.Multiplicity > static_cast<int>(group.Ops.size())) {
        Fail("PDB file refused: the space group holds no operators or fewer than its multiplicity for " + name);
        return;
    }
    if (atom_list.Num_Atoms > static_cast<int>(atom_list.Atoms.size())) {
        Fail("PDB file refused: the atom list holds fewer atoms than its count for " + name);
        return;
    }
    int u = 0;
    if (!Open(u, name)) return;
    // From here on each write is guarded by ok, so nothing more is sent after the first failure.
    bool ok = io::Write_Formatted(u, "(a)", {"TITLE     pdb (protein data bank) file generated by HALVANE"}) == 0;
    const Vec3_SP& l = cell.Cell_Lengths;
    const Vec3_SP& a = cell.Cell_Angles;
    // The widths follow the fixed PDB columns: 6 + 27 + 21 + 1 + 11 + 4 ends the record at column
    // 70. A longer symbol is cut to 11 characters, because a wider one would push the multiplicity
    // out of place.
    ok = ok && io::Write_Formatted(u, "(a6,3f9.3,3f7.2,1x,a11,i4)",
                                   {"CRYST1", l[0], l[1], l[2], a[0], a[1], a[2],
                                    Right_Justified(group.HM_Symbol.trimmed(), 11), group.Multiplicity}) == 0;
    ok = ok && io::Write_Formatted(u, "(a)", {"ORIGX1      1.000000  0.000000  0.000000        0.00000"}) == 0;
    ok = ok && io::Write_Formatted(u, "(a)", {"ORIGX2      0.000000  1.000000  0.000000        0.00000"}) == 0;
    ok = ok && io::Write_Formatted(u, "(a)", {"ORIGX3      0.000000  0.000000  1.000000        0.00000"}) == 0;
    const Mat3_SP& s = cell.Orth_Cr_cel;
    for (int n = 0; n < 3; ++n)
        ok = ok && io::Write_Formatted(u, "(a6,4x,3f10.6,5x,f10.5)",
                                       {"SCALE" + std::to_string(n + 1), s[n][0], s[n][1], s[n][2], 0.0f}) == 0;
    std::vector<Vec3_SP> images;
    images.reserve(static_cast<std::size_t>(group.Multiplicity));
    int serial = 0;
    for (int i = 0; ok && i < atom_list.Num_Atoms; ++i) {
        const atoms::Atom_Type& atom = atom_list.Atoms[static_cast<std::size_t>(i)];
        // The atom itself, brought into the cell, stands for the first operator, so Ops[0] is
        // never applied. The others act on this reduced position.
        images.assign(1, mathgen::Reduce_Into_Unit_Cell(atom.X));
        for (int n = 2; n <= group.Multiplicity; ++n) {
            const Vec3_SP q = mathgen::Reduce_Into_Unit_Cell(
                symmetry::Apply_Symmetry_Operator(group.Ops[static_cast<std::size_t>(n - 1)], images[0]));
            // An atom on a symmetry element is met again by some operators and must be written
            // once. At (0.5, 0.5, 0.5) the inversion gives -0.5, which reduces to 0.5 again, and
            // the image is dropped.
            bool held = false;
            for (const Vec3_SP& r : images)
                if (std::fabs(q[0] - r[0]) + std::fabs(q[1] - r[1]) + std::fabs(q[2] - r[2]) < 1.0e-6f) held = true;
            if (!held) images.push_back(q);
        }
        const std::string symbol = Right_Justified(atom.Chem_Symbol.trimmed(), 5);
        for (const Vec3_SP& p : images) {
            const Vec3_SP c = math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, p);
            // Serial numbers run on from 1 over the whole list. Occupancy 1.00 and temperature
            // factor 0.00 are fixed, not taken from the atom. The 14 blanks bring x to column 31,
            // the 10 blanks bring the symbol to column 77.
            ok = ok && io::Write_Formatted(u, "(a6,i5,a5,14x,3f8.3,2f6.2,10x,a2)",
                                           {"ATOM  ", ++serial, symbol, c[0], c[1], c[2], 1.0f, 0.0f,
                                            atom.Chem_Symbol.str()}) == 0;
        }
    }
    Finish(u, ok, name);
}

}  // namespace halvane::exports
