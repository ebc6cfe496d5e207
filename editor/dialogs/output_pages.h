// The output dialog: how the control file is rewritten, the summary, CIF and symmetry files,
// and the output requests of the job, of each pattern and of each phase, edited in the job
// model in place. A show step (loaded, filled, shown) and a serve step (its loop to OK or
// Cancel), so that a script can act between them; the plain call does both.
#pragma once

#include <optional>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::editor {

void Show_Output_Dialog();
void Serve_Output_Dialog();
void Output_Dialog();
// One message of the dialog's loop answered (the dialog of its window selected); true when the
// dialog closes.
bool Output_Message(int kind, const kit::Message& m);

// The pages, by mode: 'F' fill from the job model, 'S' store into it (false: refused with its
// box, nothing stored), 'M' react to the change the message `changed` reports (any case).
bool Output_General_Page(char mode, const kit::Message* changed = nullptr);
bool Output_Patterns_Page(char mode, const kit::Message* changed = nullptr);
bool Output_Phases_Page(char mode, const kit::Message* changed = nullptr);

// The geometric grid for ncat cation and nan anion columns and max(nrows, 3) rows; any mode
// but "ini" (the first three characters count; absent: "ini") keeps the rows as they show.
void Rebuild_Geometry_Grid(int ncat, int nan, int nrows, std::optional<std::string_view> mode = std::nullopt);

}  // namespace bremtok::editor
