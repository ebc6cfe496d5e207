// The profile-file reader: the common first two lines, then one routine per layout, each reading
// the open file through the format engine (fixed columns) or list-directed reads.
#include "plotter/core/prf_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "plotter/core/prf_reader_parts.h"
#include "plotter/core/start_config.h"
#include "refinement/engine/job/irefs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;

namespace prf {

// One object, made at the first call, is shared by the layout routines and holds the current line,
// the counts per phase and the pairs names. It keeps its values from one file to the next, so
// whatever a reading relies on must be reset or filled first, and two readings must not overlap.
Reader_State& State()
{
    static Reader_State s;
    return s;
}

// Closes the file at whichever return Read_Prf_File leaves by. A unit of -1, set when the opening
// failed, is passed over.
Unit_Guard::~Unit_Guard()
{
    if (unit > 0 && io::Is_Unit_Open(unit)) io::Close_Unit(unit);
}

// A short record is filled with blanks to length, so callers can take fixed columns from it; a
// longer one is cut. When the read fails, into keeps its former text and the status is handed on.
int Read_Line(int unit, std::string& into, std::size_t length)
{
    std::string rec;
    const int s = io::Read_Record(unit, rec);
    if (s == 0) into = text::Pad(std::string_view(rec).substr(0, std::min(rec.size(), length)), length);
    return s;
}

// Returns false in every case, so a layout can set the flag and the text and leave in one
// statement.
bool Fail(bool& failed, std::string& message, std::string_view why)
{
    failed = true;
    text::Assign(message, why);
    return false;
}

// The "\r" parts the lines of a message. An empty name has no file to ask about and gets the first
// line alone.
std::string Not_Found(const std::string& name)
{
    const std::string_view part = "ERROR 00: File not found";
    return name.empty() ? std::string(part) : std::string(part) + "\r" + io::File_Reading_Problem(name);
}

// A problem found with the file itself goes first; the reason of the failed opening is the
// fallback, put in brackets when there is one.
std::string Open_Problem(const std::string& name)
{
    const std::string problem = io::File_Reading_Problem(name);
    if (!problem.empty()) return problem;
    const std::string reason = io::Open_Failure_Reason();
    return "The file " + name + " cannot be opened" + (reason.empty() ? std::string() : " (" + reason + ")");
}

// An upper bound from the file's size, tested before arrays are allocated from an announced count.
// A line takes at least its end character, and the added 1 stands for a last line without one:
// with 99 bytes left and 8 values a line, up to 800 values pass. An unknown size lets any count
// through.
bool Within_File(int unit, long long values, long long per_line)
{
    const long long left = io::Bytes_Left(unit);
    if (left < 0) return true;
    return values <= per_line * (left + 1);
}

// A negative n gives empty arrays, though Num_Points takes n as it is. Sigma and Background are
// touched only on request; otherwise they stay as Read_Prf_File's reset left them.
void Allocate_Points(Diffraction_Pattern_Type& p, int n, bool sigma, bool background)
{
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    p.Num_Points = n;
    p.X.assign(size, 0.0f);
    p.Y.assign(size, 0.0f);
    p.Ycalc.assign(size, 0.0f);
    p.X_Allocated = true;
    p.Y_Given = p.Y_Allocated = true;
    p.Ycalc_Given = p.Ycalc_Allocated = true;
    if (sigma) {
        p.Sigma.assign(size, 0.0f);
        p.Sigma_Given = p.Sigma_Allocated = true;
    }
    if (background) {
        p.Background.assign(size, 0.0f);
        p.Background_Given = p.Background_Allocated = true;
    }
}

// Gives every reflection usable defaults: indices 0 0 0, phase 1, no propagation vector, position
// 0. Layouts that have no such columns rely on them; Read_Pkl, for one, sets just positions and
// labels.
void Allocate_Reflections(Profile_Info& info, int n)
{
    const int size = std::max(n, 0);
    // A second call replaces the arrays (allocate keeps an allocated array).
    info.Refl_Code.deallocate();
    info.Refl_Kvec.deallocate();
    info.Refl_Phase.deallocate();
    info.Refl_Pos.deallocate();
    info.Refl_Label.deallocate();
    info.Refl_Code.allocate(size);
    info.Refl_Kvec.allocate(size);
    info.Refl_Phase.allocate(size);
    info.Refl_Pos.allocate(size);
    info.Refl_Label.allocate(size);
    info.Refl_Code.fill(Code_Of(0, 0, 0, 1));
    info.Refl_Kvec.fill(0);
    info.Refl_Phase.fill(1);
    info.Refl_Pos.fill(0.0f);
}

// The wavelength number is packed as 1 whatever the reflection's line says. The indices should
// have passed Indices_Fit or an equal range test before.
int Code_Of(int h, int k, int l, int phase)
{
    int code = 0;
    engine::Pack_Irefs({.h = h, .k = k, .l = l, .Wavelength = 1, .Phase = phase}, code);
    return code;
}

// Wavelength and phase are held at 1, so the answer depends on the three indices alone.
bool Indices_Fit(int h, int k, int l)
{
    return engine::Irefs_Fits({.h = h, .k = k, .l = l, .Wavelength = 1, .Phase = 1});
}

// The minimum covers all points, the maximum only those outside the excluded regions. With 20 to
// 25 excluded, a peak of 9000 at 22 does not raise a top of 4000, but a value of -50 at 23 still
// sets the bottom. Without points the limits stay as they were.
void Intensity_Range(Diffraction_Pattern_Type& p, const Profile_Info* excluded_by)
{
    const std::size_t n = static_cast<std::size_t>(std::max(p.Num_Points, 0));
    // With regions given the top starts at 0, so it has a usable value even when every point is
    // excluded; otherwise it starts at the lowest float so that wholly negative data give their
    // true maximum.
    float top = excluded_by ? 0.0f : -std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i) {
        bottom = std::min({bottom, p.Y[i], p.Ycalc[i]});
        if (excluded_by && Excluded(*excluded_by, p.X[i])) continue;
        top = std::max({top, p.Y[i], p.Ycalc[i]});
    }
    if (n == 0) return;
    p.Y_Max = top;
    p.Y_Min = bottom;
}

