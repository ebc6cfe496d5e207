// Fuzz target: Gransim's job file. The input's lines go through the keyword scan, then the
// input is read as a kvf and as a CIF job file, and a job read is written and read back.
//
// Damage table: Gransim's job file (kvf: the structure and Gransim's keyword lines)
//   run: gransim_open rutile.kvf
//   fixture: gransim
//   damage: rutile.kvf
//   texts: 1 3
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/kit_fuzz.h"
#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/script.h"
#include "resources/gransim/dialogs.h"
#include "tools/gransim/job_file.h"

namespace gs = bremtok::gransim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bremtok_fuzz::Fresh_Kit();
    static const bool loaded = [] {
        halvane::symtab::Load_SpaceGroup_Table();
        bremtok_fuzz::Work_In_Process_Temp_Dir();
        return true;
    }();
    (void)loaded;
    std::vector<std::string> lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(l);
    gs::Gransim_State s;
    gs::Set_Defaults(s);
    s.Code = "input";
    const std::string refused = gs::Scan_Job_Keywords("input.kvf", lines, s);
    bremtok_fuzz::Check(refused.empty() || refused.starts_with("input.kvf, line "), "a refusal that names no file and line");
    const std::string unknown = gs::Unknown_Keyword_Line("input.kvf", lines);
    bremtok_fuzz::Check(unknown.empty() || unknown.starts_with("input.kvf, line "), "a refusal that names no file and line");
    bremtok_fuzz::Check(s.Cond.Title.size() <= gs::Title_Length && s.Output_File.size() <= gs::Name_Length, "text too long");
    bremtok_fuzz::Check(s.Cond.Job == 0 || s.Cond.Job == 1, "a job other than X-rays or neutrons");

    for (const char* ext : {".kvf", ".cif"}) {
        const std::string base = bremtok_fuzz::Input_File(data, size, ext);
        gs::Gransim_State job;
        gs::Set_Defaults(job);
        job.Input_File = base + ext;
        gs::Read_Job_File(job);
        bremtok_fuzz::Check(job.Status == 0 || job.Status == 1, "a status other than read or refused");
        bremtok_fuzz::Check(job.Status == 1 || job.Atoms.Num_Atoms == static_cast<int>(job.Atoms.Atoms.size()),
                            "a count other than the atoms held");
        if (job.Status != 0) continue;
        // Written whole and read back: the same conditions.
        job.Code = base + "_back";
        gs::Write_Job_File(job);
        gs::Gransim_State back;
        gs::Set_Defaults(back);
        back.Input_File = job.Code + ".kvf";
        gs::Read_Job_File(back);
        if (back.Status == 0) bremtok_fuzz::Check(back.Cond.Job == job.Cond.Job, "the job changed on the way back");
    }
    return 0;
}
