// The recording OpenGL shim of the headless back end: a GL window always opens, and what its
// painter draws is kept as text, one call a line.
#include <cstdio>
#include <map>

#include "kit/gl.h"
#include "kit/model.h"

namespace kit::gl {

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

void Add(const char* format, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    Log().emplace_back(line);
}

}  // namespace

void Set_Painter(int window, Painter painter) {
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    Log().clear();
    if (painter) painter(window);
}

void Size(int window, int& width, int& height) {
    width = height = 0;
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    width = it->second.width;
    height = it->second.height;
}

void Viewport(int x, int y, int width, int height) { Add("viewport %d %d %d %d", x, y, width, height); }
void Clear_Colour(float r, float g, float b, float a) { Add("clear colour %g %g %g %g", r, g, b, a); }
void Clear() { Add("clear"); }
void Ortho(double l, double r, double b, double t, double n, double f) { Add("ortho %g %g %g %g %g %g", l, r, b, t, n, f); }
void Colour(float r, float g, float b) { Add("colour %g %g %g", r, g, b); }
void Begin(int primitive) { Add("begin %d", primitive); }
void Vertex(float x, float y, float z) { Add("vertex %g %g %g", x, y, z); }
void End() { Add("end"); }
void Flush() { Add("flush"); }
const std::vector<std::string>& Recorded() { return Log(); }

}  // namespace kit::gl

// A recording has no framebuffer: like the headless pictures, no device.
int kit::backend::Save_Gl_Image(int, const std::string&, const std::string&) { return Err_Export; }
