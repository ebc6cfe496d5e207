// One group of the loaded magnetic database described on a unit: a short text summary, or the
// same content as a sequence of stored records.
#pragma once

#include <string>

#include "halvane/magnetic/magnetic_database.h"

namespace halvane::magnetic {

// "Group Number:", type, the BNS-OG setting of a type-4 group, then the operators, lattice
// vectors and Wyckoff sites with their positions, of the BNS and (type 4) the OG description.
// Operator symbols follow symmetry::Hexagonal_Flag as the caller left it. A group outside
// 1..1651 or a database not loaded writes nothing.
void Write_Magnetic_Group_Summary(int group, int unit);

// The same items as sequential stored records (io::Write_Stored_Record, each framed by its
// byte count): integers as 32-bit little-endian, texts at their full width.
void Write_Magnetic_Group_Record(int group, int unit);

// The texts both share: "BNS:" or " OG:", the number label (its 12 characters when full is
// set, else trimmed), a blank and the symbol, 34 characters; the BNS-OG setting "(o1,o2,o3;
// basis)" of a type-4 group, the basis the BNS one in terms of the OG one; an operator
// "(2z|0,0,1/2)'"; a lattice vector "( 1/2, 1/2,0)"; a position "(x,y,z;u,v,w)", 35 characters.
std::string Db_Identity_Text(const Db_Group& g, bool og, bool full);
std::string Db_Setting_Text(const Db_Group& g, bool abc_first = false);
std::string Db_Operator_Text(const Db_Operator& o);
std::string Db_Lattice_Text(const Db_Lattice_Vector& v);
std::string Db_Position_Text(const math3d::Mat3_I& xyz, const math3d::Mat3_I& moment, const math3d::Vec3_SP& shift,
                             bool mxmymz = false);
math3d::Vec3_SP Db_Fraction(const math3d::Vec3_I& num, std::int32_t denom);

}  // namespace halvane::magnetic
