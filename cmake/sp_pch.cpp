// The translation unit of the precompiled-header donors (cmake/SpLibrary.cmake):
// it only carries the flags of its kind; nothing links it.
