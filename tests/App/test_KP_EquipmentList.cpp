// The equipment list: lines of equal caption merged over all systems,
// shown sorted by caption, copied as text and printed.

#include "AppTestUtils.h"
#include "TestApp.h"

#include "KP_EquipmentList.h"
#include "KP_Prototype_Items.h"
#include "KP_SimBaseItem.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "Platform/MsgBox.h"

#include <QImage>
#include <QPainter>

#include <utility>
#include <vector>

namespace {

/// A system that names the equipment lines it is given.
class TEquipTestSystem : public TKPSystemSingleSpeaker
{
public:
    // The captions and the parameter text are kept as bare pointers, so they must outlive the
    // system; the tests pass string literals. A null aParam leaves the items without a parameter
    // text.
    TEquipTestSystem(TKPProtoSpeaker* aProto, std::vector<std::pair<const char*, int32_t>> aLines,
                     const char* aParam = nullptr)
        : TKPSystemSingleSpeaker(aProto), FLines(std::move(aLines)), FParam(aParam)
    {
    }
    // Hands out one new item for each given line without merging, so equal captions are left for
    // the equipment list to add up. The items pass into the ownership of aList.
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override
    {
        for (const auto& [caption, qty] : FLines) {
            auto item = std::make_unique<TKPEquipmentItem>(QString::fromUtf8(caption), qty);
            if (FParam != nullptr) item->FParamStr = QString::fromUtf8(FParam);
            aList.Add(std::move(item));
        }
    }

private:
    std::vector<std::pair<const char*, int32_t>> FLines;
    const char* FParam;
};

// Joins caption and quantity into one text per line, so that a single comparison checks order,
// captions and counts together.
QStringList EquipTestCaptions(const TKPEquipmentRecords& aRecords)
{
    QStringList captions;
    for (int32_t i = 0; i < aRecords.Count(); ++i)
        captions.append(QStringLiteral("%1=%2").arg(aRecords.Get_Line(i).Get_CaptionStr()).arg(aRecords.Get_Line(i).FQty));
    return captions;
}

} // namespace

TEST(KP_EquipmentList, TwoWedgeArraysOfFourCabinetsGiveOneLineOfEight)
{
    HeadlessMsgBox::Clear();
    auto doc = NewTestDocument();
    TKPPrototype* wedge = doc->Get_Database().Get_ProtoType(QStringLiteral("M12W"));
    ASSERT_NE(wedge, nullptr);
    int changes = 0;
    // Counts the notifications: one update must tell its listener once, however many systems it
    // goes through.
    doc->Get_EquipmentRecords().Set_OnChange([&] { ++changes; });
    for (int i = 0; i < 2; ++i) {
        auto* sys = dynamic_cast<TKPSystemWedgeArray*>(doc->Add_System(wedge));
        ASSERT_NE(sys, nullptr);
        sys->Set_Param(4, QString());
    }
    // A tag left over from elsewhere must not enter the count. The update has to start from zero
    // and also leave the tag at zero.
    wedge->Set_Tag(5);
    doc->EquipmentList_Update();
    const TKPEquipmentRecords& list = doc->Get_EquipmentRecords();
    ASSERT_EQ(list.Count(), 1);
    // Both arrays report the same caption, so their lines merge: 4 + 4 = 8.
    EXPECT_EQ(list.Get_Line(0).FQty, 8);
    EXPECT_EQ(list.Get_Line(0).Get_CaptionStr(), wedge->Get_NameStr());
    EXPECT_EQ(wedge->Get_Tag(), 0);   // the counting tags start again
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(list.Get_ClipboardText(QStringLiteral("Hall.kp1"))
                    .startsWith(QStringLiteral("Equipment List for \"Hall.kp1\"\r\n \r\n")));

    // The variable list refers to the document's own records, so it shows the second update
    // without being fetched again. An empty list gives an empty text, without even the heading.
    doc->NewProject();
    doc->EquipmentList_Update();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Get_ClipboardText(QStringLiteral("Hall.kp1")).isEmpty());
}

