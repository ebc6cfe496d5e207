// The Qt back end's own widgets and helpers, shared by its two units only.
#pragma once

#include <QDoubleSpinBox>
#include <QFont>
#include <QWidget>

#include "kit/model.h"

class QFileDialog;
class QMouseEvent;

namespace kit::qt {

// A window or pane: paints its display list, turns the pointer and the window system's
// resizes and close requests into the kit's messages.
class Canvas : public QWidget {
public:
    Canvas(int id, QWidget* parent);
    int id;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
};

// A spinner of integers or reals: the arrows step by its single step, the page keys (which ask
// ten steps) by its large one.
class Spin_Box : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    double large = 10;
    void stepBy(int steps) override;
    void Step(int steps, bool large_steps);
};

// The font of listings and other fixed-column text: one Qt answers as fixed pitch, whatever the
// machine's fontconfig takes for "monospace".
QFont Fixed_Font();

QWidget* Window_Widget(int id);
QWidget* Field_Widget(int dialog, int field);
QWidget* Make_Gl_Window(int id, QWidget* parent);
void Forget_Gl_Window(int id);
// The message of a pointer event on a window: its button, the pixel and the user units.
Message Window_Message(int id, QMouseEvent* e);
// A window's new size into the model, and a Resize message when it changed.
void Window_Resized(int id, int width, int height);
void Mark_Scripted();  // a script drives the loop: a spent script ends it as the headless one does
// Before a canned answer closes a file selector: what it shows, when a script asked to look.
void Look_At_Selector(QFileDialog& dialog);

}  // namespace kit::qt
