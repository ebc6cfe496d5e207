// The "Profiles" menu's dialogs that change the loaded profiles: delete (40037), sort (40025),
// offset/align (40149), scaling X (40124) and Y (40115), shift (40141) and the normalisation to
// one monitor (40026). Each entry has its two halves too, so that a user's steps can come between.
#pragma once

#include <string>
#include <vector>

namespace bremtok::pendrake {

// True when profiles were deleted (the plot is then rebuilt by the caller).
bool Delete_Profiles();
bool Open_Delete_Profiles();  // false with no profile loaded
bool Serve_Delete_Profiles();

// Sorted on each "Apply" (the plot redrawn there) until "Return".
void Sort_Profiles_Dialog();
void Open_Sort_Profiles();
void Serve_Sort_Profiles();

// selection: 1 per chosen profile, one entry per loaded profile. Status 0: the values applied,
// or manual set for the mouse to take over (mouse_action 3, 5 or 4); -1 and the message else.
enum class Selection_Dialog { Offset_Align, Scaling_X, Scaling_Y };
void Offset_Align_Dialog(bool& manual, std::vector<int>& selection, int& status, std::string& message);
void Scaling_X_Dialog(bool& manual, std::vector<int>& selection, int& status, std::string& message);
void Scaling_Y_Dialog(bool& manual, std::vector<int>& selection, int& status, std::string& message);
void Open_Selection_Dialog(Selection_Dialog which);
void Serve_Selection_Dialog(Selection_Dialog which, bool& manual, std::vector<int>& selection, int& status,
                            std::string& message);

// The modal two: false from Open when refused (status -1 and the reason already set).
void Shift_Profiles_Dialog(int& status, std::string& message);
bool Open_Shift_Profiles(int& status, std::string& message);
void Take_Shift_Profiles(int& status, std::string& message);
// uniform: the loaded profiles came from one opening of several files.
void Normalize_Monitor_Dialog(bool uniform, int& status, std::string& message);
bool Open_Normalize_Monitor(bool uniform, int& status, std::string& message);
void Take_Normalize_Monitor(int& status, std::string& message);

// Profile k (from 1) mapped: X := X t + o with its limits and excluded regions, or Y := Y t + o
// with its limits and Variance times t squared.
void Map_Profile_X(int k, float t, float o);
void Map_Profile_Y(int k, float t, float o);

// What the plot keeps per slot (shown flags, the PRF profile) after the store was reordered:
// moved_from gives for each new slot (from 0) its old one; the slots behind it lose their flags.
void Follow_Reordered_Profiles(const std::vector<std::size_t>& moved_from);

}  // namespace bremtok::pendrake
