#include "engine/render/FrameSignature.h"

#include "engine/render/Texture.h"

#include <functional>

namespace engine {

namespace {

// Marks between calls, so two different call sequences with the same bytes sum up differently.
enum class Call : std::uint8_t { Begin, Fill, Triangles, PushClip, PopClip };

} // namespace

void FrameSignature::add(std::string_view bytes)
{
    // Each piece is hashed on its own and folded in with its order (boost's hash_combine step).
    const std::uint64_t piece = std::hash<std::string_view> {}(bytes);
    value_ ^= piece + 0x9e3779b97f4a7c15ULL + (value_ << 6) + (value_ >> 2);
}

void FrameSignature::beginFrame(const Size& frameSize, const AffineTransform& designToFrame)
{
    value_ = 0;
    addValue(Call::Begin);
    addValue(frameSize);
    addValue(designToFrame);
}

void FrameSignature::fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba color)
{
    addValue(Call::Fill);
    addValue(nodeToWorld);
    addValue(rect);
    addValue(color);
}

void FrameSignature::drawTriangles(
    const Texture* texture, std::span<const TexturedVertex> vertices, std::span<const int> indices)
{
    addValue(Call::Triangles);
    addValue(texture ? texture->serial() : std::uint64_t { 0 });
    add(std::string_view(reinterpret_cast<const char*>(vertices.data()), vertices.size_bytes()));
    add(std::string_view(reinterpret_cast<const char*>(indices.data()), indices.size_bytes()));
}

void FrameSignature::pushClip(const Rect& worldRect)
{
    addValue(Call::PushClip);
    addValue(worldRect);
}

void FrameSignature::popClip()
{
    addValue(Call::PopClip);
}

} // namespace engine
