// The VESTA project file: the names it imports (the files the run writes), the box and the bond
// rules from the texts of phase 1.
#include "refinement/engine/output/vesta_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace bremtok::engine;

namespace {

// The name at index 0 is the stem of the expected file names, such as job.vesta; index 1 is the
// name of the first pattern, which a test sets itself.
Job_Model& Vesta_Job(Integer patterns)
{
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "job";
    m.Flags.N_Patterns = patterns;
    m.Flags.Title = "COMM Iron oxide";
    m.Flags.Nph = 1;
    m.Flags.Rpa = -1;
    return m;
}

}  // namespace

TEST(VestaFile, ImportsTheFilesTheRunWrites)
{
    // Only the spin density (Fou 4, itypd 2) is a grid the run writes: no other grid is named.
    struct Case {
        // The flag phase selects the call with "p" and 2 instead of two empty optionals, and an
        // empty grid means that no density import is expected.
        Integer patterns, plot, rpa, itypd, fou;
        bool phase;
        std::string name, structure, grid;
    };
    // With 3 patterns and plot 12 the structure is job_3.cif, so the number stops at the pattern
    // count; a single pattern gets no number. Rpa -4 takes the name of pattern 1 instead, but a
    // phase call gives job2.mcif even then. Fou 4 alone or itypd 2 alone gives no grid.
    const Case cases[] = {
        {1, 1, -1, 0, 0, false, "job.vesta", "job.cif", ""},
        {1, 1, -1, 0, 4, true, "job2.vesta", "job2.mcif", ""},
        {3, 12, -1, 0, 0, false, "job.vesta", "job_3.cif", ""},
        {12, 12, -1, 0, 4, false, "job.vesta", "job_12.cif", ""},
        {12, 12, -1, 2, 0, true, "job2.vesta", "job2.mcif", ""},
        {1, 1, -4, 2, 0, false, "job.vesta", "pat.cif", ""},
        {1, 1, -4, 2, 4, false, "job.vesta", "pat.cif", "+1.000000E+000 job_dens.pgrid"},
        {12, 12, -1, 2, 4, true, "job2.vesta", "job2.mcif", "+1.000000E+000 job_dens.pgrid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.structure + " Fou " + std::to_string(c.fou) + " itypd " + std::to_string(c.itypd));
        Job_Model& m = Vesta_Job(c.patterns);
        m.Flags.Pattern_To_Plot = c.plot;
        m.Flags.Rpa = c.rpa;
        m.Patterns.Data_File_Name(1) = "pat";
        m.Patterns.Fou(1) = c.fou;
        m.Xtal.Phase_itypd(1, 1) = c.itypd;
        const Vesta_File v = c.phase ? Vesta_File_Records("p", 2) : Vesta_File_Records(std::nullopt, std::nullopt);
        EXPECT_EQ(v.name, c.name);
        // The checks below index up to record 13, so a shorter list has to stop the test here.
        ASSERT_GE(v.records.size(), 14u);
        EXPECT_EQ(v.records[5], "  COMM Iron oxide");  // two blanks and the title whole
        EXPECT_EQ(v.records[8], c.structure);
        if (c.grid.empty()) {
            EXPECT_EQ(std::vector<std::string>(v.records.begin() + 9, v.records.begin() + 12),
                      (std::vector<std::string>{" ", " ", "BOUND"}));
        } else {
            // A grid adds two records, which moves BOUND from index 11 to index 13.
            EXPECT_EQ(std::vector<std::string>(v.records.begin() + 9, v.records.begin() + 14),
                      (std::vector<std::string>{" ", "IMPORT_DENSITY 1", c.grid, " ", "BOUND"}));
        }
    }
}

TEST(VestaFile, BoxAndBondRulesFromPhaseOne)
{
    Job_Model& m = Vesta_Job(1);
    const Vesta_File plain = Vesta_File_Records(std::nullopt, std::nullopt);
    ASSERT_EQ(plain.records[11], "BOUND");
    EXPECT_EQ(plain.records[12], "    -0.1      1.1      -0.1      1.1      -0.1     1.1 ");
    EXPECT_EQ(plain.records.back(), "POLYS  0");
    // The box limits are taken from the text after the word "box", in place of the default of -0.1
    // to 1.1.
    m.Phase_Params.Cell_Info(1) = "#Cell Info: box -0.5 1.5 -0.5 1.5 0 1";
    m.Phases.Nat(1) = 2;
    // The two atom comments carry different rules: CONN yields a bond record, and poly, here in
    // lower case, turns the closing POLYS 0 into POLYS 1.
    m.Atoms.Atom_Comment(1) = "CONN Fe1 O1 0.0 2.2";
    m.Atoms.Atom_Comment(2) = "poly Fe";
    const Vesta_File v = Vesta_File_Records(std::nullopt, std::nullopt);
    // The text is kept as typed, with its blanks. It fills 37 of 80 characters, 15 up to "box" and
    // 22 after it, so 43 blanks follow and the record is 65 long.
    EXPECT_EQ(v.records[12], std::string(" -0.5 1.5 -0.5 1.5 0 1") + std::string(80 - 37, ' '));
    EXPECT_EQ(v.records[15], "  1  Fe  O1   0.0 2.2  0  1  1  0  1");
    // This record of zeros follows the single bond and ends the list.
    EXPECT_EQ(v.records[16], "  0 0 0 0");
    EXPECT_EQ(v.records.back(), "POLYS  1");
    EXPECT_EQ(v.records[v.records.size() - 5], "STYLE");
}
