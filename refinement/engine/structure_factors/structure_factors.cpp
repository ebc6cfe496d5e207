// Structure factors of the standard phase. Per reflection the operators are turned into h R_s and
// h . t_s once and the form factors computed once per species; atoms without a shape go through
// the vectorised operator-by-atom kernel, atoms with a shape or a restricted operator range
// through a plain loop. A plain phase keeps what its refinement codes decide between calls
// (checked against the tables at every call, or once in a cycle scope) and hands its derivatives
// out through one list; any other follows atom by atom in table order. A plain isotropic phase of
// few atoms runs its atoms' images (kept while positions and operators stay) as one block. A plain
// phase's operator sums do not depend on s2, so one call may give its F^2 at several s2.
#include "refinement/engine/structure_factors/structure_factors.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "halvane/base/vector_exp.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/structure_factors/form_factor_objects.h"
#include "refinement/engine/structure_factors/scattering_factors.h"
#include "refinement/engine/structure_factors/structure_factor_kernel.h"

namespace bremtok::engine {

namespace {

namespace k = sf_kernel;

constexpr Real Two_Pi = 6.2831855f;

// One kernel block: the gathered atoms and their sums.
struct Block {
    std::vector<Integer> atom;  // index j (1-based) of each member
    std::vector<float> x[3], beta[6], Cr, Sr, dC[9], dS[9];

    void Clear() { atom.clear(); }
    void Size(std::size_t n)
    {
        for (auto* v : {&x[0], &x[1], &x[2], &Cr, &Sr}) v->resize(n);
        for (auto& v : beta) v.resize(n);
        for (auto& v : dC) v.resize(n);
        for (auto& v : dS) v.resize(n);
    }
};

// Sums of an atom with a shape or an operator range: Cr, Ci, Sr, Si and their derivative sums by
// parameter column (element p - 1 is column p), signed so that d(sum)/dP is given directly.
struct General_Sums {
    Real Cr = 0, Ci = 0, Sr = 0, Si = 0;
    Atom_Derivatives dCr{}, dCi{}, dSr{}, dSi{};
};

// One derivative handed out: DERIV(target + 1) += code * value[source], the values being the
// plain phase's per-atom derivatives by column (positions, Biso, Occ, six betas) times atoms.
struct Share {
    std::int32_t target, source;
    float code;
};

// Columns of the derivative values of a plain phase.
enum Value_Column : int { V_Pos = 0, V_Biso = 3, V_Occ = 4, V_Beta = 5, V_Count = 11 };
constexpr Integer Value_Param[V_Count] = {1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18};

// Single-precision lanes of the widest vectors the kernel's builds use for short blocks.
constexpr Integer Lanes = 8;

// The Gaussian form-factor terms of a plain phase's species without a table (coefficients a by
// four, c + f', f'', the electron constant and the b by four among the exponentials' arguments),
// gathered once per cycle scope.
struct Species_Terms {
    std::uint64_t checked = 0;
    int n = 0, n_table = 0;
    bool electrons = false;
    Integer sp[N_SPE] = {}, table[N_SPE] = {};
    float a[4 * N_SPE] = {}, c0[N_SPE] = {}, fpp[N_SPE] = {}, c11[N_SPE] = {};
    // The exponentials' arguments over s2: Lanes atoms' Biso (written per call), then b by four.
    float arg[Lanes + 4 * N_SPE] = {};
};

// What a plain phase's codes decide, kept while its fixed columns stay as they were: the atoms'
// species, operator ranges and N_t, and with derivatives their numbers and codes.
struct Plain_Phase {
    Integer pattern = 0, offset = -1, nat = -1, n_deriv = -1;
    std::uint64_t checked = 0;  // the cycle scope in which the columns were last checked
    int mode = -1;  // derivatives, own positions and gradient wanted
    std::vector<std::uint32_t> columns;  // the fixed columns as they were, one after the other
    bool plain = false, pos_refined = false, beta_refined = false;
    bool any_beta = false;  // a non-zero beta, as at the last check
    Species_Terms terms;
    Integer top_species = 0;
    std::vector<Share> shares;
};
constexpr int Kept_Phases = 8;
// Below this many atoms a phase fills the kernel's lanes with its atoms' images instead.
constexpr Integer Small_Phase = 16;

// A phase's operators as the kernel reads them: rotations as floats (row by row), translations,
// and whether each code lies inside the rotation table; kept while the operator table stays.
struct Kept_Operators {
    Integer phase = -1;
    std::uint64_t version = 0;  // changes whenever the entries are made again
    std::uint64_t checked = 0;  // as Plain_Phase::checked
    std::vector<Integer> code;
    std::vector<std::uint32_t> trans_bits;
    std::vector<float> r, t;
    std::vector<char> ok;
    bool all_valid = true;
};

struct Work {
    std::vector<float> oh[3], oht, oq[6];
    std::vector<float> cr, sr, dc[9], ds[9];  // sums of the single block of a plain phase
    std::vector<char> valid;  // operator code inside the rotation table
    std::vector<Real> w, w2, fT, f2T, Cr, Ci, Sr, Si;
    std::vector<Integer> block, slot;  // 0 isotropic block, 1 anisotropic, 2 general
    Block iso, aniso;
    std::vector<Integer> general;
    std::vector<General_Sums> gsums;
    Plain_Phase kept[Kept_Phases];
    Kept_Operators kept_ops, list_ops;
    int next_kept = 0;
    Plain_Phase* last_kept = nullptr;  // the entry found last, looked at first
    // Open cycle scopes and the number of the outermost (0: none opened yet).
    int cycle_depth = 0;
    std::uint64_t cycle = 0;
    // The scope a table checked now counts for (0 outside any).
    std::uint64_t Scope() const { return cycle_depth > 0 ? cycle : 0; }
    std::vector<float> values;  // V_Count columns of na
    // A small phase's images (operator s, atom j at s na + j) and their sums.
    std::vector<float> ix[3], icr, isr, idc[3], ids[3];
    // The images are kept while the operators and the positions they came from stay.
    std::uint64_t operator_versions = 0, image_version = 0;
    std::vector<std::uint32_t> image_x;
    float image_h[3] = {}, image_ht = 0.0f;
    k::Operator_Terms image_op;
    k::Atom_Block image_block;
    // Sizes the columns above hold at least (grown, never shrunk: a call writes what it reads).
    std::size_t op_room = 0, atom_room = 0;
    // The kernel's argument records of the plain path, kept so that a call sets fields only.
    k::Operator_Terms ops;
    k::Atom_Block plain_block;
    k::Weight_Terms weights;
    k::Value_Terms value_terms;