std::pair<std::string, std::string> Split_Name(std::string_view name)
{
    const std::size_t at = name.rfind(Start_Config().Separator);
    // A separator in first place does not count as a split: the name comes back whole, with an
    // empty directory.
    if (at == std::string_view::npos || at == 0) return {"", std::string(name)};
    return {std::string(name.substr(0, at)), std::string(name.substr(at + 1))};
}

// Both ends belong to a region. x and the limits must be on the same scale, which is why the
// layouts correct the regions as well as the points. The clamp keeps a negative or too large count
// from running outside the arrays.
bool Excluded(const Profile_Info& info, float x)
{
    const int n = std::clamp(info.Num_Excl, 0, Max_Excluded_Regions);
    for (int k = 0; k < n; ++k)
        if (info.Excl_Min[k] <= x && x <= info.Excl_Max[k]) return true;
    return false;
}

// Indices 1 1 0 of phase 1 give " (  1  1  0) ph: 1".
std::string Label_Head(int h, int k, int l, int phase)
{
    return io::Format("(a,3i3,a,i2)", {" (", h, k, l, ") ph:", phase});
}

// Needs Refl_Phase and Refl_Kvec of r to be set already. Index 0 adds the wavelength number;
// another index adds the components of its propagation vector when the file has vectors, and
// otherwise names a contribution of kind 1 or 2.
bool Reflection_Label(Profile_Info& info, int r, int h, int k, int l, int w, int vectors_total,
                      std::string_view lambda_gap, bool& failed, std::string& message)
{
    const int ph = info.Refl_Phase(r);
    const int v = info.Refl_Kvec(r);
    std::string label = Label_Head(h, k, l, ph);
    if (v == 0) {
        label += io::Format("(a,i2)", {"  Lambda: ", w});
    } else if (vectors_total != 0) {
        // The index comes from the file, so it is held against the count of its own phase before
        // it selects a column of Phase_Kvec.
        if (v < 1 || ph < 1 || ph > info.Phase_Num_Kvec.size() || v > info.Phase_Num_Kvec(ph))
            return Fail(failed, message, "ERROR: propagation vector index beyond its phase's count");
        label += io::Format("(a,3f7.4,a,i2)", {", nvk[", info.Phase_Kvec(1, v, ph), info.Phase_Kvec(2, v, ph),
                                               info.Phase_Kvec(3, v, ph), std::string(lambda_gap), w});
    } else {
        if (v < 1 || v > 2) return Fail(failed, message, "ERROR: contribution kind other than 1 or 2");
        label += " -> " + std::string(text::Trimmed(Contribution_Names[static_cast<std::size_t>(v)]));
    }
    info.Refl_Label(r) = label;
    return true;
}

