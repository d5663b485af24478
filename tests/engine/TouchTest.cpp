/*
 * Checks how a touch travels through the scene graph, using a headless driver in place of a window
 * and a real finger. Listeners built by the fixture write "phase name" strings into one shared
 * log, so the expected vectors state both who heard a touch and in what order. The tests go from
 * drawing order, through claiming and swallowing, to hidden or detached nodes and modal layers.
 * The last one covers the driver's own path lookup and tree dump, with which other tests can
 * address nodes.
 */
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/ModalLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Touches : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = Scene::create();
        driver.runScene(scene);
    }
    // Attaches a named node of 1136 x 640, large enough to contain the points tapped in these
    // tests. Siblings therefore overlap, and z order rather than position decides who hears first.
    RefPtr<Node> add(Node* parent, const std::string& name, int z)
    {
        auto node = Node::create();
        node->setContentSize({ 1136, 640 });
        parent->addChild(node, z, name);
        return node;
    }
    // Makes a listener that logs its three phases. `claim` is what the began handler returns: a
    // refusal, the default, means no moved or ended line follows for that touch. `swallow` takes
    // effect just for a touch that was claimed.
    RefPtr<TouchListener> listen(Node* node, bool claim = false, bool swallow = false)
    {
        auto listener = TouchListener::create();
        // The name is copied into the handlers here, so the node must already have it, and
        // renaming the node later does not change what is logged.
        std::string name = node->getName();
        listener->onTouchBegan = [this, name, claim](Touch&) {
            log.push_back("began " + name);
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch&) {
            log.push_back("moved " + name);
        };
        listener->onTouchEnded = [this, name](Touch&) {
            log.push_back("ended " + name);
        };
        listener->setSwallowing(swallow);
        node->addTouchListener(listener);
        return listener;
    }

    HeadlessDriver driver;
    RefPtr<Scene> scene;
    std::vector<std::string> log;
};

// Hearing order is the reverse of drawing order. A child with z of at least 0 is drawn over its
// parent and hears before it, while backBelow with z -1 lies behind its parent and hears last.
TEST_F(Touches, TheTopmostDrawnNodeHearsFirst)
{
    auto back = add(scene.get(), "back", 0);
    auto front = add(scene.get(), "front", 2);
    auto middle = add(scene.get(), "middle", 1);
    auto backChild = add(back.get(), "backChild", 1);
    auto backBelow = add(back.get(), "backBelow", -1);
    for (Node* n : { back.get(), front.get(), middle.get(), backChild.get(), backBelow.get() }) {
        listen(n);
    }
    // No listener claims, so the tap reports false and the log holds began lines without any
    // ended.
    EXPECT_FALSE(driver.tap(Vec2(5, 5)));
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "began front", "began middle", "began backChild", "began back", "began backBelow" }));
}

// The back listener refuses in every case; front and middle vary. In the second case front claims
// without swallowing, so middle hears too, and middle's swallowing then keeps the touch from back.
// The phases interleave: both listeners get moved before either gets ended.
TEST_F(Touches, ClaimsAndSwallowingDecideWhoHearsTheRest)
{
    struct Case {
        const char* what;
        bool frontClaims, frontSwallows, middleClaims, middleSwallows;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        { "front swallows", true, true, true, false, { "began front", "moved front", "ended front" } },
        { "claim without swallowing passes on", true, false, true, true,
            { "began front", "began middle", "moved front", "moved middle", "ended front", "ended middle" } },
        { "a refusal passes on even when swallowing", false, true, true, true,
            { "began front", "began middle", "moved middle", "ended middle" } },
        { "nobody claims", false, false, false, false, { "began front", "began middle", "began back" } },
    };
    for (const Case& c : cases) {
        // The cases share one scene, so the nodes and lines of the previous case have to go first.
        scene->removeAllChildren();
        log.clear();
        listen(add(scene.get(), "back", 0).get(), false);
        listen(add(scene.get(), "middle", 1).get(), c.middleClaims, c.middleSwallows);
        listen(add(scene.get(), "front", 2).get(), c.frontClaims, c.frontSwallows);
        // The final 1 asks for one move between press and release, which is why a claiming
        // listener logs moved once.
        driver.drag(Vec2(5, 5), Vec2(50, 5), 1);
        EXPECT_EQ(log, c.heard) << c.what;
    }
}

