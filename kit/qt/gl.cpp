// OpenGL child windows on Qt: a QOpenGLWidget whose paintGL runs the program's painter, and the
// kit's GL calls as the compatibility profile's own.
#include <GL/gl.h>
#include <GL/glu.h>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QResizeEvent>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <deque>
#include <map>

#include "kit/gl.h"
#include "kit/qt/widgets.h"

namespace kit::qt {

namespace {

using namespace model;

// Built on first use and shared by paintGL, which runs the entries, Set_Painter, which writes
// them, and Forget_Gl_Window, which drops them. Keys are the kit's window ids, so a painter can be
// registered before its canvas exists.
std::map<int, gl::Painter>& Painters() {
    static std::map<int, gl::Painter> painters;
    return painters;
}

// The messages are a graphics window's: pointer, wheel, resize and close request.
class Gl_Canvas : public QOpenGLWidget {
public:
    // Without mouse tracking Qt sends move events only while a button is held, and Mouse_Move
    // would miss plain hovering.
    Gl_Canvas(int id, QWidget* parent) : QOpenGLWidget(parent), id(id) { setMouseTracking(true); }
    int id;

protected:
    void paintGL() override {
        // Qt calls paintGL with the context current and the framebuffer bound, so a painter need
        // not call Select first. A window without a painter, or with an empty one, draws nothing.
        if (auto it = Painters().find(id); it != Painters().end() && it->second) it->second(id);
    }
    void resizeEvent(QResizeEvent* e) override {
        // The base class resizes the framebuffer object here, so it must run before the program
        // hears of the new size. The size posted is in Qt's logical units, while Size answers in
        // device pixels.
        QOpenGLWidget::resizeEvent(e);
        Window_Resized(id, width(), height());
    }
    // The window stays until the program closes it.
    void closeEvent(QCloseEvent* e) override {
        // An accepted close event would let Qt hide the canvas at once; ignored, it only turns
        // into a Close_Request message.
        e->ignore();
        Message m;
        m.win = id;
        Post(Close_Request, m);
    }
    void mousePressEvent(QMouseEvent* e) override { Post(Mouse_Button_Down, Window_Message(id, e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { Post(Mouse_Button_Up, Window_Message(id, e)); }
    void mouseMoveEvent(QMouseEvent* e) override { Post(Mouse_Move, Window_Message(id, e)); }
    void wheelEvent(QWheelEvent* e) override { Post_Wheel(id, e, wheel); }
    int wheel = 0;
};

// The kind is checked first because static_cast checks nothing itself. Null comes back for an
// unknown id, for another kind of window, and for a record that holds no widget.
Gl_Canvas* Gl_Widget(int window) {
    auto it = S().windows.find(window);
    if (it == S().windows.end() || it->second.kind != Child_OpenGL) return nullptr;
    return static_cast<Gl_Canvas*>(it->second.widget);
}

}  // namespace

QWidget* Make_Gl_Window(int id, QWidget* parent) { return new Gl_Canvas(id, parent); }
// The painter lives outside the widget, so deleting the canvas does not drop it. An entry left
// behind would run for a later window given the same id.
void Forget_Gl_Window(int id) { Painters().erase(id); }

}  // namespace kit::qt

namespace kit::backend {

int Save_Gl_Image(int window, const std::string& path, const std::string& format) {
    qt::Gl_Canvas* w = qt::Gl_Widget(window);
    if (!w) return Err_No_Window;
    // The comparison is case-sensitive, so "PNG" is refused, and it comes before the costly grab.
    if (format != "png" && format != "jpg" && format != "jpeg" && format != "bmp") return Err_Export;
    // Renders the painter into the framebuffer when it is due; null without a context.
    const QImage image = w->grabFramebuffer();
    if (image.isNull()) return Err_No_OpenGL;
    // RGB32 carries no alpha, so the picture is opaque whatever alpha the painter left in the
    // framebuffer. The format argument decides the encoding, not the path's extension.
    const bool saved = image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(path), format.c_str());
    return saved ? Err_None : Err_Export;
}

}  // namespace kit::backend

namespace kit::gl {

void Set_Painter(int window, Painter painter) {
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    qt::Painters()[window] = painter;
    // update() only schedules a repaint: the painter runs later, from the event loop. With no
    // widget yet, the stored painter waits for the first paint.
    if (auto* w = static_cast<QWidget*>(it->second.widget)) w->update();
}

void Select(int window) {
    qt::Gl_Canvas* w = qt::Gl_Widget(window);
    if (!w) return model::Set_Error(Err_No_Window);
    // A QOpenGLWidget has no context until it is first initialised, normally when shown. Once it
    // has one, makeCurrent also binds the widget's framebuffer, so GL calls made outside paintGL
    // land in this window.
    if (!w->isValid()) return model::Set_Error(Err_No_OpenGL);
    w->makeCurrent();
}

void Size(int window, int& width, int& height) {
    // Zeroed before the lookup, so a caller that ignores the error still gets 0 by 0.
    width = height = 0;
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    const QWidget* w = qt::Gl_Widget(window);
    // The result is in device pixels, as Viewport needs: 333 logical units at a ratio of 1.5 are
    // 499.5, rounded to 500. Without a widget the recorded size is used as it is.
    const double ratio = w ? w->devicePixelRatioF() : 1.0;
    width = static_cast<int>(std::lround((w ? w->width() : it->second.width) * ratio));
    height = static_cast<int>(std::lround((w ? w->height() : it->second.height) * ratio));
}

void Viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
void Clear_Colour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

// Both matrices are replaced, so earlier model transforms are lost. Modelview is left current, and
// a following Translate or Rotate moves the model, not the projection.
void Ortho(double l, double r, double b, double t, double n, double f) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(l, r, b, t, n, f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Colour(float r, float g, float b) { glColor3f(r, g, b); }
void Begin(int primitive) { glBegin(static_cast<GLenum>(primitive)); }
void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
void Normal(float x, float y, float z) { glNormal3f(x, y, z); }
void End() { glEnd(); }
void Flush() { glFlush(); }

// Calls here go straight to GL and nothing is recorded, so the list is empty for every caller. It
// is static so that the returned reference stays valid.
const std::vector<std::string>& Recorded() {
    static const std::vector<std::string> none;
    return none;
}
const std::vector<std::string>& Recorded_List(int) { return Recorded(); }

void Enable(int c) { glEnable(static_cast<GLenum>(c)); }
void Disable(int c) { glDisable(static_cast<GLenum>(c)); }
void Smooth_Shading() { glShadeModel(GL_SMOOTH); }
// Sets only the factors; they count once GL_BLEND is enabled. An alpha of 0.25 mixes a quarter of
// the new colour with three quarters of the old.
void Alpha_Blending() { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
void Line_Width(float w) { glLineWidth(w); }
void Colour(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void Push_Attrib(int mask) { glPushAttrib(static_cast<GLbitfield>(mask)); }
void Pop_Attrib() { glPopAttrib(); }

namespace {
// A widget draws into its framebuffer object, which has a colour attachment, not a back buffer.
GLenum Buffer_Of(int buffer) {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // Only Back is translated, and only while a framebuffer object is bound, where GL rejects
    // GL_BACK. Binding 0 is the default framebuffer, which takes the value unchanged.
    return bound != 0 && buffer == Back ? GL_COLOR_ATTACHMENT0 : static_cast<GLenum>(buffer);
}
}  // namespace
void Read_Buffer(int buffer) { glReadBuffer(Buffer_Of(buffer)); }
void Draw_Buffer(int buffer) { glDrawBuffer(Buffer_Of(buffer)); }

// Returns the first of a run of consecutive list names, or 0 when GL could not reserve them.
int Gen_Lists(int range) { return static_cast<int>(glGenLists(range)); }
// GL_COMPILE stores the commands without running them; nothing shows until Call_List.
void New_List(int list) { glNewList(static_cast<GLuint>(list), GL_COMPILE); }
void End_List() { glEndList(); }
void Call_List(int list) { glCallList(static_cast<GLuint>(list)); }
void Delete_Lists(int list, int range) { glDeleteLists(static_cast<GLuint>(list), range); }
bool Is_List(int list) { return glIsList(static_cast<GLuint>(list)) == GL_TRUE; }

void Matrix_Mode(int mode) { glMatrixMode(static_cast<GLenum>(mode)); }
void Load_Identity() { glLoadIdentity(); }
void Push_Matrix() { glPushMatrix(); }
void Pop_Matrix() { glPopMatrix(); }
void Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void Rotate(float a, float x, float y, float z) { glRotatef(a, x, y, z); }
void Scale(float x, float y, float z) { glScalef(x, y, z); }
// GL reads the array column by column, so a translation sits in m[12], m[13] and m[14].
void Mult_Matrix(const float (&m)[16]) { glMultMatrixf(m); }
// Unlike Ortho, this multiplies onto the current matrix: select the projection and load the
// identity first.
void Perspective(double fovy, double aspect, double n, double f) { gluPerspective(fovy, aspect, n, f); }

// GL transforms a light's position by the modelview matrix current at this call, so the order
// relative to the camera transforms matters.
void Light(int light, int parameter, const float (&v)[4]) {
    glLightfv(static_cast<GLenum>(light), static_cast<GLenum>(parameter), v);
}
void Material(int face, int parameter, const float (&v)[4]) {
    glMaterialfv(static_cast<GLenum>(face), static_cast<GLenum>(parameter), v);
}
void Shininess(int face, float value) { glMaterialf(static_cast<GLenum>(face), GL_SHININESS, value); }

namespace {
// One quadric for every context: it holds only drawing styles, no GL objects.
GLUquadric* Quadric(bool inside) {
    static GLUquadric* q = [] {
        GLUquadric* n = gluNewQuadric();
        gluQuadricNormals(n, GLU_SMOOTH);
        gluQuadricDrawStyle(n, GLU_FILL);
        return n;
    }();
    // Set on every call because the quadric is shared: an inside cylinder would otherwise turn the
    // next sphere's normals inward.
    gluQuadricOrientation(q, inside ? GLU_INSIDE : GLU_OUTSIDE);
    return q;
}
}  // namespace

void Sphere(double r, int slices, int stacks) { gluSphere(Quadric(false), r, slices, stacks); }
// The wall runs from z = 0 to z = height and has no caps; Disk can close the ends.
void Cylinder(double base, double top, double height, int slices, int stacks, bool inside) {
    gluCylinder(Quadric(inside), base, top, height, slices, stacks);
}
void Disk(double inner, double outer, int slices, int loops, bool inside) {
    gluDisk(Quadric(inside), inner, outer, slices, loops);
}

// The point goes through the current matrices. If it is clipped, the raster position becomes
// invalid and Bitmap_Text draws nothing.
void Raster_Position(float x, float y, float z) { glRasterPos3f(x, y, z); }

// The text drawn by Qt into an image, then copied to the raster position bottom row first.
void Bitmap_Text(const std::string& text) {
    const QString t = QString::fromStdString(text);
    QFont font("monospace");
    font.setPixelSize(13);
    const QFontMetrics fm(font);
    // Empty text has width 0, which would make a null image that QPainter cannot paint on; hence
    // at least one pixel.
    QImage image(std::max(1, fm.horizontalAdvance(t)), fm.height(), QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is mirrored and read.
        QPainter p(&image);
        p.setFont(font);
        GLfloat c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        p.setPen(QColor::fromRgbF(c[0], c[1], c[2], c[3]));
        p.drawText(0, fm.ascent(), t);
    }
    image = image.mirrored();
    // The image's bottom edge, not the baseline, lands on the raster position. Four bytes a pixel
    // keep the rows free of padding under GL's default alignment.
    glDrawPixels(image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
}

namespace {

struct Outline_Font {
    QString family = "sans";
    float depth = 0.0f;
};
Outline_Font& Font() {
    static Outline_Font f;
    return f;
}

// The tessellator's pieces go straight to GL; points it makes where contours cross live until
// the glyph is done.
void GLAPIENTRY Tess_Begin(GLenum mode) { glBegin(mode); }
void GLAPIENTRY Tess_Vertex(void* v) { glVertex3dv(static_cast<const GLdouble*>(v)); }
void GLAPIENTRY Tess_End() { glEnd(); }
// A deque keeps its elements in place as it grows at the end; the tessellator holds pointers to
// them.
std::deque<std::array<GLdouble, 3>>& Made_Points() {
    static std::deque<std::array<GLdouble, 3>> points;
    return points;
}
void GLAPIENTRY Tess_Combine(GLdouble c[3], void*[4], GLfloat[4], void** out) {
    *out = Made_Points().emplace_back(std::array<GLdouble, 3>{c[0], c[1], c[2]}).data();
}

// One face of the glyphs at height z, filled by the odd winding rule.
void Glyph_Face(const QList<QPolygonF>& contours, double z, double normal_z) {
    GLUtesselator* t = gluNewTess();
    gluTessCallback(t, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(Tess_Begin));
    gluTessCallback(t, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(Tess_Vertex));
    gluTessCallback(t, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(Tess_End));
    gluTessCallback(t, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(Tess_Combine));
    // The middle of an "o" lies inside two contours, an even count, so it stays hollow whichever
    // way the contours run.
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // The normal also sets the winding of the triangles: counterclockwise seen from the side it
    // points to, so the back face turns outward.
    gluTessNormal(t, 0, 0, normal_z);
    glNormal3d(0, 0, normal_z);
    std::deque<std::array<GLdouble, 3>> points;
    gluTessBeginPolygon(t, nullptr);
    for (const QPolygonF& poly : contours) {
        gluTessBeginContour(t);
        for (const QPointF& p : poly) {
            // The same pointer serves as position and as the data handed to Tess_Vertex, so the
            // point must live until gluTessEndPolygon returns.
            GLdouble* v = points.emplace_back(std::array<GLdouble, 3>{p.x(), p.y(), z}).data();
            gluTessVertex(t, v, v);
        }
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);
    gluDeleteTess(t);
    Made_Points().clear();
}

}  // namespace

void Text_Font(int family, float depth) {
    Font().family = family == 101 ? "serif" : family == 100 ? "monospace" : "sans";
    Font().depth = std::max(depth, 0.0f);
}

// Solid glyphs, one unit a character height, baseline at y = 0: the front face at z = 0, and
// with a depth the back face and the walls along every contour.
void Outline_Text(const std::string& text) {
    QFont font(Font().family);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromStdString(text));
    QList<QPolygonF> contours;
    for (QPolygonF poly : path.toSubpathPolygons()) {
        // Undoes the 100 pixel font size and turns Qt's downward y upward: (50, -70) becomes (0.5,
        // 0.7).
        for (QPointF& p : poly) p = QPointF(p.x() / 100, -p.y() / 100);
        // The wall loop closes each contour itself; a repeated end point would add an edge of no
        // length, with a zero normal.
        if (poly.size() > 1 && poly.front() == poly.back()) poly.removeLast();
        if (poly.size() >= 3) contours.push_back(poly);
    }
    Glyph_Face(contours, 0.0, 1.0);
    const double d = Font().depth;
    if (d <= 0.0) return;
    Glyph_Face(contours, -d, -1.0);
    for (const QPolygonF& poly : contours) {
        glBegin(GL_QUAD_STRIP);
        // One step past the end returns to the first point and closes the wall: a triangle takes
        // four steps, eight vertices, three quads.
        for (qsizetype i = 0; i <= poly.size(); ++i) {
            const QPointF& p = poly[i % poly.size()];
            const QPointF& q = poly[(i + 1) % poly.size()];
            // The edge turned by a quarter: (0, 0) to (1, 0) gives (0, -1, 0). Its length is the
            // edge's, so lighting sees unit normals only with GL_NORMALIZE enabled.
            glNormal3d(q.y() - p.y(), p.x() - q.x(), 0.0);
            glVertex3d(p.x(), p.y(), 0.0);
            glVertex3d(p.x(), p.y(), -d);
        }
        glEnd();
    }
}

}  // namespace kit::gl
