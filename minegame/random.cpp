// Random numbers in the range the rules expect.
#include "random.h"

#include <cstdlib>

int MineRandom()
{
    return std::rand() % 32768;
}
