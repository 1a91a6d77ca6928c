/*
 * Couples a towed machine to a vehicle, carries and sells its load, and gives the implements their
 * shared field, plant and work-pass logic. Attach builds the joint and links both sides; Detach
 * undoes this. Trigger callbacks only start a grain transfer, which LoadingAndSelling then carries
 * out unit by unit in LateUpdate, while wood is paid at once on contact. Field contacts are
 * counted so that one field at a time is the machine's own, and KeepWorking uses that field to
 * decide whether work may go on.
 */
#include "fieldwork/Trailer.h"

#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Plant.h"
#include "fieldwork/TrailerAttach.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContentRange.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/scene/ParticleSystem.h"
#include "save/Level.h"
#include "session/Achievements.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/RosterTable.h"
#include "session/Session.h"
#include "session/Tutorial.h"
#include "vehicles/MachineAnimations.h"
#include "vehicles/Point.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleLight.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Trailer)

void Trailer::Configure(Config& cfg) {
    cfg.Read("center_of_trailer", center_of_trailer);
    cfg.Read("isHeader", isHeader);
    cfg.Read("trailer_collider", trailer_collider);
    cfg.Read("dust", dust);
    cfg.Read("trailer_id", trailer_id);
    cfg.Read("info_plate", info_plate);
    cfg.Read("swing_axis", swing_axis);
    cfg.Read("swing_limit1", swing_limit1);
    cfg.Read("swing_limit2", swing_limit2);
    cfg.Read("high_twist", high_twist);
    cfg.Read("low_twist", low_twist);
    cfg.Read("foot", foot);
    cfg.Read("animator", animator);
    cfg.Read("open_animation", open_animation);
    cfg.Read("close_animation", close_animation);
    cfg.Read("stops", stops);
    cfg.Read("blinkers_left", blinkers_left);
    cfg.Read("blinkers_right", blinkers_right);
    cfg.Read("rear_lights", rear_lights);
    cfg.Read("pozitii_spate", pozitii_spate);
    cfg.Read("wheels_smoke", wheels_smoke);
    cfg.Read("rotable_wheels_L", rotable_wheels_L);
    cfg.Read("rotable_wheels_R", rotable_wheels_R);
    cfg.Read("height_multiplier", height_multiplier);
    cfg.Read("trailer_load_capacity", trailer_load_capacity);
    cfg.Read("load_mass", load_mass);
    cfg.Read("wheel_brake_torque", wheel_brake_torque);
    cfg.Read("remorca_particles", remorca_particles);
    cfg.Read("pamant_bena", pamant_bena);
    cfg.Read("init_pos_pamant", init_pos_pamant);
    cfg.Read("Logs", Logs);
    cfg.Read("Hays", Hays);
    cfg.Read("icon_minimap", icon_minimap);
    // The hitch's limits and the load's weight: out of range they would
    // fold the machine through its tractor or throw both.
    CharacterJoint::CheckAngle(cfg, "swing_limit1", swing_limit1, 0, 177);
    CharacterJoint::CheckAngle(cfg, "swing_limit2", swing_limit2, 0, 177);
    CharacterJoint::CheckTwist(cfg, "low_twist", low_twist, "high_twist", high_twist);
    InRange(cfg, "load_mass", load_mass, 0, Rigidbody::kMaxMass, " kg");
    InRange(cfg, "wheel_brake_torque", wheel_brake_torque, 0, 1e6f, " N m");
}

bool Trailer::IsGrainTrailer(int id) { return RosterTable::CarriesGrain(id); }
// Grain trailers count as well as wood trailers, so this test also serves as the gate for cargo
// and for the sell points.
bool Trailer::SellsWood(int id) {
    const RosterEntry* e = RosterTable::Find(id);
    return IsGrainTrailer(id) || (e && e->kind == MachineKind::WoodTrailer);
}

