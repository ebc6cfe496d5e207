// Normix's .int file: powder-like, propagation vectors (star or domain-averaged), the plain list
// after the input layout (flipping ratios, SXD with its own format), and twinned crystals.
#include "tools/normix/int_file.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reciprocal_asu.h"
#include "halvane/crystal/reflection_tests.h"
#include "tools/normix/scattering_vector.h"

namespace bremtok::normix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace refl = halvane::reflections;

// Writes the count line and then the arms numbered from 1. Domain_Average passes one arm, or k and
// -k, and the numbers match the 1 and 2 it writes as vector numbers.
void Write_Kvectors(int unit, const char* note, std::initializer_list<Vec3_SP> arms)
{
    io::Write_Formatted(unit, "(i6,a)", {static_cast<int>(arms.size()), note});
    int l = 0;
    for (const Vec3_SP& k : arms) io::Write_Formatted(unit, "(i4,3f10.4)", {++l, k[0], k[1], k[2]});
}

// Without Friedel's law the mates of an acentric pair are two classes: a reflection maps onto
// the member of its own rotation orbit that lies in the region, else onto the negative of the
// one whose mate lies there, so the -h class never takes the +h class's index.
Vec3_I Bijvoet_Asu_Hkl(const Vec3_I& h, const halvane::symmetry::Space_Group_Type& spg)
{
    // With an inversion centre h and -h are equivalent by symmetry, so the ordinary reduction
    // loses nothing.
    if (refl::Is_Centrosymmetric(spg)) return refl::Get_Asu_Hkl(h, spg);
    const refl::Laue_Region region = refl::Laue_Region_Of(spg);
    // A negative operator count becomes 0, and the number of stored operators caps it, so the loop
    // stays inside spg.Ops.
    const int n = std::min<std::size_t>(spg.Num_Reduced_Ops > 0 ? spg.Num_Reduced_Ops : 0, spg.Ops.size());
    // Two passes over the operators: the first looks for an image that lies in the region itself,
    // and the second is reached when there is none and accepts an image whose mate lies there. In
    // one pass the result would depend on the order of the operators.
    for (const bool own : {true, false})
        for (int i = 0; i < n; ++i) {
            const Vec3_I g = refl::Transform_Hkl_I(h, spg.Ops[i].Rot);
            const Vec3_I r = refl::Select_In_Region(g, region);
            // The image g is returned, not the region's member r. With the identity alone and (1 2
            // 3) in the region, (-1 -2 -3) gives r = (1 2 3), fails the first pass and comes back
            // unchanged in the second. A zero r means that neither was selected.
            if (r != Vec3_I{0, 0, 0} && (r == g) == own) return g;
        }
    // Reached when no operator gave a result, as with an empty operator list or the reflection (0
    // 0 0).
    return refl::Get_Asu_Hkl(h, spg);
}

