// Render state: material files, renderers' own material copies beside the shared assets, render
// tweens, skies, render textures and meshes.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTween.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "tests/support/VectorExpect.h"

using namespace engine;
using glm::vec4;

namespace {

// Three renderers on the same material: the tests change A, keep B as the witness that still draws
// the shared asset, and use C for a second material slot. Only A has a mesh, which the material
// tests do not need.
const char* kTiles = R"({"name": "Tiles", "children": [
  {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh": "Box"}},
                               {"type": "MeshRenderer", "fields": {"materials": ["Materials/Platform"]}}]},
  {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Materials/Platform"]}}]},
  {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Materials/Platform", "Materials/Glass"]}}]}
]})";

// Compares element by element so that a failure names the one that differs. A tolerance of 0
// demands equal values.
void ExpectNear4(const vec4& a, const vec4& b, float tol) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// Both lookups are dereferenced unchecked, so the child must exist and carry a renderer. The
// object keeps ownership; the reference is good only while it lives.
Renderer& RendererOf(const Ref<GameObject>& root, const char* child) {
    return *root->transform().Find(child)->gameObject().GetComponent<Renderer>();
}

}  // namespace

TEST_F(RenderTest, MaterialFilesGiveTheirPropertiesAndAreShared) {
    auto platform = Resources::Load<Material>("Materials/Platform");
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->name(), "Platform");
    EXPECT_EQ(platform->assetPath(), "Materials/Platform");
    EXPECT_EQ(platform->shader(), "Standard");
    EXPECT_EQ(platform->renderQueue(), 2000);
    // The channels are bytes divided by 255, and 128 gives 0.50196; a plain 0.5 would miss this
    // tolerance.
    ExpectNear4(platform->color(), vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1), 1e-6f);
    EXPECT_EQ(platform->GetFloat("_Saturation"), 1.0f);
    ASSERT_TRUE(platform->mainTexture());
    // A texture's name is its whole path, while the material's name above is only the last part of
    // its own.
    EXPECT_EQ(platform->mainTexture()->name(), "Textures/Tile");
    // The second load must return the very same object. Sharing rests on this identity, and the
    // later tests use it to tell an asset from a renderer's copy.
    EXPECT_EQ(Resources::Load<Material>("Materials/Platform"), platform);

    auto glass = Resources::Load<Material>("Materials/Glass");
    EXPECT_EQ(glass->renderQueue(), 3000);
    EXPECT_EQ(glass->color().w, 0.4f);
    auto day = Resources::Load<Material>("Skies/Day");
    EXPECT_EQ(day->shader(), Material::kSkyShader);
    // A property the file does not give is absent, not present with a default.
    EXPECT_FALSE(day->HasProperty("_Color"));
    EXPECT_EQ(day->GetFloat("_Exponent"), 1.5f);
}

