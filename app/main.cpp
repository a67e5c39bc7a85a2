// Entry point: parses the command line and hands over to the game host.
#include "app/AppOptions.h"
#include "app/GameHost.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    GameHost host(options);
    return host.Run();
}