void Shift_Regions(Profile_Info& info, const std::array<float, 3>& glb, bool zero_only)
{
    const int n = std::clamp(info.Num_Excl, 0, Max_Excluded_Regions);
    // The correction depends on the position, so each limit gets its own, taken at its uncorrected
    // value.
    for (int k = 0; k < n; ++k) {
        info.Excl_Min[k] -= Prf_Position_Shift(info.Excl_Min[k], glb[0], glb[1], glb[2], zero_only);
        info.Excl_Max[k] -= Prf_Position_Shift(info.Excl_Max[k], glb[0], glb[1], glb[2], zero_only);
    }
}

}  // namespace prf

namespace {

using prf::Fail;
using prf::Read_Line;

constexpr std::size_t Line_Length = 256;

std::string_view After(std::string_view line, std::size_t pos) { return pos < line.size() ? line.substr(pos) : ""; }

bool Read_Pkl(int u, Diffraction_Pattern_Type& p, Profile_Info& info, bool& failed, std::string& message)
{
    prf::Reader_State& s = prf::State();
    std::string& line = s.Prf_Line;
    if (Read_Line(u, line, Line_Length) != 0) return Fail(failed, message, "ERROR: Reading line 3 in PKL file");
    p.Scattering_Variable = "2Theta";
    if (const std::size_t at = line.find("Scattering Variable:"); at != std::string::npos) {
        // 20 is the length of "Scattering Variable:", so the text after the colon is taken.
        p.Scattering_Variable = text::Adjust_Left(After(line, at + 20));
        if (p.Scattering_Variable.trimmed() == "Distance") p.X_Label = "Distance (Pixels)";
    }
    int n = 0, npeaks = 0;
    if (Read_Line(u, line, Line_Length) != 0)
        return Fail(failed, message, "ERROR: Reading line 4 in PKL file containing npts");
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) return Fail(failed, message, "ERROR: Reading npts in PKL file, ':' is missing!");
    if (io::Read_List_Internal(After(line, colon + 1), {n}) != 0)
        return Fail(failed, message, "ERROR: Reading npts in PKL file");
    Read_Line(u, line, Line_Length);
    colon = line.find(':');
    if (colon == std::string::npos) return Fail(failed, message, "ERROR: Reading npeaks in PKL file, ':' is missing!");
    if (io::Read_List_Internal(After(line, colon + 1), {npeaks}) != 0 || npeaks < 0)
        return Fail(failed, message, "ERROR: Reading npeaks in PKL file");
    if (n < 1 || !prf::Within_File(u, n, 1)) return Fail(failed, message, "ERROR: PKL file without points");
    // A peak shares its line with a point, so there cannot be more peaks than points; the loop
    // below would never reach the surplus.
    if (npeaks > n) return Fail(failed, message, "ERROR: more peaks than points in PKL file");
    s.Prf_Refl_Count[0] = npeaks;
    Read_Line(u, line, Line_Length);

    prf::Allocate_Points(p, n, false, true);
    p.Conversion_Constants[0] = p.Conversion_Constants[1] = 1.0f;
    info.Num_Phases = 1;
    info.Num_Refl = npeaks;
    info.Num_Excl = 0;
    if (npeaks >= 1) prf::Allocate_Reflections(info, npeaks);
    for (int i = 1; i <= n; ++i) {
        const auto j = static_cast<std::size_t>(i - 1);
        float unused = 0.0f, intensity = 0.0f, fwhm = 0.0f, eta = 0.0f, pos = 0.0f;
        // The fourth and sixth values go to a scratch variable: they must be read to reach the
        // columns after them but are not kept.
        std::vector<io::In_Item> items{p.X[j], p.Y[j], p.Ycalc[j], unused, p.Background[j]};
        if (i <= npeaks) items.insert(items.end(), {pos, unused, intensity, fwhm, eta});
        if (io::Read_List(u, items) != 0)
            return Fail(failed, message, io::Format("(a,i6,a)", {"ERROR: Reading numeric line #", i, " in PKL file"}));
        if (i > npeaks) continue;
        info.Refl_Pos(i) = pos;
        info.Refl_Label(i) = io::Format("(a,f12.4,a,f12.4,a,f12.4)",
                                        {" Intensity: ", intensity, "  Fwhm: ", fwhm, "  Eta:", eta});
    }
    p.X_Min = p.X.front();
    p.X_Max = p.X.back();
    prf::Intensity_Range(p, nullptr);
    failed = false;
    return true;
}

