// SHX instruction files: item readers and the structure reader.
#include "halvane/structure/shx_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/keywords.h"
#include "halvane/base/reading.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/origin_shift.h"
#include "halvane/symmetry/listed_operators.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::structure_files {

namespace {

// The cap counts distinct SYMM operators and also the closed group with its centrings and
// inversion. The text buffer takes eight times as many lines, because repeats are dropped only
// after reading.
constexpr std::size_t Max_Operators = 192;
// A file with more names than this is refused. Entries past the SFAC line stay blank, which is how
// an atom's unknown SFAC number is caught.
constexpr std::size_t Max_Sfac = 15;
constexpr std::size_t Max_Fvar = 10;

// Plain numbers after a keyword into v (zeroed); the count read.
int Key_Numbers(std::span<const std::string> lines, int& first, int last, std::string_view key, std::span<float> v)
{
    // Integer scratch beside v, of the same length; its values are dropped and only the real
    // values and the count go back.
    std::vector<int> iv(v.size());
    int n = 0;
    strings::Find_Key_Values(lines, first, last, key, v, iv, n);
    return n;
}

// The SHX file's words: blanks and tabs part them, a "!" begins a comment.
constexpr reading::Word_Rules Shx_Words{false, true, false, "!"};

// An instruction line ending in " =" goes on at the next line: the text with its continuation
// lines appended and their "=" marks dropped, each appended line cut to width. k (1-based) ends
// on the last line taken; a mark with no line after it stays.
std::string Continued_Text(std::string text, std::span<const std::string> lines, long& k, long end, std::size_t width)
{
    for (;;) {
        const std::string_view t = text::Trimmed(text);
        // The mark is a lone "=" or one with a blank before it, so "C1 =" goes on and "C1=" does
        // not.
        const bool goes_on = t == "=" || (t.size() >= 2 && t.back() == '=' && t[t.size() - 2] == ' ');
        if (!goes_on || k >= end) return text;
        text.resize(t.size() - 1);
        const std::string& raw = lines[static_cast<std::size_t>(k)];
        ++k;
        // The blank keeps the last word of one line and the first of the next from running
        // together.
        text += ' ';
        // A width of npos takes the whole line, as for FVAR; atom lines pass 80.
        text += raw.substr(0, std::min(width, raw.size()));
    }
}

// The instructions of SHX files, by their first four letters: no atom is named so.
bool Shx_Instruction(std::string_view word)
{
    static constexpr std::string_view names[] = {
        "ABIN", "ACTA", "AFIX", "ANIS", "ANSC", "ANSR", "BASF", "BEDE", "BIND", "BLOC", "BOND", "BUMP", "CELL", "CGLS",
        "CHIV", "CONF", "CONN", "DAMP", "DANG", "DEFS", "DELU", "DFIX", "DISP", "EADP", "END",  "EQIV", "EXTI", "EXYZ",
        "FEND", "FLAT", "FMAP", "FRAG", "FREE", "FVAR", "GRID", "HFIX", "HKLF", "HTAB", "ISOR", "LATT", "LAUE", "LIST",
        "L.S.", "MERG", "MORE", "MOVE", "MPLA", "NCSY", "NEUT", "OMIT", "PART", "PLAN", "PRIG", "REM",  "RESI", "RIGU",
        "RTAB", "SADI", "SAME", "SFAC", "SHEL", "SIMU", "SIZE", "SPEC", "STIR", "SUMP", "SWAT", "SYMM", "TEMP", "TITL",
        "TWIN", "TWST", "UNIT", "WGHT", "WIGL", "WPDB", "XNPD", "ZERR", "LONE", "MOLE", "TIME", "HOPE", "ESEL", "EGEN",
        "FIND", "INIT", "PATT", "PHAN", "PSEE", "TEXP", "TREF", "PATS", "PATV", "PATF", "PSMF", "MIND", "NTRY",
        "SEED", "TRIC", "FRES", "MINL", "RTAN", "PLOP", "SKIP", "WEED", "TANG", "DSUL", "TEST"};
    const std::string_view t = text::Trimmed(word);
    // Only the first four letters count, so "TITLE" matches TITL, and an atom label such as
    // "TEST1" would also be taken as an instruction. The three-letter names match only a word of
    // exactly three letters: "END" does, "ENDS" does not.
    const std::string w = strings::U_Case(t.substr(0, std::min<std::size_t>(4, t.size())));
    return std::find(std::begin(names), std::end(names), w) != std::end(names);
}

// Where an atom stands in the file, for the refusal of its occupancy code.
struct Atom_Source {
    int line = 0;
    std::string occupancy;  // as written, blank when the line gives none
};

// Writes a PART occupancy for a refusal, since that number replaces the word on the atom line.
// Leading blanks are cut off, and the min turns the "nothing found" position of an all-blank text
// into an empty result.
std::string Number_Text(float x)
{
    const std::string t = io::Format("(g14.6)", {x});
    return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

// Q1, Q2 ... of a result file are residual density peaks, not atoms.
bool Residual_Peak(std::string_view word)
{
    const std::string_view w = text::Trimmed(word);
    // A bare "Q" and a name such as "Q1A" are not peaks and go on to the atom checks; only Q
    // followed by digits to the end of the word is skipped.
    return w.size() >= 2 && (w[0] == 'Q' || w[0] == 'q') &&
           std::all_of(w.begin() + 1, w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The group of the SYMM texts (at: their line numbers) and the lattice number: the group they
// generate with the inversion and the centring translations, whichever coset representatives
// the file lists, named by the table setting it is, carried there when its origin or axes differ (carry).
// False, with the error set, for a text that is not an operator or a list that is no space group.
bool Shx_Group(std::span<const std::string> texts, const std::vector<int>& at, int latt,
               symmetry::Space_Group_Type& spg, symmetry::Listed_Carry& carry)
{
    std::vector<symmetry::Symmetry_Operator_Type> generators;
    // The four spare places are the most Shx_Latt_Generators returns: the inversion and three
    // centrings for LATT 4.
    generators.reserve(texts.size() + 4);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Each text parsed once; an operator is a rotation of determinant +-1.
        symmetry::Symmetry_Operator_Type op;
        symmetry::Read_File_Operator(texts[k], op.Rot, op.Tr);
        if (symmetry::Symmetry_Error || std::abs(math3d::Determinant_3x3_I(op.Rot)) != 1) {
            // Symmetry_Error is shared state. It is cleared once the failure is passed on as a
            // file error, so that it does not stay set for later symmetry calls.
            symmetry::Clear_Symmetry_Error();
            Set_Structure_File_Error(" => Line " + std::to_string(k < at.size() ? at[k] : 0) +
                                     " of the SHX file: SYMM " + std::string(text::Trimmed(texts[k])) +
                                     " is not a symmetry operator");
            return false;
        }
        generators.push_back(op);
    }
    // A line written twice is counted once.
    symmetry::Drop_Repeated_Operators(generators);
    // Taken after the repeats are dropped and before the lattice generators go in, so the first
    // "listed" entries are exactly the distinct SYMM operators. The rotation count further down
    // relies on that order.
    const std::size_t listed = generators.size();
    if (listed > Max_Operators) {
        Set_Structure_File_Error(" => Too many symmetry operators in the SHX file (more than 192)");
        return false;
    }
    // The inversion and the centrings join as ordinary generators, so that the closure multiplies
    // them with the SYMM operators.
    for (std::string_view e : Shx_Latt_Generators(latt)) {
        symmetry::Symmetry_Operator_Type op;
        symmetry::Read_Xyz_Operator(e, 1, op.Rot, &op.Tr);
        generators.push_back(op);
    }
    std::vector<symmetry::Symmetry_Operator_Type> group;
    const std::string with_latt = " with LATT " + std::to_string(latt);
    // This has to pass before the closure is tried, and it has a message of its own because the
    // operators may still form a group, only on axes out of reach.
    if (!symmetry::Rotations_In_Reach(generators)) {
        Set_Structure_File_Error(" => The SYMM operators of the SHX file are on axes sheared further than this reader takes (a rotation row past 12 in size)");
        return false;
    }
    if (!symmetry::Close_Listed_Operators(generators, Max_Operators, group)) {
        Set_Structure_File_Error(" => The SYMM operators of the SHX file" + with_latt + " do not form a space group");
        return false;
    }
    // Coset representatives times the centrings and the inversion give the group; a list whose
    // products bring new rotations or lattice translations is not one, and says so.
    // With the inversion (LATT above 0) the identity the file never lists brings -1 too.
    const auto rotations_of = [](std::span<const symmetry::Symmetry_Operator_Type> ops, bool with_inverse) {
        // Gives the distinct rotations of a list, translations ignored. It starts from the
        // identity, which the file leaves out, and can add the negative of each rotation. Sorting
        // brings equal matrices together so that unique can drop them.
        std::vector<math3d::Mat3_I> r{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
        if (with_inverse) r.push_back({{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}});
        for (const auto& op : ops) {
            r.push_back(op.Rot);
            if (with_inverse) {
                math3d::Mat3_I m = op.Rot;
                // Inversion times a rotation R is -R, so changing the sign of each element gives
                // the partner that LATT above 0 implies.
                for (auto& row : m)
                    for (int& e : row) e = -e;
                r.push_back(m);
            }
        }
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        return r;
    };
    // Products that make a translation neither a line nor LATT gives would read the file in a
    // smaller cell.
    if (const auto t = symmetry::New_Lattice_Translation(group, generators)) {
        // A blank buffer of fixed width for the translation's text; the blanks left over are
        // trimmed when the message is built.
        std::string shown(40, ' ');
        strings::Get_Vector_Text_Denom24(*t, shown);
        Set_Structure_File_Error(" => The SYMM operators of the SHX file" + with_latt + " do not form a space group: they give " +
                                 std::string(text::Trimmed(shown)) + ", a translation of no line");
        return false;
    }
    // The rotations the file accounts for by itself. For one line -X,Y+1/2,-Z+1/2 with LATT 1 they
    // are the identity, the inversion, the twofold and the mirror, so 4.
    const std::size_t listed_rotations = rotations_of(std::span(generators).first(listed), latt > 0).size();
    // Lattice points per cell: the origin and one for each centring. The inversion is in the
    // generator list too but is no translation, so it is taken off: LATT 4 gives 1 + 4 - 1 = 4,
    // and LATT -4 gives 1 + 3 = 4.
    const std::size_t lattice_points = 1 + Shx_Latt_Generators(latt).size() - (latt > 0 ? 1 : 0);
    const std::size_t rotations = rotations_of(group, false).size();
    // An incomplete list is read, not refused, and leaves only a note. The single line -Y,X,Z with
    // LATT -1 accounts for 2 rotations but generates 4, so the note says that 4 operators were
    // read. A complete list has the same rotations before and after closing, each once per lattice
    // point.
    if (rotations * lattice_points != group.size() || rotations != listed_rotations)
        Structure_File_Note = "The SYMM operators with LATT " + std::to_string(latt) + " are not a whole group: read as the " +
                              std::to_string(group.size()) + " operators they generate";
    // The group is closed by now, so a failure here concerns the choice of axes and not the
    // operators. The symmetry error is cleared and replaced by the file's own.
    if (!symmetry::Identify_Listed_Group(group, 0, spg, carry)) {
        symmetry::Clear_Symmetry_Error();
        Set_Structure_File_Error(" => The SYMM operators of the SHX file" + with_latt +
                                 " form a space group on axes further from its table setting's than this reader searches");
        return false;
    }
    return true;
}

// The CELL line read through the reading layer: the wavelength and the six cell values into
// wavelength and c; blank when it reads, else the refusal with its line and the word as written.
// Without a CELL line the cell of zeros is refused as no cell.
std::string Shx_Cell_Refusal(std::span<const std::string> lines, int last, std::array<float, 6>& c)
{
    c = {};
    // The caller's line count may be larger than the span, so the smaller of the two bounds the
    // loop.
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long k = 1; k <= end; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k - 1)];
        if (!reading::Is_Keyword(line, "CELL")) continue;
        const reading::Record r{Structure_File_Name, static_cast<int>(k), line};
        const std::string where = " => Line " + std::to_string(k) + " of the SHX file: CELL ";
        // Being thread_local, the vector keeps its storage from call to call, and each thread has
        // its own.
        thread_local std::vector<reading::Word> w;
        reading::Split(line, Shx_Words, w);
        static constexpr std::array<std::string_view, 7> names = {"wavelength", "a", "b", "c", "alpha", "beta", "gamma"};
        // A wavelength of 0 stands in files of no diffraction experiment.
        static constexpr reading::Range wavelength{0.0, 99999.999, "0 to 10^5"};
        for (std::size_t j = 0; j < names.size(); ++j) {
            // Items are counted from 1 with the keyword as item 1, so the wavelength is item 2 and
            // gamma item 8.
            const int item = static_cast<int>(j) + 2;
            // w[0] is the keyword and value j stands at w[j + 1]; the size is tested before that
            // word is touched, so a short line names the first value it lacks.
            if (j + 1 >= w.size())
                return where + "gives " + std::to_string(w.size() - 1) + " numbers: the wavelength and the six cell parameters are wanted => " +
                       reading::Missing_Item_Refusal(r, item, names[j]);
            float value = 0.0f;
            // j = 0 is the wavelength, 1 to 3 are the lengths and 4 to 6 the angles, each kind
            // with its own limits.
            const reading::Range& range = j == 0 ? wavelength : j < 4 ? Cell_Length_Range : Cell_Angle_Range;
            if (std::string why = reading::Number_Problem(w[j + 1].text, value, range); !why.empty())
                return where + "the " + std::string(names[j]) + " " + std::string(w[j + 1].text) +
                       (why.find("range") != std::string::npos ? " is out of range => " : " is not a number => ") +
                       reading::Refusal(r, item, names[j], w[j + 1].text, why);
            // The wavelength is checked but not handed back; values 1 to 6 become c[0] to c[5].
            if (j > 0) c[j - 1] = value;
        }
        // The keyword and seven values make 8 words, so the first one too many is w[8], which is
        // item 9.
        if (w.size() > 8)
            return where + "gives more than 7 numbers: the wavelength and the six cell parameters are wanted => " +
                   reading::Refusal(r, 9, "", w[8].text, "stands past the seven values the line holds");
        // The first CELL line decides; a later one is not looked at.
        return {};
    }
    return {};
}

// The ZERR line read through the reading layer: Z and the six deviations of the cell into s;
// blank when it reads or there is none, else the refusal naming the line and the word.
std::string Shx_Zerr_Refusal(std::span<const std::string> lines, int last, std::array<float, 6>& s)
{
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long k = 1; k <= end; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k - 1)];
        if (!reading::Is_Keyword(line, "ZERR")) continue;
        const reading::Record r{Structure_File_Name, static_cast<int>(k), line};
        thread_local std::vector<reading::Word> w;
        reading::Split(line, Shx_Words, w);
        static constexpr std::array<std::string_view, 7> names = {"Z", "sa", "sb", "sc", "salpha", "sbeta", "sgamma"};
        const std::string where = " => Line " + std::to_string(k) + " of the SHX file: ZERR => ";
        for (std::size_t j = 0; j < names.size(); ++j) {
            if (j + 1 >= w.size()) return where + reading::Missing_Item_Refusal(r, static_cast<int>(j) + 2, names[j]);
            float v = 0.0f;
            // A standard deviation cannot be negative, and Z is held to the same range.
            if (std::string why = reading::Number_Problem(w[j + 1].text, v, reading::Non_Negative_Range); !why.empty())
                return where + reading::Refusal(r, static_cast<int>(j) + 2, names[j], w[j + 1].text, why);
            // Z is checked only. s is not cleared here, so without a ZERR line it keeps what the
            // caller put in, which is zeros in Get_Shx_Structure.
            if (j > 0) s[j - 1] = v;
        }
        if (w.size() > 8) return where + reading::Refusal(r, 9, "", w[8].text, "stands past the seven values the line holds");
        return {};
    }
    return {};
}

