// The selected-area pattern, its image file and the output names.
#include "stacking/sadp.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "stacking/form_factors.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"
#include "stacking/quadrature.h"
#include "stacking/sfc_file.h"

namespace bremtok::stacking {

namespace io = halvane::io;


namespace {
// The text without its trailing blanks.
std::string Trim(std::string_view s) { return std::string(halvane::text::Trimmed(s)); }

constexpr int SADP_UNIT = 14;
constexpr int PIXELS = 256;

void Say(std::string_view line) { io::Write_Formatted(io::Console_Out, "(1x,a)", {line}); }

// The rod point i of the plane, or false for an unknown plane.
bool Plane_Point(int plane, int i, int& h, int& k)
{
    // Returning false for an unknown plane lets GETSAD test i_plane with a single call at i = 0.
    switch (plane) {
    case 1: h = i, k = 0; return true;
    case 2: h = 0, k = i; return true;
    case 3: h = i, k = i; return true;
    case 4: h = i, k = -i; return true;
    default: return false;
    }
}

// 1/d^2 of one step along the plane's rods.
double Plane_Metric(int plane, const Stacking_Model& m)
{
    switch (plane) {
    case 1: return m.a0;
    case 2: return m.b0;
    case 3: return m.a0 + m.b0 + m.d0;
    case 4: return m.a0 + m.b0 - m.d0;
    default: return 0.0;
    }
}

// Adding 1 keeps an empty cell at 0 and avoids the logarithm of 0; an intensity of 99 becomes 2.
double Log_Value(double v) { return v + 1.0 <= 0.0 ? 0.0 : std::log10(v + 1.0); }

}  // namespace

// Fills sad_rows with one row of l cells per rod and derives sad_scale from the peaks. l_upper and
// hk_limit are changed here, and WRTSAD must be given the changed values with the same plane.
bool GETSAD(Integrator integrator, int i_plane, double& l_upper, int& hk_limit, std::string_view infile, Stacking_Model& m)
{
    const double lambda = m.lambda1;
    // The largest 1/d^2 that can diffract, where sin(theta) = 1.
    const double q2_max = 4.0 / (lambda * lambda);
    const double x = m.c0 * l_upper * l_upper;
    if (x <= 0.0) {
        io::Write_Formatted(io::Console_Out, "(1x,a,g12.5)", {"ERROR: Illegal value in GETSAD: 1/d**2 = ", x});
        return false;
    }
    if (x > q2_max) {
        Say("Upper bound exceeds 180 degrees!");
        l_upper = 2.0 / (lambda * std::sqrt(m.c0)) - 1e-10;
        io::Write_Formatted(io::Console_Out, "(1x,a,g12.5)", {" Upper bound reduced to ", l_upper});
    }
    int h = 0, k = 0;
    if (!Plane_Point(i_plane, 0, h, k)) {
        io::Write_Formatted(io::Console_Out, "(1x,a,i3)", {"ERROR: Illegal view value in GETSAD", i_plane});
        return false;
    }
    const double metric = Plane_Metric(i_plane, m);
    // Counts the rods that reach as far from the origin as l_upper does along l, so the pattern is
    // equally wide both ways. The cap of 1e6 keeps the conversion to int in range.
    const double span = metric > 0.0 ? std::sqrt(m.c0 / metric) * l_upper : 0.0;
    hk_limit = static_cast<int>(std::min(span, 1e6));
    const double dl = l_upper / 128.0;
    // Half a step off each end centres the cells on whole multiples of dl, so l = 0 falls in the
    // middle of a cell and not on an edge.
    l_upper -= dl / 2.0;
    double l_lo;
    if (m.l_mirror) {
        m.sad_size = 128;
        l_lo = -dl / 2.0;
        // The product is formed in double so that it cannot overflow. The two caps fill the same
        // space: 1562 rows of 128 and 781 rows of 256 are both 199936 values.
        if ((hk_limit + 1) * 128.0 > MAX_SPEC) hk_limit = 1561;
    } else {
        m.sad_size = 256;
        l_lo = -l_upper;
        if ((hk_limit + 1) * 256.0 > MAX_SPEC) hk_limit = 780;
    }
    // Progress is printed every p steps; l_upper is now 127.5 dl, so 127.5 / 20 rounds to 6.
    const long p = std::max(1L, std::lround(l_upper / (20.0 * dl)));
    const int n = static_cast<int>(std::lround((l_upper - 1e-10 - l_lo) / dl + 1.0));
    const bool linear = m.loglin != 0;
    // Cells that are skipped or never reached keep this 0, among them the leading cell of each row
    // when there is no mirror.
    m.sad_rows.assign(static_cast<std::size_t>(hk_limit + 1) * m.sad_size, 0.0);
    std::size_t origin = 0;
    bool have_origin = false;
    const std::string name = Trim(infile);
    for (int i = 0; i <= hk_limit; ++i) {
        Plane_Point(i_plane, i, h, k);
        io::Write_Formatted(io::Console_Out, "(1x,a,i3,a,i3,10x,a,a,a)", {"h = ", h, " k = ", k, "'", name, "'"});
        // The integrator takes h and k from this set-up as well as from its arguments, so both
        // calls must precede the first step of each rod.
        SET_ATOM_PHASES(h, k, m);
        SET_HK_MATRIX(h, k, m);
        // One row of sad_size values: the leading 0 and the cells up to the last that fits.
        const int first = m.l_mirror ? 0 : 1;
        const std::size_t row = static_cast<std::size_t>(i) * m.sad_size;
        for (int j = 0; j < n; ++j) {
            const double l0 = l_lo + j * dl, l1 = l0 + dl;
            double v = 0.0;
            const double Q2 = Q2_Of(h, k, l1, m);
            // Marks the direct beam on rod (0, 0), which is not integrated. origin keeps the last
            // cell marked: cell 0 with the mirror, cell 128 without it.
            const bool at_origin = i == 0 && std::fabs(l1) <= dl + 1e-10;
            if (!at_origin && Q2 <= q2_max) {
                bool ok = true;
                v = integrator(h, k, l0, l1, ok, m);
                if (!ok) {
                    io::Write_Formatted(io::Console_Out, "(1x,a,i3,a,i3,a,f10.5)", {"ERROR in GETSAD at h = ", h, ", k = ", k, ", l = ", l0});
                    return false;
                }
                if (m.rad_type == X_RAY) {
                    // The polarisation factor is taken at the middle of the step; at 2 theta = 90
                    // degrees it halves the intensity.
                    const double theta = std::asin(lambda / 2.0 * std::sqrt(Q2_Of(h, k, l0 + dl / 2.0, m)));
                    const double c = std::cos(2.0 * theta);
                    v *= (1.0 + c * c) / 2.0;
                }
            }
            const int at = first + j;
            // The loop runs one step past the row in both layouts: j = 128 with the mirror, and j
            // = 255 moved up by first without it. That last value is not stored.
            if (at < m.sad_size) {
                m.sad_rows[row + at] = v;
                if (at_origin) origin = row + at, have_origin = true;
            }
            if (j % p == 0) {
                if (linear)
                    io::Write_Formatted(io::Console_Out, "(1x,a,f10.5,a,g12.5)", {"l = ", l0, " intensity = ", v});
                else
                    io::Write_Formatted(io::Console_Out, "(1x,a,f10.5,a,g12.5)", {"l = ", l0, " log(intensity) = ", Log_Value(v)});
            }
        }
    }
    const std::size_t count = m.sad_rows.size();
    if (count < 2) {
        io::Write_Formatted(io::Console_Out, "(1x,a,i3)", {"Error in GETSAD: loop counter is too small. cnt = ", static_cast<int>(count)});
        return false;
    }
    if (have_origin) {
        const double right = origin + 1 < count ? m.sad_rows[origin + 1] : 0.0;
        const double left = origin > 0 ? m.sad_rows[origin - 1] : 0.0;
        // The centre is made a shade brighter than its neighbour so that it shows as a spot. This
        // must happen before the logarithm below, which is applied to every cell.
        m.sad_rows[origin] = 1.0001 * (m.l_mirror ? right : std::max(left, right));
    }
    double largest = -HUGE_VAL, second = -HUGE_VAL;
    const auto take = [&](double v) {
        if (v > largest) {
            second = largest;
            largest = v;
        } else if (v > second) {
            second = v;
        }
    };
    if (!linear)
        for (double& v : m.sad_rows) v = Log_Value(v);
    // The centre is entered once by hand and left out of the search below, so that it cannot fill
    // both largest and second.
    if (have_origin) take(m.sad_rows[origin]);
    const int S = m.sad_size;
    for (int i = 0; i <= hk_limit; ++i) {
        const double* r = m.sad_rows.data() + static_cast<std::size_t>(i) * S;
        const std::size_t base = static_cast<std::size_t>(i) * S;
        if (r[0] > r[1] && !(have_origin && base == origin)) take(r[0]);
        // Only strict local maxima count, so the shoulder of a strong reflection cannot pass for
        // the second peak.
        for (int j = 1; j < S - 1; ++j)
            if (r[j] > r[j - 1] && r[j] > r[j + 1] && !(have_origin && base + j == origin)) take(r[j]);
    }
    // On a linear scale the second peak sets the white level and anything stronger is clipped; the
    // logarithm has already compressed the range, so there the largest serves.
    double M = linear ? second : largest;
    if (M == -HUGE_VAL) M = 0.0;
    // Also catches a NaN and a pattern without a usable peak, either of which would spoil the
    // division below.
    if (!(M > 0.0)) {
        io::Write_Formatted(io::Console_Out, "(1x,a,g12.5)", {"ERROR in intensity scaling in GETSAD. 'SCALE FACTOR' = ", M});
        return false;
    }
    // A cell of value M gets max_sad - 1 at brightness 1: with max_sad = 255 and M = 2 the scale
    // is 127 and the pixel 254.
    m.sad_scale = (m.max_sad - 1) * m.brightness / M;
    return true;
}

// Convolves the line with a Gaussian cut off at five sigma, reading from a copy because the line
// is overwritten. ok is only ever set to false here, so the caller must start it at true.
void SMUDGE(double* line, int n, double sigma, bool& ok, const Stacking_Model& m)
{
    if (sigma == 0.0) return;
    std::vector<double> copy(line, line + n);
    // Clipping before the blur keeps one very strong pixel from flooding its surroundings.
    for (double& v : copy) v = std::min(v, static_cast<double>(m.max_sad));
    std::fill(line, line + n, 0.0);
    const long r = std::lround(5.0 * sigma);
    const int w = static_cast<int>(std::min<long>(n, r));
    if (w < 0) return;
    double norm = 1.0;
    if (w > 0) {
        double sum = 0.0;
        for (int i = 1; i <= w; ++i) sum += std::exp(-static_cast<double>(i) * i / (2.0 * sigma * sigma));
        if (sum == 0.0) {
            Say(" => ERROR in SMUDGE: Zero normalization constant.");
            ok = false;
            return;
        }
        // Divides by the weight of the full kernel: sigma = 1 gives w = 5, a sum of about 0.753
        // and a norm of about 0.399. Weight falling beyond the ends is lost, so the line darkens
        // towards its edges.
        norm = 1.0 / (1.0 + 2.0 * sum);
    }
    for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int i = -w; i <= w; ++i)
            if (j + i >= 0 && j + i < n) s += std::exp(-static_cast<double>(i) * i / (2.0 * sigma * sigma)) * copy[j + i];
        line[j] = norm * s;
    }
}

