// Entry point: parses the command line and hands over to the headless or windowed runner.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    CLI::App app{"Shelterline: draw your defenders, hold the Shelter."};
    app.set_version_flag("--version", std::string("shelterline ") + SHELTERLINE_VERSION);
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    return 0;
}
