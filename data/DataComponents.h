#pragma once
// Registers the game data's scene components by name, so that scene layouts can carry them:
// ScriptableObjectsLoader, DeckCardSorter, CopyState, MapGeneration, TestCompression,
// ConfigurationManager.
namespace runemarch {

void RegisterDataComponents();

}  // namespace runemarch
