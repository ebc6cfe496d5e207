// Allocation, release, location and text reader of the magnetic space-group database.
#include "halvane/magnetic/magnetic_database.h"

#include <span>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/suite_directory.h"
#include "halvane/base/units.h"

namespace halvane::magnetic {

namespace {

// Loads the magnetic group tables from text into Mag_DB, and answers lookups on them. A full read
// goes from the path to an open unit, then through the two point-operator tables and the groups in
// order. A Text_Reader carries one failure flag through these steps, so the first bad record stops
// everything after it. The result is built in a local database and moved into Mag_DB only once
// complete. Callers learn the outcome from the shared flags Db_Loaded and Db_Error, since the full
// readers return nothing.
constexpr std::size_t Path_Length = 512;

// Overwrites any message already stored, so a caller that wants to keep a more specific one tests
// Db_Error first.
void Fail(std::string_view text)
{
    Db_Error = true;
    Db_Error_Message = text;
}

// Free-format reads of the file, each starting on a new line; the first failure is kept.
struct Text_Reader {
    int unit;
    bool failed = false;

    bool Read(std::span<const io::In_Item> items)
    {
        // Once failed is set, later reads return at once and leave the unit and their targets
        // untouched.
        if (failed) return false;
        if (io::Read_List(unit, items) != 0) failed = true;
        return !failed;
    }

    // n integers in one read (an empty list still takes a line).
    bool Ints(std::vector<std::int32_t>& v, std::size_t n)
    {
        // Sized before the items are built, because they refer to the elements of v and a later
        // resize would leave them dangling.
        v.assign(n, 0);
        std::vector<io::In_Item> items;
        items.reserve(n);
        for (auto& x : v) items.emplace_back(x);
        return Read(items);
    }

