#include "content/GateWiring.hpp"

namespace content {

void connectRunnerGates() {}

} // namespace content
