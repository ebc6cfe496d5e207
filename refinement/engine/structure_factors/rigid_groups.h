// Rigid-body and TLS groups of rigid-body phases: the group model, its set-up from the atom
// slots, and the structure factors of such phases with their derivatives.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "halvane/base/vector3d.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/structure_factors/rigid_molecule.h"

namespace bremtok::engine {

using halvane::math3d::Mat3_SP;
using halvane::math3d::Vec3_SP;

inline constexpr Integer Max_Rigid_Groups = 90;
inline constexpr Integer Tls_First_Slot = 97;  // the k-th TLS group of a phase uses 98 + 21 (k - 1) ...

// One group of the job (groups of all phases counted from the first phase).
struct Rigid_Group {
    Integer Option = 0;             // signed: negative asks for the group's listing
    Integer Ipg = 0;                // 1: centre of mass; for a satellite also its main group
    Integer Head = 0;               // atom row of the head
    Integer Ref_Group = 0, Ref_Atom1 = 0, Ref_Atom2 = 0;  // satellite: main group, atoms a and bb
    Vec3_SP Ref_Pos1{}, Ref_Pos2{};
    std::string Symbol;
    Vec3_SP Origin{}, Centre{};     // fractional origin; Cartesian centre of mass (0 unless Ipg 1)
    Real Mass = 0.0f;
    Real Theta = 0.0f, Phi = 0.0f, Chi = 0.0f;
    Mat3_SP Rot{}, Euler{}, dE_dTheta{}, dE_dPhi{}, dE_dChi{}, Rz_Chi{};
    std::array<Real, 6> T{}, L{};   // 11, 22, 33, 12, 13, 23
    std::array<Real, 9> S{};        // 11, 22, 33, 12, 13, 23, 21, 31, 32
    bool Is_Tls = false;
    Integer Tls_Base = 0;           // slot before the group's 21 TLS slots
};

// How a refined slot moves an atom: its fractional position by dx and its Cartesian offset
// from the origin of its (main) group by dw.
struct Position_Term {
    Integer Row = 0, Slot = 0;
    Vec3_SP dx{}, dw{};
};

struct Rigid_Atom {
    std::string Symbol;
    Integer Number = 0;             // label number: 0 free, 1 head, other a member
    Integer Group = 0;              // 0 for a free atom
    Real Int_R = 0.0f, Int_Theta = 0.0f, Int_Phi = 0.0f;
    Vec3_SP Cart{};                 // group atom: offset w from the group origin; free atom: Cr_Orth x
    Vec3_SP Tls_Offset{};           // TLS atom: position relative to the TLS centre
    Integer Tls_Group = 0;          // group whose T, L, S act on the atom (0: none)
    std::vector<Position_Term> Terms;  // every slot that moves the atom's position
};

struct Rigid_Body_State {
    std::vector<Rigid_Group> Groups = std::vector<Rigid_Group>(Max_Rigid_Groups + 1);
    std::vector<Rigid_Atom> Atoms = std::vector<Rigid_Atom>(NATS + 1);
    Integer Group_Count = 0;
    std::array<Integer, NPHT + 1> Phase_Group_Total{}, Phase_Molecule_Groups{};
    std::array<bool, NPHT + 1> Phase_Setup_Done{};
    Integer Last_Cycle = -1;
    bool Banner_Done = false;
    bool Ort_Done = false;          // the run's one thermal-ellipsoid file is written
    // Per molecule group of the job (phase after phase, from 0) its record in Z-matrix form,
    // refilled from the slots at every set-up.
    std::vector<Rb_Molecule> Molecules;
    // The error pair of the set-up: a refusal leaves the phase's atoms as they were.
    bool Error = false;
    std::string Error_Text;
};

Rigid_Body_State& Rigid_State();
void Reset_Rigid_State();

// Symbol (the characters before the first digit, blank-padded to two) and the label number
// (the integer from that digit on; 0 without a digit, with the first two characters as symbol).
void Split_Atom_Label(std::string_view label, std::string& symbol, Integer& number);

// Builds the groups of the phase (atoms offset + 1 .. offset + nat) from their slots: options,
// rotation matrices, TLS tensors, centres of mass, positions written back into P1..P3 and the
// slots the set-up rewrites. False with the error pair set (and the atoms untouched) on input
// it cannot use.
bool Build_Rigid_Groups(Integer pattern, Integer phase, Integer nat, Integer offset);

// F^2 of one reflection of a rigid-body phase, the arguments of Structure_Factors. Runs the
// set-up first when the phase has none for the current Cycle_Number (a refused set-up stops the
// run); adds to DERIV m dF^2/dp for every slot with multiplier m driving parameter p.
void Structure_Factors_Rigid_Body(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                                  Integer offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);

// The same F^2 without derivatives, TLS factors, phases or shape factors.
void Fast_Structure_Factors_Rigid_Body(Integer pattern, Integer reflection, Integer phase, Integer nsym,
                                       Integer nat, Integer offset, Integer cen, const std::array<Real, 3>& hkl,
                                       Real s2, Real& f2);

// Betas of a Cartesian U (11, 22, 33, 12, 13, 23): beta = 2 pi^2 O U O^T, O = Orth_Cr_cel.
std::array<Real, 6> Betas_From_Cartesian_U(const Mat3_SP& orth_cr, const Mat3_SP& u);

// U = T + A L A^T + A S + S^T A^T of an atom at r from the TLS centre, A = ((0, z, -y), (-z, 0,
// x), (y, -x, 0)).
Mat3_SP Tls_U(const std::array<Real, 6>& t, const std::array<Real, 6>& l, const std::array<Real, 9>& s,
              const Vec3_SP& r);

// The banner of the first set-up of a run, to the console and the listing.
void Rigid_Body_Banner();

// The description of a listed group (negative option): its option, frame and, for a TLS group,
// the centre, the tensors and their eigen-analysis; orth_cr turns Cartesian into fractional.
void List_Rigid_Group(Integer number, const Rigid_Group& g, const Mat3_SP& orth_cr, const std::string& label_a,
                      const std::string& label_bb, Integer cycle, Integer ncy);

// The listing of a phase after its set-up (atoms offset + 1 .. offset + nat, groups before + 1 ..
// last): centres of mass of option-3 groups, then in atom order the listed free atoms and the
// conversions of their U (rows in `converted`), the listed groups and their satellite atoms.
void List_Phase_Groups(Integer phase, Integer offset, Integer nat, Integer before, Integer last,
                       const std::vector<Integer>& converted);

// Eigenvalues and eigenvectors of T (in 100 Angstrom^2) and L (in degrees^2) of group number
// `group` to the listing unit and, in the last cycle (cycle == ncy), to the summary unit too.
void Tl_Tensor_Analysis(const std::string& symbol, const std::array<Real, 6>& t, const std::array<Real, 6>& l,
                        Integer group, int listing, int summary, Integer cycle, Integer ncy);

}  // namespace bremtok::engine
