#pragma once

// Connects each subsystem's gates to the others, so that a call the board makes through its gate
// reaches the fighter, the flow or the sound as the scene's components. The gates only forward to
// the components' singletons, so connecting them once per process serves every scene and every
// runtime; a program that never connects them gets what each gates header says of "unconnected".
namespace content {

void connectBoardGates();
void connectFlowGates();
void connectRunnerGates();
void connectFeedbackGates();

inline void connectGates() {
    connectBoardGates();
    connectFlowGates();
    connectRunnerGates();
    connectFeedbackGates();
}

} // namespace content
