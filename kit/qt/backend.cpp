// The Qt 6 Widgets back end: real windows, menus, dialogs and pictures for the kit's calls.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCursor>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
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
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSlider>
#include <QSpacerItem>
#include <QSplitter>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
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
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "kit/qt/widgets.h"
#include "kit/vector_devices.h"

namespace kit::qt {

using namespace model;

namespace {

bool scripted = false;
std::map<std::pair<int, int>, QButtonGroup*> radio_groups_of_dialog;  // keyed by (dialog, group)

QMainWindow* Main() { return qt::Main_Window(); }

// The main window, or the frame of a child window that has bars of its own.
QMainWindow* Frame(int id) {
    auto it = S().windows.find(id);
    if (it == S().windows.end()) return nullptr;
    return static_cast<QMainWindow*>(id == 0 ? it->second.widget : it->second.frame);
}

// A label's width for its text, with the room its frame and margins take.
int Text_Room(const QLabel* label, const std::string& text) {
    return label->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 2 * label->frameWidth() + 8;
}

// A window's status bar fields at the widths the program gave, in ten-thousandths of the bar's
// width, each at least as wide as its text.
class Status_Fields : public QWidget {
public:
    Status_Fields(QWidget* parent, int window) : QWidget(parent), window(window) {
        setMinimumHeight(fontMetrics().height() + 4);
    }
    void Lay_Out() {
        auto it = S().windows.find(window);
        if (it == S().windows.end()) return;
        const Window& w = it->second;
        const auto labels = findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        std::vector<int> texts;
        for (int i = 0; i < static_cast<int>(labels.size()); ++i)
            texts.push_back(i < static_cast<int>(w.status.size()) ? Text_Room(labels[i], w.status[i]) : 0);
        // The bar holds every text; the window grows for it, but not beyond the screen.
        int needed = 0;
        for (int t : texts) needed += t;
        const QScreen* screen = QGuiApplication::primaryScreen();
        setMinimumWidth(std::min(needed, screen ? screen->availableGeometry().width() - 40 : needed));
        const std::vector<int> widths = Status_Layout(w.status_widths, texts, width());
        int x = 0;
        for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
            labels[i]->setGeometry(x, 0, std::min(widths[i], std::max(0, width() - x)), height());
            x += widths[i];
        }
    }
    int window;

protected:
    void resizeEvent(QResizeEvent*) override { Lay_Out(); }
};

// A menu item's hint comes as a status tip: it shows in the first field of the window's status
// bar (the main window's when the window has none) until an empty tip takes it away.
class Status_Tip_Filter : public QObject {
public:
    Status_Tip_Filter(int id, QObject* parent) : QObject(parent), id(id) {}
    bool eventFilter(QObject*, QEvent* e) override;
    int id;
};

QColor Colour(int rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// A text's font as a replay draws it on a target height pixels high: the family the program
// names, or the kind of face it stands for where the system has no such family.
QFont Text_Font(const std::string& font, float font_height, int style, int height) {
    std::string low;
    for (char c : font) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool symbol = Is_Symbol_Font(font);
    // Symbol texts are drawn as Unicode Greek, which the default face holds.
    QFont f(font.empty() || symbol ? QString("Sans") : QString::fromStdString(font));
    if (low.rfind("courier", 0) == 0) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    } else if (low.rfind("times", 0) == 0) {
        f.setStyleHint(QFont::Serif);
    } else if (low.rfind("helvetica", 0) == 0 || low.rfind("arial", 0) == 0 || symbol) {
        f.setStyleHint(QFont::SansSerif);
    }
    if (font_height > 0) f.setPixelSize(std::max(6, static_cast<int>(font_height * height)));
    f.setBold(style & Font_Bold);
    f.setItalic(style & Font_Italic);
    f.setUnderline(style & Font_Underline);
    return f;
}

QString Shown_Text(const Draw_Op& op) {
    return QString::fromStdString(Is_Symbol_Font(op.font) ? Symbol_Text(op.text) : op.text);
}

Qt::PenStyle Pen_Style(int line) {
    switch (line) {
    case Line_Dashed: return Qt::DashLine;
    case Line_Dotted: return Qt::DotLine;
    case Line_Dash_Dot: return Qt::DashDotLine;
    case Line_Dash_Dot_Dot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// A shape of the pixels given in its fill: solid, hollow, or its outline with hatch lines.
void Fill_Shape(QPainter& p, const Draw_Op& op, const std::vector<Pixel_Point>& outline) {
    QPolygonF polygon;
    for (const Pixel_Point& q : outline) polygon << QPointF(q.x, q.y);
    const bool hatched = op.fill == Fill_Hatched || op.fill == Fill_Cross_Hatched;
    if (hatched) p.setBrush(Qt::NoBrush);
    p.drawPolygon(polygon, Qt::OddEvenFill);
    if (!hatched) return;
    const QPen keep = p.pen();
    QPen lines = keep;
    lines.setStyle(Qt::SolidLine);
    p.setPen(lines);
    for (const Pixel_Segment& l : Hatch_Lines(outline, op.fill, op.hatch_density, op.hatch_angle, false))
        p.drawLine(QPointF(l.a.x, l.a.y), QPointF(l.b.x, l.b.y));
    p.setPen(keep);
}

std::vector<Pixel_Point> Circle_Outline(double cx, double cy, double rx, double ry) {
    std::vector<Pixel_Point> v;
    for (int k = 0; k < 72; ++k) {
        const double t = k * 3.14159265358979323846 / 36;
        v.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return v;
}

// One replay of a display list onto any paint device: windows, pictures and prints alike.
// With cut (a vector file, whose painter may not clip) a clipped line or curve is cut to its area
// and each curve goes whole, one polyline a run.
void Replay(QPainter& p, const Surface& s, int width, int height, bool cut = false) {
    p.fillRect(0, 0, width, height, Qt::white);
    for (const Draw_Op& op : s.ops) {
        const double ax = op.ax1 * width, aw = (op.ax2 - op.ax1) * width;
        const double ay = (1 - op.ay2) * height, ah = (op.ay2 - op.ay1) * height;
        auto X = [&](float x) { return ax + (x - op.ux1) / (op.ux2 - op.ux1) * aw; };
        auto Y = [&](float y) { return ay + (1 - (y - op.uy1) / (op.uy2 - op.uy1)) * ah; };
        QPen pen(Colour(op.colour));
        pen.setWidthF(op.width);
        pen.setStyle(Pen_Style(op.line));
        p.setPen(pen);
        p.setBrush(op.fill == Fill_Solid ? QBrush(Colour(op.colour)) : Qt::NoBrush);
        const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
        p.setCompositionMode(op.mode == Plot_Xor && raster ? QPainter::RasterOp_SourceXorDestination
                                                           : QPainter::CompositionMode_SourceOver);
        if (op.clip) p.setClipRect(QRectF(ax, ay, aw, ah));
        else p.setClipping(false);
        // Markers and arrow heads keep their shape whatever the line type.
        QPen solid = pen;
        solid.setStyle(Qt::SolidLine);
        auto Markers = [&](const std::vector<Pixel_Point>& centres) {
            double hx = 0, hy = 0;
            Marker_Half_Size(op, width, height, hx, hy);
            p.setPen(solid);
            // On a window or picture a circle stands on whole pixels, which the raster engine
            // draws by its own fast rule (a circle off the grid is stroked as a curve), and the
            // strokes of open markers go in one call; XOR keeps each marker its own call.
            const bool raster_marks = raster && !cut && op.mode != Plot_Xor;
            const int rx = static_cast<int>(std::lround(hx)), ry = static_cast<int>(std::lround(hy));
            std::vector<QLineF> strokes;
            for (const Pixel_Point& c : centres) {
                if (cut && op.clip && (c.x < ax || c.x > ax + aw || c.y < ay || c.y > ay + ah)) continue;
                const Marker_Shape m = Marker_Outline(op.marker, c.x, c.y, hx, hy, false);
                if (m.circle && raster_marks) {
                    p.drawEllipse(QRect(static_cast<int>(std::lround(c.x)) - rx, static_cast<int>(std::lround(c.y)) - ry, 2 * rx, 2 * ry));
                } else if (m.circle) {
                    p.drawEllipse(QPointF(c.x, c.y), hx, hy);
                } else if (m.closed) {
                    QPolygonF v;
                    for (const Pixel_Point& q : m.points) v << QPointF(q.x, q.y);
                    p.drawPolygon(v);
                } else {
                    for (std::size_t i = 0; i + 1 < m.points.size(); i += 2)
                        strokes.emplace_back(m.points[i].x, m.points[i].y, m.points[i + 1].x, m.points[i + 1].y);
                    if (!raster_marks) {
                        p.drawLines(strokes.data(), static_cast<int>(strokes.size()));
                        strokes.clear();
                    }
                }
            }
            if (!strokes.empty()) p.drawLines(strokes.data(), static_cast<int>(strokes.size()));
        };
        if (cut && (op.kind == Draw_Op::Kind::Line || op.kind == Draw_Op::Kind::Polyline)) {
            std::vector<Pixel_Point> v;
            if (op.kind == Draw_Op::Kind::Line) v = {{X(op.x1), Y(op.y1)}, {X(op.x2), Y(op.y2)}};
            for (const Draw_Point& q : op.points) v.push_back({X(q.x), Y(q.y)});
            std::vector<std::vector<Pixel_Point>> runs{v};
            if (op.clip) runs = Clipped_Polyline(v, ax, ay, ax + aw, ay + ah);
            for (const auto& run : runs) {
                QPolygonF line;
                for (const Pixel_Point& q : run) line << QPointF(q.x, q.y);
                p.drawPolyline(line);
            }
            continue;
        }
        switch (op.kind) {
        case Draw_Op::Kind::Clear:
            p.fillRect(QRectF(ax, ay, aw, ah), Colour(op.clear_colour));
            break;
        case Draw_Op::Kind::Line:
            p.drawLine(QPointF(X(op.x1), Y(op.y1)), QPointF(X(op.x2), Y(op.y2)));
            break;
        case Draw_Op::Kind::Rectangle: {
            const QRectF r = QRectF(QPointF(X(op.x1), Y(op.y1)), QPointF(X(op.x2), Y(op.y2))).normalized();
            if (op.fill == Fill_Hatched || op.fill == Fill_Cross_Hatched)
                Fill_Shape(p, op, {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}});
            else
                p.drawRect(r);
            break;
        }
        case Draw_Op::Kind::Circle: {
            const double rx = op.x2 / std::abs(op.ux2 - op.ux1) * aw;
            if (op.fill == Fill_Hatched || op.fill == Fill_Cross_Hatched)
                Fill_Shape(p, op, Circle_Outline(X(op.x1), Y(op.y1), rx, rx));
            else
                p.drawEllipse(QPointF(X(op.x1), Y(op.y1)), rx, rx);
            break;
        }
        case Draw_Op::Kind::Triangle: {
            const QPointF pts[3] = {{X(op.x1), Y(op.y1)}, {X(op.x2), Y(op.y2)}, {X(op.x3), Y(op.y3)}};
            if (op.fill == Fill_Hatched || op.fill == Fill_Cross_Hatched)
                Fill_Shape(p, op, {{pts[0].x(), pts[0].y()}, {pts[1].x(), pts[1].y()}, {pts[2].x(), pts[2].y()}});
            else
                p.drawPolygon(pts, 3);
            break;
        }
        case Draw_Op::Kind::Polygon: {
            std::vector<Pixel_Point> v;
            for (const Draw_Point& q : op.points) v.push_back({X(q.x), Y(q.y)});
            Fill_Shape(p, op, v);
            break;
        }
        case Draw_Op::Kind::Arrow: {
            const Pixel_Point a{X(op.x1), Y(op.y1)}, b{X(op.x2), Y(op.y2)};
            p.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
            const std::vector<Pixel_Point> head = Arrow_Head(a, b);
            if (head.empty()) break;
            p.setPen(solid);
            if (op.head == Arrow_Filled) {
                p.setBrush(QBrush(Colour(op.colour)));
                const QPointF v[3] = {{head[0].x, head[0].y}, {head[1].x, head[1].y}, {head[2].x, head[2].y}};
                p.drawPolygon(v, 3);
            } else {
                for (int k : {1, 2}) p.drawLine(QPointF(head[0].x, head[0].y), QPointF(head[k].x, head[k].y));
            }
            break;
        }
        case Draw_Op::Kind::Marker:
            Markers({{X(op.x1), Y(op.y1)}});
            break;
        case Draw_Op::Kind::Text: {
            const QFont f = Text_Font(op.font, op.font_height, op.font_style, height);
            p.setFont(f);
            const QString text = Shown_Text(op);
            const QFontMetricsF metrics(f, p.device());
            const double advance = op.justify == 'L' && !(op.font_style & Font_Opaque) ? 0.0 : metrics.horizontalAdvance(text);
            const double shift = op.justify == 'R' ? advance : op.justify == 'C' ? advance / 2 : 0.0;
            p.save();
            p.translate(X(op.x1), Y(op.y1));
            if (op.angle != 0) p.rotate(-op.angle);
            // Opaque text stands on a box of the clear colour, its advance by the font's height.
            if (op.font_style & Font_Opaque)
                p.fillRect(QRectF(-shift, -metrics.ascent(), advance, metrics.ascent() + metrics.descent()), Colour(op.clear_colour));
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
        case Draw_Op::Kind::Markers: {
            std::vector<Pixel_Point> centres;
            centres.reserve(op.points.size());
            for (const Draw_Point& q : op.points) centres.push_back({X(q.x), Y(q.y)});
            Markers(centres);
            break;
        }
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

// The widths the program asked for its panes, in the splitter's order.
QList<int> Asked_Pane_Sizes(QSplitter* split) {
    QList<int> sizes;
    for (int i = 0; i < split->count(); ++i) {
        int width = 0;
        for (const auto& [id, w] : S().windows)
            if (w.pane && w.widget == split->widget(i)) width = w.width;
        sizes << std::max(1, width);
    }
    return sizes;
}

// The panes take the widths the program asked for, in proportion to the splitter's width;
// a resize of the window keeps the proportions.
void Apply_Pane_Sizes(QSplitter* split) {
    const QList<int> sizes = Asked_Pane_Sizes(split);
    for (int i = 0; i < sizes.size(); ++i) split->setStretchFactor(i, sizes[i]);
    split->setSizes(sizes);
}

// A listing pane beside others shows its lines whole: as a longer line comes, it widens to it,
// leaving the other panes a quarter of the window (the user's splitter may narrow it again).
void Fit_Pane_To_Lines(QPlainTextEdit* edit, const QString& lines) {
    auto* split = qobject_cast<QSplitter*>(edit->parentWidget());
    if (!split) return;
    const QFontMetrics fm(edit->font());
    const int before = edit->property("kit_widest").value<int>();
    int widest = before;
    for (const QString& line : lines.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest == before) return;
    edit->setProperty("kit_widest", widest);
    const int need = widest + 2 * static_cast<int>(std::ceil(edit->document()->documentMargin())) + 2 * edit->frameWidth() +
                     edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit) + edit->cursorWidth() + 2;
    // Before its window shows the splitter is a stand-in 100 pixels wide: a line measured against
    // it would take three quarters of the window. The widths asked for are the window's own.
    QList<int> sizes = split->isVisible() ? split->sizes() : Asked_Pane_Sizes(split);
    const int at = split->indexOf(edit);
    int total = 0;
    for (int s : sizes) total += s;
    const int want = std::min(need, total * 3 / 4);
    if (at < 0 || sizes[at] >= want || total <= sizes[at]) return;
    // The other panes give up the width in proportion to theirs.
    const int others = total - sizes[at], taken = want - sizes[at];
    int given = 0;
    for (int i = 0; i < sizes.size(); ++i)
        if (i != at) {
            const int share = static_cast<int>(static_cast<long long>(taken) * sizes[i] / others);
            sizes[i] -= share;
            given += share;
        }
    sizes[at] += given;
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
    m.value2 = Held(e->modifiers(), e->buttons());
    const int kind = S().target_kind, target = S().target;
    S().target_kind = Target_Window, S().target = id;
    Units_From_Pixel(m.x, m.y, m.gx, m.gy);
    S().target_kind = kind, S().target = target;
    return m;
}

int Held(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons) {
    return (keys & Qt::ControlModifier ? Held_Ctrl : 0) | (keys & Qt::ShiftModifier ? Held_Shift : 0) |
           (buttons & Qt::LeftButton ? Held_Left : 0) | (buttons & Qt::MiddleButton ? Held_Middle : 0) |
           (buttons & Qt::RightButton ? Held_Right : 0);
}

void Post_Wheel(int id, QWheelEvent* e, int& rest) {
    // One message a notch (120 eighths of a degree); a fine wheel adds up to notches.
    rest += e->angleDelta().y();
    QMouseEvent at(QEvent::MouseButtonPress, e->position(), e->globalPosition(), Qt::NoButton, e->buttons(), e->modifiers());
    for (; rest >= 120 || rest <= -120; rest -= rest > 0 ? 120 : -120) {
        Message m = Window_Message(id, &at);
        m.button = rest > 0 ? Wheel_Forwards : Wheel_Backwards;
        Post(Mouse_Button_Down, m);
    }
    e->accept();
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
        // Return in a modal dialog presses the button that has the focus, else its OK: what the
        // fields leave unused (a line's end, a list's choice) comes here.
        if (e->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
                                              static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter)) {
            auto* window = qobject_cast<QWidget*>(parent());
            if (!window || window->windowModality() != Qt::ApplicationModal) return false;
            auto* button = qobject_cast<QPushButton*>(window->focusWidget());
            if (!button) button = qobject_cast<QPushButton*>(Field_Widget(id, Common_OK));
            if (!button || !button->isEnabled() || !button->isVisible()) return false;
            button->click();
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

// Which columns hold numbers ('N', else '-'): the column fit keeps room for one there, typed yet
// or not.
QString Number_Columns(const Field& grid) {
    QString kinds;
    for (int c = 1; c <= Column_Count(grid); ++c) {
        const Column_Kind k = Kind_Of_Column(grid, c);
        kinds += k == Column_Kind::Real || k == Column_Kind::Integer ? 'N' : '-';
    }
    return kinds;
}

QStringList Headings(const Field& grid) {
    QStringList headings;
    for (int c = 1; c <= Column_Count(grid); ++c) headings << QString::fromStdString(Heading(grid, c));
    return headings;
}

Field* Field_Of(int dialog, int id) {
    auto it = S().dialogs.find(dialog);
    return it == S().dialogs.end() ? nullptr : &it->second->fields[id];
}

// A cell's field change: the cell left and entered at once.
void Cell_Changed(int dialog, int id, int row, int column) {
    Message m;
    m.win = dialog;
    m.value1 = m.value2 = id;
    m.row = m.old_row = row;
    m.column = m.old_column = column;
    Post(Field_Changed, m);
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

// A grid as large as its rows and columns. Its last column stretches over the room the grid is
// given; measured stretched, the grid would ask for the width it has, and the window grew by
// its margins at every fit.
// A cell's editor stays in its cell: Qt's own widens over the next cells as a value is typed,
// and the next click would land in it rather than in the cell aimed at.
class Cell_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        return editor;
    }
};

class Grid_Table : public QTableWidget {
public:
    Grid_Table(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
        setItemDelegate(new Cell_Delegate(this));
        // A value wider than its column shows cut on its line: wrapped, "0.5" read "0." over "5".
        setWordWrap(false);
        // The columns kept while the user worked in the grid fit again once the focus leaves it.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            const auto inside = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
            if (inside(old) && !inside(now)) qt::Contents_Changed(this);
        });
    }

protected:
    // And once the pointer leaves it.
    void leaveEvent(QEvent* e) override {
        QTableWidget::leaveEvent(e);
        qt::Contents_Changed(this);
    }

    // A grid that keeps its width (Fit_Columns) asks for no more.
    QSize sizeHint() const override {
        QSize hint = QTableWidget::sizeHint();
        if (const QVariant kept = property("kit_width_kept"); kept.isValid()) hint.setWidth(std::min(hint.width(), kept.value<int>()));
        return hint;
    }

    QSize viewportSizeHint() const override {
        QSize hint = QTableWidget::viewportSizeHint();
        const QHeaderView* h = horizontalHeader();
        int natural = 0;
        for (int c = 0; c < columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            natural += c + 1 < columnCount() ? columnWidth(c) : std::max(h->sectionSizeHint(c), sizeHintForColumn(c));
        }
        if (h->stretchLastSection() && natural < h->length()) hint.rwidth() -= h->length() - natural;
        return hint;
    }
};

// A field's picture onto its label or button: a button shows it in place of its caption, which
// becomes its tool tip.
void Show_Picture(const Field& f, QWidget* w) {
    int width = 0, height = 0;
    const bool has = Picture_Size(f.picture, width, height);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (has) label->setPixmap(QPixmap(f.picture.data()));
        else label->setPixmap(QPixmap(QString::fromStdString(f.text)));
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button) return;
    const QString caption = QString::fromStdString(f.tmpl->kind == Field_Kind::Push_Button ? f.text : std::string(f.tmpl->caption));
    if (has) {
        button->setIcon(QIcon(QPixmap(f.picture.data())));
        button->setIconSize(QSize(width, height));
        button->setText(QString());
        button->setToolTip(caption);
    } else {
        // Only a picture of its own is taken away: other icons are not this call's.
        if (button->property("kit_picture").toBool()) {
            button->setIcon(QIcon());
            button->setToolTip(QString());
        }
        button->setText(caption);
    }
    button->setProperty("kit_picture", has);
}

// A label beside its field shows its text as written: with a buddy, Qt would take an "&" for a
// mnemonic.
QString Label_Text(const QLabel& label, QString text)
{
    return label.buddy() ? text.replace(QLatin1Char('&'), QLatin1String("&&")) : text;
}

QWidget* Make_Field(Dialog& d, Field& f, QWidget* parent) {
    const int dialog = d.tmpl->id, id = f.tmpl->id;
    const QString caption = QString::fromUtf8(f.tmpl->caption.data(), static_cast<int>(f.tmpl->caption.size()));
    switch (f.tmpl->kind) {
    case Field_Kind::Label:
        return new QLabel(caption, parent);
    case Field_Kind::Image: {
        auto* w = new QLabel(caption, parent);
        if (!f.picture.empty()) Show_Picture(f, w);
        return w;
    }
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
            // A limited real field keeps what it held until a number in its range comes.
            if (Field* g = Field_Of(dialog, id); g && !Refused(*g, t.toStdString())) g->text = t.toStdString();
            Changed(dialog, id);
        });
        QObject::connect(w, &QLineEdit::editingFinished, [w, dialog, id] {
            Field* g = Field_Of(dialog, id);
            if (!g || !g->limited || w->text().toStdString() == g->text) return;
            const QSignalBlocker block(w);
            w->setText(QString::fromStdString(g->text));
        });
        return w;
    }
    case Field_Kind::Text: {
        auto* w = new QPlainTextEdit(QString::fromStdString(f.text), parent);
        QObject::connect(w, &QPlainTextEdit::textChanged, [dialog, id] { Changed(dialog, id); });
        if (f.tmpl->fixed_font) {
            // Columns of figures keep their places: unwrapped lines scroll sideways.
            w->setLineWrapMode(QPlainTextEdit::NoWrap);
            w->setFont(qt::Fixed_Font());
        }
        return w;
    }
    case Field_Kind::Group_Box:
        return new QGroupBox(caption, parent);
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
        if (!f.picture.empty()) Show_Picture(f, w);
        QObject::connect(w, &QAbstractButton::toggled, [dialog, id, radio](bool on) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end()) it->second->fields[id].on = on;
            if (!radio || on) Changed(dialog, id);
        });
        return w;
    }
    case Field_Kind::Push_Button: {
        auto* w = new QPushButton(caption, parent);
        w->setAutoDefault(false);
        if (!f.picture.empty()) Show_Picture(f, w);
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
        auto* w = new Grid_Table(0, Column_Count(f), parent);
        w->setProperty("kit_dialog", dialog);  // for the lists of its choice cells
        w->setHorizontalHeaderLabels(Headings(f));
        w->setProperty("kit_number_columns", Number_Columns(f));
        // As large as its rows and columns where the dialog has room; it scrolls beyond.
        w->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        w->horizontalHeader()->setStretchLastSection(true);
        qt::Contents_Changed(w);
        QObject::connect(w, &QTableWidget::itemChanged, [dialog, id](QTableWidgetItem* item) {
            auto it = S().dialogs.find(dialog);
            if (it == S().dialogs.end()) return;
            Field& g = it->second->fields[id];
            const int r = item->row() + 1, c = item->column() + 1;
            if (r > g.rows || c > Column_Count(g) || Kind_Of_Column(g, c) == Column_Kind::Choice) return;
            Cell& cell = g.cells[r - 1][c - 1];
            cell.text = item->text().toStdString();
            cell.on = item->checkState() == Qt::Checked;
            Cell_Changed(dialog, id, r, c);
        });
        return w;
    }
    case Field_Kind::Tree: {
        auto* w = new QTreeWidget(parent);
        w->setHeaderHidden(true);
        // The user's opening and closing of branches is kept, so that a refill can restore it.
        const auto expanded = [dialog, id](QTreeWidgetItem* item, bool on) {
            Field* g = Field_Of(dialog, id);
            const int n = item->data(0, Qt::UserRole).value<int>();
            if (g && n >= 1 && n <= static_cast<int>(g->tree.size())) g->tree[static_cast<std::size_t>(n) - 1].expanded = on;
        };
        QObject::connect(w, &QTreeWidget::itemExpanded, [expanded](QTreeWidgetItem* item) { expanded(item, true); });
        QObject::connect(w, &QTreeWidget::itemCollapsed, [expanded](QTreeWidgetItem* item) { expanded(item, false); });
        QObject::connect(w, &QTreeWidget::currentItemChanged, [dialog, id](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (auto it = S().dialogs.find(dialog); it != S().dialogs.end())
                it->second->fields[id].value = item ? item->data(0, Qt::UserRole).value<int>() : 0;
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

// A choice cell: a drop-down list of its column's entries in the cell.
void Put_Choice_Cell(QTableWidget* t, const Field& f, int column, int row) {
    const Cell& c = f.cells[row - 1][column - 1];
    auto* combo = qobject_cast<QComboBox*>(t->cellWidget(row - 1, column - 1));
    if (!combo) {
        combo = new QComboBox;
        const int dialog = static_cast<int>(t->property("kit_dialog").value<int>()), id = f.tmpl->id;
        QObject::connect(combo, &QComboBox::currentIndexChanged, [dialog, id, row, column](int i) {
            Field* g = Field_Of(dialog, id);
            if (!g || row > g->rows || column > Column_Count(*g)) return;
            g->cells[row - 1][column - 1].option = i + 1;
            Cell_Changed(dialog, id, row, column);
        });
        t->setCellWidget(row - 1, column - 1, combo);
    }
    const QSignalBlocker block(combo);
    const auto k = static_cast<std::size_t>(column) - 1;
    static const std::vector<std::string> none;
    const std::vector<std::string>& options = k < f.column_options.size() ? f.column_options[k] : none;
    bool same = combo->count() == static_cast<int>(options.size());
    for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i).toStdString() == options[static_cast<std::size_t>(i)];
    if (!same) {
        combo->clear();
        for (const std::string& o : options) combo->addItem(QString::fromStdString(o));
    }
    combo->setCurrentIndex(c.option - 1);
    combo->setEnabled(c.state == Field_Enabled);
    QPalette pal = combo->palette();
    if (c.foreground >= 0) pal.setColor(QPalette::ButtonText, qt::Colour(c.foreground));
    if (c.background >= 0) pal.setColor(QPalette::Button, qt::Colour(c.background));
    combo->setPalette(pal);
}

void Put_Cell_Item(QTableWidget* t, const Field& f, int column, int row) {
    const Cell& c = f.cells[row - 1][column - 1];
    if (Kind_Of_Column(f, column) == Column_Kind::Choice) return Put_Choice_Cell(t, f, column, row);
    if (t->cellWidget(row - 1, column - 1)) t->removeCellWidget(row - 1, column - 1);
    QTableWidgetItem* item = t->item(row - 1, column - 1);
    if (!item) {
        item = new QTableWidgetItem;
        t->setItem(row - 1, column - 1, item);
    }
    const bool check = Kind_Of_Column(f, column) == Column_Kind::Check_Box;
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

// A replay paints every pixel of its canvas (a white ground first): the window under it need not
// paint its own ground there first.
Canvas::Canvas(int id, QWidget* parent) : QWidget(parent), id(id) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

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
void Canvas::wheelEvent(QWheelEvent* e) { Post_Wheel(id, e, wheel); }

// A frame's drawing area as its layout gives it now. A bar just added shows only when the
// events come round: it is shown at once, so that the layout counts it.
QSize Drawing_Size(QMainWindow* frame) {
    for (QToolBar* bar : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isVisibleTo(frame) && frame->toolBarArea(bar) != Qt::NoToolBarArea) bar->show();
    if (auto* status = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); status && !status->isVisibleTo(frame))
        status->show();
    if (frame->layout()) frame->layout()->activate();
    return frame->centralWidget() ? frame->centralWidget()->size() : QSize();
}

// A child window keeps the drawing area it had as bars come to its frame or go.
void Keep_Drawing_Size(QMainWindow* frame, QSize keep) {
    const QSize now = Drawing_Size(frame);
    if (keep.isValid() && now.isValid() && now != keep) frame->resize(frame->size() + keep - now);
}

// A child window's frame (the main window's kind), where its menu, tool bars and status bar go:
// made with the window, so that the window system sees one window from the start.
QMainWindow* Framed(int id) {
    auto it = S().windows.find(id);
    if (it == S().windows.end() || id == 0 || it->second.pane || it->second.dialog) return nullptr;
    Window& w = it->second;
    if (w.frame) return static_cast<QMainWindow*>(w.frame);
    auto* widget = static_cast<QWidget*>(w.widget);
    if (!widget) return nullptr;
    auto* frame = new QMainWindow(Main());
    frame->setWindowFlag(Qt::Window);
    frame->installEventFilter(new Close_Filter(id, frame));
    frame->installEventFilter(new Status_Tip_Filter(id, frame));
    frame->setWindowTitle(QString::fromStdString(w.title));
    frame->setCentralWidget(widget);
    w.frame = frame;
    // No larger than the screen's room; the frame on the screen where it stands.
    const QSize size = QSize(w.width, w.height).boundedTo(Client_Room(Dialog_Screen()));
    frame->resize(size);
    Keep_Drawing_Size(frame, size);
    if (w.x >= 0 && w.y >= 0) Place_Window(frame, w.x, w.y);
    else Keep_Frame_On_Screen(frame);
    return frame;
}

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

namespace {

// The pointer's shape over every window of the program.
void Apply_Cursor() {
    static constexpr Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::WaitCursor, Qt::CrossCursor, Qt::OpenHandCursor,
                                                 Qt::SizeAllCursor};
    const Qt::CursorShape shape = shapes[std::clamp(S().cursor, Cursor_Arrow, Cursor_Move)];
    for (const auto& [id, w] : S().windows)
        if (auto* widget = static_cast<QWidget*>(w.widget)) widget->setCursor(shape);
    if (Main()) Main()->setCursor(shape);
}

}  // namespace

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
            main->installEventFilter(new Status_Tip_Filter(0, main));
            w.widget = main;
        }
        main->setWindowTitle(QString::fromStdString(w.title));
        main->setWindowFlag(Qt::WindowStaysOnTopHint, w.on_top);
        // No larger than the screen's room; the frame on the screen where it stands.
        main->resize(QSize(w.width, w.height).boundedTo(Client_Room(Home_Screen())));
        if ((w.x >= 0 && w.y >= 0) || Kit_Places_Windows()) Place_Window(main, w.x, w.y);
        else Keep_Frame_On_Screen(main);
        // A window with a client area shows at the size its dialog asks (Dialog_Shown).
        if (!S().client_dialog) main->show();
        qt::Apply_Cursor();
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
        qt::Apply_Cursor();  // a shape set earlier holds over windows opened later
        return;
    }
    if (w.kind == Child_Editor) {
        widget = new QPlainTextEdit(Main());
        widget->installEventFilter(new Close_Filter(id, widget));
    } else if (w.kind == Child_OpenGL) {
        // Made without a parent, straight into its own frame: a GL widget placed in the shown
        // main window, even for a moment, makes Qt re-create that window and raise it.
        widget = Make_Gl_Window(id, nullptr);
    } else {
        widget = new Canvas(id, Main());
    }
    widget->resize(QSize(w.width, w.height).boundedTo(Client_Room(Dialog_Screen())));
    w.widget = widget;
    Framed(id)->show();
    qt::Apply_Cursor();
}

