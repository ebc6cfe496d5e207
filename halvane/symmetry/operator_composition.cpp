// Products of space-group operators.
#include "halvane/symmetry/operator_composition.h"

#include "halvane/base/mathgen.h"
#include "halvane/symmetry/operator_text.h"

namespace halvane::symmetry {

// Multiplies two operators directly from their rotations and translations. The text form reads
// both texts into records, passes them through that same product and writes the result back as
// x,y,z.
Symmetry_Operator_Type Compose_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b,
                                                  std::optional<bool> reduce)
{
    Symmetry_Operator_Type c;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            int s = 0;
            for (std::size_t k = 0; k < 3; ++k) s += a.Rot[i][k] * b.Rot[k][j];
            c.Rot[i][j] = s;
        }
        float t = 0.0f;
        for (std::size_t k = 0; k < 3; ++k) t += static_cast<float>(a.Rot[i][k]) * b.Tr[k];
        c.Tr[i] = t + a.Tr[i];
    }
    // An absent reduce counts as true. With a z row of (0, 0, 1) and both z translations 1/2, the
    // sum 1/2 + 1/2 = 1 becomes 0 here, but stays 1 when reduce is false.
    if (!reduce.has_value() || *reduce) c.Tr = mathgen::Reduce_Into_Unit_Cell(c.Tr);
    return c;
}

void Compose_Xyz_Operators(std::string_view first, std::string_view second, std::string& result,
                           std::optional<bool> reduce)
{
    Symmetry_Operator_Type a, b;
    Read_Xyz_Operator(first, 1, a.Rot, &a.Tr);
    // Each read clears the error pair on entry, so the first outcome is copied before the second
    // read; if both fail, the second message stands.
    const bool error = Symmetry_Error;
    const Error_Message message = Symmetry_Error_Message;
    Read_Xyz_Operator(second, 1, b.Rot, &b.Tr);
    // A fault of the first text is not cleared by a sound second one.
    if (error && !Symmetry_Error) Set_Symmetry_Error(message.str());
    const Symmetry_Operator_Type c = Compose_Symmetry_Operators(a, b, reduce);
    Build_Xyz_String(c.Rot, c.Tr, result);
}

}  // namespace halvane::symmetry
