// The unformatted space-group section: one byte layout, written and read with checked counts.
#include "halvane/symmetry/spacegroup_record_io.h"

#include <bit>
#include <cstdint>
#include <algorithm>
#include <limits>

#include "halvane/base/units.h"

namespace halvane::symmetry {

namespace {

constexpr std::size_t Head_Bytes = 168;   // items 1 to 12
constexpr std::size_t Middle_Bytes = 159;  // items 14 to 20
constexpr std::size_t Op_Bytes = 98;
constexpr std::size_t Tail_Fixed = 24 + 4;  // asymmetric unit and the orbit count
constexpr std::size_t Orbit_Head = 44;
constexpr std::size_t Position_Bytes = 40;
constexpr int Max_Ops_Per_Lattice_Point = 48;

void Put_U32(std::string& out, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFFu));
}
void Put_I32(std::string& out, std::int32_t v) { Put_U32(out, static_cast<std::uint32_t>(v)); }
void Put_R32(std::string& out, float v) { Put_U32(out, std::bit_cast<std::uint32_t>(v)); }
void Put_Text(std::string& out, std::string_view t, std::size_t width) { out += text::Pad(t, width); }

// Sequential reader over a byte range; a read past the end fails and leaves the target alone.
struct Cursor {
    std::string_view b;
    std::size_t& pos;
    std::size_t left() const { return pos <= b.size() ? b.size() - pos : 0; }
    bool U32(std::uint32_t& v)
    {
        if (left() < 4) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[pos + static_cast<std::size_t>(k)])) << (8 * k);
        pos += 4;
        return true;
    }
    bool I32(std::int32_t& v)
    {
        std::uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool R32(float& v)
    {
        std::uint32_t u;
        if (!U32(u)) return false;
        v = std::bit_cast<float>(u);
        return true;
    }
    bool Text(std::string& t, std::size_t width)
    {
        if (left() < width) return false;
        t.assign(b.substr(pos, width));
        pos += width;
        return true;
    }
    template <std::size_t N>
    bool Text(text::Fixed_Text<N>& t)
    {
        return Text(t.value, N);
    }
};

bool Fail(bool& ok, std::string_view what)
{
    ok = false;
    Set_Symmetry_Error(std::string(" Damaged space-group record: ") + std::string(what));
    return false;
}

// What follows the centring vectors up to the operator count, and the rest, from a cursor.
bool Decode(Cursor& c, Space_Group_Type& spg, bool& ok)
{
    const auto short_read = [&ok] { return Fail(ok, "the section ends early"); };
    std::uint32_t hex = 0;
    if (!(c.I32(spg.Spg_Number) && c.Text(spg.HM_Symbol) && c.Text(spg.Hall_Symbol) && c.Text(spg.Crystal_System) &&
          c.Text(spg.Laue_Class) && c.Text(spg.Point_Group) && c.Text(spg.Setting_Choice) && c.Text(spg.Setting_Type) &&
          c.U32(hex) && c.Text(spg.Lattice_Letter) && c.Text(spg.Lattice_Symbol) && c.I32(spg.Num_Centring)))
        return short_read();
    spg.Hexagonal_Ops = hex != 0;
    const std::int32_t n = spg.Num_Centring;
    if (n < 0 || n > Max_Lattice_Points) return Fail(ok, "number of lattice points out of range");
    if (c.left() < static_cast<std::size_t>(n) * 12 + Middle_Bytes) return short_read();
    spg.Centring_Vectors.assign(static_cast<std::size_t>(n), math3d::Vec3_SP{});
    for (auto& v : spg.Centring_Vectors)
        for (float& x : v) c.R32(x);
    if (!(c.Text(spg.Bravais_Text) && c.Text(spg.Centre_Text) && c.I32(spg.Centring_Kind) && c.R32(spg.Centre_Coord[0]) &&
          c.R32(spg.Centre_Coord[1]) && c.R32(spg.Centre_Coord[2]) && c.I32(spg.Num_Reduced_Ops) &&
          c.I32(spg.Multiplicity) && c.I32(spg.Num_Generators)))
        return short_read();
    const std::int32_t m = spg.Multiplicity;
    if (m < 0 || m > Max_Ops_Per_Lattice_Point * std::max<std::int32_t>(n, 1))
        return Fail(ok, "number of operators out of range");
    if (c.left() < static_cast<std::size_t>(m) * Op_Bytes + Tail_Fixed) return short_read();
    spg.Ops.assign(static_cast<std::size_t>(m), Symmetry_Operator_Type{});
    spg.Op_Symbols.assign(static_cast<std::size_t>(m), text::Fixed_Text<Op_Symbol_Length>{});
    for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
        auto& op = spg.Ops[k];
        for (std::size_t col = 0; col < 3; ++col)
            for (std::size_t row = 0; row < 3; ++row) c.I32(op.Rot[row][col]);
        for (float& x : op.Tr) c.R32(x);
        c.Text(spg.Op_Symbols[k]);
    }
    for (std::size_t lim = 0; lim < 2; ++lim)
        for (std::size_t i = 0; i < 3; ++i) c.R32(spg.Asym_Unit[i][lim]);
    std::int32_t w = 0;
    c.I32(w);
    if (w > Max_Wyckoff_Orbits) return Fail(ok, "number of Wyckoff orbits out of range");
    spg.Wyckoff.Num_Orbits = std::max<std::int32_t>(w, 0);
    for (std::int32_t k = 0; k < w; ++k) {
        auto& orbit = spg.Wyckoff.Orbits[static_cast<std::size_t>(k)];
        std::int32_t p = 0;
        if (!c.I32(p)) return short_read();
        if (p < 0 || p > Max_Orbit_Positions) return Fail(ok, "number of orbit positions out of range");
        if (c.left() < 40 + static_cast<std::size_t>(p) * Position_Bytes) return short_read();
        orbit.Num_Positions = p;
        c.Text(orbit.Origin_Text);
        for (std::int32_t q = 0; q < p; ++q) c.Text(orbit.Positions[static_cast<std::size_t>(q)]);
    }
    return true;
}

}  // namespace

