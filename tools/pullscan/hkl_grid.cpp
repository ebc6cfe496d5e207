/*
 * Averages the detector counts of a series of numors on a regular h, k, l grid chosen at the
 * console, and writes the grid to a binary file. The index range reached by the detector corners
 * is offered first; the limits and divisions typed in then fix the cells. Each pixel of each frame
 * is turned into a scattering vector, rotated back by the frame's angles, converted to indices and
 * added to its cell. Sums become means, inner holes are filled from their neighbours, and the
 * result is written. The detector geometry, wavelength, UB matrix and its inverse are shared state
 * that must be set before the call.
 */
#include "tools/pullscan/hkl_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

#include "halvane/base/binary_record.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/fitting/diffractometer/diffractometer_angles.h"
#include "halvane/fitting/diffractometer/sxtal_frames.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "halvane/patterns/numor_instrument.h"

namespace bremtok::pullscan {

namespace pt = halvane::patterns;
namespace io = halvane::io;
namespace sx = halvane::sxtal;
using V3 = std::array<float, 3>;

namespace {

// Multiplies by the inverse UB matrix in force at the time of the call, so z1 must be in the frame
// that matrix refers to, after omega, chi and phi have been undone.
V3 Indices_Of(const halvane::math3d::Vec3_SP& z1)
{
    const auto& m = pt::Current_UB_Inverse;
    V3 h{};
    for (int i = 0; i < 3; ++i) h[i] = m[i][0] * z1[0] + m[i][1] * z1[1] + m[i][2] * z1[2];
    return h;
}

// std::lround cast to int, inline where the value is small (the call costs more than the
// grid's arithmetic); elsewhere the library's own rounding with its wrapping cast.
inline int Rounded(float x)
{
    // The comparison is negated so that a NaN, for which every comparison is false, also takes the
    // library path.
    if (!(std::fabs(x) < 1.0e9f)) return static_cast<int>(std::lround(x));
    const int i = static_cast<int>(x);  // toward zero; exact back in float below 1e9
    const float d = x - static_cast<float>(i);
    // Halves go away from zero as in lround: 2.5 gives 2 + 1 = 3 and -2.5 gives -2 - 1 = -3.
    // Adding 0.5 before truncating would turn 0.49999997 into 1, as that sum rounds up in float.
    return i + (d >= 0.5f ? 1 : 0) - (d <= -0.5f ? 1 : 0);
}

// The scattering vectors of one numor's pixels in the laboratory frame z4: they depend on the
// frame only through gamma (a q-scan), so they are found once per gamma, by the very calls that
// Get_Z1_From_Pixel makes, and each frame only rotates them.
struct Frame_Rotation {
    bool valid = false;
    float gamma = 0.0f;
    halvane::math3d::Mat3_SP omega_t{}, chi_phi_t{};
};

// The angles Get_Z1_From_Pixel takes for a frame, with its checks: invalid gives z1 = 0.
Frame_Rotation Rotation_Of(const pt::SXTAL_Numor_Type& numor, int frame)
{
    Frame_Rotation r;
    const int type = sx::Detector_Geometry.Detector_Type;
    if (type < 1 || type > 3) return r;
    float phi, chi, omega, gamma;
    if (!sx::Frame_Angles(numor, frame, phi, chi, omega, gamma)) return r;
    halvane::math3d::Mat3_SP m{}, c{}, p{};
    sx::Get_Phi_Rotation(omega, m);
    // The transpose of a rotation is its inverse, so this matrix undoes omega.
    r.omega_t = sx::Transposed(m);
    sx::Get_Chi_Rotation(chi, c);
    sx::Get_Phi_Rotation(phi, p);
    // The transpose of c * p is p^T * c^T, which undoes chi first and then phi. It has to be
    // applied after omega_t.
    r.chi_phi_t = sx::Transposed(halvane::math3d::Matrix_Product_SP(c, p));
    r.gamma = gamma;
    r.valid = true;
    return r;
}

// Fills z4 with y running fastest, the order in which the counts of a frame are walked. With nv =
// 256, pixel x = 2, y = 3 is at 1 * 256 + 2 = 258.
void Pixel_Vectors(float gamma, int nh, int nv, std::vector<halvane::math3d::Vec3_SP>& z4)
{
    z4.resize(static_cast<std::size_t>(nh) * static_cast<std::size_t>(nv));
    for (int x = 1; x <= nh; ++x)
        for (int y = 1; y <= nv; ++y) {
            // These are set anew for each pixel, as they are passed to the conversion as variables
            // and nothing of one pixel may reach the next.
            float g = 0.0f, nu = 0.0f, x_offset = 0.0f, z_offset = 0.0f;
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            int conversion = 0;
            sx::Pixel_Angle_Conversion(0, gamma, g, nu, x_offset, z_offset, fx, fy, conversion);
            sx::Get_Z4_From_Gamma_Nu(pt::Current_Wavelength, g, nu,
                                     z4[static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(nv) + static_cast<std::size_t>(y - 1)]);
        }
}

void Prompt(std::string_view text)
{
    io::Write_Text(io::Console_Out, text);
    // The flush brings the prompt to the screen before the read waits for an answer.
    io::Flush_Unit(io::Console_Out);
}

}  // namespace

// Status stays 0 on success and also when there is no numor, in which case no file is written.
// Otherwise it is the status of the console read that failed, or Grid_Not_Written.
void Construct_Hkl_Grid(int& status, std::span<const pt::SXTAL_Numor_Type> numors, int n)
{
    status = 0;
    n = std::min<int>(n, static_cast<int>(numors.size()));
    if (n < 1) return;
    sx::Cell_Parameters cell{}, rcell{};
    sx::Get_Cell_From_UB(pt::Current_UB, std::nullopt, &cell, &rcell);
    io::Write_Formatted(io::Console_Out, "(a,3f10.4,3f8.2)",
                        {" => Cell parameters: ", cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]});

