#pragma once
// Small scene components: CopyState mirrors its own enabled state onto another object; the other
// three carry no behaviour and exist so that scenes may name them.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace runemarch {

class CopyState : public platform::engine::Component {
    RM_COMPONENT(CopyState, "CopyState")
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }

    platform::engine::Ref<platform::engine::GameObject> target;
};

class MapGeneration : public platform::engine::Component {
    RM_COMPONENT(MapGeneration, "MapGeneration")
public:
    void Start() override {}
    void Update() override {}
};

class TestCompression : public platform::engine::Component {
    RM_COMPONENT(TestCompression, "TestCompression")
public:
    void Start() override {}
    void Update() override {}
};

class ConfigurationManager : public platform::engine::Component {
    RM_COMPONENT(ConfigurationManager, "ConfigurationManager")
public:
    void Start() override {}
};

}  // namespace runemarch
