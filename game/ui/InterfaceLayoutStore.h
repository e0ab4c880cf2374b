#pragma once
// The store's and the special items screen's interface kinds, defined beside the others.
namespace engine {
class ComponentKinds;
}

void DefineStoreKinds(engine::ComponentKinds& kinds);
