#pragma once

// A reader of DXF drawings (text and binary) for the few entity kinds the program takes over:
// LINE, POLYLINE with its VERTEXes, LWPOLYLINE, CIRCLE, 3DFACE and INSERT of blocks. Kinds
// come from the entity names alone, so drawings with and without subclass markers read alike.
// Everything else (other sections, tables, entities, groups) is stepped over.
//
// Every step consumes input and nothing is sized by a number read from the file, so a read
// takes time in proportion to the bytes and memory in proportion to the points kept.

#include "tvdata/geometry/Vec.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex::Data::Dxf
{

// Why a drawing cannot be read; the text is meant for the user.
class ReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class EKind
{
    Line,
    Polyline,
    LWPolyline,
    Circle,
    Face,
    Insert
};

// One entity in world coordinates (object coordinates already turned by the extrusion
// direction), except an INSERT, which keeps its placement for the expansion.
struct Entity
{
    EKind kind = EKind::Line;
    std::string layer; // UTF-8
    // Line: start, end. Polylines: the vertices (bulges ignored); a closed one repeats its first
    // vertex at the end. Circle: the centre. Face: three or four corners.
    std::vector<Vec3<double>> points;
    bool closed = false;
    double radius = 0.0;
    // INSERT: the block name, insertion point, scale, rotation (degrees), the column and row
    // counts and spacings of an array insert, and the extrusion direction.
    std::string block;
    Vec3<double> scale{1.0, 1.0, 1.0};
    double rotation = 0.0;
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    Vec3<double> extrusion{0.0, 0.0, 1.0};
};

struct Block
{
    std::string name;
    Vec3<double> base;
    std::vector<Entity> entities;
};

struct Drawing
{
    std::string version;  // $ACADVER
    std::string codePage; // $DWGCODEPAGE
    std::vector<Entity> entities;
    std::vector<Block> blocks;
};

// What a read keeps: the plan kinds (LINE, POLYLINE, LWPOLYLINE, CIRCLE) of the drawing, or
// its faces with the blocks and inserts that place more of them.
enum class EWant
{
    PlanEntities,
    Faces
};

// Points kept by one read, and nesting of blocks, beyond which a drawing is refused.
inline constexpr long long kMaxPoints = 10'000'000;
inline constexpr int kMaxBlockDepth = 32;
// Faces that inserts may place beyond those the drawing holds (copies of its blocks by nested
// and array inserts). Real drawings repeat far fewer; without a bound a drawing of a few
// hundred bytes asks for millions of faces.
inline constexpr long long kMaxCopiedFaces = 1'000'000;

// Reads a drawing held in memory. Throws ReadError on a file that is not a DXF drawing, is cut
// short (no "0 / EOF"), holds an unreadable number where a kept value stands, a line longer than
// kMaxLineBytes, or more than kMaxPoints points.
Drawing Read(std::string_view bytes, EWant want);

// The most a drawing file may take; a larger one is refused before it is read.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;
// The longest line of a text drawing, and text of a binary one (drawings keep a text to a few
// thousand characters).
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// Reads the drawing file in pieces, checking as it goes: the first fault ends the read, however
// much of the file is left. ReadError also when the file is missing, not a regular file, larger
// than kMaxFileBytes or unreadable.
Drawing ReadFile(const std::filesystem::path& path, EWant want);

// The faces of the drawing with every inserted block placed face by face (nested inserts,
// array inserts), in file order. Throws ReadError when a block inserts itself, blocks nest
// deeper than kMaxBlockDepth, the faces would have more than kMaxPoints corners, or there would
// be more than kMaxCopiedFaces faces beyond those the drawing holds. All of it is found before
// anything is placed.
std::vector<std::vector<Vec3<double>>> PlacedFaces(const Drawing& drawing);

} // namespace Tarvex::Data::Dxf
