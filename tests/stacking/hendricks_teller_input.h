// Test helper: a Layerfit input of two identical one-atom layers stacked at random, with the
// calculation section given.
#pragma once

#include <string>

namespace layerfit_test {

// Two identical one-atom layers; each next layer shifted by (1/3,2/3,1) or (2/3,1/3,1) with
// probability 1/2 whatever came before: along (1,0,l) the intensity goes as
// 0.75 / (1.25 + cos 2 pi l).
inline std::string Hendricks_Teller(const std::string& calculation)
{
    return "TITLE\n Hendricks-Teller\nINSTRUMENTAL\n RADIATION NEUTRON\n WAVELENGTH 1.5406\n"
           " PSEUDO-VOIGT 0.01 -0.01 0.01 0.5 10000 10000\n 0 0 0 0 0 0\n"
           "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n NLAYERS 2\n LWIDTH INFINITE\n"
           "LAYER 1\n LSYM NONE\n ATOM Ni 1 0 0 0 0.0 1.0\n 0 0 0 0 0\nLAYER 2 = 1\n"
           "STACKING\n RECURSIVE\n INFINITE\n"
           "TRANSITIONS\n LT 1/2 1/3 2/3 1\n 0 0 0 0\n LT 1/2 2/3 1/3 1\n 0 0 0 0\n"
           " LT 1/2 1/3 2/3 1\n 0 0 0 0\n LT 1/2 2/3 1/3 1\n 0 0 0 0\n"
           "CALCULATION\n" + calculation;
}

}  // namespace layerfit_test
