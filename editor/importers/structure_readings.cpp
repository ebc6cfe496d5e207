// The readings of the three importers: the landed SHX, CIF and keyword readers over the lines of
// a file, with the limits of the job checked before anything is kept.
#include "editor/importers/structure_readings.h"

#include <algorithm>
#include <cmath>
#include <cctype>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_metric.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/cif_structure.h"
#include "halvane/structure/shx_reader.h"
#include "halvane/structure/kvf_lines.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::editor {

namespace sf = halvane::structure_files;
namespace cells = halvane::cells;
namespace atoms = halvane::atoms;
namespace symmetry = halvane::symmetry;
namespace strings = halvane::strings;
namespace text = halvane::text;

namespace {

constexpr std::size_t Label_Length = 6;
constexpr std::size_t Type_Length = 4;
constexpr std::size_t Symbol_Length = 20;
constexpr std::size_t Title_Length = 150;
constexpr int Max_Sfac = 15;
constexpr int Max_Fvar = 10;
// 8 pi^2, as the importers turn an equivalent U into Biso.
constexpr float Biso_Per_Ueq = 78.956825f;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

// The atoms a job cannot hold refuse the file.
bool Fits_In_Job(Structure_Reading& r, std::size_t count)
{
    if (count <= static_cast<std::size_t>(engine::NATS)) return true;
    r.refusal = "The file holds " + std::to_string(count) + " atoms, more than the " + std::to_string(engine::NATS) +
                " a job holds: it cannot be imported";
    return false;
}

// A reader's message as a sentence's end: its leading "=>" and blanks gone, first letter small.
std::string Reason_Of(std::string_view message)
{
    std::string t = Trim(message);
    const std::size_t at = t.find_first_not_of(" =>");
    t = at == std::string::npos ? std::string() : t.substr(at);
    if (!t.empty()) t[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
    return t;
}

bool Cell_Of(Structure_Reading& r, cells::Cell_Type& cell)
{
    const std::array<float, 6>& c = r.cell;
    cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell);
    if (!cells::Cell_Error) return true;
    r.refusal = "The cell of this file cannot be used: " + Reason_Of(cells::Cell_Error_Message.value);
    return false;
}

Imported_Atom Atom_Of(const atoms::Atom_Type& a, std::string_view type)
{
    Imported_Atom m;
    m.label = Cut(a.Label.trimmed(), Label_Length);
    m.type = Job_Type_Symbol(type, m.label);
    for (std::size_t c = 0; c < 3; ++c) m.x[c] = a.X[c];
    m.occ = a.Occ;
    return m;
}

}  // namespace

std::vector<std::string> Import_File_Lines(const std::string& file, std::size_t length, bool* unended, std::string* refusal)
{
    // Told from bytes once through the reading layer; each line padded to length, never cut.
    halvane::reading::Text_File read;
    const std::string why = halvane::reading::Read_Text_File(file, read, length);
    if (refusal) *refusal = why;
    if (unended) *unended = read.unended;
    if (!why.empty()) return {};
    return std::move(read.lines);
}

