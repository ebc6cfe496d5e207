/*
 * Builds the picture of the 2D-detector mode in the shared state record and passes it on for
 * drawing. Contour_Plot_2D sets the title, refills Image2D from zero by one of two routes, the
 * detector counts or the reciprocal-space grid, and draws the result over ImageLimits. Both routes
 * end in Apply_Intensity_Scale, which overwrites the cells, so the plain sums are gone afterwards
 * and a new scale needs a refill first.
 */
#include "plotter/detector/detector_pictures.h"

#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "plotter/detector/detector_mouse.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/frame_image.h"
#include "plotter/detector/panel_fields.h"
#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

namespace {

namespace io = halvane::io;

void Title(const std::string& title) { Preferences().Contour_Title = title; }

std::string View_Title()
{
    const Detector2D_State& s = Detector2D();
    if (!s.ReciprocalView) {
        if (s.ProjectionOn) return "2D contour plot of projection for all frames";
        // NumorIndex counts from 1. With 0 or less the title shows numor 0; an index past the end
        // of the list throws from at().
        const int numor = s.NumorIndex >= 1 ? s.Numors2D.at(static_cast<std::size_t>(s.NumorIndex - 1)).Numor : 0;
        return io::Format("(A,I7,A,I3)", {"2D contour plot, Numor: ", numor, "  Frame: ", s.FrameShown});
    }
    // L is tested first, then K, and H is what remains, so ViewH itself is not read here.
    const char axis = s.ViewL ? 'L' : s.ViewK ? 'K' : 'H';
    if (s.ProjectionOn) return std::string("Reciprocal Space contour plot projection along ") + axis + ":";
    const std::vector<float>& q = s.ViewL ? s.QL_Values : s.ViewK ? s.QK_Values : s.QH_Values;
    const float at = s.FrameShown >= 1 && s.FrameShown <= static_cast<int>(q.size())
                         ? q[static_cast<std::size_t>(s.FrameShown - 1)]
                         : 0.0f;
    return io::Format("(A,F8.3)", {std::string("Reciprocal Space contour plot cut at q") + axis + ":", at});
}

// Adds the counts of one frame of the shown numor, pixel (j - 1) PixelsX + i into cell (i, j).
void Add_Frame(const halvane::patterns::SXTAL_Numor_Type& n, int frame)
{
    Detector2D_State& s = Detector2D();
    const auto& c = n.Counts;
    // A frame outside the array's second bounds adds nothing, so the cells keep what they had.
    if (!c.allocated() || frame < c.lower(2) || frame > c.upper(2)) return;
    for (int j = 1; j <= s.PixelsY; ++j)
        for (int i = 1; i <= s.PixelsX; ++i) {
            // The column runs fastest: with PixelsX = 4, cell (3, 2) takes element 7. Elements
            // outside the first bounds are skipped, which covers a numor with fewer counts than
            // the detector has pixels.
            const int k = (j - 1) * s.PixelsX + i;
            if (k >= c.lower(1) && k <= c.upper(1)) s.Image2D(i, j) += c(k, frame);
        }
}

}  // namespace

// Works in place, so it must run once per fill; a second call would take the logarithm of
// logarithms.
void Apply_Intensity_Scale()
{
    Detector2D_State& s = Detector2D();
    if (s.IntensityScale != 1 && s.IntensityScale != 2) return;
    // Each cell's rule is taken on its value before the transform.
    float* v = s.Image2D.data();
    for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(s.Image2D.size()); ++k) {
        // A count of 100 becomes about 4.6 under the logarithm and 10 under the square root. The
        // limit of 1 keeps the logarithm from going negative: 0.5 gives 0 there, but about 0.71 as
        // a square root.
        if (s.IntensityScale == 1)
            v[k] = v[k] >= 1.0f ? std::log(v[k]) : 0.0f;
        else
            v[k] = v[k] > 0.0f ? std::sqrt(v[k]) : 0.0f;
    }
}

