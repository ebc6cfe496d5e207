// Deleting and copying patterns and phases of the job model and resizing the pattern arrays:
// moves checked against numpy's over index-filled tables, the atom offsets, the limits and their
// messages, deep copies of the space-group records, the resize (Y, weights, memory count) and a
// failed allocation at every point of a resize leaving the model as it was.
#include "refinement/engine/job/job_editing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/capture.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/model_items.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;

namespace {

// ---- Index-filled tables -----------------------------------------------------------------

template <typename Tab>
void Fill_Index(Tab& a)
{
    using T = typename Tab::value_type;
    // The running index follows the iteration order of the table and starts at 0. A Logical takes
    // it as raw bits rather than as true or false, so its elements stay distinguishable after a
    // move; a text element takes the decimal digits.
    std::int64_t k = 0;
    for (T& v : a) {
        if constexpr (std::is_same_v<T, Logical>) v.bits = static_cast<std::int32_t>(k);
        else if constexpr (requires { T::length(); }) v = std::to_string(k);
        else v = static_cast<T>(k);
        ++k;
    }
}

// Sums position times value, with positions from 1 and wrapping modulo 2^64, so the order of the
// elements counts and not just their set. The values 0, 1, 2 give 1*0 + 2*1 + 3*2 = 8, while 0, 2,
// 1 give 7. Text is parsed back to its number, and std::stoll throws on a blank element, so a text
// table has to be filled before it is digested.
template <typename Tab>
std::uint64_t Index_Digest(const Tab& a)
{
    using T = typename Tab::value_type;
    std::uint64_t sum = 0, pos = 1;
    for (const T& v : a) {
        std::uint64_t x;
        if constexpr (std::is_same_v<T, Logical>) x = static_cast<std::uint64_t>(v.bits);
        else if constexpr (requires { T::length(); }) x = static_cast<std::uint64_t>(std::stoll(std::string(v.trimmed())));
        else x = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        sum += pos++ * x;
    }
    return sum;
}

// Hides the element type of one table behind two functions, so tables of different types and ranks
// can stand in one list. The name is also the key into the reference file and into
// Find_Model_Item.
struct Probe {
    std::string name;
    std::function<void(Job_Model&)> fill;
    std::function<std::uint64_t(Job_Model&)> digest;
};

// Name and member access come from the same two tokens, so they cannot drift apart: PROBE(Phases,
// Dis) is called "Phases.Dis" and reaches m.Phases.Dis. The lambdas capture nothing and take the
// model as an argument, so the list serves whichever model it is handed.
#define PROBE(rec, field)                                                              \
    Probe{#rec "." #field, [](Job_Model& m) { Fill_Index(m.rec.field); }, \
          [](Job_Model& m) { return Index_Digest(m.rec.field); }}

const std::vector<Probe>& Probes()
{
    // Built once, on first use. A table added here needs a line of the same name in the reference
    // file, since the test compares both the number of entries and the names.
    static const std::vector<Probe> p = {
        PROBE(Phases, Dis), PROBE(Phases, Symm_Factor), PROBE(Phases, K_Not_Equivalent), PROBE(Phases, Multicell_Matrix),
        PROBE(Phases, Multicell_Origin), PROBE(Phases, Sym_Rot_Index), PROBE(Phases, Time_Rev), PROBE(Phases, Mag_Rot_Index),
        PROBE(Phases, Sym_Trans), PROBE(Phases, Mag_Phase), PROBE(Phases, Bas_Imag_Flag), PROBE(Atoms, Mod_Vector_Used),
        PROBE(Phases, Kvec), PROBE(Phases, Ph_Shift), PROBE(Phase_Params, PO_Direction), PROBE(Reflections, Nref_Xtal),
        PROBE(Xtal, Phase_Lambda), PROBE(Phase_Params, Cell_Pattern), PROBE(Bragg_Statistics, R_Bragg),
        PROBE(Xtal, Phase_UB), PROBE(Phase_Params, Shift_Condition), PROBE(Phase_Params, Size_Condition_Real),
        PROBE(Phases, Cation_Names), PROBE(Phases, Dis_Labels), PROBE(Phases, Dis_Trans), PROBE(Phases, Ang_Trans),
        PROBE(Phases, Mom_Label), PROBE(Phase_Params, Phase_Par), PROBE(Phase_Params, Phase_Par_Number),
        PROBE(Phases, Phase_Commands), PROBE(Phases, Mag_Group_Lines), PROBE(Phases, Phase_Name),
        PROBE(Phase_Params, Furth_Label), PROBE(Phases, Moment_Components), PROBE(Atoms, Amp_Select),
        PROBE(Phases, Hkl_File), PROBE(Atoms, Mag), PROBE(Atoms, Dep), PROBE(Atoms, Atom_Par),
        PROBE(Atoms, Angle_Read_In_Radians), PROBE(Scattering, Atom_Species), PROBE(Atoms, Atom),
        PROBE(Atoms, Atom_Comment), PROBE(Atoms, Cov_Radius),
    };
    return p;
}

#undef PROBE

// The digests expected after deleting phase 2 and after copying phase 2, both starting from the
// unedited tables of Five_Phases.
struct Reference {
    std::uint64_t deleted, copied;
};

// Reads lines of the form "name deleted copied", passing over blank lines and those that start
// with '#'. If the file cannot be opened the map comes back empty, and the size check at the start
// of the phase test reports it.
std::map<std::string, Reference> Numpy_Reference()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/phase_edit_moves.txt");
    std::map<std::string, Reference> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string name;
        Reference r;
        s >> name >> r.deleted >> r.copied;
        out[name] = r;
    }
    return out;
}

