// Fuzz target: Parse_Chemical_Formula and Parse_Formula_Group on outside formulas. Input: any
// text; each line is a formula, parsed with arrays of 20 and of 3 elements.
//
// Damage table: the chemical formula of Pairdist's input (CHEM_FORM)
//   table: pdf_kvf_reader
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "pairdist/chemical_formula.h"
#include "pairdist/text_error.h"

namespace pd = bremtok::pairdist;

// Parses each input line as a whole formula at two array capacities, then once more as a single
// group. Sentinels placed in the outputs before a whole-formula call show what it wrote, and
// pd::Text_Error, read straight after the call, decides whether the refusal checks or the result
// checks apply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::io::Close_Unit(halvane::io::Console_Out);
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        // With room for only 3, a formula of four entries must be refused or stay within the
        // arrays.
        for (const std::size_t capacity : {20u, 3u}) {
            std::vector<std::string> symbols(capacity, "??");
            std::vector<float> amounts(capacity, -1.0f);
            int entries = -1, distinct = -1;
            pd::Parse_Chemical_Formula(l, symbols, amounts, &entries, &distinct);
            if (pd::Text_Error) {
                // Refused: nothing written.
                bremtok_fuzz::Check(entries == -1 && distinct == -1, "refused formula wrote a count");
                for (const std::string& s : symbols) bremtok_fuzz::Check(s == "??", "refused formula wrote a symbol");
                bremtok_fuzz::Check(!pd::Text_Error_Message.blank(), "refusal without message");
                // Goes on to the next capacity, so a refused line still reaches the group parse
                // below.
                continue;
            }
            bremtok_fuzz::Check(entries >= 0 && static_cast<std::size_t>(entries) <= capacity, "entries beyond the arrays");
            // Repeated symbols may make distinct smaller: 3 entries with 2 distinct pass, 2
            // entries with 0 distinct fail.
            bremtok_fuzz::Check(distinct >= 0 && distinct <= entries && (entries == 0) == (distinct == 0), "distinct count");
            for (int k = 0; k < entries; ++k) {
                bremtok_fuzz::Check(symbols[k].size() == 2 && symbols[k][0] != ' ', "symbol of 2 characters, not blank");
                bremtok_fuzz::Check(amounts[k] >= 0.0f && std::isfinite(amounts[k]), "amount finite and not negative");
            }
            for (std::size_t k = static_cast<std::size_t>(entries); k < capacity; ++k)
                bremtok_fuzz::Check(symbols[k] == "??", "symbol written past the entries");
        }
        // The group parser blanks its text in place, so it gets a copy and l keeps the length to
        // compare with.
        std::string group(l);
        std::vector<std::string> symbols(4);
        std::vector<float> amounts(4);
        int n = -1;
        pd::Parse_Formula_Group(group, symbols, amounts, n);
        bremtok_fuzz::Check(group.size() == l.size() && group.find_first_not_of(' ') == std::string::npos, "group not consumed");
        // A count still at its initial -1 is accepted here.
        bremtok_fuzz::Check(n >= -1 && n <= 4, "group entries beyond the arrays");
    }
    return 0;
}
