#pragma once
// Every saved setting and all progress of the game, by name.
//
// Level is the one place that knows the key strings of the persistent store:
// one getter and one setter per key, each holding its key and its default.
// A getter returns the stored value or the default (and never writes); a
// setter stores the value at once (written with the frame's commit).
// Per-field and per-vehicle keys are the prefix followed by the decimal id,
// no separator ("ownedvehicle13"; a negative id keeps its minus sign).
#include <cstddef>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/store/KeyStore.h"

namespace furrow {

class Level {
public:
    // A key built on the stack from a prefix and decimal ids, no separator.
    class Key {
    public:
        Key(std::string_view prefix, int id);
        Key(std::string_view prefix, int a, int b, int c);
        operator std::string_view() const { return {buf_, len_}; }

    private:
        // Room for the longest prefix and three ids of eleven characters.
        static constexpr std::size_t kPrefixMax = 30;
        void Append(std::string_view s);
        void Append(int v);
        char buf_[kPrefixMax + 3 * 11];
        std::size_t len_ = 0;
    };

    // 1: the loading scene opens the gameplay scene next; 0: the main menu.
    // Not saved.
    static inline int loadGame = 0;

    // Economy and progression
    static int GetMoney() { return KeyStore::GetInt("money", 5000); }
    static void SetMoney(int v) { KeyStore::SetInt("money", v); }
    static int GetTotalXP() { return KeyStore::GetInt("xppoints"); }
    static void SetTotalXP(int v) { KeyStore::SetInt("xppoints", v); }
    static int GetFarmLevel() { return KeyStore::GetInt("farmlevel"); }
    static void SetFarmLevel(int v) { KeyStore::SetInt("farmlevel", v); }

    // Fields, by field id
    static int GetOwnedFarm(int farm) { return KeyStore::GetInt(Key("ownedfarm", farm)); }
    static void SetOwnedFarm(int farm, int v) { KeyStore::SetInt(Key("ownedfarm", farm), v); }
    static int GetFarmStatus(int farm) { return KeyStore::GetInt(Key("status", farm)); }
    static void SetFarmStatus(int farm, int v) { KeyStore::SetInt(Key("status", farm), v); }
    static int GetSeedType(int farm) { return KeyStore::GetInt(Key("farmseedtype", farm), -1); }
    static void SetSeedType(int farm, int v) { KeyStore::SetInt(Key("farmseedtype", farm), v); }
    static int GetPlantsStage(int farm) { return KeyStore::GetInt(Key("stage", farm)); }
    static void SetPlantsStage(int farm, int v) { KeyStore::SetInt(Key("stage", farm), v); }
    static int GetFarmPaintedPixels(int farm) { return KeyStore::GetInt(Key("pixels", farm)); }
    static void SetFarmPaintedPixels(int farm, int v) { KeyStore::SetInt(Key("pixels", farm), v); }
    static void SetProgressFarm(int farm, int v) { KeyStore::SetInt(Key("farmprogress", farm), v); }

    // One plant of a grown field: "plantstatus" + field + row + column. The
    // ids run together, so cells can share a key (1, 1, 12 and 1, 11, 2 are
    // both "plantstatus1112"); saved games use exactly this form. Absent
    // reads 3 (ripe), and so does a stored 0.
    static Key PlantStatusKey(int farm, int row, int column) { return Key("plantstatus", farm, row, column); }
    static int GetPlantStatus(int farm, int row, int column);
    static void SetPlantStatus(int farm, int row, int column, int v);

    // Vehicles and implements, by roster id
    static int GetOwnedVehicle(int id) { return KeyStore::GetInt(Key("ownedvehicle", id)); }
    static void SetOwnedVehicle(int id, int v) { KeyStore::SetInt(Key("ownedvehicle", id), v); }
    static Vector3 GetVehiclePos(int id) { return GetVector("vehicle_pos_x", "vehicle_pos_y", "vehicle_pos_z", id); }
    static void SetVehiclePos(int id, float x, float y, float z) {
        SetVector("vehicle_pos_x", "vehicle_pos_y", "vehicle_pos_z", id, x, y, z);
    }
    static void SetVehiclePos(int id, const Vector3& p) { SetVehiclePos(id, p.x, p.y, p.z); }
    // Euler angles in degrees.
    static Vector3 GetVehicleRot(int id) { return GetVector("vehicle_rot_x", "vehicle_rot_y", "vehicle_rot_z", id); }
    static void SetVehicleRot(int id, float x, float y, float z) {
        SetVector("vehicle_rot_x", "vehicle_rot_y", "vehicle_rot_z", id, x, y, z);
    }
    static void SetVehicleRot(int id, const Vector3& r) { SetVehicleRot(id, r.x, r.y, r.z); }
    static int GetVehicleFuel(int id) { return KeyStore::GetInt(Key("vehiclefuel", id)); }
    static void SetVehicleFuel(int id, int v) { KeyStore::SetInt(Key("vehiclefuel", id), v); }
    static int GetProgressCombine(int id) { return KeyStore::GetInt(Key("combineprogress", id)); }
    static void SetProgressCombine(int id, int v) { KeyStore::SetInt(Key("combineprogress", id), v); }
    static int GetProgressTrailer(int id) { return KeyStore::GetInt(Key("trailerprogress", id)); }
    static void SetProgressTrailer(int id, int v) { KeyStore::SetInt(Key("trailerprogress", id), v); }
    // Index of the driven vehicle in the live list of drivable vehicles.
    static int GetLastDrivingVehicle() { return KeyStore::GetInt("drivingvehicle"); }
    static void SetLastDrivingVehicle(int v) { KeyStore::SetInt("drivingvehicle", v); }
    static void SetPurchasedVehicle(int id, int v) { KeyStore::SetInt(Key("vehiclepurchased", id), v); }

