// Normix's reflection layouts 0 to 9. Formats, fixed or read from the file, go through the one
// format engine; a bad one stops the run.
#include "tools/normix/reflection_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/reflection_tests.h"
#include "tools/normix/wavelength.h"

namespace bremtok::normix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
namespace mg = halvane::mathgen;
namespace m3 = halvane::math3d;

// One reflection as a layout reads it, before Add checks it. A field that the layout does not
// supply stays zero: layout 1 leaves numor and the four angles at 0, and Add then works out the
// first angle.
struct Raw {
    int numor = 0;
    Vec3_SP h{};
    float inten = 0.0f, sigma = 0.0f;
    std::array<float, 4> angles{};
    int ivk = 0, cod = 0;
    float lambda = 0.0f, ttheta = 0.0f, absorp = 0.0f, tbar = 0.0f;
};

bool Real_Index_Layout(int t) { return t == 1 || t == 2 || t == 5 || t == 6 || t == 8 || t == 9; }

// The fields a reflection may hold: far beyond any measured one, within what the .int file's
// F14.4 fields write; an index that overflows gives no angle to sort by.
constexpr float Max_Intensity = 1.0e8f;
constexpr float Max_Index = 1.0e4f;
constexpr reading::Range Index_Range{-Max_Index, Max_Index, "-10000 to 10000"};
constexpr reading::Range Intensity_Range{-Max_Intensity, Max_Intensity, "-1e8 to 1e8"};
constexpr reading::Range Sigma_Range{0, Max_Intensity, "0 to 1e8"};

// Reads one file, line by line, into job.obs. Next fetches a line, a layout method turns it into a
// Raw, and Add checks, completes and stores it. The layout methods and Add return false when the
// run must stop, with message set; true from a layout may also mean a closing line or an early end
// of the file. s and obs must refer to the settings and observations of the same job.
struct Reader {
    const reading::Text_File& file;
    Normix_Job& job;
    std::string& message;
    Normix_Settings& s;
    Observations& obs;

    std::size_t next = 0;  // the line to read next, from 0
    int line_number = 0;   // of the last line read, from 1
    std::string_view last = {};

    bool Next(std::string& rec)
    {
        // At the end of the file line_number and last keep their values, so a message made
        // afterwards still names the last line read.
        if (next >= file.lines.size()) return false;
        line_number = static_cast<int>(next) + 1;
        last = file.lines[next++];
        rec.assign(last);
        return true;
    }

    reading::Record Here() const { return {file.name, line_number, last}; }

    // A data line that reads as no observation ends the run: the rest of the file must not be lost.
    bool Unreadable(std::string_view why)
    {
        message = " => " + std::string(why) + ": " + reading::Where(file.name, line_number) + ": \"" +
                  std::string(text::Trimmed(text::Adjust_Left(last))) + "\"";
        return false;
    }

    bool Refused(std::string_view why, const std::string& refusal)
    {
        message = " => " + std::string(why) + ": " + refusal;
        return false;
    }

    // A fixed-column line shorter than its format that ends the file without a line end was cut
    // inside a field, which would read as a shorter value.
    bool Cut_Short(std::size_t width) const
    {
        // Width 28 and a last character in column 27 mean a cut line. On a blank line npos + 1
        // wraps to 0, so it counts as short too. A width of 0, used where the format is not fixed
        // in the code, switches the test off.
        return width > 0 && file.unended && next == file.lines.size() && last.find_last_not_of(' ') + 1 < width;
    }

    bool Bad_Format(int status, std::string_view format)
    {
        if (status != io::Iostat_Bad_Format) return false;
        message = " => The format of the reflection file cannot be used: " + std::string(text::Trimmed(format)) + " (" +
                  reading::Where(file.name, line_number) + ")";
        return true;
    }

    // s.trans is all zeros until a transformation is given, so callers test trans_given first.
    Vec3_SP Transformed(const Vec3_SP& h) const { return m3::Matrix_Times_Vector_SP(s.trans, h); }

