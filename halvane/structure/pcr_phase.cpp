// One phase of a refinement control file, read from the file's markers.
#include "halvane/structure/pcr_phase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::structure_files {

namespace {

struct Numbers {
    std::array<float, 64> v{};
    std::array<int, 64> iv{};
    int count = 0;
};

Numbers Read_Numbers(std::string_view text)
{
    Numbers n;
    strings::GETNUM(text, n.v, n.iv, n.count);
    return n;
}

bool Comment_Or_Blank(const std::string& w) { return w.empty() || w[0] == '!' || w[0] == ' '; }

// The text before a "#" standing after the first character.
std::string Before_Hash(const std::string& w)
{
    const std::size_t p = w.find('#', 1);
    return p == std::string::npos ? w : w.substr(0, p);
}

}  // namespace

int Pcr_Phase_Count(std::span<const std::string> work)
{
    const int n = static_cast<int>(work.size()) - 1;
    const auto w = [&](int k) -> const std::string& { return work[static_cast<std::size_t>(k)]; };
    bool multi = false;
    for (int k = 1; k <= n && !multi; ++k) multi = !Comment_Or_Blank(w(k)) && w(k).find("NPATT ") != std::string::npos;
    if (!multi) {
        for (int k = 2; k <= n; ++k) {
            if (Comment_Or_Blank(w(k))) continue;
            const Numbers num = Read_Numbers(w(k));
            if (num.count > 3) return num.iv[2];
        }
        return 0;
    }
    for (int k = 1; k < n; ++k) {
        if (!w(k).starts_with("!Nph")) continue;
        const Numbers num = Read_Numbers(w(k + 1));
        if (num.count > 1) return num.iv[0];
    }
    return 0;
}

int Pcr_Phase_Starts(std::span<const std::string> work, int n_phases, std::span<int> starts)
{
    const int n = static_cast<int>(work.size()) - 1;
    const int most = std::min<int>(n_phases, static_cast<int>(starts.size()));
    int found = 0;
    bool searching = true;
    for (int k = 1; k <= n && found < most; ++k) {
        const std::string& w = work[static_cast<std::size_t>(k)];
        if (searching) {
            if (w.find("Data for PHASE") != std::string::npos) searching = false;
        } else if (w.empty() || w[0] != '!') {
            starts[static_cast<std::size_t>(found++)] = k;
            searching = true;
        }
    }
    return found;
}

