// The magnetic space-group database: the 1651 magnetic space-group types with their numbers,
// symbols, operators, lattice vectors and Wyckoff sites in the BNS and, for type 4, the OG
// description, loaded once from Docs/magnetic_data.txt of the suite directory.
//
// Storage is compact, one record per group holding as many entries as the file lists (the
// capacities below are limits the reader enforces, not allocation sizes). Group g is
// Mag_DB.Groups[g - 1]; operators, lattice vectors, sites and positions are indexed from 0 in
// their lists in the file's order. A fractional vector is integer numerators over one
// denominator; a matrix is math3d::Mat3_I [row][col], element (i, j) the coefficient of input
// component j in output component i (the file lists it column by column).
//
// Location: <dir>/Docs/magnetic_data.txt of the suite directory (halvane/base/suite_directory.h:
// BREMTOK, else the installed one beside the program, else the build tree).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"

namespace halvane::magnetic {

inline constexpr int Num_Magnetic_Groups = 1651;
inline constexpr int Num_Nonhex_Point_Ops = 48;
inline constexpr int Num_Hex_Point_Ops = 24;
inline constexpr int Max_Db_Ops = 96;
inline constexpr int Max_Db_Lattice = 6;
inline constexpr int Max_Db_Wyckoff = 27;

struct Db_Point_Operator {
    text::Fixed_Text<8> Symbol;
    text::Fixed_Text<10> Text;
    math3d::Mat3_I Matrix{};
};

// One operator of a group: point-operator number (1-based, in the hexagonal set for the
// groups of the hexagonal family), translation Trans / Denom, time reversal +1 or -1.
struct Db_Operator {
    std::int32_t Point = 0;
    math3d::Vec3_I Trans{};
    std::int32_t Denom = 1;
    std::int32_t Time = 1;
    friend bool operator==(const Db_Operator&, const Db_Operator&) = default;
};

struct Db_Lattice_Vector {
    math3d::Vec3_I Num{};
    std::int32_t Denom = 1;
    friend bool operator==(const Db_Lattice_Vector&, const Db_Lattice_Vector&) = default;
};

// A listed position of a Wyckoff site: Xyz (x,y,z) + Shift / Denom, carrying the moment
// Moment (u,v,w).
struct Db_Position {
    math3d::Vec3_I Shift{};
    std::int32_t Denom = 1;
    math3d::Mat3_I Xyz{};
    math3d::Mat3_I Moment{};
    friend bool operator==(const Db_Position&, const Db_Position&) = default;
};

// One site for both descriptions: count, multiplicity and letter as the file gives them last
// (the OG block of a type-4 group repeats them), its BNS and (type 4) OG positions.
struct Db_Wyckoff_Site {
    std::int32_t Count = 0;
    std::int32_t Mult = 0;
    text::Fixed_Text<1> Letter;
    std::vector<Db_Position> BNS_Pos;
    std::vector<Db_Position> OG_Pos;
    friend bool operator==(const Db_Wyckoff_Site&, const Db_Wyckoff_Site&) = default;
};

struct Db_Group {
    std::array<std::int32_t, 2> BNS_Number_Parts{};
    text::Fixed_Text<12> BNS_Number;
    text::Fixed_Text<14> BNS_Symbol;
    std::array<std::int32_t, 3> OG_Number_Parts{};
    text::Fixed_Text<12> OG_Number;
    text::Fixed_Text<14> OG_Symbol;
    std::int32_t Mag_Type = 0;
    // Type 4: column j is BNS basis vector j in the OG basis; the BNS origin in OG coordinates
    // is BNS_To_OG_Origin / BNS_To_OG_Denom.
    math3d::Mat3_I BNS_To_OG_Matrix{};
    math3d::Vec3_I BNS_To_OG_Origin{};
    std::int32_t BNS_To_OG_Denom = 1;
    std::vector<Db_Operator> BNS_Ops;
    std::vector<Db_Operator> OG_Ops;
    std::vector<Db_Lattice_Vector> BNS_Lattice;  // the three basis vectors first
    std::vector<Db_Lattice_Vector> OG_Lattice;
    std::vector<Db_Wyckoff_Site> Wyckoff;        // site 1, the general position, first

