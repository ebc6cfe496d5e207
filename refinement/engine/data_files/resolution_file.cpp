// The instrumental resolution file: its three section layouts and the keep-open rule between patterns.
#include "refinement/engine/data_files/resolution_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/resolution_geometry.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

namespace {

// One file at a time lives on this unit, and it can stay open from one pattern to the next. Its
// read position, Line_Count, File_Name, Ending and Irf_Open therefore describe the same file and
// have to change together.
constexpr int Unit = 13;
constexpr int Listing = 7;
// Next pads each record to this width, so even an empty one has a first character for Comment to
// test and enough columns for After to cut off the longest keyword, 26 wide.
constexpr std::size_t Line_Length = 132;

// An input error of the file: caught by Read_Resolution_File, which reports it through Job_Error.
struct Irf_Input_Error {
    // The bare reason. Read_Resolution_File puts the file and pattern before it, and a line number
    // too when the text gives no place of its own.
    std::string what;
};

// Throwing leaves any depth of layout code at once, so callers need no error returns. Call it only
// beneath the try block of Read_Resolution_File, which closes the unit and sets the error flag;
// values stored before the throw stay in the tables.
[[noreturn]] void Fail(std::string what) { throw Irf_Input_Error{std::move(what)}; }

std::string Quoted(std::string_view line) { return "'" + std::string(text::Trimmed(line)) + "'"; }

// Lines of the file read so far, for the reports.
int& Line_Count()
{
    // Static because a file kept open is read on by a later call: the count goes on from the
    // previous pattern's section and restarts only when a file is opened.
    static int count = 0;
    return count;
}

// The file open on the unit, as the refusals name it, and how it ends.
std::string& File_Name()
{
    static std::string name;
    return name;
}

reading::Text_Ending& Ending()
{
    // Filled once, by the text check at opening, and used again when the file is closed or
    // refused, possibly several patterns later.
    static reading::Text_Ending ending;
    return ending;
}

// False stands for the end of the file and for a failed read alike; line then keeps its old text
// and the count does not move. A line that was read comes back left-adjusted, so indented keywords
// still match.
bool Next(std::string& line)
{
    std::string record;
    if (io::Read_Record(Unit, record) != 0) return false;
    ++Line_Count();
    line = text::Adjust_Left(text::Pad(record, Line_Length));
    return true;
}

// A case-sensitive prefix test that asks for no blank after the key. Where one keyword begins with
// another, the longer one must be tested first.
bool Key(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

bool Comment(std::string_view line) { return line[0] == '!' || line[0] == '#'; }

// The values of a keyword line start in the column right after the keyword.
std::string_view After(std::string_view line, std::size_t columns) { return line.substr(columns); }

// The values of a text of the line last read, each named what: "" or the layer's refusal.
template <typename... T>
std::string Values_Problem(std::string_view s, std::string_view what, T&... v)
{
    // Each item refers to the caller's variable, so the layer writes straight into it. All items
    // of the line share the one name, which is what a refusal shows.
    const reading::Item items[] = {reading::Item{v, what}...};
    return reading::Read_Items({File_Name(), Line_Count(), s}, items, {.comment = "!#"});
}

template <typename... T>
void Values(std::string_view s, std::string_view what, T&... v)
{
    if (const std::string refusal = Values_Problem(s, what, v...); !refusal.empty()) Fail(refusal);
}

// A line written as widths (its first word a number, or six words all numbers but one): a damaged
// line of widths, not a remark nor a keyword line.
bool Meant_As_Values(std::string_view line)
{
    // The first test accepts a line such as "0.1 x 0.3", which is then refused for its bad word.
    // The count below catches a damaged first word: "O.1 0.2 0.3 0.4 0.5 0.6", with a letter O,
    // has five numbers in six words. A heading such as "Second bank" passes neither test.
    const std::vector<reading::Word> words = reading::Words(line, {.comment = "!#"});
    if (words.empty()) return false;
    if (reading::Meant_As_Number(words[0].text)) return true;
    std::size_t numbers = 0;
    for (const reading::Word& w : words) {
        float v = 0.0f;
        if (reading::Number_Problem(w.text, v).empty()) ++numbers;
    }
    return words.size() == 6 && numbers >= 5;
}

// The values of a keyword line (the keyword `columns` wide), named by the keyword; a keyword line
// whose numbers do not read is refused naming the line, the item and its value, never passed over.
template <typename... T>
bool Key_Values(std::string_view line, std::size_t columns, T&... v)
{
    // A bad value leaves through Fail, so the result is true whenever the call returns. Callers
    // read into locals and store them afterwards, so a refused line changes none of its settings.
    Values(After(line, columns), text::Trimmed(line.substr(0, columns)), v...);
    return true;
}

std::string Word(std::string_view s) { return std::string(reading::First_Word(s)); }

void Debug_Line(std::string_view s)
{
    const Job_Flags& f = Job().Flags;
    if (f.Pcr_Debug && f.Debug_Unit > 0) io::Write_Record(f.Debug_Unit, text::Trimmed(s));
}

// ---- Lines shared by the layouts --------------------------------------------------------------

void Wave_Line(Integer p, std::string_view line)
{
    Job_Model& m = Job();
    float l1 = 0.0f, l2 = 0.0f, ratio = 0.0f;
    Key_Values(line, 4, l1, l2, ratio);
    m.Patterns.Lambda1(p) = l1;
    m.Patterns.Lambda2(p) = l2;
    // The first wavelength has the fixed weight 1, and the third value of the line is the weight
    // of the second relative to it.
    m.Patterns.Lambda_Weight(1, p) = 1.0f;
    m.Patterns.Lambda_Weight(2, p) = ratio;
    m.Resolution.Irf_Lambda(p) = true;
}

void Energy_Line(Integer p, std::string_view line)
{
    // The zero comes last on this line, whereas ZD2TOF in the time-of-flight layout gives it
    // first.
    Resolution_Tables& r = Job().Resolution;
    float e1 = 0.0f, e2 = 0.0f, zero = 0.0f;
    Key_Values(line, 6, e1, e2, zero);
    r.Dtt1_i(p) = e1;
    r.Dtt2_i(p) = e2;
    r.Zero_i(p) = zero;
}

// Values of a list over as many lines as they need.
void Read_List_Rows(std::span<const reading::Item> items)
{
    // The reader takes raw records and does not go through Next, so the line counter is handed to
    // the layer along with the items. Rows need not match lines: values are taken in item order
    // wherever the lines break.
    const std::string refusal = reading::Read_Items_Over_Lines(
        File_Name(), Line_Count(), items,
        [](std::string& line) { return io::Read_Record(Unit, line) == 0; }, {.comment = "!#"});
    if (!refusal.empty()) Fail(refusal);
}

// ---- Layout A: a list of widths (kinds 4 and 8) -------------------------------------------------

void Layout_List(Integer p)
{
    Job_Model& m = Job();
    Resolution_Tables& r = m.Resolution;
    const Integer kind = m.Patterns.Res(p);
    std::string line;
    for (;;) {
        // Only comments, WAVE and, for kind 4, S2ENRG may stand before the row count. The first
        // other line has to be the count, so with kind 8 an S2ENRG line is read as one and
        // refused.
        if (!Next(line)) Fail("the file ends before the number of rows of the list");
        if (Comment(line)) continue;
        if (Key(line, "WAVE")) {
            Wave_Line(p, line);
            continue;
        }
        if (kind == 4 && Key(line, "S2ENRG")) {
            Energy_Line(p, line);
            continue;
        }
        break;
    }
    Integer rows = 0;
    Values(line, "rows of the list", rows);
    // This must come before the items are built, because they refer to table rows 1 to
    // N_Irf_Row_Max. Zero is allowed and gives an empty list.
    if (rows < 0 || rows > N_Irf_Row_Max)
        Fail(io::Format("(a,i0,a,i0)", {"a list of ", rows, " rows; the rows must number 0 to ", N_Irf_Row_Max}));
    // Comment lines before the rows (the editor writes a heading there) are passed over.
    std::string head;
    while (rows > 0 && Next(head))
        if (!Comment(head)) {
            io::Backspace_Unit(Unit);
            --Line_Count();
            break;
        }
    // Kind 4 takes three values a row and kind 8 five, so 10 rows need 30 or 50 values.
    std::vector<reading::Item> items;
    for (Integer i = 1; i <= rows; ++i) {
        items.push_back({r.Irf_Pos(i, p), "position"});
        items.push_back({r.Irf_Sig(i, p), "sigma"});
        items.push_back({r.Irf_Gam(i, p), "gamma"});
        if (kind == 8) {
            items.push_back({r.Irf_SL(i, p), "S_L"});
            items.push_back({r.Irf_DL(i, p), "D_L"});
        }
    }
    Read_List_Rows(items);
    // Set only after the whole list has been read, so a list refused halfway does not change the
    // number of rows.
    r.Irf_Npts(p) = rows;
}

// ---- Layout B: time of flight -------------------------------------------------------------------

void Tof_Job_Word(Integer p, const std::string& w)
{
    // The tests run in order and the last match wins: "tofc" first gives -1, then -3. An
    // upper-case "TOF" leaves a job of -3 alone, while a lower-case "tof" turns it into -1.
    Integer& job = Job().Patterns.Job(p);
    if (w.compare(0, 3, "tof") == 0) job = -1;
    if (w.compare(0, 3, "TOF") == 0 && job != -3) job = -1;
    if (w.compare(0, 4, "tofc") == 0 || w.compare(0, 4, "TOFC") == 0) job = -3;
}

// Rows of a list from its keyword line.
Integer List_Rows(std::string_view line, std::size_t columns)
{
    Integer rows = 0;
    Key_Values(line, columns, rows);
    // Too many rows are refused, since they would run past the tables, but a negative count is
    // taken as 0.
    if (rows > N_Irf_Row_Max)
        Fail(io::Format("(a,i0,a,i0,a)", {"a list of ", rows, " rows, at most ", N_Irf_Row_Max, ": "}) + Quoted(line));
    return std::max(rows, Integer{0});
}

// One row a line: d, sigma^2, gamma, alpha, beta and, with shift, the shift.
void Line_List(Integer p, std::string_view line, std::size_t columns, bool shift)
{
    Resolution_Tables& r = Job().Resolution;
    const Integer rows = List_Rows(line, columns);
    Debug_Line(line);
    const std::string lookup = std::string(" => Error reading the LOOKUP table with items: d-spacing, sigma^2, gamma, ") +
                               (shift ? "alpha, beta & Shift" : "alpha & beta");
    std::string row;
    for (Integer i = 1; i <= rows; ++i) {
        // Each of the next lines counts as a row; blank and comment lines are not passed over
        // here. A file that ends early goes to Error_Stop and not to Fail, so it does not pass the
        // handler in Read_Resolution_File.
        if (!Next(row)) {
            io::Write_Record(Listing, lookup);
            Error_Stop(lookup, true);
        }
        float d = 0.0f, s2 = 0.0f, g = 0.0f, a = 0.0f, b = 0.0f, sh = 0.0f;
        if (shift) Values(row, "row of the lookup table", d, s2, g, a, b, sh);
        else Values(row, "row of the lookup table", d, s2, g, a, b);
        r.Irf_Pos(i, p) = d;
        r.Irf_Sig(i, p) = s2;
        r.Irf_Gam(i, p) = g;
        r.Irf_Alf(i, p) = a;
        r.Irf_Bet(i, p) = b;
        // Without a shift column this stores 0, which overwrites whatever shift the row held
        // before.
        r.Irf_Shift(i, p) = sh;
        const Job_Flags& f = Job().Flags;
        if (f.Pcr_Debug && f.Debug_Unit > 0) io::Write_Formatted(f.Debug_Unit, "(i8,2x,a)", {i, text::Trimmed(row)});
    }
    r.Irf_Npts(p) = rows;
    r.Alf_Bet_Table(p) = true;
    r.Sig_Gam_Table(p) = true;
    if (shift) r.Irf_Shift_List(p) = true;
}

// Rows as one free-format stream: d and the columns given. True when it was read whole.
bool Stream_List(Integer p, std::string_view line, std::vector<Table<Real, 2>*> columns)
{
    Resolution_Tables& r = Job().Resolution;
    // The keywords that lead here, LISTALFBET, LIST_SHIFT and LISTSIGGAM, are all 10 columns wide.
    const Integer rows = List_Rows(line, 10);
    r.Irf_Npts(p) = rows;
    if (rows == 0) {
        std::string skipped;
        Next(skipped);  // an empty stream still takes its line
        return true;
    }
    std::vector<reading::Item> items;
    for (Integer i = 1; i <= rows; ++i) {
        items.push_back({r.Irf_Pos(i, p), "d-spacing"});
        // The values are interleaved row by row. LISTALFBET with two rows reads d, alpha, beta,
        // then d, alpha, beta.
        for (Table<Real, 2>* c : columns) items.push_back({(*c)(i, p), "value"});
    }
    Read_List_Rows(items);
    return true;
}

void Layout_Tof(Integer p)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    Resolution_Tables& r = m.Resolution;
    const Integer kind = ps.Res(p);
    std::string line;
    // Keyword lines may come in any order, a repeated one replaces the earlier values, and an
    // unknown one is passed over. END stops the reading just behind it, which is where a following
    // pattern that shares the file begins.
    while (Next(line)) {
        if (Key(line, "END")) break;
        if (text::Is_Blank(line) || Comment(line)) continue;
        float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f, e = 0.0f;
        if (Key(line, "JOBT")) {
            Tof_Job_Word(p, Word(After(line, 4)));
        } else if (Key(line, "NPROF") || Key(line, "PROF")) {
            Integer npr = 0;
            if (Key_Values(line, 5, npr)) ps.Npr(p) = npr;
        } else if (Key(line, "ZD2TOF")) {
            // The kind decides how many values are read: kind 5 takes three, kind 6 two with Dtt2
            // set to 0, and other kinds ignore the line.
            if (kind == 5 && Key_Values(line, 6, a, b, c)) {
                r.Zero_i(p) = a;
                r.Dtt1_i(p) = b;
                r.Dtt2_i(p) = c;
            } else if (kind == 6 && Key_Values(line, 6, a, b)) {
                r.Zero_i(p) = a;
                r.Dtt1_i(p) = b;
                r.Dtt2_i(p) = 0.0f;
            }
        } else if (Key(line, "D2TOF")) {
            // The number of words chooses the form for kind 5. Three words are Dtt1, Dtt2 and the
            // zero; with any other number only the first two are read and the zero stays as it
            // was. For kind 6 the line's values are not read at all.
            const std::string rest = text::Pad(After(line, 5), 127);
            if (kind == 5 && Count_Items(rest) == 3) {
                if (Key_Values(line, 5, a, b, c)) {
                    r.Dtt1_i(p) = a;
                    r.Dtt2_i(p) = b;
                    r.Zero_i(p) = c;
                }
            } else if (kind == 5) {
                if (Key_Values(line, 5, a, b)) {
                    r.Dtt1_i(p) = a;
                    r.Dtt2_i(p) = b;
                }
            } else if (kind == 6) {
                ps.Npr(p) = 10;
            }
        } else if (Key(line, "TOFRG")) {
            if (Key_Values(line, 5, a, b, c)) {
                ps.Thmin(p) = a;
                ps.Step(p) = b;
                ps.Thmax(p) = c;
                // The range goes to the pattern and is also kept here, so the file's own limits
                // remain known if the pattern's are changed later.
                r.Tof_Range_Min(p) = a;
                r.Tof_Range_Max(p) = c;
                r.Irf_Range(p) = true;
            }
        } else if (Key(line, "D2TOT")) {
            if (Key_Values(line, 5, a, b, c, d)) {
                r.Dtt1t_i(p) = a;
                r.Dtt2t_i(p) = b;
                r.xcross_i(p) = c;
                r.wcross_i(p) = d;
            }
        } else if (Key(line, "ZD2TOT")) {
            if (Key_Values(line, 6, a, b, c, d, e)) {
                r.Zerot_i(p) = a;
                r.Dtt1t_i(p) = b;
                r.Dtt2t_i(p) = c;
                r.xcross_i(p) = d;
                r.wcross_i(p) = e;
            }
        } else if (Key(line, "TWOTH")) {
            if (Key_Values(line, 5, a)) r.Bank_Angle_i(p) = a;
        } else if (Key(line, "SIGMA")) {
            if (Key_Values(line, 5, a, b, c)) {
                r.Sig2_i(p) = a;
                r.Sig1_i(p) = b;
                r.Sig0_i(p) = c;
            }
        } else if (Key(line, "GAMMA")) {
            if (Key_Values(line, 5, a, b, c)) {
                r.Gam2_i(p) = a;
                r.Gam1_i(p) = b;
                r.Gam0_i(p) = c;
            }
        } else if (Key(line, "ALFBE")) {
            if (Key_Values(line, 5, a, b, c, d)) {
                r.Alph0_i(p) = a;
                r.Beta0_i(p) = b;
                r.Alph1_i(p) = c;
                r.Beta1_i(p) = d;
            }
        } else if (Key(line, "ALFBT")) {
            if (Key_Values(line, 5, a, b, c, d)) {
                r.Alph0t_i(p) = a;
                r.Beta0t_i(p) = b;
                r.Alph1t_i(p) = c;
                r.Beta1t_i(p) = d;
            }
        } else if (Key(line, "LIST_SIG_GAM_ALF_BET_SHIFT")) {
            // This test has to precede the next one, whose keyword is a prefix of this one.
            // Otherwise the shift list would be taken for the list without shifts, and its count
            // would be looked for in "_SHIFT".
            Line_List(p, line, 26, true);
        } else if (Key(line, "LIST_SIG_GAM_ALF_BET")) {
            Line_List(p, line, 20, false);
        } else if (Key(line, "LISTALFBET")) {
            if (Stream_List(p, line, {&r.Irf_Alf, &r.Irf_Bet})) r.Alf_Bet_Table(p) = true;
        } else if (Key(line, "LIST_SHIFT")) {
            if (Stream_List(p, line, {&r.Irf_Shift})) r.Irf_Shift_List(p) = true;
        } else if (Key(line, "LISTSIGGAM")) {
            if (Stream_List(p, line, {&r.Irf_Sig, &r.Irf_Gam})) r.Sig_Gam_Table(p) = true;
        }
    }
}

// ---- Layout C: 2-theta and energy ---------------------------------------------------------------

void Job_Word(Integer p, const std::string& w)
{
    // The last match wins, and upper-case words give way to a related job already set. With job 3,
    // "NEUT" keeps 3 but "neut" gives 1; with job 2, "XR" keeps 2 but "xr" gives 0.
    Integer& job = Job().Patterns.Job(p);
    if (w.compare(0, 4, "neuc") == 0 || w.compare(0, 4, "NEUC") == 0) job = 3;
    if (w.compare(0, 4, "neut") == 0) job = 1;
    if (w.compare(0, 4, "NEUT") == 0 && job != 3) job = 1;
    if (w.compare(0, 2, "xr") == 0) job = 0;
    if (w.compare(0, 2, "XR") == 0 && job != 2) job = 0;
    if (w.compare(0, 3, "crx") == 0 || w.compare(0, 3, "CRX") == 0) job = 2;
}

void Geometry_Line(Integer p, std::string_view line)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    const std::string w = Word(After(line, 4));
    if (w.empty()) return;  // no word: the line is skipped
    // The result is a position counted from 1, with 0 for an unknown word, hence the g - 1 in the
    // table lookup below.
    const int g = halvane::resolution::Geometry_Of(w);
    if (g == 0) Fail("the geometry '" + w + "' of the GEOM line is none of brag, deby, sync, psd, trmb and trmf");
    const auto& word = halvane::resolution::Geometry_Words[static_cast<std::size_t>(g - 1)];
    ps.Ilo(p) = word.ilo;
    float v = 0.0f;
    const std::string_view after = halvane::resolution::After_Geometry_Word(line, g);
    // The number is optional. Without one, the geometry is still taken from the file, but the
    // polarisation or distance set earlier stays.
    if (word.value && reading::Meant_As_Number(reading::First_Word(after))) {
        Values(after, "GEOM value", v);
        // Synchrotron radiation: the number is the polarisation; else the detector's distance.
        if (word.ilo == 3) {
            ps.Rpolarz(p) = v;
            m.Resolution.Irf_Rpolarz(p) = true;
        } else {
            ps.PSD(p) = v;
        }
    }
    m.Resolution.Irf_Geom(p) = true;
}

