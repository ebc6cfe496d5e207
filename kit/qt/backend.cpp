// The Qt 6 Widgets back end: real windows, menus, dialogs and pictures for the kit's calls.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QTimer>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>
#include <QTreeWidget>
#include <QFile>
#include <QFontDatabase>
#include <QTextCursor>
#include <QTextStream>
#include <algorithm>
#include <map>

#include "kit/qt/widgets.h"
#include "kit/vector_devices.h"

namespace kit::qt {

using namespace model;

namespace {

bool scripted = false;
std::map<std::pair<int, int>, QButtonGroup*> radio_groups_of_dialog;  // keyed by (dialog, group)

QMainWindow* Main() { return static_cast<QMainWindow*>(S().windows.count(0) ? S().windows[0].widget : nullptr); }

// The status bar's fields at the widths the program gave, in ten-thousandths of the bar's width.
class Status_Fields : public QWidget {
public:
    explicit Status_Fields(QWidget* parent) : QWidget(parent) {
        setMinimumHeight(fontMetrics().height() + 4);
    }
    void Lay_Out() {
        const auto labels = findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        const auto& widths = S().status_widths;
        int x = 0;
        for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
            const int asked = i < static_cast<int>(widths.size()) ? widths[i] : 0;
            const int w = std::max(0, asked > 0 ? static_cast<int>(static_cast<long long>(asked) * width() / 10000) : width() - x);
            labels[i]->setGeometry(x, 0, std::min(w, std::max(0, width() - x)), height());
            x += w;
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { Lay_Out(); }
};

QColor Colour(int rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// A text's font as a replay draws it on a target height pixels high.
QFont Text_Font(const std::string& font, float font_height, int height) {
    QFont f(font.empty() ? QString("Sans") : QString::fromStdString(font));
    if (font_height > 0) f.setPixelSize(std::max(6, static_cast<int>(font_height * height)));
    return f;
}

// One replay of a display list onto any paint device: windows, pictures and prints alike.
void Replay(QPainter& p, const Surface& s, int width, int height) {
    p.fillRect(0, 0, width, height, Qt::white);
    for (const Draw_Op& op : s.ops) {
        const double ax = op.ax1 * width, aw = (op.ax2 - op.ax1) * width;
        const double ay = (1 - op.ay2) * height, ah = (op.ay2 - op.ay1) * height;
        auto X = [&](float x) { return ax + (x - op.ux1) / (op.ux2 - op.ux1) * aw; };
        auto Y = [&](float y) { return ay + (1 - (y - op.uy1) / (op.uy2 - op.uy1)) * ah; };
        QPen pen(Colour(op.colour));
        pen.setWidthF(op.width);
        pen.setStyle(op.line == Line_Dashed ? Qt::DashLine : op.line == Line_Dotted ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        p.setBrush(op.fill == Fill_Solid ? QBrush(Colour(op.colour)) : Qt::NoBrush);
        const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
        p.setCompositionMode(op.mode == Plot_Xor && raster ? QPainter::RasterOp_SourceXorDestination
                                                           : QPainter::CompositionMode_SourceOver);
        if (op.clip) p.setClipRect(QRectF(ax, ay, aw, ah));
        else p.setClipping(false);
        switch (op.kind) {
        case Draw_Op::Kind::Clear:
            p.fillRect(QRectF(ax, ay, aw, ah), Qt::white);
            break;
        case Draw_Op::Kind::Line:
            p.drawLine(QPointF(X(op.x1), Y(op.y1)), QPointF(X(op.x2), Y(op.y2)));
            break;
        case Draw_Op::Kind::Rectangle:
            p.drawRect(QRectF(QPointF(X(op.x1), Y(op.y1)), QPointF(X(op.x2), Y(op.y2))).normalized());
            break;
        case Draw_Op::Kind::Circle: {
            const double rx = op.x2 / std::abs(op.ux2 - op.ux1) * aw;
            p.drawEllipse(QPointF(X(op.x1), Y(op.y1)), rx, rx);
            break;
        }
        case Draw_Op::Kind::Triangle: {
            const QPointF pts[3] = {{X(op.x1), Y(op.y1)}, {X(op.x2), Y(op.y2)}, {X(op.x3), Y(op.y3)}};
            p.drawPolygon(pts, 3);
            break;
        }
        case Draw_Op::Kind::Marker:
            p.drawEllipse(QPointF(X(op.x1), Y(op.y1)), 3, 3);
            break;
        case Draw_Op::Kind::Text: {
            const QFont f = Text_Font(op.font, op.font_height, height);
            p.setFont(f);
            const QString text = QString::fromStdString(op.text);
            const double advance = op.justify == 'L' ? 0.0 : QFontMetricsF(f, p.device()).horizontalAdvance(text);
            const double shift = op.justify == 'R' ? advance : advance / 2;
            if (op.angle == 0) {
                p.drawText(QPointF(X(op.x1) - shift, Y(op.y1)), text);
                break;
            }
            p.save();
            p.translate(X(op.x1), Y(op.y1));
            p.rotate(-op.angle);
            p.drawText(QPointF(-shift, 0), text);
            p.restore();
            break;
        }
        case Draw_Op::Kind::Polyline: {
            // One call for the whole curve, as separate segments: drawPolyline rasterises its
            // joins otherwise than the segments drawn one by one, and continues dashes.
            std::vector<QLineF> segments;
            segments.reserve(op.points.size());
            for (std::size_t i = 1; i < op.points.size(); ++i)
                segments.emplace_back(X(op.points[i - 1].x), Y(op.points[i - 1].y), X(op.points[i].x), Y(op.points[i].y));
            p.drawLines(segments.data(), static_cast<int>(segments.size()));
            break;
        }
        case Draw_Op::Kind::Markers:
            for (const Draw_Point& q : op.points) p.drawEllipse(QPointF(X(q.x), Y(q.y)), 3, 3);
            break;
        case Draw_Op::Kind::Image:
            p.drawImage(QRectF(ax, ay, aw, ah), QImage(QString::fromStdString(op.text)));
            break;
        case Draw_Op::Kind::Bitmap:
            break;
        }
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipping(false);
}

QWidget* Pane_Widget(int id, int kind) {
    if (kind != Child_Editor) return new Canvas(id, nullptr);
    auto* edit = new QPlainTextEdit;
    // Listings keep their columns: long lines scroll sideways instead of wrapping.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

// The panes take the widths the program asked for, in proportion to the splitter's width;
// a resize of the window keeps the proportions.
void Apply_Pane_Sizes(QSplitter* split) {
    QList<int> sizes;
    for (int i = 0; i < split->count(); ++i) {
        int width = 0;
        for (const auto& [id, w] : S().windows)
            if (w.pane && w.widget == split->widget(i)) width = w.width;
        sizes << std::max(1, width);
        split->setStretchFactor(i, std::max(1, width));
    }
    split->setSizes(sizes);
}

}  // namespace

// Shared with the GL windows (widgets.h).
Message Window_Message(int id, QMouseEvent* e) {
    Message m;
    m.win = id;
    m.x = static_cast<int>(e->position().x());
    m.y = static_cast<int>(e->position().y());
    m.button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 3 : 1;
    const int kind = S().target_kind, target = S().target;
    S().target_kind = Target_Window, S().target = id;
    Units_From_Pixel(m.x, m.y, m.gx, m.gy);
    S().target_kind = kind, S().target = target;
    return m;
}

void Window_Resized(int id, int width, int height) {
    auto it = S().windows.find(id);
    if (it == S().windows.end() || (it->second.width == width && it->second.height == height)) return;
    it->second.width = width;
    it->second.height = height;
    S().window_surfaces[id].width = width;
    S().window_surfaces[id].height = height;
    Message m;
    m.win = id;
    Post(Resize, m);
}

namespace {

// Dialog windows report their close box as a close request and Escape as Cancel.
class Dialog_Filter : public QObject {
public:
    Dialog_Filter(int id, QObject* parent) : QObject(parent), id(id) {}
    bool eventFilter(QObject*, QEvent* e) override {
        Message m;
        m.win = id;
        if (e->type() == QEvent::Close) {
            static_cast<QCloseEvent*>(e)->ignore();
            Post(Close_Request, m);
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            m.value1 = Common_Cancel;
            Post(Push_Button, m);
            return true;
        }
        return false;
    }
    int id;
};

// The close box of a top-level window (the main window, an editor child) asks the program with
// a close request of the window; the window stays until the program closes it.
class Close_Filter : public QObject {
public:
    Close_Filter(int id, QObject* parent) : QObject(parent), id(id) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close) return false;
        static_cast<QCloseEvent*>(e)->ignore();
        Message m;
        m.win = id;
        Post(Close_Request, m);
        return true;
    }
    int id;
};

void Changed(int dialog, int field) {
    Message m;
    m.win = dialog;
    m.value1 = m.value2 = field;
    Post(Field_Changed, m);
}

QStringList Headings(const Field& grid) {
    QStringList headings;
    for (int c = 1; c <= static_cast<int>(grid.tmpl->columns.size()); ++c) headings << QString::fromStdString(Heading(grid, c));
    return headings;
}

}  // namespace

void Spin_Box::stepBy(int steps) {
    if (steps % 10 == 0)
        Step(steps / 10, true);
    else
        Step(steps, false);
}

void Spin_Box::Step(int steps, bool large_steps) { setValue(value() + steps * (large_steps ? large : singleStep())); }

namespace {

QWidget* Make_Field(Dialog& d, Field& f, QWidget* parent) {
    const int dialog = d.tmpl->id, id = f.tmpl->id;
    const QString caption = QString::fromUtf8(f.tmpl->caption.data(), static_cast<int>(f.tmpl->caption.size()));
    switch (f.tmpl->kind) {
    case Field_Kind::Label:
    case Field_Kind::Image:
        return new QLabel(caption, parent);
    case Field_Kind::Gl_Picture: {
        // The picture's window (none without GL: an empty place of its size).
        QWidget* w = f.window ? Make_Gl_Window(f.window, parent) : new QLabel(parent);
        // At least the template's size; a larger dialog makes it larger, as a resize.
        w->setMinimumSize(f.tmpl->width, f.tmpl->height);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (f.window) S().windows[f.window].widget = w;
        return w;
    }
    case Field_Kind::String:
    case Field_Kind::Integer:
    case Field_Kind::Real: {
        // The caption is the label beside the field (Dialog_Loaded); the field holds the model's text.
        auto* w = new QLineEdit(QString::fromStdString(f.text), parent);
        QObject::connect(w, &QLineEdit::textChanged, [dialog, id](const QString& t) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end()) it->second->fields[id].text = t.toStdString();
            Changed(dialog, id);
        });
        return w;
    }
    case Field_Kind::Text:
        return new QPlainTextEdit(QString::fromStdString(f.text), parent);
    case Field_Kind::Check_Box:
    case Field_Kind::Radio_Button: {
        QAbstractButton* w = f.tmpl->kind == Field_Kind::Check_Box ? static_cast<QAbstractButton*>(new QCheckBox(caption, parent))
                                                                   : new QRadioButton(caption, parent);
        if (f.tmpl->kind == Field_Kind::Radio_Button) {
            QButtonGroup*& g = radio_groups_of_dialog[{dialog, f.tmpl->group}];
            if (!g) g = new QButtonGroup(parent);
            g->addButton(w);
        }
        const bool radio = f.tmpl->kind == Field_Kind::Radio_Button;
        QObject::connect(w, &QAbstractButton::toggled, [dialog, id, radio](bool on) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end()) it->second->fields[id].on = on;
            if (!radio || on) Changed(dialog, id);
        });
        return w;
    }
    case Field_Kind::Push_Button: {
        auto* w = new QPushButton(caption, parent);
        w->setAutoDefault(false);
        QObject::connect(w, &QPushButton::clicked, [dialog, id] {
            Message m;
            m.win = dialog;
            m.value1 = id;
            Post(Push_Button, m);
        });
        return w;
    }
    case Field_Kind::Menu: {
        auto* w = new QComboBox(parent);
        w->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // its options come after the first show
        QObject::connect(w, &QComboBox::currentIndexChanged, [dialog, id](int i) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end()) it->second->fields[id].value = i + 1;
            Changed(dialog, id);
        });
        return w;
    }
    case Field_Kind::Spinner: {
        auto* w = new qt::Spin_Box(parent);
        w->setDecimals(0);
        QObject::connect(w, &QDoubleSpinBox::valueChanged, [dialog, id](double v) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end()) {
                Field& g = it->second->fields[id];
                if (g.real)
                    g.number = v;
                else
                    g.value = static_cast<int>(std::lround(v));
            }
            Changed(dialog, id);
        });
        return w;
    }
    case Field_Kind::Trackbar: {
        auto* w = new QSlider(Qt::Horizontal, parent);
        QObject::connect(w, &QSlider::valueChanged, [dialog, id](int v) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end()) it->second->fields[id].value = v;
            Changed(dialog, id);
        });
        return w;
    }
    case Field_Kind::Progress_Bar:
        return new QProgressBar(parent);
    case Field_Kind::Grid: {
        auto* w = new QTableWidget(0, static_cast<int>(f.tmpl->columns.size()), parent);
        w->setHorizontalHeaderLabels(Headings(f));
        // As large as its rows and columns where the dialog has room; it scrolls beyond.
        w->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        w->horizontalHeader()->setStretchLastSection(true);
        qt::Contents_Changed(w);
        QObject::connect(w, &QTableWidget::itemChanged, [dialog, id](QTableWidgetItem* item) {
            auto it = S().dialogs.find(dialog);
            if (it == S().dialogs.end()) return;
            Field& g = it->second->fields[id];
            const int r = item->row() + 1, c = item->column() + 1;
            if (r > g.rows || c > static_cast<int>(g.tmpl->columns.size())) return;
            Cell& cell = g.cells[r - 1][c - 1];
            cell.text = item->text().toStdString();
            cell.on = item->checkState() == Qt::Checked;
            Message m;
            m.win = dialog;
            m.value1 = m.value2 = id;
            m.row = m.old_row = r;
            m.column = m.old_column = c;
            Post(Field_Changed, m);
        });
        return w;
    }
    case Field_Kind::Tree: {
        auto* w = new QTreeWidget(parent);
        w->setHeaderHidden(true);
        QObject::connect(w, &QTreeWidget::currentItemChanged, [dialog, id](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end())
                it->second->fields[id].value = item ? item->data(0, Qt::UserRole).toInt() : 0;
            Changed(dialog, id);
        });
        return w;
    }
    case Field_Kind::Tab: {
        auto* w = new QTabWidget(parent);
        for (int page : f.tmpl->pages) {
            auto t = S().dialog_templates.find(page);
            const std::string_view title = t == S().dialog_templates.end() ? std::string_view() : t->second->title;
            // The page dialog, loaded after this one, puts its own widget into the page's layout.
            auto* holder = new QWidget(w);
            new QVBoxLayout(holder);
            w->addTab(holder, QString::fromUtf8(title.data(), static_cast<int>(title.size())));
        }
        QObject::connect(w, &QTabWidget::currentChanged, [dialog, id](int i) {
            auto it = S().dialogs.find(dialog);
            if (it == S().dialogs.end() || i < 0) return;
            Field& t = it->second->fields[id];
            t.value = i + 1;
            Message m;
            m.win = dialog;
            m.value1 = id;
            m.value2 = t.tmpl->pages[i];
            Post(Tab_Changed, m);
        });
        return w;
    }
    }
    return new QLabel(parent);
}