    void Operator_Room(std::size_t ns)
    {
        if (ns <= op_room) return;
        for (auto& v : oh) v.resize(ns);
        oht.resize(ns);
        for (auto& v : oq) v.resize(ns);
        valid.resize(ns);
        op_room = ns;
    }
    void Image_Room(std::size_t n)
    {
        if (n <= icr.size()) return;
        for (auto* v : {&icr, &isr}) v->resize(n);
        for (int c = 0; c < 3; ++c)
            for (auto* v : {&ix[c], &idc[c], &ids[c]}) v->resize(n);
    }
    void Atom_Room(std::size_t na)
    {
        if (na <= atom_room) return;
        for (auto* v : {&w, &w2, &fT, &f2T, &cr, &sr}) v->resize(na);
        for (auto& v : dc) v.resize(na);
        for (auto& v : ds) v.resize(na);
        values.resize(na * V_Count);
        atom_room = na;
    }
};

Work& W()
{
    static Work w;
    return w;
}

void Operator_Rotation(Integer code, halvane::math3d::Mat3_I& r, bool& ok)
{
    const Integer a = code < 0 ? -code : code;
    ok = a >= 1 && a <= 36;
    if (!ok) return;
    r = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(a - 1)];
    if (code < 0)
        for (auto& row : r)
            for (auto& e : row) e = -e;
}

bool Any_Numbered(const Job_Model& m, Integer row, Integer first, Integer last)
{
    for (Integer p = first; p <= last; ++p)
        if (m.Atoms.Atom_Par_Number(row, p) != 0) return true;
    return false;
}

// The sums of one atom over operators first..last, with its shape factors when sp < 0.
void General_Atom(Job_Model& m, const Work& w, Integer pattern, Integer phase, Integer row, const Real (&x)[3],
                  Integer sp, Real s2, Integer first, Integer last, bool sine, bool deriv, General_Sums& g)
{
    g = General_Sums{};
    const auto& P = m.Atoms.Atom_Par;
    const Real beta[6] = {P(row, 13), P(row, 14), P(row, 15), P(row, 16), P(row, 17), P(row, 18)};
    const bool sash = m.Atoms.Typ(row) == "SASH";
    Atom_Derivatives dOr{}, dOi{};
    for (Integer s = first; s <= last; ++s) {
        const std::size_t i = static_cast<std::size_t>(s - 1);
        if (!w.valid[i]) continue;
        const std::array<Real, 3> hs{w.oh[0][i], w.oh[1][i], w.oh[2][i]};
        const Real t = hs[0] * x[0] + hs[1] * x[1] + hs[2] * x[2] + w.oht[i];
        Real si, co;
        k::Sincos_Cycles(t, si, co);
        Real q[6];
        for (int b = 0; b < 6; ++b) q[b] = w.oq[b][i];
        const Real T = std::exp(-(q[0] * beta[0] + q[1] * beta[1] + q[2] * beta[2] + q[3] * beta[3] + q[4] * beta[4] +
                                  q[5] * beta[5]));
        Real Or = 1.0f, Oi = 0.0f;
        if (sp < 0) {
            if (sash)
                Sash_Form_Factor(pattern, phase, sp, row, s2, hs, Or, Oi, deriv ? &dOr : nullptr, deriv ? &dOi : nullptr);
            else
                Object_Form_Factor(pattern, phase, sp, row, s2, hs, Or, Oi, deriv ? &dOr : nullptr, deriv ? &dOi : nullptr);
        }
        const Real tc = T * co, ts = T * si;
        g.Cr += tc * Or;
        g.Ci += tc * Oi;
        if (sine) {
            g.Sr += ts * Or;
            g.Si += ts * Oi;
        }
        if (!deriv) continue;
        const Real two_pi_h[3] = {Two_Pi * hs[0], Two_Pi * hs[1], Two_Pi * hs[2]};
        for (int p = 0; p < 3; ++p) {
            g.dCr[static_cast<std::size_t>(p)] -= two_pi_h[p] * ts * Or;
            g.dCi[static_cast<std::size_t>(p)] -= two_pi_h[p] * ts * Oi;
            if (sine) {
                g.dSr[static_cast<std::size_t>(p)] += two_pi_h[p] * tc * Or;
                g.dSi[static_cast<std::size_t>(p)] += two_pi_h[p] * tc * Oi;
            }
        }
        for (int b = 0; b < 6; ++b) {
            const std::size_t c = static_cast<std::size_t>(12 + b);
            g.dCr[c] -= q[b] * tc * Or;
            g.dCi[c] -= q[b] * tc * Oi;
            if (sine) {
                g.dSr[c] -= q[b] * ts * Or;
                g.dSi[c] -= q[b] * ts * Oi;
            }
        }
        if (sp < 0)
            for (std::size_t c = 18; c < 64; ++c) {
                g.dCr[c] += tc * dOr[c];
                g.dCi[c] += tc * dOi[c];
                if (sine) {
                    g.dSr[c] += ts * dOr[c];
                    g.dSi[c] += ts * dOi[c];
                }
            }
    }
}

void Set_Operator(Kept_Operators& k, std::size_t i, const halvane::math3d::Mat3_I& r, bool ok, const Real (&t)[3])
{
    k.ok[i] = ok;
    k.all_valid = k.all_valid && ok;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) k.r[9 * i + static_cast<std::size_t>(3 * row + c)] = static_cast<Real>(r[row][c]);
    for (int c = 0; c < 3; ++c) k.t[3 * i + static_cast<std::size_t>(c)] = t[c];
}

void Size_Operators(Kept_Operators& k, std::size_t ns)
{
    k.code.resize(ns);
    k.trans_bits.resize(3 * ns);
    k.r.resize(9 * ns);
    k.t.resize(3 * ns);
    k.ok.resize(ns);
    k.all_valid = true;
}

