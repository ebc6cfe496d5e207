/*
 * Ties refinement parameters together by letting their codewords carry one parameter number, and
 * shows these ties as trees of relations: a parent with its children, each with a factor. Opening
 * renumbers the codes and scans the codewords into four lists, one for each tab. The edits then
 * change lists, trees and, except for a new relation that has no children yet, the codewords in
 * the job. One shared state holds it all, and its record of shown items must stay in the order of
 * the tree's items. A finish step relies on what its show step left there, so the two belong
 * together.
 */
#include "editor/dialogs/constraint_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "editor/code_cells.h"
#include "editor/engine_reports.h"
#include "editor/dialogs/page_loop.h"
#include "editor/job_files.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/control_file/codewords.h"
#include "resources/lodsen/constraint_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
namespace en = engine;
using en::Job;
using en::Parameter_Place;

namespace {

constexpr std::size_t Label_Length = 50;
constexpr std::size_t Choice_Label_Length = 60;
constexpr std::string_view Factor_Word = "Factor:";

// Both counts are held to the engine's limits, so the walks below stay in range whatever the job
// says.
int Patterns() { return std::clamp<int>(Job().Flags.N_Patterns, 0, en::NPATT); }
int Phases() { return std::clamp<int>(Job().Flags.Nph, 0, en::NPHT); }

// Every codeword of a kind, for one pattern or phase (0: all), with its place, in the order
// the relations are built: "gl" patterns and slots; "xl" phases, atoms and slots; "pa"
// patterns, phases and slots; "nv" phases, vectors and components.
template <typename Visit>
void Walk_Kind(int kind, int only, Visit&& visit)
{
    // The visitor gets the codeword itself and not a copy, so it may change the job in place,
    // together with a place that leads back to it through Codeword_At.
    en::Job_Model& job = Job();
    auto wanted = [&](int n) { return only == 0 || only == n; };
    switch (kind) {
        case 0:
            for (int m = 1; m <= Patterns(); ++m)
                if (wanted(m))
                    for (int s = 1; s <= en::NGL; ++s)
                        visit(job.Globals.Pattern_Par_Code(s, m), Parameter_Place{1, s, 0, 0, 0, m});
            break;
        case 1: {
            // The atoms of all phases lie in one list without gaps. With 3 atoms in phase 1 and 2
            // in phase 2, the phases cover entries 1 to 3 and 4 to 5.
            int first = 1;
            for (int ph = 1; ph <= Phases(); ++ph) {
                // A negative count is taken as none, which gives last = first - 1 and an empty
                // loop; the cap keeps the walk inside the atom list.
                const int last = std::min(first + std::max<int>(job.Phases.Nat(ph), 0) - 1, en::NATS);
                if (wanted(ph))
                    for (int i = first; i <= last; ++i)
                        for (int s = 1; s <= en::NAT_P; ++s)
                            visit(job.Atoms.Atom_Code(i, s), Parameter_Place{2, s, i, 0, ph, 0});
                // Moved on for unwanted phases too, since the start of a later phase depends on
                // all those before it.
                first = last + 1;
            }
            break;
        }
        case 2:
            for (int m = 1; m <= Patterns(); ++m)
                if (wanted(m))
                    for (int ph = 1; ph <= Phases(); ++ph)
                        for (int s = 1; s <= en::MPAR; ++s)
                            visit(job.Phase_Params.Phase_Par_Code(ph, s, m), Parameter_Place{3, s, 0, 0, ph, m});
            break;
        default:
            for (int ph = 1; ph <= Phases(); ++ph)
                if (wanted(ph))
                    for (int v = 1; v <= std::clamp<int>(job.Phases.Nvk(ph), 0, en::N_EQ); ++v)
                        for (int c = 1; c <= 3; ++c)
                            visit(job.Phases.Kvec_Code(ph, v, c), Parameter_Place{4, c, 0, v, ph, 0});
            break;
    }
}

// Every codeword in the order children are listed: per pattern its phase-pattern slots, then
// its globals; then per phase its atoms, then its vectors.
template <typename Visit>
void Walk_For_Children(Visit&& visit)
{
    // Kinds 2 and 0 are narrowed by pattern, 1 and 3 by phase, so the two loops together meet each
    // codeword exactly once.
    for (int m = 1; m <= Patterns(); ++m) {
        Walk_Kind(2, m, visit);
        Walk_Kind(0, m, visit);
    }
    for (int ph = 1; ph <= Phases(); ++ph) {
        Walk_Kind(1, ph, visit);
        Walk_Kind(3, ph, visit);
    }
}

std::string Name_Of_Place(const Parameter_Place& p)
{
    // Starts as 20 blanks, the width that Nampar also gives for a missing name; a place of unknown
    // kind keeps them and so has a blank name.
    std::string name(20, ' ');
    switch (p.kind) {
        case 1: en::Pattern_Parameter_Name(p.slot, p.pattern, name); break;
        case 2: en::Atom_Parameter_Name(p.atom, p.slot, p.phase, name); break;
        case 3: en::Phase_Pattern_Parameter_Name(p.phase, p.slot, p.pattern, name); break;
        case 4: en::Propagation_Vector_Parameter_Name(p.phase, p.vector, p.slot, name); break;
        default: break;
    }
    return name;
}

// Names come padded with blanks from the engine and out of labels, so they are compared only after
// this. A blank text gives an empty one.
std::string Trimmed(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// An item's name: its label before the word "Factor:".
std::string Item_Name(std::string_view label) { return Trimmed(label.substr(0, label.find(Factor_Word))); }

// Only the first two characters count and their case does not, so "GL" finds the entry of "gl".
// The table's own keys are not lowered and have to be in lower case. Without a match the result is
// -1, which callers must test before using it as an index.
int Kind_Of_Key(std::string_view key)
{
    std::string k(key.substr(0, 2));
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < res::Constraint_Kinds.size(); ++i)
        if (res::Constraint_Kinds[i].key.substr(0, 2) == k) return static_cast<int>(i);
    return -1;
}

// Gives -1 for a page that is none of the tabs; the show steps stop there.
int Kind_Of_Page(int page)
{
    for (std::size_t i = 0; i < res::Constraint_Kinds.size(); ++i)
        if (res::Constraint_Kinds[i].page == page) return static_cast<int>(i);
    return -1;
}

// Everything the dialog knows while it is open. In a list, the relation at index i has Number i +
// 1. Item numbers tell parents from children: relation 3 is item 3, and its second child is item
// 3002.
struct Dialog_State {
    std::array<std::vector<Constraint_Relation>, 4> lists;
    std::array<std::vector<int>, 4> shown;  // the item number of each tree item, in the kit's order
    // The most relations a tab may hold, set to the number of refinable parameters when the dialog
    // opens.
    en::Integer capacity = 0;
    // Set by an edit and looked at on OK, where an unchanged job needs no new numbering.
    bool changed = false;
    // Of the relation page being served.
    int relation = 0, item = 0;
    // While adding, these describe the parent of the chosen relation; while modifying, they
    // describe the selected item itself, which may be a child.
    en::Integer parent_number = 0;
    std::string parent_name;
};
Dialog_State& D()
{
    static Dialog_State s;
    return s;
}

// Writes the whole array and not just the used part: relation 4 with 2 children gets 4001 and
// 4002, then zeros. It has to run again whenever the relation's number changes.
void Set_Children_Items(Constraint_Relation& r)
{
    for (int k = 1; k <= Relation_Children_Max; ++k)
        r.Child_Item[static_cast<std::size_t>(k - 1)] = k <= r.N_Children ? r.Number * 1000 + k : 0;
}

bool Any_Vectors()
{
    for (int ph = 1; ph <= Phases(); ++ph)
        if (Job().Phases.Nvk(ph) > 0) return true;
    return false;
}

// The codes numbered as the write numbers them, so a Cancel leaves what a save would write. The
// engine's reason when it refuses the codes, else blank.
std::string Renumber_Codes()
{
    en::Job_Model& job = Job();
    Clear_Engine_Reports();
    // Cleared first, so that the test after the numbering speaks of this run alone.
    job.Error.Read_Error_Code = 0;
    try {
        Number_Codes();
        en::Sync_Codewords();
    } catch (const halvane::program::Program_Stop&) {
        // The engine's stop arrives as an exception. Turning it into a reason lets the dialog show
        // it and go on.
        const std::string reason = Engine_Stop_Reason();
        return reason.empty() ? "The refinement codes could not be numbered" : reason;
    }
    if (job.Error.Read_Error_Code == 0) return {};
    // Joins the engine's error lines into one message. When there are none, a general text stands
    // in, because a blank result would mean success to the caller.
    std::string lines;
    for (int i = 1; i <= job.Error.N_Error_Lines; ++i) lines += (i > 1 ? "\r" : "") + Trimmed(job.Error.Error_Lines(i).value);
    return lines.empty() ? "The refinement codes could not be numbered" : lines;
}

std::string Nampar(en::Integer n)
{
    const auto& names = Job().Refined.NAMPAR;
    // A number outside the table gives a blank name of the usual width in place of a read past its
    // end.
    if (n < 1 || n > names.extent(1)) return std::string(20, ' ');
    return std::string(names(n).value);
}

// One codeword that carries a given parameter number: where it is, and the factor it applies.
struct Sharer {
    Parameter_Place place;
    en::Real multiplier;
};

// One pass over the job: how many codewords carry each number, and each number's codewords in
// the children's order. The relations of every kind are then built from these alone.
struct Code_Index {
    Code_Counts counts;
    std::unordered_map<en::Integer, std::vector<Sharer>> sharers;
};

Code_Index Index_Codes()
{
    Code_Index index;
    index.counts = Count_Code_Numbers();
    Walk_For_Children([&](en::Real& c, const Parameter_Place& p) {
        // Split_Codeword parts a codeword into parameter number and multiplier. Those with number
        // 0 share nothing and stay out of the index.
        en::Integer n = 0;
        en::Real m = 0.0f;
        Split_Codeword(c, n, m);
        if (n != 0) index.sharers[n].push_back({p, m});
    });
    return index;
}

// Rebuilds one tab's list. The first codeword of this kind with a shared number opens the
// relation, and its multiplier stands in the parent's label. The children come from the index over
// all kinds, so a number shared by an atom and a phase parameter shows up on both tabs.
void Build_Relations(int kind, const Code_Index& index)
{
    std::vector<Constraint_Relation>& list = D().lists[static_cast<std::size_t>(kind)];
    list.clear();
    // Numbers that already have a relation in this list, so the other codewords with the same
    // number do not open a second one.
    std::unordered_set<en::Integer> marked;
    Walk_Kind(kind, 0, [&](en::Real& c, const Parameter_Place&) {
        en::Integer n = 0;
        en::Real m = 0.0f;
        Split_Codeword(c, n, m);
        if (n == 0) return;
        const auto it = index.counts.by_number.find(n);
        // One of the codewords is the parent, so three carrying number 7 make a relation with two
        // children. A number carried once gives 0, and a number not found gives -1; neither makes
        // a relation.
        const en::Integer s = (it == index.counts.by_number.end() ? 0 : it->second) - 1;
        // The number is marked only after the range test has passed. More children than
        // Relation_Children_Max would not fit the fixed arrays, so such a number gets no relation.
        if (s < 1 || s > Relation_Children_Max || !marked.insert(n).second) return;
        Constraint_Relation r;
        r.Number = static_cast<en::Integer>(list.size()) + 1;
        const std::string parent = Nampar(n);
        r.Text = Factor_Label(parent, 30, m, Label_Length);
        r.N_Children = s;
        Set_Children_Items(r);
        int k = 0;
        if (const auto sh = index.sharers.find(n); sh != index.sharers.end())
            for (const Sharer& x : sh->second) {
                // Usually one sharer is the parent and drops out by its name below, which leaves
                // s. If no name matches, this stops the writing at the s children that were
                // counted.
                if (k >= s) break;
                const std::string name = Name_Of_Place(x.place);
                if (Trimmed(name) == Trimmed(parent)) continue;
                r.Child_Text[static_cast<std::size_t>(k++)] = Factor_Label(name, 28, x.multiplier, Label_Length);
            }
        list.push_back(std::move(r));
    });
}

// Cuts only the blanks at the end. Those between name and factor stay, as they hold the factor at
// its column.
std::string Shown_Label(const std::string& text)
{
    const std::size_t e = text.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : text.substr(0, e + 1);
}

// The tab's tree cleared and filled from its relations, with the given item selected.
void Fill_Tree(int kind, int select_item)
{
    const res::Constraint_Kind& k = res::Constraint_Kinds[static_cast<std::size_t>(kind)];
    std::vector<int>& shown = D().shown[static_cast<std::size_t>(kind)];
    // Cleared together with the tree, because an entry's position in this vector stands for the
    // kit's number of the item.
    shown.clear();
    kit::WDialogSelect(k.page);
    kit::WDialogClearField(k.tree);
    int select = 0;
    for (const Constraint_Relation& r : D().lists[static_cast<std::size_t>(kind)]) {
        const int top = kit::WDialogInsertTreeViewItem(k.tree, 0, Shown_Label(r.Text));
        // Recorded in the very order of insertion. Relation 1 with two children, followed by
        // relation 2, gives 1, 1001, 1002, 2, so the kit's item 4 is relation 2.
        shown.push_back(r.Number);
        if (r.Number == select_item) select = top;
        for (int c = 1; c <= r.N_Children; ++c) {
            const int child = kit::WDialogInsertTreeViewItem(k.tree, top, Shown_Label(r.Child_Text[static_cast<std::size_t>(c - 1)]));
            shown.push_back(r.Child_Item[static_cast<std::size_t>(c - 1)]);
            if (r.Child_Item[static_cast<std::size_t>(c - 1)] == select_item) select = child;
        }
    }
    // When the wanted item is 0 or no longer exists, the selection is left alone.
    if (select > 0) kit::WDialogPutTreeView(k.tree, select);
}

// The item number and label of the tab's selected tree item; 0 when none is selected.
int Selected_Item(int kind, std::string& label)
{
    const res::Constraint_Kind& k = res::Constraint_Kinds[static_cast<std::size_t>(kind)];
    kit::WDialogSelect(k.page);
    int shown = 0;
    kit::WDialogGetTreeView(k.tree, shown);
    const std::vector<int>& items = D().shown[static_cast<std::size_t>(kind)];
    label.clear();
    // The kit counts items from 1, so the position is turned into an index one lower; no
    // selection, or one outside the record, ends as 0.
    if (shown < 1 || shown > static_cast<int>(items.size())) return 0;
    label = kit::Tree_Label(k.tree, shown);
    return items[static_cast<std::size_t>(shown - 1)];
}

// Dialog 246 offering the chosen entry of the tab's refined names with its present multiplier.
void Offer_Factor(int kind)
{
    const std::vector<std::string>& names = Refined_Names(res::Constraint_Kinds[static_cast<std::size_t>(kind)].key);
    int chosen = 0;
    kit::WDialogGetMenu(res::Choice_Parameter, chosen);
    // Stands when nothing is chosen or the name leads to no codeword.
    en::Real factor = 1.0f;
    if (chosen >= 1 && chosen <= static_cast<int>(names.size()))
        if (const en::Real* c = Codeword_Of_Name(names[static_cast<std::size_t>(chosen - 1)])) {
            // Needed only for the call; the dialog offers the multiplier and leaves the number
            // aside.
            en::Integer n = 0;
            Split_Codeword(*c, n, factor);
        }
    kit::WDialogPutReal(res::Choice_Factor, factor, "(f10.4)");
}

// Fills the menu and puts a factor of 0 that is not meant to stay: each caller sets the real one
// afterwards, so that has to come after this call. An empty list of names selects nothing.
void Load_Choice(int kind, int selected)
{
    kit::Register_Dialogs(res::Constraint_Dialogs);
    kit::WDialogLoad(res::Dialog_Parameter_Choice);
    const std::vector<std::string>& names = Refined_Names(res::Constraint_Kinds[static_cast<std::size_t>(kind)].key);
    kit::WDialogPutMenu(res::Choice_Parameter, names, names.empty() ? 0 : selected);
    kit::WDialogPutReal(res::Choice_Factor, 0.0, "(f10.4)");
}

void Show_Choice()
{
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Dialog 246's loop: on OK, accept(name, factor) gives true when it takes the choice (the
// dialog then closes); a picked entry offers its multiplier when offer is set.
template <typename Accept>
void Serve_Choice(int kind, bool offer, Accept&& accept)
{
    // Has to be the list that Load_Choice put into the menu, because the chosen position is turned
    // back into a name through it.
    const std::vector<std::string>& names = Refined_Names(res::Constraint_Kinds[static_cast<std::size_t>(kind)].key);
    Serve_Page(res::Dialog_Parameter_Choice, [&](int type, const kit::Message& m) {
        if (type == kit::Field_Changed && offer && (m.value1 == res::Choice_Parameter || m.value2 == res::Choice_Parameter)) {
            Offer_Factor(kind);
            return false;
        }
        if (type != kit::Push_Button || m.value1 != 1) return false;
        kit::Clear_Error();
        float factor = 0.0f;
        kit::WDialogGetReal(res::Choice_Factor, factor);
        // A factor that cannot be read keeps the dialog open, and accept is not asked.
        if (!Fields_Read()) return false;
        int chosen = 0;
        kit::WDialogGetMenu(res::Choice_Parameter, chosen);
        // Left empty when nothing is chosen; accept then decides whether the dialog may close.
        const std::string name =
            chosen >= 1 && chosen <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(chosen - 1)] : "";
        return accept(name, factor);
    });
    // Makes the tab's page current again, since the callers go on to work on its tree.
    kit::WDialogSelect(res::Constraint_Kinds[static_cast<std::size_t>(kind)].page);
}

// A factor a codeword can hold: its magnitude below 10, else the multiplier would spill into
// the parameter number.
bool Factor_Fits(en::Real f)
{
    // The limits themselves are shut out: 9.99 and -9.99 pass, 10 and -10 do not.
    if (std::fabs(f) < 10.0f) return true;
    halvane::message_boxes::Error_Message("The factor must lie between -10 and 10");
    return false;
}

// Rebuilds the whole tree, for edits that take items away or cannot relabel one in place.
// Insert_Item does less and suits additions.
void Changed(int kind, int select_item)
{
    D().changed = true;
    Fill_Tree(kind, select_item);
}

// The kit's item of a relation's or child's item number on the tab's tree (0: none); the tab's
// page made current.
int Kit_Item(int kind, int number)
{
    const res::Constraint_Kind& k = res::Constraint_Kinds[static_cast<std::size_t>(kind)];
    kit::WDialogSelect(k.page);
    const std::vector<int>& shown = D().shown[static_cast<std::size_t>(kind)];
    // Searches by item number, since the order in the record is that of insertion and not a sorted
    // one: a child added late stands behind the later relations.
    const auto it = std::find(shown.begin(), shown.end(), number);
    return it == shown.end() ? 0 : static_cast<int>(it - shown.begin()) + 1;
}

// A new item on the tab's tree, placed by place(tree) and selected: the relations' and the other
// items' branches stay as the user left them.
template <typename Place>
void Insert_Item(int kind, int number, Place&& place)
{
    const int tree = res::Constraint_Kinds[static_cast<std::size_t>(kind)].tree;
    const int item = place(tree);
    // Added at the end wherever the item sits in the tree, because the kit's number of a new item
    // follows those already given. After the next Fill_Tree the record is back in tree order.
    D().shown[static_cast<std::size_t>(kind)].push_back(number);
    kit::WDialogPutTreeView(tree, item);
    D().changed = true;
}

// The relation an item number belongs to (0: none).
int Relation_Of(int item) { return item > 1000 ? item / 1000 : item; }

}  // namespace