// A field shows unless it is hidden or below the dialog's height; its caption with it.
void Show_As_State(const Dialog& d, const Field& f) {
    auto* w = static_cast<QWidget*>(f.widget);
    if (!w) return;
    const bool shows = f.state != Field_Hidden && !Beyond_Height(d, *f.tmpl);
    w->setVisible(shows);
    if (auto* caption = qobject_cast<QWidget*>(w->property("kit_caption").value<QObject*>())) {
        caption->setEnabled(f.state != Field_Disabled);
        caption->setVisible(shows);
    }
}

void Put_Cell_Item(QTableWidget* t, const Field& f, int column, int row) {
    const Cell& c = f.cells[row - 1][column - 1];
    QTableWidgetItem* item = t->item(row - 1, column - 1);
    if (!item) {
        item = new QTableWidgetItem;
        t->setItem(row - 1, column - 1, item);
    }
    const bool check = f.tmpl->columns[column - 1].kind == Column_Kind::Check_Box;
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (c.state != Field_Disabled) flags |= Qt::ItemIsEnabled;
    if (c.state == Field_Enabled) flags |= check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    item->setFlags(flags);
    if (check) item->setCheckState(c.on ? Qt::Checked : Qt::Unchecked);
    else item->setText(QString::fromStdString(c.text));
    // Unset roles draw in the grid's own colours.
    item->setData(Qt::ForegroundRole, c.foreground >= 0 ? QVariant(QBrush(qt::Colour(c.foreground))) : QVariant());
    item->setData(Qt::BackgroundRole, c.background >= 0 ? QVariant(QBrush(qt::Colour(c.background))) : QVariant());
}

}  // namespace

