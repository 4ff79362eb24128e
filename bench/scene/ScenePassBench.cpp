// A busy shop: a few hundred nodes with walking behaviours and animators, updated once per
// frame; and taps raycast against a hundred room and target colliders. The counter
// allocs_per_frame must stay 0 in the steady state.
#include "engine/core/Time.h"
#include "engine/scene/Animator.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/CameraRig.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

class Walker : public Behaviour {
protected:
    void Update() override {
        Node* node = GetNode();
        Vector3 p = Vector3::MoveTowards(node->Position(), m_target, 2.0f * Time::deltaTime);
        if (p == m_target) m_target = Vector3{-m_target.x, 0, m_target.z + 1.0f};
        node->SetPosition(p);
    }
    void LateUpdate() override { GetNode()->LookAt(m_target); }

private:
    Vector3 m_target{5, 0, 0};
};

void BuildShop(SceneManager& scene, int customers) {
    Node* customNode = scene.CreateNode("CustomNode");
    for (int i = 0; i < customers; ++i) {
        Node* c = customNode->CreateChild("Customer01");
        c->AddComponent<Walker>();
        Node* model = c->CreateChild("Model");
        auto* animator = model->AddComponent<Animator>();
        animator->Play("run");
        model->CreateChild("HudPos");
    }
}

void BM_FramePasses(benchmark::State& state) {
    SceneManager scene;
    BuildShop(scene, static_cast<int>(state.range(0)));
    Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 3; ++i) {  // warm up: Start calls, first growth of lists
        scene.Update();
        scene.LateUpdate();
        scene.EndOfFrame();
    }
    const long long before = g_allocations.load();
    for (auto _ : state) {
        scene.Update();
        scene.LateUpdate();
        scene.EndOfFrame();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["nodes"] = static_cast<double>(state.range(0) * 3);
}
BENCHMARK(BM_FramePasses)->Arg(100)->Arg(300);

void BM_TapRaycast(benchmark::State& state) {
    SceneManager scene;
    Camera* camera = CameraRig::CameraOf(CameraRig::Build(scene));
    for (int i = 0; i < 100; ++i) {
        Node* box = scene.CreateNode("Target");
        box->SetPosition({static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10) - 5.0f});
        box->SetLayer(i % 2 == 0 ? 10 : 13);
        box->AddComponent<BoxCollider>(Vector3::Zero(), Vector3{0.8f, 0.8f, 0.8f});
    }
    float x = 0;
    for (auto _ : state) {
        x = x > 1500 ? 0 : x + 37;
        const Ray ray = camera->ScreenPointToRay({x, 1363}, 1536, 2726);
        benchmark::DoNotOptimize(scene.Raycast(ray, 100, LayerMask::Of(13)));
    }
}
BENCHMARK(BM_TapRaycast);

}  // namespace

// Counting replacement of the global allocator; new and delete both go to malloc/free, which
// GCC cannot see through once the replacement is inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
