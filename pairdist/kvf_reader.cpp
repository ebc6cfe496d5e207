// The pair-distribution job file: blocks, keywords, the phases' structures and what the job
// derives from them.
#include "pairdist/kvf_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/codes/restraints_file.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/crystal/elements.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/kvf_writers.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "pairdist/chemical_formula.h"
#include "pairdist/pdf_job.h"
#include "pairdist/program_stops.h"
#include "pairdist/supercell_atoms.h"
#include "pairdist/text_error.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace sf = halvane::structure_files;
namespace tx = halvane::text;
namespace at = halvane::atoms;
namespace sc = halvane::scattering;
namespace reading = halvane::reading;

namespace {

// Once a SUPCEL line asks for it, the generated atoms of this and every later phase are listed.
bool List_Generated = false;

void Console(std::string_view text) { io::Write_Record(io::Console_Out, text); }

// Drops the line when no listing unit is open, so callers can report freely without testing for
// one. Code that writes straight to the unit, as List_Phase does, has to make that test itself.
void Listing(std::string_view text)
{
    if (Job().Listing_Unit > 0) io::Write_Record(Job().Listing_Unit, text);
}

std::string Trim(std::string_view s) { return std::string(tx::Trimmed(s)); }

// One line of a block: the working line (left-adjusted, at least 140 characters and never cut,
// letters as written),
// the keyword line (the same upper-cased), its keyword, the numeric arguments and the text.
struct Block_Line {
    std::string working;
    std::string keys;
    std::string keyword;
    // Cut from the upper-cased line, so words compared against it must be in capitals. Names of
    // files and titles come from text instead, which keeps the letters as written.
    std::string numbers;  // keyword line after its first word
    std::string text;     // the full line after its first word, left-adjusted
};

// Splits the line twice: the padded copy gives the keyword and the numbers, the unpadded one gives
// the text. The padding also means that keys has a first character even for a blank line, which
// Read_Phase_Block relies on when it looks at keys[0].
Block_Line Split_Line(std::string_view line)
{
    Block_Line b;
    const std::string full = tx::Adjust_Left(line);
    b.working = sf::Whole_Line(full, Kvf_Keyword_Length);
    b.keys = halvane::strings::U_Case(b.working);
    const std::size_t blank = b.keys.find(' ');
    b.keyword = b.keys.substr(0, blank);
    // The number or name after the underscore is dropped so that the block readers can compare
    // whole keywords: "Phase_2 0.5" gives the keyword "PHASE_". The position of the blank was
    // taken before this, so numbers still starts after "PHASE_2" and holds " 0.5" with its
    // padding.
    if (b.keyword.rfind("PATTERN_", 0) == 0) b.keyword = "PATTERN_";
    else if (b.keyword.rfind("PHASE_", 0) == 0) b.keyword = "PHASE_";
    b.numbers = blank == std::string::npos ? std::string() : b.keys.substr(blank);
    // Searched in the unpadded line: a keyword standing alone has no blank after it and gives an
    // empty text, which several keywords take as a request for their default.
    const std::size_t fblank = full.find(' ');
    b.text = fblank == std::string::npos ? std::string() : Trim(tx::Adjust_Left(full.substr(fblank)));
    return b;
}

// Cut before the first "!", or when there is none before the first "#".
std::string Cut_Comment(std::string_view s)
{
    // A "!" is looked for over the whole text first, so a "#" ahead of it stays part of the value:
    // "run#3.dat ! first" gives "run#3.dat". With neither mark p is npos and substr keeps
    // everything.
    std::size_t p = s.find('!');
    if (p == std::string_view::npos) p = s.find('#');
    return Trim(s.substr(0, p));
}

// Named in the refusals of Put, Read_Values and Read_Sigma_Values, so it has to be set before any
// block is read; Read_PDF_Kvf_Lines does this right after it resets the job.
std::string Job_File;  // code.kvf of the job being read

// Records the message, clears ok and returns false, so that a reader can refuse and leave in one
// statement: return Fail(...). The callers pass the false upward, and reading ends at the first
// refusal.
bool Fail(std::string_view message, bool& ok)
{
    sf::Set_Structure_File_Error(message);
    ok = false;
    return false;
}

// A text of line n into its field: one longer than the field is refused, never cut; a name
// (a std::string) is taken whole.
template <class Field>
bool Put(Field& field, std::string_view value, int n, bool& ok)
{
    // Decided at compile time, because a std::string has no fixed length to ask for:
    // Field::length() is called without an object, which works for the fixed-length text fields
    // alone.
    if constexpr (!std::is_same_v<Field, std::string>)
        if (value.size() > Field::length()) return Fail(sf::Line_Too_Long(n, Job_File, Field::length()), ok);
    // A NUL or another control byte would cut the text where it is written.
    if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }))
        return Fail(" => Line " + std::to_string(n) + " of " + std::string(Job_File) + " holds a control character", ok);
    field = value;
    return true;
}

// Lines are counted from 1, as in the refusals shown to the user. The index is not tested here: n
// must lie between 1 and Num_Lines, which Read_PDF_Kvf_Lines first limits to the number of lines
// held.
const std::string& Input_Line(int n) { return Job().Input_Lines.Lines[static_cast<std::size_t>(n - 1)]; }

// A refusal of a line of the job, with the note of its last line under it when that has no
// line end (a file cut there may lack what the refusal misses).
std::string With_Cut_Note(const std::string& refusal)
{
    const auto& lines = Job().Input_Lines;
    // The note is added when the file's last line had no line end and is not blank. In the other
    // cases the refusal goes back unchanged, so callers can wrap any message in this.
    if (!lines.Unended || lines.Lines.empty() || tx::Is_Blank(lines.Lines.back())) return refusal;
    return refusal + "\n => " + reading::Cut_Refusal(Job_File, static_cast<int>(lines.Lines.size()), lines.Lines.back());
}

