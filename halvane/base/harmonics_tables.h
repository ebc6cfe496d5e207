// Layout of the generated cubic-harmonic table (harmonics_tables.cpp), for the harmonics sources only.
#pragma once

namespace halvane::harmonics::detail {

// One term c Y(l, m, p) of a cubic harmonic; p = 1 the cosine type, -1 the sine type.
struct Cubic_Term {
    float coefficient;
    int m;
    int p;
};

// One row: order l; selector 0 for any j, 1 for j = 1, 2 for any other j.
struct Cubic_Combination {
    int l;
    int selector;
    int count;
    Cubic_Term terms[6];
};

extern const Cubic_Combination Cubic_Combinations[];
extern const int Cubic_Combination_Count;

}  // namespace halvane::harmonics::detail
