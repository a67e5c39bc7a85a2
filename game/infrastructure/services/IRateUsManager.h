#pragma once
// Counts won levels towards the rate-us prompt.
namespace Infrastructure {

class IRateUsManager {
public:
    virtual ~IRateUsManager() = default;
    virtual void IncreaseNumberOfSessions() = 0;
};

}  // namespace Infrastructure
