// The profile-file reader's last two layouts: pair-distribution files with their pairs files,
// and the general column files of the refinement, optimiser and stacking-fault programs.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "plotter/core/prf_reader_parts.h"

namespace bremtok::pendrake::prf {

namespace io = halvane::io;

namespace {

// Read_Line cuts or pads a record to this length, so the parsing here works on lines of one fixed
// width.
constexpr std::size_t Line_Length = 256;
// Upper bound on the part of a pair label that goes into a reflection label; the label line itself
// is read on 60 columns.
constexpr std::size_t Pair_Label_Room = 58;
constexpr char CR = '\r';

bool Contains(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// A pos at or past the end gives an empty view, so callers can pass colon + 1 even when the colon
// is the last character. The result points into line and must not outlive it.
std::string_view After(std::string_view line, std::size_t pos) { return pos < line.size() ? line.substr(pos) : ""; }

// The distances of one pairs file, kind by kind; false when the file cannot be opened or its
// counts cannot be read (then it adds nothing).
struct Pairs_File {
    // Stays -1 until a file is really open; the destructor closes positive units only.
    int unit = -1;
    std::vector<int> counts;
    ~Pairs_File()
    {
        if (unit > 0) io::Close_Unit(unit);
    }
    // Skips the first record, takes the number of kinds after the colon of the second, skips the
    // third and reads one count per kind. On success the unit stands at the first kind's block,
    // where the labelling pass goes on. After a refusal counts may be partly filled, so the object
    // is to be dropped.
    bool Open(const std::string& name)
    {
        // A device or a directory named there is no pairs file (and could be read for ever).
        std::error_code ec;
        if (!std::filesystem::is_regular_file(name, ec)) return false;
        halvane::strings::Get_Free_Unit(unit);
        if (unit < 1 || io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
            // The number was obtained but nothing was opened on it, so it is taken back before the
            // destructor could close it.
            unit = -1;
            return false;
        }
        std::string line;
        int kinds = 0;
        if (io::Read_Record(unit, line) != 0 || io::Read_Record(unit, line) != 0) return false;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || io::Read_List_Internal(After(line, colon + 1), {kinds}) != 0 || kinds < 0)
            return false;
        if (io::Read_Record(unit, line) != 0) return false;
        // Kept in 64 bits: an i8 field holds up to 99999999, and 22 such counts already pass the
        // range of int before Within_File has compared them with the file.
        long long total = 0;
        for (int k = 0; k < kinds; ++k) {
            int c = 0;
            if (io::Read_Formatted(unit, "(i8)", {c}) != 0 || c < 0) return false;
            counts.push_back(c);
            total += c;
            // Each distance takes a line of the file.
            if (!Within_File(unit, total, 1)) return false;
        }
        return true;
    }
    long long Total() const
    {
        long long t = 0;
        for (int c : counts) t += c;
        return t;
    }
};

}  // namespace

// Takes the leading Pairs lines, the number of points and the points themselves, then goes through
// the pairs files twice: once to add up their distances, so that the reflection arrays get their
// size, and once to fill them. Each distance becomes a reflection whose phase is the number of its
// Pairs line and whose code is its kind.
bool Read_Pair_Distribution(int u, Diffraction_Pattern_Type& p, Profile_Info& info, bool& failed, std::string& message)
{
    Reader_State& s = State();
    std::string& line = s.Prf_Line;
    int n = 0;
    for (;;) {
        if (Read_Line(u, line, Line_Length) != 0)
            return Fail(failed, message, "ERROR: end of file before the number of points");
        // The first line without the word is the one with the number of points; it stays in line
        // for the parsing after the loop.
        if (!Contains(line, "Pairs")) break;
        // Tested before the name is stored, since n indexes arrays of Max_Prf_Phases entries: the
        // seventeenth line is refused.
        if (n == Max_Prf_Phases) return Fail(failed, message, "ERROR: more than 16 Pairs lines");
        const std::size_t colon = line.rfind(':');
        s.Prf_Pairs_Files[static_cast<std::size_t>(n)] =
            text::Pad(colon == std::string::npos ? std::string_view(line) : After(line, colon + 1), 200);
        ++n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return Fail(failed, message, "ERROR: Reading number of points in PRF file, ':' is missing!");
    int npts = 0;
    if (io::Read_List_Internal(After(line, colon + 1), {npts}) != 0)
        return Fail(failed, message, "ERROR: Reading number of points in PRF file");
    // Reading stops at the first line that fails: room for more points than lines left is never used.
    const long long left = io::Bytes_Left(u);
    // Four one-digit values with a blank between them take 7 characters, so the bytes left bound
    // the number of points. With 70 bytes left and 1000000 points announced, room is 11. A
    // negative left means the size is unknown, and the announced number is used.
    const int room = left < 0 ? std::max(npts, 0) : static_cast<int>(std::min<long long>(std::max(npts, 0), left / 7 + 1));
    Allocate_Points(p, room, true, false);
    std::string rec;
    io::Read_Record(u, rec);
    io::Read_Record(u, rec);
    int read = 0;
    for (int i = 0; i < room; ++i) {
        const auto j = static_cast<std::size_t>(i);
        if (io::Read_List(u, {p.X[j], p.Y[j], p.Sigma[j], p.Ycalc[j]}) != 0) break;
        // Counts complete points only; the point at which the reading stopped is cut off with the
        // unused room below.
        read = i + 1;
    }
    p.Num_Points = read;
    Trim_Profile_Arrays(p);
    p.Sigma.resize(static_cast<std::size_t>(read));
    for (std::size_t j = 0; j < static_cast<std::size_t>(read); ++j) {
        // Observed, sigma and calculated values get the same factor so that they stay comparable:
        // 0.0123 becomes 12.3.
        p.Y[j] *= 1000.0f;
        p.Sigma[j] *= 1000.0f;
        p.Ycalc[j] *= 1000.0f;
    }

    // Counting pass; a file that does not open, or whose counts do not read, adds nothing and
    // is passed over by the labelling pass too.
    std::array<std::string, Max_Prf_Phases> names;
    long long total = 0;
    for (int j = 0; j < n; ++j) {
        const std::string name(text::Trimmed(text::Adjust_Left(s.Prf_Pairs_Files[static_cast<std::size_t>(j)])));
        if (name.empty()) continue;
        // Lives for one turn of the loop, so its unit is closed before the next file, or the
        // labelling pass, opens one.
        Pairs_File f;
        if (!f.Open(name)) continue;
        names[static_cast<std::size_t>(j)] = name;
        total += f.Total();
    }
    // A sum that does not fit the int of Num_Refl counts as no distances; the labelling loop then
    // does not start, and the profile is kept without reflections.
    if (total > std::numeric_limits<int>::max()) total = 0;
    info.Num_Refl = static_cast<int>(total);
    if (total > 0) Allocate_Reflections(info, info.Num_Refl);

    // Runs on through all pairs files, so the reflections of a later file follow those of an
    // earlier one.
    int r = 0;
    for (int j = 0; j < n && total > 0; ++j) {
        const std::string& name = names[static_cast<std::size_t>(j)];
        if (name.empty()) continue;
        Pairs_File f;
        if (!f.Open(name)) continue;
        for (std::size_t k = 0; k < f.counts.size(); ++k) {
            std::string first, third;
            // A kind's block opens with three records, of which the second holds the label. When
            // one cannot be read, the rest of this pairs file is left and the next file is tried.
            if (io::Read_Record(f.unit, first) != 0 || Read_Line(f.unit, s.Prf_Pair_Label, 60) != 0 ||
                io::Read_Record(f.unit, third) != 0)
                break;
            std::string label = text::Adjust_Left(s.Prf_Pair_Label);
            // Keeps the first word: "Ni-O  x" gives "Ni-O". When there is no blank, find returns
            // npos, which loses against the other two bounds.
            label = label.substr(0, std::min({label.find(' '), label.size(), Pair_Label_Room}));
            int number = 0, mult = 0;
            float d = 0.0f, width = 0.0f;
            // The file is opened a second time and its counts are read anew, so r is also held to
            // the size allocated after the first pass.
            for (int c = 0; c < f.counts[k] && r < info.Num_Refl; ++c) {
                ++r;
                io::Read_List(f.unit, {number, d, width, mult});
                info.Refl_Pos(r) = d;
                info.Refl_Phase(r) = j + 1;
                info.Refl_Code(r) = static_cast<int>(k + 1);
                // With d 1.95, label Ni-O and mult 6 this gives " d=  1.9500 Ni-O mult=   6".
                info.Refl_Label(r) = io::Format("(a,f8.4,a,a,a,i4)", {" d=", d, " ", label, " mult=", mult});
            }
        }
    }
    // Passed-over files keep their number: with three Pairs lines of which the second does not
    // open, the reflections have phases 1 and 3 and Num_Phases is 3.
    info.Num_Phases = info.Num_Refl > 0 ? n : 1;
    // Must come before the search for the extremes, whose iterators cannot be dereferenced for an
    // empty X.
    if (p.Num_Points <= 0) return Fail(failed, message, "ERROR: no points in PRF file");
    failed = false;
    const auto [lo, hi] = std::minmax_element(p.X.begin(), p.X.end());
    p.X_Min = *lo;
    p.X_Max = *hi;
    Intensity_Range(p, nullptr);
    p.Scattering_Variable = "Distance";
    info.File_Kind = "PRF";
    return true;
}

namespace {

// Blank-separated words of line 2 minus one.
int Column_Count(std::string_view line)
{
    const std::string s = text::Adjust_Left(line);
    const std::size_t end = text::Len_Trim(s);
    int count = 0;
    // Counts the steps from a blank to a word; the first word has no blank before it after the
    // left adjustment and is not counted. "2 3000 1.5 1.5 0.0 0.0 0.0 0" has eight words and gives
    // 7.
    for (std::size_t k = 1; k < end; ++k)
        if (s[k - 1] == ' ' && s[k] != ' ') ++count;
    return count;
}

// Fields of a reflection line kept until the whole profile is read: the phase, and with it label
// and code, can be found only once the highest intensity is known.
struct Reflection_Columns {
    int offset = 0, h = 0, k = 0, l = 0, w = 0;
};

}  // namespace

bool Read_General_Columns(int u, Diffraction_Pattern_Type& p, Profile_Info& info, bool& failed, std::string& message)
{
    Reader_State& s = State();
    int nph = 0, npts = 0, tof_flag = 0;
    float lambda1 = 0.0f, lambda2 = 0.0f;
    std::array<float, 3> glb{};
    const int columns = Column_Count(s.Prf_Line);
    if (columns == 7) {
        if (io::Read_Internal(s.Prf_Line, "(i3,i7,5f12.5)", {nph, npts, lambda1, lambda2, glb[0], glb[1], glb[2]}) != 0)
            return Fail(failed, message, "Error reading (col=7): nphases,npts,lambda1,lambda2, glb1, ...");
    } else if (columns == 8) {
        if (io::Read_Internal(s.Prf_Line, "(i3,i7,5f12.5,i5)",
                              {nph, npts, lambda1, lambda2, glb[0], glb[1], glb[2], tof_flag}) != 0)
            return Fail(failed, message, "Error reading (col=8): nphases,npts,lambda1,lambda2, glb1, ...");
    } else {
        return Fail(failed, message, "Error in number of columns");
    }
    // The shorter line has no flag, so the size of glb[1] decides: 5000 means time of flight, 0.03
    // an angle. For time of flight glb[1] and glb[2] also take the place of the wavelengths as
    // conversion constants.
    const bool tof = columns == 7 ? glb[1] > 10.0f : tof_flag == 1;
    p.Scattering_Variable = tof ? "TOF" : "2theta";
    p.Conversion_Constants[0] = tof ? glb[1] : lambda1;
    p.Conversion_Constants[1] = tof ? glb[2] : lambda2;
    info.Num_Phases = nph;
    if (npts <= 0) return Fail(failed, message, "ERROR Format Special: npts <= 0");
    if (nph > Max_Prf_Phases) return Fail(failed, message, "ERROR Format Special: more than 16 phases");
    // A point takes at least one line, so a false count is refused here before it can ask for a
    // huge allocation.
    if (!Within_File(u, npts, 1)) return Fail(failed, message, "ERROR Format Special: more points than lines");
    Allocate_Points(p, npts, false, true);

    const int P = std::max(nph, 0);
    std::vector<io::In_Item> items;
    for (int k = 0; k < std::min(P, 8); ++k) items.emplace_back(s.Prf_Refl_Count[static_cast<std::size_t>(k)]);
    for (int k = 0; k < std::min(P, 8); ++k) items.emplace_back(s.Prf_Kvec_Count[static_cast<std::size_t>(k)]);
    // Up to 8 phases share one list with the number of excluded regions: 3 phases give 3 + 3 + 1 =
    // 7 values. Beyond 8 the list is split: 10 phases give 16 values in the first read and 2 + 2 +
    // 1 = 5 in the second.
    if (P > 8) {
        if (io::Read_List(u, items) != 0) return Fail(failed, message, "Error reading: ic, nvk");
        items.clear();
        for (int k = 8; k < P; ++k) items.emplace_back(s.Prf_Refl_Count[static_cast<std::size_t>(k)]);
        for (int k = 8; k < P; ++k) items.emplace_back(s.Prf_Kvec_Count[static_cast<std::size_t>(k)]);
    }
    items.emplace_back(info.Num_Excl);
    if (io::Read_List(u, items) != 0) return Fail(failed, message, "Error reading: ic, nvk");
    if (info.Num_Excl > Max_Excluded_Regions) return Fail(failed, message, "Error: more than 100 excluded regions");

    long long nref = 0, total = 0;
    for (int k = 0; k < P; ++k) {
        nref += s.Prf_Refl_Count[static_cast<std::size_t>(k)];
        total += s.Prf_Kvec_Count[static_cast<std::size_t>(k)];
    }
    // The search covers the whole array, not just this file's phases. That works because
    // Read_Prf_File zeroes it first; counts of an earlier file would otherwise enlarge the vector
    // table.
    const int most = *std::max_element(s.Prf_Kvec_Count.begin(), s.Prf_Kvec_Count.end());
    if (!Within_File(u, std::max(nref, 0LL), 1) || !Within_File(u, std::max(total, 0LL), 1) || !Within_File(u, most, 1))
        return Fail(failed, message, "Error: more reflections announced than the file holds");
    info.Num_Refl = static_cast<int>(std::max(nref, 0LL));
    info.Phase_Num_Kvec.allocate(P);
    for (int k = 1; k <= P; ++k) info.Phase_Num_Kvec(k) = s.Prf_Kvec_Count[static_cast<std::size_t>(k - 1)];
    info.Phase_Kvec.allocate(3, most, P);
    info.Phase_Kvec.fill(0.0f);
    Allocate_Reflections(info, info.Num_Refl);

    if (total != 0)
        for (int ph = 1; ph <= P; ++ph)
            for (int j = 1; j <= info.Phase_Num_Kvec(ph); ++j)
                if (io::Read_Formatted(u, "(3f10.5)",
                                       {info.Phase_Kvec(1, j, ph), info.Phase_Kvec(2, j, ph), info.Phase_Kvec(3, j, ph)}) != 0)
                    return Fail(failed, message, "Error reading propagation vectors");
    // Fixed before the heading is read, since an r.l.u. heading replaces the scattering variable
    // while the points still need the rule chosen here.
    const bool zero_only = p.Scattering_Variable.trimmed() == "TOF";
    auto shift = [&](float& v) { v -= Prf_Position_Shift(v, glb[0], glb[1], glb[2], zero_only); };
    if (info.Num_Excl != 0) {
        items.clear();
        for (int k = 0; k < info.Num_Excl; ++k) items.insert(items.end(), {info.Excl_Min[k], info.Excl_Max[k]});
        if (io::Read_Formatted(u, "(2f14.5)", items) != 0) return Fail(failed, message, "Error reading excluded regions");
        Shift_Regions(info, glb, zero_only);
    }

    s.Prf_Heading.assign(200, ' ');
    if (Read_Line(u, s.Prf_Heading, 200) != 0) return Fail(failed, message, "Error reading headings of columns");
    // The trimmed length tells the arrangement: 46 has the reflections on lines after the points,
    // 52 has them beside the points. An r.l.u. heading is set to 46 whatever its real length.
    std::size_t length = text::Len_Trim(s.Prf_Heading);
    if (Contains(s.Prf_Heading, "r.l.u.")) {
        p.Scattering_Variable = "r.l.u.";
        p.X_Label = "Reciprocal Lattice Units (r.l.u.)";
        p.Y_Label = Contains(s.Prf_Heading, "Log") ? "Log(Intensity)(arb. units)" : " Intensity (arb. units)";
        length = 46;
    }
    if (length != 46 && length != 52)
        return Fail(failed, message,
                    std::string("Error! Prf is not => Prf=+3 or Prf=-3!") + CR + "Line read: " +
                        std::string(text::Trimmed(s.Prf_Heading)));

    std::string& sep = s.Prf_Separator;
    std::vector<Reflection_Columns> refl(static_cast<std::size_t>(info.Num_Refl));
    float diff = 0.0f;
    // Builds the nine items matching the nine fields of Point_Format for point j. The separators
    // and the difference column go into scratch variables that are overwritten at the next point.
    auto point_items = [&](std::size_t j) {
        return std::vector<io::In_Item>{p.X[j], sep, p.Y[j], sep, p.Ycalc[j], sep, diff, sep, p.Background[j]};
    };
    constexpr std::string_view Point_Format = "(f12.4,a1,f8.0,a1,f8.0,a1,f8.0,a1,f8.0)";
    if (length == 46) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(npts); ++j) {
            if (io::Read_Formatted(u, Point_Format, point_items(j)) != 0)
                return Fail(failed, message, "Error reading profile for Prf=+3");
            shift(p.X[j]);
        }
        for (int r = 1; r <= info.Num_Refl; ++r) {
            Reflection_Columns& c = refl[static_cast<std::size_t>(r - 1)];
            if (io::Read_Formatted(u, "(f12.4,37x,i8,2a1,3i3,2a1,2i3)",
                                   {info.Refl_Pos(r), c.offset, sep, sep, c.h, c.k, c.l, sep, sep, info.Refl_Kvec(r), c.w}) != 0)
                return Fail(failed, message, "Error reading reflections for Prf=+3");
            shift(info.Refl_Pos(r));
        }
    } else {
        // Reflections beyond the points have no line: they are dropped.
        if (info.Num_Refl > npts) {
            info.Num_Refl = npts;
            // Replacing the arrays loses nothing, as no reflection has been read yet.
            Allocate_Reflections(info, npts);
            refl.resize(static_cast<std::size_t>(npts));
        }
        const int both = std::min(npts, info.Num_Refl);
        for (int i = 1; i <= npts; ++i) {
            const auto j = static_cast<std::size_t>(i - 1);
            std::vector<io::In_Item> line_items = point_items(j);
            if (i <= both) {
                Reflection_Columns& c = refl[j];
                line_items.insert(line_items.end(), {sep, info.Refl_Pos(i), sep, c.offset, sep, sep, c.h, c.k, c.l, sep,
                                                     sep, info.Refl_Kvec(i), c.w});
            }
            const std::string_view format =
                i <= both ? "(f12.4,4(a1,f8.0),a1,f12.4,a1,i8,2a1,3i3,2a1,2i3)" : Point_Format;
            if (io::Read_Formatted(u, format, line_items) != 0)
                return Fail(failed, message, "Error reading profile for Prf=-3");
            shift(p.X[j]);
            if (i <= both) shift(info.Refl_Pos(i));
        }
    }

