/*
 * Resets, sizes and allocates the numor records, and holds the small error, path and name helpers
 * used with them. The powder and single-crystal functions forward to the same two templates, so
 * both record types follow one set of rules. Arrays are made only for shapes that Numor_Shape_Ok
 * accepts.
 */
#include "halvane/patterns/numor_records.h"

#include <string>

#include "halvane/base/format.h"

namespace halvane::patterns {

void Clear_Numor_Error() { Clear_Error(Numor_Error, Numor_Error_Message); }

void Set_Numor_Error(std::string_view message) { Set_Error(Numor_Error, Numor_Error_Message, message); }

bool Numor_Shape_Ok(long long rows, long long columns)
{
    if (rows < 0 || columns < 0) return false;
    // Dividing avoids a product that could overflow, and zero rows are settled before the
    // division. For 3000 rows the quotient is 16666, so 16666 columns pass and 16667 are refused.
    return rows == 0 || columns <= Max_Numor_Cells / rows;
}

namespace {

// A zero array of the shape, or none when the shape is too large for memory.
void Allocate_Zero(arrays::Array<float, 2>& a, int rows, int columns)
{
    // A refused shape sets no error: the array stays empty while the record keeps the sizes asked
    // for.
    if (!Numor_Shape_Ok(rows, columns)) return;
    if (a.allocate(rows, columns)) a.fill(0.0f);
}

template <typename Numor>
void Init_Numor(Numor& numor, std::optional<int> n_angles, std::optional<int> n_pixels, std::optional<int> n_frames)
{
    numor = Numor{};
    numor.N_Angles = n_angles.value_or(0);
    numor.N_Pixels = n_pixels.value_or(0);
    numor.N_Frames = n_frames.value_or(0);
    // Both arrays need a frame count. With 2 angles, 10 frames and no pixel count, Frame_Values
    // becomes 2 x 10 and Counts stays empty.
    if (!n_frames) return;
    if (n_angles && numor.N_Frames > 0 && numor.N_Angles > 0)
        Allocate_Zero(numor.Frame_Values, numor.N_Angles, numor.N_Frames);
    if (n_pixels && numor.N_Frames > 0 && numor.N_Pixels > 0)
        Allocate_Zero(numor.Counts, numor.N_Pixels, numor.N_Frames);
}

template <typename Numor>
void Allocate_Numors(int n, std::optional<int> n_pixels, std::optional<int> n_angles, std::optional<int> n_frames,
                     std::vector<Numor>& numors)
{
    numors.clear();
    numors.shrink_to_fit();
    numors.resize(static_cast<std::size_t>(std::max(n, 0)));
    // Init_Numor takes angles before pixels, the allocators pixels before angles; the types are
    // equal, so a swap would still compile.
    for (auto& numor : numors) Init_Numor(numor, n_angles, n_pixels, n_frames);
}

}  // namespace

void Init_Powder_Numor(Powder_Numor_Type& numor, std::optional<int> n_angles, std::optional<int> n_pixels,
                       std::optional<int> n_frames)
{
    Init_Numor(numor, n_angles, n_pixels, n_frames);
}

void Init_SXTAL_Numor(SXTAL_Numor_Type& numor, std::optional<int> n_angles, std::optional<int> n_pixels,
                      std::optional<int> n_frames)
{
    Init_Numor(numor, n_angles, n_pixels, n_frames);
}

void Allocate_Powder_Numors(int n, std::optional<int> n_pixels, std::optional<int> n_angles,
                            std::optional<int> n_frames, std::vector<Powder_Numor_Type>& numors)
{
    Allocate_Numors(n, n_pixels, n_angles, n_frames, numors);
}

void Allocate_SXTAL_Numors(int n, std::optional<int> n_pixels, std::optional<int> n_angles,
                           std::optional<int> n_frames, std::vector<SXTAL_Numor_Type>& numors)
{
    Allocate_Numors(n, n_pixels, n_angles, n_frames, numors);
}

std::string Native_Path(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\' || c == '/') c = Path_Separator;
    return p;
}

std::size_t Last_Path_Separator(std::string_view path)
{
    const std::size_t p = path.find_last_of("\\/");
    // The 1-based position is also the 0-based index of the name after it: "a/b" gives 2, where
    // "b" starts.
    return p == std::string_view::npos ? 0 : p + 1;
}

std::string Numor_Name(int numor) { return io::Format("(i6.6)", {numor}); }

}  // namespace halvane::patterns
