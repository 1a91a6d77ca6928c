#pragma once
// Every saved setting and all progress of the game, by name.
//
// Level is the one place the game reads and writes the persistent store
// through: one getter and one setter per key, taking the key and its default
// from the table of saved keys (SavedKeys.h). A getter returns the stored
// value or the default (and never writes); a setter stores the value at once
// (written with the frame's commit). Per-field and per-vehicle keys are the
// prefix followed by the decimal id, no separator ("ownedvehicle13"; a
// negative id keeps its minus sign).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/store/KeyStore.h"
#include "save/SavedKeys.h"

namespace furrow {

class Level {
public:
    // A key built on the stack from a prefix and decimal ids, with no
    // separator or with `sep` between the three ids.
    class Key {
    public:
        Key(std::string_view prefix, int id);
        Key(std::string_view prefix, int a, int b, int c, char sep = '\0');
        operator std::string_view() const { return {buf_, len_}; }

    private:
        // Room for the longest prefix, three ids of eleven characters and
        // two separators.
        static constexpr std::size_t kPrefixMax = 30;
        void Append(std::string_view s);
        void Append(int v);
        char buf_[kPrefixMax + 3 * 11 + 2];
        std::size_t len_ = 0;
    };

    // 1: the loading scene opens the gameplay scene next; 0: the main menu.
    // Not saved.
    static inline int loadGame = 0;

    // Economy and progression
    static int GetMoney() { return Get(keys::money); }
    static void SetMoney(int v) { Set(keys::money, v); }
    // Every change of money goes through here (sales, refills, purchases):
    // the sum is taken in 64 bits and held to what a saved int can keep, so
    // money near the top never wraps into a debt (a clamp writes a log
    // line). Returns the new balance.
    static int AddMoney(std::int64_t delta);
    // Pays a price of 0 or more when the balance covers it; false, and
    // nothing paid, when it does not (or the price is negative).
    static bool SpendMoney(std::int64_t price);
    static int GetTotalXP() { return Get(keys::xppoints); }
    static void SetTotalXP(int v) { Set(keys::xppoints, v); }
    static int GetFarmLevel() { return Get(keys::farmlevel); }
    static void SetFarmLevel(int v) { Set(keys::farmlevel, v); }

    // Fields, by field id
    static int GetOwnedFarm(int farm) { return Get(keys::ownedfarm, farm); }
    static void SetOwnedFarm(int farm, int v) { Set(keys::ownedfarm, farm, v); }
    static int GetFarmStatus(int farm) { return Get(keys::status, farm); }
    static void SetFarmStatus(int farm, int v) { Set(keys::status, farm, v); }
    static int GetSeedType(int farm) { return Get(keys::farmseedtype, farm); }
    static void SetSeedType(int farm, int v) { Set(keys::farmseedtype, farm, v); }
    static int GetPlantsStage(int farm) { return Get(keys::stage, farm); }
    static void SetPlantsStage(int farm, int v) { Set(keys::stage, farm, v); }
    static int GetFarmPaintedPixels(int farm) { return Get(keys::pixels, farm); }
    static void SetFarmPaintedPixels(int farm, int v) { Set(keys::pixels, farm, v); }
    static void SetProgressFarm(int farm, int v) { Set(keys::farmprogress, farm, v); }

    // One plant of a grown field: "plantstatus" + field + "_" + row + "_" +
    // column ("plantstatus1_1_12"), a key of its own for every cell.
    // Games saved before ran the ids together ("plantstatus1112"), so that
    // cells could share a key (1, 1, 12 and 1, 11, 2); a cell without a key
    // of the new form reads that one, as those games did. Absent reads 3
    // (ripe), and so does a stored 0.
    static constexpr char kPlantCellSeparator = '_';
    static Key PlantStatusKey(int farm, int row, int column) {
        return Key(keys::plantstatus.key, farm, row, column, kPlantCellSeparator);
    }
    static Key OldPlantStatusKey(int farm, int row, int column) {
        return Key(keys::plantstatus.key, farm, row, column);
    }
    static int GetPlantStatus(int farm, int row, int column);
    // Writes the new form only.
    static void SetPlantStatus(int farm, int row, int column, int v);

