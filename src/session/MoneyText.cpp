/*
 * Writes an amount by collecting its digits backwards, then emitting them in order with commas.
 */
#include "session/MoneyText.h"

namespace furrow {

std::string MoneyText::Format(int money) {
    if (money == 0) return {};
    char digits[16];
    long long v = money;
    const bool negative = v < 0;
    // Negated as long long because the lowest int has no positive int counterpart.
    if (negative) v = -v;
    int n = 0;
    while (v > 0) {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    std::string out;
    out.reserve(16);
    if (negative) out.push_back('-');
    for (int i = n - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        // For 1234567, i is 6 after the 1 and 3 after the 4, giving 1,234,567.
        if (i > 0 && i % 3 == 0) out.push_back(',');
    }
    return out;
}

std::string MoneyText::Price(int price) { return Format(price) + " §"; }

} // namespace furrow
