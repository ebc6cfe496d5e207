// Loader and remover of the space-group setting table over its compiled-in rows.
#include "halvane/symmetry/spacegroup_table.h"

#include "halvane/base/table_loader.h"
#include "halvane/symmetry/spacegroup_table_data.h"

namespace halvane::symtab {

namespace {

template <std::size_t N, std::size_t M>
std::array<text::Fixed_Text<5>, N> Symbol_List(const std::array<const char*, M>& src)
{
    static_assert(N == M);
    std::array<text::Fixed_Text<5>, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = src[i];
    return out;
}

}  // namespace

const std::array<text::Fixed_Text<5>, 16> Laue_Class_Symbols = Symbol_List<16>(data::Laue_Symbols);
const std::array<text::Fixed_Text<5>, 41> Point_Group_Symbols = Symbol_List<41>(data::Point_Group_Symbols);

static_assert(data::Setting_Rows.size() == Num_SpaceGroup_Rows);

const std::vector<SpaceGroup_Entry_Type>& Compiled_SpaceGroup_Rows()
{
    static const std::vector<SpaceGroup_Entry_Type> rows = [] {
        std::vector<SpaceGroup_Entry_Type> t;
        tables::Load_In_Place(t, data::Setting_Rows, [](const data::Setting_Row& d, SpaceGroup_Entry_Type& e) {
            e.IT_Number = d.it;
            // The bca setting of C c c m is B b m b (cctbx's and International Tables' symbol);
            // the rows' "B A M B" would put an a glide perpendicular to a. Readers still take
            // the old spelling (Misspelt_HM_Row).
            e.HM_Symbol = std::string_view(d.hm) == "B A M B" ? "B B M B" : d.hm;
            e.Hall_Symbol = d.hall;
            e.Laue_Code = d.laue;
            e.Point_Group_Code = d.point_group;
            e.Asu_Limits = d.asu;
            e.Setting_Code = d.code;
        });
        return t;
    }();
    return rows;
}

int Misspelt_HM_Row(std::string_view symbol)
{
    return text::Equal(symbol.substr(0, std::min<std::size_t>(symbol.size(), 12)), "B A M B") ? 375 : 0;
}

void Load_SpaceGroup_Table() { Copy_In_Place(SpaceGroup_Table, Compiled_SpaceGroup_Rows()); }

void Deallocate_SpaceGroup_Table() { tables::Free_Table(SpaceGroup_Table); }

}  // namespace halvane::symtab