Canvas::Canvas(int id, QWidget* parent) : QWidget(parent), id(id) { setMouseTracking(true); }

void Canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Replay(p, S().window_surfaces[id], width(), height());
}

void Canvas::resizeEvent(QResizeEvent*) { Window_Resized(id, width(), height()); }

void Canvas::closeEvent(QCloseEvent* e) {
    e->ignore();
    Message m;
    m.win = id;
    Post(Close_Request, m);
}

void Canvas::mousePressEvent(QMouseEvent* e) { Post(Mouse_Button_Down, Window_Message(id, e)); }
void Canvas::mouseReleaseEvent(QMouseEvent* e) { Post(Mouse_Button_Up, Window_Message(id, e)); }
void Canvas::mouseMoveEvent(QMouseEvent* e) { Post(Mouse_Move, Window_Message(id, e)); }

QFont Fixed_Font() {
    static const QFont chosen = [] {
        const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (QFontInfo(system).fixedPitch()) return system;
        // Some "monospace" fonts (Noto Sans Mono) hold glyphs of double width, so Qt calls them
        // proportional: a family Qt answers as fixed, of the system's size, takes their place.
        QStringList families = {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Nimbus Mono PS", "Courier New", "Courier"};
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(family) && !families.contains(family)) families << family;
        for (const QString& family : families) {
            QFont f(family);
            f.setStyleHint(QFont::TypeWriter);
            f.setFixedPitch(true);
            if (system.pointSizeF() > 0) f.setPointSizeF(system.pointSizeF());
            if (QFontInfo(f).fixedPitch()) return f;
        }
        return system;
    }();
    return chosen;
}

QWidget* Window_Widget(int id) {
    auto it = S().windows.find(id);
    if (it == S().windows.end()) return nullptr;
    if (id == 0 && Main()) return Main()->centralWidget();
    return static_cast<QWidget*>(it->second.widget);
}

QWidget* Field_Widget(int dialog, int field) {
    auto it = S().dialogs.find(dialog);
    if (it == S().dialogs.end()) return nullptr;
    auto f = it->second->fields.find(field);
    return f == it->second->fields.end() ? nullptr : static_cast<QWidget*>(f->second.widget);
}

void Mark_Scripted() { scripted = true; }

}  // namespace kit::qt