// Every FVAR line's values (and those of the lines it runs on to with "=") read through the
// reading layer: blank when each is a number, else the refusal naming the line and the word.
std::string Shx_Fvar_Refusal(std::span<const std::string> lines, int last)
{
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long k = 1; k <= end; ++k) {
        if (!reading::Is_Keyword(lines[static_cast<std::size_t>(k - 1)], "FVAR")) continue;
        // The inner loop moves the outer k over the continuation lines, so they are not tested for
        // the keyword again. It breaks before its own increment, which leaves k on the last line
        // taken for the outer loop to step past.
        for (bool first = true, goes_on = true; goes_on && k <= end; ++k, first = false) {
            const std::string& line = lines[static_cast<std::size_t>(k - 1)];
            const reading::Record r{Structure_File_Name, static_cast<int>(k), line};
            thread_local std::vector<reading::Word> w;
            reading::Split(line, Shx_Words, w);
            goes_on = !w.empty() && w.back().text == "=";
            // The "=" that carries the line on is a word too, but no value, so it is left out of
            // the count.
            const std::size_t values = w.size() - (goes_on ? 1 : 0);
            // The FVAR line itself must hold a value: the keyword and one number make 2. "FVAR ="
            // with its numbers on the next line counts 1 and is refused.
            if (first && values < 2)
                return " => Line " + std::to_string(k) + " of the SHX file: FVAR gives no value => " +
                       reading::Missing_Item_Refusal(r, 2, "osf");
            // The keyword is skipped on the first line only; a continuation line holds values from
            // its first word.
            for (std::size_t j = first ? 1 : 0; j < values; ++j) {
                float v = 0.0f;
                if (std::string why = reading::Number_Problem(w[j].text, v); !why.empty())
                    return " => Line " + std::to_string(k) + " of the SHX file: FVAR => " +
                           reading::Refusal(r, static_cast<int>(j) + 1, j == 1 && first ? "osf" : "free variable", w[j].text, why);
            }
            if (!goes_on) break;
        }
    }
    return {};
}

}  // namespace