bool WRTSAD(std::string_view outfile, int i_plane, double l_upper, int hk_limit, Stacking_Model& m)
{
    Say("Writing SADP data to file '" + Trim(outfile) + "'. . .");
    const int S = m.sad_size;
    // Pixels between neighbouring rods, on the same scale as l: if one rod step equals one unit of
    // l and l_upper is 4, rods stand 32 pixels apart.
    const double u = 128.0 / l_upper * std::sqrt(Plane_Metric(i_plane, m) / m.c0);
    const std::size_t rows = static_cast<std::size_t>(hk_limit + 1);
    // Cells outside the row read as 0; the last line needs this, since cell 0 has its mirror at
    // 256.
    const auto value = [&](int i, int cell) {
        return cell >= 0 && cell < S && static_cast<std::size_t>(i) < rows ? m.sad_rows[static_cast<std::size_t>(i) * S + cell] : 0.0;
    };
    bool ok = true;
    std::vector<unsigned char> bytes;
    const int width = m.bit_depth == 16 ? 2 : 1;
    bytes.reserve(PIXELS * PIXELS * width);
    double line[PIXELS];
    for (int n = 0; n < PIXELS; ++n) {
        std::fill(line, line + PIXELS, 0.0);
        // The cell of this line and of its mirror -l; -1 for none.
        int cell, mirror;
        if (m.l_mirror) {
            if (n < 128) cell = 127 - n;
            else if (n < 255) cell = n - 127;
            else cell = -1;
            mirror = cell;
        } else {
            cell = 255 - n;
            mirror = 256 - cell;  // l = (cell - 128) dl and its negative
        }
        if (cell >= 0) {
            for (int i = 0; i <= hk_limit; ++i) {
                const long off = std::lround(i * u);
                // Keeps both columns inside the line: 128 - off is at least 1 and 128 + off at
                // most 255.
                if (off > 127) continue;
                line[128 + off] = std::min(static_cast<double>(m.max_sad), m.sad_scale * value(i, cell));
                // The left half shows rod -i, which has the intensity of rod i at -l. For i = 0
                // both writes hit column 128 and this one stays.
                line[128 - off] = std::min(static_cast<double>(m.max_sad), m.sad_scale * value(i, mirror));
            }
        }
        SMUDGE(line, PIXELS, 0.0, ok, m);
        if (!ok) {
            Say("ERROR: SMUDGE returned error to WRTSAD.");
            io::Write_Formatted(io::Console_Out, "(5x,a,i5,a,i5)", {"with local variables i = ", hk_limit, " j = ", n + 1});
            break;
        }
        for (double v : line) {
            const long px = std::clamp(std::lround(v), 0L, 65535L);
            // The high byte goes first: a 16-bit pixel of 300 is stored as 1, 44.
            if (width == 2) bytes.push_back(static_cast<unsigned char>(px >> 8));
            bytes.push_back(static_cast<unsigned char>(px & 0xff));
        }
    }
    if (ok && io::Write_Bytes(SADP_UNIT, bytes) != 0) {
        Say("ERROR: problems writing to binary SADP file.");
        ok = false;
    }
    // The close stands on the left of the test so that it runs after a failure too; its own
    // message appears only if nothing failed earlier.
    if (io::Close_Unit(SADP_UNIT, !ok) != 0 && ok) {
        Say("ERROR: problems closing binary SADP file.");
        ok = false;
    }
    if (!ok) return false;
    io::Write_Formatted(io::Console_Out, "(1x,i4,a,i4,a,i2,a)", {PIXELS, " x ", PIXELS, " pixels: ", m.bit_depth, " bits deep."});
    Say(" (Caution: Because of a compiler-dependent issue");
    Say("  the true image width in pixels is found by");
    if (m.bit_depth == 16) {
        Say("  dividing the file size in bytes by 512.");
        Say("  The byte-order is big-endian.)");
    } else {
        Say("  dividing the file size in bytes by 256.)");
    }
    return true;
}