void Window_Closed(int id) {
    auto it = S().windows.find(id);
    if (it == S().windows.end()) return;
    if (id == 0) {
        delete static_cast<QMainWindow*>(it->second.widget);
    } else {
        if (it->second.kind == Child_OpenGL) Forget_Gl_Window(id);
        // A frame holds its window's widget.
        if (it->second.frame) delete static_cast<QMainWindow*>(it->second.frame);
        else delete static_cast<QWidget*>(it->second.widget);
        it->second.frame = nullptr;
        // With its last pane gone the main window draws, and reports resizes, again itself.
        if (auto* split = Main() ? qobject_cast<QSplitter*>(Main()->centralWidget()) : nullptr; split && !split->count())
            Main()->setCentralWidget(new Canvas(0, Main()));
    }
    it->second.widget = nullptr;
}

}  // namespace kit::backend

namespace kit::qt {

namespace {

// A window's title, status bar and (the main window's) cursor onto its frame.
void Show_Bars(int id) {
    State& s = S();
    auto it = s.windows.find(id);
    QMainWindow* frame = Frame(id);
    if (it == s.windows.end()) return;
    Window& w = it->second;
    if (!frame && id != 0 && !w.status.empty()) frame = Framed(id);
    if (!frame) {
        if (auto* widget = static_cast<QWidget*>(w.widget); widget && widget->isWindow() && widget->windowTitle() != QString::fromStdString(w.title))
            widget->setWindowTitle(QString::fromStdString(w.title));
        return;
    }
    if (frame->windowTitle() != QString::fromStdString(w.title)) frame->setWindowTitle(QString::fromStdString(w.title));
    if (id == 0) Apply_Cursor();
    // A child's bar only once it has fields; the main window's as soon as the program writes to it.
    if (id != 0 && w.status.empty() && !frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) return;
    const bool new_bar = !frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    const QSize keep = id != 0 && new_bar ? Drawing_Size(frame) : QSize();
    QStatusBar* bar = frame->statusBar();
    // Found by its name: without a meta-object of its own, a class lookup would take any child.
    auto* fields = static_cast<Status_Fields*>(bar->findChild<QWidget*>("kit status fields", Qt::FindDirectChildrenOnly));
    if (!fields) {
        fields = new Status_Fields(bar, id);
        fields->setObjectName("kit status fields");
        bar->addWidget(fields, 1);
        // The fields take the bar's whole width; the window's frame resizes it.
        bar->setSizeGripEnabled(false);
    }
    auto labels = fields->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = static_cast<int>(labels.size()); i < static_cast<int>(w.status.size()); ++i) new QLabel(fields);
    labels = fields->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        const bool used = i < static_cast<int>(w.status.size());
        const int style = i < static_cast<int>(w.status_styles.size()) ? w.status_styles[i] : Status_Flat;
        labels[i]->setFrameStyle(style == Status_Sunken ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        labels[i]->setText(QString::fromStdString(!used ? std::string() : i == 0 && !w.hint.empty() ? w.hint : w.status[i]));
        labels[i]->setVisible(used);
    }
    fields->Lay_Out();
    if (new_bar) Keep_Drawing_Size(frame, keep);
}

}  // namespace