void Get_Pcr_Phase_Structure(std::span<const std::string> lines, int n_lines, cells::Cell_Type& cell,
                             symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                             std::optional<std::string_view> frame, std::optional<int> phase)
{
    Clear_Structure_File_Error();
    atoms = atoms::Atom_List_Type{};
    symmetry::Reset_SpaceGroup(spg);
    lines = lines.first(static_cast<std::size_t>(std::clamp<long>(n_lines, 0, static_cast<long>(lines.size()))));
    const int n = static_cast<int>(lines.size());

    // Working copies, indexed from 1: left-adjusted, cut to 132 characters.
    std::vector<std::string> work(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        const std::string left = text::Adjust_Left(lines[static_cast<std::size_t>(k - 1)]);
        work[static_cast<std::size_t>(k)] = left.substr(0, std::min<std::size_t>(132, left.size()));
    }
    const auto w = [&](int k) -> const std::string& { return work[static_cast<std::size_t>(k)]; };
    const auto raw = [&](int k) -> const std::string& { return lines[static_cast<std::size_t>(k - 1)]; };

    const int n_phases = Pcr_Phase_Count(work);
    if (n_phases <= 0)
        return Set_Structure_File_Error(" No Phase information was found in this PCR file. Please, check it! ");
    if (n_phases > Max_Pcr_Phases)
        return Set_Structure_File_Error(" => Too many phases in this PCR file (more than 20)");

    std::array<int, Max_Pcr_Phases + 1> start;
    start.fill(n);
    start[0] = 1;
    const int found = Pcr_Phase_Starts(work, n_phases, std::span(start).first(static_cast<std::size_t>(n_phases)));
    if (found < n_phases) return Set_Structure_File_Error(" Locating Phases failed in this PCR. Please, check it!");
    const int p = phase.value_or(1);
    if (p < 1 || p > n_phases) return Set_Structure_File_Error(" => Phase number not in this PCR file");
    const int first = start[static_cast<std::size_t>(p - 1)];
    const int last = start[static_cast<std::size_t>(p)];

    // The first data line after line k in the phase; 0 when none.
    const auto data_line_after = [&](int k) {
        for (int j = k + 1; j <= last; ++j)
            if (!Comment_Or_Blank(w(j))) return j;
        return 0;
    };

    for (int k = first; k <= last; ++k) {
        if (raw(k).find("alpha") == std::string::npos || raw(k).find("gamma") == std::string::npos) continue;
        const int c = data_line_after(k);
        if (c == 0) break;
        std::array<float, 7> v{};
        std::array<int, 7> iv{};
        int count = 0;
        strings::GETNUM(Before_Hash(w(c)), v, iv, count);
        if (count != 6) return Set_Structure_File_Error(" => Problems reading Cell Parameters on PCR file ");
        cells::Set_Crystal_Cell({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, cell, frame);
        if (Cell_Refused(cell)) return;
        break;
    }

    for (int k = first; k <= last; ++k) {
        if (Comment_Or_Blank(w(k))) continue;
        const std::size_t marker = raw(k).find("<--Space");
        if (marker == std::string::npos) continue;
        const std::string symbol = text::Pad(text::Adjust_Left(raw(k).substr(0, marker)), 20);
        if (text::Is_Blank(symbol)) return Set_Structure_File_Error(" => Problems reading Space group on PCR file ");
        symmetry::Set_SpaceGroup(symbol, spg);
        break;
    }

    int n_atoms = 0;
    int nat_line = 0;
    for (int k = first; k <= last; ++k) {
        if (!w(k).starts_with("!Nat")) continue;
        if (const int c = data_line_after(k); c > 0) {
            nat_line = c;
            const Numbers num = Read_Numbers(w(c).substr(0, std::min<std::size_t>(5, w(c).size())));
            if (num.count >= 1) n_atoms = num.iv[0];
        }
        break;
    }
    if (n_atoms <= 0) return;
    atoms::Allocate_Atom_List(n_atoms, atoms);

    int header = 0;
    for (int k = first; k <= last && header == 0; ++k)
        if (w(k).find("!Atom") != std::string::npos && w(k).find("Typ") != std::string::npos) header = k;
    if (header == 0) return;
    int count = 0;
    bool skip = false;
    for (int k = header + 1; k <= last && count < n_atoms; ++k) {
        if (Comment_Or_Blank(w(k))) continue;
        if (skip) {
            skip = false;
            continue;
        }
        std::string rest = Before_Hash(w(k));
        std::string label(std::max<std::size_t>(rest.size(), 1), ' ');
        std::string type(label.size(), ' ');
        strings::Cut_String(rest, nullptr, &label);
        strings::Cut_String(rest, nullptr, &type);
        const Numbers num = Read_Numbers(rest);
        skip = true;
        if (num.count < 5) continue;
        if (!std::all_of(num.v.begin(), num.v.begin() + num.count, [](float x) { return std::isfinite(x); }))
            return Set_Structure_File_Error(" => Line " + std::to_string(k) + " of the PCR file: a value of atom " +
                                            std::string(text::Trimmed(label)) + " is no number of single precision");
        atoms::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(count++)];
        a.Label = label;
        a.Chem_Symbol = Chemical_Symbol_Of(type);
        a.X = {num.v[0], num.v[1], num.v[2]};
        a.Mult = symmetry::Get_Site_Multiplicity(a.X, spg);
        a.Biso = num.v[3];
        a.Occ = num.v[4];
        a.Thermal_Kind = "isotr";
        a.U_Kind = "beta";
        if (num.count >= 8 && num.iv[7] == 2) {
            a.Thermal_Kind = "aniso";
            const Numbers betas = k + 2 <= n ? Read_Numbers(raw(k + 2)) : Numbers{};
            if (betas.count < 6 || !std::all_of(betas.v.begin(), betas.v.begin() + 6, [](float x) { return std::isfinite(x); }))
                return Set_Structure_File_Error(" => Line " + std::to_string(k + 2) + " of the PCR file: the six betas of atom " +
                                                std::string(text::Trimmed(label)) + " do not read");
            std::copy_n(betas.v.begin(), 6, a.U.begin());
        }
    }
    // An atom line that does not read (a value that is no number, a file cut within the list)
    // must not leave its atom at the origin with the defaults.
    if (count < n_atoms)
        return Set_Structure_File_Error(" => Line " + std::to_string(nat_line) + " of the PCR file gives " +
                                        std::to_string(n_atoms) + " atoms to the phase: " + std::to_string(count) +
                                        " atom lines read as such");
}

}  // namespace halvane::structure_files