std::string Job_Type_Symbol(std::string_view type, std::string_view label)
{
    std::string t = Cut(text::Trimmed(type), Type_Length);
    for (char& ch : t)
        if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '+' || ch == '-') ch = ' ';
    if (std::any_of(t.begin(), t.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
        return Trim(t);
    // A blank type no refinement can use: the element the label starts with.
    return Trim(sf::Chemical_Symbol_Of(text::Trimmed(label)));
}

Structure_Reading Read_Shx_Lines(std::span<const std::string> lines)
{
    Structure_Reading r;
    const int n = static_cast<int>(lines.size());
    int first = 1;
    std::string title(Title_Length, ' ');
    sf::Get_Shx_Title(lines, first, n, title);
    r.title = Trim(title);
    r.names_phase = true;

    sf::Get_Shx_Cell(lines, first, n, r.cell, nullptr, &r.wavelength);
    r.cell_read = true;
    r.has_wavelength = true;
    cells::Cell_Type cell;
    if (!Cell_Of(r, cell)) return r;

    int latt = 1;
    sf::Clear_Structure_File_Error();
    sf::Get_Shx_Latt(lines, first, n, latt);
    if (sf::Structure_File_Error) {
        r.refusal = "This file cannot be imported: " + Reason_Of(sf::Structure_File_Message.value);
        sf::Clear_Structure_File_Error();
        return r;
    }
    std::vector<std::string> generators(Max_Shx_Symm, std::string(80, ' '));
    int n_symm = 0;
    sf::Get_Shx_Symm(lines, first, n, n_symm, generators);
    if (n_symm > Max_Shx_Symm) {
        r.refusal = "The file holds more than " + std::to_string(Max_Shx_Symm) + " SYMM operators: it cannot be imported";
        return r;
    }
    generators.resize(static_cast<std::size_t>(n_symm));
    for (std::string_view g : sf::Shx_Latt_Generators(latt)) generators.emplace_back(g);
    symmetry::Space_Group_Type spg;
    symmetry::Set_SpaceGroup(" ", spg, std::span<const std::string>(generators), static_cast<int>(generators.size()),
                             "gen");
    if (symmetry::Symmetry_Error || spg.Multiplicity <= 0) {
        r.refusal = "No space group can be built from the SYMM and LATT lines of this file: " +
                    Reason_Of(symmetry::Symmetry_Error_Message.value);
        symmetry::Clear_Symmetry_Error();
        return r;
    }
    r.symbol = Cut(spg.HM_Symbol.trimmed(), Symbol_Length);
    if (const std::string breach = cells::Cell_Metric_Breach(cell.Cell_Lengths, cell.Cell_Angles, spg); !breach.empty()) {
        r.refusal = "This file cannot be imported: " + Reason_Of(breach);
        return r;
    }

    std::vector<std::string> sfac(Max_Sfac, std::string(2, ' '));
    int n_sfac = 0;
    sf::Get_Shx_Content(lines, first, n, n_sfac, sfac);
    std::array<float, Max_Fvar> fvar{};
    int n_fvar = 1;
    sf::Get_Shx_Fvar(lines, first, n, n_fvar, fvar);
    if (n_sfac > Max_Sfac || n_fvar > Max_Fvar) {
        r.refusal = "The file holds more than " + std::to_string(Max_Sfac) + " SFAC names or " +
                    std::to_string(Max_Fvar) + " free variables: it cannot be imported";
        return r;
    }
    sf::Clear_Structure_File_Error();
    atoms::Atom_List_Type list;
    sf::Get_Shx_Atoms(lines, first, n, n_fvar, fvar, sfac, cell, list);
    if (sf::Structure_File_Error) {
        r.refusal = "This file cannot be imported: " + Reason_Of(sf::Structure_File_Message.value);
        sf::Clear_Structure_File_Error();
        return r;
    }
    if (!Fits_In_Job(r, list.Atoms.size())) return r;
    for (const atoms::Atom_Type& a : list.Atoms) {
        Imported_Atom m = Atom_Of(a, a.Chem_Symbol.trimmed());
        if (a.Thermal_Kind == "aniso") {
            m.n_t = 2;
            m.beta = cells::Convert_U_To_Beta(a.U, cell);
        }
        m.biso = Biso_Per_Ueq * a.U_Equiv;
        if (m.biso < 0.0f) m.biso = 1.0f;
        r.atoms.push_back(m);
    }
    return r;
}

Structure_Reading Read_Cif_Lines(std::span<const std::string> lines)
{
    Structure_Reading r;
    const int n = static_cast<int>(lines.size());
    int i = 1;
    std::string title(Title_Length, ' ');
    sf::Get_Cif_Title(lines, i, n, title);
    r.title = Trim(title);
    r.names_phase = true;

    // A list longer than any group is refused before the reader sees it.
    std::vector<std::string> ops(Max_Cif_Operators, std::string(40, ' '));
    int n_ops = 0;
    i = 1;
    sf::Get_Cif_Symops(lines, i, n, n_ops, ops);
    if (n_ops > Max_Cif_Operators) {
        r.refusal = "The file lists more than " + std::to_string(Max_Cif_Operators) +
                    " symmetry operators: it cannot be imported";
        return r;
    }
    // The reader takes the symbol, then the Hall symbol, then the operators, passing over a
    // source that builds no group, and takes the operators over a symbol whose group lacks them.
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type list;
    sf::Clear_Structure_File_Error();
    sf::Read_Cif_Structure(lines, n, cell, spg, list);
    if (sf::Structure_File_Error) {
        r.refusal = "This file cannot be imported: " + Reason_Of(sf::Structure_File_Message.value);
        sf::Clear_Structure_File_Error();
        symmetry::Clear_Symmetry_Error();
        return r;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        r.cell[k] = cell.Cell_Lengths[k];
        r.cell[k + 3] = cell.Cell_Angles[k];
    }
    r.cell_read = true;
    if (!Cell_Of(r, cell)) return r;
    r.symbol = Cut(spg.HM_Symbol.trimmed(), Symbol_Length);
    if (!Fits_In_Job(r, list.Atoms.size())) return r;
    for (const atoms::Atom_Type& a : list.Atoms) {
        // The reader has put Occ on the control file's scale: occupancy x m / M.
        Imported_Atom m = Atom_Of(a, a.Sfac_Symbol.trimmed());
        if (a.Thermal_Kind == "aniso") {
            m.n_t = 2;
            m.beta = a.U;
        } else {
            m.biso = a.Biso;
        }
        r.atoms.push_back(m);
    }
    return r;
}

namespace {

// The next line from i on whose first word is the keyword (case ignored), not blank and not a
// comment; rest gets what follows that word. False when none is left.
bool Find_First_Word(std::span<const std::string> lines, int& i, std::string_view keyword, std::string& rest)
{
    for (; i <= static_cast<int>(lines.size()); ++i) {
        std::string line = lines[static_cast<std::size_t>(i - 1)];
        const std::string_view t = text::Trimmed(line);
        if (t.empty() || t.front() == '!') continue;
        std::string word(line.size(), ' ');
        strings::Cut_String(line, nullptr, &word);
        if (strings::L_Case(text::Trimmed(word)) != keyword) continue;
        rest = Trim(line);
        return true;
    }
    return false;
}

}  // namespace

namespace {

// The occupancies as written put on the control file's scale, occupancy x m / M, as the CIF and
// SHX readers put theirs; a symbol that builds no group leaves them as written.
void On_Site_Scale(Structure_Reading& r)
{
    if (text::Is_Blank(r.symbol) || r.atoms.empty()) return;
    symmetry::Space_Group_Type spg;
    symmetry::Set_SpaceGroup(r.symbol, spg);
    const bool built = !symmetry::Symmetry_Error && spg.Multiplicity > 0;
    symmetry::Clear_Symmetry_Error();
    if (!built) return;
    for (Imported_Atom& a : r.atoms)
        a.occ *= static_cast<float>(symmetry::Get_Site_Multiplicity(a.x, spg)) / static_cast<float>(spg.Multiplicity);
}

}  // namespace

Structure_Reading Read_Free_Format_Lines(std::span<const std::string> lines)
{
    Structure_Reading r;
    std::string rest;
    int i = 1;
    if (Find_First_Word(lines, i, "title", rest)) r.title = rest;

    // The cell through the reading layer: six numbers within their ranges, the one that fails named.
    i = 1;
    std::string cell_refusal = "no line begins with CELL";
    if (Find_First_Word(lines, i, "cell", rest)) {
        std::string keyword;
        auto& c = r.cell;
        namespace sf = halvane::structure_files;
        cell_refusal = halvane::reading::Read_Items(
            {"", i, lines[static_cast<std::size_t>(i - 1)]},
            {{keyword, "keyword"}, {c[0], "a", sf::Cell_Length_Range}, {c[1], "b", sf::Cell_Length_Range},
             {c[2], "c", sf::Cell_Length_Range}, {c[3], "alpha", sf::Cell_Angle_Range}, {c[4], "beta", sf::Cell_Angle_Range},
             {c[5], "gamma", sf::Cell_Angle_Range}},
            {false, true, false, "!"}, true);
    }
    if (!cell_refusal.empty()) {
        r.cell = {};
        r.refusal = "Cannot read Cell parameters! " + cell_refusal;
        r.reset_anyway = true;
        return r;
    }
    r.cell_read = true;
    cells::Cell_Type cell;
    if (!Cell_Of(r, cell)) return r;

    i = 1;
    if (Find_First_Word(lines, i, "spgr", rest)) r.symbol = Cut(rest, Symbol_Length);
    if (!text::Is_Blank(r.symbol)) {
        symmetry::Space_Group_Type spg;
        symmetry::Set_SpaceGroup(r.symbol, spg);
        symmetry::Clear_Symmetry_Error();
        if (const std::string breach = cells::Cell_Metric_Breach(cell.Cell_Lengths, cell.Cell_Angles, spg); !breach.empty()) {
            r.refusal = "This file cannot be imported: " + Reason_Of(breach);
            return r;
        }
    }

    // Each atom line through the kvf ATOM reader: x, y and z needed, Biso and Occ each optional.
    for (i = 1; Find_First_Word(lines, i, "atom", rest); ++i) {
        const halvane::reading::Record line{"", i, lines[static_cast<std::size_t>(i - 1)]};
        halvane::atoms::Atom_Type a;
        int count = 0;
        if (std::string problem = halvane::structure_files::Atom_Line_Problem(line, a, count); !problem.empty()) {
            r.refusal = "This file cannot be imported: " + Reason_Of(problem);
            r.atoms.clear();
            return r;
        }
        const std::string label(a.Label.trimmed());
        // A label the control file cannot hold whole is refused, not cut into another's.
        if (std::string long_label = halvane::reading::Name_Problem(line, "label", label, Label_Length); !long_label.empty()) {
            r.refusal = "This file cannot be imported: " + long_label;
            r.atoms.clear();
            return r;
        }
        count = std::min(count, 5);
        if (!Fits_In_Job(r, r.atoms.size() + 1)) {
            r.atoms.clear();
            return r;
        }
        Imported_Atom m;
        m.label = label;
        // The first two characters as written; none at all, the label's element.
        m.type = Cut(text::Trimmed(std::string(a.Sfac_Symbol.trimmed())), 2);
        if (text::Is_Blank(m.type)) m.type = Job_Type_Symbol("", m.label);
        m.x = a.X;
        m.biso = count >= 4 ? a.Biso : 1.0f;
        m.occ = count >= 5 ? a.Occ : 1.0f;
        r.atoms.push_back(m);
    }
    On_Site_Scale(r);
    return r;
}

}  // namespace bremtok::editor
