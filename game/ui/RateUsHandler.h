#pragma once
// The rate-us prompt's two saved values (written without flushing; the next flush keeps them).
class RateUsHandler {
public:
    static constexpr const char* kNeverShowPopupKey = "NeverShowPopup";
    static constexpr const char* kNumberOfSessionsKey = "NumberOfSessions";

    // True only when the stored integer is exactly 1.
    static bool NeverShowPopup();
    static void SetNeverShowPopup(bool value);
    // Won levels counted since the prompt was last due.
    static int NumberOfSessions();
    static void SetNumberOfSessions(int value);
};
