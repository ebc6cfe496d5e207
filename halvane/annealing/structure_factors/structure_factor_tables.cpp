// Allocation and filling of the structure-factor tables, the three radiation fillers, the
// symmetry scaling and the set-up listings; the geometric sums go through the shared kernel.
#include "halvane/annealing/structure_factors/structure_factor_tables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/crystal/structure_factor_kernel.h"
#include "halvane/crystal/xray_form_factors.h"

namespace halvane::sfac {

namespace {

namespace k = sf_kernel;
using scattering::Xray_Coeff_Table;

// Allocates and fills the per-atom and per-reflection tables from which structure factors are
// built. The set-up renews the tables, then fills the transformed indices and phase shifts, then
// runs the filler of one radiation and scales its result by the symmetry factor. Temperature
// factors and geometric sums are separate steps, and the sums need the index and phase tables to
// be current. The tables are shared state with indices from 1, while the atom, reflection and
// operator vectors count from 0. Errors are left in a shared flag with a message, and a shared
// counter rises as tables are rewritten.
void Set_Sfac_Error(std::string_view text) { Set_Error(SFac_Error, SFac_Error_Message, text); }

// The old array is released before the new one is requested, so its contents are gone even when
// the allocation fails. False lets the caller name the table in its error text.
template <typename T, int R, typename... D>
bool Renew(arrays::Array<T, R>& a, const T& zero, D... dims)
{
    a.deallocate();
    if (!a.allocate(dims...)) return false;
    a.fill(zero);
    return true;
}

// Column i (from 1) of a two-index table: its first element.
template <typename T>
T* Column(arrays::Array<T, 2>& a, int i)
{
    // The first index runs fastest, so a column is contiguous: with 5 atoms, column 3 starts at
    // element 10.
    return a.data() + static_cast<std::ptrdiff_t>(i - 1) * a.extent(1);
}

void Write_Species_Warnings(int unit, const Xray_Species& sp)
{
    for (const std::string& w : sp.warnings) io::Write_Formatted(unit, "(a)", {"   => Warning: " + w});
}

bool Is_Aniso(const atoms::Atom_Type& a) { return a.Thermal_Kind.value == "aniso"; }

std::string Lower4(std::string_view s) { return strings::L_Case(text::Pad(s, 4)); }

}  // namespace

// With Centring_Kind 0 the inverted operators are summed explicitly, so 4 reduced operators give
// 8; any other kind gives 4. The result is capped by the operators really held, which keeps later
// indexing of Ops in range.
int Summed_Operators(const Space_Group_Type& spg)
{
    const int reduced = std::max(spg.Num_Reduced_Ops, 0);
    const int n = spg.Centring_Kind == 0 ? 2 * reduced : reduced;
    return std::min<int>(n, static_cast<int>(spg.Ops.size()));
}

// The multiplier for the operators left out of the explicit sum: 2 for a centre at the origin,
// times the number of lattice centrings. Centring_Kind 2 with 4 centrings gives 8. Kind 0 gets no
// factor 2, because its inverted half is already among the summed operators.
int Symmetry_Factor(const Space_Group_Type& spg)
{
    return (spg.Centring_Kind == 2 ? 2 : 1) * (spg.Num_Centring >= 2 ? spg.Num_Centring : 1);
}

// Only the first three characters count, in any case, so "neutron" becomes "NEU". A shorter text
// is padded with blanks and then matches none of the three-letter codes; no mode at all means
// X-rays.
std::string Radiation_Code(std::optional<std::string_view> mode)
{
    if (!mode) return "XRA";
    return strings::U_Case(text::Pad(mode->substr(0, std::min<std::size_t>(mode->size(), 3)), 3));
}

// Clamping makes the count usable as a loop bound even if Num_Atoms is negative or larger than the
// vector.
int Atom_Count(const Atom_List_Type& atoms)
{
    return std::clamp<int>(atoms.Num_Atoms, 0, static_cast<int>(atoms.Atoms.size()));
}

std::vector<std::string> Chemical_Symbols(const Atom_List_Type& atoms)
{
    std::vector<std::string> out;
    for (int j = 0; j < Atom_Count(atoms); ++j) out.push_back(atoms.Atoms[j].Chem_Symbol.value);
    return out;
}

int Reflection_Count(const Reflection_List_Type& reflections)
{
    return std::clamp<int>(reflections.Nref, 0, static_cast<int>(reflections.Ref.size()));
}

// The order is 11, 22, 33, 12, 13, 23, the same as in an atom's U, and the mixed terms carry the 2
// of the symmetric quadratic form. The indices (1, 2, 3) give 1, 4, 9, 4, 6, 12. The caller must
// supply at least n values in each h.
void Beta_Terms(int n, const std::vector<float> (&h)[3], std::vector<float> (&q)[6])
{
    for (auto& v : q) v.resize(n);
    for (int r = 0; r < n; ++r) {
        const float h1 = h[0][r], h2 = h[1][r], h3 = h[2][r];
        q[0][r] = h1 * h1;
        q[1][r] = h2 * h2;
        q[2][r] = h3 * h3;
        q[3][r] = 2.0f * h1 * h2;
        q[4][r] = 2.0f * h1 * h3;
        q[5][r] = 2.0f * h2 * h3;
    }
}

// The Mott-Bethe relation, electron factor = constant * (Z - fx) / s2, built from the X-ray
// coefficients.
float Electron_Form_Factor(const scattering::Xray_Coeff_Type& e, float s2)
{
    constexpr float Mott_Bethe = 0.023934f;
    // The quotient is 0/0 at s2 = 0 when the a terms and c add up to Z. Expanding the exponentials
    // to first order then gives the limit, the sum of a * b, which is used directly.
    if (s2 == 0.0f) {
        float ab = 0.0f;
        for (int q = 0; q < 4; ++q) ab += e.a[q] * e.b[q];
        return Mott_Bethe * ab;
    }
    float f0 = e.c;
    for (int q = 0; q < 4; ++q) f0 += e.a[q] * std::exp(-e.b[q] * s2);
    return Mott_Bethe * (static_cast<float>(e.Z) - f0) / s2;
}

std::string Neutral_Species_Warning(std::string_view symbol, std::size_t row)
{
    std::string element(scattering::Xray_Coeff_Row(row).Code.trimmed());
    if (!element.empty()) element[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])));
    return "The species " + std::string(text::Trimmed(symbol)) + " is not in the X-ray table: the neutral atom " + element +
           " is taken";
}

