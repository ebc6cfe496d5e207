// The magnetic block of the viewer structure files: every magnetic description of a phase turned into moment lines.
#include "refinement/engine/output/viewer_magnetic_block.h"

#include <cmath>
#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/vector_geometry.h"
#include "halvane/symmetry/operator_text.h"
#include "refinement/engine/output/magnetic_operator_text.h"
#include "refinement/engine/output/magnetic_site_moments.h"

namespace bremtok::engine::viewer {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace m3 = halvane::math3d;
namespace sym = halvane::symmetry;

namespace {

using V3 = m3::Vec3_SP;

constexpr double Degree = 3.14159265358979323846 / 180.0;
// Angles are in degrees; the cosine is taken in double precision and rounded to Real once, at the
// end.
Real Cosd(Real a) { return static_cast<Real>(std::cos(static_cast<double>(a) * Degree)); }
Real Sind(Real a) { return static_cast<Real>(std::sin(static_cast<double>(a) * Degree)); }

// Stands for the K line of a phase without propagation vectors and for the constant component
// along a cone axis.
const std::string Zero_K = "K     0.00000   0.00000   0.00000";

// The frame of the phase's cell: a Cartesian vector into components on the cell axes.
struct Frame {
    m3::Mat3_SP orth{};
    V3 lengths{};
    V3 Crystal(const V3& v) const
    {
        V3 r{};
        // The matrix gives components in units of the cell edges, and the edge length brings them
        // back to moment units. With orth[0][0] = 0.25, no other terms in that row and an edge of
        // 4, a moment of 2 along x gives 2 * 0.25 * 4 = 2.
        for (int i = 0; i < 3; ++i) r[i] = (orth[i][0] * v[0] + orth[i][1] * v[1] + orth[i][2] * v[2]) * lengths[i];
        return r;
    }
    V3 Spherical(Real m, Real phi, Real theta) const { return m3::Spherical_To_Crystal(m, phi, theta, orth, lengths); }
};

V3 Scaled(const V3& v, Real s) { return {v[0] * s, v[1] * s, v[2] * s}; }

// A stored symmetry line with the operator after its keyword stripped of blanks.
std::string Compacted(std::string_view line)
{
    const std::string s = text::Pad(text::Adjust_Left(line), Work_Length);
    const std::size_t w = text::Index(s, " ");
    // A line without a blank has no keyword to keep apart: it is written as it stands.
    if (w == 0) return std::string(text::Trimmed(s));
    // The position w counts from 1, so substr(0, w) keeps the keyword with one blank and substr(w)
    // is the operator: "SYMM  -x, y, z" becomes "SYMM -x,y,z".
    return std::string(text::Trimmed(s.substr(0, w) + strings::Remove_Blanks(s.substr(w))));
}

// The SYMM line of the inverted operator (rotation negated, translation kept); other lines as stored.
std::string Inverted(std::string_view line)
{
    const std::string s = text::Adjust_Left(line);
    // A moment is an axial vector, which inversion leaves unchanged, so the MSYM lines go through
    // as they are and only the SYMM lines are rebuilt.
    if (strings::U_Case(Sub(s, 1, 4)) != "SYMM") return s;
    m3::Mat3_I r{};
    V3 t{};
    sym::Read_Xyz_Operator(s, 5, r, &t);
    if (sym::Symmetry_Error) {
        // The reader checked the line when it stored it; one that fails now is left as it is.
        sym::Clear_Symmetry_Error();
        return s;
    }
    // The operator -x,y+1/2,-z becomes x,-y+1/2,z: the inversion acts on the position first, so
    // the translation keeps its sign.
    for (auto& row : r)
        for (auto& e : row) e = -e;
    std::string op(80, ' ');
    sym::Build_Xyz_String(r, t, op);
    return "SYMM " + std::string(text::Trimmed(op));
}

void Put_Stored_Lines(Lines& out, Integer iph, bool inverted_too)
{
    const Phase_Setup& ph = Job().Phases;
    // The count is capped at the size of the line table.
    const Integer n = std::min<Integer>(ph.N_Mag_Group_Lines(iph), N_Mag_Group_Line_Max);
    for (Integer k = 1; k <= n; ++k) out.Put("(a)", {Compacted(ph.Mag_Group_Lines(iph, k).value)});
    if (!inverted_too) return;
    // The inverted lines follow as a complete second set, so each SYMM line keeps the MSYM lines
    // stored after it.
    for (Integer k = 1; k <= n; ++k) out.Put("(a)", {Compacted(Inverted(ph.Mag_Group_Lines(iph, k).value))});
}

void Put_Identity(Lines& out)
{
    out.Put("(a)", {"SYMM  x,y,z"});
    out.Put("(a)", {"MSYM  u,v,w,0.0"});
}

// The operators of the group with their time reversals, reduced set and then its inverted half.
void Put_Time_Reversal_Lines(Lines& out, Integer iph)
{
    const Phase_Setup& ph = Job().Phases;
    const auto& g = ph.Spg(iph);
    const Integer n = g.Num_Reduced_Ops;
    // An operator needs both its matrix and its symbol, so the shorter list sets the limit; put
    // skips numbers beyond it.
    const auto ops = static_cast<Integer>(std::min(g.Ops.size(), g.Op_Symbols.size()));
    auto put = [&](Integer k, Integer t) {
        if (k < 1 || k > ops) return;
        std::string uvw(20, ' ');
        Magnetic_Operator_Text(g.Ops[static_cast<std::size_t>(k - 1)], t, uvw);
        out.Put("(a)", {"SYMM " + g.Op_Symbols[static_cast<std::size_t>(k - 1)].value});
        out.Put("(a)", {"MSYM " + std::string(text::Trimmed(uvw)) + ",0.0"});
    };
    // Outside the table the sign is 1, that is, no time reversal.
    auto tr = [&](Integer k) { return k >= 1 && k <= N_EQ + 1 ? ph.Time_Rev(iph, k) : 1; };
    for (Integer k = 1; k <= n; ++k) put(k, tr(k));
    // The sign in slot n + 1 applies to the whole inverted half and is multiplied by that of
    // operator k. With n = 4, operator 6 takes the signs of slots 5 and 2; if both are -1 the
    // product is 1 and the moment is not reversed.
    if (g.Centring_Kind == 2)
        for (Integer k = 1; k <= n; ++k) put(n + k, tr(n + 1) * tr(k));
}

// Picks one source of operators for the block. A domain takes the stored lines without their
// inverted set, a magnetic or appended block adds that set when Cen is 2, and the combined layout
// may also draw on the magnetic group or the time-reversal signs. Identity lines are the fallback.
void Put_Symmetry(Lines& out, Integer iph, Block_Place where, bool basis)
{
    const Phase_Setup& ph = Job().Phases;
    // Stored lines are passed over for a basis phase, because Basis_Atoms already writes one atom
    // for each operator.
    const bool stored = ph.N_Mag_Group_Lines(iph) > 0 && !basis;
    if (where == Block_Place::Domain) {
        if (stored) Put_Stored_Lines(out, iph, false);
        else Put_Identity(out);
        return;
    }
    if (where != Block_Place::Combined) {
        if (stored) Put_Stored_Lines(out, iph, ph.Cen(iph) == 2);
        else Put_Identity(out);
        return;
    }
    if (ph.Isy(iph) == 2) {
        const auto& mg = ph.MSpg(iph);
        // The two symbol lists are read side by side, so the shortest length counts. A negative
        // multiplicity is raised to 0 before the cast, which would otherwise make it huge.
        const auto n = std::min<std::size_t>({static_cast<std::size_t>(std::max(mg.Multiplicity, 0)),
                                              mg.Op_Symbols.size(), mg.MOp_Symbols.size()});
        for (std::size_t k = 0; k < n; ++k) {
            out.Put("(a)", {"SYMM  " + std::string(mg.Op_Symbols[k].trimmed())});
            out.Put("(a)", {"MSYM  " + std::string(mg.MOp_Symbols[k].trimmed()) + ",0.0"});
        }
    } else if (stored) {
        Put_Stored_Lines(out, iph, ph.Cen(iph) == 2);
    } else if (ph.Time_Rev(iph, 1) == 1) {
        // Reached only if the first operator carries the sign 1; any other value there leads to
        // the identity lines.
        Put_Time_Reversal_Lines(out, iph);
    } else {
        Put_Identity(out);
    }
}

// The comment and group texts of an atom: ENVELOP moves the rest of the comment into the group.
struct Atom_Texts {
    std::string group = std::string(Work_Length, ' ');
    std::string comment;
    // One object serves a whole atom loop. The comment is replaced on every call, while the group
    // changes only at an ENVELOP and so stays in force for the atoms after it.
    void Take(std::string_view info, bool poly_ends)
    {
        const std::size_t v = text::Index(strings::U_Case(info), "ENVELOP");
        if (v > 0) {
            // The group text starts at the keyword itself, and the comment is blanked so that the
            // same words do not appear again on the SKP line.
            group = text::Pad(Sub(info, v, 80), Work_Length);
            comment = std::string(Work_Length, ' ');
        } else {
            comment = Comment_Of(info, poly_ends);
        }
    }
};

void Put_Atom(Lines& out, std::string_view label, std::string_view species, const V3& x, const Atom_Texts& t)
{
    out.Put("(a,a,2x,a,2x,3f9.5,a)",
            {"MATOM ", label, species, x[0], x[1], x[2], "  SCALE 1.0 GROUP " + std::string(text::Trimmed(t.group))});
}

// The first number selects a K line of the block, counted from 1; r and i are the real and
// imaginary parts of the moment on the cell axes.
void Put_Moment(Lines& out, Integer first, Integer second, const V3& r, const V3& i, Real phase, std::string_view comment)
{
    out.Put("(a,2i3,3f9.5,2x,3f9.5,2x,f9.5,a)", {"SKP         ", first, second, r[0], r[1], r[2], i[0], i[1], i[2], phase,
                                                 "  " + std::string(text::Trimmed(comment))});
}

// K lines count from 1, so 0 goes to the first one, which is Zero_K when the phase has no vectors.
// The sign is dropped: -2 gives 2.
Integer Vector_Number(Integer vek) { return vek == 0 ? 1 : std::abs(vek); }

// Per atom the operators of the phase, each with the moment summed from the basis functions.
void Basis_Atoms(Lines& out, Integer iph, Integer natoff, bool poly_ends, const std::optional<Domain_Turn>& domain)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& a = m.Atoms;
    const auto& ops = ph.Spg(iph).Ops;
    // Bounded by the operators really present as well as by Nsym, since ops is indexed below.
    const Integer nsym = std::min<Integer>({ph.Nsym(iph), static_cast<Integer>(ops.size()), N_EQ});
    Atom_Texts t;
    for (Integer i = natoff + 1; i <= natoff + ph.Nat(iph); ++i) {
        if (a.N_t(i) == 0 || a.N_t(i) == 2) continue;
        t.Take(a.Atom_Comment(i).value, poly_ends);
        V3 x{a.Atom_Par(i, 1), a.Atom_Par(i, 2), a.Atom_Par(i, 3)};
        // The position is turned and shifted once, before the operators act on it. Without
        // translate it stays put and only the moments turn.
        if (domain && domain->translate) {
            x = Turned(domain->matrix, x);
            for (int c = 0; c < 3; ++c) x[c] += domain->translation[c];
        }
        const std::string species = Magnetic_Species_Of(a.Typ(i).value);
        for (Integer j = 1; j <= nsym; ++j) {
            const V3 p = Apply_Operator(ops[static_cast<std::size_t>(j - 1)], x);
            // Computed afresh for each operator, so the turn below is applied once and does not
            // build up over j.
            Complex_Moment s = Basis_Moment(iph, i, j);
            if (domain) {
                s.re = Turned(domain->matrix, s.re);
                s.im = Turned(domain->matrix, s.im);
            }
            // The number is formatted with leading blanks, which are then removed: atom Fe1 with
            // operator 2 is labelled Fe1_2.
            const std::string label =
                text::Pad(strings::Remove_Blanks(std::string(a.Atom(i).trimmed()) + "_" + io::Format("(i3)", {j})), 10);
            Put_Atom(out, label, species, p, t);
            // The moment already belongs to operator j, so the second number is fixed at 1, where
            // Standard_Atoms passes the atom's Mag.
            Put_Moment(out, Vector_Number(a.Vek(i)), 1, s.re, s.im, a.Atom_Par(i, 12), t.comment);
        }
    }
}

// Writes one moment per listed atom and leaves the symmetry copies to the operators of the block.
// Each moment is first brought to components on the cell axes, then turned for a domain if one is
// given.
void Standard_Atoms(Lines& out, Integer iph, Integer natoff, Block_Place where, bool poly_ends, const Frame& frame,
                    const std::optional<Domain_Turn>& domain)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& a = m.Atoms;
    const bool combined = where == Block_Place::Combined;
    const Integer jbt = ph.Jbt(iph);
    Atom_Texts t;
    Integer magnetic = 0;  // the magnetic atoms met, for the moments of the modes
    for (Integer i = natoff + 1; i <= natoff + ph.Nat(iph); ++i) {
        const bool is_magnetic = a.N_t(i) == 1 || a.N_t(i) == 3;
        if (combined && !is_magnetic) continue;
        // Counted before use, so the first magnetic atom is number 1 in Moment_Components. Atoms
        // without a moment must not advance it, or later atoms would read each other's values.
        if (is_magnetic) ++magnetic;
        t.Take(a.Atom_Comment(i).value, poly_ends);
        const auto par = [&](Integer k) { return a.Atom_Par(i, k); };
        // Parameters 6 to 11 are taken as components on the cell axes unless a branch below reads
        // them differently. The branches are tried in order, so Hel 2 goes before Jbt.
        V3 re{par(6), par(7), par(8)}, im{par(9), par(10), par(11)};
        if (ph.Hel(iph) == 2) {
            const Real mr = par(6), mi = par(7), chi = par(8), phi = par(9), theta = par(10);
            const Real cp = Cosd(phi), sp = Sind(phi), ct = Cosd(theta), st = Sind(theta), cc = Cosd(chi), sc = Sind(chi);
            // Together u and v are perpendicular unit vectors in the plane normal to the direction
            // (phi, theta), and chi turns them within it. With all angles 0, u is x and v is y;
            // with chi = 90, u is y and v is -x. They carry the real and imaginary amplitudes mr
            // and mi.
            const V3 u{cp * ct * cc - sp * sc, sp * ct * cc + cp * sc, -st * cc};
            const V3 v{-cp * ct * sc - sp * cc, cp * cc - sp * ct * sc, st * sc};
            re = frame.Crystal(Scaled(u, mr));
            im = frame.Crystal(Scaled(v, mi));
        } else if ((jbt == -1 && !combined) || (jbt == -10 && combined)) {
            // Here the parameters are modulus, phi and theta, for the real and then the imaginary
            // part.
            re = frame.Spherical(par(6), par(7), par(8));
            im = frame.Spherical(par(9), par(10), par(11));
        } else if (jbt == -6 && combined) {
            re = V3{};
            // Magnetic atoms beyond the table keep the zero moment set above.
            if (magnetic <= N_Moment_Atom_Max)
                for (int c = 0; c < 3; ++c) re[c] = ph.Moment_Components(c + 1, magnetic, iph);
            im = V3{};
        }
        V3 x{par(1), par(2), par(3)};
        bool repeated = false;
        if (domain) {
            re = Turned(domain->matrix, re);
            im = Turned(domain->matrix, im);
            if (domain->translate) {
                x = Turned(domain->matrix, x);
                for (int c = 0; c < 3; ++c) x[c] += domain->translation[c];
            }
        } else {
            // A second moment of one site (another propagation vector) follows the site's atom line.
            for (Integer j = natoff + 1; j < i && !repeated; ++j)
                repeated = std::abs(par(1) - a.Atom_Par(j, 1)) + std::abs(par(2) - a.Atom_Par(j, 2)) +
                               std::abs(par(3) - a.Atom_Par(j, 3)) <
                           0.001f;
        }
        if (!repeated) Put_Atom(out, a.Atom(i).value, Magnetic_Species_Of(a.Typ(i).value), x, t);
        Put_Moment(out, Vector_Number(a.Vek(i)), a.Mag(i), re, im, par(12), t.comment);
    }
}