    std::int32_t Num_Ops() const { return static_cast<std::int32_t>(BNS_Ops.size()); }
    std::int32_t BNS_Num_Lattice() const { return static_cast<std::int32_t>(BNS_Lattice.size()); }
    std::int32_t OG_Num_Lattice() const { return static_cast<std::int32_t>(OG_Lattice.size()); }
    std::int32_t Num_Wyckoff() const { return static_cast<std::int32_t>(Wyckoff.size()); }
    friend bool operator==(const Db_Group&, const Db_Group&) = default;
};

struct Magnetic_Database {
    std::array<Db_Point_Operator, Num_Nonhex_Point_Ops> Nonhex{};
    std::array<Db_Point_Operator, Num_Hex_Point_Ops> Hex{};
    std::vector<Db_Group> Groups;  // Num_Magnetic_Groups records while allocated
};

inline Magnetic_Database Mag_DB;

// The tables exist (allocated by Allocate_Magnetic_Database or a read); they hold the database
// once Db_Loaded is set by a successful read of the text file or the binary cache.
inline bool Db_Allocated = false;
inline bool Db_Loaded = false;
inline bool Db_Error = false;
inline text::Fixed_Text<256> Db_Error_Message;
// Moment notation of the full listing: mx,my,mz with a time-reversal sign instead of u,v,w.
inline bool Db_Mxmymz_Notation = false;

// Group g (1..Num_Magnetic_Groups) of the loaded tables.
inline const Db_Group& Db_Group_Of(int g) { return Mag_DB.Groups[static_cast<std::size_t>(g - 1)]; }

// Creates the tables (every group empty) unless they exist; Db_Loaded is left as it is.
void Allocate_Magnetic_Database();

// Releases the tables: Db_Allocated and Db_Loaded false. Harmless when nothing is allocated.
void Free_Magnetic_Database();

// The path of the database file: the suite directory, "/" unless it ends
// in one, "Docs/magnetic_data.txt"; cut at 512 characters. Empty when no directory is known.
std::string Magnetic_Database_Path();

// Reads the whole text file into the tables. Clears Db_Error on entry. Errors: no suite directory
// known; "     Error opening the data base: <path>" (the tables as they were);
// "Error in numbering of nonhexagonal point operators", "Error in numbering of hexagonal point
// operators", and a read that fails, a count beyond its capacity, a repeated count of a type-4
// group that differs from the first, a zero denominator or a point-operator number outside
// 1..48 ("Error reading the data base ... group g"): the tables are then allocated and empty.
void Read_Magnetic_Database();

// The same read from any text unit already open (the reader of Read_Magnetic_Database).
void Read_Magnetic_Database_Unit(int unit);

// What both readers require of a group: operator, lattice, site and position counts within
// the capacities (type 4: the OG lists as long as the BNS ones; types 1 to 3: no OG lists),
// non-zero denominators, point-operator numbers 1..48, time reversals +1 or -1.
bool Db_Group_Valid(const Db_Group& g);

// One group description from a text unit positioned where the file holds one (after the point
// operators, or after another group); false when the read fails or the group is not valid. The
// error state of the database is not touched.
bool Read_Magnetic_Group(int unit, Db_Group& g);

// The rotation of operator op of group g from the point-operator tables (the hexagonal set for
// the groups whose BNS parent number is 143 to 194). Zero for a number outside its set.
math3d::Mat3_I Db_Point_Matrix(const Db_Group& g, std::int32_t point);
bool Db_Hexagonal(const Db_Group& g);

}  // namespace halvane::magnetic
