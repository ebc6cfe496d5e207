// brk2k as a process on files it cannot open as it would like: each message names the file and
// the system's reason, and a read-only control file is still read by a job that keeps it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

// The shipped examples are read or copied from here, never changed; each case works on files in a
// folder of its own.
const fs::path Example = fs::path(BREMTOK_EXAMPLES) / "nacl";
const fs::path Fep21c = fs::path(BREMTOK_EXAMPLES) / "fep21c";

// The shipped NaCl control file with its Pcr flag (1 rewrites it in place, 0 leaves it).
std::string Control_File(int pcr)
{
    std::string text = Read_File(Example / "nacl.pcr");
    const std::string flags = "   0   0   1   0   1   0   4   0   0   1  10  -1";
    // The fields are four characters wide, so offset 19 (5 x 4 - 1) is the last character of the
    // fifth one, the 1 that the digit of pcr replaces. The width stays the same only for a pcr of
    // 0 to 9.
    const std::size_t at = text.find(flags);
    EXPECT_NE(at, std::string::npos);
    // EXPECT_NE lets the function go on after a failure, and npos + 19 would wrap round to 18 and
    // overwrite an unrelated character, hence the second test.
    if (at != std::string::npos) text[at + 19] = static_cast<char>('0' + pcr);
    return text;
}

// Permissions bind a user, not root: as root the program runs as nobody.
std::vector<std::string> As_A_User()
{
    // An empty list means no prefix: the caller appends the program and its arguments to whatever
    // is returned here.
    if (geteuid() != 0) return {};
    // The supplementary groups go too, so that none of root's groups still opens a file through
    // its group permissions.
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// The x and y of each point of the shipped pattern, without its heading.
std::string Two_Columns()
{
    std::string out;
    std::size_t line = 0, at = 0;
    const std::string dat = Read_File(Example / "nacl.dat");
    while (at < dat.size()) {
        const std::size_t end = dat.find('\n', at);
        // The last line may lack its newline: the rest of the text is then taken, and the next
        // statement ends the loop.
        const std::string l = dat.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? dat.size() : end + 1;
        if (++line <= 6) continue;
        float x = 0, y = 0;
        // Cutting at the last blank removes the third column: "   20.200        -3      1.732"
        // keeps 20.200 and -3. Lines that do not begin with two numbers are left out.
        if (std::sscanf(l.c_str(), "%f %f", &x, &y) == 2) out += l.substr(0, l.find_last_of(' ')) + "\n";
    }
    return out;
}

struct Expect {
    const char* where;  // "out", "err" or a file of the folder
    std::string text;
};

// One row of the table below. The folder's permissions come last and have a default, so a row
// names them only when the folder itself is what stops the program.
struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // the folder's files and their permissions
    std::vector<std::string> words;
    int status;
    std::vector<Expect> expect;
    fs::perms folder = fs::perms::all;
};

void Control(const fs::path& dir, int pcr, fs::perms perms)
{
    Write_File(dir / "nacl.pcr", Control_File(pcr));
    // Set after the writing, since an ordinary user could not write to a file already made
    // read-only. The given permissions replace the old ones, they are not added to them.
    fs::permissions(dir / "nacl.pcr", perms);
}

}  // namespace

