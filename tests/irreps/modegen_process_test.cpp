// Modegen as a process in a temporary directory: files, messages and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "irreps/modegen_program.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file through its stream buffer. A file that cannot be opened comes back as empty
// text instead of an error, so a search for an expected line in a listing that was never written
// fails at that check and the test goes on.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Puts a fixture under the name the run will see, which may differ from the fixture's own. No
// error code is passed, so a missing fixture or target directory throws and ends the test there.
// An existing target is replaced.
void Copy_Fixture(const std::string& name, const fs::path& to)
{
    fs::copy_file(fs::path(BREMTOK_FIXTURES) / name, to, fs::copy_options::overwrite_existing);
}

// The listings and blocks are checked against spglib, cctbx and numpy by
// scripts/check_modegen_pnma_listings.py.
TEST(ModegenProcess, PnmaAtXListsTwoTwoDimensionalIrrepsAndTheSites)
{
    bremtok_test::Work_Dir dir("modegen_pnma_x");
    Copy_Fixture("pnma_x.smb", dir.path() / "pnma_x.smb");
    bremtok_test::Process_Options o;
    o.directory = dir.path().string();
    // The argument has no extension and no directory: the run finds pnma_x.smb in the directory
    // given by the options and names its outputs after the same stem.
    const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, "pnma_x"}, o);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" => Normal End ... Results in file: pnma_x.mdg"), std::string::npos) << r.out;
    // Both outputs are compared character for character, so a changed blank or column width fails
    // as surely as a changed number. Nothing that varies from run to run, such as the path of the
    // temporary directory, may be written into them.
    EXPECT_EQ(Slurp(dir.path() / "pnma_x.mdg"), Slurp(fs::path(BREMTOK_FIXTURES) / "pnma_x.mdg"));
    EXPECT_EQ(Slurp(dir.path() / "pnma_x.brk"), Slurp(fs::path(BREMTOK_FIXTURES) / "pnma_x.brk"));
}

TEST(ModegenProcess, PnmaAtGammaHasEightOneDimensionalIrreps)
{
    bremtok_test::Work_Dir dir("modegen_pnma_k0");
    // The directory must exist before the fixture is copied, because copy_file does not create
    // parent directories.
    fs::create_directories(dir.path() / "in.d");
    Copy_Fixture("pnma_k0.smb", dir.path() / "in.d" / "pnma_k0.smb");
    bremtok_test::Process_Options o;
    o.directory = dir.path().string();
    // A directory with a dot names no output base: the outputs go beside the input.
    const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, "in.d/pnma_k0.smb"}, o);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Stops here when the listing went elsewhere, for instance to a file named after the part
    // before the dot of in.d. The comparisons below would otherwise only report empty text against
    // a whole fixture.
    ASSERT_TRUE(fs::exists(dir.path() / "in.d" / "pnma_k0.mdg"));
    EXPECT_EQ(Slurp(dir.path() / "in.d" / "pnma_k0.mdg"), Slurp(fs::path(BREMTOK_FIXTURES) / "pnma_k0.mdg"));
    EXPECT_EQ(Slurp(dir.path() / "in.d" / "pnma_k0.brk"), Slurp(fs::path(BREMTOK_FIXTURES) / "pnma_k0.brk"));
    // A finished run leaves no file with .tmp in its name beside its outputs. The search covers
    // the full path, so the name of the work directory must not contain .tmp either.
    for (const auto& e : fs::directory_iterator(dir.path() / "in.d")) EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos);
}

