#pragma once
// A particle effect the main controller plays on a win (the fireworks) and stops on the next load.
namespace Infrastructure {

class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

}  // namespace Infrastructure
