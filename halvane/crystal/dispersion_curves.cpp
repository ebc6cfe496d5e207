// Interpolation in the compiled-in dispersion curves.
#include "halvane/crystal/dispersion_curves.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/crystal/scattering_table_data.h"

namespace halvane::scattering {

namespace {

using data::Dispersion_Knot_Data;
using data::Dispersion_Stretch_Data;

// Finds an element's curve by number or symbol and interpolates both corrections at one
// wavelength. The tables are nested: a curve row points to a run of stretches, and a stretch
// points to a run of knots and carries a source code. The look-up by symbol turns the symbol into
// a 1-based row and hands over to the numeric one, which picks the stretch, interpolates in it and
// sets the Outside flag.
Dispersion_Source Source_Of(std::uint8_t s)
{
    switch (s) {
        case 1: return Dispersion_Source::Sasaki;
        case 2: return Dispersion_Source::Henke;
        case 3: return Dispersion_Source::Kissel;
        default: return Dispersion_Source::None;
    }
}

std::span<const Dispersion_Knot_Data> Knots_Of(const Dispersion_Stretch_Data& s)
{
    return data::Dispersion_Knot_Rows.subspan(s.first_knot, s.knots);
}

// Needs the knots in increasing order of wavelength. Outside their range the value of the end knot
// is held, not extrapolated.
Dispersion_Value Interpolated(std::span<const Dispersion_Knot_Data> k, double lambda, std::uint8_t source)
{
    Dispersion_Value v;
    v.Source = Source_Of(source);
    if (k.empty()) return v;
    if (lambda <= k.front().lambda) {
        v.Fp = k.front().fp;
        v.Fpp = k.front().fpp;
        return v;
    }
    if (lambda >= k.back().lambda) {
        v.Fp = k.back().fp;
        v.Fpp = k.back().fpp;
        return v;
    }
    // The two end tests above guarantee a knot on both sides, so hi and hi - 1 are valid. With
    // knots at 1.0, 1.5 and 2.0, lambda = 1.5 gives b = 2.0 and a = 1.5, hence t = 0.
    const auto hi = std::upper_bound(k.begin(), k.end(), lambda,
                                     [](double w, const Dispersion_Knot_Data& d) { return w < d.lambda; });
    const Dispersion_Knot_Data& b = *hi;
    const Dispersion_Knot_Data& a = *(hi - 1);
    const double width = static_cast<double>(b.lambda) - a.lambda;
    const double t = width > 0.0 ? (lambda - a.lambda) / width : 1.0;
    v.Fp = static_cast<float>(a.fp + t * (static_cast<double>(b.fp) - a.fp));
    v.Fpp = static_cast<float>(a.fpp + t * (static_cast<double>(b.fpp) - a.fpp));
    return v;
}

}  // namespace

Dispersion_Value Dispersion_At_Wavelength(int z, double lambda)
{
    // Written as a negated comparison so that a NaN wavelength is refused too.
    if (z < 1 || z > static_cast<int>(data::Dispersion_Curve_Rows.size()) || !(lambda > 0.0)) return {};
    const data::Dispersion_Curve_Data& c = data::Dispersion_Curve_Rows[static_cast<std::size_t>(z - 1)];
    if (c.stretches == 0) return {};
    const auto stretches = data::Dispersion_Stretch_Rows.subspan(c.first_stretch, c.stretches);
    // The first stretch that reaches lambda: a shared end belongs to the shorter wavelengths'.
    const Dispersion_Stretch_Data* s = &stretches.back();
    // A wavelength in a gap between two stretches goes to the later one and takes its first knot's
    // value; one beyond them all keeps the last stretch set above.
    for (const Dispersion_Stretch_Data& t : stretches)
        if (lambda <= Knots_Of(t).back().lambda) {
            s = &t;
            break;
        }
    Dispersion_Value v = Interpolated(Knots_Of(*s), lambda, s->source);
    // Judged against the common range, not this element's own knots; 0.1 and 5.0 themselves count
    // as inside.
    v.Outside = lambda < Dispersion_First_Lambda || lambda > Dispersion_Last_Lambda;
    return v;
}

int Dispersion_Row_Of_Symbol(std::string_view symbol)
{
    const std::string_view sym = text::Trimmed(symbol);
    if (sym.empty() || sym.size() > 2) return 0;
    for (std::size_t i = 0; i < data::Dispersion_Curve_Rows.size(); ++i) {
        const std::string_view row = text::Trimmed(data::Dispersion_Curve_Rows[i].symbol);
        if (row.size() != sym.size()) continue;
        bool same = true;
        // Only the caller's letter is lowered, so the table symbols must be in lower case.
        for (std::size_t j = 0; j < sym.size() && same; ++j) same = text::To_Lower(sym[j]) == row[j];
        if (same) return static_cast<int>(i + 1);
    }
    return 0;
}

Dispersion_Value Dispersion_At_Wavelength(std::string_view symbol, double lambda)
{
    const int z = Dispersion_Row_Of_Symbol(symbol);
    return z == 0 ? Dispersion_Value{} : Dispersion_At_Wavelength(z, lambda);
}

std::string_view Dispersion_Source_Name(Dispersion_Source source)
{
    switch (source) {
        case Dispersion_Source::Sasaki: return "Sasaki (1989), Cromer-Liberman";
        case Dispersion_Source::Henke: return "Henke, Gullikson & Davis (1993)";
        case Dispersion_Source::Kissel: return "Kissel (2000)";
        default: return "none";
    }
}

}  // namespace halvane::scattering
