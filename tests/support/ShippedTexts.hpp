#pragma once

#include "content/Texts.hpp"

#include <string>
#include <vector>

namespace testing_support {

// The shipped English text, for tests that assemble parts of the scene themselves.
inline const content::Texts& shippedTexts() {
    static const content::Texts texts = [] {
        std::vector<std::string> problems;
        return content::Texts::load(engine::Resources(VREL_TEST_CONTENT_DIR), "en", problems);
    }();
    return texts;
}

} // namespace testing_support
