/*
 * Reports a problem when the started video driver draws nowhere and was not asked for by name; an
 * empty string means there is none.
 */
#include "app/DisplayCheck.hpp"

namespace app {

namespace {

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool names(std::string_view list, std::string_view driver) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // Whole entries are compared, without trimming spaces. In the last entry comma is npos,
        // and substr then takes all that is left.
        if (list.substr(0, comma) == driver)
            return true;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

} // namespace

std::string displayProblem(std::string_view driver, const char* requested) {
    if (driver != "offscreen" && driver != "dummy")
        return {};
    // The null test comes first because a string_view cannot be made from null.
    if (requested && names(requested, driver))
        return {};
    return "no display: set DISPLAY (or WAYLAND_DISPLAY), or run under xvfb-run (the only video driver "
           "that started was \"" +
           std::string(driver) + "\", which shows nothing)";
}

} // namespace app
