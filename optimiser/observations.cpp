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
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_tests.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
using reflections::Vec3_I;

// Sets the flag and the text together, the text padded to 256 characters. The readers here raise
// this pair but do not clear it, so an earlier error stays up during a later read.
void Set_Obs_Error(const std::string& message)
{
    Obs_Error = true;
    Obs_Error_Message = text::Pad(message, 256);
}

std::string Name_Of(std::string_view file_name) { return std::string(text::Trimmed(file_name)); }

// The ranges of an observation's fields: far beyond any measured one.
constexpr reading::Range Index_Range{-1000, 1000, "-1000 to 1000"};
constexpr reading::Range Value_Range{-1.0e8, 1.0e8, "-1e8 to 1e8"};
// A sigma or variance of zero is accepted, a negative one is refused.
constexpr reading::Range Sigma_Range{0, 1.0e8, "0 to 1e8"};
constexpr reading::Range Angle_Range{0, 180, "0 to 180 degrees"};

// The file read whole as text; false, with the reason in the error pair, when it cannot be.
bool Read_Lines(std::string_view file_name, reading::Text_File& file, std::string_view failure)
{
    // An empty refusal means success; otherwise failure supplies the opening words and the reason
    // follows the file name in brackets.
    if (const std::string refusal = reading::Read_Text_File(Name_Of(file_name), file); !refusal.empty()) {
        Set_Obs_Error(std::string(failure) + Name_Of(file_name) + " (" + refusal + ")");
        return false;
    }
    return true;
}

// A line refused: the reader's own words, the layer's refusal, and under it the note of a last
// line without its line end (a file cut there may lack what the refusal misses).
void Refuse(std::string_view words, const std::string& refusal, const reading::Text_File& file)
{
    // The note is empty when there is nothing to add, and the message then stays on one line.
    const std::string cut = reading::Cut_Note(file);
    Set_Obs_Error(std::string(words) + ": " + refusal + (cut.empty() ? std::string() : "\n => " + cut));
}

