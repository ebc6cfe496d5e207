// Reflection-list allocation, listing and size estimate.
#include "halvane/crystal/reflection_type.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace halvane::reflections {

namespace {

// Estimates how many reflections a resolution range holds, allocates a list of zero records and
// prints a list as a table with its index ranges. Nref and the length of Ref are separate values,
// so the listing compares them and never reads past the records held. A failed allocation or a
// short list is reported through the module's shared error pair.
constexpr std::int32_t Int_Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int_Min = std::numeric_limits<std::int32_t>::min();

// The range is tested before the cast because converting a NaN or an out-of-range double to an
// integer is undefined in C++. Both 32-bit limits are exact in a double.
std::int32_t Clamp_To_Int32(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(Int_Max)) return Int_Max;
    if (x <= static_cast<double>(Int_Min)) return Int_Min;
    return static_cast<std::int32_t>(x);  // truncation toward zero
}

void Line(int unit, std::string_view text) { io::Write_Formatted(unit, "(a)", {text}); }

}  // namespace

void Allocate_Reflection_List(Reflection_List_Type& list, std::optional<std::int32_t> n)
{
    list = Reflection_List_Type{};
    if (!n) return;
    // Nref takes n even when it is zero or negative, with Ref left empty. It is set before the
    // allocation, so the handler below must reset the whole list to bring Nref back to 0.
    list.Nref = *n;
    if (*n <= 0) return;
    try {
        list.Ref.assign(static_cast<std::size_t>(*n), Reflection_Type{});
    } catch (const std::bad_alloc&) {
        list = Reflection_List_Type{};
        Set_Error(Reflection_Error, Reflection_Error_Message, " Not enough memory for the reflection list");
    }
}

void Write_Reflection_List(const Reflection_List_Type& list, std::optional<int> unit,
                           std::optional<std::string_view> mode)
{
    const int u = unit.value_or(io::Console_Out);
    const std::string m = text::Pad(mode.value_or(""), 3);
    const bool neutrons = mode && (m == "NUC" || m == "nuc");
    const std::string title = neutrons ? "    LIST OF REFLECTIONS AND STRUCTURE FACTORS(NEUTRONS)"
                                       : "    LIST OF REFLECTIONS AND STRUCTURE FACTORS(X-RAYS)";
    Line(u, "");
    Line(u, "");
    Line(u, title);
    Line(u, "    " + std::string(title.size() - 4, '='));
    Line(u, "");
    Line(u, "   H   K   L   Mult  SinTh/Lda    |Fobs|      SFobs        |Fc|       Delta");
    Line(u, "");

    const std::size_t held = list.Ref.size();
    const std::size_t n = list.Nref > 0 ? static_cast<std::size_t>(list.Nref) : 0;
    if (n > held)
        Set_Error(Reflection_Error, Reflection_Error_Message, " Reflection list holds fewer reflections than Nref");
    // A short list is still printed after the error is set; the smaller of the two counts bounds
    // the loop.
    for (std::size_t i = 0; i < std::min(n, held); ++i) {
        const Reflection_Type& r = list.Ref[i];
        io::Write_Formatted(u, "(3i4,i5,5f12.5)",
                            {r.Hkl[0], r.Hkl[1], r.Hkl[2], r.Mult, r.Stl, r.Fobs, r.SFobs, r.Fcalc, r.Fobs - r.Fcalc});
    }
    Line(u, " ");
    Line(u, " ");
    io::Write_Formatted(u, "(a,i6)", {" => Number of Reflections: ", list.Nref});

    // Over every record held, from the 32-bit extremes.
    Vec3_I hi{Int_Min, Int_Min, Int_Min}, lo{Int_Max, Int_Max, Int_Max};
    for (const Reflection_Type& r : list.Ref)
        for (int j = 0; j < 3; ++j) {
            hi[j] = std::max(hi[j], r.Hkl[j]);
            lo[j] = std::min(lo[j], r.Hkl[j]);
        }
    io::Write_Formatted(u, "(a,i4,a,i4,a,i4)", {" => H_max: ", hi[0], "    K_max: ", hi[1], "    L_max: ", hi[2]});
    io::Write_Formatted(u, "(a,i4,a,i4,a,i4)", {" => H_min: ", lo[0], "    K_min: ", lo[1], "    L_min: ", lo[2]});
    Line(u, " ");
}

std::int32_t Estimate_Num_Reflections(float smax, float v, std::optional<float> smin, std::optional<std::int32_t> m)
{
    // The reciprocal radius is 2s, so a sphere holds about (4 pi / 3) 8 s^3 v lattice points. With
    // smax 0.5 and v 1000, x is 1.05 and n is 4398; smin 0.25 takes 0.125 off x and gives 3874.
    float x = 1.05f * 8.0f * (smax * smax * smax);
    if (smin) x = x - 8.0f * (*smin * *smin * *smin);
    std::int32_t n = Clamp_To_Int32(static_cast<double>(x) * 4.0 * 3.141592653589793 * static_cast<double>(v) / 3.0);
    // Doubling in 64 bits avoids overflow, and a multiplicity below 1 divides by 1. For n 4398 and
    // m 8 the integer division 8796 / 8 gives 1099.
    if (m) n = Clamp_To_Int32(static_cast<double>(2 * static_cast<std::int64_t>(n) / std::max(*m, 1)));
    return n;
}

}  // namespace halvane::reflections
