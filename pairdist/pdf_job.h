// The pair-distribution job: its patterns, its phases with their structures and model
// parameters, and the switches read from the kvf file. One job per process, through Job().
//
// Phase cells. Cells(k) is the cell the file gives, in which the coordinates of Asym_Atoms(k)
// are fractions; the densities and every writer of the structure use it. Supercells(k) is the
// cell of the super-cell (na a, nb b, nc c), in which the coordinates of Cell_Atoms(k) are
// fractions; Generate_Supercell_Atoms rebuilds it from Cells(k), so a refined cell carries over.
// Without SUPCEL the two are equal. Per-cell quantities of Cell_Atoms divide by the number of
// atoms of one cell (Atoms_Per_Cell), not by the super-cell's count.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/vector3d.h"
#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::pairdist {

using halvane::text::Fixed_Text;

inline constexpr int Max_Patterns = 10;
inline constexpr int Max_Phases = 20;
inline constexpr int Phase_Table_Size = Max_Phases + 1;
inline constexpr int Max_Formula_Species = 20;
inline constexpr int Max_Orbit_Images = 192;
// Labels longer than this no longer fit the generated image names; the parent stays known
// through Ind(1) of each generated atom.
inline constexpr int Max_Parent_Label = 8;
inline constexpr std::size_t Kvf_Line_Length = 256;
inline constexpr std::size_t Kvf_Keyword_Length = 140;
// A calculated G(r) (no observed pattern) takes no finer step than this: a finer one becomes the
// coarse step.
inline constexpr float Finest_Calculation_Step = 0.005f;
inline constexpr float Coarse_Calculation_Step = 0.01f;

struct PDF_Pattern {
    Fixed_Text<180> Title;
    std::string Data_File;  // names whole, never cut
    Fixed_Text<140> Data_Format;
    std::int32_t Num_Points = 0;
    std::int32_t Radiation = 0;                 // 0 X-rays, 1 neutrons
    float Weight = 1.0f;
    std::array<float, 3> Modif{0.95f, 10.0f, 0.0f};
    float Qbroad = 0.0f;
    float Qdamp = 0.0f;
    float Qbroad_Std = 0.0f;
    float Qdamp_Std = 0.0f;
    float Qmax = 0.0f;
    float Rmin = 0.0f;
    float Rmax = 0.0f;
    float Rstep = 0.0f;
    float G_Obs_Min = 0.0f;
    float G_Obs_Max = 0.0f;
    float Scale = 1.0f;
    float Scale_Std = 0.0f;
    float G_Obs_Abs_Sum = 0.0f;
    std::vector<float> R;                       // the four point arrays: Num_Points each, or none
    std::vector<float> G_Obs;
    std::vector<float> G_Calc;
    std::vector<float> Sigma;
    bool Qmax_Termination = false;
    bool Use_Modif = false;
};

struct PDF_Phase {
    Fixed_Text<140> Title;
    std::string Pair_File;
    std::string Debug_File;
    Fixed_Text<140> Formula;
    std::int32_t Num_Pair_Kinds = 0;
    std::int32_t Debug_Unit = 6;
    std::int32_t Envelope_Terms = 0;
    std::array<std::int32_t, 3> Supercell{1, 1, 1};
    float Concentration = 1.0f;
    float Concentration_Std = 0.0f;
    float Mass_Density = -1.0f;                 // negative: densities from the structure
    float Number_Density = 0.0f;                // atoms per cubic angstrom
    std::vector<float> Mean_Scattering;         // one per pattern: Z (X-rays) or b (neutrons)
    float Delta1 = 0.0f;
    float Delta2 = 0.0f;
    float Rcut = 0.0f;
    float Sratio = 1.0f;
    float Delta1_Std = 0.0f;
    float Delta2_Std = 0.0f;
    float Particle_Size = 0.0f;
    float Particle_Size_Std = 0.0f;
    float Sharpening = 1.0f;
    float Sharpening_Std = 0.0f;
    bool Write_Pairs = false;
    bool Debug = false;
};

// The pair kinds of one pattern and phase: kind k (from 1) is the pair of asymmetric-unit atoms
// i <= j, numbered (1,1), (1,2) ... (n,n); Pair_Index is symmetric, (i, j) at [i-1][j-1].
struct Pair_Weight_Set {
    std::vector<Fixed_Text<20>> Pair_Name;
    std::vector<float> Pair_Weight;             // s_i s_j / <b>^2
    std::vector<std::vector<std::int32_t>> Pair_Index;
    std::vector<std::array<float, 6>> Pair_Tensor;  // 11 22 33 12 13 23 per kind
    std::vector<std::array<float, 2>> Pair_Power;   // s_i, s_j per kind
};

// The distinct distances of one pair kind, in order of increasing distance.
struct Kind_Histogram_Type {
    std::int32_t Num_Distances = 0;
    std::int32_t Kind = 0;
    std::vector<std::int32_t> Mult;
    std::vector<std::int64_t> Code;
    std::vector<float> Distance;
    std::vector<float> Fwhm;
};

