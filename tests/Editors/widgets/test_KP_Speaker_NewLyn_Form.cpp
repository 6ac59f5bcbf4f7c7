// "Create a New System" on the display: the buttons of a speaker's kinds,
// the kind a click creates, Cancel creating nothing.

#include "KP_Speaker_NewLyn_Form.h"

#include "KP_Database.h"
#include "KP_Prototype_Items.h"

#include "DrawTestSystem.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

// Runs the modal chooser once per case. The handler answers it from inside its event loop, and the
// return value, the chosen kind and the visible button texts are checked afterwards.
TEST(SpeakerNewLynForm, ShowsTheKindsOfTheSetAndEndsWithTheClickedOne)
{
    EnsureTestApp<QApplication>();
    const auto* speaker = CatalogueProduct<TKPProtoSpeaker>("K12");
    ASSERT_NE(speaker, nullptr);
    // The picture has the size of the speakers list's images, 100 by 40; the series list stays
    // empty.
    TKPImageList series(130, 40), speakers(100, 40);
    QImage pic(100, 40, QImage::Format_RGB32);
    pic.fill(QColor(40, 90, 160));
    speakers.Add(pic);
    struct TCase
    {
        const char* Button;   ///< nil: Cancel
        bool Result;
        TLynCreateNewTypes Chosen;
    };
    const TCase cases[] = {{"Button_FlownVert", true, hcn_ArrayFlownVert},
                           {"Button_FlownHoriz", true, hcn_ArrayFlownHoriz},
                           {nullptr, false, hcn_SingleUnit}};
    for (const TCase& c : cases) {
        QStringList shown;
        WhenModalShows(
            [&](QWidget* w) {
                // Another modal window is passed over.
                if (w->objectName() != QLatin1String("Form_Speaker_NewLyn")) return false;
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Create a New System"));
                // Hidden buttons are skipped, so the list shows what the set really offers.
                for (QPushButton* b : w->findChild<QWidget*>(QStringLiteral("Panel_Selection"))->findChildren<QPushButton*>())
                    if (b->isVisible()) shown << b->text();
                Screenshot(w, QStringLiteral("new_system_chooser"));
                if (c.Button)
                    w->findChild<QPushButton*>(QLatin1String(c.Button))->click();
                else
                    static_cast<QDialog*>(w)->reject();
                return true;
            },
            QApplication::activeModalWidget);
        // This kind is not in the offered set, so finding it unchanged after Cancel shows that
        // nothing was written.
        TLynCreateNewTypes chosen = hcn_SingleUnit;
        EXPECT_EQ(Execute_NewLynDialog(nullptr, TLynCreateNewSet{hcn_ArrayFlownVert, hcn_ArrayFlownHoriz, hcn_ArrayStacked},
                                       *speaker, &series, &speakers, chosen),
                  c.Result);
        EXPECT_EQ(chosen, c.Chosen);
        // The order of the child widgets does not matter here. The ampersand sorts before letters,
        // which puts "Flown &horizontally" last.
        shown.sort();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("&Flown vertically"), QStringLiteral("&Stacked vertically"),
                                      QStringLiteral("Flown &horizontally")}));
    }
}