// Five phases with Nat (2, 3, 1, 2, 4), every probed table index-filled.
Job_Model& Five_Phases()
{
    Job_Model& m = New_Job_Model();
    // The stored symmetry lines come with the first line read; here every one is filled.
    m.Phases.Mag_Group_Lines.allocate(NPHT, N_Mag_Group_Line_Max);
    for (const Probe& p : Probes()) p.fill(m);
    m.Flags.Nph = 5;
    // Uneven counts make a wrong atom offset show. Phase 2 has two atoms before it and owns atoms
    // 3 to 5 of the 12 in use.
    const int nat[] = {2, 3, 1, 2, 4};
    for (int p = 1; p <= 5; ++p) m.Phases.Nat(p) = nat[p - 1];
    return m;
}

// ---- Small jobs with the dynamic arrays --------------------------------------------------

Job_Model& Patterns_Job(Integer npat, Integer points = 4, Integer reflections = 3)
{
    // The dimensions and the pattern count must be set before Allocate_Job_Arrays, which takes its
    // extents from them.
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = points;
    m.Dimensions.MaxREFLX = reflections;
    m.Dimensions.MaxPARAM = 2;
    m.Dimensions.MaxOVERL = 2;
    m.Flags.N_Patterns = npat;
    Allocate_Job_Arrays();
    // Every column marked with its pattern.
    for (Integer k = 1; k <= npat; ++k) {
        for (Integer i = 1; i <= points; ++i) {
            // The factors 10, 20 and 30 keep Y, VAR and IWW apart as well as the patterns: point 3
            // of pattern 2 holds 23, 43 and 63.
            m.Points.Y(i, k) = static_cast<float>(10 * k + i);
            m.Points.VAR(i, k) = static_cast<float>(20 * k + i);
            m.Points.IWW(i, k) = 30 * k + i;
        }
        for (Integer r = 1; r <= reflections; ++r) {
            m.Reflections.FOBS(r, k) = static_cast<float>(100 * k + r);
            m.Reflections.extraSXinfo(r, k) = "sx" + std::to_string(k);
            // Pattern, column and reflection can be read off the value: REFS(2, 6, 1) is 1000 + 60
            // + 2 = 1062.
            for (int j = 1; j <= 6; ++j) m.Reflections.REFS(r, j, k) = static_cast<float>(1000 * k + 10 * j + r);
        }
        // WGHT is resized with the patterns while Thmin keeps its fixed slots. Both start with the
        // pattern number, so later tests can compare the two to see that an edit moved them
        // together.
        m.Patterns.WGHT(k).a = static_cast<float>(k);
        m.Patterns.Thmin(k) = static_cast<float>(k);
        m.Patterns.Anm(k) = k;
        m.Patterns.Int(k) = (k % 2) == 0;
        m.Phases.Ph_Shift(2, k) = 7 * k;
        m.Phase_Params.Phase_Par(3, 1800, k) = static_cast<float>(k);
        m.Patterns.Excl_Low(30, k) = static_cast<float>(k);
    }
    return m;
}

