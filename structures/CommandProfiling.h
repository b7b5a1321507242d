#pragma once

// The command layer's profiling switch, the one the route reads after every send: when set, each
// command's processor time goes to the debug log. Start-up sets it (Interface::CommandMod::
// initialize, off); the device module's switch for operations and re-enumerations is another one
// (core/Module.h).
namespace Interface {
namespace CommandMod {

extern bool m_enableProfiling;

bool getEnableProfiling();

} // namespace CommandMod
} // namespace Interface
