#pragma once
// An animation clip: keyframes on the local transforms of an object and its
// children, read from a JSON resource (format in this folder's README).
// Clips are shared: ClipLibrary loads each resource path once.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// What happens when a clip's time passes its end.
enum class WrapMode : unsigned char {
    Once,      // plays to the end and stops (the objects go back to their rest pose)
    Loop,      // starts over
    PingPong,  // runs back and forth
    Clamp,     // holds the last frame
};

// Which local value of a transform a curve drives.
enum class ClipProperty : unsigned char { Position, EulerAngles, Scale };

struct ClipKey {
    float time = 0;
    Vector3 value{};
};

// One animated value: the transform at `path` below the animated object
// ("" is the object itself) and its keys, in time order.
struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKey> keys;

    // The value at time t (between keys linearly; before the first key the
    // first, after the last the last).
    Vector3 Evaluate(float t) const;
};

class AnimationClip {
public:
    std::string name;
    std::string resourcePath;  // where it was loaded from ("" for clips made in code)
    float length = 0;          // seconds
    WrapMode wrapMode = WrapMode::Clamp;
    std::vector<ClipCurve> curves;

    // The clip's local time for a state time t under its wrap mode.
    float WrapTime(float t) const;
    // The same under another wrap mode.
    static float WrapTime(float t, float length, WrapMode mode);
    // True once a state at time t has nothing more to show (Once and Clamp
    // past the end).
    bool Finished(float t) const { return (wrapMode == WrapMode::Once || wrapMode == WrapMode::Clamp) && t >= length; }

    // Reads a clip from its JSON document; false with `error` naming the
    // field that is wrong ("curves[1].keys[2]: time 3.5 is past the clip's
    // length 2").
    static bool Parse(const nlohmann::json& doc, AnimationClip& out, std::string& error);
};

// Clips by resource path, each parsed once while its resource stays cached.
class ClipLibrary {
public:
    // The clip in assets/<path>.json; null with `error` ("<file>: <field>:
    // <what is wrong>") when it is missing or malformed. Holders keep the
    // clip alive after the library lets it go.
    static std::shared_ptr<const AnimationClip> Load(std::string_view path, std::string& error);
    static void Clear();
};

// Mode names as content writes them: "once", "loop", "pingpong", "clamp".
bool ParseWrapMode(std::string_view s, WrapMode& out);

} // namespace furrow
