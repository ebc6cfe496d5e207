// Filling, freeing and the code search of the magnetic form-factor tables.
#include "halvane/crystal/magnetic_form_factors.h"

#include <string>

#include "halvane/crystal/scattering_table_data.h"

namespace halvane::scattering {

namespace {

static_assert(data::Magnetic_J0_Rows.size() == Num_Magnetic_J0_Rows);
static_assert(data::Magnetic_J2_Rows.size() == Num_Magnetic_J2_Rows);
static_assert(data::Magnetic_J4_Rows.size() == Num_Magnetic_J4_Rows);
static_assert(data::Magnetic_J6_Rows.size() == Num_Magnetic_J6_Rows);

template <std::size_t N>
void Fill(std::vector<Magnetic_Coeff_Type>& table, const std::array<data::Magnetic_Coeff_Data, N>& rows)
{
    if (table.size() != N) table.resize(N);
    for (std::size_t i = 0; i < N; ++i) {
        table[i].Code = rows[i].code;
        table[i].Coeff = rows[i].coeff;
    }
}

}  // namespace

void Set_Magnetic_Form_Factor_Tables()
{
    Fill(Magnetic_J0_Table, data::Magnetic_J0_Rows);
    Fill(Magnetic_J2_Table, data::Magnetic_J2_Rows);
    Fill(Magnetic_J4_Table, data::Magnetic_J4_Rows);
    Fill(Magnetic_J6_Table, data::Magnetic_J6_Rows);
}

void Free_Magnetic_Form_Factor_Tables()
{
    std::vector<Magnetic_Coeff_Type>().swap(Magnetic_J0_Table);
    std::vector<Magnetic_Coeff_Type>().swap(Magnetic_J2_Table);
    std::vector<Magnetic_Coeff_Type>().swap(Magnetic_J4_Table);
    std::vector<Magnetic_Coeff_Type>().swap(Magnetic_J6_Table);
}

std::size_t Find_Magnetic_J0_Row(std::string_view code)
{
    const std::string key = text::Pad(code, 4);
    for (std::size_t i = 0; i < Magnetic_J0_Table.size(); ++i)
        if (Magnetic_J0_Table[i].Code.str() == key) return i + 1;
    return 0;
}

}  // namespace halvane::scattering
