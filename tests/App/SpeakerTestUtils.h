#pragma once
// What the tests of the speaker clipboard and the speaker files share:
// systems placed and named in a document, and a system's stored bytes.

#include "AppTestUtils.h"

#include "KP_System_Base.h"
#include "W_Stream.h"

#include <QByteArray>
#include <QString>

/// A system of the product, built as from the product list, named and placed.
inline TKPSystemBase* SpeakerTestAdd(TKPMain& aDoc, const char* aProduct, const char* aName, const T3Vector& aAt)
{
    TKPPrototype* proto = aDoc.Get_Database().Get_ProtoType(QString::fromLatin1(aProduct));
    EXPECT_NE(proto, nullptr) << aProduct;
    TKPSystemBase* sys = aDoc.Add_System(proto);
    if (sys == nullptr) return nullptr;
    aDoc.Build_Default(proto, nullptr, *sys);
    sys->Set_NameStr(QString::fromUtf8(aName));
    TKPPosRec pos = sys->Get_Position();
    pos.P = aAt;
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

/// The system's blocks behind its item block (which holds name, ID and
/// selection): what a copy must bring back.
inline QByteArray SpeakerTestBlock(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    const QByteArray all(S->Memory(), static_cast<qsizetype>(S->Size()));
    S->Reset();
    S->ReadBegin(1000);
    S->ReadEnd();
    return all.mid(static_cast<qsizetype>(S->Position()));
}

/// The names of the systems of a list, in order.
inline QStringList SpeakerTestNames(const TList& aSystems)
{
    QStringList names;
    for (int32_t i = 0; i < aSystems.Count(); ++i) names.append(aSystems.Get<TKPSystemBase>(i)->Get_NameStr());
    return names;
}