// Each change is made after the listener is in place, so it is dispatch that must notice it. Front
// sits above back through its holder and swallows, so back hears the tap exactly when front is
// left out.
TEST_F(Touches, HiddenDisabledAndOffStageNodesHearNothing)
{
    struct Case {
        const char* what;
        // The holder is passed as well as the front node, because hiding a parent must silence a
        // visible child.
        std::function<void(Node& front, Node& holder, TouchListener&)> change;
        bool frontHears;
    };
    const Case cases[] = {
        { "as it is", [](Node&, Node&, TouchListener&) {}, true },
        { "hidden", [](Node& f, Node&, TouchListener&) { f.setVisible(false); }, false },
        { "parent hidden", [](Node&, Node& h, TouchListener&) { h.setVisible(false); }, false },
        { "off the stage", [](Node& f, Node&, TouchListener&) { f.removeFromParent(false); }, false },
        { "listener disabled", [](Node&, Node&, TouchListener& l) { l.setEnabled(false); }, false },
        { "listener detached", [](Node& f, Node&, TouchListener& l) { f.removeTouchListener(&l); }, false },
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        log.clear();
        auto holder = add(scene.get(), "holder", 1);
        auto front = add(holder.get(), "front", 0);
        auto listener = listen(front.get(), true, true);
        listen(add(scene.get(), "back", 0).get(), true);
        // The local RefPtrs keep the node and listener alive even when the change removes them
        // from the scene or from each other.
        c.change(*front, *holder, *listener);
        driver.tap(Vec2(5, 5));
        bool heard = !log.empty() && log.front() == "began front";
        EXPECT_EQ(heard, c.frontHears) << c.what;
        // Back claims the touch whenever front misses it, so the log has a last line in both
        // outcomes.
        EXPECT_EQ(log.back(), c.frontHears ? "ended front" : "ended back") << c.what;
    }
}

// A modal layer takes touches that its own children refuse, and stops doing so once it has left
// the scene. The second half gives the same behaviour to a plain node with makeModal.
TEST_F(Touches, AModalLayerSwallowsEverythingBelowIt)
{
    listen(add(scene.get(), "screen button", 0).get(), true);
    auto popup = ModalLayer::create();
    scene->addChild(popup, 1000);
    auto okay = Node::create();
    okay->setName("okay");
    okay->setContentSize({ 100, 50 });
    okay->setPosition(500, 300);
    popup->addChild(okay);
    auto okayListener = TouchListener::create();
    okayListener->setSwallowing(true);
    // The button claims by position. A tap at (5,5) misses its 100 x 50 area near (500,300), so
    // the touch falls through to the modal layer behind it.
    okayListener->onTouchBegan = [&](Touch& t) {
        return okay->hitTest(t.location);
    };
    // The button closes its popup from inside its own handler.
    okayListener->onTouchEnded = [&](Touch&) {
        log.push_back("okay");
        popup->removeFromParent();
    };
    okay->addTouchListener(okayListener);

    // True means somebody claimed the tap; the empty log shows that it was not the screen button.
    EXPECT_TRUE(driver.tap(Vec2(5, 5)));
    EXPECT_TRUE(log.empty()) << "the modal layer took it";
    EXPECT_TRUE(driver.tap(okay.get()));
    EXPECT_EQ(log, (std::vector<std::string> { "okay" }));
    // The test's own references kept popup and button alive while the handler removed them. They
    // are released here, before checking that the screen button can be reached again.
    popup.reset();
    okay.reset();
    driver.tap(Vec2(5, 5));
    EXPECT_EQ(log.back(), "ended screen button");

    auto panel = add(scene.get(), "panel", 5);
    ModalLayer::makeModal(panel.get());
    log.clear();
    driver.tap(Vec2(600, 600));
    EXPECT_TRUE(log.empty());
}

// A path segment can be a name or a tag number, and after the first segment each one must be a
// direct child of the node before it. That is why "ShopLayer/3" finds nothing although the tab
// lies deeper in that layer.
TEST_F(Touches, TheDriverFindsTapsAndPrintsByPath)
{
    auto shop = add(scene.get(), "ShopLayer", 1000);
    auto content = add(shop.get(), "content", 0);
    auto tab = Node::create();
    tab->setContentSize({ 80, 40 });
    tab->setPosition(300, 200);
    content->addChild(tab, 0, 3);
    auto listener = listen(tab.get(), true);
    // With an empty name the tab can be found and printed by its tag alone.
    tab->setName("");

    EXPECT_EQ(driver.find("ShopLayer/content/3"), tab.get());
    EXPECT_EQ(driver.find("content/3"), tab.get()) << "the first segment may sit anywhere";
    EXPECT_EQ(driver.find("ShopLayer/3"), nullptr);
    EXPECT_TRUE(driver.tap("content/3"));
    EXPECT_FALSE(driver.tap("ShopLayer/missing"));

    std::string dump = driver.dumpTree();
    EXPECT_NE(dump.find("Scene z=0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  Node \"ShopLayer\" z=1000"), std::string::npos) << dump;
    // Indentation is two spaces per level: the tab is three levels below the scene, hence six.
    EXPECT_NE(dump.find("      Node tag=3 z=0 pos=(300,200) size=(80,40)"), std::string::npos) << dump;
    content->setVisible(false);
    EXPECT_EQ(driver.dumpTree().find("tag=3"), std::string::npos) << "only the visible tree is printed";
}

} // namespace
