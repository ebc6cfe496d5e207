// Loader and remover of the Wyckoff-position table over its compiled-in rows.
#include "halvane/symmetry/wyckoff_table.h"

#include "halvane/base/table_loader.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/wyckoff_table_data.h"

namespace halvane::symtab {

static_assert(data::Wyckoff_Rows.size() == Num_Wyckoff_Rows);
static_assert(data::Wyckoff_Rows[0].texts.size() == Max_Special_Positions);

const std::vector<Wyckoff_Entry_Type>& Compiled_Wyckoff_Rows()
{
    static const std::vector<Wyckoff_Entry_Type> rows = [] {
        std::vector<Wyckoff_Entry_Type> t;
        tables::Load_In_Place(t, data::Wyckoff_Rows, [](const data::Wyckoff_Row& d, Wyckoff_Entry_Type& e) {
            e.HM_Symbol = d.hm;
            e.Num_Special = d.num_special;
            for (std::size_t k = 0; k < Max_Special_Positions; ++k) e.Representatives[k] = d.texts[k] ? d.texts[k] : "";
        });
        return t;
    }();
    return rows;
}

void Load_Wyckoff_Table() { Copy_In_Place(Wyckoff_Table, Compiled_Wyckoff_Rows()); }

void Deallocate_Wyckoff_Table() { tables::Free_Table(Wyckoff_Table); }

}  // namespace halvane::symtab
