#pragma once

#include "Platform/Exception.h"
#include "Platform/Object.h"

#include <QString>
#include <functional>
#include <vector>

class TStream;

/// A rename that would give a component the name of a sibling, or a broken
/// component stream.
class EComponentError : public Exception
{
public:
    explicit EComponentError(const QString& message) : Exception(message) {}
};

/// A component: an object with a name that owns other components, frees them
/// with itself and can be written to a stream together with its children.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const QString& Name() const { return FName; }
    /// Asks the owner's ValidateRename first (which by default refuses the
    /// name of another owned component, ignoring case).
    void Set_Name(const QString& NewName);

    int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
    /// An index outside 0 .. ComponentCount-1 raises EListError.
    TComponent* Components(int32_t i) const;
    int32_t ComponentIndexOf(const TComponent* c) const;
    /// Takes over a component (from its former owner, if any).
    void InsertComponent(TComponent* AComponent);
    /// Gives up a component without freeing it; it is then owned by nobody.
    void RemoveComponent(TComponent* AComponent);

    using TGetChildProc = std::function<void(TComponent* Child)>;
    /// The children that the component writer stores with this component;
    /// none by default.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    /// Raises EComponentError when NewName is the name of another owned component.
    virtual void ValidateRename(TComponent* AComponent, const QString& CurName, const QString& NewName);
    /// The name under which the class is registered for streaming.
    virtual QString ClassName() const { return QStringLiteral("TComponent"); }
    /// The component's own data in the component stream; nothing by default.
    virtual void WriteProperties(TStream& /*S*/) {}
    /// Reads what WriteProperties wrote; S holds exactly those bytes.
    virtual void ReadProperties(TStream& /*S*/) {}

private:
    TComponent* FOwner = nullptr;
    QString FName;
    std::vector<TComponent*> FComponents;
};

using TComponentFactory = std::function<TComponent*(TComponent* AOwner)>;

/// Registers a class for reading component streams (a second registration
/// of a name replaces the first).
void RegisterComponentClass(const QString& ClassName, const TComponentFactory& Factory);
bool IsComponentClassRegistered(const QString& ClassName);

/// Writes the component, its properties and its children (GetChildren) to
/// the stream.
void WriteComponent(TStream& S, TComponent* C);
/// Reads a component written by WriteComponent, creating it under AOwner.
/// A stream that is not a component stream, a class that is not registered
/// or a broken record raises EComponentError; nothing is left half-built.
TComponent* ReadComponent(TStream& S, TComponent* AOwner);
