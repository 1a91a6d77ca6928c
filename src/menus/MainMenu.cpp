/*
 * Runs the main menu from its opening fade to the start of a game. Awake prepares the saved state
 * and covers the screen, Start applies quality and hover, and the first LateUpdate begins
 * uncovering. After that Update polls the music, the back key, the promotion and the gamepad icon.
 * Panel changes go through SetPanel, which keeps currentPanel, the visible panels, the hover and
 * the logo in step. StartGame reuses the opening's cover to darken the screen, and the fade
 * routine itself loads the next scene when it is done.
 */
#include "menus/MainMenu.h"
#include "menus/CustomPanel.h"
#include "menus/FutureAd.h"
#include "menus/Options.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/Screen.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIKeyNavigation.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UITexture.h"
#include "save/Level.h"
#include "session/MenuServices.h"
#include "session/MoneyText.h"
#include <cstdint>

namespace furrow {

FURROW_COMPONENT(MainMenu)
FURROW_UI_METHOD(MainMenu, RefreshStats)

namespace {
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
bool Is(PanelName p, PanelName q) { return p == q; }

// The first object, depth first from t itself, that the keys can reach
// (hidden objects are passed over).
GameObject* FirstNavigable(Transform* t) {
    GameObject* g = t->gameObject();
    // A hidden object ends the search of its whole branch, so children under it are not considered
    // even if they are active themselves.
    if (!g->activeSelf()) return nullptr;
    if (g->GetComponent<UIKeyNavigation>()) return g;
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FirstNavigable(t->GetChild(i))) return found;
    return nullptr;
}
} // namespace

void MainMenu::Configure(Config& cfg) {
    cfg.Read("Panels", Panels);
    cfg.Read("Transition_Panel", Transition_Panel);
    cfg.Read("transition", transition);
    cfg.Read("background_texture", background_texture);
    cfg.Read("logo_game", logo_game);
    cfg.Read("options", options);
    cfg.Read("smoke_particles", smoke_particles);
    cfg.Read("bokeh_particles", bokeh_particles);
    cfg.Read("dust_particles", dust_particles);
    cfg.Read("plants", plants);
    cfg.Read("menu_theme", menu_theme);
    cfg.Read("Gamepad_Connected", Gamepad_Connected);
    cfg.Read("futureAd", futureAd);
    cfg.Read("adTexture", adTexture);
    cfg.Read("stats_money", stats_money);
    cfg.Read("stats_vehicles", stats_vehicles);
    cfg.Read("stats_fields", stats_fields);
    cfg.Read("stats_visits", stats_visits);
}

// ---------------------------------------------------------------- opening

void MainMenu::Awake() {
    SetShown(Transition_Panel, true);
    Application::SetTargetFrameRate(60);
    if (Level::GetFirstTime() == 0) {
        Level::SetFirstTime(1);
        Level::SetSensitivity(1.0f);
    }
    Application::SetNeverSleep(true);
    if (UIRect* t = transition.get()) t->gameObject()->SetActive(true);
    // Only a request: LateUpdate picks it up, after the rest of the opening is in place.
    fade_to_transparent = true;
    Time::timeScale = 1;
    AudioListener::volume = Options::SafeVolume(Level::GetVolume());
    AudioListener::pause = false;
    Level::SetPurchasedVehicle(0, 1);
    // The count is widened to 64 bits before adding one, so a full counter is clamped instead of
    // overflowing.
    int visits = Level::ClampToInt(static_cast<std::int64_t>(Level::GetPlayTimes()) + 1, "playtimes");
    Level::SetPlayTimes(visits);
    // Visits 4, 8, 12 and so on bring the prompt. It is opened here, before Start, so that Start
    // finds it in currentPanel and puts the hover on it.
    if (visits > 0 && visits % 4 == 0 && Level::GetGameRated() == 0) {
        SetPanel(PanelName::Panel_Rate);
        // SetPanel turns the logo on for the rating panel, so hiding it has to come afterwards.
        SetShown(logo_game, false);
    }
    if (Level::GetDeviceRange() <= 0) {
        SetShown(smoke_particles, false);
        SetShown(bokeh_particles, false);
        SetShown(dust_particles, false);
        SetShown(plants, false);
    }
    last_update_theme = Time::time;
}