// Maps each atom to a row of the X-ray table and gathers the distinct rows in order of first
// appearance, with the first atom that uses each. Atoms on rows 7, 3, 3, 7 give rows {7, 3} and
// first atoms {0, 1}. The table must stay allocated as long as the rows are looked up.
Xray_Species Find_Xray_Species(const Atom_List_Type& atoms)
{
    if (!scattering::Xray_Coeff_Table_Allocated()) scattering::Set_Xray_Form_Factor_Table();
    const int na = Atom_Count(atoms);
    Xray_Species sp;
    sp.row_of_atom.assign(na, 0);
    for (int j = 0; j < na; ++j) {
        const atoms::Atom_Type& a = atoms.Atoms[j];
        const scattering::Xray_Species_Row found = scattering::Find_Xray_Species_Row(a.Sfac_Symbol.value);
        const std::size_t row = found.row;
        sp.row_of_atom[j] = row;
        if (found.neutral) {
            const std::string warning = Neutral_Species_Warning(a.Sfac_Symbol.value, row);
            // Many atoms may share one species, so the same warning text is kept once.
            if (std::find(sp.warnings.begin(), sp.warnings.end(), warning) == sp.warnings.end())
                sp.warnings.push_back(warning);
        }
        // Row 0 means not found. Only the first such atom is remembered, for the error text, and
        // the loop goes on so that later atoms still get their rows and warnings.
        if (row == 0) {
            if (sp.missing < 0) sp.missing = j;
            continue;
        }
        if (std::find(sp.rows.begin(), sp.rows.end(), row) == sp.rows.end()) {
            sp.rows.push_back(row);
            sp.first_atom.push_back(j);
        }
    }
    return sp;
}

// Writes f' and f'' for as many atoms as both spans can hold. An atom without dispersion data
// keeps what the spans already contained, which is zero after a fresh allocation.
void Atom_Dispersion(const Atom_List_Type& atoms, float lambda, std::span<float> fp, std::span<float> fpp)
{
    const int na = std::min<int>(Atom_Count(atoms), static_cast<int>(std::min(fp.size(), fpp.size())));
    for (int j = 0; j < na; ++j) {
        const scattering::Dispersion_Value d = scattering::Dispersion_At_Wavelength(atoms.Atoms[j].Chem_Symbol.value, lambda);
        if (d.Source == scattering::Dispersion_Source::None) continue;
        fp[j] = d.Fp;
        fpp[j] = d.Fpp;
    }
}

void Write_Dispersion_Sources(int unit, float lambda, std::span<const std::string> symbols)
{
    std::vector<std::string> seen;
    for (const std::string& s : symbols) {
        const std::string sym(text::Trimmed(s));
        if (std::find(seen.begin(), seen.end(), sym) != seen.end()) continue;
        // The symbol is noted before the source is checked, so one without data is not looked up
        // again for later atoms.
        seen.push_back(sym);
        const scattering::Dispersion_Value d = scattering::Dispersion_At_Wavelength(sym, lambda);
        if (d.Source == scattering::Dispersion_Source::None) continue;
        std::string line = io::Format("(a,a,a,f8.5,a,a)", {"   Dfp, Dfpp of ", sym, " at lambda =", lambda, " A: ",
                                                            scattering::Dispersion_Source_Name(d.Source)});
        if (d.Outside) line += " (beyond the tables: the value at their nearer end)";
        io::Write_Formatted(unit, "(a)", {line});
    }
}

void Write_Empty_Lines(int unit, int count)
{
    for (int i = 0; i < count; ++i) io::Write_Formatted(unit, "(a)", {""});
}

