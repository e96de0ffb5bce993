#pragma once
// A sewer network as values: the reaches and manholes read from their CSV files, the design
// settings, and the refusal that tells why a network cannot be read.
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_types.h"
#include "engine/section_geometry.h"

namespace varenzo {

enum class NetworkMethod { Kinematic, Reservoir };
enum class NetworkKind { Storm, Sewage, Combined };
enum class TcAt { Downstream, Upstream };
enum class PipeAlignment { Crown, Invert };
enum class SelfCleansingRule { Velocity, Shear };

// What a network is designed with; the defaults stand in the README.
struct DesignSettings {
    NetworkMethod method = NetworkMethod::Kinematic;
    double a = 60.0;              // rainfall curve h = a·t^n: mm, t in hours
    double n = 0.45;              // its exponent
    std::optional<double> nShort; // its exponent under one hour, when it differs
    double entryTime = 8.0;       // min
    TcAt tcAt = TcAt::Downstream; // tc to the reach's downstream end, or to its upstream end
    double smallStorage = 40.0;   // m³/ha, reservoir method
    NetworkKind network = NetworkKind::Combined;
    double allocation = 250.0;                   // l per inhabitant and day
    double returnCoefficient = 0.8;              // of the allocation that reaches the sewer
    std::optional<double> peakCoefficient = 3.0; // nothing: Harmon's peaking factor
    double minimumCoefficient = 0.5;             // of the mean sewage flow
    double infiltration = 0.0;                   // l/s per km of sewer upstream
    std::string series = "PVC"; // the catalogue series `auto` reaches are sized from
    double maxFillStorm = 0.7;  // h/D at the design flow, storm and combined networks
    double maxFillSewage = 0.5; // h/D at the design flow, sewage networks
    double minVelocity = 0.5;   // m/s at the design flow
    double maxVelocity = 4.0;   // m/s at the design flow
    SelfCleansingRule selfCleansing = SelfCleansingRule::Velocity;
    double selfCleansingValue = 0.3; // m/s, or Pa for the shear, at the minimum flow
    double minCover = 1.0;           // m of ground above the pipe's top
    double minSlope = 0.002;         // plain ratio (the file gives it in ‰)
    PipeAlignment alignment = PipeAlignment::Crown;
    double maxDrop = 1.5; // m, the largest drop at a manhole

    double maxFill() const { return network == NetworkKind::Sewage ? maxFillSewage : maxFillStorm; }
};

// One reach as its row gives it.
struct NetworkReach {
    std::string name;
    std::string from;                  // upstream manhole
    std::string to;                    // downstream manhole
    long line = 0;                     // its line in the file
    double length = 0.0;               // m
    std::string section;               // as the row names it; "auto" to be sized
    std::optional<SectionShape> shape; // nothing for "auto"
    Roughness roughness;
    std::optional<double> invertUp;   // fixed inverts, m: the reach is checked, not laid
    std::optional<double> invertDown; // m
    double area = 0.0;                // its own catchment, ha
    double runoff = 0.0;              // φ of its own catchment
    double inhabitants = 0.0;         // of its own catchment
    double inflow = 0.0;              // point inflow at its upstream manhole, m³/s
    double lossCoefficient = 0.0;     // k at its upstream manhole: ΔH = k·V²/2g
    bool sized() const { return !shape; }
};

struct NetworkManhole {
    std::string name;
    double ground = 0.0;     // m
    std::optional<double> x; // m
    std::optional<double> y; // m
    long line = 0;           // where its ground was first given (reaches' or manholes' file)
};

// A network whose topology has been checked: every manhole is left by at most one reach, one
// outfall, no loop. `order` lists the reaches upstream first.
struct Network {
    std::vector<NetworkReach> reaches;
    std::vector<NetworkManhole> manholes;
    std::vector<std::size_t> fromManhole; // per reach, its upstream manhole's index
    std::vector<std::size_t> toManhole;   // per reach
    std::vector<std::size_t> order;       // reaches, each after every reach upstream of it
    std::size_t outfall = 0;              // the manhole no reach leaves
    bool decimalComma = false;            // the reaches' file wrote ";" and decimal commas
};

// Why a network or its settings were refused: a code with its data; its text is made where it
// is shown.
enum class NetworkRefusalCode {
    File,           // the file could not be read as a CSV: `detail` holds the message
    MissingColumn,  // `subject` the column
    NoReaches,      //
    BadValue,       // `subject` the column, `detail` why
    DuplicateReach, // `subject` the reach's name
    SelfLoop,       // `subject` the manhole
    TwoLeaving,     // `subject` the manhole
    Outfalls,       // `subject` the outfalls, ", "-separated
    Loop,           // `subject` the manholes of the loop
    GroundConflict, // `subject` the manhole, `detail` the two grounds
    NoGround,       // `subject` the manhole
    NoLength,       // `subject` the reach
    BadSetting,     // `subject` the key, `detail` its value
    UnknownSetting, // `subject` the key
    NoSeriesPipes,  // `subject` the series: the rows of the reaches to be sized
};

struct NetworkRefusal {
    NetworkRefusalCode code = NetworkRefusalCode::File;
    std::vector<long> lines; // the rows it names
    std::string subject;
    std::string detail;
};

// The refusal in the current language: "righe 3, 7: ..." and the reason.
std::string refusalText(const NetworkRefusal& refusal);

} // namespace varenzo
