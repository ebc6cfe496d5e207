// Magnetic space group from a control-file description.
#include "halvane/magnetic/group_from_pcr.h"

#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math3d.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/seitz_symbols.h"
#include "halvane/symmetry/symmetry_codes.h"

namespace halvane::magnetic {

namespace {

constexpr std::size_t Columns = 132;
// Bounds of the counts of the numbers line, so that a wrong line cannot ask for a huge list.
constexpr int Max_Nsym = 96;
// At most 191 listed translations pass the test in Explicit_Form, so with the zero translation
// there are 192. The longest list is then 96 * 2 * 192 = 36864 operators.
constexpr int Max_Translations = 192;

const char* const No_Symbol = " The Magnetic Space Group symbol is not provided in the PCR file! ";
const char* const No_Operators = " The number of symmetry operators is not provided in the PCR file! ";

// One text for the whole process, kept between calls: the helpers below write the detailed reason
// here, while Mag_Error gets the shorter message of the form.
std::string& Refusal_Text()
{
    static std::string refusal;
    return refusal;
}

// The block's lines, 132 columns each.
struct Block {
    // A view of the caller's strings, which must outlive the Block.
    std::span<const std::string> lines;
    // Numbers from 1, both inclusive, counted in lines and not in the file.
    int first, last;
    Group_Lines_Source source;

    reading::Record Record_Of(int k, std::string_view text) const { return {source.file, source.line_of_first + k - 1, text}; }

