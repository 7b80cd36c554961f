/*
 * Changes an environment variable for the lifetime of an object, for the whole process.
 */
#include "tests/support/ScopedVariable.hpp"

#include <cstdlib>

namespace testing_support {

namespace {

void put(const std::string& name, const char* value) {
    if (value)
        setenv(name.c_str(), value, 1);
    else
        unsetenv(name.c_str());
}

} // namespace

ScopedVariable::ScopedVariable(std::string name, const char* value) : name_(std::move(name)) {
    // Copied before the change, as setenv may invalidate the pointer. An unset variable leaves
    // saved_ empty and is unset again later.
    if (const char* old = std::getenv(name_.c_str()))
        saved_ = old;
    put(name_, value);
}

ScopedVariable::~ScopedVariable() {
    put(name_, saved_ ? saved_->c_str() : nullptr);
}

} // namespace testing_support
