// The user's side on real widgets: clicks, typing and choices go through Qt's own widgets, so
// the messages a program pulls are the ones Qt's signals make.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <algorithm>

#include "kit/qt/widgets.h"
#include "kit/script.h"

namespace kit::script {

using namespace model;
using qt::Field_Widget;

// Goes straight to Post, with no widget or signal in between, so no enabled check holds the
// message back.
void Queue(int kind, const Message& message) {
    // Each call here that plays the user marks the run as scripted before it touches anything, so
    // what follows already runs with the mark set.
    qt::Mark_Scripted();
    Post(kind, message);
}

namespace {
// Qt triggers an enabled action inside a greyed pop-up too; a user could not reach it.
bool Reachable(QAction* a) {
    // A greyed action ends the search at once; the holders matter only for an enabled one.
    if (!a->isEnabled()) return false;
    // Climbs from the action to each pop-up that holds it, and through that pop-up's own
    // menuAction to the next one up. An enabled item in a pop-up two levels below a greyed one is
    // refused too. An action in two pop-ups needs both reachable; holders that are not menus, such
    // as tool bars, have no say.
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o); m && !Reachable(m->menuAction())) return false;
    return true;
}
}  // namespace

// An unknown command, an item without an action and an unreachable one are ignored without a sign
// to the caller. For the rest trigger() emits the action's signal, so whatever is connected to it
// does the work.
void Choose_Menu(int command) {
    qt::Mark_Scripted();
    auto it = S().menu_items.find(command);
    if (it == S().menu_items.end()) return;
    if (auto* a = static_cast<QAction*>(it->second.action); a && Reachable(a)) a->trigger();
}

// The widget repaints at once, before the message is queued. The message is posted even if the id
// has no widget.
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
        // So is a child's frame of its own.
        QWidget* outer = id == 0 || S().windows[id].frame ? w->window() : w;
        // Adds to the outer window what the drawing area lacks, so bars and margins keep their
        // size. With an outer size of 820 x 660 around an area of 800 x 600, asking for 1000 x 700
        // gives 1020 x 760.
        outer->resize(outer->size() + QSize(width, height) - w->size());
    }
    // The layout hands the new size down to the drawing area through events; they run here so that
    // the caller finds the area resized.
    QCoreApplication::processEvents();
}

void Close_Window(int id) {
    qt::Mark_Scripted();
    // Dialogs are looked up before windows, so an id found among them is not tried as a window,
    // even when that dialog has no widget at the moment.
    if (auto it = S().dialogs.find(id); it != S().dialogs.end()) {
        // A page's or the client area's close box is its window's.
        if (auto* w = static_cast<QWidget*>(it->second->widget)) w->window()->close();
        return;
    }
    // Picks the outer widget by the same rule as Resize_Window: the main window and a framed child
    // close by their frame, another child by itself. close() sends a close event, which the widget
    // may refuse.
    if (QWidget* w = qt::Window_Widget(id)) (id == 0 || S().windows[id].frame ? w->window() : w)->close();
}

// The cast gives null for a missing field as well as for one that is no button, so both are
// ignored. click() also toggles a checkable button and emits the signals of a real click.
void Click(int dialog, int field) {
    qt::Mark_Scripted();
    if (auto* b = qobject_cast<QAbstractButton*>(Field_Widget(dialog, field)); b && b->isEnabled()) b->click();
}

void Press_Return(int dialog, int field) {
    qt::Mark_Scripted();
    QWidget* w = Field_Widget(dialog, field);
    // The widget is also the timer's context object below: if it is destroyed before the timer
    // fires, the key is dropped instead of reaching a dangling pointer.
    if (!w) return;
    // Once the dialog shows, as the user's key comes: a modal one is shown after this call.
    QTimer::singleShot(0, w, [w] {
        // The focus moves first, so that code which asks for the focus widget while handling the
        // key finds this field.
        w->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so an event object on the stack is enough;
        // postEvent would need one on the heap.
        QApplication::sendEvent(w, &press);
    });
}