    // A number outside the block gives a blank line, so callers may ask for the line after a
    // header, or a third and fourth line, without testing that it exists. The fixed width also
    // lets them look at column 1 of an empty line.
    std::string Line(int k) const
    {
        if (k < first || k > last || k < 1 || static_cast<std::size_t>(k) > lines.size()) return std::string(Columns, ' ');
        return text::Pad(std::string_view(lines[static_cast<std::size_t>(k - 1)]).substr(0, Columns), Columns);
    }
};

// Columns a..b (1-based, inclusive) of a 132-column line; empty when b < a.
std::string Columns_Of(const std::string& line, std::size_t a, std::size_t b)
{
    // Clipping b first also covers a start past the end of the line: b is then below a and the
    // result is empty.
    b = std::min(b, line.size());
    if (a < 1 || b < a) return {};
    return line.substr(a - 1, b - a + 1);
}

// The result is always false, so that a check can set the error and leave in one return statement.
bool Fail(std::string_view message)
{
    Set_Magnetic_Error(message);
    return false;
}

// The items of line k read through the reading layer (list-directed: blanks and commas
// separate); false with the form's message and the layer's refusal.
bool Read_Line_Items(const Block& b, int k, std::initializer_list<reading::Item> items, std::string_view message)
{
    const std::string line = b.Line(k);
    std::string refusal = reading::Read_Items(b.Record_Of(k, text::Trimmed(line)), items);
    if (refusal.empty()) return true;
    Refusal_Text() = std::move(refusal);
    return Fail(message);
}

// The time inversion of an operator: a whole number, read through the layer.
bool Read_Time_Inversion(const Block& b, int k, std::string_view word, int& time)
{
    // Only the detailed reason is stored here; Mag_Error is left to the caller, whose message
    // quotes the whole line.
    const std::string why = reading::Number_Problem(word, time);
    if (why.empty()) return true;
    Refusal_Text() = reading::Refusal(b.Record_Of(k, ""), 0, "time inversion", word, why);
    return false;
}

// The line cut before a "!" that is past its first column.
std::string Without_Comment(const std::string& line)
{
    // A "!" in the first column leaves the line as it is, since Explicit_Form steps over such
    // lines itself. The cut line is padded back to its width.
    const std::size_t p = line.find('!');
    if (p == std::string::npos || p == 0) return line;
    return text::Pad(line.substr(0, p), line.size());
}

bool Read_Vectors(const Block& b, int& current, const char* header, int n, std::vector<math3d::Vec3_SP>& out,
                  std::size_t offset, const char* missing)
{
    int h = 0;
    for (int k = current; k <= b.last; ++k)
        if (text::Index(b.Line(k), header) > 0) {
            h = k;
            break;
        }
    if (h == 0) return Fail(missing);
    for (int k = 1; k <= n; ++k) {
        math3d::Vec3_SP& v = out[offset + static_cast<std::size_t>(k - 1)];
        if (!Read_Line_Items(b, h + k, {{v[0], "x"}, {v[1], "y"}, {v[2], "z"}},
                             " Error reading a translation vector in line: " + std::string(text::Trimmed(b.Line(h + k)))))
            return false;
    }
    current = h + n + 1;
    return true;
}

// Reads the block in one pass from top to bottom: the symbol line, the labelled lines up to the
// counts, the translations, then nsym operators. These fill the first nsym places of the lists,
// and the rest is generated from them. On a refusal the record stays partly filled.
bool Explicit_Form(const Block& b, Magnetic_Space_Group_Type& g, bool uvw_asked)
{
    const std::string head = b.Line(b.first);
    const std::size_t i = text::Index(head, "Magnetic Space");
    if (i == 0) return Fail(No_Symbol);
    const std::size_t j = text::Index(head, "number:");
    // Positions from text::Index count from 1, and 0 means not found; hence the j - 1 for the
    // length of the text before the label.
    g.BNS_Symbol = text::Trimmed(j > 1 ? head.substr(0, j - 1) : std::string());
    // The number ends at the arrow "<--" before "Magnetic Space", however many blanks stand
    // around it: the arrow is no part of it.
    // "number:" written with no number after it: the number left out.
    if (j > 0 && i >= j + 7) {
        std::string after = Columns_Of(head, j + 7, i - 1);
        if (const std::size_t arrow = after.find('<'); arrow != std::string::npos) after.resize(arrow);
        if (text::Is_Blank(after)) {
            Refusal_Text() = reading::Refusal(b.Record_Of(b.first, ""), 0, "BNS number", "number:", "stands with no number after it");
            return Fail(" The number of the Magnetic Space Group in the PCR file is not one");
        }
    }
    if (i >= j + 11) {
        std::string number = Columns_Of(head, j + 7, i - 1);
        if (const std::size_t arrow = number.find('<'); arrow != std::string::npos) number.resize(arrow);
        g.BNS_Number = text::Trimmed(number);
        // The BNS number is two whole numbers and a point between (2.7): a number as written.
        const std::string_view bns = text::Trimmed(number);
        // For "15.85" the parts 15 and 85 are checked separately, as one real number would not
        // tell 15.8 from 15.80. The text is stored in BNS_Number before this check, so a refused
        // one is still in the record.
        const std::size_t point = bns.find('.');
        int part = 0;
        if (!bns.empty() && (point == std::string_view::npos ||
                             !reading::Number_Problem(bns.substr(0, point), part, reading::Positive_Range).empty() ||
                             !reading::Number_Problem(bns.substr(point + 1), part, reading::Positive_Range).empty())) {
            Refusal_Text() = reading::Refusal(b.Record_Of(b.first, ""), 0, "BNS number", bns,
                                              "is not a number of a magnetic group (two whole numbers and a point)");
            return Fail(" The number of the Magnetic Space Group in the PCR file is not one");
        }
    }

    if (b.last < b.first + 1) return Fail(No_Operators);
    int nsym = 0, cen = 0, n_clat = 0, n_ant = 0;
    int current = 0;
    // The labelled lines may come in any order, but only those before the N_Clat line are seen,
    // because the loop ends there.
    for (int k = b.first + 1; k <= b.last; ++k) {
        const std::string line = b.Line(k);
        // The number added to a label's position is the label's length, here 22, so the field
        // starts in the column right after the colon.
        if (const std::size_t t = text::Index(line, "Transform to standard:"); t > 0)
            g.Trn_To_Standard = Columns_Of(line, t + 22, Columns);
        if (const std::size_t p = text::Index(line, "Parent Space Group:"); p > 0) {
            if (const std::size_t n = text::Index(line, "IT_number:"); n > 0) {
                g.Parent_Symbol = Columns_Of(line, p + 19, n - 1);
                int number = 0;
                g.Parent_Number = Read_Free_Integer(Columns_Of(line, n + 10, Columns), number) ? number : 0;
            } else {
                g.Parent_Symbol = Columns_Of(line, p + 19, Columns);
            }
        }
        if (const std::size_t q = text::Index(line, "Transform from Parent:"); q > 0)
            g.Trn_From_Parent = Columns_Of(line, q + 22, Columns);
        if (text::Index(line, "N_Clat") > 0) {
            const std::string numbers = b.Line(k + 1);
            if (!Read_Line_Items(b, k + 1, {{nsym, "Nsym"}, {cen, "Cen"}, {n_clat, "N_Clat"}, {n_ant, "N_Ant"}},
                                 " Error reading Nsym, Cen, N_Clat and N_Ant in line: " + std::string(text::Trimmed(numbers))))
                return false;
            current = k + 2;
            break;
        }
    }
    if (current == 0 || nsym == 0) return Fail(No_Operators);
    if (nsym < 0 || nsym > Max_Nsym || n_clat < 0 || n_ant < 0 || n_clat + n_ant >= Max_Translations)
        return Fail(io::Format("(a,4i5)", {" Wrong numbers of operators or translations in the PCR file:", nsym, cen,
                                           n_clat, n_ant}));

    // Num_Centring counts the zero translation, which the file does not list; Num_Anti_Centring
    // has no such extra element.
    g.Num_Centring = n_clat + 1;
    g.Centring_Vectors.assign(static_cast<std::size_t>(n_clat + 1), math3d::Vec3_SP{0.0f, 0.0f, 0.0f});
    g.Num_Anti_Centring = 0;
    if (n_ant >= 1) {
        g.Anti_Centring_Vectors.assign(static_cast<std::size_t>(n_ant), math3d::Vec3_SP{0.0f, 0.0f, 0.0f});
        g.Num_Anti_Centring = n_ant;
        g.Mag_Type = 4;
    }
    // Cen is 2 for a centric group with the inversion at the origin; every other value is an
    // acentric one.
    g.Centring_Kind = cen == 2 ? 2 : 1;
    // Centring_Kind is used as a factor here, which works because this function sets only 1 or 2.
    // With nsym = 4, a centric group, one centring and two anti-centrings this is 4 * 2 * (2 + 2)
    // = 32. The generating loops at the end write by index and rely on exactly this size.
    const std::size_t n = static_cast<std::size_t>(nsym * g.Centring_Kind * (g.Num_Centring + g.Num_Anti_Centring));
    g.Multiplicity = static_cast<std::int32_t>(n);
    g.Num_Reduced_Ops = nsym;
    g.Op_Symbols.resize(n);
    g.Ops.resize(n);
    g.MOp_Symbols.resize(n);
    g.MOps.resize(n);

    // "Centring vectors" is also part of the text "Anti-Centring vectors", so the centrings must
    // stand first in the block and be read first. Offset 1 keeps the zero translation in element
    // 0.
    if (n_clat >= 1 && !Read_Vectors(b, current, "Centring vectors", n_clat, g.Centring_Vectors, 1,
                                     " 'Centring vectors' line is not provided in the PCR file! "))
        return false;
    if (n_ant >= 1 && !Read_Vectors(b, current, "Anti-Centring vectors", n_ant, g.Anti_Centring_Vectors, 0,
                                    " 'Anti-Centring vectors' line is not provided in the PCR file! "))
        return false;

    // The layout of the operator lines, from the first of them.
    int k = current;
    while (k <= b.last && b.Line(k)[0] == '!') ++k;
    const std::string first_op = Without_Comment(b.Line(k));
    std::array<std::string, 10> words;
    for (auto& w : words) w.assign(40, ' ');
    int count = 0;
    strings::Split_Words(first_op, words, count);
    if (count < 2 || count > 4) return Fail(" Error in Shubnikov operator: " + std::string(text::Trimmed(first_op)));
    // Kept apart because count is overwritten for each operator line. Counting the leading number,
    // 2 words are an operator ending in its time inversion ("1 x,y,z,+1"), 3 are operator and
    // moment, 4 are operator, moment and time inversion.
    const int layout = count;
    // The notation is decided once, from the first operator line, and applied to all of them, so
    // the lines of a block must not mix notations.
    const bool u_notation = first_op.find_first_of("uU") != std::string::npos;
    const bool mx_notation = !u_notation && (text::Index(first_op, "mx") > 0 || text::Index(first_op, "MX") > 0);
    // A notation asked for by the caller changes only the texts produced; moments written with
    // mx,my,mz are still read as such.
    const bool mx_texts = mx_notation && !uvw_asked;
    g.MxMyMz_Notation = mx_texts;

    int op = 0;
    for (; k <= b.last; ++k) {
        const std::string raw = b.Line(k);
        if (raw[0] == '!') continue;
        const std::string line = Without_Comment(raw);
        // The first word is dropped even when blanks come before it, as in "  1 x,y,z,+1".
        const std::size_t word = line.find_first_not_of(' ');
        const std::size_t blank = word == std::string::npos ? std::string::npos : line.find(' ', word);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank);
        // Text after the last expected operator is not looked at.
        if (++op > nsym) break;
        const std::size_t e = static_cast<std::size_t>(op - 1);
        for (auto& w : words) w.assign(40, ' ');
        strings::Split_Words(rest, words, count);
        int time = 0;
        bool time_read = true;
        if (layout == 2) {
            // The last comma separates the time inversion: "x,-y,z+1/2,-1" gives the operator
            // "x,-y,z+1/2" and -1.
            const std::size_t c = rest.rfind(',');
            g.Op_Symbols[e] = c == std::string::npos ? rest : rest.substr(0, c);
            time_read = c != std::string::npos && Read_Time_Inversion(b, k, text::Trimmed(rest.substr(c + 1)), time);
        } else {
            g.Op_Symbols[e] = words[0];
            g.MOp_Symbols[e] = words[1];
            if (layout == 4) time_read = Read_Time_Inversion(b, k, text::Trimmed(words[2]), time);
        }
        if (!time_read) return Fail(" Error reading the time inversion in line: " + std::string(text::Trimmed(raw)));
        // Provisional: the value is used below only when the line has no moment in a known
        // notation, and is then replaced by the sign found while the operator text is built.
        g.MOps[e].Phase = static_cast<float>(time);

        symmetry::Read_Xyz_Operator(g.Op_Symbols[e].str(), 1, g.Ops[e].Rot, &g.Ops[e].Tr);
        math3d::Mat3_I moment{};
        float phase = 0.0f;
        // The added ",0.0" supplies the phase that the reader takes after the three moment
        // components; the phase read back is not used.
        if (u_notation) {
            symmetry::Read_Msym_Operator(std::string(g.MOp_Symbols[e].trimmed()) + ",0.0", moment, phase);
        } else if (mx_notation) {
            // Brings the text to the u,v,w form: in "-mx,my,-mz" each m becomes a blank and x,y,z
            // become u,v,w, and without the blanks "-u,v,-w" is left.
            std::string t(g.MOp_Symbols[e].trimmed());
            for (char& c : t) {
                if (c == 'm' || c == 'M') c = ' ';
                else if (c == 'x' || c == 'X') c = 'u';
                else if (c == 'y' || c == 'Y') c = 'v';
                else if (c == 'z' || c == 'Z') c = 'w';
            }
            symmetry::Read_Msym_Operator(std::string(text::Trimmed(strings::Remove_Blanks(t))) + ",0.0", moment, phase);
        } else {
            // A magnetic moment is an axial vector, so it turns with det(R) * time * R. For the
            // mirror x,y,-z with time inversion +1 the determinant is -1 and the moment goes to
            // -u,-v,w: the component along the normal is kept.
            const int s = math3d::Determinant_3x3_I(g.Ops[e].Rot) * static_cast<int>(std::lround(g.MOps[e].Phase));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) moment[r][c] = s * g.Ops[e].Rot[r][c];
        }
        g.MOps[e].Rot = moment;
        std::string text(132, ' ');
        int sign = 1;
        symmetry::Build_Magnetic_Op_String(g.Ops[e].Rot, moment, g.Ops[e].Tr, text, mx_texts, &sign);
        g.MOps[e].Phase = static_cast<float>(sign);
        const std::string_view t = text::Trimmed(text);
        // The built text separates its parts by blanks in this form, and the moment is the second
        // part.
        if (mx_texts) {
            const std::size_t b1 = t.find(' ');
            const std::size_t b2 = t.find(' ', b1 + 1);
            g.MOp_Symbols[e] = t.substr(b1 + 1, b2 - b1 - 1);
        } else {
            // Here the moment follows the semicolon, and the last character of the text is left
            // out: from ";u,v,w)" remains "u,v,w".
            const std::size_t c = t.find(';');
            g.MOp_Symbols[e] = t.substr(c + 1, t.size() - c - 2);
        }
    }

