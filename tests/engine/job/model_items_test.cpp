// The registry of slot-indexed tables: every table of the job model's declaration that has a
// pattern, phase or atom index (or is a dynamic pattern or phase table) is registered or listed
// as excluded, each registered axis runs over the slots it claims, and Move_Slots is overlap-safe.
#include "refinement/engine/job/model_items.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;

namespace {

struct Declared {
    std::string name;  // member.field
    // The braced extents as written in the header, or empty for a table declared without them,
    // which is sized at run time.
    std::string dims;
    // What follows the declaration on its line. The coverage test searches it for slot words when
    // dims is empty.
    std::string comment;
};

// The tables declared in the job model's header, named by the Job_Model member that holds them.
std::vector<Declared> Declared_Tables()
{
    // The header is parsed as text, so a table added there is picked up without being listed in
    // this test.
    std::ifstream in(std::string(BREMTOK_SOURCE) + "/refinement/engine/job/job_model.h");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string src = ss.str();
    std::map<std::string, std::string> member;  // record type -> member name in Job_Model
    // The text is split here: the records with their tables come before Job_Model, and the members
    // that hold those records come after.
    const std::size_t whole = src.find("struct Job_Model {");
    std::istringstream body(src.substr(whole));
    std::string line;
    // A member line such as "Phase_Setup Phases;" gives member["Phase_Setup"] = "Phases", which
    // turns a record type into the first half of a registry name.
    const std::regex member_re(R"(^\s+(\w+) (\w+);)");
    std::smatch mm;
    while (std::getline(body, line))
        if (std::regex_search(line, mm, member_re)) member[mm[1]] = mm[2];

    std::vector<Declared> out;
    std::istringstream lines(src.substr(0, whole));
    std::string record;
    const std::regex struct_re(R"(^struct (\w+) \{)");
    // A table is seen only when its declaration stands on one line. Group 1 is the list of names
    // with their extents, group 2 the text after the last semicolon.
    const std::regex table_re(R"(^\s*(?:Rare_)?Table<.+?, \d> (.*);(.*)$)");
    // One name with optional extents, where braces may nest one level. From "A{2, {0, NPATT}}, B"
    // it yields A with "{2, {0, NPATT}}" and B with empty extents; the words inside the braces are
    // not taken for names.
    const std::regex one_re(R"((\w+)(\{(?:[^{}]|\{[^{}]*\})*\})?)");
    while (std::getline(lines, line)) {
        if (std::regex_search(line, mm, struct_re)) {
            record = mm[1];
            continue;
        }
        // Tables of a record that Job_Model does not hold directly are passed over, since they
        // have no member name to be registered under.
        if (!std::regex_match(line, mm, table_re) || !member.count(record)) continue;
        const std::string list = mm[1], comment = mm[2];
        for (auto it = std::sregex_iterator(list.begin(), list.end(), one_re); it != std::sregex_iterator(); ++it) {
            if ((*it)[1].str().empty()) continue;
            out.push_back({member[record] + "." + (*it)[1].str(), (*it)[2].str(), comment});
        }
    }
    return out;
}

// Matches whole words only, so a longer identifier that merely contains NPHT does not count as a
// phase index.
bool Has_Token(const std::string& s, const std::string& token) { return std::regex_search(s, std::regex("\\b" + token + "\\b")); }

bool Excluded(const std::string& name)
{
    for (const Excluded_Item& e : Excluded_Items()) {
        const std::string n(e.name);
        if (n == name) return true;
        // An entry ending in '*' excludes the names that begin with the part before it. The size
        // test keeps a lone "*" from matching everything.
        if (n.size() > 1 && n.back() == '*' && name.rfind(n.substr(0, n.size() - 1), 0) == 0) return true;
    }
    return false;
}

}  // namespace

