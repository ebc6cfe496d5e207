// Operator lists of files against groups.
#include "halvane/symmetry/listed_operators.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

namespace {

bool Whole(float d) { return std::fabs(d - std::round(d)) < 1.0e-3f; }

bool Same(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b)
{
    return a.Rot == b.Rot && Whole(a.Tr[0] - b.Tr[0]) && Whole(a.Tr[1] - b.Tr[1]) && Whole(a.Tr[2] - b.Tr[2]);
}

bool Listed(std::span<const Symmetry_Operator_Type> ops, const Symmetry_Operator_Type& op)
{
    return std::any_of(ops.begin(), ops.end(), [&](const Symmetry_Operator_Type& o) { return Same(o, op); });
}

// a after b: (Ra Rb, Ra tb + ta).
Symmetry_Operator_Type Product(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b)
{
    Symmetry_Operator_Type c;
    for (int i = 0; i < 3; ++i) {
        float t = a.Tr[i];
        for (int k = 0; k < 3; ++k) t += static_cast<float>(a.Rot[i][k]) * b.Tr[k];
        c.Tr[i] = t;
        for (int j = 0; j < 3; ++j) {
            int r = 0;
            for (int k = 0; k < 3; ++k) r += a.Rot[i][k] * b.Rot[k][j];
            c.Rot[i][j] = r;
        }
    }
    return c;
}

}  // namespace

bool Read_Listed_Operators(std::span<const std::string> texts, std::vector<Symmetry_Operator_Type>& ops)
{
    ops.assign(texts.size(), Symmetry_Operator_Type{});
    for (std::size_t k = 0; k < texts.size(); ++k) {
        Read_Xyz_Operator(texts[k], 1, ops[k].Rot, &ops[k].Tr);
        if (Symmetry_Error) {
            ops.resize(k);
            return false;
        }
    }
    return true;
}

bool Operators_Form_Group(std::span<const Symmetry_Operator_Type> ops)
{
    if (ops.empty()) return false;
    for (std::size_t i = 0; i < ops.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Same(ops[i], ops[j])) return false;
    for (const Symmetry_Operator_Type& a : ops)
        for (const Symmetry_Operator_Type& b : ops)
            if (!Listed(ops, Product(a, b))) return false;
    return true;
}

bool Group_Holds_Operators(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops)
{
    return std::all_of(ops.begin(), ops.end(), [&](const Symmetry_Operator_Type& op) { return Listed(spg.Ops, op); });
}

bool Group_Is_Listed(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops)
{
    return spg.Ops.size() == ops.size() && Group_Holds_Operators(spg, ops) &&
           std::all_of(spg.Ops.begin(), spg.Ops.end(), [&](const Symmetry_Operator_Type& op) { return Listed(ops, op); });
}

bool Set_SpaceGroup_From_Listed(std::span<const std::string> texts, std::span<const Symmetry_Operator_Type> ops,
                                int number, Space_Group_Type& spg)
{
    if (number >= 1) {
        // Copies: each build reloads the table the symbols would point into.
        std::vector<std::string> halls;
        symtab::Load_SpaceGroup_Table();
        for (const auto& e : symtab::SpaceGroup_Table)
            if (e.IT_Number == number) halls.push_back(e.Hall_Symbol.str());
        for (const std::string& hall : halls) {
            Clear_Symmetry_Error();
            Set_SpaceGroup(hall, spg, std::nullopt, std::nullopt, "HAL");
            if (!Symmetry_Error && Group_Is_Listed(spg, ops)) return true;
        }
    }
    Clear_Symmetry_Error();
    Set_SpaceGroup(" ", spg, texts, static_cast<int>(texts.size()), "GEN");
    if (Symmetry_Error || !Group_Is_Listed(spg, ops)) {
        Reset_SpaceGroup(spg);
        return false;
    }
    // Without a number, the table setting of the list's crystal system whose operators they are
    // names the group.
    if (number < 1 && spg.Spg_Number < 1) {
        static constexpr std::pair<std::string_view, symtab::Row_Range> systems[] = {
            {"Triclinic", symtab::Triclinic_Rows},   {"Monoclinic", symtab::Monoclinic_Rows},
            {"Orthorhombic", symtab::Orthorhombic_Rows}, {"Tetragonal", symtab::Tetragonal_Rows},
            {"Trigonal", symtab::Trigonal_Rows},     {"Rhombohedral", symtab::Trigonal_Rows},
            {"Hexagonal", symtab::Hexagonal_Rows},   {"Cubic", symtab::Cubic_Rows}};
        const auto system = std::find_if(std::begin(systems), std::end(systems),
                                         [&](const auto& e) { return e.first == spg.Crystal_System.trimmed(); });
        if (system != std::end(systems)) {
            std::vector<std::string> halls;
            symtab::Load_SpaceGroup_Table();
            for (std::size_t r = system->second.first; r <= system->second.last; ++r)
                halls.push_back(symtab::SpaceGroup_Table[r - 1].Hall_Symbol.str());
            Space_Group_Type named;
            for (const std::string& hall : halls) {
                Clear_Symmetry_Error();
                Set_SpaceGroup(hall, named, std::nullopt, std::nullopt, "HAL");
                if (!Symmetry_Error && named.Multiplicity == spg.Multiplicity && Group_Is_Listed(named, ops)) {
                    spg = std::move(named);
                    return true;
                }
            }
            Clear_Symmetry_Error();
        }
    }
    return true;
}

}  // namespace halvane::symmetry