namespace {

// Where the pointer stood when a command was chosen: the drop-down or box that closes there
// leaves it over a tool button (the File menu's first item lies over the tool bar's first
// button), which would show its hint in place of the first field's text though the user has not
// pointed at it. Its hint waits until the pointer moves.
std::optional<QPoint> hints_held_at;

}  // namespace

void Release_Hints() { hints_held_at.reset(); }

void Hold_Hints() {
    hints_held_at = QCursor::pos();
    for (auto& [id, w] : S().windows)
        if (!w.hint.empty()) {
            w.hint.clear();
            Show_Bars(id);
        }
}

bool Status_Tip_Filter::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::StatusTip) return false;
    if (hints_held_at && QCursor::pos() != *hints_held_at) hints_held_at.reset();
    if (hints_held_at && !static_cast<QStatusTipEvent*>(e)->tip().isEmpty()) return true;
    auto it = S().windows.find(id);
    if (it == S().windows.end()) return true;
    // A window without a status bar of its own shows the hint in the main window's.
    const int shown = it->second.status.empty() ? 0 : id;
    const std::string tip = static_cast<QStatusTipEvent*>(e)->tip().toStdString();
    if (S().windows[shown].hint != tip) {
        S().windows[shown].hint = tip;
        Show_Bars(shown);
    }
    return true;
}

}  // namespace kit::qt

