// The atom-site and anisotropic loops of a CIF.
#include "halvane/structure/cif_atoms.h"

#include <algorithm>
#include <array>
#include <vector>

#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/structure/cif_items.h"

namespace halvane::structure_files {

namespace {

// Column numbers (1-based, 0 when absent) of the names of one loop, in table order.
template <std::size_t N>
struct Loop_Header {
    std::array<int, N> column{};
    int columns = 0;      // every column of the loop, read or not
    long first_data = 0;  // first line after the header
};

// Walks the header from line `from`: a line beginning (case kept) with names[k] is column k;
// another beginning with one of the `others` prefixes is a column not read; any other line is
// the first data line.
template <std::size_t N>
Loop_Header<N> Read_Header(std::span<const std::string> lines, long from, long end,
                           const std::array<std::string_view, N>& names, std::initializer_list<std::string_view> others)
{
    Loop_Header<N> h;
    long k = from;
    for (; k <= end; ++k) {
        const std::string line = Cif_Working_Line(lines[static_cast<std::size_t>(k - 1)]);
        const auto named = std::find_if(names.begin(), names.end(), [&](std::string_view s) { return line.starts_with(s); });
        if (named != names.end()) {
            h.column[static_cast<std::size_t>(named - names.begin())] = ++h.columns;
            continue;
        }
        if (std::none_of(others.begin(), others.end(), [&](std::string_view s) { return line.starts_with(s); })) break;
        ++h.columns;
    }
    h.first_data = k;
    return h;
}

// The words of a line (double-quoted words kept whole), appended to words.
void Append_Words(const std::string& line, std::vector<std::string>& words)
{
    std::vector<std::string> w(line.size() / 2 + 2, std::string(line.size(), ' '));
    int count = 0;
    strings::Split_Words(line, w, count);
    for (int k = 0; k < std::min<int>(count, static_cast<int>(w.size())); ++k)
        words.emplace_back(text::Trimmed(w[static_cast<std::size_t>(k)]));
}

// The records of a loop from its first data line: take(words) for each complete one. Returns
// the line where the loop stopped (end + 1 when it ran through).
template <class Take>
long Read_Records(std::span<const std::string> lines, long first, long end, int columns, Take&& take)
{
    std::vector<std::string> words;
    long k = first;
    for (; k <= end; ++k) {
        const std::string line(text::Trimmed(Cif_Working_Line(lines[static_cast<std::size_t>(k - 1)])));
        if (words.empty()) {
            if (!line.empty() && (line[0] == '#' || line[0] == '?')) continue;
            const std::string low = strings::L_Case(line);
            if (line.empty() || line[0] == '_' || low.starts_with("loop_") || low.starts_with("data_")) break;
        }
        Append_Words(line, words);
        if (static_cast<int>(words.size()) < columns) continue;
        take(words);
        words.clear();
    }
    return k;
}

// One value(sigma) word; an unreadable word gives 0 and 0.
void Value(const std::string& word, float& v, float& s)
{
    std::array<float, 1> vv{}, ss{};
    int n = 0;
    strings::Get_Values_With_Sigma(word, vv, ss, n);
    v = vv[0];
    s = ss[0];
}

// True when line j names a column of a loop: the name alone on its line, under a "loop_" line
// with only names (and blank or comment lines) between. Values whose header was lost, or items
// outside a loop, are then never read as atoms.
bool Loop_Name(std::span<const std::string> lines, int j)
{
    const std::string line(text::Trimmed(Cif_Working_Line(lines[static_cast<std::size_t>(j - 1)])));
    if (line.find(' ') != std::string::npos) return false;
    for (int k = j - 1; k >= 1; --k) {
        const std::string above(text::Trimmed(Cif_Working_Line(lines[static_cast<std::size_t>(k - 1)])));
        if (above.empty() || above[0] == '#') continue;
        if (strings::L_Case(above) == "loop_") return true;
        if (above[0] != '_' || above.find(' ') != std::string::npos) return false;
    }
    return false;
}

// The first line from i on that begins an atom-site loop (the anisotropic one when aniso).
bool Find_Loop(std::span<const std::string> lines, int& i, int n, bool aniso)
{
    std::string rest;
    for (int j = i; Find_Cif_Item(lines, j, n, aniso ? "_atom_site_aniso_" : "_atom_site_", rest, true); ++j) {
        const std::string line = strings::L_Case(Cif_Working_Line(lines[static_cast<std::size_t>(j - 1)]));
        if (line.starts_with("_atom_site_aniso") != aniso || !Loop_Name(lines, j)) continue;
        i = j;
        return true;
    }
    return false;
}

enum Iso_Column { Label, Type, X, Y, Z, Occupancy, U_Iso, B_Iso };
enum Aniso_Column { A_Label, U11, U22, U33, U12, U13, U23 };

}  // namespace

void Get_Cif_Atoms(std::span<const std::string> lines, int& i, int n, int& n_atoms, atoms::Atom_List_Type& atoms)
{
    atoms = atoms::Atom_List_Type{};
    n_atoms = 0;
    const int entry = i;
    const long end = std::min<long>(n, static_cast<long>(lines.size()));

    int start = entry;
    Loop_Header<8> iso;
    if (Find_Loop(lines, start, n, false)) {
        static constexpr std::array<std::string_view, 8> names = {
            "_atom_site_label",   "_atom_site_type_symbol", "_atom_site_fract_x",        "_atom_site_fract_y",
            "_atom_site_fract_z", "_atom_site_occupancy",   "_atom_site_U_iso_or_equiv", "_atom_site_B_iso_or_equiv"};
        iso = Read_Header(lines, start, end, names, {"_atom_site_", "_oxford_atom_site_"});
    }
    const auto col = [&](const std::vector<std::string>& w, int c) -> const std::string& {
        static const std::string none;
        return c >= 1 && c <= static_cast<int>(w.size()) ? w[static_cast<std::size_t>(c - 1)] : none;
    };
    if (iso.column[X] == 0 || iso.column[Y] == 0 || iso.column[Z] == 0) {
        return Set_Structure_File_Error(" Error reading atoms");
    }

    std::vector<atoms::Atom_Type> work;
    const long stop = Read_Records(lines, iso.first_data, end, iso.columns, [&](const std::vector<std::string>& w) {
        atoms::Atom_Type a;
        a.Label = col(w, iso.column[Label]);
        if (iso.column[Type] > 0) {
            const std::string& type = col(w, iso.column[Type]);
            a.Sfac_Symbol = type.substr(0, std::min<std::size_t>(4, type.size()));
            a.Chem_Symbol = Chemical_Symbol_Of(type);
        } else {
            a.Chem_Symbol = Chemical_Symbol_Of(col(w, iso.column[Label]));
            a.Sfac_Symbol = a.Chem_Symbol.str();
        }
        for (int k = 0; k < 3; ++k) Value(col(w, iso.column[X + k]), a.X[k], a.X_Std[k]);
        a.Occ = 1.0f;
        a.Occ_Std = 0.0f;
        if (iso.column[Occupancy] > 0) Value(col(w, iso.column[Occupancy]), a.Occ, a.Occ_Std);
        float v = 0.0f, s = 0.0f;
        if (iso.column[U_Iso] > 0) {
            Value(col(w, iso.column[U_Iso]), v, s);
            a.U_Equiv = v;
            a.Biso = Eight_Pi2 * v;
            a.Biso_Std = Eight_Pi2 * s;
        } else if (iso.column[B_Iso] > 0) {
            Value(col(w, iso.column[B_Iso]), v, s);
            a.U_Equiv = v / Eight_Pi2;
            a.Biso = v;
            a.Biso_Std = s;
        }
        a.U_Kind = "u_ij";
        work.push_back(a);
    });
    i = static_cast<int>(stop);

    int aniso_start = entry;
    if (Find_Loop(lines, aniso_start, n, true)) {
        static constexpr std::array<std::string_view, 7> names = {
            "_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22", "_atom_site_aniso_U_33",
            "_atom_site_aniso_U_12",  "_atom_site_aniso_U_13", "_atom_site_aniso_U_23"};
        const Loop_Header<7> an = Read_Header(lines, aniso_start, end, names, {"_atom_site_aniso"});
        if (std::all_of(an.column.begin(), an.column.end(), [](int c) { return c > 0; })) {
            Read_Records(lines, an.first_data, end, an.columns, [&](const std::vector<std::string>& w) {
                const text::Fixed_Text<20> label = col(w, an.column[A_Label]);
                const auto atom = std::find_if(work.begin(), work.end(), [&](const atoms::Atom_Type& a) {
                    return a.Label == label;
                });
                if (atom == work.end()) return;
                for (int k = 0; k < 6; ++k) Value(col(w, an.column[U11 + k]), atom->U[k], atom->U_Std[k]);
                atom->Thermal_Kind = "aniso";
                atom->Biso = 0.0f;
                atom->Biso_Std = 0.0f;
            });
        }
    }

    n_atoms = static_cast<int>(work.size());
    atoms.Num_Atoms = n_atoms;
    atoms.Atoms = std::move(work);
}

}  // namespace halvane::structure_files
