/*
 * Writes the observed and calculated profiles with their reflection positions as a tab-separated
 * text file. Write_Prf_File opens the unit and hands it to Write_Prf, which first settles the
 * average cell, through Calc_Average_Cell when asked, and then has Make_Bragg_List fill the
 * reflection list in the state. The record order is fixed: title, sizes, reflection counts,
 * excluded regions, column heading, points, then one record per reflection. Counts are written
 * before the records they announce, so both must come from the same sets. Wavelengths, layer cell
 * and stacking vectors come from the engine's model.
 */
#include "stacking/layerfit/profile_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_type.h"
#include "stacking/layerfit/output_unit.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace st = bremtok::stacking;
namespace mg = halvane::mathgen;
namespace refl = halvane::reflections;
namespace cells = halvane::cells;

namespace {

constexpr int MAX_SETS = 16;
const std::string TAB(1, '\t');

void Say(std::string_view text) { io::Write_Record(io::Console_Out, text); }

// The average cell of the model's own sequence, built into aver_cell; false when none results.
bool Make_Average_Cell(Lfit_State& s)
{
    Say(" => Calculating average cell ... ");
    if (!Calc_Average_Cell(s.n_aver_seq, s.aver_seq, s)) return false;
    const float* p = s.aver_cell_par;
    cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, s.aver_cell);
    if (cells::Cell_Error) {
        Say(" => The average cell is refused:" + std::string(tx::Trimmed(cells::Cell_Error_Message.value)));
        return false;
    }
    const auto& l = s.aver_cell.Cell_Lengths;
    const auto& a = s.aver_cell.Cell_Angles;
    Say(" => The average cell is:");
    io::Write_Formatted(io::Console_Out, "(a,f12.5,a,f12.5,a,f12.5)",
                        {"    a=    ", l[0], "    b=   ", l[1], "   c=    ", l[2]});
    io::Write_Formatted(io::Console_Out, "(a,f12.5,a,f12.5,a,f12.5)",
                        {"    alpha=", a[0], "    beta=", a[1], "   gamma=", a[2]});
    return true;
}

// Set 1: the reflections of the average cell and group up to 2 degrees past the pattern's end.
void Make_Bragg_List(Lfit_State& s)
{
    const st::Stacking_Model& m = st::Model();
    Say(" => Writting Bragg positions ... ");
    // The limit is sin(theta)/lambda at half the extended 2theta: a pattern ending at 118 degrees
    // gives sin(60) = 0.866 over lambda1, about 0.562 when lambda1 is 1.5406.
    const float smax = static_cast<float>(mg::Sind_SP((s.th2_max_deg + 2.0f) * 0.5f) / m.lambda1);
    s.aver_refl_pos.clear();
    s.aver_refl_hkl.clear();
    // A zero, negative or non-finite limit leaves the lists empty. n_aver_refl is not touched on
    // this path, so the caller must have set it to 0 beforehand.
    if (!(smax > 0.0f) || !std::isfinite(smax)) return;
    int size = refl::Estimate_Num_Reflections(smax, s.aver_cell.Volume, std::nullopt, s.aver_spg.Multiplicity);
    if (size <= 0) return;
    std::vector<refl::Reflection_Entry_Type> entries;
    int count = 0;
    // The estimate sizes the list; a list it fills is made again twice as large, so none is lost.
    for (;;) {
        entries.assign(static_cast<std::size_t>(size), refl::Reflection_Entry_Type{});
        refl::Generate_Sorted_Hkl_Entries(s.aver_cell, s.aver_spg, true, 0.0f, smax, "s", count, entries);
        // A count below the size proves that there was room to spare. The size test ends the
        // doubling once the list has passed 2^24 entries.
        if (count < size || size > (1 << 24)) break;
        size *= 2;
    }
    s.n_aver_refl = count;
    s.aver_refl_pos.assign(static_cast<std::size_t>(count), 0.0f);
    s.aver_refl_hkl.assign(static_cast<std::size_t>(count), {0, 0, 0});
    for (int j = 0; j < count; ++j) {
        // Rounding can lift the sine slightly above 1, where the arcsine is undefined.
        const double sl = std::min(1.0, static_cast<double>(entries[j].Stl) * m.lambda1);
        // The zero shift is already included here, unlike in bgr_refl_pos, where it is added as
        // the records are written.
        s.aver_refl_pos[j] = static_cast<float>(s.crystal.zero_shift + 2.0 * mg::Asind_DP(sl));
        s.aver_refl_hkl[j] = {entries[j].Hkl[0], entries[j].Hkl[1], entries[j].Hkl[2]};
    }
}

