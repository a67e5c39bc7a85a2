#pragma once
// A per-level system and the phases of a level it may take part in. A system implements ISystem
// plus the handler interfaces of the phases it needs; the level fans each phase out to them.
namespace Infrastructure::Systems {

class ISystem {
public:
    virtual ~ISystem() = default;
};

// Once, after the level's navigation meshes are built.
class ILevelLoadedHandler {
public:
    virtual ~ILevelLoadedHandler() = default;
    virtual void OnLevelLoaded() = 0;
};

// Once, when the player starts play.
class ILevelStartedHandler {
public:
    virtual ~ILevelStartedHandler() = default;
    virtual void OnLevelStarted() = 0;
};

// Every rendered frame while the level object is active, before and after play too.
class IFrameUpdateHandler {
public:
    virtual ~IFrameUpdateHandler() = default;
    virtual void OnFrameUpdate() = 0;
};

// Every fixed physics step while the level object is active.
class IPhysicsTickHandler {
public:
    virtual ~IPhysicsTickHandler() = default;
    virtual void OnPhysicsTick() = 0;
};

// Once, when the level is completed or lost.
class ILevelFinishedHandler {
public:
    virtual ~ILevelFinishedHandler() = default;
    virtual void OnLevelFinished() = 0;
};

// Just before a level is unloaded (also when it is left without finishing).
class ILevelUnloadingHandler {
public:
    virtual ~ILevelUnloadingHandler() = default;
    virtual void OnLevelUnloading() = 0;
};

}  // namespace Infrastructure::Systems
