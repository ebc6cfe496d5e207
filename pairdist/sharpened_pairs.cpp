// Sharpened-distance selection and its report.
#include "pairdist/sharpened_pairs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/structure/geometry_measures.h"
#include "pairdist/pdf_job.h"
#include "pairdist/program_stops.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace m3 = halvane::math3d;
using halvane::text::Fixed_Text;

namespace {

// Ten characters a label keep the report's columns in place: 8 blanks + 10 + 2 + 10 fill the a30
// field of the restraint lines, and 7 + 10 + 2 + 10 the a29 field of the intra lines.
std::string Label10(const halvane::atoms::Atom_Type& a) { return Fixed_Text<10>(a.Label.str()).str(); }

// The asymmetric-unit atom a generated atom comes from, 0 when it has none.
int Parent_Of(const halvane::atoms::Atom_Type& a, int n_asym)
{
    // The range check lets a caller use a nonzero result minus 1 as an index into the asymmetric
    // unit. The 0 for a missing parent matches no intra pair, whose second atom is at least 2.
    const int p = Parent_Atom(a);
    return p >= 1 && p <= n_asym ? p : 0;
}

}  // namespace

float Sharpening_Factor(std::string_view model, float factor, float r)
{
    // With "EXPONENT" the result grows with the distance from 0 towards 1 for a positive factor:
    // factor 2 at r = 0.5 gives 1 - e^-1 = 0.632. Any other model ignores r.
    return halvane::text::Equal(model, "EXPONENT") ? 1.0f - std::exp(-factor * r) : factor;
}

