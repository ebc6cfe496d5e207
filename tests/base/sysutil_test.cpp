// System utilities: directory inquiry through the file system and the date-and-time line with a fixed clock.
#include "halvane/base/sysutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/capture.h"

namespace s = halvane::sysutil;

// Asks the real file system whether names are directories, and checks the date line against a
// clock the test supplies. A clock given to Set_Clock stays in force until the next call, so the
// second test ends its fixed times by passing an empty function before it looks at the current
// time.
TEST(Sysutil, DirectoryExists)
{
    const std::string dir = bremtok_test::Temp_Dir() + "/sysutil_dir";
    const std::string file = bremtok_test::Temp_Dir() + "/sysutil_file.txt";
    std::filesystem::create_directories(dir);
    // The file has to exist, so that its false result below comes from its kind and not from its
    // absence.
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    struct Case {
        std::string name;
        bool exists;
    };
    // Trailing slashes, a trailing backslash and trailing blanks don't change the answer for a
    // directory, and a slash doesn't turn a file into one.
    const Case cases[] = {
        {"", false},
        {"      ", false},
        {dir, true},
        {dir + "/", true},
        {dir + "//", true},
        {dir + "\\", true},
        {dir + "/   ", true},
        {"/", true},
        {file, false},
        {file + "/", false},
        {dir + "/missing", false},
        {" " + dir, false},  // a leading blank belongs to the name
        {std::string(600, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(s::Directory_Exists(c.name), c.exists) << "[" << c.name << "]";

    // Only the first 512 characters count: a name cut there to an existing directory exists.
    std::string long_name = dir + "/";
    // Slashes fill the name up to exactly 512 characters, so "tail" falls behind the cut. The
    // directory path must itself be shorter than that, or the unsigned subtraction wraps around.
    long_name += std::string(512 - long_name.size(), '/') + "tail";
    EXPECT_TRUE(s::Directory_Exists(long_name));
}

TEST(Sysutil, WriteDateTimeWithAFixedClock)
{
    s::Set_Clock([] { return s::Date_Time{2026, 3, 5, 9, 7, 3, 250}; });
    {
        bremtok_test::Console_Capture cap;
        std::string text(40, '?');
        s::Write_Date_Time(6, &text);
        // The unit gets a line break and an arrow in front; the string gets a "#" prefix and no
        // line break.
        EXPECT_EQ(cap.text(), "\n => Date: 05/03/2026  Time: 09:07:03.250\n");
        EXPECT_EQ(text, "#   Date: 05/03/2026  Time: 09:07:03.250");
    }
    // The line is 40 characters long, so a string of 30 cuts it and one of 45 is filled up with
    // blanks.
    std::string cut(30, '?'), padded(45, '?');
    s::Write_Date_Time(std::nullopt, &cut);
    EXPECT_EQ(cut, "#   Date: 05/03/2026  Time: 09");
    s::Write_Date_Time(std::nullopt, &padded);
    EXPECT_EQ(padded, "#   Date: 05/03/2026  Time: 09:07:03.250     ");
    {
        bremtok_test::Console_Capture cap;
        s::Write_Date_Time();
        EXPECT_EQ(cap.text(), "");
    }
    s::Set_Clock([] { return s::Date_Time{1999, 12, 31, 23, 59, 59, 999}; });
    std::string late(40, ' ');
    s::Write_Date_Time(std::nullopt, &late);
    EXPECT_EQ(late, "#   Date: 31/12/1999  Time: 23:59:59.999");

    // Back on the system clock: a well-formed line.
    s::Set_Clock({});
    std::string now(40, ' ');
    s::Write_Date_Time(std::nullopt, &now);
    // "#   Date: dd/mm/yyyy  Time: hh:mm:ss.sss": digits where the pattern has 9
    const std::string pattern = "#   Date: 99/99/9999  Time: 99:99:99.999";
    // Equal lengths are required first, because the loop indexes both strings with the same i.
    ASSERT_EQ(now.size(), pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '9') EXPECT_TRUE(now[i] >= '0' && now[i] <= '9') << now;
        else EXPECT_EQ(now[i], pattern[i]) << now;
    }
    const s::Date_Time t = s::Local_Date_Time();
    EXPECT_GE(t.year, 2024);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_LT(t.millisecond, 1000);
}
