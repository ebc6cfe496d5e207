// The table of the dynamic job arrays and the routines it drives.
#include "refinement/engine/job/job_arrays.h"

#include <algorithm>
#include <complex>
#include <functional>

#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Bytes of one element as the memory count takes them: texts by their length, records by
// their 32-bit words.
template <typename T>
constexpr std::int64_t Storage_Bytes()
{
    // The refine flag and the coefficients a to f count as seven 32-bit words, 28 bytes a pattern.
    if constexpr (std::is_same_v<T, Weighting_Scheme>) return 7 * 4;
    else if constexpr (std::is_same_v<T, std::complex<float>>) return 8;
    else if constexpr (requires { T::length(); }) return static_cast<std::int64_t>(T::length());
    else return static_cast<std::int64_t>(sizeof(T));
}

// A copy of the job's sizes, so a caller can alter one for a single allocation without touching
// the job, as Allocate_SimAnneal_Arrays does with NP.
struct Sizes {
    Integer P, R, N, O, NP;
};

Sizes Current_Sizes()
{
    const Job_Model& m = Job();
    // The values go in by position and all are Integer, so a changed order here or in Sizes would
    // compile and give arrays wrong extents.
    return {m.Dimensions.MaxPARAM, m.Dimensions.MaxREFLX, m.Dimensions.MaxPOINT, m.Dimensions.MaxOVERL,
            m.Flags.N_Patterns};
}

// One job array, its extents as a function of the sizes, and its type-free operations.
struct Entry {
    // Also the key by which Y and WGHT are found, and the name an allocation error reports.
    std::string_view name;
    std::function<bool(const Sizes&)> allocate;  // false: Allocation_Error_Stop
    std::function<void()> release;
    std::function<bool()> allocated;
    std::function<std::int64_t()> bytes;
    std::function<std::vector<Bounds>()> extents;
};

// Hides element type and rank behind uniform calls. The closures keep the accessor, not the array,
// and ask Job() at each call, so the entries stay valid when the process-wide model is replaced.
template <typename T, int Rank>
Entry Make(std::string_view name, Table<T, Rank>& (*get)(Job_Model&),
           std::array<Bounds, Rank> (*dims)(const Sizes&))
{
    Entry e;
    e.name = name;
    // Computed from the extents in force at the call, so the same formula serves adding after an
    // allocation and subtracting before a release.
    e.bytes = [get] { return get(Job()).size() * Storage_Bytes<T>(); };
    e.allocated = [get] { return get(Job()).allocated(); };
    e.release = [get] { get(Job()).deallocate(); };
    e.extents = [get] {
        const auto& a = get(Job());
        std::vector<Bounds> v;
        // Array dimensions are numbered from 1 here, as are the arguments of lower and upper.
        for (int d = 1; d <= Rank; ++d) v.push_back(Bounds{a.lower(d), a.upper(d)});
        return v;
    };
    e.allocate = [get, dims](const Sizes& s) {
        const std::array<Bounds, Rank> b = dims(s);
        std::int64_t count = 1;
        for (const Bounds& x : b) {
            // A negative extent counts as empty. Once one extent is 0 the count stays 0 and no
            // later extent can be refused.
            const std::int64_t n = std::max<std::int64_t>(0, x.upper - x.lower + 1);
            // Dividing the limit tests the product before it is formed. For the square RJAC, 46340
            // parameters pass (2147483647 / 46340 gives 46341), while 46341 are refused (the
            // quotient is 46340).
            if (n > 0 && count > Max_Array_Elements / n) return false;
            count *= n;
        }
        return get(Job()).allocate_bounds(b);
    };
    return e;
}

constexpr Bounds X(Integer n) { return Bounds{1, n}; }

// Returns a reference to the field itself; an entry whose element type or rank differs from the
// field's declaration does not compile.
#define BREMTOK_ARRAY(rec, field) +[](Job_Model& m) -> auto& { return m.rec.field; }

