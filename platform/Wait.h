#pragma once

// Waits measured in elapsed time on the steady clock, so that passing midnight neither
// lengthens nor shortens them.

// Waits for the given seconds while other events (input, timers, sockets, repaints) run.
void WaitHandlingEvents(double seconds);

// Waits for the given seconds without running any event.
void WaitWithoutEvents(double seconds);