// Folds the hashes of the items in Model_Items() into one number. Multiplying before the exclusive
// or makes the order of the items count. The memory count and the number of patterns are mixed in
// at the end, so an edit that restored the tables but left either of these changed would still be
// noticed. It reads the model through Job(), so a caller need not hold a reference.
std::uint64_t Model_Hash()
{
    std::uint64_t h = 0;
    Job_Model& m = Job();
    for (const Model_Item& it : Model_Items()) h = h * 1099511628211ULL ^ it.hash(m);
    return (h ^ static_cast<std::uint64_t>(m.Dimensions.Allocated_Memory)) + static_cast<std::uint64_t>(m.Flags.N_Patterns);
}

// The pattern limit and the armed allocation failure outlive a single test. The destructor puts
// both back even when an ASSERT leaves the test early. Declare the guard before changing the
// limit, because the value to restore is read at construction.
struct Limits_Guard {
    Integer saved = Edit_Limits().Patterns;
    ~Limits_Guard()
    {
        Edit_Limits().Patterns = saved;
        Fail_Resize_Allocation(0);
    }
};

}  // namespace

// ---- Phases ------------------------------------------------------------------------------

TEST(PhaseEditing, DeleteAndCopyMoveAsNumpyDoes)
{
    const auto ref = Numpy_Reference();
    ASSERT_EQ(ref.size(), Probes().size());
    Job_Model& m = Five_Phases();
    ASSERT_TRUE(Delete_Phase(2));
    for (const Probe& p : Probes()) {
        ASSERT_TRUE(ref.count(p.name)) << p.name;
        // The probed name must also be known to the model's own item list, which ties this table
        // of probes to it.
        ASSERT_NE(Find_Model_Item(p.name), nullptr) << p.name;
        EXPECT_EQ(p.digest(m), ref.at(p.name).deleted) << p.name;
    }
    // Phases 3 to 5 come down one slot and the last slot keeps its old value, so the 4 stands
    // twice.
    const std::vector<Integer> nat = {2, 1, 2, 4, 4};
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(m.Phases.Nat(p), nat[static_cast<std::size_t>(p - 1)]) << p;
    // The edit leaves the number of phases alone; lowering it is up to the caller.
    EXPECT_EQ(m.Flags.Nph, 5);

    // The tables are filled afresh because the copy digests do not start from the result of the
    // deletion.
    Job_Model& c = Five_Phases();
    ASSERT_TRUE(Copy_Phase(2));
    for (const Probe& p : Probes()) EXPECT_EQ(p.digest(c), ref.at(p.name).copied) << p.name;
    // The copy lands in slot Nph + 1 = 6 and brings the three atoms of phase 2 with it.
    EXPECT_EQ(c.Phases.Nat(6), 3);
    EXPECT_EQ(c.Flags.Nph, 5);
}