// The pairs of the last calculated phase: one code per pair in order of distance.
struct Pairs_PDF_Type {
    std::int32_t Num_Kinds = 0;
    std::vector<std::int64_t> Pair_Codes;
    std::vector<Kind_Histogram_Type> Kinds;
};

// Marks (cell atom j, asymmetric atom i, phase f), all from 1, of the pairs that are sharpened.
struct Sharpened_Pairs_Type {
    int Cell_Count = 0, Asym_Count = 0, Phase_Count = 0;
    std::vector<char> Marks;
    std::size_t At(int j, int i, int f) const
    {
        return static_cast<std::size_t>(j - 1) +
               static_cast<std::size_t>(Cell_Count) *
                   (static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(Asym_Count) * static_cast<std::size_t>(f - 1));
    }
    bool operator()(int j, int i, int f) const
    {
        return j >= 1 && j <= Cell_Count && i >= 1 && i <= Asym_Count && f >= 1 && f <= Phase_Count &&
               Marks[At(j, i, f)] != 0;
    }
    void Set(int j, int i, int f, bool v) { Marks[At(j, i, f)] = v ? 1 : 0; }
};

struct PDF_Job {
    std::int32_t Listing_Unit = 0;
    halvane::structure_files::File_Lines_Type Input_Lines;
    std::string Input_File;  // code.kvf, the name its refusals give
    std::int32_t Num_Patterns = 1;
    std::int32_t Num_Phases = 1;
    std::array<std::int32_t, Max_Patterns + 1> Pattern_Start{};   // entry i is block i+1
    std::array<std::int32_t, Phase_Table_Size> Phase_Start{};
    std::vector<PDF_Pattern> Patterns;
    std::vector<bool> Pattern_Active;
    std::vector<PDF_Phase> Phases;
    std::vector<halvane::cells::Cell_Type> Cells;
    std::vector<halvane::cells::Cell_Type> Supercells;
    std::vector<halvane::symmetry::Space_Group_Type> Space_Groups;
    std::vector<halvane::atoms::Atom_List_Type> Asym_Atoms;
    std::vector<halvane::atoms::Atom_List_Type> Cell_Atoms;
    // Supercell_Op[k][i]: operator (1 = identity) of generated atom i+1 of phase k+1.
    std::vector<std::vector<std::int32_t>> Supercell_Op;
    std::int32_t Global_Iterations = 1;
    bool No_Write_Sigma = false;
    bool Just_Calc = false;
    float Rmin_All = 0.0f;
    float Rmax_All = 0.0f;
    std::int32_t Num_Vsr_Commands = 0;
    std::vector<std::string> Vsr_Commands;  // every VSR_CMD line, padded to 80 characters, never cut
    std::array<Fixed_Text<512>, Phase_Table_Size> Restraint_File{};
    std::array<halvane::structure_files::File_Lines_Type, Phase_Table_Size> Restraint_Lines{};
    std::array<bool, Phase_Table_Size> Use_Restraints{};
    std::array<bool, Phase_Table_Size> No_Angle_Restraints{};
    std::array<bool, Phase_Table_Size> No_Distance_Restraints{};
    std::array<Fixed_Text<10>, Phase_Table_Size> Sharpening_Model = Filled<Fixed_Text<10>>("Factor");
    std::array<std::int32_t, Phase_Table_Size> Sharpening_Pairs = Filled<std::int32_t>(2);
    std::array<bool, Phase_Table_Size> Sharpening_Given{};
    bool Sharpening_Report = false;
    // Pair_Weights[pattern - 1][phase - 1].
    std::vector<std::vector<Pair_Weight_Set>> Pair_Weights;
    // Integer lattice translations of the last phase calculated, sorted by length, origin first.
    std::vector<halvane::math3d::Vec3_SP> Translations;
    std::int32_t Num_Translations = 0;
    std::int32_t Num_Gaussians = 0;
    Pairs_PDF_Type Pairs_PDF;
    Sharpened_Pairs_Type Sharpened_Pairs;
    // The fit's non-atomic parameters: per pattern "Scalef_", "Qdamp_", "Qbroad_", then per
    // phase "xfract_", "delta1_", "delta2_", "Cell-a_" ... "Cell-gamma_", "Size_", "Sharpf_".
    halvane::codes::NonAtomic_Parameter_List_Type PDF_Parameters;
    // Per phase the cosines and sines of alpha, beta, gamma of Cells.
    std::vector<std::array<float, 3>> Angle_Cosines;
    std::vector<std::array<float, 3>> Angle_Sines;

    template <class T>
    static std::array<T, Phase_Table_Size> Filled(const T& v)
    {
        std::array<T, Phase_Table_Size> a;
        a.fill(v);
        return a;
    }
};

// The job of this process.
PDF_Job& Job();
// Replaces the job by a fresh one at its defaults.
void New_PDF_Job();

// Parent (1-based number in Asym_Atoms) of a generated atom of Cell_Atoms.
inline int Parent_Atom(const halvane::atoms::Atom_Type& generated) { return generated.Ind[0]; }

// Atoms of one cell of phase k (1-based): the generated atoms over the super-cell's cells.
int Atoms_Per_Cell(int k);

}  // namespace bremtok::pairdist
