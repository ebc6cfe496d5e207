// The annealing's own structure files: the viewer snapshot of a symmetry-mode phase, and the
// magnetic frames of the frame file with their operator header.
#include "refinement/engine/searches/search_structure_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/vector_geometry.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/output/kvf_lines.h"
#include "refinement/engine/output/magnetic_site_moments.h"
#include "refinement/engine/output/mode_structures.h"
#include "refinement/engine/output/viewer_texts.h"
#include "refinement/engine/searches/parameter_references.h"
#include "refinement/engine/structure_factors/magnetic_frame.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace m3 = halvane::math3d;

namespace {

using V3 = m3::Vec3_SP;

// Sizes the fixed arrays of Frame_State. The message in Header spells out the same number and must
// change with it.
constexpr std::size_t Frame_Operators_Max = 192;
// Largest sum of the three absolute coordinate differences at which two images count as the same
// one.
constexpr Real Same_Image = 0.0003f;

// Stops at the first record that fails, so the records before it may already be on the unit when
// this returns false.
bool Put_All(int unit, const std::vector<std::string>& records)
{
    for (const std::string& r : records)
        if (io::Write_Record(unit, r) != 0) return false;
    return true;
}

// The operator table, the magnetic-matrix codes and the cell of the last phase whose header was
// written; every later frame uses them, as the header's operators are the frames' own.
struct Frame_State {
    // Indexed by the phase number itself, which starts at 1, hence the extra element.
    std::array<bool, NPHT + 1> header{};
    std::size_t count = 0;
    std::array<m3::Mat3_SP, Frame_Operators_Max> rot{};
    std::array<V3, Frame_Operators_Max> tr{};
    std::array<std::array<Integer, Frame_Operators_Max>, NMAGM> codes{};
    V3 abc{};
    Real gamma = 90.0f;
    m3::Mat3_SP orth{};
};

// The one table outlives the calls, so a phase's first frame does the set-up and its later frames
// reuse it.
Frame_State& Frames()
{
    static Frame_State s;
    return s;
}

V3 Sum(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Real Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Scaled(const V3& v, Real s) { return {v[0] * s, v[1] * s, v[2] * s}; }

// The header of the phase's first frame: the operators (the inverted half of a centric group
// after them), the copy of the codes, the cell. False when the table would overflow.
bool Header(Integer phase, Integer offset, Integer nat, std::vector<std::string>& out)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    Frame_State& f = Frames();
    const auto& g = ph.Spg(phase);
    // The smallest of the three counts keeps the loops inside both lists when they disagree with
    // Multiplicity, and a negative Multiplicity counts as zero.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(g.Multiplicity, 0)), g.Ops.size(), g.Op_Symbols.size()});
    // Kind 5 and a group without operators get the identity as their one table entry.
    const bool single = ph.Jbt(phase) == 5 || n == 0;
    const bool centric = !single && ph.Cen(phase) == 2;
    // A centric group needs two entries per operator: 48 operators fill 96 entries, and 96 just
    // fill the table.
    const std::size_t count = single ? 1 : centric ? 2 * n : n;
    // Tested before the state is touched, so a refused phase leaves the stored table and its own
    // header mark as they were.
    if (count > Frame_Operators_Max) {
        Write_Message(io::Format("(a,i3,a,i4,a)", {" => The magnetic frames of phase", phase, " would need",
                                                   static_cast<Integer>(count), " operators (at most 192): the frame file stops here"}));
        return false;
    }
    const auto& cell = ph.Phase_Cell(phase);
    f.abc = cell.Cell_Lengths;
    f.gamma = cell.Cell_Angles[2];
    f.orth = cell.Orth_Cr_cel;
    f.count = count;
    for (std::size_t op = 0; op < count; ++op) {
        m3::Mat3_SP r{};
        V3 t{};
        if (single) {
            r = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
        } else {
            // Entry n + i is built from operator i with its rotation and translation negated,
            // which is the operator followed by inversion at the origin. With n = 4, entry 6 is
            // the inverse partner of entry 2.
            const auto& o = g.Ops[op % n];
            const Real s = op < n ? 1.0f : -1.0f;
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) r[i][j] = s * static_cast<Real>(o.Rot[i][j]);
                t[i] = s * o.Tr[i];
            }
        }
        f.rot[op] = r;
        f.tr[op] = t;
        // Copies the codes of all sets, for the inverted half too. The loop below then replaces
        // that half in the sets named by the phase's atoms.
        for (Integer set = 1; set <= NMAGM; ++set)
            f.codes[static_cast<std::size_t>(set - 1)][op] = ph.Mag_Rot_Index(phase, set, static_cast<Integer>(op + 1));
    }
    // The inverted operators take the codes of the operators they invert, in the sets the atoms use.
    if (centric)
        for (Integer a = offset + 1; a <= offset + nat; ++a) {
            // Atoms that share a set repeat the same copy, which changes nothing.
            const Integer set = m.Atoms.Mag(a);
            if (set < 1 || set > NMAGM) continue;
            auto& c = f.codes[static_cast<std::size_t>(set - 1)];
            for (std::size_t op = 0; op < n; ++op) c[n + op] = c[op];
        }
    // MULT gives the number of table entries first and then the number of SYMM lines that follow.
    // For a centric group with 4 operators these are 8 and 4.
    out.push_back(io::Format("(a,2i3)", {"MULT ", static_cast<Integer>(count), static_cast<Integer>(n)}));
    for (std::size_t op = 0; op < n; ++op) out.push_back(io::Format("(a,a)", {"SYMM ", text::Pad(g.Op_Symbols[op].value, 50)}));
    f.header[static_cast<std::size_t>(phase)] = true;
    return true;
}

}  // namespace

