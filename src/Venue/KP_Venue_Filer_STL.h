#pragma once

// Venue geometry from STL files, ASCII and binary, into a triangle mesh.
// Every vertex and triangle goes into group 1, numbered from 1 in reading
// order; vertices are not shared and no triangle carries a tag. STL has no
// length unit: coordinates stay as the file gives them. The readers only add
// to the mesh. Escape, polled every 50 lines or records, stops them with
// EKTAbort; the mesh then keeps what was read.

#include <QString>

class TTriangles;

/// Whether the head of a file looks like ASCII STL: it holds "solid" and
/// "facet", the first "facet" before the first "endfacet" (any case).
bool STL_IsAscii(const QString& aText);
/// Reads an ASCII STL file; true when the whole file was read. A "vertex"
/// number that is no decimal number raises EConvertError.
bool STL_ReadAscii(const QString& aFileName, TTriangles& aMesh);
/// Reads a binary STL file; true when a triangle was read, false for a
/// count of 0. A file too short for its header, or whose count claims more
/// records than its size holds, raises "File not of STL-format".
bool STL_ReadBinary(const QString& aFileName, TTriangles& aMesh);
