// Line writers shared by the set-up's listings: one formatted record to a unit, to both units.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/format.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine::setup_lines {

inline void Write(int unit, std::string_view format, std::initializer_list<halvane::io::Out_Item> items)
{
    halvane::io::Write_Formatted(unit, format, items);
}

inline void Write(int unit, std::string_view format, std::span<const halvane::io::Out_Item> items)
{
    halvane::io::Write_Formatted(unit, format, items);
}

// The listing first, then the summary.
inline void Both(std::string_view format, std::initializer_list<halvane::io::Out_Item> items)
{
    Write(Listing_Unit, format, items);
    Write(Summary_Unit, format, items);
}

inline void Line(int unit, std::string_view text) { Write(unit, "(a)", {text}); }

inline void Both_Line(std::string_view text)
{
    Line(Listing_Unit, text);
    Line(Summary_Unit, text);
}

// |v| = a, without taking the absolute value of the most negative integer.
inline bool Abs_Is(Integer v, Integer a) { return v == a || v == -a; }
inline bool Abs_Above(Integer v, Integer a) { return v > a || v < -a; }

inline std::string I_Text(Integer n, std::string_view format = "(i3)") { return halvane::io::Format(format, {n}); }

// " -> Pattern#  p", the tag the set-up's refusals end with.
inline std::string Pattern_Tag(Integer p) { return " -> Pattern#" + I_Text(p); }
inline std::string Phase_Tag(Integer ph) { return " -> Phase#" + I_Text(ph); }

}  // namespace bremtok::engine::setup_lines
