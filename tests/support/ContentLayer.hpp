#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// A content folder of a test's own at `root`, made of links to the entries of the real content,
// whose single files a test can replace or remove. The real content is never touched.
void linkRealContent(const std::filesystem::path& root);

// Gives the file `relative` of such a folder text of its own, or removes it (no text). The linked
// folders on its way become folders of links first.
void replaceContentFile(const std::filesystem::path& root, const std::filesystem::path& relative,
                        const std::optional<std::string>& text);

} // namespace testing_support
