// The cell block of the programs' listings, the stored cell record of their unformatted
// files, and the little-endian record items shared by the suite's stored records.
//
// Stored records: items one after another as raw little-endian 32-bit integers, logicals
// (true written with all bits set, 1 also read as true) and IEEE reals, texts as their bytes,
// 3x3 matrices as nine reals with the row index fastest. On a unit used with stream access
// nothing separates the items; with sequential access each write is one record framed by its
// byte count as a little-endian 32-bit integer before and after the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/crystal/cell_type.h"

namespace halvane::cells {

enum class Record_Access { Stream, Sequential };

// Items of one stored record, packed in order.
struct Record_Writer {
    std::vector<unsigned char> bytes;
    void Put_Int(std::int32_t v);
    void Put_Real(float v);
    void Put_Logical(bool v);
    void Put_Text(std::string_view s, std::size_t length);  // cut or blank-padded to length
    void Put_Vec3(const Vec3_SP& v);
    void Put_Matrix(const Mat3_SP& m);
};

// Items of one stored record, unpacked in order. Any item that does not fit what is left, or
// a logical that is neither 0, 1 nor all bits set, marks the record damaged; the values read
// from a damaged record are not to be used.
struct Record_Reader {
    std::span<const unsigned char> bytes;
    std::size_t position = 0;
    bool damaged = false;
    std::int32_t Get_Int();
    float Get_Real();
    bool Get_Logical();
    std::string Get_Text(std::size_t length);
    Vec3_SP Get_Vec3();
    Mat3_SP Get_Matrix();
};

// Writes one record (one write). Returns the unit's status.
int Write_Stored_Record(int unit, std::span<const unsigned char> bytes, Record_Access access);

// Reads one record of exactly `size` bytes. Returns 0, Iostat_End at the end of the file, or a
// positive status; a sequential record whose framing does not say `size` at both ends, or a
// record that the rest of the file cannot hold, is damaged (Stored_Record_Damaged) and nothing
// is taken from it.
inline constexpr int Stored_Record_Damaged = 301;
int Read_Stored_Record(int unit, std::size_t size, std::vector<unsigned char>& bytes, Record_Access access);

// Bytes of one stored record of `size` data bytes on the unit, framing included.
std::size_t Stored_Record_Bytes(std::size_t size, Record_Access access);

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
