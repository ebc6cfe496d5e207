// The general cost function: a random walk of single, double and null moves, each incremental
// evaluation against a fresh full one; the parts of the sum; the resolution cut and the names
// of the configuration files.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_clearing.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "optimiser/cost_function.h"
#include "optimiser/cost_setup.h"
#include "optimiser/heatwalk_run.h"
#include "optimiser/observations.h"
#include "optimiser/optimiser_files.h"
#include "optimiser/output_files.h"
#include "optimiser/program_state.h"

namespace {

namespace opt = bremtok::optimiser;
namespace codes = halvane::codes;
using bremtok_test::Write_File;

// Rutile with F, distance restraints, bond valence, coordination and anti-bump costs; x of O,
// both B and the O occupancy free.
void Set_Up(const std::string& opti, const std::string& damin = "damin O O 2.6 4\n")
{
    // The opti text comes first and may carry further lines of its own, as the angle test does
    // with afix and tfix. The four vary lines give the four free parameters checked further down.
    Write_File("rw.kvf", optimiser_test::Rutile + opti +
                             "coor 6.0 3.0\n" + damin +
                             "dfix 1.95 0.02 Ti O\n"
                             "vary x_O 0.2 0.4 0.01\n"
                             "vary B_Ti 0.1 2.0 0.1\n"
                             "vary B_O 0.1 2.0 0.1\n"
                             "vary Occ_O 0.2 0.3 0.01\n");
    Write_File("rw.hkl", " 1 1 0 40 1\n 1 0 1 30 1\n 2 0 0 10 1\n 1 1 1 20 1\n 2 1 0 5 1\n 2 1 1 25 1\n 2 2 0 8 1\n"
                         " 0 0 2 6 1\n 3 1 0 9 1\n 3 0 1 7 1\n 1 1 2 11 1\n 3 2 1 4 1\n 0 0 0 0 0\n");
    namespace sf = halvane::structure_files;
    // The program state is global and this helper runs several times in one test, so the lines of
    // the previous file are dropped before the next is read.
    opt::Kvf_Lines = {};
    sf::Read_Structure_File("rw.kvf", opt::Cell, opt::Space_Group, opt::Atoms, "KVF", std::nullopt, nullptr,
                            &opt::Kvf_Lines);
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on and is
    // reported as failed.
    ASSERT_FALSE(sf::Structure_File_Error) << sf::Structure_File_Message.str();
    // Room for eleven parameters per atom, 22 for the two atoms of rutile. The vectors must exist
    // before the vary lines are read into them.
    codes::Allocate_Parameter_Vectors(11 * opt::Atoms.Num_Atoms);
    opt::Readn_Set_CostFunctPars(opt::Kvf_Lines);
    ASSERT_FALSE(opt::Cost_Function_Setup.Cost_Error) << opt::Cost_Function_Setup.Cost_Error_Message;
    codes::Allocate_Restraints_File(opt::Kvf_Lines);
    // The count is global too. It goes back to zero before the vary lines are read, so that the
    // check for 4 concerns this file and not an earlier one.
    codes::Param_Count = 0;
    codes::Clear_Refinement_Codes(&opt::Atoms);
    codes::Read_Atom_Refinement_Codes(opt::Kvf_Lines, 1, opt::Kvf_Lines.Num_Lines, opt::Atoms, opt::Space_Group);
    ASSERT_EQ(codes::Param_Count, 4);
    // The error flag is cleared first, so that the assertion after the reading can only see a
    // failure of this reading.
    opt::Obs_Error = false;
    opt::Read_Observed_Reflections("rw.hkl", opt::Cell, opt::Space_Group, true, opt::Obs_Reflections);
    ASSERT_FALSE(opt::Obs_Error);
    const auto& c = opt::Cost_Function_Setup;
    // The tables are built from the reflection list, the atoms and the space group together, so
    // this step waits until all three have been read.
    halvane::sfac::Setup_Structure_Factor_Tables(opt::Obs_Reflections, opt::Atoms, opt::Space_Group, c.Radiation.str(),
                                                 c.Wavelength);
    halvane::sfac::Calc_Structure_Factors(opt::Atoms, opt::Space_Group, opt::Obs_Reflections, c.Radiation.str(),
                                          c.Wavelength);
    ASSERT_FALSE(halvane::sfac::SFac_Error);
}

// Anglesite with formal charges, as a kvf file without instructions.
const std::string Anglesite = "CELL 8.48 5.398 6.958 90 90 90\nSPGR P n m a\n"
                              "ATOM Pb  Pb  0.18820 0.25000 0.16700 0.7896 0.5 0.0 2.0\n"
                              "ATOM S   S   0.06300 0.25000 0.68600 0.7896 0.5 0.0 6.0\n"
                              "ATOM O1  O  -0.09500 0.25000 0.60000 0.7896 0.5 0.0 -2.0\n"
                              "ATOM O2  O   0.18100 0.25000 0.54300 0.7896 0.5 0.0 -2.0\n"
                              "ATOM O3  O   0.08500 0.02600 0.80600 0.7896 1.0 0.0 -2.0\n";

// A kvf file read into the program state with no free parameters, then the cost set-up.
void Read_Kvf(const std::string& name)
{
    namespace sf = halvane::structure_files;
    // Emptied for the same reason as in Set_Up. The restraint lines are not interpreted here: a
    // test that needs them allocates the restraints and reads the codes itself after this call.
    opt::Kvf_Lines = {};
    sf::Read_Structure_File(name, opt::Cell, opt::Space_Group, opt::Atoms, "KVF", std::nullopt, nullptr,
                            &opt::Kvf_Lines);
    ASSERT_FALSE(sf::Structure_File_Error) << sf::Structure_File_Message.str();
    codes::Allocate_Parameter_Vectors(11 * opt::Atoms.Num_Atoms);
    // With the count at zero no entry of the state vector belongs to a parameter, so the tests
    // that use this helper can pass a vector of zeros and keep the atoms as the file gives them.
    codes::Param_Count = 0;
    opt::Readn_Set_CostFunctPars(opt::Kvf_Lines);
}

using V3 = std::array<double, 3>;

// A copy of what one evaluation leaves in the global state: the cost terms, the moduli, the
// restraint distances and the neighbour lists. Copies are needed because the next evaluation
// writes over the same globals.
struct Snapshot {
    std::vector<float> values, fcalc, dcalc, neighbours;
    float cost = 0.0f;
};

// The total is handed in because the cost function returns it through its argument, while
// everything else is collected from the globals. It must be called before the next evaluation.
Snapshot Take(float cost)
{
    Snapshot s;
    s.cost = cost;
    s.values.assign(opt::Cost_Function_Setup.Cost_Value.begin(), opt::Cost_Function_Setup.Cost_Value.end());
    for (const auto& r : opt::Obs_Reflections.Ref) s.fcalc.push_back(r.Fcalc);
    // Restraints, atoms and neighbours are numbered from 1 in these tables, unlike the vectors
    // they are copied into.
    for (int i = 1; i <= codes::Distance_Restraint_Count; ++i) s.dcalc.push_back(codes::Distance_Restraints(i).Dcalc);
    const auto& ci = halvane::geometry::Coordination_Info;
    for (int j = 1; j <= ci.Atom_Count; ++j) {
        // Each atom's neighbour count goes in ahead of its distances. A neighbour gained or lost
        // then shows as a different count or a different total length, and cannot pass as a mere
        // shift of distances.
        s.neighbours.push_back(static_cast<float>(ci.Coordination_Number(j)));
        for (int k = 1; k <= ci.Coordination_Number(j); ++k) s.neighbours.push_back(ci.Coord_Distance(k, j));
    }
    return s;
}

// Compares two lists within a tolerance that is relative above 1 and absolute below: a value of
// 200 may differ by 2e-3, a value of 0.3 by 1e-5.
void Expect_Near(const std::vector<float>& a, const std::vector<float>& b, const char* what, int move)
{
    // The sizes are compared first because the loop indexes b with the length of a.
    ASSERT_EQ(a.size(), b.size()) << what << " move " << move;
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-5f * std::max(1.0f, std::abs(b[i]))) << what << " " << i << " move " << move;
}

