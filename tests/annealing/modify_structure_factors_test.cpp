// The refresh after some atoms moved equals a rebuild; codes and radiations as the set-up reads them.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annealing/sf_models.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"

namespace {

using namespace halvane::sfac;
using bremtok_test::sf::Model;

Model Model_Named(const std::string& name, const std::string& radiation)
{
    for (Model m : bremtok_test::sf::Models())
        if (m.name == name && m.radiation == radiation) return m;
    ADD_FAILURE() << "no model " << name;
    return {};
}

std::vector<float> Moduli(const Model& m)
{
    std::vector<float> f;
    for (const auto& r : m.reflections.Ref) f.push_back(r.Fcalc);
    return f;
}

// A full build and calculation, for comparison.
std::vector<float> Rebuilt(Model m, const std::string& mode)
{
    const auto g = m.group();
    Setup_Structure_Factor_Tables(m.reflections, m.atoms, g, mode, 0.70932f);
    Calc_Structure_Factors(m.atoms, g, m.reflections, mode, 0.70932f);
    return Moduli(m);
}

void Expect_Same(const std::vector<float>& a, const std::vector<float>& b, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size());
    float top = 0;
    for (float v : b) top = std::max(top, v);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-6 * top) << what << " reflection " << i + 1;
}

struct Move_Case {
    const char* code;
    bool moves_position;
};

TEST(ModifyStructureFactors, RefreshAfterOneMoveEqualsARebuild)
{
    for (const Move_Case& c : {Move_Case{"CO", true}, Move_Case{"co", true}, Move_Case{"Thermal", false}}) {
        Model m = Model_Named("P212121", "xray");
        const auto g = m.group();
        Rebuilt(m, "XRA");  // the tables of the unmoved model
        halvane::atoms::Atom_Type& a = m.atoms.Atoms[1];
        if (c.moves_position) a.X = {a.X[0] + 0.013f, a.X[1] - 0.021f, a.X[2] + 0.007f};
        else a.Biso += 0.7f;
        const int moved[] = {2, 3};
        Modify_Structure_Factors(m.reflections, m.atoms, g, moved, 1, c.code);
        Expect_Same(Moduli(m), Rebuilt(m, "XRA"), c.code);
    }
}

// Each atom of every model moved in turn (aniso, centred, a centre off the origin, three
// radiations): the refreshed moduli and parts equal a rebuild's.
TEST(ModifyStructureFactors, EachAtomOfEveryModelMovedEqualsARebuild)
{
    for (Model m : bremtok_test::sf::Models()) {
        const auto g = m.group();
        Rebuilt(m, m.mode());
        for (int j = 1; j <= m.atoms.Num_Atoms; ++j) {
            halvane::atoms::Atom_Type& a = m.atoms.Atoms[static_cast<std::size_t>(j - 1)];
            a.X = {a.X[0] + 0.011f * j, a.X[1] - 0.017f, a.X[2] + 0.005f};
            const int moved[] = {j, j};  // an atom listed twice counts once
            Modify_Structure_Factors(m.reflections, m.atoms, g, moved, 2, "CO", m.mode());
            std::vector<float> parts;
            for (const auto& r : m.reflections.Ref) parts.insert(parts.end(), {r.F_Real, r.F_Imag});
            const std::vector<float> f = Moduli(m);
            const std::vector<float> rebuilt = Rebuilt(m, m.mode());
            Expect_Same(f, rebuilt, m.name + " atom " + std::to_string(j));
            std::vector<float> rebuilt_parts;
            for (const auto& r : m.reflections.Ref) rebuilt_parts.insert(rebuilt_parts.end(), {r.F_Real, r.F_Imag});
            Expect_Same(parts, rebuilt_parts, m.name + " parts, atom " + std::to_string(j));
        }
    }
}

// Tables filled by another route since the last summation: the refresh sums them all again.
TEST(ModifyStructureFactors, TablesFilledSinceAreSummedAgain)
{
    Model m = Model_Named("P212121", "xray");
    const auto g = m.group();
    Rebuilt(m, "XRA");
    for (auto& a : m.atoms.Atoms) a.Biso += 1.5f;
    Fill_TJH_Table(m.reflections, m.atoms);
    Modify_Structure_Factors(m.reflections, m.atoms, g, {}, 0, "CO", "XRA");
    const std::vector<float> f = Moduli(m);
    Expect_Same(f, Rebuilt(m, "XRA"), "refilled");
}

TEST(ModifyStructureFactors, NoAtomsStillSumsAgain)
{
    Model m = Model_Named("P212121", "xray");
    const auto g = m.group();
    const std::vector<float> before = Rebuilt(m, "XRA");
    for (auto& r : m.reflections.Ref) r.Fcalc = -1.0f;
    Modify_Structure_Factors(m.reflections, m.atoms, g, {}, 0, std::nullopt, "XRA");
    Expect_Same(Moduli(m), before, "empty list");
}

struct Radiation_Case {
    std::optional<std::string> radiation;
    bool neutron_sum;  // else X-ray sum; an unknown code sums nothing
    bool sums = true;
};

TEST(ModifyStructureFactors, RadiationIsReadAsTheSetUpReadsIt)
{
    Model m = Model_Named("P4n", "neutron");
    const auto g = m.group();
    const std::vector<float> neutrons = Rebuilt(m, "NUC");
    const std::vector<Radiation_Case> cases{{"NUC", true}, {"nuc", true}, {"NEU", true},  {"neutrons", true},
                                            {"XRA", false}, {"xra", false}, {std::nullopt, false}, {"ABC", false, false}};
    for (const Radiation_Case& c : cases) {
        Rebuilt(m, "NUC");
        for (auto& r : m.reflections.Ref) r.Fcalc = -1.0f;
        Modify_Structure_Factors(m.reflections, m.atoms, g, {}, 0, "CO", c.radiation);
        const std::string name = c.radiation.value_or("(none)");
        if (!c.sums) {
            for (const auto& r : m.reflections.Ref) EXPECT_EQ(r.Fcalc, -1.0f) << name;
        } else if (c.neutron_sum) {
            Expect_Same(Moduli(m), neutrons, name);
        } else {
            // X-ray sums over neutron tables: AF0 is zero, so every modulus is zero.
            for (const auto& r : m.reflections.Ref) EXPECT_EQ(r.Fcalc, 0.0f) << name;
        }
    }
    // The calculation reads its mode in the same way.
    for (const char* mode : {"NEU", "nuc", "Neutrons"}) {
        for (auto& r : m.reflections.Ref) r.Fcalc = -1.0f;
        Calc_Structure_Factors(m.atoms, g, m.reflections, mode);
        Expect_Same(Moduli(m), neutrons, mode);
    }
}

}  // namespace
