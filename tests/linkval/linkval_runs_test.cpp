// Linkval runs as processes: the code from the command line and the prompt, the files of each
// kind of run, the maps and every stop with its status and message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "linkval/linkval_process.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
using linkval_test::Fixture;
using linkval_test::Has;

const std::string Rutile = Fixture("rutile.kvf");
const std::string Failed = " => PROGRAM Linkval finished in error!";

TEST(LinkvalRuns, CodeFromTheWordAndThePrompt)
{
    bremtok_test::Work_Dir dir("linkval_runs_code");
    Write_File("abc.kvf", Rutile);
    auto p = linkval_test::Run_Linkval({"abc.kvf"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("abc.bvs") && fs::exists("abc_gen.cif") && fs::exists("abc_sum.bvs"));
    EXPECT_FALSE(fs::exists("KVF_file.kvf"));
    // The cut is case-sensitive.
    p = linkval_test::Run_Linkval({"abc.KVF"});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, " File: abc.KVF.kvf (or .cif) does'nt exist!"));
    // A typed code is never cut.
    p = linkval_test::Run_Linkval({}, "abc.kvf\n");
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, " => Code of the file xx.kvf(cif) (give xx): "));
    EXPECT_TRUE(Has(p.out, " File: abc.kvf.kvf (or .cif) does'nt exist!"));
    p = linkval_test::Run_Linkval({}, "abc\n");
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(Has(p.out, " => CPU-time: "));
}

TEST(LinkvalRuns, BlankAnswerAndMissingOrBadInputStop)
{
    bremtok_test::Work_Dir dir("linkval_runs_stops");
    auto p = linkval_test::Run_Linkval({}, "\n");
    EXPECT_EQ(p.status, 1);
    EXPECT_FALSE(Has(p.out, "does'nt exist"));
    EXPECT_TRUE(bremtok_test::Directory_Names().empty());

    Write_File("empty.kvf", "");
    p = linkval_test::Run_Linkval({"empty"});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, "The file empty.kvf contains nothing\n\n" + Failed));
    EXPECT_FALSE(fs::exists("empty.bvs"));
}

// Stops after the listing is open: the text on the console, status 1, and no listing of the
// stopped run (an earlier one would stay).
TEST(LinkvalRuns, DistanceAndTableFailuresStop)
{
    bremtok_test::Work_Dir dir("linkval_runs_setup_stops");
    const struct {
        const char* code;
        const char* line;
        std::string text;
    } cases[] = {
        {"far", "DMAX 100 0\n", "\n => The neighbour table would be too large"},
        {"nan", "DMAX nan 0\n", " => nan.kvf, line 8, item 2 (dmax): \"nan\" is not a finite number"},
        {"probe", "MAP 8 8 8 XX+1 4.0\n", "\n    Setting Table:  Cation not found on the internal list: XX+1\n" +
                                            std::string(Failed)},
        {"anion", "BVEL 8 8 8 F-1 4.0 0.5\n", "\n    Setting Table:  Anion not found on the internal list: F-1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Write_File(std::string(c.code) + ".kvf", Rutile + c.line);
        const auto p = linkval_test::Run_Linkval({c.code});
        EXPECT_EQ(p.status, 1);
        EXPECT_TRUE(Has(p.out, c.text)) << p.out;
        EXPECT_FALSE(fs::exists(std::string(c.code) + ".bvs"));
        EXPECT_FALSE(Has(p.out, "Normal End"));
    }
}

TEST(LinkvalRuns, KvfIsReadBeforeTheCif)
{
    bremtok_test::Work_Dir dir("linkval_runs_order");
    Write_File("x.kvf", Rutile);
    Write_File("x.cif", "data_broken\n");
    const auto p = linkval_test::Run_Linkval({"x.cif"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(Has(Read_File("x.bvs"), " => Content of the input file: "));
    EXPECT_FALSE(fs::exists("KVF_file.kvf"));
}

TEST(LinkvalRuns, AtomWithoutChargeSkipsOrStopsTheBondValence)
{
    bremtok_test::Work_Dir dir("linkval_runs_charge");
    std::string no_charge = Rutile;
    no_charge.replace(no_charge.rfind("-2.0"), 4, " 0.0");
    Write_File("q.kvf", no_charge + "DISTAN\n");
    auto p = linkval_test::Run_Linkval({"q"});
    // The distances are listed, but the run could not do its calculation: a failure status, and an
    // end line that says so.
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_FALSE(Has(p.out, "Normal End"));
    EXPECT_TRUE(Has(p.out, "\n => PROGRAM Linkval finished in error! (no bond-valence sums: ionic charges must be provided)\n"));
    const std::string bvs = Read_File("q.bvs");
    EXPECT_TRUE(Has(bvs, " => Bond-Valence calculations imposible: ionic charges must be provided!"));
    EXPECT_FALSE(Has(bvs, "Weighted positive charge"));
    EXPECT_TRUE(Has(bvs, "Distances less than  3.2000  to atom:  Ti"));
    EXPECT_FALSE(fs::exists("q_sum.bvs"));
    EXPECT_FALSE(Has(p.out, "Summary of BVS"));

    Write_File("v.kvf", no_charge + "VDIST\n");
    p = linkval_test::Run_Linkval({"v"});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, "\n    Species on list:  The Atom O                   has not charge\n" + Failed));
    EXPECT_FALSE(fs::exists("v.bvs"));

    // A probe without a sign is an uncharged ion: the same clean stop.
    Write_File("p.kvf", Rutile + "MAP 8 8 8 LI1 4.0\n");
    p = linkval_test::Run_Linkval({"p"});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, "    Species on list:  The Atom LI1                 has not charge"));
    EXPECT_FALSE(fs::exists("p.map"));
}

