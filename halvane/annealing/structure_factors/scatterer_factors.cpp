// The per-atom and per-species scattering set-ups and the species listing.
#include "halvane/annealing/structure_factors/scatterer_factors.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/xray_form_factors.h"

namespace halvane::sfac {

namespace {

// Replaces an array by a zero-filled one of the given size; its old contents are lost. A failed
// allocation throws, whereas Setup_Scattering_Factors reports its own through SFac_Error.
template <typename T, int R, typename... D>
void Renew(arrays::Array<T, R>& a, D... dims)
{
    a.deallocate();
    if (!a.allocate(dims...)) throw std::bad_alloc();
    a.fill(T{});
}

void Set_Message(std::string& message, const std::string& text)
{
    if (message.empty()) message = text;
    else text::Assign(message, text);
}

// Species names are compared as padded strings of one case, so "Fe" and "FE" both become "FE  "
// and match.
std::string Upper4(std::string_view s) { return strings::U_Case(text::Pad(s, 4)); }
std::string Lower4(std::string_view s) { return strings::L_Case(text::Pad(s, 4)); }

}  // namespace

void Setup_Scattering_Factors(const Atom_List_Type& atoms, std::optional<std::string_view> mode,
                              std::optional<float> lambda, std::optional<int> unit)
{
    const std::string code = Radiation_Code(mode);
    SFac_Error = false;
    // The factors are about to change, so sums kept from the earlier tables must no longer be
    // taken as current.
    ++SF_Table_Writes;
    const int na = Atom_Count(atoms);
    // AFP and AFPP get one entry per atom before the radiation is looked at, because the X-ray
    // branch writes its dispersion terms into them. The zero fill is what remains where a branch
    // supplies no value, as for X-rays without a wavelength.
    AFP.deallocate();
    if (!AFP.allocate(na)) return Set_Error(SFac_Error, SFac_Error_Message, "Error on memory for AFP");
    AFP.fill(0.0f);
    AFPP.deallocate();
    if (!AFPP.allocate(na)) return Set_Error(SFac_Error, SFac_Error_Message, "Error on memory for AFPP");
    AFPP.fill(0.0f);
    if (code == "XRA") Set_Species_Xray_Factors(atoms, lambda, std::nullopt, unit);
    else if (code == "ELE") Set_Species_Xray_Factors(atoms, std::nullopt, true, unit);
    else if (code == "NUC" || code == "NEU") Fill_Neutron_Factors(atoms, unit);
    // SFac_Error was cleared at the start, so it reflects this set-up alone.
    if (!SFac_Error) SF_Tables_Ready = true;
}

void Set_Species_Xray_Factors(const Atom_List_Type& atoms, std::optional<float> lambda, std::optional<bool> electrons,
                              std::optional<int> unit)
{
    SFac_Error = false;
    ++SF_Table_Writes;
    // The form factor table is loaded only for the length of this call. Both the error return and
    // the normal end have to free it.
    scattering::Set_Xray_Form_Factor_Table();
    const int na = Atom_Count(atoms);
    Renew(Atom_Species, na);
    const Xray_Species sp = Find_Xray_Species(atoms);
    SFac_Warnings = sp.warnings;
    // missing is the index from 0 of an atom whose species has no table row, and is negative when
    // all were found. The warnings are stored first, so they are kept on failure too.
    if (sp.missing >= 0) {
        Set_Error(SFac_Error, SFac_Error_Message,
                  "The Species " + Lower4(atoms.Atoms[sp.missing].Sfac_Symbol.value) + " was not found");
        scattering::Free_Xray_Form_Factor_Table();
        return;
    }
    // Turns each atom's table row into its species number, the position of that row in sp.rows
    // counted from 1. With rows {12, 40}, an atom on row 40 gets species 2.
    for (int j = 0; j < na; ++j)
        Atom_Species(j + 1) =
            static_cast<std::int32_t>(std::find(sp.rows.begin(), sp.rows.end(), sp.row_of_atom[j]) - sp.rows.begin()) + 1;
    const int ns = static_cast<int>(sp.rows.size());
    Num_Scatt_Species = ns;
    Renew(Xray_A, 4, ns);
    Renew(Xray_B, 4, ns);
    Renew(Xray_C, ns);
    Renew(Species_Z, ns);
    // The coefficients are copied into the module's arrays because the table they come from is
    // freed at the end.
    for (int u = 1; u <= ns; ++u) {
        const scattering::Xray_Coeff_Type& e = scattering::Xray_Coeff_Row(sp.rows[u - 1]);
        for (int q = 1; q <= 4; ++q) {
            Xray_A(q, u) = e.a[q - 1];
            Xray_B(q, u) = e.b[q - 1];
        }
        Xray_C(u) = e.c;
        Species_Z(u) = static_cast<float>(e.Z);
    }
    // The branch depends on electrons holding a value: Setup_Scattering_Factors passes true for
    // "ELE" and nothing for "XRA". Electrons get no dispersion terms.
    if (electrons) {
        if (unit) {
            Write_Electron_Title(*unit);
            Write_Electron_Coefficients(*unit, atoms, sp);
        }
    } else {
        if (unit) Write_Xray_Title(*unit);
        // This function does not allocate AFP and AFPP, and a direct call may find them with
        // another length than the atom list. The spans are therefore cut to the shortest of the
        // three.
        const int nf = std::min<int>(na, static_cast<int>(std::min(AFP.size(), AFPP.size())));
        // Without a wavelength no dispersion is computed, and AFP and AFPP keep what they held.
        if (!lambda) {
            if (unit) Write_Missed_Lambda(*unit);
        } else {
            Atom_Dispersion(atoms, *lambda, std::span<float>(AFP.data(), nf), std::span<float>(AFPP.data(), nf));
        }
        if (unit) Write_Xray_Coefficients(*unit, atoms, sp);
        if (unit && lambda) Write_Dispersion_Sources(*unit, *lambda, Chemical_Symbols(atoms));
    }
    scattering::Free_Xray_Form_Factor_Table();
}

void Set_Scattering_Species(atoms::Atom_List_Type& atoms, Species_Scattering_Type& table, bool& ok, std::string& message,
                            std::optional<float> lambda, std::optional<int> unit, const Species_Scattering_Type* additional)
{
    // Empties the table first, so a failure in the loop over the atoms leaves it with no species.
    Allocate_Scattering_Species(0, table);
    ok = true;
    scattering::Set_Element_Table();
    const int na = Atom_Count(atoms);
    std::vector<std::string> keys, sfac;
    std::vector<float> lengths;
    for (int j = 0; j < na; ++j) {
        atoms::Atom_Type& a = atoms.Atoms[j];
        // The key is taken before Chem_Symbol is replaced below, and both the symbol and the Fermi
        // length are looked up with it.
        const std::string key = Upper4(a.Chem_Symbol.value);
        std::string symbol(2, ' ');
        std::int32_t z = a.Atomic_Number;
        scattering::Get_Chemical_Symbol(key, symbol, &z);
        a.Chem_Symbol = symbol;
        a.Atomic_Number = z;
        float b = 0.0f;
        scattering::Get_Neutron_Scattering_Length(key, b);
        // A length within 0.0001 of zero counts as not found. By then this atom and those before
        // it already carry their new symbols and atomic numbers.
        if (std::fabs(b) < 0.0001f) {
            ok = false;
            Set_Message(message, "The Fermi Length of Species " + key + " was not found");
            scattering::Free_Element_Table();
            return;
        }
        // Species are told apart by the replaced symbol, not by the text the atom came with. The
        // first atom of each species supplies its scattering symbol and Fermi length.
        const std::string own = Upper4(a.Chem_Symbol.value);
        if (std::find(keys.begin(), keys.end(), own) == keys.end()) {
            keys.push_back(own);
            sfac.push_back(a.Sfac_Symbol.value);
            lengths.push_back(b);
        }
    }
    scattering::Free_Element_Table();
    const int ns = static_cast<int>(keys.size());
    Allocate_Scattering_Species(ns, table);
    for (int u = 0; u < ns; ++u) table.Br[u] = lengths[u];
    if (lambda) {
        for (int u = 0; u < ns; ++u) {
            const scattering::Dispersion_Value d = scattering::Dispersion_At_Wavelength(keys[u], *lambda);
            table.Dfp[u] = d.Fp;
            table.Dfpp[u] = d.Fpp;
        }
    }
    scattering::Set_Xray_Form_Factor_Table();
    SFac_Warnings.clear();
    for (int u = 0; u < ns; ++u) {
        const std::string_view s = sfac[u];
        const bool charged = s.find_first_of("+-") != std::string_view::npos;
        // A charged symbol is sought as it stands, so "Fe+3" looks for "fe+3". An uncharged one
        // longer than two characters, such as "Fe1", falls back to the chemical symbol and looks
        // for "fe".
        const std::string sought = (!charged && text::Len_Trim(s) > 2) ? Lower4(keys[u]) : Lower4(s);
        const scattering::Xray_Species_Row found = scattering::Find_Xray_Species_Row(sought);
        const std::size_t row = found.row;
        if (found.neutral) SFac_Warnings.push_back(Neutral_Species_Warning(s, row));
        // Row 0 means not found. The table already holds the Fermi lengths at this point, but the
        // species from this one on have no form factors and no atom has been given its Ind.
        if (row == 0) {
            ok = false;
            Set_Message(message, "Error: X-ray scattering form factor coefficients not found for " + sought);
            scattering::Free_Xray_Form_Factor_Table();
            return;
        }
        // Copied because the form factor table is freed after the loop.
        table.Xray[u] = scattering::Xray_Coeff_Row(row);
    }
    scattering::Free_Xray_Form_Factor_Table();
    // A second pass, since the species list is complete only now. Ind[0] counts from 1 while the
    // table's vectors count from 0, and Symbol has to be set before the additional entries are
    // matched against it.
    for (int j = 0; j < na; ++j) {
        atoms::Atom_Type& a = atoms.Atoms[j];
        const auto it = std::find(keys.begin(), keys.end(), Upper4(a.Chem_Symbol.value));
        if (it == keys.end()) continue;
        const int u = static_cast<int>(it - keys.begin());
        a.Ind[0] = u + 1;
        table.Xray[u].Z = a.Atomic_Number;
        table.Symbol[u] = a.Sfac_Symbol.value;
    }
    // Entries of the additional table replace the tabulated values species by species. A value
    // within Small of zero means not given: a Br of 0.5 replaces the tabulated length, while 0
    // keeps it.
    if (additional) {
        constexpr float Small = 0.00001f;
        const int ne = std::min<int>(additional->Num_Species, static_cast<int>(additional->Symbol.size()));
        for (int e = 0; e < ne; ++e)
            for (int u = 0; u < ns; ++u) {
                // The symbols must be equal character for character, case included. If several
                // entries match one species, the later ones win.
                if (table.Symbol[u].value != additional->Symbol[e].value) continue;
                if (std::fabs(additional->Br[e]) > Small) table.Br[u] = additional->Br[e];
                if (std::fabs(additional->Bi[e]) > Small) table.Bi[u] = additional->Bi[e];
                if (std::fabs(additional->Dfp[e]) > Small) table.Dfp[u] = additional->Dfp[e];
                if (std::fabs(additional->Dfpp[e]) > Small) table.Dfpp[u] = additional->Dfpp[e];
                const scattering::Xray_Coeff_Type& x = additional->Xray[e];
                // The form factor coefficients are replaced as one set, judged by the sum of the
                // four a values, so that b and c always belong to the same a. Code and Z stay as
                // they were.
                if (std::fabs(x.a[0] + x.a[1] + x.a[2] + x.a[3]) > Small) {
                    table.Xray[u].a = x.a;
                    table.Xray[u].b = x.b;
                    table.Xray[u].c = x.c;
                }
            }
    }
    // The table is complete here; what follows only prints it, so the listing shows the values
    // after any replacement.
    if (!unit) return;
    const int w = *unit;
    if (lambda) {
        io::Write_Formatted(w, "(/,a,f10.6,a)", {"  WAVELENGTH: ", *lambda, " Angstroms"});
    } else {
        io::Write_Formatted(w, "(/,a)", {"  WAVELENGTH NOT PROVIDED! "});
    }
    io::Write_Formatted(w, "(/,a)", {"  INFORMATION FROM TABULATED NEUTRON SCATTERING FACTORS"});
    io::Write_Formatted(w, "(a,/)", {"  " + std::string(51, '=')});
    io::Write_Formatted(w, "(a)", {"  FERMI LENGTHS "});
    io::Write_Formatted(w, "(a,i3)", {"   Number of chemically different species: ", ns});
    io::Write_Formatted(w, "(/,a)", {"   Atom     Fermi Length (Br,Bi)[10^(-12) cm]      Atomic Number"});
    for (int u = 0; u < ns; ++u)
        io::Write_Formatted(w, "(5x,a6,2f10.6,20x,i8)", {table.Symbol[u], table.Br[u], table.Bi[u], table.Xray[u].Z});
    Write_Empty_Lines(w, 3);
    io::Write_Formatted(w, "(/,a)", {"  INFORMATION FROM TABULATED X-RAY SCATTERING FACTORS"});
    io::Write_Formatted(w, "(a,/)", {"  " + std::string(51, '=')});
    io::Write_Formatted(w, "(/,a,/)", {"   ATOMIC SCATTERING FACTOR COEFFICIENTS: {A(i),B(i),I=1,4},C  Dfp  Dfpp "});
    io::Write_Formatted(w, "(a,i3)", {"   Number of chemically different species: ", ns});
    io::Write_Formatted(w, "(/,a)",
                        {" Atom(ScF)  Atom(ScFX)           a1       b1       a2       b2       a3       b3       a4       "
                         "b4        c      Dfp     Dfpp"});
    for (int u = 0; u < ns; ++u) {
        const scattering::Xray_Coeff_Type& x = table.Xray[u];
        io::Write_Formatted(w, "(2x,a6,8x,a4,8x,11f9.5)",
                            {table.Symbol[u], x.Code, x.a[0], x.b[0], x.a[1], x.b[1], x.a[2], x.b[2], x.a[3], x.b[3], x.c,
                             table.Dfp[u], table.Dfpp[u]});
    }
    for (const std::string& warning : SFac_Warnings) io::Write_Formatted(w, "(a)", {"   => Warning: " + warning});
    // Dispersion values were looked up only if a wavelength was given, so their sources are listed
    // under the same condition.
    if (lambda) Write_Dispersion_Sources(w, *lambda, keys);
    Write_Empty_Lines(w, 3);
}

}  // namespace halvane::sfac
