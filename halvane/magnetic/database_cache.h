// The binary copy of the magnetic space-group database, magnetic_data.bin: the items of the text
// file in the same order as little-endian 32-bit integers and fixed-width texts, with no header.
#pragma once

#include <span>
#include <string_view>

#include "halvane/magnetic/magnetic_database.h"

namespace halvane::magnetic {

inline constexpr std::string_view Magnetic_Cache_File = "magnetic_data.bin";

// Writes the loaded tables (in the current directory unless a name is given), through a
// temporary file renamed over the old one. Nothing is written when the tables are not loaded.
// Errors: Db_Error with "     Error writing the binary data base: <name>".
void Write_Magnetic_Database_Binary(std::string_view file = Magnetic_Cache_File);

// Fills the tables from the binary copy. Every count is checked against its capacity and the
// bytes left before anything is read for it; a file that is missing, cut short, longer than its
// contents or holding a value the tables do not allow sets Db_Error ("     Error opening the
// binary data base: <name>", "     The binary data base <name> is damaged at group g") and
// leaves nothing loaded (the tables released).
void Read_Magnetic_Database_Binary(std::string_view file = Magnetic_Cache_File);

// The same from bytes already in memory (the reader of Read_Magnetic_Database_Binary).
void Read_Magnetic_Database_Bytes(std::span<const unsigned char> bytes, std::string_view name = Magnetic_Cache_File);

}  // namespace halvane::magnetic
