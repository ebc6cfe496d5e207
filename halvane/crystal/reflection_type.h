// Reflection records: one reflection with observed and calculated values, counted reflection
// lists, the compact entries the powder generators write, and the error pair of the
// reflection module.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "halvane/base/error_pair.h"
#include "halvane/base/math3d.h"

namespace halvane::reflections {

using math3d::Vec3_I;

// One reflection; every field is 32 bits wide.
struct Reflection_Type {
    Vec3_I Hkl{};
    std::int32_t Mult = 0;     // equivalent reflections, Friedel mates included where they count
    float Fobs = 0.0f;         // observed modulus, or the observed quantity refined against
    float Fcalc = 0.0f;
    float SFobs = 0.0f;
    float Stl = 0.0f;          // sin(theta)/lambda, 1/angstrom
    float Extra1 = 0.0f;       // free for the caller
    float Phase = 0.0f;        // degrees, in [0, 360)
    float F_Real = 0.0f;
    float F_Imag = 0.0f;
    float Extra2 = 0.0f;
    float Extra3 = 0.0f;
};

// Ref[i] is reflection i+1. Every builder keeps Ref.size() == max(Nref, 0).
struct Reflection_List_Type {
    std::int32_t Nref = 0;
    std::vector<Reflection_Type> Ref;
};

// Six words per reflection, as the powder generators write them.
struct Reflection_Entry_Type {
    Vec3_I Hkl{};
    std::int32_t Mult = 0;
    float Stl = 0.0f;
    std::int32_t Scatter_Kind = 0;  // 0 nuclear only, 1 magnetic only, 2 both
};

// Error pair of the reflection module.
inline bool Reflection_Error = false;
inline Error_Message Reflection_Error_Message;

inline void Clear_Reflection_Error() { Clear_Error(Reflection_Error, Reflection_Error_Message); }

// The old records are released; without n the list is empty with Nref 0, with n <= 0 it is
// empty with Nref n, otherwise it holds n zero records. Records that cannot be allocated
// leave an empty list with Nref 0 and set the error pair.
void Allocate_Reflection_List(Reflection_List_Type& list, std::optional<std::int32_t> n = std::nullopt);

// Lists the reflections on a text unit (6 when absent) with neutron titles for the mode "NUC"
// or "nuc", X-ray titles otherwise. A list holding fewer records than Nref is listed as far
// as it holds them and the error pair is set.
void Write_Reflection_List(const Reflection_List_Type& list, std::optional<int> unit = std::nullopt,
                           std::optional<std::string_view> mode = std::nullopt);

// Estimated number of reciprocal-lattice points with smin < s < smax (5% margin on the outer
// sphere) in a cell of volume v, or (2 n) div max(m, 1) of them for a multiplicity m. For
// sizing only; a result beyond 32 bits is held at the 32-bit limits.
std::int32_t Estimate_Num_Reflections(float smax, float v, std::optional<float> smin = std::nullopt,
                                      std::optional<std::int32_t> m = std::nullopt);

}  // namespace halvane::reflections
