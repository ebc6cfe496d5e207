// Hall-symbol interpreter: the worked symbols, the failures, and every Hall symbol of the 530
// settings against spglib's operators.
#include "halvane/symmetry/hall_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/operator_text.h"
#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// The -1 defaults are values the tests never expect, so an output that the interpreter leaves
// unwritten shows up in a comparison. The 384 slots keep the array-size check out of every test
// that goes through Interpret.
struct Result {
    int system = -1, kind = -1, ibravl = -1, n_ops = -1, n_gen = -1;
    std::vector<math3d::Mat3_I> rot = std::vector<math3d::Mat3_I>(384);
    std::vector<math3d::Vec3_SP> tr = std::vector<math3d::Vec3_SP>(384);
    text::Fixed_Text<2> lattice_symbol;
    math3d::Vec3_SP centre{};

    // Renders operator k, counted from 0, into a blank 50-character buffer and trims it, so
    // results compare directly with literal texts. Entries at or beyond n_ops are not group
    // operators, and k is not checked.
    std::string Op(int k) const
    {
        std::string s(50, ' ');
        Build_Xyz_String(rot[static_cast<std::size_t>(k)], tr[static_cast<std::size_t>(k)], s);
        return std::string(text::Trimmed(s));
    }
};

// Part of the outcome stays outside the returned Result: the error flag, its message and
// Current_Lattice are globals. Read them before the next call, which works on the same globals.
Result Interpret(std::string_view symbol)
{
    Result r;
    Interpret_Hall_Symbol(r.system, r.kind, r.ibravl, r.n_ops, r.rot, r.tr, r.lattice_symbol, r.centre, r.n_gen, symbol);
    return r;
}

// Copies just the first Num_Lattice_Points entries, the part of the array in use. The answer
// belongs to the symbol interpreted last, so call it straight after Interpret.
std::vector<math3d::Vec3_SP> Current_Translations()
{
    return {Current_Lattice.Lattice_Translations.begin(),
            Current_Lattice.Lattice_Translations.begin() + Current_Lattice.Num_Lattice_Points};
}

}  // namespace

TEST(HallInterpreter, WorkedSymbols)
{
    struct Case {
        const char* symbol;
        int kind, ibravl, n_ops, n_gen;
        math3d::Vec3_SP centre;
    };
    // Kind 1 has no inversion centre, 2 has one at the origin and 0 has one elsewhere, at centre.
    // An inversion x -> t - x has its centre at t/2: "-1n" gives t = (1/2,1/2,1/2) and centre 1/4,
    // and "-1cd" gives t = (1/4,1/4,3/4) and centre (1/8,1/8,3/8). n_ops leaves out inversion and
    // lattice translations, and the "-1" term is not counted in n_gen when other rotations precede
    // it.
    const Case cases[] = {
        {"P 1", 1, 1, 1, 1, {0, 0, 0}},
        {"-P 1", 2, 1, 1, 1, {0, 0, 0}},
        {"P -1", 2, 1, 1, 1, {0, 0, 0}},
        {"p 2yb", 1, 1, 2, 1, {0, 0, 0}},
        {"-P 2ac 2n", 2, 1, 4, 2, {0, 0, 0}},
        {"P 4n 2n -1n", 0, 1, 8, 2, {0.25f, 0.25f, 0.25f}},
        {"P 61 2 (0 0 -1)", 1, 1, 12, 2, {0, 0, 0}},
        {"P 31 2c (0 0 1)", 1, 1, 6, 2, {0, 0, 0}},
        {"-F 4vw 2vw 3", 2, 7, 24, 3, {0, 0, 0}},
        {"F 4d 2 3 -1cd", 0, 7, 24, 3, {0.125f, 0.125f, 0.375f}},
    };
    for (const Case& c : cases) {
        const Result r = Interpret(c.symbol);
        EXPECT_FALSE(Symmetry_Error) << c.symbol << ": " << Symmetry_Error_Message.trimmed();
        EXPECT_EQ(r.kind, c.kind) << c.symbol;
        EXPECT_EQ(r.ibravl, c.ibravl) << c.symbol;
        EXPECT_EQ(r.n_ops, c.n_ops) << c.symbol;
        EXPECT_EQ(r.n_gen, c.n_gen) << c.symbol;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(r.centre[i], c.centre[i]) << c.symbol;
    }
}

