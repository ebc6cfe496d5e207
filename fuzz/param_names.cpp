// Fuzz target: the decoding of parameter names over outside text, in a job of two phases and two
// patterns with atoms, further parameters and special reflections. Input: one name per line.
// A decoded name must point inside the job, and the name of that place must decode to it again.
//
// Damage table: none, parameter names typed into Lodsen's constraint pages, no file's: its window tests reach them
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/names/param_names.h"

using namespace bremtok::engine;

namespace {

Job_Model& Names_Job()
{
    static Job_Model& m = [&]() -> Job_Model& {
        Job_Model& j = New_Job_Model();
        j.Flags.Nph = 2;
        j.Flags.N_Patterns = 2;
        j.Phases.Nat(1) = 3;
        j.Phases.Nat(2) = 1;
        const char* labels[] = {"Fe1", "O1", "O10", "Mn1"};
        for (int a = 1; a <= 4; ++a) j.Atoms.Atom(a) = labels[a - 1];
        j.Phases.Jbt(2) = 4;
        j.Phases.Furth(2) = 2;
        j.Phase_Params.Phase_Par_Base(2) = 99;
        j.Phase_Params.Furth_Label(1, 2) = "TX";
        j.Phase_Params.Furth_Label(2, 2) = "Rot_a";
        j.Phases.Nsp_Ref(1, 1) = 3;
        j.Patterns.Uni(2) = 1;
        return j;
    }();
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Job_Model& m = Names_Job();
    for (std::string_view line : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        Parameter_Place p{7, 7, 7, 7, 7, 7};
        Integer status = -1;
        Decode_Parameter_Name(line, p, status);
        bremtok_fuzz::Check(status == 0 || status == Name_Not_Recognised || status == Name_Bad_Number,
                            "Decode_Parameter_Name status");
        if (status != 0) {
            bremtok_fuzz::Check(p == Parameter_Place{}, "a failed decode left a place");
            continue;
        }
        bremtok_fuzz::Check(p.kind >= 1 && p.kind <= 5 && p.slot >= 1, "a decoded place without kind or slot");
        std::string name(30, ' ');
        if (p.kind == 1) {
            bremtok_fuzz::Check(p.slot <= NGL, "global slot");
            if (p.pattern < 1 || p.pattern > m.Flags.N_Patterns) continue;
            Pattern_Parameter_Name(p.slot, p.pattern, name);
        } else if (p.kind == 2) {
            bremtok_fuzz::Check(p.slot <= NAT_P && p.atom >= 1 && p.atom <= 4, "atom slot or atom");
            Atom_Parameter_Name(p.atom, p.slot, p.phase, name);
        } else if (p.kind == 3) {
            bremtok_fuzz::Check(p.slot <= MPAR, "phase-pattern slot");
            if (p.phase < 1 || p.phase > m.Flags.Nph || p.pattern < 1 || p.pattern > m.Flags.N_Patterns) continue;
            Phase_Pattern_Parameter_Name(p.phase, p.slot, p.pattern, name);
        } else if (p.kind == 5) {
            bremtok_fuzz::Check(p.slot <= 2, "domain population member");
            Magnetic_Domain_Parameter_Name(p.phase, p.slot, p.domain, name);
        } else {
            bremtok_fuzz::Check(p.slot <= 3, "vector component");
            Propagation_Vector_Parameter_Name(p.phase, p.vector, p.slot, name);
        }
        if (name.find(" ..?") != std::string::npos || name.find_first_not_of(' ') == std::string::npos) continue;
        Parameter_Place q;
        Decode_Parameter_Name(name, q, status);
        bremtok_fuzz::Check(status == 0, "the name of a decoded place does not decode");
        bremtok_fuzz::Check(q == p, "the name of a decoded place decodes elsewhere");
    }
    return 0;
}