// The walk runs with five cost terms at once, so that each of them has to follow a single moved
// parameter correctly. Errors of an incremental update would pile up over the moves, and comparing
// after each one shows the move at which the two ways part.
TEST(CombinedCost, IncrementalEqualsFullOverARandomWalk)
{
    bremtok_test::Work_Dir dir("optimiser_random_walk");
    bremtok_test::Console_Capture con;
    Set_Up("opti fobs-fcal 1 dis-restr 1 bond-valence 1 coordination 1 anti_bump 1\n");
    // A fixed seed repeats the same walk from run to run with the same standard library, so a
    // failing move number can be reproduced.
    std::mt19937 gen(20261228);
    std::uniform_int_distribution<int> pick(1, codes::Param_Count), kind(0, 9);
    // The state vector counts from 0 and the parameters from 1, so parameter k sits at k - 1. The
    // 80 places are more than the four parameters need, and the rest stay zero.
    std::vector<float> state(80, 0.0f);
    for (int k = 1; k <= codes::Param_Count; ++k) state[static_cast<std::size_t>(k - 1)] = codes::Param_Value(k);
    float cost = 0.0f;
    // An evaluation at the starting values comes first, so that the first move of the walk has a
    // previous state to differ from.
    opt::Combined_Cost_Function(state, cost);
    int incremental = 0;
    for (int move = 0; move < 1000; ++move) {
        // Of the ten equally likely values, 0 gives a null move, 1 a double move and the other
        // eight a single one.
        const int how = kind(gen);  // 0: nothing moves, 1: two parameters, else one
        const int moves = how == 0 ? 0 : how == 1 ? 2 : 1;
        for (int m = 0; m < moves; ++m) {
            // The two picks of a double move are independent and fall on the same parameter one
            // time in four. Only one value has then changed, but the move is not counted as a
            // single one.
            const int k = pick(gen);
            // Row 1 of the bounds holds the lower limit and row 2 the upper one, as given on the
            // vary lines: 0.2 and 0.4 for the x of O.
            const float lo = codes::Param_Bounds(1, k), hi = codes::Param_Bounds(2, k);
            state[static_cast<std::size_t>(k - 1)] = std::uniform_real_distribution<float>(lo, hi)(gen);
        }
        opt::Combined_Cost_Function(state, cost);
        incremental += moves == 1;
        // The result of the move is copied before the second call replaces it by the values of the
        // full evaluation.
        const Snapshot step = Take(cost);
        // The same state again moves nothing: a full evaluation.
        opt::Combined_Cost_Function(state, cost);
        const Snapshot full = Take(cost);
        Expect_Near(step.values, full.values, "cost values", move);
        Expect_Near(step.fcalc, full.fcalc, "F_Calc", move);
        Expect_Near(step.dcalc, full.dcalc, "restraints", move);
        Expect_Near(step.neighbours, full.neighbours, "neighbours", move);
        ASSERT_NEAR(step.cost, full.cost, 1e-5f * std::max(1.0f, full.cost)) << move;
    }
    // Eight moves in ten are single, about 800 of the 1000. The limit of 600 makes sure the walk
    // really exercised moves of one parameter and did not pass on null moves.
    EXPECT_GT(incremental, 600);
    EXPECT_FALSE(opt::Cost_Divisor_Error);
}

