// Bodygen: turns the molecules of a kvf file into rigid-body blocks (.tpcr) for a control file.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "tools/bodygen/bodygen_input.h"
#include "tools/bodygen/molecule_frames.h"

namespace {

namespace io = halvane::io;
using namespace bremtok::bodygen;

const std::string Dashes = "  " + std::string(70, '-');
constexpr std::string_view Title = "  PROGRAM Bodygen: Conversion of molecules to rigid bodies for Bremtok";
constexpr std::string_view Version = "                  (Bremtok suite, version 1.0)";
const std::string Blank18(18, ' ');

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Bodygen                      asks for the input and output files",
    "  Bodygen code [out]           writes the molecules of code (.kvf added without an extension)",
    "                               as rigid-body blocks to out.tpcr (default: code.tpcr)",
    "  Bodygen --help | -h          prints this text",
    "  Bodygen --version            prints the suite's version",
};

// A failed run leaves any old output file as it was.
[[noreturn]] void Fail()
{
    io::Close_Unit(Input_Unit);
    // Fail can be reached before Read_Input_Molecules has opened the output unit, for instance
    // when the input cannot be read. The second argument sets this close apart from the plain one
    // that ends a good run.
    io::Close_Unit(Output_Unit, true);
    halvane::program::Stop_Program(1);
}

// The checks of the input all come before the first record goes to Output_Unit, and each one that
// fails leaves through Fail, which does not return. Code below a check may therefore rely on it.
void Run(int argc, char** argv)
{
    io::Reserve_Units({Input_Unit, Output_Unit});
    // With argc 0 the range starts at argv itself, since argv + 1 would lie past its end.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    // This must precede Get_File_Names, which would take --help for an input name and turn it into
    // --help.kvf.
    halvane::program::Answer_Usage_Words("Bodygen", words, Usage_Lines);
    static Bodygen_Job job;
    Get_File_Names(words, job);
    // Both tests are needed: a false return means the files could not be used, while a damaged
    // block or cell line sets Input_Error and still returns true.
    if (!job.No_Input && (!Read_Input_Molecules(job) || job.Input_Error)) Fail();
    // A file without any molecule arrives here with Input_Error cleared, its own message already
    // printed.
    if (job.Molecule_Count == 0) {
        io::Write_List(io::Console_Out, {" => No molecule is loaded!... program interrupted!"});
        Fail();
    }
    // The result is a number counted from 1, with 0 when all values are finite.
    if (const int i = Non_Finite_Molecule(job); i > 0) {
        io::Write_Formatted(io::Console_Out, "(a,i0,a)",
                            {" => Molecule #", i, " holds a value that is not a finite number ... program interrupted!"});
        Fail();
    }
    const auto& cell = job.Crystal_Cell;
    // One NaN or infinity makes its sum non-finite, so a sum tests three values at once; the
    // ranges accepted on reading are far too small to overflow it.
    if (job.Cell_Given && !(std::isfinite(cell.Cell_Lengths[0] + cell.Cell_Lengths[1] + cell.Cell_Lengths[2]) &&
                            std::isfinite(cell.Cell_Angles[0] + cell.Cell_Angles[1] + cell.Cell_Angles[2]))) {
        io::Write_Record(io::Console_Out, " => The cell holds a value that is not a finite number ... program interrupted!");
        Fail();
    }
    // Without a cell no block can be placed in the crystal: the run ends, the old file kept.
    if (!job.Cell_Given) {
        io::Write_Record(io::Console_Out, " => No cell given! ... program interrupted!");
        Fail();
    }

    for (std::string_view l : {std::string_view(Dashes), Title, std::string_view(Dashes), Version,
                               std::string_view(Blank18)})
        io::Write_Record(Output_Unit, l);
    io::Write_Record(Output_Unit, "  Information about the unit cell and reference frames: ");
    for (std::string_view l : {std::string_view(Dashes), Title, std::string_view(Dashes), Version,
                               std::string_view(Blank18)})
        io::Write_Record(io::Console_Out, l);
    io::Write_Formatted(io::Console_Out, "(a,i2)", {" => Number of molecules read: ", job.Molecule_Count});
    for (int i = 1; i <= job.Molecule_Count; ++i) {
        const auto& m = job.Input_Molecules[static_cast<std::size_t>(i - 1)];
        io::Write_Formatted(io::Console_Out, "(a,i2,2a)", {"        Name of molecule #", i, ": ", m.Name.trimmed()});
        io::Write_Record(io::Console_Out, "        Type of coordinates : " + m.Coord_Kind.str());
    }

    static Converted_Molecules work;
    Convert_Molecules(job, work);
    const std::string& out = job.Output_File;
    // A close that returns nonzero ends the run with status 1, before the finished line can be
    // printed.
    if (io::Close_Unit(Output_Unit) != 0) halvane::program::Stop_Program(1);
    halvane::program::Stop_If_Writes_Failed();
    io::Write_Record(io::Console_Out, " => Program finished ... see output file: " + out);
}

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] { Run(argc, argv); });
}
