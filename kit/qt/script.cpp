// The user's side on real widgets: clicks, typing and choices go through Qt's own widgets, so
// the messages a program pulls are the ones Qt's signals make.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "kit/qt/widgets.h"
#include "kit/script.h"

namespace kit::script {

using namespace model;
using qt::Field_Widget;

void Queue(int kind, const Message& message) {
    qt::Mark_Scripted();
    Post(kind, message);
}

void Choose_Menu(int command) {
    qt::Mark_Scripted();
    auto it = S().menu_items.find(command);
    if (it == S().menu_items.end()) return;
    if (auto* a = static_cast<QAction*>(it->second.action); a && a->isEnabled()) a->trigger();
}

void Expose_Window(int id) {
    qt::Mark_Scripted();
    if (QWidget* w = qt::Window_Widget(id)) w->repaint();
    Message m;
    m.win = id;
    Post(Expose, m);
}

void Resize_Window(int id, int width, int height) {
    qt::Mark_Scripted();
    // The main window's drawing area follows its frame's layout, so the frame is resized.
    if (QWidget* w = qt::Window_Widget(id)) {
        QWidget* outer = id == 0 ? w->window() : w;
        outer->resize(outer->size() + QSize(width, height) - w->size());
    }
    QCoreApplication::processEvents();
}

void Close_Window(int id) {
    qt::Mark_Scripted();
    if (auto it = S().dialogs.find(id); it != S().dialogs.end()) {
        if (auto* w = static_cast<QWidget*>(it->second->widget)) w->close();
        return;
    }
    if (QWidget* w = qt::Window_Widget(id)) (id == 0 ? w->window() : w)->close();
}

void Click(int dialog, int field) {
    qt::Mark_Scripted();
    if (auto* b = qobject_cast<QAbstractButton*>(Field_Widget(dialog, field)); b && b->isEnabled()) b->click();
}

void Type(int dialog, int field, std::string_view text) {
    qt::Mark_Scripted();
    auto* e = qobject_cast<QLineEdit*>(Field_Widget(dialog, field));
    if (e && e->isEnabled() && !e->isReadOnly()) e->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void Click_Cell(int dialog, int field, int column, int row) {
    qt::Mark_Scripted();
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    if (!t || !t->isEnabled()) return;
    QTableWidgetItem* item = t->item(row - 1, column - 1);
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    if (item->flags() & Qt::ItemIsUserCheckable)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    else if (item->flags() & Qt::ItemIsEditable)
        emit t->itemChanged(item);
}

void Step_Spinner(int dialog, int field, int steps) {
    qt::Mark_Scripted();
    auto* s = qobject_cast<QSpinBox*>(Field_Widget(dialog, field));
    if (s && s->isEnabled()) s->stepBy(steps);
}

void Choose_Tab(int dialog, int field, int index) {
    qt::Mark_Scripted();
    auto* t = qobject_cast<QTabWidget*>(Field_Widget(dialog, field));
    if (t && t->isEnabled() && index >= 1 && index <= t->count()) t->setCurrentIndex(index - 1);
}

void Choose_Tree_Item(int dialog, int field, int item) {
    qt::Mark_Scripted();
    auto* t = qobject_cast<QTreeWidget*>(Field_Widget(dialog, field));
    if (!t) return;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == item) t->setCurrentItem(*it);
}

void Mouse(int window, int kind, int x, int y, int button) {
    qt::Mark_Scripted();
    Message m;
    m.win = window;
    m.x = x, m.y = y, m.button = button;
    Units_From_Pixel(x, y, m.gx, m.gy);
    Post(kind, m);
}

void Settle() {
    QCoreApplication::processEvents();
    S().queue.clear();
}

bool Widget_Exists(int dialog, int field) { return Field_Widget(dialog, field) != nullptr; }

bool Editor_Read_Only(int window) {
    auto* edit = qobject_cast<QPlainTextEdit*>(qt::Window_Widget(window));
    return edit && edit->isReadOnly();
}

}  // namespace kit::script