TEST(CombinedCost, WeightedSumOfTheParts)
{
    bremtok_test::Work_Dir dir("optimiser_parts");
    bremtok_test::Console_Capture con;
    // Weights 3 and 1 are normalised by their sum 4, giving 0.75 for C1 and 0.25 for C2.
    Set_Up("opti fobs-fcal 3 dis-restr 1\n");
    std::vector<float> state(80, 0.0f);
    for (int k = 1; k <= codes::Param_Count; ++k) state[static_cast<std::size_t>(k - 1)] = codes::Param_Value(k);
    float cost = 0.0f;
    opt::Combined_Cost_Function(state, cost);
    const auto& c = opt::Cost_Function_Setup;
    EXPECT_NEAR(c.Cost_Weight[1], 0.75f, 1e-6f);
    // The total is rebuilt from the separate terms, which are stored unweighted.
    EXPECT_NEAR(cost, 0.75f * c.Cost_Value[1] + 0.25f * c.Cost_Value[2], 1e-5f);
    // C2 by hand: Ti at the origin, O at (x, x, 0): d = x a sqrt(2).
    const float d = 0.30479f * 4.5937f * std::sqrt(2.0f);
    EXPECT_NEAR(c.Cost_Value[2], std::pow((1.95f - d) / 0.02f, 2.0f), 1e-3f);
    // C1 by hand from the moduli and the stored scale.
    double sf = 0, so = 0, sd = 0;
    for (const auto& r : opt::Obs_Reflections.Ref) sf += r.Fcalc, so += r.Fobs;
    for (const auto& r : opt::Obs_Reflections.Ref) sd += std::abs(r.Fobs - so / sf * r.Fcalc);
    EXPECT_NEAR(opt::Obs_Scale, so / sf, 1e-4 * so / sf);
    EXPECT_NEAR(c.Cost_Value[1], 100.0 * sd / so, 1e-3);
}

// Returns the unweighted anti-bump term, number 9, for the given damin lines at the starting
// structure. Everything is set up anew on each call, so the relations of one call do not add to
// those of the next.
float Anti_Bump_With(const std::string& damin)
{
    Set_Up("opti anti_bump 1\n", damin);
    std::vector<float> state(80, 0.0f);
    for (int k = 1; k <= codes::Param_Count; ++k) state[static_cast<std::size_t>(k - 1)] = codes::Param_Value(k);
    float cost = 0.0f;
    opt::Combined_Cost_Function(state, cost);
    return opt::Cost_Function_Setup.Cost_Value[9];
}

TEST(CombinedCost, AntiBumpPairsAndTerms)
{
    bremtok_test::Work_Dir dir("optimiser_bump");
    bremtok_test::Console_Capture con;
    // The same shortest distance and power are used for each pair, so the four results differ only
    // in which contacts they count and can be compared by adding them.
    const float tt = Anti_Bump_With("damin Ti Ti 3.0 6\n"), oo = Anti_Bump_With("damin O O 3.0 6\n"),
                to = Anti_Bump_With("damin Ti O 3.0 6\n"), both = Anti_Bump_With("damin Ti O 3.0 6\ndamin O O 3.0 6\n");
    EXPECT_GT(tt, 0.0f);
    EXPECT_GT(oo, 0.0f);
    // Ti-O also covers Ti-Ti and O-O, and adds the Ti-O contacts, each seen from both atoms.
    EXPECT_GT(to, tt + oo);
    // Every matching relation adds its own term.
    EXPECT_NEAR(both, to + oo, 1e-4f * both);
    // By hand: Ti has two Ti neighbours within 3.2, at +-c = 2.9587 (the body centre is at 3.57).
    EXPECT_NEAR(Anti_Bump_With("damin Ti Ti 3.0 1\n"), 2.0f * 3.0f / 2.9587f, 1e-5f);
}

