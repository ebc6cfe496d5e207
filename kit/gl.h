// Drawing in an OpenGL child window or a dialog's GL picture (its window: Dialog_Gl_Window), in
// the compatibility profile. The painter runs on every repaint with the window's context
// current; the headless back end records the calls instead. A GL window posts the messages of a
// graphics window (pointer, wheel, resize, close request), and IGrSaveImage with it as the
// target writes its framebuffer. Display lists, the matrix stack, lamps, materials, quadrics and
// text serve 3D scenes.
#pragma once

#include <string>
#include <vector>

namespace kit::gl {

inline constexpr int Lines = 1;
inline constexpr int Line_Loop = 2;
inline constexpr int Line_Strip = 3;
inline constexpr int Triangles = 4;
inline constexpr int Triangle_Fan = 6;
inline constexpr int Quads = 7;

using Painter = void (*)(int window);
void Set_Painter(int window, Painter painter);
// Makes the window's context current, so that GL calls made outside its painter (lists compiled
// as a model changes) go to it. Not an open GL window: Err_No_Window; a context not made yet
// (before the window's first paint): Err_No_OpenGL.
void Select(int window);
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
void Normal(float x, float y, float z);
void End();
void Flush();
const std::vector<std::string>& Recorded();  // the headless back end's record; empty under Qt

// Capabilities for Enable and Disable, as OpenGL numbers them.
inline constexpr int Lighting = 0x0B50;
inline constexpr int Light0 = 0x4000;
inline constexpr int Depth_Test = 0x0B71;
inline constexpr int Line_Smooth = 0x0B20;
inline constexpr int Blend = 0x0BE2;
inline constexpr int Normalize = 0x0BA1;
void Enable(int capability);
void Disable(int capability);
void Smooth_Shading();
void Alpha_Blending();  // source alpha over one minus source alpha
void Line_Width(float width);
void Colour(float r, float g, float b, float a);
// Saves and restores the lighting state (the lighting switch, lamps, materials).
inline constexpr int Lighting_Bit = 0x0040;
void Push_Attrib(int mask);
void Pop_Attrib();
// The buffer read from and drawn to: Back is the window's back buffer (under Qt the widget's
// framebuffer, into which it draws before it swaps).
inline constexpr int Back = 0x0405;
void Read_Buffer(int buffer);
void Draw_Buffer(int buffer);

// Display lists, compiled (not run) between New_List and End_List; Gen_Lists gives the first of
// range fresh numbers, which Delete_Lists frees for GL to hand out again.
int Gen_Lists(int range);
void New_List(int list);
void End_List();
void Call_List(int list);
void Delete_Lists(int list, int range);
bool Is_List(int list);
// A run of consecutive list numbers owned by its holder, reserved at once and freed with it.
class List_Block {
public:
    List_Block() = default;
    explicit List_Block(int count);
    List_Block(const List_Block&) = delete;
    List_Block& operator=(const List_Block&) = delete;
    List_Block(List_Block&& o) noexcept : first_(o.first_), count_(o.count_) { o.first_ = o.count_ = 0; }
    List_Block& operator=(List_Block&& o) noexcept;
    ~List_Block() { Release(); }
    int First() const { return first_; }  // 0 while none is reserved
    int Count() const { return count_; }
    void Release();
private:
    int first_ = 0;
    int count_ = 0;
};
// One list number owned by its holder: reserved on first use, freed with the holder.
class List {
public:
    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    List(List&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    List& operator=(List&& o) noexcept;
    ~List() { Release(); }
    int Id();  // reserves the number when there is none
    int Held() const { return id_; }  // 0 while none is reserved
    void Release();
private:
    int id_ = 0;
};

// The matrix stack and its transforms (degrees for Rotate); Mult_Matrix takes column order.
inline constexpr int Modelview = 0x1700;
inline constexpr int Projection = 0x1701;
void Matrix_Mode(int mode);
void Load_Identity();
void Push_Matrix();
void Pop_Matrix();
void Translate(float x, float y, float z);
void Rotate(float angle, float x, float y, float z);
void Scale(float x, float y, float z);
void Mult_Matrix(const float (&m)[16]);
// A perspective projection on the current matrix (field of view in degrees, as GLU's).
void Perspective(double fovy, double aspect, double near_plane, double far_plane);

// Lamps and materials.
inline constexpr int Ambient = 0x1200;
inline constexpr int Diffuse = 0x1201;
inline constexpr int Specular = 0x1202;
inline constexpr int Position = 0x1203;
inline constexpr int Ambient_And_Diffuse = 0x1602;
inline constexpr int Front = 0x0404;
inline constexpr int Front_And_Back = 0x0408;
void Light(int light, int parameter, const float (&values)[4]);
void Material(int face, int parameter, const float (&values)[4]);
void Shininess(int face, float value);

// Quadrics with smooth normals and filled faces, along +z from the origin as GLU draws them;
// inside turns their normals inwards.
void Sphere(double radius, int slices, int stacks);
void Cylinder(double base_radius, double top_radius, double height, int slices, int stacks, bool inside = false);
void Disk(double inner_radius, double outer_radius, int slices, int loops, bool inside = false);

// Text at the current raster position (bitmap) or as solid glyphs of the outline font in the
// xy plane of the current transform, one unit a character height, extruded by the font's depth
// towards -z (outline). Text_Font chooses the outline font: a family code (102 sans serif,
// 101 serif, 100 fixed pitch, any other sans serif) and the depth (0 flat, the start).
inline constexpr int Sans_Serif_Family = 102;
void Raster_Position(float x, float y, float z);
void Bitmap_Text(const std::string& text);
void Text_Font(int family, float depth);
void Outline_Text(const std::string& text);

// The headless back end's compiled lists: the lines a list holds, empty for a list never compiled
// or freed; under Qt always empty.
const std::vector<std::string>& Recorded_List(int list);

}  // namespace kit::gl
