// Hermann-Mauguin symbol reader: reading and checks, the worked operator lists of every crystal
// system, and the standard symbols of the 530 settings against spglib's operators.
#include "halvane/symmetry/hm_interpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/operator_text.h"
#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// Holds 24 operators, the least the reader accepts for any symbol. Error and message are stored as
// copies, so two results can be compared after the second call has overwritten the globals.
struct Result {
    int system = -1, kind = -1, lattice = -1, n_ops = -1;
    std::vector<math3d::Mat3_I> rot = std::vector<math3d::Mat3_I>(24);
    std::vector<math3d::Vec3_SP> tr = std::vector<math3d::Vec3_SP>(24);
    text::Fixed_Text<2> lattice_symbol;
    bool error = false;
    std::string message;

    // Takes a zero-based index and does not check it against n_ops.
    std::string Op(int k) const
    {
        std::string s(50, ' ');
        Build_Xyz_String(rot[static_cast<std::size_t>(k)], tr[static_cast<std::size_t>(k)], s);
        return std::string(text::Trimmed(s));
    }
    // Keeps the order in which the reader stored the operators, so comparing two lists also
    // compares their order. If n_ops were still -1, the list would be empty.
    std::vector<std::string> Ops() const
    {
        std::vector<std::string> v;
        for (int k = 0; k < n_ops; ++k) v.push_back(Op(k));
        return v;
    }
};

// Copies the error state at once, but leaves Current_Lattice as a global that the next call can
// change.
Result Interpret(std::string_view symbol)
{
    Result r;
    Interpret_HM_Symbol(r.system, r.kind, r.lattice, r.n_ops, r.rot, r.tr, r.lattice_symbol, symbol);
    r.error = Symmetry_Error;
    r.message = std::string(Symmetry_Error_Message.trimmed());
    return r;
}

// Reflects the last interpreted symbol, so it has to run before another Interpret call. Entries
// past Num_Lattice_Points are left out.
std::vector<math3d::Vec3_SP> Current_Translations()
{
    return {Current_Lattice.Lattice_Translations.begin(),
            Current_Lattice.Lattice_Translations.begin() + Current_Lattice.Num_Lattice_Points};
}

}  // namespace

TEST(HMInterpreter, ReadingAndSystems)
{
    struct Case { const char* symbol; int system, lattice, kind, n_ops; const char* lattice_symbol; };
    // Blanks separate directions: "P 21/c" has one and is monoclinic, while "P 21 / c" has three
    // and is read as orthorhombic. The lattice number and the two-letter symbol are checked
    // separately because they can differ: "R 6" keeps lattice 6 but is named "hP". n_ops counts
    // neither inversion nor centring, so F m -3 m gives 24 of its 192 operators.
    const Case cases[] = {
        {"p 21/c", 2, 1, 2, 2, "mP"},   {"  P 21/c", 2, 1, 2, 2, "mP"},  {"P21/c", 2, 1, 2, 2, "mP"},
        {"P 1 21/c 1", 2, 1, 2, 2, "mP"}, {"P 21 / c", 3, 1, 2, 4, "oP"}, {"P 1 2 3 4", 2, 1, 1, 2, "mP"},
        {"P -5", 1, 1, 2, 1, "aP"},     {"R 3", 5, 6, 1, 3, "hR"},       {"P 6", 6, 1, 1, 6, "hP"},
        {"R 6", 6, 6, 1, 6, "hP"},      {"F m -3 m", 7, 7, 2, 24, "cF"}, {"P 2/m -3", 7, 1, 2, 12, "cP"},
        {"P m -3 m", 7, 1, 2, 24, "cP"}, {"P 4 3 2", 7, 1, 1, 24, "cP"},
        // Full cubic symbols are cubic (read with the first direction's plane).
        {"P 4/m -3 2/m", 7, 1, 2, 24, "cP"}, {"F 41/d -3 2/m", 7, 7, 2, 24, "cF"},
        {"P 1", 1, 1, 1, 1, "aP"},      {"P -1", 1, 1, 2, 1, "aP"},      {"C 2/c", 2, 4, 2, 2, "mC"},
        {"I 41/a m d", 4, 5, 2, 8, "tI"}, {"P", 2, 1, 1, 2, "mP"},
    };
    for (const Case& c : cases) {
        const Result r = Interpret(c.symbol);
        EXPECT_FALSE(r.error) << c.symbol << ": " << r.message;
        EXPECT_EQ(r.system, c.system) << c.symbol;
        EXPECT_EQ(r.lattice, c.lattice) << c.symbol;
        EXPECT_EQ(r.kind, c.kind) << c.symbol;
        EXPECT_EQ(r.n_ops, c.n_ops) << c.symbol;
        EXPECT_EQ(r.lattice_symbol.str(), c.lattice_symbol) << c.symbol;
    }
    // A bare "P" reads as «P 1 m 1».
    EXPECT_EQ(Interpret("P").Ops(), (std::vector<std::string>{"x,y,z", "x,-y,z"}));
    // A lone direction belongs to the b axis, so the short symbol must give the same list as the
    // one with both 1s written out. Letter case and a missing blank after the lattice letter make
    // no difference.
    EXPECT_EQ(Interpret("p 21/c").Ops(), Interpret("P 1 21/c 1").Ops());
    EXPECT_EQ(Interpret("P21/c").Ops(), Interpret("P 1 21/c 1").Ops());
}