TEST(HallInterpreter, OrderIsIdentityGeneratorsPowersProducts)
{
    // The 4-fold screw and the 2-fold, the screw's powers, then the products.
    const Result r = Interpret("P 41 2c");
    ASSERT_FALSE(Symmetry_Error);
    // Products run over pairs i <= j of the table as it stood at the start of each pass.
    const std::vector<std::string> expected = {"x,y,z",      "-y,x,z+1/4",  "x,-y,-z+1/2", "-x,-y,z+1/2",
                                               "y,-x,z+3/4", "y,x,-z+3/4",  "-x,y,-z",     "-y,-x,-z+1/4"};
    ASSERT_EQ(r.n_ops, 8);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(r.Op(k), expected[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(r.lattice_symbol.str(), "tP");
    EXPECT_EQ(r.system, 4);
}

TEST(HallInterpreter, FaceDiagonalTwofoldsAndDefaults)
{
    const Result r = Interpret("P 4 2'");
    ASSERT_FALSE(Symmetry_Error);
    ASSERT_EQ(r.n_ops, 8);
    // Index 2 is the second generator, because generators follow the identity in the order of the
    // symbol. The operator turns about the diagonal a-b.
    EXPECT_EQ(r.Op(2), "-y,-x,-z");
    // After a 3-fold the second 2-fold defaults to ' and the third 3-fold to *.
    const Result h = Interpret("P 3 2");
    EXPECT_EQ(h.Op(2), "-y,-x,-z");
    const Result c = Interpret("P 2 2 3");
    EXPECT_EQ(c.Op(3), "z,x,y");
    EXPECT_EQ(c.system, 7);
}

TEST(HallInterpreter, Failures)
{
    struct Case { const char* symbol; const char* message; };
    // An empty message still means failure: the flag is raised and the text is blank. Trimming
    // leaves the leading blank of the other messages in place, so it belongs in the expected text.
    const Case cases[] = {
        {"Q 2", " IBRAVL is Equal Zero"},
        {"", " IBRAVL is Equal Zero"},
        {"P 5", ""},
        {"P 21", ""},
        {"P 2' 2", ""},
        {"P  2", ""},
        {"P 3 2*", ""},
        {"P 1*", ""},
        {"P 2 2 2 2 2", " Interpret_Hall_Symbol: more than four rotations in the symbol"},
        {"P 3*1", " Interpret_Hall_Symbol: a screw digit on a diagonal axis"},
        {"P 2 (1 2 3 4)", " Interpret_Hall_Symbol: origin shift with more than three components"},
    };
    for (const Case& c : cases) {
        // No symbol in the list starts with F, so a lattice set by the failing call would replace
        // this letter and be noticed.
        Set_Lattice_From_Symbol("F");
        const Result r = Interpret(c.symbol);
        EXPECT_TRUE(Symmetry_Error) << c.symbol;
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), std::string_view(c.message)) << c.symbol;
        // The routine stops before the lattice is set.
        EXPECT_EQ(Current_Lattice.Lattice_Char, 'F') << c.symbol;
        // Result starts n_ops at -1, so 0 shows that the interpreter itself resets the count on
        // failure.
        EXPECT_EQ(r.n_ops, 0) << c.symbol;
    }
}

TEST(HallInterpreter, ReadsOnlySixteenCharacters)
{
    // The centre sums the translation letters after "-1"; a 17th letter is never read.
    for (const char* symbol : {"P 2 2 -1abcnuvwd", "P 2 2 -1abcnuvwdc"}) {
        const Result r = Interpret(symbol);
        ASSERT_FALSE(Symmetry_Error) << symbol;
        EXPECT_EQ(r.kind, 0) << symbol;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(r.centre[i], 0.25f) << symbol;
    }
}

TEST(HallInterpreter, SmallArraysAreRefused)
{
    int system = 0, kind = 0, ibravl = 0, n = 0, ngen = 0;
    std::vector<math3d::Mat3_I> rot(4);
    std::vector<math3d::Vec3_SP> tr(4);
    text::Fixed_Text<2> ls;
    math3d::Vec3_SP centre{};
    // This group has eight operators and the arrays hold four. The next call needs exactly four,
    // so it proves both that a full array is accepted and that a success clears the earlier error.
    Interpret_Hall_Symbol(system, kind, ibravl, n, rot, tr, ls, centre, ngen, "P 4 2");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Interpret_Hall_Symbol: the operator arrays are too small for the group");
    Interpret_Hall_Symbol(system, kind, ibravl, n, rot, tr, ls, centre, ngen, "P 4");
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(n, 4);
}

TEST(HallInterpreter, EverySettingMatchesSpglib)
{
    const auto& settings = ops_fixture::Settings();
    // Stops here if the fixture is incomplete; otherwise a short list would pass with settings
    // untested.
    ASSERT_EQ(settings.size(), 530u);
    for (const auto& s : settings) {
        const Result r = Interpret(s.hall_symbol);
        ASSERT_FALSE(Symmetry_Error) << s.hall << " " << s.hall_symbol << ": " << Symmetry_Error_Message.trimmed();
        EXPECT_EQ(r.kind, s.centring_kind) << s.hall_symbol;
        EXPECT_EQ(r.system, s.system) << s.hall_symbol;
        EXPECT_EQ(r.lattice_symbol[1], s.lattice) << s.hall_symbol;
        EXPECT_EQ(Current_Lattice.Lattice_Char, s.lattice) << s.hall_symbol;
        const int points = Current_Lattice.Num_Lattice_Points;
        // The reference holds the full group, while the interpreter returns it without centring
        // copies and inversion partners. A centric F setting with 192 operators must give 192 / (4
        // * 2) = 24. Kinds 0 and 2 both halve the count, wherever the centre lies.
        const int expected_n = static_cast<int>(s.ops.size()) / (points * (s.centring_kind == 1 ? 1 : 2));
        EXPECT_EQ(r.n_ops, expected_n) << s.hall_symbol;
        // Every reduced operator has its own rotation, and the identity comes first.
        std::set<std::array<int, 9>> rotations;
        for (int k = 0; k < r.n_ops; ++k) {
            std::array<int, 9> flat{};
            // Index 5, for example, is row 1, column 2. The flat array has an ordering, which
            // std::set needs.
            for (std::size_t i = 0; i < 9; ++i) flat[i] = r.rot[static_cast<std::size_t>(k)][i / 3][i % 3];
            rotations.insert(flat);
        }
        EXPECT_EQ(static_cast<int>(rotations.size()), r.n_ops) << s.hall_symbol;
        EXPECT_EQ(r.Op(0), "x,y,z") << s.hall_symbol;
        // Expands the reduced list again with centre and centring translations before comparing
        // whole sets. The centre has to be passed on because kind 0 does not invert through the
        // origin.
        EXPECT_EQ(ops_fixture::Completed_Set(r.rot, r.tr, r.n_ops, r.kind, r.centre, Current_Translations()),
                  ops_fixture::Reference_Set(s))
            << s.hall << " " << s.hall_symbol;
    }
}