// Signed torsion a-b-c-d in degrees, from -180 to 180. The points b and c must differ, as the axis
// between them is divided by its length, and neither a nor d may lie on that axis, where a plane
// normal vanishes.
double Dihedral(const V3& a, const V3& b, const V3& c, const V3& d)
{
    auto sub = [](const V3& p, const V3& q) { return V3{p[0] - q[0], p[1] - q[1], p[2] - q[2]}; };
    auto cross = [](const V3& p, const V3& q) {
        return V3{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    };
    auto dot = [](const V3& p, const V3& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; };
    const V3 b1 = sub(b, a), b2 = sub(c, b), b3 = sub(d, c);
    // The normals of the planes a-b-c and b-c-d; the torsion is the angle between them about the
    // axis b-c.
    const V3 n1 = cross(b1, b2), n2 = cross(b2, b3);
    const double l = std::sqrt(dot(b2, b2));
    // This vector is perpendicular to n1 and to the axis, and because the axis has unit length
    // here it is as long as n1. The two arguments of atan2 then carry the same factor, which
    // cancels, and their signs choose the quadrant.
    const V3 m = cross(n1, V3{b2[0] / l, b2[1] / l, b2[2] / l});
    return std::atan2(dot(m, n2), dot(n1, n2)) * 180.0 / M_PI;
}

// Angles and torsions through translated images, against plain Cartesian geometry.
TEST(CombinedCost, AngleAndTorsionRestraintsThroughImages)
{
    bremtok_test::Work_Dir dir("optimiser_angles");
    bremtok_test::Console_Capture con;
    // In the symmetry codes the digit before the point is the operator and the three after it are
    // cell translations counted from 5. O_1.556 is therefore O moved by one c, and Ti_1.656 is Ti
    // moved by one a and one c. The empty second argument leaves out the damin line.
    Set_Up("opti ang-restr 1 tor-restr 1\nafix 56 1 O Ti O_1.556\ntfix 60 1 O Ti O_1.556 Ti_1.656\n", "");
    ASSERT_EQ(codes::Angle_Restraint_Count, 1);
    ASSERT_EQ(codes::Torsion_Restraint_Count, 1);
    std::vector<float> state(80, 0.0f);
    for (int k = 1; k <= codes::Param_Count; ++k) state[static_cast<std::size_t>(k - 1)] = codes::Param_Value(k);
    // The first value is that of the file; the second moves x of O, so the restraints have to be
    // recalculated through the translated atoms too.
    for (double x : {0.30479, 0.28}) {
        state[0] = static_cast<float>(x);
        float cost = 0.0f;
        opt::Combined_Cost_Function(state, cost);
        const double a = 4.5937, c = 2.9587;
        // The four atoms in Cartesian coordinates. The cell is tetragonal, so its edges are the
        // axes and each fractional coordinate is simply multiplied by its edge.
        const V3 o{x * a, x * a, 0}, ti{0, 0, 0}, o2{x * a, x * a, c}, ti2{a, 0, c};
        const double lu = std::sqrt(2.0) * x * a, lv = std::sqrt(lu * lu + c * c);
        // Ti is the vertex. The image lies straight above O, so the cosine is the length Ti-O over
        // the length Ti-O image: at x = 0.30479 it is 1.980 / 3.560, about 56.2 degrees.
        EXPECT_NEAR(codes::Angle_Restraints(1).Angcalc, std::acos(lu / lv) * 180.0 / M_PI, 1e-3) << x;
        // Only the size of the torsion is compared here, so the sign convention does not matter;
        // the test on anglesite below checks the sign.
        EXPECT_NEAR(std::abs(codes::Torsion_Restraints(1).Angcalc), std::abs(Dihedral(o, ti, o2, ti2)), 1e-3) << x;
        const auto& v = opt::Cost_Function_Setup.Cost_Value;
        // Both restraints have a sigma of 1, so each term is simply the square of the deviation
        // from its target.
        EXPECT_NEAR(v[3], std::pow(56.0 - codes::Angle_Restraints(1).Angcalc, 2), 1e-2);
        EXPECT_NEAR(v[4], std::pow(60.0 - codes::Torsion_Restraints(1).Angcalc, 2), 1e-1);
    }
}

// Distances, angles and torsions of anglesite between atoms and symmetry images, placed by their
// symmetry codes, against gemmi. The torsion routine keeps the sign of the Z-matrix code, the
// opposite of gemmi's.
TEST(CombinedCost, RestraintGeometryThroughImagesAsGemmi)
{
    bremtok_test::Work_Dir dir("optimiser_geometry");
    bremtok_test::Console_Capture con;
    // This file without restraints is read first for its space group: the symmetry codes of the
    // real file cannot be written until the operators and their numbers are known.
    Write_File("g0.kvf", Anglesite);
    Read_Kvf("g0.kvf");
    // Each image as this group's operator number and translation code.
    auto code = [&](std::istringstream& w) {
        std::string label;
        int r[9], t_cell[3];
        float t[3];
        w >> label;
        for (int& v : r) w >> v;
        for (float& v : t) w >> v;
        for (int& v : t_cell) w >> v;
        const auto& ops = opt::Space_Group.Ops;
        for (std::size_t n = 0; n < ops.size(); ++n) {
            bool same = true;
            int shift[3];
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) same = same && ops[n].Rot[i][j] == r[3 * i + j];
                // Two descriptions of one operation may differ by whole cells in the translation.
                // With t = -0.5 against 0.5 in the group, d is -1, the operator still matches, and
                // the -1 is carried into the cell code.
                const float d = t[i] - ops[n].Tr[i];
                shift[i] = static_cast<int>(std::lround(d));
                same = same && std::abs(d - static_cast<float>(shift[i])) < 1e-5f;
            }
            if (!same) continue;
            std::string c = label + "_" + std::to_string(n + 1) + ".";
            // A digit of 5 means no shift. A cell shift of 1 with an operator shift of -1 gives 5
            // again. Each sum has to stay from 0 to 9 to remain a single digit.
            for (int i = 0; i < 3; ++i) c += std::to_string(5 + t_cell[i] + shift[i]);
            return c;
        }
        // An operation not found fails the test without ending it; the bare label keeps the
        // restraint line complete.
        ADD_FAILURE() << "no operator for " << label;
        return label;
    };
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/pbso4_geometry.txt");
    std::string restraints;
    std::vector<std::pair<std::string, double>> expected;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string kind;
        double v;
        // A line whose second word is no number is skipped, which covers blank lines, and so is
        // one that starts with a hash sign. The stream is tested first, so kind is not empty when
        // its first letter is looked at.
        if (!(w >> kind >> v) || kind[0] == '#') continue;
        const int n = kind == "dist" ? 2 : kind == "angle" ? 3 : 4;
        std::string label;
        double skip;
        w >> label;  // the first atom stays where it is
        // The fifteen numbers are the matrix, translation and cell of the first atom, which the
        // restraint line gives by its label alone.
        for (int k = 0; k < 15; ++k) w >> skip;
        std::string words = label;
        for (int k = 1; k < n; ++k) words += " " + code(w);
        // The targets 1 and 100 and the sigma 1 are placeholders: the test compares the calculated
        // distances and angles, not the cost they lead to.
        restraints += (n == 2 ? "dfix 1 1 " : n == 3 ? "afix 100 1 " : "tfix 100 1 ") + words + "\n";
        expected.emplace_back(kind, v);
    }
    // An unreadable fixture would leave the list empty and the comparisons below without work;
    // this count, six of each kind, stops the test instead.
    ASSERT_EQ(expected.size(), 18u);
    Write_File("g.kvf", Anglesite + "opti dis-restr 1 ang-restr 1 tor-restr 1\n" + restraints);
    Read_Kvf("g.kvf");
    codes::Allocate_Restraints_File(opt::Kvf_Lines);
    codes::Clear_Refinement_Codes(&opt::Atoms);
    codes::Read_Atom_Refinement_Codes(opt::Kvf_Lines, 1, opt::Kvf_Lines.Num_Lines, opt::Atoms, opt::Space_Group);
    ASSERT_EQ(codes::Distance_Restraint_Count, 6);
    ASSERT_EQ(codes::Angle_Restraint_Count, 6);
    ASSERT_EQ(codes::Torsion_Restraint_Count, 6);
    std::vector<float> state(80, 0.0f);
    float cost = 0.0f;
    opt::Combined_Cost_Function(state, cost);
    int d = 0, a = 0, t = 0;
    // The restraints were written in the order of the fixture, so the separate counters pair the
    // n-th distance, angle or torsion of the list with the n-th restraint of its own table.
    for (const auto& [kind, v] : expected) {
        if (kind == "dist") EXPECT_NEAR(codes::Distance_Restraints(++d).Dcalc, v, 1e-4 * std::max(1.0, v)) << d;
        else if (kind == "angle") EXPECT_NEAR(codes::Angle_Restraints(++a).Angcalc, v, 2e-3) << a;
        else EXPECT_NEAR(codes::Torsion_Restraints(++t).Angcalc, v, 2e-3) << t;
    }
}

