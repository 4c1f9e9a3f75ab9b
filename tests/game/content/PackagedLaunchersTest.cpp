// The packaged launchers, boulders, projectiles and debris: each launcher names a template that
// carries what it launches, a projectile's flight lies on its launcher's forward axis, and every
// body they put in the course is on the Projectile layer, which camera zones do not meet.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/BulletBall.h"
#include "game/play/BulletBallSpawner2.h"
#include "game/play/DestroyFollowVelocity.h"
#include "game/play/RollingBall.h"
#include "game/play/RollingBallSpawner.h"
#include "tests/game/GameFixture.h"

class PackagedLaunchersTest : public GameTest {
  protected:
    // Every collider of the template at `path` is on the Projectile layer; its root's body is returned.
    engine::Ref<engine::GameObject> OnTheProjectileLayer(const std::string& path) {
        SCOPED_TRACE(path);
        auto root = engine::Instantiate(engine::Resources::Load(path));
        const auto colliders = root->GetComponentsInChildren<engine::Collider>(true);
        EXPECT_FALSE(colliders.empty());
        for (const auto& c : colliders) EXPECT_EQ(c->gameObject().layer, Layer("Projectile")) << c->name();
        EXPECT_TRUE(root->GetComponent<engine::Rigidbody>());
        return root;
    }
};

TEST_F(PackagedLaunchersTest, LaunchersNameTheirBodiesWhichCameraZonesDoNotMeet) {
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(Layer("Projectile"), Layer("CameraZone")));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Layer("Projectile"), Layer("Ball")));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Layer("Projectile"), Layer("Ground")));

    auto boulders = engine::Instantiate(engine::Resources::Load("Prefabs/BoulderLauncher"))
                        ->GetComponent<game::RollingBallSpawner>();
    ASSERT_TRUE(boulders);
    EXPECT_TRUE(OnTheProjectileLayer(boulders->rollingBall.path())->GetComponent<game::RollingBall>());
    EXPECT_TRUE(boulders->gameObject().GetComponentsInChildren<engine::Collider>(true).empty())
        << "boulders are made inside the launcher";

    auto bullets = engine::Instantiate(engine::Resources::Load("Prefabs/BulletLauncher"))
                       ->GetComponent<game::BulletBallSpawner2>();
    ASSERT_TRUE(bullets);
    auto bullet = OnTheProjectileLayer(bullets->bulletBall.path())->GetComponent<game::BulletBall>();
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->soundCollision);
    EXPECT_FALSE(bullet->rigidbody->useGravity());
    for (const auto& p : {bullets->bulletStartLocal, bullets->bulletEndLocal}) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
    EXPECT_LT(bullets->bulletStartLocal.z, bullets->bulletEndLocal.z);
    EXPECT_TRUE(bullets->gameObject().GetComponentsInChildren<engine::Collider>(true).empty());

    auto debris = OnTheProjectileLayer("Prefabs/Debris")->GetComponent<game::DestroyFollowVelocity>();
    ASSERT_TRUE(debris);
    EXPECT_FALSE(debris->enabled()) << "off until its piece becomes current";
}
