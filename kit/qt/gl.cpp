// OpenGL child windows on Qt: a QOpenGLWidget whose paintGL runs the program's painter, and the
// kit's GL calls as the compatibility profile's own.
#include <GL/gl.h>
#include <QOpenGLWidget>
#include <map>

#include "kit/gl.h"
#include "kit/qt/widgets.h"

namespace kit::qt {

namespace {

std::map<int, gl::Painter>& Painters() {
    static std::map<int, gl::Painter> painters;
    return painters;
}

class Gl_Canvas : public QOpenGLWidget {
public:
    Gl_Canvas(int id, QWidget* parent) : QOpenGLWidget(parent), id(id) {}

protected:
    void paintGL() override {
        if (auto it = Painters().find(id); it != Painters().end() && it->second) it->second(id);
    }
    int id;
};

}  // namespace

QWidget* Make_Gl_Window(int id, QWidget* parent) { return new Gl_Canvas(id, parent); }
void Forget_Gl_Window(int id) { Painters().erase(id); }

}  // namespace kit::qt

namespace kit::gl {

void Set_Painter(int window, Painter painter) {
    auto it = model::S().windows.find(window);
    if (it == model::S().windows.end() || it->second.kind != Child_OpenGL) return model::Set_Error(Err_No_Window);
    qt::Painters()[window] = painter;
    if (auto* w = static_cast<QWidget*>(it->second.widget)) w->update();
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