// The counts of the classic layout as the engine's writer puts them: every value in 5 columns,
// phases 9 and on on a second line followed by one further value.
bool Read_Classic_Counts(int u, int nph, Profile_Info& info, bool& failed, std::string& message)
{
    prf::Reader_State& s = prf::State();
    std::vector<io::In_Item> items;
    // A negative number of phases gives an empty list. The caller has already refused more than
    // 16, which bounds the second part below.
    const int first = std::clamp(nph, 0, 8);
    for (int k = 0; k < first; ++k) items.emplace_back(s.Prf_Refl_Count[k]);
    for (int k = 0; k < first; ++k) items.emplace_back(s.Prf_Kvec_Count[k]);
    if (io::Read_Formatted(u, "(16i5)", items) != 0)
        return Fail(failed, message, nph <= 8 ? "ERROR: reading nphases <= 8" : "ERROR: reading nphases > 8 (Part 1)");
    if (nph <= 8) return true;
    items.clear();
    for (int k = 8; k < nph; ++k) items.emplace_back(s.Prf_Refl_Count[k]);
    for (int k = 8; k < nph; ++k) items.emplace_back(s.Prf_Kvec_Count[k]);
    // Only a passing value: Read_Classic reads Num_Excl again from a line of its own after the
    // reflection positions.
    items.emplace_back(info.Num_Excl);
    // The repeat count is fitted to the list: 10 phases leave 2 + 2 + 1 = 5 values and give
    // "(5i5)".
    const std::string format = "(" + std::to_string(items.size()) + "i5)";
    if (io::Read_Formatted(u, format, items) != 0) return Fail(failed, message, "ERROR: reading nphases > 8 (Part 2)");
    return true;
}

// Collects elements 1 to n as targets of one formatted read. The array must hold at least n
// elements and must not be reallocated before the read is done.
template <typename Array>
std::vector<io::In_Item> Items_Of(Array& a, int n)
{
    std::vector<io::In_Item> items;
    for (int i = 1; i <= n; ++i) items.emplace_back(a(i));
    return items;
}

