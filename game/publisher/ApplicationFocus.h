#pragma once
// Turns the desktop window's focus state, read every frame, into the kit's application pause and
// resume callbacks: each raised once per change, never twice in a row.
namespace Publisher {

class ApplicationFocus {
public:
    // `inBackground`: the window is unfocused or minimised this frame.
    static void Report(bool inBackground);
    // Forgets the last state (a new run starts in the foreground).
    static void Reset();
};

}  // namespace Publisher
