// OpenGL child windows on Qt: a QOpenGLWidget whose paintGL runs the program's painter, and the
// kit's GL calls as the compatibility profile's own.
#include <GL/gl.h>
#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>
#include <map>

#include "kit/gl.h"
#include "kit/qt/widgets.h"

namespace kit::qt {

namespace {

using namespace model;

std::map<int, gl::Painter>& Painters() {
    static std::map<int, gl::Painter> painters;
    return painters;
}

// The messages are a graphics window's: pointer, wheel, resize and close request.
class Gl_Canvas : public QOpenGLWidget {
public:
    Gl_Canvas(int id, QWidget* parent) : QOpenGLWidget(parent), id(id) { setMouseTracking(true); }
    int id;

protected:
    void paintGL() override {
        if (auto it = Painters().find(id); it != Painters().end() && it->second) it->second(id);
    }
    void resizeEvent(QResizeEvent* e) override {
        QOpenGLWidget::resizeEvent(e);
        Window_Resized(id, width(), height());
    }
    // The window stays until the program closes it.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        Message m;
        m.win = id;
        Post(Close_Request, m);
    }
    void mousePressEvent(QMouseEvent* e) override { Post(Mouse_Button_Down, Window_Message(id, e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { Post(Mouse_Button_Up, Window_Message(id, e)); }
    void mouseMoveEvent(QMouseEvent* e) override { Post(Mouse_Move, Window_Message(id, e)); }
    void wheelEvent(QWheelEvent* e) override {
        // One message a notch (120 eighths of a degree); a fine wheel adds up to notches.
        wheel += e->angleDelta().y();
        QMouseEvent at(QEvent::MouseButtonPress, e->position(), e->globalPosition(), Qt::NoButton, Qt::NoButton,
                       e->modifiers());
        for (; wheel >= 120 || wheel <= -120; wheel -= wheel > 0 ? 120 : -120) {
            Message m = Window_Message(id, &at);
            m.button = wheel > 0 ? Wheel_Forwards : Wheel_Backwards;
            Post(Mouse_Button_Down, m);
        }
        e->accept();
    }
    int wheel = 0;
};

Gl_Canvas* Gl_Widget(int window) {
    auto it = S().windows.find(window);
    if (it == S().windows.end() || it->second.kind != Child_OpenGL) return nullptr;
    return static_cast<Gl_Canvas*>(it->second.widget);
}

}  // namespace

QWidget* Make_Gl_Window(int id, QWidget* parent) { return new Gl_Canvas(id, parent); }
void Forget_Gl_Window(int id) { Painters().erase(id); }

}  // namespace kit::qt

namespace kit::backend {

int Save_Gl_Image(int window, const std::string& path, const std::string& format) {
    qt::Gl_Canvas* w = qt::Gl_Widget(window);
    if (!w) return Err_No_Window;
    if (format != "png" && format != "jpg" && format != "jpeg" && format != "bmp") return Err_Export;
    // Renders the painter into the framebuffer when it is due; null without a context.
    const QImage image = w->grabFramebuffer();
    if (image.isNull()) return Err_No_OpenGL;
    const bool saved = image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(path), format.c_str());
    return saved ? Err_None : Err_Export;
}

}  // namespace kit::backend

namespace kit::gl {

void Set_Painter(int window, Painter painter) {
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    qt::Painters()[window] = painter;
    if (auto* w = static_cast<QWidget*>(it->second.widget)) w->update();
}

void Size(int window, int& width, int& height) {
    width = height = 0;
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    const QWidget* w = qt::Gl_Widget(window);
    const double ratio = w ? w->devicePixelRatioF() : 1.0;
    width = static_cast<int>(std::lround((w ? w->width() : it->second.width) * ratio));
    height = static_cast<int>(std::lround((w ? w->height() : it->second.height) * ratio));
}

void Viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
void Clear_Colour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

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
void End() { glEnd(); }
void Flush() { glFlush(); }

const std::vector<std::string>& Recorded() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace kit::gl
