// Loader and remover of the Wyckoff-position table over its compiled-in rows.
#include "halvane/symmetry/wyckoff_table.h"

#include <memory>
#include <mutex>

#include "halvane/base/table_loader.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/wyckoff_table_data.h"

namespace halvane::symtab {

static_assert(data::Wyckoff_Rows.size() == Num_Wyckoff_Rows);
static_assert(data::Wyckoff_Rows[0].texts.size() == Max_Special_Positions);

namespace {

void Fill_Row(const data::Wyckoff_Row& d, Wyckoff_Entry_Type& e)
{
    e.HM_Symbol = d.hm;
    e.Num_Special = d.num_special;
    for (std::size_t k = 0; k < Max_Special_Positions; ++k) e.Representatives[k] = d.texts[k] ? d.texts[k] : "";
}

}  // namespace

const std::vector<Wyckoff_Entry_Type>& Compiled_Wyckoff_Rows()
{
    static const std::vector<Wyckoff_Entry_Type> rows = [] {
        std::vector<Wyckoff_Entry_Type> t;
        tables::Load_In_Place(t, data::Wyckoff_Rows, Fill_Row);
        return t;
    }();
    return rows;
}

// The whole table is 230 KB of texts, most of whose pages a job that builds one group never
// needs: each row is made on its first ask.
const Wyckoff_Entry_Type* Compiled_Wyckoff_Row(std::string_view key)
{
    static std::array<std::once_flag, Num_Wyckoff_Rows> made;
    static std::array<std::unique_ptr<const Wyckoff_Entry_Type>, Num_Wyckoff_Rows> rows;
    if (key.size() != 12) return nullptr;
    for (std::size_t i = 0; i < Num_Wyckoff_Rows; ++i) {
        const data::Wyckoff_Row& d = data::Wyckoff_Rows[i];
        if (text::Fixed_Text<12>(d.hm).str() != key) continue;
        std::call_once(made[i], [&] {
            auto e = std::make_unique<Wyckoff_Entry_Type>();
            Fill_Row(d, *e);
            rows[i] = std::move(e);
        });
        return rows[i].get();
    }
    return nullptr;
}

void Load_Wyckoff_Table() { Copy_In_Place(Wyckoff_Table, Compiled_Wyckoff_Rows()); }

void Deallocate_Wyckoff_Table() { tables::Free_Table(Wyckoff_Table); }

}  // namespace halvane::symtab