    // The full list: inversions, then the centred copies, then the anti-translated ones.
    std::size_t next = static_cast<std::size_t>(nsym);
    // The number of operators that every translation is applied to; it is doubled below when the
    // inversion is at the origin.
    std::size_t nbase = next;
    // Writes the operator at place next and moves next on. rot may refer to an element of g.Ops
    // itself, so the lists must not be resized while this runs.
    const auto add = [&](std::size_t j, const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr, int moment_sign) {
        g.Ops[next].Rot = rot;
        // Sums with a centring can leave the cell: 3/4 + 1/2 = 5/4 is stored as 1/4.
        g.Ops[next].Tr = mathgen::Reduce_Into_Unit_Cell(tr);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) g.MOps[next].Rot[r][c] = moment_sign * g.MOps[j].Rot[r][c];
        g.MOps[next].Phase = static_cast<float>(moment_sign) * g.MOps[j].Phase;
        std::string xyz(40, ' '), uvw(40, ' ');
        symmetry::Build_Xyz_String(g.Ops[next].Rot, g.Ops[next].Tr, xyz);
        symmetry::Build_Xyz_String(g.MOps[next].Rot, math3d::Vec3_SP{}, uvw);
        g.Op_Symbols[next] = xyz;
        g.MOp_Symbols[next] = Xyz_To_Moment_Symbol(uvw, g.MxMyMz_Notation);
        ++next;
    };
    if (cen == 2) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(nsym); ++j) {
            math3d::Mat3_I rot{};
            math3d::Vec3_SP tr{};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) rot[r][c] = -g.Ops[j].Rot[r][c];
                tr[r] = -g.Ops[j].Tr[r];
            }
            // The moment sign stays +1, because the inversion leaves an axial vector unchanged.
            add(j, rot, tr, 1);
        }
        // From here the inverted operators are translated too.
        nbase = next;
    }
    // Starts at 1, as the zero translation in element 0 would repeat the operators already there.
    // Only the first nbase are copied, never a copy.
    for (std::size_t c = 1; c < g.Centring_Vectors.size(); ++c)
        for (std::size_t j = 0; j < nbase; ++j) {
            const auto& t = g.Ops[j].Tr;
            const auto& v = g.Centring_Vectors[c];
            add(j, g.Ops[j].Rot, {t[0] + v[0], t[1] + v[1], t[2] + v[2]}, 1);
        }
    // Time reversal comes with these translations, so moment and Phase change sign. In the example
    // of 32 operators the list grows from 8 to 16 by the centring and to 32 by the two
    // anti-centrings. Complete_Magnetic_Group_From_Ops uses the other order, anti-translations
    // before centrings.
    for (const auto& v : g.Anti_Centring_Vectors)
        for (std::size_t j = 0; j < nbase; ++j) {
            const auto& t = g.Ops[j].Tr;
            add(j, g.Ops[j].Rot, {t[0] + v[0], t[1] + v[1], t[2] + v[2]}, -1);
        }
    return true;
}