TEST(PhaseEditing, AtomOffsetsAreTakenBeforeNatMoves)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 3;
    m.Phases.Nat(1) = 5, m.Phases.Nat(2) = 7, m.Phases.Nat(3) = 9;
    // "before" sums the atoms of the earlier phases and "through" also includes the phase itself,
    // so phase 2 owns atoms 6 to 12. Phase 0 gives an empty range instead of reading a count.
    EXPECT_EQ(Phase_Atoms_Of(2).before, 5);
    EXPECT_EQ(Phase_Atoms_Of(2).through, 12);
    EXPECT_EQ(Phase_Atoms_Of(1).before, 0);
    EXPECT_EQ(Phase_Atoms_Of(0).through, 0);
    EXPECT_EQ(Phase_Atoms_Of(3).before, 12);
    for (int i = 1; i <= 21; ++i) m.Atoms.Atom(i) = "A" + std::to_string(i);
    ASSERT_TRUE(Delete_Phase(2));
    EXPECT_EQ(m.Phases.Nat(1), 5);
    EXPECT_EQ(m.Phases.Nat(2), 9);
    EXPECT_EQ(m.Phases.Nat(3), 9);
    EXPECT_EQ(m.Atoms.Atom(5), "A5");
    // Atoms 13 to 21 move down by the seven atoms of phase 2. Had the offset been computed after
    // Nat moved, Nat(2) would already be 9, "through" would be 14, and A15 would stand here.
    EXPECT_EQ(m.Atoms.Atom(6), "A13");
    EXPECT_EQ(m.Atoms.Atom(14), "A21");

    // The last phase: no per-phase table moves, the atoms behind it still come down.
    Job_Model& l = New_Job_Model();
    l.Flags.Nph = 2;
    l.Phases.Nat(1) = 1, l.Phases.Nat(2) = 2;
    l.Phases.Jbt(1) = 4, l.Phases.Jbt(2) = 5;
    for (int i = 1; i <= 6; ++i) l.Atoms.Mag(i) = i;
    ASSERT_TRUE(Delete_Phase(2));
    EXPECT_EQ(l.Phases.Jbt(1), 4);
    EXPECT_EQ(l.Phases.Jbt(2), 5);
    EXPECT_EQ(l.Atoms.Mag(1), 1);
    // Phase 2 owned atoms 2 and 3, so atoms 4 to 6 come down to 2 to 4, although they lie beyond
    // the atoms of both phases.
    EXPECT_EQ(l.Atoms.Mag(2), 4);
    EXPECT_EQ(l.Atoms.Mag(4), 6);
}

// One edit with its expected outcome. The message is given without its newline, and an empty one
// means that the edit must succeed silently.
struct Phase_Refusal {
    std::string what;
    Integer nph, n, nat_each;
    bool copy;
    std::string message;  // empty: done
};

class PhaseEditingRefusals : public ::testing::TestWithParam<Phase_Refusal> {};

TEST_P(PhaseEditingRefusals, MessageAndNothingChanged)
{
    const Phase_Refusal& c = GetParam();
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = c.nph;
    for (int p = 1; p <= NPHT; ++p) {
        m.Phases.Nat(p) = p <= c.nph ? c.nat_each : 0;
        // Index marks in one per-phase table and one per-atom table: after a refusal each element
        // must still equal its own index. A successful edit skips that check, since it is meant to
        // move them.
        m.Phases.Jbt(p) = p;
    }
    for (int i = 1; i <= NATS; ++i) m.Atoms.Mag(i) = i;
    Console_Capture console;
    const bool done = c.copy ? Copy_Phase(c.n) : Delete_Phase(c.n);
    EXPECT_EQ(done, c.message.empty());
    EXPECT_EQ(console.text(), c.message.empty() ? "" : c.message + "\n");
    if (!done) {
        for (int p = 1; p <= NPHT; ++p) EXPECT_EQ(m.Phases.Jbt(p), p);
        for (int i = 1; i <= NATS; ++i) ASSERT_EQ(m.Atoms.Mag(i), i);
    }
}

// The last two rows sit on either side of the atom limit: a third phase of NATS / 2 atoms goes
// past the table, while a second one still fits. The "what" texts become test names, so they must
// be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Limits, PhaseEditingRefusals,
    ::testing::Values(
        Phase_Refusal{"no_phase", 0, 1, 0, false, " => Error deleting Phase. None phase is defined at the moment!"},
        Phase_Refusal{"delete_zero", 3, 0, 1, false, " => Error deleting Phase. No such Phase!"},
        Phase_Refusal{"delete_beyond", 3, 4, 1, false, " => Error deleting Phase. No such Phase!"},
        Phase_Refusal{"copy_all_slots", NPHT, 1, 1, true,
                      " => Error copying the Phase. You already have the maximum number of phases allowed!"},
        Phase_Refusal{"copy_zero", 2, 0, 1, true, " => Error copying the Phase. No such Phase!"},
        // Two phases of 415 atoms fill the atom table: one more phase of 415 cannot go.
        Phase_Refusal{"copy_past_atoms", 2, 1, NATS / 2, true,
                      " => Error copying the Phase. The maximum number of atoms allowed was superada!"},
        Phase_Refusal{"copy_to_the_last_atom", 1, 1, NATS / 2, true, ""}),
    [](const auto& info) { return info.param.what; });

