// The structure file (.vsr, also .kvf) read into the viewer: cell, group, atoms, bond rules,
// polyhedra, box, view and the magnetic block, keyword by keyword as each line names them (a
// keyword is a whole word of the line; a TITLE line's text is no keyword), every value through
// the reading layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/error_pair.h"
#include "halvane/crystal/cell_type.h"
#include "viewer/quaternions.h"

namespace bremtok::vistrom {

// The reader's pair: set by each refused line (the last one's message is kept), cleared at a read.
extern bool VSR_Error;
extern halvane::Error_Message VSR_Error_Message;

// Buffer limits of one file: operators (a centric lattice's doubling included), generators,
// moment operators per operator, propagation vectors, components per magnetic atom.
inline constexpr int Max_VSR_Operators = 384;
inline constexpr int Max_VSR_Msym = 24;
inline constexpr int Max_VSR_Vectors = 24;
inline constexpr int Max_VSR_Components = 24;

// The last cell record a CELL line built; it survives a file without a readable one.
halvane::cells::Cell_Type& VSR_Cell();
// The generator or operator texts the group was last built from (empty for a symbol).
std::vector<std::string>& Viewer_Generators();
// The title of the file last read: its first "!Title:" line's text, trimmed ("" without one).
std::string& VSR_Title();
inline constexpr std::string_view VSR_Title_Key = "!Title:";

// Groups "(...)" replaced by blanks; an unclosed "(" blanks to the end.
std::string Blank_Parentheses(std::string_view text);

// view receives the file's orientation (identity when it has none); retry tries the read up to
// 10 times, pausing between attempts, for a file another program may be rewriting. The file is
// told from bytes, then checked whole before the model is touched: a file that cannot be read,
// is empty or no text, holds a value that does not read (a word, a number cut or out of its
// field's range, a value left out) or no CELL and no atom line leaves the model as it was, and
// the refusal is given back, naming the file, the line, the item and the word ("" when it was
// read). warning (when given) receives what the user is told of a file read whole: a last line
// without its line end ("" when none).
std::string Read_VSR_File(std::string_view name, Quaternion* view = nullptr, std::optional<bool> retry = std::nullopt,
                          std::string* warning = nullptr);
// The check of lines read from a file: why they are no structure file ("" when they may be one).
std::string VSR_Lines_Fault(const std::vector<std::string>& lines, std::string_view file);
// The read of lines already in memory, unchecked: a value that does not read is passed over (the
// fuzz target and the tests of single lines).
void Read_VSR_Lines(const std::vector<std::string>& lines, Quaternion* view = nullptr);

}  // namespace bremtok::vistrom