const std::vector<Entry>& Entries()
{
    using A1 = std::array<Bounds, 1>;
    using A2 = std::array<Bounds, 2>;
    using A3 = std::array<Bounds, 3>;
    // Built once, on first use, and not changed afterwards, so pointers and references to its
    // entries stay good for the whole run.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> v;
        auto p1 = +[](const Sizes& s) { return A1{X(s.P)}; };
        // VALX and SVALX have an element 0 as well, hence MaxPARAM + 1 elements.
        auto p0 = +[](const Sizes& s) { return A1{Bounds{0, s.P}}; };
        auto o1 = +[](const Sizes& s) { return A1{X(s.O)}; };
        auto rn = +[](const Sizes& s) { return A2{X(s.R), X(s.NP)}; };
        auto nn = +[](const Sizes& s) { return A2{X(s.N), X(s.NP)}; };
        // The order of these calls is the order of allocation, of release (WGHT apart) and of the
        // listing; it also decides which array is named first when memory runs out.
        v.push_back(Make<Text<20>, 1>("NAMPAR", BREMTOK_ARRAY(Refined, NAMPAR), p1));
        v.push_back(Make<Integer, 1>("ILI", BREMTOK_ARRAY(Refined, ILI), p1));
        v.push_back(Make<Integer, 1>("NUMPAR", BREMTOK_ARRAY(Refined, NUMPAR), p1));
        v.push_back(Make<Integer, 1>("JPOUT", BREMTOK_ARRAY(Refined, JPOUT), p1));
        v.push_back(Make<Integer, 1>("IANA", BREMTOK_ARRAY(Refined, IANA), p1));
        v.push_back(Make<Real, 1>("SHF", BREMTOK_ARRAY(Refined, SHF), p1));
        v.push_back(Make<Real, 1>("VLIM1", BREMTOK_ARRAY(Refined, VLIM1), p1));
        v.push_back(Make<Real, 1>("VLIM2", BREMTOK_ARRAY(Refined, VLIM2), p1));
        v.push_back(Make<Logical, 1>("VL_Ch", BREMTOK_ARRAY(Refined, VL_Ch), p1));
        v.push_back(Make<Real, 1>("DERIV", BREMTOK_ARRAY(Refined, DERIV), p1));
        v.push_back(Make<Real, 1>("VX", BREMTOK_ARRAY(Refined, VX), p1));
        v.push_back(Make<Real, 1>("DVX", BREMTOK_ARRAY(Refined, DVX), p1));
        v.push_back(Make<Real, 1>("VALX", BREMTOK_ARRAY(Refined, VALX), p0));
        v.push_back(Make<Real, 1>("SVALX", BREMTOK_ARRAY(Refined, SVALX), p0));
        // Grows with the square of MaxPARAM, so it meets the element limit long before the
        // one-dimensional arrays do.
        v.push_back(Make<Real, 2>("RJAC", BREMTOK_ARRAY(Refined, RJAC),
                                  +[](const Sizes& s) { return A2{X(s.P), X(s.P)}; }));
        v.push_back(Make<Real, 1>("TANN", BREMTOK_ARRAY(Refined, TANN), o1));
        v.push_back(Make<Real, 1>("TANN2", BREMTOK_ARRAY(Refined, TANN2), o1));
        v.push_back(Make<Real, 1>("HSS", BREMTOK_ARRAY(Refined, HSS), o1));
        v.push_back(Make<Real, 2>("DERSTO", BREMTOK_ARRAY(Refined, DERSTO),
                                  +[](const Sizes& s) { return A2{X(s.O), X(s.P)}; }));
        v.push_back(Make<Real, 2>("SOLUC", BREMTOK_ARRAY(Refined, SOLUC),
                                  +[](const Sizes& s) { return A2{X(s.P), X(NSOL)}; }));
        v.push_back(Make<Logical, 2>("SPEC_REF", BREMTOK_ARRAY(Reflections, SPEC_REF), rn));
        v.push_back(Make<Integer, 2>("IREFS", BREMTOK_ARRAY(Reflections, IREFS), rn));
        v.push_back(Make<Inline_Text<60>, 2>("extraSXinfo", BREMTOK_ARRAY(Reflections, extraSXinfo), rn));
        v.push_back(Make<Weighting_Scheme, 1>("WGHT", BREMTOK_ARRAY(Patterns, WGHT),
                                              +[](const Sizes& s) { return A1{X(s.NP)}; }));
        v.push_back(Make<Integer, 2>("MLT", BREMTOK_ARRAY(Reflections, MLT), rn));
        v.push_back(Make<Integer, 2>("ICOD", BREMTOK_ARRAY(Reflections, ICOD), rn));
        v.push_back(Make<Integer, 2>("IHKL", BREMTOK_ARRAY(Reflections, IHKL), rn));
        // Has a column for each of the NPATT patterns whatever N_Patterns is: 1000 reflections
        // take 80000 one-byte elements.
        v.push_back(Make<std::int8_t, 2>("Code_ph", BREMTOK_ARRAY(Reflections, Code_ph),
                                         +[](const Sizes& s) { return A2{X(s.R), X(NPATT)}; }));
        v.push_back(Make<Real, 2>("FF", BREMTOK_ARRAY(Reflections, FF), rn));
        v.push_back(Make<Real, 2>("FHASEN", BREMTOK_ARRAY(Reflections, FHASEN), rn));
        v.push_back(Make<Real, 2>("HALFL", BREMTOK_ARRAY(Reflections, HALFL), rn));
        v.push_back(Make<Real, 2>("HALFG", BREMTOK_ARRAY(Reflections, HALFG), rn));
        v.push_back(Make<Real, 2>("GAM", BREMTOK_ARRAY(Reflections, GAM), rn));
        v.push_back(Make<Real, 2>("GGI", BREMTOK_ARRAY(Reflections, GGI), rn));
        v.push_back(Make<Real, 2>("CCI", BREMTOK_ARRAY(Reflections, CCI), rn));
        v.push_back(Make<Real, 2>("ALFI", BREMTOK_ARRAY(Reflections, ALFI), rn));
        v.push_back(Make<Real, 2>("BETI", BREMTOK_ARRAY(Reflections, BETI), rn));
        v.push_back(Make<Real, 2>("SL_I", BREMTOK_ARRAY(Reflections, SL_I), rn));
        v.push_back(Make<Real, 2>("DL_I", BREMTOK_ARRAY(Reflections, DL_I), rn));
        v.push_back(Make<Real, 2>("ASFA", BREMTOK_ARRAY(Reflections, ASFA), rn));
        v.push_back(Make<Real, 2>("BSFA", BREMTOK_ARRAY(Reflections, BSFA), rn));
        v.push_back(Make<Real, 2>("FOBS", BREMTOK_ARRAY(Reflections, FOBS), rn));
        v.push_back(Make<Real, 2>("SIGM", BREMTOK_ARRAY(Reflections, SIGM), rn));
        v.push_back(Make<Real, 2>("CORR", BREMTOK_ARRAY(Reflections, CORR), rn));
        v.push_back(Make<Real, 3>("REFS", BREMTOK_ARRAY(Reflections, REFS),
                                  +[](const Sizes& s) { return A3{X(s.R), X(6), X(s.NP)}; }));
        v.push_back(Make<Real, 2>("Position_Free_Factor", BREMTOK_ARRAY(Reflections, Position_Free_Factor), rn));
        // Three complex components for each reflection and pattern, 24 bytes in the memory count.
        v.push_back(Make<std::complex<float>, 3>("Mhv", BREMTOK_ARRAY(Reflections, Mhv),
                                                 +[](const Sizes& s) { return A3{X(3), X(s.R), X(s.NP)}; }));
        v.push_back(Make<Real, 2>("TXV", BREMTOK_ARRAY(Points, TXV), nn));
        v.push_back(Make<Real, 2>("Y", BREMTOK_ARRAY(Points, Y), nn));
        // Keeps a second column even for a one-pattern job, unlike the other point arrays.
        v.push_back(Make<Real, 2>("VAR", BREMTOK_ARRAY(Points, VAR),
                                  +[](const Sizes& s) { return A2{X(s.N), X(std::max(s.NP, 2))}; }));
        v.push_back(Make<Real, 2>("YC", BREMTOK_ARRAY(Points, YC), nn));
        v.push_back(Make<Real, 2>("BK", BREMTOK_ARRAY(Points, BK), nn));
        v.push_back(Make<Integer, 2>("KR", BREMTOK_ARRAY(Points, KR), nn));
        v.push_back(Make<Integer, 2>("IWW", BREMTOK_ARRAY(Points, IWW), nn));
        return v;
    }();
    return entries;
}

