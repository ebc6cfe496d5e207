// Linkval as a process on CIF files whose operators are about another origin than their
// group's reference setting: the group is named as cctbx names it, and the listing says the
// atoms were moved to the setting's origin.
#include <gtest/gtest.h>

#include <string>

#include "linkval/linkval_process.h"

namespace {

using linkval_test::Has;
using linkval_test::Run_Linkval;

TEST(LinkvalShiftedOrigin, GroupsAreIdentifiedWithTheirChangeOfOrigin)
{
    // Numbers as cctbx's space_group_info gives them (tests/phasemill/fixtures/groups/groups.txt).
    const struct {
        const char* file;
        const char* number;
        const char* symbol;
    } cases[] = {
        {"geo2_operators.cif", "154", "P 32 2 1"},
        {"pdo_operators.cif", "131", "P 42/m m c"},
        {"beryl_operators.cif", "192", "P 6/m c c"},
    };
    const std::string folder = std::string(BREMTOK_SOURCE) + "/tests/phasemill/fixtures/groups/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bremtok_test::Work_Dir dir("linkval_shifted_origin");
        bremtok_test::Write_File(c.file, bremtok_test::Read_File(folder + c.file));
        const auto p = Run_Linkval({c.file});
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        const std::string listing = bremtok_test::Read_File(stem + ".bvs");
        EXPECT_TRUE(Has(listing, std::string(" =>   Number of Space group: ") + c.number)) << p.out;
        EXPECT_TRUE(Has(listing, std::string(" =>  Hermann-Mauguin Symbol: ") + c.symbol)) << listing;
        EXPECT_TRUE(Has(listing, std::string("to the origin of ") + c.symbol +
                                     ": the operators of the file are about another origin"))
            << listing;
    }
}

}  // namespace
