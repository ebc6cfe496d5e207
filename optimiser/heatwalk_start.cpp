// The start of Heatwalk's main sequence, up to the refinable parameters in the listing.
#include "optimiser/heatwalk_start.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_clearing.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/parameter_listings.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/restraints_file.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/structure/kvf_lines.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "optimiser/cost_setup.h"
#include "optimiser/kvf_keywords.h"
#include "optimiser/program_state.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sf = halvane::structure_files;
namespace codes = halvane::codes;
// Short name for the console unit; the listing has its own unit, so each message below picks its
// place by the unit it names.
constexpr int Con = io::Console_Out;

// Used twice: for the console before the code is known, and for the listing once that file is
// open.
void Write_Banner(int u)
{
    for (std::string_view l : std::initializer_list<std::string_view>{
             "", "",
             "                                         H E A T W A L K",
             "                     ------ Global Optimization by Simulated Annealing ------",
             "                             ------  of Crystal Structures  ------",
             "                              ---- Version 0.5 February-2015 ----",
             "    ****************************************************************************************",
             "    * Optimizes X-tal structures against combined cost functions described in a *.KVF file *",
             "    ****************************************************************************************",
             "                         (Bremtok suite, the Halvane library)"})
        io::Write_Record(u, l);
}

// Writes to the console and ends the program with status 1. Stop_With_Prompt does not return, so
// the lines after a call of Fail are reached just when the check before it passed.
void Fail(std::string_view message)
{
    io::Write_Record(Con, text::Trimmed(message));
    Stop_With_Prompt(1);
}

// True as soon as one of the given cost functions is switched on. The numbers index Cost_Active
// directly, so a caller must pass numbers that lie inside that array.
bool Any_Active(std::initializer_list<int> costs)
{
    for (int n : costs)
        if (Cost_Function_Setup.Cost_Active[static_cast<std::size_t>(n)] != 0) return true;
    return false;
}

// A vary or fix line that does not read stops the run: the job would anneal other parameters
// than the file asks for.
void Read_Refinement_Codes(const sf::File_Lines_Type& lines, const std::string& file)
{
    // The error flag is shared state and is tested right after the reading, so it is cleared
    // first; otherwise an old error would be taken for one of this file.
    codes::Clear_Codes_Error();
    codes::Read_Atom_Refinement_Codes(lines, 1, lines.Num_Lines, Atoms, Space_Group, file);
    if (codes::Codes_Error) {
        io::Close_Unit(Listing_Unit, true);
        // The two sets of lines are told apart by address. With_Cut_Note speaks of the last line
        // of xx.kvf, so a refusal from the restraints file goes out without that note.
        Fail(&lines == &Kvf_Lines ? With_Cut_Note(codes::Codes_Error_Message.str()) : codes::Codes_Error_Message.str());
    }
}

void Write_Anti_Bump()
{
    const auto& c = Cost_Function_Setup;
    const int u = Listing_Unit;
    io::Write_Formatted(u, "(/,a,i5)", {" =>   Anti-Bump relations: ", c.Bump_Count});
    io::Write_Record(u, " => Repulsion of the form: (dmin/d)**power ");
    io::Write_Record(u, " ");
    io::Write_Record(u, "   N.A-Bump   Minimal-Distance   Power    Species1  Species2");
    io::Write_Record(u, " ===========================================================");
    // The arrays count from 0, the listed relation numbers from 1.
    for (int i = 0; i < c.Bump_Count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        io::Write_Formatted(u, "(i7,8x,f8.4,i11,9x,a,9x,a)",
                            {i + 1, c.Bump_Dmin[k], c.Bump_Power[k], c.Bump_Species_1[k].str(),
                             c.Bump_Species_2[k].str()});
    }
}

}  // namespace

std::string With_Cut_Note(const std::string& refusal)
{
    // An empty line list gives an empty view here, because back() must not be called on an empty
    // vector.
    const std::string_view last = Kvf_Lines.Lines.empty() ? std::string_view{} : std::string_view(Kvf_Lines.Lines.back());
    if (!Kvf_Lines.Unended || text::Is_Blank(last)) return refusal;
    return refusal + "\n => " + halvane::reading::Cut_Refusal(Code + ".kvf", static_cast<int>(Kvf_Lines.Lines.size()), last);
}

void Stop_With_Prompt(int status)
{
    halvane::messages::Pause_For_Enter(" => Press <Enter> to finish ...");
    halvane::program::Stop_Program(status);
}