void Write_Xray_Title(int unit)
{
    io::Write_Formatted(unit, "(/,a)", {"  INFORMATION FROM TABULATED X-RAY SCATTERING FACTORS"});
    io::Write_Formatted(unit, "(a,/)", {"  " + std::string(51, '=')});
}

void Write_Missed_Lambda(int unit)
{
    io::Write_Formatted(unit, "(a)", {"  Missed lambda, anomalous dipersion corrections not applied   "});
    io::Write_Formatted(unit, "(a)", {"  The default wavelength is that of Cu-Kalpha1 spectral line  "});
}

void Write_Xray_Coefficients(int unit, const Atom_List_Type& atoms, const Xray_Species& sp)
{
    // Takes an atom index from 0 and returns zero beyond the end of the array, so the listing can
    // be printed when AFP or AFPP holds fewer atoms than the list.
    auto at = [](const arrays::Array<float, 1>& a, int j) { return j < a.extent(1) ? a(j + 1) : 0.0f; };
    io::Write_Formatted(unit, "(/,a,/)", {"   ATOMIC SCATTERING FACTOR COEFFICIENTS: {A(i),B(i),I=1,4},C  Dfp  Dfpp "});
    io::Write_Formatted(unit, "(a,i3)", {"   Number of chemically different species: ", static_cast<int>(sp.rows.size())});
    io::Write_Formatted(unit, "(/,a)",
                        {"   Atom     a1       b1       a2       b2       a3       b3       a4       b4        c      Dfp     Dfpp"});
    for (std::size_t s = 0; s < sp.rows.size(); ++s) {
        const scattering::Xray_Coeff_Type& e = scattering::Xray_Coeff_Row(sp.rows[s]);
        const int j = sp.first_atom[s];
        // The f'' printed here is the value per atom: the symmetry factor is applied by
        // Fill_Structure_Factor_Tables after the filler, and so this listing, has finished.
        io::Write_Formatted(unit, "(5x,a2,11f9.5)",
                            {atoms.Atoms[j].Chem_Symbol, e.a[0], e.b[0], e.a[1], e.b[1], e.a[2], e.b[2], e.a[3], e.b[3], e.c,
                             at(AFP, j), at(AFPP, j)});
    }
    Write_Species_Warnings(unit, sp);
    Write_Empty_Lines(unit, 3);
}

void Write_Electron_Title(int unit)
{
    io::Write_Formatted(unit, "(/,a)",
                        {"  INFORMATION FROM TABULATED X-RAY SCATTERING FACTORS (For Electron Diffraction)"});
    io::Write_Formatted(unit, "(a,/)", {"  " + std::string(78, '=')});
}

void Write_Electron_Coefficients(int unit, const Atom_List_Type& atoms, const Xray_Species& sp)
{
    io::Write_Formatted(unit, "(/,a,/)",
                        {"   ATOMIC SCATTERING FACTOR COEFFICIENTS: {A(i),B(i),I=1,4},C  and Atomic Number "});
    io::Write_Formatted(unit, "(a,i3)", {"   Number of chemically different species: ", static_cast<int>(sp.rows.size())});
    io::Write_Formatted(unit, "(/,a)",
                        {"   Atom     a1       b1       a2       b2       a3       b3       a4       b4        c       Z"});
    for (std::size_t s = 0; s < sp.rows.size(); ++s) {
        const scattering::Xray_Coeff_Type& e = scattering::Xray_Coeff_Row(sp.rows[s]);
        io::Write_Formatted(unit, "(5x,a2,9f9.5,i7)",
                            {atoms.Atoms[sp.first_atom[s]].Chem_Symbol, e.a[0], e.b[0], e.a[1], e.b[1], e.a[2], e.b[2],
                             e.a[3], e.b[3], e.c, static_cast<int>(e.Z)});
    }
    Write_Species_Warnings(unit, sp);
    Write_Empty_Lines(unit, 3);
}

// Renews the tables one after another and stops at the first that cannot be allocated, leaving the
// ones after it as they were. Since each renewed table is zero, entries the chosen radiation does
// not fill read as zero. The tables are marked ready only when both allocation and filling end
// without an error.
void Setup_Structure_Factor_Tables(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                                   const Space_Group_Type& spg, std::optional<std::string_view> mode,
                                   std::optional<float> lambda, std::optional<int> unit)
{
    ++SF_Table_Writes;
    SFac_Error = false;
    const int na = Atom_Count(atoms), nr = Reflection_Count(reflections), no = Summed_Operators(spg);
    if (!Renew(AF0, 0.0f, na, nr)) return Set_Sfac_Error("Error on memory for AF0");
    if (!Renew(AFP, 0.0f, na)) return Set_Sfac_Error("Error on memory for AFP");
    if (!Renew(AFPP, 0.0f, na)) return Set_Sfac_Error("Error on memory for AFPP");
    if (!Renew(HR, math3d::Vec3_I{}, no, nr)) return Set_Sfac_Error("Error on memory for HR");
    if (!Renew(HTR, 0.0f, no, nr)) return Set_Sfac_Error("Error on memory for HTR");
    if (!Renew(TJH, 0.0f, na, nr)) return Set_Sfac_Error("Error on memory for TJH");
    if (!Renew(AJH, 0.0f, na, nr)) return Set_Sfac_Error("Error in Memory for Aj(h)");
    if (!Renew(BJH, 0.0f, na, nr)) return Set_Sfac_Error("Error in Memory for Bj(h)");
    Fill_Structure_Factor_Tables(reflections, atoms, spg, mode, lambda, unit);
    if (!SFac_Error) SF_Tables_Ready = true;
}