    // Livestock and produce
    static int GetCows() { return KeyStore::GetInt("cows"); }
    static void SetCows(int v) { KeyStore::SetInt("cows", v); }
    static int GetChickens() { return KeyStore::GetInt("chickens"); }
    static void SetChickens(int v) { KeyStore::SetInt("chickens", v); }
    static int GetSheeps() { return KeyStore::GetInt("sheeps"); }
    static void SetSheeps(int v) { KeyStore::SetInt("sheeps", v); }
    static int GetPigs() { return KeyStore::GetInt("pigs"); }
    static void SetPigs(int v) { KeyStore::SetInt("pigs", v); }
    static int GetTurkeys() { return KeyStore::GetInt("turkeys"); }
    static void SetTurkeys(int v) { KeyStore::SetInt("turkeys", v); }
    static int GetMilkMoney() { return KeyStore::GetInt("milk"); }
    static void SetMilkMoney(int v) { KeyStore::SetInt("milk", v); }
    static int GetEggsMoney() { return KeyStore::GetInt("eggs"); }
    static void SetEggsMoney(int v) { KeyStore::SetInt("eggs", v); }
    static int GetCheeseMoney() { return KeyStore::GetInt("cheese"); }
    static void SetCheeseMoney(int v) { KeyStore::SetInt("cheese", v); }
    static int GetPigsMoney() { return KeyStore::GetInt("pigsmoney"); }
    static void SetPigsMoney(int v) { KeyStore::SetInt("pigsmoney", v); }
    static int GetTurkeysMoney() { return KeyStore::GetInt("turkeysmoney"); }
    static void SetTurkeysMoney(int v) { KeyStore::SetInt("turkeysmoney", v); }
    static int GetMilkQuantity() { return KeyStore::GetInt("milk_quantity"); }
    static void SetMilkQuantity(int v) { KeyStore::SetInt("milk_quantity", v); }
    static int GetEggsQuantity() { return KeyStore::GetInt("eggs_quantity"); }
    static void SetEggsQuantity(int v) { KeyStore::SetInt("eggs_quantity", v); }
    static int GetCheeseQuantity() { return KeyStore::GetInt("cheese_quantity"); }
    static void SetCheeseQuantity(int v) { KeyStore::SetInt("cheese_quantity", v); }
    static int GetPigsQuantity() { return KeyStore::GetInt("pigs_quantity"); }
    static void SetPigsQuantity(int v) { KeyStore::SetInt("pigs_quantity", v); }
    static int GetTurkeysQuantity() { return KeyStore::GetInt("turkeys_quantity"); }
    static void SetTurkeysQuantity(int v) { KeyStore::SetInt("turkeys_quantity", v); }

    // World and clock
    static int GetMap() { return KeyStore::GetInt("map"); }
    // Hour of the day, 0 to 24.
    static float GetGameTime() { return KeyStore::GetFloat("gametime", 7.0f); }
    static void SetGameTime(float v) { KeyStore::SetFloat("gametime", v); }

    // First run and tutorial
    static int GetSavedOnce() { return KeyStore::GetInt("savedonce"); }
    static void SetSavedOnce(int v) { KeyStore::SetInt("savedonce", v); }
    static int GetTutorial() { return KeyStore::GetInt("tutorial"); }
    static void SetTutorial(int v) { KeyStore::SetInt("tutorial", v); }
    static int GetSetDrivingPopup() { return KeyStore::GetInt("drivingpopup"); }
    static void SetSetDrivingPopup(int v) { KeyStore::SetInt("drivingpopup", v); }
    static int GetFirstTime() { return KeyStore::GetInt("firsttime"); }
    static void SetFirstTime(int v) { KeyStore::SetInt("firsttime", v); }
    static int GetPlayTimes() { return KeyStore::GetInt("playtimes"); }
    static void SetPlayTimes(int v) { KeyStore::SetInt("playtimes", v); }
    static int GetGameRated() { return KeyStore::GetInt("gamerated"); }
    static void SetGameRated(int v) { KeyStore::SetInt("gamerated", v); }

