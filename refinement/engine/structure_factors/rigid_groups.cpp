// Set-up of the rigid groups of a rigid-body phase: options read from the head atoms, frames,
// TLS tensors, centres of mass, and the positions (with how each refined slot moves them).
#include "refinement/engine/structure_factors/rigid_groups.h"

#include <cctype>
#include <cmath>
#include <memory>

#include "halvane/base/format.h"
#include "halvane/crystal/elements.h"
#include "halvane/structure/rotations.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/structure_factors/rigid_molecule.h"

namespace bremtok::engine {

namespace {

using halvane::math3d::Matrix_Product_SP;
using halvane::math3d::Matrix_Times_Vector_SP;

// Rotation about z by an angle in radians, turning x towards y for positive values.
Mat3_SP Rz(Real a)
{
    const Real c = std::cos(a), s = std::sin(a);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
// Derivative of Rz by its angle, element by element. The constant 1 on the diagonal becomes 0, so
// the result is not a rotation and must not be used as one.
Mat3_SP dRz(Real a)
{
    const Real c = std::cos(a), s = std::sin(a);
    return {{{-s, -c, 0}, {c, -s, 0}, {0, 0, 0}}};
}
// Rotation about y. It takes the z axis to (sin a, 0, cos a), which is what makes Theta the polar
// angle of the group axis.
Mat3_SP Ry(Real a)
{
    const Real c = std::cos(a), s = std::sin(a);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
Mat3_SP dRy(Real a)
{
    const Real c = std::cos(a), s = std::sin(a);
    return {{{-s, 0, c}, {0, 0, 0}, {-c, 0, -s}}};
}

Vec3_SP Add(const Vec3_SP& a, const Vec3_SP& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3_SP Scale(const Vec3_SP& a, Real f) { return {a[0] * f, a[1] * f, a[2] * f}; }

// nint: nearest integer, halves away from zero.
Integer Nint(Real v) { return static_cast<Integer>(std::lround(v)); }

// Records the error and returns false, so that callers can write the check and the exit as one
// statement.
bool Fail(std::string text)
{
    Rigid_Body_State& st = Rigid_State();
    st.Error = true;
    st.Error_Text = std::move(text);
    return false;
}

std::string I2(Integer v) { return halvane::io::Format("(I2)", {v}); }

// The matrices of one group from its angles.
void Set_Frame(Rigid_Group& g)
{
    // The full rotation is Rz(Phi) * Ry(Theta) * Rz(Chi). Chi acts first, about the group's own z
    // axis, then Theta and Phi point that axis: (0, 0, 1) ends at (sin Theta cos Phi, sin Theta
    // sin Phi, cos Theta).
    const Mat3_SP rz_phi = Rz(g.Phi), ry = Ry(g.Theta);
    g.Rot = Matrix_Product_SP(rz_phi, ry);
    g.Rz_Chi = Rz(g.Chi);
    g.Euler = Matrix_Product_SP(g.Rot, g.Rz_Chi);
    // Product rule: each derivative swaps one factor for its own derivative and keeps the order of
    // the others. A change in the order of the rotations must be made in these three lines too.
    g.dE_dTheta = Matrix_Product_SP(Matrix_Product_SP(rz_phi, dRy(g.Theta)), g.Rz_Chi);
    g.dE_dPhi = Matrix_Product_SP(Matrix_Product_SP(dRz(g.Phi), ry), g.Rz_Chi);
    g.dE_dChi = Matrix_Product_SP(g.Rot, dRz(g.Chi));
}

// Internal coordinates of kind 0 (r, theta, phi), 1 Cartesian or 2 (rho, phi, z): the vector u
// in the group frame and its derivatives by the three values.
bool Internal_Vector(Integer kind, const Vec3_SP& p, Vec3_SP& u, std::array<Vec3_SP, 3>& du)
{
    // Angles are in radians. With r = 2, theta = pi / 2 and phi = 0, u is (2, 0, 0) and the
    // derivative by theta is (0, 0, -2): a larger polar angle moves the point down.
    if (kind == 0) {
        const Real r = p[0], st = std::sin(p[1]), ct = std::cos(p[1]), sp = std::sin(p[2]), cp = std::cos(p[2]);
        u = {r * st * cp, r * st * sp, r * ct};
        du = {Vec3_SP{st * cp, st * sp, ct}, Vec3_SP{r * ct * cp, r * ct * sp, -r * st}, Vec3_SP{-r * st * sp, r * st * cp, 0}};
        return true;
    }
    if (kind == 1) {
        u = p;
        du = {Vec3_SP{1, 0, 0}, Vec3_SP{0, 1, 0}, Vec3_SP{0, 0, 1}};
        return true;
    }
    if (kind == 2) {
        const Real c = std::cos(p[1]), s = std::sin(p[1]);
        u = {p[0] * c, p[0] * s, p[2]};
        du = {Vec3_SP{c, s, 0}, Vec3_SP{-p[0] * s, p[0] * c, 0}, Vec3_SP{0, 0, 1}};
        return true;
    }
    // An unknown kind leaves u and du untouched; the caller must test the result before using
    // them.
    return false;
}

// Derivatives of the polar angle and azimuth of n by n.
void Angle_Gradients(const Vec3_SP& n, Vec3_SP& dtheta, Vec3_SP& dphi)
{
    const Real rho2 = n[0] * n[0] + n[1] * n[1], r2 = rho2 + n[2] * n[2], rho = std::sqrt(rho2);
    dtheta = {0, 0, 0};
    dphi = {0, 0, 0};
    // On the z axis the azimuth has no defined value and the divisions by rho would blow up, so
    // both gradients stay zero.
    if (rho < 1e-6f || r2 < 1e-12f) return;
    dtheta = {n[2] * n[0] / (r2 * rho), n[2] * n[1] / (r2 * rho), -rho / r2};
    dphi = {-n[1] / rho2, n[0] / rho2, 0};
}

// Made when first asked for, and dropped at a reset: a job without rigid groups never asks, and
// a reset by assignment wrote a second state's tables (some 120 KB) only to free the first.
std::unique_ptr<Rigid_Body_State>& Rigid_Holder()
{
    // One holder for the whole program, empty until Rigid_State fills it.
    static std::unique_ptr<Rigid_Body_State> s;
    return s;
}

}  // namespace

// Creates the state on first use. The reference stays valid until Reset_Rigid_State, so it must
// not be kept across a reset.
Rigid_Body_State& Rigid_State()
{
    std::unique_ptr<Rigid_Body_State>& s = Rigid_Holder();
    if (!s) s = std::make_unique<Rigid_Body_State>();
    return *s;
}

void Reset_Rigid_State() { Rigid_Holder().reset(); }

// Splits a label into a two-character symbol and the first run of digits. "AB12" gives "AB" and
// 12, "ABC7" gives "AB" and 7, and "C" gives "C " and 0. The set-up reads number 0 as a free atom,
// 1 as the head of a new group and higher numbers as members.
void Split_Atom_Label(std::string_view label, std::string& symbol, Integer& number)
{
    std::size_t d = 0;
    while (d < label.size() && !std::isdigit(static_cast<unsigned char>(label[d]))) ++d;
    number = 0;
    if (d == label.size()) {
        symbol = std::string(label.substr(0, 2));
    } else {
        symbol = std::string(label.substr(0, std::min<std::size_t>(d, 2)));
        for (std::size_t i = d; i < label.size() && std::isdigit(static_cast<unsigned char>(label[i])); ++i)
            number = number * 10 + (label[i] - '0');
    }
    // Padding with blanks makes symbols comparable as whole strings, as the check of group members
    // needs.
    symbol.resize(2, ' ');
}

// Computes 2 pi**2 * o * u * oT, where o turns Cartesian into fractional. The result is ordered
// 11, 22, 33, 12, 13, 23, the order of P13 to P18. For o[0][0] = 0.1 with the rest of that row
// zero, and U11 = 0.05, beta11 is 19.739 * 0.01 * 0.05 = 0.00987.
std::array<Real, 6> Betas_From_Cartesian_U(const Mat3_SP& o, const Mat3_SP& u)
{
    constexpr Real Two_Pi2 = 19.739208f;
    Mat3_SP b{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Real s = 0.0f;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l) s += o[i][k] * u[k][l] * o[j][l];
            b[i][j] = Two_Pi2 * s;
        }
    return {b[0][0], b[1][1], b[2][2], b[0][1], b[0][2], b[1][2]};
}

// Mean-square displacement tensor at offset r from the TLS origin: U = T + A L AT + A S + ST AT.
// At r = 0 it reduces to T. For r = (0, 0, 2) the 11 element is T11 + 4 L22 + 4 S21.
Mat3_SP Tls_U(const std::array<Real, 6>& t, const std::array<Real, 6>& l, const std::array<Real, 9>& s,
              const Vec3_SP& r)
{
    const Real x = r[0], y = r[1], z = r[2];
    // A times a small rotation vector gives the cross product of that vector with r, the
    // displacement the rotation causes at r.
    const Mat3_SP A{{{0, z, -y}, {-z, 0, x}, {y, -x, 0}}};
    const Mat3_SP T{{{t[0], t[3], t[4]}, {t[3], t[1], t[5]}, {t[4], t[5], t[2]}}};
    const Mat3_SP L{{{l[0], l[3], l[4]}, {l[3], l[1], l[5]}, {l[4], l[5], l[2]}}};
    // S is not symmetric: its order is 11, 22, 33, 12, 13, 23, 21, 31, 32, so the lower triangle
    // comes from the last three values.
    const Mat3_SP S{{{s[0], s[3], s[4]}, {s[6], s[1], s[5]}, {s[7], s[8], s[2]}}};
    Mat3_SP u{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Real all = T[i][j];
            for (int k = 0; k < 3; ++k) {
                for (int m = 0; m < 3; ++m) all += A[i][k] * L[k][m] * A[j][m];
                // The two terms are A S and its transpose. Both are needed to keep U symmetric.
                all += A[i][k] * S[k][j] + S[k][i] * A[j][k];
            }
            u[i][j] = all;
        }
    return u;
}

// Reads the options at the head atoms, places each atom and records how each parameter slot moves
// it. On failure it returns false with Error_Text set, and the atom slots and stored groups stay
// as they were. Atoms are handled in row order, because satellites and Z-matrix references rely on
// earlier atoms being finished.
bool Build_Rigid_Groups(Integer pattern, Integer phase, Integer nat, Integer offset)
{
    Job_Model& m = Job();
    Rigid_Body_State& st = Rigid_State();
    st.Error = false;
    st.Error_Text.clear();
    if (!st.Banner_Done) {
        st.Banner_Done = true;
        Rigid_Body_Banner();
    }
    if (phase < 1 || phase > NPHT) return Fail(" Phase number out of range in the rigid-body set-up");
    if (nat > NATS || offset < 0 || offset + nat > NATS)
        return Fail(" Number of atoms greater than the maximum:" + halvane::io::Format("(I3)", {NATS}));
    // An unusable pattern number falls back to 1 instead of being refused.
    if (pattern < 1 || pattern > NPATT) pattern = 1;
    auto& P = m.Atoms.Atom_Par;
    const auto& cell = m.Phases.Phase_Cell(phase);
    const Mat3_SP& co = cell.Cr_Orth_cel;
    const Mat3_SP& oc = cell.Orth_Cr_cel;
    const bool search = std::abs(m.Flags.Cry) >= 2;

    // Work on copies of the phase's slots, written back only when the whole phase is accepted.
    std::vector<std::array<Real, 18>> slot(static_cast<std::size_t>(nat) + 1);
    for (Integer j = 1; j <= nat; ++j)
        for (Integer p = 1; p <= 18; ++p) slot[static_cast<std::size_t>(j)][static_cast<std::size_t>(p - 1)] = P(offset + j, p);
    // Takes an absolute row and a slot number from 1 to 18. The row must belong to this phase, so
    // rows read from the input have to be checked before they are used here.
    auto S = [&](Integer row, Integer p) -> Real& {
        return slot[static_cast<std::size_t>(row - offset)][static_cast<std::size_t>(p - 1)];
    };
    std::vector<Integer> kind(static_cast<std::size_t>(nat) + 1);
    for (Integer j = 1; j <= nat; ++j) kind[static_cast<std::size_t>(j)] = m.Atoms.Mag(offset + j);
    // Starts from the stored groups, so those of earlier phases survive when the whole vector is
    // moved back at the end.
    std::vector<Rigid_Group> groups = st.Groups;
    std::vector<Rigid_Atom> atoms(static_cast<std::size_t>(nat) + 1);
    auto A = [&](Integer row) -> Rigid_Atom& { return atoms[static_cast<std::size_t>(row - offset)]; };
    std::vector<std::pair<Integer, std::array<Real, 21>>> tls_slots;

    // Group numbers run on from phase to phase: after three groups in phase 1, the first of phase
    // 2 is number 4. The previous phase must therefore be set up first. Setting up the same phase
    // again reuses its own numbers.
    const Integer before = phase == 1 ? 0 : st.Phase_Group_Total[static_cast<std::size_t>(phase - 1)];
    Integer count = before;
    Integer tls_base = Tls_First_Slot;
    Integer molecules = 0;
    bool converted = false;
    std::vector<Integer> converted_rows;
    // The Z-matrix references of atom v of a molecule (N1..N3 in P6..P8) must be earlier atoms
    // of it; its values (P9..P11) are not refined.
    auto Zmatrix_Check = [&](Integer row, std::size_t v) {
        const std::string label(std::string_view(m.Atoms.Atom(row)));
        // A nonzero parameter number marks a slot as refined.
        for (Integer p = 9; p <= 11; ++p)
            if (m.Atoms.Atom_Par_Number(row, p) != 0)
                return Fail(" => Atom " + label + ": refining the Z-matrix values of a molecule is not available yet");
        // The third atom needs a distance and one angle, so one reference is checked. The first
        // two atoms are not checked at all.
        if (v == 3) {
            const Integer n1 = Nint(S(row, 6));
            if (n1 != 1 && n1 != 2)
                return Fail(" => Atom " + label + ": its Z-matrix reference must be atom 1 or 2 of its molecule");
        } else if (v > 3) {
            // From the fourth atom on, all three references must lie below the atom's own place in
            // the molecule. Atom 5, for example, may name atoms 1 to 4. The numbers count within
            // the molecule, not over the phase.
            const Integer a = Nint(S(row, 6)), b = Nint(S(row, 7)), c = Nint(S(row, 8));
            const Integer top = static_cast<Integer>(v) - 1;
            if (a < 1 || a > top || b < 1 || b > top || c < 1 || c > top)
                return Fail(" => Atom " + label + ": its Z-matrix references must be earlier atoms (1 to " +
                            std::to_string(top) + ") of its molecule");
        }
        return true;
    };
    // Declared outside the atom loop because the head sets it and the members that follow still
    // need it. The next option-3 head overwrites it.
    Mat3_SP frame{};  // the frame of an option-3 group, from its three points
    std::vector<Integer> mol;  // rows of the current molecule's atoms
    std::vector<Rb_Molecule> stored;           // the molecules of the phase in Z-matrix form
    std::vector<std::array<Rb_Molecule, 3>> listed_forms;  // Z-matrix, Cartesian and fractional
    // The molecule just closed: its record from the slots, then its atoms placed through the
    // record's conversions.
    auto Molecule_Complete = [&]() {
        // Nothing to close: no group is open yet, or the last one is not a molecule.
        if (count == before || std::abs(groups[static_cast<std::size_t>(count)].Option) != 4) return true;
        const Rigid_Group& g = groups[static_cast<std::size_t>(count)];
        if (mol.size() < 3) return Fail(" => Group No" + I2(count) + ": a molecule needs at least three atoms");
        constexpr Real To_Degrees = 180.0f / 3.14159265f;
        const Integer h = g.Head;
        Rb_Molecule rec;
        Rb_Init_Molecule(rec, static_cast<Integer>(mol.size()));
        rec.Mol_Name = "RGB_" + g.Symbol;
        rec.Mol_Coor_Kind = "ZISO";
        rec.Mol_Conn_Set = true;
        rec.Mol_Centre = {S(h, 12), S(h, 13), S(h, 14)};
        // Slots hold radians, while the record takes degrees in the order Phi, Theta, Chi. The
        // rotation matrix below is made from the slots directly, in radians.
        rec.Mol_Orient = {S(h, 8) * To_Degrees, S(h, 7) * To_Degrees, S(h, 15) * To_Degrees};
        rec.Mol_Euler = halvane::geometry::Matrix_From_PhiTheChi(S(h, 8), S(h, 7), S(h, 15));
        rec.Mol_Euler_Set = true;
        for (std::size_t v = 0; v < mol.size(); ++v) {
            const Integer row = mol[v];
            rec.At_Name[v] = std::string_view(m.Atoms.Atom(row));
            rec.At_Type[v] = std::string_view(m.Atoms.Typ(row));
            rec.At_Coor[v] = {S(row, 9), S(row, 10) * To_Degrees, S(row, 11) * To_Degrees};
            rec.At_Biso[v] = S(row, 4);
            rec.At_Occ[v] = S(row, 5);
            rec.At_Conn[v] = {Nint(S(row, 6)), Nint(S(row, 7)), Nint(S(row, 8))};
        }
        // In the head row P6 to P8 hold the option, Theta and Phi, not references. Without this
        // line the first atom would appear to be bonded to atom 4 and to rounded angles.
        rec.At_Conn[0] = {0, 0, 0};
        // The first copy stays in Z-matrix form, the second becomes Cartesian and the third
        // fractional. The last is made from the second, so the conversions must run in this order.
        std::array<Rb_Molecule, 3> forms{rec, rec, rec};
        // Clears any older message, so that the text shown on failure belongs to this conversion.
        Clear_Rb_Mol_Error();
        if (!Rb_Zmatrix_to_Cartesian(forms[1])) return Fail(" => Group No" + I2(count) + ": " + std::string(Rb_Mol_Error_Text.trimmed()));
        forms[2] = forms[1];
        Rb_Cartesian_to_Fractional(forms[2], cell);
        for (std::size_t v = 0; v < mol.size(); ++v) {
            const Integer row = mol[v];
            Rigid_Atom& at = A(row);
            const Vec3_SP& xc = forms[1].At_Coor[v];
            halvane::math3d::Get_Spherical_From_Cartesian_SP(xc, at.Int_R, at.Int_Theta, at.Int_Phi);
            // Cart is the rotated offset from the molecule centre, not an absolute position.
            at.Cart = Matrix_Times_Vector_SP(rec.Mol_Euler, xc);
            // Moving the centre by P12 to P14 shifts the atom by the same fractional amount. The
            // Cartesian part dw stays zero, since the offset from the centre does not change.
            for (Integer c = 0; c < 3; ++c) {
                Position_Term t{h, 12 + c, {0, 0, 0}, {0, 0, 0}};
                t.dx[static_cast<std::size_t>(c)] = 1.0f;
                at.Terms.push_back(t);
            }
            // Pairs each angle slot of the head with the matching derivative of the rotation: P7
            // is Theta, P8 is Phi and P15 is Chi.
            const std::pair<Integer, const Mat3_SP*> angle[3] = {{7, &g.dE_dTheta}, {8, &g.dE_dPhi}, {15, &g.dE_dChi}};
            for (const auto& [p, d] : angle) {
                const Vec3_SP dw = Matrix_Times_Vector_SP(*d, xc);
                at.Terms.push_back({h, p, Matrix_Times_Vector_SP(oc, dw), dw});
            }
            for (int c = 0; c < 3; ++c) S(row, 1 + c) = forms[2].At_Coor[v][static_cast<std::size_t>(c)];
        }
        // The record is moved last, after its rotation matrix and the three copies have been used.
        stored.push_back(std::move(rec));
        listed_forms.push_back(std::move(forms));
        mol.clear();
        return true;
    };

    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = offset + j;
        Rigid_Atom& at = A(row);
        if (m.Scattering.Atom_Species(row, pattern) < 0)
            return Fail(" => Atom " + std::string(std::string_view(m.Atoms.Atom(row))) +
                        ": shaped atoms are not available in rigid-body phases");
        Split_Atom_Label(std::string_view(m.Atoms.Atom(row)), at.Symbol, at.Number);
        if (at.Number == 0) {
            // For a free atom Cart is its absolute Cartesian position, unlike group atoms, where
            // it is an offset. Satellites hung on a free atom have to allow for this.
            at.Cart = Matrix_Times_Vector_SP(co, {S(row, 1), S(row, 2), S(row, 3)});
            for (Integer k = 1; k <= 3; ++k) {
                Position_Term t{row, k, {0, 0, 0}, {0, 0, 0}};
                t.dx[static_cast<std::size_t>(k - 1)] = 1.0f;
                at.Terms.push_back(t);
            }
            continue;
        }
        if (at.Number == 1) {
            // Must run before the count goes up, because it closes the group numbered count. It
            // also places the molecule's atoms, so that a satellite opened next can read their
            // positions and terms.
            if (!Molecule_Complete()) return false;
            if (++count > Max_Rigid_Groups)
                return Fail("  Number of groups greater than maximum: " + halvane::io::Format("(I3)", {Max_Rigid_Groups}));
            Rigid_Group& g = groups[static_cast<std::size_t>(count)];
            // Clears what an earlier set-up left under this number, including the mass and centre
            // that are summed up below.
            g = Rigid_Group{};
            g.Head = row;
            g.Symbol = at.Symbol;
            // With abs(Cry) at 2 or more, P6 loses its sign, which switches off the listing of the
            // group.
            if (search) S(row, 6) = std::fabs(S(row, 6));
            const Real p6 = S(row, 6);
            Integer n = Nint(p6);
            // P6 packs two numbers: the option before the point and a two-digit number after it.
            // 2.03 gives option 2 and Ipg 3; -1.01 gives option -1 and Ipg 1. For a satellite Ipg
            // is its main group, for other groups the value 1 asks for the centre of mass.
            g.Ipg = std::abs(Nint((p6 - static_cast<Real>(n)) * 100.0f));
            if (n == 0) {
                n = 1;
                S(row, 6) = 1.0f;
            }
            g.Option = n;
            switch (std::abs(n)) {
            case 1: g.Chi = S(row, 15); break;
            case 5: {
                g.Chi = S(row, 15);
                g.Is_Tls = true;
                // Each TLS group takes the next 21 phase parameters, so the check covers the last
                // slot this group would read.
                if (tls_base + 21 > MPAR)
                    return Fail("Dimension out of range with TLS option: " + std::to_string(tls_base + 21) +
                                " slots needed of " + std::to_string(MPAR));
                g.Tls_Base = tls_base;
                std::array<Real, 21> v{};
                for (Integer k = 0; k < 21; ++k) v[static_cast<std::size_t>(k)] = m.Phase_Params.Phase_Par(phase, tls_base + k + 1, pattern);
                // The trace of S is held at zero by deriving S22 from the other two. With S11 =
                // 0.02 and S33 = -0.005, S22 becomes -0.015, whatever the slot contained. The
                // derived value is written back once the phase is accepted.
                v[13] = -(v[12] + v[14]);
                for (int k = 0; k < 6; ++k) g.T[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
                for (int k = 0; k < 6; ++k) g.L[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(6 + k)];
                for (int k = 0; k < 9; ++k) g.S[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(12 + k)];
                tls_slots.push_back({tls_base, v});
                tls_base += 21;
                break;
            }
            case 4:
                g.Chi = S(row, 15);
                ++molecules;
                break;
            case 3: {
                // The head supplies three points: its own position, a second point in P9 to P11
                // and the origin in P12 to P14. They must be read now, since P9 to P11 are soon
                // overwritten with the head's spherical coordinates.
                const Vec3_SP p1{S(row, 1), S(row, 2), S(row, 3)}, p2{S(row, 9), S(row, 10), S(row, 11)},
                    p0{S(row, 12), S(row, 13), S(row, 14)};
                const Vec3_SP d1 = Matrix_Times_Vector_SP(co, halvane::math3d::Difference_SP(p1, p0));
                const Vec3_SP d2 = Matrix_Times_Vector_SP(co, halvane::math3d::Difference_SP(p2, p0));
                const Vec3_SP c = halvane::math3d::Cross_Product_SP(d1, d2);
                // The length of c divided by that of d1 is the distance of the second point from
                // the line through the other two. Below 1e-4 no plane, and so no frame, is
                // defined.
                if (halvane::math3d::Norm_SP(d1) < 1e-4f || halvane::math3d::Norm_SP(c) < 1e-4f * halvane::math3d::Norm_SP(d1))
                    return Fail(" => Group No" + I2(count) + ": its three reference points coincide or are collinear");
                Real phi = 0, theta = 0, chi = 0;
                halvane::geometry::Frame_Angles_From_Points(p1, p2, p0, co, phi, theta, chi, &frame);
                S(row, 8) = phi;
                S(row, 7) = theta;
                S(row, 15) = chi;
                g.Chi = chi;
                // The angles are now in P7, P8 and P15, so the group is rewritten as option 1,
                // keeping the sign that controls the listing. A second set-up then uses the angles
                // instead of deriving them again.
                S(row, 6) = p6 >= 0.0f ? 1.0f : -1.0f;
                break;
            }
            case 2: {
                const Integer main = g.Ipg;
                const Real p16 = S(row, 16);
                // P16 packs both reference rows: 12.15 gives a = 12 and bb = 15, and 12 alone
                // gives bb = 0. Because a is rounded, bb must stay below 50; 12.60 would give a =
                // 13 and bb = -40, which is refused below.
                const Integer a = Nint(p16), bb = Nint((p16 - static_cast<Real>(a)) * 100.0f);
                // The reference atom must be met among the atoms of the main group.
                bool valid = false;
                // Counts heads from the phase's base number, so heads is the number of the group
                // that row r belongs to. Labels are split afresh because rows after the current
                // one have not been read yet.
                Integer heads = before;
                for (Integer i = 1; i <= nat; ++i) {
                    const Integer r = offset + i;
                    std::string sy;
                    Integer num = 0;
                    Split_Atom_Label(std::string_view(m.Atoms.Atom(r)), sy, num);
                    if (num == 1) ++heads;
                    if (r == a && heads == main) valid = true;
                }
                if (!valid)
                    return Fail(" => The satellite group No" + I2(count) +
                                " has not a reference group or the reference group is not correct");
                if (count <= main || a >= row) return Fail("Put Main Group before its satellites");
                // Requires bb to be an earlier row of this phase, so its position is final and the
                // slot access stays in range.
                if (bb != 0 && (bb <= offset || bb >= row))
                    return Fail(" => The satellite group No" + I2(count) + ": its second reference atom " +
                                std::to_string(bb) + " is not an earlier atom of the phase");
                g.Ref_Group = main;
                g.Ref_Atom1 = a;
                g.Ref_Atom2 = bb;
                // Taken from the working slots, which hold the newly computed position of a, not
                // the one from before this call.
                g.Ref_Pos1 = {S(a, 1), S(a, 2), S(a, 3)};
                for (int k = 0; k < 3; ++k) S(row, 12 + k) = g.Ref_Pos1[static_cast<std::size_t>(k)];
                const Rigid_Group& mg = groups[static_cast<std::size_t>(main)];
                if (bb == 0) {
                    // With one reference atom the satellite axis stays parallel to that of the
                    // main group, and Chi is its own.
                    S(row, 7) = mg.Theta;
                    S(row, 8) = mg.Phi;
                } else {
                    g.Ref_Pos2 = {S(bb, 1), S(bb, 2), S(bb, 3)};
                    // The satellite axis points from bb to a, in Cartesian space; its polar angle
                    // and azimuth become Theta and Phi.
                    const Vec3_SP d = Matrix_Times_Vector_SP(co, halvane::math3d::Difference_SP(g.Ref_Pos1, g.Ref_Pos2));
                    if (halvane::math3d::Norm_SP(d) < 1e-6f)
                        return Fail(" => The satellite group No" + I2(count) + ": its reference atoms coincide");
                    Real r = 0, th = 0, ph = 0;
                    halvane::math3d::Get_Spherical_From_Cartesian_SP(d, r, th, ph);
                    S(row, 7) = th;
                    S(row, 8) = ph;
                }
                g.Chi = S(row, 15);
                break;
            }
            default:
                return Fail(" => Group No" + I2(count) + " unknown option: abs(P6) must be equal to: 1, 2, 3, 4 OR 5");
            }
            // Read after the switch because options 2 and 3 have just written these slots; the
            // same holds for the origin of a satellite in P12 to P14.
            g.Theta = S(row, 7);
            g.Phi = S(row, 8);
            Set_Frame(g);
            g.Origin = {S(row, 12), S(row, 13), S(row, 14)};
        }
        // A member (or the head) of the group opened last.
        if (count == before) return Fail(" => Atom " + std::string(std::string_view(m.Atoms.Atom(row))) + " belongs to no group");
        Rigid_Group& g = groups[static_cast<std::size_t>(count)];
        if (at.Symbol != g.Symbol)
            return Fail(" =>PB : Atoms in a group must have the same label i.e \"" + g.Symbol + "\"");
        at.Group = count;
        const Integer opt = std::abs(g.Option);
        std::size_t k = static_cast<std::size_t>(row - offset);
        if (opt == 3) {
            const Vec3_SP d = Matrix_Times_Vector_SP(co, halvane::math3d::Difference_SP({S(row, 1), S(row, 2), S(row, 3)}, g.Origin));
            Vec3_SP u{};
            // Multiplies by the transposed frame, whose columns are the group axes, to get the
            // offset in the group frame. The spherical values then replace P9 to P11, and kind 0
            // is set so that they are read back as such.
            for (int i = 0; i < 3; ++i) u[i] = frame[0][i] * d[0] + frame[1][i] * d[1] + frame[2][i] * d[2];
            Real r = 0, th = 0, ph = 0;
            halvane::math3d::Get_Spherical_From_Cartesian_SP(u, r, th, ph);
            S(row, 9) = r;
            S(row, 10) = th;
            S(row, 11) = ph;
            kind[k] = 0;
        }
        if (opt == 4) {
            // Molecule atoms are collected here and placed when the molecule closes, so the rest
            // of the loop body does not apply to them.
            mol.push_back(row);
            if (!Zmatrix_Check(row, mol.size())) return false;
            continue;
        }
        Vec3_SP u{};
        std::array<Vec3_SP, 3> du{};
        if (!Internal_Vector(kind[k], {S(row, 9), S(row, 10), S(row, 11)}, u, du))
            return Fail(" => Atom " + std::string(std::string_view(m.Atoms.Atom(row))) + ": coordinate kind " +
                        std::to_string(kind[k]) + " is not 0, 1 or 2");
        halvane::math3d::Get_Spherical_From_Cartesian_SP(u, at.Int_R, at.Int_Theta, at.Int_Phi);
        const Vec3_SP w = Matrix_Times_Vector_SP(g.Euler, u);
        at.Cart = w;
        // Adds one Cartesian derivative together with its fractional form. The slot belongs to row
        // r, which need not be the atom being placed.
        auto term = [&](Integer r, Integer p, const Vec3_SP& dw) {
            at.Terms.push_back({r, p, Matrix_Times_Vector_SP(oc, dw), dw});
        };
        Vec3_SP x0 = g.Origin;
        Vec3_SP w_main = w;  // offset from the origin of the main group
        if (opt == 2) {
            // Hung on atom a: its terms move the whole satellite; with bb the axis follows a - bb.
            const Rigid_Atom& ra = A(g.Ref_Atom1);
            w_main = Add(ra.Cart, w);
            // The sum with the Cart of a is an offset from the main group's origin. It makes no
            // sense for a free a, whose Cart is an absolute position.
            if (ra.Group == 0) w_main = w;
            for (const Position_Term& t : ra.Terms) at.Terms.push_back(t);
            const Vec3_SP dEt = Matrix_Times_Vector_SP(g.dE_dTheta, u), dEp = Matrix_Times_Vector_SP(g.dE_dPhi, u);
            if (g.Ref_Atom2 == 0) {
                const Integer mh = groups[static_cast<std::size_t>(g.Ref_Group)].Head;
                // The satellite borrowed Theta and Phi from the main group, so these terms go to
                // the main head's slots. The terms copied from a may name the same slots; the two
                // contributions add.
                term(mh, 7, dEt);
                term(mh, 8, dEp);
            } else {
                const Vec3_SP n = Matrix_Times_Vector_SP(co, halvane::math3d::Difference_SP(g.Ref_Pos1, g.Ref_Pos2));
                Vec3_SP gt, gp;
                Angle_Gradients(n, gt, gp);
                // Chain rule: a slot that moves a reference atom turns the axis n, which changes
                // Theta and Phi, which moves this atom. As n runs from bb to a, shifts of a count
                // with plus and shifts of bb with minus.
                auto chain = [&](const Position_Term& t, Real sign) {
                    const Vec3_SP dn = Scale(Matrix_Times_Vector_SP(co, t.dx), sign);
                    const Real dth = halvane::math3d::Dot_Product_SP(gt, dn), dph = halvane::math3d::Dot_Product_SP(gp, dn);
                    term(t.Row, t.Slot, Add(Scale(dEt, dth), Scale(dEp, dph)));
                };
                for (const Position_Term& t : ra.Terms) chain(t, 1.0f);
                for (const Position_Term& t : A(g.Ref_Atom2).Terms) chain(t, -1.0f);
            }
            term(g.Head, 15, Matrix_Times_Vector_SP(g.dE_dChi, u));
        } else {
            for (Integer c = 0; c < 3; ++c) {
                Position_Term t{g.Head, 12 + c, {0, 0, 0}, {0, 0, 0}};
                t.dx[static_cast<std::size_t>(c)] = 1.0f;
                at.Terms.push_back(t);
            }
            term(g.Head, 7, Matrix_Times_Vector_SP(g.dE_dTheta, u));
            term(g.Head, 8, Matrix_Times_Vector_SP(g.dE_dPhi, u));
            term(g.Head, 15, Matrix_Times_Vector_SP(g.dE_dChi, u));
        }
        // The atom's own internal coordinates P9 to P11 move it through the group rotation, for
        // satellites as for main groups.
        for (Integer q = 0; q < 3; ++q) term(row, 9 + q, Matrix_Times_Vector_SP(g.Euler, du[static_cast<std::size_t>(q)]));
        const Vec3_SP x = Add(x0, Matrix_Times_Vector_SP(oc, w));
        for (int c = 0; c < 3; ++c) S(row, 1 + c) = x[static_cast<std::size_t>(c)];
        // Centre of mass of the group (of the main group for a satellite).
        const Integer gm = opt == 2 ? g.Ref_Group : count;
        Rigid_Group& cg = groups[static_cast<std::size_t>(gm)];
        if (cg.Ipg == 1 && std::abs(cg.Option) != 2) {
            float mass = 0.0f;
            // The mass is looked up by the first two characters of the scattering type, in
            // capitals.
            std::string typ(std::string_view(m.Atoms.Typ(row)).substr(0, 2));
            for (char& ch : typ) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            halvane::scattering::Get_Atomic_Mass(typ, mass);
            if (mass <= 0.0f)
                return Fail(" => Undefined atom : " + std::string(std::string_view(m.Atoms.Typ(row))) + " in centre of mass calculations");
            // Running weighted mean. A mass of 12 at 0 followed by 16 at 1.4 along x gives (12 * 0
            // + 16 * 1.4) / 28 = 0.8. The old mass must be used here, so it is raised afterwards.
            cg.Centre = Scale(Add(Scale(cg.Centre, cg.Mass), Scale(w_main, mass)), 1.0f / (cg.Mass + mass));
            cg.Mass += mass;
        }
    }

    // The last molecule has no later head to close it.
    if (!Molecule_Complete()) return false;

    // Free atoms whose P13..P18 hold Cartesian U (P7 = 1) get betas, once.
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = offset + j;
        if (A(row).Number != 0) continue;
        Real sum = 0.0f;
        for (Integer p = 13; p <= 18; ++p) sum += std::fabs(S(row, p));
        const Integer k7 = Nint(S(row, 7));
        // Atoms with no anisotropic values, or with P7 = 0 because they already hold betas, are
        // left alone.
        if (sum < 1e-7f || k7 == 0) continue;
        if (k7 != 1) return Fail("Error in converting atomic temperature factors: P7 of " +
                                 std::string(std::string_view(m.Atoms.Atom(row))) + " is neither 0 (betas) nor 1 (Uij)");
        const Mat3_SP u{{{S(row, 13), S(row, 16), S(row, 17)}, {S(row, 16), S(row, 14), S(row, 18)},
                         {S(row, 17), S(row, 18), S(row, 15)}}};
        const auto b = Betas_From_Cartesian_U(oc, u);
        for (Integer p = 0; p < 6; ++p) S(row, 13 + p) = b[static_cast<std::size_t>(p)];
        // Marks the values as betas, so that the next set-up does not convert them a second time.
        S(row, 7) = 0.0f;
        converted = true;
        converted_rows.push_back(row);
    }

    // TLS offsets once every centre is known: w - c in the frame of the TLS group.
    for (Integer j = 1; j <= nat; ++j) {
        Rigid_Atom& at = atoms[static_cast<std::size_t>(j)];
        if (at.Group == 0) continue;
        const Rigid_Group& g = groups[static_cast<std::size_t>(at.Group)];
        // A satellite shares the TLS motion of its main group, so its atoms are measured from that
        // group's centre.
        const Integer tg = std::abs(g.Option) == 2 ? g.Ref_Group : at.Group;
        const Rigid_Group& t = groups[static_cast<std::size_t>(tg)];
        if (!t.Is_Tls) continue;
        at.Tls_Group = tg;
        Vec3_SP w = at.Cart;
        // Cart of a satellite atom starts at the reference atom; adding the Cart of a makes it
        // start at the main group's origin, like the centre.
        if (std::abs(g.Option) == 2 && A(g.Ref_Atom1).Group != 0) w = Add(A(g.Ref_Atom1).Cart, w);
        at.Tls_Offset = halvane::math3d::Difference_SP(w, t.Centre);
    }

    // Accepted: the slots and the state.
    for (Integer j = 1; j <= nat; ++j) {
        for (Integer p = 1; p <= 18; ++p) P(offset + j, p) = slot[static_cast<std::size_t>(j)][static_cast<std::size_t>(p - 1)];
        m.Atoms.Mag(offset + j) = kind[static_cast<std::size_t>(j)];
        st.Atoms[static_cast<std::size_t>(offset + j)] = atoms[static_cast<std::size_t>(j)];
    }
    if (converted) m.Flags.Uij_Converted = 1;
    // Slot base + 14 is S22, the fourteenth of the 21 values. Storing it keeps the parameter equal
    // to the value used for the tensor.
    for (const auto& [base, v] : tls_slots) m.Phase_Params.Phase_Par(phase, base + 14, pattern) = v[13];
    st.Groups = std::move(groups);
    st.Group_Count = count;
    st.Phase_Group_Total[static_cast<std::size_t>(phase)] = count;
    st.Phase_Molecule_Groups[static_cast<std::size_t>(phase)] = molecules;
    st.Phase_Setup_Done[static_cast<std::size_t>(phase)] = true;

    // Molecules of all phases share one list; those of this phase start after the molecules
    // counted for the phases before it. The list grows when needed and is not shortened.
    Integer k0 = 0;
    for (Integer p = 1; p < phase; ++p) k0 += st.Phase_Molecule_Groups[static_cast<std::size_t>(p)];
    if (st.Molecules.size() < static_cast<std::size_t>(k0) + stored.size()) st.Molecules.resize(static_cast<std::size_t>(k0) + stored.size());
    for (std::size_t k = 0; k < stored.size(); ++k) st.Molecules[static_cast<std::size_t>(k0) + k] = std::move(stored[k]);

    // Comes after the state is stored, because the listing reads the groups and atoms from there.
    List_Phase_Groups(phase, offset, nat, before, count, converted_rows);
    // In the first cycle each molecule is written three times: as Z-matrix, Cartesian and
    // fractional coordinates.
    if (m.Flags.Cycle_Number == 1)
        for (const auto& forms : listed_forms)
            for (const Rb_Molecule& f : forms) Rb_Write_Molecule(f, Listing_Unit);
    return true;
}

}  // namespace bremtok::engine