void Prepare_Structure_Factor_Tables(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                                     const Space_Group_Type& spg, std::optional<std::string_view> mode,
                                     std::optional<float> lambda, std::optional<int> unit)
{
    Setup_Structure_Factor_Tables(reflections, atoms, spg, mode, lambda, unit);
    // Occupancies and temperature factors are added only after an error-free set-up, since
    // otherwise TJH may not have its new size.
    if (!SFac_Error) Fill_Temperature_Factors(Reflection_Count(reflections), reflections, atoms);
}

// Refills tables that are already allocated; the fillers limit their loops to the extents they
// find. A code that is none of the known ones still gets its HR and HTR but no scattering factors.
void Fill_Structure_Factor_Tables(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                                  const Space_Group_Type& spg, std::optional<std::string_view> mode,
                                  std::optional<float> lambda, std::optional<int> unit)
{
    ++SF_Table_Writes;
    const std::string code = Radiation_Code(mode);
    Fill_HR_HTR_Tables(reflections, spg);
    const float factor = static_cast<float>(Symmetry_Factor(spg));
    // Scaling multiplies in place, so it has to follow a filler that has just overwritten the
    // entries; scaling the same values twice would apply the factor squared.
    auto scale = [factor](auto& a) {
        if (factor != 1.0f)
            for (float& v : a) v *= factor;
    };
    if (code == "XRA") {
        Fill_Xray_Factors(reflections, atoms, lambda, unit);
        // AF0 already contains f', so scaling it covers the real part, and AFP keeps the plain f'
        // of each atom. AFPP is held apart from AF0 and needs the factor itself.
        scale(AF0);
        scale(AFPP);
    } else if (code == "ELE") {
        Fill_Electron_Factors(reflections, atoms, unit);
        scale(AF0);
    } else if (code == "NUC" || code == "NEU") {
        // Neutron lengths do not depend on the reflection, so they live in AFP, one per atom, and
        // AF0 is not filled.
        Fill_Neutron_Factors(atoms, unit);
        scale(AFP);
    }
}

void Fill_HR_HTR_Tables(const Reflection_List_Type& reflections, const Space_Group_Type& spg)
{
    ++SF_Table_Writes;
    // Both tables are written at the same indices, so the smaller extent of the two limits each
    // loop.
    const int nr = std::min<int>(Reflection_Count(reflections), static_cast<int>(std::min(HR.extent(2), HTR.extent(2))));
    const int no = std::min<int>(Summed_Operators(spg), static_cast<int>(std::min(HR.extent(1), HTR.extent(1))));
    for (int i = 1; i <= nr; ++i) {
        const math3d::Vec3_I& h = reflections.Ref[i - 1].Hkl;
        for (int j = 1; j <= no; ++j) {
            const symmetry::Symmetry_Operator_Type& op = spg.Ops[j - 1];
            // The transformed indices stay integers, which lets Centre_Pairing test h R' = -h R
            // exactly.
            HR(j, i) = reflections::Transform_Hkl_I(h, op.Rot);
            // The shift h.t is stored in turns, not radians, and is not reduced to one turn: h =
            // (1, 0, 1) with t = (0.5, 0, 0.5) gives 1.0.
            HTR(j, i) = op.Tr[0] * static_cast<float>(h[0]) + op.Tr[1] * static_cast<float>(h[1]) +
                        op.Tr[2] * static_cast<float>(h[2]);
        }
    }
}

void Fill_TJH_Table(const Reflection_List_Type& reflections, const Atom_List_Type& atoms)
{
    Fill_Temperature_Factors(Reflection_Count(reflections), reflections, atoms);
}

// Clears the whole of both tables before summing the first n reflections, so columns past n read
// zero afterwards. BJH stays zero throughout for a centre at the origin, where no sine sums are
// made. HR and HTR must already belong to the current reflections and operators.
void Fill_AB_Tables(int n, const Atom_List_Type& atoms, const Space_Group_Type& spg)
{
    ++SF_Table_Writes;
    AJH.fill(0.0f);
    BJH.fill(0.0f);
    Fill_Geometric_Sums(n, atoms, spg);
}

