// The recording OpenGL shim of the headless back end: a GL window always opens, and what its
// painter draws is kept as text, one call a line.
#include <cstdio>
#include <map>

#include "kit/gl.h"
#include "kit/model.h"

namespace kit::gl {

namespace {

// Built on the first call, so a call from another file's static initialiser finds it ready.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Lists as GL keeps them: a number is live from Gen_Lists to Delete_Lists, its content the
// calls made while it was being compiled.
struct Lists {
    // A number taken but not yet compiled has an empty entry; a freed one has no entry, and the
    // liveness tests rest on that.
    std::map<int, std::vector<std::string>> live;
    // 0 means that no list is being compiled, which works because Gen_Lists numbers from 1.
    int compiling = 0;
    // Kept apart from live, so a list being compiled again shows its former content until
    // End_List.
    std::vector<std::string> pending;
};
// Never destroyed: handles held in other statics free their numbers at exit.
Lists& L() {
    static Lists& lists = *new Lists;
    return lists;
}

// Every recording call ends here. Between New_List and End_List the line goes to the pending list
// alone, so the log shows nothing of it until a Call_List line names the list.
void Add(const char* format, auto... values) {
    // snprintf cuts what does not fit, so a recorded line has at most 399 characters.
    char line[400];
    if constexpr (sizeof...(values) == 0) std::snprintf(line, sizeof line, "%s", format);
    else std::snprintf(line, sizeof line, format, values...);
    (L().compiling ? L().pending : Log()).emplace_back(line);
}

void Add_Vector(const char* name, int a, int b, const float (&v)[4]) {
    Add("%s %d %d %g %g %g %g", name, a, b, v[0], v[1], v[2], v[3]);
}

}  // namespace

// The painter runs once, before this returns, and is not kept: Recorded can be read straight
// after. A null painter just leaves the log empty.
void Set_Painter(int window, Painter painter) {
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    // Cleared only after the window is accepted, so a refused call keeps the previous recording.
    // Lists are untouched and outlive it.
    Log().clear();
    if (painter) painter(window);
}

void Select(int window) {
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    // All windows share one log; this line alone tells which window the following calls were meant
    // for.
    Add("select %d", window);
}

void Size(int window, int& width, int& height) {
    // Set before the check, so a refused window gives 0 by 0 and not the caller's old values.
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
void Normal(float x, float y, float z) { Add("normal %g %g %g", x, y, z); }
void End() { Add("end"); }
void Flush() { Add("flush"); }
// This is the log itself, not a copy: later calls add to it and the next Set_Painter empties it.
const std::vector<std::string>& Recorded() { return Log(); }

void Enable(int c) { Add("enable %d", c); }
void Disable(int c) { Add("disable %d", c); }
void Smooth_Shading() { Add("smooth shading"); }
void Alpha_Blending() { Add("alpha blending"); }
void Line_Width(float w) { Add("line width %g", w); }
// Shares its word with the three-value form; the count of numbers tells them apart, as in "colour
// 1 0 0 0.5".
void Colour(float r, float g, float b, float a) { Add("colour %g %g %g %g", r, g, b, a); }
void Push_Attrib(int mask) { Add("push attrib %d", mask); }
void Pop_Attrib() { Add("pop attrib"); }
void Read_Buffer(int buffer) { Add("read buffer %d", buffer); }
void Draw_Buffer(int buffer) { Add("draw buffer %d", buffer); }

int Gen_Lists(int range) {
    if (range <= 0) return 0;
    // The lowest run of free numbers, as Mesa hands them out again after a delete.
    int first = 1;
    // With 1, 2 and 5 live, a range of 2 gives 3, while a range of 3 stops at 5 and gives 6.
    for (;;) {
        int n = 0;
        while (n < range && !L().live.contains(first + n)) ++n;
        if (n == range) break;
        // No run may contain the live number first + n, so the search resumes just after it.
        first += n + 1;
    }
    // The subscript alone creates the empty entry that makes the number live.
    for (int i = 0; i < range; ++i) L().live[first + i];
    return first;
}
void New_List(int list) {
    // A refused call changes nothing: a list already open stays open, and otherwise the calls that
    // follow go to the log.
    if (L().compiling || !L().live.contains(list)) return;
    L().compiling = list;
    L().pending.clear();
}
void End_List() {
    if (!L().compiling) return;
    L().live[L().compiling] = std::move(L().pending);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    L().pending.clear();
    L().compiling = 0;
}
// Records the call without copying in the list's lines; Recorded_List gives those. Whether it
// reads "freed" is settled now, not by a later delete.
void Call_List(int list) { Add(L().live.contains(list) ? "call list %d" : "call freed list %d", list); }
void Delete_Lists(int list, int range) {
    for (int i = 0; i < range; ++i) L().live.erase(list + i);
}
bool Is_List(int list) { return L().live.contains(list); }
const std::vector<std::string>& Recorded_List(int list) {
    // Static because a reference to it is returned, for a number that is not live.
    static const std::vector<std::string> none;
    auto it = L().live.find(list);
    return it == L().live.end() ? none : it->second;
}

void Matrix_Mode(int mode) { Add("matrix mode %d", mode); }
void Load_Identity() { Add("load identity"); }
void Push_Matrix() { Add("push matrix"); }
void Pop_Matrix() { Add("pop matrix"); }
void Translate(float x, float y, float z) { Add("translate %g %g %g", x, y, z); }
void Rotate(float a, float x, float y, float z) { Add("rotate %g %g %g %g", a, x, y, z); }
void Scale(float x, float y, float z) { Add("scale %g %g %g", x, y, z); }
void Mult_Matrix(const float (&m)[16]) {
    Add("mult matrix %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g", m[0], m[1], m[2], m[3], m[4], m[5], m[6],
        m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
}
void Perspective(double fovy, double aspect, double n, double f) { Add("perspective %g %g %g %g", fovy, aspect, n, f); }

void Light(int light, int parameter, const float (&v)[4]) { Add_Vector("light", light, parameter, v); }
void Material(int face, int parameter, const float (&v)[4]) { Add_Vector("material", face, parameter, v); }
void Shininess(int face, float value) { Add("shininess %d %g", face, value); }

void Sphere(double r, int slices, int stacks) { Add("sphere %g %d %d", r, slices, stacks); }
void Cylinder(double base, double top, double height, int slices, int stacks, bool inside) {
    Add("cylinder %g %g %g %d %d %s", base, top, height, slices, stacks, inside ? "inside" : "outside");
}
void Disk(double inner, double outer, int slices, int loops, bool inside) {
    Add("disk %g %g %d %d %s", inner, outer, slices, loops, inside ? "inside" : "outside");
}

void Raster_Position(float x, float y, float z) { Add("raster position %g %g %g", x, y, z); }
void Bitmap_Text(const std::string& text) { Add("bitmap text %s", text.c_str()); }
namespace {
// Kept between calls because Outline_Text has no depth of its own: after Text_Font(1, 0.25f), the
// text A is recorded as "outline text A depth 0.25".
float& Text_Depth() {
    static float depth = 0.0f;
    return depth;
}
}  // namespace
void Text_Font(int family, float depth) {
    Text_Depth() = depth;
    Add("text font %d %g", family, depth);
}
void Outline_Text(const std::string& text) { Add("outline text %s depth %g", text.c_str(), Text_Depth()); }

}  // namespace kit::gl

// A recording has no framebuffer: like the headless pictures, no device.
int kit::backend::Save_Gl_Image(int, const std::string&, const std::string&) { return Err_Export; }
