// Castplate as a process in a temporary directory: names from the argument, list runs over the
// shipped magnetic CIF files, bad files, the final prompt, and the files it never overwrites.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "castplate/mcif_references.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;

bremtok_test::Process_Result Castplate(const std::vector<std::string>& args, const fs::path& dir)
{
    std::vector<std::string> argv{BREMTOK_CASTPLATE};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run_Process(argv, {dir.string(), "", {}});
}

bool Has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

void Copy_Mcif(const std::string& file, const std::string& as)
{
    fs::copy_file(Mcif_Path(file), as, fs::copy_options::overwrite_existing);
}

const std::vector<std::string> Six = {"LaMnO3_magnetic.mcif", "Mn3Ge_IR2.mcif", "magnetic.disordered.example.CuMnO2.mcif",
                                      "magnetic.example.NiO.mcif", "magnetic.incommensurate.example.Cr.mcif",
                                      "magnetic.ncl.example.GdB4.mcif"};

TEST(CastplateProgram, ListRunOverTheShippedFiles)
{
    bremtok_test::Work_Dir dir("castplate_prog_list");
    std::string list;
    for (const auto& f : Six) {
        Copy_Mcif(f, f);
        list += f + "\n";
    }
    Write_File("all.buf", list);
    // An old template of the file that fails stays as it was.
    Write_File("magnetic.incommensurate.example.Cr.pcr", "mine\n");
    const auto p = Castplate({"all.buf"}, dir.path());
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_TRUE(Has(p.out, " => Treating file: magnetic.example.NiO.mcif\n => Reading Input mCIF file: "
                           "magnetic.example.NiO.mcif\n => Input mCIF file: magnetic.example.NiO.mcif treated correctly!\n"));
    const std::string cr = "magnetic.incommensurate.example.Cr.mcif";
    EXPECT_TRUE(Has(p.out, " => Error found in treating the input mCIF file: " + cr + "\n"
                           " =>  No symmetry operators have been provided in the MCIF file " + cr + "\n"
                           " => Warning! Input mCIF file: " + cr + " has not been treated properly!\n"
                           "    No PCR file has been written for it\n"));
    EXPECT_TRUE(Has(p.out, " => The total number of treated files is:    6\n"
                           " => The number of bad files is:    1\n"
                           "   1   " + cr + "\n \n => Press <enter> to finish "));
    EXPECT_EQ(Read_File("magnetic.incommensurate.example.Cr.pcr"), "mine\n");
    EXPECT_TRUE(Has(Read_File("LaMnO3_magnetic.pcr"), "Pn'ma'  number:62.448     <--Magnetic"));
    EXPECT_TRUE(Has(Read_File("LaMnO3_magnetic.pcr"),
                    "\n     3.87000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000 <-MagPar\n"));
    EXPECT_TRUE(Has(Read_File("Mn3Ge_IR2.pcr"), "P6_3/m'm'c'  number:194.271     <--Magnetic"));
    EXPECT_TRUE(Has(Read_File("Mn3Ge_IR2.pcr"),
                    "\n     3.41565   6.83130   0.00000   0.00000   0.00000   0.00000   0.00000 <-MagPar\n"));
    // The group listing of each well-read file, with its full operator list.
    EXPECT_TRUE(Has(p.out, " => List of all Symmetry Operators and Symmetry Symbols"));
    EXPECT_TRUE(Has(p.out, " => SYMM(128): "));

    std::vector<std::string> names = bremtok_test::Directory_Names();
    EXPECT_EQ(names.size(), 13u);  // six files, five templates, the list and the old template
}

TEST(CastplateProgram, EachTemplateHoldsItsOwnFilesCell)
{
    bremtok_test::Work_Dir dir("castplate_prog_cell");
    Copy_Mcif("magnetic.ncl.example.GdB4.mcif", "g.mcif");
    // The same file without its a length reads, and gives no cell: not the one read before it.
    std::string nocell;
    for (const auto& l : bremtok_test::Lines_Of(Read_File("g.mcif")))
        if (l.find("_cell_length_a") == std::string::npos) nocell += l + "\n";
    Write_File("nocell.mcif", nocell);
    Write_File("two.buf", "g\nnocell\n");
    const auto p = Castplate({"two.buf"}, dir.path());
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(Has(Read_File("g.pcr"), "\n   7.131600   7.131600   4.050500  90.000000  90.000000  90.000000         #\n"));
    EXPECT_TRUE(Has(Read_File("nocell.pcr"), "\n   0.000000   0.000000   0.000000   0.000000   0.000000   0.000000         #\n"));
}