// Reads the file in blocks rather than by point: the angle range and step, the counts, all
// observed values, all calculated values, then codes, positions, excluded regions and vectors. The
// points' x values are not in the file and are computed at the end from the start and the step.
bool Read_Classic(int u, Diffraction_Pattern_Type& p, Profile_Info& info, bool& failed, std::string& message)
{
    prf::Reader_State& s = prf::State();
    float thmax = 0.0f, thmin = 0.0f, step = 0.0f;
    int ivers = 0;
    if (io::Read_Formatted(u, "(f8.3,f8.3,f8.5,i8)", {thmax, thmin, step, ivers}) != 0)
        return Fail(failed, message, "ERROR: thmax,thmin,ste,ivers");
    p.X_Min = thmin;
    p.X_Max = thmax;
    int nph = 0, npts = 0;
    float lambda1 = 0.0f, lambda2 = 0.0f;
    std::array<float, 3> glb{};
    if (io::Read_Formatted(u, "(i3,i7,5f10.5)", {nph, npts, lambda1, lambda2, glb[0], glb[1], glb[2]}) != 0)
        return Fail(failed, message, "ERROR: nphases,npts,lambda1,lambda2,glb1,glb8,glb9");
    info.Num_Phases = nph;
    p.Conversion_Constants[0] = lambda1;
    p.Conversion_Constants[1] = lambda2;
    if (npts < 1) return Fail(failed, message, "ERROR: npts <= 0");
    if (nph > Max_Prf_Phases) return Fail(failed, message, "ERROR: more than 16 phases");
    // The intensities stand eight to a line, hence the 8; the reflections below are tested with
    // 10, the most values that one of their lines holds.
    if (!prf::Within_File(u, npts, 8)) return Fail(failed, message, "ERROR: more points announced than the file holds");
    prf::Allocate_Points(p, npts, false, true);
    if (!Read_Classic_Counts(u, nph, info, failed, message)) return false;

    const int n = std::max(nph, 0);
    long long nref = 0, total = 0;
    for (int k = 0; k < n; ++k) {
        nref += s.Prf_Refl_Count[k];
        total += s.Prf_Kvec_Count[k];
    }
    const int most = *std::max_element(s.Prf_Kvec_Count.begin(), s.Prf_Kvec_Count.end());
    if (!prf::Within_File(u, std::max(nref, 0LL), 10) || !prf::Within_File(u, std::max(total, 0LL), 1) ||
        !prf::Within_File(u, most, 1))
        return Fail(failed, message, "ERROR: more reflections announced than the file holds");
    info.Num_Refl = static_cast<int>(nref);
    info.Phase_Num_Kvec.allocate(n);
    for (int k = 1; k <= n; ++k) info.Phase_Num_Kvec(k) = s.Prf_Kvec_Count[static_cast<std::size_t>(k - 1)];
    info.Phase_Kvec.allocate(3, most, n);
    info.Phase_Kvec.fill(0.0f);
    const int nr = std::max(info.Num_Refl, 0);
    if (nr >= 1) prf::Allocate_Reflections(info, nr);

    std::vector<io::In_Item> items;
    // One list for the whole block: the format is used again for every further line, so 20 points
    // take lines of 8, 8 and 4 values.
    for (float& y : p.Y) items.emplace_back(y);
    if (io::Read_Formatted(u, "(8(f7.0,1x))", items) != 0) return Fail(failed, message, "ERROR: reading Yobs values");
    items.clear();
    for (float& y : p.Ycalc) items.emplace_back(y);
    if (io::Read_Formatted(u, "(8(f7.0,1x))", items) != 0) return Fail(failed, message, "ERROR: reading Ycalc values");
    if (io::Read_Formatted(u, "(8i10)", Items_Of(info.Refl_Code, nr)) != 0)
        return Fail(failed, message, "ERROR: loading reflection codes");
    for (int r = 1; r <= nr; ++r) {
        // The phase is unpacked from the code and tested at once, because it later indexes the
        // vector counts in Reflection_Label. With 2 phases, a code naming phase 3 ends the
        // reading.
        const int phase = engine::Irefs_Phase(info.Refl_Code(r));
        if (phase < 1 || phase > nph) return Fail(failed, message, "ERROR: phase of a reflection outside 1 to nphases");
        info.Refl_Phase(r) = phase;
    }
    if (io::Read_Formatted(u, "(10f8.3)", Items_Of(info.Refl_Pos, nr)) != 0)
        return Fail(failed, message, "ERROR: loading angular positions of reflections");
    if (io::Read_Formatted(u, "(i8)", {info.Num_Excl}) != 0)
        return Fail(failed, message, "ERROR: reading number of excluded regions");
    if (info.Num_Excl > Max_Excluded_Regions) return Fail(failed, message, "ERROR: more than 100 excluded regions");
    if (info.Num_Excl != 0) {
        items.clear();
        for (int k = 0; k < info.Num_Excl; ++k) items.insert(items.end(), {info.Excl_Min[k], info.Excl_Max[k]});
        if (io::Read_Formatted(u, "(2f8.2)", items) != 0) return Fail(failed, message, "ERROR: reading excluded regions");
        // Brought to the corrected scale before Intensity_Range compares the regions with the
        // corrected X.
        prf::Shift_Regions(info, glb, false);
    }
    // These blocks are read only when some phase announces vectors. Otherwise Refl_Kvec keeps the
    // zeros of Allocate_Reflections and the labels show the wavelength number.
    if (total != 0) {
        for (int ph = 1; ph <= n; ++ph)
            for (int j = 1; j <= info.Phase_Num_Kvec(ph); ++j)
                if (io::Read_Formatted(u, "(3f10.5)",
                                       {info.Phase_Kvec(1, j, ph), info.Phase_Kvec(2, j, ph), info.Phase_Kvec(3, j, ph)}) != 0)
                    return Fail(failed, message, "ERROR: reading propagation vectors");
        if (io::Read_Formatted(u, "(24i3)", Items_Of(info.Refl_Kvec, nr)) != 0)
            return Fail(failed, message, "ERROR: reading indices of propagation vectors");
    }
    // Comes after all reading because a label draws on the phases, the vector indices and the
    // vectors themselves.
    for (int r = 1; r <= nr; ++r) {
        const engine::Irefs_Fields f = engine::Unpack_Irefs(info.Refl_Code(r));
        if (!prf::Reflection_Label(info, r, f.h, f.k, f.l, f.Wavelength, static_cast<int>(total), "]    Lambda: ",
                                   failed, message))
            return false;
    }
    for (int i = 1; i <= npts; ++i) {
        // Multiplying by the index keeps rounding from building up along the profile. From 10 in
        // steps of 0.02, point 101 lies at 12; with a zero shift of 0.05 and no other terms X
        // becomes 11.95.
        const float t = static_cast<float>(i - 1) * step + thmin;
        p.X[static_cast<std::size_t>(i - 1)] = t - Prf_Position_Shift(t, glb[0], glb[1], glb[2], false);
    }
    prf::Intensity_Range(p, &info);
    failed = false;
    // A 2theta angle cannot exceed 180 degrees, so a larger first position marks time of flight.
    p.Scattering_Variable = p.X.front() > 180.0f ? "TOF" : "2theta";
    return true;
}

