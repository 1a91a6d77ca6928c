#pragma once
// The tags of the road's triggers and of the things on it: what the
// regulators put on their triggers, and what drivers, pedestrians and the
// player's vehicle read there.
#include <string_view>

namespace furrow {
class GameObject;
}

namespace furrow::traffic {

// A traffic light's stop trigger: green or yellow (drive on), red (stop).
constexpr const char* kLightOn = "semaforOn";
constexpr const char* kLightOff = "semaforOff";
// The stop triggers of a level crossing while a train comes; triggers
// beyond it, whose leaving drops a held crossing.
constexpr const char* kCrossingStop = "caleferata_stop";
constexpr const char* kCrossingGo = "caleferata_go";
// A pedestrian crossing's stop zone while its walker is in it; its marker
// while the walker is on the road.
constexpr const char* kWalkerInZone = "traffic_stop_trecere";
constexpr const char* kWalkerOnCrossing = "trecere_pietoni";
constexpr const char* kUntagged = "Untagged";
// A give-way junction: the approach trigger on the road that gives way,
// the control trigger over the road that has the right of way.
constexpr const char* kGiveWayApproach = "cedeaza_traffic";
constexpr const char* kGiveWayControl = "control_cedeaza";
// Lane checks.
constexpr const char* kLaneCheckStart = "start_lane_check";
constexpr const char* kLaneCheckEnd = "lane_check";
// A barrier's trigger (bikes open it) and a level crossing's train.
constexpr const char* kBarrier = "barrier";
constexpr const char* kTrain = "train";
// The walker of a pedestrian crossing.
constexpr const char* kCrossingWalker = "HumanTrecere";

// Sets an object's tag only when it differs, in place (a tag changed while
// the game runs allocates nothing).
void Retag(GameObject& go, std::string_view tag);

} // namespace furrow::traffic