    // Vehicles and implements, by roster id
    static int GetOwnedVehicle(int id) { return Get(keys::ownedvehicle, id); }
    static void SetOwnedVehicle(int id, int v) { Set(keys::ownedvehicle, id, v); }
    static Vector3 GetVehiclePos(int id) {
        return GetVector(keys::vehicle_pos_x, keys::vehicle_pos_y, keys::vehicle_pos_z, id);
    }
    static void SetVehiclePos(int id, float x, float y, float z) {
        SetVector(keys::vehicle_pos_x, keys::vehicle_pos_y, keys::vehicle_pos_z, id, x, y, z);
    }
    static void SetVehiclePos(int id, const Vector3& p) { SetVehiclePos(id, p.x, p.y, p.z); }
    // Euler angles in degrees.
    static Vector3 GetVehicleRot(int id) {
        return GetVector(keys::vehicle_rot_x, keys::vehicle_rot_y, keys::vehicle_rot_z, id);
    }
    static void SetVehicleRot(int id, float x, float y, float z) {
        SetVector(keys::vehicle_rot_x, keys::vehicle_rot_y, keys::vehicle_rot_z, id, x, y, z);
    }
    static void SetVehicleRot(int id, const Vector3& r) { SetVehicleRot(id, r.x, r.y, r.z); }
    static int GetVehicleFuel(int id) { return Get(keys::vehiclefuel, id); }
    static void SetVehicleFuel(int id, int v) { Set(keys::vehiclefuel, id, v); }
    static int GetProgressCombine(int id) { return Get(keys::combineprogress, id); }
    static void SetProgressCombine(int id, int v) { Set(keys::combineprogress, id, v); }
    static int GetProgressTrailer(int id) { return Get(keys::trailerprogress, id); }
    static void SetProgressTrailer(int id, int v) { Set(keys::trailerprogress, id, v); }
    // A trailer's load of wood or hay at the last save: 0 none, 1 logs, 2 hay
    // bales, 3 both.
    static int GetTrailerCargo(int id) { return Get(keys::trailercargo, id); }
    static void SetTrailerCargo(int id, int v) { Set(keys::trailercargo, id, v); }
    // Index of the driven vehicle in the live list of drivable vehicles.
    static int GetLastDrivingVehicle() { return Get(keys::drivingvehicle); }
    static void SetLastDrivingVehicle(int v) { Set(keys::drivingvehicle, v); }
    // Roster id of the driven vehicle, saved beside its index (-1: never
    // saved): the list is rebuilt in id order at the next opening, so the
    // index alone may name another vehicle.
    static int GetLastDrivingVehicleId() { return Get(keys::drivingvehicleid); }
    static void SetLastDrivingVehicleId(int v) { Set(keys::drivingvehicleid, v); }
    static void SetPurchasedVehicle(int id, int v) { Set(keys::vehiclepurchased, id, v); }
    // Whether a vehicle has a place saved in the world. One owned but never
    // saved there (owned through a cloud copy) has none: the game puts it
    // down clear of the others when it opens.
    static bool HasVehiclePlace(int id);
    // Forgets what was saved of a vehicle in the world (place, fuel, tank,
    // load, cargo), so that it comes as a new one next time.
    static void ForgetVehicleInWorld(int id);

