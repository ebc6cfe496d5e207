// The binary copy of the magnetic space-group database.
#include "halvane/magnetic/database_cache.h"

#include <string>

#include "halvane/base/binary_record.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace halvane::magnetic {

namespace {

// The largest file the 1651 groups can make at their capacities stays far below this.
constexpr long long Max_Cache_Bytes = 256LL << 20;

// Writes the three components in index order, the order in which Get_Vector takes them back.
void Put_Vector(io::Binary_Writer& w, const math3d::Vec3_I& v)
{
    for (std::int32_t x : v) w.Put_Int(x);
}

// Writes no count of its own, unlike Put_Lattice and Put_Sites: the caller must put the number of
// operators just before, because Get_Operators starts by reading it.
void Put_Operators(io::Binary_Writer& w, const std::vector<Db_Operator>& ops)
{
    for (const auto& o : ops) {
        w.Put_Int(o.Point);
        Put_Vector(w, o.Trans);
        w.Put_Int(o.Denom);
        w.Put_Int(o.Time);
    }
}

void Put_Lattice(io::Binary_Writer& w, const std::vector<Db_Lattice_Vector>& l)
{
    w.Put_Int(static_cast<std::int32_t>(l.size()));
    for (const auto& v : l) {
        Put_Vector(w, v.Num);
        w.Put_Int(v.Denom);
    }
}

// Called once per setting, with og choosing which position list of each site goes out.
// Multiplicity and letter are repeated in both passes, so Get_Sites can parse either block with
// the same code. A site with 2 positions takes 9 + 2 * 88 = 185 bytes.
void Put_Sites(io::Binary_Writer& w, const Db_Group& g, bool og)
{
    w.Put_Int(g.Num_Wyckoff());
    for (const auto& s : g.Wyckoff) {
        const auto& positions = og ? s.OG_Pos : s.BNS_Pos;
        w.Put_Int(static_cast<std::int32_t>(positions.size()));
        w.Put_Int(s.Mult);
        w.Put_Text(s.Letter.str(), 1);
        for (const auto& p : positions) {
            Put_Vector(w, p.Shift);
            w.Put_Int(p.Denom);
            w.Put_Matrix(p.Xyz);
            w.Put_Matrix(p.Moment);
        }
    }
}

void Put_Point_Operators(io::Binary_Writer& w, std::span<const Db_Point_Operator> table)
{
    for (std::size_t n = 0; n < table.size(); ++n) {
        // Numbered from 1 within each table; the reader consumes this number without using it.
        w.Put_Int(static_cast<std::int32_t>(n + 1));
        w.Put_Text(table[n].Symbol.str(), 8);
        w.Put_Text(table[n].Text.str(), 10);
        w.Put_Matrix(table[n].Matrix);
    }
}

// The braces matter: a braced list is evaluated left to right, so the three reads happen in file
// order, which ordinary function arguments would not guarantee.
math3d::Vec3_I Get_Vector(io::Binary_Reader& r) { return {r.Get_Int(), r.Get_Int(), r.Get_Int()}; }

// A count that its capacity allows and whose items the bytes left can hold.
bool Get_Count(io::Binary_Reader& r, int capacity, std::size_t item_bytes, std::int32_t& n)
{
    // Checked before the callers resize anything, so a damaged count can neither request a huge
    // allocation nor start a loop that runs past the data.
    n = r.Get_Int();
    if (r.failed() || n < 0 || n > capacity) return false;
    return r.Fits(static_cast<std::size_t>(n), item_bytes);
}

bool Get_Operators(io::Binary_Reader& r, std::vector<Db_Operator>& ops)
{
    std::int32_t n = 0;
    // 24 bytes are the six integers of one operator: point, three translation components,
    // denominator and time.
    if (!Get_Count(r, Max_Db_Ops, 24, n)) return false;
    ops.resize(static_cast<std::size_t>(n));
    for (auto& o : ops) {
        o.Point = r.Get_Int();
        o.Trans = Get_Vector(r);
        o.Denom = r.Get_Int();
        o.Time = r.Get_Int();
    }
    return !r.failed();
}

bool Get_Lattice(io::Binary_Reader& r, std::vector<Db_Lattice_Vector>& l)
{
    std::int32_t n = 0;
    // 16 bytes: three numerators and the denominator.
    if (!Get_Count(r, Max_Db_Lattice, 16, n)) return false;
    l.resize(static_cast<std::size_t>(n));
    for (auto& v : l) {
        v.Num = Get_Vector(r);
        v.Denom = r.Get_Int();
    }
    return !r.failed();
}

// The BNS pass (og false) must come first: it creates the sites and sets their Count, against
// which the OG pass is checked before it fills OG_Pos.
bool Get_Sites(io::Binary_Reader& r, Db_Group& g, bool og)
{
    std::int32_t w = 0;
    // 9 bytes is the least a site can take: position count, multiplicity and a one-character
    // letter, with no positions.
    if (!Get_Count(r, Max_Db_Wyckoff, 9, w)) return false;
    if (og && static_cast<std::size_t>(w) != g.Wyckoff.size()) return false;
    if (!og) g.Wyckoff.assign(static_cast<std::size_t>(w), Db_Wyckoff_Site{});
    for (auto& s : g.Wyckoff) {
        std::int32_t count = 0;
        // A position takes 88 bytes: 16 for shift and denominator, 72 for the two matrices.
        if (!Get_Count(r, Max_Db_Ops, 88, count) || (og && count != s.Count)) return false;
        s.Count = count;
        s.Mult = r.Get_Int();
        s.Letter = r.Get_Text(1);
        auto& positions = og ? s.OG_Pos : s.BNS_Pos;
        positions.resize(static_cast<std::size_t>(count));
        for (auto& p : positions) {
            p.Shift = Get_Vector(r);
            p.Denom = r.Get_Int();
            r.Get_Matrix(p.Xyz);
            r.Get_Matrix(p.Moment);
        }
    }
    return !r.failed();
}

// Reads the fields in exactly the order Write_Magnetic_Database_Binary puts them; there are no
// tags, so a change to a field or a text width must be made in both. The transformation and the OG
// blocks exist only for type 4.
bool Get_Group(io::Binary_Reader& r, Db_Group& g)
{
    g.BNS_Number_Parts = {r.Get_Int(), r.Get_Int()};
    g.BNS_Number = r.Get_Text(12);
    g.BNS_Symbol = r.Get_Text(14);
    g.OG_Number_Parts = {r.Get_Int(), r.Get_Int(), r.Get_Int()};
    g.OG_Number = r.Get_Text(12);
    g.OG_Symbol = r.Get_Text(14);
    g.Mag_Type = r.Get_Int();
    if (g.Mag_Type == 4) {
        r.Get_Matrix(g.BNS_To_OG_Matrix);
        g.BNS_To_OG_Origin = Get_Vector(r);
        g.BNS_To_OG_Denom = r.Get_Int();
    }
    if (r.failed() || !Get_Operators(r, g.BNS_Ops) || !Get_Lattice(r, g.BNS_Lattice) || !Get_Sites(r, g, false))
        return false;
    if (g.Mag_Type != 4) return true;
    return Get_Operators(r, g.OG_Ops) && Get_Lattice(r, g.OG_Lattice) && Get_Sites(r, g, true);
}

// Only records the error; callers that must also drop the database call Free_Magnetic_Database
// themselves.
void Fail(std::string_view text)
{
    Db_Error = true;
    Db_Error_Message = text;
}

}  // namespace