TEST(HMInterpreter, BlankSymbolReadsAsMonoclinic)
{
    // Lattice number 0 is no proof of failure: a blank symbol returns it without an error and
    // still makes P the current lattice. The unknown letter in "X 1" also returns 0, but with the
    // error flag set.
    const Result r = Interpret("");
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.lattice, 0);
    EXPECT_EQ(r.system, 2);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.Ops(), (std::vector<std::string>{"x,y,z", "x,-y,z"}));
    EXPECT_EQ(Current_Lattice.Lattice_Char, 'P');
}

TEST(HMInterpreter, Checks)
{
    struct Case { const char* symbol; std::string message; int system; };
    // The last column shows how far reading got. A wrong lattice letter stops it before the system
    // is written, so -1 survives; the other symbols fail in the character check, after the system
    // has been chosen. Symbols without blanks, such as "Pnma", fall into one direction and fail as
    // several planes in it.
    const Case cases[] = {
        {"X 1", " Wrong space-group symbol: X 1                 ", -1},
        {"P 5", " The fivefold axis is not allowed", 2},
        {"P 11", " The symbol: 1 has been repeated within the same symmetry direction", 1},
        {"P 12", " Screw axis: 1 2 not allowed", 1},
        {"Pnma", " There is more than one plane within the same symmetry direction", 2},
        {"P4/mmm", " The symbol: M has been repeated within the same symmetry direction", 4},
        {"C 2/m 2/c 21/e", " The symbol: E is not allowed", 3},
        {"P 2m", std::string(" A rotation axis cannot be immediately followed by a plane") + '\r' +
                     " within the same symmetry direction", 2},
        {"P m2", std::string(" A mirror plane cannot be immediately followed by a rotation axis") + '\r' +
                     " within the same symmetry direction", 2},
        {"P 2 2 2:1", " The symbol: : is not allowed", 3},
        {"P 4_1", " The symbol: _ is not allowed", 4},
    };
    for (const Case& c : cases) {
        Result r;
        r.system = -1;
        Interpret_HM_Symbol(r.system, r.kind, r.lattice, r.n_ops, r.rot, r.tr, r.lattice_symbol, c.symbol);
        EXPECT_TRUE(Symmetry_Error) << c.symbol;
        // Compares the complete 150-character text, so the blank fill after the message is checked
        // as well.
        EXPECT_EQ(Symmetry_Error_Message.str(), text::Pad(c.message, 150)) << c.symbol;
        EXPECT_EQ(r.system, c.system) << c.symbol;
        // A failed call still leaves a usable list holding just the identity, where the Hall
        // interpreter reports 0 operators.
        EXPECT_EQ(r.n_ops, 1) << c.symbol;
        EXPECT_EQ(r.Op(0), "x,y,z") << c.symbol;
    }
    EXPECT_EQ(Interpret("X 1").lattice, 0);
    // The lattice letter is handled before the directions, so its number is already set when the
    // fivefold axis is refused.
    EXPECT_EQ(Interpret("P 5").lattice, 1);

    int system = 0, kind = 0, lattice = 0, n = 0;
    // One slot short of the minimum. The limit is fixed and does not depend on the group, so even
    // "P 1", which has a single operator, is refused.
    std::vector<math3d::Mat3_I> rot(23);
    std::vector<math3d::Vec3_SP> tr(23);
    text::Fixed_Text<2> ls;
    Interpret_HM_Symbol(system, kind, lattice, n, rot, tr, ls, "P 1");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Interpret_HM_Symbol: the operator arrays hold fewer than 24 operators");
}