// Merges groups with the same indices and vector number that lie close in angle, and scales their
// mean to the full number of domains. It overwrites groups.ivk, so code that runs later sees 0, 1
// or 2 there and no longer the arm numbers.
void Domain_Average(Normix_Job& job, const std::string& sxd_format)
{
    const Observations& o = job.obs;
    Groups& g = job.groups;
    const bool sxd = job.settings.hkl_type == 7;
    const int u = job.int_unit;
    const Vec3_SP k1 = job.gk.Star_Arms[0];
    int limit = job.gk.Num_Arms;
    if (job.gk.K_Equiv_Minus_K) {
        Write_Kvectors(u, "  ! Number of Propagation vectors (Domain averaged for all k in the star)", {k1});
    } else {
        if (!sxd)
            Write_Kvectors(u, "  ! Number of Propagation vectors (Domain averaged: only k,-k)",
                           {k1, Vec3_SP{-k1[0], -k1[1], -k1[2]}});
        // When k and -k are not equivalent, the star holds both, so half of its arms is the number
        // of domains contributing to one of them.
        limit = job.gk.Num_Arms / 2;
    }
    // Arm numbers collapse to the two vectors written above: with six arms and a limit of 3, arms
    // 1 to 3 become 1 and arms 4 to 6 become 2. When k and -k are equivalent the limit is the
    // whole star and the valid arms become 1. Zero or below gives 0.
    for (int& v : g.ivk) v = v > limit ? 2 : (v >= 1 ? 1 : 0);
    const int ng = g.size();
    // Marks the groups already merged into an earlier one, so that they are not written again as
    // sets of their own.
    std::vector<int> mark(static_cast<std::size_t>(ng), 0);
    int count_all = 0;
    const float fl = static_cast<float>(limit);
    for (int a = 0; a < ng; ++a) {
        const std::size_t ga = static_cast<std::size_t>(a);
        if (mark[ga] != 0) continue;
        float si = g.mean[ga], ss = g.sig[ga], dev = 0.0f;
        int count = 1;
        // ini holds the 1-based number of the group's first observation, hence the - 1 before it
        // indexes the observation arrays.
        const std::size_t ra = static_cast<std::size_t>(g.ini[ga] - 1);
        for (int b = a + 1; b < ng; ++b) {
            const std::size_t gb = static_cast<std::size_t>(b);
            // Leaving the loop here relies on the groups being ordered by this first angle: once
            // one lies more than 0.4 away, the later ones do too. In an unordered list partners
            // further down would be missed.
            if (std::fabs(o.angles[static_cast<std::size_t>(g.ini[gb] - 1)][0] - o.angles[ra][0]) > 0.4f) break;
            if (g.hkl[gb] != g.hkl[ga] || g.ivk[gb] != g.ivk[ga]) continue;
            ++count;
            mark[gb] = 1;
            // Deviations are taken from the set's first group, not from the final average, so a
            // set of one has a deviation of 0.
            dev += std::fabs(g.mean[ga] - g.mean[gb]);
            si += g.mean[gb];
            ss += g.sig[gb];
        }
        mark[ga] = 1;
        ++count_all;
        const float fc = static_cast<float>(count);
        // The average over the groups found is multiplied by the number of domains, which makes up
        // for domains not measured. With a limit of 3 and two groups of 100 and 140 the intensity
        // is 3 * 240 / 2 = 360. Sigmas are averaged linearly: 4 and 6 give 15. The deviation of 40
        // is printed as 100 * (3 * 40 / 2) / 360 = 16.7 percent.
        const float idom = fl * si / fc, sdom = fl * ss / fc;
        // The marker, like the angles and the other observation values written below, is taken
        // from the first group of the set.
        const std::string_view marker = text::Trimmed(Dubious_Marker(g.dubious[ga]));
        const Vec3_I& h = g.hkl[ga];
        if (sxd)
            io::Write_Formatted(u, sxd_format,
                                {h[0], h[1], h[2], g.ivk[ga], idom, sdom, o.cod[ra], o.lambda[ra], o.ttheta[ra],
                                 o.absorp[ra], o.tbar[ra], marker});
        else
            io::Write_Formatted(u, "(3i4,i5,2f14.4,i5,4f8.2,a,f8.2,i5,a)",
                                {h[0], h[1], h[2], g.ivk[ga], idom, sdom, 1, o.angles[ra][0], o.angles[ra][1],
                                 o.angles[ra][2], o.angles[ra][3], "     ", 100.0f * (fl * dev / fc) / idom, count,
                                 marker});
    }
    io::Write_Formatted(io::Console_Out, "(a,i6)", {" => Number of domain-averaged reflections    : ", count_all});
}