void Profile_Line(Integer p, std::string_view line)
{
    Job_Model& m = Job();
    Integer npr = 0;
    float shape = 0.0f, x = 0.0f, y = 0.0f;
    Key_Values(line, 4, npr, shape, x, y);
    m.Patterns.Npr(p) = npr;
    // For this profile number only Npr is taken; the other three values must still read, but they
    // do not reach the phases.
    if (npr == 7) return;
    // The clamp keeps the loop within the NPHT phases of the table, and with no phases nothing is
    // stored. Each phase gets the same three values, replacing its own.
    const Integer phases = std::clamp(m.Flags.Nph, Integer{0}, NPHT);
    for (Integer ph = 1; ph <= phases; ++ph) {
        m.Phase_Params.Phase_Par(ph, 17, p) = shape;
        m.Phase_Params.Phase_Par(ph, 15, p) = x;
        m.Phase_Params.Phase_Par(ph, 16, p) = y;
    }
}

// Returns true when the widths lines were read (the section ends there).
bool Layout_Angle_Line(Integer p, std::string_view line)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    Resolution_Tables& r = m.Resolution;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    if (Key(line, "JOBT")) {
        Job_Word(p, Word(After(line, 4)));
    } else if (Key(line, "WAVE")) {
        Wave_Line(p, line);
    } else if (Key(line, "THRG") || Key(line, "ENRG")) {
        if (Key_Values(line, 4, a, b, c)) {
            ps.Thmin(p) = a;
            ps.Step(p) = b;
            ps.Thmax(p) = c;
            r.Irf_Range(p) = true;
        }
    } else if (Key(line, "S2ENRG")) {
        Energy_Line(p, line);
    } else if (Key(line, "TWOTH")) {
        if (Key_Values(line, 5, a)) r.Bank_Angle_i(p) = a;
    } else if (Key(line, "CTHM")) {
        if (Key_Values(line, 4, a)) {
            ps.Cthm(p) = a;
            r.Irf_Cthm(p) = true;
        }
    } else if (Key(line, "RKK")) {
        if (Key_Values(line, 3, a)) {
            ps.Rpolarz(p) = a;
            r.Irf_Rpolarz(p) = true;
        }
    } else if (Key(line, "GEOM")) {
        Geometry_Line(p, line);
    } else if (Key(line, "PROF")) {
        Profile_Line(p, line);
    } else if (Key(line, "ASYM")) {
        if (Key_Values(line, 4, a, b)) {
            // The pair is stored as a list of one row, in the same columns that the list of kind 8
            // fills.
            r.Irf_Npts(p) = 1;
            r.Irf_SL(1, p) = a;
            r.Irf_DL(1, p) = b;
            r.Irf_Asym(p) = true;
        }
    } else {
        std::array<float, 6> w{};
        // A line that starts with no known keyword has to be the widths, so a misspelt keyword is
        // refused here and not passed over.
        Values(line, "U, V, W, X, Y, Z", w[0], w[1], w[2], w[3], w[4], w[5]);
        // Starting from a copy gives both wavelengths the same widths when no second line follows.
        // The line after the first is consumed in either case, so a pattern that reads on starts
        // behind it.
        std::array<float, 6> w2 = w;
        std::string second;
        // A second line written as values is the widths of the second wavelength: they must read too.
        if (Next(second) && Meant_As_Values(second)) Values(second, "U, V, W, X, Y, Z", w2[0], w2[1], w2[2], w2[3], w2[4], w2[5]);
        for (int k = 1; k <= 2; ++k) {
            const std::array<float, 6>& v = k == 1 ? w : w2;
            r.U_inst(k, p) = v[0];
            r.V_inst(k, p) = v[1];
            r.W_inst(k, p) = v[2];
            r.X_inst(k, p) = v[3];
            r.Y_inst(k, p) = v[4];
            r.Z_inst(k, p) = v[5];
        }
        return true;
    }
    return false;
}

