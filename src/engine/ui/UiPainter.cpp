/*
 * Turns the nodes from UiTree into draw calls in list order, so later nodes paint over earlier
 * ones. Nodes use screen pixels, and each rectangle is converted to renderer pixels just before
 * use. The clip is renderer state that carries over from node to node, so it is sent only on a
 * change and removed at the end.
 */
#include "engine/ui/UiPainter.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace nuxa {

void UiPainter::Draw(Renderer& renderer) {
    if (!renderer.Draws()) {
        const EventSystem* events = EventSystem::current();
        if (!events || !events->LaidOutThisTick()) UiTree::LayOut();
        return;
    }
    const int width = Application::ScreenWidth(), height = Application::ScreenHeight();
    const std::vector<UiNode> nodes = UiTree::Build(width, height);
    const float fx = width > 0 ? static_cast<float>(renderer.Width()) / width : 1;
    // A renderer half the screen's height gives 0.5; a zero screen size falls back to 1 instead of
    // dividing by zero.
    const float fy = height > 0 ? static_cast<float>(renderer.Height()) / height : 1;
    // Screen rectangles are bottom-left based; the renderer's are top-left based.
    auto toRenderer = [&](Rect r) {
        // On a 1920 high screen, y 100 with height 50 becomes top 1770 before scaling.
        return Rect{r.x * fx, (height - r.y - r.height) * fy, r.width * fx, r.height * fy};
    };

    std::optional<Rect> clip;
    bool clipSet = false;
    for (const UiNode& node : nodes) {
        // The first node always sends its clip, whatever the renderer held before. Comparing
        // has_value first keeps node.clip from being read when it is empty.
        if (!clipSet || node.clip.has_value() != clip.has_value() ||
            (clip && (clip->x != node.clip->x || clip->y != node.clip->y || clip->width != node.clip->width ||
                      clip->height != node.clip->height))) {
            clip = node.clip;
            renderer.SetClip(clip ? std::optional<Rect>(toRenderer(*clip)) : std::nullopt);
            clipSet = true;
        }
        if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
        const Color multiply{node.tint.r, node.tint.g, node.tint.b, node.tint.a * node.alpha};
        if (multiply.a <= 0.001f) continue;
        for (const auto& component : node.object->Components()) {
            if (!component->IsAlive() || !component->enabled()) continue;
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic) continue;
            const UiDrawContext ctx{renderer,
                                    toRenderer(node.visual),
                                    node.pixelsPerUnit * fy,
                                    multiply,
                                    -node.object->transform().eulerAngles().z,
                                    true};
            graphic->Draw(ctx);
        }
    }
    if (clip) renderer.SetClip(std::nullopt);
}

}  // namespace nuxa
