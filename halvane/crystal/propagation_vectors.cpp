// Propagation-vector equivalences, the group of a propagation vector, its listing and its
// conversion into a space group.
#include "halvane/crystal/propagation_vectors.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace halvane::kvectors {

namespace {

// Records the failure and returns, so stopping, skipping the entry or carrying on is left to the
// caller; of the callers here, only Set_Group_Of_K gives up its work.
void Fail(std::string_view text) { Set_Error(Propagation_Vector_Error, Propagation_Vector_Error_Message, text); }

// Applies the reflection condition of the centring: n is a reciprocal lattice vector when its
// product with each centring translation is integral. An empty lattice or a letter outside the
// table gives false, even for the zero vector.
bool Reciprocal_Lattice_Vector(const math3d::Vec3_I& n, std::string_view lattice)
{
    if (lattice.empty()) return false;
    const int u = n[0], v = n[1], w = n[2];
    // Comparing the remainder with 0 also holds for negative sums, where an odd x gives -1.
    auto even = [](int x) { return x % 2 == 0; };
    switch (text::To_Upper(lattice[0])) {
        case 'P': return true;
        case 'A': return even(v + w);
        case 'B': return even(u + w);
        case 'C': return even(u + v);
        case 'I': return even(u + v + w);
        // The condition of the obverse setting, matching the translation 2/3,1/3,1/3: (1,0,1)
        // gives -1+0+1 = 0 and passes, (1,0,0) gives -1 and fails.
        case 'R': return (-u + v + w) % 3 == 0;
        // Two of the three parities imply the third: if v+w and u+w are even, so is u+v.
        case 'F': return even(v + w) && even(u + w) && even(u + v);
        default: return false;
    }
}

bool Integral_In_Lattice(const Vec3_SP& d, std::string_view lattice)
{
    if (!mathgen::Is_Integer_Vector(d)) return false;
    // The components are integral only within the tolerance, so they are rounded; truncation would
    // turn 0.9999 into 0.
    return Reciprocal_Lattice_Vector({mathgen::Nint(d[0]), mathgen::Nint(d[1]), mathgen::Nint(d[2])}, lattice);
}

Vec3_SP Negated(const Vec3_SP& k) { return {-k[0], -k[1], -k[2]}; }

// Equivalence in the group's own lattice: by its letter when conventional, else (letter Z) by
// its centring vectors, which the letter table would refuse even for k' = k.
bool Equivalent_In(const Space_Group_Type& g, const Vec3_SP& k1, const Vec3_SP& k2)
{
    const char letter = text::To_Upper(g.Lattice_Letter[0]);
    if (std::string_view("PABCIRF").find(letter) != std::string_view::npos)
        return Is_K_Equivalent(k1, k2, g.Lattice_Letter.str());
    const Vec3_SP d = {k1[0] - k2[0], k1[1] - k2[1], k1[2] - k2[2]};
    if (!mathgen::Is_Integer_Vector(d)) return false;
    // Rounding first keeps the small deviations of d out of the products with the centring
    // vectors.
    const Vec3_SP n = {static_cast<float>(mathgen::Nint(d[0])), static_cast<float>(mathgen::Nint(d[1])),
                       static_cast<float>(mathgen::Nint(d[2]))};
    const int nc = std::min(g.Num_Centring, static_cast<int>(g.Centring_Vectors.size()));
    for (int i = 0; i < nc; ++i) {
        const Vec3_SP& c = g.Centring_Vectors[static_cast<std::size_t>(i)];
        // With the centring 1/2,1/2,0 the difference (1,0,0) gives 0.5 and is refused, while
        // (1,1,0) gives 1 and passes. With no centring vectors an integral difference is enough.
        if (!mathgen::Is_Integer(n[0] * c[0] + n[1] * c[1] + n[2] * c[2])) return false;
    }
    return true;
}

// Operator number n (1-based) names an operator the group holds.
bool Holds(const Space_Group_Type& g, int n) { return n >= 1 && n <= static_cast<int>(g.Ops.size()); }

// Checks the symbol list by its own size, apart from Holds, which looks at the operators; a number
// outside it prints as empty text.
std::string Symbol(const Space_Group_Type& g, int n)
{
    if (n < 1 || n > static_cast<int>(g.Op_Symbols.size())) return "";
    return std::string(g.Op_Symbols[static_cast<std::size_t>(n - 1)].trimmed());
}

void Line(int unit, std::string_view s) { io::Write_Formatted(unit, "(a)", {s}); }

std::string Vector_Text(const Vec3_SP& v) { return io::Format("(3f8.4)", {v[0], v[1], v[2]}); }

}  // namespace