namespace kit::backend {

void Bars_Changed(int id) { Show_Bars(id); }

void Window_Changed(int id) {
    State& s = S();
    if (id == 0) return Show_Bars(0);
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
        Fit_Pane_To_Lines(edit, edit->toPlainText());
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
    const QString added = QString::fromStdString(text).replace("\r\n", "\n");
    Fit_Pane_To_Lines(edit, added);
    // Lines that will need the scroll bar take it before they are laid out: the bar coming after
    // narrows the view, and the editor lays out every line again for the new width (its lines
    // never wrap, so the layout would come out the same). Qt's own rule decides afterwards.
    const bool bar_first = edit->isVisible() && !bar->isVisible() && edit->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                           static_cast<qsizetype>(edit->document()->blockCount()) + added.count(u'\n') >
                               edit->viewport()->height() / std::max(1, edit->fontMetrics().lineSpacing());
    if (bar_first) edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // At the end of the text, whatever the user selected.
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(added);
    if (bar_first) edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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

namespace {

QAction* Command_Action(QObject* parent, const QString& text, int command, int window) {
    auto* a = new QAction(text, parent);
    a->setData(command);
    QObject::connect(a, &QAction::triggered, [command, window] {
        qt::Hold_Hints();
        Message m;
        m.win = window;
        m.value1 = command;
        Post(Menu_Select, m);
    });
    return a;
}

}  // namespace

void Menu_Changed(int command) {
    auto it = S().menu_items.find(command);
    if (it == S().menu_items.end()) return;
    Menu_Item& item = it->second;
    auto* action = static_cast<QAction*>(item.action);
    if (!action && item.after && Frame(item.window)) {
        auto* before = static_cast<QAction*>(S().menu_items[item.after].action);
        if (!before || before->associatedObjects().isEmpty()) return;
        auto* menu = qobject_cast<QMenu*>(before->associatedObjects().front());
        if (!menu) return;
        const auto actions = menu->actions();
        const qsizetype i = actions.indexOf(before);
        action = Command_Action(menu, QString(), command, item.window);
        menu->insertAction(i + 1 < actions.size() ? actions[i + 1] : nullptr, action);
        item.action = action;
    }
    std::vector<QAction*> actions = {action};
    for (void* t : item.tool_actions) actions.push_back(static_cast<QAction*>(t));
    for (QAction* a : actions) {
        if (!a) continue;
        a->setText(QString::fromStdString(item.text));
        a->setEnabled(item.enabled);
        a->setCheckable(item.checked || a->isCheckable());
        a->setChecked(item.checked);
    }
}

void Menu_Built(int window) {
    State& s = S();
    if (!s.windows.count(window)) return;
    Window& w = s.windows[window];
    QMainWindow* frame = window == 0 ? Main() : Framed(window);
    if (!frame) return;
    const QSize keep = window != 0 ? Drawing_Size(frame) : QSize();
    auto t = s.menu_templates.find(w.menu);
    if (t != s.menu_templates.end()) {
        QMenuBar* menu_bar = frame->menuBar();
        menu_bar->clear();
        menu_bar->show();
        std::vector<QMenu*> open;  // the pop-up at each depth
        for (const auto& entry : t->second->items) {
            const QString text = QString::fromUtf8(entry.text.data(), static_cast<int>(entry.text.size()));
            const QString hint = QString::fromUtf8(entry.hint.data(), static_cast<int>(entry.hint.size()));
            open.resize(static_cast<std::size_t>(entry.depth));
            if (entry.command == Menu_Separator) {
                if (open.empty()) menu_bar->addSeparator();
                else open.back()->addSeparator();
                continue;
            }
            if (entry.command == 0) {
                QMenu* m = open.empty() ? menu_bar->addMenu(text) : open.back()->addMenu(text);
                m->menuAction()->setStatusTip(hint);
                open.push_back(m);
                if (entry.popup) s.menu_items[entry.popup].action = m->menuAction();
                continue;
            }
            QAction* a = Command_Action(open.empty() ? static_cast<QObject*>(menu_bar) : open.back(), text, entry.command, window);
            a->setStatusTip(hint);
            if (open.empty()) menu_bar->addAction(a);
            else open.back()->addAction(a);
            // A bar built again (a tool bar changed) shows each item as the program left it.
            Menu_Item& item = s.menu_items[entry.command];
            if (!item.text.empty()) a->setText(QString::fromStdString(item.text));
            a->setEnabled(item.enabled);
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            item.action = a;
        }
    } else if (QMenuBar* menu_bar = frame->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // No menu: the bar goes, and the drawing area takes its room.
        menu_bar->clear();
        menu_bar->hide();
    }
    for (QToolBar* old : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        // The buttons go with their bar.
        for (auto& [command, item] : s.menu_items) {
            if (item.action && static_cast<QAction*>(item.action)->parent() == old) item.action = nullptr;
            std::erase_if(item.tool_actions, [old](void* t) { return static_cast<QAction*>(t)->parent() == old; });
        }
        if (frame->toolBarBreak(old)) frame->removeToolBarBreak(old);
        frame->removeToolBar(old);
        delete old;
    }
    for (std::size_t n = 0; n < w.toolbars.size(); ++n) {
        if (n > 0) frame->addToolBarBreak();
        QToolBar* bar = frame->addToolBar("tools");
        bar->setObjectName(QString("tools%1").arg(n + 1));
        bar->setMovable(false);
        // A button no larger than its picture, so that a long bar fits its window.
        bar->setStyleSheet("QToolButton { padding: 0px; margin: 0px; border: 1px solid transparent; }");
        bar->layout()->setSpacing(1);
        for (const Tool_Item_Template& item : w.toolbars[n]) {
            if (item.command == 0) {
                bar->addSeparator();
                continue;
            }
            // A button has an action of its own, in the state of the command's item: a menu
            // item's picture would show in the menu bar in place of its words.
            Menu_Item& m = s.menu_items[item.command];
            auto* a = Command_Action(bar, QString::fromStdString(m.text), item.command, window);
            a->setStatusTip(QString::fromStdString(m.hint));
            a->setEnabled(m.enabled);
            a->setCheckable(m.checked);
            a->setChecked(m.checked);
            if (m.action) m.tool_actions.push_back(a);
            else m.action = a;
            int width = 0, height = 0;
            if (Picture_Size(item.picture, width, height)) {
                a->setIcon(QIcon(QPixmap(item.picture.data())));
                bar->setIconSize(QSize(width, height));
            }
            if (!item.tip.empty()) a->setToolTip(QString::fromUtf8(item.tip.data(), static_cast<int>(item.tip.size())));
            bar->addAction(a);
        }
    }
    if (window != 0) Keep_Drawing_Size(frame, keep);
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
            if (m.win == S().client_dialog) m.win = 0;  // the main window's own close box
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
        if (m.win == S().client_dialog) m.win = 0;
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

// The dialog that fills the main window's client area (beside panes, it floats as the others).
bool Is_Client(const Dialog& d) {
    return !d.parent && d.tmpl->id == S().client_dialog && Main() && !qobject_cast<QSplitter*>(Main()->centralWidget());
}

// The main window's client area holding a dialog: a scroll area, so that a form taller than the
// screen still fits it.
QScrollArea* Client_Area() { return qt::Client_Area(); }
bool In_Client_Area(const Dialog& d) { return d.widget && !d.parent && Client_Area() && Client_Area()->widget() == d.widget; }

// The client area reports the main window's resizes, as its drawing area did.
class Client_Resize_Filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) Window_Resized(0, static_cast<QWidget*>(o)->width(), static_cast<QWidget*>(o)->height());
        return false;
    }
};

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
    } else if (Is_Client(d)) {
        // The main window's client area: its drawing area gives way to the dialog.
        auto* area = new QScrollArea(Main());
        area->setObjectName("kit client area");
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus);  // the form's first field takes the focus, as in a dialog
        area->installEventFilter(new Client_Resize_Filter(area));
        dialog = new QWidget;
        area->setWidget(dialog);
        Main()->setCentralWidget(area);
    } else {
        dialog = new QWidget(Main(), Qt::Dialog);
        dialog->setWindowTitle(QString::fromStdString(d.title));
        dialog->installEventFilter(new Dialog_Filter(d.tmpl->id, dialog));
    }
    // Rows in the resource's order, each label beside the field it names, in a part that scrolls
    // where the screen has no room for them all; a closing row that begins or ends the dialog
    // stands outside it, so it stays in view. The rows a group box frames stand in its own form.
    auto* outer = new QVBoxLayout(dialog);
    if (holder) outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new qt::Fit_Scroll(dialog);
    // The body in its window before the fields: the focus moves through them in their order.
    auto* body = new QWidget;
    auto* layout = new QFormLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);  // the dialog's own margins hold it
    scroll->setWidget(body);
    QWidget* bottom = nullptr;
    QFormLayout* group = nullptr;
    int group_id = 0;
    // The group boxes beside the form, one under the other: their labelled fields in a form of
    // their own, a text field taking the free height.
    QVBoxLayout* side_column = nullptr;
    QWidget* side = nullptr;
    QVBoxLayout* side_rows = nullptr;
    QFormLayout* side_form = nullptr;
    int side_id = 0;
    // The row that fields standing on the row before them join, and every such row made.
    QHBoxLayout* line = nullptr;
    std::vector<QHBoxLayout*> lines;
    // The label a row gives its field: a label field, or the row's caption.
    const auto Row_Label = [&](const Dialog_Row& row, QWidget* w, QWidget* parent) -> QLabel* {
        QLabel* label = nullptr;
        if (row.label) {
            Field& l = d.fields[row.label->id];
            label = static_cast<QLabel*>(Make_Field(d, l, parent));
            l.widget = label;
        } else if (!row.caption.empty()) {
            label = new QLabel(Text_Of(row.caption), parent);
            w->setProperty("kit_caption", QVariant::fromValue(static_cast<QObject*>(label)));
        }
        if (label) {
            label->setBuddy(w);
            label->setText(Label_Text(*label, label->text()));
        }
        return label;
    };
    // The push buttons after a row's first one.
    const auto Row_Buttons = [&](const Dialog_Row& row, QWidget* w, QWidget* parent) {
        std::vector<QWidget*> buttons = {w};
        for (const Field_Template* b : row.buttons) {
            Field& g = d.fields[b->id];
            g.widget = Make_Field(d, g, parent);
            buttons.push_back(static_cast<QWidget*>(g.widget));
        }
        return buttons;
    };
    const std::vector<Dialog_Row> rows = Dialog_Rows(*d.tmpl);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Dialog_Row& row = rows[r];
        Field& f = d.fields[row.field->id];
        const bool scrolled = row.place == Row_Place::Scrolled;
        const int framing = Framing_Group_Box(*d.tmpl, row.label ? row.label->id : row.field->id);
        const bool aside = scrolled && side && framing == side_id;
        QFormLayout* into = scrolled && framing && framing == group_id ? group : layout;
        const bool side_box = f.tmpl->kind == Field_Kind::Group_Box && f.tmpl->beside;
        QWidget* parent = aside ? side : side_box || !scrolled ? dialog : into->parentWidget();
        QWidget* w = Make_Field(d, f, parent);
        f.widget = w;
        if (line && scrolled && !aside && f.tmpl->same_row && f.tmpl->kind != Field_Kind::Group_Box) {
            if (QLabel* label = Row_Label(row, w, parent)) line->addWidget(label);
            for (QWidget* b : Row_Buttons(row, w, parent)) line->addWidget(b);
            continue;
        }
        line = nullptr;
        const bool joined = scrolled && !aside && r + 1 < rows.size() && rows[r + 1].field && rows[r + 1].field->same_row &&
                            rows[r + 1].place == Row_Place::Scrolled && f.tmpl->kind != Field_Kind::Group_Box;
        if (joined) {
            line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            lines.push_back(line);
        }
        if (side_box) {
            side = w;
            side->setProperty("kit_beside", true);
            side_rows = new QVBoxLayout(w);
            side_form = nullptr;
            side_id = f.tmpl->id;
            if (!side_column) side_column = new QVBoxLayout;
            side_column->addWidget(side);
            continue;
        }
        if (f.tmpl->kind == Field_Kind::Group_Box) {
            layout->addRow(w);
            group = new QFormLayout(w);
            group_id = f.tmpl->id;
            continue;
        }
        if (aside) {
            if (f.tmpl->kind == Field_Kind::Push_Button) {
                side_form = nullptr;
                side_rows->addWidget(qt::Button_Rows(Row_Buttons(row, w, side), side));
                continue;
            }
            const bool text = f.tmpl->kind == Field_Kind::Text;
            QLabel* label = Row_Label(row, w, side);
            if (label && !text) {
                if (!side_form) {
                    side_form = new QFormLayout;
                    side_rows->addLayout(side_form);
                }
                side_form->addRow(label, w);
                continue;
            }
            side_form = nullptr;
            if (label) side_rows->addWidget(label);
            if (text && f.tmpl->fixed_font) {
                // Room for a listing's columns, where the screen has it: the form keeps two fifths.
                const int characters = f.tmpl->line_characters > 0 ? f.tmpl->line_characters : 80;
                const int columns = QFontMetrics(w->font()).horizontalAdvance(QString(characters, 'x')) +
                                    2 * static_cast<int>(std::ceil(static_cast<QPlainTextEdit*>(w)->document()->documentMargin())) +
                                    2 * static_cast<QPlainTextEdit*>(w)->frameWidth() + 1;
                w->setMinimumWidth(std::min(columns + w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w),
                                            qt::Client_Room(qt::Dialog_Screen()).width() * 3 / 5));
            }
            side_rows->addWidget(w, text ? 1 : 0);
            if (text) side_column->setStretchFactor(side, 1);
            continue;
        }
        if (f.tmpl->kind == Field_Kind::Push_Button) {
            const std::vector<QWidget*> buttons = Row_Buttons(row, w, parent);
            if (line) {
                for (QWidget* b : buttons) line->addWidget(b);
                into->addRow(line);
                continue;
            }
            QWidget* rows = qt::Button_Rows(buttons, parent);
            if (row.place == Row_Place::Top) outer->addWidget(rows);
            else if (row.place == Row_Place::Bottom) bottom = rows;
            else into->addRow(rows);
            continue;
        }
        QLabel* label = Row_Label(row, w, parent);
        if (line) {
            line->addWidget(w);
            if (label) into->addRow(label, line);
            else into->addRow(line);
        } else if (label) {
            into->addRow(label, w);
        } else {
            into->addRow(w);
        }
    }
    // A row of fields that cannot widen keeps them at its start.
    for (QHBoxLayout* l : lines) {
        bool widens = false;
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = l->itemAt(i)->widget(); w && (w->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)) widens = true;
        if (!widens) l->addStretch(1);
    }
    if (side_column) {
        auto* columns = new QHBoxLayout;
        columns->addWidget(scroll);
        columns->addLayout(side_column, 1);
        outer->addLayout(columns, 1);
    } else {
        outer->addWidget(scroll, 1);
    }
    if (bottom) outer->addWidget(bottom);
    d.widget = dialog;
}

}  // namespace kit::backend

