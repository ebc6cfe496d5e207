// Shared pieces of the instruction readers.
#include "halvane/codes/instruction_words.h"

#include <algorithm>
#include <array>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/words.h"
#include "halvane/codes/codes_error.h"

namespace halvane::codes {

namespace {
constexpr std::size_t Label_Length = 6;
}

bool Split_Instruction_Words(std::string_view text, std::size_t max_words, std::size_t length, std::string_view kind,
                             std::vector<std::string>& words)
{
    // One more than the limit, so that a longer line shows as one.
    std::vector<std::string> dire(max_words + 1, std::string(length, ' '));
    int n = 0;
    strings::Split_Words(text, dire, n);
    if (static_cast<std::size_t>(n) > max_words) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  io::Format("(a,i0,3a)", {" More than ", static_cast<int>(max_words), " words in ", kind, ": "}) +
                      std::string(text::Trimmed(text)));
        return false;
    }
    dire.resize(static_cast<std::size_t>(n));
    words = std::move(dire);
    return true;
}

bool Is_Number(std::string_view word, float* value, int* ivalue)
{
    std::array<float, 2> v{};
    std::array<int, 2> iv{};
    int n = 0;
    strings::GETNUM(word, v, iv, n);
    const bool one = n == 1 && !strings::String_Error;
    if (one && value) *value = v[0];
    if (one && ivalue) *ivalue = iv[0];
    return one;
}

bool Same_Label(std::string_view list_label, std::string_view name_label)
{
    return text::Equal(strings::U_Case(list_label), strings::U_Case(name_label.substr(0, std::min(name_label.size(), Label_Length))));
}

int Find_Atom_Label(const atoms::Atom_List_Type& atoms, std::string_view label)
{
    const std::size_t n = std::min(atoms.Atoms.size(), static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0)));
    for (std::size_t k = 0; k < n; ++k)
        if (Same_Label(atoms.Atoms[k].Label.str(), label)) return static_cast<int>(k + 1);
    return 0;
}

std::string Message(std::string_view text, std::string_view subject)
{
    return std::string(text) + std::string(text::Trimmed(subject));
}

}  // namespace halvane::codes