TEST(Brk2kFileMessages, EachNamesTheFileAndTheReason)
{
    // Root passes the permission checks, so without setpriv the cases that expect "Permission
    // denied" would fail.
    if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
    using fs::perms;
    const perms read_only = perms::owner_read | perms::group_read | perms::others_read;
    // The write permission for others matters when the test runs as root: the program is then
    // neither the owner nor in the group of the files.
    const perms writable = read_only | perms::owner_write | perms::group_write | perms::others_write;
    auto with_data = [](const fs::path& dir) { fs::copy_file(Example / "nacl.dat", dir / "nacl.dat"); };
    const Case cases[] = {
        {"a read-only control file of a job that keeps it",
         [&](const fs::path& d) { Control(d, 0, read_only); with_data(d); }, {"nacl"}, 0,
         {{"out", " => END"}}},
        {"a read-only control file of a job that rewrites it",
         [&](const fs::path& d) { Control(d, 1, read_only); with_data(d); }, {"nacl"}, 1,
         {{"out", "The refined control file was not written: Error opening file: nacl.pcr (cannot replace it: "
                  "Permission denied)"},
          {"nacl.sum", " => Error opening file: nacl.pcr (cannot replace it: Permission denied)"},
          {"nacl.sum", " => The refined parameters have not been saved"}}},
        {"a control file nobody may read", [&](const fs::path& d) { Control(d, 1, perms::none); with_data(d); },
         {"nacl"}, 1, {{"out", " => Error opening file: nacl.pcr Unit: 1 (Permission denied)\n"}}},
        {"a missing control file", [](const fs::path&) {}, {"nacl"}, 1,
         {{"out", " => Error opening file: nacl.pcr Unit: 1 (No such file or directory)\n"}}},
        {"a read-only folder", [&](const fs::path& d) { Control(d, 1, writable); with_data(d); }, {"nacl"}, 1,
         {{"err", "Cannot open unit 7, file 'nacl.out': Permission denied\n"}}, perms::owner_read | perms::owner_exec |
                                                                                 perms::group_read | perms::group_exec |
                                                                                 perms::others_read | perms::others_exec},
        {"a misspelt data file", [&](const fs::path& d) { Control(d, 1, writable); with_data(d); },
         {"nacl", "nalc.dat"}, 1,
         {{"out", " => The data file of pattern 1 does not exist: nalc.dat (nor nalc.uxd, nalc.acq, nalc.csv, nalc.udf, "
                  "nalc.jcp or nalc.xrdml)\n"},
          {"nacl.sum", " => The data file of pattern 1 does not exist: nalc.dat"}}},
        {"a data file nobody may read",
         [&](const fs::path& d) {
             Control(d, 1, writable);
             with_data(d);
             // The control file stays readable and writable, so only the data file can stop this
             // run.
             fs::permissions(d / "nacl.dat", perms::none);
         },
         {"nacl"}, 1,
         {{"out", " => The data file of pattern 1 cannot be read: The file nacl.dat cannot be opened (Permission denied)\n"}}},
        {"a data file that is a folder", [&](const fs::path& d) { Control(d, 1, writable); fs::create_directory(d / "nacl.dat"); },
         {"nacl"}, 1, {{"out", " => The data file of pattern 1 cannot be read: nacl.dat is a directory, not a file\n"}}},
        // The integrated intensities of a job, under each name it looks for them by.
        {"a missing file of integrated intensities", [](const fs::path& d) { fs::copy_file(Fep21c / "fep21c_sa.pcr", d / "fep21c_sa.pcr"); },
         {"fep21c_sa"}, 1,
         {{"out", " => The reflection file of phase 1 does not exist: fep21c_sa (nor fep21c_sa.int, hkl1.hkl or "
                  "fep21c_sa1.int)\n"}}},
        {"a file of integrated intensities nobody may read",
         [](const fs::path& d) {
             // The intensities lie under the last of the names listed in the case above, so the
             // program has to get that far and then report the file as unreadable, not as missing.
             for (const char* f : {"fep21c_sa.pcr", "fep21c_sa1.int"}) fs::copy_file(Fep21c / f, d / f);
             fs::permissions(d / "fep21c_sa1.int", perms::none);
         },
         {"fep21c_sa"}, 1,
         {{"out", " => The reflection file of phase 1 cannot be read: The file fep21c_sa1.int cannot be opened "
                  "(Permission denied)\n"}}},
        {"a data file of points alone read with a heading of six lines",
         [&](const fs::path& d) { Control(d, 1, writable); Write_File(d / "nacl.xy", Two_Columns()); },
         {"nacl", "nacl.xy"}, 0,
         {{"nacl.out", " -> Skipped as comments, although they read as data points: lines 1 to 6 of nacl.xy\n"},
          {"nacl.out", "2Thmin:      20.120001"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = bremtok_test::Fresh_Dir("brk2k_file_messages", c.what);
        c.make(dir);
        // Empty for the cases without a nacl.pcr, which turns off the comparison at the end of the
        // loop.
        const std::string before = fs::exists(dir / "nacl.pcr") ? Read_File(dir / "nacl.pcr") : std::string();
        // Only now, because make has to create files in the folder. With the default, a program
        // running as nobody can write its output there.
        fs::permissions(dir, c.folder);
        std::vector<std::string> argv = As_A_User();
        argv.push_back(BREMTOK_BRK2K);
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        Process_Options o;
        o.directory = dir.string();
        o.env["BREMTOK"] = std::nullopt;
        const Process_Result r = Run_Process(argv, o);
        // Given back before the checks: an ordinary user could not delete files from a folder
        // without write permission.
        fs::permissions(dir, perms::all);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        for (const Expect& e : c.expect) {
            // As a std::string, so that == below compares the characters and not two pointers.
            const std::string where = e.where;
            const std::string text = where == "out" ? r.out : where == "err" ? r.err : Read_File(dir / where);
            // The text may stand anywhere in the output; where it ends in a newline, nothing may
            // follow the reason on that line.
            EXPECT_TRUE(Has(text, e.text)) << where << " lacks \"" << e.text << "\":\n" << text;
        }
        if (c.folder != perms::all) {
            // The run stopped at nacl.out, so the other output files must not be there either.
            EXPECT_FALSE(fs::exists(dir / "nacl.sum"));
            EXPECT_FALSE(fs::exists(dir / "nacl.prf"));
        }
        // A control file the job may not replace is left as it was.
        if (!before.empty() && (fs::status(dir / "nacl.pcr").permissions() & perms::owner_write) == perms::none) {
            // Needed for the control file made with no permissions at all, which its owner could
            // not read back otherwise.
            fs::permissions(dir / "nacl.pcr", perms::owner_all);
            EXPECT_EQ(Read_File(dir / "nacl.pcr"), before);
        }
    }
}
