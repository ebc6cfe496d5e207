// Heatwalk's result writers.
#include "optimiser/output_files.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/vector_to_records.h"
#include "halvane/crystal/atom_list.h"
#include "optimiser/program_state.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

// Text of blanks only, or empty text, comes back empty, so a record built from it ends at its last
// visible character.
std::string Right_Trim(std::string_view s) { return std::string(s.substr(0, text::Len_Trim(s))); }

// Blanks and commas both separate, and a run of them counts as one, so no empty word is ever
// returned: "Fe1, O2  1.9" gives "Fe1", "O2" and "1.9".
std::vector<std::string> Words(std::string_view s)
{
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == ',')) ++i;
        const std::size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != ',') ++i;
        if (i > b) w.emplace_back(s.substr(b, i - b));
    }
    return w;
}

// Only a to z change and the length stays the same. Callers rely on this: a position found in the
// upper-case copy is used to cut the original text.
std::string Upper(std::string s)
{
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

}  // namespace

int Open_Result_File(const std::string& name)
{
    const int u = io::Lowest_Free_Unit();
    // The unit is tested first, so that no open is tried without one. A unit returned from here
    // has to go through Close_Result_File, since the file gets its final name only at the close.
    if (u < 0 || io::Open_Whole_File(u, name) != 0) {
        io::Write_Record(io::Console_Out, " => Error opening the file: " + name);
        return -1;
    }
    return u;
}

bool Close_Result_File(int unit, const std::string& name)
{
    if (io::Close_Unit(unit) != 0) {
        io::Write_Record(io::Console_Out, " => Error writing the file: " + name);
        return false;
    }
    return true;
}

// Empty pieces are kept and blanks are not trimmed: "BOX 0 1;;POLY Fe" gives three pieces with an
// empty one in the middle, a closing ";" adds an empty last piece, and empty text gives one empty
// piece.
std::vector<std::string> Split_Commands(std::string_view t)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t p = t.find(';', start);
        const std::string_view piece = t.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
        out.emplace_back(piece);
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

