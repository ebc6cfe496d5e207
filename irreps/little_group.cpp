// Space-group generators, coset representatives and the little group of k.
#include "irreps/little_group.h"
#include "irreps/modegen_text.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/symmetry_state.h"

namespace bremtok::irreps {

namespace io = halvane::io;
namespace sym = halvane::symmetry;

namespace {

// Finds the operators of a space group that leave k unchanged up to a reciprocal-lattice vector
// and has the representations of this little group built. Build_Little_Group_Irreps runs the
// chain: the space group is set up and its generators collected, these are closed into coset
// representatives, Keeps_K filters them, and a few survivors are picked as generators in an order
// that suits the stepwise construction. Construct_Irreps then fills the stage buffers, and the
// last one used is copied to gk_irreps. Intermediate results live in the shared Modegen() state,
// so the steps must run in this order.
constexpr int Max_Generator_Pieces = 8;

std::string Xyz_Text(const Seitz24& s)
{
    std::string text(40, ' ');
    sym::Build_Xyz_String(Seitz24_Rotation(s), Seitz24_Translation(s), text);
    return text;
}



}  // namespace

// Sets up run_space_group from one of three sources and stores its generators from index 1. A
// generator list takes precedence over it_symbol, and group_text is read as a group symbol when
// neither applies.
void Get_Space_Group_Generators(int unit, std::string_view group_text, bool generator_list,
                                std::optional<std::string_view> it_symbol)
{
    Modegen_State& st = Modegen();
    sym::Space_Group_Type& spg = st.run_space_group;
    // The error flag is shared state; an error left from earlier work would otherwise stop the
    // program at the test below.
    sym::Clear_Symmetry_Error();
    if (generator_list) {
        const std::string text = Trim_Right(group_text);
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (;;) {
            const std::size_t semi = text.find(';', start);
            // Splits at semicolons and keeps empty pieces: a semicolon at the end adds an empty
            // last piece, which counts towards the limit of 8.
            std::string piece = text.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
            if (piece.size() > 30) piece.resize(30);
            pieces.push_back(piece);
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
        if (static_cast<int>(pieces.size()) > Max_Generator_Pieces)
            Modegen_Fatal("Too many generators given: " + std::to_string(pieces.size()) + " (at most 8)");
        sym::Set_SpaceGroup(text, spg, std::span<const std::string>(pieces), static_cast<int>(pieces.size()), "gen");
    } else if (it_symbol) {
        sym::Set_SpaceGroup(*it_symbol, spg, std::nullopt, std::nullopt, "ITC");
    } else {
        sym::Set_SpaceGroup(group_text, spg, std::nullopt, std::nullopt, std::nullopt, "f_hall");
    }
    if (sym::Symmetry_Error) {
        Modegen_Fatal("Error in the space group \"" + Trim_Right(group_text) + "\":" + Trim_Right(sym::Symmetry_Error_Message.str()) +
                      " (give SPGR with a valid symbol or GEN with its generators)");
    }
    sym::Write_SpaceGroup_Info(spg, Listing_Unit, true);
    st.spg_number = spg.Spg_Number;
    int count = 0;
    // Starts at 1, passing over the first entry of Ops, and takes at most four operators. With the
    // one that may be added below, the list holds no more than five generators.
    for (int i = 1; i <= spg.Num_Generators && i < static_cast<int>(spg.Ops.size()) && count < 4; ++i) {
        const auto& op = spg.Ops[static_cast<std::size_t>(i)];
        st.spg_generators[static_cast<std::size_t>(++count)] = Seitz24_From(op.Rot, op.Tr);
    }
    const int builder_count = count;
    bool inversion = false;
    // An inversion has to be added as a generator of its own. For kind 2 it is minus the identity
    // without a translation; for kind 0 it is the first operator after the reduced set, taken with
    // its translation, provided there is one.
    if (spg.Centring_Kind == 2) {
        Seitz24 inv = Seitz24_Identity;
        for (int i = 0; i < 3; ++i) inv[i][i] = -1;
        st.spg_generators[static_cast<std::size_t>(++count)] = inv;
        inversion = true;
    } else if (spg.Centring_Kind == 0 && spg.Num_Reduced_Ops < static_cast<int>(spg.Ops.size())) {
        const auto& op = spg.Ops[static_cast<std::size_t>(spg.Num_Reduced_Ops)];
        st.spg_generators[static_cast<std::size_t>(++count)] = Seitz24_From(op.Rot, op.Tr);
        inversion = true;
    }
    st.nspg_generators = count;
    io::Write_Formatted(unit, "(/,a,i3,/)", {" => Number of generators of space group: ", count});
    auto symbol = [&](int i) -> std::string {
        return i >= 1 && i <= static_cast<int>(spg.Op_Symbols.size()) ? spg.Op_Symbols[static_cast<std::size_t>(i - 1)].str()
                                                                       : std::string(50, ' ');
    };
    // Generator i was read from Ops[i], and symbol() counts from 1, hence i + 1. The last
    // generator is found the same way behind the reduced operators. An index outside the list
    // yields blanks.
    for (int i = 1; i <= builder_count; ++i) io::Write_Formatted(unit, "(a,i1,a,a)", {" GEN(", i, "): ", symbol(i + 1)});
    if (inversion) io::Write_Formatted(unit, "(a,i1,a,a)", {" GEN(", count, "): ", symbol(spg.Num_Reduced_Ops + 1)});
}

void Get_Coset_Representatives(int unit, std::string_view group_text, bool generator_list,
                               std::optional<std::string_view> it_symbol)
{
    Get_Space_Group_Generators(unit, group_text, generator_list, it_symbol);
    Modegen_State& st = Modegen();
    std::vector<int> orders;
    // The generators are stored from index 1, so the span starts one element in. The orders come
    // back as the group size reached after each generator.
    if (!Group_From_Generators(std::span<const Seitz24>(st.spg_generators.data() + 1, static_cast<std::size_t>(st.nspg_generators)),
                               st.coset_ops, orders))
        Modegen_Fatal("The generators of the space group do not close into 48 coset representatives");
    // The operators added by generator h begin right after the group built by the ones before it.
    // Orders 2, 4, 8 give the starts 2, 3, 5.
    for (int h = 1; h <= st.nspg_generators; ++h)
        st.coset_start[static_cast<std::size_t>(h)] = h == 1 ? 2 : orders[static_cast<std::size_t>(h - 2)] + 1;
    // Without generators the group is the identity alone and orders has no last element to read.
    st.coset_order = st.nspg_generators == 0 ? 1 : orders.back();
    for (int i = 1; i <= st.coset_order; ++i) st.coset_xyz[static_cast<std::size_t>(i)] = Xyz_Text(st.coset_ops[i]).substr(0, 30);
    // The text at its full length: 20 characters for a symbol, 120 for a generator list.
    std::string text(group_text);
    text.resize(std::max(text.size(), std::size_t{generator_list ? 120u : 20u}), ' ');
    io::Write_Formatted(unit, "(/,a,a,/)", {"  TRANSLATIONAL COSET REPRESENTATIVES OF SPACE GROUP: ", text});
    io::Write_Formatted(unit, "(a)", {"  Num          Symmetry-Element                  Eqv. Positions "});
    io::Write_Formatted(unit, "(a)", {" -------------------------------------------------------------- "});
    const auto& spg = st.run_space_group;
    for (int i = 1; i <= st.coset_order; ++i) {
        std::string element(40, ' ');
        if (i <= static_cast<int>(spg.Op_Symbols.size())) sym::Get_Symmetry_Symbol_Xyz(spg.Op_Symbols[static_cast<std::size_t>(i - 1)].str(), element);
        io::Write_Formatted(unit, "(a,i3,a,a40,a)", {" (", i, ")   ", element, Trim_Right(st.coset_xyz[static_cast<std::size_t>(i)])});
    }
    io::Write_List(unit, {});
}

// Tests whether k times the rotation, with k as a row vector, differs from k by a vector of the
// reciprocal lattice. The difference must be integral within 1e-4 and also satisfy the condition
// of the centring.
bool Keeps_K(const Vec3_SP& k, const Mat3_I& rot, std::string_view lattice_symbol)
{
    std::array<long, 3> n{};
    for (int i = 0; i < 3; ++i) {
        float v = 0.0f;
        for (int j = 0; j < 3; ++j) v += k[static_cast<std::size_t>(j)] * static_cast<float>(rot[j][i]);
        v -= k[static_cast<std::size_t>(i)];
        // Written as a negated comparison so that NaN is rejected too. The bound also keeps the
        // value within the range that lround can return.
        if (!(std::fabs(v) < 1.0e6f)) return false;
        n[static_cast<std::size_t>(i)] = std::lround(v);
        if (std::fabs(v - static_cast<float>(n[static_cast<std::size_t>(i)])) >= 1.0e-4f) return false;
    }
    // The centring letter is the second character, and it must be upper case to match below. A
    // shorter symbol leaves a blank, for which whole-number differences are enough.
    const char c = lattice_symbol.size() > 1 ? lattice_symbol[1] : ' ';
    const bool hr = lattice_symbol.size() > 1 && lattice_symbol.substr(0, 2) == "HR";
    // Centring removes some integral vectors from the reciprocal lattice. With k = (0.5, 0, 0) the
    // inversion gives n = (-1, 0, 0): accepted for a primitive lattice, refused for C because -1
    // is odd. Comparing the remainder with 0 works for negative sums as well.
    if (hr) return (n[1] + n[2] - n[0]) % 3 == 0;
    switch (c) {
        case 'A': return (n[1] + n[2]) % 2 == 0;
        case 'B': return (n[0] + n[2]) % 2 == 0;
        case 'C': return (n[0] + n[1]) % 2 == 0;
        case 'F': return (n[0] + n[1]) % 2 == 0 && (n[1] + n[2]) % 2 == 0;
        case 'I': return (n[0] + n[1] + n[2]) % 2 == 0;
        default: return true;
    }
}

void Build_Little_Group_Irreps(int unit, const Vec3_SP& k, std::string_view k_label, std::string_view group_text,
                               bool generator_list, std::optional<std::string_view> it_symbol)
{
    auto buffers = std::make_unique<Stage_Buffers>();
    // The starting point of the construction: in buffer 1, the single representation of the
    // trivial group has the 1 x 1 matrix 1 at the identity.
    buffers->rep_mod[1][1][1][1][1] = 1.0f;
    Seitz24_Table gk_ops{};
    gk_ops[1] = Seitz24_Identity;
    io::Write_List(unit, {" "});
    io::Write_Formatted(unit, "(a)", {"  "});
    // Fills coset_ops and run_space_group, from which the lattice symbol and the candidates are
    // read below.
    Get_Coset_Representatives(unit, group_text, generator_list, it_symbol);
    Modegen_State& st = Modegen();
    const std::string lattice_stored = st.run_space_group.Lattice_Symbol.str();
    io::Write_List(unit, {});
    io::Write_Formatted(unit, "(2a)", {" => The lattice symbol is ", lattice_stored});
    const std::string lattice = halvane::strings::U_Case(lattice_stored);
    io::Write_List(unit, {});
    io::Write_List(unit, {});
    io::Write_List(unit, {" The conventional k-vector is"});
    io::Write_Formatted(unit, "(3(a,f9.5))", {"   ", k[0], "   ", k[1], "   ", k[2]});
    io::Write_List(unit, {});
    const std::string label2 = std::string(k_label.substr(0, std::min<std::size_t>(2, k_label.size())));

    // Candidates: the coset representatives that keep k; flags 1..5 as in the generator passes.
    std::vector<Seitz24> cand(1);
    std::vector<std::array<bool, 6>> flag(1);
    cand.push_back(Seitz24_Identity);
    // The identity has flag 4 off from the start because it is already in the group, at position 1
    // of gk_ops.
    flag.push_back({false, true, false, false, false, true});
    int inversion = 0;
    std::array<int, Max_Gk_Ops + 2> gen_pos{};
    gen_pos[0] = 1;
    io::Write_Formatted(unit, "(2a,/)", {" THE GENERATORS OF THE LITTLE GROUP OF BRILLOUIN ZONE POINT ", label2});
    for (int m = 2; m <= st.coset_order; ++m) {
        const Mat3_I r = Seitz24_Rotation(st.coset_ops[m]);
        if (!Keeps_K(k, r, lattice)) continue;
        cand.push_back(st.coset_ops[m]);
        const int tr = r[0][0] + r[1][1] + r[2][2];
        const int det = halvane::math3d::Determinant_3x3_I(r);
        const bool diagonal = r[0][1] == 0 && r[0][2] == 0 && r[1][0] == 0 && r[1][2] == 0 && r[2][0] == 0 && r[2][1] == 0;
        // Flags 1 to 4 are the passes in order of preference: diagonal, trace 0 (threefold),
        // twofold rotation, and whatever is left. Flag 4 also means "not generated yet" and is
        // cleared later; flag 5 marks proper rotations.
        flag.push_back({false, diagonal, tr == 0, tr == -1 && det == 1, true, det == 1});
        if (tr == -3 && det == -1) inversion = static_cast<int>(cand.size()) - 1;
    }
    const int count = static_cast<int>(cand.size()) - 1;
    int ngen = 0;
    int next = 2;
    auto add_generator = [&](int c) {
        const int first = next;
        // Slot 49 lies beyond the 48 possible elements and holds the new generator while the group
        // is extended from position first onwards.
        gk_ops[49] = cand[static_cast<std::size_t>(c)];
        gen_pos[static_cast<std::size_t>(++ngen)] = first;
        if (!Extend_By_Generator(gk_ops, 49, next, first))
            Modegen_Fatal("The little group does not close along its generators");
        // Candidates that the extended group now contains are struck off. The comparison covers
        // the 3 x 3 rotation part alone, as a product may differ from its candidate by a lattice
        // translation.
        for (int q = 1; q <= count; ++q)
            for (int e = first; e < next; ++e)
                if (Same_Leading_Block(3, cand[static_cast<std::size_t>(q)], gk_ops[e])) flag[static_cast<std::size_t>(q)][4] = false;
    };
    if (count >= 2) {
        // The pass order makes the group grow in steps of 2 or 3. For the 24 rotations of a cube
        // it goes 2, 4, 12, 24: two diagonal twofold axes, a threefold axis, a further twofold
        // one. The generators then stand at positions 2, 3, 5 and 13.
        for (int q = 1; q <= 4; ++q)
            for (int c = 2; c <= count; ++c)
                if (flag[static_cast<std::size_t>(c)][static_cast<std::size_t>(q)] && flag[static_cast<std::size_t>(c)][4] &&
                    flag[static_cast<std::size_t>(c)][5])
                    add_generator(c);
        // The proper rotations make up either the whole group or half of it, so one improper
        // operator completes it. The inversion is preferred; otherwise the first remaining
        // candidate in pass order is taken.
        if (next - 1 < count) {
            int extra = inversion;
            for (int q = 1; q <= 4 && extra == 0; ++q)
                for (int c = 2; c <= count && extra == 0; ++c)
                    if (flag[static_cast<std::size_t>(c)][static_cast<std::size_t>(q)] && flag[static_cast<std::size_t>(c)][4]) extra = c;
            if (extra != 0) add_generator(extra);
        }
    }
    // The construction relies on gk_ops holding the little group completely and without extras, so
    // a different count ends the program.
    if (next - 1 != count) Modegen_Fatal("The generators of the little group build " + std::to_string(next - 1) +
                                         " of its " + std::to_string(count) + " elements");
    int listed = ngen;
    // With k kept by the identity alone there is no generator. The identity then stands in as the
    // first one, for the listing and for the construction, which is called with n = 1 but ngen =
    // 0.
    if (ngen == 0) {
        gen_pos[1] = 1;
        listed = 1;
    }
    if (ngen > 1)
        io::Write_Formatted(unit, "(2a,i1,a,/)", {" The little group can ", "be generated from the following ", ngen, " elements:-"});
    else
        io::Write_Formatted(unit, "(2a,/)", {" The little group can be ", "generated from the following elements: "});
    for (int m = 1; m <= listed; ++m)
        io::Write_Formatted(unit, "(a,i1,a,a)", {"  => GENk(", m, "): ", Trim_Right(Xyz_Text(gk_ops[gen_pos[static_cast<std::size_t>(m)]]))});

    const Construction_Result res = Construct_Irreps(k, gen_pos, std::max(ngen, 1), count, ngen, gk_ops, *buffers);

    io::Write_Formatted(unit, "(/,2a,/)", {" REPRESENTATIVE ELEMENTS OF THE LITTLE GROUP OF BRILLOUIN ZONE POINT ", label2});
    for (int i = 1; i <= count; ++i)
        io::Write_Formatted(unit, "(a,i2,a,a)", {"  Operator of Gk Number(", i, "): ", Trim_Right(Xyz_Text(gk_ops[i]))});

    Gk_Irreps_Type& gk = st.gk_irreps;
    // Starts from a fresh value, because the loops below fill no more than the entries in use and
    // would leave data of a previous k behind them.
    gk = Gk_Irreps_Type{};
    // The stages alternate between two buffers, so the result says which of them holds the
    // finished representations.
    const int b = res.buffer;
    gk.nirreps = buffers->nrep[b];
    gk.nops = count;
    for (int j = 1; j <= gk.nirreps; ++j) gk.irrep_dim[static_cast<std::size_t>(j)] = buffers->rep_dim[b][j];
    for (int i = 1; i <= count; ++i) {
        gk.op_phase[static_cast<std::size_t>(i)] = Translation_Phase24(k, gk_ops[i], gk_ops[1]) / 24.0f;
        gk.op_rot[static_cast<std::size_t>(i)] = Seitz24_Rotation(gk_ops[i]);
        gk.op_trans[static_cast<std::size_t>(i)] = Seitz24_Translation(gk_ops[i]);
        gk.op_name[static_cast<std::size_t>(i)] = io::Format("(a,i2,a)", {"SYMM_K(", i, ")"});
        for (int j = 1; j <= gk.nirreps; ++j) {
            gk.char_mod[j][i] = buffers->chi_mod[b][j][i];
            gk.char_phase[j][i] = buffers->chi_phase[b][j][i] / 24.0f;
            const int d = gk.irrep_dim[static_cast<std::size_t>(j)];
            for (int r = 1; r <= d; ++r)
                for (int c = 1; c <= d; ++c) {
                    gk.mat_mod[j][i][r][c] = buffers->rep_mod[b][j][i][r][c];
                    // Phases change here from 24ths to fractions of a turn, the unit
                    // Write_Irreps_Symbolic works in: 18 becomes 0.75, the phase of -i.
                    gk.mat_phase[j][i][r][c] = buffers->rep_phase[b][j][i][r][c] / 24.0f;
                }
        }
    }
}

}  // namespace bremtok::irreps
