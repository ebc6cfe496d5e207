// The readers of Heatwalk's observation files: integrated intensities, observation groups and
// the powder profile with its reflection contributions.
#include "optimiser/observations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_tests.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
using reflections::Vec3_I;

void Set_Obs_Error(const std::string& message)
{
    Obs_Error = true;
    Obs_Error_Message = text::Pad(message, 256);
}

std::string Name_Of(std::string_view file_name) { return std::string(text::Trimmed(file_name)); }

// A data line that reads as no observation: an error with its line, so that no later line is lost unseen.
void Unreadable_Line(std::size_t k, std::string_view file_name)
{
    Set_Obs_Error(" Unreadable observation in line " + std::to_string(k + 1) + " of the file: " + Name_Of(file_name));
}

// A value that is no finite number (NaN, an infinity, or beyond single precision) refuses its
// line: it would spoil the order of the list and every sum, and end the reading unseen.
bool Finite_Line(std::size_t k, std::string_view file_name, std::initializer_list<float> values)
{
    for (const float v : values)
        if (!std::isfinite(v)) {
            Set_Obs_Error(" A value that is not a finite number in line " + std::to_string(k + 1) +
                          " of the file: " + Name_Of(file_name));
            return false;
        }
    return true;
}

// The file's lines through a free unit; false, with the reason in the error pair, when it cannot
// be opened or read.
bool Read_Lines(std::string_view file_name, std::vector<std::string>& lines, std::string_view failure)
{
    lines.clear();
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    io::Open_Options o{io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind};
    int status = u < 0 ? io::Iostat_Bad_Unit : io::Open_Unit(u, Name_Of(file_name), o);
    if (status == 0) {
        std::string rec;
        while ((status = io::Read_Record(u, rec)) == 0) lines.push_back(rec);
        io::Close_Unit(u);
        if (status < 0) return true;
        lines.clear();
    }
    // A missing file is said by the failure's own text.
    const std::string why = io::File_Reading_Problem(file_name, "");
    Set_Obs_Error(std::string(failure) + Name_Of(file_name) + (why.empty() ? std::string() : " (" + why + ")"));
    return false;
}

// Lines 1 and 2 of a .int file are not used; line 3 holds the wavelength, which divides later.
bool Read_Int_Header(const std::vector<std::string>& lines, std::string_view file_name)
{
    float w = 0.0f;
    if (lines.size() < 3 || io::Read_List_Internal(lines[2], {w}) != 0 || !(w > 0.0f)) {
        Set_Obs_Error("  Missing or wrong wavelength (line 3) in the file: " + Name_Of(file_name));
        return false;
    }
    Data_Wavelength = w;
    return true;
}

// The 1-based permutation that orders s ascending.
std::vector<int> Order_By(const std::vector<float>& s)
{
    const int n = static_cast<int>(s.size());
    std::vector<int> indx(s.size());
    for (int i = 0; i < n; ++i) indx[static_cast<std::size_t>(i)] = i + 1;
    if (n > 0) halvane::mathgen::SORT_R(s, n, indx);
    return indx;
}

reflections::Reflection_Type Observed(const Vec3_I& h, const halvane::symmetry::Space_Group_Type& spg, bool friedel,
                                      float f, float sigma, float s)
{
    reflections::Reflection_Type r;
    r.Hkl = h;
    r.Mult = halvane::reflections::Get_Hkl_Multiplicity(h, spg, friedel);
    r.Fobs = f;
    r.SFobs = sigma;
    r.Stl = s;
    return r;
}

}  // namespace