// One group of reflections: its count goes into the file's header, and its records follow the
// points in the same order as the counts.
struct Set {
    int count = 0;
    int pattern = -1;  // background pattern, -1 for the average cell
};

}  // namespace

bool Calc_Average_Cell(int n, const int* seq, Lfit_State& s)
{
    const st::Stacking_Model& m = st::Model();
    const int types = std::min(s.n_layers_read, st::MAX_L);
    // G is the metric tensor of the layer cell. Its terms between c and the in-plane axes stay
    // zero, since c is taken perpendicular to the layers, so any tilt of the average c comes from
    // the summed in-plane shifts.
    float G[3][3] = {};
    G[0][0] = static_cast<float>(m.cell_a * m.cell_a);
    G[1][1] = static_cast<float>(m.cell_b * m.cell_b);
    G[2][2] = static_cast<float>(m.cell_c * m.cell_c);
    G[0][1] = G[1][0] = static_cast<float>(m.cell_a * m.cell_b * std::cos(m.cell_gamma));
    float C[3] = {};
    // The sequence 1, 2 closed by 1 adds the steps 1 to 2 and 2 to 1. The bound keeps seq[i + 1]
    // within index MAX_AVER_SEQ, the last one that aver_seq has.
    for (int i = 1; i <= std::min(n, MAX_AVER_SEQ - 1); ++i) {
        const int from = seq[i], to = seq[i + 1];
        // The check must precede the lookup, because these numbers index the engine's table
        // directly.
        if (from < 1 || from > types || to < 1 || to > types) {
            io::Write_Formatted(io::Console_Out, "(a,i6,a,i6)",
                                {" => ERROR: no average cell, the sequence steps from layer ", from, " to layer ", to});
            return false;
        }
        for (int q = 0; q < 3; ++q) C[q] += static_cast<float>(m.stack_vec(q + 1, to, from));
    }
    io::Write_Formatted(io::Console_Out, "(a,3f12.5)", {" => The average c vector is ", C[0], C[1], C[2]});
    float GC[3] = {};
    // GC holds the dot products of the average c vector with the layer cell's a, b and c axes;
    // multiplying by C once more gives its squared length.
    for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3; ++q) GC[r] += G[r][q] * C[q];
    const float cgc = C[0] * GC[0] + C[1] * GC[1] + C[2] * GC[2];
    // The negated form also refuses a NaN, which a test for cgc <= 0 would let through.
    if (!(cgc > 0.0f)) {
        Say(" => ERROR: the average c vector has no length: no average cell");
        return false;
    }
    const float a = static_cast<float>(m.cell_a), b = static_cast<float>(m.cell_b);
    const float c = std::sqrt(cgc);
    s.aver_cell_par[0] = a, s.aver_cell_par[1] = b, s.aver_cell_par[2] = c;
    // Each cosine is a dot product over two lengths. With a = b = 3, gamma = 90, layer c = 5 and C
    // = (1/3, 0, 1), the squared length is 1 + 25 = 26, so c = 5.099; GC[0] = 3 then gives
    // cos(beta) = 3 / (5.099 * 3) = 0.196 and beta = 78.7 degrees, while alpha stays 90.
    s.aver_cell_par[3] = mg::Acosd_SP(GC[1] / (b * c));
    s.aver_cell_par[4] = mg::Acosd_SP(GC[0] / (c * a));
    s.aver_cell_par[5] = static_cast<float>(m.cell_gamma * st::RAD2DEG);
    return true;
}

