// Merging of equivalent reflections: the shared scan and statistics, the Fourier-file merge
// and the magnetic merge with their listings and files.
#include "refinement/engine/reflections/merging.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace {

namespace io = halvane::io;

// The .mrg listing of both merges goes to unit 201. Unit 15 takes only the merged file of the
// magnetic merge, which closes it first if an earlier call left it open.
constexpr int Mrg_Unit = 201;
constexpr int Merged_Unit = 15;
// The width is compared with the head of a group, not with the previous member, so a run of
// closely spaced reflections cannot drift away from its head. With a head at s = 0.200000, a
// reflection at 0.200008 is still tested for equivalence and one at 0.200012 ends the scan.
constexpr Real Window = 0.00001f;

std::string Code() { return std::string(Job().Patterns.Data_File_Name(0).trimmed()); }

// The line carries the 1-based position in the s-ordered list. The 18 blanks stand where the group
// line has NEqv, Ini and Fin (three i6 fields), so Fo and sigma line up above the group's mean and
// deviation.
void Reflection_Line(std::vector<std::string>& out, Integer pos, const Merge_Record& r, bool with_ivk)
{
    if (with_ivk)
        out.push_back(io::Format("(i5,3i4,i3,a,2f12.3,12x,f10.4)",
                                 {pos, r.h, r.k, r.l, r.ivk, std::string(18, ' '), r.Fo, r.sig, r.s}));
    else
        out.push_back(io::Format("(i5,3i4,a,2f12.3,12x,f10.4)", {pos, r.h, r.k, r.l, std::string(18, ' '), r.Fo, r.sig, r.s}));
}

// The second call is there for [[noreturn]]: a function so marked must not return, whatever
// Error_Stop does on its return path.
[[noreturn]] void Stop(const std::string& text)
{
    Error_Stop(text, true);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);  // not reached
}

// A format with slashes yields several records. Each becomes an element of its own, so blank lines
// in the listing are separate entries of out and not line breaks inside a string.
void Put(std::vector<std::string>& out, std::string_view format, std::initializer_list<io::Out_Item> items)
{
    for (std::string& r : io::Format_Records(format, items)) out.push_back(std::move(r));
}

// The independent count takes in groups of one, while Neq counts only members of groups of two or
// more. Ten records forming three pairs and four single reflections give 7 independent and 6
// equivalent.
std::vector<std::string> Summary(Integer N, const Merge_Outcome& o)
{
    std::vector<std::string> out;
    Put(out, "(/,a,i6)", {" => Number of reflections read               : ", N});
    Put(out, "(a,i6)", {" => Number of valid independent   reflections: ", static_cast<Integer>(o.groups.size())});
    Put(out, "(a,i6)", {" => Number of equivalent          reflections: ", o.Neq});
    Put(out, "(a,f6.2)", {" => R-internal for equivalent reflections (%): ", o.R_internal});
    Put(out, "(a,f6.2)", {" => R-weighted for equivalent reflections (%): ", o.R_weighted});
    Put(out, "(a,f6.2)", {" => Average sigfob  equivalent reflections   : ", o.Average_Deviation});
    return out;
}

// Writes the records on a unit opened for a whole file and closes it; a failure is reported.
void Write_Whole(int unit, const std::string& name, const std::vector<std::string>& records)
{
    // The failure is reported with the file name before the run stops, because the stop text
    // itself does not say which file was concerned.
    if (Write_Records_And_Close(unit, records) != 0) {
        Report_Write_Failure(name);
        Stop(" => The merged reflections could not be written");
    }
}

}  // namespace

