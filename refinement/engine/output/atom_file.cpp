// The atom-coordinate file of a phase: every atom's images under the operators (duplicates
// within 0.0002 dropped), with moments, moment phases and codewords for magnetic phases.
#include "refinement/engine/output/atom_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/base/vector_geometry.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/output/cif_rows.h"
#include "refinement/engine/output/magnetic_site_moments.h"
#include "refinement/engine/output/phase_structure_files.h"
#include "refinement/engine/structure_factors/magnetic_frame.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace m3 = halvane::math3d;
namespace sym = halvane::symmetry;

namespace {

// Expands the atoms of one phase into symmetry images and lays them out as text records.
// Atom_File_Records writes the title, cell, symbol and, where they apply, the propagation vectors,
// then takes each atom through the operators, using a list of kept positions to drop repeats. The
// magnetic and jdi settings decide which of three record layouts an image gets. The symbol first
// sets the shared current lattice, which the later steps read through a reference, while the group
// and magnetic codes are worked on as copies. Write_ATM_File sends the finished records to the
// file.
constexpr Integer Atm_Unit = 22;
// A blank before each coordinate: negative ones would otherwise run together (3f8.5), and the
// fourier program reads the positions as words.
constexpr std::string_view Position_Format = "(a8,3(1x,f8.5))";
constexpr Real Same_Position = 0.0002f;

using V3 = m3::Vec3_SP;

// Compares each coordinate by itself, limit included, without wrapping round the cell: 0.0001 and
// 0.9999 count as different positions.
bool Near(const V3& a, const V3& b)
{
    return std::fabs(a[0] - b[0]) <= Same_Position && std::fabs(a[1] - b[1]) <= Same_Position &&
           std::fabs(a[2] - b[2]) <= Same_Position;
}

bool Kept(const std::vector<V3>& kept, const V3& r)
{
    return std::any_of(kept.begin(), kept.end(), [&](const V3& k) { return Near(k, r); });
}

// One pass, lowering first: the inverses and centred copies of step 9.
V3 Reduce_Once(V3 p)
{
    // One pass moves a coordinate by at most one cell each way: 1.25 becomes 0.25 and -0.25
    // becomes 0.75, but 2.3 only comes down to 1.3. Because lowering comes first, a value of
    // -0.000001 ends as 0.999999 and is not brought down again.
    for (Real& c : p)
        if (c >= 0.99999f) c -= 1.0f;
    for (Real& c : p)
        if (c < 0.0f) c += 1.0f;
    return p;
}

V3 Times(const m3::Mat3_SP& m, const V3& v)
{
    V3 r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// label_count, all its digits, cut to 8 characters.
std::string Numbered(std::string_view label, std::size_t count)
{
    return text::Pad(io::Format("(a,a,i0)", {std::string(text::Trimmed(label)), "_", static_cast<Integer>(count)}), 8)
        .substr(0, 8);
}

}  // namespace

// iat is the number of atoms stored before this phase, so atom k of the phase is found at iat + k.
// The records are returned in file order.
std::vector<std::string> Atom_File_Records(Integer n, Integer iat)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    std::vector<std::string> r;
    const Integer jbt = ph.Jbt(n), ajbt = std::abs(jbt), jdi = ph.Jdi(n), irf = ph.Irf(n, 1);
    // Type 15 counts as magnetic unless jdi is 2; it then gets plain position records. The sign of
    // jbt plays no part here, but it does in the later tests on jbt itself.
    const bool magnetic = ajbt == 1 || ajbt == 5 || ajbt == 10 || (ajbt == 15 && jdi != 2);
    const bool conical = ajbt == 5;
    const bool negative_k = text::Equal(ph.Nvk_Negative(n).value, "Y");
    const std::string symbol = text::Pad(ph.Spg_Symbol(n).value, 20);

