// The command file as Quenmap writes and reads it.
#include "fourier/gui/input_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <filesystem>
#include <limits>

#include "fourier/console/fourier_job.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/text_lines.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace fs = std::filesystem;
namespace rd = halvane::reading;

namespace {

// Both the width a Title line is padded to on writing and the limit handed to Name_Problem on
// reading, so the two sides must change together; Symbol_Length does the same for the space group.
constexpr std::size_t Title_Length = 80;
constexpr std::size_t Symbol_Length = 20;
constexpr std::string_view Empty_Title = " !****  Fourier Maps Calculations Program ****!";

// The two-character names of Column_Order's quantities, in its order.
constexpr std::array<std::string_view, 9> Column_Names = {"h ", "k ", "l ", "fo", "fc", "si", "ph", "a ", "b "};
// Indexed by Fourier_Kind - 1, so the order must follow the numbers that Reader::Fourier stores:
// kind 4 writes " Fourier patterson fosq", which reads back as "patt" then "fosq", again 4.
constexpr std::array<std::string_view, 6> Kind_Lines = {" Fourier fobs", " Fourier fcalc", " Fourier difference",
                                                        " Fourier patterson fosq", " Fourier patterson fcsq", " Fourier aabb"};

// The result has exactly width characters: a longer s is cut, a shorter one filled with blanks.
// Key_Of and Form compare such fixed-width keys.
std::string Padded(std::string_view s, std::size_t width)
{
    std::string t(s.substr(0, std::min(width, s.size())));
    t.resize(width, ' ');
    return t;
}

// Works on the names alone, without looking at the disk. With dir "/data/job", "/data/job/a.fou"
// becomes "a.fou" and "/data/x/a.fou" becomes "../x/a.fou". A name already relative, or one with
// no path from dir, comes back only trimmed.
std::string Relative_Name(std::string_view name, std::string_view dir)
{
    const std::string trimmed(text::Trimmed(name));
    const fs::path p(trimmed);
    if (dir.empty() || !p.is_absolute()) return trimmed;
    const fs::path r = p.lexically_relative(fs::path(std::string(dir)));
    return r.empty() ? trimmed : r.string();
}

// The reverse of Form: order[q] holds the position from 1 of quantity q, 0 for an absent one, so
// the quantities are sought position by position. {1,2,3,4,5,0,6,0,0} gives "h k l fo fc ph".
std::string Column_Text(const std::array<int, 9>& order)
{
    std::string t(Name_Length, ' ');
    std::size_t at = 0;
    for (int p = 1; p <= 9; ++p)
        for (std::size_t q = 0; q < Column_Names.size(); ++q)
            if (order[q] == p) {
                t.replace(at, 2, Column_Names[q]);
                // A one-letter name carries its separating blank as its second character, so it
                // moves on by 2; a two-letter name needs a blank after it and moves on by 3.
                at += Column_Names[q][1] == ' ' ? 2 : 3;
            }
    const std::string_view trimmed = text::Trimmed(t);
    // With no position set, a default layout is written instead of a bare Form line, which
    // Reader::Form refuses.
    return trimmed.empty() ? "h k l fo fc phase" : std::string(trimmed);
}

// A number as the line's format writes it, with the decimals that give it back.
std::string Given_Number(float v, int width, int decimals)
{
    std::string text = io::Format(Kept_Number_Format(v, width, decimals), {v});
    // Stars mean the number outgrew its field. In (f8.4) only three places stand before the point,
    // so 123456.5 overflows; twelve more places hold it, and the spare blanks are then taken off,
    // giving " 123456.5000".
    if (text.find('*') != std::string::npos) text = " " + Left_Adjusted(io::Format(Kept_Number_Format(v, width + 12, decimals), {v}));
    // Numbers are joined with nothing between them, and one like 120.1234 fills all of f8.4, so a
    // blank in front is needed to keep it apart from its neighbour.
    return text.starts_with(' ') ? text : " " + text;
}

std::string Given_Numbers(std::span<const float> values, int width, int decimals)
{
    std::string t;
    for (float v : values) t += Given_Number(v, width, decimals);
    return t;
}

// ---- Reading

using fourier::Take_Word;

// The first four characters of a word in lower case, blank-padded.
std::string Key_Of(std::string_view word) { return strings::L_Case(Padded(word, 4)); }

// The numbers of a line as fourier's own reader takes them.
using Numbers = fourier::Line_Numbers;
Numbers Numbers_Of(std::string_view rest) { return fourier::Read_Numbers(rest); }

// Run before each reading, so a job without, say, a Grid or List line does not inherit the
// previous job's values. The atoms are not cleared here: Read_Into replaces them after the
// reading.
void Reset_Input_Fields(Map_Model& m)
{
    m.Cell.Cell_Lengths = {};
    m.Cell.Cell_Angles = {};
    m.Spg_Symbol.clear();
    m.Fourier_Kind = 1;
    m.Grid = {};
    m.F000 = 0.0f;
    m.Scale = 1.0f;
    m.S_Min = m.S_Max = m.Sigma_Cut = 0.0f;
    m.Column_Order = {};
    m.List_Mode = 0;
    m.List_Dist = {};
    m.List_Dist_Given = 3;
    m.N_Peaks = 0;
    m.Reflection_File.clear();
    m.Atom_File.clear();
    m.Binary_File.clear();
    m.Binary_Output = false;
}

// Used only to count commands; the work for a key is chosen in Command, so a new keyword belongs
// in both. "end " is left out, hence a file holding nothing but End counts as having no command.
constexpr std::array<std::string_view, 13> Keys = {"titl", "cell", "f000", "spgr", "atom", "four", "tran",
                                                  "refl", "grid", "form", "file", "scan", "list"};

// One pass over the lines of a file, storing into the model as it goes. It keeps references to
// both the file and the model, so they must outlive it. A line that is refused ends the pass, and
// the values of earlier lines stay stored.
class Reader {
public:
    Reader(const rd::Text_File& f, Map_Model& m) : f_(f), m_(m) {}

