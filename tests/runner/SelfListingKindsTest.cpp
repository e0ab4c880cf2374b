// The pits and the boss's throws list themselves, so that a reader of the track finds them without a
// scan of the world: in the order they were made, the destroyed ones gone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "runner/Boss/EnemyProjectile.h"
#include "runner/Triggers/TrackTriggers.h"

namespace {

// Made hidden, as pool copies wait, so that nothing of the kind wakes.
template <class T> T& hidden(const char* name) {
    engine::GameObject& object = engine::GameObject::create(name);
    object.setActive(false);
    return object.addComponent<T>();
}

template <class T> void listsItselfInOrderMade() {
    {
        engine::Runtime rt;
        T& a = hidden<T>("A");
        T& b = hidden<T>("B");
        T& c = hidden<T>("C");
        EXPECT_EQ(T::All(), (std::vector<T*>{&a, &b, &c}));
        b.gameObject().destroy();
        rt.step(0.1);
        EXPECT_EQ(T::All(), (std::vector<T*>{&a, &c}));
    }
    // Nothing of a runtime that is gone stays listed.
    EXPECT_TRUE(T::All().empty());
}

TEST(SelfListingKinds, ListThemselvesInTheOrderMadeAndLeaveWhenDestroyed) {
    listsItselfInOrderMade<DeathTrigger>();
    listsItselfInOrderMade<EnemyProjectile>();
}

} // namespace
