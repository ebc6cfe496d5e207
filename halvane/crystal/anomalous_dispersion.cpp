// Filling and freeing of the anomalous-dispersion table over its compiled-in rows.
#include "halvane/crystal/anomalous_dispersion.h"

#include "halvane/crystal/scattering_table_data.h"

namespace halvane::scattering {

// Copies the compiled-in rows into the shared vector Dispersion_Table and releases it again; the
// assertion stops compilation when the row counts differ, so the copy loop stays within its
// source.
static_assert(data::Dispersion_Rows.size() == Num_Dispersion_Rows);

void Set_Dispersion_Table()
{
    if (Dispersion_Table.size() != Num_Dispersion_Rows) Dispersion_Table.resize(Num_Dispersion_Rows);
    for (std::size_t i = 0; i < Num_Dispersion_Rows; ++i) {
        const data::Dispersion_Data& d = data::Dispersion_Rows[i];
        Dispersion_Type& e = Dispersion_Table[i];
        e.Symbol = d.symbol;
        e.Dfp = d.dfp;
        e.Dfpp = d.dfpp;
    }
}

void Free_Dispersion_Table()
{
    // Swapping with a temporary gives the storage back, which clear() would not.
    std::vector<Dispersion_Type>().swap(Dispersion_Table);
}

}  // namespace halvane::scattering
