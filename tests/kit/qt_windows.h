// The kit tests that read Qt's own windows: a top-level window shown under its title.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace kit_tests {

inline QWidget* Shown(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title && w->isVisible()) return w;
    return nullptr;
}

// The drawing area of a window shown under its title: a framed child's central widget, else the
// window itself.
inline QWidget* Drawing_Area(const QString& title) {
    QWidget* w = Shown(title);
    if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->centralWidget()) return frame->centralWidget();
    return w;
}

}  // namespace kit_tests
