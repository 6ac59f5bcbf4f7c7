#include "Platform/GlobalLock.h"

std::recursive_mutex& GlobalMutex()
{
    static auto* mutex = new std::recursive_mutex; // intentionally never freed
    return *mutex;
}