// The result is a bit mask: with both models active it is kLogs | kHays. LoadCargo accepts the
// same mask, so a saved cargo can be put back.
int Trailer::Cargo() const {
    if (!wood_loaded) return 0;
    int c = 0;
    if (const GameObject* g = Logs.get(); g && g->activeSelf()) c |= kLogs;
    if (const GameObject* g = Hays.get(); g && g->activeSelf()) c |= kHays;
    return c ? c : kLogs;  // loaded without a model to show: wood
}

void Trailer::LoadCargo(int cargo) {
    // Unknown bits are dropped first, so a value without a known cargo bit loads nothing instead
    // of setting wood_loaded.
    cargo &= kLogs | kHays;
    if (cargo == 0 || !SellsWood(trailer_id)) return;
    wood_loaded = true;
    if (GameObject* g = Logs.get(); g && (cargo & kLogs)) g->SetActive(true);
    if (GameObject* g = Hays.get(); g && (cargo & kHays)) g->SetActive(true);
}

TrailerAttach* Trailer::attach() const { return GetComponentInChildren<TrailerAttach>(true); }
Rigidbody* Trailer::body() const { return GetComponent<Rigidbody>(); }

void Trailer::Awake() {
    // Machines roll on their wheels; what touches the ground besides them
    // (skids, a header's body) slides. The hitch steers them.
    PhysicMaterial* skid = PhysicMaterial::Get("implement");
    skid->dynamicFriction = skid->staticFriction = 0.05f;
    // A configured rest position wins; otherwise the heap's place in the scene is taken before
    // loading moves it. FinishSale puts the heap back there.
    if (pamant_bena && init_pos_pamant == Vector3::zero()) init_pos_pamant = pamant_bena->transform()->localPosition();
}

void Trailer::Start() {
    for (VehicleLight* l : {stops.get(), blinkers_left.get(), blinkers_right.get(), rear_lights.get(), pozitii_spate.get()})
        if (l) l->TurnLight(false);
    if (ParticleSystem* ps = remorca_particles.get()) ps->Stop();
    MakeMinimapIcon();
}

// An empty name or a prefab that does not load leaves the instance null, which PlaceMinimapIcon
// tests for.
void Trailer::MakeMinimapIcon() {
    if (icon_minimap.empty()) return;
    if (const Prefab* p = Resources::Load(icon_minimap))
        icon_minimap_instance = Instantiate(p, Vector3::zero(), Quaternion::identity(), transform());
}

void Trailer::PlaceMinimapIcon() {
    GameObject* icon = icon_minimap_instance.get();
    if (!icon) return;
    Vector3 p = transform()->position();
    // The icon is a child of the trailer, so its world position is set anew to keep it at a fixed
    // height however the trailer tilts.
    icon->transform()->SetPosition({p.x, kIconHeight, p.z});
}

namespace {
// A joint limit with another angle; its bounciness and contact distance stay.
SoftJointLimit WithAngle(SoftJointLimit l, float degrees) {
    l.limit = degrees;
    return l;
}
} // namespace

// High comes first and low second. Without a joint the call does nothing, so implements may call
// it while unhitched.
void Trailer::SetTwistLimits(float high, float low) {
    CharacterJoint* j = trailer_joint.get();
    if (!j) return;
    j->SetHighTwistLimit(WithAngle(j->highTwistLimit(), high));
    j->SetLowTwistLimit(WithAngle(j->lowTwistLimit(), low));
}

