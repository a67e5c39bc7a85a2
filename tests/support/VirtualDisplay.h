#pragma once
// A private X server (Xvfb) for tests that draw: started on a display number the server picks
// itself (-displayfd), so tests running in parallel never share or fight over one. Stopped at the
// end of scope. Mesa's software renderer gives it OpenGL.
#include <string>

namespace testsupport {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False when Xvfb is missing or did not start (Why() says which); tests skip then.
    bool Running() const { return !name_.empty(); }
    // ":N", the value for DISPLAY.
    const std::string& Name() const { return name_; }
    const std::string& Why() const { return why_; }
    // Windows this process opens from now on go to this server (and to X11, not Wayland).
    void UseForThisProcess() const;

private:
    int pid_ = -1;
    std::string name_;
    std::string why_;
};

}  // namespace testsupport