// Takes only the identifier, the setting and the parent from up to four lines at fixed places, and
// leaves the operators to Set_Magnetic_Group_BNS.
bool Database_Form(const Block& b, Magnetic_Space_Group_Type& g)
{
    const std::string head = b.Line(b.first);
    if (text::Index(head, "Magnetic Space") == 0) return Fail(No_Symbol);
    const std::string symbol = head.substr(0, std::min<std::size_t>(head.find(' '), 20));
    const std::string second = b.Line(b.first + 1);
    if (text::Index(second, "Transform from standard:") == 0)
        return Fail(" The transformation from standard is needed even if it is: a,b,c;0,0,0 ");
    // The text from column 26 up to "<--", or up to its first blank when there is none.
    const auto field = [](const std::string& line, std::size_t from) {
        if (const std::size_t arrow = text::Index(line, "<--"); arrow > 0) return Columns_Of(line, from, arrow - 1);
        const std::string tail = Columns_Of(line, from, Columns);
        return tail.substr(0, tail.find(' '));
    };
    // The label has 24 characters and a blank follows it, so the value starts in column 26 when
    // the label starts in column 1.
    const std::string setting = field(second, 26);
    std::string parent;
    const std::string third = b.Line(b.first + 2);
    const std::size_t it = text::Index(third, "IT_number:");
    if (text::Index(third, "Parent space group:") > 0 && it > 0) {
        parent = std::string(text::Trimmed(Columns_Of(third, 20, it - 1)));
        // The parent's number is taken only when an arrow marks its end, and the transformation
        // only after a number, which keeps the order symbol, number, transformation that
        // Set_Magnetic_Group_BNS expects.
        if (const std::size_t arrow = text::Index(third, "<--"); arrow > 0) {
            parent += " " + Columns_Of(third, it + 10, arrow - 1);
            const std::string fourth = b.Line(b.first + 3);
            if (text::Index(fourth, "Transform from Parent:") == 1) parent += "  " + field(fourth, 23);
        }
    }
    // Without a parent the argument is left out altogether, so that the parent is taken from the
    // labels of the database.
    if (text::Is_Blank(parent)) Set_Magnetic_Group_BNS(symbol, setting, g);
    else Set_Magnetic_Group_BNS(symbol, setting, g, parent);
    // Set_Magnetic_Group_BNS clears Mag_Error on entry, so the flag tells of this call alone.
    return !Mag_Error;
}

}  // namespace

