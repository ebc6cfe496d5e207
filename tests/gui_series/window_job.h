// Test helper: the window program's output pane on the headless kit, and a small NaCl job made
// from the shipped example (fewer points and cycles, the on-line plot value of the test's choice).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/gui/gui_state.h"

namespace bremtok_test {

// A control file (the example's unless given) with its cycle count and pattern 1's Ls2 replaced.
inline std::string Small_Control_File(int ncy, int ls2, std::string pcr = {})
{
    if (pcr.empty()) pcr = Read_File(std::string(BREMTOK_EXAMPLES) + "/nacl/nacl.pcr");
    const std::vector<std::string> lines = Lines_Of(pcr);
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string l = lines[k];
        if (k > 0 && lines[k - 1].rfind("!Ipr Ppl Ioc Mat Pcr Ls1 Ls2", 0) == 0) {
            std::istringstream in(l);
            std::vector<int> v;
            for (int x; in >> x;) v.push_back(x);
            v.at(6) = ls2;
            l.clear();
            for (int x : v) {
                char field[8];
                std::snprintf(field, sizeof field, "%4d", x);
                l += field;
            }
        } else if (k > 0 && lines[k - 1].rfind("!NCY", 0) == 0) {
            char field[8];
            std::snprintf(field, sizeof field, "%3d", ncy);
            l = field + l.substr(3);
        }
        out += l + "\n";
    }
    return out;
}

// The example's pattern below 60 degrees (2000 points, at its own step: every second point left
// the peaks too few points for their widths to refine from the example's start), its header
// kept, the counts scaled by factor (each file of a series its own pattern).
inline std::string Small_Pattern(double factor = 1.0)
{
    struct Points {
        std::string header;
        std::vector<std::pair<double, double>> xy;
    };
    static const Points points = [] {
        Points p;
        const std::vector<std::string> lines = Lines_Of(Read_File(std::string(BREMTOK_EXAMPLES) + "/nacl/nacl.dat"));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k < 6) {
                p.header += lines[k] + "\n";
                continue;
            }
            std::istringstream in(lines[k]);
            double x = 0, y = 0;
            if ((in >> x >> y) && x < 60.0) p.xy.push_back({x, y});
        }
        return p;
    }();
    std::string out = points.header;
    for (const auto& [x, y] : points.xy) {
        const long counts = std::lround(y * factor);
        char line[64];
        std::snprintf(line, sizeof line, "%9.3f %9ld %10.3f\n", x, counts, std::sqrt(std::max(1.0, double(counts))));
        out += line;
    }
    return out;
}

// The main window with its output pane, the messages to the pane; gone with the test.
class Window_Test : public ::testing::Test {
public:
    void SetUp() override { Open_Window(); }
    void TearDown() override
    {
        halvane::io::Close_All_Units();
        kit::WindowCloseChild(bremtok::gui::GUI().output_pane);
        kit::script::Reset();
    }
    // A fresh kit with the main window and an empty pane (also between the cases of a test).
    static void Open_Window()
    {
        halvane::io::Close_All_Units();
        kit::WInitialise();
        kit::script::Reset();
        kit::Window_Options o;
        o.title = "wbrk2k";
        kit::WindowOpen(o);
        bremtok::gui::GUI().output_pane = kit::WindowOpenChild(o);
        kit::WEditFile(" ", kit::Edit_In_Window | kit::Edit_Read_Only, kit::Edit_Fixed_Font);
        kit::WindowSelect(0);
        bremtok::gui::GUI().message_unit = bremtok::gui::Pane_Unit;
        bremtok::engine::Job().Flags.Message_Unit = bremtok::gui::Pane_Unit;
    }
    static std::string Pane() { return kit::Edit_Text(bremtok::gui::GUI().output_pane); }
    // The pane's lines without their CR LF.
    static std::vector<std::string> Pane_Lines()
    {
        std::vector<std::string> v;
        const std::string t = Pane();
        for (std::size_t start = 0; start < t.size();) {
            const std::size_t end = t.find("\r\n", start);
            if (end == std::string::npos) break;
            v.push_back(t.substr(start, end - start));
            start = end + 2;
        }
        return v;
    }
};

// A working directory of this process only (tests run side by side), removed at the end.
class Own_Dir {
public:
    explicit Own_Dir(const std::string& name) : dir_(std::in_place, name + "_" + std::to_string(::getpid())) {}
    ~Own_Dir()
    {
        const std::filesystem::path p = dir_->path();
        dir_.reset();
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
    }
    const std::filesystem::path& path() const { return dir_->path(); }

private:
    std::optional<Work_Dir> dir_;
};

inline bool Has_Text(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

}  // namespace bremtok_test