namespace kit::backend {

namespace {

// The window each shown dialog stood over. A dialog belongs to the main window, which the window
// manager lifts with it over a child window the user works in: when the dialog goes, that child
// is given the front back.
std::map<int, QPointer<QWidget>>& Shown_Over() {
    static std::map<int, QPointer<QWidget>> over;
    return over;
}

// The active window; just after a selector closed none is yet, and the program's current
// window (a child's own, as its bars' commands leave it) stands for it.
QWidget* Window_In_Front() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (const auto it = S().windows.find(S().current_window); it != S().windows.end() && it->first != 0)
        if (QMainWindow* frame = Frame(it->first); frame && frame->isVisible()) return frame;
    return nullptr;
}

void Give_Front_Back(const Dialog& d) {
    const auto it = Shown_Over().find(d.tmpl->id);
    if (it == Shown_Over().end()) return;
    const QPointer<QWidget> over = it->second;
    Shown_Over().erase(it);
    if (!over || !over->isVisible() || over == Main()) return;
    over->raise();
    over->activateWindow();
}

}  // namespace

void Dialog_Shown(Dialog& d) {
    auto* widget = static_cast<QWidget*>(d.widget);
    if (In_Client_Area(d)) {
        QMainWindow* main = Main();
        widget->show();
        main->resize(qt::Client_Window_Size());
        const Window& mw = S().windows[0];
        if ((mw.x >= 0 && mw.y >= 0) || qt::Kit_Places_Windows()) qt::Place_Window(main, mw.x, mw.y);
        else qt::Keep_Frame_On_Screen(main);
        main->show();
        return;
    }
    if (auto* w = widget) {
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
            if (QWidget* over = Window_In_Front(); over && over != w && !w->isVisible()) Shown_Over()[d.tmpl->id] = over;
            w->show();
            qt::Fit_Dialog(w, true);  // laid out, it widens where a part that scrolls needs its bar
            return;
        }
        w->show();
    }
}

