// The kit's vector hard-copy devices, PostScript, DXF and CGM (clear text), which replay a
// display list into their file on either back end, and the PCX encoding that the bitmap device
// and IGrSaveImage use for a ".pcx" file on real widgets. Not for programs: they select the
// devices through kit.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/model.h"

namespace kit::devices {

// The three vector devices and the metafile (kit/metafile.h) registered with the kit (at its start).
void Register_Devices();
bool Write_PostScript(const model::Surface& picture, const std::string& path);
bool Write_DXF(const model::Surface& picture, const std::string& path);
bool Write_CGM(const model::Surface& picture, const std::string& path);
// Rows of 0xRRGGBB pixels, top row first, as an 8-bit 3-plane run-length PCX file.
bool Write_PCX(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path);

}  // namespace kit::devices
