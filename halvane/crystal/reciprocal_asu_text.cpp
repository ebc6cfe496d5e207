// Region texts of the reciprocal asymmetric unit, chosen by group number or Laue class.
#include "halvane/crystal/reciprocal_asu_text.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "halvane/base/error_pair.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_type.h"

namespace halvane::reflections {

namespace {

// Picks one of fourteen fixed texts for a space group's reciprocal asymmetric unit and writes it
// under a title. Write_Hkl_Asu_Text goes by group number when that lies within 1..230 and by the
// Laue class text otherwise; only the second path can fail, and it does so before anything is
// written. Both paths return views of the constants below, which last for the whole program, so no
// text is copied until it is padded for output.
constexpr std::size_t Region_Length = 110;

constexpr std::string_view Triclinic = "hkl: l >=0    hk0: h >=0    0k0: k >=0";
constexpr std::string_view Monoclinic_b = "hkl: k >=0, l >=0   hk0: h >=0";
constexpr std::string_view Monoclinic_c = "hkl: k >=0, l >=0   h0l: h >=0";
constexpr std::string_view Monoclinic_a = "hkl: h >=0, l >=0   0kl: l >=0";
constexpr std::string_view Orthorhombic = "hkl: h >=0, k >=0, l >=0";
constexpr std::string_view Tetragonal_4m = "hkl: h >=0, l >=0 with k >=0 if h =0 and k >0 if h >0";
constexpr std::string_view Tetragonal_4mmm = "hkl: h >=0, k >=0, l >=0 and h >=k";
constexpr std::string_view Trigonal_3 = "hkl: h+k>0, l>0    hk0: h>0, k>=0";
constexpr std::string_view Trigonal_31m = "hkl: h >=0, h >=k >0   and  h0l: h >=0, l >=0";
constexpr std::string_view Trigonal_3m = "hkl: h >=0  h >=k  and   hhl: h >=0, l >=0";
constexpr std::string_view Hexagonal_6m = "hkl: h > 0, k > 0, l >=0   and  0kl: k >=0, l >=0";
constexpr std::string_view Hexagonal_6mmm = "hkl: h >=0, k >=0, l >=0 with h >=k";
constexpr std::string_view Cubic_m3 = "hkl: h > l, k > l, l >=0  and   hkk: k >=0, h >=k";
constexpr std::string_view Cubic_m3m = "hkl: h >=0, k >=0, l >=0 with h >=k  and k >=l";

// The unique axis of a monoclinic setting: the first of its first two characters after
// leading blanks, or the one after a leading "-".
std::string_view Monoclinic_Region(const symmetry::Space_Group_Type& spg)
{
    const std::string first_two = text::Adjust_Left(std::string_view(spg.Setting_Choice.value).substr(0, 2));
    // "-c1" is cut to "-c" and gives c, while "b1" gives b. A digit or a blank matches neither
    // test below and falls through to the b text.
    const char letter = first_two[0] == '-' ? first_two[1] : first_two[0];
    if (letter == 'c') return Monoclinic_c;
    if (letter == 'a') return Monoclinic_a;
    return Monoclinic_b;
}

// Each bound relies on the returns above it, so the order must stay ascending. The caller ensures
// 1..230: a 0 would come out as triclinic and a 231 as cubic.
std::string_view Region_By_Number(const symmetry::Space_Group_Type& spg)
{
    const int n = spg.Spg_Number;
    if (n <= 2) return Triclinic;
    if (n <= 15) return Monoclinic_Region(spg);
    if (n <= 74) return Orthorhombic;
    if (n <= 88) return Tetragonal_4m;
    if (n <= 142) return Tetragonal_4mmm;
    if (n <= 148) return Trigonal_3;
    if (n <= 167) {
        // The two kinds interleave (149 is listed, 150 is not, 151 is), so a list is needed
        // instead of a bound. 160 is not in it and gets Trigonal_3m.
        constexpr std::array<int, 7> first_kind = {149, 151, 153, 157, 159, 162, 163};
        return std::ranges::find(first_kind, n) != first_kind.end() ? Trigonal_31m : Trigonal_3m;
    }
    if (n <= 176) return Hexagonal_6m;
    if (n <= 194) return Hexagonal_6mmm;
    if (n <= 206) return Cubic_m3;
    return Cubic_m3m;
}

// Empty when the class is none of the twelve.
std::string_view Region_By_Laue_Class(const symmetry::Space_Group_Type& spg)
{
    struct Entry {
        std::string_view laue, region;
    };
    // Keys carry trailing blanks up to five characters because the comparison is exact: "mmm"
    // without its two blanks would not match.
    constexpr std::array<Entry, 12> classes = {{
        {"-1   ", Triclinic},
        {"2/m  ", Monoclinic_b},
        {"mmm  ", Orthorhombic},
        {"4/m  ", Tetragonal_4m},
        {"4/mmm", Tetragonal_4mmm},
        {"-3   ", Trigonal_3},
        {"-3m  ", Trigonal_3m},
        {"-31m ", Trigonal_31m},
        {"6/m  ", Hexagonal_6m},
        {"6/mmm", Hexagonal_6mmm},
        {"m-3  ", Cubic_m3},
        {"m-3m ", Cubic_m3m},
    }};
    for (const Entry& e : classes)
        if (spg.Laue_Class.value == e.laue) return e.region;
    // No region text is empty, so an empty view can only mean an unknown class.
    return {};
}

}  // namespace

void Write_Hkl_Asu_Text(const symmetry::Space_Group_Type& spg, std::optional<int> unit)
{
    const std::string label = " [" + spg.Laue_Class.value + "]  ";
    std::string_view region;
    // A number in range wins even if Laue_Class disagrees, though the label still shows
    // Laue_Class.
    if (spg.Spg_Number >= 1 && spg.Spg_Number <= 230) {
        region = Region_By_Number(spg);
    } else {
        region = Region_By_Laue_Class(spg);
        if (region.empty()) {
            Set_Error(Reflection_Error, Reflection_Error_Message, " SpaceGroup Laue Wrong");
            return;
        }
    }
    const int u = unit.value_or(io::Console_Out);
    io::Write_Formatted(u, "(a)", {" => Reciprocal Asymmetric Unit "});
    io::Write_Formatted(u, "(3x,a,a)", {label, text::Pad(region, Region_Length)});
}

}  // namespace halvane::reflections