TEST(CastplateProgram, NamesFromTheArgument)
{
    bremtok_test::Work_Dir dir("castplate_prog_names");
    const std::string gd = "magnetic.ncl.example.GdB4.mcif";
    struct Case {
        std::string arg, mcif, pcr;
    };
    for (const Case& c : {Case{"x", "x.mcif", "x.pcr"}, Case{"y.mcif", "y.mcif", "y.pcr"},
                          Case{"X.MCIF", "X.MCIF.mcif", "X.MCIF.pcr"}, Case{"a.mcif.old", "a.mcif.old", "a.pcr"}}) {
        SCOPED_TRACE(c.arg);
        Copy_Mcif(gd, c.mcif);
        const auto p = Castplate({c.arg, "ignored"}, dir.path());
        EXPECT_EQ(p.status, 0) << p.out;
        EXPECT_TRUE(Has(p.out, " => Reading Input mCIF file: " + c.mcif + "\n"));
        EXPECT_TRUE(fs::exists(c.pcr));
        EXPECT_FALSE(Has(p.out, "total number"));
    }
    // Any argument holding ".buf" names a list, even a magnetic CIF named so.
    Copy_Mcif(gd, "z.buffer.mcif");
    auto p = Castplate({"z.buffer.mcif"}, dir.path());
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, " => Treating file: "));
    // A failed single-file run: the failure lines, no totals, no template.
    p = Castplate({"missing"}, dir.path());
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, " => Error found in treating the input mCIF file: missing.mcif\n"));
    EXPECT_FALSE(Has(p.out, "total number"));
    EXPECT_FALSE(fs::exists("missing.pcr"));
}

TEST(CastplateProgram, ListsBlankLinesAndLimits)
{
    bremtok_test::Work_Dir dir("castplate_prog_lists");
    Copy_Mcif("magnetic.ncl.example.GdB4.mcif", "g.mcif");
    Write_File("empty.buf", "");
    auto p = Castplate({"empty.buf"}, dir.path());
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(Has(p.out, " => The total number of treated files is:    0\n \n"));
    // A blank line is the name ".mcif"; a repeated code is written twice, the last one stays.
    Write_File("two.buf", "g\n\ng.mcif\n");
    p = Castplate({"two.buf"}, dir.path());
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, " => Treating file: .mcif\n"));
    EXPECT_TRUE(Has(p.out, " => The total number of treated files is:    3\n => The number of bad files is:    1\n   1   .mcif\n"));
    EXPECT_FALSE(fs::exists(".pcr"));
    EXPECT_TRUE(fs::exists("g.pcr"));
    // 601 lines: the first 600 names only.
    std::string many;
    for (int k = 1; k <= 601; ++k) many += "n" + std::to_string(k) + "\n";
    Write_File("many.buf", many);
    p = Castplate({"many.buf"}, dir.path());
    EXPECT_TRUE(Has(p.out, " => The total number of treated files is:  600\n"));
    EXPECT_TRUE(Has(p.out, " 600   n600.mcif\n"));
    EXPECT_FALSE(Has(p.out, "n601"));
    // A list that cannot be opened.
    p = Castplate({"none.buf"}, dir.path());
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, " => The file none.buf does not exist\n")) << p.out;
}