// Does nothing, and reports nothing, when no database is loaded. The whole image is built in
// memory and written in one call; a failed write sets the error but leaves the loaded database in
// place.
void Write_Magnetic_Database_Binary(std::string_view file)
{
    if (!Db_Loaded) return;
    io::Binary_Writer w;
    Put_Point_Operators(w, Mag_DB.Nonhex);
    Put_Point_Operators(w, Mag_DB.Hex);
    for (const Db_Group& g : Mag_DB.Groups) {
        w.Put_Int(g.BNS_Number_Parts[0]);
        w.Put_Int(g.BNS_Number_Parts[1]);
        w.Put_Text(g.BNS_Number.str(), 12);
        w.Put_Text(g.BNS_Symbol.str(), 14);
        for (std::int32_t x : g.OG_Number_Parts) w.Put_Int(x);
        w.Put_Text(g.OG_Number.str(), 12);
        w.Put_Text(g.OG_Symbol.str(), 14);
        w.Put_Int(g.Mag_Type);
        if (g.Mag_Type == 4) {
            w.Put_Matrix(g.BNS_To_OG_Matrix);
            Put_Vector(w, g.BNS_To_OG_Origin);
            w.Put_Int(g.BNS_To_OG_Denom);
        }
        // Must equal the number of entries Put_Operators writes next, or the reader loses its
        // place for the rest of the file.
        w.Put_Int(g.Num_Ops());
        Put_Operators(w, g.BNS_Ops);
        Put_Lattice(w, g.BNS_Lattice);
        Put_Sites(w, g, false);
        if (g.Mag_Type == 4) {
            w.Put_Int(static_cast<std::int32_t>(g.OG_Ops.size()));
            Put_Operators(w, g.OG_Ops);
            Put_Lattice(w, g.OG_Lattice);
            Put_Sites(w, g, true);
        }
    }
    if (io::Write_Whole_Bytes(file, w.bytes) != 0) Fail("     Error writing the binary data base: " + std::string(file));
}