void MainMenu::Start() {
    MenuServices::CallInitiateMainMenu();
    QualitySettings::SetQualityLevel(Level::GetDeviceRange() <= 0 ? 1 : 2, true);
    // The menu's shadows and picture effects follow the tier, as the game's do.
    if (int tier = Level::GetDeviceRange(); tier >= -1 && tier <= 3) QualitySettings::SetTier(tier);
    // The render size follows the screen again; the player's window mode stays.
    Screen::SetResolution(Screen::width(), Screen::height(), Screen::fullScreen());
    UpdateGamepadIcon();
    // The hover starts on the panel shown.
    for (const Ref<CustomPanel>& p : Panels)
        if (CustomPanel* c = p.get(); c && c->panel_name == currentPanel && c->main_obj)
            FindKeyNavigation(c->main_obj->transform());
}

void MainMenu::UpdateGamepadIcon() {
    if (GameObject* g = Gamepad_Connected.get()) {
        bool on = Application::gamepadCount() > 0;
        // The state is compared first because this runs every frame; SetActive is called only when
        // a gamepad has come or gone.
        if (g->activeSelf() != on) g->SetActive(on);
    }
}

// ---------------------------------------------------------------- each frame

void MainMenu::Update() {
    // The time stamp is set once in Awake, so after the first 1.2 s this test stays true and
    // isPlaying alone decides when the theme restarts.
    if (Time::time - last_update_theme > 1.2f)
        if (AudioSource* theme = menu_theme.get(); theme && !theme->isPlaying()) theme->Play();
    if (Input::GetKeyDown(Key::Escape) && currentPanel != PanelName::Panel_Main) Back();
    OfferPromotion();
    UpdateGamepadIcon();
}

void MainMenu::OfferPromotion() {
    FutureAd* ad = futureAd.get();
    // Leaving here, or below while the picture is missing, keeps isNotShown true, so the offer is
    // tried again next frame. That is how a download that finishes late still gets shown.
    if (!isNotShown || !ad || ad->variabila.empty()) return;
    // A stored count of 4 still allows one more showing, which raises it to 5. From then on, or at
    // 100 after a follow, the offer is closed for this visit without opening the panel.
    if (ad->Count() <= 4) {
        if (!ad->textura) return;  // the picture is still on its way
        if (UITexture* t = adTexture.get()) t->SetTexture(std::shared_ptr<Texture>(ad->textura));
        SetPanel(PanelName::Panel_FutureAd);
        ad->CountShown();
    }
    isNotShown = false;
}