// The point lines of the one-column layout: x, Iobs, Icalc, sigma, a dummy and h k l.
bool Read_One_Column(const halvane::reading::Text_File& f, Diffraction_Pattern_Type& p, Profile_Info& info,
                     bool& failed, std::string& message)
{
    namespace rd = halvane::reading;
    // Blank lines are not data: counted out first, passed over in the reading.
    int n = 0;
    // Starts at index 2, after the title and the line that named the layout.
    for (std::size_t k = 2; k < f.lines.size(); ++k)
        if (!text::Is_Blank(f.lines[k])) ++n;
    prf::Allocate_Points(p, n, true, false);
    // Every point is a reflection too, so the two sets of arrays have the same length and share
    // the index.
    info.Num_Refl = n;
    info.Num_Phases = 1;
    if (n >= 1) prf::Allocate_Reflections(info, n);
    constexpr rd::Range Index{-128, 127, "-128 to 127"};
    int i = 0;
    for (std::size_t k = 2; k < f.lines.size(); ++k) {
        if (text::Is_Blank(f.lines[k])) continue;
        // j is the 0-based index of the point; i has moved on and is from here its 1-based number,
        // used in the message and the reflection arrays.
        const auto j = static_cast<std::size_t>(i++);
        float unused = 0.0f;
        int h = 0, kk = 0, l = 0;
        // The index range is tested as part of the reading, so Code_Of below receives values it
        // can pack.
        const std::string why = rd::Read_Items(rd::Line_Of(f, k),
                                               {{p.X[j], "x"}, {p.Y[j], "Iobs"}, {p.Ycalc[j], "Icalc"},
                                                {p.Sigma[j], "Sigma", rd::Non_Negative_Range}, {unused, "Dummy"},
                                                {h, "h", Index}, {kk, "k", Index}, {l, "l", Index}},
                                               {}, true);
        if (!why.empty())
            return Fail(failed, message,
                        io::Format("(a,i6,a)", {"ERROR: Reading numeric line #", i, " in one-column file"}) + "\r" + why);
        info.Refl_Pos(i) = p.X[j];
        info.Refl_Label(i) = prf::Label_Head(h, kk, l, info.Refl_Phase(i));
        info.Refl_Code(i) = prf::Code_Of(h, kk, l, 1);
    }
    prf::State().Prf_Current_Phase = 1;
    // A file without data lines is accepted: the limits stay at their initial values and the kind
    // stays "PRF". The test also keeps the extremes from being sought in an empty array.
    if (n >= 1) {
        const auto [lo, hi] = std::minmax_element(p.X.begin(), p.X.end());
        p.X_Min = *lo;
        p.X_Max = *hi;
        prf::Intensity_Range(p, nullptr);
        p.Scattering_Variable = "mono";
        info.File_Kind = "MONO";
    }
    failed = false;
    return true;
}

// No count, angle, distance or time of flight comes near it: a value beyond is a damaged file.
constexpr double Damaged_Limit = 1.0e30;

// The test for finite values is needed beside the limit, because a comparison with NaN is false.
bool Damaged(double v) { return !std::isfinite(v) || std::fabs(v) >= Damaged_Limit; }

// The first point or reflection position read as a damaged value (1-based), 0 when none.
int First_Damaged_Value(const Diffraction_Pattern_Type& p, const Profile_Info& info)
{
    // The arrays are searched in turn, points before reflections, so the result is a place within
    // one array and not a line of the file.
    for (const std::vector<float>* a : {&p.X, &p.Y, &p.Ycalc, &p.Sigma, &p.Background})
        for (std::size_t i = 0; i < a->size(); ++i)
            if (Damaged((*a)[i])) return static_cast<int>(i + 1);
    for (int r = 1; r <= std::min(info.Num_Refl, static_cast<int>(info.Refl_Pos.size())); ++r)
        if (Damaged(info.Refl_Pos(r))) return r;
    return 0;
}

