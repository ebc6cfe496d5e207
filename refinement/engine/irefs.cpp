// Packing and unpacking of the reflection code IREFS.
#include "refinement/engine/irefs.h"

namespace bremtok::engine {

std::int32_t Pack_Irefs(int h, int k, int l, int wavelength, int phase)
{
    if (!Irefs_Indices_Fit(h, k, l) || wavelength < 0 || wavelength > 7 || phase < 1 || phase > 16) return 0;
    const std::uint32_t p = static_cast<std::uint32_t>(phase <= 8 ? phase : phase - 8);
    const std::uint32_t code = static_cast<std::uint32_t>(l + 128) | (static_cast<std::uint32_t>(k + 128) << 8) |
                               (static_cast<std::uint32_t>(h + 128) << 16) |
                               (static_cast<std::uint32_t>(wavelength) << 24) | (p << 27);
    const auto value = static_cast<std::int32_t>(code);  // below 2^31: p' <= 8 and G <= 7
    return phase <= 8 ? value : -value;
}

void Unpack_Irefs(std::int32_t code, int& h, int& k, int& l, int& wavelength, int& phase)
{
    // The magnitude in unsigned arithmetic: no overflow even for the most negative integer.
    const std::uint32_t c = code < 0 ? 0u - static_cast<std::uint32_t>(code) : static_cast<std::uint32_t>(code);
    l = static_cast<int>(c & 255u) - 128;
    k = static_cast<int>((c >> 8) & 255u) - 128;
    h = static_cast<int>((c >> 16) & 255u) - 128;
    wavelength = static_cast<int>((c >> 24) & 7u);
    const int p = static_cast<int>(c >> 27);
    phase = p == 0 ? 0 : (code < 0 ? p + 8 : p);
}

}  // namespace bremtok::engine