// Builds a label of fixed length with the factor at a column counted from 1. With column 30 and
// length 50 the text "Factor: " and its 12-place number fill characters 30 to 49. A name that
// reaches the column is overwritten from there on, and Item_Name later finds the name again by the
// word "Factor:".
std::string Factor_Label(std::string_view name, std::size_t column, en::Real factor, std::size_t length)
{
    std::string label(length, ' ');
    label.replace(0, std::min(name.size(), length), name.substr(0, length));
    std::string text = std::string(Factor_Word) + " " + halvane::io::Format("(f12.4)", {factor});
    // Text beyond the label's length is cut, so the label never grows. A column past the end
    // leaves the factor out.
    if (column - 1 < length) label.replace(column - 1, std::min(text.size(), length - (column - 1)), text);
    return label;
}

void Walk_Relation_Kind(int kind, int only, const Codeword_Visit& visit) { Walk_Kind(kind, only, visit); }

void Walk_Relation_Children(const Codeword_Visit& visit) { Walk_For_Children(visit); }

std::string Parameter_Place_Name(const Parameter_Place& place) { return Name_Of_Place(place); }

// Indexes the codewords once and builds the four lists from that. The index is a snapshot: edits
// made later in the dialog update the lists themselves and do not come back here.
void Build_All_Constraint_Relations(en::Integer capacity)
{
    D().capacity = capacity;
    const Code_Index index = Index_Codes();
    for (int kind = 0; kind < 4; ++kind) Build_Relations(kind, index);
}