// The values after the keyword of line n, each within its range, up to a comment; a refusal
// names the keyword, the file's line, the item and the word as written.
bool Read_Values(int n, std::string_view keyword, std::initializer_list<reading::Item> items, bool& ok)
{
    std::string_view rest;
    // The line's own first word is handed in as the keyword to match, so the call serves to set
    // rest to what follows it; its result is not needed.
    reading::Is_Keyword(Input_Line(n), reading::First_Word(Input_Line(n)), &rest);
    // The items refer to the caller's variables, which receive the values directly. An item whose
    // last field is true may be left out, and its variable then keeps what the caller put there,
    // so defaults must be set before the call.
    const std::string refusal = reading::Read_Items({Job_File, n, rest}, items, {.comment = "!#"});
    if (refusal.empty()) return true;
    return Fail(With_Cut_Note(" => Error reading the " + std::string(keyword) + " line: " + refusal), ok);
}

// Values written as value or value(sigma) after the keyword of line n, each within its range and
// the first required ones there; a refusal follows the reader's own words.
bool Read_Sigma_Values(int n, std::string_view words_of, std::initializer_list<std::string_view> names, std::span<float> values,
                       std::span<float> sigmas, const reading::Range& range, bool& ok, std::size_t required = 99)
{
    std::string_view rest;
    reading::Is_Keyword(Input_Line(n), reading::First_Word(Input_Line(n)), &rest);
    const reading::Record r{Job_File, n, rest};
    // Comments are taken off before the words are counted, so a value missing in front of "! note"
    // is reported as missing and the note is not read as a number.
    const std::vector<reading::Word> words = reading::Words(rest, {.comment = "!#"});
    std::size_t k = 0;
    for (const std::string_view name : names) {
        const auto refuse = [&](const std::string& why) {
            return Fail(With_Cut_Note(std::string(words_of) + ": " + why), ok);
        };
        // Ends the loop without an error once the required values are there. With required 1,
        // "DELTAS 2.5" stores the first value, then finds k = 1 equal to both the word count and
        // required, and the second value and its sigma keep the caller's zeros. The default of 99
        // exceeds the number of names in the calls here, which makes every value required.
        if (k >= words.size() && k >= required) break;
        if (k >= words.size()) return refuse(reading::Missing_Item_Refusal(r, static_cast<int>(k) + 1, name));
        double v = 0, sd = 0;
        // Value and sigma are parsed and tested against the range as doubles and narrowed to float
        // after that. An empty answer means the word was accepted.
        if (std::string why = reading::Number_Sigma_Problem(words[k].text, v, sd, range); !why.empty())
            return refuse(reading::Refusal(r, static_cast<int>(k) + 1, name, words[k].text, why));
        // Both spans are filled by position and need at least as many elements as there are names.
        values[k] = static_cast<float>(v);
        sigmas[k] = static_cast<float>(sd);
        ++k;
    }
    return true;
}