// The phase's operator table, made again when a code or a translation differs from the kept one.
const Kept_Operators& Phase_Operators(const Job_Model& m, Work& w, Integer phase, std::size_t ns)
{
    Kept_Operators& k = w.kept_ops;
    bool same = k.phase == phase && k.code.size() == ns;
    if (same && w.Scope() != 0 && k.checked == w.Scope()) return k;
    k.checked = w.Scope();
    // One branch-free pass over the phase's row of each table (operators lie a row's stride apart).
    same = same && ns >= 1 && static_cast<std::int64_t>(ns) <= m.Phases.Sym_Rot_Index.extent(2);
    if (same) {
        const Integer* const code = &m.Phases.Sym_Rot_Index(phase, 1);
        const Real* const t[3] = {&m.Phases.Sym_Trans(phase, 1, 1), &m.Phases.Sym_Trans(phase, 1, 2),
                                  &m.Phases.Sym_Trans(phase, 1, 3)};
        const std::size_t cs = static_cast<std::size_t>(m.Phases.Sym_Rot_Index.extent(1));
        const std::size_t ts = static_cast<std::size_t>(m.Phases.Sym_Trans.extent(1));
        const Real* const t0 = t[0];
        const Real* const t1 = t[1];
        const Real* const t2 = t[2];
        const std::uint32_t* const kt = k.trans_bits.data();
        const Integer* const kc = k.code.data();
        auto bits = [](Real v) { return __builtin_bit_cast(std::uint32_t, v); };
        std::uint32_t diff = 0;
        for (std::size_t i = 0; i < ns; ++i)
            diff |= static_cast<std::uint32_t>(code[i * cs] ^ kc[i]) | (bits(t0[i * ts]) ^ kt[3 * i]) |
                    (bits(t1[i * ts]) ^ kt[3 * i + 1]) | (bits(t2[i * ts]) ^ kt[3 * i + 2]);
        if (diff == 0) return k;
    } else if (k.phase == phase && ns == 0 && k.code.empty()) {
        return k;
    }
    k.phase = phase;
    k.version = ++w.operator_versions;
    Size_Operators(k, ns);
    for (std::size_t i = 0; i < ns; ++i) {
        const Integer s = static_cast<Integer>(i + 1);
        k.code[i] = m.Phases.Sym_Rot_Index(phase, s);
        const Real t[3] = {m.Phases.Sym_Trans(phase, s, 1), m.Phases.Sym_Trans(phase, s, 2), m.Phases.Sym_Trans(phase, s, 3)};
        for (int c = 0; c < 3; ++c) k.trans_bits[3 * i + static_cast<std::size_t>(c)] = __builtin_bit_cast(std::uint32_t, t[c]);
        halvane::math3d::Mat3_I r{};
        bool ok = false;
        Operator_Rotation(k.code[i], r, ok);
        Set_Operator(k, i, r, ok, t);
    }
    return k;
}

// A caller's own operators, taken as they come.
const Kept_Operators& List_Operators(Work& w, const Operator_List& list, std::size_t ns)
{
    Kept_Operators& k = w.list_ops;
    k.phase = -1;
    k.version = ++w.operator_versions;
    Size_Operators(k, ns);
    for (std::size_t i = 0; i < ns; ++i) {
        const auto& v = list.translation[i];
        const Real t[3] = {v[0], v[1], v[2]};
        Set_Operator(k, i, list.rotation[i], true, t);
    }
    return k;
}

// The list of a plain phase's derivatives in the order the atom-by-atom hand-out takes them
// (atom by atom; positions, Biso, Occ, betas), so that shared numbers add up in the same order.
void Build_Shares(const Job_Model& m, Integer first_row, Integer nat, Integer n_deriv, bool positions,
                  bool betas, std::vector<Share>& out)
{
    out.clear();
    for (Integer j = 0; j < nat; ++j) {
        const Integer row = first_row + j;
        for (int c = 0; c < V_Count; ++c) {
            if (c < V_Biso && !positions) continue;
            if (c >= V_Beta && !(betas && m.Atoms.N_t(row) >= 2)) continue;
            const Integer p = Value_Param[c];
            const Integer n = m.Atoms.Atom_Par_Number(row, p);
            if (n >= 1 && n <= n_deriv) out.push_back({n - 1, c * nat + j, m.Atoms.Atom_Code(row, p)});
        }
    }
}

// The kept entry of a plain phase, brought up to date with the tables: its scan and its list
// are made again when any fixed column differs from what they were made from.
Plain_Phase& Kept_Phase(Job_Model& m, Work& w, Integer pattern, Integer first_row, Integer nat, bool deriv,
                        Integer n_deriv, bool want_grad, bool own_positions)
{
    const std::size_t na = static_cast<std::size_t>(nat);
    const int mode = (deriv ? 1 : 0) | (own_positions ? 2 : 0) | (want_grad ? 4 : 0);
    auto same_key = [&](const Plain_Phase& k) {
        return k.pattern == pattern && k.offset == first_row && k.nat == nat && k.mode == mode && k.n_deriv == n_deriv;
    };
    Plain_Phase* e = w.last_kept && same_key(*w.last_kept) ? w.last_kept : nullptr;
    for (int i = 0; i < Kept_Phases && !e; ++i)
        if (same_key(w.kept[i])) e = &w.kept[i];
    w.last_kept = e;
    if (e && w.Scope() != 0 && e->checked == w.Scope()) return *e;
    // Every fixed column as 32-bit words, the codes bit for bit (a changed sign of zero counts
    // too), and the betas, whose zeros the entry keeps: one comparison tells whether it holds.
    const std::uint32_t* cols[10 + 2 * V_Count];
    int n_cols = 0;
    auto add = [&](const auto* c) { cols[n_cols++] = reinterpret_cast<const std::uint32_t*>(c); };
    add(&m.Scattering.Atom_Species(first_row, pattern));
    add(&m.Atoms.In(first_row));
    add(&m.Atoms.Fin(first_row));
    add(&m.Atoms.N_t(first_row));
    for (Integer p = 13; p <= 18; ++p) add(&m.Atoms.Atom_Par(first_row, p));
    if (deriv)
        for (Integer p : Value_Param) {
            add(&m.Atoms.Atom_Par_Number(first_row, p));
            add(&m.Atoms.Atom_Code(first_row, p));
        }
    if (e && e->columns.size() == na * static_cast<std::size_t>(n_cols) &&
        k::Same_Columns(nat, n_cols, cols, e->columns.data())) {
        e->checked = w.Scope();
        return *e;
    }
    if (!e) {
        e = &w.kept[w.next_kept];
        w.next_kept = (w.next_kept + 1) % Kept_Phases;
        w.last_kept = e;
    }
    e->pattern = pattern, e->offset = first_row, e->nat = nat, e->mode = mode, e->n_deriv = n_deriv;
    e->checked = w.Scope();
    e->terms.checked = 0;  // the species terms may have been another entry's: compared at the next use
    e->columns.clear();
    for (int c = 0; c < n_cols; ++c) e->columns.insert(e->columns.end(), cols[c], cols[c] + na);
    k::Atom_Scan scan;
    scan.n = nat;
    scan.species = &m.Scattering.Atom_Species(first_row, pattern);
    scan.in = &m.Atoms.In(first_row);
    scan.fin = &m.Atoms.Fin(first_row);
    scan.n_t = &m.Atoms.N_t(first_row);
    for (int c = 0; c < 6; ++c) scan.beta[c] = &m.Atoms.Atom_Par(first_row, 13 + c);
    if (deriv) {
        for (int c = 0; c < 3; ++c) scan.pos_number[c] = &m.Atoms.Atom_Par_Number(first_row, c + 1);
        for (int c = 0; c < 6; ++c) scan.beta_number[c] = &m.Atoms.Atom_Par_Number(first_row, 13 + c);
    }
    k::Scan_Atoms(scan);
    e->plain = scan.plain;
    e->pos_refined = scan.pos_refined;
    e->beta_refined = scan.beta_refined;
    e->any_beta = scan.any_beta;
    e->top_species = scan.top_species;
    if (deriv && scan.plain)
        Build_Shares(m, first_row, nat, n_deriv, (scan.pos_refined || want_grad) && own_positions, scan.beta_refined,
                     e->shares);
    else
        e->shares.clear();
    return *e;
}

