// Fuzz target: Split_Tokens, Next_Token, Matching_Delimiter and the blank and case routines on
// outside text. Input: the first line holds the delimiters, every later line is split by them.
//
// Damage table: the text module's tokens (the groups of a CHEM_FORM formula)
//   table: pdf_kvf_reader
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "pairdist/text_utilities.h"

namespace pd = bremtok::pairdist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::io::Close_Unit(halvane::io::Console_Out);
    const std::vector<std::string_view> lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    const std::string_view delimiters = bremtok_fuzz::Line(lines, 0);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string_view l = lines[k];
        std::vector<std::string> words(3, std::string(5, '?'));
        int count = -1;
        pd::Split_Tokens(l, delimiters, words, count);
        bremtok_fuzz::Check(count >= 0 && static_cast<std::size_t>(count) <= l.size() + 1, "Split_Tokens count");
        for (const std::string& w : words) bremtok_fuzz::Check(w.size() == 5, "Split_Tokens changed a length");
        // Word by word the same count, and the text shrinks each time.
        std::string text(l), word(8, ' ');
        pd::Compact_Blanks(text);  // a text of control characters holds no word
        int n = 0;
        while (!halvane::text::Is_Blank(text)) {
            char sep = '?';
            const std::size_t before = halvane::text::Len_Trim(text);
            pd::Next_Token(text, delimiters, word, &sep);
            ++n;
            bremtok_fuzz::Check(text.size() == l.size() && word.size() == 8, "Next_Token changed a length");
            bremtok_fuzz::Check(halvane::text::Len_Trim(text) < before, "Next_Token took nothing");
            bremtok_fuzz::Check(sep == ' ' || delimiters.find(sep) != std::string_view::npos, "separator is no delimiter");
        }
        bremtok_fuzz::Check(n == count, "Next_Token and Split_Tokens count apart");
        int match = -3;
        for (int p = 0; p <= static_cast<int>(l.size()) + 1 && p < 64; ++p) {
            pd::Matching_Delimiter(l, p, match);
            bremtok_fuzz::Check(match == -3 || (match >= 1 && static_cast<std::size_t>(match) <= l.size()), "match outside the text");
        }
        std::string t(l);
        pd::Compact_Blanks(t);
        pd::Remove_Escapes(t);
        pd::Cut_All_Substrings(t, delimiters);
        pd::Insert_Text(t, delimiters, static_cast<int>(l.size() / 2));
        pd::Shift_Text(t, static_cast<int>(delimiters.size()) - 3);
        bremtok_fuzz::Check(t.size() == l.size(), "a routine changed the length");
        bremtok_fuzz::Check(pd::U_Case_Unquoted(l).size() == halvane::text::Len_Trim(l), "U_Case_Unquoted length");
    }
    return 0;
}