void Scale_Image_2D()
{
    Detector2D_State& s = Detector2D();
    // A reciprocal-space map leaves Image2D with the size of its sections, so the size is checked
    // before pixels are addressed by detector column and row.
    if (!s.Image2D.allocated() || s.Image2D.extent(1) != s.PixelsX || s.Image2D.extent(2) != s.PixelsY)
        Allocate_Detector_Image();
    if (!s.Image2D.allocated()) return;
    // Add_Frame only adds, so the cells must start at zero. Without a valid numor the picture
    // stays all zero.
    s.Image2D.fill(0.0f);
    if (s.NumorIndex >= 1 && s.NumorIndex <= static_cast<int>(s.Numors2D.size())) {
        const halvane::patterns::SXTAL_Numor_Type& n = s.Numors2D[static_cast<std::size_t>(s.NumorIndex - 1)];
        if (s.ProjectionOn)
            for (int f = 1; f <= n.N_Frames; ++f) Add_Frame(n, f);
        else
            Add_Frame(n, s.FrameShown);
    }
    Apply_Intensity_Scale();
}

void Fill_Reciprocal_Map()
{
    Detector2D_State& s = Detector2D();
    // The choices of axes, sizes and planes here agree with one another only while exactly one
    // view switch is set. Looking along K, for example, x is H, y is L and the planes are the K
    // sections.
    const std::vector<float>& xs = s.ViewH ? s.QK_Values : s.QH_Values;
    const std::vector<float>& ys = s.ViewL ? s.QK_Values : s.QL_Values;
    const int nx = s.ViewH ? s.SectionsK : s.SectionsH;
    const int ny = s.ViewL ? s.SectionsK : s.SectionsL;
    const int planes = s.ViewL ? s.SectionsL : s.ViewK ? s.SectionsK : s.SectionsH;
    // Dropped before the size test, so that a view without sections leaves no picture and
    // Contour_Plot_2D draws nothing.
    s.Image2D = arrays::Array<float, 2>();
    s.ImageAxisX.clear();
    s.ImageAxisY.clear();
    if (nx < 1 || ny < 1) return;
    s.Image2D = arrays::Array<float, 2>(nx, ny);
    s.Image2D.fill(0.0f);
    const auto& v = s.RecVolume;
    // Cell (i, j) of plane p along the viewing axis.
    const auto Cell = [&](int i, int j, int p) -> float {
        if (s.ViewL) return v(i, j, p);
        if (s.ViewK) return v(i, p, j);
        return v(p, i, j);
    };
    // A grid whose extents differ from the section counts is not read; the map then stays zero but
    // still gets its axes.
    const bool grid = v.allocated() && v.extent(1) == s.SectionsH && v.extent(2) == s.SectionsK && v.extent(3) == s.SectionsL;
    if (grid) {
        // A cut is a sum over one plane. The clamping in the loop makes a frame outside the grid
        // add nothing: with 5 planes and FrameShown 7, p would run from 7 to 5.
        const int first = s.ProjectionOn ? 1 : s.FrameShown, last = s.ProjectionOn ? planes : s.FrameShown;
        for (int p = std::max(first, 1); p <= std::min(last, planes); ++p)
            for (int j = 1; j <= ny; ++j)
                for (int i = 1; i <= nx; ++i) s.Image2D(i, j) += Cell(i, j, p);
    }
    // Copies no more values than the list holds, so an axis can be shorter than the map.
    s.ImageAxisX.assign(xs.begin(), xs.begin() + std::min<std::ptrdiff_t>(nx, static_cast<std::ptrdiff_t>(xs.size())));
    s.ImageAxisY.assign(ys.begin(), ys.begin() + std::min<std::ptrdiff_t>(ny, static_cast<std::ptrdiff_t>(ys.size())));
    s.PixelsPerFrame = nx * ny;
    if (!s.ImageAxisX.empty() && !s.ImageAxisY.empty())
        s.ImageLimits = {s.ImageAxisX.front(), s.ImageAxisX.back(), s.ImageAxisY.front(), s.ImageAxisY.back()};
    Apply_Intensity_Scale();
}

void Contour_Plot_2D()
{
    Detector2D_State& s = Detector2D();
    Title(View_Title());
    if (s.ReciprocalView)
        Fill_Reciprocal_Map();
    else
        Scale_Image_2D();
    // Leaves PlotDone2D as it was, although the title has already changed.
    if (!s.Image2D.allocated()) return;
    const std::array<float, 4>& l = s.ImageLimits;
    Draw_Frame_Image(l[0], l[1], l[2], l[3]);
    s.PlotDone2D = true;
}

void Install_Detector_Pictures()
{
    Detector2D_Drawing& d = Drawing2D();
    d.Contour_Plot_2D = Contour_Plot_2D;
    d.Draw_Frame_Image = Draw_Frame_Image;
    d.Mouse_2D_Handler = Mouse_2D_Handler;
}

}  // namespace bremtok::pendrake
