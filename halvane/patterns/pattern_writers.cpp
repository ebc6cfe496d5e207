// Observed-pattern files written from a pattern record: INSTR=0, INSTR=5 and XYDATA layouts.
#include "halvane/patterns/pattern_writers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace halvane::patterns {

namespace {

// Writes a chosen range of a pattern in one of three text layouts and fills a background from a
// polynomial. Each writer goes through Begin_Writing, which clears the error, finds the window and
// opens the file, and it ends in Finish unless a value does not fit its field. Point numbers are
// 1-based throughout, matching the mask, and are shifted by one only where arrays are indexed. The
// two INSTR layouts store no position per point, so excluded points are replaced in the caller's
// Y; the XYDATA layout leaves them out.
struct Window {
    // The defaults describe an empty window, as i1 > i2 is the sign of nothing to write.
    int i1 = 1, i2 = 0;  // 1-based, inclusive
};

bool Excluded(const std::vector<bool>* mask, int i)
{
    // Without a mask no point is excluded, and points beyond the end of a short mask count as
    // kept.
    return mask && i >= 1 && static_cast<std::size_t>(i) <= mask->size() && (*mask)[static_cast<std::size_t>(i - 1)];
}

// Does no range check: callers must keep i between 1 and Points(p).
float X_At(const Diffraction_Pattern_Type& p, int i) { return p.X[static_cast<std::size_t>(i - 1)]; }

int Points(const Diffraction_Pattern_Type& p)
{
    // The declared count is cut to the shortest array, so each point in a window can be indexed in
    // X, Y and Sigma. A negative count passes through and is refused by Find_Window.
    return std::min<int>(p.Num_Points, static_cast<int>(std::min({p.X.size(), p.Y.size(), p.Sigma.size()})));
}

// The window, or false (error set) when there is nothing to write.
bool Find_Window(std::string_view name, const Diffraction_Pattern_Type& p, std::optional<float> x_min,
                 std::optional<float> x_max, Window& w)
{
    const int n = Points(p);
    w = {1, n};
    // Positions are expected in ascending order. For X = 10, 11, 12, 13 with limits 10.5 and 12.5,
    // the first scan stops at point 2 and the one below at point 3.
    if (n > 0 && x_min)
        for (int i = 1; i <= n; ++i)
            if (X_At(p, i) >= *x_min) {
                w.i1 = i;
                break;
            }
    if (n > 0 && x_max)
        for (int i = n; i >= 1; --i)
            if (X_At(p, i) <= *x_max) {
                w.i2 = i;
                break;
            }
    // Limits that fall between two neighbours end here too: 10.2 to 10.8 in X = 10, 11, 12 gives
    // i1 = 2 and i2 = 1.
    if (n <= 0 || w.i1 > w.i2) {
        Set_Patterns_Error(" No points to write in the file: " + std::string(name));
        return false;
    }
    return true;
}

// Excluded interior points take the mean of their kept neighbours, or the one there is.
void Average_Excluded(Diffraction_Pattern_Type& p, const std::vector<bool>* mask, const Window& w)
{
    // The two ends of the window keep their own values, so fewer than three points leave nothing
    // to do.
    if (!mask || !(w.i1 < w.i2 - 1)) return;
    for (int k = w.i1 + 1; k <= w.i2 - 1; ++k) {
        if (!Excluded(mask, k)) continue;
        int left = 0, right = 0;
        // The search to the left may go below the window down to point 1, while the one to the
        // right stops at the window's end.
        for (int j = k - 1; j >= 1 && left == 0; --j)
            if (!Excluded(mask, j)) left = j;
        for (int j = k + 1; j <= w.i2 && right == 0; ++j)
            if (!Excluded(mask, j)) right = j;
        float& y = p.Y[static_cast<std::size_t>(k - 1)];
        const auto at = [&](int j) { return p.Y[static_cast<std::size_t>(j - 1)]; };
        // Only kept points serve as sources, so a value replaced earlier in the loop is never
        // averaged again. With points 4 and 5 excluded, Y3 = 100 and Y6 = 200, both become 150.
        if (left && right) y = (at(left) + at(right)) * 0.5f;
        else if (left || right) y = at(left ? left : right);
    }
}

float Standard_Deviation(const Diffraction_Pattern_Type& p, int i)
{
    const float s = p.Sigma[static_cast<std::size_t>(i - 1)];
    // Callers get a standard deviation whichever form Sigma holds; the flag must therefore agree
    // with the contents.
    return p.Sigma_Is_Variance ? std::sqrt(s) : s;
}

// Opens the file for a complete rewrite; 0 after setting the error.
int Open_For_Writing(const std::string& name)
{
    int unit = 0;
    strings::Get_Free_Unit(unit);
    if (unit < 1 || io::Open_Whole_File(unit, name) != 0) {
        Set_Patterns_Error(" Error opening the file: " + name + " for writing!");
        return 0;
    }
    return unit;
}

// Closes the unit; a failed write or close is no finished file.
void Finish(int unit, const std::string& name, bool write_failed)
{
    if (write_failed) {
        // The second argument drops the partly written text instead of putting it in place of the
        // file.
        io::Close_Unit(unit, true);
        Set_Patterns_Error(" " + io::Write_Failure_Message(name));
        return;
    }
    if (io::Close_Unit(unit) != 0) Set_Patterns_Error(" " + io::Write_Failure_Message(name));
}

// A value and the field it is written in.
struct Header_Value {
    // edit is the bare descriptor, such as "f10.5"; Values_Fit adds the parentheses.
    std::string_view what, edit;
    float value;
};

// Values their fields cannot hold would stand as asterisks, which read back as no number: the
// file is not written (the unit is closed without replacing anything), the error names the first.
bool Values_Fit(int unit, const std::string& name, std::initializer_list<Header_Value> values)
{
    for (const Header_Value& h : values) {
        // The value is formatted as it will be written and searched for asterisks. In f8.5,
        // 12.34567 takes all eight characters, while 123.45678 needs nine and fails.
        if (io::Format("(" + std::string(h.edit) + ")", {h.value}).find('*') == std::string::npos) continue;
        io::Close_Unit(unit, true);
        // The message uses exponent form, so a value too large for its own field can still be
        // shown.
        Set_Patterns_Error(" The " + std::string(h.what) + " " + std::string(text::Trimmed(text::Adjust_Left(io::Format("(1pe15.7)", {h.value})))) +
                           " does not fit its field " + strings::U_Case(h.edit) + " in the file: " + name + ", which is not written!");
        return false;
    }
    return true;
}

// A count as the I8 field shows it: asterisks when it does not fit or is no number.
std::string Count_Field(float y)
{
    // This test comes before the rounding because a NaN, an infinity or a huge value has no usable
    // integer result. Values that pass but need more than eight characters are turned into
    // asterisks by the I8 edit itself.
    if (!std::isfinite(y) || std::abs(y) >= 1.0e9f) return std::string(8, '*');
    // Rounds to the nearest integer, halves away from zero: 1234.6 is written as 1235 and 2.5 as
    // 3.
    return io::Format("(i8)", {static_cast<long long>(std::lround(y))});
}

// A block of values, per_line a record, through one format.
int Write_Block(int unit, std::string_view format, const Diffraction_Pattern_Type& p, const Window& w,
                float (*value)(const Diffraction_Pattern_Type&, int))
{
    // All values go out in one call, and the format starts again on a new record when it is used
    // up: 20 values through (8f14.2) make records of 8, 8 and 4.
    std::vector<float> v;
    v.reserve(static_cast<std::size_t>(w.i2 - w.i1 + 1));
    for (int i = w.i1; i <= w.i2; ++i) v.push_back(value(p, i));
    std::vector<io::Out_Item> items(v.begin(), v.end());
    return io::Write_Formatted(unit, format, items);
}

float Y_At(const Diffraction_Pattern_Type& p, int i) { return p.Y[static_cast<std::size_t>(i - 1)]; }

// The steps every writer begins with: the error cleared, the window, the file opened and, for
// the count layouts, the excluded points averaged. The unit, or 0 with the error set.
int Begin_Writing(const std::string& name, Diffraction_Pattern_Type& p, const std::vector<bool>* mask,
                  std::optional<float> x_min, std::optional<float> x_max, Window& w, bool average)
{
    Clear_Patterns_Error();
    // The window is found before the file is opened, so an empty selection never touches an
    // existing file.
    if (!Find_Window(name, p, x_min, x_max, w)) return 0;
    const int unit = Open_For_Writing(name);
    // Averaging waits until the file is open, so a failed opening leaves the caller's intensities
    // as they were.
    if (unit != 0 && average) Average_Excluded(p, mask, w);
    return unit;
}

}  // namespace

