// The resolution-file dialog: a file of constant-wavelength, time-of-flight or table kind made,
// loaded and saved; the kind a file's first line names, which the template dialog reads too.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/reading.h"

#include "kit/kit.h"

namespace bremtok::editor {

inline constexpr std::size_t Irf_Line_Length = 150;
inline constexpr int Irf_Max_Rows = 2;
inline constexpr int Irf_Max_Table = 60;

// What one file holds, each keyword with its flag. THRG and TOFRG share their range.
struct Irf_Store {
    std::string title;
    bool jobt_on = false, prof_on = false, wave_on = false, geom_on = false, thrg_on = false, cthm_on = false,
         rkk_on = false, asym_on = false, uvw_on = false, twoth_on = false, tofrg_on = false, d2tof_on = false,
         sigma_on = false, gamma_on = false, d2tot_on = false, alfbe_on = false, alfbt_on = false;
    int jobt = 0;
    int prof = 0;
    std::array<float, 3> shapes{}, wave{}, range{}, sigma{}, gamma{};
    int geom = 0;
    float geom_value = 0.0f, cthm = 0.0f, rkk = 0.0f, twoth = 0.0f;
    std::array<float, 2> asym{}, d2tof{};
    int uvw_rows = 0;
    std::array<std::array<float, 6>, Irf_Max_Rows> uvw{};
    std::array<float, 4> d2tot{}, alfbe{}, alfbt{};
    int points = 0;  // the table's count, never beyond the points stored
    int stored = 0;
    std::array<std::array<float, 3>, Irf_Max_Table> table{};
};

// The kind the first line names after its lower-case word "ireso", else 0.
int Resolution_Kind_Of(std::string_view first_line);
// The same for the file named exactly so (0 when it cannot be read).
int Get_Resolution_Kind(const std::string& file);

// The lines a save writes for the kind.
std::vector<std::string> Resolution_Lines(const Irf_Store& store, int ireso);
// A file read back for the kind (its first line is the title): "" when it reads, else the refusal,
// naming the file, the line and the word (a file without a first line, a line past 150
// characters, a value that is none or left out).
std::string Read_Resolution_Lines(const halvane::reading::Text_File& file, int ireso, Irf_Store& store);

// The dialog's file saved as name.irf (a box says why when nothing is written), loaded from
// name.irf into the dialog for the kind its first line names (a box, the form as it was, for a
// file of no text).
bool Save_Resolution_File(const std::string& name);
bool Load_Resolution_File(const std::string& name);

// The dialog shown (its pages set for a kind as the spinner sets them), served to its Exit.
void Show_Resolution_Dialog();
void Serve_Resolution_Dialog();
// One message of the dialog answered; true at its Exit.
bool Answer_Resolution_Dialog(int kind, const kit::Message& m);
void Resolution_File_Dialog();

}  // namespace bremtok::editor