// Goes from a name back to the codeword in the job, which is how an edit finds what to change from
// a label. The pointer leads into the job itself, so writing through it changes the parameter;
// null means that the name or its place is not valid.
en::Real* Codeword_Of_Name(std::string_view name)
{
    Parameter_Place place;
    en::Integer status = 0;
    en::Decode_Parameter_Name(name, place, status);
    return status == 0 ? Codeword_At(place) : nullptr;
}

// Which flag holds the count depends on Aut. Opening uses the result for the engine's names and as
// the limit of relations on a tab.
en::Integer Refinable_Parameter_Count()
{
    const en::Job_Flags& f = Job().Flags;
    return f.Aut ? f.N_Refined_Params : f.Maximum_Lcode;
}

// The way back from a place that the walks give out. Place kinds run from 1 to 4, one above the
// kinds of Walk_Kind: a pattern's globals are kind 0 there and 1 here. The indexes used are
// checked first, so a damaged place gives null.
en::Real* Codeword_At(const Parameter_Place& p)
{
    en::Job_Model& job = Job();
    switch (p.kind) {
        case 1:
            if (p.pattern >= 1 && p.pattern <= Patterns() && p.slot >= 1 && p.slot <= en::NGL)
                return &job.Globals.Pattern_Par_Code(p.slot, p.pattern);
            break;
        case 2:
            // The atom number counts through all phases, so the phase is not needed to find the
            // codeword.
            if (p.atom >= 1 && p.atom <= en::NATS && p.slot >= 1 && p.slot <= en::NAT_P) return &job.Atoms.Atom_Code(p.atom, p.slot);
            break;
        case 3:
            if (p.phase >= 1 && p.phase <= Phases() && p.pattern >= 1 && p.pattern <= Patterns() && p.slot >= 1 &&
                p.slot <= en::MPAR)
                return &job.Phase_Params.Phase_Par_Code(p.phase, p.slot, p.pattern);
            break;
        case 4:
            if (p.phase >= 1 && p.phase <= Phases() && p.vector >= 1 && p.vector <= en::N_EQ && p.slot >= 1 && p.slot <= 3)
                return &job.Phases.Kvec_Code(p.phase, p.vector, p.slot);
            break;
        default: break;
    }
    return nullptr;
}

