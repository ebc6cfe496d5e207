// Test helper: small numors for Pullscan (R7M patterns, H6W banana frames, J7 area frames) over
// the block writers of the numor-reader tests, and a run of the program in a directory.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "patterns/numor_test_files.h"
#include "pullscan/j7_scan.h"

namespace bremtok_test {

// F1 of 50 reals: temperatures (set point, regulation, sample) at 46-48, wavelength at 18.
inline std::vector<double> Pullscan_F1(double t_sample, double wavelength = 1.5)
{
    std::vector<double> f(50, 0.0);
    f[17] = wavelength;
    f[45] = t_sample + 0.5;
    f[46] = t_sample + 0.25;
    f[47] = t_sample;
    return f;
}

// An R7M numor of one frame: monitor 1000, 1 s, 12 cells from 10 degrees, cell j counts base + j.
inline std::string R7M_Numor_Text(int numor, double t_sample, int base = 100)
{
    std::vector<int> i2 = {1000, 1000, 10000};
    for (int j = 1; j <= 12; ++j) i2.push_back(base + j);
    return R_Block(numor) + A_Block(A1_Text("R7M")) + A_Block("R7M sample") + S_Block() + F_Block(Pullscan_F1(t_sample)) +
           I_Block(Int_Ramp(8)) + I_Block(i2);
}

// An H6W numor: frames at bank angles angle0 + step (k - 1) (degrees), monitor per frame, the
// counts of pixel p (from 1) in frame k given by counts(p, k).
inline std::string H6W_Numor_Text(int numor, int frames, double angle0, double step,
                                  const std::function<int(int, int)>& counts, double monitor = 1000.0)
{
    std::vector<int> i1 = Int_Ramp(31, 100);
    i1[3] = 1;
    i1[4] = 1;  // one angle: the bank
    i1[6] = frames;
    i1[8] = 6;
    i1[23] = 16384;
    std::string s = R_Block(numor) + A_Block(A1_Text("H6W")) + A_Block(halvane::text::Pad("H6W cone", 72) + "2theta  ") +
                    S_Block() + F_Block(Pullscan_F1(300.0, 2.4)) + I_Block(i1);
    for (int k = 1; k <= frames; ++k) {
        std::vector<int> c(16384);
        for (int p = 1; p <= 16384; ++p) c[static_cast<std::size_t>(p - 1)] = counts(p, k);
        s += F_Block({1000.0, monitor, 0.0, 1000.0 * (angle0 + step * (k - 1))}) + I_Block(c);
    }
    return s;
}

inline Process_Result Run_Pullscan(const std::vector<std::string>& args, const std::string& input = "")
{
    std::vector<std::string> argv{BREMTOK_PULLSCAN};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run_Process(argv, {std::filesystem::current_path().string(), input, {}});
}

}  // namespace bremtok_test

namespace bremtok_test {

inline std::vector<int> Powder_I1(int principal, int n_angles, int n_frames, int n_pixels, int calc = 0)
{
    std::vector<int> v = Int_Ramp(31, 100);
    v[3] = principal;
    v[4] = n_angles;
    v[6] = n_frames;
    v[7] = 77;
    v[8] = calc;
    v[23] = n_pixels;
    return v;
}

// W4K: two frames of 25 cells at 10.5 and 20.5 degrees.
inline std::string W4K_Numor_Text(int numor)
{
    std::vector<int> frames;
    for (int k = 1; k <= 2; ++k) {
        frames.insert(frames.end(), {1000 * k, 2500 + k, 10000 * k + 500, 9});
        for (int j = 1; j <= 25; ++j) frames.push_back(100 * k + j);
    }
    return R_Block(numor) + A_Block(A1_Text("W4K")) + A_Block(halvane::text::Pad("W4K sample", 80)) + S_Block() +
           F_Block(Pullscan_F1(77.0)) + I_Block(Powder_I1(3, 2, 2, 25)) + I_Block(frames);
}

// V6: nine banks of 64 cells.
inline std::string V6_Numor_Text(int numor)
{
    std::string s = R_Block(numor) + A_Block(A1_Text("v6")) + A_Block("Title: my sample Subtitle: none") +
                    F_Block(Ramp(39)) + F_Block({301, 302, 303});
    for (int k = 1; k <= 9; ++k) s += I_Block(Int_Ramp(64, 1000 * k));
    return s;
}

// M73: 1600 cells.
inline std::string M73_Numor_Text(int numor)
{
    const std::string sample = halvane::text::Pad("Title : a title", 80) + halvane::text::Pad("Local contact: x", 80) +
                               halvane::text::Pad("SAMPLE             : NiO", 80) + halvane::text::Pad("Experimentalist: y", 80);
    std::string s = R_Block(numor) + A_Block(A1_Text("M73")) + A_Block(sample) + S_Block();
    s += F_Block(Ramp(5), {"optics", "lambda1         lambda2         lambda3         wavelength"});
    for (int k = 2; k <= 6; ++k) s += F_Block(Ramp(k == 5 ? 52 : 6, 10.0 * k));
    return s + J_Block(Int_Ramp(1600));
}

}  // namespace bremtok_test
