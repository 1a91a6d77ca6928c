/*
 * Runs a junction's lights as a timed cycle. Start gives approach 0 the right of way, and
 * LateUpdate then compares the whole seconds since startTime with greenTime to move semOn's
 * approach through its stages and on to the next one. Each colour change switches the lamps, the
 * isOn flag and the object's tag together, so drivers already polling and those just entering get
 * the same answer. Force writes the same semOn, startTime and stage_, so the cycle carries on from
 * the forced phase.
 */
#include "traffic/Semafor.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "traffic/TrafficTags.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(SemaforPart)
FURROW_COMPONENT(Semafor)

namespace {
int WholeSeconds() { return static_cast<int>(std::floor(Time::time)); }
} // namespace

// ------------------------------------------------------------------ approach

void SemaforPart::Configure(Config& c) {
    c.Read("greens", greens);
    c.Read("yellows", yellows);
    c.Read("reds", reds);
    c.Read("isOn", isOn);
}

void SemaforPart::Show(Lamp lamp, bool on) {
    const std::vector<Ref<GameObject>>& lamps = lamp == Lamp::Green ? greens : lamp == Lamp::Yellow ? yellows : reds;
    for (const Ref<GameObject>& l : lamps)
        if (GameObject* g = l.get()) g->SetActive(on);
}

void SemaforPart::SetGreen() {
    isOn = true;
    lamp_ = Lamp::Green;
    Show(Lamp::Green, true);
    Show(Lamp::Red, false);
    Show(Lamp::Yellow, false);
    traffic::Retag(*gameObject(), traffic::kLightOn);
}

void SemaforPart::SetYellow() {
    isOn = true;
    lamp_ = Lamp::Yellow;
    Show(Lamp::Yellow, true);
    Show(Lamp::Red, false);
    Show(Lamp::Green, false);
    traffic::Retag(*gameObject(), traffic::kLightOn);
}

void SemaforPart::SetRed() {
    isOn = false;
    lamp_ = Lamp::Red;
    Show(Lamp::Red, true);
    Show(Lamp::Yellow, false);
    Show(Lamp::Green, false);
    traffic::Retag(*gameObject(), traffic::kLightOff);
}

const char* SemaforPart::Phase() const {
    return lamp_ == Lamp::Green ? "green" : lamp_ == Lamp::Yellow ? "yellow" : "red";
}

// ------------------------------------------------------------------ junction

void Semafor::Configure(Config& c) {
    c.Read("semafoare", semafoare);
    c.Read("greenTime", greenTime);
    if (greenTime < 1) c.Error("greenTime: at least one second");
}

SemaforPart* Semafor::Part(int i) const {
    return i >= 0 && i < Count() ? semafoare[static_cast<size_t>(i)].get() : nullptr;
}

void Semafor::ChangeLights() {
    for (int i = 0; i < Count(); ++i)
        if (SemaforPart* p = Part(i)) {
            if (i == semOn) p->SetYellow();
            else p->SetRed();
        }
}

// Moving the start forward takes 5 off passedSeconds at the next update while stage_ stays: called
// during green at second 7 with greenTime 11, the count falls to 2 and green lasts until it
// reaches 9.
void Semafor::LungesteTimp() { startTime += 5; }

void Semafor::Start() {
    semOn = 0;
    stage_ = 0;
    ChangeLights();
    startTime = WholeSeconds();
}

void Semafor::LateUpdate() {
    if (Count() == 0) return;
    const int now = WholeSeconds();
    passedSeconds = now - startTime;
    // Each edge once its second has come: a frame longer than a second
    // passes the ones it jumped over instead of waiting for a whole cycle
    // of the clock that will never come back.
    if (stage_ == 0 && passedSeconds >= 1 && passedSeconds < greenTime - 2) {
        if (SemaforPart* p = Part(semOn)) p->SetGreen();
        stage_ = 1;
    }
    // Accepting stage 0 too lets a frame that jumps from second 0 to 9 go straight to the closing
    // yellow. With greenTime 11 the edges fall at seconds 1, 9 and 11; with 3 or less the cycle
    // never reaches green.
    if (stage_ <= 1 && passedSeconds >= greenTime - 2) {
        if (SemaforPart* p = Part(semOn)) p->SetYellow();
        stage_ = 2;
    }
    if (passedSeconds >= greenTime) {
        startTime = now;
        semOn = (semOn + 1) % Count();
        stage_ = 0;
        ChangeLights();
    }
}

bool Semafor::Force(int k, std::string_view phase) {
    if (!Part(k)) return false;
    const int now = WholeSeconds();
    if (phase == "green") {
        semOn = k;
        ChangeLights();
        Part(k)->SetGreen();
        // Backdated by the opening yellow's second, so LateUpdate counts a forced green as
        // starting at second 1.
        startTime = now - 1;
        stage_ = 1;
    } else if (phase == "yellow") {
        semOn = k;
        ChangeLights();
        startTime = now;
        stage_ = 0;
    } else if (phase == "red") {
        // With one approach, (k + 1) % 1 is k again, so no other could take the right of way.
        if (Count() < 2) return false;
        semOn = (k + 1) % Count();
        ChangeLights();
        startTime = now;
        stage_ = 0;
    } else {
        return false;
    }
    passedSeconds = now - startTime;
    return true;
}

} // namespace furrow