// Asks the twin law which domains contribute to each group and writes one line for each
// contributing domain. Groups without such a domain go to the rejection file, and their count and
// average intensity are left in the job for Write_Summary.
void Twin_Lines(Normix_Job& job)
{
    const Observations& o = job.obs;
    const Groups& g = job.groups;
    const Twin_Law& law = job.settings.twin_law;
    float sum = 0.0f;
    std::array<Vec3_SP, Max_Domains> hd{};
    std::array<int, Max_Domains> flag{};
    for (int a = 0; a < g.size(); ++a) {
        const std::size_t ga = static_cast<std::size_t>(a);
        const std::size_t r = static_cast<std::size_t>(g.ini[ga] - 1);
        // The call gives the indices in each domain, as reals, and a flag. A flag of 1 marks a
        // contributing domain; the listing of rejected groups below tells 0 from the other values.
        Twin_Domains_Of_Hkl(law, o.hkl[r], o.angles[r], hd, flag);
        int first = 0;
        for (int n = 1; n <= law.nd; ++n)
            if (flag[static_cast<std::size_t>(n - 1)] == 1) {
                first = n;
                break;
            }
        if (first >= 1) {
            // Contributors after the first are written first, from the highest number down, with
            // -1 and 0 in place of intensity and sigma. The first contributor closes the set with
            // the measured values. Flags 1, 0, 1 give a line for domain 3 with -1 and then one for
            // domain 1 with the mean, so this order must stay.
            for (int n = law.nd; n >= first + 1; --n) {
                const std::size_t d = static_cast<std::size_t>(n - 1);
                if (flag[d] != 1) continue;
                const Vec3_I h = Nearest_Integers(hd[d]);
                io::Write_Formatted(job.int_unit, "(3i4,2f14.4,i5)", {h[0], h[1], h[2], -1.0f, 0.0f, n});
            }
            const Vec3_I h = Nearest_Integers(hd[static_cast<std::size_t>(first - 1)]);
            io::Write_Formatted(job.int_unit, "(3i4,2f14.4,i5,4f8.2,a)",
                                {h[0], h[1], h[2], g.mean[ga], g.sig[ga], first, o.angles[r][0], o.angles[r][1],
                                 o.angles[r][2], o.angles[r][3], text::Trimmed(Dubious_Marker(g.dubious[ga]))});
            continue;
        }
        // The heading is written once, before the first rejection, so the test has to come before
        // the counter is raised and the counter has to start at 0.
        if (job.domain_rejected == 0)
            io::Write_Formatted(job.rej, "(/,a,/)", {" => LIST OF REJECTED REFLECTIONS FOR DOMAIN CONTRIBUTION:"});
        ++job.domain_rejected;
        sum += g.mean[ga];
        io::Write_Formatted(job.rej, "(/,a,3f6.2,2f10.2,a)",
                            {" => Reflection:", o.hkl[r][0], o.hkl[r][1], o.hkl[r][2], g.mean[ga], g.sig[ga],
                             " has been rejected for the present TWIN LAW"});
        for (int n = 1; n <= law.nd; ++n) {
            const std::size_t d = static_cast<std::size_t>(n - 1);
            // No flag is 1 at this point, because such a group was written above. What is left is
            // 0 or a value reported as forbidden in the law's space group.
            if (flag[d] != 0)
                io::Write_Formatted(job.rej, "(a,i3,a,3f6.2,a)",
                                    {"                Domain:", n, "    -> ", hd[d][0], hd[d][1], hd[d][2],
                                     " Forbidden in " + std::string(text::Trimmed(law.spg_symbol))});
            else
                io::Write_Formatted(job.rej, "(a,i3,a,3f6.2)",
                                    {"                Domain:", n, "    -> ", hd[d][0], hd[d][1], hd[d][2]});
        }
    }
    // Without rejections the average is set to 0 instead of dividing by zero.
    job.domain_rejected_average = job.domain_rejected > 0 ? sum / static_cast<float>(job.domain_rejected) : 0.0f;
}

}  // namespace

