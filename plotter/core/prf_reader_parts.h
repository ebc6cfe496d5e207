// What the profile-file reader's two sources share and no other unit uses: its working state,
// the layouts of the second source and the helpers both call.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "plotter/core/prf_reader.h"

namespace bremtok::pendrake::prf {

struct Reader_State {
    std::string Prf_Line = std::string(256, ' ');
    std::array<int, Max_Prf_Phases> Prf_Refl_Count{};
    std::array<int, Max_Prf_Phases> Prf_Kvec_Count{};
    int Prf_Current_Phase = 0;
    std::array<std::string, Max_Prf_Phases> Prf_Pairs_Files;
    std::string Prf_Pair_Label = std::string(60, ' ');
    std::string Prf_Separator = std::string(1, ' ');
    std::string Prf_Heading = std::string(200, ' ');
    std::array<long long, Max_Prf_Phases> Prf_Tick_Offset{};
};
Reader_State& State();

inline constexpr std::array<std::string_view, 3> Contribution_Names = {"  Nuc.   ", "   Mag.  ", "Nuc.+Mag."};

// Closes the profile file however the reader returns.
struct Unit_Guard {
    int unit = -1;
    Unit_Guard() = default;
    Unit_Guard(const Unit_Guard&) = delete;
    Unit_Guard& operator=(const Unit_Guard&) = delete;
    ~Unit_Guard();
};

// A line read whole into a text of the given length (cut or padded); the status of the read.
int Read_Line(int unit, std::string& into, std::size_t length);
// Sets the failure and its message (cut or padded to the message's length); false.
bool Fail(bool& failed, std::string& message, std::string_view why);
// "ERROR 00: File not found", then a line naming the file.
std::string Not_Found(const std::string& name);
// Why a file that exists did not open, as a line naming it and the system's reason.
std::string Open_Problem(const std::string& name);
// Whether a count of values, at most per_line on each remaining line, can lie in the rest of
// the file (every line takes a byte at least): a count beyond it is refused before it sizes
// anything.
bool Within_File(int unit, long long values, long long per_line);

// Directory and bare name: the name split at its last path separator, the directory blank when
// there is none or only in the first character.
std::pair<std::string, std::string> Split_Name(std::string_view name);

// X, Y and Ycalc, and Sigma or Background, of n points, all 0, with their flags.
void Allocate_Points(Diffraction_Pattern_Type& p, int n, bool sigma, bool background);
// The five reflection arrays of n entries: hkl 000 of phase 1, no vector, position 0.
void Allocate_Reflections(Profile_Info& info, int n);
// The packed code of h, k, l with wavelength 1 and the phase (1 to 16).
int Code_Of(int h, int k, int l, int phase);
bool Indices_Fit(int h, int k, int l);
// Y_Min and Y_Max over the points; with excluded_by, Y_Max from 0 over the points outside its
// excluded regions.
void Intensity_Range(Diffraction_Pattern_Type& p, const Profile_Info* excluded_by);
bool Excluded(const Profile_Info& info, float x);
// " (", h, k, l, ") ph:", phase.
std::string Label_Head(int h, int k, int l, int phase);
// The label of reflection r by its vector index: its wavelength, its propagation vector (with
// lambda_gap before the wavelength) or its contribution kind; false with the message when the
// index names no vector of its phase, or no kind.
bool Reflection_Label(Profile_Info& info, int r, int h, int k, int l, int w, int vectors_total,
                      std::string_view lambda_gap, bool& failed, std::string& message);
// Both limits of every excluded region lowered by the position shift.
void Shift_Regions(Profile_Info& info, const std::array<float, 3>& glb, bool zero_only);

// The layouts of line 2 "# R " and of any line 2 not named by the others.
bool Read_Pair_Distribution(int unit, Diffraction_Pattern_Type& p, Profile_Info& info, bool& failed,
                            std::string& message);
bool Read_General_Columns(int unit, Diffraction_Pattern_Type& p, Profile_Info& info, bool& failed,
                          std::string& message);

}  // namespace bremtok::pendrake::prf
