// The structure-factor module's state: per-reflection tables of scattering factors, operator
// products, temperature factors and geometric sums for one reflection list, atom list and space
// group, their set-up for X-rays, electrons and neutrons, and the listings written on the way.
//
// Two-index tables are (atom or operator, reflection), 1-based, the first index fastest, so the
// sums over the atoms of one reflection read contiguous memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/error_pair.h"
#include "halvane/base/math3d.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/crystal/xray_form_factors.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::sfac {

using atoms::Atom_List_Type;
using reflections::Reflection_List_Type;
using symmetry::Space_Group_Type;

inline bool SFac_Error = false;
inline Error_Message SFac_Error_Message;

inline arrays::Array<float, 2> AF0;                 // (atom, reflection): f0 + f' (electrons: Mott-Bethe), times the symmetry factor
inline arrays::Array<float, 1> AFP;                 // X-rays f'; neutrons the Fermi length times the symmetry factor
inline arrays::Array<float, 1> AFPP;                // X-rays f'' times the symmetry factor
inline arrays::Array<math3d::Vec3_I, 2> HR;         // (operator, reflection): h R
inline arrays::Array<float, 2> HTR;                 // (operator, reflection): h . t, in cycles
inline arrays::Array<float, 2> TJH;                 // (atom, reflection): Occ exp(-Biso s^2)
inline arrays::Array<float, 2> AJH;                 // (atom, reflection): sum over operators of T cos
inline arrays::Array<float, 2> BJH;                 // (atom, reflection): sum of T sin
// The warnings of the last X-ray or electron set-up (an ion taken as its neutral atom).
inline std::vector<std::string> SFac_Warnings;
inline bool SF_Tables_Ready = false;                 // some set-up succeeded; never cleared
// Counts the set-ups and fills of the tables, so that sums kept from an earlier summation are
// known to be stale. Fill_Geometric_Sums alone does not count: Fill_AB_Tables does.
inline std::uint64_t SF_Table_Writes = 0;

// The operators every sum runs over: the reduced ones, and for a centre off the origin their
// inverted images as well (the builder lists them next), within the operators the group holds.
int Summed_Operators(const Space_Group_Type& spg);
// What the summed operators stand for: 2 for a centre at the origin, times the lattice points.
int Symmetry_Factor(const Space_Group_Type& spg);
// A radiation or mode text as the set-ups read it: its first three characters, upper case,
// blank-padded; "XRA" when absent.
std::string Radiation_Code(std::optional<std::string_view> mode);

// Counts a list really holds (never more than its records, never below 0).
int Atom_Count(const Atom_List_Type& atoms);
int Reflection_Count(const Reflection_List_Type& reflections);
// The chemical symbols of the atoms the list holds, in order.
std::vector<std::string> Chemical_Symbols(const Atom_List_Type& atoms);

void Setup_Structure_Factor_Tables(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                                   const Space_Group_Type& spg, std::optional<std::string_view> mode = std::nullopt,
                                   std::optional<float> lambda = std::nullopt, std::optional<int> unit = std::nullopt);
// The set-up, then TJH for every reflection and atom.
void Prepare_Structure_Factor_Tables(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                                     const Space_Group_Type& spg, std::optional<std::string_view> mode = std::nullopt,
                                     std::optional<float> lambda = std::nullopt, std::optional<int> unit = std::nullopt);
void Fill_Structure_Factor_Tables(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                                  const Space_Group_Type& spg, std::optional<std::string_view> mode = std::nullopt,
                                  std::optional<float> lambda = std::nullopt, std::optional<int> unit = std::nullopt);

void Fill_Xray_Factors(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                       std::optional<float> lambda = std::nullopt, std::optional<int> unit = std::nullopt);
void Fill_Electron_Factors(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                           std::optional<int> unit = std::nullopt);
void Fill_Neutron_Factors(const Atom_List_Type& atoms, std::optional<int> unit = std::nullopt);