// Works in both directions: a slot-indexed table must be in exactly one of the two lists, and a
// listed name must still exist in the header, so renaming a table there fails here until the lists
// follow.
TEST(ModelItems, EverySlotIndexedTableIsRegisteredOrExcluded)
{
    const std::vector<Declared> tables = Declared_Tables();
    // Without this floor, a change of layout that the patterns no longer match would leave the
    // loop nothing to check and the test would pass empty.
    ASSERT_GT(tables.size(), 200u);
    std::set<std::string> declared;
    int checked = 0;
    for (const Declared& d : tables) {
        declared.insert(d.name);
        const bool slot_indexed = Has_Token(d.dims, "NPATT") || Has_Token(d.dims, "NPHT") || Has_Token(d.dims, "NATS");
        // A dynamic table has no extents to read, so its owner or the words of its header comment
        // decide. Those comments are therefore part of the check: rewording one can drop its table
        // from it.
        const bool dynamic_slots = d.dims.empty() && (d.name.rfind("Points.", 0) == 0 || d.name.rfind("Reflections.", 0) == 0 ||
                                                      Has_Token(d.comment, "NPATT") || Has_Token(d.comment, "NPHT") ||
                                                      Has_Token(d.comment, "phases") || Has_Token(d.comment, "pattern") ||
                                                      Has_Token(d.comment, "N_Patterns"));
        if (!slot_indexed && !dynamic_slots) continue;
        ++checked;
        const bool registered = Find_Model_Item(d.name) != nullptr;
        EXPECT_TRUE(registered != Excluded(d.name)) << d.name << (registered ? " is registered and excluded" : " is neither registered nor excluded");
    }
    EXPECT_GT(checked, 280);  // every table of the declaration with a slot index, the dynamic ones too
    for (const Model_Item& it : Model_Items()) EXPECT_TRUE(declared.count(std::string(it.name))) << it.name << " is not a table";
    for (const Excluded_Item& e : Excluded_Items()) {
        // A wildcard stands for a family of names and cannot be looked up as a single table.
        if (e.name.back() == '*') continue;
        EXPECT_TRUE(declared.count(std::string(e.name))) << e.name << " is not a table";
    }
}

TEST(ModelItems, AxesRunOverTheirSlots)
{
    Job_Model& m = New_Job_Model();
    // The sizes must be set before Allocate_Job_Arrays, which makes the dynamic tables from them.
    // Small values keep the arrays small, and the 3 patterns come back below as the upper bound of
    // the resized axes.
    m.Dimensions.MaxPOINT = 5;
    m.Dimensions.MaxREFLX = 4;
    m.Dimensions.MaxPARAM = 2;
    m.Dimensions.MaxOVERL = 2;
    m.Flags.N_Patterns = 3;
    Allocate_Job_Arrays();
    std::set<std::string> names;
    int last_step = 0;
    for (const Model_Item& it : Model_Items()) {
        EXPECT_TRUE(names.insert(std::string(it.name)).second) << it.name << " twice";
        ASSERT_FALSE(it.axes.empty()) << it.name;
        EXPECT_LE(it.axes.size(), 2u) << it.name;
        EXPECT_GT(it.element_bytes, 0u) << it.name;
        // Items with a phase or atom axis carry a positive step, which must rise strictly in
        // registry order. The others have a pattern axis alone.
        if (it.step > 0) {
            EXPECT_GT(it.step, last_step) << it.name;
            last_step = it.step;
            EXPECT_TRUE(it.axis(Slot_Kind::Phase) || it.axis(Slot_Kind::Atom)) << it.name;
        } else {
            EXPECT_TRUE(it.axis(Slot_Kind::Pattern) && !it.axis(Slot_Kind::Phase) && !it.axis(Slot_Kind::Atom)) << it.name;
        }
        // Only a dynamic table may still be without storage here; it has no bounds to compare.
        if (!it.allocated(m)) {
            EXPECT_TRUE(it.dynamic) << it.name;
            continue;
        }
        for (const Slot_Axis& a : it.axes) {
            ASSERT_LE(a.dim, it.rank) << it.name;
            const Bounds b = it.bounds(m, a.dim);
            // Resized and dynamic axes follow the job's sizes, not the fixed slot limits, so the
            // comparison below is for fixed tables only.
            if (it.resize != Resize_Rule::None) continue;
            if (it.dynamic) continue;
            const Index want = a.kind == Slot_Kind::Pattern ? NPATT : a.kind == Slot_Kind::Phase ? NPHT : NATS;
            EXPECT_EQ(b.upper, want) << it.name << " index " << a.dim;
            // Data_File_Name has an additional slot 0 ahead of its patterns; the other fixed axes
            // must start at 1.
            EXPECT_EQ(b.lower, a.kind == Slot_Kind::Pattern && it.name == "Patterns.Data_File_Name" ? 0 : 1) << it.name;
        }
        if (it.resize != Resize_Rule::None) {
            const Bounds b = it.bounds(m, it.axis(Slot_Kind::Pattern)->dim);
            EXPECT_EQ(b.upper, 3) << it.name;
        }
    }
    // The resize owns the thirty-one point and reflection arrays, the weights and the magnetic vectors.
    int owned = 0;
    for (const Model_Item& it : Model_Items()) owned += it.resize != Resize_Rule::None;
    EXPECT_EQ(owned, 33);
    EXPECT_EQ(Find_Model_Item("Points.Y")->resize, Resize_Rule::At_Least_Two);
    EXPECT_EQ(Find_Model_Item("Phases.Time_Rev")->bounds(m, 2).upper, N_EQ + 1);
    EXPECT_EQ(Find_Model_Item("Atoms.Mod_Vector_Used")->bounds(m, 2).lower, 0);
    EXPECT_EQ(Find_Model_Item("Bragg_Statistics.R_Bragg")->axis(Slot_Kind::Phase)->dim, 2);
}