    // "" when the commands read, else the refusal of the first malformed line, naming the file,
    // the line and the item or word.
    std::string Run()
    {
        while (next_ < f_.lines.size()) {
            // Whole lines, as fourier reads them: a file name deeper than a line of 120 stays whole.
            const int number = static_cast<int>(++next_);
            std::string line = Left_Adjusted(f_.lines[next_ - 1]);
            // Blank lines and "!" lines are passed over, which covers the headings and spacers
            // that Command_File_Lines writes.
            if (line.empty() || line[0] == '!') continue;
            const std::string key = Key_Of(line);
            // The key is blank-padded to four characters, so "End" in any case stops the reading
            // while "ending" (key "endi") does not. Lines after it are not looked at.
            if (key == "end ") return {};
            // An unknown word is no error, as Command returns "" for it; this count is how
            // Read_Job_Lines tells a job from some other text.
            if (std::find(Keys.begin(), Keys.end(), key) != Keys.end()) ++commands;
            Take_Word(line);
            line = std::string(text::Trimmed(line));
            if (std::string why = Command(key, {f_.name, number, line}); !why.empty()) {
                // next_ rather than number, because Transform may have gone on to a later line:
                // the failed line is then the matrix row, not the "tran" line above it.
                failed_line = next_;
                return why;
            }
        }
        return {};
    }

