#include "traffic/TrafficTags.h"
#include "platform/core/GameObject.h"
#include <string>

namespace furrow::traffic {

void Retag(GameObject& go, std::string_view tag) {
    if (!go.CompareTag(tag)) go.SetTag(std::string(tag));
}

} // namespace furrow::traffic
