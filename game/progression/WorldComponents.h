#pragma once
// Content registration of the level's world configurator and its season providers:
//   {"type": "WorldConfigurator", "_globalType": "Winter", "_variantType": "YRoad",
//    "_providers": ["Summer", "Winter"]}
//   {"type": "EnvironmentProvider", "_globalType": "Winter", "_shelter": "Winter/Shelter",
//    "_container": "Winter/Scenery", "_variants": [{"_type": "YRoad", "_objects": ["Winter/Roads/Y"]}]}
// A configurator without a provider for its own season fails the load.
void RegisterWorldComponents();