// The work runs in four steps: check the sigmas, sort by s, scan for groups while writing the
// detail lines, then form the agreement values. The callback gets the head first and the candidate
// second, both from the sorted list. Positions in idx, Ini and Fin are 1-based, so position k is
// element k - 1 of sorted.
bool Merge_Equivalents(const std::vector<Merge_Record>& records, const Merge_Equivalence& equivalent, bool with_ivk,
                       Merge_Outcome& out, std::string& message)
{
    // Clearing the result first means that a refused call leaves an empty outcome and not the
    // groups of an earlier merge.
    out = Merge_Outcome{};
    const std::size_t N = records.size();
    // Each weight divides by sig squared, so one zero would spoil the mean of a whole group.
    // Written as a negated comparison, the test also refuses a NaN. It runs before sorting so that
    // the message can give the position in the caller's list.
    for (std::size_t i = 0; i < N; ++i)
        if (!(records[i].sig > 0.0f)) {
            message = " => Merging: reflection " + std::to_string(i + 1) + " (" + std::to_string(records[i].h) + " " +
                      std::to_string(records[i].k) + " " + std::to_string(records[i].l) +
                      ") has no positive sigma and cannot be weighted";
            return false;
        }
    std::vector<std::size_t> order(N);
    std::iota(order.begin(), order.end(), 0);
    // Stability decides which of several reflections with equal s becomes the head: the first one
    // read. That matters because callers take indices, Fc, phase and s of the merged record from
    // the head alone.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return records[a].s < records[b].s; });
    out.sorted.reserve(N);
    for (std::size_t i : order) out.sorted.push_back(records[i]);
    const auto& r = out.sorted;
    out.idx.assign(N + 1, 0);  // 1-based
    auto& idx = out.idx;
    Real SSg = 0.0f;
    for (std::size_t i = 1; i <= N; ++i) {
        // A position that already joined a group cannot head one, but the inner loop of a later
        // head may still reach it.
        if (idx[i] != 0) continue;
        Merge_Group g;
        idx[i] = static_cast<Integer>(i);
        g.Ini = g.Fin = static_cast<Integer>(i);
        g.NEqv = 1;
        Real W = 1.0f / (r[i - 1].sig * r[i - 1].sig);
        Reflection_Line(out.detail, static_cast<Integer>(i), r[i - 1], with_ivk);
        for (std::size_t j = i + 1; j <= N; ++j) {
            // Leaving the loop here is valid only because the list ascends in s; beyond this point
            // the distance to the head can only grow.
            if (std::fabs(r[i - 1].s - r[j - 1].s) > Window) break;
            if (!equivalent(r[i - 1], r[j - 1])) continue;
            // This can replace the number of an earlier head. The earlier group has its mean and
            // deviation by then, so they do not change, but the statistics further down have to
            // look at idx again.
            idx[j] = static_cast<Integer>(i);
            g.NEqv += 1;
            W += 1.0f / (r[j - 1].sig * r[j - 1].sig);
            g.Fin = static_cast<Integer>(j);
            Reflection_Line(out.detail, static_cast<Integer>(j), r[j - 1], with_ivk);
        }
        // Members are the positions of the range still naming this head.
        Real Fm = 0.0f;
        // Dividing by W makes the weights sum to 1. Fo 100 with sigma 10 and Fo 110 with sigma 5
        // weigh 0.01 and 0.04, so W = 0.05 and Fm = 0.2 * 100 + 0.8 * 110 = 108.
        for (Integer k = g.Ini; k <= g.Fin; ++k)
            if (idx[k] == static_cast<Integer>(i)) Fm += (1.0f / (r[k - 1].sig * r[k - 1].sig)) / W * r[k - 1].Fo;
        Real D2 = 0.0f, SS = 0.0f;
        for (Integer k = g.Ini; k <= g.Fin; ++k) {
            // This sum takes the sigma of each position from Ini to Fin, including reflections in
            // between that belong to another group; the variance below takes members only.
            SS += r[k - 1].sig;
            if (idx[k] == static_cast<Integer>(i)) {
                const Real d = Fm - r[k - 1].Fo;
                D2 += (1.0f / (r[k - 1].sig * r[k - 1].sig)) / W * d * d;
            }
        }
        g.Fm = Fm;
        // For the pair 100 (10) and 110 (5), SS = 15 is divided by Fin - Ini = 1, and the weighted
        // variance 0.2 * 64 + 0.8 * 4 = 16 gives 4, so Sg = 15. For a single reflection the floor
        // of 1 avoids a division by zero and leaves its own sigma.
        g.Sg = std::max(SS / std::max(1.0f, static_cast<Real>(g.Fin - g.Ini)), std::sqrt(D2));
        SSg += g.Sg;
        const Merge_Record& h = r[i - 1];
        if (with_ivk)
            Put(out.detail, "(a,3i4,i3,3i6,2f12.3,/)", {"   =>", h.h, h.k, h.l, h.ivk, g.NEqv, g.Ini, g.Fin, g.Fm, g.Sg});
        else
            Put(out.detail, "(a,3i4,3i6,2f12.3,/)", {"   =>", h.h, h.k, h.l, g.NEqv, g.Ini, g.Fin, g.Fm, g.Sg});
        out.groups.push_back(g);
    }
    // Statistics over the groups of two or more, their present members only.
    Real A = 0.0f, B = 0.0f, C = 0.0f, D = 0.0f;
    for (const Merge_Group& g : out.groups) {
        // A single reflection has no deviation from its mean, but its Fo would enlarge the
        // denominators and make the agreement look better.
        if (g.NEqv < 2) continue;
        // The weight sum is formed again because a later head may have taken members from this
        // group since its mean was calculated; NEqv still holds the count of the scan.
        Real Wg = 0.0f;
        for (Integer k = g.Ini; k <= g.Fin; ++k)
            if (idx[k] == g.Ini) Wg += 1.0f / (r[k - 1].sig * r[k - 1].sig);
        for (Integer k = g.Ini; k <= g.Fin; ++k) {
            if (idx[k] != g.Ini) continue;
            const Real fo = r[k - 1].Fo, s2 = r[k - 1].sig * r[k - 1].sig;
            A += std::fabs(g.Fm - fo);
            // Dividing by Wg turns each group's contribution into a weighted mean, so a group with
            // small sigmas does not dominate the others. For the pair 100 (10) and 110 (5) with
            // mean 108, B = 20 * (0.64 + 0.16) = 16 and C = 20 * (100 + 484) = 11680.
            B += (1.0f / Wg) * (g.Fm - fo) * (g.Fm - fo) / s2;
            C += (1.0f / Wg) * fo * fo / s2;
            D += fo;
            out.Neq += 1;
        }
    }
    // The floors of 1 give 0 % when no group has two members. For the pair above, A = 8 + 2 = 10
    // and D = 210 give R_internal = 4.76, and B and C give R_weighted = 3.70.
    out.R_internal = 100.0f * A / std::max(1.0f, D);
    out.R_weighted = 100.0f * std::sqrt(B / std::max(1.0f, C));
    out.Average_Deviation = out.groups.empty() ? 0.0f : SSg / static_cast<Real>(out.groups.size());
    return true;
}