void Read_Observed_Reflections(std::string_view file_name, const halvane::cells::Cell_Type& cell,
                               const halvane::symmetry::Space_Group_Type& spg, bool friedel,
                               reflections::Reflection_List_Type& list)
{
    reflections::Allocate_Reflection_List(list);
    Refl_Position.clear();
    Data_Wavelength = 0.0f;
    std::vector<std::string> lines;
    if (!Read_Lines(file_name, lines, "  Error opening the file: ")) return;
    Int_Format = text::Index(file_name, ".int") > 0;
    std::size_t first = 0;
    if (Int_Format) {
        if (!Read_Int_Header(lines, file_name)) return;
        first = 3;
    }
    std::vector<Vec3_I> hkl;
    std::vector<float> fobs, sigma, stl, position;
    for (std::size_t k = first; k < lines.size(); ++k) {
        Vec3_I h{};
        float f = 0.0f, sf = 0.0f, x1 = 0.0f, x2 = 0.0f, x3 = 0.0f, tt = 0.0f;
        if (text::Is_Blank(lines[k])) continue;
        if (Int_Format) {
            if (io::Read_List_Internal(lines[k], {h[0], h[1], h[2], f, sf, x1, x2, x3, tt}) != 0)
                return Unreadable_Line(k, file_name);
            if (!Finite_Line(k, file_name, {f, sf, tt})) return;
            if (f < 0.0f) f = 1.0e-5f;
            stl.push_back(halvane::mathgen::Sind_SP(tt / 2.0f) / Data_Wavelength);
        } else {
            if (io::Read_List_Internal(lines[k], {h[0], h[1], h[2], f, sf}) != 0) return Unreadable_Line(k, file_name);
            // Files of this layout end with a 0 0 0 line: it is no reflection.
            if (h[0] == 0 && h[1] == 0 && h[2] == 0) break;
            if (!Finite_Line(k, file_name, {f, sf})) return;
            stl.push_back(halvane::reflections::Get_Hkl_S_I(h, cell));
        }
        // A NaN would leave the list unsorted, and the resolution cut relies on its order.
        if (!Finite_Line(k, file_name, {stl.back()})) return;
        hkl.push_back(h);
        fobs.push_back(f);
        sigma.push_back(sf);
        position.push_back(tt);
    }
    const std::vector<int> indx = Order_By(stl);
    const int n = static_cast<int>(hkl.size());
    reflections::Allocate_Reflection_List(list, n);
    Refl_Position.assign(hkl.size(), 0.0f);
    Sum_Obs = 0.0f;
    for (int i = 0; i < n; ++i) {
        const std::size_t j = static_cast<std::size_t>(indx[static_cast<std::size_t>(i)] - 1);
        list.Ref[static_cast<std::size_t>(i)] = Observed(hkl[j], spg, friedel, fobs[j], sigma[j], stl[j]);
        Refl_Position[static_cast<std::size_t>(i)] = position[j];
        Sum_Obs += std::abs(fobs[j]);
    }
}

void Read_Observation_Groups(std::string_view file_name, const halvane::cells::Cell_Type& cell,
                             const halvane::symmetry::Space_Group_Type& spg, bool friedel,
                             Observation_Group_List_Type& groups, reflections::Reflection_List_Type& list)
{
    reflections::Allocate_Reflection_List(list);
    // Groups left from another file would point into a list they were not merged into.
    groups = Observation_Group_List_Type{};
    std::vector<std::string> lines;
    if (!Read_Lines(file_name, lines, "  Error opening the file: ")) return;
    Int_Format = text::Index(file_name, ".int") > 0 || text::Index(file_name, ".INT") > 0;
    std::size_t first = 0;
    Data_Wavelength = 0.0f;
    if (Int_Format) {
        if (!Read_Int_Header(lines, file_name)) return;
        first = 3;
    }

    // Members of closed groups, in reading order, with their group and member numbers.
    struct Member {
        Vec3_I h;
        int group, member;
    };
    std::vector<Member> members;
    Observation_Group_List_Type read;
    Observation_Group_Type open;
    for (std::size_t k = first; k < lines.size(); ++k) {
        Vec3_I h{};
        float f = 0.0f, sf = 0.0f;
        int code = 0;
        if (text::Is_Blank(lines[k])) continue;
        if (io::Read_List_Internal(lines[k], {h[0], h[1], h[2], f, sf, code}) != 0) return Unreadable_Line(k, file_name);
        if (!Finite_Line(k, file_name, {f, sf})) return;
        open.Member_Hkl.push_back(h);
        open.Member_Code.push_back(code);
        if (!(f > 0.0f)) continue;
        open.Num_Members = static_cast<std::int32_t>(open.Member_Hkl.size());
        open.Member_Refl.assign(open.Member_Hkl.size(), 0);
        open.G_Obs = f;
        open.G_Obs_Std = sf;
        const int g = static_cast<int>(read.Groups.size()) + 1;
        for (int m = 0; m < open.Num_Members; ++m)
            members.push_back({open.Member_Hkl[static_cast<std::size_t>(m)], g, m + 1});
        read.Groups.push_back(std::move(open));
        open = Observation_Group_Type{};
    }
    read.Num_Groups = static_cast<std::int32_t>(read.Groups.size());

    std::vector<float> stl;
    stl.reserve(members.size());
    for (const Member& m : members) stl.push_back(halvane::reflections::Get_Hkl_S_I(m.h, cell));
    const std::vector<int> indx = Order_By(stl);

    std::vector<reflections::Reflection_Type> merged;
    for (int p : indx) {
        const Member& m = members[static_cast<std::size_t>(p - 1)];
        if (merged.empty() || !halvane::reflections::Is_Hkl_Equivalent_I(m.h, merged.back().Hkl, spg, friedel))
            merged.push_back(Observed(m.h, spg, friedel, 0.0f, 0.0f, stl[static_cast<std::size_t>(p - 1)]));
        read.Groups[static_cast<std::size_t>(m.group - 1)].Member_Refl[static_cast<std::size_t>(m.member - 1)] =
            static_cast<std::int32_t>(merged.size());
    }
    list.Nref = static_cast<std::int32_t>(merged.size());
    list.Ref = std::move(merged);
    Sum_Obs = 0.0f;
    for (const auto& g : read.Groups) Sum_Obs += g.G_Obs;
    groups = std::move(read);
}