void Dialog_Hidden(Dialog& d) {
    if (auto* w = static_cast<QWidget*>(d.widget); w && w->isWindow()) {
        w->hide();
        Give_Front_Back(d);
    }
}

void Dialog_Unloaded(Dialog& d) {
    for (auto it = radio_groups_of_dialog.begin(); it != radio_groups_of_dialog.end();)
        it = it->first.first == d.tmpl->id ? radio_groups_of_dialog.erase(it) : std::next(it);
    Forget_Page_Widgets(d.tmpl->id);
    // A client area gone leaves the main window its drawing area again.
    if (In_Client_Area(d)) {
        delete Client_Area()->takeWidget();
        d.widget = nullptr;
        Main()->setCentralWidget(new Canvas(0, Main()));
    }
    const bool front = d.widget && static_cast<QWidget*>(d.widget)->isWindow() && static_cast<QWidget*>(d.widget)->isVisible();
    delete static_cast<QWidget*>(d.widget);
    d.widget = nullptr;
    for (auto& [id, f] : d.fields) f.widget = nullptr;
    if (front) Give_Front_Back(d);
    else Shown_Over().erase(d.tmpl->id);
}

void Field_Put(Dialog& d, int field) {
    Field& f = d.fields[field];
    auto* w = static_cast<QWidget*>(f.widget);
    if (!w) return;
    const QSignalBlocker block(w);
    const QString text = QString::fromStdString(f.text);
    switch (f.tmpl->kind) {
    case Field_Kind::Label:
        static_cast<QLabel*>(w)->setText(Label_Text(*static_cast<QLabel*>(w), text));
        break;
    case Field_Kind::Image:
        Show_Picture(f, w);
        break;
    case Field_Kind::String:
    case Field_Kind::Integer:
    case Field_Kind::Real:
        static_cast<QLineEdit*>(w)->setText(text);
        static_cast<QLineEdit*>(w)->setReadOnly(f.state == Field_Read_Only);
        break;
    case Field_Kind::Text: {
        // Lines shown as lines whatever their ends; the model keeps the program's text until the
        // user edits it.
        auto* e = static_cast<QPlainTextEdit*>(w);
        e->setPlainText(QString(text).replace("\r\n", "\n"));
        e->document()->setModified(false);
        e->setReadOnly(f.state == Field_Read_Only);
        break;
    }
    case Field_Kind::Group_Box:
        static_cast<QGroupBox*>(w)->setTitle(text);
        break;
    case Field_Kind::Check_Box:
    case Field_Kind::Radio_Button:
        static_cast<QAbstractButton*>(w)->setChecked(f.on);
        if (f.tmpl->kind == Field_Kind::Radio_Button) Show_Picture(f, w);
        break;
    case Field_Kind::Push_Button:
        Show_Picture(f, w);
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
    case Field_Kind::Trackbar: {
        auto* b = static_cast<QSlider*>(w);
        b->setRange(f.low, f.high);
        b->setSingleStep(static_cast<int>(f.small_step));
        b->setPageStep(static_cast<int>(f.large_step));
        b->setTickInterval(f.tick_interval);
        b->setTickPosition(f.tick_interval > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
        b->setValue(f.value);
        break;
    }
    case Field_Kind::Progress_Bar:
        static_cast<QProgressBar*>(w)->setRange(f.low, f.high);
        static_cast<QProgressBar*>(w)->setValue(f.value);
        break;
    case Field_Kind::Grid: {
        auto* t = static_cast<QTableWidget*>(w);
        t->setColumnCount(Column_Count(f));
        t->setHorizontalHeaderLabels(Headings(f));
        t->setProperty("kit_number_columns", Number_Columns(f));
        t->setRowCount(f.rows);
        QStringList labels;
        for (const auto& l : f.row_labels) labels << QString::fromStdString(l);
        t->setVerticalHeaderLabels(labels);
        for (int r = 1; r <= f.rows; ++r)
            for (int c = 1; c <= Column_Count(f); ++c) Put_Cell_Item(t, f, c, r);
        break;
    }
    case Field_Kind::Tree: {
        auto* t = static_cast<QTreeWidget*>(w);
        t->clear();
        std::vector<QTreeWidgetItem*> items(f.tree.size(), nullptr);
        // Parents come before their children in the order shown.
        for (const auto& [n, depth] : Tree_Order(f)) {
            const Tree_Item& ti = f.tree[static_cast<std::size_t>(n) - 1];
            auto* item = ti.parent == 0 ? new QTreeWidgetItem(t) : new QTreeWidgetItem(items[static_cast<std::size_t>(ti.parent) - 1]);
            item->setText(0, QString::fromStdString(ti.label));
            item->setData(0, Qt::UserRole, n);
            items[static_cast<std::size_t>(n) - 1] = item;
        }
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]) items[i]->setExpanded(f.tree[i].expanded);
        if (f.value >= 1 && items[static_cast<std::size_t>(f.value) - 1]) t->setCurrentItem(items[static_cast<std::size_t>(f.value) - 1]);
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
    if (f.tmpl->kind == Field_Kind::Push_Button) {
        // A style draws a button's own face: the colour shows as a swatch on it.
        auto* b = static_cast<QPushButton*>(w);
        if (f.background >= 0) {
            const int side = std::max(8, b->fontMetrics().height());
            QPixmap swatch(side, side);
            swatch.fill(qt::Colour(f.background));
            b->setIcon(QIcon(swatch));
            b->setIconSize(swatch.size());
        } else if (b->property("kit_picture").toBool()) {
            Show_Picture(f, b);  // a picture button keeps its picture
        } else {
            b->setIcon(QIcon());
        }
        QPalette pal = b->palette();
        if (f.foreground >= 0) pal.setColor(QPalette::ButtonText, qt::Colour(f.foreground));
        b->setPalette(pal);
    } else if (f.foreground >= 0 || f.background >= 0) {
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
        if (static_cast<QPlainTextEdit*>(w)->document()->isModified())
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
        f.value = item ? item->data(0, Qt::UserRole).value<int>() : 0;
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
    Cell& c = f.cells[row - 1][column - 1];
    if (auto* combo = qobject_cast<QComboBox*>(t->cellWidget(row - 1, column - 1))) {
        c.option = combo->currentIndex() + 1;
        return;
    }
    if (QTableWidgetItem* item = t->item(row - 1, column - 1)) {
        if (Kind_Of_Column(f, column) == Column_Kind::Check_Box) c.on = item->checkState() == Qt::Checked;
        else if (Kind_Of_Column(f, column) != Column_Kind::Choice) c.text = item->text().toStdString();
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

// The window a box or selector stands over, where the focus goes back when it closes: the
// dialog the user is in, else the program's current child window when it has a menu or tool bar
// of its own (one just opened may not have the focus yet), else the window the user is in, else
// the main window; the main window would otherwise be raised over the window that asked.
namespace {
QWidget* Asking_Window() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() == Qt::Dialog) return active;
    if (const auto it = S().windows.find(S().current_window);
        it != S().windows.end() && it->first != 0 && (it->second.menu || !it->second.toolbars.empty()))
        if (QMainWindow* frame = Frame(it->first); frame && frame->isVisible()) return frame;
    if (active && active->isVisible()) return active;
    return Main();
}
}  // namespace

namespace {

// A kept box hides when it is answered, as dialogs did before Qt 6.3, instead of closing: a
// closed box gives up its window and backing store, which its next showing would make again.
// A close the window system asks for (the frame's close box) goes on as Qt's own, to the box's
// answer for it. Its buttons, keys and scripted answers close it through done() or a click.
class Kept_Message_Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    void done(int r) override {
        answering = true;
        QMessageBox::done(r);
        answering = false;
    }
    bool answering = false;
    // A box lays itself out to its text and buttons: this room below them holds its title
    // whole in the frame, which a short text would leave cut.
    QSpacerItem* title_room = nullptr;

protected:
    // The window exists from the show on (a window made again after a close by the window
    // system too); forcing it earlier with winId() would make the parent's children native.
    void showEvent(QShowEvent* e) override;
};

class Hide_On_Answer : public QObject {
public:
    explicit Hide_On_Answer(Kept_Message_Box* box) : QObject(box), box(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close || !box->answering) return false;
        box->answering = false;
        box->hide();
        return true;
    }
    Kept_Message_Box* box;
};

void Kept_Message_Box::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);
    QWindow* window = windowHandle();
    if (!window || window->property("kit_kept_box").toBool()) return;
    window->setProperty("kit_kept_box", true);
    window->installEventFilter(new Hide_On_Answer(this));
}

