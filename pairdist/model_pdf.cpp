// G(r) of every pattern from all phases, with the derivatives of every point.
//
// A peak contributes amp y(x; r, h) with y the unit-area Gaussian of full width h. Every refined
// quantity moves the peak through its weight, its centre r and log h:
//   d(amp y) = y d amp + amp (dy/dr) dr + amp (dy/d ln h) d ln h,
// and h = 2.35482 s sigma sqrt(F) (times Sratio below Rcut), so d ln h = ds/s + d sigma^2 /
// (2 sigma^2) + dF/(2F). Each column takes its three scalars per peak; the three profiles are
// formed once per peak.
#include "pairdist/model_pdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halvane/base/vector3d.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/lattice_translations.h"
#include "pairdist/pair_peaks.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_parameter_update.h"
#include "pairdist/phase_pdf.h"
#include "pairdist/spherical_envelope.h"

namespace bremtok::pairdist {

// Sums the Gaussian pair peaks of all phases into G_Calc of each pattern and, when a Jacobian is
// given, fills its columns in the same pass. Model_Of_Every_Pattern drives both public entry
// points; it hands a Model_Visitor to the pair loop, whose Pair call must precede the Peak calls
// of that pair because it sets the tensors and weights they use. Peak adds to raw columns, one per
// slot of Phase_Columns, which are normalised and damped after the loop. Scale and the Qmax cut
// come last. Inputs and results live in the shared Job(), and parameter elements are numbered from
// 1, patterns before phases.
int Phase_Parameter_Base(int k) { return Parameters_Per_Pattern * Job().Num_Patterns + Parameters_Per_Phase * (k - 1); }

namespace {

namespace at = halvane::atoms;
using V3 = halvane::math3d::Vec3_DP;
using M3 = halvane::math3d::Mat3_DP;
using Jacobian_Ref = halvane::mathgen::Matrix_Ref<float>;
// Radians per degree. It also turns a derivative per radian into one per degree.
constexpr double Degree = 0.017453292519943295;

V3 Times(const M3& m, const V3& x)
{
    return {m[0][0] * x[0] + m[0][1] * x[1] + m[0][2] * x[2], m[1][0] * x[0] + m[1][1] * x[1] + m[1][2] * x[2],
            m[2][0] * x[0] + m[2][1] * x[1] + m[2][2] * x[2]};
}
double Dot(const V3& u, const V3& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// The metric g of a cell, its reciprocal lengths n and volume, and their derivatives by a, b, c
// (per angstrom) and alpha, beta, gamma (per degree, as the parameters are written).
struct Cell_Derivatives {
    M3 g{};
    V3 n{};
    double volume = 0.0;
    // Index order is a, b, c, alpha, beta, gamma in dg, dn and dv, the order of the six cell
    // elements of a phase.
    std::array<M3, 6> dg{};
    std::array<V3, 6> dn{};
    std::array<double, 6> dv{};
};

// Builds the metric and its six derivatives by hand, then gets the derivatives of the reciprocal
// lengths and the volume from them through the inverse metric, so no separate formulas per crystal
// system are needed.
Cell_Derivatives Cell_Geometry(const halvane::cells::Cell_Type& cell)
{
    Cell_Derivatives c;
    const double a = cell.Cell_Lengths[0], b = cell.Cell_Lengths[1], cc = cell.Cell_Lengths[2];
    const double al = cell.Cell_Angles[0] * Degree, be = cell.Cell_Angles[1] * Degree, ga = cell.Cell_Angles[2] * Degree;
    const double ca = std::cos(al), cb = std::cos(be), cg = std::cos(ga);
    const double sa = std::sin(al), sb = std::sin(be), sg = std::sin(ga);
    c.g = {{{a * a, a * b * cg, a * cc * cb}, {a * b * cg, b * b, b * cc * ca}, {a * cc * cb, b * cc * ca, cc * cc}}};
    c.dg[0] = {{{2 * a, b * cg, cc * cb}, {b * cg, 0, 0}, {cc * cb, 0, 0}}};
    c.dg[1] = {{{0, a * cg, 0}, {a * cg, 2 * b, cc * ca}, {0, cc * ca, 0}}};
    c.dg[2] = {{{0, 0, a * cb}, {0, 0, b * ca}, {a * cb, b * ca, 2 * cc}}};
    // An angle enters one off-diagonal pair of g. For alpha that is b c cos(alpha), so the
    // derivative is -b c sin(alpha), times Degree.
    c.dg[3] = {{{0, 0, 0}, {0, 0, -b * cc * sa * Degree}, {0, -b * cc * sa * Degree, 0}}};
    c.dg[4] = {{{0, 0, -a * cc * sb * Degree}, {0, 0, 0}, {-a * cc * sb * Degree, 0, 0}}};
    c.dg[5] = {{{0, -a * b * sg * Degree, 0}, {-a * b * sg * Degree, 0, 0}, {0, 0, 0}}};
    const M3 gi = halvane::math3d::Get_Inverse_3x3_DP(c.g);
    const double det = c.g[0][0] * (c.g[1][1] * c.g[2][2] - c.g[1][2] * c.g[2][1]) -
                       c.g[0][1] * (c.g[1][0] * c.g[2][2] - c.g[1][2] * c.g[2][0]) +
                       c.g[0][2] * (c.g[1][0] * c.g[2][1] - c.g[1][1] * c.g[2][0]);
    // A determinant that is not positive gives volume 0, which the density terms test before they
    // divide by it.
    c.volume = det > 0.0 ? std::sqrt(det) : 0.0;
    for (int i = 0; i < 3; ++i) c.n[static_cast<std::size_t>(i)] = gi[i][i] > 0.0 ? std::sqrt(gi[i][i]) : 0.0;
    for (std::size_t q = 0; q < 6; ++q) {
        // d g^-1 = -g^-1 dg g^-1; dV = V/2 tr(g^-1 dg).
        M3 t{}, u{};
        // t is g^-1 dg. It is needed twice: as the first half of the product u and for its trace
        // in dV.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int l = 0; l < 3; ++l) t[i][j] += gi[i][l] * c.dg[q][l][j];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int l = 0; l < 3; ++l) u[i][j] += t[i][l] * gi[l][j];
        // n is the root of a diagonal term of g^-1, so dn is the change of that term over 2n. For
        // an orthogonal edge of 5, n is 0.2, u is 0.04 * 10 * 0.04 = 0.016 and dn is -0.016 / 0.4
        // = -0.04, which is -1/25.
        for (int i = 0; i < 3; ++i)
            c.dn[q][static_cast<std::size_t>(i)] = c.n[static_cast<std::size_t>(i)] > 0.0 ? -u[i][i] / (2.0 * c.n[static_cast<std::size_t>(i)]) : 0.0;
        c.dv[q] = 0.5 * c.volume * (t[0][0] + t[1][1] + t[2][2]);
    }
    return c;
}

// A quantity that a column follows: the column's slot in the raw array and the multiplier.
struct Target {
    // A slot of -1 means that no column follows the quantity. Such a target tests false and adds
    // nothing.
    int slot = -1;
    double mult = 0.0;
    explicit operator bool() const { return slot >= 0; }
};

struct Atom_Targets {
    std::array<Target, 3> x;
    Target occ, biso;
    // Tensor components run 11, 22, 33, 12, 13, 23, the order in which Pair reads U and Peak uses
    // Row and Col.
    std::array<Target, 6> u;
};

// The derivative state of one phase on one pattern.
struct Phase_Columns {
    std::vector<int> slot_column;                 // 0-based Jacobian column of each slot
    std::vector<double> density;                  // d(rho0)-term of each slot, times -4 pi
    std::vector<int> slot_of;                     // per column, -1 when none
    Target qbroad, delta1, delta2, sharpf;
    double qbroad_value = 0.0;                    // the signed list value
    std::array<Target, 6> cell;
    // drives[e][q] says that cell element e moves cell parameter q, so one refined edge can carry
    // the changes of several.
    std::array<std::array<bool, 6>, 6> drives{};
    std::vector<Atom_Targets> atoms;
    bool any_cell = false, any_atom = false;

    // Finds or makes the slot of a 1-based parameter code. Quantities with the same code share a
    // slot but keep their own multipliers: x and y with code 5 and multipliers 1 and -1 both add
    // to column 4, with opposite signs. A code below 1 or above columns gives an empty target.
    Target Add(int code, float mult, int columns)
    {
        if (code < 1 || code > columns) return {};
        int& s = slot_of[static_cast<std::size_t>(code - 1)];
        if (s < 0) {
            s = static_cast<int>(slot_column.size());
            slot_column.push_back(code - 1);
            density.push_back(0.0);
        }
        return {s, static_cast<double>(mult)};
    }
};

// Looks up a 1-based element, held to both Num_Params and the real size of the list. Outside them
// it returns null, which Code_Of turns into 0 and so into no column.
const halvane::codes::NonAtomic_Parameter_Type* Element(int e)
{
    const auto& list = Job().PDF_Parameters;
    if (e < 1 || e > list.Num_Params || static_cast<std::size_t>(e) > list.Params.size()) return nullptr;
    return &list.Params[static_cast<std::size_t>(e - 1)];
}

int Code_Of(int e)
{
    const auto* p = Element(e);
    return p ? p->Code : 0;
}

float Mult_Of(int e)
{
    const auto* p = Element(e);
    return p ? p->Mult : 0.0f;
}

Target Element_Target(Phase_Columns& pc, int e, int columns) { return pc.Add(Code_Of(e), Mult_Of(e), columns); }

// The peaks of one phase on one pattern: their sum, and with derivatives their raw columns.
struct Model_Visitor {
    std::span<const float> r;
    std::span<float> sum;
    const Pair_Loop_Input* in = nullptr;
    bool count = true;                        // the peaks into Num_Gaussians
    // Derivatives only below.
    Phase_Columns* pc = nullptr;
    // Sized after the slots of the phase are known. Slot s owns the entries from s * n to s * n +
    // n - 1.
    std::vector<float>* raw = nullptr;        // slot-major, n points each
    const Cell_Derivatives* cell = nullptr;
    const halvane::symmetry::Space_Group_Type* spg = nullptr;
    std::size_t n = 0;
    // The pair.
    const at::Atom_Type* atom_a = nullptr;
    const at::Atom_Type* atom_b = nullptr;
    // ta belongs to atom a and tp to the atom of the asymmetric unit that atom b was generated
    // from, since codes are held on asymmetric-unit atoms.
    const Atom_Targets* ta = nullptr;
    const Atom_Targets* tp = nullptr;
    M3 u_sum{};
    M3 rot{};
    double occ_a = 0.0, occ_p = 0.0;          // d amp / d Occ of a and of the parent
    std::vector<float> y, e1, e2;

    // Caches what the peaks of one pair share. Without derivatives it does nothing, as Peak then
    // needs only the peak itself. start.i and start.j count from 0, start.parent from 1.
    void Pair(const Pair_Start& start)
    {
        if (!pc) return;
        atom_a = &in->asym->Atoms[start.i];
        atom_b = &in->cell_atoms->Atoms[start.j];
        const at::Atom_Type& parent = in->asym->Atoms[static_cast<std::size_t>(start.parent - 1)];
        ta = pc->any_atom ? &pc->atoms[start.i] : nullptr;
        tp = pc->any_atom ? &pc->atoms[static_cast<std::size_t>(start.parent - 1)] : nullptr;
        const at::Tensor6_SP& ua = atom_a->U;
        const at::Tensor6_SP& ub = atom_b->U;
        // The width of a pair comes from the sum of both tensors, so u_sum is formed once here in
        // full symmetric form.
        const auto s = [&](int k) { return static_cast<double>(ua[static_cast<std::size_t>(k)]) + ub[static_cast<std::size_t>(k)]; };
        u_sum = {{{s(0), s(3), s(4)}, {s(3), s(1), s(5)}, {s(4), s(5), s(2)}}};
        const std::size_t op_count = spg->Ops.size();
        // The operator number counts from 1. An atom beyond the end of the list gets 1, and a
        // number outside the group leaves rot as the identity.
        const int op = start.j < in->ops->size() ? (*in->ops)[start.j] : 1;
        rot = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        if (op >= 1 && static_cast<std::size_t>(op) <= op_count)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) rot[i][j] = spg->Ops[static_cast<std::size_t>(op - 1)].Rot[i][j];
        // The weight Mult_a (Occ_a / s_a) f Occ_b, with Occ_b = Occ_p M / Mult_p.
        const int kind = in->weights->Pair_Index[static_cast<std::size_t>(start.parent - 1)][start.i];
        // A pair kind without a weight gives 0, which makes both occupancy derivatives 0.
        const float wk = kind >= 1 && static_cast<std::size_t>(kind) <= in->weights->Pair_Weight.size()
                             ? in->weights->Pair_Weight[static_cast<std::size_t>(kind - 1)]
                             : 0.0f;
        const double m = in->multiplicity;
        // The multiplicity of a cancels, leaving the weight as M Occ_a wk Occ_b. With M 8, both
        // multiplicities 4, both stored occupancies 0.5 and wk 1, Occ_b is 1 and the weight is 4.
        // Both derivatives are then 8, and 8 * 0.5 gives back 4.
        occ_a = m * wk * atom_b->Occ;
        occ_p = parent.Mult > 0 ? static_cast<double>(atom_a->Mult) * (atom_a->Occ * m / atom_a->Mult) * wk * m / parent.Mult : 0.0;
    }

    // Adds one peak to the curve and then, if columns are wanted, its share of each raw column.
    // The curve and the count come before the early returns, so a peak that is skipped for
    // derivatives has still been handed to the sum.
    void Peak(const Pair_Peak& pk)
    {
        if (!r.empty()) Add_Gaussian_Window(r, pk.i1, pk.i2, pk.d, pk.h, pk.amp, sum);
        if (count) ++Job().Num_Gaussians;
        if (!pc || pc->slot_column.empty()) return;
        // i1 and i2 are 1-based and inclusive, lo is 0-based and hi is one past the end: 5 to 9
        // becomes 4 to 9, five points. The limits are applied here too because the basic form
        // turns clamp_window off.
        const long lo = std::max(pk.i1, 1L) - 1, hi = std::min<long>(pk.i2, static_cast<long>(n));
        // h, width, sigma2 and s are divisors below, so a peak without a usable value in one of
        // them is left out of the columns.
        if (lo >= hi || !(pk.h > 0.0f) || !(pk.width > 0.0f) || !(pk.sigma2 > 0.0f) || pk.s == 0.0f) return;
        const auto len = static_cast<std::size_t>(hi - lo);
        y.resize(len);
        e1.resize(len);
        e2.resize(len);
        const float c1 = Gauss_Norm / pk.h, c2 = Gauss_Exp / (pk.h * pk.h);
        for (std::size_t q = 0; q < len; ++q) {
            // x is measured from the centre, so dy/dr of the centre is +2 c2 x y. At x = 0, e1
            // vanishes and e2 is -amp times the height: a wider peak of the same area is lower. y
            // stays free of amp because it multiplies d amp itself.
            const float x = r[static_cast<std::size_t>(lo) + q] - pk.d;
            const float g = c1 * std::exp(-c2 * x * x);
            y[q] = g;
            e1[q] = pk.amp * g * 2.0f * c2 * x;
            e2[q] = pk.amp * g * (2.0f * c2 * x * x - 1.0f);
        }
        const PDF_Phase& ph = *in->phase;
        const double rr = pk.d, ff = pk.width, s2 = pk.sigma2, s = pk.s;
        const double qb = in->qbroad;
        // d ln h per unit change of r: the width factor and the "EXPONENT" sharpening.
        double lr = (2.0 * rr * qb * qb + ph.Delta1 / (rr * rr) + 2.0 * ph.Delta2 / (rr * rr * rr)) / (2.0 * ff);
        if (pk.sharpened && in->exponent_model) lr += ph.Sharpening * pk.e / s;

        // Takes the changes of amplitude, centre and ln h per unit of the quantity. It accumulates
        // because peaks overlap and several quantities may share a slot.
        const auto add = [&](const Target& t, double k0, double k1, double k2) {
            if (!t) return;
            float* col = raw->data() + static_cast<std::size_t>(t.slot) * n + static_cast<std::size_t>(lo);
            const auto a0 = static_cast<float>(t.mult * k0), a1 = static_cast<float>(t.mult * k1),
                       a2 = static_cast<float>(t.mult * k2);
            for (std::size_t q = 0; q < len; ++q) col[q] += a0 * y[q] + a1 * e1[q] + a2 * e2[q];
        };

        // F holds r^2 Q^2, so dF / (2F) is r^2 Q / F. The signed list value is used for Q so that
        // the derivative keeps the sign of the refined number.
        add(pc->qbroad, 0.0, 0.0, rr * rr * pc->qbroad_value / ff);
        add(pc->delta1, 0.0, 0.0, -1.0 / (2.0 * rr * ff));
        add(pc->delta2, 0.0, 0.0, -1.0 / (2.0 * rr * rr * ff));
        if (pk.sharpened) add(pc->sharpf, 0.0, 0.0, in->exponent_model ? rr * pk.e / s : 1.0 / s);
        if (!pc->any_cell && !pc->any_atom) return;

        // The difference in fractions of the cell, g delta, and for anisotropic pairs
        // v = N g delta with U v: sigma^2 = v.U v / r^2.
        const auto& mc = ph.Supercell;
        // delta is in fractions of the super-cell while cell->g belongs to the single cell. A
        // delta of 0.25 in a cell doubled along a becomes 0.5 here.
        const V3 du{pk.delta[0] * static_cast<double>(mc[0]), pk.delta[1] * static_cast<double>(mc[1]),
                    pk.delta[2] * static_cast<double>(mc[2])};
        // Since r^2 = du . y1, a small step of du changes r by step . y1 / r. The coordinate
        // derivatives below rest on this.
        const V3 y1 = Times(cell->g, du);
        const bool aniso = !pk.iso;
        V3 v{}, uv{};
        if (aniso) {
            v = {cell->n[0] * y1[0], cell->n[1] * y1[1], cell->n[2] * y1[2]};
            uv = Times(u_sum, v);
        }
        const double r2 = rr * rr;
        // d ln h of a move (dr, d v) of the pair.
        const auto width_of = [&](double dr, const V3& dv) {
            double l = lr * dr;
            if (aniso) l += (2.0 * Dot(dv, uv) / r2 - 2.0 * s2 * dr / rr) / (2.0 * s2);
            return l;
        };

        if (pc->any_cell) {
            std::array<double, 6> dr{}, dl{};
            for (std::size_t q = 0; q < 6; ++q) {
                // From r^2 = du . g du at fixed fractions. In a cubic cell of edge 5 with du (0.5,
                // 0, 0), r is 2.5 and the change by a is 0.25 * 10 / 5 = 0.5.
                dr[q] = Dot(du, Times(cell->dg[q], du)) / (2.0 * rr);
                V3 dv{};
                if (aniso) {
                    const V3 gq = Times(cell->dg[q], du);
                    // Product rule on v = N g du: both the metric and the reciprocal lengths
                    // change with the cell.
                    for (std::size_t i = 0; i < 3; ++i) dv[i] = cell->n[i] * gq[i] + cell->dn[q][i] * y1[i];
                }
                dl[q] = width_of(dr[q], dv);
            }
            for (std::size_t e = 0; e < 6; ++e) {
                if (!pc->cell[e]) continue;
                double k1 = 0.0, k2 = 0.0;
                // Changes of all parameters that the element moves are summed first, so the
                // profile loop in add runs once per element.
                for (std::size_t q = 0; q < 6; ++q)
                    if (pc->drives[e][q]) {
                        k1 += dr[q];
                        k2 += dl[q];
                    }
                add(pc->cell[e], 0.0, k1, k2);
            }
        }
        if (!pc->any_atom) return;

        // Coordinates: delta moves by -e_k with x_k of a, by column k of the operator with the
        // parent's.
        for (int pass = 0; pass < 2; ++pass) {
            const Atom_Targets& t = pass == 0 ? *ta : *tp;
            for (std::size_t k = 0; k < 3; ++k) {
                if (!t.x[k]) continue;
                const V3 step = pass == 0 ? V3{k == 0 ? -1.0 : 0.0, k == 1 ? -1.0 : 0.0, k == 2 ? -1.0 : 0.0}
                                          : V3{rot[0][k], rot[1][k], rot[2][k]};
                const double dr = Dot(step, y1) / rr;
                V3 dv{};
                if (aniso) {
                    const V3 gs = Times(cell->g, step);
                    dv = {cell->n[0] * gs[0], cell->n[1] * gs[1], cell->n[2] * gs[2]};
                }
                add(t.x[k], 0.0, dr, width_of(dr, dv));
            }
            add(t.occ, pass == 0 ? occ_a : occ_p, 0.0, 0.0);
            // An isotropic pair takes the Biso derivative and skips the tensor, an anisotropic one
            // the reverse. Each of the two atoms adds its own share to sigma^2, so each pass adds
            // one term.
            if (!aniso) {
                add(t.biso, 0.0, 0.0, Inverse_8_Pi2 / (2.0 * s2));
                continue;
            }
            // The parent's tensor enters as R U R^T: its component c as w = R^T v does.
            V3 w = v;
            // v . (R U R^T) v equals w . U w with w = R^T v, which lets the parent's components be
            // used directly instead of rotating U.
            if (pass == 1) w = {rot[0][0] * v[0] + rot[1][0] * v[1] + rot[2][0] * v[2],
                                rot[0][1] * v[0] + rot[1][1] * v[1] + rot[2][1] * v[2],
                                rot[0][2] * v[0] + rot[1][2] * v[1] + rot[2][2] * v[2]};
            static constexpr int Row[6] = {0, 1, 2, 0, 0, 1}, Col[6] = {0, 1, 2, 1, 2, 2};
            for (std::size_t c = 0; c < 6; ++c) {
                if (!t.u[c]) continue;
                // An off-diagonal component stands at two places of the symmetric tensor, hence
                // the factor 2.
                const double form = (c < 3 ? 1.0 : 2.0) * w[static_cast<std::size_t>(Row[c])] * w[static_cast<std::size_t>(Col[c])];
                add(t.u[c], 0.0, 0.0, form / r2 / (2.0 * s2));
            }
        }
    }
};

// Rows of pattern i of column c: the entries the Jacobian holds.
struct Jacobian_Writer {
    Jacobian_Ref* j = nullptr;
    // Entries outside the matrix are dropped without notice. Values are added, since phases may
    // share a column.
    void Add(std::size_t row, int col, double value) const
    {
        if (row < j->rows && static_cast<std::size_t>(col) < j->cols) (*j)(row, static_cast<std::size_t>(col)) += static_cast<float>(value);
    }
};

// What sets the basic model apart from the live one.
struct Model_Form {
    // Translations per phase over the job's range and pairs within the body diagonal of each
    // pattern's; otherwise translations per pattern over its own range and pairs within 0.5 A.
    bool job_range = true;
    // The window and its clamp are passed to the pair loop unchanged.
    float window = Window_Fwhm;
    bool clamp_window = true;
    bool envelope_and_sharpening = true;
    bool count_gaussians = true;
    bool ceiling_cut = false;      // the cut's index rounded up in double, else to nearest
};

constexpr float Basic_Margin = 0.5f;

// Prepares rows, columns and damping, then sums phase by phase, and last applies scale and
// termination. The order matters: G_Calc and the model's columns are cleared first because
// everything later accumulates, and the filter must see the complete sums.
void Model_Of_Every_Pattern(const Model_Form& form, std::optional<Jacobian_Ref> jacobian)
{
    PDF_Job& job = Job();
    const std::size_t np = std::min(static_cast<std::size_t>(std::max(job.Num_Patterns, 0)), job.Patterns.size());
    // The phase arrays run in parallel, so the shortest one limits the number of phases used.
    const std::size_t nph = std::min({static_cast<std::size_t>(std::max(job.Num_Phases, 0)), job.Phases.size(),
                                      job.Cells.size(), job.Space_Groups.size(), job.Asym_Atoms.size(),
                                      job.Cell_Atoms.size(), job.Supercell_Op.size()});
    // The rows of the patterns follow one another: 100 and 150 points give offsets 0, 100 and 250.
    std::vector<std::size_t> offset(np + 1, 0), points(np, 0);
    for (std::size_t i = 0; i < np; ++i) {
        PDF_Pattern& p = job.Patterns[i];
        points[i] = std::min(p.R.size(), static_cast<std::size_t>(std::max(p.Num_Points, 0)));
        offset[i + 1] = offset[i] + points[i];
        p.G_Calc.assign(points[i], 0.0f);
    }
    if (form.count_gaussians) job.Num_Gaussians = 0;

    // No Jacobian, no parameters or no columns gives 0 here, and the whole derivative side is then
    // skipped.
    const int columns = jacobian ? static_cast<int>(std::min<std::size_t>(
                                       static_cast<std::size_t>(std::max(halvane::codes::Param_Count, 0)), jacobian->cols))
                                 : 0;
    const bool deriv = columns > 0;
    Jacobian_Writer jw{deriv ? &*jacobian : nullptr};

    // The model's columns: cleared over the pattern rows, later filtered with G_Calc.
    std::vector<char> model_column(static_cast<std::size_t>(std::max(columns, 0)), 0);
    const auto mark = [&](int code) {
        if (code >= 1 && code <= columns) model_column[static_cast<std::size_t>(code - 1)] = 1;
    };
    if (deriv) {
        for (const auto& e : job.PDF_Parameters.Params) mark(e.Code);
        for (std::size_t k = 0; k < nph; ++k)
            for (int a = 0; a < job.Asym_Atoms[k].Num_Atoms; ++a) {
                const at::Atom_Type& atom = job.Asym_Atoms[k].Atoms[static_cast<std::size_t>(a)];
                for (int c : atom.X_Codes) mark(c);
                mark(atom.Occ_Code);
                mark(atom.Biso_Code);
                for (int c : atom.U_Codes) mark(c);
            }
        // Clears only columns that a model code refers to, and only down to the last pattern row.
        // Other entries keep what the caller put there.
        for (std::size_t c = 0; c < model_column.size(); ++c)
            if (model_column[c])
                for (std::size_t row = 0; row < std::min(offset[np], jacobian->rows); ++row) (*jacobian)(row, c) = 0.0f;
    }

    std::vector<std::vector<float>> damping(np);
    for (std::size_t i = 0; i < np; ++i) {
        const PDF_Pattern& p = job.Patterns[i];
        damping[i].assign(points[i], 1.0f);
        if (p.Qdamp > 0.0f)
            for (std::size_t k = 0; k < points[i]; ++k) {
                // With Qdamp 0.05 at r = 20, q is 1 and the factor is exp(-0.5), about 0.607.
                const float q = p.Qdamp * p.R[k];
                damping[i][k] = std::exp(-(q * q) / 2.0f);
            }
    }
    // Per phase and pattern: the normalised phase G, its envelope and the envelope's derivative.
    std::vector<std::vector<std::vector<float>>> phase_g(nph, std::vector<std::vector<float>>(np)),
        envelope(nph, std::vector<std::vector<float>>(np)), envelope_d(nph, std::vector<std::vector<float>>(np));

    for (std::size_t k = 0; k < nph; ++k) {
        const int f = static_cast<int>(k + 1);
        PDF_Phase& ph = job.Phases[k];
        const int base = Phase_Parameter_Base(f);
        const halvane::cells::Cell_Type& cell = Pair_Cell(f);
        std::vector<float> t_length;
        // One list over the job's whole range serves all patterns here; each pattern still passes
        // its own shell to the pair loop.
        if (form.job_range) t_length = Phase_Translations(f, Widened_Shell(cell, job.Rmin_All, job.Rmax_All));
        // Without a size code envelope_d stays zero and the derivative series is not evaluated.
        const bool size_coded = deriv && form.envelope_and_sharpening && Code_Of(base + Size_Offset) != 0;
        const int n_cell = Atoms_Per_Cell(f);
        const double rho = ph.Number_Density;
        // A negative Mass_Density marks a density that follows the structure. Otherwise rho is
        // held fixed, and cell and occupancy columns get no density term.
        const bool density_from_structure = ph.Mass_Density < 0.0f;
        const Cell_Derivatives geometry = deriv ? Cell_Geometry(job.Cells[k]) : Cell_Derivatives{};

        for (std::size_t i = 0; i < np; ++i) {
            PDF_Pattern& pat = job.Patterns[i];
            const std::size_t n = points[i];
            const std::span<const float> r(pat.R.data(), n);
            envelope[k][i].assign(n, 1.0f);
            envelope_d[k][i].assign(n, 0.0f);
            if (form.envelope_and_sharpening && ph.Particle_Size > 0.001f) {
                if (size_coded) Spherical_Envelope(r, ph.Particle_Size, ph.Envelope_Terms, envelope[k][i], envelope_d[k][i]);
                else Spherical_Envelope(r, ph.Particle_Size, ph.Envelope_Terms, envelope[k][i]);
            }

            std::vector<float> sum(n, 0.0f), raw;
            Translation_Shell shell;
            if (form.job_range) {
                shell = Widened_Shell(cell, pat.Rmin, pat.Rmax);
            } else {
                shell.R_Low = pat.Rmin - Basic_Margin > 0.1f ? pat.Rmin - Basic_Margin : 0.1f;
                shell.R_High = pat.Rmax + Basic_Margin;
                t_length = Phase_Translations(f, shell);
            }
            Pair_Loop_Input in = Phase_Pair_Input(static_cast<int>(i + 1), f, pat, shell, t_length);
            in.window = form.window;
            in.clamp_window = form.clamp_window;
            if (!form.envelope_and_sharpening) in.any_sharpening = false;
            Model_Visitor visitor;
            visitor.count = form.count_gaussians;
            visitor.r = r;
            visitor.sum = sum;
            visitor.in = &in;
            visitor.n = n;
            Phase_Columns pc;
            if (deriv) {
                // Slots are numbered afresh for each phase and pattern, so raw holds just the
                // columns this phase refines.
                pc.slot_of.assign(static_cast<std::size_t>(columns), -1);
                const int pb = Parameters_Per_Pattern * static_cast<int>(i);
                pc.qbroad = Element_Target(pc, pb + 3, columns);
                if (const auto* e = Element(pb + 3)) pc.qbroad_value = e->Value;
                pc.delta1 = Element_Target(pc, base + Delta1_Offset, columns);
                pc.delta2 = Element_Target(pc, base + Delta2_Offset, columns);
                pc.sharpf = Element_Target(pc, base + Sharpf_Offset, columns);
                pc.drives = Cell_Parameter_Drives(job.Space_Groups[k]);
                for (std::size_t e = 0; e < 6; ++e) {
                    pc.cell[e] = Element_Target(pc, base + Cell_A_Offset + static_cast<int>(e), columns);
                    if (!pc.cell[e]) continue;
                    pc.any_cell = true;
                    // rho0 = count / V falls as the volume grows.
                    if (density_from_structure && geometry.volume > 0.0) {
                        double dv = 0.0;
                        for (std::size_t q = 0; q < 6; ++q)
                            if (pc.drives[e][q]) dv += geometry.dv[q];
                        // The baseline is -4 pi r rho, so a falling density gives a positive term.
                        // With edge 5 refined for all three axes, dv is 75 and V is 125; at rho
                        // 0.08 the term is 4 pi * 0.08 * 0.6, about 0.603. The factor r follows
                        // when the column is written.
                        pc.density[static_cast<std::size_t>(pc.cell[e].slot)] += pc.cell[e].mult * Four_Pi * rho * dv / geometry.volume;
                    }
                }
                const at::Atom_List_Type& asym = job.Asym_Atoms[k];
                pc.atoms.resize(static_cast<std::size_t>(std::max(asym.Num_Atoms, 0)));
                for (std::size_t a = 0; a < pc.atoms.size(); ++a) {
                    const at::Atom_Type& atom = asym.Atoms[a];
                    Atom_Targets& t = pc.atoms[a];
                    for (std::size_t c = 0; c < 3; ++c) t.x[c] = pc.Add(atom.X_Codes[c], atom.X_Mult[c], columns);
                    t.occ = pc.Add(atom.Occ_Code, atom.Occ_Mult, columns);
                    t.biso = pc.Add(atom.Biso_Code, atom.Biso_Mult, columns);
                    for (std::size_t c = 0; c < 6; ++c) t.u[c] = pc.Add(atom.U_Codes[c], atom.U_Mult[c], columns);
                    pc.any_atom = pc.any_atom || t.occ || t.biso || t.x[0] || t.x[1] || t.x[2] ||
                                  std::any_of(t.u.begin(), t.u.end(), [](const Target& u) { return bool(u); });
                    // rho0 = M sum Occ / V.
                    if (t.occ && density_from_structure && geometry.volume > 0.0)
                        pc.density[static_cast<std::size_t>(t.occ.slot)] -=
                            t.occ.mult * Four_Pi * job.Space_Groups[k].Multiplicity / geometry.volume;
                }
                // Must come after the last Add, since each new slot lengthens the array.
                raw.assign(pc.slot_column.size() * n, 0.0f);
                visitor.pc = &pc;
                visitor.raw = &raw;
                visitor.cell = &geometry;
                visitor.spg = &job.Space_Groups[k];
            }
            // Without weights the sum stays zero and the phase contributes its density line alone.
            if (in.weights) For_Each_Pair_Peak(in, visitor, false);

            // An empty cell and the point r = 0 give 0 rather than a division by zero.
            std::vector<float>& gk = phase_g[k][i];
            gk.assign(n, 0.0f);
            for (std::size_t q = 0; q < n; ++q)
                if (n_cell > 0 && r[q] != 0.0f) {
                    const float pair_term = sum[q] / static_cast<float>(n_cell) / r[q];
                    gk[q] = static_cast<float>(static_cast<double>(pair_term) - static_cast<double>(r[q]) * Four_Pi * rho);
                }
            // The envelope and damping also act on the density line, and Scale is left out until
            // all phases are in.
            for (std::size_t q = 0; q < n; ++q) pat.G_Calc[q] += damping[i][q] * ph.Concentration * gk[q] * envelope[k][i][q];

            if (!deriv) continue;
            for (std::size_t slot = 0; slot < pc.slot_column.size(); ++slot) {
                const float* col = raw.data() + slot * n;
                for (std::size_t q = 0; q < n; ++q) {
                    if (n_cell <= 0 || r[q] == 0.0f) continue;
                    // Scale is included here because these entries are written directly, while
                    // G_Calc is scaled later. The multipliers are already in col and density.
                    const double c = static_cast<double>(pat.Scale) * ph.Concentration * damping[i][q] * envelope[k][i][q];
                    const double x = r[q];
                    jw.Add(offset[i] + q, pc.slot_column[slot], c * (col[q] / (n_cell * x) + x * pc.density[slot]));
                }
            }
        }
    }

    for (std::size_t i = 0; i < np; ++i) {
        PDF_Pattern& pat = job.Patterns[i];
        const std::size_t n = points[i];
        const int pb = Parameters_Per_Pattern * static_cast<int>(i);
        // The derivative by the scale is the unscaled curve, so this must run before the next loop
        // multiplies G_Calc.
        if (deriv && Code_Of(pb + 1) != 0)
            for (std::size_t q = 0; q < n; ++q) jw.Add(offset[i] + q, Code_Of(pb + 1) - 1, Mult_Of(pb + 1) * pat.G_Calc[q]);
        for (float& g : pat.G_Calc) g *= pat.Scale;
        if (deriv) {
            // D = exp(-(v r)^2 / 2) of the signed value v.
            if (const auto* e = Element(pb + 2); e && e->Code != 0)
                for (std::size_t q = 0; q < n; ++q) {
                    const double x = pat.R[q];
                    // Here G_Calc is already scaled, so no Scale factor appears. For a value of
                    // 0.05 at r = 20 the derivative is -0.05 * 400 = -20 times G.
                    jw.Add(offset[i] + q, e->Code - 1, -e->Mult * pat.G_Calc[q] * e->Value * x * x);
                }
            for (std::size_t k = 0; k < nph; ++k) {
                const int base = Phase_Parameter_Base(static_cast<int>(k + 1));
                const double common = pat.Scale;
                if (const auto* e = Element(base + Size_Offset); e && e->Code != 0)
                    for (std::size_t q = 0; q < n; ++q)
                        jw.Add(offset[i] + q, e->Code - 1,
                               e->Mult * common * damping[i][q] * job.Phases[k].Concentration * envelope_d[k][i][q] * phase_g[k][i][q]);
                // The last phase takes 1 minus the others' fractions.
                if (k + 1 < nph)
                    if (const auto* e = Element(base + Fraction_Offset); e && e->Code != 0)
                        for (std::size_t q = 0; q < n; ++q)
                            jw.Add(offset[i] + q, e->Code - 1,
                                   e->Mult * common * damping[i][q] *
                                       (envelope[k][i][q] * phase_g[k][i][q] - envelope[nph - 1][i][q] * phase_g[nph - 1][i][q]));
            }
        }
        // The test for n keeps 2n - 1 from being formed for an empty pattern.
        if (!pat.Qmax_Termination || n == 0) continue;
        const auto points = static_cast<std::int64_t>(2 * n - 1);
        // The index of Qmax on a grid of 2n - 1 points. With n 1000, Rstep 0.01 and Qmax 24 it is
        // 479.76 / (2 pi), about 76.36: rounded to nearest 76, rounded up 77.
        const std::int64_t cut = Termination_Cut(
            form.ceiling_cut ? std::ceil(static_cast<double>(2 * n - 1) * pat.Qmax * pat.Rstep / Two_Pi)
                             : std::round(static_cast<double>(pat.Qmax * static_cast<float>(2 * n - 1) * pat.Rstep) / Two_Pi),
            points);
        Terminate_Transform(pat.G_Calc, cut);
        if (!deriv || offset[i] >= jacobian->rows) continue;
        const std::size_t rows = std::min(n, jacobian->rows - offset[i]);
        std::vector<float> column(n);
        // The columns go through the same cut as the curve, so that they stay its derivatives.
        // Each pattern filters its own rows, and rows the Jacobian does not hold enter as zeros.
        for (std::size_t c = 0; c < model_column.size(); ++c) {
            if (!model_column[c]) continue;
            std::fill(column.begin(), column.end(), 0.0f);
            for (std::size_t q = 0; q < rows; ++q) column[q] = (*jacobian)(offset[i] + q, c);
            Terminate_Transform(column, cut);
            for (std::size_t q = 0; q < rows; ++q) (*jacobian)(offset[i] + q, c) = column[q];
        }
    }
}

}  // namespace

void Calc_Model_PDF(std::optional<Jacobian_Ref> jacobian) { Model_Of_Every_Pattern(Model_Form{}, jacobian); }

// Runs the same model with its own translation list per pattern, a window of 2.12 and neither
// envelope nor sharpening. Num_Gaussians keeps its earlier value.
void Model_PDF_With_Deriv_Basic(std::optional<Jacobian_Ref> jacobian)
{
    Model_Form form;
    form.job_range = false;
    form.window = 2.12f;
    form.clamp_window = false;
    form.envelope_and_sharpening = false;
    form.count_gaussians = false;
    form.ceiling_cut = true;
    Model_Of_Every_Pattern(form, jacobian);
}

}  // namespace bremtok::pairdist