    // Livestock and produce
    static int GetCows() { return Get(keys::cows); }
    static void SetCows(int v) { Set(keys::cows, v); }
    static int GetChickens() { return Get(keys::chickens); }
    static void SetChickens(int v) { Set(keys::chickens, v); }
    static int GetSheeps() { return Get(keys::sheeps); }
    static void SetSheeps(int v) { Set(keys::sheeps, v); }
    static int GetPigs() { return Get(keys::pigs); }
    static void SetPigs(int v) { Set(keys::pigs, v); }
    static int GetTurkeys() { return Get(keys::turkeys); }
    static void SetTurkeys(int v) { Set(keys::turkeys, v); }
    static int GetMilkMoney() { return Get(keys::milk); }
    static void SetMilkMoney(int v) { Set(keys::milk, v); }
    static int GetEggsMoney() { return Get(keys::eggs); }
    static void SetEggsMoney(int v) { Set(keys::eggs, v); }
    static int GetCheeseMoney() { return Get(keys::cheese); }
    static void SetCheeseMoney(int v) { Set(keys::cheese, v); }
    static int GetPigsMoney() { return Get(keys::pigsmoney); }
    static void SetPigsMoney(int v) { Set(keys::pigsmoney, v); }
    static int GetTurkeysMoney() { return Get(keys::turkeysmoney); }
    static void SetTurkeysMoney(int v) { Set(keys::turkeysmoney, v); }
    static int GetMilkQuantity() { return Get(keys::milk_quantity); }
    static void SetMilkQuantity(int v) { Set(keys::milk_quantity, v); }
    static int GetEggsQuantity() { return Get(keys::eggs_quantity); }
    static void SetEggsQuantity(int v) { Set(keys::eggs_quantity, v); }
    static int GetCheeseQuantity() { return Get(keys::cheese_quantity); }
    static void SetCheeseQuantity(int v) { Set(keys::cheese_quantity, v); }
    static int GetPigsQuantity() { return Get(keys::pigs_quantity); }
    static void SetPigsQuantity(int v) { Set(keys::pigs_quantity, v); }
    static int GetTurkeysQuantity() { return Get(keys::turkeys_quantity); }
    static void SetTurkeysQuantity(int v) { Set(keys::turkeys_quantity, v); }

    // World and clock
    static int GetMap() { return Get(keys::map); }
    // Hour of the day, 0 to 24.
    static float GetGameTime() { return Get(keys::gametime); }
    static void SetGameTime(float v) { Set(keys::gametime, v); }

    // First run and tutorial
    static int GetSavedOnce() { return Get(keys::savedonce); }
    static void SetSavedOnce(int v) { Set(keys::savedonce, v); }
    static int GetTutorial() { return Get(keys::tutorial); }
    static void SetTutorial(int v) { Set(keys::tutorial, v); }
    static int GetSetDrivingPopup() { return Get(keys::drivingpopup); }
    static void SetSetDrivingPopup(int v) { Set(keys::drivingpopup, v); }
    static int GetFirstTime() { return Get(keys::firsttime); }
    static void SetFirstTime(int v) { Set(keys::firsttime, v); }
    static int GetPlayTimes() { return Get(keys::playtimes); }
    static void SetPlayTimes(int v) { Set(keys::playtimes, v); }
    static int GetGameRated() { return Get(keys::gamerated); }
    static void SetGameRated(int v) { Set(keys::gamerated, v); }

