// Twin laws of Normix: the TWIN block of the .red file, its listing with the domain matrices,
// the domains that contribute to a reflection and the bisecting angles of the angle test.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "halvane/base/math3d.h"
#include "halvane/base/reading.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::normix {

inline constexpr int Max_Domains = 24;

// A matrix or axis element past this is no twin law's.
inline constexpr halvane::reading::Range Twin_Element_Range{-1.0e4, 1.0e4, "-10000 to 10000"};

struct Twin_Law {
    std::string name;  // 80 characters at most
    int type = 0;
    int nd = 0;
    std::array<halvane::math3d::Mat3_SP, Max_Domains> mat{}, mat_inv{}, rot_mat{};
    std::array<halvane::math3d::Vec3_SP, Max_Domains> rot_axis{};
    std::array<float, Max_Domains> rot_angle{};
    bool ub_given = false, trf_given = false;
    halvane::math3d::Mat3_SP ub{}, trf{}, ub_inv{};
    bool spg_given = false;
    std::string spg_symbol;
    halvane::symmetry::Space_Group_Type spg;
    float lambda = 0.0f;
    float delta = 0.5f;
    bool ended = false;
};

// Reads the block from lines[next] on, up to TWIN_end or the end; next becomes the line after
// it. An item is a line's first word. A value left out or out of its range, a name or symbol
// past its length, an illegal type, a type 4 law (it builds no matrices) or more than 24
// domains give false with the message, which names the file's line (lines[0] is line 1).
bool Read_Twin_Law(std::span<const std::string> lines, std::size_t& next, Twin_Law& law, std::string& message,
                   std::string_view file = {});

// The listing on unit, completing the matrices of types 2 and 3; type 3 without a cell gives
// false with its message.
bool Write_Twin_Law(Twin_Law& law, int unit, const halvane::cells::Cell_Type* cell, std::string& message);

// Builds and lists the space group of the domains; a symbol the builder refuses gives false
// with its message.
bool Set_Twin_Space_Group(Twin_Law& law, int unit, std::string& message);

// Domain indices and flags (1 contributes, 0 not, -1 absent in the domains' group) of h.
void Twin_Domains_Of_Hkl(const Twin_Law& law, const halvane::math3d::Vec3_SP& h, const std::array<float, 4>& observed,
                         std::array<halvane::math3d::Vec3_SP, Max_Domains>& hkl_dom,
                         std::array<int, Max_Domains>& dom_flag);

// Two-theta, omega, chi and phi of UB h at the wavelength; geometry code 2 turns chi and phi.
// Outside the resolution sphere: the message on the console and zeros.
std::array<float, 4> Get_Bisecting_Angles(const halvane::math3d::Mat3_SP& ub, const halvane::math3d::Vec3_SP& h,
                                          float wavelength, int geometry);

}  // namespace bremtok::normix
