// Reflected properties: a write through the registry acts as the setter would, for plain values,
// references and enums, and for the behaviour's own switch.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Registry.h"

using namespace engine;

namespace {

enum class Shade { Dark, Light };

class Lamp : public Behaviour {
  public:
    // Plain members, applied together by Refit after a registry write.
    float width = 1.0f;
    int refits = 0;
    void Refit() { ++refits; }

    int power() const { return power_; }
    void setPower(int watts) {
        power_ = std::max(watts, 0);
        calls.push_back("power " + std::to_string(watts));
    }
    Shade shade() const { return shade_; }
    void setShade(Shade s) {
        shade_ = s;
        calls.push_back("shade");
    }
    const Ref<GameObject>& target() const { return target_; }
    void setTarget(const Ref<GameObject>& g) {
        target_ = g;
        calls.push_back("target " + (g ? g->name : std::string("none")));
    }

    int updates = 0, disables = 0, enables = 0;
    void Update() override { ++updates; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }

    std::vector<std::string> calls;

  private:
    int power_ = 0;
    Shade shade_ = Shade::Dark;
    Ref<GameObject> target_;
};

class PropertyTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Registry::Register<Lamp>("Lamp")
            .Field("width", &Lamp::width)
            .Property("power", &Lamp::power, &Lamp::setPower)
            .Property("shade", &Lamp::shade, &Lamp::setShade)
            .Property("target", &Lamp::target, &Lamp::setTarget)
            .OnWrite(&Lamp::Refit);
    }
    static const FieldInfo& F(const char* name) { return *Registry::Find("Lamp")->FindField(name); }
};

TEST_F(PropertyTest, RegistryWritesCallTheSetterAndReadsTheGetter) {
    auto g = GameObject::Create("Lamp");
    Lamp& lamp = *g->AddComponent<Lamp>();
    auto other = GameObject::Create("Desk");

    F("power").Set(lamp, -5);
    F("shade").Set(lamp, Shade::Light);
    F("target").Set(lamp, other);
    EXPECT_EQ(lamp.calls, (std::vector<std::string>{"power -5", "shade", "target Desk"}));
    EXPECT_EQ(F("power").Get<int>(lamp), 0) << "the setter's clamp";
    EXPECT_EQ(F("target").Get<Ref<GameObject>>(lamp), other);

    // The type-erased forms the codecs use: an enum and a reference through the field type.
    EXPECT_TRUE(F("shade").Write(lamp, [&](void* p) {
        F("shade").type.setEnum(p, 0);
        return true;
    }));
    EXPECT_EQ(lamp.shade(), Shade::Dark);
    EXPECT_TRUE(F("target").Write(lamp, [&](void* p) { return F("target").type.setRef(p, nullptr); }));
    EXPECT_EQ(lamp.calls.back(), "target none");

    // A refused change reaches no setter; a wrong C++ type is refused before anything runs.
    lamp.calls.clear();
    EXPECT_FALSE(F("power").Write(lamp, [](void* p) {
        *static_cast<int*>(p) = 99;
        return false;
    }));
    EXPECT_THROW(F("power").Set(lamp, 2.0f), std::logic_error);
    EXPECT_TRUE(lamp.calls.empty());
    EXPECT_EQ(lamp.power(), 0);

    // Plain members are written in place and run the type's hook; properties do not run it.
    EXPECT_EQ(lamp.refits, 0);
    F("width").Set(lamp, 3.0f);
    EXPECT_EQ(lamp.width, 3.0f);
    EXPECT_EQ(lamp.refits, 1);
    EXPECT_TRUE(F("power").property);
    EXPECT_FALSE(F("width").property);
}

TEST_F(PropertyTest, EnabledIsAPropertyOfEveryBehaviour) {
    const TypeInfo& info = *Registry::Find("Lamp");
    ASSERT_NE(info.base, nullptr);
    EXPECT_EQ(info.base->name, "Behaviour");
    ASSERT_EQ(info.AllFields().front()->name, "enabled");
    const FieldInfo& enabled = *info.FindField("enabled");

    auto g = GameObject::Create("Lamp");
    Lamp& lamp = *g->AddComponent<Lamp>();
    Frame();
    EXPECT_EQ(lamp.updates, 1);
    enabled.Set(lamp, false);
    EXPECT_EQ(lamp.disables, 1);
    Frames(3);
    EXPECT_EQ(lamp.updates, 1) << "a switch written as a field stops Update";
    EXPECT_FALSE(enabled.Get<bool>(lamp));
    enabled.Set(lamp, true);
    EXPECT_EQ(lamp.enables, 2);
    Frame();
    EXPECT_EQ(lamp.updates, 2);
}

}  // namespace