// The kernel's sums of n atoms (positions already in ab) into cr, sr and the nine derivative
// columns of dc and ds.
void Run_Block(const k::Operator_Terms& ops, k::Atom_Block& ab, int n, const Real* const (&beta)[6],
               std::vector<float>& cr, std::vector<float>& sr, std::vector<float>* dc, std::vector<float>* ds, int flags)
{
    ab.n = n;
    for (int c = 0; c < 6; ++c) ab.beta[c] = beta[c];
    ab.Cr = cr.data();
    ab.Sr = sr.data();
    for (int c = 0; c < 9; ++c) {
        ab.dC[c] = dc[c].data();
        ab.dS[c] = ds[c].data();
    }
    k::Accumulate(ops, ab, flags);
}

// f and f'' of species 0 to top as Atom_Scattering gives them, the Gaussian sums of the species
// without a table evaluated together (their exponentials in one vectorised pass), with nb > 0
// also exp(-biso[j] s2) for j < nb <= Lanes in the same pass: T[j] (T has room for Lanes +
// 4 N_SPE values).
void Plain_Form_Factors(const Job_Model& m, Integer pattern, Integer phase, Integer top, Real s2, Species_Terms& st,
                        std::uint64_t scope, Real* f, Real* fpp, Real* T, int nb = 0, const Real* biso = nullptr)
{
    const Scattering_Tables& t = m.Scattering;
    if (scope == 0 || st.checked != scope) {
        st.checked = scope;
        const Integer nsc = m.Patterns.Nsc(pattern);
        st.electrons = std::abs(m.Phases.Jtyp(phase, pattern)) == 4;
        st.n = st.n_table = 0;
        for (Integer sp = 1; sp <= top; ++sp) {
            if (nsc < 0 && sp <= -nsc && t.Form_Table_Count(sp, pattern) > 0) {
                st.table[st.n_table++] = sp;
                continue;
            }
            const Real* const c = &t.Form_Coeff(1, sp, pattern);  // c[i - 1] is coefficient i
            const int i = st.n++;
            for (int g = 0; g < 4; ++g) {
                st.a[4 * i + g] = c[2 * g];
                st.arg[Lanes + 4 * i + g] = c[2 * g + 1];
            }
            st.sp[i] = sp;
            st.c0[i] = c[8] + t.Scatt_Real(sp, pattern);
            st.fpp[i] = t.Scatt_Imag(sp, pattern);
            st.c11[i] = c[10];
        }
    }
    f[0] = 1.0f;
    fpp[0] = 0.0f;
    for (int i = 0; i < st.n_table; ++i) Atom_Scattering(pattern, phase, st.table[i], s2, f[st.table[i]], fpp[st.table[i]]);
    // The atoms' terms first (Lanes of them), then four per species, in whole vectors.
    const int first = nb > 0 ? Lanes : 0;
    for (int j = 0; j < first; ++j) st.arg[j] = j < nb ? biso[j] : 0.0f;
    const int count = (first + 4 * st.n + Lanes - 1) / Lanes * Lanes;
    k::Exp_Minus_Scaled(count, st.arg + (Lanes - first), s2, T);
    for (int i = 0; i < st.n; ++i) {
        const float* const e = T + first + 4 * i;
        Real v = st.c0[i];
        for (int g = 0; g < 4; ++g) v += st.a[4 * i + g] * e[g];
        if (st.electrons && s2 > 0.0f) v = 0.023934f * (st.c11[i] - v) / s2;
        f[st.sp[i]] = v;
        fpp[st.sp[i]] = st.fpp[i];
    }
}