void Type(int dialog, int field, std::string_view text) {
    qt::Mark_Scripted();
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    const QString typed = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    if (auto* t = qobject_cast<QPlainTextEdit*>(Field_Widget(dialog, field))) {
        // A field the user could not type in stays as it is; the same test guards the line edit
        // further down.
        if (!t->isEnabled() || t->isReadOnly()) return;
        // Replaces the whole text. It also clears the document's modified flag, which is why the
        // flag is set again right after; without that the text would not count as edited.
        t->setPlainText(typed);
        t->document()->setModified(true);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(Field_Widget(dialog, field));
    if (!e || !e->isEnabled() || e->isReadOnly()) return;
    // setText emits textChanged if the text differs, but not editingFinished, so a handler that
    // waits for the end of editing would not run without the emit below.
    e->setText(typed);
    emit e->editingFinished();  // the user goes on to the next field
}

// Adds to the end of the editor's text, where Type replaces a field's text. The insertion goes
// through the text cursor, so the document is marked modified and the step can be undone.
void Type_In_Editor(int window, std::string_view text) {
    qt::Mark_Scripted();
    auto* e = qobject_cast<QPlainTextEdit*>(qt::Window_Widget(window));
    if (!e || e->isReadOnly()) return;
    // The user's cursor may stand anywhere, and a selection would be overwritten by the insertion;
    // moving to the end drops the selection and sets the place.
    e->moveCursor(QTextCursor::End);
    e->insertPlainText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

namespace {
// The enabled item of an enabled grid's cell, with the grid.
QTableWidget* Usable_Grid(int dialog, int field) {
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    // Answers for the grid as a whole. Whether the cell itself may be used is left to the callers:
    // Type_Cell looks at the item's flags, Choose_Cell_Option at the combo box.
    return t && t->isEnabled() ? t : nullptr;
}
}  // namespace

void Type_Cell(int dialog, int field, int column, int row, std::string_view text) {
    qt::Mark_Scripted();
    QTableWidget* t = Usable_Grid(dialog, field);
    // Columns and rows count from 1 here and from 0 in Qt, which also takes the row first: column
    // 3, row 2 becomes item(1, 2). A cell that holds a widget is passed over, since typing into
    // the item beneath would not reach that widget.
    QTableWidgetItem* item = t && !t->cellWidget(row - 1, column - 1) ? t->item(row - 1, column - 1) : nullptr;
    // A cell needs both flags: an item may be editable by its flags and still be greyed.
    if (!item || !(item->flags() & Qt::ItemIsEnabled) || !(item->flags() & Qt::ItemIsEditable)) return;
    // Setting the item's text makes the table emit itemChanged, as the end of an edit in the cell
    // does.
    item->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void Choose_Cell_Option(int dialog, int field, int column, int row, int option) {
    qt::Mark_Scripted();
    QTableWidget* t = Usable_Grid(dialog, field);
    // The cell's combo box is a widget laid over the cell, so it is found with cellWidget and not
    // through the item.
    auto* combo = t ? qobject_cast<QComboBox*>(t->cellWidget(row - 1, column - 1)) : nullptr;
    // Option 1 is the combo's index 0. The lower bound matters: option 0 would become index -1,
    // which clears the choice instead of being ignored.
    if (combo && combo->isEnabled() && option >= 1 && option <= combo->count()) combo->setCurrentIndex(option - 1);
}

void Choose_Option(int dialog, int field, int option) {
    qt::Mark_Scripted();
    auto* combo = qobject_cast<QComboBox*>(Field_Widget(dialog, field));
    // The range test keeps option 0 from clearing the combo, as it does in a cell. Choosing the
    // option that is already current changes nothing, so currentIndexChanged is not emitted.
    if (combo && combo->isEnabled() && option >= 1 && option <= combo->count()) combo->setCurrentIndex(option - 1);
}

void Step_Trackbar(int dialog, int field, int steps, bool page) {
    qt::Mark_Scripted();
    auto* b = qobject_cast<QSlider*>(Field_Widget(dialog, field));
    // Negative steps move back. setValue keeps the result within the slider's range: with a
    // maximum of 100 and a page step of 10, one page from 95 asks for 105 and lands on 100. If the
    // value stays the same, valueChanged is not emitted.
    if (b && b->isEnabled()) b->setValue(b->value() + steps * (page ? b->pageStep() : b->singleStep()));
}

void Expand_Tree_Item(int dialog, int field, int item, bool expanded) {
    qt::Mark_Scripted();
    auto* t = qobject_cast<QTreeWidget*>(Field_Widget(dialog, field));
    if (!t) return;
    // The number that names a tree item is kept in the UserRole data of its first column. The
    // iterator also reaches items under collapsed parents, so an item can be expanded before its
    // parent is. The loop runs on after a match, so items sharing a number are treated alike.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).value<int>() == item) (*it)->setExpanded(expanded);
}

void Click_Cell(int dialog, int field, int column, int row) {
    qt::Mark_Scripted();
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    if (!t || !t->isEnabled()) return;
    QTableWidgetItem* item = t->item(row - 1, column - 1);
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    // A checkable cell flips: Checked becomes Unchecked, and anything else, a partial check
    // included, becomes Checked. setCheckState makes the table emit itemChanged itself. A merely
    // editable cell has no new value to set, so the signal is emitted by hand. A cell with neither
    // flag ignores the click.
    if (item->flags() & Qt::ItemIsUserCheckable)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    else if (item->flags() & Qt::ItemIsEditable)
        emit t->itemChanged(item);
}

void Step_Spinner(int dialog, int field, int steps, bool large) {
    qt::Mark_Scripted();
    // Steps go through the widget's own Step, with its idea of a large step, instead of a new
    // value being worked out here.
    auto* s = dynamic_cast<qt::Spin_Box*>(Field_Widget(dialog, field));
    if (s && s->isEnabled()) s->Step(steps, large);
}

void Choose_Tab(int dialog, int field, int index) {
    qt::Mark_Scripted();
    auto* t = qobject_cast<QTabWidget*>(Field_Widget(dialog, field));
    // Tabs count from 1, so index 2 is Qt's tab 1. A disabled tab is refused here, as the user's
    // click on it would do nothing.
    if (t && t->isEnabled() && index >= 1 && index <= t->count() && t->isTabEnabled(index - 1)) t->setCurrentIndex(index - 1);
}

// Makes the item current, which emits currentItemChanged if another one was current before. The
// search does not stop at the first match, so of two items with the same number the later one ends
// up current.
void Choose_Tree_Item(int dialog, int field, int item) {
    qt::Mark_Scripted();
    auto* t = qobject_cast<QTreeWidget*>(Field_Widget(dialog, field));
    if (!t) return;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).value<int>() == item) t->setCurrentItem(*it);
}

// Builds the message itself instead of sending a Qt mouse event, so no widget sees the action.
void Mouse(int window, int kind, int x, int y, int button, int keys) {
    qt::Mark_Scripted();
    Message m;
    m.win = window;
    m.x = x, m.y = y, m.button = button;
    // The message carries the position twice: in pixels in x and y, and converted in gx and gy.
    Units_From_Pixel(x, y, m.gx, m.gy);
    // One set of bits carries both the keys the caller names and the buttons that Held_Buttons
    // gives for this kind of event.
    m.value2 = keys | Held_Buttons(kind, button);
    Post(kind, m);
}

void Wheel(int window, int x, int y, int notches, int keys) {
    qt::Mark_Scripted();
    // Through the widget, as the window system gives it: 120 eighths of a degree a notch.
    QWidget* w = qt::Window_Widget(window);
    // There is no widget to send to, and the global position below is worked out from it.
    if (!w) return;
    Qt::KeyboardModifiers modifiers;
    if (keys & Held_Ctrl) modifiers |= Qt::ControlModifier;
    if (keys & Held_Shift) modifiers |= Qt::ShiftModifier;
    Qt::MouseButtons buttons;
    // The caller passes the keys, while the held buttons come from the shared state and are
    // translated bit by bit into Qt's flags.
    const int held = S().held_buttons;
    if (held & Held_Left) buttons |= Qt::LeftButton;
    if (held & Held_Middle) buttons |= Qt::MiddleButton;
    if (held & Held_Right) buttons |= Qt::RightButton;
    const QPointF at(x, y);
    // Two notches give an angle of 240 and minus one gives -120; positive turns away from the
    // user. The pixel distance stays empty, as with a plain wheel that reports angles alone. The
    // position is needed both in the widget's coordinates and on the screen.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), buttons, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void Settle() {
    // Pending events run first, because their handlers may still post messages; clearing the queue
    // before that would leave those behind. The messages are dropped here, not handled.
    QCoreApplication::processEvents();
    S().queue.clear();
}

bool Widget_Exists(int dialog, int field) { return Field_Widget(dialog, field) != nullptr; }

// Gives the title of the dialog's own widget, and an empty string for an unknown dialog or one
// without a widget.
std::string Dialog_Title(int dialog) {
    auto it = S().dialogs.find(dialog);
    auto* w = it == S().dialogs.end() ? nullptr : static_cast<QWidget*>(it->second->widget);
    return w ? w->windowTitle().toStdString() : std::string();
}

std::string Column_Heading(int dialog, int field, int column) {
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    // A column without a heading item gives an empty string, although Qt then draws the column's
    // number in its place.
    QTableWidgetItem* item = t ? t->horizontalHeaderItem(column - 1) : nullptr;
    return item ? item->text().toStdString() : std::string();
}

bool Tab_Enabled(int dialog, int field, int index) {
    auto* t = qobject_cast<QTabWidget*>(Field_Widget(dialog, field));
    return t && index >= 1 && index <= t->count() && t->isTabEnabled(index - 1);
}

void Cell_Colours(int dialog, int field, int column, int row, int& foreground, int& background) {
    // Set before any return, so the caller's variables hold -1, meaning no colour of its own, for
    // a missing cell too.
    foreground = background = -1;
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    QTableWidgetItem* item = t ? t->item(row - 1, column - 1) : nullptr;
    if (!item) return;
    // The mask drops the alpha byte that rgb() puts on top: opaque red, 0xFFFF0000, becomes
    // 0xFF0000. What remains lies between 0 and 0xFFFFFF, so it cannot be mistaken for the -1 of
    // an unset role.
    auto rgb = [](const QVariant& v) { return v.isValid() ? static_cast<int>(v.value<QBrush>().color().rgb() & 0xFFFFFF) : -1; };
    foreground = rgb(item->data(Qt::ForegroundRole));
    background = rgb(item->data(Qt::BackgroundRole));
}

// Finds the dialog that fills the main window's client area: the one whose widget is the content
// of the scroll area set as central widget. 0 means there is none.
int Client_Dialog() {
    auto it = S().windows.find(0);
    auto* main = it == S().windows.end() ? nullptr : static_cast<QMainWindow*>(it->second.widget);
    if (!main) return 0;
    auto* area = qobject_cast<QScrollArea*>(main->centralWidget());
    for (const auto& [id, d] : S().dialogs)
        if (d->widget && area && d->widget == area->widget()) return id;
    return 0;
}

int Group_Box_Of(int dialog, int field) {
    QWidget* w = Field_Widget(dialog, field);
    auto it = S().dialogs.find(dialog);
    if (!w || it == S().dialogs.end()) return 0;
    auto* top = static_cast<QWidget*>(it->second->widget);
    // Starts at the parent, so a group box asked about itself yields the box around it. The first
    // match on the way up is the innermost one. A group box that is not among the dialog's fields
    // has no id to report, and the climb goes on past it.
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<QGroupBox*>(p))
            for (const auto& [id, f] : it->second->fields)
                if (f.widget == p) return id;
    return 0;
}