std::string Encode_SpaceGroup(const Space_Group_Type& spg)
{
    std::string out;
    Put_I32(out, spg.Spg_Number);
    Put_Text(out, spg.HM_Symbol.str(), 20);
    Put_Text(out, spg.Hall_Symbol.str(), 16);
    Put_Text(out, spg.Crystal_System.str(), 12);
    Put_Text(out, spg.Laue_Class.str(), 5);
    Put_Text(out, spg.Point_Group.str(), 5);
    Put_Text(out, spg.Setting_Choice.str(), 5);
    Put_Text(out, spg.Setting_Type.str(), 90);
    Put_U32(out, spg.Hexagonal_Ops ? 0xFFFFFFFFu : 0u);
    Put_Text(out, spg.Lattice_Letter.str(), 1);
    Put_Text(out, spg.Lattice_Symbol.str(), 2);
    // The counts written are those of the arrays the record holds, so a reader never meets a
    // count that the data behind it does not fill.
    const std::int32_t n = std::max<std::int32_t>(0, std::min<std::int32_t>(spg.Num_Centring, static_cast<std::int32_t>(spg.Centring_Vectors.size())));
    Put_I32(out, spg.Num_Centring < 0 ? spg.Num_Centring : n);
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j)
        for (float x : spg.Centring_Vectors[j]) Put_R32(out, x);
    Put_Text(out, spg.Bravais_Text.str(), 51);
    Put_Text(out, spg.Centre_Text.str(), 80);
    Put_I32(out, spg.Centring_Kind);
    for (float x : spg.Centre_Coord) Put_R32(out, x);
    Put_I32(out, spg.Num_Reduced_Ops);
    const std::int32_t m = std::max<std::int32_t>(
        0, std::min<std::int32_t>({spg.Multiplicity, static_cast<std::int32_t>(spg.Ops.size()),
                                   static_cast<std::int32_t>(spg.Op_Symbols.size())}));
    Put_I32(out, spg.Multiplicity < 0 ? spg.Multiplicity : m);
    Put_I32(out, spg.Num_Generators);
    for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
        const auto& op = spg.Ops[k];
        for (std::size_t col = 0; col < 3; ++col)
            for (std::size_t row = 0; row < 3; ++row) Put_I32(out, op.Rot[row][col]);
        for (float x : op.Tr) Put_R32(out, x);
        Put_Text(out, spg.Op_Symbols[k].str(), Op_Symbol_Length);
    }
    for (std::size_t lim = 0; lim < 2; ++lim)
        for (std::size_t i = 0; i < 3; ++i) Put_R32(out, spg.Asym_Unit[i][lim]);
    const std::int32_t w = std::min<std::int32_t>(spg.Wyckoff.Num_Orbits, Max_Wyckoff_Orbits);
    Put_I32(out, w);
    for (std::int32_t k = 0; k < w; ++k) {
        const auto& orbit = spg.Wyckoff.Orbits[static_cast<std::size_t>(k)];
        const std::int32_t p = std::max<std::int32_t>(0, std::min<std::int32_t>(orbit.Num_Positions, Max_Orbit_Positions));
        Put_I32(out, p);
        Put_Text(out, orbit.Origin_Text.str(), 40);
        for (std::int32_t q = 0; q < p; ++q) Put_Text(out, orbit.Positions[static_cast<std::size_t>(q)].str(), 40);
    }
    return out;
}