// Hitches this trailer to the vehicle. The steps depend on their order: the body is freed, moved
// to the hitch, joined in line with the vehicle, and then turned back to the heading it had.
void Trailer::Attach(Vehicle* m_vehicle) {
    if (!m_vehicle) return;
    vehicle = m_vehicle;
    // The wheels that brake with the vehicle, found once per hitching.
    std::vector<WheelCollider*> wheels;
    gameObject()->GetComponentsInChildren<WheelCollider>(wheels, true);
    wheelColliders_.assign(wheels.begin(), wheels.end());
    Rigidbody* rb = body();
    if (rb) {
        // Detach leaves the body kinematic, and a kinematic body would not follow the joint.
        rb->SetConstraints(RigidbodyConstraints::None);
        rb->SetIsKinematic(false);
    }
    Transform* hitch = m_vehicle->vehicle_attach.get();
    if (hitch) transform()->SetPosition(hitch->position());
    Session* mg = Session::Current();
    if (mg) mg->ZoomTrailer(true);
    if (GameObject* g = info_plate.get()) g->SetActive(false);

    Quaternion remembered = transform()->rotation();
    auto* joint = m_vehicle->gameObject()->AddComponent<CharacterJoint>();
    trailer_joint = joint;
    m_vehicle->trailer_joint = joint;
    // The anchor is given in the vehicle's local space; without a hitch transform it is the
    // vehicle's origin.
    joint->SetAnchor(hitch ? m_vehicle->transform()->InverseTransformPoint(hitch->position()) : Vector3::zero());
    // The body collider is off while the trailer is swung into line, so that this brief pose
    // cannot collide with the vehicle or anything beside it. It comes back once the heading is
    // restored.
    if (GameObject* g = trailer_collider.get()) g->SetActive(false);

    // The joint is connected with both bodies facing the same way, so its limits are set up from a
    // straight pose and not from the angle at which the trailer happened to stand.
    transform()->SetRotation(m_vehicle->transform()->rotation());
    joint->SetAxis(swing_axis);
    joint->SetSwingAxis(swing_axis);
    joint->SetAutoConfigureConnectedAnchor(true);
    joint->SetConnectedBody(rb);
    joint->SetSwing1Limit(WithAngle(joint->swing1Limit(), swing_limit1));
    joint->SetSwing2Limit(WithAngle(joint->swing2Limit(), swing_limit2));
    SetTwistLimits(high_twist, low_twist);

    m_vehicle->trailer = this;
    transform()->SetRotation(remembered);
    if (GameObject* g = trailer_collider.get()) g->SetActive(true);
    if (GameObject* g = foot.get()) g->SetActive(false);

    Tutorial::Advance(mg, TutorialEvent::Hitched, trailer_id);
}

// Releases the trailer and leaves it parked. Also works when no vehicle or joint is present, since
// both are tested.
void Trailer::Detach() {
    if (Session* mg = Session::Current()) mg->ZoomTrailer(false);
    Vehicle* v = vehicle.get();
    // Work is ended while the two still refer to each other, before the joint and the links go.
    if (v && v->working) v->Work(false);
    TrailerAttach* ta = attach();
    if (ta) ta->detachTime = Time::time;
    if (CharacterJoint* j = trailer_joint.get()) {
        // The joint drops the body and is disabled before it is destroyed, so it no longer pulls
        // on the trailer whenever the destruction takes effect.
        j->SetConnectedBody(nullptr);
        j->SetEnabled(false);
        Destroy(j);
    }
    trailer_joint.reset();
    if (ta) {
        ta->vehicle.reset();
        ta->doOnce = true;
    }
    if (v) {
        // The vehicle's link is cleared only if it still names this trailer, so another one
        // hitched meanwhile is kept.
        if (v->trailer == this) v->trailer.reset();
        v->trailer_joint.reset();
    }
    vehicle.reset();
    SetWheelBrakes(0);
    if (Rigidbody* rb = body()) rb->SetIsKinematic(true);
    if (GameObject* g = info_plate.get()) g->SetActive(true);
    if (GameObject* g = foot.get()) g->SetActive(true);
}

// Loading runs before weighing, so the body's mass follows the load of this same frame.
void Trailer::LateUpdate() {
    TurnWheels();
    if (IsGrainTrailer(trailer_id)) LoadingAndSelling();
    WeighLoad();
    PlaceMinimapIcon();
}

// Hitched, the wheels brake with the towing vehicle: the brake pedal and the
// handbrake add up to the full brake torque.
void Trailer::FixedUpdate() {
    WorkPass();  // a pass ends in the step the vehicle stops working
    if (wheelColliders_.empty() || wheel_brake_torque <= 0) return;
    Vehicle* v = vehicle.get();
    CarController* car = v ? static_cast<CarController*>(v->vehicleController.get()) : nullptr;
    // The clamp keeps pedal and handbrake together within full torque: 0.7 + 0.5 brakes with 1.0.
    // Without a vehicle the brakes are released.
    SetWheelBrakes(car ? std::clamp(car->brake() + car->handbrake(), 0.0f, 1.0f) : 0.0f);
}