namespace kit::backend {

using namespace model;
using namespace kit::qt;

void Init() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "bremtok";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void Shutdown() {}

void Screen_Size(int& width, int& height) {
    const QScreen* s = Home_Screen();
    width = s ? s->size().width() : 0;
    height = s ? s->size().height() : 0;
}

void Window_Opened(int id) {
    Window& w = S().windows[id];
    if (id == 0) {
        auto* main = static_cast<QMainWindow*>(w.widget);
        if (!main) {
            main = new QMainWindow;
            main->setCentralWidget(new Canvas(0, main));
            main->installEventFilter(new Close_Filter(0, main));
            w.widget = main;
        }
        main->setWindowTitle(QString::fromStdString(w.title));
        main->setWindowFlag(Qt::WindowStaysOnTopHint, w.on_top);
        // No larger than the screen's room; the frame on the screen where it stands.
        main->resize(QSize(w.width, w.height).boundedTo(Client_Room(Home_Screen())));
        if ((w.x >= 0 && w.y >= 0) || Kit_Places_Windows()) Place_Window(main, w.x, w.y);
        else Keep_Frame_On_Screen(main);
        main->show();
        return;
    }
    QWidget* widget = nullptr;
    if (w.pane && Main()) {
        // Panes share a splitter that takes the main window's drawing area.
        auto* split = qobject_cast<QSplitter*>(Main()->centralWidget());
        if (!split) {
            split = new QSplitter(Main());
            Main()->setCentralWidget(split);
        }
        widget = Pane_Widget(id, w.kind);
        split->addWidget(widget);
        widget->show();
        w.widget = widget;
        Apply_Pane_Sizes(split);
        return;
    }
    if (w.kind == Child_Editor) {
        widget = new QPlainTextEdit(Main());
        widget->installEventFilter(new Close_Filter(id, widget));
    } else if (w.kind == Child_OpenGL) widget = Make_Gl_Window(id, Main());
    else widget = new Canvas(id, Main());
    widget->setWindowFlag(Qt::Window);
    widget->setWindowTitle(QString::fromStdString(w.title));
    widget->resize(QSize(w.width, w.height).boundedTo(Client_Room(Dialog_Screen())));
    if (w.x >= 0 && w.y >= 0) Place_Window(widget, w.x, w.y);
    else Keep_Frame_On_Screen(widget);
    widget->show();
    w.widget = widget;
}

void Window_Closed(int id) {
    auto it = S().windows.find(id);
    if (it == S().windows.end()) return;
    if (id == 0) {
        delete static_cast<QMainWindow*>(it->second.widget);
    } else {
        if (it->second.kind == Child_OpenGL) Forget_Gl_Window(id);
        delete static_cast<QWidget*>(it->second.widget);
        // With its last pane gone the main window draws, and reports resizes, again itself.
        if (auto* split = Main() ? qobject_cast<QSplitter*>(Main()->centralWidget()) : nullptr; split && !split->count())
            Main()->setCentralWidget(new Canvas(0, Main()));
    }
    it->second.widget = nullptr;
}

void Window_Changed(int id) {
    State& s = S();
    if (id == 0 && Main()) {
        QStatusBar* bar = Main()->statusBar();
        // Found by its name: without a meta-object of its own, a class lookup would take any child.
        auto* fields = static_cast<Status_Fields*>(bar->findChild<QWidget*>("kit status fields", Qt::FindDirectChildrenOnly));
        if (!fields) {
            fields = new Status_Fields(bar);
            fields->setObjectName("kit status fields");
            bar->addWidget(fields, 1);
            // The fields take the bar's whole width; the window's frame resizes it.
            bar->setSizeGripEnabled(false);
        }
        auto labels = fields->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        for (int i = static_cast<int>(labels.size()); i < static_cast<int>(s.status.size()); ++i) new QLabel(fields);
        labels = fields->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < static_cast<int>(s.status.size()) && i < static_cast<int>(labels.size()); ++i) {
            labels[i]->setText(QString::fromStdString(s.status[i]));
            labels[i]->show();
        }
        fields->Lay_Out();
        Main()->setCursor(s.cursor == Cursor_Wait ? Qt::WaitCursor : s.cursor == Cursor_Cross ? Qt::CrossCursor : Qt::ArrowCursor);
        return;
    }
    auto it = s.windows.find(id);
    if (it == s.windows.end() || it->second.kind != Child_Editor) return;
    auto* edit = static_cast<QPlainTextEdit*>(it->second.widget);
    if (!edit) return;
    // The kit's editors hold files and listings in columns: lines are never wrapped, and the
    // file editor and the editors that ask for it write in a fixed-pitch font.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    const bool fixed = it->second.edit_options < 0 || it->second.edit_font == Edit_Fixed_Font;
    const QFont font = fixed ? qt::Fixed_Font() : QApplication::font();
    if (edit->font() != font) edit->setFont(font);
    if (it->second.edit_options >= 0) {
        // The model holds CR LF line ends; the widget shows plain lines, scrolled to the end.
        Window& w = it->second;
        edit->setReadOnly((w.edit_options & Edit_Read_Only) != 0);
        edit->setPlainText(QString::fromStdString(w.edit_text).replace("\r\n", "\n"));
        edit->moveCursor(QTextCursor::End);
        edit->ensureCursorVisible();
        edit->document()->setModified(false);
        return;
    }
    if (!it->second.file.empty()) {
        QFile f(QString::fromStdString(it->second.file));
        if (f.open(QIODevice::ReadOnly)) edit->setPlainText(QTextStream(&f).readAll());
    }
    for (const auto& line : it->second.text_lines) edit->appendPlainText(QString::fromStdString(line));
    it->second.text_lines.clear();
}

void Editor_Appended(int id, const std::string& text) {
    auto it = S().windows.find(id);
    if (it == S().windows.end()) return;
    auto* edit = qobject_cast<QPlainTextEdit*>(static_cast<QWidget*>(it->second.widget));
    if (!edit) return;
    QScrollBar* bar = edit->verticalScrollBar();
    if (!edit->property("kit_follow").isValid()) {
        // The view follows the end, also as the lines' layout grows the range later, until
        // the user scrolls away; scrolling back to the end follows again.
        edit->setProperty("kit_follow", true);
        QObject::connect(bar, &QScrollBar::rangeChanged, edit, [edit, bar](int, int max) {
            if (edit->property("kit_follow").toBool()) bar->setValue(max);
        });
        QObject::connect(bar, &QScrollBar::actionTriggered, edit, [edit, bar](int) {
            QMetaObject::invokeMethod(edit, [edit, bar] { edit->setProperty("kit_follow", bar->value() >= bar->maximum()); },
                                      Qt::QueuedConnection);
        });
    }
    // At the end of the text, whatever the user selected.
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(text).replace("\r\n", "\n"));
    edit->document()->setModified(false);
    if (edit->property("kit_follow").toBool()) bar->setValue(bar->maximum());
}

void Pane_Kind_Changed(int id) {
    Window& w = S().windows[id];
    auto* old = static_cast<QWidget*>(w.widget);
    auto* split = old ? qobject_cast<QSplitter*>(old->parentWidget()) : nullptr;
    if (!split) return;
    QWidget* widget = Pane_Widget(id, w.kind);
    delete split->replaceWidget(split->indexOf(old), widget);
    widget->show();
    w.widget = widget;
}

void Editor_Get(int id) {
    auto it = S().windows.find(id);
    if (it == S().windows.end() || it->second.edit_options < 0) return;
    auto* edit = qobject_cast<QPlainTextEdit*>(static_cast<QWidget*>(it->second.widget));
    if (!edit || !edit->document()->isModified()) return;
    std::string text = edit->toPlainText().toStdString();
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    it->second.edit_text = crlf;
    edit->document()->setModified(false);
}

bool OpenGL_Available() {
    // On the offscreen and minimal platforms a shown GL widget crashes inside Qt: no GL there.
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool ok = surface.isValid() && context.makeCurrent(&surface);
    if (ok) context.doneCurrent();
    return ok;
}

void Menu_Changed(int command) {
    auto it = S().menu_items.find(command);
    if (it == S().menu_items.end()) return;
    Menu_Item& item = it->second;
    auto* action = static_cast<QAction*>(item.action);
    if (!action && item.after && Main()) {
        auto* before = static_cast<QAction*>(S().menu_items[item.after].action);
        if (!before || before->associatedObjects().isEmpty()) return;
        auto* menu = qobject_cast<QMenu*>(before->associatedObjects().front());
        if (!menu) return;
        const auto actions = menu->actions();
        const qsizetype i = actions.indexOf(before);
        action = new QAction(menu);
        menu->insertAction(i + 1 < actions.size() ? actions[i + 1] : nullptr, action);
        QObject::connect(action, &QAction::triggered, [command] {
            Message m;
            m.value1 = command;
            Post(Menu_Select, m);
        });
        item.action = action;
    }
    if (!action) return;
    action->setText(QString::fromStdString(item.text));
    action->setEnabled(item.enabled);
    action->setCheckable(item.checked || action->isCheckable());
    action->setChecked(item.checked);
}