    // The index treatment of the real-index layouts; false when the observation is removed.
    bool Treat_Real(Vec3_SP& h)
    {
        // Integer here means within the tolerance set at the start of the run. Without a
        // transformation the index is then made exact: 1.998 is stored as 2 under a tolerance of
        // 0.01.
        if (mg::Is_Integer_Vector(h)) {
            if (s.trans_given) h = Transformed(h);
            else
                for (float& c : h) c = static_cast<float>(mg::Nint(c));
            return true;
        }
        // With a propagation vector a fractional index is a valid one and is kept. One such
        // observation switches real_indices on for the whole list.
        if (s.kvec_given) {
            obs.real_indices = true;
            return true;
        }
        // A transformation may turn a fractional index into an integer one: doubling h takes 0.5 0
        // 1 to 1 0 1. Layout 1 drops what is still fractional afterwards, while the other
        // real-index layouts keep it.
        if (s.trans_given) {
            h = Transformed(h);
            if (s.hkl_type != 1 || mg::Is_Integer_Vector(h)) return true;
        }
        io::Write_Formatted(io::Console_Out, "(a,3f8.3)", {" => Removed reflection (non-integer): ", h[0], h[1], h[2]});
        return false;
    }

    // True means that reading can go on, which includes an observation dropped by Treat_Real;
    // false ends the run. The record comes by value because its indices, angle, intensity and
    // sigma may change here before they are stored.
    bool Add(Raw r)
    {
        // The free layout held each value to its range as it read it; fixed columns are held here.
        if (!(std::abs(r.inten) < Max_Intensity && std::abs(r.sigma) < Max_Intensity))
            return Unreadable("An intensity or sigma of 1E8 or more (or not a number)");
        // The bounds on either side of this line are negated less-than tests. Comparisons with NaN
        // are false, so a value that is not a number is refused too, and sigma is known to be a
        // number here.
        if (r.sigma < 0.0f) return Unreadable("A negative sigma");
        for (const float c : r.h)
            if (!(std::abs(c) < Max_Index)) return Unreadable("A Miller index of 1E4 or more (or not a number)");
        const int t = s.hkl_type;
        if (t != 7) {
            if (Real_Index_Layout(t)) {
                if (!Treat_Real(r.h)) return true;
            } else if (s.trans_given) {
                r.h = Transformed(r.h);
            }
            // Read_Observations has made sure that layouts 0, 1, 2 and 8 have a cell and a
            // wavelength. For 3, 4, 5, 6 and 9 the first angle of the file stands unless both are
            // given, and is replaced if they are.
            const bool two_theta = t == 0 || t == 1 || t == 2 || t == 8 || (s.cell_given && s.wave_given);
            if (two_theta) {
                // x is the sine of theta. With Get_Hkl_S_R giving 0.25 and a wavelength of 2.0, x
                // is 0.5, theta 30 and two-theta 60 degrees. Above 1 the reflection cannot be
                // reached at this wavelength; 180 keeps it in the list, sorted to the end.
                const float x = halvane::reflections::Get_Hkl_S_R(r.h, s.cell) * s.wavelength;
                r.angles[0] = x > 1.0f ? 180.0f : 2.0f * mg::Asind_SP(x);
            }
        }
        if (!std::isfinite(r.angles[0])) return Unreadable("An angle that is not a number");
        // The intensity is raised before its root is taken, which keeps the root real: intensity
        // -3 with sigma 0 becomes 0.0001 with sigma 0.01. An intensity of 100 with sigma 0 gets
        // sigma 10.
        if (t == 0 || t == 1 || t == 7) {
            if (r.inten < 1.0e-4f) ++obs.raised;
            r.inten = std::max(r.inten, 1.0e-4f);
            if (r.sigma < 1.0e-5f) r.sigma = std::sqrt(r.inten);
        } else {
            // The other layouts replace a zero or negative intensity by 0.001 and a zero sigma by
            // 0.004, whatever the intensity. After this branch or the one before it, intensity and
            // sigma are both positive.
            if (r.inten <= 0.0f) {
                r.inten = 0.001f;
                ++obs.raised;
            }
            if (r.sigma <= 0.0f) r.sigma = 0.004f;
        }
        if (obs.size() >= Max_Observations) {
            message = " => Too many reflections in the file: at most 400000 can be treated (" +
                      reading::Where(file.name, line_number) + ")";
            return false;
        }
        // All eleven lists grow together, so one index stands for the same observation in each;
        // size() looks at hkl alone and relies on this.
        obs.numor.push_back(r.numor);
        obs.hkl.push_back(r.h);
        obs.inten.push_back(r.inten);
        obs.sigma.push_back(r.sigma);
        obs.angles.push_back(r.angles);
        obs.ivk.push_back(r.ivk);
        obs.cod.push_back(r.cod);
        obs.lambda.push_back(r.lambda);
        obs.ttheta.push_back(r.ttheta);
        obs.absorp.push_back(r.absorp);
        obs.tbar.push_back(r.tbar);
        return true;
    }