// One atom at the origin of P -1 at Gamma: the operators 1 and -1 and their two irreps.
TEST(ModegenProcess, CentrosymmetricSiteGivesThreeUnitVectorsInOneIrrep)
{
    // The BASIR line is the only input that differs between the cases; the other two fields are
    // the texts it must produce in the listing.
    struct Case {
        const char* basir;
        const char* gamma;
        const char* irrep;
    };
    // The inversion maps the atom onto itself, leaves an axial vector unchanged and reverses a
    // polar one. The characters of 1 and -1 are thus 3 and 3 for axial vectors, giving (3+3)/2 = 3
    // times the even irrep and (3-3)/2 = 0 times the odd one. For polar vectors they are 3 and -3,
    // and the counts change places: irrep 1 takes the axial case and irrep 2 the polar one.
    const Case cases[] = {
        {"BASIR AXIAL", " -> GAMMA(Magnetic):   3 Irep_k( 1)\n", "IRrep( 1) of dimension  1 contained 3 times"},
        {"BASIR POLAR", " -> GAMMA(Mechanic):   3 Irep_k( 2)\n", "IRrep( 2) of dimension  1 contained 3 times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basir);
        bremtok_test::Work_Dir dir("modegen_p1bar");
        // The stream is a temporary that is destroyed at the end of this statement, so the input
        // is flushed and closed before the process is started. A named stream still open at that
        // point could leave the run with a partial file.
        std::ofstream(dir.path() / "p.smb") << "SPGR P -1\nKVEC 0 0 0 GM\n" << c.basir << "\nATOM Fe Fe 0 0 0\n";
        bremtok_test::Process_Options o;
        o.directory = dir.path().string();
        const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, "p"}, o);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // Status 0 alone does not exclude a warning, so the console text is searched as well.
        EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
        const std::string mdg = Slurp(dir.path() / "p.mdg");
        EXPECT_NE(mdg.find(c.gamma), std::string::npos) << mdg;
        EXPECT_NE(mdg.find(c.irrep), std::string::npos) << mdg;
        // With the three unit vectors as basis functions, the coefficients u, v and w are
        // themselves the components of the vector on the atom.
        EXPECT_NE(mdg.find("       Sk(1): (u,v,w)\n"), std::string::npos) << mdg;
        const std::string brk = Slurp(dir.path() / "p.brk");
        // The block is searched as one string, which fixes the order of its lines along with their
        // contents. N_Bas is 3, so there are three zeros on the indicator line, three unit vectors
        // under BASR and three zero vectors under BASI. The SYMM line is filled with blanks: 10
        // characters of text and 55 blanks make 65.
        EXPECT_NE(brk.find("P -1                           <--Space group symbol for hkl generation\n! Nsym   Cen  Laue Ireps N_Bas \n"
                           "     1     1     1    -1     3\n! Real(0)-Imaginary(1) indicator for Ci\n  0  0  0\n"
                           "SYMM x,y,z" + std::string(55, ' ') + "\nBASR   1  0  0   0  1  0   0  0  1\nBASI   0  0  0   0  0  0   0  0  0\n"
                           " ----- End-of-block of lines for PCR \n"),
                  std::string::npos)
            << brk;
    }
}

