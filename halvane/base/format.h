// Fortran-style formatted and list-directed input and output: the one engine behind every
// listing, control file, CIF and data reader of the suite.
//
// Formats are given as text at run time ("(a3,i3,f8.0,f7.0)", "(A,3I5,2F10.4)"), parsed once
// and cached per thread. Records come out byte for byte as gfortran writes them (checked
// against its records in tests/base/fixtures/format_reference.txt), with these stated policies:
//  - Rounding: every digit is the exact binary value rounded once; exact halves go away from
//    zero (F5.2 of 0.125 is " 0.13", F5.0 of 2.5 is "   3."), i.e. gfortran's ROUND='COMPATIBLE'.
//    RN in a format switches to nearest-even, RC back; RU, RD, RZ and RP are not offered.
//  - NaN is "NaN" right-justified; infinity is "Infinity" when the field has room, else "Inf",
//    with "-" (or "+" under SP) in front when there is room for it, else asterisks.
//  - The minus sign follows the sign bit: -0.0 and negatives that round to zero keep it
//    (F8.3 of -0.0004 is "  -0.000").
//  - Overflow fills the field with asterisks. A wrong item type (a real under I, a number
//    under A) does too, and gives Iostat_Wrong_Type; an integer under F, E, ES, EN, D is
//    written as its real value.
//  - Descriptors: Iw[.m], Bw[.m], Ow[.m], Zw[.m], Fw.d, Ew.d[Ee], Dw.d, ESw.d[Ee], ENw.d[Ee],
//    Gw.d[Ee] and G0 (G also for integers, logicals, texts), Aw, A, Lw, L, nX, Tn, TLn, TRn,
//    "/", ":", '...' and "..." literals, nH, kP, S/SP/SS, BN/BZ, RC/RN, repeat counts, nested
//    groups and reversion to the last group at depth one. Output stops at the first data
//    descriptor with no item left; a format that would loop without taking an item is an error.
//  - Repetitions cost what they write, not what they count: a group that takes no item and
//    makes no record stops repeating once a pass ends where it began (the passes left could
//    change nothing), and runs of X, T, TL, TR, modes and colons, with the groups made only of
//    them, are folded into one step. So "(1000000(1000000()))" is one step, while "(3('-'))"
//    still writes "---". Every statement stays within the bounds below.
//  - Tabs (T, TL) may move back; later fields overwrite. Positions skipped and never written
//    do not lengthen the record; text items keep their trailing blanks.
// Input follows the fixed-column rules: blanks in numeric fields are ignored (BN) or zeros
// (BZ), a record shorter than the format reads as blank-padded, a real without a point takes
// d implied decimals ("12345" with F8.2 is 123.45), exponents may be written "1.5E3", "1.5D3",
// "1.5+3"; an all-blank field is 0. Aw into a text of length len takes the rightmost len of
// the w characters when w >= len, else the w characters blank-padded on the right. A tab in a
// numeric field, an integer out of range or a malformed number gives Iostat_Bad_Value; a
// real beyond the range of its kind reads as infinity or 0 (as gfortran reads it).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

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
    bool wide = false;  // an INTEGER(8): list-directed output gives it 21 columns, not 12

    Out_Item(int v) : kind(Kind::Integer), i(v) {}
    Out_Item(long v) : kind(Kind::Integer), i(v), wide(true) {}
    Out_Item(long long v) : kind(Kind::Integer), i(v), wide(true) {}
    Out_Item(unsigned v) : kind(Kind::Integer), i(v) {}
    Out_Item(unsigned long v) : kind(Kind::Integer), i(static_cast<std::int64_t>(v)) {}  // counts, sizes
    Out_Item(float v) : kind(Kind::Real_SP), x(v) {}
    Out_Item(double v) : kind(Kind::Real_DP), x(v) {}
    Out_Item(bool v) : kind(Kind::Logical), l(v) {}
    Out_Item(std::string_view v) : kind(Kind::Text), t(v) {}
    Out_Item(const std::string& v) : kind(Kind::Text), t(v) {}
    Out_Item(const char* v) : kind(Kind::Text), t(v) {}
    template <std::size_t N>
    Out_Item(const text::Fixed_Text<N>& v) : kind(Kind::Text), t(v.value) {}
    Out_Item(char) = delete;  // a single character is written as the text std::string_view(&c, 1)
};