TEST(PhaseEditing, SpaceGroupRecordsAreDeepCopies)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 3;
    auto& spg = m.Phases.Spg;
    // The three records differ in list lengths and contents, so a record that kept part of its
    // former self after a move would show: slot 1 must go from 48 operations to 24.
    spg(1).Ops.resize(48);
    spg(1).Centring_Vectors.resize(2);
    spg(2).Ops.resize(24);
    spg(2).Num_Centring = 1;
    spg(3).Ops.resize(24);
    spg(3).Ops[5].Tr = {0.5f, 0.0f, 0.25f};
    spg(3).HM_Symbol = "P 21/c";
    ASSERT_TRUE(Delete_Phase(1));
    EXPECT_EQ(spg(1).Ops.size(), 24u);
    EXPECT_TRUE(spg(1).Centring_Vectors.empty());  // a list the source lacks is gone
    EXPECT_EQ(spg(2).HM_Symbol, "P 21/c");
    EXPECT_EQ(spg(3).HM_Symbol, "P 21/c");
    EXPECT_EQ(spg(2).Ops[5].Tr[2], 0.25f);
    // Slots 2 and 3 hold equal records after the deletion. Writing through one and reading the
    // other shows whether they share storage.
    spg(2).Ops[5].Tr[2] = 0.75f;  // the two last records own their lists
    EXPECT_EQ(spg(3).Ops[5].Tr[2], 0.25f);

    // Nph is still 3, so the copy goes to slot 4. It must carry the 0.75 just written, not the
    // 0.25 left in slot 3.
    ASSERT_TRUE(Copy_Phase(2));
    EXPECT_EQ(spg(4).Ops.size(), 24u);
    EXPECT_EQ(spg(4).Ops[5].Tr[2], 0.75f);
    EXPECT_NE(spg(4).Ops.data(), spg(2).Ops.data());
}

// ---- Patterns ----------------------------------------------------------------------------