// Atoms fewer than the kernel's lanes in an isotropic phase: every image R_s x_j + t_s as one
// block under the single operator h, so that the lanes fill, then the images' sums added up by
// atom in operator order (h R_s . x + h . t_s = h . (R_s x + t_s)); the derivative sums by
// position go back through R_s. The images are made again only when the positions or the
// operators differ from those they were made from.
void Small_Phase_Sums(Work& w, const Kept_Operators& ko, std::size_t ns, std::size_t na, const Real* const (&x)[3],
                      const std::array<Real, 3>& hkl, int flags, bool sine)
{
    // Padded to whole vectors with images at the origin, whose sums are never read.
    const std::size_t n = (ns * na + Lanes - 1) / Lanes * Lanes;
    w.Image_Room(n);
    float* const y[3] = {w.ix[0].data(), w.ix[1].data(), w.ix[2].data()};
    const float* const x0 = x[0];
    const float* const x1 = x[1];
    const float* const x2 = x[2];
    auto bits = [](float v) { return __builtin_bit_cast(std::uint32_t, v); };
    std::uint32_t diff = w.image_version != ko.version || w.image_x.size() != 3 * na;
    for (std::size_t j = 0; j < na && !diff; ++j)
        diff |= (bits(x0[j]) ^ w.image_x[3 * j]) | (bits(x1[j]) ^ w.image_x[3 * j + 1]) |
                (bits(x2[j]) ^ w.image_x[3 * j + 2]);
    if (diff) {
        w.image_version = ko.version;
        w.image_x.resize(3 * na);
        for (std::size_t j = 0; j < na; ++j) {
            w.image_x[3 * j] = bits(x0[j]);
            w.image_x[3 * j + 1] = bits(x1[j]);
            w.image_x[3 * j + 2] = bits(x2[j]);
        }
    }
    for (std::size_t s = 0; s < ns && diff; ++s) {
        const float* const r = &ko.r[9 * s];  // r[3 row + column]
        const float* const t = &ko.t[3 * s];
        for (int c = 0; c < 3; ++c) {
            const float a0 = r[3 * c], a1 = r[3 * c + 1], a2 = r[3 * c + 2], tc = t[c];
            float* const o = y[c] + s * na;
            for (std::size_t j = 0; j < na; ++j) o[j] = a0 * x0[j] + a1 * x1[j] + a2 * x2[j] + tc;
        }
    }
    k::Operator_Terms& one = w.image_op;
    one.n = 1;
    for (int c = 0; c < 3; ++c) {
        w.image_h[c] = hkl[static_cast<std::size_t>(c)];
        one.h[c] = &w.image_h[c];
    }
    one.ht = &w.image_ht;
    k::Atom_Block& b = w.image_block;
    b.n = static_cast<int>(n);
    for (int c = 0; c < 3; ++c) {
        b.x[c] = y[c];
        b.dC[c] = w.idc[c].data();
        b.dS[c] = w.ids[c].data();
    }
    b.Cr = w.icr.data();
    b.Sr = w.isr.data();
    k::Accumulate(one, b, flags);
    const float* const icr = b.Cr;
    const float* const isr = b.Sr;
    float* const cr = w.cr.data();
    float* const sr = w.sr.data();
    for (std::size_t j = 0; j < na; ++j) {
        float c = 0.0f, si = 0.0f;
        for (std::size_t s = 0; s < ns; ++s) {
            c += icr[s * na + j];
            if (sine) si += isr[s * na + j];
        }
        cr[j] = c;
        sr[j] = si;
    }
    if (!(flags & k::Position_Derivatives)) return;
    // d/dx_p of h . (R_s x + t_s) is sum over r of h_r R_s[r][p].
    auto back = [&](float* const* in, std::vector<float>* out) {
        const float* const i0 = in[0];
        const float* const i1 = in[1];
        const float* const i2 = in[2];
        float* const o[3] = {out[0].data(), out[1].data(), out[2].data()};
        for (std::size_t j = 0; j < na; ++j) {
            float d[3] = {0.0f, 0.0f, 0.0f};
            for (std::size_t s = 0; s < ns; ++s) {
                const float* const r = &ko.r[9 * s];
                const std::size_t i = s * na + j;
                for (int p = 0; p < 3; ++p) d[p] += r[p] * i0[i] + r[3 + p] * i1[i] + r[6 + p] * i2[i];
            }
            for (int p = 0; p < 3; ++p) o[p][j] = d[p];
        }
    };
    back(b.dC, w.dc);
    if (sine) back(b.dS, w.ds);
}

