// The observed data of a refinement as the EXPERIMENTAL section gives them: the pattern or the
// streak files, the excluded regions and the background, and the background patterns read later.
#pragma once

#include <string>
#include <vector>

#include "halvane/base/arrays.h"

namespace bremtok::layerfit {

inline constexpr int MAX_CHEB = 24;
inline constexpr int MAX_BGR_PATTERNS = 15;
inline constexpr int MAX_EXCLUDED = 104;

struct Lfit_State;

struct Experimental_Data {
    bool bgr_patt = false, bgr_inter = false, bgr_cheb = false;
    std::vector<std::string> bg_patt_file, bg_hkl_file;  // entry p - 1 of pattern p
    std::vector<float> bg_patt_scale;
    float bg_cheb[MAX_CHEB + 1] = {};  // from index 1
    std::string exp_file = std::string(20, ' '), exp_format = std::string(20, ' ');
    std::string bgr_file = std::string(20, ' '), bgr_mode = std::string(20, ' ');
    bool exp_streak = false;
    std::vector<std::string> streak_file;
    int n_excl = 0;
    std::vector<float> excl_low, excl_high;

    // Read_Background_Patterns: column p of the pattern array holds pattern p at the observed
    // points; the reflection arrays exist only when a pattern names a reflection file.
    halvane::arrays::Array<float, 2> bgr_patterns;
    bool bgr_reflections = false;
    std::vector<int> bgr_refl_count;
    halvane::arrays::Array<int, 3> bgr_refl_hkl;
    halvane::arrays::Array<float, 2> bgr_refl_pos;
};

// The EXPERIMENTAL section into the model; false with input_error and its message.
bool Read_Experimental_Section(Lfit_State& s);

// The files of the background patterns, n_obs values each, and their reflection files. False,
// after a console message naming the file, when one is missing or short.
bool Read_Background_Patterns(Lfit_State& s, int n_obs);

}  // namespace bremtok::layerfit
