// Binary records of the suite's own files: items packed into and unpacked from a byte buffer,
// and the framing of stored records on a unit.
//
// Items follow one another with nothing between them: 32-bit integers, logicals (true written
// with all bits set, false as 0; 1 is also read as true), 32-bit and 64-bit IEEE reals, texts as
// their bytes at a fixed width, and arrays and matrices of those numbers, a matrix column by
// column (the row index fastest). Numbers are little-endian unless big_endian is set (kept for
// formats defined so; the framing below is always little-endian).
//
// On a unit with stream access a stored record is its bytes alone; with sequential access each
// record is framed by its byte count as a little-endian 32-bit integer before and after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace halvane::io {

// Items of one record, packed in order.
struct Binary_Writer {
    std::vector<unsigned char> bytes;
    bool big_endian = false;

    void Put_Int(std::int32_t v);
    void Put_Real(float v);
    void Put_Double(double v);
    void Put_Logical(bool v);
    void Put_Text(std::string_view s, std::size_t width);  // cut or blank-padded to width

    template <typename T, std::size_t N>
    void Put_Array(const std::array<T, N>& a)
    {
        for (const T& x : a) Put_Number(x);
    }

    template <typename T, std::size_t R, std::size_t C>
    void Put_Matrix(const std::array<std::array<T, C>, R>& m)
    {
        for (std::size_t j = 0; j < C; ++j)
            for (std::size_t i = 0; i < R; ++i) Put_Number(m[i][j]);
    }

private:
    template <typename T>
    void Put_Number(T x)
    {
        static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double>,
                      "stored arrays hold 32-bit integers or IEEE reals");
        if constexpr (std::is_same_v<T, std::int32_t>) Put_Int(x);
        else if constexpr (std::is_same_v<T, float>) Put_Real(x);
        else Put_Double(x);
    }
};

// Why a reader stopped: the bytes ran out (or a declared count does not fit them), or an item
// held a value that its kind does not allow.
enum class Read_Fault { None, Short, Bad_Value };

// Items of one record, unpacked in order. The first fault marks the reader failed and is kept;
// the faulty item and every item after it read as 0 (blanks for a text) and the position stays
// at the start of the faulty item, so the values read from a failed record are not to be used. A logical that is
// neither 0, 1 nor all bits set is a bad value, and so is a real that is not finite when
// finite_reals is set.
struct Binary_Reader {
    std::span<const unsigned char> bytes;
    std::size_t position = 0;
    Read_Fault fault = Read_Fault::None;
    bool finite_reals = false;
    bool big_endian = false;

    bool failed() const { return fault != Read_Fault::None; }
    std::size_t Left() const { return position < bytes.size() ? bytes.size() - position : 0; }

    // True when count items of item_bytes each fit in what is left; otherwise the reader fails
    // (Short). Call it with a count read from the record before allocating anything for it.
    bool Fits(std::size_t count, std::size_t item_bytes);

    std::int32_t Get_Int();
    float Get_Real();
    double Get_Double();
    bool Get_Logical();
    std::string Get_Text(std::size_t width);

    template <typename T, std::size_t N>
    void Get_Array(std::array<T, N>& a)
    {
        for (T& x : a) x = Get_Number<T>();
    }

    template <typename T, std::size_t R, std::size_t C>
    void Get_Matrix(std::array<std::array<T, C>, R>& m)
    {
        for (std::size_t j = 0; j < C; ++j)
            for (std::size_t i = 0; i < R; ++i) m[i][j] = Get_Number<T>();
    }

private:
    bool Take(std::size_t n);
    std::uint64_t Get_Word(std::size_t n);
    void Refuse(std::size_t n);  // the item of n bytes just taken holds a bad value

    template <typename T>
    T Get_Number()
    {
        static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double>,
                      "stored arrays hold 32-bit integers or IEEE reals");
        if constexpr (std::is_same_v<T, std::int32_t>) return Get_Int();
        else if constexpr (std::is_same_v<T, float>) return Get_Real();
        else return Get_Double();
    }
};

enum class Record_Access { Stream, Sequential };

// Status of a record that is there but cannot be taken: cut short, or framed wrongly.
inline constexpr int Stored_Record_Damaged = 301;

// Bytes of one stored record of `size` data bytes on a unit, framing included.
std::size_t Stored_Record_Bytes(std::size_t size, Record_Access access);

// Writes one record (one write). Returns the unit's status; a sequential record longer than a
// signed 32-bit count can say is not written (Iostat_Write_Failed).
int Write_Stored_Record(int unit, std::span<const unsigned char> bytes, Record_Access access);

// Reads one record of exactly `size` bytes. Returns 0, Iostat_End at the end of the file, or a
// positive status; a sequential record whose framing does not say `size` at both ends, or a
// record that the rest of the file cannot hold, is damaged (Stored_Record_Damaged) and nothing
// is taken from it.
int Read_Stored_Record(int unit, std::size_t size, std::vector<unsigned char>& bytes, Record_Access access);

// Reads one sequential record whatever its size, up to max_size bytes. A leading count above
// max_size or above what the file holds is refused before anything is allocated, and a trailing
// count that differs from the leading one is damage (Stored_Record_Damaged); bytes is then
// left as it was. Returns Iostat_End when the file is at its end.
int Read_Sequential_Record(int unit, std::size_t max_size, std::vector<unsigned char>& bytes);

// Reads n more bytes from the unit onto the end of buffer, n checked against the bytes left on
// the unit before the buffer grows. Returns 0, Iostat_End when the file is at its end,
// Stored_Record_Damaged when it ends inside the n bytes, or the unit's status; on any failure
// buffer keeps only what it held before.
int Append_Unit_Bytes(int unit, std::size_t n, std::vector<unsigned char>& buffer);

// True when count items of item_bytes each fit in the bytes left on the unit, or when that
// cannot be known (the console, a pipe). A caller that allocates on a true from an unknown
// length allocates in bounded steps.
bool Unit_Holds(int unit, std::size_t count, std::size_t item_bytes);

}  // namespace halvane::io