bool Is_K_Equivalent(const Vec3_SP& k1, const Vec3_SP& k2, std::string_view lattice)
{
    return Integral_In_Lattice({k1[0] - k2[0], k1[1] - k2[1], k1[2] - k2[2]}, lattice);
}

bool Is_K_Equivalent_To_Minus_K(const Vec3_SP& k, std::string_view lattice)
{
    // k and -k differ by 2k. For k = (1/2,0,0) that is (1,0,0), a lattice vector for P but not for
    // C, where 1+0 is odd.
    return Integral_In_Lattice({2.0f * k[0], 2.0f * k[1], 2.0f * k[2]}, lattice);
}

// Applies the little-group operators to h and looks for k itself, without allowing a lattice
// vector between them. Only the first Num_Little_Ops entries are used, never those that
// Set_Group_Of_K appends for the extended group; -k is accepted instead through the minus flag.
bool Is_Equivalent_In_Group_Of_K(const Vec3_SP& h, const Vec3_SP& k, const Propagation_Vector_Group_Type& gk,
                                 std::optional<bool> extended)
{
    const bool minus = extended.value_or(false) && gk.Group.Centring_Kind != 2 && gk.K_Equiv_Minus_K;
    const Vec3_SP mk = Negated(k);
    const int n = std::clamp(gk.Num_Little_Ops, 0, Max_Little_Entries);
    for (int i = 0; i < n; ++i) {
        const int op = gk.Little_Ops[static_cast<std::size_t>(i)];
        if (!Holds(gk.Group, op)) {
            Fail(" Is_Equivalent_In_Group_Of_K: a little-group entry names no operator of the group");
            continue;
        }
        const Vec3_SP hp = reflections::Transform_Hkl_R(h, gk.Group.Ops[static_cast<std::size_t>(op - 1)].Rot);
        if (reflections::Is_Equal_Hkl_R(k, hp)) return true;
        if (minus && reflections::Is_Equal_Hkl_R(mk, hp)) return true;
    }
    return false;
}

void Set_Group_Of_K(const Vec3_SP& k, const Space_Group_Type& spg, Propagation_Vector_Group_Type& gk,
                    std::optional<bool> extended)
{
    // Field by field: assigning the group into the record's own copy reuses its storage.
    gk.Group = spg;
    gk.Num_Little_Ops = 0;
    gk.K_Equiv_Minus_K = false;
    // Zero marks an unused place in both tables; the readers stop at it or skip it, so entries of
    // an earlier group must not survive.
    gk.Little_Ops.fill(0);
    for (auto& column : gk.Coset_Table) column.fill(0);
    gk.Num_Arms = 0;
    gk.Star_Arms.fill(Vec3_SP{});
    std::array<int, Max_Arms> counter;
    // Each counter holds the number of places used in an arm's coset column, starting at 1 because
    // the first place belongs to the arm's representative.
    counter.fill(1);
    gk.Num_Little_Ops = 1;
    gk.Little_Ops[0] = 1;
    // Little_Ops is filled from both ends: operators of G_k from the front, the representative of
    // arm j from the back at index Max_Little_Entries - j. Operator 1, taken as the identity,
    // opens both lists.
    gk.Little_Ops[Max_Little_Entries - 1] = 1;
    gk.Num_Arms = 1;
    gk.Star_Arms[0] = k;
    gk.K_Equiv_Minus_K = true;

    int n = spg.Num_Reduced_Ops;
    const bool centric = spg.Centring_Kind != 1;
    const int examined = centric ? 2 * n : n;
    // The last test matters for a centric group with n = 0, where examined is 0 but the operator
    // at index n is still read below. On refusal the record keeps just the identity and the single
    // arm k.
    if (n < 0 || examined > static_cast<int>(spg.Ops.size()) || examined > Max_Arms ||
        (centric && n + 1 > static_cast<int>(spg.Ops.size()))) {
        Fail(" Set_Group_Of_K: the operator counts of the group exceed the operators it holds");
        return;
    }
    if (!centric) {
        gk.K_Equiv_Minus_K = Equivalent_In(spg, k, Negated(k));
    } else {
        // In a centric group the operator after the reduced ones is taken as the inversion: with n
        // = 4 it is number 5, at index 4, and operators 1 to 8 are examined.
        const Vec3_SP ki = reflections::Transform_Hkl_R(k, spg.Ops[static_cast<std::size_t>(n)].Rot);
        gk.K_Equiv_Minus_K = Equivalent_In(spg, ki, k);
        n = examined;
    }

    for (int i = 2; i <= n; ++i) {
        const Vec3_SP kp = reflections::Transform_Hkl_R(k, spg.Ops[static_cast<std::size_t>(i - 1)].Rot);
        if (Equivalent_In(spg, kp, k)) {
            ++gk.Num_Little_Ops;
            gk.Little_Ops[static_cast<std::size_t>(gk.Num_Little_Ops - 1)] = i;
            // Num_Little_Ops is already raised, so the first entry goes to index 1 and index 0 of
            // column 0 stays 0; Write_Group_Of_K therefore reads the columns from their second
            // place.
            gk.Coset_Table[0][static_cast<std::size_t>(gk.Num_Little_Ops - 1)] = i;
            continue;
        }
        bool found = false;
        for (int m = 1; m <= gk.Num_Arms && !found; ++m) {
            // Arms are compared modulo the reciprocal lattice, so each operator joins the coset of
            // the first arm it reaches, and only a truly new vector opens an arm.
            if (!Equivalent_In(spg, kp, gk.Star_Arms[static_cast<std::size_t>(m - 1)])) continue;
            int& c = counter[static_cast<std::size_t>(m - 1)];
            ++c;
            gk.Coset_Table[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(c - 1)] = i;
            found = true;
        }
        if (found) continue;
        const int j = gk.Num_Arms + 1;
        gk.Num_Arms = j;
        gk.Little_Ops[static_cast<std::size_t>(Max_Little_Entries - j)] = i;
        gk.Star_Arms[static_cast<std::size_t>(j - 1)] = kp;
        gk.Coset_Table[static_cast<std::size_t>(j - 1)][0] = i;
    }

    // The presence of the argument decides here, not its value.
    if (!extended || gk.Num_Arms < 2) return;
    const Vec3_SP mk = Negated(k);
    int next = gk.Num_Little_Ops;
    for (int m = 2; m <= gk.Num_Arms; ++m) {
        // The operators of this arm's coset take k to -k. If k is itself equivalent to -k, no arm
        // from the second on matches and nothing is appended.
        if (!Equivalent_In(spg, gk.Star_Arms[static_cast<std::size_t>(m - 1)], mk)) continue;
        for (int r = 0; r < Max_Arms; ++r) {
            const int op = gk.Coset_Table[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(r)];
            if (op == 0) return;
            // Appended behind G_k without changing Num_Little_Ops; with two little operators the
            // coset lands at indices 2 and 3.
            gk.Little_Ops[static_cast<std::size_t>(next++)] = op;
        }
        return;
    }
}