void Trailer::SetWheelBrakes(float amount) {
    float torque = amount * wheel_brake_torque;
    for (auto& w : wheelColliders_)
        if (WheelCollider* c = w.get()) c->brakeTorque = torque;
}

void Trailer::TurnWheels() {
    if (rotable_wheels_L.empty() && rotable_wheels_R.empty()) return;
    Rigidbody* rb = body();
    float v = rb ? rb->velocity().magnitude() : 0.0f;
    if (v == 0.0f) return;
    for (auto& w : rotable_wheels_L)
        if (Transform* t = w.get()) t->Rotate(Vector3::right(), -4.5f * v, Space::Self);
    for (auto& w : rotable_wheels_R)
        if (Transform* t = w.get()) t->Rotate(Vector3::right(), 4.5f * v, Space::Self);
}

// The load weighs on the wheels: the body's mass follows it.
void Trailer::WeighLoad() {
    if (load_mass <= 0) return;
    Rigidbody* rb = body();
    if (!rb) return;
    // A negative empty_mass_ means not yet measured. It is read once, before any load has been
    // added here; reading it later would count the load twice.
    if (empty_mass_ < 0) empty_mass_ = rb->mass();
    // With an empty mass of 1000, load_mass 3000 and a half load, the body weighs 2500.
    float m = empty_mass_ + load_mass * std::clamp(LoadPercent(), 0.0f, 1.0f);
    // Differences of up to 1 are ignored, so the mass is not set again for tiny changes.
    if (std::abs(m - rb->mass()) > 1.0f) rb->SetMass(m);
}

// Moves grain one unit per tick, either from the combine into the trailer or out of it for money.
// Loading takes precedence when both are flagged.
void Trailer::LoadingAndSelling() {
    GameObject* heap = pamant_bena.get();
    if (heap && heap->activeSelf() != (percent_loaded > 0)) heap->SetActive(percent_loaded > 0);
    if (move_load && heap && trailer_load_capacity > 0) {
        Transform* t = heap->transform();
        Vector3 p = t->localPosition();
        // The target is proportional to the load: height_multiplier 1 with 50 of 200 units gives z
        // = -0.25.
        float target = -height_multiplier * percent_loaded / trailer_load_capacity;
        // Each frame covers part of the remaining way, 4 % at a deltaTime of 0.02. The clamp stops
        // a frame longer than half a second from overshooting the target.
        p.z += (target - p.z) * std::clamp(2.0f * Time::deltaTime, 0.0f, 1.0f);
        t->SetLocalPosition(p);
    }
    float now = Time::time;
    if (combine && unload_from_combine) {
        if (now - last_update_unload > kTickSeconds) {
            Vehicle* c = combine.get();
            // Stopping at exactly 0 matters, because the test below for an empty tank compares
            // with 0.0f.
            c->combine_harvest_progress = std::max(0.0f, c->combine_harvest_progress - kCombineUnitsPerLoad);
            move_load = true;
            percent_loaded += 1;
            // The first game's step is made once the combine's grain is in:
            // the trailer full or the tank empty.
            if (LoadPercent() == 1.0f || c->combine_harvest_progress == 0.0f) {
                StopLoading();
                Tutorial::Advance(Session::Current(), TutorialEvent::CombineUnloaded);
            }
            last_update_unload = now;
        }
    } else if (unload_harvest && vehicle) {
        if (now - last_update_unload > kTickSeconds) {
            if (percent_loaded > 0) {
                percent_loaded -= 1;
                const int before = Level::GetMoney();
                // The payment is the growth of the balance, not the price, so the total matches
                // what was really credited. The subtraction is done in 64 bits so it cannot
                // overflow.
                paid_ += static_cast<std::int64_t>(Level::AddMoney(kGrainPrice)) - before;
                ++units_sold_;
                move_load = true;
                if (percent_loaded <= 0) {
                    percent_loaded = 0;
                    FinishSale();
                }
            }
            last_update_unload = now;
        }
    }
}