    // Collected here because the model's list is allocated in one go, once the count is known.
    std::vector<halvane::atoms::Atom_Type> atoms;
    int commands = 0;             // lines of a keyword fourier knows
    std::size_t failed_line = 0;  // from 1, the malformed line that ended the reading

private:
    // Values after the keyword (and after the word that follows it, with skip): every required
    // one there and whole, none past them.
    static std::string Values(const rd::Record& r, std::initializer_list<rd::Item> items, std::size_t skip = 0)
    {
        rd::Record rest = r;
        if (skip > 0) {
            const std::vector<rd::Word> w = rd::Words(r.text);
            // Word columns count from 1 and substr from 0. For "sran 0.1 0.5" with skip 1, the
            // second word starts at column 6, so the text from offset 5, "0.1 0.5", is read. With
            // too few words the text becomes empty and a required item is reported missing.
            const std::size_t at = w.size() > skip ? static_cast<std::size_t>(w[skip].column - 1) : r.text.size();
            rest.text = r.text.substr(at);
        }
        return rd::Read_Items(rest, items, {}, true);
    }

    // key must be the lower-case, four-character form from Key_Of, and r the text after the
    // keyword. Returns "" both for a line taken and for a key it does not know.
    std::string Command(const std::string& key, const rd::Record& r)
    {
        const std::string rest(r.text);
        constexpr rd::Range Angle{0.0, 180.0, "0 to 180"};
        if (key == "titl") {
            if (std::string why = rd::Name_Problem(r, "title", rest, Title_Length); !why.empty()) return why;
            // A Title line without text still gives the model a title.
            m_.Title = rest.empty() ? std::string(Empty_Title) : rest;
        } else if (key == "cell") {
            auto& l = m_.Cell.Cell_Lengths;
            auto& a = m_.Cell.Cell_Angles;
            return Values(r, {{l[0], "a", rd::Positive_Range}, {l[1], "b", rd::Positive_Range}, {l[2], "c", rd::Positive_Range},
                              {a[0], "alpha", Angle}, {a[1], "beta", Angle}, {a[2], "gamma", Angle}});
        } else if (key == "f000") {
            // Read through locals, so a refused line changes neither field. Both values are
            // optional: "F000 50" sets F000 to 50 and leaves Scale as it was, while a bare "F000"
            // sets F000 to 0.
            float f000 = 0.0f, scale = m_.Scale;
            if (std::string why = Values(r, {{f000, "F000", {}, true}, {scale, "scale", {}, true}}); !why.empty()) return why;
            m_.F000 = f000;
            m_.Scale = scale;
        } else if (key == "spgr") {
            // The whole rest of the line is the symbol, so one with blanks inside, such as "P
            // 21/c", is kept entire.
            if (std::string why = rd::Name_Problem(r, "symbol", rest, Symbol_Length); !why.empty()) return why;
            m_.Spg_Symbol = rest;
        } else if (key == "atom") {
            return Atom(r);
        } else if (key == "four") {
            // This kind of line has no refusal: a word that Fourier does not know leaves the kind
            // unchanged.
            Fourier(rest);
        } else if (key == "tran") {
            return Transform(r);
        } else if (key == "refl") {
            return Limits(r);
        } else if (key == "grid") {
            constexpr rd::Range Points{1, 1 << 20, "1 to 1048576"};
            return Values(r, {{m_.Grid[0], "nx", Points}, {m_.Grid[1], "ny", Points}, {m_.Grid[2], "nz", Points}});
        } else if (key == "form") {
            return Form(r);
        } else if (key == "file") {
            File(rest);
        } else if (key == "scan") {
            return Values(r, {{m_.N_Peaks, "peaks"}});
        } else if (key == "list") {
            return List(r);
        }
        return {};
    }

