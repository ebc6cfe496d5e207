// Bond distributions from hand-made coordination lists: groups measured from their first
// distance, species by symbol in any case, both orders of a pair, and the two table limits.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/atoms.h"
#include "linkval/report_capture.h"
#include "halvane/structure/coordination.h"
#include "tools/linkval/linkval_reports.h"

namespace {

namespace geo = halvane::geometry;
using linkval_test::Bond;

halvane::atoms::Atom_List_Type Atoms_Of(const std::vector<std::string>& symbols)
{
    std::vector<halvane::atoms::Atom_Type> v(symbols.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i].Chem_Symbol = symbols[i];
        v[i].Label = symbols[i] + std::to_string(i + 1);
    }
    return bremtok_test::List_Of(v);
}

// The listing of the routine over coordination lists holding the bonds, in their order.
std::string Distributions(const halvane::atoms::Atom_List_Type& atoms, const std::vector<Bond>& bonds, float dmax = 3.0f)
{
    linkval_test::Fill_Coordination(atoms, bonds, dmax);
    const std::string out =
        linkval_test::Written_On_Unit([&](int unit) { bremtok::linkval::Bond_Distributions(atoms, dmax, unit); });
    geo::Deallocate_Coordination_Info();
    return out;
}

const std::string Header = "\n  ---------------------------------------------\n  {--- BONDS DISTRIBUTIONS (UP TO  3.000 ) ---}\n"
                           "  ---------------------------------------------\n";

TEST(LinkvalBondDistributions, GroupsFromTheFirstDistanceAndBothOrders)
{
    // fe and FE are one species, Fe3+ and Fe2+ alike; O3 sees nothing but is counted as O.
    const auto atoms = Atoms_Of({"Fe", "O", "fe", "O"});
    const std::string got = Distributions(atoms, {{1, 2, 2.0012f}, {1, 2, 2.0f}, {3, 2, 2.0008f}, {2, 1, 2.0f}});
    EXPECT_EQ(got, Header +
                       "\n Bond type: FE - O       Num:    3\n  Num. Bonds         Distance\n"
                       "     2                  2.0000\n     1                  2.0012\n"
                       "\n Bond type: O  - FE      Num:    1\n  Num. Bonds         Distance\n"
                       "     1                  2.0000\n");
}

TEST(LinkvalBondDistributions, NothingForNoAtomsAndTheLimits)
{
    EXPECT_EQ(Distributions(Atoms_Of({}), {}), "");

    // A 21st species stops before any pair.
    std::vector<std::string> many;
    for (int k = 0; k < 21; ++k) many.push_back(std::string(1, static_cast<char>('A' + k)) + "a");
    EXPECT_EQ(Distributions(Atoms_Of(many), {{1, 2, 2.0f}}),
              Header + "\nOverflow the number of different species the program can use\n");

    // 8001 distances of one pair: the blocks before it stay, the routine stops there.
    std::vector<Bond> bonds = {{1, 1, 1.5f}};
    for (int k = 0; k < 8001; ++k) bonds.push_back({2, 3, 2.0f + 0.0001f * static_cast<float>(k % 50)});
    const std::string got = Distributions(Atoms_Of({"Na", "Cl", "Cl"}), bonds, 8.1f);
    EXPECT_EQ(got.substr(0, got.find("\n Bond type: CL")),
              "\n  ---------------------------------------------\n  {--- BONDS DISTRIBUTIONS (UP TO  8.100 ) ---}\n"
              "  ---------------------------------------------\n"
              "\n Bond type: NA - NA      Num:    1\n  Num. Bonds         Distance\n     1                  1.5000\n"
              "Overflow the number of distances the program can handle:   8000\n\n");
}

}  // namespace