// All settings are gathered from VSR_Commands before the file is opened. The structure itself is
// not written, only the name of the CIF to import, so the drawing depends on that file being there
// under the same Code.
bool Write_Vesta_Optimiser()
{
    const std::string name = Code + ".vesta";
    const std::vector<std::string> cmds = Split_Commands(VSR_Commands);
    std::string bound;
    for (const auto& c : cmds) {
        // The keyword may stand anywhere in the command and in either case; what follows it is
        // taken from the original text. The first command holding it wins, later ones are not
        // looked at.
        const std::size_t p = Upper(c).find("BOX");
        if (p != std::string::npos) {
            bound = c.substr(p + 3);
            break;
        }
    }
    // This also covers a BOX command with nothing after the keyword.
    if (text::Is_Blank(bound)) bound = "    -0.1      1.1      -0.1      1.1      -0.1     1.1 ";
    std::vector<std::string> sbond, poly;
    int polys = 0;
    // Bonds and polyhedra are each capped at the number of atoms, and further commands are
    // dropped. A negative count is raised to 0 first, as it would turn into a huge limit in the
    // unsigned type.
    const std::size_t limit = static_cast<std::size_t>(std::max(0, Atoms.Num_Atoms));
    for (const auto& c : cmds) {
        const std::string u = Upper(c);
        // CONN is tested before POLY, so a command holding both words is taken as a bond only.
        if (const std::size_t p = u.find("CONN"); p != std::string::npos) {
            if (sbond.size() < limit) sbond.push_back(c.substr(p + 4));
        } else if (const std::size_t q = u.find("POLY"); q != std::string::npos) {
            const auto words = Words(c.substr(q + 4));
            // The flag is raised even when no name follows the keyword or the list is already
            // full.
            polys = 1;
            if (!words.empty() && poly.size() < limit) poly.push_back(words[0]);
        }
    }
    const int u = Open_Result_File(name);
    if (u < 0) return false;
    // The first four characters are dropped; a title of four characters or fewer, such as the
    // initial single blank, leaves an empty title line.
    const std::string title = Cif_Title.size() > 4 ? Cif_Title.substr(4) : "";
    for (std::string_view l : {"#VESTA_FORMAT_VERSION 3.1.9", " ", " ", "CRYSTAL", "TITLE"}) io::Write_Record(u, l);
    io::Write_Record(u, "  " + Right_Trim(title));
    for (std::string_view l : {" ", "IMPORT_STRUCTURE"}) io::Write_Record(u, l);
    io::Write_Record(u, Code + "_gen.cif");
    for (std::string_view l : {" ", " ", "BOUND"}) io::Write_Record(u, l);
    io::Write_Record(u, Right_Trim(bound));
    io::Write_Record(u, "  0   0   0   0  0");
    io::Write_Record(u, "SBOND");
    for (std::size_t k = 0; k < sbond.size(); ++k) {
        const auto words = Words(sbond[k]);
        // p becomes 1 when the first word of the bond agrees in its first two characters with a
        // POLY name, so a bond from "Fe1" is marked by "POLY Fe2". The comparison respects case.
        int p = 0;
        if (!words.empty())
            for (const auto& s : poly)
                if (words[0].substr(0, 2) == s.substr(0, 2)) p = 1;
        io::Write_Formatted(u, "(i3,a,5i3)",
                            {static_cast<int>(k + 1), "  " + Right_Trim(sbond[k]), 0, 1, p, 0, 1});
    }
    for (std::string_view l : {"  0 0 0 0", " ", "STYLE", "MODEL   2  1  0", "SURFS   0  1  1", "SECTS  96  0"})
        io::Write_Record(u, l);
    io::Write_Formatted(u, "(a,i1)", {"POLYS  ", polys});
    return Close_Result_File(u, name);
}

// The cost argument is unnamed because nothing here uses it. Apart from writing the file, a call
// brings Atoms up to date with the current parameter values, while the drawing uses a separate
// copy set from values.
void Write_VSR(std::string_view viewer_text, std::span<const float> values, float)
{
    // The search respects case, and without ".vsr" the return comes before Atoms is touched. For
    // "run.vsr BOX 0 1;CONN Fe O" p is 3, the name is the first 7 characters and the commands
    // start right after it.
    const std::size_t p = viewer_text.find(".vsr");
    if (p == std::string_view::npos) return;
    const std::string name(viewer_text.substr(0, p + 4));
    const std::vector<std::string> cmds = Split_Commands(viewer_text.substr(p + 4));
    namespace codes = halvane::codes;
    // The run's atoms follow the value vector as before; the drawing is of the best configuration,
    // which the last trial need not be (a local search ends on whatever it tried last).
    codes::Vector_To_Atom_Parameters(Atoms, "V");
    halvane::atoms::Atom_List_Type best;
    halvane::atoms::Copy_Atom_List(Atoms, best);
    // The shorter of the two counts limits the exchange; parameters beyond it keep their current
    // values in the drawing.
    const int n = std::min<int>(codes::Param_Count, static_cast<int>(values.size()));
    std::vector<float> kept(static_cast<std::size_t>(n));
    // Vector_To_Atom_Parameters takes its numbers from the shared parameter values, not from an
    // argument, so the best ones are swapped in for one call and the current ones kept aside.
    // Param_Value counts from 1, the vectors from 0.
    for (int k = 1; k <= n; ++k) {
        kept[static_cast<std::size_t>(k - 1)] = codes::Param_Value(k);
        codes::Param_Value(k) = values[static_cast<std::size_t>(k - 1)];
    }
    codes::Vector_To_Atom_Parameters(best, "V");
    // The run's own values go back before the file is opened, so the early return on a failed open
    // cannot leave the annealing with the exchanged ones.
    for (int k = 1; k <= n; ++k) codes::Param_Value(k) = kept[static_cast<std::size_t>(k - 1)];
    const int u = io::Lowest_Free_Unit();
    // The viewer may read the file while the annealing rewrites it: it only ever sees a whole one.
    if (u < 0 || io::Open_Whole_File(u, name) != 0) return;
    io::Write_Record(u, "TITLE  VSR-file generated with Write_VSR");
    io::Write_Record(u, "SPACEG " + Right_Trim(Space_Group.HM_Symbol.str()));
    io::Write_Formatted(u, "(a,3f12.5,3f8.3)",
                        {"CELL ", Cell.Cell_Lengths[0], Cell.Cell_Lengths[1], Cell.Cell_Lengths[2], Cell.Cell_Angles[0], Cell.Cell_Angles[1], Cell.Cell_Angles[2]});
    io::Write_Record(u, "BOX   -0.20  1.20   -0.20  1.20    -0.20  1.20 ");
    for (int i = 0; i < best.Num_Atoms && i < static_cast<int>(best.Atoms.size()); ++i) {
        const auto& a = best.Atoms[static_cast<std::size_t>(i)];
        io::Write_Formatted(u, "(a,a,3f12.5,4x,a)",
                            {"Atom " + text::Pad(a.Label.str(), 20), text::Pad(a.Sfac_Symbol.str(), 4), a.X[0], a.X[1],
                             a.X[2], text::Pad(a.Info.str(), 40)});
    }
    // The viewer commands are passed on in their order, unchanged but for trailing blanks.
    for (const auto& c : cmds) io::Write_Record(u, Right_Trim(c));
    io::Write_Record(u, "!");
    io::Close_Unit(u);
}