// The order counts: the codes are renumbered before anything is counted or named, and the
// relations come last, built from the new numbers and names. On a failure the user has been told,
// the result is false and no relations are built.
bool Open_Constraint_Relations()
{
    Dialog_State& s = D();
    if (const std::string failure = Renumber_Codes(); !failure.empty()) {
        halvane::message_boxes::Error_Message(failure);
        return false;
    }
    s.changed = false;
    const en::Integer n = Refinable_Parameter_Count();
    if (n >= 1) en::Parameter_Names(n);
    if (n < 1) {
        halvane::message_boxes::Error_Message("Nor refinable parameters were found!");
        return false;
    }
    for (const auto& k : res::Constraint_Kinds) List_Refined_Names(k.key);
    Build_All_Constraint_Relations(n);
    return true;
}

// Empties the lists and gives their memory back. The changed flag is left as it is, so
// Constraints_Changed still answers after the dialog has closed.
void Close_Constraint_Relations()
{
    for (auto& l : D().lists) {
        l.clear();
        l.shrink_to_fit();
    }
    for (auto& v : D().shown) v.clear();
    Free_Refined_Names();
}

const std::vector<Constraint_Relation>& Constraint_Relations(std::string_view key)
{
    // An unknown key gets this lasting empty list, so the returned reference is valid in either
    // case.
    static const std::vector<Constraint_Relation> none;
    const int kind = Kind_Of_Key(key);
    return kind < 0 ? none : D().lists[static_cast<std::size_t>(kind)];
}