#undef BREMTOK_ARRAY

void Release(const Entry& e)
{
    // Skipping an array that is not allocated keeps the memory count right when a release is
    // repeated or follows a partial allocation.
    if (!e.allocated()) return;
    // The bytes come off first, because they are worked out from the array's size, which the
    // release takes away.
    Job().Dimensions.Allocated_Memory -= e.bytes();
    e.release();
}

}  // namespace

void Allocate_Job_Arrays()
{
    const Sizes s = Current_Sizes();
    for (const Entry& e : Entries()) {
        // An array still allocated is an error, not a reuse: a second call without
        // Deallocate_Job_Arrays between stops at the first entry. The stop does not return, so the
        // count below grows only after a success.
        if (e.allocated() || !e.allocate(s)) Allocation_Error_Stop(e.name, Job().Dimensions.Allocated_Memory);
        Job().Dimensions.Allocated_Memory += e.bytes();
    }
}

void Allocate_SimAnneal_Arrays()
{
    Job_Model& m = Job();
    // The result of the search is used unchecked, so the table must keep an entry named Y.
    const Entry& y = *std::find_if(Entries().begin(), Entries().end(), [](const Entry& e) { return e.name == "Y"; });
    // The old Y and its contents go before the new one is made; its bytes leave the count at the
    // same time.
    Release(y);
    Sizes s = Current_Sizes();
    // Changes only the local copy, so N_Patterns stays as it is. With MaxPOINT 1000, Y becomes
    // 1000 x 2 and adds 8000 bytes.
    s.NP = 2;
    if (!y.allocate(s)) Allocation_Error_Stop("Y_SimAnneal", m.Dimensions.Allocated_Memory);
    m.Dimensions.Allocated_Memory += y.bytes();
}