    // Takes a label, three coordinates and an optional occupancy. The atom is added only when the
    // whole line has been accepted.
    std::string Atom(const rd::Record& r)
    {
        const std::vector<rd::Word> w = rd::Words(r.text);
        if (w.empty()) return rd::Missing_Item_Refusal(r, 1, "label");
        const std::string_view label = w[0].text;
        // Catches a line whose label was forgotten: in "atom 0.1 0.2 0.3" the first coordinate
        // would otherwise be taken for the label.
        if (rd::Meant_As_Number(label)) return rd::Refusal(r, 1, "label", label, "is a number, not a label");
        if (std::string why = rd::Name_Problem(r, "label", label, 4); !why.empty()) return why;
        halvane::atoms::Atom_Type a;
        halvane::atoms::Init_Atom(a);
        float occ = 0.0f;  // none given: fourier's own
        if (std::string why = Values(r, {{a.X[0], "x"}, {a.X[1], "y"}, {a.X[2], "z"}, {occ, "occupancy", {}, true}}, 1);
            !why.empty())
            return why;
        // Checked after the values, so a malformed line past the limit of Max_Input_Atoms is still
        // refused, while a well-formed one is dropped without a message.
        if (atoms.size() >= static_cast<std::size_t>(Max_Input_Atoms)) return {};
        a.Label = label;
        std::string symbol(2, ' ');
        halvane::scattering::Get_Chemical_Symbol(std::string(label), symbol);
        a.Chem_Symbol = symbol;
        a.Active = true;
        // With no occupancy on the line this stays 0, and Command_File_Lines writes only
        // occupancies above 0, so the atom goes back to the file without one too.
        a.Occ = occ;
        atoms.push_back(a);
        return {};
    }

    void Fourier(std::string rest)
    {
        const std::string word = Key_Of(Take_Word(rest));
        if (word == "fobs") m_.Fourier_Kind = 1;
        else if (word == "fcal") m_.Fourier_Kind = 2;
        else if (word == "diff") m_.Fourier_Kind = 3;
        else if (word == "aabb" || word == "user") m_.Fourier_Kind = 6;
        else if (word == "patt") {
            // "patterson" says nothing by itself: without "fosq" or "fcsq" after it, the kind set
            // before stands.
            const std::string second = Key_Of(Take_Word(rest));
            if (second == "fosq") m_.Fourier_Kind = 4;
            if (second == "fcsq") m_.Fourier_Kind = 5;
        }
    }

    // The matrix is checked and dropped: the model keeps none. Its nine numbers stand on the
    // line, or three there and three on each of the next two lines, or three on each of the
    // next three.
    std::string Transform(const rd::Record& r)
    {
        const std::vector<rd::Word> w = rd::Words(r.text);
        // Other "tran" lines are passed over unchecked.
        if (w.empty() || Key_Of(w[0].text) != "matr") return {};
        std::array<float, 9> v{};
        // The word "matr" itself is not counted, so "matr 1 0 0" gives 3.
        const std::size_t given = w.size() - 1;
        if (given != 0 && given != 3 && given != 9)
            return rd::Where(r.file, r.line) + ": \"" + std::string(r.text) + "\" holds " + std::to_string(given) +
                   " numbers where a matrix line holds 0, 3 or 9";
        const auto row = [&](const rd::Record& line, std::size_t skip, std::size_t first) {
            return Values(line, {{v[first], "row value 1"}, {v[first + 1], "row value 2"}, {v[first + 2], "row value 3"}}, skip);
        };
        if (given == 9)
            return Values(r, {{v[0]}, {v[1]}, {v[2]}, {v[3]}, {v[4]}, {v[5]}, {v[6]}, {v[7]}, {v[8]}}, 1);
        if (given == 3)
            if (std::string why = row(r, 1, 0); !why.empty()) return why;
        // given / 3 rows are already read: with 3 numbers on the line k starts at 1 and two more
        // lines follow, with 0 it starts at 0 and three follow.
        for (std::size_t k = given / 3; k < 3; ++k) {
            if (next_ >= f_.lines.size())
                return "The file " + f_.name + " ends before row " + std::to_string(k + 1) + " of the matrix of its line " +
                       std::to_string(r.line);
            // Moving next_ on keeps Run from taking the rows for commands. The lines are used just
            // as they come, so a blank line between two rows is refused as a row without its
            // values.
            const std::size_t index = next_++;
            if (std::string why = row(rd::Line_Of(f_, index), 0, 3 * k); !why.empty()) return why;
        }
        return {};
    }

