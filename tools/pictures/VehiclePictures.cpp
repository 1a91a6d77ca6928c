// The shop's pictures of the roster's machines, drawn by the game's own
// renderer off screen: each prefab stands alone on a plain light floor under
// a soft sun, seen from the front right a little from above and framed to
// fill the picture, and is written as a PNG. tools/gen_vehicle_pictures.py
// runs this (under a virtual display where there is none) and records what
// each picture was made from.
//
//   furrow_pictures --out DIR [--size WxH] [--assets DIR] NAME...
//
// Exit codes: 0 every picture written, 1 a prefab or a picture failed, 2 bad
// usage or no OpenGL.
#include "app/desktop/GlWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/Screen.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/KeyStore.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace furrow;
namespace fs = std::filesystem;

namespace {

// The studio's look: a light warm floor, a pale sky, the sun from the front
// left and high.
const Color kFloor{0.58f, 0.58f, 0.56f, 1};
const Color kBackdrop{0.80f, 0.83f, 0.86f, 1};
constexpr float kFov = 28;            // degrees, vertical
constexpr float kAzimuth = 38;        // the camera's bearing from the machine's front, towards its right
constexpr float kElevation = 17;      // degrees above the horizon
// Layers never drawn in a picture: the minimap's markers (12) and the cab's
// inside (23).
constexpr int kHiddenLayers[] = {12, 23};

struct Args {
    fs::path out;
    fs::path assets = FURROW_ASSETS_DIR;
    int width = 420, height = 240;
    std::vector<std::string> names;
};

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--out" && i + 1 < argc) a.out = argv[++i];
        else if (s == "--assets" && i + 1 < argc) a.assets = argv[++i];
        else if (s == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &a.width, &a.height) != 2) return false;
        } else if (!s.empty() && s[0] != '-') a.names.push_back(s);
        else return false;
    }
    return !a.out.empty() && !a.names.empty() && a.width >= 16 && a.height >= 16 && a.width <= 4096 &&
           a.height <= 4096;
}

bool Hidden(int layer) {
    return std::find(std::begin(kHiddenLayers), std::end(kHiddenLayers), layer) != std::end(kHiddenLayers);
}

// The world box around every drawn part of the machine.
bool ModelBounds(GameObject* root, Vector3& lo, Vector3& hi) {
    std::vector<MeshRenderer*> parts;
    root->GetComponentsInChildren(parts);
    bool any = false;
    for (MeshRenderer* mr : parts) {
        if (!mr->isActiveAndEnabled() || !mr->mesh() || Hidden(mr->gameObject()->layer())) continue;
        const Mesh& m = *mr->mesh();
        const Matrix4x4& w = mr->transform()->localToWorldMatrix();
        for (int c = 0; c < 8; ++c) {
            Vector3 e = m.boundsExtents();
            Vector3 corner = m.boundsCenter() + Vector3{c & 1 ? e.x : -e.x, c & 2 ? e.y : -e.y, c & 4 ? e.z : -e.z};
            Vector3 p = w.MultiplyPoint3x4(corner);
            if (!any) lo = hi = p;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            any = true;
        }
    }
    return any;
}

void BuildStudio(Camera*& camera) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetLocalScale({400, 1, 400});
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->SetMesh("plane");
    fr->SetColor(kFloor);
    // The wheels rest on something.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});

    GameObject* sun = GameObject::Create("Sun");
    // From high over the camera's left shoulder: the shadow falls behind the machine.
    sun->transform()->SetRotation(Quaternion::Euler(55, 200, 0));
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->intensity = 0.9f;
    l->color = {1, 0.97f, 0.92f, 1};
    RenderSettings::sun = l;
    RenderSettings::hour = -1;
    RenderSettings::fog = false;
    RenderSettings::ambientLight = {0.42f, 0.44f, 0.47f, 1};
    RenderSettings::skyColor = kBackdrop;
    RenderSettings::horizonColor = kBackdrop;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = kFov;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 500;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackdrop;
    for (int layer : kHiddenLayers) camera->cullingMask &= ~(1 << layer);
    QualitySettings::SetShadows(true);
    QualitySettings::SetShadowDistance(60);
    QualitySettings::SetAntiAliasing(4);
}

// How much of the picture the machine's box takes at most, each way.
constexpr float kFill = 0.9f;

// The box's corners as the camera sees them: the largest of |x| and |y| in
// picture units (1 = the edge), and the middle of their spread.
struct Seen {
    float reach = 0;
    float midX = 0, midY = 0;
    bool behind = false;
};
Seen Look(const Transform& t, const Vector3& lo, const Vector3& hi, float tanH, float tanV) {
    Seen s;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int c = 0; c < 8; ++c) {
        Vector3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
        Vector3 v = t.InverseTransformPoint(p);
        if (v.z <= 0.05f) {
            s.behind = true;
            return s;
        }
        float x = v.x / (v.z * tanH), y = v.y / (v.z * tanV);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    s.reach = std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)});
    s.midX = (x0 + x1) / 2, s.midY = (y0 + y1) / 2;
    return s;
}