// Clears the old marks, sizes the table for the largest phase, then walks the phases and sets a
// mark (cell atom j, asymmetric atom i, phase f) where the phase's class accepts the pair. The
// sharpening factor itself is only printed here; the marks hold no more than yes or no.
void Mark_Sharpened_Distances(std::span<const int> pair_classes, std::string_view code, bool report,
                              std::span<const std::vector<halvane::codes::Distance_Restraint_Type>> restraints)
{
    PDF_Job& job = Job();
    const int nf = std::max(job.Num_Phases, 0);
    Sharpened_Pairs_Type& marks = job.Sharpened_Pairs;
    marks = {};
    for (int f = 0; f < nf; ++f) {
        marks.Cell_Count = std::max(marks.Cell_Count, job.Cell_Atoms[static_cast<std::size_t>(f)].Num_Atoms);
        marks.Asym_Count = std::max(marks.Asym_Count, job.Asym_Atoms[static_cast<std::size_t>(f)].Num_Atoms);
    }
    marks.Phase_Count = nf;
    // One block serves all phases, so its sides are the largest counts: phases with 40 and 100
    // cell atoms and 4 and 2 asymmetric atoms give 100 * 4 * 2 = 800 marks. Places beyond a
    // smaller phase's own atoms stay 0.
    marks.Marks.assign(static_cast<std::size_t>(marks.Cell_Count) * static_cast<std::size_t>(marks.Asym_Count) *
                           static_cast<std::size_t>(nf),
                       0);

    int u = 0;
    if (report) {
        const std::string name = std::string(halvane::text::Trimmed(code)) + "_dist_sharp.out";
        halvane::strings::Get_Free_Unit(u);
        // The file is opened before the classes are looked at, so a report exists, with its title,
        // even when no pair is marked.
        if (u < 1 || io::Open_Whole_File(u, name) != 0) Terminate_Program("Error opening the file: " + name);
        io::Write_Record(u, " DISTANCES TO WHICH A SHARPENING FACTOR IS APPLIED");
        io::Write_Record(u, " =================================================");
    }
    // The test is over all phases together. If one phase has restraints, another restraint-class
    // phase without them still gets its heading, with no lines below it.
    bool any_restraint = false;
    for (const auto& list : restraints) any_restraint = any_restraint || !list.empty();

    static constexpr const char* Class_Names[] = {"Restr_Dist", "Intra_Dist", "All_Dist"};
    for (int f = 1; f <= nf; ++f) {
        const auto fi = static_cast<std::size_t>(f - 1);
        // Element 0 of pair_classes is not used. A phase beyond the end gets class 0, which no
        // branch below takes, so it stays unmarked.
        const int kind = static_cast<std::size_t>(f) < pair_classes.size() ? pair_classes[static_cast<std::size_t>(f)] : 0;
        const auto& list_a = job.Asym_Atoms[fi];
        const auto& list_b = job.Cell_Atoms[fi];
        const auto& ops = job.Supercell_Op[fi];
        // The model table is indexed by f itself, while the atoms, cells and phase records use f -
        // 1; keep the two apart when editing.
        const std::string model = job.Sharpening_Model[static_cast<std::size_t>(f)].str();
        const float factor = job.Phases[fi].Sharpening;
        const auto& sc = job.Phases[fi].Supercell;
        auto heading = [&](int c, std::string_view columns) {
            if (!report) return;
            io::Write_Record(u, "Mode  :" + Fixed_Text<10>(Class_Names[c - 1]).str());
            io::Write_Record(u, "Model :" + Fixed_Text<10>(model).str());
            if (!columns.empty()) io::Write_Record(u, columns);
        };
        // j counts from 0 here, unlike the loops below. Operator number 1 stands for the identity,
        // and an atom without an entry in the column counts as not made by it.
        auto identity = [&](std::size_t j) { return j < ops.size() && ops[j] == 1; };
        if (kind == Sharpen_Restraint_Distances) {
            if (!any_restraint) continue;
            heading(1, "   Ndist  N_rest   Num(i)  Num(j) Numr(i1) Numr(i2)  Atm(i)-Lab   Atm(j)-Lab     Dis_rest     rij");
            // The two arms have different value categories, so the result is a temporary copy of
            // the list; binding it to the reference keeps it alive for this phase.
            const auto& rest = fi < restraints.size() ? restraints[fi] : std::vector<halvane::codes::Distance_Restraint_Type>{};
            const halvane::cells::Cell_Type& cell = job.Supercells.size() > fi ? job.Supercells[fi] : job.Cells[fi];
            int matches = 0;
            for (int i = 1; i <= list_a.Num_Atoms; ++i) {
                const auto& ai = list_a.Atoms[static_cast<std::size_t>(i - 1)];
                // The cell atoms are in fractions of the whole block, the asymmetric atoms in
                // fractions of one cell. Dividing by the multipliers brings both to one scale: x =
                // 0.5 with 2 cells along the axis becomes 0.25, to be used with the super-cell's
                // matrix.
                const m3::Vec3_SP xi{ai.X[0] / static_cast<float>(sc[0]), ai.X[1] / static_cast<float>(sc[1]),
                                     ai.X[2] / static_cast<float>(sc[2])};
                for (int j = 1; j <= list_b.Num_Atoms; ++j) {
                    const auto& aj = list_b.Atoms[static_cast<std::size_t>(j - 1)];
                    if (!identity(static_cast<std::size_t>(j - 1))) continue;
                    const int parent = Parent_Of(aj, list_a.Num_Atoms);
                    // The difference is taken as the atoms stand, with no shift by a block
                    // translation, so r is not the shortest distance between periodic images.
                    const float r = m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, m3::Difference_SP(aj.X, xi)));
                    for (std::size_t q = 0; q < rest.size(); ++q) {
                        const auto& rq = rest[q];
                        // Matching the parent alone would also accept its copies in far cells; the
                        // 0.5 window picks the intended one. For a restraint of 1.54, an image at
                        // 1.60 passes and one at 5.20 does not. Written with the negation, the
                        // test also rejects a distance that is not a number.
                        if (rq.Atom_Index[0] != i || rq.Atom_Index[1] != parent || !(std::fabs(rq.Dobs - r) < 0.5f)) continue;
                        marks.Set(j, i, f, true);
                        // This counts matches, not marks: two restraints that fit the same pair
                        // set one mark but give two numbered lines.
                        ++matches;
                        if (report) {
                            const std::string text = std::string(8, ' ') + Label10(ai) + "  " +
                                                     Label10(list_a.Atoms[static_cast<std::size_t>(parent - 1)]);
                            io::Write_Formatted(u, "(6i8,a30,2f10.4,a,f10.5)",
                                                {matches, static_cast<int>(q + 1), i, j, rq.Atom_Index[0], rq.Atom_Index[1],
                                                 text, rq.Dobs, r, "  Sharpening Factor:",
                                                 Sharpening_Factor(model, factor, r)});
                        }
                    }
                }
            }
        } else if (kind == Sharpen_Intra_Distances) {
            const halvane::cells::Cell_Type& cell = job.Cells[fi];
            struct Intra {
                int u, v;
                float d;
            };
            std::vector<Intra> intra;
            // Pairs are held once with u < v, and an atom is not paired with itself. Three atoms
            // give (1,2), (1,3), (2,3), so an image is marked only against asymmetric atoms that
            // come before its parent.
            for (int a = 1; a < list_a.Num_Atoms; ++a)
                for (int b = a + 1; b <= list_a.Num_Atoms; ++b)
                    intra.push_back({a, b,
                                     halvane::geometry::Distance_In_Cell(list_a.Atoms[static_cast<std::size_t>(a - 1)].X,
                                                                                list_a.Atoms[static_cast<std::size_t>(b - 1)].X, cell)});
            heading(2, "   Ndist   Num(i)  Num(j)   Atm(i)-Lab   Atm(j)-Lab    Intra_Dist     rij");
            for (int i = 1; i <= list_a.Num_Atoms; ++i) {
                const auto& ai = list_a.Atoms[static_cast<std::size_t>(i - 1)];
                for (int j = 1; j <= list_b.Num_Atoms; ++j) {
                    const auto& aj = list_b.Atoms[static_cast<std::size_t>(j - 1)];
                    if (!identity(static_cast<std::size_t>(j - 1))) continue;
                    const int parent = Parent_Of(aj, list_a.Num_Atoms);
                    // The scaling goes the other way from the restraint class: the image is
                    // brought back to fractions of one cell, 0.25 of a 2-cell block becoming 0.5,
                    // because the reference distances were made with the phase's own cell.
                    const m3::Vec3_SP xj{aj.X[0] * static_cast<float>(sc[0]), aj.X[1] * static_cast<float>(sc[1]),
                                         aj.X[2] * static_cast<float>(sc[2])};
                    const float r = halvane::geometry::Distance_In_Cell(xj, ai.X, cell);
                    const auto it = std::find_if(intra.begin(), intra.end(), [&](const Intra& e) {
                        return e.u == i && e.v == parent && std::fabs(e.d - r) < 0.5f;
                    });
                    if (it == intra.end()) continue;
                    marks.Set(j, i, f, true);
                    if (report) {
                        const std::string text = std::string(7, ' ') + Label10(ai) + "  " +
                                                 Label10(list_a.Atoms[static_cast<std::size_t>(parent - 1)]);
                        // The first number is the pair's place in the intra list, from 1, so it
                        // repeats when several images fit the same pair.
                        io::Write_Formatted(u, "(3i8,a29,2f10.4,a,f10.4)",
                                            {static_cast<int>(it - intra.begin() + 1), i, j, text, it->d, r,
                                             "  Sharpening Factor:", Sharpening_Factor(model, factor, r)});
                    }
                }
            }
        } else if (kind == Sharpen_All_Distances) {
            // Neither the operator nor the distance is tested. The loops stop at this phase's own
            // counts, which leaves the unused part of the shared table at 0.
            for (int i = 1; i <= list_a.Num_Atoms; ++i)
                for (int j = 1; j <= list_b.Num_Atoms; ++j) marks.Set(j, i, f, true);
            heading(3, "");
            if (report) io::Write_Record(u, "All interatomic distances are affected by the sharpening factor");
        }
    }
    if (report) io::Close_Unit(u);
}

}  // namespace bremtok::pairdist