    std::string Limits(const rd::Record& r)
    {
        const std::vector<rd::Word> w = rd::Words(r.text);
        const std::string word = w.empty() ? std::string() : Key_Of(w[0].text);
        if (word == "sran") {
            float a = 0, b = 0;
            if (std::string why = Values(r, {{a, "from"}, {b, "to"}}, 1); !why.empty()) return why;
            // The two limits may stand in either order: "srange 0.5 0.1" stores S_Min 0.1 and
            // S_Max 0.5.
            m_.S_Max = std::max(a, b);
            m_.S_Min = std::min(a, b);
        } else if (word == "smax" || word == "smin" || word == "sigm") {
            // The nested choice yields the model's field itself, not a copy, so the value read
            // lands there directly.
            return Values(r, {{word == "smax" ? m_.S_Max : word == "smin" ? m_.S_Min : m_.Sigma_Cut, w[0].text}}, 1);
        }
        return {};
    }

    std::string Form(const rd::Record& r)
    {
        const std::vector<rd::Word> w = rd::Words(r.text);
        if (w.empty()) return rd::Missing_Item_Refusal(r, 1, "column");
        // Each Form line starts afresh, so the last one in the file decides the whole layout.
        m_.Column_Order = {};
        for (std::size_t i = 0; i < std::min<std::size_t>(w.size(), 15); ++i) {
            // Two characters decide: "phase" becomes "ph" and "sigma" becomes "si", while "h" is
            // padded to "h ". Unknown words still take up a position, so the columns after them
            // keep their numbers.
            const std::string name = strings::L_Case(Padded(w[i].text, 2));
            for (std::size_t q = 0; q < Column_Names.size(); ++q)
                if (name == Column_Names[q]) m_.Column_Order[q] = static_cast<int>(i) + 1;
        }
        return {};
    }

    void File(std::string rest)
    {
        const std::string word = Key_Of(Take_Word(rest));
        const std::string name = fourier::File_Name_Of(rest);
        // The key is four characters wide, so the three-letter words are compared with their
        // padding blank.
        if (word == "bin ") {
            if (!name.empty()) {
                m_.Binary_File = name;
                if (m_.Binary_File.find('.') == std::string::npos) m_.Binary_File += ".bin";
            }
            // Set even without a name: a bare "file bin" asks for the binary output and leaves
            // Binary_File alone.
            m_.Binary_Output = true;
        } else if (word == "fou ") m_.Reflection_File = name;
        else if (word == "atom") m_.Atom_File = name;
    }

    // "list atom", or "list dist" with none, two or three distances.
    std::string List(const rd::Record& r)
    {
        const std::vector<rd::Word> w = rd::Words(r.text);
        const std::string word = w.empty() ? std::string() : Key_Of(w[0].text);
        // List_Mode is a pair of bits, 1 for atoms and 2 for distances, so both lines in one file
        // add up to 3 in either order.
        if (word == "atom") m_.List_Mode |= 1;
        else if (word == "dist") {
            m_.List_Mode |= 2;
            const std::size_t given = w.size() - 1;
            if (given == 0) {
                // Zero given is remembered, so that the line is written back as a bare "List
                // dist".
                m_.List_Dist_Given = 0;
                return {};
            }
            std::array<float, 3> d{};
            // The second distance is required once there is a first, so one distance alone is
            // refused, as are four.
            if (std::string why = Values(r, {{d[0], "distance 1"}, {d[1], "distance 2"}, {d[2], "distance 3", {}, true}}, 1);
                !why.empty())
                return why;
            const float low = std::min(d[0], d[1]), high = std::max(d[0], d[1]);
            // "list dist 3 1" stores 1, 3 and, for the missing third, the larger again: 3. The
            // count stays 2, so only two are written back.
            m_.List_Dist = {low, high, given == 3 ? d[2] : high};
            m_.List_Dist_Given = static_cast<int>(given);
        }
        return {};
    }