bool Constraints_Changed() { return D().changed; }

// The same search as Kit_Item, but it starts from a page and leaves the current dialog alone.
int Constraint_Tree_Item(int page, int item)
{
    const int kind = Kind_Of_Page(page);
    if (kind < 0) return 0;
    const std::vector<int>& shown = D().shown[static_cast<std::size_t>(kind)];
    const auto it = std::find(shown.begin(), shown.end(), item);
    return it == shown.end() ? 0 : static_cast<int>(it - shown.begin()) + 1;
}

bool Show_Constraints_Dialog()
{
    if (!Open_Constraint_Relations()) return false;
    kit::Register_Dialogs(res::Constraint_Dialogs);
    kit::WDialogLoad(res::Dialog_Constraints);
    const bool vectors = Any_Vectors();
    for (int kind = 0; kind < 4; ++kind) {
        // Without propagation vectors the fourth tab has nothing to tie; it is disabled and its
        // tree is not filled.
        if (kind == 3 && !vectors) {
            Enable_Tab_If(res::Dialog_Constraints, res::Constraint_Tabs, res::Constraint_Kinds[3].page, false);
            continue;
        }
        Fill_Tree(kind, 0);
    }
    // Fill_Tree makes the tabs' pages current one after another, so the dialog itself has to be
    // chosen again before it is shown.
    kit::WDialogSelect(res::Dialog_Constraints);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    return true;
}