    // Settings ("lang", the interface language, is a string read and written
    // by the menus directly)
    static int GetDeviceRange() { return KeyStore::GetInt("devicerange"); }
    static void SetDeviceRange(int v) { KeyStore::SetInt("devicerange", v); }
    static int GetDeviceRangeManual() { return KeyStore::GetInt("devicerangemanual"); }
    static void SetDeviceRangeManual(int v) { KeyStore::SetInt("devicerangemanual", v); }
    static int GetResolution() { return KeyStore::GetInt("gameplayresolution"); }
    static void SetResolution(int v) { KeyStore::SetInt("gameplayresolution", v); }
    static int GetResolutionManual() { return KeyStore::GetInt("resolutionmanual"); }
    static void SetResolutionManual(int v) { KeyStore::SetInt("resolutionmanual", v); }
    static int GetDeviceResolutionX() { return KeyStore::GetInt("deviceresolutionx"); }
    static void SetDeviceResolutionX(int v) { KeyStore::SetInt("deviceresolutionx", v); }
    static int GetDeviceResolutionY() { return KeyStore::GetInt("deviceresolutiony"); }
    static void SetDeviceResolutionY(int v) { KeyStore::SetInt("deviceresolutiony", v); }
    static int GetShadowsHigh() { return KeyStore::GetInt("shadowshigh"); }
    static void SetShadowsHigh(int v) { KeyStore::SetInt("shadowshigh", v); }
    static int GetAntialiasing() { return KeyStore::GetInt("antialiasing"); }
    static void SetAntialiasing(int v) { KeyStore::SetInt("antialiasing", v); }
    static int GetRenderMirrors() { return KeyStore::GetInt("rendermirrors", 1); }
    static void SetRenderMirrors(int v) { KeyStore::SetInt("rendermirrors", v); }
    static int GetMirrorsMode() { return KeyStore::GetInt("mirrorsmode"); }
    static void SetMirrorsMode(int v) { KeyStore::SetInt("mirrorsmode", v); }
    static int GetLightsRange() { return KeyStore::GetInt("lightsnextgen"); }
    static void SetLightsRange(int v) { KeyStore::SetInt("lightsnextgen", v); }
    static int GetSpeed() { return KeyStore::GetInt("speed"); }
    static void SetSpeed(int v) { KeyStore::SetInt("speed", v); }
    static int GetMetricsManual() { return KeyStore::GetInt("metricsmanual"); }
    static void SetMetricsManual(int v) { KeyStore::SetInt("metricsmanual", v); }
    static int GetGear() { return KeyStore::GetInt("gear"); }
    static void SetGear(int v) { KeyStore::SetInt("gear", v); }
    static int GetDrivingMode() { return KeyStore::GetInt("drivingmode"); }
    static void SetDrivingMode(int v) { KeyStore::SetInt("drivingmode", v); }
    static int GetSliderPedals() { return KeyStore::GetInt("sliderpedals"); }
    static void SetSliderPedals(int v) { KeyStore::SetInt("sliderpedals", v); }
    static float GetSensitivity() { return KeyStore::GetFloat("sensitivity", 0.5f); }
    static void SetSensitivity(float v) { KeyStore::SetFloat("sensitivity", v); }
    static int GetESP() { return KeyStore::GetInt("espon", 1); }
    static void SetESP(int v) { KeyStore::SetInt("espon", v); }
    static int GetArcader() { return KeyStore::GetInt("arcader"); }
    static void SetArcader(int v) { KeyStore::SetInt("arcader", v); }
    static float GetVolume() { return KeyStore::GetFloat("gamevolume", 1.0f); }
    static void SetVolume(float v) { KeyStore::SetFloat("gamevolume", v); }
    static int GetGameCamera() { return KeyStore::GetInt("gamecamera"); }
    static void SetGameCamera(int v) { KeyStore::SetInt("gamecamera", v); }
    static float GetInteriorZoom() { return KeyStore::GetFloat("interiorzoom"); }
    static void SetInteriorZoom(float v) { KeyStore::SetFloat("interiorzoom", v); }

    // Social flags
    static int GetFbShared() { return KeyStore::GetInt("fbshared"); }
    static void SetFbShared(int v) { KeyStore::SetInt("fbshared", v); }
    static void SetFbLogin(int v) { KeyStore::SetInt("fblogin", v); }

private:
    static Vector3 GetVector(std::string_view x, std::string_view y, std::string_view z, int id);
    static void SetVector(std::string_view kx, std::string_view ky, std::string_view kz, int id, float x, float y,
                          float z);
};

} // namespace furrow
