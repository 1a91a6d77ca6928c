#pragma once
// The one seedable random source of the game (--seed).
#include <cstdint>
#include <random>

namespace furrow {

class Random {
public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    // [0, 1]
    static float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }
    // Float in [min, max]; int in [min, max) as the game expects of an integer range.
    static float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(Engine());
    }
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    static std::mt19937& Engine() {
        static std::mt19937 gen(12345u);
        return gen;
    }
};

} // namespace furrow