// Parses into a local database and moves it into Mag_DB only once every group has been read and
// validated, so a half-read one is never visible. On failure the database loaded before is freed
// too. The name serves only the error message.
void Read_Magnetic_Database_Bytes(std::span<const unsigned char> bytes, std::string_view name)
{
    Db_Error = false;
    Db_Error_Message = "";
    io::Binary_Reader r{bytes};
    Magnetic_Database db;
    db.Groups.assign(Num_Magnetic_Groups, Db_Group{});
    for (const std::span<Db_Point_Operator> table : {std::span<Db_Point_Operator>(db.Nonhex), std::span<Db_Point_Operator>(db.Hex)})
        for (auto& p : table) {
            r.Get_Int();  // the sequence number is not checked
            p.Symbol = r.Get_Text(8);
            p.Text = r.Get_Text(10);
            r.Get_Matrix(p.Matrix);
        }
    std::size_t g = 0;
    bool ok = !r.failed();
    // The increment runs even after a group fails, so g ends as its number counted from 1: a
    // failure in Groups[4] reports group 5. Damage in the point operator tables skips the loop and
    // reports 0.
    for (; ok && g < db.Groups.size(); ++g) ok = Get_Group(r, db.Groups[g]) && Db_Group_Valid(db.Groups[g]);
    // Bytes left over also count as damage, reported with the number of the last group.
    if (ok && r.Left() == 0) {
        Mag_DB = std::move(db);
        Db_Allocated = true;
        Db_Loaded = true;
        return;
    }
    Free_Magnetic_Database();
    Fail(io::Format("(a,a,a,i5)", {"     The binary data base ", name, " is damaged at group", static_cast<int>(g)}));
}

void Read_Magnetic_Database_Binary(std::string_view file)
{
    Db_Error = false;
    Db_Error_Message = "";
    int unit = -1;
    strings::Get_Free_Unit(unit);
    if (io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        Free_Magnetic_Database();
        Fail("     Error opening the binary data base: " + std::string(file));
        return;
    }
    // A negative or oversized length is refused before the buffer is read.
    const long long size = io::Bytes_Left(unit);
    std::vector<unsigned char> bytes;
    const bool read = size >= 0 && size <= Max_Cache_Bytes &&
                      io::Read_Stored_Record(unit, static_cast<std::size_t>(size), bytes, io::Record_Access::Stream) == 0;
    // Closed before the result is tested, so both outcomes release the unit.
    io::Close_Unit(unit);
    if (!read) {
        Free_Magnetic_Database();
        Fail(io::Format("(a,a,a,i5)", {"     The binary data base ", file, " is damaged at group", 0}));
        return;
    }
    Read_Magnetic_Database_Bytes(bytes, file);
}

}  // namespace halvane::magnetic