// Gathers the whole text in memory and writes it in one go at the end. A phase number out of range
// returns true with nothing written, as false is kept for a failed write.
bool Write_Search_Structure(Integer phase, int unit)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    if (phase < 1 || phase > std::min<Integer>(m.Flags.Nph, NPHT)) return true;
    const Integer offset = Phase_Atom_Offset(m, phase);
    // Keeps offset + nat inside the NATS entries of the atom table, whatever count the phase
    // holds.
    const Integer nat = std::clamp<Integer>(ph.Nat(phase), 0, NATS - offset);
    if (nat == 0) return true;
    const auto& c = m.Phase_Params.Cell_Pattern;
    std::vector<std::string> out = {
        "!Title: Current Structure output by Simulated Annealing",
        text::Pad("SPACEG " + text::Pad(ph.Spg(phase).HM_Symbol.value, 20), 80),
        text::Pad(io::Format("(a,3f12.5,3f12.3)", {"CELL ", c(1, phase, 1), c(2, phase, 1), c(3, phase, 1), c(4, phase, 1),
                                                   c(5, phase, 1), c(6, phase, 1)}),
                  80),
        "box -0.29 1.29  -0.31 1.31 -0.25 1.25"};
    const std::vector<std::array<Real, 3>> moved = Mode_Moved_Positions(phase);
    static constexpr std::array<std::size_t, 3> cuts = {16, 28, 40};
    // The positions are listed from index 0 for this phase alone, while the atom table runs over
    // all phases, hence k - 1 beside offset + k. The loop ends at the shorter of the two counts.
    for (Integer k = 1; k <= nat && static_cast<std::size_t>(k) <= moved.size(); ++k) {
        const Integer a = offset + k;
        const auto& p = moved[static_cast<std::size_t>(k - 1)];
        const std::array<std::string, 3> t = {Value_Sigma(p[0], 0.0f), Value_Sigma(p[1], 0.0f), Value_Sigma(p[2], 0.0f)};
        out.push_back(Placed_Line(at.Atom(a).value, at.Typ(a).value, t, cuts) + "  " +
                      std::string(text::Trimmed(viewer::Comment_Of(at.Atom_Comment(a).value))));
    }
    // A second pass places the requests after the last atom line. A comment that names two of the
    // keys gives two lines.
    for (Integer a = offset + 1; a <= offset + nat; ++a) {
        const std::string& info = at.Atom_Comment(a).value;
        if (text::Is_Blank(info)) continue;
        const std::string u = strings::U_Case(info);
        // The key is looked for in the upper-case copy but the line is cut from the text as typed,
        // so the two strings must keep the same character positions. A result of 0 means the key
        // is absent.
        for (std::string_view key : {"BOND", "CONN", "POLY"})
            if (const std::size_t q = text::Index(u, key); q > 0) out.push_back(viewer::Sub(info, q, 80));
    }
    return Put_All(unit, out);
}

