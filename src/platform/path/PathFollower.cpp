/*
 * Walks a Transform along a chain of points, one leg at a time. The place on the path is a leg
 * index, the distance covered on that leg and a direction flag, with a timer for standing at the
 * ends. Restart resets this state, Advance moves it on by speed times time, and Place turns it
 * into a position and a heading. When the path comes from waypoints, Start has to run first: until
 * points is filled there are no legs and Advance returns at once.
 */
#include "platform/path/PathFollower.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(PathFollower)

namespace {
constexpr float kTiny = 1e-6f;
}

void PathFollower::Configure(Config& c) {
    c.Read("points", points);
    c.Read("waypoints", waypoints_);
    c.Read("speed", speed);
    std::string m;
    if (c.Read("mode", m)) {
        if (m == "loop") mode = Mode::Loop;
        else if (m == "pingpong") mode = Mode::PingPong;
        else if (m == "once") mode = Mode::Once;
        else c.Error("mode: '" + m + "' is none of loop, pingpong, once");
    }
    c.Read("waitAtEnds", waitAtEnds);
    c.Read("faceAlong", faceAlong);
    c.Read("turnSpeed", turnSpeed);
    bool startPaused = false;
    if (c.Read("startPaused", startPaused)) paused_ = startPaused;
    if (speed < 0) c.Error("speed: below zero");
    if (waitAtEnds < 0) c.Error("waitAtEnds: below zero");
    const size_t n = std::max(points.size(), waypoints_.size());
    if (n < 2 || (mode == Mode::Loop && n < 3)) c.Error("points: too few for a path of this mode");
}

void PathFollower::Start() {
    // Points given directly win over waypoints. Waypoint positions are copied once, so moving a
    // waypoint later does not move the path; empty references are skipped.
    if (points.empty())
        for (const Ref<Transform>& w : waypoints_)
            if (Transform* t = w.get()) points.push_back(t->position());
    // Restart clears the pause, so a startPaused read by Configure is carried over it here.
    const bool wasPaused = paused_;
    Restart();
    paused_ = wasPaused;
}

int PathFollower::LegCount() const {
    const int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    return mode == Mode::Loop ? n : n - 1;
}

Vector3 PathFollower::LegStart() const {
    const size_t i = static_cast<size_t>(leg_);
    // The wrap matters for the closing leg of a loop: with 4 points, leg 3 runs from point 3 to
    // point 0.
    const size_t j = (i + 1) % points.size();
    return forward_ ? points[i] : points[j];
}

Vector3 PathFollower::LegEnd() const {
    const size_t i = static_cast<size_t>(leg_);
    const size_t j = (i + 1) % points.size();
    return forward_ ? points[j] : points[i];
}

int PathFollower::target() const {
    if (points.size() < 2) return 0;
    const int n = static_cast<int>(points.size());
    return forward_ ? (leg_ + 1) % n : leg_;
}

float PathFollower::Length() const {
    float sum = 0;
    const int legs = LegCount();
    for (int i = 0; i < legs; ++i)
        sum += Vector3::Distance(points[static_cast<size_t>(i)], points[static_cast<size_t>((i + 1) % points.size())]);
    return sum;
}

void PathFollower::Restart() {
    leg_ = 0;
    along_ = 0;
    forward_ = true;
    finished_ = false;
    paused_ = false;
    wait_ = waitAtEnds;
    if (LegCount() == 0) return;
    Transform* t = transform();
    Vector3 d = LegEnd() - LegStart();
    d.y = 0;
    if (faceAlong && d.sqrMagnitude() > kTiny) t->SetPositionAndRotation(points[0], Quaternion::LookRotation(d));
    else t->SetPosition(points[0]);
}

void PathFollower::Update() { Advance(Time::deltaTime); }

void PathFollower::Advance(float dt) {
    const int legs = LegCount();
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative times.
    if (paused_ || finished_ || legs == 0 || !(dt > 0)) return;
    float travel = speed * dt;
    if (wait_ > 0) {
        // Standing at an end: the time left over after the wait walks on.
        float used = std::min(wait_, dt);
        wait_ -= used;
        travel = speed * (dt - used);
    }
    // Each turn of the loop ends a leg; legs of no length cost a turn each,
    // so the bound keeps a path of only such legs from spinning here.
    for (int guard = 0; travel > 0 && guard < 2 * legs + 2; ++guard) {
        const float len = Vector3::Distance(LegStart(), LegEnd());
        const float left = len - along_;
        if (travel < left) {
            along_ += travel;
            break;
        }
        // What is left over carries into the next leg: standing 4 along a leg of 5 with 3 to
        // travel uses 1 and takes 2 on.
        travel -= left;
        along_ = 0;
        bool atEnd = false;
        switch (mode) {
        case Mode::Loop:
            leg_ = (leg_ + 1) % legs;
            atEnd = leg_ == 0;
            break;
        case Mode::PingPong:
            // At a turn the leg index stays and only the direction flips, which swaps LegStart and
            // LegEnd. Three points give legs 0, 1, then 1, 0 backwards.
            if (forward_ ? leg_ == legs - 1 : leg_ == 0) {
                forward_ = !forward_;
                atEnd = true;
            } else {
                leg_ += forward_ ? 1 : -1;
            }
            break;
        case Mode::Once:
            if (leg_ == legs - 1) {
                finished_ = true;
                // The leg index stays on the last leg, so the full length keeps Place on the final
                // point.
                along_ = len;
                travel = 0;
            } else {
                ++leg_;
            }
            break;
        }
        if (atEnd && waitAtEnds > 0) {
            wait_ = waitAtEnds;
            break;
        }
    }
    // Also reached while waiting, so the object goes on turning toward its next leg as it stands.
    Place(dt);
}

void PathFollower::Place(float dt) {
    const Vector3 a = LegStart(), b = LegEnd();
    const float len = Vector3::Distance(a, b);
    // A leg of almost no length would divide by zero, so its start is used.
    const Vector3 at = len > kTiny ? Vector3::LerpUnclamped(a, b, std::clamp(along_ / len, 0.0f, 1.0f)) : a;
    Transform* t = transform();
    Vector3 d = b - a;
    d.y = 0;
    if (faceAlong && d.sqrMagnitude() > kTiny) {
        Quaternion q = Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(d), turnSpeed * dt);
        t->SetPositionAndRotation(at, q);
    } else {
        t->SetPosition(at);
    }
}

} // namespace furrow