// TJH(j, i) = Occ_j exp(-Biso_j s_i^2) for the reflections 1..n and the listed atoms (numbers
// from 1; every atom when none are given).
void Fill_Temperature_Factors(int n, const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                              std::optional<std::span<const int>> atom_numbers = std::nullopt);
// AJH and BJH of the reflections 1..n and the listed atoms through the operator-by-atom kernel
// (BJH untouched for a centre at the origin).
void Fill_Geometric_Sums(int n, const Atom_List_Type& atoms, const Space_Group_Type& spg,
                         std::optional<std::span<const int>> atom_numbers = std::nullopt);
// The same sums of one atom (number from 1) for the reflections 1..n in one pass of the kernel
// with the reflections in its lanes: h R.x + h.t = h.(R x + t), so the atom's images stand for
// the operators (and R beta R^T for its betas), every summed operator taken on its own.
void Fill_Atom_Geometric_Sums(int n, const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                              const Space_Group_Type& spg, int atom);

// The three tables a caller refreshes one by one: HR and HTR of every reflection and summed
// operator; TJH of every reflection and atom; AJH and BJH cleared, then filled for the
// reflections 1..n.
void Fill_HR_HTR_Tables(const Reflection_List_Type& reflections, const Space_Group_Type& spg);
void Fill_TJH_Table(const Reflection_List_Type& reflections, const Atom_List_Type& atoms);
void Fill_AB_Tables(int n, const Atom_List_Type& atoms, const Space_Group_Type& spg);

// The kernel's anisotropic terms of n operator rows h R: h1^2, h2^2, h3^2, 2 h1 h2, 2 h1 h3, 2 h2 h3.
void Beta_Terms(int n, const std::vector<float> (&h)[3], std::vector<float> (&q)[6]);

// X-ray electron factor f_e = 0.023934 (Z - f0(s)) / s^2 of a four-Gaussian entry, and at s = 0
// its limit 0.023934 sum a_k b_k for a neutral atom.
float Electron_Form_Factor(const scattering::Xray_Coeff_Type& e, float s2);

// The species of the X-ray table of an atom list: per atom the table row of its Sfac_Symbol in any
// usual spelling (0 when the table holds neither it nor its element), the distinct rows in order
// of first appearance with their first atom (0-based), and a warning for each distinct symbol of
// an ion the table lacks, whose neutral atom is taken. Fills the X-ray table first when it is empty.
struct Xray_Species {
    std::vector<std::size_t> row_of_atom;
    std::vector<std::size_t> rows;
    std::vector<int> first_atom;
    int missing = -1;  // the first atom without a row, or -1
    std::vector<std::string> warnings;
};
Xray_Species Find_Xray_Species(const Atom_List_Type& atoms);
// The warning for a species symbol whose ion the table lacks, taken as the atom of the row.
std::string Neutral_Species_Warning(std::string_view symbol, std::size_t row);
// f' and f'' of every atom at lambda, from the dispersion curve of its chemical symbol (zero for a
// symbol that is no element).
void Atom_Dispersion(const Atom_List_Type& atoms, float lambda, std::span<float> fp, std::span<float> fpp);
// One line per distinct chemical symbol: the wavelength and the table its f' and f'' came from.
void Write_Dispersion_Sources(int unit, float lambda, std::span<const std::string> symbols);

// The parts of the X-ray coefficient listing: the title, the two notes without a wavelength,
// and the coefficients with AFP and AFPP of each species' first atom as Dfp and Dfpp, then the
// species' warnings.
void Write_Xray_Title(int unit);
void Write_Missed_Lambda(int unit);
void Write_Xray_Coefficients(int unit, const Atom_List_Type& atoms, const Xray_Species& sp);
void Write_Electron_Title(int unit);
void Write_Electron_Coefficients(int unit, const Atom_List_Type& atoms, const Xray_Species& sp);
// count empty lines.
void Write_Empty_Lines(int unit, int count);

}  // namespace halvane::sfac
