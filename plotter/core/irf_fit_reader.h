// The resolution-file reader of the plotting program's peak fitting: the keyword lines of an
// .irf file it knows into one record, each with its flag, for the fit's starting values.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/reading.h"

namespace bremtok::plotter {

inline constexpr int Irf_Fit_Six_Rows = 2;
inline constexpr int Irf_Fit_Three_Rows = 60;

struct Irf_Fit_Parameters {
    int job_flag = 0;
    int prof_flag = 0, geom_flag = 0, thrg_flag = 0, six_flag = 0, wave_flag = 0, cthm_flag = 0, rkk_flag = 0,
        asym_flag = 0, tofrg_flag = 0, sigma_flag = 0, d2tot_flag = 0, alfbe_flag = 0, alfbt_flag = 0,
        twoth_flag = 0, d2tof_flag = 0, gamma_flag = 0;
    std::string title;    // at most 150 characters
    int ireso = 0;        // the number after "ireso" on the first line
    int job = 0;          // 1 XR, 2 XRC, 3 NEUT, 4 NEUC, 5 TOF, 6 TOFC
    int profile = 0;
    int geometry = 0;     // 1 BRAG, 2 DEBY, 3 SYNC, 4 DSP, 5 TRMB, 6 TRMF
    int single_value = 0;
    int six_rows = 0;
    float geometry_value = 0.0f, cthm = 0.0f, rkk = 0.0f, twoth = 0.0f;
    std::array<float, 2> asym{}, d2tof{};
    std::array<float, 3> prof{}, range{}, wave{}, sigma{}, gamma{};
    std::array<float, 4> d2tot{}, alfbe{}, alfbt{};
    // Value k of six-value row r is six[k][r].
    std::array<std::array<float, Irf_Fit_Six_Rows>, 6> six{};
    std::array<std::array<float, 3>, Irf_Fit_Three_Rows> three{};
    int three_rows = 0;  // rows stored by this reading
};

// The number after the first lower-case word "ireso" of a first line when exactly one number
// follows that word, else 0.
int Irf_Kind_Of_Title(std::string_view first_line);

// The numbers of a line without a keyword, as both readers of these files take them: their
// count and values.
struct Irf_Line_Numbers {
    int count = 0;
    std::array<float, 8> values{};
    std::array<int, 8> integers{};
};

// The two readers' ways through the reading layer. A keyword is a line's first word, in upper
// case, when it is one of the format's; "" for any other line, which is a line of values.
std::string Irf_Keyword(std::string_view line);
// The reals after the line's keyword and its first `after` values into out: the first
// `required` must be there, those after them are read when given. "" when they read, else the
// refusal naming the file, the line and the word (or the value missing).
std::string Irf_Reals(const halvane::reading::Record& r, std::span<float> out, std::size_t required, std::size_t after = 0);
// A line of values: each word a number, 1, 3 or 6 of them (the table's count, its points,
// the rows of six); "" and the numbers, else the refusal.
std::string Irf_Values(const halvane::reading::Record& r, Irf_Line_Numbers& numbers);
// Lines longer than the 150 characters of the format are refused, never cut.
inline constexpr std::size_t Irf_Line_Room = 150;

// Reads name (name.irf when it holds no ".") into the record: 0 after a reading, 1 when the file
// cannot be read, has no first line or holds a value that is none, with the message for the
// error box (the system's words, then the reading layer's refusal). A last line without its line
// end read whole sets warning (when given) to the layer's warning.
int Read_IRF_Fit_Parameters(std::string_view name, Irf_Fit_Parameters& record, std::string& message,
                            std::string* warning = nullptr);

}  // namespace bremtok::plotter
