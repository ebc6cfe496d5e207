// fourier on damaged copies of the shipped PbSO4 job: an empty or unreadable reflection file, a
// command file that cannot be read or holds a wrong line. Each ends with status 1 and its
// reason on the console (the line named where there is one), and the maps, peaks and exports of
// an earlier good run stay as they were; the listing says that the run finished in error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"

namespace {

std::string Example(const std::string& name)
{
    return bremtok_test::Read_File(std::string(BREMTOK_SOURCE) + "/examples/fourier/" + name);
}

TEST(FourierDamagedInput, ReflectionsAndCommandsThatCannotBeReadAreRefused)
{
    using bremtok_test::As_Directory;
    using bremtok_test::Failing_On_Read;
    const std::string inp = Example("pbso4.inp"), fou = Example("pbso4.fou");
    const auto edited = [&](const std::string& from, const std::string& to) { return bremtok_test::Edited(inp, {{from, to}}); };
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"empty_reflection_file", {{"pbso4.inp", inp}, {"pbso4.fou", ""}}, {"pbso4"},
         " => Message Error: No reflection read from the reflections file pbso4.fou"},
        {"only_comments", {{"pbso4.inp", inp}, {"pbso4.fou", "! nothing but a heading\n"}}, {"pbso4"},
         " => Message Error: No reflection read from the reflections file pbso4.fou"},
        {"reflections_a_directory", {{"pbso4.inp", inp}, {"pbso4.fou", As_Directory}}, {"pbso4"},
         " => Message Error: Opening the HKL - F's Data File: pbso4.fou (pbso4.fou is a directory, not a file)"},
        {"reflections_fail_on_read", {{"pbso4.inp", inp}, {"pbso4.fou", Failing_On_Read}}, {"pbso4"},
         " => Message Error: Opening the HKL - F's Data File: pbso4.fou (The file pbso4.fou cannot be read (Input/output error))"},
        {"cell_short", {{"pbso4.inp", edited("6.9580 90.0000 90.0000 90.0000", "6.9580")}, {"pbso4.fou", fou}}, {"pbso4"},
         " => Message Error: Cell Parameters in Input File"},
        {"atom_without_z", {{"pbso4.inp", edited("atom O2 0.181 0.25 0.543", "atom O2 0.181 0.25")}, {"pbso4.fou", fou}},
         {"pbso4"}, " => Message Error: Coordinates of the atom are wrong: pbso4.inp, line 7: \"O2 0.181 0.25\" ends before item 4 (z)"},
        {"commands_a_directory", {{"pbso4.inp", As_Directory}, {"pbso4.fou", fou}}, {"pbso4"},
         "Opening the Input Control File: pbso4.inp is a directory, not a file"},
        {"commands_fail_on_read", {{"pbso4.inp", Failing_On_Read}, {"pbso4.fou", fou}}, {"pbso4"},
         "Opening the Input Control File: The file pbso4.inp cannot be read (Input/output error)"},
    };
    for (auto c : cases) {
        // The listing of the failed run takes the earlier one's place (it says so, below).
        c.inputs.emplace_back("pbso4.fout", "an earlier listing\n");
        bremtok_test::Check_Damaged_Run(BREMTOK_FOURIER, c,
                                        {{"pbso4.pks", "good peaks\n"}, {"pbso4.pgrid", "good grid\n"},
                                         {"pbso4.vts", "good vts\n"}, {"pbso4.pdb", "good pdb\n"}});
    }
}

TEST(FourierDamagedInput, TheListingOfAFailedRunSaysSo)
{
    bremtok_test::Work_Dir dir("fourier_damaged_listing");
    bremtok_test::Write_File("pbso4.inp", Example("pbso4.inp"));
    bremtok_test::Write_File("pbso4.fou", "");
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_FOURIER, "pbso4"}, {dir.path().string(), "", {}});
    EXPECT_EQ(r.status, 1);
    const std::string listing = bremtok_test::Read_File("pbso4.fout");
    EXPECT_NE(listing.find(" => Message Error: No reflection read from the reflections file pbso4.fou"), std::string::npos);
    EXPECT_NE(listing.find("Fourier Program finished in Error"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("finished OK"), std::string::npos);
}

}  // namespace
