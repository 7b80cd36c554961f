#pragma once

#include <optional>
#include <string>

namespace testing_support {

// Sets an environment variable (or clears it, for a null value) for one test and puts back what
// it held before.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

} // namespace testing_support