// Answers the buttons until OK succeeds. After changes OK renumbers the codes, and if the engine
// refuses them the reason is shown and the dialog stays open. The lists are freed once the loop
// has ended.
void Serve_Constraints_Dialog()
{
    Serve_Page(res::Dialog_Constraints, [](int kind, const kit::Message& m) {
        if (kind != kit::Push_Button || m.win != res::Dialog_Constraints) return false;
        if (m.value1 == 1) {
            const std::string failure = D().changed ? Renumber_Codes() : std::string();
            if (!failure.empty()) halvane::message_boxes::Error_Message(failure);
            return failure.empty();
        }
        if (m.value1 == res::Constraints_Help) {
            Open_Manual("dialog_constraints.htm");
            return false;
        }
        int page = 0;
        // The four edit buttons sit on the dialog and serve all tabs, so the tab in front decides
        // which list is meant.
        kit::WDialogGetTab(res::Constraint_Tabs, page);
        if (m.value1 == res::Constraint_New) New_Constraint_Relation(page);
        else if (m.value1 == res::Constraint_Add) Add_Constraint(page);
        else if (m.value1 == res::Constraint_Delete) Delete_Constraint(page);
        else if (m.value1 == res::Constraint_Modify) Modify_Constraint(page);
        // An edit may have run a dialog of its own, so the messages and the current dialog are set
        // back for this loop.
        kit::WMessageEnable(kit::Field_Changed, true);
        kit::WDialogSelect(res::Dialog_Constraints);
        return false;
    });
    Close_Constraint_Relations();
}

void Edit_Constraints()
{
    if (Show_Constraints_Dialog()) Serve_Constraints_Dialog();
}

bool Show_New_Constraint_Relation(int page)
{
    const int kind = Kind_Of_Page(page);
    if (kind < 0) return false;
    // Refused before the choice dialog opens, so the finish step can add its relation without
    // another test.
    if (static_cast<en::Integer>(D().lists[static_cast<std::size_t>(kind)].size()) >= D().capacity) {
        halvane::message_boxes::Error_Message("Exceed limits on List Constraints");
        return false;
    }
    Load_Choice(kind, 1);
    // Reads the menu's selection, so it has to follow Load_Choice.
    Offer_Factor(kind);
    Show_Choice();
    return true;
}

// Adds a relation with no children. The job's codewords are not touched here; the tie comes about
// when Finish_Add_Constraint gives a child the parent's number.
void Finish_New_Constraint_Relation(int page)
{
    const int kind = Kind_Of_Page(page);
    std::vector<Constraint_Relation>& list = D().lists[static_cast<std::size_t>(kind)];
    std::string label;
    Serve_Choice(kind, true, [&](const std::string& name, en::Real f) {
        // Nothing chosen closes the dialog with the label still empty, which the test below takes
        // as no relation.
        if (name.empty()) return true;
        label = Factor_Label(name, list.size() > 999 ? 28 : 30, f, Choice_Label_Length);
        return true;
    });
    if (label.empty()) return;
    Constraint_Relation r;
    // Taken before the push, so Number is again the position counted from 1, which the lookups by
    // relation number rely on.
    r.Number = static_cast<en::Integer>(list.size()) + 1;
    r.Text = label.substr(0, Label_Length);
    list.push_back(std::move(r));
    // After the relation before it, as the last top item.
    const int after = Kit_Item(kind, list.back().Number - 1), number = list.back().Number;
    const std::string text = Shown_Label(list.back().Text);
    Insert_Item(kind, number, [&](int tree) {
        return after ? kit::WDialogInsertTreeViewItemAfter(tree, after, text) : kit::WDialogInsertTreeViewItem(tree, 0, text);
    });
}

