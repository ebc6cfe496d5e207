// The packed reflection code IREFS: packing and unpacking over the unsigned magnitude.
#include "refinement/engine/job/irefs.h"

#include <cstdint>

namespace bremtok::engine {

namespace {

constexpr std::uint32_t Index_Bias = 128;
constexpr int Phase_Shift = 27;
constexpr int Wavelength_Shift = 24;

// |code| without overflow for the most negative value.
std::uint32_t Magnitude(Integer code)
{
    const auto u = static_cast<std::uint32_t>(code);
    // Unsigned negation wraps, so the most negative code gives 2^31 where a signed minus would
    // overflow.
    return code < 0 ? ~u + 1u : u;
}

// The byte becomes signed before the bias comes off: a stored 0 gives -128 instead of wrapping.
Integer Index_Byte(std::uint32_t c, int shift) { return static_cast<Integer>((c >> shift) & 0xFFu) - static_cast<Integer>(Index_Bias); }

}  // namespace

bool Irefs_Fits(const Irefs_Fields& f)
{
    auto index_ok = [](Integer i) { return i >= Irefs_Index_Min && i <= Irefs_Index_Max; };
    return index_ok(f.h) && index_ok(f.k) && index_ok(f.l) && f.Wavelength >= 0 && f.Wavelength <= 7 &&
           f.Phase >= 1 && f.Phase <= NPHT;
}

bool Pack_Irefs(const Irefs_Fields& f, Integer& code)
{
    code = 0;
    if (!Irefs_Fits(f)) return false;
    // p is 1 to 8 for either half of the phases, so c is never 0 and its sign survives negation.
    const std::uint32_t p = static_cast<std::uint32_t>(f.Phase <= 8 ? f.Phase : f.Phase - 8);
    // For h, k, l = 1, -2, 3, wavelength 1 and phase 9, p is 1 and the index bytes are 129, 126,
    // 131; c is 159481475 and the code -159481475.
    const std::uint32_t c = (p << Phase_Shift) | (static_cast<std::uint32_t>(f.Wavelength) << Wavelength_Shift) |
                            (((static_cast<std::uint32_t>(f.h) + Index_Bias) & 0xFFu) << 16) |
                            (((static_cast<std::uint32_t>(f.k) + Index_Bias) & 0xFFu) << 8) |
                            ((static_cast<std::uint32_t>(f.l) + Index_Bias) & 0xFFu);
    // c < 2^31: the phase field holds at most 8.
    code = f.Phase <= 8 ? static_cast<Integer>(c) : -static_cast<Integer>(c);
    return true;
}

Irefs_Fields Unpack_Irefs(Integer code)
{
    const std::uint32_t c = Magnitude(code);
    Irefs_Fields f;
    f.h = Index_Byte(c, 16);
    f.k = Index_Byte(c, 8);
    f.l = Index_Byte(c, 0);
    f.Wavelength = static_cast<Integer>((c >> Wavelength_Shift) & 7u);
    f.Phase = Irefs_Phase(code);
    return f;
}

Integer Irefs_Phase(Integer code)
{
    const auto q = static_cast<Integer>(Magnitude(code) >> Phase_Shift);
    // Sign alone separates phase p from p + 8: a magnitude field of 1 reads as 1 or 9.
    return code < 0 ? 8 + q : q;
}

}  // namespace bremtok::engine
