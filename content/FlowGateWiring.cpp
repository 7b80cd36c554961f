#include "content/GateWiring.hpp"

namespace content {

void connectFlowGates() {}

} // namespace content
