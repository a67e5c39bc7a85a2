#pragma once
// Programming errors the game raises with fixed messages; what() is exactly the message.
#include <stdexcept>
#include <string>

namespace engine {

class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string parameter, const std::string& message)
        : std::invalid_argument(message), parameter_(std::move(parameter)) {}
    explicit ArgumentError(const std::string& message) : std::invalid_argument(message) {}
    const std::string& Parameter() const { return parameter_; }

private:
    std::string parameter_;
};

class ArgumentOutOfRangeError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

class KeyNotFoundError : public std::out_of_range {
public:
    explicit KeyNotFoundError(const std::string& message) : std::out_of_range(message) {}
};

// A content or data fault: names the file and the JSON path ("content/balance.json: /a/b: expected ...").
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string path, const std::string& problem)
        : std::runtime_error(file + ": " + (path.empty() ? std::string("/") : path) + ": " + problem),
          file_(std::move(file)),
          path_(std::move(path)) {}
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }

private:
    std::string file_;
    std::string path_;
};

}  // namespace engine