void Menu_Built(int window) {
    State& s = S();
    QMainWindow* main = Main();
    if (window != 0 || !main) return;
    auto t = s.menu_templates.find(s.windows[0].menu);
    if (t != s.menu_templates.end()) {
        main->menuBar()->clear();
        std::vector<QMenu*> open;  // the pop-up at each depth
        for (const auto& entry : t->second->items) {
            const QString text = QString::fromUtf8(entry.text.data(), static_cast<int>(entry.text.size()));
            open.resize(static_cast<std::size_t>(entry.depth));
            if (entry.command == 0) {
                QMenu* m = open.empty() ? main->menuBar()->addMenu(text) : open.back()->addMenu(text);
                open.push_back(m);
                if (entry.popup) s.menu_items[entry.popup].action = m->menuAction();
                continue;
            }
            QAction* a = open.empty() ? main->menuBar()->addAction(text) : open.back()->addAction(text);
            const int command = entry.command;
            QObject::connect(a, &QAction::triggered, [command] {
                Message m;
                m.value1 = command;
                Post(Menu_Select, m);
            });
            s.menu_items[command].action = a;
        }
    }
    for (QToolBar* old : main->findChildren<QToolBar*>()) {
        // The buttons no menu holds go with their bar.
        for (auto& [command, item] : s.menu_items)
            if (item.action && static_cast<QAction*>(item.action)->parent() == old) item.action = nullptr;
        if (main->toolBarBreak(old)) main->removeToolBarBreak(old);
        main->removeToolBar(old);
        delete old;
    }
    for (std::size_t n = 0; n < s.toolbars.size(); ++n) {
        if (n > 0) main->addToolBarBreak();
        QToolBar* bar = main->addToolBar("tools");
        bar->setObjectName(QString("tools%1").arg(n + 1));
        bar->setMovable(false);
        // A button no larger than its picture, so that a long bar fits its window.
        bar->setStyleSheet("QToolButton { padding: 0px; margin: 0px; border: 1px solid transparent; }");
        bar->layout()->setSpacing(1);
        for (const Tool_Item_Template& item : s.toolbars[n]) {
            if (item.command == 0) {
                bar->addSeparator();
                continue;
            }
            Menu_Item& m = s.menu_items[item.command];
            auto* a = static_cast<QAction*>(m.action);
            if (!a) {
                // A button no menu holds: its own action, as a menu item's.
                a = new QAction(QString::fromStdString(m.text), bar);
                const int command = item.command;
                QObject::connect(a, &QAction::triggered, [command] {
                    Message msg;
                    msg.value1 = command;
                    Post(Menu_Select, msg);
                });
                a->setEnabled(m.enabled);
                m.action = a;
            }
            int width = 0, height = 0;
            if (Picture_Size(item.picture, width, height)) {
                a->setIcon(QIcon(QPixmap(item.picture.data())));
                bar->setIconSize(QSize(width, height));
            }
            if (!item.tip.empty()) a->setToolTip(QString::fromUtf8(item.tip.data(), static_cast<int>(item.tip.size())));
            bar->addAction(a);
        }
    }
}

void Wait() {
    // The wait sleeps in the window system until an event comes (the timed overload of
    // processEvents would poll). A script that is spent ends the loop with a close request after
    // a second of quiet, as the headless back end does, so a test never waits for a user.
    QTimer spent;
    if (scripted) {
        spent.setSingleShot(true);
        QObject::connect(&spent, &QTimer::timeout, [] {
            if (!S().queue.empty()) return;
            Message m;
            m.win = S().current_dialog && S().dialogs.count(S().current_dialog) ? S().current_dialog : 0;
            S().queue.emplace_back(Close_Request, m);
        });
        spent.start(1000);
    }
    // Input the window system sent while the program was busy outside its loop (Serve_Repaints
    // keeps it back; the close box's request counts as input) waits in Qt until the next event:
    // a wake-up hands it over now.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    while (S().queue.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Nor may a repeating timer keep a spent script's loop alive for ever.
    static int ticks = 0;
    const bool only_timers = std::all_of(S().queue.begin(), S().queue.end(), [](const auto& q) { return q.first == Timer_Expired; });
    if (!scripted || !only_timers) {
        ticks = 0;
    } else if (++ticks > 1000) {
        ticks = 0;
        S().queue.clear();
        Message m;
        m.win = S().current_dialog && S().dialogs.count(S().current_dialog) ? S().current_dialog : 0;
        S().queue.emplace_back(Close_Request, m);
    }
}

void Serve_Repaints() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void Timer_Changed(int id) {
    Timer& t = S().timers[id];
    auto* timer = static_cast<QTimer*>(t.handle);
    if (!timer) {
        timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [id] {
            Timer& tt = S().timers[id];
            if (!tt.repeat) tt.ms = 0;
            Message m;
            m.value1 = id;
            Post(Timer_Expired, m);
        });
        t.handle = timer;
    }
    if (t.ms <= 0) {
        delete timer;
        t.handle = nullptr;
        return;
    }
    timer->setSingleShot(!t.repeat);
    timer->start(t.ms);
}

namespace {

QString Text_Of(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The page of the holding dialog's tab that a page dialog fills; nullptr for other dialogs.
QWidget* Page_Holder(const Dialog& d) {
    if (!d.parent) return nullptr;
    auto* tab = qobject_cast<QTabWidget*>(Field_Widget(d.parent, d.tab));
    return tab ? tab->widget(d.page - 1) : nullptr;
}

// The widgets of a dialog's pages go with the dialog's own.
void Forget_Page_Widgets(int id) {
    for (auto& [page, p] : S().dialogs)
        if (p->parent == id) {
            Forget_Page_Widgets(page);
            p->widget = nullptr;
            for (auto& [field, f] : p->fields) f.widget = nullptr;
        }
}

}  // namespace

void Dialog_Loaded(Dialog& d) {
    QWidget* holder = Page_Holder(d);
    QWidget* dialog = nullptr;
    if (holder) {
        dialog = new QWidget(holder);
        holder->layout()->addWidget(dialog);
    } else {
        dialog = new QWidget(Main(), Qt::Dialog);
        dialog->setWindowTitle(QString::fromStdString(d.title));
        dialog->installEventFilter(new Dialog_Filter(d.tmpl->id, dialog));
    }
    // Rows in the resource's order, each label beside the field it names, in a part that scrolls
    // where the screen has no room for them all; a closing row that begins or ends the dialog
    // stands outside it, so it stays in view.
    auto* outer = new QVBoxLayout(dialog);
    if (holder) outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new qt::Fit_Scroll(dialog);
    // The body in its window before the fields: the focus moves through them in their order.
    auto* body = new QWidget;
    auto* layout = new QFormLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);  // the dialog's own margins hold it
    scroll->setWidget(body);
    QWidget* bottom = nullptr;
    for (const Dialog_Row& row : Dialog_Rows(*d.tmpl)) {
        QWidget* parent = row.place == Row_Place::Scrolled ? body : dialog;
        Field& f = d.fields[row.field->id];
        QWidget* w = Make_Field(d, f, parent);
        f.widget = w;
        if (f.tmpl->kind == Field_Kind::Push_Button) {
            std::vector<QWidget*> buttons = {w};
            for (const Field_Template* b : row.buttons) {
                Field& g = d.fields[b->id];
                g.widget = Make_Field(d, g, parent);
                buttons.push_back(static_cast<QWidget*>(g.widget));
            }
            QWidget* rows = qt::Button_Rows(buttons, parent);
            if (row.place == Row_Place::Top) outer->addWidget(rows);
            else if (row.place == Row_Place::Bottom) bottom = rows;
            else layout->addRow(rows);
            continue;
        }
        QLabel* label = nullptr;
        if (row.label) {
            Field& l = d.fields[row.label->id];
            label = static_cast<QLabel*>(Make_Field(d, l, body));
            l.widget = label;
        } else if (!row.caption.empty()) {
            label = new QLabel(Text_Of(row.caption), body);
            w->setProperty("kit_caption", QVariant::fromValue(static_cast<QObject*>(label)));
        }
        if (label) {
            label->setBuddy(w);
            layout->addRow(label, w);
        } else {
            layout->addRow(w);
        }
    }
    outer->addWidget(scroll, 1);
    if (bottom) outer->addWidget(bottom);
    d.widget = dialog;
}

