// The viewer's element display defaults, in atomic-number order (alpha is always 1).
// Written by scripts/make_viewer_element_defaults.py: change the rows there.
#include "viewer/element_defaults.h"

#include <array>

#include "halvane/base/fixed_text.h"

namespace bremtok::vistrom {

namespace {

struct Element_Row {
    const char* symbol;
    float rgb[3];
    float radius;
};

constexpr std::array<Element_Row, 86> Rows{{
    {"H ", {0.8f, 0.8f, 0.8f}, 0.37f},
    {"He", {0.8f, 0.8f, 0.8f}, 0.32f},
    {"Li", {0.8f, 0.2f, 0.45f}, 0.9f},
    {"Be", {0.1f, 0.5f, 0.65f}, 0.5f},
    {"B ", {0.4f, 0.9f, 0.25f}, 0.32f},
    {"C ", {0.6f, 0.6f, 0.6f}, 0.77f},
    {"N ", {0.2f, 0.7f, 0.2f}, 0.75f},
    {"O ", {0.8f, 0.1f, 0.1f}, 1.26f},
    {"F ", {0.23f, 0.23f, 0.89f}, 1.18f},
    {"Ne", {0.5f, 0.5f, 0.5f}, 0.38f},
    {"Na", {0.7f, 0.7f, 0.15f}, 1.21f},
    {"Mg", {0.7f, 0.0f, 0.74f}, 0.86f},
    {"Al", {0.0f, 0.4f, 0.94f}, 0.6f},
    {"Si", {0.5f, 0.5f, 0.24f}, 1.11f},
    {"P ", {0.0f, 0.56f, 0.14f}, 1.06f},
    {"S ", {0.9f, 0.9f, 0.05f}, 1.84f},
    {"Cl", {0.05f, 0.9f, 0.1f}, 1.67f},
    {"Ar", {0.5f, 0.5f, 0.5f}, 0.71f},
    {"K ", {0.1f, 0.7f, 0.23f}, 1.52f},
    {"Ca", {0.75f, 0.1f, 0.74f}, 1.2f},
    {"Sc", {0.78f, 0.98f, 0.24f}, 0.95f},
    {"Ti", {0.28f, 0.38f, 0.48f}, 0.74f},
    {"V ", {0.68f, 0.22f, 0.11f}, 0.81f},
    {"Cr", {0.18f, 0.45f, 0.87f}, 0.75f},
    {"Mn", {0.68f, 0.07f, 0.68f}, 0.81f},
    {"Fe", {0.62f, 0.31f, 0.01f}, 0.75f},
    {"Co", {0.78f, 0.18f, 0.28f}, 0.78f},
    {"Ni", {0.28f, 0.68f, 0.81f}, 0.7f},
    {"Cu", {0.05f, 0.05f, 0.59f}, 0.7f},
    {"Zn", {0.85f, 0.15f, 0.59f}, 0.88f},
    {"Ga", {0.05f, 0.15f, 0.49f}, 0.69f},
    {"Ge", {0.45f, 0.45f, 0.49f}, 1.22f},
    {"As", {0.75f, 0.75f, 0.79f}, 1.19f},
    {"Se", {0.95f, 0.15f, 0.59f}, 1.98f},
    {"Br", {0.45f, 0.75f, 0.19f}, 1.95f},
    {"Kr", {0.95f, 0.65f, 0.89f}, 0.88f},
    {"Rb", {0.55f, 0.05f, 0.59f}, 1.7f},
    {"Sr", {0.75f, 0.65f, 0.29f}, 1.35f},
    {"Y ", {0.85f, 0.65f, 0.59f}, 1.09f},
    {"Zr", {0.95f, 0.15f, 0.89f}, 0.86f},
    {"Nb", {0.15f, 0.35f, 0.59f}, 0.82f},
    {"Mo", {0.45f, 0.55f, 0.39f}, 0.78f},
    {"Tc", {0.45f, 0.15f, 0.69f}, 0.72f},
    {"Ru", {0.35f, 0.95f, 0.19f}, 0.76f},
    {"Rh", {0.75f, 0.15f, 0.19f}, 0.74f},
    {"Pd", {0.85f, 0.15f, 0.39f}, 0.9f},
    {"Ag", {0.95f, 0.15f, 0.79f}, 1.08f},
    {"Cd", {0.05f, 0.15f, 0.89f}, 1.09f},
    {"In", {0.05f, 0.65f, 0.79f}, 0.94f},
    {"Sn", {0.05f, 0.85f, 0.49f}, 1.41f},
    {"Sb", {0.25f, 0.85f, 0.79f}, 1.38f},
    {"Te", {0.15f, 0.45f, 0.39f}, 2.21f},
    {"I ", {0.75f, 0.85f, 0.19f}, 2.06f},
    {"Xe", {0.05f, 0.45f, 0.59f}, 1.08f},
    {"Cs", {0.15f, 0.35f, 0.59f}, 1.85f},
    {"Ba", {0.65f, 0.65f, 0.59f}, 1.52f},
    {"La", {0.85f, 0.05f, 0.89f}, 1.4f},
    {"Ce", {0.95f, 0.05f, 0.29f}, 1.3f},
    {"Pr", {0.05f, 0.95f, 0.59f}, 1.2f},
    {"Nd", {0.15f, 0.15f, 0.89f}, 1.18f},
    {"Pm", {0.45f, 0.45f, 0.59f}, 1.17f},
    {"Sm", {0.25f, 0.85f, 0.09f}, 1.15f},
    {"Eu", {0.85f, 0.15f, 0.59f}, 1.25f},
    {"Gd", {0.15f, 0.75f, 0.19f}, 1.13f},
    {"Tb", {0.55f, 0.55f, 0.59f}, 1.12f},
    {"Dy", {0.85f, 0.85f, 0.06f}, 1.1f},
    {"Ho", {0.35f, 0.45f, 0.59f}, 1.1f},
    {"Er", {0.45f, 0.75f, 0.59f}, 1.08f},
    {"Tm", {0.75f, 0.15f, 0.09f}, 1.07f},
    {"Yb", {0.12f, 0.65f, 0.49f}, 1.15f},
    {"Lu", {0.85f, 0.85f, 0.59f}, 1.05f},
    {"Hf", {0.95f, 0.35f, 0.69f}, 0.85f},
    {"Ta", {0.55f, 0.15f, 0.59f}, 0.83f},
    {"W ", {0.75f, 0.95f, 0.79f}, 0.76f},
    {"Re", {0.55f, 0.45f, 0.59f}, 0.72f},
    {"Os", {0.85f, 0.95f, 0.59f}, 0.7f},
    {"Ir", {0.05f, 0.05f, 0.59f}, 0.76f},
    {"Pt", {0.55f, 0.05f, 0.59f}, 0.82f},
    {"Au", {0.55f, 0.45f, 0.59f}, 1.0f},
    {"Hg", {0.45f, 0.45f, 0.59f}, 1.16f},
    {"Tl", {0.15f, 0.05f, 0.59f}, 1.48f},
    {"Pb", {0.05f, 0.75f, 0.59f}, 1.33f},
    {"Bi", {0.85f, 0.65f, 0.59f}, 1.46f},
    {"Po", {0.35f, 0.35f, 0.59f}, 1.08f},
    {"At", {0.15f, 0.65f, 0.89f}, 0.76f},
    {"Rn", {0.35f, 0.35f, 0.59f}, 1.2f},
}};

// The two-character symbol as a whole: the row's own, or it in upper case.
const Element_Row* Find(std::string_view symbol) {
    const text::Fixed_Text<2> s = symbol;
    const std::string_view given = s;
    for (const Element_Row& row : Rows) {
        const std::string_view own(row.symbol, 2);
        if (given == own) return &row;
        if (given[0] == own[0] && own[1] != ' ' && given[1] == static_cast<char>(own[1] - 'a' + 'A')) return &row;
    }
    return nullptr;
}

}  // namespace

Rgba Default_Element_Colour(std::string_view symbol) {
    const Element_Row* row = Find(symbol);
    if (!row) return {0.5f, 0.5f, 0.5f, 1.0f};
    return {row->rgb[0], row->rgb[1], row->rgb[2], 1.0f};
}

float Default_Element_Radius(std::string_view symbol) {
    const Element_Row* row = Find(symbol);
    return row ? row->radius : 1.0f;
}

}  // namespace bremtok::vistrom
