// Pendrake's dialogs of the x-space: the wavelength (124) and dtt1/dtt2 (134) of a profile being
// loaded, and the instrument constants of every loaded profile (129 wavelengths, 135 dtt1/dtt2);
// and the format of a graphic export (122).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Describes five dialogs as compile-time data; nothing here runs or holds state. Each dialog has
// the ids of its controls, an array of fields that gives each id a kind and a caption, and a row
// in Dialogs that joins number, title and fields. Control ids are unique only within one dialog:
// 1008 is a label in both 129 and 135, so a control is identified by dialog and id together. Push
// buttons 1 and 2 are OK and Cancel in all five, the values of IDOK and IDCANCEL in Windows.
inline constexpr int Dialog_Set_Lambda = 124;
inline constexpr int Dialog_Set_Dtt = 134;
inline constexpr int Load_File_Name = 1315;
inline constexpr int Load_Lambda = 1314;
inline constexpr int Load_Dtt1 = 1316;
inline constexpr int Load_Dtt2 = 1317;

inline constexpr int Dialog_Wavelengths = 129;
inline constexpr int Wavelengths_Grid = 1305;
inline constexpr int Wavelengths_Label = 1008;
inline constexpr int Wavelengths_Value = 1327;

inline constexpr int Dialog_Dtt = 135;
inline constexpr int Dtt_Grid = 1318;
inline constexpr int Dtt1_Label = 1008;
inline constexpr int Dtt1_Value = 1306;
inline constexpr int Dtt2_Label = 1031;
inline constexpr int Dtt2_Value = 1307;

// Shared by 129 and 135, so a handler must know which dialog is open before it picks the value
// fields: 1327 in the first, 1306 and 1307 in the second.
inline constexpr int Set_All = 1328;

inline constexpr kit::Field_Template Dialog_124_Fields[] = {
    {-1, kit::Field_Kind::Label, "Filename :"},
    {Load_File_Name, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "Lambda :"},
    {Load_Lambda, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Field_Template Dialog_134_Fields[] = {
    {-1, kit::Field_Kind::Label, "Filename :"},
    {Load_File_Name, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "dtt1 :"},
    {Load_Dtt1, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "dtt2 :"},
    {Load_Dtt2, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Two Real columns follow the name, yet dialog 129 has a single value field beside the grid, where
// dialog 135 has one for each of its two columns.
inline constexpr kit::Column_Template Wavelength_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::Real, "Lambda1"},
    {kit::Column_Kind::Real, "Lambda2"},
};

inline constexpr kit::Field_Template Dialog_129_Fields[] = {
    {Wavelengths_Grid, kit::Field_Kind::Grid, "", Wavelength_Columns},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Wavelengths_Label, kit::Field_Kind::Label, "Set wavelength"},
    {Wavelengths_Value, kit::Field_Kind::Real, ""},
    {Set_All, kit::Field_Kind::Push_Button, "Set all"},
};

inline constexpr kit::Column_Template Dtt_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::Real, "dtt1"},
    {kit::Column_Kind::Real, "dtt2"},
};

inline constexpr kit::Field_Template Dialog_135_Fields[] = {
    {Dtt_Grid, kit::Field_Kind::Grid, "", Dtt_Columns},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Dtt1_Label, kit::Field_Kind::Label, "dtt1"},
    {Dtt1_Value, kit::Field_Kind::Real, ""},
    {Dtt2_Label, kit::Field_Kind::Label, "dtt2"},
    {Dtt2_Value, kit::Field_Kind::Real, ""},
    {Set_All, kit::Field_Kind::Push_Button, "Set all"},
};

inline constexpr int Dialog_Export_Format = 122;
inline constexpr int Export_Group = 1001;
inline constexpr int Export_PostScript = 1020, Export_SVG = 1021, Export_Bitmap = 1022, Export_DXF = 1023;
// The metafile is out of line with the other formats, so the choice cannot be had as id minus
// 1020: that gives 4 for CGM but 265 for the metafile.
inline constexpr int Export_CGM = 1024, Export_Metafile = 1285;

// The last member of each radio button is its group, here the id of the heading label. A button
// given another number would drop out of the set in which one choice excludes the rest.
inline constexpr kit::Field_Template Dialog_122_Fields[] = {
    {Export_Group, kit::Field_Kind::Label, "Format to export"},
    {Export_PostScript, kit::Field_Kind::Radio_Button, "PostScript (PS)", {}, {}, Export_Group},
    {Export_SVG, kit::Field_Kind::Radio_Button, "Scalable Vector Graphics (SVG)", {}, {}, Export_Group},
    {Export_Bitmap, kit::Field_Kind::Radio_Button, "BMP, PCX or PNG", {}, {}, Export_Group},
    {Export_DXF, kit::Field_Kind::Radio_Button, "Autocad (DXF)", {}, {}, Export_Group},
    {Export_CGM, kit::Field_Kind::Radio_Button, "Computer Graphics Metafile (CGM)", {}, {}, Export_Group},
    {Export_Metafile, kit::Field_Kind::Radio_Button, "Windows Metafile (XMF, EMF)", {}, {}, Export_Group},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Comes last because each row names a field array, which must be declared before it is used. A new
// dialog needs a row here as well as its field array.
inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Export_Format, "Select Graphic Format File", Dialog_122_Fields},
    {Dialog_Set_Lambda, "Set lambda to...", Dialog_124_Fields},
    {Dialog_Wavelengths, "Convert Xspace", Dialog_129_Fields},
    {Dialog_Set_Dtt, "Set dtt1/dtt2 to...", Dialog_134_Fields},
    {Dialog_Dtt, "Convert Xspace from TOF", Dialog_135_Fields},
};

}  // namespace bremtok::resources::pendrake
