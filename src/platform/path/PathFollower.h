#pragma once
// Moves its object along a path of points at a steady speed: round and
// round (loop), there and back (back and forth) or once to the end. It can
// stand for a while at the ends, be paused where it is and resumed, and
// turns the object about the vertical to face the way it goes. Time runs
// with the game (Time::deltaTime), so it stands still while the game is
// paused.
//
//     PathFollower* p = walker->GetComponent<PathFollower>();
//     p->Pause();                 // stands where it is
//     p->Resume();                // goes on from there
//     p->Restart();               // back to the first point, waiting there first
//
// Content: { "type": "PathFollower", "points": [[x, y, z], ...] (world),
//            or "waypoints": ["Path/P0", ...] (their places when it starts),
//            "speed": 1.4, "mode": "loop" | "pingpong" | "once",
//            "waitAtEnds": 0, "faceAlong": true, "turnSpeed": 360,
//            "startPaused": false }
// A path needs two points or more (a loop needs three); a shorter one, a
// speed below zero or an unknown mode is a load error.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include <vector>

namespace furrow {

class PathFollower : public Behaviour {
public:
    enum class Mode { Loop, PingPong, Once };

    std::vector<Vector3> points;  // world places, in order
    float speed = 1.4f;           // metres per second
    Mode mode = Mode::PingPong;
    float waitAtEnds = 0;         // seconds it stands at each end (at the first point of a loop)
    bool faceAlong = true;
    float turnSpeed = 360;        // degrees per second it turns toward the way it goes

    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool paused() const { return paused_; }
    // Back on the first point going forward (standing there for waitAtEnds
    // first), not paused; the object is put there at once.
    void Restart();
    // Moves on by `dt` seconds of travel (Update does it each frame).
    void Advance(float dt);

    // Where it is on the path: the point it walks from (the lower index of
    // the leg it is on), whether it goes up the list, the distance covered
    // on that leg, and whether it stands at an end.
    int leg() const { return leg_; }
    bool goingForward() const { return forward_; }
    bool waiting() const { return wait_ > 0; }
    // A path run once that has reached its end.
    bool finished() const { return finished_; }
    // The point it walks to now.
    int target() const;
    // Length of the whole path (a loop's closing leg included).
    float Length() const;

    void Configure(Config& c) override;
    void Start() override;
    void Update() override;

private:
    int LegCount() const;
    Vector3 LegStart() const;
    Vector3 LegEnd() const;
    void Place(float dt);
    std::vector<Ref<Transform>> waypoints_;
    int leg_ = 0;
    float along_ = 0;
    bool forward_ = true;
    bool paused_ = false;
    bool finished_ = false;
    float wait_ = 0;
};

} // namespace furrow
