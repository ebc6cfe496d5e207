// Sizes and places on real screens: a dialog as large as its contents where its screen has room
// and scrolling beyond it, grids and text fields as wide as what the program puts in them, and
// every frame, title bar included, on the screen. The back end calls these and none of its own
// is called here: the main window is found through the kit's state.
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "kit/qt/widgets.h"

namespace kit::qt {

namespace {

QPointer<QScreen> home;

int Scroll_Bar_Extent(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w); }

// A frame moved inside the area where it fits, else to the area's top left corner.
QPoint Inside(QRect frame, const QRect& area) {
    return {std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
            std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()))};
}

// A window moved before the window manager framed it may still be put where its client area
// was asked for (a resize before the frame is known does it), which lifts the title bar above
// the screen, where no user could grab it: such a frame is moved down onto the screen. A window
// that grows after it was placed (its menu, tool and status bars come after the opening) is
// moved back inside the screen where its new size passes an edge.
class Frame_Keeper : public QObject {
public:
    explicit Frame_Keeper(QWidget* window) : QObject(window), window(window) {}
    void Placed(QPoint asked) {
        this->asked = asked;
        last_size = window->size();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        const auto kind = e->type();
        if ((kind == QEvent::Move || kind == QEvent::Show || kind == QEvent::Expose) && !queued) {
            queued = true;
            QTimer::singleShot(0, this, [this] { Check(); });
        }
        return false;
    }

private:
    void Check() {
        queued = false;
        if (!window->isVisible()) return;
        // The window learns of its frame when it shows on the screen, framed by then.
        QWindow* handle = window->windowHandle();
        if (handle && !watching) {
            handle->installEventFilter(this);
            watching = true;
        }
        // The frame as the window system has it now: the widget's own record of it may predate
        // the window manager's frame.
        const QRect frame = handle ? window->geometry().marginsAdded(handle->frameMargins()) : window->frameGeometry();
        const QRect area = window->screen()->availableGeometry();
        const QSize size = window->size();
        const bool grown = last_size.isValid() && (size.width() > last_size.width() || size.height() > last_size.height());
        // Until the window manager's frame is known the growth is kept: the frame may pass the edge only then.
        if (handle && !handle->frameMargins().isNull()) last_size = size;
        // Growth passes the bottom or right edge: moved up or left by that much, never off the top or left.
        if (grown && (frame.bottom() > area.bottom() || frame.right() > area.right())) {
            const QPoint by(std::max(std::min(0, area.right() - frame.right()), std::min(0, area.left() - frame.left())),
                            std::max(std::min(0, area.bottom() - frame.bottom()), std::min(0, area.top() - frame.top())));
            if (!by.isNull()) window->move(window->pos() + by);
            return;
        }
        if (frame.top() >= area.top()) return;
        // The place asked for, where it lies on the screen; else the frame straight down.
        const QPoint at = asked.x() >= 0 ? Inside(QRect(asked, frame.size()), area) : QPoint(frame.left(), area.top());
        // A move of the client area by the frame's offset: the widget's frame record may be stale.
        if (at != frame.topLeft()) window->move(window->pos() + (at - frame.topLeft()));
    }
    QWidget* window;
    QPoint asked{-1, -1};
    QSize last_size;  // at the placing and the last check: a larger window has grown
    bool queued = false, watching = false;
};

Frame_Keeper* Keeper(QWidget* window) {
    // Found by its name: without a meta-object of its own, a class lookup would take any child.
    auto* keeper = static_cast<Frame_Keeper*>(window->findChild<QObject*>("kit frame keeper", Qt::FindDirectChildrenOnly));
    if (!keeper) {
        keeper = new Frame_Keeper(window);
        keeper->setObjectName("kit frame keeper");
        window->installEventFilter(keeper);
    }
    return keeper;
}

