// The viewer's element display defaults, in atomic-number order (alpha is always 1).
// Written by scripts/make_viewer_element_defaults.py: change the rows there.
#include "viewer/element_defaults.h"

#include <array>

#include "halvane/base/fixed_text.h"

namespace bremtok::vistrom {

namespace {

// Gives a default colour and radius for a chemical symbol from a fixed table of 86 rows, hydrogen
// to radon. Both public functions go through Find, which scans the rows in order and returns the
// matching one or null, and each supplies its own fallback for null. Nothing changes at run time,
// so the calls may come in any order.
struct Element_Row {
    // Exactly two characters, a one-letter symbol with a trailing blank, because Find reads two
    // characters of it.
    const char* symbol;
    float rgb[3];
    float radius;
};

// The size is part of the type: a further row needs a larger number here, and with fewer rows the
// rest would have a null symbol, from which Find would read. The second letter has to be lower
// case or a blank, as Find computes its capital.
constexpr std::array<Element_Row, 86> Rows{{
    {"H ", {0.8f, 0.8f, 0.8f}, 0.25f},
    {"He", {0.8f, 0.8f, 0.8f}, 0.31f},
    {"Li", {0.8f, 0.2f, 0.45f}, 1.45f},
    {"Be", {0.1f, 0.5f, 0.65f}, 1.05f},
    {"B ", {0.4f, 0.9f, 0.25f}, 0.85f},
    {"C ", {0.6f, 0.6f, 0.6f}, 0.7f},
    {"N ", {0.2f, 0.7f, 0.2f}, 0.65f},
    {"O ", {0.8f, 0.1f, 0.1f}, 0.6f},
    {"F ", {0.23f, 0.23f, 0.89f}, 0.5f},
    {"Ne", {0.5f, 0.5f, 0.5f}, 0.38f},
    {"Na", {0.7f, 0.7f, 0.15f}, 1.8f},
    {"Mg", {0.7f, 0.0f, 0.74f}, 1.5f},
    {"Al", {0.0f, 0.4f, 0.94f}, 1.25f},
    {"Si", {0.5f, 0.5f, 0.24f}, 1.1f},
    {"P ", {0.0f, 0.56f, 0.14f}, 1.0f},
    {"S ", {0.9f, 0.9f, 0.05f}, 1.0f},
    {"Cl", {0.05f, 0.9f, 0.1f}, 1.0f},
    {"Ar", {0.5f, 0.5f, 0.5f}, 0.71f},
    {"K ", {0.1f, 0.7f, 0.23f}, 2.2f},
    {"Ca", {0.75f, 0.1f, 0.74f}, 1.8f},
    {"Sc", {0.78f, 0.98f, 0.24f}, 1.6f},
    {"Ti", {0.28f, 0.38f, 0.48f}, 1.4f},
    {"V ", {0.68f, 0.22f, 0.11f}, 1.35f},
    {"Cr", {0.18f, 0.45f, 0.87f}, 1.4f},
    {"Mn", {0.68f, 0.07f, 0.68f}, 1.4f},
    {"Fe", {0.62f, 0.31f, 0.01f}, 1.4f},
    {"Co", {0.78f, 0.18f, 0.28f}, 1.35f},
    {"Ni", {0.28f, 0.68f, 0.81f}, 1.35f},
    {"Cu", {0.05f, 0.05f, 0.59f}, 1.35f},
    {"Zn", {0.85f, 0.15f, 0.59f}, 1.35f},
    {"Ga", {0.05f, 0.15f, 0.49f}, 1.3f},
    {"Ge", {0.45f, 0.45f, 0.49f}, 1.25f},
    {"As", {0.75f, 0.75f, 0.79f}, 1.15f},
    {"Se", {0.95f, 0.15f, 0.59f}, 1.15f},
    {"Br", {0.45f, 0.75f, 0.19f}, 1.15f},
    {"Kr", {0.95f, 0.65f, 0.89f}, 0.88f},
    {"Rb", {0.55f, 0.05f, 0.59f}, 2.35f},
    {"Sr", {0.75f, 0.65f, 0.29f}, 2.0f},
    {"Y ", {0.85f, 0.65f, 0.59f}, 1.8f},
    {"Zr", {0.95f, 0.15f, 0.89f}, 1.55f},
    {"Nb", {0.15f, 0.35f, 0.59f}, 1.45f},
    {"Mo", {0.45f, 0.55f, 0.39f}, 1.45f},
    {"Tc", {0.45f, 0.15f, 0.69f}, 1.35f},
    {"Ru", {0.35f, 0.95f, 0.19f}, 1.3f},
    {"Rh", {0.75f, 0.15f, 0.19f}, 1.35f},
    {"Pd", {0.85f, 0.15f, 0.39f}, 1.4f},
    {"Ag", {0.95f, 0.15f, 0.79f}, 1.6f},
    {"Cd", {0.05f, 0.15f, 0.89f}, 1.55f},
    {"In", {0.05f, 0.65f, 0.79f}, 1.55f},
    {"Sn", {0.05f, 0.85f, 0.49f}, 1.45f},
    {"Sb", {0.25f, 0.85f, 0.79f}, 1.45f},
    {"Te", {0.15f, 0.45f, 0.39f}, 1.4f},
    {"I ", {0.75f, 0.85f, 0.19f}, 1.4f},
    {"Xe", {0.05f, 0.45f, 0.59f}, 1.08f},
    {"Cs", {0.15f, 0.35f, 0.59f}, 2.6f},
    {"Ba", {0.65f, 0.65f, 0.59f}, 2.15f},
    {"La", {0.85f, 0.05f, 0.89f}, 1.95f},
    {"Ce", {0.95f, 0.05f, 0.29f}, 1.85f},
    {"Pr", {0.05f, 0.95f, 0.59f}, 1.85f},
    {"Nd", {0.15f, 0.15f, 0.89f}, 1.85f},
    {"Pm", {0.45f, 0.45f, 0.59f}, 1.85f},
    {"Sm", {0.25f, 0.85f, 0.09f}, 1.85f},
    {"Eu", {0.85f, 0.15f, 0.59f}, 1.85f},
    {"Gd", {0.15f, 0.75f, 0.19f}, 1.8f},
    {"Tb", {0.55f, 0.55f, 0.59f}, 1.75f},
    {"Dy", {0.85f, 0.85f, 0.06f}, 1.75f},
    {"Ho", {0.35f, 0.45f, 0.59f}, 1.75f},
    {"Er", {0.45f, 0.75f, 0.59f}, 1.75f},
    {"Tm", {0.75f, 0.15f, 0.09f}, 1.75f},
    {"Yb", {0.12f, 0.65f, 0.49f}, 1.75f},
    {"Lu", {0.85f, 0.85f, 0.59f}, 1.75f},
    {"Hf", {0.95f, 0.35f, 0.69f}, 1.55f},
    {"Ta", {0.55f, 0.15f, 0.59f}, 1.45f},
    {"W ", {0.75f, 0.95f, 0.79f}, 1.35f},
    {"Re", {0.55f, 0.45f, 0.59f}, 1.35f},
    {"Os", {0.85f, 0.95f, 0.59f}, 1.3f},
    {"Ir", {0.05f, 0.05f, 0.59f}, 1.35f},
    {"Pt", {0.55f, 0.05f, 0.59f}, 1.35f},
    {"Au", {0.55f, 0.45f, 0.59f}, 1.35f},
    {"Hg", {0.45f, 0.45f, 0.59f}, 1.5f},
    {"Tl", {0.15f, 0.05f, 0.59f}, 1.9f},
    {"Pb", {0.05f, 0.75f, 0.59f}, 1.8f},
    {"Bi", {0.85f, 0.65f, 0.59f}, 1.6f},
    {"Po", {0.35f, 0.35f, 0.59f}, 1.9f},
    {"At", {0.15f, 0.65f, 0.89f}, 1.5f},
    {"Rn", {0.35f, 0.35f, 0.59f}, 1.2f},
}};

// The two-character symbol as a whole: the row's own, or it in upper case.
const Element_Row* Find(std::string_view symbol) {
    // Brings the input to the width of the rows, so that "H" compares equal to "H ". It also
    // ensures that given[1] exists for a one-letter input.
    const text::Fixed_Text<2> s = symbol;
    const std::string_view given = s;
    for (const Element_Row& row : Rows) {
        const std::string_view own(row.symbol, 2);
        if (given == own) return &row;
        // For "FE" the row "Fe" matches, since 'e' - 'a' + 'A' is 'E'. The first letter must be a
        // capital as in the row, so "fe" finds nothing. One-letter symbols are left to the exact
        // test, as a blank has no capital. "CO" passes the carbon row and is taken as cobalt.
        if (given[0] == own[0] && own[1] != ' ' && given[1] == static_cast<char>(own[1] - 'a' + 'A')) return &row;
    }
    return nullptr;
}

}  // namespace

Rgba Default_Element_Colour(std::string_view symbol) {
    const Element_Row* row = Find(symbol);
    // Mid grey for a symbol not in the table, such as "U", which lies past the last row.
    if (!row) return {0.5f, 0.5f, 0.5f, 1.0f};
    return {row->rgb[0], row->rgb[1], row->rgb[2], 1.0f};
}

float Default_Element_Radius(std::string_view symbol) {
    const Element_Row* row = Find(symbol);
    // "Cs" gives 2.6 and an unknown symbol 1, so the result is positive and can serve as a scale
    // factor.
    return row ? row->radius : 1.0f;
}

}  // namespace bremtok::vistrom