void Get_Shx_Title(std::span<const std::string> lines, int& first, int last, std::string& title)
{
    strings::Find_Key_Text_Values(lines, first, last, "TITL", title);
}

// Reads CELL and ZERR without refusing anything: a line that does not give exactly seven numbers
// leaves its outputs at zero. The pointers may be null for values the caller does not want.
// Get_Shx_Structure does not come through here; it uses the refusal functions above, which say
// what is wrong.
void Get_Shx_Cell(std::span<const std::string> lines, int& first, int last, std::array<float, 6>& cell,
                  std::array<float, 6>* sigmas, float* wavelength, int* z)
{
    cell = {};
    if (sigmas) *sigmas = {};
    if (wavelength) *wavelength = 0.0f;
    if (z) *z = 0;
    // Eight places for seven values, so that a line with one number too many counts 8 and fails
    // the test for 7.
    std::array<float, 8> v{};
    if (Key_Numbers(lines, first, last, "CELL", v) == 7) {
        if (wavelength) *wavelength = v[0];
        std::copy_n(v.begin() + 1, 6, cell.begin());
    }
    if (Key_Numbers(lines, first, last, "ZERR", v) == 7) {
        if (z) *z = mathgen::Int_Toward_Zero(v[0]);
        if (sigmas) std::copy_n(v.begin() + 1, 6, sigmas->begin());
    }
}