std::string Group_Box_Caption(int dialog, int box) {
    auto* b = qobject_cast<QGroupBox*>(Field_Widget(dialog, box));
    return b ? b->title().toStdString() : std::string();
}

int Column_Count(int dialog, int field) {
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    return t ? t->columnCount() : 0;
}

std::string Cell_Text(int dialog, int field, int column, int row) {
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    if (!t) return {};
    // A combo box in the cell covers the item, so its current text is what the user reads; the
    // item's text counts only without one.
    if (auto* combo = qobject_cast<QComboBox*>(t->cellWidget(row - 1, column - 1))) return combo->currentText().toStdString();
    QTableWidgetItem* item = t->item(row - 1, column - 1);
    return item ? item->text().toStdString() : std::string();
}

// A cell without a combo box gives an empty list, just as a combo box with no entries does.
std::vector<std::string> Cell_Choices(int dialog, int field, int column, int row) {
    auto* t = qobject_cast<QTableWidget*>(Field_Widget(dialog, field));
    auto* combo = t ? qobject_cast<QComboBox*>(t->cellWidget(row - 1, column - 1)) : nullptr;
    std::vector<std::string> choices;
    if (combo)
        for (int i = 0; i < combo->count(); ++i) choices.push_back(combo->itemText(i).toStdString());
    return choices;
}

void Field_Colours(int dialog, int field, int& foreground, int& background) {
    foreground = background = -1;
    QWidget* w = Field_Widget(dialog, field);
    if (!w) return;
    const auto rgb = [](const QColor& c) { return static_cast<int>(c.rgb() & 0xFFFFFF); };
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // The swatch as it is painted: the middle of the button's picture.
        if (!b->icon().isNull()) {
            // The middle is taken from the image's own size, since the pixmap may be larger than
            // iconSize on a dense screen, or smaller when the icon has no picture that big. A 16 x
            // 16 image is read at (8, 8).
            const QImage picture = b->icon().pixmap(b->iconSize()).toImage();
            background = rgb(picture.pixelColor(picture.width() / 2, picture.height() / 2));
        }
        // Reports a colour only when the palette has one set for this role; a colour that merely
        // comes from the default theme leaves -1.
        if (b->palette().isBrushSet(QPalette::Active, QPalette::ButtonText)) foreground = rgb(b->palette().color(QPalette::ButtonText));
        return;
    }
    // Other fields draw their text with Text on Base, unlike a push button with its ButtonText, so
    // different roles are asked here.
    if (w->palette().isBrushSet(QPalette::Active, QPalette::Text)) foreground = rgb(w->palette().color(QPalette::Text));
    if (w->palette().isBrushSet(QPalette::Active, QPalette::Base)) background = rgb(w->palette().color(QPalette::Base));
}

Trackbar_Shown Look_At_Trackbar(int dialog, int field) {
    auto* b = qobject_cast<QSlider*>(Field_Widget(dialog, field));
    if (!b) return {};
    // The values are given by position, so their order must follow the members of Trackbar_Shown.
    // A slider that draws no ticks reports an interval of 0, whatever interval is set on it.
    return {b->minimum(), b->maximum(), b->value(), b->singleStep(), b->pageStep(),
            b->tickPosition() == QSlider::NoTicks ? 0 : b->tickInterval()};
}

std::vector<std::string> Tree_Shown(int dialog, int field) {
    std::vector<std::string> shown;
    auto* t = qobject_cast<QTreeWidget*>(Field_Widget(dialog, field));
    if (!t) return shown;
    // Goes through the tree from the top, a parent before its children, and includes items under
    // collapsed parents.
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        std::size_t depth = 0;
        // Counts the ancestors to get the indent, two spaces a level: a top item gets none, its
        // grandchild four.
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        shown.push_back(std::string(2 * depth, ' ') + (*it)->text(0).toStdString());
    }
    return shown;
}

bool Tree_Item_Expanded(int dialog, int field, int item) {
    auto* t = qobject_cast<QTreeWidget*>(Field_Widget(dialog, field));
    if (!t) return false;
    // The first item with the number decides; an item that is not found counts as collapsed.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).value<int>() == item) return (*it)->isExpanded();
    return false;
}

bool Editor_Read_Only(int window) {
    auto* edit = qobject_cast<QPlainTextEdit*>(qt::Window_Widget(window));
    return edit && edit->isReadOnly();
}