void Dialog_Shown(Dialog& d) {
    if (auto* w = static_cast<QWidget*>(d.widget)) {
        if (w->isWindow()) {
            // Semi-modeless keeps input from the program's other windows; modal from every other.
            const Qt::WindowModality modality = d.mode == Modal           ? Qt::ApplicationModal
                                                : d.mode == Semi_Modeless ? Qt::WindowModal
                                                                          : Qt::NonModal;
            if (w->windowModality() != modality) {
                w->hide();  // Qt takes a new modality at the next show
                w->setWindowModality(modality);
            }
            // Where the program asked no place, the window manager chooses one; a dialog shown
            // again stays where the user left it.
            const bool placed = w->property("kit_placed").toBool();
            qt::Fit_Dialog(w, placed);
            if ((d.x >= 0 && d.y >= 0) || (!placed && qt::Kit_Places_Windows())) qt::Place_Window(w, d.x, d.y);
            else if (!placed) qt::Keep_Frame_On_Screen(w);
            w->setProperty("kit_placed", true);
            w->show();
            qt::Fit_Dialog(w, true);  // laid out, it widens where a part that scrolls needs its bar
            return;
        }
        w->show();
    }
}

void Dialog_Hidden(Dialog& d) {
    if (auto* w = static_cast<QWidget*>(d.widget); w && w->isWindow()) w->hide();
}

void Dialog_Unloaded(Dialog& d) {
    for (auto it = radio_groups_of_dialog.begin(); it != radio_groups_of_dialog.end();)
        it = it->first.first == d.tmpl->id ? radio_groups_of_dialog.erase(it) : std::next(it);
    Forget_Page_Widgets(d.tmpl->id);
    delete static_cast<QWidget*>(d.widget);
    d.widget = nullptr;
    for (auto& [id, f] : d.fields) f.widget = nullptr;
}

void Field_Put(Dialog& d, int field) {
    Field& f = d.fields[field];
    auto* w = static_cast<QWidget*>(f.widget);
    if (!w) return;
    const QSignalBlocker block(w);
    const QString text = QString::fromStdString(f.text);
    switch (f.tmpl->kind) {
    case Field_Kind::Label:
        static_cast<QLabel*>(w)->setText(text);
        break;
    case Field_Kind::Image:
        static_cast<QLabel*>(w)->setPixmap(QPixmap(text));
        break;
    case Field_Kind::String:
    case Field_Kind::Integer:
    case Field_Kind::Real:
        static_cast<QLineEdit*>(w)->setText(text);
        static_cast<QLineEdit*>(w)->setReadOnly(f.state == Field_Read_Only);
        break;
    case Field_Kind::Text:
        static_cast<QPlainTextEdit*>(w)->setPlainText(text);
        break;
    case Field_Kind::Check_Box:
    case Field_Kind::Radio_Button:
        static_cast<QAbstractButton*>(w)->setChecked(f.on);
        break;
    case Field_Kind::Push_Button:
        static_cast<QAbstractButton*>(w)->setText(text);
        break;
    case Field_Kind::Menu: {
        auto* c = static_cast<QComboBox*>(w);
        c->clear();
        for (const auto& o : f.options) c->addItem(QString::fromStdString(o));
        c->setCurrentIndex(f.value - 1);
        break;
    }
    case Field_Kind::Spinner: {
        auto* b = static_cast<qt::Spin_Box*>(w);
        b->setDecimals(f.real ? f.decimals : 0);
        if (f.real)
            b->setRange(f.real_low, f.real_high);
        else
            b->setRange(f.low, f.high);
        b->setSingleStep(f.small_step);
        b->large = f.large_step;
        b->setValue(f.real ? f.number : f.value);
        break;
    }
    case Field_Kind::Trackbar:
        static_cast<QSlider*>(w)->setRange(f.low, f.high);
        static_cast<QSlider*>(w)->setValue(f.value);
        break;
    case Field_Kind::Progress_Bar:
        static_cast<QProgressBar*>(w)->setRange(f.low, f.high);
        static_cast<QProgressBar*>(w)->setValue(f.value);
        break;
    case Field_Kind::Grid: {
        auto* t = static_cast<QTableWidget*>(w);
        t->setHorizontalHeaderLabels(Headings(f));
        t->setRowCount(f.rows);
        QStringList labels;
        for (const auto& l : f.row_labels) labels << QString::fromStdString(l);
        t->setVerticalHeaderLabels(labels);
        for (int r = 1; r <= f.rows; ++r)
            for (int c = 1; c <= static_cast<int>(f.tmpl->columns.size()); ++c) Put_Cell_Item(t, f, c, r);
        break;
    }
    case Field_Kind::Tree: {
        auto* t = static_cast<QTreeWidget*>(w);
        t->clear();
        std::vector<QTreeWidgetItem*> items;
        for (std::size_t i = 0; i < f.tree.size(); ++i) {
            const Tree_Item& ti = f.tree[i];
            auto* item = ti.parent == 0 ? new QTreeWidgetItem(t) : new QTreeWidgetItem(items[ti.parent - 1]);
            item->setText(0, QString::fromStdString(ti.label));
            item->setData(0, Qt::UserRole, static_cast<int>(i + 1));
            items.push_back(item);
        }
        if (f.value >= 1) t->setCurrentItem(items[f.value - 1]);
        break;
    }
    case Field_Kind::Tab: {
        auto* t = static_cast<QTabWidget*>(w);
        for (int k = 0; k < t->count() && k < static_cast<int>(f.page_states.size()); ++k)
            t->setTabEnabled(k, f.page_states[static_cast<std::size_t>(k)] == Field_Enabled);
        t->setCurrentIndex(f.value - 1);
        break;
    }
    case Field_Kind::Gl_Picture:
        break;
    }
    w->setEnabled(f.state != Field_Disabled);
    Show_As_State(d, f);
    qt::Contents_Changed(w);
    if (f.foreground >= 0 || f.background >= 0) {
        QPalette pal = w->palette();
        if (f.foreground >= 0) pal.setColor(QPalette::Text, qt::Colour(f.foreground));
        if (f.background >= 0) pal.setColor(QPalette::Base, qt::Colour(f.background));
        w->setPalette(pal);
    }
}

