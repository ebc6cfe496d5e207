// Filling, freeing and the code search of the X-ray form-factor table.
#include "halvane/crystal/xray_form_factors.h"

#include <string>

#include "halvane/base/table_loader.h"
#include "halvane/crystal/scattering_table_data.h"

namespace halvane::scattering {

static_assert(data::Xray_Coeff_Rows.size() == Num_Xray_Coeff_Rows);

void Set_Xray_Form_Factor_Table()
{
    tables::Load_In_Place(Xray_Coeff_Table, data::Xray_Coeff_Rows, [](const data::Xray_Coeff_Data& d, Xray_Coeff_Type& e) {
        e.Code = d.code;
        e.Z = d.z;
        e.a = d.a;
        e.b = d.b;
        e.c = d.c;
    });
}

void Free_Xray_Form_Factor_Table() { tables::Free_Table(Xray_Coeff_Table); }

std::size_t Find_Xray_Coeff_Row(std::string_view code)
{
    const std::string key = text::Pad(code, 4);
    for (std::size_t i = 0; i < Xray_Coeff_Table.size(); ++i)
        if (Xray_Coeff_Table[i].Code.str() == key) return i + 1;
    return 0;
}

}  // namespace halvane::scattering
