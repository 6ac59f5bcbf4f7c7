#pragma once

// The pictures of the main window's tool bar and menus, drawn for the
// black-on-white and the white-on-black desktop, and the maker's logo. The
// index of a picture is the one the tool buttons and actions name.

#include <QImage>

#include <cstdint>

class TKPImageList;

namespace MainPic {
constexpr int32_t Duplicate = 0;
constexpr int32_t Rename = 1;
constexpr int32_t Help = 2;
constexpr int32_t Save = 4;
constexpr int32_t Open = 5;
constexpr int32_t Edit = 7;
constexpr int32_t AddSpeaker = 8;
constexpr int32_t Delete = 10;
constexpr int32_t OpenFile = 14;
constexpr int32_t ZoomIn = 15;
constexpr int32_t Print = 17;
constexpr int32_t Lock = 18;
constexpr int32_t ContourForm = 19;
constexpr int32_t ZoomOut = 20;
constexpr int32_t ZoomReset = 22;
constexpr int32_t View3D = 24;
constexpr int32_t MoveSpeaker = 26;
constexpr int32_t MoveVenue = 27;
constexpr int32_t MoveVertex = 28;
constexpr int32_t ContourRun = 29;
constexpr int32_t ContourRunning = 30;
constexpr int32_t Groups = 31;
constexpr int32_t Positions = 32;
constexpr int32_t VenueForm = 33;
constexpr int32_t OpenFileDisabled = 34;
constexpr int32_t Count = 35;
} // namespace MainPic

/// Fills the list (cleared first) with every picture at the list's size, in
/// the colours of the scheme; an index without a picture stays transparent.
void Fill_MainFormPictures(TKPImageList& aList, bool aWhiteOnBlack);
/// The maker's logo for the scheme, aHeight pixels high.
QImage MainFormLogo(bool aWhiteOnBlack, int aHeight);
