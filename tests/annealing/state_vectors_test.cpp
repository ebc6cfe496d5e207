// Set-up, checks, repairs and listings of the state vectors; the boundary rule and the seeding.
#include "halvane/annealing/search/state_vectors.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annealing/annealing_cases.h"
#include "common/capture.h"
#include "halvane/annealing/search/annealing_error.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/random_uniform.h"
#include "halvane/base/sysutil.h"

namespace {

namespace sa = halvane::annealing;

// Parameter tables of n parameters: limits -(k+1)..(k+1), step 0.5, value k/10.
struct Tables {
    // The four vectors run in parallel: index k describes parameter k + 1 in all of them, as the
    // set-up functions expect.
    std::vector<std::int32_t> bcond;
    std::vector<std::array<float, 3>> bounds;
    std::vector<std::string> names;
    std::vector<float> values;
    explicit Tables(int n)
    {
        for (int k = 0; k < n; ++k) {
            // Codes alternate 0, 1, 0, ..., so neighbouring parameters differ and a value stored
            // one slot off is noticed.
            bcond.push_back(k % 2);
            // The limits widen with k for the same reason: parameter 3 has -3 to 3, parameter 80
            // has -80 to 80.
            bounds.push_back({-float(k + 1), float(k + 1), 0.5f});
            names.push_back("p" + std::to_string(k + 1));
            values.push_back(float(k) / 10.0f);
        }
    }
};

// The message is kept in a fixed-length text. Trailing blanks are dropped and leading ones stay,
// which is why the expected messages begin with a blank.
std::string Message() { return std::string(sa::SimAnn_Error_Message.trimmed()); }

// Sets up a record that has been used before, and checks the copied tables, the layout of the
// names and the clearing of old contents.
TEST(AnnealingStateSetup, SingleRecordFromTables)
{
    Tables t(3);
    // Names are kept in 15 characters. A shorter one is moved to the right, so abc gets 12 blanks
    // in front; a longer one is cut after the fifteenth character.
    t.names[1] = "abc";
    t.names[2] = "a name longer than fifteen";
    const std::vector<std::int32_t> codes{1, 0, 3};
    sa::SimAnn_State_Vector_Type vs;
    // Left-over values: the set-up has to wipe the cost and also the slots beyond the three
    // parameters, or a reused record would carry old data along.
    vs.Cost = 7.0f;
    vs.State[50] = 9.0f;
    sa::SimAnn_Error = false;
    sa::Setup_SimAnn_State(3, t.bcond, t.bounds, t.names, t.values, vs, codes);
    EXPECT_FALSE(sa::SimAnn_Error);
    EXPECT_EQ(vs.NPAR, 3);
    EXPECT_EQ(vs.Code[0], 1);
    EXPECT_EQ(vs.Code[1], 0);
    EXPECT_EQ(vs.Code[2], 3);
    EXPECT_EQ(vs.Code[3], 1);  // every slot starts at 1
    EXPECT_EQ(vs.BCond[1], 1);
    EXPECT_EQ(vs.Low_Lim[2], -3.0f);
    EXPECT_EQ(vs.High_Lim[2], 3.0f);
    EXPECT_EQ(vs.Step[2], 0.5f);
    // Parameter 3 has the value 2 / 10. It goes to the current state and to the best configuration
    // alike, so the best is defined before any run.
    EXPECT_EQ(vs.State[2], 0.2f);
    EXPECT_EQ(vs.Best_Conf[2], 0.2f);
    EXPECT_EQ(vs.State[50], 0.0f);
    EXPECT_EQ(vs.Cost, 0.0f);
    EXPECT_EQ(vs.Par_Name[1].str(), std::string(12, ' ') + "abc");
    EXPECT_EQ(vs.Par_Name[2].str(), "a name longer t");
    EXPECT_TRUE(vs.Par_Name[3].blank());
}

// Counts outside the limits are refused before the record is written. Each refusal is checked
// through a marker in NPAR that must survive.
TEST(AnnealingStateSetup, LimitsOfTheRecords)
{
    Tables t(81);
    sa::SimAnn_State_Vector_Type vs;
    // The marker for the single record; a set-up that stored the count before checking it would
    // leave 81.
    vs.NPAR = 5;
    sa::SimAnn_Error = false;
    sa::Setup_SimAnn_State(81, t.bcond, t.bounds, t.names, t.values, vs);
    EXPECT_TRUE(sa::SimAnn_Error);
    EXPECT_EQ(Message(), " => Too many parameters! Simulated Anneling module limited to   80 parameters");
    EXPECT_EQ(vs.NPAR, 5);  // not touched

    sa::SimAnn_Error = false;
    // The limit itself is accepted. The tables still hold 81 entries: longer tables are fine, and
    // the surplus is ignored.
    sa::Setup_SimAnn_State(80, t.bcond, t.bounds, t.names, t.values, vs);
    EXPECT_FALSE(sa::SimAnn_Error);
    EXPECT_EQ(vs.NPAR, 80);
    EXPECT_EQ(vs.High_Lim[79], 80.0f);

    // Tables shorter than the count are refused, not read past.
    Tables short_tables(2);
    // The flag is known to be false here, as the check after the previous call shows, so it needs
    // no reset. Three parameters are asked of tables that hold two.
    sa::Setup_SimAnn_State(3, short_tables.bcond, short_tables.bounds, short_tables.names, short_tables.values, vs);
    EXPECT_TRUE(sa::SimAnn_Error);
    EXPECT_EQ(vs.NPAR, 80);

    sa::SimAnn_MultiState_Vector_Type mvs;
    mvs.NPAR = 4;
    // The values next to the accepted range of 1 to 30, one on each side.
    for (int nconf : {0, 31}) {
        sa::SimAnn_Error = false;
        sa::Setup_SimAnn_Multi_State(3, nconf, t.bcond, t.bounds, t.names, t.values, mvs);
        EXPECT_TRUE(sa::SimAnn_Error) << nconf;
        // The message must give the refused count in brackets, so the caller sees which value was
        // wrong.
        EXPECT_NE(Message().find("(" + std::to_string(nconf) + ")"), std::string::npos) << Message();
        EXPECT_EQ(mvs.NPAR, 4);
    }
    sa::SimAnn_Error = false;
    // The parameter limit of 80 holds for the multi-configuration record too, even with a valid
    // number of configurations.
    sa::Setup_SimAnn_Multi_State(81, 3, t.bcond, t.bounds, t.names, t.values, mvs);
    EXPECT_TRUE(sa::SimAnn_Error);
    EXPECT_EQ(mvs.NPAR, 4);
    sa::SimAnn_Error = false;
}

// Uses the largest number of configurations, 30, so that the last slot is filled as well. All of
// them start from the same values and steps; spreading them out is not the set-up's task.
TEST(AnnealingStateSetup, MultiRecordFromTables)
{
    Tables t(2);
    sa::SimAnn_MultiState_Vector_Type mvs;
    sa::SimAnn_Error = false;
    sa::Setup_SimAnn_Multi_State(2, 30, t.bcond, t.bounds, t.names, t.values, mvs);
    EXPECT_FALSE(sa::SimAnn_Error);
    EXPECT_EQ(mvs.Nconf, 30);
    for (int j = 0; j < 30; ++j) {
        EXPECT_EQ(mvs.State[j][1], 0.1f);
        EXPECT_EQ(mvs.Step[j][1], 0.5f);
        // Slot 2 lies beyond the two parameters and has to be 0 in every configuration.
        EXPECT_EQ(mvs.State[j][2], 0.0f);
        EXPECT_EQ(mvs.Cost[j], 0.0f);
    }
    EXPECT_EQ(mvs.Best_Conf[1], 0.1f);
    EXPECT_EQ(mvs.Sigma[0], 0.0f);
    EXPECT_EQ(mvs.Par_Name[0].str(), std::string(13, ' ') + "p1");
}

// The refusals leave both records as they were; a refusal never clears the flag.
TEST(AnnealingStateChecks, Refusals)
{
    // One table serves both record types, because the rules on parameters, cycles and
    // thermalisation give the same text for each. The range of Nconf exists for the multi record
    // alone and is tried separately below.
    struct Case {
        const char* what;
        int npar, mc, therm, nconf;
        std::string message;
    };
    // Thermalisation cycles are not counted, so at least one more cycle is needed: 10 of 10 leaves
    // none and is refused just like 12 of 10.
    const std::vector<Case> cases = {
        {"no parameter", 0, 10, 0, 1, " Zero parameters for the vector state: PROVIDE a number > 0 for variable: NPAR"},
        {"one Monte Carlo cycle", 2, 1, 0, 1,
         " Too small value for the number of MCcycles/Temp : PROVIDE a number > 1 for variable: NM_CYCL"},
        {"cycles for days", 2, 2000000000, 0, 1, " Too many MCcycles/Temp: NM_CYCL = 2000000000, PROVIDE at most 100000"},
        {"no counted cycle", 2, 10, 10, 1,
         " Too many thermalization cycles: Num_Therm = 10 leaves no counted cycle of NM_CYCL = 10: PROVIDE Num_Therm < NM_CYCL"},
        {"more thermalisation than cycles", 2, 10, 12, 1,
         " Too many thermalization cycles: Num_Therm = 12 leaves no counted cycle of NM_CYCL = 10: PROVIDE Num_Therm < NM_CYCL"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sa::SimAnn_Conditions_Type c;
        c.Num_MC_Cycles = k.mc;
        c.Num_Therm = k.therm;
        // No temperatures and a blank cost name would be repaired in a valid record, to 1 and a
        // default name. Finding them unchanged after the call proves that the refusals come before
        // any repair.
        c.Num_Temps = 0;
        c.Cost_Name = "";
        sa::SimAnn_State_Vector_Type vs;
        vs.NPAR = k.npar;
        sa::SimAnn_Error = false;
        sa::Check_SimAnn_State(c, vs);
        EXPECT_TRUE(sa::SimAnn_Error);
        EXPECT_EQ(Message(), k.message);
        EXPECT_EQ(c.Num_Temps, 0);
        EXPECT_TRUE(c.Cost_Name.blank());
        EXPECT_TRUE(vs.Par_Name[0].blank());

        sa::SimAnn_MultiState_Vector_Type mvs;
        mvs.NPAR = k.npar;
        mvs.Nconf = k.nconf;
        sa::SimAnn_Error = false;
        // The same conditions are used again. That works because the first check refused them and
        // left them as they were.
        sa::Check_SimAnn_Multi_State(c, mvs);
        EXPECT_TRUE(sa::SimAnn_Error);
        EXPECT_EQ(Message(), k.message);
        EXPECT_EQ(c.Num_Temps, 0);
    }
    // A negative number must be refused too, and be printed with its sign.
    for (int nconf : {0, 31, -2}) {
        sa::SimAnn_Conditions_Type c;
        c.Num_MC_Cycles = 10;
        sa::SimAnn_MultiState_Vector_Type mvs;
        mvs.NPAR = 2;
        mvs.Nconf = nconf;
        sa::SimAnn_Error = false;
        sa::Check_SimAnn_Multi_State(c, mvs);
        EXPECT_TRUE(sa::SimAnn_Error);
        EXPECT_EQ(Message(), " Number of configurations out of range: Nconf = " + std::to_string(nconf) +
                                 ": PROVIDE a number from 1 to 30 for variable: Nconf");
    }
    sa::SimAnn_Error = false;
}

// Values that have a sensible replacement are repaired instead of refused. Both checks get the
// same bad input and must repair it in the same way.
TEST(AnnealingStateChecks, Repairs)
{
    sa::SimAnn_Conditions_Type c;
    // The smallest accepted number of cycles. With the thermalisation set to 0 it leaves two
    // counted cycles, so nothing here is refused.
    c.Num_MC_Cycles = 2;
    c.Num_Temps = 0;
    c.Num_Therm = -3;
    c.Init_Config = -1;
    c.Algorithm = -2;
    c.Anneal_Factor = 0.001f;
    c.Initial_Temperature = 0.0f;
    c.Accept = 0.0f;
    c.Cost_Name = "";
    sa::SimAnn_State_Vector_Type vs;
    vs.NPAR = 12;
    // Twelve parameters give made-up names with one and with two digits: slot 6 becomes Par_7 and
    // slot 11 becomes Par_12, numbered from 1.
    for (int k = 0; k < 12; ++k) {
        vs.Low_Lim[k] = 0.0f;
        vs.High_Lim[k] = 1.0f;
        vs.Code[k] = 2;
        vs.Par_Name[k] = "x";
    }
    vs.Par_Name[6] = "";
    vs.Par_Name[11] = "";
    vs.High_Lim[3] = 0.0f;  // equal limits: fixed
    sa::SimAnn_MultiState_Vector_Type mvs;
    mvs.NPAR = vs.NPAR;
    mvs.Nconf = 3;
    mvs.Low_Lim = vs.Low_Lim;
    mvs.High_Lim = vs.High_Lim;
    mvs.Code = vs.Code;
    mvs.Par_Name = vs.Par_Name;
    // The copy has to be taken before the first check, which repairs c in place; otherwise the
    // second check would see values that are already good.
    sa::SimAnn_Conditions_Type c2 = c;

    // Set on purpose: an accepted record must clear a flag left by an earlier failure.
    sa::SimAnn_Error = true;
    sa::Check_SimAnn_State(c, vs);
    EXPECT_FALSE(sa::SimAnn_Error);
    sa::SimAnn_Error = true;
    sa::Check_SimAnn_Multi_State(c2, mvs);
    EXPECT_FALSE(sa::SimAnn_Error);
    for (const sa::SimAnn_Conditions_Type* r : {&c, &c2}) {
        EXPECT_EQ(r->Num_Temps, 1);
        EXPECT_EQ(r->Num_Therm, 0);
        EXPECT_EQ(r->Init_Config, 0);
        EXPECT_EQ(r->Algorithm, 0);
        // Factor, temperature and Accept go back to defaults, not to the nearest allowed value:
        // 0.001 becomes 0.9, and a temperature of 0 becomes 5.
        EXPECT_EQ(r->Anneal_Factor, 0.9f);
        EXPECT_EQ(r->Initial_Temperature, 5.0f);
        EXPECT_EQ(r->Accept, 0.01f);
        EXPECT_EQ(r->Cost_Name, "Unnamed Cost_function");
    }
    EXPECT_EQ(vs.Par_Name[6], "Par_7");
    EXPECT_EQ(vs.Par_Name[11], "Par_12");
    EXPECT_EQ(mvs.Par_Name[11], "Par_12");
    EXPECT_EQ(vs.Par_Name[5], "x");
    // Slot 3 has equal limits, so its code 2 is changed to 0 and the parameter stays fixed. Slot
    // 2, with a real range, keeps its code.
    EXPECT_EQ(vs.Code[3], 0);
    EXPECT_EQ(mvs.Code[3], 0);
    EXPECT_EQ(vs.Code[2], 2);
    EXPECT_EQ(vs.Code[12], 0);  // beyond NPAR nothing is touched
}

TEST(AnnealingStateListing, SingleState)
{
    Tables t(2);
    t.names = {"Alpha", "a_long_parameter_name"};
    sa::SimAnn_State_Vector_Type vs;
    // The values come from the call and not from the tables, so that a negative number and a
    // fraction appear in the columns.
    sa::Setup_SimAnn_State(2, t.bcond, t.bounds, t.names, {{1.5f, -0.25f}}, vs, std::vector<std::int32_t>{1, 0});
    bremtok_test::Unit_Capture out(21);
    // The title ends in blanks on purpose; the listing must drop them. In the table the names
    // start at the left and show eight characters, so the 15 stored ones of the second name shrink
    // to a_long_p.
    sa::List_SimAnn_State(21, vs, "INITIAL STATE   ");
    EXPECT_EQ(out.text(), "\n"
                          "     =================================================\n"
                          "     => SIMULATED ANNEALING STATE VECTOR: INITIAL STATE\n"
                          "     =================================================\n"
                          "\n"
                          "   Num    Name       Value     Low_lim    High_Lim    BCond      Step    Code   BestConf\n"
                          "     1   Alpha        1.50000    -1.00000     1.00000      0     0.50000      1     1.50000\n"
                          "     2   a_long_p    -0.25000    -2.00000     2.00000      1     0.50000      0    -0.25000\n");
}

TEST(AnnealingStateListing, MultiState)
{
    Tables t(2);
    t.names = {"x", "y"};
    sa::SimAnn_MultiState_Vector_Type mvs;
    sa::Setup_SimAnn_Multi_State(2, 2, t.bcond, t.bounds, t.names, t.values, mvs);
    // One changed value in the second configuration makes the two column pairs differ, so swapped
    // or repeated columns would be seen.
    mvs.State[1][0] = 0.75f;
    // The cost field is ten wide with four decimals. 123456.0000 needs eleven characters, so the
    // field is filled with asterisks, as Fortran does.
    mvs.Cost = {{1.5f, 123456.0f}};
    bremtok_test::Unit_Capture out(21);
    sa::List_SimAnn_Multi_State(21, mvs, "FINAL STATE", true);
    EXPECT_EQ(out.text(),
              "\n"
              "     =========================================================\n"
              "     => SIMULATED ANNEALING MULTI-STATE VECTOR: FINAL STATE\n"
              "     =========================================================\n"
              "\n"
              "   Num           Name     Low_lim    High_Lim  BCond Code    BestConf      Value&Step Conf# 1      "
              "Value&Step Conf# 2\n"
              "     1   x               -1.00000     1.00000     0     1     0.00000     0.00000     0.50000     "
              "0.75000     0.50000\n"
              "     2   y               -2.00000     2.00000     1     1     0.10000     0.10000     0.50000     "
              "0.10000     0.50000\n"
              "\n"
              "  ==> Cost Function values of the different configurations\n"
              "\n"
              "      Cost# 1:    1.5000      Cost# 2:**********\n");

    bremtok_test::Unit_Capture again(21);
    // Without the last argument the block of costs is left out, as suits a state that has not been
    // evaluated.
    sa::List_SimAnn_Multi_State(21, mvs, "INITIAL STATE");
    EXPECT_EQ(again.text().find("Cost Function values"), std::string::npos);
}

// A hard limit (code 0) moves a value to the limit it passed. Any other code is periodic and moves
// the value by one width of the range.
TEST(AnnealingBoundaries, HardAndPeriodic)
{
    struct Case {
        float x, low, high;
        std::int32_t bcond;
        float want;
    };
    // Periodic: -0.25 + 1 = 0.75 and 370 - 360 = 10. The shift is made once, so -1.5 becomes -0.5
    // and is still outside. A range of width 0 pulls the value to the limit when hard, but a shift
    // by 0 leaves the 2 in place.
    const std::vector<Case> cases = {
        {0.5f, 0.0f, 1.0f, 0, 0.5f},     {-0.2f, 0.0f, 1.0f, 0, 0.0f},  {1.7f, 0.0f, 1.0f, 0, 1.0f},
        {-0.25f, 0.0f, 1.0f, 1, 0.75f},  {1.25f, 0.0f, 1.0f, 1, 0.25f}, {-1.5f, 0.0f, 1.0f, 1, -0.5f},
        {370.0f, 0.0f, 360.0f, 7, 10.0f}, {2.0f, 1.0f, 1.0f, 0, 1.0f},   {2.0f, 1.0f, 1.0f, 1, 2.0f},
    };
    // The function takes parallel arrays, so the cases are turned into columns and handled in one
    // call as if they were parameters of one state.
    std::vector<float> x, low, high;
    std::vector<std::int32_t> bcond;
    for (const Case& k : cases) {
        x.push_back(k.x);
        low.push_back(k.low);
        high.push_back(k.high);
        bcond.push_back(k.bcond);
    }
    sa::Apply_Boundary_Conditions(static_cast<int>(cases.size()), x, low, high, bcond);
    for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(x[k], cases[k].want) << k;
}

// Takes the next n numbers of the shared generator. Each call goes on where the last one stopped,
// so two sequences can be compared only if the seed is set right before each.
std::vector<float> Draws(int n)
{
    std::vector<float> v;
    for (int k = 0; k < n; ++k) {
        float u = 0.0f;
        halvane::random::Uniform_Random(u);
        v.push_back(u);
    }
    return v;
}

// Equal seeds must replay the same numbers, since the golden runs depend on it. A seed of 0 takes
// the clock instead, which is replaced here to make that case repeatable.
TEST(AnnealingSeed, EqualSeedsEqualRunsAndTheClockForZero)
{
    const std::array<std::int32_t, 1> seed{17};
    sa::Set_SimAnn_Seed(seed);
    const std::vector<float> first = Draws(8);
    sa::Set_SimAnn_Seed(seed);
    EXPECT_EQ(Draws(8), first);
    const std::array<std::int32_t, 1> other{18};
    sa::Set_SimAnn_Seed(other);
    EXPECT_NE(Draws(8), first);

    const std::array<std::int32_t, 1> zero{0};
    // With the time standing still, two seedings by 0 must give the same sequence, which shows
    // that nothing but the clock enters.
    halvane::sysutil::Set_Clock(annealing_test::Fixed_Time);
    sa::Set_SimAnn_Seed(zero);
    const std::vector<float> clocked = Draws(8);
    sa::Set_SimAnn_Seed(zero);
    EXPECT_EQ(Draws(8), clocked);
    // One millisecond later is enough for another sequence, so runs started shortly after one
    // another still differ.
    halvane::sysutil::Set_Clock([] {
        halvane::sysutil::Date_Time t = annealing_test::Fixed_Time();
        ++t.millisecond;
        return t;
    });
    sa::Set_SimAnn_Seed(zero);
    EXPECT_NE(Draws(8), clocked);
    // An empty function takes the replacement away again; without this, later tests would go on
    // seeing the shifted time.
    halvane::sysutil::Set_Clock({});
    // The generator's range is half open: 0 may occur, 1 may not.
    for (float u : clocked) {
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
    }
}

}  // namespace