// Fills AF0 with c + f' + the four Gaussians, and AFP and AFPP when a wavelength is given. The
// steps depend on their order: species before coefficients, dispersion before AF0, and the listing
// before the coefficient table is released.
void Fill_Xray_Factors(const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                       std::optional<float> lambda, std::optional<int> unit)
{
    ++SF_Table_Writes;
    SFac_Error = false;
    scattering::Set_Xray_Form_Factor_Table();
    const Xray_Species sp = Find_Xray_Species(atoms);
    SFac_Warnings = sp.warnings;
    const int na = std::min<int>(Atom_Count(atoms), static_cast<int>(std::min(AFP.size(), AFPP.size())));
    if (unit) Write_Xray_Title(*unit);
    if (!lambda) {
        if (unit) Write_Missed_Lambda(*unit);
    } else {
        // This must come before the AF0 loop, which adds AFP to every entry.
        Atom_Dispersion(atoms, *lambda, std::span<float>(AFP.data(), na), std::span<float>(AFPP.data(), na));
    }
    // One unknown species leaves AF0 unfilled for all atoms, because its row 0 has no coefficients
    // to read. The listing of the species that were found is still written.
    if (sp.missing >= 0) {
        Set_Sfac_Error("The Species " + Lower4(atoms.Atoms[sp.missing].Sfac_Symbol.value) + " was not found");
    } else {
        const int nr = std::min<int>(Reflection_Count(reflections), static_cast<int>(AF0.extent(2)));
        const int nj = std::min<int>(na, static_cast<int>(AF0.extent(1)));
        for (int r = 1; r <= nr; ++r) {
            const float s = reflections.Ref[r - 1].Stl, s2 = s * s;
            float* const col = Column(AF0, r);
            for (int j = 0; j < nj; ++j) {
                const scattering::Xray_Coeff_Type& e = scattering::Xray_Coeff_Row(sp.row_of_atom[j]);
                col[j] = e.c + AFP(j + 1) + e.a[0] * std::exp(-e.b[0] * s2) + e.a[1] * std::exp(-e.b[1] * s2) +
                         e.a[2] * std::exp(-e.b[2] * s2) + e.a[3] * std::exp(-e.b[3] * s2);
            }
        }
    }
    if (unit) Write_Xray_Coefficients(*unit, atoms, sp);
    if (unit && lambda) Write_Dispersion_Sources(*unit, *lambda, Chemical_Symbols(atoms));
    // The rows in sp are looked up in this table both by the loop above and by the coefficient
    // listing, so it can be released only here.
    scattering::Free_Xray_Form_Factor_Table();
}

// Works like the X-ray filler, but turns the same coefficients into electron factors and has no
// dispersion step, so AFP and AFPP are left as they are.
void Fill_Electron_Factors(const Reflection_List_Type& reflections, const Atom_List_Type& atoms, std::optional<int> unit)
{
    ++SF_Table_Writes;
    SFac_Error = false;
    scattering::Set_Xray_Form_Factor_Table();
    const Xray_Species sp = Find_Xray_Species(atoms);
    SFac_Warnings = sp.warnings;
    if (unit) Write_Electron_Title(*unit);
    if (sp.missing >= 0) {
        Set_Sfac_Error("The Species " + Lower4(atoms.Atoms[sp.missing].Sfac_Symbol.value) + " was not found");
    } else {
        const int nr = std::min<int>(Reflection_Count(reflections), static_cast<int>(AF0.extent(2)));
        const int nj = std::min<int>(Atom_Count(atoms), static_cast<int>(AF0.extent(1)));
        for (int r = 1; r <= nr; ++r) {
            const float s = reflections.Ref[r - 1].Stl;
            float* const col = Column(AF0, r);
            for (int j = 0; j < nj; ++j)
                col[j] = Electron_Form_Factor(scattering::Xray_Coeff_Row(sp.row_of_atom[j]), s * s);
        }
    }
    if (unit) Write_Electron_Coefficients(*unit, atoms, sp);
    scattering::Free_Xray_Form_Factor_Table();
}

// Looks up one Fermi length per atom and stores it in AFP. The first species without a length ends
// the work with an error, after the atoms before it have been stored.
void Fill_Neutron_Factors(const Atom_List_Type& atoms, std::optional<int> unit)
{
    ++SF_Table_Writes;
    SFac_Error = false;
    scattering::Set_Element_Table();
    const int na = Atom_Count(atoms);
    std::vector<std::string> symbols;
    std::vector<float> lengths;
    for (int j = 0; j < na; ++j) {
        // Upper case and padding give one key per element, so "Fe" and "FE" count as a single
        // species in the listing.
        const std::string key = strings::U_Case(text::Pad(atoms.Atoms[j].Chem_Symbol.value, 4));
        float b = 0.0f;
        scattering::Get_Neutron_Scattering_Length(key, b);
        // A length of almost zero is taken as not found. The magnitude is tested because real
        // lengths can be negative, as hydrogen's is, at about -0.374.
        if (std::fabs(b) < 0.0001f) {
            Set_Sfac_Error("The Fermi Length of Species " + key + " was not found");
            return;
        }
        if (j < AFP.size()) AFP(j + 1) = b;
        if (std::find(symbols.begin(), symbols.end(), key) == symbols.end()) {
            symbols.push_back(key);
            lengths.push_back(b);
        }
    }
    if (unit) {
        io::Write_Formatted(*unit, "(/,a)", {"  INFORMATION FROM TABULATED NEUTRON SCATTERING FACTORS"});
        io::Write_Formatted(*unit, "(a,/)", {"  " + std::string(51, '=')});
        io::Write_Formatted(*unit, "(a)", {"  FERMI LENGTHS "});
        io::Write_Formatted(*unit, "(a,i3)", {"   Number of chemically different species: ", static_cast<int>(symbols.size())});
        io::Write_Formatted(*unit, "(/,a)", {"   Atom     Fermi Length [10^(-12) cm]"});
        for (std::size_t s = 0; s < symbols.size(); ++s)
            io::Write_Formatted(*unit, "(5x,a4,f15.6)", {symbols[s], lengths[s]});
        Write_Empty_Lines(*unit, 3);
    }
    scattering::Free_Element_Table();
}