TEST(CastplateProgram, NoArgumentAndUnwritableFiles)
{
    bremtok_test::Work_Dir dir("castplate_prog_unwritable");
    auto p = Castplate({}, dir.path());
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.out, " => The program should be invoked with the name of an mCIF file or a buffer file!\n \n"
                     " => Press <enter> to finish ");

    // A control file that cannot be replaced (a directory of that name) and an instrument file
    // that cannot be read are told, and the list goes on.
    Copy_Mcif("magnetic.ncl.example.GdB4.mcif", "a.mcif");
    Copy_Mcif("magnetic.ncl.example.GdB4.mcif", "b.mcif");
    fs::create_directory("a.pcr");
    Write_File("ab.buf", "a\nb\n");
    p = Castplate({"ab.buf"}, dir.path());
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, " => Error writing file: a.pcr (Is a directory; the file is left as it was)\n") ||
                Has(p.out, " => The control file a.pcr cannot be created\n"))
        << p.out;
    EXPECT_TRUE(fs::is_directory("a.pcr"));
    EXPECT_TRUE(fs::is_regular_file("b.pcr"));
    const std::vector<std::string> expected = {"a.mcif", "a.pcr", "ab.buf", "b.mcif", "b.pcr"};
    EXPECT_EQ(bremtok_test::Directory_Names(), expected);  // no temporary file left

    fs::create_directory("inst_pcr.inf");
    p = Castplate({"b"}, dir.path());
    EXPECT_EQ(p.status, 1);
    // An instrument file that does not read writes no template: the earlier one stays.
    const std::string earlier = Read_File("b.pcr");
    EXPECT_TRUE(Has(p.out, " => The instrument file inst_pcr.inf cannot be read: ")) << p.out;
    EXPECT_EQ(Read_File("b.pcr"), earlier);
    fs::remove("inst_pcr.inf");
    Write_File("inst_pcr.inf", "lambda 1.56\nthrange 5 NaN 120\n");
    p = Castplate({"b"}, dir.path());
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p.out, "inst_pcr.inf, line 2, item 3 (step): \"NaN\" is not a finite number")) << p.out;
    EXPECT_EQ(Read_File("b.pcr"), earlier);
}

TEST(CastplateProgram, InstrumentFileInTheWorkingDirectory)
{
    bremtok_test::Work_Dir dir("castplate_prog_inst");
    Copy_Mcif("magnetic.ncl.example.GdB4.mcif", "g.mcif");
    Write_File("inst_pcr.inf", "  LAMBDA 2.4\nthrange 5 0.05 120\n");
    const auto p = Castplate({"g"}, dir.path());
    EXPECT_EQ(p.status, 0) << p.out;
    const std::string pcr = Read_File("g.pcr");
    EXPECT_TRUE(Has(pcr, "\n 2.400000 2.400000   0.00000"));
    EXPECT_TRUE(Has(pcr, "      5.0000      0.0500    120.0000    0.000  0.000\n"));
    EXPECT_TRUE(Has(pcr, "\n   2.000         130.000       1\n"));
}

}  // namespace

namespace {

// Names whole: a code of 130 characters (a file of 135) is read and written as given; cut to a
// length, it named another file.
TEST(CastplateProgram, LongNamesAreTakenWhole)
{
    bremtok_test::Work_Dir dir("castplate_prog_long_names");
    const std::string code(130, 'n');
    Copy_Mcif("magnetic.example.NiO.mcif", code + ".mcif");
    const auto p = Castplate({code}, dir.path());
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::is_regular_file(code + ".pcr")) << p.out;
}

// A group number that is no number (NaN) is refused with its line, and no template is written:
// it gave an empty "number:" in the control file.
TEST(CastplateProgram, AGroupNumberThatIsNoNumberIsRefused)
{
    bremtok_test::Work_Dir dir("castplate_prog_bns_nan");
    Copy_Mcif("magnetic.example.NiO.mcif", "n.mcif");
    Write_File("n.mcif", bremtok_test::Edited(Read_File("n.mcif"), {{"_space_group.magn_number_BNS   15.90", "_space_group.magn_number_BNS   NaN"}}));
    const auto p = Castplate({"n"}, dir.path());
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_TRUE(Has(p.out, "n.mcif, line 87, _space_group.magn_number_bns: \"NaN\" is no magnetic group number")) << p.out;
    EXPECT_FALSE(fs::exists("n.pcr"));
}

}  // namespace