TEST(KP_EquipmentList, LinesMergeByExactCaptionAndShowSortedByCaption)
{
    HeadlessMsgBox::Clear();
    auto doc = NewTestDocument();
    auto* proto = dynamic_cast<TKPProtoSpeaker*>(doc->Get_Database().Get_Prototype_Sim_Point());
    ASSERT_NE(proto, nullptr);
    // Only "Zeta 12" occurs twice with exactly the same caption, giving 4 + 3 = 7. "Alpha" of the
    // third system carries a parameter text and so stays apart from the first system's "Alpha".
    TEquipTestSystem first(proto, {{"Zeta 12", 4}, {"bumper", 1}, {"Alpha", 2}});
    TEquipTestSystem second(proto, {{"Zeta 12", 3}, {"Bumper", 1}, {"zeta 12", 1}});
    TEquipTestSystem horn(proto, {{"Alpha", 1}}, "40x90");
    TList systems;
    for (TKPSystemBase* s : std::initializer_list<TKPSystemBase*>{&first, &second, &horn}) systems.Add(s);

    TKPEquipmentRecords list;
    // Captions that differ only in letter case end up side by side, with neither case going first
    // as a rule: "bumper" stands before "Bumper", but "Zeta 12" before "zeta 12".
    list.Update_EquipmentList(systems);
    // Letter case keeps lines apart; a parameter text makes its own caption.
    EXPECT_EQ(EquipTestCaptions(list), (QStringList{QStringLiteral("Alpha=2"), QStringLiteral("Alpha (40x90)=1"),
                                                    QStringLiteral("bumper=1"), QStringLiteral("Bumper=1"),
                                                    QStringLiteral("Zeta 12=7"), QStringLiteral("zeta 12=1")}));
    // Lines are separated by a line break, not ended by one, so nothing follows the last quantity.
    EXPECT_EQ(list.Get_ClipboardText(QStringLiteral("Show")),
              QStringLiteral("Equipment List for \"Show\"\r\n \r\nAlpha:  2\r\nAlpha (40x90):  1\r\nbumper:  1\r\n"
                             "Bumper:  1\r\nZeta 12:  7\r\nzeta 12:  1"));
    // The printing lines are appended to what the caller already has: 1 line before, the heading,
    // the spacer and 6 equipment lines make 9.
    QStringList printed{QStringLiteral("before")};
    list.Get_Printing_Lines(printed);
    EXPECT_EQ(printed.mid(0, 4), (QStringList{QStringLiteral("before"), QStringLiteral("Equipment List"),
                                              QStringLiteral(" "), QStringLiteral("Alpha:  2")}));
    EXPECT_EQ(printed.size(), 9);

    // A rebuild starts from nothing.
    TList one;
    // Rebuilding from the third system alone must drop the six lines of the first build instead of
    // adding to them.
    one.Add(&horn);
    list.Update_EquipmentList(one);
    EXPECT_EQ(EquipTestCaptions(list), QStringList{QStringLiteral("Alpha (40x90)=1")});
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(KP_EquipmentList, LineIsPaintedAsCaptionDotsAndQuantity)
{
    ASSERT_NE(EnsureTestApp(), nullptr);   // text needs fonts
    HeadlessMsgBox::Clear();
    auto doc = NewTestDocument();
    auto* proto = dynamic_cast<TKPProtoSpeaker*>(doc->Get_Database().Get_Prototype_Sim_Point());
    ASSERT_NE(proto, nullptr);
    TEquipTestSystem sys(proto, {{"K12", 12}});
    TList systems;
    systems.Add(&sys);
    TKPEquipmentRecords list;

    QImage image(300, 20, QImage::Format_RGB32);
    // Red is neither the brush nor the pen colour, so a pixel that is still red was not touched by
    // the painting.
    const auto paint = [&] {
        image.fill(Qt::red);
        QPainter p(&image);
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        list.Listbox_DrawItem(p, 0, image.rect());
    };
    paint();
    EXPECT_EQ(image.pixel(150, 10), QColor(Qt::red).rgb());   // nothing to paint yet

    list.Update_EquipmentList(systems);
    paint();
    // Looks for ink in the columns from aX0 up to but not including aX1. The outer two rows are
    // left out, and a grey below 128 counts as dark, so faint edge smoothing of the letters does
    // not.
    const auto darkIn = [&](int aX0, int aX1) {
        for (int x = aX0; x < aX1; ++x)
            for (int y = 2; y < 18; ++y)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_EQ(image.pixel(1, 1), QColor(Qt::white).rgb());   // the background is the brush
    EXPECT_TRUE(darkIn(4, 40));     // the caption at the left
    EXPECT_TRUE(darkIn(140, 160));  // the dots between
    EXPECT_TRUE(darkIn(270, 296));  // the quantity at the right
    EXPECT_FALSE(darkIn(296, 300)); // within the margin
}