// The species number (from 1) of an element in the bond-valence configuration.
int Species_Number(const std::string& element)
{
    const auto& bv = opt::Cost_Function_Setup.BV_Config;
    for (int k = 1; k <= bv.Num_Species; ++k) {
        const std::string& s = bv.Species[static_cast<std::size_t>(k - 1)];
        if (halvane::strings::L_Case(s.substr(0, element.size())) == halvane::strings::L_Case(element) &&
            !std::isalpha(static_cast<unsigned char>(s[element.size()])))
            return k;
    }
    // The test fails here, but species 1 is returned so that the caller's table index stays within
    // range.
    ADD_FAILURE() << "no species " << element;
    return 1;
}

// Bond-valence sums over the neighbours the cost function finds (within 3.0 A, radii tolerance
// wide open) with pymatgen's parameters, against its calculate_bv_sum.
TEST(CombinedCost, BondValenceSumsAsPymatgen)
{
    bremtok_test::Work_Dir dir("optimiser_bvs");
    bremtok_test::Console_Capture con;
    namespace bv = halvane::bond_valence;
    const std::map<std::string, std::string> structures{
        {"rutile", optimiser_test::Rutile},
        {"anglesite", Anglesite}};
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/bvs_pymatgen.txt");
    int sums = 0;
    auto& c = opt::Cost_Function_Setup;
    // The fixture is worked through in order. A structure line sets up the crystal, the pair lines
    // then put the reference parameters over those of the set-up, and the sum lines compare. Pairs
    // have to stand before the sums of their structure.
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "structure") {
            std::string name;
            w >> name;
            // The limits of 3.0 A and 50 let the distance alone decide which neighbours count.
            Write_File("b.kvf", structures.at(name) + "opti bond-valence 1\ndmax 3.0\ntol 50\n");
            Read_Kvf("b.kvf");
            ASSERT_FALSE(c.Cost_Error) << c.Cost_Error_Message;
        } else if (key == "pair") {
            std::string cation, anion;
            float r0, b0;
            w >> cation >> anion >> r0 >> b0;
            const int i = Species_Number(cation), a = Species_Number(anion);
            // The tables are indexed by two species in either order, so both places are written.
            bv::Pair_D0(i, a) = bv::Pair_D0(a, i) = r0;
            bv::Pair_B0(i, a) = bv::Pair_B0(a, i) = b0;
        } else if (key == "sum") {
            int atom;
            double v;
            w >> atom >> v;
            // The first atom of each structure triggers the evaluation, which finds the
            // neighbours, and then the sums of all atoms at once. The later sum lines read the
            // stored result.
            if (atom == 1) {
                std::vector<float> state(80, 0.0f);
                float cost = 0.0f;
                opt::Combined_Cost_Function(state, cost);
                bv::Calc_BVS(c.BV_Config, halvane::io::Console_Out);
            }
            EXPECT_NEAR(bv::BVS_Last.atoms[static_cast<std::size_t>(atom - 1)].sum, v, 1e-4 * v) << line;
            ++sums;
        }
    }
    // Two atoms of rutile and five of anglesite. Without this count a missing fixture would pass
    // unnoticed.
    EXPECT_EQ(sums, 7);
}

