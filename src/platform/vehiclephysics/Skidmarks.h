#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include <vector>

namespace furrow {

// Where tyres left marks on the ground: a ring of the latest marks, each
// joined to the one before it of the same wheel. The renderer draws them;
// a subclass can take them elsewhere.
class Skidmarks : public Component {
public:
    struct Mark {
        Vector3 position{};
        Vector3 normal{};
        float intensity = 0;   // 0..1
        int previous = -1;     // index of the mark it continues, or -1
    };

    int maxMarks = 1024;

    // Adds a mark continuing lastIndex (-1 starts a new trail); returns its index.
    virtual int AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int lastIndex);
    const std::vector<Mark>& marks() const { return marks_; }
    int count() const { return count_; }
    void Clear();

    // Content fields: maxMarks.
    void Configure(Config& c) override;

private:
    std::vector<Mark> marks_;
    int next_ = 0;
    int count_ = 0;
};

} // namespace furrow
