// What building and tearing down the node tree costs the heap: names and children lists of
// short-lived nodes are reused, not allocated again.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Engine.h"

// The whole test program counts its heap allocations; only the differences around the steps
// under test are read.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using eng::Node;
using eng::RefPtr;

long allocations() { return g_allocations.load(std::memory_order_relaxed); }

// Longer than any string keeps inline.
constexpr const char* kLongName = "CardMoveFromTheDeckToTheFloorAnimation";

// Leaves an empty autorelease pool whose lists have room, so that releases under test add nothing.
void settlePool() {
    for (int i = 0; i < 64; ++i)
        Node::create();
    eng::AutoreleasePool::drain();
    for (int i = 0; i < 64; ++i)
        Node::create();
    eng::AutoreleasePool::drain();
}

TEST(NodeMemory, NamingWithAKnownNameTakesNoHeap) {
    RefPtr<Node> parent(Node::create()), a(Node::create()), b(Node::create()), c(Node::create());
    a->setName(kLongName); // the first use of a name may keep it
    parent->addChild(a.get());
    parent->addChild(b.get());
    const long before = allocations();
    b->setName(kLongName);
    a->setName("");
    a->setName(kLongName);
    Node* found = parent->getChildByName(kLongName);
    parent->addChild(c.get(), 0, kLongName);
    EXPECT_EQ(allocations() - before, 0);
    EXPECT_EQ(found, a.get());
    EXPECT_EQ(c->getName(), kLongName);
}

TEST(NodeMemory, NamesFindTheRightChild) {
    struct Case {
        const char* what;
        const char* query;
        int expected; // index among the children, -1 for none
    };
    // Children: "alpha", unnamed, "beta" (was "alpha" before), "alpha".
    const Case cases[] = {
        {"the first of equal names", "alpha", 0},
        {"an empty name finds the first unnamed child", "", 1},
        {"a renamed child answers to its new name", "beta", 2},
        {"a name no node was ever given", "NeverGivenToAnyNodeAtAll", -1},
        {"names differ by case", "Alpha", -1},
    };
    RefPtr<Node> parent(Node::create());
    Node* kids[4];
    for (Node*& k : kids) {
        k = Node::create();
        parent->addChild(k);
    }
    kids[0]->setName("alpha");
    kids[2]->setName("alpha");
    kids[2]->setName("beta");
    kids[3]->setName("alpha");
    for (const Case& c : cases)
        EXPECT_EQ(parent->getChildByName(c.query), c.expected < 0 ? nullptr : kids[c.expected]) << c.what;
    kids[0]->setName("");
    EXPECT_EQ(parent->getChildByName("alpha"), kids[3]) << "an unnamed node no longer answers";
    EXPECT_EQ(parent->getChildByName(""), kids[0]);
    EXPECT_EQ(kids[0]->getName(), "");
}

TEST(NodeMemory, ABufferReusedForAnotherNameGivesThatName) {
    RefPtr<Node> parent(Node::create()), a(Node::create()), b(Node::create());
    parent->addChild(a.get());
    parent->addChild(b.get());
    std::string buffer = "first-of-two-names-in-one-buffer";
    a->setName(buffer);
    buffer[0] = 'F'; // same place, same length, other text
    b->setName(buffer);
    EXPECT_EQ(a->getName(), "first-of-two-names-in-one-buffer");
    EXPECT_EQ(b->getName(), "First-of-two-names-in-one-buffer");
    EXPECT_EQ(parent->getChildByName(buffer), b.get());
    buffer[0] = 'f';
    EXPECT_EQ(parent->getChildByName(buffer), a.get());
    buffer[0] = 'x';
    EXPECT_EQ(parent->getChildByName(buffer), nullptr);
}

TEST(NodeMemory, ANewParentTakesTheChildListOfOneThatWent) {
    RefPtr<Node> child(Node::create()), other(Node::create());
    RefPtr<Node> later(Node::create());
    {
        RefPtr<Node> gone(Node::create());
        gone->addChild(child.get());
        gone->addChild(other.get());
        settlePool();
    } // its list is left behind here
    settlePool();
    const long before = allocations();
    later->addChild(child.get());
    later->addChild(other.get());
    EXPECT_EQ(allocations() - before, 0);
    EXPECT_EQ(later->getChildrenCount(), 2);
}

TEST(NodeMemory, ANodeEmptiedOfItsChildrenKeepsItsList) {
    RefPtr<Node> parent(Node::create()), a(Node::create()), b(Node::create());
    parent->addChild(a.get());
    parent->addChild(b.get());
    settlePool();
    parent->removeAllChildren();
    eng::AutoreleasePool::drain();
    const long before = allocations();
    parent->addChild(b.get());
    parent->addChild(a.get());
    EXPECT_EQ(allocations() - before, 0);
    ASSERT_EQ(parent->getChildrenCount(), 2);
    EXPECT_EQ(parent->getChildren()[0], b.get()) << "the kept list holds only the new children";
    EXPECT_EQ(a->getParent(), parent.get());
}

} // namespace
