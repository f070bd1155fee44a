#pragma once
// The review screen of the art kit and the widget set ("--scene Gallery"): a scrollable grid of
// every picture with its name, a page at a time, and a panel with one of each widget. A few
// widgets answer, so input scripts can show that clicks land: "GalleryButton" counts its clicks
// in "GalleryLabel", "NextPage" / "PrevPage" turn the page, the slider drives the fill bars, the
// toggle switches the sound icon and the name field greets on Return.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Scene;
class Image;
class Text;
class ScrollRect;

class Gallery : public Component {
public:
    static constexpr int kPerPage = 24;

    static void Build(Scene& scene);

    void ShowPage(int page);
    void NextPage();
    void PrevPage();
    int page() const { return currentPage; }
    int PageCount() const;

    std::vector<std::string> pictures;
    std::vector<Ref<Image>> cellImages;
    std::vector<Ref<Text>> cellLabels;
    Ref<Text> pageLabel;
    Ref<Text> clickLabel;
    Ref<ScrollRect> scroll;
    int clicks = 0;

private:
    int currentPage = 0;
};

}  // namespace nuxa
