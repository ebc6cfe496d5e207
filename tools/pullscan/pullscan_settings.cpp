/*
 * Turns one command line into the run settings record and supplies the command lines themselves. A
 * line comes either from the process's arguments joined into one string or from an instruction
 * file whose records are gathered one command at a time. The parser cuts the line at its dashes,
 * checks the numbers that follow a dash, then hands the option segments in order to the option
 * handler, which writes straight into the shared record. The mandatory items are tested last, once
 * the options have been taken. Some fields are reset for each line and others carry over to the
 * next one, so the order of the command lines matters.
 */
#include "tools/pullscan/pullscan_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/numor_directories.h"
#include "halvane/patterns/numor_records.h"

namespace bremtok::pullscan {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
using halvane::messages::Report_Error;

namespace {

// The parser writes here in place and does not roll back: after a refused line the options before
// the refusal have already been stored, so the values count only when the error is 0.
Run_Settings The_Settings;

// The numbers of one text, in parallel: v[k] is the real value and i[k] the integer of the same
// word, for k below n. Entries from n on carry no meaning.
struct Numbers {
    std::array<float, Max_Option_Numbers> v{};
    std::array<int, Max_Option_Numbers> i{};
    int n = 0;
    bool too_many = false;
};

// Passes on what GETNUM finds and leaves the library's String_Error flag as the call set it.
// Numor_Blocks tests that flag after its own call, so no other string call may come between the
// two.
Numbers Read_Numbers(std::string_view line)
{
    Numbers r;
    strings::GETNUM(line, r.v, r.i, r.n);
    // An overflow of the arrays is told from other failures only by the word "Dimension" in the
    // library's message; a change of that wording would make too_many stay false.
    r.too_many = strings::String_Error &&
                 std::string_view(strings::String_Error_Message.trimmed()).find("Dimension") != std::string_view::npos;
    return r;
}

std::string Left(std::string_view s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }


// Enclosing double quotes off (first and last non-blank characters), left-adjusted.
std::string Unquoted(std::string_view s)
{
    // Quotes are blanked, not matched: a quote at one end alone goes too, and a lone quote gives
    // an empty string. The second Left also takes off blanks that stood just inside the quotes, so
    // "\" a b \"" gives a b.
    std::string t = Left(s);
    if (!t.empty() && t.front() == '"') t.front() = ' ';
    if (!t.empty() && t.back() == '"') t.back() = ' ';
    return Left(t);
}

// Works by exclusion: a name not among the three counts as a powder instrument, unknown names
// included. Case does not matter.
bool Powder_Instrument(std::string_view name)
{
    const std::string u = strings::U_Case(text::Trimmed(name));
    return !(u == "J7" || u == "W37" || u == "V24");
}

// Resets only the fields listed here. The others, such as zero_shift, the two-theta limits, the
// percentage, the excluded tables and the UB matrix, keep their values for the next command line
// until Reset_All_Settings: a -zer on the first line of an instruction file still holds on the
// second. A new field must be placed in one group or the other on purpose.
void Reset_Fields(Run_Settings& s)
{
    const Run_Settings d;
    s.instrument = d.instrument;
    s.powder = d.powder;
    s.blocks = d.blocks;
    // Zero blocks, like the empty instrument and directory, is the mark of "not given" that
    // Parse_Arguments tests at its end.
    s.n_blocks = 0;
    s.step = 1;
    s.skip = false;
    s.skip_modulus = 0;
    s.directory.clear();
    s.verbose = false;
    s.add = false;
    s.delta_t = 0.0f;
    s.calibration_file.clear();
    s.format = 1;
    s.format_given = false;
    s.year = s.cycle = 0;
    s.year_cycle = false;
    s.code.clear();
    s.normalisation = -1.0f;
    s.temperature_label = false;
    s.detector = 0;
    s.information = false;
}

// The UB matrix of -mat: three lines of three numbers, then (optional) the wavelength. A file that
// is there but does not read so is refused, naming the file, the line, the item and the word: its
// matrix would be taken for the numors' own.
bool Read_UB_File(Run_Settings& s, std::string_view value)
{
    s.ub_file = Left(value);
    if (s.ub_file.empty()) s.ub_file = "ubfrom.raf";
    std::error_code ec;
    // A missing file is no refusal: the message is written and the parse goes on. The error_code
    // form keeps a file system failure from throwing; it counts as no regular file.
    if (!std::filesystem::is_regular_file(s.ub_file, ec)) {
        Report_Error("  The UB-matrix file does not exist!, Numor UB-matrix will be used ... ");
        return true;
    }
    // Cleared before reading, so that a refused file cannot leave the flag of an earlier matrix
    // standing.
    s.ub_read = false;
    halvane::reading::Text_File file;
    std::string refusal = halvane::reading::Read_Text_File(s.ub_file, file);
    // Filled locally and copied into the settings only after the whole file has passed, so a
    // refusal halfway leaves no mixture of old and new rows.
    halvane::math3d::Mat3_SP ub{};
    for (int r = 0; r < 3 && refusal.empty(); ++r) {
        const halvane::reading::Item row[] = {{ub[r][0], "UB"}, {ub[r][1], "UB"}, {ub[r][2], "UB"}};
        refusal = static_cast<std::size_t>(r) < file.lines.size()
                      ? halvane::reading::Read_Items(halvane::reading::Line_Of(file, static_cast<std::size_t>(r)), row, {}, true)
                      : halvane::reading::Where(s.ub_file, r + 1) + ": the file ends before this line, row " +
                            std::to_string(r + 1) + " of the UB matrix";
    }
    float w = 0.0f;
    const halvane::reading::Item wave[] = {{w, "wavelength"}};
    // A fourth line that is absent or blank means no wavelength; one with text must read as a
    // number, else the whole file is refused.
    const bool has_wave = refusal.empty() && file.lines.size() > 3 && !text::Is_Blank(file.lines[3]);
    if (has_wave) refusal = halvane::reading::Read_Items(halvane::reading::Line_Of(file, 3), wave, {}, true);
    if (!refusal.empty()) {
        Report_Error("  Error reading the UB-matrix!");
        Report_Error(halvane::reading::Naming_File(refusal, s.ub_file));
        if (const std::string cut = halvane::reading::Cut_Note(file); !cut.empty()) Report_Error(cut);
        return false;
    }
    s.ub = ub;
    if (has_wave) {
        s.ub_wavelength = w;
        s.wavelength_read = true;
    }
    s.ub_read = true;
    if (file.unended && !text::Is_Blank(file.lines.back()))
        io::Write_Record(io::Console_Out, " => " + halvane::reading::Unended_Line_Warning(s.ub_file, static_cast<int>(file.lines.size())));
    return true;
}

// Numor blocks of -num; rest is the line from the dash after this option on.
bool Numor_Blocks(Run_Settings& s, const Numbers& nb, std::string_view rest)
{
    // The count of numbers chooses the form: 1 is a single numor, 2 a range (with an optional skip
    // taken from rest), 3 a range and its step, and 4, 6, 8 or 10 are pairs of range limits. Other
    // odd counts are refused.
    const int n = nb.n;
    if (n == 0) return false;
    // Passes without storing anything. Unless an earlier -num on the line set blocks, n_blocks is
    // still 0 and Parse_Arguments then refuses the line for having no numors.
    if (n > 10) return true;
    // Limits are stored in ascending order whichever way they were typed: 12387 12341 gives
    // {12341, 12387}.
    auto block = [&](int j, int a, int b) { s.blocks[static_cast<std::size_t>(j)] = {std::min(a, b), std::max(a, b)}; };
    s.skip = false;
    s.step = 1;
    if (n == 1) {
        block(0, nb.i[0], nb.i[0]);
        s.n_blocks = 1;
    } else if (n == 2) {
        block(0, nb.i[0], nb.i[1]);
        s.n_blocks = 1;
        // The line is split at dashes, so a negative third number is not in nb but opens the next
        // segment. For "-num 100 200 -3 -add" rest is "-3 -add", its first word "-3" gives
        // skip_modulus 3, and step stays 1. When the next word is an option, no number is read
        // from it and there is no skip.
        if (!rest.empty()) {
            const std::string word(rest.substr(0, rest.find(' ')));
            const Numbers m = Read_Numbers(word);
            // Tested on the real value before the integer is used, since an infinite value has no
            // meaningful integer.
            if (m.n == 1 && !strings::String_Error && !std::isfinite(m.v[0])) {
                Report_Error("A number given to the option -num is out of range");
                return false;
            }
            if (m.n == 1 && !strings::String_Error) {
                if (m.i[0] == 0) {
                    Report_Error("The step for Numors must not be zero!");
                    return false;
                }
                s.skip = true;
                s.skip_modulus = std::abs(m.i[0]);
            }
        }
    } else if (n == 3) {
        block(0, nb.i[0], nb.i[1]);
        s.n_blocks = 1;
        // A step typed with a minus sign has gone to rest at its dash, so here it is mainly zero
        // that is refused; the step must be at least 1 for a range to advance.
        if (nb.i[2] <= 0) {
            Report_Error("The step for Numors must be positive!");
            return false;
        }
        s.step = nb.i[2];
    } else if (n % 2 == 0) {
        // Numbers 2j and 2j+1 form block j: 10 20 30 40 gives {10, 20} and {30, 40}. The limit of
        // ten numbers above keeps j within the five places of blocks.
        for (int j = 0; j < n / 2; ++j) block(j, nb.i[static_cast<std::size_t>(2 * j)], nb.i[static_cast<std::size_t>(2 * j + 1)]);
        s.n_blocks = n / 2;
    } else {
        Report_Error("The number of blocks for Numors are wrong!");
        return false;
    }
    for (int j = 0; j < s.n_blocks; ++j)
        if (s.blocks[static_cast<std::size_t>(j)][0] < 1 || s.blocks[static_cast<std::size_t>(j)][1] < 1) {
            Report_Error("Numors numbers are not valid!");
            return false;
        }
    // A numor file is named by six digits; the real value is tested too, since a number written
    // with an exponent has the integer of its mantissa.
    const int numbers = n == 3 ? 2 : n;
    // With three numbers the last is a step, not a numor, and is left out of the limit. The
    // negated comparison on the real value also refuses a NaN, which a plain "greater than" would
    // let through.
    for (int k = 0; k < numbers; ++k)
        if (nb.i[static_cast<std::size_t>(k)] > Max_Numor || !(nb.v[static_cast<std::size_t>(k)] <= Max_Numor)) {
            Report_Error("Numors numbers must not exceed " + std::to_string(Max_Numor) + "!");
            return false;
        }
    return true;
}

// The directory goes to two places, the settings and the patterns library, and the library is told
// only once the directory is known to exist. A change to one must be made to the other.
bool Directory(Run_Settings& s, std::string_view value)
{
    // Either separator as typed (".\" in the help) stands for the platform's own.
    const std::string d = halvane::patterns::With_Separator(halvane::patterns::Native_Path(Unquoted(value)));
    s.directory = d;
    if (d.empty() || !halvane::sysutil::Directory_Exists(d)) {
        Report_Error("  The Directory " + d + "  doesn't exist!");
        return false;
    }
    halvane::patterns::Set_Instrm_Directory(d, std::nullopt, std::nullopt, std::nullopt);
    return true;
}

// A bare -add passes with no further condition. Otherwise Cut_String moves the first word out of
// v, only the first letter of that word decides, and the numbers are read from what is left: "T
// 2.5" leaves "2.5" and gives delta_t 2.5.
bool Adding(Run_Settings& s, std::string_view value)
{
    std::string v = Left(value);
    if (!v.empty()) {
        std::string word(1, ' ');
        strings::Cut_String(v, nullptr, &word);
        const char c = text::To_Upper(word[0]);
        const Numbers nb = Read_Numbers(v);
        if (c == 'T') {
            if (nb.n != 1) {
                Report_Error("The correct format for 'add' is: -add T dT ");
                return false;
            }
            // The range has a floor, so T 0 becomes 0.01 and a tolerance of zero is never stored
            // by this option.
            s.delta_t = std::max(0.01f, nb.v[0]);
        } else if (c == 'N') {
            if (nb.n != 1) {
                Report_Error("The correct format for 'add' is: -add N n ");
                return false;
            }
            // Zero or less is raised to 1 rather than refused, so a block holds at least one
            // numor.
            s.add_block = nb.i[0] >= 1 ? nb.i[0] : 1;
        } else {
            Report_Error("The correct format for 'add' is: -add T dT  or -add N n");
            return false;
        }
    }
    s.add = true;
    return true;
}

// Marks the numbers given in table, where number k sits at index k - 1; the limit is the table's
// own size. Marks add to those already set. The parameter least is the smallest count of numbers
// accepted: 2 for detectors, 1 for cells.
bool Excluded(std::vector<bool>& table, int& count, const Numbers& nb, int least, std::string_view what)
{
    if (nb.n < least) return false;
    // The numbers are all checked before the first mark is made, so a refused option leaves the
    // table as it was.
    for (int k = 0; k < nb.n; ++k)
        if (nb.i[static_cast<std::size_t>(k)] < 1 || nb.i[static_cast<std::size_t>(k)] > static_cast<int>(table.size())) {
            Report_Error(std::string(what) + " numbers must lie between 1 and " + std::to_string(table.size()) + "!");
            return false;
        }
    // This is how many numbers were given, not how many entries are set: 3 3 counts 2 and marks
    // one entry.
    count = nb.n;
    for (int k = 0; k < nb.n; ++k) table[static_cast<std::size_t>(nb.i[static_cast<std::size_t>(k)] - 1)] = true;
    return true;
}

// One option; false refuses the line.
bool Option(Run_Settings& s, const std::string& word, std::string_view value, std::string_view rest)
{
    // Read once for all options, also those whose value is text, where the result is not used.
    // -add reads its number again after its letter has been cut off.
    const Numbers nb = Read_Numbers(value);
    if (nb.too_many) {
        Report_Error("More than " + std::to_string(Max_Option_Numbers) + " numbers given to the option " + word);
        return false;
    }
    const int n = nb.n;
    // The options of numbers only: each word a number, whole and within the 32-bit range (a word
    // among them, NaN, Inf, a typing error, is no number); the refusal names the word.
    static constexpr std::array<std::string_view, 12> numeric = {"-num", "-zer", "-fmt", "-yc",  "-dex", "-cex",
                                                                 "-nor", "-tor", "-xmin", "-xmax", "-per", "-det"};
    if (std::find(numeric.begin(), numeric.end(), word) != numeric.end())
        for (const halvane::reading::Word& w : halvane::reading::Words(value)) {
            double v = 0.0;
            if (const std::string why = halvane::reading::Number_Problem(w.text, v); !why.empty()) {
                Report_Error("The option " + word + " is given \"" + std::string(w.text) + "\", which " + why);
                return false;
            }
        }
    // Requires exactly one number: two are refused just as none is. It must come before nb.v[0] or
    // nb.i[0] is used, since with no number these hold nothing that was typed.
    auto one = [&](std::string_view message) {
        if (n == 1) return true;
        if (!message.empty()) Report_Error(message);
        return false;
    };
    if (word == "-inf") {
        s.information = true;
    } else if (word == "-ins") {
        const std::string name = Left(value);
        if (name.empty()) {
            Report_Error("The instrument name is empty!");
            return false;
        }
        // The cut to four characters may leave a blank at the end ("W4K x" gives "W4K "), hence
        // the trim after it. The powder test must follow both, as it compares whole names.
        s.instrument = name.substr(0, std::min<std::size_t>(4, name.size()));
        s.instrument = std::string(text::Trimmed(s.instrument));
        s.powder = Powder_Instrument(s.instrument);
    } else if (word == "-num") {
        return Numor_Blocks(s, nb, rest);
    } else if (word == "-dir") {
        return Directory(s, value);
    } else if (word == "-mat") {
        return Read_UB_File(s, value);
    } else if (word == "-ver") {
        s.verbose = true;
    } else if (word == "-add") {
        return Adding(s, value);
    } else if (word == "-cal") {
        s.calibration_file = Unquoted(value);
        const std::string missing = "  The calibration file is not found in " + s.calibration_file;
        // One that is there but cannot be read (a directory, no permission) gets the system's reason.
        if (const std::string problem = s.calibration_file.empty() ? missing : io::File_Reading_Problem(s.calibration_file, missing);
            !problem.empty()) {
            Report_Error(problem);
            return false;
        }
    } else if (word == "-zer") {
        if (!one("")) return false;
        s.zero_shift = nb.v[0];
    } else if (word == "-ang") {
        s.angles = true;
    } else if (word == "-prm") {
        s.permutation = true;
    } else if (word == "-fmt") {
        if (!one("Code not valid for Output Format!")) return false;
        // Kept apart from the value because 1 is also the default: the flag tells a typed "-fmt 1"
        // from no -fmt.
        s.format_given = true;
        s.format = nb.i[0];
    } else if (word == "-yc") {
        if (n != 2) return false;
        s.year = nb.i[0];
        s.cycle = nb.i[1];
        // A year or cycle outside these limits is no refusal: the two numbers are kept and only
        // year_cycle stays false, as for 2010 7.
        s.year_cycle = s.year >= 1973 && s.cycle >= 1 && s.cycle <= 6;
    } else if (word == "-dex") {
        return Excluded(s.excluded_detectors, s.n_excluded_detectors, nb, 2, "Detector");
    } else if (word == "-cex") {
        return Excluded(s.excluded_cells, s.n_excluded_cells, nb, 1, "Cell");
    } else if (word == "-cod") {
        s.code = Unquoted(value);
        if (s.code.empty()) {
            Report_Error("The Codefile is empty!");
            return false;
        }
    } else if (word == "-nor" || word == "-tor") {
        if (!one(word == "-nor" ? "A value for Monitor normalization should be given!" : "")) return false;
        // Both options fill the same two fields, so the later one on a line wins. The sign tells
        // them apart: -tor 60 gives normalisation 60 and signed_normalisation -60, while -nor 60
        // gives 60 in both.
        s.normalisation = nb.v[0];
        s.signed_normalisation = word == "-nor" ? nb.v[0] : -nb.v[0];
    } else if (word == "-xmin" || word == "-xmax") {
        // The flags are needed because 0 is both the default and a possible limit.
        const bool low = word == "-xmin";
        if (!one(low ? "A value for minimum two-theta should be given!" : "")) return false;
        (low ? s.x_min : s.x_max) = nb.v[0];
        (low ? s.x_min_given : s.x_max_given) = true;
        io::Write_Formatted(io::Console_Out, "(a,f8.3,a)",
                            {low ? " => Minimum Twotheta output: " : " => Maximum Twotheta output: ", nb.v[0], " degrees"});
    } else if (word == "-per") {
        if (!one("The instruction -per needs a value for percentage of contributing vertical cells for H6W!")) return false;
        s.percentage = nb.v[0];
    } else if (word == "-lab") {
        const std::string v = Left(value);
        // Only the first letter counts, in either case.
        if (v.empty() || (v[0] != 'T' && v[0] != 't')) {
            Report_Error("At the moment the only option is -label T");
            return false;
        }
        s.temperature_label = true;
    } else if (word == "-det") {
        if (!one("Need the number of detector!")) return false;
        s.detector = nb.i[0];
    } else {
        // Parse_Arguments has already turned away unknown words, so this is reached only if
        // Known_Option lists a word that has no branch here.
        return false;
    }
    return true;
}

// Lets Parse_Arguments answer an unknown word with the text of its segment. A new option needs a
// word here and a branch in Option, and an entry in that function's numeric list if it takes
// numbers only. Words are compared in lower case.
bool Known_Option(const std::string& w)
{
    static const char* const words[] = {"-inf", "-ins", "-num", "-dir", "-mat", "-ver", "-add", "-cal",
                                        "-zer", "-ang", "-prm", "-fmt", "-yc",  "-dex", "-cex", "-cod",
                                        "-nor", "-tor", "-xmin", "-xmax", "-per", "-lab", "-det"};
    return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

}  // namespace

// Hands out the live record, not a copy: a reference kept by a caller sees the next parse change
// it.
Run_Settings& Settings() { return The_Settings; }

// Replaces the whole record, and so also clears the fields that Reset_Fields lets carry over.
void Reset_All_Settings() { The_Settings = Run_Settings{}; }

// Works in four steps: reset, split at the dashes, refuse stray numbers, then take the options
// from left to right. The first refusal ends the parse, and the checks for missing items are made
// only when the options have passed.
void Parse_Arguments(std::string_view line_in, int& error)
{
    Run_Settings& s = The_Settings;
    Reset_Fields(s);
    error = 0;
    const std::string line(text::Trimmed(line_in));
    std::array<int, Max_Dashes + 1> pos{};
    int count = 0;
    // The error flag is shared by the string routines; clearing it first means the test below
    // cannot see a failure left by an earlier call.
    strings::Clear_String_Error();
    strings::Find_Char_Positions(line, '-', pos, count);
    // The array pos has one place more than the limit, so a count of 51 can still be told from the
    // 50 allowed.
    if (strings::String_Error || count > Max_Dashes) {
        Report_Error("More than " + std::to_string(Max_Dashes) + " options on the command line");
        error = 1;
        return;
    }
    if (count == 0) {
        Report_Error("Not valid arguments on the command line");
        error = 1;
        return;
    }
    // Segment i runs from its dash to just before the next dash, or to the end of the line.
    // Positions count from 1, hence the - 1: "-ins r7m -add" has dashes at 1 and 10, so segment 0
    // is characters 0 to 8, trimmed to "-ins r7m". Text before the first dash belongs to no
    // segment.
    const auto segment_of = [&](int i, std::size_t& from, std::size_t& to) {
        from = static_cast<std::size_t>(pos[static_cast<std::size_t>(i)] - 1);
        to = i + 1 < count ? static_cast<std::size_t>(pos[static_cast<std::size_t>(i + 1)] - 1) : line.size();
        return Left(std::string_view(line).substr(from, to - from));
    };
    // A negative number is the skip of a numor range just before it, else no value of any option:
    // told before the option before it finds itself given nothing.
    for (int i = 0; i < count; ++i) {
        std::size_t from = 0, to = 0;
        const std::string segment = segment_of(i, from, to);
        // A segment that opens with an option word is expected to yield no numbers, even with
        // numbers after the word; those that do yield one are the negative numbers.
        if (Read_Numbers(segment).n < 1) continue;
        std::string before;
        if (i > 0) before = segment_of(i - 1, from, to);
        std::string option(10, ' ');
        strings::Cut_String(before, nullptr, &option);
        // For "-num 100 200 -3" the segment before holds two numbers once its option word is cut
        // off, so -3 is a skip. "-num 100 -3" and "-zer -2.5" are refused. The test must accept
        // exactly what Numor_Blocks takes from rest, because the loop below passes over such
        // segments without a word.
        const bool skip = std::string(text::Trimmed(strings::L_Case(option))) == "-num" && Read_Numbers(text::Trimmed(before)).n == 2;
        if (!skip) {
            Report_Error("The number \"" + segment + "\" follows no option that takes it");
            error = 1;
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        std::size_t from = 0, to = 0;
        std::string segment = segment_of(i, from, to);
        if (Read_Numbers(segment).n >= 1) continue;  // a numor skip, told above
        std::string word(10, ' ');
        // Cut_String takes the option word out of segment, so what remains there is the value.
        strings::Cut_String(segment, nullptr, &word);
        word = std::string(text::Trimmed(strings::L_Case(word)));
        const std::string value(text::Trimmed(segment));
        // Begins at the next dash and is empty after the last segment. Only -num looks at it, to
        // find its skip.
        const std::string_view rest = to < line.size() ? std::string_view(line).substr(to) : std::string_view();
        if (!Known_Option(word)) {
            // The text is taken from line again because segment has lost its first word by now.
            Report_Error(" Command line: " + Left(std::string_view(line).substr(from, to - from)));
            error = 1;
            return;
        }
        if (!Option(s, word, value, rest)) {
            error = 1;
            return;
        }
    }
    // Only the first missing item is reported. Reset_Fields emptied all of these, so each command
    // line of an instruction file must give its instrument, numors and directory anew.
    if (s.instrument.empty()) {
        Report_Error("Instrument name was not provided!");
        error = 1;
    } else if (s.n_blocks == 0) {
        Report_Error("No numors were written!");
        error = 1;
    } else if (s.directory.empty()) {
        Report_Error("Directory Data for Numors for Windows System have to be written!");
        error = 1;
    } else if (s.code.empty()) {
        // As the last branch of the chain this runs only when nothing mandatory is missing, so the
        // instrument name is known to be filled.
        s.code = s.instrument;
    }
}

void Write_Usage()
{
    static const char* const lines[] = {
        "  ",
        "  Pullscan PROGRAM",
        "  ================",
        "  ",
        "  The program retrieves information on the NRF DataBase or creates corrected files",
        "  from powder diffraction instruments (W4K, R7M, H6W,...)",
        "  Calling the program without arguments prints this help",
        "  ",
        "  The minimal information to be provided is the instrument name",
        "  and the numors to be treated",
        "  ",
        "  List of possible arguments",
        "  ",
        "  -fil   file_instructions   : The arguments may be given in a file, one command line",
        "                               per line; a line ending with & continues on the next.",
        "                               Lines starting with ! or # end the instructions.",
        "                               The arguments then finish with the first line without &.",
        "  ",
        "  Mandatory arguments",
        "  ",
        "  -ins   instrument_name     : Instrument name (R7M, W4K,...)",
        "  -num   num1  [num2 [step]] : Numors from num1 to num2 every step numors. ",
        "                               If step < 0 the multiples of |nstep| are skipped",
        "         n1 n2 ... [n9 n10]  : Up to 5 blocks of range in Numors (2 blocks is the minimum)",
        "  -dir   pathdir             : The program search the data in directory 'pathdir' ",
        "  ",
        "  (Optionals):",
        "  ",
        "  -add                       : Adds all Numors",
        "  -add   [N n ]              : Adds blocks of n Numors between num1 and num2",
        "  -add   [T dT]              : Adds Numors with temperatures within a range of +/- dT ",
        "  -cal   filename            : File name of calibration data for the instrument (including path)",
        "  -zer   zero_shift          : Zero-shift to be applied before writing the data",
        "  -xmin  value               : Minimum 2theta angle for output",
        "  -xmax  value               : Maximum 2theta angle for output",
        "  -ang                       : Angular positions of calibration file are used for a banana detector",
        "  -prm                       : Permutation of alphas according to angular positions is used for a banana detector",
        "  -cod   Codefiles           : Prepends the content of 'codefiles' to the name of the files ",
        "                             : If not given, the instrument name is used for naming the files",
        "  -det   n                   : Create a file with the scan measured by detector n",
        "  -fil   file_instructions   : File containing the directives for run pullscan program",
        "  -fmt   0|1|2               : 0 Convert the Numors to INSTR=0 ",
        "                             : 1 Convert the Numors to XYSigma Format (this is the default value)",
        "                             : 2 Convert the Numors to INSTR=5 Format (appropriate for R7M/M73)",
        "  -inf                       : The program reads only the headers and produces a file called ",
        "                             : 'info_data_inst.inf', listing relevant info on the given numors",
        "  -lab   T                   : Appends the Temperature(in 0.01K) to the name of the files ",
        "  -nor   value               : Normalization value for Monitor normalization",
        "  -tor   value               : Normalization value for Time normalization",
        "  -dex   n_1  n_2 ...nexcl   : Identification numbers of detectors to be excluded ",
        "  -cex   n_1  n_2 ...nexcel  : Identification numbers of cells to be excluded (banana detector)",
        "  -per   value               : Percentage of vertical cells to add for integration (H6W)",
        "                             : (if not given, Value=100, then all the 128 cells contribute)",
        "                             : Example: -per 31.25 means 128*0.3125=40 central cells contribute",
        "  -yc    year cycle          : Year (4 digits) and cycle(1-4) integer numbers (needs NRF DataBase)",
        "  -mat  file_name            : The UB matrix (SXtals) is read from file file_name instead of using",
        "                             : that of the NUMOR. If file_name is not given, 'ubfrom.raf' is assumed",
        "  ",
        "  Examples of use of this program:",
        "  ",
        "  pullscan -ins r7m -dir .\\ -num 12341 12387 -cod ni_300k -add -fmt 0",
        "  pullscan -ins h6w -dir \\\\nrf\\data\\h6w\\ -num 85544 85553 -add -fmt 1",
        "  pullscan  -fil run_m73",
        "  ",
        "  The content of the file run_m73 may be:",
        "  ",
        "  -ins m73 -num 897965 897972 -add -dir \"c:\\data\\m73\\\" &",
        "  -fmt 1 -cod \"ni_sample\" &",
        "  -tor 60.0 -zer 2.53 &",
        "  -cal \"c:\\data\\m73\\calib_m73.cal\" -cex 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
        "  "};
    // Guards against a line lost or added by accident; a deliberate change to the help must change
    // this count too.
    static_assert(std::size(lines) == 71);
    for (const char* l : lines) io::Write_Formatted(io::Console_Out, "(a)", {std::string_view(l)});
}

// Works in two passes: the arguments are joined first and the cut at ">" is made on the result,
// since the quotes that protect a ">" are put in by the first pass.
std::string Command_Line_Of(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty()) line += ' ';
        if (a.find_first_of(" \"") != std::string::npos || a.empty()) {
            std::string q = a;
            // Inner quotes are dropped so that the added pair is the only one and the quote count
            // of the second pass stays even. An empty argument becomes a pair of quotes and keeps
            // its place in the line.
            q.erase(std::remove(q.begin(), q.end(), '"'), q.end());
            line += '"' + q + '"';
        } else {
            line += a;
        }
    }
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        // An argument without blank or quote is not quoted, so a ">" inside it cuts as well: "-cod
        // a>b" ends as "-cod a".
        if (line[i] == '>' && !quoted) return line.substr(0, i);
    }
    return line;
}

