// The job record's reset, message routing and text-file reading.
#include "fourier/console/fourier_job.h"

#include <fstream>

#include "halvane/base/messages.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_labels.h"

namespace bremtok::fourier {

void Init_Fourier_Job(Fourier_Job& job)
{
    job = Fourier_Job{};
    atoms::Allocate_Atom_List(Max_Atoms, job.Atoms);
    job.Atoms.Num_Atoms = 0;
}

void Job_Error(Fourier_Job& job, std::string_view text)
{
    job.Run_Error = true;
    job.Last_Message = std::string(text);
    if (job.Listing_Unit > 0) halvane::messages::Report_Error(text, job.Listing_Unit);
}

void Job_Info(Fourier_Job& job, std::string_view text)
{
    job.Last_Message = std::string(text);
    if (job.Listing_Unit > 0) halvane::messages::Print_Info_Line(text, job.Listing_Unit);
}

Line_Numbers Read_Numbers(std::string_view line)
{
    Line_Numbers n;
    halvane::strings::GETNUM(line, n.value, n.ivalue, n.count);
    return n;
}

void Append_Atom(Fourier_Job& job, std::string_view label, const Line_Numbers& n, std::string_view full_message)
{
    if (job.Atoms.Num_Atoms >= Max_Atoms) return Job_Info(job, full_message);
    atoms::Atom_Type& a = job.Atoms.Atoms[job.Atoms.Num_Atoms++];
    a = atoms::Atom_Type{};
    a.Label = label;
    std::string symbol;
    halvane::scattering::Get_Chemical_Symbol(label, symbol);
    a.Chem_Symbol = symbol;
    a.X = {n.value[0], n.value[1], n.value[2]};
    a.Active = true;
    a.Occ = n.count == 4 ? n.value[3] : 0.0f;
}

bool Read_Text_Lines(const std::string& file_name, std::vector<std::string>& lines)
{
    lines.clear();
    std::ifstream in(file_name, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return !in.bad();
}

}  // namespace bremtok::fourier