// A box of each kind (its buttons and icon), made at its first use and shown again for every
// later one: a box made afresh loads its icon and its buttons' icons from their image files and
// makes a window and its backing store, most of a short box's cost. Title, text, default and
// escape button are set for every showing; the box lays itself out and is placed over its window
// at every show, as a new one is. A box asked for while its kind's box is showing (a box from an
// event its loop serves) is made for that call alone.
struct Kept_Box {
    QPointer<Kept_Message_Box> box;
    bool showing = false;
};
std::map<std::pair<int, int>, Kept_Box> kept_boxes;

Kept_Message_Box* Make_Box(int buttons, int icon, QWidget* parent) {
    auto* box = new Kept_Message_Box(icon == Icon_Question    ? QMessageBox::Question
                                : icon == Icon_Exclamation ? QMessageBox::Warning
                                : icon == Icon_Stop        ? QMessageBox::Critical
                                                           : QMessageBox::Information,
                                QString(), QString(), QMessageBox::NoButton, parent);
    const bool yes_no = buttons == Box_Yes_No || buttons == Box_Yes_No_Cancel;
    box->addButton(yes_no ? QMessageBox::Yes : QMessageBox::Ok);
    if (buttons != Box_OK) box->addButton(yes_no ? QMessageBox::No : QMessageBox::Cancel);
    if (buttons == Box_Yes_No_Cancel) box->addButton(QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [box] { box->answering = true; });
    return box;
}