// The first match wins, in either case of letters. Without a match name is left as the caller set
// it.
bool Instruction_File_Of(const std::vector<std::string>& args, std::string& name)
{
    for (std::size_t i = 0; i < args.size(); ++i)
        if (strings::L_Case(args[i]) == "-fil") {
            name = i + 1 < args.size() ? Left(args[i + 1]) : std::string();
            return true;
        }
    return false;
}

// Neither next nor processed is reset here, so each file needs a fresh reader.
std::string Instruction_Reader::Open(const std::string& name)
{
    file_name = name;
    return halvane::reading::Read_Text_File(name, file);
}

// Joins records until one has no "&". After a return of 1 the position stands just past the ending
// record and a further call would read on from there, so the caller has to stop by itself.
int Instruction_Reader::Next(std::string& line)
{
    std::string gathered;
    first_line = 0;
    while (true) {
        if (next >= file.lines.size()) {
            line.clear();
            return -1;
        }
        std::string rec = file.lines[next++];
        // The index next has already moved on, so it equals the record's number counted from 1:
        // the first record gives 1.
        if (first_line == 0) first_line = static_cast<int>(next);
        last_line = static_cast<int>(next);
        // The cut comes before the left shift, so leading blanks count towards the 1024
        // characters, and an "&" beyond them is not seen and does not continue the line.
        if (rec.size() > 1024) rec.resize(1024);
        rec = text::Adjust_Left(rec);
        // Tested before "&", so a comment line ends the instructions even in the middle of a
        // continued command, and the text gathered so far is dropped.
        if (!rec.empty() && (rec[0] == '!' || rec[0] == '#')) {
            line.clear();
            return 1;
        }
        // The first "&" ends the useful part of the record, and what follows it is ignored: "-ins
        // r7m & note" contributes "-ins r7m".
        const std::size_t amp = rec.find('&');
        const std::string piece(text::Trimmed(amp == std::string::npos ? std::string_view(rec) : std::string_view(rec).substr(0, amp)));
        // The joining blank is added only between two texts, so a record holding just "&" adds
        // nothing.
        if (!gathered.empty() && !piece.empty()) gathered += ' ';
        gathered += piece;
        if (amp != std::string::npos) continue;
        ++processed;
        line = Left(gathered);
        // A blank record after a continued one closes that command and returns it with 0; only
        // with nothing gathered does it end the instructions.
        return line.empty() ? 1 : 0;
    }
}

std::string Instruction_Reader::Where() const
{
    std::string w = halvane::reading::Where(file_name, first_line);
    if (last_line > first_line) w += " to " + std::to_string(last_line);
    return w;
}

}  // namespace bremtok::pullscan
