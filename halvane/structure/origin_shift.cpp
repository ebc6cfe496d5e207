// The move of a file's atoms to the origin of their group's table setting.
#include "halvane/structure/origin_shift.h"

#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/fractions.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

void Move_To_Setting_Origin(atoms::Atom_List_Type& atoms, const math3d::Vec3_SP& shift,
                            const symmetry::Space_Group_Type& spg)
{
    if (shift[0] == 0.0f && shift[1] == 0.0f && shift[2] == 0.0f) return;
    for (atoms::Atom_Type& a : atoms.Atoms)
        for (std::size_t i = 0; i < 3; ++i) {
            const float x = a.X[i];
            float y = x + shift[i];
            if (x >= 0.0f && x < 1.0f) y -= std::floor(y);
            a.X[i] = y;
        }
    std::string moved(40, ' ');
    strings::Get_Vector_Text_Denom24(shift, moved);
    Structure_File_Note = "Atoms moved by " + std::string(text::Trimmed(moved)) + " to the origin of " +
                          std::string(spg.HM_Symbol.trimmed()) + ": the operators of the file are about another origin";
}

}  // namespace halvane::structure_files