void Get_Shx_Latt(std::span<const std::string> lines, int& first, int last, int& latt)
{
    // Without a LATT line the lattice is primitive with the inversion, which is what 1 means to
    // Shx_Latt_Generators. A refused line also leaves this 1, so the caller has to look at the
    // error flag.
    latt = 1;
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long k = std::max(first, 1); k <= end; ++k) {
        std::string rest(lines[static_cast<std::size_t>(k - 1)]);
        std::string word(std::max<std::size_t>(rest.size(), 1), ' ');
        // Moves the first word out of rest into word, so that rest holds only what follows the
        // keyword.
        strings::Cut_String(rest, nullptr, &word);
        if (strings::U_Case(text::Trimmed(word)) != "LATT") continue;
        // The lattice number is a whole number 1 to 7, negative without the inversion: any
        // other text would be read as some lattice the file does not mean.
        std::string number = text::Adjust_Left(rest);
        // Drops a comment behind the number. Without a "!" find gives npos, and the min keeps the
        // full length.
        number.resize(std::min(number.size(), number.find('!')));
        number = text::Trimmed(number);
        const reading::Record r{Structure_File_Name, static_cast<int>(k), lines[static_cast<std::size_t>(k - 1)]};
        int n = 0;
        std::string why = number.empty() ? "gives no value" : reading::Number_Problem(number, n, {-7, 7, "1 to 7 or -1 to -7"});
        // The range from -7 to 7 lets 0 through, which names no lattice, so it is refused
        // separately.
        if (why.empty() && n == 0) why = "is outside its range 1 to 7 or -1 to -7";
        if (!why.empty())
            return Set_Structure_File_Error(" => Line " + std::to_string(k) + " of the SHX file: LATT " + number +
                                            " is no lattice number (1 to 7, negative without the inversion) => " +
                                            (number.empty() ? reading::Missing_Item_Refusal(r, 2, "latt")
                                                            : reading::Refusal(r, 2, "latt", number, why)));
        latt = n;
        first = static_cast<int>(k);
        return;
    }
}

// Collects the SYMM texts in file order. Each search starts at first, and symm_lines, when given,
// receives the line number of each text at the same index, which Shx_Group uses in its refusals.
void Get_Shx_Symm(std::span<const std::string> lines, int& first, int last, int& n_symm, std::span<std::string> symm,
                  std::vector<int>* symm_lines)
{
    n_symm = 0;
    for (std::string& s : symm) text::Assign(s, "");
    if (symm_lines) symm_lines->clear();
    for (;;) {
        std::string text(80, ' ');
        strings::Find_Key_Text_Values(lines, first, last, "SYMM", text);
        if (text::Is_Blank(text)) break;
        if (static_cast<std::size_t>(n_symm) == symm.size()) {
            // One more than the room there is tells the caller that lines were left over: with 4
            // places, a fifth SYMM line gives 5 and is not stored. Callers must compare the count
            // with the size before using it as a length.
            n_symm = static_cast<int>(symm.size()) + 1;
            break;
        }
        text::Assign(symm[static_cast<std::size_t>(n_symm++)], text);
        if (symm_lines) symm_lines->push_back(first);
        // Without this step the next search would find the same line again.
        ++first;
    }
    // With no SYMM line the following searches start again from the top of the file.
    if (n_symm == 0) first = 1;
}

// Reads the SFAC names and, when asked, the UNIT numbers. Names not given stay blank and numbers
// not given stay zero. n_sfac is the count to be compared with the room in sfac_names, as
// Get_Shx_Structure does.
void Get_Shx_Content(std::span<const std::string> lines, int& first, int last, int& n_sfac,
                     std::span<std::string> sfac_names, std::optional<std::span<float>> unit)
{
    n_sfac = 0;
    for (std::string& s : sfac_names) text::Assign(s, "");
    if (unit) std::fill(unit->begin(), unit->end(), 0.0f);
    std::string text;
    // The buffer is made as wide as the longest line, so that no SFAC line is cut; an empty file
    // has no longest line and is left out.
    if (!lines.empty()) text.assign(std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                                        return a.size() < b.size();
                                    })->size(), ' ');
    strings::Find_Key_Text_Values(lines, first, last, "SFAC", text);
    if (!text::Is_Blank(text)) strings::Split_Words(text, sfac_names, n_sfac);
    if (!unit) return;
    std::vector<float> v(std::max<std::size_t>(unit->size(), Max_Sfac) + 1);
    const int n = Key_Numbers(lines, first, last, "UNIT", v);
    // UNIT may give more numbers than the caller has room for; the surplus is dropped without an
    // error.
    if (n >= 1) std::copy_n(v.begin(), std::min<std::size_t>(static_cast<std::size_t>(n), unit->size()), unit->begin());
}