// The camera on its bearing, as near as lets the machine's box fill the
// picture, and turned so that the box sits in its middle.
void Frame(Camera& cam, const Vector3& lo, const Vector3& hi, float aspect) {
    const float tanV = std::tan(kFov * 0.5f * Mathf::Deg2Rad), tanH = tanV * aspect;
    const float az = kAzimuth * Mathf::Deg2Rad, el = kElevation * Mathf::Deg2Rad;
    const Vector3 dir{std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el)};
    const float radius = std::max((hi - lo).magnitude() * 0.5f, 0.1f);
    Vector3 aim = (lo + hi) * 0.5f;
    Transform* t = cam.transform();
    float d = radius;
    for (int pass = 0; pass < 3; ++pass) {
        // The nearest distance that still fits (the fit only loosens farther off).
        float nearD = 0.2f * radius, farD = 40.0f * radius;
        for (int i = 0; i < 40; ++i) {
            float mid = (nearD + farD) / 2;
            t->SetPosition(aim + dir * mid);
            t->LookAt(aim);
            Seen s = Look(*t, lo, hi, tanH, tanV);
            if (s.behind || s.reach > kFill) nearD = mid;
            else farD = mid;
        }
        d = farD;
        t->SetPosition(aim + dir * d);
        t->LookAt(aim);
        // Centre the box: move the aim by the box's offset in the picture.
        Seen s = Look(*t, lo, hi, tanH, tanV);
        const float depth = Vector3::Distance(t->position(), aim);
        aim = aim + t->right() * (s.midX * depth * tanH) + t->up() * (s.midY * depth * tanV);
    }
    t->SetPosition(aim + dir * d);
    t->LookAt(aim);
}

bool WritePng(const fs::path& file, int w, int h) {
    std::vector<uint8_t> png = ReadBackBufferPng(w, h);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out || png.empty()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

// One machine's picture; false (with the reason) when it cannot be made.
bool Picture(GlRenderer& renderer, const Args& a, const std::string& name, std::string& why) {
    Engine engine;
    KeyStore::ResetInMemory();
    Resources::SetRoot(a.assets);
    Screen::SetNativeSize(a.width, a.height);
    Camera* cam = nullptr;
    BuildStudio(cam);
    const Prefab* p = Resources::Load("Vehicles/" + name);
    if (!p) {
        why = "no prefab Vehicles/" + name;
        return false;
    }
    GameObject* machine = Instantiate(p, Vector3{}, Quaternion{});
    if (!machine) {
        why = "Vehicles/" + name + " does not build";
        return false;
    }
    // Held still where it stands; a few frames settle its wheels and parts.
    std::vector<Rigidbody*> bodies;
    machine->GetComponentsInChildren(bodies, true);
    for (Rigidbody* rb : bodies) rb->SetIsKinematic(true);
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    // What only the minimap or the cab view shows (the machine's map icon
    // high above it) neither draws nor casts a shadow here.
    for (GameObject* go : engine.objects())
        if (Hidden(go->layer()))
            if (auto* mr = go->GetComponent<MeshRenderer>()) mr->SetEnabled(false);
    Vector3 lo, hi;
    if (!ModelBounds(machine, lo, hi)) {
        why = "Vehicles/" + name + " draws nothing";
        return false;
    }
    Frame(*cam, lo, hi, static_cast<float>(a.width) / static_cast<float>(a.height));
    renderer.RenderFrame(a.width, a.height);
    if (!WritePng(a.out / (name + ".png"), a.width, a.height)) {
        why = "cannot write " + (a.out / (name + ".png")).string();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a)) {
        std::fprintf(stderr, "usage: furrow_pictures --out DIR [--size WxH] [--assets DIR] NAME...\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "furrow_pictures: no video: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::string why;
    if (!OpenGlWindow("furrow pictures", a.width, a.height, SDL_WINDOW_HIDDEN, &window, &gl, &why)) {
        std::fprintf(stderr, "furrow_pictures: %s\n", why.c_str());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    fs::create_directories(a.out);
    int rc = 0;
    {
        GlRenderer renderer;
        if (!renderer.Init(&why)) {
            std::fprintf(stderr, "furrow_pictures: %s\n", why.c_str());
            rc = 2;
        }
        for (size_t i = 0; rc != 2 && i < a.names.size(); ++i) {
            if (Picture(renderer, a, a.names[i], why)) {
                std::printf("furrow_pictures: %s\n", (a.out / (a.names[i] + ".png")).string().c_str());
            } else {
                std::fprintf(stderr, "furrow_pictures: %s\n", why.c_str());
                rc = 1;
            }
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return rc;
}
