#pragma once
// Everything a vehicle can hitch: grain trailers, the wood trailer, and the
// implements and harvest headers (which derive from this class). Hitches
// itself with a joint when the vehicle's hitch touches its hitch trigger
// (TrailerAttach). Grain trailers (ids 13, 14, 25) take grain from a combine
// at its unloading point and sell it unit by unit at a sell point; trailers
// also sell a load of wood or hay at the wood sell point.
#include "platform/math/Vector3.h"
#include "vehicles/Implement.h"
#include <string>
#include <vector>

namespace furrow {

class Animator;
class BasicPainting;
class CharacterJoint;
class Farm;
class Plant;
class ParticleSystem;
class Point;
class Rigidbody;
class Session;
class TrailerAttach;
class Vehicle;
class VehicleLight;
class WheelCollider;

class Trailer : public Implement {
public:
    static constexpr float kTickSeconds = 0.1f;     // loading and selling step
    static constexpr int kGrainPrice = 50;          // per unit, whatever the crop
    static constexpr int kWoodPrice = 5000;         // a wood or hay load
    static constexpr float kCombineUnitsPerLoad = 5; // tank units per trailer unit
    static constexpr float kIconHeight = 1005;

    Ref<Transform> center_of_trailer;       // working point of an implement
    Ref<CharacterJoint> trailer_joint;      // made on the vehicle when hitched
    // trailer_id, isHeader, trailer_collider, dust, animator, open_animation,
    // close_animation, the lamps, percent_loaded, Logs, Hays, wood_loaded:
    // see Implement.
    bool play_dust = false;
    Ref<Vehicle> vehicle;
    Ref<GameObject> info_plate;
    Vector3 swing_axis{0, 0, 0};
    float swing_limit1 = 0;
    float swing_limit2 = 0;
    float high_twist = 0;
    float low_twist = 0;
    Ref<GameObject> foot;
    std::vector<Ref<ParticleSystem>> wheels_smoke;
    std::vector<Ref<Transform>> rotable_wheels_L;
    std::vector<Ref<Transform>> rotable_wheels_R;
    float height_multiplier = 1;
    bool move_load = false;
    float trailer_load_capacity = 100;
    float load_mass = 0;  // kilograms a full load adds to the machine's own
    // Newton metres per wheel collider at full brake: hitched, the machine's
    // wheels brake with the towing vehicle's brake and handbrake in
    // proportion to them (0: its wheels only roll).
    float wheel_brake_torque = 0;
    int plant_type = 0;
    Ref<Vehicle> combine;
    bool unload_from_combine = false;
    float last_update_unload = 0;
    bool unload_harvest = false;
    Ref<ParticleSystem> remorca_particles;
    Ref<Point> current_point;
    Ref<GameObject> pamant_bena;            // the load heap
    Vector3 init_pos_pamant{};
    std::string icon_minimap;               // resource path of the minimap icon
    Ref<GameObject> icon_minimap_instance;

    void Attach(Vehicle* m_vehicle);
    void Detach() override;
    float LoadPercent() const { return trailer_load_capacity > 0 ? percent_loaded / trailer_load_capacity : 0.0f; }

    // The machine hitched to a vehicle, or null.
    static Trailer* Of(Implement* i) { return dynamic_cast<Trailer*>(i); }

    // Kinds by roster id.
    static bool IsGrainTrailer(int id);
    static bool SellsWood(int id);

    // The hitch trigger child, when there is one.
    TrailerAttach* attach() const;
    Rigidbody* body() const;

    void Configure(Config& cfg) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    // What the implements share. The field of a "farm" trigger, or null.
    static Farm* FarmOf(Collider& other);
    // The plant of a plant collider (the crop component on its parent), or null.
    static Plant* PlantOf(Collider& other);
    // The vehicle's field follows the "farm" trigger; true when `other` is one.
    // The machine has several colliders: the field is left when the last of
    // them leaves it (hiding the body collider for auto drive leaves the rest
    // on the field).
    bool EnterField(Collider& other);
    bool LeaveField(Collider& other);
    // Counts a contact with a field's trigger whether or not the machine is
    // hitched; the field, or null when `other` is not one.
    Farm* TrackFieldEnter(Collider& other);
    // Takes a plant to stage s: shows it and writes its stage.
    static void TakePlantToStage(Plant& p, int s);
    // The field the towing vehicle stands on, or null.
    Farm* VehicleFarm() const;
    // One stamp of the painter on the vehicle's field at the working point.
    void StampField(Farm& farm, int color_id, int width, Session* main);
    // A header cuts a plant into the combine's tank (a full tank leaves it standing).
    void HarvestPlant(Plant& p, int& number_of_plants);
    // The vehicle works (hitched and working).
    bool VehicleWorks() const;
    // Creates the minimap icon under this object (the implements call it
    // from their own Start).
    void MakeMinimapIcon();
    // Places the minimap icon above the trailer.
    void PlaceMinimapIcon();
    // Twist limits of the hitch joint (only the angles change).
    void SetTwistLimits(float high, float low);

private:
    Ref<Farm> contactFarm_;   // the field the machine's colliders touch
    int farmContacts_ = 0;    // how many of them
    void TurnWheels();
    std::vector<Ref<WheelCollider>> wheelColliders_;  // the machine's own, found when hitched
    void SetWheelBrakes(float amount);
    void WeighLoad();
    float empty_mass_ = -1;
    void LoadingAndSelling();
    void StopLoading();
    void FinishSale();
};

} // namespace furrow
