// Heatwalk's general cost function and its parts.
#include "optimiser/cost_function.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/base/math3d.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/vector_to_records.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/symmetry/symmetry_codes.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "optimiser/cost_setup.h"
#include "optimiser/observations.h"
#include "optimiser/program_state.h"

namespace bremtok::optimiser {

namespace {

namespace codes = halvane::codes;
namespace geo = halvane::geometry;
using halvane::math3d::Vec3_SP;

// Computes the cost of a parameter vector as a weighted sum of the active cost functions,
// comparing calculated structure factors, profiles, restraints and contacts with their targets.
// Combined_Cost_Function stores the vector, finds out whether a single parameter moved and sets
// this flag; the helpers then update only what depends on that parameter's atom, or everything.
// The stored structure factors, restraint values and coordination lists carry over between calls,
// so a single-atom update is right only on top of an earlier full one. Divisors found unusable are
// reported through a shared flag and message, not by a throw.
bool Incremental = false;

// Keeps the first message only, as later errors may follow from the first. The flag is not cleared
// here, so it stays set until other code resets it.
void Divisor_Error(const char* message)
{
    if (!Cost_Divisor_Error) Cost_Divisor_Message = message;
    Cost_Divisor_Error = true;
}

// The cost functions compare with the observations only through the scaled sums; a zero sum
// is an empty data set, not a perfect fit.
float Per_Sum_Obs(float sum)
{
    // The negated comparison catches zero; a NaN passes it and is caught by isfinite. The 0
    // returned has no meaning without the error flag.
    if (!(Sum_Obs != 0.0f) || !std::isfinite(Sum_Obs)) {
        Divisor_Error(" => The sum of the observations is zero: no observations to compare with");
        return 0.0f;
    }
    return 100.0f * sum / Sum_Obs;
}

// Brings the calculated sum onto the observed one: Sum_Obs 10 and s 5 give 2. A sum of nearly
// zero, or a NaN, gives 1, which avoids the division.
float Scale_For(float s) { return s > 1.0e-7f ? Sum_Obs / s : 1.0f; }

// Takes the smaller of the stated count and the real size, so that loops up to it stay inside the
// array, and never less than 0.
int Reflections() { return std::max(0, std::min<int>(Obs_Reflections.Nref, static_cast<int>(Obs_Reflections.Ref.size()))); }

// Reflections are numbered from 1 here, as in the groups and the profile points.
float F(int k) { return Obs_Reflections.Ref[static_cast<std::size_t>(k - 1)].Fcalc; }

// Only the temperature factors hold B and occupancy; coordinates are in the geometric sums.
bool Moves_Coordinates(int parameter)
{
    const std::string name(codes::Param_Name(parameter).trimmed());
    return name.starts_with("X_") || name.starts_with("Y_") || name.starts_with("Z_") || name.starts_with("x_") ||
           name.starts_with("y_") || name.starts_with("z_");
}

// Set together with Incremental and read only while that is true; 0 means no parameter yet.
int Changed_Parameter = 0;

// Has to run before a cost that reads Fcalc. The single-atom branch takes no wavelength and needs
// the factors of an earlier full calculation, "CO" standing for a moved coordinate and "TH" for
// any other parameter.
void Update_Structure_Factors(float wavelength)
{
    const auto& c = Cost_Function_Setup;
    if (Incremental) {
        const int atom[1] = {c.Changed_Atom};
        halvane::sfac::Modify_Structure_Factors(Obs_Reflections, Atoms, Space_Group, atom, 1,
                                                Moves_Coordinates(Changed_Parameter) ? "CO" : "TH",
                                                c.Radiation.str());
    } else {
        halvane::sfac::Calc_Structure_Factors(Atoms, Space_Group, Obs_Reflections, c.Radiation.str(),
                                              Dispersion_Wavelength(wavelength));
    }
}

// Atom numbers and operator numbers count from 1. The operator is applied first and the code's
// translation added after it; reversed, the operator would act on the translation too. An operator
// number outside the space group's list gives the atom's own position.
Vec3_SP Image(int atom, const halvane::text::Fixed_Text<codes::Sym_Code_Length>& code)
{
    const Vec3_SP& x = Atoms.Atoms[static_cast<std::size_t>(atom - 1)].X;
    int n = 1;
    Vec3_SP t{};
    halvane::symmetry::Read_Symmetry_Code(code.str(), n, t);
    if (n < 1 || n > static_cast<int>(Space_Group.Ops.size())) return x;
    Vec3_SP y = halvane::symmetry::Apply_Symmetry_Operator(Space_Group.Ops[static_cast<std::size_t>(n - 1)], x);
    for (int i = 0; i < 3; ++i) y[i] += t[i];
    return y;
}

Vec3_SP Position(int atom) { return Atoms.Atoms[static_cast<std::size_t>(atom - 1)].X; }

template <class R>
bool Names(const R& r, int atom)
{
    for (int a : r.Atom_Index)
        if (a == atom) return true;
    return false;
}

// The deviation in units of sigma, squared: 1.50 against 1.54 with sigma 0.02 gives 4. Sigma is a
// divisor, so a restraint needs one that is not zero.
float Squared(float obs, float calc, float sigma)
{
    const float d = (obs - calc) / sigma;
    return d * d;
}

void Distance_Of(codes::Distance_Restraint_Type& r)
{
    r.Dcalc = geo::Distance_In_Cell(Position(r.Atom_Index[0]), Image(r.Atom_Index[1], r.Sym_Code), Cell);
}

// The second atom is the vertex, both vectors starting from it. The first atom is taken where it
// stands, so there is one symmetry code fewer than atoms. The vectors stay in cell coordinates,
// hence the matrix Cell.GD in the call.
void Angle_Of(codes::Angle_Restraint_Type& r)
{
    const Vec3_SP x1 = Position(r.Atom_Index[0]);
    const Vec3_SP x2 = Image(r.Atom_Index[1], r.Sym_Codes[0]);
    const Vec3_SP x3 = Image(r.Atom_Index[2], r.Sym_Codes[1]);
    const Vec3_SP u{x1[0] - x2[0], x1[1] - x2[1], x1[2] - x2[2]};
    const Vec3_SP v{x3[0] - x2[0], x3[1] - x2[1], x3[2] - x2[2]};
    r.Angcalc = geo::Angle_Between_Vectors(u, v, halvane::mathgen::Matrix_View<float>(Cell.GD));
}

Vec3_SP Cartesian(const Vec3_SP& x)
{
    Vec3_SP y{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) y[i] += Cell.Cr_Orth_cel[i][j] * x[j];
    return y;
}

// The four points go in as Cartesian ones, since this call is given no cell matrix, unlike the
// angle's.
void Torsion_Of(codes::Torsion_Restraint_Type& r)
{
    r.Angcalc = geo::Torsion_Angle_Points(Cartesian(Position(r.Atom_Index[0])),
                                          Cartesian(Image(r.Atom_Index[1], r.Sym_Codes[0])),
                                          Cartesian(Image(r.Atom_Index[2], r.Sym_Codes[1])),
                                          Cartesian(Image(r.Atom_Index[3], r.Sym_Codes[2])));
}

// One restraint kind: recomputes those naming atom (all for atom 0), sums over every one.
template <class R, class Compute, class Obs, class Calc>
float Restraint_Sum(halvane::arrays::Array<R, 1>& list, int count, int atom, Compute compute, Obs obs, Calc calc)
{
    float sum = 0.0f;
    for (int i = 1; i <= count; ++i) {
        R& r = list(i);
        // A restraint that does not name the atom keeps the value of an earlier call, so a pass
        // with atom 0 has to come first. The sum still covers the whole list, so both kinds of
        // call give the full cost.
        if (atom == 0 || Names(r, atom)) compute(r);
        sum += Squared(obs(r), calc(r), r.Sigma);
    }
    return sum;
}

float Distances(int atom)
{
    return Restraint_Sum(codes::Distance_Restraints, codes::Distance_Restraint_Count, atom, Distance_Of,
                         [](const auto& r) { return r.Dobs; }, [](const auto& r) { return r.Dcalc; });
}

float Angles(int atom)
{
    return Restraint_Sum(codes::Angle_Restraints, codes::Angle_Restraint_Count, atom, Angle_Of,
                         [](const auto& r) { return r.Angobs; }, [](const auto& r) { return r.Angcalc; });
}

float Torsions(int atom)
{
    return Restraint_Sum(codes::Torsion_Restraints, codes::Torsion_Restraint_Count, atom, Torsion_Of,
                         [](const auto& r) { return r.Angobs; }, [](const auto& r) { return r.Angcalc; });
}

// Relies on Changed_Atom being a valid atom while Incremental is true, which
// Combined_Cost_Function ensures.
void Update_Neighbours()
{
    const auto& c = Cost_Function_Setup;
    if (Incremental)
        geo::Update_Coordination_Atom(c.Changed_Atom, c.Max_Coordination, c.Dist_Max, Cell, Space_Group, Atoms);
    else
        geo::Set_Coordination_List(c.Max_Coordination, c.Dist_Max, Cell, Space_Group, Atoms);
}

bool Active(int n) { return Cost_Function_Setup.Cost_Active[static_cast<std::size_t>(n)] != 0; }

}  // namespace

// Here Fobs is compared with the square of Fcalc. With Fcalc 1 and 2, Fobs 3 and 7 and Sum_Obs 10,
// the scale is 10 / 5 = 2, the differences are 1 and 1, and the cost is 100 * 2 / 10 = 20 percent.
void F2_Cost(float& value)
{
    const int n = Reflections();
    float s = 0.0f;
    for (int k = 1; k <= n; ++k) s += F(k) * F(k);
    const float scale = Scale_For(s);
    float sum = 0.0f;
    for (int k = 1; k <= n; ++k) sum += std::abs(Obs_Reflections.Ref[static_cast<std::size_t>(k - 1)].Fobs - scale * F(k) * F(k));
    Obs_Scale = scale;
    value = Per_Sum_Obs(sum);
}

// As F2_Cost, but linear in Fcalc, so the scale comes from the sum of absolute values.
void F_Cost(float& value)
{
    const int n = Reflections();
    float s = 0.0f;
    for (int k = 1; k <= n; ++k) s += std::abs(F(k));
    const float scale = Scale_For(s);
    float sum = 0.0f;
    for (int k = 1; k <= n; ++k) sum += std::abs(Obs_Reflections.Ref[static_cast<std::size_t>(k - 1)].Fobs - scale * F(k));
    Obs_Scale = scale;
    value = Per_Sum_Obs(sum);
}

void Powder_Group_Cost(float& value)
{
    const int n = Reflections();
    float s = 0.0f;
    // The scale is taken over all reflections, not just those that belong to a group.
    for (int k = 1; k <= n; ++k) s += std::abs(F(k));
    const float scale = Scale_For(s);
    Obs_Scale = scale;
    float sum = 0.0f;
    const int ng = std::min<int>(Obs_Groups.Num_Groups, static_cast<int>(Obs_Groups.Groups.size()));
    for (int g = 0; g < ng; ++g) {
        const auto& grp = Obs_Groups.Groups[static_cast<std::size_t>(g)];
        float gcalc = 0.0f;
        for (int m = 0; m < grp.Num_Members && m < static_cast<int>(grp.Member_Refl.size()); ++m) {
            const int r = grp.Member_Refl[static_cast<std::size_t>(m)];
            // Members are reflection numbers from 1; a number outside the list adds nothing to its
            // group.
            if (r >= 1 && r <= n) gcalc += F(r);
        }
        sum += std::abs(grp.G_Obs - scale * gcalc);
    }
    value = Per_Sum_Obs(sum);
}

void Coordination_Cost(float& value)
{
    const auto& c = Cost_Function_Setup;
    float sum = 0.0f;
    // Atoms whose fourth free variable is below 0.001 are left out of the sum.
    for (const auto& a : c.BV_Config.Atoms)
        if (a.Free_Vars[3] >= 0.001f) sum += std::abs(a.Free_Vars[3] - a.Free_Vars[2]);
    value = c.Coord_Norm * sum;
}

void Distance_Restraint_Cost(float& value) { value = Distances(0); }
// The atom forms refresh only the restraints naming that atom, yet return the sum over all of
// them.
void Distance_Restraint_Cost_Atom(int atom, float& value) { value = Distances(atom); }
void Angle_Restraint_Cost(float& value) { value = Angles(0); }
void Angle_Restraint_Cost_Atom(int atom, float& value) { value = Angles(atom); }
void Torsion_Restraint_Cost(float& value) { value = Torsions(0); }
void Torsion_Restraint_Cost_Atom(int atom, float& value) { value = Torsions(atom); }

// Reads the coordination lists as they stand, so these have to be updated for the present
// positions first.
void Anti_Bump_Cost(float& value)
{
    const auto& c = Cost_Function_Setup;
    const auto& ci = geo::Coordination_Info;
    float sum = 0.0f;
    const int na = std::min<int>(static_cast<int>(c.BV_Config.Atoms.size()), ci.Atom_Count);
    for (int j = 1; j <= na; ++j) {
        // The comparisons below are on whole strings, trailing blanks included, so a one-letter
        // symbol is padded to two characters.
        const std::string sj = halvane::text::Pad(c.BV_Config.Atoms[static_cast<std::size_t>(j - 1)].Chem_Symbol.str(), 2);
        for (int s = 1; s <= ci.Coordination_Number(j); ++s) {
            const int k = ci.Coord_Atom(s, j);
            if (k < 1 || k > static_cast<int>(Atoms.Atoms.size())) continue;
            const std::string sk = halvane::text::Pad(Atoms.Atoms[static_cast<std::size_t>(k - 1)].Chem_Symbol.str(), 2);
            const float d = ci.Coord_Distance(s, j);
            // A zero distance would be a divisor in the power below.
            if (!(d > 0.0f)) continue;
            for (int r = 0; r < c.Bump_Count; ++r) {
                const std::size_t ur = static_cast<std::size_t>(r);
                const std::string a = c.Bump_Species_1[ur].str(), b = c.Bump_Species_2[ur].str();
                // There is no cut at Bump_Dmin: with Dmin 2 and power 4, a distance of 1 adds 16,
                // one of 2 adds 1 and one of 4 adds 0.0625.
                if ((sj == a || sj == b) && (sk == a || sk == b))
                    sum += std::pow(c.Bump_Dmin[ur] / d, static_cast<float>(c.Bump_Power[ur]));
            }
        }
    }
    value = sum;
}

// Needs current structure factors and a scale in Obs_Scale that is not zero to start from. When a
// divisor fails, the value stays 0 and the error flag is set.
void Profile_Cost(float& value)
{
    value = 0.0f;
    const int nr = Reflections();
    const int np = std::min<int>(Num_Profile_Points, static_cast<int>(Profile_Points.size()));
    auto ycalc = [&](const Profile_Point_Type& p, float s) {
        float y = 0.0f;
        for (int m = 0; m < p.Num_Contrib && m < static_cast<int>(p.Contrib.size()); ++m) {
            // Contributions are stored for consecutive reflections, the first of them being
            // First_Refl.
            const int r = p.First_Refl + m;
            if (r >= 1 && r <= nr) y += p.Contrib[static_cast<std::size_t>(m)] * s * F(r) * F(r);
        }
        return y;
    };
    float s = Obs_Scale;
    float b = 0.0f;
    for (int p = 0; p < np; ++p) b += ycalc(Profile_Points[static_cast<std::size_t>(p)], s);
    if (!(b != 0.0f) || !std::isfinite(b)) {
        Divisor_Error(" => The calculated profile is zero: no scale factor can be found");
        return;
    }
    // The calculated profile is proportional to s, so one step makes its sum equal the observed
    // one: observed 500, s 2 and b 250 give s = 4. The starting value therefore cancels out.
    s = Sum_Profile_Obs * s / b;
    Obs_Scale = s;
    // Has to be a second pass, since Y_Calc needs the final scale and the weights of scheme 2 need
    // Y_Calc.
    for (int p = 0; p < np; ++p) {
        auto& pt = Profile_Points[static_cast<std::size_t>(p)];
        pt.Y_Calc = ycalc(pt, s);
    }
    if (Weight_Given) {
        const int dof = Num_Profile_Points - codes::Param_Count;
        if (dof == 0) {
            Divisor_Error(" => As many profile points as free parameters: the weighted profile cost has no divisor");
            return;
        }
        float sum = 0.0f;
        for (int p = 0; p < np; ++p) {
            const auto& pt = Profile_Points[static_cast<std::size_t>(p)];
            float v = pt.Y_Var;
            if (Weight_Scheme == 1) v = Mean_Profile_Var;
            else if (Weight_Scheme == 2) {
                // With Y_Obs 90, Y_Calc 120 and Y_Var 90, y is 110 and v is 0.04 * 12100 + 90 =
                // 574. The variance depends on the calculated profile and so changes from call to
                // call.
                const float y = (pt.Y_Obs + 2.0f * pt.Y_Calc) / 3.0f;
                v = 0.04f * y * y + pt.Y_Var;
            }
            if (!(v != 0.0f) || !std::isfinite(v)) {
                Divisor_Error(" => A profile point has a zero variance: the weighted profile cost has no divisor");
                return;
            }
            const float d = pt.Y_Obs - pt.Y_Calc;
            sum += d * d / v;
        }
        value = sum / static_cast<float>(dof);
    } else {
        if (!(Sum_Profile_Obs != 0.0f)) {
            Divisor_Error(" => The sum of the observed profile is zero: no profile to compare with");
            return;
        }
        float sum = 0.0f;
        for (int p = 0; p < np; ++p) {
            const auto& pt = Profile_Points[static_cast<std::size_t>(p)];
            sum += std::abs(pt.Y_Obs - pt.Y_Calc);
        }
        // Without weights the cost is a percentage of the observed sum, as in the reflection
        // costs.
        value = 100.0f * sum / Sum_Profile_Obs;
    }
}

void Combined_Cost_Function(std::span<const float> state, float& cost)
{
    auto& c = Cost_Function_Setup;
    const int n = std::min<int>(codes::Param_Count, static_cast<int>(state.size()));
    int moved = 0, j = 0;
    float largest = -1.0f;
    for (int i = 1; i <= n; ++i) {
        // The shift has to be taken before the value is overwritten. It is measured from the last
        // vector evaluated, accepted or not, which is also what the stored factors and restraint
        // values belong to.
        codes::Param_Shift(i) = state[static_cast<std::size_t>(i - 1)] - codes::Param_Value(i);
        codes::Param_Value(i) = state[static_cast<std::size_t>(i - 1)];
    }
    for (int i = 1; i <= codes::Param_Count; ++i) {
        const float a = std::abs(codes::Param_Shift(i));
        // Shifts up to 0.00001 do not count as moves.
        if (a > 1.0e-5f) ++moved;
        if (a > largest) {
            largest = a;
            j = i;
        }
    }
    // Exactly one move allows the short way; none or several recompute everything. With one move,
    // j is its number, since the other shifts are all smaller.
    Incremental = moved == 1;
    if (Incremental) {
        Changed_Parameter = j;
        c.Changed_Atom = codes::Param_Atom(j);
        codes::Vector_To_Atom_Parameters(Atoms);
    } else {
        codes::Vector_To_Atom_Parameters(Atoms, "V");
    }
    // An incremental move of one atom holds only for a parameter that belongs to one.
    if (Incremental && (c.Changed_Atom < 1 || c.Changed_Atom > Atoms.Num_Atoms)) Incremental = false;

    cost = 0.0f;
    bool neighbours_done = false;
    // The lists are updated at most once in an evaluation, and only if an active cost asks for
    // them.
    auto neighbours = [&] {
        if (!neighbours_done) Update_Neighbours();
        neighbours_done = true;
    };
    // Atom 0 tells the restraint sums to recompute the whole list.
    const int atom = Incremental ? c.Changed_Atom : 0;
    for (int i = 0; i < Num_Costs; ++i) {
        if (!Active(i)) continue;
        float& v = c.Cost_Value[static_cast<std::size_t>(i)];
        float w = c.Cost_Weight[static_cast<std::size_t>(i)] * 1.0f;
        switch (i) {
        case 0: Update_Structure_Factors(c.Wavelength); F2_Cost(v); break;
        case 1: Update_Structure_Factors(c.Wavelength); F_Cost(v); break;
        case 2: v = Distances(atom); break;
        case 3: v = Angles(atom); break;
        case 4: v = Torsions(atom); break;
        case 5:
            // With bvs_coulomb too, cost function 6 sums and weighs the bond-valence term itself.
            if (Active(6)) continue;
            neighbours();
            halvane::bond_valence::BVS_Cost_Function(c.BV_Config, v);
            break;
        case 6: {
            neighbours();
            halvane::bond_valence::BVS_Coulomb_Cost_Function(c.BV_Config, c.Cost_Value[5], v);
            // With weights 2 and 0.5 and values 0.3 and 4 for costs 5 and 6, this line adds 0.6
            // and the common one below adds 2, giving 2.6.
            cost += c.Cost_Weight[5] * c.Cost_Value[5];
            break;
        }
        // The powder groups use the wavelength of the data, the other structure-factor costs the
        // one of the cost setup.
        case 7: Update_Structure_Factors(Data_Wavelength); Powder_Group_Cost(v); break;
        case 8: Coordination_Cost(v); break;
        case 9: neighbours(); Anti_Bump_Cost(v); break;
        default: Update_Structure_Factors(c.Wavelength); Profile_Cost(v); break;
        }
        cost += w * v;
    }
}

}  // namespace bremtok::optimiser
