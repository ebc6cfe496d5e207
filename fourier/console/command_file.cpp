// Command-file reading. Lines are read whole (names of any length and Hall symbols longer than
// 12 characters come from the front end); a command is the line's first word, and commands and
// sub-keywords count by the first four letters of their word after lower-casing. Every value
// goes through the reading layer: a whole word, a number within its field's range, the refusal
// naming the file, the line, the item and the word.
#include "fourier/console/command_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "fourier/console/input_data.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace bremtok::fourier {

namespace text = halvane::text;
namespace strings = halvane::strings;
namespace reading = halvane::reading;

namespace {

// A comment may end any command line.
constexpr reading::Word_Rules Rules{.comment = "!"};
// The ranges of the values of the commands.
constexpr reading::Range Cell_Length{0x1p-126, 1.0e4, "above 0, at most 10000 A"};
// The lower bound 0x1p-126 is the smallest normal positive float, so 0 is refused while any usable
// value passes. The upper bound stops short of 180, where the cell would be flat.
constexpr reading::Range Cell_Angle{0x1p-126, 179.999, "above 0 and below 180 degrees"};
constexpr reading::Range F000_Range{-1.0e7, 1.0e7};
constexpr reading::Range Scale_Range{-1.0e6, 1.0e6};
constexpr reading::Range S_Range{0.0, 100.0, "0 to 100 1/A"};
constexpr reading::Range Sigma_Range{-1.0e6, 1.0e6};
constexpr reading::Range Matrix_Element{-1000.0, 1000.0};
// The upper bound is the largest 32-bit int, so the value fits its field. The tighter limit
// Max_Grid_Axis is tested in Execute_Command, which gives it a refusal of its own.
constexpr reading::Range Grid_Range{1, 2147483647.0, "1 or above"};
constexpr reading::Range Peaks_Range{0, 2147483647.0, "0 or above"};
constexpr reading::Range Distance_Range{0.0, 1000.0, "0 to 1000 A"};
constexpr reading::Range Angle_Range{0.0, 180.0, "0 to 180 degrees"};

// The first four characters of a word, lower-cased and blank-padded.
std::string Key_Of(std::string_view word)
{
    // "Reflections" gives "refl", while "end" gives "end " with a blank. Keys shorter than four
    // letters must therefore be compared with their padding, and "endless" ("endl") is not the end
    // command.
    std::string k = strings::L_Case(word.substr(0, std::min<std::size_t>(4, word.size())));
    k.resize(4, ' ');
    return k;
}

// The record of the words after the first word of r.
reading::Record After_First_Word(const reading::Record& r)
{
    // The new record's text is a view into the same line, not a copy, so the line must outlive it.
    // File and line number are carried along for the refusals.
    std::string_view rest;
    reading::Is_Keyword(r.text, reading::First_Word(r.text), &rest);
    return {r.file, r.line, rest};
}

// The sub-keyword of a command (its first word's four letters) and the record after it.
std::string Sub_Key(const reading::Record& r, reading::Record& rest)
{
    // rest is assigned before r is read again, so the two must be different records; with the same
    // one, the key would come from the second word.
    rest = After_First_Word(r);
    return Key_Of(reading::First_Word(r.text));
}

// The record's words, the comment aside.
std::size_t Word_Count(const reading::Record& r) { return reading::Words(r.text, Rules).size(); }

// A refusal with the command's own words first.
void Refused(Fourier_Job& job, std::string_view words, const std::string& refusal)
{
    Job_Error(job, std::string(words) + ": " + refusal);
}

bool Is_Data_File(const std::string& name)
{
    // With the error code a missing or unreachable path gives false instead of throwing. A
    // directory is no data file either.
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// A data file that is the job's own listing would be replaced by it at the end of the run.
bool Is_Input_File(Fourier_Job& job, const std::string& name)
{
    if (!Is_Data_File(name)) return false;
    // equivalent compares the files themselves, not their spelling, so "./run.out" and "run.out"
    // are found to be the same. When the listing does not exist yet, the call gives no match and
    // the name is accepted.
    std::error_code ec;
    if (std::filesystem::equivalent(name, job.Output_File, ec) && !ec) {
        job.Listing_Is_Data = true;
        halvane::io::Write_Record(halvane::io::Console_Out, "The listing " + job.Output_File + " is a data file of the job");
        return false;
    }
    return true;
}

// Why a data file could not be taken, after its name: " (...)", or nothing.
std::string Reason(const std::string& name)
{
    // The text starts with a blank and stands in brackets, so callers can append it directly to
    // the name; an empty result adds nothing.
    const std::string why = halvane::io::File_Reading_Problem(name);
    return why.empty() ? std::string() : " (" + why + ")";
}

bool Has_Point(std::string_view name)
{
    // Only the part after the last slash counts: "run.1/map" has no point although its directory
    // does, and "map.dat" has one.
    const std::size_t slash = name.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return base.find('.') != std::string_view::npos;
}

// Where a command line stands, for its errors: " (line N of FILE: the line as written)".
std::string Where(const Fourier_Job& job, std::size_t line_number, std::string_view line)
{
    const std::string_view file = text::Trimmed(job.Input_File);
    return " (line " + std::to_string(line_number) + (file.empty() ? "" : " of " + std::string(file)) + ": " +
           std::string(text::Trimmed(text::Adjust_Left(std::string(line)))) + ")";
}

// The lines of the command file; next gives the following line (false at its end).
struct Line_Source {
    // A view of the caller's lines, which must stay alive and unchanged while commands are read.
    std::span<const std::string> lines;
    // An index from 0 of the line to come, which makes it, after a successful Next, the 1-based
    // number of the line just given. The error texts rely on this.
    std::size_t next = 0;
    bool Next(std::string& line)
    {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
    }
};

void Command_Cell(Fourier_Job& job, const reading::Record& r)
{
    // The six values go into a local array, so a refused line leaves job.Cell as it was.
    std::array<float, 6> v{};
    if (const std::string refusal = reading::Read_Items(r,
                                                        {{v[0], "a", Cell_Length},
                                                         {v[1], "b", Cell_Length},
                                                         {v[2], "c", Cell_Length},
                                                         {v[3], "alpha", Cell_Angle},
                                                         {v[4], "beta", Cell_Angle},
                                                         {v[5], "gamma", Cell_Angle}},
                                                        Rules, true);
        !refusal.empty())
        return Refused(job, "Cell Parameters in Input File", refusal);
    cells::Set_Crystal_Cell({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, job.Cell);
    // Set_Crystal_Cell reports through the shared Cell_Error, which must be looked at before
    // another call can change it. The cell counts as given only after this test.
    if (cells::Cell_Error) return Job_Error(job, text::Trimmed(cells::Cell_Error_Message));
    job.Given[Given_Cell] = 1;
}

void Command_F000(Fourier_Job& job, const reading::Record& r)
{
    // These starting values are what an omitted item means: F000 becomes 0, while the scale keeps
    // the one the job already has. Both reach the job only once the whole line is accepted.
    float f000 = 0.0f, scale = job.Scale;
    if (const std::string refusal =
            reading::Read_Items(r, {{f000, "F000", F000_Range, true}, {scale, "scale", Scale_Range, true}}, Rules, true);
        !refusal.empty())
        return Refused(job, "F000 Parameters in Input File", refusal);
    job.F000 = f000;
    job.Scale = scale;
}

void Command_Spgr(Fourier_Job& job, const reading::Record& r)
{
    // The symbol whole: one cut to a length is another group or none.
    const std::string symbol = strings::U_Case(text::Trimmed(r.text));
    // The symbol is upper-cased first, so "p n m a" and "P N M A" name the same group. The outcome
    // comes back in the shared Symmetry_Error.
    symmetry::Set_SpaceGroup(symbol, job.SpG);
    if (symmetry::Symmetry_Error) {
        // Some refused symbols come back with a blank message; the listing still says why.
        const std::string_view why = text::Trimmed(symmetry::Symmetry_Error_Message);
        return Job_Error(job, text::Is_Blank(why) ? "Space group symbol not recognised: " + symbol : std::string(why));
    }
    job.Given[Given_Spgr] = 1;
}

void Command_Atom(Fourier_Job& job, const reading::Record& r)
{
    std::string label;
    Line_Numbers n;
    // The heading is chosen by looking for "(label)" in the refusal's text, so it depends on how
    // Read_Atom_Record names that item; a new wording there would turn a missing name into a
    // coordinate error.
    if (const std::string refusal = Read_Atom_Record(r, label, n); !refusal.empty())
        return Refused(job, refusal.find("(label)") != std::string::npos ? "Name of the atom not found" : "Coordinates of the atom are wrong",
                       refusal);
    // Command_File looks at this mark and refuses a named atoms file once an atom command has been
    // taken.
    job.Given[Given_Atom] = 1;
    Append_Atom(job, label, n, "You have exceeded the maximum number of atoms, skipping...");
}

void Command_Four(Fourier_Job& job, const reading::Record& r)
{
    reading::Record words;
    const std::string kind = Sub_Key(r, words);
    if (kind == "fobs") {
        job.Fourier_Kind = Kind_Fo;
        // The options, each a whole word: msf, sflist, and mem followed by the density file.
        reading::Record option = words;
        // Each pass takes one word off the front of option, so the loop ends when the line is used
        // up. msf and sflist can stand in either order, but both must come before mem.
        while (!reading::First_Word(option.text).empty()) {
            const std::string_view word = reading::First_Word(option.text);
            const std::string key = Key_Of(word);
            reading::Record after = After_First_Word(option);
            if (key == "msf ") {
                job.MSF_Mode = true;
            } else if (key == "sfli") {
                job.SF_List = true;
            } else if (key == "mem ") {
                job.Density_Import = true;
                // The name keeps its case and is taken whole, as the rest of the line.
                job.Density_File = File_Name_Of(after.text);
                // The name is item 2 of the refusal because option still begins with the word mem
                // itself; after holds only what follows it.
                if (job.Density_File.empty())
                    return Refused(job, "File with Maximum Entropy Density doesn't exist!",
                                   reading::Missing_Item_Refusal(option, 2, "density file"));
                if (!Is_Data_File(job.Density_File))
                    return Job_Error(job, "File with Maximum Entropy Density doesn't exist!");
                // The file name took the rest of the line, so no option is left to look at.
                break;
            } else {
                // The position is counted from the words still unread. For "fobs msf abc" r has 3
                // words and option 1, which gives 3 - 1 + 1 = 3, the place of "abc" after the
                // command word.
                return Refused(job, "Fourier Synthesis Type Wrong",
                               reading::Refusal(r, static_cast<int>(Word_Count(r) - Word_Count(option) + 1), "option", word,
                                                "is none of msf, sflist, mem"));
            }
            option = after;
        }
    } else if (kind == "fcal") {
        job.Fourier_Kind = Kind_Fc;
    } else if (kind == "diff") {
        job.Fourier_Kind = Kind_Diff;
    } else if (kind == "patt") {
        // A Patterson map needs a second sub-keyword that says which squares it is made from;
        // there is no default.
        reading::Record rest;
        const std::string sq = Sub_Key(words, rest);
        if (sq == "fosq") job.Fourier_Kind = Kind_Patt_Fo;
        else if (sq == "fcsq") job.Fourier_Kind = Kind_Patt_Fc;
        else return Job_Error(job, "Patterson type wrong");
    } else if (kind == "aabb" || kind == "user") {
        job.Fourier_Kind = Kind_AB;
    } else {
        return Job_Error(job, "Fourier Synthesis Type Wrong");
    }
    // Reached only with an accepted kind and options, as every refusal above returns first.
    // Read_Command_File counts this mark among the commands a run needs.
    job.Given[Given_Four] = 1;
}

// Reads n elements of the matrix from the record into the rows from row on.
std::string Matrix_Elements(Fourier_Job& job, const reading::Record& r, int row, int n)
{
    // Each item refers to its element in the job's matrix, so the values are read straight into
    // place. For row 1 and k = 2, at is 5, which is element [1][2] with the name m23. row * 3 + n
    // must not pass 9.
    std::vector<reading::Item> items;
    static constexpr std::array<std::string_view, 9> Names{"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};
    for (int k = 0; k < n; ++k) {
        const int at = row * 3 + k;
        items.push_back({job.Transform_Matrix[at / 3][at % 3], Names[static_cast<std::size_t>(at)], Matrix_Element});
    }
    return reading::Read_Items(r, items, Rules, true);
}

bool Matrix_Row(Fourier_Job& job, Line_Source& src, int row)
{
    std::string line;
    // The command file ended where a row of the matrix was due.
    if (!src.Next(line)) {
        Job_Error(job, "Reading the Matrix...");
        return false;
    }
    // Moves the error position from the tran line to the row being read, so that a refusal quotes
    // the row. src.next has already passed it and is its 1-based number.
    job.Error_Where = Where(job, src.next, line);
    const reading::Record r{job.Input_File, static_cast<int>(src.next), line};
    if (const std::string refusal = Matrix_Elements(job, r, row, 3); !refusal.empty()) {
        Refused(job, "Invalid format for transformation U matrix", refusal);
        return false;
    }
    return true;
}

// The matrix may stand as nine numbers on the command line, as three there and three on each of
// the next two lines, or as three rows on the next three lines. Those rows are taken from the same
// src as the commands, so the main loop goes on after them.
void Command_Tran(Fourier_Job& job, const reading::Record& r, Line_Source& src)
{
    reading::Record words;
    if (Sub_Key(r, words) == "matr") {
        const std::size_t n = Word_Count(words);
        if (n == 9 || n == 3) {
            if (const std::string refusal = Matrix_Elements(job, words, 0, static_cast<int>(n)); !refusal.empty())
                return Refused(job, "In U transformation matrix", refusal);
            // The first three numbers were row 0. The || stops at the first bad row, so the one
            // after it is not read and a single error is reported.
            if (n == 3 && (!Matrix_Row(job, src, 1) || !Matrix_Row(job, src, 2))) return;
        } else if (n == 0) {
            for (int row = 0; row < 3; ++row)
                if (!Matrix_Row(job, src, row)) return;
        } else {
            // The count leaves out a closing comment, so "matr ! rows follow" has 0 elements and
            // reads three rows.
            return Job_Error(job, "In U transformation matrix: " + std::to_string(n) + " elements, not 9, 3 or none");
        }
    }
    job.Given[Given_Tran] = 1;
}

// One line sets one limit, or both with sran; several refl lines add up. The _Set marks tell a
// limit the user wrote from a starting value.
void Command_Refl(Fourier_Job& job, const reading::Record& r)
{
    reading::Record words;
    const std::string sub = Sub_Key(r, words);
    std::string refusal;
    if (sub == "sran") {
        float a = 0.0f, b = 0.0f;
        refusal = reading::Read_Items(words, {{a, "Smin", S_Range}, {b, "Smax", S_Range}}, Rules, true);
        if (!refusal.empty()) return Refused(job, "You must write the values for (Smax-Smin) range", refusal);
        // The two limits may come in either order: "sran 0.6 0.1" gives S_Min 0.1 and S_Max 0.6.
        job.S_Min = std::min(a, b);
        job.S_Max = std::max(a, b);
        job.S_Min_Set = job.S_Max_Set = true;
    } else if (sub == "smax") {
        // With a single value nothing has to be sorted, so it is read directly into the job's
        // field.
        refusal = reading::Read_Items(words, {{job.S_Max, "Smax", S_Range}}, Rules, true);
        if (!refusal.empty()) return Refused(job, "Write the value for Smax", refusal);
        job.S_Max_Set = true;
    } else if (sub == "smin") {
        refusal = reading::Read_Items(words, {{job.S_Min, "Smin", S_Range}}, Rules, true);
        if (!refusal.empty()) return Refused(job, "Write the value for Smin", refusal);
        job.S_Min_Set = true;
    } else if (sub == "sigm") {
        refusal = reading::Read_Items(words, {{job.Sigma_Cut, "sigma", Sigma_Range}}, Rules, true);
        if (!refusal.empty()) return Refused(job, "Write the value for Sigma", refusal);
    } else {
        return Job_Error(job, "In reflections limits");
    }
    job.Given[Given_Refl] = 1;
}

// The place of a word on the line is the place of its column in the reflection file.
void Command_Form(Fourier_Job& job, const reading::Record& r)
{
    const std::vector<reading::Word> words = reading::Words(r.text, Rules);
    if (words.empty()) return Job_Error(job, "You are using an incorrect format for reading data...");
    // Words count from 0, so words[Max_Numbers] is the first one too many; in the refusal, which
    // counts from 1, it is item Max_Numbers + 1.
    if (words.size() > static_cast<std::size_t>(Max_Numbers))
        return Refused(job, "In the format instructions",
                       reading::Refusal(r, Max_Numbers + 1, "column", words[Max_Numbers].text,
                                        "is past the " + std::to_string(Max_Numbers) + " columns a reflection holds"));
    // Clears what an earlier form line set, so a column this line does not name reads as 0,
    // absent.
    job.Column_Order.fill(0);
    static constexpr std::array<std::pair<std::string_view, Column>, 9> Names{{{"h ", Col_H},
                                                                                {"k ", Col_K},
                                                                                {"l ", Col_L},
                                                                                {"fo", Col_Fo},
                                                                                {"fc", Col_Fc},
                                                                                {"si", Col_Sigma},
                                                                                {"ph", Col_Phase},
                                                                                {"a ", Col_A},
                                                                                {"b ", Col_B}}};
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string two = strings::L_Case(words[i].text.substr(0, std::min<std::size_t>(2, words[i].text.size())));
        // Two letters decide, with the padding for one-letter names: "h" becomes "h ", "Fobs"
        // becomes "fo" and "sigma" becomes "si". "hkl" becomes "hk" and is refused, since each
        // index needs its own word.
        two.resize(2, ' ');
        const auto it = std::find_if(Names.begin(), Names.end(), [&](const auto& p) { return p.first == two; });
        if (it == Names.end()) return Job_Error(job, "In the format instructions");
        // Stored from 1, because 0 means absent. "h k l fo si" puts Fo at 4 and sigma at 5 and
        // leaves Fc at 0. A column named twice keeps the later place.
        job.Column_Order[it->second] = static_cast<int>(i) + 1;
    }
    job.Given[Given_Form] = 1;
}

void Command_File(Fourier_Job& job, const reading::Record& r)
{
    reading::Record words;
    const std::string sub = Sub_Key(r, words);
    // The name whole, as written: never cut to a length.
    const std::string name = File_Name_Of(words.text);
    if (sub == "bin ") {
        // Without a name the job's present binary file name stays. "map" becomes "map.bin", while
        // "map.dat" is kept as it is.
        if (!name.empty()) job.Binary_File = Has_Point(name) ? name : name + ".bin";
        job.Given[Given_File_Bin] = 1;
    } else if (sub == "fou ") {
        if (!name.empty()) job.Reflection_File = name;
        std::string why;
        // The order matters: the lines are read only after the name has passed as a regular file
        // other than the listing. If why is still empty in the error branch, that first test
        // failed and Reason looks for the cause; otherwise why is the reading problem itself.
        if (!Is_Input_File(job, job.Reflection_File) ||
            !(why = Read_Data_Lines(job.Reflection_File, job.Reflection_Lines, job.Reflection_Unended)).empty())
            return Job_Error(job, "Opening the HKL - F's Data File: " + std::string(text::Trimmed(job.Reflection_File)) +
                                      (why.empty() ? Reason(job.Reflection_File) : " (" + why + ")"));
        job.Reflection_Open = true;
        // File_State is a set of bits, 1 for reflections and 2 for atoms; with both commands it is
        // 3. Each must be or-ed in to keep the other.
        job.File_State |= 1;
    } else if (sub == "atom") {
        if (!name.empty()) {
            // Atoms come from atom commands or from a file, not both. The test stands before
            // Atom_File is changed.
            if (job.Given[Given_Atom] != 0) return Job_Error(job, "Atom command incompatible with atoms file");
            job.Atom_File = name;
            std::string why;
            if (!Is_Input_File(job, name) || !(why = Read_Data_Lines(name, job.Atom_Lines, job.Atom_Unended)).empty())
                return Job_Error(job, "Opening the ATM Data File: " + name + (why.empty() ? Reason(name) : " (" + why + ")"));
            job.Atom_Open = true;
        }
        // Set without a name as well; Atom_Open says whether lines were really read.
        job.File_State |= 2;
    } else {
        return Job_Error(job, "In File command...");
    }
}

// The modes are bits that add up over several lines: list atom gives 1, list dist 2, and both
// together 3.
void Command_List(Fourier_Job& job, const reading::Record& r)
{
    reading::Record words;
    const std::string sub = Sub_Key(r, words);
    if (sub == "atom") {
        job.List_Mode |= 1;
    } else if (sub == "dist") {
        job.List_Mode |= 2;
        // None, or dmin and dmax with an angle after them.
        if (Word_Count(words) == 0) return;
        // The angle starts from the job's present one, which an omitted third value therefore
        // keeps. Locals hold all three until the line is accepted.
        float a = 0.0f, b = 0.0f, angle = job.List_Dist[2];
        if (const std::string refusal = reading::Read_Items(
                words, {{a, "dmin", Distance_Range}, {b, "dmax", Distance_Range}, {angle, "angle", Angle_Range, true}}, Rules, true);
            !refusal.empty())
            return Refused(job, "In List Dist values", refusal);
        // Stored in rising order, so "dist 3.5 1.0" gives the limits 1.0 and 3.5.
        job.List_Dist = {std::min(a, b), std::max(a, b), angle};
    } else {
        return Job_Error(job, "In List command...");
    }
}

// Executes one command; returns false at the end command.
bool Execute_Command(Fourier_Job& job, const std::string& raw, int line_number, Line_Source& src)
{
    // raw must be left-adjusted and not blank, as Read_Command_Lines passes it. A refused command
    // also returns true; the run error it leaves is what stops the caller's loop.
    const std::string_view word = reading::First_Word(raw);
    const std::string key = Key_Of(word);
    std::string_view rest_text;
    // rest_text points into raw, so the record built from it is valid only during this call.
    reading::Is_Keyword(raw, word, &rest_text);
    const reading::Record rest{job.Input_File, line_number, rest_text};
    if (key == "titl") {
        // The title keeps the case it was written in; its text is never read for numbers.
        job.Title = text::Is_Blank(rest_text) ? " !****  Fourier Maps Calculations Program ****!" : std::string(text::Trimmed(rest_text));
        // The title's field in the binary map is 80 characters wide, so the job keeps no more than
        // the map can hold.
        if (job.Title.size() > 80) job.Title.resize(80);
        job.Given[Given_Titl] = 1;
    } else if (key == "cell") {
        Command_Cell(job, rest);
    } else if (key == "f000") {
        Command_F000(job, rest);
    } else if (key == "spgr") {
        Command_Spgr(job, rest);
    } else if (key == "atom") {
        Command_Atom(job, rest);
    } else if (key == "four") {
        Command_Four(job, rest);
    } else if (key == "tran") {
        Command_Tran(job, rest, src);
    } else if (key == "refl") {
        Command_Refl(job, rest);
    } else if (key == "grid") {
        // Read into a local array, so a grid that is refused here leaves job.Grid and its mark
        // alone.
        std::array<int, 3> g{};
        if (const std::string refusal = reading::Read_Items(rest, {{g[0], "nx", Grid_Range}, {g[1], "ny", Grid_Range}, {g[2], "nz", Grid_Range}},
                                                            Rules, true);
            !refusal.empty()) {
            Refused(job, "In Grid values", refusal);
        } else if (const auto big = std::find_if(g.begin(), g.end(), [](int n) { return n > Max_Grid_Axis; }); big != g.end()) {
            // Past the transform's longest axis the grid cannot be made.
            const int k = static_cast<int>(big - g.begin());
            // Names the first axis that is too long. If only the second is, k is 1, so the refusal
            // gives item 2, "ny", and the second word as the user wrote it.
            Refused(job, "Grid too large",
                    reading::Refusal(rest, k + 1, std::array<std::string_view, 3>{"nx", "ny", "nz"}[static_cast<std::size_t>(k)],
                                     reading::Words(rest.text, Rules)[static_cast<std::size_t>(k)].text,
                                     "is past the " + std::to_string(Max_Grid_Axis) + " points of an axis"));
        } else {
            job.Grid = g;
            job.Given[Given_Grid] = 1;
        }
    } else if (key == "form") {
        Command_Form(job, rest);
    } else if (key == "file") {
        Command_File(job, rest);
    } else if (key == "scan") {
        // Zero peaks is an accepted request. The upper limit is tested apart from the range, so
        // that the refusal can say how many peaks a search lists.
        int n = 0;
        if (const std::string refusal = reading::Read_Items(rest, {{n, "peaks", Peaks_Range}}, Rules, true); !refusal.empty()) {
            Refused(job, "You need indicate the number of peaks to found...", refusal);
        } else if (n > Max_Peaks) {
            Refused(job, "More than " + std::to_string(Max_Peaks) + " peaks asked for",
                    reading::Refusal(rest, 1, "peaks", reading::Words(rest.text, Rules)[0].text,
                                     "is past the " + std::to_string(Max_Peaks) + " peaks a search lists"));
        } else {
            // This is the number asked for; the number the search really found is kept apart in
            // N_Peaks_Found.
            job.N_Peaks = n;
            job.Given[Given_Scan] = 1;
        }
    } else if (key == "list") {
        Command_List(job, rest);
    } else if (key == "end ") {
        // Ends the reading: lines after the end command are not looked at.
        return false;
    } else {
        // The message shows the four-letter key that was compared, not the whole word.
        Job_Error(job, "Unknown command name: " + key);
    }
    return true;
}

}  // namespace

// Runs the commands in file order up to the end command, the last line or the first error, then
// completes the atoms.
void Read_Command_Lines(Fourier_Job& job, std::span<const std::string> lines)
{
    Line_Source src{lines};
    std::string line;
    // The run error is tested first, so after a refusal no further line is taken. Rows that
    // Command_Tran took from src are already behind next and are not mistaken for commands.
    while (!job.Run_Error && src.Next(line)) {
        const std::string raw = text::Adjust_Left(line);
        // Blank and comment lines are skipped but were counted by Next, so the line numbers in
        // errors match the file.
        if (text::Is_Blank(raw) || raw[0] == '!') continue;
        // Set before the command runs, so that any error raised inside it can say where it stands.
        job.Error_Where = Where(job, src.next, raw);
        if (!Execute_Command(job, raw, static_cast<int>(src.next), src)) break;
    }
    // Cleared so that an error later in the run is not tied to the last command line.
    job.Error_Where.clear();
    // Done after all lines, because an atom command may stand before the spgr command and the
    // multiplicity of its site needs the group.
    for (int i = 0; i < job.Atoms.Num_Atoms; ++i) {
        atoms::Atom_Type& a = job.Atoms.Atoms[i];
        // An occupancy of practically 0 counts as not given and becomes the site's share of the
        // general position: a site of multiplicity 4 in a group of 8 gets 0.5. The test on the
        // group's multiplicity prevents a division by zero.
        a.Mult = symmetry::Get_Site_Multiplicity(a.X, job.SpG);
        if (a.Occ <= 1e-7f && job.SpG.Multiplicity > 0)
            a.Occ = static_cast<float>(a.Mult) / static_cast<float>(job.SpG.Multiplicity);
    }
}

void Read_Command_File(Fourier_Job& job)
{
    // The commands must run before the cut is looked at, since the run error and the Given marks
    // they leave decide what is said about it.
    Read_Command_Lines(job, job.Command_Lines);
    if (job.Command_Cut.empty()) return;
    // A file cut inside its last line: said under a refusal (the line may be what was cut), or,
    // the commands a run needs all there, the last line read as written with a warning.
    if (job.Run_Error) Job_Note(job, job.Command_Cut);
    else if (job.Given[Given_Cell] && job.Given[Given_Spgr] && job.Given[Given_Four])
        Job_Warning(job, reading::Unended_Line_Warning(job.Input_File, static_cast<int>(job.Command_Lines.size())));
}

}  // namespace bremtok::fourier
