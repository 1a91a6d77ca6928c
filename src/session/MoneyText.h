#pragma once
// Money as the HUD and the shop write it: "#,###" (thousands grouped by
// ",", nothing at all for 0), and prices with " §" after it.
#include <string>

namespace furrow {

class MoneyText {
public:
    static std::string Format(int money);
    static std::string Price(int price);
};

} // namespace furrow