void List_Observed_Reflections(int unit, const reflections::Reflection_List_Type& list,
                               std::optional<std::string_view> radiation)
{
    const float sc = Obs_Scale;
    // Only "NUC" and "nuc" at the start select the neutron heading; other text, or no radiation at
    // all, gives the X-ray one.
    const bool nuc = radiation && (radiation->substr(0, 3) == "NUC" || radiation->substr(0, 3) == "nuc");
    if (nuc) {
        io::Write_Formatted(unit, "(/,/,a)", {"    LIST OF REFLECTIONS AND STRUCTURE FACTORS(NEUTRONS)"});
        io::Write_Record(unit, "    " + std::string(51, '='));
    } else {
        io::Write_Formatted(unit, radiation ? "(/,/,a)" : "(a)", {"    LIST OF REFLECTIONS AND STRUCTURE FACTORS(X-RAYS)"});
        io::Write_Record(unit, "    " + std::string(49, '='));
    }
    io::Write_Formatted(unit, "(/,a,/)",
                        {"   H   K   L   Mult  SinTh/Lda    |Fobs|      SFobs        |Fc|       Delta     Delta/Sigma"});
    float sd = 0.0f, so = 0.0f;
    const int n = std::min<int>(list.Nref, static_cast<int>(list.Ref.size()));
    for (int i = 0; i < n; ++i) {
        const auto& r = list.Ref[static_cast<std::size_t>(i)];
        // The calculated value is brought to the scale of the observed one, so that the difference
        // can be divided by SFobs as read.
        const float delta = r.Fobs - sc * r.Fcalc;
        // The floor on sigma avoids a division by zero: a difference of 0.5 with sigma 0 is listed
        // as 5000.
        io::Write_Formatted(unit, "(3i4,i5,6f12.5)",
                            {r.Hkl[0], r.Hkl[1], r.Hkl[2], r.Mult, r.Stl, r.Fobs / sc, r.SFobs, r.Fcalc, delta,
                             delta / std::max(r.SFobs, 1.0e-4f)});
        sd += std::abs(delta);
        so += r.Fobs;
    }
    // Differences of 1 and 2 on observed values of 10 and 20 give 100 * 3 / 30 = 10 percent. An
    // empty list gives 0.
    io::Write_Formatted(unit, "(a,f12.5)", {"  =>  R-Factor(%) (Sum {|Fo-Fc|}/Sum{|Fo|} = ", so != 0.0f ? 100.0f * sd / so : 0.0f});
}

