// The memory report: the whole block written out by hand from its layouts, and a byte total
// beyond the nine-digit field (a 64-bit count) shown as asterisks.
#include "refinement/engine/output/memory_report.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"

using namespace bremtok::engine;

namespace {

// Compares the whole memory report with text assembled by hand, so that a single blank out of
// place fails. Report captures unit 7 while the report is written and returns what arrived there;
// the dimensions must be set in the fresh job model beforehand, since the writer is given only the
// unit number. Row rebuilds one line of the tables from its label, number and description.
std::string Report()
{
    bremtok_test::Unit_Capture out(7);
    Write_Memory_Report(7);
    return out.text();
}

// The value is set right-aligned in eight places, so "4000" gets four blanks before it. It must
// not exceed eight characters, because the unsigned subtraction would wrap round.
std::string Row(const std::string& label, const std::string& value, std::string text, std::size_t width)
{
    // Padding applies to short texts only; an unconditional resize would cut the 65-character N_EQ
    // description to 60.
    if (text.size() < width) text.resize(width, ' ');
    return label + std::string(8 - value.size(), ' ') + value + text + "\n";
}

}  // namespace

TEST(MemoryReport, WholeBlock)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 4000;
    m.Dimensions.MaxREFLX = 1500;
    m.Dimensions.MaxPARAM = 80;
    m.Dimensions.MaxOVERL = 200;
    // Nine digits fill the field of the total exactly, with no blank to spare.
    m.Dimensions.Allocated_Memory = 123456789;
    const std::string wide = " " + std::string(66, '-') + "\n", narrow = " " + std::string(58, '-') + "\n";
    std::string expected = "\n" + wide + " => Number of bytes for floating point variables: 4\n" +
                           " => Dimensions of dynamic allocated arrays in this run of Bremtok:\n" + wide + "\n" +
                           " => Total approximate array memory (dynamic + static): 123456789 bytes\n\n" +
                           Row("    MaxPOINT= ", "4000", " Max.num. of points(+int. Inten.)/diffraction pattern", 60) +
                           Row("    MaxREFLT= ", "1500", " Max.num. of reflections/diffraction pattern", 59) +
                           Row("    MaxPARAM= ", "80", " Max.num. of refinable parameters", 59) +
                           Row("    MaxOVERL= ", "200", " Max.num. of overlapping reflections", 59) + "\n" + narrow +
                           " => Number of bytes for floating point arrays: 4\n" +
                           " => Dimensions of fixed arrays in this release of Bremtok:\n" + narrow + "\n";
    // These limits are not set through the model, so a changed constant in the engine has to be
    // changed here too. The rows stand in the order of the report, as the block is compared as one
    // string.
    const struct {
        const char *name, *value, *text;
    } limits[] = {
        {"NPATT", "80", " Max.num. of powder diffraction patterns"},
        {"NATS", "830", " Max.num. of atoms (all kind) in asymmetric unit"},
        {"MPAR", "1800", " Max.num. of non atomic parameters/phase"},
        {"IEXCL", "30", " Max.num. of excluded regions"},
        {"IBACP", "277", " Max.num. of background points for interpolation"},
        {"NPHT", "16", " Max.num. of phases"},
        {"NMAGM", "8", " Max.num. of rotation-matrices sets for magnetic structure"},
        {"NBASIS", "12", " Max.num. of basis functions associated to a single atom"},
        {"NIREPS", "9", " Max.num. of irreducible representations to be combined"},
        {"N_EQ", "384", " Max.num. of user-supplied symmetry operators/propagation vectors"},
        {"NGL", "300", " Max.num. of global parameters/diffraction pattern"},
        {"N_LINC", "30", " Max.num. of global linear restraints"},
        {"NAT_P", "64", " Max.num. of atomic parameters per atom"},
        {"NCONST", "500", " Max.num. of slack constraints per phase"},
        {"N_SPE", "16", " Max.num. of different chemical species"},
        {"N_FORM", "60", " Max.num. of scattering factor values in a table"},
        {"NPR", "150", " Max.num. of points defining a numerical profile"},
        {"INPR", "25", " Max.num. of different numerical peak shapes"},
        {"NPRC", "150", " Max.num. of terms in the table for correcting intensities"},
        {"NSOL", "10", " Max.num. of solutions to be stored in Montecarlo searchs"},
    };
    for (const auto& l : limits) {
        // Four blanks and the name are padded to 12 characters, which leaves room for names of up
        // to eight.
        std::string label = "    " + std::string(l.name);
        label.resize(12, ' ');
        // The N_LINC row ends one blank later than its neighbours.
        expected += Row(label + "= ", l.value, l.text, std::string(l.name) == "N_LINC" ? 61 : 60);
    }
    EXPECT_EQ(Report(), expected);
    // This looks at the expected text, not the report: it guards Row and the label padding against
    // a mistake of their own.
    EXPECT_NE(expected.find("    N_EQ    =      384 Max.num. of user-supplied symmetry operators/propagation vectors\n"),
              std::string::npos);
}

TEST(MemoryReport, TotalBeyondNineDigitsIsAsterisks)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.Allocated_Memory = 5000000000LL;  // past 32 bits
    // A count cut to 32 bits would be 5000000000 - 4294967296 = 705032704, which fits nine digits
    // and would look plausible. The asterisks therefore also show that the full value reached the
    // writer.
    EXPECT_NE(Report().find(" => Total approximate array memory (dynamic + static): ********* bytes\n"), std::string::npos);
}