// Ends a transfer from both sides: the combine is told to stop before the reference to it is
// dropped.
void Trailer::StopLoading() {
    unload_from_combine = false;
    if (Vehicle* c = combine.get()) c->UnloadCombine(false);
    combine.reset();
    move_load = false;
}

// Closes a grain sale once the last unit is gone: the heap is put back and hidden, the sale is
// announced, and the tutorial moves on.
void Trailer::FinishSale() {
    Session* mg = Session::Current();
    if (GameObject* heap = pamant_bena.get()) heap->transform()->SetLocalPosition(init_pos_pamant);
    if (ParticleSystem* ps = remorca_particles.get()) ps->Stop();
    MachineAnimations::CrossFade(animator, "return", 0.1f);
    unload_harvest = false;
    if (GameObject* heap = pamant_bena.get()) heap->SetActive(false);
    move_load = false;
    // The finished sale is saved before the event and the tutorial run; the save at the end takes
    // in what those change.
    if (mg) mg->SaveGame();
    Events<LoadSold>::Raise({true, plant_type, units_sold_, kGrainPrice, static_cast<int>(paid_)});
    // The tallies are cleared after the event, which carries them, so the next sale starts from
    // zero.
    units_sold_ = 0;
    paid_ = 0;
    if (mg) mg->ShowPanel(HudPanel::JobDone);
    if (mg) mg->DestroyLine();
    // The achievement is tied to the waiting tutorial step, so this must be asked before Advance
    // moves past that step.
    if (Tutorial::Waiting(TutorialEvent::LoadSold)) {
        Achievements::Earn(Achievement::FirstSale);
        Tutorial::Advance(mg, TutorialEvent::LoadSold);
    }
    if (mg) mg->SaveGame();
}

// Starts loading under a combine, starts a grain sale, or pays for wood, depending on the tag of
// the trigger touched. Machines that carry neither grain nor wood return at once.
void Trailer::OnTriggerEnter(Collider& other) {
    const int id = trailer_id;
    if (!SellsWood(id)) return;
    GameObject* go = other.gameObject();
    if (IsGrainTrailer(id) && other.CompareTag("point_unload_combine")) {
        // The combine's trigger stands under its spout: the bin must be
        // there, not only the drawbar.
        // (It touches the bin as soon as its edge does: that far out.)
        const BoxCollider* column = go->GetComponent<BoxCollider>();
        // Half the longer horizontal side: a 4 by 2 column reaches 2. Without a box the spout must
        // be over the bin itself.
        const float reach = column ? std::max(column->size().x, column->size().z) * 0.5f : 0.0f;
        if (LoadPercent() < 1.0f && !wood_loaded && Covers(go->transform()->position(), reach)) {
            GameObject* parent = go->parentObject();
            combine = parent ? parent->GetComponent<Vehicle>() : nullptr;
            if (Vehicle* c = combine.get(); c && c->combine_harvest_progress > 0) {
                unload_from_combine = true;
                // The load takes over the combine's crop, which the sale later reports.
                plant_type = c->harvested_plant_type;
                if (GameObject* heap = pamant_bena.get()) heap->SetActive(true);
                c->UnloadCombine(true);
            }
        }
    } else if (IsGrainTrailer(id) && other.CompareTag("point_sell")) {
        current_point = go->GetComponentInParent<Point>();
        if (Point* p = current_point.get()) p->Hide();
        if (!wood_loaded && percent_loaded > 0) {
            MachineAnimations::CrossFade(animator, "unload", 0.1f);
            if (ParticleSystem* ps = remorca_particles.get()) ps->Play();
            // Touching the point again during a sale must not clear the tallies, or the units
            // already sold would be missing from the report.
            if (!unload_harvest) {
                units_sold_ = 0;
                paid_ = 0;
            }
            unload_harvest = true;
        }
    } else if (other.CompareTag("point_sell_wood")) {
        current_point = go->GetComponentInParent<Point>();
        if (Point* p = current_point.get()) p->Hide();
        if (wood_loaded) {
            // The flag is cleared before paying, so a second collider of the same sell point finds
            // nothing to sell.
            wood_loaded = false;
            const int before = Level::GetMoney();
            const int paid = Level::AddMoney(kWoodPrice) - before;
            if (GameObject* g = Logs.get()) g->SetActive(false);
            if (GameObject* g = Hays.get()) g->SetActive(false);
            Events<LoadSold>::Raise({false, -1, 1, kWoodPrice, paid});
            if (Session* mg = Session::Current()) mg->ShowPanel(HudPanel::JobDone_WoodHays);
        }
    }
}

