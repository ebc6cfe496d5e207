// Cell listing, the stored cell record and the item packing of stored records.
#include "halvane/crystal/cell_listing.h"

#include <cmath>
#include <cstring>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace halvane::cells {

namespace {

void Put_U32(std::vector<unsigned char>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint32_t Get_U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint32_t All_Bits = 0xFFFFFFFFu;

bool Finite(const Vec3_SP& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }
bool Finite(const Mat3_SP& m) { return Finite(m[0]) && Finite(m[1]) && Finite(m[2]); }

void Line(int unit, std::string_view text) { io::Write_Record(unit, text); }

}  // namespace

void Record_Writer::Put_Int(std::int32_t v) { Put_U32(bytes, static_cast<std::uint32_t>(v)); }

void Record_Writer::Put_Real(float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    Put_U32(bytes, u);
}

void Record_Writer::Put_Logical(bool v) { Put_U32(bytes, v ? All_Bits : 0u); }

void Record_Writer::Put_Text(std::string_view s, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<unsigned char>(i < s.size() ? s[i] : ' '));
}

void Record_Writer::Put_Vec3(const Vec3_SP& v)
{
    for (float x : v) Put_Real(x);
}

void Record_Writer::Put_Matrix(const Mat3_SP& m)
{
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) Put_Real(m[i][j]);
}

std::int32_t Record_Reader::Get_Int()
{
    if (damaged || bytes.size() - position < 4) {
        damaged = true;
        return 0;
    }
    const std::uint32_t u = Get_U32(bytes.data() + position);
    position += 4;
    return static_cast<std::int32_t>(u);
}

float Record_Reader::Get_Real()
{
    const std::uint32_t u = static_cast<std::uint32_t>(Get_Int());
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

bool Record_Reader::Get_Logical()
{
    const std::uint32_t u = static_cast<std::uint32_t>(Get_Int());
    if (u != 0 && u != 1 && u != All_Bits) damaged = true;
    return u != 0;
}

std::string Record_Reader::Get_Text(std::size_t length)
{
    if (damaged || bytes.size() - position < length) {
        damaged = true;
        return std::string(length, ' ');
    }
    std::string s(reinterpret_cast<const char*>(bytes.data() + position), length);
    position += length;
    return s;
}

Vec3_SP Record_Reader::Get_Vec3()
{
    Vec3_SP v;
    for (float& x : v) x = Get_Real();
    return v;
}

Mat3_SP Record_Reader::Get_Matrix()
{
    Mat3_SP m;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) m[i][j] = Get_Real();
    return m;
}

std::size_t Stored_Record_Bytes(std::size_t size, Record_Access access)
{
    return access == Record_Access::Sequential ? size + 8 : size;
}

int Write_Stored_Record(int unit, std::span<const unsigned char> bytes, Record_Access access)
{
    if (access == Record_Access::Stream) return io::Write_Bytes(unit, bytes);
    std::vector<unsigned char> framed;
    framed.reserve(bytes.size() + 8);
    Put_U32(framed, static_cast<std::uint32_t>(bytes.size()));
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    Put_U32(framed, static_cast<std::uint32_t>(bytes.size()));
    return io::Write_Bytes(unit, framed);
}

int Read_Stored_Record(int unit, std::size_t size, std::vector<unsigned char>& bytes, Record_Access access)
{
    const std::size_t total = Stored_Record_Bytes(size, access);
    const long long left = io::Bytes_Left(unit);
    if (left == 0) return io::Iostat_End;
    if (left > 0 && static_cast<unsigned long long>(left) < total) return Stored_Record_Damaged;
    std::vector<unsigned char> raw(total);
    std::size_t got = 0;
    const int status = io::Read_Bytes(unit, raw, &got);
    if (status == io::Iostat_End) return got == 0 ? io::Iostat_End : Stored_Record_Damaged;
    if (status != 0) return status;
    if (access == Record_Access::Sequential) {
        if (Get_U32(raw.data()) != size || Get_U32(raw.data() + 4 + size) != size) return Stored_Record_Damaged;
        bytes.assign(raw.begin() + 4, raw.begin() + 4 + static_cast<std::ptrdiff_t>(size));
    } else {
        bytes = std::move(raw);
    }
    return 0;
}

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
    for (int i = 0; i < 3; ++i)
        io::Write_Formatted(u, "(3f12.4,a,3f12.6)", {cell.GD[i][0], cell.GD[i][1], cell.GD[i][2], "      ",
                                                     cell.GR[i][0], cell.GR[i][1], cell.GR[i][2]});
    Line(u, "");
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

void Write_Cell_Unformatted(const Cell_Type& cell, int unit, Record_Access access)
{
    Record_Writer w;
    w.bytes.reserve(Stored_Cell_Bytes);
    w.Put_Vec3(cell.Cell_Lengths);
    w.Put_Vec3(cell.Cell_Angles);
    w.Put_Vec3(cell.Cell_Lengths_Std);
    w.Put_Vec3(cell.Cell_Angles_Std);
    w.Put_Vec3(cell.Recip_Lengths);
    w.Put_Vec3(cell.Recip_Angles);
    w.Put_Matrix(cell.GD);
    w.Put_Matrix(cell.GR);
    w.Put_Matrix(cell.Cr_Orth_cel);
    w.Put_Matrix(cell.Orth_Cr_cel);
    w.Put_Matrix(cell.BL_M);
    w.Put_Matrix(cell.BL_Minv);
    w.Put_Real(cell.Volume);
    w.Put_Real(cell.Recip_Volume);
    w.Put_Text(cell.Frame_Letter.str(), 1);
    Write_Stored_Record(unit, w.bytes, access);
}

void Read_Cell_Unformatted(Cell_Type& cell, int unit, bool& ok, Record_Access access)
{
    ok = true;
    std::vector<unsigned char> bytes;
    if (Read_Stored_Record(unit, Stored_Cell_Bytes, bytes, access) != 0) {
        ok = false;
        return;
    }
    Record_Reader r{bytes};
    Cell_Type c = cell;
    c.Cell_Lengths = r.Get_Vec3();
    c.Cell_Angles = r.Get_Vec3();
    c.Cell_Lengths_Std = r.Get_Vec3();
    c.Cell_Angles_Std = r.Get_Vec3();
    c.Recip_Lengths = r.Get_Vec3();
    c.Recip_Angles = r.Get_Vec3();
    c.GD = r.Get_Matrix();
    c.GR = r.Get_Matrix();
    c.Cr_Orth_cel = r.Get_Matrix();
    c.Orth_Cr_cel = r.Get_Matrix();
    c.BL_M = r.Get_Matrix();
    c.BL_Minv = r.Get_Matrix();
    c.Volume = r.Get_Real();
    c.Recip_Volume = r.Get_Real();
    const std::string letter = r.Get_Text(1);
    const bool printable = letter[0] >= ' ' && letter[0] <= '~';
    const bool finite = Finite(c.Cell_Lengths) && Finite(c.Cell_Angles) && Finite(c.Cell_Lengths_Std) &&
                        Finite(c.Cell_Angles_Std) && Finite(c.Recip_Lengths) && Finite(c.Recip_Angles) &&
                        Finite(c.GD) && Finite(c.GR) && Finite(c.Cr_Orth_cel) && Finite(c.Orth_Cr_cel) &&
                        Finite(c.BL_M) && Finite(c.BL_Minv) && std::isfinite(c.Volume) &&
                        std::isfinite(c.Recip_Volume);
    if (r.damaged || !printable || !finite) {
        ok = false;
        return;
    }
    c.Frame_Letter = letter;
    cell = c;
}

}  // namespace halvane::cells