void Fill_Temperature_Factors(int n, const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                              std::optional<std::span<const int>> atom_numbers)
{
    ++SF_Table_Writes;
    const int nr = std::min({n, Reflection_Count(reflections), static_cast<int>(TJH.extent(2))});
    const int na = std::min<int>(Atom_Count(atoms), static_cast<int>(TJH.extent(1)));
    for (int i = 1; i <= nr; ++i) {
        const float s = reflections.Ref[i - 1].Stl, s2 = s * s;
        float* const col = Column(TJH, i);
        auto one = [&](int j) { col[j] = atoms.Atoms[j].Occ * std::exp(-atoms.Atoms[j].Biso * s2); };
        if (atom_numbers) {
            // Numbers outside the table are skipped without an error.
            for (int j : *atom_numbers)
                if (j >= 1 && j <= na) one(j - 1);
        } else {
            for (int j = 0; j < na; ++j) one(j);
        }
    }
}

namespace {

// For a centre c off the origin, operator N + r is the inversion through c after operator r
// (the builder's order): h R' = -h R and h.t' = -h.t + 2 h.c modulo whole turns, so its terms
// are those of operator r at the phase theta - phi, theta = 2 pi (h.t' + h.t) the same for every
// r. That angle when the tables of reflection i show exactly this pairing, else none.
std::optional<float> Centre_Pairing(int i, const Space_Group_Type& spg, int no)
{
    const int half = no / 2;
    // The pairing needs an even, non-zero number of operators, the second half being the inverted
    // first half. Without a result the caller sums every operator, which gives the same sums with
    // more work.
    if (spg.Centring_Kind != 0 || half == 0 || 2 * half != no) return std::nullopt;
    // The first pair sets the reference. For a centre at (1/4, 1/4, 1/4) and h = (1, 0, 0) it is 2
    // h.c = 0.5 turns, so theta is pi.
    const double d0 = static_cast<double>(HTR(half + 1, i)) + HTR(1, i);
    for (int r = 1; r <= half; ++r) {
        const math3d::Vec3_I& a = HR(r, i);
        const math3d::Vec3_I& b = HR(half + r, i);
        if (a[0] != -b[0] || a[1] != -b[1] || a[2] != -b[2]) return std::nullopt;
        const double d = static_cast<double>(HTR(half + r, i)) + HTR(r, i) - d0;
        // Pairs may differ by whole turns, so sums of 0.5 and 1.5 agree. The tolerance absorbs the
        // rounding of the single-precision shifts.
        if (std::fabs(d - std::nearbyint(d)) > 1e-5) return std::nullopt;
    }
    // Whole turns are removed in double precision before the conversion, so a large h.t does not
    // cost digits of the angle.
    return static_cast<float>(6.283185307179586 * (d0 - std::floor(d0)));
}

}  // namespace

