#include "content/GateWiring.hpp"

namespace content {

void connectFeedbackGates() {}

} // namespace content
