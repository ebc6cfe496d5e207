// The role of every refined parameter for each phase in each pattern: which peak quantity it acts
// on, found once per cycle from the parameter numbers of the phase's and the pattern's slots, so
// that the per-point routines pick a profile derivative per parameter without any search.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// What a parameter acts on. The per-point routine turns a role into its derivative factor by the
// path of the profile code (and, for the split and three-peak shapes, by the side of the peak).
enum class Param_Role : std::uint8_t {
    Intensity = 0,  // scale, structure, orientation, absorption, background: factor 1
    Width_UVW,      // slots 3 to 5
    Width_Lam2,     // slots 43 to 45 (second wavelength)
    Width_Right,    // slots 46 to 48 (right-hand width of the split profile)
    Strain,         // slots 18 to 32
    G_Size,         // slot 34
    X_Tan,          // slot 15
    Y_Cos,          // slot 16
    Eta,            // slot 17 (EtaPV, MPears)
    Lor_Str,        // slot 33
    Size,           // slots 51 to 59 (when the phase has a size model)
    Cell,           // slots 6 to 11 and the propagation-vector components: the Bragg angle
                    // through 1/d^2, and with it the widths, mixing, asymmetry and F^2
    Position,       // Zero, SyCos, SySin, slots 95 to 97, 38 to 40, 64 to 84
    Param_41,       // SL_asym / Shp1 / the side-peak offset of the three-peak shape
    Param_42,       // DL_asym / Shp2 / the side-peak weight of the three-peak shape
    Asym_Fa,        // Asym1, Asym3 (slots 14, 36)
    Asym_Fb,        // Asym2, Asym4 (slots 35, 37)
    Eta_Right,      // slot 49
    X_Right,        // slot 50
    Wavelength,     // the wavelength term: the Bragg angle at fixed 1/d^2 (no F^2 path)
    // Time of flight (the Position role is the time of flight of the peak there).
    Sigma2,         // Sig-2, Sig-1, Sig-0, Z1: the Gaussian variance
    Lor_Width,      // Gam-2, Gam-1, Gam-0, LStr and the size slots: the Lorentzian FWHM (also X, Y
                    // and the size slots of an energy pattern of code 7)
    Tof_Alpha,      // the rise coefficient
    Tof_Beta,       // the decay coefficient
    Tof_Kappa,      // the moderator constant of the Ikeda-Carpenter shape
    Spacing,        // the cell and propagation vectors: d, and with it position, widths, rates and F^2
    Tof_Cross,      // Xcross, Wcross: the epithermal-thermal weight, and with it position and rates
    Conversion,     // Dtt1 of a time-of-flight (not code 10) or energy pattern: the position, the
                    // energy widths and the strain variance, whose scale follows Dtt1
};

// How the per-point routine forms the profile derivatives of a phase.
enum class Profile_Path : std::uint8_t {
    None,   // no table (the phase does not contribute, or a time-of-flight pattern)
    TCH,    // Thompson-Cox-Hastings widths with the axial-divergence shape (code 7, energy patterns)
    PV,     // pseudo-Voigt of Caglioti width with the axial-divergence shape (code 12)
    Other,  // the shapes of Profile_Function codes 0 to 6, 8 to 11, 13 on 2theta patterns
    TOF,    // time-of-flight patterns
    Energy, // energy-dispersive patterns
};

// Roles of parameters 1..NPAR (index q - 1), with the asymmetry rules applied (the peak lies at
// or below AsyLim) and without them; the special-reflection slots are per reflection.
struct Param_Role_Table {
    Profile_Path Path = Profile_Path::None;
    Integer Code = 0;  // the profile code of the phase in the pattern
    bool Cell_Refined = false;   // some parameter has the Cell role (F^2 then needs its slope)
    bool Angle_Refined = false;  // some parameter has the Cell or the Wavelength role
    Cell_Chain Chain{};          // d(A..F)/d(direct cell) of the phase in the pattern this cycle
    std::vector<Param_Role> Asym_On, Asym_Off;
};

// Builds the tables of every contributing phase in every active powder pattern (once per cycle).
void Build_Parameter_Roles();

// The table of the phase in the pattern (an empty one with Path None when it was not built).
const Param_Role_Table& Parameter_Roles(Integer phase, Integer pattern);

// The five parameters of a special reflection whose slots start at `first_slot` and their roles
// by the path (0 for a slot that is not refined); a parameter the asymmetry rules decided keeps
// that role when the asymmetry applies.
struct Special_Roles {
    std::array<Integer, 5> Param{};
    std::array<Param_Role, 5> Role{};
};
Special_Roles Special_Reflection_Roles(const Param_Role_Table& table, Integer phase, Integer pattern,
                                       Integer first_slot, bool asym_on);

}  // namespace bremtok::engine
