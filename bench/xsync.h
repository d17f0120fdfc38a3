// Waiting for the X server, so that a timed drawing includes the server's share of the work.
#pragma once

void WaitForServer();
