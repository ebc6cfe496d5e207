// The job model: the whole state of one refinement job, one process-wide record reached through Job().
//
// Fields keep the names of the control file's items and of the engine's tables. Reals are
// float, integers std::int32_t, logicals Logical (all bits set for true), texts Fixed_Text of
// their declared length. Tables are halvane::arrays::Array indexed as documented: from 1, the
// first index fastest; per-pattern tables have NPATT entries, per-phase NPHT, atoms NATS. The
// fixed tables are allocated with the model (the rare ones, Rare_Table, at their first write) and
// live as long as it does; the dynamic tables
// (Pattern_Points, Pattern_Reflections, the arrays of Refined_Parameters, WGHT) are allocated
// per job by Allocate_Job_Arrays and released by Deallocate_Job_Arrays.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <optional>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "refinement/engine/job/dimension_lines.h"
#include "refinement/engine/job/inline_text.h"
#include "refinement/engine/job/logical.h"
#include "refinement/engine/job/on_demand_table.h"
#include "refinement/engine/peak_shapes/pearson_vii.h"

namespace bremtok::engine {

using Integer = std::int32_t;
using Real = float;
template <std::size_t N>
using Text = halvane::text::Fixed_Text<N>;
template <typename T, int Rank>
using Table = halvane::arrays::Array<T, Rank>;
// Tables most jobs never fill: storage on first write.
template <typename T, int Rank>
using Rare_Table = On_Demand_Table<T, Rank>;
using halvane::arrays::Bounds;

// Fixed limits of the job model.
inline constexpr Integer NPATT = 80;    // patterns of one job
inline constexpr Integer NATS = 830;    // atoms of all phases together
inline constexpr Integer MPAR = 1800;   // non-atomic parameters of one phase in one pattern
inline constexpr Integer IEXCL = 30;    // excluded regions of one pattern
inline constexpr Integer IBACP = 277;   // background points of one pattern
inline constexpr Integer NPHT = 16;     // phases
inline constexpr Integer NMAGM = 8;     // sets of rotation matrices of a magnetic structure
inline constexpr Integer NBASIS = 12;   // basis functions of one atom
inline constexpr Integer NIREPS = 9;    // irreducible representations combined
inline constexpr Integer N_EQ = 384;    // user-given symmetry operators or propagation vectors
inline constexpr Integer NGL = 300;     // global parameters of one pattern
inline constexpr Integer N_LINC = 30;   // global linear restraints
inline constexpr Integer NAT_P = 64;    // parameters of one atom
inline constexpr Integer NCONST = 500;  // soft constraints of one phase
inline constexpr Integer N_SPE = 16;    // chemical species
inline constexpr Integer N_FORM = 60;   // values of one tabulated scattering factor
inline constexpr Integer NPR = 150;     // points of one numerical peak profile
inline constexpr Integer INPR = 25;     // numerical peak shapes
inline constexpr Integer NPRC = 150;    // terms of the intensity-correction table
inline constexpr Integer NSOL = 10;     // solutions kept by the Monte-Carlo search

// Further sizes of the records.
inline constexpr Integer N_Mag_Group_Line_Max = 7680;  // stored symmetry description lines of a phase
inline constexpr Integer N_Sash_Max = 50;              // spherical-harmonic term records of a job
inline constexpr Integer N_Local_Frame_Max = 50;       // local-frame records of a job
inline constexpr Integer N_Commands_Max = 20;          // command lines of a phase
inline constexpr Integer N_Bkg_Profile_Max = 10;       // background profiles of a pattern
inline constexpr Integer N_Spectrum_Points = 260;      // histogram points of a Laue spectrum
inline constexpr Integer N_Harmonic_Max = 6;           // harmonic lines of a modulated atom
inline constexpr Integer N_Amplitude_Max = MPAR - 97;  // mode amplitudes or further parameters of a phase
inline constexpr Integer First_Amplitude_Slot = 98;    // further parameter k is phase slot 97 + k (first pattern)
inline constexpr Integer N_Error_Line_Max = 10;        // control-file error lines kept
inline constexpr Integer N_Cond_Max = 10;              // shift and size conditions of a phase
inline constexpr Integer N_Domain_Max = 24;            // magnetic domains of one record
inline constexpr Integer N_Moment_Atom_Max = NATS;     // magnetic atoms of a phase in the moment tables: all may carry one
inline constexpr Integer N_Irf_Row_Max = 400;          // rows of a resolution list of a pattern


// Bytes of the fixed part of the job model: the memory counter starts from it.
inline constexpr std::int64_t Fixed_Model_Bytes = 97726916;

// ---- Records held in tables ------------------------------------------------------------

// Weighting scheme of a pattern (the WGHT line): refine flag and the coefficients a to f.
struct Weighting_Scheme {
    Logical Refine_Weights;
    Real a = 0.2f, b = 0.0f, c = 0.0f, d = 0.0f, e = 0.0f, f = 1.0f / 3.0f;
};

// Spherical-harmonic terms of a SASH atom.
struct Sash_Term {
    Text<4> Type;                                     // "ylmp" or "klj", lower case
    Integer N = 0;                                        // terms, at most 12
    std::array<std::array<Integer, 3>, 12> Indices{};     // [term][k]
    std::array<std::array<Real, 3>, 3> Matrix{};      // [column][row], column triples as read
};

// Local frame of a MULT, DIPO, QUAD, HXAP or DISP object.
struct Local_Frame {
    Integer Form = 0;                                     // -1 frame given by atoms, 0 by angle and axis
    Text<80> Text_Line;                               // the frame line (text form)
    std::array<Integer, 6> Exponents{};
    Real Angle = 0.0f;
    std::array<Real, 3> Axis{};
    std::array<std::array<Real, 3>, 3> Local_Rotation{};  // [column][row]: the local axes, derived later
};

// One line of a V_MODES or M_MODES block.
struct Mode_Vector {
    Integer Nm = 0;
    Text<6> Atm;
    Text<12> Irrep;
    Real Coeff = 0.0f;
    std::array<Real, 3> V{};                          // Vx Vy Vz, or Mx My Mz
};

// Magnetic domains of a phase (MAGDOM lines).
struct Magnetic_Domain_Type {
    Integer nd = 0;
    Logical Chir, Twin, Trans;
    std::array<std::array<std::array<Integer, 3>, 3>, N_Domain_Max> Dom_Rot{};  // [domain][row][col]
    std::array<std::array<Real, 3>, N_Domain_Max> Dom_Trans{};
    std::array<std::array<Real, 2>, N_Domain_Max> Pop{};    // [domain][chirality]
    std::array<std::array<Real, 2>, N_Domain_Max> Mpop{};   // refinement codes of Pop
    std::array<std::array<Real, 2>, N_Domain_Max> Domain_Number{};  // parameter numbers of Pop, as reals
};

}  // namespace bremtok::engine

