// The pair-distribution job-file reader: the blocks and keywords with their edge cases, the
// failures and refusals, and the formulas and densities of real structures against pymatgen.
#include "pairdist/kvf_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/structure/structure_file_state.h"
#include "pairdist/chemical_formula.h"
#include "pairdist/pdf_job.h"

using namespace bremtok::pairdist;
namespace sf = halvane::structure_files;

namespace {

// One atom at the origin, which the F centring turns into four per cell. There is no PHASE line,
// so a case can put its own blocks in front, and the closing line end lets further lines be
// appended.
const std::string Cu_Phase = "Cell 3.615 3.615 3.615 90 90 90\nSpgr F m -3 m\nAtom Cu1 Cu 0 0 0 0.5 1.0\n";
// The occupancies are site multiplicities over the 36 general positions of the hexagonal cell: 36
// x 0.33333 = 12 Fe and 36 x 0.5 = 18 O, the amounts the formula_built case expects.
const std::string Fe2O3_Phase =
    "Cell 5.035 5.035 13.747 90 90 120\nSpgr R -3 c\nAtom Fe1 Fe 0 0 0.3553 0.3 0.33333\n"
    "Atom O1 O 0.3059 0 0.25 0.4 0.5\n";

// What one read leaves besides the job itself. The job stays in the shared Job(), so it must be
// examined before the next Read_Job replaces it.
struct Read_Result {
    bool ok = false;
    bool stopped = false;
    std::string console;
    std::string listing;
    std::string message;
};

// Writes the text as job.kvf in a fresh directory and reads it, the listing captured.
Read_Result Read_Job(const std::string& name, const std::string& text)
{
    // Declared first so that it outlives the reading and both captures, which all work with the
    // files written into it.
    bremtok_test::Work_Dir dir("pairdist_reader_" + name);
    bremtok_test::Write_File("job.kvf", text);
    // Present for every case, so a RESTR_FILE line naming restr.txt finds exactly one restraint
    // line; the refusal case names a file that is not written.
    bremtok_test::Write_File("restr.txt", "DFIX 2.5 0.01 Cu1 Cu1\n");
    Read_Result r;
    {
        bremtok_test::Console_Capture console;
        {
            bremtok_test::Unit_Capture listing(77);
            // The listing unit is a field of the shared job, so it is set after the new job is
            // started; set before, it could be lost. It must be the unit captured just above, or
            // the listing would not reach r.listing.
            New_PDF_Job();
            Job().Listing_Unit = 77;
            // A fatal error in the reader arrives as a Program_Stop exception. Catching it here
            // turns it into a flag, so one stopping job does not end the whole test.
            try {
                Read_PDF_Kvf("job", "KVF", r.ok);
            } catch (const halvane::program::Program_Stop&) {
                r.stopped = true;
            }
            // Taken after the catch, so whatever was listed before a stop is kept too.
            r.listing = listing.text();
        }
        r.console = console.text();
    }
    // The reason of a refusal lies in shared state of the structure-file code, not in an argument
    // of the reader, so it is copied before the next read.
    r.message = std::string(sf::Structure_File_Message.trimmed());
    return r;
}

// Plain substring search: messages can be given in part, and an empty part would match any text.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// restr.txt named through 100 "./": 209 characters.
std::string Long_Restraint_Name()
{
    // Each "./" stays in the same directory, so the name still opens the restr.txt that Read_Job
    // writes: 100 x 2 + 9 = 209 characters. A name cut short would not lead to that file.
    std::string name;
    for (int i = 0; i < 100; ++i) name += "./";
    return name + "restr.txt";
}

// Edge cases of the blocks and keywords, each with what the job must hold after it.
struct Edge_Case {
    // name serves as failure trace and as part of the directory name, so it should be unique and
    // fit for a path. check runs only after a successful read and finds the job in Job(), not in
    // its argument.
    const char* name;
    std::string text;
    std::function<void(const Read_Result&)> check;
};

const std::vector<Edge_Case>& Edge_Cases()
{
    // Built once, on the first call, so the returned reference stays valid. The checks capture
    // nothing and look up Job() when they run.
    static const std::vector<Edge_Case> cases = {
        {"no_blocks", Cu_Phase,
         [](const Read_Result&) {
             // With neither a PATTERN nor a PHASE line the reader still makes one of each, with
             // weight and fraction 1 and a 1 x 1 x 1 supercell. No range is assumed: limits, step
             // and number of points stay zero.
             const PDF_Job& j = Job();
             EXPECT_EQ(j.Num_Patterns, 1);
             EXPECT_EQ(j.Num_Phases, 1);
             const PDF_Pattern& p = j.Patterns[0];
             EXPECT_EQ(p.Rmin, 0.0f);
             EXPECT_EQ(p.Rmax, 0.0f);
             EXPECT_EQ(p.Rstep, 0.0f);
             EXPECT_EQ(p.Num_Points, 0);
             EXPECT_EQ(j.Phases[0].Supercell, (std::array<int, 3>{1, 1, 1}));
             EXPECT_FLOAT_EQ(p.Weight, 1.0f);
             EXPECT_FLOAT_EQ(j.Phases[0].Concentration, 1.0f);
             EXPECT_EQ(j.Cell_Atoms[0].Num_Atoms, 4);
             // Copper alone can form only the pair Cu-Cu.
             EXPECT_EQ(j.Phases[0].Num_Pair_Kinds, 1);
         }},
        {"no_weight", "PATTERN_1\nPDF_RANGE 1 0.01 20\nPHASE_1 1\n" + Cu_Phase,
         [](const Read_Result&) { EXPECT_FLOAT_EQ(Job().Patterns[0].Weight, 1.0f); }},
        {"qmax_low", "PATTERN_1 1\nQMAX 2.5\nPHASE_1 1\n" + Cu_Phase,
         [](const Read_Result&) {
             EXPECT_FLOAT_EQ(Job().Patterns[0].Qmax, 2.5f);
             // Qmax is stored in both this case and the next, but only the larger value switches
             // the termination on.
             EXPECT_FALSE(Job().Patterns[0].Qmax_Termination);
         }},
        {"qmax_high", "PATTERN_1 1\nQMAX 25\nPHASE_1 1\n" + Cu_Phase,
         [](const Read_Result&) {
             EXPECT_FLOAT_EQ(Job().Patterns[0].Qmax, 25.0f);
             EXPECT_TRUE(Job().Patterns[0].Qmax_Termination);
         }},
        {"modif_alone", "PATTERN_1 1\nMODIF\nPHASE_1 1\n" + Cu_Phase,
         [](const Read_Result&) {
             // A bare MODIF takes all three default values. Giving some but not all is an error,
             // as the modif_one refusal shows with a single number.
             const PDF_Pattern& p = Job().Patterns[0];
             EXPECT_TRUE(p.Use_Modif);
             EXPECT_EQ(p.Modif, (std::array<float, 3>{0.95f, 10.0f, 0.0f}));
         }},
        // The listing answer may be left out.
        {"supcel_three_items", "PHASE_1 1\nSUPCEL 2 2 2\n" + Cu_Phase,
         [](const Read_Result&) {
             EXPECT_EQ(Job().Phases[0].Supercell, (std::array<int, 3>{2, 2, 2}));
             // The supercell edge is 2 x 3.615 = 7.23.
             EXPECT_FLOAT_EQ(Job().Supercells[0].Cell_Lengths[0], 7.23f);
         }},
        {"supcel_222_n", "PHASE_1 1\nSUPCEL 2 2 2 N\n" + Cu_Phase,
         [](const Read_Result& r) {
             EXPECT_EQ(Job().Phases[0].Supercell, (std::array<int, 3>{2, 2, 2}));
             for (int i = 0; i < 3; ++i) {
                 EXPECT_FLOAT_EQ(Job().Supercells[0].Cell_Lengths[i], 7.23f);
                 // Cells keeps the cell as given while Supercells holds the multiplied one; mixing
                 // them up would scale every length by the multiplier.
                 EXPECT_FLOAT_EQ(Job().Cells[0].Cell_Lengths[i], 3.615f);
             }
             // Cell_Atoms holds the atoms of the supercell: 4 per cell x 2 x 2 x 2 = 32.
             EXPECT_EQ(Job().Cell_Atoms[0].Num_Atoms, 32);
             // The answer N suppresses the atom list; the next case gives Y and expects it.
             EXPECT_FALSE(Has(r.listing, "generated super-cell"));
         }},
        {"supcel_211_y", "PHASE_1 1\nSUPCEL 2 1 1 Y\n" + Cu_Phase,
         [](const Read_Result& r) {
             EXPECT_EQ(Job().Phases[0].Supercell, (std::array<int, 3>{2, 1, 1}));
             // Only the first axis is doubled, which would reveal multipliers applied to the wrong
             // axis.
             EXPECT_FLOAT_EQ(Job().Supercells[0].Cell_Lengths[0], 7.23f);
             EXPECT_FLOAT_EQ(Job().Supercells[0].Cell_Lengths[1], 3.615f);
             EXPECT_TRUE(Has(r.console, " => The generated atoms will be written in output file"));
             EXPECT_TRUE(Has(r.listing, " => List of atom positions in the generated super-cell:"));
             // Listed coordinates are fractions of the supercell. The atom at (0, 1/2, 1/2), moved
             // one cell along a, has x = (0 + 1) / 2 = 0.5 while y and z stay at 0.5.
             EXPECT_TRUE(Has(r.listing, "    Atom Cu1_004_010000      Cu        0.500000    0.500000    0.500000    0.500000     1.00000"));
         }},
        {"norest_before", "PHASE_1 1\nNOREST_DIST\nRESTR_FILE restr.txt\n" + Cu_Phase,
         [](const Read_Result&) {
             // The order of the two lines matters: a NOREST_DIST standing before RESTR_FILE has no
             // effect once the file is named. These restraint arrays are indexed by phase number,
             // from 1, whereas Phases, Cells and Cell_Atoms count from 0.
             EXPECT_FALSE(Job().No_Distance_Restraints[1]);
             EXPECT_TRUE(Job().Use_Restraints[1]);
             ASSERT_EQ(Job().Restraint_Lines[1].Num_Lines, 1);
         }},
        {"norest_after", "PHASE_1 1\nRESTR_FILE restr.txt ! comment\nNOREST_DIST\nNOREST_ANGL\n" + Cu_Phase,
         [](const Read_Result& r) {
             // Given after RESTR_FILE, both switches hold.
             EXPECT_TRUE(Job().No_Distance_Restraints[1]);
             EXPECT_TRUE(Job().No_Angle_Restraints[1]);
             // The text from the exclamation mark on is a comment and must not become part of the
             // file name.
             EXPECT_EQ(Job().Restraint_File[1].trimmed(), "restr.txt");
             EXPECT_TRUE(Has(r.console, " => Information on distance and angle restraints is in 'restr.txt' file"));
         }},
        {"seventeen_vsr", [] {
             // The job text is built by a lambda called on the spot, since the initializer list
             // needs a finished string.
             std::string t = "PHASE_1 1\n";
             for (int i = 1; i <= 17; ++i) t += "VSR_CMD   command " + std::to_string(i) + "\n";
             return t + Cu_Phase;
         }(),
         [](const Read_Result&) {
             // Every line is kept, in order, none overwriting another.
             ASSERT_EQ(Job().Num_Vsr_Commands, 17);
             // Guards the loop below, which reads all seventeen slots; command i is expected in
             // slot i - 1.
             ASSERT_EQ(Job().Vsr_Commands.size(), 17u);
             for (int i = 1; i <= 17; ++i)
                 EXPECT_EQ(halvane::text::Trimmed(Job().Vsr_Commands[static_cast<std::size_t>(i - 1)]),
                           "command " + std::to_string(i));
         }},
        {"long_lines_whole", "PHASE_1 1\nVSR_CMD   conn Cu Cu 0.0 2.6;" + std::string(150, ' ') + "poly Cu\n" +
                                 "RESTR_FILE " + Long_Restraint_Name() + "\n" + Cu_Phase,
         [](const Read_Result& r) {
             // Past column 140 nothing is cut: the command and the 209-character file name are whole.
             ASSERT_EQ(Job().Vsr_Commands.size(), 1u);
             // Trimming touches the ends only, so the 150 blanks inside must survive: 19 + 150 + 7
             // = 176 characters in all.
             EXPECT_EQ(halvane::text::Trimmed(Job().Vsr_Commands[0]), "conn Cu Cu 0.0 2.6;" + std::string(150, ' ') + "poly Cu");
             EXPECT_TRUE(Has(r.console, "restraints is in '" + Long_Restraint_Name() + "' file")) << r.console;
             // One line read shows that the long name really opened the file, beyond being printed
             // whole.
             EXPECT_EQ(Job().Restraint_Lines[1].Num_Lines, 1);
         }},
        {"fractions", "PHASE_1 3.0\n" + Cu_Phase + "PHASE_2 1.0\n" + Cu_Phase,
         [](const Read_Result& r) {
             // Fractions are normalised to a sum of 1: 3 / (3 + 1) = 0.75 and 1 / 4 = 0.25.
             EXPECT_FLOAT_EQ(Job().Phases[0].Concentration, 0.75f);
             EXPECT_FLOAT_EQ(Job().Phases[1].Concentration, 0.25f);
             // The listing, in contrast, shows the values as entered. The quotes are empty because
             // neither phase has a title.
             EXPECT_TRUE(Has(r.listing, " => Concentration of the phase '' is  3.00"));
             EXPECT_TRUE(Has(r.listing, " => Concentration of the phase '' is  1.00"));
             EXPECT_TRUE(Has(r.listing, " ==============> Phase  2 :"));
         }},
        {"biso_repairs",
         "Cell 4 4 4 90 90 90\nSpgr P m -3 m\nAtom A1 Cu 0 0 0 0.0 1\nAtom A2 Cu 0.5 0.5 0.5 0.001 1\n"
         "Atom A3 Cu 0.5 0 0 0.0011 1\n",
         [](const Read_Result& r) {
             // The three values bracket the limit: 0 and 0.001 are replaced by 0.1, while 0.0011
             // is kept. A small positive Biso is thus changed as well, with the same warning as
             // zero.
             const auto& a = Job().Asym_Atoms[0].Atoms;
             EXPECT_FLOAT_EQ(a[0].Biso, 0.1f);
             EXPECT_FLOAT_EQ(a[1].Biso, 0.1f);
             EXPECT_FLOAT_EQ(a[2].Biso, 0.0011f);
             EXPECT_TRUE(Has(r.console, " => Warning! Atom A1 has a zero or negative Biso -> changed to Biso=0.1"));
             EXPECT_TRUE(Has(r.console, " => Warning! Atom A2 has"));
             EXPECT_FALSE(Has(r.console, " => Warning! Atom A3"));
             // U of an isotropic B: B / 8 pi^2 on the diagonal.
             EXPECT_NEAR(a[0].U[0], 0.1 / 78.95683, 1e-7);
             // An isotropic atom is stored with a full tensor, so the kind must say that U holds
             // u_ij values: 0.1 / 78.95683 = 0.0012665 on the diagonal.
             EXPECT_EQ(a[0].U_Kind, "u_ij");
         }},
        {"indented_title", "PHASE_1 1\n      TITLE   Cubic   copper  \n" + Cu_Phase,
         [](const Read_Result&) { EXPECT_EQ(Job().Phases[0].Title.trimmed(), "Cubic   copper"); }},
        // Last, with its line end: without one the file would be cut inside it (0.8(25) to 0.8(2)).
        {"sharpf_last_line", "PHASE_1 1\n" + Cu_Phase + "SHARPF 0.8(2)\n",
         [](const Read_Result&) {
             // Sharpening_Given is indexed by the phase number 1, while the value itself sits in
             // Phases[0].
             EXPECT_TRUE(Job().Sharpening_Given[1]);
             EXPECT_FLOAT_EQ(Job().Phases[0].Sharpening, 0.8f);
             // The digits in parentheses count in units of the last decimal given: 0.8(2) means
             // 0.2, 0.02(1) means 0.01 and 30(2) means 2.
             EXPECT_FLOAT_EQ(Job().Phases[0].Sharpening_Std, 0.2f);
         }},
        {"model_sharpf", "PHASE_1 1\nMODEL_SHARPF exponent all_dist report\n" + Cu_Phase,
         [](const Read_Result&) {
             // The keyword's words are accepted in lower case, and the model name is stored in
             // capitals.
             EXPECT_EQ(Job().Sharpening_Model[1].trimmed(), "EXPONENT");
             EXPECT_EQ(Job().Sharpening_Pairs[1], 3);
             EXPECT_TRUE(Job().Sharpening_Report);
         }},
        {"model_sharpf_other", "PHASE_1 1\nMODEL_SHARPF linear\n" + Cu_Phase,
         [](const Read_Result&) {
             // A word that is not a known model is no error: the model falls back to Factor, with
             // pair choice 4 and no report.
             EXPECT_EQ(Job().Sharpening_Model[1].trimmed(), "Factor");
             EXPECT_EQ(Job().Sharpening_Pairs[1], 4);
             EXPECT_FALSE(Job().Sharpening_Report);
         }},
        {"pattern_keywords",
         "PATTERN_1 3\nTITLE  Neutron  data\nJOBTYPE neutrons\nPDFGETFILE  obs.gr ! comment\nPDFFORMAT\n"
         "SCALE_FACTOR 1.5(1)\nDAMP 0.02(1)\nBROAD 0.01\nPATT_NOACTIVE\nGLOBAL_ITERATIONS 4\nNO_WRITE_SIGMA\n"
         "JUST_CALC\nPDF_RANGE 1.5 0.02 25\nPATTERN_2 1\nRADIATION X\nPHASE_1 1\nDELTAS 0.5(1)\nSPHSIZE 2.4 30(2)\n"
         "PAIRFILE\nDNS 8.96\n" +
             Cu_Phase,
         [](const Read_Result& r) {
             // Most pattern and phase keywords in one job. The second pattern is nearly empty,
             // which shows that settings of the first do not leak into it.
             const PDF_Job& j = Job();
             ASSERT_EQ(j.Num_Patterns, 2);
             const PDF_Pattern& p = j.Patterns[0];
             EXPECT_EQ(p.Title.trimmed(), "Neutron  data");
             EXPECT_EQ(p.Radiation, 1);
             // JOBTYPE and RADIATION set the same field: 1 for neutrons, 0 for X-rays.
             EXPECT_EQ(j.Patterns[1].Radiation, 0);
             EXPECT_EQ(p.Data_File, "obs.gr");
             // PDFFORMAT without a value gives this format.
             EXPECT_EQ(p.Data_Format.trimmed(), "pdfgui");
             EXPECT_FLOAT_EQ(p.Scale, 1.5f);
             EXPECT_FLOAT_EQ(p.Scale_Std, 0.1f);
             EXPECT_FLOAT_EQ(p.Qdamp, 0.02f);
             EXPECT_FLOAT_EQ(p.Qbroad, 0.01f);
             // Weights are normalised as the phase fractions are: 3 / (3 + 1).
             EXPECT_FLOAT_EQ(p.Weight, 0.75f);
             EXPECT_FALSE(j.Pattern_Active[0]);
             EXPECT_TRUE(j.Pattern_Active[1]);
             EXPECT_EQ(j.Global_Iterations, 4);
             EXPECT_TRUE(j.No_Write_Sigma);
             EXPECT_TRUE(j.Just_Calc);
             // Both ends of the range count as points: (25 - 1.5) / 0.02 + 1 = 1176.
             EXPECT_EQ(p.Num_Points, 1176);
             EXPECT_TRUE(Has(r.console, " => Neutrons Job ...."));
             EXPECT_TRUE(Has(r.console, " => X-rays Job ...."));
             EXPECT_TRUE(Has(r.listing, " => Observed PDF patterns are taken from 'obs.gr' file"));
             EXPECT_TRUE(Has(r.listing, " => PDF pattern format is 'pdfgui'"));
             // The density below must come from the DNS line, not from the cell: 8.96 g/cm^3 gives
             // 0.08491 atoms per cubic angstrom, the cell 4 / 3.615^3 = 0.08467. The difference of
             // 0.00024 exceeds the tolerance of 1e-4, so the two cannot be confused.
             const PDF_Phase& ph = j.Phases[0];
             EXPECT_FLOAT_EQ(ph.Delta1, 0.5f);
             // DELTAS carries one value here, so the second term stays zero.
             EXPECT_EQ(ph.Delta2, 0.0f);
             EXPECT_EQ(ph.Envelope_Terms, 5);
             EXPECT_FLOAT_EQ(ph.Particle_Size, 30.0f);
             EXPECT_FLOAT_EQ(ph.Particle_Size_Std, 2.0f);
             EXPECT_FLOAT_EQ(ph.Rcut, 25.0f);  // Delta1 given without RCUT
             EXPECT_TRUE(ph.Write_Pairs);
             // PAIRFILE without a name writes to this default file.
             EXPECT_EQ(ph.Pair_File, "pdf_pairs.dat");
             // DNS: atoms per cubic angstrom from the mass density, and <b> of Cu for the neutrons.
             EXPECT_NEAR(ph.Number_Density, 8.96 * 6.0221 / (10 * 63.546), 1e-4);
             // One mean per pattern, in pattern order, because each pattern has its own radiation:
             // the neutron scattering length first, then the 29 electrons of copper for X-rays.
             ASSERT_EQ(ph.Mean_Scattering.size(), 2u);
             EXPECT_NEAR(ph.Mean_Scattering[0], 0.7718, 1e-4);  // 10^-12 cm
             EXPECT_FLOAT_EQ(ph.Mean_Scattering[1], 29.0f);
         }},
        {"formula_given_twice_o",
         "PHASE_1 1\nCHEM_FORM Fe2O2O ! two oxygen entries\n" + Fe2O3_Phase,
         [](const Read_Result& r) {
             // The formula is kept as typed, without the trailing comment and without merging the
             // two oxygen entries into O3. The check against the atom list counts distinct
             // symbols, so both sides have two.
             EXPECT_EQ(Job().Phases[0].Formula.trimmed(), "Fe2O2O");
             EXPECT_TRUE(Has(r.console, " => The formula you've entered is: Fe2O2O"));
         }},
        {"formula_built", "PHASE_1 1\n" + Fe2O3_Phase,
         [](const Read_Result& r) {
             EXPECT_TRUE(Has(r.console, " => The calculated formula is: Fe12.000O18.000"));
             // The space group R -3 c has an inversion centre, so the warning about a floating
             // origin must not appear; the acentric case checks the opposite with P 21 3.
             EXPECT_FALSE(Has(r.console, "Acentric"));
         }},
        // A file name is taken whole, however long: one cut to a length would read another file.
        {"data_file_200", "PATTERN_1\nJOBTYPE X\nPDFGETFILE " + std::string(200, 'd') + "\nPHASE_1 1\n" + Cu_Phase,
         [](const Read_Result&) { EXPECT_EQ(Job().Patterns[0].Data_File, std::string(200, 'd')); }},
        {"acentric", "Cell 4 4 4 90 90 90\nSpgr P 21 3\nAtom A1 Cu 0.1 0.1 0.1 0.5 1\n",
         [](const Read_Result& r) {
             // The warning is matched with its line ends and as one line, although the literal is
             // split in two.
             EXPECT_TRUE(Has(r.console, "\n    Warning! Acentric SPG, for refinement don't forget to fix the appropriate "
                                        "coordinates of one atom\n"));
         }},
    };
    return cases;
}

// All cases go through the same path: read the text, insist on success, then let the case examine
// the shared job.
TEST(PdfKvfReader, EdgeCasesOfTheBlocksAndKeywords)
{
    for (const Edge_Case& c : Edge_Cases()) {
        SCOPED_TRACE(c.name);
        const Read_Result r = Read_Job(c.name, c.text);
        // An ASSERT, because the check would otherwise examine a job that was only partly read. It
        // also ends the loop, so later cases do not run after such a failure.
        ASSERT_TRUE(r.ok) << r.message << "\n" << r.console;
        ASSERT_FALSE(r.stopped);
        EXPECT_TRUE(Has(r.console, " => Initial information taken from 'job.kvf' file"));
        // Must run before the next turn of the loop, whose Read_Job starts a new job.
        c.check(r);
    }
}

// Refused jobs: ok false with the reason, or a stop of the program with its message.
struct Refusal {
    // stops chooses between two kinds of failure: a returned refusal is looked up in the message,
    // a program stop on the console. The message need only be a part of the text.
    const char* name;
    std::string text;
    bool stops;
    std::string message;  // part of the error message (ok false) or of the console (stop)
};

TEST(PdfKvfReader, RefusedJobsSayWhy)
{
    std::string eleven, twentyone;
    // Eleven empty PATTERN blocks are enough here, whereas each of the 21 phases below gets its
    // own cell and atom.
    for (int i = 1; i <= 11; ++i) eleven += "PATTERN_" + std::to_string(i) + "\n";
    for (int i = 1; i <= 21; ++i) twentyone += "PHASE_" + std::to_string(i) + "\n" + Cu_Phase;
    // The expected messages count lines of job.kvf from 1. Items count from the first value after
    // the keyword, as in item 1 (scale), but on an Atom line the keyword counts too: Atom, A2, Cu,
    // three coordinates and Biso come before Occ, item 8.
    const std::vector<Refusal> cases = {
        {"eleven_patterns", eleven + Cu_Phase, false, " => Too many patterns in this file"},
        {"twentyone_phases", twentyone, false, " => Too many phases in this file"},
        {"radiation", "PATTERN_1\nJOBTYPE electrons_beam\n" + Cu_Phase, false, "Unknown radiation type: electron"},
        // A value left out or no number of its field, naming the file, the line, the item and the word.
        {"phase_blank", "PHASE_1\n" + Cu_Phase, false,
         " => Error reading the PHASE line: job.kvf, line 1: \"\" ends before item 1 (concentration)"},
        {"scale_bad", "PATTERN_1\nSCALE_FACTOR 1.x(2)\n" + Cu_Phase, false,
         " => Error reading the SCALE_FACTOR line: job.kvf, line 2, item 1 (scale): \"1.x(2)\" is not a number"},
        {"sphsize_one", "PHASE_1 1\nSPHSIZE 5\n" + Cu_Phase, false,
         "The instruction SPHSIZE should be given as: SPHSIZE  n  D: job.kvf, line 2: \"5\" ends before item 2 (diameter)"},
        {"range_two_numbers", "PATTERN_1\nPDF_RANGE 1.0 0.02\nPHASE_1 1\n" + Cu_Phase, false,
         " => Error reading the PDF_RANGE line: job.kvf, line 2: \"1.0 0.02\" ends before item 3 (rmax)"},
        {"range_a_word", "PATTERN_1\nPDF_RANGE 1 half 20\nPHASE_1 1\n" + Cu_Phase, false,
         " => Error reading the PDF_RANGE line: job.kvf, line 2, item 2 (step): \"half\" is not a number"},
        {"weight_a_word", "PATTERN_1 half\nPHASE_1 1\n" + Cu_Phase, false,
         " => Error reading the PATTERN line: job.kvf, line 1, item 1 (weight): \"half\" is not a number"},
        {"qmax_unreadable", "PATTERN_1 1\nQMAX abc\nPHASE_1 1\n" + Cu_Phase, false,
         " => Error reading the QMAX line: job.kvf, line 2, item 1 (Qmax): \"abc\" is not a number"},
        {"modif_one", "PATTERN_1 1\nMODIF 0.9\nPHASE_1 1\n" + Cu_Phase, false,
         " => Error reading the MODIF line: job.kvf, line 2: \"0.9\" ends before item 2 (b)"},
        {"dns_unreadable", "PHASE_1 1\nDNS abc\n" + Cu_Phase, false,
         " => Error reading the DNS line: job.kvf, line 2, item 1 (mass density): \"abc\" is not a number"},
        {"restraint_missing", "PHASE_1 1\nRESTR_FILE nowhere.txt\n" + Cu_Phase, true,
         " => Restraint file: nowhere.txt Not Found!"},
        {"species", "PHASE_1 1\nCHEM_FORM FeO\n" + Cu_Phase, false,
         "Error: There is a discrepancy in the number of different chemical species.\n       I've found  2 in "
         "chemical formula and  1 on the list in the kvf file"},
        {"no_file", "", false, "The file job.kvf contains nothing"},
        // Refusals of jobs the calculation cannot hold.
        {"no_atoms", "PHASE_1 1\nCell 4 4 4 90 90 90\nSpgr P m -3 m\n", false, " => No atoms in the structure of phase 1"},
        {"unknown_element", "Cell 4 4 4 90 90 90\nSpgr P m -3 m\nAtom A1 Qq 0 0 0 0.5 1\n", false,
         " => Element 'Qq' of atom A1 is not in the element table"},
        {"unknown_formula_element", "PHASE_1 1\nCHEM_FORM Qq\n" + Cu_Phase, false,
         " => Element 'Qq' of the formula of phase 1 is not in the element table"},
        {"null_scattering", "PATTERN_1\nJOBTYPE N\nPHASE_1 1\nCell 4 4 4 90 90 90\nSpgr P m -3 m\nAtom A1 Po 0 0 0 0.5 1\n",
         false, " => The formula of phase 1 scatters nothing in pattern 1"},
        {"infinite_density", "Cell 4 4 4 90 90 90\nSpgr P m -3 m\nAtom A1 Cu 0 0 0 0.5 1\nCHEM_FORM Cu\n"
                             "Atom A2 Cu 0.5 0.5 0.5 0.5 1e38\n",
         false, "job.kvf, line 5, item 8 (Occ): \"1e38\" is outside its range of size below 10^6"},
        {"range_zero_step", "PATTERN_1\nPDF_RANGE 1 0 20\n" + Cu_Phase, false,
         " => Error reading the PDF_RANGE line: job.kvf, line 2, item 2 (step): \"0\" is outside its range above 0, at most 10 A"},
        {"range_backwards", "PATTERN_1\nPDF_RANGE 20 0.01 1\n" + Cu_Phase, false, " => PDF_RANGE needs rmin step rmax"},
        {"supcel_zero", "PHASE_1 1\nSUPCEL 0 1 1 N\n" + Cu_Phase, false,
         " => Error reading the SUPCEL line: job.kvf, line 2, item 1 (m1): \"0\" is outside its range 1 to 100"},
        {"fractions_zero", "PHASE_1 0\n" + Cu_Phase, false, " => The phase fractions add up to zero"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const Read_Result r = Read_Job(c.name, c.text);
        // After a stop the reader never returned to set its result, so only the flag and the
        // console are examined.
        if (c.stops) {
            EXPECT_TRUE(r.stopped);
            EXPECT_TRUE(Has(r.console, c.message)) << r.console;
            // The closing prompt shows that the program ended through its regular termination and
            // not through some other exception.
            EXPECT_TRUE(Has(r.console, " => Program terminated! \n\n => Press <enter> to finish \n")) << r.console;
        } else {
            // A refusal must come back to the caller as ok false with the shared error flag set;
            // ending the program would be a different failure.
            EXPECT_FALSE(r.stopped);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(sf::Structure_File_Error);
            EXPECT_TRUE(Has(r.message, c.message)) << r.message;
        }
    }
}

// Per structure: element amounts per cell, atoms per cubic angstrom and g/cm^3 from pymatgen.
TEST(PdfKvfReader, FormulasAndDensitiesOfRealStructuresMatchPymatgen)
{
    const auto lines = bremtok_test::Expect_Cases(bremtok_test::Fixture_Lines("structure_densities.txt"), 5,
                                                  "structure_densities.txt");
    for (const std::string& line : lines) {
        // A line holds the name, the atoms per cubic angstrom and the mass density, followed by
        // any number of element:amount items.
        std::istringstream in(line);
        std::string name;
        double rho0 = 0, mass = 0;
        in >> name >> rho0 >> mass;
        std::map<std::string, double> amounts;
        // "Fe:12" becomes amounts["Fe"] = 12. An item without a colon makes find return npos, and
        // npos + 1 wraps to 0, so stod gets the whole word and throws if it starts with an element
        // symbol.
        for (std::string item; in >> item;) amounts[item.substr(0, item.find(':'))] = std::stod(item.substr(item.find(':') + 1));
        SCOPED_TRACE(name);
        const std::string text = bremtok_test::Read_File(bremtok_test::Fixture_Path("structures/" + name + ".kvf"));
        const Read_Result r = Read_Job("density_" + name, text);
        ASSERT_TRUE(r.ok) << r.message;
        const PDF_Phase& ph = Job().Phases[0];
        // The tolerance is relative, so dense and light structures are held to the same precision.
        EXPECT_NEAR(ph.Number_Density, rho0, 2e-5 * rho0);
        // The reported mass density, as the console shows it.
        const std::size_t at = r.console.find(" => The Mass Density of the compound is ");
        // Without this guard a missing line would leave at as npos, and at + 40 would wrap round
        // to a position near the start of the console text.
        ASSERT_NE(at, std::string::npos);
        // 40 is the length of the sentence searched for, its final blank included; the number
        // stands in the nine columns after it, and stod skips leading blanks. If the wording
        // changes, this offset must follow.
        const double shown = std::stod(r.console.substr(at + 40, 9));
        EXPECT_NEAR(shown, mass, 2e-4 * mass);
        // The parser fills arrays that already have their size, so this also sets the limit of 20
        // entries.
        std::vector<std::string> symbols(20, "  ");
        std::vector<float> counts(20, 0.0f);
        int m = 0, q = 0;
        // The reader's formula is taken apart again by the formula parser: m receives the number
        // of entries, q that of different symbols. Trailing blanks in the text do no harm, as
        // blanks are never entries.
        Parse_Chemical_Formula(ph.Formula.str(), symbols, counts, &m, &q);
        ASSERT_EQ(q, static_cast<int>(amounts.size())) << ph.Formula.trimmed();
        // Entries are compared one by one without adding up repeats, so this passes only if the
        // formula names each element once.
        for (int j = 0; j < m; ++j) {
            const std::string s(halvane::text::Trimmed(symbols[static_cast<std::size_t>(j)]));
            // Tested before amounts[s] is read, since operator[] would silently add an unknown
            // element with amount 0.
            ASSERT_TRUE(amounts.count(s)) << s;
            // The tolerance is absolute because a built formula carries three decimals, as in
            // Fe12.000.
            EXPECT_NEAR(counts[static_cast<std::size_t>(j)], amounts[s], 1e-3) << s;
        }
    }
}

}  // namespace
