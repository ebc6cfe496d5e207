// Filling, freeing and symbol look-ups of the element table over its compiled-in rows.
#include "halvane/crystal/elements.h"

#include <string>

#include "halvane/base/strings.h"
#include "halvane/base/table_loader.h"
#include "halvane/crystal/scattering_table_data.h"

namespace halvane::scattering {

namespace {

// Fills one shared element table from the compiled-in rows and answers look-ups by chemical
// symbol. A look-up turns the symbol into a two-character key, scans the rows in order and copies
// one field, or leaves the default. The table is filled on demand, so look-ups need no set-up call
// and also work again after the table has been freed.
static_assert(data::Element_Rows.size() == Num_Element_Rows);

// The key of a symbol: its two characters in upper case; with letter_only, a second
// character that is not A-Z becomes a blank.
std::string Symbol_Key(std::string_view symbol, bool letter_only)
{
    // Padding guarantees that key[1] exists even for an empty symbol. Upper case comes before the
    // letter test, so "fe" passes it as "FE".
    std::string key = strings::U_Case(text::Pad(symbol.substr(0, 2), 2));
    if (letter_only && !(key[1] >= 'A' && key[1] <= 'Z')) key[1] = text::Blank;
    return key;
}

// The first row with that key, nullptr when none; fills the table on first use.
const Element_Type* Find_Element(const std::string& key)
{
    // The pointer returned below refers into the table and is valid only until the table is freed.
    if (!Element_Table_Allocated()) Set_Element_Table();
    for (const Element_Type& e : Element_Table)
        if (e.Symbol.str() == key) return &e;
    return nullptr;
}

// The field is chosen by a pointer to member, so one body serves all the single-value look-ups.
template <typename Field>
void Look_Up(std::string_view symbol, bool letter_only, float deflt, float& result, Field field)
{
    result = deflt;
    if (const Element_Type* e = Find_Element(Symbol_Key(symbol, letter_only))) result = e->*field;
}

}  // namespace

void Set_Element_Table()
{
    // A field added to Element_Type must also be copied here, or the table will not carry it.
    tables::Load_In_Place(Element_Table, data::Element_Rows, [](const data::Element_Data& d, Element_Type& e) {
        e.Symbol = d.symbol;
        e.Name = d.name;
        e.Z = d.z;
        e.Atomic_Weight = d.atomic_weight;
        e.Covalent_Radius = d.covalent_radius;
        e.Waals_Radius = d.waals_radius;
        e.Atomic_Volume = d.atomic_volume;
        e.Oxidation_States = d.oxidation_states;
        e.Ionic_Radii = d.ionic_radii;
        e.Scattering_Length = d.scattering_length;
        e.Incoherent_Cross_Section = d.incoherent_cross_section;
        e.Absorption_Cross_Section = d.absorption_cross_section;
    });
}

void Free_Element_Table() { tables::Free_Table(Element_Table); }

void Get_Atomic_Mass(std::string_view symbol, float& mass)
{
    Look_Up(symbol, false, 0.0f, mass, &Element_Type::Atomic_Weight);
}

void Get_Atomic_Volume(std::string_view symbol, float& volume)
{
    Look_Up(symbol, false, 0.0f, volume, &Element_Type::Atomic_Volume);
}

void Get_Covalent_Radius(std::string_view symbol, float& radius)
{
    // The 1.4 applies only when no row matches; an element whose radius is not tabulated gives its
    // stored 0.
    Look_Up(symbol, true, 1.4f, radius, &Element_Type::Covalent_Radius);
}

void Get_Neutron_Scattering_Length(std::string_view symbol, float& length)
{
    Look_Up(symbol, true, 0.0f, length, &Element_Type::Scattering_Length);
}

void Get_Incoherent_Cross_Section(std::string_view symbol, float& cross_section)
{
    Look_Up(symbol, true, 0.0f, cross_section, &Element_Type::Incoherent_Cross_Section);
}

void Get_Absorption_Cross_Section(std::string_view symbol, float& cross_section)
{
    Look_Up(symbol, true, 0.0f, cross_section, &Element_Type::Absorption_Cross_Section);
}

void Get_Ionic_Radius(std::string_view symbol, std::int32_t state, float& radius)
{
    radius = 0.0f;
    // The charge comes from state alone: "O2" is reduced to the key "O " before the search.
    const Element_Type* e = Find_Element(Symbol_Key(symbol, true));
    if (!e) return;
    for (std::size_t j = 0; j < e->Oxidation_States.size(); ++j) {
        if (e->Oxidation_States[j] == state) {
            radius = e->Ionic_Radii[j];
            return;
        }
    }
}

}  // namespace halvane::scattering