bool Show_Add_Constraint(int page)
{
    const int kind = Kind_Of_Page(page);
    if (kind < 0) return false;
    Dialog_State& s = D();
    std::string label;
    // A selected child stands for its relation: item 3002 leads to relation 3, so a constraint can
    // be added from any line of the branch.
    const int relation = Relation_Of(Selected_Item(kind, label));
    std::vector<Constraint_Relation>& list = s.lists[static_cast<std::size_t>(kind)];
    if (relation < 1 || relation > static_cast<int>(list.size())) {
        halvane::message_boxes::Error_Message("Not found the Parent");
        return false;
    }
    const Constraint_Relation& r = list[static_cast<std::size_t>(relation - 1)];
    if (r.N_Children >= Relation_Children_Max) {
        halvane::message_boxes::Error_Message("A relation holds at most 50 constraints");
        return false;
    }
    s.relation = relation;
    s.parent_name = Item_Name(r.Text);
    s.parent_number = 0;
    // The stored label is the only link to the parent, so its name is decoded to find the number
    // that the new child must carry.
    if (const en::Real* c = Codeword_Of_Name(s.parent_name)) {
        en::Real m = 0.0f;
        Split_Codeword(*c, s.parent_number, m);
    }
    Load_Choice(kind, 1);
    Offer_Factor(kind);
    Show_Choice();
    return true;
}

void Finish_Add_Constraint(int page)
{
    const int kind = Kind_Of_Page(page);
    Dialog_State& s = D();
    std::string label;
    en::Real factor = 0.0f;
    std::string child;
    Serve_Choice(kind, true, [&](const std::string& name, en::Real f) {
        if (name.empty()) return true;
        if (!Factor_Fits(f)) return false;
        // The stored parent name is already trimmed, so only the menu's name needs it. A parameter
        // tied to itself would be parent and child at once.
        if (Trimmed(name) == s.parent_name) {
            halvane::message_boxes::Error_Message("A parameter cannot be constrained to itself");
            return false;
        }
        child = name;
        factor = f;
        label = Factor_Label(name, 40, f, Choice_Label_Length);
        return true;
    });
    if (label.empty()) return;
    Constraint_Relation& r = s.lists[static_cast<std::size_t>(kind)][static_cast<std::size_t>(s.relation - 1)];
    // The show step has made sure of a free place. The count goes up first and gives the new
    // child's position: the third child of relation 2 is item 2003, at index 2 of the arrays.
    const int n = ++r.N_Children;
    r.Child_Item[static_cast<std::size_t>(n - 1)] = r.Number * 1000 + n;
    r.Child_Text[static_cast<std::size_t>(n - 1)] = label.substr(0, Label_Length);
    // This makes the constraint real: with the parent's number in its codeword, the child follows
    // that parameter, scaled by its factor. The rest only keeps list and tree in step.
    if (en::Real* c = Codeword_Of_Name(child)) *c = Make_Codeword(s.parent_number, factor);
    // The relation's last child.
    const int parent = Kit_Item(kind, r.Number);
    const std::string text = Shown_Label(r.Child_Text[static_cast<std::size_t>(n - 1)]);
    Insert_Item(kind, r.Child_Item[static_cast<std::size_t>(n - 1)],
                [&](int tree) { return kit::WDialogInsertTreeViewItem(tree, parent, text); });
}

bool Show_Modify_Constraint(int page)
{
    const int kind = Kind_Of_Page(page);
    if (kind < 0) return false;
    Dialog_State& s = D();
    std::string label;
    // Kept as an item number and not as the kit's position, because the finish step looks it up
    // again in both the list and the tree.
    s.item = Selected_Item(kind, label);
    if (s.item < 1) return false;
    s.parent_name = Item_Name(label);
    s.parent_number = 0;
    en::Real m = 0.0f;
    if (const en::Real* c = Codeword_Of_Name(s.parent_name)) Split_Codeword(*c, s.parent_number, m);
    const std::vector<std::string>& names = Refined_Names(res::Constraint_Kinds[static_cast<std::size_t>(kind)].key);
    // Finds the item's own name in the menu, so that the dialog shows what is being changed. If it
    // is not there, the first entry shows, but the finish step goes by the stored name all the
    // same.
    int selected = 1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Trimmed(names[i]) == s.parent_name) {
            selected = static_cast<int>(i) + 1;
            break;
        }
    Load_Choice(kind, selected);
    // Has to follow Load_Choice, which puts 0 into this field.
    kit::WDialogPutReal(res::Choice_Factor, m, "(f10.4)");
    // Only the factor may change here, so the menu is locked on the item's name.
    kit::WDialogFieldState(res::Choice_Parameter, kit::Field_Disabled);
    Show_Choice();
    return true;
}

