// Site-symmetry constraints on one atom's codewords: positions from the locations of the
// symmetry elements through the site, betas from the site's tensor relations.
#include "refinement/engine/control_file/site_constraints.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/position_constraints.h"
#include "halvane/crystal/site_constraints.h"
#include "halvane/symmetry/orbits.h"
#include "refinement/engine/control_file/codewords.h"

namespace bremtok::engine {

namespace math3d = halvane::math3d;
namespace mathgen = halvane::mathgen;
namespace symmetry = halvane::symmetry;

bool Find_Site_Stabilizer(const symmetry::Space_Group_Type& spg, const math3d::Vec3_SP& x, Site_Stabilizer& stabilizer)
{
    // Clearing the result first means that every false return below leaves order 0, which the
    // callers take as "no stabilizer", even when the caller's object held an earlier site.
    stabilizer = Site_Stabilizer{};
    if (spg.Ops.empty()) return false;
    const std::size_t room = spg.Ops.size() + 1;
    std::vector<int> ops(room);
    std::vector<math3d::Vec3_SP> translations(room);
    int n = 0;
    symmetry::Get_Site_Stabilizer(x, spg, n, ops, translations);
    // The order is written only after this test. The upper bound also protects the copies below,
    // since the arrays of Site_Stabilizer hold 48 entries while the search works in vectors sized
    // by the group.
    if (symmetry::Symmetry_Error || n < 1 || n > Site_Stabilizer::Max_Order) return false;
    stabilizer.order = n;
    std::copy_n(ops.begin(), n, stabilizer.ops.begin());
    std::copy_n(translations.begin(), n, stabilizer.translations.begin());
    return true;
}

// Splits each codeword into number and multiplier, lets the position analysis number and tie them,
// then packs them again. A stabilizer passed in must belong to x reduced into the cell, because
// the analysis gets the reduced position.
void Get_atompos_ctr(Integer& max_code, const symmetry::Space_Group_Type& spg, const std::array<Real, 3>& x,
                     std::array<Real, 3>& codes, const Site_Stabilizer* given)
{
    const math3d::Vec3_SP xr = mathgen::Reduce_Into_Unit_Cell(x);
    Site_Stabilizer own;
    // The comma expression runs the search for its effect on own and drops its result; a failed
    // search shows as order 0. The reference binds to either object without copying it.
    const Site_Stabilizer& st = given ? *given : (Find_Site_Stabilizer(spg, xr, own), own);

    std::array<int, 3> n{};
    std::array<Real, 3> m{};
    for (int k = 0; k < 3; ++k) {
        const Codeword_Parts d = Decode_Codeword(codes[k]);
        n[k] = d.number;
        m[k] = d.multiplier;
    }
    // The analysis counts on a copy, so a failure leaves both max_code and the codewords as they
    // came in.
    int next = max_code;
    const std::size_t order = static_cast<std::size_t>(std::clamp(st.order, 0, Site_Stabilizer::Max_Order));
    halvane::codes::Clear_Codes_Error();
    halvane::codes::Get_Position_Constraints(xr, spg, next, n, m, st.order,
                                             std::span<const int>(st.ops.data(), order),
                                             std::span<const math3d::Vec3_SP>(st.translations.data(), order));
    if (halvane::codes::Codes_Error) return;
    max_code = next;
    for (int k = 0; k < 3; ++k) codes[k] = n[k] != 0 ? Encode_Codeword(n[k], m[k]) : 0.0f;
}

void get_atombet_ctr(const symmetry::Space_Group_Type& spg, std::array<Real, 6>& betas, const std::array<Real, 3>& x,
                     Integer& max_code, std::array<Real, 6>& codes, const Site_Stabilizer* given,
                     std::optional<int> unit)
{
    std::array<Integer, 6> n{};
    std::array<Real, 6> m{};
    Real sum = 0.0f;
    for (int k = 0; k < 6; ++k) {
        const Codeword_Parts d = Decode_Codeword(codes[k]);
        n[k] = d.number;
        m[k] = d.multiplier;
        // Betas are numbered here, before the tensor analysis. With max_code at 12, unnumbered
        // first and third betas become parameters 13 and 14.
        if (n[k] < 1 && std::fabs(m[k]) > 0.1f) n[k] = ++max_code;
        sum += std::fabs(codes[k]);
    }
    // With no beta refined the values are left alone too, so unrefined betas are not made to agree
    // with the site.
    if (sum < 0.1f) return;

    const math3d::Vec3_SP xr = mathgen::Reduce_Into_Unit_Cell(x);
    Site_Stabilizer own;
    const Site_Stabilizer& st = given ? *given : (Find_Site_Stabilizer(spg, xr, own), own);
    if (st.order < 1) return;

    // The tensor analysis gets the numbers; weak components carry no multiplier into it, so it
    // numbers nothing of its own.
    halvane::atoms::Tensor6_SP values = betas;
    halvane::atoms::Tensor6_I numbers{};
    halvane::atoms::Tensor6_SP labels{};
    for (int k = 0; k < 6; ++k) {
        numbers[k] = n[k];
        labels[k] = n[k] >= 1 ? m[k] : 0.0f;
    }
    int last = max_code;
    halvane::atoms::Clear_Atom_Error();
    halvane::atoms::Get_Tensor_Constraints(xr, values, spg, last, numbers, labels, st.order,
                                           std::span<const int>(st.ops.data(), static_cast<std::size_t>(st.order)),
                                           unit);
    if (halvane::atoms::Atom_Error) return;
    betas = values;
    for (int k = 0; k < 6; ++k) {
        const Real q = labels[k];
        // A component that came in with a multiplier below 0.1 stays unrefined even if the
        // analysis ties it to a refined one; q is zero where the site fixes the component.
        codes[k] = (std::fabs(m[k]) < 0.1f || q == 0.0f) ? 0.0f : Encode_Codeword(numbers[k], q);
    }
}

// Repeats the position analysis on a copy of each atom's codewords and compares: a coordinate that
// had a number before and codeword 0 after is fixed by the site. Nothing is written back to the
// atoms.
Integer Site_Fixed_Coordinate_Parameter()
{
    Job_Model& job = Job();
    Integer first = 1, found = 0;
    mathgen::Set_Eps(0.001f);  // the tolerance the constraint pass finds sites with
    for (Integer ph = 1; ph <= std::min<Integer>(job.Flags.Nph, NPHT) && found == 0; ++ph) {
        const Integer nat = std::max<Integer>(job.Phases.Nat(ph), 0);
        const int jbt = job.Phases.Jbt(ph);
        const bool atoms = jbt == 0 || std::abs(jbt) == 10 || std::abs(jbt) == 6;
        for (Integer i = first; atoms && i < first + nat && found == 0; ++i) {
            // After the reading a codeword is kept as its number and its multiplier.
            std::array<Real, 3> kept{};
            std::array<Integer, 3> number{};
            for (int k = 0; k < 3; ++k) {
                number[k] = job.Atoms.Atom_Par_Number(i, k + 1);
                if (number[k] >= 1) kept[k] = Encode_Codeword(number[k], job.Atoms.Atom_Code(i, k + 1));
            }
            if (kept == std::array<Real, 3>{}) continue;
            // A throwaway counter, so the search leaves the job's highest parameter number
            // unchanged.
            Integer next = job.Flags.Maximum_Lcode;
            Get_atompos_ctr(next, job.Phases.Spg(ph),
                            {job.Atoms.Atom_Par(i, 1), job.Atoms.Atom_Par(i, 2), job.Atoms.Atom_Par(i, 3)}, kept);
            if (halvane::codes::Codes_Error) continue;
            for (int k = 0; k < 3 && found == 0; ++k)
                if (number[k] >= 1 && kept[k] == 0.0f) found = number[k];
        }
        // Runs for phases of a skipped kind as well, because the atoms of all phases share one
        // list: with 4 atoms in phase 1, phase 2 starts at atom 5.
        first += nat;
    }
    mathgen::Init_Eps();
    // A site that failed in the loop was only passed over, so its error must not remain for later
    // code that tests Codes_Error.
    halvane::codes::Clear_Codes_Error();
    return found;
}

void Biso_To_Betas(Integer ph, Real biso, Real biso_code, std::array<Real, 6>& betas, std::array<Real, 6>& codes)
{
    const math3d::Mat3_SP& o = Job().Phases.Phase_Cell(ph).Orth_Cr_cel;
    // Dot product of rows i and j of the matrix, the G*_ij of the formula. In a cell with right
    // angles and a = 5, g(0, 0) is 0.04, so B = 2 gives beta11 = 0.5 * 0.04 = 0.02.
    auto g = [&](int i, int j) { return o[i][0] * o[j][0] + o[i][1] * o[j][1] + o[i][2] * o[j][2]; };
    const Real q = biso / 4.0f;
    betas = {q * g(0, 0), q * g(1, 1), q * g(2, 2), q * g(0, 1), q * g(0, 2), q * g(1, 2)};
    if (std::fabs(biso_code) > 1e-5f) codes = {biso_code, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    else codes = {};
}

}  // namespace bremtok::engine
