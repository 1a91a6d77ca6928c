/*
 * Changes an object's tag, leaving one that already matches untouched.
 */
#include "traffic/TrafficTags.h"
#include "platform/core/GameObject.h"

namespace furrow::traffic {

void Retag(GameObject& go, std::string_view tag) {
    if (!go.CompareTag(tag)) go.AssignTag(tag);
}

} // namespace furrow::traffic
