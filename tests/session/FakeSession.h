/*
 * Answers the Session interface with fixed results, so code that drives a session can run without
 * a map, a painter or a camera. Three of the overrides append their argument to a vector in call
 * order, duplicates included, and nothing here empties those vectors, so a test clears them
 * between cases. The machine lists and the night flag work the other way: a test fills them in and
 * the getters hand them back.
 */
#pragma once
// A stand-in for the gameplay controller that records what the game asks of
// it (the tutorial steps shown, the panels opened, the destinations set).
#include "session/Session.h"
#include "session/Tutorial.h"
#include <vector>

namespace furrow::test {

struct FakeSession : Session {
    // Addresses, not copies: a test can check that the very row of Tutorial::Steps() was shown,
    // but each step must outlive this record.
    std::vector<const TutorialStep*> steps;
    std::vector<HudPanel> panels;
    std::vector<Vector3> destinations;
    std::vector<Ref<Vehicle>> vehicles;
    std::vector<Ref<Trailer>> machineries;
    bool night = false;

    Vehicle* CurrentVehicle() const override { return nullptr; }
    const std::vector<Ref<Vehicle>>& Vehicles() const override { return vehicles; }
    const std::vector<Ref<Trailer>>& Machineries() const override { return machineries; }
    bool SpawnVehicle(int) override { return false; }
    void RescueDriven() override {}
    void RescueAll() override {}
    void StartStopEngine(bool) override {}
    void SaveGame() override {}
    void StopSaving() override {}
    bool SavingStopped() const override { return false; }
    void Pause(bool) override {}
    void MainMenu() override {}
    Map* CurrentMap() const override { return nullptr; }
    bool IsRaining() const override { return false; }
    bool IsNight() const override { return night; }
    BasicPainting* Painter() const override { return nullptr; }
    void ShowPanel(HudPanel p) override { panels.push_back(p); }
    // Stays false even after ShowPanel, so look in panels to see what was opened.
    bool IsPanelShown(HudPanel) const override { return false; }
    void ShowTutorialPanel(int) override {}
    void ShowTutorialStep(const TutorialStep& s) override { steps.push_back(&s); }
    void HideMainPanels(bool) override {}
    void NewDestination(const Vector3& p) override { destinations.push_back(p); }
    void DestroyLine() override {}
    CameraController* MainCamera() const override { return nullptr; }
    void ZoomTrailer(bool) override {}
};

} // namespace furrow::test
