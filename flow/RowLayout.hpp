#pragma once

#include "engine/Runtime.hpp"

// Lays the active children of its object out in one centred row, in child order, each at its own
// width plus `spacing`. Runs every frame, after any child was added, shown or hidden.
class RowLayout : public engine::Cloneable<RowLayout> {
public:
    float spacing = 16;

protected:
    void update() override;
};