namespace {

// Lends out a pointer that the dialog table goes on owning, so it holds only while the entry
// stays. A dialog found here may still have no widget, which the callers test for themselves.
Dialog* Loaded(int dialog) {
    auto it = S().dialogs.find(dialog);
    return it == S().dialogs.end() ? nullptr : it->second.get();
}

// A field's id with its rectangle in the coordinates of the dialog's widget, as Rect_In gives
// them.
struct Box {
    int field;
    QRect r;
};

// Two rectangles share a row when their heights overlap by at least one pixel. With a at y 10 and
// 20 high, b at y 29 shares it, since 29 < 30, and b at y 30 does not. The sums are used because
// QRect's bottom() is one less than y plus height.
bool Same_Row(const QRect& a, const QRect& b) { return a.top() < b.y() + b.height() && b.top() < a.y() + a.height(); }

// Where a widget stands in the dialog as if every part that scrolls showed its contents whole:
// what stands below such a part (a closing row) comes after all of its contents.
QRect Rect_In(QWidget* w, QWidget* top) {
    // mapTo needs top to be an ancestor of the widget, so callers pass the dialog's own widget.
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (QScrollArea* s : top->findChildren<QScrollArea*>()) {
        // A scroll area without contents hides nothing and shifts nothing.
        if (!s->widget()) continue;
        if (s->isAncestorOf(w)) {
            // Undoes the scrolling: a field now drawn at y -20 in a pane scrolled by 120 is
            // counted at 100. The result therefore does not depend on where the pane happens to
            // stand.
            r.translate(s->horizontalScrollBar()->value(), s->verticalScrollBar()->value());
            continue;
        }
        const QRect at(s->mapTo(top, QPoint(0, 0)), s->size());
        // What starts below the pane moves down by the height the pane hides: contents of 900 px
        // in a viewport of 600 push it 300 px further. Contents shorter than the viewport hide
        // nothing, hence the floor of 0.
        if (r.top() >= at.y() + at.height()) r.translate(0, std::max(0, s->widget()->height() - s->viewport()->height()));
    }
    return r;
}

// A dialog laid out as it would show, also while it is hidden: each part that scrolls sizes its
// contents only when it hears of its own size.
void Lay_Out(QWidget* top) {
    QCoreApplication::processEvents();
    // Each level of nested layouts settles in a round of its own.
    for (int round = 0; round < 16; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (top->layout()) top->layout()->activate();
    // A visible widget gets its resize events from Qt; the rest is for hidden ones.
    if (top->isVisible()) return;
    // A hidden widget hears of the size its layout gave it only once it shows: each is told,
    // those that hold others first.
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Old and new size are the same on purpose: the size is already set, and the event is sent
        // for what the widget's handler does with it.
        QResizeEvent resized(w->size(), w->size());
        QCoreApplication::sendEvent(w, &resized);
        // Activated before the loop reaches the children, so that they already have their geometry
        // when they are told of it.
        if (QLayout* l = w->layout()) l->activate();
    }
}

// The dialog's fields where they stand in its widget, laid out as now.
std::vector<Box> Field_Boxes(Dialog& d) {
    auto* top = static_cast<QWidget*>(d.widget);
    if (!top) return {};
    // Positions read before this could come from an earlier layout.
    Lay_Out(top);
    std::vector<Box> boxes;
    // isVisibleTo asks whether the field would show if the dialog did, so a hidden dialog can be
    // measured too, while fields hidden on their own or on a tab page not in front are left out.
    for (auto& [id, f] : d.fields)
        if (auto* w = static_cast<QWidget*>(f.widget); w && w->isVisibleTo(top)) {
            QRect r = Rect_In(w, top);
            // A group box is read where its caption stands, above what it frames.
            if (qobject_cast<QGroupBox*>(w)) r.setHeight(w->fontMetrics().height());
            boxes.push_back({id, r});
        }
    return boxes;
}

}  // namespace

namespace {

// Whether a widget stands in a group box beside the dialog's other fields (or is that box).
bool Aside(const QWidget* w) {
    // The mark may sit on the field or on any widget around it. A widget without the property
    // yields an invalid value, which reads as false.
    for (; w; w = w->parentWidget())
        if (w->property("kit_beside").toBool()) return true;
    return false;
}

// The fields of boxes in reading order: rows from the top, left to right in a row.
void Read_Rows(std::vector<Box> boxes, std::vector<int>& order) {
    // The list is this function's own copy, so it can be sorted freely; the result is appended to
    // what order already holds.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.r.top() < b.r.top(); });
    // Rows: a box that starts below everything of the row so far begins the next one.
    for (std::size_t start = 0; start < boxes.size();) {
        std::size_t end = start + 1;
        // The row's lower edge grows with each box that joins. With boxes at y 0 (20 high), 15 (30
        // high) and 40 (20 high), the second lowers the edge to 45, and the third joins although
        // it does not touch the first.
        int bottom = boxes[start].r.y() + boxes[start].r.height();
        while (end < boxes.size() && boxes[end].r.top() < bottom) {
            bottom = std::max(bottom, boxes[end].r.y() + boxes[end].r.height());
            ++end;
        }
        // Sorts just this row's slice by its left edge; the rows before it are done and those
        // after it still need their order from the top.
        std::sort(boxes.begin() + static_cast<long>(start), boxes.begin() + static_cast<long>(end),
                  [](const Box& a, const Box& b) { return a.r.left() < b.r.left(); });
        for (std::size_t k = start; k < end; ++k) order.push_back(boxes[k].field);
        start = end;
    }
}

}  // namespace

std::vector<int> Field_Order(int dialog) {
    Dialog* d = Loaded(dialog);
    if (!d) return {};
    // A column beside the form is read after it, and a row below both (a closing row) last.
    std::vector<Box> form, beside, below;
    // Field_Boxes lays the dialog out and drops what is hidden, so such fields are missing from
    // the order as well.
    for (const Box& b : Field_Boxes(*d)) (Aside(static_cast<QWidget*>(d->fields[b.field].widget)) ? beside : form).push_back(b);
    if (!beside.empty()) {
        // The column ends where its lowest box does, whichever box that is.
        int column_bottom = beside.front().r.bottom();
        for (const Box& b : beside) column_bottom = std::max(column_bottom, b.r.bottom());
        // bottom() is the last pixel row inside a box, so a column 200 px high from y 0 ends at
        // 199, and a form field at y 200 falls below it. Fields that start no lower than the
        // column's end stay in the form.
        const auto under = std::stable_partition(form.begin(), form.end(), [&](const Box& b) { return b.r.top() <= column_bottom; });
        // Copied before the erase, which removes these boxes from form and makes the iterator
        // useless.
        below.assign(under, form.end());
        form.erase(under, form.end());
    }
    std::vector<int> order;
    Read_Rows(form, order);
    Read_Rows(beside, order);
    Read_Rows(below, order);
    return order;
}

int Field_Beside(int dialog, std::string_view label) {
    Dialog* d = Loaded(dialog);
    if (!d || !d->widget) return 0;
    auto* top = static_cast<QWidget*>(d->widget);
    // Blanks at either end are ignored in the wanted text and, further down, in the label's text.
    const QString wanted = QString::fromUtf8(label.data(), static_cast<int>(label.size())).trimmed();
    // Taken before the label is measured below, because Field_Boxes also lays the dialog out and
    // both positions must come from the same layout.
    const std::vector<Box> boxes = Field_Boxes(*d);
    // The label: a label field of that text, or the caption beside a field.
    QLabel* found = nullptr;
    // No early exit: when several visible labels carry the text, the last one in the order of
    // d->fields is used.
    for (auto& [id, f] : d->fields) {
        auto* w = static_cast<QWidget*>(f.widget);
        if (!w || !w->isVisibleTo(top)) continue;
        // A label field is its own label. Another kind of field may keep its caption's QLabel in
        // the property kit_caption; without one the cast gives null and the field is passed over.
        auto* l = f.tmpl->kind == Field_Kind::Label ? qobject_cast<QLabel*>(w)
                                                    : qobject_cast<QLabel*>(w->property("kit_caption").value<QObject*>());
        // Beside its field a label's "&&" shows as "&".
        if (l && (l->buddy() ? QString(l->text()).replace(QLatin1String("&&"), QLatin1String("&")) : l->text()).trimmed() == wanted)
            found = l;
    }
    if (!found) return 0;
    const QRect at = Rect_In(found, top);
    // 0 stands for no field found yet, and is also what the caller gets if nothing stands to the
    // right of the label.
    int beside = 0, nearest = 0;
    // A candidate starts at or beyond the label's right edge and shares its row; of those the
    // leftmost wins. With the label ending at 100 and fields at 110 and 240, the one at 110 is
    // taken.
    for (const Box& b : boxes)
        if (b.r.left() >= at.left() + at.width() && Same_Row(at, b.r) && (!beside || b.r.left() < nearest)) {
            beside = b.field;
            nearest = b.r.left();
        }
    return beside;
}

