// Axes read back from the recorded drawing over a table of ranges: ticks every 1, 2 or 5 times
// a power of ten, labels with just the decimals of their step, and the boxes of the labels and
// titles (position, justification, turn and the back end's font metrics) apart from each other
// and from the frame. On real widgets the picture's ink outside the frame lies in those boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "bmp_reader.h"
#include "kit_session.h"
#include "text_box.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;
using model::Draw_Op;

using kit_tests::Box;
using kit_tests::Text_Box;

// The step of 1, 2 or 5 times a power of ten nearest to a value, by ratio.
double Nearest_Nice(double step) {
    const double e = std::pow(10.0, std::floor(std::log10(step)));
    double best = e;
    for (double m : {2.0, 5.0, 10.0})
        if (std::fabs(std::log(m * e / step)) < std::fabs(std::log(best / step))) best = m * e;
    return best;
}

// Values of one axis (ticks or labels), increasing: each a multiple of one nice step (as a float
// holds it: the drawing's coordinates are floats), consecutive multiples; the step.
double Check_Steps(std::vector<double> v, const std::string& what) {
    std::sort(v.begin(), v.end());
    if (v.size() < 2) {
        ADD_FAILURE() << what << ": fewer than two";
        return 0;
    }
    const double raw = (v.back() - v.front()) / static_cast<double>(v.size() - 1), step = Nearest_Nice(raw);
    EXPECT_NEAR(raw, step, 1e-3 * step) << what;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double k = std::round(v[i] / step);
        EXPECT_FLOAT_EQ(static_cast<float>(v[i]), static_cast<float>(k * step)) << what << " at " << v[i];
        if (i > 0) {
            EXPECT_EQ(k - std::round(v[i - 1] / step), 1) << what << " at " << v[i];
        }
    }
    return step;
}

struct Case {
    const char* name;
    int width, height;
    float x1, x2, y1, y2;  // units
    int x_ticks, y_ticks;
    float font_height;
    const char *x_title, *y_title, *title;
    bool thinned;  // the x labels coarser than the count asked for
};

// A plot pane's shape and frame with PbSO4's counts; the zooms of a live plot, a wide one in a
// narrow pane; long labels asking for many ticks; negative, reversed, tiny and huge ranges.
const Case cases[] = {
    {"counts", 620, 840, 10, 160, -3685.4f, 16952.8f, 5, 6, 0.02f, "2Theta", "Intensity (arb. units)", "", false},
    {"whole", 640, 480, 0, 16952.8f, 0, 16952.8f, 5, 6, 0.03f, "x", "y", "Whole", false},
    {"degrees", 800, 600, 10, 150, 0, 1, 7, 5, 0.025f, "2Theta (degrees)", "Fraction", "Scan", false},
    {"narrow zoom", 620, 840, 31.02f, 31.07f, 812.5f, 813.25f, 5, 6, 0.02f, "2Theta", "Counts", "", false},
    {"wide zoom", 360, 840, 10.0034f, 159.9871f, 0, 1, 5, 6, 0.02f, "2Theta", "Fraction", "", true},
    {"long labels", 480, 400, 12345.678f, 98765.43f, -1.0e4f, 1.0e4f, 10, 8, 0.03f, "Energy", "Counts", "Long", true},
    {"negative", 640, 480, -500, -20, -0.0015f, -0.0002f, 5, 6, 0.03f, "Shift", "Difference", "Negative", false},
    {"reversed", 640, 480, 150, 10, 100, -100, 5, 4, 0.03f, "d", "Residual", "", false},
    {"tiny and huge", 640, 480, 0, 3.0e-8f, 2.0e8f, 9.0e8f, 5, 6, 0.03f, "Time", "Rate", "", false},
};

class Axes : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir = kit_tests::Test_Directory("kit_axes");
    }
    void TearDown() override {
        fs::remove_all(dir);
        script::Reset();
    }
    fs::path dir;
};

