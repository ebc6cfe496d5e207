// Fuzz target: the Text_To_Value members on outside number texts. Input: any text; each line
// is read by the four members.
//
// Damage table: the text module's numbers (the amounts of a CHEM_FORM formula)
//   table: pdf_kvf_reader
#include <cmath>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "pairdist/number_texts.h"

namespace pd = bremtok::pairdist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        double dp = -7;
        float sp = -7;
        std::int64_t i8 = -7;
        std::int32_t i4 = -7;
        int sd = 99, ss = 99, s8 = 99, s4 = 99;
        pd::Text_To_Value_DP(l, dp, sd);
        pd::Text_To_Value_SP(l, sp, ss);
        pd::Text_To_Value_I8(l, i8, s8);
        pd::Text_To_Value_I4(l, i4, s4);
        // The target is kept on a failure, and every kind agrees with the 64-bit read.
        if (sd != 0) {
            bremtok_fuzz::Check(dp == -7 && ss == sd && s8 == sd && s4 == sd, "a failed read assigned or kinds differ");
            bremtok_fuzz::Check(sp == -7 && i8 == -7 && i4 == -7, "a failed read assigned");
            continue;
        }
        if (ss == 0) bremtok_fuzz::Check((std::isnan(dp) && std::isnan(sp)) || sp == static_cast<float>(dp), "SP is not the rounded DP");
        else bremtok_fuzz::Check(ss == pd::Value_Out_Of_Range && sp == -7 && std::fabs(dp) > 3.4e38, "SP range");
        if (s8 == 0) bremtok_fuzz::Check(i8 == std::llround(dp), "I8 is not the rounded DP");
        else bremtok_fuzz::Check(s8 == pd::Value_Out_Of_Range && i8 == -7, "I8 range");
        if (s4 == 0) bremtok_fuzz::Check(i4 == std::llround(dp) && std::fabs(dp) <= 2147483647.0, "I4 is not the rounded DP");
        else bremtok_fuzz::Check(s4 == pd::Value_Out_Of_Range && i4 == -7, "I4 range");
    }
    return 0;
}
