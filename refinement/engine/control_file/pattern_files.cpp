// Data-file, resolution-file and profile-intensity-file names, the background and region
// counts, and the output options of the control file.
#include "refinement/engine/control_file/pattern_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "halvane/base/string_basics.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/data_files/resolution_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Turns the file name and option lines of the control file into settings of the job model, in two
// stages. Read_Pattern_Files takes the data file names, adjusts the settings to the kind of job,
// then reads the resolution files. Read_Output_Options reads the option lines and afterwards lets
// the request, Cry and Seq_Mode override them. The second stage uses the pattern count and the Res
// values that the first one settles, so it must run after it. Helpers that can fail return false
// with the error set in the model, which stops the reading at that line.
std::string Pattern_Number(int m) { return io::Format("(i3)", {m}); }
std::string I4(int n) { return io::Format("(i4)", {n}); }

// The folder of the control file ("" for the working folder), with its separator.
std::string Control_File_Folder()
{
    // Entry 0 of the name table belongs to the control file itself; the patterns start at 1. For
    // "runs/a/job" the result is "runs/a/".
    const std::string code(text::Trimmed(Job().Patterns.Data_File_Name(0).value));
    const std::size_t slash = code.find_last_of('/');
    return slash == std::string::npos ? std::string() : code.substr(0, slash + 1);
}

// An integrated pattern whose named file is missing reads its phases' own files, as the run
// that wrote the name did.
bool Phase_Files_Stand_For(Integer m) { return Job().Patterns.Int(m) && File_Exists(Integrated_Phase_File(m, 1)); }

}  // namespace

// The tests on Cry and Uni come first and outweigh Int and Job. Where the answer is false,
// Read_Data_File_Names accepts a name whose file does not exist.
bool Reads_Data_File(const Job_Model& job, Integer m)
{
    const Pattern_Setup& p = job.Patterns;
    if (job.Flags.Cry == 4 || p.Uni(m) == 10) return false;
    return p.Int(m) || p.Job(m) == 4 || (p.Job(m) >= -1 && p.Job(m) <= 1);
}

// The rewrite names files beside the control file as that file sees them, so a rerun from
// inside its folder and one from its parent read the same files.
std::string Beside_Control_File(std::string_view name, std::string_view ext)
{
    // A file found under the name as written wins over one in the control file's folder, and if
    // neither exists the name comes back unchanged. The extension serves the tests only and is not
    // returned: with control file "runs/job", name "lab" and ext ".dat", a file runs/lab.dat gives
    // "runs/lab".
    const std::string folder = Control_File_Folder();
    const std::string whole = std::string(name) + std::string(ext);
    if (folder.empty() || name.empty() || name.front() == '/' || File_Exists(whole)) return std::string(name);
    return File_Exists(folder + whole) ? folder + std::string(name) : std::string(name);
}

namespace {

bool Read_Data_File_Names()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    // In a sequential run without Seq_Multi_Pattern the patterns all take the name of pattern 1;
    // with it, their names are read as usual.
    const bool keep_first = f.Seq_Mode != 0 && !f.Seq_Multi_Pattern;
    for (int m = 1; m <= f.N_Patterns; ++m) {
        std::string line;
        int status = 0;
        // The line is read before the cases below are told apart, so a name that is then ignored
        // still uses up its line and the next pattern gets its own.
        if (!Read_Pcr_Raw_Non_Comment(line, true, &status)) {
            Set_Pcr_Read_Failure(status);
            return false;
        }
        const std::string_view name = text::Trimmed(line);
        if (keep_first) {
            // The sequential driver names the data set: the file's names are read and ignored.
            p.Data_File_Name(m) = p.Data_File_Name(1);
            p.Data_File_Ext(m) = p.Data_File_Ext(1);
        } else if (m == 1 && f.Data_File_Given) {
            // The command line named it: that file is read, whatever the control file says.
            p.Data_File_In_Control = name;
            if (p.Data_File_Ext(1).blank())
                p.Data_File_Ext(1) = File_Exists(std::string(p.Data_File_Name(1).trimmed()) + ".dat") ? ".dat" : ".int";
        } else if (const std::size_t dot = halvane::strings::Extension_Dot(name); dot != std::string_view::npos) {
            p.Data_File_Name(m) = Beside_Control_File(name.substr(0, dot), name.substr(dot));
            p.Data_File_Ext(m) = name.substr(dot);
        } else {
            // Without an extension, .dat is looked for in both folders before .int counts:
            // runs/lab.dat wins over lab.int in the working folder.
            const std::string dat = Beside_Control_File(name, ".dat");
            const bool has_dat = File_Exists(dat + ".dat");
            const std::string in = Beside_Control_File(name, ".int");
            if (!has_dat && f.Data_Files_Unchecked && !File_Exists(in + ".int")) {
                // Neither is there yet: the name stays as written, so a save writes it so.
                p.Data_File_Name(m) = name;
                p.Data_File_Ext(m) = "";
                // Skips the existence test below, which has nothing to look for yet.
                continue;
            }
            // When neither file exists and files are checked, the name gets .int, and the error
            // below reports it with that extension.
            p.Data_File_Name(m) = has_dat ? dat : in;
            p.Data_File_Ext(m) = has_dat ? ".dat" : ".int";
        }
        const std::string file = std::string(p.Data_File_Name(m).trimmed()) + std::string(p.Data_File_Ext(m).trimmed());
        // A missing file is an error only if the pattern reads data, the phase files do not
        // replace it and the files are to be checked.
        if (Reads_Data_File(job, m) && !File_Exists(file) && !Phase_Files_Stand_For(m) && !f.Data_Files_Unchecked) {
            Set_Pcr_Error({" The data file: " + file + " does not exist! -> Pattern#" + Pattern_Number(m)});
            return false;
        }
    }
    return true;
}

