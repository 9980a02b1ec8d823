// The 3D faces of a drawing read, made into one surface and cut along the diagonal of its plan
// bounds: CDXF3DFace::ReadFile (or ReadBuffer), LandXMLData::ReadDxfData (which finds the
// bounds) and CImportedGeometry::GeneratePolylines.
// - BM_FacesFile: the drawing named by GROUNDEL_BENCH_DXF, by default the 277-byte drawing that
//   inserts one face as a 1580 x 1580 array. "refused" is 1 when the reader turns it down, and
//   the time is then the time to say so.
// - BM_FacesArray/<side>: one face inserted as a side x side array. The work must be linear in
//   the faces kept: "faces/s" stays level from the smallest array to the largest.
// "peak_MiB" is the largest resident memory of the process during the last iteration, from its
// resident memory before it.
//
// Runs with the others in scripts/bench (--benchmark_filter=Faces for these alone); once
// build-bench is configured, on its own with
//   cmake --build build-bench --target bench_faces && /usr/bin/time -v build-bench/bench/bench_faces
// (--benchmark_filter=BM_FacesFile for the drawing file's whole-process peak alone).

#include "bench_peak.h"
#include "pellar/core/geometry/ImportedGeometry.h"
#include "tvdata/model/DXF3DFace.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <string>
#include <vector>

namespace
{

using Tarvex::Data::CDXF3DFace;

// A text drawing whose block holds one face, inserted as a side x side array one unit apart.
std::string ArrayDrawing(int side)
{
    const std::string n = std::to_string(side);
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n30\n0\n"
           "0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0.5\n13\n0\n23\n1\n33\n0\n"
           "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nA\n10\n0\n20\n0\n30\n0\n"
           "70\n" + n + "\n71\n" + n + "\n44\n1\n45\n1\n0\nENDSEC\n0\nEOF\n";
}

// What the import keeps of the faces: the number of faces in the surface, 0 when refused.
template <class Read>
std::size_t Import(Read read)
{
    std::vector<CDXF3DFace> faces;
    std::string error;
    if (!read(faces, error))
    {
        return 0;
    }
    Pellar::CImportedGeometry geometry;
    if (!geometry.ReadDxfData("faces", faces))
    {
        return 0;
    }
    faces = {};
    geometry.SetCutPlane(geometry.m_dMinX, geometry.m_dMinY, geometry.m_dMaxX, geometry.m_dMaxY);
    benchmark::DoNotOptimize(geometry.GeneratePolylines());
    return geometry.m_meshes.front().faces.size();
}

template <class Read>
void Measure(benchmark::State& state, Read read)
{
    std::size_t kept = 0;
    double peak = 0.0;
    for (auto _ : state)
    {
        // Memory freed by the iteration before goes back first, or it hides this one's peak.
        malloc_trim(0);
        ResetPeak();
        const double before = StatusMiB("VmRSS:");
        kept = Import(read);
        peak = StatusMiB("VmHWM:") - before;
    }
    state.counters["faces"] = static_cast<double>(kept);
    state.counters["refused"] = kept == 0 ? 1 : 0;
    state.counters["faces/s"] =
        benchmark::Counter(static_cast<double>(kept), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = peak;
}

void BM_FacesFile(benchmark::State& state)
{
    const char* named = std::getenv("GROUNDEL_BENCH_DXF");
    const std::string path = named ? named : GROUNDEL_BENCH_FACES_DXF;
    Measure(state, [&](std::vector<CDXF3DFace>& faces, std::string& error)
            { return CDXF3DFace::ReadFile(path, faces, &error); });
}
BENCHMARK(BM_FacesFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FacesArray(benchmark::State& state)
{
    const std::string bytes = ArrayDrawing(static_cast<int>(state.range(0)));
    Measure(state, [&](std::vector<CDXF3DFace>& faces, std::string& error)
            { return CDXF3DFace::ReadBuffer(bytes.data(), bytes.size(), faces, &error); });
}
BENCHMARK(BM_FacesArray)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
