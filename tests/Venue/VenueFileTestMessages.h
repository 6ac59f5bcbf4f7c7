#pragma once
// What a venue file read tells and asks, shown as the program shows it: in
// the headless message box, whose log the tests read and whose answers
// they queue.

#include "KP_Venue_Filer.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "W_ProcsForms.h"

#include <gtest/gtest.h>

#include <functional>

class THeadlessVenueMessages : public TKPVenueFileMessages
{
public:
    void Tell_Error(const QString& aText) override { MsgDlgError(aText); }
    void Tell_Notice(const QString& aText) override { MsgDlgInfo(aText); }
    void Tell_Warning(const QString& aText) override { MessageDlg(aText, mtWarning, MsgBtn(mbOK)); }
    bool Ask_YesNo(const QString& aText) override { return MsgDlgYesNo(aText); }
};

/// One for all the tests of a program.
inline TKPVenueFileMessages* HeadlessVenueMessages()
{
    static THeadlessVenueMessages messages;
    return &messages;
}

/// What a save that fails raises for the user to see (empty when it did
/// not raise); the save shows nothing itself.
inline QString SaveFailure(const std::function<bool()>& aSave)
{
    QString reason;
    try {
        EXPECT_FALSE(aSave());
    } catch (const Exception& E) {
        reason = E.Message();
    }
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "shown by the caller, not by the save";
    return reason;
}
