// Fuzz target: chemical symbols from free atom labels and the look-ups by symbol and by
// scattering code or species symbol. Input: any text; each line is a label (the next line the second label of
// a species pair, the one after the pair, the first number on a line an oxidation state).
//
// Damage table: none, atom labels inside structure files: their readers' tables reach them
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"

namespace scattering = halvane::scattering;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!scattering::Xray_Coeff_Table_Allocated()) scattering::Set_Xray_Form_Factor_Table();
    if (scattering::Magnetic_J0_Table.empty()) scattering::Set_Magnetic_Form_Factor_Tables();
    const auto lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view label = lines[k];
        for (const std::size_t length : {std::size_t{2}, std::size_t{0}, std::size_t{1}, std::size_t{6}}) {
            std::string symbol(length, '?');
            std::int32_t z = -1;
            scattering::Get_Chemical_Symbol(label, symbol, &z);
            bremtok_fuzz::Check(symbol.size() == length, "Get_Chemical_Symbol changed the length");
            bremtok_fuzz::Check(z == -1 || (z >= 1 && z <= 105), "Get_Chemical_Symbol gave an atomic number off the table");
            scattering::Get_Chemical_Symbol(label, symbol);
        }
        float x = 0.0f;
        scattering::Get_Atomic_Mass(label, x);
        scattering::Get_Atomic_Volume(label, x);
        scattering::Get_Covalent_Radius(label, x);
        scattering::Get_Neutron_Scattering_Length(label, x);
        scattering::Get_Incoherent_Cross_Section(label, x);
        scattering::Get_Absorption_Cross_Section(label, x);
        scattering::Get_Ionic_Radius(label, bremtok_fuzz::Leading_Number(bremtok_fuzz::Line(lines, k + 1), -9, 9, 2), x);
        const std::size_t xray = scattering::Find_Xray_Coeff_Row(label);
        if (xray != 0) scattering::Xray_Coeff_Row(xray);
        const scattering::Xray_Species_Row species = scattering::Find_Xray_Species_Row(label);
        bremtok_fuzz::Check(species.row <= scattering::Num_Xray_Coeff_Rows, "Find_Xray_Species_Row gave a row off the table");
        bremtok_fuzz::Check(!species.neutral || species.row > 0, "Find_Xray_Species_Row marked no row neutral");
        scattering::Species_Charge(label);
        const std::size_t j0 = scattering::Find_Magnetic_J0_Row(label);
        if (j0 != 0) scattering::Magnetic_J0_Row(j0);

        const std::string_view second = bremtok_fuzz::Line(lines, k + 1);
        halvane::atoms::Match_Species_Pair(label, second, bremtok_fuzz::Line(lines, k + 2));
        halvane::atoms::Get_Species_Pair(label, second);
    }
    return 0;
}