// Why a word of the file reads wholly as a damaged number ("NaN", "-inf", "1e308", "1D40"), ""
// when it does not: a word that is no number at all ("2Theta" of a heading) is the layout's to
// refuse.
std::string Damage_Of(std::string_view word)
{
    if (!halvane::reading::Meant_As_Number(word)) return {};
    double v = 0.0;
    // The widest limits of double leave the 1E+30 rule to Damaged, while a word too large for a
    // double is still reported.
    const std::string why = halvane::reading::Number_Problem(word, v, {-std::numeric_limits<double>::max(),
                                                                       std::numeric_limits<double>::max()});
    if (why.empty()) return Damaged(v) ? "is of 1E+30 or more" : "";
    // Compared by its wording, so this text must stay the same as the one Number_Problem returns.
    return why == "is not a number" ? "" : why;
}

// The number of the first line after the title holding a damaged number, with the refusal of
// that word; 0 when the value lies where no word shows it (fields that touch).
int Damaged_Line(const halvane::reading::Text_File& f, std::string& refusal)
{
    std::vector<halvane::reading::Word> words;
    // Index 0, the title, is free text and may hold such words. The line number reported is k + 1.
    for (std::size_t k = 1; k < f.lines.size(); ++k) {
        halvane::reading::Split(f.lines[k], {}, words);
        for (const halvane::reading::Word& w : words)
            if (const std::string why = Damage_Of(w.text); !why.empty()) {
                const int line = static_cast<int>(k) + 1;
                refusal = halvane::reading::Refusal(f.name, line, 0, "", w.text, why);
                return line;
            }
    }
    return 0;
}

// The line at which a layout's reading stopped: the last line it took, 0 when none.
int Stopped_Line(int u)
{
    const long long left = io::Bytes_Left(u);
    io::Rewind_Unit(u);
    const long long total = io::Bytes_Left(u);
    if (left < 0 || total < left) return 0;
    std::string rec;
    int n = 0;
    while (total - io::Bytes_Left(u) < total - left && io::Read_Record(u, rec) == 0) ++n;
    return n;
}

// A refusal named by its file and the line where the reading stopped.
void Locate_Failure(int u, const std::string& name, std::string& message)
{
    // Copied first, as message is overwritten below.
    const std::string why(text::Trimmed(message));
    const int line = Stopped_Line(u);
    std::error_code ec;
    if (line == 0 && std::filesystem::file_size(name, ec) == 0 && !ec)
        text::Assign(message, "ERROR in file " + name + ":\rthe file is empty");
    else
        text::Assign(message, "ERROR in file " + name + ", line " + std::to_string(std::max(line, 1)) + ":\r" + why);
}

// A file holding a damaged number after its title is refused with the line that holds it,
// whether its layout stopped there (a list-directed read refuses "NaN"), took it, or would
// stop its reading there in silence; a damaged value in fields that touch, by its number.
void Refuse_Damaged_Values(const halvane::reading::Text_File& f, const Diffraction_Pattern_Type& p,
                           const Profile_Info& info, bool& failed, std::string& message)
{
    std::string refusal;
    const int n = Damaged_Line(f, refusal);
    // The stored values are searched only when no word showed the damage and the layout succeeded;
    // a layout that failed keeps its own reason.
    const int point = n == 0 && !failed ? First_Damaged_Value(p, info) : 0;
    if (n == 0 && point == 0) return;
    const std::string where = n > 0 ? "line " + std::to_string(n) + " of " + f.name + ":\r" +
                                          std::string(text::Trimmed(f.lines[static_cast<std::size_t>(n - 1)])) + "\r" + refusal
                                    : "value " + std::to_string(point) + " of " + f.name;
    Fail(failed, message, "ERROR: a value that is not a finite number, or of 1E+30 or more, in " + where);
}

}  // namespace

// Callers subtract the result from x. The cosine and sine are taken at half the angle: x 60, zero
// 0.02, c_cos 0.1 and c_sin 0.04 give 0.02 + 0.0866 + 0.02 = 0.1266, so 60 becomes 59.8734. With
// zero_only the position plays no part.
float Prf_Position_Shift(float x, float zero, float c_cos, float c_sin, bool zero_only)
{
    if (zero_only) return zero;
    const float half = x / 2.0f;
    return zero + c_cos * halvane::mathgen::Cosd_SP(half) + c_sin * halvane::mathgen::Sind_SP(half);
}

