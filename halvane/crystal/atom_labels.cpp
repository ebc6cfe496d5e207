// Chemical symbols from atom labels, with the atomic number from the element table.
#include "halvane/crystal/atom_labels.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/strings.h"
#include "halvane/crystal/elements.h"

namespace halvane::scattering {

// Cuts and pads a label to a two-character symbol, then optionally looks that symbol up in the
// shared element table.
void Get_Chemical_Symbol(std::string_view label, std::string& symbol, std::int32_t* atomic_number)
{
    std::string work = text::Pad(text::Adjust_Left(label).substr(0, 2), 2);
    if (std::string_view("1234567890+-.").find(work[1]) != std::string_view::npos) work[1] = text::Blank;
    work = strings::U_Case(work);
    work[1] = strings::L_Case(work.substr(1, 1))[0];
    text::Assign(symbol, work);

    if (!atomic_number) return;
    if (!Element_Table_Allocated()) Set_Element_Table();
    // The key comes from the stored symbol, not from work: a one-character symbol keeps only "C"
    // of "Ca1", so "C " is what gets looked up.
    const std::string key = strings::U_Case(text::Pad(std::string_view(symbol).substr(0, 2), 2));
    for (const Element_Type& e : Element_Table) {
        if (e.Symbol.str() == key) {
            *atomic_number = e.Z;
            return;
        }
    }
}

}  // namespace halvane::scattering
