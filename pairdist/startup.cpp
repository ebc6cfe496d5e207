// Start of a pair-distribution run: the code, the run mode, the listing, the job file.
#include "pairdist/startup.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/structure/structure_file_state.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pdf_job.h"
#include "pairdist/program_stops.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace tx = halvane::text;

std::string Code_Without_Extension(std::string_view code)
{
    const std::string c(tx::Trimmed(code));
    const std::size_t dot = halvane::strings::Extension_Dot(c);
    return dot == std::string::npos ? c : c.substr(0, dot);
}

std::string Output_Code_Of(std::string_view code)
{
    const std::string c(tx::Trimmed(code));
    // Numbered copies share the listing name of their source: "cu_new01" gives "cu", as "cu"
    // itself does.
    const std::size_t p = c.find("_new");
    return p == std::string::npos ? c : c.substr(0, p);
}

void Start_Pairdist(const std::vector<std::string>& words, Pairdist_Run& run)
{
    run.Cpu_Start = std::clock();
    Write_Banner();
    if (words.size() > 2) Terminate_Program("You need 0, 1 (kvf file) or 2 (kvf file and 'calc' keyword) variables");

    if (words.empty()) {
        io::Write_Text(io::Console_Out, " => Code of the file xx.kvf (give xx): ");
        std::string answer;
        // A failed read, such as the end of the input, counts as an empty answer and ends the run
        // with status 0, like a blank line.
        if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
        run.File_Code = answer;
        if (tx::Is_Blank(run.File_Code)) halvane::program::Stop_Program(0);
    } else {
        // Only the command-line word loses its extension; a prompted answer is used as typed, so
        // "cu.kvf" at the prompt would look for "cu.kvf.kvf".
        run.File_Code = Code_Without_Extension(words[0]);
    }
    const std::string code(tx::Trimmed(run.File_Code));

    run.Job_File = code + ".kvf";
    const std::string missing = " File: " + std::string(tx::Trimmed(run.Job_File)) + " doesn't exist!";
    // The job file is tested before the listing is opened, so a mistyped code does not touch a
    // listing.
    if (const std::string why = io::File_Reading_Problem(tx::Trimmed(run.Job_File), missing); !why.empty())
        Abort_Program(why);

    run.Output_Code = Output_Code_Of(code);
    const std::string output(tx::Trimmed(run.Output_Code));

    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (unit < 1 || io::Open_Whole_File(unit, output + "_pdf.out") != 0)
        Terminate_Program(io::Cannot_Open_Message(output + "_pdf.out"));
    // The unit has to be in the job before the reading below, since the failure branch closes the
    // listing through it.
    Job().Listing_Unit = unit;
    Write_Banner(unit);

    if (words.size() == 2) {
        run.Second_Word = words[1];
        const std::string& w = words[1];
        // The words are searched for, not compared, so "recalc" also turns the refinement off.
        // "calc" is looked for first and wins in a word that holds both.
        if (w.find("calc") != std::string::npos) run.Refinement = false;
        else if (w.find("new") != std::string::npos) run.Numbered_Copies = true;
        else Terminate_Program("ERROR! the keyword is wrong. Try again. ");
    }

    // Starting from false means that a reader that returns without setting the flag counts as
    // failed.
    bool ok = false;
    Read_PDF_Kvf(code, "KVF", ok);
    if (!ok) {
        namespace sf = halvane::structure_files;
        // The reader's reason comes first, so a refused job says why.
        if (sf::Structure_File_Error) io::Write_Record(io::Console_Out, tx::Trimmed(sf::Structure_File_Message.str()));
        // A refused job leaves the listing of the last good run in its place.
        io::Close_Unit(Job().Listing_Unit, true);
        Abort_Program("Error reading the KVF file!");
    }
}

}  // namespace bremtok::pairdist
