// CPU-side math on the per-frame path: vertex transforms, curve and spline
// evaluation, and random draws while effects build their content.

#include "math/CatmullRomCurve.h"
#include "math/Matrix4.h"
#include "math/Random.h"
#include "math/Spline.h"

#include <benchmark/benchmark.h>

#include <vector>

// Times five pieces of CPU math, each in a benchmark of its own. Inputs are built before the timed
// loop except in catmullRomResample, where building the curve is part of the measurement. Results
// go to DoNotOptimize so the compiler cannot drop the work.
static void transformVertices(benchmark::State& state)
{
    std::vector<Vector3> vertices(10000, Vector3(1.0f, 2.0f, 3.0f));
    const Matrix4 m = Matrix4::translation(1, 2, 3) * Matrix4::rotation(0.1f, 0.2f, 0.3f);
    for (auto _ : state) {
        for (Vector3& v : vertices) {
            // Transformed in place and not reset, so each pass starts from the previous pass's
            // output.
            v *= m;
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(vertices.size()));
}
BENCHMARK(transformVertices);

static void catmullRomEvaluate(benchmark::State& state)
{
    demomath::CatmullRomCurve curve;
    for (int i = 0; i < 30; ++i) {
        curve.addPoint(Vector3(static_cast<float>(i), static_cast<float>(i % 7), static_cast<float>(i % 3)));
    }
    curve.build();
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.evaluate(t));
        // The test comes before the step, so the last evaluation of a sweep has t slightly above
        // 1.
        t = t > 1.0f ? 0.0f : t + 0.0001f;
    }
}
BENCHMARK(catmullRomEvaluate);

static void catmullRomResample(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh curve each pass, so no pass resamples an already resampled one.
        demomath::CatmullRomCurve curve;
        for (int i = 0; i < 30; ++i) {
            // Squared x makes the gaps grow from 1 to 57, leaving the points unevenly spaced.
            curve.addPoint(Vector3(static_cast<float>(i * i), static_cast<float>(i % 7), 0.0f));
        }
        curve.build();
        curve.resampleByArcLength(30, 1000);
        benchmark::DoNotOptimize(curve.getCount());
    }
}
BENCHMARK(catmullRomResample);

// The spline editor evaluates every millisecond of its view: a 100-second
// view of a 200-point Hermite spline.
static void splineEditorView(benchmark::State& state)
{
    demomath::Spline spline;
    for (int i = 0; i < 200; ++i) {
        // Keys run from 0 to 99500, so the last 499 lookups fall past the final key.
        spline.addPoint(i * 500, static_cast<float>(i % 5) * 0.2f);
    }
    spline.setType(demomath::Spline::Hermite);
    for (auto _ : state) {
        float sum = 0.0f;
        for (int t = 0; t < 100000; ++t) {
            sum += spline.getValue(t);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(splineEditorView)->Unit(benchmark::kMillisecond);

static void randomDraws(benchmark::State& state)
{
    // Reseeding on each call repeats the same sequence of draws.
    randomSeed(5489);
    for (auto _ : state) {
        benchmark::DoNotOptimize(randomUnit());
    }
}
BENCHMARK(randomDraws);