    const rd::Text_File& f_;
    Map_Model& m_;
    // Number of lines consumed so far, which is also the index of the next one. Run and Transform
    // share it.
    std::size_t next_ = 0;
};

}  // namespace

// Tries one more decimal at a time, up to 9, until the text reads back as v; if none does, the
// format with 9 stays. decimals must not exceed 9, or the loop never runs and the format is empty.
std::string Kept_Number_Format(float v, int width, int decimals)
{
    std::string format;
    for (int d = decimals; d <= 9; ++d) {
        // The width grows with the decimals, so the room before the point stays the same. For
        // 0.18769, (f8.4) gives 0.1877, which reads back as another number, and (f9.5) gives
        // 0.18769.
        format = "(f" + std::to_string(width + d - decimals) + "." + std::to_string(d) + ")";
        // Given back by either reader: fourier's may land a bit beside strtof's.
        const std::string text = io::Format(format, {v});
        const Numbers n = Numbers_Of(text);
        float back = 0.0f;
        const bool same = halvane::reading::Number_Problem(text, back, {-std::numeric_limits<float>::max(),
                                                                        std::numeric_limits<float>::max()})
                              .empty() &&
                          back == v;
        // The count matters as well as the value: a text that reads as several numbers must not
        // pass on its first one.
        if (same || (n.count == 1 && n.value[0] == v)) break;
    }
    return format;
}

std::vector<std::string> Command_File_Lines(const Map_Model& m, std::string_view dir)
{
    std::vector<std::string> out;
    auto add = [&](std::string line) { out.push_back(std::move(line)); };
    const auto& len = m.Cell.Cell_Lengths;
    const auto& ang = m.Cell.Cell_Angles;
    add(" !---- Title ----!");
    add(" Title  " + Padded(m.Title, Title_Length));
    add(" ");
    add(" !---- Cell Parameters ----!");
    add(" Cell " + Given_Numbers(len, 8, 4) + Given_Numbers(ang, 8, 2));
    add(" ");
    add(" !---- Space Group ----!");
    add(" Spgr " + Padded(m.Spg_Symbol, Symbol_Length));
    add(" ");
    // A named atoms file wins: the model's own atoms are then not written.
    if (!text::Trimmed(m.Atom_File).empty()) {
        add(" !---- Atoms file ----!");
        add(" File atom " + fourier::Written_File_Name(Relative_Name(m.Atom_File, dir)));
        add(" ");
    } else if (m.Atoms.Num_Atoms > 0) {
        add(" !---- Atoms list ----!");
        for (int i = 0; i < m.Atoms.Num_Atoms; ++i) {
            const halvane::atoms::Atom_Type& a = m.Atoms.Atoms[i];
            const std::string label = Padded(a.Label.trimmed(), 4);
            std::string line = " Atom  " + label + Given_Numbers(a.X, 8, 4);
            if (a.Occ > 0.0f) line += Given_Number(a.Occ, 8, 3);
            add(line);
        }
        add(" ");
    }
    add(" !---- Fourier Calculations ----!");
    // A kind outside 1 to 6 has no line, and the test also guards the index into Kind_Lines.
    if (m.Fourier_Kind >= 1 && m.Fourier_Kind <= 6) add(std::string(Kind_Lines[m.Fourier_Kind - 1]));
    // Left out unless all three are set, because the reader refuses a grid number below 1; a
    // freshly reset model has 0 0 0.
    if (m.Grid[0] > 0 && m.Grid[1] > 0 && m.Grid[2] > 0) add(io::Format("(a,3i4)", {" Grid ", m.Grid[0], m.Grid[1], m.Grid[2]}));
    add(" F000 " + Given_Number(m.F000, 10, 4) + Given_Number(m.Scale, 10, 4));
    // The limits go out as a pair when either differs from zero: S_Max 0.5 alone is written as a
    // range from 0 to 0.5.
    if (std::abs(m.S_Min) > 0.0001f || std::abs(m.S_Max) > 0.0001f)
        add(" Reflec Srange " + Given_Number(m.S_Min, 10, 4) + Given_Number(m.S_Max, 10, 4));
    if (std::abs(m.Sigma_Cut) > 0.0001f) add(" Reflec Sigma " + Given_Number(m.Sigma_Cut, 10, 4));
    add(" ");
    add(" !---- Files Information ----!");
    add(" File fou " + fourier::Written_File_Name(Relative_Name(m.Reflection_File, dir)));
    // The map keeps the name the job gave it, so that the map opened after a run is the one written.
    add(" File bin " + fourier::Written_File_Name(Relative_Name(m.Binary_File, dir)));
    add(" Form " + Column_Text(m.Column_Order));
    add(" ");
    if (m.List_Mode != 0) {
        add(" !---- Additional List ----!");
        if (m.List_Mode == 1 || m.List_Mode == 3) add(" List atom");
        // As many distances as the user gave: fourier's defaults stand for the others.
        if (m.List_Mode == 2 || m.List_Mode == 3)
            add(" List dist " + Given_Numbers(std::span(m.List_Dist).first(static_cast<std::size_t>(std::clamp(m.List_Dist_Given, 0, 3))), 7, 3));
        add(" ");
    }
    if (m.N_Peaks != 0) {
        add(" !---- Search Peaks ----!");
        add(io::Format("(a,i6)", {" Scan ", m.N_Peaks}));
        add(" ");
    }
    add(" !---- End of Directives ----!");
    add(" End ");
    return out;
}

