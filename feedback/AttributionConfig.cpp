/*
 * Checks the form of an app token and describes it for logs by length alone: "abc" becomes
 * "<hidden, 3 characters>".
 */
#include "feedback/AttributionConfig.hpp"

#include <algorithm>

bool AttributionConfig::IsValidAppToken(std::string_view token) {
    return token.size() == 12 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::string AttributionConfig::MaskedToken(std::string_view token) {
    return "<hidden, " + std::to_string(token.size()) + " characters>";
}
