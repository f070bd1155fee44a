#pragma once
// A renderer that draws nothing: headless runs that show nothing, and tests. It keeps a screen
// size and texture sizes so layout and sprite sizes work as with a real renderer.
#include "engine/render/Renderer.h"

namespace nuxa {

class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : width(width), height(height) {}

    void SetSize(int w, int h) {
        width = w;
        height = h;
    }
    int Width() const override { return width; }
    int Height() const override { return height; }
    bool Draws() const override { return false; }

    std::shared_ptr<Texture> CreateTexture(const ArtImage& image) override;

    void Clear(Color) override {}
    void DrawSprite(const Sprite&, const DrawSpriteParams&) override { ++spritesDrawn; }
    void DrawSpritePart(const Sprite&, float, float, float, float, const DrawSpriteParams&) override {
        ++spritesDrawn;
    }
    void FillRect(Rect, Color) override {}
    void SetClip(std::optional<Rect>) override {}
    // There is no frame to save: always false.
    bool SaveScreenshot(const std::string& pngPath) override;
    void Present() override {}

    // Sprite draw calls seen so far (tests check what would have been drawn).
    int spritesDrawn = 0;

private:
    int width, height;
};

}  // namespace nuxa