void Start_Heatwalk(std::span<const std::string> words)
{
    // A blank first word counts as none, and the code is then asked for on the console.
    const bool have_word = !words.empty() && !text::Is_Blank(words[0]);
    if (have_word) Code = Code_From_Word(words[0]);
    Write_Banner(Con);
    io::Write_Record(Con, "");
    if (!have_word) {
        io::Write_Text(Con, " => Code of the file xx.kvf (give xx): ");
        io::Flush_Unit(Con);
        std::string answer;
        // A failed read, end of input included, is treated like an empty answer.
        if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
        // No code, no run: the program ends here without a word.
        if (text::Is_Blank(answer)) halvane::program::Stop_Program(1);
        // Blanks before the answer are taken off first; typing run1.kvf or run1 gives the same
        // code, run1.
        Code = Code_From_Word(text::Adjust_Left(answer));
    }

    // Opened before xx.kvf is looked at, because everything from here on is listed in it; Code
    // must therefore be final by now.
    if (io::Open_Whole_File(Listing_Unit, Code + ".out") != 0) Fail(" => " + io::Write_Failure_Message(Code + ".out"));
    Write_Banner(Listing_Unit);

    const std::string kvf = Code + ".kvf";
    if (const std::string why = io::File_Reading_Problem(kvf, " File: " + Code + ".cif (or .kvf) does'nt exist!");
        !why.empty())
        Fail(why);
    // The neighbour tables of the search hold at most 2^24 entries, one at least per pair of atoms:
    // a longer list is refused by the reader before any atom of it is kept.
    sf::Structure_Atom_Limit = 4096;
    // The atom limit has to be set before this call. Cell, Space_Group, Atoms and Kvf_Lines are
    // filled here, and every later step of the start works on them.
    sf::Read_Structure_File(kvf, Cell, Space_Group, Atoms, "KVF", std::nullopt, nullptr, &Kvf_Lines);
    if (sf::Structure_File_Error) {
        io::Close_Unit(Listing_Unit, true);
        Fail(sf::Structure_File_Refusal(kvf));
    }
    // A last line without its line end was read as written: said on the console and the listing.
    sf::Write_Structure_File_Warning(io::Console_Out);
    sf::Write_Structure_File_Warning(Listing_Unit);
    // A repeated atom would multiply every neighbour list that each move of the search rebuilds.
    int earlier = 0;
    // The call returns the repeating line and puts the line of the first occurrence into earlier;
    // 0 means that no atom is repeated.
    if (const int line = sf::Repeated_Atom_Line(Kvf_Lines.Lines, 1, Kvf_Lines.Num_Lines, earlier); line > 0) {
        io::Close_Unit(Listing_Unit, true);
        Fail(io::Format("(a,i0,a,i0)", {" => The ATOM line ", line, " repeats the atom of line ", earlier}));
    }

    halvane::cells::Write_Crystal_Cell(Cell, Listing_Unit);
    halvane::symmetry::Write_SpaceGroup_Info(Space_Group, Listing_Unit);
    halvane::atoms::Write_Atom_List(Atoms, std::nullopt, Listing_Unit);
    // Room for eleven parameters per atom, 220 for 20 atoms. The size comes from Num_Atoms, so
    // this has to follow the reading of the structure.
    codes::Allocate_Parameter_Vectors(11 * Atoms.Num_Atoms);
    // Comes before the tests of Cost_Active and Bump_Count below, which choose the further steps
    // from Cost_Function_Setup.
    Readn_Set_CostFunctPars(Kvf_Lines);
    if (Cost_Function_Setup.Cost_Error) Fail(With_Cut_Note(Cost_Function_Setup.Cost_Error_Message));
    Write_CostFunctPars(Listing_Unit);

    // One active cost of these three is enough to need the restraints. They come from the file
    // named on the RESTR_FILE line or, without that line, from xx.kvf itself.
    if (Any_Active({2, 3, 4})) {
        if (const auto name = Restraint_File(Kvf_Lines)) {
            Restraint_File_Name = *name;
            std::string warning;
            // A refusal ends the run, while a warning is shown and the run goes on.
            if (const std::string refusal = codes::Read_Restraints_File(Restraint_File_Name, Restraint_Lines, warning);
                !refusal.empty())
                Fail(" => " + refusal);
            if (!warning.empty()) io::Write_Record(Con, " => " + warning);
            // Set after a successful reading; it selects the lines for the allocation below and
            // later asks for a second pass of refinement codes.
            Restraint_File_Read = true;
        }
        codes::Allocate_Restraints_File(Restraint_File_Read ? Restraint_Lines : Kvf_Lines);
    }

    if (Any_Active({5})) {
        // One zero per atom, which stays in force when xx.kvf has no BVS_RESTR line.
        BVS_Restraints.assign(static_cast<std::size_t>(Atoms.Num_Atoms), 0);
        // The reader returns nullopt both for a missing line and for an unreadable one. The
        // message tells the two apart, so it must be empty before the call.
        Kvf_Keyword_Error.clear();
        const auto read = BVS_Restraint_Flags(Kvf_Lines, Atoms.Num_Atoms);
        if (!Kvf_Keyword_Error.empty()) Fail(With_Cut_Note(" => " + Kvf_Keyword_Error));
        if (const auto& flags = read) {
            BVS_Restraints = *flags;
            // The flag goes as a real number into the fifth Free_Vars entry of both atom lists.
            // Each index is checked against each list, so a list shorter than the flags is not
            // overrun.
            auto& bv_atoms = Cost_Function_Setup.BV_Config.Atoms;
            for (std::size_t i = 0; i < flags->size(); ++i) {
                const float f = static_cast<float>((*flags)[i]);
                if (i < Atoms.Atoms.size()) Atoms.Atoms[i].Free_Vars[4] = f;
                if (i < bv_atoms.size()) bv_atoms[i].Free_Vars[4] = f;
            }
        }
    }

    // Cleared once, before both passes: clearing between them would lose the codes that xx.kvf has
    // just set.
    codes::Clear_Refinement_Codes(&Atoms);
    Read_Refinement_Codes(Kvf_Lines, kvf);
    if (Restraint_File_Read) Read_Refinement_Codes(Restraint_Lines, Restraint_File_Name);

    if (Cost_Function_Setup.Bump_Count >= 1) Write_Anti_Bump();
    // Listed after both passes, so that the codes from the restraints file are in it too.
    codes::Write_Refinable_Parameters(Atoms, Space_Group, Listing_Unit);

    // A single blank stands for no commands; VSR_Given tells whether a VSR_CMD line was there.
    VSR_Commands.assign(1, ' ');
    if (const auto cmd = VSR_Command_Text(Kvf_Lines)) {
        VSR_Commands = *cmd;
        VSR_Given = true;
    }
    Local_Opt = Local_Opt_Given(Kvf_Lines);
}

}  // namespace bremtok::optimiser