    const int nv = sx::Detector_Geometry.Pixels_Y, nh = sx::Detector_Geometry.Pixels_X;
    // The range starts from the first numor's own limits and is widened by the four detector
    // corners in the first and last frame of each numor.
    V3 rmin = numors[0].HKL_Min, rmax = numors[0].HKL_Max;
    for (int i = 0; i < n; ++i) {
        const auto& num = numors[static_cast<std::size_t>(i)];
        for (int py : {1, nv})
            for (int px : {1, nh})
                for (int f : {1, num.N_Frames}) {
                    halvane::math3d::Vec3_SP z1{};
                    int st = 0;
                    sx::Get_Z1_From_Pixel(py, px, f, num, z1, st);
                    const V3 h = Indices_Of(z1);
                    for (int c = 0; c < 3; ++c) {
                        rmin[c] = std::min(rmin[c], h[c]);
                        rmax[c] = std::max(rmax[c], h[c]);
                    }
                }
    }

    V3 hmin{}, hmax{};
    while (true) {
        io::Write_Record(io::Console_Out, "");
        io::Write_Formatted(io::Console_Out, "(a,3f8.3,a,3f8.3,a)",
                            {" => HKL range, hmin=(", rmin[0], rmin[1], rmin[2], ")   hmax=(", rmax[0], rmax[1], rmax[2], ")"});
        Prompt(" => Enter (h,k,l)min: ");
        status = io::Read_List(io::Console_In, {hmin[0], hmin[1], hmin[2]});
        if (status != 0) return;
        Prompt(" => Enter (h,k,l)max: ");
        status = io::Read_List(io::Console_In, {hmax[0], hmax[1], hmax[2]});
        if (status != 0) return;
        bool outside = false, order = false;
        for (int c = 0; c < 3; ++c) {
            // Both limits must lie within the range shown, its ends included.
            outside = outside || hmin[c] < rmin[c] || hmin[c] > rmax[c] || hmax[c] < rmin[c] || hmax[c] > rmax[c];
            // Equal limits are refused too, because they would give a step of zero to divide by.
            order = order || !(hmin[c] < hmax[c]);
        }
        if (outside) {
            io::Write_Record(io::Console_Out, " => Warning! given hmin,hmax out of range!");
            continue;
        }
        if (order) {
            io::Write_Record(io::Console_Out, " => Warning! All hmin components have to be lower than hmax components!");
            continue;
        }
        break;
    }
    std::array<int, 3> div{};
    while (true) {
        Prompt(" => Enter the number of divisions for h,k and l: ");
        status = io::Read_List(io::Console_In, {div[0], div[1], div[2]});
        if (status != 0) return;
        if (div[0] < 1 || div[1] < 1 || div[2] < 1) {
            io::Write_Record(io::Console_Out, " => Warning! The number of divisions must be positive!");
            continue;
        }
        // The cast makes the whole product double, where an int could overflow. 500 divisions on
        // each axis give exactly 5.0e8 bytes and pass; 501 give 503006004 and are refused. The
        // figure is for one array of 4-byte cells, and two are held in memory.
        if (static_cast<double>(div[0]) * div[1] * div[2] * 4.0 > 5.0e8) {
            io::Write_Record(io::Console_Out, " => Warning! More than 0.5 GigaBytes!, reduce the number of divisions ...");
            continue;
        }
        break;
    }
    V3 step{};
    for (int c = 0; c < 3; ++c) step[c] = (hmax[c] - hmin[c]) / static_cast<float>(div[c]);
    io::Write_List(io::Console_Out, {"    Number of divisions : ", div[0], div[1], div[2]});
    io::Write_List(io::Console_Out, {"        h-steps(r.l.u.) : ", step[0], step[1], step[2]});
    io::Write_List(io::Console_Out,
                   {"      h-steps(1/angstr) : ", step[0] * rcell[0], step[1] * rcell[1], step[2] * rcell[2]});

