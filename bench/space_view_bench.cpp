// Latview's 3D view of N spots drawn by Draw_Space_View into its bitmap, copied onto the main
// window on real widgets and the window's picture written, beside a plain QPainter loop drawing
// the same discs, in the same colours, into an image of the window's size written the same way:
// the picture makes each side paint its discs (plain timing, no benchmark library).
//   space_view_bench view N REPEATS FILE.bmp | painter N REPEATS FILE.bmp   prints the seconds of one
// A picture not written, or of one colour (no disc drawn), fails the run: "benchmark failed:
// space_view MODE: <reason>" and status 1.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"
#include "recipview/plane_view.h"
#include "recipview/space_view.h"

namespace lv = bremtok::latview;

namespace {

constexpr int Width = 800, Height = 640;

// N spots in ten planes through the origin, in a sphere of radius 1 (1/angstrom).
void Make_Spots(int n)
{
    lv::Visualiser_Model& m = lv::Model();
    m.Spot_Table.clear();
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float r = std::sqrt(t), a = 6.2831853f * 97.0f * t, tilt = 0.31416f * static_cast<float>(i % 10);
        const float x = r * std::cos(a), y = r * std::sin(a) * std::cos(tilt), z = r * std::sin(a) * std::sin(tilt);
        m.Spot_Table.push_back({x, y, z, 10.0f * static_cast<float>(i % 10 + 1), 1.0f / std::max(r, 1e-3f)});
    }
    m.N_Spots = n;
    m.Spot_In_Box.assign(static_cast<std::size_t>(n), true);
    m.D_Min = 1.0f;
    m.View_Box = {-1, -1, -1, 1, 1, 1};
}

// Why the picture written shows no discs ("" when it does); read while the application lives.
std::string Picture_Problem(const std::string& file)
{
    const QImage image(QString::fromStdString(file));
    if (image.isNull()) return "the picture " + file + " was not written";
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return "";
    return "the picture " + file + " is of one colour: no disc was drawn";
}

double Seconds_Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double View(int argc, char** argv, int n, int repeats, const std::string& file, std::string& why)
{
    kit::WInitialise(argc, argv);
    lv::Open_Main_Window();
    lv::Begin_Message_Loop();
    kit::Serve_Repaints();
    Make_Spots(n);
    lv::View().Mode_3D = true;
    lv::Drawing().Show_Intensities = true;
    kit::IGrSelect(kit::Target_Window, 0);
    lv::Set_Plane_Units();
    lv::Draw_Space_View();
    kit::Serve_Repaints();
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r) {
        lv::Draw_Space_View();
        kit::IGrSelect(kit::Target_Window, 0);
        kit::IGrSaveImage(file);
    }
    const double seconds = Seconds_Since(t0) / repeats;
    why = Picture_Problem(file);
    return seconds;
}

double Painter(int argc, char** argv, int n, int repeats, const std::string& file, std::string& why)
{
    QApplication app(argc, argv);
    lv::Reset_Program_State();
    Make_Spots(n);
    const lv::Visualiser_Model& m = lv::Model();
    const auto& colours = lv::Drawing().Intensity_Colours;
    const float scale = 0.9f * static_cast<float>(std::min(Width, Height)) / 2.0f;
    QImage image(Width, Height, QImage::Format_RGB32);
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::black);
        p.setPen(Qt::NoPen);
        for (const auto& s : m.Spot_Table) {
            const int k = std::clamp(static_cast<int>(std::lround((s[3] - 10.0f) / 4.5f)), 1, 20);
            const int c = colours[static_cast<std::size_t>(k - 1)];
            p.setBrush(QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
            const float radius = 0.004f * scale;
            p.drawEllipse(QPointF(Width / 2.0 + s[0] * scale, Height / 2.0 - s[1] * scale), radius, radius);
        }
        p.end();
        image.save(QString::fromStdString(file), "BMP");
    }
    const double seconds = Seconds_Since(t0) / repeats;
    why = Picture_Problem(file);
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: space_view_bench view|painter N REPEATS FILE.bmp\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int n = std::stoi(argv[2]);
    const int repeats = std::max(1, std::stoi(argv[3]));
    int qt_argc = 1;
    const std::string file = argv[4];
    std::remove(file.c_str());
    std::string why;
    const double seconds = mode == "view" ? View(qt_argc, argv, n, repeats, file, why)
                                          : Painter(qt_argc, argv, n, repeats, file, why);
    if (!why.empty()) {
        std::fprintf(stderr, "benchmark failed: space_view %s: %s\n", mode.c_str(), why.c_str());
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}
