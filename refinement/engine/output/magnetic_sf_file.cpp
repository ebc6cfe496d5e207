// The end-of-run files of a magnetic phase: the .mstf file of magnetic structure factors and
// interaction vectors, and the phase's reflection list with merged equivalents and RF2.
#include "refinement/engine/output/magnetic_sf_file.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// n is the 1-based number of the propagation vector added to the indices: 1 0 0 with vector 0.5 0
// 0 gives 1.5 0 0. An n outside 1..N_EQ, such as the 0 used for phases without vectors, returns
// the plain indices.
std::array<Real, 3> Position_Of(const Job_Model& m, Integer phase, const Irefs_Fields& f, Integer n)
{
    std::array<Real, 3> q{static_cast<Real>(f.h), static_cast<Real>(f.k), static_cast<Real>(f.l)};
    if (n >= 1 && n <= N_EQ)
        for (int c = 0; c < 3; ++c) q[c] += m.Phases.Kvec(phase, n, c + 1);
    return q;
}

void Write_Mstf(const Job_Model& m, Integer pattern, Integer nref, Integer phase)
{
    const auto& rf = m.Reflections;
    const std::string name = std::string(m.Patterns.Data_File_Name(0).trimmed()) + "_ph" + std::to_string(phase) + ".mstf";
    std::vector<std::string> rec;
    rec.emplace_back("   Magnetic structure factor and Magnetic Interaction vector from Bremtok  ");
    rec.emplace_back("   They are calculated per a volume corresponding to the conventional crystallographic cell");
    rec.emplace_back("");
    rec.emplace_back(std::string(50, ' ') +
                     "Real-Magnetic Structure Factor      Imag-Magnetic Structure Factor       Real-Magnetic Interaction "
                     "Vector    Imag-Magnetic Interaction Vector");
    rec.emplace_back("   h   k   l   n      Qx       Qy       Qz        MRx         MRy         MRz         MIx         MIy"
                     "         MIz           MpRx        MpRy        MpRz        MpIx        MpIy        MpIz        d-spacing");
    const auto& cell = m.Phases.Phase_Cell(phase);
    for (Integer t = 1; t <= nref; ++t) {
        // The pattern's list holds reflections of several phases, told apart by the packed IREFS
        // word.
        if (Irefs_Phase(rf.IREFS(t, pattern)) != phase) continue;
        const Irefs_Fields f = Unpack_Irefs(rf.IREFS(t, pattern));
        // IHKL is read as a vector number only when the phase has propagation vectors; otherwise n
        // is 0, both in the printed column and for Position_Of.
        const Integer n = m.Phases.Nvk(phase) != 0 ? rf.IHKL(t, pattern) : 0;
        const auto q = Position_Of(m, phase, f, n);
        std::array<std::complex<Real>, 3> M{};
        // Without stored vectors for this reflection or pattern M stays zero, and the row is still
        // written.
        if (rf.Mhv.allocated() && t <= rf.Mhv.upper(2) && pattern <= rf.Mhv.upper(3))
            for (int i = 0; i < 3; ++i) M[i] = rf.Mhv(i + 1, t, pattern);
        const Real d = rf.REFS(t, 4, pattern);
        std::array<Real, 3> Q{};
        // Q is the unit scattering vector in fractions of the cell axes: the reciprocal metric
        // turns indices into direct-axis components and d scales them to length 1. For a cubic
        // cell of edge 4 and 1 0 0, d is 4 and GR 1/16, so Q is 0.25 0 0.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) Q[i] += d * cell.GR[i][j] * q[j];
        std::complex<Real> p = 0.0f;
        // p is the component of M along the scattering vector. M is in unit-axis components, so
        // each is divided by its axis length before it meets the indices.
        for (int i = 0; i < 3; ++i) p += q[i] * d * M[i] / cell.Cell_Lengths[i];
        std::array<std::complex<Real>, 3> Mp{};
        // The axis length brings Q back to unit-axis components before the parallel part is taken
        // off. In the cubic example 4 * 0.25 is 1 and p equals the first component of M, so that
        // component vanishes and the other two stay as they are.
        for (int i = 0; i < 3; ++i) Mp[i] = M[i] - cell.Cell_Lengths[i] * Q[i] * p;
        rec.push_back(io::Format("(4i4,2x,3f9.4,6f12.5,2x,6f12.5,2x,f12.5)",
                                 {f.h, f.k, f.l, n, q[0], q[1], q[2], M[0].real(), M[1].real(), M[2].real(),
                                  M[0].imag(), M[1].imag(), M[2].imag(), Mp[0].real(), Mp[1].real(), Mp[2].real(),
                                  Mp[0].imag(), Mp[1].imag(), Mp[2].imag(), d}));
    }
    int u = io::Lowest_Free_Unit();
    // A negative unit means none is free, and the test order keeps it from reaching Open_Unit.
    // Either failure gives a message and a return, without stopping the run.
    if (u < 0 || io::Open_Unit(u, name, {io::Open_Status::Replace, io::Open_Action::Write}) != 0) {
        Write_Message(" => Error opening file: " + name);
        return;
    }
    if (Write_Records_And_Close(u, rec) != 0) Report_Write_Failure(name);
}

}  // namespace