// F^2 at each s2v[i] into f2v[i], as one call for each in turn would leave everything.
void Compute(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat, Integer atom_offset,
             Integer cen, const std::array<Real, 3>& hkl, std::span<const Real> s2v, std::span<Real> f2v,
             const Position_Override* po)
{
    Job_Model& m = Job();
    Work& w = W();
    const bool deriv = m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2 && !m.Phases.No_Atom_Codes(phase);
    const bool sine = cen == 1;
    const auto& P = m.Atoms.Atom_Par;
    // Rows outside the atom table are not read.
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);

    // Operators: h R_s, h . t_s and the quadratic terms of the anisotropic factor.
    const Operator_List* list = po ? po->ops : nullptr;
    if (list) nsym = static_cast<Integer>(std::min(list->rotation.size(), list->translation.size()));
    const std::size_t ns = static_cast<std::size_t>(std::max<Integer>(nsym, 0));
    // Sized once; every entry is written below (an invalid operator's as zeros).
    w.Operator_Room(ns);
    bool all_valid = true;
    const Kept_Operators& ko = list ? List_Operators(w, *list, ns) : Phase_Operators(m, w, phase, ns);
    all_valid = ko.all_valid;
    // h R_s and h . t_s, for every path but a small phase's images.
    auto fill_h = [&] {
        for (std::size_t i = 0; i < ns; ++i) {
            w.valid[i] = ko.ok[i];
            if (!ko.ok[i]) {  // a code outside the table: the operator contributes nothing
                for (auto& v : w.oh) v[i] = 0.0f;
                w.oht[i] = 0.0f;
                continue;
            }
            const float* r = &ko.r[9 * i];  // r[3 row + column]
            Real h[3];
            for (int c = 0; c < 3; ++c) h[c] = hkl[0] * r[c] + hkl[1] * r[3 + c] + hkl[2] * r[6 + c];
            for (int c = 0; c < 3; ++c) w.oh[c][i] = h[c];
            const Real* t = &ko.t[3 * i];
            w.oht[i] = hkl[0] * t[0] + hkl[1] * t[1] + hkl[2] * t[2];
        }
    };
    // The quadratic terms, for anisotropic factors and the atom-by-atom path only.
    auto fill_q = [&] {
        for (std::size_t i = 0; i < ns; ++i) {
            const Real h[3] = {w.oh[0][i], w.oh[1][i], w.oh[2][i]};
            w.oq[0][i] = h[0] * h[0];
            w.oq[1][i] = h[1] * h[1];
            w.oq[2][i] = h[2] * h[2];
            w.oq[3][i] = 2.0f * h[0] * h[1];
            w.oq[4][i] = 2.0f * h[0] * h[2];
            w.oq[5][i] = 2.0f * h[1] * h[2];
        }
    };

    // A plain phase (no shapes, no operator ranges, every operator code valid) runs as one block
    // straight over the atom table's columns; any other goes atom by atom into blocks.
    const std::size_t na = static_cast<std::size_t>(nat);
    const Integer first_row = atom_offset + 1;
    // Columns of the phase's rows in the atom tables (each contiguous over the atoms).
    auto col = [&](Integer p) { return &P(first_row, p); };
    auto xcol = [&](int c) -> const Real* { return po && po->x[c] ? po->x[c] : col(c + 1); };
    const bool want_grad = deriv && po && po->gradient[0] && po->gradient[1] && po->gradient[2];
    // Coordinates whose derivatives the caller carries on are not added here.
    const bool own_positions = !(want_grad && po->gradient_only);
    if (po && po->gradient[0] && po->gradient[1] && po->gradient[2])
        for (int c = 0; c < 3; ++c) std::fill(po->gradient[c], po->gradient[c] + nat, 0.0f);
    const Integer* species = nat > 0 ? &m.Scattering.Atom_Species(first_row, pattern) : nullptr;
    auto& D = m.Refined.DERIV;
    const Integer n_deriv = D.allocated() ? static_cast<Integer>(D.upper(1)) : 0;
    Plain_Phase* kp = nat > 0 && all_valid ? &Kept_Phase(m, w, pattern, first_row, nat, deriv, n_deriv,
                                                               want_grad, own_positions)
                                                 : nullptr;
    const bool plain = kp && kp->plain;
    const std::size_t n_s2 = std::min(s2v.size(), f2v.size());
    if (n_s2 > 1 && !plain) {  // only a plain phase's operator sums are free of s2
        for (std::size_t i = 0; i < n_s2; ++i)
            Compute(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2v.subspan(i, 1), f2v.subspan(i, 1),
                    po);
        return;
    }
    w.Atom_Room(na);
    bool iso_pos = false, aniso_pos = false, aniso_beta = false;
    k::Operator_Terms& ops = w.ops;
    ops.n = static_cast<int>(ns);
    for (int c = 0; c < 3; ++c) ops.h[c] = w.oh[c].data();
    ops.ht = w.oht.data();
    for (int c = 0; c < 6; ++c) ops.q[c] = w.oq[c].data();
    // A plain phase's weights at s2 (f, f'', the isotropic factors and the occupancies).
    auto plain_weights = [&](Real s2) {
        const Integer top = kp->top_species;
        Real f_tab[N_SPE + 1], fpp_tab[N_SPE + 1];  // read up to the highest species
        if (nat <= Lanes) {
            // A few atoms: their isotropic factors with the form factors' exponentials, the
            // weights formed as Weights forms them.
            Real T[Lanes + 4 * N_SPE];
            Plain_Form_Factors(m, pattern, phase, top, s2, kp->terms, w.Scope(), f_tab, fpp_tab, T, nat, col(4));
            const Real* const occ = col(5);
            for (std::size_t j = 0; j < na; ++j) {
                const Real ft = f_tab[species[j]] * T[j], f2t = fpp_tab[species[j]] * T[j];
                w.fT[j] = ft;
                w.f2T[j] = f2t;
                w.w[j] = occ[j] * ft;
                w.w2[j] = occ[j] * f2t;
            }
        } else {
            Real T[4 * N_SPE];
            Plain_Form_Factors(m, pattern, phase, top, s2, kp->terms, w.Scope(), f_tab, fpp_tab, T);
            k::Weight_Terms& wt = w.weights;
            wt.n = nat;
            wt.s2 = s2;
            wt.biso = col(4);
            wt.occ = col(5);
            wt.species = species;
            wt.f = f_tab;
            wt.fpp = fpp_tab;
            wt.w = w.w.data();
            wt.w2 = w.w2.data();
            wt.fT = w.fT.data();
            wt.f2T = w.f2T.data();
            k::Weights(wt);
        }
    };
    // With one s2 the weights come first: their exponentials overlap the kernel's sums.
    const bool early_weights = plain && n_s2 == 1;
    if (early_weights) plain_weights(s2v[0]);
    const int base_flags = sine ? k::Sine : 0;
    if (plain) {
        iso_pos = kp->pos_refined || want_grad;
        aniso_beta = kp->beta_refined;
        const bool aniso = aniso_beta || kp->any_beta;
        const bool small = !aniso && ns > 1 && nat < Small_Phase;
        if (!small) fill_h();
        if (aniso) fill_q();
        aniso_pos = iso_pos;
        k::Atom_Block& ab = w.plain_block;
        for (int c = 0; c < 3; ++c) ab.x[c] = xcol(c);
        const int flags = base_flags | (aniso ? k::Aniso : 0) | (iso_pos ? k::Position_Derivatives : 0) |
                          (aniso_beta ? k::Beta_Derivatives : 0);
        if (small) {
            Small_Phase_Sums(w, ko, ns, na, ab.x, hkl, flags, sine);
        } else {
            const Real* const betas[6] = {col(13), col(14), col(15), col(16), col(17), col(18)};
            Run_Block(ops, ab, nat, betas, w.cr, w.sr, w.dc, w.ds, flags);
        }
    }
    for (std::size_t at = 0; at < n_s2; ++at) {
        const Real s2 = s2v[at];
        Real& f2 = f2v[at];
        Real FCr = 0, FCi = 0, FSr = 0, FSi = 0, F2Cr = 0, F2Ci = 0, F2Sr = 0, F2Si = 0;
        if (plain) {
            if (!(at == 0 && early_weights)) plain_weights(s2);
            float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (nat <= Lanes) {
                // Phase_Sums' own order for so few atoms: one after the other.
                for (std::size_t j = 0; j < na; ++j) {
                    sums[0] += w.w[j] * w.cr[j];
                    sums[2] += w.w2[j] * w.cr[j];
                    if (sine) {
                        sums[1] += w.w[j] * w.sr[j];
                        sums[3] += w.w2[j] * w.sr[j];
                    }
                }
            } else {
                k::Phase_Sums(nat, w.w.data(), w.w2.data(), w.cr.data(), w.sr.data(), sine, sums);
            }
            FCr = sums[0], FSr = sums[1], F2Cr = sums[2], F2Sr = sums[3];
        } else {
            // Form factors once per species.
            Real f_sp[N_SPE + 1], fpp_sp[N_SPE + 1];
            std::uint32_t have_sp = 0;  // bit sp: f_sp[sp] computed
            auto form_factor = [&](Integer sp, Real& f, Real& fpp) {
                if (sp < 1 || sp > N_SPE) {
                    f = 1.0f;
                    fpp = 0.0f;
                    return;
                }
                if (!(have_sp >> sp & 1u)) {
                    Atom_Scattering(pattern, phase, sp, s2, f_sp[sp], fpp_sp[sp]);
                    have_sp |= 1u << sp;
                }
                f = f_sp[sp];
                fpp = fpp_sp[sp];
            };
            fill_h();
            fill_q();
            for (auto* v : {&w.Cr, &w.Ci, &w.Sr, &w.Si}) v->assign(na, 0.0f);
            w.block.assign(na, 0);
            w.slot.assign(na, 0);
            w.iso.Clear();
            w.aniso.Clear();
            w.general.clear();
            w.iso.Size(na);
            w.aniso.Size(na);
            for (Integer j = 1; j <= nat; ++j) {
                const Integer row = atom_offset + j;
                const std::size_t a = static_cast<std::size_t>(j - 1);
                const Integer sp = m.Scattering.Atom_Species(row, pattern);
                Real f, fpp;
                form_factor(sp, f, fpp);
                const Real t_iso = halvane::vector_exp::Exp_Minus(P(row, 4) * s2);
                const Real occ = P(row, 5);
                w.w[a] = f * occ * t_iso;
                w.w2[a] = fpp * occ * t_iso;
                w.fT[a] = f * t_iso;
                w.f2T[a] = fpp * t_iso;
                const bool full = m.Atoms.In(row) == 0 || m.Atoms.Fin(row) == 0;
                if (sp < 0 || !full || !all_valid) {
                    w.block[a] = 2;
                    w.slot[a] = static_cast<Integer>(w.general.size());
                    w.general.push_back(j);
                    continue;
                }
                bool aniso = false;
                for (Integer p = 13; p <= 18; ++p) aniso = aniso || P(row, p) != 0.0f;
                const bool beta_d = deriv && m.Atoms.N_t(row) >= 2 && Any_Numbered(m, row, 13, 18);
                aniso = aniso || beta_d;
                const bool pos_d = deriv && (want_grad || Any_Numbered(m, row, 1, 3));
                Block& b = aniso ? w.aniso : w.iso;
                const std::size_t i = b.atom.size();
                b.atom.push_back(j);
                for (int c = 0; c < 3; ++c) b.x[c][i] = xcol(c)[a];
                if (aniso)
                    for (int c = 0; c < 6; ++c) b.beta[c][i] = P(row, 13 + c);
                w.block[a] = aniso ? 1 : 0;
                w.slot[a] = static_cast<Integer>(i);
                (aniso ? aniso_pos : iso_pos) |= pos_d;
                aniso_beta |= beta_d;
            }
            auto run = [&](Block& b, int flags) {
                k::Atom_Block ab;
                for (int c = 0; c < 3; ++c) ab.x[c] = b.x[c].data();
                const Real* const betas[6] = {b.beta[0].data(), b.beta[1].data(), b.beta[2].data(),
                                              b.beta[3].data(), b.beta[4].data(), b.beta[5].data()};
                Run_Block(ops, ab, static_cast<int>(b.atom.size()), betas, b.Cr, b.Sr, b.dC, b.dS, flags);
            };
            run(w.iso, base_flags | (iso_pos ? k::Position_Derivatives : 0));
            run(w.aniso, base_flags | k::Aniso | (aniso_pos ? k::Position_Derivatives : 0) |
                             (aniso_beta ? k::Beta_Derivatives : 0));
            w.gsums.resize(w.general.size());
            for (std::size_t g = 0; g < w.general.size(); ++g) {
                const Integer j = w.general[g];
                const Integer row = atom_offset + j;
                Integer first = m.Atoms.In(row), last = m.Atoms.Fin(row);
                if (first == 0 || last == 0) first = 1, last = nsym;
                first = std::max<Integer>(first, 1);
                last = std::min<Integer>(last, nsym);
                const std::size_t a = static_cast<std::size_t>(j - 1);
                const Real x[3] = {xcol(0)[a], xcol(1)[a], xcol(2)[a]};
                General_Atom(m, w, pattern, phase, row, x, m.Scattering.Atom_Species(row, pattern), s2, first, last,
                             sine, deriv, w.gsums[g]);
            }
            // Atom sums and the eight phase sums, atom by atom in table order.
            for (std::size_t a = 0; a < na; ++a) {
                const std::size_t i = static_cast<std::size_t>(w.slot[a]);
                if (w.block[a] == 2) {
                    const General_Sums& g = w.gsums[i];
                    w.Cr[a] = g.Cr;
                    w.Ci[a] = g.Ci;
                    w.Sr[a] = g.Sr;
                    w.Si[a] = g.Si;
                } else {
                    const Block& b = w.block[a] == 0 ? w.iso : w.aniso;
                    w.Cr[a] = b.Cr[i];
                    w.Sr[a] = sine ? b.Sr[i] : 0.0f;
                }
                FCr += w.w[a] * w.Cr[a];
                FCi += w.w[a] * w.Ci[a];
                F2Cr += w.w2[a] * w.Cr[a];
                F2Ci += w.w2[a] * w.Ci[a];
                if (sine) {
                    FSr += w.w[a] * w.Sr[a];
                    FSi += w.w[a] * w.Si[a];
                    F2Sr += w.w2[a] * w.Sr[a];
                    F2Si += w.w2[a] * w.Si[a];
                }
            }
        }
        Real A = FCr - FSi - F2Sr - F2Ci;
        Real B = FSr + FCi + F2Cr - F2Si;
        Real A_real = FCr - FSi, B_real = FSr + FCi;

        // The stored part, or the structure factor stored.
        const Integer irf = m.Phases.Irf(phase, pattern);
        const Real L = list ? 1.0f : m.Phases.Symm_Factor(phase);
        const Real L2 = list ? 1.0f : static_cast<Real>(m.Phases.Symm_Factor_Sq(phase));
        Pattern_Reflections& refl = m.Reflections;
        if (irf == 3 || irf == -4) {
            const Real as = refl.ASFA(reflection, pattern) / L, bs = refl.BSFA(reflection, pattern) / L;
            A += as;
            B += bs;
            A_real += as;
            B_real += bs;
            FCr += as;
            F2Cr += bs;
        } else {
            refl.ASFA(reflection, pattern) = A * L;
            refl.BSFA(reflection, pattern) = B * L;
        }

        // F^2 and the gradient of F^2 with respect to the eight phase sums.
        const bool single = std::abs(irf) == 4 && std::abs(m.Xtal.itypd) < 2;
        Real gFCr, gFCi, gFSr, gFSi, g2Cr, g2Ci, g2Sr, g2Si;
        if (single) {
            f2 = L2 * (A * A + B * B);
            const Real ga = 2.0f * L2 * A, gb = 2.0f * L2 * B;
            gFCr = ga, gFSi = -ga, g2Sr = -ga, g2Ci = -ga;
            gFSr = gb, gFCi = gb, g2Cr = gb, g2Si = -gb;
        } else {
            const Real u1 = FSi + F2Sr, u2 = FCr - F2Ci, u3 = FSr - F2Si, u4 = FCi + F2Cr;
            f2 = L2 * (u1 * u1 + u2 * u2 + u3 * u3 + u4 * u4);
            gFSi = g2Sr = 2.0f * L2 * u1;
            gFCr = 2.0f * L2 * u2;
            g2Ci = -gFCr;
            gFSr = 2.0f * L2 * u3;
            g2Si = -gFSr;
            gFCi = g2Cr = 2.0f * L2 * u4;
        }

        const Integer rpa = m.Flags.Rpa;
        if (m.Patterns.Fou(pattern) != 0 || rpa == -1 || rpa == -4 || rpa == -5)
            refl.FHASEN(reflection, pattern) = Phase_Of(A_real, B_real);
        if (!deriv) continue;

        // Derivatives, each times the whole multiplier of its refinement code.
        if (plain) {
            // The values by column over the atoms, then handed out through the kept list.
            float* const v = w.values.data();
            k::Value_Terms& vt = w.value_terms;
            vt.n = nat;
            vt.sine = sine;
            vt.positions = iso_pos;
            vt.betas = aniso_beta;
            vt.s2 = s2;
            vt.g[0] = gFCr, vt.g[1] = gFSr, vt.g[2] = g2Cr, vt.g[3] = g2Sr;
            vt.w = w.w.data();
            vt.w2 = w.w2.data();
            vt.fT = w.fT.data();
            vt.f2T = w.f2T.data();
            vt.Cr = w.cr.data();
            vt.Sr = w.sr.data();
            for (int c = 0; c < 9; ++c) {
                vt.dC[c] = w.dc[static_cast<std::size_t>(c)].data();
                vt.dS[c] = w.ds[static_cast<std::size_t>(c)].data();
            }
            vt.v = v;
            k::Derivative_Values(vt);
            if (want_grad)
                for (std::size_t c = 0; c < 3; ++c) std::copy(v + c * na, v + (c + 1) * na, po->gradient[c]);
            float* const d1 = n_deriv > 0 ? &D(1) : nullptr;  // d1[n] is DERIV(n + 1)
            for (const Share& e : kp->shares) d1[e.target] += e.code * v[e.source];
            continue;
        }
        for (Integer j = 1; j <= nat; ++j) {
            const Integer row = atom_offset + j;
            const std::size_t a = static_cast<std::size_t>(j - 1);
            const Real wa = w.w[a], wb = w.w2[a];
            const Real aCr = gFCr * wa + g2Cr * wb, aCi = gFCi * wa + g2Ci * wb;
            const Real aSr = gFSr * wa + g2Sr * wb, aSi = gFSi * wa + g2Si * wb;
            const Real sum_w = gFCr * w.Cr[a] + gFCi * w.Ci[a] + gFSr * w.Sr[a] + gFSi * w.Si[a];
            const Real sum_w2 = g2Cr * w.Cr[a] + g2Ci * w.Ci[a] + g2Sr * w.Sr[a] + g2Si * w.Si[a];
            auto add = [&](Integer p, Real d) {
                const Integer n = m.Atoms.Atom_Par_Number(row, p);
                if (n >= 1 && n <= n_deriv) D(n) += m.Atoms.Atom_Code(row, p) * d;
            };
            // d F^2 from the derivatives of the four atom sums.
            auto from_sums = [&](Real dCr, Real dCi, Real dSr, Real dSi) {
                return aCr * dCr + aCi * dCi + aSr * dSr + aSi * dSi;
            };
            const bool extended = m.Atoms.N_t(row) >= 2;
            if (w.block[a] == 2) {
                const General_Sums& g = w.gsums[static_cast<std::size_t>(w.slot[a])];
                for (Integer p = 1; p <= 3; ++p) {
                    const std::size_t c = static_cast<std::size_t>(p - 1);
                    const Real d = from_sums(g.dCr[c], g.dCi[c], g.dSr[c], g.dSi[c]);
                    if (want_grad) po->gradient[c][a] = d;
                    if (own_positions) add(p, d);
                }
                add(4, -s2 * (wa * sum_w + wb * sum_w2));
                add(5, w.fT[a] * sum_w + w.f2T[a] * sum_w2);
                if (extended)
                    for (Integer p = 13; p <= 64; ++p) {
                        const std::size_t c = static_cast<std::size_t>(p - 1);
                        add(p, from_sums(g.dCr[c], g.dCi[c], g.dSr[c], g.dSi[c]));
                    }
                continue;
            }
            const bool an = w.block[a] == 1;
            const std::size_t i = static_cast<std::size_t>(w.slot[a]);
            const Block& b = an ? w.aniso : w.iso;
            const std::vector<float>* dc = b.dC;
            const std::vector<float>* ds = b.dS;
            if (an ? aniso_pos : iso_pos)
                for (Integer p = 1; p <= 3; ++p) {
                    const std::size_t c = static_cast<std::size_t>(p - 1);
                    const Real d = from_sums(-Two_Pi * dc[c][i], 0.0f, sine ? Two_Pi * ds[c][i] : 0.0f, 0.0f);
                    if (want_grad) po->gradient[c][a] = d;
                    if (own_positions) add(p, d);
                }
            add(4, -s2 * (wa * sum_w + wb * sum_w2));
            add(5, w.fT[a] * sum_w + w.f2T[a] * sum_w2);
            if (extended && an && aniso_beta)
                for (Integer p = 13; p <= 18; ++p) {
                    const std::size_t c = static_cast<std::size_t>(p - 10);
                    add(p, from_sums(-dc[c][i], 0.0f, sine ? -ds[c][i] : 0.0f, 0.0f));
                }
        }
    }
}

}  // namespace

