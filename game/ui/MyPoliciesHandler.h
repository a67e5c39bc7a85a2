#pragma once
// The policies prompt's two saved answers (written without flushing).
class MyPoliciesHandler {
public:
    static constexpr const char* kPrivacyPolicyKey = "PrivacyPolicyAccepted";
    static constexpr const char* kTermsOfServiceKey = "TermOfServiceAccepted";

    // True only when the stored integer is exactly 1.
    static bool PrivacyPolicyAccepted();
    static void SetPrivacyPolicyAccepted(bool value);
    static bool TermsOfServiceAccepted();
    static void SetTermsOfServiceAccepted(bool value);
};
