#pragma once
// The tutorial's steps as analytics sees them: a fixed name and number each, reported in order
// through the analytics service (nothing is reported when the build has none).
namespace Tutorial {

struct FunnelStep {
    const char* name;
    int number;
};

inline constexpr FunnelStep TutorStarted{"Started", 0};
inline constexpr FunnelStep TutorFenceCardSelected{"FenceCardSelected", 1};
inline constexpr FunnelStep TutorFenceCardUsed{"FenceCardUsed", 2};
inline constexpr FunnelStep TutorMeleeCardSelected{"MeleeCardSelected", 3};
inline constexpr FunnelStep TutorMeleeCardUsed{"MeleeCardUsed", 4};
inline constexpr FunnelStep TutorArcherCardSelected{"ArcherCardSelected", 5};
inline constexpr FunnelStep TutorArcherCardUsed{"ArcherCardUsed", 6};
inline constexpr FunnelStep TutorEnergyPopupShowed{"EnergyPopupShowed", 7};
inline constexpr FunnelStep TutorFirstUpgradeDone{"FirstUpgradeDone", 8};
inline constexpr FunnelStep TutorCompleted{"Completed", 9};

void ReportFunnelStep(const FunnelStep& step);

}  // namespace Tutorial