// Splits each moment into a part turning with the propagation vector, proportional to sin(psi),
// and a constant part along the cone axis, proportional to cos(psi). The whole block is written
// here, braces included, and its symmetry is the identity.
void Conical_Block(Lines& out, Integer iph, Integer natoff, Block_Place where, const Frame& frame)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& a = m.Atoms;
    const bool appended = where == Block_Place::Appended;
    // Decides how K lines are numbered: with the axis part, Zero_K is number 1 and the propagation
    // vector number 2; without it the vector is number 1. The SKP lines below must follow the same
    // numbering.
    const bool cone_axis = ph.Irf(iph, 1) == 0;
    out.Put("(a)", {" "});
    out.Put("(a)", {"{"});
    out.Put("(a,a)", {"LATTICE ", Sub(ph.Spg_Symbol(iph).value, 1, 1)});
    if (cone_axis) out.Put("(a)", {Zero_K});
    const V3 k{ph.Kvec(iph, 1, 1), ph.Kvec(iph, 1, 2), ph.Kvec(iph, 1, 3)};
    out.Put("(a,3f10.5)", {"K  ", k[0], k[1], k[2]});
    Put_Identity(out);
    V3 u1{}, u2{}, u3{};
    // Without atoms there is no first atom to read the angles from, and the axes are not needed
    // either.
    if (ph.Nat(iph) > 0) {
        // The first atom's angles set the cone direction for the whole phase; parameters 9 and 10
        // of the other atoms are not read.
        const Real phi = a.Atom_Par(natoff + 1, 9), theta = a.Atom_Par(natoff + 1, 10);
        const Real cp = Cosd(phi), sp = Sind(phi), ct = Cosd(theta), st = Sind(theta);
        // Three perpendicular unit vectors: u3 is the cone axis, u1 and u2 span the plane of
        // rotation. For phi = theta = 0 they are x, y and z.
        u1 = {cp * ct, sp * ct, -st};
        u2 = {-sp, cp, 0.0f};
        u3 = {cp * st, sp * st, ct};
    }
    Atom_Texts t;
    for (Integer i = natoff + 1; i <= natoff + ph.Nat(iph); ++i) {
        t.Take(a.Atom_Comment(i).value, appended);
        const Real mom = a.Atom_Par(i, 6), psi = a.Atom_Par(i, 7);
        // A moment of 4 with psi = 30 has a turning part of 2; the part along the axis is 4 *
        // cos(30), about 3.464.
        const V3 re = frame.Crystal(Scaled(u1, mom * Sind(psi)));
        const V3 im = frame.Crystal(Scaled(u2, mom * Sind(psi)));
        const V3 x{a.Atom_Par(i, 1), a.Atom_Par(i, 2), a.Atom_Par(i, 3)};
        // The product of position and vector is in turns, not degrees: z = 0.5 with k = (0, 0,
        // 0.25) adds 0.125. The atom's own phases in parameters 8 and 12 are added in the same
        // unit.
        const Real phase = x[0] * k[0] + x[1] * k[1] + x[2] * k[2] + a.Atom_Par(i, 8) + a.Atom_Par(i, 12);
        Put_Atom(out, a.Atom(i).value, Magnetic_Species_Of(a.Typ(i).value), x, t);
        if (!cone_axis) {
            Put_Moment(out, 1, 1, re, im, phase, t.comment);
            continue;
        }
        const V3 c = frame.Crystal(Scaled(u3, mom * Cosd(psi)));
        // This part does not vary from cell to cell, so it goes with the zero vector and has
        // neither imaginary part nor phase.
        Put_Moment(out, 1, 1, c, V3{}, 0.0f, t.comment);
        if (appended) {
            Put_Moment(out, 2, 1, re, im, phase, t.comment);
        } else {
            // Same values as in the appended case but without the comment, which the axis line
            // just above already carries.
            out.Put("(a,2i3,3f9.5,2x,3f9.5,2x,f9.5,a)",
                    {"SKP         ", 2, 1, re[0], re[1], re[2], im[0], im[1], im[2], phase});
        }
    }
    out.Put("(a)", {"}"});
}

}  // namespace