TEST(HMInterpreter, LowSymmetryOperators)
{
    using V = std::vector<std::string>;
    // Centric groups store rotations in place of planes and leave the inversion to kind. In P 21/c
    // the glide x,-y+1/2,z+1/2 combined with the inversion becomes -x,y+1/2,-z+1/2, whereas the
    // acentric P c stores its glide directly. Texts must match exactly: in C m c a,
    // x+1/2,-y+1/2,-z is x,-y,-z plus the C translation (1/2,1/2,0), yet swapping one for the
    // other would fail here.
    const std::map<std::string, V> cases = {
        {"P 21/c", {"x,y,z", "-x,y+1/2,-z+1/2"}},
        {"P c", {"x,y,z", "x,-y,z+1/2"}},
        {"P 1 1 n", {"x,y,z", "x+1/2,y+1/2,-z"}},
        {"P 21/c 1 1", {"x,y,z", "x+1/2,-y,-z+1/2"}},
        {"P 2/d", {"x,y,z", "-x,y,-z"}},
        {"P d", {"x,y,z", "x,-y,z"}},
        {"P 1 1 1", {"x,y,z", "x,y,z"}},
        {"P 1 1", {"x,y,z", "x,y,-z"}},
        {"P m m m", {"x,y,z", "x,-y,-z", "-x,y,-z", "-x,-y,z"}},
        {"P 2/m 2/m 2/m", {"x,y,z", "x,-y,-z", "-x,y,-z", "-x,-y,z"}},
        {"P 2 2 2", {"x,y,z", "x,-y,-z", "-x,y,-z", "-x,-y,z"}},
        {"P b c a", {"x,y,z", "x+1/2,-y+1/2,-z", "-x,y+1/2,-z+1/2", "-x+1/2,-y,z+1/2"}},
        {"P 21/b 21/c 21/a", {"x,y,z", "x+1/2,-y+1/2,-z", "-x,y+1/2,-z+1/2", "-x+1/2,-y,z+1/2"}},
        {"C m c a", {"x,y,z", "x+1/2,-y+1/2,-z", "-x+1/2,y,-z+1/2", "-x,-y+1/2,z+1/2"}},
        {"I m m a", {"x,y,z", "x+1/2,-y+1/2,-z+1/2", "-x+1/2,y,-z+1/2", "-x,-y+1/2,z"}},
        {"P 21 21 21", {"x,y,z", "x+1/2,-y+1/2,-z", "-x,y+1/2,-z+1/2", "-x+1/2,-y,z+1/2"}},
        {"P 2 2 21", {"x,y,z", "x,-y,-z", "-x,y,-z+1/2", "-x,-y,z+1/2"}},
        {"P 21 2 2", {"x,y,z", "x+1/2,-y,-z", "-x,y,-z", "-x+1/2,-y,z"}},
        {"P b a 2", {"x,y,z", "-x+1/2,y+1/2,z", "x+1/2,-y+1/2,z", "-x,-y,z"}},
        {"P m a 2", {"x,y,z", "-x+1/2,y,z", "x+1/2,-y,z", "-x,-y,z"}},
        {"P m n 21", {"x,y,z", "-x,y,z", "x+1/2,-y,z+1/2", "-x+1/2,-y,z+1/2"}},
        {"P c m 2", {"x,y,z", "-x,y,z+1/2", "x,-y,z+1/2", "-x,-y,z"}},
        {"F d d 2", {"x,y,z", "-x+1/4,y+1/4,z+1/4", "x+1/4,-y+1/4,z+1/4", "-x,-y,z"}},
        {"F d d d", {"x,y,z", "x,-y+1/4,-z+1/4", "-x+1/4,y,-z+1/4", "-x+1/4,-y+1/4,z"}},
        {"C c c a", {"x,y,z", "x+1/2,-y,-z+1/2", "-x,y,-z+1/2", "-x+1/2,-y,z"}},
    };
    for (const auto& [symbol, ops] : cases) {
        const Result r = Interpret(symbol);
        EXPECT_FALSE(r.error) << symbol;
        EXPECT_EQ(r.Ops(), ops) << symbol;
    }
    EXPECT_EQ(Interpret("P 1").kind, 1);
    EXPECT_EQ(Interpret("P -1").kind, 2);
    // P m m m and P 2 2 2 have identical operator lists above, so kind is what tells the two
    // groups apart.
    EXPECT_EQ(Interpret("P m m m").kind, 2);
    EXPECT_EQ(Interpret("P 2 2 2").kind, 1);
    // Full and short symbols of one setting must give the same operators in the same order.
    EXPECT_EQ(Interpret("B 2/a 21/m 2/b").Ops(), Interpret("B a m b").Ops());
    EXPECT_EQ(Interpret("C m c m").Ops(), (std::vector<std::string>{"x,y,z", "x,-y,-z", "-x,y,-z+1/2", "-x,-y,z+1/2"}));
}