void Get_Shx_Fvar(std::span<const std::string> lines, int& first, int last, int& n_fvar, std::span<float> fvar)
{
    // Without a readable FVAR value the result is one variable, and the whole list is 1, the
    // neutral scale.
    n_fvar = 1;
    std::fill(fvar.begin(), fvar.end(), 1.0f);
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    std::size_t longest = 1;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    // One place more than the caller's list, so that a single line can show that it holds too
    // many.
    std::vector<float> v(fvar.size() + 1);
    std::vector<int> iv(v.size());
    std::vector<float> all;
    // Every FVAR line continues the list, with the lines it runs on to; first stays on the
    // first FVAR line, where the atoms begin.
    for (int next = first, found = 0; all.size() <= fvar.size(); ++found) {
        int at = next;
        std::string rest(longest, ' ');
        strings::Find_Key_Text(lines, at, last, "FVAR", rest);
        long k = at;
        // The lines are joined at full length, unlike atom lines, and k comes back as the last
        // line used.
        const std::string numbers = Continued_Text(rest, lines, k, end, std::string::npos);
        int n = 0;
        strings::GETNUM(numbers, v, iv, n);
        if (found == 0 && !strings::String_Error) first = at;
        // No number means no further FVAR line, or one without values; either ends the list.
        if (n < 1) break;
        all.insert(all.end(), v.begin(), v.begin() + n);
        // The next search begins after the continuation lines, not after the keyword line.
        next = static_cast<int>(k) + 1;
    }
    if (all.empty()) return;
    // The count stops at one past the room, which is the sign for too many: with 10 places, 11 or
    // more values all give 11.
    n_fvar = std::min(static_cast<int>(all.size()), static_cast<int>(fvar.size()) + 1);
    // Once an FVAR line is read, places it does not fill become 0 and not the default 1. "FVAR 0.5
    // 0.3" with 10 places gives n_fvar = 2, the two values and eight zeros.
    all.resize(std::max(all.size(), fvar.size()), 0.0f);
    std::copy_n(all.begin(), fvar.size(), fvar.begin());
}

