#include "data/DataComponents.h"

#include "data/AssetsManager.h"
#include "data/DeckCardSorter.h"
#include "data/ScriptableObjectsLoader.h"
#include "data/SmallComponents.h"
#include "platform/engine/ComponentRegistry.h"

namespace runemarch {

void RegisterDataComponents() {
    using platform::engine::ComponentRegistry;
    ComponentRegistry::Register<ScriptableObjectsLoader>();
    ComponentRegistry::Register<DeckCardSorter>();
    ComponentRegistry::Register<CopyState>();
    ComponentRegistry::Register<MapGeneration>();
    ComponentRegistry::Register<TestCompression>();
    ComponentRegistry::Register<ConfigurationManager>();
    // Sprite storage and the template registry, with the field tables scene files use.
    RegisterAssetComponents();
}

}  // namespace runemarch
