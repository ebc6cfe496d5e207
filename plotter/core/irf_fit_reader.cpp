// The peak fitting's resolution-file reader: one pass over the file's lines, each keyword line
// read free-format from its key's length on.
#include "plotter/core/irf_fit_reader.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/resolution_geometry.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"

namespace bremtok::plotter {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

namespace rd = halvane::reading;

constexpr std::size_t Line_Length = 150;

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

// Padding to four characters lets short words be compared at full width: "tof" becomes "TOF ",
// which differs from "TOFC".
std::string Upper4(std::string_view w)
{
    std::string u = Cut(w, 4);
    u.resize(4, ' ');
    for (char& c : u) c = text::To_Upper(c);
    return u;
}

// The words after the keyword.
std::vector<rd::Word> Values_Of(const rd::Record& r)
{
    // The keyword goes, so word 0 of the result is the line's first value. A line without words
    // stays empty.
    std::vector<rd::Word> words = rd::Words(r.text, {.comment = "!"});
    if (!words.empty()) words.erase(words.begin());
    return words;
}

// The array's size sets how many values are looked for; a smaller required makes those at the end
// optional.
template <std::size_t N>
std::string Reals(const rd::Record& r, std::array<float, N>& out, std::size_t required = N)
{
    return Irf_Reals(r, out, required);
}

// Lends the single float to Irf_Reals as a span of one, so it is written in place.
std::string Real(const rd::Record& r, float& out) { return Irf_Reals(r, std::span(&out, 1), 1); }

// The job word: a second word on the line takes the first's place.
std::string Job_Word(const rd::Record& r, std::string& why)
{
    const std::vector<rd::Word> w = Values_Of(r);
    if (w.empty()) why = rd::Missing_Item_Refusal(r, 1, "job");
    return w.empty() ? std::string() : Upper4(w[w.size() >= 2 ? 1 : 0].text);
}

// Takes one line into the record and returns "" or the refusal. A flag is raised only after its
// line has read, and a repeated keyword replaces the earlier values. Keywords of the format
// without a branch here, such as NPROF or END, change nothing.
std::string Read_Line(const rd::Record& r, Irf_Fit_Parameters& p)
{
    const std::string key = Irf_Keyword(r.text);
    std::string why;
    if (key == "JOBT") {
        const std::string w = Job_Word(r, why);
        if (!why.empty()) return why;
        // A word that matches none leaves 0, which keeps the job of an earlier line.
        int job = 0;
        // Three characters are compared, blank included, so that "XR" padded to "XR  " is told
        // from "XRC".
        if (w.compare(0, 3, "XR ") == 0) job = 1;
        if (w.compare(0, 3, "XRC") == 0) job = 2;
        if (w == "NEUT") job = 3;
        if (w == "NEUC") job = 4;
        if (w == "TOF ") job = 5;
        if (w == "TOFC") job = 6;
        if (job != 0) p.job = job;
        if (p.job != 0) p.job_flag = 1;
    } else if (key == "PROF") {
        // Zeros stand for shape values that are not given. The reading below starts one value
        // after the code: "PROF 7" alone is complete, while any other code needs three further
        // numbers on the line.
        std::array<float, 3> v{};
        int n = 0;
        const std::vector<rd::Word> w = Values_Of(r);
        if (w.empty()) return rd::Missing_Item_Refusal(r, 1, "profile");
        if (std::string e = rd::Number_Problem(w[0].text, n); !e.empty()) return rd::Refusal(r, 1, "profile", w[0].text, e);
        // The pseudo-Voigt of code 7 takes no shape values.
        if (why = Irf_Reals(r, v, n == 7 ? 0 : 3, 1); !why.empty()) return why;
        p.profile = n;
        p.prof = v;
        p.prof_flag = 1;
    } else if (key == "THRG" || key == "TOFRG") {
        // Both keywords fill the same range, so the flag alone tells an angular range from a
        // time-of-flight one, and the later line's numbers stand.
        if (why = Reals(r, p.range); !why.empty()) return why;
        (key == "THRG" ? p.thrg_flag : p.tofrg_flag) = 1;
    } else if (key == "WAVE") {
        if (why = Reals(r, p.wave); !why.empty()) return why;
        p.wave_flag = 1;
    } else if (key == "GEOM") {
        const std::vector<rd::Word> w = Values_Of(r);
        if (w.empty()) return rd::Missing_Item_Refusal(r, 1, "geometry");
        // A result of 0 leaves the geometry set before in place.
        const int g = halvane::resolution::Geometry_Of(Upper4(w[0].text));
        if (g != 0) p.geometry = g;
        // Geometry codes count from 1 and the table from 0, hence g - 1. The table's value entry
        // decides whether a number must follow the word.
        if (g != 0 && halvane::resolution::Geometry_Words[static_cast<std::size_t>(g - 1)].value) {
            if (w.size() < 2) return rd::Missing_Item_Refusal(r, 2, "value");
            if (std::string e = rd::Number_Problem(w[1].text, p.geometry_value); !e.empty())
                return rd::Refusal(r, 2, "value", w[1].text, e);
        }
        p.geom_flag = 1;
    } else if (key == "CTHM") {
        if (why = Real(r, p.cthm); !why.empty()) return why;
        p.cthm_flag = 1;
    } else if (key == "RKK") {
        if (why = Real(r, p.rkk); !why.empty()) return why;
        p.rkk_flag = 1;
    } else if (key == "TWOTH") {
        if (why = Real(r, p.twoth); !why.empty()) return why;
        p.twoth_flag = 1;
    } else if (key == "ASYM") {
        if (why = Reals(r, p.asym); !why.empty()) return why;
        p.asym_flag = 1;
    } else if (key == "D2TOF") {
        // A second value only where the kind has one and the line holds it.
        std::array<float, 2> both = p.d2tof;
        // The copy starts from the stored pair, so a missing second value keeps what the record
        // held.
        if (why = Reals(r, both, 1); !why.empty()) return why;
        p.d2tof[0] = both[0];
        // This relies on ireso being set from the first line before any keyword line is read.
        if (p.ireso == 6) p.d2tof[1] = both[1];
        p.d2tof_flag = 1;
    } else if (key == "SIGMA") {
        if (why = Reals(r, p.sigma); !why.empty()) return why;
        p.sigma_flag = 1;
    } else if (key == "GAMMA") {
        if (why = Reals(r, p.gamma); !why.empty()) return why;
        p.gamma_flag = 1;
    } else if (key == "D2TOT") {
        if (why = Reals(r, p.d2tot); !why.empty()) return why;
        p.d2tot_flag = 1;
    } else if (key == "ALFBE") {
        if (why = Reals(r, p.alfbe); !why.empty()) return why;
        p.alfbe_flag = 1;
    } else if (key == "ALFBT") {
        if (why = Reals(r, p.alfbt); !why.empty()) return why;
        p.alfbt_flag = 1;
    } else if (key.empty()) {
        Irf_Line_Numbers numbers;
        // Once this passes, the count is 1, 3 or 6, so the tests below cover every case.
        if (why = Irf_Values(r, numbers); !why.empty()) return why;
        const int n = numbers.count;
        const auto& v = numbers.values;
        if (n == 1) p.single_value = numbers.integers[0];
        // Rows past the record's room are dropped.
        if (n == 3 && p.three_rows < Irf_Fit_Three_Rows) p.three[static_cast<std::size_t>(p.three_rows++)] = {v[0], v[1], v[2]};
        if (n == 6 && p.six_rows < Irf_Fit_Six_Rows) {
            for (std::size_t k = 0; k < 6; ++k) p.six[k][static_cast<std::size_t>(p.six_rows)] = v[k];
            ++p.six_rows;
            p.six_flag = 1;
        }
    }
    return {};
}

}  // namespace

