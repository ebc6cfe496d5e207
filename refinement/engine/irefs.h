// The packed code of a reflection entry (IREFS): indices, wavelength number and phase in one
// integer, written and read by every reflection writer and reader of the engine.
//
// The code is 8421504 + l + 256 k + 65536 h + 2^24 G + 2^27 p' (8421504 puts 128 on each of
// the three index bytes: l in the low byte, then k, then h), with p' = p for phases 1 to 8 and
// p - 8 for phases 9 to 16, whose codes are negated. The arithmetic is unsigned 32-bit; the
// largest code in magnitude is 2^30 + 2^27 - 1.
#pragma once

#include <cstdint>

namespace bremtok::engine {

// The code of h, k, l (each in -128..127), wavelength number G (0..7, the three bits it owns)
// and phase (1..16); 0, which is no reflection's code, for any value outside those ranges:
// an index that does not fit its byte is refused, never wrapped into a neighbour's.
std::int32_t Pack_Irefs(int h, int k, int l, int wavelength, int phase);

// The values packed in a code. A code that no Pack_Irefs call gives (0 among them) yields the
// fields its bits hold, with phase 0 when its phase bits are empty.
void Unpack_Irefs(std::int32_t code, int& h, int& k, int& l, int& wavelength, int& phase);

// True when every index fits its byte of the code.
constexpr bool Irefs_Indices_Fit(int h, int k, int l)
{
    return h >= -128 && h <= 127 && k >= -128 && k <= 127 && l >= -128 && l <= 127;
}

}  // namespace bremtok::engine