// Tests the point in the body's local space, so the trailer's heading does not matter, and ignores
// height. A box 3 wide with a margin of 1 accepts x from -2.5 to 2.5 around its centre.
bool Trailer::Covers(const Vector3& world, float margin) const {
    GameObject* body = trailer_collider.get();
    const BoxCollider* box = body ? body->GetComponent<BoxCollider>() : nullptr;
    if (!box) return true;  // a machine without a body box: nothing to miss
    Vector3 p = body->transform()->InverseTransformPoint(world) - box->center();
    return std::fabs(p.x) <= box->size().x / 2 + margin && std::fabs(p.z) <= box->size().z / 2 + margin;
}

void Trailer::OnTriggerExit(Collider& other) {
    if (!SellsWood(trailer_id)) return;
    if (!other.CompareTag("point_sell") && !other.CompareTag("point_sell_wood")) return;
    // Leaving brings the point back but does not touch the sale's state.
    if (Point* p = current_point.get()) p->Unhide();
}

// ---- What the implements share ----

Farm* Trailer::FarmOf(Collider& other) {
    return other.CompareTag("farm") ? other.gameObject()->GetComponent<Farm>() : nullptr;
}

// The touched collider sits on a child model, so the Plant component is looked up on its parent.
Plant* Trailer::PlantOf(Collider& other) {
    GameObject* parent = other.gameObject()->parentObject();
    return parent ? parent->GetComponent<Plant>() : nullptr;
}

Farm* Trailer::field() const { return field_.get(); }

// Keeps the number of colliders touching each field and returns what is left. Two enters and one
// exit give 1, so the field still counts as touched.
int Trailer::CountContact(Farm* f, int delta) {
    FieldContact* free = nullptr;
    for (FieldContact& c : fieldContacts_) {
        if (c.farm.get() == f && c.count > 0) {
            c.count = std::max(0, c.count + delta);
            return c.count;
        }
        // An entry whose field object is gone is reused too, even if its count never came down.
        if ((c.count <= 0 || !c.farm) && !free) free = &c;
    }
    // An exit from a field that has no entry must not create one.
    if (delta <= 0) return 0;
    // More fields at once than the table holds: the oldest entry goes.
    if (!free) free = &fieldContacts_[0];
    *free = FieldContact{f, delta};
    return delta;
}

bool Trailer::EnterField(Collider& other) {
    Farm* f = FarmOf(other);
    if (!f) return false;
    CountContact(f, 1);
    // The first field touched stays the machine's own; a neighbour entered meanwhile is merely
    // counted and can take over in LeaveField.
    if (!field_) {
        field_ = f;
        FieldChanged(f);
    }
    return true;
}

bool Trailer::LeaveField(Collider& other) {
    if (!other.CompareTag("farm")) return false;
    Farm* f = other.gameObject()->GetComponent<Farm>();
    if (f && CountContact(f, -1) > 0) return true;
    // Leaving a neighbour does not disturb the machine's own field.
    if (f != field_.get() && field_) return true;
    // Its own field left: a neighbouring one still touched takes over.
    field_.reset();
    for (const FieldContact& c : fieldContacts_)
        if (c.count > 0 && c.farm) {
            field_ = c.farm;
            break;
        }
    FieldChanged(field_.get());
    return true;
}