template <>
inline constexpr bool halvane::arrays::detail::Zero_Bits_Default<bremtok::engine::Magnetic_Domain_Type> = true;

namespace bremtok::engine {

// One point of a profile intensity file.
struct Spr_Point {
    Real Yobs = 0.0f, Ycal = 0.0f, Backg = 0.0f, Sigma2 = 0.0f, Ninth_Item = 0.0f;
    Integer N_Contrib = 0;
    Integer Ref_From_End_Last = 0, Ref_From_End_First = 0;
    Table<Real, 1> Contrib;
};

// The cell being constrained (a, b, c, alpha, beta, gamma) and, once constrained, its
// reciprocal metric: G*11, G*22, G*33 on the diagonal, 2 G*12, 2 G*13, 2 G*23 above it.
struct Cell_Work_Record {
    Table<Real, 1> Cell{6};
    Table<Real, 2> Metric{3, 3};
};

// ---- The records ------------------------------------------------------------------------

struct Job_Dimensions {
    Integer MaxPOINT = Standard_MaxPOINT;   // points of one pattern
    Integer MaxREFLX = Standard_MaxREFLX;   // reflections of one pattern, all phases together
    Integer MaxPARAM = Standard_MaxPARAM;   // refinable parameters
    Integer MaxOVERL = Standard_MaxOVERL;   // reflections contributing to one point
    // Set by a caller that sizes the arrays itself: the reader then reads no dimension file.
    bool Sizes_Given = false;
    // Bytes held by the job arrays, counted from the fixed part; never reset.
    std::int64_t Allocated_Memory = Fixed_Model_Bytes;
};

struct Job_Flags {
    // Shell state: survives every job reset.
    Integer Message_Unit = 6;                   // 6 the console, 34 the log file
    Text<3> OS_Tag;
    Integer Seq_Mode = 0;                       // 1 in the sequential mode
    Logical Seq_Multi_Pattern;
    Integer Seq_Count = 0;
    std::array<Logical, 4> Seq_Save_Flags{};   // keep .prf, .hkl, .mic/.str/.siz, .dis copies
    Logical Seq_Calc_Pattern;
    Logical Seq_Final_Prompt = true;
    Logical Data_File_Given;                    // the command line named pattern 1's data file
    Logical Data_Files_Unchecked;               // an editor's read: data not yet beside the job
    Logical Temp_File_Given;
    Text<512> Temp_File_Name;
    // The control file as the run opened it: the refined file replaces only that file, never
    // one saved meanwhile (none for a job the run did not read, an editor's).
    std::optional<halvane::io::File_Stamp> Control_File_Read;
    Text<70> Date_Line;
    std::array<Integer, 8> Date_Values{};       // year month day zone-minutes hour minute second ms
    Integer Clock_Start = 0;                    // clock count when the timer started
    Integer Clock_Rate = 0;                     // clock counts per second
    // File opening.
    Logical Hkl_Fallback;
    Logical Pattern_Suffix_On;
    Text<4> Pattern_Suffix;
    Integer Last_Unit = 0;
    Logical Extinction_Warning;
    Text<120> Extinction_Warning_Text;

    // Header of the control file (kept across the reset: the reader sets them before it).
    Text<150> Title;
    Logical Pcr_Debug;
    Logical Names_Taken_As_Found;  // a written control file read back: the files it names are not looked for
    Integer Debug_Unit = 0;
    Logical Single_Pattern_Layout;
    Text<512> FMT_Line;
    Text<512> FMT_Descriptor;
    Integer N_Patterns = 0;
    Table<Integer, 1> Pattern_Flag{NPATT};      // 1 refined, 0 excluded
    Table<Real, 1> W_PAT{NPATT};
    Real Start_Chi2 = 0.0f;

    // Job line, output options, refinement control.
    Integer Nph = 0, Dum = 0, Ias = 0, Nre = 0, Cry = 0;
    Logical Opt, Aut;
    Integer Mat = 0, Pcr = 0, NLI = 0, Rpa = 0, Sym = 0, Sho = 0;
    Integer NCY = 0;
    Real Eps = 0.0f, R_at = 0.0f, R_an = 0.0f, R_pr = 0.0f, R_gl = 0.0f;
    Integer Pattern_To_Plot = 0;
    Real Max_Dsig = 0.0f;                       // largest weighted residual of the last integrated summary
    Integer N_Refined_Params = 0;

    // Linear restraints.
    Table<Text<8>, 1> Lres_Name{N_LINC};
    Table<Integer, 1> Lres_Count{N_LINC};
    Table<Real, 1> Lres_Value{N_LINC};
    Table<Real, 1> Lres_Sigma{N_LINC};
    Table<Real, 2> Lres_Coef{10, N_LINC};
    Table<Integer, 2> Lres_Par{10, N_LINC};
    Table<Real, 1> Lres_Calc{N_LINC};       // calculated value, set each cycle

    // Kept by the code decoding and the cycles.
    Integer Cycle_Number = 0;                   // advanced whenever the model changes
    Integer Maximum_Lcode = 0;                  // highest parameter number in use
    Logical Codes_Decoded;
    Integer Conv_By_Shifts = 0;                 // 1 converge by shifts, 0 by the change of chi2
    Integer Uij_Converted = 0;
    Logical Asymmetry_Quadrature_Ready;
    Logical Comm_Format;                    // the control file begins with a COMM title line
    Real Chi2_First = 0.0f;
    Real WSS_Total = 0.0f;
    Real Cond_Number = 0.0f;
    Real Chi2_Linear = 0.0f;
};

struct Job_Error {
    Logical Error_Flag;
    Text<512> Error_Text;
    Text<512> Last_File_Name;
    // Control-file reading: shared with FindFMT.
    Integer Read_Error_Code = 0;
    Integer Line_Number = 0;
    Integer N_Error_Lines = 0;
    Table<Text<512>, 1> Error_Lines{N_Error_Line_Max};  // a file name runs whole
    // The end of the run could not save the refined control file (the text says why).
    Logical Save_Failed;
    Text<512> Save_Failure;
};

struct Pattern_Setup {
    // File names: entry 0 of Data_File_Name is the control-file code.
    Table<Text<512>, 1> Data_File_Name{Bounds{0, NPATT}};
    Table<Text<6>, 1> Data_File_Ext{NPATT};
    // Pattern 1's data file as the control file names it, when the command line named another:
    // the rewritten control file keeps the user's own name.
    Text<512> Data_File_In_Control;
    // Rare: a resolution file, a profile-points file, a Laue histogram, VARY and FIX lines are each
    // some jobs' only (80 entries of 512 characters a table).
    Rare_Table<Text<512>, 1> Irf_File{NPATT};
    Rare_Table<Text<512>, 1> Spr_File{NPATT};

