#pragma once
// The long profile of a line of reaches: ground, invert, crown, water surface (the hydraulic
// grade line where a pipe runs full), energy line and critical-depth line along the chainage,
// with vertical exaggeration, manholes at the reach ends, jumps marked, and a data band
// underneath. One layout, drawn on a sheet in millimetres: into a DXF file in layers, or on a
// drawing surface (screen, image, printed page).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/user_interface.h"
#include "engine/water_profile.h"
#include "plot/drawing_surface.h"

namespace varenzo {

enum class ProfileLayer { Terrain, Invert, Crown, Water, Energy, Critical, Text, Band };
inline constexpr std::size_t ProfileLayerCount = 8;
// The DXF layer names: terrain, invert, crown, water, energy, critical, text, band.
std::string_view profileLayerName(ProfileLayer layer);

enum class TextAlign { Left, Centre, Right };

// What the layout draws on: millimetres of the sheet, origin at its bottom-left corner, y up.
class ProfileSheet {
  public:
    virtual ~ProfileSheet() = default;
    virtual void line(ProfileLayer layer, double x1, double y1, double x2, double y2,
                      bool dashed) = 0;
    // `text` with its baseline at y, `height` mm high, placed by `align` about x.
    virtual void text(ProfileLayer layer, double x, double y, double height, std::string_view text,
                      TextAlign align) = 0;
    // How wide `text` stands when written `height` mm high, mm. A CAD program's fonts are not
    // known here: by default each character is taken as wide as the text is high, which is more
    // than a digit of the usual fonts takes.
    virtual double textWidth(std::string_view text, double height) const;
};

// The sheet's size, mm.
struct SheetSize {
    double width = 0.0;
    double height = 0.0;
};

// The sheet every long profile is laid out on, mm: a column for the band's labels, 400 mm of
// drawing, the band's nine rows of 8 mm under 140 mm of profile and its title, 10 mm margins.
inline constexpr SheetSize LongProfileSheet{480.0, 250.0};

// Draws the profile of `line` on `sheet` and returns the sheet's size.
SheetSize drawLongProfile(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                          ProfileSheet& sheet);

// Writes the drawing as a DXF file (R12, Windows-1252, CR LF) with a layer for each
// ProfileLayer and a dashed line type for the critical depth, written whole or not at all,
// under dxfFileName(path): ".DXF" added unless the name ends in ".dxf".
// False, with the reason told through `messages`, when nothing was written.
bool writeLongProfileDxf(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                         const std::string& path, MessageSink& messages);

// Paints the drawing on `surface`, scaled to fit its page with a margin.
void paintLongProfile(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                      DrawingSurface& surface);

// The colour each layer is drawn in on a surface (the DXF colours of the same layers).
Rgb profileLayerColour(ProfileLayer layer);

} // namespace varenzo
