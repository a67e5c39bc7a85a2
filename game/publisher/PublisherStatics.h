#pragma once
// Forgets every process-wide state of the publisher layer (the kit's records, queue, timers and
// hub, and the facades' static state): a new run in the same process starts as a fresh launch.
namespace Publisher {
void ResetPublisherStatics();
}