void List_Observation_Groups(int unit, const Observation_Group_List_Type& groups,
                             const reflections::Reflection_List_Type& list, std::optional<std::string_view> radiation)
{
    const int n = std::min<int>(list.Nref, static_cast<int>(list.Ref.size()));
    float s = 0.0f;
    for (int i = 0; i < n; ++i) s += std::abs(list.Ref[static_cast<std::size_t>(i)].Fcalc);
    // The scale matches the sum of the observations to the sum of |Fcalc| over the whole list: 500
    // against 250 gives 2. When the calculated sum is practically zero the scale stays 1.
    const float sc = s > 1.0e-7f ? Sum_Obs / s : 1.0f;
    // The new scale is shared: a later List_Observed_Reflections uses it, so the order of the two
    // listings matters.
    Obs_Scale = sc;
    const bool nuc = radiation && (radiation->substr(0, 3) == "NUC" || radiation->substr(0, 3) == "nuc");
    if (nuc) {
        io::Write_Formatted(unit, "(/,/,a)", {"    LIST OF OBSERVATIONS Gobs=Sum{|Fo|} AND STRUCTURE FACTORS(NEUTRONS)"});
        io::Write_Record(unit, "    " + std::string(67, '='));
    } else {
        io::Write_Formatted(unit, radiation ? "(/,/,a)" : "(a)",
                            {"    LIST OF OBSERVATIONS Gobs=Sum{|Fo|} AND STRUCTURE FACTORS(X-RAYS)"});
        io::Write_Record(unit, "    " + std::string(65, '='));
    }
    io::Write_Formatted(unit, "(/,a,/)",
                        {"   H   K   L   Mult  SinTh/Lda  |Gobs|/Sc    SGobs/Sc      |Fc|       Delta    Delta/Sigma"});
    float sd = 0.0f, so = 0.0f;
    const int ng = std::min<int>(groups.Num_Groups, static_cast<int>(groups.Groups.size()));
    for (int g = 0; g < ng; ++g) {
        const auto& grp = groups.Groups[static_cast<std::size_t>(g)];
        float fsum = 0.0f;
        for (int m = 0; m < grp.Num_Members && m < static_cast<int>(grp.Member_Refl.size()); ++m) {
            const int k = grp.Member_Refl[static_cast<std::size_t>(m)];
            // Member_Refl counts from 1; a number outside the list is neither printed nor added to
            // the group's sum.
            if (k < 1 || k > n) continue;
            const auto& r = list.Ref[static_cast<std::size_t>(k - 1)];
            io::Write_Formatted(unit, "(3i4,i5,f12.5,24x,f12.5)", {r.Hkl[0], r.Hkl[1], r.Hkl[2], r.Mult, r.Stl, r.Fcalc});
            fsum += r.Fcalc;
        }
        // Here the observed side is divided by the scale, so the differences and both sums of the
        // R-factor are on the calculated scale.
        const float go = grp.G_Obs / sc, gs = grp.G_Obs_Std / sc, delta = go - fsum;
        // The 29 blanks span the indices, multiplicity and SinTh/Lda (12 + 5 + 12), which puts the
        // group's sum right under the Fcalc values of its members.
        io::Write_Formatted(unit, "(29x,5f12.5)", {go, gs, fsum, delta, delta / std::max(gs, 1.0e-4f)});
        sd += std::abs(delta);
        so += go;
    }
    io::Write_Formatted(unit, "(a,f12.5)",
                        {"  =>  R-Factor(%) (Sum {|Gobs-Sum{|Fc|}}/Sum{Gobs} = ", so != 0.0f ? 100.0f * sd / so : 0.0f});
}

