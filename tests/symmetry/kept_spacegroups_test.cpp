// The kept builds against fresh ones: the same record, error pair and hexagonal flag on the
// first call and on every later one, across more symbols than are kept, another Math_Eps, freed
// or written tables and forgotten builds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "halvane/base/math_state.h"
#include "halvane/symmetry/kept_spacegroups.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_record_io.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/wyckoff_positions.h"
#include "halvane/symmetry/wyckoff_table.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

struct Case {
    std::string symbol;
    std::optional<std::string> mode;
};

// More symbols than the builds kept, of every kind the builder reads, with a setting by Hall
// symbol and one that does not build.
const std::vector<Case> Cases = {
    {"F d -3 m", std::nullopt},   {"P 63/m m c", std::nullopt}, {"R -3 m", std::nullopt},
    {"R -3 m:R", std::nullopt},   {"I 41/a m d", std::nullopt}, {"-I 4bd 2", std::string("HAL")},
    {"-I 4ad 2", std::string("HAL")}, {"P 1", std::nullopt},    {"227", std::nullopt},
    {"P 21/c", std::nullopt},     {"P n m a", std::nullopt},    {"Q 9 z", std::nullopt},
    {"I a -3 d", std::nullopt},
};

// Everything a build leaves: the record (all of it, with the texts the byte layout leaves out),
// the error pair and the flag.
struct Outcome {
    std::string record;
    bool error = false;
    std::string message;
    bool hexagonal = false;
};

std::string Record_Text(const Space_Group_Type& g)
{
    std::string t = Encode_SpaceGroup(g) + g.Generalized_Hall.str();
    Space_Group_Type room;
    for (const Wyckoff_Orbit_Type& o : Wyckoff_Positions(g, room).Orbits) t += std::to_string(o.Multp) + o.Site.str();
    return t;
}

Outcome Fresh(const Case& c, bool flag_before)
{
    Hexagonal_Flag = flag_before;
    Space_Group_Type g;
    Set_SpaceGroup(c.symbol, g, std::nullopt, std::nullopt, c.mode);
    return {Symmetry_Error ? "" : Record_Text(g), Symmetry_Error, Symmetry_Error_Message.str(), Hexagonal_Flag};
}

Outcome Kept(const Case& c, bool flag_before)
{
    Hexagonal_Flag = flag_before;
    const Space_Group_Type* g = Kept_SpaceGroup(c.symbol, c.mode);
    EXPECT_EQ(g == nullptr, Symmetry_Error) << c.symbol;
    return {g ? Record_Text(*g) : "", Symmetry_Error, Symmetry_Error_Message.str(), Hexagonal_Flag};
}

void Expect_Same(const Outcome& kept, const Outcome& fresh, const std::string& what)
{
    EXPECT_EQ(kept.record, fresh.record) << what;
    EXPECT_EQ(kept.error, fresh.error) << what;
    EXPECT_EQ(kept.message, fresh.message) << what;
    EXPECT_EQ(kept.hexagonal, fresh.hexagonal) << what;
}

}  // namespace

TEST(KeptSpaceGroups, EveryCallGivesWhatAFreshBuildGives)
{
    // Rounds over all cases push every kept build out and back in; each flag start is tried.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : Cases)
            for (const bool flag : {false, true}) {
                const Outcome fresh = Fresh(c, flag);
                Expect_Same(Kept(c, flag), fresh, c.symbol + " round " + std::to_string(round));
                Expect_Same(Kept(c, flag), fresh, c.symbol + " again");
            }
    EXPECT_FALSE(Fresh({"F d -3 m", std::nullopt}, false).record.empty());
    EXPECT_TRUE(Fresh({"Q 9 z", std::nullopt}, false).error);
    EXPECT_TRUE(Fresh({"P 63/m m c", std::nullopt}, false).hexagonal);
}

TEST(KeptSpaceGroups, AnotherToleranceBuildsAgain)
{
    const Case c{"F d -3 m", std::nullopt};
    Kept(c, false);
    mathgen::Set_Eps(0.2f);  // coarse enough to change the fractions of the operator texts
    const Outcome fresh = Fresh(c, false);
    const Outcome kept = Kept(c, false);
    mathgen::Init_Eps();
    Expect_Same(kept, fresh, "Math_Eps 0.2");
    EXPECT_NE(kept.record, Fresh(c, false).record);
}

// The setting table is loaded again for its readers; the Wyckoff table only by those who load it,
// a build (with its positions) reading its one row.
TEST(KeptSpaceGroups, AKeptBuildLoadsAFreedSettingTable)
{
    const Case c{"I 41/a m d", std::nullopt};
    Kept(c, false);
    symtab::Deallocate_SpaceGroup_Table();
    symtab::Deallocate_Wyckoff_Table();
    Kept(c, false);
    EXPECT_TRUE(symtab::SpaceGroup_Table_Allocated());
    Expect_Same(Kept(c, true), Fresh(c, true), "without the Wyckoff table");
    Space_Group_Type room;
    EXPECT_EQ(Wyckoff_Positions(*Kept_SpaceGroup(c.symbol, c.mode), room).Num_Orbits, 8);  // its special positions
    EXPECT_FALSE(symtab::Wyckoff_Table_Allocated());
}

TEST(KeptSpaceGroups, ForgottenBuildsAreBuiltAgainAlike)
{
    const Case c{"I 41/a m d", std::nullopt};
    const Outcome kept = Kept(c, false);
    Forget_Kept_SpaceGroups();
    Expect_Same(Kept(c, false), kept, "after forgetting");
    Expect_Same(Kept(c, false), Fresh(c, false), "kept again");
}

// The builder reads the compiled rows: a caller's writes into the tables change no build, and a
// build leaves the written tables as they are until they are loaded again.
TEST(KeptSpaceGroups, WrittenTablesChangeNoBuild)
{
    const Case c{"F d -3 m", std::nullopt};
    const Outcome before = Fresh(c, false);
    symtab::Load_SpaceGroup_Table();
    symtab::Load_Wyckoff_Table();
    for (auto& e : symtab::SpaceGroup_Table) e.HM_Symbol = "spoiled";
    for (auto& e : symtab::Wyckoff_Table) e.Num_Special = 0;
    Expect_Same(Fresh(c, false), before, "written tables");
    EXPECT_EQ(symtab::SpaceGroup_Table[0].HM_Symbol, "spoiled");
    symtab::Load_SpaceGroup_Table();
    symtab::Load_Wyckoff_Table();
    EXPECT_NE(symtab::SpaceGroup_Table[0].HM_Symbol, "spoiled");
}
