// Pendrake's HKL generator: the Bragg reflections of a trial cell and space group inside the
// plot's x window, in its x-space, drawn as markers of calculation tool 4 and labelled under the
// pointer; a modeless window varies the cell with sliders while the markers follow.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/crystal/cell_type.h"
#include "kit/kit.h"

namespace bremtok::pendrake {

struct HKLGen_Settings {
    halvane::text::Fixed_Text<30> hkl_spg_symbol = "P b m n";
    halvane::text::Fixed_Text<30> hkl_crystal_system;
    float hkl_a = 5.0f, hkl_b = 5.0f, hkl_c = 5.0f;
    float hkl_alpha = 90.0f, hkl_beta = 90.0f, hkl_gamma = 90.0f;
    std::array<float, 6> hkl_base = {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};
    std::array<float, 6> hkl_div = {200, 200, 200, 200, 200, 200};
    bool hkl_window_open = false;
    halvane::cells::Cell_Type hkl_cell;
    // The x window the list was generated for; generated false until a generation of this window.
    bool generated = false;
    float gen_xmin = 0, gen_xmax = 0;
    // The wavelength (2theta) or dtt1, dtt2 (TOF) of the set-up: the generator's own, so that
    // the pattern keeps the radiation of its file for the other tools.
    float hkl_c1 = 0, hkl_c2 = 0;
};
HKLGen_Settings& HKLGen();
// Parameter k of the settings: 0 a .. 5 gamma.
float& HKLGen_Value(HKLGen_Settings& s, int k);

struct HKLGen_Reflection {
    float pos = 0;
    float top = 0;
    halvane::text::Fixed_Text<30> label;
};
// The list of the last generation; nhkl_gen is its size.
std::vector<HKLGen_Reflection>& HKLGen_List();
inline int nhkl_gen() { return static_cast<int>(HKLGen_List().size()); }

// The s = sin(theta)/lambda range of an x window, or the generation's refusal: c1, c2 are the
// wavelength (2theta) or dtt1, dtt2 (TOF).
bool HKLGen_S_Range(std::string_view xspace, float xmin, float xmax, float c1, float c2, float& smin, float& smax,
                    std::string& message);
// The position of s in the x-space.
float HKLGen_Position(std::string_view xspace, float s, float c1, float c2);
// The reflections of the group and cell (a, b, c, alpha, beta, gamma) with smin <= s <= smax,
// Friedel pairs merged, sorted by s, positions in the x-space; top left 0.
// The group's crystal system and the cell built come back too.
bool HKLGen_Reflections(std::string_view symbol, const std::array<float, 6>& cell, std::string_view xspace, float smin,
                        float smax, float c1, float c2, std::vector<HKLGen_Reflection>& list, std::string& message,
                        std::string& crystal_system, halvane::cells::Cell_Type& built);

// The slider position p of parameter k (0 a .. 5 gamma) as a value: (p / div + 1) base.
float HKLGen_Slider_Value(int k, int p);

// Menu 40154 "HKL Gen": the set-up, then the window in calculation mode with tool 4.
void HKLGen_Open();
void HKLGen_Dialog(bool& failed, std::string& message);
// Its first half: dialog 157 loaded for the x-space and run modal (left loaded); false with the
// message when the x-space has no set-up.
bool Open_HKLGen_Setup(std::string& message);
void HKLGen_Generate(bool& failed, std::string& message);
// With the window open and a list generated, the list made again for the x window now shown when
// that is another (a zoom, an unzoom, a move); a window the cell cannot fill keeps the last list.
void HKLGen_Follow_Window();
void HKLGen_Cell_Fields();
void HKLGen_Put_Cell();
void HKLGen_Reset_Ranges();
// Messages of dialog 156.
void ihand_winhklgen(int kind, const kit::Message& message);

}  // namespace bremtok::pendrake