// Changes the factor of one item in three places: its label in the list, its codeword and its line
// in the tree. The parameter number stays the one the show step found, so the tie itself is kept.
void Finish_Modify_Constraint(int page)
{
    const int kind = Kind_Of_Page(page);
    Dialog_State& s = D();
    bool taken = false;
    en::Real factor = 0.0f;
    Serve_Choice(kind, false, [&](const std::string&, en::Real f) {
        if (!Factor_Fits(f)) return false;
        factor = f;
        taken = true;
        return true;
    });
    if (!taken) return;
    const int relation = Relation_Of(s.item);
    std::vector<Constraint_Relation>& list = s.lists[static_cast<std::size_t>(kind)];
    std::string label;
    if (relation >= 1 && relation <= static_cast<int>(list.size())) {
        Constraint_Relation& r = list[static_cast<std::size_t>(relation - 1)];
        // Item 2003 is child 3 of relation 2, whereas an item up to 1000 is the parent itself,
        // marked by k = 0.
        const int k = s.item > 1000 ? s.item % 1000 : 0;
        std::string& text = k == 0 ? r.Text : r.Child_Text[static_cast<std::size_t>(k - 1)];
        // Parents have their factor at column 30 and children at column 28, the same columns as in
        // Build_Relations.
        if (k == 0 || k <= r.N_Children) label = text = Factor_Label(s.parent_name, k == 0 ? 30 : 28, factor, Label_Length);
    }
    if (en::Real* c = Codeword_Of_Name(s.parent_name)) *c = Make_Codeword(s.parent_number, factor);
    // The item takes its new label in place.
    const int item = Kit_Item(kind, s.item);
    // With no line to relabel, the whole tree is filled again from the list.
    if (item == 0 || label.empty()) return Changed(kind, s.item);
    kit::WDialogPutTreeViewLabel(res::Constraint_Kinds[static_cast<std::size_t>(kind)].tree, item, Shown_Label(label));
    s.changed = true;
}

void New_Constraint_Relation(int page)
{
    if (Show_New_Constraint_Relation(page)) Finish_New_Constraint_Relation(page);
}

void Add_Constraint(int page)
{
    if (Show_Add_Constraint(page)) Finish_Add_Constraint(page);
}

void Modify_Constraint(int page)
{
    if (Show_Modify_Constraint(page)) Finish_Modify_Constraint(page);
}

void Delete_Constraint(int page)
{
    const int kind = Kind_Of_Page(page);
    if (kind < 0) return;
    std::string label;
    const int item = Selected_Item(kind, label);
    const int relation = Relation_Of(item);
    std::vector<Constraint_Relation>& list = D().lists[static_cast<std::size_t>(kind)];
    if (relation < 1 || relation > static_cast<int>(list.size())) {
        halvane::message_boxes::Error_Message("Not found the Parent");
        return;
    }
    // Done while the label still names the item, and with the same value whichever relation it
    // belonged to.
    if (en::Real* c = Codeword_Of_Name(Item_Name(label))) *c = 1.0f;
    Constraint_Relation& r = list[static_cast<std::size_t>(relation - 1)];
    const int k = item > 1000 ? item % 1000 : 0;
    const int tree = res::Constraint_Kinds[static_cast<std::size_t>(kind)].tree;
    const int shown = Kit_Item(kind, r.Number);
    // Asked before the edit, because the refill builds the branch anew and its open or closed
    // state would be lost.
    const bool open = shown != 0 && kit::Tree_Expanded(tree, shown);
    int select = 0;
    // A child leaves alone only if another one remains. Deleting the parent or the last child
    // takes the whole relation away, since a parent without children ties nothing.
    if (k >= 1 && r.N_Children >= 2) {
        // Only the texts move up, while the item numbers stay with their positions. Of children A,
        // B and C in relation 1, deleting B puts C at 1002 and clears 1003.
        for (int j = k; j < r.N_Children; ++j)
            r.Child_Text[static_cast<std::size_t>(j - 1)] = r.Child_Text[static_cast<std::size_t>(j)];
        r.Child_Text[static_cast<std::size_t>(r.N_Children - 1)].clear();
        r.Child_Item[static_cast<std::size_t>(r.N_Children - 1)] = 0;
        --r.N_Children;
        select = r.Number;
    } else {
        list.erase(list.begin() + (relation - 1));
        // Closes the gap in the numbers: when relation 2 goes, relation 3 becomes 2 and its child
        // 3001 becomes 2001. Without this, item numbers would lead to the wrong relation.
        for (std::size_t i = static_cast<std::size_t>(relation - 1); i < list.size(); ++i) {
            list[i].Number = static_cast<en::Integer>(i) + 1;
            Set_Children_Items(list[i]);
        }
    }
    // After a whole relation has gone, select is 0 and the refilled tree gets no selection from
    // here.
    Changed(kind, select);
    // A relation that lost a child shows its branch as it was.
    if (const int again = select != 0 ? Kit_Item(kind, select) : 0; again != 0) kit::WDialogExpandTreeViewItem(tree, again, open);
}

}  // namespace bremtok::editor