void OPEN_SADP(std::string_view infile, std::string& outfile, bool& ok, Stacking_Model& m)
{
    if (m.name_flag) {
        // name_flag is true on this path, so the plain name is used without looking for a free
        // number.
        MAKE_FILE_NAME(infile, outfile, ".sadp", ok, &m.name_flag);
        if (!ok) return;
    } else {
        outfile = Trim(m.base_name) + ".sadp";
    }
    // Opened before the pattern is computed, so an unusable name is reported before the long
    // calculation and not after it.
    if (io::Open_Whole_File(SADP_UNIT, outfile) != 0) {
        Say("ERROR: cannot open binary SADP file '" + outfile + "'.");
        ok = false;
        return;
    }
    io::Write_Record(io::Console_Out, "");
    if (m.bit_depth == 16) {
        Say("File will be saved in unsigned 16-bit format.");
        // max_sad has to be set before GETSAD, which derives sad_scale from it.
        m.max_sad = 32767;
    } else {
        Say("File will be saved in unsigned 8-bit format.");
        m.max_sad = 255;
    }
    int hk_limit = 0;
    ok = GETSAD(m.integration_mode == 1 ? Integrator(AGLQ16) : Integrator(GLQ16), m.i_plane, m.l_upper, hk_limit, infile, m);
    // WRTSAD closes the unit itself on success and on failure; only a failed GETSAD leaves that to
    // be done here.
    if (ok) ok = WRTSAD(outfile, m.i_plane, m.l_upper, hk_limit, m);
    else io::Close_Unit(SADP_UNIT, true);
}