    // One data line per observation in a fixed or file format: h, k, l as integers or reals.
    // width: the columns of a whole line of a fixed format (0 for a file's format).
    bool Formatted_Lines(std::string_view format, bool with_numor, bool integer_hkl, int angle_count, std::size_t width)
    {
        std::string rec;
        while (Next(rec)) {
            Raw r;
            int ih = 0, ik = 0, il = 0, skip = 0;
            std::vector<io::In_Item> items;
            if (with_numor) items.emplace_back(r.numor);
            if (integer_hkl) {
                items.emplace_back(ih);
                items.emplace_back(ik);
                items.emplace_back(il);
            } else {
                for (float& c : r.h) items.emplace_back(c);
            }
            items.emplace_back(r.inten);
            items.emplace_back(r.sigma);
            // Layout 3 has one more integer between sigma and the angles; it is read so that the
            // angles fall into their own columns, and then dropped.
            if (s.hkl_type == 3) items.emplace_back(skip);
            for (int a = 0; a < angle_count; ++a) items.emplace_back(r.angles[static_cast<std::size_t>(a)]);
            const int status = io::Read_Internal(rec, format, items);
            if (Bad_Format(status, format)) return false;
            if (status != 0) return Unreadable("Unreadable reflection");
            if (integer_hkl) r.h = {static_cast<float>(ih), static_cast<float>(ik), static_cast<float>(il)};
            // Layout 0 ends at the index 0 0 0 and layout 4 at a numor of 0; lines after that are
            // not read. Both tests come before Cut_Short, so a short closing line without a line
            // end is accepted.
            if (s.hkl_type == 0 && ih == 0 && ik == 0 && il == 0) return true;
            if (s.hkl_type == 4 && r.numor == 0) return true;
            if (Cut_Short(width)) return Refused("Unreadable reflection", reading::Cut_Refusal(file.name, line_number, last));
            if (!Add(r)) return false;
        }
        return true;
    }

    // Free format: h, k, l, the intensity and its sigma on each line (words after them are
    // passed over); a line that ends before its sigma is refused, never filled from the next.
    bool Layout_1()
    {
        std::string rec;
        while (Next(rec)) {
            if (text::Is_Blank(rec)) continue;
            Raw r;
            if (std::string refusal = reading::Read_Items(Here(), {{r.h[0], "h", Index_Range},
                                                                   {r.h[1], "k", Index_Range},
                                                                   {r.h[2], "l", Index_Range},
                                                                   {r.inten, "intensity", Intensity_Range},
                                                                   {r.sigma, "sigma", Sigma_Range}});
                !refusal.empty())
                return Refused("Unreadable reflection", refusal);
            if (!Add(r)) return false;
        }
        return true;
    }

    bool Layout_2()
    {
        obs.line = text::Pad("(i6,3f7.3,2f10.2,3f8.2)", Line_Length);
        std::string rec;
        while (Next(rec)) {
            Raw r;
            const int status = io::Read_Internal(rec, "(i6,3f7.3,2f10.2,3f8.2)",
                                                 {r.numor, r.h[0], r.h[1], r.h[2], r.inten, r.sigma, r.angles[1],
                                                  r.angles[2], r.angles[3]});
            if (status != 0) return Unreadable("Unreadable reflection");
            // 71 columns: 6 + 3 x 7 + 2 x 10 + 3 x 8. The first angle slot is not read; Add puts
            // two-theta there.
            if (Cut_Short(71)) return Refused("Unreadable reflection", reading::Cut_Refusal(file.name, line_number, last));
            if (!Add(r)) return false;
            if (!Next(rec)) return true;  // the second line of the pair
        }
        return true;
    }

