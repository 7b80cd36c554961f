/*
 * Passes a pointer change to the engine's input: a press or release carries its pressed state
 * along, a move gives only the position.
 */
#include "app/PointerChange.hpp"

namespace app {

void send(engine::Input& input, const PointerChange& change) {
    switch (change.kind) {
    case PointerChange::Kind::Press:
        input.queuePointer(change.position, true);
        break;
    case PointerChange::Kind::Move:
        input.movePointer(change.position);
        break;
    case PointerChange::Kind::Release:
        input.queuePointer(change.position, false);
        break;
    }
}

} // namespace app