// The grids whose columns wait to be fitted to their headings and values.
void Fit_Columns(QTableWidget* t) {
    const QSize room = Client_Room(Dialog_Screen());
    const int cap = room.width() * 3 / 5;
    // Each column as wide as its heading and values; the grid as wide as its columns with room
    // for its scroll bar, which may come with rows, where the screen allows.
    int columns = 0;
    // A column of numbers has room for one of eight digits and a sign before any is typed: an
    // empty form's cell columns stood as narrow as their headings ("a", "N1").
    const QString numbers = t->property("kit_number_columns").toString();
    const int number = t->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0000")) + 12;
    for (int c = 0; c < t->columnCount(); ++c) {
        if (t->isColumnHidden(c)) continue;
        int need = std::min(std::max({t->horizontalHeader()->sectionSizeHint(c),
                                      static_cast<QAbstractItemView*>(t)->sizeHintForColumn(c),
                                      c < numbers.size() && numbers[c] == 'N' ? number : 0}),
                            cap);
        // While the user works in the grid, a column never narrows: one that shrank as a value
        // was typed would move the cells under the pointer; with the pointer on the grid it does
        // not widen either, until the pointer or the focus leaves it (a value shows cut short
        // till then), so that the next click lands in the cell aimed at.
        if (const QWidget* f = QApplication::focusWidget(); t->isVisible() && f && (f == t || t->isAncestorOf(f))) {
            const bool pointed = t->underMouse() || t->viewport()->underMouse();
            need = pointed && t->columnWidth(c) > 0 ? t->columnWidth(c) : std::max(need, t->columnWidth(c));
        }
        t->setColumnWidth(c, need);
        columns += need;
    }
    const int header = t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->sizeHint().width();
    int width = std::min(columns + header + 2 * t->frameWidth() + Scroll_Bar_Extent(t), room.width() * 4 / 5);
    // In a main window's form, shown, a grid keeps the width it was shown at: a longer value or
    // row label widens its column inside it, under its own scroll bar, and the window stays as
    // the user placed it (glinkval's grew from 958 to 1171 pixels with its atom lines).
    if (t->isVisible() && t->window() == Main_Window() && t->minimumWidth() > 0) {
        width = std::min(width, t->minimumWidth());
        t->setProperty("kit_width_kept", width);
    }
    t->setMinimumWidth(width);
    // However little room the dialog leaves, a grid shows its heading and a few rows.
    const int rows = std::min(t->rowCount(), 3);
    int height = t->horizontalHeader()->sizeHint().height() + 2 * t->frameWidth();
    for (int r = 0; r < rows; ++r) height += t->rowHeight(r);
    t->setMinimumHeight(height + Scroll_Bar_Extent(t));
    t->updateGeometry();
}

void Fit_Pending_Columns(QWidget* window) {
    for (QTableWidget* t : window->findChildren<QTableWidget*>())
        if (t->property("kit_columns").toBool()) {
            t->setProperty("kit_columns", false);
            Fit_Columns(t);
        }
}

int Button_Width(const QWidget* b) { return b->sizeHint().width() + 6; }

// Push buttons that follow one another, in as few rows as the screen's width allows.
class Button_Rows_Widget : public QWidget {
public:
    Button_Rows_Widget(const std::vector<QWidget*>& buttons, QWidget* parent) : QWidget(parent), buttons(buttons) {
        setObjectName("kit button rows");
        auto* lines = new QVBoxLayout(this);
        lines->setContentsMargins(0, 0, 0, 0);
        for (QWidget* b : buttons) b->setParent(this);
    }
    void Wrap(int room) {
        if (room == wrapped) return;
        wrapped = room;
        auto* lines = static_cast<QVBoxLayout*>(layout());
        while (QLayoutItem* item = lines->takeAt(0)) delete item;  // the rows, not their buttons
        QHBoxLayout* line = nullptr;
        int used = 0;
        for (QWidget* b : buttons) {
            const int width = Button_Width(b);
            if (!line || (used > 0 && used + width > room)) {
                if (line) line->addStretch(1);
                line = new QHBoxLayout;
                line->setContentsMargins(0, 0, 0, 0);
                lines->addLayout(line);
                used = 0;
            }
            line->addWidget(b);
            used += width;
        }
        if (line) line->addStretch(1);
    }

private:
    std::vector<QWidget*> buttons;
    int wrapped = -1;
};


// Every size hint of a window asked anew from what its widgets hold now. Layouts learn of a
// change one level per round of the event loop, and not at all inside a part that scrolls or on
// a tab's hidden page: the innermost widgets first, each hint is forgotten where it is kept.

}  // namespace

void Settle_Layouts(QWidget* window) {
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (QLayout* l = (*it)->layout()) l->invalidate();
        (*it)->updateGeometry();
    }
    if (QLayout* l = window->layout()) {
        l->invalidate();
        l->activate();
    }
}

Fit_Scroll::Fit_Scroll(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the focus goes from field to field, scrolling to each
}

QSize Fit_Scroll::sizeHint() const {
    const QWidget* w = widget();
    if (!w) return QScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    return w->sizeHint().expandedTo(w->minimumSizeHint()) + QSize(f, f);
}

