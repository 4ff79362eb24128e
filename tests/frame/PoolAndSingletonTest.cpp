/*
 * Checks that a singleton is built once and shared, and that pooled objects are handed out again
 * rather than remade. The pools are reached through static calls, so what one test leaves in a
 * pool is still there for later code using the same type. Hooked and Plain give the hook test and
 * the order test a pool each.
 */
#include "frame/BaseSingleton.h"
#include "frame/HeapObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Service : public BaseSingleton<Service> {
public:
    int value = 0;
    static inline int constructed = 0;
    Service() { ++constructed; }
};

// The log lives in the object itself, so it travels through the pool and shows its whole history.
struct Hooked : IHeapObjectInterface {
    std::vector<std::string> calls;
    void OnInit() override { calls.push_back("init"); }
    void OnPop() override { calls.push_back("pop"); }
    void OnPush() override { calls.push_back("push"); }
};

struct Plain {
    int id = 0;
};

TEST(BaseSingletonTest, OneInstanceMadeOnFirstUse) {
    Service& a = Service::instance();
    a.value = 7;
    Service& b = Service::instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.value, 7);
    EXPECT_EQ(Service::constructed, 1);
}

TEST(HeapObjectPoolTest, HooksOnCreateAndReuse) {
    // The pool lives as long as the process: an earlier run of this test (--gtest_repeat)
    // left its object in it. Taking them out drops them, so the next one is made anew.
    while (HeapObjectPool<Hooked>::GetCount() > 0) HeapObjectPool<Hooked>::GetObject();
    auto obj = HeapObjectPool<Hooked>::GetObject();
    EXPECT_EQ(obj->calls, (std::vector<std::string>{"init", "pop"}));
    // Noted before the move empties obj; the address later proves reuse.
    Hooked* raw = obj.get();
    HeapObjectPool<Hooked>::PutObject(std::move(obj));
    EXPECT_EQ(HeapObjectPool<Hooked>::GetCount(), 1u);
    auto again = HeapObjectPool<Hooked>::GetObject();
    EXPECT_EQ(again.get(), raw);
    // The put added "push" and the second get "pop"; a reused object gets no second "init".
    EXPECT_EQ(again->calls, (std::vector<std::string>{"init", "pop", "push", "pop"}));
    HeapObjectPool<Hooked>::PutObject(std::move(again));
    HeapObjectPool<Hooked>::PutObject(nullptr);  // nothing to give back
    EXPECT_EQ(HeapObjectPool<Hooked>::GetCount(), 1u);
}

TEST(HeapObjectPoolTest, LastInFirstOut) {
    auto a = HeapObjectPool<Plain>::GetObject();
    auto b = HeapObjectPool<Plain>::GetObject();
    a->id = 1;
    b->id = 2;
    HeapObjectPool<Plain>::PutObject(std::move(a));
    HeapObjectPool<Plain>::PutObject(std::move(b));
    // b went in last, so 2 comes out before 1. Neither temporary is put back.
    EXPECT_EQ(HeapObjectPool<Plain>::GetObject()->id, 2);
    EXPECT_EQ(HeapObjectPool<Plain>::GetObject()->id, 1);
}

TEST(HeapObjectPoolTest, DictionaryComesBackEmpty) {
    auto dict = HeapObjectPool<>::GetSODict();
    (*dict)["room"] = 3;
    (*dict)["name"] = std::string("spa");
    SODict* raw = dict.get();
    HeapObjectPool<>::PutSODict(std::move(dict));
    auto again = HeapObjectPool<>::GetSODict();
    // Without this check, a brand-new dictionary would also pass as empty.
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());
}

}  // namespace