void Reset_Search_Magnetic_Frames() { Frames() = Frame_State{}; }

// Prepares each moment-carrying atom's position and vectors once, then runs through the operator
// table, drops repeated images and queues the rest with their turned vectors and phase. The lines
// reach the unit only at the end, so a refused header leaves it untouched.
bool Write_Search_Magnetic_Structure(Integer phase, Integer atom_offset, int unit)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    if (phase < 1 || phase > std::min<Integer>(m.Flags.Nph, NPHT)) return true;
    const Integer offset = std::clamp<Integer>(atom_offset, 0, NATS);
    const Integer nat = std::clamp<Integer>(ph.Nat(phase), 0, NATS - offset);
    Frame_State& f = Frames();
    std::vector<std::string> out;
    // Header runs on the phase's first frame alone and queues its lines ahead of the frame's own
    // count line.
    if (!f.header[static_cast<std::size_t>(phase)] && !Header(phase, offset, nat, out)) return false;
    out.push_back(io::Format("(a,i3)", {"   ", static_cast<Integer>(f.count)}));
    const Integer jbt = ph.Jbt(phase), nvk = ph.Nvk(phase), irf = ph.Irf(phase, 1);
    const bool conical = std::abs(jbt) == 5;
    const bool spherical = jbt == -1 || jbt == -10 || jbt == -15;
    const bool negative_k = text::Equal(ph.Nvk_Negative(phase).value, "Y");
    // A number outside 1 to N_EQ falls back to the first vector, so the table is not read out of
    // range.
    const auto k_of = [&](Integer v) {
        if (v < 1 || v > N_EQ) v = 1;
        return V3{ph.Kvec(phase, v, 1), ph.Kvec(phase, v, 2), ph.Kvec(phase, v, 3)};
    };
    const auto par = [&](Integer a, Integer s) { return at.Atom_Par(a, s); };
    // The cone axis is the first atom's for all.
    const Real cone_phi = nat > 0 ? par(offset + 1, 9) : 0.0f, cone_theta = nat > 0 ? par(offset + 1, 10) : 0.0f;
    for (Integer a = offset + 1; a <= offset + nat; ++a) {
        if (at.N_t(a) != 1) continue;
        const std::string label = text::Pad(at.Atom(a).value, 6), species = text::Pad(at.Typ(a).value, 4);
        const V3 x{par(a, 1), par(a, 2), par(a, 3)};
        const Integer vek = at.Vek(a);
        V3 x0 = x, m1{}, m2{}, m0{};
        Integer v = 1;
        Real base = par(a, 12);
        if (!conical) {
            // The atom is moved by the shift from Cell_Shift, and k.t0 goes into the phase to make
            // up for it. With k = (0.5, 0, 0) and t0 = (1, 0, 0), base grows by 0.5.
            const V3 t0 = Cell_Shift(x);
            x0 = Sum(x, t0);
            // A positive Vek is the vector's number and 0 means the first. A negative one looks
            // for the partner vector, in the second half of the list when that holds the
            // negatives, else one place further on. With nvk 4 and Vek -1 the result is 3 in the
            // first case and 2 in the second.
            v = vek > 0 ? vek : vek == 0 ? 1 : negative_k ? std::abs(vek) + nvk / 2 : std::abs(vek) + 1;
            base += Dot(k_of(v), t0);
            m1 = {par(a, 6), par(a, 7), par(a, 8)};
            m2 = {par(a, 9), par(a, 10), par(a, 11)};
            // These kinds hold their moments as spherical components, which must become crystal
            // components before the operator matrices can turn them.
            if (spherical) {
                m1 = m3::Spherical_To_Crystal(m1[0], m1[1], m1[2], f.orth, f.abc);
                m2 = m3::Spherical_To_Crystal(m2[0], m2[1], m2[2], f.orth, f.abc);
            }
        } else {
            const Real r0 = par(a, 6), psi = par(a, 7);
            // The directions of m1 and m2 are perpendicular to the cone axis and to each other.
            // For an axis at phi 0 and theta 0 they point to phi 180 and phi -90, both at theta
            // 90.
            m1 = m3::Spherical_To_Cell_Axes(r0, cone_phi + 180.0f, 90.0f - cone_theta, f.gamma);
            m2 = m3::Spherical_To_Cell_Axes(r0, cone_phi - 90.0f, 90.0f, f.gamma);
            // The part along the cone axis is r0 cos(psi), so a psi of 60 degrees gives half of
            // r0. It is written as a separate Sk_j line below.
            if (irf == 0)
                m0 = Scaled(m3::Spherical_To_Cell_Axes(1.0f, cone_phi, cone_theta, f.gamma),
                            r0 * halvane::mathgen::Cosd_SP(psi));
        }
        const Integer vv = v < 1 || v > N_EQ ? 1 : v;
        const V3 kv = k_of(vv);
        const Integer set = at.Mag(a);
        std::vector<V3> kept;
        kept.reserve(f.count);
        for (std::size_t op = 0; op < f.count; ++op) {
            // A conical phase keeps the atom's own position for each operator, so the repeat test
            // leaves it a single image.
            const V3 image = conical ? x0 : m3::Apply_Operator(f.rot[op], x0, f.tr[op], 1);
            const V3 t = Cell_Shift(image);
            const V3 y = Sum(image, t);
            // Comparing after the cell shift lets an atom on a special position appear once: under
            // inversion, an atom at the origin gives the same image twice. The first operator to
            // reach a position decides the moment written there.
            const bool seen = op > 0 && std::any_of(kept.begin(), kept.end(), [&](const V3& q) {
                                  return std::abs(q[0] - y[0]) + std::abs(q[1] - y[1]) + std::abs(q[2] - y[2]) <= Same_Image;
                              });
            if (seen) continue;
            kept.push_back(y);
            // The image's own shift t adds k.t to the phase, as t0 did for the atom.
            Real phi = (nvk != 0 ? Dot(kv, t) : 0.0f) + base;
            V3 n1 = m1, n2 = m2;
            if (!conical) {
                // Set 0 leaves both vectors unturned. A set number above NMAGM or below 0 takes
                // code 0, so its vectors come out as zero.
                if (set != 0) {
                    const Integer code = set >= 1 && set <= NMAGM ? f.codes[static_cast<std::size_t>(set - 1)][op] : 0;
                    bool known = false;
                    const m3::Mat3_SP q = mag_frame::Rotation(code, known);  // code 0: the zero matrix
                    n1 = m3::Apply_Operator(q, m1, V3{}, 0);
                    n2 = m3::Apply_Operator(q, m2, V3{}, 0);
                    if (set >= 1 && set <= NMAGM) phi += ph.Mag_Phase(phase, set, static_cast<Integer>(op + 1));
                }
            } else {
                phi = par(a, 8) + phi - Dot(y, kv);
            }
            const std::string_view sk = "Sk_j ";
            // An atom whose Vek lies beyond 1 in size adds a Sk_j line with no ATOM line of its
            // own.
            if (!conical && std::abs(vek) <= 1) {
                // The slash in the format makes two records, ATOM and Sk_j, which are queued one
                // by one.
                for (std::string& r : io::Format_Records("(a,a,1x,3f12.5,5x,a,/,a,5x,6f12.5,f9.5)",
                                                         {"ATOM ", label, y[0], y[1], y[2], species, sk, n1[0], n1[1],
                                                          n1[2], n2[0], n2[1], n2[2], phi}))
                    out.push_back(std::move(r));
            } else if (!conical) {
                out.push_back(io::Format("(a,5x,6f12.5,f9.5)", {sk, n1[0], n1[1], n1[2], n2[0], n2[1], n2[2], phi}));
            } else {
                out.push_back(io::Format("(a,a,1x,3f12.5,5x,a)", {"ATOM ", label, y[0], y[1], y[2], species}));
                if (irf == 0)
                    out.push_back(io::Format("(a,5x,6f12.5,f9.5)", {sk, m0[0], m0[1], m0[2], 0.0f, 0.0f, 0.0f, 0.0f}));
                out.push_back(io::Format("(a,5x,6f12.5,f9.5)", {sk, n1[0], n1[1], n1[2], n2[0], n2[1], n2[2], phi}));
            }
        }
    }
    return Put_All(unit, out);
}

}  // namespace bremtok::engine
