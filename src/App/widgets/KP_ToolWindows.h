#pragma once

// The tool windows of the main window, each in a pair of its own: the
// speaker-positions window (KP_SpeakerPositions_Form), the speaker-zones
// window (KP_SpeakerGroups_Form), the venue-planes window
// (KP_VenuePlanes_Form), the base they share (KP_ToolWindow_Base) and the
// document behind "Venue Contours" (KP_VenueContoursDocHost). A user that
// needs one of them includes its own header; this one serves the main
// window, which takes them all.

#include "KP_SpeakerGroups_Form.h"
#include "KP_SpeakerPositions_Form.h"
#include "KP_ToolWindow_Base.h"
#include "KP_VenueContoursDocHost.h"
#include "KP_VenuePlanes_Form.h"
