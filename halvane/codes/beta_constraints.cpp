// Beta constraints: the atom module's tensor constraints, refused input reported here.
#include "halvane/codes/beta_constraints.h"

#include "halvane/codes/codes_error.h"
#include "halvane/codes/site_stabilizer.h"
#include "halvane/crystal/site_constraints.h"

namespace halvane::codes {

// Wraps the atom module's tensor constraints so that a failure surfaces in Codes_Error instead of
// the atom module's own error pair. The stabiliser is settled first, and a refusal there returns
// before the betas, codes or multipliers are touched.
void Get_Beta_Constraints(const math3d::Vec3_SP& x, atoms::Tensor6_SP& betas, const symmetry::Space_Group_Type& spg,
                          int& next_code, atoms::Tensor6_I& codes, atoms::Tensor6_SP& mult,
                          std::optional<int> stabilizer_order, std::optional<std::span<const int>> stabilizer_ops,
                          std::optional<int> unit)
{
    Stabilizer_Entries st;
    if (!Take_Stabilizer("Get_Beta_Constraints", x, spg, stabilizer_order, stabilizer_ops, std::nullopt, st)) return;
    // The atom error pair only carries the outcome of this one call. It is cleared first, since an
    // error left from earlier would read as a failure here, and the caller's state is put back
    // afterwards.
    const bool saved = atoms::Atom_Error;
    const Error_Message saved_message = atoms::Atom_Error_Message;
    atoms::Clear_Atom_Error();
    atoms::Get_Tensor_Constraints(x, betas, spg, next_code, codes, mult, static_cast<int>(st.ops.size()),
                                  std::span<const int>(st.ops), unit, {"Betas", "Beta"});
    if (atoms::Atom_Error)
        Set_Error(Codes_Error, Codes_Error_Message, " Get_Beta_Constraints: the site stabiliser cannot be used");
    atoms::Atom_Error = saved;
    atoms::Atom_Error_Message = saved_message;
}

}  // namespace halvane::codes
