/*
 * Keeps the directories of the numor module as shared pairs of a text and an existence flag: a
 * path gets its closing separator, is stored, and is then looked up on disk.
 * Initialize_Data_Directory fills the data tree and the temporary directory from the environment,
 * while the instrument directory is either given outright or built below the data tree, so the
 * tree has to be set before it. The directory setters report a missing directory through the numor
 * error; the two Find_ routines just leave the flag false.
 */
#include "halvane/patterns/numor_directories.h"

#include <cstdlib>

#include "halvane/base/format.h"
#include "halvane/base/sysutil.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

namespace {

Environment_Function& Environment()
{
    static Environment_Function environment;
    return environment;
}

bool Exists(const text::Fixed_Text<512>& dir) { return sysutil::Directory_Exists(dir.trimmed()); }

}  // namespace

void Set_Numor_Environment(Environment_Function environment) { Environment() = std::move(environment); }

std::string Numor_Environment(std::string_view name)
{
    std::optional<std::string> value;
    // An installed function replaces the process environment entirely: a name it does not know
    // comes back blank, with no fall back to getenv.
    if (Environment()) {
        value = Environment()(name);
    } else if (const char* v = std::getenv(std::string(name).c_str())) {
        value = v;
    }
    return value ? value->substr(0, std::min<std::size_t>(value->size(), 512)) : std::string();
}

std::string With_Separator(std::string_view directory)
{
    std::string d(text::Trimmed(directory));
    // Either slash counts as an ending: "/nrf" gains a separator, "/nrf/" stays as it is and blank
    // text stays empty.
    if (!d.empty() && d.back() != '\\' && d.back() != '/') d += Path_Separator;
    return d;
}

void Set_Data_Directory(std::string_view path)
{
    Clear_Numor_Error();
    if (text::Is_Blank(path)) {
        // A blank path is accepted as no prefix, so instrument directories built later are
        // relative to the current directory.
        Data_Tree_Dir = "";
        Data_Tree_Dir_OK = true;
        return;
    }
    Data_Tree_Dir = With_Separator(path);
    Data_Tree_Dir_OK = Exists(Data_Tree_Dir);
    if (!Data_Tree_Dir_OK)
        Set_Numor_Error("The NRF directory: '" + std::string(Data_Tree_Dir.trimmed()) + "' doesn't exist");
}

void Set_Instrm_Directory(std::optional<std::string_view> working_dir, std::optional<std::string_view> instrument,
                          std::optional<int> year, std::optional<int> cycle)
{
    Clear_Numor_Error();
    if (working_dir) {
        Instrument_Dir = *working_dir;
        if (Instrument_Dir.len_trim() == 0) {
            Set_Numor_Error("Provided working directory string is empty");
            return;
        }
        Instrument_Dir = With_Separator(*working_dir);
    } else {
        if (!instrument) {
            Set_Numor_Error("A working directory or an instrument name must be at least provided.");
            return;
        }
        if (text::Len_Trim(*instrument) == 0) {
            Set_Numor_Error("An instrument name must be at least provided");
            return;
        }
        const std::string name(text::Trimmed(*instrument));
        const std::string tree(Data_Tree_Dir.trimmed());
        if (year && cycle) {
            // Year 2023 with cycle 4 formats as "20234", whose last three characters give the
            // folder "234"; with either value absent the folder is "data".
            const std::string code = io::Format("(i4.4,i1)", {*year, *cycle});
            Instrument_Dir = tree + code.substr(code.size() - 3) + Path_Separator + name + Path_Separator;
        } else {
            Instrument_Dir = tree + "data" + Path_Separator + name + Path_Separator;
        }
    }
    Instrument_Dir_OK = Exists(Instrument_Dir);
    if (!Instrument_Dir_OK) {
        // The message quotes the directory, so it is composed before the text is blanked.
        Set_Numor_Error("The INSTRM directory: '" + std::string(Instrument_Dir.trimmed()) + "' doesn't exist");
        Instrument_Dir = "";
    }
}

void Set_Geometry_Directory(std::optional<std::string_view> path)
{
    if (!path) {
        Geometry_Dir = "";
        Geometry_Dir_OK = true;
        return;
    }
    Geometry_Dir = With_Separator(*path);
    Clear_Numor_Error();
    Geometry_Dir_OK = Exists(Geometry_Dir);
    if (!Geometry_Dir_OK) {
        Set_Numor_Error("The INSTRM Geometry directory doesn't exist, current directory assumed");
        Geometry_Dir = "";
    }
}

void Find_Temp_Directory()
{
    std::string dir;
    for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
        dir = Numor_Environment(name);
        // The first non-blank variable wins even if its directory does not exist; that shows in
        // Temp_Dir_OK.
        if (!text::Is_Blank(dir)) break;
    }
#ifdef _WIN32
    if (text::Is_Blank(dir)) dir = Numor_Environment("USERPROFILE");
#else
    if (text::Is_Blank(dir)) dir = "/tmp";
#endif
    Temp_Dir = With_Separator(dir);
    Temp_Dir_OK = Exists(Temp_Dir);
}

void Find_Data_Tree()
{
    std::string dir = Numor_Environment("NRFDATA");
    if (text::Is_Blank(dir)) dir = Network_Data_Tree.substr(0, std::min<std::size_t>(Network_Data_Tree.size(), 512));
    Data_Tree_Dir = With_Separator(dir);
    Data_Tree_Dir_OK = Exists(Data_Tree_Dir);
}

void Initialize_Data_Directory()
{
    Find_Data_Tree();
    Find_Temp_Directory();
}

}  // namespace halvane::patterns