TEST_F(RenderTest, BadMaterialFilesNameTheFileAndTheMember) {
    struct Case {
        const char* content;
        const char* where;
    };
    // Each row breaks one rule: an unknown member, text for a colour, a queue out of range, a
    // number for a texture name, an array for an object, and text cut off. The last has no member
    // to name, because parsing fails before any member is read.
    for (const Case& c :
         {Case{R"({"colour": {}})", "/colour: unknown member 'colour'"},
          Case{R"({"colors": {"_Color": "blue"}})", "/colors/_Color"},
          Case{R"({"renderQueue": 6000})", "/renderQueue: expected -1"},
          Case{R"({"textures": {"_MainTex": 5}})", "/textures/_MainTex: expected a texture name"},
          Case{R"({"floats": [1]})", "/floats: expected an object"},
          Case{R"({"colors": )", "malformed JSON"}}) {
        std::string error = AssetError<Material>("Materials/Bad", ".mat.json", c.content);
        // Every error must name the full file, with folder and suffix, whatever the fault; the
        // row's own text then pins down the place.
        EXPECT_NE(error.find("Materials/Bad.mat.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

TEST_F(RenderTest, ARenderersOwnMaterialNeverTouchesTheSharedOne) {
    auto tiles = Instantiate(Parse(kTiles));
    auto shared = Resources::Load<Material>("Materials/Platform");
    Renderer& a = RendererOf(tiles, "A");
    Renderer& b = RendererOf(tiles, "B");
    EXPECT_EQ(a.sharedMaterial(), shared);
    // Compares addresses: before any change the renderer draws the asset itself, with no copy
    // made.
    EXPECT_EQ(a.drawnMaterial(0), shared.get());

    // A course element taking its own copy (a mask's render queue, a fading colour).
    a.material().setRenderQueue(3002);
    a.material().SetColor("_Color", vec4(1, 0, 0, 1));
    a.material().SetFloat("_Saturation", 0.25f);
    EXPECT_EQ(a.drawnMaterial(0)->name(), "Platform (Instance)");
    EXPECT_EQ(a.drawnMaterial(0)->renderQueue(), 3002);
    // Two views of the same slot: sharedMaterial still gives the asset, while drawnMaterial now
    // gives the copy.
    EXPECT_EQ(a.sharedMaterial(), shared);
    EXPECT_EQ(shared->renderQueue(), 2000);
    EXPECT_EQ(shared->GetFloat("_Saturation"), 1.0f);
    EXPECT_EQ(b.drawnMaterial(0), shared.get());
    EXPECT_EQ(Resources::Load<Material>("Materials/Platform")->renderQueue(), 2000);

    // Reading the colour (the dump) makes no copy; writing it through the registry does.
    const FieldInfo* color = Registry::Find("MeshRenderer")->FindField("color");
    ExpectNear4(color->Get<vec4>(b), shared->color(), 0.0f);
    // Checked before the write below, which makes a copy and would hide one made by the read.
    EXPECT_FALSE(b.hasOwnMaterial(0));
    // The write goes through the property's setter, so the registry protects the shared asset just
    // as direct calls do.
    color->Set<vec4>(b, vec4(0, 1, 0, 1));
    EXPECT_TRUE(b.hasOwnMaterial(0));
    ExpectNear4(b.color(), vec4(0, 1, 0, 1), 0.0f);
    ExpectNear4(shared->color(), vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1), 1e-6f);

    // Every slot gets its own copy; a new shared material drops the slot's copy.
    Renderer& c = RendererOf(tiles, "C");
    // Asking for the whole list copies each slot, including those that are never changed.
    auto copies = c.materials();
    ASSERT_EQ(copies.size(), 2u);
    // The list's entries are the copies the renderer owns, so a write here must leave the Glass
    // asset's alpha at 0.4.
    copies[1]->SetColor("_Color", vec4(0.0f));
    EXPECT_EQ(Resources::Load<Material>("Materials/Glass")->color().w, 0.4f);
    // The copy goes together with its edits: the queue becomes the 3000 of Glass, not the 3002 set
    // earlier.
    a.setSharedMaterial(Resources::Load<Material>("Materials/Glass"));
    EXPECT_FALSE(a.hasOwnMaterial(0));
    EXPECT_EQ(a.drawnMaterial(0)->renderQueue(), 3000);
    // The names are asset paths, the same form the template's materials field takes.
    EXPECT_EQ(a.materialNames(), std::vector<std::string>{"Materials/Glass"});
}

TEST_F(RenderTest, UnknownMaterialsAndMeshesAreTemplateErrors) {
    struct Case {
        const char* components;
        const char* message;
    };
    // The broken mesh differs from the others: its file is found but does not load, so the message
    // carries the file and the index at fault instead of saying that there is none.
    for (const Case& c :
         {Case{R"([{"type": "MeshRenderer", "fields": {"materials": ["Materials/Nope"]}}])",
               "no material 'Materials/Nope'"},
          Case{R"([{"type": "MeshFilter", "fields": {"mesh": "Meshes/Nope"}}])", "no mesh 'Meshes/Nope'"},
          Case{R"([{"type": "MeshFilter", "fields": {"mesh": "Meshes/Broken"}}])",
               "Meshes/Broken.mesh.json: /indices/2"},
          Case{R"([{"type": "Skybox", "fields": {"material": "Skies/Nope"}}])",
               "no material 'Skies/Nope'"}}) {
        // The rows hold only the component list; this wraps it into a complete object template.
        std::string text = std::string(R"({"name": "X", "components": )") + c.components + "}";
        try {
            Instantiate(Parse(text));
            // Reached only when nothing was thrown. EXPECT_THROW would cover that, but it could
            // not look at the message; an exception of another type escapes the catch and fails
            // the test.
            ADD_FAILURE() << "no error for " << c.components;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(RenderTest, MeshFiltersTakePrimitivesAndMeshAssets) {
    auto g = GameObject::Create("Shape");
    auto filter = g->AddComponent<MeshFilter>();
    // The same setter takes the name of a built-in shape and, further down, the path of a mesh
    // asset.
    filter->setMesh("Wedge");
    ASSERT_TRUE(filter->sharedMesh());
    // The expected count comes from the primitive itself, so the test holds if the wedge is ever
    // divided differently.
    EXPECT_EQ(filter->sharedMesh()->data().TriangleCount(),
              math::PrimitiveMesh::Get(math::PrimitiveKind::Wedge).TriangleCount());
    filter->setMesh("Meshes/Tri");
    // mesh() gives back the name that was set, while sharedMesh() gives the loaded geometry.
    EXPECT_EQ(filter->mesh(), "Meshes/Tri");
    EXPECT_EQ(filter->sharedMesh()->data().TriangleCount(), 1u);
    ExpectNear(filter->sharedMesh()->boundsMax(), glm::vec3(1, 1, 0), 0.0f);
    filter->setMesh("");
    EXPECT_FALSE(filter->sharedMesh());
}

TEST_F(RenderTest, RenderTweensChangeTheRenderersOwnMaterial) {
    auto tiles = Instantiate(Parse(kTiles));
    // The tweens take a handle rather than a reference, and it can still be asked about after the
    // renderer has been destroyed.
    Ref<Renderer> a(&RendererOf(tiles, "A"));
    // The value starts at the file's 1.0, so halfway to 0.25 it is 1 - 0.75 / 2 = 0.625. That sum
    // holds only with linear easing.
    RenderTween::Float(a, "_Saturation", 0.25f, 0.5f).SetEase(Ease::Linear);
    RenderTween::Fade(a, 0.0f, 0.5f).SetEase(Ease::Linear);
    // Frames last 12.5 ms, so 20 of them make 0.25 s, half the duration.
    RunTo(20);
    EXPECT_NEAR(a->material().GetFloat("_Saturation"), 0.625f, 1e-5f);
    RunTo(40);
    // Exact, not near: at its end a tween must land on the target value itself, without the
    // rounding of the steps.
    EXPECT_EQ(a->material().GetFloat("_Saturation"), 0.25f);
    EXPECT_EQ(a->color().w, 0.0f);
    auto shared = Resources::Load<Material>("Materials/Platform");
    // Both tweens wrote to the renderer's copy, so the asset keeps its values for the other
    // renderers.
    EXPECT_EQ(shared->GetFloat("_Saturation"), 1.0f);
    EXPECT_EQ(shared->color().w, 1.0f);

    // The renderer is the tweens' target: killing it, or the renderer dying, stops them silently.
    RenderTween::Color(a, vec4(0, 0, 1, 1), 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(Ref<Object>(a)));
    Object::Destroy(&a->gameObject());
    // The frames let the destruction and the tween's own end take effect; the colour tween had
    // most of its second left, so it cannot simply have finished.
    Frames(2);
    EXPECT_FALSE(Tweens::IsTweening(Ref<Object>(a)));
}

TEST_F(RenderTest, ACameraDrawsItsOwnSkyElseTheScenes) {
    auto cam = GameObject::Create("Portal Camera")->AddComponent<Camera>();
    // With no component of its own and no scene sky, a camera has none.
    EXPECT_FALSE(cam->sky());
    EXPECT_TRUE(RenderSettings::setSkybox("Skies/Day"));
    auto day = Resources::Load<Material>("Skies/Day");
    EXPECT_EQ(cam->sky(), day);
    // The dump gives the path, which can be loaded again, not the short name.
    EXPECT_EQ(render::DumpSection()["sky"], "Skies/Day");

    // A sky on the camera's own object comes before the scene's, but only while it is enabled:
    // switching it off below brings the scene's back.
    auto own = cam->gameObject().AddComponent<Skybox>();
    own->setMaterialName("Skies/Night");
    EXPECT_EQ(cam->sky()->name(), "Night");
    own->setEnabled(false);
    EXPECT_EQ(cam->sky(), day);

    // A sky that cannot be found is logged and changes nothing.
    EXPECT_FALSE(RenderSettings::setSkybox("Skies/Missing"));
    Forgive(1);
    EXPECT_TRUE(log_.ContainsSubstring("Skies/Missing"));
    EXPECT_EQ(RenderSettings::skybox(), day);
    // The scene's sky is global state, so a reset has to clear it, or the next test would start
    // with this one.
    Runtime::Get().Reset();
    EXPECT_FALSE(RenderSettings::skybox());
}

TEST_F(RenderTest, RenderTexturesAreFoundByNameWhileTheyLive) {
    auto cam = GameObject::Create("Portal Camera")->AddComponent<Camera>();
    auto rt = std::make_shared<RenderTexture>(540, 960, 32);
    EXPECT_EQ(rt->depth(), 32);
    // Nothing registers the texture by hand; creating it is enough for it to be found.
    EXPECT_EQ(RenderTexture::Find(rt->name()), rt);
    const FieldInfo* target = Registry::Find("Camera")->FindField("targetTexture");
    // Through reflection the field is a string: setting it looks up the live texture of that name,
    // and reading it gives the name back.
    target->Set<std::string>(*cam, rt->name());
    EXPECT_EQ(cam->targetTexture(), rt);
    EXPECT_EQ(target->Get<std::string>(*cam), rt->name());
    // A name that matches no live texture is refused with an exception, not taken as no target.
    EXPECT_THROW(target->Set<std::string>(*cam, "RenderTexture 99"), std::logic_error);

    // A portal's surface shows the texture through its own material.
    auto surface = GameObject::Create("Surface")->AddComponent<MeshRenderer>();
    // The renderer was given no material, yet material() must still provide one of its own to
    // write to.
    surface->material().setMainTexture(rt);
    EXPECT_EQ(surface->drawnMaterial(0)->mainTexture()->name(), rt->name());

    // Copied out, because the texture that holds the name is gone by the time of the last lookup.
    const std::string name = rt->name();
    // Three owners hold the texture: the camera, the surface's material and rt. All must let go
    // before it dies; the lookup by name must not keep it alive, or the final check would still
    // find it.
    cam->setTargetTexture(nullptr);
    surface->material().setMainTexture(nullptr);
    rt.reset();
    EXPECT_FALSE(RenderTexture::Find(name));
}