    // Job items.
    Table<Integer, 1> Job{NPATT}, Npr{NPATT}, Nba{NPATT}, Nex{NPATT}, Nsc{NPATT}, Nor{NPATT};
    Table<Integer, 1> Iwg{NPATT}, Ilo{NPATT}, Res{NPATT}, Ste{NPATT}, Uni{NPATT}, Cor{NPATT}, Anm{NPATT};
    Table<Logical, 1> Int{NPATT};
    Table<Logical, 1> Neutron_Pattern{NPATT};
    Table<Weighting_Scheme, 1> WGHT;        // dynamic: N_Patterns elements
    Table<Integer, 1> Bkg_Sign{NPATT};

    // Output options.
    Table<Integer, 1> Ipr{NPATT}, Ppl{NPATT}, Ioc{NPATT}, Ls1{NPATT}, Ls2{NPATT}, Ls3{NPATT};
    Table<Integer, 1> Prf{NPATT}, Ins{NPATT}, Hkl{NPATT}, Fou{NPATT}, Ana{NPATT};
    Table<Real, 1> Dum_Factor{NPATT};

    // Instrument and range lines.
    Table<Real, 1> Lambda1{NPATT}, Lambda2{NPATT};
    Table<Real, 2> Lambda_Weight{2, NPATT};
    Table<Integer, 1> Ratio_Negative{NPATT};    // selects the second-wavelength width lines
    Table<Real, 1> Bkpos{NPATT}, Wdt{NPATT}, Cthm{NPATT}, Rpolarz{NPATT};
    Table<Real, 2> muR{2, NPATT};
    Table<Real, 1> AsyLim{NPATT};
    Table<Integer, 1> Iabscor{NPATT};
    Table<Real, 1> Thmin{NPATT}, Step{NPATT}, Thmax{NPATT}, PSD{NPATT}, Sent0{NPATT};
    Table<Real, 1> Plot_Min{NPATT}, Plot_Max{NPATT};
    // The widths of the phase last set up in the pattern: U, V, W by wavelength, and X, Y of
    // profile function 7.
    Table<Real, 3> Halfwidth_UVW{3, 2, NPATT};
    Table<Real, 2> Shape_XY{2, NPATT};
    Table<Real, 1> Data_Norm_Factor{NPATT};

    // Background points and excluded regions.
    Table<Real, 2> Bkg_Pos{IBACP, NPATT};
    Table<Logical, 1> Bkg_Refined{NPATT};
    Table<Real, 2> Excl_Low{IEXCL, NPATT}, Excl_High{IEXCL, NPATT};

    // Additional scattering factors.
    Table<Text<4>, 2> Scat_Name{N_SPE, NPATT};
    Table<Real, 3> Scat_Value{2, N_SPE, NPATT};
    Table<Integer, 2> Scat_Type{N_SPE, NPATT};
    Table<Real, 3> Scat_Coef{N_FORM, N_SPE, NPATT};
    Table<Real, 3> Scat_X{N_FORM, N_SPE, NPATT};
    Table<Integer, 2> Scat_Count{N_SPE, NPATT};
    Table<Real, 2> Scat_Extra_X{N_FORM, NPATT}, Scat_Extra_Y{N_FORM, NPATT};
    Table<Integer, 1> N_Scat_Entries{NPATT};    // abs(Nsc): the entries of the pattern

    // Global-parameter lines.
    Table<Integer, 1> MORE{NPATT};
    Table<Real, 1> TwoTheta_Bank{NPATT};
    Table<Real, 1> Dtt1_Total{NPATT}, Dtt2_Total{NPATT}, Dtt1t_Total{NPATT}, Dtt2t_Total{NPATT};
    Table<Integer, 1> N_Bkg_Profiles{NPATT};
    Table<Text<9>, 2> Bkg_Profile_File{N_Bkg_Profile_Max, NPATT};
    Table<Real, 1> Bkg_Window{NPATT};

    // Laue block.
    Table<Integer, 1> Laue_Sets{NPATT}, Inc_Spect{NPATT}, Abs_Model{NPATT}, Det_Eff{NPATT};
    Table<Real, 1> Delta_Stl{NPATT};
    Table<Text<512>, 2> Laue_File;          // dynamic: (files of the first Laue pattern, NPATT)
    Table<Real, 1> Lambda_Min{NPATT}, Lambda_Max{NPATT}, Lambda_Norm{NPATT};
    Rare_Table<Text<512>, 1> Histogram_File{NPATT};
    Table<Real, 2> Spectrum_Histogram;      // dynamic: wavelengths of the fixed histogram (point, pattern)
    Table<Integer, 1> Histogram_Points{NPATT};
    Table<Logical, 1> Laue_Multiphase{NPATT};

    // VARY and FIX look-ahead lines.
    Rare_Table<Text<512>, 1> Vary_Line{NPATT}, Fix_Line{NPATT};
    Table<Logical, 1> Has_Vary{NPATT}, Has_Fix{NPATT};