void Read_Profile_Points(std::string_view file_name)
{
    std::string name = Name_Of(file_name);
    if (name.find('.') == std::string::npos) name += ".spr";
    Profile_Points.clear();
    Num_Profile_Points = 0;
    Sum_Profile_Obs = 0.0f;
    Mean_Profile_Var = 0.0f;
    std::vector<std::string> lines;
    int n = 0;
    if (!Read_Lines(name, lines, " Error reading the profile intensity file: ")) return;
    if (lines.size() < 2 || io::Read_List_Internal(lines[1], {n, Profile_Num_Refl}) != 0) {
        Set_Obs_Error(" Error reading the number of points (line 2) of the profile intensity file: " + name);
        return;
    }
    if (Num_Selected == 0) Num_Selected = Profile_Num_Refl;
    // A point takes at least its own line: a larger count than the file holds is not allocated.
    const std::size_t room = lines.size() > 4 ? lines.size() - 4 : 0;
    Profile_Points.resize(static_cast<std::size_t>(std::clamp<long long>(n, 0, static_cast<long long>(room))));

    const int nref = Obs_Reflections.Nref;
    float sum_var = 0.0f;
    std::size_t k = 4;  // the next line, 0-based
    int kept = std::max(n, 0);  // a negative count declares no point
    for (int i = 1; i <= n; ++i) {
        if (k >= lines.size() || static_cast<std::size_t>(i) > Profile_Points.size()) {
            kept = i - 1;
            break;
        }
        Profile_Point_Type& p = Profile_Points[static_cast<std::size_t>(i - 1)];
        int run = 0, index = 0;
        const std::string line_no = std::to_string(k + 1);
        if (io::Read_List_Internal(lines[k++], {run, index, p.First_Refl, p.Last_Refl, p.Y_Obs, p.Y_Var, p.Y_Calc,
                                                p.Y_Back, p.X_Point}) != 0) {
            Set_Obs_Error(" Unreadable point in line " + line_no + " of the profile intensity file: " + name);
            kept = i - 1;
            break;
        }
        if (!std::isfinite(p.Y_Obs) || !std::isfinite(p.Y_Var) || !std::isfinite(p.Y_Calc) || !std::isfinite(p.Y_Back) ||
            !std::isfinite(p.X_Point)) {
            Set_Obs_Error(" A value that is not a finite number in line " + line_no + " of the profile intensity file: " + name);
            kept = i - 1;
            break;
        }
        sum_var += p.Y_Var;
        // The contributions are indexed into Obs_Reflections by the profile cost.
        if (p.First_Refl < 1 || p.First_Refl > p.Last_Refl) {
            Set_Obs_Error(" Wrong reflection numbers in line " + line_no + " of the profile intensity file: " + name);
            kept = i - 1;
            break;
        }
        p.Num_Contrib = p.Last_Refl - p.First_Refl + 1;
        if (p.Last_Refl > Num_Selected) {
            kept = i - 1;
            break;
        }
        if (p.Last_Refl > nref) {
            Set_Obs_Error(" Wrong reflection numbers in line " + line_no + " of the profile intensity file: " + name);
            kept = i - 1;
            break;
        }
        p.Contrib.assign(static_cast<std::size_t>(p.Num_Contrib), 0.0f);
        Sum_Profile_Obs += p.Y_Obs;
        bool ok = true;
        for (int c = 0; c < p.Num_Contrib && ok; c += 8) {
            float v[8] = {};
            const std::string at = std::to_string(k + 1);
            ok = k < lines.size() &&
                 io::Read_Internal(lines[k++], "(24x,8f12.4)", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}) == 0;
            if (!ok) {
                Set_Obs_Error(" Error reading the contributions in line " + at +
                              " of the profile intensity file: " + name);
                break;
            }
            for (int j = 0; j < 8 && c + j < p.Num_Contrib; ++j) {
                if (!std::isfinite(v[j])) {
                    Set_Obs_Error(" A value that is not a finite number in line " + at +
                                  " of the profile intensity file: " + name);
                    ok = false;
                    break;
                }
                p.Contrib[static_cast<std::size_t>(c + j)] = v[j];
            }
            if (!ok) break;
        }
        if (!ok) {
            kept = i - 1;
            break;
        }
    }
    Num_Profile_Points = kept;
    Mean_Profile_Var = n > 0 ? sum_var / static_cast<float>(n) : 0.0f;
}

}  // namespace bremtok::optimiser
