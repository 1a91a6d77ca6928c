#pragma once
// The controller of the main menu. When the scene opens it sets up the
// visit (frame rate, first-launch settings, volume, the count of visits, the
// rating prompt at every 4th visit until the player has rated, decoration
// by quality tier) and fades the menu in; each frame it starts the music
// 1.2 s after opening (and again whenever it ends), answers the back key,
// and offers the promotion once it has arrived (at most once a visit, five
// times in all, never after its link was followed). It switches the sliding
// panels (SetPanel, Back), puts the keyboard's and game controller's hover
// on the panel shown, and starts a game (StartGame: fade out, then the
// loading scene with Level::loadGame = 1; a second tap during the fade does
// nothing).
#include "menus/PanelName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include <vector>

namespace furrow {

class AudioSource;
class CustomPanel;
class FutureAd;
class Options;
class UILabel;
class UIRect;
class UITexture;

class MainMenu : public Behaviour {
public:
    PanelName currentPanel = PanelName::Panel_Main;
    PanelName lastPanel = PanelName::Panel_Main;
    std::vector<Ref<CustomPanel>> Panels;
    Ref<GameObject> Transition_Panel;
    Ref<UIRect> transition;
    Ref<UIRect> background_texture;
    Ref<GameObject> logo_game;
    Ref<Options> options;
    Ref<GameObject> smoke_particles, bokeh_particles, dust_particles, plants;
    Ref<AudioSource> menu_theme;
    float last_update_theme = 0;
    Ref<GameObject> Gamepad_Connected;
    bool fade_to_transparent = false;
    Ref<FutureAd> futureAd;
    Ref<UITexture> adTexture;
    bool isNotShown = true;
    // The statistics panel's values.
    Ref<UILabel> stats_money, stats_vehicles, stats_fields, stats_visits;

    void SetPanel(PanelName p);
    void Back();
    void CloseOthers(PanelName p);
    void StartGame();
    void FindKeyNavigation(Transform* t);
    void RefreshStats();
    bool starting() const { return starting_; }

    // The fades: in (to opaque, then optionally the loading scene), out
    // (from the widget's opacity to clear; the object is hidden at the end),
    // and the master volume to silence.
    Routine FadeIn(UIRect* w, float duration, bool load);
    Routine FadeOut(UIRect* w, float duration);
    Routine VolumeFadeOut(float duration);

    void Configure(Config& cfg) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OfferPromotion();
    void UpdateGamepadIcon();
    bool starting_ = false;
    RoutineHandle opening_fade_;
};

} // namespace furrow
