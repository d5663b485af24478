#include "engine/ui/EditBox.h"
#include "engine/testing/HeadlessDriver.h"

#include "TestLogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class EditBoxTest : public ::testing::Test {
protected:
    enginetest::TestLogCapture log_; // the background picture is missing on purpose
    HeadlessDriver driver_;
};

TEST_F(EditBoxTest, TypedTextIsFilteredAndCutAtTheLimitInCharacters)
{
    struct Case {
        EditBox::Kind mode;
        int maxLength;
        std::string typed;
        std::string kept;
    };
    // Filtering comes before cutting: the first row's digits are 123456789012, of which nine stay.
    // A limit of 0 means no limit, and "éàü" is three characters though six bytes. The stray 0xFF
    // byte is dropped; its literal is split because "cd" would otherwise be read as more hex
    // digits.
    const Case cases[] = {
        { EditBox::Kind::Numeric, 9, "12a3-45 6789012", "123456789" },
        { EditBox::Kind::SingleLine, 0, "delete\n", "delete" },
        { EditBox::Kind::SingleLine, 3, "éàüö", "éàü" },
        { EditBox::Kind::SingleLine, 4,
            "ab\xFF"
            "cd",
            "abcd" },
    };
    for (const Case& c : cases) {
        auto box = EditBox::create(Size(345, 45), "images/CommonImages/editbox.png");
        box->setKind(c.mode);
        box->setCharacterLimit(c.maxLength);
        box->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.kept) << c.typed;
    }
}

TEST_F(EditBoxTest, DeleteRemovesWholeCharactersAndThePlaceholderShowsWhenEmpty)
{
    auto box = EditBox::create(Size(345, 45), "");
    box->setHint("Original Level");
    box->setHintColor(Rgb(128, 128, 128));
    int changes = 0;
    box->setTextChangedCallback([&](EditBox&) { ++changes; });
    EXPECT_TRUE(box->getHintLabel()->isVisible());
    box->insertText("né");
    EXPECT_FALSE(box->getHintLabel()->isVisible());
    EXPECT_TRUE(box->getTextLabel()->isVisible());
    // Removes both UTF-8 bytes of "é" in one step.
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "n");
    box->deleteBackward();
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "");
    EXPECT_TRUE(box->getHintLabel()->isVisible());
    // One insertion and two deletions; the third deletion found the box empty and reports no
    // change.
    EXPECT_EQ(changes, 3);

    // A shorter limit later cuts the text already there.
    box->setText("123456");
    box->setCharacterLimit(4);
    EXPECT_EQ(box->getText(), "1234");
}

TEST_F(EditBoxTest, ATapFocusesTheBoxAndReturnEndsEditing)
{
    auto scene = Scene::create();
    driver_.runScene(scene);
    auto box = EditBox::create(Size(345, 45), "");
    box->setPosition(330, 240);
    box->setReturnKey(EditBox::ReturnKey::Done);
    int returns = 0;
    box->setReturnCallback([&](EditBox&) { ++returns; });
    scene->addChild(box);

    EXPECT_EQ(EditBox::focused(), nullptr);
    // The tap lands on the position given to the box above.
    EXPECT_TRUE(driver_.tap(Vec2(330, 240)));
    ASSERT_EQ(EditBox::focused(), box.get());
    EditBox::focused()->insertText("42");
    // Return both calls the callback and gives up the focus.
    EditBox::focused()->pressReturn();
    EXPECT_EQ(box->getText(), "42");
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(EditBox::focused(), nullptr);

    // A box that leaves the stage lets go of the focus.
    box->beginEditing();
    box->removeFromParent();
    EXPECT_EQ(EditBox::focused(), nullptr);
}

} // namespace