void Write_Pattern_INSTR0(std::string_view file_name, Diffraction_Pattern_Type& p, const std::vector<bool>* mask,
                          std::optional<float> x_min, std::optional<float> x_max)
{
    const std::string name(text::Trimmed(file_name));
    Window w;
    const int unit = Begin_Writing(name, p, mask, x_min, x_max, w, true);
    if (unit == 0) return;
    // Positions are implied by the first angle and the step, which is why an excluded point must
    // keep its place: dropping one would shift all later counts.
    bool bad = io::Write_Formatted(unit, "(3(1x,f14.6),2x,a)",
                                   {X_At(p, w.i1), p.Step, X_At(p, w.i2), p.Title.trimmed()}) != 0;
    std::string line;
    for (int i = w.i1; i <= w.i2 && !bad; ++i) {
        line += Count_Field(Y_At(p, i));
        // A record holds ten fields of eight characters, counted from the window's start: with i1
        // = 5 the first record ends at point 14. The second test writes out a shorter last record.
        if ((i - w.i1) % 10 == 9 || i == w.i2) {
            bad = io::Write_Record(unit, line) != 0;
            line.clear();
        }
    }
    Finish(unit, name, bad);
}

void Write_Pattern_INSTR5(std::string_view file_name, Diffraction_Pattern_Type& p, const std::vector<bool>* mask,
                          std::optional<float> x_min, std::optional<float> x_max, std::optional<bool> variances)
{
    const std::string name(text::Trimmed(file_name));
    Window w;
    const int unit = Begin_Writing(name, p, mask, x_min, x_max, w, true);
    if (unit == 0) return;
    // Checked before the first record. On failure the unit is already closed, so Finish must not
    // be called.
    if (!Values_Fit(unit, name,
                     {{"wavelength", "f10.5", p.Conversion_Constants[0]},
                      {"sample temperature", "f10.3", p.T_Sample},
                      {"set temperature", "f10.3", p.T_Setting},
                      {"normalising monitor", "f18.1", p.Norm_Monitor},
                      {"monitor", "f18.1", p.Monitor},
                      {"first angle", "f12.5", X_At(p, w.i1)},
                      {"step", "f12.5", p.Step},
                      {"last angle", "f12.5", X_At(p, w.i2)}}))
        return;
    // Results are gathered with |=, so one failed write anywhere makes Finish discard the file.
    int bad = io::Write_Formatted(unit, "(a)", {p.Title.trimmed()});
    bad |= io::Write_Formatted(unit, "(a,f10.5)",
                               {std::string(p.Diffraction_Kind.trimmed()) + " " + std::string(p.Scattering_Variable.trimmed()) +
                                    ", Wavelength (angstroms): ",
                                p.Conversion_Constants[0]});
    bad |= io::Write_Formatted(unit, "(a)",
                               {"! Npoints TSample  TSetting Variance    Norm-Monitor           Monitor"});
    // Excessive counts do not stop the writing: a warning line goes into the header and the error
    // is set after the file is finished.
    const bool too_high = p.Y_Max > 1.0e9f;
    if (too_high)
        bad |= io::Write_Formatted(unit, "(a,f16.1)",
                                   {"!  Warning! Maximum number of counts above the allowed format ", p.Y_Max});
    // The number of points covers the whole window, since excluded points are written too.
    bad |= io::Write_Formatted(unit, "(i6,1x,2f10.3,i5,2f18.1)",
                               {w.i2 - w.i1 + 1, p.T_Sample, p.T_Setting, variances ? 1 : 0, p.Norm_Monitor, p.Monitor});
    bad |= io::Write_Formatted(unit, "(3f12.5)", {X_At(p, w.i1), p.Step, X_At(p, w.i2)});
    bad |= Write_Block(unit, "(8f14.2)", p, w, Y_At);
    // These are standard deviations even when Sigma holds variances, in the same order and layout
    // as the intensities.
    if (variances) bad |= Write_Block(unit, "(8f14.2)", p, w, Standard_Deviation);
    Finish(unit, name, bad != 0);
    // Set only after Finish, so that a write or close failure keeps its own message.
    if (too_high && !Patterns_Error)
        Set_Patterns_Error(" Too high counts ... format error in the file: " + name + " at writing!");
}