bool Write_Prf_Optimiser(std::string_view code)
{
    const std::string name = Right_Trim(code) + ".prf";
    const int np = std::min<int>(Num_Profile_Points, static_cast<int>(Profile_Points.size()));
    float ymax = 0.0f, ymin = 0.0f;
    for (int p = 0; p < np; ++p) {
        const auto& pt = Profile_Points[static_cast<std::size_t>(p)];
        // Both limits start from the first point, not from 0, so that a profile lying wholly above
        // or below zero gets its true extremes.
        if (p == 0) ymax = std::max(pt.Y_Obs, pt.Y_Calc), ymin = pt.Y_Obs;
        ymax = std::max({ymax, pt.Y_Obs, pt.Y_Calc});
        ymin = std::min(ymin, pt.Y_Obs);
    }
    float s = 1.0f;
    // A non-finite maximum would never come below the limit.
    if (std::isfinite(ymax))
        while (!(ymax * s < 1.0e6f)) s *= 0.1f;
    const float g = ymax * s;
    // The decimals are chosen so that the scaled maximum takes at most seven of the eight
    // characters: 85.5 is written as 85.5000, 250000 without decimals.
    const int d = g < 100.0f ? 4 : g < 1000.0f ? 3 : g < 1.0e4f ? 2 : g < 1.0e5f ? 1 : 0;
    const std::string f8 = "f8." + std::to_string(d);
    const int u = Open_Result_File(name);
    if (u < 0) return false;
    const int nr = std::min<int>(Obs_Reflections.Nref, static_cast<int>(Obs_Reflections.Ref.size()));
    io::Write_Record(u, " Observed and calculated profiles at the end of Heatwalk");
    io::Write_Formatted(u, "(i3,i7,5f12.5,i5)", {1, Num_Profile_Points, Data_Wavelength, Data_Wavelength, 0.0f, 0.0f, 0.0f, 0});
    io::Write_Formatted(u, "(3i6)", {nr, 0, 0});
    io::Write_Record(u, " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tPosr\t(hkl)\tK");
    const std::string pf = "(f12.4,a," + f8 + ",a," + f8 + ",a," + f8 + ",a," + f8 + ")";
    for (int p = 0; p < np; ++p) {
        const auto& pt = Profile_Points[static_cast<std::size_t>(p)];
        // The difference curve is lowered by a quarter of the scaled maximum to keep it apart from
        // the profile: with g = 800 a perfect fit is drawn at -200.
        io::Write_Formatted(u, pf, {pt.X_Point, "\t", s * pt.Y_Obs, "\t", s * pt.Y_Calc, "\t",
                                    s * (pt.Y_Obs - pt.Y_Calc) - 0.25f * g, "\t", -0.25f * s * ymin});
    }
    const std::string blank8(8, ' ');
    for (int i = 0; i < nr; ++i) {
        const auto& r = Obs_Reflections.Ref[static_cast<std::size_t>(i)];
        // Refl_Position can be shorter than the reflection list, as it belongs to the .int layout;
        // reflections without an entry are written at 0.
        const float pos = static_cast<std::size_t>(i) < Refl_Position.size() ? Refl_Position[static_cast<std::size_t>(i)] : 0.0f;
        // The four blank fields stand in for the profile columns, so a reflection line keeps the
        // same tab-separated columns as the points above.
        io::Write_Formatted(u, "(f12.4,9a,i8,a,3i3,a,2i3)",
                            {pos, "\t", blank8, "\t", blank8, "\t", blank8, "\t", blank8, "\t", 0, "\t(", r.Hkl[0],
                             r.Hkl[1], r.Hkl[2], ")\t", 0, 1});
    }
    return Close_Result_File(u, name);
}

}  // namespace bremtok::optimiser
