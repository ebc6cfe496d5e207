// Starts of the plotting programs, the viewer, VESTA, the Fourier GUI and the console Fourier
// program on the first existing file of the current code, and the after-run sequence.
#pragma once

#include <string>
#include <vector>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// The candidate files of each starter, in the order they are tried (relative names).
std::vector<std::string> Pendrake_Candidates(const std::string& code);
std::vector<std::string> Pendrake_2006_Candidates(const std::string& code);
std::vector<std::string> Vistrom_Candidates(const std::string& code);
std::vector<std::string> VESTA_Candidates(const std::string& code);  // the .vesta rule looks at the files
std::vector<std::string> Quenmap_Candidates(const std::string& code);

// The first candidate that exists in the current directory; blank when none does.
std::string First_Existing(const std::vector<std::string>& candidates);

// Interactive (a menu or tool-bar command): without a file, a message for the plotting programs
// and a start without a file; otherwise (after a run) nothing.
void Start_Pendrake(const Launcher_State& state, bool interactive);
void Start_Pendrake_2006(const Launcher_State& state, bool interactive);
void Start_Vistrom(const Launcher_State& state, bool interactive);
void Start_VESTA(const Launcher_State& state, bool interactive);
void Start_Quenmap(const Launcher_State& state, bool interactive);

// fourier hidden and waited for on code.inp, else on code_1.inp, code_2.inp, ... up to the first
// missing number (9 at most).
void Run_Fourier_Program(const Launcher_State& state);

// After a refinement run with a current code: the Fourier runs first, then the programs the
// after-run flags ask for, then the file menus.
void After_Run_Sequence(const Launcher_State& state);

}  // namespace bremtok::launcher
