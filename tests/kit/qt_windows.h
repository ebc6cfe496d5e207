// The kit tests that read Qt's own windows: a top-level window shown under its title.
#pragma once

#include <QApplication>
#include <QWidget>

namespace kit_tests {

inline QWidget* Shown(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title && w->isVisible()) return w;
    return nullptr;
}

}  // namespace kit_tests
