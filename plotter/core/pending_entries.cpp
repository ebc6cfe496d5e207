// Refusals of the entries not built yet.
#include "plotter/core/pending_entries.h"

#include <cstdio>
#include <string>

#include "halvane/fitting/message_boxes.h"
#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

namespace {

std::string Refusal(std::string_view name) { return std::string(name) + " is not available in this Pendrake yet"; }

void Refuse_Quietly(std::string_view name) { std::fprintf(stderr, "Pendrake: %s\n", Refusal(name).c_str()); }

}  // namespace

void Refuse_Pending(std::string_view name) { halvane::message_boxes::Error_Message(Refusal(name)); }

void Open_Prf_File(std::string_view) { Refuse_Pending("Open_Prf_File"); }
void Open_Data_Files(std::string_view) { Refuse_Pending("Open_Data_Files"); }
void Open_Raw_Data_File(std::string_view) { Refuse_Pending("Open_Raw_Data_File"); }
void Read_Buffer_File(std::string_view) { Refuse_Pending("Read_Buffer_File"); }
void Open_File_By_Extension(std::string_view) { Refuse_Pending("Open_File_By_Extension"); }
void Add_Recent_File(std::string_view) { Refuse_Quietly("Add_Recent_File"); }
void Read_Recent_Files() { Refuse_Quietly("Read_Recent_Files"); }
void Write_Recent_Files() { Refuse_Quietly("Write_Recent_Files"); }

bool Register_Read_Profile(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view,
                           std::string_view)
{
    Refuse_Pending("Register_Read_Profile");
    --Loaded().nperfiles;  // taken back, as a refused registration does
    return false;
}

void Read_Preferences(std::string_view, bool& failed, std::string& message)
{
    failed = true;
    message = Refusal("Read_Preferences");
}

void Write_Peak_List(std::string_view, int& status, std::string& message, std::string& file)
{
    status = -1;
    message = Refusal("Write_Peak_List");
    file.clear();
}

}  // namespace bremtok::pendrake