// Computes, for each of the first n reflections, the cosine and sine sums over the operators for
// all atoms or for the listed ones, from 1. Atom data are gathered into separate arrays for the
// kernel, and the operator terms are refilled from HR and HTR for each reflection. With a list,
// the rows of the other atoms are not touched.
void Fill_Geometric_Sums(int n, const Atom_List_Type& atoms, const Space_Group_Type& spg,
                         std::optional<std::span<const int>> atom_numbers)
{
    const int nr = std::min<int>(n, static_cast<int>(std::min(AJH.extent(2), HR.extent(2))));
    const int na_table = std::min<int>(Atom_Count(atoms), static_cast<int>(std::min(AJH.extent(1), BJH.extent(1))));
    const int no = std::min<int>(Summed_Operators(spg), static_cast<int>(HR.extent(1)));
    // With a centre at the origin each operator and its inverse cancel in the sine, so only
    // cosines are summed and BJH is not written.
    const bool sine = spg.Centring_Kind != 2;
    if (nr <= 0) return;
    // The block of atoms the kernel runs over, gathered once for every reflection.
    std::vector<int> members;
    if (atom_numbers) {
        for (int j : *atom_numbers)
            if (j >= 1 && j <= na_table) members.push_back(j - 1);
    } else {
        for (int j = 0; j < na_table; ++j) members.push_back(j);
    }
    const int m = static_cast<int>(members.size());
    if (m == 0) return;
    std::vector<float> x[3], beta[6];
    bool aniso = false;
    for (auto& v : x) v.resize(m);
    for (auto& v : beta) v.assign(m, 0.0f);
    for (int a = 0; a < m; ++a) {
        const atoms::Atom_Type& at = atoms.Atoms[members[a]];
        for (int c = 0; c < 3; ++c) x[c][a] = at.X[c];
        // The shared flag is raised only by a non-zero term, so atoms marked aniso with all terms
        // zero do not cost the quadratic form. In a mixed block the other atoms keep zero terms,
        // which give a factor of 1.
        if (Is_Aniso(at))
            for (int b = 0; b < 6; ++b) {
                beta[b][a] = at.U[b];
                aniso = aniso || at.U[b] != 0.0f;
            }
    }
    // Direct writing works because the members are then 0, 1, 2 and so on, so position a in the
    // block is also element a of the column. With a list the positions differ, and the results
    // pass through cr and sr.
    const bool whole = !atom_numbers;  // the sums land in the table's column itself
    std::vector<float> cr(whole ? 0 : m), sr(whole ? 0 : m);
    std::vector<float> oh[3], q[6];
    for (auto& v : oh) v.resize(no);
    for (auto& v : q) v.resize(no);
    k::Operator_Terms ops;
    ops.n = no;
    // The kernel structures hold bare pointers into these vectors, which must therefore keep their
    // storage until the loop over reflections ends.
    for (int c = 0; c < 3; ++c) ops.h[c] = oh[c].data();
    for (int b = 0; b < 6; ++b) ops.q[b] = q[b].data();
    k::Atom_Block block;
    block.n = m;
    for (int c = 0; c < 3; ++c) block.x[c] = x[c].data();
    for (int b = 0; b < 6; ++b) block.beta[b] = beta[b].data();
    const int flags = (sine ? k::Sine : 0) | (aniso ? k::Aniso : 0);
    for (int i = 1; i <= nr; ++i) {
        // With the centre off the origin the inverted half pairs with the reduced one.
        const std::optional<float> theta = Centre_Pairing(i, spg, no);
        // With a pairing the kernel sees only the reduced half, and the inverted half is added
        // from theta below.
        ops.n = theta ? no / 2 : no;
        for (int s = 0; s < no; ++s) {
            const math3d::Vec3_I& h = HR(s + 1, i);
            const float h1 = static_cast<float>(h[0]), h2 = static_cast<float>(h[1]), h3 = static_cast<float>(h[2]);
            oh[0][s] = h1;
            oh[1][s] = h2;
            oh[2][s] = h3;
        }
        // The terms are resized to the length they already have, so the pointers in ops.q stay
        // valid. Inversion changes the sign of h but not of its products, so both halves share the
        // same anisotropic factor.
        if (aniso) Beta_Terms(no, oh, q);
        ops.ht = no > 0 ? Column(HTR, i) : nullptr;
        if (whole) {
            block.Cr = Column(AJH, i);
            block.Sr = Column(BJH, i);
        } else {
            block.Cr = cr.data();
            block.Sr = sr.data();
        }
        // Without operators the kernel is not called, so the sums are set to zero here.
        if (no == 0) {
            for (int a = 0; a < m; ++a) {
                block.Cr[a] = 0.0f;
                if (sine) block.Sr[a] = 0.0f;
            }
        } else {
            k::Accumulate(ops, block, flags);
        }
        // Adds the inverted half by cos(theta - phi) = cos theta cos phi + sin theta sin phi and
        // sin(theta - phi) = sin theta cos phi - cos theta sin phi. For theta = pi the cosine sum
        // becomes c - c = 0 and the sine sum 2 sn. Both old sums are copied first, because each
        // new one needs both. The sine sums exist here, since a pairing is found only for
        // Centring_Kind 0.
        if (theta) {
            const float ct = std::cos(*theta), st = std::sin(*theta);
            for (int a = 0; a < m; ++a) {
                const float c = block.Cr[a], sn = block.Sr[a];
                block.Cr[a] = c + (ct * c + st * sn);
                block.Sr[a] = sn + (st * c - ct * sn);
            }
        }
        if (!whole) {
            float* const ac = Column(AJH, i);
            float* const bc = Column(BJH, i);
            for (int a = 0; a < m; ++a) {
                // The sums go back to the atoms they came from; a number listed twice just writes
                // the same value again.
                ac[members[a]] = cr[a];
                if (sine) bc[members[a]] = sr[a];
            }
        }
    }
}

