// The scenario command `drive`: the driven vehicle is driven with the
// keyboard, as a player at the desktop drives it (W gas, S brake, A and D
// steer, each pressed and released as the player would, and a tap on the
// HUD's forward/reverse button to change direction). Nothing is moved by
// hand: the vehicle gets where it goes through its own physics.
//
//   drive [back] to TARGET [by hitch|by trailer] [within R] [kmh K] [timeout T]
//
// TARGET is `X Z` (metres), or `machine I`, `vehicle I` or `point TAG`, each
// optionally `ahead D` (metres along its forward axis) and `right S`: the
// hitch of machine I (where a vehicle's hitch meets it), the middle of
// vehicle I, the first object tagged TAG. The vehicle steers towards the
// target until the point it is measured by (its middle; `by hitch` its
// hitch point; `by trailer` the middle of the machine it pulls) is within R
// metres (default 1.5), then brakes to a stop. `back` reverses there. A
// drive by hitch also ends as soon as a machine is hitched. K is the speed
// kept on the way (default 12 km/h, 5 reversing); T fails the run after
// that many seconds (default 120).
#include "fieldwork/Trailer.h"
#include "fieldwork/TrailerAttach.h"
#include "gameplay/InputButton.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UIButton.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <cmath>
#include <cstdio>
#include <optional>

