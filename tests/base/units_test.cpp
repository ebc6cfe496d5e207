// Logical units: open statuses, record reads with CR removed, backspace, atomic rewrite, free units.
#include "halvane/base/units.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/capture.h"

namespace io = halvane::io;
namespace fs = std::filesystem;

namespace {

std::string Tmp(const std::string& name)
{
    const std::string dir = bremtok_test::Temp_Dir() + "/units_test";
    fs::create_directories(dir);
    return dir + "/" + name;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Units, OpenStatusesAndActions)
{
    const std::string f = Tmp("status.txt");
    fs::remove(f);
    EXPECT_EQ(io::Open_Unit(20, f, {io::Open_Status::Old, io::Open_Action::Read}), io::Iostat_Missing);
    EXPECT_FALSE(io::Is_Unit_Open(20));
    ASSERT_EQ(io::Open_Unit(20, f, {io::Open_Status::New, io::Open_Action::Write}), 0);
    std::string r;
    EXPECT_EQ(io::Read_Record(20, r), io::Iostat_Wrong_Action);
    io::Write_Record(20, "first");
    io::Close_Unit(20);
    EXPECT_EQ(io::Open_Unit(20, f, {io::Open_Status::New, io::Open_Action::Write}), io::Iostat_Exists);
    ASSERT_EQ(io::Open_Unit(20, f, {io::Open_Status::Unknown, io::Open_Action::Write, io::Open_Position::Append}), 0);
    io::Write_Record(20, "second");
    io::Close_Unit(20);
    EXPECT_EQ(Slurp(f), "first\nsecond\n");
    EXPECT_EQ(io::Unit_Of_File(f), -1);
}

TEST(Units, RecordPositionsSurviveOtherTransfers)
{
    // Record offsets are counted from the bytes read, not asked of the stream per record: a
    // byte read, a size query or a backspace between records must leave them right.
    const std::string f = Tmp("mixed.txt");
    { std::ofstream(f, std::ios::binary) << "one\ntwo\r\nthree\nfour\n" << std::string("a\0b", 3) << "\nend"; }
    ASSERT_EQ(io::Open_Unit(22, f, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    std::string r;
    ASSERT_EQ(io::Read_Record(22, r), 0);
    std::array<unsigned char, 2> bytes{};
    ASSERT_EQ(io::Read_Bytes(22, bytes), 0);  // "tw"
    ASSERT_EQ(io::Read_Record(22, r), 0);
    EXPECT_EQ(r, "o");
    EXPECT_EQ(io::Bytes_Left(22), 18);
    ASSERT_EQ(io::Read_Record(22, r), 0);
    EXPECT_EQ(r, "three");
    EXPECT_EQ(io::Backspace_Unit(22), 0);
    EXPECT_EQ(io::Backspace_Unit(22), 0);
    ASSERT_EQ(io::Read_Record(22, r), 0);
    EXPECT_EQ(r, "o");
    ASSERT_EQ(io::Read_Record(22, r), 0);
    ASSERT_EQ(io::Read_Record(22, r), 0);
    EXPECT_EQ(r, "four");
    ASSERT_EQ(io::Read_Record(22, r), 0);
    EXPECT_EQ(r, std::string("a\0b", 3));  // a zero byte does not end the record
    ASSERT_EQ(io::Read_Record(22, r), 0);
    EXPECT_EQ(r, "end");
    EXPECT_EQ(io::Backspace_Unit(22), 0);
    ASSERT_EQ(io::Read_Record(22, r), 0);
    EXPECT_EQ(r, "end");
    EXPECT_EQ(io::Read_Record(22, r), io::Iostat_End);
    io::Close_Unit(22);
}

TEST(Units, WrittenRecordsBackspaceToWhereTheyStarted)
{
    // Written records count their own bytes (no position asked per record): after records,
    // text and bytes, and on a file appended to, a backspace must land where the record began.
    const std::string f = Tmp("written.txt");
    { std::ofstream(f, std::ios::binary) << "kept\n"; }
    ASSERT_EQ(io::Open_Unit(23, f, {io::Open_Status::Old, io::Open_Action::Readwrite, io::Open_Position::Append}), 0);
    ASSERT_EQ(io::Write_Record(23, "first"), 0);
    ASSERT_EQ(io::Write_Text(23, "pr"), 0);
    const std::array<unsigned char, 3> bytes{'o', 'm', 'p'};
    ASSERT_EQ(io::Write_Bytes(23, bytes), 0);
    ASSERT_EQ(io::Write_Record(23, "t"), 0);
    ASSERT_EQ(io::Write_Record(23, "last one"), 0);
    EXPECT_EQ(io::Backspace_Unit(23), 0);
    std::string r;
    ASSERT_EQ(io::Read_Record(23, r), 0);
    EXPECT_EQ(r, "last one");
    EXPECT_EQ(io::Backspace_Unit(23), 0);
    EXPECT_EQ(io::Backspace_Unit(23), 0);
    ASSERT_EQ(io::Read_Record(23, r), 0);
    EXPECT_EQ(r, "t");  // a record starts where its own bytes do, after text and bytes before it
    io::Close_Unit(23);
    std::ifstream in(f, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\nfirst\nprompt\nlast one\n");
}

TEST(Units, RecordsBackspaceAndRewind)
{
    const std::string f = Tmp("records.txt");
    { std::ofstream(f, std::ios::binary) << "a 1\r\nb 2\n\nlast"; }
    ASSERT_EQ(io::Open_Unit(21, f, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    EXPECT_EQ(io::Unit_Of_File(f), 21);
    std::string r;
    ASSERT_EQ(io::Read_Record(21, r), 0);
    EXPECT_EQ(r, "a 1");  // carriage return removed
    ASSERT_EQ(io::Read_Record(21, r), 0);
    EXPECT_EQ(r, "b 2");
    EXPECT_EQ(io::Backspace_Unit(21), 0);
    ASSERT_EQ(io::Read_Record(21, r), 0);
    EXPECT_EQ(r, "b 2");
    ASSERT_EQ(io::Read_Record(21, r), 0);
    EXPECT_EQ(r, "");
    ASSERT_EQ(io::Read_Record(21, r), 0);
    EXPECT_EQ(r, "last");  // a last record without line end
    EXPECT_EQ(io::Read_Record(21, r), io::Iostat_End);
    EXPECT_EQ(io::Read_Record(21, r), io::Iostat_End);
    EXPECT_EQ(io::Rewind_Unit(21), 0);
    ASSERT_EQ(io::Read_Record(21, r), 0);
    EXPECT_EQ(r, "a 1");
    io::Close_Unit(21);
    EXPECT_EQ(io::Read_Record(21, r), io::Iostat_Not_Open);
}

TEST(Units, FreeUnitsSkipOpenAndReservedNumbers)
{
    const int first = io::Lowest_Free_Unit();
    EXPECT_GE(first, 1);
    ASSERT_EQ(io::Open_Unit(first, "", {io::Open_Status::Scratch}), 0);
    EXPECT_NE(io::Lowest_Free_Unit(), first);
    io::Write_Record(first, "scratch");
    io::Rewind_Unit(first);
    std::string r;
    ASSERT_EQ(io::Read_Record(first, r), 0);
    EXPECT_EQ(r, "scratch");
    io::Close_Unit(first);
    io::Reserve_Units({first});
    EXPECT_NE(io::Lowest_Free_Unit(), first);
    // The console units are always connected.
    EXPECT_TRUE(io::Is_Unit_Open(io::Console_In));
    EXPECT_TRUE(io::Is_Unit_Open(io::Console_Out));
}

// A directory is never opened as a file; a file that opens but fails on read reports the failure
// once and then stands at its end, so that no loop over its records goes on for ever.
TEST(Units, DirectoriesAndFailingReads)
{
    const std::string folder = Tmp("a_folder");
    fs::create_directories(folder);
    for (const io::Open_Action action : {io::Open_Action::Read, io::Open_Action::Readwrite, io::Open_Action::Write})
        EXPECT_EQ(io::Open_Unit(40, folder, {io::Open_Status::Old, action}), io::Iostat_Open_Failed);
    EXPECT_FALSE(io::Is_Unit_Open(40));

    const std::string failing = Tmp("failing");
    fs::remove(failing);
    fs::create_symlink("/proc/self/mem", failing);
    ASSERT_EQ(io::Open_Unit(40, failing, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    std::string rec = "kept?";
    EXPECT_EQ(io::Read_Record(40, rec), io::Iostat_Read_Failed);
    EXPECT_EQ(io::Read_Record(40, rec), io::Iostat_End);
    EXPECT_EQ(io::Read_Record(40, rec), io::Iostat_End);
    EXPECT_TRUE(rec.empty());
    io::Close_Unit(40);
}

// A file only read whose close fails has lost nothing: no failed write is counted or named.
TEST(Units, FailedCloseOfAFileOnlyReadIsNoFailedWrite)
{
    const std::string name = Tmp("read_only_close");
    std::ofstream(name) << "one line\n";
    io::Clear_Failed_Writes();
    ASSERT_EQ(io::Open_Unit(41, name, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    std::string rec;
    ASSERT_EQ(io::Read_Record(41, rec), 0);
    // The unit's descriptor closed behind it: its flush and close then fail.
    int fd = -1;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(e.path(), ec) == fs::canonical(name)) fd = std::stoi(e.path().filename().string());
    }
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::close(fd), 0);
    io::Flush_All_Units();
    EXPECT_EQ(io::Close_Unit(41), 0);
    EXPECT_TRUE(io::Failed_Writes().empty()) << io::Failed_Writes().front().file;
    EXPECT_TRUE(io::Take_Unnamed_Failed_Writes().empty());
}

// What keeps a file from being read, in words that name it; nothing for a file that reads.
TEST(Units, FileReadingProblems)
{
    const std::string dir = Tmp("problems");
    fs::remove_all(dir);
    fs::create_directories(dir + "/sub");
    fs::create_symlink("/proc/self/mem", dir + "/failing");
    std::ofstream(dir + "/empty");
    std::ofstream(dir + "/text") << "one line\n";
    EXPECT_EQ(io::File_Reading_Problem(dir + "/none"), "The file " + dir + "/none does not exist");
    EXPECT_EQ(io::File_Reading_Problem(dir + "/none", "not there"), "not there");
    EXPECT_EQ(io::File_Reading_Problem(dir + "/sub"), dir + "/sub is a directory, not a file");
    EXPECT_EQ(io::File_Reading_Problem(dir + "/failing"), "The file " + dir + "/failing cannot be read (Input/output error)");
    EXPECT_EQ(io::File_Reading_Problem("/dev/null"), "/dev/null is not a regular file");
    EXPECT_EQ(io::File_Reading_Problem(dir + "/empty  "), "");
    EXPECT_EQ(io::File_Reading_Problem(dir + "/text"), "");
    EXPECT_EQ(io::Nothing_Read_Message(dir + "/empty"), "The file " + dir + "/empty contains nothing");
    EXPECT_EQ(io::Nothing_Read_Message(dir + "/sub"), dir + "/sub is a directory, not a file");
}
