/*
 * Reads animation clips from JSON and works out their values at a given time. Parse checks a
 * document field by field and stops at the first error, and the order it enforces on the keys is
 * what Evaluate relies on. WrapTime folds a running time into the clip's length, giving a time
 * that suits Evaluate. ClipLibrary passes loads to one shared cache.
 */
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ParsedResources.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace furrow {

using json = nlohmann::json;

// Names must match exactly, in lower case. An unknown name leaves out as it was.
bool ParseWrapMode(std::string_view s, WrapMode& out) {
    if (s == "once") out = WrapMode::Once;
    else if (s == "loop") out = WrapMode::Loop;
    else if (s == "pingpong") out = WrapMode::PingPong;
    else if (s == "clamp") out = WrapMode::Clamp;
    else return false;
    return true;
}

Vector3 ClipCurve::Evaluate(float t) const {
    if (keys.empty()) return Vector3::zero();
    // These two tests leave t strictly between the first and last key, so the search below stops
    // before the end of the list and keys[i - 1] exists.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Few keys per curve: a straight search beats a binary one.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const ClipKey& a = keys[i - 1];
    const ClipKey& b = keys[i];
    float span = b.time - a.time;
    // With keys at 1 s and 3 s, t = 1.5 gives (1.5 - 1) / 2 = 0.25, a quarter of the way. Keys
    // built in code could share a time, and then the later value is taken instead of dividing by
    // zero.
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    return Vector3::LerpUnclamped(a.value, b.value, u);
}

float AnimationClip::WrapTime(float t) const { return WrapTime(t, length, wrapMode); }

float AnimationClip::WrapTime(float t, float length, WrapMode mode) {
    // A clip without length has one moment to show, and fmod by zero would give NaN.
    if (length <= 0) return 0;
    switch (mode) {
    case WrapMode::Loop: {
        float r = std::fmod(t, length);
        // fmod keeps the sign of t, so times before 0 are shifted up: with length 2, -0.5 becomes
        // 1.5. A time of exactly 2 wraps to 0.
        return r < 0 ? r + length : r;
    }
    case WrapMode::PingPong: {
        // One round trip lasts twice the length. With length 2, t = 3 lies on the way back and
        // gives 4 - 3 = 1.
        float r = std::fmod(t, 2 * length);
        if (r < 0) r += 2 * length;
        return r <= length ? r : 2 * length - r;
    }
    // Both modes stop at the ends here; what sets them apart after the end is not decided by this
    // function.
    case WrapMode::Once:
    case WrapMode::Clamp:
        return t < 0 ? 0 : (t > length ? length : t);
    }
    return 0;
}

namespace {

bool Finite(float v) { return std::isfinite(v); }

bool ReadVector(const json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const json& x : v)
        if (!x.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    // Checked after the conversion, since a number that is valid in JSON can be too large for a
    // float.
    return Finite(out.x) && Finite(out.y) && Finite(out.z);
}

bool ParseProperty(std::string_view s, ClipProperty& out) {
    if (s == "localPosition") out = ClipProperty::Position;
    else if (s == "localEulerAngles") out = ClipProperty::EulerAngles;
    else if (s == "localScale") out = ClipProperty::Scale;
    else return false;
    return true;
}

} // namespace

// Fields are written to out as they are read, so after a false return out may hold part of the new
// clip and should be dropped. The resource path is not set here.
bool AnimationClip::Parse(const json& doc, AnimationClip& out, std::string& error) {
    auto fail = [&](const std::string& m) {
        error = m;
        return false;
    };
    if (!doc.is_object()) return fail("a clip is an object");
    static const char* kKnown[] = {"name", "length", "wrap", "curves", "comment"};
    // Unknown fields are errors, so a misspelt "wrap" is reported instead of quietly leaving the
    // default. "comment" is accepted and not read.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known = known || it.key() == k;
        if (!known) return fail("unknown field '" + it.key() + "'");
    }
    if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty())
        return fail("name: expected the clip's name");
    out.name = doc["name"].get<std::string>();
    if (!doc.contains("length") || !doc["length"].is_number()) return fail("length: expected seconds");
    out.length = doc["length"].get<float>();
    if (!Finite(out.length) || out.length < 0 || out.length > 3600)
        return fail("length: " + doc["length"].dump() + " is out of range (0 to 3600 seconds)");
    // Set again because out may have held another clip; the curves are cleared below for the same
    // reason.
    out.wrapMode = WrapMode::Clamp;
    if (doc.contains("wrap")) {
        if (!doc["wrap"].is_string() || !ParseWrapMode(doc["wrap"].get<std::string>(), out.wrapMode))
            return fail("wrap: expected \"once\", \"loop\", \"pingpong\" or \"clamp\"");
    }
    if (!doc.contains("curves") || !doc["curves"].is_array() || doc["curves"].empty())
        return fail("curves: expected a list of curves");
    out.curves.clear();
    const json& curves = doc["curves"];
    for (size_t i = 0; i < curves.size(); ++i) {
        const json& c = curves[i];
        std::string at = "curves[" + std::to_string(i) + "]";
        if (!c.is_object()) return fail(at + ": expected an object");
        ClipCurve curve;
        if (c.contains("path")) {
            if (!c["path"].is_string()) return fail(at + ".path: expected a path below the animated object");
            curve.path = c["path"].get<std::string>();
        }
        // The last test also stores the property in the curve, so it must run before the range
        // checks on the keys.
        if (!c.contains("property") || !c["property"].is_string() ||
            !ParseProperty(c["property"].get<std::string>(), curve.property))
            return fail(at + ".property: expected \"localPosition\", \"localEulerAngles\" or \"localScale\"");
        if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
            return fail(at + ".keys: expected a list of [time, [x, y, z]]");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "path" && it.key() != "property" && it.key() != "keys")
                return fail(at + ": unknown field '" + it.key() + "'");
        const json& keys = c["keys"];
        for (size_t k = 0; k < keys.size(); ++k) {
            std::string kat = at + ".keys[" + std::to_string(k) + "]";
            const json& e = keys[k];
            ClipKey key;
            if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !ReadVector(e[1], key.value))
                return fail(kat + ": expected [time, [x, y, z]]");
            key.time = e[0].get<float>();
            // The small margin allows for rounding: in a clip of 2 s a key at 2.00005 passes and
            // one at 2.001 does not.
            if (!Finite(key.time) || key.time < 0 || key.time > out.length + 1e-4f)
                return fail(kat + ": time " + e[0].dump() + " is outside the clip (0 to " + doc["length"].dump() +
                            " s)");
            // Times must strictly rise, which gives Evaluate its ordered list and a span above
            // zero between neighbours.
            if (!curve.keys.empty() && key.time <= curve.keys.back().time)
                return fail(kat + ": time " + e[0].dump() + " does not come after the key before it");
            // Limits apply to the size of each component, so -1000 and 1000 both pass. Angles have
            // no limit beyond being finite.
            if (curve.property == ClipProperty::Scale &&
                (std::fabs(key.value.x) > 1000 || std::fabs(key.value.y) > 1000 || std::fabs(key.value.z) > 1000))
                return fail(kat + ": scale out of range");
            if (curve.property == ClipProperty::Position &&
                (std::fabs(key.value.x) > 1e4f || std::fabs(key.value.y) > 1e4f || std::fabs(key.value.z) > 1e4f))
                return fail(kat + ": position out of range");
            curve.keys.push_back(key);
        }
        out.curves.push_back(std::move(curve));
    }
    return true;
}

// ------------------------------------------------------------------ library

namespace {
ParsedResources<AnimationClip>& Library() {
    // Created on first use, so a load made while other statics are still being set up finds it
    // ready.
    static ParsedResources<AnimationClip> lib;
    return lib;
}
} // namespace

std::shared_ptr<const AnimationClip> ClipLibrary::Load(std::string_view path, std::string& error) {
    return Library().Load(path, "clip", error);
}

void ClipLibrary::Clear() { Library().Clear(); }

} // namespace furrow
