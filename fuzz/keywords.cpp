// Fuzz target: the keyword readers over lines of outside text, and the line counting and
// reading of the file that holds them. Input: the keyword on the first line, the comment
// character on the second (none when empty), the start line on the third (1 when it holds no
// number), then the lines of the file.
//
// Damage table: none, the keyword search under the keyword files: each reader's own table reaches it
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"

namespace strings = halvane::strings;

namespace {

constexpr std::size_t Line_Length = 80;

std::string File_Name()
{
    static const std::string name =
        (std::filesystem::temp_directory_path() / ("bremtok_fuzz_keywords_" + std::to_string(getpid()) + ".txt")).string();
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const auto all = bremtok_fuzz::Lines(input);
    const std::string_view keyword = bremtok_fuzz::Line(all, 0);
    const std::string_view comment_line = bremtok_fuzz::Line(all, 1);
    const std::optional<std::string_view> comment =
        comment_line.empty() ? std::nullopt : std::optional(comment_line);
    const int first = bremtok_fuzz::Leading_Number(bremtok_fuzz::Line(all, 2), -3, 1000, 1);
    std::vector<std::string> lines;
    for (std::size_t k = 3; k < all.size(); ++k) lines.push_back(halvane::text::Pad(all[k], Line_Length));
    const int n = static_cast<int>(lines.size());

    std::string rest(40, ' ');
    for (int i = first, guard = 0; guard <= n + 1; ++guard) {
        const int before = i;
        strings::Clear_String_Error();
        strings::Find_Key_Text(lines, i, n, keyword, rest, comment);
        bremtok_fuzz::Check(rest.size() == 40, "Find_Key_Text changed the length of rest");
        if (i == before) break;
        bremtok_fuzz::Check(i > before && i <= n, "Find_Key_Text moved outside the lines");
        ++i;
    }
    for (int i = first, guard = 0; guard <= n + 1; ++guard) {
        std::array<float, 4> values{};
        std::array<int, 4> ivalues{};
        int count = -1;
        const int before = i;
        strings::Find_Key_Text_Values(lines, i, n, keyword, rest, values, ivalues, &count, comment);
        bremtok_fuzz::Check(count >= 0 && count <= 4, "Find_Key_Text_Values count");
        if (i == before) break;
        bremtok_fuzz::Check(i > before && i <= n, "Find_Key_Text_Values moved outside the lines");
        ++i;
    }
    {
        std::array<float, 3> values{};
        std::array<int, 5> ivalues{};
        std::array<float, 2> sigmas{};
        int count = -1;
        int i = first;
        std::string lower(20, ' ');
        strings::Find_Key_Values(lines, i, n, keyword, values, ivalues, count, comment, &lower);
        bremtok_fuzz::Check(count >= 0 && count <= 3 && lower.size() == 20, "Find_Key_Values count or length");
        i = first;
        strings::Find_Key_Values_Sigma(lines, i, n, keyword, values, sigmas, count, comment);
        bremtok_fuzz::Check(count >= 0 && count <= 2, "Find_Key_Values_Sigma count");
    }

    // The same lines from a file.
    const std::string name = File_Name();
    if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
        const std::string_view body = bremtok_fuzz::After_Lines(input, 3);
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
        int count = -1;
        strings::Count_File_Lines(name, count);
        bremtok_fuzz::Check(count >= 0, "Count_File_Lines count");
        strings::Count_File_Lines(name, count, keyword);
        std::vector<std::string> read(static_cast<std::size_t>(std::min(count, 50)), std::string(Line_Length, ' '));
        strings::Read_File_Lines(name, count + 1, read);
        for (const std::string& r : read) bremtok_fuzz::Check(r.size() == Line_Length, "Read_File_Lines changed a length");
        std::remove(name.c_str());
    }
    return 0;
}
