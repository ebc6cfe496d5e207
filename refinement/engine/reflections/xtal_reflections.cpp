// Generate_Xtal_Reflections: limits, symmetry, the unique list with satellites, order, storage.
#include "refinement/engine/reflections/xtal_reflections.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace {

namespace io = halvane::io;
namespace refl = halvane::reflections;
namespace sym = halvane::symmetry;
using Vec = std::array<Real, 3>;

constexpr int Listing = 7;

// One reflection on its way to the tables. hkl keeps the integer indices of the parent, while real
// includes the propagation vector and is what the position is computed from. ivk is 0 for a
// primary reflection and otherwise the number of the vector. s is sin(theta)/lambda and tth is
// 2theta in degrees.
struct Candidate {
    std::array<Integer, 3> hkl{};
    Vec real{};
    Integer mult = 0, ivk = 0;
    Real s = 0.0f, tth = 0.0f;
};

// Relies on Error_Stop ending the run: the callers go straight on with the values they have just
// refused.
void Refuse(const std::string& what) { Error_Stop(" Generation of integrated reflections: " + what, true); }

}  // namespace

void Generate_Xtal_Reflections(Integer limit, Integer p, const Table<Real, 2>* ub)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    Pattern_Reflections& rf = m.Reflections;
    // Everything here is read and stored for pattern 1.
    constexpr Integer n = 1;
    const Integer max_refl = std::min(limit, m.Dimensions.MaxREFLX);

    // 1. Limits.
    Xtal_Settings& xs = m.Xtal;
    // Written as a negated comparison so that a NaN also counts as unset. The phase then takes
    // over the job's wavelength and its two accompanying settings, and keeps them for later calls.
    if (!(xs.Phase_Lambda(p, n) > 0.0f)) {
        xs.Phase_Lambda(p, n) = xs.Lambda;
        xs.Phase_itypd(p, n) = xs.itypd;
        xs.Phase_ipow(p, n) = xs.ipow;
    }
    const Real L = xs.Phase_Lambda(p, n);
    if (!(L > 0.0f) || !std::isfinite(L)) Refuse("the wavelength must be positive");
    const Real xmin = m.Patterns.Thmin(n), xmax = m.Patterns.Thmax(n);
    // The factor 2 pi / 720 halves 2theta and turns it into radians. With 2theta = 60 and L = 1.5
    // this gives sin(30)/1.5 = 0.3333. The floor of 0.001 keeps smin above 0, so dmax = 0.5/smin
    // stays finite, at most 500.
    Real smin = std::max(std::sin(xmin * 6.2831855f / 720.0f) / L, 0.001f);
    Real smax = std::sin(xmax * 6.2831855f / 720.0f) / L;
    const Real dmax = 0.5f / smin;
    Real dmin = 0.5f / smax;
    const Real dlim = ph.Dlim(p, n);
    if (dlim > 0.001f) {
        io::Write_Formatted(Listing, "(a,f14.6,a)",
                            {" => Generation of reflections limited by user to d > dmin: ", dlim, " Angstroms"});
        // The limit can narrow the range but not widen it: dlim = 1 brings smax down to 0.5, or
        // leaves it if it is already lower. dmin is recomputed so that the listing agrees with the
        // range used.
        smax = std::min(smax, 0.5f / dlim);
        dmin = 0.5f / smax;
    }
    // The negated comparison also refuses a NaN limit, which an ordinary smax <= smin would let
    // through.
    if (!(smax > smin) || !std::isfinite(smax)) Refuse("no reflection lies in the 2theta range");

    // 2. Symmetry.
    sym::Space_Group_Type group;
    // The group is rebuilt from the symbol when Isy is not 0; otherwise the one already stored for
    // the phase is used. The error state is cleared first so that an older failure is not taken
    // for this one.
    if (ph.Isy(p) != 0) {
        sym::Clear_Symmetry_Error();
        sym::Set_SpaceGroup(ph.Spg_Symbol(p).trimmed(), group);
        if (sym::Symmetry_Error) Refuse(std::string(sym::Symmetry_Error_Message.trimmed()));
    } else {
        group = ph.Spg(p);
    }
    io::Write_Formatted(Listing, "(/,a,a5,a,i3)",
                        {" => Laue symmetry ", group.Laue_Class.value, " will be used to generate HKL for pattern# ", n});

    // 3. The unique list.
    const auto& cell = ph.Phase_Cell(p);
    // At least one element is kept even when the capacity is 0 or less, which also keeps the size
    // from going negative.
    std::vector<refl::Reflection_Entry_Type> entries(static_cast<std::size_t>(std::max(max_refl, 1)));
    Integer count = 0;
    refl::Clear_Reflection_Error();
    refl::Generate_Hkl_Entries(cell, group, true, smin, smax, count, entries);
    if (refl::Reflection_Error) Refuse(std::string(refl::Reflection_Error_Message.trimmed()));
    // A full list may have lost reflections: reported with the cut below.
    const bool full = count >= static_cast<Integer>(entries.size());
    // Keeps the loop over the entries inside the vector whatever count the generator reports.
    count = std::min<Integer>(count, static_cast<Integer>(entries.size()));

    // 4. Listing.
    io::Write_Formatted(Listing, "(a,f8.4,a,f8.4,a)", {" => Reflections generated between S(1/d)min:", 1.0f / dmax,
                                                       " A-1 and S(1/d)max:", 1.0f / dmin, " A-1"});
    io::Write_Formatted(Listing, "(a,f8.4,a,f8.4,a)",
                        {" =>                                    dmax:", dmax, " A   and      dmin:", dmin, " A"});
    io::Write_Formatted(Listing, "(a,i6)", {" => The number of primary reflections generated is: ", count});
    io::Write_Formatted(Listing, "(a,f10.4)", {" => The maximum sinTheta/Lambda (gen.ref.) is: ", smax});
    io::Write_Formatted(Listing, "(a,f10.4)", {" => The wavelength used for getting limits is: ", L});

    // 5. Candidates: the reflection, its satellites and, with a zero index, -H + k.
    Integer before = 0;
    // Entries already taken by the phases before p. They depend on Nref_Xtal, which is set at the
    // end of this function, so the phases have to be generated in ascending order.
    for (Integer q = 1; q < p; ++q) before += rf.Nref_Xtal(q, n);
    const Integer room = std::max<Integer>(0, max_refl - before);
    const Integer nvk = std::clamp(ph.Nvk(p), 0, N_EQ);
    const bool paired = ph.Nvk_Negative(p) == "Y";
    const bool only_satellites = ph.Irf(p, n) == -1;
    auto kvec = [&](Integer j) { return Vec{ph.Kvec(p, j, 1), ph.Kvec(p, j, 2), ph.Kvec(p, j, 3)}; };
    std::vector<Candidate> list;
    std::vector<Vec> satellites;
    bool cut = full;
    // Accepts a candidate or, with no room left, notes the cut and drops it while the loop goes
    // on. With propagation vectors the real indices of every stored reflection, primary ones
    // included, are remembered for the duplicate test.
    auto store = [&](const Candidate& c) {
        if (static_cast<Integer>(list.size()) >= room) {
            cut = true;
            return;
        }
        if (nvk != 0) {
            if (static_cast<Integer>(satellites.size()) >= max_refl) {
                Write_Message_Value(" Too many reflections", max_refl, 0.0f, 1);
                Error_Stop(" Too many reflections ", true);
            }
            satellites.push_back(c.real);
        }
        list.push_back(c);
    };
    auto make = [&](const std::array<Integer, 3>& hkl, const Vec& v, Integer mult, Integer ivk) {
        Candidate c;
        c.hkl = hkl;
        c.real = v;
        c.mult = mult;
        c.ivk = ivk;
        c.s = refl::Get_Hkl_S_R(v, cell);
        c.tth = 2.0f * halvane::mathgen::Asind_SP(c.s * L);
        return c;
    };
    for (Integer e = 0; e < count; ++e) {
        const auto& entry = entries[static_cast<std::size_t>(e)];
        const Integer H = entry.Hkl[0], K = entry.Hkl[1], Lx = entry.Hkl[2];
        const bool zero = H == 0 || K == 0 || Lx == 0;
        // The entries start above smin, so (0,0,0) is not among them and its satellites are made
        // here, once. They go in first, so that equivalents met later are dropped as duplicates.
        if (e == 0 && nvk != 0)
            for (Integer j = 1; j <= nvk; ++j) {
                const Vec k = kvec(j);
                // A zero vector would give a reflection at the origin, with no position to speak
                // of.
                if (std::fabs(k[0]) + std::fabs(k[1]) + std::fabs(k[2]) < 1.0e-5f) continue;
                store(make({0, 0, 0}, k, paired ? 1 : 2, j));
            }
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1 && (!zero || nvk == 0)) break;
            const Real sign = pass == 0 ? 1.0f : -1.0f;
            // The second pass starts at j = 1: -H without a vector would merely repeat the primary
            // reflection.
            for (Integer j = pass == 0 ? 0 : 1; j <= nvk; ++j) {
                Vec v{sign * static_cast<Real>(H), sign * static_cast<Real>(K), sign * static_cast<Real>(Lx)};
                if (j > 0) {
                    const Vec k = kvec(j);
                    for (int i = 0; i < 3; ++i) v[i] += k[i];
                }
                bool dup = false;
                if (nvk != 0)
                    for (auto it = satellites.rbegin(); it != satellites.rend() && !dup; ++it)
                        dup = refl::Is_Hkl_Equivalent_R(v, *it, group);
                if (dup) continue;
                const Real s = refl::Get_Hkl_S_R(v, cell);
                // Tested again because adding k moves the point: a satellite can leave the range
                // although its parent lies inside it.
                if (s > smax || s < smin) continue;
                // A primary reflection skipped here is not stored, so it does not enter the
                // duplicate test either.
                if (j == 0 && only_satellites) continue;
                const std::array<Integer, 3> hkl = pass == 0 ? std::array<Integer, 3>{H, K, Lx}
                                                             : std::array<Integer, 3>{-H, -K, -Lx};
                store(make(hkl, v, entry.Mult, j));
            }
        }
    }
    if (cut)
        Write_Message(" => The list of generated reflections was cut at " + std::to_string(list.size()) +
                      " reflections: no room for more (MaxREFLX)");

    // 6, 7. In order of 2theta (equal angles keep their order), the lowest at the top.
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) { return a.tth < b.tth; });
    const Integer N = static_cast<Integer>(list.size());
    for (Integer i = 1; i <= N; ++i) {
        const Candidate& c = list[static_cast<std::size_t>(i - 1)];
        // The phase is filled downwards from the top of the free part. With max_refl = 1000 and
        // before = 200 the lowest angle goes to 800 and the next to 799. The room check in store
        // keeps N at 800 or less, so t does not fall below 1.
        const Integer t = max_refl - before + 1 - i;
        Irefs_Fields f;
        f.h = c.hkl[0];
        f.k = c.hkl[1];
        f.l = c.hkl[2];
        f.Wavelength = 1;
        f.Phase = p;
        // Packs the indices, wavelength number and phase into one integer; an index that does not
        // fit stops the run instead of being stored damaged.
        if (!Pack_Irefs(f, rf.IREFS(t, n))) Refuse("indices outside -128..127");
        rf.MLT(t, n) = c.mult;
        rf.IHKL(t, n) = c.ivk;
        rf.REFS(t, 1, n) = 0.0f;
        // Column 2 is the position that Sort_Reflections orders by; column 4 keeps
        // sin(theta)/lambda.
        rf.REFS(t, 2, n) = c.tth;
        rf.REFS(t, 3, n) = 0.0f;
        rf.REFS(t, 4, n) = c.s;
        Real gam = 1.0f;
        // gam is the squared sine of the angle between the rotated vector and the third axis: z =
        // (3, 0, 4) gives 1 - 16/25 = 0.36. The real indices are used, so a satellite gets its own
        // direction. Without a matrix, or for a zero vector, it stays 1.
        if (ub) {
            Real z[3];
            for (int r = 0; r < 3; ++r)
                z[r] = (*ub)(r + 1, 1) * c.real[0] + (*ub)(r + 1, 2) * c.real[1] + (*ub)(r + 1, 3) * c.real[2];
            const Real zz = z[0] * z[0] + z[1] * z[1] + z[2] * z[2];
            gam = zz > 0.0f ? 1.0f - z[2] * z[2] / zz : 1.0f;
        }
        rf.GAM(t, n) = gam;
        rf.ICOD(t, n) = 1;
        rf.SIGM(t, n) = 0.1f;
    }
    io::Write_Formatted(Listing, "(a,i6)", {" => The final number of reflections is: ", N});
    // The count goes to both tables: Nref_Phase gives Sort_Reflections the length of the stretch,
    // and Nref_Xtal tells later phases how many places are taken.
    rf.Nref_Phase(p, n) = N;
    rf.Nref_Xtal(p, n) = N;
    rf.Nobs_Xtal(p, n) = N;
    rf.SumF_Xtal(p, n) = rf.SumF2_Xtal(p, n) = rf.SumF2w_Xtal(p, n) = 1.0f;
}

}  // namespace bremtok::engine
