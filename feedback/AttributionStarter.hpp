#pragma once

#include "engine/Runtime.hpp"

#include <string>

// Configures and starts the install-attribution SDK each time it starts. It has no scene fields:
// the app token is a build setting handed over when the component is made.
class AttributionStarter : public engine::Component {
public:
    explicit AttributionStarter(std::string appToken) : appToken_(std::move(appToken)) {}

protected:
    void start() override;

private:
    std::string appToken_;
};