void Layout_Angle(Integer p)
{
    std::string line;
    while (Next(line)) {
        if (Comment(line)) continue;
        if (Layout_Angle_Line(p, line)) return;
    }
    // Kinds that take their widths from U, V, W, X, Y, Z cannot go on without them.
    const Integer kind = Job().Patterns.Res(p);
    // The remaining kinds may end without widths and keep whatever the keyword lines have set.
    if (kind == -1 || kind == 1 || kind == 2 || kind == 3)
        Fail("the file ends before the line of U, V, W, X, Y, Z");
}

void Close_File()
{
    // The unit and its flag change together; a flag left true would make the next pattern read on
    // without opening its file.
    io::Close_Unit(Unit);
    Job().Resolution.Irf_Open = false;
}

}  // namespace

Integer Count_Items(std::string_view s, char separator)
{
    // A blank text is 0 items; otherwise the count is 1 plus each step from a separator to another
    // character. "1.0  2.0 3.0" has two such steps and gives 3, the double blank counting once.
    // The bound n stays below the length, so t[i] is always inside the text.
    if (text::Is_Blank(s)) return 0;
    const std::string t = text::Adjust_Left(s);
    const std::size_t n = std::min(text::Len_Trim(t), t.size() - 1);
    Integer count = 1;
    for (std::size_t i = 1; i <= n; ++i)
        if (t[i - 1] == separator && t[i] != separator) ++count;
    return count;
}

