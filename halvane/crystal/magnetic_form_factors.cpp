// Filling, freeing and the code search of the magnetic form-factor tables.
#include "halvane/crystal/magnetic_form_factors.h"

#include <string>

#include "halvane/base/table_loader.h"
#include "halvane/crystal/scattering_table_data.h"

namespace halvane::scattering {

namespace {

// Fills, frees and searches four coefficient tables copied from compiled-in rows. Filling and
// freeing treat them as one set, but the code search reads only the <j0> table and does not fill
// it. The tables must therefore be filled first; otherwise the search gives 0, the same answer as
// for an unknown code.
static_assert(data::Magnetic_J0_Rows.size() == Num_Magnetic_J0_Rows);
static_assert(data::Magnetic_J2_Rows.size() == Num_Magnetic_J2_Rows);
static_assert(data::Magnetic_J4_Rows.size() == Num_Magnetic_J4_Rows);
static_assert(data::Magnetic_J6_Rows.size() == Num_Magnetic_J6_Rows);

void Copy_Row(const data::Magnetic_Coeff_Data& d, Magnetic_Coeff_Type& e)
{
    e.Code = d.code;
    e.Coeff = d.coeff;
}

}  // namespace

void Set_Magnetic_Form_Factor_Tables()
{
    tables::Load_In_Place(Magnetic_J0_Table, data::Magnetic_J0_Rows, Copy_Row);
    tables::Load_In_Place(Magnetic_J2_Table, data::Magnetic_J2_Rows, Copy_Row);
    tables::Load_In_Place(Magnetic_J4_Table, data::Magnetic_J4_Rows, Copy_Row);
    tables::Load_In_Place(Magnetic_J6_Table, data::Magnetic_J6_Rows, Copy_Row);
}

void Free_Magnetic_Form_Factor_Tables()
{
    tables::Free_Table(Magnetic_J0_Table);
    tables::Free_Table(Magnetic_J2_Table);
    tables::Free_Table(Magnetic_J4_Table);
    tables::Free_Table(Magnetic_J6_Table);
}

std::size_t Find_Magnetic_J0_Row(std::string_view code)
{
    // Padding to the stored width lets "MV0" match "MV0 ".
    const std::string key = text::Pad(code, 4);
    for (std::size_t i = 0; i < Magnetic_J0_Table.size(); ++i)
        if (Magnetic_J0_Table[i].Code.str() == key) return i + 1;
    return 0;
}

}  // namespace halvane::scattering