    // Filled by the data-file readers and the set-up.
    Table<Integer, 1> NPTS{NPATT};              // points read
    Table<Integer, 1> Constant_Step{NPATT};     // 1: points at Thmin + (i - 1) Step
    Table<Real, 1> Ymax{NPATT};             // largest observed intensity
    Table<Real, 1> TSAMP{NPATT};            // sample temperature (kelvin)
    Table<Integer, 1> Pattern_Numor{NPATT};     // run number of the data
    Table<Integer, 1> Anode_Index{NPATT};
    Table<Integer, 1> Calc_Mode{NPATT};         // 0 at program start only: the reset leaves it
    Table<Real, 1> Cnt_Factor{NPATT};       // variance factor for Iwg = 1
    Table<Logical, 1> Ds_Geometry_Flag{NPATT}, Bac_File_Flag{NPATT};
    Table<Integer, 1> Xray_Data_Flag{NPATT};
    Table<Logical, 1> Bk_All_Points{NPATT}, Bkg_File{NPATT};
};

struct Pattern_Globals {
    Table<Real, 2> Pattern_Par{NGL, NPATT};
    Table<Real, 2> Pattern_Par_Code{NGL, NPATT};
    Table<Integer, 2> Pattern_Par_Number{NGL, NPATT};
};

// Dynamic: MaxPOINT x N_Patterns.
struct Pattern_Points {
    Table<Real, 2> TXV, Y, VAR, YC, BK;     // VAR has at least two columns
    Table<Integer, 2> KR, IWW;
};

// Dynamic: MaxREFLX x N_Patterns, except Code_ph (MaxREFLX x NPATT) and Mhv (3 x MaxREFLX x N_Patterns).
struct Pattern_Reflections {
    Table<Logical, 2> SPEC_REF;
    Table<Integer, 2> IREFS;
    // Written only for single-crystal data: empty (blank) until then, no page until written.
    Table<Inline_Text<60>, 2> extraSXinfo;
    Table<Integer, 2> MLT, ICOD, IHKL;
    Table<std::int8_t, 2> Code_ph;          // the phase less one (Reflection_Phase_Code)
    Table<Real, 2> FF, FHASEN, HALFL, HALFG, GAM, GGI, CCI, ALFI, BETI, SL_I, DL_I;
    Table<Real, 2> ASFA, BSFA, FOBS, SIGM, CORR;
    Table<Real, 3> REFS;                    // (reflection, 6, pattern)
    // REFS(., 3, .) of a powder reflection over its intensity-correction factor: what stays as the
    // reflection moves (multiplicity and layer multiplicity, or a file's F with Irf 2); the cycles
    // form REFS(., 3, .) anew from it at each position.
    Table<Real, 2> Position_Free_Factor;
    Table<std::complex<float>, 3> Mhv;      // magnetic structure-factor vector (3, reflection, pattern)
    // Reflection counts of each phase in each pattern (fixed).
    Table<Integer, 2> Nref_Phase{NPHT, NPATT};  // powder reflections
    Table<Integer, 2> Nref_Xtal{NPHT, NPATT};   // integrated-intensity reflections
    // Counts and sums of the integrated data of each phase in each pattern, as read.
    Table<Integer, 2> Nobs_Xtal{NPHT, NPATT}, Nobs_Xtal_Nuc{NPHT, NPATT}, Nobs_Xtal_Sat{NPHT, NPATT};
    Table<Real, 2> SumF_Xtal{NPHT, NPATT}, SumF2_Xtal{NPHT, NPATT}, SumF2w_Xtal{NPHT, NPATT};
    Table<Real, 2> SumF_Xtal_Nuc{NPHT, NPATT}, SumF2_Xtal_Nuc{NPHT, NPATT}, SumF4w_Xtal_Nuc{NPHT, NPATT};
    Table<Real, 2> SumF_Xtal_Sat{NPHT, NPATT}, SumF2_Xtal_Sat{NPHT, NPATT}, SumF4w_Xtal_Sat{NPHT, NPATT};
    Table<Real, 2> Variance_Sum_Xtal{NPHT, NPATT}, Mean_Variance_Xtal{NPHT, NPATT};
    // Flipping ratios: the sums of R and of (R/sigma)^2 over the counted ratios.
    Table<Real, 2> Sum_Flip_Xtal{NPHT, NPATT}, Sum_wFlip2_Xtal{NPHT, NPATT};
};

// The phase of reflection i of pattern n as its single-crystal data gave it. Code_ph holds it
// less one: a table fresh or reset reads phase 1 everywhere without a byte of it written (its
// fixed extent is megabytes, and a fill of ones touched every page of it at each job).
inline Integer Reflection_Phase_Code(const Pattern_Reflections& r, Integer i, Integer n)
{
    return static_cast<Integer>(r.Code_ph(i, n)) + 1;
}
inline void Set_Reflection_Phase_Code(Pattern_Reflections& r, Integer i, Integer n, Integer phase)
{
    r.Code_ph(i, n) = static_cast<std::int8_t>(phase - 1);
}

struct Phase_Setup {
    // Phase header.
    Table<Text<164>, 1> Phase_Name{NPHT};
    // How a converter carried the phase's structure file to its setting; a comment line when set.
    Table<Text<200>, 1> Phase_Note{NPHT};
    Table<Logical, 1> Mag_Only{NPHT};
    Table<Integer, 1> Nat{NPHT}, Dis{NPHT}, Ang{NPHT}, Mom{NPHT};
    Table<Integer, 1> Jbt{NPHT}, Isy{NPHT}, Str{NPHT}, Furth{NPHT}, Nvk{NPHT}, More{NPHT};
    Table<Real, 1> ATZ{NPHT};
    Table<Real, 1> Occ_Factor{NPHT};            // occupancy of the first site times M / m, set by the set-up
    Table<Integer, 1> Jvi{NPHT}, Jdi{NPHT}, Hel{NPHT}, Sol{NPHT}, Ter{NPHT}, N_Domains{NPHT};
    Table<Integer, 2> Irf{NPHT, NPATT}, Npr{NPHT, NPATT}, Jtyp{NPHT, NPATT};
    Table<Integer, 2> Nsp_Ref{NPHT, NPATT}, Ph_Shift{NPHT, NPATT};
    Table<Real, 2> Pr1{NPHT, NPATT}, Pr2{NPHT, NPATT}, Pr3{NPHT, NPATT};
    Table<Real, 2> Brind{NPHT, NPATT}, RMua{NPHT, NPATT}, RMub{NPHT, NPATT}, RMuc{NPHT, NPATT};
    Table<Integer, 2> Contributes{NPHT, NPATT};
    Table<Logical, 1> Shubnikov_Group{NPHT};
    Table<Logical, 1> Mag_Symmetry_Below{NPHT};
    Table<Text<1>, 1> Nvk_Negative{NPHT};   // "Y" when Nvk was given negative
    Table<Real, 1> Max_Dist{NPHT}, Max_Angle{NPHT};
    Table<Text<3>, 1> Bvs_Word{NPHT};
    Table<Integer, 1> N_Cations{NPHT}, N_Anions{NPHT};
    Table<Real, 1> Bvs_Tolerance{NPHT};
    Table<Text<4>, 2> Cation_Names{16, NPHT}, Anion_Names{16, NPHT};
    Table<Text<20>, 1> Spg_Symbol{NPHT};
    Table<Integer, 1> Symmetry_Source{NPHT};    // 0 symbol, 1 Hall symbol, 2 operators in the file
    Table<halvane::symmetry::Space_Group_Type, 1> Spg{NPHT};
    Table<halvane::magnetic::Magnetic_Space_Group_Type, 1> MSpg{NPHT};
    // NPHT x N_Mag_Group_Line_Max lines, almost all unused: the table comes with the first line
    // stored (Store_Mag_Group_Line), and each line holds its characters only once written.
    Table<halvane::text::Lazy_Fixed_Text<256>, 2> Mag_Group_Lines;
    Table<Integer, 1> N_Mag_Group_Lines{NPHT};
    Integer Mag_Group_Rows_Written = 0;         // highest row of Mag_Group_Lines written since the reset
    Table<Real, 1> Symm_Factor{NPHT};
    Table<Integer, 1> Symm_Factor_Sq{NPHT};
    // Job-wide flags of the phases.
    Logical Has_Soft_Constraints;
    Logical Any_Domains;
    Logical Irf4_Used;