bool Tab_Page_Holds(int dialog, int field, int page, int page_dialog) {
    auto* tab = qobject_cast<QTabWidget*>(Field_Widget(dialog, field));
    Dialog* p = Loaded(page_dialog);
    // A page dialog without fields is refused here; the loop below would otherwise find nothing
    // wrong and answer true.
    if (!tab || !p || page < 1 || page > tab->count() || p->fields.empty()) return false;
    QWidget* holder = tab->widget(page - 1);
    // One field without a widget, or with a widget outside the page, is enough for a no.
    for (auto& [id, f] : p->fields)
        if (!f.widget || !holder->isAncestorOf(static_cast<QWidget*>(f.widget))) return false;
    return true;
}

int Dialog_Modality(int dialog) {
    Dialog* d = Loaded(dialog);
    auto* w = d ? static_cast<QWidget*>(d->widget) : nullptr;
    if (!w) return -1;
    // Asks the window that holds the dialog, so a page inside another dialog reports that dialog's
    // modality. -1 above is kept for a dialog that has no widget.
    switch (w->window()->windowModality()) {
    case Qt::ApplicationModal:
        return Modal;
    case Qt::WindowModal:
        return Semi_Modeless;
    default:
        return Modeless;
    }
}

bool Use_Screen(int width, int height) {
    QScreen* screen = nullptr;
    // Screens are matched by their exact size, and the last match is kept. Without a match the
    // function returns before it has changed anything.
    for (QScreen* s : QGuiApplication::screens())
        if (s->size() == QSize(width, height)) screen = s;
    if (!screen) return false;
    // Set before anything is fitted or placed, since Place_Window and Fit_Dialog below are not
    // told the screen.
    qt::Set_Home_Screen(screen);
    if (auto it = S().windows.find(0); it != S().windows.end() && it->second.widget) {
        auto* main = static_cast<QWidget*>(it->second.widget);
        // Shrinks the window to the room there is but does not enlarge it: 1600 x 900 in a room of
        // 1272 x 980 becomes 1272 x 900.
        main->resize(main->size().boundedTo(qt::Client_Room(screen)));
        // A window whose client area holds a dialog takes the size that shows it on this screen.
        if (const QSize fit = qt::Client_Window_Size(); fit.isValid()) main->resize(fit);
        // Placed after both resizes, so the position is worked out for the final size.
        qt::Place_Window(main, it->second.x, it->second.y);
        QCoreApplication::processEvents();
    }
    // Only dialogs that are windows of their own and show are fitted again; a page or the client
    // area's dialog goes along with the window that holds it.
    for (auto& [id, d] : S().dialogs)
        if (auto* w = static_cast<QWidget*>(d->widget); w && w->isWindow() && w->isVisible()) {
            qt::Fit_Dialog(w, false);
            qt::Place_Window(w, d->x, d->y);
        }
    QCoreApplication::processEvents();
    return true;
}

namespace {

std::string Size_Text(QSize s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); }

std::string Rect_Text(QRect r) {
    return Size_Text(r.size()) + " at (" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ")";
}

// The part of a widget that shows: inside each widget that holds it, up to its window.
bool Wholly_In_View(QWidget* w) {
    QWidget* window = w->window();
    // All rectangles are brought into the window's coordinates, so that widgets at different
    // depths can be compared.
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    // The widget must lie inside each ancestor with its whole rectangle; one pixel cut off is
    // enough for a no. Whether the widget is shown at all is not asked here, so callers test that
    // first.
    for (QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget())
        if (!QRect(a->mapTo(window, QPoint(0, 0)), a->size()).contains(r)) return false;
    return window->rect().contains(r);
}

// Appends what is wrong with one grid. tall_room and wide_room say that the window is still
// smaller than its screen allows; where it is not, scrolling is accepted and the tests that depend
// on them are passed over.
void Grid_Misfits(QTableWidget* t, const std::string& name, QSize room, bool tall_room, bool wide_room,
                  std::vector<std::string>& misfits) {
    // A column is not asked to be wider than three fifths of the room: with 1000 px of room, one
    // very long value counts as 600 px.
    const int cap = room.width() * 3 / 5;
    for (int c = 0; c < t->columnCount(); ++c) {
        if (t->isColumnHidden(c)) continue;
        // The cast is needed because QTableView makes sizeHintForColumn protected while
        // QAbstractItemView has it public; the call is virtual and still runs the table's version.
        const int need = std::min(std::max(t->horizontalHeader()->sectionSizeHint(c), static_cast<QAbstractItemView*>(t)->sizeHintForColumn(c)), cap);
        // One pixel of rounding is forgiven: 99 px for a need of 100 passes, 98 is reported.
        if (t->columnWidth(c) + 1 < need)
            misfits.push_back(name + " column " + std::to_string(c + 1) + " is " + std::to_string(t->columnWidth(c)) +
                              " px wide for a heading and values of " + std::to_string(need) + " px");
    }
    const int rows = t->verticalHeader()->length(), columns = t->horizontalHeader()->length();
    const int shown_rows = t->viewport()->height(), shown_columns = t->viewport()->width();
    if (tall_room && shown_rows < rows)
        misfits.push_back(name + " shows " + std::to_string(shown_rows) + " of its rows' " + std::to_string(rows) + " px");
    // Adds up the heights of at most three rows, the least a grid must show even on a screen with
    // no room left. Three rows of 24 px ask for 72; a grid with one row asks for that row alone.
    int few = 0;
    for (int r = 0; r < std::min(t->rowCount(), 3); ++r) few += t->rowHeight(r);
    if (shown_rows < std::min(few, rows)) misfits.push_back(name + " shows less than its first rows");
    if (wide_room && t->horizontalScrollBar()->maximum() > 0)
        misfits.push_back(name + " scrolls sideways though its screen has room");
    if (wide_room && shown_columns < columns)
        misfits.push_back(name + " shows " + std::to_string(shown_columns) + " of its columns' " + std::to_string(columns) + " px");
}

}  // namespace

bool Field_In_View(int dialog, int field) {
    auto* w = Field_Widget(dialog, field);
    if (!w || !w->isVisible()) return false;
    // The whole window is laid out, not just the field, because the field's place depends on
    // everything around it.
    Lay_Out(w->window());
    return Wholly_In_View(w);
}

