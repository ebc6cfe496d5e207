// The Qt back end's own widgets and helpers, shared by its two units only.
#pragma once

#include <QDoubleSpinBox>
#include <QFont>
#include <QScrollArea>
#include <QWidget>

#include "kit/model.h"

class QFileDialog;
class QMainWindow;
class QMouseEvent;
class QWheelEvent;
class QScreen;
class QTableWidget;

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
    void wheelEvent(QWheelEvent*) override;
    int wheel = 0;  // eighths of a degree short of a notch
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

// The part of a dialog that scrolls where the dialog is larger than its screen allows. It asks
// for its contents' whole size, so a dialog is as large as its contents where the screen has room.
class Fit_Scroll : public QScrollArea {
public:
    explicit Fit_Scroll(QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// The screen the program's windows open on (the primary one unless a script chose another);
// positions a program asks count from its top left corner.
QScreen* Home_Screen();
void Set_Home_Screen(QScreen* screen);
// The screen a dialog shows on: its main window's, else the home one.
QScreen* Dialog_Screen();
// Where no window manager places windows (the offscreen platform) or a script chose a screen
// other than the primary one, the kit places those whose program asked no place.
bool Kit_Places_Windows();
// What a window's frame adds around its client area: the main window's once the window manager
// framed it, else room for a title bar.
QMargins Frame_Allowance();
// The room of a window's client area on a screen: the available area less the frame.
QSize Client_Room(QScreen* screen);
// The width a frame needs to show the window's title whole: the title in a bold face beside the
// icon and the buttons a window manager draws there, each about as wide as the bar is high, with
// the padding round each (places of that width: openbox shows a title cut short with fewer than seven).
int Title_Bar_Width(const QWidget* window, int places = 7);
// A top-level window at the frame position asked (-1: centred over its parent, else on the
// screen), kept with its frame, title bar included, inside the screen's available area.
void Place_Window(QWidget* window, int x, int y);
// A window the system places, kept with its frame on the screen.
void Keep_Frame_On_Screen(QWidget* window);
// A dialog window as large as its contents where its screen has room, scrolling beyond; a dialog
// that shows already only grows.
void Fit_Dialog(QWidget* window, bool grow_only);
// After the program changed what a dialog's widget holds: its grids' columns as wide as their
// headings and values, its text fields as wide as their texts, then the dialog fitted again.
void Contents_Changed(QWidget* field);
// Every layout in a window laid out again, so that size hints follow what the program changed.
void Settle_Layouts(QWidget* window);
// The program's main window, and the area of it that holds a dialog as its client area.
QMainWindow* Main_Window();
QScrollArea* Client_Area();
// The main window holding a dialog as its client area: the size that shows it whole where the
// screen has room, and that size given to the window once it shows (after its contents changed).
QSize Client_Window_Size();
void Fit_Client_Window();
// A command chosen: the hint shown goes, and a tool button under the pointer shows its own only
// once the pointer moves.
void Hold_Hints();
// The pointer moved (a scripted pointing moves none): hints show again.
void Release_Hints();
// Push buttons that follow one another, in rows that fit the screen: one row where the room a
// row of buttons has there holds them all.
QWidget* Button_Rows(const std::vector<QWidget*>& buttons, QWidget* parent);
int Button_Room();
bool Buttons_Fit_One_Row(const std::vector<QWidget*>& buttons);

// The font of listings and other fixed-column text: one Qt answers as fixed pitch, whatever the
// machine's fontconfig takes for "monospace".
QFont Fixed_Font();

QWidget* Window_Widget(int id);
QWidget* Field_Widget(int dialog, int field);
QWidget* Make_Gl_Window(int id, QWidget* parent);
void Forget_Gl_Window(int id);
// The message of a pointer event on a window: its button, the pixel and the user units.
Message Window_Message(int id, QMouseEvent* e);
// The keys and buttons held (Held_Ctrl ...).
int Held(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons);
// A wheel event as Mouse_Button_Down messages, one a whole notch; rest keeps what is short of one.
void Post_Wheel(int id, QWheelEvent* e, int& rest);
// A window's new size into the model, and a Resize message when it changed.
void Window_Resized(int id, int width, int height);
void Mark_Scripted();  // a script drives the loop: a spent script ends it as the headless one does
// Before a canned answer closes a file selector: what it shows, when a script asked to look.
void Look_At_Selector(QFileDialog& dialog);

}  // namespace kit::qt
