// Random numbers in the range the rules expect.
#include "random.h"

#include <cstdlib>

int PoemRandom()
{
    return std::rand() % 32768;
}
