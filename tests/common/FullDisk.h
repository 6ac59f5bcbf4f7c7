#pragma once
// A full disk for the tests of saves: while a TFullDisk lives, every file
// saved through the file layer's save stream finds room for aRoom bytes only
// and fails beyond them as on a full disk ("No space left on device").
#include "Platform/Stream.h"

#include <cstdint>

class TFullDisk
{
public:
    explicit TFullDisk(int64_t aRoom = 0)
    {
        SetSaveFileSpaceHook([aRoom](const QString&) { return aRoom; });
    }
    ~TFullDisk() { SetSaveFileSpaceHook({}); }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;
};
