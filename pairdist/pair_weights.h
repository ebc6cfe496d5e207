// Pair kinds of every pattern and phase, named and weighted by the pattern's radiation.
#pragma once

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

// Builds Job().Pair_Weights (patterns x phases): kinds (1,1), (1,2) ... (n,n) of the
// asymmetric-unit atoms, names "label-label" (20 characters), weights s_i s_j / <b>^2 with s
// the atomic number (X-rays) or the coherent scattering length (neutrons). Another radiation
// code stops the program.
void Set_Pair_Weights();

// Pair_Tensor of every kind of set (its Pair_Index filled) from the asymmetric-unit atoms of its
// phase: T = GD N (U_i + U_j) N GD with N = diag(a*, b*, c*) of cell, written once from the pair
// i <= j as 11 22 33 12 13 23; e^T T e is then the pair's mean-square displacement along e, the
// fractional difference over its length.
void Set_Pair_Displacement_Tensors(const halvane::atoms::Atom_List_Type& atoms, const halvane::cells::Cell_Type& cell,
                                   Pair_Weight_Set& set);

}  // namespace bremtok::pairdist