void Deallocate_Job_Arrays()
{
    const Entry* wght = nullptr;
    for (const Entry& e : Entries()) {
        // Set aside during the pass and released after it, though it stands in the middle of the
        // table.
        if (e.name == "WGHT") {
            wght = &e;
            continue;
        }
        Release(e);
    }
    if (wght) Release(*wght);
}

void Allocation_Error_Stop(std::string_view name, std::int64_t memory)
{
    std::string line(80, ' ');
    io::Write_Internal(line, "(2a)", {" => Error allocating ", name});
    Write_Message(line);
    // The figure is the one passed by value, so it shows the memory held before the release below.
    Write_Message(io::Format("(a,i10,a)", {"    Already allocated memory: ", memory, " bytes"}));
    Write_Message("    Deallocation of memory and stop proceeds");
    // Must come before the stop, which does not return. It copes with a half-finished allocation
    // because Release passes over arrays not yet made.
    Deallocate_Job_Arrays();
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

std::vector<Job_Array_Info> Job_Array_Table()
{
    std::vector<Job_Array_Info> out;
    // The extents are asked for whether or not the array is allocated, but the bytes are given as
    // 0 when it is not.
    for (const Entry& e : Entries()) out.push_back({e.name, e.allocated(), e.extents(), e.allocated() ? e.bytes() : 0});
    return out;
}

}  // namespace bremtok::engine