    // Symmetry block.
    Table<Integer, 1> Nsym{NPHT}, Cen{NPHT}, Laue{NPHT}, MagMat{NPHT}, N_Bas{NPHT}, DepMat{NPHT};
    Table<Integer, 2> Bas_Imag_Flag{NBASIS, NPHT};
    Integer Total_Ireps = 0;
    Table<Integer, 2> Sym_Rot_Index{NPHT, N_EQ};
    Table<Real, 3> Sym_Trans{NPHT, N_EQ, 3};
    Table<Integer, 3> Mag_Rot_Index{NPHT, NMAGM, N_EQ};
    Table<Real, 3> Mag_Phase{NPHT, NMAGM, N_EQ};
    Table<Integer, 3> Dep_Rot_Index{NPHT, NMAGM, N_EQ};
    Table<Real, 3> Dep_Phase{NPHT, NMAGM, N_EQ};
    Table<Real, 4> Bas_Real{3, NBASIS, NIREPS, N_EQ};
    Table<Real, 4> Bas_Imag{3, NBASIS, NIREPS, N_EQ};
    Table<Integer, 2> Time_Rev{NPHT, N_EQ + 1};   // kept operators, then one for the centre
    Table<Logical, 1> Fixed_Operators{NPHT};

    // Atom-line dispatch.
    Table<Real, 3> Multicell_Matrix{3, 3, NPHT};
    Table<Real, 2> Multicell_Origin{3, NPHT};

    // Soft constraints.
    Rare_Table<Text<6>, 3> Dis_Labels{2, NPHT, NCONST};
    Table<Integer, 2> Dis_Rot{NPHT, NCONST};
    Table<Real, 3> Dis_Trans{3, NPHT, NCONST};
    Table<Real, 2> Dis_Value{NPHT, NCONST}, Dis_Sigma{NPHT, NCONST};
    Table<Integer, 3> Dis_Atoms{2, NPHT, NCONST};
    Rare_Table<Text<6>, 3> Ang_Labels{3, NPHT, NCONST};
    Table<Integer, 3> Ang_Rot{2, NPHT, NCONST};
    Table<Real, 4> Ang_Trans{3, 2, NPHT, NCONST};
    Table<Real, 2> Ang_Value{NPHT, NCONST}, Ang_Sigma{NPHT, NCONST};
    Table<Integer, 3> Ang_Atoms{3, NPHT, NCONST};
    Rare_Table<Text<6>, 2> Mom_Label{NPHT, NCONST};
    Table<Real, 2> Mom_Value{NPHT, NCONST}, Mom_Sigma{NPHT, NCONST};
    Table<Real, 2> Dis_Calc{NPHT, NCONST}, Ang_Calc{NPHT, NCONST}, Mom_Calc{NPHT, NCONST};  // set each cycle
    // Per phase, set each cycle over the restraints applied: mean weighted squared residual, rms
    // residual and count (0, 0, 0 when none applied).
    Table<Real, 1> Dis_Chi2{NPHT}, Dis_Rms{NPHT}, Ang_Chi2{NPHT}, Ang_Rms{NPHT}, Mom_Chi2{NPHT}, Mom_Rms{NPHT};
    Table<Integer, 1> Dis_Count{NPHT}, Ang_Count{NPHT}, Mom_Count{NPHT};

    // Phase commands.
    // Lazy: only the commands of the phases read hold their characters.
    Table<halvane::text::Lazy_Fixed_Text<512>, 2> Phase_Commands{N_Commands_Max, NPHT};  // a file name runs whole
    Table<Integer, 1> N_Commands{NPHT};
    Integer Content_Count = 0;
    Table<Text<2>, 1> Content_Symbol{16};
    Table<Integer, 1> Content_Number{16}, Content_Z{16};
    Table<Logical, 1> Has_Content{NPHT};
    Table<Integer, 2> NN_Grid{3, NPHT};
    Table<Integer, 1> Layer_Axis{NPHT}, Layer_Order{NPHT};
    Table<Logical, 1> Mag_Merge{NPHT}, Eff_Moment{NPHT}, Save_Mag_Strf{NPHT};
    Table<Integer, 1> Mag_Domain_Index{NPHT};
    Table<Magnetic_Domain_Type, 1> Mag_Domains{3};
    Table<halvane::text::Lazy_Fixed_Text<512>, 2> Hkl_File{NPHT, NPATT};

    // Propagation vectors.
    Table<Real, 3> Kvec{NPHT, N_EQ, 3};
    Table<Real, 3> Kvec_Code{NPHT, N_EQ, 3};
    Table<Integer, 3> Kvec_Number{NPHT, N_EQ, 3};   // parameter numbers of the components
    Table<Logical, 1> K_Not_Equivalent{NPHT};
    Table<Logical, 2> Kvec_Minus_Equiv{NPHT, N_EQ};  // 2k is a reciprocal-lattice vector
    Table<Logical, 1> Kvec_Used{N_EQ};               // of the phase last set up: a -k repeating a k is not

    // Kept by the set-up, the structure factors and the listings.
    Table<halvane::cells::Cell_Type, 1> Phase_Cell{NPHT};
    Table<Logical, 1> Cell_Built{NPHT};        // Phase_Cell holds the first constrained cell
    Table<Logical, 1> Mag_Space_Group_Phase{NPHT};
    Table<Logical, 1> No_Atom_Codes{NPHT};
    Table<Logical, 1> Phase_Excluded{NPHT};     // contributes to no refined pattern
    Table<Integer, 1> Atom_Extra_Lines{NPHT};   // 0 to 3: extra lines of the phase's atom blocks
    Table<Integer, 1> Moments_Ready{NPHT}, Mode_Positions_Ready{NPHT};
    Table<Integer, 1> MagPh_Folded{NPHT};       // modulated phases: MagPh folded this cycle
    Table<Integer, 1> Phase_Atom_Param_Count{NPHT};
    Table<Real, 1> Phase_Scale_Ratio{NPHT};
    Table<Real, 3> Saved_Cell_Limits{2, 6, NPHT};
    Table<Integer, 1> Calc_Mode_Phase{NPHT};
    Table<Real, 2> Dlim{NPHT, NPATT};          // lower d-spacing limit
    Table<Real, 2> Cell_Volume{NPHT, NPATT};
    Table<Real, 2> Cell_Volume_Variance{NPHT, NPATT};   // of the refined cell, set each cycle
    Table<Real, 2> Scale_Variance{NPHT, NPATT};         // of the scale factor (slot 1)
    Table<Real, 2> R_Bragg{NPHT, NPATT};
    Table<Real, 2> Chi2_Xtal{NPHT, NPATT};
    Table<Real, 3> Moment_Components{3, N_Moment_Atom_Max, NPHT};
    Table<Real, 3> Moment_Sigmas{3, N_Moment_Atom_Max, NPHT};
};

struct Phase_Pattern_Params {
    Table<Real, 3> Phase_Par{NPHT, MPAR, NPATT};
    Table<Real, 3> Phase_Par_Code{NPHT, MPAR, NPATT};
    Table<Integer, 3> Phase_Par_Number{NPHT, MPAR, NPATT};
    Table<Integer, 1> Phase_Par_Base{NPHT};     // last slot before the special-reflection slots

