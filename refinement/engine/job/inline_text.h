// A text field of a large dynamic table that most jobs never write, held in place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"

namespace bremtok::engine {

// N characters in the element itself and a mark of their first write: a table of them is all
// zero bits until written, so it comes from calloc and costs no page until a job writes it
// (a table of strings writes every element when allocated). Unwritten, it reads as the empty
// text, which compares equal to blanks; written, as a Fixed_Text<N> of the same assignment.
template <std::size_t N>
struct Inline_Text {
    std::array<char, N> chars{};
    bool written = false;

    Inline_Text() = default;
    Inline_Text(std::string_view s) { assign(s); }
    Inline_Text& operator=(std::string_view s)
    {
        assign(s);
        return *this;
    }

    void assign(std::string_view s)
    {
        const std::size_t n = std::min(s.size(), N);
        std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), chars.begin());
        std::fill(chars.begin() + static_cast<std::ptrdiff_t>(n), chars.end(), halvane::text::Blank);
        written = true;
    }
    static constexpr std::size_t length() { return N; }
    std::string_view view() const { return written ? std::string_view(chars.data(), N) : std::string_view(); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const Inline_Text& a, std::string_view b) { return halvane::text::Equal(a.view(), b); }
};

}  // namespace bremtok::engine

// Unwritten is all zero bits: tables of these texts come from calloc.
template <std::size_t N>
inline constexpr bool halvane::arrays::detail::Zero_Bits_Default<bremtok::engine::Inline_Text<N>> = true;
