// Lattice and inversion centre read off a complete operator list.
#include "halvane/symmetry/lattice_from_operators.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/tolerance.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/crystal_system.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

namespace {


// Works out the lattice, inversion centre and crystal system of a group from its rotations and
// translations. Translations are rounded to twelfths, where the halves and thirds of the standard
// centrings become integers that compare exactly. The pure translations give the lattice letter
// and, through Set_Lattice_From_Symbol, the current lattice; the inversions then give the centre,
// and the distinct rotations the crystal system. A failing step returns early through the shared
// error pair, so callers must test Symmetry_Error before using the outputs.
std::array<int, 3> Twelfths_Of(const math3d::Vec3_SP& t)
{
    return {mathgen::Nint(12.0f * t[0]), mathgen::Nint(12.0f * t[1]), mathgen::Nint(12.0f * t[2])};
}

}  // namespace

void Lattice_From_Operators(int& system, int& centring_kind, int& lattice, int n,
                            std::span<const math3d::Mat3_I> rotations, std::span<const math3d::Vec3_SP> translations,
                            text::Fixed_Text<2>& lattice_symbol, math3d::Vec3_SP& centre, char& letter,
                            std::optional<char> given_letter)
{
    system = 0;
    centring_kind = 1;
    lattice = 0;
    lattice_symbol = "";
    centre = {0.0f, 0.0f, 0.0f};
    letter = ' ';
    if (given_letter) letter = *given_letter;
    // A negative n becomes an empty list. The loops below index both spans up to m without a check
    // of their own.
    const int m = std::max(n, 0);
    if (m > static_cast<int>(rotations.size()) || m > static_cast<int>(translations.size())) {
        return Set_Symmetry_Error(" Lattice_From_Operators: more operators than the arrays hold");
    }
    const auto um = static_cast<std::size_t>(m);
    std::vector<math3d::Vec3_SP> list;
    // One of the Max_Lattice_Points places is left for the lattice point at the origin; false
    // means the list is full.
    const auto collect = [&list](const math3d::Vec3_SP& t) {
        if (list.size() == static_cast<std::size_t>(Max_Lattice_Points) - 1) return false;
        list.push_back(t);
        return true;
    };
    const char* const too_many = " Lattice_From_Operators: more than 191 centring translations";

    if (letter == ' ') {
        bool a = false, b = false, c = false, i_flag = false, r = false, other = false;
        for (std::size_t i = 0; i < um; ++i) {
            if (rotations[i] != Identity_Rotation) continue;
            const std::array<int, 3> t = Twelfths_Of(translations[i]);
            if (t == std::array<int, 3>{0, 0, 0}) continue;
            if (!collect(translations[i])) return Set_Symmetry_Error(too_many);
            const auto match = std::find_if(Standard_Centring_Vectors.begin(), Standard_Centring_Vectors.end(),
                                            [&t](const Standard_Centring& s) { return s.twelfths == t; });
            if (match == Standard_Centring_Vectors.end()) {
                other = true;
                continue;
            }
            switch (match->letter) {
                case 'A': a = true; break;
                case 'B': b = true; break;
                case 'C': c = true; break;
                case 'I': i_flag = true; break;
                default: r = true; break;
            }
        }
        // Two face centrings imply the third: (0,1/2,1/2) + (1/2,0,1/2) = (1/2,1/2,1), so two
        // flags are enough for F.
        const bool f = (a ? 1 : 0) + (b ? 1 : 0) + (c ? 1 : 0) >= 2;
        // A letter that would leave out a translation of the list gives the explicit centring.
        const int letters = (f ? 1 : (a ? 1 : 0) + (b ? 1 : 0) + (c ? 1 : 0)) + (i_flag ? 1 : 0) + (r ? 1 : 0);
        if (letters > 1) other = true;
        letter = 'P';
        lattice = 1;
        if (!f) {
            if (a) { letter = 'A'; lattice = 2; }
            if (b) { letter = 'B'; lattice = 3; }
            if (c) { letter = 'C'; lattice = 4; }
            if (i_flag) { letter = 'I'; lattice = 5; }
        }
        if (r) { letter = 'R'; lattice = 6; }
        if (f) { letter = 'F'; lattice = 7; }
        // Z has to be assigned last, so that it overrides a letter that describes only part of the
        // translations.
        if (other) { letter = 'Z'; lattice = 8; }
    } else {
        // A given letter only selects this branch; its value is replaced by P or Z. Operator 1 is
        // passed over as the identity, and no vector is matched with the standard ones: three F
        // translations give Z.
        for (std::size_t i = 1; i < um; ++i) {
            if (rotations[i] != Identity_Rotation) continue;
            if (!collect(translations[i])) return Set_Symmetry_Error(too_many);
        }
        letter = list.empty() ? 'P' : 'Z';
        lattice = list.empty() ? 1 : 8;
    }
    Set_Lattice_From_Symbol(std::string(1, letter), static_cast<int>(list.size()),
                            std::span<const math3d::Vec3_SP>(list));
    // On this return letter and lattice are already set, while system is still 0, centring_kind 1
    // and lattice_symbol blank.
    if (Symmetry_Error) return;

    for (std::size_t i = 0; i < um; ++i) {
        if (rotations[i] != Inversion_Rotation) continue;
        if (Twelfths_Of(translations[i]) == std::array<int, 3>{0, 0, 0}) {
            centring_kind = 2;
        } else if (centring_kind != 2) {
            centring_kind = 0;
            // The centre is the point where x = -x + t, that is t/2: a translation of (1/2,0,0)
            // puts it at (1/4,0,0). Of several such inversions the last one sets it.
            centre = {translations[i][0] / 2.0f, translations[i][1] / 2.0f, translations[i][2] / 2.0f};
        }
    }
    // Drops a centre stored from a translated inversion that was listed before the one at the
    // origin.
    if (centring_kind == 2) centre = {0.0f, 0.0f, 0.0f};

    // The crystal system counts the operations of a reduced list: each rotation once, and of a
    // centric list only the proper ones.
    std::vector<math3d::Mat3_I> distinct;
    bool inversion = false;
    for (std::size_t i = 0; i < um; ++i) {
        if (rotations[i] == Inversion_Rotation) inversion = true;
        // Centring repeats rotations, four times each in an F group, which would inflate the
        // counts of axes.
        if (std::find(distinct.begin(), distinct.end(), rotations[i]) == distinct.end()) distinct.push_back(rotations[i]);
    }
    if (inversion) {
        // In a group with the inversion every improper R has a proper partner -R, so no axis is
        // lost: the 8 rotations of mmm become the 4 of 222.
        std::erase_if(distinct, [](const math3d::Mat3_I& r) { return math3d::Determinant_3x3_I(r) < 0; });
    }
    char family = ' ';
    Crystal_System_From_Rotations(static_cast<int>(distinct.size()), distinct, system, family);
    if (Symmetry_Error) return;
    lattice_symbol = std::string{family, letter};
}

}  // namespace halvane::symmetry
