// The observed data of a refinement as the EXPERIMENTAL section gives them: the pattern or the
// streak files, the excluded regions and the background, and the background patterns read later.
#pragma once

namespace bremtok::layerfit {

inline constexpr int MAX_CHEB = 24;
inline constexpr int MAX_BGR_PATTERNS = 15;
inline constexpr int MAX_EXCLUDED = 104;

struct Lfit_State;

// The fields of the section back to their state before any reading.
void Clear_Experimental(Lfit_State& s);

// The EXPERIMENTAL section into the model; false with input_error and its message.
bool Read_Experimental_Section(Lfit_State& s);

// The files of the background patterns, n_obs values each, and their reflection files. False,
// after a console message naming the file, when one is missing or short.
bool Read_Background_Patterns(Lfit_State& s, int n_obs);

}  // namespace bremtok::layerfit
