/*
 * Fills the placeholders of an SVG template and draws a window of the result through librsvg and
 * Cairo into an SDL surface. load produces the text that render takes. The drawing is scaled to
 * the area size, and width x height pixels starting at (x, y) come out, so whole pictures and
 * single pieces share one path. The smart pointers release the library objects on early returns.
 */
#include "SvgRenderer.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace assetgen {

namespace {

struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes over the error: the message is copied before the error is freed, so the caller must not
// use it afterwards.
std::string takeMessage(GError* e)
{
    std::string text = e ? e->message : "unknown librsvg error";
    if (e) {
        g_error_free(e);
    }
    return text;
}

// The document's width / height, from its size or, failing that, its view box.
bool documentAspect(RsvgHandle* handle, double& aspect)
{
    double w = 0, h = 0;
    // Sizes that do not resolve to pixels, such as percentages, fall through to the view box,
    // where 200 x 100 gives an aspect of 2.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
        aspect = w / h;
        return true;
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width {}, height {};
    RsvgRectangle box {};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &box);
    if (hasViewBox && box.width > 0 && box.height > 0) {
        aspect = box.width / box.height;
        return true;
    }
    return false;
}

// Cairo keeps premultiplied native-endian ARGB; the pack's surfaces are straight-alpha RGBA bytes.
void copyStraight(cairo_surface_t* from, SDL_Surface* to)
{
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(from);
    const unsigned char* src = cairo_image_surface_get_data(from);
    const int stride = cairo_image_surface_get_stride(from);
    SDL_LockSurface(to);
    for (int y = 0; y < to->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride);
        auto* out = static_cast<uint8_t*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch;
        for (int x = 0; x < to->w; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            const auto straight = [a](unsigned c) {
                // Undoes the premultiplication with rounding: colour 64 at alpha 128 becomes (64 *
                // 255 + 64) / 128 = 128. Zero alpha would divide by zero, so it gives 0.
                return static_cast<uint8_t>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0);
            };
            out[x * 4 + 0] = straight((p >> 16) & 0xFF);
            out[x * 4 + 1] = straight((p >> 8) & 0xFF);
            out[x * 4 + 2] = straight(p & 0xFF);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    SDL_UnlockSurface(to);
}

} // namespace

bool SvgRenderer::load(const std::string& file, const Vars& vars, std::string& svg, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the SVG source " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    svg = text.str();
    for (const auto& [name, value] : vars) {
        const std::string key = "{{" + name + "}}";
        // The search resumes behind the inserted value, so a value containing its own placeholder
        // cannot loop forever. Placeholders of variables that come later in the list are still
        // filled inside it.
        for (size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + value.size())) {
            svg.replace(at, key.size(), value);
        }
    }
    const size_t open = svg.find("{{");
    if (open != std::string::npos) {
        const size_t close = svg.find("}}", open);
        // Quotes the placeholder up to its closing braces, or 12 characters when there are none.
        error = file + ": the placeholder "
            + svg.substr(open, close == std::string::npos ? 12 : close + 2 - open)
            + " has no value in \"vars\"";
        return false;
    }
    return true;
}

SDL_Surface* SvgRenderer::render(const std::string& svg, const std::string& artFolder, int areaWidth,
    int areaHeight, double x, double y, int width, int height, std::string& error)
{
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_with_flags(RSVG_HANDLE_FLAGS_NONE));
    if (!artFolder.empty()) {
        // Pictures may place other drawings with <image href="common/coin.svg">, named from the art
        // folder: the base is a (notional) file in it, and librsvg loads only files below the base's folder.
        rsvg_handle_set_base_uri(handle.get(), ("file://" + artFolder + "/picture.svg").c_str());
    }
    // The stream borrows the bytes of svg without copying them, so the text must stay unchanged
    // until the read is done.
    GInputStream* stream
        = g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr);
    const bool read = rsvg_handle_read_stream_sync(handle.get(), stream, nullptr, &gerror);
    g_object_unref(stream);
    if (!read) {
        error = "not an SVG document: " + takeMessage(gerror);
        return nullptr;
    }
    double aspect = 0;
    if (!documentAspect(handle.get(), aspect)) {
        error = "the SVG document has neither a size nor a viewBox";
        return nullptr;
    }
    const double wanted = static_cast<double>(areaWidth) / areaHeight;
    // The tolerance is one percent of the wanted ratio: a 200 x 100 area accepts about 1.98 to
    // 2.02. By default an SVG keeps its proportions, so a larger mismatch would leave empty bands.
    if (std::fabs(aspect / wanted - 1.0) > 0.01) {
        char text[160];
        std::snprintf(text, sizeof text,
            "the SVG is drawn %.3f wide per unit of height, the picture is %d x %d", aspect, areaWidth,
            areaHeight);
        error = text;
        return nullptr;
    }
    // A new image surface starts fully transparent, and stays so where the drawing does not reach.
    std::unique_ptr<cairo_surface_t, SurfaceFree> target(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(target.get()));
    // The negative offset moves the area so that its point (x, y) lands on the first pixel; with x
    // = 130, column 130 becomes column 0.
    const RsvgRectangle viewport { -x, -y, static_cast<double>(areaWidth), static_cast<double>(areaHeight) };
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
        error = "librsvg cannot draw it: " + takeMessage(gerror);
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory on any platform, which is the order copyStraight
    // writes.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return nullptr;
    }
    copyStraight(target.get(), out);
    return out;
}

} // namespace assetgen
