// Read_Laue_Data, Laue_Wavelength_Histogram and the Chebyshev terms of the Laue models.
#include "refinement/engine/reflections/laue_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/crystal/reflection_type.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/reflections/integrated_slots.h"

namespace bremtok::engine {

namespace {

namespace io = halvane::io;
namespace refl = halvane::reflections;
namespace reading = halvane::reading;
// Both units are fixed numbers: Listing receives the run's messages, and Unit is reused for one
// intensity file after another, so it must be closed before the next set is opened.
constexpr int Listing = 7, Unit = 15;

// The file being read, and how it ends (its last line's rule).
reading::Text_Ending Ending;
// Kept with Ending at namespace scope so that Stop can describe the file's unfinished last line
// without being handed either. Read_Laue_Data sets both anew for each data set.
std::string File_Name;

// Ends the run from any point of the reading. The intensity file is closed first; if its last line
// has no line end and is not blank, the message also says so, since a cut file may be the real
// cause of the refusal. The listing gets the full text before Error_Stop throws.
[[noreturn]] void Stop(std::string what)
{
    io::Close_Unit(Unit);
    if (Ending.unended && !halvane::text::Trimmed(Ending.last).empty())
        what += "\n => " + reading::Cut_Refusal(File_Name, static_cast<int>(Ending.lines), Ending.last);
    if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, what);
    Error_Stop(what, true);
    std::abort();  // not reached: the stop throws
}

// The values of a data line: h, k, l (the vector), then Iobs, sigma and the rest.
constexpr std::string_view Laue_Names[] = {"Iobs", "sigma", "gamma", "d-spacing", "alpha", "beta",
                                           "wavelength", "S_L", "D_L", "phase"};

}  // namespace

// One object for the whole run: the Read_Done flags, the lists of unique reflections and the
// histogram keep their contents between calls.
Laue_Tables& Laue_Work()
{
    static Laue_Tables t;
    return t;
}

