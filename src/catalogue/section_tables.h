#pragma once
// The in-memory catalogue of cross-sections: one table per family, entries addressed by a
// 1-based code. Reads go through the lookup functions below, which answer "no entry" for a
// code outside its family's range instead of reading outside a table.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class SectionFamily : int {
    Ovoid = 0,
    Rectangular = 1,
    Trapezoidal = 2,
    Pipe = 3,
    Special = 4
};
inline constexpr int SectionFamilyCount = 5;

struct OvoidSection {
    std::string name;      // "width x height" in cm
    double radius;         // cm; the ovoid is 2 r wide and 3 r high
    std::int32_t fullArea; // cm²
    double fullPerimeter;  // m
};

struct ChannelSection {
    double width = 0.0;     // bottom width b, cm
    double maxDepth = 0.0;  // h max, cm
    double sideAngle = 0.0; // alfa, degrees
};

struct PipeSection {
    std::string name;           // designation, up to 20 characters
    double outerDiameter = 0.0; // mm
    double innerDiameter = 0.0; // mm
    std::uint16_t series = 0;   // number of the pipe's series, from 1
};

struct PipeSeries {
    std::string name; // up to 40 characters
    double decimal1 = 0.0;
    double decimal2 = 0.0;
    std::uint16_t whole1 = 0;
    std::uint16_t whole2 = 0;
};

struct SpecialPoint {
    std::uint16_t depth = 0;     // cm
    std::uint16_t perimeter = 0; // cm
    std::uint16_t area = 0;      // cm²
    bool operator==(const SpecialPoint&) const = default;
};

inline constexpr int OvoidCount = 9;
inline constexpr int ChannelCount = 100;
inline constexpr int PipeCount = 624;
inline constexpr int PipeSeriesCapacity = 100;
inline constexpr int SpecialCount = 50;
inline constexpr int SpecialRowCount = 20;
inline constexpr int NameWidth = 20;       // pipe and special-section names
inline constexpr int SeriesNameWidth = 40; // series names

struct SpecialSection {
    std::string name; // up to 20 characters; empty marks a free entry
    std::array<SpecialPoint, SpecialRowCount> rows{};
    bool operator==(const SpecialSection&) const = default;
};

// The nine ovoid sewers built into the program.
const std::array<OvoidSection, OvoidCount>& builtinOvoids();

struct SectionCatalogue {
    std::array<OvoidSection, OvoidCount> ovoids = builtinOvoids();
    std::array<ChannelSection, ChannelCount> rectangular{};
    std::array<ChannelSection, ChannelCount> trapezoidal{};
    std::vector<PipeSection> pipes; // empty until "tubazioni.txt" is read, then 624 records
    std::vector<PipeSeries> series; // series 1.. in file order, at most 100
    std::array<SpecialSection, SpecialCount> special{};

    // Entry `code` (from 1) of a table, or nullptr when the code names no entry.
    const OvoidSection* ovoid(int code) const;
    const ChannelSection* channel(SectionFamily family, int code) const;
    const PipeSection* pipe(int code) const;
    const PipeSeries* seriesOf(const PipeSection& pipe) const;
    const SpecialSection* specialSection(int code) const;
    ChannelSection* channel(SectionFamily family, int code);
    SpecialSection* specialSection(int code);
};

// The current section: the chooser's family selection and the picked code
// (-1 nothing picked, 0 the list's header picked, 1.. an entry).
struct SectionSelection {
    SectionFamily family = SectionFamily::Ovoid;
    std::int32_t code = 0;
};
