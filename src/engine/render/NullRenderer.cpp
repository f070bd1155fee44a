/*
 * Makes textures that carry just the picture's width and height, without reading its pixels, and
 * answers a screenshot request with an error log and false.
 */
#include "engine/render/NullRenderer.h"

#include "engine/platform/Log.h"
#include "engine/render/art/ArtImage.h"

namespace nuxa {

std::shared_ptr<Texture> NullRenderer::CreateTexture(const ArtImage& image) {
    auto texture = std::make_shared<Texture>();
    texture->width = image.width;
    texture->height = image.height;
    return texture;
}

bool NullRenderer::SaveScreenshot(const std::string& pngPath) {
    Log::Error("RENDER: no frame is drawn in this run, cannot save " + pngPath);
    return false;
}

}  // namespace nuxa
