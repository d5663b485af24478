/*
 * Checks the node tree: draw order, lookup by name, tag and path, lifecycle hooks, and ownership
 * of children. Probe nodes write their hooks and draws as strings into the fixture's log, and the
 * tests compare that log with the expected sequence. Tests that look at one phase clear the log
 * first.
 */
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the lifecycle hooks and draw calls of every probe in one shared log.
class Probe : public Node {
public:
    // The log is borrowed and must outlive the probe, since each hook writes to it unchecked.
    // deaths may be null; it is counted up in the destructor, which shows when the last reference
    // went away.
    static RefPtr<Probe> create(std::string label, std::vector<std::string>* log, int* deaths = nullptr)
    {
        RefPtr<Probe> probe(new Probe());
        probe->label_ = std::move(label);
        probe->log_ = log;
        probe->deaths_ = deaths;
        return probe->init() ? probe : nullptr;
    }
    ~Probe() override
    {
        if (deaths_) {
            ++*deaths_;
        }
    }
    void onEnter() override
    {
        // Logged before the base call, which passes the event on to the children; the other way
        // round a child's line would come before its parent's.
        log_->push_back("enter " + label_);
        Node::onEnter();
    }
    void onEnterFinished() override
    {
        log_->push_back("ready " + label_);
        Node::onEnterFinished();
    }
    void onExit() override
    {
        log_->push_back("exit " + label_);
        Node::onExit();
    }
    void draw(Renderer&, const AffineTransform&, std::uint8_t, const Rgb&) override
    {
        log_->push_back("draw " + label_);
    }

private:
    std::string label_;
    std::vector<std::string>* log_ = nullptr;
    int* deaths_ = nullptr;
};

// The Director is a single shared instance, so it is reset on both sides of a test to keep a
// running scene from leaking into the next. TearDown runs while the log still exists, so a probe
// released there can still write to it.
class NodeTree : public ::testing::Test {
protected:
    void SetUp() override { Director::resetInstance(); }
    void TearDown() override { Director::resetInstance(); }
    std::vector<std::string> log;
};

// Clears the log first, so the result holds one visit only, and returns a copy that later visits
// do not change.
std::vector<std::string> drawOrder(Node& root, std::vector<std::string>& log)
{
    log.clear();
    NullRenderer renderer;
    root.visit(renderer, AffineTransform::identity());
    return log;
}

TEST_F(NodeTree, ChildrenDrawInZOrderWithTiesInInsertionOrderAndNegativesBelowTheParent)
{
    auto root = Probe::create("root", &log);
    struct Case {
        const char* label;
        int z;
    };
    // Insertion order differs from z-order on purpose: b and e, at -1, come before the root, then
    // a, c and f at 0, then d at 5.
    for (Case c : { Case { "a", 0 }, Case { "b", -1 }, Case { "c", 0 }, Case { "d", 5 }, Case { "e", -1 },
             Case { "f", 0 } }) {
        root->addChild(Probe::create(c.label, &log), c.z);
    }
    EXPECT_EQ(drawOrder(*root, log),
        (std::vector<std::string> {
            "draw b", "draw e", "draw root", "draw a", "draw c", "draw f", "draw d" }));

    // Moving a child to a z-order makes it the newest of that z-order.
    root->getChildren()[2]->setZOrder(0); // "a"
    // The children are kept in draw order, b e a c f d, which makes "a" index 2. Its z-order was 0
    // already, yet setting it again moves it behind f.
    EXPECT_EQ(drawOrder(*root, log),
        (std::vector<std::string> {
            "draw b", "draw e", "draw root", "draw c", "draw f", "draw a", "draw d" }));

    // Hidden subtrees are skipped.
    root->getChildren()[0]->setVisible(false);
    EXPECT_EQ(drawOrder(*root, log).front(), "draw e");
}

TEST_F(NodeTree, LooksUpChildrenByTagNameAndPath)
{
    auto root = Node::create();
    auto shop = Node::create();
    auto tab = Node::create();
    auto named = Node::create();
    auto namedThree = Node::create();
    root->addChild(shop, 0, "ShopLayer");
    shop->addChild(tab, 0, 3);
    shop->addChild(named, 0, "3x");
    shop->addChild(namedThree, 0, "three");
    tab->addChild(Node::create(), 0, "label");
    // A plain pointer is enough here, as tab owns the node for the whole test.
    Node* label = tab->childNamed("label");

    EXPECT_EQ(root->childNamed("ShopLayer"), shop.get());
    EXPECT_EQ(shop->childWithTag(3), tab.get());
    struct Case {
        const char* path;
        Node* expected;
    };
    // Each part of a path is matched whole against direct children, starting below the root. So
    // "3x" is not read as tag 3, "Shop" does not match "ShopLayer", and "3" alone fails because
    // that node is one level deeper.
    const Case cases[] = { { "ShopLayer/3", tab.get() }, { "ShopLayer/3x", named.get() },
        { "ShopLayer/3/label", label }, { "ShopLayer/4", nullptr }, { "3", nullptr }, { "Shop", nullptr },
        { "ShopLayer/3/label/x", nullptr } };
    for (const Case& c : cases) {
        EXPECT_EQ(root->childAtPath(c.path), c.expected) << c.path;
    }
    namedThree->setName("3");
    // Both tab, by its tag, and namedThree, by its new name, now match "3".
    EXPECT_EQ(root->childAtPath("ShopLayer/3"), namedThree.get()) << "a name beats a tag";
    EXPECT_EQ(root->findDescendant("label"), label);
}

TEST_F(NodeTree, EnterAndExitHooksFollowTheStage)
{
    auto scene = Scene::create();
    auto parent = Probe::create("parent", &log);
    parent->addChild(Probe::create("child", &log));
    scene->addChild(parent);
    EXPECT_TRUE(log.empty()) << "nothing is on the stage before the scene runs";

    Director::getInstance().runFirstScene(scene);
    // The whole subtree enters before the first node is told it is ready, and both passes go from
    // parent to child.
    EXPECT_EQ(
        log, (std::vector<std::string> { "enter parent", "enter child", "ready parent", "ready child" }));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());

    log.clear();
    auto late = Probe::create("late", &log);
    parent->addChild(late);
    // Added under a running parent, a node gets both hooks at once.
    EXPECT_EQ(log, (std::vector<std::string> { "enter late", "ready late" }));

    log.clear();
    // The local references keep the nodes alive after the removal, so their state can still be
    // checked.
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string> { "exit parent", "exit child", "exit late" }));
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTree, ChildrenAreReleasedWithTheirParentAndAddingTwiceIsRefused)
{
    int deaths = 0;
    auto parent = Probe::create("parent", &log, &deaths);
    auto child = Probe::create("child", &log, &deaths);
    parent->addChild(child);
    auto other = Node::create();
    other->addChild(child); // refused: it already has a parent
    EXPECT_EQ(other->getChildCount(), 0u);
    // Drops only the test's own reference; the parent still holds the child. Had the refused
    // addChild kept one too, the child would outlive the parent and the count would stop at 1.
    child.reset();
    parent.reset();
    EXPECT_EQ(deaths, 2);
}

} // namespace
