#pragma once

/// Root of the program's object classes. Everything that lives in an object
/// list, a stream or a thread derives from it, so that a list can free what
/// it owns through this one virtual destructor.
class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;

    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};