// One item of an input list: where a value read goes. A text target keeps its declared
// length (its size()); an empty std::string takes the whole field or value instead.
struct In_Item {
    enum class Kind { Integer, Real_SP, Real_DP, Logical, Text };
    Kind kind;
    void* target;

    In_Item(int& v) : kind(Kind::Integer), target(&v) {}
    In_Item(float& v) : kind(Kind::Real_SP), target(&v) {}
    In_Item(double& v) : kind(Kind::Real_DP), target(&v) {}
    In_Item(bool& v) : kind(Kind::Logical), target(&v) {}
    In_Item(std::string& v) : kind(Kind::Text), target(&v) {}
    template <std::size_t N>
    In_Item(text::Fixed_Text<N>& v) : kind(Kind::Text), target(&v.value) {}
};

// Status codes: 0 success, Iostat_End (-1, see units.h) at end of data, a positive code for a
// bad format, a bad item or a failed transfer.
inline constexpr int Iostat_Bad_Format = 201;
inline constexpr int Iostat_Bad_Value = 202;
inline constexpr int Iostat_Wrong_Type = 203;
inline constexpr int Iostat_Record_Overflow = 204;

// Bounds on one statement, far beyond any listing or data file, so that every format ends in
// time and memory set by its record and its data. A format holding a number past them (a width,
// digit count, tab, X or kP beyond Max_Record_Length, a repeat count beyond Max_Repeat) or
// groups nested deeper than Max_Group_Depth gives Iostat_Bad_Format. A statement that would
// reach past column Max_Record_Length, make or take more than Max_Records records, write
// (overwrites and the blanks of gaps included) or read more than Max_Transfer characters, or
// run the groups inside its outer parentheses more than Max_Passes times in all, stops there
// with Iostat_Record_Overflow, keeping what it wrote or read before.
inline constexpr std::int64_t Max_Record_Length = std::int64_t{16} << 20;  // 16 MiB
inline constexpr std::int64_t Max_Records = std::int64_t{1} << 20;
inline constexpr std::int64_t Max_Transfer = std::int64_t{64} << 20;       // 64 MiB
inline constexpr std::int64_t Max_Passes = std::int64_t{16} << 20;
inline constexpr std::int64_t Max_Repeat = 2147483647;
inline constexpr int Max_Group_Depth = 64;  // the outer parentheses count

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

// What the edit "fW.0" reads into a real of single precision from a field of W characters (the
// blanks dropped, as a read without BZ has them): 0, or the read's status with value unchanged.
int Read_Real_Field(std::string_view field, float& value);

// Formatted read from an internal file of several records ("/" and reversion move to the next).
int Read_Internal_Records(std::span<const std::string> records, std::string_view format,
                          std::span<const In_Item> items);

// Formatted read from a unit: takes as many records as the format asks ("/", reversion).
int Read_Formatted(int unit, std::string_view format, std::initializer_list<In_Item> items);
int Read_Formatted(int unit, std::string_view format, std::span<const In_Item> items);

// List-directed read from one text (blank, comma or tab separators, "/", r*c repeats, r* and
// empty values between commas as nulls, '...' and "..." texts with doubled quotes inside,
// undelimited texts up to a separator). Items given a null, or left after "/", keep their
// values. A text value is cut or blank-padded on the right to the item's length. End of the
// data before the last item gives Iostat_End, a value that does not fit its item (1.5 for an
// integer, a quote for a number) Iostat_Bad_Value; the items before keep what they read.
int Read_List_Internal(std::string_view record, std::initializer_list<In_Item> items);
int Read_List_Internal(std::string_view record, std::span<const In_Item> items);

// List-directed read from a unit: the values may span several records (a quoted text too);
// records are taken only while items remain, and the rest of the last one is skipped.
int Read_List(int unit, std::initializer_list<In_Item> items);
int Read_List(int unit, std::span<const In_Item> items);

// List-directed write: the record gfortran prints for "write(*,*)": a blank, then each item
// after a blank (none between two texts); integers in 11 columns (INTEGER(8), i.e. long and
// long long items, in 20); REAL(4) as 1PG16.9E2 and REAL(8) as 1PG25.17E3 in gfortran's
// manner (F form with 4 or 5 trailing blanks, else d.ddd...E+ee); logicals as T or F.
std::string List_Record(std::initializer_list<Out_Item> items);
std::string List_Record(std::span<const Out_Item> items);
int Write_List(int unit, std::initializer_list<Out_Item> items);
int Write_List(int unit, std::span<const Out_Item> items);

}  // namespace halvane::io
