// Test helper: simulated time-of-flight and energy-dispersive jobs (scripts/make_tof_bank_simulation.py)
// put together in the model from a one-pattern control-file layout, with their data and
// reflection files, for runs of brk2k as a user makes them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/profile_checks.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

namespace tof_ed_io = halvane::io;

struct Simulation {
    std::map<int, double> globals, slots;
    double thmin = 0, step = 0, bkpos = 0, cell = 0;
    int npts = 0;
    std::vector<std::array<double, 4>> reflections;  // h k l and the integrated intensity
    std::vector<std::array<double, 2>> points;
};

inline Simulation Load_Simulation(const std::string& fixture)
{
    Simulation s;
    std::vector<std::string> tags;
    const auto rows = Fixture_Rows(fixture, &tags);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& v = rows[r];
        if (tags[r] == "G") s.globals[static_cast<int>(v[0])] = v[1];
        if (tags[r] == "S") s.slots[static_cast<int>(v[0])] = v[1];
        if (tags[r] == "X") {
            s.thmin = v[0];
            s.step = v[1];
            s.npts = static_cast<int>(v[2]);
            s.bkpos = v[3];
            s.cell = v[4];
        }
        if (tags[r] == "R") s.reflections.push_back({v[0], v[1], v[2], v[3]});
        if (tags[r] == "P") s.points.push_back({v[0], v[1]});
    }
    return s;
}

// The multiplicity of hkl in m-3m: the distinct signed permutations.
inline int Cubic_Multiplicity(int h, int k, int l)
{
    std::set<std::array<int, 3>> seen;
    std::array<int, 3> p{h, k, l};
    std::sort(p.begin(), p.end());
    do {
        for (int sx : {1, -1})
            for (int sy : {1, -1})
                for (int sz : {1, -1}) seen.insert({sx * p[0], sy * p[1], sz * p[2]});
    } while (std::next_permutation(p.begin(), p.end()));
    return static_cast<int>(seen.size());
}

// The layout of a one-pattern time-of-flight or energy-dispersive job around a simulation.
struct Tof_Ed_Layout {
    std::string fixture;
    int uni = 1, npr = 9;
    std::string pattern_line;  // the line after the output flags: Bkpos, Wdt, Iabscor
    std::string range_line;    // the range of the pattern
    std::string width_line;    // any non-zero start for the width line (replaced from the model)
    std::string gamma_lines;   // the Lorentzian terms of a time-of-flight phase
    std::string layout_lines;  // the lines of the phase after its cell
    float bank = 0;            // the bank or detector angle, 2theta
};

// Only the layout: every value and code the test cares for is set in the model before writing.
inline std::string Tof_Ed_Template(const Tof_Ed_Layout& c)
{
    return "Simulated pattern for a run through the control file\n"
           "NPATT   1   1\n"
           "W_PAT   1.0\n"
           "!Nph Dum Ias Nre Cry Opt Aut\n"
           "   1   0   0   0   0   0   0\n"
           "!Job Npr Nba Nex Nsc Nor Iwg Ilo Res Ste Uni Cor Anm Int\n" +
           tof_ed_io::Format("(i4)", {c.uni == 1 ? 1 : 0}) + tof_ed_io::Format("(i4)", {c.npr}) + "   0   0   0   0   1   0   0   0" + tof_ed_io::Format("(i4)", {c.uni}) +
           "   0   0   0\n"
           "!\n"
           "job.dat\n"
           "!\n"
           "!Mat Pcr NLI Rpa Sym Sho\n"
           "   0   1   0   0   0   0\n"
           "!Ipr Ppl Ioc Ls1 Ls2 Ls3 Prf Ins Hkl Fou Ana\n"
           "   0   0   1   0   0   0   1  10   0   0   0\n" +
           c.pattern_line +
           "!NCY  Eps  R_at  R_an  R_pr  R_gl\n"
           " 30  0.05  1.00  1.00  1.00  1.00\n" +
           c.range_line +
           "      0    !Number of refined parameters\n"
           "  0.0 0.0 1.0 0.0 0.0 0.0 " + tof_ed_io::Format("(f8.3)", {c.bank}) + " 0.0 0\n"
           "   1.0   0.0   0.0   0.0   0.0   0.0\n"
           "   0.0   0.0   0.0   0.0   0.0   0.0\n"
           "Simulated cubic phase, intensities from its reflection file\n"
           "!\n"
           "   0   0   0   3   0   0   0       0.0   0   0\n"
           " 1\n"
           "   2" + tof_ed_io::Format("(i4)", {c.npr}) + tof_ed_io::Format("(i4)", {c.uni == 1 ? 1 : 0}) + "   0   0\n"
           "  0.0 0.0 1.0 1.0 0.0 0.0 0.0\n"
           "F m -3 m\n"
           "  1.0 0.0 0.0 0.0 0.0 0.0 0\n"
           "  0.0 0.0 0.0 0.0 0.0 0.0\n" +
           c.width_line +
           "  0.0 0.0 0.0 0.0 0.0 0.0 0.0\n" +
           c.gamma_lines +
           "  5.43 5.43 5.43 90 90 90\n"
           "  0.0 0.0 0.0 0.0 0.0 0.0\n" +
           c.layout_lines +
           "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n"
           "   20.000     120.000       1\n";
}