TEST(ModegenProcess, FailuresEndWithAMessageAndANonZeroStatus)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
        int status;
    };
    const Case cases[] = {
        {"badgroup", "SPGR Q 9 z\nKVEC 0 0 0 GM\n", " => Error in the space group \"Q 9 z\"", 1},
        {"nogroup", "KVEC 0 0 0 GM\nSPGR P n m a\n",
         " => No information on space group is given, please provide SPGR/GEN before KVEC !", 1},
        {"nokvec", "SPGR P n m a\n", "  => Calculation of IRreps omitted ... no KVEC keyword given in the input file nokvec.smb", 1},
        {"shortkvec", "SPGR P n m a\nKVEC 0.5\n", " => A KVEC line needs three components", 1},
        {"hugekvec", "SPGR P n m a\nKVEC 0.5 1e30 0 X\n",
         " => A KVEC line needs three components within 1000: hugekvec.smb, line 2, item 2 (k_y): \"1e30\" is outside its range -1000 to 1000", 1},
        // A word of BASIR in small letters used to give polar vectors without a word.
        {"basirsmall", "SPGR P n m a\nKVEC 0 0 0 GM\nBASIR axial\nATOM O O 0 0 0\n",
         " => A BASIR line takes AXIAL and CELL only, in capitals: basirsmall.smb, line 3, item 1 (BASIR word): \"axial\" is none of AXIAL, CELL, POLAR", 1},
        // A symbol cut to its 20 characters would be another group or none.
        {"longsymbol", "SPGR P 21/n 21/m 21/a 21/b\nKVEC 0 0 0 GM\n",
         " => longsymbol.smb, line 1, item 1 (space-group symbol): \"P 21/n 21/m 21/a 21/b\" is longer than the 20 characters of a symbol", 1},
        {"atombeforekvec", "SPGR P n m a\nATOM O O 0 0 0\nKVEC 0 0 0 GM\n",
         " => ATOM lines must follow the KVEC line (atombeforekvec.smb, line 2): ATOM O O 0 0 0", 1},
        // The last line cut in its last value, without a line end.

        {"subl", "SPGR P n m a\nKVEC 0 0 0 GM\nSUBL Mn 2\nMn1 0.1 0.25 0.2\nMn2 0.3 0.3 0.3\n", "", 1},
        {"bigblock", "SPGR P 1\nLITTLE_GROUP 49 1 1\nKVEC 0 0 0 GM\n", " => A given group needs 1 to 48 operators", 1},
        {"manygen", "GEN x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z\nKVEC 0 0 0 GM\n", " => Too many generators given", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("modegen_fail_") + c.name);
        std::ofstream(dir.path() / (std::string(c.name) + ".smb")) << c.text;
        bremtok_test::Process_Options o;
        o.directory = dir.path().string();
        const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, c.name}, o);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // The message has to appear in r.out; r.err is not searched, so moving a message to the
        // error stream would fail its case.
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST(ModegenProcess, SublatticesOutsideTheOrbitNameTheAtom)
{
    bremtok_test::Work_Dir dir("modegen_subl");
    // In P n m a the operators take y to y, -y, y+1/2 or -y+1/2. From y = 0.25 these reach only
    // 0.25 and 0.75, up to whole periods, so Mn2 at y = 0.3 cannot belong to the orbit of Mn1 and
    // the SUBL pair must be refused.
    std::ofstream(dir.path() / "s.smb") << "SPGR P n m a\nKVEC 0 0 0 GM\nSUBL Mn 2\nMn1 0.1 0.25 0.2\nMn2 0.3 0.3 0.3\n";
    bremtok_test::Process_Options o;
    o.directory = dir.path().string();
    const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, "s"}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" => The program has finished with errors!"), std::string::npos);
    // Said on the console; the stopped run leaves no listing.
    EXPECT_NE(r.out.find(" Fatal error: analysis for site  1\n => The atom at (  0.3000  0.3000  0.3000) does not belong to the same "
                         "sublattice as that of (  0.1000  0.2500  0.2000)"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "s.mdg"));
}

}  // namespace

namespace {

TEST(ModegenProcess, AGivenGroupIsCopiedWithTheSecondLineOfComplexMatrices)
{
    bremtok_test::Work_Dir dir("modegen_given");
    // The copy is named given.smb, and the listing read below is therefore given.mdg.
    Copy_Fixture("given_group.smb", dir.path() / "given.smb");
    bremtok_test::Process_Options o;
    o.directory = dir.path().string();
    const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, "given"}, o);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string mdg = Slurp(dir.path() / "given.mdg");
    EXPECT_NE(mdg.find(" => The representations of Gk are read from the input file "), std::string::npos);
    EXPECT_NE(mdg.find("    LIST  OF  READ  LITTLE GROUP  OPERATORS AND IRREPS"), std::string::npos);
    EXPECT_NE(mdg.find(" => The conventional k-vector is: (  0.00000  0.00000  0.50000 )  with label:  Z"), std::string::npos);
    // The phases of the complex representation are copied also where they are all zero.
    EXPECT_NE(mdg.find("LITTLE_GROUP 2 2 1 -1\nSYMM_K   x,y,z\nIRREP: 1\nIRREP: 1\nPHASE: 0\nSYMM_K   x,y,z+1/2\nIRREP: 1\n"
                       "IRREP: 1\nPHASE: 0.5\n"),
              std::string::npos)
        << mdg;
    EXPECT_NE(mdg.find(" => Dimensions of Ir(reps):   1  1\n"), std::string::npos);
    // The second atom comes from the second operator given in the input: x,y,z+1/2 takes the
    // origin to (0, 0, 0.5), which is already in the cell, so the added lattice translation is
    // (0,0,0).
    EXPECT_NE(mdg.find(" -> Fe_2    :   0.0000  0.0000  0.5000  : (x,y,z+1/2) + (0,0,0)"), std::string::npos) << mdg;
}

}  // namespace