QSize Fit_Scroll::minimumSizeHint() const {
    // Small, so that any screen holds the dialog; contents smaller than that take no scroll bar.
    // A page inside a dialog's pane that scrolls keeps its whole height: one pane scrolls, and a
    // page squeezed in it would hide half of its last row. (A main window's client area lets
    // its dialog's pane scroll beside what stands in view.)
    const QWidget* w = widget();
    const QSize content = w ? w->minimumSizeHint() : QSize(0, 0);
    const int bar = Scroll_Bar_Extent(this), f = 2 * frameWidth();
    bool nested = false;
    for (const QWidget* a = parentWidget(); a && !nested && !a->isWindow(); a = a->parentWidget())
        nested = dynamic_cast<const Fit_Scroll*>(a) != nullptr;
    return {std::min(content.width(), 160 + bar) + f, (nested ? content.height() : std::min(content.height(), 120 + bar)) + f};
}

QMainWindow* Main_Window() {
    const auto& windows = model::S().windows;
    const auto it = windows.find(0);
    return it == windows.end() ? nullptr : static_cast<QMainWindow*>(it->second.widget);
}

QScrollArea* Client_Area() {
    QMainWindow* main = Main_Window();
    auto* area = main ? qobject_cast<QScrollArea*>(main->centralWidget()) : nullptr;
    return area && area->objectName() == "kit client area" ? area : nullptr;
}

namespace {

// What the main window's dialog, menus and bars ask for, settled: the bars' height over the
// dialog's, as wide as the wider of the two. The client area's own hint (capped at a few dozen
// lines) comes off the window's height only while it counts there: an area just put in waits
// for a queued show.
QSize Client_Wanted_Size(QMainWindow* main, QScrollArea* area) {
    Settle_Layouts(area->widget());  // hints of contents the program changed
    const QSize hint = main->sizeHint(), dialog = area->widget()->sizeHint();
    const int f = 2 * area->frameWidth();
    const int bars = hint.height() - (area->isHidden() ? 0 : area->sizeHint().height());
    return {std::max(hint.width(), dialog.width() + f), bars + dialog.height() + f};
}

}  // namespace

QSize Client_Window_Size() {
    QMainWindow* main = Main_Window();
    QScrollArea* area = Client_Area();
    if (!main || !area || !area->widget()) return {};
    main->setProperty("kit_client_wanted", Client_Wanted_Size(main, area));
    // As large as its dialog, menus and bars want, within the screen's room for the window and
    // the window manager's frame.
    Settle_Layouts(area->widget());  // hints of contents the program changed
    const QSize margins = area->size() - area->viewport()->size();
    const QSize size = main->size().expandedTo(main->sizeHint() + area->widget()->sizeHint() - area->sizeHint() + margins);
    return size.boundedTo(Client_Room(Home_Screen()));
}

void Fit_Client_Window() {
    QMainWindow* main = Main_Window();
    QScrollArea* area = Client_Area();
    if (!main || !area || !area->widget() || !main->isVisible()) return;
    // A form that asks what it asked keeps the window's size: texts put into fields that have
    // room change nothing, nor does the room known better once the window manager's frame is
    // (a form taller than the screen grew by the difference and moved, at the first edit or New).
    if (Client_Wanted_Size(main, area) == main->property("kit_client_wanted").toSize()) return;
    const QSize size = Client_Window_Size();
    if (!size.isValid() || size == main->size()) return;
    main->resize(size);
    Keep_Frame_On_Screen(main);
}

QScreen* Home_Screen() { return home ? home.data() : QGuiApplication::primaryScreen(); }

void Set_Home_Screen(QScreen* screen) { home = screen; }

QScreen* Dialog_Screen() {
    QWidget* main = Main_Window();
    return main && main->isVisible() ? main->screen() : Home_Screen();
}

bool Kit_Places_Windows() {
    const QString platform = QGuiApplication::platformName();
    return Home_Screen() != QGuiApplication::primaryScreen() || platform == "offscreen" || platform == "minimal";
}

QMargins Frame_Allowance() {
    if (QWidget* main = Main_Window(); main && main->isVisible()) {
        const QRect f = main->frameGeometry(), g = main->geometry();
        if (f != g) return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    }
    return {4, 30, 4, 4};
}

QSize Client_Room(QScreen* screen) {
    if (!screen) return {1 << 20, 1 << 20};
    return screen->availableGeometry().marginsRemoved(Frame_Allowance()).size();
}

int Title_Bar_Width(const QWidget* window, int places) {
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return fm.horizontalAdvance(window->windowTitle()) + places * (fm.height() + 6);
}

void Place_Window(QWidget* window, int x, int y) {
    QScreen* screen = window == Main_Window() ? Home_Screen() : Dialog_Screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins m = Frame_Allowance();
    const QSize frame = window->size().grownBy(m);
    QPoint at;
    QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (x >= 0 && y >= 0) at = screen->geometry().topLeft() + QPoint(x, y);
    else if (parent && parent->isVisible() && parent->screen() == screen)
        at = parent->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
    else at = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    at = Inside(QRect(at, frame), area);
    Keeper(window)->Placed(x >= 0 && y >= 0 ? at : QPoint(-1, -1));
    window->move(at);
}

