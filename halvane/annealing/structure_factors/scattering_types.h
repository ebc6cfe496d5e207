// A table of scattering species (neutron lengths, anomalous terms, X-ray coefficients) and the
// reader of the B_, DELT_ and XCOEFF_ lines by which an input file adds or overrides species.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/crystal/xray_form_factors.h"
#include "halvane/structure/file_lines.h"

namespace halvane::sfac {

using scattering::Xray_Coeff_Type;

// Species i (from 1) is element i - 1 of each vector; every vector holds max(Num_Species, 0).
struct Species_Scattering_Type {
    std::int32_t Num_Species = 0;
    std::vector<text::Fixed_Text<6>> Symbol;
    std::vector<float> Br;    // neutron (Fermi) length, real part, 1e-12 cm
    std::vector<float> Bi;    // imaginary part
    std::vector<float> Dfp;   // f'
    std::vector<float> Dfpp;  // f''
    std::vector<Xray_Coeff_Type> Xray;
};

inline constexpr int Max_Additional_Species = 20;

// f(s) = sum a_k exp(-b_k s^2) + c, s = sin(theta)/lambda, in single precision.
float Xray_Form_Factor(float s, std::span<const float, 4> a, std::span<const float, 4> b, float c);

// The table freed and holding n blank, zero species (none for n <= 0; Num_Species keeps n).
void Allocate_Scattering_Species(int n, Species_Scattering_Type& table);

// Reads every B_, DELT_ and XCOEFF_ line of the file (keyword any case, symbol up to the first
// blank, cut to four characters) into a new entry each. A line whose numbers cannot be read, or
// more than 20 such lines, gives ok false, the message and an empty table.
void Read_Additional_Scattering_Factors(const structure_files::File_Lines_Type& file, Species_Scattering_Type& table,
                                        bool& ok, std::string& message);

}  // namespace halvane::sfac