void Write_Group_Of_K(const Propagation_Vector_Group_Type& gk, std::optional<int> unit)
{
    const int u = unit.value_or(io::Console_Out);
    const Space_Group_Type& g = gk.Group;
    const Vec3_SP& k = gk.Star_Arms[0];
    const Vec3_SP mk = Negated(k);
    // Limited to half the table because the extended list below reads 2 * n_little entries.
    const int n_little = std::clamp(gk.Num_Little_Ops, 0, Max_Little_Entries / 2);
    const int n_arms = std::clamp(gk.Num_Arms, 0, Max_Arms);
    if (n_little != gk.Num_Little_Ops || n_arms != gk.Num_Arms)
        Fail(" Write_Group_Of_K: the counts of the record exceed its tables");

    Line(u, "");
    Line(u, "      PROPAGATION VECTOR GROUP INFORMATION");
    Line(u, "      ====================================");
    Line(u, "");
    Line(u, " => The input propagation vector is: K=(" + Vector_Text(k) + " )");
    Line(u, gk.K_Equiv_Minus_K ? " => K .. IS .. equivalent to -K " : " => K .. IS NOT .. equivalent to -K ");
    Line(u, " => The operators following the k-vectors constitute the co-set decomposition G[Gk]");
    Line(u, "    The list of equivalent k-vectors are also given on the right of operators.     ");

    std::string rec = " => Numerals of the extended little group operators:  {";
    const int total = 2 * n_little;
    for (int i = 0; i < total; ++i) {
        // Starts a new output line before the 49th number, the 97th and so on.
        if (i > 0 && i % 48 == 0) {
            Line(u, rec);
            rec.clear();
        }
        rec += io::Format("(i3)", {gk.Little_Ops[static_cast<std::size_t>(i)]});
        rec += (i == total - 1) ? " }" : ",";
    }
    Line(u, rec);
    Line(u, io::Format("(a,i3,a)", {" => The star of K is formed by the following ", gk.Num_Arms, " vectors:"}));
    Line(u, "");

    std::size_t width = 0;
    for (int i = 0; i < g.Multiplicity && i < static_cast<int>(g.Op_Symbols.size()); ++i)
        width = std::max(width, g.Op_Symbols[static_cast<std::size_t>(i)].len_trim());

    for (int j = 1; j <= n_arms; ++j) {
        const Vec3_SP& arm = gk.Star_Arms[static_cast<std::size_t>(j - 1)];
        // The representative of arm j, read from the back of the table; arm 1 gets operator 1.
        const int op = gk.Little_Ops[static_cast<std::size_t>(Max_Little_Entries - j)];
        Line(u, "");
        std::string label = text::Pad("k_" + std::to_string(j), 4);
        Line(u, std::string(Equivalent_In(g, arm, mk) ? "  Eqv. -K: " : "           ") + label + " = (" +
                    Vector_Text(arm) + " )    Op: (" + io::Format("(i3)", {op}) + ") " + Symbol(g, op));
        const auto& column = gk.Coset_Table[static_cast<std::size_t>(j - 1)];
        for (int c = 2; c <= Max_Arms; ++c) {
            const int o = column[static_cast<std::size_t>(c - 1)];
            if (o == 0) break;
            // Recomputed from k, so the vector shown may differ from the arm by a reciprocal
            // lattice vector. It stays zero for a number the group does not hold.
            Vec3_SP kr{};
            if (Holds(g, o))
                kr = reflections::Transform_Hkl_R(k, g.Ops[static_cast<std::size_t>(o - 1)].Rot);
            else
                Fail(" Write_Group_Of_K: a coset entry names no operator of the group");
            Line(u, "                                                 Op: (" + io::Format("(i3)", {o}) + ") " +
                        text::Pad(Symbol(g, o), width) + "  -> ( " + Vector_Text(kr) + " )");
        }
    }

    Line(u, "");
    Line(u, " => G_k has the following symmetry operators: ");
    Line(u, "");
    for (int i = 1; i <= n_little; ++i) {
        const int op = gk.Little_Ops[static_cast<std::size_t>(i - 1)];
        Line(u, "    " + io::Format("(i3,a,i3,a)", {i, " SYMM(", op, ") = "}) + Symbol(g, op));
    }
    if (!gk.K_Equiv_Minus_K && g.Centring_Kind == 1) {
        Line(u, "");
        Line(u, " => The original space group is non-centrosymmetric and K is not equivalent to -K");
        Line(u, "    If the vector k=-K does not appear within the arm of the K-vector, the propagation");
        Line(u, "    vector k=-K should be included in applications where final vector components have ");
        Line(u, "    to be real values.   ");
        Line(u, "");
    }
}

