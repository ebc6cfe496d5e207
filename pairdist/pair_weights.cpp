// Pair kinds and their scattering weights.
#include "pairdist/pair_weights.h"

#include <algorithm>
#include <string>

#include "halvane/base/fixed_text.h"
#include "pairdist/pdf_job.h"
#include "pairdist/phase_pdf.h"
#include "pairdist/program_stops.h"

namespace bremtok::pairdist {

// Numbers the unordered pairs of asymmetric-unit atoms for every pattern and phase, and gives each
// kind a name, its two scattering powers and a normalised weight. That number, held in the
// symmetric Pair_Index, is the key to the other arrays of a set: kind k sits at element k - 1.
// Set_Pair_Displacement_Tensors needs the index filled first, because it looks kinds up there
// instead of counting again. Patterns differ in radiation and mean scattering, so a phase has one
// set per pattern.
void Set_Pair_Weights()
{
    PDF_Job& job = Job();
    const auto np = static_cast<std::size_t>(std::max(job.Num_Patterns, 0));
    const auto nf = static_cast<std::size_t>(std::max(job.Num_Phases, 0));
    // Replaces every earlier set, so displacement tensors stored before this call are lost and
    // must be set again.
    job.Pair_Weights.assign(np, std::vector<Pair_Weight_Set>(nf));
    for (std::size_t p = 0; p < np; ++p) {
        for (std::size_t f = 0; f < nf; ++f) {
            Pair_Weight_Set& w = job.Pair_Weights[p][f];
            const auto& atoms = job.Asym_Atoms[f].Atoms;
            const auto kinds = static_cast<std::size_t>(std::max(job.Phases[f].Num_Pair_Kinds, 0));
            const auto n = static_cast<std::size_t>(std::max(job.Asym_Atoms[f].Num_Atoms, 0));
            w.Pair_Power.assign(kinds, {0.0f, 0.0f});
            w.Pair_Tensor.assign(kinds, {});
            w.Pair_Weight.assign(kinds, 0.0f);
            w.Pair_Name.assign(kinds, Fixed_Text<20>{});
            w.Pair_Index.assign(n, std::vector<std::int32_t>(n, 0));
            const int radiation = job.Patterns[p].Radiation;
            std::size_t k = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const float si = Scattering_Weight(radiation, atoms[i].Chem_Symbol.str());
                for (std::size_t j = 0; j < n; ++j) {
                    // An index of 1 or more was already given from the pair's other atom. With n =
                    // 2, (1,1) is 1, (1,2) is 2, (2,1) is skipped and (2,2) is 3.
                    if (w.Pair_Index[i][j] >= 1) continue;
                    ++k;
                    // The index is written even for a kind that gets no storage;
                    // For_Each_Pair_Peak gives such a number the weight 0.
                    w.Pair_Index[i][j] = static_cast<std::int32_t>(k);
                    w.Pair_Index[j][i] = static_cast<std::int32_t>(k);
                    // More kinds than the reader counted cannot be stored.
                    if (k > kinds) continue;
                    const float sj = Scattering_Weight(radiation, atoms[j].Chem_Symbol.str());
                    w.Pair_Name[k - 1] = std::string(halvane::text::Trimmed(atoms[i].Label.str())) + "-" +
                                         std::string(halvane::text::Trimmed(atoms[j].Label.str()));
                    w.Pair_Power[k - 1] = {si, sj};
                    w.Pair_Weight[k - 1] = sj * si;
                }
            }
            // Without a mean for this pattern the divisor is 1 and the weights stay bare products.
            // With s of 8 and 6 and a mean of 4, the weight is 48 / 4 / 4 = 3.
            const float mean = p < job.Phases[f].Mean_Scattering.size() ? job.Phases[f].Mean_Scattering[p] : 1.0f;
            for (float& x : w.Pair_Weight) x = x / mean / mean;
        }
    }
}

void Set_Pair_Displacement_Tensors(const halvane::atoms::Atom_List_Type& atoms, const halvane::cells::Cell_Type& cell,
                                   Pair_Weight_Set& set)
{
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0)), atoms.Atoms.size(),
                                    set.Pair_Index.size()});
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < std::min(n, set.Pair_Index[i].size()); ++j) {
            const std::int32_t p = set.Pair_Index[i][j];
            if (p < 1) continue;
            // Only grows the array, so tensors already stored for other kinds survive.
            if (set.Pair_Tensor.size() < static_cast<std::size_t>(p)) set.Pair_Tensor.resize(static_cast<std::size_t>(p));
            const auto t = Pair_Displacement_Tensor(cell, atoms.Atoms[i].U, atoms.Atoms[j].U);
            set.Pair_Tensor[static_cast<std::size_t>(p - 1)] = {t[0][0], t[1][1], t[2][2], t[0][1], t[0][2], t[1][2]};
        }
}

}  // namespace bremtok::pairdist