    bool Layout_3()
    {
        std::string title, format, lambda_line;
        if (!Next(title) || !Next(format)) return true;
        obs.line = text::Pad(format, Line_Length);
        if (!Next(lambda_line)) return true;
        float lambda = 0.0f;
        if (std::string refusal = reading::Read_Items(Here(), {{lambda, "wavelength", Wavelength_Range}}); !refusal.empty())
            return Refused("No wavelength", refusal);
        s.wavelength = lambda;
        return Formatted_Lines(format, false, true, 4, 0);
    }

    bool Layout_5()
    {
        std::string first;
        if (!Next(first)) return true;
        obs.line = text::Pad(first, Line_Length);
        const std::string& l = obs.line;
        if (l[9] == '.') {
            obs.data_format = "(i6,3f6.2,f8.0,f4.0,4f8.2)";
        } else {
            // The format is worked out from the first two points. Their distance p2 is the field
            // width; the first field ends in column 6 + p2, so p2 - p1 + 6 digits follow the point
            // in column p1. Points in columns 11 and 19 give p1 = 11, p2 = 8 and 3 decimals:
            // (i6,3f8.3,2f10.2,4f8.2).
            const std::size_t a = l.find('.');
            const int p1 = a == std::string::npos ? 0 : static_cast<int>(a) + 1;
            const std::size_t b = a == std::string::npos ? std::string::npos : l.find('.', a + 1);
            const int p2 = b == std::string::npos ? 0 : static_cast<int>(b - a);
            obs.data_format = io::Format(p2 < 10 ? "(a,i1,a,i1,a)" : "(a,i2,a,i1,a)",
                                         {"(i6,3f", p2, ".", p2 - p1 + 6, ",2f10.2,4f8.2)"});
            io::Write_List(io::Console_Out, {"=> Will use format ", text::Pad(obs.data_format, 50)});
        }
        // The first line served to find the format and is also an observation, so reading starts
        // again from it.
        next = 0;
        return Formatted_Lines(obs.data_format, true, false, 4, 0);
    }