// Works in two passes. The first turns each atom line into an entry of work or refuses the file,
// leaving atoms empty. The second resolves codes that need more than the line itself: occupancies
// tied to free variables, and U values given as a multiple of an earlier atom's. Multiplicities
// are left to Get_Shx_Structure.
void Get_Shx_Atoms(std::span<const std::string> lines, int first, int last, int n_fvar, std::span<const float> fvar,
                   std::span<const std::string> sfac_names, const cells::Cell_Type& cell, atoms::Atom_List_Type& atoms)
{
    Clear_Structure_File_Error();
    atoms = atoms::Atom_List_Type{};
    std::vector<atoms::Atom_Type> work;
    std::vector<Atom_Source> sources;
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    std::vector<reading::Word> words;
    std::vector<std::string> w;
    // A plain value and flag: GCC 12 warns on an optional's payload here (maybe-uninitialized).
    float part_sof = 0.0f;
    // Declared outside the loop because a PART occupancy holds over all atom lines that follow,
    // until another PART.
    bool part_sof_given = false;
    // The names of an atom line's numbers, by the count of its words.
    static constexpr std::array<std::string_view, 12> iso_names = {"label", "sfac", "x", "y", "z", "sof", "Uiso", "", "", "", "", ""};
    // This is the file's order, with U23 before U13 and U12; the tensor in memory has those three
    // the other way round.
    static constexpr std::array<std::string_view, 12> aniso_names = {"label", "sfac", "x", "y", "z", "sof",
                                                                    "U11", "U22", "U33", "U23", "U13", "U12"};
    for (long k = std::max(first, 1); k <= end; ++k) {
        const std::string& raw = lines[static_cast<std::size_t>(k - 1)];
        // Continued_Text moves k, so the atom's own line number is kept here for the messages.
        const long at = k;
        const std::string line =
            Continued_Text(text::Pad(raw.substr(0, std::min<std::size_t>(80, raw.size())), 80), lines, k, end, 80);
        // True when at least one continuation line was taken in, which decides below whether a
        // short line may still look for its U values.
        const bool joined = k != at;
        if (text::Is_Blank(line)) continue;
        reading::Split(line, Shx_Words, words);
        w.assign(words.size(), {});
        for (std::size_t j = 0; j < words.size(); ++j) w[j] = words[j].text;
        const int nw = static_cast<int>(w.size());
        if (nw == 0) continue;
        if (Shx_Instruction(w[0])) {
            const std::string key = strings::U_Case(text::Trimmed(w[0]));
            // Nothing after END is read, nor the reflection data after HKLF.
            if (key == "END" || key == "HKLF") break;
            // Other instructions are passed over whole: their continuation lines are already
            // joined, so numbers on them are not mistaken for atoms.
            if (key != "PART") continue;
            // PART n sof: the sof (a free-variable code too) replaces the atoms' own until the next PART.
            part_sof_given = false;
            float value = 0.0f;
            // "PART 1 21" puts 21 on the atoms that follow; "PART 0", or an occupancy of 0, leaves
            // them their own.
            if (nw >= 3 && reading::Number_Problem(w[2], value).empty() && value != 0.0f) {
                part_sof = value;
                part_sof_given = true;
            }
            continue;
        }
        if (Residual_Peak(w[0])) continue;
        // A label followed by a number is an atom: it reads whole, or the file is refused with
        // the line and what is wrong in it (an atom dropped in silence changes the structure).
        float value = 0.0f;
        const std::string label(text::Trimmed(w[0]));
        const reading::Record r{Structure_File_Name, static_cast<int>(at), raw};
        // A word alone is no instruction and no atom: a line cut after its label.
        if (nw == 1)
            return Set_Structure_File_Error(" => Line " + std::to_string(at) + " of the SHX file: " + label +
                                            " stands alone: it is no instruction, and an atom would give its numbers => " +
                                            reading::Missing_Item_Refusal(r, 2, "sfac"));
        // Only a second word that is plainly no number is judged here. One meant as a number but
        // badly written goes on to the checks below and is refused there as part of an atom.
        if (!reading::Number_Problem(w[1], value).empty() && !reading::Meant_As_Number(w[1])) {
            // A word where an atom's SFAC number stands, its x, y and z after it, is no instruction.
            float x = 0.0f;
            const bool atom_numbers = nw >= 5 && std::all_of(w.begin() + 2, w.begin() + 5, [&](const std::string& word) {
                return reading::Number_Problem(word, x).empty();
            });
            // Text without three numbers after its second word is taken as an unlisted instruction
            // or stray words, and skipped.
            if (!atom_numbers) continue;
            return Set_Structure_File_Error(" => Line " + std::to_string(at) + " of the SHX file: atom " + label + " names SFAC " +
                                            w[1] + ", which is not a number => " +
                                            reading::Refusal(r, 2, "sfac", w[1], "is not a number"));
        }
        const auto refuse = [&](const std::string& why) {
            Set_Structure_File_Error(" => Line " + std::to_string(at) + " of the SHX file: atom " + label + " " + why);
        };
        // The format's lines hold 80 characters: a value past them is never read cut.
        if (Runs_Past(raw, 80)) return Set_Structure_File_Error(Line_Too_Long(static_cast<int>(at), Structure_File_Name, 80));
        if (std::string long_label = reading::Name_Problem(r, "label", label, 20); !long_label.empty())
            return refuse("has too long a label => " + long_label);
        // Up to 10 words, or all 12 of an anisotropic atom, can be placed; 11 would leave one U
        // value missing.
        if (nw > 12 || nw == 11)
            return refuse("holds " + std::to_string(nw) + " words" + (joined ? " with its continuation" : "") +
                          ": no atom line has that many => " +
                          reading::Refusal(r, nw, "", w[static_cast<std::size_t>(nw - 1)], "stands past the values of an atom line"));
        // The item named is the first one missing: with 4 words that is z, item 5.
        if (nw < 5)
            return refuse("is cut: it gives no x, y and z => " + reading::Missing_Item_Refusal(r, nw + 1, iso_names[static_cast<std::size_t>(nw)]));
        if (nw == 5) return refuse("is cut: it gives no occupancy after its x, y and z => " + reading::Missing_Item_Refusal(r, 6, "sof"));

        // Words 2 to `numeric` must each be one number.
        int numeric = 5;
        // The count includes the label, so the values checked are v[1] to v[numeric - 1]. With 8
        // words the last is not read; with 9 the numbers end at U22, with 10 at U33.
        if (nw == 6) numeric = 6;
        else if (nw == 7 || nw == 8) numeric = 7;
        else if (nw == 9) numeric = 8;
        else if (nw == 10) numeric = 9;
        else if (nw == 12) numeric = 12;
        const auto& names = nw >= 9 ? aniso_names : iso_names;
        std::array<float, 12> v{};
        for (int j = 1; j < numeric; ++j) {
            const std::string& word = w[static_cast<std::size_t>(j)];
            // The occupancy's codes are checked against the free variables below.
            const reading::Range range = j == 5 ? reading::Range{-3.4e38, 3.4e38} : reading::Range{-Atom_Value_Bound, Atom_Value_Bound, "of size below 10^6"};
            if (std::string why = reading::Number_Problem(word, v[static_cast<std::size_t>(j)], range); !why.empty())
                return refuse("holds " + word + ", which is " + (why == "is not a finite number" || why == "is past the range of a real"
                                                                       ? "no number of single precision"
                                                                       : why.find("range") != std::string::npos ? "out of range" : "not a number") +
                              " => " + reading::Refusal(r, j + 1, names[static_cast<std::size_t>(j)], word, why));
        }

        atoms::Atom_Type a;
        std::array<float, 4> next{};
        // Nine words give U11 and U22, ten give U33 as well, so four or three values are wanted
        // from the next line. A line already joined and still this short is refused.
        if (nw == 9 || nw == 10) {
            const bool wrapped = nw == 9 || text::Trimmed(w[9]) == "=";
            if (joined || !wrapped)
                return refuse("is cut: its U values do not follow => " +
                              reading::Missing_Item_Refusal(r, nw + 1, aniso_names[static_cast<std::size_t>(std::min(nw, 11))]));
            if (k >= end)
                return refuse("goes on at a line the file does not hold => " +
                              reading::Refusal(r, nw, "", w[static_cast<std::size_t>(nw - 1)], "continues the line past the end of the file"));
            const std::string& more = lines[static_cast<std::size_t>(k)];
            const reading::Record m{Structure_File_Name, static_cast<int>(k) + 1, more};
            const int wanted = nw == 9 ? 4 : 3;
            thread_local std::vector<reading::Word> u;
            reading::Split(more, Shx_Words, u);
            for (int j = 0; j < wanted; ++j) {
                // The names are taken from the end of the list: four wanted values begin at index
                // 8, U33, and three at index 9, U23.
                const std::string_view name = aniso_names[static_cast<std::size_t>(12 - wanted + j)];
                if (static_cast<std::size_t>(j) >= u.size())
                    return refuse("goes on at line " + std::to_string(k + 1) + ", which does not hold its " + std::to_string(wanted) +
                                  " other U values => " + reading::Missing_Item_Refusal(m, j + 1, name));
                if (std::string why = reading::Number_Problem(u[static_cast<std::size_t>(j)].text, next[static_cast<std::size_t>(j)],
                                                     {-Atom_Value_Bound, Atom_Value_Bound, "of size below 10^6"});
                    !why.empty())
                    return refuse("holds " + std::string(u[static_cast<std::size_t>(j)].text) + " on line " + std::to_string(k + 1) +
                                  (why == "is not a finite number" || why == "is past the range of a real"
                                       ? ", which is no number of single precision => "
                                       : ", which is not a U value => ") +
                                  reading::Refusal(m, j + 1, name, u[static_cast<std::size_t>(j)].text, why));
            }
            if (u.size() > static_cast<std::size_t>(wanted))
                return refuse("goes on at line " + std::to_string(k + 1) + ", which holds more than its " + std::to_string(wanted) +
                              " other U values => " +
                              reading::Refusal(m, wanted + 1, "", u[static_cast<std::size_t>(wanted)].text, "stands past the U values"));
            a.U[0] = v[6];
            a.U[1] = v[7];
            // The tensor is kept as U11 U22 U33 U12 U13 U23 while the file runs U33 U23 U13 U12,
            // so the last three are filled backwards.
            if (nw == 9) {
                a.U[2] = next[0];
                a.U[5] = next[1];
                a.U[4] = next[2];
                a.U[3] = next[3];
            } else {
                a.U[2] = v[8];
                a.U[5] = next[0];
                a.U[4] = next[1];
                a.U[3] = next[2];
            }
            a.Thermal_Kind = "aniso";
        } else if (nw == 12) {
            // The whole tensor on one line: U11 U22 U33 U23 U13 U12.
            a.U = {v[6], v[7], v[8], v[11], v[10], v[9]};
            a.Thermal_Kind = "aniso";
        }
        // The size test comes before the cast, since converting a real that does not fit an int is
        // undefined.
        const int sfac = std::fabs(v[1]) < 1.0e6f ? static_cast<int>(v[1]) : 0;
        // The number must be whole, since 1.5 casts to 1 and no longer compares equal, and it must
        // point at a name that is not blank. The order of the tests keeps the index in range.
        if (v[1] != static_cast<float>(sfac) || sfac < 1 || static_cast<std::size_t>(sfac) > sfac_names.size() ||
            text::Is_Blank(sfac_names[static_cast<std::size_t>(sfac - 1)]))
            return refuse("names SFAC " + std::string(text::Trimmed(w[1])) + ", which the SFAC line does not give => " +
                          reading::Refusal(r, 2, "sfac", w[1], "names no entry of the SFAC line"));
        a.Label = label;
        a.Chem_Symbol = Chemical_Symbol_Of(sfac_names[static_cast<std::size_t>(sfac - 1)]);
        a.X = {v[2], v[3], v[4]};
        std::string occupancy = nw >= 6 ? std::string(text::Trimmed(w[5])) : std::string();
        if (nw >= 6) a.Occ = v[5];
        // The PART value wins over the atom's own, and the text for a refusal changes with it, so
        // that the message shows the number really used.
        if (part_sof_given) {
            a.Occ = part_sof;
            occupancy = Number_Text(part_sof);
        }
        if (nw == 7 || nw == 8) {
            // A negative value may be a multiple of an earlier atom's U; it is kept as written
            // until the second pass.
            a.U_Equiv = v[6];
            a.Thermal_Kind = "isotr";
        } else if (nw == 6) {
            // Six words end at the occupancy, so there is no U at all; the label is recorded and
            // the atom is kept.
            Atoms_Without_Biso.push_back(std::string(a.Label.trimmed()));
        }
        a.U_Kind = "u_ij";
        work.push_back(a);
        // sources runs parallel to work, so the second pass finds the line of atom j at the same
        // index.
        sources.push_back({static_cast<int>(at), occupancy});
    }

    // n_fvar can be one past the list as the sign for too many, so the smaller number is taken to
    // keep the index below in range.
    const int kmax = std::min<int>(n_fvar, static_cast<int>(fvar.size()));
    for (std::size_t j = 0; j < work.size(); ++j) {
        atoms::Atom_Type& a = work[j];
        // A coordinate of 10 or more carries an added 10 that is not part of the position: 10.25
        // becomes 0.25.
        for (float& x : a.X)
            if (x >= 10.0f) x -= 10.0f;
        const float m = std::fabs(a.Occ);
        // The same added 10 on an occupancy: 11 becomes 1 and 10.5 becomes 0.5. Sizes from 20 up
        // refer to a free variable instead.
        if (a.Occ > 10.0f && a.Occ < 20.0f) {
            a.Occ -= 10.0f;
        } else if (m >= 20.0f) {
            // The tens give the variable and the rest the factor: 21 is variable 2 times 1.
            const int k = mathgen::Int_Toward_Zero(m / 10.0f);
            if (k > kmax) {
                // The code as the file writes it: the variable of a huge code is no number to show.
                const std::string which = m < 1.0e7f ? "free variable " + std::to_string(k) + ", which no FVAR gives"
                                                      : "no free variable the FVAR line gives";
                Set_Structure_File_Error(" => Line " + std::to_string(sources[j].line) + " of the SHX file: the occupancy " +
                                         sources[j].occupancy + " of atom " + std::string(a.Label.trimmed()) +
                                         " refers to " + which + " => " +
                                         reading::Refusal(Structure_File_Name, sources[j].line, 6, "sof", sources[j].occupancy,
                                                          "refers to a free variable no FVAR line gives"));
                // The atoms before the refused one are kept and still handed over, so a caller
                // must test the error and not the length of the list.
                work.resize(j);
                break;
            }
            const float p = m - 10.0f * k;
            const float fv = fvar[static_cast<std::size_t>(k - 1)];
            // A positive code takes the variable, a negative one its complement, so two parts
            // share a site. With variable 2 at 0.6, 21 gives 0.6 and -21 gives 0.4; 20.5 gives
            // 0.3.
            a.Occ = a.Occ > 0.0f ? fv * p : (1.0f - fv) * p;
        }
        if (a.Thermal_Kind == "aniso") {
            a.U_Equiv = cells::Get_U_Equivalent(cell, a.U);
            a.Biso = Eight_Pi2 * a.U_Equiv;
        } else if (a.U_Equiv < 0.0f && -a.U_Equiv >= 0.5f && -a.U_Equiv <= 5.0f) {
            // Searches backwards for the nearest atom that is not hydrogen. Atoms before j have
            // been through this pass, so the parent's own U is already final.
            for (std::size_t p = j; p-- > 0;) {
                const atoms::Atom_Type& parent = work[p];
                if (strings::U_Case(parent.Chem_Symbol.trimmed()) == "H") continue;
                const float ueq = parent.Thermal_Kind == "aniso" ? cells::Get_U_Equivalent(cell, parent.U) : parent.U_Equiv;
                // The value is a factor on the parent's equivalent U: -1.2 on a parent of 0.05
                // gives 0.06.
                a.U_Equiv = -a.U_Equiv * ueq;
                a.Biso = Eight_Pi2 * a.U_Equiv;
                break;
            }
        }
    }
    atoms.Num_Atoms = static_cast<std::int32_t>(work.size());
    atoms.Atoms = std::move(work);
}