Real Phase_Of(Real a, Real b)
{
    const Real q = a * a + b * b;
    if (!(q >= 1e-6f)) return 0.0f;
    Real ph = std::asin(std::clamp(b / std::sqrt(q), -1.0f, 1.0f));
    if (a < 0.0f) ph = 3.1415927f - ph;
    if (ph < 0.0f) ph += Two_Pi;
    return ph;
}

void Atom_Scattering(Integer pattern, Integer phase, Integer sp, Real s2, Real& f, Real& fpp)
{
    const Job_Model& m = Job();
    if (sp < 1 || sp > N_SPE) {
        f = 1.0f;
        fpp = 0.0f;
        return;
    }
    const Scattering_Tables& t = m.Scattering;
    const Integer nsc = m.Patterns.Nsc(pattern);
    if (nsc < 0 && sp <= -nsc && t.Form_Table_Count(sp, pattern) > 0) {
        Real v = 1.0f;
        Interpolate_Form_Factor(pattern, 2000.0f * std::sqrt(s2), sp, v);
        f = v + t.Scatt_Real(sp, pattern);
    } else {
        f = Species_Form_Factor(pattern, sp, s2, std::abs(m.Phases.Jtyp(phase, pattern)) == 4);
    }
    fpp = t.Scatt_Imag(sp, pattern);
}

Structure_Factor_Cycle::Structure_Factor_Cycle()
{
    Work& w = W();
    if (w.cycle_depth++ == 0) ++w.cycle;
}

Structure_Factor_Cycle::~Structure_Factor_Cycle() { --W().cycle_depth; }

void Structure_Factors(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                       Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    Compute(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, std::span<const Real>(&s2, 1),
            std::span<Real>(&f2, 1), nullptr);
}

void Structure_Factors_At(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                          Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                          const Position_Override& positions)
{
    Compute(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, std::span<const Real>(&s2, 1),
            std::span<Real>(&f2, 1), &positions);
}

void Structure_Factors_Several(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl,
                               std::span<const Real> s2, std::span<Real> f2)
{
    Compute(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, nullptr);
}

}  // namespace bremtok::engine