    bool Layout_7()
    {
        // The integers h, k, l of this layout can get a propagation vector added, so the whole
        // list counts as real when vectors are in use.
        if (s.kvec_given) obs.real_indices = true;
        std::string rec;
        const auto copy = [&](const std::string& r) {
            // Writes to the .int file while the input is being read, so that unit must already be
            // open; header and comment lines go out in the order they come.
            io::Write_Formatted(job.int_unit, "(a)", {text::Pad(r, Line_Length)});
        };
        for (;;) {
            // The header may have any number of lines; the one that starts with an opening
            // parenthesis is the format. Without such a line no observation is read, and the count
            // in Read_Observations stops the run.
            if (!Next(rec)) return true;
            copy(rec);
            if (!rec.empty() && rec[0] == '(') break;
        }
        obs.data_format = text::Pad(rec, 50);
        if (!Next(rec)) return true;
        copy(rec);
        int nk = 0;
        if (s.kvec_given) {
            if (!Next(rec)) return true;
            copy(rec);
            if (std::string refusal = reading::Read_Items(Here(), {{nk, "number of propagation vectors", {0, Max_File_Kvectors}}});
                !refusal.empty())
                return Refused("The number of propagation vectors (0 to 48) cannot be read", refusal);
            // Sized in advance from the count, then filled line by line. The number j is read but
            // not used: a vector's place follows from the order of its line.
            obs.file_kvec.assign(static_cast<std::size_t>(nk), Vec3_SP{});
            for (auto& k : obs.file_kvec) {
                if (!Next(rec)) return true;
                copy(rec);
                int j = 0;
                Vec3_SP v{};
                const reading::Range component{-100, 100, "-100 to 100"};
                if (std::string refusal = reading::Read_Items(Here(), {{j, "vector number"}, {v[0], "kx", component},
                                                                       {v[1], "ky", component}, {v[2], "kz", component}});
                    !refusal.empty())
                    return Refused("A propagation vector cannot be read", refusal);
                k = v;
            }
        }
        const std::string format(text::Trimmed(obs.data_format));
        while (Next(rec)) {
            obs.line = text::Pad(rec, Line_Length);
            if (!rec.empty() && (rec[0] == '#' || rec[0] == '!')) {
                copy(rec);
                continue;
            }
            Raw r;
            int ih = 0, ik = 0, il = 0;
            std::vector<io::In_Item> items{ih, ik, il};
            if (s.kvec_given) items.emplace_back(r.ivk);
            for (io::In_Item it : {io::In_Item(r.inten), io::In_Item(r.sigma), io::In_Item(r.cod), io::In_Item(r.lambda),
                                   io::In_Item(r.ttheta), io::In_Item(r.absorp), io::In_Item(r.tbar)})
                items.push_back(it);
            const int status = io::Read_Internal(rec, format, items);
            if (Bad_Format(status, format)) return false;
            if (status != 0) return Unreadable("Unreadable reflection");
            // With propagation vectors, 0 0 0 closes the list just when ivk is 0 as well, since 0
            // 0 0 with ivk 1 is a true satellite of the origin.
            if (ih == 0 && ik == 0 && il == 0 && (!s.kvec_given || r.ivk == 0)) return true;
            // ivk counts from 1, and 0 means no vector. This test has to precede the look-up
            // below, which uses ivk - 1 as its index.
            if (r.ivk < 0 || r.ivk > nk) return Unreadable("Propagation vector number outside 0.." + std::to_string(nk));
            Vec3_SP h{static_cast<float>(ih), static_cast<float>(ik), static_cast<float>(il)};
            Vec3_SP k{};
            if (r.ivk > 0) k = obs.file_kvec[static_cast<std::size_t>(r.ivk - 1)];
            Vec3_SP v{};
            const Vec3_SP th = s.trans_given ? Transformed(h) : h;
            const Vec3_SP tk = s.trans_given ? Transformed(k) : k;
            // The index 1 0 2 with the vector 0 0 0.25 is stored as 1 0 2.25. The sum v serves for
            // the sorting key.
            for (int c = 0; c < 3; ++c) {
                v[c] = th[c] + tk[c];
                r.h[c] = h[c] + k[c];
            }
            // For this layout the first angle holds the value of Get_Hkl_S_R itself, not a
            // two-theta. It needs no wavelength and still sorts the reflections as their
            // diffraction angles at one common wavelength would.
            r.angles[0] = halvane::reflections::Get_Hkl_S_R(v, s.cell);
            if (!Add(r)) return false;
        }
        return true;
    }
};

template <typename T>
void Permute(std::vector<T>& v, const std::vector<int>& indx)
{
    // indx counts from 1: entry i of the result is the old entry indx[i] - 1. The list a b c with
    // indx 3 1 2 becomes c a b.
    const std::size_t n = indx.size();
    // A list whose entries are alike bit for bit (one the layout does not fill, -0 apart from 0)
    // is its own permutation.
    static_assert(std::is_trivially_copyable_v<T>);  // ints and floats, no padding
    // Every entry like the next one: the list against itself one entry on, in one comparison.
    if (v.size() < 2 || std::memcmp(v.data(), v.data() + 1, (v.size() - 1) * sizeof(T)) == 0) return;
    if (v.size() == n) {
        // A gather into a second list (not cleared first): the cycles jump through memory at
        // every step, so the entries a few steps ahead are asked for early.
        constexpr std::size_t Ahead = 16;
        std::vector<T> sorted;
        sorted.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + Ahead < n) __builtin_prefetch(&v[static_cast<std::size_t>(indx[i + Ahead] - 1)]);
            sorted.push_back(v[static_cast<std::size_t>(indx[i] - 1)]);
        }
        v.swap(sorted);
        return;
    }
    // Here the list is reordered in place, one cycle at a time. For a b c with indx 3 1 2, a is
    // set aside, c moves to place 0, b to place 2, and a closes the cycle at place 1. done keeps
    // later starts from moving a finished cycle again.
    std::vector<bool> done(n, false);
    for (std::size_t start = 0; start < n; ++start) {
        if (done[start]) continue;
        T first = v[start];
        std::size_t i = start;
        for (;;) {
            done[i] = true;
            const std::size_t from = static_cast<std::size_t>(indx[i] - 1);
            if (from == start) {
                v[i] = first;
                break;
            }
            v[i] = v[from];
            i = from;
        }
    }
}

}  // namespace

