// An R7M numor of the landed numor writers' blocks (the reader's first layout): twelve cells
// whose counts start at ten times the numor, so each numor of a range reads apart.
#pragma once

#include <string>

#include "patterns/numor_test_files.h"

namespace pendrake_test {

inline std::string R7M_Numor_Text(int numor)
{
    using namespace bremtok_test;
    std::vector<int> i1 = Int_Ramp(31, 100);
    i1[3] = 2, i1[4] = 1, i1[6] = 1, i1[7] = 77, i1[8] = 4, i1[23] = 12;
    return R_Block(numor) + A_Block(A1_Text("R7M")) + A_Block("R7M title") + S_Block() + F_Block(Ramp(50, 0.5, 0.5)) +
           F_Block({4000, 1234, 7.5, 20000, 30000}) + I_Block(i1) + I_Block(Int_Ramp(12, 10 * numor));
}

}  // namespace pendrake_test
