// Fortran-style formatted and list-directed input and output: the one engine behind every
// listing, control file, CIF and data reader of the suite.
//
// Formats are given as text at run time ("(a3,i3,f8.0,f7.0)", "(A,3I5,2F10.4)"), parsed once
// and cached. Output follows the edit descriptors byte for byte as a Fortran run time writes
// them: asterisks on overflow, halves rounded away from zero.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::io {

// One item of an output list. Single and double precision are kept apart: a float is written
// from its own value, as a Fortran REAL would be.
struct Out_Item {
    enum class Kind { Integer, Real_SP, Real_DP, Logical, Text };
    Kind kind;
    std::int64_t i = 0;
    double x = 0.0;
    bool l = false;
    std::string_view t;

    Out_Item(int v) : kind(Kind::Integer), i(v) {}
    Out_Item(long v) : kind(Kind::Integer), i(v) {}
    Out_Item(long long v) : kind(Kind::Integer), i(v) {}
    Out_Item(unsigned v) : kind(Kind::Integer), i(v) {}
    Out_Item(float v) : kind(Kind::Real_SP), x(v) {}
    Out_Item(double v) : kind(Kind::Real_DP), x(v) {}
    Out_Item(bool v) : kind(Kind::Logical), l(v) {}
    Out_Item(std::string_view v) : kind(Kind::Text), t(v) {}
    Out_Item(const std::string& v) : kind(Kind::Text), t(v) {}
    Out_Item(const char* v) : kind(Kind::Text), t(v) {}
};

// One item of an input list: where a value read goes. A text target keeps its declared
// length (its size()).
struct In_Item {
    enum class Kind { Integer, Real_SP, Real_DP, Logical, Text };
    Kind kind;
    void* target;

    In_Item(int& v) : kind(Kind::Integer), target(&v) {}
    In_Item(float& v) : kind(Kind::Real_SP), target(&v) {}
    In_Item(double& v) : kind(Kind::Real_DP), target(&v) {}
    In_Item(bool& v) : kind(Kind::Logical), target(&v) {}
    In_Item(std::string& v) : kind(Kind::Text), target(&v) {}
};

// Status codes: 0 success, Iostat_End (-1, see units.h) at end of data, a positive code for a
// bad format, a bad item or a failed transfer.
inline constexpr int Iostat_Bad_Format = 201;
inline constexpr int Iostat_Bad_Value = 202;
inline constexpr int Iostat_Wrong_Type = 203;
inline constexpr int Iostat_Record_Overflow = 204;

// Applies a format to an output list; every record produced ("/", reversion) is one element.
// On a bad format the records written so far are returned and *iostat (when given) is set.
std::vector<std::string> Format_Records(std::string_view format, std::span<const Out_Item> items,
                                        int* iostat = nullptr);
std::vector<std::string> Format_Records(std::string_view format, std::initializer_list<Out_Item> items,
                                        int* iostat = nullptr);

// The single record a format writes ("/" inside gives embedded '\n').
std::string Format(std::string_view format, std::initializer_list<Out_Item> items);
std::string Format(std::string_view format, std::span<const Out_Item> items);

// Appends the record(s) to out without a copy ("/" gives '\n'): for listings built line by line.
void Format_Append(std::string& out, std::string_view format, std::initializer_list<Out_Item> items);
void Format_Append(std::string& out, std::string_view format, std::span<const Out_Item> items);

// Internal write: the record goes into text, cut or blank-padded to text's declared length.
// A record longer than the text, or a second record, gives Iostat_Record_Overflow (text then
// holds the first record's leftmost characters).
int Write_Internal(std::string& text, std::string_view format, std::initializer_list<Out_Item> items);
int Write_Internal(std::string& text, std::string_view format, std::span<const Out_Item> items);

// Writes the records to a unit.
int Write_Formatted(int unit, std::string_view format, std::initializer_list<Out_Item> items);
int Write_Formatted(int unit, std::string_view format, std::span<const Out_Item> items);

// Formatted read of the items from one record (a text); short records read as blank-padded.
int Read_Internal(std::string_view record, std::string_view format, std::initializer_list<In_Item> items);
int Read_Internal(std::string_view record, std::string_view format, std::span<const In_Item> items);

// Formatted read from an internal file of several records ("/" and reversion move to the next).
int Read_Internal_Records(std::span<const std::string> records, std::string_view format,
                          std::span<const In_Item> items);

// Formatted read from a unit: takes as many records as the format asks ("/", reversion).
int Read_Formatted(int unit, std::string_view format, std::initializer_list<In_Item> items);
int Read_Formatted(int unit, std::string_view format, std::span<const In_Item> items);

// List-directed read from one text (blank, comma or tab separators, "/", r*c repeats, null
// values, quoted texts). Items left unread keep their values.
int Read_List_Internal(std::string_view record, std::initializer_list<In_Item> items);
int Read_List_Internal(std::string_view record, std::span<const In_Item> items);

// List-directed read from a unit: the items may span several records.
int Read_List(int unit, std::initializer_list<In_Item> items);
int Read_List(int unit, std::span<const In_Item> items);

// List-directed write: the record a Fortran run time prints for "write(*,*)".
std::string List_Record(std::initializer_list<Out_Item> items);
std::string List_Record(std::span<const Out_Item> items);
int Write_List(int unit, std::initializer_list<Out_Item> items);
int Write_List(int unit, std::span<const Out_Item> items);

}  // namespace halvane::io
