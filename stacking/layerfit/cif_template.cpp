/*
 * CIF text becomes a layered model: the symmetry images of the atoms are sorted by height into
 * slabs, and each slab becomes a layer type placed relative to its lowest atom.
 * Build_Template_From_Cif only guards the reading of the file and then passes its lines to
 * Build_Template_From_Lines, which does the building. That lowest atom serves both as origin of
 * the layer's coordinates and as end point of the stacking vectors, so the two must keep using the
 * same one. Refusals return false with a message; once building has begun, s is not put back to
 * what it held before.
 */
#include "stacking/layerfit/cif_template.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_atoms.h"
#include "halvane/structure/cif_structure.h"
#include "halvane/structure/cif_values.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

namespace tx = halvane::text;
namespace sf = halvane::structure_files;
namespace st = bremtok::stacking;

namespace {

// One atom image inside a slab. The coordinates stay fractions of the cell here; the factor 2 pi
// comes in only when the layers are written.
struct Slab_Atom {
    std::string symbol;
    float x[3] = {};
    float occ = 0;
};

// Why the lines give no whole loop of atoms: no loop holding the fractional
// coordinates, or a last row cut short (a file cut inside its loop); "" when the loop is whole.
std::string Atom_Loop_Problem(std::span<const std::string> lines, const std::string& name)
{
    const std::vector<sf::Cif_Token> tokens = sf::Cif_Tokens(lines, 1, static_cast<int>(lines.size()));
    sf::Cif_Loop loop;
    // A coordinate given as a single item outside a loop is refused too.
    if (!sf::Find_Cif_Loop(tokens, "_atom_site_fract_x", loop, 0, false) || !loop.looped)
        return "The file " + name + " holds no loop of atoms (_atom_site_fract_x, _y, _z)";
    // Tokens past value_count but before the loop's end belong to an incomplete row. With
    // first_value 20, after 33 and value_count 10, 13 exceeds 10 and token 30 gives the line to
    // name.
    if (loop.after - loop.first_value > loop.value_count)
        return "The file " + name + " ends inside its loop of atoms: the row of line " +
               std::to_string(tokens[loop.first_value + loop.value_count].line) + " is cut short";
    return {};
}

}  // namespace

// Up to the call of Build_Template_From_Lines nothing touches s, so a file refused before that
// leaves the present model in place.
bool Build_Template_From_Cif(std::string_view file_name, int n, float x, std::string& message, Lfit_State& s)
{
    std::vector<std::string> lines;
    const std::string name(file_name);
    // A directory, a named pipe, a file that may not or cannot be read, or one that is empty: said
    // as such, not as a file without atoms.
    if (const std::string why = halvane::io::File_Reading_Problem(name, "The file " + name + " doesn't exist"); !why.empty()) {
        message = "ERROR :  " + why;
        return false;
    }
    // The file told from bytes once, its lines read whole.
    halvane::reading::Text_File file;
    if (const std::string refusal = halvane::reading::Read_Text_File(name, file); !refusal.empty()) {
        message = "ERROR :  " + refusal;
        return false;
    }
    // The move leaves file.lines unspecified, which is why it is filled again before Cut_Note
    // looks at file.
    lines = std::move(file.lines);
    if (lines.empty()) {
        message = "ERROR :  " + halvane::io::Nothing_Read_Message(name);
        return false;
    }
    // A file whose last line has no line end may have been cut there: said under a refusal, and
    // as a warning when every value was read.
    file.lines = lines;
    const std::string cut = halvane::reading::Cut_Note(file);
    // Checked before building, so that a table cut short is refused instead of giving a model with
    // atoms lacking.
    if (const std::string why = Atom_Loop_Problem(lines, name); !why.empty()) {
        message = "ERROR :  " + why + (cut.empty() ? std::string() : "\n => " + cut);
        return false;
    }
    if (!Build_Template_From_Lines(lines, file_name, n, x, message, s)) {
        if (!cut.empty()) message += "\n => " + cut;
        return false;
    }
    if (!cut.empty())
        halvane::io::Write_Record(halvane::io::Console_Out,
                                  " => " + halvane::reading::Unended_Line_Warning(name, static_cast<int>(lines.size())));
    return true;
}