    // Has to run before the lattice is used below, since the centring count and translations are
    // read from this shared state.
    sym::Set_Lattice_From_Symbol(symbol);
    const auto& lattice = sym::Current_Lattice;
    const auto& cell = ph.Phase_Cell(n);
    r.push_back(io::Format("(a,i3)", {"TITLE  Atom coordinates of phase no:", n}));
    r.push_back(io::Format("(a,6f11.6)", {"CELL ", cell.Cell_Lengths[0], cell.Cell_Lengths[1], cell.Cell_Lengths[2],
                                          cell.Cell_Angles[0], cell.Cell_Angles[1], cell.Cell_Angles[2]}));
    r.push_back("SPGR " + symbol);
    // With negative vectors in the list, nk counts only the first half: four stored vectors give
    // 2, and the negative ones follow from nk + 1.
    const Integer nk = negative_k ? ph.Nvk(n) / 2 : ph.Nvk(n);
    auto k_of = [&](Integer j) {
        j = std::clamp<Integer>(j, 1, N_EQ);
        return V3{ph.Kvec(n, j, 1), ph.Kvec(n, j, 2), ph.Kvec(n, j, 3)};
    };
    if (magnetic || ajbt == 15) {
        r.push_back(io::Format("(a,i3)", {"JBTV ", 1}));
        // Vector numbers get every digit they need.
        if (conical && irf == 0) {
            // The conical case lists a zero vector ahead of the first propagation vector. Its two
            // numbers match the two moment lines written for each such atom, the constant part
            // under 1 and the rotating part under 2.
            r.push_back(io::Format("(a,i3)", {"VECK ", nk + 1}));
            r.push_back(io::Format("(a,i0,a,3f9.5)", {"Vk_", 1, " ", 0.0f, 0.0f, 0.0f}));
            const V3 k1 = k_of(1);
            r.push_back(io::Format("(a,i0,a,3f9.5)", {"Vk_", 2, " ", k1[0], k1[1], k1[2]}));
        } else {
            r.push_back(io::Format("(a,i3)", {"VECK ", nk}));
            for (Integer j = 1; j <= std::min<Integer>(nk, N_EQ); ++j) {
                const V3 k = k_of(j);
                const std::string tag = text::Pad(at.Mag_Vector_Used(n, j) != 0 ? "  MAG" : " MAG", 16);
                r.push_back(io::Format("(a,i0,a,3f9.5,3x,a)", {"Vk_", j, " ", k[0], k[1], k[2], tag}));
            }
        }
    }

    // A copy of the group and of the magnetic-matrix codes: later writers see the phase as read.
    sym::Space_Group_Type g = ph.Spg(n);
    // Both tables are indexed from 0, so set s and operator op are found at [s - 1][op - 1].
    std::array<std::array<Integer, N_EQ>, NMAGM> codes{};
    std::array<std::array<Real, N_EQ>, NMAGM> phases{};
    for (Integer s = 1; s <= NMAGM; ++s)
        for (Integer op = 1; op <= N_EQ; ++op) {
            codes[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(op - 1)] = ph.Mag_Rot_Index(n, s, op);
            phases[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(op - 1)] = ph.Mag_Phase(n, s, op);
        }
    Integer nops = g.Num_Reduced_Ops;
    // For a magnetic phase with a centre, the inversion is added as an explicit generator and the
    // group is built anew, so that the images through the centre also pass through the operator
    // loop and get their moments.
    if (magnetic && ph.Cen(n) == 2) {
        std::vector<std::string> gens;
        for (Integer op = 0; op < g.Num_Reduced_Ops && static_cast<std::size_t>(op) < g.Op_Symbols.size(); ++op)
            gens.push_back(text::Pad(g.Op_Symbols[static_cast<std::size_t>(op)].value, 80));
        gens.push_back(text::Pad("-x,-y,-z", 80));
        sym::Space_Group_Type rebuilt;
        sym::Set_SpaceGroup(symbol, rebuilt, std::span<const std::string>(gens), static_cast<int>(gens.size()), "GEN");
        // If the rebuild yields no operators, the copied group and its operator count stay in
        // force.
        if (rebuilt.Multiplicity > 0) {
            const Integer big_n = rebuilt.Num_Reduced_Ops;
            for (Integer k = 1; k <= ph.Nat(n); ++k) {
                const Integer s = at.Mag(iat + k);
                if (s < 1 || s > NMAGM) continue;
                // Operators from big_n + 1 on take the matrix code of their partner: with big_n =
                // 4, operator 5 gets the code of 1 and operator 8 that of 4. Atoms sharing a set
                // repeat this harmlessly, as the source half is not written to.
                for (Integer op = 1; op <= big_n && big_n + op <= N_EQ; ++op)
                    codes[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(big_n + op - 1)] =
                        codes[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(op - 1)];
            }
            g = std::move(rebuilt);
            nops = g.Multiplicity;
        }
    }
    // At least one pass is needed for the atom to appear at all. The limit after it keeps the
    // index within the stored operators.
    if (jbt == 5 || nops == 0) nops = 1;
    nops = std::min<Integer>(nops, static_cast<Integer>(g.Ops.size()));