// Rebuilds a group from generators: the symbols of the little-group operators plus the lattice
// centring. gk.Group is still read after the reset, so spg must be a different object.
void Group_Of_K_To_SpaceGroup(const Propagation_Vector_Group_Type& gk, Space_Group_Type& spg,
                              std::optional<bool> extended)
{
    symmetry::Reset_SpaceGroup(spg);
    const Space_Group_Type& g = gk.Group;
    const int n_little = std::clamp(gk.Num_Little_Ops, 0, Max_Little_Entries / 2);
    std::vector<std::string> gen;
    auto take = [&](int op) {
        if (op >= 1 && op <= static_cast<int>(g.Op_Symbols.size()))
            gen.push_back(g.Op_Symbols[static_cast<std::size_t>(op - 1)].str());
        else if (op != 0)
            Fail(" Group_Of_K_To_SpaceGroup: a little-group entry names no operator of the group");
    };
    // Every operator of G_k, the inverted ones of a centric group included: keeping only those
    // up to the inversion would lose, say, the mirror of P2/m for k in the mirror plane.
    for (int i = 2; i <= n_little; ++i) take(gk.Little_Ops[static_cast<std::size_t>(i - 1)]);
    if (extended)
        for (int i = n_little + 1; i <= 2 * n_little; ++i) take(gk.Little_Ops[static_cast<std::size_t>(i - 1)]);
    switch (g.Lattice_Letter[0]) {
        case 'A': gen.push_back("x,y+1/2,z+1/2"); break;
        case 'B': gen.push_back("x+1/2,y,z+1/2"); break;
        case 'C': gen.push_back("x+1/2,y+1/2,z"); break;
        case 'I': gen.push_back("x+1/2,y+1/2,z+1/2"); break;
        // Two translations suffice: their sum is 0,1/2,1/2 modulo 1.
        case 'F':
            gen.push_back("x+1/2,y+1/2,z");
            gen.push_back("x+1/2,y,z+1/2");
            break;
        case 'R': gen.push_back("x+2/3,y+1/3,z+1/3"); break;
        default: break;
    }
    for (auto& s : gen) s = text::Pad(s, symmetry::Op_Symbol_Length);
    // Happens when G_k holds only the identity and no centring was added; the identity then serves
    // as the one generator.
    if (gen.empty()) gen.push_back(text::Pad("x,y,z", symmetry::Op_Symbol_Length));
    symmetry::Set_SpaceGroup(" ", spg, std::span<const std::string>(gen), static_cast<int>(gen.size()), "GEN");
}

}  // namespace halvane::kvectors