    const std::size_t cells = static_cast<std::size_t>(div[0]) * static_cast<std::size_t>(div[1]) * static_cast<std::size_t>(div[2]);
    std::vector<float> sum(cells, 0.0f), count(cells, 0.0f);
    // Takes indices from 1, the first running fastest. With 100, 50 and 20 divisions, at(2, 3, 4)
    // is 1 + 100 * (2 + 50 * 3) = 15201.
    auto at = [&](int i1, int i2, int i3) {
        return static_cast<std::size_t>(i1 - 1) +
               static_cast<std::size_t>(div[0]) * (static_cast<std::size_t>(i2 - 1) + static_cast<std::size_t>(div[1]) * static_cast<std::size_t>(i3 - 1));
    };
    std::vector<halvane::math3d::Vec3_SP> z4;
    bool z4_made = false;
    float z4_gamma = 0.0f;
    for (int i = 0; i < n; ++i) {
        const auto& num = numors[static_cast<std::size_t>(i)];
        z4_made = false;  // the wavelength or the detector may differ between numors
        for (int f = 1; f <= num.N_Frames; ++f) {
            const Frame_Rotation rot = Rotation_Of(num, f);
            // Gamma is compared bit for bit, so the pixel vectors are reused only when they would
            // come out identical.
            if (rot.valid && (!z4_made || std::bit_cast<std::uint32_t>(rot.gamma) != std::bit_cast<std::uint32_t>(z4_gamma))) {
                Pixel_Vectors(rot.gamma, nh, nv, z4);
                z4_made = true;
                z4_gamma = rot.gamma;
            }
            // Frames and pixels beyond the extents of the stored counts are left out.
            if (f > num.Counts.extent(2)) continue;
            // Pixel p = (x - 1) nv + y runs through 1 .. nh nv as x and then y go up.
            const long long pixels = std::min<long long>(static_cast<long long>(nh) * nv, num.Counts.extent(1));
            if (pixels < 1) continue;
            const float* counts = &num.Counts(1, f);
            const halvane::math3d::Mat3_SP ub = pt::Current_UB_Inverse;
            for (long long p = 0; p < pixels; ++p) {
                halvane::math3d::Vec3_SP z1{};
                if (rot.valid) {
                    const halvane::math3d::Vec3_SP z3 =
                        halvane::math3d::Matrix_Times_Vector_SP(rot.omega_t, z4[static_cast<std::size_t>(p)]);
                    z1 = halvane::math3d::Matrix_Times_Vector_SP(rot.chi_phi_t, z3);
                }
                const halvane::math3d::Vec3_SP h = halvane::math3d::Matrix_Times_Vector_SP(ub, z1);  // Indices_Of
                // Cell g is centred on hmin + g * step. With hmin 0 and step 0.02, an h of 0.033
                // gives 1.65 and goes to cell 2; 0.005 gives 0.25, rounds to 0 and is dropped.
                const int g0 = Rounded((h[0] - hmin[0]) / step[0]);
                if (g0 < 1 || g0 > div[0]) continue;
                const int g1 = Rounded((h[1] - hmin[1]) / step[1]);
                if (g1 < 1 || g1 > div[1]) continue;
                const int g2 = Rounded((h[2] - hmin[2]) / step[2]);
                if (g2 < 1 || g2 > div[2]) continue;
                const std::size_t j = at(g0, g1, g2);
                count[j] += 1.0f;
                sum[j] += static_cast<float>(static_cast<int>(counts[p]));
            }
        }
    }
    // Cells that no pixel reached stay at 0 and are not divided by their zero count.
    for (std::size_t j = 0; j < cells; ++j)
        if (count[j] != 0.0f) sum[j] /= count[j];
    count = sum;  // the reference copy the holes are filled from
    // The loops leave out the outermost cells, so all six neighbours exist; an axis with fewer
    // than 3 divisions means no filling at all. Reading from the copy keeps a filled hole from
    // feeding the next one. The divisor is 6 even if neighbours are empty: 6, 12 and four zeros
    // give 3.
    for (int i3 = 2; i3 < div[2]; ++i3)
        for (int i2 = 2; i2 < div[1]; ++i2)
            for (int i1 = 2; i1 < div[0]; ++i1)
                if (count[at(i1, i2, i3)] < 0.001f)
                    sum[at(i1, i2, i3)] = (count[at(i1 - 1, i2, i3)] + count[at(i1 + 1, i2, i3)] + count[at(i1, i2 - 1, i3)] +
                                           count[at(i1, i2 + 1, i3)] + count[at(i1, i2, i3 - 1)] + count[at(i1, i2, i3 + 1)]) /
                                          6.0f;

    // Numors 1234 to 1250 give "Z_hkl_001234_001250.bin".
    const std::string name = io::Format("(a,i6.6,a,i6.6,a)", {"Z_hkl_", numors[0].Numor, "_",
                                                              numors[static_cast<std::size_t>(n - 1)].Numor, ".bin"});
    io::Binary_Writer out;
    // The header takes 80 bytes of text, five reals and three integers of 4 bytes each: 80 + 20 +
    // 12 = 112.
    out.bytes.reserve(112 + 4 * cells);
    out.Put_Text("Z_HKL Binary File", 80);
    for (int c = 0; c < 3; ++c) out.Put_Real(100.0f * rcell[c]);
    out.Put_Real(rcell[3]);
    out.Put_Real(rcell[4]);
    for (int c = 0; c < 3; ++c) out.Put_Int(div[c]);
    // The cells go out in the order of at, h fastest and l slowest, which a reader of the file has
    // to follow.
    for (float v : sum) out.Put_Real(v);
    if (io::Write_Whole_Bytes(name, out.bytes) != 0) {
        io::Write_Record(io::Console_Out, " => The grid file " + name + " could not be written: " + io::Write_Failure_Message(name));
        status = Grid_Not_Written;
    }
}

}  // namespace bremtok::pullscan
