// Loader and remover of the Wyckoff-position table over its compiled-in rows.
#include "halvane/symmetry/wyckoff_table.h"

#include "halvane/symmetry/wyckoff_table_data.h"

namespace halvane::symtab {

static_assert(data::Wyckoff_Rows.size() == Num_Wyckoff_Rows);
static_assert(data::Wyckoff_Rows[0].texts.size() == Max_Special_Positions);

void Load_Wyckoff_Table()
{
    if (Wyckoff_Table.size() != Num_Wyckoff_Rows) Wyckoff_Table.resize(Num_Wyckoff_Rows);
    for (std::size_t i = 0; i < Num_Wyckoff_Rows; ++i) {
        const data::Wyckoff_Row& d = data::Wyckoff_Rows[i];
        Wyckoff_Entry_Type& e = Wyckoff_Table[i];
        e.HM_Symbol = d.hm;
        e.Num_Special = d.num_special;
        for (std::size_t k = 0; k < Max_Special_Positions; ++k)
            e.Representatives[k] = d.texts[k] ? d.texts[k] : "";
    }
}

void Deallocate_Wyckoff_Table()
{
    std::vector<Wyckoff_Entry_Type>().swap(Wyckoff_Table);
}

}  // namespace halvane::symtab