void Read_Prf_File(std::string_view file_name, Diffraction_Pattern_Type& pattern, Profile_Info& info, bool& failed,
                   std::string& message, bool locate, std::string* warning)
{
    namespace rd = halvane::reading;
    prf::Reader_State& s = prf::State();
    // The initial state of both records, texts and numbers included.
    pattern = Diffraction_Pattern_Type{};
    info = Profile_Info{};
    // Set at the start; a layout clears it once its reading is complete.
    failed = true;
    // The layouts take the maximum over the whole array, so counts left from an earlier file must
    // go.
    s.Prf_Kvec_Count.fill(0);

    const std::string name(text::Trimmed(file_name));
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(name, ec)) {
        Fail(failed, message, prf::Not_Found(name));
        return;
    }
    prf::Unit_Guard file;
    halvane::strings::Get_Free_Unit(file.unit);
    if (file.unit < 1 || io::Open_Unit(file.unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        file.unit = -1;
        Fail(failed, message, "Error open file\r" + prf::Open_Problem(name));
        return;
    }
    // Text told from bytes before any line is read; the layouts of fixed columns then read the
    // unit, the others these lines.
    rd::Text_File f;
    if (const std::string why = rd::Read_Text_File(name, f); !why.empty()) {
        Fail(failed, message, why);
        return;
    }
    const int u = file.unit;
    const auto [directory, bare] = prf::Split_Name(name);
    info.Directory = directory;
    info.File_Name = bare;
    info.File_Kind = "PRF";

    // A refusal of the file whole, with the cut its last line may show under it.
    const auto refuse = [&](std::string_view why, bool where_known) {
        Fail(failed, message, why);
        if (locate && !where_known) Locate_Failure(u, name, message);
        if (const std::string note = rd::Cut_Note(f); !note.empty())
            text::Assign(message, std::string(text::Trimmed(message)) + "\r" + note);
    };
    // The layouts read their lines on 256 columns: a longer one is refused, never cut.
    for (std::size_t k = 0; k < f.lines.size(); ++k)
        if (const std::string why = rd::Name_Problem(rd::Line_Of(f, k), "line", f.lines[k], Line_Length); !why.empty())
            return refuse(why, true);
    std::string& line = s.Prf_Line;
    if (Read_Line(u, line, Line_Length) != 0) return refuse("ERROR: Reading line 1", false);
    if (line.compare(0, 4, "IGOR") == 0) return refuse("ERROR: file type IGOR", true);
    std::string title = text::Adjust_Left(line);
    if (title.compare(0, 6, "Title:") == 0) title.erase(0, 6);
    pattern.Title = text::Trimmed(title);
    // A title "Sample TEMP: 300.0" sets T_Sample to 300 and keeps its full text. A value that
    // cannot be read leaves 0.
    if (const std::size_t at = title.find("TEMP:"); at != std::string::npos)
        if (io::Read_List_Internal(After(title, at + 5), {pattern.T_Sample}) != 0) pattern.T_Sample = 0.0f;

    if (Read_Line(u, line, Line_Length) != 0) return refuse("ERROR: Reading line 2", false);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && name.compare(dot, 4, ".pkl") == 0)
        line = text::Pad("pklt", Line_Length);

    // A view into the shared line, which the layouts overwrite, so it must not be used once one of
    // them has run.
    const std::string_view key = std::string_view(line).substr(0, 4);
    bool located = false;  // the layout's refusal names its line itself
    if (key == "pklt")
        Read_Pkl(u, pattern, info, failed, message);
    else if (key == "3111")
        Read_Classic(u, pattern, info, failed, message);
    else if (key == " Sin")
        located = !Read_One_Column(f, pattern, info, failed, message);
    else if (key == "# R ")
        prf::Read_Pair_Distribution(u, pattern, info, failed, message);
    else
        prf::Read_General_Columns(u, pattern, info, failed, message);
    // The one-column layout names the line and word itself when it refuses, so its message is not
    // replaced.
    if (!located) Refuse_Damaged_Values(f, pattern, info, failed, message);
    if (failed) {
        // A refusal for a damaged value already says where it lies. It is known by its opening
        // words, which must match those written in Refuse_Damaged_Values.
        if (!located && locate && text::Trimmed(message).find("ERROR: a value that is not") != 0)
            Locate_Failure(u, name, message);
        if (const std::string note = rd::Cut_Note(f); !note.empty())
            text::Assign(message, std::string(text::Trimmed(message)) + "\r" + note);
    } else if (warning && f.unended && !f.lines.empty() && !text::Is_Blank(f.lines.back())) {
        *warning = rd::Unended_Line_Warning(name, static_cast<int>(f.lines.size()));
    }
}

}  // namespace bremtok::pendrake