void Apply_Job_Kind()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    // Only the size of Nsc counts here: -3 gives 3 entries. The loop covers all NPATT patterns,
    // not just those of the job.
    for (int m = 1; m <= NPATT; ++m) p.N_Scat_Entries(m) = std::abs(p.Nsc(m));
    halvane::symtab::Load_SpaceGroup_Table();
    // A job with Cry set keeps one pattern with no background points, excluded regions or
    // resolution file. The zeros in Res make the next reader expect no name line, so this must run
    // before it, yet after the data file names, which are read for the original pattern count.
    if (f.Cry != 0) {
        f.N_Patterns = 1;
        p.Npr.fill(0);
        p.Nba.fill(0);
        p.Nex.fill(0);
        p.Res.fill(0);
        p.Ste.fill(0);
        f.Dum = 0;
    } else if (f.Dum == 3) {
        p.Dum_Factor.fill(1.0f);
    }
    if (f.Nph == 0) f.Nph = 1;
}

bool Read_Resolution_File_Names()
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    for (int m = 1; m <= job.Flags.N_Patterns; ++m) {
        // A pattern with Res 0 has no name line in the file, so none may be read for it.
        if (p.Res(m) == 0) continue;
        std::string line;
        if (int status = 0; !Read_Pcr_Raw_Non_Comment(line, true, &status)) {
            Set_Pcr_Read_Failure(status, " Error reading the name of resolution file of pattern " + Pattern_Number(m));
            return false;
        }
        p.Irf_File(m) = line;
        if (!File_Exists(p.Irf_File(m).trimmed())) {
            Set_Pcr_Error({" The IRF file: " + std::string(p.Irf_File(m).trimmed()) + " does not exist! -> Pattern#" +
                           Pattern_Number(m)});
            return false;
        }
    }
    return true;
}

bool Check_Counts_And_Read_Resolution()
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    for (Integer m = 1; m <= job.Flags.N_Patterns; ++m) {
        // The sign is stored apart and the count made positive: -12 becomes sign -1 and count 12.
        // This has to precede the limit test, which a negative count would pass.
        if (p.Nba(m) >= 0) {
            p.Bkg_Sign(m) = 1;
        } else {
            p.Bkg_Sign(m) = -1;
            p.Nba(m) = -p.Nba(m);
        }
        if (p.Nba(m) > IBACP) {
            Set_Pcr_Error({"         Number of backg. points/pattern:" + I4(p.Nba(m)),
                           " Maximum Number of backg. points/pattern:" + I4(IBACP), " Too many background points "});
            return false;
        }
        if (p.Nex(m) > IEXCL) {
            Set_Pcr_Error({"          Number of excl. regions/pattern: " + I4(p.Nex(m)),
                           "  Maximum number of excl. regions/pattern: " + I4(IEXCL), " Too many excluded regions "});
            return false;
        }
        if (p.Res(m) != 0) {
            Read_Resolution_File(m);
            // Read_Resolution_File returns no result; its failure shows only in Error_Flag.
            if (job.Error.Error_Flag) return false;
        }
    }
    return true;
}

bool Check_Restraint_Count()
{
    // Called directly after the line that holds NLI, before another is read, so that the error can
    // be set at that line.
    const Integer nli = Job().Flags.NLI;
    if (nli >= 0 && nli <= N_LINC) return true;
    Set_Pcr_Error_At_Line(" Number of linear restraints (NLI):" + io::Format("(i6)", {nli}) + "  (0 to" +
                          Pattern_Number(N_LINC) + " restraints)");
    return false;
}

// What follows the options of pattern m: the profile intensity file name.
bool After_Pattern_Options(int m)
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    // A pattern with a resolution file cannot keep Ioc 0.
    if (p.Res(m) != 0 && p.Ioc(m) == 0) p.Ioc(m) = 1;
    // With -2 the name stands on a line of its own right after the options of this pattern, so
    // this must run before the next pattern's options are read. With -1 the control file's name is
    // used and no line is taken; other values leave the name alone.
    if (p.Ipr(m) == -2) {
        std::string line;
        if (int status = 0; !Read_Pcr_Raw_Non_Comment(line, true, &status)) {
            Set_Pcr_Read_Failure(status, " Error reading the name of *.spr file of pattern " + Pattern_Number(m));
            return false;
        }
        p.Spr_File(m) = line;
    } else if (p.Ipr(m) == -1) {
        p.Spr_File(m) = p.Data_File_Name(0).trimmed();
    }
    return true;
}

