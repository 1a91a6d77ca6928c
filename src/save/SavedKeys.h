#pragma once
// Every key the game keeps in the persistent store, with its type and its
// default: the one table that Level's accessors take their keys and
// defaults from, and by which the scenario runner reads a key as the game
// does.
//
// A key has one of three forms:
// - Plain: the key itself ("money").
// - PerId: the prefix followed by one decimal id, no separator and no
//   leading zeros ("ownedvehicle13", "status0"; a negative id keeps its
//   minus sign).
// - PlantCell: the prefix followed by field, row and column, with "_"
//   between them ("plantstatus1_1_12"), or run together ("plantstatus1112")
//   as games saved before had them. A stored 0 reads as the default too.
// The type of the default is the type of the key: int, float or text.
#include "platform/store/KeyStore.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace furrow {

enum class KeyForm { Plain, PerId, PlantCell };

template <typename T> struct SavedKey {
    std::string_view key;  // the key, or the prefix of the per-id forms
    T def;
    KeyForm form;
};
template <typename T> SavedKey(std::string_view, T, KeyForm) -> SavedKey<T>;
template <std::size_t N> SavedKey(std::string_view, const char (&)[N], KeyForm) -> SavedKey<std::string_view>;

// KEY(name in code, key or prefix, default, form)
#define FURROW_SAVED_KEYS(KEY)                                        \
    /* economy and progression */                                     \
    KEY(money, "money", 5000, Plain)                                  \
    KEY(xppoints, "xppoints", 0, Plain)                               \
    KEY(farmlevel, "farmlevel", 0, Plain)                             \
    /* fields, by field id */                                         \
    KEY(ownedfarm, "ownedfarm", 0, PerId)                             \
    KEY(status, "status", 0, PerId)                                   \
    KEY(farmseedtype, "farmseedtype", -1, PerId)                      \
    KEY(stage, "stage", 0, PerId)                                     \
    KEY(pixels, "pixels", 0, PerId)                                   \
    KEY(farmprogress, "farmprogress", 0, PerId)                       \
    KEY(plantstatus, "plantstatus", 3, PlantCell)                     \
    /* vehicles and implements, by roster id */                       \
    KEY(ownedvehicle, "ownedvehicle", 0, PerId)                       \
    KEY(vehicle_pos_x, "vehicle_pos_x", 0.0f, PerId)                  \
    KEY(vehicle_pos_y, "vehicle_pos_y", 0.0f, PerId)                  \
    KEY(vehicle_pos_z, "vehicle_pos_z", 0.0f, PerId)                  \
    KEY(vehicle_rot_x, "vehicle_rot_x", 0.0f, PerId)                  \
    KEY(vehicle_rot_y, "vehicle_rot_y", 0.0f, PerId)                  \
    KEY(vehicle_rot_z, "vehicle_rot_z", 0.0f, PerId)                  \
    KEY(vehiclefuel, "vehiclefuel", 0, PerId)                         \
    KEY(combineprogress, "combineprogress", 0, PerId)                 \
    KEY(trailerprogress, "trailerprogress", 0, PerId)                 \
    KEY(trailercargo, "trailercargo", 0, PerId)                       \
    KEY(drivingvehicle, "drivingvehicle", 0, Plain)                   \
    KEY(drivingvehicleid, "drivingvehicleid", -1, Plain)              \
    KEY(vehiclepurchased, "vehiclepurchased", 0, PerId)               \
    /* livestock and produce */                                       \
    KEY(cows, "cows", 0, Plain)                                       \
    KEY(chickens, "chickens", 0, Plain)                               \
    KEY(sheeps, "sheeps", 0, Plain)                                   \
    KEY(pigs, "pigs", 0, Plain)                                       \
    KEY(turkeys, "turkeys", 0, Plain)                                 \
    KEY(milk, "milk", 0, Plain)                                       \
    KEY(eggs, "eggs", 0, Plain)                                       \
    KEY(cheese, "cheese", 0, Plain)                                   \
    KEY(pigsmoney, "pigsmoney", 0, Plain)                             \
    KEY(turkeysmoney, "turkeysmoney", 0, Plain)                       \
    KEY(milk_quantity, "milk_quantity", 0, Plain)                     \
    KEY(eggs_quantity, "eggs_quantity", 0, Plain)                     \
    KEY(cheese_quantity, "cheese_quantity", 0, Plain)                 \
    KEY(pigs_quantity, "pigs_quantity", 0, Plain)                     \
    KEY(turkeys_quantity, "turkeys_quantity", 0, Plain)               \
    /* world and clock */                                             \
    KEY(map, "map", 0, Plain)                                         \
    KEY(gametime, "gametime", 7.0f, Plain)                            \
    /* first run and tutorial */                                      \
    KEY(savedonce, "savedonce", 0, Plain)                             \
    KEY(tutorial, "tutorial", 0, Plain)                               \
    KEY(drivingpopup, "drivingpopup", 0, Plain)                       \
    KEY(firsttime, "firsttime", 0, Plain)                             \
    KEY(playtimes, "playtimes", 0, Plain)                             \
    KEY(gamerated, "gamerated", 0, Plain)                             \
    /* settings */                                                    \
    KEY(devicerange, "devicerange", 0, Plain)                         \
    KEY(devicerangemanual, "devicerangemanual", 0, Plain)             \
    KEY(gameplayresolution, "gameplayresolution", 0, Plain)           \
    KEY(resolutionmanual, "resolutionmanual", 0, Plain)               \
    KEY(deviceresolutionx, "deviceresolutionx", 0, Plain)             \
    KEY(deviceresolutiony, "deviceresolutiony", 0, Plain)             \
    KEY(shadowshigh, "shadowshigh", 0, Plain)                         \
    KEY(antialiasing, "antialiasing", 0, Plain)                       \
    KEY(rendermirrors, "rendermirrors", 1, Plain)                     \
    KEY(mirrorsmode, "mirrorsmode", 0, Plain)                         \
    KEY(lightsnextgen, "lightsnextgen", 0, Plain)                     \
    KEY(speed, "speed", 0, Plain)                                     \
    KEY(metricsmanual, "metricsmanual", 0, Plain)                     \
    KEY(gear, "gear", 0, Plain)                                       \
    KEY(drivingmode, "drivingmode", 0, Plain)                         \
    KEY(weather, "weather", 0, Plain)                                 \
    KEY(sliderpedals, "sliderpedals", 0, Plain)                       \
    KEY(sensitivity, "sensitivity", 0.5f, Plain)                      \
    KEY(espon, "espon", 1, Plain)                                     \
    KEY(arcader, "arcader", 0, Plain)                                 \
    KEY(gamevolume, "gamevolume", 1.0f, Plain)                        \
    KEY(gamecamera, "gamecamera", 0, Plain)                           \
    KEY(interiorzoom, "interiorzoom", 0.0f, Plain)                    \
    KEY(lang, "lang", "", Plain)                                      \
    /* social flags */                                                \
    KEY(fbshared, "fbshared", 0, Plain)                               \
    KEY(fblogin, "fblogin", 0, Plain)

