// Shubdex's menus.
#include "tools/shubdex/shubdex_menus.h"

#include <cmath>
#include <optional>
#include <string>

#include <unistd.h>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/whole_file.h"
#include "halvane/magnetic/database_listing.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_database.h"
#include "halvane/symmetry/symmetry_state.h"
#include "tools/spintab/magnetic_listings.h"

namespace bremtok::shubdex {

namespace io = halvane::io;
namespace text = halvane::text;
namespace mag = halvane::magnetic;
namespace strings = halvane::strings;
using bremtok::spintab::Setting;

namespace {

// Runs a console session on the magnetic-group database, with answers read from unit 5 and text
// written to unit 6. Shubdex_Main loads the database, opens the results file and then cycles
// through the menu. For options 1 to 5 Select_Group turns an answer into a position in the
// database and Describe writes that group to the console and the results file; the family and
// transformation lists go to the console alone. The notation choice and the hexagonal flag are
// globals of the library, set here before a group is written.
constexpr int In = 5, Out = 6;

void Line(std::string_view t) { io::Write_Record(Out, t); }

void Prompt(std::string_view t)
{
    // No record end is written, so the cursor stays behind the question; the flush makes the text
    // appear before the program waits for input.
    io::Write_Text(Out, t);
    io::Flush_Unit(Out);
}

// One answer line; the end of input reads as a blank line.
std::string Answer(std::size_t n)
{
    std::string record;
    // A failed read must look blank because a blank answer ends each menu loop here; otherwise
    // input that has run out would make them ask for ever.
    if (io::Read_Record(In, record) != 0) record.clear();
    // The padding lets callers look at the first character without a length test, even after an
    // empty line.
    return text::Pad(record, n);
}

// The terminal's own clear: no program runs for it. Output to a pipe or a file gets no escape
// codes.
void Clear()
{
    if (!isatty(STDOUT_FILENO)) return;
    // The first sequence moves the cursor to the top left, the second erases the screen.
    io::Write_Text(Out, "\x1b[H\x1b[2J");
    io::Flush_Unit(Out);
}

// A wait for Enter (a line read; the end of input goes on).
void Pause() { Answer(1); }

void Banner()
{
    for (std::string_view l : {" --------------------------------------------", " ----  MAGNETIC SPACE GROUPS INFORMATION ----",
                               " --------------------------------------------", "  Program to get information about magnetic groups ",
                               "  The program uses following database:  ", "  Magnetic Space Groups",
                               "  tables of the magnetic space groups compiled by H. T. Stokes and B. J. Campbell",
                               "  June 2010", "  These data are based on data from:",
                               "  D. B. Litvin, Acta Cryst. A57, 729-730 (2001)",
                               "  D. B. Litvin, Magnetic Group Tables (International Union of Crystallography, 2013)", "",
                               "  Program Shubdex of the Bremtok suite, November 2012", ""})
        Line(l);
}

void Menu()
{
    for (std::string_view l : {"", "     Main Menu ", " ======================", "", "", " [0] Exit", "",
                               " [1] Get Full Information from the serial number of the group in OG order",
                               " [2] Get Full Information from the OG symbol",
                               " [3] Get Full Information from the OG full number label",
                               " [4] Get Full Information from the BNS symbol",
                               " [5] Get Full Information from the BNS full number label",
                               " [6] List of Shubnikov groups from the family of a Space Group (OG)",
                               " [7] List of Shubnikov groups from the family of a Space Group (BNS)",
                               " [8] List of OG-BNS transformations for Type 4 groups", ""})
        Line(l);
    Prompt(" OPTION: ");
}

// The first group of the database that the test accepts; 0 when none.
template <typename Test>
int Find(Test test)
{
    // The scan goes upwards from 1, so if several groups pass the test the one with the lowest
    // position is returned.
    for (int i = 1; i <= mag::Num_Magnetic_Groups; ++i)
        if (test(mag::Db_Group_Of(i))) return i;
    // Positions start at 1, so 0 is free to mean "none" and callers can test the result directly
    // in an if.
    return 0;
}

// Options 1 to 5: the group chosen, 0 when the option ends without one.
int Select_Group(int option)
{
    // Each continue inside the switch belongs to this loop and asks the same question again. The
    // ways out are a group found, a blank answer, or, in option 1, an answer that is no integer.
    for (;;) {
        Line("");
        switch (option) {
        case 1: Prompt(" => Enter the number of the Shubnikov group in OG order (the last number of its OG label): "); break;
        case 2: Prompt(" => Enter the symbol of the Shubnikov group (OG setting): "); break;
        case 3: Prompt(" => Enter the full label number of the group (OG setting, eg: 55.4.444): "); break;
        case 4: Prompt(" => Enter the symbol of the Shubnikov group (BNS setting): "); break;
        default: Prompt(" => Enter the full label number of the group (BNS setting, eg: 45.237): "); break;
        }
        const std::string answer = Answer(14);
        if (text::Is_Blank(answer)) return 0;
        // This is a view into answer, which lives until the end of this round, so the lambdas
        // below may capture it.
        const std::string_view a = text::Trimmed(answer);
        switch (option) {
        case 1: {
            int m = 0;
            if (!mag::Read_Free_Integer(answer, m)) return 0;
            // The message spells out 1651 while the test uses Num_Magnetic_Groups; the two have to
            // agree if the table ever changes.
            if (m < 1 || m > mag::Num_Magnetic_Groups) {
                Line(" => The number of the Shubnikov group should be between 1 and 1651!");
                continue;
            }
            // Every group is searched: the OG serial of a group may lie far from its place.
            if (const int g = Find([m](const mag::Db_Group& d) { return d.OG_Number_Parts[2] == m; })) return g;
            Line(io::Format("(a,i4,a,2i5)", {" => The Shubnikov group number n_OG=", m, "    is outside the range: ", 1,
                                             mag::Num_Magnetic_Groups}));
            continue;
        }
        case 2:
            // The comparison is exact: letter case and inner blanks have to match the database's
            // spelling.
            if (const int g = Find([a](const mag::Db_Group& d) { return d.OG_Symbol.trimmed() == a; })) return g;
            Line(" => The OG symbol: " + std::string(a) + " is illegal! ");
            continue;
        // Options 3 and 5 take either label: the BNS one has one point, the OG one two.
        case 3:
            if (const int g = bremtok::spintab::Group_Of_Label(a)) return g;
            Line(" => The OG number label: " + std::string(a) + " is not correct! ");
            continue;
        case 4:
            if (const int g = Find([a](const mag::Db_Group& d) { return d.BNS_Symbol.trimmed() == a; })) return g;
            Line(" => The BNS symbol: " + std::string(a) + " is illegal! ");
            continue;
        default:
            if (const int g = bremtok::spintab::Group_Of_Label(a)) return g;
            Line(" => The BNS number: " + std::string(a) + " is not correct! ");
            continue;
        }
    }
}

void Describe(int group, int option, int results)
{
    // Space groups 143 to 194 are the trigonal and hexagonal ones. The first part of the OG number
    // decides: a group labelled 55.4.444 gives 55, so the flag is false. It is set before the
    // group is written, and the main loop clears it again.
    halvane::symmetry::Hexagonal_Flag = mag::Db_Group_Of(group).OG_Number_Parts[0] >= 143 &&
                                       mag::Db_Group_Of(group).OG_Number_Parts[0] <= 194;
    mag::Write_Magnetic_Data(group);
    mag::Write_Magnetic_Data(group, results);
    Line(" . . . ");
    // Options 2 and 3 take the new setting as an OG one; options 1, 4 and 5 take it as BNS. The
    // same choice gives the label passed on below.
    const bool og = option == 2 || option == 3;
    Prompt(og ? " => Enter a new OG setting (e.g.: -b,c,a;0,0,1/2) (<cr>=none): "
              : " => Enter a new BNS setting (e.g.: -b,c,a;0,0,1/2) (<cr>=none): ");
    const std::string setting = Answer(80);
    // Ten characters or fewer count as "none". The shortest full setting, such as a,b,c;0,0,0, has
    // 11 and goes on, while a,b,c alone has 5 and ends here without a message.
    if (text::Len_Trim(setting) <= 10) return;
    std::string why;
    const std::optional<Setting> t = bremtok::spintab::Read_Setting(text::Trimmed(setting), why);
    // The standard description has already been written to both places, so a refused setting loses
    // only the transformed one.
    if (!t) {
        Line(" => " + why);
        return;
    }
    // Rounding keeps floating-point noise from refusing a valid matrix: 0.9999999 counts as 1. A
    // doubled axis (2) or two swapped axes (-1) are refused.
    if (std::lround(halvane::math3d::Determinant_3x3_R(t->matrix)) != 1) {
        Line(" => The transformation matrix should have a determinant equal to ONE!");
        return;
    }
    Prompt(" => Is this a direct transform (d) or the inverse (i)?: ");
    const std::string d = Answer(80);
    // Enter alone means direct, as does an answer beginning with a small d.
    const bool direct = text::Is_Blank(d) || d[0] == 'd';
    const std::string_view label = og ? "OG" : "BNS";
    // The nullopt fills the unit's place, which cannot be left out here because the setting's
    // arguments follow it; the next call names the results unit instead.
    mag::Write_Magnetic_Data(group, std::nullopt, t->matrix, t->origin, direct, label);
    mag::Write_Magnetic_Data(group, results, t->matrix, t->origin, direct, label);
}

// Options 6 (OG families) and 7 (BNS families), until a blank answer.
void Families(bool og)
{
    for (;;) {
        Line("");
        Prompt(" => Enter the symbol (or the number) of the crystallographic space group (eg: P2_12_12_1,P6_3/mmc,...): ");
        const std::string answer = Answer(14);
        if (text::Is_Blank(answer)) return;
        int f = 0;
        // A number is taken as the family itself. Anything else is looked up as a BNS symbol, in
        // the OG list too, and the first part of that group's BNS number becomes the family:
        // P2_12_12_1, once found, gives 19.
        if (!mag::Read_Free_Integer(answer, f)) {
            const std::string_view a = text::Trimmed(answer);
            const int g = Find([a](const mag::Db_Group& d) { return d.BNS_Symbol.trimmed() == a; });
            if (g == 0) {
                Line(" => The answer: " + std::string(a) + " is neither a space-group number nor a BNS symbol of the database!");
                continue;
            }
            f = mag::Db_Group_Of(g).BNS_Number_Parts[0];
        }
        int c = 0;
        for (int i = 1; i <= mag::Num_Magnetic_Groups; ++i) {
            const mag::Db_Group& g = mag::Db_Group_Of(i);
            // A number that no family carries, such as 300, matches nothing: no line is printed
            // and the question comes again.
            if ((og ? g.OG_Number_Parts[0] : g.BNS_Number_Parts[0]) != f) continue;
            Line(bremtok::spintab::Group_Line_Text(++c, " -> Group Number: ", i, "     Magnetic Group type:", 58));
            // Type 4 groups get a second line because their OG and BNS descriptions refer to
            // different lattices.
            if (g.Mag_Type == 4) Line(bremtok::spintab::Transformation_Line(i, 30));
        }
    }
}

// Goes through the whole table in order and prints one line for each type 4 group, with its BNS
// label, OG label and the transformation between them.
void Transformations()
{
    for (int i = 1; i <= mag::Num_Magnetic_Groups; ++i) {
        const mag::Db_Group& g = mag::Db_Group_Of(i);
        if (g.Mag_Type != 4) continue;
        // Fixed widths line up the columns: with 5 for the position, 34 for each label and 2
        // blanks, the transformation starts in column 76 before the outer trim, as long as the
        // labels fit.
        const std::string bns = text::Pad(std::string(text::Trimmed("  BNS:" + g.BNS_Number.str() + " " + g.BNS_Symbol.str())), 34);
        const std::string og = text::Pad(" OG:" + g.OG_Number.str() + " " + g.OG_Symbol.str(), 34);
        const std::string trn = text::Pad(bremtok::spintab::Transformation_Text(i), 50);
        Line(std::string(text::Trimmed(io::Format("(i5,a)", {i, bns + og + "  " + std::string(text::Trimmed(trn))}))));
    }
    Line("");
    // Without this wait the main loop would clear the terminal before the list could be read.
    Pause();
}

}  // namespace

void Shubdex_Main()
{
    Line(" ... Reading database ....");
    // Read once in a process, also when the menus run again in it (the fuzz target).
    if (!mag::Db_Loaded) mag::Read_Magnetic_Database();
    // This is tested even when the load was skipped, so an error left by an earlier run also ends
    // this one. The return comes before the results file is opened.
    if (mag::Db_Error) {
        Line(" ... Error reading the database ....");
        Line(mag::Db_Error_Message.trimmed());
        Prompt(" ... Press <cr> to finish");
        Pause();
        return;
    }
    Line(" ... done ....");
    int results = 0;
    // One unit serves the whole session: it is opened once before the menus, handed to Describe
    // for each group, and closed after the loop.
    strings::Get_Free_Unit(results);
    // The menus write every description into the results file: without it the session is refused.
    if (io::Open_Whole_File(results, Results_File_Name) != 0) {
        Line(" => " + io::Write_Failure_Message(Results_File_Name));
        halvane::program::Stop_Program(1);
    }
    // The notation is asked for in the first round only and then holds for the rest of the
    // session.
    bool first = true;
    for (;;) {
        Clear();
        Banner();
        if (first) {
            first = false;
            Prompt(" => Please enter the option: (1) use uvw-like operators (2) use mxmymz operators: ");
            // The answer is padded to four characters, so only a 2 typed in the first column with
            // nothing after it selects mxmymz; anything else, Enter included, keeps uvw.
            mag::Db_Mxmymz_Notation = Answer(4) == "2   ";
        }
        Menu();
        // Moving the text to the left lets an option typed after leading blanks still be found at
        // option[0].
        const std::string option = text::Adjust_Left(Answer(4));
        // Cleared in each round so that the flag of a hexagonal group described earlier does not
        // carry over into the next option.
        halvane::symmetry::Hexagonal_Flag = false;
        if (text::Is_Blank(option) || text::Trimmed(option) == "0") break;
        // Only a single digit from 1 to 8 counts. "12" fails the length test and "9" the range, so
        // both give 0 and end in the error message below.
        const int n = option[0] >= '1' && option[0] <= '8' && text::Len_Trim(option) == 1 ? option[0] - '0' : 0;
        if (n == 6 || n == 7) {
            // No pause is needed afterwards, since the user leaves the family lists with a blank
            // answer.
            Families(n == 6);
            continue;
        }
        if (n == 8) {
            Transformations();
            continue;
        }
        const int group = n >= 1 ? Select_Group(n) : 0;
        // An unknown option, a blank answer and an unreadable serial all arrive here as 0 and
        // share this message.
        if (group == 0) Line(" => Error in the previous command ...");
        else Describe(group, n, results);
        Line("");
        // Holds the description or the message on the screen until Enter, because the next round
        // starts by clearing it.
        Pause();
    }
    io::Close_Unit(results);
}

}  // namespace bremtok::shubdex