// The whole first word has to match: "wave" gives "WAVE", but "WAVE1" gives "" and is then treated
// as a line of values, where it is refused as a number.
std::string Irf_Keyword(std::string_view line)
{
    // Every keyword of the format, those the refinement reads and these readers pass over too.
    static constexpr std::string_view Keywords[] = {"JOBT",  "PROF",  "NPROF",  "THRG",  "TOFRG", "ENRG",
                                                    "S2ENRG", "WAVE", "GEOM",   "CTHM",  "RKK",   "TWOTH",
                                                    "ASYM",  "D2TOF", "ZD2TOF", "D2TOT", "ZD2TOT", "SIGMA",
                                                    "GAMMA", "ALFBE", "ALFBT",  "END"};
    std::string key(rd::First_Word(line));
    for (char& c : key) c = text::To_Upper(c);
    return std::find(std::begin(Keywords), std::end(Keywords), key) != std::end(Keywords) ? key : std::string();
}

// Fills out from left to right and stops at the first missing or unreadable value, so earlier
// elements may already be written when a refusal comes back. Words past the span are not looked
// at.
std::string Irf_Reals(const rd::Record& r, std::span<float> out, std::size_t required, std::size_t after)
{
    const std::vector<rd::Word> w = Values_Of(r);
    for (std::size_t k = 0; k < out.size(); ++k) {
        // Position among the values after the keyword, from 0; the item in messages counts from 1.
        // With after = 1, the first element comes from position 1 and is reported as item 2.
        const std::size_t at = after + k;
        const int item = static_cast<int>(at) + 1;
        // Words are consecutive, so the first one missing ends the line: a refusal if it was
        // required, else success with the remaining elements untouched.
        if (at >= w.size()) return k < required ? rd::Missing_Item_Refusal(r, item, "") : std::string();
        if (std::string why = rd::Number_Problem(w[at].text, out[k]); !why.empty())
            return rd::Refusal(r, item, "", w[at].text, why);
    }
    return {};
}

