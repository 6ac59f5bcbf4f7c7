#pragma once

// The image module's painting in the side panel: the product list's items
// and its developer hint come from TDataModule_MainForm_Images, in the
// list's own colours.

class TDataModule_MainForm_Images;
class TFrame_Main;

/// Fills the panel's drawing and hint hooks with the module's (which
/// outlives the panel).
void Install_PrototypeListDrawing(TFrame_Main& aFrame, const TDataModule_MainForm_Images& aImages);