void Keep_Frame_On_Screen(QWidget* window) { Keeper(window)->Placed(QPoint(-1, -1)); }

void Fit_Dialog(QWidget* window, bool grow_only) {
    if (!window || !window->isWindow()) return;
    // Shown, a grid's columns are measured again over the rows now in view (cell widgets such as
    // choice lists take their width only then).
    if (window->isVisible())
        for (QTableWidget* t : window->findChildren<QTableWidget*>()) t->setProperty("kit_columns", true);
    Fit_Pending_Columns(window);
    const QSize room = Client_Room(Dialog_Screen());
    for (QWidget* rows : window->findChildren<QWidget*>("kit button rows")) static_cast<Button_Rows_Widget*>(rows)->Wrap(Button_Room());
    // Scroll buttons would hide tabs: a tab strip shows whole where the screen has room, what
    // stands round it in the window (margins, a scroll bar) taken off.
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        if (QTabBar* bar = t->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            const int around = window->isVisible() ? std::clamp(window->width() - t->width(), 0, room.width() / 5) : room.width() / 5;
            t->setMinimumWidth(std::min(bar->sizeHint().width() + 2 * t->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap) + 4,
                                        room.width() - around));
        }
    Settle_Layouts(window);
    QSize want = window->sizeHint().expandedTo(window->minimumSizeHint());
    if (want.width() > room.width()) want.rheight() += Scroll_Bar_Extent(window);
    if (grow_only) want = want.expandedTo(window->size());
    // Its title whole in the frame, beside the window manager's icon and buttons (as a message
    // box keeps it), whatever the kind of top-level window the dialog is.
    want.setWidth(std::max(want.width(), Title_Bar_Width(window)));
    want = want.boundedTo(room);
    if (want != window->size()) window->resize(want);
    // Laid out, a part that scrolls up and down may take its bar's width from its contents: the
    // dialog widens by what would scroll sideways, where the screen has room.
    if (window->isVisible()) {
        for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int sideways = 0;
        for (QScrollArea* s : window->findChildren<QScrollArea*>())
            if (s->widget()) sideways = std::max(sideways, s->horizontalScrollBar()->maximum());
        if (sideways > 0 && want.width() < room.width()) {
            want.setWidth(std::min(want.width() + sideways, room.width()));
            window->resize(want);
        }
    }
    // Grown on its screen, the frame stays on it.
    if (window->isVisible()) {
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QRect allowed = QRect(frame.topLeft(), want.grownBy(Frame_Allowance()));
        if (!area.contains(allowed)) window->move(Inside(allowed, area));
    }
}

void Contents_Changed(QWidget* field) {
    if (!field) return;
    if (auto* e = qobject_cast<QLineEdit*>(field)) {
        // As wide as its text, up to half the screen: longer texts scroll inside the field.
        const QFontMetrics fm = e->fontMetrics();
        const int chrome = e->sizeHint().width() - fm.horizontalAdvance(QString(17, 'x'));
        const int need = std::min(fm.horizontalAdvance(e->text()) + std::max(chrome, 8) + 2, Client_Room(Dialog_Screen()).width() / 2);
        if (need <= e->minimumWidth()) return;
        e->setMinimumWidth(need);
    }
    if (auto* t = qobject_cast<QTableWidget*>(field)) t->setProperty("kit_columns", true);
    QWidget* window = field->window();
    if (!window || window->property("kit_fit_queued").toBool()) return;
    window->setProperty("kit_fit_queued", true);
    QPointer<QWidget> later(window);
    QTimer::singleShot(0, window, [later] {
        if (!later) return;
        later->setProperty("kit_fit_queued", false);
        Fit_Pending_Columns(later);
        if (later->isVisible() && later->property("kit_placed").toBool()) Fit_Dialog(later, true);
        else if (later == Main_Window()) Fit_Client_Window();
    });
}

int Button_Room() { return Client_Room(Dialog_Screen()).width() - 64; }

bool Buttons_Fit_One_Row(const std::vector<QWidget*>& buttons) {
    int width = 0;
    for (const QWidget* b : buttons) width += Button_Width(b);
    return width <= Button_Room();
}

QWidget* Button_Rows(const std::vector<QWidget*>& buttons, QWidget* parent) {
    auto* rows = new Button_Rows_Widget(buttons, parent);
    rows->Wrap(Button_Room());
    return rows;
}

}  // namespace kit::qt