    // The phase of a reflection is the phase whose tick row its offset names; one that names
    // none keeps the last phase found in this file.
    float y_top = -std::numeric_limits<float>::max();
    for (std::size_t j = 0; j < static_cast<std::size_t>(npts); ++j) y_top = std::max({y_top, p.Y[j], p.Ycalc[j]});
    // Tick rows lie one sixteenth of the highest intensity apart: a top of 32000 gives step 2000
    // and rows 0, -2000, -4000, so offset -2000 means phase 2. NaN becomes 0 and the clamp keeps
    // the value convertible to an integer.
    const double scaled = std::trunc(static_cast<double>(y_top * 0.0625f));
    const long long step = std::isnan(scaled) ? 0 : static_cast<long long>(std::clamp(scaled, -2.0e9, 2.0e9));
    for (int i = 1; i <= P; ++i) s.Prf_Tick_Offset[static_cast<std::size_t>(i - 1)] = -(i - 1) * step;
    s.Prf_Current_Phase = 1;
    int carried = 1;
    for (int r = 1; r <= info.Num_Refl; ++r) {
        const Reflection_Columns& c = refl[static_cast<std::size_t>(r - 1)];
        for (int i = 1; i <= P; ++i)
            if (s.Prf_Tick_Offset[static_cast<std::size_t>(i - 1)] == c.offset) {
                carried = i;
                // Phases above 8 are stored as negative numbers here: 9 gives -1 and 10 gives -2.
                // Refl_Phase takes the plain number from carried.
                s.Prf_Current_Phase = i <= 8 ? i : 8 - i;
                break;
            }
        // Set before Reflection_Label is called, which reads the phase back from info.
        info.Refl_Phase(r) = carried;
        if (!Indices_Fit(c.h, c.k, c.l)) return Fail(failed, message, "Error: Miller indices beyond -128 to 127");
        if (!Reflection_Label(info, r, c.h, c.k, c.l, c.w, static_cast<int>(total), "]  Lambda: ", failed, message))
            return false;
        info.Refl_Code(r) = Code_Of(c.h, c.k, c.l, carried);
    }

    failed = false;
    // At least one point is certain after the npts test above. First and last are taken as the
    // range, so this layout relies on points in rising order.
    p.X_Min = p.X.front();
    p.X_Max = p.X.back();
    Intensity_Range(p, &info);
    return true;
}

}  // namespace bremtok::pendrake::prf