void Write_Pattern_XYSigma(std::string_view file_name, Diffraction_Pattern_Type& p, const std::vector<bool>* mask,
                           std::optional<float> x_min, std::optional<float> x_max)
{
    const std::string name(text::Trimmed(file_name));
    Window w;
    constexpr std::size_t List_Length = 256;
    std::string excluded;
    // Whole entries only: a cut one would name another point.
    if (mask)
        for (std::size_t k = 1; k <= mask->size(); ++k) {
            if (!(*mask)[k - 1]) continue;
            const std::string entry = io::Format("(i6)", {static_cast<long long>(k)});
            // Each entry takes six characters, so 42 entries (252 characters) fit and a 43rd would
            // need 258. Points beyond that are still left out of the data, only not listed.
            if (excluded.size() + entry.size() > List_Length) break;
            excluded += entry;
        }
    // No averaging is asked for: each record carries its own position, so excluded points can be
    // dropped and the pattern's Y stays unchanged.
    const int unit = Begin_Writing(name, p, mask, x_min, x_max, w, false);
    if (unit == 0) return;
    int kept = 0;
    // Counted ahead of the data because the header states the number of records that follow.
    for (int i = w.i1; i <= w.i2; ++i)
        if (!Excluded(mask, i)) ++kept;
    const std::string var(p.Scattering_Variable.trimmed());
    const std::string upper = strings::U_Case(var);
    const auto& c = p.Conversion_Constants;
    // The search is done in capitals, so "2theta" and "2THETA" are both taken as angles.
    const bool by_angle = upper.find("THET") != std::string::npos, by_time = upper.find("TOF") != std::string::npos;
    // A constant that this kind of file will not show is passed as 0, so it cannot cause a
    // refusal.
    if (!Values_Fit(unit, name,
                     {{"first wavelength", "f9.5", by_angle ? c[0] : 0.0f},
                      {"second wavelength", "f9.5", by_angle ? c[1] : 0.0f},
                      {"wavelength ratio", "f9.5", by_angle ? c[2] : 0.0f},
                      {"Dtt1", "f9.5", by_time ? c[0] : 0.0f},
                      {"Dtt2", "f9.5", by_time ? c[1] : 0.0f},
                      {"sample temperature", "f10.3", p.T_Sample},
                      {"set temperature", "f10.3", p.T_Setting},
                      {"step", "f8.5", p.Constant_Step ? p.Step : 0.0f},
                      {"monitor", "f12.2", p.Monitor}}))
        return;
    int bad = io::Write_Formatted(unit, "(a)", {"XYDATA"});
    bad |= io::Write_Formatted(unit, "(a)", {"TITLE " + std::string(p.Title.trimmed())});
    bad |= io::Write_Formatted(unit, "(a)", {"COND: " + std::string(p.Diffraction_Kind.trimmed()) + "-" + var + "-" +
                                                 std::string(p.Instrument_Text.trimmed())});
    if (by_angle)
        bad |= io::Write_Formatted(unit, "(a,3f9.5)", {"FILE: " + name + "   Wavelengths: ", c[0], c[1], c[2]});
    else if (by_time)
        bad |= io::Write_Formatted(unit, "(a,2f9.5)", {"FILE: " + name + "   TOF Dtt1, Dtt2: ", c[0], c[1]});
    else
        bad |= io::Write_Formatted(unit, "(a)", {"FILE: " + name});
    bad |= io::Write_Formatted(unit, "(a,2f10.3)", {"TEMP", p.T_Sample, p.T_Setting});
    // The step is written only for a constant step, with the code 2 before it; otherwise both are
    // 0.
    bad |= io::Write_Formatted(unit, "(a,2f8.4,i3,f8.5,a)",
                               {"INTER ", 1.0f, 1.0f, p.Constant_Step ? 2 : 0, p.Constant_Step ? p.Step : 0.0f,
                                " <- internal multipliers for X, Y-Sigma, Interpol, StepIn"});
    bad |= io::Write_Formatted(unit, "(a,f12.2,i8)", {"! MONITOR & N POINTS ", p.Monitor, kept});
    bad |= io::Write_Formatted(unit, "(a)", {"! Scatt. Var., Profile Intensity, Standard Deviation "});
    if (mask)
        bad |= io::Write_Formatted(unit, "(a)",
                                   {"! Excluded points (absent in the file):" + std::string(text::Trimmed(excluded))});
    bad |= io::Write_Formatted(unit, "(a,a10,a)", {"!     ", text::Pad(var, 10).substr(0, 10), "        Y          Sigma "});
    for (int i = w.i1; i <= w.i2 && bad == 0; ++i) {
        if (Excluded(mask, i)) continue;
        const float x = X_At(p, i), y = Y_At(p, i), sigma = Standard_Deviation(p, i);
        // Checked point by point, so one value can still cancel a file whose header is written;
        // the unit is then closed and the function returns without Finish. An f14.5 field holds
        // 99999999 but not 100000000, which needs 15 characters.
        if (!Values_Fit(unit, name, {{"abscissa", "f14.5", x}, {"intensity", "f14.5", y}, {"deviation", "f14.5", sigma}}))
            return;
        bad |= io::Write_Formatted(unit, "(3f14.5)", {x, y, sigma});
    }
    Finish(unit, name, bad != 0);
}

void Set_Background_From_Polynomial(Diffraction_Pattern_Type& p, float x0, std::span<const float> c, int n)
{
    // Limited by the size of X and never negative, so a bad count gives an empty background.
    const int points = std::max(0, std::min<int>(p.Num_Points, static_cast<int>(p.X.size())));
    p.Background.assign(static_cast<std::size_t>(points), 0.0f);
    // A negative n gives no terms and thus a background of zero; an n above the number of
    // coefficients uses those there are.
    const int terms = std::clamp(n, 0, static_cast<int>(c.size()));
    for (int i = 0; i < points; ++i) {
        // x0 must not be zero. The shift makes t zero at X = x0, where the background is simply
        // c[0].
        const float t = p.X[static_cast<std::size_t>(i)] / x0 - 1.0f;
        float sum = 0.0f, power = 1.0f;
        for (int j = 0; j < terms; ++j) {
            // The power is raised after use, so c[0] is the constant term. With x0 = 50, X = 75
            // and c = 10, 4, 8, t is 0.5 and the sum is 10 + 2 + 2 = 14.
            sum += c[static_cast<std::size_t>(j)] * power;
            power *= t;
        }
        p.Background[static_cast<std::size_t>(i)] = sum;
    }
}

}  // namespace halvane::patterns