// Reads the sets of pattern n into the reflection slots, adds up the observed sums of phase p and
// reports them. The files are read once per pattern: when Read_Done(n) is already set,
// Nref_Xtal(p, n) stays at the 0 given below, and the loop over the phase's slots does nothing.
void Read_Laue_Data(Integer n, Integer p)
{
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    Pattern_Setup& ps = m.Patterns;
    const Integer max_refl = m.Dimensions.MaxREFLX;
    const Slots_Before before = Slots_Before_Phase(n, p);
    const Integer n0 = before.integrated, p0 = before.powder;
    // The count and the sums are cleared before reading because the loop below only adds to them.
    rf.Nref_Xtal(p, n) = 0;
    Clear_Integrated_Sums(n, p);
    m.Xtal.Phase_itypd(p, n) = 0;
    m.Xtal.Phase_ipow(p, n) = 0;
    io::Write_Formatted(Listing, "(/a)", {" => Reading Laue (or monochromatic) raw intensity data:"});
    const Real dlim = m.Phases.Dlim(p, n);
    if (dlim > 0.001f) io::Write_Formatted(Listing, "(a,f7.4,a)", {" => Only reflections with d > dmin: ", dlim, " Angstroms are considered"});
    // A nonzero nvk also changes the file layout: a column with the propagation vector number then
    // follows h, k, l.
    const Integer nvk = std::clamp(m.Phases.Nvk(p), 0, N_EQ);
    const bool multiphase = ps.Laue_Multiphase(n);
    const Real rmub = m.Phases.RMub(p, n);
    const auto& spg = m.Phases.Spg(p);
    const Integer jbt = m.Phases.Jbt(p);
    Laue_Tables& lt = Laue_Work();
    Integer stored = 0;
    // The unique reflection (KR) and data set (IWW) of a slot are kept in the point columns.
    if (!m.Points.KR.allocated() || m.Points.KR.extent(1) < max_refl)
        Stop(" => Laue data need MaxPOINT >= MaxREFLX");
    if (!lt.Read_Done(n)) {
        for (Integer s = 1; s <= ps.Laue_Sets(n); ++s) {
            const std::string name(ps.Laue_File(s, n).trimmed());
            // Cleared before the file is opened, so that a failure to open it is not reported with
            // the ending of the previous set's file.
            Ending = {};
            File_Name = name;
            if (io::Open_Unit(Unit, name, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0)
                Stop(" => The Laue intensity file " + name + " cannot be opened");
            // Told from bytes before any line is read.
            if (const std::string refusal = reading::Text_File_Problem(name, Ending); !refusal.empty()) {
                // The refusal already tells what is wrong with the file; with Ending cleared, Stop
                // does not add its own note on the last line.
                Ending = {};
                Stop(" => " + refusal);
            }
            std::string line;
            int number = 1;
            if (io::Read_Record(Unit, line) != 0) Stop(" => The Laue intensity file " + name + " has no title line");
            Write_Message(" => Reading Laue intensities from file " + name);
            while (io::Read_Record(Unit, line) == 0) {
                ++number;
                if (!line.empty() && (line[0] == '!' || line[0] == '#')) continue;
                // A blank line, or one of text after the data, ends them; a line of values is read whole.
                if (!reading::Meant_As_Number(reading::First_Word(line)) && !reading::Line_Of_Values(line)) break;
                // Declared inside the loop so that each line starts from zeros; the test for the
                // closing line depends on this when a line breaks off early.
                Integer h = 0, k = 0, l = 0, ivk = 0;
                Real c[10] = {};
                // The indices are packed into IREFS by Pack_Irefs, so a value beyond these limits
                // is refused here, before it reaches the packing.
                const reading::Range index{static_cast<double>(Irefs_Index_Min), static_cast<double>(Irefs_Index_Max),
                                           "-128 to 127"};
                // The order of the items is the order of the columns. Without propagation vectors
                // a line is h k l Iobs sigma ...; with them it is h k l ivk Iobs sigma ...
                std::vector<reading::Item> items{{h, "h", index}, {k, "k", index}, {l, "l", index}};
                if (nvk != 0) items.push_back({ivk, "propagation vector number", {0, static_cast<double>(nvk)}});
                // The tenth value, the phase, is asked for only in multiphase patterns. Only sigma
                // (i = 1) has a range of its own: it may not be negative.
                for (int i = 0; i < (multiphase ? 10 : 9); ++i)
                    items.push_back({c[i], Laue_Names[i], i == 1 ? reading::Non_Negative_Range : reading::Range{}});
                // The line of zero indices that ends the data needs nothing after them.
                std::size_t taken = 0;
                // taken receives how many items were read before a refusal. A bare "0 0 0" is
                // refused for its missing Iobs, but taken is 3, equal to indices, and the data end
                // quietly. "0 0 0 5" gives 4 and is an error. With propagation vectors the closing
                // line needs four zeros; 0 0 0 1 is ordinary data.
                const std::string refusal = reading::Read_Items({name, number, line}, items, {}, false, &taken);
                const std::size_t indices = nvk != 0 ? 4 : 3;
                if (h == 0 && k == 0 && l == 0 && ivk == 0 && (refusal.empty() || taken == indices)) break;
                if (!refusal.empty()) Stop(" => Laue intensity file: " + refusal);
                const Real d = c[3], lambda = c[6];
                // Skipped before stored is raised, so reflections below the d limit take no slot
                // and enter no count.
                if (d < dlim) continue;
                ++stored;
                // Integrated slots grow down from the top of the arrays and the p0 powder
                // reflections take up the same room. The test comes before the index is formed, so
                // that the two groups cannot overlap.
                if (n0 + stored + p0 > max_refl) {
                    io::Write_Formatted(Listing, "(a,i6)", {" -> Too many reflections!!! More than :", max_refl});
                    Write_Message_Value(" Too many reflections, more than :", max_refl, 0.0f, 1);
                    Stop(" Too many reflections ");
                }
                // With max_refl = 1000 and n0 = 200 the first reflection goes to slot 800, the
                // second to 799: file order is descending slot order.
                const Integer i = max_refl - (n0 + stored) + 1;
                Irefs_Fields f;
                f.h = h;
                f.k = k;
                f.l = l;
                f.Phase = p;
                Pack_Irefs(f, rf.IREFS(i, n));
                const Real iobs = c[0];
                // A sigma of zero would make the division in w2 below fail, so values under 1e-8
                // are replaced by 2.
                Real sigma = c[1] < 1.0e-8f ? 2.0f : c[1];
                rf.FOBS(i, n) = iobs;
                rf.SIGM(i, n) = sigma;
                // For these slots IHKL is the propagation vector number; 0 marks a fundamental
                // reflection, and the nuclear and satellite sums are split on it.
                rf.IHKL(i, n) = ivk;
                Set_Reflection_Phase_Code(rf, i, n, multiphase ? static_cast<Integer>(c[9]) : p);
                // 1 is an ordinary reflection, 0 one left out of the sums, and -1 one that the
                // space group forbids but that is kept because the phase has a Shubnikov group or
                // magnetic matrices. Excluded reflections still take a slot and count in
                // Nref_Xtal.
                Integer icod = 1;
                if (refl::Is_Hkl_Absent_I({h, k, l}, spg) && (jbt == 0 || jbt == 4 || jbt == 10)) {
                    if (m.Phases.Shubnikov_Group(p) || m.Phases.MagMat(p) != 0) {
                        icod = -1;
                    } else {
                        icod = 0;
                        io::Write_Formatted(Listing, "(a,3i4,a,2(f12.2,a),i2,a)",
                                            {" -> Reflection: (", h, k, l, ") with intensity:", iobs, "(", sigma,
                                             ")  of set ", s, " is forbidden (excluded)"});
                    }
                }
                // Tested after the absence rule, so a wavelength out of range also overrides a
                // code of -1.
                if (lambda < ps.Lambda_Min(n) || lambda > ps.Lambda_Max(n)) {
                    icod = 0;
                    io::Write_Formatted(Listing, "(a,3i4,a,2(f12.2,a),i2,a,/,a,f8.5)",
                                        {" -> Reflection: (", h, k, l, ") with intensity:", iobs, "(", sigma, ")  of set ", s,
                                         " is excluded",
                                         "    because it is outside then considered wavelength range. Observed Lambda =",
                                         lambda});
                }
                rf.ICOD(i, n) = icod;
                m.Points.IWW(i, n) = s;
                // sin theta / lambda, from Bragg's law 1 / (2d): d = 2 gives 0.25.
                // Laue_Wavelength_Histogram searches the unique reflections by this value.
                rf.REFS(i, 4, n) = d > 0.0f ? 0.5f / d : 0.0f;
                // The width and position columns carry the measured geometry in these slots: HALFG
                // is gamma, HALFL the d-spacing, ALFI and BETI the angles alpha and beta.
                rf.HALFG(i, n) = c[2];
                rf.HALFL(i, n) = d;
                rf.ALFI(i, n) = c[4];
                rf.BETI(i, n) = c[5];
                rf.REFS(i, 5, n) = lambda;
                rf.SL_I(i, n) = c[7];
                rf.DL_I(i, n) = c[8];
                // This is 1 / sin^2 theta, as sin theta = lambda / (2d): d = 2 and lambda = 1 give
                // 4 * 4 = 16, with sin theta = 0.25.
                rf.REFS(i, 3, n) = lambda > 0.0f ? 4.0f * (d / lambda) * (d / lambda) : 0.0f;
                rf.extraSXinfo(i, n) = std::string(60, ' ');
                // With rmub = 2 and sigma = 10, an intensity of 25 counts and adds 6.25 to the
                // weighted sums, while 15 is stored but not counted. The loop over the phase's
                // slots further down must apply the same rule, or SumF would cover other
                // reflections than SumF2.
                if (iobs >= rmub * sigma && icod != 0) {
                    const Real w2 = (iobs / sigma) * (iobs / sigma);
                    rf.SumF2_Xtal(p, n) += iobs;
                    rf.SumF2w_Xtal(p, n) += w2;
                    if (ivk == 0) {
                        ++rf.Nobs_Xtal_Nuc(p, n);
                        rf.SumF2_Xtal_Nuc(p, n) += iobs;
                        rf.SumF4w_Xtal_Nuc(p, n) += w2;
                    } else {
                        ++rf.Nobs_Xtal_Sat(p, n);
                        rf.SumF2_Xtal_Sat(p, n) += iobs;
                        rf.SumF4w_Xtal_Sat(p, n) += w2;
                    }
                    ++rf.Nobs_Xtal(p, n);
                    rf.Variance_Sum_Xtal(p, n) += sigma * sigma;
                }
            }
            io::Close_Unit(Unit);
            // All lines were accepted, so an unfinished last line gives only a warning here; the
            // same ending is added to the message when a line is refused.
            if (Ending.unended && !halvane::text::Trimmed(Ending.last).empty()) {
                const std::string warning = " => " + reading::Unended_Line_Warning(name, static_cast<int>(Ending.lines));
                Write_Message(warning);
                io::Write_Record(Listing, warning);
            }
            Ending = {};
        }
        const Integer N = n0 + stored;
        if (N + p0 > max_refl || p0 + m.Dimensions.MaxPOINT + N - max_refl < ps.NPTS(n)) {
            io::Write_Formatted(Listing, "(a,i6)", {" -> Too many reflections!!! More than :", max_refl});
            Write_Message_Value(" Too many reflections, more than :", max_refl, 0.0f, 1);
            Stop(" Too many reflections ");
        }
        // N includes the slots of earlier phases, so the run stops here only when the pattern has
        // no integrated reflection at all.
        if (N < 1) {
            Write_Message(" No reflection read: Probably the format given in the INT file is wrong");
            Stop(" Zero reflections!! ");
        }
        // Set only after the limits have been checked and all sets are stored.
        lt.Read_Done(n) = true;
        rf.Nref_Xtal(p, n) = stored;
    }
    const Integrated_Block b = Integrated_Phase_Block(n, p);
    for (Integer i = b.first; i <= b.last && rf.Nref_Xtal(p, n) > 0; ++i) {
        if (rf.FOBS(i, n) < rf.SIGM(i, n) * rmub || rf.ICOD(i, n) == 0) continue;
        // F is the root of the observed intensity. A negative intensity can pass the threshold
        // when rmub is negative; it then adds 0 and not a NaN.
        const Real f = std::sqrt(std::max(rf.FOBS(i, n), 0.0f));
        rf.SumF_Xtal(p, n) += f;
        (rf.IHKL(i, n) == 0 ? rf.SumF_Xtal_Nuc(p, n) : rf.SumF_Xtal_Sat(p, n)) += f;
    }
    const Integer nobs = rf.Nobs_Xtal(p, n);
    // Without counted observations the mean variance is taken as 1 and the sums stay as they are.
    rf.Mean_Variance_Xtal(p, n) = nobs > 0 ? rf.Variance_Sum_Xtal(p, n) / static_cast<Real>(nobs) : 1.0f;
    const Real mv = rf.Mean_Variance_Xtal(p, n);
    if (ps.Iwg(n) == 1 && mv > 0.0f) {
        rf.SumF2w_Xtal(p, n) /= mv;
        if (nvk != 0) {
            rf.SumF4w_Xtal_Nuc(p, n) /= mv;
            rf.SumF4w_Xtal_Sat(p, n) /= mv;
        }
    }
    io::Write_Formatted(Listing, "(a,f4.1,a)", {" -> Reflections included only when F2>", rmub, "* sF2"});
    io::Write_Formatted(Listing, "(a,i6,a,i10)", {" -> Nobserv (I>n*sigma): ", nobs, " -> Total Number of reflections: ", rf.Nref_Xtal(p, n)});
    io::Write_Formatted(Listing, "(3(a,f12.1))", {" -> SumF:", rf.SumF_Xtal(p, n), " SumF2:", rf.SumF2_Xtal(p, n), " SumF2w:", rf.SumF2w_Xtal(p, n)});
    io::Write_Formatted(Listing, "(/,a)", {" => Weighting Scheme:"});
    if (ps.Iwg(n) == 1) {
        io::Write_Formatted(Listing, "(a)", {" => Normalized Unit(equal) weight for all reflections: w=1.0/MeanVariance"});
        io::Write_Formatted(Listing, "(a,f12.1)", {"    Mean Variance for unit Weighting:", mv});
    } else if (ps.Iwg(n) == 2) {
        io::Write_Formatted(Listing, "(a,/)", {" => Modified weight: w(H)=1.0/(Variance(GobsH)+0.01*GcalH)"});
    } else {
        io::Write_Formatted(Listing, "(a,/)", {" => Conventional weight: w(H)=1.0/Variance(GobsH)"});
    }
}

// Generates the unique reflections of each phase seen in a Laue pattern (Uni 10), then links the
// measured slots to them through KR and counts their wavelengths. The slots must already be filled
// by Read_Laue_Data, whose REFS, IREFS and IHKL values are read here.
void Laue_Wavelength_Histogram()
{
    Job_Model& m = Job();
    Laue_Tables& lt = Laue_Work();
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    std::array<bool, NPHT + 1> laue{};
    float V = 0.0f;
    int M = 1 << 30;
    for (Integer p = 1; p <= nph; ++p) {
        // The largest volume and the smallest multiplicity over all phases go into one estimate,
        // which therefore leans towards too long a list for a single phase.
        V = std::max(V, m.Phases.Phase_Cell(p).Volume);
        M = std::min(M, m.Phases.Spg(p).Multiplicity);
    }
    Real smin = 50.0f, smax = 0.0f;
    for (Integer p = 1; p <= nph; ++p)
        for (Integer n = 1; n <= m.Flags.N_Patterns; ++n)
            if (m.Phases.Contributes(p, n) != 0 && m.Patterns.Uni(n) == 10) {
                laue[static_cast<std::size_t>(p)] = true;
                // The limits are widened over all Laue patterns of all phases, so that one list
                // per phase serves every pattern and KR means the same entry in each.
                smin = std::min(smin, m.Patterns.Thmin(n));
                smax = std::max(smax, m.Patterns.Thmax(n));
            }
    for (Integer p = 1; p <= nph; ++p) {
        Laue_Unique& u = lt.unique[static_cast<std::size_t>(p)];
        // Emptied even for phases without Laue data; the empty hkl list makes the matching below
        // pass over them.
        u = Laue_Unique{};
        if (!laue[static_cast<std::size_t>(p)]) continue;
        // The estimate sizes the list; a generator that finds more gets a list twice as long.
        Integer nest = std::max<Integer>(refl::Estimate_Num_Reflections(smax, V, smin, M), 0) + 16;
        std::vector<refl::Reflection_Entry_Type> entries;
        int count = 0;
        for (;;) {
            entries.assign(static_cast<std::size_t>(nest), {});
            refl::Generate_Sorted_Hkl_Entries(m.Phases.Phase_Cell(p), m.Phases.Spg(p), true, smin, smax, "S", count, entries);
            // A count equal to nest cannot be told from a list cut off at its end, so only a
            // smaller count is accepted as complete.
            if (count < nest) break;
            nest *= 2;
        }
        for (int b = 0; b < count; ++b) {
            u.hkl.push_back({entries[static_cast<std::size_t>(b)].Hkl[0], entries[static_cast<std::size_t>(b)].Hkl[1],
                             entries[static_cast<std::size_t>(b)].Hkl[2]});
            // hkl, stl, kvec, f2 and needed are parallel: entry q of KR is element q - 1 in each
            // of them. The entries must stay sorted by Stl, because the matching searches u.stl by
            // interval.
            u.stl.push_back(entries[static_cast<std::size_t>(b)].Stl);
        }
        u.kvec.assign(u.hkl.size(), 0);
        u.f2.assign(u.hkl.size(), 0.0f);
        u.needed.assign(u.hkl.size(), 0);
    }
    for (Integer n = 1; n <= m.Flags.N_Patterns; ++n) {
        if (m.Patterns.Uni(n) != 10) continue;
        lt.histogram.fill(0);
        const Real lmin = m.Patterns.Lambda_Min(n), lmax = m.Patterns.Lambda_Max(n);
        // A hundred edges span 99 steps: a range of 0.80 to 2.78 gives a step of 0.02.
        const Real step = (lmax - lmin) / 99.0f;
        std::array<float, 100> edges{};
        for (int j = 0; j < 100; ++j) edges[static_cast<std::size_t>(j)] = lmin + static_cast<Real>(j) * step;
        Integer assigned = 0, unassigned = 0;
        for (Integer p = 1; p <= nph; ++p) {
            Laue_Unique& u = lt.unique[static_cast<std::size_t>(p)];
            if ((std::abs(m.Phases.Irf(p, n)) != 4 && m.Flags.Cry != 4) || u.hkl.empty()) continue;
            const Integrated_Block b = Integrated_Phase_Block(n, p);
            const int nu = static_cast<int>(u.hkl.size());
            // Slots were filled downwards, so this runs through the reflections in file order.
            // Satellites and slots with another phase's code are passed over, and their KR is not
            // touched.
            for (Integer i = b.last; i >= b.first; --i) {
                if (m.Reflections.IHKL(i, n) != 0 || Reflection_Phase_Code(m.Reflections, i, n) != p) continue;
                const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(i, n));
                const int j = halvane::mathgen::Locate_Interval_N(edges, 100, m.Reflections.REFS(i, 5, n));
                // ICOD is not tested, so reflections excluded for their wavelength are counted as
                // well; the clamp puts any index outside 1..100 into an end class.
                ++lt.histogram[static_cast<std::size_t>(std::clamp(j, 1, 100) - 1)];
                const Real s = m.Reflections.REFS(i, 4, n), ds = m.Patterns.Delta_Stl(n);
                // Only entries near s - ds to s + ds are compared, for s = 0.25 and ds = 0.002
                // about 0.248 to 0.252, which spares a symmetry test against the whole list. The
                // limits are kept within 1..nu because q - 1 indexes the vectors.
                const int j1 = std::max(1, halvane::mathgen::Locate_Interval_N(u.stl, nu, s - ds));
                const int j2 = std::min(nu, halvane::mathgen::Locate_Interval_N(u.stl, nu, s + ds));
                // 0 means that no unique reflection was found. It is set before the search so that
                // a link from an earlier call does not survive.
                m.Points.KR(i, n) = 0;
                for (int q = j1; q <= j2; ++q) {
                    const auto& hq = u.hkl[static_cast<std::size_t>(q - 1)];
                    if (refl::Is_Hkl_Equivalent_I({f.h, f.k, f.l}, {hq[0], hq[1], hq[2]}, m.Phases.Spg(p), true)) {
                        m.Points.KR(i, n) = q;
                        // Marks the unique reflections that at least one measured slot refers to.
                        u.needed[static_cast<std::size_t>(q - 1)] = 1;
                        break;
                    }
                }
                if (m.Points.KR(i, n) != 0) ++assigned;
                else ++unassigned;
            }
            Write_Message(io::Format("(a,i5)", {" => Unasigned    reflections: ", unassigned}));
            Write_Message(io::Format("(a,i5)", {" => Asigned      reflections: ", assigned}));
            Write_Message(io::Format("(a,i5)", {" => Non measured reflections: ", nu - assigned}));
            Write_Message(io::Format("(a,f8.3)", {" => Non measured reflections% ", 100.0f * static_cast<Real>(nu - assigned) / static_cast<Real>(nu)}));
        }
        const int u = [] {
            int v = -1;
            halvane::strings::Get_Free_Unit(v);
            return v;
        }();
        // Without a free unit or a writable file only the histogram output is skipped; the KR
        // links made above remain, and the loop goes on to the next pattern.
        if (u < 1 || io::Open_Unit(u, "exp_wavelength_histogram.dat", {io::Open_Status::Replace, io::Open_Action::Write}) != 0)
            continue;
        io::Write_Formatted(u, "(3f12.5,a)", {lmin, step, lmax, "  !  Histogram of observed wavelengths"});
        std::vector<io::Out_Item> counts;
        for (Integer c : lt.histogram) counts.emplace_back(c);
        io::Write_Formatted(u, "(10i8)", std::span<const io::Out_Item>(counts));
        io::Close_Unit(u);
    }
}