// Clears the result first, then reads every word before judging the count, so an unreadable word
// is reported ahead of a wrong number of values.
std::string Irf_Values(const rd::Record& r, Irf_Line_Numbers& n)
{
    const std::vector<rd::Word> w = rd::Words(r.text, {.comment = "!"});
    n = {};
    for (std::size_t k = 0; k < w.size(); ++k) {
        const int item = static_cast<int>(k) + 1;
        // Stops a ninth word before it could be stored past the eight places.
        if (k >= n.values.size())
            return rd::Refusal(r, item, "", w[k].text, "stands past the 8 values a line of values holds");
        if (std::string why = rd::Number_Problem(w[k].text, n.values[k]); !why.empty())
            return rd::Refusal(r, item, "", w[k].text, why);
    }
    // An empty line gives 0 and is refused with the other counts. A lone value has been read as a
    // real above and must also read as an integer that is not negative.
    n.count = static_cast<int>(w.size());
    if (n.count != 1 && n.count != 3 && n.count != 6)
        return rd::Where(r.file, r.line) + ": \"" + std::string(r.text) + "\" holds " + std::to_string(n.count) +
               " values where a line of values holds 1, 3 or 6";
    // One value alone is the table's count of points.
    if (n.count == 1)
        if (std::string why = rd::Number_Problem(w[0].text, n.integers[0], rd::Non_Negative_Range); !why.empty())
            return rd::Refusal(r, 1, "count", w[0].text, why);
    return {};
}

int Irf_Kind_Of_Title(std::string_view first_line)
{
    const std::string line = Cut(first_line, Line_Length);
    const std::size_t at = line.find("ireso");
    // The search is for lower case only, so a first line with "IRESO" gives 0.
    if (at == std::string::npos) return 0;
    // What follows the word holding it: one whole integer.
    const std::size_t end = line.find_first_of(" \t,", at);
    const std::vector<rd::Word> w = rd::Words(end == std::string::npos ? std::string_view() : std::string_view(line).substr(end));
    // In "Peaks (ireso: 5" the word holding it ends at the blank and the rest is one number, 5.
    // "ireso=5" has nothing after the word and "ireso 5 6" has two numbers, so both give 0.
    int kind = 0;
    return w.size() == 1 && rd::Number_Problem(w[0].text, kind).empty() ? kind : 0;
}

// The record and message are reset first, so nothing of an earlier file survives a failure. The
// reading then goes in order: all line lengths, the title with its kind, and the remaining lines,
// stopping at the first refusal. A refused file can leave the record partly filled, so the result
// must be tested before it is used.
int Read_IRF_Fit_Parameters(std::string_view name, Irf_Fit_Parameters& p, std::string& message, std::string* warning)
{
    p = Irf_Fit_Parameters{};
    message.clear();
    const std::string file = name.find('.') != std::string_view::npos ? std::string(text::Trimmed(name))
                                                                       : std::string(text::Trimmed(name)) + ".irf";
    rd::Text_File f;
    if (const std::string why = rd::Read_Text_File(file, f); !why.empty()) {
        message = "Error when openning the IRF File: " + file + "\r" + why;
        return 1;
    }
    // The system's words, the layer's refusal and the cut a last line may show under them.
    const auto refuse = [&](const std::string& why) {
        const std::string note = rd::Cut_Note(f);
        message = "Error reading IRF File: " + file + (why.empty() ? "" : "\r" + why) + (note.empty() ? "" : "\r" + note);
        return 1;
    };
    if (f.lines.empty()) return refuse("The file " + file + " is empty");
    // Every line's length is checked before any is interpreted, so an overlong last line refuses
    // the file while the record still holds its defaults.
    for (std::size_t k = 0; k < f.lines.size(); ++k)
        if (const std::string why = rd::Name_Problem(rd::Line_Of(f, k), "line", f.lines[k], Irf_Line_Room); !why.empty())
            return refuse(why);
    p.title = std::string(text::Trimmed(text::Adjust_Left(f.lines[0])));
    p.ireso = Irf_Kind_Of_Title(p.title);
    // Starts at the second line: the first is the title even when it begins with a keyword.
    for (std::size_t k = 1; k < f.lines.size(); ++k) {
        // The empty test comes first, as first[0] needs a character.
        const std::string_view first = rd::First_Word(f.lines[k]);
        if (first.empty() || first[0] == '!' || first[0] == '#') continue;
        if (const std::string why = Read_Line(rd::Line_Of(f, k), p); !why.empty()) return refuse(why);
    }
    // Left alone when the last line is blank or properly ended, so the caller should pass in a
    // text that is already empty.
    if (warning && f.unended && !text::Is_Blank(f.lines.back()))
        *warning = rd::Unended_Line_Warning(file, static_cast<int>(f.lines.size()));
    return 0;
}

}  // namespace bremtok::plotter