// Measures the shown dialog and returns one sentence for each thing that does not fit; an empty
// list means nothing was found. A dialog that is missing or hidden gives a single entry, since its
// sizes would say nothing.
std::vector<std::string> Dialog_Misfits(int dialog) {
    Dialog* d = Loaded(dialog);
    auto* top = d ? static_cast<QWidget*>(d->widget) : nullptr;
    if (!top || !top->isVisible()) return {"the dialog does not show"};
    Lay_Out(top);
    std::vector<std::string> misfits;
    QWidget* window = top->window();
    // A dialog's frame belongs on the screen the program shows its dialogs on: one pushed over
    // onto the next screen lies on no screen the program asked for.
    const QRect area = (top->isWindow() ? qt::Dialog_Screen() : window->screen())->availableGeometry();
    QRect frame = window->frameGeometry();
    // Equal rectangles mean that no border or title bar is known. Without the allowance a dialog
    // could pass here and still stick out once it has a frame.
    if (frame == window->geometry()) frame = frame.marginsAdded(qt::Frame_Allowance());  // no window manager
    if (top->isWindow() && !area.contains(frame))
        misfits.push_back("its frame, " + Rect_Text(frame) + ", lies beyond the screen's available " + Rect_Text(area));
    const QSize room = qt::Client_Room(window->screen());
    // A title bar holds the whole title beside its icon and buttons.
    if (top->isWindow() && window->width() < room.width()) {
        const int title = qt::Title_Bar_Width(window);
        if (window->width() < title)
            misfits.push_back("its title needs " + std::to_string(title) + " px of a frame " + std::to_string(window->width()) + " px wide");
    }
    // One pane scrolls: a page's pane that scrolls inside a dialog's would hide half of its last row.
    for (QScrollArea* s : top->findChildren<QScrollArea*>()) {
        // A maximum of 0 means that the contents fit and the pane does not scroll, so nesting it
        // does no harm.
        if (!s->isVisibleTo(window) || !s->widget() || s->verticalScrollBar()->maximum() == 0) continue;
        for (QWidget* a = s->parentWidget(); a && a != window; a = a->parentWidget())
            if (dynamic_cast<qt::Fit_Scroll*>(a)) {
                misfits.push_back("a pane scrolls " + std::to_string(s->verticalScrollBar()->maximum()) +
                                  " px inside a pane that scrolls");
                break;
            }
    }
    // Where the dialog is not at its screen's limits, it shows its contents whole.
    const bool tall_room = window->height() < room.height(), wide_room = window->width() < room.width();
    auto name = [](int id) { return "field " + std::to_string(id); };
    for (auto& [id, f] : d->fields) {
        auto* w = static_cast<QWidget*>(f.widget);
        if (!w || !w->isVisibleTo(window)) continue;
        const QSize least = w->minimumSizeHint();
        // Widgets that scroll may be smaller than their hint, since their contents can still be
        // reached; grids among them are judged by Grid_Misfits instead.
        const bool scrolls = qobject_cast<QAbstractScrollArea*>(w) != nullptr;
        if (!scrolls && f.tmpl->kind != Field_Kind::Gl_Picture && (w->width() < least.width() || w->height() < least.height()))
            misfits.push_back(name(id) + " is clipped: " + Size_Text(w->size()) + " of " + Size_Text(least));
        if (auto* caption = qobject_cast<QLabel*>(w->property("kit_caption").value<QObject*>());
            caption && caption->isVisibleTo(window) && caption->width() < caption->minimumSizeHint().width())
            misfits.push_back("the label of " + name(id) + " is clipped: " + Size_Text(caption->size()) + " of " +
                              Size_Text(caption->minimumSizeHint()));
        // Being shown is not enough for a closing button: it must lie in view whole, without
        // scrolling.
        if (Is_Closing_Button(*f.tmpl) && !Wholly_In_View(w)) misfits.push_back("the closing button " + name(id) + " is out of view");
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QFontMetrics fm = e->fontMetrics();
            // A long text need not fit whole: the demand is capped at half the room less 16 px, so
            // 484 px in a room of 1000.
            const int text = std::min(fm.horizontalAdvance(e->text()), room.width() / 2 - 16);
            if (e->contentsRect().width() < text)
                misfits.push_back(name(id) + " is " + std::to_string(e->width()) + " px wide for its text of " + std::to_string(text) + " px");
        }
        if (auto* t = qobject_cast<QTableWidget*>(w)) Grid_Misfits(t, "grid " + name(id), room, tall_room, wide_room, misfits);
        if (auto* t = qobject_cast<QTabWidget*>(w))
            if (QTabBar* bar = t->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
                bar && wide_room && bar->width() < bar->sizeHint().width())
                misfits.push_back("the tab strip of " + name(id) + " shows " + std::to_string(bar->width()) + " of " +
                                  std::to_string(bar->sizeHint().width()) + " px");
    }
    // Sideways scrolling is a fault only while the window could still grow wider. One entry covers
    // the dialog, however many panes scroll.
    if (top->isWindow() && wide_room)
        for (QScrollArea* s : top->findChildren<QScrollArea*>())
            if (s->widget() && s->horizontalScrollBar()->maximum() > 0) {
                misfits.push_back("it scrolls sideways though its screen has room");
                break;
            }
    // Buttons that follow one another stand in one row, unless the screen is too narrow for it.
    for (const Dialog_Row& row : Dialog_Rows(*d->tmpl)) {
        if (row.buttons.empty()) continue;
        std::vector<QWidget*> shown;
        // The template's buttons are looked up by id to get their widgets.
        for (const Field_Template* b : row.buttons) shown.push_back(static_cast<QWidget*>(d->fields[b->id].widget));
        // The field that opens the row goes in front, because the others are compared with the
        // first entry.
        shown.insert(shown.begin(), static_cast<QWidget*>(d->fields[row.field->id].widget));
        // Missing and hidden buttons go before the comparison. If the opening field is one of
        // them, the next shown button takes its place as the measure; with fewer than two left the
        // loop has nothing to compare.
        std::erase_if(shown, [&](QWidget* w) { return !w || !w->isVisibleTo(window); });
        // A button outside the first one's row counts only if the shown ones would fit side by
        // side; otherwise the break into rows is needed. One entry per row of buttons is enough.
        for (std::size_t k = 1; k < shown.size(); ++k)
            if (!Same_Row(Rect_In(shown[k], top), Rect_In(shown[0], top)) && qt::Buttons_Fit_One_Row(shown)) {
                misfits.push_back("the buttons from " + name(row.field->id) + " stand in more than one row");
                break;
            }
    }
    return misfits;
}

bool Save_Dialog_Picture(int dialog, const std::string& file) {
    Dialog* d = Loaded(dialog);
    auto* w = d ? static_cast<QWidget*>(d->widget) : nullptr;
    if (!w) return false;
    // Lets pending layout and updates finish, so that the picture shows the dialog's current
    // state.
    QCoreApplication::processEvents();
    // grab() renders the widget itself, so nothing that lies over it on the screen gets in. The
    // file is written as PNG whatever its name ends in, and a failed write returns false.
    return w->grab().save(QString::fromStdString(file), "PNG");
}

