// Shared pieces of the instruction readers.
#include "halvane/codes/instruction_words.h"

#include <algorithm>
#include <array>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/words.h"
#include "halvane/codes/codes_error.h"

namespace halvane::codes {

namespace reading = halvane::reading;

namespace {
// Only the name side of a comparison in Same_Label is cut to this length. The label from the list
// takes part whole.
constexpr std::size_t Label_Length = 6;
constexpr std::size_t Piece_Length = 132;
}

bool Split_Instruction_Words(std::string_view text, std::size_t max_words, std::size_t length, std::string_view kind,
                             std::vector<std::string>& words)
{
    // One more than the limit, so that a longer line shows as one.
    std::vector<std::string> dire(max_words + 1, std::string(length, ' '));
    // Split_Words reports here how many words it stored. With max_words 3 there are four slots, so
    // a line of five words still gives n above 3 and is refused.
    int n = 0;
    strings::Split_Words(text, dire, n);
    if (static_cast<std::size_t>(n) > max_words) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  io::Format("(a,i0,3a)", {" More than ", static_cast<int>(max_words), " words in ", kind, ": "}) +
                      std::string(text::Trimmed(text)));
        return false;
    }
    // Drops the unused blank slots, so the caller can take words.size() as the number of words
    // read. After a refusal words keeps what it held.
    dire.resize(static_cast<std::size_t>(n));
    words = std::move(dire);
    return true;
}

bool Is_Number(std::string_view word, float* value, int* ivalue)
{
    // A word written as a number is one, whether or not it holds: a damaged value is refused by
    // the reading layer, never taken for a name.
    const std::string_view w = text::Trimmed(word);
    if (!reading::Meant_As_Number(w)) return false;
    // Keeps the first error. When both value and ivalue are asked for and both fail, the reason
    // for value stays, and so does an error that stood before the call.
    const auto refuse = [&](const std::string& why) {
        if (!Codes_Error) Set_Error(Codes_Error, Codes_Error_Message, "The number \"" + std::string(w) + "\" " + why);
    };
    if (value) {
        float v = 0.0f;
        if (const std::string why = reading::Number_Problem(w, v); !why.empty()) refuse(why);
        else *value = v;
    }
    if (ivalue) {
        int n = 0;
        if (const std::string why = reading::Number_Problem(w, n); !why.empty()) refuse(why);
        else *ivalue = n;
    }
    // Still true after a refusal, so a caller that asks for a value must look at Codes_Error as
    // well as the result.
    return true;
}

bool Same_Label(std::string_view list_label, std::string_view name_label)
{
    // A name "Fe1abcdef" is compared as "FE1ABC". The min keeps the cut within a name shorter than
    // six characters.
    return text::Equal(strings::U_Case(list_label), strings::U_Case(name_label.substr(0, std::min(name_label.size(), Label_Length))));
}

int Find_Atom_Label(const atoms::Atom_List_Type& atoms, std::string_view label)
{
    // The smaller of the declared count and the stored atoms bounds the walk. A Num_Atoms of 5
    // over three stored atoms looks at three, and a negative one at none.
    const std::size_t n = std::min(atoms.Atoms.size(), static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0)));
    for (std::size_t k = 0; k < n; ++k)
        if (Same_Label(atoms.Atoms[k].Label.str(), label)) return static_cast<int>(k + 1);
    return 0;
}

void Cut_Into_Pieces(std::string_view whole, std::string_view source, std::span<const int> positions,
                     std::span<std::string> pieces, int& n, std::string_view what)
{
    n = 0;
    // Blanks every slot first, so those past n hold no text from an earlier line.
    for (std::string& p : pieces) p.assign(Piece_Length, ' ');
    std::vector<std::string> found;
    std::vector<int> order(positions.size());
    // Fills order with 1-based indices in rising order of position, hence the o - 1 below. The
    // positions themselves stay as given.
    mathgen::SORT_I(positions, static_cast<int>(positions.size()), order);
    std::vector<int> starts;
    // Positions of 0 are skipped, so starts holds the real cuts in rising order. Positions {9, 0,
    // 1} give starts {1, 9}: characters 1 to 8 and 9 to the end. They must lie within source.
    for (const int o : order)
        if (positions[static_cast<std::size_t>(o - 1)] > 0) starts.push_back(positions[static_cast<std::size_t>(o - 1)]);
    if (starts.empty()) {
        found.push_back(std::string(whole));
    } else {
        if (starts.front() >= 2) found.push_back(std::string(source.substr(0, static_cast<std::size_t>(starts.front() - 1))));
        for (std::size_t s = 0; s < starts.size(); ++s) {
            const std::size_t from = static_cast<std::size_t>(starts[s] - 1);
            const std::size_t to = s + 1 < starts.size() ? static_cast<std::size_t>(starts[s + 1] - 1) : source.size();
            found.push_back(std::string(source.substr(from, to - from)));
        }
    }
    for (const std::string& p : found) {
        // Checked before storing, so the pieces that fit remain in place and n equals the size
        // when the error is set.
        if (static_cast<std::size_t>(n) == pieces.size()) {
            Set_Error(Codes_Error, Codes_Error_Message,
                      Message(io::Format("(a,i0,2a)", {" More than ", static_cast<int>(pieces.size()), " ", what}), whole));
            return;
        }
        // Left adjustment comes before the padding, so leading blanks take none of the 132
        // characters.
        pieces[static_cast<std::size_t>(n++)] = text::Pad(text::Adjust_Left(p), Piece_Length);
    }
}

std::string Message(std::string_view text, std::string_view subject)
{
    // Only the subject is trimmed. A blank at the end of text survives and separates the two.
    return std::string(text) + std::string(text::Trimmed(subject));
}

}  // namespace halvane::codes