bool Write_Prf(const halvane::patterns::Diffraction_Pattern_Type& pattern, int unit, Lfit_State& s)
{
    const st::Stacking_Model& m = st::Model();
    s.n_aver_refl = 0;
    bool cell = s.aver_cell_given;
    // A calculated cell takes precedence over a given one. If the calculation fails, the profile
    // is still written, but without Bragg positions of the average cell.
    if (s.calc_aver_cell) cell = Make_Average_Cell(s);
    if (!cell || !s.spgr_given) {
        s.aver_refl_pos.clear();
        s.aver_refl_hkl.clear();
    } else {
        Make_Bragg_List(s);
    }

    // Reflection sets: the average cell, then each background pattern with an hkl file.
    std::vector<Set> sets{{s.n_aver_refl, -1}};
    if (s.bgr_patt)
        for (int p = 0; p < std::min<int>(s.n_bgr_patt, static_cast<int>(s.bg_hkl_file.size())); ++p) {
            // A pattern without an hkl file gets no set, while one that names a file but has no
            // reflections in the lists still gets a set with count 0.
            if (tx::Trimmed(s.bg_hkl_file[p]).empty() || static_cast<int>(sets.size()) >= MAX_SETS) continue;
            const int n = p < static_cast<int>(s.bgr_refl_pos.size()) && p < static_cast<int>(s.bgr_refl_hkl.size())
                              ? static_cast<int>(std::min(s.bgr_refl_pos[p].size(), s.bgr_refl_hkl[p].size()))
                              : 0;
            sets.push_back({n, p});
        }
    const int n_sets = static_cast<int>(sets.size());

    const int n = std::clamp<int>(pattern.Num_Points, 0, static_cast<int>(pattern.X.size()));
    // Points beyond the end of a shorter column read as 0.
    auto at = [](const std::vector<float>& v, int i) { return i < static_cast<int>(v.size()) ? v[i] : 0.0f; };
    float y_obs = -std::numeric_limits<float>::max(), y_cal = -std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) y_obs = std::max(y_obs, at(pattern.Y, i)), y_cal = std::max(y_cal, at(pattern.Ycalc, i));
    const float y_max = std::max(y_obs, y_cal);
    // S brings the intensities below one million so that they fit their eight columns: a maximum
    // of 2.5e7 takes two steps, giving S = 0.01 and a written maximum of 2.5e5.
    float S = 1.0f;
    while (S * y_max >= 1.0e6f) S *= 0.1f;
    const float ymax = S * y_max;
    // Decimals shrink as the maximum grows, so that eight columns still leave room for a minus
    // sign: 5000.00 takes seven.
    const int decimals = ymax < 100.0f ? 4 : ymax < 1000.0f ? 3 : ymax < 10000.0f ? 2 : ymax < 100000.0f ? 1 : 0;
    const std::string data_format = "(f12.4,4(a,f8." + std::to_string(decimals) + "))";
    // Without points there is no maximum to take a tick spacing from; an infinite count gives none.
    const int T = n > 0 ? halvane::mathgen::Int_Toward_Zero(ymax / 16.0f) : 0;
    const float ymin = pattern.Y_Min;

    int status = 0;
    // Writing goes on after a failed record, but the first bad status is kept, so a later success
    // cannot hide it.
    auto put = [&](std::string_view format, const std::vector<io::Out_Item>& items) {
        const int r = io::Write_Formatted(unit, format, std::span<const io::Out_Item>(items));
        if (r != 0 && status == 0) status = r;
    };

    std::string title(tx::Trimmed(s.crystal.title));
    if (title.empty()) title = std::string(tx::Trimmed(pattern.Title.value));
    if (title.empty()) title = s.exp_streak ? "Title: Streak (Q-scan) Refinement" : "Title: Powder-Pattern Refinement";
    put("(a)", {title});
    put("(i3,i7,5f12.5,i5)", {n_sets, n, m.lambda1, m.lambda2, 0.0, 0.0, 0.0, 0});
    const int n_excl = std::min<int>({s.n_excl, static_cast<int>(s.excl_low.size()), static_cast<int>(s.excl_high.size())});
    std::vector<io::Out_Item> counts;
    // Each set has a count and a matching zero, and the number of excluded regions ends the list,
    // so eight sets fill the 17 fields. More sets are split over two records, the first taking
    // eight counts and eight zeros.
    if (n_sets <= 8) {
        for (const Set& k : sets) counts.emplace_back(k.count);
        for (int k = 0; k < n_sets; ++k) counts.emplace_back(0);
        counts.emplace_back(n_excl);
        put("(17i6)", counts);
    } else {
        for (int k = 0; k < 8; ++k) counts.emplace_back(sets[k].count);
        for (int k = 0; k < 8; ++k) counts.emplace_back(0);
        put("(16i6)", counts);
        counts.clear();
        for (int k = 8; k < n_sets; ++k) counts.emplace_back(sets[k].count);
        for (int k = 8; k < n_sets; ++k) counts.emplace_back(0);
        counts.emplace_back(n_excl);
        put("(17i6)", counts);
    }
    for (int r = 0; r < n_excl; ++r) put("(2f14.5)", {s.excl_low[r], s.excl_high[r]});
    if (s.exp_streak)
        put("(15a)", {" r.l.u.", TAB, "Log(Yobs)", TAB, "Log(Ycal)", TAB, "Log(Yobs)-Log(Ycal)", TAB, "Backg", TAB, "Posr",
                      TAB, "(hkl)", TAB, "K"});
    else
        put("(15a)", {" 2Theta", TAB, "Yobs", TAB, "Ycal", TAB, "Yobs-Ycal", TAB, "Backg", TAB, "Posr", TAB, "(hkl)", TAB, "K"});

    for (int i = 0; i < n; ++i) {
        const float x = pattern.X[i];
        bool excluded = false;
        // Both ends of a region belong to it. An excluded point keeps its intensities; only its
        // difference is set to zero.
        for (int r = 0; r < n_excl; ++r) excluded = excluded || (x >= s.excl_low[r] && x <= s.excl_high[r]);
        const float yo = at(pattern.Y, i), yc = at(pattern.Ycalc, i);
        const float d = excluded ? 0.0f : S * (yo - yc);
        // The difference curve is lowered by a quarter of the maximum: with S = 1, ymax = 5000 and
        // a difference of 120 it is written as -1130. The background is lowered by a quarter of
        // the pattern's minimum.
        put(data_format, {x, TAB, S * yo, TAB, S * yc, TAB, d - ymax / 4.0f, TAB, S * at(pattern.Background, i) - S * ymin / 4.0f});
    }
    const std::string blank(8, ' ');
    const std::string reflection_format = "(f12.4,9a,i8,a,3i3,a,2i3)";
    for (int j = 0; j < s.n_aver_refl; ++j) {
        const auto& h = s.aver_refl_hkl[j];
        // The four blank fields take the place of the intensity columns, so that the tick height,
        // 0 for this set, falls in the Posr column.
        put(reflection_format, {s.aver_refl_pos[j], TAB, blank, TAB, blank, TAB, blank, TAB, blank, TAB, 0, TAB + "(",
                                h[0], h[1], h[2], ")" + TAB, 0, 1});
    }
    for (int k = 1; k < n_sets; ++k) {
        const int p = sets[k].pattern;
        for (int j = 0; j < sets[k].count; ++j) {
            const auto& h = s.bgr_refl_hkl[p][j];
            // Each further set sits one tick spacing lower. T is a sixteenth of ymax cut to an
            // integer, so ymax = 5000 gives 312 and the set at k = 2 stands at -624.
            put(reflection_format, {s.crystal.zero_shift + s.bgr_refl_pos[p][j], TAB, blank, TAB, blank, TAB, blank, TAB,
                                    blank, TAB, -k * T, TAB + "(", h[0], h[1], h[2], ")" + TAB, 0, 1});
        }
    }
    return status == 0;
}

bool Write_Prf_File(const std::string& name, const halvane::patterns::Diffraction_Pattern_Type& pattern, Lfit_State& s)
{
    constexpr int unit = 25;
    if (!Open_Output(unit, name)) return false;
    const bool ok = Write_Prf(pattern, unit, s);
    // The close is told of a failed write so that an incomplete file does not replace the old one.
    // Its own status counts too, because the rename happens there.
    const int closed = io::Close_Unit(unit, !ok);
    if (!ok || closed != 0) {
        Say(" => ERROR writing the file " + name);
        return false;
    }
    return true;
}

}  // namespace bremtok::layerfit
