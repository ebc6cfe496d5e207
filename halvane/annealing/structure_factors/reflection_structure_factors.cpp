// The summation of a reflection list's structure factors over the tables, its partial refresh
// and its listing.
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"

namespace halvane::sfac {

namespace {

// The atoms every sum of a reflection runs over: those the tables and the list both hold.
int Summed_Atoms(const Atom_List_Type& atoms)
{
    return std::min<int>(Atom_Count(atoms), static_cast<int>(std::min({AF0.extent(1), TJH.extent(1), AJH.extent(1),
                                                                        BJH.extent(1), AFP.extent(1), AFPP.extent(1)})));
}

// Reflections run along the second extent of the tables, so the count is cut to the shortest of
// these. AFP and AFPP take no part because they are indexed by atom alone.
int Summed_Reflections(const Reflection_List_Type& reflections)
{
    return std::min<int>(Reflection_Count(reflections),
                         static_cast<int>(std::min({AF0.extent(2), TJH.extent(2), AJH.extent(2), BJH.extent(2)})));
}

// Start of column i (from 1), which the callers then index by atom from 0. With extent(1) = 5,
// column 3 begins at element 10. The atoms of one reflection lie side by side, so the inner loops
// of the sums walk memory in order.
template <typename T>
const T* Column(const arrays::Array<T, 2>& a, int i)
{
    return a.data() + static_cast<std::ptrdiff_t>(i - 1) * a.extent(1);
}

// Modulus, phase in [0, 360) (0 when both parts vanish), real and imaginary parts.
void Store(reflections::Reflection_Type& r, float a, float b)
{
    r.Fcalc = std::sqrt(a * a + b * b);
    float phase = 0.0f;
    if (a != 0.0f || b != 0.0f) {
        phase = mathgen::Atan2d_SP(b, a);
        // An angle of -90 is stored as 270.
        if (phase < 0.0f) phase += 360.0f;
        if (phase >= 360.0f) phase = 0.0f;  // a tiny negative angle rounds up to 360
    }
    r.Phase = phase;
    r.F_Real = a;
    r.F_Imag = b;
}

}  // namespace

namespace {

// A and B of every reflection as the last whole summation left them, with what they were summed
// from. Moving atoms then replaces only their shares; in double, so that the replacements do
// not drift from a fresh summation however many there are.
struct Kept_Sums {
    bool neutron = false;
    // The counts start at -1, which no list gives, so nothing can match before the first whole
    // summation.
    int centring_kind = 0, reflections = -1, atoms = -1;
    // Value of SF_Table_Writes when the sums were last in step with the tables. A different value
    // now means that the tables have changed since.
    std::uint64_t writes = 0;
    std::vector<double> a, b;
};
// One set serves the whole module. Each whole summation overwrites it, and
// Modify_Structure_Factors updates it in place.
Kept_Sums Kept;

// Records what a summation is about to run over and sizes a and b. Their old values are not
// cleared, so the caller must then write all nr entries, as both sums do.
void Keep(int nr, int na, bool neutron, int centring_kind)
{
    Kept.neutron = neutron;
    Kept.centring_kind = centring_kind;
    Kept.reflections = nr;
    Kept.atoms = na;
    Kept.writes = SF_Table_Writes;
    Kept.a.resize(static_cast<std::size_t>(nr));
    Kept.b.resize(static_cast<std::size_t>(nr));
}

// With centring kind 2 the neutron sum is real, so b is ignored and the phase can only be 0 or
// 180. For a = -3.5 the modulus is 3.5 and the phase 180.
void Store_Neutron(reflections::Reflection_Type& r, float a, float b, int centring_kind)
{
    if (centring_kind != 2) return Store(r, a, b);
    r.Fcalc = std::fabs(a);
    r.Phase = a < 0.0f ? 180.0f : 0.0f;
    r.F_Real = a;
    r.F_Imag = 0.0f;
}

// The share of atom j (from 0) in A and B of reflection r, as the sums add it.
void Share(bool neutron, int centring_kind, int r, int j, double& a, double& b)
{
    // These expressions must match the loops of the two whole summations term for term. If only
    // one side were changed, taking out an atom's old share would leave a remainder in the kept
    // sums.
    const float aj = Column(AJH, r)[j], bj = Column(BJH, r)[j], tj = Column(TJH, r)[j];
    if (neutron) {
        const float f = AFP.data()[j];
        a += aj * tj * f;
        if (centring_kind != 2) b += bj * tj * f;
        return;
    }
    const float f = Column(AF0, r)[j], fpp = AFPP.data()[j];
    // The share is (aj + i bj) tj (f + i fpp), with bj dropped for centring kind 2. With aj = 2,
    // tj = 0.5, f = 6 and fpp = 0.1, kind 2 adds 6 to A and 0.1 to B. Otherwise, with bj = 1, A
    // gets 6 - 0.05 = 5.95 and B gets 3 + 0.1 = 3.1.
    if (centring_kind == 2) {
        a += aj * tj * f;
        b += aj * tj * fpp;
    } else {
        a += aj * tj * f - bj * tj * fpp;
        b += bj * tj * f + aj * tj * fpp;
    }
}

}  // namespace

// Sums the tables as they stand and fills none of them, so the temperature factors and geometric
// sums must be current before the call. It also serves electrons.
void Sum_Xray_Structure_Factors(Reflection_List_Type& reflections, const Atom_List_Type& atoms, int centring_kind)
{
    const int nr = Summed_Reflections(reflections), na = Summed_Atoms(atoms);
    const float* const fpp = AFPP.data();
    // Has to precede the loop, which writes into the vectors sized here.
    Keep(nr, na, false, centring_kind);
    for (int r = 1; r <= nr; ++r) {
        const float *aj = Column(AJH, r), *bj = Column(BJH, r), *tj = Column(TJH, r), *f = Column(AF0, r);
        float a = 0.0f, b = 0.0f;
        if (centring_kind == 2) {
            for (int j = 0; j < na; ++j) {
                a += aj[j] * tj[j] * f[j];
                b += aj[j] * tj[j] * fpp[j];
            }
        } else {
            for (int j = 0; j < na; ++j) {
                a += aj[j] * tj[j] * f[j] - bj[j] * tj[j] * fpp[j];
                b += bj[j] * tj[j] * f[j] + aj[j] * tj[j] * fpp[j];
            }
        }
        Kept.a[r - 1] = a;
        Kept.b[r - 1] = b;
        Store(reflections.Ref[r - 1], a, b);
    }
}

// AFP holds one value per atom, used unchanged for every reflection, so unlike the X-ray sum this
// one reads no AF0 column.
void Sum_Neutron_Structure_Factors(Reflection_List_Type& reflections, const Atom_List_Type& atoms, int centring_kind)
{
    const int nr = Summed_Reflections(reflections), na = Summed_Atoms(atoms);
    const float* const b_n = AFP.data();
    Keep(nr, na, true, centring_kind);
    for (int r = 1; r <= nr; ++r) {
        const float *aj = Column(AJH, r), *bj = Column(BJH, r), *tj = Column(TJH, r);
        float a = 0.0f, b = 0.0f;
        for (int j = 0; j < na; ++j) a += aj[j] * tj[j] * b_n[j];
        // For centring kind 2, B stays 0 and BJH is not used.
        if (centring_kind != 2)
            for (int j = 0; j < na; ++j) b += bj[j] * tj[j] * b_n[j];
        Kept.a[r - 1] = a;
        Kept.b[r - 1] = b;
        Store_Neutron(reflections.Ref[r - 1], a, b, centring_kind);
    }
}

namespace {

// The summation a radiation code selects (false: none).
bool Sum_By_Radiation(const std::string& code, Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                      int centring_kind)
{
    // On an unknown code neither the reflections nor the kept sums are touched.
    if (code == "XRA" || code == "ELE") Sum_Xray_Structure_Factors(reflections, atoms, centring_kind);
    else if (code == "NUC" || code == "NEU") Sum_Neutron_Structure_Factors(reflections, atoms, centring_kind);
    else return false;
    return true;
}

// Whether the kept sums are those of this list and radiation over the tables as they stand.
bool Kept_Sums_Hold(const std::string& code, const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                    int centring_kind)
{
    // X-rays and electrons count as the same radiation here because both run the same sum over the
    // same tables.
    const bool neutron = code == "NUC" || code == "NEU";
    if (!neutron && code != "XRA" && code != "ELE") return false;
    return Kept.writes == SF_Table_Writes && Kept.neutron == neutron && Kept.centring_kind == centring_kind &&
           Kept.reflections == Summed_Reflections(reflections) && Kept.atoms == Summed_Atoms(atoms);
}

// Adds sign times the shares of the atoms (from 0) to the kept sums.
void Add_Shares(const std::vector<int>& members, double sign)
{
    // Reads the tables as they are at the moment of the call, so the same function gives the old
    // shares before a refresh and the new ones after it. The shares are gathered in double before
    // they reach the kept sums.
    for (int r = 1; r <= Kept.reflections; ++r) {
        double a = 0.0, b = 0.0;
        for (int j : members) Share(Kept.neutron, Kept.centring_kind, r, j, a, b);
        Kept.a[static_cast<std::size_t>(r - 1)] += sign * a;
        Kept.b[static_cast<std::size_t>(r - 1)] += sign * b;
    }
}

}  // namespace

void Calc_Structure_Factors(const Atom_List_Type& atoms, const Space_Group_Type& spg, Reflection_List_Type& reflections,
                            std::optional<std::string_view> mode, std::optional<float> lambda)
{
    // The wavelength is used only here. Once the tables are ready, passing another lambda does not
    // rebuild them.
    if (!SF_Tables_Ready) {
        Setup_Structure_Factor_Tables(reflections, atoms, spg, mode, lambda);
        if (SFac_Error) return;
    }
    const int nr = Reflection_Count(reflections);
    // Both fills come before the summation because it reads their tables and records the write
    // count they leave behind.
    Fill_Temperature_Factors(nr, reflections, atoms);
    Fill_AB_Tables(nr, atoms, spg);
    Sum_By_Radiation(Radiation_Code(mode), reflections, atoms, spg.Centring_Kind);
}

void Modify_Structure_Factors(Reflection_List_Type& reflections, const Atom_List_Type& atoms, const Space_Group_Type& spg,
                              std::span<const int> atom_numbers, int count, std::optional<std::string_view> code,
                              std::optional<std::string_view> radiation)
{
    // A negative count lists no atoms, and one beyond the span is cut to its size: 10 with four
    // numbers gives four.
    const std::span<const int> listed = atom_numbers.first(std::clamp<std::size_t>(count < 0 ? 0 : count, 0, atom_numbers.size()));
    // Only the first two characters count, in either case, so "coord" acts as "CO". A single "t"
    // is padded to "T " and refreshes nothing.
    const std::string what = code ? strings::U_Case(text::Pad(code->substr(0, std::min<std::size_t>(code->size(), 2)), 2)) : "CO";
    const std::string kind = Radiation_Code(radiation);
    const int nr = Reflection_Count(reflections);
    auto refresh = [&] {
        if (what == "CO")
            for (int j : listed) Fill_Atom_Geometric_Sums(nr, reflections, atoms, spg, j);
        else if (what == "TH") Fill_Temperature_Factors(nr, reflections, atoms, listed);
    };
    if (!Kept_Sums_Hold(kind, reflections, atoms, spg.Centring_Kind)) {
        refresh();
        // The count moves on even if the radiation then sums nothing, so sums kept from before the
        // refresh cannot pass for current ones.
        ++SF_Table_Writes;
        Sum_By_Radiation(kind, reflections, atoms, spg.Centring_Kind);
        return;
    }
    // The old shares of the moved atoms out, their new ones in; each atom once.
    std::vector<int> members;
    // A repeated number would be exchanged twice. If a total of 10 holds a share of 4 that becomes
    // 5, the result must be 11, but two exchanges would give 12. Numbers outside 1 to Kept.atoms
    // have no share in the sums and are left out.
    for (int j : listed)
        if (j >= 1 && j <= Kept.atoms && std::find(members.begin(), members.end(), j - 1) == members.end())
            members.push_back(j - 1);
    // Must run before the refresh, which overwrites the columns the old shares are computed from.
    if (what == "CO" || what == "TH") Add_Shares(members, -1.0);
    refresh();
    if (what == "CO" || what == "TH") Add_Shares(members, 1.0);
    // The kept sums now agree with the refreshed tables, so they take the current count. Otherwise
    // a count moved by the refresh would force a whole summation at the next call.
    Kept.writes = SF_Table_Writes;
    // Every reflection is written again, even when no atom was exchanged. Only the stored results
    // are rounded to float; the double sums stay in Kept for the next call.
    for (int r = 1; r <= Kept.reflections; ++r) {
        const float a = static_cast<float>(Kept.a[static_cast<std::size_t>(r - 1)]);
        const float b = static_cast<float>(Kept.b[static_cast<std::size_t>(r - 1)]);
        reflections::Reflection_Type& ref = reflections.Ref[static_cast<std::size_t>(r - 1)];
        if (Kept.neutron) Store_Neutron(ref, a, b, Kept.centring_kind);
        else Store(ref, a, b);
    }
}

void List_Reflections_Structure_Factors(int unit, const Reflection_List_Type& reflections,
                                        std::optional<std::string_view> mode)
{
    // The mode affects only the heading; the columns are the same for every radiation. Each
    // underline is as long as its title: 41 characters plus 8, 10 or 11 for the bracketed
    // radiation.
    const std::string m = mode ? text::Pad(mode->substr(0, std::min<std::size_t>(mode->size(), 3)), 3) : "";
    if (!mode) {
        io::Write_Formatted(unit, "(a)", {"    LIST OF REFLECTIONS AND STRUCTURE FACTORS(X-RAYS)"});
        io::Write_Formatted(unit, "(a)", {"    " + std::string(49, '=')});
    } else if (m == "NUC" || m == "nuc") {
        io::Write_Formatted(unit, "(/,/,a)", {"    LIST OF REFLECTIONS AND STRUCTURE FACTORS(NEUTRONS)"});
        io::Write_Formatted(unit, "(a)", {"    " + std::string(51, '=')});
    } else if (m == "ELE" || m == "ele") {
        io::Write_Formatted(unit, "(/,/,a)", {"    LIST OF REFLECTIONS AND STRUCTURE FACTORS(ELECTRONS)"});
        io::Write_Formatted(unit, "(a)", {"    " + std::string(52, '=')});
    } else {
        io::Write_Formatted(unit, "(/,/,a)", {"    LIST OF REFLECTIONS AND STRUCTURE FACTORS(X-RAYS)"});
        io::Write_Formatted(unit, "(a)", {"    " + std::string(49, '=')});
    }
    io::Write_Formatted(unit, "(/,a,/)",
                        {"   H   K   L   Mult    SinTh/Lda       dspc          |Fc|         Phase          F-Real        "
                         "F-Imag       |Fc|^2      Num"});
    const int nr = Reflection_Count(reflections);
    for (int n = 1; n <= nr; ++n) {
        const reflections::Reflection_Type& r = reflections.Ref[n - 1];
        // Stl is sin(theta)/lambda, which equals 1/(2d), so the spacing is 0.5 / Stl: 0.25 gives
        // 2.0. The squared modulus is computed here from Fcalc.
        io::Write_Formatted(unit, "(3i4,i5,6f14.5,f14.3,i8)",
                            {r.Hkl[0], r.Hkl[1], r.Hkl[2], r.Mult, r.Stl, 0.5f / r.Stl, r.Fcalc, r.Phase, r.F_Real,
                             r.F_Imag, r.Fcalc * r.Fcalc, n});
    }
}

}  // namespace halvane::sfac