// Fills d with T_k(x) - T_k(x0) for k = 1..count, where x and x0 are lambda and Lambda_Norm mapped
// from the pattern's wavelength range to [-1, 1]. The terms vanish at lambda = Lambda_Norm, so a
// sum over them leaves that wavelength unchanged whatever the coefficients. T_0 is left out, as
// its difference is 0.
void Laue_Chebyshev_Terms(Integer n, Real lambda, Integer count, std::vector<Real>& d)
{
    const Pattern_Setup& ps = Job().Patterns;
    const Real mid = 0.5f * (ps.Lambda_Min(n) + ps.Lambda_Max(n)), w = ps.Lambda_Max(n) - ps.Lambda_Min(n);
    // A range of zero width maps both wavelengths to 0, so the terms all become 0 and nothing is
    // divided by zero.
    const Real x = w != 0.0f ? 2.0f * (lambda - mid) / w : 0.0f;
    const Real x0 = w != 0.0f ? 2.0f * (ps.Lambda_Norm(n) - mid) / w : 0.0f;
    d.assign(static_cast<std::size_t>(std::max<Integer>(count, 0)), 0.0f);
    // T_k by the recurrence: cos(k acos x) inside [-1, 1], its polynomial beyond.
    double t0 = 1, t1 = x, u0 = 1, u1 = x0;
    for (Integer k = 1; k <= count; ++k) {
        // For a range of 1 to 3, Lambda_Norm = 2 and lambda = 2.5, x = 0.5 and x0 = 0: the first
        // term is 0.5, the second -0.5 - (-1) = 0.5.
        d[static_cast<std::size_t>(k - 1)] = static_cast<Real>(t1 - u1);
        const double t2 = 2 * x * t1 - t0, u2 = 2 * x0 * u1 - u0;
        t0 = t1;
        t1 = t2;
        u0 = u1;
        u1 = u2;
    }
}

}  // namespace bremtok::engine