void Dialog_Changed(Dialog& d) {
    auto* w = static_cast<QWidget*>(d.widget);
    if (!w) return;
    if (w->isWindow()) w->setWindowTitle(QString::fromStdString(d.title));
    for (auto& [id, f] : d.fields) Show_As_State(d, f);
    // The dialog takes the height of what shows.
    if (w->isWindow()) qt::Fit_Dialog(w, false);
}

void Field_Get(Dialog& d, int field) {
    Field& f = d.fields[field];
    auto* w = static_cast<QWidget*>(f.widget);
    if (!w) return;
    switch (f.tmpl->kind) {
    case Field_Kind::String:
    case Field_Kind::Integer:
    case Field_Kind::Real:
        f.text = static_cast<QLineEdit*>(w)->text().toStdString();
        break;
    case Field_Kind::Text:
        f.text = static_cast<QPlainTextEdit*>(w)->toPlainText().toStdString();
        break;
    case Field_Kind::Check_Box:
    case Field_Kind::Radio_Button:
        f.on = static_cast<QAbstractButton*>(w)->isChecked();
        break;
    case Field_Kind::Menu:
        f.value = static_cast<QComboBox*>(w)->currentIndex() + 1;
        break;
    case Field_Kind::Spinner:
        if (f.real)
            f.number = static_cast<qt::Spin_Box*>(w)->value();
        else
            f.value = static_cast<int>(std::lround(static_cast<qt::Spin_Box*>(w)->value()));
        break;
    case Field_Kind::Trackbar:
        f.value = static_cast<QSlider*>(w)->value();
        break;
    case Field_Kind::Tab:
        f.value = static_cast<QTabWidget*>(w)->currentIndex() + 1;
        break;
    case Field_Kind::Tree: {
        QTreeWidgetItem* item = static_cast<QTreeWidget*>(w)->currentItem();
        f.value = item ? item->data(0, Qt::UserRole).toInt() : 0;
        break;
    }
    default:
        break;
    }
}

void Cell_Put(Dialog& d, int field, int column, int row) {
    Field& f = d.fields[field];
    auto* t = static_cast<QTableWidget*>(f.widget);
    if (!t) return;
    const QSignalBlocker block(t);
    Put_Cell_Item(t, f, column, row);
    qt::Contents_Changed(t);
}

void Cell_Get(Dialog& d, int field, int column, int row) {
    Field& f = d.fields[field];
    auto* t = static_cast<QTableWidget*>(f.widget);
    if (!t) return;
    if (QTableWidgetItem* item = t->item(row - 1, column - 1)) {
        Cell& c = f.cells[row - 1][column - 1];
        if (f.tmpl->columns[column - 1].kind == Column_Kind::Check_Box) c.on = item->checkState() == Qt::Checked;
        else c.text = item->text().toStdString();
    }
}

namespace {

bool Take_Answer(Answer& a) {
    auto& q = S().answers;
    if (q.empty()) return false;
    a = q.front();
    q.pop_front();
    return true;
}

}  // namespace

Answer Box(int buttons, int icon, int default_button, const std::string& text, const std::string& title) {
    QMessageBox box(icon == Icon_Question ? QMessageBox::Question : icon == Icon_Exclamation ? QMessageBox::Warning
                    : icon == Icon_Stop ? QMessageBox::Critical : QMessageBox::Information,
                    QString::fromStdString(title), QString::fromStdString(text), QMessageBox::NoButton, Main());
    const bool yes_no = buttons == Box_Yes_No || buttons == Box_Yes_No_Cancel;
    const auto first = yes_no ? QMessageBox::Yes : QMessageBox::Ok;
    const auto second = yes_no ? QMessageBox::No : QMessageBox::Cancel;
    box.addButton(first);
    if (buttons != Box_OK) box.addButton(second);
    if (buttons == Box_Yes_No_Cancel) box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(default_button == 2 && buttons != Box_OK ? second : first);
    if (buttons == Box_Yes_No_Cancel) box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons != Box_OK) box.setEscapeButton(second);
    Answer canned;
    if (Take_Answer(canned)) {
        // The canned answer presses the real button once the box runs.
        QTimer::singleShot(0, &box, [&box, &canned, first, second] {
            if (canned.exit == Common_OK) box.button(first)->click();
            else if (canned.exit == Common_Cancel && box.button(second)) box.button(second)->click();
            else if (box.button(QMessageBox::Cancel) && box.button(QMessageBox::Cancel) != box.button(second))
                box.button(QMessageBox::Cancel)->click();
            else box.done(-1);
        });
    }
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    if (!pressed) return {Exit_Cancelled, {}};
    if (pressed == box.button(first)) return {Common_OK, {}};
    if (pressed == box.button(second)) return {Common_Cancel, {}};
    return {Exit_Cancelled, {}};
}

namespace {

Answer Run_Selector(QDialog& dialog, auto&& chosen) {
    Answer canned;
    const bool scripted_answer = Take_Answer(canned);
    if (scripted_answer)
        QTimer::singleShot(0, &dialog, [&dialog, &canned] {
            // A test may read what the selector shows before its answer closes it.
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) Look_At_Selector(*files);
            dialog.done(canned.exit == Common_OK ? QDialog::Accepted : QDialog::Rejected);
        });
    const int r = dialog.exec();
    if (r != QDialog::Accepted) return {Exit_Cancelled, {}};
    return {Common_OK, scripted_answer ? canned.text : chosen()};
}

}  // namespace

