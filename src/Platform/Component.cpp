#include "Platform/Component.h"

#include "Platform/Stream.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr char kMagic[4] = {'K', 'T', 'C', '1'};
constexpr int kMaxDepth = 64;

struct TRegistry
{
    std::mutex Lock;
    QHash<QString, TComponentFactory> Classes;
};
TRegistry& Registry()
{
    static TRegistry r;
    return r;
}

QString Key(const QString& name) { return name.toLower(); }

[[noreturn]] void Broken()
{
    throw EComponentError(QStringLiteral("The component stream is damaged"));
}

void WriteInt(TStream& S, int32_t v) { S.WriteBuffer(&v, 4); }
int32_t ReadInt(TStream& S)
{
    int32_t v = 0;
    if (S.Read(&v, 4) != 4) Broken();
    return v;
}
void WriteStr(TStream& S, const QString& s)
{
    const QByteArray b = s.toUtf8();
    WriteInt(S, static_cast<int32_t>(b.size()));
    S.WriteBuffer(b.constData(), b.size());
}
int64_t Remaining(TStream& S) { return S.Size() - S.Position(); }
QString ReadStr(TStream& S)
{
    const int32_t n = ReadInt(S);
    if (n < 0 || n > Remaining(S)) Broken();
    QByteArray b(n, Qt::Uninitialized);
    if (n > 0 && S.Read(b.data(), n) != n) Broken();
    return QString::fromUtf8(b);
}

void WriteRecord(TStream& S, TComponent* C, int depth)
{
    if (depth > kMaxDepth) throw EComponentError(QStringLiteral("Components are nested too deeply"));
    WriteStr(S, C->ClassName());
    WriteStr(S, C->Name());
    TMemoryStream props;
    C->WriteProperties(props);
    WriteInt(S, static_cast<int32_t>(props.Size()));
    props.SaveToStream(S);
    std::vector<TComponent*> children;
    C->GetChildren([&children](TComponent* c) { children.push_back(c); }, C);
    WriteInt(S, static_cast<int32_t>(children.size()));
    for (TComponent* c : children) WriteRecord(S, c, depth + 1);
}

TComponent* ReadRecord(TStream& S, TComponent* AOwner, int depth)
{
    if (depth > kMaxDepth) Broken();
    const QString cls = ReadStr(S);
    const QString name = ReadStr(S);
    TComponentFactory factory;
    {
        TRegistry& r = Registry();
        std::lock_guard<std::mutex> lk(r.Lock);
        factory = r.Classes.value(Key(cls));
    }
    if (!factory) throw EComponentError(Format(QStringLiteral("Class %s not found"), {cls}));
    std::unique_ptr<TComponent> c(factory(nullptr));
    if (!c) Broken();
    c->Set_Name(name);
    const int32_t n = ReadInt(S);
    if (n < 0 || n > Remaining(S)) Broken();
    TMemoryStream props;
    if (n > 0) props.CopyFrom(S, n);
    props.Set_Position(0);
    c->ReadProperties(props);
    const int32_t count = ReadInt(S);
    // every child needs at least its three counts
    if (count < 0 || count > Remaining(S) / 12) Broken();
    for (int32_t i = 0; i < count; ++i) ReadRecord(S, c.get(), depth + 1);
    if (AOwner) AOwner->InsertComponent(c.get());
    return c.release();
}

} // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // owned components go first, the last one first
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        c->FOwner = nullptr;
        delete c;
    }
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Set_Name(const QString& NewName)
{
    if (NewName == FName) return;
    if (FOwner) FOwner->ValidateRename(this, FName, NewName);
    FName = NewName;
}

TComponent* TComponent::Components(int32_t i) const
{
    if (i < 0 || i >= ComponentCount()) throw EListError(i);
    return FComponents[static_cast<size_t>(i)];
}

int32_t TComponent::ComponentIndexOf(const TComponent* c) const
{
    const auto it = std::find(FComponents.begin(), FComponents.end(), c);
    return it == FComponents.end() ? -1 : static_cast<int32_t>(it - FComponents.begin());
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner == this) return;
    if (!AComponent->FName.isEmpty()) ValidateRename(AComponent, QString(), AComponent->FName);
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    const auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it == FComponents.end()) return;
    FComponents.erase(it);
    AComponent->FOwner = nullptr;
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::ValidateRename(TComponent* AComponent, const QString&, const QString& NewName)
{
    if (NewName.isEmpty()) return;
    for (TComponent* c : FComponents)
        if (c != AComponent && c->FName.compare(NewName, Qt::CaseInsensitive) == 0)
            throw EComponentError(Format(QStringLiteral("A component named %s already exists"), {NewName}));
}

void RegisterComponentClass(const QString& ClassName, const TComponentFactory& Factory)
{
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> lk(r.Lock);
    r.Classes.insert(Key(ClassName), Factory);
}

bool IsComponentClassRegistered(const QString& ClassName)
{
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> lk(r.Lock);
    return r.Classes.contains(Key(ClassName));
}

void WriteComponent(TStream& S, TComponent* C)
{
    S.WriteBuffer(kMagic, 4);
    WriteRecord(S, C, 0);
}

TComponent* ReadComponent(TStream& S, TComponent* AOwner)
{
    char magic[4] = {};
    if (S.Read(magic, 4) != 4 || !std::equal(magic, magic + 4, kMagic))
        throw EComponentError(QStringLiteral("The stream holds no components"));
    return ReadRecord(S, AOwner, 0);
}