// The unit must be open on entry and stays open on the rewritten file. The records are read and
// merged in memory, and the listing is completed before the input is replaced, so a bad record or
// an unwritable listing stops the run with the input still intact.
void Merge_Reflections(Integer unit, Integer phase)
{
    Job_Model& m = Job();
    // 1. The records.
    io::Rewind_Unit(unit);
    std::vector<Merge_Record> recs;
    std::string line;
    Integer number = 0;
    while (io::Read_Record(unit, line) == 0) {
        ++number;
        Merge_Record r;
        if (io::Read_Internal(line, "(3i4,5f14.6)", {r.h, r.k, r.l, r.Fc, r.phi, r.Fo, r.sig, r.s}) != 0)
            Stop(" => Merging: record " + std::to_string(number) + " of the reflection file cannot be read");
        recs.push_back(r);
    }
    // 2. Friedel mates stay apart for X-ray data.
    const bool friedel = m.Patterns.Job(1) != 0;
    const auto& spg = m.Phases.Spg(phase);
    Merge_Outcome o;
    std::string message;
    const bool ok = Merge_Equivalents(
        recs,
        [&](const Merge_Record& a, const Merge_Record& b) {
            return halvane::reflections::Is_Hkl_Equivalent_I({a.h, a.k, a.l}, {b.h, b.k, b.l}, spg, friedel);
        },
        false, o, message);
    if (!ok) Stop(message);

    // The listing.
    const std::string mrg = Code() + ".mrg";
    if (io::Open_Whole_File(Mrg_Unit, mrg) != 0) {
        m.Error.Last_File_Name = mrg;
        Set_Open_Error(Mrg_Unit);
        Stop(std::string(m.Error.Error_Text.trimmed()));
    }
    // The heading goes straight to the unit because the space-group and cell writers work on a
    // unit. The rest is collected in body and written in one go by Write_Whole, which also closes
    // the unit.
    io::Write_Formatted(Mrg_Unit, "(a,/)", {" DATA REDUCTION FILE "});
    halvane::symmetry::Write_SpaceGroup_Info(spg, Mrg_Unit, true);
    halvane::cells::Write_Crystal_Cell(m.Phases.Phase_Cell(phase), Mrg_Unit);
    std::vector<std::string> body;
    Put(body, "(/,a)", {"    DETAILED TREATMENT OF REFLECTIONS"});
    Put(body, "(a,/)", {"    ================================="});
    body.push_back("  No    h   k   l  NEqv   Ini   Fin     <Fobs2>       Sigma       Sin(theta)/lambda");
    body.insert(body.end(), o.detail.begin(), o.detail.end());
    Put(body, "(/,a)", {"  FINAL LIST OF UNIQUE REFLECTIONS"});
    Put(body, "(a,/)", {"  ================================"});
    body.push_back("   h   k   l       Fobs        SigmaFobs       Fcalc       Phase   Sin(Theta)/Lambda");
    std::vector<std::string> merged;
    for (const Merge_Group& g : o.groups) {
        const Merge_Record& h = o.sorted[static_cast<std::size_t>(g.Ini - 1)];
        // The new layout is h, k, l, mean, Fc, phase, while the records read above hold Fc, phase,
        // Fo, sigma, s. The rewritten file is therefore no input for a second call of this merge.
        merged.push_back(io::Format("(3i4,2f14.8,f12.4)", {h.h, h.k, h.l, g.Fm, h.Fc, h.phi}));
        body.push_back(io::Format("(3i4,5f14.8)", {h.h, h.k, h.l, g.Fm, g.Sg, h.Fc, h.phi, h.s}));
    }
    const auto summary = Summary(static_cast<Integer>(recs.size()), o);
    body.insert(body.end(), summary.begin(), summary.end());
    Write_Whole(Mrg_Unit, mrg, body);
    // The input file: one record per group.
    io::Rewind_Unit(unit);
    // The name has to be fetched while the unit is still connected; after the close there would be
    // nothing to reopen the file by.
    const std::string name = io::Unit_File_Name(unit);
    io::Close_Unit(unit);
    if (io::Open_Unit(unit, name, {io::Open_Status::Replace, io::Open_Action::Readwrite, io::Open_Position::Rewind}) != 0)
        Stop(" => Merging: the reflection file " + name + " cannot be rewritten");
    for (const std::string& r : merged)
        if (io::Write_Record(unit, r) != 0) Stop(" => Merging: the reflection file " + name + " cannot be rewritten");
    io::Flush_Unit(unit);
}