    Table<Integer, 2> Num_ScaleFact{NPHT, NPATT};
    Table<Integer, 1> Strain_Model{NPHT}, Size_Model{NPHT}, Ext_Model{NPHT};
    Table<Text<80>, 1> Cell_Info{NPHT};
    Table<Real, 3> Cell_Pattern{6, NPHT, NPATT};
    Table<Integer, 2> PO_Naxes{NPHT, NPATT}, PO_Int_Steps{NPHT, NPATT};
    Table<Real, 4> PO_Direction{4, 5, NPHT, NPATT};
    Table<Integer, 1> ModS{NPHT};
    Table<Real, 2> Shift_Axis{4, NPHT};
    Table<Integer, 3> Shift_Condition{5, N_Cond_Max, NPHT};
    Table<Integer, 1> N_Shift_Zero_Cond{NPHT};  // shift conditions with n1 = n2 = n3 = 0, counted by the set-up
    Table<Real, 2> Platelet_Vector{4, NPHT};
    Table<Integer, 3> Size_Condition_Int{3, N_Cond_Max, NPHT};
    Table<Real, 3> Size_Condition_Real{5, N_Cond_Max, NPHT};
    Table<Integer, 1> N_Size_Zero_Cond{NPHT};
    Table<Real, 2> Strain_Axis{4, NPHT};
    Rare_Table<Text<14>, 2> Furth_Label{N_Amplitude_Max, NPHT};
    Table<Integer, 4> Special_Hkl;              // dynamic: (4, reflection, NPHT, NPATT), when first needed
    Cell_Work_Record Cell_Work;
};

struct Phase_Atoms {
    Table<Text<6>, 1> Atom{NATS};
    Table<Text<4>, 1> Typ{NATS};
    Table<Text<80>, 1> Atom_Comment{NATS};
    Table<Integer, 1> Mag{NATS}, Vek{NATS}, N_t{NATS}, Spc{NATS}, In{NATS}, Fin{NATS}, Nki{NATS};
    Table<Real, 2> Atom_Par{NATS, NAT_P};
    Table<Real, 2> Atom_Code{NATS, NAT_P};
    Table<Integer, 2> Atom_Par_Number{NATS, NAT_P};
    Table<Integer, 2> Dep{NATS, N_Harmonic_Max}, Dvek{NATS, N_Harmonic_Max};
    Table<Integer, 2> Mag_Vector_Used{NPHT, N_EQ};
    Table<Integer, 2> Mod_Vector_Used{NPHT, Bounds{0, N_EQ}};
    Table<Integer, 1> Atom_Mult{NATS};          // site multiplicity, set by the set-up
    Table<Integer, 1> Imag{NATS};               // magnetic form-factor number, set by the set-up
    Table<Real, 1> Cov_Radius{NATS};            // covalent radius (angstrom), set by the set-up
    Table<Logical, 2> Angle_Read_In_Radians{NATS, NAT_P};  // rigid-body angle slots turned from radians by the reader

    // Form-factor objects.
    Integer N_Sash = 0;
    Table<Sash_Term, 1> Sash_Terms{N_Sash_Max};
    Integer N_Local_Frame = 0;
    Table<Local_Frame, 1> Local_Frames{N_Local_Frame_Max};