std::vector<Merged_Group> Merge_Phase_Reflections(Integer pattern, Integer nref, Integer phase)
{
    const Job_Model& m = Job();
    const auto& rf = m.Reflections;
    std::vector<Integer> list;
    // Reflections with a calculated value below 0.001 are left out. This also keeps the sum fd +
    // fe, a divisor in the merge test below, above zero.
    for (Integer t = 1; t <= nref; ++t)
        if (Irefs_Phase(rf.IREFS(t, pattern)) == phase && rf.FF(t, pattern) >= 0.001f) list.push_back(t);
    // Runs within 0.001 of the position that opened them, each by decreasing F^2(calc).
    for (std::size_t a = 0; a < list.size();) {
        // Positions are compared with the one that opened the run, not with the neighbour:
        // 20.0000, 20.0006 and 20.0012 give a run of two, and the third opens a new one.
        std::size_t b = a + 1;
        while (b < list.size() && std::fabs(rf.REFS(list[b], 2, pattern) - rf.REFS(list[a], 2, pattern)) <= 0.001f) ++b;
        // The merging loop compares only neighbours, so equal intensities must be brought side by
        // side first. The stable sort leaves ties in list order.
        std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(a), list.begin() + static_cast<std::ptrdiff_t>(b),
                         [&](Integer x, Integer y) { return rf.FF(x, pattern) > rf.FF(y, pattern); });
        a = b;
    }
    std::vector<Merged_Group> out;
    Integer count = 1;
    Real f2c = 0.0f, f2o = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Integer E = list[i];
        f2c += rf.FF(E, pattern);
        bool merge = false;
        if (i + 1 < list.size()) {  // the end of the list never merges
            const Integer D = list[i + 1];
            const Real fe = rf.FF(E, pattern), fd = rf.FF(D, pattern);
            // The intensity test is the difference in percent of the mean: 1000 and 1000.5 differ
            // by 0.05 and merge, 1000 and 1002 differ by 0.2 and do not.
            merge = rf.REFS(D, 2, pattern) - rf.REFS(E, 2, pattern) < 0.001f &&
                    200.0f * std::fabs(fe - fd) / (fd + fe) < 0.1f;
        }
        // The observed value is added before the branch, so that every member counts, including
        // the one that closes the group.
        f2o += rf.BSFA(E, pattern);
        if (merge) {
            ++count;
            continue;
        }
        Merged_Group g;
        // The last member represents the group. F2_Calc and F2_Obs are sums over the members, not
        // means, and the multiplicity is the representative's times the member count: three
        // reflections of multiplicity 2 give 6.
        g.Rep = E;
        g.F2_Calc = f2c;
        g.F2_Obs = f2o;
        g.Mult = count * rf.MLT(E, pattern);
        const Real pos = rf.REFS(E, 2, pattern) + m.Globals.Pattern_Par(1, pattern);
        const auto& ps = m.Patterns;
        // The position is shifted by the pattern's first parameter before it is compared. Limits
        // count as excluded, both at the ends of the range and in the excluded regions; the group
        // is kept and only marked.
        g.Excluded = pos >= ps.Thmax(pattern) || pos <= ps.Thmin(pattern);
        for (Integer j = 1; j <= std::min<Integer>(ps.Nex(pattern), IEXCL) && !g.Excluded; ++j)
            g.Excluded = ps.Excl_Low(j, pattern) <= pos && pos <= ps.Excl_High(j, pattern);
        out.push_back(g);
        count = 1;
        f2c = f2o = 0.0f;
    }
    return out;
}