TEST(HMInterpreter, HighSymmetryOperators)
{
    struct Case { const char* symbol; int k; const char* op; };
    // k counts from 0. Index 1 is the entry right after the identity. Index 4 in the
    // eight-operator tetragonal lists, 3 in the trigonal ones, 6 in the twelve-operator hexagonal
    // ones and 12 in the cubic ones with 24 opens the second half of the list, where the other
    // generator comes in.
    const Case cases[] = {
        {"P 41 21 2", 1, "-y+1/2,x+1/2,z+1/4"}, {"P 41 21 2", 4, "y,x,-z"},
        {"I 41/a", 1, "-y+3/4,x+1/4,z+1/4"},   {"I 41/a m d", 1, "-y+1/4,x+3/4,z+1/4"},
        {"I 41/a m d", 4, "-x,y,z"},           {"I 41", 1, "-y,x+1/2,z+1/4"},
        {"I 41 2 2", 1, "-y,x+1/2,z+1/4"},     {"P 42/n", 1, "-y,x+1/2,z+1/2"},
        {"P 42/n m c", 1, "-y+1/2,x,z+1/2"},   {"P 42/n m c", 4, "-x+1/2,y,z"},
        {"P 4/n b m", 1, "-y+1/2,x,z"},        {"P 4/n b m", 4, "-x,y+1/2,z"},
        {"P 42 n m", 1, "-y+1/2,x+1/2,z+1/2"}, {"P 42 n m", 4, "-x+1/2,y+1/2,z+1/2"},
        {"P 42/m n m", 1, "-y+1/2,x+1/2,z+1/2"}, {"P 42/m n m", 4, "-x+1/2,y+1/2,z+1/2"},
        {"P 4/m n c", 1, "-y,x,z"},            {"P 4/m n c", 4, "-x+1/2,y+1/2,z+1/2"},
        {"P -4 21 c", 4, "x+1/2,-y+1/2,-z+1/2"}, {"I -4 2 d", 4, "x,-y+1/2,-z+1/4"},
        {"P 4/m 2 2", 4, "-x,y,z"},
        {"P 31 1 2", 3, "-y,-x,-z+2/3"},       {"P 31 2 1", 3, "y,x,-z"},
        {"P 61 2 2", 6, "y,x,-z+1/3"},         {"P 65 2 2", 6, "y,x,-z+2/3"},
        {"R -3 c", 3, "-y,-x,z+1/2"},          {"R -3 c", 4, "-x+y,y,z+1/2"},
        {"R -3 c", 5, "x,x-y,z+1/2"},
        {"P -6 c 2", 3, "x,y,-z+1/2"},         {"P -6 c 2", 6, "-y,-x,z+1/2"},
        {"P 21 3", 1, "x+1/2,-y+1/2,-z"},      {"F 41 3 2", 1, "x,-y,-z"},
        {"F 41 3 2", 12, "y+1/4,x+1/4,-z+1/4"}, {"P 41 3 2", 12, "y+3/4,x+1/4,-z+1/4"},
        {"P 43 3 2", 12, "y+1/4,x+3/4,-z+3/4"}, {"I 41 3 2", 12, "y+1/4,x+3/4,-z+3/4"},
        {"P 42 3 2", 12, "y+1/2,x+1/2,-z+1/2"}, {"P n -3 n", 1, "x,-y+1/2,-z+1/2"},
        {"P n -3 n", 12, "y+1/2,x+1/2,z+1/2"}, {"F d -3 c", 1, "x,-y+1/4,-z+1/4"},
        {"F d -3 c", 12, "y,x,z+1/2"},         {"I a -3 d", 1, "x+1/2,-y+1/2,-z"},
        {"I a -3 d", 12, "y+1/4,x+1/4,z+1/4"},
    };
    for (const Case& c : cases) {
        const Result r = Interpret(c.symbol);
        // Must stop here: after an error only the identity is stored, so Op(k) would describe an
        // entry that is no operator of the group.
        ASSERT_FALSE(r.error) << c.symbol;
        // The failure text numbers operators from 1, one higher than k in the table.
        EXPECT_EQ(r.Op(c.k), c.op) << c.symbol << " operator " << c.k + 1;
    }
    // Shows how the halves are related: entry 4 + j is entry 4 applied after entry j. For j = 1,
    // y,x,-z+3/4 applied to -y,x,z+1/4 gives x,-y,-z+1/2, which is entry 5.
    EXPECT_EQ(Interpret("P 41 2 2").Ops(),
              (std::vector<std::string>{"x,y,z", "-y,x,z+1/4", "-x,-y,z+1/2", "y,-x,z+3/4", "y,x,-z+3/4", "x,-y,-z+1/2",
                                        "-y,-x,-z+1/4", "-x,y,-z"}));
    // «R -3 2/c» is the full symbol of R -3 c: its c glide is kept.
    EXPECT_EQ(Interpret("R -3 2/c").Ops(), Interpret("R -3 c").Ops());
    // With only two directions given, the tetragonal symbols stay at the four operators of the
    // axis, while the hexagonal ones are doubled from 6 to 12.
    EXPECT_EQ(Interpret("P 4 2").n_ops, 4);
    EXPECT_EQ(Interpret("P 4 m").n_ops, 4);
    EXPECT_EQ(Interpret("P 6 m").n_ops, 12);
    EXPECT_EQ(Interpret("P 6 2").n_ops, 12);
    EXPECT_EQ(Interpret("P 6").n_ops, 6);
}

