#include "engine/platform/Links.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace engine {

namespace {

bool IsUrlCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    // unreserved, gen-delims and sub-delims of RFC 3986 less the shell metacharacters $ ' ( ) ;
    // (the opener is often a shell script that hands the link on); '%' is checked separately.
    // '&' stays: query strings need it, and it only ever reaches the opener inside one argument.
    return std::string_view("-._~:/?#[]@!&*+,=").find(c) != std::string_view::npos;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Links::IsWebLink(std::string_view url) {
    if (url.size() > 2048) return false;
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host =
        authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    if (host.empty() || host[0] == ':') return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (c == '%') {
            if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
                return false;
            i += 2;
        } else if (!IsUrlCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool Links::SpawnDetached(const std::string& program, const std::string& argument) {
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // Its own session (the game's Ctrl-C does not reach the browser) and default signal handling.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string programArg = program, linkArg = argument;
    char* argv[] = {programArg.data(), linkArg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string Links::Printable(std::string_view url) {
    std::string out(url.substr(0, 2048));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return out;
}

}  // namespace engine