void Read_Resolution_File(Integer p)
{
    Job_Model& m = Job();
    Resolution_Tables& r = m.Resolution;
    // Failures are reported through Error_Text and Error_Flag and the function then returns
    // normally, so the caller has to test the flag before using the tables.
    if (p > NPATT || p < 1) {
        m.Error.Error_Text = io::Format("(a,i3,a)", {"The external instrumental function can be given only for ", NPATT,
                                                     " patterns!"});
        m.Error.Error_Flag = true;
        return;
    }
    const std::string name(m.Patterns.Irf_File(p).trimmed());
    // The flag is checked against the unit itself: if the file was closed elsewhere, it is opened
    // again and read from its title.
    if (r.Irf_Open && !io::Is_Unit_Open(Unit)) r.Irf_Open = false;
    try {
        if (!r.Irf_Open) {
            Open_Files(13, p, 1);
            if (m.Error.Error_Flag) return;
            // Told from bytes before any line is read.
            File_Name() = std::string(text::Trimmed(io::Unit_File_Name(Unit)));
            if (const std::string refusal = reading::Text_File_Problem(File_Name(), Ending()); !refusal.empty()) Fail(refusal);
            std::string title;
            Line_Count() = 0;
            // The title is read only on opening. A later pattern that shares the file starts
            // directly at its own section, with no title before it.
            if (io::Read_Record(Unit, title) != 0) Fail("the file has no title line");
            Line_Count() = 1;
            r.Irf_Title = title;
        }
        // The layouts only ever set these flags to true, so they are cleared for each pattern;
        // otherwise one from an earlier reading would claim values this file does not give.
        r.Irf_Lambda(p) = r.Irf_Rpolarz(p) = r.Irf_Range(p) = r.Irf_Cthm(p) = false;
        r.Irf_Geom(p) = r.Irf_Asym(p) = r.Alf_Bet_Table(p) = r.Sig_Gam_Table(p) = r.Irf_Shift_List(p) = false;

        const Integer kind = m.Patterns.Res(p);
        // Kinds 4 and 8 are lists whatever the pattern's unit is; Uni only decides between the
        // other two layouts.
        if (kind == 4 || kind == 8) Layout_List(p);
        else if (m.Patterns.Uni(p) == 1) Layout_Tof(p);
        else Layout_Angle(p);
    } catch (const Irf_Input_Error& e) {
        Close_File();
        // The line the reading stopped at, when the report has none of its own; under it the
        // note of a file whose last line has no line end (a cut there may be what it misses).
        const bool named = e.what.rfind("line ", 0) == 0 || e.what.find(File_Name()) != std::string::npos;
        // A count of 0 means the failure came before any line was read, so no line number is
        // given.
        const std::string where = named || Line_Count() == 0 ? "" : "line " + std::to_string(Line_Count()) + ": ";
        std::string text = io::Format("(a,a,a,i0,a,a,a)", {" => Error reading the Instrumental Resolution File ", name,
                                                           " (pattern ", p, "): ", where, e.what});
        if (Ending().unended && !text::Trimmed(Ending().last).empty())
            text += "\n => " + reading::Cut_Refusal(File_Name(), static_cast<int>(Ending().lines), Ending().last);
        m.Error.Error_Text = text;
        m.Error.Error_Flag = true;
        return;
    }

    // The next pattern reads on from here when it takes its resolution from the same file.
    const Integer patterns = m.Flags.N_Patterns;
    // The test p < patterns guards the look at p + 1. Only the very next pattern matters: with
    // files a, a, b the unit stays open after the first and closes after the second; with a, b, a
    // the third pattern opens a again and reads its first section.
    const bool keep = patterns >= 2 && p < patterns && m.Patterns.Res(p + 1) != 0 &&
                      m.Patterns.Irf_File(p + 1) == m.Patterns.Irf_File(p);
    if (keep) {
        r.Irf_Open = true;
    } else {
        Close_File();
        // A file whose last line has no line end, read whole: the layer's warning.
        if (Ending().unended && !text::Trimmed(Ending().last).empty()) {
            const std::string warning = " => " + reading::Unended_Line_Warning(File_Name(), static_cast<int>(Ending().lines));
            Write_Message(warning);
            if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, warning);
        }
    }

    const Integer job = std::abs(m.Patterns.Job(p));
    // Runs after the layouts, so for jobs 1 and 3 of either sign the zero also replaces a value
    // from a CTHM line.
    if (job == 1 || job == 3) m.Patterns.Cthm(p) = 0.0f;
}

}  // namespace bremtok::engine
