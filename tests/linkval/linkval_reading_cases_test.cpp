// Linkval on the files the reading layer mends: a title holding a cell's words, labels longer
// than five characters, a kvf saved without its last line end, and an instruction value that is
// no number. Each run as a user runs it, the listing read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "linkval/linkval_process.h"

namespace {

using bremtok_test::Read_File;
using bremtok_test::Write_File;
using linkval_test::Has;
using linkval_test::Run_Linkval;

const std::string Barite = "CELL 8.884 5.457 7.157 90 90 90\nSPGR P n m a\n"
                           "ATOM Ba1 Ba2+ 0.1846 0.25 0.1581 0.67 0.5\nATOM S1 S6+ 0.0625 0.25 0.6911 0.47 0.5\n"
                           "ATOM O1 O2- 0.1866 0.25 0.5437 0.9 0.5\nATOM O2 O2- -0.0801 0.25 0.6011 0.9 0.5\n"
                           "ATOM O3 O2- 0.0811 0.0306 0.8109 0.9 1.0\n";

// The listing's line of the old global instability index.
std::string Gii_Line(const std::string& code)
{
    for (const std::string& l : bremtok_test::Lines_Of(Read_File(code + ".bvs")))
        if (l.find("Old Global Instability Index (  GII=") != std::string::npos) return l;
    return {};
}

// A title's words are never read as the cell: the GII is the one of the real cell.
TEST(LinkvalReadingCases, ATitleIsNeverReadAsTheCell)
{
    bremtok_test::Work_Dir dir("linkval_reading_title");
    Write_File("b.kvf", "TITLE barite\n" + Barite);
    ASSERT_EQ(Run_Linkval({"b"}).status, 0);
    const std::string plain = Gii_Line("b");
    ASSERT_NE(plain, "");
    Write_File("t.kvf", "TITLE barite cell 7.0 8.7 5.3 90 90 90\n" + Barite);
    const auto r = Run_Linkval({"t"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Gii_Line("t"), plain);
    EXPECT_TRUE(Has(plain, "=  11.02 /100")) << plain;
}

// Labels are taken whole: Tisit1 and Tisit2 are two atoms, and Tisi1 and Tisi2 are listed apart.
TEST(LinkvalReadingCases, LabelsAreTakenWhole)
{
    const std::string rutile = "TITLE rutile\nCELL 4.5937 4.5937 2.9587 90 90 90\nSPGR P 42/m n m\n";
    for (const std::string stem : {"Tisit", "Tisi"}) {
        SCOPED_TRACE(stem);
        bremtok_test::Work_Dir dir("linkval_reading_labels");
        Write_File("r.kvf", rutile + "ATOM " + stem + "1 Ti4+ 0 0 0 0.5 0.0625\nATOM " + stem + "2 Ti4+ 0 0 0.5 0.5 0.0625\n" +
                                "ATOM O O2- 0.30479 0.30479 0 0.5 0.25\n");
        const auto r = Run_Linkval({"r"});
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string listing = Read_File("r.bvs");
        for (const std::string& label : {stem + "1", stem + "2"})
            EXPECT_TRUE(Has(listing, " => Bond-valence and coordination of atom: " + label + " occupancy:")) << label;
    }
}

// A kvf saved without its last line end is read as written, and the line named; a value of an
// instruction that is no number is refused with its line, before any listing is written.
TEST(LinkvalReadingCases, LastLineEndsAndInstructionValues)
{
    bremtok_test::Work_Dir dir("linkval_reading_ends");
    std::string rutile = Read_File(std::string(BREMTOK_SOURCE) + "/examples/linkval/rutile.kvf");
    while (!rutile.empty() && rutile.back() == '\n') rutile.pop_back();
    Write_File("rutile.kvf", rutile);
    const auto whole = Run_Linkval({"rutile"});
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_TRUE(Has(whole.out, " => rutile.kvf, line 7 has no line end: read as written")) << whole.out;

    Write_File("d.kvf", "TITLE barite\n" + Barite + "DMAX 3.2 half\n");
    const auto r = Run_Linkval({"d"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(Has(r.out, " => d.kvf, line 9, item 3 (dangle): \"half\" is not a number")) << r.out;
    EXPECT_FALSE(std::filesystem::exists("d.bvs"));
}

}  // namespace