Answer Select_File(const std::string& filter, int flags, const std::string& name, const std::string& title) {
    // "Label|*.pcr;*.new|All|*.*" into Qt's "Label (*.pcr *.new);;All (*.*)": Qt reads the
    // patterns between the last parentheses and splits them on blanks only.
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ').replace(',', ' ').simplified();
        if (patterns.isEmpty()) continue;
        const QString label = parts[i].trimmed();
        filters << (label.endsWith("(" + patterns + ")") ? label : label + " (" + patterns + ")");
    }
    // The working folder, not the one Qt last visited: programs change to their data's folder.
    QFileDialog dialog(Main(), QString::fromStdString(title), QDir::currentPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    const bool save = flags & Save_Dialog;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A load takes only files that exist: a typed pattern or a missing name is no answer.
    dialog.setFileMode(save ? QFileDialog::AnyFile : flags & Multi_File ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A proposed folder opens as the folder shown; a proposed file is selected in its own.
    QString proposal = QString::fromStdString(name);
    while (proposal.endsWith(' ')) proposal.chop(1);
    if (!proposal.isEmpty()) {
        if (QFileInfo(proposal).isDir()) dialog.setDirectory(proposal);
        else dialog.selectFile(QDir::current().absoluteFilePath(proposal));
    }
    return Run_Selector(dialog, [&] { return dialog.selectedFiles().join(QChar(0)).toStdString(); });
}

Answer Select_Dir(const std::string& directory, const std::string& title) {
    QFileDialog dialog(Main(), QString::fromStdString(title), QString::fromStdString(directory));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    return Run_Selector(dialog, [&] { return dialog.selectedFiles().value(0).toStdString(); });
}

Answer Select_Colour(int rgb) {
    QColorDialog dialog(qt::Colour(rgb), Main());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    return Run_Selector(dialog, [&] {
        const QColor c = dialog.currentColor();
        return std::to_string(c.red()) + " " + std::to_string(c.green()) + " " + std::to_string(c.blue());
    });
}

namespace {

// One printer for the session: what the user chose in its dialog (printer, copies, paper) stays
// for the prints that follow.
QPrinter& Printer() {
    static QPrinter* printer = new QPrinter;
    return *printer;
}

// The printer for one print: a PDF into path, or the chosen printer; the orientation option
// when the program set one.
QPrinter* Printer_For(const std::string& path) {
    QPrinter& p = Printer();
    if (path.empty()) {
        if (p.outputFormat() != QPrinter::NativeFormat) p.setOutputFormat(QPrinter::NativeFormat);
    } else {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(path));
    }
    const int orientation = Hardcopy_Option(Hardcopy_Orientation);
    if (orientation == Orientation_Landscape) p.setPageOrientation(QPageLayout::Landscape);
    else if (orientation == Orientation_Portrait) p.setPageOrientation(QPageLayout::Portrait);
    if (path.empty() && (p.outputFormat() != QPrinter::NativeFormat || !p.isValid())) return nullptr;
    return &p;
}

// A picture onto a page: its shape kept, as large as the page allows, centred.
void Page_Replay(QPainter& p, const Surface& s) {
    const QRect page = p.viewport();
    const int w = std::max(1, s.width), h = std::max(1, s.height);
    const double k = std::min(static_cast<double>(page.width()) / w, static_cast<double>(page.height()) / h);
    p.translate((page.width() - k * w) / 2, (page.height() - k * h) / 2);
    p.scale(k, k);
    Replay(p, s, w, h);
}

bool Write_Picture(const Surface& surface, const std::string& format, const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (format == "svg") {
        QSvgGenerator svg;
        svg.setFileName(name);
        svg.setSize(QSize(surface.width, surface.height));
        svg.setViewBox(QRect(0, 0, surface.width, surface.height));
        QPainter p;
        if (!p.begin(&svg)) return false;
        Replay(p, surface, surface.width, surface.height);
        return p.end();
    }
    if (format == "pdf") {
        QPdfWriter pdf(name);
        QPainter p;
        if (!p.begin(&pdf)) return false;
        Page_Replay(p, surface);
        return p.end();
    }
    if (format != "png" && format != "jpg" && format != "jpeg" && format != "bmp" && format != "pcx") return false;
    QImage image(surface.width, surface.height, QImage::Format_RGB32);
    QPainter p(&image);
    Replay(p, surface, surface.width, surface.height);
    p.end();
    if (format == "pcx") {
        // Qt has no PCX writer: the kit's encoder takes the pixels.
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y) & 0xffffffu);
        return devices::Write_PCX(pixels, image.width(), image.height(), path);
    }
    return image.save(name, QByteArray::fromStdString(format).constData());
}

}  // namespace

Answer Hardcopy_Options(int device, const std::string& file) {
    if (device != Hardcopy_Printer) {
        // A file device asks for its file.
        QInputDialog dialog(Main());
        dialog.setWindowTitle("Hardcopy options");
        dialog.setLabelText("File name:");
        dialog.setTextValue(QString::fromStdString(file));
        const Answer a = Run_Selector(dialog, [&] { return dialog.textValue().toStdString(); });
        return a.exit == Common_OK ? a : Answer{a.exit, file};
    }
    QPrinter& printer = Printer();
    if (!file.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
    } else if (printer.outputFormat() != QPrinter::NativeFormat) {
        printer.setOutputFormat(QPrinter::NativeFormat);
    }
    QPrintDialog dialog(&printer, Main());
    const Answer a = Run_Selector(dialog, [&] {
        return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString() : std::string();
    });
    return a.exit == Common_OK ? a : Answer{a.exit, file};
}

bool Print_Text(const std::string& text, const std::string& path) {
    QTextDocument document;
    document.setDefaultFont(qt::Fixed_Font());
    document.setPlainText(QString::fromStdString(text));
    QPrinter* printer = Printer_For(path);
    if (!printer) return false;
    document.print(printer);
    return printer->printerState() != QPrinter::Error;
}

bool Write_Hardcopy(const Surface& picture, int device, const std::string& path, const std::string& format) {
    switch (device) {
    case Hardcopy_Printer: {
        QPrinter* printer = Printer_For(path);
        QPainter p;
        if (!printer || !p.begin(printer)) return false;
        Page_Replay(p, picture);
        return p.end() && printer->printerState() != QPrinter::Error;
    }
    case Hardcopy_SVG:
        return Write_Picture(picture, "svg", path);
    case Hardcopy_Bitmap:
        return format != "svg" && format != "pdf" && Write_Picture(picture, format, path);
    default:
        return false;  // devices with writers of their own are registered with the kit
    }
}

void Show_Help(const std::string& file, const std::string& topic) {
    // One help window, reused: the pages are the suite's own HTML files, shown in process.
    static QTextBrowser* browser = nullptr;
    if (!browser) {
        browser = new QTextBrowser(Main());
        browser->setWindowFlag(Qt::Window);
        browser->setWindowTitle("Help");
        browser->resize(640, 480);
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
    if (!topic.empty()) url.setFragment(QString::fromStdString(topic));
    browser->setSource(url);
    browser->show();
}

void Surface_Changed(int kind, int id) {
    if (kind != Target_Window) return;
    if (QWidget* w = Window_Widget(id)) w->update();
}

bool Save_Image(const Surface& surface, const std::string& path, const std::string& format) {
    return Write_Picture(surface, format, path);
}

namespace {
// Texts are measured on a picture as they are drawn into one; a pixel size does not depend on
// the device's resolution.
QFontMetricsF Replay_Metrics(const std::string& font, float font_height, int surface_height) {
    if (!QGuiApplication::instance()) Init();
    static QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(Text_Font(font, font_height, surface_height), &device);
}
}  // namespace

double Text_Width(const std::string& font, float font_height, const std::string& text, int, int surface_height) {
    return Replay_Metrics(font, font_height, surface_height).horizontalAdvance(QString::fromStdString(text));
}

void Font_Extent(const std::string& font, float font_height, int, int surface_height, double& ascent, double& descent) {
    const QFontMetricsF m = Replay_Metrics(font, font_height, surface_height);
    ascent = m.ascent();
    descent = m.descent();
}

}  // namespace kit::backend