// Recomputes the AJH and BJH rows of one atom, numbered from 1, with the roles in the kernel
// exchanged: the reflections take the place of the atoms, and the symmetry images of the atom that
// of the operators. This rests on (h R).x + h.t = h.(image of x). Only the extent of HR is used,
// not its entries, as the images come straight from the operators. An atom number outside the
// table changes no sums.
void Fill_Atom_Geometric_Sums(int n, const Reflection_List_Type& reflections, const Atom_List_Type& atoms,
                              const Space_Group_Type& spg, int atom)
{
    const int nr = std::min({n, Reflection_Count(reflections), static_cast<int>(std::min(AJH.extent(2), BJH.extent(2)))});
    const int na_table = std::min<int>(Atom_Count(atoms), static_cast<int>(std::min(AJH.extent(1), BJH.extent(1))));
    const int no = std::min({Summed_Operators(spg), static_cast<int>(HR.extent(1)), static_cast<int>(spg.Ops.size())});
    ++SF_Table_Writes;
    if (nr <= 0 || atom < 1 || atom > na_table) return;
    const atoms::Atom_Type& at = atoms.Atoms[static_cast<std::size_t>(atom - 1)];
    const bool sine = spg.Centring_Kind != 2;
    bool aniso = false;
    if (Is_Aniso(at))
        for (float u : at.U) aniso = aniso || u != 0.0f;
    // The six terms are spread into a symmetric matrix so that they can be transformed by matrix
    // products.
    const float b[3][3] = {{at.U[0], at.U[3], at.U[4]}, {at.U[3], at.U[1], at.U[5]}, {at.U[4], at.U[5], at.U[2]}};
    std::vector<float> image[3], image_beta[6], zero(static_cast<std::size_t>(no), 0.0f);
    for (auto& v : image) v.resize(static_cast<std::size_t>(no));
    for (auto& v : image_beta) v.resize(static_cast<std::size_t>(no));
    for (int s = 0; s < no; ++s) {
        const symmetry::Symmetry_Operator_Type& op = spg.Ops[static_cast<std::size_t>(s)];
        // m[i][k]: component i of the transformed unit reflection k, whatever the convention.
        float m[3][3];
        // The transform is linear in h, so its action on the three unit reflections gives the
        // whole matrix. Taking it from the function that fills HR keeps both routes on the same
        // convention.
        for (int k = 0; k < 3; ++k) {
            math3d::Vec3_I e{};
            e[k] = 1;
            const math3d::Vec3_I t = reflections::Transform_Hkl_I(e, op.Rot);
            for (int i = 0; i < 3; ++i) m[i][k] = static_cast<float>(t[i]);
        }
        // The translation is added to the image itself, which is why the kernel later receives
        // zero phase shifts.
        for (int k = 0; k < 3; ++k)
            image[k][s] = m[0][k] * at.X[0] + m[1][k] * at.X[1] + m[2][k] * at.X[2] + op.Tr[k];
        if (!aniso) continue;
        float bs[3][3];
        for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 3; ++l) {
                // With h' = m h, the form h' b h' equals h (m^T b m) h. The tensor thus moves to
                // the image, and the reflections can keep their original indices.
                float v = 0.0f;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) v += m[i][k] * b[i][j] * m[j][l];
                bs[k][l] = v;
            }
        // Only the upper half is taken, in the order of Beta_Terms; the factor 2 for the mixed
        // terms comes from the reflection side.
        const float terms[6] = {bs[0][0], bs[1][1], bs[2][2], bs[0][1], bs[0][2], bs[1][2]};
        for (int c = 0; c < 6; ++c) image_beta[c][s] = terms[c];
    }
    std::vector<float> h[3], q[6], cr(static_cast<std::size_t>(nr)), sr(static_cast<std::size_t>(nr));
    for (auto& v : h) v.resize(static_cast<std::size_t>(nr));
    for (int i = 0; i < nr; ++i)
        for (int c = 0; c < 3; ++c) h[c][i] = static_cast<float>(reflections.Ref[static_cast<std::size_t>(i)].Hkl[c]);
    if (aniso) Beta_Terms(nr, h, q);
    // Without operators the kernel is skipped, and cr and sr keep the zeros they were created
    // with.
    if (no > 0) {
        k::Operator_Terms ops;
        ops.n = no;
        for (int c = 0; c < 3; ++c) ops.h[c] = image[c].data();
        ops.ht = zero.data();
        for (int c = 0; c < 6; ++c) ops.q[c] = image_beta[c].data();
        k::Atom_Block block;
        block.n = nr;
        for (int c = 0; c < 3; ++c) block.x[c] = h[c].data();
        // The quadratic terms are attached only when they were computed, in step with the Aniso
        // flag passed to the kernel.
        if (aniso)
            for (int c = 0; c < 6; ++c) block.beta[c] = q[c].data();
        block.Cr = cr.data();
        block.Sr = sr.data();
        k::Accumulate(ops, block, (sine ? k::Sine : 0) | (aniso ? k::Aniso : 0));
    }
    // A row for one atom crosses the columns and is not contiguous, so the sums are made in plain
    // vectors and then copied. BJH is left alone for a centre at the origin.
    for (int i = 1; i <= nr; ++i) {
        AJH(atom, i) = cr[static_cast<std::size_t>(i - 1)];
        if (sine) BJH(atom, i) = sr[static_cast<std::size_t>(i - 1)];
    }
}

}  // namespace halvane::sfac
