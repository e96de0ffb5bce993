#pragma once
// Shared by the plotting tests: a plotter on a recording surface, and what it drew.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/user_interface.h"
#include "plot/device_layer.h"
#include "plot/recording_surface.h"

namespace varenzo {

inline void PrintTo(const SurfaceCall& call, std::ostream* os) {
    *os << "{kind " << static_cast<int>(call.kind) << ": " << call.args[0] << "," << call.args[1]
        << "," << call.args[2] << "," << call.args[3] << " \"" << call.text << "\"}";
}

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

struct PlacedText {
    int x, y;
    std::string text;
    bool operator==(const PlacedText&) const = default;
};

// The lines a recording shows, following the pen from call to call.
inline std::vector<Segment> segmentsOf(const RecordingSurface& surface) {
    std::vector<Segment> segments;
    int penX = 0;
    int penY = 0;
    for (const auto& call : surface.calls) {
        if (call.kind == SurfaceCall::Kind::LineTo) {
            segments.push_back({penX, penY, call.args[0], call.args[1]});
        }
        if (call.kind == SurfaceCall::Kind::MoveTo || call.kind == SurfaceCall::Kind::LineTo) {
            penX = call.args[0];
            penY = call.args[1];
        }
    }
    return segments;
}

inline std::vector<PlacedText> textsOf(const RecordingSurface& surface) {
    std::vector<PlacedText> texts;
    for (const auto& call : surface.calls) {
        if (call.kind == SurfaceCall::Kind::Text) {
            texts.push_back({call.args[0], call.args[1], call.text});
        }
    }
    return texts;
}

inline std::vector<SurfaceCall> callsOf(const RecordingSurface& surface, SurfaceCall::Kind kind) {
    std::vector<SurfaceCall> found;
    for (const auto& call : surface.calls) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

inline void PrintTo(const Segment& s, std::ostream* os) {
    *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

inline void PrintTo(const PlacedText& t, std::ostream* os) {
    *os << "(" << t.x << "," << t.y << " \"" << t.text << "\")";
}

// One entity of a DXF file as this program writes it: its type and its group code and value
// lines, in order.
struct DxfEntity {
    std::string type;
    std::vector<std::pair<std::string, std::string>> groups;

    // The value of the first group with `code` (as written, e.g. " 10"); empty when none.
    std::string operator[](std::string_view code) const {
        for (const auto& [c, v] : groups) {
            if (c == code) {
                return v;
            }
        }
        return {};
    }
};

// The entities between "ENTITIES" and "ENDSEC" of a file's lines.
inline std::vector<DxfEntity> dxfEntities(const std::vector<std::string>& lines) {
    std::vector<DxfEntity> entities;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "ENTITIES") {
        ++i;
    }
    for (i += 2; i < lines.size() && lines[i] != "ENDSEC";) {
        DxfEntity e{lines[i++], {}};
        while (i + 1 < lines.size() && lines[i] != "  0") {
            e.groups.emplace_back(lines[i], lines[i + 1]);
            i += 2;
        }
        ++i; // the "  0" before the next item
        entities.push_back(std::move(e));
    }
    return entities;
}

// What ezdxf, an independent reader, finds in a drawing.
struct DxfReading {
    std::map<std::string, int> counts;
    int auditErrors = -1;
    int auditFixes = -1;
    std::vector<long> handles;
    std::vector<std::array<double, 4>> lines;
    std::vector<PlacedText> texts; // positions rounded down
    std::string output;
};

inline DxfReading readWithEzdxf(const std::string& path) {
    const std::string command = std::string(VARENZO_SYSTEM_PYTHON) + " " + VARENZO_TEST_DIR +
                                "/plot/check_dxf.py '" + path + "' 2>&1";
    DxfReading reading;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return reading;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        reading.output += buffer;
    }
    ::pclose(pipe);
    std::istringstream in(reading.output);
    std::string row;
    while (std::getline(in, row)) {
        std::vector<std::string> f;
        std::istringstream fields(row);
        for (std::string field; std::getline(fields, field, '\t');) {
            f.push_back(field);
        }
        if (f[0] == "count") {
            reading.counts[f.at(1)] = std::stoi(f.at(2));
        } else if (f[0] == "audit") {
            reading.auditErrors = std::stoi(f.at(1));
            reading.auditFixes = std::stoi(f.at(2));
        } else if (f[0] == "handle") {
            reading.handles.push_back(std::stol(f.at(1), nullptr, 16));
        } else if (f[0] == "line") {
            reading.lines.push_back(
                {std::stod(f.at(1)), std::stod(f.at(2)), std::stod(f.at(3)), std::stod(f.at(4))});
        } else if (f[0] == "text") {
            reading.texts.push_back({static_cast<int>(std::floor(std::stod(f.at(1)))),
                                     static_cast<int>(std::floor(std::stod(f.at(2)))), f.at(3)});
        }
    }
    return reading;
}

// A plotter on a 1024 x 768 screen (or a printer page of `page` dots) drawing on a recording.
struct PlotterOnRecording {
    explicit PlotterOnRecording(PlotDevice device = PlotDevice::Screen, PageSize page = {})
        : surface(page) {
        plot.PlotDevice = device;
        plot.ScreenWidth = 1024;
        plot.ScreenHeight = 768;
        plotter.setSurface(&surface);
    }
    PlotState plot;
    RecordingMessageSink messages;
    RecordingSurface surface;
    Plotter plotter{plot, messages};
};

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varenzo-plot-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Names of the files in the directory.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

  private:
    std::filesystem::path path_;
};

} // namespace varenzo
