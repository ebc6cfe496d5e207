// The cell block of the programs' listings and the stored cell record of their unformatted
// files, in the item layout and the stream or sequential access of binary_record.h.
#pragma once

#include <cstddef>
#include <optional>

#include "halvane/base/binary_record.h"
#include "halvane/crystal/cell_type.h"

namespace halvane::cells {

using io::Record_Access;
using io::Stored_Record_Bytes;

inline constexpr std::size_t Stored_Cell_Bytes = 297;

// The "Metric information" block on the unit (the console, unit 6, when absent).
void Write_Crystal_Cell(const Cell_Type& cell, std::optional<int> unit = std::nullopt);

// The stored cell record: lengths, angles and their standard deviations, the reciprocal
// parameters, GD, GR, Cr_Orth_cel, Orth_Cr_cel, BL_M, BL_Minv, the two volumes and
// Frame_Letter (the Aux fields are not stored).
void Write_Cell_Unformatted(const Cell_Type& cell, int unit, Record_Access access = Record_Access::Stream);

// ok false at the end of the file, on a read error, or for a damaged record (framing, a value
// that is not finite, a frame letter that is no printable character); the cell is then left
// as it was. The Aux fields are never touched.
void Read_Cell_Unformatted(Cell_Type& cell, int unit, bool& ok, Record_Access access = Record_Access::Stream);

}  // namespace halvane::cells