// Reads lines first to last, both included, into pattern k, counted from 1. Keywords not listed
// here are passed over, and a keyword given twice keeps its last values. GLOBAL_ITERATIONS,
// NO_WRITE_SIGMA and JUST_CALC stand in a pattern block but set the whole job.
bool Read_Pattern_Block(int k, int first, int last, bool& ok)
{
    PDF_Job& job = Job();
    PDF_Pattern& p = job.Patterns[static_cast<std::size_t>(k - 1)];
    for (int n = first; n <= last; ++n) {
        const Block_Line b = Split_Line(Input_Line(n));
        const std::string& key = b.keyword;
        if (key == "PATTERN_") {
            // Without a weight the pattern weighs 1; a word is no weight.
            p.Weight = 1.0f;
            if (!Read_Values(n, "PATTERN", {{p.Weight, "weight", {0, 1.0e6, "0 to 1e6"}, true}}, ok)) return false;
        } else if (key == "TITLE") {
            if (!Put(p.Title, b.text, n, ok)) return false;
        } else if (key == "JOBTYPE" || key == "RADIATION") {
            // The first letter alone decides, in either case: "neutrons" and "N" both give 1,
            // "Xrays" gives 0. An empty text matches neither and is refused. Read_Phase uses the
            // code to choose between neutron scattering lengths and atomic numbers.
            const std::string word = Fixed_Text<8>(b.text.substr(0, b.text.find(' '))).str();
            const char c = word[0];
            if (c == 'N' || c == 'n') {
                p.Radiation = 1;
                Console(" => Neutrons Job ....");
            } else if (c == 'X' || c == 'x') {
                p.Radiation = 0;
                Console(" => X-rays Job ....");
            } else {
                return Fail("Unknown radiation type: " + Trim(word), ok);
            }
        } else if (key == "PDFGETFILE") {
            std::string name = Cut_Comment(b.text);
            if (name.empty()) name = "pdf_pattern.dat";
            if (!Put(p.Data_File, name, n, ok)) return false;
            Listing(" => Observed PDF patterns are taken from '" + Trim(p.Data_File) + "' file");
        } else if (key == "PDFFORMAT") {
            std::string format = b.text.empty() ? std::string("pdfgui") : b.text;
            if (!Put(p.Data_Format, Cut_Comment(format), n, ok)) return false;
            Listing(" => PDF pattern format is '" + Trim(p.Data_Format.str()) + "'");
        } else if (key == "PDF_RANGE") {
            const reading::Range r{0, 1000, "0 to 1000 A"};
            // The lower limit 0x1p-126 is the smallest normal float, so the step can be neither
            // zero nor so small that it loses precision, and the division for the number of points
            // has a proper divisor.
            if (!Read_Values(n, "PDF_RANGE", {{p.Rmin, "rmin", r}, {p.Rstep, "step", {0x1p-126, 10, "above 0, at most 10 A"}}, {p.Rmax, "rmax", r}}, ok))
                return false;
            // A step that is not positive or a range that runs backwards gives no grid.
            if (!(p.Rstep > 0.0f) || !(p.Rmax >= p.Rmin))
                return Fail(" => PDF_RANGE needs rmin step rmax with step > 0 and rmax >= rmin: " + Trim(b.working), ok);
            // Both ends count, hence the 1; the extra 0.02 keeps a quotient that rounds just below
            // a whole number from losing the last point. For 1 to 20 in steps of 0.01 the quotient
            // is about 1900, the sum about 1901.02, and the conversion below cuts it to 1901.
            const float points = (p.Rmax - p.Rmin) / p.Rstep + 1.02f;
            // Tested before the conversion, since turning a float outside the range of the integer
            // into one is undefined. Written as a negated "less than" so that a NaN is refused
            // too.
            if (!(points < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
                return Fail(" => PDF_RANGE gives more points than can be held: " + Trim(b.working), ok);
            p.Num_Points = static_cast<std::int32_t>(points);
            // The calculated grid takes no finer step (Calculation_Grid): said where it is given.
            if (p.Rstep < Finest_Calculation_Step) {
                // A note and no refusal: Rstep and Num_Points keep the values of the line, and
                // reading goes on.
                const std::string note = " => The PDF_RANGE step in line " + std::to_string(n) + " is below " +
                                         io::Format("(f5.3)", {Finest_Calculation_Step}) +
                                         ": a calculated G(r) takes the step " +
                                         io::Format("(f4.2)", {Coarse_Calculation_Step});
                Console(note);
                Listing(note);
            }
        } else if (key == "SCALE_FACTOR" || key == "DAMP" || key == "BROAD") {
            std::array<float, 1> v{}, s{};
            // The Q terms are of 1/A: none is ten.
            const reading::Range range = key == "SCALE_FACTOR" ? reading::Range{} : reading::Range{0, 10, "0 to 10 1/A"};
            if (!Read_Sigma_Values(n, " => Error reading the " + key + " line", {key == "SCALE_FACTOR" ? "scale" : "value"}, v, s, range, ok))
                return false;
            // The three keywords share one reader and differ in the field that takes the value and
            // its sigma. The scale is read with a default range, the two Q terms with 0 to 10.
            if (key == "SCALE_FACTOR") { p.Scale = v[0]; p.Scale_Std = s[0]; }
            else if (key == "DAMP") { p.Qdamp = v[0]; p.Qdamp_Std = s[0]; }
            else { p.Qbroad = v[0]; p.Qbroad_Std = s[0]; }
        } else if (key == "QMAX") {
            if (!Read_Values(n, "QMAX", {{p.Qmax, "Qmax", {0, 1000, "0 to 1000 1/A"}}}, ok)) return false;
            // The limit is kept as given, but termination is switched on above 3 only: "QMAX 25"
            // sets it, "QMAX 3" or "QMAX 0" leaves it off. A later QMAX line in the block decides
            // anew.
            p.Qmax_Termination = p.Qmax > 3.0f;
        } else if (key == "MODIF") {
            p.Use_Modif = true;
            // MODIF alone takes its defaults; given, all three values are.
            auto& v = p.Modif;
            // Restored before reading, so that a second MODIF line starts from the defaults and
            // does not inherit the values of the first.
            v = {0.95f, 10.0f, 0.0f};
            if (!Read_Values(n, "MODIF", {{v[0], "a", {}, true}, {v[1], "b", {}, true}, {v[2], "c", {}, true}}, ok)) return false;
            // Each item was optional to Read_Values, so a half-filled line passes it and has to be
            // caught by counting the words. "MODIF 0.9 8" holds two, and the refusal names item 3,
            // "c".
            if (const std::size_t given = reading::Words(b.numbers, {.comment = "!#"}).size(); given == 1 || given == 2)
                return Fail(With_Cut_Note(" => Error reading the MODIF line: " +
                                          reading::Missing_Item_Refusal({Job_File, n, tx::Trimmed(b.numbers)}, static_cast<int>(given) + 1,
                                                                        given == 1 ? "b" : "c")),
                            ok);
        } else if (key == "PATT_NOACTIVE") {
            // Pattern_Active must already have one entry per pattern; Read_PDF_Kvf_Lines sizes it,
            // all true, before the first block is read.
            job.Pattern_Active[static_cast<std::size_t>(k - 1)] = false;
        } else if (key == "GLOBAL_ITERATIONS") {
            if (!Read_Values(n, "GLOBAL_ITERATIONS", {{job.Global_Iterations, "passes", {1, 1000}}}, ok)) return false;
        } else if (key == "NO_WRITE_SIGMA") {
            job.No_Write_Sigma = true;
        } else if (key == "JUST_CALC") {
            job.Just_Calc = true;
        }
    }
    return true;
}

// Reads lines first to last into phase k and stops at the first refusal. Two ways of indexing meet
// here: Phases is taken at k - 1, while the sharpening and restraint arrays of the job are taken
// at k itself. Read_Phase has to set the defaults, such as the supercell, before calling this.
bool Read_Phase_Block(int k, int first, int last, bool& ok)
{
    PDF_Job& job = Job();
    const auto ik = static_cast<std::size_t>(k);
    PDF_Phase& ph = job.Phases[ik - 1];
    for (int n = first; n <= last; ++n) {
        const Block_Line b = Split_Line(Input_Line(n));
        // Whole-line comments are skipped before any keyword is looked at.
        if (b.keys[0] == '!') continue;
        const std::string& key = b.keyword;
        if (key == "VSR_CMD") {
            const std::size_t blank = b.working.find(' ');
            // Taken from the working line and not from keys, so the command keeps its upper and
            // lower case.
            const std::string cmd = blank == std::string::npos ? std::string() : tx::Adjust_Left(b.working.substr(blank));
            // The commands of all phases go into one list in the order of the file.
            // Read_PDF_Kvf_Lines clears it once, before the first phase, and the count is set from
            // the list each time so that the two agree.
            job.Vsr_Commands.push_back(sf::Whole_Line(tx::Trimmed(cmd), 80));
            job.Num_Vsr_Commands = static_cast<std::int32_t>(job.Vsr_Commands.size());
        } else if (key == "PHASE_") {
            std::array<float, 1> v{}, s{};
            if (!Read_Sigma_Values(n, " => Error reading the PHASE line", {"concentration"}, v, s, {0, 1.0e6, "0 to 1e6"}, ok)) return false;
            // Held as written for now. Read_PDF_Kvf_Lines divides it by the sum over the phases
            // after the last one is read, so it is not yet a fraction while the phase is being
            // read and listed.
            ph.Concentration = v[0];
            ph.Concentration_Std = s[0];
        } else if (key == "TITLE") {
            if (!Put(ph.Title, b.text, n, ok)) return false;
        } else if (key == "SUPCEL") {
            int m[3] = {0, 0, 0};
            std::string answer;
            const reading::Range r{1, 100};
            if (!Read_Values(n, "SUPCEL", {{m[0], "m1", r}, {m[1], "m2", r}, {m[2], "m3", r}, {answer, "listing", {}, true}}, ok))
                return false;
            // Replaces the 1 x 1 x 1 cell set by Read_Phase. The three multiples are required, the
            // fourth word is optional, and any word beginning with Y asks for the listing.
            ph.Supercell = {m[0], m[1], m[2]};
            if (!answer.empty() && (answer[0] == 'Y' || answer[0] == 'y')) {
                List_Generated = true;
                Console(" => The generated atoms will be written in output file");
            }
        } else if (key == "CHEM_FORM") {
            // A formula left empty here is not an error: Read_Phase then works one out from the
            // atoms.
            if (!Put(ph.Formula, Cut_Comment(b.text), n, ok)) return false;
        } else if (key == "DNS") {
            // A density given here is positive, and that is how Read_Phase tells it from one that
            // was not given, which it recognises by a negative value.
            if (!Read_Values(n, "DNS", {{ph.Mass_Density, "mass density", {0x1p-126, 100, "above 0, at most 100 g/cm^3"}}}, ok)) return false;
        } else if (key == "RCUT") {
            // Zero is allowed but acts like no value: Read_Phase treats anything up to 0.0001 as
            // unset and may put the largest rmax of the patterns in its place.
            if (!Read_Values(n, "RCUT", {{ph.Rcut, "rcut", {0, 1000, "0 to 1000 A"}}}, ok)) return false;
        } else if (key == "SRATIO") {
            if (!Read_Values(n, "SRATIO", {{ph.Sratio, "ratio", {0, 1000, "0 to 1000"}}}, ok)) return false;
        } else if (key == "DELTAS") {
            std::array<float, 2> v{}, s{};
            // delta2 may be left out: correlated motion of the first kind alone.
            if (!Read_Sigma_Values(n, " => Error reading the DELTAS line", {"delta1", "delta2"}, v, s, {0, 1000, "0 to 1000"}, ok, 1))
                return false;
            ph.Delta1 = v[0];
            ph.Delta1_Std = s[0];
            // When delta2 is left out, v[1] and s[1] are still zero, so this line also clears a
            // delta2 from an earlier DELTAS line.
            ph.Delta2 = v[1];
            ph.Delta2_Std = s[1];
        } else if (key == "SHARPF") {
            std::array<float, 1> v{}, s{};
            if (!Read_Sigma_Values(n, " => Error reading the SHARPF line", {"sharpening factor"}, v, s, {}, ok)) return false;
            ph.Sharpening = v[0];
            ph.Sharpening_Std = s[0];
            job.Sharpening_Given[ik] = true;
        } else if (key == "MODEL_SHARPF") {
            std::string rest = b.numbers;
            std::string model(10, ' '), pairs(20, ' ');
            // Each call takes the next word out of rest, so the order counts: first the model,
            // then the set of pairs, and whatever is left over asks for the report.
            halvane::strings::Cut_String(rest, nullptr, &model);
            halvane::strings::Cut_String(rest, nullptr, &pairs);
            const std::string m = Trim(model);
            // The words were upper-cased by Split_Line, so "exponent" is recognised as well. An
            // unknown or missing word gives "Factor", which is spelled differently from a "FACTOR"
            // that was written.
            job.Sharpening_Model[ik] = (m == "EXPONENT" || m == "FACTOR") ? m : std::string("Factor");
            const std::string w = Trim(pairs);
            // The codes are 1 for restrained, 2 for intra and 3 for all distances; any other word,
            // or none, gives 4.
            job.Sharpening_Pairs[ik] = w == "RESTR_DIST" ? 1 : w == "INTRA_DIST" ? 2 : w == "ALL_DIST" ? 3 : 4;
            if (!tx::Is_Blank(rest)) job.Sharpening_Report = true;
        } else if (key == "SPSIZE" || key == "SPHSIZE") {
            std::array<float, 2> v{}, s{};
            if (!Read_Sigma_Values(n, " => The instruction SPHSIZE should be given as: SPHSIZE  n  D", {"terms", "diameter"}, v, s,
                                   {0, 1.0e6, "0 to 1e6"}, ok))
                return false;
            // Fewer than 3 terms select the default of 5, and other values are rounded to the
            // nearest whole number: "SPHSIZE 2 40" gives 5 terms, "SPHSIZE 3.6 40" gives 4, both
            // with the size 40. The sigma read with the number of terms is not kept.
            const bool many = v[0] >= 3.0f;
            ph.Envelope_Terms = !many ? 5
                                : v[0] < 2.0e9f ? static_cast<std::int32_t>(std::lround(v[0]))
                                                : std::numeric_limits<std::int32_t>::max();
            if (ph.Envelope_Terms < 3) ph.Envelope_Terms = 5;
            ph.Particle_Size = v[1];
            ph.Particle_Size_Std = s[1];
        } else if (key == "PAIRFILE") {
            ph.Write_Pairs = true;
            // The default name is used when nothing follows the keyword. Write_Pairs is set in
            // both cases.
            if (!Put(ph.Pair_File, b.text.empty() ? std::string("pdf_pairs.dat") : b.text, n, ok)) return false;
            Console(" => Information on calculated pairs is in '" + Trim(ph.Pair_File) + "' file");
        } else if (key == "RESTR_FILE") {
            if (!Put(job.Restraint_File[ik], Cut_Comment(b.text), n, ok)) return false;
            // Both exclusions are lifted again here, so a NOREST_ANGL or NOREST_DIST line takes
            // effect only when it comes after the RESTR_FILE line of the same phase.
            job.No_Angle_Restraints[ik] = false;
            job.No_Distance_Restraints[ik] = false;
            const std::string name = Trim(job.Restraint_File[ik].str());
            if (name.empty()) {
                // A line without a name, or with a comment alone, switches the restraints of this
                // phase off and is no error.
                job.Use_Restraints[ik] = false;
                continue;
            }
            job.Use_Restraints[ik] = true;
            Console(" => Information on distance and angle restraints is in '" + name + "' file");
            std::error_code ec;
            // The overload with an error code reports a path that cannot be examined as false and
            // does not throw, so that case is handled like a missing file.
            if (!std::filesystem::is_regular_file(name, ec)) {
                job.Use_Restraints[ik] = false;
                // A missing file goes to Terminate_Program, whereas a file that is there but is
                // refused by its reader comes back through Fail with ok cleared.
                Terminate_Program("Restraint file: " + name + " Not Found!");
            }
            std::string warning;
            // An empty string means the file was accepted and Restraint_Lines holds this phase's
            // restraints. The warning is separate and can come with an accepted file; it is shown
            // and reading goes on.
            if (const std::string refusal = halvane::codes::Read_Restraints_File(name, job.Restraint_Lines[ik], warning);
                !refusal.empty())
                return Fail(" => " + refusal, ok);
            if (!warning.empty()) Console(" => " + warning);
        } else if (key == "NOREST_ANGL") {
            job.No_Angle_Restraints[ik] = true;
        } else if (key == "NOREST_DIST") {
            job.No_Distance_Restraints[ik] = true;
        } else if (key == "DEBUG") {
            ph.Debug = true;
            if (!Put(ph.Debug_File, b.text, n, ok)) return false;
            // The unit is set only when the line names a file; DEBUG alone sets the flag and
            // leaves the unit as it was.
            if (!tx::Is_Blank(ph.Debug_File)) ph.Debug_Unit = 10;
        }
    }
    return true;
}

// U from Biso (repaired when not positive) or from beta and B tensors.
void Repair_Displacements(at::Atom_List_Type& atoms, const halvane::cells::Cell_Type& cell)
{
    for (int i = 0; i < atoms.Num_Atoms; ++i) {
        at::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(i)];
        if (a.Thermal_Kind == "isotr") {
            // The limit is 0.001, so a very small positive value is replaced as well: 0.0008
            // becomes 0.1, while 0.002 is kept.
            if (a.Biso <= 0.001f) {
                Console(" => Warning! Atom " + Trim(a.Label.str()) + " has a zero or negative Biso -> changed to Biso=0.1");
                a.Biso = 0.1f;
            }
            // An isotropic atom is given a full tensor, going from Biso through the betas of this
            // cell, so later code can read U whatever kind of displacement the file gave.
            a.U = halvane::cells::Convert_Beta_To_U(halvane::cells::Get_Betas_From_Biso(a.Biso, cell), cell);
            a.U_Kind = "u_ij";
        } else if (a.Thermal_Kind == "aniso" && !(a.U_Kind == "u_ij")) {
            if (a.U_Kind == "beta") a.U = halvane::cells::Convert_Beta_To_U(a.U, cell);
            else if (a.U_Kind == "b_ij") a.U = halvane::cells::Convert_B_To_U(a.U);
        }
    }
}

// Runs after Generate_Supercell_Atoms, because the optional list prints Cell_Atoms. The
// concentration shown is the one in the file, before it is divided by the sum over the phases.
void List_Phase(int k)
{
    PDF_Job& job = Job();
    const auto i = static_cast<std::size_t>(k - 1);
    const PDF_Phase& ph = job.Phases[i];
    const std::string conc = " => Concentration of the phase '" + Trim(ph.Title.str()) + "' is " +
                             io::Format("(f5.2)", {ph.Concentration});
    Listing("");
    Listing(" ==============> Phase " + io::Format("(i2)", {k}) + " :");
    Listing("");
    Listing(conc);
    Console(conc);
    const int u = job.Listing_Unit;
    // The writers below are handed the unit itself and do not go through Listing, so they must not
    // be reached without one.
    if (u <= 0) return;
    halvane::cells::Write_Crystal_Cell(job.Cells[i], u);
    halvane::symmetry::Write_SpaceGroup_Info(job.Space_Groups[i], u);
    sf::Write_KVF_Atoms(job.Asym_Atoms[i], u);
    if (List_Generated) {
        Listing("");
        Listing(" => List of atom positions in the generated super-cell:");
        Listing("");
        Listing("           Label       ScattFact          X           Y           Z         Biso         Occ  "
                "       U(11)       U(22)       U(33)       U(12)       U(13)       U(23)");
        const at::Atom_List_Type& c = job.Cell_Atoms[i];
        for (int n = 0; n < c.Num_Atoms; ++n) {
            const at::Atom_Type& a = c.Atoms[static_cast<std::size_t>(n)];
            // The first group of four numbers is x, y, z and Biso, the second of seven is the
            // occupancy and the six U terms in the order 11 22 33 12 13 23. The heading above
            // follows the same order and widths, so the two have to be changed together.
            io::Write_Formatted(u, "(4x,a,a20,a4,2x,4f12.6,7f12.5)",
                                {"Atom ", a.Label, a.Sfac_Symbol, a.X[0], a.X[1], a.X[2], a.Biso, a.Occ, a.U[0], a.U[1],
                                 a.U[2], a.U[3], a.U[4], a.U[5]});
        }
    }
    io::Flush_Unit(u);
}

// The Z of a symbol, 0 when the element table has none.
int Atomic_Number(std::string_view s)
{
    std::string symbol(2, ' ');
    std::int32_t z = 0;
    sc::Get_Chemical_Symbol(s, symbol, &z);
    return z;
}

// Reads the structure of phase k, then its keyword block, and derives the atoms, the formula, the
// mean scattering and the densities. The order matters: the tests on the atoms guard later
// divisions, the block supplies values the derivations use, and the patterns must be complete,
// since their radiation, Qbroad and largest rmax are used here.
bool Read_Phase(int k, std::string_view file_name, std::string_view mode, bool& ok)
{
    PDF_Job& job = Job();
    const auto i = static_cast<std::size_t>(k - 1);
    halvane::cells::Cell_Type& cell = job.Cells[i];
    halvane::symmetry::Space_Group_Type& spg = job.Space_Groups[i];
    at::Atom_List_Type& asym = job.Asym_Atoms[i];
    PDF_Phase& ph = job.Phases[i];

    // The error flag is shared by all structure reading, so one left from earlier work would
    // otherwise be taken as a failure of this phase.
    sf::Clear_Structure_File_Error();
    sf::Read_Structure_File(file_name, cell, spg, asym, mode, k, nullptr, &job.Input_Lines);
    const std::string phase_text = " of phase " + std::to_string(k);
    // The normalisation divides by the first atom's occupancy and the densities by the volume.
    if (sf::Structure_File_Error) {
        const std::string m = Trim(sf::Structure_File_Message.str());
        return Fail(m + phase_text, ok);
    }
    // A file read whole but refused here (no atom) may be cut in its last line.
    const auto refuse = [&](std::string_view m) { return Fail(sf::With_Cut_Note(m), ok); };
    // The loops below run to Num_Atoms and index the vector, so both the count and the size are
    // tested. This comes first because the occupancy test looks at Atoms[0].
    if (asym.Num_Atoms < 1 || asym.Atoms.size() < static_cast<std::size_t>(asym.Num_Atoms))
        return refuse(" => No atoms in the structure" + phase_text);
    if (spg.Multiplicity < 1) return refuse(" => No space group in the structure" + phase_text);
    // Written as a negation so that a NaN volume is refused along with zero and negative ones; the
    // test of the first occupancy is built the same way.
    if (!(cell.Volume > 0.0f)) return refuse(" => No cell in the structure" + phase_text);
    if (!(asym.Atoms[0].Occ > 0.0f) || asym.Atoms[0].Mult < 1)
        return refuse(" => The first atom" + phase_text + " needs a positive occupancy and multiplicity");
    for (int n = 0; n < asym.Num_Atoms; ++n) {
        const at::Atom_Type& a = asym.Atoms[static_cast<std::size_t>(n)];
        if (Atomic_Number(a.Chem_Symbol.str()) == 0)
            return refuse(" => Element '" + Trim(a.Chem_Symbol.str()) + "' of atom " + Trim(a.Label.str()) +
                            " is not in the element table");
    }

    // A last line without its line end was read as written: said.
    if (!sf::Structure_File_Warning.empty()) Console(" => " + sf::Structure_File_Warning);
    // The file's own occupancy is the scale of every other: one left out is said, not passed over.
    for (const std::string& label : sf::Atoms_Without_Occ)
        Console(" => Occ of a full site taken for " + label + ": " + Trim(std::string(file_name)) +
                " gives no occupancy for it");

    // Has to come before the supercell is generated, since that step takes these atoms as its
    // input.
    Repair_Displacements(asym, cell);

    // Scales all occupancies so that the first atom's becomes Mult / Multiplicity. With Mult 4,
    // Multiplicity 192 and an occupancy written as 1, f is about 0.0208; a second atom written as
    // 2 becomes about 0.0417, which is 8/192. The factor is worked out before the loop because the
    // loop changes the first occupancy too.
    const float f = static_cast<float>(asym.Atoms[0].Mult) / static_cast<float>(spg.Multiplicity) / asym.Atoms[0].Occ;
    for (int n = 0; n < asym.Num_Atoms; ++n) asym.Atoms[static_cast<std::size_t>(n)].Occ *= f;

    // The default must be in place before the block is read, where a SUPCEL line may replace it.
    ph.Supercell = {1, 1, 1};
    const int first = job.Phase_Start[i];
    // A block ends on the line before the next phase, and the last one ends with the file.
    const int last = k < job.Num_Phases ? job.Phase_Start[i + 1] - 1 : job.Input_Lines.Num_Lines;
    if (!Read_Phase_Block(k, first, last, ok)) return false;

    // Placed after the block and the rescaling because it needs the SUPCEL multiples and the final
    // occupancies and tensors.
    if (!Generate_Supercell_Atoms(k, asym, spg, ph, job.Cell_Atoms[i])) {
        ok = false;
        return false;
    }
    List_Phase(k);

    if (!ph.Formula.blank()) {
        Console(" => The formula you've entered is: " + Trim(ph.Formula.str()));
    } else {
        std::string formula(Kvf_Keyword_Length, ' ');
        // Uses the occupancies as rescaled above, so it must not be moved ahead of that step. The
        // result is stored in the phase and parsed below just like an entered formula.
        Calculated_Formula(asym, spg.Multiplicity, formula);
        ph.Formula = formula;
        Console(" => The calculated formula is: " + Trim(ph.Formula.str()));
    }

    std::vector<std::string> symbols(Max_Formula_Species, std::string(2, ' '));
    std::vector<float> amounts(Max_Formula_Species, 0.0f);
    int m = 0, q = 0;
    // Of the two counts, m is the number of entries filled in symbols and amounts and bounds the
    // loops below, and q is the number compared later with the different elements among the atoms.
    Parse_Chemical_Formula(ph.Formula.str(), symbols, amounts, &m, &q);
    if (Text_Error) return Fail(Trim(Text_Error_Message.str()) + " in the formula" + phase_text, ok);
    // Amounts are used as shares of this total, so the formula need not be reduced: Na4Cl4 and
    // NaCl give the same means. The total must be positive because it is a divisor.
    float total = 0.0f;
    for (int j = 0; j < m; ++j) total += amounts[static_cast<std::size_t>(j)];
    if (m < 1 || !(total > 0.0f)) return Fail(" => The formula" + phase_text + " holds no amount", ok);
    for (int j = 0; j < m; ++j)
        if (Atomic_Number(symbols[static_cast<std::size_t>(j)]) == 0)
            return Fail(" => Element '" + Trim(symbols[static_cast<std::size_t>(j)]) + "' of the formula" + phase_text +
                            " is not in the element table",
                        ok);

    ph.Mean_Scattering.assign(static_cast<std::size_t>(job.Num_Patterns), 0.0f);
    for (int p = 0; p < job.Num_Patterns; ++p) {
        const PDF_Pattern& pat = job.Patterns[static_cast<std::size_t>(p)];
        // Broadening or correlated motion needs a cut-off distance, so an unset one becomes the
        // largest rmax of the patterns. The test is inside the loop since Qbroad belongs to a
        // pattern, but Rcut belongs to the phase, and one broadened pattern is enough to set it.
        if ((pat.Qbroad > 0.0f || ph.Delta1 > 0.0f || ph.Delta2 > 0.0f) && ph.Rcut <= 1.0e-4f) ph.Rcut = job.Rmax_All;
        float mean = 0.0f;
        for (int j = 0; j < m; ++j) {
            const std::string& s = symbols[static_cast<std::size_t>(j)];
            const float c = amounts[static_cast<std::size_t>(j)] / total;
            float w = 0.0f;
            if (pat.Radiation == 0) {
                // For X-rays the atomic number stands for the scattering power. For NaCl the mean
                // is 0.5 * 11 + 0.5 * 17 = 14.
                w = static_cast<float>(Atomic_Number(s));
            } else {
                std::string symbol(2, ' ');
                sc::Get_Chemical_Symbol(s, symbol);
                // Neutron scattering lengths can be negative, as for hydrogen and titanium, so the
                // terms of the mean may cancel. That is why the test after the loop takes the
                // absolute value.
                sc::Get_Neutron_Scattering_Length(symbol, w);
            }
            mean += c * w;
        }
        // The pair weights divide by the square of the mean.
        if (!(std::fabs(mean) > 1.0e-6f))
            return Fail(" => The formula" + phase_text + " scatters nothing in pattern " + std::to_string(p + 1),
                        ok);
        ph.Mean_Scattering[static_cast<std::size_t>(p)] = mean;
    }

    // Collects the different element symbols of the atom list. The number of them must equal q, so
    // an entered CHEM_FORM has to name as many elements as the structure holds; the counts are
    // compared, not the symbols themselves.
    std::vector<std::string> seen;
    for (int n = 0; n < asym.Num_Atoms; ++n) {
        const std::string s = asym.Atoms[static_cast<std::size_t>(n)].Chem_Symbol.str();
        if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
    }
    if (static_cast<int>(seen.size()) != q)
        return Fail("Error: There is a discrepancy in the number of different chemical species.\n       I've found " +
                        io::Format("(i2)", {q}) + " in chemical formula and " +
                        io::Format("(i2)", {static_cast<int>(seen.size())}) + " on the list in the kvf file.",
                    ok);

    float mass_density = 0.0f;
    // Negative means no DNS line was given, and both densities then come from the atoms and the
    // cell volume. Otherwise the given mass density is kept and the number density is derived from
    // it.
    if (ph.Mass_Density < 0.0f) {
        Compound_Densities(asym, spg.Multiplicity, cell.Volume, ph.Number_Density, mass_density);
    } else {
        float mean_mass = 0.0f;
        for (int j = 0; j < m; ++j) {
            float am = 0.0f;
            sc::Get_Atomic_Mass(symbols[static_cast<std::size_t>(j)], am);
            mean_mass += amounts[static_cast<std::size_t>(j)] / total * am;
        }
        // Avogadro's number times the 1e-24 cm^3 in a cubic angstrom is 0.60221, written here as
        // 6.0221 / 10. For NaCl at 2.165 g/cm^3 the mean mass is about 29.22, which gives about
        // 0.0446 atoms per cubic angstrom. A mean mass of zero gives infinity, which the test
        // below refuses.
        ph.Number_Density = ph.Mass_Density * 6.0221f / (10.0f * mean_mass);
        mass_density = ph.Mass_Density;
    }
    if (!std::isfinite(ph.Number_Density) || !std::isfinite(mass_density))
        return Fail(" => The densities" + phase_text + " cannot be computed from its occupancies and masses", ok);
    Console(" => The Number Density of the compound is " + io::Format("(f9.6)", {ph.Number_Density}));
    Console(" => The Mass Density of the compound is " + io::Format("(f9.6)", {mass_density}) + " g/cm^3");

    // Unordered pairs of atoms, each atom with itself included: two atoms give 3 kinds, three give
    // 6.
    ph.Num_Pair_Kinds = asym.Num_Atoms * (asym.Num_Atoms + 1) / 2;

    if (spg.Centring_Kind == 1) {
        Console("");
        Console("    Warning! Acentric SPG, for refinement don't forget to fix the appropriate coordinates of one atom");
        Console("");
    }
    return true;
}

}  // namespace