// The generators a LATT number adds to the SYMM operators: the inversion for a positive number,
// then the centrings. Each centring must be listed, even one the others would generate, because
// Shx_Group counts the lattice points from the length of this list. The views point at string
// literals and stay valid after the vector is gone.
std::vector<std::string_view> Shx_Latt_Generators(int latt)
{
    std::vector<std::string_view> extra;
    if (latt > 0) extra.push_back("-X,-Y,-Z");
    // Widened before the sign is changed, because the lowest int has no positive counterpart in
    // int.
    switch (latt < 0 ? -static_cast<long>(latt) : latt) {
    case 2: extra.push_back("X+1/2,Y+1/2,Z+1/2"); break;
    case 3: extra.insert(extra.end(), {"X+2/3,Y+1/3,Z+1/3", "X+1/3,Y+2/3,Z+2/3"}); break;
    case 4: extra.insert(extra.end(), {"X,Y+1/2,Z+1/2", "X+1/2,Y,Z+1/2", "X+1/2,Y+1/2,Z"}); break;
    case 5: extra.push_back("X,Y+1/2,Z+1/2"); break;
    case 6: extra.push_back("X+1/2,Y,Z+1/2"); break;
    case 7: extra.push_back("X+1/2,Y+1/2,Z"); break;
    // 1 is the primitive lattice and adds nothing; so does a number outside the list.
    default: break;
    }
    return extra;
}