namespace {

// Off until Look_At_Selectors is called; while it is off, Look_At_Selector leaves file dialogs
// untouched.
bool looking = false;
// One entry for each file dialog examined, in the order they came, until Look_At_Selectors empties
// it.
std::vector<Selector_Shown> selectors_shown;

// The names the selector's view lists once its folder is read: the file system model fills in
// from a thread of its own, so the list is read until it holds and stays the same.
std::vector<std::string> Listed(QFileDialog& dialog) {
    QAbstractItemView* view = nullptr;
    // Qt's own file dialog holds both a list view and a detail view; the one that shows is the one
    // in use.
    for (auto* v : dialog.findChildren<QAbstractItemView*>())
        if ((v->objectName() == "listView" || v->objectName() == "treeView") && v->isVisible()) view = v;
    if (!view || !view->model()) return {};
    std::vector<std::string> last;
    // Ends after 20 repeats of the same list, or after 500 rounds. An empty folder does not count
    // as settled, as it looks like one not read yet, so it takes the full 500 rounds, at least 2.5
    // seconds with the sleep of 5 ms.
    for (int round = 0, same = 0; round < 500 && same < 20; ++round) {
        // The model's thread reports through events, so they must run here for the list to fill at
        // all.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
        std::vector<std::string> now;
        const QAbstractItemModel* m = view->model();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < m->rowCount(root); ++r) {
            const QModelIndex i = m->index(r, 0, root);
            if (!(m->flags(i) & Qt::ItemIsEnabled)) continue;  // greyed out: not to be chosen
            std::string name = i.data().toString().toStdString();
            // A slash marks a folder, so that it can be told from a file of the same name.
            if (QFileInfo(i.data(QFileSystemModel::FilePathRole).toString()).isDir()) name += '/';
            now.push_back(name);
        }
        // Sorted, so that a mere change of order in the model does not pass for a change of
        // contents.
        std::sort(now.begin(), now.end());
        // A differing or empty list starts the count again at 0. The first full reading differs
        // from the empty start, so at least 21 rounds are needed.
        same = !now.empty() && now == last ? same + 1 : 0;
        last = std::move(now);
    }
    return last;
}

}  // namespace

void Look_At_Selectors() {
    looking = true;
    selectors_shown.clear();
}

// Gives the shared list itself, not a copy: it grows with the next file dialog and is emptied by
// Look_At_Selectors.
const std::vector<Selector_Shown>& Selectors() { return selectors_shown; }

namespace {

// The frame that holds a window's bars: the main window, or a child's own (nullptr: none).
QMainWindow* Frame_Of(int window) {
    auto it = S().windows.find(window);
    if (it == S().windows.end()) return nullptr;
    return static_cast<QMainWindow*>(window == 0 ? it->second.widget : it->second.frame);
}

// A window's bars that show, top down.
std::vector<QToolBar*> Shown_Bars(int window) {
    std::vector<QToolBar*> bars;
    QMainWindow* main = Frame_Of(window);
    if (!main) return bars;
    // Bars get their places from the main window's layout, so pending events run before the
    // positions are compared.
    QCoreApplication::processEvents();
    // Looks at direct children only, so that the bars of a framed child window inside the main one
    // are not counted. isHidden tells of the bar alone, so a bar counts even while its window is
    // not shown.
    for (QToolBar* bar : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isHidden() && main->toolBarArea(bar) != Qt::NoToolBarArea) bars.push_back(bar);
    // Bars on one line have the same top and are ordered by their left edge, which gives the
    // numbering that Tool_Bar uses.
    std::stable_sort(bars.begin(), bars.end(), [](QToolBar* a, QToolBar* b) {
        return a->geometry().top() != b->geometry().top() ? a->geometry().top() < b->geometry().top()
                                                          : a->geometry().left() < b->geometry().left();
    });
    return bars;
}

}  // namespace

int Tool_Bar_Count(int window) { return static_cast<int>(Shown_Bars(window).size()); }

// Bars count from 1 in the order of Shown_Bars; a number outside that gives an empty list.
std::vector<Tool_Shown> Tool_Bar(int bar, int window) {
    std::vector<Tool_Shown> shown;
    const std::vector<QToolBar*> bars = Shown_Bars(window);
    if (bar < 1 || bar > static_cast<int>(bars.size())) return shown;
    QToolBar* b = bars[static_cast<std::size_t>(bar) - 1];
    for (QAction* a : b->actions()) {
        Tool_Shown t;
        // A separator keeps a default entry in the list, so the entries' positions match those on
        // the bar.
        if (!a->isSeparator()) {
            t.command = a->data().value<int>();
            t.tip = a->toolTip().toStdString();
            if (!a->icon().isNull()) {
                // The size the icon really has at the bar's icon size, which may be smaller than
                // the size asked for.
                const QSize size = a->icon().actualSize(b->iconSize());
                t.width = size.width();
                t.height = size.height();
            }
        }
        shown.push_back(t);
    }
    return shown;
}

std::vector<int> Tool_Buttons_Out_Of_View(int window) {
    std::vector<int> hidden;
    QMainWindow* main = Frame_Of(window);
    if (!main) return hidden;
    const QRect room = main->rect();
    for (QToolBar* bar : Shown_Bars(window)) {
        // The bar's geometry is in the main window's coordinates, because the bar is its direct
        // child. The part beyond the window's edge is cut off, so a button there does not count as
        // in view.
        const QRect shown = bar->geometry().intersected(room);
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            QWidget* button = bar->widgetForAction(a);
            // A button the bar put behind its overflow button is hidden in the bar.
            const bool whole = button && button->isVisibleTo(bar) &&
                               shown.contains(QRect(button->mapTo(main, QPoint(0, 0)), button->size()));
            // A button cut off in part is listed as well as one that is gone entirely.
            if (!whole) hidden.push_back(a->data().value<int>());
        }
    }
    return hidden;
}

bool Main_On_Top() {
    auto it = S().windows.find(0);
    auto* main = it == S().windows.end() ? nullptr : static_cast<QWidget*>(it->second.widget);
    return main && (main->windowFlags() & Qt::WindowStaysOnTopHint);
}

std::string Help_Line_In_View() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible())
            // A line's height down, past the margin above the first block in view.
            return browser->cursorForPosition(QPoint(4, browser->fontMetrics().height())).block().text().toStdString();
    return {};
}

std::string Window_Title(int window) {
    // A child with a frame of its own, like the main window, shows its title there; another window
    // is asked through the widget that holds it.
    if (QMainWindow* frame = Frame_Of(window)) return frame->windowTitle().toStdString();
    QWidget* w = qt::Window_Widget(window);
    return w ? w->window()->windowTitle().toStdString() : std::string();
}

namespace {

// Searches the menu table backwards, from action to command. Pop-ups are passed over, and 0 means
// that no command belongs to the action.
int Command_Of(const QAction* a) {
    for (const auto& [command, item] : S().menu_items)
        if (item.action == a && !item.is_popup) return command;
    return 0;
}

// Lists a pop-up's entry first and its items right after it, one level deeper, so the depths alone
// are enough to rebuild the menu's shape.
void Walk_Menu(const QList<QAction*>& actions, int depth, std::vector<Menu_Shown>& shown) {
    for (QAction* a : actions) {
        Menu_Shown e;
        e.depth = depth;
        e.hint = a->statusTip().toStdString();
        if (a->isSeparator()) {
            // A separator is known by its command and carries neither text nor hint.
            e.command = Menu_Separator;
            e.hint.clear();
            shown.push_back(e);
            continue;
        }
        e.text = a->text().toStdString();
        // A pop-up reports 0, since choosing it opens its items instead of sending a command.
        e.command = a->menu() ? 0 : Command_Of(a);
        shown.push_back(e);
        if (a->menu()) Walk_Menu(a->menu()->actions(), depth + 1, shown);
    }
}

}  // namespace

std::vector<Menu_Shown> Menu_Bar(int window) {
    std::vector<Menu_Shown> shown;
    QMainWindow* frame = Frame_Of(window);
    // Searched for instead of asked through menuBar(), because QMainWindow would create an empty
    // bar if it had none.
    QMenuBar* bar = frame ? frame->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar || bar->isHidden()) return shown;
    Walk_Menu(bar->actions(), 0, shown);
    return shown;
}

