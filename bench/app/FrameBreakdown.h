#pragma once
// Where one frame's time goes: each stretch between two of the runtime's marks is charged to the
// frame phase and the component type whose callback it was (or to the phase's engine work), so a
// slow frame names what made it slow. It allocates while it measures: set it for the frame under
// study only.
#include <cxxabi.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace benchapp {

class FrameBreakdown final : public engine::FrameProbe {
public:
    void Begin() {
        key_ = {engine::FramePhase::Input, nullptr};
        last_ = Clock::now();
    }
    void End() { Charge(); }

    void Mark(engine::FramePhase phase, const engine::Component* component) override {
        Charge();
        key_ = {phase, component ? &typeid(*component) : nullptr};
    }

    // The `count` biggest shares, "phase/Type 1.234 ms", biggest first.
    std::string Top(std::size_t count) const {
        std::vector<std::pair<double, Key>> shares;
        for (const auto& [key, ms] : ms_) shares.push_back({ms, key});
        std::sort(shares.begin(), shares.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string text;
        for (std::size_t i = 0; i < std::min(count, shares.size()); ++i) {
            char figure[32];
            std::snprintf(figure, sizeof figure, " %.3f ms", shares[i].first);
            text += (i ? ", " : "") + Name(shares[i].second) + figure;
        }
        return text;
    }

private:
    using Clock = std::chrono::steady_clock;
    using Key = std::pair<engine::FramePhase, const std::type_info*>;

    void Charge() {
        const Clock::time_point now = Clock::now();
        ms_[key_] += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }
    static std::string Name(const Key& key) {
        static constexpr const char* kPhases[] = {"input",     "fixed step", "update", "routines", "tweens",
                                                  "animation", "late",       "draw",   "end",      "runtime"};
        const auto phase = static_cast<std::size_t>(key.first);
        std::string name = phase < std::size(kPhases) ? kPhases[phase] : "?";
        if (!key.second) return name;
        int status = 0;
        char* demangled = abi::__cxa_demangle(key.second->name(), nullptr, nullptr, &status);
        name += std::string("/") + (status == 0 ? demangled : key.second->name());
        std::free(demangled);
        return name;
    }

    std::map<Key, double> ms_;
    Key key_{engine::FramePhase::Input, nullptr};
    Clock::time_point last_;
};

}  // namespace benchapp
