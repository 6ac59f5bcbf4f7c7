#pragma once

// The rigging settings of flown systems in the project stream: the classic
// record of the line-array and sub-array families and the record of the QRT
// cluster series, each as a versioned block that older layouts convert from.

#include "HW_Mech_Utils.h"

class TWStreamer;

/// The classic record block (version 14).
void WriteLynClassicMechRec(const TLynClassicMechRec& aRec, TWStreamer& S);
/// Reads the classic block into a record that holds its defaults: fields of
/// later versions keep them; the stored wind speed is kept.
void ReadLynClassicMechRec(TWStreamer& S, TLynClassicMechRec& aRec);
/// The QRT record block (version 6).
void WriteLynQRTMechRec(const TLynQRTMechRec& aRec, TWStreamer& S);
/// Reads the QRT block, same convention; blocks before version 5 rebuild the
/// rigging mode and compression devices from their legacy flags.
void ReadLynQRTMechRec(TWStreamer& S, TLynQRTMechRec& aRec);
/// Reads and discards the retired list of old line-array blocks: a block of
/// version 1 with a count and that many blocks of 4 bytes and a string.
void SkipRetiredArrayList(TWStreamer& S);