    const m3::Mat3_SP& o = cell.Orth_Cr_cel;
    const V3 abc = cell.Cell_Lengths;
    // Declared outside the atom loop because the first atom sets this conical frame and the later
    // atoms of the phase reuse it.
    V3 e{}, f{}, gv{};
    for (Integer k = 1; k <= ph.Nat(n); ++k) {
        const Integer i = iat + k;
        const Integer nt = at.N_t(i);
        // For these types with jdi of 1 or -1, only atoms whose N_t is 1 or 3 are written.
        if ((ajbt == 10 || ajbt == 15) && std::abs(jdi) == 1 && nt != 1 && nt != 3) continue;
        auto par = [&](Integer s) { return at.Atom_Par(i, s); };
        const std::string label = text::Pad(at.Atom(i).value, 6);
        const std::string typ = text::Pad(at.Typ(i).value, 4);
        const V3 x{par(1), par(2), par(3)};
        V3 m1{par(6), par(7), par(8)}, m2{par(9), par(10), par(11)}, m0{};
        if (conical) {
            if (k == 1) {
                const Real phi = par(9), theta = par(10);
                using halvane::mathgen::Cosd_SP;
                using halvane::mathgen::Sind_SP;
                // gv points along the direction given by phi and theta, with e and f at right
                // angles to it before the cell lengths are multiplied in.
                e = {abc[0] * Cosd_SP(phi) * Cosd_SP(theta), abc[1] * Sind_SP(phi) * Cosd_SP(theta), -abc[2] * Sind_SP(theta)};
                f = {-abc[0] * Sind_SP(phi), abc[1] * Cosd_SP(phi), 0.0f};
                gv = {abc[0] * Cosd_SP(phi) * Sind_SP(theta), abc[1] * Sind_SP(phi) * Sind_SP(theta), abc[2] * Cosd_SP(theta)};
            }
            // Splits the moment into rs across the cone axis and rc along it: a moment of 4 at 30
            // degrees gives rs = 2 and rc = 3.46. The sine part turns with e and f, and the cosine
            // part is the constant m0.
            const Real rs = par(6) * halvane::mathgen::Sind_SP(par(7)), rc = par(6) * halvane::mathgen::Cosd_SP(par(7));
            m1 = Times(o, {rs * e[0], rs * e[1], rs * e[2]});
            m2 = Times(o, {rs * f[0], rs * f[1], rs * f[2]});
            if (irf == 0) m0 = Times(o, {rc * gv[0], rc * gv[1], rc * gv[2]});
        } else if (jbt == -1 || jbt == -10 || jbt == -15) {
            // Negative types store moments in spherical form, so both vectors are converted;
            // otherwise the stored components are used as they are.
            m1 = m3::Spherical_To_Crystal(par(6), par(7), par(8), o, abc);
            m2 = m3::Spherical_To_Crystal(par(9), par(10), par(11), o, abc);
        }
        const Integer v = at.Vek(i);
        // Maps the atom's signed vector number to a place in the list. With nk = 2, v = -1 gives 3
        // when negative vectors are stored and 2 when they are not; v = 0 takes the first vector.
        Integer kv = v > 0 ? v : v == 0 ? 1 : (negative_k ? nk + std::abs(v) : std::abs(v) + 1);
        if (kv <= 0 || kv > N_EQ) kv = 1;
        const V3 kvec = k_of(kv);
        std::vector<V3> kept;
        for (Integer op = 1; op <= nops; ++op) {
            const auto& so = g.Ops[static_cast<std::size_t>(op - 1)];
            m3::Mat3_SP rot{};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) rot[a][b] = static_cast<Real>(so.Rot[a][b]);
            // A conical atom keeps its own position under each operator, so images after the first
            // fall to the duplicate test below.
            const V3 y = conical ? x : m3::Apply_Operator(rot, x, so.Tr, 1);
            const V3 l = Cell_Shift(y);
            const V3 yy{y[0] + l[0], y[1] + l[1], y[2] + l[2]};
            // The first image is kept without a test. In a non-magnetic phase with a centred
            // lattice, repeats are not dropped at this stage.
            if (op > 1 && (lattice.Num_Lattice_Points == 1 || magnetic) && Kept(kept, y)) continue;
            kept.push_back(y);
            V3 n1 = m1, n2 = m2;
            Real phase = 0.0f;
            if (magnetic) {
                // Moving the image by l cells changes its phase by l.k: a shift of one cell along
                // a with k = (0.5, 0, 0) adds 0.5.
                const Real s = ph.Nvk(n) != 0 ? l[0] * kvec[0] + l[1] * kvec[1] + l[2] * kvec[2] : 0.0f;
                phase = s + par(12);
                if (conical) {
                    phase = par(8) + phase - (yy[0] * kvec[0] + yy[1] * kvec[1] + yy[2] * kvec[2]);
                } else if (const Integer ms = at.Mag(i); ms >= 1 && ms <= NMAGM) {
                    bool ok = false;
                    const Integer code = op <= N_EQ ? codes[static_cast<std::size_t>(ms - 1)][static_cast<std::size_t>(op - 1)] : 0;
                    const m3::Mat3_SP mat = mag_frame::Rotation(code, ok);
                    n1 = Times(mat, m1);
                    n2 = Times(mat, m2);
                    if (op <= N_EQ) phase += phases[static_cast<std::size_t>(ms - 1)][static_cast<std::size_t>(op - 1)];
                }
            }
            const std::string atom_line =
                io::Format("(a,a,1x,5f9.5,5x,a)", {"ATOM ", label, yy[0], yy[1], yy[2], par(4), 1.0f, typ});
            auto moment_line = [&](Integer num, const V3& a, const V3& b, Real p) {
                return io::Format("(a,i3,1x,6f9.3,f9.5)", {"MK_P ", num, a[0], a[1], a[2], b[0], b[1], b[2], p});
            };
            const Integer number = std::max<Integer>(1, std::abs(v));
            if (jdi == -1) {
                if (conical) {
                    r.push_back(atom_line);
                    if (irf == 0) {
                        r.push_back(moment_line(1, m0, V3{}, 0.0f));
                        r.push_back(moment_line(2, n1, n2, phase));
                    } else {
                        r.push_back(moment_line(number, n1, n2, phase));
                    }
                } else {
                    // Entries with a vector number beyond 1 in size add only a moment line,
                    // without repeating the atom line.
                    if (std::abs(v) <= 1) r.push_back(atom_line);
                    r.push_back(moment_line(number, n1, n2, phase));
                }
            } else if (magnetic) {
                auto code = [&](Integer s) { return at.Atom_Code(i, s); };
                r.push_back(io::Format("(a,1x,a,i3,1x,i2,1x,5f8.5,3f8.3)",
                                       {label, typ, at.Mag(i), v, yy[0], yy[1], yy[2], par(4), 1.0f, n1[0], n1[1], n1[2]}));
                r.push_back(io::Format("(16x,8f8.2)", {code(1), code(2), code(3), code(4), code(5), code(6), code(7), code(8)}));
                r.push_back(io::Format("(6f8.3,f8.5)", {n2[0], n2[1], n2[2], par(13), par(14), par(15), phase}));
                // Code 12 stands last, out of order, so that it lines up with the phase that ends
                // the value record above it.
                r.push_back(io::Format("(7f8.2)", {code(9), code(10), code(11), code(13), code(14), code(15), code(12)}));
            } else {
                // The image was already added to kept, so the numbering starts at 1 and has no
                // gaps where duplicates were dropped.
                r.push_back(io::Format(Position_Format, {Numbered(label, kept.size()), y[0], y[1], y[2]}));
            }
        }
        // The remaining steps complete the position list with inverses and centred copies, and
        // apply only to non-magnetic phases with jdi of 2 or -2.
        if (std::abs(jdi) != 2 || magnetic) continue;
        auto add = [&](const V3& p) {
            if (Kept(kept, p)) return;
            kept.push_back(p);
            r.push_back(io::Format(Position_Format, {Numbered(label, kept.size()), p[0], p[1], p[2]}));
        };
        if (ph.Cen(n) == 2) {
            // The count is fixed beforehand because add lengthens kept; otherwise the loop would
            // also run over the inverses it has just added.
            const std::size_t count0 = kept.size();
            for (std::size_t j = 0; j < count0; ++j) add(Reduce_Once({-kept[j][0], -kept[j][1], -kept[j][2]}));
        }
        if (lattice.Num_Lattice_Points > 1) {
            // Taken after the inverses, so that these are translated too. For t = (0.5, 0.5, 0),
            // the position (0.7, 0.2, 0.1) becomes (1.2, 0.7, 0.1) and is reduced to (0.2, 0.7,
            // 0.1).
            const std::size_t count1 = kept.size();
            for (int c = 1; c < lattice.Num_Lattice_Points; ++c) {
                const V3& t = lattice.Lattice_Translations[static_cast<std::size_t>(c)];
                for (std::size_t j = 0; j < count1; ++j)
                    add(Reduce_Once({t[0] + kept[j][0], t[1] + kept[j][1], t[2] + kept[j][2]}));
            }
        }
    }
    return r;
}

void Write_ATM_File(Integer n, Integer iat)
{
    const std::vector<std::string> records = Atom_File_Records(n, iat);
    Write_Whole_File(Phase_File_Name(n, ".atm"), Atm_Unit, records);
}

}  // namespace bremtok::engine
