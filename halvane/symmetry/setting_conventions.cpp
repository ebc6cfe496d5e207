// Loader and remover of the setting-convention table over its compiled-in rows.
#include "halvane/symmetry/setting_conventions.h"

#include "halvane/base/table_loader.h"
#include "halvane/symmetry/setting_conventions_data.h"

namespace halvane::symtab {

// Fills the shared convention table field by field from the compiled-in rows and frees it again;
// the build stops here unless there are exactly 230 rows, as lookup by IT number needs one row per
// group.
static_assert(data::Convention_Rows.size() == Num_Schoenflies_Rows);

void Load_Schoenflies_Table()
{
    tables::Load_In_Place(Schoenflies_Table, data::Convention_Rows, [](const data::Convention_Row& d, Schoenflies_Entry_Type& e) {
        e.Schoenflies_Symbol = d.schoenflies;
        e.Transform_ML = d.ml;
        e.Transform_KO = d.ko;
        e.Transform_BC = d.bc;
        e.Transform_ZA = d.za;
    });
}

void Deallocate_Schoenflies_Table() { tables::Free_Table(Schoenflies_Table); }

}  // namespace halvane::symtab
