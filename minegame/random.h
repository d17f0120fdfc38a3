// The one source of random numbers of Caskarro.
#pragma once

// The C library's generator reduced to 0..32767, the range the game's rules were made for.
// Seed it with srand.
int MineRandom();