// The reference is to the shared text, which the next Set_Magnetic_Group_From_Pcr empties; copy it
// to keep it. It is also empty after failures that have only a Mag_Error message, such as a
// missing symbol line.
const std::string& Magnetic_Group_Refusal() { return Refusal_Text(); }

void Set_Magnetic_Group_From_Pcr(std::span<const std::string> lines, int first, int last,
                                 Magnetic_Space_Group_Type& MGp, std::string_view mode,
                                 std::optional<std::string_view> notation, const Group_Lines_Source& source)
{
    MGp = Magnetic_Space_Group_Type{};
    Reset_Magnetic_Space_Group(MGp);
    Refusal_Text().clear();
    // Only the first 8 characters count, the length of "database", so a longer word beginning with
    // it selects the same form.
    std::string m(text::Trimmed(strings::L_Case(mode.substr(0, std::min<std::size_t>(mode.size(), 8)))));
    const Block b{lines, first, last, source};
    // A line with the transformation from standard belongs to the database form, and its presence
    // overrides whatever mode was asked for.
    if (m != "database")
        for (int k = first; k <= last; ++k)
            if (text::Index(strings::L_Case(b.Line(k)), "transform from standard:") > 0) {
                m = "database";
                break;
            }
    if (m == "pcr") {
        // Only the presence of notation matters here; its text is not examined.
        Explicit_Form(b, MGp, notation.has_value());
    } else if (m == "kvf") {
        io::Write_Formatted(io::Console_Out, "(a)", {" => KVF file not yet implemented!"});
    } else if (m == "database") {
        Database_Form(b, MGp);
    }
}

// Exchanges the letters of an operator text and drops its blanks, padding included: "-x,y,-z"
// becomes "-mx,my,-mz" or "-u,v,-w". Only lower-case x, y and z are exchanged.
std::string Xyz_To_Moment_Symbol(std::string_view text, bool mxmymz)
{
    std::string out;
    for (const char c : text) {
        if (c == 'x') out += mxmymz ? "mx" : "u";
        else if (c == 'y') out += mxmymz ? "my" : "v";
        else if (c == 'z') out += mxmymz ? "mz" : "w";
        else if (c != ' ') out += c;
    }
    return out;
}

}  // namespace halvane::magnetic
