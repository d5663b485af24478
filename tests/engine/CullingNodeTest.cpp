#include "engine/core/CullingNode.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureRenderer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A node that counts how often it is drawn.
class CountingNode : public Node {
public:
    static RefPtr<CountingNode> create(const Size& size)
    {
        RefPtr<CountingNode> node(new CountingNode());
        node->init();
        node->setContentSize(size);
        return node;
    }
    void draw(Renderer&, const AffineTransform&, std::uint8_t, const Rgb&) override { ++draws; }
    int draws = 0;
};

void drawOnce(Node& root)
{
    NullRenderer renderer;
    root.visit(renderer, AffineTransform::identity());
}

} // namespace

TEST(CullingNode, AScrollViewDrawsOnlyTheRowsInView)
{
    auto view = ScrollView::create(Size(100, 100));
    view->setContainerSize(Size(100, 1000));
    std::vector<RefPtr<CountingNode>> rows;
    for (int i = 0; i < 10; ++i) {
        auto row = CountingNode::create(Size(100, 100));
        // With the anchor at the corner, row i covers y from i * 100 to i * 100 + 100, so the ten
        // rows fill the container.
        row->setAnchor(Vec2());
        row->setPosition(0, static_cast<float>(i * 100));
        view->addContent(row);
        rows.push_back(row);
    }
    // A holder without a size whose child lies far below: always visited, since it may draw anywhere.
    auto holder = Node::create();
    auto deep = CountingNode::create(Size(10, 10));
    holder->addChild(deep);
    view->addContent(holder);

    view->showTop(); // rows 9 (and the edge of 8) in view
    drawOnce(*view);
    EXPECT_EQ(rows[9]->draws, 1);
    EXPECT_EQ(rows[0]->draws, 0);
    EXPECT_EQ(rows[5]->draws, 0);
    EXPECT_EQ(deep->draws, 1);

    view->showBottom();
    drawOnce(*view);
    EXPECT_EQ(rows[0]->draws, 1);
    // The counters are never reset, so this 1 comes from the first pass and shows that the top row
    // was not drawn again.
    EXPECT_EQ(rows[9]->draws, 1);

    // Without clipping everything shows, so everything is drawn.
    view->setClipsContent(false);
    drawOnce(*view);
    for (const auto& row : rows) {
        // At least 1, because the first and last rows already have draws from the earlier passes.
        EXPECT_GE(row->draws, 1);
    }
}

TEST(CullingNode, AListFindsTheSameRowsInViewAsTestingEachRow)
{
    auto list = ListView::create(Size(100, 250));
    list->setItemSpacing(10);
    std::vector<RefPtr<CountingNode>> rows;
    for (int i = 0; i < 1000; ++i) {
        auto row = CountingNode::create(Size(100, 40));
        list->appendItem(row);
        rows.push_back(row);
    }
    // Each row's 40 points and the 10 between: the rows in view are those whose box meets the view,
    // edges included, wherever the list stands (its top, a row's edge, between rows, its bottom).
    const float total = 1000 * 40 + 999 * 10;
    for (float fromTop : { 0.0f, 50.0f, 45.0f, 12345.5f, total - 250 }) {
        list->setContainerPosition(Vec2(0, 250 - total + fromTop));
        for (auto& row : rows) {
            row->draws = 0;
        }
        drawOnce(*list);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const float rowTop = static_cast<float>(i) * 50;
            const bool inView = rowTop <= fromTop + 250 && rowTop + 40 >= fromTop;
            ASSERT_EQ(rows[i]->draws, inView ? 1 : 0) << "row " << i << " at " << fromTop;
        }
    }
    // Content put beside the rows by hand stands anywhere, and is still drawn where it shows.
    auto badge = CountingNode::create(Size(10, 10));
    badge->setPosition(0, total - 30);
    list->addContent(badge);
    list->showTop();
    drawOnce(*list);
    EXPECT_EQ(badge->draws, 1);
    EXPECT_EQ(rows[0]->draws, 1);
}

namespace {

// Records what reaches the renderer in one call.
class RecordingRenderer : public TextureRenderer {
public:
    void beginFrame(const Size&, const AffineTransform&) override { }
    void endFrame() override { }
    void fillRect(const AffineTransform&, const Rect&, Rgba) override { }
    // Follows the indices and stores the x of each triangle corner, so the test sees the corners
    // in drawing order. The bounds are checked before an index is used.
    void drawTriangles(
        const Texture*, std::span<const TexturedVertex> vertices, std::span<const int> indices) override
    {
        ++calls;
        vertexCount += vertices.size();
        for (int index : indices) {
            ASSERT_GE(index, 0);
            ASSERT_LT(static_cast<std::size_t>(index), vertices.size());
            xs.push_back(vertices[static_cast<std::size_t>(index)].position.x);
        }
    }
    int calls = 0;
    std::size_t vertexCount = 0;
    std::vector<float> xs;
};

} // namespace

TEST(QuadBatch, KeepsEveryQuadWhetherItFitsInlineOrSpills)
{
    // Covers one quad, inline storage exactly full, one quad too many for it, and a larger batch.
    for (std::size_t quads :
        { std::size_t(1), QuadBatch::kInlineQuads, QuadBatch::kInlineQuads + 1, std::size_t(40) }) {
        RecordingRenderer renderer;
        QuadBatch batch(nullptr);
        for (std::size_t i = 0; i < quads; ++i) {
            // Quads 5 wide placed every 10 units never overlap, so an x value shows which quad a
            // corner belongs to.
            batch.addQuad(AffineTransform::identity(), Rect(static_cast<float>(i) * 10, 0, 5, 5),
                Rect(0, 0, 1, 1), Rgba(255, 255, 255, 255));
        }
        batch.draw(static_cast<Renderer&>(renderer));
        EXPECT_EQ(renderer.calls, 1) << quads;
        EXPECT_EQ(renderer.vertexCount, quads * 4) << quads;
        // A quad has 4 vertices but 6 indices, for two triangles. With 40 quads the last one
        // starts at entry 234, where x is 390.
        ASSERT_EQ(renderer.xs.size(), quads * 6) << quads;
        // The last quad's first corner is where it was put.
        EXPECT_FLOAT_EQ(renderer.xs[(quads - 1) * 6], static_cast<float>(quads - 1) * 10);
        EXPECT_TRUE(batch.empty());
        // Drawing nothing afterwards calls nothing.
        batch.draw(static_cast<Renderer&>(renderer));
        EXPECT_EQ(renderer.calls, 1);
    }
}