namespace {

// The symbolic table of the cyclic groups 3 and 4 at Gamma: characters are the cube and fourth
// roots of unity, written by their symbols, and the symbols are resolved at the end.
TEST(ModegenProcess, SymbolicTableOfCyclicGroups)
{
    struct Case {
        const char* name;
        const char* text;
        // Each line is searched by itself, so the order of the entries here does not matter. The
        // blanks inside a line do, since they carry the column widths of the table.
        std::vector<std::string> lines;
    };
    // For the group 3, b is the square of a, and irreps 2 and 3 are complex conjugates, so a and b
    // change places between them. For the group 4, irrep 3 gives 4+ the character i; then 2 has
    // i*i = -1 and 4- has i*i*i = -i, which is the phase 3/4 of a turn.
    const Case cases[] = {
        {"p3", "SPGR P 3\nKVEC 0 0 0 GM\n",
         {" IRrep( 2):           1                         a                         b\n",
          " IRrep( 3):           1                         b                         a\n",
          "  Phase factor:  a = exp{2.pi.i. 0.33333} = (-0.50000, 0.86603)     Exponent(fraction 2pi) = 1/3\n",
          "  Phase factor:  b = exp{2.pi.i. 0.66667} = (-0.50000,-0.86603)     Exponent(fraction 2pi) = 2/3\n",
          // The element is a 20-character field.
          "                     -0.5000+0.8660i      \n"}},
        {"p4", "SPGR P 4\nKVEC 0 0 0 GM\n",
         {"    v                      {1|000}               {2_00z|000}              {4+_00z|000}              {4-_00z|000}\n",
          " IRrep( 3):           1                        -1                         i                        -i\n",
          "  Phase factor: -i = exp{2.pi.i. 0.75000} = ( 0.00000,-1.00000)     Exponent(fraction 2pi) = 3/4\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("modegen_symbolic_") + c.name);
        std::ofstream(dir.path() / (std::string(c.name) + ".smb")) << c.text;
        bremtok_test::Process_Options o;
        o.directory = dir.path().string();
        const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, c.name}, o);
        EXPECT_EQ(r.status, 0);
        const std::string mdg = Slurp(dir.path() / (std::string(c.name) + ".mdg"));
        for (const auto& l : c.lines) EXPECT_NE(mdg.find(l), std::string::npos) << l;
        // The argument is a single character, so this looks for a zero byte itself. Such a byte
        // would mean that part of a fixed-width field was written without being filled with
        // blanks.
        EXPECT_EQ(mdg.find('\0'), std::string::npos);
    }
}

}  // namespace

