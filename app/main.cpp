// Entry point: parses the command line and hands over to the game host.
#include "app/AppOptions.h"
#include "app/CrashTrace.h"
#include "app/GameHost.h"
#include "app/StopRequest.h"

int main(int argc, char** argv) {
    CrashTrace::Install();
    StopRequest::Install();
    AppOptions options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    GameHost host(options);
    return host.Run();
}
