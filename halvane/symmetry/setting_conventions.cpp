// Loader and remover of the setting-convention table over its compiled-in rows.
#include "halvane/symmetry/setting_conventions.h"

#include "halvane/symmetry/setting_conventions_data.h"

namespace halvane::symtab {

static_assert(data::Convention_Rows.size() == Num_Schoenflies_Rows);

void Load_Schoenflies_Table()
{
    if (Schoenflies_Table.size() != Num_Schoenflies_Rows) Schoenflies_Table.resize(Num_Schoenflies_Rows);
    for (std::size_t i = 0; i < Num_Schoenflies_Rows; ++i) {
        const data::Convention_Row& d = data::Convention_Rows[i];
        Schoenflies_Entry_Type& e = Schoenflies_Table[i];
        e.Schoenflies_Symbol = d.schoenflies;
        e.Transform_ML = d.ml;
        e.Transform_KO = d.ko;
        e.Transform_BC = d.bc;
        e.Transform_ZA = d.za;
    }
}

void Deallocate_Schoenflies_Table()
{
    std::vector<Schoenflies_Entry_Type>().swap(Schoenflies_Table);
}

}  // namespace halvane::symtab
