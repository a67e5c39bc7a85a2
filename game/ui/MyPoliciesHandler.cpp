/*
 * Keeps the two policy answers as separate integers in the key-value store, so either can be
 * changed without touching the other; a key that was never written reads as 0, which counts as not
 * accepted.
 */
#include "game/ui/MyPoliciesHandler.h"

#include "engine/storage/KeyValueStore.h"

bool MyPoliciesHandler::PrivacyPolicyAccepted() {
    return engine::KeyValueStore::Current().GetInt(kPrivacyPolicyKey, 0) == 1;
}
void MyPoliciesHandler::SetPrivacyPolicyAccepted(bool value) {
    engine::KeyValueStore::Current().SetInt(kPrivacyPolicyKey, value ? 1 : 0);
}
bool MyPoliciesHandler::TermsOfServiceAccepted() {
    return engine::KeyValueStore::Current().GetInt(kTermsOfServiceKey, 0) == 1;
}
void MyPoliciesHandler::SetTermsOfServiceAccepted(bool value) {
    engine::KeyValueStore::Current().SetInt(kTermsOfServiceKey, value ? 1 : 0);
}
