// Fuzz target of the systems' blocks in the project stream; the first byte
// picks the reader: 0 the classic rigging record, 1 the QRT rigging record,
// 2 the retired list of old array blocks, 3 the zones, 4 a system's base
// block, 5 an array cabinet (without a product, so linking always fails
// after the block is read), 6 a classic line array of the catalogue's
// product (whose cabinets must stay linked whatever the read did). A zones block that fails to read must leave the
// list as it was (empty here).

#include "FuzzStream.h"
#include "HW_Filer.h"
#include "KP_Groups.h"
#include "KP_System_Base.h"
#include "KP_Database.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynSpeaker.h"

#include <QFile>

#include <cstdlib>

namespace {

/// The product database of data/ (its XML only), read once.
TKPProtoLynArray* FuzzLynArrayProduct()
{
    static TKPDataBase* db = [] {
        auto* d = new TKPDataBase;
        QFile f(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml"));
        if (f.open(QIODevice::ReadOnly)) d->ReadFromXML(QString::fromUtf8(f.readAll()));
        return d;
    }();
    return dynamic_cast<TKPProtoLynArray*>(db->Get_ProtoType(QStringLiteral("LynK12")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), false);
    try {
        switch (data[0] % 7) {
        case 0: {
            TLynClassicMechRec r;
            InitLynClassicMechRec(r);
            ReadLynClassicMechRec(*S, r);
            break;
        }
        case 1: {
            TLynQRTMechRec r;
            InitLynQRTMechRec(r, true);
            ReadLynQRTMechRec(*S, r);
            break;
        }
        case 2:
            SkipRetiredArrayList(*S);
            break;
        case 3: {
            TKPGroupSpeakersList zones;
            try {
                zones.StreamReader(*S);
            } catch (const Exception&) {
                if (zones.NumGroups() != 0) std::abort();
                throw;
            }
            break;
        }
        case 4: {
            TKPSystemBase s(kps_SingleSpeaker, nullptr);
            s.StreamReader(*S);
            break;
        }
        case 5: {
            TKPSystemLynSpeaker cab(nullptr, nullptr, 0);
            cab.StreamReader(*S);
            break;
        }
        default: {
            TKPSystemLynArray_Classic array(FuzzLynArrayProduct());
            try {
                array.StreamReader(*S);
            } catch (const Exception&) {
                for (int32_t i = 0; i < array.Get_NumSpeakers(); ++i)
                    if (array.Get_ArraySpeaker(i)->FNext != array.Get_ArraySpeaker(i + 1)) std::abort();
                throw;
            }
            break;
        }
        }
    } catch (const Exception&) {
    }
    return 0;
}