// The total of rutile's bond-valence and Coulomb terms, pymatgen's C5 and C6 over the same
// neighbours, radii and parameters, weighed with the normalised weights worked by hand. With both
// bond-valence and bvs_coulomb named the bond-valence term counts once, as listed.
TEST(CombinedCost, BondValenceAndCoulombTermsInTheTotal)
{
    bremtok_test::Work_Dir dir("optimiser_bv_total");
    bremtok_test::Console_Capture con;
    namespace bv = halvane::bond_valence;
    std::map<std::string, float> radius;
    std::string cation, anion;
    float r0 = 0.0f, b0 = 0.0f;
    double c5 = 0.0, c6 = 0.0;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/bvs_cost_terms.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "radius") {
            std::string el;
            w >> el;
            w >> radius[el];
        } else if (key == "pair") {
            w >> cation >> anion >> r0 >> b0;
        } else if (key == "c5") {
            w >> c5;
        } else if (key == "c6") {
            w >> c6;
        }
    }
    // These checks make sure the fixture was read: with c5 or c6 left at zero the relative
    // tolerances below would be zero as well.
    ASSERT_EQ(radius.size(), 2u);
    ASSERT_GT(c5, 1.0);
    ASSERT_GT(c6, 1.0);
    // The weights worked by hand. In the last case bvs_coulomb brings its own bond-valence weight
    // 1, which replaces the 2, so the divisor is 1 + 4 = 5 and not 7.
    const struct {
        const char* opti;
        double w5, w6;
    } cases[] = {
        {"opti bond-valence 1", 1.0, 0.0},
        {"opti bvs_coulomb 1 3", 0.25, 0.75},
        {"opti bond-valence 0.4 bvs_coulomb 0.4 0.6", 0.4, 0.6},
        {"opti bond-valence 2 bvs_coulomb 1 4", 0.2, 0.8},
    };
    auto& c = opt::Cost_Function_Setup;
    for (const auto& k : cases) {
        Write_File("t.kvf", optimiser_test::Rutile + k.opti + "\ndmax 3.0\ntol 50\n");
        Read_Kvf("t.kvf");
        ASSERT_FALSE(c.Cost_Error) << c.Cost_Error_Message;
        // Radii and pair parameters are replaced after Read_Kvf, since each set-up fills them in
        // again, and before the evaluation that uses them.
        for (const auto& [el, r] : radius) c.BV_Config.Radius[static_cast<std::size_t>(Species_Number(el) - 1)] = r;
        const int i = Species_Number(cation), a = Species_Number(anion);
        bv::Pair_D0(i, a) = bv::Pair_D0(a, i) = r0;
        bv::Pair_B0(i, a) = bv::Pair_B0(a, i) = b0;
        std::vector<float> state(80, 0.0f);
        float cost = 0.0f;
        opt::Combined_Cost_Function(state, cost);
        EXPECT_NEAR(c.Cost_Value[5], c5, 2e-4 * c5) << k.opti;
        // Without bvs_coulomb the Coulomb term is not part of the cost, so its value is compared
        // just where it has a weight.
        if (k.w6 > 0.0) { EXPECT_NEAR(c.Cost_Value[6], c6, 2e-4 * c6) << k.opti; }
        const double total = k.w5 * c5 + k.w6 * c6;
        EXPECT_NEAR(cost, total, 2e-4 * total) << k.opti;
    }
}

