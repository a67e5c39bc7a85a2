#pragma once
// Opening links safely: only absolute http/https addresses made of the characters a URL may hold,
// handed to the opener program as one argv entry (posix_spawn, no shell), so nothing in a link can
// become a command, an option or a local file.
#include <string>
#include <string_view>

namespace engine {

namespace Links {

// True for "http://host..." or "https://host..." (scheme in any case) with a non-empty host,
// only RFC 3986 characters other than the shell metacharacters $ ' ( ) ; (percent-encode them),
// well-formed %XX escapes, at most 2048 characters.
bool IsWebLink(std::string_view url);

// Starts `program` (looked up on PATH) with `argument` as its only argument, in its own session,
// without waiting for it; a background thread reaps it. False when it could not be started.
bool SpawnDetached(const std::string& program, const std::string& argument);

// The link as it may be logged: control characters and non-ASCII bytes replaced by '?'.
std::string Printable(std::string_view url);

}  // namespace Links

}  // namespace engine