namespace {

// The reading of the file's lines into the model; the reader that did it, for what it found,
// and its refusal.
Reader Read_Into(const rd::Text_File& f, Map_Model& m, std::string& why)
{
    m.Error_Flag = false;
    // The model is overwritten before the first line is looked at, so a caller that must keep it
    // on failure has to check the lines beforehand, as Read_Job_Lines does.
    Reset_Input_Fields(m);
    Reader reader(f, m);
    why = reader.Run();
    m.Error_Flag = !why.empty();
    halvane::atoms::Allocate_Atom_List(static_cast<std::int32_t>(reader.atoms.size()), m.Atoms);
    // The copy runs only if the list really got the size asked for, so it cannot write past its
    // end. After a refusal, the atoms read before the bad line are still stored.
    if (m.Atoms.Num_Atoms == static_cast<std::int32_t>(reader.atoms.size()))
        std::copy(reader.atoms.begin(), reader.atoms.end(), m.Atoms.Atoms.begin());
    return reader;
}

}  // namespace

void Read_Command_Lines(std::span<const std::string> lines, Map_Model& m)
{
    std::string why;
    // The refusal text is dropped here; a caller learns of a failure from m.Error_Flag alone.
    Read_Into({"", {lines.begin(), lines.end()}, false}, m, why);
}

namespace {

// The command file read into f, and why it cannot be a job ("" when it can): the layer's
// refusal of its first malformed line, with the cut its last line may show.
std::string Read_Job_Lines(std::string_view file, rd::Text_File& f)
{
    const std::string name(text::Trimmed(file));
    if (std::string why = rd::Read_Text_File(name, f); !why.empty()) return "Reading instructions on Input File " + name + "\n" + why;
    // A trial run into a throwaway model finds every refusal before the caller's model is touched.
    Map_Model scratch;
    std::string why;
    const Reader r = Read_Into(f, scratch, why);
    const std::string note = rd::Cut_Note(f);
    if (!why.empty()) return why + (note.empty() ? "" : "\n" + note);
    // Needed because unknown words are no error to the reader: an unrelated text could otherwise
    // pass as an empty job.
    if (r.commands == 0) return "The file " + name + " holds no command of fourier" + (note.empty() ? "" : "\n" + note);
    return {};
}

}  // namespace

std::string Command_File_Fault(std::string_view file)
{
    rd::Text_File f;
    return Read_Job_Lines(file, f);
}