// A file read whole whose last line has no line end: taken as written, and said so.
void Warn_If_Unended(const reading::Text_File& file)
{
    // A blank last line gives no warning, since no value was taken from it.
    if (file.unended && !file.lines.empty() && !text::Is_Blank(file.lines.back()))
        io::Write_Record(io::Console_Out,
                         " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
}

// Lines 1 and 2 of a .int file are not used; line 3 holds the wavelength, which divides later.
bool Read_Int_Header(const reading::Text_File& file)
{
    float w = 0.0f;
    const std::string words = "  Missing or wrong wavelength (line 3) in the file: " + file.name;
    // Checked first, because the wavelength is asked for at index 2, which exists just from three
    // lines on.
    if (file.lines.size() < 3) {
        Set_Obs_Error(words);
        return false;
    }
    // The lower limit is the smallest normal single-precision number, so a wavelength of 0 is
    // refused here and cannot reach the division by Data_Wavelength.
    if (std::string refusal = reading::Read_Items(reading::Line_Of(file, 2), {{w, "wavelength", {0x1p-126, 100, "above 0, at most 100 A"}}});
        !refusal.empty()) {
        Refuse(words, refusal, file);
        return false;
    }
    // Stored after a good reading only; both callers set it to 0 beforehand, so after a refused
    // header it is 0.
    Data_Wavelength = w;
    return true;
}

// A file that gave no observation: every cost of it would divide by a sum of zero.
void No_Observation(const reading::Text_File& file)
{
    Set_Obs_Error(" No observation in the file " + file.name + ": " +
                  (file.lines.empty() ? std::string("it is empty")
                                      : reading::Where(file.name, static_cast<int>(file.lines.size())) + " is its last line"));
}

// The 1-based permutation that orders s ascending.
std::vector<int> Order_By(const std::vector<float>& s)
{
    const int n = static_cast<int>(s.size());
    std::vector<int> indx(s.size());
    // Starts as 1 to n, and the sort rearranges these numbers while s keeps its order. For s =
    // 0.3, 0.1, 0.2 the result is 2, 3, 1. Users subtract one to index a vector.
    for (int i = 0; i < n; ++i) indx[static_cast<std::size_t>(i)] = i + 1;
    if (n > 0) halvane::mathgen::SORT_R(s, n, indx);
    return indx;
}

// Builds one list entry, with the multiplicity worked out from the space group. The group reader
// passes zeros for f and sigma, because there the intensity belongs to the group and not to its
// members.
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

// The lines are gathered into parallel vectors, ordered by sin(theta)/lambda and then copied to
// the list. The list and Refl_Position are emptied first and refilled at the end, so a refusal on
// the way leaves no half-read observations. Sum_Obs is set in that last step too.
void Read_Observed_Reflections(std::string_view file_name, const halvane::cells::Cell_Type& cell,
                               const halvane::symmetry::Space_Group_Type& spg, bool friedel,
                               reflections::Reflection_List_Type& list)
{
    reflections::Allocate_Reflection_List(list);
    Refl_Position.clear();
    Data_Wavelength = 0.0f;
    reading::Text_File file;
    if (!Read_Lines(file_name, file, "  Error opening the file: ")) return;
    Int_Format = text::Index(file_name, ".int") > 0;
    std::size_t first = 0;
    if (Int_Format) {
        if (!Read_Int_Header(file)) return;
        first = 3;
    }
    std::vector<Vec3_I> hkl;
    std::vector<float> fobs, sigma, stl, position;
    for (std::size_t k = first; k < file.lines.size(); ++k) {
        Vec3_I h{};
        float f = 0.0f, sf = 0.0f, x1 = 0.0f, x2 = 0.0f, x3 = 0.0f, tt = 0.0f;
        // Blank lines are passed over before the reader sees them, as it would miss their values.
        if (text::Is_Blank(file.lines[k])) continue;
        const reading::Record line = reading::Line_Of(file, k);
        if (Int_Format) {
            // The three values between sigma and 2theta are not used; they are read so that 2theta
            // is taken from the ninth place.
            if (std::string refusal = reading::Read_Items(line, {{h[0], "h", Index_Range}, {h[1], "k", Index_Range}, {h[2], "l", Index_Range},
                                                                 {f, "F", Value_Range}, {sf, "sigma", Sigma_Range}, {x1, ""},
                                                                 {x2, ""}, {x3, ""}, {tt, "2theta", Angle_Range}});
                !refusal.empty())
                return Refuse(" Unreadable observation", refusal, file);
            // A negative F is replaced by a tiny positive one, so -12.5 becomes 0.00001; an F of
            // exactly 0 stays 0.
            if (f < 0.0f) f = 1.0e-5f;
            // Bragg's law with the angle in degrees: 2theta = 60 and a wavelength of 1.5 give
            // sin(30)/1.5 = 0.333. The other layout has no angle and takes the same quantity from
            // the cell.
            stl.push_back(halvane::mathgen::Sind_SP(tt / 2.0f) / Data_Wavelength);
        } else {
            std::size_t taken = 0;
            // F and sigma may be absent at this point, because the closing 0 0 0 line need not
            // carry them; taken reports how many values were found.
            if (std::string refusal = reading::Read_Items(line, {{h[0], "h", Index_Range}, {h[1], "k", Index_Range}, {h[2], "l", Index_Range},
                                                                 {f, "F", Value_Range, true}, {sf, "sigma", Sigma_Range, true}},
                                                          {}, false, &taken);
                !refusal.empty())
                return Refuse(" Unreadable observation", refusal, file);
            // Files of this layout end with a 0 0 0 line: it is no reflection.
            if (h[0] == 0 && h[1] == 0 && h[2] == 0) break;
            // For a real reflection both are required after all. With three values read the
            // refusal names item 4, F; with four it names item 5, sigma.
            if (taken < 5)
                return Refuse(" Unreadable observation", reading::Missing_Item_Refusal(line, static_cast<int>(taken) + 1, taken == 3 ? "F" : "sigma"),
                              file);
            stl.push_back(halvane::reflections::Get_Hkl_S_I(h, cell));
        }
        // The vectors grow together, and just after the whole line was accepted, so one index
        // means the same observation in all of them. The position is 0 for files without 2theta.
        hkl.push_back(h);
        fobs.push_back(f);
        sigma.push_back(sf);
        position.push_back(tt);
    }
    // Reached also by a file with nothing but its header, or one whose first observation line is 0
    // 0 0.
    if (hkl.empty()) return No_Observation(file);
    Warn_If_Unended(file);
    // Cut_To_Resolution keeps the reflections up to the first one beyond its limit, which makes
    // sense just for a list in ascending order.
    const std::vector<int> indx = Order_By(stl);
    const int n = static_cast<int>(hkl.size());
    reflections::Allocate_Reflection_List(list, n);
    Refl_Position.assign(hkl.size(), 0.0f);
    Sum_Obs = 0.0f;
    for (int i = 0; i < n; ++i) {
        // The order counts from 1, the vectors from 0. The position is moved along with its
        // reflection, so Refl_Position matches list.Ref entry by entry.
        const std::size_t j = static_cast<std::size_t>(indx[static_cast<std::size_t>(i)] - 1);
        list.Ref[static_cast<std::size_t>(i)] = Observed(hkl[j], spg, friedel, fobs[j], sigma[j], stl[j]);
        Refl_Position[static_cast<std::size_t>(i)] = position[j];
        // F may be negative in files without the .int layout, hence the absolute value.
        Sum_Obs += std::abs(fobs[j]);
    }
}

// Works in two stages. The lines are first collected into groups, each closed by a line with a
// positive G. The members of all groups are then ordered by sin(theta)/lambda and merged into one
// list of reflections, and each member receives the number of its reflection there.
void Read_Observation_Groups(std::string_view file_name, const halvane::cells::Cell_Type& cell,
                             const halvane::symmetry::Space_Group_Type& spg, bool friedel,
                             Observation_Group_List_Type& groups, reflections::Reflection_List_Type& list)
{
    reflections::Allocate_Reflection_List(list);
    // Groups left from another file would point into a list they were not merged into.
    groups = Observation_Group_List_Type{};
    reading::Text_File file;
    if (!Read_Lines(file_name, file, "  Error opening the file: ")) return;
    Int_Format = text::Index(file_name, ".int") > 0 || text::Index(file_name, ".INT") > 0;
    std::size_t first = 0;
    Data_Wavelength = 0.0f;
    if (Int_Format) {
        if (!Read_Int_Header(file)) return;
        first = 3;
    }

    // Members of closed groups, in reading order, with their group and member numbers.
    struct Member {
        Vec3_I h;
        int group, member;
    };
    std::vector<Member> members;
    // The groups are built here and handed over in the last statement, so a refused line leaves
    // the caller with an empty group list.
    Observation_Group_List_Type read;
    Observation_Group_Type open;
    for (std::size_t k = first; k < file.lines.size(); ++k) {
        Vec3_I h{};
        float f = 0.0f, sf = 0.0f;
        int code = 0;
        if (text::Is_Blank(file.lines[k])) continue;
        if (std::string refusal = reading::Read_Items(reading::Line_Of(file, k), {{h[0], "h", Index_Range}, {h[1], "k", Index_Range},
                                                                                  {h[2], "l", Index_Range}, {f, "G", Value_Range},
                                                                                  {sf, "sigma", Sigma_Range}, {code, "code"}});
            !refusal.empty())
            return Refuse(" Unreadable observation", refusal, file);
        // The line is added to the open group before its G is looked at, so the line that closes a
        // group is a member of it as well.
        open.Member_Hkl.push_back(h);
        open.Member_Code.push_back(code);
        // A G of zero or below means that the group goes on. Three lines with G = 0, 0 and 250
        // form one group of three members with G_Obs = 250. Members still open at the end of the
        // file are dropped.
        if (!(f > 0.0f)) continue;
        open.Num_Members = static_cast<std::int32_t>(open.Member_Hkl.size());
        // Reflection numbers count from 1, so 0 marks a member that is not linked yet.
        open.Member_Refl.assign(open.Member_Hkl.size(), 0);
        open.G_Obs = f;
        open.G_Obs_Std = sf;
        // The number this group is about to get, counted from 1; it must be taken before the group
        // is appended.
        const int g = static_cast<int>(read.Groups.size()) + 1;
        for (int m = 0; m < open.Num_Members; ++m)
            members.push_back({open.Member_Hkl[static_cast<std::size_t>(m)], g, m + 1});
        read.Groups.push_back(std::move(open));
        // The old object was moved from, so a fresh one is needed to begin the next group with no
        // members.
        open = Observation_Group_Type{};
    }
    if (read.Groups.empty()) return No_Observation(file);
    Warn_If_Unended(file);
    read.Num_Groups = static_cast<std::int32_t>(read.Groups.size());

    std::vector<float> stl;
    stl.reserve(members.size());
    for (const Member& m : members) stl.push_back(halvane::reflections::Get_Hkl_S_I(m.h, cell));
    const std::vector<int> indx = Order_By(stl);

    std::vector<reflections::Reflection_Type> merged;
    for (int p : indx) {
        const Member& m = members[static_cast<std::size_t>(p - 1)];
        // A member is compared with the last merged reflection alone, which is why the members
        // must be ordered first. Two equivalent members followed by a different one give two
        // reflections, and the members get the numbers 1, 1 and 2.
        if (merged.empty() || !halvane::reflections::Is_Hkl_Equivalent_I(m.h, merged.back().Hkl, spg, friedel))
            merged.push_back(Observed(m.h, spg, friedel, 0.0f, 0.0f, stl[static_cast<std::size_t>(p - 1)]));
        // The size of merged is the 1-based number of its last entry, whether that was just added
        // or matched. Group and member numbers lead back to the place in the unsorted groups.
        read.Groups[static_cast<std::size_t>(m.group - 1)].Member_Refl[static_cast<std::size_t>(m.member - 1)] =
            static_cast<std::int32_t>(merged.size());
    }
    list.Nref = static_cast<std::int32_t>(merged.size());
    list.Ref = std::move(merged);
    Sum_Obs = 0.0f;
    // No absolute value is needed, since a group is closed by a positive G alone.
    for (const auto& g : read.Groups) Sum_Obs += g.G_Obs;
    groups = std::move(read);
}

// Reads the points one after another, each with its contribution lines, until the declared count
// is reached, a point lies beyond the selected reflections or something is refused.
// Obs_Reflections must be filled before, because the reflection numbers are checked against it.
void Read_Profile_Points(std::string_view file_name)
{
    std::string name = Name_Of(file_name);
    // The extension is added to a name without a dot: "scan" is read as "scan.spr".
    if (name.find('.') == std::string::npos) name += ".spr";
    // The results are reset before the file is opened, so any early return leaves zero points and
    // zero sums.
    Profile_Points.clear();
    Num_Profile_Points = 0;
    Sum_Profile_Obs = 0.0f;
    Mean_Profile_Var = 0.0f;
    reading::Text_File file;
    int n = 0;
    if (!Read_Lines(name, file, " Error reading the profile intensity file: ")) return;
    const auto& lines = file.lines;
    const std::string count_words = " Error reading the number of points (line 2) of the profile intensity file: " + name;
    if (lines.size() < 2) return Refuse(count_words, reading::Where(name, static_cast<int>(lines.size())) + " is its last line", file);
    if (std::string refusal = reading::Read_Items(reading::Line_Of(file, 1), {{n, "number of points", {1, 1.0e7}},
                                                                              {Profile_Num_Refl, "number of reflections", {1, 1.0e7}}});
        !refusal.empty())
        return Refuse(count_words, refusal, file);
    // A selection made earlier is kept; 0 means none was made, and the reflection count of the
    // file is used.
    if (Num_Selected == 0) Num_Selected = Profile_Num_Refl;
    // A point takes at least its own line: a larger count than the file holds is not allocated.
    const std::size_t room = lines.size() > 4 ? lines.size() - 4 : 0;
    // With 1000000 points declared in a file of 104 lines, room is made for 100. The loop below
    // finds out that the file is too short and reports it.
    Profile_Points.resize(static_cast<std::size_t>(std::clamp<long long>(n, 0, static_cast<long long>(room))));

    const int nref = Obs_Reflections.Nref;
    float sum_var = 0.0f;
    std::size_t k = 4;  // the next line, 0-based
    // Stays n when the whole loop runs; every early exit sets it to i - 1, the number of points
    // read completely before the current one.
    int kept = n;
    const std::string file_words = " of the profile intensity file: " + name;
    for (int i = 1; i <= n; ++i) {
        // A file that ends before the points its count line declares was cut, or miscounted.
        if (k >= lines.size() || static_cast<std::size_t>(i) > Profile_Points.size()) {
            const std::string cut = reading::Cut_Note(file);
            Set_Obs_Error(" Error reading the profile intensity file: " + reading::Where(name, static_cast<int>(lines.size())) +
                          " is its last line, before point " + std::to_string(i) + " of the " + std::to_string(n) +
                          " its line 2 declares" + (cut.empty() ? "" : "\n => " + cut));
            kept = i - 1;
            break;
        }
        // The reference stays valid because Profile_Points is not resized inside the loop.
        Profile_Point_Type& p = Profile_Points[static_cast<std::size_t>(i - 1)];
        int run = 0, index = 0;
        // Steps past the line of the point, so that k is at its first contribution line.
        const reading::Record line = reading::Line_Of(file, k++);
        const std::string line_no = std::to_string(line.line);
        if (std::string refusal = reading::Read_Items(line, {{run, "point number"}, {index, "index"},
                                                             {p.First_Refl, "first reflection", {1, 1.0e7}},
                                                             {p.Last_Refl, "last reflection", {1, 1.0e7}},
                                                             {p.Y_Obs, "observed intensity", Value_Range},
                                                             {p.Y_Var, "variance", Sigma_Range},
                                                             {p.Y_Calc, "calculated intensity", Value_Range},
                                                             {p.Y_Back, "background", Value_Range},
                                                             {p.X_Point, "position", Value_Range}});
            !refusal.empty()) {
            Refuse(" Unreadable point", refusal, file);
            kept = i - 1;
            break;
        }
        sum_var += p.Y_Var;
        // The contributions are indexed into Obs_Reflections by the profile cost.
        if (p.First_Refl > p.Last_Refl) {
            Set_Obs_Error(" Wrong reflection numbers in line " + line_no + file_words);
            kept = i - 1;
            break;
        }
        // Both ends count: reflections 12 to 21 make 10 contributions, written on two lines of 8
        // and 2.
        p.Num_Contrib = p.Last_Refl - p.First_Refl + 1;
        // A point that reaches beyond the selection ends the reading without an error, and the
        // points before it are kept.
        if (p.Last_Refl > Num_Selected) {
            kept = i - 1;
            break;
        }
        // Inside the selection but beyond the observed list is an error, because the contributions
        // index that list. The lower end is covered by the range of the first reflection, which
        // begins at 1.
        if (p.Last_Refl > nref) {
            Set_Obs_Error(" Wrong reflection numbers in line " + line_no + file_words);
            kept = i - 1;
            break;
        }
        // Sized once here; the reading items below refer to its elements, so it must not be
        // resized while they are in use.
        p.Contrib.assign(static_cast<std::size_t>(p.Num_Contrib), 0.0f);
        Sum_Profile_Obs += p.Y_Obs;
        bool ok = true;
        // Up to eight contributions a line, in the columns after the first 24: each read as the
        // whole number written there, so that a line cut short or a field damaged is refused,
        // never read as zeros.
        for (int c = 0; c < p.Num_Contrib && ok; c += 8) {
            // Eight, or what is left for the last line: with 10 contributions the second pass has
            // c = 8 and count = 2.
            const int count = std::min(8, p.Num_Contrib - c);
            if (k >= lines.size()) {
                const std::string cut = reading::Cut_Note(file);
                Set_Obs_Error(" Error reading the contributions: " + reading::Where(name, static_cast<int>(lines.size())) +
                              " ends before the contributions of the point of line " + line_no + (cut.empty() ? "" : "\n => " + cut));
                ok = false;
                break;
            }
            const std::string_view text = lines[k];
            // A line of 24 characters or fewer gives an empty text, so its missing values are
            // refused instead of substr being called beyond the end.
            const reading::Record r{file.name, static_cast<int>(k) + 1, text.size() > 24 ? text.substr(24) : std::string_view{}};
            ++k;
            std::vector<reading::Item> items;
            for (int j = 0; j < count; ++j)
                items.push_back({p.Contrib[static_cast<std::size_t>(c + j)], "contribution", Value_Range});
            if (std::string refusal = reading::Read_Items(r, items, {}, true); !refusal.empty()) {
                Refuse(" Error reading the contributions", refusal, file);
                ok = false;
                break;
            }
            // The fields are F12.4: one written without a point has four decimals implied.
            const std::vector<reading::Word> words = reading::Words(r.text);
            // "12345" is read as 12345 and becomes 1.2345, while "1.2345" and "1E2" carry a point
            // or an exponent and stay as read.
            for (int j = 0; j < count; ++j)
                if (words[static_cast<std::size_t>(j)].text.find_first_of(".eEdD") == std::string_view::npos)
                    p.Contrib[static_cast<std::size_t>(c + j)] /= 1.0e4f;
        }
        if (!ok) {
            // The inner loop can leave by ok alone; the point whose contributions failed is not
            // counted.
            kept = i - 1;
            break;
        }
    }
    // Users should go by this number and not by the size of Profile_Points, which can be larger
    // when the reading stopped early.
    Num_Profile_Points = kept;
    Mean_Profile_Var = n > 0 ? sum_var / static_cast<float>(n) : 0.0f;
    // After an error the message already carries the note on an unended last line where it
    // applies, so the warning is left to a reading without one.
    if (!Obs_Error) Warn_If_Unended(file);
}

}  // namespace bremtok::optimiser
