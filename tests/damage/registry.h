// The readers of outside files as their fuzz targets name them: each target's opening comment
// says which reader it is for and how a user reaches it (the program, a good fixture, the file
// damaged, the outputs a refusal must leave alone), or why it has no damage table. The one
// damage table runs on every entry, and the architecture's list of readers is made from it.
//
// A target's block, in its opening comment:
//   // Damage table: <the reader, as the architecture lists it>
//   //   run: <program> <arguments>        run in a copy of the fixture folder (build/bin first)
//   //   fixture: <folder under tests/damage/fixtures>
//   //   damage: <the file of that folder the table damages>
//   //   outputs: <files a refused run must leave as they were>   (optional)
//   //   texts: <lines whose words are text, numbers in them too: a title>   (optional)
//   //   flowing: <lines whose values run on into the next: a value left out is found later> (optional)
//   //   optional: <line:n ..., the n-th number of the line, that the format lets a user leave out> (optional)
//   //   kept: defaults   (optional) a settings file, never refused: a damaged line keeps its default
//                    and says so. Each damaged copy is then read, exit 0, with a warning naming
//                    the file, the line and the value (a byte of no text: "not a text file")
//   table: <another target whose table reaches this reader too>   (instead of the five above)
// or
//   // Damage table: none, <why: no file of a user's reaches it>
// Line lists are numbers and ranges: "1 3-5". A target that reads several formats of their own
// gives a block for each, one after the other in the same comment; its table cases are then
// named after the fixture folder's last part (<target>_<folder>), where one block keeps <target>.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace bremtok_test {

struct Reader_Entry {
    std::string target;       // the fuzz target (its file's name without .cpp)
    std::string name;         // the table's name for it: the target, or <target>_<folder> of one of several
    std::string reader;       // what the architecture calls it
    std::string none_reason;  // set for a target with no table
    std::string table;        // a target whose table reaches it
    std::vector<std::string> run;
    std::string fixture, damage;
    std::vector<std::string> outputs;
    std::set<int> texts, flowing;
    std::set<std::pair<int, int>> optional;
    bool kept_defaults = false;  // "kept: defaults": damage is read and told, not refused
    std::vector<std::string> problems;  // what is wrong with the block itself
};

inline std::vector<std::string> Block_Words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

inline std::set<int> Line_List(const std::string& s, std::vector<std::string>& problems)
{
    std::set<int> lines;
    for (const std::string& w : Block_Words(s)) {
        const std::size_t dash = w.find('-');
        try {
            const int a = std::stoi(w.substr(0, dash));
            const int b = dash == std::string::npos ? a : std::stoi(w.substr(dash + 1));
            for (int k = a; k <= b; ++k) lines.insert(k);
        } catch (...) {
            problems.push_back("a line list holds \"" + w + "\"");
        }
    }
    return lines;
}

// The blocks of a target's opening comment, in order (one entry with a problem when it has none).
inline std::vector<Reader_Entry> Parse_Reader_Blocks(const std::string& target, const std::string& source)
{
    std::vector<Reader_Entry> entries;
    std::istringstream in(source);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("//", 0) != 0) {
            if (!entries.empty()) break;
            continue;
        }
        std::string body = line.substr(2);
        const std::string head = " Damage table: ";
        if (body.rfind(head, 0) == 0) {
            inside = true;
            entries.emplace_back();
            Reader_Entry& e = entries.back();
            e.target = e.name = target;
            const std::string rest = body.substr(head.size());
            if (rest.rfind("none, ", 0) == 0) e.none_reason = rest.substr(6);
            else e.reader = rest;
            continue;
        }
        if (!inside) continue;
        if (body.rfind("   ", 0) != 0) {
            inside = false;
            continue;
        }
        const std::size_t colon = body.find(':');
        if (colon == std::string::npos) {
            inside = false;
            continue;
        }
        Reader_Entry& e = entries.back();
        const std::string key = Block_Words(body.substr(0, colon)).empty() ? "" : Block_Words(body.substr(0, colon))[0];
        const std::string value = body.substr(colon + 1);
        if (key == "run") e.run = Block_Words(value);
        else if (key == "fixture") e.fixture = Block_Words(value).empty() ? "" : Block_Words(value)[0];
        else if (key == "damage") e.damage = Block_Words(value).empty() ? "" : Block_Words(value)[0];
        else if (key == "outputs") e.outputs = Block_Words(value);
        else if (key == "texts") e.texts = Line_List(value, e.problems);
        else if (key == "flowing") e.flowing = Line_List(value, e.problems);
        else if (key == "table") e.table = Block_Words(value).empty() ? "" : Block_Words(value)[0];
        else if (key == "kept") {
            std::string words;
            for (const std::string& w : Block_Words(value)) words += (words.empty() ? "" : " ") + w;
            e.kept_defaults = words == "defaults";
            if (!e.kept_defaults) e.problems.push_back("kept is \"" + words + "\", not \"defaults\"");
        }
        else if (key == "optional") {
            for (const std::string& w : Block_Words(value)) {
                const std::size_t c = w.find(':');
                try {
                    e.optional.insert({std::stoi(w.substr(0, c)), std::stoi(w.substr(c + 1))});
                } catch (...) {
                    e.problems.push_back("an optional value is \"" + w + "\"");
                }
            }
        } else {
            inside = false;
        }
    }
    if (entries.empty()) {
        entries.emplace_back();
        entries.back().target = entries.back().name = target;
        entries.back().problems.push_back("no \"Damage table:\" block in its opening comment");
        return entries;
    }
    for (Reader_Entry& e : entries)
        if (e.none_reason.empty() && e.table.empty() && (e.run.empty() || e.fixture.empty() || e.damage.empty()))
            e.problems.push_back("its block needs run, fixture and damage (or table, or none)");
    if (entries.size() > 1)
        for (Reader_Entry& e : entries) {
            if (e.fixture.empty()) {
                e.problems.push_back("one of several blocks names no fixture");
                continue;
            }
            std::string part = e.fixture.substr(e.fixture.find_last_of('/') + 1);
            for (char& c : part)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            e.name = target + "_" + part;
        }
    return entries;
}

// The first block of a target (the only one of most).
inline Reader_Entry Parse_Reader_Block(const std::string& target, const std::string& source)
{
    return Parse_Reader_Blocks(target, source).front();
}

// Every fuzz target of the source tree, with its blocks.
inline std::vector<Reader_Entry> Reader_Registry(const std::filesystem::path& source_dir)
{
    std::vector<Reader_Entry> entries;
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(source_dir / "fuzz"))
        if (f.path().extension() == ".cpp" && f.path().stem() != "replay_main") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        for (Reader_Entry& e : Parse_Reader_Blocks(f.stem().string(), text.str())) entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace bremtok_test