    // The range test comes before any caller uses n as a list size: with a capacity of 96, a count
    // of 97 or -1 fails the reader.
    bool Count(std::int32_t& n, int capacity)
    {
        std::vector<std::int32_t> v;
        if (!Ints(v, 1)) return false;
        n = v[0];
        if (n < 0 || n > capacity) failed = true;
        return !failed;
    }
};

math3d::Mat3_I Matrix_Of(const std::int32_t* m)
{
    math3d::Mat3_I r{};
    // The source runs down each column, so m[1] lands in r[1][0] and m[5] in r[2][1].
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) r[i][j] = m[i + 3 * j];
    return r;
}

math3d::Vec3_I Vector_Of(const std::int32_t* v) { return {v[0], v[1], v[2]}; }

// A failed read returns false without setting a message, leaving the wording to the caller; only a
// numbering mismatch reports here.
bool Read_Point_Operators(Text_Reader& in, std::span<Db_Point_Operator> table, std::string_view message)
{
    for (std::size_t n = 0; n < table.size(); ++n) {
        std::int32_t k = 0;
        std::array<std::int32_t, 9> m{};
        Db_Point_Operator& p = table[n];
        std::vector<io::In_Item> items{io::In_Item(k), io::In_Item(p.Symbol), io::In_Item(p.Text)};
        for (auto& x : m) items.emplace_back(x);
        if (!in.Read(items)) return false;
        p.Matrix = Matrix_Of(m.data());
        // Operators are looked up later by position, so the number in the file must be the index
        // plus one: the first entry must carry 1.
        if (k != static_cast<std::int32_t>(n + 1)) {
            Fail(message);
            return false;
        }
    }
    return true;
}

bool Read_Operators(Text_Reader& in, std::vector<Db_Operator>& ops, std::int32_t n)
{
    // Six integers per operator, all in one read: point number, three translation numerators,
    // denominator, time reversal. Operator k starts at v[6 * k].
    std::vector<std::int32_t> v;
    if (!in.Ints(v, 6 * static_cast<std::size_t>(n))) return false;
    ops.resize(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < ops.size(); ++k) {
        const std::int32_t* o = &v[6 * k];
        ops[k] = {o[0], Vector_Of(o + 1), o[4], o[5]};
    }
    return true;
}

bool Read_Lattice(Text_Reader& in, std::vector<Db_Lattice_Vector>& lattice)
{
    std::int32_t n = 0;
    if (!in.Count(n, Max_Db_Lattice)) return false;
    std::vector<std::int32_t> v;
    if (!in.Ints(v, 4 * static_cast<std::size_t>(n))) return false;
    lattice.resize(static_cast<std::size_t>(n));
    // Four integers per vector, three numerators and then their denominator.
    for (std::size_t k = 0; k < lattice.size(); ++k) lattice[k] = {Vector_Of(&v[4 * k]), v[4 * k + 3]};
    return true;
}

// The sites of one description; og selects the position lists. A repeated description must
// list as many sites and positions as the first.
bool Read_Sites(Text_Reader& in, std::vector<Db_Wyckoff_Site>& sites, bool og)
{
    std::int32_t w = 0;
    if (!in.Count(w, Max_Db_Wyckoff)) return false;
    // The OG pass fills the sites made by the BNS pass, so it must come second and find the same
    // number of them. On a mismatch the flag makes the next read fail.
    if (og && static_cast<std::size_t>(w) != sites.size()) in.failed = true;
    if (!og) sites.assign(static_cast<std::size_t>(w), Db_Wyckoff_Site{});
    for (auto& s : sites) {
        std::int32_t count = 0, mult = 0;
        // The letter is read straight into the site, while count and mult wait in locals so that
        // the old s.Count is still there to compare with.
        if (!in.Read(std::vector<io::In_Item>{io::In_Item(count), io::In_Item(mult), io::In_Item(s.Letter)})) return false;
        if (count < 0 || count > Max_Db_Ops || (og && count != s.Count)) {
            in.failed = true;
            return false;
        }
        s.Count = count;
        s.Mult = mult;
        auto& positions = og ? s.OG_Pos : s.BNS_Pos;
        positions.resize(static_cast<std::size_t>(count));
        std::vector<std::int32_t> v;
        for (auto& p : positions) {
            // The 22 integers are the shift (0 to 2), its denominator (3), the position matrix (4
            // to 12) and the moment matrix (13 to 21).
            if (!in.Ints(v, 22)) return false;
            p = {Vector_Of(&v[0]), v[3], Matrix_Of(&v[4]), Matrix_Of(&v[13])};
        }
    }
    return !in.failed;
}

// Reads in strict file order: identification, type, the BNS-to-OG transformation for type 4 only,
// the BNS lists, then the OG lists for type 4. It fills g as it goes, so a failure leaves g partly
// written.
bool Read_Group(Text_Reader& in, Db_Group& g)
{
    std::vector<io::In_Item> id{io::In_Item(g.BNS_Number_Parts[0]), io::In_Item(g.BNS_Number_Parts[1]),
                                io::In_Item(g.BNS_Number), io::In_Item(g.BNS_Symbol),
                                io::In_Item(g.OG_Number_Parts[0]), io::In_Item(g.OG_Number_Parts[1]),
                                io::In_Item(g.OG_Number_Parts[2]), io::In_Item(g.OG_Number), io::In_Item(g.OG_Symbol)};
    if (!in.Read(id)) return false;
    std::vector<std::int32_t> v;
    if (!in.Ints(v, 1)) return false;
    g.Mag_Type = v[0];
    if (g.Mag_Type == 4) {
        // Nine matrix elements, three origin numerators and one denominator.
        if (!in.Ints(v, 13)) return false;
        g.BNS_To_OG_Matrix = Matrix_Of(&v[0]);
        g.BNS_To_OG_Origin = Vector_Of(&v[9]);
        g.BNS_To_OG_Denom = v[12];
    }
    std::int32_t n = 0;
    if (!in.Count(n, Max_Db_Ops) || !Read_Operators(in, g.BNS_Ops, n)) return false;
    if (!Read_Lattice(in, g.BNS_Lattice) || !Read_Sites(in, g.Wyckoff, false)) return false;
    if (g.Mag_Type != 4) return true;
    if (!in.Count(n, Max_Db_Ops)) return false;
    return Read_Operators(in, g.OG_Ops, n) && Read_Lattice(in, g.OG_Lattice) && Read_Sites(in, g.Wyckoff, true);
}

}  // namespace

// Checks the list sizes again, so a group that was not filled by the text reader is held to the
// same limits.
bool Db_Group_Valid(const Db_Group& g)
{
    const auto fraction = [](std::int32_t denominator) { return denominator != 0; };
    const auto operators = [&](const std::vector<Db_Operator>& ops) {
        for (const auto& o : ops)
            if (o.Point < 1 || o.Point > Num_Nonhex_Point_Ops || !fraction(o.Denom) || (o.Time != 1 && o.Time != -1))
                return false;
        return ops.size() <= static_cast<std::size_t>(Max_Db_Ops);
    };
    const auto lattice = [&](const std::vector<Db_Lattice_Vector>& l) {
        for (const auto& v : l)
            if (!fraction(v.Denom)) return false;
        return l.size() <= static_cast<std::size_t>(Max_Db_Lattice);
    };
    const bool type4 = g.Mag_Type == 4;
    if (!operators(g.BNS_Ops) || !operators(g.OG_Ops) || !lattice(g.BNS_Lattice) || !lattice(g.OG_Lattice)) return false;
    // Type 4 needs equally long operator lists and a usable origin denominator; the other types
    // must have no OG operators or lattice vectors.
    if (type4 ? (g.OG_Ops.size() != g.BNS_Ops.size() || !fraction(g.BNS_To_OG_Denom))
              : (!g.OG_Ops.empty() || !g.OG_Lattice.empty()))
        return false;
    if (g.Wyckoff.size() > static_cast<std::size_t>(Max_Db_Wyckoff)) return false;
    for (const auto& s : g.Wyckoff) {
        // Count must equal the stored BNS positions, and the OG list must match it for type 4 and
        // be empty otherwise.
        if (s.Count < 0 || s.Count > Max_Db_Ops || s.BNS_Pos.size() != static_cast<std::size_t>(s.Count) ||
            s.OG_Pos.size() != (type4 ? s.BNS_Pos.size() : 0u))
            return false;
        for (const auto* list : {&s.BNS_Pos, &s.OG_Pos})
            for (const auto& p : *list)
                if (!fraction(p.Denom)) return false;
    }
    return true;
}