// Base behaviour: the towing vehicle takes over the field, or loses it on null. The seeder
// overrides this.
void Trailer::FieldChanged(Farm* f) {
    Vehicle* v = vehicle.get();
    if (!v) return;
    if (f) v->current_farm = f;
    else v->current_farm.reset();
}

// Returns the number of the current stretch of work, or 0 when the vehicle is idle. The counter is
// shared by the trailers, so two machines do not get the same number; it starts at 1 because 0 is
// a plant's initial reacted_pass.
int Trailer::WorkPass() {
    static int lastPass = 0;
    if (!VehicleWorks()) {
        pass_ = 0;
        return 0;
    }
    if (pass_ == 0) pass_ = ++lastPass;
    return pass_;
}

// Marks the plant with the pass, so further contacts in that pass return false; a new pass may act
// on it again.
bool Trailer::FirstMeeting(Plant& p) {
    int pass = WorkPass();
    if (pass == 0 || p.reacted_pass == pass) return false;
    p.reacted_pass = pass;
    return true;
}

// Called before a work step; false means the work has just been ended and the caller must not
// paint.
bool Trailer::KeepWorking() {
    Vehicle* v = vehicle.get();
    if (!v || !v->working) return true;  // nothing under way to end
    int pass = WorkPass();
    // The field of a working vehicle is its machine's: whatever its body
    // brushed on the way, the work goes to the field the machine is on.
    if (Farm* own = field_.get(); own && v->current_farm.get() != own) {
        FieldChanged(own);
        // Crossing into a field that is not owned ends the work before anything is stamped on it.
        if (!own->Owned()) {
            v->Work(false);
            return false;
        }
    }
    Farm* f = VehicleFarm();
    const int works = WorkedStatus();
    if (!f || works < 0) return true;
    if (f->Status() == works) {
        // Remembers that this pass really worked here. A plough that reaches status 1 on this
        // field is then stopped, while one lowered on a field already at status 1 may keep
        // running.
        workedField_ = f;
        workedPass_ = pass;
        return true;
    }
    if (workedPass_ == pass && workedField_.get() == f) {
        // The field moved on (a step completed, the crop grew ready, the
        // harvest ended): this machine's work there is done.
        v->Work(false);
        return false;
    }
    return true;
}

// Both calls are needed, because SetActivePlant changes the look and leaves the stage as it was.
void Trailer::TakePlantToStage(Plant& p, int s) {
    p.SetActivePlant(s);
    p.stage = s;
}

void Trailer::StampField(Farm& farm, int color_id, int width, Session* main) {
    // The session's painter is preferred; the search is the fallback when there is no session or
    // it has none.
    BasicPainting* painter = main && main->Painter() ? main->Painter() : BasicPainting::Find();
    Transform* at = center_of_trailer ? center_of_trailer.get() : transform();
    if (painter) painter->Stamp(farm, *at, color_id, width, vehicle.get());
}

void Trailer::HarvestPlant(Plant& p, int& number_of_plants) {
    Vehicle* v = vehicle.get();
    // Several colliders of the header may touch one plant: a plant counts
    // once in a pass, and a plant already cut not at all.
    if (!v || p.stage == Plant::kCut || !FirstMeeting(p)) return;
    // The header's counter and the combine's tank grow together, by one for each plant accepted.
    ++number_of_plants;
    v->combine_harvest_progress += 1;
    if (v->combine_harvest_progress < v->combine_capacity) TakePlantToStage(p, Plant::kCut);
}

// Null without a vehicle, without a current field, or when that WorkField is not a Farm.
Farm* Trailer::VehicleFarm() const {
    Vehicle* v = vehicle.get();
    return v ? Farm::Of(v->current_farm.get()) : nullptr;
}

bool Trailer::VehicleWorks() const {
    Vehicle* v = vehicle.get();
    return v && v->working;
}

} // namespace furrow