namespace {

// Texts that must occur in the listing and texts that must not. An empty list checks nothing on
// its side.
struct Listing_Case {
    const char* name;
    const char* text;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Lines of the reader's listing: snapped k components, the k label, orbits split by G_k.
TEST(ModegenProcess, ReaderListings)
{
    // The keyword in "snap" is in small letters and is still accepted. 0.333 is 0.0003 away from
    // 1/3 and -0.4995 is 0.0005 away from -1/2, so both are snapped. In "split" the operator
    // (y,x,-z) takes (0, 0.5, 0.5) to (0.5, 0, -0.5), the second atom of the first orbit. The
    // absence of O1_3 and O2_2 shows that the orbits end at two atoms and one.
    const Listing_Case cases[] = {
        {"snap", "SPGR P n m a\nkvec 0.5 0 0.333 X\n",
         {" => Propagation vector:   0.5000  0.0000  0.3333\n => BZ-point labelled as  X\n"}, {}},
        // 0.3336 lies within 0.001 of 1/3; 0.3346 does not.
        {"nosnap", "SPGR P n m a\nKVEC -0.4995 0.3336 0.3346 GM\n",
         {" => Propagation vector:  -0.5000  0.3333  0.3346\n => BZ-point labelled as GM\n"}, {}},
        // Under 4/mmm the three face centres of the cube fall into orbits of two and one.
        {"split", "SPGR P m -3 m\nKVEC 0 0 0.5 X\nBASIR POLAR\nATOM O O 0 0.5 0.5\n",
         {"   -> The atom site: O is split in  2 orbits\n   -> The total number of sites has been increased consequently\n",
          " => No. of sites:    2\n", " => Calculation for polar vectors\n",
          " -> O1_2    :   0.5000  0.0000 -0.5000  : (y,x,-z)", "for site:  2\n -> O2_1    :   0.5000  0.5000  0.0000  : (x,y,z)"},
         {" -> O1_3", " -> O2_2"}},
        {"nosite", "SPGR P n m a\nKVEC 0 0 0 GM\n", {}, {"DATA ABOUT ATOMS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("modegen_listing_") + c.name);
        std::ofstream(dir.path() / (std::string(c.name) + ".smb")) << c.text;
        bremtok_test::Process_Options o;
        o.directory = dir.path().string();
        const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, c.name}, o);
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string mdg = Slurp(dir.path() / (std::string(c.name) + ".mdg"));
        for (const auto& l : c.present) EXPECT_NE(mdg.find(l), std::string::npos) << l;
        for (const auto& l : c.absent) EXPECT_EQ(mdg.find(l), std::string::npos) << l;
    }
}

}  // namespace


namespace {

// Calls the naming function directly, without a process. Dots in the directory part do not count,
// so "../x/a.smb" loses only .smb and "run.d/case" stays whole. Of several dots in the file name
// only the last one cuts, and what follows it is not checked: "abc.txt" becomes "abc".
TEST(ModegenProcess, OutputNamesComeFromTheLastDotOfTheFileName)
{
    using bremtok::irreps::Output_Code;
    EXPECT_EQ(Output_Code("../x/a.smb"), "../x/a");
    EXPECT_EQ(Output_Code("a.b.smb"), "a.b");
    EXPECT_EQ(Output_Code("run.d/case"), "run.d/case");
    EXPECT_EQ(Output_Code("abc.txt"), "abc");
}

}  // namespace

namespace {

// Listings and blocks checked against numpy, cctbx and spglib by
// scripts/check_modegen_pnma_listings.py: characters, multiplicities, spans of the functions and
// the moments of real magnetic structures.
TEST(ModegenProcess, SiteListingsAndBlocksAreTheCheckedOnes)
{
    // Each name stands for three fixtures: the .smb input and the .mdg and .brk files expected
    // from it. A new name needs all three.
    for (const char* code : {"pnma_4c", "pnma_4a_polar", "fd3m_gm", "fd3m_x", "p63mmc_gm", "p63mmc_m", "p63mmc_k", "lamno3", "nio", "mn3ge", "cr"}) {
        SCOPED_TRACE(code);
        bremtok_test::Work_Dir dir(std::string("modegen_sites_") + code);
        Copy_Fixture(std::string(code) + ".smb", dir.path() / (std::string(code) + ".smb"));
        bremtok_test::Process_Options o;
        o.directory = dir.path().string();
        const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, code}, o);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
        for (const char* ext : {".mdg", ".brk"})
            EXPECT_EQ(Slurp(dir.path() / (std::string(code) + ext)), Slurp(fs::path(BREMTOK_FIXTURES) / (std::string(code) + ext))) << ext;
    }
}