void Point_At_Menu(int command) {
    qt::Mark_Scripted();
    qt::Release_Hints();
    auto it = S().menu_items.find(command);
    auto* a = it == S().menu_items.end() ? nullptr : static_cast<QAction*>(it->second.action);
    // The tip goes up from the bar that holds the item, as it does from the mouse on it.
    for (const auto& [id, w] : S().windows)
        if (QMainWindow* frame = Frame_Of(id)) {
            QStatusTipEvent none{QString()};
            QApplication::sendEvent(frame, &none);
        }
    if (!a) return;
    QWidget* holder = nullptr;
    // A pop-up wins over the other holders: its branch sets holder even when a tool bar's button
    // was found earlier, while the other two take it only if it is still free.
    for (QObject* o : a->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) holder = qobject_cast<QWidget*>(menu->parent());
        else if (auto* bar = qobject_cast<QToolBar*>(o); bar && !holder) holder = bar->widgetForAction(a);
        else if (auto* w = qobject_cast<QWidget*>(o); w && !holder) holder = w;  // the menu bar itself
    }
    if (!holder) return;
    // A pop-up's own parent is the menu bar or the pop-up above it: up to the bar.
    while (qobject_cast<QMenu*>(holder) && holder->parentWidget()) holder = holder->parentWidget();
    // Qt passes a status tip on from parent to parent but stops at a window, and a pop-up is one.
    // Sent from inside it, the tip would not reach the frame, hence the climb to the bar.
    QStatusTipEvent tip(a->statusTip());
    QApplication::sendEvent(holder, &tip);
    QCoreApplication::processEvents();
}

std::vector<Status_Shown> Status_Bar(int window) {
    std::vector<Status_Shown> shown;
    QMainWindow* frame = Frame_Of(window);
    // Searched for among the children because QMainWindow's statusBar() would create a bar where
    // there is none.
    QStatusBar* bar = frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    QWidget* fields = bar ? bar->findChild<QWidget*>("kit status fields", Qt::FindDirectChildrenOnly) : nullptr;
    if (!fields) return shown;
    QCoreApplication::processEvents();
    const auto& status = S().windows[window].status;
    for (QLabel* l : fields->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->isHidden()) continue;
        Status_Shown p;
        p.text = l->text().toStdString();
        p.width = l->width();
        // The number of labels listed so far is the index into the stored texts, so hidden labels
        // do not use one up. A label beyond the stored texts gets an empty one.
        const std::string own = shown.size() < status.size() ? status[shown.size()] : std::string();
        // Measured from the stored text, not the label's, and with the frame on both sides: 80 px
        // of text in a frame of 1 px needs 82. Comparing this with width tells whether the text
        // fits.
        p.needed = l->fontMetrics().horizontalAdvance(QString::fromStdString(own)) + 2 * l->frameWidth();
        // The shadow setting has no visible effect without a frame shape, so both must agree
        // before the field counts as sunken.
        p.style = l->frameShadow() == QFrame::Sunken && l->frameShape() != QFrame::NoFrame ? Status_Sunken : Status_Flat;
        shown.push_back(p);
    }
    return shown;
}

// Reports the size of a label's pixmap or of a button's icon. Both sizes are zeroed first, so they
// are 0 whenever the answer is false.
bool Field_Picture(int dialog, int field, int& width, int& height) {
    width = height = 0;
    QWidget* w = Field_Widget(dialog, field);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QPixmap p = label->pixmap();
        if (p.isNull()) return false;
        width = p.width();
        height = p.height();
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->icon().isNull()) return false;
    const QSize size = button->icon().actualSize(button->iconSize());
    width = size.width();
    height = size.height();
    return true;
}

namespace {
Editor_View Look_At(QPlainTextEdit* edit) {
    // The callers pass the result of a cast, so a window or field that is no text editor ends up
    // here and gives a view with default values.
    if (!edit) return {};
    QCoreApplication::processEvents();
    Editor_View v;
    QAbstractTextDocumentLayout* layout = edit->document()->documentLayout();
    // Counts the paragraphs that hold text; empty ones are left out of both counts. Three
    // paragraphs of which one wraps once give 3 lines and 4 visual lines, so a difference between
    // the two means wrapping.
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        layout->blockBoundingRect(b);  // lays the block out where it was not yet
        ++v.lines;
        v.visual_lines += b.layout()->lineCount();
    }
    // QFontInfo tells of the font really in use, which may be a substitute for the one asked for.
    v.fixed_pitch = QFontInfo(edit->font()).fixedPitch();
    // 0 means that the text does not scroll sideways.
    v.horizontal_range = edit->horizontalScrollBar()->maximum() - edit->horizontalScrollBar()->minimum();
    // Whole rows only: a viewport of 300 px with lines of 17 px shows 17. The floor of 1 guards
    // the division against a font that reports no height.
    v.rows_in_view = edit->viewport()->height() / std::max(1, QFontMetrics(edit->font()).lineSpacing());
    v.in_view = edit->isVisible() && Wholly_In_View(edit);
    return v;
}
}  // namespace

Editor_View Look_At_Editor(int window) { return Look_At(qobject_cast<QPlainTextEdit*>(qt::Window_Widget(window))); }

Editor_View Look_At_Field(int dialog, int field) { return Look_At(qobject_cast<QPlainTextEdit*>(Field_Widget(dialog, field))); }

}  // namespace kit::script

namespace kit::qt {

// Tries out a file dialog and records how it behaves, if Look_At_Selectors asked for it. The
// dialog does not come out as it went in: the last name filter stays selected, and a typed name
// and possibly a result remain.
void Look_At_Selector(QFileDialog& dialog) {
    if (!script::looking) return;
    script::Selector_Shown s;
    s.title = dialog.windowTitle().toStdString();
    s.existing_only = dialog.fileMode() == QFileDialog::ExistingFile || dialog.fileMode() == QFileDialog::ExistingFiles;
    s.asks_before_replacing =
        dialog.acceptMode() == QFileDialog::AcceptSave && !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    for (const QString& f : dialog.nameFilters()) {
        // Selecting the filter makes the dialog list its folder anew, so it must come before
        // Listed. Each round adds one entry to both filters and listed, which keeps the two lists
        // in step.
        dialog.selectNameFilter(f);
        s.filters.push_back(f.toStdString());
        s.listed.push_back(script::Listed(dialog));
    }
    // A name of no file typed and the dialog asked to take it; the warning it may give is closed.
    if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) {
        edit->setText("kit no such file");
        // Queued before accept() because a warning runs an event loop of its own and holds
        // accept() up until it is closed; the timer fires inside that loop. If no message box is
        // up when it fires, it does nothing.
        QTimer::singleShot(0, &dialog, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
        });
        // QFileDialog makes accept() protected while QDialog has it public; the call is virtual,
        // so the file dialog's version runs.
        static_cast<QDialog&>(dialog).accept();  // the file dialog's own check, as its Open button
        // A dialog that refuses the name does not set its result to Accepted, so this tells
        // whether a missing file was taken.
        s.took_missing = dialog.result() == QDialog::Accepted;
    }
    script::selectors_shown.push_back(s);
}

}  // namespace kit::qt