// Reads a whole file in dependent steps: the cell, the group from LATT and SYMM, the SFAC names,
// the free variables, then the atoms, which need all but the group. Only then are atoms and cell
// carried to the table setting. Failures are reported through the shared file error, which a
// caller must test afterwards; first is handed from one reader to the next.
void Get_Shx_Structure(std::span<const std::string> lines, int n_lines, cells::Cell_Type& cell,
                       symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                       std::optional<std::string_view> frame)
{
    Clear_Structure_File_Error();
    Clear_Structure_File_Note();
    atoms = atoms::Atom_List_Type{};
    symmetry::Reset_SpaceGroup(spg);
    int first = 1;
    const int last = n_lines;

    // The zeros in s stand when the file has no ZERR line, so the cell then gets deviations of 0.
    std::array<float, 6> c{}, s{};
    if (const std::string refusal = Shx_Cell_Refusal(lines, last, c); !refusal.empty())
        return Set_Structure_File_Error(refusal);
    if (const std::string refusal = Shx_Zerr_Refusal(lines, last, s); !refusal.empty()) return Set_Structure_File_Error(refusal);
    // This pass only checks the words; Get_Shx_Fvar reads the values later, and by itself would
    // end its list quietly at a line without numbers.
    if (const std::string refusal = Shx_Fvar_Refusal(lines, last); !refusal.empty()) return Set_Structure_File_Error(refusal);
    cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell, frame ? *frame : "A",
                            math3d::Vec3_SP{s[0], s[1], s[2]}, math3d::Vec3_SP{s[3], s[4], s[5]});
    if (Cell_Refused(cell)) return;
    int latt = 1;
    Get_Shx_Latt(lines, first, last, latt);
    if (Structure_File_Error) return;

    // Lines read before their repeats are dropped: a whole list written twice fits. Room is made
    // for the SYMM lines the file has, not for the most it may have.
    const std::size_t symm_lines = static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.begin() + std::min<long>(last, static_cast<long>(lines.size())),
        [](const std::string& l) { return reading::Is_Keyword(l, "SYMM"); }));
    std::vector<std::string> texts(std::min(symm_lines, 8 * Max_Operators), std::string(80, ' '));
    std::vector<int> at;
    int n_texts = 0;
    Get_Shx_Symm(lines, first, last, n_texts, texts, &at);
    // The count goes past the size only when Get_Shx_Symm ran out of room, so this must be tested
    // before the count is used as a length below.
    if (n_texts > static_cast<int>(texts.size()))
        return Set_Structure_File_Error(" => Too many symmetry operators in the SHX file (more than 192)");
    symmetry::Listed_Carry carry;
    if (!Shx_Group(std::span<const std::string>(texts).first(static_cast<std::size_t>(n_texts)), at, latt, spg, carry))
        return;

    // Blank names of two characters, as many as the file may give, so that the atom reader sees an
    // unused place as blank.
    std::vector<std::string> names(Max_Sfac, std::string(2, ' '));
    int n_sfac = 0;
    Get_Shx_Content(lines, first, last, n_sfac, names);
    if (n_sfac > static_cast<int>(Max_Sfac))
        return Set_Structure_File_Error(" => Too many SFAC names in the SHX file (more than 15)");
    std::array<float, Max_Fvar> fvar{};
    int n_fvar = 1;
    Get_Shx_Fvar(lines, first, last, n_fvar, fvar);
    if (n_fvar > static_cast<int>(Max_Fvar))
        return Set_Structure_File_Error(" => Too many free variables in the SHX file (more than 10)");

    Get_Shx_Atoms(lines, first, last, n_fvar, fvar, names, cell, atoms);
    if (Structure_File_Error) return;
    // The atoms were read on the file's own axes; from here on cell and positions belong to the
    // setting that spg names, and the steps below depend on that.
    Carry_To_Setting(cell, atoms, carry, spg);
    if (Metric_Refused(cell, spg)) {
        // A cell that does not fit the group gives no atoms at all, so none are left beside a
        // refused metric.
        atoms = atoms::Atom_List_Type{};
        return;
    }
    // Built once for all atoms, after the group is settled and the positions are carried, since a
    // multiplicity depends on both.
    const symmetry::Site_Multiplicities sites(spg);
    for (atoms::Atom_Type& a : atoms.Atoms) {
        a.Mult = sites.Of(a.X);
        if (a.Thermal_Kind == "isotr") {
            a.Biso = Eight_Pi2 * a.U_Equiv;
        } else if (a.Thermal_Kind == "aniso") {
            // Computed again because the carry may have changed the cell and the tensor since the
            // atoms were read. It has to come before the conversion below, which replaces the U
            // values this formula needs.
            a.U_Equiv = cells::Get_U_Equivalent(cell, a.U);
            a.Biso = Eight_Pi2 * a.U_Equiv;
            Convert_Tensor_To_Beta(a, cell);
        }
    }
}

}  // namespace halvane::structure_files