// Marked groups enter neither sum. Observed 100 and 50 against calculated 90 and 55 give 100 * 15
// / 150 = 10.
Real RF2_Of(const std::vector<Merged_Group>& groups)
{
    Real r = 0.0f, s = 0.0f;
    for (const Merged_Group& g : groups) {
        if (g.Excluded) continue;
        r += std::fabs(g.F2_Calc - g.F2_Obs);
        s += g.F2_Obs;
    }
    // A vanishing observed sum would divide by zero; with the divisor 1 an empty list gives 0.
    if (s < 1e-20f) s = 1.0f;
    return 100.0f * r / s;
}

void Write_MSTF_File(Integer pattern, Integer nref, Integer phase)
{
    Job_Model& m = Job();
    if (phase < 1 || phase > NPHT || pattern < 1 || pattern > NPATT) return;
    // nref is held to the rows that exist. An unallocated table makes it 0, so the loops do not
    // run and the list has headings only.
    nref = std::clamp<Integer>(nref, 0, m.Reflections.IREFS.allocated() ? m.Reflections.IREFS.upper(1) : 0);
    // The .mstf name contains the phase but no pattern number, and the file is written for pattern
    // 1 alone.
    if (m.Phases.Save_Mag_Strf(phase) && pattern == 1) Write_Mstf(m, pattern, nref, phase);

    Open_Files(10, pattern, phase);
    // The error flag must be looked at before anything is built: on a failed opening Error_Stop
    // gets the text and no list is written.
    if (m.Error.Error_Flag) {
        Error_Stop(m.Error.Error_Text.trimmed(), true);
        return;
    }
    const auto groups = Merge_Phase_Reflections(pattern, nref, phase);
    const Real rf2 = RF2_Of(groups);
    const auto& rf = m.Reflections;
    std::vector<std::string> rec;
    rec.push_back(io::Format("(a,i3,1x,a)", {"! Phase No: ", phase, std::string(m.Phases.Phase_Name(phase).trimmed())}));
    // The count includes the groups marked as excluded, while RF2 leaves them out.
    rec.push_back(io::Format("(2i8,f8.2,a,f6.2)", {static_cast<Integer>(groups.size()), m.Patterns.Pattern_Numor(pattern),
                                                  m.Patterns.TSAMP(pattern),
                                                  " RF2 = Sum{|F2obs-F2cal|}/Sum{F2obs} = ", rf2}));
    // The clamp keeps the loop over Kvec within N_EQ vectors. The same value chooses the layout of
    // the headings and of the rows, which must agree.
    const Integer nvk = std::clamp<Integer>(m.Phases.Nvk(phase), 0, N_EQ);
    if (nvk != 0) {
        rec.push_back(io::Format("(a,i3)", {" Number of propagation vectors:", nvk}));
        rec.emplace_back("          Kx        Ky        Kz ");
        for (Integer i = 1; i <= nvk; ++i)
            rec.push_back(io::Format("(i3,2x,3f10.5)", {i, m.Phases.Kvec(phase, i, 1), m.Phases.Kvec(phase, i, 2),
                                                       m.Phases.Kvec(phase, i, 3)}));
        rec.emplace_back(
            "   h   k   l   n  Mult      F2(obs)       F2(calc)      Qx     Qy      Qz     d-spacing");
    } else {
        rec.emplace_back("   h   k   l  Mult       F2(obs)      F2(calc)     d-spacing");
    }
    for (const Merged_Group& g : groups) {
        const Irefs_Fields f = Unpack_Irefs(rf.IREFS(g.Rep, pattern));
        // The blanks are as long as the text they replace, 17 characters, so rows have equal
        // length.
        const std::string flag = g.Excluded ? "Excluded from RF2" : std::string(17, ' ');
        const Real d = rf.REFS(g.Rep, 4, pattern);
        if (nvk == 0) {
            rec.push_back(io::Format("(3i4,i5,2f14.3,f12.5,3x,a)", {f.h, f.k, f.l, g.Mult, g.F2_Obs, g.F2_Calc, d, flag}));
        } else {
            const Integer n = rf.IHKL(g.Rep, pattern);
            const auto q = Position_Of(m, phase, f, n);
            rec.push_back(io::Format("(4i4,i5,2f14.3,2x,3f8.4,f12.5,3x,a)",
                                     {f.h, f.k, f.l, n, g.Mult, g.F2_Obs, g.F2_Calc, q[0], q[1], q[2], d, flag}));
        }
    }
    // The name is fetched while the unit is still open, because the call that follows closes it
    // and a failure has to be reported by name.
    const std::string hkl_name = io::Unit_File_Name(16);
    if (Write_Records_And_Close(16, rec) != 0) Report_Write_Failure(hkl_name);
}

}  // namespace bremtok::engine
