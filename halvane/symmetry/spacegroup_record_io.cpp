// The unformatted space-group section: one byte layout, written and read with checked counts.
#include "halvane/symmetry/spacegroup_record_io.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "halvane/base/binary_record.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/wyckoff_positions.h"

namespace halvane::symmetry {

namespace {

// Turns a space-group record into a fixed sequence of bytes and back, in memory or on a unit.
// Encode and Decode are the two halves of the layout and must handle the same items in the same
// order and widths. Reading from a unit first collects the section in a buffer, using the byte
// sizes below to find each count, and then passes the whole buffer to Decode. Both ways of reading
// therefore share one set of checks and one set of error messages.
constexpr std::size_t Head_Bytes = 168;   // items 1 to 12
// Two texts of 51 and 80 bytes and seven 4-byte items: 131 + 28 = 159. These sizes repeat the
// widths used in Encode and Decode, and a change there must be made here too, or reading from a
// unit looks for the counts in the wrong place.
constexpr std::size_t Middle_Bytes = 159;  // items 14 to 20
constexpr std::size_t Vector_Bytes = 12;
// Nine rotation elements, three translations and the text: 36 + 12 + 50 = 98.
constexpr std::size_t Op_Bytes = 98;
constexpr std::size_t Tail_Fixed = 24 + 4;  // asymmetric unit and the orbit count
// The position count, 4 bytes, followed by the origin text of 40.
constexpr std::size_t Orbit_Head = 44;
constexpr std::size_t Position_Bytes = 40;
constexpr int Max_Ops_Per_Lattice_Point = 48;

// Records the fault in both ok and the error pair, and returns false so that a caller can leave
// with a single return statement.
bool Fail(bool& ok, std::string_view what)
{
    ok = false;
    Set_Symmetry_Error(std::string(" Damaged space-group record: ") + std::string(what));
    return false;
}

// Translates the reader's own fault into a message: a bad flag value is told apart from running
// out of bytes.
bool Fault(bool& ok, const io::Binary_Reader& r)
{
    return Fail(ok, r.fault == io::Read_Fault::Bad_Value ? "a flag that is neither true nor false"
                                                          : "the section ends early");
}

// Negative counts are refused as well, since they would become huge sizes when cast.
bool Lattice_Points_In_Range(std::int32_t n) { return n >= 0 && n <= Max_Lattice_Points; }
bool Operators_In_Range(std::int32_t m, std::int32_t n)
{
    // With no lattice points the limit is still 48 operators; with 4 it is 192.
    return m >= 0 && m <= Max_Ops_Per_Lattice_Point * std::max<std::int32_t>(n, 1);
}
bool Positions_In_Range(std::int32_t p) { return p >= 0 && p <= Max_Orbit_Positions; }

// The section from the reader, every count checked before anything is allocated from it.
bool Decode(io::Binary_Reader& r, Space_Group_Type& spg, bool& ok)
{
    spg.Spg_Number = r.Get_Int();
    spg.HM_Symbol = r.Get_Text(20);
    spg.Hall_Symbol = r.Get_Text(16);
    spg.Crystal_System = r.Get_Text(12);
    spg.Laue_Class = r.Get_Text(5);
    spg.Point_Group = r.Get_Text(5);
    spg.Setting_Choice = r.Get_Text(5);
    spg.Setting_Type = r.Get_Text(90);
    spg.Hexagonal_Ops = r.Get_Logical();
    spg.Lattice_Letter = r.Get_Text(1);
    spg.Lattice_Symbol = r.Get_Text(2);
    spg.Num_Centring = r.Get_Int();
    // One test covers all the items read so far, and it must come before n is used as a count.
    if (r.failed()) return Fault(ok, r);
    const std::int32_t n = spg.Num_Centring;
    if (!Lattice_Points_In_Range(n)) return Fail(ok, "number of lattice points out of range");
    // Checks that the bytes left can hold n vectors before memory is taken, so a damaged count
    // cannot cause a large allocation.
    if (!r.Fits(static_cast<std::size_t>(n), Vector_Bytes)) return Fault(ok, r);
    spg.Centring_Vectors.assign(static_cast<std::size_t>(n), math3d::Vec3_SP{});
    for (auto& v : spg.Centring_Vectors) r.Get_Array(v);
    spg.Bravais_Text = r.Get_Text(51);
    spg.Centre_Text = r.Get_Text(80);
    spg.Centring_Kind = r.Get_Int();
    r.Get_Array(spg.Centre_Coord);
    spg.Num_Reduced_Ops = r.Get_Int();
    spg.Multiplicity = r.Get_Int();
    spg.Num_Generators = r.Get_Int();
    if (r.failed()) return Fault(ok, r);
    const std::int32_t m = spg.Multiplicity;
    if (!Operators_In_Range(m, n)) return Fail(ok, "number of operators out of range");
    // The same check for the operators; once it passes, the loop below needs no test of its own
    // for running out of bytes.
    if (!r.Fits(static_cast<std::size_t>(m), Op_Bytes)) return Fault(ok, r);
    spg.Ops.assign(static_cast<std::size_t>(m), Symmetry_Operator_Type{});
    spg.Op_Symbols.assign(static_cast<std::size_t>(m), text::Fixed_Text<Op_Symbol_Length>{});
    for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
        r.Get_Matrix(spg.Ops[k].Rot);
        r.Get_Array(spg.Ops[k].Tr);
        spg.Op_Symbols[k] = r.Get_Text(Op_Symbol_Length);
    }
    r.Get_Matrix(spg.Asym_Unit);
    const std::int32_t w = r.Get_Int();
    if (r.failed()) return Fault(ok, r);
    // Only a count above the limit is an error. A negative one is stored as 0, and the loop below
    // does not run for it.
    if (w > Max_Wyckoff_Orbits) return Fail(ok, "number of Wyckoff orbits out of range");
    spg.Wyckoff.Num_Orbits = std::max<std::int32_t>(w, 0);
    for (std::int32_t k = 0; k < w; ++k) {
        auto& orbit = spg.Wyckoff.Orbits[static_cast<std::size_t>(k)];
        const std::int32_t p = r.Get_Int();
        if (r.failed()) return Fault(ok, r);
        // The count is tested before it is stored or used as an index, so q stays within the
        // orbit's array.
        if (!Positions_In_Range(p)) return Fail(ok, "number of orbit positions out of range");
        orbit.Num_Positions = p;
        orbit.Origin_Text = r.Get_Text(40);
        for (std::int32_t q = 0; q < p; ++q) orbit.Positions[static_cast<std::size_t>(q)] = r.Get_Text(Position_Bytes);
        if (r.failed()) return Fault(ok, r);
    }
    return true;
}

// Writes the items in the order in which Decode reads them. Nothing in the bytes marks where an
// item begins, so a single item added, dropped or resized on one side shifts all that follow.
io::Binary_Writer Encode(const Space_Group_Type& spg)
{
    io::Binary_Writer w;
    w.Put_Int(spg.Spg_Number);
    w.Put_Text(spg.HM_Symbol.str(), 20);
    w.Put_Text(spg.Hall_Symbol.str(), 16);
    w.Put_Text(spg.Crystal_System.str(), 12);
    w.Put_Text(spg.Laue_Class.str(), 5);
    w.Put_Text(spg.Point_Group.str(), 5);
    w.Put_Text(spg.Setting_Choice.str(), 5);
    w.Put_Text(spg.Setting_Type.str(), 90);
    w.Put_Logical(spg.Hexagonal_Ops);
    w.Put_Text(spg.Lattice_Letter.str(), 1);
    w.Put_Text(spg.Lattice_Symbol.str(), 2);
    // The counts written are those of the arrays the record holds, so a reader never meets a
    // count that the data behind it does not fill.
    const std::int32_t n = std::max<std::int32_t>(0, std::min<std::int32_t>(spg.Num_Centring, static_cast<std::int32_t>(spg.Centring_Vectors.size())));
    // A negative count is written unchanged with no vectors behind it, and Decode then reports it
    // as out of range.
    w.Put_Int(spg.Num_Centring < 0 ? spg.Num_Centring : n);
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) w.Put_Array(spg.Centring_Vectors[j]);
    w.Put_Text(spg.Bravais_Text.str(), 51);
    w.Put_Text(spg.Centre_Text.str(), 80);
    w.Put_Int(spg.Centring_Kind);
    w.Put_Array(spg.Centre_Coord);
    w.Put_Int(spg.Num_Reduced_Ops);
    // The smallest of the three sizes: a multiplicity of 8 with 8 operators but only 4 texts
    // writes 4 operators.
    const std::int32_t m = std::max<std::int32_t>(
        0, std::min<std::int32_t>({spg.Multiplicity, static_cast<std::int32_t>(spg.Ops.size()),
                                   static_cast<std::int32_t>(spg.Op_Symbols.size())}));
    w.Put_Int(spg.Multiplicity < 0 ? spg.Multiplicity : m);
    w.Put_Int(spg.Num_Generators);
    for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
        w.Put_Matrix(spg.Ops[k].Rot);
        w.Put_Array(spg.Ops[k].Tr);
        w.Put_Text(spg.Op_Symbols[k].str(), Op_Symbol_Length);
    }
    w.Put_Matrix(spg.Asym_Unit);
    // Must outlive the reference below, which may point into it.
    Space_Group_Type room;
    const Wyckoff_Type& wyckoff = Wyckoff_Positions(spg, room);
    const std::int32_t orbits = std::min<std::int32_t>(wyckoff.Num_Orbits, Max_Wyckoff_Orbits);
    w.Put_Int(orbits);
    for (std::int32_t k = 0; k < orbits; ++k) {
        const auto& orbit = wyckoff.Orbits[static_cast<std::size_t>(k)];
        const std::int32_t p = std::max<std::int32_t>(0, std::min<std::int32_t>(orbit.Num_Positions, Max_Orbit_Positions));
        w.Put_Int(p);
        w.Put_Text(orbit.Origin_Text.str(), 40);
        for (std::int32_t q = 0; q < p; ++q) w.Put_Text(orbit.Positions[static_cast<std::size_t>(q)].str(), Position_Bytes);
    }
    return w;
}

}  // namespace