// Phase comes before pattern here, the reverse of the argument order of
// Merge_Magnetic_Reflections. Code abc, phase 2 and pattern 1 give abc_2_1.
std::string Magnetic_Merge_Name(Integer phase, Integer pattern)
{
    return Code() + "_" + std::to_string(phase) + "_" + std::to_string(pattern);
}

// FF, CORR, REFS and the observed values of the pattern must already be filled, since the
// calculated intensities are put together here from the stored arrays. Those arrays are only read;
// the results are the two files and rf.
void Merge_Magnetic_Reflections(Integer n, Integer p, Real& rf)
{
    Job_Model& m = Job();
    const Pattern_Reflections& r = m.Reflections;
    const Phase_Setup& ph = m.Phases;
    rf = 0.0f;
    if (io::Is_Unit_Open(Merged_Unit)) io::Close_Unit(Merged_Unit);
    const std::string name = Magnetic_Merge_Name(p, n);
    // The clamp keeps the loops over Kvec within its bounds. Zero also selects the layouts without
    // a vector number, in the records as well as in the listing.
    const Integer nvk = std::clamp(ph.Nvk(p), 0, N_EQ);

    // 4. The reflections of the phase, in descending entry order.
    Integer S = 0;
    for (Integer q = 1; q <= p; ++q) S += r.Nref_Xtal(q, n);
    const Integer N = r.Nref_Xtal(p, n);
    // Phases fill the reflection arrays from the top downwards, and b is the number of entries
    // below this phase's block. With MaxREFLX = 1000 and phases of 300 and 200 reflections, phase
    // 2 has S = 500 and b = 500, so w runs through entries 700 down to 501.
    const Integer b = std::max<Integer>(0, m.Dimensions.MaxREFLX - S);
    std::vector<Merge_Record> recs;
    for (Integer w = 1; w <= N; ++w) {
        const Integer e = b + N + 1 - w;
        const Irefs_Fields f = Unpack_Irefs(r.IREFS(e, n));
        Merge_Record x;
        x.h = f.h;
        x.k = f.k;
        x.l = f.l;
        x.ivk = r.IHKL(e, n);
        x.cod = r.ICOD(e, n);
        x.Fo = r.FOBS(e, n);
        x.sig = r.SIGM(e, n);
        x.s = r.REFS(e, 4, n);
        // The code selects a phase parameter as the scale of the calculated value; clamping keeps
        // a code outside 1..MPAR from indexing beyond the table.
        const Integer slot = std::clamp<Integer>(x.cod, 1, MPAR);
        x.Fc = r.FF(e, n) * m.Phase_Params.Phase_Par(p, slot, n) * r.CORR(e, n);
        recs.push_back(x);
    }
    Merge_Outcome o;
    std::string message;
    // No symmetry operator is applied: within the s window, two reflections belong together when
    // their calculated intensities differ by less than 0.0001. Values of 12.3456 and 12.3460 stay
    // apart.
    const bool ok = Merge_Equivalents(
        recs, [](const Merge_Record& a, const Merge_Record& c) { return std::fabs(c.Fc - a.Fc) < 0.0001f; }, nvk != 0, o,
        message);
    if (!ok) Stop(message);

    // _merged.int: a file the integrated-intensity reader reads, in the format it names.
    const Xtal_Settings& xs = m.Xtal;
    std::vector<std::string> merged;
    merged.emplace_back(m.Flags.Title.trimmed());
    // The head names the format the records are written in, so a reader takes every field.
    const std::string record = nvk == 0 ? "(3i4,2f13.4,i3,4f8.4)" : "(4i4,2f13.4,i3,f8.2,f8.4,3f8.2)";
    merged.push_back(record);
    if (xs.Phase_UB_Given(p)) {
        merged.emplace_back("!  Lambda  Itypdata  iPow  polarp  polarm  UB_mat ");
        merged.push_back(io::Format("(f8.4,2i8,2f10.5,i5)", {xs.Phase_Lambda(p, n), xs.Phase_itypd(p, n),
                                                             xs.Phase_ipow(p, n), xs.Polarp, xs.Polarm, 1}));
        for (int i = 1; i <= 3; ++i)
            merged.push_back(io::Format("(3f9.4)", {xs.Phase_UB(i, 1, p), xs.Phase_UB(i, 2, p), xs.Phase_UB(i, 3, p)}));
    } else {
        merged.emplace_back("!  Lambda  Itypdata  iPow ");
        merged.push_back(io::Format("(f8.4,2i8)", {xs.Phase_Lambda(p, n), xs.Phase_itypd(p, n), xs.Phase_ipow(p, n)}));
    }
    if (nvk != 0) {
        merged.push_back(io::Format("(i5)", {nvk}));
        for (Integer v = 1; v <= nvk; ++v)
            merged.push_back(io::Format("(i5,3f10.5)", {v, ph.Kvec(p, v, 1), ph.Kvec(p, v, 2), ph.Kvec(p, v, 3)}));
    }

    std::vector<std::string> body{" DATA REDUCTION FILE ", ""};
    Put(body, "(/,a)", {"    DETAILED TREATMENT OF REFLECTIONS"});
    Put(body, "(a,/)", {"    ================================="});
    body.emplace_back(nvk == 0
                          ? "  No    h   k   l   NEqv   Ini   Fin     <Fobs2>       Sigma       Sin(theta)/lambda"
                          : "  No    h   k   l  ivk NEqv   Ini   Fin     <Fobs2>       Sigma       Sin(theta)/lambda");
    body.insert(body.end(), o.detail.begin(), o.detail.end());
    Put(body, "(/,a)", {"  FINAL LIST OF UNIQUE REFLECTIONS"});
    Put(body, "(a,/)", {"  ================================"});
    body.emplace_back(nvk == 0
                          ? "   h   k   l     Fobs        SigmaFobs cod      Fcalc     Sin(Theta)/Lambda"
                          : "   h   k   l ivk        Fobs     SigmaFobs cod    Fcalc    SinT/L     h1      h2      h3");
    Real SF = 0.0f, SD = 0.0f;
    for (const Merge_Group& g : o.groups) {
        const Merge_Record& h = o.sorted[static_cast<std::size_t>(g.Ini - 1)];
        SF += g.Fm;
        SD += std::fabs(g.Fm - h.Fc);
        if (nvk == 0) {
            const std::string rec = io::Format(record, {h.h, h.k, h.l, g.Fm, g.Sg, h.cod, h.Fc, h.s});
            body.push_back(rec);
            // Reflections with almost no calculated intensity are left out of the merged file, yet
            // they stay in the listing and in the sums for rf.
            if (h.Fc > 0.01f) merged.push_back(rec);
        } else {
            // A vector number of 0 or less marks a reflection without a propagation vector: the
            // shifts are then 0 and Kvec is not read. Otherwise the listed indices are h + k, for
            // instance 1 + 0.5 = 1.5.
            const Integer v = std::clamp(h.ivk, 1, N_EQ);
            const Real k1 = h.ivk > 0 ? ph.Kvec(p, v, 1) : 0.0f, k2 = h.ivk > 0 ? ph.Kvec(p, v, 2) : 0.0f,
                       k3 = h.ivk > 0 ? ph.Kvec(p, v, 3) : 0.0f;
            const Real h1 = static_cast<Real>(h.h) + k1, h2 = static_cast<Real>(h.k) + k2, h3 = static_cast<Real>(h.l) + k3;
            body.push_back(io::Format("(4i4,2f13.4,i3,2f10.4,3f8.2)",
                                      {h.h, h.k, h.l, h.ivk, g.Fm, g.Sg, h.cod, h.Fc, h.s, h1, h2, h3}));
            if (h.Fc > 0.01f)
                merged.push_back(io::Format(record, {h.h, h.k, h.l, h.ivk, g.Fm, g.Sg, h.cod, h.Fc, h.s, h1, h2, h3}));
        }
    }
    // Means of 108 and 50 against calculated 100 and 52 give 100 * 10 / 158 = 6.33 %. The floor
    // covers a phase without reflections and a sum that is not positive.
    rf = 100.0f * SD / std::max(0.0001f, SF);
    const auto summary = Summary(N, o);
    body.insert(body.end(), summary.begin(), summary.end());
    Put(body, "(a,f6.2)", {" => RF-factor (obs-calc) after averaging     : ", rf});

    const std::string mrg = name + ".mrg", mi = name + "_merged.int";
    // Both files are opened before either is written. If the second cannot be opened, the listing
    // unit is already connected and is closed before the run stops.
    for (const auto& [unit, file] : {std::pair<int, std::string>{Mrg_Unit, mrg}, {Merged_Unit, mi}})
        if (io::Open_Whole_File(unit, file) != 0) {
            if (io::Is_Unit_Open(Mrg_Unit)) io::Close_Unit(Mrg_Unit, true);
            m.Error.Last_File_Name = file;
            Set_Open_Error(unit);
            Stop(std::string(m.Error.Error_Text.trimmed()));
        }
    Write_Whole(Mrg_Unit, mrg, body);
    Write_Whole(Merged_Unit, mi, merged);
}

}  // namespace bremtok::engine
