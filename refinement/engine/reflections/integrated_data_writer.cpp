// Write_Calculated_Int: the .int file of calculated intensities.
#include "refinement/engine/reflections/integrated_data_writer.h"

#include <array>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/reflections/integrated_slots.h"

namespace bremtok::engine {

namespace {
// Turns one phase's block of reflection slots back into a text file of integrated intensities. The
// header goes out first and decides the line layout: with propagation vectors each line also
// carries the vector number and real indices, without them only integer indices. The block limits
// come from Integrated_Phase_Block, the indices are unpacked from IREFS, and the intensity column
// is filled from FOBS, so the calculated values must already stand there.
constexpr int Unit = 15;
constexpr const char* Satellite_Format = "(4i4,2f13.4,i3,2f14.4,4x,3f9.4)";
constexpr const char* Plain_Format = "(3i4,2f13.4,i3,2f8.4)";
}  // namespace

void Write_Calculated_Int(Integer p, Integer n)
{
    namespace io = halvane::io;
    Job_Model& m = Job();
    const Pattern_Reflections& rf = m.Reflections;
    const Xtal_Settings& xs = m.Xtal;
    io::Close_Unit(Unit);
    const std::string name = std::string(m.Patterns.Data_File_Name(0).trimmed()) + ".int";
    // The data file read may be this one: written beside it and renamed over it on close.
    if (io::Open_Whole_File(Unit, name) != 0) return;
    // The cap at N_EQ bounds both the vectors listed and the vector numbers accepted when the real
    // indices are formed.
    const Integer nvk = std::min<Integer>(m.Phases.Nvk(p), N_EQ);
    const bool ub = xs.Phase_UB_Given(p);
    io::Write_Formatted(Unit, "(a)", {m.Flags.Title.trimmed()});
    io::Write_Formatted(Unit, "(a)", {nvk != 0 ? Satellite_Format : "(3i4,2f13.4,i3,4f8.4)"});
    if (ub) {
        io::Write_Formatted(Unit, "(a)", {"!  Lambda  Itypdata  iPow  polarp  polarm  UB_mat "});
        // The closing 1 is the flag announcing that the three rows of the UB matrix follow.
        io::Write_Formatted(Unit, "(f8.4,2i8,2f10.5,i5)",
                            {xs.Phase_Lambda(p, n), xs.Phase_itypd(p, n), xs.Phase_ipow(p, n), xs.Polarp, xs.Polarm, 1});
        for (Integer i = 1; i <= 3; ++i)
            io::Write_Formatted(Unit, "(3f9.4)", {xs.Phase_UB(i, 1, p), xs.Phase_UB(i, 2, p), xs.Phase_UB(i, 3, p)});
    } else {
        io::Write_Formatted(Unit, "(a)", {"!  Lambda  Itypdata  iPow "});
        io::Write_Formatted(Unit, "(f8.4,2i8)", {xs.Phase_Lambda(p, n), xs.Phase_itypd(p, n), xs.Phase_ipow(p, n)});
    }
    const Integrated_Block b = Integrated_Phase_Block(n, p);
    if (nvk != 0) {
        io::Write_Formatted(Unit, "(i5)", {nvk});
        for (Integer i = 1; i <= nvk; ++i)
            io::Write_Formatted(Unit, "(i5,3f10.5)", {i, m.Phases.Kvec(p, i, 1), m.Phases.Kvec(p, i, 2), m.Phases.Kvec(p, i, 3)});
        io::Write_Formatted(Unit, "(a)", {"!  h   k   l nvk      Gcalc   pseudo-sig  Cod Extinction(y) q(=sin^2(gam)"});
        // Slots fill downward from `last`, so counting down writes the reflections in the order
        // they were read. An empty block has first = last + 1 and writes no line.
        for (Integer r = b.last; r >= b.first; --r) {
            const Irefs_Fields f = Unpack_Irefs(rf.IREFS(r, n));
            const Integer ivk = rf.IHKL(r, n);
            std::array<Real, 3> hr{static_cast<Real>(f.h), static_cast<Real>(f.k), static_cast<Real>(f.l)};
            // A vector number of 0 keeps the integer indices; otherwise the vector is added, so (1
            // 0 0) with k = (0.5 0 0) is written as 1.5 0 0.
            if (ivk >= 1 && ivk <= nvk)
                for (int c = 0; c < 3; ++c) hr[static_cast<std::size_t>(c)] += m.Phases.Kvec(p, ivk, c + 1);
            io::Write_Formatted(Unit, Satellite_Format,
                                {f.h, f.k, f.l, ivk, rf.FOBS(r, n), 0.1f, 1, rf.CORR(r, n), rf.GAM(r, n), hr[0], hr[1], hr[2]});
        }
        return;
    }
    io::Write_Formatted(Unit, "(a)", {"!  h   k   l      Gcalc   pseudo-sig  Cod Extinction(y) q(=sin^2(gam)"});
    for (Integer r = b.last; r >= b.first; --r) {
        // With a UB matrix the bounds are strict: a q of exactly 0 or 1 is left out as well.
        const Real gam = rf.GAM(r, n);
        // Only an orientation matrix gives q its own value; without one every reflection is kept.
        if (ub && !(gam > 0.0f && gam < 1.0f)) continue;
        const Irefs_Fields f = Unpack_Irefs(rf.IREFS(r, n));
        io::Write_Formatted(Unit, Plain_Format, {f.h, f.k, f.l, rf.FOBS(r, n), 0.1f, 1, rf.CORR(r, n), gam});
    }
}

}  // namespace bremtok::engine