// Writes the merged groups in one of four forms. The tests come in a fixed order and each form
// returns when done: powder goes before a propagation vector, that before a twin law, and the
// plain list is what remains. Layout 7 takes its own line format and, outside the powder form,
// gets no title or format lines here.
void Write_Int_File(Normix_Job& job)
{
    const Normix_Settings& s = job.settings;
    const Observations& o = job.obs;
    const Groups& g = job.groups;
    const int u = job.int_unit;
    const bool sxd = s.hkl_type == 7;
    const bool flipping = s.hkl_type == 8;
    const std::string_view df = text::Trimmed(o.data_format);
    // The closing parenthesis of the input format is cut off and a text field added for the
    // marker: "(3i4,2f8.2)" becomes "(3i4,2f8.2,a)". The last character is dropped unseen, so the
    // format has to end in that parenthesis.
    const std::string sxd_format = df.empty() ? std::string("(a)") : std::string(df.substr(0, df.size() - 1)) + ",a)";
    const std::string title = text::Pad(s.title, Line_Length);
    const auto marker = [&](std::size_t ga) { return text::Trimmed(Dubious_Marker(g.dubious[ga])); };

    if (s.powder) {
        io::Write_Formatted(u, "(a)", {title});
        io::Write_Formatted(u, "(a)", {"Intensities to be read from Bremtok JBT=-3, IRF=2"});
        for (int a = 0; a < g.size(); ++a) {
            const std::size_t ga = static_cast<std::size_t>(a);
            const std::size_t r = static_cast<std::size_t>(g.ini[ga] - 1);
            const Vec3_I hr = Nearest_Integers(o.hkl[r]);
            // The choice has to agree with the flag passed to the multiplicity below: with
            // Friedel's law off, h and -h stay two classes and are counted as such.
            const Vec3_I h = s.friedel ? refl::Get_Asu_Hkl(hr, job.spg) : Bijvoet_Asu_Hkl(hr, job.spg);
            const int m = refl::Get_Hkl_Multiplicity(h, job.spg, s.friedel);
            // The amplitude is written in place of the intensity, and its sigma follows from the
            // derivative of the square root, sigma / (2 f). A mean of 100 with sigma 4 gives 10
            // and 0.2. The mean has to be positive, since f is also the divisor.
            const float f = std::sqrt(g.mean[ga]);
            io::Write_Formatted(u, "(3i4,i6,2f14.4)", {h[0], h[1], h[2], m, f, g.sig[ga] * 0.5f / f});
        }
        return;
    }
    if (s.kvec_given) {
        if (!sxd) {
            io::Write_Formatted(u, "(a)", {title});
            io::Write_Formatted(u, "(a)", {"(3i4,i5,2F14.4,i5,4f8.2)"});
            io::Write_Formatted(u, "(f9.5,a)", {s.wavelength, flipping ? "   2   0" : "   0   0"});
        }
        // Domain_Average writes its own vector list, so this branch has to leave before the list
        // of the whole star is written.
        if (s.domains) {
            Domain_Average(job, sxd_format);
            return;
        }
        if (!sxd) {
            io::Write_Formatted(u, "(i6,a)", {job.gk.Num_Arms, "  ! Number of Propagation vectors (star_k)"});
            for (int l = 1; l <= job.gk.Num_Arms; ++l) {
                const Vec3_SP& k = job.gk.Star_Arms[static_cast<std::size_t>(l - 1)];
                io::Write_Formatted(u, "(i4,3f10.4)", {l, k[0], k[1], k[2]});
            }
        }
        for (int a = 0; a < g.size(); ++a) {
            const std::size_t ga = static_cast<std::size_t>(a);
            const std::size_t r = static_cast<std::size_t>(g.ini[ga] - 1);
            // The group's own integer indices go with the arm number in ivk, unlike the twin and
            // plain forms, which start from the indices of the first observation.
            const Vec3_I& h = g.hkl[ga];
            if (sxd)
                io::Write_Formatted(u, sxd_format,
                                    {h[0], h[1], h[2], g.ivk[ga], g.mean[ga], g.sig[ga], o.cod[r], o.lambda[r],
                                     o.ttheta[r], o.absorp[r], o.tbar[r], marker(ga)});
            else
                io::Write_Formatted(u, "(3i4,i5,2f14.4,i5,4f8.2,a)",
                                    {h[0], h[1], h[2], g.ivk[ga], g.mean[ga], g.sig[ga], 1, o.angles[r][0],
                                     o.angles[r][1], o.angles[r][2], o.angles[r][3], marker(ga)});
        }
        return;
    }
    if (!sxd) {
        io::Write_Formatted(u, "(a)", {title});
        // The reader takes five reals after the code of a flipping ratio: the factor and four terms.
        io::Write_Formatted(u, "(a)", {flipping ? "(3i4,2f10.6,i5,f8.5,4f8.2)" : "(3i4,2F14.4,i5,4f8.2)"});
    }
    if (s.twin) {
        if (!sxd) io::Write_Formatted(u, "(f9.5,a)", {s.wavelength, "   0   1"});
        for (int unit : {static_cast<int>(io::Console_Out), job.out})
            io::Write_Formatted(unit, "(/,a)", {" => Indices have been transformed according to TWIN commands "});
        // Besides writing the lines this fills the counters of rejected domains, which the summary
        // prints later.
        Twin_Lines(job);
        return;
    }
    if (!sxd) {
        if (flipping) {
            io::Write_Formatted(u, "(a)", {"! Lambda   itypd    ipow    Polarp    Polarm  UB_mat  Ext  read_strf"});
            io::Write_Formatted(u, "(f9.5,a)",
                                {s.wavelength, "    2       0      0.9400    0.9400    0      0       0"});
        } else {
            io::Write_Formatted(u, "(f9.5,a)", {s.wavelength, "   0   0"});
        }
    }
    for (int a = 0; a < g.size(); ++a) {
        const std::size_t ga = static_cast<std::size_t>(a);
        const std::size_t r = static_cast<std::size_t>(g.ini[ga] - 1);
        // Layouts 7 and 8 write these rounded indices as measured; only the last branch moves them
        // to the asymmetric unit.
        Vec3_I h = Nearest_Integers(o.hkl[r]);
        if (sxd) {
            io::Write_Formatted(u, sxd_format,
                                {h[0], h[1], h[2], g.mean[ga], g.sig[ga], o.cod[r], o.lambda[r], o.ttheta[r],
                                 o.absorp[r], o.tbar[r], marker(ga)});
        } else if (flipping) {
            const Vec3_SP q = Scattering_Vector_NB(s.wavelength, o.angles[r][3], o.angles[r][1], o.angles[r][2]);
            // The factor is 1 minus the squared vertical share of the scattering vector: q = (0.3,
            // 0, 0.4) has q2 = 0.25 and gives 1 - 0.16 / 0.25 = 0.36. A vector in the horizontal
            // plane gives 1, a vertical one 0. The squared length is kept apart because it may be
            // zero.
            const float q2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
            // The forward beam has no direction: taken in the horizontal plane, where the factor is 1.
            const float factor = q2 > 0.0f ? 1.0f - q[2] * q[2] / q2 : 1.0f;
            // The factor is followed by four zeros, so that five reals stand after the code as the
            // format line written above promises.
            io::Write_Formatted(u, "(3i4,2f10.6,i5,f8.5,4f8.2,a)",
                                {h[0], h[1], h[2], g.mean[ga], g.sig[ga], 1, factor, 0.0f, 0.0f, 0.0f, 0.0f, marker(ga)});
        } else {
            h = s.friedel ? refl::Get_Asu_Hkl(h, job.spg) : Bijvoet_Asu_Hkl(h, job.spg);
            io::Write_Formatted(u, "(3i4,2f14.4,i5,4f8.2,a)",
                                {h[0], h[1], h[2], g.mean[ga], g.sig[ga], 1, o.angles[r][0], o.angles[r][1],
                                 o.angles[r][2], o.angles[r][3], marker(ga)});
        }
    }
}

