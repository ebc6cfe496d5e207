// The example of every reference page docs/programs/<program>.md run as its page says: the page
// names its example folder ("<!-- example: FOLDER -->"), shows its files (fenced blocks whose info
// string ends "file=NAME": the folder's files after the run, to the character), the command (a
// block "sh run") and what the run writes ("<!-- expect: FILE: TEXT -->", FILE "console" for
// what it prints); the command runs in a copy of the folder, ends 0 and writes each text.
// A command may read its standard input from a file of the folder ("Keltam < session.txt").
// A window program's page names instead the walk that runs its example under Xvfb
// ("<!-- window: PROGRAM -->", a case of tests/examples/xvfb/run_window_example.sh starting it on
// the page's example folder, or in an empty one for the folder "none": a program that reads no
// file, or makes its own).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/page_blocks.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string>& Programs()
{
    static const std::map<std::string, std::string> p = {
        {"Propfind", BREMTOK_PROG_PROPFIND}, {"fourier", BREMTOK_PROG_FOURIER}, {"Normix", BREMTOK_PROG_NORMIX},
        {"Bodygen", BREMTOK_PROG_BODYGEN},   {"Linkval", BREMTOK_PROG_LINKVAL}, {"Phasemill", BREMTOK_PROG_PHASEMILL},
        {"Castplate", BREMTOK_PROG_CASTPLATE}, {"Modegen", BREMTOK_PROG_MODEGEN}, {"Pairdist", BREMTOK_PROG_PAIRDIST},
        {"Heatwalk", BREMTOK_PROG_HEATWALK}, {"Layerfit", BREMTOK_PROG_LAYERFIT}, {"brk2k", BREMTOK_BRK2K},
        {"Keltam", BREMTOK_PROG_KELTAM},     {"Pullscan", BREMTOK_PROG_PULLSCAN}, {"Shubdex", BREMTOK_PROG_SHUBDEX}};
    return p;
}

struct Page_Example {
    std::string folder;
    std::map<std::string, std::string> files;                 // name -> text as the page shows it
    std::vector<std::string> command;                          // words
    std::string input;                                         // the file after "<"
    std::vector<std::pair<std::string, std::string>> expects;  // file, text
    std::string window;                                        // the program of a window walk
};

Page_Example Example_Of(const std::string& page)
{
    Page_Example e;
    std::smatch m;
    if (std::regex_search(page, m, std::regex(R"(<!-- example: (\S+) -->)"))) e.folder = m[1];
    if (std::regex_search(page, m, std::regex(R"(<!-- window: (\S+) -->)"))) e.window = m[1];
    for (const bremtok_test::Page_Block& b : bremtok_test::Fenced_Blocks(page)) {
        if (const std::string file = bremtok_test::Info_Value(b.info, "file"); !file.empty()) e.files[file] = b.text;
        if (b.info == "sh run" && e.command.empty()) {
            std::istringstream words(b.text.substr(0, b.text.find('\n')));
            for (std::string w; words >> w;)
                if (w == "<") words >> e.input;
                else e.command.push_back(w);
        }
    }
    const std::regex expect(R"(<!-- expect: (\S+): ([^\n]*?) -->)");
    for (std::sregex_iterator it(page.begin(), page.end(), expect), end; it != end; ++it)
        e.expects.emplace_back((*it)[1].str(), (*it)[2].str());
    return e;
}

}  // namespace

TEST(ProgramPages, EachPageRunsItsExample)
{
    const fs::path pages = fs::path(BREMTOK_SOURCE) / "docs" / "programs";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(pages)) {
        if (entry.path().extension() != ".md") continue;
        ++count;
        const std::string name = entry.path().filename().string();
        const Page_Example e = Example_Of(bremtok_test::Read_File(entry.path()));
        ASSERT_FALSE(e.folder.empty()) << name;
        const bool no_folder = e.folder == "none";
        ASSERT_TRUE(!no_folder || !e.window.empty()) << name << ": a command runs in an example folder";
        ASSERT_FALSE(!no_folder && e.files.empty() && e.expects.empty()) << name;
        if (!e.window.empty()) {
            // The walk's case of the program starts it on the page's example, in a copy of its folder.
            const std::string walk = bremtok_test::Read_File(fs::path(BREMTOK_SOURCE) / "tests/examples/xvfb/run_window_example.sh");
            const std::size_t at = walk.find("\n  " + e.window + ")\n");
            ASSERT_NE(at, std::string::npos) << name << ": no walk of " << e.window;
            const std::string body = walk.substr(at, walk.find(";;", at) - at);
            if (no_folder) EXPECT_EQ(body.find("copy_example"), std::string::npos) << name << "\n" << body;
            else EXPECT_NE(body.find("copy_example " + e.folder), std::string::npos) << name << "\n" << body;
            for (const auto& [file, text] : e.files)
                EXPECT_EQ(text, bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / e.folder / file))
                    << name << ": " << file << " differs from the example's";
            continue;
        }
        ASSERT_GE(e.command.size(), 1u) << name;
        ASSERT_FALSE(e.expects.empty()) << name;
        ASSERT_TRUE(Programs().count(e.command[0])) << name << ": " << e.command[0];

        const fs::path dir = bremtok_test::Fresh_Dir("program_pages", entry.path().stem().string());
        // The folder as a user copies it, its data folders too.
        for (const auto& f : fs::directory_iterator(fs::path(BREMTOK_EXAMPLES) / e.folder))
            if (f.path().filename() != "README.md") fs::copy(f.path(), dir / f.path().filename(), fs::copy_options::recursive);
        for (const auto& f : fs::recursive_directory_iterator(dir))
            fs::permissions(f.path(), fs::perms::owner_write, fs::perm_options::add);
        std::vector<std::string> words = e.command;
        words[0] = Programs().at(words[0]);
        bremtok_test::Process_Options o;
        o.directory = dir.string();
        o.env["BREMTOK"] = std::nullopt;
        if (!e.input.empty()) o.input = bremtok_test::Read_File(dir / e.input);
        const bremtok_test::Process_Result r = bremtok_test::Run_Process(words, o);
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
        for (const auto& [file, text] : e.files)
            EXPECT_EQ(text, bremtok_test::Read_File(dir / file)) << name << ": " << file << " differs from the example's";
        for (const auto& [file, text] : e.expects) {
            const std::string written = file == "console" ? r.out : bremtok_test::Read_File(dir / file);
            EXPECT_NE(written.find(text), std::string::npos) << name << ": " << file << ": " << text;
        }
    }
    EXPECT_GE(count, 6);
}