namespace furrow {

namespace {

struct DriveOrder {
    bool back = false;
    enum class Kind { Point, Machine, Vehicle, Tag } kind = Kind::Point;
    float x = 0, z = 0;
    int index = 0;
    std::string tag;
    float ahead = 0, right = 0;
    enum class By { Middle, Hitch, Trailer } by = By::Middle;
    float within = 1.5f;
    float kmh = -1;
    float timeout = 120;
};

bool Num(const std::string& w, float& out) {
    double d = 0;
    if (!ScenarioNumber::Parse(w, d) || std::fabs(d) > 100000) return false;
    out = static_cast<float>(d);
    return true;
}

std::string Parse(const ScenarioArgs& a, DriveOrder& o) {
    size_t i = 0;
    if (i < a.size() && a[i] == "back") {
        o.back = true;
        ++i;
    }
    if (i >= a.size() || a[i] != "to") return "expected: drive [back] to TARGET ...";
    ++i;
    if (i >= a.size()) return "expected a target after 'to'";
    if (a[i] == "machine" || a[i] == "vehicle" || a[i] == "point") {
        const std::string what = a[i++];
        if (i >= a.size()) return "expected an index or a tag after '" + what + "'";
        if (what == "point") {
            o.kind = DriveOrder::Kind::Tag;
            o.tag = a[i++];
        } else {
            float idx = -1;
            if (!Num(a[i], idx) || idx < 0 || idx != std::floor(idx)) return "'" + a[i] + "' is not an index";
            o.index = static_cast<int>(idx);
            o.kind = what == "machine" ? DriveOrder::Kind::Machine : DriveOrder::Kind::Vehicle;
            ++i;
        }
    } else {
        if (i + 1 >= a.size() || !Num(a[i], o.x) || !Num(a[i + 1], o.z)) return "expected X Z after 'to'";
        i += 2;
    }
    while (i < a.size()) {
        const std::string& w = a[i];
        if (w == "by") {
            if (i + 1 >= a.size()) return "expected hitch or trailer after 'by'";
            if (a[i + 1] == "hitch") o.by = DriveOrder::By::Hitch;
            else if (a[i + 1] == "trailer") o.by = DriveOrder::By::Trailer;
            else return "expected hitch or trailer after 'by'";
            i += 2;
            continue;
        }
        float v = 0;
        if (i + 1 >= a.size() || !Num(a[i + 1], v)) return "expected a number after '" + w + "'";
        if (w == "ahead" && o.kind != DriveOrder::Kind::Point) o.ahead = v;
        else if (w == "right" && o.kind != DriveOrder::Kind::Point) o.right = v;
        else if (w == "within" && v > 0) o.within = v;
        else if (w == "kmh" && v > 0 && v <= 60) o.kmh = v;
        else if (w == "timeout" && v > 0 && v <= 3600) o.timeout = v;
        else return "'" + w + " " + a[i + 1] + "' is not an option of drive";
        i += 2;
    }
    return {};
}

std::string Words(const ScenarioArgs& a) {
    DriveOrder o;
    return Parse(a, o);
}

// Where the order leads now (targets move: a machine towed, a combine).
std::optional<Vector3> TargetOf(const DriveOrder& o, MainGameplay& m) {
    Transform* t = nullptr;
    switch (o.kind) {
    case DriveOrder::Kind::Point: return Vector3{o.x, 0, o.z};
    case DriveOrder::Kind::Machine: {
        if (o.index >= static_cast<int>(m.machineries.size())) return std::nullopt;
        Trailer* tr = m.machineries[static_cast<size_t>(o.index)].get();
        if (!tr) return std::nullopt;
        TrailerAttach* h = tr->attach();
        t = h ? h->transform() : tr->transform();
        // Along the machine's own axis, from its hitch.
        Transform* axis = tr->transform();
        return t->position() + axis->forward() * o.ahead + axis->right() * o.right;
    }
    case DriveOrder::Kind::Vehicle:
        if (o.index >= static_cast<int>(m.vehicles.size()) || !m.vehicles[static_cast<size_t>(o.index)]) return std::nullopt;
        t = m.vehicles[static_cast<size_t>(o.index)]->transform();
        break;
    case DriveOrder::Kind::Tag:
        for (GameObject* g : Engine::Get().objects())
            if (g->activeInHierarchy() && g->CompareTag(o.tag)) {
                t = g->transform();
                break;
            }
        break;
    }
    if (!t) return std::nullopt;
    return t->position() + t->forward() * o.ahead + t->right() * o.right;
}

// The middle of a machine: of its body (the bin of a trailer, well behind
// the hitch its root stands at), else its root.
Vector3 MachineMiddle(const Implement& i) {
    if (const GameObject* body = i.trailer_collider.get())
        if (const BoxCollider* box = body->GetComponent<BoxCollider>())
            return body->transform()->TransformPoint(box->center());
    return i.transform()->position();
}

// The point of the vehicle measured to the target.
Vector3 MeasuredPoint(const DriveOrder& o, Vehicle& v) {
    if (o.by == DriveOrder::By::Hitch) {
        if (Transform* h = v.trailer_attach.get()) return h->position();
        if (Transform* h = v.vehicle_attach.get()) return h->position();
    }
    if (o.by == DriveOrder::By::Trailer)
        if (Implement* i = v.trailer.get()) return MachineMiddle(*i);
    return v.transform()->position();
}

float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// A tap on the HUD button of that handler, as a click on it.
void Tap(const char* handler) {
    if (InputButton* b = InputButton::FindBound(handler)) {
        if (UIButton* u = b->button()) {
            u->Press();
            u->Release();
        } else {
            b->OnPress(true);
            b->OnPress(false);
        }
    }
}

// The keys the driver holds, pressed and released only on a change (the
// game acts on the edges).
struct Keys {
    bool w = false, s = false, a = false, d = false;
    void Hold(bool nw, bool ns, bool na, bool nd) {
        if (nw != w) Input::SetKey(Key::W, w = nw);
        if (ns != s) Input::SetKey(Key::S, s = ns);
        if (na != a) Input::SetKey(Key::A, a = na);
        if (nd != d) Input::SetKey(Key::D, d = nd);
    }
    void Off() { Hold(false, false, false, false); }
};

CommandResult Drive(const ScenarioArgs& args, ScenarioContext& ctx) {
    DriveOrder o;
    if (std::string why = Parse(args, o); !why.empty()) return CommandResult::Bad(why);
    MainGameplay* m = MainGameplay::Find();
    Vehicle* v = m ? m->CurrentVehicle() : nullptr;
    if (!v || !v->vehicleController) return CommandResult::Fail("drive: no vehicle is driven");
    const float cruise = o.kmh > 0 ? o.kmh : (o.back ? 5.0f : 12.0f);
    const Implement* hitchedBefore = v->trailer.get();
    const int frames = static_cast<int>(o.timeout / ctx.frameTime());
    // Driving a towed machine onto a point, the vehicle aims past the point
    // by the length of the tow, along the way the machine came to it (else
    // it would turn back once it had passed the point itself).
    Vector3 towAim{};
    if (o.by == DriveOrder::By::Trailer && !o.back)
        if (Implement* tr = v->trailer.get())
            if (std::optional<Vector3> t0 = TargetOf(o, *m)) {
                Vector3 d = *t0 - MachineMiddle(*tr);
                d.y = 0;
                const float len = d.magnitude();
                const float tow = Vector3::Distance(v->transform()->position(), MachineMiddle(*tr));
                if (len > 0.01f) towAim = d * (tow / len);
            }
    Keys keys;
    bool arrived = false;
    float dist = 0;
    int lastTap = -1000;
    for (int f = 0; f < frames; ++f) {
        v = m->CurrentVehicle();
        VehicleController* a = v ? v->vehicleController.get() : nullptr;
        if (!a) break;
        Drivetrain* dt = a->drivetrain();
        const bool inReverse = dt && dt->gear() == 0;
        // The direction button, once the vehicle stands (and once: the gear
        // takes a moment to go in).
        if (o.back != inReverse && std::fabs(a->vehicleSpeed_Km) < 1.0f && f - lastTap > 30) {
            Tap("BtnAutoGearSwitch");
            lastTap = f;
        }
        std::optional<Vector3> target = TargetOf(o, *m);
        if (!target) {
            keys.Off();
            return CommandResult::Fail("drive: the target is not there");
        }
        const Vector3 p = MeasuredPoint(o, *v);
        dist = std::hypot(target->x - p.x, target->z - p.z);
        const bool hitchedNow = o.by == DriveOrder::By::Hitch && v->trailer && v->trailer.get() != hitchedBefore;
        const float speed = std::fabs(a->vehicleSpeed_Km);
        if (dist <= o.within || hitchedNow || arrived) {
            // Stop: off the gas, on the brake until still.
            arrived = true;
            keys.Hold(false, speed > 0.3f, false, false);
            if (speed <= 0.3f) break;
            ctx.RunFrames(1);
            continue;
        }
        // Steer the way the vehicle moves towards the target.
        const Vector3 c = v->transform()->position();
        const Vector3 aim = *target + towAim;
        const float bearing = std::atan2(aim.x - c.x, aim.z - c.z) * 57.2957795f;
        const float yaw = v->transform()->eulerAngles().y;
        const float moving = o.back ? yaw + 180.0f : yaw;
        const float err = Wrap180(bearing - moving);
        const float dead = dist < 4 ? 1.5f : 3.0f;
        bool right = err > dead, left = err < -dead;
        if (o.back) std::swap(right, left);
        // Slower near the target and through a sharp turn.
        float want = std::fmin(cruise, 2.0f + dist * 1.2f);
        if (std::fabs(err) > 45) want = std::fmin(want, o.back ? 3.0f : 6.0f);
        const bool wrongWay = o.back != inReverse;
        const bool gas = !wrongWay && speed < want - 0.5f;
        const bool brake = wrongWay ? speed > 0.5f : speed > want + 3.0f;
        keys.Hold(gas && !brake, brake, left, right);
        ctx.RunFrames(1);
    }
    keys.Off();
    ctx.RunFrames(1);
    if (!arrived) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "drive: not there after %.0f s (%.1f m to go)", o.timeout, dist);
        return CommandResult::Fail(buf);
    }
    return CommandResult::Success();
}

} // namespace

FURROW_SCENARIO_COMMAND("drive", Drive)
FURROW_SCENARIO_CHECK("drive", Words)

} // namespace furrow