void Decode_SpaceGroup(std::string_view bytes, std::size_t& pos, Space_Group_Type& spg, bool& ok)
{
    spg = Space_Group_Type{};
    ok = true;
    Cursor c{bytes, pos};
    Decode(c, spg, ok);
}

void Write_SpaceGroup_Unformatted(const Space_Group_Type& spg, int unit)
{
    const std::string bytes = Encode_SpaceGroup(spg);
    io::Write_Bytes(unit, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

void Read_SpaceGroup_Unformatted(Space_Group_Type& spg, int unit, bool& ok)
{
    spg = Space_Group_Type{};
    ok = true;
    // Read the section piece by piece, each piece sized from counts already checked, so that no
    // more is taken from the unit than the section holds.
    std::string buf;
    const auto take = [&](std::size_t n) {
        const std::size_t old = buf.size();
        buf.resize(old + n);
        if (io::Read_Bytes(unit, std::span<unsigned char>(reinterpret_cast<unsigned char*>(buf.data() + old), n)) == 0) return true;
        buf.resize(old);  // a piece read only in part is left out: decoding then sees the short end
        return false;
    };
    const long long left = io::Bytes_Left(unit);
    const auto fits = [&](std::size_t more) { return left < 0 || static_cast<long long>(buf.size() + more) <= left; };
    const auto i32_at = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(buf[at + static_cast<std::size_t>(k)])) << (8 * k);
        return static_cast<std::int32_t>(v);
    };
    const auto decode_what_we_have = [&] {
        std::size_t p = 0;
        Cursor c{buf, p};
        Decode(c, spg, ok);
    };
    if (!fits(Head_Bytes) || !take(Head_Bytes)) return decode_what_we_have();
    const std::int32_t n = i32_at(Head_Bytes - 4);
    if (n < 0 || n > Max_Lattice_Points) return decode_what_we_have();
    const std::size_t vec = static_cast<std::size_t>(n) * 12;
    if (!fits(vec + Middle_Bytes) || !take(vec + Middle_Bytes)) return decode_what_we_have();
    const std::int32_t m = i32_at(buf.size() - 8);
    if (m < 0 || m > Max_Ops_Per_Lattice_Point * std::max<std::int32_t>(n, 1)) return decode_what_we_have();
    const std::size_t ops = static_cast<std::size_t>(m) * Op_Bytes;
    if (!fits(ops + Tail_Fixed) || !take(ops + Tail_Fixed)) return decode_what_we_have();
    const std::int32_t w = i32_at(buf.size() - 4);
    for (std::int32_t k = 0; k < std::min<std::int32_t>(w, Max_Wyckoff_Orbits); ++k) {
        if (!fits(Orbit_Head) || !take(Orbit_Head)) return decode_what_we_have();
        const std::int32_t p = i32_at(buf.size() - Orbit_Head);
        if (p < 0 || p > Max_Orbit_Positions) return decode_what_we_have();
        const std::size_t more = static_cast<std::size_t>(p) * Position_Bytes;
        if (!fits(more) || !take(more)) return decode_what_we_have();
    }
    decode_what_we_have();
}

}  // namespace halvane::symmetry
