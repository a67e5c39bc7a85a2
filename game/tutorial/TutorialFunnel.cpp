/*
 * Forwards a step's name and number to analytics; the callback holds the step by reference, so the
 * step must outlive it.
 */
#include "game/tutorial/TutorialFunnel.h"

#include <string>

#include "game/infrastructure/services/LevelFlowServices.h"

namespace Tutorial {

void ReportFunnelStep(const FunnelStep& step) {
    Infrastructure::LevelFlowServices::Report([&step](Infrastructure::IAnalyticsManager& analytics) {
        analytics.FunnelEvent(step.name, step.number);
    });
}

}  // namespace Tutorial