bool Read_Observations(const reading::Text_File& file, Normix_Job& job, std::string& message)
{
    Normix_Settings& s = job.settings;
    Observations& obs = job.obs;
    obs.line = text::Pad(s.last_control_line, Line_Length);
    const int t = s.hkl_type;
    // These layouts get their first angle from the cell. Layout 7 needs no wavelength, as its key
    // is free of it.
    const bool needs_cell = t == 0 || t == 1 || t == 2 || t == 7 || t == 8;
    const bool needs_wave = t == 0 || t == 1 || t == 2 || t == 8;
    if (needs_cell && !s.cell_given) {
        message = "  => UNIT CELL not GIVEN! Modify your input file.";
        return false;
    }
    if (needs_wave && !s.wave_given) {
        message = "  => WAVELENGTH not GIVEN! Modify your input file.";
        return false;
    }
    if (t == 8 && !(s.wavelength > 0.0f)) {
        message = " => The wavelength of flipping ratios must be positive. Modify your input file.";
        return false;
    }
    // Room for the observations, so that the lists grow without copies.
    const std::size_t room = std::min<std::size_t>(file.lines.size() + 1, Max_Observations);
    for (auto* v : {&obs.numor, &obs.ivk, &obs.cod}) v->reserve(room);
    for (auto* v : {&obs.inten, &obs.sigma, &obs.lambda, &obs.ttheta, &obs.absorp, &obs.tbar}) v->reserve(room);
    obs.hkl.reserve(room);
    obs.angles.reserve(room);
    Reader r{file, job, message, s, obs};
    bool ok = true;
    switch (t) {
    // The last argument is the width of a full line: 3 x 4 + 2 x 8 = 28 here; 70, 74 and 88 for
    // layouts 4, 6 and 9 follow in the same way from their formats.
    case 0: ok = r.Formatted_Lines("(3i4,2f8.2)", false, true, 0, 28); break;
    case 1: ok = r.Layout_1(); break;
    case 2: ok = r.Layout_2(); break;
    case 3: ok = r.Layout_3(); break;
    case 4: ok = r.Formatted_Lines("(i6,3i4,2f10.2,4f8.2)", true, true, 4, 70); break;
    case 5: ok = r.Layout_5(); break;
    case 6: ok = r.Formatted_Lines("(i4,3f6.2,2f10.2,4f8.2)", true, false, 4, 74); break;
    case 7: ok = r.Layout_7(); break;
    case 8: {
        obs.line = text::Pad("(i8,6f8.3,2f10.2)", Line_Length);
        std::string rec;
        while (r.Next(rec)) {
            Raw x;
            // The three angle columns go to slots 1, 3 and 2, in that order, and slot 0 is left
            // for the two-theta that Add works out. The ratio and its sigma take the places of
            // intensity and sigma.
            if (io::Read_Internal(rec, "(i8,6f8.3,2f10.2)",
                                  {x.numor, x.h[0], x.h[1], x.h[2], x.angles[1], x.angles[3], x.angles[2], x.inten,
                                   x.sigma}) != 0) {
                ok = r.Unreadable("Unreadable reflection");
                break;
            }
            if (r.Cut_Short(76)) {
                ok = r.Refused("Unreadable reflection", reading::Cut_Refusal(file.name, r.line_number, r.last));
                break;
            }
            if (!r.Add(x)) {
                ok = false;
                break;
            }
        }
        break;
    }
    case 9: ok = r.Formatted_Lines("(i6,3f10.4,2f10.2,4f8.2)", true, false, 4, 88); break;
    default: break;
    }
    if (!ok) return false;
    io::Write_Formatted(io::Console_Out, "(a,i6)", {" => Total number of reflections read: ", obs.size()});
    // Also catches the layouts that returned early in the header or found their closing line at
    // once, and a type outside 0 to 9, which reads nothing; at least three observations are
    // needed.
    if (obs.size() <= 2) {
        message = " => The number of reflections is TOO LOW! ... there is a problem!\n => Last read line: " +
                  std::string(text::Trimmed(obs.line));
        message += "\n => " + (file.lines.empty() ? reading::Naming_File("Nothing was read", file.name)
                                                  : reading::Where(file.name, static_cast<int>(file.lines.size())) + " is its last line");
        return false;
    }
    return true;
}