    // Symmetry modes.
    Table<Integer, 1> N_vector_modes{NPHT}, N_Mag_Modes{NPHT}, N_Amp{NPHT}, N_Mag_Amp{NPHT};
    Table<Mode_Vector, 2> Pol_Vector;       // dynamic: (modes of phase 1, phases)
    Table<Mode_Vector, 2> Mag_Pol_Vector;
    Table<Integer, 2> Amp_Select{NATS, NPHT};
    Rare_Table<Text<14>, 2> Amp_Name{N_Amplitude_Max, NPHT};
    Table<Real, 2> Amp_Value{N_Amplitude_Max, NPHT}, Amp_Code{N_Amplitude_Max, NPHT};
    Table<Real, 1> Max_Amplitude{NPHT};
    Table<Logical, 1> Max_Amplitude_Given{NPHT};
    Table<Real, 1> Mag_Max_Amplitude{NPHT};
    Table<Logical, 1> Mag_Max_Amplitude_Given{NPHT};
    Logical Symmetry_Modes_Read;
};

// Dynamic arrays of the refined parameters, and the job's final chi-square.
struct Refined_Parameters {
    Table<Text<20>, 1> NAMPAR;
    Table<Integer, 1> ILI, NUMPAR, JPOUT, IANA;
    Table<Real, 1> SHF, VLIM1, VLIM2;
    Table<Logical, 1> VL_Ch;
    Table<Real, 1> DERIV, VX, DVX;
    Table<Real, 1> VALX, SVALX;             // 0..MaxPARAM
    Table<Real, 2> RJAC;                    // MaxPARAM x MaxPARAM
    Table<Real, 1> TANN, TANN2, HSS;        // MaxOVERL
    Table<Real, 2> DERSTO;                  // MaxOVERL x MaxPARAM
    Table<Real, 2> SOLUC;                   // MaxPARAM x NSOL
    Real Global_Chi2 = 0.0f;
};

// Instrumental resolution of each pattern, from its resolution file.
struct Resolution_Tables {
    Table<Logical, 1> Irf_Lambda{NPATT}, Irf_Cthm{NPATT}, Irf_Rpolarz{NPATT};
    Table<Real, 1> Zero_i{NPATT}, Dtt1_i{NPATT}, Dtt2_i{NPATT}, Bank_Angle_i{NPATT};
    Table<Real, 1> Zerot_i{NPATT}, Dtt1t_i{NPATT}, Dtt2t_i{NPATT}, xcross_i{NPATT}, wcross_i{NPATT};
    Table<Real, 1> Sig2_i{NPATT}, Sig1_i{NPATT}, Sig0_i{NPATT};
    Table<Real, 1> Gam2_i{NPATT}, Gam1_i{NPATT}, Gam0_i{NPATT};
    Table<Real, 1> Alph0_i{NPATT}, Alph1_i{NPATT}, Beta0_i{NPATT}, Beta1_i{NPATT};
    Table<Real, 1> Alph0t_i{NPATT}, Alph1t_i{NPATT}, Beta0t_i{NPATT}, Beta1t_i{NPATT};
    Table<Logical, 1> Sig_Gam_Table{NPATT}, Alf_Bet_Table{NPATT};
    // Title of the file last opened, and whether it stays open on unit 13 for the next pattern.
    Text<132> Irf_Title;
    Logical Irf_Open;
    Table<Logical, 1> Irf_Range{NPATT}, Irf_Geom{NPATT}, Irf_Asym{NPATT}, Irf_Shift_List{NPATT};
    Table<Real, 2> U_inst{2, NPATT}, V_inst{2, NPATT}, W_inst{2, NPATT};   // (wavelength, pattern)
    Table<Real, 2> X_inst{2, NPATT}, Y_inst{2, NPATT}, Z_inst{2, NPATT};
    Table<Integer, 1> Irf_Npts{NPATT};
    Table<Real, 2> Irf_Pos{N_Irf_Row_Max, NPATT}, Irf_Sig{N_Irf_Row_Max, NPATT}, Irf_Gam{N_Irf_Row_Max, NPATT};
    Table<Real, 2> Irf_SL{N_Irf_Row_Max, NPATT}, Irf_DL{N_Irf_Row_Max, NPATT};
    Table<Real, 2> Irf_Alf{N_Irf_Row_Max, NPATT}, Irf_Bet{N_Irf_Row_Max, NPATT}, Irf_Shift{N_Irf_Row_Max, NPATT};
    Table<Real, 1> Tof_Range_Min{NPATT}, Tof_Range_Max{NPATT};   // microseconds
};

// Scattering data of each pattern and species, as the structure factors use them.
struct Scattering_Tables {
    Table<Text<4>, 2> Species_Name{N_SPE, NPATT};
    Table<Integer, 1> Species_Count{NPATT};
    Table<Integer, 2> Species_Kind{N_SPE, NPATT};
    Table<Integer, 2> Form_Table_Count{N_SPE, NPATT};
    Table<Integer, 2> Atom_Species{NATS, NPATT};
    Table<Integer, 2> Atom_Mag_Species{NATS, NPATT};    // magnetic species (neutron patterns)
    Table<Real, 3> Form_Coeff{N_FORM, N_SPE, NPATT};
    Table<Real, 3> Form_Table_X{N_FORM, N_SPE, NPATT};
    Table<Real, 2> Scatt_Real{N_SPE, NPATT}, Scatt_Imag{N_SPE, NPATT};
    Table<Real, 2> Form_Points_S{N_FORM, NPATT}, Form_Points_F{N_FORM, NPATT};
};

struct Search_Settings {
    Real T_ini = 0.0f, Anneal = 0.0f, Accept = 0.0f;
    Logical Accept_Negative;
    Integer NumTemps = 0, NumThCyc = 0, InitConf = 0, NAlgor = 0;
    std::array<Integer, 8> Seed_Random{};
    Integer Nconfg = 0;                         // NCyclM on the annealing lines
    Integer Nsolu = 0, Num_Ref = 0, Nscalef = 0, ISwap = 0;
    Integer Var_Real_Imag = 0;
    std::array<Integer, 12> Real_Imag_Switch{};
    std::array<Real, NSOL> Best_Costs{};        // costs of the kept solutions, best first
    // Profile intensity file.
    Integer Spr_N_Points = 0, Spr_Neff = 0;
    Text<6> Spr_X_Unit;
    Real Spr_Sum_Yobs = 0.0f, Spr_Mean_Sigma2 = 0.0f;
    Table<Spr_Point, 1> Spr_Points;         // dynamic: one record per point
};

struct Xtal_Settings {
    Real Lambda = 0.0f;
    Integer itypd = 0, ipow = 0;
    Real Polarp = 0.0f, Polarm = 0.0f;
    Logical UB_Given;
    Table<Real, 2> UB_mat{3, 3};
    // Per phase and pattern, from the phase's integrated-intensity file.
    Table<Real, 2> Phase_Lambda{NPHT, NPATT};
    Table<Integer, 2> Phase_itypd{NPHT, NPATT}, Phase_ipow{NPHT, NPATT}, Phase_Ext_Switch{NPHT, NPATT};
    Integer Nuclear_SF_Flag = 0;
    Table<Logical, 1> Phase_UB_Given{NPHT};
    Table<Real, 3> Phase_UB{3, 3, NPHT};
};

// Agreement statistics of each pattern over all non-excluded points (_All) and over the
// points with Bragg contributions (_Bragg), with the cycle's job-wide point indices.
struct Pattern_Statistics {
    Table<Real, 1> SumYdif_All{NPATT}, SumYdif_Bragg{NPATT};
    Table<Real, 1> SumYobs_All{NPATT}, SumYobs_Bragg{NPATT};
    Table<Real, 1> SumYcal_All{NPATT}, SumYcal_Bragg{NPATT};
    Table<Real, 1> SumwYobsSQ_All{NPATT}, SumwYobsSQ_Bragg{NPATT};
    Table<Real, 1> Residual_All{NPATT}, Residual_Bragg{NPATT};
    Table<Real, 1> SumYnet_All{NPATT}, SumYnet_Bragg{NPATT};
    Table<Real, 1> SumwYnetSQ_All{NPATT}, SumwYnetSQ_Bragg{NPATT};
    Table<Real, 1> Deviance_All{NPATT}, Deviance_Bragg{NPATT};
    Table<Real, 1> Inv_Calc_Sixth_All{NPATT}, Inv_Calc_Sixth_Bragg{NPATT};
    Table<Real, 1> DW_Stat_All{NPATT}, DW_Stat_Bragg{NPATT};
    Table<Real, 1> Rp_All{NPATT}, Rp_Bragg{NPATT};
    Table<Real, 1> Rwp_All{NPATT}, Rwp_Bragg{NPATT};
    Table<Real, 1> Rp_Net_All{NPATT}, Rp_Net_Bragg{NPATT};
    Table<Real, 1> Rwp_Net_All{NPATT}, Rwp_Net_Bragg{NPATT};
    Table<Real, 1> Dof_All{NPATT}, Dof_Bragg{NPATT};
    Table<Real, 1> Rexp_All{NPATT}, Rexp_Bragg{NPATT};
    Table<Real, 1> Chi2_All{NPATT}, Chi2_Bragg{NPATT};
    Table<Real, 1> Dev_Star_All{NPATT}, Dev_Star_Bragg{NPATT};
    Table<Real, 1> DW_Exp_All{NPATT}, DW_Exp_Bragg{NPATT};
    Table<Real, 1> N_Sigma_GoF_All{NPATT}, N_Sigma_GoF_Bragg{NPATT};
    Table<Real, 1> Scor_All{NPATT}, Scor_Bragg{NPATT};
    Table<Real, 1> Rexp_Net_All{NPATT}, Rexp_Net_Bragg{NPATT};
    Table<Integer, 1> NPTS_KR{NPATT}, NPTS_Bragg{NPATT};
    Integer Refl_First_Cur = 0, Refl_Last_Cur = 0;
};

// The end-of-run Bragg statistics of each phase in each pattern, indexed (pattern, phase): filled
// by the reflection pass of the end of the run, read by the weight fractions, the sequential
// summary and the analysis of the refinement (which replaces Sum_Iobs by the phase fraction for
// phases whose Irf is not 4).
struct Phase_Bragg_Statistics {
    Table<Real, 2> R_Bragg{NPATT, NPHT}, R_F{NPATT, NPHT};   // percent
    Table<Real, 2> Sum_Iobs{NPATT, NPHT}, Chi2_Bragg{NPATT, NPHT};
};

// ---- Work tables of the run --------------------------------------------------------------

// Work tables of the set-up and the integrated-intensity stages: the intensity corrections of
// each pattern (reset to kind 1, model 1 and values 1.0). The stages add their own tables of
// the resolution set-up here; the job reset starts the whole record afresh.
struct Setup_Work_Tables {
    Table<Integer, 1> Cor_Kind{NPATT}, Cor_Model{NPATT};
    Table<Integer, 1> Cor_Count{NPATT};
    Table<Real, 2> Cor_Value{NPRC, NPATT}, Cor_Second{NPRC, NPATT};
    Table<Integer, 1> Phase_Form_Lookup{NPHT};  // scattering-factor look-up, cleared before each phase
    // The observed-data reader between patterns: the data file stays open on unit 4 while the
    // next pattern names the same file (successive banks).
    Logical Data_File_Open;
    Integer Data_Set_Number = 0;
    Real fac_y = 1.0f, X_Factor = 1.0f;     // multipliers of intensities and abscissae
    // Additional background profiles (point, profile, pattern), allocated when first needed.
    Table<Real, 3> Add_Back_Profiles;
    Table<Logical, 1> Cor_Polynomial{NPATT};    // Cor_Value(1..Cor_Count) are polynomial coefficients
    // Occupancy times the general over the site multiplicity, for the atoms of the phase last listed.
    Table<Real, 1> Occ_Ratio{NATS};
};

// Tables of the form-factor objects (ELLI, CYLI, PARA ...), filled by the structure-factor
// stage, which adds them here; the job reset starts the whole record afresh.
inline constexpr Integer N_Form_Objects = 100;  // atom rows that may hold a user object
struct Form_Factor_Object_Tables {
    Integer Object_Cycle = 0;                   // Cycle_Number the set-up flags belong to
    Logical Object_Header_Written;
    Table<Logical, 1> Object_Ready{N_Form_Objects};
    Table<Real, 2> Object_Values{12, N_Form_Objects};      // columns 19-24, then 26-31
    Table<Real, 3> Object_Rotation{3, 3, N_Form_Objects};  // (row, column, atom row)
};

// Numerical peak profiles of the cycle and the output stages.
struct Profile_Work_Tables {
    Integer Numprof_Points = 0;
    Integer Numprof_Columns = 0;
    Table<Real, 1> Numprof_Positions{INPR};
    Table<Real, 1> Numprof_X{NPR};
    Table<Real, 2> Numprof_Value{NPR, INPR};
    Table<Real, 2> Numprof_Extra{NPR, INPR};
};

// The current peak as a per-point routine hands it to Profile_Function, the outputs that the
// dispatcher and the asymmetric shape leave for it, and the per-phase shape values of each
// pattern that the per-point routines keep current (eta, the right-hand eta, Pearson VII).
struct Profile_Arguments {
    Integer Prof_Phase = 1;
    Logical Prof_Asym_On, Prof_Asym_Mode;
    Real Prof_Delta = 0.0f, Prof_H = 0.0f, Prof_H_Right = 0.0f;
    Real Prof_Dlog = 0.0f;
    Real Prof_W_Plus = 0.0f, Prof_W_Minus = 0.0f, Prof_Offset = 0.0f;   // three-peak shape
    Real Prof_SL = 0.0f, Prof_DL = 0.0f, Prof_X = 0.0f, Prof_Pos = 0.0f;  // axial divergence
    Real Prof_dPos = 0.0f, Prof_dH = 0.0f, Prof_dEta = 0.0f, Prof_dSL = 0.0f, Prof_dDL = 0.0f;
    Real Prof_Tof_1 = 0.0f, Prof_Tof_2 = 0.0f, Prof_Tof_3 = 0.0f;   // time-of-flight shapes
    Real Prof_Tof_4 = 0.0f, Prof_Tof_5 = 0.0f, Prof_Tof_6 = 0.0f;
    Logical Tof_Lorentz_On;
    Table<Real, 2> ETA_CUR{NPHT, NPATT}, ETA_RIGHT{NPHT, NPATT};
    Table<Pearson_VII_Constants, 2> PVII{NPHT, NPATT};
};

// ---- The whole model ---------------------------------------------------------------------

struct Job_Model {
    // First, so that every fixed table below is laid in zero pages (closed by the constructor):
    // a job writes few of their pages.
    halvane::arrays::Zero_Page_Scope Fixed_Tables_Scope;
    Job_Dimensions Dimensions;
    Job_Flags Flags;
    Job_Error Error;
    Pattern_Setup Patterns;
    Pattern_Globals Globals;
    Pattern_Points Points;
    Pattern_Reflections Reflections;
    Phase_Setup Phases;
    Phase_Pattern_Params Phase_Params;
    Phase_Atoms Atoms;
    Refined_Parameters Refined;
    Resolution_Tables Resolution;
    Scattering_Tables Scattering;
    Search_Settings Search;
    Xtal_Settings Xtal;
    Pattern_Statistics Statistics;
    Phase_Bragg_Statistics Bragg_Statistics;
    Setup_Work_Tables Setup_Work;
    Form_Factor_Object_Tables Form_Factor_Objects;
    Profile_Work_Tables Profile_Work;
    Profile_Arguments Profile_Args;

    // The process start values (zero, blank, false, except the few that say otherwise).
    Job_Model();
    Job_Model(const Job_Model&) = delete;
    Job_Model& operator=(const Job_Model&) = delete;
};

namespace detail {
// The process-wide model as a plain pointer, so that Job() in the cycle's inner loops is one
// load (kept equal to the owner in job_model.cpp); null until first use.
extern Job_Model* Current_Job;
Job_Model& Make_Job();
}  // namespace detail

// The process-wide job model, made on first use.
inline Job_Model& Job()
{
    Job_Model* m = detail::Current_Job;
    return m != nullptr ? *m : detail::Make_Job();
}

// Replaces the process-wide model by one with the process start values (tests, the editor).
Job_Model& New_Job_Model();

// Puts next in place of the process-wide model and gives back the one it replaced (a second
// model read beside the job's own, as the check of a rewritten control file does).
std::unique_ptr<Job_Model> Exchange_Job_Model(std::unique_ptr<Job_Model> next);

}  // namespace bremtok::engine