bool Read_Magnetic_Group(int unit, Db_Group& g)
{
    Text_Reader in{unit};
    // Clears whatever the caller's record held, so nothing from an earlier group survives.
    g = Db_Group{};
    return Read_Group(in, g) && Db_Group_Valid(g);
}

void Allocate_Magnetic_Database()
{
    if (Db_Allocated) return;
    Mag_DB.Groups.assign(Num_Magnetic_Groups, Db_Group{});
    Db_Allocated = true;
}

void Free_Magnetic_Database()
{
    if (!Db_Allocated) return;
    // Replacing the whole object also resets the point-operator tables, not just the groups.
    Mag_DB = Magnetic_Database{};
    Db_Allocated = false;
    Db_Loaded = false;
}

std::string Magnetic_Database_Path()
{
    std::string dir = suite::Suite_Directory();
    // Also guards the call to back() below, which needs a non-empty string.
    if (dir.empty()) return {};
    if (dir.back() != '/') dir += '/';
    std::string path = dir + "Docs/magnetic_data.txt";
    if (path.size() > Path_Length) path.resize(Path_Length);
    return path;
}

void Read_Magnetic_Database_Unit(int unit)
{
    // Must be cleared first, because the failure branch uses Db_Error to tell whether a numbering
    // message was already set.
    Db_Error = false;
    Db_Error_Message = "";
    Magnetic_Database db;
    db.Groups.assign(Num_Magnetic_Groups, Db_Group{});
    Text_Reader in{unit};
    Db_Loaded = false;
    bool ok = Read_Point_Operators(in, db.Nonhex, "Error in numbering of nonhexagonal point operators") &&
              Read_Point_Operators(in, db.Hex, "Error in numbering of hexagonal point operators");
    std::size_t g = 0;
    // The increment still runs after a failing group, so g ends as its one-based number: a failure
    // at index 0 leaves 1. Zero therefore means that the loop never ran and the point operators
    // failed.
    for (; ok && g < db.Groups.size(); ++g) ok = Read_Group(in, db.Groups[g]) && Db_Group_Valid(db.Groups[g]);
    if (ok) {
        Mag_DB = std::move(db);
        Db_Loaded = true;
    } else {
        if (!Db_Error && g == 0) Fail("     Error reading the point operators of the data base magnetic_data.txt");
        else if (!Db_Error)
            Fail(io::Format("(a,i5)", {"     Error reading the data base magnetic_data.txt in the description of group",
                                        static_cast<int>(g)}));
        Mag_DB = Magnetic_Database{};
        // Restores the full number of empty records, so Db_Group_Of stays within range for valid
        // group numbers even after a failed read.
        Mag_DB.Groups.assign(Num_Magnetic_Groups, Db_Group{});
    }
    Db_Allocated = true;
}

void Read_Magnetic_Database()
{
    Db_Error = false;
    Db_Error_Message = "";
    const std::string path = Magnetic_Database_Path();
    if (path.empty()) {
        Fail(" => The BREMTOK environment variable is not defined! \r\n"
             "    This is needed for localizing the data base: magnetic_data.txt\r\n"
             "    that should be within the %BREMTOK%/Docs directory");
        // Returning here or on a failed open leaves the tables and Db_Loaded unchanged, so earlier
        // data stays usable although Db_Error is set.
        return;
    }
    int unit = -1;
    strings::Get_Free_Unit(unit);
    if (io::Open_Unit(unit, path, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        Fail("     Error opening the data base: " + path);
        return;
    }
    Read_Magnetic_Database_Unit(unit);
    io::Close_Unit(unit);
}

math3d::Mat3_I Db_Point_Matrix(const Db_Group& g, std::int32_t point)
{
    // The same number means different operators in the two sets, so the group picks the table. In
    // a hexagonal group, 25 is already out of range and gives the zero matrix.
    if (Db_Hexagonal(g)) {
        if (point >= 1 && point <= Num_Hex_Point_Ops) return Mag_DB.Hex[static_cast<std::size_t>(point - 1)].Matrix;
    } else if (point >= 1 && point <= Num_Nonhex_Point_Ops) {
        return Mag_DB.Nonhex[static_cast<std::size_t>(point - 1)].Matrix;
    }
    return {};
}

// Decided by the first part of the BNS number, both ends included.
bool Db_Hexagonal(const Db_Group& g) { return g.BNS_Number_Parts[0] >= 143 && g.BNS_Number_Parts[0] <= 194; }

}  // namespace halvane::magnetic
