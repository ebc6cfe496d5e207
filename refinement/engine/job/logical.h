// The 32-bit logical of the job model's records: true stored with all bits set, read from bit 0.
#pragma once

#include <cstdint>

#include "halvane/base/arrays.h"

namespace bremtok::engine {

// Converts to and from bool, so fields read and assign like bool; the stored word is what a
// record written to a file or compared bit for bit holds (-1 for true, 0 for false).
struct Logical {
    std::int32_t bits = 0;

    constexpr Logical() = default;
    constexpr Logical(bool value) : bits(value ? -1 : 0) {}
    constexpr operator bool() const { return (bits & 1) != 0; }
};

static_assert(sizeof(Logical) == 4);

}  // namespace bremtok::engine

// False is all zero bits: tables of logicals come from calloc.
template <>
inline constexpr bool halvane::arrays::detail::Zero_Bits_Default<bremtok::engine::Logical> = true;