void Read_Input_File(std::string_view file)
{
    Map_Model& m = Model();
    rd::Text_File f;
    // On a refusal only Error_Flag changes in the model; the real reading below starts once the
    // trial has passed.
    if (const std::string fault = Read_Job_Lines(file, f); !fault.empty()) {
        halvane::message_boxes::Error_Message(fault);
        m.Error_Flag = true;
        return;
    }
    std::string why;
    // The same lines from memory as in the trial, not the file again, so the two readings cannot
    // differ through a change on disk.
    Read_Into(f, m, why);
    // A last line with text but no line end may have been cut short, so the user is warned, though
    // the job is already loaded.
    if (f.unended && !text::Is_Blank(f.lines.back()))
        halvane::message_boxes::Warning_Message(rd::Unended_Line_Warning(f.name, static_cast<int>(f.lines.size())));
}

bool Read_Job_File(std::string_view file, Map_Model& job)
{
    rd::Text_File f;
    if (!Read_Job_Lines(file, f).empty()) return false;
    std::string why;
    Read_Into(f, job, why);
    return !job.Error_Flag;
}

void Write_Input_File()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    // Only the cancel flag is cleared. Error_Flag is raised on failure but not reset here, so
    // Fourier_Program and End_Of_Program clear it before they call.
    w.Cancel_Flag = false;
    std::string name;
    // A job that came from a command file is offered its own name; otherwise the name is made from
    // the map's file with the extension "inp".
    if (m.Input_Kind == Kind_Command_File) name = m.Input_File;
    else name = With_Extension(m.Input_Kind == Kind_Binary_Map ? m.Binary_File : m.Map_File, "inp", true);
    kit::WSelectFile("Fourier Input File|*.inp|", kit::Save_Dialog, name, "Save Input Data");
    if (kit::Exit_State() != kit::Common_OK) {
        w.Cancel_Flag = true;
        return;
    }
    fs::path chosen(std::string(text::Trimmed(name)));
    // Only the last part of the path is searched for a dot, so one in a directory name does not
    // count: "v1.2/job" becomes "v1.2/job.inp".
    if (chosen.filename().string().find('.') == std::string::npos) chosen += ".inp";
    // Kept in a local until both selectors are answered, so a cancel in the second leaves
    // Input_File, Reflection_File and Work_Dir as they were.
    std::string reflections(text::Trimmed(m.Reflection_File));
    if (reflections.empty()) {
        kit::WSelectFile("Fourier Reflections File|*.fou|", kit::Load_Dialog, reflections, "Load Reflections File");
        if (kit::Exit_State() != kit::Common_OK) {
            w.Cancel_Flag = true;
            return;
        }
        reflections = std::string(text::Trimmed(reflections));
        if (fs::path(reflections).filename().string().find('.') == std::string::npos) reflections += ".fou";
    }
    // The job lives where its command file is: fourier runs there and the names are relative to it.
    if (chosen.has_parent_path()) {
        // Made absolute before the directory changes, because a relative path would mean another
        // place afterwards. "/data/job/a.inp" gives Work_Dir "/data/job" and the file name
        // "a.inp".
        const fs::path dir = fs::absolute(chosen.parent_path()).lexically_normal();
        w.Work_Dir = dir.string();
        kit::IOsDirChange(w.Work_Dir);
        chosen = chosen.filename();
    } else {
        // A bare name lies in the current directory, which then becomes Work_Dir.
        kit::IOsDirName(w.Work_Dir);
    }
    m.Input_File = chosen.string();
    m.Reflection_File = reflections;
    // Must come after Work_Dir and Reflection_File are set, as the lines are built from both. The
    // new names stay in the model even if the write fails.
    if (io::Write_Whole_File(m.Input_File, Command_File_Lines(m, w.Work_Dir), io::Whole_Kind::Users_File) != 0) {
        halvane::message_boxes::Error_Message(io::Write_Failure_Message(m.Input_File));
        m.Error_Flag = true;
    }
}

}  // namespace bremtok::quenmap
