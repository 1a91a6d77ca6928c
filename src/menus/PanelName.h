#pragma once
// The main menu's panels by name. The values are fixed: they are stored and
// compared as ints by the main menu's panel switching.
#include <optional>
#include <string_view>

namespace furrow {

enum class PanelName : int {
    Panel_Main = 0,
    Panel_About = 1,
    Panel_Settings = 2,
    Panel_Garage = 3,
    Panel_Map = 4,
    Panel_FreeRide = 5,
    Panel_Rate = 6,
    Panel_Stats = 9,
    Panel_Invite_Friend = 11,
    Panel_BeforeQuit = 12,
    Panel_GiftBox = 13,
    Panel_Cloud = 14,
    Panel_FutureAd = 16,
    Panel_Level = 18,
    Panel_ControllerMapping = 21,
    Panel_GarageCustomization = 22,
};

struct PanelNameEntry { PanelName value; std::string_view name; };

inline constexpr PanelNameEntry kPanelNames[] = {
    {PanelName::Panel_Main, "Panel_Main"},
    {PanelName::Panel_About, "Panel_About"},
    {PanelName::Panel_Settings, "Panel_Settings"},
    {PanelName::Panel_Garage, "Panel_Garage"},
    {PanelName::Panel_Map, "Panel_Map"},
    {PanelName::Panel_FreeRide, "Panel_FreeRide"},
    {PanelName::Panel_Rate, "Panel_Rate"},
    {PanelName::Panel_Stats, "Panel_Stats"},
    {PanelName::Panel_Invite_Friend, "Panel_Invite_Friend"},
    {PanelName::Panel_BeforeQuit, "Panel_BeforeQuit"},
    {PanelName::Panel_GiftBox, "Panel_GiftBox"},
    {PanelName::Panel_Cloud, "Panel_Cloud"},
    {PanelName::Panel_FutureAd, "Panel_FutureAd"},
    {PanelName::Panel_Level, "Panel_Level"},
    {PanelName::Panel_ControllerMapping, "Panel_ControllerMapping"},
    {PanelName::Panel_GarageCustomization, "Panel_GarageCustomization"},
};

// "Panel_Garage" -> Panel_Garage; nothing for an unknown name.
inline std::optional<PanelName> PanelNameFromString(std::string_view name) {
    for (const auto& e : kPanelNames)
        if (e.name == name) return e.value;
    return std::nullopt;
}
// 3 -> Panel_Garage; nothing for a value that names no panel (7, 8, 10, ...).
inline std::optional<PanelName> PanelNameFromInt(int value) {
    for (const auto& e : kPanelNames)
        if (static_cast<int>(e.value) == value) return e.value;
    return std::nullopt;
}
inline std::string_view ToString(PanelName p) {
    for (const auto& e : kPanelNames)
        if (e.value == p) return e.name;
    return {};
}

} // namespace furrow