TEST(CombinedCost, NoObservationsIsAnErrorNotNaN)
{
    bremtok_test::Work_Dir dir("optimiser_no_obs");
    bremtok_test::Console_Capture con;
    Set_Up("opti f2obs-f2cal 1\n");
    // The sum of the observations is the divisor of this cost. Clearing it after the set-up gives
    // the state of a run without observations while the reflections stay in place.
    opt::Sum_Obs = 0.0f;
    opt::Cost_Divisor_Error = false;
    std::vector<float> state(80, 0.0f);
    float cost = 1.0f;
    opt::Combined_Cost_Function(state, cost);
    EXPECT_TRUE(opt::Cost_Divisor_Error);
    EXPECT_TRUE(std::isfinite(cost));
    // The flag is global and is cleared again for the tests that follow in the same process.
    opt::Cost_Divisor_Error = false;
}

// The file's anglesite against cctbx's neutron moduli of it: C1 and C0 (on the squares) vanish
// and every scaled modulus matches.
TEST(CombinedCost, AnglesiteModuliAsCctbx)
{
    bremtok_test::Work_Dir dir("optimiser_pbso4");
    bremtok_test::Console_Capture con;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/pbso4_neutron_f.hkl");
    std::string f, f2, line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        int h, k, l;
        double v, s;
        w >> h >> k >> l >> v >> s;
        f += line + "\n";
        std::ostringstream sq;
        // The squares get the sigma 2 F sigma(F): F = 10 with 0.1 becomes 100 with 2. Nine digits
        // are written because the default six would round the squares more coarsely than the
        // moduli.
        sq << h << ' ' << k << ' ' << l << ' ' << std::setprecision(9) << v * v << ' ' << 2 * v * s << "\n";
        f2 += sq.str();
    }
    // The same data are refined against twice, first as moduli with cost 1 and then as squares
    // with cost 0.
    for (int squares = 0; squares < 2; ++squares) {
        Write_File("pb.kvf", Anglesite + (squares != 0 ? "opti f2obs-f2cal\n" : "opti fobs-fcal\n"));
        Write_File("pb.hkl", squares != 0 ? f2 : f);
        // The kvf file comes before the reflections, whose reading takes the cell and the space
        // group from it.
        Read_Kvf("pb.kvf");
        opt::Obs_Error = false;
        opt::Read_Observed_Reflections("pb.hkl", opt::Cell, opt::Space_Group, true, opt::Obs_Reflections);
        ASSERT_FALSE(opt::Obs_Error);
        ASSERT_EQ(opt::Obs_Reflections.Nref, 186);
        const auto& c = opt::Cost_Function_Setup;
        halvane::sfac::Setup_Structure_Factor_Tables(opt::Obs_Reflections, opt::Atoms, opt::Space_Group,
                                                     c.Radiation.str(), c.Wavelength);
        std::vector<float> state(80, 0.0f);
        float cost = 0.0f;
        opt::Combined_Cost_Function(state, cost);
        EXPECT_LT(c.Cost_Value[static_cast<std::size_t>(squares != 0 ? 0 : 1)], 0.01f) << squares;
        for (const auto& r : opt::Obs_Reflections.Ref) {
            // In the second pass the scale applies to the squares, so it multiplies Fcalc squared
            // and is not itself squared.
            const float calc = squares != 0 ? opt::Obs_Scale * r.Fcalc * r.Fcalc : opt::Obs_Scale * r.Fcalc;
            ASSERT_NEAR(calc, r.Fobs, 2e-4f * std::max(1.0f, r.Fobs)) << r.Hkl[0] << r.Hkl[1] << r.Hkl[2];
        }
    }
}