    // Settings ("lang", the interface language, is a string read and written
    // by the menus directly)
    static int GetDeviceRange() { return Get(keys::devicerange); }
    static void SetDeviceRange(int v) { Set(keys::devicerange, v); }
    static int GetDeviceRangeManual() { return Get(keys::devicerangemanual); }
    static void SetDeviceRangeManual(int v) { Set(keys::devicerangemanual, v); }
    static int GetResolution() { return Get(keys::gameplayresolution); }
    static void SetResolution(int v) { Set(keys::gameplayresolution, v); }
    static int GetResolutionManual() { return Get(keys::resolutionmanual); }
    static void SetResolutionManual(int v) { Set(keys::resolutionmanual, v); }
    static int GetDeviceResolutionX() { return Get(keys::deviceresolutionx); }
    static void SetDeviceResolutionX(int v) { Set(keys::deviceresolutionx, v); }
    static int GetDeviceResolutionY() { return Get(keys::deviceresolutiony); }
    static void SetDeviceResolutionY(int v) { Set(keys::deviceresolutiony, v); }
    static int GetShadowsHigh() { return Get(keys::shadowshigh); }
    static void SetShadowsHigh(int v) { Set(keys::shadowshigh, v); }
    static int GetAntialiasing() { return Get(keys::antialiasing); }
    static void SetAntialiasing(int v) { Set(keys::antialiasing, v); }
    static int GetRenderMirrors() { return Get(keys::rendermirrors); }
    static void SetRenderMirrors(int v) { Set(keys::rendermirrors, v); }
    static int GetMirrorsMode() { return Get(keys::mirrorsmode); }
    static void SetMirrorsMode(int v) { Set(keys::mirrorsmode, v); }
    static int GetLightsRange() { return Get(keys::lightsnextgen); }
    static void SetLightsRange(int v) { Set(keys::lightsnextgen, v); }
    static int GetSpeed() { return Get(keys::speed); }
    static void SetSpeed(int v) { Set(keys::speed, v); }
    static int GetMetricsManual() { return Get(keys::metricsmanual); }
    static void SetMetricsManual(int v) { Set(keys::metricsmanual, v); }
    static int GetGear() { return Get(keys::gear); }
    static void SetGear(int v) { Set(keys::gear, v); }
    static int GetDrivingMode() { return Get(keys::drivingmode); }
    // The weather: 0 turns by itself, 1 always dry, 2 always raining.
    static int GetWeather() { return Get(keys::weather); }
    static void SetWeather(int v) { Set(keys::weather, v); }
    static void SetDrivingMode(int v) { Set(keys::drivingmode, v); }
    static int GetSliderPedals() { return Get(keys::sliderpedals); }
    static void SetSliderPedals(int v) { Set(keys::sliderpedals, v); }
    static float GetSensitivity() { return Get(keys::sensitivity); }
    static void SetSensitivity(float v) { Set(keys::sensitivity, v); }
    static int GetESP() { return Get(keys::espon); }
    static void SetESP(int v) { Set(keys::espon, v); }
    static int GetArcader() { return Get(keys::arcader); }
    static void SetArcader(int v) { Set(keys::arcader, v); }
    static float GetVolume() { return Get(keys::gamevolume); }
    static void SetVolume(float v) { Set(keys::gamevolume, v); }
    static int GetGameCamera() { return Get(keys::gamecamera); }
    static void SetGameCamera(int v) { Set(keys::gamecamera, v); }
    static float GetInteriorZoom() { return Get(keys::interiorzoom); }
    static void SetInteriorZoom(float v) { Set(keys::interiorzoom, v); }

    // Social flags
    static int GetFbShared() { return Get(keys::fbshared); }
    static void SetFbShared(int v) { Set(keys::fbshared, v); }
    static void SetFbLogin(int v) { Set(keys::fblogin, v); }

    // A 64-bit result held to the range of a saved int; a value outside it
    // is clamped with a log line naming what it was ("money", "pixels3").
    static int ClampToInt(std::int64_t v, std::string_view what);
    // The same for the range a saved value can have (a painted count
    // between none and a full field).
    static int ClampToRange(std::int64_t v, int lo, int hi, std::string_view what);

private:
    using IntKey = SavedKey<int>;
    using FloatKey = SavedKey<float>;
    static int Get(const IntKey& k) { return SavedKeys::ReadInt(k.key, k.def, k.form); }
    static int Get(const IntKey& k, int id) { return SavedKeys::ReadInt(Key(k.key, id), k.def, k.form); }
    static float Get(const FloatKey& k) { return KeyStore::GetFloat(k.key, k.def); }
    static float Get(const FloatKey& k, int id) { return KeyStore::GetFloat(Key(k.key, id), k.def); }
    static void Set(const IntKey& k, int v) { KeyStore::SetInt(k.key, v); }
    static void Set(const IntKey& k, int id, int v) { KeyStore::SetInt(Key(k.key, id), v); }
    static void Set(const FloatKey& k, float v) { KeyStore::SetFloat(k.key, v); }
    static Vector3 GetVector(const FloatKey& x, const FloatKey& y, const FloatKey& z, int id) {
        return {Get(x, id), Get(y, id), Get(z, id)};
    }
    static void SetVector(const FloatKey& kx, const FloatKey& ky, const FloatKey& kz, int id, float x, float y,
                          float z);
};

} // namespace furrow
