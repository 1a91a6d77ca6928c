#pragma once
// Paints worked ground into a field's control texture and measures the work.
// One painter in the gameplay scene serves all fields. While a vehicle works
// a field, its implement stamps a square of one colour around its working
// point each frame; each stamped pixel that changes colour counts. At 80 % of
// 55000 counted pixels the work step completes: the field's status advances,
// the whole ground takes the new state's colour, the game is saved and the
// ground file rewritten.
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace furrow {

class Farm;
class Session;
class Vehicle;

class BasicPainting : public Behaviour {
public:
    static constexpr int kCompletePercent = 80;
    static constexpr Color kPlowColor{0, 1, 0, 0};
    static constexpr Color kSeedColor{0, 0, 1, 0};
    static constexpr Color kDefaultColor{1, 0, 0, 0};

    Ref<Session> main;
    int x = 0;
    int y = 0;
    float centerX = 0;
    float centerZ = 0;
    int zMetric = 82;   // world units covered by 256 pixels of a small field
    int xMetric = 82;
    Color plow = kPlowColor;
    Color seed = kSeedColor;
    Color defaultColor = kDefaultColor;
    Color currentColor{};

    // One stamp as a routine: paints at once, then waits 0.1 s. `offset` and
    // `veh_runtime_id` are not used.
    Routine PaintTexture(Farm* farm, int offset, Transform* center_of_action, int color_id, int veh_runtime_id,
                         int paint_width);
    // The painting of one stamp, counting and completing the step; what
    // PaintTexture runs before its wait. `worker`: the vehicle whose machine
    // stamps, which stops working when its stamp completes the step (without
    // one, the player's vehicle stops). Returns the pixels it counted.
    int Stamp(Farm& farm, const Transform& center_of_action, int color_id, int paint_width,
              Vehicle* worker = nullptr);
    // Fills the whole working texture of `farm` with `c`, shows it and writes
    // the ground file. The painted count is left alone.
    void resetTexture(Farm& farm, const Color& c);

    // The engine's colour equality: squared channel differences below 1e-10.
    static bool SameColor(const Color& a, const Color& b);
    // The texture pixel under a world position on a field.
    void PixelUnder(const Farm& farm, float worldX, float worldZ, int& px, int& py) const;
    // The painter of the running game (the gameplay controller's, or the
    // first one in the scene).
    static BasicPainting* Find();

    void Configure(Config& cfg) override;

private:
    void CompleteStep(Farm& farm, int status, Vehicle* worker);
    static void StopWork(Session* mg, Vehicle* worker);
};

} // namespace furrow
