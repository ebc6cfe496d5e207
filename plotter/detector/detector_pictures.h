// The pictures of the 2D-detector mode: Image2D filled from one frame or the sum of the shown
// numor's frames, or from a plane or the sum along the viewing axis of the reciprocal-space
// grid, with the title of its view and the intensity scale applied, then drawn.
#pragma once

namespace bremtok::pendrake {

// The picture of the present view, drawn over ImageLimits; PlotDone2D set.
void Contour_Plot_2D();
// Image2D, its axes, PixelsPerFrame and ImageLimits from the grid, by view; scaled.
void Fill_Reciprocal_Map();
// The detector picture of the present view, scaled, without its title and without drawing.
void Scale_Image_2D();
// IntensityScale on Image2D: 1 the logarithm of values of 1 or more, 2 the square root of
// values above 0, the others 0; 0 leaves it as it is.
void Apply_Intensity_Scale();

// The picture, its drawing and the mouse given to the mode.
void Install_Detector_Pictures();

}  // namespace bremtok::pendrake