void Sort_Observations(Observations& obs)
{
    const int n = obs.size();
    std::vector<float> key(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) key[static_cast<std::size_t>(i)] = obs.angles[static_cast<std::size_t>(i)][0];
    std::vector<int> indx(static_cast<std::size_t>(n));
    // indx receives the observation numbers, from 1, in ascending order of the key. The lists are
    // then rearranged by it, and each must be done exactly once to stay in step with the others.
    mg::SORT_R(key, n, indx);
    Permute(obs.numor, indx);
    // Layouts with the two-theta alone leave the other angles alike: then the sorted keys are
    // the angles, far smaller than the angles' own.
    const auto others_alike = [&] {
        return std::all_of(obs.angles.begin(), obs.angles.end(), [&](const std::array<float, 4>& a) {
            return std::memcmp(&a[1], &obs.angles[0][1], 3 * sizeof(float)) == 0;
        });
    };
    const std::size_t count = static_cast<std::size_t>(n);
    const bool two_theta_alone = n > 0 && obs.angles.size() == count && others_alike();
    if (n > 0 && obs.hkl.size() == count && obs.inten.size() == count && obs.sigma.size() == count) {
        // Each observation's index, intensity, sigma and key side by side: the gather in sorted
        // order then jumps to one place in memory an observation, not to one a list.
        struct Row {
            Vec3_SP hkl;
            float inten, sigma, key;
        };
        // The rows are a full copy, so the lists can be overwritten in the loop below while
        // unsorted values are still to be fetched.
        std::vector<Row> rows;
        rows.reserve(count);
        for (std::size_t i = 0; i < count; ++i) rows.push_back({obs.hkl[i], obs.inten[i], obs.sigma[i], key[i]});
        constexpr std::size_t Ahead = 16;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + Ahead < count) __builtin_prefetch(&rows[static_cast<std::size_t>(indx[i + Ahead] - 1)]);
            const Row& r = rows[static_cast<std::size_t>(indx[i] - 1)];
            obs.hkl[i] = r.hkl;
            obs.inten[i] = r.inten;
            obs.sigma[i] = r.sigma;
            if (two_theta_alone) obs.angles[i][0] = r.key;
        }
    } else {
        Permute(obs.hkl, indx);
        Permute(obs.inten, indx);
        Permute(obs.sigma, indx);
        if (two_theta_alone)
            for (std::size_t i = 0; i < count; ++i) obs.angles[i][0] = key[static_cast<std::size_t>(indx[i] - 1)];
    }
    // If the key was written back above, the angles are already sorted, and a second pass would
    // mix them up.
    if (!two_theta_alone) Permute(obs.angles, indx);
    Permute(obs.ivk, indx);
    Permute(obs.cod, indx);
    Permute(obs.lambda, indx);
    Permute(obs.ttheta, indx);
    Permute(obs.absorp, indx);
    Permute(obs.tbar, indx);
    io::Write_Record(io::Console_Out, " => Reflections ordered by ascending two-theta O.K.!");
}