TEST_F(Axes, NiceStepsAndLabelsApartFromEachOtherTheFrameAndTheTitles) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bitmap = WBitmapCreate(c.width, c.height);
        IGrSelect(Target_Bitmap, bitmap);
        IGrArea(0.15f, 0.15f, 0.85f, 0.85f);
        IGrUnits(c.x1, c.y1, c.x2, c.y2);
        IGrColourN(0x000000);
        WGrTextFont("Sans", c.font_height);
        IGrCharJustify('L');
        IGrAxes(c.x_ticks, c.y_ticks, c.x_title, c.y_title, c.title);
        ASSERT_EQ(Info_Error(), Err_None);
        const std::vector<Draw_Op> ops = model::Current_Surface().ops;

        const Box frame{0.15 * c.width, 0.15 * c.height, 0.85 * c.width, 0.85 * c.height};
        std::vector<double> x_ticks, y_ticks, x_labels, y_labels;
        std::vector<Box> boxes;
        std::vector<std::string> texts;
        for (const Draw_Op& op : ops) {
            if (op.kind == Draw_Op::Kind::Line && op.x1 == op.x2 && op.y1 == c.y1) x_ticks.push_back(op.x1);
            if (op.kind == Draw_Op::Kind::Line && op.y1 == op.y2 && op.x1 == c.x1) y_ticks.push_back(op.y1);
            if (op.kind != Draw_Op::Kind::Text) continue;
            const Box b = Text_Box(op, c.width, c.height);
            EXPECT_FALSE(b.Meets(frame)) << op.text;
            EXPECT_TRUE(b.x0 > -0.5 && b.y0 > -0.5 && b.x1 < c.width + 0.5 && b.y1 < c.height + 0.5) << op.text;
            for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_FALSE(b.Meets(boxes[i])) << op.text << " / " << texts[i];
            boxes.push_back(b);
            texts.push_back(op.text);
            if (op.text == c.y_title) {
                EXPECT_EQ(op.angle, 90.0f);
            }
            if (op.text == c.x_title || op.text == c.y_title || op.text == c.title) continue;
            EXPECT_EQ(op.angle, 0.0f) << op.text;
            char* end = nullptr;
            const double v = std::strtod(op.text.c_str(), &end);
            EXPECT_EQ(*end, '\0') << op.text;
            (op.justify == 'R' ? y_labels : x_labels).push_back(v);
        }
        for (const char* t : {c.x_title, c.y_title, c.title})
            EXPECT_EQ(*t == '\0', std::find(texts.begin(), texts.end(), t) == texts.end()) << t;
        const double x_step = Check_Steps(x_ticks, "x ticks"), y_step = Check_Steps(y_ticks, "y ticks");
        const double asked = Nearest_Nice(std::fabs(static_cast<double>(c.x2) - c.x1) / c.x_ticks);
        EXPECT_EQ(Check_Steps(x_labels, "x labels") > 1.5 * asked, c.thinned) << asked;
        const double y_label_step = Check_Steps(y_labels, "y labels");
        // Near the count asked for.
        EXPECT_GE(x_ticks.size() * 2 + 2, static_cast<std::size_t>(c.x_ticks)) << x_step;
        EXPECT_LE(x_ticks.size(), static_cast<std::size_t>(2 * c.x_ticks + 1)) << x_step;
        EXPECT_LE(y_ticks.size(), static_cast<std::size_t>(2 * c.y_ticks + 1)) << y_step;
        // Just the decimals of the step: 0.05 gives two, 20 none (fixed labels only).
        for (const Draw_Op& op : ops)
            if (op.kind == Draw_Op::Kind::Text && op.justify == 'R' && op.text.find('e') == std::string::npos) {
                const auto dot = op.text.find('.');
                const int decimals = dot == std::string::npos ? 0 : static_cast<int>(op.text.size() - dot - 1);
                EXPECT_EQ(decimals, std::max(0, -static_cast<int>(std::floor(std::log10(y_label_step) + 1e-9)))) << op.text;
            }

#ifdef KIT_QT_BACKEND
        // Every inked pixel outside the frame is inside a text's box (a pixel of antialiasing
        // spare), and every box holds ink: the metrics are the replay's and the y title is turned.
        const fs::path file = dir / "axes.bmp";
        IGrSaveImage(file.string());
        const kit_tests::Bitmap picture = kit_tests::Read_Bmp(file);
        ASSERT_EQ(picture.width, c.width);
        std::vector<int> ink(boxes.size(), 0);
        int stray = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                if ((picture.Pixel(x, y) & 0xff) > 0xc0) continue;
                const Box pixel{x + 0.5, y + 0.5, x + 0.5, y + 0.5};
                if (pixel.x0 > frame.x0 - 1 && pixel.x0 < frame.x1 + 1 && pixel.y0 > frame.y0 - 1 && pixel.y0 < frame.y1 + 1)
                    continue;
                bool inside = false;
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    const Box& b = boxes[i];
                    if (x + 1.5 > b.x0 && x - 0.5 < b.x1 && y + 1.5 > b.y0 && y - 0.5 < b.y1) {
                        inside = true;
                        ++ink[i];
                    }
                }
                stray += !inside;
            }
        EXPECT_EQ(stray, 0);
        for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_GT(ink[i], 0) << texts[i];
#endif
        WBitmapDestroy(bitmap);
    }
}

}  // namespace