// Moves along the middle index of a (2, 6, 3) table: down and up, overlapping, cut at the end.
TEST(ModelItems, MoveSlotsIsOverlapSafe)
{
    New_Job_Model();
    Job_Model& m = Job();
    const Model_Item& it = *Find_Model_Item("Phases.Saved_Cell_Limits");  // (2, 6, NPHT), phase last
    auto& t = m.Phases.Saved_Cell_Limits;
    // Each value spells out its own position: t(1, 2, 3) is 100*3 + 10*2 + 1 = 321, so a misplaced
    // element shows where it came from.
    const auto fill = [&] {
        for (int p = 1; p <= NPHT; ++p)
            for (int j = 1; j <= 6; ++j)
                for (int i = 1; i <= 2; ++i) t(i, j, p) = static_cast<float>(100 * p + 10 * j + i);
    };
    struct Case {
        Index from, to, count;
        std::vector<int> source;  // phase slot whose values each slot holds afterwards (1..6 shown)
    };
    // In the first case slots 3 to 6 land in 2 to 5 and slot 6 stays. In the second, slot 4 is
    // both source and target: copying from the low end would overwrite it before it is read, and
    // slot 6 would end with the values of slot 2 instead of 4.
    const std::vector<Case> cases = {
        {3, 2, 4, {1, 3, 4, 5, 6, 6}},  // down: the last slot keeps its duplicate
        {2, 4, 3, {1, 2, 3, 2, 3, 4}},  // up over itself
        {1, 5, 1, {1, 2, 3, 4, 1, 6}},
        {15, 14, 9, {1, 2, 3, 4, 5, 6}},  // cut at slot 16
        {4, 4, 3, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        // The table is refilled for each case, because the expected sources assume that every slot
        // starts with its own values.
        fill();
        it.move(m, 3, c.from, c.to, c.count);
        for (int p = 1; p <= 6; ++p)
            for (int j = 1; j <= 6; ++j)
                for (int i = 1; i <= 2; ++i)
                    EXPECT_EQ(t(i, j, p), static_cast<float>(100 * c.source[p - 1] + 10 * j + i))
                        << c.from << "->" << c.to << " slot " << p;
    }
    // The loop above looks at slots 1 to 6 only, so the cut move is repeated here to see its
    // effect. Of the nine slots asked for, only 15 and 16 exist: they move to 14 and 15, and 16
    // keeps its values.
    fill();
    it.move(m, 3, 15, 14, 9);
    EXPECT_EQ(t(1, 1, 14), 1511.0f);
    EXPECT_EQ(t(1, 1, 15), 1611.0f);
    EXPECT_EQ(t(1, 1, 16), 1611.0f);
}