TEST(PatternEditing, DeleteMovesItemsAndArraysWithTheirPattern)
{
    Job_Model& m = Patterns_Job(3);
    const std::int64_t memory = m.Dimensions.Allocated_Memory;
    ASSERT_TRUE(Delete_Pattern(2));
    EXPECT_EQ(m.Flags.N_Patterns, 3);
    // Slot k should hold what pattern from[k - 1] held. The fixed tables still have a third slot,
    // which keeps a duplicate of pattern 3.
    const std::vector<Integer> from = {1, 3, 3};
    for (int k = 1; k <= 3; ++k) {
        const int s = from[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(m.Patterns.Thmin(k), static_cast<float>(s));
        EXPECT_EQ(m.Patterns.Anm(k), s);  // moves with its pattern
        EXPECT_EQ(static_cast<bool>(m.Patterns.Int(k)), s % 2 == 0);
        EXPECT_EQ(m.Phases.Ph_Shift(2, k), 7 * s);
        EXPECT_EQ(m.Phase_Params.Phase_Par(3, 1800, k), static_cast<float>(s));
        EXPECT_EQ(m.Patterns.Excl_Low(30, k), static_cast<float>(s));
    }
    // These arrays shrink to two slots, so slot 3 must not be read here.
    for (int k = 1; k <= 2; ++k) {
        const int s = from[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(m.Reflections.FOBS(3, k), static_cast<float>(100 * s + 3));
        EXPECT_EQ(m.Reflections.REFS(2, 6, k), static_cast<float>(1000 * s + 62));
        EXPECT_EQ(m.Reflections.extraSXinfo(1, k), "sx" + std::to_string(s));
        EXPECT_EQ(m.Points.IWW(4, k), 30 * s + 4);
        EXPECT_EQ(m.Patterns.WGHT(k).a, static_cast<float>(s));
    }
    EXPECT_EQ(m.Reflections.FOBS.extent(2), 2);
    EXPECT_EQ(m.Patterns.WGHT.extent(1), 2);
    EXPECT_EQ(m.Reflections.Mhv.extent(3), 2);
    EXPECT_EQ(m.Points.Y.extent(2), 2);
    EXPECT_EQ(m.Reflections.Code_ph.extent(2), NPATT);
    // With 3 reflections and 4 points the count falls by 363 + 96 + 16 = 475 bytes.
    EXPECT_EQ(m.Dimensions.Allocated_Memory, memory - (121 * 3 + 24 * 4 + 4 * 4));
}

// Two patterns, pattern 1 deleted: Y and VAR keep two slots and hold the remaining pattern
// in slot 1 like every other array, with its duplicate left in slot 2.
TEST(PatternEditing, YFollowsTheOthersWithTwoPatterns)
{
    for (Integer n : {1, 2}) {
        Job_Model& m = Patterns_Job(2);
        const std::int64_t memory = m.Dimensions.Allocated_Memory;
        ASSERT_TRUE(Delete_Pattern(n));
        const int left = n == 1 ? 2 : 1;
        EXPECT_EQ(m.Points.Y.extent(2), 2);
        EXPECT_EQ(m.Points.VAR.extent(2), 2);
        EXPECT_EQ(m.Points.IWW.extent(2), 1);
        EXPECT_EQ(m.Points.Y(3, 1), static_cast<float>(10 * left + 3)) << n;
        EXPECT_EQ(m.Points.VAR(3, 1), static_cast<float>(20 * left + 3)) << n;
        // 23 is right in both passes: with pattern 1 deleted, slot 2 keeps the duplicate of
        // pattern 2, and with pattern 2 deleted nothing is moved over its old values.
        EXPECT_EQ(m.Points.Y(3, 2), 23.0f) << n;
        EXPECT_EQ(m.Points.IWW(3, 1), 30 * left + 3);
        EXPECT_EQ(m.Dimensions.Allocated_Memory, memory - (121 * 3 + 24 * 4));  // Y kept its two slots
    }
}

TEST(PatternEditing, CopyFillsTheNextSlotAndTheWeights)
{
    Job_Model& m = Patterns_Job(2);
    const std::int64_t memory = m.Dimensions.Allocated_Memory;
    // A value that no pattern carries, so the 1 expected below can come only from the copy.
    m.Patterns.Anm(3) = -1;
    ASSERT_TRUE(Copy_Pattern(1));
    EXPECT_EQ(m.Flags.N_Patterns, 2);
    EXPECT_EQ(m.Patterns.Thmin(3), 1.0f);
    EXPECT_EQ(m.Patterns.Anm(3), 1);
    EXPECT_EQ(m.Phases.Ph_Shift(2, 3), 7);
    EXPECT_EQ(m.Phase_Params.Phase_Par(3, 1800, 3), 1.0f);
    // Stops the test here if the weights did not grow, because the next line reads the third
    // record.
    ASSERT_EQ(m.Patterns.WGHT.extent(1), 3);
    EXPECT_EQ(m.Patterns.WGHT(3).a, 1.0f);
    EXPECT_EQ(m.Patterns.WGHT(2).a, 2.0f);
    EXPECT_EQ(m.Reflections.REFS(3, 4, 3), 1043.0f);
    EXPECT_EQ(m.Reflections.FOBS(2, 2), 202.0f);
    EXPECT_EQ(m.Points.Y(1, 3), 11.0f);
    EXPECT_EQ(m.Points.Y.extent(2), 3);
    EXPECT_EQ(m.Dimensions.Allocated_Memory, memory + 121 * 3 + 24 * 4 + 4 * 4);

    // From one pattern Y (already two slots as the annealing gives it) keeps both.
    Job_Model& one = Patterns_Job(1);
    Allocate_SimAnneal_Arrays();
    // Marks the second slot, which belongs to no pattern yet. Growing from one pattern to two
    // finds Y already wide enough, so the mark must survive, while TXV really gains a column. The
    // memory count therefore rises without the term for Y.
    one.Points.Y(2, 2) = 99.0f;
    const std::int64_t before = one.Dimensions.Allocated_Memory;
    ASSERT_TRUE(Increase_Patterns());
    EXPECT_EQ(one.Points.Y.extent(2), 2);
    EXPECT_EQ(one.Points.Y(2, 2), 99.0f);
    EXPECT_EQ(one.Points.TXV.extent(2), 2);
    EXPECT_EQ(one.Dimensions.Allocated_Memory, before + 121 * 3 + 24 * 4);
}

// "limit" is put into the editor's pattern limit for the case, and "n" is ignored by the increase,
// which takes no pattern number.
struct Pattern_Refusal {
    std::string what;
    Integer npat, limit, n;
    int op;  // 0 delete, 1 copy, 2 increase, 3 decrease
    std::string message;
};

class PatternEditingRefusals : public ::testing::TestWithParam<Pattern_Refusal> {};

TEST_P(PatternEditingRefusals, MessageAndModelUnchanged)
{
    const Pattern_Refusal& c = GetParam();
    Limits_Guard guard;
    Edit_Limits().Patterns = c.limit;
    Patterns_Job(c.npat);
    // Taken after the setup and just before the edit, so a difference can come only from the
    // refused call. The console capture also starts after the setup and sees nothing but the
    // edit's message.
    const std::uint64_t hash = Model_Hash();
    Console_Capture console;
    bool done = false;
    switch (c.op) {
        case 0: done = Delete_Pattern(c.n); break;
        case 1: done = Copy_Pattern(c.n); break;
        case 2: done = Increase_Patterns(); break;
        default: done = Decrease_Patterns(c.n); break;
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(console.text(), c.message + "\n");
    EXPECT_EQ(Model_Hash(), hash);
}

// Growth is refused both at an editor limit of 7 and at the NPATT slots of the tables. Deleting
// the only pattern gives the text of the decrease, whereas a number out of range gives the text of
// the call that was made.
INSTANTIATE_TEST_SUITE_P(
    Limits, PatternEditingRefusals,
    ::testing::Values(
        Pattern_Refusal{"copy_at_the_editor_limit", 7, 7, 1, 1,
                        " => Error copying the Pattern. You already have the maximum number of patterns allowed!"},
        Pattern_Refusal{"increase_at_the_editor_limit", 7, 7, 0, 2,
                        " => Error increasing the number of Patterns. You have the maximum possible!"},
        Pattern_Refusal{"increase_at_all_slots", NPATT, NPATT, 0, 2,
                        " => Error increasing the number of Patterns. You have the maximum possible!"},
        Pattern_Refusal{"delete_the_only", 1, NPATT, 1, 0,
                        " => Error decreasing the number of Patterns. You have 0 Patterns to delete!"},
        Pattern_Refusal{"decrease_the_only", 1, NPATT, 1, 3,
                        " => Error decreasing the number of Patterns. You have 0 Patterns to delete!"},
        Pattern_Refusal{"delete_zero", 3, NPATT, 0, 0, " => Error deleting the Pattern. No such Pattern!"},
        Pattern_Refusal{"delete_beyond", 3, NPATT, 4, 0, " => Error deleting the Pattern. No such Pattern!"},
        Pattern_Refusal{"copy_beyond", 3, NPATT, 4, 1, " => Error copying the Pattern. No such Pattern!"},
        Pattern_Refusal{"decrease_zero", 3, NPATT, 0, 3,
                        " => Error decreasing the number of Patterns. No such Pattern!"}),
    [](const auto& info) { return info.param.what; });

// Every allocation of a resize failing in turn: the message, and the model as it was.
TEST(PatternEditing, FailedAllocationAtEveryPointChangesNothing)
{
    Limits_Guard guard;
    for (int op = 0; op < 2; ++op) {
        // One model serves the whole inner loop. That works because a failed edit must leave it as
        // it was, so the hash taken once holds for the next k as well.
        Patterns_Job(3);
        const std::uint64_t hash = Model_Hash();
        int failures = 0;
        // The loop has no upper bound: it ends when k exceeds the number of allocations the edit
        // makes, so that none fails and the edit succeeds. Until then the k-th allocation is armed
        // again before each attempt.
        for (int k = 1;; ++k) {
            Fail_Resize_Allocation(k);
            Console_Capture console;
            const bool done = op == 0 ? Copy_Pattern(2) : Delete_Pattern(2);
            if (done) break;
            ++failures;
            EXPECT_EQ(console.text(), " => Error Allocating the incremented Pattern Arrays\n") << k;
            ASSERT_EQ(Model_Hash(), hash) << "allocation " << k << (op == 0 ? " of the copy" : " of the deletion");
        }
        // Without this check the test would also pass if no allocation ever failed and the first
        // attempt simply succeeded.
        EXPECT_GE(failures, 32);  // one for each resized array at least
    }
}

// Sequences of copies and deletions up to the editor's limit, the caller keeping the count: the
// arrays always have one slot per pattern (Y and VAR at least two) and the weights can be read.
TEST(PatternEditing, SequencesKeepArraysInStepWithTheCount)
{
    Limits_Guard guard;
    Edit_Limits().Patterns = 7;
    struct Step {
        char op;  // 'c' copy, 'd' delete
        Integer n;
    };
    // All sequences start from two patterns. The first reaches seven after five copies, so its
    // last two are refused; the third is down to one pattern when its last deletion is refused.
    const std::vector<std::vector<Step>> sequences = {
        {{'c', 1}, {'c', 2}, {'c', 3}, {'c', 1}, {'c', 5}, {'c', 6}, {'c', 7}},
        {{'c', 1}, {'d', 1}, {'c', 2}, {'d', 2}, {'d', 1}},
        {{'d', 2}, {'c', 1}, {'d', 1}, {'d', 1}},
        {{'c', 2}, {'c', 3}, {'d', 4}, {'d', 1}, {'c', 1}, {'d', 3}},
    };
    for (const auto& seq : sequences) {
        Job_Model& m = Patterns_Job(2);
        for (const Step& s : seq) {
            Console_Capture console;
            const Integer np = m.Flags.N_Patterns;
            // Read before the edit, as the copied weight has to be compared afterwards. The range
            // test avoids reading a record that does not exist.
            const float weight = s.n <= np ? m.Patterns.WGHT(s.n).a : 0.0f;
            const bool done = s.op == 'c' ? Copy_Pattern(s.n) : Delete_Pattern(s.n);
            // The edits do not touch N_Patterns, so the caller must adjust it after each success.
            // Otherwise the next copy would choose its slot from an old count.
            if (done) m.Flags.N_Patterns += s.op == 'c' ? 1 : -1;
            const Integer count = m.Flags.N_Patterns;
            // The pattern numbers are in range at each step that should succeed, so the outcome
            // depends on the count alone.
            EXPECT_EQ(done, s.op == 'c' ? np < 7 : np > 1) << console.text();
            // Walks the model's item list rather than a list kept here, so an array added there
            // with a resize rule is checked as well. Unallocated items have no extent to compare.
            // The check also runs after a refused step.
            for (const Model_Item& it : Model_Items()) {
                if (it.resize == Resize_Rule::None || !it.allocated(m)) continue;
                ASSERT_EQ(it.bounds(m, it.axis(Slot_Kind::Pattern)->dim).upper,
                          it.resize == Resize_Rule::At_Least_Two ? std::max(count, 2) : count)
                    << it.name;
            }
            if (done && s.op == 'c') {
                EXPECT_EQ(m.Patterns.WGHT(count).a, weight);
            }
            // Patterns_Job gave both the same number, so a difference means that an edit moved one
            // without the other.
            for (Integer k = 1; k <= count; ++k) EXPECT_EQ(m.Patterns.WGHT(k).a, m.Patterns.Thmin(k)) << k;
        }
    }
}

// Copies up to every pattern slot of the refinement program, then one more refused; every
// weight record, the last included, is there to read.
TEST(PatternEditing, CopiesUpToEverySlot)
{
    Job_Model& m = Patterns_Job(2, 2, 2);
    // No Limits_Guard here: the test relies on the others having restored the limit. With a
    // leftover limit of 7 the copy would be refused at seven patterns.
    while (m.Flags.N_Patterns < NPATT) {
        const Integer n = m.Flags.N_Patterns;
        // The source alternates between patterns 1 and 2: n = 2 copies pattern 1 into slot 3, and
        // n = 3 copies pattern 2 into slot 4.
        ASSERT_TRUE(Copy_Pattern(n % 2 + 1)) << n;
        m.Flags.N_Patterns += 1;
    }
    EXPECT_EQ(m.Patterns.WGHT.extent(1), NPATT);
    EXPECT_EQ(m.Points.Y.extent(2), NPATT);
    for (Integer k = 1; k <= NPATT; ++k) EXPECT_EQ(m.Patterns.WGHT(k).a, m.Patterns.Thmin(k)) << k;
    Console_Capture console;
    EXPECT_FALSE(Copy_Pattern(1));
    EXPECT_EQ(console.text(), " => Error copying the Pattern. You already have the maximum number of patterns allowed!\n");
}