// The general position of P n -3 n at R: 48 atoms, and a six-dimensional representation
// contained 18 times would need 108 functions.
TEST(ModegenProcess, ARepresentationWithMoreThanThirtySixFunctionsIsSkipped)
{
    bremtok_test::Work_Dir dir("modegen_many");
    // 48 atoms with three components each make 144 functions. The skipped representation accounts
    // for 6 x 18 = 108 of them, and the three two-dimensional ones for 12 each, which is the
    // remaining 36.
    std::ofstream(dir.path() / "m.smb") << "SPGR P n -3 n\nKVEC 0.5 0.5 0.5 R\nBASIR AXIAL\nATOM A A 0.1 0.2 0.3\n";
    bremtok_test::Process_Options o;
    o.directory = dir.path().string();
    const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, "m"}, o);
    // Skipping a representation is not a failure of the run: the status stays 0 and the message
    // alone tells of it, on the console and in both files.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string message = " => Representation IRrep( 4) for site  1 has more than 36 basis functions: skipped\n";
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    const std::string mdg = Slurp(dir.path() / "m.mdg");
    const std::string brk = Slurp(dir.path() / "m.brk");
    EXPECT_NE(mdg.find("contained18 times in GAMMA\n   " + std::string(87, '+') + "\n\n" + message), std::string::npos) << mdg.substr(mdg.find("contained18"), 300);
    EXPECT_NE(brk.find("\n" + message), std::string::npos);
    EXPECT_EQ(brk.find("Representation number    :  4"), std::string::npos);
    // The three two-dimensional representations are listed whole: 12 functions each.
    std::size_t blocks = 0;
    // Each search starts one character after the previous match, so every heading is counted once.
    for (std::size_t p = brk.find("    Number of basis functions: 12\n"); p != std::string::npos; p = brk.find("    Number of basis functions: 12\n", p + 1)) ++blocks;
    EXPECT_EQ(blocks, 3u);
    // The end line may stand in the listing or on the console. If the listing has it, the
    // expression is 0, which differs from npos and passes; otherwise the console is searched.
    EXPECT_NE(mdg.find(" => Normal End") == std::string::npos ? r.out.find(" => Normal End ... Results in file: m.mdg") : 0, std::string::npos);
}

// The block's space-group line takes the lattice letter of the run's group, also when the
// group comes from generators or a Hall symbol.
TEST(ModegenProcess, TheBlockStartsWithTheLatticeLetterOfTheGroup)
{
    struct Case {
        const char* group;
        const char* line;
    };
    // The lattice letter cannot be read off the first character of the input. The GEN line names
    // no lattice and gives P, and in the Hall symbol "-P 2ac 2n" the letter follows the sign of
    // the inversion. The third case shows that the letter is not simply P throughout.
    const Case cases[] = {
        {"GEN -x,-y,-z", "P -1 "},
        {"SPGR -P 2ac 2n", "P -1 "},
        {"SPGR I m -3 m", "I -1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        bremtok_test::Work_Dir dir("modegen_letter");
        std::ofstream(dir.path() / "l.smb") << c.group << "\nKVEC 0 0 0 GM\nBASIR AXIAL\nATOM A A 0 0 0\n";
        bremtok_test::Process_Options o;
        o.directory = dir.path().string();
        const auto r = bremtok_test::Run_Process({BREMTOK_MODEGEN, "l"}, o);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        const std::string brk = Slurp(dir.path() / "l.brk");
        // Starting the search with the end of the preceding line fixes the place of the symbol: it
        // must open the line right after that text.
        EXPECT_NE(brk.find(std::string("this line\n") + c.line + "                          <--Space group symbol for hkl generation\n"),
                  std::string::npos)
            << brk;
    }
}

}  // namespace
