// The VESTA file of a map run for a table of VSR_CMD sets, against golden texts byte for byte;
// a file that cannot be created is reported and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "linkval/linkval_process.h"
#include "tools/linkval/linkval_reports.h"

namespace {

using bremtok::linkval::Linkval_Run;

struct Vesta_Case {
    const char* name;
    std::vector<std::string> commands;
    bool bvs = true, bvel = false;
};

const std::vector<Vesta_Case>& Cases()
{
    static const std::vector<Vesta_Case> cases = {
        {"none", {}},
        // Only the first line naming BOX counts, even with nothing after the word.
        {"box_empty", {"box", "BOX 0 1 0 1 0 1"}, false, true},
        {"box_typed", {"Draw box -0.5 1.5 0 1 0 1", "CONN Ti O 0.0 2.2"}},
        {"conn_numbers", {"CONN Fe O 0.0 2.3", "POLY Fe", "conn Fe1 O2   1.0   2.0", "CONN K O"}},
        // fe does not match Fe; a one-letter species is padded.
        {"poly_case", {"CONN Fe O 0.0 2.3", "POLY fe", "CONN O O 0 2.8", "poly O"}},
        // Both words: a bond rule only, so the switch stays off.
        {"both_words", {"CONN Si O 0.0 1.9 POLY"}},
        {"both_maps", {"POLY Ti"}, true, true},
        // More commands than the structure has atoms (one here).
        {"many_commands", {"CONN A O 0 1", "CONN B O 0 1", "CONN C O 0 1", "CONN D O 0 1", "POLY A", "POLY C",
                           "CONN E O 0 1", "CONN F O 0 1", "CONN G O 0 1", "CONN H O 0 1", "CONN I O 0 1",
                           "CONN J O 0 1", "CONN K O 0 1", "CONN L O 0 1", "CONN M O 0 1"}},
    };
    return cases;
}

Linkval_Run Run_For(const Vesta_Case& c)
{
    Linkval_Run r;
    r.Code = "xx";
    r.Instructions.Title = "Title of xx  ";
    for (const std::string& l : c.commands) r.Instructions.Vsr_Cmd_Lines.push_back(l + std::string(80 - l.size(), ' '));
    r.Instructions.Bvs_Map = c.bvs;
    r.Instructions.Bvel_Map = c.bvel;
    r.Structure_Atoms.Num_Atoms = 1;
    r.Structure_Atoms.Atoms.resize(1);
    return r;
}

TEST(LinkvalStructureVesta, FilesEqualGoldenTexts)
{
    bremtok_test::Work_Dir dir("linkval_vesta_golden");
    for (const Vesta_Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bremtok::linkval::Write_Structure_Vesta(Run_For(c)));
        EXPECT_EQ(bremtok_test::Read_File("xx_str.vesta"), linkval_test::Fixture(std::string("vesta/") + c.name + ".vesta"));
    }
}

TEST(LinkvalStructureVesta, UnwritableFileIsReported)
{
    bremtok_test::Work_Dir dir("linkval_vesta_unwritable");
    Linkval_Run r = Run_For(Cases()[0]);
    r.Code = "missing/xx";
    EXPECT_FALSE(bremtok::linkval::Write_Structure_Vesta(r));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A map run whose VESTA file cannot be written (a folder holds its name) says why, in the
// system's words, and ends in error.
TEST(LinkvalStructureVesta, AMapRunWhoseFileIsRefusedSaysWhyAndEndsInError)
{
    bremtok_test::Work_Dir dir("linkval_vesta_refused");
    bremtok_test::Write_File("bvs.kvf", linkval_test::Fixture("rutile.kvf") + "MAP 8 8 8 LI+1 4.0\n");
    std::filesystem::create_directory("bvs_str.vesta");
    const auto p = linkval_test::Run_Linkval({"bvs"});
    EXPECT_EQ(p.status, 1) << p.out;
    const std::size_t at = p.out.find(" => Error writing file: bvs_str.vesta (");
    ASSERT_NE(at, std::string::npos) << p.out;
    const std::size_t reason = at + std::string(" => Error writing file: bvs_str.vesta (").size();
    EXPECT_NE(p.out[reason], ';') << p.out;
    EXPECT_FALSE(linkval_test::Has(p.out, "Normal End")) << p.out;
    EXPECT_TRUE(std::filesystem::is_directory("bvs_str.vesta"));
}

// The names the file imports are the files the run wrote.
TEST(LinkvalStructureVesta, MapRunsImportTheirOwnFiles)
{
    struct Map_Run {
        const char* code;
        const char* map;
        const char* grid;
    };
    for (const Map_Run& m : {Map_Run{"bvs", "MAP 8 8 8 LI+1 4.0\n", "bvs_bvs.pgrid"},
                             Map_Run{"bvel", "BVEL 8 8 8 LI+1 4.0 0.5\n", "bvel_bvel.pgrid"}}) {
        SCOPED_TRACE(m.code);
        bremtok_test::Work_Dir dir(std::string("linkval_vesta_run_") + m.code);
        bremtok_test::Write_File(std::string(m.code) + ".kvf", linkval_test::Fixture("rutile.kvf") + m.map +
                                                                   "VSR_CMD CONN Ti O 0.0 2.2\nVSR_CMD POLY Ti\n");
        const auto p = linkval_test::Run_Linkval({m.code});
        ASSERT_EQ(p.status, 0) << p.out;
        const std::string line = std::string(" => VESTA File: ") + m.code + "_str.vesta\n";
        EXPECT_TRUE(linkval_test::Has(p.out, line)) << p.out;
        EXPECT_TRUE(linkval_test::Has(bremtok_test::Read_File(std::string(m.code) + ".bvs"), line));
        const std::string v = bremtok_test::Read_File(std::string(m.code) + "_str.vesta");
        const std::string cif = std::string(m.code) + "_gen.cif";
        EXPECT_TRUE(linkval_test::Has(v, "\nIMPORT_STRUCTURE\n" + cif + "\n"));
        EXPECT_TRUE(linkval_test::Has(v, std::string("\nIMPORT_DENSITY 1\n+1.000000E+000 ") + m.grid + "\n"));
        EXPECT_TRUE(linkval_test::Has(v, "\n  1  Ti  O   0.0 2.2  0  1  1  0  1\n"));
        EXPECT_TRUE(std::filesystem::is_regular_file(cif));
        EXPECT_TRUE(std::filesystem::is_regular_file(m.grid));
    }
}

}  // namespace