bool Build_Template_From_Lines(std::span<const std::string> lines, std::string_view file_name, int n, float x,
                               std::string& message, Lfit_State& s)
{
    // The reset comes before the check of n, so even a refused n costs the caller the earlier
    // model.
    Reset_Stacking_Model(s);
    message.clear();
    if (n < 1 || n > MAX_TYPES) {
        message = "ERROR: the number of layer types must be 1 to " + std::to_string(MAX_TYPES);
        return false;
    }
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    // The error flag tested below is shared state and not a result of the call; clearing it keeps
    // an earlier failure from being taken for one of this file.
    sf::Clear_Structure_File_Error();
    sf::Read_Cif_Structure(lines, static_cast<int>(lines.size()), cell, spg, atoms);
    if (sf::Structure_File_Error || atoms.Atoms.empty()) {
        message = "ERROR reading the CIF file " + std::string(file_name) +
                  (sf::Structure_File_Error ? ": " + std::string(tx::Trimmed(sf::Structure_File_Message.str())) : ": no atoms");
        return false;
    }
    halvane::atoms::Atom_Images_List_Type images;
    halvane::atoms::Get_Atoms_In_Conventional_Cell(spg, cell, atoms, images);

    Layered_Crystal_Type& c = s.crystal;
    c.title = tx::Pad(" Template from CIF file: " + std::string(tx::Trimmed(file_name)), LINE_LENGTH);
    c.radiation = st::X_RAY;
    c.lambda = 1.54056f, c.lambda2 = 1.54439f, c.ratio = 0.5f;
    c.cell_a = cell.Cell_Lengths[0], c.cell_b = cell.Cell_Lengths[1], c.cell_c = cell.Cell_Lengths[2];
    // The third angle is turned from degrees into radians. The other two cell angles are not
    // carried over.
    c.cell_gamma = static_cast<float>(cell.Cell_Angles[2] * st::DEG2RAD);
    c.broad = st::BROADEN_PSEUDO_VOIGT;
    c.pv_u = 0.004133f, c.pv_v = -0.007618f, c.pv_w = 0.006255f, c.pv_x = 0.018961f;
    c.pv_dg = 50000.0f, c.pv_dl = 50000.0f;
    c.scale_factor = 1.0f;
    c.trim_origin = true;
    c.bckg_level = 100.0f;
    c.symm_name = tx::Pad("-1", LINE_LENGTH);
    c.symm_code = 1;
    c.recursive = true, c.inf_thick = true;
    c.n_typ = n;
    c.n_actual = n;
    s.n_layers_read = n;
    c.l_independent.allocate(n);
    c.l_equal_to.allocate(n);
    // Every slab is a layer type of its own, so each type maps to itself and n_typ equals
    // n_actual.
    for (int t = 1; t <= n; ++t) {
        c.l_independent(t) = true;
        c.l_equal_to(t) = t;
        c.l_actual(t) = t;
    }
    s.run_mode = 0, s.calc_kind = 3;
    s.th2_min_deg = 10.0f, s.th2_max_deg = 120.0f, s.step_deg = 0.01f;
    // The points follow from the range and step above: (120 - 10) / 0.01 + 1 = 11001. Change them
    // together.
    s.n_points = 11001;
    // The limits are 2-theta in radians, while d_theta is a step in theta and therefore half the
    // 2-theta step.
    s.th2_min = 10.0 * st::DEG2RAD, s.th2_max = 120.0 * st::DEG2RAD, s.d_theta = 0.5 * 0.01 * st::DEG2RAD;
    for (int k = 1; k <= 4; ++k) s.table_given[k] = true;

    // Slab t holds the atoms of (t-1) x <= z < t x; atoms above n x belong to none.
    std::vector<std::vector<Slab_Atom>> slab(n);
    // Entry i of images holds the images of entry i of atoms, so the two lists are walked by one
    // index.
    for (std::size_t i = 0; i < images.Atoms.size() && i < atoms.Atoms.size(); ++i) {
        const halvane::atoms::Atom_Images_Type& im = images.Atoms[i];
        const halvane::atoms::Atom_Type& a = atoms.Atoms[i];
        // The reader holds occupancy x Mult / Multiplicity; the layer wants the site's own.
        const float occ = a.Mult > 0 ? a.Occ * static_cast<float>(spg.Multiplicity) / static_cast<float>(a.Mult) : a.Occ;
        for (std::size_t j = 0; j < im.Coords.size(); ++j) {
            const float z = im.Coords[j][2];
            for (int t = 1; t <= n; ++t) {
                // The lower bound counts and the upper does not, so an atom on a boundary goes to
                // the upper slab alone: with x = 0.5, z = 0.5 falls in slab 2. An x of zero or
                // less leaves all slabs empty, which is refused further down.
                if (!(static_cast<float>(t - 1) * x <= z && z < static_cast<float>(t) * x)) continue;
                if (slab[t - 1].size() >= static_cast<std::size_t>(MAX_ATOMS)) {
                    message = "ERROR: more than " + std::to_string(MAX_ATOMS) + " atoms in slab " + std::to_string(t);
                    return false;
                }
                Slab_Atom sa;
                sa.symbol = std::string(im.Chem_Symbol.trimmed());
                for (int q = 0; q < 3; ++q) sa.x[q] = im.Coords[j][q];
                sa.occ = occ;
                slab[t - 1].push_back(sa);
            }
        }
    }
    std::vector<std::size_t> low(n, 0);
    for (int t = 1; t <= n; ++t) {
        // An empty slab has no lowest atom, and the index 0 in low would point at nothing.
        if (slab[t - 1].empty()) {
            message = "ERROR: no atom in slab " + std::to_string(t) + " of the CIF file; choose other slabs";
            return false;
        }
        // Among atoms at the same lowest z the last one is the origin.
        for (std::size_t k = 0; k < slab[t - 1].size(); ++k)
            if (slab[t - 1][k].x[2] <= slab[t - 1][low[t - 1]].x[2]) low[t - 1] = k;
    }
    // A separate pass, because a vector needs the lowest atom of the next slab as well, and the
    // last slab refers back to the first.
    for (int t = 1; t <= n; ++t) {
        const int next = t == n ? 1 : t + 1;
        const float* from = slab[t - 1][low[t - 1]].x;
        const float* to = slab[next - 1][low[next - 1]].x;
        c.l_alpha(next, t) = 1.0f;
        // From the last slab the next one is slab 1 of the cell above, hence the added 1 in z.
        // Lowest atoms at z = 0.1 and 0.6 give 0.5 for 1 to 2, and 0.1 + 1 - 0.6 = 0.5 for 2 to 1.
        // With n = 1 the vector is (0, 0, 1).
        for (int q = 0; q < 3; ++q) c.l_r(q + 1, next, t) = to[q] + (t == n && q == 2 ? 1.0f : 0.0f) - from[q];
    }
    for (int t = 1; t <= n; ++t) {
        const std::vector<Slab_Atom>& atoms_t = slab[t - 1];
        c.l_n_atoms(t) = static_cast<int>(atoms_t.size());
        float origin[3];
        // Scaled and rounded to float exactly as the positions below, so the origin atom comes out
        // at exactly zero.
        for (int q = 0; q < 3; ++q) origin[q] = static_cast<float>(atoms_t[low[t - 1]].x[q] * st::PI2);
        for (std::size_t k = 0; k < atoms_t.size(); ++k) {
            const int j = static_cast<int>(k) + 1;
            c.a_name(j, t) = tx::Pad(atoms_t[k].symbol, 4);
            c.a_num(j, t) = j;
            c.a_occup(j, t) = atoms_t[k].occ;
            for (int q = 0; q < 3; ++q)
                c.a_pos(q + 1, j, t) = static_cast<float>(atoms_t[k].x[q] * st::PI2) - origin[q];
        }
    }
    return true;
}

}  // namespace bremtok::layerfit
