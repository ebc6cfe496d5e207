// Compiled-in rows of the chemical and scattering tables, for their set routines only.
//
// The rows are plain constant data written by scripts/make_scattering_tables.py into the
// *_table.cpp files of this folder; the public tables are filled from them on request.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace halvane::scattering::data {

struct Element_Data {
    const char* symbol;
    const char* name;
    std::int32_t z;
    float atomic_weight;
    float covalent_radius;
    float waals_radius;
    float atomic_volume;
    std::array<std::int32_t, 5> oxidation_states;
    std::array<float, 5> ionic_radii;
    float scattering_length;
    float incoherent_cross_section;
    float absorption_cross_section;
};

struct Dispersion_Data {
    const char* symbol;
    std::array<float, 5> dfp;
    std::array<float, 5> dfpp;
};

// The dispersion curves (dispersion_curves_table.cpp, made by scripts/make_dispersion_curves.py):
// per element its stretches, per stretch its source and knots, increasing in wavelength.
struct Dispersion_Curve_Data {
    const char* symbol;
    std::uint16_t first_stretch;
    std::uint16_t stretches;
};

struct Dispersion_Stretch_Data {
    std::uint8_t source;  // 1 Sasaki, 2 Henke, 3 Kissel
    std::uint32_t first_knot;
    std::uint32_t knots;
};

struct Dispersion_Knot_Data {
    double lambda;
    float fp;
    float fpp;
};

struct Xray_Coeff_Data {
    const char* code;
    std::int32_t z;
    std::array<float, 4> a;
    std::array<float, 4> b;
    float c;
};

struct Magnetic_Coeff_Data {
    const char* code;
    std::array<float, 7> coeff;
};

extern const std::array<Element_Data, 108> Element_Rows;
extern const std::array<Dispersion_Data, 98> Dispersion_Rows;
extern const std::array<Dispersion_Curve_Data, 98> Dispersion_Curve_Rows;
extern const std::span<const Dispersion_Stretch_Data> Dispersion_Stretch_Rows;
extern const std::span<const Dispersion_Knot_Data> Dispersion_Knot_Rows;
extern const std::array<Xray_Coeff_Data, 214> Xray_Coeff_Rows;
extern const std::array<Magnetic_Coeff_Data, 119> Magnetic_J0_Rows;
extern const std::array<Magnetic_Coeff_Data, 97> Magnetic_J2_Rows;
extern const std::array<Magnetic_Coeff_Data, 97> Magnetic_J4_Rows;
extern const std::array<Magnetic_Coeff_Data, 39> Magnetic_J6_Rows;

}  // namespace halvane::scattering::data