// Cost 0 of the shared thpp model on its real data against numpy on cctbx's F^2 of the same
// model (anisotropic, no dispersion), and the scaled squares themselves.
TEST(CombinedCost, ThppSquaresOnItsDataAsCctbxAndNumpy)
{
    bremtok_test::Work_Dir dir("optimiser_thpp_c0");
    bremtok_test::Console_Capture con;
    namespace sf = halvane::structure_files;
    sf::Read_Structure_File(optimiser_test::Shared_Structure("thpp.cif"), opt::Cell, opt::Space_Group, opt::Atoms,
                            "CIF");
    ASSERT_FALSE(sf::Structure_File_Error) << sf::Structure_File_Message.str();
    ASSERT_EQ(opt::Atoms.Num_Atoms, 18);
    // An implication: an atom that is anisotropic must hold its displacement parameters as beta,
    // while other atoms pass whatever their kind.
    for (const auto& a : opt::Atoms.Atoms)
        EXPECT_TRUE(a.Thermal_Kind != "aniso" || a.U_Kind == "beta") << a.Label.str();
    codes::Allocate_Parameter_Vectors(11 * opt::Atoms.Num_Atoms);
    codes::Param_Count = 0;
    // A CIF has no cost lines, so they are given directly.
    opt::Readn_Set_CostFunctPars(optimiser_test::Lines({"opti f2obs-f2cal 1", "radiation x-rays"}));
    opt::Obs_Error = false;
    opt::Read_Observed_Reflections(optimiser_test::Shared_Structure("thpp.hkl"), opt::Cell, opt::Space_Group, true,
                                   opt::Obs_Reflections);
    ASSERT_FALSE(opt::Obs_Error);
    halvane::sfac::Setup_Structure_Factor_Tables(opt::Obs_Reflections, opt::Atoms, opt::Space_Group, "XRA");
    ASSERT_FALSE(halvane::sfac::SFac_Error);
    std::vector<float> state(80, 0.0f);
    float cost = 0.0f;
    opt::Combined_Cost_Function(state, cost);
    // The scaled squares are filed by their indices, so the fixture may list some of the
    // reflections in an order of its own.
    std::map<std::array<int, 3>, float> calc;
    for (const auto& r : opt::Obs_Reflections.Ref) calc[{r.Hkl[0], r.Hkl[1], r.Hkl[2]}] = opt::Obs_Scale * r.Fcalc * r.Fcalc;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/thpp_cost0.txt");
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "count") {
            int n;
            w >> n;
            ASSERT_EQ(opt::Obs_Reflections.Nref, n);
        } else if (key == "c0") {
            double v;
            w >> v;
            EXPECT_NEAR(opt::Cost_Function_Setup.Cost_Value[0], v, 1e-4 * v);
            EXPECT_NEAR(cost, v, 1e-4 * v);
        } else if (key == "fc2") {
            std::array<int, 3> h;
            double v;
            w >> h[0] >> h[1] >> h[2] >> v;
            // The presence of the indices is asserted first, because looking up a missing key in
            // the map would add it with the value zero.
            ASSERT_EQ(calc.count(h), 1u) << line;
            // The small absolute part keeps the tolerance from vanishing for very weak
            // reflections.
            EXPECT_NEAR(calc[h], v, 1e-4 * v + 1e-5) << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

TEST(ResolutionCut, KeepsTheFirstBeyondAndWholeGroupsOnly)
{
    bremtok_test::Console_Capture con;
    opt::Listing_Unit = halvane::io::Console_Out;  // the listing copy goes to the console too
    auto& r = opt::Obs_Reflections;
    r.Nref = 4;
    r.Ref.assign(4, {});
    // One observation is negative on purpose: the sum expected below is 1 + 2 + 4 = 7, so its
    // modulus is what counts.
    const float stl[] = {0.1f, 0.2f, 0.3f, 0.4f}, fo[] = {1.0f, -2.0f, 4.0f, 8.0f};
    for (int i = 0; i < 4; ++i) r.Ref[static_cast<std::size_t>(i)].Stl = stl[i], r.Ref[static_cast<std::size_t>(i)].Fobs = fo[i];
    // smax = 0.505 / 2 = 0.2525: reflection 3 is the first beyond, and kept.
    opt::Cut_To_Resolution(2.0f, false);
    EXPECT_EQ(r.Nref, 3);
    EXPECT_EQ(opt::Num_Selected, 3);
    EXPECT_FLOAT_EQ(opt::Sum_Obs, 7.0f);
    EXPECT_TRUE(optimiser_test::Has(con.text(), "\n => Number of reflections to consider:     3\n    Resolution:   2.0000"));

    // The first cut has left three reflections, so the count and the list are brought back to four
    // for the cut with groups.
    r.Nref = 4;
    r.Ref.resize(4);
    auto group = [](std::vector<int> m, float g) {
        opt::Observation_Group_Type t;
        t.Num_Members = static_cast<int>(m.size());
        t.Member_Refl = m;
        t.G_Obs = g;
        return t;
    };
    // The second group's last member is kept but its first is not: the group goes.
    opt::Obs_Groups.Groups = {group({1}, 5.0f), group({4, 2}, 6.0f), group({3}, 7.0f)};
    opt::Obs_Groups.Num_Groups = 3;
    // With groups the sum is taken over G_Obs of the groups that stay, here 5 from the first one,
    // and no longer over the single reflections.
    opt::Cut_To_Resolution(2.0f, true);
    EXPECT_EQ(opt::Obs_Groups.Num_Groups, 1);
    EXPECT_FLOAT_EQ(opt::Sum_Obs, 5.0f);
    EXPECT_TRUE(optimiser_test::Has(con.text(), " => Number of Observations to consider:     1"));
    // The listing unit is global, so it is pointed away from the console again.
    opt::Listing_Unit = 1;
}

TEST(ConfigurationFiles, TwoDigitsThenAsManyAsNeeded)
{
    opt::Code = "xx";
    EXPECT_EQ(opt::Configuration_File_Name(1), "xx_sol01.kvf");
    // The last number that fills two digits and the first that needs three: the width is a
    // minimum, and nothing is cut off.
    EXPECT_EQ(opt::Configuration_File_Name(99), "xx_sol99.kvf");
    EXPECT_EQ(opt::Configuration_File_Name(100), "xx_sol100.kvf");
}

TEST(ViewerCommands, SplitAtSemicolonsAndKeptWhole)
{
    // Blanks on either side of a semicolon stay with their command, the last command needs no
    // semicolon after it, and the row of 40 letters shows that a long one is not shortened.
    const auto c = opt::Split_Commands("  box 0 1 0 1 0 1; conn Si O 0.0 1.8;poly Si ; " + std::string(40, 'x'));
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], "  box 0 1 0 1 0 1");
    EXPECT_EQ(c[1], " conn Si O 0.0 1.8");
    EXPECT_EQ(c[2], "poly Si ");
    EXPECT_EQ(c[3], " " + std::string(40, 'x'));
}

}  // namespace
