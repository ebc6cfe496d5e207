// The digit writers of the numeric fields, in line: shared by the number conversions and by
// the plans of left-to-right formats, which write a field per call of them.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "halvane/base/format_numbers.h"

namespace halvane::io::detail {

inline constexpr std::uint64_t Pow10_U64[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
    10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
    10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull,
    100000000000000000ull, 1000000000000000000ull, 10000000000000000000ull};

inline constexpr char Digit_Pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of q (none for 0) written right to left before c, two at a time; returns their start.
inline char* Digits_Before(char* c, std::uint64_t q)
{
    for (; q >= 100; q /= 100) {
        c -= 2;
        std::memcpy(c, Digit_Pairs + 2 * (q % 100), 2);
    }
    if (q >= 10) {
        c -= 2;
        std::memcpy(c, Digit_Pairs + 2 * q, 2);
    } else if (q != 0) {
        *--c = static_cast<char>('0' + q);
    }
    return c;
}

// ax 10^k (ax >= 0 finite, 0 <= k <= 19) rounded once: with ax = m 2^e the product m 10^k is
// exact in 128 bits and is rounded at its binary point. False when the result needs more than
// 64 bits.
inline bool Scaled_Rounded(double ax, int k, Rounding rm, std::uint64_t& q)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    if (m == 0) {
        q = 0;
        return true;
    }
    // Without its trailing zero bits most listing values (all floats) fit 64 bits.
    const int tz = std::countr_zero(m);
    if (std::uint64_t prod = 0; e + tz < 0 && e + tz > -64 && !__builtin_mul_overflow(m >> tz, Pow10_U64[k], &prod)) {
        const int sh = -(e + tz);
        std::uint64_t r = prod >> sh;
        const std::uint64_t rem = prod - (r << sh), half = std::uint64_t{1} << (sh - 1);
        if (rem > half || (rem == half && (rm == Rounding::Compatible || (r & 1) != 0))) ++r;
        q = r;
        return true;
    }
    const unsigned __int128 prod = static_cast<unsigned __int128>(m) * Pow10_U64[k];  // below 2^117
    unsigned __int128 r;
    if (e >= 0) {
        if (e > 10) return false;
        r = prod << e;
    } else if (-e >= 128) {
        r = 0;  // below a half unit of the last digit
    } else {
        const int sh = -e;
        r = prod >> sh;
        const unsigned __int128 rem = prod - (r << sh), half = static_cast<unsigned __int128>(1) << (sh - 1);
        if (rem > half || (rem == half && (rm == Rounding::Compatible || (r & 1) != 0))) ++r;
    }
    if (r >> 64 != 0) return false;
    q = static_cast<std::uint64_t>(r);
    return true;
}

// The number of decimal digits of q (none for 0).
inline int Decimal_Digits(std::uint64_t q)
{
    const int t = (std::bit_width(q) * 1233) >> 12;  // floor(log10(q)) or one less
    return t + (q >= Pow10_U64[t] ? 1 : 0);
}

// The last n digits of q (leading zeros when q has fewer), right to left before c; returns
// what is left of q, q / 10^n.
inline std::uint64_t Digits_Exactly_Before(char* c, std::uint64_t q, int n)
{
    for (; n >= 2; n -= 2, q /= 100) {
        c -= 2;
        std::memcpy(c, Digit_Pairs + 2 * (q % 100), 2);
    }
    if (n == 1) {
        *--c = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    return q;
}

// The eight decimal digits of q < 10^8, leading zeros kept, as the bytes of a word in the order
// they are written: the two halves, their pairs and their digits are found side by side in the
// lanes of one word, not one after another.
inline std::uint64_t Eight_Digits(std::uint64_t q)
{
    static_assert(std::endian::native == std::endian::little, "the first byte of the word is the first digit");
    const std::uint64_t x = q / 10000 | (q % 10000) << 32;          // two lanes below 10^4
    const std::uint64_t h = ((x * 10486) >> 20) & 0x0000007F0000007Full;  // each lane over 100
    const std::uint64_t y = h | (x - 100 * h) << 16;                  // four lanes below 100
    const std::uint64_t t = ((y * 103) >> 10) & 0x000F000F000F000Full;   // each lane over 10
    return (t | (y - 10 * t) << 8) + 0x3030303030303030ull;
}

// The fields of the plans of left-to-right formats (format_parse.h): w characters at field, as
// Put_Real and Put_Integer write them with the default modes (no scale factor, the processor's
// sign, halves away from zero). The Field_Room characters from field are written, those past w
// to be overwritten by what follows. Fw.d of finite x (w in 1..64, d in 0..19): false, with
// nothing written, for a value whose digits do not fit 64 bits. Iw (w in 1..64), no minimum.
inline constexpr std::size_t Field_Room = 64;

inline bool Put_F_Field(char* field, double x, int w, int d)
{
    std::uint64_t q = 0;
    if (!Scaled_Rounded(std::fabs(x), d, Rounding::Compatible, q)) return false;
    const int nq = Decimal_Digits(q);
    const int int_digits = nq > d ? nq - d : 0;
    const bool neg = std::signbit(x);
    const int base = int_digits + 1 + d + (neg ? 1 : 0);
    // The optional zero before the point, written when there is room; required with no decimals.
    const bool zero = int_digits == 0 && (d == 0 || base < w);
    const int len = base + (zero ? 1 : 0);
    if (len > w) {
        std::memset(field, '*', Field_Room);
        return true;
    }
    std::memset(field, ' ', Field_Room);
    char* c = field + w;
    if (q < 100000000 && d >= 1 && d <= 8 && w >= 9 && w + 8 - d <= static_cast<int>(Field_Room)) {
        // The eight digits once with the leading zeros before the integer digits blank, ending
        // where the point goes; then the point and the last d of them after it.
        const std::uint64_t digits = Eight_Digits(q);
        const int lead = 8 - d - int_digits;
        const std::uint64_t blank = lead == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * lead);
        const std::uint64_t whole = (digits & ~blank) | (0x2020202020202020ull & blank);
        std::memcpy(c - 9, &whole, 8);
        const std::uint64_t fraction = digits >> (8 * (8 - d));
        std::memcpy(c - d, &fraction, 8);
        c -= d + 1 + int_digits;
        c[int_digits] = '.';
        if (zero) *--c = '0';
    } else {
        const std::uint64_t units = Digits_Exactly_Before(c, q, d);
        c -= d;
        *--c = '.';
        if (int_digits > 0) {
            Digits_Exactly_Before(c, units, int_digits);
            c -= int_digits;
        } else if (zero) {
            *--c = '0';
        }
    }
    if (neg) *--c = '-';
    return true;
}

inline void Put_I_Field(char* field, std::int64_t v, int w)
{
    const bool neg = v < 0;
    const std::uint64_t a = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const int nd = a == 0 ? 1 : Decimal_Digits(a);
    if (nd + (neg ? 1 : 0) > w) {
        std::memset(field, '*', Field_Room);
        return;
    }
    std::memset(field, ' ', Field_Room);
    Digits_Exactly_Before(field + w, a, nd);
    if (neg) field[w - nd - 1] = '-';
}

}  // namespace halvane::io::detail