void Magnetic_Block(Lines& out, Integer iph, Integer natoff, Block_Place where, const std::optional<Domain_Turn>& domain)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const auto& cell = ph.Phase_Cell(iph);
    const Frame frame{cell.Orth_Cr_cel, cell.Cell_Lengths};
    // The conical form serves the magnetic and appended blocks only. In the combined layout and
    // for domains, a phase with Jbt 5 or -5 goes through the general path below.
    if (where != Block_Place::Combined && where != Block_Place::Domain && std::abs(ph.Jbt(iph)) == 5) {
        Conical_Block(out, iph, natoff, where, frame);
        return;
    }
    const bool basis = ph.Isy(iph) == -2;
    out.Put("(a)", {" "});
    out.Put("(a)", {"{"});
    if (ph.Shubnikov_Group(iph) && where != Block_Place::Domain) out.Put("(a)", {"LATTICE  P"});
    else out.Put("(a,a)", {"LATTICE ", Sub(ph.Spg_Symbol(iph).value, 1, 1)});
    if (ph.Nvk(iph) == 0) {
        out.Put("(a)", {Zero_K});
    } else {
        // With the flag "Y" only the first half of the vectors is listed: Nvk 4 gives two K lines.
        const Integer n = std::min<Integer>(ph.Nvk_Negative(iph) == "Y" ? ph.Nvk(iph) / 2 : ph.Nvk(iph), N_EQ);
        for (Integer j = 1; j <= n; ++j)
            out.Put("(a,3f10.5)", {"K  ", ph.Kvec(iph, j, 1), ph.Kvec(iph, j, 2), ph.Kvec(iph, j, 3)});
    }
    Put_Symmetry(out, iph, where, basis);
    // POLY ends a comment only in an appended block and in the basis block after the nuclear lines.
    const bool poly_ends = where == Block_Place::Appended || (where == Block_Place::Combined && basis);
    // No frame is passed for a basis phase: its moments are written as Basis_Moment returns them,
    // apart from a domain turn.
    if (basis) Basis_Atoms(out, iph, natoff, poly_ends, domain);
    else Standard_Atoms(out, iph, natoff, where, poly_ends, frame, domain);
    out.Put("(a)", {"}"});
}

}  // namespace bremtok::engine::viewer
