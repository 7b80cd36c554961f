#include "content/GateWiring.hpp"

namespace content {

void connectBoardGates() {}

} // namespace content