// A reflection file of Irf 2 with integrated intensities (two heading lines, then h k l
// multiplicity intensity).
inline void Write_Reflection_File(const std::string& name, const std::vector<std::array<double, 4>>& reflections)
{
    std::string hkl = "Integrated intensities of the simulation\n   h   k   l mult   intensity\n";
    for (const auto& r : reflections) {
        const int h = static_cast<int>(r[0]), k = static_cast<int>(r[1]), l = static_cast<int>(r[2]);
        hkl += tof_ed_io::Format("(4i4,f16.3)", {h, k, l, Cubic_Multiplicity(h, k, l), static_cast<float>(r[3])}) + "\n";
    }
    Write_File(name, hkl);
}

// The data file (six comment lines, then x y sigma) and the reflection file job1.hkl.
inline void Write_Data_Files(const Simulation& s)
{
    std::string data = "Simulated counts\n!\n!\n!\n!\n!\n";
    for (const auto& p : s.points)
        data += tof_ed_io::Format("(f14.4,2f14.3)", {static_cast<float>(p[0]), static_cast<float>(p[1]),
                                                static_cast<float>(std::sqrt(std::max(p[1], 1.0)))}) + "\n";
    Write_File("job.dat", data);
    Write_Reflection_File("job1.hkl", s.reflections);
}

inline std::string Errors_Of(const bremtok::engine::Job_Model& m)
{
    std::string s = "code " + std::to_string(m.Error.Read_Error_Code);
    for (int k = 1; k <= m.Error.N_Error_Lines; ++k) s += " | " + m.Error.Error_Lines(k).str();
    return s;
}

// A back-to-back bank (code 9) and a pseudo-Voigt energy pattern (code 5): after the pattern
// line (Bkpos, Wdt, Iabscor) and the range, the layout lines of the phase (a start for the width
// line, the Lorentzian terms of a time-of-flight phase, the asymmetry and rate lines).
inline Tof_Ed_Layout Tof_Bank_9_Layout()
{
    return {"tof_bank_9.txt", 1, 9, "  12000.0   20.0   0\n", " 5000.0 4.0 18200.0\n",
            "  1.0 20.0 10.0 0.0 0.0 0.0 0.0 0\n", "  0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0 0.0\n",
            "  0.0 0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0\n", 145.0f};
}

inline Tof_Ed_Layout Energy_Pattern_5_Layout()
{
    return {"energy_pattern_5.txt", 2, 5, "  40.0   200.0   0\n", "   20.0000   0.020000    60.0000   0.000   0.000\n",
            "  0.00002 0.001 0.01 0.004 0.0 0.0 0.0 0\n", "", "  0.0 0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0 0.0 0.0\n",
            10.0f};
}

// Writes the template, reads it into a fresh model and puts the simulation's values in it.
inline bremtok::engine::Job_Model& Read_Simulated_Job(const Tof_Ed_Layout& c, const Simulation& s)
{
    Write_File("template.pcr", Tof_Ed_Template(c));
    tof_ed_io::Close_Unit(bremtok::engine::Pcr_Unit);
    bremtok::engine::Job_Model& m = bremtok::engine::New_Job_Model();
    if (tof_ed_io::Open_Unit(bremtok::engine::Pcr_Unit, "template.pcr", {tof_ed_io::Open_Status::Old, tof_ed_io::Open_Action::Read}) != 0) {
        m.Error.Read_Error_Code = -1;
        return m;
    }
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "job";
    bremtok::engine::Read_Control_File();
    tof_ed_io::Close_Unit(bremtok::engine::Pcr_Unit);
    if (m.Error.Read_Error_Code != 0) return m;
    for (auto [slot, v] : s.globals)
        if (slot != 9) m.Globals.Pattern_Par(slot, 1) = static_cast<float>(v);
    for (auto [slot, v] : s.slots) m.Phase_Params.Phase_Par(1, slot, 1) = static_cast<float>(v);
    for (int k = 6; k <= 8; ++k) m.Phase_Params.Phase_Par(1, k, 1) = static_cast<float>(s.cell);
    m.Patterns.Bkpos(1) = static_cast<float>(s.bkpos);
    return m;
}

}  // namespace bremtok_test