bool Read_Option_Lines()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    // Both layouts carry the same 17 options. Here they share one line; otherwise 6 common ones
    // come first, followed by 11 for each pattern. The format letters, the targets and the names
    // must stay in the same order.
    if (f.Single_Pattern_Layout) {
        if (!Read_Pcr_Values("iiiiiiiiiiiiiiiii", {p.Ipr(1), p.Ppl(1), p.Ioc(1), f.Mat, f.Pcr, p.Ls1(1), p.Ls2(1), p.Ls3(1),
                                                   f.NLI, p.Prf(1), p.Ins(1), f.Rpa, f.Sym, p.Hkl(1), p.Fou(1), f.Sho,
                                                   p.Ana(1)},
                             {.names = "Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana"}))
            return false;
        return Check_Restraint_Count() && After_Pattern_Options(1);
    }
    if (!Read_Pcr_Values("iiiiii", {f.Mat, f.Pcr, f.NLI, f.Rpa, f.Sym, f.Sho}, {.names = "Mat Pcr NLI Rpa Sym Sho"}) ||
        !Check_Restraint_Count())
        return false;
    for (int m = 1; m <= f.N_Patterns; ++m) {
        if (!Read_Pcr_Values("iiiiiiiiiii", {p.Ipr(m), p.Ppl(m), p.Ioc(m), p.Ls1(m), p.Ls2(m), p.Ls3(m), p.Prf(m), p.Ins(m),
                                             p.Hkl(m), p.Fou(m), p.Ana(m)},
                             {.names = "Ipr Ppl Ioc Ls1 Ls2 Ls3 Prf Ins Hkl Fou Ana"}))
            return false;
        if (!After_Pattern_Options(m)) return false;
    }
    return true;
}

void Apply_Option_Overrides(std::optional<Integer> request)
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    // Neither override further down writes Ls2, so the value set here stays.
    if (request && *request == 1) {
        bool listed = false;
        // -4 asks for the plot too, and for the request file besides: it stays.
        for (int m = 1; m <= f.N_Patterns; ++m) listed |= std::abs(p.Ls2(m)) == 4;
        if (!listed) p.Ls2(1) = 4;
    }
    if (std::abs(f.Cry) >= 2) {
        p.Ppl.fill(0);
        p.Ioc.fill(1);
        p.Ls1.fill(0);
        p.Ls3.fill(0);
        p.Ana.fill(0);
        p.Hkl.fill(0);
        f.Mat = 0;
        f.Sho = 0;
        if (f.Cry == 4) {
            f.Nph = 1;
            // The chain changes the value once: 0 becomes 2, 1 becomes 3 and 4 becomes -4, and
            // others stay. None of the three results is a Job value that reads a data file.
            Integer& j = p.Job(1);
            if (j == 0) j = 2;
            else if (j == 1) j = 3;
            else if (j == 4) j = -4;
        }
    }
    // Comes after the Cry overrides and wins where both write: Sho ends as 1, not 0. For Rpa, 0
    // becomes -2 and -1 becomes -4, and other values are kept.
    if (f.Seq_Mode != 0) {
        if (f.Rpa == 0) f.Rpa = -2;
        else if (f.Rpa == -1) f.Rpa = -4;
        f.Sym = 0;
        f.Mat = 0;
        f.Pcr = 1;
        f.Sho = 1;
        p.Ipr.fill(0);
        p.Ppl.fill(0);
        p.Ioc.fill(1);
        p.Ls1.fill(0);
        p.Ls3.fill(0);
        p.Hkl.fill(0);
        p.Fou.fill(0);
        p.Ana.fill(0);
    }
}

}  // namespace

std::string Integrated_Phase_File(Integer m, Integer phase)
{
    // For control file "runs/job", phase 2 and pattern 3 this gives "runs/job2_3.int" with the
    // suffix on and "runs/job2.int" with it off.
    const Job_Model& job = Job();
    const std::string suffix = job.Flags.Pattern_Suffix_On ? "_" + std::to_string(m) : std::string();
    return std::string(text::Trimmed(job.Patterns.Data_File_Name(0).value)) + std::to_string(phase) + suffix + ".int";
}

bool Read_Pattern_Files()
{
    // The single-pattern layout has no data file name lines at this point, so none are read for
    // it.
    if (!Job().Flags.Single_Pattern_Layout && !Read_Data_File_Names()) return false;
    Apply_Job_Kind();
    return Read_Resolution_File_Names() && Check_Counts_And_Read_Resolution();
}

bool Read_Output_Options(std::optional<Integer> request)
{
    if (!Read_Option_Lines()) return false;
    // Must follow the reading, or the values in the file would replace the overrides.
    Apply_Option_Overrides(request);
    return true;
}

}  // namespace bremtok::engine
