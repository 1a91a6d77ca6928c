#pragma once
// Everything a vehicle can hitch: grain trailers, the wood trailer, and the
// implements and harvest headers (which derive from this class). Hitches
// itself with a joint when the vehicle's hitch touches its hitch trigger
// (TrailerAttach). Grain trailers (ids 13, 14, 25) take grain from a combine
// at its unloading point and sell it unit by unit at a sell point; trailers
// also sell a load of wood or hay at the wood sell point.
#include "platform/math/Vector3.h"
#include "vehicles/Implement.h"
#include <array>
#include <cstdint>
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

    // The load of wood or hay it carries besides any grain, as the save
    // keeps it: 0 none, kLogs, kHays or both.
    static constexpr int kLogs = 1;
    static constexpr int kHays = 2;
    int Cargo() const;
    // Puts a saved load of wood or hay back on (shows its models).
    void LoadCargo(int cargo);

    // True when the point lies straight above or below the machine's body
    // (the box of `trailer_collider`, seen from above): grain falling from
    // there lands in a trailer's bin (or up to `margin` beyond its edge).
    // Without a body box, true.
    bool Covers(const Vector3& world, float margin = 0) const;

    // The hitch trigger child, when there is one.
    TrailerAttach* attach() const;
    Rigidbody* body() const;

    // The field status this machine works (-1: it works none). Once the
    // field it works leaves that status, the vehicle's work stops.
    virtual int WorkedStatus() const { return -1; }
    // The work of one frame: here only the end of work once the field has
    // moved on (the implements add their own work).
    void StartAction() override { KeepWorking(); }

    // The field the machine itself stands on (the first one its colliders
    // entered and still touch), or null.
    Farm* field() const;
    bool OnAField() const override { return field_.get() != nullptr; }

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
    // The machine's field follows the "farm" triggers its colliders touch;
    // true when `other` is one. The machine has several colliders: a field
    // is left when the last of them leaves it (hiding the body collider for
    // auto drive leaves the rest on the field), and a neighbouring field
    // touched meanwhile becomes the machine's only once it has left its own.
    // Contacts count whether or not the machine is hitched.
    bool EnterField(Collider& other);
    bool LeaveField(Collider& other);
    // The machine's field became `f` (null: none): the vehicle's field
    // follows it.
    virtual void FieldChanged(Farm* f);
    // The work of a frame goes on: the vehicle works on the machine's own
    // field, and stops once that field has left the status this machine
    // works (or when the machine's field is not the player's). False when it
    // stopped.
    bool KeepWorking();
    // The pass of work under way: a number of its own from the frame the
    // vehicle starts working until it stops; 0 while it does not work.
    int WorkPass();
    // True the first time a plant is met in this pass of work (a plant
    // reacts to one pass of one machine once: the stubble the plough leaves
    // is not ploughed under by the same pass).
    bool FirstMeeting(Plant& p);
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
    // The fields the machine's colliders touch, and how many colliders each.
    struct FieldContact {
        Ref<Farm> farm;
        int count = 0;
    };
    std::array<FieldContact, 4> fieldContacts_{};
    Ref<Farm> field_;            // the machine's own field
    int CountContact(Farm* f, int delta);
    int pass_ = 0;               // the pass under way, 0: none
    Ref<Farm> workedField_;      // the field seen in the worked status in this pass
    int workedPass_ = 0;
    void TurnWheels();
    std::vector<Ref<WheelCollider>> wheelColliders_;  // the machine's own, found when hitched
    void SetWheelBrakes(float amount);
    void WeighLoad();
    float empty_mass_ = -1;
    void LoadingAndSelling();
    void StopLoading();
    void FinishSale();
    int units_sold_ = 0;      // grain units sold since this load began to sell
    std::int64_t paid_ = 0;   // and what they brought in
};

} // namespace furrow