void Hold_Title(Kept_Message_Box* box) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid) return;
    if (!box->title_room) {
        box->title_room = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        grid->addItem(box->title_room, grid->rowCount(), 0, 1, grid->columnCount());
    }
    const QMargins m = grid->contentsMargins();
    box->title_room->changeSize(std::max(0, Title_Bar_Width(box, 6) - m.left() - m.right()), 0, QSizePolicy::Minimum,
                                QSizePolicy::Minimum);
    grid->invalidate();
}

}  // namespace

Answer Box(int buttons, int icon, int default_button, const std::string& text, const std::string& title) {
    QWidget* const parent = Asking_Window();
    Kept_Box& kept = kept_boxes[{buttons, icon}];
    std::unique_ptr<QMessageBox> own;
    QMessageBox* box = nullptr;
    if (kept.showing) {
        own.reset(Make_Box(buttons, icon, parent));
        box = own.get();
    } else {
        if (!kept.box) kept.box = Make_Box(buttons, icon, parent);
        if (kept.box->parentWidget() != parent) kept.box->setParent(parent, kept.box->windowFlags());
        box = kept.box;
    }
    box->setWindowTitle(QString::fromStdString(title));
    box->setText(QString::fromStdString(text));
    Hold_Title(static_cast<Kept_Message_Box*>(box));
    const bool yes_no = buttons == Box_Yes_No || buttons == Box_Yes_No_Cancel;
    const auto first = yes_no ? QMessageBox::Yes : QMessageBox::Ok;
    const auto second = yes_no ? QMessageBox::No : QMessageBox::Cancel;
    box->setDefaultButton(default_button == 2 && buttons != Box_OK ? second : first);
    if (buttons == Box_Yes_No_Cancel) box->setEscapeButton(QMessageBox::Cancel);
    else if (buttons != Box_OK) box->setEscapeButton(second);
    Answer canned;
    if (Take_Answer(canned)) {
        // The canned answer presses the real button once the box runs.
        QTimer::singleShot(0, box, [box, &canned, first, second] {
            if (canned.exit == Common_OK) box->button(first)->click();
            else if (canned.exit == Common_Cancel && box->button(second)) box->button(second)->click();
            else if (box->button(QMessageBox::Cancel) && box->button(QMessageBox::Cancel) != box->button(second))
                box->button(QMessageBox::Cancel)->click();
            else box->done(-1);
        });
    }
    const bool reused = !own;
    if (reused) kept.showing = true;
    // The pressed button's code: a box shown again still holds the button pressed last time.
    const int pressed = box->exec();
    // The box's loop may have served the closing of its parent, and the box with it.
    if (reused) {
        Kept_Box& after = kept_boxes[{buttons, icon}];
        after.showing = false;
        if (after.box) after.box->answering = false;
    }
    if (pressed == first) return {Common_OK, {}};
    if (buttons != Box_OK && pressed == second) return {Common_Cancel, {}};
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
    QFileDialog dialog(Asking_Window(), QString::fromStdString(title), QDir::currentPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    const bool save = flags & Save_Dialog;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (flags & Own_Replace_Question) != 0);
    // A load takes only files that exist (a typed pattern or a missing name is no answer), unless
    // it may take a new name.
    dialog.setFileMode(save || (flags & Load_New_Name) ? QFileDialog::AnyFile
                       : flags & Multi_File            ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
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
    QFileDialog dialog(Asking_Window(), QString::fromStdString(title), QString::fromStdString(directory));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    return Run_Selector(dialog, [&] { return dialog.selectedFiles().value(0).toStdString(); });
}

Answer Select_Colour(int rgb) {
    QColorDialog dialog(qt::Colour(rgb), Asking_Window());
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
        Replay(p, surface, surface.width, surface.height, true);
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
        QInputDialog dialog(Asking_Window());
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
    QPrintDialog dialog(&printer, Asking_Window());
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

namespace {

// The help window stands on a modal page while the page shows, and goes back to the main window,
// as it was, when the page hides.
QPointer<QTextBrowser>& Help_Browser() {
    static QPointer<QTextBrowser> browser;
    return browser;
}

void Help_Stand_On(QWidget* parent) {
    QTextBrowser* browser = Help_Browser();
    const QRect at = browser->geometry();
    const bool shown = browser->isVisible();
    browser->setParent(parent, browser->windowFlags());
    browser->setGeometry(at);
    if (shown) browser->show();
}

struct Help_Page_Watch : QObject {
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide && Help_Browser() && Help_Browser()->parentWidget() == watched) {
            watched->removeEventFilter(this);
            Help_Stand_On(Main());
        }
        return false;
    }
};

}  // namespace

void Show_Help(const std::string& file, const std::string& topic) {
    // One help window, reused: the pages are the suite's own HTML files, shown in process. It
    // goes with the main window it stands on, so a main window made anew gets a new one. Asked
    // from a modal dialog it stands on that dialog, which blocks every window but its own: the
    // user reads, scrolls and closes it beside the page it explains.
    QPointer<QTextBrowser>& browser = Help_Browser();
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = Main();
    if (!browser) {
        browser = new QTextBrowser(owner);
        browser->setWindowFlag(Qt::Window);
        browser->setWindowTitle("Help");
        browser->resize(640, 480);
    } else if (browser->parentWidget() != owner) {
        Help_Stand_On(owner);
    }
    if (owner != Main()) {
        static Help_Page_Watch* const watch = new Help_Page_Watch;
        owner->removeEventFilter(watch);
        owner->installEventFilter(watch);
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
    if (!topic.empty()) url.setFragment(QString::fromStdString(topic));
    browser->setSource(url);
    browser->show();
    // A markdown page has no anchors: there the topic is the heading of its section.
    const QString heading = QString::fromStdString(topic);
    for (QTextBlock block = browser->document()->begin(); !heading.isEmpty() && block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0 && block.text().trimmed() == heading) {
            const QRectF at = browser->document()->documentLayout()->blockBoundingRect(block);
            browser->verticalScrollBar()->setValue(static_cast<int>(at.top()));
            break;
        }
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
QFontMetricsF Replay_Metrics(const std::string& font, float font_height, int style, int surface_height) {
    if (!QGuiApplication::instance()) Init();
    static QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(Text_Font(font, font_height, style, surface_height), &device);
}
}  // namespace

double Text_Width(const std::string& font, float font_height, const std::string& text, int width, int surface_height) {
    return Text_Width(font, font_height, 0, text, width, surface_height);
}

void Font_Extent(const std::string& font, float font_height, int width, int surface_height, double& ascent, double& descent) {
    Font_Extent(font, font_height, 0, width, surface_height, ascent, descent);
}

double Text_Width(const std::string& font, float font_height, int style, const std::string& text, int, int surface_height) {
    const std::string shown = Is_Symbol_Font(font) ? Symbol_Text(text) : text;
    return Replay_Metrics(font, font_height, style, surface_height).horizontalAdvance(QString::fromStdString(shown));
}

void Font_Extent(const std::string& font, float font_height, int style, int, int surface_height, double& ascent,
                 double& descent) {
    const QFontMetricsF m = Replay_Metrics(font, font_height, style, surface_height);
    ascent = m.ascent();
    descent = m.descent();
}

void Printable_Extent(int& width, int& height) {
    QPrinter& printer = Printer();
    QPageLayout layout = printer.pageLayout();
    const int orientation = Hardcopy_Option(Hardcopy_Orientation);
    if (orientation == Orientation_Landscape) layout.setOrientation(QPageLayout::Landscape);
    else if (orientation == Orientation_Portrait) layout.setOrientation(QPageLayout::Portrait);
    const QRect area = layout.paintRectPixels(printer.resolution());
    width = area.width(), height = area.height();
}

}  // namespace kit::backend
