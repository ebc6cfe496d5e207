// The program's unit-area Gaussian and the calculation module's G(r) by sums of Gaussians and
// by Fourier transform of data, over a state of its own (the grid, the model terms, the
// pair-kind weights and tensors, the atoms and the matrix) that the caller fills.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/atom_list.h"

namespace bremtok::pairdist {

struct PDF_Calc_State {
    int Num_Points = 0;
    float Rmin = 0.0f;
    float Rstep = 0.0f;
    std::vector<float> R_Grid;
    std::vector<float> G_Model;
    std::vector<float> G_Data;
    float Qmax = 0.0f;
    float Qdamp = 0.0f;
    float Qbroad = 0.0f;
    float Scale = 1.0f;
    float Delta1 = 0.0f, Delta2 = 0.0f;
    float Rcut = 0.0f;
    float Sratio = 1.0f;
    float Number_Density = 0.0f;
    int Norm_Atoms = 0;
    bool Qmax_Termination = false;
    bool Use_Modif = false;
    std::array<float, 3> Modif{0.95f, 10.0f, 0.0f};
    bool Report_Time = false;
    int Kind_Count = 0;
    std::vector<float> Kind_Weight;
    std::vector<std::array<float, 6>> Kind_Tensor;  // 11 22 33 12 13 23
    halvane::atoms::Atom_List_Type Atoms_A, Atoms_B;
    halvane::math3d::Mat3_SP Cart_Matrix{};
};

// The module's state.
PDF_Calc_State& Calc_State();

// (0.93943727/H) exp(-2.7725887 x^2/H^2) for every x.
std::vector<float> Gaussian_Profile(std::span<const float> x, float fwhm);
void Fill_Gaussian_Profile(std::span<const float> x, float fwhm, std::vector<float>& g);

// Adds to G_Model, for group m and its entries t < counts(m), mults(t, m) weights(m) times the
// Gaussian of centres(t, m) and widths(t, m) over +-5 widths of the grid.
void Add_All_Gaussians(const halvane::arrays::Array<float, 2>& centres, const halvane::arrays::Array<float, 2>& widths,
                       std::span<const float> weights, const halvane::arrays::Array<int, 2>& mults,
                       std::span<const int> counts);

// G_Model from the job's per-kind distance histogram (codes: bits 0-9 an atom of Atoms_A,
// 10-19 of Atoms_B, 20-39 a translation of the job, 40-53 a factor) and the state's terms.
void Update_PDF();

// G_Data = (2/pi) sum_i Q_i dQ F(Q_i) sin(Q_i r) W, data(i, 1) Q, data(i, 2) F; the window W
// only with Use_Modif. By explicit sums and, the same, by matrix products.
void Fourier_Transform_Data(const halvane::arrays::Array<float, 2>& data);
void Fourier_Transform_Data_Matrix(const halvane::arrays::Array<float, 2>& data);

// M(i, j) = a_i b_j.
halvane::arrays::Array<float, 2> Outer_Product(std::span<const float> a, std::span<const float> b);

}  // namespace bremtok::pairdist