TEST(HMInterpreter, SymbolsOfTheSettingsMatchSpglib)
{
    // The symbols of a type's standard setting give spglib's group exactly (origin choice 2,
    // hexagonal axes). A setting's own full symbol gives the same group up to the choice of
    // origin; rhombohedral axes are another cell and are left out. The reader refuses only the
    // "e" glides, which its alphabet does not hold.
    // The five types named with "e" are read under their former names.
    const std::map<int, std::string> former = {
        {39, "A b m 2"}, {41, "A b a 2"}, {64, "C m c a"}, {67, "C m m a"}, {68, "C c c a"}};
    // Keyed by type number, so a type with several symbols counts once. The final size check
    // proves that every type reached the exact comparison and none was lost through the skips
    // below.
    std::set<int> types_exact;
    int shifted = 0;
    // Mismatches are collected and reported together at the end, so one run shows every symbol
    // affected by a change.
    std::vector<std::string> differ;
    for (const auto& s : ops_fixture::Settings()) {
        if (s.choice == "R") continue;
        const auto reference = ops_fixture::Reference_Set(s);
        // A copy, because a former name may be appended and the shared fixture must stay as it is.
        std::vector<std::string> symbols = s.hm_symbols;
        // The former names describe the standard axes, so they are added to that setting only;
        // other settings of the same type have their axes arranged differently.
        if (s.standard && former.count(s.number)) symbols.push_back(former.at(s.number));
        for (const std::string& symbol : symbols) {
            const Result r = Interpret(symbol);
            // Only the refusal of "e" is tolerated; any other message fails the test. The former
            // names added above let types 39, 41, 64, 67 and 68 still reach the exact comparison.
            if (r.error) {
                EXPECT_EQ(r.message, " The symbol: E is not allowed") << symbol;
                continue;
            }
            EXPECT_EQ(r.system, s.system) << symbol;
            EXPECT_EQ(r.lattice_symbol[1], s.lattice) << symbol;
            // The reader returns no centre position, so the inversion of a kind 2 result is taken
            // at the origin. The translations must come from this same Interpret call.
            const auto got = ops_fixture::Completed_Set(r.rot, r.tr, r.n_ops, r.kind, {0, 0, 0}, Current_Translations());
            // Origin choice 1 is kept out of the exact branch even for a standard setting, because
            // the reader places the origin as in choice 2. Such settings are compared up to a
            // shift of origin instead.
            if (s.standard && s.choice != "1") {
                types_exact.insert(s.number);
                if (got != reference) differ.push_back(std::to_string(s.hall) + " [" + symbol + "] exact");
            } else {
                ++shifted;
                // The weaker test: it accepts a displaced origin, but the operators must otherwise
                // agree.
                if (!ops_fixture::Equal_Up_To_Origin(got, reference)) {
                    differ.push_back(std::to_string(s.hall) + " " + s.choice + " [" + symbol + "]");
                }
            }
        }
    }
    std::string list;
    for (const auto& m : differ) list += m + "\n";
    EXPECT_TRUE(differ.empty()) << differ.size() << " differ:\n" << list;
    EXPECT_EQ(types_exact.size(), 230u);
    // Guards against the second branch being skipped almost entirely, which would leave differ
    // empty and let the test pass.
    EXPECT_GT(shifted, 200);
}