namespace keys {
#define FURROW_SAVED_KEY_CONSTANT(name, key, def, form) inline constexpr SavedKey name{key, def, KeyForm::form};
FURROW_SAVED_KEYS(FURROW_SAVED_KEY_CONSTANT)
#undef FURROW_SAVED_KEY_CONSTANT
} // namespace keys

// One row of the table, whatever its type.
struct SavedKeyInfo {
    std::string_view key;
    KeyStore::Type type;
    KeyForm form;
    double number;          // default of an int or float key
    std::string_view text;  // default of a text key

    constexpr SavedKeyInfo(const SavedKey<int>& k)
        : key(k.key), type(KeyStore::Type::Int), form(k.form), number(k.def), text() {}
    constexpr SavedKeyInfo(const SavedKey<float>& k)
        : key(k.key), type(KeyStore::Type::Float), form(k.form), number(k.def), text() {}
    constexpr SavedKeyInfo(const SavedKey<std::string_view>& k)
        : key(k.key), type(KeyStore::Type::String), form(k.form), number(0), text(k.def) {}
};

class SavedKeys {
public:
    static std::span<const SavedKeyInfo> All();

    // The row a key belongs to: its own, or its prefix's for a key of a
    // per-id form written as the game writes it; nullptr for a key the game
    // does not keep.
    static const SavedKeyInfo* Find(std::string_view key);

    // The value the game reads for a key it keeps: what is stored, or the
    // default where it was never written (or holds another type); nothing
    // for a key the game does not keep.
    using Value = std::variant<double, std::string>;
    static std::optional<Value> Read(std::string_view key);

    // The int the game reads for a key of that row.
    static int ReadInt(std::string_view key, int def, KeyForm form) {
        int v = KeyStore::GetInt(key, def);
        return form == KeyForm::PlantCell && v == 0 ? def : v;
    }
};

} // namespace furrow
