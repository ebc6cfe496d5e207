// The memory report that ends every listing: the dimensions of the run, its array memory and
// the engine's fixed limits.
#include "refinement/engine/output/memory_report.h"

#include <string>
#include <string_view>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// A row of the fixed-limit table. The views refer to string literals, which live as long as the
// program, so nothing here owns or copies text.
struct Limit {
    std::string_view name;
    Integer value;
    std::string_view text;
};

// Rows are printed in this order. The values come from the constants themselves, so a changed
// limit appears in the report at once, while the name and text are kept by hand. The blank that
// opens each text separates it from the number.
constexpr Limit Fixed_Limits[] = {
    {"NPATT", NPATT, " Max.num. of powder diffraction patterns"},
    {"NATS", NATS, " Max.num. of atoms (all kind) in asymmetric unit"},
    {"MPAR", MPAR, " Max.num. of non atomic parameters/phase"},
    {"IEXCL", IEXCL, " Max.num. of excluded regions"},
    {"IBACP", IBACP, " Max.num. of background points for interpolation"},
    {"NPHT", NPHT, " Max.num. of phases"},
    {"NMAGM", NMAGM, " Max.num. of rotation-matrices sets for magnetic structure"},
    {"NBASIS", NBASIS, " Max.num. of basis functions associated to a single atom"},
    {"NIREPS", NIREPS, " Max.num. of irreducible representations to be combined"},
    {"N_EQ", N_EQ, " Max.num. of user-supplied symmetry operators/propagation vectors"},
    {"NGL", NGL, " Max.num. of global parameters/diffraction pattern"},
    {"N_LINC", N_LINC, " Max.num. of global linear restraints"},
    {"NAT_P", NAT_P, " Max.num. of atomic parameters per atom"},
    {"NCONST", NCONST, " Max.num. of slack constraints per phase"},
    {"N_SPE", N_SPE, " Max.num. of different chemical species"},
    {"N_FORM", N_FORM, " Max.num. of scattering factor values in a table"},
    {"NPR", NPR, " Max.num. of points defining a numerical profile"},
    {"INPR", INPR, " Max.num. of different numerical peak shapes"},
    {"NPRC", NPRC, " Max.num. of terms in the table for correcting intensities"},
    {"NSOL", NSOL, " Max.num. of solutions to be stored in Montecarlo searchs"},
};

// Fills with blanks up to the width and leaves a longer text whole. "NGL" padded to 8 gets five
// blanks, which keeps the "= " signs of the table in one column.
std::string Padded(std::string_view text, std::size_t width)
{
    std::string s(text);
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

}  // namespace

// Prints two blocks, first the dimensions of this run from the job model and then the fixed
// limits. It changes nothing in the job, and the order of the calls is the order of the lines.
void Write_Memory_Report(Integer unit)
{
    const Job_Dimensions& d = Job().Dimensions;
    const std::string wide = " " + std::string(66, '-'), narrow = " " + std::string(58, '-');
    io::Write_Formatted(unit, "(/,A)", {wide});
    // The 4 is a literal, here and in the second block, so it does not follow a change of the Real
    // type.
    io::Write_Formatted(unit, "(A,I2)", {" => Number of bytes for floating point variables:", 4});
    io::Write_Formatted(unit, "(A)", {" => Dimensions of dynamic allocated arrays in this run of Bremtok:"});
    io::Write_Formatted(unit, "(A,/)", {wide});
    // The byte total is 64-bit: a total beyond the field fills it with asterisks, never wraps.
    io::Write_Formatted(unit, "(A,I9,A,/)",
                        {" => Total approximate array memory (dynamic + static): ", static_cast<long long>(d.Allocated_Memory), " bytes"});
    // The padding leaves trailing blanks in the record: 14 characters of label, 8 of number and 60
    // of text make 82 here, and 81 in the three lines below.
    io::Write_Formatted(unit, "(A,I8,A)", {"    MaxPOINT= ", d.MaxPOINT, Padded(" Max.num. of points(+int. Inten.)/diffraction pattern", 60)});
    io::Write_Formatted(unit, "(A,I8,A)", {"    MaxREFLT= ", d.MaxREFLX, Padded(" Max.num. of reflections/diffraction pattern", 59)});
    io::Write_Formatted(unit, "(A,I8,A)", {"    MaxPARAM= ", d.MaxPARAM, Padded(" Max.num. of refinable parameters", 59)});
    io::Write_Formatted(unit, "(A,I8,A)", {"    MaxOVERL= ", d.MaxOVERL, Padded(" Max.num. of overlapping reflections", 59)});
    io::Write_Formatted(unit, "(/,A)", {narrow});
    io::Write_Formatted(unit, "(A,I2)", {" => Number of bytes for floating point arrays:", 4});
    io::Write_Formatted(unit, "(A)", {" => Dimensions of fixed arrays in this release of Bremtok:"});
    io::Write_Formatted(unit, "(A,/)", {narrow});
    // Rows are 82 characters long, except that of N_LINC, whose text is padded to 61 and whose row
    // is therefore 83.
    for (const Limit& l : Fixed_Limits)
        io::Write_Formatted(unit, "(A,I8,A)",
                            {"    " + Padded(l.name, 8) + "= ", l.value, Padded(l.text, l.name == "N_LINC" ? 61 : 60)});
}

}  // namespace bremtok::engine
