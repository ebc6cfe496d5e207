// Drawing in an OpenGL child window (compatibility profile). The painter runs on every repaint
// with the window's context current; the headless back end records the calls instead. A GL
// window posts the messages of a graphics window (pointer, wheel, resize, close request), and
// IGrSaveImage with it as the target writes its framebuffer.
#pragma once

#include <string>
#include <vector>

namespace kit::gl {

inline constexpr int Lines = 1;
inline constexpr int Triangles = 4;
inline constexpr int Quads = 7;

using Painter = void (*)(int window);
void Set_Painter(int window, Painter painter);
// The window's drawing size in device pixels, for the painter's viewport (headless: the model's
// size); not an open GL window: Err_No_Window and 0 x 0.
void Size(int window, int& width, int& height);
void Viewport(int x, int y, int width, int height);
void Clear_Colour(float r, float g, float b, float a = 1.0f);
void Clear();  // colour and depth
void Ortho(double left, double right, double bottom, double top, double near_plane, double far_plane);
void Colour(float r, float g, float b);
void Begin(int primitive);
void Vertex(float x, float y, float z = 0.0f);
void End();
void Flush();
const std::vector<std::string>& Recorded();  // the headless back end's record; empty under Qt

}  // namespace kit::gl