// Loads code.kvf into the job's lines and leaves the rest to Read_PDF_Kvf_Lines. When the file
// cannot be read it returns with ok false and the error already set, before the job is reset.
void Read_PDF_Kvf(std::string_view code, std::string_view mode, bool& ok)
{
    ok = true;
    sf::Clear_Structure_File_Error();
    Job().Input_Lines = {};
    sf::File_To_Line_List(Trim(code) + ".kvf", Job().Input_Lines);
    if (sf::Structure_File_Error) {
        ok = false;
        return;
    }
    Read_PDF_Kvf_Lines(code, mode, ok);
}

// Expects the caller to have put the lines into Job().Input_Lines. It finds where the blocks
// start, reads all patterns, then all phases, and normalises at the end. After a refusal ok is
// false and the job is left partly filled, so it should not be used.
void Read_PDF_Kvf_Lines(std::string_view code, std::string_view mode, bool& ok)
{
    {
        const int listing = Job().Listing_Unit;
        // New_PDF_Job starts the job afresh, so the lines and the listing unit are taken out
        // before it and put back after it. Moving avoids a copy of the whole text.
        sf::File_Lines_Type lines = std::move(Job().Input_Lines);
        New_PDF_Job();
        Job().Listing_Unit = listing;
        Job().Input_Lines = std::move(lines);
    }
    PDF_Job& job = Job();
    ok = true;
    // Kept outside the job, so New_PDF_Job does not touch it, and a listing asked for in one job
    // would carry over to the next.
    List_Generated = false;
    Job_File = Trim(code) + ".kvf";
    job.Input_File = Job_File;
    sf::Clear_Structure_File_Error();
    job.Num_Patterns = 0;
    job.Num_Phases = 0;
    job.Global_Iterations = 1;
    job.No_Write_Sigma = false;

    // The stated count and the lines really held may differ; the smaller is used for everything
    // below, which keeps the index in Input_Line within the vector.
    const int nl = std::min<int>(job.Input_Lines.Num_Lines, static_cast<int>(job.Input_Lines.Lines.size()));
    job.Input_Lines.Num_Lines = nl;
    if (nl < 1) {
        Fail(io::Nothing_Read_Message(Trim(code) + ".kvf"), ok);
        return;
    }
    job.Pattern_Start.fill(nl);
    job.Phase_Start.fill(nl);
    job.Pattern_Start[0] = 1;
    job.Phase_Start[0] = 1;
    int first_phase_line = 0;
    for (int n = 1; n <= nl; ++n) {
        const std::string key = halvane::strings::U_Case(tx::Adjust_Left(Input_Line(n)).substr(0, Kvf_Keyword_Length));
        if (key.rfind("PHASE_", 0) == 0) {
            // Counted and tested before the start is stored, so one heading too many is refused
            // before anything is written outside the permitted number.
            if (++job.Num_Phases > Max_Phases) {
                Fail(" => Too many phases in this file ", ok);
                return;
            }
            job.Phase_Start[static_cast<std::size_t>(job.Num_Phases - 1)] = n;
            // Kept apart from Phase_Start[0], which is 1 also when there is no phase line; zero
            // here means that none was found.
            if (first_phase_line == 0) first_phase_line = n;
        } else if (key.rfind("PATTERN_", 0) == 0) {
            if (++job.Num_Patterns > Max_Patterns) {
                Fail(" => Too many patterns in this file ", ok);
                return;
            }
            job.Pattern_Start[static_cast<std::size_t>(job.Num_Patterns - 1)] = n;
        }
    }
    job.Num_Patterns = std::max(job.Num_Patterns, 1);
    job.Num_Phases = std::max(job.Num_Phases, 1);
    // Closes the last pattern with an entry one past it, so Pattern_Start needs room for
    // Max_Patterns + 1 entries.
    if (job.Phase_Start[0] > 1) job.Pattern_Start[static_cast<std::size_t>(job.Num_Patterns)] = job.Phase_Start[0];

    job.Pattern_Active.assign(static_cast<std::size_t>(job.Num_Patterns), true);

    const std::string name = Trim(code) + ".kvf";
    for (const std::string& line :
         {" => Initial information taken from '" + name + "' file",
          " => Number of patterns found in file " + name + " :" + io::Format("(i2)", {job.Num_Patterns}),
          " => Number of phases   found in file " + name + " :" + io::Format("(i2)", {job.Num_Phases})}) {
        Listing(line);
        Console(line);
    }

    job.Patterns.assign(static_cast<std::size_t>(job.Num_Patterns), PDF_Pattern{});
    for (int k = 1; k <= job.Num_Patterns; ++k) {
        // Pattern blocks are expected ahead of the first phase line: the last pattern ends there,
        // and the phase blocks run from there to the end of the file.
        const int first = job.Pattern_Start[static_cast<std::size_t>(k - 1)];
        // The last pattern block ends before the first phase line, or with the file.
        const int last = k < job.Num_Patterns ? job.Pattern_Start[static_cast<std::size_t>(k)] - 1
                         : first_phase_line > 0 ? first_phase_line - 1
                                                : nl;
        if (!Read_Pattern_Block(k, first, last, ok)) return;
        if (job.Listing_Unit > 0) io::Flush_Unit(job.Listing_Unit);
    }
    for (const PDF_Pattern& p : job.Patterns) {
        // The range over all patterns has to be complete before any phase is read, because
        // Read_Phase may take Rmax_All as the cut-off distance.
        job.Rmin_All = std::min(job.Rmin_All, p.Rmin);
        job.Rmax_All = std::max(job.Rmax_All, p.Rmax);
    }

    const auto np = static_cast<std::size_t>(job.Num_Phases);
    // One fresh entry per phase, made before the loop: Read_Phase holds references into these
    // vectors, which must not be resized while it runs.
    job.Cells.assign(np, {});
    job.Supercells.assign(np, {});
    job.Space_Groups.assign(np, {});
    job.Asym_Atoms.assign(np, {});
    job.Cell_Atoms.assign(np, {});
    job.Supercell_Op.assign(np, {});
    job.Phases.assign(np, PDF_Phase{});
    job.Use_Restraints.fill(false);
    for (auto& r : job.Restraint_File) r = "";
    job.Num_Vsr_Commands = 0;
    job.Vsr_Commands.clear();

    for (int k = 1; k <= job.Num_Phases; ++k)
        if (!Read_Phase(k, name, mode, ok)) return;

    // Summed after every phase and pattern has been read, as a share is not known before the last
    // one. Each value was held to 0 or more when read from its heading.
    float fractions = 0.0f, weights = 0.0f;
    for (const PDF_Phase& ph : job.Phases) fractions += ph.Concentration;
    for (const PDF_Pattern& p : job.Patterns) weights += p.Weight;
    // Fractions and weights are shares of their sums: a sum of zero shares nothing.
    if (!(std::fabs(fractions) > 0.0f) || !std::isfinite(fractions)) {
        Fail(" => The phase fractions add up to zero", ok);
        return;
    }
    if (!(std::fabs(weights) > 0.0f) || !std::isfinite(weights)) {
        Fail(" => The pattern weights add up to zero", ok);
        return;
    }
    // Concentrations of 3 and 1 become 0.75 and 0.25, and the pattern weights are treated in the
    // same way, so both sets add up to 1 apart from rounding.
    for (PDF_Phase& ph : job.Phases) ph.Concentration /= fractions;
    for (PDF_Pattern& p : job.Patterns) p.Weight /= weights;
}

}  // namespace bremtok::pairdist