std::string Encode_SpaceGroup(const Space_Group_Type& spg)
{
    // The string is built from a pair of iterators, so zero bytes inside the section are kept.
    const io::Binary_Writer w = Encode(spg);
    return std::string(w.bytes.begin(), w.bytes.end());
}

void Decode_SpaceGroup(std::string_view bytes, std::size_t& pos, Space_Group_Type& spg, bool& ok)
{
    spg = Space_Group_Type{};
    ok = true;
    io::Binary_Reader r{std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), pos};
    // The returned value can be dropped because ok carries the same answer. The position is passed
    // back after a fault too, and then shows how far reading went.
    Decode(r, spg, ok);
    pos = r.position;
}

void Write_SpaceGroup_Unformatted(const Space_Group_Type& spg, int unit)
{
    io::Write_Stored_Record(unit, Encode(spg).bytes, io::Record_Access::Stream);
}

void Read_SpaceGroup_Unformatted(Space_Group_Type& spg, int unit, bool& ok)
{
    // The section is taken piece by piece, each piece sized from counts already checked, so that
    // no more is read from the unit than the section holds; what was taken is then decoded, and
    // a piece that could not be taken shows there as a short section.
    std::vector<unsigned char> buf;
    const auto take = [&](std::size_t n) { return io::Append_Unit_Bytes(unit, n, buf) == 0; };
    // Reads the integer that starts the given number of bytes before the end of what has been
    // taken so far.
    const auto count_back = [&](std::size_t back) { return io::Binary_Reader{buf, buf.size() - back}.Get_Int(); };
    // Decodes the buffer from its start, however much of the section it holds. After an early stop
    // the same fault is met again there, and that sets ok and the message.
    const auto decode = [&] {
        spg = Space_Group_Type{};
        ok = true;
        io::Binary_Reader r{buf};
        Decode(r, spg, ok);
    };
    if (!take(Head_Bytes)) return decode();
    // The number of lattice points is the last item of the head, hence 4 bytes back.
    const std::int32_t n = count_back(4);
    // The vectors and the fixed block after them are taken together: 4 vectors need 48 + 159 = 207
    // bytes.
    if (!Lattice_Points_In_Range(n) || !take(static_cast<std::size_t>(n) * Vector_Bytes + Middle_Bytes)) return decode();
    // The multiplicity is followed by the number of generators, so it starts 8 bytes back.
    const std::int32_t m = count_back(8);
    if (!Operators_In_Range(m, n) || !take(static_cast<std::size_t>(m) * Op_Bytes + Tail_Fixed)) return decode();
    // The orbit count closes the fixed tail behind the operators and the asymmetric unit.
    const std::int32_t w = count_back(4);
    for (std::int32_t k = 0; k < std::min<std::int32_t>(w, Max_Wyckoff_Orbits); ++k) {
        if (!take(Orbit_Head)) return decode();
        // The position count opens the orbit's 44-byte head, so it lies a whole head back; the
        // position texts are taken only after it has been checked.
        const std::int32_t p = count_back(Orbit_Head);
        if (!Positions_In_Range(p) || !take(static_cast<std::size_t>(p) * Position_Bytes)) return decode();
    }
    decode();
}

}  // namespace halvane::symmetry