void MainMenu::LateUpdate() {
    if (!fade_to_transparent) return;
    fade_to_transparent = false;
    UIRect* t = transition.get();
    if (!t) return;
    // The handle is kept so that StartGame can stop this fade if it is still running.
    opening_fade_ = StartRoutine(FadeOut(t, 2.5f));
    // A cover that is already nearly clear is hidden at once instead of lying over the buttons for
    // the length of the fade.
    if (t->alpha <= 0.1f) t->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- panels

void MainMenu::SetPanel(PanelName p) {
    // Both fields change before any panel is touched. Asking for the panel already shown makes
    // lastPanel equal to it.
    lastPanel = currentPanel;
    currentPanel = p;
    for (const Ref<CustomPanel>& ref : Panels) {
        CustomPanel* c = ref.get();
        if (!c || c->panel_name != p) continue;
        c->Show(true);
        if (c->main_obj) FindKeyNavigation(c->main_obj->transform());
    }
    // The new panel is opened before the others are closed, so the two animations overlap.
    // CloseOthers leaves every panel named p alone.
    CloseOthers(p);
    SetShown(logo_game, Is(p, PanelName::Panel_Main) || Is(p, PanelName::Panel_Rate));
}

void MainMenu::CloseOthers(PanelName p) {
    // The two garage panels count as one place: going from Panel_Garage to
    // Panel_GarageCustomization leaves the background as it is, while going from either to
    // Panel_Map fades it in over half a second.
    auto garage = [](PanelName n) { return n == PanelName::Panel_Garage || n == PanelName::Panel_GarageCustomization; };
    for (const Ref<CustomPanel>& ref : Panels) {
        CustomPanel* c = ref.get();
        if (!c) continue;
        if (garage(c->panel_name) && c->is_active && !garage(p))
            if (UIRect* bg = background_texture.get()) StartRoutine(FadeIn(bg, 0.5f, false));
        if (c->is_active && c->panel_name != p) c->Hide(true);
    }
}

void MainMenu::Back() {
    // The way back is fixed for each panel and does not use lastPanel: Panel_Level leads to
    // Panel_Map, then Panel_Garage, then Panel_Main.
    switch (currentPanel) {
    case PanelName::Panel_Map:
    case PanelName::Panel_GarageCustomization: SetPanel(PanelName::Panel_Garage); break;
    case PanelName::Panel_FreeRide: SetPanel(PanelName::Panel_Main); break;
    case PanelName::Panel_Level: SetPanel(PanelName::Panel_Map); break;
    default: SetPanel(PanelName::Panel_Main); break;
    }
}

void MainMenu::FindKeyNavigation(Transform* t) {
    // If there is no transform or nothing under it can be reached, the hover stays where it was.
    if (GameObject* g = t ? FirstNavigable(t) : nullptr) UIKeyNavigation::SetHovered(g);
}

void MainMenu::StartGame() {
    if (starting_) return;
    starting_ = true;
    SetShown(logo_game, false);
    UIRect* t = transition.get();
    // The opening fade hides the cover's object when it ends, so it must be active again before it
    // can darken.
    if (t) t->gameObject()->SetActive(true);
    // Left running, the opening fade would write the same opacity each frame and hide the cover at
    // its end.
    StopRoutine(opening_fade_);  // a tap during the opening: the cover only darkens now
    Level::loadGame = 1;
    // This fade also loads the scene, even when there is no cover to draw. The sound takes 0.8 s
    // and the cover 1.0 s, so the volume is due to reach zero before the load.
    StartRoutine(FadeIn(t, 1.0f, true));
    StartRoutine(VolumeFadeOut(0.8f));
}

void MainMenu::RefreshStats() {
    int vehicles = 0, fields = 0;
    // Ids run from 0 to 28 inclusive, 29 vehicles in all, while the fields below are 0 to 39. Only
    // a stored value of exactly 1 counts as owned.
    for (int id = 0; id <= 28; ++id) vehicles += Level::GetOwnedVehicle(id) == 1 ? 1 : 0;
    for (int f = 0; f < 40; ++f) fields += Level::GetOwnedFarm(f) == 1 ? 1 : 0;
    if (UILabel* l = stats_money.get()) l->SetText(MoneyText::Price(Level::GetMoney()));
    if (UILabel* l = stats_vehicles.get()) l->SetText(std::to_string(vehicles));
    if (UILabel* l = stats_fields.get()) l->SetText(std::to_string(fields));
    if (UILabel* l = stats_visits.get()) l->SetText(std::to_string(Level::GetPlayTimes()));
}

// ---------------------------------------------------------------- fades

Routine MainMenu::FadeIn(UIRect* w, float duration, bool load) {
    // The widget is held through a Ref and looked up again after each wait, since it may be gone
    // by the next frame; the timing and the optional load carry on without it.
    Ref<UIRect> widget = w;
    float t = 0;
    while (t < duration) {
        if (UIRect* r = widget.get()) r->alpha = Mathf::Clamp01(t / duration);
        co_await NextFrame{};
        // Scaled time is used, so the fades rely on the time scale of 1 that Awake sets; at a
        // scale of zero they would not advance.
        t += Time::deltaTime;
    }
    // The loop ends without drawing its last step, so full opacity is set here. It also covers a
    // duration of zero.
    if (UIRect* r = widget.get()) r->alpha = 1;
    if (load) Engine::Get().LoadScene("LoadGameplay");
}

// The cover fades from its opacity to clear and is then hidden, so that it
// never lies over the menu's buttons.
Routine MainMenu::FadeOut(UIRect* w, float duration) {
    Ref<UIRect> widget = w;
    if (!widget) co_return;
    // The starting opacity is read once and scaled down, which avoids a jump: from 0.8, halfway
    // through the 2.5 s fade, the cover is at 0.4.
    float a = widget->alpha, t = 0;
    while (t < duration) {
        if (UIRect* r = widget.get()) r->alpha = a * (1 - Mathf::Clamp01(t / duration));
        co_await NextFrame{};
        t += Time::deltaTime;
    }
    if (UIRect* r = widget.get()) {
        r->alpha = 0;
        r->gameObject()->SetActive(false);
    }
}

Routine MainMenu::VolumeFadeOut(float duration) {
    // Each step is computed from the volume at the start, not from the previous step, so the fall
    // is linear: 0.5 becomes 0.25 after 0.4 s of 0.8 s.
    float v = AudioListener::volume, t = 0;
    while (t < duration) {
        AudioListener::volume = v * (1 - Mathf::Clamp01(t / duration));
        co_await NextFrame{};
        t += Time::deltaTime;
    }
    // The listener's volume is shared and stays at zero after this; Awake sets it from the saved
    // value when the menu next opens.
    AudioListener::volume = 0;
}

} // namespace furrow
