#pragma once
// Program-wide settings and environment variables that a test changes go
// back to what they were when the test ends, also when it fails half-way.
#include <QByteArray>
#include <QtGlobal>

#include <type_traits>

/// Keeps the value a global has now and gives it back on destruction; the
/// second form sets the global to aValue for the guard's lifetime.
template <typename T>
class TGlobalGuard
{
public:
    explicit TGlobalGuard(T& aGlobal) : FGlobal(aGlobal), FSaved(aGlobal) {}
    TGlobalGuard(T& aGlobal, const std::type_identity_t<T>& aValue) : TGlobalGuard(aGlobal) { aGlobal = aValue; }
    ~TGlobalGuard() { FGlobal = FSaved; }
    TGlobalGuard(const TGlobalGuard&) = delete;
    TGlobalGuard& operator=(const TGlobalGuard&) = delete;

private:
    T& FGlobal;
    T FSaved;
};

/// The same for an environment variable: set again, or unset when it was not
/// set before.
class TEnvGuard
{
public:
    explicit TEnvGuard(const char* aName) : FName(aName), FHad(qEnvironmentVariableIsSet(aName)), FOld(qgetenv(aName)) {}
    TEnvGuard(const char* aName, const QByteArray& aValue) : TEnvGuard(aName) { qputenv(aName, aValue); }
    ~TEnvGuard()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TEnvGuard(const TEnvGuard&) = delete;
    TEnvGuard& operator=(const TEnvGuard&) = delete;

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};