// Besides writing, this applies the scale to the list, which is why the job is not const. A second
// call would scale the data twice.
void Write_Observation_Heading(Normix_Job& job, int unit)
{
    const Normix_Settings& s = job.settings;
    Observations& obs = job.obs;
    std::vector<std::string> texts;
    switch (s.hkl_type) {
    case 0: texts = {" Format of the reflections file =>  ShelX-like format h k l intens sigma (3i4,2f8.2)"}; break;
    case 1: texts = {" Format of the reflections file =>  FREE format:  h k l intens sigma "}; break;
    case 2:
        texts = {" Data from TABU7 (two lines per reflection) *.fsq           ",
                 " Format of the reflections file =>  (i6,3f7.3,2f10.2,3f8.2) ",
                 " For reading the items: Numor, h k l Int Sigma gamma nu phi"};
        break;
    case 3:
        texts = {" Data in Bremtok *.int format           ", " Format of the reflections read in the file ",
                 " For reading the items:  h k l Int Sigma angles(1:4)"};
        break;
    case 4:
        texts = {" Data from TABU7 (1 line per reflection) *.col (hkl-integer)      ",
                 " Format of the reflections file =>  (i6,3i4,2f10.2,4f8.2) ",
                 " For reading the items: Numor, h k l Int Sigma theta omega chi phi"};
        break;
    case 5:
        texts = {" Data from TABU7 (1 line per reflection) *.col (hkl-real)",
                 " Format of the reflections file =>  (i6,3f6.2,f8.0,f4.0,4f8.2) ",
                 " For reading the items: Numor, h k l Int Sigma theta omega chi phi"};
        break;
    case 6:
        texts = {" Data from TABU7 (1 line per reflection) *.col (hkl-real) 1R8-KSV",
                 " Format of the reflections file =>  (i4,3f6.2,2f10.2,4f8.2) ",
                 " For reading the items: Numor, h k l Int Sigma theta omega chi phi"};
        break;
    case 7:
        texts = {" Data from SXD in format adequate for Bremtok",
                 " Format of the reflections file => " + std::string(text::Trimmed(obs.data_format)),
                 s.kvec_given ? " For reading:  h k l ivk Fsqr s(Fsqr) Cod  Lambda Twotheta Absorpt. Tbar "
                              : " For reading:  h k l Fsqr s(Fsqr) Cod  Lambda Twotheta Absorpt. Tbar "};
        break;
    case 8:
        texts = {" Data from V5 file (1 line per reflection) *.bpbres (hkl-real) V5-NRF",
                 " (Warning: if the orientation of the crytal is not in a  ",
                 "  symmetry direction, use 'P 1' as space group)",
                 " Format of the Flipping Ratio reflections file =>  (i8,6f8.3,2f10.2) ",
                 " For reading the items: Numor, h k l omega gamma nu R Sigma(R) "};
        break;
    case 9:
        texts = {" Data from Modified TABU7 (1 line per reflection) *.col (hkl-real)",
                 " Format of the reflections file =>  (i6,3f10.4,2f10.2,4f8.2) ",
                 " For reading the items: Numor, h k l Int Sigma theta omega chi phi"};
        break;
    default: break;
    }
    for (std::size_t k = 0; k < texts.size(); ++k)
        io::Write_Formatted(unit, k + 1 == texts.size() ? "(a,/)" : "(a)", {texts[k]});
    io::Write_Formatted(unit, "(a,i6)", {" => Number of reflections read: ", obs.size()});
    if (s.scale_given) {
        io::Write_Formatted(unit, "(a,f8.4,a)",
                            {" => A scale factor ", s.scale, " has been applied to intensities and sigmas "});
        // Both get the same factor, so the ratio of intensity to sigma stays as it was. The floors
        // of Add came earlier and are scaled as well: 0.0001 with a scale of 10 becomes 0.001.
        for (std::size_t i = 0; i < obs.inten.size(); ++i) {
            obs.inten[i] *= s.scale;
            obs.sigma[i] *= s.scale;
        }
    }
    if (obs.real_indices) {
        for (int u : {static_cast<int>(io::Console_Out), unit})
            io::Write_Formatted(u, "(a)", {" => hkl indices will be treated as real numbers "});
    }
}

}  // namespace bremtok::normix