void MAKE_FILE_NAME(std::string_view infile, std::string& outfile, std::string_view ext, bool& ok, const bool* name_flag)
{
    ok = false;
    const std::string in = Trim(infile);
    const std::size_t slash = in.find_last_of('/');
    const std::size_t dot = in.find_last_of('.');
    // A dot counts only after the last slash: "in/quartz.dat" is cut to "in/quartz", while
    // "run.v2/data" stays whole.
    const bool cut = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = cut ? in.substr(0, dot) : in;
    const std::string e = Trim(ext);
    if (name_flag && *name_flag) {
        outfile = base + e;
        ok = true;
        return;
    }
    for (int i = 1; i <= 999; ++i) {
        std::string name = base + std::to_string(i) + e;
        std::error_code ec;
        // A name whose existence cannot be determined is passed over like one already taken.
        if (!std::filesystem::exists(name, ec) && !ec) {
            outfile = std::move(name);
            ok = true;
            return;
        }
    }
    // Reached with ok still false and outfile untouched.
    Say("ERROR: no free name for " + base + e);
}

// Cuts at the first dot, or else the first blank, or else after 30 characters. The result is as
// long as name: "abc.dat" followed by three blanks, with extension "sp", becomes "abc.sp" and four
// blanks.
void NAME_WITH_EXT(std::string_view name, std::string& out, std::string_view ext)
{
    const std::size_t len = name.size();
    std::size_t c = name.find('.');
    if (c == std::string_view::npos) c = name.find(' ');
    if (c == std::string_view::npos) c = std::min<std::size_t>(len, 30);
    const int w = std::max(Word_Length(ext), 0);
    std::string s = std::string(name.substr(0, c)) + "." + std::string(ext.substr(0, std::min<std::size_t>(w, ext.size())));
    // Pads or cuts to the length of name, so the extension survives only as far as that length
    // allows.
    s.resize(len, ' ');
    out = s;
}

}  // namespace bremtok::stacking