TEST(LinkvalRuns, ChargeBalanceWarning)
{
    bremtok_test::Work_Dir dir("linkval_runs_balance");
    // Ti+3 keeps its pair with O-2 (O-1 has none with Ti+4, which ends the run in error).
    std::string off = Rutile;
    off.replace(off.find(" 4.0\n"), 5, " 3.0\n");
    Write_File("w.kvf", off);
    ASSERT_EQ(linkval_test::Run_Linkval({"w"}).status, 0);
    EXPECT_TRUE(Has(Read_File("w.bvs"), " => WARNING!! Electro-neutrality is not satisfied (q > 0.1), total charge: "));
}

// A charge that no table pairs with its neighbours: the listing stays with the distances and
// every sum the tables allow, the pairs they lack are named, and the run ends in error.
TEST(LinkvalRuns, PairsWithoutParametersAreNamedAndTheOtherSumsMade)
{
    bremtok_test::Work_Dir dir("linkval_runs_lacking");
    const struct {
        const char* code;
        std::string file;
        const char* pair;
        std::vector<std::string> unsummed, summed;
    } cases[] = {
        // An anion off the anion list (3C-SiC; pyrite's S-1).
        {"sic",
         "TITLE SiC 3C\nCELL 4.3596 4.3596 4.3596 90 90 90\nSPGR F -4 3 m\n"
         "ATOM Si Si 0.0 0.0 0.0 0.5 0.0416667 0.0 4.0\nATOM C C 0.25 0.25 0.25 0.5 0.0416667 0.0 -4.0\nDISTAN\n",
         "SI+4-C-4", {}, {}},
        {"fes2",
         "TITLE pyrite\nCELL 5.417 5.417 5.417 90 90 90\nSPGR P a -3\n"
         "ATOM Fe Fe 0.0 0.0 0.0 0.5 0.0416667 0.0 2.0\nATOM S S 0.385 0.385 0.385 0.5 0.0833333 0.0 -1.0\nDISTAN\n",
         "FE+2-S-1", {"Fe", "S"}, {}},
        // A cation no table holds (a made-up rock-salt TeI).
        {"tei",
         "TITLE TeI\nCELL 6.0 6.0 6.0 90 90 90\nSPGR F m -3 m\n"
         "ATOM Te Te 0.0 0.0 0.0 0.5 0.0208333 0.0 1.0\nATOM I I 0.5 0.5 0.5 0.5 0.0208333 0.0 -1.0\nDISTAN\n",
         "TE+1-I-1", {"Te", "I"}, {}},
        // Beside a pair the tables hold: Ti, bonded to O only, still gets its sum.
        {"sr1", [] {
             std::string f = Fixture("srtio3.kvf");
             f.replace(f.find("  2.0\n"), 6, "  1.0\n");
             return f + "DISTAN\n";
         }(),
         "SR+1-O-2", {"Sr", "O"}, {"Ti"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Write_File(std::string(c.code) + ".kvf", c.file);
        const auto p = linkval_test::Run_Linkval({c.code});
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_TRUE(Has(p.out, Failed + " (no bond-valence parameters for: " + c.pair + ")\n")) << p.out;
        EXPECT_FALSE(Has(p.out, "Normal End"));
        const std::string bvs = Read_File(std::string(c.code) + ".bvs");
        EXPECT_TRUE(Has(bvs, "Distances less than  3.2000  to atom:")) << bvs;
        EXPECT_TRUE(Has(bvs, " => No bond-valence parameters for this pair\n")) << bvs;
        for (const auto& a : c.unsummed)
            EXPECT_TRUE(Has(bvs, " => No bond-valence sum for atom: " + a + " (no parameters for the pair " + c.pair + ")"))
                << a;
        if (!c.unsummed.empty()) {
            EXPECT_TRUE(Has(bvs, " => No Global Instability Index: it needs the sum of every atom"));
        }
        const auto sums = linkval_test::Summary_Sums(c.code);
        EXPECT_EQ(sums.size(), c.summed.size());
        for (const auto& a : c.summed) EXPECT_TRUE(sums.count(a)) << a;
    }
    // A BVPAR line gives the pair the tables lack: the sums are made and the run ends normally.
    Write_File("fes2p.kvf", cases[1].file + "BVPAR FE+2 S-1 2.12 0.37\n");
    const auto p = linkval_test::Run_Linkval({"fes2p"});
    EXPECT_EQ(p.status, 0) << p.out;
    const auto sums = linkval_test::Summary_Sums("fes2p");
    EXPECT_EQ(sums.size(), 2u);
    EXPECT_GT(sums.count("Fe") ? sums.at("Fe") : 0.0, 1.0);
}

struct Map_Case {
    const char* name;
    const char* lines;
    std::vector<std::string> written, absent;
    std::vector<std::string> listing, console;
    std::vector<std::string> not_listed = {};
    int status = 0;
};

TEST(LinkvalRuns, MapsWriteTheirFilesAndNameThem)
{
    const std::vector<Map_Case> cases = {
        {"bvs_volume", "MAP 8 8 8 LI+1 4.0 0.0011\n", {"bvs_volume.map", "bvs_volume_bvs.pgrid"}, {"bvs_volume_sum.bvs"},
         {"       Calculation of Bond-Valence Map with softBVS parameters",
          " => Delta (Output for valence +/- delta):    0.0011 valence units",
          " => Available volume for ion mobility in the unit cell:"},
         {" => Bond Valence Map in File: bvs_volume.map"}},
        {"bvs_no_volume", "MAP 8 8 8 LI+1 4.0 0.001\n", {"bvs_no_volume.map"}, {}, {" => Global distance cutoff:    4.0000 angstroms"},
         {" => Bond Valence Map in File: bvs_no_volume.map"}, {"Delta (Output"}},
        {"bvel", "BVEL 8 8 8 LI+1 4.0 0.5\n", {"bvel_bvel.pgrid"}, {"bvel.map", "bvel_sum.bvs"},
         {"       Calculation of Bond-Valence Energy Landscape Map", "   Type  1: LI+1 with type  3: O-2 ",
          " => Value of Delta (for volume calculation) :    0.5000 eV", " => Minum Energy (in eV):"},
         {" => Bond Valence Energy Landscape in File: bvel_bvel.pgrid"}},
        {"bvel_outmap", "BVEL 8 8 8 LI+1 4.0 0.01\nOUTMAP\n", {"bvel_outmap_bvel.pgrid", "bvel_outmap.map"}, {}, {},
         {" => Bond Valence Energy Landscape in File: bvel_outmap_bvel.pgrid",
          " => Bond Valence Energy Landscape in File: bvel_outmap.map"}, {"Value of Delta"}},
        // An empty grid is said, and the run ends in error with no map and no VESTA file.
        {"empty_grid", "MAP 0 8 8 LI+1 4.0 0.2\n", {}, {"empty_grid.map", "empty_grid_sum.bvs", "empty_grid_str.vesta"},
         {" => The map grid needs at least one point along a, b and c", " => PROGRAM Linkval finished in error!"},
         {" => The map grid needs at least one point along a, b and c", " => PROGRAM Linkval finished in error!"},
         {"Bond Valence Map in File", "Normal End"}, 1},
        // Both maps asked: the bond-valence-sum map is the run's, on its own tables.
        {"both", "BVEL 8 8 8 LI+1 4.0 0.5\nMAP 8 8 8 LI+1 4.0 0.2\n", {"both.map", "both_bvs.pgrid"}, {"both_bvel.pgrid"},
         {"       Calculation of Bond-Valence Map with softBVS parameters"}, {" => Bond Valence Map in File: both.map"}},
    };
    bremtok_test::Work_Dir dir("linkval_runs_maps");
    for (const Map_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write_File(std::string(c.name) + ".kvf", Rutile + c.lines);
        const auto p = linkval_test::Run_Linkval({c.name});
        EXPECT_EQ(p.status, c.status) << p.out;
        for (const auto& f : c.written) EXPECT_TRUE(fs::exists(f)) << f;
        for (const auto& f : c.absent) EXPECT_FALSE(fs::exists(f)) << f;
        const std::string bvs = Read_File(std::string(c.name) + ".bvs");
        for (const auto& l : c.listing) EXPECT_TRUE(Has(bvs, l)) << l;
        for (const auto& l : c.console) {
            EXPECT_TRUE(Has(p.out, l)) << l;
            EXPECT_TRUE(Has(bvs, l)) << l;
        }
        for (const auto& l : c.not_listed) EXPECT_FALSE(Has(bvs, l)) << l;
    }
}

TEST(LinkvalRuns, RestraintsFileAndRepeatedRuns)
{
    bremtok_test::Work_Dir dir("linkval_runs_restr");
    Write_File("r.kvf", Rutile + "RESTR_FILE mine.tpcr\nRESTDA 2.2 50\n");
    auto p = linkval_test::Run_Linkval({"r"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("mine.tpcr"));
    EXPECT_TRUE(Has(p.out, "mine.tpcr   => rdmax,ramin: "));
    // Never over the input or the listing.
    for (const std::string target : {"./s.bvs", "s.kvf"}) {
        Write_File("s.kvf", Rutile + "RESTR_FILE " + target + "\n");
        const std::string before = Read_File("s.kvf");
        p = linkval_test::Run_Linkval({"s"});
        EXPECT_EQ(p.status, 1);
        EXPECT_TRUE(Has(p.out, " => The restraints file " + target + " is the file s.")) << p.out;
        EXPECT_EQ(Read_File("s.kvf"), before);
    }
    // A restraints file named in 203 characters is written under its whole name.
    std::string name;
    for (int i = 0; i < 97; ++i) name += "./";
    name += "long.tpcr";
    Write_File("l.kvf", Rutile + "RESTR_FILE " + name + "\n");
    p = linkval_test::Run_Linkval({"l"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("long.tpcr")) << p.out;
    Write_File("d.kvf", Rutile + "RESTRAINTS\n");
    ASSERT_EQ(linkval_test::Run_Linkval({"d"}).status, 0);
    EXPECT_TRUE(fs::exists("HLVN_Restraints.tpcr"));
    // A second run replaces its files whole and leaves no temporary file beside them.
    const std::string first = Read_File("d_gen.cif");
    ASSERT_EQ(linkval_test::Run_Linkval({"d"}).status, 0);
    EXPECT_EQ(Read_File("d_gen.cif"), first);
    for (const auto& n : bremtok_test::Directory_Names()) EXPECT_FALSE(Has(n, ".tmp")) << n;
}

// The structural CIF of a kvf run is the one gemmi read back to the input's cell, group and
// atoms (block names hold no blank: the title's words are joined).
TEST(LinkvalRuns, KvfRunWritesTheCifGemmiReadsBack)
{
    for (const std::string name : {"rutile", "garnet", "v2o3"}) {
        SCOPED_TRACE(name);
        bremtok_test::Work_Dir dir("linkval_runs_gen_" + name);
        Write_File(name + ".kvf", Fixture(name + ".kvf"));
        ASSERT_EQ(linkval_test::Run_Linkval({name}).status, 0);
        EXPECT_EQ(Read_File(name + "_gen.cif"), Fixture(name + "_gen.cif"));
    }
}

}  // namespace