namespace {

// The floor is the layout's: below 1e-4 in the layouts 0, 1 and 7, zero or below in the others.
std::string_view Raised_Intensities_Label(int hkl_type)
{
    // This picks the wording alone; the raising was done before and counted in obs.raised. A
    // change of the floor for a layout has to be made in both places.
    return hkl_type == 0 || hkl_type == 1 || hkl_type == 7 ? " => Intensities raised to 1e-4 (below it, zero or negative):"
                                                           : " => Intensities raised to 0.001 (zero or negative)         :";
}

}  // namespace

// Prints the same figures to the output file and the console and changes nothing in the job. With
// a twin law it has to run after Write_Int_File, which sets the rejection count and average.
void Write_Summary(const Normix_Job& job)
{
    const Merge_Statistics& st = job.stats;
    for (int u : {job.out, static_cast<int>(io::Console_Out)}) {
        io::Write_Formatted(u, "(/,a,i10)", {" => Number of reflections read               : ", job.obs.size()});
        io::Write_Formatted(u, "(a,i10)", {" => Number of valid independent   reflections: ", job.groups.size()});
        io::Write_Formatted(u, "(a,i10)", {" => Number of obs. with equival.  reflections: ", st.nobs});
        io::Write_Formatted(u, "(a,i10)", {" => Number of rejected (absences) reflections: ", st.rejected_absences});
        io::Write_Formatted(u, "(a,i10)", {Raised_Intensities_Label(job.settings.hkl_type), job.obs.raised});
        io::Write_Formatted(u, "(/,a,f10.2)", {" => R-internal for equivalent reflections (%): ", st.r_internal});
        io::Write_Formatted(u, "(a,f10.2)", {" => R-weighted for equivalent reflections (%): ", st.r_weighted});
        io::Write_Formatted(u, "(/,a,f10.2)", {" => Average Intensity of reflections         : ", st.average_intensity});
        io::Write_Formatted(u, "(a,f10.2)", {" => Average sigma for equivalent reflections : ", st.average_sigma});
    }
    // The test is on the twin setting, not on the form written. When a powder or
    // propagation-vector job also has a TWIN block, Twin_Lines did not run, and these lines show
    // the values the job held before.
    if (job.settings.twin) {
        for (int u : {job.out, static_cast<int>(io::Console_Out)})
            io::Write_Formatted(u, "(a,i10)", {" => Number of domain rejected reflections    : ", job.domain_rejected});
        for (int u : {job.out, static_cast<int>(io::Console_Out)})
            io::Write_Formatted(u, "(a,f10.2)", {" => Average intensity of domain rejected ref.: ", job.domain_rejected_average});
    }
}

}  // namespace bremtok::normix
