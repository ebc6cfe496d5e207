// The job record's reset, message routing and text-file reading.
#include "fourier/console/fourier_job.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/structure/structure_file_state.h"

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
    if (!job.Error_Where.empty() && text.find(" line") == std::string_view::npos) job.Last_Message += job.Error_Where;
    text = job.Last_Message;
    if (job.Listing_Unit > 0) halvane::messages::Report_Error(text, job.Listing_Unit);
    // The console too: a run from a terminal or a front end must say why it failed.
    halvane::messages::Report_Error(text, halvane::io::Console_Out);
}

void Job_Info(Fourier_Job& job, std::string_view text)
{
    job.Last_Message = std::string(text);
    if (job.Listing_Unit > 0) halvane::messages::Print_Info_Line(text, job.Listing_Unit);
}

bool Has_Broken_Number(std::string_view raw, int from_word)
{
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    std::size_t at = 0;
    for (int k = 0; at < raw.size(); ++k) {
        while (at < raw.size() && separator(raw[at])) ++at;
        std::size_t end = at;
        while (end < raw.size() && !separator(raw[end])) ++end;
        const std::string_view w = raw.substr(at, end - at);
        at = end;
        if (k < from_word || w.empty()) continue;
        const std::size_t first = (w[0] == '+' || w[0] == '-') ? 1 : 0;
        if (first < w.size() && (std::isdigit(static_cast<unsigned char>(w[first])) || w[first] == '.') &&
            !halvane::structure_files::Whole_Number_Word(w))
            return true;
    }
    return false;
}

Line_Numbers Read_Numbers(std::string_view line)
{
    Line_Numbers n;
    halvane::strings::GETNUM(line, n.value, n.ivalue, n.count);
    return n;
}

std::string Take_Word(std::string& line)
{
    std::string word(line.size(), ' ');
    halvane::strings::Cut_String(line, nullptr, &word);
    return std::string(halvane::text::Trimmed(word));
}

std::string File_Name_Of(std::string_view rest)
{
    const std::string_view r = halvane::text::Trimmed(rest.substr(std::min(rest.find_first_not_of(" \t"), rest.size())));
    if (r.empty() || r[0] != '"') return std::string(r);
    const std::size_t close = r.find('"', 1);
    return std::string(r.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

std::string Written_File_Name(std::string_view name)
{
    const std::string n(halvane::text::Trimmed(name));
    // A name holding a quote is written bare: the rest of the line gives it back.
    return n.find_first_of(" \t") == std::string::npos || n.find('"') != std::string::npos ? n : "\"" + n + "\"";
}

bool Has_Infinite_Number(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" ,\t", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" ,\t", start), line.size());
        const Line_Numbers n = Read_Numbers(line.substr(start, end - start));
        if (n.count == 1 && !std::isfinite(n.value[0])) return true;
        at = end;
    }
    return false;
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
    namespace io = halvane::io;
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Unit(unit, file_name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return false;
    std::string line;
    int status = 0;
    while ((status = io::Read_Record(unit, line)) == 0) lines.push_back(line);
    io::Close_Unit(unit);
    return status == io::Iostat_End;
}

}  // namespace bremtok::fourier
